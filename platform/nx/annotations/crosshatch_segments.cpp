// Crosshatch boundaries chained into closed polygons in the crosshatch's plane, and the hatch
// lines clipped to the region an odd number of them enclose.
#include "platform/nx/annotations/crosshatch_geometry.h"

#include "platform/nx/core/curve_rules.h"
#include "platform/nx/drafting/dimension_geometry.h"
#include "platform/nx/nx_uf_crosshatch.h"
#include "platform/nx/objects/access.h"

#include <algorithm>
#include <cmath>

namespace nx {
namespace {

using Loop = std::vector<Hatch_Point>;

constexpr double pi = 3.14159265358979323846;
constexpr double degree = pi / 180;
// A normal component this small makes the plane parallel to a principal one.
constexpr double principal_slack = 1e-9;
// A loop's area (as |Newell normal| / 2) below this fraction of its box's squared size, and a
// piece shorter than this fraction of the region's box, count as none.
constexpr double relative_nothing = 1e-12;

double separation(const Hatch_Point& a, const Hatch_Point& b)
{
    return std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]);
}

// Model curves of a drawing crosshatch are seen through its member view; curves on the drawing
// keep their own coordinates.
Plane_Map seen_map(const Hatch_Setting& setting, const Object& curve)
{
    Object seer;
    seer.drafting.drawing = setting.drawing;
    UF_DRF_object_s through;
    through.object_view_tag = setting.view;
    return plane_map(seer, through, curve);
}

// One curve's points in the crosshatch's space: model coordinates, or drawing x, y and 0.
int seen_curve(const Hatch_Setting& setting, tag_t tag, Loop* points)
{
    int status = 0;
    const Object* curve = alive(tag, &status);
    if (curve == nullptr) return status;
    if (setting.drawing == NULL_TAG) return flatten_curve(*curve, setting.tolerance, points);
    const Plane_Map map = seen_map(setting, *curve);
    if (const int s = flatten_curve(*curve, setting.tolerance / map.scale, points)) return s;
    for (Hatch_Point& p : *points) {
        double plane[2];
        map_point(map, p.data(), plane);
        p = {plane[0], plane[1], 0};
    }
    return 0;
}

// Appends the curve's points (forward or reversed) after the chain's last, which they start at.
void append(const Loop& curve, bool reversed, Loop* loop)
{
    if (reversed)
        loop->insert(loop->end(), curve.rbegin() + 1, curve.rend());
    else
        loop->insert(loop->end(), curve.begin() + 1, curve.end());
}

// The curves of one boundary chained in their order, each either way round, the last meeting the
// first; the loop without its closing point. False when they do not close.
bool chain(const std::vector<Loop>& curves, double meet, Loop* loop)
{
    auto meets = [meet](const Hatch_Point& a, const Hatch_Point& b) {
        return separation(a, b) <= meet;
    };
    const Loop& first = curves.front();
    bool reversed = false;
    if (curves.size() > 1) {
        const Loop& next = curves[1];
        const bool end_meets =
            meets(first.back(), next.front()) || meets(first.back(), next.back());
        reversed = !end_meets;
        if (!end_meets && !meets(first.front(), next.front()) && !meets(first.front(), next.back()))
            return false;
    }
    loop->assign(1, reversed ? first.back() : first.front());
    append(first, reversed, loop);
    for (size_t i = 1; i < curves.size(); ++i) {
        const Loop& c = curves[i];
        if (!meets(c.front(), loop->back()) && !meets(c.back(), loop->back())) return false;
        append(c, !meets(c.front(), loop->back()), loop);
    }
    if (loop->size() < 2 || !meets(loop->back(), loop->front())) return false;
    loop->pop_back();
    return true;
}

// Newell's normal of a loop: twice its area along the normal.
Hatch_Point newell(const Loop& loop)
{
    Hatch_Point n = {0, 0, 0};
    for (size_t i = 0; i < loop.size(); ++i) {
        const Hatch_Point& a = loop[i];
        const Hatch_Point& b = loop[(i + 1) % loop.size()];
        n[0] += (a[1] - b[1]) * (a[2] + b[2]);
        n[1] += (a[2] - b[2]) * (a[0] + b[0]);
        n[2] += (a[0] - b[0]) * (a[1] + b[1]);
    }
    return n;
}

double box_size(const std::vector<Loop>& loops)
{
    double lo[3] = {HUGE_VAL, HUGE_VAL, HUGE_VAL}, hi[3] = {-HUGE_VAL, -HUGE_VAL, -HUGE_VAL};
    for (const Loop& l : loops)
        for (const Hatch_Point& p : l)
            for (int i = 0; i < 3; ++i)
                lo[i] = std::min(lo[i], p[i]), hi[i] = std::max(hi[i], p[i]);
    return std::hypot(hi[0] - lo[0], hi[1] - lo[1], hi[2] - lo[2]);
}

// The unit normal of the loops' plane (of the loop enclosing most), its largest component
// positive; false when they enclose no area.
bool plane_normal(const std::vector<Loop>& loops, Hatch_Point* normal)
{
    double best = 0;
    for (const Loop& l : loops) {
        const Hatch_Point n = newell(l);
        const double length = std::hypot(n[0], n[1], n[2]);
        if (length > best) best = length, *normal = n;
    }
    const double size = box_size(loops);
    if (!(best > relative_nothing * size * size)) return false;
    int axis = 0;
    for (int i = 1; i < 3; ++i)
        if (std::fabs((*normal)[i]) > std::fabs((*normal)[axis])) axis = i;
    const double sign = (*normal)[axis] < 0 ? -1 : 1;
    for (double& c : *normal) c *= sign / best;
    return true;
}

// A model crosshatch's loops in its plane's coordinates: two principal coordinates when the plane
// is parallel to a principal one, else its frame about the first curve's start.
bool to_plane(const std::vector<Loop>& loops, const Hatch_Point& origin, double meet,
              std::vector<Hatch_Polygon>* polygons)
{
    Hatch_Point n;
    if (!plane_normal(loops, &n)) return false;
    for (const Loop& l : loops)
        for (const Hatch_Point& p : l)
            if (std::fabs((p[0] - origin[0]) * n[0] + (p[1] - origin[1]) * n[1] +
                          (p[2] - origin[2]) * n[2]) > meet)
                return false;
    int dropped = -1;
    for (int k = 0; k < 3; ++k)
        if (std::fabs(n[(k + 1) % 3]) <= principal_slack &&
            std::fabs(n[(k + 2) % 3]) <= principal_slack)
            dropped = k;
    const double plane[plane_value_count + 1] = {origin[0], origin[1], origin[2], n[0],
                                                 n[1],      n[2],      1};
    double frame[9];
    datum_plane_matrix(plane, frame);
    for (const Loop& l : loops) {
        Hatch_Polygon& polygon = polygons->emplace_back();
        for (const Hatch_Point& p : l) {
            if (dropped >= 0) {
                const int a = dropped == 0 ? 1 : 0, b = dropped == 2 ? 1 : 2;
                polygon.push_back({p[a], p[b]});
                continue;
            }
            const double d[3] = {p[0] - origin[0], p[1] - origin[1], p[2] - origin[2]};
            polygon.push_back({d[0] * frame[0] + d[1] * frame[1] + d[2] * frame[2],
                               d[0] * frame[3] + d[1] * frame[4] + d[2] * frame[5]});
        }
    }
    return true;
}

} // namespace

int boundary_polygons(const Hatch_Setting& setting, const std::vector<int>& counts,
                      const std::vector<tag_t>& curves, std::vector<Hatch_Polygon>* polygons)
{
    polygons->clear();
    std::vector<Loop> loops;
    size_t next = 0, points_taken = 0;
    for (int count : counts) {
        std::vector<Loop> seen(static_cast<size_t>(count));
        for (Loop& points : seen) {
            if (const int s = seen_curve(setting, curves[next++], &points)) return s;
            points_taken += points.size();
            if (points_taken > static_cast<size_t>(NX_CROSSHATCH_POINTS_MAX))
                return NX_status_bad_value;
        }
        if (!chain(seen, setting.meet_tolerance, &loops.emplace_back())) return NX_status_bad_value;
    }
    if (setting.drawing == NULL_TAG) {
        Loop first;
        if (const int s = seen_curve(setting, curves.front(), &first)) return s;
        return to_plane(loops, first.front(), setting.meet_tolerance, polygons)
                   ? 0
                   : NX_status_bad_value;
    }
    for (const Loop& l : loops) {
        Hatch_Polygon& polygon = polygons->emplace_back();
        for (const Hatch_Point& p : l) polygon.push_back({p[0], p[1]});
    }
    return 0;
}

namespace {

// The region's box: its corner lo, its far corner hi.
struct Box2 {
    double lo[2] = {HUGE_VAL, HUGE_VAL}, hi[2] = {-HUGE_VAL, -HUGE_VAL};
};

Box2 box_of(const std::vector<Hatch_Polygon>& polygons)
{
    Box2 b;
    for (const Hatch_Polygon& polygon : polygons)
        for (const auto& p : polygon)
            for (int i = 0; i < 2; ++i)
                b.lo[i] = std::min(b.lo[i], p[i]), b.hi[i] = std::max(b.hi[i], p[i]);
    return b;
}

// The hatch lines' frame: along their direction, across them (offsets from the centre's line),
// the first line's number and how many there are.
struct Hatch_Frame {
    double along[2] = {1, 0}, across[2] = {0, 1};
    double centre_offset = 0;
    double distance = 1;
    long long first = 0, count = 0;
};

double dot2(const double a[2], const std::array<double, 2>& p)
{
    return a[0] * p[0] + a[1] * p[1];
}

// What the edges give each hatch line: its crossings, as places along it, and the stretches
// where an edge runs along it.
struct Line_Hits {
    std::vector<double> crossings;
    std::vector<std::array<double, 2>> along;
};

// An edge along the line at a multiple of the distance: a stretch of boundary, not a piece.
void edge_along(const Hatch_Frame& f, double s, double ta, double tb, double slack,
                std::vector<Line_Hits>* lines)
{
    const long long k = std::llround(s / f.distance);
    if (k < f.first || k >= f.first + f.count ||
        !(std::fabs(static_cast<double>(k) * f.distance - s) <= slack))
        return;
    (*lines)[static_cast<size_t>(k - f.first)].along.push_back(
        {std::min(ta, tb), std::max(ta, tb)});
}

// Every crossing of a polygon edge with a hatch line, as its place along the line. An edge
// crosses the line at offset s when one end lies above s and the other not, so a line through a
// vertex counts it once for the two edges meeting there and every loop crosses a line an even
// number of times. False once the crossings of all polygons so far (*total) pass what
// NX_CROSSHATCH_PIECES_MAX pieces take.
bool crossings(const Hatch_Polygon& polygon, const Hatch_Frame& f, double slack,
               std::vector<Line_Hits>* lines, size_t* total)
{
    for (size_t i = 0; i < polygon.size(); ++i) {
        const auto& a = polygon[i];
        const auto& b = polygon[(i + 1) % polygon.size()];
        const double sa = dot2(f.across, a) - f.centre_offset,
                     sb = dot2(f.across, b) - f.centre_offset;
        const double ta = dot2(f.along, a), tb = dot2(f.along, b);
        const double lo = std::min(sa, sb), hi = std::max(sa, sb);
        if (!(hi - lo > slack)) {
            edge_along(f, 0.5 * (sa + sb), ta, tb, slack, lines);
            continue;
        }
        const long long k0 = std::max(f.first, static_cast<long long>(std::floor(lo / f.distance)));
        const long long k1 =
            std::min(f.first + f.count - 1, static_cast<long long>(std::ceil(hi / f.distance)));
        for (long long k = k0; k <= k1; ++k) {
            const double s = static_cast<double>(k) * f.distance;
            if ((sa > s) == (sb > s)) continue;
            if (++*total > 2 * static_cast<size_t>(NX_CROSSHATCH_PIECES_MAX)) return false;
            (*lines)[static_cast<size_t>(k - f.first)].crossings.push_back(
                ta + (tb - ta) * (s - sa) / (sb - sa));
        }
    }
    return true;
}

// Whether a piece runs along a boundary edge: a line on an edge parallel to it touches the region
// only there, whichever side the crossings' rule puts it on.
bool on_boundary(const std::vector<std::array<double, 2>>& along, double t0, double t1,
                 double slack)
{
    return std::any_of(along.begin(), along.end(), [&](const std::array<double, 2>& a) {
        return a[0] - slack <= t0 && t1 <= a[1] + slack;
    });
}

} // namespace

int hatch_pieces(const std::vector<Hatch_Polygon>& polygons, double angle, double distance,
                 std::vector<int>* line_pieces, std::vector<double>* pieces)
{
    line_pieces->clear();
    pieces->clear();
    const Box2 box = box_of(polygons);
    if (!(box.hi[0] >= box.lo[0])) return 0;
    // A region doubles cannot measure across gives no hatch to trust.
    if (!std::isfinite(std::hypot(box.hi[0] - box.lo[0], box.hi[1] - box.lo[1])))
        return NX_status_bad_value;
    Hatch_Frame f;
    const double a = angle * degree;
    f.along[0] = std::cos(a), f.along[1] = std::sin(a);
    f.across[0] = -f.along[1], f.across[1] = f.along[0];
    const std::array<double, 2> centre = {0.5 * (box.lo[0] + box.hi[0]),
                                          0.5 * (box.lo[1] + box.hi[1])};
    f.centre_offset = dot2(f.across, centre);
    f.distance = distance;
    // The lines the box's corners span across; every place along and across a line within
    // doubles (a region near their limits could give hatch ends past them).
    double lo = HUGE_VAL, hi = -HUGE_VAL;
    for (double x : {box.lo[0], box.hi[0]})
        for (double y : {box.lo[1], box.hi[1]}) {
            const double s = dot2(f.across, {x, y}) - f.centre_offset;
            if (!std::isfinite(s) || !std::isfinite(dot2(f.along, {x, y})))
                return NX_status_bad_value;
            lo = std::min(lo, s), hi = std::max(hi, s);
        }
    const double first = std::ceil(lo / distance), last = std::floor(hi / distance);
    if (!std::isfinite(first) || !std::isfinite(last) || !(last - first < NX_CROSSHATCH_LINES_MAX))
        return NX_status_bad_value;
    f.first = static_cast<long long>(first);
    f.count = static_cast<long long>(last - first) + 1;
    if (f.count <= 0) return 0;
    std::vector<Line_Hits> lines(static_cast<size_t>(f.count));
    const double size = std::hypot(box.hi[0] - box.lo[0], box.hi[1] - box.lo[1]);
    const double shortest = relative_nothing * size;
    size_t total = 0;
    for (const Hatch_Polygon& polygon : polygons)
        if (!crossings(polygon, f, shortest, &lines, &total)) return NX_status_bad_value;
    for (size_t k = 0; k < lines.size(); ++k) {
        std::vector<double>& t = lines[k].crossings;
        std::sort(t.begin(), t.end());
        const double s =
            static_cast<double>(f.first + static_cast<long long>(k)) * distance + f.centre_offset;
        int count = 0;
        for (size_t i = 0; i + 1 < t.size(); i += 2) {
            if (!(t[i + 1] - t[i] > shortest) ||
                on_boundary(lines[k].along, t[i], t[i + 1], shortest))
                continue;
            for (double at : {t[i], t[i + 1]})
                for (int c = 0; c < 2; ++c) pieces->push_back(at * f.along[c] + s * f.across[c]);
            ++count;
        }
        if (count > 0) line_pieces->push_back(count);
    }
    return 0;
}

} // namespace nx
