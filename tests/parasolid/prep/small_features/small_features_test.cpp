// The small-feature driver: its passes and cycles, sliver and spike thresholds, the reports of
// removals and refusals, and a solid that loses everything.
#include "parasolid/prep/small_features/small_features.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "fixer/core/tolerance_analysis.h"
#include "gco/attributes/named_attributes.h"
#include "geometry/analysis/analysis_attributes.h"
#include "geometry/topology/brep_topology_check.h"
#include "runtime/messages.h"
#include "tests/parasolid/prep/small_features/polygon_faces.h"
#include "tests/support/progress_capture.h"

namespace {

using polygon_faces::Polygon_Solid;

// The search resumes one character past each hit, so overlapping matches count too.
int count_of(const std::string& text, const std::string& what)
{
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// Records one double on the solid's face under the given attribute code. It has to run before the
// driver, which takes the widths as they stand on entry. The return type must be void because
// ASSERT_EQ returns from the function it stands in; a failure here ends the helper and marks the
// test failed, but does not stop the test body.
void set_width(Polygon_Solid& m, int code, const char* name, double value)
{
    ASSERT_EQ(add_named_double_array_attribute(m.block()->gco_data, m.face, code, name, 1, &value),
              0);
}

TEST(Small_Features, WithoutAnalysisAttributesOneCycleOfFourPasses)
{
    Polygon_Solid m({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    quillon_test::Progress_Capture capture;
    progress_log.debug_on = 1;
    const std::string log =
        capture.written([&] { EXPECT_EQ(remove_small_features(m.block(), 0.01, m.solid), 0); });
    // Each pass must be announced exactly once: a count of 2 would mean a second cycle had run, 0
    // that a pass was skipped.
    for (int pass = 1; pass <= 4; ++pass)
        EXPECT_EQ(count_of(log, "INFO : Processing fix_opt=" + std::to_string(pass) + " loop\n"), 1)
            << log;
    // Removals, refusals and the loss of the solid are all reported under this prefix, so a count
    // of 0 shows the square was neither changed nor complained about.
    EXPECT_EQ(count_of(log, "#AMSG00"), 0) << log;
    EXPECT_EQ(m.brep()->nfaces[0], 1);
}

TEST(Small_Features, ThresholdsOfSliversAndSpikes)
{
    // The factors pin each limit from both sides. A width of 0.010005 is still a sliver and
    // 0.01001 is not; 0.01005 is still a spike and 0.0101 is not. Zero width passes both tests,
    // while a negative width passes neither.
    const double tol = 0.01;
    struct Case {
        double factor;
        bool sliver, spike;
    } cases[] = {{0.0, true, true},    {1.0005, true, true}, {1.001, false, true},
                 {1.005, false, true}, {1.01, false, false}, {-1, false, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(is_sliver_width(c.factor * tol, tol), c.sliver) << c.factor;
        EXPECT_EQ(is_spike_width(c.factor * tol, tol), c.spike) << c.factor;
    }
}

TEST(Small_Features, ASliverJustAboveTheToleranceIsRemoved)
{
    Polygon_Solid m({{0, 0}, {10, 0}, {10, 0.001}});
    // The recorded width is 0.010005, above the tolerance of 0.01 but below the sliver limit, so a
    // plain comparison with the tolerance would leave this face standing.
    set_width(m, ATTR_FACE_SLIVER_WIDTH, ATTR_FACE_SLIVER_WIDTH_NAME, 1.0005 * 0.01);
    quillon_test::Progress_Capture capture;
    const std::string log =
        capture.written([&] { EXPECT_EQ(remove_small_features(m.block(), 0.01, m.solid), 0); });
    EXPECT_NE(log.find("#AMSG00 Solid " + std::to_string(m.solid) + " Sliver Face " +
                       std::to_string(m.face) + " REMOVED\n"),
              std::string::npos)
        << log;
    EXPECT_TRUE(m.face_gone());
}

TEST(Small_Features, ASliverThatCannotBeRemovedIsReported)
{
    std::vector<std::vector<double>> corners;
    for (int i = 0; i < 70; ++i)
        corners.push_back({std::cos(2 * M_PI * i / 70), std::sin(2 * M_PI * i / 70)});
    Polygon_Solid m(corners);
    // The polygon is about 2 across, but a recorded width of 0.005 makes the driver take it for a
    // sliver. The removal is then refused because even the sharpest corner is nearly straight.
    set_width(m, ATTR_FACE_SLIVER_WIDTH, ATTR_FACE_SLIVER_WIDTH_NAME, 0.005);
    quillon_test::Progress_Capture capture;
    // The driver still returns 0: a refused face is reported in the log and is not a failure of
    // the whole run.
    const std::string log =
        capture.written([&] { EXPECT_EQ(remove_small_features(m.block(), 0.01, m.solid), 0); });
    EXPECT_NE(log.find("#AMSG00 Error - Solid " + std::to_string(m.solid) + " Sliver Face " +
                       std::to_string(m.face) + "  NOT removed (Error=-1)\n"),
              std::string::npos)
        << log;
    EXPECT_FALSE(m.face_gone());
}

TEST(Small_Features, ASolidReducedToNothingBecomesAnEmptyOpenSolid)
{
    Polygon_Solid m({{0, 0}, {1, 0}, {1, 1}});
    // The face is emptied beforehand: deleting it deletes the solid.
    GCO_Face* f = m.b.rec<GCO_Face>(m.face);
    // The curves are freed while the counts still describe them; once ndom and nedges are zero,
    // nothing in the face tells that three curves were there.
    for (int i = 0; i < 3; ++i) free_pcurve(&f->edgecurve[i]);
    f->ndom = 0;
    f->nedges[0] = 0;
    quillon_test::Progress_Capture capture;
    std::string log = capture.written([&] { EXPECT_EQ(delete_empty_face(m.block(), m.face), 0); });
    EXPECT_NE(log.find("INFO  : deleting face"), std::string::npos) << log;
    // The face was the solid's only one, so its deletion clears the solid's slot as well.
    EXPECT_EQ(m.block()->gco_data[m.solid].entity, nullptr);
    // Asking again with the same id must fail, not report a second success.
    EXPECT_EQ(delete_empty_face(m.block(), m.face), -1);
}

TEST(Small_Features, TheDriverLeavesAnEmptyOpenSolidWhenTheSolidWent)
{
    // A face of two short edges: removing one collapses the face and the solid with it.
    Polygon_Solid m({{0, 0}, {0.001, 0}});
    // Only the first of the two edges gets a length, 0.001 against a tolerance of 0.01. That is
    // enough, since a face of two edges cannot outlive the loss of one.
    const double length = 0.001;
    ASSERT_EQ(add_named_double_array_attribute(m.block()->gco_data, m.edges[0],
                                               ATTR_EDGE_CURVE_LENGTH, ATTR_EDGE_CURVE_LENGTH_NAME,
                                               1, &length),
              0);
    quillon_test::Progress_Capture capture;
    const std::string log =
        capture.written([&] { EXPECT_EQ(remove_small_features(m.block(), 0.01, m.solid), 0); });
    EXPECT_NE(log.find("#AMSG00 Removal of small features has led to deletion of solid\n"),
              std::string::npos)
        << log;
    // The solid's slot is filled again under the same id, so a caller holding m.solid still finds
    // a valid record: one shell with no faces, now of the open kind.
    EXPECT_EQ(m.block()->gco_data[m.solid].header->entity_type, GCO_OPEN_SOLID);
    ASSERT_EQ(m.brep()->nshells, 1);
    EXPECT_EQ(m.brep()->nfaces[0], 0);
    EXPECT_EQ(m.brep()->complet, 1);
}

// An edge standing twice in a row in a loop (a spur of no width), or -1.
int spur_in(const GCO_Face* f)
{
    // edgeptr holds the loops one after another, and first is where loop d begins. The step adds
    // the size of the loop just searched before moving d on.
    for (int d = 0, first = 0; d < f->ndom; first += f->nedges[d++]) {
        const int n = f->nedges[d];
        // The remainder pairs the last entry with the first: in a loop of 6, entry 5 is compared
        // with entry 0. A loop of one edge is passed over, since its entry would be compared with
        // itself and always match.
        for (int i = 0; n > 1 && i < n; ++i)
            if (f->edgeptr[first + i] == f->edgeptr[first + (i + 1) % n])
                return f->edgeptr[first + i];
    }
    return -1;
}

// F's spike S cut into the neighbour c, through the whole driver: with the solid analysed first
// (as the driver's callers do, which finds the spur on both faces), and with only F's spike
// recorded (the re-analysis does not see a spur of no width, so c must not be left with one).
TEST(Small_Features, ASpikeCutIntoItsNeighbourLeavesNoSpurAfterTheWholeDriver)
{
    const double tol = 0.01;
    for (bool analysed : {true, false})
        for (bool f_first : {true, false}) {
            SCOPED_TRACE(std::string(analysed ? "analysed" : "F's spike recorded") +
                         (f_first ? ", F first" : ", c first"));
            polygon_faces::Polygon_Sheet m = polygon_faces::spur_into_neighbour(f_first);
            ASSERT_EQ(check_brep_topology(m.block(), m.solid), 0);
            // The builder's order decides which index F has, while S is found by its end corners,
            // 4 and 5, and so does not depend on that order.
            const int F = f_first ? 0 : 1, S = m.edge(4, 5);
            if (analysed) {
                ASSERT_EQ(check_viewer_tols(m.block(), m.solid, tol, tol, tol), 0);
            } else {
                const int n = m.face(F)->nedges[0];
                // One width for each entry of the face's edge list, in the same order. The filler,
                // 0.02, is twice the tolerance and beyond the spike limit, so only the entries
                // that name S, set to 0, count as spikes.
                std::vector<double> widths(static_cast<size_t>(n), 2 * tol);
                for (int k = 0; k < n; ++k)
                    if (m.face(F)->edgeptr[k] == S) widths[static_cast<size_t>(k)] = 0;
                ASSERT_EQ(add_named_double_array_attribute(
                              m.block()->gco_data, m.faces[static_cast<size_t>(F)],
                              ATTR_FACE_EDGE_EDGE_WIDTH, ATTR_FACE_EDGE_EDGE_WIDTH_NAME, n,
                              widths.data()),
                          0);
            }
            quillon_test::Progress_Capture capture;
            const std::string log = capture.written(
                [&] { EXPECT_EQ(remove_small_features(m.block(), tol, m.solid), 0); });
            EXPECT_NE(log.find("Edge Spike FIXED"), std::string::npos) << log;
            // Both slabs stay, six sides each, the spur gone with S from both.
            ASSERT_EQ(m.brep()->nfaces[0], 2);
            for (int k = 0; k < 2; ++k) {
                SCOPED_TRACE(k);
                // Stops here if a slab was deleted, before spur_in reads through the pointer.
                ASSERT_NE(m.face(k), nullptr);
                EXPECT_EQ(spur_in(m.face(k)), -1);
                EXPECT_EQ(m.face(k)->nedges[0], 6);
            }
            // With the slot of S empty, an entry for S left in either face would point at nothing;
            // the topology check below covers both loops.
            EXPECT_EQ(m.block()->gco_data[S].entity, nullptr);
            EXPECT_EQ(check_brep_topology(m.block(), m.solid), 0) << log;
        }
}

TEST(Small_Features, AFaceWithEdgesIsNotDeleted)
{
    Polygon_Solid m({{0, 0}, {1, 0}, {1, 1}});
    // This triangle still has its three edges, unlike the one emptied by hand above, so the call
    // must refuse and leave the face in place.
    EXPECT_EQ(delete_empty_face(m.block(), m.face), -1);
    EXPECT_FALSE(m.face_gone());
}

} // namespace
