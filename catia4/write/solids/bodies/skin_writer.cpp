/*
 * Writes an open solid shell by shell: first the faces of a shell, then, where the settings and
 * the face count call for it, a skin over them. Each shell's element numbers and orientations are
 * collected in two temporary arrays that the skin takes over as its lists. The face writer's
 * centre sum is shared state: it is cleared before a shell's faces and divided before its skin.
 * Errors are counted in the job and do not stop the remaining shells, but any of them makes the
 * whole call fail at the end.
 */
#include "catia4/write/solids/bodies/skin_writer.h"

#include <cstdlib>

#include "catia4/write/conversion/face_prep/output_helpers.h"
#include "catia4/write/elements/entities/entity_attributes.h"
#include "catia4/write/model/file_ops.h"
#include "catia4/write/model/index_entries.h"
#include "catia4/write/solids/faces/face_writer.h"
#include "catia4/write/solids/bodies/member_faces.h"
#include "catia4/write/solids/bodies/skin_elements.h"
#include "catia4/write/write_settings.h"
#include "gco/store/tables/entity_types.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/topology_records.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

constexpr char NOT_VISIBLE = 'n';
constexpr int HIDE = 0;

// Read both when a face's display is masked for writing and when its show flag is cleared, so the
// two steps follow the same setting.
int skin_mask()
{
    return catia_write_settings.visu_settings_table[CATIA_VISU_STDSKIN].options[CATIA_VISU_MASK];
}

// One open solid being written.
struct Open_Solid_Job {
    int context = 0;
    GCO_Block* block = nullptr;
    int id = 0;
    const GCO_Data* slot = nullptr;
    bool single_face_skin = false;
    int errors = 0;
    int32_t last = 0; // the last element written
};

// One shell: its faces from `first` in the solid's list, and the lists the
// skin takes.
struct Shell_Job {
    const int32_t* faces = nullptr;
    int count = 0;
    bool valid = true; // every face has a source identifier
    bool skin = false;
    int32_t* elements = nullptr;
    int* orientations = nullptr;
    int last_status = 0; // of the shell's last face written
};

bool face_valid(const GCO_Block* block, int face_id)
{
    const GCO_Data* f = member_face_slot_catia(block, face_id);
    return f != nullptr && f->he_id >= 0;
}

// The face's source identifier for the log; -1 for an id that names no face.
int face_he_id(const GCO_Block* block, int face_id)
{
    const GCO_Data* f = member_face_slot_catia(block, face_id);
    return f != nullptr ? f->he_id : -1;
}

// Falls back to 1 when the id names no face or its slot has no entity.
int face_direction(const GCO_Block* block, int face_id)
{
    const GCO_Data* f = member_face_slot_catia(block, face_id);
    const auto* face = f != nullptr ? static_cast<const GCO_Face*>(f->entity) : nullptr;
    return face != nullptr ? face->dirn : 1;
}

// After a face was written: its colour, and its show flag cleared when it is
// a member of a masked skin.
void finish_written_face(Open_Solid_Job& job, const Shell_Job& shell, int face_id, int32_t element)
{
    // With face colours on the face's own colour is attached, otherwise that of the whole solid.
    const int coloured = catia_write_settings.face_colours ? face_id : job.id;
    // A colour that cannot be attached counts as an error and fails the solid, while a show flag
    // that cannot be cleared just gives a warning.
    if (attach_colour_catia(job.block, coloured, element) != 0) ++job.errors;
    // Faces of a shell with an invalid member are not hidden here, because no skin will be written
    // to stand in for them.
    if (!shell.valid || !shell.skin || skin_mask() == 0) return;
    int status = 0;
    put_show_flag_catia(element, HIDE, &status);
    if (status != 0) print_warn_message("Warning failed to noshow skin face\n");
}

// Step 5 for face k of the shell.
void write_shell_face(Open_Solid_Job& job, Shell_Job& shell, int k)
{
    const int face_id = shell.faces[k];
    Catia_Face_Display_Kept kept;
    // The display settings are changed for this one face and must be put back straight after the
    // write. The restore comes before the status is looked at, so a failed face does not leave
    // them masked.
    if (shell.skin) kept = mask_member_face_display_catia(skin_mask());
    int32_t face[2] = {0, 0};
    const int status =
        write_member_face_catia(job.context, job.block, face_id, shell.skin ? 1 : 0, face);
    if (shell.skin) restore_face_display_catia(kept);
    // Stored whatever the status, at the face's own position k, so that elements and orientations
    // stay in step with the shell's face list.
    shell.elements[k] = face[0];
    shell.orientations[k] =
        debug_level == CATIA_DEBUG_UNIT_ORIENTATIONS ? 1 : face_direction(job.block, face_id);
    shell.last_status = status;
    if (progress_log.write_ents_on != 0)
        print_info_message("INFO: Face id %d gco %d orient %d\n", face[0], face_id,
                           shell.orientations[k]);
    log_entity_written_catia(face_id, face_he_id(job.block, face_id), face[0], status, "face");
    if (status == 0 && face[0] > 0) {
        job.last = face[0];
        finish_written_face(job, shell, face_id, face[0]);
    } else {
        ++job.errors;
    }
}

// Step 6: the skin over the shell's faces.
void write_shell_skin(Open_Solid_Job& job, const Shell_Job& shell)
{
    int ignored = 0;
    // The skin goes on the layer of the solid, whatever layer the faces before it left set.
    set_layer_catia(job.slot->header->layer_number, &ignored);
    double* centre = catia_face_writer_state.centre_sum;
    // Turns the sum over the faces into a mean, in place, where write_skin_catia reads it. Summed
    // x values of 30 over 3 faces give 10. A skin needs at least one face, so the divisor is not
    // zero.
    for (int a = 0; a < 3; ++a) centre[a] /= shell.count;
    int32_t skin = 0;
    if (write_skin_catia(shell.count, shell.elements, shell.orientations, &skin) != 0) {
        ++job.errors;
        return;
    }
    job.last = skin;
    log_entity_written_catia(job.id, job.slot->he_id, skin, shell.last_status, "skin");
    if (attach_colour_catia(job.block, job.id, skin) != 0) ++job.errors;
    if (job.slot->header->visible != NOT_VISIBLE) return;
    int status = 0;
    put_show_flag_catia(skin, HIDE, &status);
    if (status != 0) print_warn_message("Warning failed to noshow skin entity\n");
}

void write_shell(Open_Solid_Job& job, Shell_Job& shell)
{
    // The whole shell is judged before its first face is written, since finish_written_face
    // already relies on the answer for face 0.
    for (int k = 0; k < shell.count; ++k)
        if (!face_valid(job.block, shell.faces[k])) shell.valid = false;
    // Without this reset the centre of a skin would also include the faces of earlier shells.
    for (double& c : catia_face_writer_state.centre_sum) c = 0.0;
    // An empty shell still asks for one item: an allocation of zero items may return null, which
    // would be counted as a memory error.
    const size_t n = static_cast<size_t>(shell.count > 0 ? shell.count : 1);
    shell.elements = static_cast<int32_t*>(catia_calloc(n, sizeof(int32_t)));
    shell.orientations = static_cast<int*>(catia_calloc(n, sizeof(int)));
    if (shell.elements != nullptr && shell.orientations != nullptr) {
        shell.skin = catia_write_settings.skins &&
                     (shell.count > 1 || (shell.count == 1 && job.single_face_skin));
        // A face without a source identifier is skipped and its slots stay zero. That alone is not
        // counted in job.errors; it costs the shell its skin and prints the message below.
        for (int k = 0; k < shell.count; ++k)
            if (face_he_id(job.block, shell.faces[k]) >= 0) write_shell_face(job, shell, k);
        if (shell.valid && shell.skin) write_shell_skin(job, shell);
        if (shell.skin && !shell.valid) print_error_message("%s", CATIA_SKIN_INVALID_FACE);
    } else {
        ++job.errors;
    }
    // Reached also when one of the two allocations failed; free accepts a null pointer.
    std::free(shell.elements);
    std::free(shell.orientations);
}

} // namespace

int write_open_solid_catia(int context, GCO_Block* block, int gco_id, int32_t* element)
{
    const GCO_Brep* brep = solid_brep_catia(block, gco_id, GCO_OPEN_SOLID);
    if (brep == nullptr) {
        print_error_message("Error: open solid %d has no valid shells\n", gco_id);
        return CATIA_OPEN_SOLID_FAILED;
    }
    Open_Solid_Job job;
    job.context = context;
    job.block = block;
    job.id = gco_id;
    job.slot = &block->gco_data[gco_id];
    job.single_face_skin = has_single_face_skin_attribute(block->gco_data, gco_id) != 0;
    // The face ids of all shells lie in one list, cut up by the shell counts. With counts 4 and 2
    // the second shell starts at faceid[4].
    const int32_t* faces = brep->faceid;
    for (int s = 0; s < brep->nshells; ++s) {
        Shell_Job shell;
        shell.faces = faces;
        shell.count = brep->nfaces[s];
        write_shell(job, shell);
        faces += shell.count;
    }
    // On failure *element is not set, though elements written before the error are not taken back.
    // On success it gets the last element written: a skin, or a face where the last written shell
    // has no skin.
    if (job.errors > 0) return CATIA_OPEN_SOLID_FAILED;
    *element = job.last;
    return 0;
}
