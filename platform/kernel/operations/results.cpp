#include "platform/kernel/operations/results.h"

#include "platform/kernel/core/access.h"
#include "platform/kernel/kernel_tokens.h"
#include "platform/kernel/topology/body_edit.h"

#include <TopTools_ListOfShape.hxx>

namespace kernel {

Shape_Trace trace_of(const Handle(BRepTools_History) & history)
{
    return [history](const TopoDS_Shape& old, std::vector<TopoDS_Shape>* out) {
        if (history.IsNull()) {
            out->push_back(old);
            return;
        }
        if (history->IsRemoved(old)) return;
        const TopTools_ListOfShape& modified = history->Modified(old);
        if (modified.IsEmpty()) out->push_back(old);
        for (const TopoDS_Shape& s : modified) out->push_back(s);
    };
}

Shape_Trace trace_of(BRepBuilderAPI_MakeShape& maker)
{
    return [&maker](const TopoDS_Shape& old, std::vector<TopoDS_Shape>* out) {
        if (maker.IsDeleted(old)) return;
        const TopTools_ListOfShape& modified = maker.Modified(old);
        if (modified.IsEmpty()) out->push_back(old);
        for (const TopoDS_Shape& s : modified) out->push_back(s);
    };
}

int replace_bodies(const std::vector<int>& inputs, const TopoDS_Shape& result,
                   Import_Sources* sources, std::vector<int>* bodies)
{
    if (sources->parts.empty())
        if (int code = capture_sources(inputs, sources)) return code;
    for (size_t i = 0; i < inputs.size(); ++i) {
        if (i == 0)
            clear_body(inputs[0]);
        else
            delete_body(inputs[i]);
    }
    bodies->clear();
    if (result.IsNull()) {
        delete_body(inputs[0]);
        return 0;
    }
    const std::vector<TopoDS_Shape> pieces = split_result(result);
    for (size_t i = 0; i < pieces.size(); ++i) {
        int body = 0;
        if (int code = import_shape(pieces[i], i == 0 ? inputs[0] : 0, sources, &body)) return code;
        bodies->push_back(body);
    }
    if (pieces.empty()) delete_body(inputs[0]);
    return 0;
}

int replace_bodies_as_one(const std::vector<int>& inputs, const TopoDS_Shape& result,
                          Import_Sources* sources, int* body)
{
    if (sources->parts.empty())
        if (int code = capture_sources(inputs, sources)) return code;
    clear_body(inputs[0]);
    for (size_t i = 1; i < inputs.size(); ++i) delete_body(inputs[i]);
    return import_shape(result, inputs[0], sources, body);
}

std::vector<int> tags_of_shapes(int body, const std::vector<TopoDS_Shape>& shapes)
{
    std::vector<int> tags;
    const Entity* b = find_entity(body);
    if (b == nullptr || !b->topo().cache) return tags;
    for (const TopoDS_Shape& s : shapes)
        for (const auto& [tag, part] : b->topo().cache->parts)
            if (part.IsSame(s) && part.ShapeType() == s.ShapeType()) {
                tags.push_back(tag);
                break;
            }
    return tags;
}

int shape_of_body(int body, TopoDS_Shape* shape)
{
    int code = 0;
    if (need(body, KI_class_body, &code) == nullptr) return code;
    std::shared_ptr<const Shape_Cache> cache;
    if ((code = body_shape(body, &cache))) return code;
    *shape = cache->shape;
    return 0;
}

} // namespace kernel
