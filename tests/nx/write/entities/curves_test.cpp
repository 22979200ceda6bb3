// Conics and splines: the angles each conic kind is written with and keeps in the model, the
// refused hyperbola, the failures that fail the write and those that do not, the spline's knots
// and homogeneous poles, a spline reopened and evaluated by a de Boor of the test's own, and a
// spline trimmed in NX.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "geometry/curves/curve_edit.h"
#include "geometry/splines/pcurve_eval.h"
#include "nx/read/wireframe.h"
#include "nx/write/entities/curves.h"
#include "nx/write/entities/entity_writers.h"
#include "platform/nx/nx_uf_datums.h"
#include "tests/nx/write/entities/entities_test_support.h"

namespace {

using entities_test::has;
using entities_test::occurrences;

const double TWO_PI = 8 * std::atan(1.0);
const double PI = 4 * std::atan(1.0);

class Curves : public entities_test::Entities_Test {
protected:
    // NX allocates the knots and poles it returns here, so each caller passes the struct to
    // free_data when it has finished with them.
    UF_CURVE_spline_t spline_data(tag_t tag)
    {
        UF_CURVE_spline_t d;
        EXPECT_EQ(UF_CURVE_ask_spline_data(tag, &d), 0);
        return d;
    }

    void free_data(UF_CURVE_spline_t& d)
    {
        UF_free(d.knots);
        UF_free(d.poles);
    }
};

// The point of a rational B-spline (homogeneous poles) at t, by de Boor on the full knots.
void de_boor(const std::vector<double>& knots, const double* poles, int n, int order, double t,
             double out[3])
{
    // The search for the knot span starts at p and stops at n - 1, so the last parameter falls in
    // the last span instead of past it. With knots 0 0 0 0.5 1 1 1, n = 4 and order 3, t = 1 gives
    // k = 3, the span 0.5 to 1.
    const int p = order - 1;
    int k = p;
    while (k < n - 1 && t >= knots[k + 1]) ++k;
    // Only the p + 1 poles k - p to k act on the span; they are copied because the rounds below
    // overwrite them.
    std::vector<double> d(4 * (p + 1));
    for (int j = 0; j <= p; ++j)
        for (int c = 0; c < 4; ++c) d[4 * j + c] = poles[4 * (j + k - p) + c];
    // Each round blends neighbours, with j running down so that d[j - 1] still holds the previous
    // round's value when it is read. After p rounds the point is in d[p].
    for (int r = 1; r <= p; ++r)
        for (int j = p; j >= r; --j) {
            const int i = j + k - p;
            // The knots subtracted here lie on either side of the span k, so the divisor is at
            // least that span's length and is not zero while the span has a length.
            const double a = (t - knots[i]) / (knots[i + p - r + 1] - knots[i]);
            for (int c = 0; c < 4; ++c)
                d[4 * j + c] = (1 - a) * d[4 * (j - 1) + c] + a * d[4 * j + c];
        }
    // The blending ran on x, y and z already multiplied by the weight, so the division by the
    // blended weight comes last.
    for (int c = 0; c < 3; ++c) out[c] = d[4 * p + c] / d[4 * p + 3];
}

TEST_F(Curves, ArcRangesAreWrittenAsOneTurnAtMostAndKeptInTheModel)
{
    struct Case {
        double start, end, want_start, want_end;
    };
    // A span within 5e-5 of a turn is closed to a full one, and an end below its start gains a
    // turn: 5 to 1 becomes 5 to 7.2832. Spans above a turn, such as 0 to 7, become 0 to 2 pi
    // whatever their start was, as the last case shows with its start of 0.5.
    for (const Case& c : {Case{0, TWO_PI - 5e-5, 0, TWO_PI}, Case{5.0, 1.0, 5.0, 1.0 + TWO_PI},
                          Case{0, 7.0, 0, TWO_PI}, Case{1.0, 2.0, 1.0, 2.0},
                          Case{0.5, 0.5 + TWO_PI + 2e3, 0, TWO_PI}}) {
        GCO_Conic* arc = conic('a', c.start, c.end);
        tag_t tag = NULL_TAG;
        ASSERT_EQ(create_arc_ug(arc, &tag), 0) << c.start << " " << c.end;
        // The writer changes the record's own angles too, so the model and the NX arc must agree
        // on the adjusted range.
        EXPECT_NEAR(arc->start_angle, c.want_start, 1e-12);
        EXPECT_NEAR(arc->end_angle, c.want_end, 1e-12);
        UF_CURVE_arc_t data;
        ASSERT_EQ(UF_CURVE_ask_arc_data(tag, &data), 0);
        EXPECT_NEAR(data.start_angle, c.want_start, 1e-12);
        EXPECT_NEAR(data.end_angle, c.want_end, 1e-12);
        EXPECT_EQ(data.radius, 5);
        free_conic(&arc);
    }
    EXPECT_EQ(run_status.write_status, 0);
}

// A conic turned in space: orient's columns X (0,1,0), Y (0,0,1), Z (1,0,0), its vertex (1, 2, 3)
// in that frame, so its centre is orient x vertex = (3, 1, 2). NX takes the vertex as the centre
// in the matrix's frame: the arc lands where the model has it and reads back as written.
TEST_F(Curves, ATurnedArcLiesAtItsOrientTimesVertexAndReadsBackTheSame)
{
    // The axes are the columns, while the initialiser lists rows. The numbers tell the two apart:
    // orient x (1, 2, 3) is (3, 1, 2), but the transposed matrix would give (2, 3, 1).
    const Mat3 orient{{{0, 0, 1}, {1, 0, 0}, {0, 1, 0}}};
    const double centre[3] = {3, 1, 2};
    GCO_Conic* arc = conic('a', 0, PI / 2, 2);
    arc->orient = orient;
    arc->vertex = Vec3{1, 2, 3};
    tag_t tag = NULL_TAG;
    ASSERT_EQ(create_arc_ug(arc, &tag), 0);
    UF_EVAL_p_t e = nullptr;
    ASSERT_EQ(UF_EVAL_initialize(tag, &e), 0);
    double start[3], end[3];
    // The evaluator takes the arc's angle as its parameter: 0 should give (3, 3, 2) and pi / 2
    // should give (3, 1, 4).
    ASSERT_EQ(UF_EVAL_evaluate(e, 0, 0, start, nullptr), 0);
    ASSERT_EQ(UF_EVAL_evaluate(e, 0, PI / 2, end, nullptr), 0);
    UF_EVAL_free(e);
    // centre + 2 X at the start, centre + 2 Y at the end.
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(start[i], centre[i] + 2 * orient.m[i][0], 1e-9) << i;
        EXPECT_NEAR(end[i], centre[i] + 2 * orient.m[i][1], 1e-9) << i;
    }

    // The reader puts a new conic record in the slot; the test owns it and frees it through back.
    GCO_Data slot{};
    ASSERT_EQ(get_arc_data(tag, &slot), 0);
    GCO_Conic* back = static_cast<GCO_Conic*>(slot.entity);
    EXPECT_EQ(back->type, 'a');
    EXPECT_NEAR(back->vertex.x, 1, 1e-12);
    EXPECT_NEAR(back->vertex.y, 2, 1e-12);
    EXPECT_NEAR(back->vertex.z, 3, 1e-12);
    EXPECT_EQ(back->hmajor, 2);
    EXPECT_NEAR(back->start_angle, 0, 1e-12);
    EXPECT_NEAR(back->end_angle, PI / 2, 1e-12);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) EXPECT_NEAR(back->orient.m[r][c], orient.m[r][c], 1e-12);
    free_conic(&back);
    free_conic(&arc);

    // A full ellipse on the same frame, semi-axes 5 along X and 1 along Y: boxed about (3, 1, 2).
    GCO_Conic* ellipse = conic('e', 0, 2 * PI, 5, 1);
    ellipse->orient = orient;
    ellipse->vertex = Vec3{1, 2, 3};
    ASSERT_EQ(create_conic_ug(ellipse, &tag), 0);
    double box[6];
    ASSERT_EQ(UF_MODL_ask_bounding_box(tag, box), 0);
    // The ellipse's X axis is the world's y and its Y axis the world's z, so the box is 5 either
    // way in y, 1 in z and flat in x.
    const double half[3] = {0, 5, 1};
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR((box[i] + box[3 + i]) / 2, centre[i], 1e-6) << i;
        EXPECT_NEAR((box[3 + i] - box[i]) / 2, half[i], 1e-3) << i;
    }
    ASSERT_EQ(get_conic_data(tag, &slot), 0);
    back = static_cast<GCO_Conic*>(slot.entity);
    EXPECT_EQ(back->type, 'e');
    EXPECT_NEAR(back->vertex.x, 1, 1e-12);
    EXPECT_NEAR(back->vertex.y, 2, 1e-12);
    EXPECT_NEAR(back->vertex.z, 3, 1e-12);
    free_conic(&back);
    free_conic(&ellipse);
    EXPECT_EQ(run_status.write_status, 0);
}

TEST_F(Curves, EllipseAnglesAreBroughtIntoOneTurnThenOrdered)
{
    // Both angles are first brought into 0 to 2 pi: -1 becomes 5.2832 and 7 becomes 0.7168. The
    // end is now below the start and gains a turn, which makes it 7 again, so the sweep is 1.7168
    // and not the 8 that was given.
    GCO_Conic* e = conic('e', -1.0, 7.0);
    tag_t tag = NULL_TAG;
    ASSERT_EQ(create_conic_ug(e, &tag), 0);
    EXPECT_NEAR(e->start_angle, TWO_PI - 1.0, 1e-12);        // 5.2832
    EXPECT_NEAR(e->end_angle, 7.0 - TWO_PI + TWO_PI, 1e-12); // 0.7168 + 2 pi
    EXPECT_NEAR(e->start_angle, 5.2832, 1e-4);
    EXPECT_NEAR(e->end_angle - TWO_PI, 0.7168, 1e-4);
    UF_CURVE_conic_t data;
    ASSERT_EQ(UF_CURVE_ask_conic_data(tag, &data), 0);
    EXPECT_EQ(data.conic_type, UF_conic_ellipse_subtype);
    EXPECT_NEAR(data.start_param, e->start_angle, 1e-12);
    EXPECT_NEAR(data.end_param, e->end_angle, 1e-12);
    EXPECT_EQ(data.k1, 5);
    EXPECT_EQ(data.k2, 2);
    free_conic(&e);

    // Huge angles come into range without turning one turn at a time.
    double s = -1e300, en = 1e300;
    // At 1e300 taking off 2 pi leaves a double unchanged, so a loop of single turns would never
    // end. Only the bounds are checked, as no digits of the angle within its turn survive at that
    // size.
    normalise_ellipse_angles(&s, &en);
    EXPECT_GE(s, 0);
    EXPECT_LE(en - s, TWO_PI);
}

TEST_F(Curves, HyperbolaOfASpanOfPiIsRefusedAndOneBelowItIsShiftedBackWhereItWas)
{
    GCO_Conic* h = conic('h', 0.2, 0.2 + PI);
    // The count is taken before the call because the refusal comes after the conic's matrix has
    // been made.
    const int matrices = count_of(NX_matrix_type);
    tag_t tag = NULL_TAG;
    const std::string text = messages([&] { EXPECT_EQ(create_conic_ug(h, &tag), -1); });
    EXPECT_TRUE(has(text, "Error - Invalid hyperbola parameters - "));
    EXPECT_TRUE(has(text, "difference between start and end angle > pi\n"));
    EXPECT_EQ(tag, NULL_TAG);
    EXPECT_EQ(count_of(UF_conic_type), 0);
    EXPECT_EQ(count_of(NX_matrix_type), matrices + 1); // the matrix made first stays
    // The refusal returns -1 and logs its message, but it does not mark the run as failed.
    EXPECT_EQ(run_status.write_status, 0);
    free_conic(&h);

    GCO_Conic* ok = conic('h', -2.0, -1.0);
    ASSERT_EQ(create_conic_ug(ok, &tag), 0);
    UF_CURVE_conic_t data;
    ASSERT_EQ(UF_CURVE_ask_conic_data(tag, &data), 0);
    EXPECT_EQ(data.conic_type, UF_conic_hyperbola_subtype);
    // Unlike an ellipse's, a hyperbola's negative angles must reach NX as given: -2 stays -2 and
    // does not become 4.2832.
    EXPECT_NEAR(data.start_param, -2.0, 1e-12);
    EXPECT_NEAR(data.end_param, -1.0, 1e-12);
    free_conic(&ok);

    // An infinite angle has no finite span to bring into range, so it has to be refused with -1.
    double inf_start = -INFINITY, inf_end = 1;
    EXPECT_EQ(normalise_hyperbola_angles(&inf_start, &inf_end), -1);
}

TEST_F(Curves, ArcFailuresFailTheWriteButEllipseParabolaAndUnknownLettersDoNot)
{
    GCO_Conic* e = conic('e', 0, 1);
    GCO_Conic* p = conic('p', -1, 1);
    GCO_Conic* x = conic('x', 0, 1);
    // The suffix @1+ fails the calls from the first one on, so one injection serves both the
    // ellipse and the parabola; @1 further down fails a single call.
    ASSERT_EQ(nx_inject_faults("UF_CURVE_create_conic=ifail:947004@1+"), 0);
    tag_t tag = 7;
    std::string text = messages([&] {
        EXPECT_EQ(create_conic_ug(e, &tag), -1);
        EXPECT_EQ(create_conic_ug(p, &tag), -1);
    });
    EXPECT_TRUE(has(text, "Error 947004 creating conic (ellipse) - "));
    EXPECT_TRUE(has(text, "Error 947004 creating conic (parabola) - "));
    // The tag is set again because an unknown letter must leave it untouched, whereas a failed arc
    // below sets it to NULL_TAG.
    tag = 7;
    EXPECT_EQ(create_conic_ug(x, &tag), -1);
    EXPECT_EQ(tag, 7u);
    EXPECT_EQ(run_status.write_status, 0);

    GCO_Conic* a = conic('a', 0, 1);
    ASSERT_EQ(nx_inject_faults("UF_CURVE_create_arc=ifail:947004@1"), 0);
    // An arc given to create_conic_ug returns NX's own error code, where the ellipse and the
    // parabola returned -1 for the same failure.
    text = messages([&] { EXPECT_EQ(create_conic_ug(a, &tag), 947004); });
    EXPECT_TRUE(has(text, "Error 947004 creating arc - "));
    EXPECT_EQ(tag, NULL_TAG);
    EXPECT_EQ(run_status.write_status, RUN_STATUS_FAILED);

    // The status is cleared so that the matrix failure has to set it again by itself.
    run_status.write_status = 0;
    ASSERT_EQ(nx_inject_faults("UF_CSYS_create_matrix=ifail:947004@1"), 0);
    text = messages([&] { EXPECT_EQ(create_conic_ug(a, &tag), -1); });
    EXPECT_TRUE(has(text, "Error 947004 creating matrix - "));
    EXPECT_EQ(run_status.write_status, RUN_STATUS_FAILED);
    for (GCO_Conic* c : {e, p, x, a}) free_conic(&c);
}

TEST_F(Curves, SplineKnotsAreFullAndNormalisedAndPolesHomogeneousWithTheOrigin)
{
    struct Case {
        char kind;
        int degree, npoles;
        std::vector<double> stored, full;
    };
    // Stored knots leave out one knot at each end: npoles + degree - 1 of them become npoles +
    // degree + 1, scaled to 0 to 1. So 0 0 1 2 2 gains a 0 and a 2 and is halved, and 3 4 5
    // becomes 0 0 0.5 1 1. Without stored knots the ends are clamped with no inner knot.
    for (const Case& c :
         {Case{'s', 3, 4, {}, {0, 0, 0, 0, 1, 1, 1, 1}},
          Case{'n', 2, 4, {0, 0, 1, 2, 2}, {0, 0, 0, 0.5, 1, 1, 1}},
          Case{'n', 1, 3, {3, 4, 5}, {0, 0, 0.5, 1, 1}}, Case{'z', 2, 3, {}, {0, 0, 0, 1, 1, 1}}}) {
        std::vector<double> full;
        ASSERT_TRUE(full_normalised_knots(c.kind, c.degree, c.npoles,
                                          c.stored.empty() ? nullptr : c.stored.data(), &full));
        ASSERT_EQ(full.size(), c.full.size()) << c.kind << c.degree;
        for (size_t i = 0; i < full.size(); ++i) EXPECT_NEAR(full[i], c.full[i], 1e-15) << i;
    }
    std::vector<double> none;
    // Equal knots span no range, so they cannot be scaled to 0 to 1 and the function returns
    // false.
    const double flat[3] = {1, 1, 1};
    EXPECT_FALSE(full_normalised_knots('n', 1, 3, flat, &none));

    const double origin[3] = {10, 0, 0};
    GCO_Pcurve* pc =
        nurbs(2, {1, 2, 3, 0.5, 4, 0, 0, 1, 6, 1, 0, 1, 8, 0, 0, 1}, {0, 0, 1, 2, 2}, origin);
    tag_t tag = NULL_TAG;
    ASSERT_EQ(create_spline_ug(&pc, &tag), 0);
    UF_CURVE_spline_t d = spline_data(tag);
    ASSERT_EQ(d.num_poles, 4);
    EXPECT_EQ(d.order, 3);
    // The origin is added before the weight is applied: (1 + 10) x 0.5 = 5.5, 2 x 0.5 = 1 and 3 x
    // 0.5 = 1.5, followed by the weight itself. The second pole has weight 1, so its x is 4 + 10 =
    // 14.
    const double first[4] = {5.5, 1.0, 1.5, 0.5};
    for (int c = 0; c < 4; ++c) EXPECT_DOUBLE_EQ(d.poles[c], first[c]);
    EXPECT_DOUBLE_EQ(d.poles[4], 14);
    const double knots[7] = {0, 0, 0, 0.5, 1, 1, 1};
    for (int i = 0; i < 7; ++i) EXPECT_DOUBLE_EQ(d.knots[i], knots[i]);
    free_data(d);
    EXPECT_EQ(count_of(UF_point_type), 0); // no trim, no temporary points
    free_pcurve(&pc);
}

TEST_F(Curves, ReopenedSplineMatchesThePcurveAtTwentyParameters)
{
    const double origin[3] = {1, -2, 0.5};
    GCO_Pcurve* pc =
        nurbs(3, {0, 0, 0, 1, 1, 2, 0, 0.8, 3, 3, 1, 1.2, 5, 1, 2, 1, 7, 4, 0, 0.6, 9, 0, 1, 1},
              {0, 0, 0, 1.5, 2.5, 4, 4, 4}, origin);
    pc->rational = 1;
    const int id = add(GCO_PCURVE, pc);
    tag_t tag = NULL_TAG;
    ASSERT_EQ(create_spline_ug(slots(), block_.num_ents, id, &tag), 0);
    // A tag holds only for the session's loaded part, so the spline is found again by its handle,
    // which is copied before NX's string is freed.
    char* handle = UF_TAG_ask_handle_of_tag(tag);
    ASSERT_NE(handle, nullptr);
    const std::string h = handle;
    UF_free(handle);
    char file[MAX_FSPEC_BUFSIZE] = "";
    ASSERT_EQ(UF_PART_ask_part_name(part_, file), 0);
    ASSERT_EQ(UF_PART_save(), 0);
    ASSERT_EQ(UF_PART_close_all(), 0);
    tag_t part = NULL_TAG;
    UF_PART_load_status_t status;
    ASSERT_EQ(UF_PART_open(file, &part, &status), 0);
    UF_PART_free_load_status(&status);
    const tag_t again = UF_TAG_ask_tag_of_handle(h.c_str());
    ASSERT_NE(again, NULL_TAG);
    UF_CURVE_spline_t d = spline_data(again);
    ASSERT_EQ(d.num_poles, 6);
    const std::vector<double> knots(d.knots, d.knots + d.num_poles + d.order);
    for (int i = 0; i < 20; ++i) {
        // NX's knots run from 0 to 1 and the record's from 0 to 4, so the same point lies at u and
        // at 4u. The steps of 1/19 include both ends.
        const double u = i / 19.0;
        const double t = 4.0 * u;
        double want[3] = {}, got[3] = {};
        ASSERT_EQ(eval_pcurve_n_pts(static_cast<GCO_Pcurve*>(slot(id).entity), 1, &t, 0, want), 0);
        de_boor(knots, d.poles, d.num_poles, d.order, u, got);
        for (int c = 0; c < 3; ++c) EXPECT_NEAR(got[c], want[c], 1e-9) << i << " " << c;
    }
    free_data(d);
}

TEST_F(Curves, SplineWithItsTrimStillOnIsCutInNxToThePcurveEnds)
{
    // The untrimmed spline first (trim flag off), then the record's trim range turned on as a
    // trim the record could not cut leaves it.
    GCO_Pcurve* pc = nurbs(2, {0, 0, 0, 1, 4, 0, 0, 1, 4, 4, 0, 1, 0, 6, 0, 1}, {0, 0, 1, 2, 2});
    tag_t tag = NULL_TAG;
    ASSERT_EQ(create_spline_ug(&pc, &tag), 0);
    pc->trim = 1;
    pc->extents[0] = 0.4;
    pc->extents[1] = 1.7;
    // The wanted ends, three coordinates for the start and then three for the end, come from the
    // record with its trim on, independently of NX.
    double ends[6] = {};
    ASSERT_EQ(pcurve_end_points(pc, ends), 0);
    // The journal is emptied so that the counts below cover the trim alone: one cut and one
    // temporary point deleted for each end.
    nx_journal_clear();
    const std::string text = messages([&] { trim_spline_in_nx(pc, tag); });
    EXPECT_FALSE(has(text, "Error")) << text;
    EXPECT_EQ(occurrences(nx_journal_text(), "UF_CURVE_edit_trim_curve"), 2);
    EXPECT_EQ(occurrences(nx_journal_text(), "UF_OBJ_delete_object"), 2);
    EXPECT_EQ(count_of(UF_point_type), 0);
    UF_CURVE_spline_t d = spline_data(tag);
    const std::vector<double> knots(d.knots, d.knots + d.num_poles + d.order);
    for (int e = 0; e < 2; ++e) {
        double at[3] = {};
        // The cut spline is evaluated at its own start and end parameters, so the check holds
        // whatever knots the trim left.
        de_boor(knots, d.poles, d.num_poles, d.order, e == 0 ? d.start_param : d.end_param, at);
        for (int c = 0; c < 3; ++c) EXPECT_NEAR(at[c], ends[3 * e + c], 1e-6) << e << c;
    }
    free_data(d);
    EXPECT_EQ(run_status.write_status, 0);

    // A trim NX refuses is reported, fails the write, and the points still go.
    ASSERT_EQ(nx_inject_faults("UF_CURVE_edit_trim_curve=ifail:947004@1+"), 0);
    // Both messages are expected, so a failure at the first end must not stop the attempt at the
    // second.
    const std::string refused = messages([&] { trim_spline_in_nx(pc, tag); });
    EXPECT_TRUE(has(refused, "Error 947004 trimming curve end 1 \n"));
    EXPECT_TRUE(has(refused, "Error 947004 trimming curve end 2 \n"));
    EXPECT_EQ(count_of(UF_point_type), 0);
    EXPECT_EQ(run_status.write_status, RUN_STATUS_FAILED);
    free_pcurve(&pc);
}

TEST_F(Curves, RecordTrimCutsThePcurveInPlaceAndNxNeedsNoTrim)
{
    const double extents[2] = {0.5, 1.5};
    GCO_Pcurve* pc = nurbs(1, {0, 0, 0, 1, 4, 0, 0, 1, 4, 4, 0, 1}, {0, 1, 2}, nullptr, 1, extents);
    nx_journal_clear();
    tag_t tag = NULL_TAG;
    ASSERT_EQ(create_spline_ug(&pc, &tag), 0);
    // With the record already cut, its trim flag must be off, or the spline would be trimmed a
    // second time in NX.
    EXPECT_EQ(pc->trim, 0);
    EXPECT_EQ(occurrences(nx_journal_text(), "UF_CURVE_edit_trim_curve"), 0);
    UF_CURVE_spline_t d = spline_data(tag);
    EXPECT_DOUBLE_EQ(d.poles[0], 2); // the cut start: half way along the first leg
    // The last pole's y: parameter 1.5 is half way up the second leg, from (4, 0) to (4, 4), so
    // the cut ends at (4, 2).
    EXPECT_DOUBLE_EQ(d.poles[4 * (d.num_poles - 1) + 1], 2);
    free_data(d);
    free_pcurve(&pc);
}

TEST_F(Curves, CurveOfASlotIsMadeByItsTypeAndAnotherTypeIsRefused)
{
    const int line = add_line(0, 0, 0, 1, 0, 0);
    const int arc = add(GCO_CONIC, conic('a', 0, 1));
    const int pc = add(GCO_PCURVE, nurbs(1, {0, 0, 0, 1, 1, 1, 1, 1}, {0, 1}));
    const int point = add_point(0, 0, 0);
    for (int id : {line, arc, pc}) {
        tag_t tag = NULL_TAG;
        EXPECT_EQ(create_curve_ug(&slot(id), &tag), 0) << id;
        EXPECT_NE(tag, NULL_TAG);
    }
    tag_t tag = 5;
    EXPECT_EQ(create_curve_ug(&slot(point), &tag), -1);
    // Here a refused slot leaves the caller's tag as it was, so callers must go by the return
    // value and not by the tag.
    EXPECT_EQ(tag, 5u);
}

} // namespace
