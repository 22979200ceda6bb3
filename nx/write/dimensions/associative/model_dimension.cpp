// A model dimension as an associative NX dimension in the plane of its first text: the datums
// resolved to the NX objects of their entities, the dimension made by kind and checked.
#include <cmath>

#include "gco/attributes/named_attributes.h"
#include "gco/store/attributes.h"
#include "gco/store/drafting_records.h"
#include "gco/store/entity_dumps.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/tables/drafting_codes.h"
#include "gco/store/tables/entity_types.h"
#include "geometry/analysis/dimension2_datums.h"
#include "nx/write/appended/appended_texts.h"
#include "nx/write/dimensions/associative/associative_3d.h"
#include "nx/write/dimensions/associative/dimension_kinds.h"
#include "nx/write/dimensions/associative_dimensions.h"
#include "nx/write/dimensions/char_spacing.h"
#include "nx/write/dimensions/dimension_3d_pieces.h"
#include "nx/write/dimensions/plane_wcs.h"
#include "nx/write/drafting/dim2_graphics.h"
#include "nx/write/drafting/drf_preferences.h"
#include "nx/write/drafting/slot_records.h"
#include "nx/write/entities/wireframe.h"
#include "nx/write/frames/frame_analysis.h"
#include "nx/write/frames/text_rows.h"
#include "nx/write/mapping/nx_mapping_files.h"
#include "nx/write/settings/nx_write_environment.h"
#include "nx/write/settings/nx_write_settings.h"
#include "nx/write/text/text_prefs.h"
#include "nx/write/utilities/nx_failure_text.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_drafting_objects.h"
#include "platform/nx/nx_uf_reading.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

constexpr const char* ROUTINE = "create_3d_associative_dimension2_ug";
// The appended text rows the text preparation may give.
constexpr int APPENDED_ROW_LIMIT = 10;
// More frame lines than this regroup framed texts.
constexpr int FRAME_LINES_PLAIN = 4;
constexpr int VALUE_INDEX = 0;

bool kwl_debug()
{
    return nx_write_environment.debug;
}

bool dim_diags()
{
    return nx_write_settings.dim_diags == NX_DIM_DIAGS_ON;
}

void fail_write()
{
    run_status.write_status = RUN_STATUS_FAILED;
}

// One call's working state. The frame-adjusted copy is this call's own.
struct Model_Dimension {
    GCO_Data* slots = nullptr;
    int count = 0;
    int id = -1;
    GCO_Dimension2* record = nullptr; // the entity's own
    GCO_Dimension2* copy = nullptr;   // frame-adjusted, when made
    int frame_kind = 0;
    int frame_line_count = 0;
    int text_position = NX_TEXT_POSITION_NONE;
    char empty_text[1] = {'\0'};
    UF_DRF_text_s text;
    Dim_Kind_Call call;

    Model_Dimension() = default;
    Model_Dimension(const Model_Dimension&) = delete;
    Model_Dimension& operator=(const Model_Dimension&) = delete;
    ~Model_Dimension() { free_dimension2(&copy); }

    GCO_Dimension2* in_use() const { return copy != nullptr ? copy : record; }
};

int end_routine(Plane_Wcs& wcs, int result)
{
    wcs.leave();
    if (nx_write_settings.dev_debug != 0)
        print_info_message("DEBG : End %s [%d]\n", ROUTINE, result);
    return result;
}

bool has_first_text(const GCO_Dimension2& d)
{
    return d.ntext > 0 && d.text != nullptr && d.text[0] != nullptr;
}

// ---- before the NX session is touched

void fit_spacing_once(GCO_Data* slots, int id, GCO_Dimension2* d)
{
    int row = 0;
    if (nx_write_environment.adjust_step_char_width &&
        find_attribute(slots, id, GCO_ATTR_SPACING_ADJUSTED_CODE, &row) != 0 &&
        fit_dim2_char_spacing(d) == 0)
        add_named_int_attribute(slots, id, GCO_ATTR_SPACING_ADJUSTED_CODE,
                                GCO_ATTR_SPACING_ADJUSTED_NAME, GCO_ATTR_SPACING_ADJUSTED_CODE);
}

// Framed texts of many frame lines regrouped in a copy that the rest of the call uses.
void adjust_frames(Model_Dimension& m)
{
    if (count_appended_texts(m.record) <= 0) return;
    int leaders = 0, frames = 0, dimension_lines = 0, others = 0;
    count_dim2_graphics(m.record, &leaders, &frames, &dimension_lines, &others);
    if (frames <= FRAME_LINES_PLAIN || count_graphics_frames(m.record) <= 0) return;
    GCO_Dimension2* copy = nullptr;
    if (resolve_dim2_text_frames(m.record, &copy, &m.frame_kind, &m.frame_line_count, frames) !=
            0 ||
        copy == nullptr) {
        free_dimension2(&copy);
        return;
    }
    m.copy = copy;
    if (kwl_debug()) {
        print_debug_message("<DEBUG> - Copy of dim after frame adjust\n");
        print_dimension2(m.copy);
    }
}

void prepare_record(Model_Dimension& m)
{
    if (m.record->dim_type == DIM2_LINEAR) classify_face_edge_dim(m.slots, m.count, m.id);
    fit_spacing_once(m.slots, m.id, m.record);
    adjust_frames(m);
}

// ---- the datums

int datum_not_found(int object_index, int he_id, int id)
{
    if (kwl_debug())
        print_debug_message("<DIM_INFO> - Error - Cannot find datum object (iobj %d, datum id "
                            "'%d')  for UG dimension %d\n",
                            object_index, he_id, id);
    else
        print_debug_message("<DIM_INFO> - Error - Cannot find datum object for UG dimension %d\n",
                            id);
    fail_write();
    return -1;
}

// The datum's entity by its gco id, with an NX object made for it: its tag, else 0.
tag_t datum_tag(const Model_Dimension& m, int he_id)
{
    if (he_id < 0 || he_id >= m.count || m.slots[he_id].header == nullptr) return NULL_TAG;
    const int tg_id = m.slots[he_id].tg_id;
    return tg_id > 0 ? static_cast<tag_t>(tg_id) : NULL_TAG;
}

int resolve_datums(Model_Dimension& m, tag_t work_view)
{
    GCO_Dimension2* d = m.in_use();
    Dim_Kind_Call& c = m.call;
    for (int l = 0; l < c.datums_used; ++l) {
        GCO_Dim2_Datum* datum = d->datum[l];
        UF_DRF_object_s& object = c.objects[l];
        object.object_tag = datum_tag(m, datum->he_id);
        if (object.object_tag == NULL_TAG) return datum_not_found(l, datum->he_id, m.id);
        object.object_view_tag = work_view;
        c.datum_ids[l] = datum->he_id;
        if (set_datum_association(m.slots, m.count, datum->he_id, datum, l, m.id, &object) != 0)
            return -1;
    }
    // One datum: the dimension runs between the two ends of its element.
    if (c.datums_used == 1) {
        c.objects[1] = c.objects[0];
        c.datum_ids[1] = c.datum_ids[0];
    }
    separate_same_ends(&c.objects[0], &c.objects[1]);
    return 0;
}

// ---- the creation

void set_layer_width(const Model_Dimension& m)
{
    const Nx_Mapping_Tables& t = nx_mapping_tables;
    const int layer = m.slots[m.id].header->layer_number;
    if (!t.layer_width_on || layer < 0 || layer >= NX_LAYER_TABLE_SIZE) return;
    if (t.layer_width[layer] != NX_LAYER_TABLE_NONE) set_dim_width_prefs_ug(t.layer_width[layer]);
}

void print_creation_state(const Model_Dimension& m)
{
    if (dim_diags()) {
        if (kwl_debug()) print_debug_message("<DIM_INFO> - new drafting parameters :-\n");
        if (print_drf_preferences(m.id, NULL_TAG, 0) != 0)
            print_error_message("Error in printing old drafting parameters\n");
    }
    if (kwl_debug())
        for (const UF_DRF_object_s& o : m.call.objects) print_drf_object(o);
}

// The text, value index, origin and preferences of the dimension about to be made: 0; -1 after
// an error line; NO_TEXT_ROWS when the text preparation gives nothing (a creation failure).
constexpr int NO_TEXT_ROWS = 1;

int prepare_creation(Model_Dimension& m)
{
    GCO_Dimension2* d = m.in_use();
    int rows = 0;
    char row_text[APPENDED_ROW_LIMIT][TEXT_ROW_SIZE];
    double text_origin[2] = {0, 0};
    if (make_appended_text_rows(d, APPENDED_ROW_LIMIT, &rows, &m.text_position, row_text,
                                text_origin) != 0)
        return NO_TEXT_ROWS;
    if (kwl_debug()) print_debug_message("<DIM_INFO> : ug_text_pos = %d\n", m.text_position);
    // NX makes its own value text; the appended texts go on afterwards.
    m.text.user_dim_text = m.empty_text;
    m.text.lines_app_text = 0;
    m.text.appended_text = nullptr;
    m.call.text = &m.text;
    m.call.value_index = VALUE_INDEX;
    if (d->nvals <= 0) {
        print_error_message("Error - Datum/Dimension inconsistency for UG dimension %d\n", m.id);
        fail_write();
        return -1;
    }
    // A regrouped copy must still hold the text the origin comes from.
    if (!has_first_text(*d)) {
        print_error_message("Error - No text for associative UG dimension %d\n", m.id);
        fail_write();
        return -1;
    }
    const Gco_char_block2& first = *d->text[0];
    double* origin = m.call.origin;
    origin[0] = first.origin.x;
    origin[1] = first.origin.y;
    origin[2] = 0;
    get_dim2_text_origin(d, origin);
    if (kwl_debug())
        print_debug_message("<DIM_INFO> - Dim origin = (%f %f %f)\n", origin[0], origin[1],
                            origin[2]);
    const int last_datum = m.call.datum_ids[m.call.datums_used - 1];
    if (set_dimension2_text_ug(m.slots, m.count, m.id, VALUE_INDEX, last_datum, m.text_position,
                               d) != 0)
        print_error_message("Error in changing drafting parameters\n");
    print_creation_state(m);
    set_layer_width(m);
    return 0;
}

int report_failure(const Model_Dimension& m, int result)
{
    const std::string text = result != -1 ? nx_fail_text(result) : std::string();
    print_debug_message("<DIM_INFO> - Error - Cannot create UG dimension - return code %d %s \n",
                        result, text.c_str());
    if (kwl_debug()) print_dimension2(m.in_use());
    fail_write();
    return result == DIM_ASSOC_NO_LINEAR ? DIM_ASSOC_NO_LINEAR : -1;
}

// The appended texts onto the new dimension and the diagnostics of its preferences: 0, or -1
// with the dimension deleted when its framed appended texts were refused (neither horizontal nor
// vertical).
int finish_dimension(const Model_Dimension& m, tag_t tag)
{
    GCO_Dimension2* d = m.in_use();
    const int set = m.copy != nullptr
                        ? set_framed_appended_text_ug(tag, d, m.frame_kind, m.frame_line_count)
                        : set_appended_text_ug(tag, d);
    // Texts it would lose send the dimension to the fallback, which carries them; without
    // appended texts nothing is lost.
    if (set != 0 && (m.copy != nullptr || count_appended_texts(d) > 0)) {
        report_uf_failure("deleting dim without its appended texts", UF_OBJ_delete_object(tag));
        return -1;
    }
    if (!dim_diags()) return 0;
    if (kwl_debug())
        print_debug_message("<DIM_INFO> - drafting parameters of created dimension :-\n");
    if (print_drf_preferences(m.id, tag, 0) != 0)
        print_error_message("Error in printing new drafting parameters\n");
    return 0;
}

GCO_Dimension2* checked_record(GCO_Data* slots, int count, int id, tag_t* tag)
{
    GCO_Dimension2* d = slot_record<GCO_Dimension2>(slots, count, id, GCO_DIMENSION2);
    if (d == nullptr || tag == nullptr) {
        print_error_message("Error - Entity %d is not a dimension2 to write\n", id);
        fail_write();
        return nullptr;
    }
    // The plane and the dimension's origin come from the first text.
    if (!has_first_text(*d)) {
        print_error_message("Error - No text for associative UG dimension %d\n", id);
        fail_write();
        return nullptr;
    }
    return d;
}

void start_objects(Model_Dimension& m, tag_t* work_view)
{
    for (UF_DRF_object_s& o : m.call.objects) UF_DRF_init_object_structure(&o);
    *work_view = NULL_TAG;
    report_uf_failure("UF_VIEW_ask_work_view", UF_VIEW_ask_work_view(work_view));
}

} // namespace

int create_3d_associative_dimension2_ug(GCO_Data* slots, int count, int id, int drawing, tag_t* tag)
{
    if (nx_write_settings.dev_debug != 0) print_info_message("DEBG : Begin %s\n", ROUTINE);
    Plane_Wcs wcs;
    if (tag != nullptr) *tag = NULL_TAG;
    Model_Dimension m;
    m.record = checked_record(slots, count, id, tag);
    if (m.record == nullptr) return end_routine(wcs, -1);
    m.slots = slots;
    m.count = count;
    m.id = id;
    m.call.slots = slots;
    m.call.count = count;
    m.call.id = id;
    m.call.drawing = drawing;
    prepare_record(m);
    m.call.dimension = m.in_use();
    m.call.datums_used = count_used_datums(m.in_use(), id);
    if (m.call.datums_used < 0) return end_routine(wcs, -1);

    tag_t work_view = NULL_TAG;
    start_objects(m, &work_view);
    // The plane of the record as written, before any regrouping of its texts.
    if (wcs.enter(dim3d_plane_of(*m.record)) != 0) return end_routine(wcs, -1);
    if (resolve_datums(m, work_view) != 0) return end_routine(wcs, -1);
    const int prepared = prepare_creation(m);
    if (prepared < 0) return end_routine(wcs, -1);
    tag_t made = NULL_TAG;
    int result = -1;
    if (prepared == 0) result = create_dimension_by_kind(m.call, Dim_Kind_Options{}, &made);
    if (result == DIM_ASSOC_REFUSED) return end_routine(wcs, DIM_ASSOC_REFUSED);
    if (result != 0 || made == NULL_TAG) return end_routine(wcs, report_failure(m, result));

    if (finish_dimension(m, made) != 0) return end_routine(wcs, report_failure(m, -1));
    *tag = made;
    print_info_message("UC6401 for %d - return code %d\n", made, uc6401("", made));
    return end_routine(wcs, 0);
}
