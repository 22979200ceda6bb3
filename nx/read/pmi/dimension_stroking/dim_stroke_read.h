// What the stroked dimension reader (RD_dimension2_stroke_UG, dimension_stroke.cpp) holds while
// it reads one dimension, and its text stages (dimension_stroke_texts.cpp), which the two files
// share. Not for other callers.
#pragma once

#include <vector>

#include "nx/read/pmi/annotation_origin.h"
#include "nx/read/pmi/dimension_stroking/dim_reorient.h"
#include "nx/read/pmi/pen_graphics.h"
#include "platform/nx/nx_tokens.h"

struct GCO_Data;
struct GCO_Dimension2;
struct Pen_Data;
struct UF_DRF_draft_aid_text_info_s;

struct Dim_Stroke_Read {
    // What the caller gave; slot is *gco_id at entry (the component check moves *gco_id on).
    tag_t tag = NULL_TAG;
    int subtype = 0;
    GCO_Data* slots = nullptr;
    int* gco_id = nullptr;
    int slot = 0;
    tag_t part = NULL_TAG; // the display part every render is given

    int reference = 0; // a reference dimension: some texts stroked in parentheses

    // The dimension's preferences (the defaults when NX cannot give them: then never written back).
    Nx_Drafting_Preferences prefs;
    bool prefs_read = false;
    double base_angle = 0; // radians
    double h = 0;          // the dimension text size
    int text_orientation = 0;
    int pen[PEN_TRIPLE_SIZE] = {1, 1, 1};

    int display_instance = 0;
    double origin[3] = {0, 0, 0};
    double a[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    bool corner_set = false;   // NX gave the text box
    double corner[3] = {};     // its corner in annotation 2D space
    Dim_Reorient_State view;   // reorient 0 unless the dimension faces a view while it is stroked
    bool matrix_given = false; // the dimension holds the view-facing matrix: give its own back

    int nx_type = 0; // NX's dimension type (the subtype when NX cannot say)
    GCO_Dimension2* record = nullptr;
    int rotation_start = 0; // the first graphic after the fixed ones
    // The dual bracket and basic tolerance lines of a flipped dimension (malloc'd, or null).
    int dual_count = 0, basic_count = 0;
    int* dual_list = nullptr;
    int* basic_list = nullptr;

    // NX's texts and the order they are rendered in (NX's indices).
    UF_DRF_draft_aid_text_info_s* texts = nullptr;
    int ntexts = 0;
    std::vector<int> order;
    Pen_Data* pen_data = nullptr; // the strokes of every text
};

// The hole callout stroked above the first text (nothing for a dimension without one): false
// after the error line when the texts cannot be read (the reader returns 1).
bool dim_stroke_hole_callout(Dim_Stroke_Read* r);
// NX's texts read again (an assorted parts dimension's failure read as no text), laid out in the
// view a reoriented dimension faces, or put in reading order with the PMI attributes setting:
// false after the error line when they cannot be read (the reader returns 1).
bool dim_stroke_read_texts(Dim_Stroke_Read* r);
// Every text stroked by NX into r->pen_data (made here), reference texts in parentheses, with the
// PMI attributes setting the slot's PMI_POLYLINE_UNICODE built text by text; NX's texts freed.
void dim_stroke_render_texts(Dim_Stroke_Read* r);
// The texts NX gave, freed (none: nothing).
void dim_stroke_free_texts(Dim_Stroke_Read* r);
