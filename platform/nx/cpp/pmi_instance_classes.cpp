// The classes PMI instances go by: the refinement nx_set_instance_class gives an annotation, the
// surface finish symbol (a smart model instance whose product definition is a surface finish's)
// with its builder, and the objects the manager hands out for them.
#include "platform/nx/core/call.h"
#include "platform/nx/core/session.h"
#include "platform/nx/cpp/annotation_store.h"
#include "platform/nx/cpp/method_frame.h"
#include "platform/nx/nx_open.h"
#include "platform/nx/nx_types.h"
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

template <typename T>
std::unique_ptr<TaggedObject> made(tag_t tag)
{
    return std::make_unique<T>(tag);
}

// Whether the annotation may take the refinement: a dimension's class for a dimension, any other
// for a drafting aid or smart model instance.
bool fits(const nx::Object& o, const Nx_Instance_Class_Entry& entry)
{
    if (entry.dimension) return o.type == UF_dimension_type;
    return o.type == UF_drafting_entity_type || nx::is_smart_model_instance(o);
}

bool refinable(const nx::Object& o)
{
    return o.type == UF_dimension_type || o.type == UF_drafting_entity_type ||
           nx::is_smart_model_instance(o);
}

} // namespace

bool annotation_store::is_surface_finish_symbol(nx::Store& store, const nx::Object& object)
{
    if (!nx::is_smart_model_instance(object)) return false;
    const nx::Object* pd = nx::alive_object(store, object.gdt.product.product_definition);
    return pd != nullptr && pd->gdt.product.has_record &&
           pd->gdt.product.record.type == NX_PD_SURFACE_FINISH_TYPE;
}

std::unique_ptr<TaggedObject> annotation_store::make_instance_object(Nx_Class cls, tag_t tag)
{
    using namespace Annotations;
    using C = Nx_Class;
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
    default: return nullptr;
    }
}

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
    c.in_tag("symbol", symbol == nullptr ? NULL_TAG : symbol->Tag());
    enter(c);
    creator_argument(c, symbol, part_, any_object);
    auto* builder = new SurfaceFinishBuilder(symbol->Tag());
    c.finish(0);
    return builder;
}

} // namespace NXOpen

int nx_set_instance_class(tag_t annotation, Nx_Class cls)
{
    nx::Call c("nx_set_instance_class");
    c.in_tag("annotation", annotation).in("class", static_cast<int>(cls));
    if (!c.proceed()) return c.status();
    int status = 0;
    nx::Object* o = nx::alive(annotation, &status);
    if (o == nullptr) return c.finish(status);
    if (!NXOpen::refinable(*o)) return c.finish(NX_status_wrong_type);
    if (cls != Nx_Class::annotation) {
        const Nx_Instance_Class_Entry* entry = nx_find_instance_class(cls);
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
    if (!NXOpen::annotation_store::is_surface_finish_symbol(nx::store(), *o))
        return c.finish(NX_status_wrong_type);
    if (!std::isfinite(angle_degrees) || standard < 0 || standard > NX_SURFACE_FINISH_STANDARD_MAX)
        return c.finish(NX_status_bad_value);
    o->finish_angle = angle_degrees;
    o->finish_standard = standard;
    nx::mark_modified(nx::store(), *o);
    return c.finish(0);
}
