// Features read as bodies: sewn sheets, sheets through curves, skins with their sweep data,
// imported and extracted bodies, each with a real body, its type, name and parents; saved and
// reopened in another process, damaged records refused; the face data of analytic faces.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_assemblies.h"
#include "platform/nx/nx_uf_body_features.h"
#include "platform/nx/nx_uf_forms.h"
#include "platform/nx/nx_uf_reading.h"
#include "tests/platform/nx/nx_assembly_fixture.h"
#include "tests/platform/nx/nx_bodies_fixture.h"
#include "tests/platform/nx/nx_child.h"
#include "tests/platform/nx/nx_fixture.h"

namespace {

constexpr double pi = 3.14159265358979323846;

// A body's area (sheet) or volume (solid) in mm2 or mm3; -1 when it cannot be asked.
double amount(tag_t body, int type)
{
    // The mass query answers in metre units, so the raw figures are tiny: a 10 mm cube is 1e-6 m3,
    // which times 1e9 is 1000 mm3, and a 10 mm square is 1e-4 m2, which times 1e6 is 100 mm2. A
    // failed query gives -1, which lies outside the tolerance of the positive amounts expected
    // here, so it shows up as a plain mismatch.
    double props[NX_MASS_PROPS_COUNT] = {};
    const double accuracy[1] = {0.999};
    if (UF_MODL_ask_mass_props_3d(&body, 1, type, NX_MASS_UNITS_METRE, 0, NX_MASS_ACCURACY_RELATIVE,
                                  accuracy, props, nullptr) != 0)
        return -1;
    return type == NX_MASS_SOLID ? props[NX_MASS_VOLUME] * 1e9 : props[NX_MASS_AREA] * 1e6;
}

// Makes a new curve per call, even for the same end points, so two squares raised from one edge
// have separate generators. The check is EXPECT and not ASSERT because googletest's fatal checks
// need a function returning void; after a failure the caller gets whatever tag is left, NULL_TAG
// at the start.
tag_t line(double x0, double y0, double z0, double x1, double y1, double z1)
{
    UF_CURVE_line_s l;
    l.start_point[0] = x0, l.start_point[1] = y0, l.start_point[2] = z0;
    l.end_point[0] = x1, l.end_point[1] = y1, l.end_point[2] = z1;
    tag_t t = NULL_TAG;
    EXPECT_EQ(UF_CURVE_create_line(&l, &t), 0);
    return t;
}

// A full circle of the radius about the Z axis at height z.
tag_t circle(double radius, double z)
{
    // With the identity matrix the arc's own axes are the absolute ones, so the circle lies
    // parallel to the XY plane and the centre's third coordinate is directly its height.
    const double identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    UF_CURVE_arc_s a;
    EXPECT_EQ(UF_CSYS_create_matrix(identity, &a.matrix_tag), 0);
    a.start_angle = 0;
    a.end_angle = 2 * pi;
    a.arc_center[2] = z;
    a.radius = radius;
    tag_t t = NULL_TAG;
    EXPECT_EQ(UF_CURVE_create_arc(&a, &t), 0);
    return t;
}

// The square sheet the line sweeps along the unit direction from 0 to 10.
tag_t square(tag_t generator, double dx, double dy, double dz)
{
    // The limits are distances along the direction, so a 10 mm generator square to a unit
    // direction gives a 100 mm2 sheet; a direction of another length would change what the limits
    // mean. Success is judged by the tag, which starts null.
    const double limits[2] = {0, 10}, d[3] = {dx, dy, dz};
    tag_t sheet = NULL_TAG;
    uf5340(&generator, limits, d, &sheet);
    EXPECT_NE(sheet, NULL_TAG);
    return sheet;
}

// The six 10 mm squares of the cube from the origin, z = 0 first.
std::vector<tag_t> cube_sheets()
{
    // The order is relied on: the first sheet is the sewing target and the other five are the
    // tools. The elements of a braced list are evaluated from left to right, so the lines and
    // sheets are also created in a fixed order. The damaged-record test looks for records by
    // number, such as "feature id=15", and reordering these calls can shift those numbers.
    return {square(line(0, 0, 0, 10, 0, 0), 0, 1, 0), square(line(0, 0, 10, 10, 0, 10), 0, 1, 0),
            square(line(0, 0, 0, 10, 0, 0), 0, 0, 1), square(line(0, 10, 0, 10, 10, 0), 0, 0, 1),
            square(line(0, 0, 0, 0, 10, 0), 0, 0, 1), square(line(10, 0, 0, 10, 10, 0), 0, 0, 1)};
}

// Takes the query as a function pointer, so the type and the name of a feature share one way of
// copying the text and freeing it. The copy has to come before UF_free. On failure "?" is
// returned, which matches none of the expected texts.
std::string text_of(int (*ask)(tag_t, char**), tag_t feature)
{
    char* text = nullptr;
    if (ask(feature, &text) != 0) return "?";
    const std::string out = text;
    UF_free(text);
    return out;
}

// The status is ignored on purpose of the result: the tag starts as NULL_TAG, so a feature without
// a body reads as null. The description of a suppressed skin depends on this to print "no sheet".
tag_t body_of(tag_t feature)
{
    tag_t body = NULL_TAG;
    UF_MODL_ask_feat_body(feature, &body);
    return body;
}

// Gives 0 when the type cannot be asked, so a comparison with the solid or the sheet constant
// fails instead of reading an unset value.
int body_type(tag_t body)
{
    int type = 0;
    return UF_MODL_ask_body_type(body, &type) == 0 ? type : 0;
}

// The feature's reference parents as "tag:description" joined by "|".
std::string references(tag_t feature)
{
    // The query hands out two arrays that are released in different ways: the tags as one block
    // with UF_free, the texts with UF_free_string_array, which needs the count to reach the single
    // strings. Tests that compare nx_allocated_count fail if either is forgotten.
    tag_t* parents = nullptr;
    char** texts = nullptr;
    int count = 0;
    if (UF_MODL_ask_references_of_features(&feature, 1, &parents, &texts, &count) != 0) return "?";
    // With a count of 0 the result stays the empty string, which is what a feature without parents
    // must give. "?" is kept for a failed query, so the two cases cannot be mistaken for each
    // other.
    std::string out;
    for (int i = 0; i < count; ++i)
        out += (i > 0 ? "|" : "") + std::to_string(parents[i]) + ":" + texts[i];
    UF_free(parents);
    UF_free_string_array(count, texts);
    return out;
}

// Two decimals keep the descriptions comparable as exact text: a volume of 1000.0000004 and one of
// 999.9999998 both print as "1000.00", so small modelling differences between processes do not
// matter.
std::string fixed(double v)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", v);
    return text;
}

// The skin of a 10 mm line swept 20 along Z: a 200 mm2 sheet.
struct Skin {
    // The two curves are kept beside the feature because the tests compare the parents and the ids
    // in the sweep data with them.
    tag_t guide = NULL_TAG, section = NULL_TAG, feature = NULL_TAG;
};

// Passes the creation status back through the pointer and does not check it, so a caller must look
// at the status before using the feature. There is no early return, and the string lists are
// therefore freed after a failure as well.
Skin make_skin(int* status)
{
    Skin s;
    s.guide = line(0, 0, 0, 0, 0, 20);
    s.section = line(0, 0, 0, 10, 0, 0);
    UF_STRING_s guide, section, spine;
    // Each list is made for one string holding one curve. The guide runs forward and the section
    // in reverse, so the directions read back as 1 and -1 and an exchange of the two lists would
    // be seen.
    UF_MODL_create_string_list(1, 1, &guide);
    guide.string[0] = 1, guide.dir[0] = NX_STRING_DIR_FORWARD, guide.id[0] = s.guide;
    UF_MODL_create_string_list(1, 1, &section);
    section.string[0] = 1, section.dir[0] = NX_STRING_DIR_REVERSE, section.id[0] = s.section;
    // The spine is an empty list, initialised so that the call receives a valid count of 0.
    // Nothing is put into it, which is why the frees below cover just the guide and the section.
    UF_MODL_init_string_list(&spine);
    UF_METHOD_s orientation, scaling;
    orientation.method = NX_SWEEP_ORIENT_VECTOR;
    orientation.value[2] = 1;
    scaling.method = NX_SWEEP_SCALE_CONSTANT;
    scaling.value[0] = 1;
    // A solid is asked for, yet the tests expect a sheet: the section is a single open line and
    // encloses no area that could be swept into a volume.
    int alignment = NX_SWEEP_ALIGN_PARAMETER, inter = NX_SWEEP_INTERP_CUBIC,
        type = NX_SWEEP_BODY_SOLID;
    // The three tolerances differ from one another, so if they were stored or returned in another
    // order the text of the sweep data would no longer match.
    double tol[3] = {0.01, 0.5, 0.02};
    *status = nx_create_skin_feature(&guide, &section, &spine, &orientation, &scaling, &alignment,
                                     &inter, &type, tol, &s.feature);
    // The lists belong to this function and are released once the feature exists. The later
    // queries still give the full sweep data, so the feature does not lean on these arrays.
    UF_MODL_free_string_list(&guide);
    UF_MODL_free_string_list(&section);
    return s;
}

// The faces UF_MODL_ask_feat_faces gives.
std::vector<tag_t> feat_faces(tag_t feature)
{
    // A failed query gives an empty vector, so a wrong count of faces is reported and the null
    // list is not walked.
    uf_list_p_t list = nullptr;
    if (UF_MODL_ask_feat_faces(feature, &list) != 0) return {};
    return nx_bodies_test::take_items(list);
}

// Adds nothing to the shared fixture but a suite name of its own. Because it derives publicly, a
// test can hand itself to each_kind as an Nx_Test.
class NxBodyFeatures : public Nx_Test {};

TEST_F(NxBodyFeatures, SewingTheCubesSquaresMakesTheSolidOnTheTargetsTag)
{
    new_part("sew.prt");
    const std::vector<tag_t> sheets = cube_sheets();
    tag_t sew = NULL_TAG;
    // The target is the first sheet and the tools are the next five, so the tool pointer starts
    // one element in and the count is one less than the size of the vector.
    ASSERT_EQ(nx_create_sew_feature(sheets[0], sheets.data() + 1, 5, 0.01, &sew), 0);
    EXPECT_EQ(text_of(UF_MODL_ask_feat_type, sew), "SEW");
    // Searching backwards from position 0 can match at the start alone, which makes this a test of
    // the prefix. The number after the bracket is left open.
    EXPECT_EQ(text_of(UF_MODL_ask_feat_name, sew).rfind("SEW(", 0), 0u);
    EXPECT_EQ(body_of(sew), sheets[0]);
    // Six squares close the shell, so the tag that held a sheet now holds a solid of 10 x 10 x 10
    // = 1000 mm3. Code that keeps the target's tag across a sew must ask its type again.
    EXPECT_EQ(body_type(sheets[0]), NX_BODY_TYPE_SOLID);
    EXPECT_NEAR(amount(sheets[0], NX_MASS_SOLID), 1000, 1e-3);
    EXPECT_EQ(nx_bodies_test::faces_of(sheets[0]).size(), 6u);
    // The tools are used up, yet named by their tags as a Boolean names its used-up tool.
    std::string expected = std::to_string(sheets[0]) + ":" + NX_SEW_TARGET_TEXT;
    for (size_t i = 1; i < sheets.size(); ++i) {
        EXPECT_NE(UF_OBJ_ask_status(sheets[i]), UF_OBJ_ALIVE);
        expected += "|" + std::to_string(sheets[i]) + ":" + NX_SEW_TOOL_TEXT;
    }
    EXPECT_EQ(references(sew), expected);
}

TEST_F(NxBodyFeatures, SewingRefusesWhatCannotBeSewnAndChangesNothing)
{
    new_part("refused.prt");
    const tag_t a = square(line(0, 0, 0, 10, 0, 0), 0, 1, 0);
    // The cube's side x = 10 meets a along the edge from (10, 0, 0) to (10, 10, 0).
    const tag_t b = square(line(10, 0, 0, 10, 10, 0), 0, 0, 1);
    // Lies 50 mm above the first square, far beyond the tolerance of 0.01, so the two share no
    // edge to sew along.
    const tag_t far = square(line(0, 0, 50, 10, 0, 50), 0, 1, 0);
    char* sizes[3] = {const_cast<char*>("1"), const_cast<char*>("1"), const_cast<char*>("1")};
    double corner[3] = {0, 0, 0};
    tag_t block = NULL_TAG;
    ASSERT_EQ(UF_MODL_create_block1(UF_NULLSIGN, corner, sizes, &block), 0);
    struct Case {
        const char* what;
        tag_t target;
        std::vector<tag_t> tools;
        double tolerance;
        int status;
    };
    const Case cases[] = {
        {"a solid", body_of(block), {a}, 0.01, NX_status_wrong_type},
        {"a sheet twice", a, {a}, 0.01, NX_status_bad_value},
        {"no tool", a, {}, 0.01, NX_status_bad_value},
        {"tolerance 0", a, {b}, 0, NX_status_bad_value},
        {"a dead tag", a, {NULL_TAG}, 0.01, NX_status_bad_tag},
        {"sheets apart", a, {far}, 0.01, NX_status_form_failed},
    };
    for (const Case& c : cases) {
        // Starts at 7, a value that is neither null nor a result, so the check below can tell that
        // a refusal really wrote NULL_TAG and did not just leave the variable alone.
        tag_t f = 7;
        // For the case without tools the vector is empty and its data pointer may be null. The
        // expected status is still the one for a bad value, so the count of 0 has to be judged
        // before the pointer.
        EXPECT_EQ(nx_create_sew_feature(c.target, c.tools.data(), static_cast<int>(c.tools.size()),
                                        c.tolerance, &f),
                  c.status)
            << c.what;
        EXPECT_EQ(f, c.status == NX_status_null_argument ? 7 : NULL_TAG) << c.what;
    }
    // A skin's sheet is a modelling feature's: a replay would make it again unsewn.
    int made = -1;
    const tag_t skin_sheet = body_of(make_skin(&made).feature);
    ASSERT_EQ(made, 0);
    tag_t refused = 7;
    EXPECT_EQ(nx_create_sew_feature(skin_sheet, &a, 1, 0.01, &refused), NX_status_not_built);
    EXPECT_EQ(refused, NULL_TAG);
    // Runs after all the refusals, so any sheet consumed or altered by one of them would show
    // here: each must still be alive with its 10 x 10 = 100 mm2.
    for (tag_t s : {a, b, far}) {
        EXPECT_EQ(UF_OBJ_ask_status(s), UF_OBJ_ALIVE);
        EXPECT_NEAR(amount(s, NX_MASS_SHEET), 100, 1e-6);
    }
    // Two squares along an edge sew into one sheet of both.
    tag_t sew = NULL_TAG;
    // The pair was refused above with tolerance 0 and is accepted with 0.01, which shows that the
    // refusal came from the tolerance. The result stays a sheet because two squares leave the
    // shell open; its area is 100 + 100.
    ASSERT_EQ(nx_create_sew_feature(a, &b, 1, 0.01, &sew), 0);
    EXPECT_EQ(body_type(a), NX_BODY_TYPE_SHEET);
    EXPECT_NEAR(amount(a, NX_MASS_SHEET), 200, 1e-6);
    // The same pair of sheets, with target and tool exchanged, was refused as
    // NX_status_form_failed in the table. The different status expected below therefore comes from
    // the injected fault, and the target must survive it like any other refusal.
    ASSERT_EQ(
        nx_inject_faults(
            ("nx_create_sew_feature=ifail:" + std::to_string(NX_status_bad_value) + "@1").c_str()),
        0);
    tag_t f = NULL_TAG;
    EXPECT_EQ(nx_create_sew_feature(far, &a, 1, 0.01, &f), NX_status_bad_value);
    EXPECT_EQ(UF_OBJ_ask_status(far), UF_OBJ_ALIVE);
}

TEST_F(NxBodyFeatures, ThruCurveSheetsHaveTheRuledAreas)
{
    new_part("thru.prt");
    // The sections are listed in the order they are skinned, and the parents are expected in that
    // same order, so the vector serves both as input and as the source of the expected text.
    struct Case {
        const char* what;
        std::vector<tag_t> sections;
        double area;
    };
    const Case cases[] = {
        // Two 10 mm lines 5 apart, then a third 10 further: strips of 50 and 100.
        {"two lines", {line(0, 0, 0, 10, 0, 0), line(0, 5, 0, 10, 5, 0)}, 50},
        {"three lines",
         {line(0, 0, 0, 10, 0, 0), line(0, 5, 0, 10, 5, 0), line(0, 15, 0, 10, 15, 0)},
         150},
        // Two circles of radius 5, 10 apart: the cylinder's side.
        {"two circles", {circle(5, 0), circle(5, 10)}, 2 * pi * 5 * 10},
    };
    for (const Case& c : cases) {
        tag_t f = NULL_TAG;
        ASSERT_EQ(nx_create_thru_curve_feature(c.sections.data(),
                                               static_cast<int>(c.sections.size()), &f),
                  0)
            << c.what;
        EXPECT_EQ(text_of(UF_MODL_ask_feat_type, f), "THRU_CURVE");
        const tag_t body = body_of(f);
        EXPECT_EQ(body_type(body), NX_BODY_TYPE_SHEET) << c.what;
        // The tolerance is a thousandth of the area: 0.05 for the strip of 50 and about 0.31 for
        // the cylinder side of 2 x pi x 5 x 10 = 314.16.
        EXPECT_NEAR(amount(body, NX_MASS_SHEET), c.area, c.area * 1e-3) << c.what;
        std::string expected;
        for (size_t i = 0; i < c.sections.size(); ++i)
            expected += (i > 0 ? "|" : "") + std::to_string(c.sections[i]) + ":" +
                        NX_THRU_CURVE_SECTION_TEXT;
        EXPECT_EQ(references(f), expected) << c.what;
    }
    const tag_t one = line(0, 0, 0, 1, 0, 0), p = point(0, 0, 0);
    // One array mixes a curve with a point and the other names the same curve twice. Both have a
    // valid count of 2, so the refusal must come from looking at the members.
    const tag_t with_point[2] = {one, p}, twice[2] = {one, one};
    tag_t f = 7;
    // A single section spans no surface, so fewer than two are refused. The null array further
    // down is passed with a count of 2, so that the pointer is the one thing wrong with that call.
    EXPECT_EQ(nx_create_thru_curve_feature(&one, 1, &f), NX_status_bad_value);
    EXPECT_EQ(nx_create_thru_curve_feature(with_point, 2, &f), NX_status_wrong_type);
    EXPECT_EQ(nx_create_thru_curve_feature(twice, 2, &f), NX_status_bad_value);
    EXPECT_EQ(nx_create_thru_curve_feature(nullptr, 2, &f), NX_status_null_argument);
}

TEST_F(NxBodyFeatures, AnExtractCopiesTheBodyAsItStoodAndNamesItsPlaceInTheHistory)
{
    new_part("extract.prt");
    char* sizes[3] = {const_cast<char*>("10"), const_cast<char*>("20"), const_cast<char*>("30")};
    // The cylinder starts 1 mm below the block and is 40 high, so it reaches from z = -1 to 39 and
    // passes right through the 30 mm block. Its axis stands in the middle of the 10 x 20 section,
    // so the hole of diameter 4 stays clear of the sides.
    double corner[3] = {0, 0, 0}, origin[3] = {5, 10, -1}, up[3] = {0, 0, 1};
    tag_t block = NULL_TAG, cylinder = NULL_TAG, extract = NULL_TAG;
    ASSERT_EQ(UF_MODL_create_block1(UF_NULLSIGN, corner, sizes, &block), 0);
    const tag_t source = body_of(block);
    // Must come before the cylinder: the copy keeps the state the source has at this moment. Made
    // after the cut, it would have the hole too and the checks on its volume and its six faces
    // would fail.
    ASSERT_EQ(nx_create_extract_body_feature(source, &extract), 0);
    // A later hole through the source is not in the copy.
    ASSERT_EQ(UF_MODL_create_cyl1(UF_NEGATIVE, origin, const_cast<char*>("40"),
                                  const_cast<char*>("4"), up, &cylinder),
              0);
    const tag_t copy = body_of(extract);
    EXPECT_NE(copy, source);
    EXPECT_NEAR(amount(copy, NX_MASS_SOLID), 6000, 1e-3);
    // The hole takes pi x 2 x 2 x 30, about 377 mm3, from the block's 6000, which leaves about
    // 5623 in the source. Only the height inside the block counts, not the cylinder's full 40.
    EXPECT_NEAR(amount(source, NX_MASS_SOLID), 6000 - 4 * pi * 30, 0.5);
    EXPECT_EQ(text_of(UF_MODL_ask_feat_type, extract), "EXTRACT_BODY");
    // Its number lies between the block's and the cylinder's.
    const std::string name = text_of(UF_MODL_ask_feat_name, extract);
    // The number is read from just behind the opening bracket, and atoi stops at the closing one:
    // "BLOCK(3)" would give 3. Comparing the numbers for order and not for fixed values leaves the
    // numbering scheme free.
    const int number = std::atoi(name.substr(name.find('(') + 1).c_str());
    EXPECT_EQ(name.rfind("EXTRACT_BODY(", 0), 0u);
    auto number_of = [](tag_t f) {
        const std::string n = text_of(UF_MODL_ask_feat_name, f);
        return std::atoi(n.substr(n.find('(') + 1).c_str());
    };
    EXPECT_LT(number_of(block), number);
    EXPECT_GT(number_of(cylinder), number);
    // The parent is the source body itself, not the feature that made it, and it is still named by
    // the same tag after the later cut.
    EXPECT_EQ(references(extract), std::to_string(source) + ":" + NX_COPIED_BODY_TEXT);
    // Its faces are the whole copy's; the one nearest (5, 10, 0) is the bottom, centred there.
    const std::vector<tag_t> faces = feat_faces(extract);
    EXPECT_EQ(faces, nx_bodies_test::faces_of(copy));
    EXPECT_EQ(faces.size(), 6u);
    double nearest = 1e20;
    for (tag_t face : faces) {
        int type = 0, norm_dir = 0;
        double point[3], dir[3], box[6], radius = 0, rad_data = 0;
        ASSERT_EQ(
            UF_MODL_ask_face_data(face, &type, point, dir, box, &radius, &rad_data, &norm_dir), 0);
        // Keeps the smallest distance from any face's point to (5, 10, 0). The bottom face of the
        // 10 x 20 block has its centre exactly there, so the minimum must reach 0; the start value
        // of 1e20 is larger than any distance in this model.
        nearest = std::min(nearest, std::hypot(point[0] - 5, point[1] - 10, point[2]));
    }
    EXPECT_NEAR(nearest, 0, 1e-9);
    // The body pass suppresses a body's extracts and brings them back: recorded, both bodies
    // kept as they are.
    for (const int suppressed : {1, 0}) {
        uf_list_p_t list = nullptr;
        ASSERT_EQ(UF_MODL_create_list(&list), 0);
        ASSERT_EQ(UF_MODL_put_list_item(list, extract), 0);
        EXPECT_EQ(suppressed ? UF_MODL_suppress_feature(list) : UF_MODL_unsuppress_feature(list),
                  0);
        UF_MODL_delete_list(&list);
        int state = -1;
        ASSERT_EQ(UF_MODL_ask_suppress_feature(extract, &state), 0);
        // The loop runs with 1 first and then 0, so the value itself is both the choice of call
        // and the state that must be read back.
        EXPECT_EQ(state, suppressed);
        EXPECT_NEAR(amount(copy, NX_MASS_SOLID), 6000, 1e-3);
        EXPECT_NEAR(amount(source, NX_MASS_SOLID), 6000 - 4 * pi * 30, 0.5);
    }
    tag_t f = 7;
    // A feature's tag is given where a body's is needed. The refusal must also overwrite the 7
    // with NULL_TAG.
    EXPECT_EQ(nx_create_extract_body_feature(block, &f), NX_status_wrong_type);
    EXPECT_EQ(f, NULL_TAG);
}

TEST_F(NxBodyFeatures, ABrepFeatureIsTheOneFeatureOfABodyMadeByNone)
{
    new_part("brep.prt");
    // The kernel block is sized in metres, so 0.01 x 0.02 x 0.03 is 10 x 20 x 30 mm and the volume
    // below is 6000 mm3. The body is made directly in the kernel and no feature lies behind it,
    // which is the state this kind of feature needs.
    const tag_t plain =
        nx_bodies_test::body_object(nx_bodies_test::kernel_block(0, 0, 0, 0.01, 0.02, 0.03));
    tag_t brep = NULL_TAG, again = 7;
    ASSERT_EQ(nx_create_brep_feature(plain, &brep), 0);
    EXPECT_EQ(text_of(UF_MODL_ask_feat_type, brep), "BREP");
    EXPECT_EQ(body_of(brep), plain);
    EXPECT_EQ(references(brep), "");
    EXPECT_NEAR(amount(plain, NX_MASS_SOLID), 6000, 1e-3);
    uf_list_p_t list = nullptr;
    ASSERT_EQ(UF_MODL_ask_body_feats(plain, &list), 0);
    EXPECT_EQ(nx_bodies_test::take_items(list), std::vector<tag_t>{brep});
    // The body now has its feature, so a second one is refused as in use. This is a different
    // answer from the wrong type given when the tag is no body at all.
    EXPECT_EQ(nx_create_brep_feature(plain, &again), NX_status_in_use);
    EXPECT_EQ(again, NULL_TAG);
    EXPECT_EQ(nx_create_brep_feature(brep, &again), NX_status_wrong_type);
}

// What UF_MODL_ask_sweep gives, freed again.
std::string sweep_text(tag_t feature)
{
    UF_STRING_s g, s, p;
    UF_METHOD_s o, sc;
    int alignment = 0, inter = 0, type = 0;
    double tol[3] = {0, 0, 0};
    const int status =
        UF_MODL_ask_sweep(feature, &g, &s, &p, &o, &sc, &alignment, &inter, &type, tol);
    // Returns without freeing, on the understanding that a failed query hands out no lists. The
    // skin test holds the query to this by comparing the allocation count again after two
    // failures.
    if (status != 0) return "status " + std::to_string(status);
    std::ostringstream out;
    for (const UF_STRING_s* l : {&g, &s, &p}) {
        out << "num " << l->num;
        // One index serves the counts, the directions and the ids alike, which fits strings of one
        // curve each, as make_skin builds them. A string of several curves would need its ids
        // walked separately.
        for (int i = 0; i < l->num; ++i)
            out << " [" << l->string[i] << " dir " << l->dir[i] << " id " << l->id[i] << "]";
        out << "; ";
    }
    out << "orientation " << o.method << " " << o.inter << " " << o.id << " " << o.value[0] << ","
        << o.value[1] << "," << o.value[2] << (o.s_curve == nullptr ? "" : " curve");
    out << "; scaling " << sc.method << " " << sc.value[0] << "; " << alignment << " " << inter
        << " " << type << "; tol " << tol[0] << "," << tol[1] << "," << tol[2];
    for (UF_STRING_s* l : {&g, &s, &p}) UF_MODL_free_string_list(l);
    return out.str();
}

TEST_F(NxBodyFeatures, ASkinIsASweptSheetWhoseSweepDataComesBackWhole)
{
    new_part("skin.prt");
    // The baseline is taken after the part exists and before the skin is made, so the later
    // comparisons cover the lists of make_skin, the texts and parents, and the sweep data, but not
    // what the part itself holds.
    const std::size_t before = nx_allocated_count();
    int status = -1;
    const Skin s = make_skin(&status);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(text_of(UF_MODL_ask_feat_type, s.feature), "SKIN");
    const tag_t body = body_of(s.feature);
    EXPECT_EQ(body_type(body), NX_BODY_TYPE_SHEET);
    EXPECT_NEAR(amount(body, NX_MASS_SHEET), 200, 1e-3);
    EXPECT_EQ(references(s.feature), std::to_string(s.guide) + ":" + NX_SKIN_GUIDE_TEXT + "|" +
                                         std::to_string(s.section) + ":" + NX_SKIN_SECTION_TEXT);
    // Reads as guide, section and empty spine; then the orientation method 2 along (0, 0, 1), the
    // constant scaling of 1, and alignment 1, interpolation 2 and body type 1, followed by the
    // tolerances. Each value is what make_skin passed in.
    EXPECT_EQ(sweep_text(s.feature), "num 1 [1 dir 1 id " + std::to_string(s.guide) +
                                         "]; num 1 [1 dir -1 id " + std::to_string(s.section) +
                                         "]; num 0; orientation 2 0 0 0,0,1; scaling 1 1; " +
                                         "1 2 1; tol 0.01,0.5,0.02");
    // Every array handed out went back.
    EXPECT_EQ(nx_allocated_count(), before);
    char* sizes[3] = {const_cast<char*>("1"), const_cast<char*>("1"), const_cast<char*>("1")};
    double corner[3] = {0, 0, 0};
    tag_t block = NULL_TAG;
    ASSERT_EQ(UF_MODL_create_block1(UF_NULLSIGN, corner, sizes, &block), 0);
    // A block has no sweep behind it, so the query refuses it by type. The injected fault after it
    // covers the other way to fail, on a feature that does have the data.
    EXPECT_EQ(sweep_text(block), "status " + std::to_string(NX_status_wrong_type));
    ASSERT_EQ(
        nx_inject_faults(
            ("UF_MODL_ask_sweep=ifail:" + std::to_string(NX_status_kernel_failed) + "@1").c_str()),
        0);
    EXPECT_EQ(sweep_text(s.feature), "status " + std::to_string(NX_status_kernel_failed));
    EXPECT_EQ(nx_allocated_count(), before);
}

// --- Face data of analytic faces, against the solids' own sizes.

struct Face_Answer {
    int type = 0;
    // The box holds the low corner in its first three values and the high corner in the last
    // three. What the two radii mean depends on the type: a cylinder has its radius and 0, a cone
    // the radius at the point and the half angle in radians, a torus the radius of its centre
    // circle and that of its tube.
    double point[3], dir[3], box[6], radius = 0, rad_data = 0;
    int norm_dir = 0;
};

Face_Answer face_data(tag_t face)
{
    Face_Answer a;
    EXPECT_EQ(UF_MODL_ask_face_data(face, &a.type, a.point, a.dir, a.box, &a.radius, &a.rad_data,
                                    &a.norm_dir),
              0);
    return a;
}

// Takes a pointer, not an array, so the high corner of a box can be checked by passing the box
// advanced by three.
void expect_near3(const double* got, double x, double y, double z, double tol, const char* what)
{
    EXPECT_NEAR(got[0], x, tol) << what;
    EXPECT_NEAR(got[1], y, tol) << what;
    EXPECT_NEAR(got[2], z, tol) << what;
}

TEST_F(NxBodyFeatures, PlanarFaceDataIsEachBlockFacesCentreNormalAndBox)
{
    new_part("planes.prt");
    char* sizes[3] = {const_cast<char*>("10"), const_cast<char*>("20"), const_cast<char*>("30")};
    double corner[3] = {0, 0, 0};
    tag_t block = NULL_TAG;
    ASSERT_EQ(UF_MODL_create_block1(UF_NULLSIGN, corner, sizes, &block), 0);
    const double half[3] = {5, 10, 15};
    int seen = 0;
    for (tag_t face : nx_bodies_test::faces_of(body_of(block))) {
        const Face_Answer a = face_data(face);
        EXPECT_EQ(a.type, UF_MODL_PLANAR_FACE);
        EXPECT_EQ(a.radius, 0);
        EXPECT_EQ(a.rad_data, 0);
        // The outward normal is one axis; the centre sits on that side, the box flat along it.
        double normal[3];
        int axis = -1;
        for (int k = 0; k < 3; ++k) {
            // The reported direction belongs to the surface and may point into the solid;
            // multiplied by the sign in norm_dir it points outwards. Either combination is
            // accepted as long as the product is right.
            normal[k] = a.norm_dir * a.dir[k];
            if (std::fabs(std::fabs(normal[k]) - 1) < 1e-9) axis = k;
        }
        // Must be fatal: the axis is used as an index next, and -1 would read before the start of
        // the array when no component has length 1.
        ASSERT_GE(axis, 0);
        const double side = normal[axis];
        for (int k = 0; k < 3; ++k) {
            // Along the normal the centre is moved by half the size to the side the face is on.
            // For the x faces that is 5 + 5 = 10 or 5 - 5 = 0, while the other two coordinates
            // stay in the middle at 10 and 15.
            const double centre = k == axis ? half[k] + side * half[k] : half[k];
            EXPECT_NEAR(a.point[k], centre, 1e-6) << k;
            EXPECT_NEAR(a.box[k], k == axis ? centre : 0, 1e-3);
            EXPECT_NEAR(a.box[k + 3], k == axis ? centre : 2 * half[k], 1e-3);
        }
        // Gives each side its own bit, two per axis with the positive side second: the face
        // towards +y has axis 1 and bit 3, value 8. All six bits together make 63, so a missing
        // side leaves a gap.
        seen |= 1 << (2 * axis + (side > 0));
    }
    EXPECT_EQ(seen, 63); // each of the six sides once
}

TEST_F(NxBodyFeatures, CurvedFaceDataGivesAxesRadiiAndAngles)
{
    new_part("curved.prt");
    double origin[3] = {0, 0, 0}, up[3] = {0, 0, 1}, centre[3] = {1, 2, 3};
    char* diameters[2] = {const_cast<char*>("20"), const_cast<char*>("10")};
    tag_t cylinder = NULL_TAG, cone = NULL_TAG, sphere = NULL_TAG;
    ASSERT_EQ(UF_MODL_create_cyl1(UF_NULLSIGN, origin, const_cast<char*>("30"),
                                  const_cast<char*>("20"), up, &cylinder),
              0);
    // The cone stands 100 mm along x and the sphere's centre is lifted to z = 203, so the three
    // solids lie clear of one another and each box can be checked against its own numbers.
    double cone_origin[3] = {100, 0, 0};
    ASSERT_EQ(UF_MODL_create_cone1(UF_NULLSIGN, cone_origin, const_cast<char*>("30"), diameters, up,
                                   &cone),
              0);
    double sphere_centre[3] = {centre[0], centre[1], centre[2] + 200};
    ASSERT_EQ(UF_MODL_create_sphere1(UF_NULLSIGN, sphere_centre, const_cast<char*>("20"), &sphere),
              0);
    int kinds = 0;
    for (tag_t feature : {cylinder, cone, sphere})
        for (tag_t face : nx_bodies_test::faces_of(body_of(feature))) {
            const Face_Answer a = face_data(face);
            // The flat ends of the cylinder and the cone are passed over here. What remains is one
            // curved face for each solid, which the count of 3 after the loops confirms.
            if (a.type == UF_MODL_PLANAR_FACE) continue;
            ++kinds;
            EXPECT_EQ(a.norm_dir, NX_FACE_NORMAL_ALONG); // a solid's side faces outwards
            if (a.type == UF_MODL_CYLINDRICAL_FACE) {
                EXPECT_NEAR(a.point[0], 0, 1e-9);
                EXPECT_NEAR(a.point[1], 0, 1e-9);
                EXPECT_NEAR(std::fabs(a.dir[2]), 1, 1e-12);
                EXPECT_NEAR(a.radius, 10, 1e-9);
                EXPECT_EQ(a.rad_data, 0);
                expect_near3(a.box, -10, -10, 0, 1e-3, "cylinder low");
                expect_near3(a.box + 3, 10, 10, 30, 1e-3, "cylinder high");
            } else if (a.type == UF_MODL_CONICAL_FACE) {
                // Radius 10 at the base narrowing to 5 at 30: at height s, 10 - s / 6.
                EXPECT_NEAR(a.point[0], 100, 1e-9);
                EXPECT_NEAR(a.point[1], 0, 1e-9);
                EXPECT_NEAR(std::fabs(a.dir[2]), 1, 1e-12);
                // The height of the reported point on the axis is left open, so the radius is
                // checked against that height: 10 at z = 0, 7.5 at z = 15 and 5 at z = 30. The
                // radius shrinks by 5 over 30, which also gives the half angle atan(5 / 30), about
                // 0.165 radians.
                EXPECT_NEAR(a.radius, 10 - a.point[2] / 6, 1e-9);
                EXPECT_NEAR(a.rad_data, std::atan(5.0 / 30), 1e-12);
                expect_near3(a.box, 90, -10, 0, 1e-3, "cone low");
                expect_near3(a.box + 3, 110, 10, 30, 1e-3, "cone high");
            } else {
                EXPECT_EQ(a.type, UF_MODL_SPHERICAL_FACE);
                expect_near3(a.point, 1, 2, 203, 1e-9, "sphere centre");
                EXPECT_NEAR(a.radius, 10, 1e-9);
                // The box is the centre (1, 2, 203) less and plus the radius of 10, so the low
                // corner is (-9, -8, 193) and the high one (11, 12, 213).
                expect_near3(a.box, -9, -8, 193, 1e-3, "sphere low");
                expect_near3(a.box + 3, 11, 12, 213, 1e-3, "sphere high");
            }
        }
    EXPECT_EQ(kinds, 3);
    Face_Answer a;
    EXPECT_EQ(UF_MODL_ask_face_data(body_of(cylinder), &a.type, a.point, a.dir, a.box, &a.radius,
                                    &a.rad_data, &a.norm_dir),
              NX_status_wrong_type);
    // The tag is still a body and so wrong as well, yet the null pointer is the fault expected,
    // which fixes the order of the checks: arguments first, then the type of the object.
    EXPECT_EQ(UF_MODL_ask_face_data(body_of(cylinder), nullptr, a.point, a.dir, a.box, &a.radius,
                                    &a.rad_data, &a.norm_dir),
              NX_status_null_argument);
}

// An assembly whose body promotes its component's block: the feature's parent is the promoted
// occurrence, given again when the assembly is opened anew.
TEST_F(NxBodyFeatures, APromotionsParentIsThePromotedOccurrenceAfterAReopenToo)
{
    using namespace nx_test;
    const std::string solid = block_solid_record(path("shape.prt"));
    ASSERT_FALSE(solid.empty());
    // The part files are written as text, with the solid's record used in both. In the assembly
    // the promotion line points at the other records by number: @1 is the solid and @2 the
    // component.
    write_text(path("c.prt"), part_file("c", 2, {solid}));
    write_text(path("a.prt"), part_file("a", 3,
                                        {solid, component(2, "c.prt", "", "C"),
                                         "promotion of=@1 component=@2 body=1"}));
    auto open_a = [&]() {
        tag_t part = NULL_TAG;
        UF_PART_load_status_t status;
        EXPECT_EQ(UF_PART_open(path("a.prt").c_str(), &part, &status), 0);
        UF_PART_free_load_status(&status);
        return part;
    };
    // Describes the parent by its text and by whether it is an occurrence, not by its tag, so that
    // the answer can be compared after a reopen. The parent is read just when the count is 1, so
    // an empty or longer answer prints its count and nothing is indexed wrongly.
    auto promoted_parent = [](tag_t feature) {
        tag_t* parents = nullptr;
        char** texts = nullptr;
        int count = 0;
        EXPECT_EQ(UF_MODL_ask_references_of_features(&feature, 1, &parents, &texts, &count), 0);
        std::string out = std::to_string(count);
        if (count == 1) {
            out += std::string(" ") + texts[0] + " occurrence " +
                   std::to_string(UF_ASSEM_is_occurrence(parents[0]));
        }
        UF_free(parents);
        UF_free_string_array(count, texts);
        return out;
    };
    const tag_t a = open_a();
    // The promotion is expected as the first solid of the part and the promoted occurrence as the
    // second; the check that follows confirms the first. Using at() turns a missing solid into an
    // exception and not a read past the end.
    const tag_t promotion = objects_of_type(a, UF_solid_type).at(0);
    ASSERT_EQ(UF_OBJ_is_object_a_promotion(promotion), 1);
    const tag_t occurrence = objects_of_type(a, UF_solid_type).at(1);
    tag_t feature = NULL_TAG, again = 7, found = NULL_TAG;
    ASSERT_EQ(nx_create_promotion_feature(promotion, &feature), 0);
    EXPECT_EQ(text_of(UF_MODL_ask_feat_type, feature), "PROMOTION");
    EXPECT_EQ(references(feature), std::to_string(occurrence) + ":" + NX_COPIED_BODY_TEXT);
    ASSERT_EQ(UF_MODL_ask_prom_feat_of_solid(promotion, &found), 0);
    EXPECT_EQ(found, feature);
    // The promotion already has its feature, so a second is refused as in use. The occurrence is
    // refused by type, because it is the body being promoted and not the promotion.
    EXPECT_EQ(nx_create_promotion_feature(promotion, &again), NX_status_in_use);
    EXPECT_EQ(nx_create_promotion_feature(occurrence, &again), NX_status_wrong_type);
    // The feature has to be saved before everything is closed, since the second half of the test
    // looks for it in the file and not in memory.
    ASSERT_EQ(UF_PART_save(), 0);
    UF_PART_close_all();
    // A promotion whose component's part is not there promotes nothing that can be found.
    write_text(path("lone.prt"), part_file("lone", 3,
                                           {solid, component(2, "gone.prt", "", "G"),
                                            "promotion of=@1 component=@2 body=1"}));
    tag_t lone = NULL_TAG;
    UF_PART_load_status_t load;
    ASSERT_EQ(UF_PART_open(path("lone.prt").c_str(), &lone, &load), 0);
    UF_PART_free_load_status(&load);
    EXPECT_EQ(nx_create_promotion_feature(objects_of_type(lone, UF_solid_type).at(0), &again),
              NX_status_not_found);
    UF_PART_close_all();
    const tag_t reopened = open_a();
    const tag_t body = objects_of_type(reopened, UF_solid_type).at(0);
    ASSERT_EQ(UF_MODL_ask_prom_feat_of_solid(body, &found), 0);
    EXPECT_EQ(promoted_parent(found), std::string("1 ") + NX_COPIED_BODY_TEXT + " occurrence 1");
    // Compared with 0 and not with a baseline, so every load status, parent list and text of this
    // test must have been given back by now.
    EXPECT_EQ(nx_allocated_count(), 0u);
}

// The round on a cylinder's top edge: a torus about the axis, its tube the blend's radius.
TEST_F(NxBodyFeatures, ABlendedRimsFaceDataIsItsTorus)
{
    new_part("torus.prt");
    double origin[3] = {0, 0, 0}, up[3] = {0, 0, 1};
    tag_t cylinder = NULL_TAG, round = NULL_TAG;
    ASSERT_EQ(UF_MODL_create_cyl1(UF_NULLSIGN, origin, const_cast<char*>("30"),
                                  const_cast<char*>("20"), up, &cylinder),
              0);
    const tag_t body = body_of(cylinder);
    // The top rim: the circular edge at z = 30.
    tag_t rim = NULL_TAG;
    for (tag_t e : nx_bodies_test::edges_of(body)) {
        int type = 0, ifail = 0;
        const int kernel_edge = nx_bodies_test::ps_tag(e);
        double box[6] = {0, 0, 0, 0, 0, 0}; // metres
        // The kernel works in metres, so the rim at z = 30 mm has 0.03 as its lowest z. The limit
        // of 0.029 takes that edge and leaves out the circle at the bottom, whose value is 0; an
        // edge whose box cannot be asked is left out too.
        ENBXEN(&kernel_edge, box, &ifail);
        if (UF_MODL_ask_edge_type(e, &type) == 0 && type == UF_MODL_CIRCULAR_EDGE && ifail == 0 &&
            box[2] > 0.029)
            rim = e;
    }
    ASSERT_NE(rim, NULL_TAG);
    uf_list_p_t list = nullptr;
    ASSERT_EQ(UF_MODL_create_list(&list), 0);
    ASSERT_EQ(UF_MODL_put_list_item(list, rim), 0);
    // The radius is passed as text, like the sizes of the primitives. The blend works on the same
    // body, so the tag taken before it is still the one whose faces are read afterwards.
    ASSERT_EQ(UF_MODL_create_blend(const_cast<char*>("2"), list, 0, 0, 0, 0.0, &round), 0);
    UF_MODL_delete_list(&list);
    int tori = 0;
    for (tag_t face : nx_bodies_test::faces_of(body)) {
        const Face_Answer a = face_data(face);
        if (a.type != UF_MODL_TOROIDAL_FACE) continue;
        ++tori;
        // A tube of radius 2 touching the top and the side has its centre circle 2 below the top
        // and 2 inside the side: z = 30 - 2 = 28 and radius 10 - 2 = 8.
        expect_near3(a.point, 0, 0, 28, 1e-6, "centre");
        EXPECT_NEAR(std::fabs(a.dir[2]), 1, 1e-12);
        EXPECT_NEAR(a.radius, 8, 1e-6);
        EXPECT_NEAR(a.rad_data, 2, 1e-6);
    }
    EXPECT_EQ(tori, 1);
}

// A face of no analytic kind: the middle of its parameter box and the surface's normal there.
TEST_F(NxBodyFeatures, AParametricFacesDataIsItsMiddleAndNormal)
{
    new_part("ruled.prt");
    // A twisted strip: its middle is the mean of the corners, its normal there along
    // (10, 0, 2.5) x (0, 5, 2.5) = (-12.5, -25, 50).
    const tag_t sections[2] = {line(0, 0, 0, 10, 0, 0), line(0, 5, 0, 10, 5, 5)};
    tag_t f = NULL_TAG;
    ASSERT_EQ(nx_create_thru_curve_feature(sections, 2, &f), 0);
    const std::vector<tag_t> faces = nx_bodies_test::faces_of(body_of(f));
    ASSERT_EQ(faces.size(), 1u);
    const Face_Answer a = face_data(faces[0]);
    EXPECT_EQ(a.type, UF_MODL_PARAMETRIC_FACE);
    expect_near3(a.point, 5, 2.5, 1.25, 1e-9, "middle");
    const double length = std::sqrt(12.5 * 12.5 + 25 * 25 + 50 * 50);
    // Either sense of the normal is accepted: the expected vector is turned to agree with the
    // reported z component, which is clearly not zero here at 50 / 57.28, about 0.87 in size.
    const double sign = a.dir[2] > 0 ? 1 : -1;
    expect_near3(a.dir, -12.5 / length * sign, -25 / length * sign, 50 / length * sign, 1e-9,
                 "normal");
    EXPECT_EQ(a.radius, 0);
    EXPECT_EQ(a.rad_data, 0);
    expect_near3(a.box, 0, 0, 0, 1e-3, "low");
    expect_near3(a.box + 3, 10, 5, 5, 1e-3, "high");
    ASSERT_EQ(nx_inject_faults(
                  ("UF_MODL_ask_face_data=ifail:" + std::to_string(NX_status_kernel_failed) + "@1")
                      .c_str()),
              0);
    Face_Answer b;
    EXPECT_EQ(UF_MODL_ask_face_data(faces[0], &b.type, b.point, b.dir, b.box, &b.radius,
                                    &b.rad_data, &b.norm_dir),
              NX_status_kernel_failed);
}

// --- Saved and reopened in another process.

// Each feature read as a body: kind, its body's type and amount, its parents' descriptions; a
// skin its sweep's string counts, then the skin suppressed and brought back (built again).
std::string describe(tag_t part)
{
    // Leaves out tags and ids, because the text is compared with one fixed expectation although
    // the part may have been loaded in another process, where those numbers can differ. The
    // features appear in the order in which the part lists them.
    std::ostringstream out;
    tag_t f = NULL_TAG, skin = NULL_TAG;
    while (UF_OBJ_cycle_objs_in_part(part, UF_feature_type, &f) == 0 && f != NULL_TAG) {
        const std::string kind = text_of(UF_MODL_ask_feat_type, f);
        const tag_t body = body_of(f);
        const int type = body_type(body);
        out << kind << " " << (type == NX_BODY_TYPE_SOLID ? "solid " : "sheet ")
            << fixed(amount(body, type == NX_BODY_TYPE_SOLID ? NX_MASS_SOLID : NX_MASS_SHEET))
            << " faces " << feat_faces(f).size();
        // The status is not looked at: the pointers start null and the count at 0, so a failed
        // query would print no parents and the comparison of the whole text would show it.
        tag_t* parents = nullptr;
        char** texts = nullptr;
        int count = 0;
        UF_MODL_ask_references_of_features(&f, 1, &parents, &texts, &count);
        for (int i = 0; i < count; ++i) out << " [" << texts[i] << "]";
        UF_free(parents);
        UF_free_string_array(count, texts);
        if (kind == "SKIN") {
            const std::string s = sweep_text(f);
            // Keeps the first count, "num 1", by cutting at the first bracket, then goes on from
            // the word "scaling" to the end. The part between holds the ids of the curves, which
            // do not belong in a text that must stay the same.
            out << " " << s.substr(0, s.find(" [")) << " " << s.substr(s.find("scaling"));
            skin = f;
        }
        out << "\n";
    }
    // The skin is built again from its sweep: suppressed its sheet goes, back it comes again.
    for (const int suppressed : {1, 0}) {
        // Done after the cycle through the features has ended, so suppressing the skin cannot
        // disturb it. The part is expected to hold a skin; without one the tag put in the list
        // would be null.
        uf_list_p_t list = nullptr;
        UF_MODL_create_list(&list);
        UF_MODL_put_list_item(list, skin);
        const int status =
            suppressed ? UF_MODL_suppress_feature(list) : UF_MODL_unsuppress_feature(list);
        UF_MODL_delete_list(&list);
        const tag_t body = body_of(skin);
        out << (suppressed ? "suppressed " : "back ") << status << " "
            << (body == NULL_TAG ? "no sheet" : fixed(amount(body, NX_MASS_SHEET))) << "\n";
    }
    return out.str();
}

// Kept in a suite of its own because it needs no fixture, and googletest does not allow TEST and
// TEST_F in one suite. The parent test starts it by this suite name, so the two have to be renamed
// together.
TEST(NxBodyFeaturesChild, DescribesThePartItIsGiven)
{
    nx_test::describe_in_child("NxBodyFeatures", describe);
}

// One feature of each kind, saved: the part's text (the part closed).
std::string each_kind(Nx_Test& t, tag_t part, int* status)
{
    // The steps run in a chain: the first status that is not 0 stops the later ones and stays in
    // place for the caller. The caller must check it before reading the file, since the part is
    // closed and its name returned in either case.
    const std::vector<tag_t> sheets = cube_sheets();
    tag_t sew = NULL_TAG, thru = NULL_TAG, extract = NULL_TAG, brep = NULL_TAG;
    const tag_t sections[2] = {line(0, 0, 50, 10, 0, 50), line(0, 5, 50, 10, 5, 50)};
    *status = nx_create_sew_feature(sheets[0], sheets.data() + 1, 5, 0.01, &sew);
    if (*status == 0) *status = nx_create_thru_curve_feature(sections, 2, &thru);
    // Copies the sewn body, so it must follow the sewing; before it, the same tag would still be a
    // single square sheet. The copy is therefore expected as a solid of 1000 mm3.
    if (*status == 0) *status = nx_create_extract_body_feature(sheets[0], &extract);
    const tag_t plain =
        nx_bodies_test::body_object(nx_bodies_test::kernel_block(0.1, 0, 0, 0.01, 0.02, 0.03));
    if (*status == 0) *status = nx_create_brep_feature(plain, &brep);
    if (*status == 0) make_skin(status);
    if (*status == 0) *status = UF_PART_save();
    static_cast<void>(t);
    char name[MAX_FSPEC_BUFSIZE] = "";
    // The name is asked while the part is open, because its tag is of no use once the part is
    // closed in the next step.
    UF_PART_ask_part_name(part, name);
    UF_PART_close(part, 1, 1);
    return name;
}

// Shared by the reopened part and the fuzz seed. The amounts follow from each_kind: the cube of
// 1000, the strip of 10 x 5 = 50, the block of 6000 and the skin of 10 x 20 = 200. After a reload
// the sewing names its target alone, while in the session that made it the five used-up tools are
// listed as well.
constexpr const char* reopened_text =
    "SEW solid 1000.00 faces 6 [ target sheet body]\n"
    "THRU_CURVE sheet 50.00 faces 1 [section String Object ] [section String Object ]\n"
    "EXTRACT_BODY solid 1000.00 faces 6 [Tool Body]\n"
    "BREP solid 6000.00 faces 6\n"
    "SKIN sheet 200.00 faces 1 [guide String Object ] [profile String Object ] num 1 scaling 1 1; "
    "1 2 "
    "1; tol 0.01,0.5,0.02\n"
    "suppressed 0 no sheet\nback 0 200.00\n";

TEST_F(NxBodyFeatures, EachKindComesBackInAnotherProcess)
{
    const tag_t part = new_part("kinds.prt");
    int status = -1;
    const std::string file = each_kind(*this, part, &status);
    ASSERT_EQ(status, 0);
    // The child opens the saved file and its description comes back through the text file, so
    // nothing kept in this process's memory can help the result.
    EXPECT_EQ(nx_test::reopened_in_child("NxBodyFeaturesChild", file, path("kinds.txt")),
              reopened_text);
}

// The line number of the first record that starts with the text.
int line_of(const std::string& text, const std::string& start)
{
    // Looking for the line break together with the text finds records at the start of a line, not
    // the same words inside another record. The first line of the file has no break before it and
    // is not found.
    const size_t at = text.find("\n" + start);
    if (at == std::string::npos) return -1;
    return static_cast<int>(std::count(text.begin(), text.begin() + static_cast<long>(at), '\n')) +
           2;
}

// The saved part with one record changed (an empty replacement of the whole record takes it
// out): whether the loader refused it, and "line <n>: <what>" of its message, n the line of
// the record named.
std::string refusal(const std::string& good, const std::string& line_start, const std::string& from,
                    const std::string& to, const std::string& named)
{
    // The two early returns describe a mistake in the test's own table, a record or a piece of
    // text that is not in the saved part, so that it is not mistaken for an answer of the loader.
    const size_t at = good.find("\n" + line_start);
    if (at == std::string::npos) return "no line " + line_start;
    const size_t end = good.find('\n', at + 1);
    std::string r = good.substr(at + 1, end - at - 1);
    const size_t p = r.find(from);
    if (p == std::string::npos) return "no " + from + " in " + r;
    r = to.empty() ? std::string() : r.replace(p, from.size(), to);
    // To take a record out, the text is joined from the break before it to the break after it, so
    // one break goes with the record and no empty line is left. For a changed record both breaks
    // stay.
    const std::string text = r.empty() ? good.substr(0, at) + good.substr(end)
                                       : good.substr(0, at + 1) + r + good.substr(end);
    tag_t part = 7;
    std::string message;
    const int status = nx_load_part_text(text.data(), text.size(), "bad.prt", &part, &message);
    // The line is looked up in the changed text, not in the good one, because taking a record out
    // moves the later ones up by one.
    const std::string expected = "bad.prt: line " + std::to_string(line_of(text, named)) + ": ";
    // Starts with 1 when the status is the one for a damaged file and the tag was cleared from 7,
    // otherwise with 0. The reason follows alone if the file name and line are as expected; if
    // not, the whole message is returned, so a wrong line shows in the failure.
    return std::to_string(status == NX_status_file_damaged && part == NULL_TAG) + " " +
           (message.rfind(expected, 0) == 0 ? message.substr(expected.size()) : message);
}

TEST_F(NxBodyFeatures, DamagedRecordsOfTheKindsRefuseTheFile)
{
    const tag_t part = new_part("damaged.prt");
    int status = -1;
    const std::string file = each_kind(*this, part, &status);
    ASSERT_EQ(status, 0);
    const std::string good = quillon_test::read_all(file);
    struct Case {
        // Picks the first record with this beginning, so it must be long enough to be unique among
        // the features. The numbers in these texts come from the order in which each_kind creates
        // its objects.
        const char* start;
        const char* from;
        const char* to; // "": the record taken out
        const char* named;
        const char* reason;
    };
    // The record changed and the record the loader names (the feature, where the fault is
    // found once every record is read).
    const Case cases[] = {
        {"feature id=15 kind=\"SEW\"", "body=@2", "body=@13", "feature id=15", "@13 names no body"},
        {"feature id=35 kind=\"THRU_CURVE\"", "inputs=13,14", "inputs=13,99", "feature id=35",
         "@99 names no object of the list"},
        {"feature_parent of=@37", "parent=@2", "parent=@99", "feature_parent of=@37",
         "@99 names no object"},
        {"sweep_path", "sweep_path", "", "feature id=42",
         "a SKIN feature without its free-form sweep_path"},
        {"sweep_path", "form=1", "form=2", "sweep_path",
         "a SKIN whose sweep_path is no free-form sweep"},
        {"feature_model of=@42", "kind=\"SKIN\"", "kind=\"SEW\"", "feature_model of=@42",
         "unknown modelling feature kind \"SEW\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        EXPECT_EQ(refusal(good, c.start, c.from, c.to, c.named), std::string("1 ") + c.reason);
    }
    // The unchanged text must load, which shows that the refusals above were caused by the one
    // change made in each case.
    tag_t loaded = NULL_TAG;
    std::string message;
    EXPECT_EQ(nx_load_part_text(good.data(), good.size(), "good.prt", &loaded, &message), 0)
        << message;
}

} // namespace

namespace {

// The fuzz target's seeds of these kinds: the whole part loads with one feature of each; its
// damaged twins name their fault.
TEST_F(NxBodyFeatures, TheFuzzSeedsLoadOrNameTheirFault)
{
    const std::string seeds = std::string(QUILLON_FIXTURES) + "/fuzz/nx_part_fuzz/";
    struct Case {
        const char* file;
        const char* message; // "": loads
    };
    const Case cases[] = {
        {"body_features.prt", ""},
        {"body_features_sew_line.prt", "line 21: @13 names no body"},
        {"body_features_skin_unswept.prt",
         "line 75: a SKIN feature without its free-form sweep_path"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string text = quillon_test::read_all(seeds + c.file);
        // Stops at a seed that is missing or empty; otherwise the loader's complaint about empty
        // text would hide the real cause.
        ASSERT_FALSE(text.empty());
        tag_t part = 7;
        std::string message;
        const int status = nx_load_part_text(text.data(), text.size(), c.file, &part, &message);
        if (c.message[0] == '\0') {
            EXPECT_EQ(status, 0) << message;
            // Ties the seed to each_kind: both must describe to the same text, so a change to the
            // features made there needs the seed and the expected text changed with it.
            EXPECT_EQ(describe(part), reopened_text);
        } else {
            EXPECT_EQ(status, NX_status_file_damaged);
            EXPECT_EQ(part, NULL_TAG);
            // Compares the whole message, line number included, so adding or removing lines in a
            // damaged seed above its fault means changing the table as well.
            EXPECT_EQ(message, std::string(c.file) + ": " + c.message);
        }
    }
}

} // namespace
