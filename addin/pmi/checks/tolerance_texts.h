// Tolerance and limit texts of dimension2 sub-texts: numbers formatted in fixed-point notation,
// and characters written in a sub-text's own string form (UTF-8 bytes for font id -2, where the
// degree and plus-minus signs are the single bytes 176 and 177; else 4-byte codes 130 and 132).
#pragma once

#include <string>
#include <vector>

struct Dim2_Text_Param;
struct GCO_Dimension2;
struct GCO_Dim2_Subtext;

// The special characters a tolerance text writes.
enum Tolerance_Char { TOL_CHAR_DEGREE = -1, TOL_CHAR_PLUS_MINUS = -2 };

// The value with `decimals` decimals ("%.<p>f", with forced_sign "%+.<p>f"; fewer than 0 count
// as 0).
std::string format_fixed(double value, int decimals, bool forced_sign);

// Drops the '0' characters that end the fraction, keeping the decimal point: "1.000" gives "1.",
// "0.10" "0.1"; a number without a point ("10") stays whole.
void strip_trailing_zeros(std::string* text);

// The characters (plain characters as their byte value, Tolerance_Char for the two signs) written
// into the sub-text in its own form; nchars becomes the number of characters. 0, or -1 when
// memory runs out (the sub-text unchanged).
int set_subtext_chars(GCO_Dim2_Subtext* s, const std::vector<int>& chars);

// The characters of a sub-text in the same terms (its bytes, or the low byte of each code; the
// sign codes of either form given back as Tolerance_Char).
std::vector<int> subtext_chars(const GCO_Dim2_Subtext* s);

// Fills the tolerance text the check appended as the dimension's last text: placed after the
// value text (dim_check_state), its suffix text moved after it, one sub-text "+-" and the upper
// tolerance, or two ("+up", "lo" one line lower, tolerance type 6, entry 0's tol_type 5) when the
// tolerances differ by more than one unit of the last decimal. 0.
int make_tolerance_text(GCO_Dimension2* d, Dim2_Text_Param* table);
