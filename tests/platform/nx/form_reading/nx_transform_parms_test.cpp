// What scales, mirrors and instance sets answer a history reader: a made uniform scale its point
// (an object of no creation order at the WCS origin it was made about) and its expression, a
// made mirror its plane as a reference parent, made sets their texts in the queries' order;
// scales and sets as data what their fixtures kept, refused where the fixture is misused, saved
// and reopened in another process, and the seed's records checked by the loader.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_datums.h"
#include "platform/nx/nx_uf_form_parms.h"
#include "platform/nx/nx_uf_forms.h"
#include "platform/nx/nx_uf_history.h"
#include "platform/nx/nx_uf_reading.h"
#include "platform/nx/nx_uf_wave.h"
#include "tests/platform/nx/form_reading/nx_form_reading_fixture.h"
#include "tests/platform/nx/nx_child.h"
#include "tests/support/scratch_dir.h"

namespace {

using nx_form_test::Form_Reading_Test;
using nx_form_test::list_of;

// Builds scales, mirror bodies and instance sets on a block, either through modelling calls or as
// recorded data, and checks what the parameter queries answer for them. The helpers turn an answer
// into one line of text, with a refused query shown as "status N", so one string comparison covers
// both success and refusal. A third helper joins those lines for a whole part, and the save,
// reopen and seed tests compare parts through it. Tags are shown only as present or absent,
// because their values cannot be compared between processes.
char* text(const char* s)
{
    // The modelling calls take char*, while the tests pass literals and c_str() buffers; this
    // holds only while the callee does not write through the pointer.
    return const_cast<char*>(s);
}

// Keeps an absent text apart from an empty one: a null pointer gives null without quotes, an empty
// string gives a pair of quotes. Quotes inside the text are not escaped.
std::string shown(const char* t)
{
    return t == nullptr ? "null" : std::string("\"") + t + "\"";
}

// What the scale answers, as one line ("" when the query fails: its status).
std::string scale_of(tag_t feature, tag_t* point = nullptr)
{
    // The outputs start at values that are no valid answer for an absent object: a tag the query
    // left untouched would still be 7 and print as 1 where the tests expect 0.
    int type = -1;
    tag_t p = 7, d = 7, s = 7;
    char factors[NX_SCALE_FACTOR_COUNT][NX_SCALE_FACTOR_SIZE];
    const int status = UF_MODL_ask_scale(feature, &type, &p, &d, &s, factors);
    if (status != 0) return "status " + std::to_string(status);
    // Written only after a successful query, so on a refusal the caller's tag keeps the value it
    // had.
    if (point != nullptr) *point = p;
    std::ostringstream out;
    out << "type " << type << " point " << (p != NULL_TAG) << " direction " << (d != NULL_TAG)
        << " csys " << (s != NULL_TAG) << " factors \"" << factors[0] << "\" \"" << factors[1]
        << "\" \"" << factors[2] << "\"";
    return out.str();
}

// What the set answers: its texts in the query's order, or the status.
std::string set_of(tag_t feature, bool linear)
{
    // The circular query fills three of these; the fourth then stays null through the loop that
    // frees them.
    char* t[4] = {nullptr, nullptr, nullptr, nullptr};
    // The linear query hands out both counts before both offsets, unlike the creation call, which
    // takes count and offset of X and then of Y. The circular one gives radius, count and angle.
    const int status =
        linear ? UF_MODL_ask_linear_iset_parms(feature, NX_PARMS_EDIT, &t[0], &t[1], &t[2], &t[3])
               : UF_MODL_ask_circular_iset_parms(feature, NX_PARMS_EDIT, &t[0], &t[1], &t[2]);
    // Leaves without freeing, which relies on a refused query handing out no text; the refusal
    // test checks that the pointers stay null.
    if (status != 0) return "status " + std::to_string(status);
    std::string out;
    for (int k = 0; k < (linear ? 4 : 3); ++k) out += (k ? " " : "") + shown(t[k]);
    for (char* s : t) UF_free(s);
    return out;
}

// Adds two sources of features to the base fixture's block: a real hole to be instanced, and a
// feature recorded as data, which answers no parameters until one of the nx_set_ calls gives it
// some.
class NxTransformParms : public Form_Reading_Test {
protected:
    // A hole of diameter 10 through the cube at (x, y).
    tag_t hole(double x = 80, double y = 50)
    {
        // The cylinder starts at z = -5 and is 110 long, so it ends at z = 105 and overshoots
        // instead of ending flush with a face.
        double origin[3] = {x, y, -5}, up[3] = {0, 0, 1};
        tag_t f = NULL_TAG;
        // A function that returns a value cannot use ASSERT, so a failed creation is reported here
        // and the caller goes on with the tag as the call left it.
        EXPECT_EQ(UF_MODL_create_cyl1(UF_NEGATIVE, origin, text("110"), text("10"), up, &f), 0);
        return f;
    }
    tag_t as_data(const char* kind)
    {
        // Only the kind is filled in. A scale or set made this way is of the right type but has no
        // data, which the queries report as not found.
        Nx_Feature_Spec spec;
        spec.kind = kind;
        tag_t f = NULL_TAG;
        EXPECT_EQ(nx_create_feature(&spec, &f), 0);
        return f;
    }
};

TEST_F(NxTransformParms, AMadeUniformScaleAnswersItsPointAtTheWcsOriginAndItsExpression)
{
    // The identity matrix means the WCS is only moved to x = 10, not turned.
    const double rows[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1}, at[3] = {10, 0, 0};
    tag_t matrix = NULL_TAG, csys = NULL_TAG, scale = NULL_TAG, point = NULL_TAG, again = NULL_TAG;
    ASSERT_EQ(UF_CSYS_create_matrix(rows, &matrix), 0);
    ASSERT_EQ(UF_CSYS_create_csys(at, matrix, &csys), 0);
    // Must come before the scale is made, since the scale takes the WCS origin of that moment as
    // its point.
    ASSERT_EQ(UF_CSYS_set_wcs(csys), 0);
    ASSERT_EQ(UF_MODL_create_uniform_scale(block_, NX_UNIFORM_SCALE_WCS, text("s=2"), &scale), 0);
    EXPECT_EQ(scale_of(scale, &point),
              "type 0 point 1 direction 0 csys 0 factors \"s=2\" \"\" \"\"");
    int type = 0, subtype = 0;
    ASSERT_EQ(UF_OBJ_ask_type_and_subtype(point, &type, &subtype), 0);
    EXPECT_EQ(type, UF_point_type);
    double xyz[3] = {0, 0, 0};
    ASSERT_EQ(UF_CURVE_ask_point_data(point, xyz), 0);
    EXPECT_DOUBLE_EQ(xyz[0], 10);
    EXPECT_DOUBLE_EQ(xyz[1], 0);
    // Asked again: the same point; the WCS moved since leaves it where the scale was made.
    const double elsewhere[3] = {0, 40, 0};
    ASSERT_EQ(UF_CSYS_create_csys(elsewhere, matrix, &csys), 0);
    ASSERT_EQ(UF_CSYS_set_wcs(csys), 0);
    // Only the tag matters here; the returned line is ignored.
    scale_of(scale, &again);
    EXPECT_EQ(again, point);
    ASSERT_EQ(UF_CURVE_ask_point_data(point, xyz), 0);
    EXPECT_DOUBLE_EQ(xyz[0], 10);
    // It is no point of the part's geometry.
    tag_t cycled = NULL_TAG;
    // Cycling from NULL_TAG asks for the first point of the part, so a NULL_TAG answer means there
    // is none, even after the scale has handed its point out twice.
    EXPECT_EQ(UF_OBJ_cycle_objs_in_part(part_, UF_point_type, &cycled), 0);
    EXPECT_EQ(cycled, NULL_TAG);
    // The factor answers its expression as it reads now.
    ASSERT_EQ(UF_MODL_edit_exp(text("s=3")), 0);
    EXPECT_EQ(scale_of(scale), "type 0 point 1 direction 0 csys 0 factors \"s=3\" \"\" \"\"");
}

TEST_F(NxTransformParms, AMadeMirrorNamesItsPlaneAmongItsReferenceParents)
{
    const double at[3] = {150, 0, 0}, normal[3] = {1, 0, 0};
    tag_t plane = NULL_TAG, mirror = NULL_TAG;
    ASSERT_EQ(nx_create_datum_plane(at, normal, 10, &plane), 0);
    ASSERT_EQ(UF_MODL_create_mirror_body(block_, plane, &mirror), 0);
    tag_t* parents = nullptr;
    char** texts = nullptr;
    int count = 0;
    ASSERT_EQ(UF_MODL_ask_references_of_features(&mirror, 1, &parents, &texts, &count), 0);
    // Counts instead of stopping at the first match: other parents may be listed, but the plane
    // has to appear exactly once.
    int planes = 0;
    for (int k = 0; k < count; ++k)
        if (parents[k] == plane) {
            ++planes;
            // Searching backwards from position 0 can match only at the start, so this is a prefix
            // test; texts[k] belongs to parents[k].
            EXPECT_EQ(std::string(texts[k]).rfind("Mirror Plane for", 0), 0u) << texts[k];
        }
    EXPECT_EQ(planes, 1);
    // The tags are one allocation, while the texts are an array of separately allocated strings
    // and need the count to be freed.
    UF_free(parents);
    UF_free_string_array(count, texts);
}

TEST_F(NxTransformParms, MadeSetsAnswerTheirTextsInTheQueriesOrder)
{
    // The hole is 30 from the axis at (50, 50), so three instances 120 degrees apart are centred
    // near (80, 50), (35, 76) and (35, 24).
    const tag_t h = hole();
    double origin[3] = {50, 50, 0}, axis[3] = {0, 0, 1};
    tag_t circular = NULL_TAG, linear = NULL_TAG;
    uf_list_p_t list = list_of({h});
    ASSERT_EQ(UF_MODL_create_circular_iset(NX_ISET_METHOD_GENERAL, origin, axis, text("n=3"),
                                           text("120"), list, &circular),
              0);
    // The list stays the caller's after the set is made and is deleted here before the variable is
    // used again.
    UF_MODL_delete_list(&list);
    EXPECT_EQ(set_of(circular, false), "null \"n=3\" \"120\"") << "a made set has no radius";
    EXPECT_EQ(set_of(circular, true), "status " + std::to_string(NX_status_wrong_type));
    // With dx=-20 the second instance is centred at (40, 15), about 10.3 from the circular
    // instance near (35, 24). The holes are 10 across, so they just miss each other; moving either
    // hole can make them overlap.
    const tag_t other = hole(60, 15);
    list = list_of({other});
    ASSERT_EQ(UF_MODL_create_linear_iset(NX_ISET_METHOD_GENERAL, text("2"), text("dx=-20"),
                                         text("1"), text("5"), list, &linear),
              0);
    UF_MODL_delete_list(&list);
    // X count, Y count, X offset, Y offset.
    EXPECT_EQ(set_of(linear, true), "\"2\" \"1\" \"dx=-20\" \"5\"");
}

TEST_F(NxTransformParms, TheQueriesRefuseOtherKindsDeadTagsAndAnotherEditFlag)
{
    const tag_t circular = as_data(NX_FEATURE_CIRCULAR_ISET);
    // Gives the set complete data, so the refusals below come from the flag, the tag or the null
    // pointer and not from absent parameters.
    ASSERT_EQ(nx_set_circular_iset_data(circular, "r", "n", "a"), 0);
    const tag_t never_set = as_data(NX_FEATURE_SCALE);
    char* t[4] = {nullptr, nullptr, nullptr, nullptr};
    EXPECT_EQ(UF_MODL_ask_circular_iset_parms(circular, 0, &t[0], &t[1], &t[2]),
              NX_status_bad_value);
    EXPECT_EQ(UF_MODL_ask_circular_iset_parms(block_feature_, NX_PARMS_EDIT, &t[0], &t[1], &t[2]),
              NX_status_wrong_type);
    // No object has this tag, which is reported differently from a live object of another kind.
    EXPECT_EQ(UF_MODL_ask_linear_iset_parms(987654, NX_PARMS_EDIT, &t[0], &t[1], &t[2], &t[3]),
              NX_status_bad_tag);
    EXPECT_EQ(UF_MODL_ask_circular_iset_parms(circular, NX_PARMS_EDIT, nullptr, &t[1], &t[2]),
              NX_status_null_argument);
    // The refused calls above shared these slots, so one check shows that none of them handed out
    // a text.
    for (char* s : t) EXPECT_EQ(s, nullptr);
    EXPECT_EQ(scale_of(block_feature_), "status " + std::to_string(NX_status_wrong_type));
    EXPECT_EQ(scale_of(987654), "status " + std::to_string(NX_status_bad_tag));
    EXPECT_EQ(scale_of(never_set), "status " + std::to_string(NX_status_not_found));
    // A made scale whose expression its buffer cannot hold: refused, nothing handed out.
    std::string formula = "s=2";
    while (formula.size() < NX_SCALE_FACTOR_SIZE) formula += "+0";
    tag_t long_scale = NULL_TAG;
    // Making the scale succeeds with the long formula; only the query, whose caller supplies fixed
    // buffers, refuses it.
    ASSERT_EQ(UF_MODL_create_uniform_scale(block_, NX_UNIFORM_SCALE_WCS, text(formula.c_str()),
                                           &long_scale),
              0);
    EXPECT_EQ(scale_of(long_scale), "status " + std::to_string(NX_status_bad_value));
    EXPECT_EQ(set_of(as_data(NX_FEATURE_LINEAR_ISET), true),
              "status " + std::to_string(NX_status_not_found));
}

TEST_F(NxTransformParms, TheFixturesKeepWhatTheyAreGivenAndRefuseItsMisuse)
{
    const tag_t scale = as_data(NX_FEATURE_SCALE);
    const double xyz[3] = {1, 2, 3};
    tag_t point = NULL_TAG, made = NULL_TAG;
    ASSERT_EQ(UF_CURVE_create_point(xyz, &point), 0);
    // A scale made by the modelling call, needed below to show that data cannot be set over a made
    // feature.
    ASSERT_EQ(UF_MODL_create_uniform_scale(block_, NX_UNIFORM_SCALE_WCS, text("2"), &made), 0);
    const char* factors[3] = {"sx=2", "sy=3", "sz=4"};
    ASSERT_EQ(nx_set_scale_data(scale, NX_SCALE_GENERAL, point, NULL_TAG, NULL_TAG, factors), 0);
    EXPECT_EQ(scale_of(scale),
              "type 2 point 1 direction 0 csys 0 factors \"sx=2\" \"sy=3\" \"sz=4\"");
    // As many characters as the buffer has bytes, which leaves no room for the terminating null:
    // the shortest text that must be refused.
    const std::string long_factor(NX_SCALE_FACTOR_SIZE, '1');
    const char* too_long[3] = {long_factor.c_str(), "", ""};
    const char* with_null[3] = {"1", nullptr, "1"};
    // Each row breaks one rule and keeps the other arguments valid, so the status shows which
    // check refused it.
    struct Case {
        const char* what;
        tag_t feature;
        int type;
        tag_t point;
        const char* const* factors;
        int status;
    } cases[] = {
        {"a made scale", made, NX_SCALE_UNIFORM, NULL_TAG, factors, NX_status_wrong_type},
        {"another kind", block_feature_, NX_SCALE_UNIFORM, NULL_TAG, factors, NX_status_wrong_type},
        {"type 3", scale, 3, NULL_TAG, factors, NX_status_bad_value},
        {"type -1", scale, -1, NULL_TAG, factors, NX_status_bad_value},
        {"a dead point", scale, NX_SCALE_UNIFORM, 987654, factors, NX_status_bad_tag},
        {"a factor of 256 characters", scale, NX_SCALE_UNIFORM, NULL_TAG, too_long,
         NX_status_bad_value},
        {"a null factor", scale, NX_SCALE_UNIFORM, NULL_TAG, with_null, NX_status_null_argument},
        {"no factors", scale, NX_SCALE_UNIFORM, NULL_TAG, nullptr, NX_status_null_argument},
    };
    for (const Case& c : cases)
        EXPECT_EQ(nx_set_scale_data(c.feature, c.type, c.point, NULL_TAG, NULL_TAG, c.factors),
                  c.status)
            << c.what;
    // What was kept stays.
    EXPECT_EQ(scale_of(scale),
              "type 2 point 1 direction 0 csys 0 factors \"sx=2\" \"sy=3\" \"sz=4\"");

    const tag_t linear = as_data(NX_FEATURE_LINEAR_ISET);
    // Null texts are accepted for a set and come back as null, unlike a null scale factor, which
    // is refused.
    ASSERT_EQ(nx_set_linear_iset_data(linear, "3", nullptr, "d=7", nullptr), 0);
    EXPECT_EQ(set_of(linear, true), "\"3\" null \"d=7\" null");
    // One character over the limit; only the first text is too long, and the whole call must be
    // refused.
    const std::string huge(NX_EXPRESSION_TEXT_MAX + 1, '2');
    EXPECT_EQ(nx_set_linear_iset_data(linear, huge.c_str(), "1", "1", "1"), NX_status_bad_value);
    EXPECT_EQ(nx_set_circular_iset_data(linear, "1", "1", "1"), NX_status_wrong_type);
    EXPECT_EQ(set_of(linear, true), "\"3\" null \"d=7\" null");
}

// Each scale and set of the part as it answers.
std::string describe(tag_t part)
{
    std::ostringstream out;
    tag_t f = NULL_TAG;
    // f is both the position and the result: starting from NULL_TAG gives the first feature, and
    // NULL_TAG coming back ends the walk.
    while (UF_OBJ_cycle_objs_in_part(part, UF_feature_type, &f) == 0 && f != NULL_TAG) {
        char* kind = nullptr;
        // Skipping is safe for the loop because the cycle call in its condition moves f on.
        if (nx_feature_kind(f, &kind) != 0 || kind == nullptr) continue;
        const std::string k = kind;
        UF_free(kind);
        if (k == NX_FEATURE_SCALE) {
            // Declared inside the loop so that a scale whose query is refused does not print the
            // point of the scale before it.
            tag_t point = NULL_TAG;
            out << "scale " << scale_of(f, &point);
            double xyz[3] = {0, 0, 0};
            if (point != NULL_TAG && UF_CURVE_ask_point_data(point, xyz) == 0)
                out << " at " << xyz[0] << "," << xyz[1] << "," << xyz[2];
            out << "\n";
        }
        if (k == NX_FEATURE_CIRCULAR_ISET) out << "circular " << set_of(f, false) << "\n";
        if (k == NX_FEATURE_LINEAR_ISET) out << "linear " << set_of(f, true) << "\n";
    }
    return out.str();
}

// The suite name has to equal the one the saving test passes to reopened_in_child, which runs this
// in the other process.
TEST(NxTransformParmsChild, DescribesThePartItIsGiven)
{
    nx_test::describe_in_child("NxTransformParms", describe);
}

TEST_F(NxTransformParms, ScalesAndSetsAsDataAreSavedAndReopenInAnotherProcess)
{
    const double xyz[3] = {10, 0, 0};
    tag_t point = NULL_TAG;
    ASSERT_EQ(UF_CURVE_create_point(xyz, &point), 0);
    const tag_t scale = as_data(NX_FEATURE_SCALE);
    // All three factors must be non-null, so the one left over is given as an empty text.
    const char* factors[3] = {"a=2", "b=0.5", ""};
    ASSERT_EQ(nx_set_scale_data(scale, NX_SCALE_AXISYMMETRIC, point, NULL_TAG, NULL_TAG, factors),
              0);
    // The count 4.7 shows that texts are kept as written and not evaluated; the quote and the two
    // backslashes must survive the file's own quoting.
    ASSERT_EQ(
        nx_set_circular_iset_data(as_data(NX_FEATURE_CIRCULAR_ISET), nullptr, "n=4.7", "a=\"q\\\\"),
        0);
    ASSERT_EQ(nx_set_linear_iset_data(as_data(NX_FEATURE_LINEAR_ISET), "3", "2", nullptr, "-1"), 0);
    // Checked against a literal first, so that the comparison with the child cannot pass on two
    // equally wrong descriptions.
    const std::string expected = describe(part_);
    EXPECT_EQ(expected,
              "scale type 1 point 1 direction 0 csys 0 factors \"a=2\" \"b=0.5\" \"\" at 10,0,0\n"
              "circular null \"n=4.7\" \"a=\"q\\\\\"\n"
              "linear \"3\" \"2\" null \"-1\"\n");
    // The child reads the file, so the part must be on disk before it starts.
    ASSERT_EQ(UF_PART_save(), 0);
    EXPECT_EQ(
        nx_test::reopened_in_child("NxTransformParmsChild", path("forms.prt"), path("child.txt")),
        expected);
}

std::string seed(const std::string& name)
{
    return quillon_test::read_all(std::string(QUILLON_FIXTURES) + "/fuzz/nx_part_fuzz/" + name);
}

TEST_F(NxTransformParms, TheSeedLoadsAndBadTransformDataIsRefused)
{
    const std::string good = seed("transform_data.prt");
    tag_t part = NULL_TAG;
    std::string message;
    ASSERT_EQ(nx_load_part_text(good.data(), good.size(), "sets.prt", &part, &message), 0)
        << message;
    EXPECT_EQ(describe(part),
              "scale type 2 point 1 direction 0 csys 0 factors \"2\" \"3\" \"4\" at 10,0,0\n"
              "circular null \"6\" \"60\"\n"
              "linear \"3\" \"2\" \"d=5\" null\n");
    // Each row swaps one fragment of the good file. The absent value is a bit mask over the four
    // texts: 8 is bit 3, the fourth text, which reads back as null. With 1 the first text is
    // marked absent although first="3" is given, and 16 is bit 4, beyond the last text.
    struct Case {
        const char* what;
        std::string line, changed;
        const char* message;
    } cases[] = {
        {"a scale type 3", "of=@3 type=2", "of=@3 type=3", "bad transform_data type"},
        {"a text where none is absent", "absent=8 first=\"3\"", "absent=1 first=\"3\"",
         "a transform_data text too long or where none is"},
        {"a bit past the texts", "absent=8 first=\"3\"", "absent=16 first=\"3\"",
         "bad transform_data absent texts"},
        {"a point that is no object", "point=@1", "point=@99", "@99 names no object of the part"},
        {"a set naming a point", "of=@4 type=0", "of=@4 type=0 point=@1",
         "an instance set's transform_data names objects"},
        {"the data of a point", "of=@4", "of=@1", "@1 names no feature"},
        {"a second record", "transform_data of=@5", "transform_data of=@4",
         "a second transform_data of the feature"},
    };
    for (const Case& c : cases) {
        std::string damaged = good;
        const size_t at = damaged.find(c.line);
        // Stops the test if the seed no longer contains the fragment, since the row would then
        // damage nothing. Only the first occurrence is replaced.
        ASSERT_NE(at, std::string::npos) << c.what;
        damaged.replace(at, c.line.size(), c.changed);
        // Starts as a non-null value, so the check below proves that a refused load clears the
        // tag.
        tag_t other = 7;
        EXPECT_EQ(nx_load_part_text(damaged.data(), damaged.size(), "twin.prt", &other, &message),
                  NX_status_file_damaged)
            << c.what;
        EXPECT_EQ(other, NULL_TAG) << c.what;
        // Matched as a part of the message, so that each row fails for its own reason and not
        // merely as a damaged file.
        EXPECT_NE(message.find(c.message), std::string::npos) << c.what << ": " << message;
    }
}

} // namespace
