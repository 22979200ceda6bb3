/*
 * Picks the solids of a neutral model that can become kernel bodies, then makes those bodies.
 * select_hexmend_solids walks a range of gco ids and keeps what buildable accepts;
 * build_hexmend_solids takes that list, with the same model, and sends each solid to the B-rep
 * converter or, through a table keyed by primitive type, to a primitive's builder. Both steps use
 * the same lookups, which is why building follows their results without checking them again.
 */
#include "tools/doubles/hexmend_solids.h"

#include <cstdlib>

#include "gco/store/csg_records.h"
#include "gco/store/feature_records.h"
#include "gco/store/gco_header.h"
#include "gco/store/record_kinds.h"
#include "gco/store/topology_records.h"
#include "parasolid/bodies/brep_body.h"
#include "parasolid/bodies/primitive_solids.h"
#include "parasolid/bodies/swept_solids.h"
#include "tools/doubles/hexmend_request.h"

namespace {

using One_Body_Builder = int (*)(const GCO_Data*, GCO_Block*, int*);
using Many_Body_Builder = int (*)(const GCO_Data*, GCO_Block*, int*, int**);

// Each row sets exactly one of the two builders: build_primitive tries one first and otherwise
// calls many without a null test.
struct Primitive_Builder {
    int prim_type;
    One_Body_Builder one;
    Many_Body_Builder many;
};

constexpr Primitive_Builder primitive_builders[] = {
    {PSOL_CLOSE, ps_close_solid, nullptr},
    {PSOL_OFFSET, ps_offset_face_solid, nullptr},
    {PSOL_PIPE, ps_pipe_solid, nullptr},
    {PSOL_PROJECT, ps_project_solid, nullptr},
    {PSOL_PRISM, nullptr, create_ps_linear_swept_solid},
    {PSOL_VASE, nullptr, create_ps_rotational_swept_solid},
};

int slot_type(const GCO_Block& model, int id)
{
    const GCO_Data& slot = model.gco_data[id];
    if (slot.header == nullptr || slot.entity == nullptr) return -1;
    return slot.header->entity_type;
}

const Primitive_Builder* primitive_builder(const GCO_Data& slot)
{
    const int prim_type = static_cast<const GCO_Psol*>(slot.entity)->prim_type;
    for (const Primitive_Builder& b : primitive_builders)
        if (b.prim_type == prim_type) return &b;
    return nullptr;
}

int brep_face_count(const GCO_Data& slot)
{
    const auto* brep = static_cast<const GCO_Brep*>(slot.entity);
    int faces = 0;
    for (int s = 0; s < brep->nshells; ++s) faces += brep->nfaces[s];
    return faces;
}

bool is_solid_type(int type)
{
    return type == GCO_BREP || type == GCO_OPEN_SOLID || type == GCO_FSOL || type == GCO_PSOL ||
           type == GCO_CSOL;
}

bool buildable_primitive(const GCO_Block& model, int id)
{
    // The range test must come first, because slot_type indexes gco_data unchecked and id may be a
    // CSG operand rather than a slot.
    return id > 0 && id < model.num_ents && slot_type(model, id) == GCO_PSOL &&
           primitive_builder(model.gco_data[id]) != nullptr;
}

// The primitive a CSG solid is alone (one CSG_NULL operation on a primitive the bridge builds),
// or -1.
int single_primitive_of(const GCO_Block& model, int id)
{
    if (slot_type(model, id) != GCO_CSOL) return -1;
    const auto* csol = static_cast<const GCO_Csol*>(model.gco_data[id].entity);
    if (csol->num_ops != 1 || csol->ops == nullptr || csol->ops[0].code != CSG_NULL) return -1;
    // Only one level is followed: a left operand that is itself a CSG solid gives -1.
    const int left = csol->ops[0].left;
    return buildable_primitive(model, left) ? left : -1;
}

bool buildable(const GCO_Block& model, int id)
{
    const int type = slot_type(model, id);
    if (type == GCO_BREP) return true;
    if (type == GCO_CSOL) return single_primitive_of(model, id) >= 0;
    return buildable_primitive(model, id);
}

// The primitive at primitive_id built as the solid's bodies.
void build_primitive(GCO_Block* model, int primitive_id, Hexmend_Solid* solid)
{
    const GCO_Data* slot = &model->gco_data[primitive_id];
    const Primitive_Builder& b = *primitive_builder(*slot);
    if (b.one != nullptr) {
        int body = 0;
        solid->built = b.one(slot, model, &body) == 0 && body != 0;
        // A body returned along with a failing status is still kept, so bodies can be filled while
        // built is false.
        if (body != 0) solid->bodies.push_back(body);
        return;
    }
    int n = 0;
    int* bodies = nullptr;
    const int status = b.many(slot, model, &n, &bodies);
    for (int i = 0; i < n; ++i)
        if (bodies[i] != 0) solid->bodies.push_back(bodies[i]);
    // The array is this function's to free, once its tags are copied out.
    std::free(bodies);
    solid->built = status == 0 && !solid->bodies.empty();
}

} // namespace

std::vector<Hexmend_Solid> select_hexmend_solids(const GCO_Block& model,
                                                 const Hexmend_Request& request, int* skipped)
{
    std::vector<Hexmend_Solid> solids;
    *skipped = 0;
    const int first = request.pick ? request.from : 0;
    // Both ends of a pick are included, and the loop also stops at num_ents: 5 to 900 in a model
    // of 40 slots ends at 39.
    const int last = request.pick ? request.to : model.num_ents - 1;
    for (int id = first; id <= last && id < model.num_ents; ++id) {
        const int type = slot_type(model, id);
        // A negative he_id excludes a solid only here; a picked one is taken regardless.
        if (!request.pick && (type != GCO_BREP || model.gco_data[id].he_id < 0)) continue;
        if (!is_solid_type(type)) continue;
        if (!buildable(model, id)) {
            // Picked ids holding a B-rep, a facetted solid and an empty slot give one solid and a
            // count of 1, as the empty slot already dropped out at is_solid_type.
            ++*skipped;
            continue;
        }
        Hexmend_Solid s;
        s.gco_id = id;
        if (type == GCO_BREP) s.faces = brep_face_count(model.gco_data[id]);
        solids.push_back(s);
    }
    return solids;
}

void build_hexmend_solids(GCO_Block* model, std::vector<Hexmend_Solid>* solids)
{
    for (Hexmend_Solid& s : *solids) {
        const GCO_Data& slot = model->gco_data[s.gco_id];
        if (slot.header->entity_type == GCO_BREP) {
            int body = 0;
            s.built = brep_solid_to_ps_body(model, s.gco_id, &body) == 0 && body != 0;
            if (body != 0) s.bodies.push_back(body);
            continue;
        }
        // A CSG solid is built from its lone primitive, but the bodies stay listed under the CSG
        // solid's own gco_id.
        const int primitive =
            slot.header->entity_type == GCO_CSOL ? single_primitive_of(*model, s.gco_id) : s.gco_id;
        build_primitive(model, primitive, &s);
    }
}
