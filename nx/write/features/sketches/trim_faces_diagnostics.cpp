// The reference faces of a trim face selection as the face box centres it measures from, and
// under feat_diags filed in the part: each parent face as a one-face open solid written in a
// scratch slot after the model's, points on its edge curves when that fails, and its centre.
#include <cstdio>
#include <vector>

#include "gco/store/entity_dumps.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/topology_records.h"
#include "geometry/curves/curve_eval.h"
#include "geometry/curves/record_conversions.h"
#include "nx/write/bodies/open_solid_writer.h"
#include "nx/write/features/sketches/trim_faces_steps.h"
#include "nx/write/settings/nx_write_settings.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

constexpr int NAME_SIZE = 64;
constexpr int EDGE_POINTS = 3;
constexpr double EDGE_PARAMETERS[EDGE_POINTS] = {0.0, 0.5, 1.0};
constexpr int NORMALISED_PARAMETERS = 1;

void file_named_point(const double at[3], const char* name)
{
    tag_t point = NULL_TAG;
    if (report_uf_failure("Failure to create point", UF_CURVE_create_point(at, &point)) != 0)
        return;
    set_object_name_ug(point, name);
    print_debug_message("<FEAT> : Point tag %d name %s stored in part\n", point, name);
}

// Points at the start, middle and end of every edge curve of the face.
void file_edge_points(GCO_Data* slots, int entity_count, int prim_id, const GCO_Face& face)
{
    const size_t entries = face_entry_count(&face);
    for (size_t e = 0; face.edgeptr != nullptr && e < entries; ++e) {
        const int edge_id = face.edgeptr[e];
        if (edge_id <= 0 || edge_id >= entity_count || slots[edge_id].header == nullptr ||
            slots[edge_id].header->entity_type != GCO_EDGE || slots[edge_id].entity == nullptr)
            continue;
        const int curve_id = static_cast<const GCO_Edge*>(slots[edge_id].entity)->curvid;
        double points[3 * EDGE_POINTS];
        if (curve_id < 0 || curve_id >= entity_count ||
            eval_curve_pts(slots, curve_id, EDGE_POINTS, EDGE_PARAMETERS, NORMALISED_PARAMETERS,
                           points) != 0) {
            print_error_message("Error evaluating ZID edge %d curve %d\n", edge_id, curve_id);
            continue;
        }
        for (int p = 0; p < EDGE_POINTS; ++p) {
            char name[NAME_SIZE];
            std::snprintf(name, sizeof name, "F%dEDGP%d_%d", prim_id, static_cast<int>(e), p);
            file_named_point(points + 3 * p, name);
        }
    }
}

// The scratch slot after the model's: a one-face open solid, as the open-solid writer reads one.
bool fill_scratch_slot(GCO_Data* slots, int entity_count, int face_id, Trim_Scratch* scratch)
{
    if (scratch->slots.empty()) scratch->slots.assign(slots, slots + entity_count);
    scratch->slots.resize(entity_count + 1);
    GCO_Data& slot = scratch->slots[entity_count];
    slot = GCO_Data{GCO_ID_NONE, GCO_ID_NONE, nullptr, nullptr, nullptr, nullptr};
    const int layer = slots[face_id].header->layer_number;
    slot.header = create_entity_header(GCO_HEADER_FULL, GCO_OPEN_SOLID, layer, 'm', 'y', 'y', 'n');
    const int32_t one = 1, face = face_id;
    slot.entity = create_bsolid(GCO_BSOLID_FULL, 0, 1, &one, &face);
    return slot.header != nullptr && slot.entity != nullptr;
}

void clear_scratch_slot(Trim_Scratch* scratch, int entity_count)
{
    clear_gco_entity(scratch->slots.data(), entity_count);
    free_entity_header(&scratch->slots[entity_count].header);
}

} // namespace

Vec3 trim_face_centre(GCO_Data* slots, int entity_count, int face_id)
{
    Box3 box;
    for (int a = 0; a < 3; ++a) {
        box.min[a] = TRIM_FACE_BOX_START;
        box.max[a] = -TRIM_FACE_BOX_START;
    }
    face_extents(slots, entity_count, face_id, &box);
    return {(box.min[0] + box.max[0]) / 2, (box.min[1] + box.max[1]) / 2,
            (box.min[2] + box.max[2]) / 2};
}

void file_reference_face(GCO_Data* slots, int entity_count, int prim_id, int face_id, int position,
                         Trim_Scratch* scratch)
{
    tag_t body = NULL_TAG;
    int status = -1;
    // A reference face that cannot be shown is no failure of the part being written, and
    // showing one changes no setting of the run (the open-solid writer turns create_wire off).
    const int write_status = run_status.write_status;
    const int create_wire = nx_write_settings.create_wire;
    if (fill_scratch_slot(slots, entity_count, face_id, scratch))
        status = wr_open_solid_ug(scratch->slots.data(), entity_count + 1, entity_count, &body);
    run_status.write_status = write_status;
    nx_write_settings.create_wire = create_wire;
    clear_scratch_slot(scratch, entity_count);
    if (status == 0 && body != NULL_TAG) {
        char name[NAME_SIZE];
        std::snprintf(name, sizeof name, "F%dFACE%d", prim_id, position);
        set_object_name_ug(body, name);
        print_debug_message("<FEAT> : Face tag %d name %s stored in part\n", body, name);
        return;
    }
    print_debug_message("<FEAT> : Failed to create reference face %d\n", face_id);
    const GCO_Face* face = static_cast<const GCO_Face*>(slots[face_id].entity);
    print_face(face);
    if (face->surfid >= 0 && face->surfid < entity_count) print_surface(slots, face->surfid);
    file_edge_points(slots, entity_count, prim_id, *face);
}

void file_reference_point(int prim_id, int position, const Vec3& centre)
{
    char name[NAME_SIZE];
    std::snprintf(name, sizeof name, "F%dFACP%d", prim_id, position);
    const double at[3] = {centre.x, centre.y, centre.z};
    file_named_point(at, name);
}
