// The character width and spacing of an annotation's sub-texts refitted so that, drawn with NX's
// font widths, each keeps the overall width its source width and spacing define:
//   W = n.w + (n - 1).w.(s - 1)   (n characters, width w, spacing factor s).
// The widths of a sub-text's characters come from its font's table (get_abc_char_widths: the
// character's advance, its gap and its trailing part), the last character's trailing part and
// gap taken off.
#pragma once

#include "nx/write/settings/nx_write_environment.h"
#include "nx/write/text/abc_font_widths.h"

struct GCO_Dimension2;

// Where the character widths come from: load fills the table of a font (false: none), and the
// fit reads it through get_abc_char_widths. A table is loaded again whenever a sub-text's font
// name is empty or differs from the last one loaded.
struct Char_Width_Source {
    bool (*load)(const char* font_name, Abc_Font_Table* table);
};

// The fitting rule, by KW_UG_STEP_GAP_FIX: unset (A), "STEP" (C), any other value (B). A gives
// the spacing as f x 1.333, B and C as 1 + f / 10; C scales the width so that the characters and
// their gaps fill W.
enum class Char_Fit_Mode { a, b, c };

// The mode the variable's setting gives.
Char_Fit_Mode char_fit_mode(const Nx_Env_Text& step_gap_fix);

// Changes params.width and params.inter_char_spacing of every sub-text that has a string, in
// place, from the font tables (read_abc_font_file) and the mode nx_write_environment gives. 0;
// -1 (error line, the record unchanged) when a font's widths cannot be had or the record cannot
// be fitted (a negative character count, a string without its characters, a width or spacing
// that is not a finite number, or a fit that overflows). An annotation without text lines is
// left alone (0). Sub-texts of UTF-8 bytes are passed over: their bytes are no codes of the
// tables. A sum of widths and gaps of 0 (characters of no width) divides nothing: its factor is
// 1.
int fit_dim2_char_spacing(GCO_Dimension2* dimension);
// The same with the widths and the mode given.
int fit_dim2_char_spacing(GCO_Dimension2* dimension, const Char_Width_Source& source,
                          Char_Fit_Mode mode);
