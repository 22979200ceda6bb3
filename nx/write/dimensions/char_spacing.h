// The character width and spacing of an annotation's sub-texts refitted so that, drawn with NX's
// font widths, each keeps the overall width its source width and spacing define.
#pragma once

#include "nx/write/text/abc_font_widths.h"

struct GCO_Dimension2;

// Where the character widths come from: load fills the table of a font (false: none), and the
// fit reads it through get_abc_char_widths.
struct Char_Width_Source {
    bool (*load)(const char* font_name, Abc_Font_Table* table);
};

// The fitting rule, by KW_UG_STEP_GAP_FIX: unset (A), "STEP" (C), any other value (B).
enum class Char_Fit_Mode { a, b, c };

// Changes params.width and params.inter_char_spacing of every sub-text in place from the font
// tables (read_abc_font_file) and the mode the settings give. 0; -1 when a font's widths cannot
// be had (error line; the record unchanged). An annotation without text lines is left alone.
int fit_dim2_char_spacing(GCO_Dimension2* dimension);
// The same with the widths and the mode given.
int fit_dim2_char_spacing(GCO_Dimension2* dimension, const Char_Width_Source& source,
                          Char_Fit_Mode mode);
