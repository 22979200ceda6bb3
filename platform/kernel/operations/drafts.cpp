// Tapered faces: kernel_draft_faces.
#include "platform/kernel/core/access.h"
#include "platform/kernel/core/call.h"
#include "platform/kernel/geometry/vectors.h"
#include "platform/kernel/kernel_features.h"
#include "platform/kernel/operations/features.h"
#include "platform/kernel/operations/results.h"

#include <BRepOffsetAPI_DraftAngle.hxx>
#include <Standard_Failure.hxx>
#include <TopoDS.hxx>
#include <gp_Pln.hxx>

#include <cmath>
#include <numbers>

using namespace kernel;

namespace {

int draft(int n, const int* faces, const double origin[3], const double direction[3], double angle)
{
    Feature_Input input;
    if (int code = read_feature_list(n, faces, KI_class_face, &input)) return code;
    if (find_entity(input.body)->topo().body_type != KI_body_solid) return KI_wrong_class;
    gp_Dir along;
    if (!all_finite(origin, 3) || !all_finite(direction, 3) || !to_dir(direction, &along))
        return KI_bad_argument;
    if (!std::isfinite(angle) || !(std::fabs(angle) < std::numbers::pi / 2)) return KI_bad_angle;
    const gp_Pln neutral(to_pnt(origin), along);
    BRepOffsetAPI_DraftAngle maker(input.shape);
    for (const TopoDS_Shape& f : input.parts) {
        // The engine takes matter away on the direction's side for a positive angle: the face
        // moves into the body going along it.
        maker.Add(TopoDS::Face(f), along, angle, neutral);
        if (!maker.AddDone()) return KI_draft_failed;
    }
    maker.Build();
    if (!maker.IsDone()) return KI_draft_failed;
    // The engine's list of modified shapes names only the faces tapered; each part's image is
    // asked one by one.
    const Shape_Trace images = [&maker](const TopoDS_Shape& old, std::vector<TopoDS_Shape>* out) {
        try {
            const TopoDS_Shape now = maker.ModifiedShape(old);
            if (!now.IsNull()) out->push_back(now);
        } catch (const Standard_Failure&) {
            // not in the engine's record: found where it lies
        }
    };
    return take_feature_result(input, maker.Shape(), images, {}, KI_draft_failed, nullptr);
}

} // namespace

int kernel_draft_faces(int n_faces, const int* faces, const double origin[3],
                       const double direction[3], double angle)
{
    Call c("kernel_draft_faces");
    if (!c.check(faces, origin, direction)) return c.code();
    c.in("faces", faces, journal_count(n_faces)).in("origin", origin, 3);
    c.in("direction", direction, 3).in("angle", angle);
    if (!c.proceed()) return c.code();
    c.run([&]() -> int { return draft(n_faces, faces, origin, direction, angle); },
          KI_draft_failed);
    return c.code();
}
