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
    return [offset](const TopoDS_Shape& old, std::vector<TopoDS_Shape>* out) {
        if (offset->IsDeleted(old)) return;
        for (const TopoDS_Shape& s : offset->Modified(old)) out->push_back(s);
        if (out->empty())
            for (const TopoDS_Shape& s : offset->Generated(old)) out->push_back(s);
        if (out->empty()) out->push_back(old);
    };
}

// One trace after another: what the first made, followed through the second.
Shape_Trace then(const Shape_Trace& first, const Shape_Trace& second)
{
    return [first, second](const TopoDS_Shape& old, std::vector<TopoDS_Shape>* out) {
        std::vector<TopoDS_Shape> between;
        first(old, &between);
        for (const TopoDS_Shape& s : between) second(s, out);
    };
}

int body_type_of(int body)
{
    return find_entity(body)->topo().body_type;
}

// The sheet moved against its normals by second_offset, then made a solid along them up to
// first_offset: the engine thickens one way only.
int thicken(int sheet, double first_offset, double second_offset, std::vector<int>* new_faces)
{
    Feature_Input input;
    if (int code = read_feature_body(sheet, &input)) return code;
    if (body_type_of(sheet) == KI_body_solid) return KI_solid_body;
    if (body_type_of(sheet) != KI_body_sheet) return KI_wrong_class;
    if (!std::isfinite(first_offset) || !std::isfinite(second_offset)) return KI_bad_argument;
    const double thickness = first_offset + second_offset;
    if (!(thickness > 0)) return KI_bad_thickness;
    if (std::fabs(first_offset) > max_distance || std::fabs(second_offset) > max_distance)
        return KI_distance_too_large;
    TopoDS_Shape base = input.shape;
    Shape_Trace trace = [](const TopoDS_Shape& old, std::vector<TopoDS_Shape>* out) {
        out->push_back(old);
    };
    auto moved = std::make_shared<BRepOffsetAPI_MakeOffsetShape>();
    if (second_offset != 0) {
        moved->PerformByJoin(input.shape, -second_offset, feature_tolerance, BRepOffset_Skin, false,
                             false, GeomAbs_Intersection);
        if (!moved->IsDone()) return KI_thicken_failed;
        base = moved->Shape();
        trace = trace_of_offset(moved);
    }
    auto solid = std::make_shared<BRepOffset_MakeOffset>();
    solid->Initialize(base, thickness, feature_tolerance, BRepOffset_Skin, false, false,
                      GeomAbs_Intersection, true);
    solid->MakeOffsetShape();
    if (!solid->IsDone()) return KI_thicken_failed;
    return take_feature_result(input, solid->Shape(), then(trace, trace_of_offset(solid)), {},
                               KI_thicken_failed, new_faces);
}

int count_faces(const TopoDS_Shape& shape)
{
    TopTools_IndexedMapOfShape faces;
    TopExp::MapShapes(shape, TopAbs_FACE, faces);
    return faces.Extent();
}

int shell(int body, int n, const int* removed, double thickness, std::vector<int>* new_faces)
{
    if (int code = check_tag(body, KI_class_body)) return code;
    Feature_Input input;
    if (int code = read_feature_list(n, removed, KI_class_face, &input)) return code;
    if (input.body != body) return KI_not_in_same_body;
    if (body_type_of(body) != KI_body_solid) return KI_wrong_class;
    if (!std::isfinite(thickness)) return KI_bad_argument;
    if (thickness == 0) return KI_bad_thickness;
    if (std::fabs(thickness) > max_distance) return KI_distance_too_large;
    if (n >= count_faces(input.shape)) return KI_all_faces_in_body;
    TopTools_ListOfShape closing;
    for (const TopoDS_Shape& f : input.parts) closing.Append(f);
    BRepOffsetAPI_MakeThickSolid maker;
    // The engine's offset is outward when positive: a wall inward is a negative one.
    maker.MakeThickSolidByJoin(input.shape, closing, -thickness, feature_tolerance, BRepOffset_Skin,
                               false, false, GeomAbs_Intersection);
    if (!maker.IsDone()) return KI_shell_failed;
    return take_feature_result(input, maker.Shape(), trace_of(maker), input.parts, KI_shell_failed,
                               new_faces);
}

int offset_faces(int n, const int* faces, double distance)
{
    Feature_Input input;
    if (int code = read_feature_list(n, faces, KI_class_face, &input)) return code;
    if (body_type_of(input.body) != KI_body_solid) return KI_wrong_class;
    if (!std::isfinite(distance)) return KI_bad_argument;
    if (std::fabs(distance) > max_distance) return KI_distance_too_large;
    if (distance == 0) return 0; // nothing moves
    auto offset = std::make_shared<BRepOffset_MakeOffset>();
    offset->Initialize(input.shape, 0, feature_tolerance, BRepOffset_Skin, false, false,
                       GeomAbs_Intersection);
    for (const TopoDS_Shape& f : input.parts) offset->SetOffsetOnFace(TopoDS::Face(f), distance);
    offset->MakeOffsetShape();
    if (!offset->IsDone()) return KI_face_offset_failed;
    return take_feature_result(input, offset->Shape(), trace_of_offset(offset), {},
                               KI_face_offset_failed, nullptr);
}

void out_faces(Call& c, const std::vector<int>* new_faces)
{
    if (new_faces != nullptr)
        c.out("new_faces", new_faces->data(), static_cast<long>(new_faces->size()));
}

} // namespace

int kernel_thicken_sheet(int sheet, double first_offset, double second_offset,
                         std::vector<int>* new_faces)
{
    Call c("kernel_thicken_sheet");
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
    c.in("faces", faces, journal_count(n_faces)).in("distance", distance);
    if (!c.proceed()) return c.code();
    c.run([&]() -> int { return offset_faces(n_faces, faces, distance); }, KI_face_offset_failed);
    return c.code();
}
