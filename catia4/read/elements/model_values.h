// Element values as the converters read them: 8-byte model doubles counted
// from 0, decoded when used, and host doubles encoded back into the model's
// number form.
#pragma once

#include "maths/vecmath.h"

// Value i decoded from the model's flavour.
double model_value(const unsigned char* values, int i);
// Values i, j and k as a vector.
Vec3 model_vector(const unsigned char* values, int i, int j, int k);
// The host double written at value i in the model's form (IBM hexadecimal in
// the mainframe flavour, big-endian IEEE otherwise).
void put_model_value(unsigned char* values, int i, double x);
// The big-endian 16-bit word at a byte of the values.
int value_word16(const unsigned char* values, long long byte);
