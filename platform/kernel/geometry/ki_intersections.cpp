// Intersections of surfaces: INSUSU.
#include "platform/kernel/core/access.h"
#include "platform/kernel/core/call.h"
#include "platform/kernel/kernel_ki.h"

#include <GeomAPI_IntSS.hxx>
#include <Standard_Failure.hxx>

#include <vector>

using namespace kernel;

namespace {

constexpr double intersection_tolerance = 1e-7;

// Each curve of the intersection becomes an intersection curve: a curve of its own type whose
// B-spline form the kernel does not give out (only points along it).
int intersect_surfaces(int first, int second, int* ncurves, int* curves)
{
    int code = 0;
    const Geometry* a = need_surface(first, &code);
    if (a == nullptr) return code;
    const Geometry* b = need_surface(second, &code);
    if (b == nullptr) return code;
    std::vector<int> tags;
    try {
        GeomAPI_IntSS intersection(a->surface, b->surface, intersection_tolerance);
        if (!intersection.IsDone()) return KI_cant_do_intersect;
        for (int i = 1; i <= intersection.NbLines(); ++i) {
            Entity& e = create_entity(KI_class_curve);
            Geometry g;
            g.curve = intersection.Line(i);
            g.type = KI_curve_intersection;
            e.data = g;
            tags.push_back(e.tag);
        }
    } catch (const Standard_Failure&) {
        return KI_cant_do_intersect;
    }
    *ncurves = static_cast<int>(tags.size());
    *curves = make_tag_list(tags);
    return 0;
}

} // namespace

void INSUSU(const int* surface1, const int* surface2, int* ncurves, int* curves, int* ifail)
{
    Call c("INSUSU", ifail);
    if (!c.check(surface1, surface2, ncurves, curves)) return;
    c.in("surface1", *surface1).in("surface2", *surface2);
    if (!c.proceed()) return;
    c.run([&]() -> int { return intersect_surfaces(*surface1, *surface2, ncurves, curves); });
    c.out("ncurves", *ncurves).out("curves", *curves);
}
