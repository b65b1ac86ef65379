// The texts of the five coin packs, shown as they stand in every language (store prices and
// amounts). Any other index gives the empty text.
#pragma once

#include <string>

std::string getCoinPrice(int index);
std::string getCoinDesc(int index);
