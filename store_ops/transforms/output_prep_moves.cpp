/*
 * Replaces the edge pcurves of breps by lines and arcs, and moves the members of nested groups by
 * one scaled transform. Simplification goes from brep to face to edge to curve slot, where the
 * entity and its type code are exchanged together. The group functions keep their state in the
 * usage field of the member headers: transform_detail_members marks what it has handled, and the
 * marks last until clear_transform_marks resets them.
 */
#include "store_ops/transforms/output_prep_moves.h"

#include <cmath>

#include "fixer/core/tolerance_analysis.h"
#include "gco/attributes/output_prep.h"
#include "gco/attributes/output_prep_slots.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/records.h"
#include "store_ops/transforms/entity_transforms.h"
#include "store_ops/transforms/scaled_transforms.h"
#include "geometry/curves/curve_convert.h"
#include "runtime/settings.h"

namespace {

// Arcs at or above this radius (in millimetres) keep their pcurve.
constexpr double kArcRadiusLimitMm = 1e5;
// The tolerance attributes are made at a tenth of the simplification tolerance.
constexpr double kToleranceShare = 0.1;
constexpr int kImproveMode = 0;

using output_prep::is_brep;
using output_prep::slot_of;
using output_prep::type_of;

// The pcurve of a curve slot replaced by a straight string, else by an arc below the radius
// limit; 1 when it was replaced.
int replace_pcurve(GCO_Data* slot, double tolerance)
{
    GCO_Pcurve* pcurve = static_cast<GCO_Pcurve*>(slot->entity);
    GCO_String* line = nullptr;
    // The line is tried first, and the arc only when no line results. Both a zero return and a
    // non-null pointer are required before the pcurve is given up.
    if (pcurve_to_line(pcurve, tolerance, &line) == 0 && line != nullptr) {
        // free_pcurve gets the local pointer, so slot->entity keeps the old address until the next
        // assignment; nothing may read the slot in between.
        free_pcurve(&pcurve);
        slot->entity = line;
        slot->header->entity_type = GCO_STRING;
        return 1;
    }
    GCO_Conic* arc = nullptr;
    if (pcurve_to_arc(pcurve, tolerance, &arc) != 0 || arc == nullptr) return 0;
    // With a units_factor of 25.4 the limit is 1e5 / 25.4, about 3937 model units. A factor of 0
    // or less cannot be divided by sensibly and leaves 1e5.
    double limit = units_factor > 0.0 ? kArcRadiusLimitMm / units_factor : kArcRadiusLimitMm;
    // The rejected arc is still owned here and must be freed. The slot has not been touched yet,
    // so its pcurve stays in place.
    if (arc->hmajor >= limit) {
        free_conic(&arc);
        return 0;
    }
    free_pcurve(&pcurve);
    slot->entity = arc;
    slot->header->entity_type = GCO_CONIC;
    return 1;
}

int replace_face_edge_curves(GCO_Block* block, int face_id, const GCO_Face* face, double tolerance)
{
    int replaced = 0;
    size_t n = face->ndom > 0 ? face_entry_count(face) : 0;
    for (size_t k = 0; face->edgeptr != nullptr && k < n; ++k) {
        GCO_Data* e = slot_of(block, face->edgeptr[k]);
        if (face->edgeptr[k] <= 0 || type_of(e) != GCO_EDGE || e->entity == nullptr) continue;
        const GCO_Edge* edge = static_cast<const GCO_Edge*>(e->entity);
        // Each edge once: from its first face.
        if (edge->faceid[0] != face_id) continue;
        GCO_Data* curve = slot_of(block, edge->curvid);
        // A curve exchanged earlier is a string or conic by now, so a second edge naming the same
        // slot passes over it.
        if (type_of(curve) != GCO_PCURVE || curve->entity == nullptr) continue;
        replaced += replace_pcurve(curve, tolerance);
    }
    return replaced;
}

} // namespace

int simplify_brep_edge_curves(GCO_Block* block, int solid_id, double tolerance)
{
    GCO_Data* solid = slot_of(block, solid_id);
    if (!is_brep(solid)) return -1;
    const GCO_Brep* brep = static_cast<const GCO_Brep*>(solid->entity);
    int replaced = 0;
    size_t n = brep_face_count(brep);
    for (size_t k = 0; brep->faceid != nullptr && k < n; ++k) {
        GCO_Data* f = slot_of(block, brep->faceid[k]);
        if (type_of(f) != GCO_FACE || f->entity == nullptr) continue;
        replaced += replace_face_edge_curves(block, brep->faceid[k],
                                             static_cast<const GCO_Face*>(f->entity), tolerance);
    }
    return replaced;
}

int simplify_brep_edges(GCO_Block* block, int count, double tolerance)
{
    if (block == nullptr) return -1;
    // A count beyond the block is cut to num_ents, and a negative one makes the loop do nothing,
    // with 0 returned.
    int n = count < block->num_ents ? count : block->num_ents;
    // A tolerance of 0.01 gives a share of 0.001, used for all three viewer tolerances and for the
    // edge improvement.
    double share = kToleranceShare * tolerance;
    for (int id = 0; id < n; ++id) {
        GCO_Data* slot = slot_of(block, id);
        if (slot->he_id < 0 || !is_brep(slot)) continue;
        if (remove_viewer_tol_attributes(block, id) != 0) return -1;
        // Old attributes are removed before new ones are made, and both steps run while the edges
        // of this solid still have their pcurves. The simplification comes last.
        if (check_viewer_tols(block, id, share, share, share) != 0) return -1;
        improve_edge_tolerances(block, id, share, kImproveMode); // its result is not used
        simplify_brep_edge_curves(block, id, tolerance);
    }
    return 0;
}

// ---- groups

namespace {

// Serves as lookup and as test: null means that the slot is not a group, which is how the walks
// below choose between descending and treating a member as a plain entity.
const GCO_Detail* group_of(GCO_Block* block, int id)
{
    GCO_Data* slot = slot_of(block, id);
    return type_of(slot) == GCO_GROUP ? static_cast<const GCO_Detail*>(slot->entity) : nullptr;
}

// The matrix is split once at the top and the recursion shares the parts. matrix is a reference
// and must outlive the walk.
struct Scaled_Transform {
    const Transform4x3& matrix;
    Transform_Parts parts; // unit rotation, scale, determinant
};

// The sum runs over nested groups too. A group listing 7, 9, 7 moves entity 7 once, because the
// second visit finds its mark.
int transform_members(GCO_Block* block, const GCO_Detail* group, const Scaled_Transform& t)
{
    int sum = 0;
    for (int k = 0; group->ents != nullptr && k < group->num_ents; ++k) {
        GCO_Data* member = slot_of(block, group->ents[k]);
        if (member == nullptr || member->header == nullptr) {
            sum += -1;
            continue;
        }
        // A marked member adds 0, whether the mark was set in this walk or left by an earlier
        // call.
        if (member->header->usage == GCO_USAGE_TRANSFORMED) continue;
        // Marked before its own members are walked: a group that holds itself, directly or
        // through others, is walked once.
        member->header->usage = GCO_USAGE_TRANSFORMED;
        const GCO_Detail* inner = group_of(block, group->ents[k]);
        if (inner != nullptr)
            sum += transform_members(block, inner, t);
        else
            sum += transform_entity_scaled(block, group->ents[k], t.matrix, t.parts.unit,
                                           t.parts.scale, t.parts.det);
    }
    return sum;
}

// Descends through marked members only, so a group without the mark is not entered. The usage held
// before the transform is not recorded anywhere; cleared members end as GCO_USAGE_USED.
void clear_members(GCO_Block* block, const GCO_Detail* group)
{
    for (int k = 0; group->ents != nullptr && k < group->num_ents; ++k) {
        GCO_Data* member = slot_of(block, group->ents[k]);
        if (member == nullptr || member->header == nullptr) continue;
        if (member->header->usage != GCO_USAGE_TRANSFORMED) continue;
        member->header->usage = GCO_USAGE_USED; // first, so that a cycle ends here
        const GCO_Detail* inner = group_of(block, group->ents[k]);
        if (inner != nullptr) clear_members(block, inner);
    }
}

} // namespace

int transform_detail_members(GCO_Block* block, int group_id, const Transform4x3& matrix)
{
    const GCO_Detail* group = group_of(block, group_id);
    // parts starts empty and is filled by split_transform in the test below, before
    // transform_members reads it.
    Scaled_Transform t{matrix, {}};
    // A matrix whose first column has no length has no scale to divide by: refused.
    if (group == nullptr || split_transform(matrix, &t.parts) != 0) return -1;
    return transform_members(block, group, t);
}

// Call this after the last group that shares members has been transformed. If groups 3 and 4 both
// hold entity 9 and the marks are cleared between them, 9 is moved twice.
int clear_transform_marks(GCO_Block* block, int group_id)
{
    const GCO_Detail* group = group_of(block, group_id);
    if (group == nullptr) return -1;
    clear_members(block, group);
    return 0;
}
