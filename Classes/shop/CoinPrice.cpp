/*
 * Looks up the price and the description of a coin pack in two fixed tables, both indexed by pack
 * number, with a range check before each read.
 */
#include "shop/CoinPrice.h"

#include "host/PayResult.h"

namespace {

// Raising kPackCount without adding texts would leave null entries, from which no std::string can
// be built.
const char* const kPrices[PayResult::kPackCount] = {"$0.99", "$2.99", "$4.99", "$9.99", "$19.99"};
const char* const kDescriptions[PayResult::kPackCount] = {
    "buy 1000 Golds", "buy 3500 Golds", "buy 7000 Golds", "buy 15000 Golds", "buy 35000 Golds"};

bool isPack(int index) { return index >= 0 && index < PayResult::kPackCount; }

}  // namespace

std::string getCoinPrice(int index) { return isPack(index) ? kPrices[index] : ""; }

std::string getCoinDesc(int index) { return isPack(index) ? kDescriptions[index] : ""; }
