// Codes of the dimension2 records that the PMI stroking tests or writes and that the store's own
// code list does not name: annotation kinds, graphics roles, frame shapes, symbol ends, text
// kinds and the special characters of the two string forms.
#pragma once

#include "gco/store/tables/drafting_codes.h"

// Annotation kinds (dim_type).
constexpr int DIM2_KIND_FOLDED = 4;
constexpr int DIM2_KIND_ORDINATE = 8;
constexpr int DIM2_KIND_NOA = 27;
constexpr int DIM2_KIND_LOCATOR = 28;
// A rendered form (sub_type) besides DIM2_SUB_RENDERED.
constexpr int DIM2_SUB_RENDERED_FORM = -2;

// Text kinds (text_type) and frame shapes (type of a text frame).
enum Dim2_Text_Kind {
    TEXT_KIND_SIMPLE = 0,
    TEXT_KIND_VALUE = 1,
    TEXT_KIND_UPPER_TOL = 2,
    TEXT_KIND_LOWER_TOL = 3,
    TEXT_KIND_PREFIX = 4,
    TEXT_KIND_SUFFIX = 5,
    TEXT_KIND_BEFORE = 6,
    TEXT_KIND_AFTER = 7,
    TEXT_KIND_INSERT = 8,
    TEXT_KIND_ABOVE = 9,
    TEXT_KIND_BELOW = 10,
    TEXT_KIND_DUAL_VALUE = 12,
    TEXT_KIND_DUAL_UPPER_TOL = 13,
    // The same places for the dual value's texts.
    TEXT_KIND_DUAL_BEFORE = 16,
    TEXT_KIND_DUAL_AFTER = 17,
    TEXT_KIND_DUAL_INSERT = 18,
    TEXT_KIND_DUAL_ABOVE = 19,
    TEXT_KIND_DUAL_BELOW = 20,
};
constexpr int DIM2_TEXT_FAKE = 11;
constexpr int DIM2_TEXT_DUAL_FAKE = 21; // a fake text over the dual value
constexpr int DIM2_TEXT_UPPER_LIMIT = 22;
constexpr int DIM2_TEXT_LOWER_LIMIT = 23;
constexpr int TEXT_FRAME_USE_GRAPHICS = -1;
constexpr int TEXT_FRAME_POINTED_BACK = 3;
constexpr int TEXT_FRAME_ROUND_BOTH = 5;
constexpr int TEXT_FRAME_CIRCLE = 7;
constexpr int TEXT_FRAME_TRIANGLE_UP = 8;
constexpr int TEXT_FRAME_TRIANGLE_DOWN = 9;
constexpr int TEXT_FRAME_SQUARE = 12;
constexpr int TEXT_FRAME_RHOMBUS = 13;
constexpr int TEXT_FRAME_HEXAGON = 14;
constexpr int TEXT_FRAME_SPLIT_CIRCLE = 15;
constexpr int TEXT_FRAME_SPLIT_SQUARE = 16;
constexpr int TEXT_FRAME_SPLIT_HEXAGON = 17;
constexpr int TEXT_FRAME_QTR_CIRCLE = 18;
// Score types (type of a text score) that NX writes: under and over the text.
constexpr int TEXT_SCORE_UNDER = 0;
constexpr int TEXT_SCORE_OVER = 2;

// Tolerance types of a value format (tolerance_type): 1 to 15 are known.
enum Dim2_Tolerance_Type {
    TOL_TYPE_LIMITS_LOW_HIGH = 1,      // "(-LIM +LIM)"
    TOL_TYPE_LIMITS_HIGH_LOW = 2,      // "(+LIM -LIM)"
    TOL_TYPE_LIMITS_HIGH_OVER_LOW = 3, // "(+LIM / -LIM)"
    TOL_TYPE_LIMITS_LOW_OVER_HIGH = 4, // "(-LIM / +LIM)"
    TOL_TYPE_PLUS_MINUS = 5,           // "(+-TOL)"
    TOL_TYPE_UPPER_OVER_LOWER = 6,     // "(+TOL / -TOL)"
    TOL_TYPE_UPPER_OVER_ZERO = 7,      // "(+TOL / -.000)"
    TOL_TYPE_ZERO_OVER_LOWER = 8,      // "(+.000 / -TOL)"
    TOL_TYPE_BASIC = 9,                // "Basic": the value boxed
    TOL_TYPE_REFERENCE = 10,           // "Ref"
    TOL_TYPE_LAST = 15,
};

// More lines than any annotation text holds: a line number beyond it (or below 0) marks a
// damaged record, which the preprocessing leaves as it is.
constexpr int DIM2_LINE_LIMIT = 1 << 20;

inline bool dim2_line_in_range(int line)
{
    return line >= 0 && line <= DIM2_LINE_LIMIT;
}

// Frame lines are drawn at LINE_DENSITY_THIN (gco/store/tables/drafting_codes.h).
constexpr double LINE_WIDTH_UNSET = -1.0;

// Special characters: 4-byte code form, and the single bytes of the UTF-8 form.
constexpr int ZID_CHAR_DEGREE = 130;
constexpr int ZID_CHAR_PLUS_MINUS = 132;
constexpr int ZID_CHAR_GDT_FIRST = 151; // the geometric characteristic symbols
constexpr int ZID_CHAR_GDT_LAST = 164;
constexpr int BYTE_CHAR_DEGREE = 176;
constexpr int BYTE_CHAR_PLUS_MINUS = 177;
constexpr int ZID_CHAR_LINE_FEED = 10;
constexpr int ZID_CHAR_RETURN = 13;
