// The class interface of PMI dimensions: the class a dimension is handed out as by its PMI data,
// the reference flag and tolerance type, the radial and linear builders over the data (associated
// objects, measurement method, hole style, the style's hole callout settings with each
// parameter's tolerance), the refusals of the data and of the creators, journal lines and
// injected failures.
#include "tests/platform/nx/cpp/class_test_helpers.h"
#include "tests/platform/nx/nx_fixture.h"

#include "platform/nx/nx_open.h"
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_datums.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

using nx_class_test::as;
using nx_class_test::code_of;

namespace A = NXOpen::Annotations;
using Settings = A::HoleCalloutSettingsBuilder;

// Looks up the work part on each call, so the creators reached through it belong to whichever part
// is the work part at that moment.
A::DimensionCollection* dimensions()
{
    return NXOpen::Session::GetSession()->Parts()->Work()->Dimensions();
}

// Sets just the type, the value and the metric upper tolerance. The other fields keep the struct's
// defaults, among them display, which is on unless a test turns it off.
Nx_Hole_Callout_Parameter parameter(int type, std::string value, double tolerance = 0)
{
    Nx_Hole_Callout_Parameter p;
    p.type = type;
    p.value = std::move(value);
    p.upper_tolerance_metric = tolerance;
    return p;
}

// Copies the texts into plain strings so that a whole list can be compared at once, its order and
// its empty entries included.
std::vector<std::string> texts(const std::vector<NXOpen::NXString>& list)
{
    std::vector<std::string> out;
    for (const NXOpen::NXString& s : list) out.emplace_back(s.GetUTF8Text());
    return out;
}

class Nx_Dimension_Classes_Test : public Nx_Test {
protected:
    // The base set-up must run first; the part made after it becomes the work part that the
    // dimensions and points are created in.
    void SetUp() override
    {
        Nx_Test::SetUp();
        new_part("dimensions.prt");
    }

    // Makes a bare PMI dimension with no dimension data. Tests attach data with
    // nx_set_pmi_dimension_data, or leave it off to see the defaults.
    tag_t dimension()
    {
        tag_t t = NULL_TAG;
        EXPECT_EQ(nx_create_pmi_object(UF_dimension_type, 0, &t), 0);
        return t;
    }

    // A counterbored hole's settings over two feature types (the second's parameters placed
    // after the first's) and two associated points.
    Nx_Pmi_Dimension_Data hole_data()
    {
        // Each call creates two new points in the work part, so it must be called while the
        // dimension's own part is the work part, and the tags differ from one call to the next.
        Nx_Pmi_Dimension_Data d;
        d.dimension_class = NX_PMI_DIMENSION_HOLE;
        d.measurement_method = NX_MEASUREMENT_METHOD_HOLE_CALLOUT;
        d.hole_style = true;
        d.associated_objects = {point(0, 0, 0), point(1, 0, 0)};
        Nx_Hole_Callout_Feature general;
        general.type = Settings::FeaturetypeGeneralHole;
        general.parameters = {parameter(Settings::ParametertypeDiameter, "10", 0.1),
                              parameter(Settings::ParametertypeLineBreak, "")};
        // The empty second prefix is deliberate data: it must come back as an entry of its own,
        // not be dropped.
        general.parameters[0].prefixes = {"<O>", ""};
        general.parameters[0].suffixes = {" DEEP"};
        general.parameters[1].display = false;
        Nx_Hole_Callout_Feature threaded;
        threaded.type = Settings::FeaturetypeThreadedHole;
        // This parameter is number 0 of its feature type but third over both types. Its tolerance
        // differs from the others, so that a mix-up of the two counts shows.
        threaded.parameters = {parameter(Settings::ParametertypeThreadSize, "M6", 0.25)};
        d.callout = {general, threaded};
        return d;
    }
};

TEST_F(Nx_Dimension_Classes_Test, GetGivesTheClassThePmiDataName)
{
    struct Case {
        int dimension_class;
        bool hole, diameter, radius, cylindrical;
    };
    // At most one flag is set in a row. The plain class sets none, so it must not answer to any of
    // the four special classes.
    const Case cases[] = {
        {NX_PMI_DIMENSION_PLAIN, false, false, false, false},
        {NX_PMI_DIMENSION_HOLE, true, false, false, false},
        {NX_PMI_DIMENSION_DIAMETER, false, true, false, false},
        {NX_PMI_DIMENSION_RADIUS, false, false, true, false},
        {NX_PMI_DIMENSION_CYLINDRICAL, false, false, false, true},
    };
    const tag_t d = dimension();
    // Without data: a plain Dimension.
    ASSERT_NE(as<A::Dimension>(d), nullptr);
    EXPECT_EQ(as<A::PmiHoleDimension>(d), nullptr);
    for (const Case& k : cases) {
        // Fresh data on the same dimension for each row, so the class has to change from one to
        // the next with the tag staying the same.
        Nx_Pmi_Dimension_Data data;
        data.dimension_class = k.dimension_class;
        ASSERT_EQ(nx_set_pmi_dimension_data(d, data), 0);
        // The class follows the data set last: the object handed out before is replaced.
        EXPECT_NE(as<A::Dimension>(d), nullptr) << k.dimension_class;
        // Compares whether the cast succeeded with the row's flag, so both a missing class and a
        // wrong extra class fail.
        EXPECT_EQ(as<A::PmiHoleDimension>(d) != nullptr, k.hole) << k.dimension_class;
        EXPECT_EQ(as<A::PmiDiameterDimension>(d) != nullptr, k.diameter) << k.dimension_class;
        EXPECT_EQ(as<A::PmiRadiusDimension>(d) != nullptr, k.radius) << k.dimension_class;
        EXPECT_EQ(as<A::PmiCylindricalDimension>(d) != nullptr, k.cylindrical) << k.dimension_class;
    }
}

TEST_F(Nx_Dimension_Classes_Test, ReferenceFlagAndToleranceTypeAreTheDatas)
{
    const tag_t d = dimension();
    // Handed out before any data exist and kept through the test. The answers below change with
    // the data, so the object reads them at each call and holds no copy.
    A::Dimension* dim = as<A::Dimension>(d);
    EXPECT_FALSE(dim->ReferenceDimensionFlag());
    EXPECT_EQ(dim->ToleranceType(), 0);
    Nx_Pmi_Dimension_Data data;
    data.reference = true;
    data.tolerance_type = NX_TOLERANCE_TYPE_REFERENCE;
    ASSERT_EQ(nx_set_pmi_dimension_data(d, data), 0);
    EXPECT_TRUE(dim->ReferenceDimensionFlag());
    EXPECT_EQ(dim->ToleranceType(), NX_TOLERANCE_TYPE_REFERENCE);
    // The search text stops at the tag, so it checks which call was journaled and for which
    // dimension, not how the result is written.
    EXPECT_NE(nx_journal_text().find("NXOpen::Annotations::Dimension::ToleranceType(dimension=" +
                                     std::to_string(d)),
              std::string::npos)
        << nx_journal_text();
    // In the text form the number before the slash becomes the exception's error code and the rest
    // its message.
    ASSERT_EQ(nx_inject_faults("NXOpen::Annotations::Dimension::ReferenceDimensionFlag="
                               "text:3520016/No flag@1"),
              0);
    try {
        dim->ReferenceDimensionFlag();
        // Reached only if the call returned normally, which would otherwise let the test pass
        // without having checked the exception.
        ADD_FAILURE() << "no exception";
    } catch (const NXOpen::NXException& e) {
        EXPECT_EQ(e.ErrorCode(), 3520016);
        EXPECT_EQ(e.Message(), "No flag");
    }
    // The pointer outlives the object it stands for. Calls on it are then refused with a bad tag
    // instead of answering from old data.
    ASSERT_EQ(UF_OBJ_delete_object(d), 0);
    EXPECT_EQ(code_of([&] { dim->ReferenceDimensionFlag(); }), NX_status_bad_tag);
    EXPECT_EQ(code_of([&] { dim->ToleranceType(); }), NX_status_bad_tag);
}

TEST_F(Nx_Dimension_Classes_Test, TheBuildersShowTheDataAsTheyWereWhenMade)
{
    const tag_t d = dimension();
    const Nx_Pmi_Dimension_Data data = hole_data();
    ASSERT_EQ(nx_set_pmi_dimension_data(d, data), 0);
    A::PmiHoleDimension* hole = as<A::PmiHoleDimension>(d);
    ASSERT_NE(hole, nullptr);
    // The builder takes its copy of the data here. The reset that follows also changes the
    // dimension's class, which replaces the object handed out, so hole is not used after this
    // line.
    A::PmiRadialDimensionBuilder* b = dimensions()->CreatePmiRadialDimensionBuilder(hole);
    // Data set later change neither the builder's answers nor its settings.
    ASSERT_EQ(nx_set_pmi_dimension_data(d, Nx_Pmi_Dimension_Data{}), 0);
    // The selection keeps the order of the data's associated objects, which the two tag checks
    // rely on.
    std::vector<A::SelectNXObject*> items =
        b->AssociatedObjects()->Nxobjects()->GetSelectObjectArray();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0]->Value()->Tag(), data.associated_objects[0]);
    EXPECT_EQ(items[1]->Value()->Tag(), data.associated_objects[1]);
    EXPECT_EQ(b->Measurement()->Method(), NX_MEASUREMENT_METHOD_HOLE_CALLOUT);
    EXPECT_TRUE(b->IsHoleStyle());
    Settings* s = b->Style()->HoleCalloutSettings();
    EXPECT_EQ(s->GetListOfFeatures(),
              (std::vector<Settings::Featuretype>{Settings::FeaturetypeGeneralHole,
                                                  Settings::FeaturetypeThreadedHole}));
    const auto general = Settings::FeaturetypeGeneralHole;
    const auto threaded = Settings::FeaturetypeThreadedHole;
    EXPECT_EQ(s->GetListOfParameters(general),
              (std::vector<Settings::Parametertype>{Settings::ParametertypeDiameter,
                                                    Settings::ParametertypeLineBreak}));
    // The parameter number counts from 0 within its own feature type: 0 is the diameter, 1 the
    // line break whose display was turned off.
    EXPECT_TRUE(s->GetNthParameterDisplay(general, 0));
    EXPECT_FALSE(s->GetNthParameterDisplay(general, 1));
    // A stored empty prefix is an entry, giving a list of two; a parameter with no prefixes at all
    // gives an empty list, as the line break does below.
    EXPECT_EQ(texts(s->GetNthParameterPrefix(general, 0)), (std::vector<std::string>{"<O>", ""}));
    EXPECT_EQ(std::string(s->GetNthParameterValue(general, 0).GetUTF8Text()), "10");
    EXPECT_EQ(texts(s->GetNthParameterSuffix(general, 0)), (std::vector<std::string>{" DEEP"}));
    EXPECT_TRUE(texts(s->GetNthParameterPrefix(general, 1)).empty());
    // Each parameter's style holds its own tolerance (the second feature type's after the
    // first's), the same style each time it is asked.
    EXPECT_EQ(s->GetNthParameterStyle(general, 0)->DimensionStyle()->UpperToleranceMetric(), 0.1);
    EXPECT_EQ(s->GetNthParameterStyle(general, 1)->DimensionStyle()->UpperToleranceMetric(), 0);
    // The first type holds two parameters, so the threaded hole's number 0 sits at position 2 + 0
    // = 2. Leaving out the offset would read position 0 and give 0.1 instead of 0.25.
    EXPECT_EQ(s->GetNthParameterStyle(threaded, 0)->DimensionStyle()->UpperToleranceMetric(), 0.25);
    // Compares pointers, so a style made anew for each question would fail here.
    EXPECT_EQ(s->GetNthParameterStyle(threaded, 0), s->GetNthParameterStyle(threaded, 0));
    EXPECT_EQ(std::string(s->GetNthParameterValue(threaded, 0).GetUTF8Text()), "M6");
    // A copied style carries the settings' data in settings of its own.
    A::StyleBuilder copy = *b->Style();
    Settings* copied = copy.HoleCalloutSettings();
    // If the copy shared the original's settings, a style could not be kept apart from the builder
    // it came from.
    EXPECT_NE(copied, s);
    EXPECT_EQ(copied->GetNthParameterStyle(threaded, 0)->DimensionStyle()->UpperToleranceMetric(),
              0.25);
    // Assignment is tried apart from copy construction, onto a style that already exists with
    // empty settings, and from a style that is itself a copy.
    A::StyleBuilder assigned;
    assigned = copy;
    EXPECT_EQ(
        std::string(assigned.HoleCalloutSettings()->GetNthParameterValue(general, 0).GetUTF8Text()),
        "10");
    // Commit changes nothing and gives the dimension.
    EXPECT_EQ(b->Commit(), as<A::Dimension>(d));
    b->Destroy();
}

TEST_F(Nx_Dimension_Classes_Test, SettingsRefuseFeatureTypesTheyLackAndParametersOutOfRange)
{
    const tag_t d = dimension();
    ASSERT_EQ(nx_set_pmi_dimension_data(d, hole_data()), 0);
    // The linear builder is given a dimension whose data are of the hole class. It accepts it and
    // offers the same callout settings as the radial one.
    A::PmiLinearDimensionBuilder* b =
        dimensions()->CreatePmiLinearDimensionBuilder(as<A::Dimension>(d));
    Settings* s = b->Style()->HoleCalloutSettings();
    const auto general = Settings::FeaturetypeGeneralHole;
    const auto absent = Settings::FeaturetypeSymbolicThread;
    // A feature type that is not in the data is a bad value, even with parameter number 0; a bad
    // number on a type that is present is a bad index.
    EXPECT_EQ(code_of([&] { s->GetListOfParameters(absent); }), NX_status_bad_value);
    EXPECT_EQ(code_of([&] { s->GetNthParameterValue(absent, 0); }), NX_status_bad_value);
    // The general hole has two parameters, so 0 and 1 are good, and -1 and 2 are the nearest
    // numbers outside. The plus signs turn the lambdas into plain function pointers of one type,
    // which the braced list needs.
    for (int n : {-1, 2})
        for (auto ask :
             {+[](Settings*x, int k) { x->GetNthParameterDisplay(x->GetListOfFeatures()[0], k); },
              +[](Settings*x, int k) { x->GetNthParameterPrefix(x->GetListOfFeatures()[0], k); },
              +[](Settings*x, int k) { x->GetNthParameterValue(x->GetListOfFeatures()[0], k); },
              +[](Settings*x, int k) { x->GetNthParameterSuffix(x->GetListOfFeatures()[0], k); },
              +[](Settings*x, int k) { x->GetNthParameterStyle(x->GetListOfFeatures()[0], k); }})
            EXPECT_EQ(code_of([&] { ask(s, n); }), NX_status_bad_index) << n;
    // A style of no PMI dimension holds no feature types; a dimension without data neither.
    A::StyleBuilder plain;
    EXPECT_TRUE(plain.HoleCalloutSettings()->GetListOfFeatures().empty());
    // A second builder, over a new dimension that never had data: it must come out empty rather
    // than be refused.
    A::PmiLinearDimensionBuilder* none =
        dimensions()->CreatePmiLinearDimensionBuilder(as<A::Dimension>(dimension()));
    EXPECT_TRUE(none->Style()->HoleCalloutSettings()->GetListOfFeatures().empty());
    EXPECT_TRUE(none->AssociatedObjects()->Nxobjects()->GetSelectObjectArray().empty());
    // With no data the method is 0.
    EXPECT_EQ(none->Measurement()->Method(), 0);
    none->Destroy();
    // A journal line names the feature type and the parameter; an injected failure throws.
    nx_journal_clear();
    s->GetNthParameterValue(general, 0);
    EXPECT_NE(nx_journal_text().find("NXOpen::Annotations::HoleCalloutSettingsBuilder::"
                                     "GetNthParameterValue(feature=0, n=0) -> value=\"10\""),
              std::string::npos)
        << nx_journal_text();
    // Two faults in one string, separated by a semicolon. The number 947004 is the same status as
    // NX_status_bad_value; a text without a number is thrown as an exception that derives from
    // std::runtime_error.
    ASSERT_EQ(nx_inject_faults("NXOpen::Annotations::HoleCalloutSettingsBuilder::"
                               "GetListOfFeatures=ifail:947004@1;"
                               "NXOpen::Annotations::HoleCalloutSettingsBuilder::"
                               "GetNthParameterPrefix=text:Lost prefix@1"),
              0);
    EXPECT_EQ(code_of([&] { s->GetListOfFeatures(); }), NX_status_bad_value);
    EXPECT_THROW(s->GetNthParameterPrefix(general, 0), std::runtime_error);
    // The fault was used up by the first call, so asking again works and the settings have kept
    // both feature types.
    EXPECT_EQ(s->GetListOfFeatures().size(), 2u);
    b->Destroy();
}

TEST_F(Nx_Dimension_Classes_Test, AssociatedObjectsDeletedSinceAnswerNull)
{
    const tag_t d = dimension();
    const Nx_Pmi_Dimension_Data data = hole_data();
    ASSERT_EQ(nx_set_pmi_dimension_data(d, data), 0);
    A::PmiRadialDimensionBuilder* b =
        dimensions()->CreatePmiRadialDimensionBuilder(as<A::Dimension>(d));
    // Deleted after the builder was made. The builder holds the tag, not the object, so the
    // deletion shows only when the value is asked for.
    ASSERT_EQ(UF_OBJ_delete_object(data.associated_objects[0]), 0);
    std::vector<A::SelectNXObject*> items =
        b->AssociatedObjects()->Nxobjects()->GetSelectObjectArray();
    // The deleted object keeps its place: the list still has two items and the first answers null.
    // Code that walks the selection has to test each value for null.
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0]->Value(), nullptr);
    EXPECT_NE(items[1]->Value(), nullptr);
    // The dimension deleted: Commit refuses it.
    ASSERT_EQ(UF_OBJ_delete_object(d), 0);
    EXPECT_EQ(code_of([&] { b->Commit(); }), NX_status_bad_tag);
    // Destroying the builder still works when its dimension is gone and its commit was refused.
    b->Destroy();
}

TEST_F(Nx_Dimension_Classes_Test, TheCreatorsRefuseNullDeletedAndOtherPartsDimensions)
{
    const tag_t mine = dimension();
    A::Dimension* dim = as<A::Dimension>(mine);
    // 0 runs the radial creator and 1 the linear one, so both face the same checks.
    for (int linear = 0; linear < 2; ++linear) {
        // A refused creation throws before Destroy is reached, so nothing is left over; a good one
        // is destroyed at once and the helper gives code 0.
        auto create = [&](A::Dimension* x) {
            if (linear != 0)
                dimensions()->CreatePmiLinearDimensionBuilder(x)->Destroy();
            else
                dimensions()->CreatePmiRadialDimensionBuilder(x)->Destroy();
        };
        EXPECT_EQ(code_of([&] { create(nullptr); }), NX_status_null_argument) << linear;
        EXPECT_EQ(code_of([&] { create(dim); }), 0) << linear;
    }
    // Kept because the new part below takes over as work part, and the test has to come back to
    // this one.
    const tag_t first = UF_ASSEM_ask_work_part();
    new_part("other.prt"); // the work part now
    // The collection is now the other part's, while dim still belongs to the first part. The
    // dimension is alive, so the status is a bad value and not a bad tag.
    EXPECT_EQ(code_of([&] { dimensions()->CreatePmiRadialDimensionBuilder(dim); }),
              NX_status_bad_value);
    EXPECT_EQ(code_of([&] { dimensions()->CreatePmiLinearDimensionBuilder(dim); }),
              NX_status_bad_value);
    // Displaying the first part makes it the work part again, so dimensions() returns the
    // collection that owns dim.
    UF_PART_set_display_part(first);
    ASSERT_EQ(nx_inject_faults("NXOpen::Annotations::DimensionCollection::"
                               "CreatePmiRadialDimensionBuilder=ifail:947004@1"),
              0);
    EXPECT_EQ(code_of([&] { dimensions()->CreatePmiRadialDimensionBuilder(dim); }),
              NX_status_bad_value);
    ASSERT_EQ(UF_OBJ_delete_object(mine), 0);
    EXPECT_EQ(code_of([&] { dimensions()->CreatePmiRadialDimensionBuilder(dim); }),
              NX_status_bad_tag);
    EXPECT_EQ(code_of([&] { dimensions()->CreatePmiLinearDimensionBuilder(dim); }),
              NX_status_bad_tag);
}

TEST_F(Nx_Dimension_Classes_Test, TheDataAreCheckedAndNothingChangesOnARefusal)
{
    const tag_t d = dimension();
    // The one good data set of the test. Each case below changes a single thing in a copy of it,
    // so a refusal can only come from that change.
    const Nx_Pmi_Dimension_Data kept = hole_data();
    ASSERT_EQ(nx_set_pmi_dimension_data(d, kept), 0);
    const tag_t p = kept.associated_objects[0];
    // Created and then deleted to get a tag that was once valid but no longer names an object.
    const tag_t dead = point(5, 5, 5);
    ASSERT_EQ(UF_OBJ_delete_object(dead), 0);
    const tag_t first = UF_ASSEM_ask_work_part();
    const tag_t other_part = new_part("other.prt");
    // A live point, but owned by the other part; the dimension's part is put back on display
    // straight after.
    const tag_t theirs = point(0, 0, 9);
    UF_PART_set_display_part(first);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    using Edit = void (*)(Nx_Pmi_Dimension_Data&, tag_t, tag_t, tag_t, double);
    // The edits capture nothing, which lets them be stored as plain function pointers. The tags
    // and the number they need are handed in as arguments instead, in the order good point,
    // deleted point, other part's point, not-a-number.
    struct Case {
        const char* what;
        Edit edit;
        int status;
    };
    const Case cases[] = {
        {"class below", [](auto& x, tag_t, tag_t, tag_t, double) { x.dimension_class = -1; },
         NX_status_bad_value},
        {"class above",
         [](auto& x, tag_t, tag_t, tag_t, double) {
             // The first value past the highest class, as -1 in the case before is the first below
             // the lowest.
             x.dimension_class = NX_PMI_DIMENSION_CLASS_MAX + 1;
         },
         NX_status_bad_value},
        {"object twice",
         [](auto& x, tag_t p1, tag_t, tag_t, double) { x.associated_objects.push_back(p1); },
         NX_status_bad_value},
        {"dead object",
         [](auto& x, tag_t, tag_t gone, tag_t, double) { x.associated_objects.push_back(gone); },
         NX_status_bad_tag},
        {"another part's object",
         [](auto& x, tag_t, tag_t, tag_t t, double) { x.associated_objects.push_back(t); },
         NX_status_bad_value},
        {"feature type twice",
         [](auto& x, tag_t, tag_t, tag_t, double) { x.callout.push_back(x.callout[0]); },
         NX_status_bad_value},
        {"too many feature types",
         [](auto& x, tag_t, tag_t, tag_t, double) {
             // The loop runs to the limit inclusive and so adds one type too many. Each gets a
             // different number, because a repeated type would be refused for another reason.
             x.callout.clear();
             for (int k = 0; k <= NX_HOLE_CALLOUT_FEATURES_MAX; ++k) x.callout.push_back({k, {}});
         },
         NX_status_bad_value},
        {"too many parameters",
         [](auto& x, tag_t, tag_t, tag_t, double) {
             // One more than the limit. The added parameters are default ones, so their number is
             // what is wrong.
             x.callout[0].parameters.resize(NX_HOLE_CALLOUT_PARAMETERS_MAX + 1);
         },
         NX_status_bad_value},
        {"too many prefixes",
         [](auto& x, tag_t, tag_t, tag_t, double) {
             x.callout[0].parameters[0].prefixes.resize(NX_HOLE_CALLOUT_AFFIXES_MAX + 1);
         },
         NX_status_bad_value},
        {"too many suffixes",
         [](auto& x, tag_t, tag_t, tag_t, double) {
             // The suffixes are tried on the second feature type, the prefixes on the first, so a
             // check that stops after the first type would fail here.
             x.callout[1].parameters[0].suffixes.resize(NX_HOLE_CALLOUT_AFFIXES_MAX + 1);
         },
         NX_status_bad_value},
        {"value too long",
         [](auto& x, tag_t, tag_t, tag_t, double) {
             x.callout[1].parameters[0].value.assign(NX_HOLE_CALLOUT_TEXT_MAX + 1, 'M');
         },
         NX_status_bad_value},
        {"NUL in a suffix",
         [](auto& x, tag_t, tag_t, tag_t, double) {
             // The length 3 is needed: built from the literal alone, the string would end at the
             // NUL and hold just \"A\", which is good data.
             x.callout[0].parameters[0].suffixes[0] = std::string("A\0B", 3);
         },
         NX_status_bad_value},
        {"a prefix not UTF-8",
         [](auto& x, tag_t, tag_t, tag_t, double) {
             // The byte C3 opens a two-byte UTF-8 character and must be followed by a byte from 80
             // to BF; the bracket is 28, so the sequence is broken.
             x.callout[0].parameters[0].prefixes[0] = "\xc3(";
         },
         NX_status_bad_value},
        {"a line end in a prefix",
         [](auto& x, tag_t, tag_t, tag_t, double) {
             // Affixes are kept one to a line, so a line end inside one would read back as two.
             x.callout[0].parameters[0].prefixes[1] = "A\nB";
         },
         NX_status_bad_value},
        {"tolerance not a number",
         [](auto& x, tag_t, tag_t, tag_t, double v) {
             x.callout[0].parameters[0].upper_tolerance_metric = v;
         },
         NX_status_bad_value},
    };
    for (const Case& k : cases) {
        // A new copy for every case, so that edits do not add up.
        Nx_Pmi_Dimension_Data bad = kept;
        k.edit(bad, p, dead, theirs, nan);
        EXPECT_EQ(nx_set_pmi_dimension_data(d, bad), k.status) << k.what;
    }
    Nx_Pmi_Dimension_Data infinite = kept;
    // Infinity is refused as well as not-a-number, here with a negative sign and in the second
    // feature type.
    infinite.callout[1].parameters[0].upper_tolerance_metric = -inf;
    EXPECT_EQ(nx_set_pmi_dimension_data(d, infinite), NX_status_bad_value);
    Nx_Pmi_Dimension_Data crowded = kept;
    crowded.associated_objects.clear();
    // One object over the limit, all of them live, distinct and in the right part, so only the
    // count can be refused. Dropping the last one leaves exactly the limit, which is set
    // successfully further down.
    for (int k = 0; k <= NX_PMI_DIMENSION_OBJECTS_MAX; ++k)
        crowded.associated_objects.push_back(point(k, 1, 0));
    EXPECT_EQ(nx_set_pmi_dimension_data(d, crowded), NX_status_bad_value);
    crowded.associated_objects.pop_back();
    Nx_Pmi_Dimension_Data with_part = kept;
    // A part's tag is a live tag, but a part cannot be an associated object.
    with_part.associated_objects = {first};
    EXPECT_EQ(nx_set_pmi_dimension_data(d, with_part), NX_status_bad_value);
    // Not a dimension, a dead dimension.
    EXPECT_EQ(nx_set_pmi_dimension_data(p, kept), NX_status_wrong_type);
    EXPECT_EQ(nx_set_pmi_dimension_data(dead, kept), NX_status_bad_tag);
    // Nothing changed: the class and the callout are those set first.
    ASSERT_NE(as<A::PmiHoleDimension>(d), nullptr);
    A::PmiRadialDimensionBuilder* b =
        dimensions()->CreatePmiRadialDimensionBuilder(as<A::Dimension>(d));
    // Both counts are those of the first data set. Had the case with the object given twice been
    // stored in spite of its refusal, the second count would be 3.
    EXPECT_EQ(b->Style()->HoleCalloutSettings()->GetListOfFeatures().size(), 2u);
    EXPECT_EQ(b->AssociatedObjects()->Nxobjects()->GetSelectObjectArray().size(), 2u);
    b->Destroy();
    // The limits themselves are kept.
    Nx_Pmi_Dimension_Data full = kept;
    full.callout.clear();
    // Stops before the limit, so it adds exactly the largest number of feature types allowed.
    for (int k = 0; k < NX_HOLE_CALLOUT_FEATURES_MAX; ++k) full.callout.push_back({k, {}});
    full.callout[0].parameters.resize(NX_HOLE_CALLOUT_PARAMETERS_MAX);
    // The longest text in every one of the allowed prefixes, so the length limit and the count
    // limit are met in the same parameter.
    full.callout[0].parameters[0].prefixes.assign(NX_HOLE_CALLOUT_AFFIXES_MAX,
                                                  std::string(NX_HOLE_CALLOUT_TEXT_MAX, 'x'));
    EXPECT_EQ(nx_set_pmi_dimension_data(d, full), 0);
    // Now holds exactly the largest number of objects, and replaces the full callout with the
    // ordinary one.
    EXPECT_EQ(nx_set_pmi_dimension_data(d, crowded), 0);
    // A value may hold a line end (the part file quotes it); only affixes are kept one a line.
    Nx_Pmi_Dimension_Data value_lines = kept;
    // The same character that is refused in a prefix above is accepted here.
    value_lines.callout[0].parameters[0].value = "10\n20";
    EXPECT_EQ(nx_set_pmi_dimension_data(d, value_lines), 0);
    (void)other_part;
}

} // namespace
