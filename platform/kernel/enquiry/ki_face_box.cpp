// The parameter box of a face: ENPBEN.
#include "platform/kernel/core/access.h"
#include "platform/kernel/core/call.h"
#include "platform/kernel/kernel_ki.h"
#include "platform/kernel/topology/body_edit.h"
#include "platform/kernel/topology/shapes.h"

#include <BRepTools.hxx>
#include <TopoDS.hxx>

#include <cmath>

using namespace kernel;

namespace {

// The box of the face's loops in its surface's parameters: the face is built on the surface
// record IDSOFF gives, so the box is in the parameters ENPOPS evaluates.
int face_box(int face, double box[4])
{
    int code = 0;
    if (need(face, KI_class_face, &code) == nullptr) return code;
    if (geometry_of(face) == 0) return KI_missing_geom;
    std::shared_ptr<const Shape_Cache> cache;
    if ((code = body_shape(body_of(face), &cache))) return code;
    const TopoDS_Shape shape = part_shape(*cache, face);
    if (shape.IsNull() || shape.ShapeType() != TopAbs_FACE) return KI_missing_geom;
    double u1 = 0, u2 = 0, v1 = 0, v2 = 0;
    BRepTools::UVBounds(TopoDS::Face(shape), u1, u2, v1, v2);
    if (!std::isfinite(u1) || !std::isfinite(u2) || !std::isfinite(v1) || !std::isfinite(v2) ||
        u1 > u2 || v1 > v2)
        return KI_missing_geom;
    box[0] = u1, box[1] = u2, box[2] = v1, box[3] = v2;
    return 0;
}

} // namespace

void ENPBEN(const int* face, double box[4], int* ifail)
{
    Call c("ENPBEN", ifail);
    if (!c.check(face, box)) return;
    c.in("face", *face);
    if (!c.proceed()) return;
    c.run([&]() -> int { return face_box(*face, box); });
    c.out("box", box, 4);
}
