/*
 * Each datum becomes one filled drafting object here, through small steps that the point creators
 * combine. A creator looks up the datum's entity, checks it, takes an entry and fills it from a
 * drawing position, a whole entity or a new blanked point. The count behind c.object_count is
 * shared by these steps and goes up only once an entry is filled, because take_whole_entity reads
 * it to choose an end.
 */
#include "nx/write/dimensions/datums/datum_creator_steps.h"

#include "gco/store/records.h"
#include "nx/write/dimensions/associative/datum_objects.h"
#include "nx/write/dimensions/datums/construction_geometry.h"
#include "nx/write/drafting/slot_records.h"
#include "nx/write/settings/nx_write_environment.h"
#include "runtime/messages.h"

int first_view_numbered(const Created_Datums& c, int number)
{
    if (c.view_map == nullptr) return -1;
    for (int k = 0; k < c.view_count; ++k) {
        const auto* view = slot_record<GCO_View>(c.slots, c.count, c.view_map[k], GCO_VIEW);
        // The result is the gco id held in the map, not the index k, so it can go straight to
        // slot_tag.
        if (view != nullptr && view->number == number) return c.view_map[k];
    }
    return -1;
}

const char* datum_view_name(const Created_Datums& c, int view)
{
    const auto* v = slot_record<GCO_View>(c.slots, c.count, view, GCO_VIEW);
    return v != nullptr && v->name != nullptr ? v->name : "";
}

tag_t slot_tag(const Created_Datums& c, int id)
{
    // A failed lookup arrives as -1, so the range is tested before the slot is read; with a count
    // of 5, ids 0 to 4 pass.
    if (c.slots == nullptr || id < 0 || id >= c.count) return NULL_TAG;
    return static_cast<tag_t>(c.slots[id].tg_id);
}

bool dim_point_is_param(int dim_point)
{
    return dim_point < DATUM_NO_POINT || dim_point > DATUM_END_2;
}

bool datum_is_point(const GCO_Dim2_Datum& datum)
{
    return datum.type == DATUM_TANGENT_POINT || datum.type == DATUM_POINT;
}

double dim_point_param(int dim_point)
{
    if (dim_point == DATUM_END_1) return 0.0;
    if (dim_point == DATUM_END_2) return 1.0;
    // The -1.0 is a marker, not a place on a curve: eval_datum_point answers it with a conic's
    // centre, or with the start of another curve.
    if (dim_point == DATUM_NO_POINT) return DATUM_ORIGIN_PARAM;
    return datum_param_from_bits(dim_point);
}

Datum_Entity lookup_datum_entity(const Created_Datums& c, const GCO_Dim2_Datum& datum)
{
    Datum_Entity found;
    // Without an he_id the id stays -1, which is how walk_point_datums recognises a drawing
    // position.
    if (datum.he_id != GCO_ID_NONE)
        found.id = find_datum_entity(c.slots, c.count, &datum, &found.realm);
    return found;
}

int check_datum_entity(const GCO_Dim2_Datum& datum, const Datum_Entity& entity)
{
    if (datum.he_id != GCO_ID_NONE) {
        if (entity.id >= 0) return 0;
        print_debug_message("<DIM_INFO> - Error - Unable to find datum he_id %d\n", datum.he_id);
        return -1;
    }
    if (datum_dwg_pos_unset(&datum) == 0) return 0;
    print_debug_message("<DIM_INFO> - Warning - datum he_id = -1, but dwg pos not set\n");
    return -1;
}

void print_datum_ignored(int index, const GCO_Dim2_Datum& datum)
{
    print_debug_message("<DIM_INFO> - Datum %d ignored, type %d, dim_point %d\n", index, datum.type,
                        datum.dim_point);
}

int take_dwg_position(const GCO_Dim2_Datum& datum, tag_t drawing_view, UF_DRF_object_s* entry)
{
    double position[2] = {0, 0};
    datum_dwg_pos(&datum, position);
    // The tag starts null and is replaced only when NX makes the point; the position stays in the
    // entry either way.
    entry->object_tag = NULL_TAG;
    entry->object_assoc_type = NX_DRF_ASSOC_DRAWING_POSITION;
    entry->object_view_tag = drawing_view;
    entry->assoc_dwg_pos[0] = position[0];
    entry->assoc_dwg_pos[1] = position[1];
    return make_dwg_point_ug(position[0], position[1], entry);
}

int point_to_model(const Created_Datums& c, int view, double point[3])
{
    if (map_view_point_to_model(c.slots, view, point) == 0) return 0;
    // A missing or flat view has no inverse: a point made anyway would sit at a wrong place.
    print_debug_message("<DIM_INFO> - Error - Unable to map drawing point into the model through "
                        "view gco id %d\n",
                        view);
    return -1;
}

int make_blanked_point_here(const double point[3], Point_Trace trace, tag_t* tag)
{
    const int status = create_construction_point_ug(point, tag);
    if (*tag == NULL_TAG || !nx_write_environment.debug) return status;
    if (trace == Point_Trace::with_position)
        print_debug_message("<DIAGS> - Dwg Pt created (tag %d) at (%f, %f)\n",
                            static_cast<int>(*tag), point[0], point[1]);
    else
        print_debug_message("<DIAGS> - Pt created (tag %d)\n", static_cast<int>(*tag));
    return status;
}

void take_whole_entity(const Created_Datums& c, int entity, tag_t view, UF_DRF_object_s* entry)
{
    entry->object_tag = slot_tag(c, entity);
    entry->object_assoc_type = NX_DRF_ASSOC_END_POINT;
    // The count still excludes this entry: at 0 the first end is taken, at 1 or more the last.
    entry->object_assoc_modifier = *c.object_count == 0 ? NX_DRF_END_FIRST : NX_DRF_END_LAST;
    entry->object_view_tag = view;
}

void datum_entry_done(Created_Datums& c)
{
    ++*c.object_count;
}

bool take_entity_point(Created_Datums& c, const GCO_Dim2_Datum& datum, const Datum_Entity& entity,
                       int view, const Datum_Eval_Rules& rules, const char* routine,
                       UF_DRF_object_s* entry, int* status)
{
    if (datum.dim_point == DATUM_WHOLE_ENTITY) {
        take_whole_entity(c, entity.id, slot_tag(c, view), entry);
        return true;
    }
    double point[3] = {0, 0, 0};
    if (eval_datum_point(c.slots, c.count, entity.id, dim_point_param(datum.dim_point), rules,
                         point) != 0)
        return false;
    // Model entities already give model coordinates; other points must be mapped before
    // make_datum_point_ug creates them in the model display.
    if (entity.realm != GCO_REALM_MODEL && point_to_model(c, view, point) != 0) return false;
    *status = make_datum_point_ug(c, routine, point, entry);
    entry->object_view_tag = slot_tag(c, view);
    return true;
}
