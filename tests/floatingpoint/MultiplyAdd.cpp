/*
 * Evaluates a * b + c as one expression, where contraction could fuse it.
 */
#include "floatingpoint/MultiplyAdd.h"

float multiplyAdd(float a, float b, float c) { return a * b + c; }
double multiplyAdd(double a, double b, double c) { return a * b + c; }
