// A PMI annotation against the views it is shown in, and the annotation its origin is aligned
// with.
#include "nx/read/pmi/stroking/view_orientation.h"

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

constexpr double kPi = std::numbers::pi;
// Passes over the views with the tolerance loosened step by step, for two views or more.
constexpr int PMI_VIEW_PASSES = 3;
constexpr const char* RULE_LINE =
    "INFO : ----------------------------------------------------------\n";

bool flip_tolerance_logged = false;

Mat3 to_mat3(const double m[9])
{
    return Mat3{{{m[0], m[1], m[2]}, {m[3], m[4], m[5]}, {m[6], m[7], m[8]}}};
}

Mat3 to_mat3(const NXOpen::Matrix3x3& m)
{
    return Mat3{{{m.Xx, m.Xy, m.Xz}, {m.Yx, m.Yy, m.Yz}, {m.Zx, m.Zy, m.Zz}}};
}

void store_matrix(const Mat3& m, double out[9])
{
    for (int i = 0; i < 9; ++i) out[i] = m.m[i / 3][i % 3];
}

// A row is oblique when one of its elements is neither about 0 nor about 1 in size.
struct Obliqueness {
    bool any = false;
    bool row[3] = {false, false, false};
};

Obliqueness obliqueness(const Mat3& m, double tol)
{
    Obliqueness o;
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            const double e = std::fabs(m.m[r][c]);
            if (e >= tol && std::fabs(1.0 - e) >= tol) o.row[r] = true;
        }
        o.any = o.any || o.row[r];
    }
    return o;
}

Vec3 row_of(const Mat3& m, int r)
{
    return {m.m[r][0], m.m[r][1], m.m[r][2]};
}

// The angles between the matrices' rows x, y and z.
Vec3 row_angles(const Mat3& a, const Mat3& b)
{
    return {vec_angle(row_of(a, 0), row_of(b, 0)), vec_angle(row_of(a, 1), row_of(b, 1)),
            vec_angle(row_of(a, 2), row_of(b, 2))};
}

void log_rotation_angles(const char* what, const Mat3& m)
{
    Vec3 angles{0, 0, 0};
    matrix_to_euler_angles(m, &angles);
    print_debug_message("INFO : %s rot angles = %f %f %f\n", what, angles.x, angles.y, angles.z);
}

// What every view of one annotation is checked against.
struct Orient_Check {
    tag_t annotation = NULL_TAG;
    Mat3 ann{};
    Obliqueness ann_iso;
    tag_t first_work_view = NULL_TAG;
    bool single_view = false;
};

// The match before any flip is tried (step by the two obliquenesses).
int decide_match(const Orient_Check& c, const Mat3& view, double t, const Obliqueness& v)
{
    const Obliqueness& a = c.ann_iso;
    if (!v.any && !a.any) return matrix_equal_tol(c.ann, view, t);
    if (v.any && a.any) return PMI_VIEW_OBLIQUE;
    if ((!v.row[0] && !a.row[0]) || (!v.row[1] && !a.row[1])) return PMI_VIEW_FLIPPED;
    if (v.any && c.single_view) {
        const Vec3 d = row_angles(c.ann, view);
        if (!a.row[0] && std::fabs(d.x) > kPi / 2) return PMI_VIEW_FLIPPED;
        if (!a.row[1] && std::fabs(d.y) > kPi / 2) return PMI_VIEW_FLIPPED;
    }
    return PMI_VIEW_OBLIQUE;
}

// The annotation's matrix with the rows the view turns past a right angle negated: matches when
// none was.
void flip_rows(const Orient_Check& c, const Mat3& view, double t, PMI_view_struct* out)
{
    const Vec3 d = row_angles(c.ann, view);
    Mat3 flipped = c.ann;
    for (int r = 0; r < 3; ++r)
        if (std::fabs(d[r]) > kPi / 2)
            for (double& e : flipped.m[r]) e = -e;
    store_matrix(flipped, out->matrix);
    out->match = matrix_equal_tol(c.ann, flipped, t);
}

NXOpen::Part* work_part()
{
    return NXOpen::Session::GetSession()->Parts()->Work();
}

void log_work_view(const char* what, NXOpen::ModelingView* view)
{
    print_debug_message("INFO : %s work view (Tag %d) is '%s'\n", what,
                        view != nullptr ? static_cast<int>(view->Tag()) : 0,
                        view != nullptr ? view->Name().c_str() : "");
}

// The failed view made the current layout's work view, so that NX draws the annotation as seen
// there.
void make_work_view(const PMI_view_struct& v)
{
    NXOpen::Part* part = work_part();
    if (part == nullptr) return;
    NXOpen::Layout* layout = part->Layouts()->Current();
    NXOpen::ModelingView* before = part->ModelingViews()->WorkView();
    print_debug_message("INFO : Current View Layout '%s'\n",
                        layout != nullptr ? layout->Name().c_str() : "");
    log_work_view("Current", before);
    if (layout == nullptr || before == nullptr) return;
    layout->ReplaceView(before, part->ModelingViews()->FindObject(v.view_name), false);
    log_work_view("New", part->ModelingViews()->WorkView());
}

void log_view(const Orient_Check& c, const PMI_view_struct& v, const Mat3& view)
{
    print_debug_message("INFO : Ann Tag %d is in view '%s'\n", static_cast<int>(c.annotation),
                        v.view_name);
    print_debug_message("INFO : View Matrix is\n");
    for (int r = 0; r < 3; ++r)
        print_debug_message("%f %f %f\n", view.m[r][0], view.m[r][1], view.m[r][2]);
    log_rotation_angles("View matrix", view);
    const Vec3 d = row_angles(c.ann, view);
    print_debug_message("%s", RULE_LINE);
    print_debug_message("INFO : Orig Ann-View '%s' Vector angle diff (X Y Z) = %f %f %f\n",
                        v.view_name, d.x, d.y, d.z);
    print_debug_message("%s", RULE_LINE);
}

// One view at the pass's tolerance: true when it failed (a row had to be flipped).
bool check_view(const Orient_Check& c, NXOpen::View* view, double t, PMI_view_struct* out)
{
    std::snprintf(out->view_name, sizeof out->view_name, "%s", view->Name().c_str());
    out->view_tag = view->Tag();
    const Mat3 m = to_mat3(view->Matrix());
    store_matrix(m, out->matrix);
    log_view(c, *out, m);
    const Obliqueness v = obliqueness(m, t);
    const Obliqueness& a = c.ann_iso;
    print_debug_message("INFO : ann_iso = %d (%d %d %d), View iso = %d (%d %d %d)\n", a.any,
                        a.row[0], a.row[1], a.row[2], v.any, v.row[0], v.row[1], v.row[2]);
    out->match = decide_match(c, m, t, v);
    if (out->match != PMI_VIEW_FLIPPED) return false;
    flip_rows(c, m, t, out);
    const bool failed = out->match == PMI_VIEW_FLIPPED;
    NXOpen::Part* part = work_part();
    log_work_view("Current", part != nullptr ? part->ModelingViews()->WorkView() : nullptr);
    if (failed && out->view_tag != c.first_work_view) make_work_view(*out);
    return failed;
}

Orient_Check start_check(tag_t annotation, const double matrix[9], double tol)
{
    Orient_Check c;
    c.annotation = annotation;
    c.ann = to_mat3(matrix);
    report_uf_failure("UF_VIEW_ask_work_view", UF_VIEW_ask_work_view(&c.first_work_view));
    log_rotation_angles("Ann matrix", c.ann);
    c.ann_iso = obliqueness(c.ann, tol);
    return c;
}

int orient_in_views(tag_t annotation, const double matrix[9], PMI_view_struct** views, int* count)
{
    const double tol = nx_reader_environment.view_matrix_tol;
    if (!flip_tolerance_logged) {
        print_info_message("INFO : Tol used for deciding flip = %f\n", tol);
        flip_tolerance_logged = true;
    }
    Orient_Check c = start_check(annotation, matrix, tol);
    auto* a = dynamic_cast<NXA::Annotation*>(NXOpen::NXObjectManager::Get(annotation));
    if (a == nullptr) return 0;
    const std::vector<NXOpen::View*> shown = a->GetViews();
    if (shown.empty()) return 0;
    const int n = static_cast<int>(shown.size());
    *views = static_cast<PMI_view_struct*>(gco_calloc(shown.size(), sizeof(PMI_view_struct)));
    if (*views == nullptr) {
        print_error_message("Error: malloc'ing PMI_view_struct for PMI tag %d\n",
                            static_cast<int>(annotation));
        return -1;
    }
    *count = n;
    c.single_view = n == 1;
    const int passes = n >= 2 ? PMI_VIEW_PASSES : 1;
    bool failed = false;
    for (int k = 1; k <= passes && !failed; ++k) {
        const double t = k * tol / passes;
        for (int i = 0; i < n; ++i) failed = check_view(c, shown[i], t, &(*views)[i]) || failed;
    }
    return 0;
}

// The other annotation of an aligned origin, when it is one a stroked reader can measure.
struct Aligned_With {
    tag_t tag = NULL_TAG;
    int type = 0, subtype = 0;
    int alignment = 0;
};

bool find_aligned_with(tag_t annotation, Aligned_With* with)
{
    auto* a = dynamic_cast<NXA::Annotation*>(NXOpen::NXObjectManager::Get(annotation));
    if (a == nullptr || !a->HasAssociativeOrigin()) return false;
    NXOpen::Point3d origin{};
    const NXA::AssociativeOriginData data = a->GetAssociativeOrigin(&origin);
    if (data.OtherAnnotation == nullptr) return false;
    with->tag = data.OtherAnnotation->Tag();
    print_debug_message("INFO : offset Tag = %d\n", static_cast<int>(with->tag));
    if (data.OriginType != NXA::AssociativeOriginTypeAtAPoint ||
        data.AlignmentPosition != PMI_ORIGIN_ALIGNED)
        return false;
    if (UF_OBJ_ask_type_and_subtype(with->tag, &with->type, &with->subtype) != 0) return false;
    with->alignment = data.AlignmentPosition;
    return with->type == UF_drafting_entity_type || with->type == UF_dimension_type;
}

// The PMI pcurves setting off while the guard lives: without pcurves a stroked reader stores
// the record alone, so one scratch slot holds it.
struct Pcurves_Off {
    int kept = addin_options.view.pmi_pcurves;
    Pcurves_Off() { addin_options.view.pmi_pcurves = 0; }
    ~Pcurves_Off() { addin_options.view.pmi_pcurves = kept; }
    Pcurves_Off(const Pcurves_Off&) = delete;
    Pcurves_Off& operator=(const Pcurves_Off&) = delete;
};

// A slot of no block, emptied when the guard goes.
struct Scratch_Slot {
    GCO_Data slot{};
    Scratch_Slot()
    {
        slot.he_id = -1;
        slot.tg_id = -1;
        slot.header = create_entity_header(GCO_HEADER_FULL, GCO_DIMENSION2, 0, GCO_REALM_MODEL,
                                           DRAFT_YES, DRAFT_YES, DRAFT_USAGE_NORMAL);
    }
    ~Scratch_Slot() { remove_gco_entity(&slot, 0); }
    Scratch_Slot(const Scratch_Slot&) = delete;
    Scratch_Slot& operator=(const Scratch_Slot&) = delete;
};

// The other annotation read by its stroked reader into a scratch slot: its extents, 0 when the
// record holds them.
int stroked_extents(const Aligned_With& with, double extents[GCO_DIM_EXTENTS_VALUES])
{
    const Pcurves_Off pcurves_off;
    Scratch_Slot scratch;
    if (scratch.slot.header == nullptr) return -1;
    const Nx_Pmi_Reader reader = with.type == UF_drafting_entity_type
                                     ? nx_pmi_readers.drafting_aid2_stroke
                                     : nx_pmi_readers.dimension2_stroke;
    int counter = 0;
    if (reader(with.tag, with.subtype, &scratch.slot, &counter) != 0 ||
        scratch.slot.entity == nullptr)
        return -1;
    return get_dim_extents_attribute(scratch.slot.attributes, extents) == 1 ? 0 : -1;
}

} // namespace

int check_pmi_orient_in_views(tag_t annotation, const double matrix[9], PMI_view_struct** views,
                              int* count)
{
    if (views == nullptr || count == nullptr) return -1;
    *views = nullptr;
    *count = 0;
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
    free_pmi_views(views);
    *count = 0;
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

int check_pmi_aligned_origin(tag_t annotation, tag_t* offset_annotation, int* alignment,
                             double extents[8])
{
    if (offset_annotation == nullptr || alignment == nullptr || extents == nullptr) return -1;
    tag_t work_view = NULL_TAG;
    report_uf_failure("UF_VIEW_ask_work_view", UF_VIEW_ask_work_view(&work_view));
    try {
        Aligned_With with;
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
