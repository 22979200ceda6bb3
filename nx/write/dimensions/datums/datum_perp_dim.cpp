// The datums of a dimension measured from a point perpendicular to a line: the line first (a
// datum line through the drawn line's ends, or the line entity itself), then the point.
#include "gco/store/records.h"
#include "geometry/curves/curve_edit.h"
#include "nx/write/dimensions/datums/datum_creator_steps.h"
#include "nx/write/drafting/slot_records.h"
#include "nx/write/settings/nx_write_environment.h"
#include "runtime/messages.h"

namespace {

constexpr const char* ROUTINE = "create_datums_for_perp_dim";
// Two datums for the point (either may be it) and the line last.
constexpr int PERP_DATUMS = 3;
constexpr int LINE_DATUM = 2;
// Points are taken directly, edges on their curves, no raw retry.
constexpr Datum_Eval_Rules EVAL_RULES{false, true, false};

bool kwl_debug()
{
    return nx_write_environment.debug;
}

// The dimension's view: its picture's, else the first or the second datum's; -1 for none.
int dimension_view(const Created_Datums& c)
{
    const GCO_Dimension2& d = *c.record;
    int view = first_view_numbered(c, d.picture_number);
    if (view >= 0) {
        if (kwl_debug())
            print_debug_message("<DIAGS> - matching view gco id %d, view name '%s'\n", view,
                                datum_view_name(c, view));
        return view;
    }
    print_debug_message("<DIM_INFO> - Unable to find view matching dimension picture_number\n");
    for (int i = 0; i < LINE_DATUM && view < 0; ++i)
        view = first_view_numbered(c, d.datum[i]->picture);
    return view;
}

// A drawn line seen through the dimension view becomes a datum line in the model; false after
// the error line.
bool make_line_from_drawing(Created_Datums& c, int line, int view, UF_DRF_object_s* entry,
                            int* status)
{
    double ends[6];
    if (curve_end_points(c.slots, line, ends) != 0) {
        print_debug_message("<DIM_INFO> - Error - Unable to eval_gco_curve_ends\n");
        return false;
    }
    if (kwl_debug())
        print_debug_message("<DIM_INFO> - End Points (%f %f %f) (%f %f %f) \n", ends[0], ends[1],
                            ends[2], ends[3], ends[4], ends[5]);
    if (point_to_model(c, view, ends) != 0 || point_to_model(c, view, ends + 3) != 0) return false;
    *status = make_datum_line_ug(c, ROUTINE, *c.object_count, ends, ends + 3, entry);
    if (*status == -1) return false;
    entry->object_view_tag = slot_tag(c, view);
    return true;
}

// The line's entry: first, from datum 2. False after the error line.
bool take_line(Created_Datums& c, int view, tag_t drawing_view, int* status)
{
    const GCO_Dim2_Datum& datum = *c.record->datum[LINE_DATUM];
    if (datum.type != DATUM_LINE) {
        print_debug_message("<DIM_INFO> - 3rd datum must be a line for perp dim creation\n");
        return false;
    }
    const Datum_Entity line = lookup_datum_entity(c, datum);
    if (line.id < 0) {
        print_debug_message("<DIM_INFO> - Error - Unable to find datum he_id %d\n", datum.he_id);
        return false;
    }
    UF_DRF_object_s* entry = next_datum_object(c);
    if (entry == nullptr) return false;
    if (line.realm == GCO_REALM_DRAWING && view >= 0) {
        if (!make_line_from_drawing(c, line.id, view, entry, status)) return false;
    } else {
        // A model line is associated as it is; a drawn one too when no view leads into the model.
        entry->object_tag = slot_tag(c, line.id);
        entry->object_assoc_type = NX_DRF_ASSOC_END_POINT;
        entry->object_assoc_modifier = NX_DRF_END_FIRST;
        const bool through_view = line.realm != GCO_REALM_DRAWING && view >= 0;
        entry->object_view_tag = through_view ? slot_tag(c, view) : drawing_view;
    }
    datum_entry_done(c);
    return true;
}

// The index of the point datum: the first of datums 0 and 1 not on the line's entity; -1 after
// the error line.
int point_datum_index(const GCO_Dimension2& d)
{
    const int line_he_id = d.datum[LINE_DATUM]->he_id;
    int index = -1;
    for (int i = 0; i < LINE_DATUM && index < 0; ++i)
        if (d.datum[i]->he_id != line_he_id) index = i;
    if (index < 0) {
        print_debug_message("<DIM_INFO> - Neither 1st or 2nd datum he_id match 3rd\n");
        return -1;
    }
    if (!datum_is_point(*d.datum[index])) {
        print_debug_message("<DIM_INFO> - Error - datum %d does not have a valid parameter point\n",
                            index);
        return -1;
    }
    if (d.datum[index]->dim_point == DATUM_WHOLE_ENTITY) {
        print_debug_message("<DIM_INFO> - Datum dim_point '%d' - type unknown\n",
                            d.datum[index]->dim_point);
        return -1;
    }
    return index;
}

// The evaluated point of the point datum; false after the error line. A drawing position has
// no entity (*entity -1).
bool eval_point_datum(const Created_Datums& c, const GCO_Dim2_Datum& datum, Datum_Entity* entity,
                      double point[3])
{
    *entity = lookup_datum_entity(c, datum);
    if (entity->id < 0) {
        print_debug_message("<DIM_INFO> - Error - Unable to find datum he_id %d\n", datum.he_id);
        if (datum.he_id != GCO_ID_NONE) return false;
        print_debug_message("<DIM_INFO> - assuming drawing position for datum\n");
        return true;
    }
    return eval_datum_point(c.slots, c.count, entity->id, dim_point_param(datum.dim_point),
                            EVAL_RULES, point) == 0;
}

// The point's entry, after the line's. False after the error line.
bool take_point(Created_Datums& c, int view, tag_t drawing_view, int* status)
{
    const int index = point_datum_index(*c.record);
    if (index < 0) return false;
    const GCO_Dim2_Datum& datum = *c.record->datum[index];
    Datum_Entity entity;
    double point[3] = {0, 0, 0};
    if (!eval_point_datum(c, datum, &entity, point)) return false;
    if (entity.id < 0 && check_datum_entity(datum, entity) != 0) return false;
    UF_DRF_object_s* entry = next_datum_object(c);
    if (entry == nullptr) return false;
    if (entity.id < 0) {
        *status = take_dwg_position(datum, drawing_view, entry);
    } else if (view < 0) {
        tag_t made = NULL_TAG;
        *status = make_blanked_point_here(point, Point_Trace::with_position, &made);
        entry->object_tag = made;
        entry->object_assoc_type = NX_DRF_ASSOC_DRAWING_POSITION;
        entry->object_view_tag = drawing_view;
        entry->assoc_dwg_pos[0] = point[0];
        entry->assoc_dwg_pos[1] = point[1];
    } else {
        if (entity.realm == GCO_REALM_DRAWING && point_to_model(c, view, point) != 0) return false;
        const tag_t before = entry->object_tag;
        *status = make_datum_point_ug(c, ROUTINE, point, entry);
        if (entry->object_tag != before) entry->object_view_tag = slot_tag(c, view);
    }
    datum_entry_done(c);
    return true;
}

} // namespace

int create_datums_for_perp_dim(Created_Datums& c)
{
    if (c.record == nullptr || c.object_count == nullptr) return -1;
    const GCO_Dimension2& d = *c.record;
    bool whole = d.ndatum == PERP_DATUMS && d.datum != nullptr;
    for (int i = 0; whole && i < PERP_DATUMS; ++i) whole = d.datum[i] != nullptr;
    if (!whole) {
        print_debug_message("<DIM_INFO> - Error - 3 datums required for perp dim datum creation\n");
        return -1;
    }
    const GCO_Drawing* drawing = slot_record<GCO_Drawing>(c.slots, c.count, c.drawing, GCO_DRAWING);
    tag_t drawing_view = NULL_TAG;
    if (drawing == nullptr || ask_drawing_view_tag_ug(drawing, &drawing_view) != 0) return -1;
    const int view = dimension_view(c);
    int status = 0;
    if (!take_line(c, view, drawing_view, &status)) return -1;
    if (!take_point(c, view, drawing_view, &status)) return -1;
    return status;
}
