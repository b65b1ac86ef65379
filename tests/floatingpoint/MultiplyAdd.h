// a * b + c written as the game writes it. Compiled apart from its test so that the compiler
// sees neither the operands nor the result, and must emit the arithmetic the build's flags allow.
#pragma once

float multiplyAdd(float a, float b, float c);
double multiplyAdd(double a, double b, double c);
