// The control-code parser of a drafting object's text strings: bracket codes "<K...>" and dollar
// codes "$c" become character codes, and the string is split into sub-texts wherever the
// character parameters change, a frame cell or score line opens or closes, or a line starts.
#pragma once

struct Gco_char_block2;

// Parses count characters of string (not necessarily NUL-ended) into the block's last sub-text,
// which the caller has just appended with width, inter_char_spacing and line_spacing set, and
// into the sub-texts the parser appends after it. The block's nlines, nstxt/stxt and origin are
// updated (the origin moves down for the lines the string started). font_id, text_density,
// angle_degrees and size are the base values the size, font, density and slant codes start
// from. Unknown codes, user-defined symbols, bracket fractions and non-integer blank counts warn
// and stay in the text; a "<" without ">" is reported and kept. Returns 0; -1 (the block left as
// it is) for a null block, a block without sub-texts or a null string with count > 0; -1 also
// when memory runs out (what was parsed so far stays in the block).
int util_gdt_parse_text(Gco_char_block2* block, const char* string, int count, int font_id,
                        int text_density, double angle_degrees, double size, double width,
                        double inter_char_spacing, double line_spacing);
