// The model's own number forms and the host's: 4-byte and 8-byte model reals
// read as host doubles, and host doubles written back as 8-byte model reals
// (IBM hexadecimal on mainframe models, big-endian IEEE otherwise).
#pragma once

// A 4-byte model real widened to the 8-byte model real of the same value.
void cat_real4_to_real8(const unsigned char real4[4], unsigned char real8[8]);
// An 8-byte model real as a host double.
void cat_real8_to_host(const unsigned char real8[8], double* host);
// A host double as an 8-byte model real.
void get_cat_double(double host, unsigned char real8[8]);
