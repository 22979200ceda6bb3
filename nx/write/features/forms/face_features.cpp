// Drafts, shells and thickenings: features on a set of faces of a body, the faces found by the
// trim face selection (drafts, per body) or the feature face search (shells, thickenings).
#include <cstdlib>
#include <vector>

#include "gco/features/feature_slots.h"
#include "gco/store/feature_records.h"
#include "gco/store/gco_header.h"
#include "nx/write/features/face_searches.h"
#include "nx/write/features/feature_expressions.h"
#include "nx/write/features/form_features.h"
#include "nx/write/features/trim_faces.h"
#include "nx/write/settings/nx_write_settings.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_uf_forms.h"
#include "platform/nx/nx_uf_reading.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

// The shell's thickness goes to NX inward: the inside thickness negated.
constexpr double INWARD = -1.0;

// Gates only the debug prints of this code; error messages and returned statuses do not depend on
// it.
bool feat_diags()
{
    return nx_write_settings.feat_diags != 0;
}

// The record of the primitive at gco id prim_id when it is of the kind; null (reported) otherwise.
const GCO_Psol* primitive_of(GCO_Data* slots, int entity_count, int prim_id, int kind)
{
    // The null test on psol comes first because the later conditions read through it. A non-null
    // result promises the right kind, a record and feature information, so callers read their own
    // prim pointer and the feature information without testing them again.
    const auto* psol = feature_record<const GCO_Psol>(slots, entity_count, prim_id, GCO_PSOL);
    if (psol == nullptr || psol->prim_type != kind || psol->prim.record == nullptr ||
        psol_feature_info(psol) == nullptr) {
        print_error_message("ERROR : gco id %d is no primitive of kind %d\n", prim_id, kind);
        return nullptr;
    }
    return psol;
}

// The earliest non-zero status wins: 0 then 5 then 7 leaves 5, and a later success cannot clear
// it.
void keep_first_failure(int* status, int later)
{
    if (*status == 0) *status = later;
}

// ---- Drafts: one taper per body whose face list has faces.

struct Draft {
    // Borrowed from the primitive; not freed with the draft.
    const GCO_Feature_Info* info = nullptr;
    // One text shared by the tapers of all bodies; create_taper_feature_ug allocates it and frees
    // it after the loop.
    char* angle = nullptr;
    // Tapers created so far; zero at the end turns an otherwise clean status into -1.
    int made = 0;
    int status = 0;
};

// Serves diagnostics only: a failed name query is reported but changes neither the taper nor the
// draft's status.
void name_taper(tag_t feature, tag_t body)
{
    char* name = nullptr;
    if (report_uf_failure("Failure to ask feature name", UF_MODL_ask_feat_name(feature, &name)) ==
            0 &&
        feat_diags())
        print_debug_message("<FEAT> : Taper feature %d name %s created on solid %d\n", feature,
                            name != nullptr ? name : "", body);
    // NX allocates the name, so it goes back through UF_free rather than std::free.
    UF_free(name);
}

// The body's taper (its list deleted after); false when the draft must stop.
bool taper_body(Draft& d, tag_t body, uf_list_p_t* faces, tag_t* feature)
{
    int count = 0;
    const int counted =
        report_uf_failure("Failure to ask body face count", UF_MODL_ask_list_count(*faces, &count));
    // A list that cannot be counted ends the whole draft, whereas a taper NX refuses costs only
    // its own body and the loop goes on.
    if (counted != 0) {
        keep_first_failure(&d.status, counted);
        return false;
    }
    // A body without selected faces is no failure; its empty list is left to delete_lists.
    if (count == 0) return true;
    // The primitive's location and x direction serve as the taper's reference point and draw
    // direction.
    double origin[3] = {d.info->location.x, d.info->location.y, d.info->location.z};
    double direction[3] = {d.info->x_dir.x, d.info->x_dir.y, d.info->x_dir.z};
    tag_t made = NULL_TAG;
    // The raw status is held back so that the face list is deleted on success and failure alike
    // before the status is judged. A failed deletion is reported but does not fail the draft.
    const int status = UF_MODL_create_face_taper(origin, direction, d.angle, *faces, &made);
    report_uf_failure("Failure to delete to taper face list", UF_MODL_delete_list(faces));
    if (status != 0) {
        keep_first_failure(&d.status, report_uf_failure("Failure to taper body", status));
        return true;
    }
    name_taper(made, body);
    *feature = made;
    ++d.made;
    return true;
}

void delete_lists(std::vector<uf_list_p_t>* lists)
{
    for (uf_list_p_t& list : *lists)
        if (list != nullptr)
            report_uf_failure("Failure to delete to taper face list", UF_MODL_delete_list(&list));
}

} // namespace

// With several bodies, *feature ends as the tag of the last taper made. The status is the first
// failure even if other bodies were tapered: when the first body fails with 5 and the second
// succeeds, the result is 5 with the second taper's tag in *feature.
int create_taper_feature_ug(GCO_Data* slots, int entity_count, int prim_id, int body_count,
                            const tag_t* bodies, tag_t* feature)
{
    *feature = NULL_TAG;
    const GCO_Psol* psol = primitive_of(slots, entity_count, prim_id, PSOL_DRAFT);
    if (psol == nullptr) return -1;
    // One list per body, matched by index and null until the selection fills it. A negative count
    // is clamped to zero, since converted to a vector size it would become enormous.
    std::vector<uf_list_p_t> lists(body_count > 0 ? body_count : 0, nullptr);
    int quality = TRIM_FACES_CLOSE;
    const int selected = select_trim_faces_ug(slots, entity_count, prim_id, body_count, bodies,
                                              &quality, lists.data());
    if (selected != 0) {
        print_error_message("Error - faces for taper feature %d not obtained\n", prim_id);
        // Some bodies may already have their lists when the selection fails, so they are released
        // here too.
        delete_lists(&lists);
        return selected;
    }
    Draft d;
    d.info = psol_feature_info(psol);
    d.angle =
        make_expression_string_ug(psol->prim.pdrft->taper_angle_exp, psol->prim.pdrft->taper_angle);
    if (d.angle == nullptr) {
        print_error_message("ERROR : no angle text for taper feature %d\n", prim_id);
        d.status = -1;
    }
    // Without an angle text the loop never starts, and the -1 set above is returned.
    for (int b = 0; d.angle != nullptr && b < body_count; ++b)
        if (!taper_body(d, bodies[b], &lists[b], feature)) break;
    // Picks up what taper_body did not delete: empty lists and those of bodies after an early
    // stop.
    delete_lists(&lists);
    std::free(d.angle);
    // Nothing tapered and nothing failed, as when no body had faces, still counts as a failure.
    if (d.made == 0 && d.status == 0) d.status = -1;
    return d.status;
}

int create_hollow_feature_ug(GCO_Data* slots, int entity_count, int prim_id, tag_t body,
                             tag_t* feature)
{
    *feature = NULL_TAG;
    const GCO_Psol* psol = primitive_of(slots, entity_count, prim_id, PSOL_SHELL);
    if (psol == nullptr) return -1;
    const GCO_Pshll& shell = *psol->prim.pshll;
    uf_list_p_t faces = nullptr;
    const int selected = select_feature_faces_ug(slots, entity_count, prim_id, body, &faces);
    // A selection that succeeds without giving a list is turned into -1, so the caller never sees
    // 0 without a hollow.
    if (selected != 0 || faces == nullptr) {
        print_error_message("ERROR : faces for hollow feature %d not obtained\n", prim_id);
        return selected != 0 ? selected : -1;
    }
    // Only the inside thickness is used. The hollow is still attempted, but the run as a whole is
    // marked failed.
    if (shell.offset2 != 0) {
        print_error_message("ERROR : Outside thickness ignored for feature %d\n", prim_id);
        run_status.write_status = RUN_STATUS_FAILED;
    }
    // An inside thickness of 3 becomes -3, in the expression as well as the value.
    char* thickness = create_multiplied_expression_ug(shell.offset1_exp, shell.offset1, INWARD);
    // Stands as the result when no thickness text could be made.
    int status = -1;
    if (thickness == nullptr) {
        print_error_message("ERROR : no thickness expression for hollow feature %d\n", prim_id);
    } else {
        // The hollow makes the expression again under the name NX chose for it.
        delete_expression_ug(thickness);
        tag_t made = NULL_TAG;
        status = report_uf_failure("Failure to hollow body",
                                   UF_MODL_create_hollow(thickness, faces, &made));
        if (status == 0) *feature = made;
    }
    UF_free(thickness);
    // Reached with or without a hollow, so the list is released either way; its status is reported
    // but not returned.
    report_uf_failure("Failure to delete to hollow face list", UF_MODL_delete_list(&faces));
    return status;
}

int create_offset_face_feature_ug(GCO_Data* slots, int entity_count, int prim_id, tag_t body,
                                  tag_t* feature)
{
    *feature = NULL_TAG;
    const GCO_Psol* psol = primitive_of(slots, entity_count, prim_id, PSOL_THICK);
    if (psol == nullptr) return -1;
    const GCO_Pthck& thick = *psol->prim.pthck;
    // Checked before any faces are selected, and needed because offsets[0] is read below.
    if (pthck_offset_count(&thick) == 0 || thick.offsets == nullptr) {
        print_error_message("ERROR : offset face feature %d has no thickness\n", prim_id);
        return -1;
    }
    uf_list_p_t faces = nullptr;
    const int selected = select_feature_faces_ug(slots, entity_count, prim_id, body, &faces);
    if (selected != 0 || faces == nullptr) {
        print_error_message("Error - faces for offset face feature %d not obtained\n", prim_id);
        return selected != 0 ? selected : -1;
    }
    // Expressions are optional: without them the text is made from the number alone. Only the
    // first offset is used, for all the faces.
    const char* text = thick.offsets_exp != nullptr ? thick.offsets_exp[0] : nullptr;
    char* offset = make_expression_string_ug(text, thick.offsets[0]);
    int status = -1;
    if (offset == nullptr) {
        print_error_message("ERROR : no offset text for offset face feature %d\n", prim_id);
    } else {
        tag_t made = NULL_TAG;
        status = report_uf_failure("Failure to offset faces",
                                   UF_MODL_create_face_offset(offset, faces, &made));
        if (status == 0) *feature = made;
    }
    report_uf_failure("Failure to delete to offset face list", UF_MODL_delete_list(&faces));
    // This text is released with std::free, unlike the hollow's thickness, which goes to UF_free;
    // the two must not be exchanged.
    std::free(offset);
    return status;
}
