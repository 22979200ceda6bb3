// The drawing dimension writer's working state, and the steps its files share: the refusal
// list, the text preparation, the tolerance shift and the datum objects in their views.
#pragma once

#include "nx/write/dimensions/associative/dimension_kinds.h"
#include "nx/write/settings/nx_write_environment.h"

struct Dim2_Frame_Adjustment;
struct GCO_Drawing;

// The shift of a dimension origin by its tolerance texts (KWL_USE_TOL_ORIGIN).
struct Tolerance_Shift {
    bool on = false;
    double adjust = 0;
    double angle = 0; // the first text's base angle, 0 without texts
};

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
    Tolerance_Shift tolerance;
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

// --- Shared with the creator on created datums.
// The record's shift: on when its first value shows a tolerance and tolerance texts were found;
// origin receives the lowest tolerance text's origin (get_tolerance_text_origin).
Tolerance_Shift tolerance_shift_of(GCO_Data* slots, int drawing, const GCO_Dimension2* dimension,
                                   double origin[3]);
// The dimension origin in NX drawing coordinates: the text origin (x, y) less the drawing's
// minimum extent, z 0, moved by the shift (with its debug lines).
void dimension_origin_of(const double text_at[2], const GCO_Drawing* sheet,
                         const Tolerance_Shift& shift, double origin[3]);
// The line width of slots[id]'s layer (KW_LAY_THICK_MAP_FILE) for the next dimension.
void set_dimension_layer_width(const GCO_Data* slots, int id);
// The appended texts put onto a made dimension (frames: the regrouping of framed texts, null
// none; the record stays reclassified): false when texts it has could not be put on (framed
// texts neither horizontal nor vertical), the dimension then deleted (error line).
bool append_dimension_texts(tag_t made, GCO_Dimension2* record, const Dim2_Frame_Adjustment* frames,
                            int id);
// The datum objects of the used datums, each with its tag, view and association: 0, -1, or
// DIM_ASSOC_REFUSED when no member view of the drawing matches a datum's view.
int resolve_datum_objects(Drawing_Dimension& d);
// A number of a variable's text; fallback when unset or not a number (a warning once per text).
double env_number(const char* name, const Nx_Env_Text& text, double fallback);
