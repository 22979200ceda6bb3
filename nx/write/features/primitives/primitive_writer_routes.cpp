// The routes of the primitive kinds: the feature creators, the kernel bridge for the kinds NX
// has no feature for (and for pipes and offsets whose feature fails), the solid writer for
// volumes and isolated solids, and the form features that their operation builds.
#include <array>

#include "gco/store/feature_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "nx/write/bodies/solid_writer.h"
#include "nx/write/features/primitive_conversions.h"
#include "nx/write/features/primitives.h"
#include "nx/write/features/primitives/primitive_writer_steps.h"
#include "nx/write/features/sweeps.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "parasolid/bodies/primitive_solids.h"
#include "platform/nx/nx_uf.h"
#include "runtime/messages.h"

namespace {

// The usage letter under which the solid writer writes a slot (it passes over others).
constexpr char USAGE_WRITE = 'n';

using Bridge_Build = int (*)(const GCO_Data* primitive, GCO_Block* block, int* body);

GCO_Data slot_of(const Primitive_Build& b)
{
    return b.slots[b.id];
}

// A kernel body of the bridge, built in a partition of its own.
int bridge_body(Primitive_Build& b, Bridge_Build build)
{
    if (open_primitive_partition_ug(b) != 0) return -1;
    GCO_Block view{b.slots, *b.entity_count, *b.entity_count, 0, 0};
    int body = 0;
    const int status = build(&b.slots[b.id], &view, &body);
    b.single = static_cast<tag_t>(body);
    return status;
}

int sphere(Primitive_Build& b)
{
    return create_sphere_feature_ug(slot_of(b), &b.single);
}
int block(Primitive_Build& b)
{
    return create_block_feature_ug(slot_of(b), &b.single, &b.parasolid);
}
int cylinder(Primitive_Build& b)
{
    return create_cylinder_feature_ug(slot_of(b), &b.single);
}
int cone(Primitive_Build& b)
{
    return create_cone_feature_ug(slot_of(b), &b.single);
}
int torus(Primitive_Build& b)
{
    return create_torus_feature_ug(slot_of(b), &b.single);
}
int vase(Primitive_Build& b)
{
    return create_revolved_feature_ug(b.slots, b.entity_count, b.id, b.record, b.operand,
                                      &b.list_count, &b.list);
}
int prism(Primitive_Build& b)
{
    return wr_linear_sweep_ug(b.slots, b.entity_count, b.id, b.record, b.operand, &b.list_count,
                              &b.list);
}
int guided_sweep(Primitive_Build& b)
{
    return create_sweep_feature_ug(b.slots, b.entity_count, b.id, b.record, b.operand,
                                   &b.list_count, &b.list);
}
int pyramid(Primitive_Build& b)
{
    return create_pyramid_solid_ug(slot_of(b), b.slots, *b.entity_count, &b.single);
}

// The tube's body, or the kernel's pipe when the tube fails.
int pipe(Primitive_Build& b)
{
    if (create_tube_feature_ug(b.slots, b.entity_count, b.id, &b.single) == 0) return 0;
    b.single = NULL_TAG;
    return bridge_body(b, ps_pipe_solid);
}

// The thicken feature, or the kernel's offset when it fails.
int offset(Primitive_Build& b)
{
    if (create_thicken_feature_ug(b.slots, b.entity_count, b.id, &b.single) == 0) return 0;
    b.single = NULL_TAG;
    print_info_message("INFO : Retrying using Parasolid");
    return bridge_body(b, ps_offset_face_solid);
}

int closed(Primitive_Build& b)
{
    return bridge_body(b, ps_close_solid);
}
int project(Primitive_Build& b)
{
    return bridge_body(b, ps_project_solid);
}

// A volume or isolated solid: the solid it names, written as a B-rep body. The solid's usage is
// set for the write and given back after it.
int named_solid(Primitive_Build& b)
{
    const int solid = b.psol->prim.solid_id;
    if (solid < 0 || solid >= *b.entity_count || b.slots[solid].header == nullptr) {
        print_error_message("ERROR : primitive %d names no solid (gco id %d)\n", b.id, solid);
        return -1;
    }
    GCO_Header* header = b.slots[solid].header;
    const char usage = header->usage;
    header->usage = USAGE_WRITE;
    const int status = wr_solid_ug(b.slots, *b.entity_count, solid, &b.single);
    header->usage = usage;
    return status;
}

using Row_Table = std::array<Primitive_Row, PSOL_LAST_TYPE + 1>;

constexpr const char* ROTATIONAL_SWEEP = "Primitive Rotational Sweep";
constexpr const char* LINEAR_SWEEP = "Primitive Linear Sweep";

Row_Table make_rows()
{
    Row_Table t{};
    t[PSOL_SPHERE] = {"Primitive Sphere", sphere, create_primitive_revolution_ug, ROTATIONAL_SWEEP};
    t[PSOL_BOX] = {"Primitive Parallelepiped", block, create_primitive_extrusion_ug, LINEAR_SWEEP};
    t[PSOL_CYLINDER] = {"Primitive Cylinder", cylinder, create_primitive_extrusion_ug,
                        LINEAR_SWEEP};
    t[PSOL_CONE] = {"Primitive Cone", cone, create_primitive_revolution_ug, ROTATIONAL_SWEEP};
    t[PSOL_TORUS] = {"Primitive Torus", torus};
    t[PSOL_VASE] = {ROTATIONAL_SWEEP, vase};
    t[PSOL_PIPE] = {"Primitive Pipe", pipe};
    t[PSOL_PRISM] = {LINEAR_SWEEP, prism};
    t[PSOL_PYRAMID] = {"Primitive Pyramid", pyramid};
    t[PSOL_CLOSE] = {"Primitive Closed", closed};
    t[PSOL_OFFSET] = {"Primitive Offset", offset};
    t[PSOL_PROJECT] = {"Primitive Project", project};
    t[PSOL_VOLUME] = {"Primitive Volume", named_solid};
    t[PSOL_ISOL] = {"Primitive Isolated Solid", named_solid};
    t[PSOL_HOLE] = {"Primitive Hole"};
    t[PSOL_SLOT] = {"Primitive Slot"};
    t[PSOL_GROOVE] = {"Primitive Groove"};
    t[PSOL_POCKET] = {"Primitive Pocket"};
    t[PSOL_BOSS] = {"Primitive Boss"};
    t[PSOL_PAD] = {"Primitive Pad"};
    t[PSOL_USER] = {"Primitive User"};
    t[PSOL_FILLET] = {"Primitive Fillet"};
    t[PSOL_DRAFT] = {"Primitive Draft"};
    t[PSOL_CHAMFER] = {"Primitive Chamfer"};
    t[PSOL_SHELL] = {"Primitive Shell"};
    t[PSOL_SWEEP] = {"Primitive Sweep along a guide", guided_sweep};
    t[PSOL_VAR_FILLET] = {"Primitive Variable Fillet"};
    t[PSOL_THICK] = {"Primitive Thickness"};
    return t; // planes, instances and transforms stay unsupported
}

} // namespace

const Primitive_Row& primitive_row(int kind)
{
    static const Row_Table rows = make_rows();
    if (kind < PSOL_FIRST_TYPE || kind > PSOL_LAST_TYPE) return rows[PSOL_NONE];
    return rows[kind];
}

int open_primitive_partition_ug(Primitive_Build& b)
{
    tag_t partition = NULL_TAG;
    int status =
        report_uf_failure("Failure to create partition", UF_PS_create_partition(&partition));
    if (status == 0)
        status = report_uf_failure("Failure to set current partition",
                                   UF_PS_set_current_partition(partition));
    b.parasolid = 1;
    return status == 0 ? 0 : -1;
}
