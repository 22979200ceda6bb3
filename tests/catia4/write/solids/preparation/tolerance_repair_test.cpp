// The tolerance pass: broken vertex edge lists cut back, tiny solids dropped, linear pcurves made
// lines or given chord-length knots (their intervals carried to the line), model pcurves made
// arcs within the radius bounds, surplus NURBS knots removed.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "catia4/write/solids/preparation/brep_preparation.h"
#include "gco/store/attributes.h"
#include "gco/store/curve_records.h"
#include "gco/store/topology_records.h"
#include "geometry/curves/curve_convert.h"
#include "tests/catia4/write/solids/preparation/prep_test_support.h"
#include "tests/support/store/slot_block.h"

namespace {

using prep_test::Log_Capture;
using prep_test::Settings_Scope;

// Builds a pcurve from flat xyz triples, giving each pole the weight 1.0 as a fourth double. The
// knot list holds poles + degree - 1 values: 3 for three poles of degree 1, 10 for eight poles of
// degree 3. It must not be empty, as its first and last values become the curve's extent.
GCO_Pcurve* pcurve(int degree, const std::vector<double>& xyz, const std::vector<double>& knots)
{
    std::vector<double> pts;
    for (size_t i = 0; i < xyz.size(); i += 3)
        pts.insert(pts.end(), {xyz[i], xyz[i + 1], xyz[i + 2], 1.0});
    const double origin[3] = {0, 0, 0}, ext[2] = {knots.front(), knots.back()};
    return create_pcurve(GCO_PCURVE_NURBS, degree, static_cast<int>(xyz.size() / 3), pts.data(),
                         knots.data(), origin, 0, ext, 0, 0, 0, 1, 0);
}

// The exact pcurve of a quarter circle of radius r in the xy plane.
GCO_Pcurve* arc_pcurve(double r)
{
    const double centre[3] = {0, 0, 0}, frame[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    GCO_Conic* arc = create_conic(GCO_CONIC_ARC, centre, r, 0.0, 1.5707963267948966, frame);
    // Stays null if the conversion fails, since the EXPECT below records the failure but does not
    // stop the helper.
    GCO_Pcurve* pc = nullptr;
    EXPECT_EQ(conic_to_pcurve_exact(arc, &pc), 0);
    // The arc serves only as input to the conversion. The pcurve goes to the caller, who hands it
    // to the block.
    free_conic(&arc);
    return pc;
}

TEST(ToleranceRepair, AVertexLosesTheBrokenEntriesAtTheEndOfItsEdgeList)
{
    Settings_Scope settings;
    Slot_Block b;
    const int32_t nf[1] = {0};
    // nf doubles as the face list: with a face count of 0 there are no ids to read from it.
    const int solid = b.add(GCO_BREP, create_bsolid(GCO_BSOLID_FULL, 1, 1, nf, nf));
    const double at[3] = {0, 0, 0};
    // Three negative entries: -1 between two good ones, -3 and -4 at the end. Only the run at the
    // end is cut, so the list shrinks from 5 to 3 and -1 stays because 15 follows it. The block is
    // padded to 20 slots below so that 12 and 15 name slots that exist.
    const int32_t list[5] = {12, -1, 15, -3, -4};
    const int vertex = b.add(GCO_VERTEX, create_vertex(GCO_VERTEX_FULL, at, solid, 5, list));
    while (b.block()->num_ents < 20) b.add(GCO_POINT, create_point(GCO_POINT_XYZ, 0.0, 0.0, 0.0));
    // With the mask's B-rep entry off (solidm) the solid is not examined and stays live.
    catia_write_settings.masks.entity[CATIA_MASK_BREP] = 0;
    Log_Capture log;
    int failures = 0;
    EXPECT_EQ(fix_edge_face_tolerances_catia(b.block(), &failures), 0);
    // A live slot has its own number as he_id. This solid has no faces, so it would be dropped if
    // it were examined.
    EXPECT_EQ(b.block()->gco_data[solid].he_id, solid);
    const GCO_Vertex* v = b.rec<GCO_Vertex>(vertex);
    // Must hold before the next line, which reads three entries from the list.
    ASSERT_EQ(v->ncurves, 3);
    EXPECT_EQ(std::vector<int>(v->edgelist, v->edgelist + 3), (std::vector<int>{12, -1, 15}));
    const std::string error =
        "Error: Vertex gco id " + std::to_string(vertex) + " has invalid edge pointer\n";
    const std::string text = log.text();
    int reported = 0;
    for (size_t p = text.find(error); p != std::string::npos; p = text.find(error, p + 1))
        ++reported;
    // One message for each negative entry, so -1 is reported as well although it is not removed.
    EXPECT_EQ(reported, 3);
    EXPECT_EQ(failures, 0);
}

TEST(ToleranceRepair, ASolidLeftWithoutFacesIsDroppedWithAWarningOnly)
{
    Settings_Scope settings;
    Slot_Block b;
    const int32_t nf[1] = {0};
    const int solid = b.add(GCO_BREP, create_bsolid(GCO_BSOLID_FULL, 1, 1, nf, nf));
    // Same empty record as the solid above, and only the slot's type differs. The mask entry
    // switched off below covers GCO_BREP alone, so one of the two is dropped and the other is
    // kept.
    const int open = b.add(GCO_OPEN_SOLID, create_bsolid(GCO_BSOLID_FULL, 1, 1, nf, nf));
    catia_write_settings.masks.entity[CATIA_MASK_BREP] = 0; // open solids are examined still
    Log_Capture log;
    int failures = 0;
    EXPECT_EQ(fix_edge_face_tolerances_catia(b.block(), &failures), 0);
    EXPECT_EQ(b.block()->gco_data[solid].he_id, solid);
    // Dropping a solid sets he_id to -1 and leaves the slot itself in the block.
    EXPECT_EQ(b.block()->gco_data[open].he_id, -1);
    EXPECT_NE(log.text().find("Warning Tiny Solid " + std::to_string(open) + " removed\n"),
              std::string::npos);
    EXPECT_EQ(failures, 0);
}

TEST(ToleranceRepair, LinearPcurvesBecomeLinesOrTakeChordLengthKnots)
{
    Settings_Scope settings;
    Slot_Block b;
    // All three points lie on the x axis, so the middle one adds nothing and the line keeps just
    // the ends, x = 0 and x = 5.
    const int straight = b.add(GCO_PCURVE, pcurve(1, {0, 0, 0, 2, 0, 0, 5, 0, 0}, {0, 1, 2}));
    // Polygon lengths 0, 3, 4 along the points.
    const int bent = b.add(GCO_PCURVE, pcurve(1, {0, 0, 0, 3, 0, 0, 3, 1, 0}, {0, 1, 2}));
    int failures = 0;
    EXPECT_EQ(fix_edge_face_tolerances_catia(b.block(), &failures), 0);
    EXPECT_EQ(b.block()->gco_data[straight].header->entity_type, GCO_STRING);
    const GCO_String* s = b.rec<GCO_String>(straight);
    ASSERT_EQ(s->nsections, 1);
    EXPECT_EQ(s->sections[0].npts, 2);
    // Points are stored as flat xyz triples, so index 3 is the x of the second point.
    EXPECT_DOUBLE_EQ(s->sections[0].points[3], 5.0);
    ASSERT_EQ(b.block()->gco_data[bent].header->entity_type, GCO_PCURVE);
    const GCO_Pcurve* pc = b.rec<GCO_Pcurve>(bent);
    // The lengths 0, 3, 4 are scaled to the old knot range 0 to 2, so the middle knot moves from 1
    // to 3 / 4 x 2 = 1.5 and the ends stay.
    EXPECT_EQ(std::vector<double>(pc->knots, pc->knots + 3), (std::vector<double>{0, 1.5, 2}));
}

TEST(ToleranceRepair, IntervalsOfAPcurveMadeALineFollowItOntoTheLine)
{
    Settings_Scope settings;
    catia_write_settings.draw_lines = 1;
    Slot_Block b;
    // Straight, but twice as fast on its first half: the point at 0.2 lies at x = 0.4.
    const int id = b.add(GCO_PCURVE, pcurve(1, {0, 0, 0, 1, 0, 0, 10, 0, 0}, {0, 0.5, 1}));
    struct Row {
        double a, b, a_after, b_after;
    };
    // The curve covers x = 0 to 1 up to the knot 0.5 and x = 1 to 10 after it, while the line's
    // parameter is x / 10. So 0.4 gives x = 0.8 and 0.08, and 0.9 gives x = 1 + 0.8 x 9 = 8.2 and
    // 0.82. The third row only loses its whole part and is not carried through the points: 0.3
    // stays 0.3, where the mapping would give 0.06.
    const Row rows[] = {
        {0.2, 0.4, 0.04, 0.08}, // inside: the line parameters of the points
        {0.0, 1.0, 0.0, 1.0},   // the whole curve: left
        {2.3, 2.7, 0.3, 0.7},   // outside: whole part 0
        {0.9, 1.5, 0.82, 1.0},  // clamped to the curve's end: x 8.2 and 10
    };
    const int code = 2; // curve intervals
    // Four rows of the same shape: the code, a keyword and two doubles. The doubles are read back
    // below as values[0] and values[1].
    b.block()->gco_data[id].attributes = create_attributes(
        1900, 4, code, 'k', "interval", 'd', 2, rows[0].a, rows[0].b, code, 'k', "interval", 'd', 2,
        rows[1].a, rows[1].b, code, 'k', "interval", 'd', 2, rows[2].a, rows[2].b, code, 'k',
        "interval", 'd', 2, rows[3].a, rows[3].b);
    int failures = 0;
    EXPECT_EQ(fix_edge_face_tolerances_catia(b.block(), &failures), 0);
    ASSERT_EQ(b.block()->gco_data[id].header->entity_type, GCO_STRING);
    const GCO_Attributes* after = b.block()->gco_data[id].attributes;
    // The loop below indexes four rows, so the count has to be right first.
    ASSERT_EQ(after->count, 4);
    for (int k = 0; k < 4; ++k) {
        EXPECT_NEAR(after->rows[k].values[0].d, rows[k].a_after, 1e-9) << k;
        EXPECT_NEAR(after->rows[k].values[1].d, rows[k].b_after, 1e-9) << k;
    }
}

TEST(ToleranceRepair, ModelPcurvesBecomeArcsOnlyWithinTheRadiusBounds)
{
    struct Case {
        const char* name;
        double radius;
        int draw_lines;
        bool arcs_off;
        int type_after;
    };
    // With D = 10000 the bounds are 5e-6 x 10000 = 0.05 and 10 x 10000 = 100000. The radii 0.04
    // and 120000 fall just outside them, 50 well inside. The last two cases use that same good
    // radius, so only the switch can keep the pcurve.
    const Case cases[] = {
        {"radius 50", 50.0, 0, false, GCO_CONIC},
        {"radius 0.04, below 5e-6 D", 0.04, 0, false, GCO_PCURVE},
        {"radius 120000, above 10 D", 120000.0, 0, false, GCO_PCURVE},
        {"draw lines", 50.0, 1, false, GCO_PCURVE},
        {"the arcs variable", 50.0, 0, true, GCO_PCURVE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Settings_Scope settings; // D = 10000
        catia_write_settings.draw_lines = c.draw_lines;
        catia_write_run_environment.dont_convert_pcurves_to_arcs = c.arcs_off;
        debug_level = 21;
        Slot_Block b;
        const int id = b.add(GCO_PCURVE, arc_pcurve(c.radius));
        Log_Capture log;
        int failures = 0;
        EXPECT_EQ(fix_edge_face_tolerances_catia(b.block(), &failures), 0);
        EXPECT_EQ(b.block()->gco_data[id].header->entity_type, c.type_after);
        if (c.type_after == GCO_CONIC) {
            // The tolerance is relative to the radius: 5e-8 at radius 50.
            EXPECT_NEAR(b.rec<GCO_Conic>(id)->hmajor, c.radius, 1e-9 * c.radius);
        }
        // Either switch skips the radius decision altogether, so not even the "NOT Changing"
        // message appears. A radius out of bounds is decided on and does log it.
        const bool decided = c.draw_lines == 0 && !c.arcs_off;
        EXPECT_EQ(log.text().find(c.type_after == GCO_CONIC
                                      ? "<FEAT> : Changing Pcurve Gco id"
                                      : "<FEAT> : NOT Changing Pcurve") != std::string::npos,
                  decided);
    }
}

TEST(ToleranceRepair, ANurbsPcurveLosesTheKnotsOfARunLongerThanItsDegree)
{
    Settings_Scope settings;
    Slot_Block b;
    std::vector<double> xyz;
    for (int i = 0; i < 8; ++i) xyz.insert(xyz.end(), {1.0 * i, std::sin(1.0 * i), 0.0});
    // The knot 1 occurs four times, one more than the degree 3 allows here. The runs of three at
    // both ends are within the limit and must stay.
    const int id = b.add(GCO_PCURVE, pcurve(3, xyz, {0, 0, 0, 1, 1, 1, 1, 2, 2, 2}));
    b.block()->gco_data[id].header->realm = 'd'; // no arc test
    int failures = 0;
    EXPECT_EQ(fix_edge_face_tolerances_catia(b.block(), &failures), 0);
    const GCO_Pcurve* pc = b.rec<GCO_Pcurve>(id);
    // A pole goes with the removed knot, which keeps the count rule: 7 + 3 - 1 = 9 knots.
    EXPECT_EQ(pc->npoints, 7);
    EXPECT_EQ(std::vector<double>(pc->knots, pc->knots + 9),
              (std::vector<double>{0, 0, 0, 1, 1, 1, 2, 2, 2}));
}

} // namespace
