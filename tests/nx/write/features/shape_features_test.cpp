// Drafts, shells and thickenings on NX blocks of side 10 whose faces are found from ZID squares:
// a draft tapers only the bodies whose list has faces and fails when none has; a shell removes
// its faces inward by the inside thickness, an outside thickness is refused with the run's write
// status set; a thickening offsets all its faces by the first thickness. Volumes by hand; every
// failure is the result and leaves no list behind.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "nx/write/features/form_features.h"
#include "runtime/settings.h"
#include "tests/nx/write/features/face_search_test_support.h"

namespace {

using face_search_test::fault;
using face_search_test::Geometry;
using face_search_test::journal_calls;
using face_search_test::lists_left;
using face_search_test::Parameters;
using writer_test::has;

constexpr double PI = 3.14159265358979323846;
constexpr double CUBE = 1000; // a block of side 10

double volume_of(tag_t body)
{
    double props[NX_MASS_PROPS_COUNT] = {};
    const double accuracy[1] = {0.999};
    if (UF_MODL_ask_mass_props_3d(&body, 1, NX_MASS_SOLID, NX_MASS_UNITS_METRE, 0,
                                  NX_MASS_ACCURACY_RELATIVE, accuracy, props, nullptr) != 0)
        return -1;
    return props[NX_MASS_VOLUME] * 1e9;
}

struct Made {
    int status = 0;
    tag_t feature = NULL_TAG;
    std::string log;
};

class ShapeFeatures : public face_search_test::Face_Search_Test {
protected:
    Made taper(int prim, const std::vector<tag_t>& bodies)
    {
        Made r;
        nx_journal_clear();
        r.log = messages([&] {
            r.status =
                create_taper_feature_ug(model_slots(), model_count(), prim,
                                        static_cast<int>(bodies.size()), bodies.data(), &r.feature);
        });
        return r;
    }
    Made hollow(int prim, tag_t body)
    {
        Made r;
        nx_journal_clear();
        r.log = messages([&] {
            r.status =
                create_hollow_feature_ug(model_slots(), model_count(), prim, body, &r.feature);
        });
        return r;
    }
    Made offset(int prim, tag_t body)
    {
        Made r;
        nx_journal_clear();
        r.log = messages([&] {
            r.status =
                create_offset_face_feature_ug(model_slots(), model_count(), prim, body, &r.feature);
        });
        return r;
    }
    // A draft of 10 degrees about the plane z = 0, upwards, of the parent faces.
    int draft(const std::vector<int>& parents)
    {
        Geometry g;
        g.parents = parents;
        Parameters p;
        p.angle = {10, "10"};
        return primitive(PSOL_DRAFT, g, p);
    }
    int shell(const std::vector<int>& parents, Feature_Value inside, Feature_Value outside)
    {
        Geometry g;
        g.parents = parents;
        Parameters p;
        p.inside = inside;
        p.outside = outside;
        return primitive(PSOL_SHELL, g, p);
    }
    int thick(const std::vector<int>& parents, const std::vector<double>& values,
              const std::vector<const char*>& texts)
    {
        Geometry g;
        g.parents = parents;
        Parameters p;
        p.thicknesses = values;
        p.thickness_texts = texts;
        return primitive(PSOL_THICK, g, p);
    }
};

// The side x = 10 turned by 10 degrees about its line on z = 0 loses a wedge of
// 10 * (10 tan 10) / 2 * 10 = 500 tan 10.
const double TAPERED = CUBE - 500 * std::tan(10 * PI / 180);

// Two blocks, the ZID face on the first only: one taper, on it; the second body's empty list is
// passed over and the draft succeeds. Without ZID faces neither list has faces: no taper, -1.
TEST_F(ShapeFeatures, DraftTapersOnlyTheBodiesWithFaces)
{
    const int one = draft({square_x(10, 0, 0)});
    const int none = draft({});
    close_model();
    const tag_t first = block(0, 0, 0), second = block(100, 0, 0);
    nx_write_settings.feat_diags = 1;
    const Made r = taper(one, {first, second});
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.feature, NULL_TAG);
    EXPECT_EQ(journal_calls("UF_MODL_create_face_taper"), 1);
    EXPECT_NEAR(volume_of(first), TAPERED, 1e-3);
    EXPECT_NEAR(volume_of(second), CUBE, 1e-6);
    EXPECT_TRUE(has(r.log, "<FEAT> : Taper feature " + std::to_string(r.feature) + " name TAPER("))
        << r.log;
    EXPECT_TRUE(has(r.log, " created on solid " + std::to_string(first) + "\n"));
    EXPECT_EQ(lists_left(), 0);

    const Made neither = taper(none, {first, second});
    EXPECT_EQ(neither.status, -1);
    EXPECT_EQ(neither.feature, NULL_TAG);
    EXPECT_EQ(journal_calls("UF_MODL_create_face_taper"), 0);
    EXPECT_EQ(lists_left(), 0);
}

// Faces on both bodies: a taper that fails on the second is the result, the first stays; a face
// count that fails after the first taper is the result too (never 0 for a draft cut short); the
// face selection failing makes nothing.
TEST_F(ShapeFeatures, DraftFailuresAreTheResult)
{
    const int both = draft({square_x(10, 0, 0), square_x(110, 0, 0)});
    close_model();
    // The second body's face count is the first count journalled after the first taper (whose
    // own calls come before its line): found once on a run of the same shape.
    taper(both, {block(0, 0, 0), block(100, 0, 0)});
    const std::string journal = nx_journal_text();
    const size_t first_taper = journal.find("UF_MODL_create_face_taper(");
    ASSERT_NE(first_taper, std::string::npos);
    int second_count = 1;
    for (size_t at = journal.find("UF_MODL_ask_list_count("); at < first_taper;
         at = journal.find("UF_MODL_ask_list_count(", at + 1))
        ++second_count;
    const struct {
        std::string fault;
        const char* context;
    } faults[] = {
        {fault("UF_MODL_create_face_taper", NX_status_bad_value, 2), "Failure to taper body"},
        {fault("UF_MODL_ask_list_count", NX_status_bad_value, second_count),
         "Failure to ask body face count"},
    };
    for (const auto& f : faults) {
        SCOPED_TRACE(f.fault);
        const tag_t first = block(0, 0, 0), second = block(100, 0, 0);
        ASSERT_EQ(nx_inject_faults(f.fault.c_str()), 0);
        const Made r = taper(both, {first, second});
        nx_clear_faults();
        EXPECT_EQ(r.status, NX_status_bad_value);
        EXPECT_TRUE(has(r.log, std::string("ERROR : ") + f.context + " - ")) << r.log;
        EXPECT_NE(r.feature, NULL_TAG) << "the first taper stays";
        EXPECT_NEAR(volume_of(first), TAPERED, 1e-3);
        EXPECT_NEAR(volume_of(second), CUBE, 1e-6);
        EXPECT_EQ(lists_left(), 0);
        UF_OBJ_delete_object(first);
        UF_OBJ_delete_object(second);
    }
    const tag_t body = block(0, 0, 0);
    ASSERT_EQ(nx_inject_faults(fault("UF_MODL_ask_body_faces", NX_status_bad_value, 1).c_str()), 0);
    const Made r = taper(both, {body});
    nx_clear_faults();
    EXPECT_EQ(r.status, NX_status_bad_value);
    EXPECT_TRUE(
        has(r.log, "Error - faces for taper feature " + std::to_string(both) + " not obtained\n"));
    EXPECT_EQ(journal_calls("UF_MODL_create_face_taper"), 0);
    EXPECT_EQ(lists_left(), 0);
}

// Inside 2 with the top removed: walls of 2 inward, 1000 - 6 x 6 x 8 = 712, the hollow's
// expression of value -2. An outside thickness is refused with the run's write status 1, and the
// shell is still made.
TEST_F(ShapeFeatures, ShellHollowsInwardAndRefusesAnOutsideThickness)
{
    const struct {
        Feature_Value outside;
        bool refused;
    } cases[] = {{{1, "1"}, true}, {{0, "0"}, false}};
    std::vector<int> prims;
    for (size_t k = 0; k < 2; ++k)
        prims.push_back(shell({square(0, 20.0 * k, 10)}, {2, "2"}, cases[k].outside));
    close_model();
    for (size_t k = 0; k < prims.size(); ++k) {
        SCOPED_TRACE(k);
        run_status.write_status = RUN_STATUS_OK;
        const tag_t body = block(0, 20.0 * k, 0);
        const Made r = hollow(prims[k], body);
        EXPECT_EQ(r.status, 0);
        ASSERT_NE(r.feature, NULL_TAG);
        EXPECT_NEAR(volume_of(body), CUBE - 6 * 6 * 8, 1e-3);
        EXPECT_EQ(has(r.log, "ERROR : Outside thickness ignored for feature " +
                                 std::to_string(prims[k]) + "\n"),
                  cases[k].refused);
        EXPECT_EQ(run_status.write_status, cases[k].refused ? RUN_STATUS_FAILED : RUN_STATUS_OK);
        int count = 0;
        tag_t* expressions = nullptr;
        ASSERT_EQ(nx_feature_expressions(r.feature, &count, &expressions), 0);
        ASSERT_EQ(count, 1);
        double value = 0;
        EXPECT_EQ(UF_MODL_ask_exp_tag_value(expressions[0], &value), 0);
        EXPECT_DOUBLE_EQ(value, -2);
        UF_free(expressions);
        EXPECT_EQ(lists_left(), 0);
    }
}

// A hollow NX cannot make (walls thicker than the block) is the result; the face search's
// failure is told and is the result.
TEST_F(ShapeFeatures, ShellFailuresAreTheResult)
{
    const int thick_walls = shell({square(0, 0, 10)}, {60, "60"}, {0, "0"});
    close_model();
    const tag_t body = block(0, 0, 0);
    const Made r = hollow(thick_walls, body);
    EXPECT_NE(r.status, 0);
    EXPECT_EQ(r.feature, NULL_TAG);
    EXPECT_TRUE(has(r.log, "ERROR : Failure to hollow body - ")) << r.log;
    EXPECT_NEAR(volume_of(body), CUBE, 1e-6);
    EXPECT_EQ(lists_left(), 0);

    ASSERT_EQ(nx_inject_faults(fault("UF_MODL_ask_body_faces", NX_status_bad_value, 1).c_str()), 0);
    const Made unfound = hollow(thick_walls, body);
    nx_clear_faults();
    EXPECT_EQ(unfound.status, NX_status_bad_value);
    EXPECT_TRUE(has(unfound.log, "ERROR : faces for hollow feature " + std::to_string(thick_walls) +
                                     " not obtained\n"));
    EXPECT_EQ(journal_calls("UF_MODL_create_hollow"), 0);

    // No thickness expression: nothing made, the faces' list still deleted.
    ASSERT_EQ(nx_inject_faults(fault("UF_MODL_create_exp_tag", NX_status_bad_value, 1).c_str()), 0);
    const Made unexpressed = hollow(thick_walls, body);
    nx_clear_faults();
    EXPECT_EQ(unexpressed.status, -1);
    EXPECT_TRUE(has(unexpressed.log, "ERROR : no thickness expression for hollow feature " +
                                         std::to_string(thick_walls) + "\n"));
    EXPECT_EQ(journal_calls("UF_MODL_create_hollow"), 0);
    EXPECT_EQ(lists_left(), 0);
}

// Three faces (top, x = 10, y = 10) with thicknesses 1, 2, 3: one offset of all three by the
// first, a block of side 11. No thickness at all: refused before any NX call.
TEST_F(ShapeFeatures, ThickeningOffsetsEveryFaceByTheFirstThickness)
{
    const int three = thick({square(0, 0, 10), square_x(10, 0, 0), square_y(0, 10, 0)}, {1, 2, 3},
                            {"1", "2", "3"});
    const int empty = thick({}, {}, {});
    close_model();
    const tag_t body = block(0, 0, 0);
    const Made r = offset(three, body);
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.feature, NULL_TAG);
    EXPECT_EQ(journal_calls("UF_MODL_create_face_offset"), 1);
    EXPECT_NEAR(volume_of(body), 11 * 11 * 11, 1e-3);
    EXPECT_EQ(lists_left(), 0);

    const Made none = offset(empty, body);
    EXPECT_EQ(none.status, -1);
    EXPECT_TRUE(has(none.log, "ERROR : offset face feature " + std::to_string(empty) +
                                  " has no thickness\n"));
    EXPECT_TRUE(nx_journal_text().empty());

    ASSERT_EQ(nx_inject_faults(fault("UF_MODL_ask_body_faces", NX_status_bad_value, 1).c_str()), 0);
    const Made unfound = offset(three, body);
    nx_clear_faults();
    EXPECT_EQ(unfound.status, NX_status_bad_value);
    EXPECT_TRUE(has(unfound.log, "Error - faces for offset face feature " + std::to_string(three) +
                                     " not obtained\n"));
    ASSERT_EQ(nx_inject_faults(fault("UF_MODL_create_face_offset", NX_status_bad_value, 1).c_str()),
              0);
    const Made failed = offset(three, body);
    nx_clear_faults();
    EXPECT_EQ(failed.status, NX_status_bad_value);
    EXPECT_EQ(failed.feature, NULL_TAG);
    EXPECT_TRUE(has(failed.log, "ERROR : Failure to offset faces - "));
    EXPECT_EQ(lists_left(), 0);
}

// Each creator takes only a primitive of its own kind from the block.
TEST_F(ShapeFeatures, CreatorsRefuseOtherPrimitives)
{
    const int hole = primitive(PSOL_HOLE, Geometry{});
    close_model();
    const tag_t body = block(0, 0, 0);
    for (int id : {hole, -1, model_count()}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(taper(id, {body}).status, -1);
        EXPECT_TRUE(nx_journal_text().empty());
        EXPECT_EQ(hollow(id, body).status, -1);
        EXPECT_TRUE(nx_journal_text().empty());
        EXPECT_EQ(offset(id, body).status, -1);
        EXPECT_TRUE(nx_journal_text().empty());
    }
}

} // namespace
