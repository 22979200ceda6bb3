/*
 * Builds test shapes with Open CASCADE in millimetres, scales them to kernel units and imports
 * them as bodies, together with the face count, volume and area that serve as outside figures.
 * shape_of picks the construction for a kind; make does the scaling, measuring and import for all
 * of them. Whether a result counts as a solid or a sheet is read from the finished shape, so the
 * sheet constructions must return shells without a solid in them.
 */
#include "tests/support/occt_bodies.h"

#include "platform/kernel/topology/shapes.h"

#include <BRepAdaptor_Surface.hxx>
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeSolid.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepBuilderAPI_Sewing.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <BRepFilletAPI_MakeFillet.hxx>
#include <BRepGProp.hxx>
#include <BRepLib.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCone.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>
#include <BRepPrimAPI_MakeTorus.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <GProp_GProps.hxx>
#include <Geom2d_Line.hxx>
#include <GeomAbs_SurfaceType.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Geom_CylindricalSurface.hxx>
#include <Geom_SphericalSurface.hxx>
#include <Geom_ToroidalSurface.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array2OfPnt.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Shell.hxx>
#include <TopoDS_Solid.hxx>
#include <gp_Ax2.hxx>
#include <gp_Ax3.hxx>
#include <gp_Trsf.hxx>

#include <cmath>
#include <functional>

namespace occt_bodies {

namespace {

// Used twice: as the scale of the shapes and, squared, to convert the one area that is given by
// hand.
constexpr double MM = 0.001; // kernel units per model millimetre

// The face of the shape whose surface is of that type, alone as a shell.
TopoDS_Shape side_alone(const TopoDS_Shape& shape, GeomAbs_SurfaceType type)
{
    // The first face of the type wins and keeps the orientation it has in the shape. If there is
    // none, the null shape returned below makes make stop before the import.
    for (TopExp_Explorer e(shape, TopAbs_FACE); e.More(); e.Next()) {
        const TopoDS_Face& face = TopoDS::Face(e.Current());
        if (BRepAdaptor_Surface(face).GetType() != type) continue;
        BRep_Builder builder;
        TopoDS_Shell shell;
        builder.MakeShell(shell);
        builder.Add(shell, face);
        return shell;
    }
    return {};
}

// A bicubic patch of 10 mm by 10 mm over (u,v) in [0,1] x [0,1], bulging 1 mm; its face's (u,v)
// box runs PATCH_OVERRUN past u = 1, its edges made from their (u,v) lines.
TopoDS_Shape overrun_patch()
{
    TColgp_Array2OfPnt poles(1, 4, 1, 4);
    for (int i = 1; i <= 4; ++i)
        for (int j = 1; j <= 4; ++j) {
            // Evenly spaced poles make x and y linear in the parameters, x = 10u and y = 10v, so a
            // step past u = 1 is a proportional step past x = 10.
            const double x = (i - 1) * 10.0 / 3, y = (j - 1) * 10.0 / 3;
            // Only the four inner poles are raised, so the patch's own border stays flat. The
            // surface passes below them: at u = v = 0.5 it is (3/8 + 3/8) squared, or 0.5625 mm,
            // high.
            const double z = (i == 2 || i == 3) && (j == 2 || j == 3) ? 1.0 : 0.0;
            poles(i, j) = gp_Pnt(x, y, z);
        }
    TColStd_Array1OfReal knots(1, 2);
    knots(1) = 0;
    knots(2) = 1;
    TColStd_Array1OfInteger mults(1, 2);
    // Multiplicity degree + 1 at both ends clamps the surface to its corner poles, and 4 + 4 - 3 -
    // 1 = 4 matches the four poles in each direction.
    mults(1) = mults(2) = 4;
    Handle(Geom_BSplineSurface) surface =
        new Geom_BSplineSurface(poles, knots, knots, mults, mults, 3, 3);
    const double u1 = 1 + PATCH_OVERRUN;
    const gp_Pnt2d corners[4] = {{0, 0}, {u1, 0}, {u1, 1}, {0, 1}};
    BRepBuilderAPI_MakeWire wire;
    for (int k = 0; k < 4; ++k) {
        const gp_Pnt2d a = corners[k], b = corners[(k + 1) % 4];
        // gp_Dir2d normalises the direction, so the line's parameter is distance in (u,v) and the
        // edge runs from 0 to the distance between the corners.
        Handle(Geom2d_Line) line = new Geom2d_Line(a, gp_Dir2d(b.XY() - a.XY()));
        wire.Add(BRepBuilderAPI_MakeEdge(line, surface, 0, a.Distance(b)).Edge());
    }
    BRepBuilderAPI_MakeFace face(surface, wire.Wire());
    TopoDS_Shape shape = face.Shape();
    // Edges made from a (u,v) line on a surface have no space curve yet; this computes them and
    // has to come before the shape is scaled and imported.
    BRepLib::BuildCurves3d(shape);
    BRep_Builder builder;
    TopoDS_Shell shell;
    builder.MakeShell(shell);
    builder.Add(shell, shape);
    return shell;
}

// A plate of 100 x 60 x 5 mm with seven holes of radius 4 mm through it.
TopoDS_Shape seven_hole_plate()
{
    TopoDS_Shape plate = BRepPrimAPI_MakeBox(100, 60, 5).Shape();
    const double at[7][2] = {{15, 15}, {50, 15}, {85, 15}, {15, 45}, {50, 45}, {85, 45}, {50, 30}};
    for (const auto& c : at) {
        // The tool runs from z = -1 to 6, 1 mm beyond both sides of the plate, so its ends never
        // coincide with the plate's faces. Seven holes add a face each to the box's six, making
        // 13.
        const TopoDS_Shape hole =
            BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(c[0], c[1], -1), gp::DZ()), 4, 7).Shape();
        plate = BRepAlgoAPI_Cut(plate, hole).Shape();
    }
    return plate;
}

// A block of 30 x 20 x 10 mm whose four upright edges are blended from radius 2 at the bottom
// to 3 at the top: the blends are B-spline surfaces.
TopoDS_Shape blended_block()
{
    const TopoDS_Shape block = BRepPrimAPI_MakeBox(30, 20, 10).Shape();
    BRepFilletAPI_MakeFillet fillet(block);
    // The explorer reaches an edge through both of its faces, so each comes up twice. The radii
    // depend only on the heights of the end points, so both visits ask for the same blend.
    for (TopExp_Explorer e(block, TopAbs_EDGE); e.More(); e.Next()) {
        const TopoDS_Edge& edge = TopoDS::Edge(e.Current());
        const gp_Pnt a = BRep_Tool::Pnt(TopExp::FirstVertex(edge));
        const gp_Pnt b = BRep_Tool::Pnt(TopExp::LastVertex(edge));
        // Edges with both ends at one height are the block's horizontal ones and stay sharp.
        if (std::abs(a.Z() - b.Z()) < 1e-9) continue;
        // The radii go with the edge's first and last vertex, whichever way it runs: an edge from
        // z = 10 down to 0 gets 3 then 2, which still puts 2 at the bottom.
        fillet.Add(a.Z() < b.Z() ? 2.0 : 3.0, a.Z() < b.Z() ? 3.0 : 2.0, edge);
    }
    return fillet.Shape();
}

// Takes shapes of any kind and collects the faces inside them, so a compound from a boolean or a
// sewing becomes a plain shell. Nothing is joined here: faces share edges only if they already
// did.
TopoDS_Shape shell_of(const std::vector<TopoDS_Shape>& faces)
{
    BRep_Builder builder;
    TopoDS_Shell shell;
    builder.MakeShell(shell);
    for (const TopoDS_Shape& f : faces)
        for (TopExp_Explorer e(f, TopAbs_FACE); e.More(); e.Next()) builder.Add(shell, e.Current());
    return shell;
}

// The cylinder's face from u = -0.5 to 0.5 (radius 5, height 10) whose bottom and top are split
// at u = 0, the halves before it given a period on.
TopoDS_Shape seam_split_patch()
{
    Handle(Geom_CylindricalSurface) surface =
        new Geom_CylindricalSurface(gp_Ax3(gp_Pnt(0, 0, 0), gp::DZ()), 5);
    const double turn = 2 * M_PI;
    // The third run ends at u = 0 and the fourth starts at a full turn, which is the same point in
    // space, as are the last run's end and the first one's start. The wire therefore closes in
    // space while its (u,v) lines jump by a period.
    const gp_Pnt2d runs[6][2] = {{{0, 0}, {0.5, 0}},
                                 {{0.5, 0}, {0.5, 10}},
                                 {{0.5, 10}, {0, 10}},
                                 {{turn, 10}, {turn - 0.5, 10}},
                                 {{turn - 0.5, 10}, {turn - 0.5, 0}},
                                 {{turn - 0.5, 0}, {turn, 0}}};
    BRepBuilderAPI_MakeWire wire;
    for (const auto& r : runs) {
        Handle(Geom2d_Line) line = new Geom2d_Line(r[0], gp_Dir2d(r[1].XY() - r[0].XY()));
        wire.Add(BRepBuilderAPI_MakeEdge(line, surface, 0, r[0].Distance(r[1])).Edge());
    }
    BRepBuilderAPI_MakeFace face(surface, wire.Wire());
    TopoDS_Shape shape = face.Shape();
    BRepLib::BuildCurves3d(shape);
    return shell_of({shape});
}

// The side of a cylinder of radius 5 and height 10 with the shape cut out of it.
TopoDS_Shape side_cut_by(const TopoDS_Shape& tool)
{
    // The side is cut as a shell and not as a solid, so the tool only removes part of the face and
    // leaves no walls of its own.
    const TopoDS_Shape side = side_alone(BRepPrimAPI_MakeCylinder(5, 10).Shape(), GeomAbs_Cylinder);
    return shell_of({BRepAlgoAPI_Cut(side, tool).Shape()});
}

// A solid sphere of radius 5 as its two hemispheres on one surface, sewn at the equator.
TopoDS_Shape two_face_sphere()
{
    Handle(Geom_SphericalSurface) surface = new Geom_SphericalSurface(gp_Ax3(), 5);
    BRepBuilderAPI_Sewing sewing(1e-6);
    sewing.Add(BRepBuilderAPI_MakeFace(surface, 0, 2 * M_PI, -M_PI / 2, 0, 1e-7).Face());
    sewing.Add(BRepBuilderAPI_MakeFace(surface, 0, 2 * M_PI, 0, M_PI / 2, 1e-7).Face());
    sewing.Perform();
    // Sewing may answer with something other than a bare shell, so the shell is searched for;
    // without one there is no solid to make.
    TopExp_Explorer shell(sewing.SewedShape(), TopAbs_SHELL);
    if (!shell.More()) return {};
    TopoDS_Solid solid = BRepBuilderAPI_MakeSolid(TopoDS::Shell(shell.Current())).Solid();
    // Turns the shell if needed so that the solid is the finite inside of the sphere; the other
    // way round its volume would come out negative.
    BRepLib::OrientClosedSolid(solid);
    return solid;
}

// The cylinder's side as three faces on one surface, sewn at their lines.
TopoDS_Shape segmented_band()
{
    Handle(Geom_CylindricalSurface) surface =
        new Geom_CylindricalSurface(gp_Ax3(gp_Pnt(0, 0, 0), gp::DZ()), 5);
    BRepBuilderAPI_Sewing sewing(1e-6);
    const double third = 2 * M_PI / 3;
    // The faces cover 0 to 120, 120 to 240 and 240 to 360 degrees. The last ends in space where
    // the first begins, so sewing closes the band.
    for (int k = 0; k < 3; ++k)
        sewing.Add(
            BRepBuilderAPI_MakeFace(surface, k * third, (k + 1) * third, 0, 10, 1e-7).Face());
    sewing.Perform();
    return shell_of({sewing.SewedShape()});
}

// Sizes and min_radius are in millimetres. The radius is written only by kinds that set one, so
// the box leaves the caller's value alone.
TopoDS_Shape shape_of(Shape_Kind kind, double* min_radius)
{
    const gp_Ax2 z_axis(gp_Pnt(0, 0, 0), gp::DZ());
    switch (kind) {
    case Shape_Kind::box: return BRepPrimAPI_MakeBox(10, 20, 30).Shape();
    case Shape_Kind::cylinder: *min_radius = 5; return BRepPrimAPI_MakeCylinder(5, 10).Shape();
    case Shape_Kind::cone: *min_radius = 2; return BRepPrimAPI_MakeCone(5, 2, 6).Shape();
    case Shape_Kind::sphere: *min_radius = 5; return BRepPrimAPI_MakeSphere(5).Shape();
    case Shape_Kind::torus: *min_radius = 3; return BRepPrimAPI_MakeTorus(z_axis, 10, 3).Shape();
    case Shape_Kind::cylinder_side:
        *min_radius = 5;
        return side_alone(BRepPrimAPI_MakeCylinder(5, 10).Shape(), GeomAbs_Cylinder);
    case Shape_Kind::cone_side:
        *min_radius = 2;
        return side_alone(BRepPrimAPI_MakeCone(5, 2, 6).Shape(), GeomAbs_Cone);
    case Shape_Kind::sphere_side:
        *min_radius = 5;
        return side_alone(BRepPrimAPI_MakeSphere(5).Shape(), GeomAbs_Sphere);
    case Shape_Kind::torus_side:
        *min_radius = 3;
        return side_alone(BRepPrimAPI_MakeTorus(z_axis, 10, 3).Shape(), GeomAbs_Torus);
    case Shape_Kind::overrun_bspline_patch: *min_radius = 10; return overrun_patch();
    case Shape_Kind::seven_hole_plate: *min_radius = 4; return seven_hole_plate();
    case Shape_Kind::blended_block: *min_radius = 2; return blended_block();
    case Shape_Kind::torus_band: {
        *min_radius = 3;
        Handle(Geom_ToroidalSurface) torus = new Geom_ToroidalSurface(gp_Ax3(z_axis), 10, 3);
        // A full turn in u, but only one radian of the tube to either side of its outer equator,
        // so the band closes one way and is open the other.
        return shell_of({BRepBuilderAPI_MakeFace(torus, 0, 2 * M_PI, -1, 1, 1e-7).Face()});
    }
    case Shape_Kind::notched_band:
        *min_radius = 5;
        // The box covers x from 3 to 7 and z from 7 to 12, so it breaks through the top edge on
        // the +x side only. That side holds the cylinder's seam at u = 0, which the notch
        // interrupts.
        return side_cut_by(BRepPrimAPI_MakeBox(gp_Pnt(3, -1, 7), 4, 2, 5).Shape());
    case Shape_Kind::holed_band:
        *min_radius = 1.5;
        // The tool starts on the axis and reaches x = 8, so it pierces the wall once, at x = 5, on
        // the seam and halfway up.
        return side_cut_by(
            BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(0, 0, 5), gp::DX()), 1.5, 8).Shape());
    case Shape_Kind::segmented_band: *min_radius = 5; return segmented_band();
    case Shape_Kind::seam_crossing_patch: {
        *min_radius = 5;
        Handle(Geom_CylindricalSurface) cylinder = new Geom_CylindricalSurface(gp_Ax3(z_axis), 5);
        // The range straddles u = 0, so the patch lies across the seam without an edge there.
        return shell_of({BRepBuilderAPI_MakeFace(cylinder, -0.5, 0.5, 0, 10, 1e-7).Face()});
    }
    case Shape_Kind::seam_crossing_torus: {
        *min_radius = 3;
        Handle(Geom_ToroidalSurface) torus = new Geom_ToroidalSurface(gp_Ax3(z_axis), 10, 3);
        return shell_of({BRepBuilderAPI_MakeFace(torus, -0.5, 0.5, -1, 1, 1e-7).Face()});
    }
    case Shape_Kind::two_face_sphere: *min_radius = 5; return two_face_sphere();
    case Shape_Kind::seam_split_patch: *min_radius = 5; return seam_split_patch();
    }
    // Reached only by a value that is no enumerator; make treats the null shape as a failure.
    return {};
}

} // namespace

// The enumerator's value is the index, so a new kind needs its name at the same place in this
// array.
std::string name(Shape_Kind kind)
{
    const char* names[] = {"box",
                           "cylinder",
                           "cone",
                           "sphere",
                           "torus",
                           "cylinder side",
                           "cone side",
                           "sphere side",
                           "torus side",
                           "overrun B-spline patch",
                           "seven-hole plate",
                           "blended block",
                           "torus band",
                           "notched band",
                           "holed band",
                           "segmented band",
                           "seam-crossing patch",
                           "seam-crossing torus",
                           "two-face sphere",
                           "seam-split patch"};
    return names[static_cast<int>(kind)];
}

Made make(Shape_Kind kind)
{
    Made m;
    TopoDS_Shape shape;
    try {
        shape = shape_of(kind, &m.min_radius);
        if (shape.IsNull()) return m;
        gp_Trsf scale;
        // Scaling about the origin moves positions along with sizes: the 10 x 20 x 30 box becomes
        // 0.01 x 0.02 x 0.03, with a volume of 6e-6.
        scale.SetScale(gp_Pnt(0, 0, 0), MM);
        shape = BRepBuilderAPI_Transform(shape, scale, true).Shape();
    } catch (const Standard_Failure&) {
        // Covers Open CASCADE exceptions from building and scaling only; min_radius may already be
        // set by then.
        return m;
    }
    // A boolean's or blend's result is a compound of its one solid.
    TopExp_Explorer solid(shape, TopAbs_SOLID);
    m.sheet = !solid.More();
    // The solid is taken out before counting and measuring, so that the figures describe exactly
    // the shape that is imported.
    if (!m.sheet) shape = solid.Current();
    for (TopExp_Explorer e(shape, TopAbs_FACE); e.More(); e.Next()) ++m.faces;
    GProp_GProps props;
    // An open sheet encloses nothing, so its volume keeps the default.
    if (!m.sheet) {
        BRepGProp::VolumeProperties(shape, props);
        m.volume = props.Mass();
    }
    GProp_GProps surface;
    BRepGProp::SurfaceProperties(shape, surface);
    // Open CASCADE measures the seam-split patch's loop, with its gap of a period, as the band
    // the patch leaves out; the patch is 10 mm high and 5 x 1 mm wide.
    m.area = kind == Shape_Kind::seam_split_patch ? 50 * MM * MM : surface.Mass();
    // A failed import clears only the body; the counts and measures stay filled in.
    if (kernel::import_shape(shape, 0, nullptr, &m.body) != 0) m.body = 0;
    return m;
}

} // namespace occt_bodies
