// Numbers of the text neutral file: a double as "%.16g" when that reads back to the same bits,
// else as "%.17g" (which always does): sixteen digits lose the last bit of values such as 4/3,
// and print DBL_MAX as a number beyond the range. The digits are made by exact integer
// arithmetic, without the C library's printf, for the values a model holds (1e-6 to 1e38 in
// magnitude); others go through the standard library's conversion. Same bytes either way.
#pragma once

// Room the text of one number needs.
constexpr int KVN_NUMBER_TEXT_SIZE = 32;

// Writes the text into out (KVN_NUMBER_TEXT_SIZE bytes, no terminator) and returns its length.
int format_kvn_number(double value, char* out);
