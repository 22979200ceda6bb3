// The steps of set_dimension2_text_ug over one record: what the texts, graphics and symbols
// give, gathered once, and the phases that turn them into dimension preferences. Only
// dimension_prefs.cpp and its step files include this.
#pragma once

#include "gco/store/drafting_records.h"
#include "gco/store/gco_block.h"
#include "nx/write/text/text_prefs.h"

// No arrow symbol seen yet.
constexpr int DIM_PREFS_NO_DIRECTION = -1;
// Graphics roles the survey keeps per-role counts for (dimension, extension, leader).
constexpr int DIM_PREFS_ROLES = 3;
constexpr double DIM_PREFS_MM_PER_INCH = 25.4;
constexpr char DIM_PREFS_CONIC_ARC = 'a';

struct Dim2_Pref_State {
    GCO_Data* slots = nullptr;
    int count = 0;
    int id = -1;
    GCO_Dimension2* d = nullptr;
    int* mpi = nullptr;
    double* mpr = nullptr;
    // The appearance's two value formats, only when both are present.
    const GCO_Dim2_Value_Format* first = nullptr;
    const GCO_Dim2_Value_Format* dual = nullptr;
    int standard = -1;
    int tolerance_type = -1;
    double line_dist_factor = 10.0;
    char mark = DIM2_DIRECTION_X_AXIS;
    // The texts: the main one (or the fallback) and a GD&T dimension's.
    const Gco_char_block2* main = nullptr;
    const Gco_char_block2* gdt = nullptr;
    // Graphics survey: the first two dimension and extension lines, the first leader and the
    // last further one; lines and arcs per role.
    int dim_line[2] = {-1, -1};
    int ext_line[2] = {-1, -1};
    int leader = -1;
    int further_leader = -1;
    int lines[DIM_PREFS_ROLES] = {};
    int arcs[DIM_PREFS_ROLES] = {};
    // Symbol survey.
    int direction = DIM_PREFS_NO_DIRECTION;
    int visible[2] = {-1, -1};
    int visible_count = 0;
};

// Graphics entry i, or null when i is out of range.
const GCO_Dim2_Graphics* dim_prefs_graphic(const Dim2_Pref_State& s, int i);
// Terminator symbol i, or null when i is out of range.
GCO_Dim2_Term_Symbol* dim_prefs_symbol(const Dim2_Pref_State& s, int i);
// Radians to degrees, a negative angle turned by a full circle.
double dim_prefs_positive_degrees(double radians);

// The texts: direction mark and every text kind (before the preferences are read).
void set_dim2_text_kinds(Dim2_Pref_State& s);
// Graphics and symbol surveys, arrow directions and lengths (the record changes).
void survey_dim2_graphics(Dim2_Pref_State& s);
void survey_dim2_symbols(Dim2_Pref_State& s);
// Placement, leader orientation, extension line display.
void set_dim2_placement_prefs(Dim2_Pref_State& s);
// Decimal places, tolerance type, text entry, text orientation, units and dual display.
void set_dim2_value_prefs(Dim2_Pref_State& s, int appended_site);
// Line width, arrowheads, justification, arrow display, radius display, colours and styles,
// tolerance values, arrow size and the radius text.
void set_dim2_graphic_prefs(Dim2_Pref_State& s, int value_index, int arc_id);
