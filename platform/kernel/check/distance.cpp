/*
 * Finds least distances with Open CASCADE's extrema on the cached shapes, then turns the winning
 * sub-shape back into a tag with its parameters. Both entry points stop at the first entity whose
 * shape can't be had, and both read only the engine's first solution, so among equally near points
 * of one shape the engine's order decides.
 */
#include "platform/kernel/check/distance.h"

#include "platform/kernel/core/access.h"
#include "platform/kernel/kernel_tokens.h"
#include "platform/kernel/topology/body_edit.h"
#include "platform/kernel/topology/shapes.h"

#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepExtrema_DistShapeShape.hxx>
#include <TopoDS.hxx>

#include <map>

namespace kernel {
namespace {

int shape_of(int tag, TopoDS_Shape* shape)
{
    if (int code = check_topology(tag)) return code;
    std::shared_ptr<const Shape_Cache> cache;
    if (int code = body_shape(body_of(tag), &cache)) return code;
    *shape = part_shape(*cache, tag);
    return shape->IsNull() ? KI_missing_geom : 0;
}

// The entity an extremum lies on (the sub-shape's tag) and its parameters.
void support(const BRepExtrema_DistShapeShape& d, int i, bool second, int fallback, Range_End* end)
{
    const TopoDS_Shape s = second ? d.SupportOnShape2(i) : d.SupportOnShape1(i);
    const BRepExtrema_SupportType type = second ? d.SupportTypeShape2(i) : d.SupportTypeShape1(i);
    end->point = second ? d.PointOnShape2(i) : d.PointOnShape1(i);
    end->entity = fallback;
    const int body = body_of(fallback);
    std::shared_ptr<const Shape_Cache> cache;
    // The nearest sub-shape may be an edge or vertex of the entity asked about, so the parts of
    // the whole body are searched for it. If none matches, the entity asked about stands.
    if (body != 0 && body_shape(body, &cache) == 0)
        for (const auto& [tag, part] : cache->parts)
            if (part.IsSame(s) && part.ShapeType() == s.ShapeType()) {
                end->entity = tag;
                break;
            }
    // A vertex has no parameters, so both stay 0; an edge sets only the first.
    if (type == BRepExtrema_IsOnEdge) {
        if (second)
            d.ParOnEdgeS2(i, end->parameters[0]);
        else
            d.ParOnEdgeS1(i, end->parameters[0]);
    } else if (type == BRepExtrema_IsInFace) {
        if (second)
            d.ParOnFaceS2(i, end->parameters[0], end->parameters[1]);
        else
            d.ParOnFaceS1(i, end->parameters[0], end->parameters[1]);
    }
}

} // namespace

int closest_to_entities(const gp_Pnt& p, const std::vector<int>& entities, Closest* best)
{
    if (entities.empty()) return KI_bad_argument;
    const TopoDS_Shape vertex = BRepBuilderAPI_MakeVertex(p).Shape();
    bool found = false;
    for (int tag : entities) {
        TopoDS_Shape shape;
        if (int code = shape_of(tag, &shape)) return code;
        BRepExtrema_DistShapeShape d(vertex, shape);
        // An entity without a solution is passed over; the call fails only when none of them has
        // one.
        if (!d.IsDone() || d.NbSolution() == 0) continue;
        // A tie keeps the earlier entity: for distances 5, 3 and 3 the second one is returned.
        if (found && d.Value() >= best->distance) continue;
        Range_End end;
        // The point was given as the first shape, so the entity's side of the solution is the
        // second.
        support(d, 1, true, tag, &end);
        best->distance = d.Value();
        best->point = end.point;
        best->parameters[0] = end.parameters[0];
        best->parameters[1] = end.parameters[1];
        best->entity = end.entity;
        found = true;
    }
    return found ? 0 : KI_cant_do_intersect;
}

int range_between(int first, int second, double* distance, Range_End ends[2])
{
    TopoDS_Shape a, b;
    if (int code = shape_of(first, &a)) return code;
    if (int code = shape_of(second, &b)) return code;
    BRepExtrema_DistShapeShape d(a, b);
    if (!d.IsDone() || d.NbSolution() == 0) return KI_cant_do_intersect;
    *distance = d.Value();
    support(d, 1, false, first, &ends[0]);
    support(d, 1, true, second, &ends[1]);
    return 0;
}

} // namespace kernel
