// Chamfers on the top front edge of a 100 mm cube (along x at y = 0, z = 100): the orientation
// check skipped about 45 degrees, an offset-angle chamfer redone on its other side with the angle
// 90 - a and the offset offset * tan a, a double-offset chamfer redone with its offsets swapped
// until its face lies on the reference face, no edge found, the orientation check's own answers,
// and the redo's texts held to NX's expression buffers.
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "platform/nx/nx_tokens.h"
#include "platform/nx/nx_uf_face_queries.h"
#include "platform/nx/nx_uf_forms.h"
#include "tests/nx/write/features/edge_feature_test_support.h"

namespace {

using namespace edge_feature_test;

constexpr double CUBE_VOLUME = 1e6;
constexpr double DEGREE = std::numbers::pi / 180;

class Chamfer_Features : public Edge_Feature_Test {
protected:
    // The unit normal of the feature's one face that is not along an axis; zero when none.
    static Vec3 slanted_normal(tag_t feature)
    {
        uf_list_p_t faces = nullptr;
        EXPECT_EQ(UF_MODL_ask_feat_faces(feature, &faces), 0);
        int n = 0;
        UF_MODL_ask_list_count(faces, &n);
        Vec3 found{0, 0, 0};
        for (int i = 0; i < n; ++i) {
            tag_t face = NULL_TAG;
            UF_MODL_ask_list_item(faces, i, &face);
            double parm[2] = {0, 0}, at[3], ref[3] = {50, 0, 100}, point[3], d[12], normal[3],
                   radii[2];
            UF_MODL_ask_face_parm(face, ref, parm, at);
            UF_MODL_ask_face_props(face, parm, point, d, d + 3, d + 6, d + 9, normal, radii);
            const int axis_components = (std::fabs(normal[0]) > 1e-9) +
                                        (std::fabs(normal[1]) > 1e-9) +
                                        (std::fabs(normal[2]) > 1e-9);
            if (axis_components > 1) found = {normal[0], normal[1], normal[2]};
        }
        UF_MODL_delete_list(&faces);
        return found;
    }

    // The value NX gives a formula, through an expression of the name.
    static double value_of(const std::string& name, const std::string& formula)
    {
        tag_t exp = NULL_TAG;
        double v = -1;
        EXPECT_EQ(UF_MODL_create_exp_tag((name + "=" + formula).c_str(), &exp), 0) << formula;
        EXPECT_EQ(UF_MODL_ask_exp_tag_value(exp, &v), 0);
        return v;
    }

    // The legs of the chamfer on the top front edge (a on the top face, b on the front face)
    // from its slanted face's normal (0, -b, a) / |(a, b)| and the volume it took, a b / 2 * 100.
    static std::pair<double, double> legs_of(tag_t feature, tag_t body)
    {
        const Vec3 n = slanted_normal(feature);
        const double product = 2 * (CUBE_VOLUME - mass_of(body).volume) / 100;
        const double ratio = std::fabs(n.y) / std::fabs(n.z); // b / a
        const double a = std::sqrt(product / ratio);
        return {a, product / a};
    }
};

TEST_F(Chamfer_Features, OffsetAngleChamfersAbout45DegreesAreNeverChecked)
{
    struct Case {
        double angle;
        bool checked;
    };
    const std::vector<Case> cases = {{45.0, false}, {44.95, false}, {45.05, false},
                                     {44.85, true}, {45.15, true},  {30, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        const tag_t body = cube();
        // A reference face the chamfer never lies on: a check would always ask for the redo.
        const int ref = plane_face({0, 0, 50}, {0, 0, 1});
        const std::string angle = std::to_string(c.angle);
        const int prim = chamfer(3, {2, "2"}, {0, "0"}, {c.angle, angle.c_str()},
                                 {zid_edge(TOP[0], TOP[1])}, {ref});
        const Creator_Run r = run(create_chamfer_feature_ug, prim, {body});
        ASSERT_EQ(r.status, 0) << r.log;
        EXPECT_EQ(r.summary.chamfers_ok, 1);
        EXPECT_EQ(has(r.journal, "UF_MODL_ask_feat_faces"), c.checked) << r.journal;
        EXPECT_EQ(calls(r.journal, "UF_MODL_create_chamfer").size(), c.checked ? 2u : 1u)
            << r.journal;
        // Either way round the section is the triangle of legs 2 and 2 tan(a) (or 2 tan(90 - a)
        // after a redo, whose first leg is 2 tan(a)): the same area.
        const double removed = 0.5 * 2 * 2 * std::tan(c.angle * DEGREE) * 100;
        EXPECT_NEAR(mass_of(body).volume, CUBE_VOLUME - removed, 0.05);
    }
}

TEST_F(Chamfer_Features, ThirtyDegreesOnTheWrongSideIsRedoneAtSixtyWithOffsetTimesTan30)
{
    const tag_t body = cube();
    const int ref = plane_face({0, 0, 50}, {0, 0, 1});
    const int prim =
        chamfer(3, {2, "2"}, {0, "0"}, {30, "a=30"}, {zid_edge(TOP[0], TOP[1])}, {ref});
    nx_write_settings.feat_diags = 1;
    const Creator_Run r = run(create_chamfer_feature_ug, prim, {body});
    ASSERT_EQ(r.status, 0) << r.log;
    EXPECT_EQ(r.summary.chamfers_ok, 1);
    EXPECT_EQ(r.summary.chamfers_failed + r.summary.chamfers_problem, 0);
    const std::vector<std::string> chamfers = calls(r.journal, "UF_MODL_create_chamfer");
    ASSERT_EQ(chamfers.size(), 2u) << r.journal;
    EXPECT_EQ(calls(r.journal, "UF_OBJ_delete_object").size(), 1u) << r.journal;
    EXPECT_EQ(calls(r.journal, "UF_MODL_ask_feat_faces").size(), 1u) << r.journal;
    // The name is what follows "=", written back into the record.
    EXPECT_STREQ(pchmf(prim)->angle_exp, "30");
    EXPECT_TRUE(has(chamfers[1], "\"2/tan(90-(30))\"")) << chamfers[1];
    EXPECT_TRUE(has(chamfers[1], "\"90-(30)\"")) << chamfers[1];
    // The texts' values: 90 - 30 and 2 tan(30), the tangent in degrees.
    EXPECT_NEAR(value_of("turned_angle", "90-(30)"), 60, 1e-12);
    EXPECT_NEAR(value_of("turned_offset", "2/tan(90-(30))"), 2 * std::tan(30 * DEGREE), 1e-12);
    // The same chamfer made at 30 degrees straight away puts the legs the other way round.
    ASSERT_NE(r.feature, NULL_TAG);
    const auto [a, b] = legs_of(r.feature, body);
    const tag_t direct_body = cube();
    const Creator_Run direct = run(
        create_chamfer_feature_ug,
        chamfer(3, {2, "2"}, {0, "0"}, {30, "30"}, {zid_edge(TOP[0], TOP[1])}, {}), {direct_body});
    ASSERT_EQ(direct.status, 0) << direct.log;
    EXPECT_EQ(calls(direct.journal, "UF_MODL_create_chamfer").size(), 1u);
    const auto [a0, b0] = legs_of(direct.feature, direct_body);
    EXPECT_NEAR(std::min(a0, b0), 2 * std::tan(30 * DEGREE), 1e-3);
    EXPECT_NEAR(std::max(a0, b0), 2, 1e-3);
    EXPECT_NEAR(a, b0, 1e-3);
    EXPECT_NEAR(b, a0, 1e-3);
    EXPECT_TRUE(has(r.log, "<FEAT> : Dot Product : ")) << r.log;
    EXPECT_TRUE(has(r.log, "Flip : -1\n")) << r.log;
}

TEST_F(Chamfer_Features, DoubleOffsetChamferEndsOnItsReferenceFaceRedoneSwappedAtMostOnce)
{
    // Offsets a on the top face and b on the front face cut the plane of outward normal
    // (0, -b, a) / |(a, b)| through (x, 0, 100 - b).
    int redone = 0;
    for (const bool two_on_top : {true, false}) {
        SCOPED_TRACE(two_on_top ? "2 on top" : "5 on top");
        const double a = two_on_top ? 2 : 5, b = two_on_top ? 5 : 2;
        const double len = std::sqrt(a * a + b * b);
        const tag_t body = cube();
        const int ref = plane_face({0, 0, 100 - b}, {0, -b / len, a / len});
        const int prim =
            chamfer(2, {2, "2"}, {5, "5"}, {0, "0"}, {zid_edge(TOP[0], TOP[1])}, {ref});
        const Creator_Run r = run(create_chamfer_feature_ug, prim, {body});
        ASSERT_EQ(r.status, 0) << r.log;
        EXPECT_EQ(r.summary.chamfers_ok, 1);
        const std::vector<std::string> chamfers = calls(r.journal, "UF_MODL_create_chamfer");
        ASSERT_GE(chamfers.size(), 1u);
        ASSERT_LE(chamfers.size(), 2u);
        EXPECT_EQ(calls(r.journal, "UF_MODL_ask_feat_faces").size(), 1u) << r.journal;
        if (chamfers.size() == 2) {
            ++redone;
            const size_t five = chamfers[1].find("\"5\""), two = chamfers[1].find("\"2\"");
            ASSERT_NE(five, std::string::npos) << chamfers[1];
            EXPECT_LT(five, two) << chamfers[1];
        }
        const Vec3 n = slanted_normal(r.feature);
        EXPECT_NEAR(n.y, -b / len, 1e-9);
        EXPECT_NEAR(n.z, a / len, 1e-9);
        EXPECT_NEAR(mass_of(body).volume, CUBE_VOLUME - 0.5 * 2 * 5 * 100, 0.05);
    }
    EXPECT_EQ(redone, 1);
}

TEST_F(Chamfer_Features, NoEdgeFoundMakesNothingCountsFailedAndFilesTheEdges)
{
    const tag_t body = cube();
    const int away = zid_edge({0, 0, 300}, {100, 0, 300});
    const int prim = chamfer(1, {2, "2"}, {2, "2"}, {0, "0"}, {away});
    const Creator_Run r = run(create_chamfer_feature_ug, prim, {body});
    EXPECT_EQ(r.status, -1) << r.log;
    EXPECT_EQ(r.feature, NULL_TAG);
    EXPECT_EQ(r.summary.chamfers_failed, 1);
    EXPECT_EQ(r.summary.chamfers_ok + r.summary.chamfers_problem, 0);
    EXPECT_TRUE(calls(r.journal, "UF_MODL_create_chamfer").empty()) << r.journal;
    EXPECT_TRUE(has(r.log, "WARNING : Mismatch in the number of edges selected for feature \n"))
        << r.log;
    EXPECT_TRUE(has(r.log, "<FEAT> : Failure to create chamfer " + std::to_string(prim) +
                               " offset1 2 offset2 2 offset_angle 0\n"))
        << r.log;
    tag_t curve = NULL_TAG;
    const std::string name = "F" + std::to_string(prim) + "E" + std::to_string(away);
    ASSERT_EQ(UF_OBJ_cycle_by_name(name.c_str(), &curve), 0);
    EXPECT_NE(curve, NULL_TAG);
}

TEST_F(Chamfer_Features, RibbonsChamferedApartCountOnceEachAndAFailedOneIsOnlyReported)
{
    const tag_t body = cube();
    const int prim = chamfer(1, {2, "2"}, {2, "2"}, {0, "0"},
                             {zid_edge(TOP[0], TOP[1]), zid_edge(BOTTOM[2], BOTTOM[3])});
    ASSERT_EQ(nx_inject_faults("UF_MODL_create_chamfer=ifail:947048@2"), 0);
    const Creator_Run r = run(create_chamfer_feature_ug, prim, {body});
    EXPECT_EQ(r.status, 0) << r.log;
    EXPECT_EQ(r.summary.chamfers_ok, 1);
    EXPECT_EQ(r.summary.chamfers_failed, 0);
    EXPECT_EQ(calls(r.journal, "UF_MODL_create_chamfer").size(), 2u) << r.journal;
    EXPECT_FALSE(has(r.journal, "UF_MODL_ask_feat_faces")) << r.journal; // single offset
    EXPECT_NEAR(mass_of(body).volume, CUBE_VOLUME - 0.5 * 2 * 2 * 100, 0.05);
}

TEST_F(Chamfer_Features, TheAngleNameIsCutFromTheRecordsTextForTheRedo)
{
    struct Case {
        const char* text;
        const char* name;
    };
    const std::vector<Case> cases = {
        {"30", "30"}, {"a=30", "30"}, {"a=b=30", "b=30"}, {"a=30//half", "30"}, {"30 // c", "30 "}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const tag_t body = cube();
        const int prim = chamfer(3, {2, "2"}, {0, "0"}, {30, c.text}, {zid_edge(TOP[0], TOP[1])});
        // Every chamfer refused: the first one's failure asks for the redo.
        ASSERT_EQ(nx_inject_faults("UF_MODL_create_chamfer=ifail:947048@1+"), 0);
        const Creator_Run r = run(create_chamfer_feature_ug, prim, {body});
        nx_clear_faults();
        EXPECT_EQ(r.status, -1);
        EXPECT_EQ(r.summary.chamfers_failed, 1);
        EXPECT_STREQ(pchmf(prim)->angle_exp, c.name);
        const std::vector<std::string> chamfers = calls(r.journal, "UF_MODL_create_chamfer");
        ASSERT_EQ(chamfers.size(), 2u) << r.journal;
        const std::string name = c.name;
        EXPECT_TRUE(has(chamfers[1], "\"90-(" + name + ")\"")) << chamfers[1];
        EXPECT_TRUE(has(chamfers[1], "\"2/tan(90-(" + name + "))\"")) << chamfers[1];
        // Nothing to delete and no check of a chamfer that was not made.
        EXPECT_TRUE(calls(r.journal, "UF_OBJ_delete_object").empty()) << r.journal;
        EXPECT_TRUE(calls(r.journal, "UF_MODL_ask_feat_faces").empty()) << r.journal;
    }
}

TEST_F(Chamfer_Features, ASubtypeOutsideTheThreeIsASingleOffsetNeverChecked)
{
    for (const int type : {0, 4, -1}) {
        SCOPED_TRACE(type);
        const tag_t body = cube();
        const int ref = plane_face({0, 0, 50}, {0, 0, 1});
        const int prim =
            chamfer(type, {2, "2"}, {5, "5"}, {30, "30"}, {zid_edge(TOP[0], TOP[1])}, {ref});
        const Creator_Run r = run(create_chamfer_feature_ug, prim, {body});
        ASSERT_EQ(r.status, 0) << r.log;
        const std::vector<std::string> chamfers = calls(r.journal, "UF_MODL_create_chamfer");
        ASSERT_EQ(chamfers.size(), 1u) << r.journal;
        EXPECT_TRUE(has(chamfers[0], "subtype=1")) << chamfers[0];
        EXPECT_TRUE(has(chamfers[0], "\"0\"")) << chamfers[0]; // the angle not used
        EXPECT_NEAR(mass_of(body).volume, CUBE_VOLUME - 0.5 * 2 * 2 * 100, 0.05);
    }
}

TEST_F(Chamfer_Features, AChamferThatCannotBeDeletedOrCheckedStays)
{
    struct Case {
        const char* what;
        const char* faults;
        bool bad_reference;
        int status, ok;
        size_t chamfers;
    };
    const std::vector<Case> cases = {
        // Not deleted: the ribbon ends there, the chamfer neither redone nor counted.
        {"delete refused", "UF_OBJ_delete_object=ifail:947048@1", false, -1, 0, 1},
        // No faces to measure, or a reference that is no surface: no decision, the chamfer kept.
        {"faces not given", "UF_MODL_ask_feat_faces=ifail:947048@1", false, 0, 1, 1},
        {"reference no surface", "", true, 0, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const tag_t body = cube();
        const int edge = zid_edge(TOP[0], TOP[1]);
        const int ref = c.bad_reference ? edge : plane_face({0, 0, 50}, {0, 0, 1});
        const int prim = chamfer(2, {2, "2"}, {5, "5"}, {0, "0"}, {edge}, {ref});
        if (c.faults[0] != '\0') {
            ASSERT_EQ(nx_inject_faults(c.faults), 0);
        }
        const Creator_Run r = run(create_chamfer_feature_ug, prim, {body});
        nx_clear_faults();
        EXPECT_EQ(r.status, c.status) << r.log;
        EXPECT_EQ(r.summary.chamfers_ok, c.ok);
        EXPECT_EQ(calls(r.journal, "UF_MODL_create_chamfer").size(), c.chamfers) << r.journal;
        EXPECT_NEAR(mass_of(body).volume, CUBE_VOLUME - 0.5 * 2 * 5 * 100, 0.05);
        if (c.bad_reference) {
            EXPECT_TRUE(
                has(r.log, "ERROR : calculating normal for surface " + std::to_string(edge) + "\n"))
                << r.log;
        }
    }
}

TEST_F(Chamfer_Features, OrientationCheckAnswersWithoutNxWhereItCannotMeasure)
{
    const int e0 = zid_edge(TOP[0], TOP[1]), e1 = zid_edge(TOP[1], TOP[2]);
    const int ref = plane_face({0, 0, 50}, {0, 0, 1});
    const int prim = chamfer(2, {2, "2"}, {5, "5"}, {0, "0"}, {e0, e1}, {ref});
    struct Case {
        const char* what;
        int prim, start, length;
        int status, flip;
    };
    const std::vector<Case> cases = {
        // One reference face for a ribbon reaching the second edge: nothing to check.
        {"fewer reference faces", prim, 1, 1, 0, CHAMFER_FLIP_CORRECT},
        {"beyond the parent edges", prim, 1, 2, -1, CHAMFER_FLIP_UNDECIDED},
        {"negative start", prim, -1, 1, -1, CHAMFER_FLIP_UNDECIDED},
        {"not a primitive", e0, 0, 1, -1, CHAMFER_FLIP_UNDECIDED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int flip = 99, status = 0;
        nx_journal_clear();
        const std::string log = messages([&] {
            status = check_chamfer_orientation_ug(slots(), block_.num_ents, c.prim, c.start,
                                                  c.length, &flip);
        });
        EXPECT_EQ(status, c.status) << log;
        EXPECT_EQ(flip, c.flip);
        EXPECT_FALSE(has(nx_journal_text(), "UF_")) << nx_journal_text();
    }
}

TEST_F(Chamfer_Features, OrientationCheckStopsAtAParentEdgeItCannotEvaluate)
{
    const tag_t body = cube();
    const int edge = zid_edge(TOP[0], TOP[1]);
    const int ref = plane_face({0, 0, 50}, {0, 0, 1});
    const Creator_Run made =
        run(create_chamfer_feature_ug, chamfer(1, {2, "2"}, {2, "2"}, {0, "0"}, {edge}), {body});
    ASSERT_NE(made.feature, NULL_TAG) << made.log;
    // The second parent edge has no curve: the first one's flip stands, the check fails.
    const int faces[2] = {-1, -1}, verts[2] = {-1, -1};
    const int no_curve = add(GCO_EDGE, create_edge(GCO_EDGE_FULL, -1, 0, faces, verts));
    const int prim = chamfer(2, {2, "2"}, {5, "5"}, {0, "0"}, {edge, no_curve}, {ref, ref});
    slot(prim).tg_id = static_cast<int32_t>(made.feature);
    int flip = 99, status = 0;
    const std::string log = messages([&] {
        status = check_chamfer_orientation_ug(slots(), block_.num_ents, prim, 0, 2, &flip);
    });
    EXPECT_EQ(status, -1);
    EXPECT_TRUE(has(log, "ERROR : evaluating ZID edge " + std::to_string(no_curve) + " curve -1\n"))
        << log;
    // The reference plane z = 50 is not the 45-degree face's: the first edge said swap.
    EXPECT_EQ(flip, CHAMFER_FLIP_SWAP);
}

TEST_F(Chamfer_Features, RedoTextsLongerThanTheExpressionBufferAreRefused)
{
    const tag_t body = cube();
    const int ref = plane_face({0, 0, 50}, {0, 0, 1});
    // The angle's name fits, but "%s/tan(90-(%s))" with the offset's text does not.
    const std::string offset = "2" + std::string(NX_EXPRESSION_TEXT_SIZE - 10, ' ');
    const int prim =
        chamfer(3, {2, offset.c_str()}, {0, "0"}, {30, "30"}, {zid_edge(TOP[0], TOP[1])}, {ref});
    const Creator_Run r = run(create_chamfer_feature_ug, prim, {body});
    EXPECT_EQ(r.status, -1) << r.log;
    EXPECT_TRUE(has(r.log, "longer than 3072 characters")) << r.log;
    EXPECT_EQ(calls(r.journal, "UF_MODL_create_chamfer").size(), 1u) << r.journal;
    EXPECT_EQ(r.summary.chamfers_failed, 1);
    EXPECT_EQ(r.summary.chamfers_ok, 0);

    // A refusal fails the operation even where another ribbon was chamfered: the first ribbon's
    // reference is no surface (no decision, kept), the second one's asks for the redo.
    const tag_t second = cube();
    const int e0 = zid_edge(TOP[0], TOP[1]);
    const int both = chamfer(3, {2, offset.c_str()}, {0, "0"}, {30, "30"},
                             {e0, zid_edge(BOTTOM[2], BOTTOM[3])}, {e0, ref});
    const Creator_Run two = run(create_chamfer_feature_ug, both, {second});
    EXPECT_EQ(two.status, -1) << two.log;
    EXPECT_EQ(two.summary.chamfers_ok + two.summary.chamfers_failed, 0);
    EXPECT_EQ(calls(two.journal, "UF_MODL_create_chamfer").size(), 2u) << two.journal;
    EXPECT_TRUE(has(two.log, "<FEAT> : Failure to create chamfer " + std::to_string(both)))
        << two.log;
    EXPECT_NE(two.feature, NULL_TAG);
}

} // namespace
