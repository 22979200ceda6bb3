// The working state of one call of create_dimension2_with_created_datums_ug and its steps: the
// record chosen and prepared, the datums created, the dimension placed, then created by kind,
// checked and kept or deleted.
#pragma once

#include "nx/write/dimensions/associative/drawing_dimension_steps.h"
#include "nx/write/dimensions/associative_dimensions.h"
#include "nx/write/dimensions/datums/created_datums.h"

struct Datum_Dimension {
    Datum_Dimension() = default;
    Datum_Dimension(const Datum_Dimension&) = delete;
    Datum_Dimension& operator=(const Datum_Dimension&) = delete;
    // The view map and a frame-adjusted copy of this call are released on every way out.
    ~Datum_Dimension();

    GCO_Data* slots = nullptr;
    int count = 0;
    int id = -1;
    int drawing = -1;
    GCO_Dimension2* own = nullptr;    // the entity's record
    GCO_Dimension2* record = nullptr; // the record in use
    const GCO_Drawing* sheet = nullptr;
    bool uses_copy = false;               // the caller's working copy is the record
    GCO_Dimension2* frame_copy = nullptr; // this call's frame-adjusted copy (owned)
    bool frames_adjusted = false;
    Dim2_Frame_Adjustment frames;
    int ndatum = 0;
    int datum_type = 0;
    int extension = 0;
    int arrows = 0;
    int* view_map = nullptr;
    int view_count = 0;
    UF_DRF_object_s objects[CREATED_DATUMS_MAX];
    int object_count = 0;
    Tolerance_Shift tolerance;
    int text_position = 0;
    double origin[3] = {0, 0, 0};
    char empty_text[1] = {'\0'};
    UF_DRF_text_s text;
};

// The kind name the "not supported" line shows for a dim_type ("" for others).
const char* created_datum_kind_name(int dim_type);

// Steps 1 to 9: the record, its texts, the datum type, the datums created: 0, or -1 (the lines
// of the step that refused).
int prepare_created_datums(Datum_Dimension& d, GCO_Dimension2** working_copy,
                           const Dim2_Frame_Adjustment* adjustment);
// The master-model view check: 0, or DIM_ASSOC_VIEWS_DIFFER.
int check_created_datum_views(Datum_Dimension& d);
// The tolerance shift, the text position and the origin: 0, or -1 when no text origin is had.
int place_created_datum_dimension(Datum_Dimension& d);
// Drawing display and the drafting preferences: 0, or -1 (write status set) without the
// drawing display.
int set_created_datum_state(Datum_Dimension& d);
// The NX dimension of the record's kind on objects 0 and 1 (and 2 for an ordinate one), checked:
// 0 with *made, else the status (1 nothing created, -1 refused or deleted, or NX's). *made is 0
// unless the result is 0.
int create_on_created_datums(Datum_Dimension& d, tag_t* made);
