// The classes PMI instances go by: the refinement nx_set_instance_class gives an annotation, the
// surface finish symbol (a smart model instance whose product definition is a surface finish's)
// with its builder, and the objects the manager hands out for them.
#include "platform/nx/core/call.h"
#include "platform/nx/core/session.h"
#include "platform/nx/cpp/annotation_store.h"
#include "platform/nx/cpp/method_frame.h"
#include "platform/nx/nx_open.h"
#include "platform/nx/nx_types.h"
#include "platform/nx/nx_uf_labels.h"
#include "platform/nx/objects/access.h"

#include <cmath>

namespace NXOpen {
namespace {

using frame::answered;
using frame::any_object;
using frame::check;
using frame::commit_alive;
using frame::creator_argument;
using frame::enter;
using frame::kept_builders;

// Gives the class switches below one return type: each case builds its own T and hands it over as
// an owned TaggedObject.
template <typename T>
std::unique_ptr<TaggedObject> made(tag_t tag)
{
    return std::make_unique<T>(tag);
}

// Whether the annotation may take the refinement: a dimension's class for a dimension, any other
// for a drafting aid or smart model instance.
bool fits(const nx::Object& o, const Nx_Instance_Class_Entry& entry)
{
    // The entry's dimension flag decides alone here, so a dimension class is refused for a note
    // and a note class is refused for a dimension.
    if (entry.dimension) return o.type == UF_dimension_type;
    return o.type == UF_drafting_entity_type || nx::is_smart_model_instance(o);
}

// The union of the types that fits can accept. nx_set_instance_class tests it first, so that
// clearing a refinement, which skips fits, is still refused on other objects.
bool refinable(const nx::Object& o)
{
    return o.type == UF_dimension_type || o.type == UF_drafting_entity_type ||
           nx::is_smart_model_instance(o);
}

} // namespace

namespace {

// A typed value's class by its first value's type (none for a list or no value).
Nx_Class typed_value_class(const Nx_Pd_Attribute_Spec& a)
{
    // Without this test front() would be called on an empty vector, which is undefined. When there
    // are values, just the first one's type counts: an integer followed by a string gives
    // pmi_integer.
    if (a.values.empty()) return Nx_Class::annotation;
    switch (a.values.front().type) {
    case UF_PD_VALUE_INTEGER: return Nx_Class::pmi_integer;
    case UF_PD_VALUE_NUMBER: return Nx_Class::pmi_number;
    case UF_PD_VALUE_STRING: return Nx_Class::pmi_string;
    case UF_PD_VALUE_URL_NOTE: return Nx_Class::pmi_url_note;
    default: return Nx_Class::annotation;
    }
}

// Maps an attribute's type to the class its annotation goes by. Types without a case, and typed
// values of an unlisted kind, fall back to the plain annotation class, which here means no
// refinement.
Nx_Class attribute_class(const Nx_Pd_Attribute_Spec& a)
{
    using C = Nx_Class;
    // The type name matters just for untyped, other and typed value attributes. A typed value
    // named as a coordinate note becomes coordinate_note whatever its value, while a string
    // attribute with the same name remains pmi_string.
    const bool coordinate = a.type_name == NX_PD_COORDINATE_NOTE_TYPE_NAME;
    switch (a.type) {
    case NX_PD_UNTYPED_TYPE:
    case NX_PD_OTHER_TYPE: return coordinate ? C::coordinate_note : C::annotation;
    case NX_PD_TYPED_VALUE_TYPE: return coordinate ? C::coordinate_note : typed_value_class(a);
    case NX_PD_STRING_TYPE: return C::pmi_string;
    case NX_PD_INTEGER_TYPE: return C::pmi_integer;
    case NX_PD_NUMBER_TYPE: return C::pmi_number;
    case NX_PD_ENTERPRISE_IDENTIFICATION_TYPE: return C::enterprise_identification;
    case NX_PD_PART_IDENTIFICATION_TYPE: return C::part_identification;
    case NX_PD_MATERIAL_SPECIFICATION_TYPE: return C::material_specification;
    case NX_PD_PROCESS_SPECIFICATION_TYPE: return C::process_specification;
    case NX_PD_SURFACE_FINISH_TYPE: return C::surface_finish;
    case NX_PD_GENERAL_NOTE_TYPE: return C::general_note;
    case NX_PD_SPECIFIC_NOTE_TYPE: return C::specific_note;
    case NX_PD_BALLOON_NOTE_TYPE: return C::balloon_note;
    case NX_PD_LOCATOR_DESIGNATOR_TYPE: return C::locator_designator;
    case NX_PD_EXPORT_CONTROL_TYPE: return C::export_control;
    case NX_PD_GOVERNMENT_SECURITY_TYPE: return C::government_security_information;
    case NX_PD_COMPANY_PROPRIETARY_TYPE: return C::company_proprietary_information;
    default: return C::annotation;
    }
}

} // namespace

// Works out a smart model instance's class from its product definition. A surface finish record
// decides first, and otherwise the first attribute does. Each missing link on the way (another
// kind of object, a dead definition, no attributes) answers annotation and is not an error.
Nx_Class annotation_store::product_definition_class(nx::Store& store, const nx::Object& object)
{
    if (!nx::is_smart_model_instance(object)) return Nx_Class::annotation;
    const nx::Object* pd = nx::alive_object(store, object.gdt.product.product_definition);
    if (pd == nullptr) return Nx_Class::annotation;
    // has_record is tested before the record's type is trusted. A record of another type does not
    // settle the class, and the attributes are still looked at.
    if (pd->gdt.product.has_record && pd->gdt.product.record.type == NX_PD_SURFACE_FINISH_TYPE)
        return Nx_Class::surface_finish;
    if (pd->gdt.product.attributes.empty()) return Nx_Class::annotation;
    // Later attributes are not tried. With {general note, string} the class is general_note, and
    // if the first attribute is dead the answer is annotation even when the second is alive.
    const nx::Object* first = nx::alive_object(store, pd->gdt.product.attributes.front());
    return first == nullptr ? Nx_Class::annotation : attribute_class(first->gdt.product.attribute);
}

// Because it asks for the derived class, a symbol qualifies either by its definition's record or
// by a first attribute of the surface finish type. It does not look at instance_class.
bool annotation_store::is_surface_finish_symbol(nx::Store& store, const nx::Object& object)
{
    return product_definition_class(store, object) == Nx_Class::surface_finish;
}

namespace {

// The region and the dimension classes.
std::unique_ptr<TaggedObject> make_dimension_object(Nx_Class cls, tag_t tag)
{
    using namespace Annotations;
    using C = Nx_Class;
    // Second half of the lookup that make_instance_object starts. Base, drafting and PMI variants
    // are separate classes, so each value needs its own case and does not fall back to its base.
    switch (cls) {
    case C::region: return made<Region>(tag);
    case C::base_horizontal_dimension: return made<BaseHorizontalDimension>(tag);
    case C::base_angular_dimension: return made<BaseAngularDimension>(tag);
    case C::minor_angular_dimension: return made<MinorAngularDimension>(tag);
    case C::major_angular_dimension: return made<MajorAngularDimension>(tag);
    case C::pmi_minor_angular_dimension: return made<PmiMinorAngularDimension>(tag);
    case C::pmi_major_angular_dimension: return made<PmiMajorAngularDimension>(tag);
    case C::base_hole_dimension: return made<BaseHoleDimension>(tag);
    case C::hole_dimension: return made<HoleDimension>(tag);
    case C::base_perpendicular_dimension: return made<BasePerpendicularDimension>(tag);
    case C::perpendicular_dimension: return made<PerpendicularDimension>(tag);
    case C::pmi_perpendicular_dimension: return made<PmiPerpendicularDimension>(tag);
    case C::base_parallel_dimension: return made<BaseParallelDimension>(tag);
    case C::parallel_dimension: return made<ParallelDimension>(tag);
    case C::base_arc_length_dimension: return made<BaseArcLengthDimension>(tag);
    case C::arc_length_dimension: return made<ArcLengthDimension>(tag);
    case C::base_radius_dimension: return made<BaseRadiusDimension>(tag);
    case C::radius_dimension: return made<RadiusDimension>(tag);
    case C::base_diameter_dimension: return made<BaseDiameterDimension>(tag);
    case C::diameter_dimension: return made<DiameterDimension>(tag);
    case C::base_vertical_dimension: return made<BaseVerticalDimension>(tag);
    case C::vertical_dimension: return made<VerticalDimension>(tag);
    case C::base_concentric_circle_dimension: return made<BaseConcentricCircleDimension>(tag);
    case C::concentric_circle_dimension: return made<ConcentricCircleDimension>(tag);
    case C::base_folded_radius_dimension: return made<BaseFoldedRadiusDimension>(tag);
    case C::folded_radius_dimension: return made<FoldedRadiusDimension>(tag);
    // Ends the lookup for both switches: a class listed in neither, such as annotation, gives
    // null, and the caller of make_instance_object has to handle that.
    default: return nullptr;
    }
}

} // namespace

// Notes', symbols' and centre lines' classes after the dimensions'.
std::unique_ptr<TaggedObject> annotation_store::make_instance_object(Nx_Class cls, tag_t tag)
{
    using namespace Annotations;
    using C = Nx_Class;
    // A new class value needs a case here or in make_dimension_object, otherwise no object is made
    // for it.
    switch (cls) {
    case C::surface_finish: return made<SurfaceFinish>(tag);
    case C::datum_reference: return made<DatumReference>(tag);
    case C::label: return made<Label>(tag);
    case C::note: return made<Note>(tag);
    case C::pmi_note: return made<PmiNote>(tag);
    case C::balloon_note: return made<BalloonNote>(tag);
    case C::specific_note: return made<SpecificNote>(tag);
    case C::pmi_url_note: return made<PmiUrlNote>(tag);
    case C::pmi_user_defined: return made<PmiUserDefined>(tag);
    case C::annotation_custom_symbol: return made<CustomSymbol>(tag);
    case C::company_proprietary_information: return made<CompanyProprietaryInformation>(tag);
    case C::government_security_information: return made<GovernmentSecurityInformation>(tag);
    case C::export_control: return made<ExportControl>(tag);
    case C::base_center_mark: return made<BaseCenterMark>(tag);
    case C::center_mark: return made<CenterMark>(tag);
    case C::base_centerline_3d: return made<BaseCenterline3d>(tag);
    case C::pmi_centerline_3d: return made<PmiCenterline3d>(tag);
    case C::coordinate_note: return made<CoordinateNote>(tag);
    case C::cutting_plane_symbol: return made<CuttingPlaneSymbol>(tag);
    case C::bolt_circle_centerline: return made<BoltCircleCenterline>(tag);
    case C::general_note: return made<GeneralNote>(tag);
    case C::enterprise_identification: return made<EnterpriseIdentification>(tag);
    case C::part_identification: return made<PartIdentification>(tag);
    case C::material_specification: return made<MaterialSpecification>(tag);
    case C::process_specification: return made<ProcessSpecification>(tag);
    case C::pmi_integer: return made<PmiInteger>(tag);
    case C::pmi_string: return made<PmiString>(tag);
    case C::pmi_number: return made<PmiNumber>(tag);
    case C::locator_designator: return made<LocatorDesignator>(tag);
    // Whatever is not listed above is passed on, so regions and dimensions are made there and a
    // null from there is returned unchanged.
    default: return make_dimension_object(cls, tag);
    }
}

// Copies the symbol's angle and standard once, when the builder is made. A later
// nx_set_surface_finish on the symbol does not change what this builder holds. If the symbol is
// not alive, both members keep their initial values.
Annotations::SurfaceFinishBuilder::SurfaceFinishBuilder(tag_t symbol) : PmiAttributeBuilder(symbol)
{
    if (const nx::Object* o = nx::alive_object(nx::store(), symbol)) {
        angle_ = o->finish_angle;
        standard_ = o->finish_standard;
    }
}

Annotations::SurfaceFinishBuilder::~SurfaceFinishBuilder() = default;

double Annotations::SurfaceFinishBuilder::Angle() const
{
    // Answers with the builder's own copy, in the degrees nx_set_surface_finish stored, without
    // going back to the symbol.
    return answered("NXOpen::Annotations::SurfaceFinishBuilder::Angle", angle_);
}

int Annotations::SurfaceFinishBuilder::Standard() const
{
    return answered("NXOpen::Annotations::SurfaceFinishBuilder::Standard", standard_);
}

Annotations::SurfaceFinishBuilder*
Annotations::PmiAttributeCollection::CreateSurfaceFinishBuilder(SurfaceFinish* symbol)
{
    nx::Call c("NXOpen::Annotations::PmiAttributeCollection::CreateSurfaceFinishBuilder");
    // The record is written before the argument is checked, so a null symbol has to be turned into
    // NULL_TAG here.
    c.in_tag("symbol", symbol == nullptr ? NULL_TAG : symbol->Tag());
    enter(c);
    // Must come before the builder is made, since the next line dereferences symbol and the
    // constructor reads the symbol's values.
    creator_argument(c, symbol, part_, any_object);
    auto* builder = new SurfaceFinishBuilder(symbol->Tag());
    c.finish(0);
    return builder;
}

} // namespace NXOpen

// Reports failures by returned status, unlike the class methods, which throw. The checks run from
// the object to the class, and nothing is written until they have all passed.
int nx_set_instance_class(tag_t annotation, Nx_Class cls)
{
    nx::Call c("nx_set_instance_class");
    c.in_tag("annotation", annotation).in("class", static_cast<int>(cls));
    // When the call may not proceed, its status is returned as it stands, without finish.
    if (!c.proceed()) return c.status();
    int status = 0;
    nx::Object* o = nx::alive(annotation, &status);
    if (o == nullptr) return c.finish(status);
    if (!NXOpen::refinable(*o)) return c.finish(NX_status_wrong_type);
    // The plain annotation class removes a refinement, so it needs no table entry and skips the
    // fit test.
    if (cls != Nx_Class::annotation) {
        const Nx_Instance_Class_Entry* entry = nx_find_instance_class(cls);
        // The null test guards the dereference beside it. A class missing from the table and a
        // class that does not suit the object give the same status.
        if (entry == nullptr || !NXOpen::fits(*o, *entry)) return c.finish(NX_status_wrong_type);
    }
    o->instance_class = cls;
    nx::mark_modified(nx::store(), *o);
    return c.finish(0);
}

int nx_set_surface_finish(tag_t symbol, double angle_degrees, int standard)
{
    nx::Call c("nx_set_surface_finish");
    c.in_tag("symbol", symbol).in("angle", angle_degrees).in("standard", standard);
    if (!c.proceed()) return c.status();
    int status = 0;
    nx::Object* o = nx::alive(symbol, &status);
    if (o == nullptr) return c.finish(status);
    // Tested before the values, so a wrong object with a bad angle reports the wrong type.
    if (!NXOpen::annotation_store::is_surface_finish_symbol(nx::store(), *o))
        return c.finish(NX_status_wrong_type);
    // Any finite angle is accepted, including negative ones and those above 360, and it is stored
    // without being normalised. The standard runs from 0 to its maximum inclusive.
    if (!std::isfinite(angle_degrees) || standard < 0 || standard > NX_SURFACE_FINISH_STANDARD_MAX)
        return c.finish(NX_status_bad_value);
    // Both values have been checked by now, so the pair changes together or not at all.
    // SurfaceFinishBuilder's constructor reads these same two fields.
    o->finish_angle = angle_degrees;
    o->finish_standard = standard;
    nx::mark_modified(nx::store(), *o);
    return c.finish(0);
}
