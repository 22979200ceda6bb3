// The Boolean builder of the class interface: targets, a collector of tool bodies, the
// intersection (the only operation ours builds) committed as a Boolean feature of the work part,
// and a feature's bodies; every failure (injected or its own) thrown as NXException.
#include "platform/nx/core/call.h"
#include "platform/nx/cpp/method_frame.h"
#include "platform/nx/features/modelling.h"
#include "platform/nx/nx_open.h"
#include "platform/nx/nx_tokens.h"
#include "platform/nx/objects/access.h"

#include <algorithm>
#include <vector>

namespace NXOpen {
namespace {

using frame::check;
using frame::enter;
using frame::object_as;

// An alive solid body of the part (no occurrence), as a Boolean operand.
bool operand_of(const Body* body, tag_t part)
{
    const nx::Object* o = body == nullptr ? nullptr : nx::alive_object(nx::store(), body->Tag());
    return o != nullptr && o->type == UF_solid_type && o->subtype == UF_solid_body_subtype &&
           !o->occurrence && o->part == part && o->kernel_body != 0;
}

// What a builder intersects: one target and one tool body of its part, not the same (ours makes
// the intersection of one pair, as UF_MODL_intersect_bodies does).
bool valid_operands(tag_t part, const std::vector<Body*>& targets, const std::vector<Body*>& tools)
{
    return targets.size() == 1 && tools.size() == 1 && operand_of(targets[0], part) &&
           operand_of(tools[0], part) && targets[0]->Tag() != tools[0]->Tag();
}

std::vector<Body*> tool_bodies(const ScCollector* collector)
{
    return collector == nullptr ? std::vector<Body*>{} : collector->GetBodies();
}

} // namespace

bool Features::SelectBodyList::Add(Body* body)
{
    nx::Call c("NXOpen::Features::SelectBodyList::Add");
    c.in_tag("body", body == nullptr ? NULL_TAG : body->Tag());
    enter(c);
    const bool added =
        body != nullptr && std::find(bodies_.begin(), bodies_.end(), body) == bodies_.end();
    if (added) bodies_.push_back(body);
    c.out("added", added ? 1 : 0);
    c.finish(0);
    return added;
}

bool Features::BooleanBuilder::Validate()
{
    nx::Call c("NXOpen::Features::BooleanBuilder::Validate");
    c.in_tag("part", part_).in("operation", operation_);
    enter(c);
    const bool valid = valid_operands(part_, targets_.Bodies(), tool_bodies(tools_));
    c.out("valid", valid ? 1 : 0);
    c.finish(0);
    return valid;
}

int Features::BooleanBuilder::CommitWork(tag_t* object)
{
    nx::Part* part = nx::find_part(nx::store(), part_);
    if (part == nullptr) return NX_status_not_part;
    if (part_ != nx::store().work_part) return NX_status_no_work_part;
    if (operation_ != NX_BOOLEAN_INTERSECT || !(tolerance_ >= 0)) return NX_status_bad_value;
    const std::vector<Body*> tools = tool_bodies(tools_);
    if (!valid_operands(part_, targets_.Bodies(), tools)) return NX_status_bad_value;
    tag_t feature = NULL_TAG;
    if (const int status = nx::make_intersect_feature(*part, targets_.Bodies()[0]->Tag(),
                                                      tools[0]->Tag(), &feature))
        return status;
    committed_ = feature;
    *object = feature;
    return 0;
}

std::vector<NXObject*> Features::BooleanBuilder::GetCommittedObjects() const
{
    nx::Call c("NXOpen::Features::BooleanBuilder::GetCommittedObjects");
    enter(c);
    std::vector<NXObject*> out;
    if (nx::alive_object(nx::store(), committed_) != nullptr)
        out.push_back(object_as<NXObject>(committed_));
    c.out("count", static_cast<int>(out.size()));
    c.finish(0);
    return out;
}

std::vector<NXObject*> Features::Feature::GetEntities() const
{
    nx::Call c("NXOpen::Features::Feature::GetEntities");
    c.in_tag("feature", Tag());
    enter(c);
    int status = 0;
    const nx::Object* f = nx::alive_of_type(Tag(), UF_feature_type, &status);
    if (f == nullptr) check(c, status);
    // Its body first, then the bodies it made besides, each once and alive.
    std::vector<tag_t> bodies;
    std::vector<tag_t> candidates = {f->reference};
    candidates.insert(candidates.end(), f->links.begin(), f->links.end());
    for (tag_t t : candidates) {
        const nx::Object* b = nx::alive_object(nx::store(), t);
        if (b != nullptr && b->type == UF_solid_type && b->subtype == UF_solid_body_subtype &&
            std::find(bodies.begin(), bodies.end(), t) == bodies.end())
            bodies.push_back(t);
    }
    std::vector<NXObject*> out;
    for (tag_t t : bodies) out.push_back(object_as<NXObject>(t));
    c.out("count", static_cast<int>(out.size()));
    c.finish(0);
    return out;
}

Features::BooleanBuilder*
Features::FeatureCollection::CreateBooleanBuilderUsingCollector(BooleanFeature* feature)
{
    nx::Call c("NXOpen::Features::FeatureCollection::CreateBooleanBuilderUsingCollector");
    c.in_tag("part", part_).in_tag("feature", feature == nullptr ? NULL_TAG : feature->Tag());
    enter(c);
    // Ours makes new Booleans only: editing one is refused.
    if (feature != nullptr) check(c, NX_status_bad_value);
    if (nx::find_part(nx::store(), part_) == nullptr) check(c, NX_status_not_part);
    c.finish(0);
    return new BooleanBuilder(part_);
}

} // namespace NXOpen
