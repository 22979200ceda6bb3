/*
 * Writes a boundary solid as faces, then a volume over them, and in a positive solid writing mode
 * a solid element over the volume. WR_solide_CATIA arms the mode, calls write_solid_volume_catia
 * for faces and volume, and passes the result to write_solid_over_volume. When a face fails, or
 * split_brep is set, no volume is built and fall_back leaves a skin or separate faces. The box and
 * the face lists are file-wide state, as is catia_volume_kept, so one solid must be finished
 * before the next is begun.
 */
#include "catia4/write/solids/bodies/solid_writer.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "catia4/read/solids/brep/bodies/volume_check.h"
#include "catia4/write/conversion_keywords.h"
#include "catia4/write/elements/element_frame.h"
#include "catia4/write/elements/entities/entity_attributes.h"
#include "catia4/write/model/file_ops.h"
#include "catia4/write/model/index_entries.h"
#include "catia4/write/model/output_model.h"
#include "catia4/write/solids/faces/face_writer.h"
#include "catia4/write/solids/bodies/member_faces.h"
#include "catia4/write/solids/bodies/skin_elements.h"
#include "catia4/write/solids/bodies/solid_elements.h"
#include "catia4/write/solids/bodies/volume_elements.h"
#include "catia4/write/write_keywords.h"
#include "catia4/write/write_settings.h"
#include "gco/attributes/colour_attributes.h"
#include "gco/store/tables/entity_types.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/topology_records.h"
#include "geometry/analysis/entity_extents.h"
#include "runtime/byte_order.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

constexpr int DEBUG_SOLIDS = 4;
constexpr double BOX_START = 1e6;
constexpr char NOT_VISIBLE = 'n';
constexpr int HIDE = 0, SHOW = 1;
constexpr int FACE_IDENT_ROOM = 256; // 255 characters
constexpr int CHECK_IDENT_ROOM = 81; // 80 characters
constexpr int EBCDIC_TO_ASCII = 0;

// Refilled by write_solid_volume_catia, then read for both the volume and the solid element. It
// keeps the last solid's values until the next call.
Box3 solid_box{};

// The lists of the faces written, kept for the volume and the skin until
// WR_solide_CATIA is done with the solid: orientation and colour index.
int* face_orientations = nullptr;
int* face_colours = nullptr;

// Resetting the pointers lets this be called repeatedly: at the start of a volume and again on the
// way out of WR_solide_CATIA.
void release_face_lists()
{
    std::free(face_orientations);
    std::free(face_colours);
    face_orientations = face_colours = nullptr;
}

int visu(int row, int column)
{
    return catia_write_settings.visu_settings_table[row].options[column];
}

const char* label()
{
    return catia_source_id_label();
}

// One solid being written.
struct Solid_Job {
    int context = 0;
    GCO_Block* block = nullptr;
    int id = 0;
    GCO_Brep* brep = nullptr;
    int n = 0;                   // faces of all shells
    int member = 0;              // the faces are written as members of the volume
    int32_t* elements = nullptr; // 2n: the ordinary copies, then the solid copies
    int* shell_faces = nullptr;
    int written = 0, failed = 0;
    int status = 0; // of the last layer or show-flag call
};

int solid_he_id(const Solid_Job& job)
{
    return job.block->gco_data[job.id].he_id;
}

void put_solid_layer(Solid_Job& job)
{
    job.status = 0;
    set_layer_catia(job.block->gco_data[job.id].header->layer_number, &job.status);
}

int face_total(const GCO_Brep* brep)
{
    int n = 0;
    for (int s = 0; s < brep->nshells; ++s) n += brep->nfaces[s];
    return n;
}

// The faces regrouped into shells of faces that share edges; the solid's
// shells change only when every face found its shell.
void regroup_shells(Solid_Job& job)
{
    // The new counts must add up to n before they replace the old ones: with 12 faces, 6 + 6 is
    // taken, while 6 + 5 is freed and the solid keeps its shells. When taken, the array passes to
    // the brep, whose former one is freed.
    int shells = 0;
    int* counts = nullptr;
    const int result = group_faces_into_shells(job.n, job.brep->faceid, job.block,
                                               job.block->num_ents, &shells, &counts);
    int grouped = 0;
    for (int s = 0; counts != nullptr && s < shells; ++s) grouped += counts[s];
    if (result == 0 && counts != nullptr && grouped == job.n) {
        std::free(job.brep->nfaces);
        job.brep->nfaces = counts;
        job.brep->nshells = shells;
        return;
    }
    std::free(counts);
}

bool allocate_lists(Solid_Job& job)
{
    // At least one item is requested, so a null pointer means that memory ran out and not that the
    // list is empty. After a partial failure nothing is freed here; the job's two lists go in
    // write_solid_volume_catia, the file-wide two in release_face_lists.
    const size_t n = static_cast<size_t>(job.n > 0 ? job.n : 1);
    const size_t shells = static_cast<size_t>(job.brep->nshells > 0 ? job.brep->nshells : 1);
    job.elements = static_cast<int32_t*>(catia_calloc(2 * n, sizeof(int32_t)));
    job.shell_faces = static_cast<int*>(catia_calloc(shells, sizeof(int)));
    face_orientations = static_cast<int*>(catia_calloc(n, sizeof(int)));
    face_colours = static_cast<int*>(catia_calloc(n, sizeof(int)));
    return job.elements != nullptr && job.shell_faces != nullptr && face_orientations != nullptr &&
           face_colours != nullptr;
}

// The colour index of the face's COLOUR attribute, 0 when it has none.
int face_colour_index(const GCO_Block* block, int face_id)
{
    int kind = 0, colour = 0;
    if (get_colour_attribute(block->gco_data, face_id, &kind, &colour) != 0 ||
        kind != CATIA_COLOUR_KIND_INDEX)
        return 0;
    return colour;
}

void log_written_face(const Solid_Job& job, int face_id, int he_id, int32_t element)
{
    char ident[FACE_IDENT_ROOM];
    int length = 0, status = 0;
    get_element_ident_catia(element, FACE_IDENT_ROOM, &length, ident, &status);
    // With the mainframe setting the identifier is held in EBCDIC and has to be converted before
    // it is printed.
    if (length > 0 && catia_output_model.mainframe)
        convert_ebcdic_ascii(reinterpret_cast<unsigned char*>(ident), length, EBCDIC_TO_ASCII);
    print_write_message("gco id %d %s %d catia id %d ident %s ent type face\n", face_id, label(),
                        he_id, element, ident);
    if (debug_level == DEBUG_SOLIDS) print_info_message("Face %d created\n", element);
    (void)job;
}

// Step 11: every face of every shell, the written ones listed in order.
void write_faces(Solid_Job& job)
{
    for (int k = 0; k < job.n; ++k) {
        const int face_id = job.brep->faceid[k];
        const GCO_Data* face = member_face_slot_catia(job.block, face_id);
        const int he_id = face != nullptr ? face->he_id : -1;
        int32_t copies[2] = {0, 0};
        // A failed face is counted and skipped, and the loop goes on, so that fall_back still has
        // the remaining faces to work with.
        if (write_member_face_catia(job.context, job.block, face_id, job.member, copies) != 0) {
            print_error_message("Error creating subordinate face %s %d\n", label(), he_id);
            ++job.failed;
            continue;
        }
        // Index w counts written faces, not k, so the lists have no gaps. With n = 5 and one
        // failure, the ordinary copies fill slots 0-3 and the solid copies 5-8; slots 4 and 9 stay
        // 0. The second half starts at n whatever the number written.
        const int w = job.written++;
        job.elements[w] = copies[0];
        job.elements[job.n + w] = copies[1];
        face_orientations[w] = static_cast<const GCO_Face*>(face->entity)->dirn;
        face_colours[w] = face_colour_index(job.block, face_id);
        log_written_face(job, face_id, he_id, copies[0]);
    }
}

void trace_volume_lists(const Solid_Job& job)
{
    print_debug_message("DEBUG in WR_solide_CATIA nbdom %d nbfac [", job.brep->nshells);
    for (int s = 0; s < job.brep->nshells; ++s)
        print_message_continuation("%d,", job.shell_faces[s]);
    print_message_continuation("]\n                         jfac [");
    print_debug_message("%s", "");
    for (int k = 0; k < 2 * job.n; ++k) print_message_continuation("%d,", job.elements[k]);
    print_message_continuation("]\n");
}

// Step 13: the volume over the faces, hidden with the solid.
int build_volume(Solid_Job& job, int32_t volume[3])
{
    // This is reached only when no face failed, so the brep's counts per shell still match the
    // faces listed in elements.
    std::memcpy(job.shell_faces, job.brep->nfaces, sizeof(int) * size_t(job.brep->nshells));
    if (debug_level == DEBUG_SOLIDS) trace_volume_lists(job);
    Catia_Volume_Input in;
    in.shells = job.brep->nshells;
    in.shell_faces = job.shell_faces;
    in.faces = job.elements;
    in.orientations = face_orientations;
    in.colours = face_colours;
    in.box = solid_box;
    const int status = write_volume_catia(in, volume);
    if (status != 0) {
        print_error_message("Error %d creating volume from faces\n", status);
        return CATIA_SOLID_NO_VOLUME;
    }
    // A volume that cannot be hidden is still a valid result, so this gives a warning and not an
    // error status.
    if (job.block->gco_data[job.id].header->visible == NOT_VISIBLE) {
        int hidden = 0;
        put_show_flag_catia(volume[0], HIDE, &hidden);
        if (hidden != 0) print_warn_message("Warning failed to noshow volumn\n");
    }
    return 0;
}

// Step 14: the faces written become a skin, or stay alone with split_brep.
int fall_back(Solid_Job& job)
{
    if (job.failed > 0)
        print_error_message(
            "Error creating volume due to earlier problems with %d subordinate faces\n",
            job.failed);
    const int m = job.written;
    // Without a volume the member faces have to be seen on their own, so their ordinary copies are
    // set to shown, unless the skin mask setting is non-zero. The solid copies in the second half
    // of elements are left as they are.
    if (job.member == 1 && visu(CATIA_VISU_STDSKIN, CATIA_VISU_MASK) == 0)
        for (int k = 0; k < m; ++k) put_show_flag_catia(job.elements[k], SHOW, &job.status);
    // Faces left separate after a failed one are a failure all the same.
    if (catia_write_settings.split_brep) {
        catia_split_brep_faces = m;
        return job.failed > 0 ? CATIA_SOLID_AS_SKIN : job.status;
    }
    // A skin of no face would list nothing.
    if (m > 0) {
        // Turns the summed face centres into their mean, in place, before the skin is written: a
        // sum of 30 over 3 faces becomes 10. The test on m also keeps this from dividing by zero.
        double* centre = catia_face_writer_state.centre_sum;
        for (int a = 0; a < 3; ++a) centre[a] /= m;
        int32_t skin = 0;
        if (write_skin_catia(m, job.elements, face_orientations, &skin) == 0)
            print_info_message("      Created as skin instead\n");
    }
    // The same code is returned whether the skin was written, failed or had no faces; only the
    // message above tells these apart.
    return CATIA_SOLID_AS_SKIN;
}

int write_solid_faces(Solid_Job& job, int32_t volume[3])
{
    // The sums are zeroed for each solid, otherwise the centres of an earlier one would shift the
    // mean used in fall_back.
    for (double& c : catia_face_writer_state.centre_sum) c = 0.0;
    if (debug_level == DEBUG_SOLIDS)
        print_debug_message("DEBUG in WR_solide_CATIA solid id %d\n", job.id);
    put_solid_layer(job);
    job.n = face_total(job.brep);
    // Regrouping can change the number of shells, so it has to come before allocate_lists, which
    // sizes shell_faces from it.
    if (catia_write_run_environment.sort_volume) regroup_shells(job);
    if (!allocate_lists(job)) {
        print_error_message("Error allocating memory space for Solide generation\n");
        print_error_message("     solid %s %d\n", label(), solid_he_id(job));
        return CATIA_SOLID_LISTS_FAILED;
    }
    // Settled before the first face, because write_faces passes it on for each face and fall_back
    // tests it again.
    job.member = solid_writing_mode_catia() > 0 || visu(CATIA_VISU_STDVOL, CATIA_VISU_MASK) != 0;
    write_faces(job);
    // The layer is set again so that the volume or skin goes on the solid's own layer, whatever
    // layer the face writing left current.
    put_solid_layer(job);
    if (job.failed == 0 && !catia_write_settings.split_brep) return build_volume(job, volume);
    return fall_back(job);
}

} // namespace

// The reference is to the shared box, so its contents change with the next
// write_solid_volume_catia. Copy the box if it is needed longer.
const Box3& catia_solid_box()
{
    return solid_box;
}

int write_solid_volume_catia(int context, GCO_Block* block, int gco_id, int32_t volume[3])
{
    // Results and state of the previous solid are dropped first, so an early return leaves zero
    // volume numbers and no old face lists. On a normal return the new face lists stay allocated
    // for the caller.
    volume[0] = volume[1] = volume[2] = 0;
    catia_split_brep_faces = 0;
    release_face_lists();
    catia_volume_kept = Catia_Volume_Kept{};
    Solid_Job job;
    job.context = context;
    job.block = block;
    job.id = gco_id;
    job.brep = solid_brep_catia(block, gco_id, GCO_BREP);
    if (job.brep == nullptr || face_total(job.brep) == 0) {
        print_error_message("Error: solid %d has no valid shells\n", gco_id);
        return CATIA_SOLID_NO_VOLUME;
    }
    // The box starts inside out, with min at 1e6 and max at -1e6, so that the first extent taken
    // in replaces both: a lone coordinate of 5 gives min = max = 5.
    for (int a = 0; a < 3; ++a) {
        solid_box.min[a] = BOX_START;
        solid_box.max[a] = -BOX_START;
    }
    brep_extents(block, gco_id, &solid_box);
    // The face display settings are changed for this solid only. Everything that can fail after
    // this runs inside write_solid_faces, so the restore below is reached on success and failure
    // alike.
    const Catia_Face_Display_Kept kept =
        mask_member_face_display_catia(visu(CATIA_VISU_STDVOL, CATIA_VISU_MASK));
    const int result = write_solid_faces(job, volume);
    restore_face_display_catia(kept);
    std::free(job.elements);
    std::free(job.shell_faces);
    return result;
}

namespace {

// The sign of solid_mode is the switch and its size the mode: 3 becomes -3 here, and
// arm_solid_mode turns it back for the next solid. Zero and negative values are left alone.
void disarm_solid_mode()
{
    int& mode = catia_write_settings.solid_mode;
    if (mode > 0) mode = -mode;
}

void hide(int32_t element, const char* warning)
{
    int status = 0;
    put_show_flag_catia(element, HIDE, &status);
    if (status != 0) print_warn_message("%s", warning);
}

// The solid element's identifier as a line of the surface-check file.
void write_check_line(int32_t solid)
{
    char ident[CHECK_IDENT_ROOM];
    int length = 0, status = 0;
    get_element_ident_catia(solid, CHECK_IDENT_ROOM, &length, ident, &status);
    ident[length] = '\0';
    if (length > 0 && catia_output_model.mainframe)
        convert_ebcdic_ascii(reinterpret_cast<unsigned char*>(ident), length, EBCDIC_TO_ASCII);
    // Trailing blanks are cut after the conversion, since an EBCDIC blank is not the character
    // compared here. The loop stops at index 1, so an identifier of blanks alone keeps one.
    for (int i = length - 1; i >= 1 && ident[i] == ' '; --i) ident[i] = '\0';
    std::fprintf(catia_write_settings.surf_check_file, "%s\n", ident);
}

// Step 5: the solid element over the volume and its bodies.
int write_solid_over_volume(const int32_t volume[3], int32_t* solid)
{
    Catia_Solid_Element_Input in;
    in.volume = volume[0];
    in.body1 = volume[1];
    in.body2 = volume[2];
    in.shape.shells = catia_volume_kept.shells;
    // The counts come from catia_volume_kept because the job's own shell_faces is already freed by
    // now. The pointer holds only while that vector is unchanged.
    in.shape.shell_faces = catia_volume_kept.shell_faces.data();
    in.shape.faces = catia_volume_kept.faces;
    in.shape.box = solid_box;
    const int status = write_solid_element_catia(in, solid);
    // Done before the status is looked at, so that a failed solid does not leave the mode armed.
    disarm_solid_mode();
    if (status != 0) {
        print_error_message("Error %d creating isolated solid from VOLume\n", status);
        print_error_message("      VOLume created.\n");
        return status;
    }
    if (*solid > 0 && catia_write_settings.surf_check_file != nullptr) write_check_line(*solid);
    return 0;
}

void arm_solid_mode(int gco_id)
{
    int& mode = catia_write_settings.solid_mode;
    // Zero means no solid is wanted and a positive mode is already armed. For a V3 model the mode
    // stays negative, so the volume is written without a solid over it.
    if (mode >= 0) return;
    if (catia_write_settings.catia_v3_model != 0) {
        print_warn_message(
            "Warning - no solide created for sol %d as incompatible with V3.2.1 model\n", gco_id);
        return;
    }
    mode = -mode;
}

} // namespace

int WR_solide_CATIA(int context, GCO_Block* block, int gco_id, int32_t* element)
{
    int32_t volume[3] = {0, 0, 0};
    int32_t solid = 0;
    if (debug_level != 0) print_debug_message("DEBUG in WR_solide_CATIA solid id %d\n", gco_id);
    arm_solid_mode(gco_id);
    const int result = write_solid_volume_catia(context, block, gco_id, volume);
    // *element is not set on this path, so the caller must look at the status before using it.
    if (result != 0) {
        disarm_solid_mode();
        release_face_lists();
        return result;
    }
    if (solid_writing_mode_catia() > 0) {
        const int status = write_solid_over_volume(volume, &solid);
        // The volume exists even though the solid failed, so its number is handed back together
        // with the error status.
        if (status != 0) {
            *element = volume[0];
            release_face_lists();
            return status;
        }
    }
    // A hidden solid needs the elements beneath it hidden too: the volume and volume[1], which was
    // passed on as body1. Failures here only warn, and the call still returns 0.
    if (block->gco_data[gco_id].header->visible == NOT_VISIBLE) {
        if (solid > 0) {
            hide(solid, "Warning failed to noshow solide\n");
            hide(volume[0], "Warning failed to noshow volume\n");
            hide(volume[1], "Warning failed to noshow volume\n");
        } else {
            hide(volume[0], "Warning failed to noshow volume\n");
        }
    }
    *element = solid > 0 ? solid : volume[0];
    release_face_lists();
    return 0;
}
