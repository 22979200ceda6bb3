// The cut faces of a section body and the read of a cut body into the view's block.
#include "nx/read/model_views/section_cut_faces.h"

#include <cstdio>

#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/tables/entity_types.h"
#include "gco/store/topology_records.h"
#include "nx/read/bodies/ps_bodies.h"
#include "nx/read/model_views/section_bodies.h"
#include "nx/read/model_views/view_slots.h"
#include "nx/read/reader_state.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_open.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_face_queries.h"
#include "platform/nx/nx_uf_forms.h"
#include "platform/nx/nx_uf_refsets.h"
#include "runtime/messages.h"

namespace {

// The distance NX's evaluator gives from the point to the face; false when it cannot.
bool face_distance(tag_t face, const double point[3], double* distance)
{
    // Handle owned by this function: every path after a successful initialize has to reach
    // UF_EVALSF_free, while a failed initialize returns with nothing to free.
    UF_EVALSF_p_t evaluator = nullptr;
    if (report_uf_failure("UF_EVALSF_initialize", UF_EVALSF_initialize(face, &evaluator)) != 0)
        return false;
    UF_EVALSF_pos3_t position;
    // The status is kept rather than tested here, so that the evaluator is freed before a failed
    // query returns. The caller's distance is written only on success.
    const int status = UF_EVALSF_find_closest_point(evaluator, point, &position);
    UF_EVALSF_free(&evaluator);
    if (report_uf_failure("UF_EVALSF_find_closest_point", status) != 0) return false;
    print_debug_message("<SURF_CHCK> - Dist from UF_EVALSF = %f\n", position.distance);
    *distance = position.distance;
    return true;
}

// The first origin the planar face comes near enough to; -1 when none (or not planar).
int cut_origin_of(tag_t face, const double* origins, int origin_count)
{
    // A failed type query and a non-planar face give the same -1, so curved faces never cost an
    // evaluator call.
    int type = 0;
    if (report_uf_failure("UF_MODL_ask_face_type", UF_MODL_ask_face_type(face, &type)) != 0 ||
        type != UF_MODL_PLANAR_FACE)
        return -1;
    // The order of the origins decides: a face lying near two of them, as at a shared edge, gets
    // the lower index. An origin whose distance cannot be had is passed over and the next one
    // tried. The index k stands for the three doubles at 3k, so k = 2 means origins[6] to
    // origins[8].
    for (int k = 0; k < origin_count; ++k) {
        double distance = 0;
        if (face_distance(face, origins + 3 * k, &distance) &&
            distance < SECTION_CUT_FACE_TOLERANCE)
            return k;
    }
    return -1;
}

// Works on the NX face itself, so it has to run before the body is read for the B-rep to carry the
// name and colour. Either NX call may fail without stopping the other.
void mark_face(tag_t face, const double origin[3], const Section_Targets& targets)
{
    print_debug_message("INFO : Cut face at (%f %f %f)\n", origin[0], origin[1], origin[2]);
    if (targets.show_cap)
        report_uf_failure("UF_OBJ_set_color for CUT face",
                          UF_OBJ_set_color(face, targets.cap_colour));
    // "FACE_" plus a signed 32-bit number of up to 11 characters and the terminator takes 17
    // bytes, well within the buffer.
    char name[32];
    std::snprintf(name, sizeof name, "FACE_%d", static_cast<int>(face));
    report_uf_failure("UF_OBJ_set_name for CUT face", UF_OBJ_set_name(face, name));
}

} // namespace

int mark_section_cut_faces(tag_t body, const double* origins, int origin_count,
                           const Section_Targets& targets)
{
    // NX allocates this list and the function has to delete it. The early return below comes
    // before there is a list to delete.
    uf_list_p_t faces = nullptr;
    if (report_uf_failure("UF_MODL_ask_body_faces", UF_MODL_ask_body_faces(body, &faces)) != 0)
        return 0;
    // With a failed count the loop runs zero times, and control still reaches the deletion of the
    // list.
    int count = 0, marked = 0;
    if (report_uf_failure("calling UF_MODL_ask_list_count",
                          UF_MODL_ask_list_count(faces, &count)) != 0)
        count = 0;
    for (int i = 0; i < count; ++i) {
        tag_t face = NULL_TAG;
        // A face that cannot be fetched is skipped and the rest are still tried, so the returned
        // number may be lower than the number of cut faces.
        if (report_uf_failure("UF_MODL_ask_list_item", UF_MODL_ask_list_item(faces, i, &face)) != 0)
            continue;
        const int k = cut_origin_of(face, origins, origin_count);
        if (k < 0) continue;
        mark_face(face, origins + 3 * k, targets);
        ++marked;
    }
    UF_MODL_delete_list(&faces);
    return marked;
}

Section_Read read_section_body(const Section_View& view, tag_t body, int layer, const char* routine,
                               int* first)
{
    // The commit comes before *first is taken. The other way round, *first would name the view's
    // own slot instead of the first one the body fills.
    commit_view_slot(view.slots, view.counter);
    *first = *view.counter;
    // The block is the part reader's and is never grown here: a full block ends the reading.
    if (!view_block_has_room(view.counter, 1, routine, view.view_slot)) return SECTION_BLOCK_FULL;
    // Required by the reader's signature; its value is not looked at here, only the return status
    // and the count decide the outcome.
    int merge_status = 0;
    if (RD_ps_solid_UG(body, layer, view.slots, nx_reader_state.initial_capacity, view.counter,
                       &merge_status, 0) == 0)
        return SECTION_READ_OK;
    // The reader returns one kind of failure for two situations, and the count tells them apart:
    // with a capacity of 1000, a count of 990 means the body itself failed, while 1000 means the
    // slots ran out and the caller must stop appending.
    if (*view.counter < nx_reader_state.initial_capacity) return SECTION_READ_FAILED;
    // Called again for its error line and read status only; the answer is already known from the
    // count.
    view_block_has_room(view.counter, 1, routine, view.view_slot);
    return SECTION_BLOCK_FULL;
}

bool section_target_tag(const Section_View& view, const Section_Targets& targets, int i,
                        tag_t work_part, tag_t* tag, bool* foreign)
{
    *tag = NULL_TAG;
    *foreign = false;
    // With a count of 10 the ids 1 to 9 pass. Slot 10 is the next free one and holds nothing to
    // cut yet.
    const int id = targets.gco_ids[i];
    // The list is the caller's: an id past the count names no slot of this read.
    if (id < 1 || id >= *view.counter) return false;
    const tag_t own = static_cast<tag_t>(view.slots[id].he_id);
    // A failing owner query counts as foreign too, so a body is cut under its own tag only when NX
    // confirms that it lies in the work part.
    tag_t owner = NULL_TAG;
    *foreign = UF_OBJ_ask_owning_part(own, &owner) != 0 || owner != work_part;
    if (!*foreign) {
        *tag = own;
        return true;
    }
    // The view reports the same tag the slot holds, so there is no second tag through which this
    // foreign body could be cut from the work part. *tag stays NULL_TAG and *foreign stays true.
    if (targets.tags[i] == own) {
        print_debug_message("INFO : Body tag %d is not in current work part - can't trim\n",
                            static_cast<int>(own));
        return false;
    }
    *tag = targets.tags[i];
    return true;
}

bool section_input_usable(const Section_View& view, const Section_Targets& targets)
{
    // A view slot equal to the count is allowed: that is a view stored at the counter but not yet
    // committed.
    if (view.slots == nullptr || view.counter == nullptr || view.view_slot < 0 ||
        view.view_slot > *view.counter)
        return false;
    // Null lists are accepted when there are no targets, since no loop over them would then read
    // an entry.
    return targets.count <= 0 || (targets.gco_ids != nullptr && targets.tags != nullptr);
}

int section_row_count(const Section_View& view)
{
    // With the view in slot 7 and the count still 7 the result is 8, which takes the view's row
    // in; once pieces have moved the count to 9 the result is 9.
    return *view.counter > view.view_slot ? *view.counter : view.view_slot + 1;
}

void section_undo_last_mark(const char* routine)
{
    // NXException is caught here so that a failed undo does not cut short the cleanup of the
    // routine that calls it.
    try {
        NXOpen::Session::GetSession()->UndoLastNVisibleMarks(1);
    } catch (const NXOpen::NXException& e) {
        std::printf("ERROR : Exception thrown in '%s' Message : %s Code : %d\n", routine,
                    e.Message().c_str(), e.ErrorCode());
        std::fflush(stdout);
    }
}

bool is_section_brep(const Section_View& view, int id)
{
    // The id is used as an index without a range check, so callers must pass one inside the block.
    // Header and entity are tested because a slot may lack either.
    const GCO_Data& s = view.slots[id];
    return s.header != nullptr && s.entity != nullptr &&
           (s.header->entity_type == GCO_BREP || s.header->entity_type == GCO_OPEN_SOLID);
}

int section_brep_face_count(const Section_View& view, int id)
{
    // This test makes the cast below valid: the entity is read as a GCO_Brep only for the two body
    // types.
    if (!is_section_brep(view, id)) return 0;
    const auto* brep = static_cast<const GCO_Brep*>(view.slots[id].entity);
    int n = 0;
    // Shells of 6 and 2 faces give 8. Without a face array the loop does not start and the sum
    // stays 0.
    for (int s = 0; s < brep->nshells && brep->nfaces != nullptr; ++s) n += brep->nfaces[s];
    return n;
}

tag_t section_feature_body(tag_t feature)
{
    // The type is asked first, so that UF_MODL_ask_feat_body is called for features only; a null
    // tag is turned away before any NX call.
    int type = 0, subtype = 0;
    if (feature == NULL_TAG ||
        report_uf_failure("UF_OBJ_ask_type_and_subtype ",
                          UF_OBJ_ask_type_and_subtype(feature, &type, &subtype)) != 0 ||
        type != UF_feature_type)
        return NULL_TAG;
    tag_t body = NULL_TAG;
    if (report_uf_failure("UF_MODL_ask_feat_body ", UF_MODL_ask_feat_body(feature, &body)) != 0)
        return NULL_TAG;
    return body;
}
