// The dimension texts of feature calls against the stand-in's expressions: bare values, texts
// made anew, names of expressions in use, and the multiplied and deleted scratch expressions.
#include <cstdlib>
#include <string>

#include "nx/write/features/feature_expressions.h"
#include "tests/nx/write/features/analytic_primitives_test_support.h"

namespace {

using creators_test::Creators_Test;
using creators_test::has;

class Expression_Strings : public Creators_Test {
protected:
    std::string make(const char* text, double value)
    {
        char* s = make_expression_string_ug(text, value);
        EXPECT_NE(s, nullptr);
        std::string out = s != nullptr ? s : "";
        std::free(s);
        return out;
    }

    std::string multiplied(const char* text, double value, double factor)
    {
        char* s = create_multiplied_expression_ug(text, value, factor);
        std::string out = s != nullptr ? s : "<null>";
        UF_free(s);
        return out;
    }

    static tag_t expression_named(const char* name)
    {
        char *lhs = nullptr, *rhs = nullptr;
        tag_t exp = NULL_TAG;
        const std::string text = std::string(name) + "=0";
        EXPECT_EQ(UF_MODL_dissect_exp_string(text.c_str(), &lhs, &rhs, &exp), 0);
        UF_free(lhs);
        UF_free(rhs);
        return exp;
    }

    static double value_of(tag_t exp)
    {
        double v = 0;
        EXPECT_EQ(UF_MODL_ask_exp_tag_value(exp, &v), 0);
        return v;
    }

    // A sphere whose diameter text makes (or names) the expression, so that it is in use.
    static tag_t sphere_using(const char* diameter)
    {
        double centre[3] = {0, 0, 0};
        tag_t f = NULL_TAG;
        EXPECT_EQ(UF_MODL_create_sphere1(UF_NULLSIGN, centre, const_cast<char*>(diameter), &f), 0);
        return f;
    }
};

TEST_F(Expression_Strings, WithoutTextTheValueIsPrintedShortest)
{
    struct Case {
        const char* text;
        double value;
        const char* expected;
    };
    const Case cases[] = {{nullptr, 12.5, "12.5"},
                          {nullptr, 0.1, "0.1"},
                          {"", 3, "3"},
                          {nullptr, -1.0 / 3, "-0.3333333333333333"},
                          {nullptr, 1e21, "1e+21"}};
    for (const Case& c : cases) EXPECT_EQ(make(c.text, c.value), c.expected) << c.value;
}

TEST_F(Expression_Strings, TextsWithoutAnExistingExpressionComeBackUnchanged)
{
    // A name not yet made, a bare formula, and a text NX cannot dissect.
    for (const char* text : {"len=12.5", "12.5", "2*3", "a=b=c"}) EXPECT_EQ(make(text, 12.5), text);
    EXPECT_EQ(expression_named("len"), NULL_TAG) << "nothing made before the feature call";
}

TEST_F(Expression_Strings, AnExpressionNotInUseIsDeletedForTheFeatureToMakeAgain)
{
    tag_t exp = NULL_TAG;
    ASSERT_EQ(UF_MODL_create_exp_tag("width=5", &exp), 0);
    EXPECT_EQ(make("width=7", 7), "width=7");
    EXPECT_EQ(expression_named("width"), NULL_TAG);
}

TEST_F(Expression_Strings, AnExpressionInUseGivesItsNameWithinTheToleranceElseTheValue)
{
    sphere_using("dia=20");
    struct Case {
        double value;
        const char* expected;
    };
    const Case cases[] = {
        {20.0, "dia"}, {20.0009, "dia"}, {19.9991, "dia"}, {20.001, "20.001"}, {19.998, "19.998"}};
    for (const Case& c : cases) EXPECT_EQ(make("dia=20", c.value), c.expected) << c.value;
    const tag_t exp = expression_named("dia");
    ASSERT_NE(exp, NULL_TAG) << "the expression in use stays";
    EXPECT_DOUBLE_EQ(value_of(exp), 20);
}

TEST_F(Expression_Strings, AValueThatCannotBeReadGivesTheNumber)
{
    sphere_using("dia=20");
    ASSERT_EQ(nx_inject_faults("UF_MODL_ask_exp_tag_value=ifail:947004@1"), 0);
    EXPECT_EQ(make("dia=20", 20), "20");
}

TEST_F(Expression_Strings, FeatureDiagnosticsTraceTheTexts)
{
    nx_write_settings.feat_diags = 1;
    sphere_using("dia=20");
    const std::string null_trace = messages([&] { make(nullptr, 12.5); });
    EXPECT_TRUE(has(null_trace, "<FEAT> : Desired expression string NULL value 12.500000 \n"))
        << null_trace;
    EXPECT_TRUE(has(null_trace, "<FEAT> : Computed expression string '12.5'\n")) << null_trace;
    // The stand-in names the refusal only when told to.
    ASSERT_EQ(nx_inject_faults("UF_get_fail_message=text:in use@1+"), 0);
    const std::string trace = messages([&] { make("dia=20", 20); });
    EXPECT_TRUE(has(trace, "<FEAT> : Desired expression string 'dia=20' value 20.000000 \n"))
        << trace;
    EXPECT_TRUE(has(trace, "string 'dia=20'\n")) << trace;
    EXPECT_TRUE(has(trace, "ERROR : Failure to delete expression - in use\n")) << trace;
    EXPECT_TRUE(has(trace, "<FEAT> : Computed expression string 'dia'\n")) << trace;
    nx_write_settings.feat_diags = 0;
    const std::string quiet = messages([&] { make("dia=20", 20); });
    EXPECT_FALSE(has(quiet, "<FEAT>")) << quiet;
    EXPECT_FALSE(has(quiet, "Failure to delete expression")) << quiet;
}

using Multiplied_Expressions = Expression_Strings;

TEST_F(Multiplied_Expressions, ABareValueBecomesAnExpressionNamedByNx)
{
    const std::string s = multiplied(nullptr, 12.5, 2);
    const size_t equals = s.find('=');
    ASSERT_NE(equals, std::string::npos) << s;
    EXPECT_EQ(s.substr(equals), "=25") << s;
    const tag_t exp = expression_named(s.substr(0, equals).c_str());
    ASSERT_NE(exp, NULL_TAG);
    EXPECT_DOUBLE_EQ(value_of(exp), 25);
}

TEST_F(Multiplied_Expressions, NamedTextsReferToTheNameAndDropAnInverseFactor)
{
    tag_t exp = NULL_TAG;
    ASSERT_EQ(UF_MODL_create_exp_tag("d=30", &exp), 0);
    ASSERT_EQ(UF_MODL_create_exp_tag("r=15", &exp), 0);
    struct Case {
        const char* text;
        double value, factor;
        const char* rhs;
        double expected;
    };
    const Case cases[] = {
        {"r=d*0.5", 15, 2, "=d", 30}, {"r=15", 15, 2, "=r*2", 30}, {"r=15", 15, -1, "=r*-1", -15}};
    for (const Case& c : cases) {
        const std::string s = multiplied(c.text, c.value, c.factor);
        const size_t equals = s.find('=');
        ASSERT_NE(equals, std::string::npos) << c.text;
        EXPECT_EQ(s.substr(equals), c.rhs) << c.text;
        EXPECT_DOUBLE_EQ(value_of(expression_named(s.substr(0, equals).c_str())), c.expected)
            << c.text;
    }
}

TEST_F(Multiplied_Expressions, AnExpressionNxRefusesGivesNull)
{
    const std::string out = messages([&] { EXPECT_EQ(multiplied("r=q*0.5", 5, 2), "<null>"); });
    EXPECT_TRUE(has(out, "ERROR : Failure to create expression")) << out;
    ASSERT_EQ(nx_inject_faults("UF_MODL_ask_exp_tag_string=ifail:947004@1"), 0);
    const std::string read = messages([&] { EXPECT_EQ(multiplied(nullptr, 3, 2), "<null>"); });
    EXPECT_TRUE(has(read, "ERROR : Failure to ask expression tag string")) << read;
}

TEST_F(Multiplied_Expressions, TheScratchExpressionIsDeletedAndTheStringStillMakesTheFeature)
{
    char* s = create_multiplied_expression_ug(nullptr, 10, 2);
    ASSERT_NE(s, nullptr);
    const std::string name = std::string(s).substr(0, std::string(s).find('='));
    EXPECT_EQ(delete_expression_ug(s), 0);
    EXPECT_EQ(expression_named(name.c_str()), NULL_TAG);
    const tag_t f = sphere_using(s);
    UF_free(s);
    EXPECT_NEAR(mass_of(f).volume, 4.0 / 3 * M_PI * 1000, 1e-6 * 4000);
    EXPECT_NE(expression_named(name.c_str()), NULL_TAG) << "made again by the feature";
}

TEST_F(Multiplied_Expressions, DeletingNothingIsNoFailureAndAnExpressionInUseIsRefused)
{
    for (const char* s : {static_cast<const char*>(nullptr), "", "12.5", "nothing=3"})
        EXPECT_EQ(delete_expression_ug(s), 0) << (s != nullptr ? s : "null");
    sphere_using("dia=20");
    ASSERT_EQ(nx_inject_faults("UF_get_fail_message=text:in use@1+"), 0);
    const std::string out =
        messages([&] { EXPECT_EQ(delete_expression_ug("dia=20"), NX_status_expression_in_use); });
    EXPECT_TRUE(has(out, "ERROR : Failure to delete expression - in use\n")) << out;
    EXPECT_NE(expression_named("dia"), NULL_TAG);
}

} // namespace
