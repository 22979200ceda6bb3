// "THRU_CURVE": a sheet through section curves, ruled between each section and the next on the
// kernel's lofted surfaces, the strips of more than two sections sewn into one sheet.
#include "platform/kernel/kernel_ki.h"
#include "platform/kernel/kernel_pk.h"
#include "platform/kernel/kernel_tokens.h"
#include "platform/nx/bodies/kernel_curves.h"
#include "platform/nx/body_features/body_feature_objects.h"
#include "platform/nx/core/call.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_body_features.h"
#include "platform/nx/objects/access.h"

#include <vector>

using namespace nx;

namespace {

// Two sections at least: a strip between two.
constexpr int min_sections = 2;
// The strips are sewn within this, in kernel units: their shared sections are the same curves.
constexpr double strip_tolerance = 1e-6;

// The ruled sheet between two kernel curves; 0 or a kernel code.
int ruled_strip(int first, int second, int* sheet)
{
    const int curves[2] = {first, second}, count = 2, noptions = 1, options[1] = {KI_loft_ruled};
    const double values[1] = {0};
    int surface = 0, ifail = 0;
    CRLFPS(&count, curves, &noptions, options, values, &surface, &ifail);
    if (ifail != 0) return ifail;
    const int none = 0;
    CRBYGE(&surface, &none, nullptr, nullptr, sheet, &ifail);
    if (ifail != 0) delete_kernel_entities({surface});
    return ifail;
}

// The strips sewn into one sheet (the first strip's tag); 0 or a status, the strips deleted.
int sew_strips(const std::vector<int>& strips, int* sheet)
{
    if (strips.size() == 1) {
        *sheet = strips[0];
        return 0;
    }
    return nx::sew_kernel_bodies(strips, strip_tolerance, sheet);
}

// The sheet's kernel body through the sections; 0 or a status, nothing left behind.
int loft(const Part& part, const std::vector<tag_t>& sections, int* sheet)
{
    const double scale = kernel_scale(part);
    std::vector<int> curves, strips;
    int status = 0;
    for (tag_t t : sections) {
        int curve = 0;
        if (make_kernel_curve(*alive_object(store(), t), false, scale, &curve) != 0) {
            status = NX_status_form_failed;
            break;
        }
        curves.push_back(curve);
    }
    for (size_t i = 1; status == 0 && i < curves.size(); ++i) {
        int strip = 0;
        if (ruled_strip(curves[i - 1], curves[i], &strip) != 0) status = NX_status_form_failed;
        if (status == 0) strips.push_back(strip);
    }
    for (int curve : curves) delete_kernel_entities({curve});
    if (status != 0) {
        for (int s : strips) delete_kernel_entities({s});
        return status;
    }
    return sew_strips(strips, sheet);
}

} // namespace

int nx_create_thru_curve_feature(const tag_t* sections, int section_count, tag_t* feature)
{
    Call c("nx_create_thru_curve_feature");
    c.in("section_count", section_count);
    if (sections != nullptr && section_count > 0 && section_count <= NX_BODY_FEATURE_ITEMS_MAX)
        c.in("sections", reinterpret_cast<const int*>(sections), section_count);
    if (!c.proceed()) return c.status();
    if (feature == nullptr || (sections == nullptr && section_count > 0))
        return c.finish(NX_status_null_argument);
    *feature = NULL_TAG;
    Part* part = work_part(store());
    if (part == nullptr) return c.finish(NX_status_no_work_part);
    if (section_count < min_sections || section_count > NX_BODY_FEATURE_ITEMS_MAX)
        return c.finish(NX_status_bad_value);
    const std::vector<tag_t> curves(sections, sections + section_count);
    int sheet = 0;
    int status = part_curves(*part, curves);
    if (status == 0) status = loft(*part, curves, &sheet);
    if (status != 0) return c.finish(status);
    Object* body = new_body_object(*part, sheet);
    Object* f =
        body == nullptr ? nullptr : add_body_feature(*part, NX_FEATURE_THRU_CURVE, body->tag);
    if (f == nullptr) {
        if (body != nullptr) body->status = NX_OBJ_DELETED;
        delete_kernel_entities({sheet});
        return c.finish(NX_status_tags_exhausted);
    }
    f->inputs = curves;
    for (tag_t t : curves) add_parent(*f, t, NX_THRU_CURVE_SECTION_TEXT);
    mark_modified(store(), *f);
    *feature = f->tag;
    c.out_tag("feature", *feature);
    return c.finish(0);
}
