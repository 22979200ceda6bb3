/*
 * Decides whether a linear dimension2 measures from an edge's end to a face and, if so, retypes it
 * as variable-axis. Datum ids are resolved against the block by bounds and type, the chosen curve
 * end is projected on the face's surface, and the distance is compared with the dimension's first
 * value. The dimension record is changed only after all these checks have passed.
 */
#include "geometry/analysis/dimension2_datums.h"

#include <cmath>
#include <utility>

#include "gco/store/records.h"
#include "geometry/curves/curve_edit.h"
#include "geometry/surfaces/projection/surface_projection.h"
#include "maths/vecmath.h"

namespace {

constexpr double kProjectionTol = 0.01;
constexpr int kFaceEdgeDatums = 2;

// The record of slots[id] when the id lies in the block and the slot holds the type; datum and
// curve ids come from the file.
template <typename T>
T* record_of(GCO_Data* slots, int count, int id, int type)
{
    if (slots == nullptr || id < 0 || id >= count) return nullptr;
    const GCO_Data& s = slots[id];
    if (s.header == nullptr || s.header->entity_type != type) return nullptr;
    return static_cast<T*>(s.entity);
}

// Instantiating with void tests the pointer without reading a record. A slot of the right type
// whose entity is null fails as well.
bool is_type(GCO_Data* slots, int count, int id, int type)
{
    return record_of<void>(slots, count, id, type) != nullptr;
}

// Null covers both an index outside the array and an empty entry, so callers need just one test.
const GCO_Dim2_Datum* datum_at(const GCO_Dimension2& d, int i)
{
    if (d.datum == nullptr || i < 0 || i >= d.ndatum) return nullptr;
    return d.datum[i];
}

bool is_edge_end(GCO_Data* slots, int count, const GCO_Dim2_Datum* datum)
{
    return datum != nullptr && datum->dim_point > 0 &&
           is_type(slots, count, datum->he_id, GCO_EDGE);
}

bool is_face(GCO_Data* slots, int count, const GCO_Dim2_Datum* datum)
{
    return datum != nullptr && is_type(slots, count, datum->he_id, GCO_FACE);
}

int slot_type(const GCO_Data* slots, int count, int id)
{
    if (slots == nullptr || id < 0 || id >= count || slots[id].header == nullptr) return -1;
    return slots[id].header->entity_type;
}

// The ends of a curve whose ids all lie in the block: the curve service reads a composite's
// members unchecked, so each must be a plain curve of the block.
int checked_curve_ends(GCO_Data* slots, int count, int id, double ends[6])
{
    if (slot_type(slots, count, id) < 0) return -1;
    if (const auto* cc = record_of<GCO_Comp_crv>(slots, count, id, GCO_COMP_CRV)) {
        if (cc->ncurves <= 0 || cc->curve_ids == nullptr) return -1;
        // One member id outside the block, or one naming something other than a curve, rejects the
        // whole composite before any evaluation.
        for (int i = 0; i < cc->ncurves; ++i)
            if (!gco_type_is_curve(slot_type(slots, count, cc->curve_ids[i]))) return -1;
    }
    return curve_end_points(slots, id, ends);
}

int edge_end_to_face(GCO_Data* slots, int count, const GCO_Dim2_Datum& edge_datum,
                     const GCO_Dim2_Datum& face_datum, double* distance)
{
    const auto* edge = record_of<GCO_Edge>(slots, count, edge_datum.he_id, GCO_EDGE);
    const auto* face = record_of<GCO_Face>(slots, count, face_datum.he_id, GCO_FACE);
    if (edge == nullptr || face == nullptr) return -1;
    double ends[6];
    if (checked_curve_ends(slots, count, edge->curvid, ends) != 0) return -1;
    // ends holds the start's x, y, z and then the end's, so ends + 3 is the far end.
    const double* end = edge_datum.dim_point == DATUM_END_1 ? ends : ends + 3;
    if (slot_type(slots, count, face->surfid) < 0 || slots[face->surfid].entity == nullptr)
        return -1;
    // Just the first three of the nine values, the foot point, are used below.
    double on_surface[9], uv[2] = {0, 0};
    if (project_point_to_surface(end, slots, face->surfid, kProjectionTol, 0, 0, on_surface, uv) !=
        0)
        return -1;
    vec_distance(Vec3{end[0], end[1], end[2]}, Vec3{on_surface[0], on_surface[1], on_surface[2]},
                 distance);
    return 0;
}

bool measures_value(const GCO_Dimension2& d, double distance)
{
    // With a first value of 25.0, a distance of 25.0008 matches and 25.002 does not.
    return d.nvals > 0 && d.value != nullptr &&
           std::fabs(distance - d.value[0]) <= DIM2_FACE_EDGE_VALUE_TOL;
}

} // namespace

int face_edge_datum_distance(GCO_Data* slots, int count, const GCO_Dimension2& dimension,
                             int* edge_datum, double* distance)
{
    const GCO_Dim2_Datum* d0 = datum_at(dimension, 0);
    const GCO_Dim2_Datum* d1 = datum_at(dimension, 1);
    int edge = -1;
    // Both orders are tried; edge stays -1 when neither pairs an edge end with a face.
    if (is_edge_end(slots, count, d0) && is_face(slots, count, d1))
        edge = 0;
    else if (is_edge_end(slots, count, d1) && is_face(slots, count, d0))
        edge = 1;
    if (edge < 0) return -1;
    const GCO_Dim2_Datum& face = *(edge == 0 ? d1 : d0);
    // *edge_datum is set after the distance succeeds, so a failure leaves it as the caller had it.
    if (edge_end_to_face(slots, count, *(edge == 0 ? d0 : d1), face, distance) != 0) return -1;
    *edge_datum = edge;
    return 0;
}

int classify_face_edge_dim(GCO_Data* slots, int count, int id)
{
    auto* d = record_of<GCO_Dimension2>(slots, count, id, GCO_DIMENSION2);
    if (d == nullptr || d->dim_type != DIM2_LINEAR || d->sub_type == DIM2_SUB_VARIABLE_AXIS ||
        d->ndatum != kFaceEdgeDatums)
        return 0;
    int edge = -1;
    double distance = 0;
    if (face_edge_datum_distance(slots, count, *d, &edge, &distance) != 0) return 0;
    if (!measures_value(*d, distance)) return 0;
    // The swap exchanges the contents of the two datum records, not the pointers in the array.
    // Both are non-null here because datum_at vetted them; with edge at 1 the face already stands
    // first.
    d->sub_type = DIM2_SUB_VARIABLE_AXIS;
    // The face comes first: the writers take datum 0 as the perpendicular dimension's face.
    if (edge == 0) std::swap(*d->datum[0], *d->datum[1]);
    return 0;
}
