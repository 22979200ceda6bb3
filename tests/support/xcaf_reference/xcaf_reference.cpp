#include "tests/support/xcaf_reference/xcaf_reference.h"

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRep_Tool.hxx>
#include <IFSelect_ReturnStatus.hxx>
#include <Interface_Static.hxx>
#include <STEPCAFControl_Reader.hxx>
#include <STEPCAFControl_Writer.hxx>
#include <TCollection_AsciiString.hxx>
#include <TCollection_ExtendedString.hxx>
#include <TDF_LabelSequence.hxx>
#include <TDataStd_Name.hxx>
#include <TDocStd_Document.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Vertex.hxx>
#include <XCAFApp_Application.hxx>
#include <XCAFDoc_DocumentTool.hxx>
#include <XCAFDoc_LayerTool.hxx>
#include <XCAFDoc_ShapeTool.hxx>

#include "platform/nx/nx_uf.h"

namespace xcaf_reference {
namespace {

Handle(TDocStd_Document) new_document()
{
    Handle(TDocStd_Document) doc;
    XCAFApp_Application::GetApplication()->NewDocument("MDTV-XCAF", doc);
    return doc;
}

std::string text_of(const TCollection_ExtendedString& s)
{
    return TCollection_AsciiString(s).ToCString();
}

void add_item(const Handle(TDocStd_Document) & doc, const Item& item)
{
    Handle(XCAFDoc_ShapeTool) shapes = XCAFDoc_DocumentTool::ShapeTool(doc->Main());
    Handle(XCAFDoc_LayerTool) layers = XCAFDoc_DocumentTool::LayerTool(doc->Main());
    const gp_Pnt a(item.points[0], item.points[1], item.points[2]);
    const gp_Pnt b(item.points[3], item.points[4], item.points[5]);
    const TopoDS_Shape shape = item.is_line ? TopoDS_Shape(BRepBuilderAPI_MakeEdge(a, b).Edge())
                                            : TopoDS_Shape(BRepBuilderAPI_MakeVertex(a).Vertex());
    const TDF_Label label = shapes->AddShape(shape, false);
    if (!item.name.empty()) TDataStd_Name::Set(label, item.name.c_str());
    for (const std::string& layer : item.layers)
        layers->SetLayer(label, TCollection_ExtendedString(layer.c_str()));
}

// The item of one shape of the read-back: its kind, its points, its name and layers.
bool read_item(const Handle(TDocStd_Document) & doc, const TDF_Label& label, Item* item)
{
    Handle(XCAFDoc_ShapeTool) shapes = XCAFDoc_DocumentTool::ShapeTool(doc->Main());
    Handle(XCAFDoc_LayerTool) layers = XCAFDoc_DocumentTool::LayerTool(doc->Main());
    const TopoDS_Shape shape = shapes->GetShape(label);
    TopExp_Explorer edges(shape, TopAbs_EDGE), vertices(shape, TopAbs_VERTEX);
    if (edges.More()) {
        TopoDS_Vertex v0, v1;
        TopExp::Vertices(TopoDS::Edge(edges.Current()), v0, v1, true);
        const gp_Pnt a = BRep_Tool::Pnt(v0), b = BRep_Tool::Pnt(v1);
        item->is_line = true;
        const double xyz[6] = {a.X(), a.Y(), a.Z(), b.X(), b.Y(), b.Z()};
        std::copy(xyz, xyz + 6, item->points);
    } else if (vertices.More()) {
        const gp_Pnt a = BRep_Tool::Pnt(TopoDS::Vertex(vertices.Current()));
        item->points[0] = a.X();
        item->points[1] = a.Y();
        item->points[2] = a.Z();
    } else {
        return false;
    }
    Handle(TDataStd_Name) name;
    if (label.FindAttribute(TDataStd_Name::GetID(), name)) item->name = text_of(name->Get());
    Handle(TColStd_HSequenceOfExtendedString) held;
    if (layers->GetLayers(label, held) && !held.IsNull())
        for (int i = 1; i <= held->Length(); ++i) item->layers.push_back(text_of(held->Value(i)));
    return true;
}

bool write_step(const std::vector<Item>& items, const std::string& path, std::string* error)
{
    Handle(TDocStd_Document) doc = new_document();
    for (const Item& item : items) add_item(doc, item);
    Interface_Static::SetCVal("write.step.schema", "AP242DIS");
    STEPCAFControl_Writer writer;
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

std::vector<Item> part_items(tag_t part)
{
    std::vector<Item> items;
    const int types[] = {UF_point_type, UF_line_type};
    for (int type : types) {
        tag_t o = NULL_TAG;
        while (UF_OBJ_cycle_objs_in_part(part, type, &o) == 0 && o != NULL_TAG) {
            Item item;
            item.is_line = type == UF_line_type;
            char name[UF_OBJ_NAME_BUFSIZE];
            if (UF_OBJ_ask_name(o, name) == 0) item.name = name;
            UF_OBJ_disp_props_t d;
            if (UF_OBJ_ask_display_properties(o, &d) == 0)
                item.layers.push_back(std::to_string(d.layer));
            UF_CURVE_line_t l;
            if (item.is_line && UF_CURVE_ask_line_data(o, &l) == 0) {
                std::copy(l.start_point, l.start_point + 3, item.points);
                std::copy(l.end_point, l.end_point + 3, item.points + 3);
            }
            if (!item.is_line) UF_CURVE_ask_point_data(o, item.points);
            items.push_back(item);
        }
    }
    return items;
}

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
    XCAFDoc_DocumentTool::ShapeTool(doc->Main())->GetFreeShapes(labels);
    for (int i = 1; i <= labels.Length(); ++i) {
        Item item;
        if (read_item(doc, labels.Value(i), &item)) read_back->push_back(item);
    }
    XCAFApp_Application::GetApplication()->Close(doc);
    return true;
}

} // namespace xcaf_reference
