#include "store_ops/feature_ops/csg_directions.h"

#include <cmath>
#include <vector>

#include "store_ops/feature_ops/primitive_normalise.h"
#include "maths/vecmath.h"

namespace {

// A class value of -1: no class yet; above 0: a leader and the matches it absorbed; -100 - i: a
// member of the class led by direction i.
constexpr int kNoClass = -1;
constexpr int kMemberBase = -100;

struct Direction {
    double* place; // three doubles in the caller's record
    Vec3 d;
    int cls;
    double sign;
    bool done;
};

double dot3(const Vec3& a, const Vec3& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

int tiny_components(const Vec3& v)
{
    int n = 0;
    for (int k = 0; k < 3; ++k) n += std::fabs(v[k]) < CSG_AXIS_COMPONENT_TOL ? 1 : 0;
    return n;
}

bool along_axis(const Vec3& v)
{
    return tiny_components(v) == 2;
}

// Two tiny components: the unit axis of the third, by its sign. One tiny component: zero, the
// other two rescaled to unit length.
Vec3 snapped(Vec3 v)
{
    int tiny = tiny_components(v);
    if (tiny != 1 && tiny != 2) return v;
    for (int k = 0; k < 3; ++k)
        if (std::fabs(v[k]) < CSG_AXIS_COMPONENT_TOL)
            v[k] = 0.0;
        else if (tiny == 2)
            v[k] = v[k] > 0.0 ? 1.0 : -1.0;
    if (tiny == 1) vec_normalise(&v);
    return v;
}

void add_direction(std::vector<Direction>* set, double* place)
{
    Vec3 d{place[0], place[1], place[2]};
    // A zero vector would count as perpendicular to everything and end the squaring of the
    // directions it meets.
    if (tiny_components(d) == 3) return;
    set->push_back(Direction{place, d, kNoClass, 1.0, false});
}

// Every direction of every record: plane normals, axis directions, free directions.
std::vector<Direction> gather(Csg_Operand_Geometry* records, int count)
{
    std::vector<Direction> set;
    for (int r = 0; records != nullptr && r < count; ++r) {
        Csg_Operand_Geometry& g = records[r];
        if (g.excluded) continue;
        for (int k = 0; g.planes != nullptr && k < g.n_planes; ++k)
            add_direction(&set, g.planes + (size_t)k * CSG_PLANE_VALUES);
        for (int k = 0; g.axes != nullptr && k < g.n_axes; ++k)
            add_direction(&set, g.axes + (size_t)k * CSG_AXIS_VALUES + 3);
        for (int k = 0; g.dirs != nullptr && k < g.n_dirs; ++k) add_direction(&set, &g.dirs[k].x);
    }
    return set;
}

// One pass of leader i over the later directions, folding the parallel ones into L.
void absorb_parallel(std::vector<Direction>& set, size_t i, Vec3* L)
{
    for (size_t j = i + 1; j < set.size(); ++j) {
        Direction& dj = set[j];
        double g = dot3(*L, dj.d);
        double o;
        if (std::fabs(g - 1.0) < CSG_PARALLEL_TOL)
            o = 1.0;
        else if (std::fabs(g + 1.0) < CSG_PARALLEL_TOL)
            o = -1.0;
        else
            continue;
        bool leader_on_axis = along_axis(*L);
        if (along_axis(dj.d) && !leader_on_axis) {
            dj.d = snapped(dj.d);
            *L = Vec3{o * dj.d.x, o * dj.d.y, o * dj.d.z};
        } else if (!leader_on_axis) {
            double c = set[i].cls;
            *L = Vec3{(c * L->x + o * dj.d.x) / (c + 1.0), (c * L->y + o * dj.d.y) / (c + 1.0),
                      (c * L->z + o * dj.d.z) / (c + 1.0)};
            vec_normalise(L);
        }
        set[i].cls += 1;
        dj.cls = kMemberBase - static_cast<int>(i);
        dj.sign = o;
    }
}

void form_parallel_classes(std::vector<Direction>& set)
{
    for (size_t i = 0; i < set.size(); ++i) {
        if (set[i].cls != kNoClass) continue;
        set[i].cls = 1;
        set[i].sign = 1.0;
        Vec3 L = snapped(set[i].d);
        absorb_parallel(set, i, &L);
        absorb_parallel(set, i, &L);
        for (int k = 0; k < 3; ++k)
            if (std::fabs(L[k]) < CSG_AXIS_COMPONENT_TOL) L[k] = 0.0;
        vec_normalise(&L);
        set[i].d = L;
    }
}

// Makes J exactly perpendicular to v in the plane of the two, or v to J when J lies along an
// axis and v does not.
void square_pair(Direction& v, Direction& J)
{
    Vec3 M, out;
    if (!along_axis(J.d)) {
        if (vec_cross_unit(v.d, J.d, &M, CSG_PERPENDICULAR_TOL) == 0 &&
            vec_cross_unit(M, v.d, &out, CSG_PERPENDICULAR_TOL) == 0)
            J.d = out;
    } else if (!along_axis(v.d)) {
        if (vec_cross_unit(J.d, v.d, &M, CSG_PERPENDICULAR_TOL) == 0 &&
            vec_cross_unit(M, J.d, &out, CSG_PERPENDICULAR_TOL) == 0)
            v.d = out;
    }
}

void square_perpendicular_leaders(std::vector<Direction>& set)
{
    for (size_t v = 0; v < set.size(); ++v) {
        if (set[v].cls <= 0) continue;
        set[v].done = true;
        for (size_t w = v + 1; w < set.size(); ++w) {
            Direction& J = set[w];
            if (J.cls <= 0 || J.done) continue;
            if (std::fabs(dot3(set[v].d, J.d)) >= CSG_PERPENDICULAR_TOL) continue;
            J.done = true;
            square_pair(set[v], J);
        }
    }
}

void write_back(const std::vector<Direction>& set)
{
    for (const Direction& dir : set) {
        Vec3 d = dir.d;
        double s = 1.0;
        if (dir.cls <= kMemberBase) {
            d = set[static_cast<size_t>(kMemberBase - dir.cls)].d;
            s = dir.sign;
        }
        dir.place[0] = s * d.x;
        dir.place[1] = s * d.y;
        dir.place[2] = s * d.z;
    }
}

} // namespace

int align_csg_directions(Csg_Operand_Geometry* records, int count)
{
    std::vector<Direction> set = gather(records, count);
    form_parallel_classes(set);
    square_perpendicular_leaders(set);
    write_back(set);
    return 0;
}
