// Master cuts of section views through the class interface: the builder reading a master cut's
// targets (never committed); every failure (injected or its own) thrown as NXException.
#include "platform/nx/core/call.h"
#include "platform/nx/cpp/method_frame.h"
#include "platform/nx/nx_open.h"
#include "platform/nx/nx_uf_body_features.h"
#include "platform/nx/objects/access.h"

#include <vector>

namespace NXOpen {
namespace {

using frame::check;
using frame::enter;
using frame::object_as;

// The alive master cut feature of the tag, or the status that refuses it.
const nx::Object* master_cut_object(tag_t tag, int* status)
{
    const nx::Object* f = nx::alive(tag, status);
    if (f == nullptr) return nullptr;
    if (f->type != UF_feature_type || f->text != NX_MASTER_CUT_NAME) {
        *status = NX_status_wrong_type;
        return nullptr;
    }
    return f;
}

} // namespace

std::vector<NXObject*> Features::MasterCutBuilder::TargetComponents()
{
    nx::Call c("NXOpen::Features::MasterCutBuilder::TargetComponents");
    c.in_tag("feature", feature_);
    enter(c);
    int status = 0;
    const nx::Object* f = master_cut_object(feature_, &status);
    if (f == nullptr) check(c, status);
    // The targets as made; one deleted since is no longer among them.
    std::vector<NXObject*> out;
    for (tag_t t : f->inputs)
        if (nx::alive_object(nx::store(), t) != nullptr) {
            out.push_back(object_as<NXObject>(t));
            c.out_tag("target", t);
        }
    c.finish(0);
    return out;
}

int Features::MasterCutBuilder::CommitWork(tag_t*)
{
    // Ours reads master cuts only: editing one is refused.
    return NX_status_bad_value;
}

Features::MasterCutBuilder* Features::FeatureCollection::CreateMasterCutBuilder(MasterCut* feature)
{
    nx::Call c("NXOpen::Features::FeatureCollection::CreateMasterCutBuilder");
    c.in_tag("part", part_).in_tag("feature", feature == nullptr ? NULL_TAG : feature->Tag());
    enter(c);
    if (feature == nullptr) check(c, NX_status_null_argument);
    int status = 0;
    const nx::Object* f = master_cut_object(feature->Tag(), &status);
    if (f == nullptr) check(c, status);
    if (f->part != part_) check(c, NX_status_wrong_type);
    c.finish(0);
    return new MasterCutBuilder(feature->Tag());
}

} // namespace NXOpen
