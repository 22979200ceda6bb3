/*
 * Builds one of four small solids with Open CASCADE, measures it and imports it into the kernel as
 * a body. shape_of picks the builder, and make then counts the faces, integrates the volume and
 * imports that same shape, so the figures describe what the kernel was given. A builder that does
 * not finish returns a null shape, which make turns into a default result.
 */
#include "tests/support/kernel/bspline_bodies.h"

#include <BRepAdaptor_Surface.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepBuilderAPI_NurbsConvert.hxx>
#include <BRepFilletAPI_MakeFillet.hxx>
#include <BRepGProp.hxx>
#include <BRepOffsetAPI_ThruSections.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRep_Tool.hxx>
#include <GProp_GProps.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Shape.hxx>
#include <gp_Circ.hxx>
#include <gp_Elips.hxx>

#include <cmath>

#include "platform/kernel/topology/shapes.h"

namespace bspline_bodies {
namespace {

// Sizes are written in millimetres and scaled to model units: 10 * MM is 0.01.
constexpr double MM = 1e-3;

TopoDS_Shape converted(const TopoDS_Shape& shape)
{
    // The second argument asks for a copy, so the result does not share geometry with the input.
    BRepBuilderAPI_NurbsConvert convert(shape, true);
    return convert.IsDone() ? convert.Shape() : TopoDS_Shape();
}

// The block with each upright edge blended by a fillet whose radius runs from 1 to 2 mm: the
// blends are B-spline faces that meet the top and bottom faces along B-spline edges.
TopoDS_Shape blended_block()
{
    const TopoDS_Shape block = BRepPrimAPI_MakeBox(10 * MM, 8 * MM, 6 * MM).Shape();
    BRepFilletAPI_MakeFillet fillet(block);
    // The explorer reaches an edge once for each face that holds it, so an upright edge comes up
    // twice, with the same radii both times.
    for (TopExp_Explorer e(block, TopAbs_EDGE); e.More(); e.Next()) {
        TopoDS_Vertex a, b;
        TopExp::Vertices(TopoDS::Edge(e.Current()), a, b);
        const gp_Pnt p = BRep_Tool::Pnt(a), q = BRep_Tool::Pnt(b);
        // An edge is upright when its ends differ in z alone, which picks four of the block's
        // twelve.
        if (std::fabs(p.X() - q.X()) < 1e-12 && std::fabs(p.Y() - q.Y()) < 1e-12)
            fillet.Add(1 * MM, 2 * MM, TopoDS::Edge(e.Current()));
    }
    fillet.Build();
    return fillet.IsDone() ? fillet.Shape() : TopoDS_Shape();
}

// A circle lofted to an ellipse: one closed B-spline side face with its seam, and two caps.
TopoDS_Shape lofted_solid()
{
    const gp_Circ circle(gp_Ax2(gp_Pnt(0, 0, 0), gp::DZ()), 3 * MM);
    const gp_Elips ellipse(gp_Ax2(gp_Pnt(0, 0, 6 * MM), gp::DZ()), 5 * MM, 2 * MM);
    // The flags ask for a closed solid rather than a shell, and a smooth side rather than a ruled
    // one.
    BRepOffsetAPI_ThruSections loft(true, false);
    loft.AddWire(BRepBuilderAPI_MakeWire(BRepBuilderAPI_MakeEdge(circle).Edge()).Wire());
    loft.AddWire(BRepBuilderAPI_MakeWire(BRepBuilderAPI_MakeEdge(ellipse).Edge()).Wire());
    loft.Build();
    return loft.IsDone() ? loft.Shape() : TopoDS_Shape();
}

// Only the box and the cylinder go through converted; the other two are returned as built, so the
// blended block keeps its flat faces as planes.
TopoDS_Shape shape_of(Kind kind)
{
    switch (kind) {
    case Kind::box: return converted(BRepPrimAPI_MakeBox(1 * MM, 2 * MM, 3 * MM).Shape());
    case Kind::cylinder: return converted(BRepPrimAPI_MakeCylinder(2 * MM, 3 * MM).Shape());
    case Kind::blended: return blended_block();
    case Kind::lofted: return lofted_solid();
    }
    return {};
}

} // namespace

std::string name(Kind kind)
{
    switch (kind) {
    case Kind::box: return "B-spline box";
    case Kind::cylinder: return "B-spline cylinder";
    case Kind::blended: return "blended block";
    case Kind::lofted: return "lofted solid";
    }
    return "?";
}

Made make(Kind kind)
{
    Made m;
    const TopoDS_Shape shape = shape_of(kind);
    if (shape.IsNull()) return m;
    for (TopExp_Explorer e(shape, TopAbs_FACE); e.More(); e.Next()) {
        ++m.faces;
        // The comparison yields 0 or 1, so this counts the faces whose orientation is reversed
        // against their surface.
        m.against += e.Current().Orientation() == TopAbs_REVERSED;
        m.bsplines +=
            BRepAdaptor_Surface(TopoDS::Face(e.Current())).GetType() == GeomAbs_BSplineSurface;
    }
    GProp_GProps props;
    BRepGProp::VolumeProperties(shape, props, 1e-10); // adaptive: the blends are curved
    // Mass is the volume at unit density, in cubed model units: the 1 x 2 x 3 mm box gives about
    // 6e-9.
    m.volume = props.Mass();
    // A failed import resets only body to 0; the counts and the volume stay filled in.
    if (kernel::import_shape(shape, 0, nullptr, &m.body) != 0) m.body = 0;
    return m;
}

} // namespace bspline_bodies
