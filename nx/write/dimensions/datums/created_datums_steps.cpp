// The steps of the creator on created datums before the NX dimension: the record chosen (the
// caller's working copy, or the entity's own with its texts prepared and framed texts
// regrouped), the datum type and what it needs, the datums created, the view check, the origin
// and the drafting preferences.
#include "nx/write/dimensions/datums/created_datums_driver.h"

#include <cstdlib>

#include "gco/store/entity_dumps.h"
#include "gco/store/records.h"
#include "nx/write/dimensions/associative/associative_2d.h"
#include "nx/write/dimensions/associative/dimension_kinds.h"
#include "nx/write/dimensions/associative/drawing_views.h"
#include "nx/write/dimensions/associative/linear_cycles.h"
#include "nx/write/dimensions/datums/datum_creator_table.h"
#include "nx/write/drafting/dim2_graphics.h"
#include "nx/write/drafting/drf_preferences.h"
#include "nx/write/dimensions/text_preparation.h"
#include "nx/write/settings/nx_write_environment.h"
#include "nx/write/settings/nx_write_settings.h"
#include "nx/write/frames/frame_analysis.h"
#include "nx/write/frames/text_rows.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_drawings.h"
#include "runtime/messages.h"
#include "runtime/settings.h"
#include "nx/write/text/text_prefs.h"

namespace {

// A regrouping of framed texts is only worth it for more frame lines than a single frame draws.
constexpr int FRAME_LINES_OF_ONE_FRAME = 4;
// The text rows the text preparation may hand back.
constexpr int APPENDED_ROWS_MAX = 10;
// A dimension needs two datum objects.
constexpr int DATUM_OBJECTS_NEEDED = 2;
// The value whose preferences are set, and no arc datum.
constexpr int FIRST_VALUE = 0;
constexpr int NO_ARC_DATUM = -1;

const char* const KIND_NAMES[] = {"Linear",     "Radius/Diam",   "Angular",
                                  "Arc Length", "Folded radius", "Slope",
                                  "Chamfer",    "Thickness",     "Ordinate"};

const Nx_Write_Environment& env()
{
    return nx_write_environment;
}

bool qex()
{
    return nx_write_settings.qex != 0;
}

void dump_if_debug(const char* heading, const GCO_Dimension2* dimension)
{
    if (!env().debug) return;
    if (heading != nullptr) print_debug_message("%s", heading);
    print_dimension2(dimension);
}

// Step 1: the caller's working copy (qex or pt_assoc), else the entity's own record.
void choose_record(Datum_Dimension& d, GCO_Dimension2** working_copy,
                   const Dim2_Frame_Adjustment* adjustment)
{
    const bool options = qex() || nx_write_settings.pt_assoc != 0;
    d.uses_copy = options && working_copy != nullptr && *working_copy != nullptr;
    d.record = d.uses_copy ? *working_copy : d.own;
    if (d.uses_copy) {
        dump_if_debug(nullptr, d.record);
        if (adjustment != nullptr && adjustment->adjusted != 0) {
            d.frames = *adjustment;
            d.frames_adjusted = true;
        }
    }
    d.ndatum = d.record->ndatum;
}

// Step 2: the entity's own texts made to fit what NX computes: 0, or -1.
int prepare_own_texts(Datum_Dimension& d)
{
    if (preprocess_dim2_text(d.record) == DIM2_TEXT_REFUSED) {
        print_debug_message("<DIM_INFO> - Fake dim text - Assorted parts dim to be created\n");
        return -1;
    }
    const int appended = adjust_appended_dim2_texts(d.record);
    if (appended < 0) return -1;
    if (appended > 0) dump_if_debug("<DIM_INFO> - modified multi-line dim :\n", d.record);
    return 0;
}

// Step 3: framed texts regrouped into a copy of this call's.
void adjust_own_frames(Datum_Dimension& d)
{
    if (count_appended_texts(d.record) == 0) return;
    int leaders = 0, frames = 0, lines = 0, others = 0;
    count_dim2_graphics(d.record, &leaders, &frames, &lines, &others);
    if (frames <= FRAME_LINES_OF_ONE_FRAME || count_graphics_frames(d.record) == 0) return;
    GCO_Dimension2* copy = nullptr;
    int kind = 0, line_count = 0;
    if (resolve_dim2_text_frames(d.record, &copy, &kind, &line_count, frames) != 0 ||
        copy == nullptr) {
        if (copy != nullptr) free_dimension2(&copy);
        return;
    }
    dump_if_debug("<DEBUG> - Copy of dim after frame adjust\n", copy);
    d.frame_copy = copy;
    d.record = copy;
    d.frames = Dim2_Frame_Adjustment{1, kind, line_count};
    d.frames_adjusted = true;
}

// Steps 4 and 5: the datum type of the entity, and enough lines or arrows for points.
int find_datum_type(Datum_Dimension& d)
{
    d.datum_type = get_dim2_datum_type(d.slots, d.count, d.id);
    if (d.datum_type == DIM_DATUMS_UNHANDLED) {
        print_debug_message("<DIM_INFO> - Creation of datums based on extension line ends, etc\n");
        print_debug_message("<DIM_INFO> - is not supported for this dimension type ('%s')\n",
                            created_datum_kind_name(d.record->dim_type));
        return -1;
    }
    if (env().debug) print_debug_message("<DIM_INFO> - datum_type = %d\n", d.datum_type);
    count_dim2_ext_lines_and_arrows(d.record, &d.extension, &d.arrows);
    if (d.extension < DATUM_OBJECTS_NEEDED && d.arrows < DATUM_OBJECTS_NEEDED &&
        d.datum_type == DIM_DATUMS_LINEAR) {
        print_debug_message("<DIM_INFO> - There are insufficient extension lines/arrow symbols "
                            "in this dimension\n");
        print_debug_message("<DIM_INFO> - Creation of datums is not possible\n");
        return -1;
    }
    return 0;
}

int call_creator(Datum_Dimension& d, Created_Datums& c)
{
    const Datum_Creator_Table& t = datum_creator_table;
    switch (d.datum_type) {
    case DIM_DATUMS_LINEAR: return t.points(c);
    case DIM_DATUMS_ANGULAR: return t.lines(c, d.extension);
    case DIM_DATUMS_PERP_FIRST: return t.perpendicular(c);
    case DIM_DATUMS_PARALLEL: return t.parameters(c);
    case DIM_DATUMS_PERP_SECOND: return t.ordinate(c);
    default: break;
    }
    print_error_message("Error - Unknown datum type %d for dimension %d\n", d.datum_type, d.id);
    return -1;
}

// Steps 6 to 9: the drawing's view map, the creator of the datum type, two objects at least.
int create_datums(Datum_Dimension& d)
{
    map_drawing_views_ug(d.slots, d.count, d.drawing, &d.view_map, &d.view_count);
    for (UF_DRF_object_s& object : d.objects) UF_DRF_init_object_structure(&object);
    d.object_count = 0;
    Created_Datums c{d.slots,    d.count,      d.drawing, d.record,
                     d.view_map, d.view_count, d.objects, &d.object_count};
    const int status = call_creator(d, c);
    // A creator that counted past the array (or below it) cannot be trusted with the objects.
    if (d.object_count < 0 || d.object_count > CREATED_DATUMS_MAX) {
        print_error_message("Error - %d datum objects for dimension %d, at most %d held\n",
                            d.object_count, d.id, CREATED_DATUMS_MAX);
        d.object_count = 0;
        return -1;
    }
    if (env().debug)
        for (int k = 0; k < d.object_count; ++k) print_drf_object(d.objects[k]);
    if (status != 0) return -1;
    if (d.object_count < DATUM_OBJECTS_NEEDED) {
        print_info_message("Only %d datum objects populated, 2 (at least) needed\n",
                           d.object_count);
        return -1;
    }
    return 0;
}

} // namespace

Datum_Dimension::~Datum_Dimension()
{
    std::free(view_map);
    if (frame_copy != nullptr) free_dimension2(&frame_copy);
}

const char* created_datum_kind_name(int dim_type)
{
    constexpr int named = static_cast<int>(sizeof KIND_NAMES / sizeof KIND_NAMES[0]);
    return dim_type >= 0 && dim_type < named ? KIND_NAMES[dim_type] : "";
}

int prepare_created_datums(Datum_Dimension& d, GCO_Dimension2** working_copy,
                           const Dim2_Frame_Adjustment* adjustment)
{
    choose_record(d, working_copy, adjustment);
    if (!d.uses_copy) {
        if (prepare_own_texts(d) != 0) return -1;
        adjust_own_frames(d);
    }
    if (find_datum_type(d) != 0) return -1;
    return create_datums(d);
}

int check_created_datum_views(Datum_Dimension& d)
{
    if (d.record->dim_type != DIM2_LINEAR || !qex() || d.view_count <= 0 || !env().master_model ||
        env().allow_all_datum_views)
        return 0;
    // The check reads one id a datum: never more than the objects held.
    int ids[CREATED_DATUMS_MAX] = {-1, -1, -1};
    const int datums = d.ndatum < CREATED_DATUMS_MAX ? d.ndatum : CREATED_DATUMS_MAX;
    const int result = check_datum_views(d.slots, d.count, d.drawing, ids, datums, d.objects);
    if (env().debug) print_debug_message("<DIM_INFO> - rc from 'check_datum_views' = %d\n", result);
    return result == DIM_ASSOC_VIEWS_DIFFER ? DIM_ASSOC_VIEWS_DIFFER : 0;
}

int place_created_datum_dimension(Datum_Dimension& d)
{
    if (qex() && env().use_tol_origin) {
        double origin[3] = {0, 0, 0};
        d.tolerance = tolerance_shift_of(d.slots, d.drawing, d.record, origin);
        if (env().debug)
            print_debug_message("<DIM_INFO> - Tol origin = (%f %f %f), tol_adjust = %f, ang = "
                                "%f\n",
                                origin[0], origin[1], origin[2], d.tolerance.adjust,
                                d.tolerance.angle);
    }
    char rows[APPENDED_ROWS_MAX][TEXT_ROW_SIZE] = {};
    int row_count = 0;
    double at[2] = {0, 0};
    if (make_appended_text_rows(d.record, APPENDED_ROWS_MAX, &row_count, &d.text_position, rows,
                                at) != 0)
        return -1;
    if (env().debug) print_debug_message("<DIM_INFO> : ug_text_pos = %d\n", d.text_position);
    dimension_origin_of(at, d.sheet, d.tolerance, d.origin);
    return 0;
}

int set_created_datum_state(Datum_Dimension& d)
{
    if (const int status = UF_DRAW_set_display_state(NX_DISPLAY_STATE_DRAWING); status != 0) {
        print_error_message("Error in setting drawing mode - %d\n", status);
        run_status.write_status = RUN_STATUS_FAILED;
        return -1;
    }
    if (set_dimension2_text_ug(d.slots, d.count, d.id, FIRST_VALUE, NO_ARC_DATUM, d.text_position,
                               d.record) != 0)
        print_error_message("Error in changing drafting parameters\n");
    if (nx_write_settings.dim_diags == NX_DIM_DIAGS_ON) {
        if (env().debug) print_debug_message("<DIM_INFO> - drafting parameters :-\n");
        if (print_drf_preferences(d.id, NULL_TAG, 0) != 0)
            print_error_message("Error in printing old drafting parameters\n");
    }
    set_dimension_layer_width(d.slots, d.id);
    return 0;
}
