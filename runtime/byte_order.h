// Byte order of CATIA V4 words, IBM hexadecimal floating point, EBCDIC text and
// the character maps of the CATIA V4 fonts. The host is little-endian.
#pragma once

#include <cstdint>

uint16_t swap_bytes2(uint16_t value);
uint32_t swap_bytes4(uint32_t value);
// Reverses the 8 bytes at word in place.
void swap_bytes8(void* word);
double bswap_double_value(double x);
// Rewrites a native 32-bit word in place as its 4 big-endian bytes.
void store_be_u32(uint32_t* word);
double read_be_double(const unsigned char* bytes);
float read_be_float(const unsigned char* bytes);
// Mainframe flavour: the 8 bytes as a native double (already converted with
// ibm_to_ieee_double_static); otherwise the big-endian IEEE double.
double read_model_double(const unsigned char* bytes);

// IBM long (8 bytes, most significant first) to IEEE double.
double ibm_to_ieee_double(const unsigned char* bytes);
// The same, kept in one process-wide double (valid until the next call).
double* ibm_to_ieee_double_static(const unsigned char* bytes);
// IBM short (4 bytes) to IEEE double.
double ibm_to_ieee_single(const unsigned char* bytes);
// 4-byte IBM short in place to a native IEEE single.
void ibm_to_ieee_float_in_place(void* word);
// 8 bytes holding a big-endian IEEE double, in place, to the IBM long form.
void ieee_to_ibm_double(void* word);
// The IBM long image of a host double: its bytes reversed with
// bswap_double_value give the 8 bytes ibm_to_ieee_double reads back.
double ieee_to_ibm_double_value(double x);

// The 4-byte fields of CATIA V4 records. Reverses the four bytes in place: a
// host word or single becomes its big-endian image, and back again.
void swap_word_in_place(void* field);
// 4 bytes holding a big-endian IEEE single, in place, to the big-endian IBM
// short form of the same value (the first half of the IBM long form: the
// fraction is cut to 24 bits, not rounded).
void ieee_float_to_ibm_inplace(void* field);

// Column 0 maps EBCDIC to ASCII, column 1 ASCII to EBCDIC.
extern const unsigned char (&ebcdic_ascii_table)[256][2];
// Replaces each of the first length bytes by its entry in the given column.
int convert_ebcdic_ascii(unsigned char* bytes, int length, int column);

struct Font_Map {
    int32_t kind;   // 4 font by number, 6 set by name, 44 PDGS set, 35 set by name
    int32_t number; // -1 on the end record
    char name[16];
    int32_t map[256]; // 0: no character
};

// Ends with the record whose number is -1 (name "LAST").
extern const Font_Map* const font_map_table;

// Widens length bytes into codes and maps them through the font found by kind
// and number (number > 0) or name (number <= 0). 0 when found, else -1.
int map_text_chars_by_font(int kind, const unsigned char* bytes, int length, int number,
                           const char* name, int32_t* codes);
