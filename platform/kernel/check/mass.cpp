#include "platform/kernel/check/mass.h"

#include "platform/kernel/core/access.h"
#include "platform/kernel/kernel_tokens.h"
#include "platform/kernel/topology/body_edit.h"
#include "platform/kernel/topology/shapes.h"

#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_MakeSolid.hxx>
#include <BRepGProp.hxx>
#include <BndLib_Add3dCurve.hxx>
#include <BndLib_AddSurface.hxx>
#include <Bnd_Box.hxx>
#include <GProp_GProps.hxx>
#include <GeomAdaptor_Curve.hxx>
#include <GeomAdaptor_Surface.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Solid.hxx>

#include <algorithm>
#include <vector>

namespace kernel {
namespace {

// Above this relative error the engine's default integration (fixed points per face, exact for
// planes and the analytic surfaces, not for B-splines) is the answer; at or below it each face is
// integrated adaptively. Below 1e-12 the subdivision no longer gains in double precision.
constexpr double ADAPTIVE_RELATIVE_ERROR = 1e-3;
constexpr double TIGHTEST_RELATIVE_ERROR = 1e-12;

// The relative error each face's share may have for the accuracy asked (0 < accuracy <= 1).
double relative_error(double accuracy)
{
    return std::max(1 - accuracy, TIGHTEST_RELATIVE_ERROR);
}

void surface_props(const TopoDS_Shape& shape, double error, GProp_GProps* area)
{
    if (error > ADAPTIVE_RELATIVE_ERROR)
        BRepGProp::SurfaceProperties(shape, *area);
    else
        BRepGProp::SurfaceProperties(shape, *area, error);
}

// The volume and area of a closed shape within the relative error.
void solid_props(const TopoDS_Shape& shape, double error, GProp_GProps* volume, GProp_GProps* area)
{
    if (error > ADAPTIVE_RELATIVE_ERROR)
        BRepGProp::VolumeProperties(shape, *volume);
    else
        BRepGProp::VolumeProperties(shape, *volume, error);
    surface_props(shape, error, area);
}

// The length of the edges of a sheet or face used by one face only.
double boundary_length(const TopoDS_Shape& shape)
{
    TopTools_IndexedDataMapOfShapeListOfShape edge_faces;
    TopExp::MapShapesAndAncestors(shape, TopAbs_EDGE, TopAbs_FACE, edge_faces);
    double length = 0;
    for (int i = 1; i <= edge_faces.Extent(); ++i) {
        if (edge_faces(i).Extent() != 1) continue;
        GProp_GProps props;
        BRepGProp::LinearProperties(edge_faces.FindKey(i), props);
        length += props.Mass();
    }
    return length;
}

int shape_for(int topology, TopoDS_Shape* shape, int* type)
{
    const Entity* e = find_entity(topology);
    if (e == nullptr) return KI_bad_tag;
    if (e->cls != KI_class_body && e->cls != KI_class_face) return KI_wrong_class;
    std::shared_ptr<const Shape_Cache> cache;
    if (int code = body_shape(body_of(topology), &cache)) return code;
    *shape = part_shape(*cache, topology);
    *type = e->cls == KI_class_face ? KI_body_sheet : e->topo().body_type;
    return shape->IsNull() ? KI_missing_geom : 0;
}

// The amount, centre and inertia of the engine's properties.
void take_props(const GProp_GProps& props, Mass* mass)
{
    mass->amount = props.Mass();
    mass->centre = props.CentreOfMass();
    const gp_Mat m = props.MatrixOfInertia();
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) mass->inertia[3 * r + c] = m.Value(r + 1, c + 1);
}

// A region of a solid: the material its shells bound, each shell's volume signed (a void shell
// takes its cavity away), the area of all its shells.
int region_mass(int region, double error, Mass* mass)
{
    std::shared_ptr<const Shape_Cache> cache;
    if (int code = body_shape(body_of(region), &cache)) return code;
    GProp_GProps material;
    for (int shell : children_of(region)) {
        const TopoDS_Shape s = part_shape(*cache, shell);
        if (s.IsNull() || s.ShapeType() != TopAbs_SHELL) return KI_missing_geom;
        GProp_GProps volume, area;
        solid_props(BRepBuilderAPI_MakeSolid(TopoDS::Shell(s)).Solid(), error, &volume, &area);
        material.Add(volume);
        mass->periphery += area.Mass();
    }
    take_props(material, mass);
    if (mass->amount == 0) mass->centre = gp_Pnt();
    return 0;
}

// The inertia tensor of a mass at its centre c moved to the point o (parallel axes).
void inertia_at(const Mass& m, const gp_XYZ& o, double out[9])
{
    const gp_XYZ d = m.centre.XYZ() - o;
    const double dd = d.SquareModulus();
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            out[3 * r + c] = m.inertia[3 * r + c] +
                             m.amount * ((r == c ? dd : 0) - d.Coord(r + 1) * d.Coord(c + 1));
}

} // namespace

int mass_of(int topology, double accuracy, Mass* mass)
{
    const double error = relative_error(accuracy);
    const Entity* e = find_entity(topology);
    if (e != nullptr && e->cls == KI_class_region) {
        // Only a solid region holds material: the void outside a body has none.
        if (!e->topo().solid) return KI_wrong_class;
        return region_mass(topology, error, mass);
    }
    TopoDS_Shape shape;
    int type = 0;
    if (int code = shape_for(topology, &shape, &type)) return code;
    GProp_GProps props;
    if (type == KI_body_solid) {
        GProp_GProps area;
        solid_props(shape, error, &props, &area);
        mass->periphery = area.Mass();
    } else if (type == KI_body_sheet) {
        surface_props(shape, error, &props);
        mass->periphery = boundary_length(shape);
    } else if (type == KI_body_wire) {
        BRepGProp::LinearProperties(shape, props);
    }
    if (type != KI_body_minimum) take_props(props, mass);
    return 0;
}

int mass_of_all(int n, const int* topologies, double accuracy, Mass* mass)
{
    std::vector<Mass> parts(static_cast<size_t>(n));
    gp_XYZ moment(0, 0, 0);
    for (int i = 0; i < n; ++i) {
        Mass& m = parts[static_cast<size_t>(i)];
        if (int code = mass_of(topologies[i], accuracy, &m)) return code;
        mass->amount += m.amount;
        mass->periphery += m.periphery;
        moment += m.centre.XYZ() * m.amount;
    }
    mass->centre = mass->amount != 0 ? gp_Pnt(moment / mass->amount) : gp_Pnt();
    for (const Mass& m : parts) {
        double at_centre[9];
        inertia_at(m, mass->centre.XYZ(), at_centre);
        for (int k = 0; k < 9; ++k) mass->inertia[k] += at_centre[k];
    }
    return 0;
}

int box_of(int tag, double box[6])
{
    const Entity* e = find_entity(tag);
    if (e == nullptr) return KI_bad_tag;
    Bnd_Box b;
    if (e->is_topology()) {
        std::shared_ptr<const Shape_Cache> cache;
        if (int code = body_shape(body_of(tag), &cache)) return code;
        const TopoDS_Shape s = part_shape(*cache, tag);
        if (s.IsNull()) return KI_missing_geom;
        BRepBndLib::Add(s, b);
    } else if (e->is_geometry()) {
        const Geometry& g = e->geom();
        if (!g.surface.IsNull())
            BndLib_AddSurface::Add(GeomAdaptor_Surface(g.surface), 0.0, b);
        else if (!g.curve.IsNull())
            BndLib_Add3dCurve::Add(GeomAdaptor_Curve(g.curve), 0.0, b);
        else if (e->cls == KI_class_point)
            b.Add(g.point);
        else
            return KI_not_supported;
    } else {
        return KI_wrong_class;
    }
    if (b.IsVoid() || b.IsOpen()) return KI_not_supported;
    b.Get(box[0], box[1], box[2], box[3], box[4], box[5]);
    // The engine pads its boxes by its tolerance; the caller wants the entity's own.
    const double gap = b.GetGap();
    for (int i = 0; i < 3; ++i) box[i] += gap, box[i + 3] -= gap;
    return 0;
}

} // namespace kernel
