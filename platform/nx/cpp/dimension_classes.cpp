// The class interface of PMI dimensions: their classes' values, their builders over the
// dimension's PMI data, the hole callout settings of their style, and the call of ours that
// gives a dimension those data.
#include "platform/nx/core/call.h"
#include "platform/nx/core/rules.h"
#include "platform/nx/core/session.h"
#include "platform/nx/cpp/method_frame.h"
#include "platform/nx/nx_open.h"
#include "platform/nx/objects/access.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <set>
#include <string>
#include <utility>

namespace {

using nx::Call;

// 0, or the status that refuses the associated objects: alive objects of the part, no part,
// each once, bounded.
int objects_status(const std::vector<tag_t>& objects, tag_t part)
{
    // A list of exactly the maximum length is still taken. Testing this first also bounds the
    // search for repeats below, which grows with the square of the length.
    if (objects.size() > static_cast<std::size_t>(NX_PMI_DIMENSION_OBJECTS_MAX))
        return NX_status_bad_value;
    for (std::size_t k = 0; k < objects.size(); ++k) {
        const nx::Object* o = nx::alive_object(nx::store(), objects[k]);
        // A dead tag is reported as NX_status_bad_tag before the record is read. The other
        // refusals below share NX_status_bad_value.
        if (o == nullptr) return NX_status_bad_tag;
        if (o->part != part || o->type == NX_part_type) return NX_status_bad_value;
        const auto before = objects.begin() + static_cast<std::ptrdiff_t>(k);
        // Searches only the entries before this one, so an object never matches itself. For tags
        // 5, 7, 5 the third step searches {5, 7}, finds 5 and refuses the list.
        if (std::find(objects.begin(), before, objects[k]) != before) return NX_status_bad_value;
    }
    return 0;
}

// Called before the data are checked, so refused data can be journalled as well. Of the callout,
// only the number of features is recorded.
void journal_data(Call& c, tag_t dimension, const Nx_Pmi_Dimension_Data& d)
{
    c.in_tag("dimension", dimension).in("class", d.dimension_class);
    c.in("reference", d.reference ? 1 : 0).in("tolerance_type", d.tolerance_type);
    c.in("method", d.measurement_method).in("hole_style", d.hole_style ? 1 : 0);
    for (tag_t t : d.associated_objects) c.in_tag("object", t);
    c.in("features", static_cast<int>(d.callout.size()));
}

} // namespace

// Answers with a status instead of throwing. The data replace the dimension's earlier data as a
// whole, with no merging, so a caller who wants to change one value must pass the others again.
int nx_set_pmi_dimension_data(tag_t dimension, const Nx_Pmi_Dimension_Data& data)
{
    Call c("nx_set_pmi_dimension_data");
    journal_data(c, dimension, data);
    if (!c.proceed()) return c.status();
    int status = 0;
    nx::Object* o = nx::alive_of_type(dimension, UF_dimension_type, &status);
    if (o == nullptr) return c.finish(status);
    // Both ends of the range are allowed classes.
    if (data.dimension_class < NX_PMI_DIMENSION_PLAIN ||
        data.dimension_class > NX_PMI_DIMENSION_CLASS_MAX)
        return c.finish(NX_status_bad_value);
    // The objects must be in the dimension's own part, which is why the dimension has to be found
    // first.
    if (const int s = objects_status(data.associated_objects, o->part); s != 0) return c.finish(s);
    if (!nx::valid_hole_callout(data.callout)) return c.finish(NX_status_bad_value);
    // The only write, placed after every check, so a refused call leaves the old data standing.
    // Builders made earlier hold their own copy and do not see the change.
    o->drafting.pmi_dimension = data;
    nx::mark_modified(nx::store(), *o);
    return c.finish(0);
}

namespace NXOpen {
namespace {

using frame::answered;
using frame::check;
using frame::enter;
using frame::kept_builders;

// The alive dimension, or NXException (NX_status_bad_tag, NX_status_wrong_type).
const nx::Object& dimension_of(Call& c, tag_t tag)
{
    // check does not return on a non-zero status, so the dereference needs a found dimension and
    // gets one.
    int status = 0;
    const nx::Object* o = nx::alive_of_type(tag, UF_dimension_type, &status);
    if (o == nullptr) check(c, status);
    return *o;
}

// The PMI data of an alive dimension (none for a dead one: a builder of it holds nothing).
Nx_Pmi_Dimension_Data data_of(tag_t dimension)
{
    // Unlike dimension_of this does not throw: a dead tag or an object of another type gives
    // default data. The result is a copy, which lets the builder's constructor move pieces out of
    // it without touching the store.
    int status = 0;
    const nx::Object* o = nx::alive_of_type(dimension, UF_dimension_type, &status);
    return o == nullptr ? Nx_Pmi_Dimension_Data{} : o->drafting.pmi_dimension;
}

// The creators' checks: an alive dimension of the collection's part.
void check_dimension(Call& c, const Annotations::Dimension* dimension, tag_t part)
{
    // The tag is journalled as NULL_TAG for a null pointer, so the input can be recorded before
    // the null is refused.
    c.in_tag("dimension", dimension == nullptr ? NULL_TAG : dimension->Tag());
    enter(c);
    if (dimension == nullptr) check(c, NX_status_null_argument);
    // The dimension must be alive before its part can be compared with the collection's.
    if (dimension_of(c, dimension->Tag()).part != part) check(c, NX_status_bad_value);
}

// The feature type's entry in the settings, or NXException NX_status_bad_value.
std::size_t feature_index(Call& c, const std::vector<Nx_Hole_Callout_Feature>& features, int type)
{
    // The first entry of the type wins if there are several. An empty list ends in the exception
    // as well, since both the index and the size are 0.
    std::size_t k = 0;
    while (k < features.size() && features[k].type != type) ++k;
    if (k == features.size()) check(c, NX_status_bad_value);
    return k;
}

// Parameter n of the feature type and its place among all parameters of the settings (their
// styles kept in that order), or NXException (NX_status_bad_value, NX_status_bad_index).
struct Parameter_At {
    // A reference into the settings' own features, not a copy. It may be used after the
    // Parameter_At itself is gone, but not after the features change.
    const Nx_Hole_Callout_Parameter& parameter;
    std::size_t place;
};
// The shared start of the GetNthParameter methods: it journals the feature and index and enters
// the call, so those methods must not do so themselves. Ending the call is left to them.
Parameter_At parameter_at(Call& c, const std::vector<Nx_Hole_Callout_Feature>& features, int type,
                          int n)
{
    c.in("feature", type).in("n", n);
    enter(c);
    // The type is looked up before n is tested, so an unknown type gives NX_status_bad_value
    // whatever n is.
    const std::size_t k = feature_index(c, features, type);
    // n counts from 0. The sign is tested before the cast, which would turn a negative index into
    // a huge one.
    if (n < 0 || static_cast<std::size_t>(n) >= features[k].parameters.size())
        check(c, NX_status_bad_index);
    // Adds the parameters of all earlier features to n. With features of 2, 3 and 4 parameters, n
    // = 1 of the third gives 1 + 2 + 3 = 6.
    std::size_t place = static_cast<std::size_t>(n);
    for (std::size_t e = 0; e < k; ++e) place += features[e].parameters.size();
    return {features[k].parameters[static_cast<std::size_t>(n)], place};
}

std::vector<NXString> texts_of(Call& c, const std::vector<std::string>& texts)
{
    // Journals the texts and ends the call, so a caller returns the result directly and must not
    // call check again.
    c.out_raw("texts", nx::quoted_list(texts));
    check(c, 0);
    std::vector<NXString> out;
    for (const std::string& t : texts) out.emplace_back(t);
    return out;
}

} // namespace

// --- Dimensions.

bool Annotations::Dimension::ReferenceDimensionFlag()
{
    Call c("NXOpen::Annotations::Dimension::ReferenceDimensionFlag");
    c.in_tag("dimension", Tag());
    enter(c);
    // Read from the dimension as it is now. A builder, in contrast, answers from the data it
    // copied when it was made.
    const bool flag = dimension_of(c, Tag()).drafting.pmi_dimension.reference;
    c.out("flag", flag ? 1 : 0);
    check(c, 0);
    return flag;
}

int Annotations::Dimension::ToleranceType()
{
    Call c("NXOpen::Annotations::Dimension::ToleranceType");
    c.in_tag("dimension", Tag());
    enter(c);
    const int type = dimension_of(c, Tag()).drafting.pmi_dimension.tolerance_type;
    c.out("type", type);
    check(c, 0);
    return type;
}

// --- The associated objects and measurement of a builder.

NXObject* Annotations::SelectNXObject::Value()
{
    Call c("NXOpen::Annotations::SelectNXObject::Value");
    c.in_tag("object", object_);
    enter(c);
    // The object may have been deleted since the builder was made, so it is tested on each call.
    // Null means no object or a dead one, and callers have to allow for it.
    const bool alive = nx::alive_object(nx::store(), object_) != nullptr;
    c.out_tag("value", alive ? object_ : NULL_TAG);
    check(c, 0);
    return alive ? dynamic_cast<NXObject*>(NXObjectManager::Get(object_)) : nullptr;
}

std::vector<Annotations::SelectNXObject*> Annotations::SelectNXObjectList::GetSelectObjectArray()
{
    Call c("NXOpen::Annotations::SelectNXObjectList::GetSelectObjectArray");
    enter(c);
    std::vector<SelectNXObject*> items;
    // The list keeps ownership; the caller gets plain pointers that last as long as the list does.
    for (const auto& item : items_) items.push_back(item.get());
    c.out("count", static_cast<int>(items.size()));
    check(c, 0);
    return items;
}

Annotations::SelectNXObjectList* Annotations::AssociatedObjectsBuilder::Nxobjects()
{
    Call c("NXOpen::Annotations::AssociatedObjectsBuilder::Nxobjects");
    enter(c);
    check(c, 0);
    return &list_;
}

int Annotations::DimensionMeasurementBuilder::Method()
{
    return answered("NXOpen::Annotations::DimensionMeasurementBuilder::Method", method_);
}

// --- The builders.

Annotations::PmiDimensionBuilder::PmiDimensionBuilder(tag_t dimension) : dimension_(dimension)
{
    // Copies the dimension's data once and deals them out to the parts of the builder, so the
    // getters need no store and do not follow later changes. For a dead dimension the data are
    // defaults and the builder is still made.
    Nx_Pmi_Dimension_Data d = data_of(dimension);
    std::vector<std::unique_ptr<SelectNXObject>> items;
    for (tag_t t : d.associated_objects) items.push_back(std::make_unique<SelectNXObject>(t));
    associated_ = std::make_unique<AssociatedObjectsBuilder>(std::move(items));
    measurement_ = std::make_unique<DimensionMeasurementBuilder>(d.measurement_method);
    hole_style_ = d.hole_style;
    // Moved, not copied, so d.callout must not be read after this line. The settings make one
    // style per parameter from it.
    style_.hole_callout_ = std::make_unique<HoleCalloutSettingsBuilder>(std::move(d.callout));
    kept_builders().insert(this);
}

Annotations::PmiDimensionBuilder::~PmiDimensionBuilder()
{
    // Takes the builder out of the set its constructor put it in, so that no pointer to a
    // destroyed builder remains there.
    kept_builders().erase(this);
}

int Annotations::PmiDimensionBuilder::CommitWork(tag_t* object)
{
    int status = 0;
    // Commit changes nothing on the dimension: it answers with the tag while the dimension is
    // alive and otherwise with the status that tells why not. The output is written only on
    // success.
    if (nx::alive_of_type(dimension_, UF_dimension_type, &status) == nullptr) return status;
    *object = dimension_;
    return 0;
}

Annotations::AssociatedObjectsBuilder* Annotations::PmiDimensionBuilder::AssociatedObjects()
{
    Call c("NXOpen::Annotations::PmiDimensionBuilder::AssociatedObjects");
    c.in_tag("dimension", dimension_);
    enter(c);
    check(c, 0);
    // Owned by the builder, as are the measurement and the style below; none of them may be used
    // after the builder is deleted.
    return associated_.get();
}

Annotations::DimensionMeasurementBuilder* Annotations::PmiDimensionBuilder::Measurement()
{
    Call c("NXOpen::Annotations::PmiDimensionBuilder::Measurement");
    c.in_tag("dimension", dimension_);
    enter(c);
    check(c, 0);
    return measurement_.get();
}

Annotations::StyleBuilder* Annotations::PmiDimensionBuilder::Style()
{
    Call c("NXOpen::Annotations::PmiDimensionBuilder::Style");
    c.in_tag("dimension", dimension_);
    enter(c);
    check(c, 0);
    return &style_;
}

bool Annotations::PmiRadialDimensionBuilder::IsHoleStyle()
{
    return answered("NXOpen::Annotations::PmiRadialDimensionBuilder::IsHoleStyle", hole_style_);
}

Annotations::PmiRadialDimensionBuilder*
Annotations::DimensionCollection::CreatePmiRadialDimensionBuilder(Dimension* dimension)
{
    Call c("NXOpen::Annotations::DimensionCollection::CreatePmiRadialDimensionBuilder");
    // Enters the call and refuses a null, dead or foreign dimension, so Tag() can be called
    // through the pointer on the next line. The linear creator below relies on the same order.
    check_dimension(c, dimension, part_);
    auto* builder = new PmiRadialDimensionBuilder(dimension->Tag());
    check(c, 0);
    return builder;
}

Annotations::PmiLinearDimensionBuilder*
Annotations::DimensionCollection::CreatePmiLinearDimensionBuilder(Dimension* dimension)
{
    Call c("NXOpen::Annotations::DimensionCollection::CreatePmiLinearDimensionBuilder");
    check_dimension(c, dimension, part_);
    auto* builder = new PmiLinearDimensionBuilder(dimension->Tag());
    check(c, 0);
    return builder;
}

// --- Styles. A style copied takes the callout settings' data, not the objects handed out from
// them.

Annotations::StyleBuilder::StyleBuilder() = default;
Annotations::StyleBuilder::StyleBuilder(const StyleBuilder& other)
    : lettering_(other.lettering_), arrows_(other.arrows_), symbols_(other.symbols_),
      cell_(other.cell_), dimension_(other.dimension_)
{
    // Builds new settings from the other style's features, so the two styles share no objects and
    // changes to one do not show in the other. A style without settings is copied without them.
    // The copying ends there, because the parameter styles the new settings make for themselves
    // have no callout settings of their own.
    if (other.hole_callout_)
        hole_callout_ =
            std::make_unique<HoleCalloutSettingsBuilder>(other.hole_callout_->features_);
}
Annotations::StyleBuilder& Annotations::StyleBuilder::operator=(const StyleBuilder& other)
{
    // Without this, assigning a style to itself would replace its callout settings and leave
    // pointers handed out earlier dangling.
    if (this == &other) return *this;
    // The copy is finished before any member is changed, so if making the settings throws, this
    // style keeps its old callout settings.
    StyleBuilder copy(other);
    lettering_ = copy.lettering_;
    arrows_ = copy.arrows_;
    symbols_ = copy.symbols_;
    cell_ = copy.cell_;
    dimension_ = copy.dimension_;
    // Destroys the settings held until now, along with the parameter styles they own. Pointers
    // from an earlier HoleCalloutSettings() on this style end here.
    hole_callout_ = std::move(copy.hole_callout_);
    return *this;
}
Annotations::StyleBuilder::~StyleBuilder() = default;

Annotations::DimensionStyleBuilder* Annotations::StyleBuilder::DimensionStyle()
{
    Call c("NXOpen::Annotations::StyleBuilder::DimensionStyle");
    enter(c);
    check(c, 0);
    return &dimension_;
}

Annotations::HoleCalloutSettingsBuilder* Annotations::StyleBuilder::HoleCalloutSettings()
{
    Call c("NXOpen::Annotations::StyleBuilder::HoleCalloutSettings");
    enter(c);
    // Made on first request for a style that came without settings, so the result is not null and
    // later calls give the same object. Such settings have no features, and asking them for a
    // parameter ends in NX_status_bad_value.
    if (!hole_callout_) hole_callout_ = std::make_unique<HoleCalloutSettingsBuilder>();
    c.out("features", static_cast<int>(hole_callout_->features_.size()));
    check(c, 0);
    return hole_callout_.get();
}

double Annotations::DimensionStyleBuilder::UpperToleranceMetric() const
{
    // For a parameter's style, this is the value the HoleCalloutSettingsBuilder constructor set
    // from the callout data.
    return answered("NXOpen::Annotations::DimensionStyleBuilder::UpperToleranceMetric",
                    upper_tolerance_metric_);
}

// --- The hole callout settings: read when the builder was made, each parameter's style holding
// its upper tolerance.

Annotations::HoleCalloutSettingsBuilder::HoleCalloutSettingsBuilder(
    std::vector<Nx_Hole_Callout_Feature> features)
    : features_(std::move(features))
{
    // Makes one style per parameter in a single flat list, feature by feature. parameter_at
    // computes its place from this same order, so the loops and that sum must change together, and
    // features_ must keep its order and counts afterwards.
    for (const Nx_Hole_Callout_Feature& f : features_)
        for (const Nx_Hole_Callout_Parameter& p : f.parameters) {
            styles_.push_back(std::make_unique<StyleBuilder>());
            styles_.back()->dimension_.SetUpperToleranceMetric(p.upper_tolerance_metric);
        }
}

std::vector<Annotations::HoleCalloutSettingsBuilder::Featuretype>
Annotations::HoleCalloutSettingsBuilder::GetListOfFeatures()
{
    Call c("NXOpen::Annotations::HoleCalloutSettingsBuilder::GetListOfFeatures");
    enter(c);
    std::vector<Featuretype> types;
    // The types are gathered twice: as the enumeration for the caller and as plain integers for
    // the journal.
    std::vector<int> journalled;
    for (const Nx_Hole_Callout_Feature& f : features_) {
        types.push_back(static_cast<Featuretype>(f.type));
        journalled.push_back(f.type);
    }
    c.out("types", journalled.data(), static_cast<int>(journalled.size()));
    check(c, 0);
    return types;
}

std::vector<Annotations::HoleCalloutSettingsBuilder::Parametertype>
Annotations::HoleCalloutSettingsBuilder::GetListOfParameters(Featuretype feature)
{
    Call c("NXOpen::Annotations::HoleCalloutSettingsBuilder::GetListOfParameters");
    c.in("feature", feature);
    enter(c);
    std::vector<Parametertype> types;
    std::vector<int> journalled;
    // An unknown feature type ends in an exception, while a known one without parameters gives an
    // empty list. The position in this list is the n that the GetNthParameter methods take,
    // counted from 0.
    for (const Nx_Hole_Callout_Parameter& p :
         features_[feature_index(c, features_, feature)].parameters) {
        types.push_back(static_cast<Parametertype>(p.type));
        journalled.push_back(p.type);
    }
    c.out("types", journalled.data(), static_cast<int>(journalled.size()));
    check(c, 0);
    return types;
}

bool Annotations::HoleCalloutSettingsBuilder::GetNthParameterDisplay(Featuretype feature, int n)
{
    Call c("NXOpen::Annotations::HoleCalloutSettingsBuilder::GetNthParameterDisplay");
    // parameter_at has already entered the call and tested the type and index, so only the answer
    // and the end of the call remain.
    const bool display = parameter_at(c, features_, feature, n).parameter.display;
    c.out("display", display ? 1 : 0);
    check(c, 0);
    return display;
}

std::vector<NXString>
Annotations::HoleCalloutSettingsBuilder::GetNthParameterPrefix(Featuretype feature, int n)
{
    Call c("NXOpen::Annotations::HoleCalloutSettingsBuilder::GetNthParameterPrefix");
    // The prefixes are read from the settings' own features, so they outlast the temporary
    // Parameter_At. texts_of ends the call.
    return texts_of(c, parameter_at(c, features_, feature, n).parameter.prefixes);
}

NXString Annotations::HoleCalloutSettingsBuilder::GetNthParameterValue(Featuretype feature, int n)
{
    Call c("NXOpen::Annotations::HoleCalloutSettingsBuilder::GetNthParameterValue");
    // Refers to the text inside features_, not to anything in the temporary, and so remains good
    // until the NXString is made.
    const std::string& value = parameter_at(c, features_, feature, n).parameter.value;
    c.out_text("value", value.c_str());
    check(c, 0);
    return NXString(value);
}

std::vector<NXString>
Annotations::HoleCalloutSettingsBuilder::GetNthParameterSuffix(Featuretype feature, int n)
{
    Call c("NXOpen::Annotations::HoleCalloutSettingsBuilder::GetNthParameterSuffix");
    return texts_of(c, parameter_at(c, features_, feature, n).parameter.suffixes);
}

Annotations::StyleBuilder*
Annotations::HoleCalloutSettingsBuilder::GetNthParameterStyle(Featuretype feature, int n)
{
    Call c("NXOpen::Annotations::HoleCalloutSettingsBuilder::GetNthParameterStyle");
    // Uses the place among all parameters, not n, because styles_ is one list for all features.
    // Indexing with n would be right only for the first feature. The settings keep ownership, and
    // repeated calls give the same style, so changes made through it stay visible.
    StyleBuilder* style = styles_[parameter_at(c, features_, feature, n).place].get();
    check(c, 0);
    return style;
}

} // namespace NXOpen
