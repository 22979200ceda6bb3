// A 3D drafting object's origin in model space: NX's origin turned by the object's matrix, for an
// assembly occurrence the occurrence's translation plus its prototype's first text origin.
#include <algorithm>

#include "nx/read/notes/gdt_display_readers.h"
#include "nx/read/reader_environment.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_assemblies.h"
#include "platform/nx/nx_uf_brep.h"
#include "platform/nx/nx_uf_patterns.h"
#include "runtime/messages.h"

namespace {

// Finds where a drafting object sits and hands the point back in the caller's array. The entry
// function asks NX for the origin, then for the object's matrix, multiplies the two and adds a
// text offset. An occurrence is handled separately only after the direct origin query has failed.
// One Origin_Read travels through the helpers, and the occurrence path leaves the prototype's text
// origin in it for the final sum.
constexpr int kTranslationColumn = 3;

// text_origin stays zero unless the occurrence path fills it, so adding it changes nothing for an
// object whose origin NX gives directly.
struct Origin_Read {
    tag_t tag;
    bool debug; // KWL_DEBUG set
    double text_origin[3] = {0, 0, 0};
};

// The warning is itself a format and must hold one %d for the tag. NX's text goes through %s, so a
// percent sign in it prints as it stands.
void warn_with_nx_text(const char* warning, tag_t tag, int status)
{
    print_warn_message(warning, static_cast<int>(tag));
    char text[UF_UI_MAX_STRING_BUFSIZE] = "";
    UF_get_fail_message(status, text);
    print_warn_message("%s\n", text);
}

// The prototype's first text origin into r.text_origin, logged.
void prototype_text_origin(Origin_Read& r, tag_t prototype)
{
    int type = 0, subtype = 0;
    if (UF_OBJ_ask_type_and_subtype(prototype, &type, &subtype) == 0)
        print_debug_message("dim tag %d is type %d, subtype %d\n", static_cast<int>(prototype),
                            type, subtype);
    int count = 0;
    UF_DRF_draft_aid_text_info_t* info = nullptr;
    const int status = UF_DRF_ask_draft_aid_text_info(prototype, &count, &info);
    if (report_uf_failure("UF_DRF_ask_draft_aid_text_info", status) != 0) return;
    // Only the first entry counts. With none, or after a failed query, text_origin keeps its zeros
    // and the caller carries on. The copy has to come before UF_DRF_free_text releases info.
    if (count > 0 && info != nullptr) {
        std::copy_n(info[0].origin, 3, r.text_origin);
        print_debug_message("INFO : draft aid origin = (%f %f %f)\n", r.text_origin[0],
                            r.text_origin[1], r.text_origin[2]);
    }
    UF_DRF_free_text(count, &info);
}

// An occurrence whose origin NX will not give: its translation; the transform query's status.
int occurrence_origin(Origin_Read& r, double origin[3])
{
    const tag_t prototype = UF_ASSEM_ask_prototype_of_occ(r.tag);
    print_debug_message("INFO : occurrence tag %d, proto tag %d\n", static_cast<int>(r.tag),
                        static_cast<int>(prototype));
    prototype_text_origin(r, prototype);
    double t[4][4] = {};
    const int status = UF_ASSEM_ask_transform_of_occ(r.tag, t);
    if (report_uf_failure("UF_ASSEM_ask_transform_of_occ", status) != 0) return status;
    print_debug_message(" UF_ASSEM_ask_transform_of_occ gives :-\n");
    for (const auto& row : t) print_debug_message("%f %f %f %f\n", row[0], row[1], row[2], row[3]);
    // The translation is the last value of each of the first three rows: a row 1 0 0 25 at the top
    // gives origin[0] = 25.
    for (int i = 0; i < 3; ++i) origin[i] = t[i][kTranslationColumn];
    return 0;
}

// The origin NX gives, or for an occurrence its translation: the status the callers stop at.
int ask_origin(Origin_Read& r, double origin[3])
{
    const int status = UF_DRF_ask_origin(r.tag, origin);
    if (status == 0) {
        if (r.debug)
            print_debug_message("INFO : UF_DRF_ask_origin gives = (%f %f %f)\n", origin[0],
                                origin[1], origin[2]);
        return 0;
    }
    // Clears whatever the failed query may have written, so a later failure leaves zeros here.
    origin[0] = origin[1] = origin[2] = 0.0;
    if (UF_ASSEM_is_occurrence(r.tag)) return occurrence_origin(r, origin);
    report_uf_failure("UF_DRF_ask_origin", status);
    print_warn_message("Warning - Failure to obtain 3D drafting object origin for tag %d\n",
                       static_cast<int>(r.tag));
    return status;
}

// The object's matrix by rows; the identity (no turn) when NX cannot give it.
void object_matrix(const Origin_Read& r, double m[9])
{
    static const double kIdentity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    // The identity goes in first, so both early returns leave a usable matrix. NX writes into
    // values, not m, and a failing query cannot leave m half filled.
    std::copy_n(kIdentity, 9, m);
    tag_t matrix = NULL_TAG;
    int status = UF_CSYS_ask_matrix_of_object(r.tag, &matrix);
    if (status != 0 || matrix == NULL_TAG) {
        warn_with_nx_text("Warning - Failure to obtain 3D drafting object matrix tag for tag %d\n",
                          r.tag, status);
        return;
    }
    double values[9];
    status = UF_CSYS_ask_matrix_values(matrix, values);
    if (status != 0) {
        warn_with_nx_text("Warning - Failure to obtain 3D drafting object matrix for tag %d\n",
                          r.tag, status);
        return;
    }
    std::copy_n(values, 9, m);
}

} // namespace

// Returns -1 for a null origin, else the status of the origin lookup. A matrix that cannot be had
// only warns and does not change that status.
int ask_drafting_object_origin_ug(tag_t tag, double origin[3])
{
    if (origin == nullptr) return -1;
    Origin_Read r{tag, nx_reader_environment.debug};
    origin[0] = origin[1] = origin[2] = 0.0;
    const int status = ask_origin(r, origin);
    double m[9];
    object_matrix(r, m);
    // Kept apart from origin because each row needs all three original values. Rows 0 -1 0, 1 0 0
    // and 0 0 1 turn (2, 3, 0) into (-3, 2, 0).
    double turned[3];
    for (int i = 0; i < 3; ++i)
        turned[i] = m[3 * i] * origin[0] + m[3 * i + 1] * origin[1] + m[3 * i + 2] * origin[2];
    if (r.debug) {
        print_debug_message("rot_matrix for dim tag is\n");
        for (int i = 0; i < 3; ++i)
            print_debug_message("%f %f %f\n", m[3 * i], m[3 * i + 1], m[3 * i + 2]);
    }
    // The text origin is added after the turn, so the matrix does not act on it.
    for (int i = 0; i < 3; ++i) origin[i] = turned[i] + r.text_origin[i];
    if (r.debug) {
        print_debug_message("org for dim tag is\n");
        print_debug_message("%f %f %f\n", origin[0], origin[1], origin[2]);
    }
    return status;
}
