// Booleans: UNIBYS SUBBYS, and the run behind kernel_intersect_bodies.
#include "platform/kernel/core/access.h"
#include "platform/kernel/core/call.h"
#include "platform/kernel/kernel_ki.h"
#include "platform/kernel/operations/booleans.h"
#include "platform/kernel/operations/results.h"

#include <BRepAlgoAPI_Common.hxx>
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepAlgoAPI_Fuse.hxx>
#include <ShapeUpgrade_UnifySameDomain.hxx>
#include <Standard_Failure.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopTools_ListOfShape.hxx>
#include <TopTools_MapOfShape.hxx>

#include <algorithm>

using namespace kernel;

namespace {

int read_tools(int target, int tools, std::vector<int>* bodies)
{
    const List* list = nullptr;
    if (int code = need_list(tools, KI_list_tags, &list)) return code;
    if (list->ints.empty()) return KI_bad_argument;
    for (int tool : list->ints) {
        if (int code = check_tag(tool, KI_class_body)) return code;
        if (tool == target || std::count(list->ints.begin(), list->ints.end(), tool) > 1)
            return KI_duplicate_item;
    }
    *bodies = list->ints;
    return 0;
}

// The edges and vertices of a body's shape that joining its faces on one surface (and its edges on
// one curve) would take away: the body was given them, and the Boolean keeps them.
void own_joins(const TopoDS_Shape& shape, TopTools_MapOfShape* joins)
{
    ShapeUpgrade_UnifySameDomain unify(shape, true, true, false);
    unify.Build();
    const Handle(BRepTools_History)& history = unify.History();
    if (history.IsNull()) return;
    for (TopAbs_ShapeEnum kind : {TopAbs_EDGE, TopAbs_VERTEX}) {
        TopTools_IndexedMapOfShape parts;
        TopExp::MapShapes(shape, kind, parts);
        for (int i = 1; i <= parts.Extent(); ++i)
            if (history->IsRemoved(parts(i))) joins->Add(parts(i));
    }
}

// What the inputs' own joins became in the Boolean's result.
TopTools_MapOfShape kept_joins(const TopTools_ListOfShape& inputs, BRepAlgoAPI_BooleanOperation& op)
{
    TopTools_MapOfShape joins, kept;
    for (const TopoDS_Shape& input : inputs) own_joins(input, &joins);
    for (TopTools_MapOfShape::Iterator it(joins); it.More(); it.Next()) {
        const TopoDS_Shape& s = it.Key();
        if (op.IsDeleted(s)) continue;
        const TopTools_ListOfShape& now = op.Modified(s);
        if (now.IsEmpty()) kept.Add(s);
        for (const TopoDS_Shape& m : now) kept.Add(m);
    }
    return kept;
}

// The result with the faces the Boolean left side by side on one surface joined into one (the
// coincident faces of two blocks that share a side, a face cut by an edge imprinted on it), and
// edges on one curve likewise; what the inputs were given stays. The history follows.
TopoDS_Shape merge_split_faces(BRepAlgoAPI_BooleanOperation& op, const TopTools_ListOfShape& inputs,
                               Handle(BRepTools_History) * history)
{
    *history = op.History();
    try {
        ShapeUpgrade_UnifySameDomain unify(op.Shape(), true, true, false);
        unify.KeepShapes(kept_joins(inputs, op));
        unify.Build();
        if (unify.Shape().IsNull() || unify.History().IsNull()) return op.Shape();
        (*history)->Merge(unify.History());
        return unify.Shape();
    } catch (const Standard_Failure&) {
        *history = op.History();
        return op.Shape();
    }
}

std::unique_ptr<BRepAlgoAPI_BooleanOperation> make_operation(Boolean_Kind kind)
{
    if (kind == Boolean_Kind::unite) return std::make_unique<BRepAlgoAPI_Fuse>();
    if (kind == Boolean_Kind::subtract) return std::make_unique<BRepAlgoAPI_Cut>();
    return std::make_unique<BRepAlgoAPI_Common>();
}

bool has_solid(const TopoDS_Shape& shape)
{
    return !shape.IsNull() && TopExp_Explorer(shape, TopAbs_SOLID).More();
}

} // namespace

int kernel::run_boolean(int target, int tools, Boolean_Kind kind, int* results, int* nresults)
{
    if (int code = check_tag(target, KI_class_body)) return code;
    // The results stay in the target's partition.
    const Partition_Scope in_its_partition(target);
    std::vector<int> tool_bodies;
    if (int code = read_tools(target, tools, &tool_bodies)) return code;
    TopoDS_Shape target_shape;
    TopTools_ListOfShape arguments, tool_shapes;
    if (int code = shape_of_body(target, &target_shape)) return code;
    arguments.Append(target_shape);
    for (int tool : tool_bodies) {
        TopoDS_Shape s;
        if (int code = shape_of_body(tool, &s)) return code;
        tool_shapes.Append(s);
    }
    std::unique_ptr<BRepAlgoAPI_BooleanOperation> op = make_operation(kind);
    op->SetArguments(arguments);
    op->SetTools(tool_shapes);
    op->SetRunParallel(false);
    op->SetNonDestructive(true);
    op->Build();
    if (!op->IsDone() || op->HasErrors()) return KI_cant_do_intersect;
    // What is left of an intersection that holds no volume is not a body.
    if (kind == Boolean_Kind::intersect && !has_solid(op->Shape())) return KI_no_common_volume;
    TopTools_ListOfShape inputs_shapes = arguments;
    inputs_shapes.Append(tool_shapes);
    Handle(BRepTools_History) history;
    const TopoDS_Shape result = merge_split_faces(*op, inputs_shapes, &history);
    Import_Sources sources;
    std::vector<int> inputs{target};
    inputs.insert(inputs.end(), tool_bodies.begin(), tool_bodies.end());
    if (int code = capture_sources(inputs, &sources)) return code;
    sources.trace = trace_of(history);
    std::vector<int> bodies;
    if (int code = replace_bodies(inputs, result, &sources, &bodies)) return code;
    *results = make_tag_list(bodies);
    *nresults = static_cast<int>(bodies.size());
    return 0;
}

namespace {

void boolean_call(const char* name, Boolean_Kind kind, const int* target, const int* tools,
                  int* results, int* nresults, int* ifail)
{
    Call c(name, ifail);
    if (!c.check(target, tools, results, nresults)) return;
    c.in("target", *target).in("tools", *tools);
    if (!c.proceed()) return;
    c.run([&]() -> int { return run_boolean(*target, *tools, kind, results, nresults); },
          KI_cant_do_intersect);
    c.out("results", *results).out("nresults", *nresults);
}

} // namespace

void UNIBYS(const int* target, const int* tools, int* results, int* nresults, int* ifail)
{
    boolean_call("UNIBYS", Boolean_Kind::unite, target, tools, results, nresults, ifail);
}

void SUBBYS(const int* target, const int* tools, int* results, int* nresults, int* ifail)
{
    boolean_call("SUBBYS", Boolean_Kind::subtract, target, tools, results, nresults, ifail);
}
