// Clean-up of bodies: OFFABY MERGEN MENDEN SIMPEN SPLTEN.
#include "platform/kernel/core/access.h"
#include "platform/kernel/core/call.h"
#include "platform/kernel/kernel_ki.h"
#include "platform/kernel/operations/results.h"
#include "platform/kernel/topology/body_edit.h"

#include <BRepCheck_Analyzer.hxx>
#include <BRepOffsetAPI_MakeOffsetShape.hxx>
#include <GeomLib_IsPlanarSurface.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Geom_Line.hxx>
#include <Geom_Plane.hxx>
#include <ShapeBuild_ReShape.hxx>
#include <ShapeFix_Shape.hxx>
#include <ShapeUpgrade_ShapeDivideClosed.hxx>
#include <ShapeUpgrade_ShapeDivideContinuity.hxx>
#include <ShapeUpgrade_UnifySameDomain.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>

#include <cmath>

using namespace kernel;

namespace {

int count_of(const TopoDS_Shape& shape, TopAbs_ShapeEnum kind)
{
    TopTools_IndexedMapOfShape map;
    TopExp::MapShapes(shape, kind, map);
    return map.Extent();
}

// The body replaced by an algorithm's result through the history given.
int take_result(int body, const TopoDS_Shape& result, const Shape_Trace& trace)
{
    Import_Sources sources;
    if (int code = capture_sources({body}, &sources)) return code;
    sources.trace = trace;
    std::vector<int> bodies;
    return replace_bodies({body}, result, &sources, &bodies);
}

int merge(int entity)
{
    const int body = body_of(entity);
    TopoDS_Shape shape;
    if (int code = shape_of_body(body, &shape)) return code;
    ShapeUpgrade_UnifySameDomain unify(shape, true, true, false);
    unify.Build();
    const TopoDS_Shape& result = unify.Shape();
    if (count_of(result, TopAbs_FACE) == count_of(shape, TopAbs_FACE) &&
        count_of(result, TopAbs_EDGE) == count_of(shape, TopAbs_EDGE))
        return KI_nothing_merged;
    return take_result(body, result, trace_of(unify.History()));
}

int mend(int body, int* state)
{
    TopoDS_Shape shape;
    if (int code = shape_of_body(body, &shape)) return code;
    if (BRepCheck_Analyzer(shape).IsValid()) {
        *state = KI_mend_done; // nothing to mend
        return 0;
    }
    ShapeFix_Shape fix(shape);
    fix.SetPrecision(1e-7);
    fix.Perform();
    const TopoDS_Shape result = fix.Shape();
    if (!BRepCheck_Analyzer(result).IsValid()) {
        *state = KI_mend_failed;
        return 0;
    }
    *state = KI_mend_done;
    return take_result(body, result, trace_of(fix.Context()->History()));
}

// A plane in place of a B-surface that is flat, facing the same way at its middle.
Handle(Geom_Surface) flat_form(const Handle(Geom_Surface) & s)
{
    if (Handle(Geom_BSplineSurface)::DownCast(s).IsNull()) return {};
    GeomLib_IsPlanarSurface planar(s, 1e-7);
    if (!planar.IsPlanar()) return {};
    gp_Pln plane = planar.Plan();
    double u1, u2, v1, v2;
    s->Bounds(u1, u2, v1, v2);
    gp_Pnt p;
    gp_Vec du, dv;
    s->D1((u1 + u2) / 2, (v1 + v2) / 2, p, du, dv);
    if (du.Crossed(dv).Dot(gp_Vec(plane.Axis().Direction())) < 0)
        plane.SetAxis(plane.Axis().Reversed());
    return new Geom_Plane(plane);
}

// A line in place of a B-curve whose control points lie on one.
Handle(Geom_Curve) straight_form(const Handle(Geom_Curve) & c)
{
    const Handle(Geom_BSplineCurve) b = Handle(Geom_BSplineCurve)::DownCast(c);
    if (b.IsNull()) return {};
    const gp_Pnt a = b->Pole(1), z = b->Pole(b->NbPoles());
    if (a.Distance(z) < 1e-9) return {};
    const gp_Lin line(a, gp_Dir(gp_Vec(a, z)));
    for (int i = 2; i < b->NbPoles(); ++i)
        if (line.Distance(b->Pole(i)) > 1e-9) return {};
    return new Geom_Line(line);
}

// Replaces the entity's geometry; the parameter curves of its fins no longer hold.
void replace_geometry(int holder, int geometry, const std::vector<int>& fins)
{
    const int old = geometry_of(holder);
    edit_entity(holder)->topo().geometry = geometry;
    if (old != 0 && users_of(old).empty()) erase_entity(old);
    for (int fin : fins) edit_entity(fin)->topo().pcurve.Nullify();
}

int simplify(int entity, int option, int* count)
{
    if (option != KI_simplify_geometry) return KI_bad_argument;
    const int body = body_of(entity);
    if (body == 0) return check_topology(entity) ? check_topology(entity) : KI_wrong_class;
    *count = 0;
    for (int face : faces_of(body)) {
        const Entity* g = find_entity(geometry_of(face));
        if (g == nullptr) continue;
        const Handle(Geom_Surface) plane = flat_form(g->geom().surface);
        if (plane.IsNull()) continue;
        std::vector<int> fins;
        for (int loop : children_of(face))
            for (int c : children_of(loop))
                if (find_entity(c)->cls == KI_class_fin) fins.push_back(c);
        replace_geometry(face, add_surface(plane), fins);
        ++*count;
    }
    for (int edge : find_entity(body)->topo().edges) {
        const Entity* g = find_entity(geometry_of(edge));
        if (g == nullptr || g->geom().curve.IsNull()) continue;
        const Handle(Geom_Curve) line = straight_form(g->geom().curve);
        if (line.IsNull()) continue;
        replace_geometry(edge, add_curve(line), fins_of_edge(edge));
        ++*count;
    }
    if (*count > 0) touch_geometry(body);
    return 0;
}

int split(int entity)
{
    const int body = body_of(entity);
    TopoDS_Shape shape;
    if (int code = shape_of_body(body, &shape)) return code;
    ShapeUpgrade_ShapeDivideClosed closed(shape);
    closed.SetNbSplitPoints(1);
    closed.Perform();
    ShapeUpgrade_ShapeDivideContinuity continuity(closed.Result());
    continuity.SetBoundaryCriterion(GeomAbs_C1);
    continuity.Perform();
    Handle(BRepTools_History) history = closed.GetContext()->History();
    history->Merge(continuity.GetContext()->History());
    const TopoDS_Shape result = continuity.Result();
    if (count_of(result, TopAbs_FACE) == count_of(shape, TopAbs_FACE)) return 0;
    return take_result(body, result, trace_of(history));
}

int offset(int body, double distance, double tolerance, int* state)
{
    TopoDS_Shape shape;
    if (int code = shape_of_body(body, &shape)) return code;
    if (!std::isfinite(distance) || !std::isfinite(tolerance)) return KI_bad_argument;
    if (std::fabs(distance) > 1000) return KI_distance_too_large;
    BRepOffsetAPI_MakeOffsetShape maker;
    maker.PerformByJoin(shape, distance, std::max(tolerance * 1e-3, 1e-7));
    if (!maker.IsDone() || maker.Shape().IsNull()) {
        *state = KI_offset_failed;
        return 0;
    }
    *state = KI_offset_ok;
    return take_result(body, maker.Shape(), trace_of(maker));
}

bool injected_state(const Call& c, int* state)
{
    const Fault_Entry* f = c.injected();
    if (f == nullptr || f->kind != Fault_Kind::state) return false;
    *state = f->code;
    return true;
}

} // namespace

void OFFABY(const int* body, const double* distance, const int* arg1, const int* arg2,
            const int* arg3, const int* arg4, const double* tolerance, const int* limit, int* state,
            int* ifail)
{
    Call c("OFFABY", ifail);
    if (!c.check(body, distance, arg1, arg2, arg3, arg4, tolerance, limit, state)) return;
    c.in("body", *body).in("distance", *distance).in("arg1", *arg1).in("arg2", *arg2);
    c.in("arg3", *arg3).in("arg4", *arg4).in("tolerance", *tolerance).in("limit", *limit);
    if (!c.proceed()) return;
    c.run([&]() -> int {
        if (injected_state(c, state)) return 0;
        if (int code = check_tag(*body, KI_class_body)) return code;
        return offset(*body, *distance, *tolerance, state);
    });
    c.out("state", *state);
}

void MERGEN(const int* entity, int* ifail)
{
    Call c("MERGEN", ifail);
    if (!c.check(entity)) return;
    c.in("entity", *entity);
    if (!c.proceed()) return;
    c.run([&]() -> int {
        if (int code = check_topology(*entity)) return code;
        return merge(*entity);
    });
}

void MENDEN(const int* body, int* state, int* ifail)
{
    Call c("MENDEN", ifail);
    if (!c.check(body, state)) return;
    c.in("body", *body);
    if (!c.proceed()) return;
    c.run([&]() -> int {
        if (int code = check_tag(*body, KI_class_body)) return code;
        if (injected_state(c, state)) return 0;
        return mend(*body, state);
    });
    c.out("state", *state);
}

void SIMPEN(const int* entity, const int* option, int* count, int* ifail)
{
    Call c("SIMPEN", ifail);
    if (!c.check(entity, option, count)) return;
    c.in("entity", *entity).in("option", *option);
    if (!c.proceed()) return;
    c.run([&]() -> int { return simplify(*entity, *option, count); });
    c.out("count", *count);
}

void SPLTEN(const int* entity, int* ifail)
{
    Call c("SPLTEN", ifail);
    if (!c.check(entity)) return;
    c.in("entity", *entity);
    if (!c.proceed()) return;
    c.run([&]() -> int {
        if (int code = check_topology(*entity)) return code;
        return split(*entity);
    });
}
