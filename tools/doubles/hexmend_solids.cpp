#include "tools/doubles/hexmend_solids.h"

#include <cstdlib>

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

bool buildable(const GCO_Block& model, int id)
{
    const int type = slot_type(model, id);
    if (type == GCO_BREP) return true;
    return type == GCO_PSOL && primitive_builder(model.gco_data[id]) != nullptr;
}

void build_primitive(GCO_Block* model, const Primitive_Builder& b, Hexmend_Solid* solid)
{
    const GCO_Data* slot = &model->gco_data[solid->gco_id];
    if (b.one != nullptr) {
        int body = 0;
        solid->built = b.one(slot, model, &body) == 0 && body != 0;
        if (body != 0) solid->bodies.push_back(body);
        return;
    }
    int n = 0;
    int* bodies = nullptr;
    const int status = b.many(slot, model, &n, &bodies);
    for (int i = 0; i < n; ++i)
        if (bodies[i] != 0) solid->bodies.push_back(bodies[i]);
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
    const int last = request.pick ? request.to : model.num_ents - 1;
    for (int id = first; id <= last && id < model.num_ents; ++id) {
        const int type = slot_type(model, id);
        if (!request.pick && (type != GCO_BREP || model.gco_data[id].he_id < 0)) continue;
        if (!is_solid_type(type)) continue;
        if (!buildable(model, id)) {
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
        build_primitive(model, *primitive_builder(slot), &s);
    }
}
