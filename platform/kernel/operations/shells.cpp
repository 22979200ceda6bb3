// Thicken, shell and face offsets: kernel_thicken_sheet, kernel_shell_body, kernel_offset_faces.
#include "platform/kernel/core/access.h"
#include "platform/kernel/core/call.h"
#include "platform/kernel/kernel_features.h"
#include "platform/kernel/operations/features.h"
#include "platform/kernel/operations/results.h"

#include <BRepOffsetAPI_MakeOffsetShape.hxx>
#include <BRepOffsetAPI_MakeThickSolid.hxx>
#include <BRepOffset_MakeOffset.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopTools_ListOfShape.hxx>
#include <TopoDS.hxx>

#include <cmath>
#include <memory>

using namespace kernel;

namespace {

// The furthest a wall or face is moved (kernel units), as OFFABY takes it.
constexpr double max_distance = 1000;

// The trace of an offset run: a part's modified form, else what it generated (the offset face
// of a face), else the part itself.
template <typename Offset>
Shape_Trace trace_of_offset(const std::shared_ptr<Offset>& offset)
{
    // The lambda holds the shared pointer by value, so the algorithm and its history live as long
    // as the trace does.
    return [offset](const TopoDS_Shape& old, std::vector<TopoDS_Shape>* out) {
        // A deleted part leaves the output empty, which is how it differs from an untouched one,
        // reported below as itself.
        if (offset->IsDeleted(old)) return;
        for (const TopoDS_Shape& s : offset->Modified(old)) out->push_back(s);
        // The fallbacks judge by whether out is empty, so the caller has to pass an empty list;
        // earlier entries would suppress both.
        if (out->empty())
            for (const TopoDS_Shape& s : offset->Generated(old)) out->push_back(s);
        if (out->empty()) out->push_back(old);
    };
}

int body_type_of(int body)
{
    // The entity is used without a null test, so the tag must have been checked before. The
    // callers do this by reading the input or checking the tag first.
    return find_entity(body)->topo().body_type;
}

// The engine's tolerance at its scale.
constexpr double scaled_tolerance = feature_tolerance * engine_scale;

// Expects a tag already known to be a body. A solid gets a code of its own, and any other type
// that is not a sheet gets KI_wrong_class.
int thicken_checks(int sheet, double first_offset, double second_offset)
{
    if (body_type_of(sheet) == KI_body_solid) return KI_solid_body;
    if (body_type_of(sheet) != KI_body_sheet) return KI_wrong_class;
    if (!std::isfinite(first_offset) || !std::isfinite(second_offset)) return KI_bad_argument;
    // Only the sum has to be positive, so one offset may be negative: 3 and -1 give a wall 2 thick
    // that lies wholly on the front side of the sheet.
    if (!(first_offset + second_offset > 0)) return KI_bad_thickness;
    // The limit itself is allowed: 1000 passes and anything beyond it is refused.
    if (std::fabs(first_offset) > max_distance || std::fabs(second_offset) > max_distance)
        return KI_distance_too_large;
    return 0;
}

// Every face of the shape but those left out can be moved by the distance.
bool faces_reachable(const TopoDS_Shape& shape, const std::vector<TopoDS_Shape>& left_out,
                     double distance)
{
    for (TopExp_Explorer ex(shape, TopAbs_FACE); ex.More(); ex.Next()) {
        bool out = false;
        // IsSame ignores orientation, so a face is recognised as left out even when the explorer
        // meets it turned the other way.
        for (const TopoDS_Shape& f : left_out) out = out || f.IsSame(ex.Current());
        if (!out && !offset_reachable(ex.Current(), distance)) return false;
    }
    return true;
}

// The sheet moved against its normals by second_offset, then made a solid along them up to
// first_offset: the engine thickens one way only.
int thicken(int sheet, double first_offset, double second_offset, std::vector<int>* new_faces)
{
    // The body is read before thicken_checks because those checks look up the entity without
    // testing it. The sheet's reach is then tested in kernel units, before anything is scaled.
    Feature_Input input;
    Scaled_Input scaled;
    if (int code = read_feature_body(sheet, &input)) return code;
    if (int code = thicken_checks(sheet, first_offset, second_offset)) return code;
    if (!faces_reachable(input.shape, {}, first_offset) ||
        !faces_reachable(input.shape, {}, -second_offset))
        return KI_thicken_failed;
    // From here on the engine works on the enlarged shape, so each distance and tolerance handed
    // to it has to carry engine_scale as well.
    if (int code = scale_up(input, &scaled)) return code;
    TopoDS_Shape base = scaled.shape;
    // This trace maps a part to itself. It stands for the first step when the sheet is not moved,
    // so the two traces can be chained in either case.
    Shape_Trace moving = [](const TopoDS_Shape& old, std::vector<TopoDS_Shape>* out) {
        out->push_back(old);
    };
    auto moved = std::make_shared<BRepOffsetAPI_MakeOffsetShape>();
    // With offsets 3 and 1 the sheet first moves to -1 and is then thickened by 4, filling -1 to
    // 3. With a second offset of 0 the sheet is thickened where it lies.
    if (second_offset != 0) {
        moved->PerformByJoin(scaled.shape, -second_offset * engine_scale, scaled_tolerance,
                             BRepOffset_Skin, false, false, GeomAbs_Intersection);
        if (!moved->IsDone()) return KI_thicken_failed;
        base = moved->Shape();
        moving = trace_of_offset(moved);
    }
    auto solid = std::make_shared<BRepOffset_MakeOffset>();
    // The final true asks for thickening, which closes the offset into a solid with the base;
    // without it the result would be the moved faces alone.
    solid->Initialize(base, (first_offset + second_offset) * engine_scale, scaled_tolerance,
                      BRepOffset_Skin, false, false, GeomAbs_Intersection, true);
    solid->MakeOffsetShape();
    if (!solid->IsDone()) return KI_thicken_failed;
    TopoDS_Shape result;
    Shape_Trace trace;
    // The traces are chained in the order of the work, from the sheet to its moved copy and from
    // there to the solid, so that parts of the solid can be followed back to the original sheet.
    if (int code = scale_back(scaled, solid->Shape(), then(moving, trace_of_offset(solid)), &result,
                              &trace))
        return code;
    return take_feature_result(input, result, trace, {}, KI_thicken_failed, new_faces);
}

int count_faces(const TopoDS_Shape& shape)
{
    // The map holds a face once even if the shape refers to it several times, where a plain walk
    // with an explorer would count it each time.
    TopTools_IndexedMapOfShape faces;
    TopExp::MapShapes(shape, TopAbs_FACE, faces);
    return faces.Extent();
}

int shell_checks(int body, const Feature_Input& input, int n, double thickness)
{
    // The faces were read on their own, so the body they belong to is compared with the one the
    // caller named.
    if (input.body != body) return KI_not_in_same_body;
    if (body_type_of(body) != KI_body_solid) return KI_wrong_class;
    if (!std::isfinite(thickness)) return KI_bad_argument;
    if (thickness == 0) return KI_bad_thickness;
    if (std::fabs(thickness) > max_distance) return KI_distance_too_large;
    // At least one face must stay to carry a wall: for a box, five faces may be removed but not
    // six.
    if (n >= count_faces(input.shape)) return KI_all_faces_in_body;
    return 0;
}

int shell(int body, int n, const int* removed, double thickness, std::vector<int>* new_faces)
{
    // The tag is checked here because shell_checks looks up the body's type without testing the
    // entity.
    if (int code = check_tag(body, KI_class_body)) return code;
    Feature_Input input;
    Scaled_Input scaled;
    if (int code = read_feature_list(n, removed, KI_class_face, &input)) return code;
    if (int code = shell_checks(body, input, n, thickness)) return code;
    // Only the faces that stay become walls, so the removed ones are left out of the test. A
    // thickness of 2 asks whether each wall face can move by -2, and a negative thickness builds
    // the wall outside.
    if (!faces_reachable(input.shape, input.parts, -thickness)) return KI_shell_failed;
    if (int code = scale_up(input, &scaled)) return code;
    TopTools_ListOfShape closing;
    // The faces come from the scaled input, since the engine finds the faces to open by identity
    // within the shape it is given.
    for (const TopoDS_Shape& f : scaled.parts) closing.Append(f);
    auto maker = std::make_shared<BRepOffsetAPI_MakeThickSolid>();
    // The engine's offset is outward when positive: a wall inward is a negative one.
    maker->MakeThickSolidByJoin(scaled.shape, closing, -thickness * engine_scale, scaled_tolerance,
                                BRepOffset_Skin, false, false, GeomAbs_Intersection);
    if (!maker->IsDone()) return KI_shell_failed;
    TopoDS_Shape result;
    Shape_Trace trace;
    if (int code = scale_back(scaled, maker->Shape(), trace_of(*maker), &result, &trace))
        return code;
    // The removed faces are passed on here; the thicken and offset features pass an empty list in
    // the same place.
    return take_feature_result(input, result, trace, input.parts, KI_shell_failed, new_faces);
}

int offset_faces(int n, const int* faces, double distance)
{
    Feature_Input input;
    Scaled_Input scaled;
    if (int code = read_feature_list(n, faces, KI_class_face, &input)) return code;
    if (body_type_of(input.body) != KI_body_solid) return KI_wrong_class;
    if (!std::isfinite(distance)) return KI_bad_argument;
    if (std::fabs(distance) > max_distance) return KI_distance_too_large;
    // Zero is answered after the checks, so a wrong body type is still reported, and the body is
    // left untouched.
    if (distance == 0) return 0; // nothing moves
    // Only the listed faces are tested, because the others keep their surfaces and an offset of 0.
    for (const TopoDS_Shape& f : input.parts)
        if (!offset_reachable(f, distance)) return KI_face_offset_failed;
    if (int code = scale_up(input, &scaled)) return code;
    auto offset = std::make_shared<BRepOffset_MakeOffset>();
    // The general offset is 0, and the loop below overrides it face by face. With a distance of 2
    // on the top of a box, the top moves out by 2 and the sides are extended to meet it.
    offset->Initialize(scaled.shape, 0, scaled_tolerance, BRepOffset_Skin, false, false,
                       GeomAbs_Intersection);
    for (const TopoDS_Shape& f : scaled.parts)
        offset->SetOffsetOnFace(TopoDS::Face(f), distance * engine_scale);
    offset->MakeOffsetShape();
    if (!offset->IsDone()) return KI_face_offset_failed;
    TopoDS_Shape result;
    Shape_Trace trace;
    if (int code = scale_back(scaled, offset->Shape(), trace_of_offset(offset), &result, &trace))
        return code;
    // No list of new faces is asked for, as this call has no such output.
    return take_feature_result(input, result, trace, {}, KI_face_offset_failed, nullptr);
}

void out_faces(Call& c, const std::vector<int>* new_faces)
{
    // The list is optional for callers, so null is accepted and nothing is recorded for it.
    if (new_faces != nullptr)
        c.out("new_faces", new_faces->data(), static_cast<long>(new_faces->size()));
}

} // namespace

int kernel_thicken_sheet(int sheet, double first_offset, double second_offset,
                         std::vector<int>* new_faces)
{
    Call c("kernel_thicken_sheet");
    // No pointer is handed to check, because new_faces may be null and the call has no other.
    if (!c.check()) return c.code();
    c.in("sheet", sheet).in("first_offset", first_offset).in("second_offset", second_offset);
    if (!c.proceed()) return c.code();
    c.run([&]() -> int { return thicken(sheet, first_offset, second_offset, new_faces); },
          KI_thicken_failed);
    out_faces(c, new_faces);
    return c.code();
}

int kernel_shell_body(int body, int n_faces, const int* removed, double thickness,
                      std::vector<int>* new_faces)
{
    Call c("kernel_shell_body");
    if (!c.check(removed)) return c.code();
    c.in("body", body).in("removed", removed, n_faces).in("thickness", thickness);
    if (!c.proceed()) return c.code();
    c.run([&]() -> int { return shell(body, n_faces, removed, thickness, new_faces); },
          KI_shell_failed);
    out_faces(c, new_faces);
    return c.code();
}

int kernel_offset_faces(int n_faces, const int* faces, double distance)
{
    Call c("kernel_offset_faces");
    if (!c.check(faces)) return c.code();
    // The count goes through journal_count for the record only; offset_faces gets n_faces as the
    // caller gave it.
    c.in("faces", faces, journal_count(n_faces)).in("distance", distance);
    if (!c.proceed()) return c.code();
    c.run([&]() -> int { return offset_faces(n_faces, faces, distance); }, KI_face_offset_failed);
    return c.code();
}
