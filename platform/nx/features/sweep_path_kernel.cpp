// The kernel work of a sweep along a path: its profile (the section chained into a closed loop
// and its planar face, else each section curve a wire; a tube's disc or annulus at the path's
// free end, square to it) swept along the first guide string by the kernel; a path extrusion's
// thin wall between the section grown by its two offsets.
#include "platform/nx/features/modelling.h"
#include "platform/nx/features/sweep_model.h"

#include "platform/kernel/kernel_ki.h"
#include "platform/kernel/kernel_solids.h"
#include "platform/kernel/kernel_tokens.h"
#include "platform/nx/bodies/kernel_curves.h"
#include "platform/nx/core/sweep_rules.h"
#include "platform/nx/features/sweep_kernel.h"
#include "platform/nx/objects/access.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

using namespace nx;

namespace {

struct Ends {
    double start[3] = {0, 0, 0}, end[3] = {0, 0, 0};
    double start_tangent[3] = {0, 0, 0}, end_tangent[3] = {0, 0, 0};
};

int ends_of(int curve, Ends* e)
{
    double range[2];
    int periodic = 0, ifail = 0;
    ENCUPA(&curve, range, &periodic, &ifail);
    const int one = 1;
    double v[6];
    if (ifail == 0) ENPOPC(&curve, &range[0], &one, v, &ifail);
    std::memcpy(e->start, v, sizeof e->start);
    std::memcpy(e->start_tangent, v + 3, sizeof e->start_tangent);
    if (ifail == 0) ENPOPC(&curve, &range[1], &one, v, &ifail);
    std::memcpy(e->end, v, sizeof e->end);
    std::memcpy(e->end_tangent, v + 3, sizeof e->end_tangent);
    return ifail;
}

double gap(const double* a, const double* b)
{
    return std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]);
}

void delete_all(const std::vector<int>& entities)
{
    for (int k : entities) delete_kernel_entities({k});
}

// Kernel curves of the objects, each run as reversed says (none: as they are).
int kernel_curves(const Part& part, const std::vector<tag_t>& tags,
                  const std::vector<bool>& reversed, std::vector<int>* curves)
{
    for (size_t i = 0; i < tags.size(); ++i) {
        const Object* o = alive_object(store(), tags[i]);
        int curve = 0;
        if (o == nullptr || make_kernel_curve(*o, i < reversed.size() && reversed[i],
                                              kernel_scale(part), &curve) != 0) {
            delete_all(*curves);
            curves->clear();
            return NX_status_bad_value;
        }
        curves->push_back(curve);
    }
    return 0;
}

// A closed loop of the section: its curves in order, and whether each runs reversed.
struct Loop_Order {
    std::vector<size_t> order;
    std::vector<bool> reversed;
};

// The curves run into closed loops, each curve in one; false when they do not.
bool loop_orders(const std::vector<Ends>& ends, double tolerance, std::vector<Loop_Order>* loops)
{
    std::vector<bool> used(ends.size(), false);
    for (size_t first = 0; first < ends.size(); ++first) {
        if (used[first]) continue;
        used[first] = true;
        Loop_Order l{{first}, {false}};
        const double* tail = ends[first].end;
        while (gap(tail, ends[first].start) > tolerance) {
            size_t next = ends.size();
            bool back = false;
            for (size_t i = 0; i < ends.size() && next == ends.size(); ++i) {
                if (used[i]) continue;
                if (gap(ends[i].start, tail) <= tolerance)
                    next = i;
                else if (gap(ends[i].end, tail) <= tolerance)
                    next = i, back = true;
            }
            if (next == ends.size()) return false;
            used[next] = true;
            l.order.push_back(next);
            l.reversed.push_back(back);
            tail = back ? ends[next].start : ends[next].end;
        }
        loops->push_back(std::move(l));
    }
    return !loops->empty();
}

// The loop's kernel curves in its order; turned runs the whole loop the other way.
int loop_curves(const Part& part, const std::vector<tag_t>& section, const Loop_Order& l,
                bool turned, std::vector<int>* curves)
{
    std::vector<tag_t> tags;
    std::vector<bool> senses;
    for (size_t k = 0; k < l.order.size(); ++k) {
        const size_t j = turned ? l.order.size() - 1 - k : k;
        tags.push_back(section[l.order[j]]);
        senses.push_back(l.reversed[j] != turned);
    }
    return kernel_curves(part, tags, senses, curves);
}

// The plane of a closed loop: Newell's normal of points along it (twice its area along the
// normal), and their centre.
bool loop_plane(const std::vector<int>& loop, double normal[3], double point[3])
{
    std::vector<double> all;
    for (int c : loop) {
        double range[2];
        int periodic = 0, ifail = 0;
        ENCUPA(&c, range, &periodic, &ifail);
        constexpr int samples = 16;
        for (int i = 0; ifail == 0 && i < samples; ++i) {
            const double t = range[0] + (range[1] - range[0]) * i / samples;
            const int nderivs = 0;
            double p[3];
            ENPOPC(&c, &t, &nderivs, p, &ifail);
            all.insert(all.end(), p, p + 3);
        }
        if (ifail != 0) return false;
    }
    const size_t n = all.size() / 3;
    for (int k = 0; k < 3; ++k) normal[k] = point[k] = 0;
    for (size_t i = 0; i < n; ++i) {
        const double* a = &all[3 * i];
        const double* b = &all[3 * ((i + 1) % n)];
        normal[0] += (a[1] - b[1]) * (a[2] + b[2]);
        normal[1] += (a[2] - b[2]) * (a[0] + b[0]);
        normal[2] += (a[0] - b[0]) * (a[1] + b[1]);
        for (int k = 0; k < 3; ++k) point[k] += a[k] / static_cast<double>(n);
    }
    return std::hypot(normal[0], normal[1], normal[2]) > 0;
}

// The section's closed loops in one plane, the one of largest area first and the others (its
// holes) run against it, with the plane's unit normal and the first loop's centre; false
// (nothing made) when the curves do not close into loops.
bool section_loops(const Part& part, const std::vector<tag_t>& section,
                   std::vector<std::vector<int>>* loops, double normal[3], double point[3])
{
    std::vector<int> plain;
    if (kernel_curves(part, section, {}, &plain) != 0) return false;
    std::vector<Ends> ends(plain.size());
    bool ok = true;
    for (size_t i = 0; i < plain.size() && ok; ++i) ok = ends_of(plain[i], &ends[i]) == 0;
    delete_all(plain);
    std::vector<Loop_Order> orders;
    if (!ok || !loop_orders(ends, part.tolerance * kernel_scale(part), &orders)) return false;
    std::vector<std::vector<int>> made(orders.size());
    std::vector<std::array<double, 6>> planes(orders.size());
    size_t outer = 0;
    for (size_t i = 0; i < orders.size() && ok; ++i) {
        ok = loop_curves(part, section, orders[i], false, &made[i]) == 0 &&
             loop_plane(made[i], planes[i].data(), planes[i].data() + 3);
        if (ok && std::hypot(planes[i][0], planes[i][1], planes[i][2]) >
                      std::hypot(planes[outer][0], planes[outer][1], planes[outer][2]))
            outer = i;
    }
    const double* area = planes[outer].data();
    const double size = std::hypot(area[0], area[1], area[2]);
    for (int k = 0; k < 3 && ok; ++k) normal[k] = area[k] / size, point[k] = area[k + 3];
    for (size_t i = 0; i < orders.size() && ok; ++i) {
        const double* a = planes[i].data();
        if (i == outer || a[0] * normal[0] + a[1] * normal[1] + a[2] * normal[2] < 0) continue;
        delete_all(made[i]);
        made[i].clear();
        ok = loop_curves(part, section, orders[i], true, &made[i]) == 0;
    }
    if (!ok) {
        for (const std::vector<int>& m : made) delete_all(m);
        return false;
    }
    loops->push_back(made[outer]);
    for (size_t i = 0; i < made.size(); ++i)
        if (i != outer) loops->push_back(made[i]);
    return true;
}

int tag_list(const std::vector<int>& tags)
{
    const int type = KI_list_tags;
    int list = 0, ifail = 0;
    CRLIST(&type, &list, &ifail);
    const int position = 1, count = static_cast<int>(tags.size());
    if (ifail == 0 && count > 0) PTTGLI(&list, &position, &count, tags.data(), &ifail);
    return ifail == 0 ? list : 0;
}

// The planar sheet the loops bound (the first the outside). 0 or a status.
int planar_sheet(const std::vector<std::vector<int>>& loops, const double point[3],
                 const double normal[3], double tolerance, int* sheet)
{
    int surface = 0, ifail = 0;
    CRPLSU(point, normal, &surface, &ifail);
    std::vector<int> lists;
    for (const std::vector<int>& l : loops) lists.push_back(tag_list(l));
    const int loops_list = tag_list(lists);
    int face = 0, state = 0;
    if (ifail == 0 && loops_list != 0) {
        const int spcurves = 0, check = 1, option = KI_crtsfa_repair;
        CRTSFA(&surface, &spcurves, &loops_list, &tolerance, &tolerance, &check, &option, sheet,
               &face, &state, &ifail);
    }
    delete_all(lists);
    delete_kernel_entities({loops_list});
    if (ifail == 0 && state == KI_face_ok && *sheet != 0) return 0;
    delete_kernel_entities({surface});
    return NX_status_bad_value;
}

// A section's profiles: the face its closed loops bound when a solid is asked for, else a wire
// body of each curve.
int section_profiles(const Part& part, const Object& f, const std::vector<tag_t>& section,
                     std::vector<int>* profiles)
{
    const double tolerance = part.tolerance * kernel_scale(part);
    std::vector<std::vector<int>> loops;
    double normal[3], point[3];
    if (f.values[0] != 0 && section_loops(part, section, &loops, normal, point)) {
        int sheet = 0;
        const int status = planar_sheet(loops, point, normal, tolerance, &sheet);
        if (status != 0)
            for (const std::vector<int>& l : loops) delete_all(l);
        if (status == 0) profiles->push_back(sheet);
        return status;
    }
    std::vector<int> curves;
    if (int status = kernel_curves(part, section, {}, &curves)) return status;
    for (int c : curves) {
        const int noptions = 0;
        int body = 0, ifail = 0, copy = c;
        CRBYGE(&copy, &noptions, nullptr, nullptr, &body, &ifail);
        if (ifail != 0) {
            delete_all(*profiles);
            profiles->clear();
            return NX_status_bad_value;
        }
        profiles->push_back(body);
    }
    return 0;
}

// The free end of the path (the first end no other curve meets; a closed path's first start)
// and the path's direction there.
bool free_end(const std::vector<Ends>& ends, double tolerance, double point[3], double axis[3])
{
    const auto meets = [&](size_t self, const double* p) {
        for (size_t j = 0; j < ends.size(); ++j)
            if (j != self &&
                (gap(ends[j].start, p) <= tolerance || gap(ends[j].end, p) <= tolerance))
                return true;
        return false;
    };
    for (size_t i = 0; i <= ends.size(); ++i) {
        const bool closed = i == ends.size();
        const Ends& e = ends[closed ? 0 : i];
        const bool at_start = closed || !meets(i, e.start);
        if (!at_start && meets(i, e.end)) continue;
        std::memcpy(point, at_start ? e.start : e.end, 3 * sizeof(double));
        std::memcpy(axis, at_start ? e.start_tangent : e.end_tangent, 3 * sizeof(double));
        return std::hypot(axis[0], axis[1], axis[2]) > 0;
    }
    return false;
}

// The tube's disc (an annulus when inner > 0) at the path's free end, square to it.
int tube_profile(const Part& part, const std::vector<int>& path, double outer, double inner,
                 int* sheet)
{
    const double s = kernel_scale(part), tolerance = part.tolerance * s;
    if (!std::isfinite(outer) || !std::isfinite(inner) || !(outer > 0) || inner < 0 ||
        !(inner < outer))
        return NX_status_bad_value;
    std::vector<Ends> ends(path.size());
    for (size_t i = 0; i < path.size(); ++i)
        if (ends_of(path[i], &ends[i]) != 0) return NX_status_bad_value;
    double point[3], axis[3];
    if (!free_end(ends, tolerance, point, axis)) return NX_status_bad_value;
    std::vector<std::vector<int>> loops;
    // The hole's circle runs the other way round.
    const double against[3] = {-axis[0], -axis[1], -axis[2]};
    for (double diameter : {outer, inner}) {
        if (!(diameter > 0)) continue;
        const double radius = diameter * s / 2;
        int circle = 0, ifail = 0;
        CRCICU(point, loops.empty() ? axis : against, &radius, &circle, &ifail);
        if (ifail != 0) return NX_status_bad_value;
        loops.push_back({circle});
    }
    return planar_sheet(loops, point, axis, tolerance, sheet);
}

// Each profile replaced in place by what it sweeps along the guide.
int sweep_all(const Part& part, const Object& f, const std::vector<int>& guide,
              const std::vector<int>& profiles)
{
    const int attitude =
        f.model.sweep.form == NX_SWEEP_FORM_FREE ? KI_sweep_fixed : KI_sweep_follow_guide;
    for (int p : profiles)
        if (kernel_sweep_along_guide(p, static_cast<int>(guide.size()), guide.data(), attitude,
                                     part.tolerance * kernel_scale(part)) != 0) {
            delete_all(profiles);
            return NX_status_bad_value;
        }
    return 0;
}

int body_type_of(int body)
{
    int type = 0, ifail = 0;
    ENBYTY(&body, &type, &ifail);
    return ifail == 0 ? type : 0;
}

// The section's profiles, a solid's face grown in its plane by grow, swept along the guide.
int swept_section(const Part& part, const Object& f, const std::vector<tag_t>& section,
                  const std::vector<int>& guide, double grow, std::vector<int>* bodies)
{
    if (int status = section_profiles(part, f, section, bodies)) return status;
    if (grow != 0 && body_type_of(bodies->front()) == KI_body_sheet &&
        kernel_offset_profile(bodies->front(), grow) != 0) {
        delete_all(*bodies);
        bodies->clear();
        return NX_status_bad_value;
    }
    return sweep_all(part, f, guide, *bodies);
}

// The path extrusion's bodies: the section swept, or with offsets (lo below hi) a thin wall
// between its face grown by hi and by lo (the outer sweep less the inner one), an open
// section's sheets thickened between the two along their normals.
int walled_section(const Part& part, const Object& f, const std::vector<tag_t>& section,
                   const std::vector<int>& guide, double lo, double hi, std::vector<int>* bodies)
{
    if (int status = swept_section(part, f, section, guide, hi, bodies)) return status;
    if (lo == 0 && hi == 0) return 0;
    if (body_type_of(bodies->front()) != KI_body_solid) {
        for (int b : *bodies)
            if (int status = thicken(b, hi, -lo)) return status;
        return 0;
    }
    std::vector<int> inner;
    if (int status = swept_section(part, f, section, guide, lo, &inner)) return status;
    const int tools = tag_list(inner);
    int results = 0, n = 0, ifail = tools == 0 ? KI_bad_argument : 0;
    if (ifail == 0) SUBBYS(&bodies->front(), &tools, &results, &n, &ifail);
    delete_kernel_entities({tools});
    if (ifail != 0) delete_all(inner);
    if (ifail == 0) delete_kernel_entities({results});
    // The inner sweep must leave one wall: not nothing, not pieces.
    return ifail == 0 && n == 1 ? 0 : NX_status_bad_value;
}

int place_bodies(Part& part, Object& f, const std::vector<int>& bodies)
{
    for (size_t i = 0; i < bodies.size(); ++i) {
        Object* o = place_body(part, f, i, bodies[i]);
        if (o == nullptr) return NX_status_tags_exhausted;
        if (i == 0) f.reference = o->tag;
    }
    return 0;
}

} // namespace

int nx::apply_path_sweep(Part& part, Object& f, const std::vector<double>& t)
{
    const Sweep_Path& p = f.model.sweep;
    std::string problem;
    if (check_sweep_path(p, f.inputs.size(), &problem) != 0 || f.values.size() != 1)
        return NX_status_bad_value;
    const bool tube = p.form == NX_SWEEP_FORM_TUBE;
    if (t.size() != (p.form == NX_SWEEP_FORM_FREE ? 0u : 2u)) return NX_status_bad_value;
    // A path extrusion's offsets in either order; equal ones other than 0 leave no wall.
    const double s = kernel_scale(part);
    const bool path_form = p.form == NX_SWEEP_FORM_PATH;
    const double lo = path_form ? std::min(t[0], t[1]) * s : 0;
    const double hi = path_form ? std::max(t[0], t[1]) * s : 0;
    if (!std::isfinite(lo) || !std::isfinite(hi) || (lo == hi && lo != 0))
        return NX_status_bad_value;
    // The first guide string alone is the path.
    const auto guides = static_cast<long>(sweep_string_objects(p.guide));
    const auto first = f.inputs.begin();
    const std::vector<tag_t> path(first, first + p.guide.counts[0]);
    const std::vector<tag_t> section(
        first + guides, first + guides + static_cast<long>(sweep_string_objects(p.section)));
    std::vector<int> guide;
    if (int status = kernel_curves(part, path, {}, &guide)) return status;
    std::vector<int> bodies;
    int status = 0;
    if (tube) {
        int sheet = 0;
        status = tube_profile(part, guide, t[0], t[1], &sheet);
        if (status == 0) bodies.push_back(sheet);
        if (status == 0) status = sweep_all(part, f, guide, bodies);
    } else {
        status = walled_section(part, f, section, guide, lo, hi, &bodies);
    }
    if (status == 0) status = place_bodies(part, f, bodies);
    delete_all(guide);
    return status;
}
