// One run of the consistency check (dim_consistency.h), shared by the files of its steps: the
// working copy, its parameter table (tparam), the report count, and what the placement and frame
// steps keep for this one dimension. The process-wide part of the state is dim_check_state.
#pragma once

#include <vector>

#include "addin/pmi/checks/dim_check_state.h"
#include "addin/pmi/checks/dim_reports.h"
#include "gco/store/records.h"

struct GCO_Data;

constexpr double PREFIX_FACTOR_START = 1.05;

// What the frame steps keep for the dimension (frame_normalisation.h).
struct Frame_Check {
    double record_length = 0.0;   // of the last frame record met
    double graphics_length = 0.0; // of the last frame graphics met
    int split_size = 0;           // split circle: 1 of equal sides, 2 of unequal sides
    bool graphics_listed = false; // a frame lists the graphics that draw it
    int leaders = 0;
    int last_fcf_type = TEXT_FRAME_RECTANGULAR; // frame type last given to a control frame text
    bool rhombus = false;                       // once set, every later text is centred
    bool circle = false;
    double radius = 0.0; // half the length of the last frame drawn from the box
};

struct Dim_Check_Job {
    GCO_Data* slots = nullptr;
    int id = 0;
    GCO_Dimension2* d = nullptr; // the working copy
    std::vector<Dim2_Text_Param> tparam;
    int count = 0;    // reports
    int newlines = 0; // line feeds and returns in code strings
    std::vector<int> prefix_texts;
    double prefix_factor = PREFIX_FACTOR_START;
    Frame_Check frames;

    Gco_char_block2* text(int t) const { return d->text[t]; }
    // The first sub-text of text t, or null when it has none.
    GCO_Dim2_Subtext* first(int t) const
    {
        const Gco_char_block2* b = d->text[t];
        return b->nstxt > 0 ? b->stxt[0] : nullptr;
    }
    Dim2_Text_Param* table() { return tparam.data(); }
};

// A point is set unless both coordinates are below this in magnitude.
constexpr double POINT_UNSET = 1e-5;
inline bool point_is_set(double x, double y)
{
    return !(x > -POINT_UNSET && x < POINT_UNSET && y > -POINT_UNSET && y < POINT_UNSET);
}

// Inside the extents box (dim_check_state.box_min, box_max), edges included.
bool inside_box(double x, double y);

// ---- steps of consistency_texts.cpp, in the order the check runs them

void build_text_params(Dim_Check_Job& job);          // the parameter table
void check_line_numbers(Dim_Check_Job& job);         // nlines and nline against each other
void check_line_counts(Dim_Check_Job& job);          // lines of the roles against the value
void normalise_texts(Dim_Check_Job& job);            // orientation, lines, colours, origins, codes
void split_texts_at_newlines(Dim_Check_Job& job);    // sub-texts split at line breaks
void add_missing_tolerance_text(Dim_Check_Job& job); // a shown tolerance gets its text
void match_graphics_colour(Dim_Check_Job& job);      // graphics take the text's colour
