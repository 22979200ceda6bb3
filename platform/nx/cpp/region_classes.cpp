// PMI regions: the fixture that makes one (its kind, boundary and hatch curves, associated
// objects, plane and origin point, checked whole), the region's curves, the builder that tells
// its kind and origin point, and the part's collection that makes the builder.
#include "platform/nx/core/call.h"
#include "platform/nx/core/rules.h"
#include "platform/nx/core/session.h"
#include "platform/nx/cpp/method_frame.h"
#include "platform/nx/nx_open.h"
#include "platform/nx/objects/access.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <vector>

namespace NXOpen {
namespace {

using frame::answered;
using frame::check;
using frame::commit_alive;
using frame::creator_argument;
using frame::enter;
using frame::kept_builders;

// The region's alive curves of the list as Curve objects, in the order kept.
std::vector<Curve*> region_curves(const char* name, tag_t region,
                                  std::vector<tag_t> nx::Region_Kept::*list)
{
    nx::Call c(name);
    c.in_tag("region", region);
    enter(c);
    int status = 0;
    const nx::Object* o = nx::alive(region, &status);
    if (o == nullptr) check(c, status);
    std::vector<Curve*> out;
    std::vector<int> tags;
    for (tag_t t : o->region.*list)
        if (nx::alive_object(nx::store(), t) != nullptr)
            if (Curve* curve = frame::object_as<Curve>(t)) {
                out.push_back(curve);
                tags.push_back(static_cast<int>(t));
            }
    c.out("curves", tags.data(), static_cast<int>(tags.size()));
    c.finish(0);
    return out;
}

} // namespace

std::vector<Curve*> Annotations::Region::GetBoundaryCurves()
{
    return region_curves("NXOpen::Annotations::Region::GetBoundaryCurves", Tag(),
                         &nx::Region_Kept::boundary);
}

std::vector<Curve*> Annotations::Region::GetHatchCurves()
{
    return region_curves("NXOpen::Annotations::Region::GetHatchCurves", Tag(),
                         &nx::Region_Kept::hatch);
}

Annotations::RegionBuilder::RegionBuilder(tag_t region) : region_(region)
{
    if (const nx::Object* o = nx::alive_object(nx::store(), region)) {
        type_ = o->region_type;
        if (o->region.has_origin_point)
            origin_ = std::make_unique<frame::Held_Point>(o->region.origin_point);
    }
    kept_builders().insert(this);
}

Annotations::RegionBuilder::~RegionBuilder()
{
    kept_builders().erase(this);
}

int Annotations::RegionBuilder::Type() const
{
    return answered("NXOpen::Annotations::RegionBuilder::Type", type_);
}

Point* Annotations::RegionBuilder::Origin()
{
    nx::Call c("NXOpen::Annotations::RegionBuilder::Origin");
    c.in_tag("region", region_);
    enter(c);
    c.out("point", origin_ ? 1 : 0);
    c.finish(0);
    return origin_.get();
}

int Annotations::RegionBuilder::CommitWork(tag_t* object)
{
    return commit_alive(region_, object);
}

Annotations::RegionBuilder* Annotations::PmiRegionCollection::CreateRegionBuilder(Region* region)
{
    nx::Call c("NXOpen::Annotations::PmiRegionCollection::CreateRegionBuilder");
    c.in_tag("region", region == nullptr ? NULL_TAG : region->Tag());
    enter(c);
    creator_argument(c, region, part_,
                     [](const nx::Object& o) { return o.type == UF_drafting_region_type; });
    auto* builder = new RegionBuilder(region->Tag());
    c.finish(0);
    return builder;
}

} // namespace NXOpen

namespace {

bool region_curve_type(int type)
{
    return type == UF_line_type || type == UF_circle_type || type == UF_conic_type ||
           type == UF_spline_type;
}

// An alive object of the part itself (no occurrence), of a curve type when curve holds; not
// taken before (seen).
bool takes(tag_t t, const nx::Part& part, bool curve, std::set<tag_t>& seen)
{
    const nx::Object* o = nx::alive_object(nx::store(), t);
    return o != nullptr && o->part == part.tag && !o->occurrence &&
           (!curve || region_curve_type(o->type)) && seen.insert(t).second;
}

// The spec's objects, plane and origin point as nx_create_pmi_region takes them.
bool valid_region_spec(const Nx_Pmi_Region_Spec& spec, const nx::Part& part)
{
    if (spec.subtype < 0 || spec.subtype > NX_REGION_SUBTYPE_MAX || spec.type < 0 ||
        spec.type > NX_REGION_TYPE_MAX)
        return false;
    std::set<tag_t> curves, objects;
    for (const auto* list : {&spec.boundary, &spec.hatch})
        for (tag_t t : *list)
            if (!takes(t, part, true, curves)) return false;
    for (tag_t t : spec.associated)
        if (!takes(t, part, false, objects)) return false;
    const NXOpen::Matrix3x3& m = spec.plane_orientation;
    const double rows[9] = {m.Xx, m.Xy, m.Xz, m.Yx, m.Yy, m.Yz, m.Zx, m.Zy, m.Zz};
    const double origin[3] = {spec.plane_origin.X, spec.plane_origin.Y, spec.plane_origin.Z};
    const double point[3] = {spec.origin_point.X, spec.origin_point.Y, spec.origin_point.Z};
    if (spec.has_plane && !(nx::valid_matrix(rows) && nx::finite_values(origin, 3))) return false;
    return !spec.has_origin_point || nx::finite_values(point, 3);
}

void keep_region_spec(const Nx_Pmi_Region_Spec& spec, nx::Object& o)
{
    o.region_type = spec.type;
    o.region.boundary = spec.boundary;
    o.region.hatch = spec.hatch;
    o.region.associated = spec.associated;
    o.region.has_plane = spec.has_plane;
    if (spec.has_plane) {
        const NXOpen::Matrix3x3& m = spec.plane_orientation;
        const double rows[9] = {m.Xx, m.Xy, m.Xz, m.Yx, m.Yy, m.Yz, m.Zx, m.Zy, m.Zz};
        std::copy_n(rows, 9, o.drafting.matrix);
        const double origin[3] = {spec.plane_origin.X, spec.plane_origin.Y, spec.plane_origin.Z};
        std::copy_n(origin, 3, o.drafting.origin);
    }
    o.region.has_origin_point = spec.has_origin_point;
    if (spec.has_origin_point) {
        const double point[3] = {spec.origin_point.X, spec.origin_point.Y, spec.origin_point.Z};
        std::copy_n(point, 3, o.region.origin_point);
    }
}

} // namespace

int nx_create_pmi_region(const Nx_Pmi_Region_Spec& spec, tag_t* region)
{
    nx::Call c("nx_create_pmi_region");
    c.in("subtype", spec.subtype).in("type", spec.type);
    c.in("boundary", static_cast<int>(spec.boundary.size()));
    c.in("hatch", static_cast<int>(spec.hatch.size()));
    if (!c.proceed()) return c.status();
    if (region == nullptr) return c.finish(NX_status_null_argument);
    *region = NULL_TAG;
    nx::Part* part = nx::work_part(nx::store());
    if (part == nullptr) return c.finish(NX_status_no_work_part);
    if (!valid_region_spec(spec, *part)) return c.finish(NX_status_bad_value);
    nx::Object* o = nx::add_object(nx::store(), *part, UF_drafting_region_type, spec.subtype);
    if (o == nullptr) return c.finish(NX_status_tags_exhausted);
    keep_region_spec(spec, *o);
    nx::mark_modified(nx::store(), *o);
    *region = o->tag;
    c.out_tag("region", o->tag);
    return c.finish(0);
}
