// The points datums give and the blanked geometry the creators make of them: a datum's point
// on its entity, datum points and lines in the model with the dimension's drawing reopened
// afterwards, and points at drawing positions.
#include <cmath>

#include "gco/store/records.h"
#include "geometry/curves/curve_eval.h"
#include "nx/write/dimensions/associative/datum_objects.h"
#include "nx/write/dimensions/datums/construction_geometry.h"
#include "nx/write/dimensions/datums/created_datums.h"
#include "nx/write/drafting/slot_records.h"
#include "nx/write/entities/wireframe.h"
#include "nx/write/settings/nx_write_environment.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_drawings.h"
#include "platform/nx/nx_uf_gdt.h"
#include "runtime/messages.h"

namespace {

constexpr int NORMALISED_PARAMETERS = 1;
constexpr int OWN_PARAMETERS = 0;
// The decoded parameter that asks for the entity's origin.
constexpr double ORIGIN_PARAMETER = -1.0;

bool kwl_debug()
{
    return nx_write_environment.debug;
}

int slot_type(const GCO_Data* slots, int count, int id)
{
    if (slots == nullptr || id < 0 || id >= count || slots[id].header == nullptr ||
        slots[id].entity == nullptr)
        return -1;
    return slots[id].header->entity_type;
}

int eval_failed(double parameter)
{
    print_debug_message("<DIM_INFO> - Error - Unable to eval_gco_curve at param point '%f'\n",
                        parameter);
    return -1;
}

// A conic's centre in the model: its vertex carried by its frame (orient by rows).
int conic_centre(const GCO_Conic& conic, double point[3])
{
    const double vertex[3] = {conic.vertex.x, conic.vertex.y, conic.vertex.z};
    double rows[9];
    for (int k = 0; k < 9; ++k) rows[k] = conic.orient.m[k / 3][k % 3];
    return report_uf_failure("UF_MTX3_vec_multiply", UF_MTX3_vec_multiply(vertex, rows, point));
}

// The entity that gives its own point: a point, or a vertex where the creator takes vertices.
bool direct_point(const GCO_Data& slot, const Datum_Eval_Rules& rules, double point[3])
{
    if (slot.header->entity_type == GCO_POINT) {
        const auto& p = *static_cast<const GCO_Point*>(slot.entity);
        point[0] = p.x;
        point[1] = p.y;
        point[2] = p.z;
        return true;
    }
    if (slot.header->entity_type == GCO_VERTEX && rules.vertex_direct) {
        const Vec3& o = static_cast<const GCO_Vertex*>(slot.entity)->org;
        point[0] = o.x;
        point[1] = o.y;
        point[2] = o.z;
        return true;
    }
    return false;
}

// The curve a datum point lies on: the entity, or an edge's curve where the creator maps edges;
// -1 when it holds no curve the block has.
int datum_curve(GCO_Data* slots, int count, int id, const Datum_Eval_Rules& rules)
{
    if (slot_type(slots, count, id) == GCO_EDGE && rules.edge_curve)
        id = static_cast<const GCO_Edge*>(slots[id].entity)->curvid;
    return slot_type(slots, count, id) >= 0 ? id : -1;
}

// The curve at the parameter, normalised, and raw where the creator retries one beyond the end.
int eval_on_curve(GCO_Data* slots, int curve, double parameter, const Datum_Eval_Rules& rules,
                  double point[3])
{
    if (eval_curve_pts(slots, curve, 1, &parameter, NORMALISED_PARAMETERS, point) == 0) return 0;
    if (rules.raw_retry && parameter > 1.0 &&
        eval_curve_pts(slots, curve, 1, &parameter, OWN_PARAMETERS, point) == 0)
        return 0;
    return -1;
}

// The display states around model geometry: the model display to make it in.
void to_model_display()
{
    report_uf_failure("UF_DRAW_set_display_state to model",
                      UF_DRAW_set_display_state(NX_DISPLAY_STATE_MODELLING));
}

int back_to_drawing(const Created_Datums& c, const char* routine)
{
    return return_to_drawing_ug(c.slots, c.drawing, routine, "UF_DRAW_set_display_state to draw");
}

bool has_drawing(const Created_Datums& c)
{
    return slot_record<GCO_Drawing>(c.slots, c.count, c.drawing, GCO_DRAWING) != nullptr;
}

void take_end_point(tag_t tag, UF_DRF_object_s* object)
{
    object->object_tag = tag;
    object->object_assoc_type = NX_DRF_ASSOC_END_POINT;
    object->object_assoc_modifier = NX_DRF_END_FIRST;
}

} // namespace

int mark_construction_ug(tag_t tag)
{
    set_ent_name_ug(tag);
    const int status = UF_OBJ_set_blank_status(tag, UF_OBJ_BLANKED);
    assign_blanked_attr_ug(tag);
    return status;
}

int create_construction_point_ug(const double point[3], tag_t* tag)
{
    *tag = NULL_TAG;
    const int status =
        report_uf_failure("UF_CURVE_create_point", UF_CURVE_create_point(point, tag));
    if (status != 0) *tag = NULL_TAG;
    if (*tag != NULL_TAG) mark_construction_ug(*tag);
    return status;
}

int create_construction_line_ug(const double start[3], const double end[3], tag_t* tag)
{
    *tag = NULL_TAG;
    UF_CURVE_line_s line;
    for (int k = 0; k < 3; ++k) {
        line.start_point[k] = start[k];
        line.end_point[k] = end[k];
    }
    const int status = report_uf_failure("UF_CURVE_create_line", UF_CURVE_create_line(&line, tag));
    if (status != 0) *tag = NULL_TAG;
    if (*tag != NULL_TAG) mark_construction_ug(*tag);
    return status;
}

int eval_datum_point(GCO_Data* slots, int count, int id, double parameter,
                     const Datum_Eval_Rules& rules, double point[3])
{
    if (slot_type(slots, count, id) < 0) return eval_failed(parameter);
    if (direct_point(slots[id], rules, point)) return 0;
    const int curve = datum_curve(slots, count, id, rules);
    // A parameter from the bits of a NaN or an infinity is no place on a curve.
    if (curve < 0 || !std::isfinite(parameter)) return eval_failed(parameter);
    const bool centre =
        parameter == ORIGIN_PARAMETER && slots[curve].header->entity_type == GCO_CONIC;
    // Only a conic has an origin of its own; another curve gives its start.
    if (parameter == ORIGIN_PARAMETER && !centre) parameter = 0.0;
    const int found = centre
                          ? conic_centre(*static_cast<const GCO_Conic*>(slots[curve].entity), point)
                          : eval_on_curve(slots, curve, parameter, rules, point);
    if (found != 0) return eval_failed(parameter);
    if (kwl_debug())
        print_debug_message("<DIM_INFO> - Param '%f', Point (%f %f %f)\n", parameter, point[0],
                            point[1], point[2]);
    return 0;
}

int make_datum_point_ug(const Created_Datums& c, const char* routine, const double point[3],
                        UF_DRF_object_s* object)
{
    if (object == nullptr || !has_drawing(c)) return -1;
    to_model_display();
    tag_t tag = NULL_TAG;
    // A point NX does not make is no error: the object stays as the creator set it.
    if (create_construction_point_ug(point, &tag) == 0 && tag != NULL_TAG) {
        if (kwl_debug())
            print_debug_message("<DIAGS> - Pt created (tag %d)\n", static_cast<int>(tag));
        take_end_point(tag, object);
    }
    return back_to_drawing(c, routine);
}

int make_datum_line_ug(const Created_Datums& c, const char* routine, int index,
                       const double start[3], const double end[3], UF_DRF_object_s* object)
{
    if (object == nullptr || !has_drawing(c)) return -1;
    to_model_display();
    tag_t tag = NULL_TAG;
    if (create_construction_line_ug(start, end, &tag) != 0 || tag == NULL_TAG) {
        print_debug_message("<DIM_INFO> - Error - Unable to create datum line\n");
        return -1;
    }
    if (kwl_debug())
        print_debug_message("<DIAGS> - Datum Line %d created (tag %d)\n", index,
                            static_cast<int>(tag));
    take_end_point(tag, object);
    return back_to_drawing(c, routine);
}

int make_dwg_point_ug(double x, double y, UF_DRF_object_s* object)
{
    if (object == nullptr) return -1;
    const double point[3] = {x, y, 0.0};
    object->object_assoc_type = NX_DRF_ASSOC_DRAWING_POSITION;
    object->assoc_dwg_pos[0] = x;
    object->assoc_dwg_pos[1] = y;
    tag_t tag = NULL_TAG;
    const int status = create_construction_point_ug(point, &tag);
    if (tag == NULL_TAG) return status;
    if (kwl_debug())
        print_debug_message("<DIAGS> - Dwg Pt created (tag %d) at (%f, %f)\n",
                            static_cast<int>(tag), x, y);
    object->object_tag = tag;
    return status;
}
