// The kernel steps of trimmed, tapered and thin-walled sweeps and of thickened sheets.
#include "platform/nx/features/sweep_kernel.h"

#include "platform/kernel/kernel_facets.h"
#include "platform/kernel/kernel_features.h"
#include "platform/kernel/kernel_ki.h"
#include "platform/kernel/kernel_tokens.h"
#include "platform/nx/core/kernel_labels.h"
#include "platform/nx/nx_tokens.h"

#include <algorithm>
#include <cmath>

namespace nx {

namespace {

// A keep point this near a trim plane (kernel units) is taken as on it.
constexpr double on_plane = 1e-12;

double dot(const double* a, const double* b)
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

// Empties a kernel list into a vector and deletes the list on every path, so the caller must not
// use its tag again. A list that cannot be read gives the same empty vector as one holding
// nothing.
std::vector<int> taken_list(int list)
{
    int n = 0, ifail = 0;
    COLIST(&list, &n, &ifail);
    std::vector<int> tags(static_cast<size_t>(ifail == 0 && n > 0 ? n : 0));
    if (!tags.empty()) {
        const int position = 1;
        GTTGLI(&list, &position, &n, tags.data(), &ifail);
        if (ifail != 0) tags.clear();
    }
    DELENT(&list, &ifail);
    return tags;
}

} // namespace

// Matches are appended as they are found, so a label missing further on returns
// NX_status_bad_value with the earlier faces already in *faces.
int faces_by_label(int body, const std::vector<int>& labels, std::vector<int>* faces)
{
    int definition = 0;
    std::vector<int> all;
    if (label_definition(&definition) != 0 || kernel_topology(body, KI_class_face, &all) != 0)
        return NX_status_kernel_failed;
    for (int wanted : labels) {
        // A face whose label cannot be read counts as no match, and when several faces carry one
        // label the first in topology order is taken.
        const auto it = std::find_if(all.begin(), all.end(), [&](int face) {
            int label = 0;
            return read_label(definition, face, &label) == 0 && label == wanted;
        });
        if (it == all.end()) return NX_status_bad_value;
        faces->push_back(*it);
    }
    return 0;
}

int face_plane(int face, Trim_Plane* plane)
{
    int surface = 0, reversed = 0, ifail = 0, type = 0, sense = 0;
    IDSOFF(&face, &surface, &reversed, &ifail);
    double direction[3], r1 = 0, r2 = 0;
    // The normal is the surface's own: reversed is read but not applied, so it may point into the
    // body. cut_at_plane gives the same result either way, since flipping the normal flips both
    // the sign of side and what counts as front.
    if (ifail == 0) OUTSUR(&surface, &type, plane->point, direction, &r1, &r2, &sense, &ifail);
    if (ifail != 0 || type != KI_surface_plane) return NX_status_bad_value;
    for (int k = 0; k < 3; ++k) plane->normal[k] = direction[k];
    return 0;
}

int span_along(int body, const double origin[3], const double direction[3], double span[2])
{
    double box[6];
    int ifail = 0;
    ENBXEN(&body, box, &ifail);
    if (ifail != 0) return NX_status_kernel_failed;
    span[0] = INFINITY, span[1] = -INFINITY;
    for (int corner = 0; corner < 8; ++corner) {
        double p[3];
        // Bit k of corner picks the low or high bound on axis k: corner 5 (binary 101) takes high
        // x, low y, high z. For an oblique direction the box's corners can reach beyond the body
        // itself.
        for (int k = 0; k < 3; ++k) p[k] = box[(corner >> k & 1) ? 3 + k : k] - origin[k];
        span[0] = std::min(span[0], dot(p, direction));
        span[1] = std::max(span[1], dot(p, direction));
    }
    return 0;
}

int cut_at_plane(int body, const Trim_Plane& plane, const double keep[3], const double direction[3],
                 std::vector<int>* pieces)
{
    double v[3];
    for (int k = 0; k < 3; ++k) v[k] = keep[k] - plane.point[k];
    double side = dot(v, plane.normal);
    // With keep on the plane z = 0, its normal and direction both +z, side becomes -1 and the part
    // below the plane is kept.
    if (std::fabs(side) < on_plane) side = -dot(direction, plane.normal);
    // Still zero only when direction lies in the plane as well, which leaves nothing to choose a
    // side by.
    if (side == 0) return NX_status_tool_outside;
    Kernel_Cutter cutter;
    for (int k = 0; k < 3; ++k)
        cutter.point[k] = plane.point[k], cutter.normal[k] = plane.normal[k];
    int list = 0;
    const int code =
        kernel_trim_body(body, &cutter, side > 0 ? KI_trim_keep_front : KI_trim_keep_back, &list);
    if (code == KI_plane_misses_body || code == KI_trim_keeps_nothing)
        return NX_status_tool_outside;
    if (code != 0) return NX_status_bad_value;
    *pieces = taken_list(list);
    return pieces->empty() ? NX_status_tool_outside : 0;
}

int taper_faces(const std::vector<int>& faces, const double origin[3], const double direction[3],
                double angle)
{
    if (faces.empty()) return NX_status_bad_value;
    return kernel_draft_faces(static_cast<int>(faces.size()), faces.data(), origin, direction,
                              angle) == 0
               ? 0
               : NX_status_bad_value;
}

int move_faces(const std::vector<int>& faces, double distance)
{
    // Tested before the list, so a zero distance succeeds even with no faces and never reaches the
    // kernel.
    if (distance == 0) return 0;
    if (faces.empty()) return NX_status_bad_value;
    return kernel_offset_faces(static_cast<int>(faces.size()), faces.data(), distance) == 0
               ? 0
               : NX_status_bad_value;
}

// Either distance may be negative: for offsets 2 and 5 the path sweep passes 5 and -2, which
// leaves the wall from 2 to 5 along the normals.
int thicken(int sheet, double first, double second)
{
    return kernel_thicken_sheet(sheet, first, second, nullptr) == 0 ? 0 : NX_status_bad_value;
}

} // namespace nx
