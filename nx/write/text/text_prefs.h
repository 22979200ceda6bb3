// The look of a dimension2 carried into NX by the drafting preferences current when NX makes the
// next dimension, note or label: one text kind's from one dimension2 text, and every dimension
// preference from the whole record (texts, tolerances, units, arrows, extension lines, colours
// and line styles).
#pragma once

struct GCO_Data;
struct GCO_Dimension2;
struct Gco_char_block2;

// change_drafting_text2_ug's result when, with qex on, no sub-text passed the aspect test and
// the first one was used (the preferences are still set).
constexpr int TEXT_PREFS_FIRST_SUBTEXT_USED = -99;

// Sets the text kind at the two bases (drf_indices.h) from the text; the colour mode is not
// used; tolerance_type is the first value format's, or -1. 0 (also for a null text),
// TEXT_PREFS_FIRST_SUBTEXT_USED, or -1 when the preferences cannot be read or written (error
// line, write status) or the text has no sub-texts.
int change_drafting_text2_ug(const Gco_char_block2* text, int integer_base, int real_base,
                             int colour_mode, int tolerance_type);

// Sets the drafting preferences the next dimension or annotation is made with from the record
// given (null: the slot's own): value index (of the tolerance values), arc gco id (-1 or 0
// none), appended text site (0 none, 1-6). 0, or -1 (error line, write status). The record
// changes: zero arrow lengths, arrow directions, a radius dimension's "CR" sub-text.
int set_dimension2_text_ug(GCO_Data* slots, int count, int id, int value_index, int arc_id,
                           int appended_site, GCO_Dimension2* dimension);

// The direction of a dimension's texts, from its first text's base angle: along x (also
// without texts), along y (a quarter turn), or any other.
constexpr char DIM2_DIRECTION_X_AXIS = 'y';
constexpr char DIM2_DIRECTION_Y_AXIS = 'x';
constexpr char DIM2_DIRECTION_OTHER = 'n';
char dim2_text_direction(const GCO_Dimension2* dimension);

// mpi[index] the ZID line font when it is 2..7, else 1; mpi[index + 1] its density.
void set_line_font_density_ug(int* mpi, int index, int line_font, int density, double line_width);

// A radius or diameter dimension's first sub-text reading "CR": the radius symbol preference
// set to DRF_RADIUS_SYMBOL_CR and the sub-text (or its text, when it has only one) removed.
// Always 0.
int strip_cr_radius_text(GCO_Dimension2* dimension, int* mpi);

// The qex option's values around the first text kind set: at QEX_FONTS_PENDING the fonts of
// QEX_FONTS are added to the part's font table, after which the option holds QEX_FONTS_ADDED.
constexpr int QEX_FONTS_PENDING = 1;
constexpr int QEX_FONTS_ADDED = 2;
constexpr int QEX_FONTS[] = {17, 1, 2, 14, 28, 29};

// ZID tolerance types (a value format's tolerance_type) that print on two lines, and on one.
constexpr int ZID_TWO_LINE_TOLERANCES[] = {3, 4, 6, 7, 8, 11, 12, 13, 14, 15};
constexpr int ZID_ONE_LINE_TOLERANCES[] = {1, 2, 5};
