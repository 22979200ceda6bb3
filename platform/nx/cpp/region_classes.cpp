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
using frame::commit_alive;
using frame::creator_argument;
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
