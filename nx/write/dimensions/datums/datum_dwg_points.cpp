// The datum objects of a linear dimension when no drawing view can be found: drawing positions,
// the datum entities' ends and points evaluated on them, all in the drawing's own view.
#include "gco/store/records.h"
#include "nx/write/dimensions/datums/datum_creator_steps.h"
#include "runtime/messages.h"

namespace {

// Points are taken directly, edges are not followed to their curves (a drawing has none),
// a parameter beyond the end is tried again raw.
constexpr Datum_Eval_Rules EVAL_RULES{false, false, true};

// The entry of a datum with an entity; false after the error line when its point cannot be
// evaluated. *status the NX status of the point made, where one is.
bool entity_entry(Created_Datums& c, const GCO_Dim2_Datum& datum, int entity, tag_t drawing_view,
                  UF_DRF_object_s* entry, int* status)
{
    if (datum.dim_point == DATUM_WHOLE_ENTITY) {
        take_whole_entity(c, entity, drawing_view, entry);
        return true;
    }
    if (datum.dim_point == DATUM_END_1 || datum.dim_point == DATUM_END_2) {
        entry->object_tag = slot_tag(c, entity);
        entry->object_assoc_type = NX_DRF_ASSOC_END_POINT;
        entry->object_assoc_modifier = datum.dim_point;
        entry->object_view_tag = drawing_view;
        return true;
    }
    double point[3] = {0, 0, 0};
    if (eval_datum_point(c.slots, c.count, entity, dim_point_param(datum.dim_point), EVAL_RULES,
                         point) != 0)
        return false;
    tag_t made = NULL_TAG;
    *status = make_blanked_point_here(point, Point_Trace::tag_only, &made);
    if (made == NULL_TAG) return true;
    entry->object_tag = made;
    entry->object_assoc_type = NX_DRF_ASSOC_DRAWING_POSITION;
    entry->object_view_tag = drawing_view;
    entry->assoc_dwg_pos[0] = point[0];
    entry->assoc_dwg_pos[1] = point[1];
    return true;
}

} // namespace

int create_datum_dwg_points(Created_Datums& c, tag_t drawing_view)
{
    if (c.record == nullptr || c.object_count == nullptr) return -1;
    return walk_point_datums(c, drawing_view,
                             [&](const GCO_Dim2_Datum& datum, const Datum_Entity& entity,
                                 UF_DRF_object_s* entry, int* status) {
                                 return entity_entry(c, datum, entity.id, drawing_view, entry,
                                                     status);
                             });
}
