#include "store_ops/feature_ops/csg_fixing.h"

#include <cstdlib>
#include <vector>

#include "store_ops/feature_ops/csg_directions.h"
#include "store_ops/feature_ops/primitive_normalise.h"
#include "gco/features/feature_slots.h"
#include "gco/store/csg_records.h"
#include "gco/store/feature_records.h"
#include "gco/store/gco_header.h"
#include "runtime/messages.h"

namespace {

typedef int (*Operand_Step)(GCO_Block* block, int id, Csg_Operand_Geometry* g, int index);

// What the pass does with one kind of operand: its gather step (whose result is passed on only
// when gather_counts) and its write-back step; null where the kind has none.
struct Operand_Steps {
    Operand_Step gather;
    bool gather_counts;
    Operand_Step write_back;
};

// Psol kinds 1 to 15, in order of their codes.
constexpr int kFirstFixedKind = PSOL_SPHERE;
constexpr int kLastFixedKind = PSOL_ISOL;
const Operand_Steps kPsolSteps[] = {
    /* sphere   */ {collect_sphere_geometry, false, nullptr},
    /* box      */ {collect_parallelepiped_geometry, true, nullptr},
    /* cylinder */ {collect_cylinder_geometry, true, normalise_cylinder_primitive},
    /* cone     */ {collect_cone_geometry, true, normalise_cone_primitive},
    /* torus    */ {collect_torus_geometry, true, nullptr},
    /* vase     */ {collect_vase_geometry, true, normalise_vase_primitive},
    /* pipe     */ {nullptr, true, nullptr},
    /* prism    */ {collect_prism_geometry, true, normalise_prism_primitive},
    /* pyramid  */ {collect_pyramid_geometry, true, normalise_pyramid_primitive},
    /* plane    */ {collect_half_space_geometry, true, normalise_half_space_primitive},
    /* close    */ {nullptr, true, nullptr},
    /* offset   */ {nullptr, true, normalise_offset_primitive},
    /* project  */ {collect_projection_geometry, true, normalise_projection_primitive},
    // the brep the volume names: the steps of a brep take the psol's id as well
    /* volume   */ {collect_brep_plane_geometry, true, normalise_brep_planes},
    /* isol     */ {nullptr, true, nullptr},
};
static_assert(std::size(kPsolSteps) == kLastFixedKind - kFirstFixedKind + 1);

const Operand_Steps kPlaneSteps = {collect_plane_geometry, true, normalise_plane_entity};
const Operand_Steps kBrepSteps = {collect_brep_plane_geometry, true, normalise_brep_planes};
const Operand_Steps kNoSteps = {nullptr, true, nullptr};

bool fixed_kind(int kind)
{
    return kind >= kFirstFixedKind && kind <= kLastFixedKind;
}

// The steps of the operand in slot id; *kind is its psol kind (0 for another type).
const Operand_Steps& steps_of(GCO_Block* block, int id, int* kind)
{
    *kind = PSOL_NONE;
    switch (feature_slot_type(block, id)) {
    case GCO_PLANE: return kPlaneSteps;
    case GCO_BREP: return kBrepSteps;
    case GCO_PSOL: {
        *kind = static_cast<const GCO_Psol*>(block->gco_data[id].entity)->prim_type;
        return fixed_kind(*kind) ? kPsolSteps[*kind - kFirstFixedKind] : kNoSteps;
    }
    default: return kNoSteps;
    }
}

// The operand ids the pass visits, in order: each operand of 0 or more of every operation.
std::vector<int> operand_ids(const GCO_Csol* csol)
{
    std::vector<int> ids;
    for (int k = 0; csol->ops != nullptr && k < csol->num_ops; ++k) {
        const Csg_Operation& op = csol->ops[k];
        if (op.left >= 0) ids.push_back(op.left);
        if (op.right >= 0) ids.push_back(op.right);
    }
    return ids;
}

} // namespace

int gather_csg_operand(GCO_Block* block, int operand_id, Csg_Operand_Geometry* records, int index)
{
    int kind;
    const Operand_Steps& steps = steps_of(block, operand_id, &kind);
    if (steps.gather == nullptr) return 0;
    int result = steps.gather(block, operand_id, records, index);
    return steps.gather_counts ? result : 0;
}

int write_back_csg_operand(GCO_Block* block, int operand_id, Csg_Operand_Geometry* records,
                           int index)
{
    int kind;
    const Operand_Steps& steps = steps_of(block, operand_id, &kind);
    if (feature_slot_type(block, operand_id) == GCO_PSOL && !fixed_kind(kind)) {
        print_error_message("unknown type %d  %d\n", kind, operand_id);
        return 0;
    }
    if (steps.write_back == nullptr) return 0;
    return steps.write_back(block, operand_id, records, index);
}

int fix_csg_primitives(int csol_id, GCO_Block* block, int flag)
{
    (void)flag;
    const GCO_Csol* csol =
        block != nullptr ? feature_record<GCO_Csol>(block, csol_id, GCO_CSOL) : nullptr;
    if (csol == nullptr) return -1;
    // Phase 1: one zeroed geometry per operand.
    const std::vector<int> ids = operand_ids(csol);
    std::vector<Csg_Operand_Geometry> records(ids.size());
    for (Csg_Operand_Geometry& g : records) g = Csg_Operand_Geometry{};
    // Phase 2: gather, square, write back in the same order.
    for (size_t k = 0; k < ids.size(); ++k)
        gather_csg_operand(block, ids[k], records.data(), static_cast<int>(k));
    print_info_message("**********************************************************\n");
    print_info_message("Second print\n");
    print_info_message("**********************************************************\n");
    int result = align_csg_directions(records.data(), static_cast<int>(records.size()));
    for (size_t k = 0; k < ids.size(); ++k)
        result = write_back_csg_operand(block, ids[k], records.data(), static_cast<int>(k));
    // Phase 3: release what the gather steps allocated.
    for (Csg_Operand_Geometry& g : records) free_csg_operand_geometry(&g);
    return result;
}
