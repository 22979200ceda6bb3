/*
 * Writes a face as a fixed run of steps sharing one Face_Job: ids checked, surface element
 * written, edge continuity checked, scan data built, centre found, edges written, then the face
 * element over all of these. The first of these steps to fail ends the run, and its code is
 * returned. wr_face_catia wraps this in model-wide settings: it sets the layer, changes the
 * surface display row for the duration and puts it back, and hides the finished face where needed.
 * Box, centre and centre sum travel through catia_face_writer_state, so centre_step has to run
 * before the face element takes them.
 */
#include "catia4/write/solids/faces/face_writer.h"

#include <cstring>

#include "catia4/write/conversion_keywords.h"
#include "catia4/write/elements/element_frame.h"
#include "catia4/write/elements/entities/entity_attributes.h"
#include "catia4/write/elements/simple/plane_elements.h"
#include "catia4/write/elements/surfaces/psurface_elements.h"
#include "catia4/write/elements/surfaces/swept_surfaces.h"
#include "catia4/write/model/index_entries.h"
#include "catia4/write/model/output_model.h"
#include "catia4/write/solids/faces/face_elements.h"
#include "catia4/write/solids/faces/face_scan.h"
#include "catia4/write/solids/faces/face_writer_steps.h"
#include "catia4/write/tgid_map.h"
#include "catia4/write/write_settings.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/surface_records.h"
#include "gco/store/tables/entity_types.h"
#include "gco/store/topology_records.h"
#include "geometry/curves/record_conversions.h"
#include "geometry/surfaces/surface_box.h"
#include "geometry/surfaces/surface_eval.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

// Shared by successive faces: the box is reset and the point overwritten for each new face, but
// the sum is only added to here, so whoever reads it has to reset it.
Catia_Face_Writer_State catia_face_writer_state;

namespace {

constexpr double BOX_START = 1e6;
constexpr char NOT_VISIBLE = 'n';
constexpr int HIDE = 0;

int visu(int row, int column)
{
    return catia_write_settings.visu_settings_table[row].options[column];
}

void reset_face_box()
{
    Box3& b = catia_face_writer_state.box;
    for (int a = 0; a < 3; ++a) {
        // Min above max makes the box empty, so growing it by a point within the range sets both
        // ends at once. Outside the positive solid modes centre_step leaves it like this.
        b.min[a] = BOX_START;
        b.max[a] = -BOX_START;
    }
}

// The surface's encoder by its type: the element pair and, for a psurface,
// its patch counts (a plane counts 1 by 1, and so do the swept surfaces,
// whose encoders give none). -1 for another type.
int write_face_surface_catia(Face_Job& job)
{
    // Header and entity are used without a null test, which relies on check_face_ids_catia having
    // passed first.
    GCO_Data& s = job.block->gco_data[job.surface_id];
    job.patches_u = job.patches_v = 1;
    switch (s.header->entity_type) {
    case GCO_PSURFACE:
        return wr_psurface_element_catia(static_cast<GCO_Psurface*>(s.entity), false, job.surface,
                                         &job.patches_u, &job.patches_v);
    case GCO_TCYLINDER:
        return wr_tcyl_element_catia(static_cast<const GCO_Tcyl*>(s.entity), &job.surface[0]);
    case GCO_SREVOLUTION:
        return wr_srev_element_catia(static_cast<const GCO_Srev*>(s.entity), &job.surface[0]);
    case GCO_PLANE:
        return wr_plane_from_gco_catia(static_cast<const GCO_Plane*>(s.entity), job.surface);
    default: return CATIA_FACE_FAILED;
    }
}

// Steps 1 to 6: the surface element, its tg_id, log line and colour.
int surface_step(Face_Job& job)
{
    Catia_Output_Model& m = catia_output_model;
    GCO_Data& s = job.block->gco_data[job.surface_id];
    // Pick, show and the pending name belong to the whole model, not to this surface. They are
    // saved here and put back before the status is looked at, so a failed surface does not leave
    // them changed for the face.
    const int pick = m.current_pick, show = m.current_show;
    job.plane = s.header->entity_type == GCO_PLANE;
    if (job.plane) {
        job.surface[0] = -1; // a plane without identifier
        m.current_pick = m.current_show = 0;
    }
    std::optional<std::string> name = save_pending_name_catia();
    set_ident_from_name_catia(job.block, job.surface_id);
    int status = write_face_surface_catia(job);
    // A swept surface its writer skipped has no element to put edges on.
    const bool only_solid = solid_writing_mode_catia() == -CATIA_SOLID_MODE_SOLIDE;
    // The number tested is that of the copy the mode is about: in the solid-only mode surface[1]
    // decides, otherwise surface[0]. The -1 of a plane without identifier is not 0 and passes.
    if (status == 0 && (only_solid ? job.surface[1] : job.surface[0]) == 0)
        status = CATIA_FACE_FAILED;
    restore_pending_name_catia(name);
    m.current_pick = pick;
    m.current_show = show;
    if (status != 0) {
        print_error_message("  Face creation - surface write error\n");
        print_error_message("  Face %s %d, surface %s %d\n", face_label(), job.slot->he_id,
                            face_label(), s.he_id);
        return status;
    }
    // A surface gets its tg_id only when validating, while finish_face maps the face's own in any
    // case. A negative ordinary number falls back to the solid copy's.
    if (catia_write_settings.validate)
        s.tg_id =
            map_catia_tgid(job.surface_id, job.surface[0] >= 0 ? job.surface[0] : job.surface[1]);
    char ident[80];
    element_ident_text_catia(job.surface[0], ident);
    if (progress_log.write_ents_on != 0) {
        if (ident[0] != '\0')
            print_write_message("gco id %d %s %d catia id %d ident %s  ***face surface\n",
                                job.surface_id, face_label(), s.he_id, job.surface[0], ident);
        else
            print_write_message("gco id %d %s %d catia id %d           ***face surface\n",
                                job.surface_id, face_label(), s.he_id, job.surface[0]);
    }
    attach_colour_catia(job.block, job.surface_id, job.surface[0]);
    return 0;
}

// Step 10: the face box in the solid modes, the face centre and its sum.
void centre_step(Face_Job& job)
{
    Catia_Face_Writer_State& st = catia_face_writer_state;
    if (solid_writing_mode_catia() > 0)
        face_extents(job.block->gco_data, job.block->num_ents, job.face_id, &st.box);
    UvBox box{};
    double uv[2] = {0.5, 0.5};
    // The middle of the (u,v) box: u from 0 to 3 gives 1.5. Without a box 0.5, 0.5 stands. The
    // point is on the surface but, with a hole or a bent outline, not necessarily inside the face.
    if (face_uv_box(job.face, &box) == 0) {
        uv[0] = (box.umin + box.umax) / 2;
        uv[1] = (box.vmin + box.vmax) / 2;
    }
    double point[3] = {};
    // A failed evaluation does not fail the face: the centre becomes the origin and adds nothing
    // to the sum.
    if (eval_surface_pts(job.block->gco_data, job.surface_id, 1, uv, point) != 0)
        point[0] = point[1] = point[2] = 0.0;
    for (int a = 0; a < 3; ++a) {
        st.point[a] = point[a];
        st.centre_sum[a] += point[a];
    }
}

// Step 12: the solid copies follow the written ordinary copies.
void close_edge_list(Face_Job& job)
{
    if (solid_writing_mode_catia() <= 0 || job.written >= job.edge_total) return;
    // Closes the gap left when fewer edges were written than counted. With 6 counted and 4
    // written, entries 6 to 9 move to 4 to 7. Going upwards is what keeps the overlap right: each
    // entry is read before a later copy lands on it.
    for (int k = 0; k < job.written; ++k)
        job.edges[job.written + k] = job.edges[job.edge_total + k];
}

// Step 15: tg_id, the surface hidden, the colour, the check entry.
int finish_face(Face_Job& job, const int32_t face[2])
{
    const bool only_solid = solid_writing_mode_catia() == -CATIA_SOLID_MODE_SOLIDE;
    job.slot->tg_id = map_catia_tgid(job.face_id, only_solid ? face[1] : face[0]);
    // A plane is not hidden here; another surface is when the face is a member or the mask column
    // is not 0. A failed hide only warns and leaves the result alone.
    if (!job.plane && (job.member != 0 || visu(CATIA_VISU_STDFACE, CATIA_VISU_MASK) != 0)) {
        int status = 0;
        put_show_flag_catia(job.surface[0], HIDE, &status);
        if (status != 0) print_warn_message("Warning failed to noshow face surface\n");
    }
    // A colour status other than 0 becomes the result of the whole face, although its element is
    // already written; the check entry still follows.
    const int result = attach_colour_catia(job.block, job.face_id, face[0]);
    if (catia_write_settings.surf_check_file != nullptr) write_face_check_entry_catia(job, face);
    return result;
}

// Collects what the earlier steps left in the job and the shared state. Edges, loop counts and
// scan items go by pointer, so the job's vectors must stay untouched until the call returns.
int write_face_record(Face_Job& job, int32_t face[2])
{
    // Only a free face can be shaded; a member face is not, whatever the display column says.
    const bool shading = job.member == 0 && visu(CATIA_VISU_STDFACE, CATIA_VISU_DISPMODE) != 0;
    Catia_Face_Element_Input in;
    in.loops = job.face->ndom;
    in.loop_edges = job.loop_edges.data();
    in.edges = job.edges.data();
    in.scan = &job.scan;
    std::memcpy(in.centre, catia_face_writer_state.point, sizeof in.centre);
    in.box = catia_face_writer_state.box;
    in.shading = shading;
    const int status = put_face_element_catia(in, face);
    if (status == CATIA_FACE_NO_EDGES)
        print_error_message("Error: failed to create face as it had 0 edges\n");
    return status;
}

} // namespace

const char* face_label()
{
    return catia_source_id_label();
}

int create_face_catia(int model, GCO_Block* block, int face_id, int member, int32_t face[2])
{
    face[0] = face[1] = 0;
    Face_Job job;
    job.model = model;
    job.block = block;
    job.face_id = face_id;
    job.member = member;
    // Has to come first: the slot, the face and its surface id are followed below without tests of
    // their own.
    if (check_face_ids_catia(job) != 0) return CATIA_FACE_FAILED;
    job.slot = &block->gco_data[face_id];
    job.face = static_cast<GCO_Face*>(job.slot->entity);
    job.surface_id = job.face->surfid;
    reset_face_box();
    int status = surface_step(job);
    if (status != 0) return status;
    // The surface element is already written at this point, and no step here takes it back when
    // the face is refused now or later.
    if (check_face_edge_continuity_catia(block, face_id) != 0) return CATIA_FACE_FAILED;
    for (int l = 0; l < job.face->ndom; ++l) job.edge_total += job.face->nedges[l];
    // Two numbers per edge, so loops of 4 and 2 edges give 12 entries with the solid copies
    // starting at index 6. edge_total has to be final before this, as it fixes that start.
    job.edges.assign(2 * static_cast<size_t>(job.edge_total), 0);
    // At least one entry, so the list is not empty even for a face without loops.
    job.loop_edges.assign(static_cast<size_t>(job.face->ndom > 0 ? job.face->ndom : 1), 0);
    if (build_face_scan_catia(block, face_id, job.surface_id, &job.scan) != 0) {
        print_error_message("Error building srec3 for face\n");
        print_error_message("Face %s %d surface %s %d\n", face_label(), job.slot->he_id,
                            face_label(), block->gco_data[job.surface_id].he_id);
        return CATIA_FACE_FAILED;
    }
    centre_step(job);
    status = write_face_edges_catia(job);
    if (status != 0) return status;
    // Needs the final count of written edges, so it follows the edge step, and it must precede the
    // record, which takes the list.
    close_edge_list(job);
    status = write_face_record(job, face);
    if (status != 0) return status;
    return finish_face(job, face);
}

int wr_face_catia(int model, GCO_Block* block, int face_id, int member, int32_t* element,
                  int32_t* solide_element)
{
    *element = *solide_element = 0;
    int* surface = catia_write_settings.visu_settings_table[CATIA_VISU_STDSURF].options;
    // This row is shared by all surfaces. There is no return between here and the restoring lines
    // at the end; adding one would leave this face's display mode in force for later surfaces.
    const int kept[3] = {surface[CATIA_VISU_DISPMODE], surface[CATIA_VISU_BOUNDSHO],
                         surface[CATIA_VISU_ISOSHO]};
    // Mask 0 gives mode 1, any other mask gives 0, in step with finish_face, which hides a
    // non-plane surface in the second case.
    surface[CATIA_VISU_DISPMODE] = visu(CATIA_VISU_STDFACE, CATIA_VISU_MASK) == 0 ? 1 : 0;
    // The id is tested here as well because the layer is set before create_face_catia checks it. A
    // bad id leaves slot null, which skips both layer and hiding.
    const GCO_Data* slot =
        face_id >= 0 && face_id < block->num_ents ? &block->gco_data[face_id] : nullptr;
    if (slot != nullptr && slot->header != nullptr) {
        int ignored = 0;
        set_layer_catia(slot->header->layer_number, &ignored);
    }
    int32_t face[2] = {0, 0};
    int result = create_face_catia(model, block, face_id, member, face);
    // A face refused is a face lost: the run cannot end as if all was written.
    if (result != 0) run_status.write_status = RUN_STATUS_FAILED;
    const bool hide = slot != nullptr && slot->header != nullptr &&
                      (slot->header->visible == NOT_VISIBLE || solid_writing_mode_catia() > 0 ||
                       (member != 0 && catia_write_settings.create_edge_curves));
    // A failed hide changes only the result; the numbers are still handed back below, since the
    // elements exist.
    if (result == 0 && hide) {
        int status = 0;
        put_show_flag_catia(face[0], HIDE, &status);
        if (status != 0) {
            print_warn_message("Warning failed to noshow face entity\n");
            result = status;
        }
    }
    *element = face[0];
    *solide_element = face[1];
    surface[CATIA_VISU_DISPMODE] = kept[0];
    surface[CATIA_VISU_BOUNDSHO] = kept[1];
    surface[CATIA_VISU_ISOSHO] = kept[2];
    return result;
}
