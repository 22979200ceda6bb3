// Checked access to the texts of a dimension2 for the text preparation: texts, sub-texts, value
// formats and first values whose counts and lists come from files (a null list, a null entry or
// a count of 0 or below reads as nothing; a non-null list is taken to hold its count), the
// characters of a sub-text as annotation font codes whichever form its string is stored in, the
// numbers typed in them, and the numbers the settings hold.
#pragma once

#include <string>
#include <vector>

struct GCO_Dimension2;
struct GCO_Dim2_Subtext;
struct GCO_Dim2_Value_Format;
struct Gco_char_block2;
struct Nx_Env_Text;

// A radius value may begin with this letter (or with the diameter sign).
constexpr int ZID_CHAR_RADIUS = 'R';

// The text of the index; null out of range, for a null list or a null entry.
Gco_char_block2* dim2_text_at(const GCO_Dimension2* dimension, int index);
// The sub-text of the index; null out of range, for a null text or list, or a null entry.
GCO_Dim2_Subtext* dim2_subtext_of(const Gco_char_block2* text, int index);
// The first value format of the appearance, or null.
GCO_Dim2_Value_Format* dim2_first_format(const GCO_Dimension2* dimension);
// The first entry of one of the dimension's value lists (value, upper_tol_value, ...): null
// when the list is null or nvals is below 1.
double* dim2_first_entry(const GCO_Dimension2* dimension, double* list);

// The codes of a sub-text in order, each a byte value: a code string's codes (a code stored from
// a signed byte made positive), or a UTF-8 string's bytes up to its end within its 4 x nchars
// bytes, its plus-minus byte read as the code form's sign. Empty for a null sub-text, string or
// array, or a count of 0 or below.
std::vector<int> dim2_subtext_codes(const GCO_Dim2_Subtext* subtext);

// '0' to '9' and ':' count as digits in annotation fonts.
inline bool is_dim2_digit(int code)
{
    return code >= '0' && code <= ':';
}
inline bool is_dim2_sign(int code)
{
    return code == '+' || code == '-';
}
inline bool is_dim2_separator(int code)
{
    return code == ',' || code == '.';
}

// The codes one byte each, ',' read as '.' when asked (a number typed with a decimal comma).
std::string dim2_code_bytes(const std::vector<int>& codes, bool comma_as_point);
// The same without blanks and plus-minus signs, ',' read as '.': a typed tolerance's number.
std::string dim2_tolerance_bytes(const std::vector<int>& codes);

// Whether the setting holds a finite number (read as atof reads it: the longest number at its
// start); false when unset or when nothing there reads as a number.
bool text_setting_number(const Nx_Env_Text& setting, double* value);
// The same for a size factor, which must also be above 0 (a zero or negative height is no size).
bool text_setting_factor(const Nx_Env_Text& setting, double* value);

// How a text runs, from its base angle (radians): within DIM2_TEXT_ANGLE_TOL of 0 horizontal, of
// DIM2_TEXT_QUARTER_TURN vertical, else inclined.
constexpr double DIM2_TEXT_ANGLE_TOL = 1e-5;
constexpr double DIM2_TEXT_QUARTER_TURN = 1.570796;
enum class Dim2_Text_Direction { horizontal, vertical, inclined };
Dim2_Text_Direction dim2_direction_of_angle(double base_angle);
// The first text's: false without a first text; else its direction and base angle.
bool dim2_text_direction(const GCO_Dimension2* dimension, Dim2_Text_Direction* direction,
                         double* base_angle);
