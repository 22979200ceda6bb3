// Hole features as data and their builder, and the type and value an expression's class answers:
// what the readers of a hole callout ask of the hole a dimension refers to.
#include "platform/nx/core/call.h"
#include "platform/nx/core/rules.h"
#include "platform/nx/core/session.h"
#include "platform/nx/cpp/method_frame.h"
#include "platform/nx/nx_open.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/objects/access.h"

#include <set>
#include <string>

namespace {

using nx::Call;

// 0, or the status that refuses a depth expression: none, or an alive expression of the part.
int expression_status(tag_t expression, tag_t part)
{
    // A depth is optional, so no tag at all is valid.
    if (expression == NULL_TAG) return 0;
    int status = 0;
    const nx::Object* o = nx::alive_of_type(expression, NX_expression_type, &status);
    if (o == nullptr) return status;
    // A dead tag or one of another type returns the lookup's own status. Only an alive expression
    // of another part gets NX_status_bad_value.
    return o->part == part ? 0 : NX_status_bad_value;
}

int spec_status(const Nx_Hole_Package_Spec& spec, tag_t part)
{
    // Depths are checked in this order and before the texts, so the first bad expression decides
    // the status even when a text is bad too.
    for (tag_t t : {spec.threaded_hole_depth, spec.thread_depth, spec.drill_size_hole_depth})
        if (const int s = expression_status(t, part); s != 0) return s;
    return nx::valid_hole_package_texts(spec) ? 0 : NX_status_bad_value;
}

void journal_spec(Call& c, const Nx_Hole_Package_Spec& spec)
{
    c.in("type", spec.type).in("depth_limit_option", spec.depth_limit_option);
    c.in_tag("threaded_hole_depth", spec.threaded_hole_depth);
    c.in_tag("thread_depth", spec.thread_depth);
    c.in_tag("drill_size_hole_depth", spec.drill_size_hole_depth);
    c.in_text("thread_size", spec.thread_size.c_str()).in_text("name", spec.name.c_str());
}

// Serves as the predicate for creator_argument. The feature type alone is not enough, because
// every kind of feature shares it and only the text tells them apart.
bool is_hole_package(const nx::Object& o)
{
    return o.type == UF_feature_type && o.text == NX_HOLE_PACKAGE_FEATURE;
}

} // namespace

int nx_create_hole_package(const Nx_Hole_Package_Spec& spec, tag_t* feature)
{
    Call c("nx_create_hole_package");
    journal_spec(c, spec);
    if (!c.proceed()) return c.status();
    // The output pointer is tested before it is cleared. From then on each failure leaves the
    // caller with NULL_TAG, while a refusal up to this point does not touch the output.
    if (feature == nullptr) return c.finish(NX_status_null_argument);
    *feature = NULL_TAG;
    nx::Part* part = nx::work_part(nx::store());
    if (part == nullptr) return c.finish(NX_status_no_work_part);
    // The depth expressions must belong to the work part. Checking the spec before
    // nx_create_feature means a refused spec leaves no feature behind.
    if (const int s = spec_status(spec, part->tag); s != 0) return c.finish(s);
    // The feature is created with its kind alone. The hole data is attached to the new object
    // afterwards.
    Nx_Feature_Spec made;
    made.kind = NX_HOLE_PACKAGE_FEATURE;
    tag_t t = NULL_TAG;
    if (const int s = nx_create_feature(&made, &t); s != 0) return c.finish(s);
    nx::Object* o = nx::alive_object(nx::store(), t);
    // The name is the feature's own, as any feature's.
    o->hole_package = spec;
    // Keeps the name in one place. A builder that copies this spec gets an empty name, so the name
    // has to be read from the object.
    o->hole_package.name.clear();
    o->name = spec.name;
    *feature = t;
    c.out_tag("feature", t);
    return c.finish(0);
}

int nx_set_expression_type(tag_t expression, const std::string& type)
{
    Call c("nx_set_expression_type");
    c.in_tag("expression", expression).in_text("type", type.c_str());
    if (!c.proceed()) return c.status();
    int status = 0;
    // The expression is looked up before the type is judged, so a dead tag gives its own status
    // even when the type is invalid as well. Nothing is written until both have passed.
    nx::Object* o = nx::alive_of_type(expression, NX_expression_type, &status);
    if (o == nullptr) return c.finish(status);
    if (!nx::valid_expression_type(type)) return c.finish(NX_status_bad_value);
    o->expression_type = type;
    nx::mark_modified(nx::store(), *o);
    return c.finish(0);
}

namespace NXOpen {
namespace {

using frame::answered;
using frame::check;
using frame::creator_argument;
using frame::enter;
using frame::kept_builders;

// Never returns without an object: the failing status is thrown. The reference points into the
// store, so it must not be kept past the object's life.
const nx::Object& expression_of(Call& c, tag_t tag)
{
    int status = 0;
    const nx::Object* o = nx::alive_of_type(tag, NX_expression_type, &status);
    if (o == nullptr) check(c, status);
    return *o;
}

// A depth expression as the builder answers it: null for none or one deleted since.
Expression* depth_expression(const char* name, tag_t feature, tag_t expression)
{
    Call c(name);
    c.in_tag("feature", feature);
    enter(c);
    // The expression is looked up on every call, so one deleted after the builder was made is
    // recorded as NULL_TAG and answered as null. The feature tag is only recorded, not checked.
    const bool alive = nx::alive_object(nx::store(), expression) != nullptr;
    c.out_tag("expression", alive ? expression : NULL_TAG);
    check(c, 0);
    return alive ? dynamic_cast<Expression*>(NXObjectManager::Get(expression)) : nullptr;
}

} // namespace

std::string Expression::Type() const
{
    Call c("NXOpen::Expression::Type");
    c.in_tag("expression", Tag());
    enter(c);
    const std::string& kept = expression_of(c, Tag()).expression_type;
    // An expression whose type was never set answers "Number", while its stored type stays empty.
    const std::string type = kept.empty() ? "Number" : kept;
    c.out_text("type", type.c_str());
    check(c, 0);
    return type;
}

double Expression::Value() const
{
    Call c("NXOpen::Expression::Value");
    c.in_tag("expression", Tag());
    enter(c);
    const nx::Object& o = expression_of(c, Tag());
    // Only the first value counts: values of 12.5 and 3 answer 12.5, and an expression without
    // values answers 0.0.
    const double value = o.values.empty() ? 0.0 : o.values.front();
    c.out("value", value);
    check(c, 0);
    return value;
}

Features::HolePackageBuilder::HolePackageBuilder(tag_t feature) : feature_(feature)
{
    // The spec is copied here, so the getters do not see later changes to the feature. If the
    // feature is not alive, the spec keeps its default values.
    if (const nx::Object* o = nx::alive_object(nx::store(), feature)) spec_ = o->hole_package;
    // Pairs with the erase in the destructor. Without that erase the set would keep a pointer to a
    // destroyed builder.
    kept_builders().insert(this);
}

Features::HolePackageBuilder::~HolePackageBuilder()
{
    kept_builders().erase(this);
}

// Writes nothing to the feature. It confirms that the feature is still alive and hands back its
// tag; on failure the caller's output is left untouched.
int Features::HolePackageBuilder::CommitWork(tag_t* object)
{
    int status = 0;
    if (nx::alive_of_type(feature_, UF_feature_type, &status) == nullptr) return status;
    *object = feature_;
    return 0;
}

// Answers from the copy taken at construction, so it needs no lookup of the feature.
int Features::HolePackageBuilder::Type()
{
    return answered("NXOpen::Features::HolePackageBuilder::Type", spec_.type);
}

int Features::HolePackageBuilder::HoleDepthLimitOption()
{
    return answered("NXOpen::Features::HolePackageBuilder::HoleDepthLimitOption",
                    spec_.depth_limit_option);
}

Expression* Features::HolePackageBuilder::ThreadedHoleDepth()
{
    return depth_expression("NXOpen::Features::HolePackageBuilder::ThreadedHoleDepth", feature_,
                            spec_.threaded_hole_depth);
}

Expression* Features::HolePackageBuilder::ThreadDepth()
{
    return depth_expression("NXOpen::Features::HolePackageBuilder::ThreadDepth", feature_,
                            spec_.thread_depth);
}

Expression* Features::HolePackageBuilder::DrillSizeHoleDepth()
{
    return depth_expression("NXOpen::Features::HolePackageBuilder::DrillSizeHoleDepth", feature_,
                            spec_.drill_size_hole_depth);
}

NXString Features::HolePackageBuilder::ThreadSize()
{
    Call c("NXOpen::Features::HolePackageBuilder::ThreadSize");
    c.in_tag("feature", feature_);
    enter(c);
    c.out_text("thread_size", spec_.thread_size.c_str());
    check(c, 0);
    return NXString(spec_.thread_size);
}

Features::HolePackageBuilder*
Features::FeatureCollection::CreateHolePackageBuilder(HolePackage* feature)
{
    Call c("NXOpen::Features::FeatureCollection::CreateHolePackageBuilder");
    // This null test only protects the recorded tag. The dereference after creator_argument relies
    // on that call not returning for a null feature.
    c.in_tag("feature", feature == nullptr ? NULL_TAG : feature->Tag());
    enter(c);
    creator_argument(c, feature, part_, is_hole_package);
    // The constructor enters the new builder in kept_builders, so there is nothing to register
    // here.
    auto* builder = new HolePackageBuilder(feature->Tag());
    check(c, 0);
    return builder;
}

} // namespace NXOpen
