/*
 * Moves bodies or makes moved copies of them. A rigid motion in place only changes the attached
 * geometry records. Other cases take the body's shape, transform it with Open CASCADE and import
 * the result, either into the emptied body or as a new one. Import_Sources travels along that
 * path: it is captured from the old body, given a trace from old to moved shapes, and handed to
 * import_shape.
 */
#include "platform/kernel/topology/body_transform.h"

#include "platform/kernel/core/access.h"
#include "platform/kernel/kernel_tokens.h"
#include "platform/kernel/topology/body_edit.h"
#include "platform/kernel/topology/shapes.h"

#include <BRepBuilderAPI_Transform.hxx>
#include <TopTools_ListOfShape.hxx>

#include <cmath>

namespace kernel {
namespace {

// The body's faces, edges and vertices with their attributes, wherever its partition is (a
// copy may come from another part's partition).
int capture_body(int body, Import_Sources* sources, TopoDS_Shape* shape)
{
    std::shared_ptr<const Shape_Cache> cache;
    if (int code = body_shape(body, &cache)) return code;
    *shape = cache->shape;
    return capture_sources({body}, sources);
}

// The shape moved; the trace follows each old face, edge and vertex to its moved one.
int moved_shape(const TopoDS_Shape& shape, const gp_Trsf& trsf, Import_Sources* sources,
                TopoDS_Shape* moved)
{
    // The last argument asks for the geometry to be copied, so the moved shape does not share it
    // with the original.
    auto maker = std::make_shared<BRepBuilderAPI_Transform>(shape, trsf, Standard_True);
    if (!maker->IsDone() || maker->Shape().IsNull()) return KI_kernel_failure;
    *moved = maker->Shape();
    // The lambda holds the maker by shared pointer, because the trace is used after this function
    // has returned. A shape with no recorded modification stands for itself.
    sources->trace = [maker](const TopoDS_Shape& old, std::vector<TopoDS_Shape>* out) {
        const TopTools_ListOfShape& now = maker->Modified(old);
        for (const TopoDS_Shape& s : now) out->push_back(s);
        if (now.IsEmpty()) out->push_back(old);
    };
    return 0;
}

void copy_body_attributes(int from, int to)
{
    const Entity* source = find_entity(from);
    if (source == nullptr) return;
    const std::vector<int> attributes = source->attributes;
    for (int a : attributes) {
        const Entity* old = find_entity(a);
        if (old == nullptr || old->cls != KI_class_attribute) continue;
        // The values are copied out before create_entity, so nothing is read through old once the
        // store has changed.
        const Attribute values = old->attrib();
        Entity& copy = create_entity(KI_class_attribute);
        copy.owner = to;
        copy.data = values;
        const int tag = copy.tag;
        edit_entity(to)->attributes.push_back(tag);
    }
}

} // namespace

bool is_rigid(const gp_Trsf& trsf)
{
    // The scale is compared within 1e-12, so rounding in a composed rotation does not count as
    // scaling. A factor of 1.001 does.
    return !trsf.IsNegative() && std::fabs(trsf.ScaleFactor() - 1) < 1e-12;
}

int transform_body_in_place(int body, const gp_Trsf& trsf)
{
    // Rigid motions keep every surface's parameters: the geometry alone moves.
    if (is_rigid(trsf)) return transform_body(body, trsf);
    const Partition_Scope in_its_partition(body);
    Import_Sources sources;
    TopoDS_Shape shape, moved;
    if (int code = capture_body(body, &sources, &shape)) return code;
    if (int code = moved_shape(shape, trsf, &sources, &moved)) return code;
    // Shape and sources must be captured and moved before this, as clearing removes what they are
    // taken from. A failure up to here leaves the body's contents in place.
    clear_body(body);
    int out = 0;
    return import_shape(moved, body, &sources, &out);
}

int copy_body_placed(int body, const gp_Trsf& trsf, int* copy)
{
    Import_Sources sources;
    TopoDS_Shape shape, moved;
    if (int code = capture_body(body, &sources, &shape)) return code;
    if (int code = moved_shape(shape, trsf, &sources, &moved)) return code;
    // No partition scope is opened here, so the copy lands in the current partition even when the
    // body lives in another.
    if (int code = import_shape(moved, 0, &sources, copy)) return code;
    // The body's own attributes are copied separately, since the trace follows shapes and the copy
    // is a new body.
    copy_body_attributes(body, *copy);
    return 0;
}

} // namespace kernel
