// PMI regions: the fixture that makes one, the builder that tells its kind and the part's
// collection that makes the builder.
#include "platform/nx/core/call.h"
#include "platform/nx/core/session.h"
#include "platform/nx/cpp/method_frame.h"
#include "platform/nx/nx_open.h"
#include "platform/nx/objects/access.h"

namespace NXOpen {
namespace {

using frame::answered;
using frame::check;
using frame::enter;
using frame::kept_builders;

} // namespace

Annotations::RegionBuilder::RegionBuilder(tag_t region) : region_(region)
{
    if (const nx::Object* o = nx::alive_object(nx::store(), region)) type_ = o->region_type;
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

int Annotations::RegionBuilder::CommitWork(tag_t* object)
{
    int status = 0;
    if (nx::alive(region_, &status) == nullptr) return status;
    *object = region_;
    return 0;
}

Annotations::RegionBuilder* Annotations::PmiRegionCollection::CreateRegionBuilder(Region* region)
{
    nx::Call c("NXOpen::Annotations::PmiRegionCollection::CreateRegionBuilder");
    c.in_tag("region", region == nullptr ? NULL_TAG : region->Tag());
    enter(c);
    if (region == nullptr) check(c, NX_status_null_argument);
    int status = 0;
    const nx::Object* o = nx::alive(region->Tag(), &status);
    if (o == nullptr) check(c, status);
    if (o->type != UF_drafting_region_type) check(c, NX_status_wrong_type);
    if (o->part != part_) check(c, NX_status_bad_value);
    auto* builder = new RegionBuilder(region->Tag());
    c.finish(0);
    return builder;
}

} // namespace NXOpen

int nx_create_pmi_region(const Nx_Pmi_Region_Spec& spec, tag_t* region)
{
    nx::Call c("nx_create_pmi_region");
    c.in("subtype", spec.subtype).in("type", spec.type);
    if (!c.proceed()) return c.status();
    if (region == nullptr) return c.finish(NX_status_null_argument);
    *region = NULL_TAG;
    nx::Part* part = nx::work_part(nx::store());
    if (part == nullptr) return c.finish(NX_status_no_work_part);
    if (spec.subtype < 0 || spec.subtype > NX_REGION_SUBTYPE_MAX || spec.type < 0 ||
        spec.type > NX_REGION_TYPE_MAX)
        return c.finish(NX_status_bad_value);
    nx::Object* o = nx::add_object(nx::store(), *part, UF_drafting_region_type, spec.subtype);
    if (o == nullptr) return c.finish(NX_status_tags_exhausted);
    o->region_type = spec.type;
    nx::mark_modified(nx::store(), *o);
    *region = o->tag;
    c.out_tag("region", o->tag);
    return c.finish(0);
}
