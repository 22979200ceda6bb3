// Hole features as data through the class interface: the feature's kind, name and class, its
// builder's answers (type, depth limit option, depth expressions with their type, value and
// equation, thread size), the refusals of the maker, the creator and the expression type, journal
// lines and injected failures.
#include "tests/platform/nx/cpp/class_test_helpers.h"
#include "tests/platform/nx/nx_fixture.h"

#include "platform/nx/nx_open.h"
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"

#include <string>

namespace {

using nx_class_test::as;
using nx_class_test::code_of;

namespace F = NXOpen::Features;

// Objects are made through the plain functions and then read back through the class interface, so
// that one tag is seen from both sides. The usual path is an expression, a spec that holds its
// tag, a hole made from the spec, and a builder asked of the work part's feature collection. That
// collection is looked up at each call, so a test that switches parts gets the collection of the
// part it switched to. Class pointers are kept past the deletion of their object on purpose, and
// code_of turns the exception they then throw into a status to compare.
F::FeatureCollection* features()
{
    return NXOpen::Session::GetSession()->Parts()->Work()->Features();
}

// The query is a parameter, so one helper serves both the type and the name. The text is copied
// before UF_free releases it, and a null answer becomes "<null>" because a std::string cannot be
// built from a null pointer.
std::string feature_text(tag_t feature, int (*ask)(tag_t, char**))
{
    char* text = nullptr;
    EXPECT_EQ(ask(feature, &text), 0);
    std::string out = text == nullptr ? "<null>" : text;
    UF_free(text);
    return out;
}

class Nx_Hole_Package_Classes_Test : public Nx_Test {
protected:
    // The part is needed before a test body runs: nx_create_hole_package answers
    // NX_status_no_work_part when there is none.
    void SetUp() override
    {
        Nx_Test::SetUp();
        new_part("holes.prt");
    }

    // Takes a whole equation such as "p1=12.7", name included. A failure is reported with EXPECT
    // because the ASSERT macros return void and cannot stand in a function that returns a tag.
    tag_t expression(const char* text)
    {
        tag_t t = NULL_TAG;
        EXPECT_EQ(UF_MODL_create_exp_tag(text, &t), 0) << text;
        return t;
    }

    // For specs that are meant to succeed; the tests of refusals call nx_create_hole_package
    // themselves to see its status.
    tag_t hole(const Nx_Hole_Package_Spec& spec)
    {
        tag_t t = NULL_TAG;
        EXPECT_EQ(nx_create_hole_package(spec, &t), 0);
        return t;
    }
};

TEST_F(Nx_Hole_Package_Classes_Test, AHolePackageIsAFeatureOfItsKindNamedByKindAndId)
{
    const tag_t unnamed = hole({});
    int type = 0, subtype = -1;
    ASSERT_EQ(UF_OBJ_ask_type_and_subtype(unnamed, &type, &subtype), 0);
    EXPECT_EQ(type, UF_feature_type);
    EXPECT_EQ(feature_text(unnamed, UF_MODL_ask_feat_type), NX_HOLE_PACKAGE_FEATURE);
    const std::string name = feature_text(unnamed, UF_MODL_ask_feat_name);
    // rfind with position 0 can match at the start alone, so this is a test for a prefix; the id
    // after the parenthesis is left open.
    EXPECT_EQ(name.rfind("HOLE PACKAGE(", 0), 0u) << name;
    // The name is its journal name: found again by it.
    EXPECT_EQ(features()->FindObject(name), as<F::Feature>(unnamed));
    ASSERT_NE(as<F::HolePackage>(unnamed), nullptr);
    EXPECT_EQ(as<F::HolePackage>(unnamed)->GetFeatureName(), name);
    Nx_Hole_Package_Spec named;
    named.name = "COUNTERBORE";
    const tag_t given = hole(named);
    EXPECT_EQ(feature_text(given, UF_MODL_ask_feat_name), "COUNTERBORE");
    EXPECT_EQ(feature_text(given, UF_MODL_ask_feat_type), NX_HOLE_PACKAGE_FEATURE);
    // Another feature is no hole package.
    Nx_Feature_Spec other;
    other.kind = "DATUM_AXIS";
    tag_t axis = NULL_TAG;
    ASSERT_EQ(nx_create_feature(&other, &axis), 0);
    EXPECT_NE(as<F::Feature>(axis), nullptr);
    EXPECT_EQ(as<F::HolePackage>(axis), nullptr);
}

TEST_F(Nx_Hole_Package_Classes_Test, ItsBuilderAnswersWhatItWasMadeWith)
{
    // drill_size_hole_depth stays unset, which is why its getter answers null further down while
    // the other two depths give expressions.
    Nx_Hole_Package_Spec s;
    s.type = F::HolePackageBuilder::TypesThreadedHole;
    s.depth_limit_option = NX_HOLE_DEPTH_LIMIT_THROUGH_ALL;
    s.threaded_hole_depth = expression("p1=12.7");
    // p1 has to exist before this equation can refer to it. The value is 12.7 * 2 = 25.4, and
    // doubling is exact in binary, so the plain equality below holds.
    s.thread_depth = expression("p2=p1*2");
    s.thread_size = std::string(600, 'M'); // no room of NX's own limits the text
    const tag_t h = hole(s);
    // The type is a text kept beside the expression: after it is set to "String" the value still
    // reads 25.4 and the equation is unchanged.
    ASSERT_EQ(nx_set_expression_type(s.thread_depth, "String"), 0);
    F::HolePackageBuilder* b = features()->CreateHolePackageBuilder(as<F::HolePackage>(h));
    EXPECT_EQ(b->Type(), F::HolePackageBuilder::TypesThreadedHole);
    EXPECT_EQ(b->HoleDepthLimitOption(), NX_HOLE_DEPTH_LIMIT_THROUGH_ALL);
    EXPECT_EQ(std::string(b->ThreadSize().GetUTF8Text()), s.thread_size);
    EXPECT_EQ(b->DrillSizeHoleDepth(), nullptr);
    NXOpen::Expression* depth = b->ThreadedHoleDepth();
    ASSERT_NE(depth, nullptr);
    EXPECT_EQ(depth->Tag(), s.threaded_hole_depth);
    EXPECT_EQ(depth->Type(), "Number");
    EXPECT_EQ(depth->Value(), 12.7);
    EXPECT_EQ(depth->Equation(), "p1=12.7");
    NXOpen::Expression* thread = b->ThreadDepth();
    ASSERT_NE(thread, nullptr);
    EXPECT_EQ(thread->Type(), "String");
    EXPECT_EQ(thread->Value(), 25.4);
    EXPECT_EQ(thread->Equation(), "p2=p1*2");
    EXPECT_EQ(b->Commit(), as<NXOpen::NXObject>(h));
    b->Destroy();
    // A builder made after an expression went answers null for it; a type set on a deleted
    // expression is refused.
    ASSERT_EQ(UF_OBJ_delete_object(s.thread_depth), 0);
    // thread was handed out while the expression lived; the pointer remains, but each call on it
    // now meets a dead tag.
    EXPECT_EQ(code_of([&] { thread->Type(); }), NX_status_bad_tag);
    EXPECT_EQ(code_of([&] { thread->Value(); }), NX_status_bad_tag);
    b = features()->CreateHolePackageBuilder(as<F::HolePackage>(h));
    EXPECT_EQ(b->ThreadDepth(), nullptr);
    EXPECT_NE(b->ThreadedHoleDepth(), nullptr);
    EXPECT_EQ(nx_set_expression_type(s.thread_depth, "Number"), NX_status_bad_tag);
    // Journalled; an injected failure throws.
    nx_journal_clear();
    EXPECT_EQ(b->HoleDepthLimitOption(), NX_HOLE_DEPTH_LIMIT_THROUGH_ALL);
    EXPECT_NE(nx_journal_text().find("NXOpen::Features::HolePackageBuilder::HoleDepthLimitOption"),
              std::string::npos);
    // An entry is method=kind:value@count, and a semicolon parts the entries. The text kind
    // carries a code and a message split by a slash; 947004 is the number behind
    // NX_status_bad_value, as the check of depth shows. With @1 the second call of Type answers
    // normally.
    ASSERT_EQ(nx_inject_faults("NXOpen::Features::HolePackageBuilder::ThreadSize="
                               "text:3520016/No thread@1;NXOpen::Expression::Type=ifail:947004@1"),
              0);
    EXPECT_EQ(code_of([&] { b->ThreadSize(); }), 3520016);
    EXPECT_EQ(code_of([&] { depth->Type(); }), NX_status_bad_value);
    EXPECT_EQ(depth->Type(), "Number");
    // The builder outlives its hole: Commit then throws, and Destroy is still called on it.
    ASSERT_EQ(UF_OBJ_delete_object(h), 0);
    EXPECT_EQ(code_of([&] { b->Commit(); }), NX_status_bad_tag);
    b->Destroy();
}

TEST_F(Nx_Hole_Package_Classes_Test, TheMakerRefusesBadExpressionsAndTextsAndMakesNothing)
{
    const tag_t mine = expression("d=5");
    const tag_t gone = expression("g=1");
    ASSERT_EQ(UF_OBJ_delete_object(gone), 0);
    const tag_t not_one = point(0, 0, 0);
    // Kept because new_part moves the work part. Going back to it afterwards makes the expression
    // t foreign, while d, g and the point belong to the part the holes would be made in.
    const tag_t first = UF_ASSEM_ask_work_part();
    new_part("other.prt");
    const tag_t theirs = expression("t=2");
    UF_PART_set_display_part(first);
    struct Case {
        const char* what;
        Nx_Hole_Package_Spec spec;
        int status;
    };
    // Applies one edit to a default spec, so each case differs from an acceptable spec in a single
    // field and its status can be put down to that field.
    auto with = [](auto edit) {
        Nx_Hole_Package_Spec s;
        edit(s);
        return s;
    };
    // The two texts with a NUL are built with an explicit length of 2, since a plain literal would
    // end at the NUL. The byte 0xff cannot occur in UTF-8.
    const Case cases[] = {
        {"dead", with([&](auto& s) { s.threaded_hole_depth = gone; }), NX_status_bad_tag},
        {"not an expression", with([&](auto& s) { s.thread_depth = not_one; }),
         NX_status_wrong_type},
        {"another part's", with([&](auto& s) { s.drill_size_hole_depth = theirs; }),
         NX_status_bad_value},
        {"name too long", with([](auto& s) { s.name.assign(NX_OBJ_NAME_MAX + 1, 'H'); }),
         NX_status_bad_value},
        {"NUL in the name", with([](auto& s) { s.name = std::string("H\0", 2); }),
         NX_status_bad_value},
        {"thread size too long",
         with([](auto& s) { s.thread_size.assign(NX_HOLE_CALLOUT_TEXT_MAX + 1, 'M'); }),
         NX_status_bad_value},
        {"thread size not UTF-8", with([](auto& s) { s.thread_size = "M6\xff"; }),
         NX_status_bad_value},
        {"NUL in the thread size", with([](auto& s) { s.thread_size = std::string("M\0", 2); }),
         NX_status_bad_value},
    };
    for (const Case& k : cases) {
        // Starts as a value that is not NULL_TAG, so the check shows that a refused call clears
        // its output.
        tag_t made = 99;
        EXPECT_EQ(nx_create_hole_package(k.spec, &made), k.status) << k.what;
        EXPECT_EQ(made, NULL_TAG) << k.what;
    }
    EXPECT_TRUE(features()->GetFeatures().empty());
    EXPECT_EQ(nx_create_hole_package({}, nullptr), NX_status_null_argument);
    // The limits themselves are kept.
    Nx_Hole_Package_Spec full;
    // One expression may serve all three depths. Name and thread size have exactly the greatest
    // length here; one character more was refused above.
    full.threaded_hole_depth = full.thread_depth = full.drill_size_hole_depth = mine;
    full.name.assign(NX_OBJ_NAME_MAX, 'H');
    full.thread_size.assign(NX_HOLE_CALLOUT_TEXT_MAX, 'M');
    EXPECT_NE(hole(full), NULL_TAG);
}

TEST_F(Nx_Hole_Package_Classes_Test, TheCreatorAndTheExpressionTypeRefuseWhatTheyCannotTake)
{
    const tag_t h = hole({});
    F::HolePackage* package = as<F::HolePackage>(h);
    EXPECT_EQ(code_of([] { features()->CreateHolePackageBuilder(nullptr); }),
              NX_status_null_argument);
    // A feature of another kind handed out as a HolePackage by a caller's cast.
    Nx_Feature_Spec other;
    other.kind = "DATUM_AXIS";
    tag_t axis = NULL_TAG;
    ASSERT_EQ(nx_create_feature(&other, &axis), 0);
    // Built straight from the axis's tag, so its C++ type claims a hole while the tag names a
    // datum axis. The creator goes by the tag and refuses it.
    F::HolePackage not_a_hole(axis);
    EXPECT_EQ(code_of([&] { features()->CreateHolePackageBuilder(&not_a_hole); }),
              NX_status_wrong_type);
    const tag_t first = UF_ASSEM_ask_work_part();
    new_part("other.prt");
    EXPECT_EQ(code_of([&] { features()->CreateHolePackageBuilder(package); }), NX_status_bad_value);
    // Back to the hole's own part before the deletion, so that the next status comes from the dead
    // tag and not from the other part.
    UF_PART_set_display_part(first);
    ASSERT_EQ(UF_OBJ_delete_object(h), 0);
    EXPECT_EQ(code_of([&] { features()->CreateHolePackageBuilder(package); }), NX_status_bad_tag);
    // The expression type: 1..NX_EXPRESSION_TYPE_MAX printable characters of an expression.
    const tag_t e = expression("x=1");
    struct Case {
        std::string type;
        int status;
    };
    // The order matters: the last accepted text is the one read back after the loop. A tab is
    // refused as not printable.
    const Case cases[] = {
        {"", NX_status_bad_value},
        {std::string(NX_EXPRESSION_TYPE_MAX + 1, 'S'), NX_status_bad_value},
        {"Str\ting", NX_status_bad_value},
        {std::string(NX_EXPRESSION_TYPE_MAX, 'S'), 0},
        {"Integer", 0},
    };
    for (const Case& k : cases) EXPECT_EQ(nx_set_expression_type(e, k.type), k.status) << k.type;
    EXPECT_EQ(as<NXOpen::Expression>(e)->Type(), "Integer");
    EXPECT_EQ(nx_set_expression_type(point(1, 1, 1), "Integer"), NX_status_wrong_type);
}

TEST_F(Nx_Hole_Package_Classes_Test, WithoutAWorkPartNothingIsMade)
{
    // Undoes the part that SetUp opened.
    UF_PART_close_all();
    tag_t made = 99;
    EXPECT_EQ(nx_create_hole_package({}, &made), NX_status_no_work_part);
    EXPECT_EQ(made, NULL_TAG);
}

} // namespace
