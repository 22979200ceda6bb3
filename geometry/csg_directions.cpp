#include "geometry/csg_directions.h"

#include <cmath>
#include <vector>

namespace {

constexpr double kAxisZero = 1e-10;
constexpr double kParallel = 1e-7;
constexpr double kPerpendicular = 1e-4;
// Class value of a direction in no class yet; members hold kMember - leader.
constexpr int kNoClass = -1;
constexpr int kMember = -100;

// One direction of the working set and where it came from.
struct Direction {
    Vec3 d;
    double* place; // its three doubles in a plane or axis entry, or
    Vec3* vec;     // the direction entry itself
};

int small_components(const Vec3& v)
{
    return (std::fabs(v.x) < kAxisZero) + (std::fabs(v.y) < kAxisZero) +
           (std::fabs(v.z) < kAxisZero);
}

bool along_axis(const Vec3& v)
{
    return small_components(v) == 2;
}

// Two small components: the axis; one: that component 0, the others to unit length.
void snap_direction(Vec3* v)
{
    const int small = small_components(*v);
    if (small != 1 && small != 2) return;
    for (int k = 0; k < 3; ++k)
        if (std::fabs((*v)[k]) < kAxisZero) (*v)[k] = 0.0;
    if (small == 2) {
        for (int k = 0; k < 3; ++k)
            if ((*v)[k] != 0.0) (*v)[k] = (*v)[k] > 0.0 ? 1.0 : -1.0;
        return;
    }
    vec_normalise(v);
}

void add_direction(const Vec3& d, double* place, Vec3* vec, std::vector<Direction>* set)
{
    // A zero direction has no class and no perpendicular.
    if (d.x == 0.0 && d.y == 0.0 && d.z == 0.0) return;
    set->push_back(Direction{d, place, vec});
}

void add_entry(double* place, std::vector<Direction>* set)
{
    add_direction(Vec3{place[0], place[1], place[2]}, place, nullptr, set);
}

std::vector<Direction> gather_directions(Csg_Operand_Geometry* records, int count)
{
    std::vector<Direction> set;
    for (int r = 0; records && r < count; ++r) {
        Csg_Operand_Geometry& g = records[r];
        if (g.excluded == 1) continue;
        for (int k = 0; g.planes && k < g.n_planes; ++k)
            add_entry(&g.planes[CSG_PLANE_VALUES * k], &set);
        for (int k = 0; g.axes && k < g.n_axes; ++k)
            add_entry(&g.axes[CSG_AXIS_VALUES * k + 3], &set);
        for (int k = 0; g.dirs && k < g.n_dirs; ++k)
            add_direction(g.dirs[k], nullptr, &g.dirs[k], &set);
    }
    return set;
}

} // namespace

namespace {

struct Squaring {
    std::vector<Direction> set;
    std::vector<int> cls;
    std::vector<double> sign;
    std::vector<int> done;
};

// One comparison of the leader's running direction L with direction j.
void match_direction(Squaring* s, int i, int j, Vec3* L)
{
    Vec3& dj = s->set[j].d;
    const double g = point_dot(*L, dj);
    double o;
    if (std::fabs(g - 1.0) < kParallel)
        o = 1.0;
    else if (std::fabs(g + 1.0) < kParallel)
        o = -1.0;
    else
        return;
    if (along_axis(dj) && !along_axis(*L)) {
        snap_direction(&dj);
        *L = Vec3{o * dj.x, o * dj.y, o * dj.z};
    } else if (!along_axis(dj) && !along_axis(*L)) {
        const double c = s->cls[i];
        *L = Vec3{(c * L->x + o * dj.x) / (c + 1), (c * L->y + o * dj.y) / (c + 1),
                  (c * L->z + o * dj.z) / (c + 1)};
        vec_normalise(L);
    }
    s->cls[i] += 1;
    s->cls[j] = kMember - i;
    s->sign[j] = o;
}

// Direction i leads a class of the later directions parallel to it.
void lead_class(Squaring* s, int i)
{
    const int n = static_cast<int>(s->set.size());
    s->cls[i] = 1;
    s->sign[i] = 1.0;
    Vec3 L = s->set[i].d;
    snap_direction(&L);
    for (int pass = 0; pass < 2; ++pass)
        for (int j = i + 1; j < n; ++j) match_direction(s, i, j, &L);
    for (int k = 0; k < 3; ++k)
        if (std::fabs(L[k]) < kAxisZero) L[k] = 0.0;
    vec_normalise(&L);
    s->set[i].d = L;
}

// The leader j made exactly perpendicular to the leader v, in the plane of
// the two; when j lies along an axis, v is turned instead.
void square_pair(Squaring* s, int v, int j)
{
    Vec3& dv = s->set[v].d;
    Vec3& dj = s->set[j].d;
    Vec3 m, turned;
    if (!along_axis(dj)) {
        if (vec_cross_unit(dv, dj, &m, kPerpendicular) != 0 ||
            vec_cross_unit(m, dv, &turned, kPerpendicular) != 0)
            return;
        dj = turned;
        snap_direction(&dj);
    } else if (!along_axis(dv)) {
        if (vec_cross_unit(dj, dv, &m, kPerpendicular) != 0 ||
            vec_cross_unit(m, dj, &turned, kPerpendicular) != 0)
            return;
        dv = turned;
        snap_direction(&dv);
    }
}

void square_perpendicular_leaders(Squaring* s)
{
    const int n = static_cast<int>(s->set.size());
    for (int v = 0; v < n; ++v) {
        if (s->cls[v] <= 0) continue;
        s->done[v] = 1;
        for (int w = v + 1; w < n; ++w) {
            if (s->cls[w] <= 0 || s->done[w] ||
                !(std::fabs(point_dot(s->set[v].d, s->set[w].d)) < kPerpendicular))
                continue;
            s->done[w] = 1;
            square_pair(s, v, w);
        }
    }
}

void write_back(const Squaring& s)
{
    for (size_t j = 0; j < s.set.size(); ++j) {
        const int leader = s.cls[j] > 0 ? static_cast<int>(j) : kMember - s.cls[j];
        const Vec3& d = s.set[leader].d;
        const Vec3 out{s.sign[j] * d.x, s.sign[j] * d.y, s.sign[j] * d.z};
        if (s.set[j].vec) {
            *s.set[j].vec = out;
        } else {
            s.set[j].place[0] = out.x;
            s.set[j].place[1] = out.y;
            s.set[j].place[2] = out.z;
        }
    }
}

} // namespace

int align_csg_directions(Csg_Operand_Geometry* records, int count)
{
    Squaring s;
    s.set = gather_directions(records, count);
    const size_t n = s.set.size();
    s.cls.assign(n, kNoClass);
    s.sign.assign(n, 1.0);
    s.done.assign(n, 0);
    for (size_t i = 0; i < n; ++i)
        if (s.cls[i] == kNoClass) lead_class(&s, static_cast<int>(i));
    square_perpendicular_leaders(&s);
    write_back(s);
    return 0;
}
