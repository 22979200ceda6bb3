// NX note and dimension texts are strings in which NX's special characters and the neutral
// model's drafting symbols are control codes, and in which a run of text changes its font, size,
// spacing or slant by codes. The shared routines every drafting text writer builds them with:
// the NX text of one character code, the code prefix of one dimension sub-text against the
// current text preferences, and the drafting-aid text preferences set from a ZID text.
#pragma once

struct GCO_Dim2_Subtext;
struct Nx_Env_Text;
struct GCO_Text;

// The longest NX text of one character code is NX_CHAR_TEXT_SIZE - 1 bytes.
constexpr int NX_CHAR_TEXT_SIZE = 9;
// The code prefix of one sub-text: six pieces of at most TEXT_PARAM_PIECE_MAX characters.
constexpr int TEXT_PARAM_PIECE_MAX = 19;
constexpr int TEXT_PARAM_CODES_SIZE = 115;

// The NX text of one ZID character code into text: 0 when it is the character's exact NX form,
// -1 for a substitute or the writer's default character (codes below 32, 255 and above, codes
// without an NX form; 201..254 unless the qex option is on).
int map_gco_char_ug(int code, char text[NX_CHAR_TEXT_SIZE]);

// The divisor of a sub-text's line spacing against NX's line spacing preference: KWL_LINE_SPACE_FAC
// with the qex option, LINE_SPACE_FACTOR_DEFAULT without it or when it does not read as a
// positive number.
constexpr double LINE_SPACE_FACTOR_DEFAULT = 1.5;
double line_space_factor();

// ZID character codes: ASCII, the drafting symbols, further single-byte characters.
constexpr int GCO_CHAR_PRINTABLE_FIRST = 32;
constexpr int GCO_CHAR_ASCII_LAST = 127;
constexpr int GCO_CHAR_SYMBOL_FIRST = 128;
constexpr int GCO_CHAR_SYMBOL_LAST = 200;
constexpr int GCO_CHAR_SINGLE_BYTE_LAST = 254;

// The control codes that make the sub-text differ from the current text preferences (appended
// non-zero: the appended text's, else the drafting-aid text's), refreshed first: font, density,
// line spacing, gap, size, slant, each present only when it differs. Possibly empty.
void build_text_param_codes_ug(const GCO_Dim2_Subtext* subtext, int appended,
                               char codes[TEXT_PARAM_CODES_SIZE]);

// Sets the text preferences of one text kind (its integer and real base; notes pass the
// drafting-aid kind's) and the entity site, text angle and slant from the text: 0, also for a
// null text; -1 when the preferences cannot be read or written (error line, write status).
int set_text_drafting_params_ug(const GCO_Text* text, int integer_base, int real_base);

// How KW_UG_STEP_GAP_FIX changes a sub-text's gap: the value read as an integer, one that reads
// as 0 but begins "ON" or "STEP" counting as 1. STEP_GAP_FIX_STEP: (spacing - 1) x 10 over the
// preferred gap; STEP_GAP_FIX_UNIT: the preferred gap itself; anything else (unset, other
// numbers) STEP_GAP_FIX_NONE, the gap from the spacing alone.
enum Step_Gap_Fix : int {
    STEP_GAP_FIX_NONE = 0,
    STEP_GAP_FIX_STEP = 1,
    STEP_GAP_FIX_UNIT = 2,
};
int step_gap_fix_mode(const Nx_Env_Text& value);

// A ZID text or line density (0 specified by the width, 1 normal, 2 heavy, 3 thin) as NX's:
// 1..3 unchanged, 0 from the width (below 0.2 thin, below 0.5 normal, else heavy), any other
// normal.
int nx_density_of(int density, double width);
