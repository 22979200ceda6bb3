// A PMI annotation against the views it is shown in, and the annotation its origin is aligned
// with.
#include "nx/read/pmi/stroking/view_orientation.h"
#include "nx/read/pmi/stroking/view_matching.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <numbers>

#include "addin/options/addin_settings.h"
#include "gco/attributes/named_attributes_more.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/memory/store_memory.h"
#include "gco/store/tables/drafting_codes.h"
#include "gco/store/tables/entity_types.h"
#include "maths/matrix_compare.h"
#include "maths/vecmath.h"
#include "nx/read/pmi/pmi_readers.h"
#include "nx/read/reader_environment.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_open.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_reading.h"
#include "runtime/messages.h"

namespace {

namespace NXA = NXOpen::Annotations;

// Shared by the whole process and not locked. orient_in_views sets it at its first check, and
// reset_pmi_flip_tolerance_log clears it again.
bool flip_tolerance_logged = false;

// The angles start at zero and are passed by address, for matrix_to_euler_angles to fill before
// they are printed.
void log_rotation_angles(const char* what, const Mat3& m)
{
    Vec3 angles{0, 0, 0};
    matrix_to_euler_angles(m, &angles);
    print_debug_message("INFO : %s rot angles = %f %f %f\n", what, angles.x, angles.y, angles.z);
}

// Reads the name from v, so pmi_take_view must have filled that entry first. The matrix comes as a
// separate argument because the entry's own copy may later hold the annotation's flipped rows.
void log_view(const Pmi_View_Match& c, const PMI_view_struct& v, const Mat3& view)
{
    print_debug_message("INFO : Ann Tag %d is in view '%s'\n", static_cast<int>(c.annotation),
                        v.view_name);
    print_debug_message("INFO : View Matrix is\n");
    for (int r = 0; r < 3; ++r)
        print_debug_message("%f %f %f\n", view.m[r][0], view.m[r][1], view.m[r][2]);
    log_rotation_angles("View matrix", view);
    const Vec3 d = pmi_row_angles(c.ann, view);
    print_debug_message("%s", PMI_RULE_LINE);
    print_debug_message("INFO : Orig Ann-View '%s' Vector angle diff (X Y Z) = %f %f %f\n",
                        v.view_name, d.x, d.y, d.z);
    print_debug_message("%s", PMI_RULE_LINE);
}

// Gathers what stays the same for all views of one annotation, so the passes don't ask NX for it
// again. single_view keeps its default here; pmi_check_views_in_passes gets its address and sets
// it.
Pmi_View_Match start_check(tag_t annotation, const double matrix[9], double tol)
{
    Pmi_View_Match c;
    c.annotation = annotation;
    c.ann = pmi_to_mat3(matrix);
    c.part = NXOpen::Session::GetSession()->Parts()->Work();
    // Taken before any view is checked: pmi_match_view can change the work view, and it has to
    // compare with the one that was current at the start.
    report_uf_failure("UF_VIEW_ask_work_view", UF_VIEW_ask_work_view(&c.first_work_view));
    log_rotation_angles("Ann matrix", c.ann);
    // Judged once at the full tolerance, although the first passes compare the views at a third
    // and two thirds of it.
    c.ann_iso = pmi_obliqueness(c.ann, tol);
    return c;
}

int orient_in_views(tag_t annotation, const double matrix[9], PMI_view_struct** views, int* count)
{
    const double tol = nx_reader_environment.view_matrix_tol;
    if (!flip_tolerance_logged) {
        print_info_message("INFO : Tol used for deciding flip = %f\n", tol);
        flip_tolerance_logged = true;
    }
    Pmi_View_Match c = start_check(annotation, matrix, tol);
    // Captures c by reference, not by value: single_view is written through its address after this
    // lambda is made, and a copy would still hold the old false.
    const auto check_view = [&c](NXOpen::View* view, double t, PMI_view_struct* out) {
        // The order matters. pmi_take_view fills the entry's name and matrix, log_view prints them
        // as NX gave them, and pmi_match_view comes last because it may put flipped rows in their
        // place.
        const Mat3 m = pmi_take_view(view, out);
        log_view(c, *out, m);
        return pmi_match_view(c, m, t, out);
    };
    return pmi_check_views_in_passes(annotation, tol, &c.single_view, check_view, views, count);
}

// The other annotation of an aligned origin, when it is one a stroked reader can measure.
struct Aligned_With {
    tag_t tag = NULL_TAG;
    int type = 0, subtype = 0;
    int alignment = 0;
};

// Fills *with step by step, so after a false return it may hold a tag without a usable type or
// alignment. The caller must drop it then.
bool find_aligned_with(tag_t annotation, Aligned_With* with)
{
    // A tag that names some other kind of object gives a null pointer from the cast, and the
    // function ends with false instead of throwing.
    auto* a = dynamic_cast<NXA::Annotation*>(NXOpen::NXObjectManager::Get(annotation));
    if (a == nullptr || !a->HasAssociativeOrigin()) return false;
    NXOpen::Point3d origin{};
    const NXA::AssociativeOriginData data = a->GetAssociativeOrigin(&origin);
    if (data.OtherAnnotation == nullptr) return false;
    with->tag = data.OtherAnnotation->Tag();
    print_debug_message("INFO : offset Tag = %d\n", static_cast<int>(with->tag));
    // Both conditions must hold: the origin is placed at a point, and its alignment value is
    // PMI_ORIGIN_ALIGNED. The tag has been logged by then, so the log also shows partners that are
    // turned down here.
    if (data.OriginType != NXA::AssociativeOriginTypeAtAPoint ||
        data.AlignmentPosition != PMI_ORIGIN_ALIGNED)
        return false;
    if (UF_OBJ_ask_type_and_subtype(with->tag, &with->type, &with->subtype) != 0) return false;
    with->alignment = data.AlignmentPosition;
    // Limits the partner to the two types stroked_extents has a reader for. Its choice between the
    // readers relies on this test.
    return with->type == UF_drafting_entity_type || with->type == UF_dimension_type;
}

// The PMI pcurves setting off while the guard lives: without pcurves a stroked reader stores
// the record alone, so one scratch slot holds it.
struct Pcurves_Off {
    // The member initializer runs before the constructor body, so the user's value is saved before
    // it is set to 0.
    int kept = addin_options.view.pmi_pcurves;
    Pcurves_Off() { addin_options.view.pmi_pcurves = 0; }
    // Also runs when a reader throws an NXException, so the user's setting comes back on every way
    // out.
    ~Pcurves_Off() { addin_options.view.pmi_pcurves = kept; }
    // A copy would write the kept value back a second time, at the end of its own life.
    Pcurves_Off(const Pcurves_Off&) = delete;
    Pcurves_Off& operator=(const Pcurves_Off&) = delete;
};

// A slot of no block, emptied when the guard goes.
struct Scratch_Slot {
    GCO_Data slot{};
    Scratch_Slot()
    {
        // Both ids are set to -1 because the slot belongs to no block, where 0 could be taken for
        // a real index.
        slot.he_id = -1;
        slot.tg_id = -1;
        slot.header = create_entity_header(GCO_HEADER_FULL, GCO_DIMENSION2, 0, GCO_REALM_MODEL,
                                           DRAFT_YES, DRAFT_YES, DRAFT_USAGE_NORMAL);
    }
    // Runs on every way out of stroked_extents, so whatever the reader stored is released even
    // when the read failed halfway.
    ~Scratch_Slot() { remove_gco_entity(&slot, 0); }
    Scratch_Slot(const Scratch_Slot&) = delete;
    Scratch_Slot& operator=(const Scratch_Slot&) = delete;
};

// The other annotation read by its stroked reader into a scratch slot: its extents, 0 when the
// record holds them.
int stroked_extents(const Aligned_With& with, double extents[GCO_DIM_EXTENTS_VALUES])
{
    // Declared before the scratch slot, so it is destroyed after it: the slot is emptied while
    // pcurves are still off.
    const Pcurves_Off pcurves_off;
    Scratch_Slot scratch;
    if (scratch.slot.header == nullptr) return -1;
    // Anything that is not a drafting entity is read as a dimension, which holds because
    // find_aligned_with lets no third type through.
    const Nx_Pmi_Reader reader = with.type == UF_drafting_entity_type
                                     ? nx_pmi_readers.drafting_aid2_stroke
                                     : nx_pmi_readers.dimension2_stroke;
    int counter = 0;
    // A reader may report success and still store nothing, so the entity is checked as well as the
    // status.
    if (reader(with.tag, with.subtype, &scratch.slot, &counter) != 0 ||
        scratch.slot.entity == nullptr)
        return -1;
    // The attribute call answers 1 when it found the extents. This turns that into the 0 or -1 the
    // callers here use.
    return get_dim_extents_attribute(scratch.slot.attributes, extents) == 1 ? 0 : -1;
}

} // namespace

int check_pmi_orient_in_views(tag_t annotation, const double matrix[9], PMI_view_struct** views,
                              int* count)
{
    if (views == nullptr || count == nullptr) return -1;
    *views = nullptr;
    *count = 0;
    // Tested after the outputs are cleared, so a null matrix still leaves the caller with a null
    // array and a count of 0.
    if (matrix == nullptr) return -1;
    try {
        return orient_in_views(annotation, matrix, views, count);
    } catch (const NXOpen::NXException& e) {
        std::printf("ERROR : Exception thrown in 'check_pmi_orient_in_views' for tag %d Message : "
                    "%s Code : %d\n",
                    static_cast<int>(annotation), e.Message().c_str(), e.ErrorCode());
    } catch (...) {
        std::printf("ERROR : Unknown Exception thrown for PMI Tag %d\n",
                    static_cast<int>(annotation));
    }
    // The array may already exist when an exception arrives, while its count is set only once all
    // entries are filled. It is freed here so the caller never sees a half-filled one.
    free_pmi_views(views);
    *count = 0;
    // After an exception the caller gets the same answer as for an annotation shown in no view,
    // and the conversion goes on.
    return 0;
}

void free_pmi_views(PMI_view_struct** views)
{
    if (views == nullptr) return;
    gco_free(*views);
    *views = nullptr;
}

void reset_pmi_flip_tolerance_log()
{
    flip_tolerance_logged = false;
}

// The tag and the alignment are written only when everything succeeded. The extents go straight to
// the reader's attribute call, so after -1 their content must not be used.
int check_pmi_aligned_origin(tag_t annotation, tag_t* offset_annotation, int* alignment,
                             double extents[8])
{
    if (offset_annotation == nullptr || alignment == nullptr || extents == nullptr) return -1;
    tag_t work_view = NULL_TAG;
    report_uf_failure("UF_VIEW_ask_work_view", UF_VIEW_ask_work_view(&work_view));
    try {
        Aligned_With with;
        // The left side has to run first: it fills the type and subtype that stroked_extents picks
        // its reader by.
        if (!find_aligned_with(annotation, &with) || stroked_extents(with, extents) != 0) return -1;
        *offset_annotation = with.tag;
        *alignment = with.alignment;
        return 0;
    } catch (const NXOpen::NXException& e) {
        std::printf("ERROR : Exception thown in 'check_pmi_aligned_origin' for tag %d Message : %s "
                    "Code : %d\n",
                    static_cast<int>(annotation), e.Message().c_str(), e.ErrorCode());
    } catch (...) {
        std::printf("ERROR : Unknown Exception thown for PMI Tag %d\n",
                    static_cast<int>(annotation));
    }
    return -1;
}
