// The drawing dimension writer's working state, and the steps its files share: the refusal
// list, the text preparation, the tolerance shift and the datum objects in their views.
#pragma once

#include "nx/write/dimensions/associative/dimension_kinds.h"
#include "nx/write/settings/nx_write_environment.h"

struct Dim2_Frame_Adjustment;
struct GCO_Drawing;

// One call of create_associative_dimension2_ug. call.dimension is the record in use: the
// entity's own until a preparation step makes a working copy, which the handle then holds.
struct Drawing_Dimension {
    Dim_Kind_Call call;
    GCO_Dimension2** working_copy = nullptr;
    Dim2_Frame_Adjustment* adjustment = nullptr;
    bool frames_adjusted = false; // this call regrouped framed texts into the working copy
    const GCO_Drawing* sheet = nullptr;
    tag_t drawing_tag = NULL_TAG;
    int view_count = 0;
    bool draw_datum[ASSOC_DATUMS_MAX] = {false, false, false};
    int draw_datum_ids[ASSOC_DATUMS_MAX] = {-1, -1, -1};
    // The tolerance shift of the dimension origin (KWL_USE_TOL_ORIGIN).
    bool tolerance_shift = false;
    double tolerance_adjust = 0;
    double tolerance_angle = 0;
    int text_position = 0;
    char empty_text[1] = {'\0'};
    UF_DRF_text_s text;
};

// The entity's source id is in KW_NON_ASSOC_IDS (qex): the info line is printed.
bool refused_by_id_list(const GCO_Data* slots, int id);
// The text preparation of the qex profile and the frame regrouping: 0, or -1 when the text
// preparation refuses the dimension.
int prepare_dimension_texts(Drawing_Dimension& d);
// The tolerance shift of the origin (qex, KWL_USE_TOL_ORIGIN).
void find_tolerance_shift(Drawing_Dimension& d);
// The datum objects of the used datums, each with its tag, view and association: 0, -1, or
// DIM_ASSOC_REFUSED when no member view of the drawing matches a datum's view.
int resolve_datum_objects(Drawing_Dimension& d);
// A number of a variable's text; fallback when unset or not a number (a warning once per text).
double env_number(const char* name, const Nx_Env_Text& text, double fallback);
