// Sweeps and solids from faces: SWEENT SWIENT CRSOFA.
#include "platform/kernel/core/access.h"
#include "platform/kernel/core/call.h"
#include "platform/kernel/geometry/vectors.h"
#include "platform/kernel/kernel_ki.h"
#include "platform/kernel/operations/results.h"
#include "platform/kernel/topology/body_edit.h"

#include <BRepBuilderAPI_MakeSolid.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepBuilderAPI_Sewing.hxx>
#include <BRepLib.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <BRepPrimAPI_MakeRevol.hxx>
#include <BRep_Tool.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>

#include <cmath>

using namespace kernel;

namespace {

// What a body sweeps: its one face, its faces, its edges as a wire, or its vertex.
TopoDS_Shape profile_of(const TopoDS_Shape& shape)
{
    TopTools_IndexedMapOfShape faces, edges;
    TopExp::MapShapes(shape, TopAbs_FACE, faces);
    if (faces.Extent() == 1) return faces(1);
    if (faces.Extent() > 1) return shape;
    TopExp::MapShapes(shape, TopAbs_EDGE, edges);
    if (edges.Extent() > 0) {
        BRepBuilderAPI_MakeWire wire;
        for (int i = 1; i <= edges.Extent(); ++i) wire.Add(TopoDS::Edge(edges(i)));
        if (wire.IsDone()) return wire.Wire();
        return shape;
    }
    TopExp_Explorer vertex(shape, TopAbs_VERTEX);
    return vertex.More() ? vertex.Current() : TopoDS_Shape();
}

// The faces the profile's edges swept: every face of the result but the
// profile's own faces and their copies at the sweep's end. (The engine's own
// record of what an edge generated misses edges that touch the axis.)
std::vector<TopoDS_Shape> laterals_of(BRepPrimAPI_MakeSweep& sweep, const TopoDS_Shape& profile)
{
    TopTools_IndexedMapOfShape ends;
    TopExp::MapShapes(profile, TopAbs_FACE, ends);
    TopExp::MapShapes(sweep.LastShape(), TopAbs_FACE, ends);
    std::vector<TopoDS_Shape> out;
    TopTools_IndexedMapOfShape faces;
    TopExp::MapShapes(sweep.Shape(), TopAbs_FACE, faces);
    for (int i = 1; i <= faces.Extent(); ++i)
        if (!ends.Contains(faces(i))) out.push_back(faces(i));
    return out;
}

int finish_sweep(int body, BRepPrimAPI_MakeSweep& sweep, const TopoDS_Shape& profile, int* laterals)
{
    if (!sweep.IsDone()) return KI_cant_do_intersect;
    Import_Sources sources;
    if (int code = capture_sources({body}, &sources)) return code;
    sources.trace = trace_of(sweep);
    const std::vector<TopoDS_Shape> sides = laterals_of(sweep, profile);
    std::vector<int> bodies;
    if (int code = replace_bodies({body}, sweep.Shape(), &sources, &bodies)) return code;
    *laterals = make_tag_list(tags_of_shapes(body, sides));
    return 0;
}

int sweep_linear(int body, const double vector[3], int* laterals)
{
    TopoDS_Shape shape;
    if (int code = shape_of_body(body, &shape)) return code;
    gp_Dir d;
    if (!all_finite(vector, 3)) return KI_bad_argument;
    if (!to_dir(vector, &d)) return KI_distance_too_large;
    const TopoDS_Shape profile = profile_of(shape);
    if (profile.IsNull()) return KI_missing_geom;
    BRepPrimAPI_MakePrism prism(profile, to_vec(vector), false, true);
    return finish_sweep(body, prism, profile, laterals);
}

int sweep_rotational(int body, const double point[3], const double direction[3], double angle,
                     int* laterals)
{
    TopoDS_Shape shape;
    if (int code = shape_of_body(body, &shape)) return code;
    gp_Dir d;
    if (!all_finite(point, 3) || !all_finite(direction, 3) || !std::isfinite(angle))
        return KI_bad_argument;
    if (!to_dir(direction, &d)) return KI_invalid_geometry;
    if (!(angle > 1e-11) || angle > 2 * M_PI + 1e-9) return KI_bad_angle;
    const TopoDS_Shape profile = profile_of(shape);
    if (profile.IsNull()) return KI_missing_geom;
    BRepPrimAPI_MakeRevol revol(profile, gp_Ax1(to_pnt(point), d), std::min(angle, 2 * M_PI));
    return finish_sweep(body, revol, profile, laterals);
}

// Solids from the faces of a list, sewn; new bodies, the faces' bodies unchanged.
int solid_of_faces(int faces_list, int option, int* bodies, int* nbodies, int* state)
{
    const List* list = nullptr;
    if (int code = need_list(faces_list, KI_list_tags, &list)) return code;
    if (option != KI_crsofa_solid || list->ints.empty()) return KI_bad_argument;
    std::vector<int> owners;
    BRepBuilderAPI_Sewing sewing(1e-6);
    for (int face : list->ints) {
        if (int code = check_tag(face, KI_class_face)) return code;
        std::shared_ptr<const Shape_Cache> cache;
        if (int code = body_shape(body_of(face), &cache)) return code;
        const TopoDS_Shape f = part_shape(*cache, face);
        if (f.IsNull()) return KI_missing_geom;
        sewing.Add(f);
        if (std::find(owners.begin(), owners.end(), body_of(face)) == owners.end())
            owners.push_back(body_of(face));
    }
    sewing.Perform();
    Import_Sources sources;
    if (int code = capture_sources(owners, &sources)) return code;
    sources.trace = [&sewing](const TopoDS_Shape& old, std::vector<TopoDS_Shape>* out) {
        out->push_back(sewing.IsModifiedSubShape(old) ? sewing.ModifiedSubShape(old) : old);
    };
    std::vector<int> made;
    for (TopExp_Explorer ex(sewing.SewedShape(), TopAbs_SHELL); ex.More(); ex.Next()) {
        const TopoDS_Shell shell = TopoDS::Shell(ex.Current());
        if (!BRep_Tool::IsClosed(shell)) continue;
        TopoDS_Solid solid = BRepBuilderAPI_MakeSolid(shell).Solid();
        BRepLib::OrientClosedSolid(solid);
        int body = 0;
        if (int code = import_shape(solid, 0, &sources, &body)) return code;
        made.push_back(body);
    }
    *state = made.empty() ? KI_crsofa_not_closed : KI_crsofa_ok;
    *bodies = make_tag_list(made);
    *nbodies = static_cast<int>(made.size());
    return 0;
}

} // namespace

void SWEENT(const int* body, const double vector[3], int* laterals, int* ifail)
{
    Call c("SWEENT", ifail);
    if (!c.check(body, vector, laterals)) return;
    c.in("body", *body).in("vector", vector, 3);
    if (!c.proceed()) return;
    c.run([&]() -> int { return sweep_linear(*body, vector, laterals); }, KI_cant_do_intersect);
    c.out("laterals", *laterals);
}

void SWIENT(const int* body, const double axis_point[3], const double axis_direction[3],
            const double* angle, int* laterals, int* ifail)
{
    Call c("SWIENT", ifail);
    if (!c.check(body, axis_point, axis_direction, angle, laterals)) return;
    c.in("body", *body).in("axis_point", axis_point, 3).in("axis_direction", axis_direction, 3);
    c.in("angle", *angle);
    if (!c.proceed()) return;
    c.run(
        [&]() -> int {
            return sweep_rotational(*body, axis_point, axis_direction, *angle, laterals);
        },
        KI_cant_do_intersect);
    c.out("laterals", *laterals);
}

void CRSOFA(const int* faces, const int* option, int* bodies, int* nbodies, int* state, int* ifail)
{
    Call c("CRSOFA", ifail);
    if (!c.check(faces, option, bodies, nbodies, state)) return;
    c.in("faces", *faces).in("option", *option);
    if (!c.proceed()) return;
    c.run(
        [&]() -> int {
            if (const Fault_Entry* f = c.injected(); f != nullptr && f->kind == Fault_Kind::state) {
                *state = f->code;
                *bodies = make_tag_list({});
                *nbodies = 0;
                return 0;
            }
            return solid_of_faces(*faces, *option, bodies, nbodies, state);
        },
        KI_cant_do_intersect);
    c.out("bodies", *bodies).out("nbodies", *nbodies).out("state", *state);
}
