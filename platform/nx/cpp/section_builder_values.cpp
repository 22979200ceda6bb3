// The lightweight section builder's kind, cap and planes (one plane, two parallel planes or a
// box of three plane pairs), its objects' box and section curves: journalled as asked, every
// failure (injected or its own) thrown as NXException.
#include "platform/nx/core/call.h"
#include "platform/nx/core/section_symbol.h"
#include "platform/nx/cpp/method_frame.h"
#include "platform/nx/nx_open.h"
#include "platform/nx/nx_tokens.h"
#include "platform/nx/objects/access.h"
#include "platform/nx/sections/section_curves.h"

#include <algorithm>
#include <vector>

namespace NXOpen {
namespace {

using frame::answered;
using frame::check;
using frame::enter;
using frame::object_as;

// The box a GetBoundingBox of no bodies gives: min above max.
constexpr double empty_box_low = 1e30;

} // namespace

int Annotations::LightweightSectionBuilder::Type() const
{
    return answered("NXOpen::Annotations::LightweightSectionBuilder::Type", type_);
}

int Annotations::LightweightSectionBuilder::ClipType() const
{
    return answered("NXOpen::Annotations::LightweightSectionBuilder::ClipType", clip_type_);
}

bool Annotations::LightweightSectionBuilder::ShowCap() const
{
    return answered("NXOpen::Annotations::LightweightSectionBuilder::ShowCap", show_cap_);
}

NXColor* Annotations::LightweightSectionBuilder::CapColor()
{
    nx::Call c("NXOpen::Annotations::LightweightSectionBuilder::CapColor");
    enter(c);
    c.finish(0);
    return &cap_colour_;
}

void Annotations::LightweightSectionBuilder::SetActivePlane(int axis, int plane)
{
    nx::Call c("NXOpen::Annotations::LightweightSectionBuilder::SetActivePlane");
    c.in("axis", axis).in("plane", plane);
    enter(c);
    // Only a box has more than one plane; each plane is asked at its near origin.
    const int axes = type_ == TypeBox ? 3 : 1;
    if (axis < 1 || axis > axes || plane != NX_SECTION_NEAR_PLANE) check(c, NX_status_bad_value);
    active_axis_ = axis;
    c.finish(0);
}

double Annotations::LightweightSectionBuilder::GetPlaneThickness() const
{
    return answered("NXOpen::Annotations::LightweightSectionBuilder::GetPlaneThickness",
                    planes_[active_axis_ - 1].thickness);
}

double Annotations::LightweightSectionBuilder::GetOffset() const
{
    return answered("NXOpen::Annotations::LightweightSectionBuilder::GetOffset", 0.0);
}

double Annotations::LightweightSectionBuilder::GetRotationAngle() const
{
    return answered("NXOpen::Annotations::LightweightSectionBuilder::GetRotationAngle", 0.0);
}

void Annotations::LightweightSectionBuilder::GetBoundingBox(Point3d* min, Point3d* max)
{
    nx::Call c("NXOpen::Annotations::LightweightSectionBuilder::GetBoundingBox");
    enter(c);
    if (min == nullptr || max == nullptr) check(c, NX_status_null_argument);
    double box[6] = {empty_box_low,  empty_box_low,  empty_box_low,
                     -empty_box_low, -empty_box_low, -empty_box_low};
    for (const NXObject* object : objects_.Objects()) {
        const nx::Object* body =
            object == nullptr ? nullptr : nx::alive_object(nx::store(), object->Tag());
        const nx::Part* part = body == nullptr ? nullptr : nx::find_part(nx::store(), body->part);
        double found[6];
        if (part == nullptr || nx::section_body_box(*part, *body, found) != 0) continue;
        for (int i = 0; i < 3; ++i) {
            box[i] = std::min(box[i], found[i]);
            box[3 + i] = std::max(box[3 + i], found[3 + i]);
        }
    }
    *min = {box[0], box[1], box[2]};
    *max = {box[3], box[4], box[5]};
    c.out("box", box, 6);
    c.finish(0);
}

std::vector<NXObject*> Annotations::LightweightSectionBuilder::GetSectionCurves()
{
    nx::Call c("NXOpen::Annotations::LightweightSectionBuilder::GetSectionCurves");
    c.in_tag("section", section_);
    enter(c);
    const Plane& p = planes_[0];
    const double origin[3] = {p.origin.X, p.origin.Y, p.origin.Z};
    const double normal[3] = {p.normal.X, p.normal.Y, p.normal.Z};
    if (normal[0] == 0 && normal[1] == 0 && normal[2] == 0) check(c, NX_status_bad_value);
    std::vector<tag_t> curves;
    for (const NXObject* object : objects_.Objects()) {
        nx::Object* body =
            object == nullptr ? nullptr : nx::alive_object(nx::store(), object->Tag());
        nx::Part* part = body == nullptr ? nullptr : nx::find_part(nx::store(), body->part);
        if (part == nullptr) check(c, NX_status_bad_tag);
        if (const int status = nx::section_curve_objects(*part, *body, origin, normal, &curves))
            check(c, status);
    }
    std::vector<NXObject*> out;
    for (tag_t t : curves) out.push_back(object_as<NXObject>(t));
    c.out("count", static_cast<int>(out.size()));
    c.finish(0);
    return out;
}

} // namespace NXOpen
