// Character codes of stroked text: UTF-8 sequences to 16-bit unicode, ZID character codes to
// unicode and to the markup of the built-in stroke font, and the sorted code lists the font
// loading works on. Messages: traces on the debug channel, failures on the error channel.
#pragma once

#include <cstddef>
#include <cstdint>

// The replacement glyph: a character without a glyph is drawn as the unfilled square.
constexpr int UNICODE_UNFILLED_SQUARE = 9633;
// Room gco_char_to_markup needs, terminator included.
constexpr int MARKUP_BUFFER_SIZE = 12;
// The longest UTF-8 sequence utf8_sequence_length gives.
constexpr int UTF8_MAX_SEQUENCE = 4;

// Length of the UTF-8 sequence that begins with the byte: 1 to 4. Bytes outside 0x01-0x7F and
// 0xE0-0xEF are traced; 0x80-0xBF count as one byte (traced), 0xF8-0xFF as three after "Error -
// Invalid 1st byte in UTF8 sequence\n". A zero byte counts as one.
int utf8_sequence_length(unsigned char first);

// The n bytes decoded the standard way, the low 16 bits kept (a 4-byte sequence loses its
// plane); continuation bytes are not checked. 0, or -1 after an error line for n outside 1-4.
int utf8_to_unicode(const unsigned char* bytes, int n, uint16_t* code);

// The code of the UTF-8 sequence at the start of the text, of which `available` bytes may be
// read (a terminator ends the text earlier). Traces the conversion as the stroking and the code
// collection do. A sequence cut short by the end of the text converts as the unfilled square
// and its step is what was left, so a walk stops at the end. Returns the step (0 for an empty
// text).
int utf8_code_at(const char* text, size_t available, int* code);

// The unicode of a ZID character code (a negative code is taken plus 256 first); codes without
// an entry, the blank included, give the unfilled square. Always 0.
int gco_char_to_unicode(int gco_char, uint16_t* code);

// The markup text of the built-in stroke font for a ZID character (a font markup is '<', 'F', a
// byte 1-9, '>'; a circle "<c>"; an ST "<s>S"). 0; or "?" and -1 for codes below 32 other than
// the line end and codes from 189 up.
int gco_char_to_markup(int gco_char, char* buffer);

// Sorts ascending and removes repeated values in place, traced with "%d duplicate integers
// removed\n" when there were any. 0.
int remove_duplicate_ints(int* values, int* count);

// The codes ten to a line on the debug channel, each as "%d%c" (" %d%c" with lead_blank): a blank
// between codes, a line end after every tenth and after the last.
void trace_code_list(const int* codes, int n, bool lead_blank);
