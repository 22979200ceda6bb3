/*
 * Rebuilds a part's geometry as Open CASCADE shapes, sends them through an XCAF document to a STEP
 * file and reads that file into plain structs, so that both sides can be compared as text lines. A
 * flat run goes from part_items to step_round_trip, and item_line prints either side. An assembly
 * run goes from part_components to assembly_step_round_trip and placed_solid_line. Arcs, splines
 * and bodies are built from their tags at write time, so the part must still be loaded then.
 * Lengths are in part units; kernel bodies, kept in metres, are scaled on the way in.
 */
#include "tests/support/xcaf_reference/xcaf_reference.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <BRepGProp.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <GProp_GProps.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_Circle.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <IFSelect_ReturnStatus.hxx>
#include <Interface_Static.hxx>
#include <STEPCAFControl_Reader.hxx>
#include <STEPCAFControl_Writer.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <TCollection_AsciiString.hxx>
#include <TCollection_ExtendedString.hxx>
#include <TDF_LabelSequence.hxx>
#include <TDataStd_Name.hxx>
#include <TDocStd_Document.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopLoc_Location.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Vertex.hxx>
#include <XCAFApp_Application.hxx>
#include <XCAFDoc_DocumentTool.hxx>
#include <XCAFDoc_LayerTool.hxx>
#include <XCAFDoc_ShapeTool.hxx>
#include <gp_Trsf.hxx>

#include <cmath>
#include <memory>
#include <sstream>

#include "platform/kernel/topology/shapes.h"
#include "platform/nx/nx_uf.h"

namespace xcaf_reference {
namespace {

// Gives a fresh document from the application that the whole process shares. The application keeps
// the document open until Close is called on it, so dropping the handle alone does not end its
// life.
Handle(TDocStd_Document) new_document()
{
    Handle(TDocStd_Document) doc;
    XCAFApp_Application::GetApplication()->NewDocument("MDTV-XCAF", doc);
    return doc;
}

// The converted string is a temporary that dies at the end of the return statement, so its
// characters must be copied into the std::string there and not handed out as a pointer.
std::string text_of(const TCollection_ExtendedString& s)
{
    return TCollection_AsciiString(s).ToCString();
}

// Metres of the kernel layer a unit of the display part.
double metres_per_unit()
{
    // The units come from the display part, not from the part that owns an item, so the two must
    // agree for body sizes to come out right. Every answer but English counts as millimetres.
    int units = UF_PART_METRIC;
    UF_PART_ask_units(UF_PART_ask_display_part(), &units);
    return units == UF_PART_ENGLISH ? 0.0254 : 0.001;
}

// The arc as a trimmed circle in absolute coordinates, or a null handle when the arc or its matrix
// cannot be read. shape_of and describe both build on it, so the written edge and the reported
// ends come from the same curve.
Handle(Geom_Curve) arc_curve(tag_t object)
{
    UF_CURVE_arc_t arc;
    double m[9];
    if (UF_CURVE_ask_arc_data(object, &arc) != 0 ||
        UF_CSYS_ask_matrix_values(arc.matrix_tag, m) != 0)
        return nullptr;
    // NX gives the centre in the matrix's frame: c0 X + c1 Y + c2 Z absolute.
    double centre[3] = {0, 0, 0};
    // The rows of m are the frame's axes X, Y and Z, so this multiplies by the transpose. With X =
    // (0,1,0), Y = (-1,0,0), Z = (0,0,1) and a stored centre (5,2,0), the absolute centre is 5 X +
    // 2 Y = (-2,5,0).
    for (int i = 0; i < 3; ++i)
        for (int row = 0; row < 3; ++row) centre[i] += arc.arc_center[row] * m[3 * row + i];
    // gp_Ax2 takes the normal before the X direction, hence row 2 ahead of row 0. The X direction
    // fixes where angle zero lies, so the start and end angles would shift with any other choice.
    const gp_Ax2 axes(gp_Pnt(centre[0], centre[1], centre[2]), gp_Dir(m[6], m[7], m[8]),
                      gp_Dir(m[0], m[1], m[2]));
    return new Geom_TrimmedCurve(new Geom_Circle(axes, arc.radius), arc.start_angle, arc.end_angle);
}

// The spline's knots as distinct values and multiplicities, its poles and weights.
Handle(Geom_Curve) spline_curve(tag_t object)
{
    UF_CURVE_spline_t sp;
    // The knot and pole arrays belong to the caller once the query succeeds. They are put under
    // owners straight after it, so each later way out frees them, an Open CASCADE exception
    // included.
    if (UF_CURVE_ask_spline_data(object, &sp) != 0) return nullptr;
    std::unique_ptr<double, void (*)(void*)> knots(sp.knots, UF_free), poles(sp.poles, UF_free);
    std::vector<double> distinct;
    std::vector<int> counts;
    // The flat knot list has poles + order entries, and Open CASCADE wants each value once with
    // its count. For 5 poles of order 4 the nine knots 0 0 0 0 1 2 2 2 2 become the values 0, 1, 2
    // with counts 4, 1, 4. Equality is exact, so knots that differ in the last bit stay separate.
    for (int i = 0; i < sp.num_poles + sp.order; ++i) {
        if (distinct.empty() || sp.knots[i] != distinct.back()) {
            distinct.push_back(sp.knots[i]);
            counts.push_back(0);
        }
        ++counts.back();
    }
    TColgp_Array1OfPnt p(1, sp.num_poles);
    TColStd_Array1OfReal w(1, sp.num_poles), k(1, static_cast<int>(distinct.size()));
    TColStd_Array1OfInteger mult(1, static_cast<int>(distinct.size()));
    for (int i = 0; i < sp.num_poles; ++i) {
        // Each pole is four doubles with the coordinates already multiplied by the weight, while
        // Open CASCADE takes the plain point and the weight apart. A stored (2,4,0,2) becomes the
        // point (1,2,0) with weight 2. The arrays here count from 1, hence i + 1.
        const double* h = sp.poles + 4 * i;
        p.SetValue(i + 1, gp_Pnt(h[0] / h[3], h[1] / h[3], h[2] / h[3]));
        w.SetValue(i + 1, h[3]);
    }
    for (size_t i = 0; i < distinct.size(); ++i) {
        k.SetValue(static_cast<int>(i) + 1, distinct[i]);
        mult.SetValue(static_cast<int>(i) + 1, counts[i]);
    }
    Handle(Geom_BSplineCurve) curve = new Geom_BSplineCurve(p, w, k, mult, sp.order - 1);
    // A spline used over its full knot range is returned as it is; one used over a shorter range
    // is wrapped in a trim, which keeps all the poles and limits the parameters.
    if (sp.start_param == curve->FirstParameter() && sp.end_param == curve->LastParameter())
        return curve;
    return new Geom_TrimmedCurve(curve, sp.start_param, sp.end_param);
}

// The body's (a sheet's or a solid's) kernel body as a shape in the part's units.
TopoDS_Shape body_shape_of(tag_t object)
{
    int body = 0;
    std::shared_ptr<const kernel::Shape_Cache> cache;
    // The shared pointer keeps the cached shape alive while it is being transformed. Each failure
    // gives a null shape, which the callers test for.
    if (nx_body_kernel_body(object, &body) != 0 || kernel::body_shape(body, &cache) != 0 ||
        cache->shape.IsNull())
        return TopoDS_Shape();
    gp_Trsf scale;
    // The factor turns metres into part units about the origin: 1 / 0.001 = 1000 for a metric
    // part, so an edge of 0.05 m becomes 50 mm.
    scale.SetScale(gp_Pnt(0, 0, 0), 1.0 / metres_per_unit());
    // The last argument asks for copied geometry, so the result does not share it with the
    // kernel's cached shape.
    return BRepBuilderAPI_Transform(cache->shape, scale, true).Shape();
}

// Passes a failed curve on as a null shape, so that MakeEdge is not called with a null handle.
TopoDS_Shape curve_edge(const Handle(Geom_Curve) & curve)
{
    return curve.IsNull() ? TopoDS_Shape() : TopoDS_Shape(BRepBuilderAPI_MakeEdge(curve).Edge());
}

// Points and lines are made from the item's coordinates alone; the other kinds go back to
// item.object. An item that was read back has no object, so an arc, spline or body from a
// read-back cannot be written again this way.
TopoDS_Shape shape_of(const Item& item)
{
    const gp_Pnt a(item.points[0], item.points[1], item.points[2]);
    const gp_Pnt b(item.points[3], item.points[4], item.points[5]);
    switch (item.kind) {
    case Kind::point: return BRepBuilderAPI_MakeVertex(a).Vertex();
    case Kind::line: return BRepBuilderAPI_MakeEdge(a, b).Edge();
    case Kind::arc: return curve_edge(arc_curve(item.object));
    case Kind::spline: return curve_edge(spline_curve(item.object));
    case Kind::sheet:
    case Kind::solid: return body_shape_of(item.object);
    }
    return TopoDS_Shape();
}

bool add_item(const Handle(TDocStd_Document) & doc, const Item& item)
{
    Handle(XCAFDoc_ShapeTool) shapes = XCAFDoc_DocumentTool::ShapeTool(doc->Main());
    Handle(XCAFDoc_LayerTool) layers = XCAFDoc_DocumentTool::LayerTool(doc->Main());
    const TopoDS_Shape shape = shape_of(item);
    if (shape.IsNull()) return false;
    // The false keeps a compound as one shape instead of splitting it into an assembly, so one
    // item gives one label to hang the name and layers on.
    const TDF_Label label = shapes->AddShape(shape, false);
    if (!item.name.empty()) TDataStd_Name::Set(label, item.name.c_str());
    // Each call adds a layer to the label and keeps the earlier ones, so an item may be on
    // several.
    for (const std::string& layer : item.layers)
        layers->SetLayer(label, TCollection_ExtendedString(layer.c_str()));
    return true;
}

// Mass() stands for the area here, because SurfaceProperties integrates over the faces with unit
// density.
double area_of(const TopoDS_Shape& shape)
{
    GProp_GProps props;
    BRepGProp::SurfaceProperties(shape, props);
    return props.Mass();
}

// A solid's volume, and its centre into centre[0..2].
double volume_of(const TopoDS_Shape& shape, double* centre)
{
    // The same Mass() is a volume after VolumeProperties. The centre is that of the volume, not of
    // the bounding box or the faces.
    GProp_GProps props;
    BRepGProp::VolumeProperties(shape, props);
    const gp_Pnt c = props.CentreOfMass();
    centre[0] = c.X();
    centre[1] = c.Y();
    centre[2] = c.Z();
    return props.Mass();
}

void read_edge(const TopoDS_Edge& edge, Item* item)
{
    TopoDS_Vertex v0, v1;
    // The true takes the edge's orientation into account, so a reversed edge still gives its start
    // first and its end second. Without it the two ends could be swapped against the part's own
    // view.
    TopExp::Vertices(edge, v0, v1, true);
    const gp_Pnt a = BRep_Tool::Pnt(v0), b = BRep_Tool::Pnt(v1);
    const double xyz[6] = {a.X(), a.Y(), a.Z(), b.X(), b.Y(), b.Z()};
    std::copy(xyz, xyz + 6, item->points);
    const BRepAdaptor_Curve curve(edge);
    // Line is the fallback: an edge that is neither a circle nor a B-spline is reported as a line
    // with its two end points.
    item->kind = Kind::line;
    if (curve.GetType() == GeomAbs_Circle) {
        item->kind = Kind::arc;
        item->radius = curve.Circle().Radius();
    } else if (curve.GetType() == GeomAbs_BSplineCurve) {
        item->kind = Kind::spline;
        item->poles = curve.NbPoles();
        item->degree = curve.Degree();
    }
}

// The item of one shape of the read-back: its kind, its points, its name and layers.
bool read_item(const Handle(TDocStd_Document) & doc, const TDF_Label& label, Item* item)
{
    Handle(XCAFDoc_ShapeTool) shapes = XCAFDoc_DocumentTool::ShapeTool(doc->Main());
    Handle(XCAFDoc_LayerTool) layers = XCAFDoc_DocumentTool::LayerTool(doc->Main());
    const TopoDS_Shape shape = shapes->GetShape(label);
    TopExp_Explorer faces(shape, TopAbs_FACE), edges(shape, TopAbs_EDGE),
        vertices(shape, TopAbs_VERTEX);
    // The order of these tests matters. A solid also holds faces, edges and vertices, and a sheet
    // holds edges and vertices, so the richest kind must be looked for first. An edge or vertex
    // item takes the first one found.
    if (TopExp_Explorer(shape, TopAbs_SOLID).More()) {
        item->kind = Kind::solid;
        item->volume = volume_of(shape, item->points);
    } else if (faces.More()) {
        item->kind = Kind::sheet;
        item->area = area_of(shape);
    } else if (edges.More()) {
        read_edge(TopoDS::Edge(edges.Current()), item);
    } else if (vertices.More()) {
        const gp_Pnt a = BRep_Tool::Pnt(TopoDS::Vertex(vertices.Current()));
        item->points[0] = a.X();
        item->points[1] = a.Y();
        item->points[2] = a.Z();
    } else {
        return false;
    }
    Handle(TDataStd_Name) name;
    // A label with no name attribute leaves the item's name empty, and likewise no layers leaves
    // the list empty; neither makes the read fail.
    if (label.FindAttribute(TDataStd_Name::GetID(), name)) item->name = text_of(name->Get());
    Handle(TColStd_HSequenceOfExtendedString) held;
    if (layers->GetLayers(label, held) && !held.IsNull())
        for (int i = 1; i <= held->Length(); ++i) item->layers.push_back(text_of(held->Value(i)));
    return true;
}

bool write_step(const std::vector<Item>& items, const std::string& path, std::string* error)
{
    Handle(TDocStd_Document) doc = new_document();
    // One item without a shape stops the whole write before a file is made, and the error names
    // its kind. The comma in the return sets the text and then yields false.
    for (const Item& item : items)
        if (!add_item(doc, item))
            return *error = std::string("no shape of a ") + kind_name(item.kind), false;
    Interface_Static::SetCVal("write.step.schema", "AP242DIS");
    STEPCAFControl_Writer writer;
    // Names and layers travel to the file when these modes are on; the reader in step_round_trip
    // sets the same two.
    writer.SetNameMode(true);
    writer.SetLayerMode(true);
    if (!writer.Transfer(doc, STEPControl_AsIs))
        return *error = "the transfer to STEP failed", false;
    if (writer.Write(path.c_str()) != IFSelect_RetDone)
        return *error = "the STEP write failed", false;
    XCAFApp_Application::GetApplication()->Close(doc);
    return true;
}

} // namespace

const char* kind_name(Kind kind)
{
    switch (kind) {
    case Kind::point: return "point";
    case Kind::line: return "line";
    case Kind::arc: return "arc";
    case Kind::spline: return "spline";
    case Kind::sheet: return "sheet";
    case Kind::solid: return "solid";
    }
    // Reached for a value outside the enumerators. The switch has no default, which lets a
    // compiler warn when a new kind is added without a word here.
    return "";
}

std::string item_line(const Item& item)
{
    std::ostringstream out;
    // Rounding makes tiny differences from the STEP trip vanish from the text: -1e-9 rounds to -0,
    // which equals 0 and prints as 0. The stream then prints its default six significant digits,
    // so 1234.5678 shows as 1234.57 and large values compare more coarsely than 1e-6.
    const auto rounded = [](double v) {
        const double r = std::round(v * 1e6) / 1e6;
        return r == 0 ? 0.0 : r; // no "-0"
    };
    std::string layers;
    for (const std::string& l : item.layers) layers += (layers.empty() ? "" : ",") + l;
    out << item.name << " " << kind_name(item.kind) << " " << layers;
    // Bodies print no coordinates here, a point prints three and a curve six. A solid's centre
    // sits in points[0..2] too, but it follows the volume further down.
    const int coordinates = item.kind == Kind::sheet || item.kind == Kind::solid
                                ? 0
                                : (item.kind == Kind::point ? 3 : 6);
    for (int i = 0; i < coordinates; ++i) out << " " << rounded(item.points[i]);
    if (item.kind == Kind::arc) out << " r " << rounded(item.radius);
    if (item.kind == Kind::spline) out << " poles " << item.poles << " degree " << item.degree;
    if (item.kind == Kind::sheet) out << " area " << rounded(item.area);
    if (item.kind == Kind::solid)
        out << " volume " << rounded(item.volume) << " centre " << rounded(item.points[0]) << " "
            << rounded(item.points[1]) << " " << rounded(item.points[2]);
    return out.str();
}

namespace {

// The object's own view: a curve's ends, an arc's radius, a spline's poles and degree, a
// sheet's area.
void describe(tag_t o, Item* item)
{
    // A query that fails leaves the fields it would have filled at their defaults, and the item is
    // still listed, so the gap shows up in the comparison and not as an error.
    switch (item->kind) {
    case Kind::point: UF_CURVE_ask_point_data(o, item->points); break;
    case Kind::line: {
        UF_CURVE_line_t l;
        if (UF_CURVE_ask_line_data(o, &l) != 0) break;
        std::copy(l.start_point, l.start_point + 3, item->points);
        std::copy(l.end_point, l.end_point + 3, item->points + 3);
        break;
    }
    case Kind::arc:
    case Kind::spline: {
        const Handle(Geom_Curve) c = item->kind == Kind::arc ? arc_curve(o) : spline_curve(o);
        if (c.IsNull()) break;
        // The ends are evaluated on the curve that shape_of would write, at its trimmed limits, so
        // they can be set against the vertices of the edge read back.
        const gp_Pnt a = c->Value(c->FirstParameter()), b = c->Value(c->LastParameter());
        const double xyz[6] = {a.X(), a.Y(), a.Z(), b.X(), b.Y(), b.Z()};
        std::copy(xyz, xyz + 6, item->points);
        UF_CURVE_arc_t arc;
        if (item->kind == Kind::arc && UF_CURVE_ask_arc_data(o, &arc) == 0)
            item->radius = arc.radius;
        UF_CURVE_spline_t sp;
        if (item->kind == Kind::spline && UF_CURVE_ask_spline_data(o, &sp) == 0) {
            item->poles = sp.num_poles;
            item->degree = sp.order - 1;
            // This second query hands over its own arrays, apart from those spline_curve has
            // already freed, so they are released here.
            UF_free(sp.knots);
            UF_free(sp.poles);
        }
        break;
    }
    case Kind::sheet: {
        const TopoDS_Shape shape = body_shape_of(o);
        if (!shape.IsNull()) item->area = area_of(shape);
        break;
    }
    case Kind::solid: {
        const TopoDS_Shape shape = body_shape_of(o);
        if (!shape.IsNull()) item->volume = volume_of(shape, item->points);
        break;
    }
    }
}

} // namespace

std::vector<Item> part_items(tag_t part)
{
    std::vector<Item> items;
    // The result is grouped in this order of types, not in the part's order of creation. Sheets
    // and solids share one object type; that row says sheet until the body type is known.
    const std::pair<int, Kind> types[] = {{UF_point_type, Kind::point},
                                          {UF_line_type, Kind::line},
                                          {UF_circle_type, Kind::arc},
                                          {UF_spline_type, Kind::spline},
                                          {UF_solid_type, Kind::sheet}};
    for (const auto& [type, kind] : types) {
        tag_t o = NULL_TAG;
        // The tag is both input and output: NULL_TAG starts the cycle, each call steps on from the
        // last object, and NULL_TAG coming back ends it. A continue in the body therefore still
        // moves on to the next object.
        while (UF_OBJ_cycle_objs_in_part(part, type, &o) == 0 && o != NULL_TAG) {
            int body_type = 0, subtype = 0, object_type = 0;
            // Objects of the solid type that are not bodies, or are neither sheet nor solid
            // bodies, are passed over. The other types skip this test and leave body_type at 0, so
            // the kind below comes from the table.
            if (kind == Kind::sheet &&
                (UF_OBJ_ask_type_and_subtype(o, &object_type, &subtype) != 0 ||
                 subtype != UF_solid_body_subtype || UF_MODL_ask_body_type(o, &body_type) != 0 ||
                 (body_type != NX_BODY_TYPE_SHEET && body_type != NX_BODY_TYPE_SOLID)))
                continue;
            Item item;
            item.kind = body_type == NX_BODY_TYPE_SOLID ? Kind::solid : kind;
            item.object = o;
            char name[UF_OBJ_NAME_BUFSIZE];
            if (UF_OBJ_ask_name(o, name) == 0) item.name = name;
            UF_OBJ_disp_props_t d;
            if (UF_OBJ_ask_display_properties(o, &d) == 0)
                item.layers.push_back(std::to_string(d.layer));
            describe(o, &item);
            items.push_back(item);
        }
    }
    return items;
}

// The items found are appended to read_back, which is not cleared first, so the caller should pass
// an empty list.
bool step_round_trip(const std::vector<Item>& items, const std::string& path,
                     std::vector<Item>* read_back, std::string* error)
{
    if (!write_step(items, path, error)) return false;
    STEPCAFControl_Reader reader;
    reader.SetNameMode(true);
    reader.SetLayerMode(true);
    if (reader.ReadFile(path.c_str()) != IFSelect_RetDone)
        return *error = "the STEP read failed", false;
    Handle(TDocStd_Document) doc = new_document();
    if (!reader.Transfer(doc)) return *error = "the transfer from STEP failed", false;
    TDF_LabelSequence labels;
    // Free shapes are the top-level ones that no assembly refers to. Each item was added as a
    // shape of its own, so each should come back as one label here.
    XCAFDoc_DocumentTool::ShapeTool(doc->Main())->GetFreeShapes(labels);
    for (int i = 1; i <= labels.Length(); ++i) {
        Item item;
        // A shape with no solid, face, edge or vertex is left out without an error; it shows as a
        // missing line in the comparison.
        if (read_item(doc, labels.Value(i), &item)) read_back->push_back(item);
    }
    XCAFApp_Application::GetApplication()->Close(doc);
    return true;
}

namespace {

// The items of one component as one shape: a compound of their shapes, null when one has none.
TopoDS_Shape component_shape(const Component& c)
{
    BRep_Builder builder;
    TopoDS_Compound compound;
    // The compound must be made before anything is added to it. With no items the result is an
    // empty compound, which is not null and so passes the caller's test.
    builder.MakeCompound(compound);
    for (const Item& item : c.items) {
        const TopoDS_Shape shape = shape_of(item);
        if (shape.IsNull()) return TopoDS_Shape();
        builder.Add(compound, shape);
    }
    return compound;
}

// Takes the upper three rows; the fourth is taken to be 0 0 0 1. SetValues expects a rotation with
// at most a uniform scale and raises an exception for a singular matrix.
gp_Trsf trsf_of(const double m[4][4])
{
    gp_Trsf t;
    t.SetValues(m[0][0], m[0][1], m[0][2], m[0][3], m[1][0], m[1][1], m[1][2], m[1][3], m[2][0],
                m[2][1], m[2][2], m[2][3]);
    return t;
}

bool write_assembly_step(const std::vector<Component>& components, const std::string& path,
                         std::string* error)
{
    Handle(TDocStd_Document) doc = new_document();
    Handle(XCAFDoc_ShapeTool) shapes = XCAFDoc_DocumentTool::ShapeTool(doc->Main());
    // An empty label that becomes the assembly once components are added under it.
    const TDF_Label top = shapes->NewShape();
    TDataStd_Name::Set(top, "ASSEMBLY");
    for (const Component& c : components) {
        const TopoDS_Shape shape = component_shape(c);
        if (shape.IsNull()) return *error = "no shape of a component's item", false;
        // Each component gets its own prototype, even when two come from the same part, because
        // component_shape builds a new compound each time. The prototype stays in its own frame
        // and the placement goes on the component's location.
        const TDF_Label prototype = shapes->AddShape(shape, false);
        shapes->AddComponent(top, prototype, TopLoc_Location(trsf_of(c.transform)));
    }
    // Rebuilds the assembly's compound from the components just added; it has to come after the
    // loop and before the transfer.
    shapes->UpdateAssemblies();
    Interface_Static::SetCVal("write.step.schema", "AP242DIS");
    STEPCAFControl_Writer writer;
    writer.SetNameMode(true);
    if (!writer.Transfer(doc, STEPControl_AsIs))
        return *error = "the transfer to STEP failed", false;
    if (writer.Write(path.c_str()) != IFSelect_RetDone)
        return *error = "the STEP write failed", false;
    XCAFApp_Application::GetApplication()->Close(doc);
    return true;
}

// A read-back component: its location, and the solids of its referred shape unmoved.
Component read_component(const Handle(XCAFDoc_ShapeTool) & shapes, const TDF_Label& label)
{
    Component c;
    const gp_Trsf t = shapes->GetLocation(label).Transformation();
    // gp_Trsf counts rows and columns from 1 and has three rows. The fourth row of c.transform
    // keeps its default 0 0 0 1.
    for (int r = 0; r < 3; ++r)
        for (int k = 0; k < 4; ++k) c.transform[r][k] = t.Value(r + 1, k + 1);
    TDF_Label referred;
    // Without a referred shape the component comes back with its location and no items.
    if (!shapes->GetReferredShape(label, referred)) return c;
    const TopoDS_Shape shape = shapes->GetShape(referred);
    for (TopExp_Explorer e(shape, TopAbs_SOLID); e.More(); e.Next()) {
        Item item;
        item.kind = Kind::solid;
        // Measured on the prototype, so the centre is before placement; placed_solid_line applies
        // the transform. Names and layers are not filled in here.
        item.volume = volume_of(e.Current(), item.points);
        c.items.push_back(item);
    }
    return c;
}

double rounded(double v)
{
    const double r = std::round(v * 1e6) / 1e6;
    return r == 0 ? 0 : r;
}

} // namespace

std::vector<Component> part_components(tag_t part)
{
    std::vector<Component> out;
    const tag_t root = UF_ASSEM_ask_root_part_occ(part);
    tag_t* children = nullptr;
    // A part with no root occurrence is not an assembly and gives an empty list.
    const int n = root != NULL_TAG ? UF_ASSEM_ask_part_occ_children(root, &children) : 0;
    for (int i = 0; i < n; ++i) {
        Component c;
        char file[MAX_FSPEC_BUFSIZE], refset[NX_REFSET_NAME_BUFSIZE], name[UF_OBJ_NAME_BUFSIZE];
        double origin[3], matrix[9];
        // An occurrence whose data cannot be read is dropped from the list, so positions in the
        // result may not match those in children.
        if (UF_ASSEM_ask_component_data(children[i], file, refset, name, origin, matrix,
                                        c.transform) != 0)
            continue;
        const tag_t child_part = UF_ASSEM_ask_prototype_of_occ(children[i]);
        // A child with no prototype part at hand is kept with its transform and an empty item
        // list.
        if (child_part != NULL_TAG) c.items = part_items(child_part);
        out.push_back(c);
    }
    UF_free(children);
    return out;
}

bool assembly_step_round_trip(const std::vector<Component>& components, const std::string& path,
                              std::vector<Component>* read_back, std::string* error)
{
    if (!write_assembly_step(components, path, error)) return false;
    STEPCAFControl_Reader reader;
    reader.SetNameMode(true);
    if (reader.ReadFile(path.c_str()) != IFSelect_RetDone)
        return *error = "the STEP read failed", false;
    Handle(TDocStd_Document) doc = new_document();
    if (!reader.Transfer(doc)) return *error = "the transfer from STEP failed", false;
    Handle(XCAFDoc_ShapeTool) shapes = XCAFDoc_DocumentTool::ShapeTool(doc->Main());
    TDF_LabelSequence labels;
    shapes->GetFreeShapes(labels);
    for (int i = 1; i <= labels.Length(); ++i) {
        // Loose shapes beside the assembly are ignored. GetComponents gives the direct children,
        // so a nested assembly counts as one component here, with all its solids.
        if (!shapes->IsAssembly(labels.Value(i))) continue;
        TDF_LabelSequence parts;
        shapes->GetComponents(labels.Value(i), parts);
        for (int k = 1; k <= parts.Length(); ++k)
            read_back->push_back(read_component(shapes, parts.Value(k)));
    }
    XCAFApp_Application::GetApplication()->Close(doc);
    return true;
}

std::string placed_solid_line(const Component& c, const Item& solid)
{
    const double(&m)[4][4] = c.transform;
    double placed[3];
    // Rotation first, then the translation in the last column. With rows (0,-1,0,10), (1,0,0,0),
    // (0,0,1,0) and a centre (1,2,3) the placed centre is (8,1,3), printed after " at 10 0 0" and
    // the volume.
    for (int r = 0; r < 3; ++r)
        placed[r] = m[r][0] * solid.points[0] + m[r][1] * solid.points[1] +
                    m[r][2] * solid.points[2] + m[r][3];
    std::ostringstream o;
    o << " at " << rounded(m[0][3]) << " " << rounded(m[1][3]) << " " << rounded(m[2][3])
      << " volume " << rounded(solid.volume) << " centre " << rounded(placed[0]) << " "
      << rounded(placed[1]) << " " << rounded(placed[2]);
    return o.str();
}

} // namespace xcaf_reference
