// Line welds through the class interface: a weld's builder over its builder bag (lettering and
// leaders as every PMI builder's) with its origin, the label's origin, read when the builder is
// made; the part's weld collection that makes it.
#include "platform/nx/core/call.h"
#include "platform/nx/core/session.h"
#include "platform/nx/cpp/method_frame.h"
#include "platform/nx/nx_open.h"
#include "platform/nx/objects/access.h"

#include <memory>

namespace NXOpen {
namespace {

using frame::creator_argument;
using frame::enter;

// Where the weld's label was placed (its origin), zero for an object that is none now.
Point3d weld_origin(tag_t weld)
{
    const nx::Object* o = nx::alive_object(nx::store(), weld);
    if (o == nullptr || !o->drafting.label.made) return {};
    const double* p = o->drafting.label.origin;
    return {p[0], p[1], p[2]};
}

} // namespace

Point3d Annotations::OriginBuilder::OriginPoint()
{
    nx::Call c("NXOpen::Annotations::OriginBuilder::OriginPoint");
    enter(c);
    const double p[3] = {point_.X, point_.Y, point_.Z};
    c.out("point", p, 3);
    c.finish(0);
    return point_;
}

Annotations::SelectDisplayableObject* Annotations::OriginBuilder::Origin()
{
    nx::Call c("NXOpen::Annotations::OriginBuilder::Origin");
    enter(c);
    c.finish(0);
    return &origin_;
}

Annotations::LineWeldBuilder::LineWeldBuilder(tag_t weld)
    : PmiBagBuilder(weld), origin_(std::make_unique<OriginBuilder>(weld_origin(weld)))
{}

Annotations::OriginBuilder* Annotations::LineWeldBuilder::Origin()
{
    nx::Call c("NXOpen::Annotations::LineWeldBuilder::Origin");
    c.in_tag("weld", annotation_);
    enter(c);
    c.finish(0);
    return origin_.get();
}

Annotations::LineWeldBuilder*
Annotations::WeldCollection::CreatePmiLineWeldBuilder(PmiLineWeld* weld)
{
    nx::Call c("NXOpen::Annotations::WeldCollection::CreatePmiLineWeldBuilder");
    c.in_tag("weld", weld == nullptr ? NULL_TAG : weld->Tag());
    enter(c);
    creator_argument(c, weld, part_, [](const nx::Object& o) {
        return frame::object_as<PmiLineWeld>(o.tag) != nullptr;
    });
    auto* builder = new LineWeldBuilder(weld->Tag());
    c.finish(0);
    return builder;
}

} // namespace NXOpen
