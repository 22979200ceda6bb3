/*
 * Prepares the two datum objects of a linear dimension in two independent ways. One part lists the
 * combinations of object order and end points in which the pair can be given to NX, and copies a
 * chosen combination into the object structures. The other part gives a dimension a datum code:
 * its kind decides first, and only a variable-axis dimension is looked at further, by line
 * direction with three datums or by face to edge distance with two. When the geometry cannot
 * confirm a special case, the code falls back to parallel or plain linear.
 */
#include "nx/write/dimensions/associative/linear_cycles.h"

#include <cmath>

#include "addin/pmi/pmi_codes.h"
#include "gco/drafting/drafting_visibility.h"
#include "gco/store/records.h"
#include "geometry/analysis/dimension2_datums.h"
#include "geometry/curves/curve_edit.h"
#include "maths/vecmath.h"
#include "nx/write/drafting/slot_records.h"
#include "nx/write/settings/nx_write_environment.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_uf.h"
#include "runtime/messages.h"

namespace {

// The last linear sub-type the writers handle.
constexpr int DIM2_SUB_LINEAR_LAST = 5;
// A variable-axis dimension with its third datum repeating one of the first two as a line.
constexpr int DATUMS_WITH_LINE = 3;
constexpr int DATUMS_FACE_EDGE = 2;
// How near the dot product of the line and the dimension direction must come to 0 or 1.
constexpr double DIRECTION_TOL = 1e-4;
// dim_angle is stored in degrees, while the cosine and sine need radians.
constexpr double DEGREES_TO_RADIANS = 3.14159265358979323846 / 180.0;

bool kwl_debug()
{
    return nx_write_environment.debug;
}

// The other end of an end-point object; 0 when it has none.
int other_end(const UF_DRF_object_s& o)
{
    // 0 serves as the sign for "no other end", and list_linear_dim_cycles tests for it to leave
    // out combinations. A modifier that is neither the first nor the last end also gives 0.
    if (o.object_assoc_type != NX_DRF_ASSOC_END_POINT) return 0;
    if (o.object_assoc_modifier == NX_DRF_END_FIRST) return NX_DRF_END_LAST;
    if (o.object_assoc_modifier == NX_DRF_END_LAST) return NX_DRF_END_FIRST;
    return 0;
}

bool is_variable_axis(const GCO_Dimension2* d)
{
    // Accepts null, so callers may pass a dimension they have not checked.
    return d != nullptr && d->dim_type == DIM2_LINEAR && d->sub_type == DIM2_SUB_VARIABLE_AXIS;
}

const GCO_Dim2_Datum* datum_at(const GCO_Dimension2& d, int i)
{
    if (d.datum == nullptr || i < 0 || i >= d.ndatum) return nullptr;
    return d.datum[i];
}

// The code a dimension's kind gives before its datums are looked at.
int code_of_kind(const GCO_Dimension2& d)
{
    // Angular and ordinate dimensions are settled here by kind alone. For linear ones the sub-type
    // must lie in 0 to 5; a sub-type of 6 or -1 is unhandled.
    if (d.dim_type == DIM2_ANGULAR) return DIM_DATUMS_ANGULAR;
    if (d.dim_type == DIM2_KIND_ORDINATE) return DIM_DATUMS_PERP_SECOND;
    if (d.dim_type != DIM2_LINEAR) return DIM_DATUMS_UNHANDLED;
    return d.sub_type >= 0 && d.sub_type <= DIM2_SUB_LINEAR_LAST ? DIM_DATUMS_LINEAR
                                                                 : DIM_DATUMS_UNHANDLED;
}

// The first slot whose he_id is the source id; -1 for none.
int slot_of_he_id(const GCO_Data* slots, int count, int he_id)
{
    // Slots without a header are skipped, so the caller may read the header of the slot returned
    // here.
    for (int i = 0; i < count; ++i)
        if (slots[i].header != nullptr && slots[i].he_id == he_id) return i;
    return -1;
}

// Three datums, the third datum 0's or 1's line: perpendicular when that line runs across the
// dimension in its view, else parallel.
int code_of_line_datum(GCO_Data* slots, int count, int id, const GCO_Dimension2& d)
{
    const GCO_Dim2_Datum* d0 = datum_at(d, 0);
    const GCO_Dim2_Datum* d1 = datum_at(d, 1);
    const GCO_Dim2_Datum* d2 = datum_at(d, 2);
    // The third datum must be a line that repeats the source id of one of the first two; otherwise
    // its direction says nothing about them and the code stays parallel.
    if (d0 == nullptr || d1 == nullptr || d2 == nullptr || d2->type != DATUM_LINE ||
        (d2->he_id != d0->he_id && d2->he_id != d1->he_id))
        return DIM_DATUMS_PARALLEL;
    const int line = slot_of_he_id(slots, count, d2->he_id);
    if (line < 0) return DIM_DATUMS_PARALLEL;
    if (slots[line].header->entity_type != GCO_STRING) {
        print_debug_message("<DIM_INFO> - Line datum (gco id %d) is type '%d', not a string\n",
                            line, slots[line].header->entity_type);
        return DIM_DATUMS_PARALLEL;
    }
    // Only a clear right angle changes the code. An oblique line and a failed classification (-1)
    // both end as parallel.
    return classify_datum_line_direction(slots, count, id, line) == DATUM_LINE_PERPENDICULAR
               ? DIM_DATUMS_PERP_FIRST
               : DIM_DATUMS_PARALLEL;
}

// Two datums, a face and an edge end at the dimension's value: perpendicular, the face's side
// first.
int code_of_face_edge(GCO_Data* slots, int count, const GCO_Dimension2& d)
{
    int edge = -1;
    double distance = 0;
    if (face_edge_datum_distance(slots, count, d, &edge, &distance) != 0) return DIM_DATUMS_LINEAR;
    // The measured distance is accepted only when it agrees with the dimension's first value.
    // Without a value there is nothing to compare, and the code stays linear.
    if (d.nvals <= 0 || d.value == nullptr ||
        std::fabs(distance - d.value[0]) > DIM2_FACE_EDGE_VALUE_TOL)
        return DIM_DATUMS_LINEAR;
    // An edge index of 0 means the face is the second datum, which gives the code for
    // perpendicular at the second.
    return edge == 0 ? DIM_DATUMS_PERP_SECOND : DIM_DATUMS_PERP_FIRST;
}

int datum_code(GCO_Data* slots, int count, int id)
{
    const auto* d = slot_record<GCO_Dimension2>(slots, count, id, GCO_DIMENSION2);
    if (d == nullptr) return DIM_DATUMS_UNHANDLED;
    const int code = code_of_kind(*d);
    // The refinement below applies to variable-axis dimensions only; the other kinds keep the code
    // from code_of_kind. A variable-axis dimension with neither two nor three datums stays linear
    // as well.
    if (code != DIM_DATUMS_LINEAR || !is_variable_axis(d)) return code;
    if (d->ndatum == DATUMS_WITH_LINE) return code_of_line_datum(slots, count, id, *d);
    if (d->ndatum == DATUMS_FACE_EDGE) return code_of_face_edge(slots, count, *d);
    return code;
}

void print_points(const char* title, const double p[6])
{
    print_debug_message("<DIM_INFO> - %s datum string ends (%f %f %f) (%f %f %f)\n", title, p[0],
                        p[1], p[2], p[3], p[4], p[5]);
}

// The line's ends in the dimension's view: a model line's mapped through the view numbered
// picture; -1 when there is no such view.
int line_ends_in_view(GCO_Data* slots, int count, const GCO_Data& line, int picture, double ends[6])
{
    // Reads the first section without checks, so the line must have passed is_two_point_line
    // first, as classify_datum_line_direction makes sure.
    const GCO_String_Section& section = static_cast<const GCO_String*>(line.entity)->sections[0];
    // Two points of three coordinates each are copied out, so the mapping below works on the copy
    // and the stored string stays unchanged.
    for (int k = 0; k < 6; ++k) ends[k] = section.points[k];
    // Only model lines need the view mapping; the points of other lines are used as stored.
    if (line.header->realm != GCO_REALM_MODEL) return 0;
    if (kwl_debug()) {
        print_debug_message("<DIM_INFO> - Mapping Model datum string ends thru view pic %d\n",
                            picture);
        print_points("Model", ends);
    }
    // End 0 takes elements 0 to 2 and end 1 takes 3 to 5, each mapped in place.
    for (int e = 0; e < 2; ++e)
        if (map_point_to_view(slots, count, picture, &ends[3 * e], &ends[3 * e + 1],
                              &ends[3 * e + 2]) != 0)
            return -1;
    if (kwl_debug()) print_points("Mapped", ends);
    return 0;
}

bool is_two_point_line(const GCO_Data* slots, int count, int id)
{
    const auto* s = slot_record<GCO_String>(slots, count, id, GCO_STRING);
    return s != nullptr && s->nsections == 1 && s->sections != nullptr &&
           s->sections[0].npts == 2 && s->sections[0].points != nullptr;
}

// The unit direction of the line through the two points; -1 when none.
int direction_of(const double ends[6], Vec3* direction)
{
    // A temporary string is built because line_string_direction works on a string record. It is
    // freed before the status is looked at, so the failing path releases it too.
    GCO_String* line = create_string(GCO_STRING_SEGMENT_ARRAY, ends, GCO_STRING_END);
    if (line == nullptr) return -1;
    double at[6], dir[3];
    const int status = line_string_direction(line, at, dir);
    free_string(&line);
    if (status != 0) return -1;
    *direction = Vec3{dir[0], dir[1], dir[2]};
    if (kwl_debug()) {
        print_debug_message("<DIM_INFO> - vec1 = %f %f %f\n", dir[0], dir[1], dir[2]);
        print_debug_message("<DIM_INFO> - Points = %f %f %f\n", at[0], at[1], at[2]);
    }
    return 0;
}

} // namespace

// Gives one combination when neither object is an end point, two when one is, and four when both
// are; a variable axis doubles that, up to eight. For a at its first end and b no end point, the
// list is a first with b, then a last with b, and for a variable axis the same two with b in
// front. The return value is the number of entries filled.
int list_linear_dim_cycles(const GCO_Dimension2* dimension, Dim_Cycle cycles[DIM_CYCLES_MAX],
                           const UF_DRF_object_s objects[2])
{
    const tag_t a = objects[0].object_tag, b = objects[1].object_tag;
    const int m0 = objects[0].object_assoc_modifier, m1 = objects[1].object_assoc_modifier;
    const int f = other_end(objects[0]), g = other_end(objects[1]);
    int n = 0;
    auto add = [&](tag_t t1, int mod1, tag_t t2, int mod2) { cycles[n++] = {t1, mod1, t2, mod2}; };
    // The objects exactly as given come first, so index 0 leaves tags and modifiers as they were.
    add(a, m0, b, m1);
    if (g != 0) add(a, m0, b, g);
    if (f != 0) add(a, f, b, m1);
    if (f != 0 && g != 0) add(a, f, b, g);
    // The swapped combinations follow all the unswapped ones and keep their order of ends. A null
    // dimension gets the unswapped ones only.
    if (!is_variable_axis(dimension)) return n;
    add(b, m1, a, m0);
    if (g != 0) add(b, g, a, m0);
    if (f != 0) add(b, m1, a, f);
    if (f != 0 && g != 0) add(b, g, a, f);
    return n;
}

void set_cycle_objects(int index, const Dim_Cycle cycles[], UF_DRF_object_s* object0,
                       UF_DRF_object_s* object1)
{
    // The index is checked against the size of the array and not the number of entries filled, so
    // the caller must stay below the count that list_linear_dim_cycles returned.
    if (cycles == nullptr || index < 0 || index >= DIM_CYCLES_MAX || object0 == nullptr ||
        object1 == nullptr)
        return;
    const Dim_Cycle& c = cycles[index];
    // Only the tag and the modifier are replaced; the other fields of both structures keep what
    // the caller put there.
    object0->object_tag = c.tag1;
    object0->object_assoc_modifier = c.modifier1;
    object1->object_tag = c.tag2;
    object1->object_assoc_modifier = c.modifier2;
    if (!kwl_debug()) return;
    print_debug_message("<DIM_INFO> - Datum tag1 %d, Mod %d\n", static_cast<int>(c.tag1),
                        c.modifier1);
    print_debug_message("<DIM_INFO> - Datum tag2 %d, Mod %d\n", static_cast<int>(c.tag2),
                        c.modifier2);
}

int get_dim2_datum_type(GCO_Data* slots, int count, int id)
{
    const int code = datum_code(slots, count, id);
    if (kwl_debug()) print_debug_message("<DIM_INFO> - Datum type '%d' returned\n", code);
    return code;
}

// Returns 1 only for one of the two perpendicular codes together with an object that is neither a
// point nor a circle. nx_type is written as soon as the type is known, even when the object is
// then refused, and is left alone for a null tag or a failed query.
int check_perp_datum_object(int code, tag_t object, int* nx_type)
{
    if (object == NULL_TAG) {
        print_info_message("Error - datum object tag is NULL_TAG\n");
        return 0;
    }
    int type = 0, subtype = 0;
    if (report_uf_failure("UF_OBJ_ask_type_and_subtype",
                          UF_OBJ_ask_type_and_subtype(object, &type, &subtype)) != 0)
        return 0;
    if (nx_type != nullptr) *nx_type = type;
    const bool accepted = (code == DIM_DATUMS_PERP_FIRST || code == DIM_DATUMS_PERP_SECOND) &&
                          type != UF_point_type && type != UF_circle_type;
    if (kwl_debug())
        print_debug_message("<DIM_INFO> - datum is object type is %d, %d\n", type, subtype);
    return accepted ? 1 : 0;
}

// Takes the dot product of the line's unit direction and the dimension's direction. With dim_angle
// 0 the latter is (1, 0, 0): a line from (10, 0) to (10, 40) gives 0 and is perpendicular, a
// horizontal one gives 1 or -1 and is parallel, and one at 45 degrees gives about 0.707 and is
// oblique.
int classify_datum_line_direction(GCO_Data* slots, int count, int id, int line_id)
{
    // Must come first: it checks the index and the shape of the line that line_ends_in_view then
    // reads directly. A string that is not a plain two-point line counts as oblique and not as an
    // error.
    if (!is_two_point_line(slots, count, line_id)) return DATUM_LINE_OBLIQUE;
    const auto* d = slot_record<GCO_Dimension2>(slots, count, id, GCO_DIMENSION2);
    if (d == nullptr) return -1;
    double ends[6];
    if (line_ends_in_view(slots, count, slots[line_id], d->picture_number, ends) != 0) return -1;
    Vec3 along{};
    if (direction_of(ends, &along) != 0) return -1;
    const double angle = d->dim_angle * DEGREES_TO_RADIANS;
    const Vec3 across{std::cos(angle), std::sin(angle), 0.0};
    double p = 0;
    vec_dot(along, across, &p);
    if (kwl_debug()) {
        print_debug_message("<DIM_INFO> - vec2 = %f %f %f\n", across.x, across.y, across.z);
        print_debug_message("<DIM_INFO> - dim_angle = %f dim_ang (radians) = %f\n", d->dim_angle,
                            angle);
        print_debug_message("<DIM_INFO> - dot product of vec1 and vec2 = %f\n", p);
    }
    // The same tolerance is much tighter here than in the parallel test: a dot product below 1e-4
    // allows about 0.006 degrees off the right angle, while one within 1e-4 of 1 allows about 0.8
    // degrees.
    if (std::fabs(p) < DIRECTION_TOL) return DATUM_LINE_PERPENDICULAR;
    // The inner absolute value makes the result independent of which end of the line is stored
    // first.
    if (std::fabs(std::fabs(p) - 1.0) < DIRECTION_TOL) return DATUM_LINE_PARALLEL;
    return DATUM_LINE_OBLIQUE;
}
