// The classes PMI instances go by: every refinement nx_set_instance_class gives, answered by
// dynamic_cast as its class and its bases and not as a sibling; the refusals (class and object
// that do not fit, dead tags: nothing changes); taking a refinement back; a smart model instance
// whose product definition is a surface finish's as a SurfaceFinish, with its builder's angle and
// standard, nx_set_surface_finish's refusals, journal lines and injected failures.
#include "tests/platform/nx/cpp/class_test_helpers.h"
#include "tests/platform/nx/nx_fixture.h"

#include "platform/nx/nx_open.h"
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_types.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_datums.h"
#include "platform/nx/nx_uf_labels.h"
#include "platform/nx/nx_uf_reading.h"

#include <cmath>
#include <limits>
#include <string>

namespace {

using nx_class_test::as;
using nx_class_test::code_of;

namespace A = NXOpen::Annotations;

// The object is a T and a B.
template <typename T, typename B>
bool is_both(tag_t t)
{
    return as<T>(t) != nullptr && as<B>(t) != nullptr;
}
// The object is no T.
template <typename T>
bool is_not(tag_t t)
{
    return as<T>(t) == nullptr;
}

struct Class_Case {
    Nx_Class cls;
    bool (*is)(tag_t);   // its class and a base of it
    bool (*isnt)(tag_t); // a class near it that it is not
    bool dimension;      // set on a dimension (else on a drafting aid)
};

// clang-format off
const Class_Case class_cases[] = {
    {Nx_Class::base_horizontal_dimension, is_both<A::BaseHorizontalDimension, A::Dimension>, is_not<A::BaseVerticalDimension>, true},
    {Nx_Class::base_angular_dimension, is_both<A::BaseAngularDimension, A::Dimension>, is_not<A::MinorAngularDimension>, true},
    {Nx_Class::minor_angular_dimension, is_both<A::MinorAngularDimension, A::BaseAngularDimension>, is_not<A::PmiMinorAngularDimension>, true},
    {Nx_Class::major_angular_dimension, is_both<A::MajorAngularDimension, A::BaseAngularDimension>, is_not<A::MinorAngularDimension>, true},
    {Nx_Class::pmi_minor_angular_dimension, is_both<A::PmiMinorAngularDimension, A::BaseAngularDimension>, is_not<A::MinorAngularDimension>, true},
    {Nx_Class::pmi_major_angular_dimension, is_both<A::PmiMajorAngularDimension, A::BaseAngularDimension>, is_not<A::MajorAngularDimension>, true},
    {Nx_Class::base_hole_dimension, is_both<A::BaseHoleDimension, A::Dimension>, is_not<A::HoleDimension>, true},
    {Nx_Class::hole_dimension, is_both<A::HoleDimension, A::BaseHoleDimension>, is_not<A::PmiHoleDimension>, true},
    {Nx_Class::pmi_hole_dimension, is_both<A::PmiHoleDimension, A::BaseHoleDimension>, is_not<A::HoleDimension>, true},
    {Nx_Class::base_perpendicular_dimension, is_both<A::BasePerpendicularDimension, A::Dimension>, is_not<A::PerpendicularDimension>, true},
    {Nx_Class::perpendicular_dimension, is_both<A::PerpendicularDimension, A::BasePerpendicularDimension>, is_not<A::PmiPerpendicularDimension>, true},
    {Nx_Class::pmi_perpendicular_dimension, is_both<A::PmiPerpendicularDimension, A::BasePerpendicularDimension>, is_not<A::PerpendicularDimension>, true},
    {Nx_Class::base_parallel_dimension, is_both<A::BaseParallelDimension, A::Dimension>, is_not<A::ParallelDimension>, true},
    {Nx_Class::parallel_dimension, is_both<A::ParallelDimension, A::BaseParallelDimension>, is_not<A::BasePerpendicularDimension>, true},
    {Nx_Class::base_arc_length_dimension, is_both<A::BaseArcLengthDimension, A::Dimension>, is_not<A::ArcLengthDimension>, true},
    {Nx_Class::arc_length_dimension, is_both<A::ArcLengthDimension, A::BaseArcLengthDimension>, is_not<A::BaseRadiusDimension>, true},
    {Nx_Class::base_radius_dimension, is_both<A::BaseRadiusDimension, A::Dimension>, is_not<A::RadiusDimension>, true},
    {Nx_Class::radius_dimension, is_both<A::RadiusDimension, A::BaseRadiusDimension>, is_not<A::PmiRadiusDimension>, true},
    {Nx_Class::pmi_radius_dimension, is_both<A::PmiRadiusDimension, A::BaseRadiusDimension>, is_not<A::RadiusDimension>, true},
    {Nx_Class::base_diameter_dimension, is_both<A::BaseDiameterDimension, A::Dimension>, is_not<A::DiameterDimension>, true},
    {Nx_Class::diameter_dimension, is_both<A::DiameterDimension, A::BaseDiameterDimension>, is_not<A::PmiDiameterDimension>, true},
    {Nx_Class::pmi_diameter_dimension, is_both<A::PmiDiameterDimension, A::BaseDiameterDimension>, is_not<A::DiameterDimension>, true},
    {Nx_Class::base_vertical_dimension, is_both<A::BaseVerticalDimension, A::Dimension>, is_not<A::VerticalDimension>, true},
    {Nx_Class::vertical_dimension, is_both<A::VerticalDimension, A::BaseVerticalDimension>, is_not<A::BaseHorizontalDimension>, true},
    {Nx_Class::base_concentric_circle_dimension, is_both<A::BaseConcentricCircleDimension, A::Dimension>, is_not<A::ConcentricCircleDimension>, true},
    {Nx_Class::concentric_circle_dimension, is_both<A::ConcentricCircleDimension, A::BaseConcentricCircleDimension>, is_not<A::BaseDiameterDimension>, true},
    {Nx_Class::base_folded_radius_dimension, is_both<A::BaseFoldedRadiusDimension, A::Dimension>, is_not<A::FoldedRadiusDimension>, true},
    {Nx_Class::folded_radius_dimension, is_both<A::FoldedRadiusDimension, A::BaseFoldedRadiusDimension>, is_not<A::BaseRadiusDimension>, true},
    {Nx_Class::pmi_cylindrical_dimension, is_both<A::PmiCylindricalDimension, A::Dimension>, is_not<A::BaseDiameterDimension>, true},
    {Nx_Class::surface_finish, is_both<A::SurfaceFinish, A::Annotation>, is_not<A::SimpleDraftingAid>, false},
    {Nx_Class::datum_reference, is_both<A::DatumReference, A::Annotation>, is_not<A::Datum>, false},
    {Nx_Class::label, is_both<A::Label, A::Annotation>, is_not<A::Note>, false},
    {Nx_Class::note, is_both<A::Note, A::Annotation>, is_not<A::PmiNote>, false},
    {Nx_Class::pmi_note, is_both<A::PmiNote, A::Annotation>, is_not<A::Note>, false},
    {Nx_Class::balloon_note, is_both<A::BalloonNote, A::Annotation>, is_not<A::Note>, false},
    {Nx_Class::specific_note, is_both<A::SpecificNote, A::Annotation>, is_not<A::Note>, false},
    {Nx_Class::pmi_url_note, is_both<A::PmiUrlNote, A::Annotation>, is_not<A::PmiNote>, false},
    {Nx_Class::pmi_user_defined, is_both<A::PmiUserDefined, A::Annotation>, is_not<A::PmiNote>, false},
    {Nx_Class::annotation_custom_symbol, is_both<A::CustomSymbol, A::Annotation>, is_not<A::PmiCustomSymbol>, false},
    {Nx_Class::company_proprietary_information, is_both<A::CompanyProprietaryInformation, A::Annotation>, is_not<A::ExportControl>, false},
    {Nx_Class::government_security_information, is_both<A::GovernmentSecurityInformation, A::Annotation>, is_not<A::ExportControl>, false},
    {Nx_Class::export_control, is_both<A::ExportControl, A::Annotation>, is_not<A::GovernmentSecurityInformation>, false},
    {Nx_Class::base_center_mark, is_both<A::BaseCenterMark, A::Annotation>, is_not<A::CenterMark>, false},
    {Nx_Class::center_mark, is_both<A::CenterMark, A::BaseCenterMark>, is_not<A::BaseCenterline3d>, false},
    {Nx_Class::base_centerline_3d, is_both<A::BaseCenterline3d, A::Annotation>, is_not<A::PmiCenterline3d>, false},
    {Nx_Class::pmi_centerline_3d, is_both<A::PmiCenterline3d, A::BaseCenterline3d>, is_not<A::BaseCenterMark>, false},
    {Nx_Class::coordinate_note, is_both<A::CoordinateNote, A::Annotation>, is_not<A::Note>, false},
    {Nx_Class::cutting_plane_symbol, is_both<A::CuttingPlaneSymbol, A::Annotation>, is_not<A::Label>, false},
    {Nx_Class::bolt_circle_centerline, is_both<A::BoltCircleCenterline, A::Annotation>, is_not<A::BaseCenterline3d>, false},
    {Nx_Class::datum, is_both<A::Datum, A::Gdt>, is_not<A::Fcf>, false},
    {Nx_Class::fcf, is_both<A::Fcf, A::Gdt>, is_not<A::Datum>, false},
    {Nx_Class::datum_target, is_both<A::DatumTarget, A::SimpleDraftingAid>, is_not<A::Datum>, false},
    {Nx_Class::pmi_line_weld, is_both<A::PmiLineWeld, A::Annotation>, is_not<A::SimpleDraftingAid>, false},
    {Nx_Class::custom_symbol, is_both<A::PmiCustomSymbol, A::Annotation>, is_not<A::CustomSymbol>, false},
};
// clang-format on

Nx_Smart_Instance_Spec instance_of_type(int record_type)
{
    Nx_Smart_Instance_Spec s;
    s.record.type = record_type;
    s.record.symbol_display = "pmi:iso_surfin_mrr_with_ra";
    return s;
}

A::PmiAttributeCollection* attributes()
{
    return NXOpen::Session::GetSession()->Parts()->Display()->PmiManager()->PmiAttributes();
}

class Pmi_Instance_Classes_Test : public Nx_Test {
protected:
    void SetUp() override
    {
        Nx_Test::SetUp();
        new_part("classes.prt");
    }

    tag_t made(int type, int subtype = 0)
    {
        tag_t t = NULL_TAG;
        EXPECT_EQ(nx_create_pmi_object(type, subtype, &t), 0);
        return t;
    }

    tag_t instance(int record_type)
    {
        tag_t t = NULL_TAG;
        EXPECT_EQ(nx_create_smart_model_instance(instance_of_type(record_type), &t), 0);
        return t;
    }
};

TEST_F(Pmi_Instance_Classes_Test, EveryRefinementIsItsClassAndItsBasesAndNotItsSibling)
{
    for (const Class_Case& k : class_cases) {
        const Nx_Instance_Class_Entry* entry = nx_find_instance_class(k.cls);
        ASSERT_NE(entry, nullptr);
        SCOPED_TRACE(entry->name);
        EXPECT_EQ(entry->dimension, k.dimension);
        EXPECT_EQ(nx_find_instance_class(entry->name), entry);
        const tag_t t = made(k.dimension ? UF_dimension_type : UF_drafting_entity_type);
        ASSERT_EQ(nx_set_instance_class(t, k.cls), 0);
        EXPECT_TRUE(k.is(t));
        EXPECT_TRUE(k.isnt(t));
        EXPECT_NE(as<A::Annotation>(t), nullptr);
        // The same object again while the class stays.
        EXPECT_EQ(NXOpen::NXObjectManager::Get(t), NXOpen::NXObjectManager::Get(t));
    }
    EXPECT_EQ(nx_find_instance_class("Region"), nullptr);
    EXPECT_EQ(nx_find_instance_class(nullptr), nullptr);
}

TEST_F(Pmi_Instance_Classes_Test, ASmartModelInstanceTakesTheClassesOfDraftingAids)
{
    const tag_t balloon = instance(12);
    // A plain instance is an annotation of no class of its own.
    ASSERT_NE(as<A::Annotation>(balloon), nullptr);
    EXPECT_EQ(as<A::SimpleDraftingAid>(balloon), nullptr);
    EXPECT_EQ(as<A::SurfaceFinish>(balloon), nullptr);
    int displayable = 0;
    ASSERT_EQ(UF_OBJ_is_displayable(balloon, &displayable), 0);
    EXPECT_EQ(displayable, 1);
    // A bare PMI object of an instance's type and subtype is none, nor takes a class.
    tag_t bare = NULL_TAG;
    ASSERT_EQ(nx_create_pmi_object(UF_smart_object_type, 0, &bare), 0);
    EXPECT_EQ(as<A::Annotation>(bare), nullptr);
    EXPECT_NE(NXOpen::NXObjectManager::Get(bare), nullptr);
    EXPECT_EQ(nx_set_instance_class(bare, Nx_Class::note), NX_status_wrong_type);
    // A smart object of another subtype is none.
    tag_t other = NULL_TAG;
    ASSERT_EQ(nx_create_pmi_object(UF_smart_object_type, NX_SMART_INSTANCE_SUBTYPE_MAX + 1, &other),
              0);
    EXPECT_EQ(as<A::Annotation>(other), nullptr);
    EXPECT_EQ(nx_set_instance_class(other, Nx_Class::note), NX_status_wrong_type);
    ASSERT_EQ(nx_set_instance_class(balloon, Nx_Class::balloon_note), 0);
    EXPECT_NE(as<A::BalloonNote>(balloon), nullptr);
    EXPECT_EQ(nx_set_instance_class(balloon, Nx_Class::radius_dimension), NX_status_wrong_type);
    EXPECT_NE(as<A::BalloonNote>(balloon), nullptr);
    // Taken back, it is what it was.
    ASSERT_EQ(nx_set_instance_class(balloon, Nx_Class::annotation), 0);
    EXPECT_EQ(as<A::BalloonNote>(balloon), nullptr);
    EXPECT_NE(as<A::Annotation>(balloon), nullptr);
}

TEST_F(Pmi_Instance_Classes_Test, ARefinementThatDoesNotFitIsRefusedAndNothingChanges)
{
    const tag_t dimension = made(UF_dimension_type);
    const tag_t aid = made(UF_drafting_entity_type);
    const tag_t region = made(UF_drafting_region_type);
    const tag_t line_end[2] = {point(0, 0, 0), point(1, 0, 0)};
    ASSERT_EQ(nx_set_instance_class(dimension, Nx_Class::hole_dimension), 0);
    struct Refusal {
        const char* what;
        tag_t object;
        Nx_Class cls;
        int status;
    };
    const Refusal refusals[] = {
        {"a note's class on a dimension", dimension, Nx_Class::note, NX_status_wrong_type},
        {"a dimension's class on a drafting aid", aid, Nx_Class::radius_dimension,
         NX_status_wrong_type},
        {"a region is no refinement", aid, Nx_Class::region, NX_status_wrong_type},
        {"a class no annotation goes by", aid, Nx_Class::body, NX_status_wrong_type},
        {"a region takes none", region, Nx_Class::note, NX_status_wrong_type},
        {"a point takes none", line_end[0], Nx_Class::note, NX_status_wrong_type},
        {"a point takes none back either", line_end[1], Nx_Class::annotation, NX_status_wrong_type},
        {"no object", NULL_TAG, Nx_Class::note, NX_status_bad_tag},
    };
    for (const Refusal& r : refusals)
        EXPECT_EQ(nx_set_instance_class(r.object, r.cls), r.status) << r.what;
    EXPECT_NE(as<A::HoleDimension>(dimension), nullptr);
    EXPECT_NE(as<A::SimpleDraftingAid>(aid), nullptr);
    EXPECT_NE(as<A::Region>(region), nullptr);
    ASSERT_EQ(UF_OBJ_delete_object(aid), 0);
    EXPECT_EQ(nx_set_instance_class(aid, Nx_Class::note), NX_status_bad_tag);
    // Journalled; an injected failure changes nothing.
    nx_journal_clear();
    ASSERT_EQ(nx_inject_faults("nx_set_instance_class=ifail:947004@1"), 0);
    EXPECT_EQ(nx_set_instance_class(dimension, Nx_Class::radius_dimension), NX_status_bad_value);
    EXPECT_NE(as<A::HoleDimension>(dimension), nullptr);
    EXPECT_NE(nx_journal_text().find("nx_set_instance_class("), std::string::npos);
}

TEST_F(Pmi_Instance_Classes_Test, TheGivenClassWinsOverWhatTheDataGiveAndGoesBackToThem)
{
    const tag_t dimension = made(UF_dimension_type);
    EXPECT_NE(as<A::Dimension>(dimension), nullptr);
    EXPECT_EQ(as<A::BaseAngularDimension>(dimension), nullptr);
    NXOpen::TaggedObject* before = NXOpen::NXObjectManager::Get(dimension);
    ASSERT_EQ(nx_set_instance_class(dimension, Nx_Class::pmi_major_angular_dimension), 0);
    EXPECT_NE(as<A::PmiMajorAngularDimension>(dimension), nullptr);
    // The object handed out before stays usable (retired, not deleted).
    EXPECT_EQ(before->Tag(), dimension);
    ASSERT_EQ(nx_set_instance_class(dimension, Nx_Class::annotation), 0);
    EXPECT_EQ(as<A::BaseAngularDimension>(dimension), nullptr);
    EXPECT_NE(as<A::Dimension>(dimension), nullptr);
    // A surface finish instance refined as a note is a note.
    const tag_t finish = instance(NX_PD_SURFACE_FINISH_TYPE);
    EXPECT_NE(as<A::SurfaceFinish>(finish), nullptr);
    ASSERT_EQ(nx_set_instance_class(finish, Nx_Class::note), 0);
    EXPECT_EQ(as<A::SurfaceFinish>(finish), nullptr);
    EXPECT_NE(as<A::Note>(finish), nullptr);
}

TEST_F(Pmi_Instance_Classes_Test, OnlyASurfaceFinishsProductDefinitionMakesASurfaceFinish)
{
    EXPECT_NE(as<A::SurfaceFinish>(instance(NX_PD_SURFACE_FINISH_TYPE)), nullptr);
    EXPECT_EQ(as<A::SurfaceFinish>(instance(NX_PD_SURFACE_FINISH_TYPE - 1)), nullptr);
    EXPECT_EQ(as<A::SurfaceFinish>(instance(NX_PD_SURFACE_FINISH_TYPE + 1)), nullptr);
    Nx_Smart_Instance_Spec bare = instance_of_type(NX_PD_SURFACE_FINISH_TYPE);
    bare.has_record = false;
    tag_t t = NULL_TAG;
    ASSERT_EQ(nx_create_smart_model_instance(bare, &t), 0);
    EXPECT_EQ(as<A::SurfaceFinish>(t), nullptr);
    bare.has_product_definition = false;
    ASSERT_EQ(nx_create_smart_model_instance(bare, &t), 0);
    EXPECT_EQ(as<A::SurfaceFinish>(t), nullptr);
}

TEST_F(Pmi_Instance_Classes_Test, TheBuilderShowsTheSymbolsAngleAndStandardAsSetWhenMade)
{
    const tag_t t = instance(NX_PD_SURFACE_FINISH_TYPE);
    A::SurfaceFinish* symbol = as<A::SurfaceFinish>(t);
    ASSERT_NE(symbol, nullptr);
    A::SurfaceFinishBuilder* fresh = attributes()->CreateSurfaceFinishBuilder(symbol);
    EXPECT_EQ(fresh->Angle(), 0.0);
    EXPECT_EQ(fresh->Standard(), A::SurfaceFinishBuilder::StandardsIso);
    ASSERT_EQ(nx_set_surface_finish(t, 37.5, A::SurfaceFinishBuilder::StandardsDin2002), 0);
    // Read when made: the first builder still shows the defaults.
    EXPECT_EQ(fresh->Angle(), 0.0);
    fresh->Destroy();
    A::SurfaceFinishBuilder* b = attributes()->CreateSurfaceFinishBuilder(symbol);
    EXPECT_EQ(b->Angle(), 37.5);
    EXPECT_EQ(b->Standard(), A::SurfaceFinishBuilder::StandardsDin2002);
    EXPECT_EQ(b->Commit(), symbol);
    nx_journal_clear();
    ASSERT_EQ(nx_inject_faults(
                  "NXOpen::Annotations::SurfaceFinishBuilder::Angle=text:3520016/no angle@1"),
              0);
    try {
        b->Angle();
        ADD_FAILURE() << "no exception";
    } catch (const NXOpen::NXException& e) {
        EXPECT_EQ(e.ErrorCode(), 3520016);
        EXPECT_EQ(std::string(e.Message()), "no angle");
    }
    EXPECT_EQ(b->Angle(), 37.5);
    EXPECT_NE(nx_journal_text().find("NXOpen::Annotations::SurfaceFinishBuilder::Angle("),
              std::string::npos);
    b->Destroy();
}

TEST_F(Pmi_Instance_Classes_Test, SettingTheSurfaceFinishRefusesWhatDoesNotFit)
{
    const tag_t t = instance(NX_PD_SURFACE_FINISH_TYPE);
    const tag_t other = instance(NX_PD_SURFACE_FINISH_TYPE + 3);
    const double inf = std::numeric_limits<double>::infinity();
    struct Refusal {
        const char* what;
        tag_t symbol;
        double angle;
        int standard;
        int status;
    };
    const Refusal refusals[] = {
        {"standard below", t, 10, -1, NX_status_bad_value},
        {"standard above", t, 10, NX_SURFACE_FINISH_STANDARD_MAX + 1, NX_status_bad_value},
        {"angle not finite", t, inf, 1, NX_status_bad_value},
        {"angle not a number", t, std::nan(""), 1, NX_status_bad_value},
        {"another product definition", other, 10, 1, NX_status_wrong_type},
        {"no symbol", NULL_TAG, 10, 1, NX_status_bad_tag},
    };
    ASSERT_EQ(nx_set_surface_finish(t, -15, 0), 0);
    for (const Refusal& r : refusals)
        EXPECT_EQ(nx_set_surface_finish(r.symbol, r.angle, r.standard), r.status) << r.what;
    A::SurfaceFinishBuilder* b = attributes()->CreateSurfaceFinishBuilder(as<A::SurfaceFinish>(t));
    EXPECT_EQ(b->Angle(), -15.0);
    EXPECT_EQ(b->Standard(), A::SurfaceFinishBuilder::StandardsAnsi);
    b->Destroy();
}

TEST_F(Pmi_Instance_Classes_Test, TheCreatorTakesAnAliveSymbolOfItsPart)
{
    const tag_t t = instance(NX_PD_SURFACE_FINISH_TYPE);
    A::SurfaceFinish* symbol = as<A::SurfaceFinish>(t);
    EXPECT_EQ(code_of([] { attributes()->CreateSurfaceFinishBuilder(nullptr); }),
              NX_status_null_argument);
    A::PmiAttributeCollection* mine = attributes();
    new_part("other.prt");
    UF_PART_set_display_part(UF_ASSEM_ask_work_part());
    EXPECT_EQ(code_of([&] { attributes()->CreateSurfaceFinishBuilder(symbol); }),
              NX_status_bad_value);
    ASSERT_EQ(UF_OBJ_delete_object(t), 0);
    EXPECT_EQ(code_of([&] { mine->CreateSurfaceFinishBuilder(symbol); }), NX_status_bad_tag);
    ASSERT_EQ(
        nx_inject_faults("NXOpen::Annotations::PmiAttributeCollection::CreateSurfaceFinishBuilder="
                         "ifail:947004@1"),
        0);
    EXPECT_EQ(code_of([&] { mine->CreateSurfaceFinishBuilder(symbol); }), NX_status_bad_value);
}

} // namespace
