// The builders of the product definition notes, typed values, balloons, locator designators,
// coordinate notes and surface finish symbols: views of the annotation's builder bag as it was
// when the builder was made, and the PMI attribute collection's creators that make them.
#include "platform/nx/core/call.h"
#include "platform/nx/cpp/method_frame.h"
#include "platform/nx/nx_open.h"
#include "platform/nx/nx_uf_labels.h"
#include "platform/nx/objects/access.h"

#include <cstddef>
#include <memory>
#include <string>

namespace NXOpen {
namespace {

using frame::answered;
using frame::any_object;
using frame::creator_argument;
using frame::enter;

// The creators' frame: journalled, the note checked (alive, of the collection's part), the
// builder the session's until Destroy.
template <typename B, typename N>
B* created(const char* name, N* note, tag_t part)
{
    nx::Call c(name);
    c.in_tag("note", note == nullptr ? NULL_TAG : note->Tag());
    enter(c);
    creator_argument(c, note, part, any_object);
    B* builder = new B(note->Tag());
    c.finish(0);
    return builder;
}

NXString text_answered(const char* name, const std::string& text)
{
    nx::Call c(name);
    enter(c);
    c.out_text("value", text.c_str());
    c.finish(0);
    return NXString(text);
}

std::size_t at(Nx_Coordinate_Element e)
{
    return static_cast<std::size_t>(e);
}

} // namespace

// --- Typed values, coordinate notes and surface finish symbols.

double Annotations::PmiNumberBuilder::NumberValue()
{
    return answered("NXOpen::Annotations::PmiNumberBuilder::NumberValue", bag_->number_value);
}

Annotations::CoordinateNoteBuilder::CoordinateNoteBuilder(tag_t annotation)
    : PmiAttributeBuilder(annotation), decimal_places_(bag_->coordinate.decimal_places),
      tracking_point_(std::make_unique<frame::Held_Point>(bag_->coordinate.tracking_point))
{}

Annotations::CoordinateNoteBuilder::~CoordinateNoteBuilder() = default;

int Annotations::CoordinateNoteBuilder::DecimalPlace()
{
    return answered("NXOpen::Annotations::CoordinateNoteBuilder::DecimalPlace", decimal_places_);
}

void Annotations::CoordinateNoteBuilder::SetDecimalPlace(int places)
{
    nx::Call c("NXOpen::Annotations::CoordinateNoteBuilder::SetDecimalPlace");
    c.in("places", places);
    enter(c);
    decimal_places_ = places;
    c.finish(0);
}

Point* Annotations::CoordinateNoteBuilder::TrackingPoint()
{
    nx::Call c("NXOpen::Annotations::CoordinateNoteBuilder::TrackingPoint");
    enter(c);
    c.finish(0);
    return tracking_point_.get();
}

namespace {
using Annotations::CoordinateNoteBuilder;
constexpr const char* kCoordinate = "NXOpen::Annotations::CoordinateNoteBuilder::";

bool toggle_of(const Nx_Builder_Bag& bag, Nx_Coordinate_Element e, const char* method)
{
    return answered((std::string(kCoordinate) + method).c_str(), bag.coordinate.toggles[at(e)]);
}
NXString prefix_of(const Nx_Builder_Bag& bag, Nx_Coordinate_Element e, const char* method)
{
    return text_answered((std::string(kCoordinate) + method).c_str(),
                         bag.coordinate.prefixes[at(e)]);
}
NXString suffix_of(const Nx_Builder_Bag& bag, Nx_Coordinate_Element e, const char* method)
{
    return text_answered((std::string(kCoordinate) + method).c_str(),
                         bag.coordinate.suffixes[at(e)]);
}
} // namespace

// clang-format off
bool CoordinateNoteBuilder::ToggleX() { return toggle_of(*bag_, NX_COORDINATE_X, "ToggleX"); }
bool CoordinateNoteBuilder::ToggleY() { return toggle_of(*bag_, NX_COORDINATE_Y, "ToggleY"); }
bool CoordinateNoteBuilder::ToggleZ() { return toggle_of(*bag_, NX_COORDINATE_Z, "ToggleZ"); }
bool CoordinateNoteBuilder::ToggleI() { return toggle_of(*bag_, NX_COORDINATE_I, "ToggleI"); }
bool CoordinateNoteBuilder::ToggleJ() { return toggle_of(*bag_, NX_COORDINATE_J, "ToggleJ"); }
bool CoordinateNoteBuilder::ToggleK() { return toggle_of(*bag_, NX_COORDINATE_K, "ToggleK"); }
bool CoordinateNoteBuilder::ToggleLabel() { return toggle_of(*bag_, NX_COORDINATE_LABEL, "ToggleLabel"); }
bool CoordinateNoteBuilder::ToggleLevel() { return toggle_of(*bag_, NX_COORDINATE_LEVEL, "ToggleLevel"); }
NXString CoordinateNoteBuilder::StringPrefixX() { return prefix_of(*bag_, NX_COORDINATE_X, "StringPrefixX"); }
NXString CoordinateNoteBuilder::StringPrefixY() { return prefix_of(*bag_, NX_COORDINATE_Y, "StringPrefixY"); }
NXString CoordinateNoteBuilder::StringPrefixZ() { return prefix_of(*bag_, NX_COORDINATE_Z, "StringPrefixZ"); }
NXString CoordinateNoteBuilder::StringPrefixI() { return prefix_of(*bag_, NX_COORDINATE_I, "StringPrefixI"); }
NXString CoordinateNoteBuilder::StringPrefixJ() { return prefix_of(*bag_, NX_COORDINATE_J, "StringPrefixJ"); }
NXString CoordinateNoteBuilder::StringPrefixK() { return prefix_of(*bag_, NX_COORDINATE_K, "StringPrefixK"); }
NXString CoordinateNoteBuilder::StringPrefixLabel() { return prefix_of(*bag_, NX_COORDINATE_LABEL, "StringPrefixLabel"); }
NXString CoordinateNoteBuilder::StringPrefixLevel() { return prefix_of(*bag_, NX_COORDINATE_LEVEL, "StringPrefixLevel"); }
NXString CoordinateNoteBuilder::StringSuffixX() { return suffix_of(*bag_, NX_COORDINATE_X, "StringSuffixX"); }
NXString CoordinateNoteBuilder::StringSuffixY() { return suffix_of(*bag_, NX_COORDINATE_Y, "StringSuffixY"); }
NXString CoordinateNoteBuilder::StringSuffixZ() { return suffix_of(*bag_, NX_COORDINATE_Z, "StringSuffixZ"); }
NXString CoordinateNoteBuilder::StringSuffixI() { return suffix_of(*bag_, NX_COORDINATE_I, "StringSuffixI"); }
NXString CoordinateNoteBuilder::StringSuffixJ() { return suffix_of(*bag_, NX_COORDINATE_J, "StringSuffixJ"); }
NXString CoordinateNoteBuilder::StringSuffixK() { return suffix_of(*bag_, NX_COORDINATE_K, "StringSuffixK"); }
NXString CoordinateNoteBuilder::StringSuffixLabel() { return suffix_of(*bag_, NX_COORDINATE_LABEL, "StringSuffixLabel"); }
NXString CoordinateNoteBuilder::StringSuffixLevel() { return suffix_of(*bag_, NX_COORDINATE_LEVEL, "StringSuffixLevel"); }
// clang-format on

double Annotations::SurfaceFinishBuilder::Tolerance()
{
    return answered("NXOpen::Annotations::SurfaceFinishBuilder::Tolerance", bag_->finish.tolerance);
}

double Annotations::SurfaceFinishBuilder::LowerTolerance()
{
    return answered("NXOpen::Annotations::SurfaceFinishBuilder::LowerTolerance",
                    bag_->finish.lower_tolerance);
}

int Annotations::SurfaceFinishBuilder::Finish()
{
    return answered("NXOpen::Annotations::SurfaceFinishBuilder::Finish", bag_->finish.finish);
}

NXString Annotations::SurfaceFinishBuilder::E()
{
    return text_answered("NXOpen::Annotations::SurfaceFinishBuilder::E", bag_->finish.e);
}

int Annotations::SurfaceFinishBuilder::ToleranceType()
{
    return answered("NXOpen::Annotations::SurfaceFinishBuilder::ToleranceType",
                    bag_->finish.tolerance_type);
}

int Annotations::DimensionStyleBuilder::ToleranceValuePrecision() const
{
    return answered("NXOpen::Annotations::DimensionStyleBuilder::ToleranceValuePrecision",
                    tolerance_value_precision_);
}

// --- The creators.

Annotations::SpecificNoteBuilder*
Annotations::PmiAttributeCollection::CreateSpecificNoteBuilder(SpecificNote* note)
{
    return created<SpecificNoteBuilder>(
        "NXOpen::Annotations::PmiAttributeCollection::CreateSpecificNoteBuilder", note, part_);
}

Annotations::GeneralNoteBuilder*
Annotations::PmiAttributeCollection::CreateGeneralNoteBuilder(GeneralNote* note)
{
    return created<GeneralNoteBuilder>(
        "NXOpen::Annotations::PmiAttributeCollection::CreateGeneralNoteBuilder", note, part_);
}

Annotations::EnterpriseIdentificationBuilder*
Annotations::PmiAttributeCollection::CreateEnterpriseIdentificationBuilder(
    EnterpriseIdentification* note)
{
    return created<EnterpriseIdentificationBuilder>(
        "NXOpen::Annotations::PmiAttributeCollection::CreateEnterpriseIdentificationBuilder", note,
        part_);
}

Annotations::PartIdentificationBuilder*
Annotations::PmiAttributeCollection::CreatePartIdentificationBuilder(PartIdentification* note)
{
    return created<PartIdentificationBuilder>(
        "NXOpen::Annotations::PmiAttributeCollection::CreatePartIdentificationBuilder", note,
        part_);
}

Annotations::MaterialSpecificationBuilder*
Annotations::PmiAttributeCollection::CreateMaterialSpecificationBuilder(MaterialSpecification* note)
{
    return created<MaterialSpecificationBuilder>(
        "NXOpen::Annotations::PmiAttributeCollection::CreateMaterialSpecificationBuilder", note,
        part_);
}

Annotations::ProcessSpecificationBuilder*
Annotations::PmiAttributeCollection::CreateProcessSpecificationBuilder(ProcessSpecification* note)
{
    return created<ProcessSpecificationBuilder>(
        "NXOpen::Annotations::PmiAttributeCollection::CreateProcessSpecificationBuilder", note,
        part_);
}

Annotations::PmiIntegerBuilder*
Annotations::PmiAttributeCollection::CreatePmiIntegerBuilder(PmiInteger* note)
{
    return created<PmiIntegerBuilder>(
        "NXOpen::Annotations::PmiAttributeCollection::CreatePmiIntegerBuilder", note, part_);
}

Annotations::PmiStringBuilder*
Annotations::PmiAttributeCollection::CreatePmiStringBuilder(PmiString* note)
{
    return created<PmiStringBuilder>(
        "NXOpen::Annotations::PmiAttributeCollection::CreatePmiStringBuilder", note, part_);
}

Annotations::PmiNumberBuilder*
Annotations::PmiAttributeCollection::CreatePmiNumberBuilder(PmiNumber* note)
{
    return created<PmiNumberBuilder>(
        "NXOpen::Annotations::PmiAttributeCollection::CreatePmiNumberBuilder", note, part_);
}

Annotations::PmiUrlNoteBuilder*
Annotations::PmiAttributeCollection::CreatePmiUrlNoteBuilder(PmiUrlNote* note)
{
    return created<PmiUrlNoteBuilder>(
        "NXOpen::Annotations::PmiAttributeCollection::CreatePmiUrlNoteBuilder", note, part_);
}

Annotations::ExportControlBuilder*
Annotations::PmiAttributeCollection::CreateExportControlBuilder(ExportControl* note)
{
    return created<ExportControlBuilder>(
        "NXOpen::Annotations::PmiAttributeCollection::CreateExportControlBuilder", note, part_);
}

Annotations::GovernmentSecurityInformationBuilder*
Annotations::PmiAttributeCollection::CreateGovernmentSecurityInformationBuilder(
    GovernmentSecurityInformation* note)
{
    return created<GovernmentSecurityInformationBuilder>(
        "NXOpen::Annotations::PmiAttributeCollection::CreateGovernmentSecurityInformationBuilder",
        note, part_);
}

Annotations::CompanyProprietaryInformationBuilder*
Annotations::PmiAttributeCollection::CreateCompanyProprietaryInformationBuilder(
    CompanyProprietaryInformation* note)
{
    return created<CompanyProprietaryInformationBuilder>(
        "NXOpen::Annotations::PmiAttributeCollection::CreateCompanyProprietaryInformationBuilder",
        note, part_);
}

Annotations::BalloonNoteBuilder*
Annotations::PmiAttributeCollection::CreateBalloonNoteBuilder(BalloonNote* note)
{
    return created<BalloonNoteBuilder>(
        "NXOpen::Annotations::PmiAttributeCollection::CreateBalloonNoteBuilder", note, part_);
}

Annotations::LocatorDesignatorBuilder*
Annotations::PmiAttributeCollection::CreateLocatorDesignatorBuilder(LocatorDesignator* note)
{
    return created<LocatorDesignatorBuilder>(
        "NXOpen::Annotations::PmiAttributeCollection::CreateLocatorDesignatorBuilder", note, part_);
}

Annotations::CoordinateNoteBuilder*
Annotations::PmiAttributeCollection::CreateCoordinateNoteBuilder(CoordinateNote* note)
{
    return created<CoordinateNoteBuilder>(
        "NXOpen::Annotations::PmiAttributeCollection::CreateCoordinateNoteBuilder", note, part_);
}

} // namespace NXOpen
