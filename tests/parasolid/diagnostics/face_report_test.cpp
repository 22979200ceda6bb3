// The face structure report on small faces: a square on a plane (the lines of a sound face, its
// modes, the verdicts on an edge against its (u,v) curve), tolerance and units, missing faces and
// faces without domains, a full turn on a cylinder, a psurface face, and the deviation measures.
#include "parasolid/diagnostics/face_report.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "gco/attributes/named_attributes.h"
#include "gco/attributes/named_attributes_more.h"
#include "gco/attributes/transform_attributes.h"
#include "gco/store/curve_records.h"
#include "gco/store/gco_header.h"
#include "gco/store/surface_records.h"
#include "gco/store/topology_records.h"
#include "geometry/curves/curve_edit.h"
#include "parasolid/diagnostics/face_report_support.h"
#include "runtime/settings.h"
#include "tests/support/breps/brep_fixtures.h"
#include "tests/support/progress_capture.h"

using brep_fixtures::Brep_Model;

namespace {

constexpr double TWO_PI = 2.0 * 3.14159265358979323846;

bool has(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

int count_of(const std::string& text, const std::string& part)
{
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

class Face_Report_Test : public ::testing::Test {
protected:
    void SetUp() override { units_factor = 1.0; }
    void TearDown() override { units_factor = 1.0; }

    // A 10 x 10 square on z = 0: slot 1 the face, 2 the plane; entries along v = 0 (edge
    // forwards), u = 10 (forwards), v = 10 and u = 0 (both backwards).
    void square(Brep_Model* m)
    {
        ASSERT_EQ(
            brep_fixtures::build_one_shell_brep(
                {brep_fixtures::plane_face({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 10, 10})}, m),
            0);
    }
    std::string report(Brep_Model& m, int mode, double tol = 0.001, int face = -2)
    {
        const int id = face == -2 ? m.face_ids[0] : face;
        GCO_Face* record = m.rec<GCO_Face>(m.face_ids[0]);
        return capture_.written([&] {
            EXPECT_EQ(dump_gco_face_structure(m.slots(), m.block.num_ents, id, record, mode, tol),
                      0);
        });
    }
    quillon_test::Progress_Capture capture_;
};

TEST_F(Face_Report_Test, ASoundSquareIsToldLoopByLoopAndEdgeByEdge)
{
    Brep_Model m;
    square(&m);
    add_tag_attribute(m.slots(), 0, "BODY1");
    const std::string r = report(m, FACE_REPORT_PLAIN);
    const std::string head = "----------- ZID FACE OBJECT STRUCTURE -----------\n"
                             "3D tolerance being used = 0.001000\n"
                             "Model units are mm\n"
                             "Gco id of Face   = 1,   Name : \n"
                             "Belongs to BREPSOL = 0,   Name : BODY1\n"
                             "Has base Surface = 2,   Name : \n"
                             "  Surface type PLANE\n";
    EXPECT_EQ(r.substr(0, head.size()), head);
    EXPECT_TRUE(has(r, "  Face min u,v  = (0.000000,0.000000)\n"
                       "  Face max u,v  = (10.000000,10.000000)\n"
                       "face->dirn   1\nface->ndom   1\nDomain 0\n"
                       "   face->nedges[0] = 4\n"
                       "   Index range of edges in this domain: 0 to 3\n"
                       "   2D edge   0\n"
                       "     Edgecurve degree 1\n"))
        << r;
    const std::string third = "     Edge id " +
                              std::to_string(m.rec<GCO_Face>(m.face_ids[0])->edgeptr[2]) +
                              ", direction = -1 (opposite to 2D edge)\n"
                              "       NOT shared by any other Face\n"
                              "     Curve type : LINE\n";
    EXPECT_TRUE(has(r, third));
    // Every entry follows on from the last, in 2D and 3D, and meets its vertices.
    EXPECT_EQ(count_of(r, "     Start point EQUAL to end point of previous edge\n"), 4);
    EXPECT_EQ(count_of(r, "     Start point EQUAL to end point of previous 3D edge\n"), 4);
    EXPECT_EQ(count_of(r, "     End vertex EQUAL to end point of 3D edge\n"), 4);
    EXPECT_EQ(count_of(r, "     Curve is within parametric bounds of surface\n"), 4);
    // Every entry's 3D points meet its surface points, the reversed entries' in reverse order.
    EXPECT_EQ(count_of(r, "     2D and 3D edges are synchronized\n"
                          "       Max synchronization distance between 2D and 3D edge points = "
                          "0.000000\n"),
              4)
        << r;
    // The first entry's two point sets are equal to the last bit: index 0.
    const size_t first = r.find("   2D edge   0\n"), second = r.find("   2D edge   1\n");
    EXPECT_TRUE(has(r.substr(first, second - first), "       This is at point index [0]\n"));
    EXPECT_EQ(count_of(r, "     Max deviation from surface = 0.0000000000000\n"), 4);
    EXPECT_FALSE(has(r, "\n*")) << "no line of a sound square is starred";
    EXPECT_FALSE(has(r, "INS POI"));
    const std::string end = "---------------------- END ---------------------------\n";
    EXPECT_EQ(r.substr(r.size() - end.size()), end);
}

TEST_F(Face_Report_Test, ModesAddTheDetailsThePointListingsOrTheCheckPoints)
{
    Brep_Model m;
    square(&m);
    const double p[3] = {2, 3, 0.5}, uv[2] = {2, 3};
    ASSERT_EQ(add_facet_point_attribute(m.slots(), m.face_ids[0], p, uv), 0);
    struct Case {
        int mode;
        int points, details, check_listing;
    } cases[] = {
        {FACE_REPORT_PLAIN, 0, 0, 0},
        {FACE_REPORT_DETAILS, 0, 1, 0},
        // Per entry 20 points on the 2D edge, 20 on the surface and 20 on the 3D edge.
        {FACE_REPORT_POINTS, 4 * 60, 0, 0},
        {FACE_REPORT_BOTH, 4 * 60, 1, 0},
        {FACE_REPORT_CHECK_POINTS, 2, 0, 1},
    };
    for (const Case& c : cases) {
        const std::string r = report(m, c.mode);
        EXPECT_EQ(count_of(r, "INS POI: "), c.points) << c.mode;
        EXPECT_EQ(has(r, "  Plane coeffs = (0.000000, 0.000000, 1.000000, "), c.details == 1)
            << c.mode;
        EXPECT_EQ(count_of(r, "----------- ZID PCURVE OBJECT STRUCTURE"), 4 * c.details) << c.mode;
        EXPECT_EQ(has(r, "     1 3D Surface Check Points :-\nINS POI: X2.000000 Y3.000000 "
                         "Z0.500000\n     Corresponding uv data points :-\n"
                         "INS POI: X2.000000 Y3.000000 Z0\n"),
                  c.check_listing == 1)
            << c.mode;
        // The check point lies 0.5 off the plane, within the face's box.
        EXPECT_TRUE(has(r, "Face has Surface Check data\n  Number of points = 1\n"
                           "  Check Point at max dist  2.000000 3.000000 0.500000\n"
                           "*   Distance from Face = 0.500000\n"))
            << r;
        EXPECT_TRUE(has(r, "    Check Data UV extents are within Face UV extents\n"));
    }
}

TEST_F(Face_Report_Test, AnEdgeAgainstItsUvCurveIsJudgedByItsVertices)
{
    struct Case {
        bool vertices_follow_3d;
        const char* verdict;
        const char* absent;
    } cases[] = {
        {false, "*    3D edge defined in WRONG direction\n", "*    Edgedirn flag is WRONG\n"},
        {true, "*    Edgedirn flag is WRONG\n", "*    3D edge defined in WRONG direction\n"},
    };
    for (const Case& c : cases) {
        Brep_Model m;
        square(&m);
        // The first entry's line now runs from (10, 0) back to (0, 0).
        GCO_Face* f = m.rec<GCO_Face>(m.face_ids[0]);
        GCO_Edge* e = m.rec<GCO_Edge>(f->edgeptr[0]);
        GCO_String* line = m.rec<GCO_String>(e->curvid);
        reverse_string(&line);
        m.slots()[e->curvid].entity = line;
        if (c.vertices_follow_3d) std::swap(e->vertid[0], e->vertid[1]);
        const std::string r = report(m, FACE_REPORT_PLAIN);
        EXPECT_TRUE(has(r, "     Edge start DOES NOT match its surface point\n"
                           "       Current start point   10.000000 0.000000 0.000000\n"
                           "       Surface point         0.000000 0.000000 0.000000\n"
                           "*      Gap = 10.000000\n"))
            << r;
        EXPECT_TRUE(has(r, c.verdict)) << r;
        EXPECT_FALSE(has(r, c.absent));
        EXPECT_TRUE(has(r, "*    2D and 3D edges are NOT SYNCHRONIZED\n"));
    }
}

TEST_F(Face_Report_Test, TheToleranceZeroAndTheUnitsFollowTheModelUnit)
{
    Brep_Model m;
    square(&m);
    struct Case {
        double units;
        const char* lines;
    } cases[] = {
        {1.0, "3D tolerance being used = 0.002500\nModel units are mm\n"},
        {25.4, "3D tolerance being used = 0.000100\nModel units are inch\n"},
        {1000.0, "3D tolerance being used = 0.000100\nModel units are metres\n"},
        {304.8,
         "3D tolerance being used = 0.000100\nModel units are UNKNOWN (units = 304.800000)\n"},
        {914.4,
         "3D tolerance being used = 0.000100\nModel units are UNKNOWN (units = 914.400000)\n"},
    };
    for (const Case& c : cases) {
        units_factor = c.units;
        EXPECT_TRUE(has(report(m, FACE_REPORT_PLAIN, 0.0), c.lines)) << c.units;
    }
}

TEST_F(Face_Report_Test, AMissingFaceIsNullAndAFaceWithoutSlotHasNoNames)
{
    Brep_Model m;
    square(&m);
    const std::string null_report = "----------- ZID FACE OBJECT STRUCTURE -----------\n NULL \n"
                                    "---------------------- END ---------------------------\n";
    // The slot of the plane is no face; a slot past the block is none.
    EXPECT_EQ(report(m, FACE_REPORT_PLAIN, 0.001, 2), null_report);
    EXPECT_EQ(report(m, FACE_REPORT_PLAIN, 0.001, 999), null_report);
    EXPECT_EQ(capture_.written([&] {
        dump_gco_face_structure(m.slots(), m.block.num_ents, -1, nullptr, 0, 0.001);
    }),
              null_report);
    // The record alone: no names, no check data; a solid of -1 belongs nowhere.
    add_tag_attribute(m.slots(), 0, "BODY1");
    GCO_Face* f = m.rec<GCO_Face>(m.face_ids[0]);
    f->solid = -1;
    const std::string r = report(m, FACE_REPORT_PLAIN, 0.001, -1);
    EXPECT_TRUE(has(r, "Gco id of Face   = -1,   Name : \nDoes not belong to a solid\n"));
    f->solid = 0;
    EXPECT_TRUE(
        has(report(m, FACE_REPORT_PLAIN, 0.001, -1), "Belongs to BREPSOL = 0,   Name : \n"));
    m.slots()[0].header->entity_type = GCO_OPEN_SOLID;
    EXPECT_TRUE(has(report(m, FACE_REPORT_PLAIN), "Belongs to OPENSOL = 0,   Name : BODY1\n"));
    m.slots()[0].header->entity_type = GCO_BREP;
}

TEST_F(Face_Report_Test, AFaceWithoutDomainsHasNoExtentsAndItsCheckDataIsWithin)
{
    Brep_Model m;
    square(&m);
    GCO_Face* f = m.rec<GCO_Face>(m.face_ids[0]);
    const int ndom = f->ndom;
    f->ndom = 0;
    const double p[3] = {50, 50, 0}, uv[2] = {50, 50};
    ASSERT_EQ(add_facet_point_attribute(m.slots(), m.face_ids[0], p, uv), 0);
    const std::string r = report(m, FACE_REPORT_PLAIN);
    EXPECT_TRUE(has(r, "* Face has NO domains\nface->dirn   1\nface->ndom   0\n")) << r;
    EXPECT_TRUE(has(r, "    Check Data UV extents are within Face UV extents\n"));
    EXPECT_FALSE(has(r, "Domain 0"));
    // With its domain back the same point lies beyond the face.
    f->ndom = ndom;
    EXPECT_TRUE(has(report(m, FACE_REPORT_PLAIN),
                    "*   Check Data UV extents are BEYOND Face UV extents\n"));
}

// A face of one entry without edge geometry whose (u,v) curve runs from (0, 0) to (2 pi, 0).
void one_turn(Brep_Model* m, const brep_fixtures::Face_Spec& spec)
{
    ASSERT_EQ(brep_fixtures::build_one_shell_brep({spec}, m), 0);
    GCO_Face* f = m->rec<GCO_Face>(m->face_ids[0]);
    for (int k = 1; k < 4; ++k) free_pcurve(&f->edgecurve[k]);
    f->nedges[0] = 1;
    f->edgeptr[0] = 0;
    free_pcurve(&f->edgecurve[0]);
    f->edgecurve[0] = brep_fixtures::uv_segment(0, 0, TWO_PI, 0);
}

TEST_F(Face_Report_Test, OneTurnRoundACylinderIsNeitherReversedNorOfZeroArea)
{
    struct Case {
        const char* what;
        brep_fixtures::Face_Spec spec;
        bool flagged;
    } cases[] = {
        {"cylinder", brep_fixtures::cylinder_face(5, {0, 0, 0}, {0, 0, 10, TWO_PI}), false},
        {"plane", brep_fixtures::plane_face({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 10, 10}), true},
    };
    for (const Case& c : cases) {
        Brep_Model m;
        one_turn(&m, c.spec);
        const std::string r = report(m, FACE_REPORT_PLAIN);
        EXPECT_EQ(has(r, "* Domain [0] may have reversed 2D edges\n"
                         "    Gap of 6.283185 between edges [0] and [0]\n"),
                  c.flagged)
            << c.what << r;
        EXPECT_EQ(has(r, "*  Outer 2D loop has ZERO area\n"), c.flagged) << c.what;
        EXPECT_EQ(has(r, "* Domain 0 of Face based on CYLINDER\n"), !c.flagged) << c.what;
        EXPECT_TRUE(has(r, "   Null geometry edge\n")) << c.what;
    }
}

// On our cylinder the angle is v (0 .. 2 pi): a loop of one (u,v) curve from (5, 0) to (5, 2 pi)
// runs once round, its two ends one point on the surface; on a plane the same curve is a
// stroke 2 pi long.
TEST_F(Face_Report_Test, ALoopOnceRoundTheCylindersAngleClosesOnTheSurface)
{
    struct Case {
        const char* what;
        brep_fixtures::Face_Spec spec;
        bool cylinder;
    } cases[] = {
        {"cylinder", brep_fixtures::cylinder_face(5, {0, 0, 0}, {0, 0, 10, TWO_PI}), true},
        {"plane", brep_fixtures::plane_face({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 10, 10}),
         false},
    };
    for (const Case& c : cases) {
        Brep_Model m;
        one_turn(&m, c.spec);
        GCO_Face* f = m.rec<GCO_Face>(m.face_ids[0]);
        free_pcurve(&f->edgecurve[0]);
        f->edgecurve[0] = brep_fixtures::uv_segment(5, 0, 5, TWO_PI);
        const std::string r = report(m, FACE_REPORT_PLAIN);
        EXPECT_EQ(has(r, "may have reversed 2D edges"), !c.cylinder) << c.what << r;
        EXPECT_EQ(has(r, "*  Outer 2D loop has ZERO area\n"), !c.cylinder) << c.what;
        EXPECT_EQ(has(r, "     Distance between its end points = 6.2831853071796\n"
                         "*      Expecting 3D edge to be NULL or CLOSED\n"),
                  c.cylinder)
            << c.what;
        EXPECT_TRUE(has(r, "   Null geometry edge\n")) << c.what;
        EXPECT_EQ(has(r, "*    This DOES NOT agree with 2D edge\n"), !c.cylinder) << c.what;
    }
}

// The 3D part names the curve's kind by its conic letter; a letter, a curve slot or an edge id of
// no known kind is starred, and the rest of the entry goes on without the curve's ends.
TEST_F(Face_Report_Test, EveryCurveKindIsNamedAndAnUnknownOneStarred)
{
    struct Case {
        char letter;
        const char* line;
    } cases[] = {
        {'e', "     Curve type : ELLIPSE\n"},
        {'h', "     Curve type : HYPERBOLA\n"},
        {'p', "     Curve type : PARABOLA\n"},
        {'x', "*    UNRECOGNISED conic type 120\n"},
    };
    for (const Case& c : cases) {
        Brep_Model m;
        ASSERT_EQ(brep_fixtures::build_one_shell_brep(
                      {brep_fixtures::cylinder_face(5, {0, 0, 0}, {0, 0, 10, 1.5})}, &m),
                  0);
        const GCO_Face* f = m.rec<GCO_Face>(m.face_ids[0]);
        GCO_Conic* arc = m.rec<GCO_Conic>(m.rec<GCO_Edge>(f->edgeptr[1])->curvid);
        ASSERT_NE(arc, nullptr) << "the side at u = 10 is an arc";
        arc->type = c.letter;
        const std::string r = report(m, FACE_REPORT_PLAIN);
        const size_t second = r.find("   2D edge   1\n"), third = r.find("   2D edge   2\n");
        const std::string entry = r.substr(second, third - second);
        EXPECT_TRUE(has(entry, c.line)) << c.letter << entry;
        EXPECT_EQ(has(entry, "     Curve type : ARC\n"), false) << c.letter;
    }
    Brep_Model m;
    square(&m);
    GCO_Face* f = m.rec<GCO_Face>(m.face_ids[0]);
    GCO_Edge* e = m.rec<GCO_Edge>(f->edgeptr[0]);
    const int curve = e->curvid;
    e->curvid = e->vertid[0]; // a vertex in the curve's place
    std::string r = report(m, FACE_REPORT_PLAIN);
    EXPECT_TRUE(has(r, "*    UNRECOGNISED curve type 23\n"
                       "     Start vertex : (gco_id = "))
        << r;
    EXPECT_TRUE(has(r, "*    UNABLE to obtain max deviation of 3D edge from surface curve\n"
                       "*    UNABLE to obtain max deviation of 3D edge from surface\n"));
    e->curvid = curve;
    const int edge = f->edgeptr[0];
    f->edgeptr[0] = f->surfid; // an edge id naming the plane
    r = report(m, FACE_REPORT_PLAIN);
    EXPECT_TRUE(has(r, "   3D edge curve  0 (gco_id = 2,   Name = )\n"
                       "*    UNRECOGNISED curve type 22\n"
                       "   2D edge   1\n"))
        << r;
    f->edgeptr[0] = edge;
}

TEST_F(Face_Report_Test, AReversedUvCurveAndACurveOffTheSurfaceAreStarred)
{
    Brep_Model m;
    square(&m);
    GCO_Face* f = m.rec<GCO_Face>(m.face_ids[0]);
    // The second (u,v) curve runs from (10, 10) down to (10, 0).
    reverse_pcurve(&f->edgecurve[1]);
    std::string r = report(m, FACE_REPORT_PLAIN);
    EXPECT_TRUE(has(r, "* Domain [0] may have reversed 2D edges\n"
                       "    Gap of 10.000000 between edges [1] and [0]\n"))
        << r;
    EXPECT_TRUE(has(r, "     Edge start DOES NOT match end point of previous 2D edge\n"
                       "       Current start point   10.000000 10.000000\n"
                       "       Previous end point    10.000000 0.000000\n"
                       "       Gap = 10.000000\n"));
    reverse_pcurve(&f->edgecurve[1]);
    // The first edge raised 0.5 off the plane.
    GCO_Edge* e = m.rec<GCO_Edge>(f->edgeptr[0]);
    GCO_String* line = m.rec<GCO_String>(e->curvid);
    for (int i = 0; i < 2; ++i) line->sections[0].points[3 * i + 2] = 0.5;
    r = report(m, FACE_REPORT_PLAIN);
    EXPECT_TRUE(has(r, "*    Max deviation from surface curve = 0.5000000000000\n")) << r;
    EXPECT_TRUE(has(r, "*    Max deviation from surface = 0.5000000000000\n"));
}

TEST_F(Face_Report_Test, APsurfaceFaceIsCheckedForDegeneracyCreasesAndItsSegmentEnds)
{
    Brep_Model m;
    ASSERT_EQ(brep_fixtures::build_one_shell_brep(
                  {brep_fixtures::cubic_psurface_face({0, 0, 0}, {0, 0, 2, 2})}, &m),
              0);
    const int surface = m.rec<GCO_Face>(m.face_ids[0])->surfid;
    ASSERT_EQ(add_named_int_attribute(m.slots(), surface, GCO_ATTR_PDEGEN_CODE, "PDEGEN", 6), 0);
    std::string r;
    // The edge curves are pcurves already: nothing temporary to release.
    EXPECT_FALSE(
        has(quillon_test::stdout_of([&] { r = report(m, FACE_REPORT_DETAILS); }), "GCO_ERR"));
    EXPECT_TRUE(has(r, "  Surface type PSURFACE\n"
                       "   Not degenerate at umin or umax\n"
                       "   Not degenerate at vmin or vmax\n"
                       "*  Surface is PARTIALLY DEGENERATE\n"
                       "*  Surface may be C1 DISCONTINUOUS\n"
                       "Checking Uknotslist:\n"))
        << r;
    // The net spans x 0 .. 6 and y 0 .. 4 with a crease at x = 3. The first entry runs forwards
    // along y = 0, the third backwards along y = 4: each lists its 3D segment ends in its own
    // order, the ends meeting the (u,v) segment's ends and the crease meeting none.
    EXPECT_TRUE(has(r, "     Points from 3D edge seg end points :-\n     Number of points = 3\n"
                       "     0.000000 0.000000 0.000000  matches (1)\n"
                       "     3.000000 0.000000 "))
        << r;
    const size_t third = r.find("   2D edge   2\n"), fourth = r.find("   2D edge   3\n");
    const std::string backwards = r.substr(third, fourth - third);
    EXPECT_TRUE(has(backwards, "     Number of points = 3\n     6.000000 4.000000 ")) << backwards;
    EXPECT_TRUE(has(backwards, " No match\n     0.000000 4.000000 0.000000  matches (2)\n"));
    EXPECT_EQ(count_of(r, " No match\n"), 4);
}

TEST_F(Face_Report_Test, DeviationMeasuresTellTheMissingGeometryFromAFailure)
{
    Brep_Model m;
    square(&m);
    GCO_Face* f = m.rec<GCO_Face>(m.face_ids[0]);
    Edge_Curve_Deviation dc{};
    Edge_Surface_Deviation ds{};
    const int n = m.block.num_ents;
    ASSERT_EQ(edge_deviation_from_surface_curve(m.slots(), n, f, 0, 0.001, &dc), 0);
    EXPECT_NEAR(dc.deviation, 0.0, 1e-12);
    EXPECT_NEAR(dc.surface_distance, 0.0, 1e-12);
    ASSERT_EQ(edge_deviation_from_surface(m.slots(), n, f, 1, 0.001, &ds), 0);
    EXPECT_NEAR(ds.deviation, 0.0, 1e-12);
    // The line (10, 0) to (10, 10) sampled at 0.005 first: its first sample, equal distances
    // later keeping it.
    EXPECT_NEAR(ds.param, 0.005, 1e-12);
    EXPECT_NEAR(ds.edge_point.y, 0.05, 1e-9);

    GCO_Pcurve* kept = f->edgecurve[0];
    f->edgecurve[0] = nullptr;
    EXPECT_EQ(edge_deviation_from_surface_curve(m.slots(), n, f, 0, 0.001, &dc), -2);
    f->edgecurve[0] = kept;
    const int edge = f->edgeptr[0];
    f->edgeptr[0] = 0;
    EXPECT_EQ(edge_deviation_from_surface(m.slots(), n, f, 0, 0.001, &ds), -2);
    f->edgeptr[0] = edge;
    // An edge whose curve slot holds a vertex cannot be measured.
    GCO_Edge* e = m.rec<GCO_Edge>(edge);
    const int curve = e->curvid;
    e->curvid = e->vertid[0];
    EXPECT_EQ(edge_deviation_from_surface(m.slots(), n, f, 0, 0.001, &ds), -1);
    EXPECT_EQ(edge_deviation_from_surface_curve(m.slots(), n, f, 0, 0.001, &dc), -1);
    e->curvid = curve;
}

TEST_F(Face_Report_Test, SphereFramesInnerLoopsAndUnknownSurfacesAreTold)
{
    {
        Brep_Model m;
        ASSERT_EQ(brep_fixtures::build_one_shell_brep(
                      {brep_fixtures::sphere_face(5, {0, 0, 0}, {-1, 0, 1, 1.5})}, &m),
                  0);
        // The frame's y axis is the axis crossed with the reference axis, z x x.
        EXPECT_TRUE(has(report(m, FACE_REPORT_DETAILS),
                        "  Surface type SPHERE\n  radius = 5.000000\n"
                        "  org    = (0.000000, 0.000000, 0.000000)\n"
                        "  xvec   = (1.000000, 0.000000, 0.000000)\n"
                        "  yvec   = (0.000000, 1.000000, 0.000000)\n"
                        "  zvec   = (0.000000, 0.000000, 1.000000)\n\n"));
    }
    Brep_Model m;
    square(&m);
    GCO_Face* f = m.rec<GCO_Face>(m.face_ids[0]);
    // A second domain: an inner square run anticlockwise, as the outer loop runs, and larger
    // than it in area; then the surface slot emptied of its kind.
    f->ndom = 2;
    f->nedges = static_cast<int32_t*>(realloc(f->nedges, 2 * sizeof(int32_t)));
    f->nedges[1] = 4;
    f->edgeptr = static_cast<int32_t*>(realloc(f->edgeptr, 8 * sizeof(int32_t)));
    f->direction = static_cast<int32_t*>(realloc(f->direction, 8 * sizeof(int32_t)));
    f->edgecurve = static_cast<GCO_Pcurve**>(realloc(f->edgecurve, 8 * sizeof(GCO_Pcurve*)));
    const double c[5][2] = {{-1, -1}, {11, -1}, {11, 11}, {-1, 11}, {-1, -1}};
    for (int k = 0; k < 4; ++k) {
        f->edgeptr[4 + k] = 0;
        f->direction[4 + k] = 1;
        f->edgecurve[4 + k] = brep_fixtures::uv_segment(c[k][0], c[k][1], c[k + 1][0], c[k + 1][1]);
    }
    const std::string r = report(m, FACE_REPORT_PLAIN);
    EXPECT_TRUE(has(r, "Domain 1\n*  Inner loop is ANTI-CLOCKWISE\n"
                       "*  Inner 2D loop has GREATER area than outer loop\n"))
        << r;
    EXPECT_FALSE(has(r, "Outer loop is CLOCKWISE"));
    m.slots()[f->surfid].header->entity_type = GCO_EMPTY;
    EXPECT_TRUE(has(report(m, FACE_REPORT_PLAIN), "* UNRECOGNISED surface type 0\n"));
    m.slots()[f->surfid].header->entity_type = GCO_PLANE;
}

// A second domain of one vertex-loop entry without a (u,v) curve: the loop has no curve to end
// on and its entry tells only the vertex.
TEST_F(Face_Report_Test, AVertexLoopTellsItsPointAndHasNoUvCurve)
{
    Brep_Model m;
    square(&m);
    GCO_Face* f = m.rec<GCO_Face>(m.face_ids[0]);
    const int vertex = m.rec<GCO_Edge>(f->edgeptr[0])->vertid[1]; // at (10, 0, 0)
    f->ndom = 2;
    f->nedges = static_cast<int32_t*>(realloc(f->nedges, 2 * sizeof(int32_t)));
    f->nedges[1] = 1;
    f->edgeptr = static_cast<int32_t*>(realloc(f->edgeptr, 5 * sizeof(int32_t)));
    f->direction = static_cast<int32_t*>(realloc(f->direction, 5 * sizeof(int32_t)));
    f->edgecurve = static_cast<GCO_Pcurve**>(realloc(f->edgecurve, 5 * sizeof(GCO_Pcurve*)));
    f->edgeptr[4] = -vertex;
    f->direction[4] = 1;
    f->edgecurve[4] = nullptr;
    const std::string r = report(m, FACE_REPORT_POINTS);
    const std::string v = std::to_string(-vertex);
    EXPECT_TRUE(has(r, "Domain 1\n*  Inner 2D loop has ZERO area\n"
                       "   face->nedges[1] = 1\n"
                       "   Index range of edges in this domain: 4 to 4\n"
                       "   but face->curvelist[4] = NULL\n"
                       "   2D edge   0\n"
                       "     Null 2D edge\n"
                       "   3D edge curve  0 (gco_id = " +
                           v +
                           ")\n"
                           "   Edge is a VERTEX LOOP\n"
                           "     10.000000 0.000000 0.000000\n"
                           "---------------------- END"))
        << r;
}

// An entry with its edge but no (u,v) curve has nothing to measure the edge against; a face
// whose solid slot is empty says so.
TEST_F(Face_Report_Test, AnEdgeWithoutItsUvCurveIsMeasuredOnlyAgainstTheSurface)
{
    Brep_Model m;
    square(&m);
    GCO_Face* f = m.rec<GCO_Face>(m.face_ids[0]);
    free_pcurve(&f->edgecurve[0]);
    f->solid = m.block.num_ents + 3;
    const std::string r = report(m, FACE_REPORT_PLAIN);
    const size_t first = r.find("   2D edge   0\n"), second = r.find("   2D edge   1\n");
    const std::string entry = r.substr(first, second - first);
    EXPECT_TRUE(has(entry, "     Null 2D edge\n   3D edge curve  0 (gco_id = ")) << entry;
    EXPECT_TRUE(has(entry, "     2D edge NULL, no 3D edge deviation calculated\n"
                           "     Max deviation from surface = 0.0000000000000\n"));
    EXPECT_TRUE(has(entry, "     2D edge NULL, no edge synchronization calculated\n"));
    EXPECT_FALSE(has(entry, "Edge start is EQUAL to its surface point")) << "no surface ends";
    EXPECT_TRUE(has(r, "Belongs to BREPSOL = " + std::to_string(m.block.num_ents + 3) +
                           ", but its not currently defined\n"));
}

// The curve meets its surface points but the edge's vertices sit at its other ends.
TEST_F(Face_Report_Test, VerticesAtTheWrongEndsOfTheirEdgeAreStarred)
{
    Brep_Model m;
    square(&m);
    GCO_Edge* e = m.rec<GCO_Edge>(m.rec<GCO_Face>(m.face_ids[0])->edgeptr[0]);
    std::swap(e->vertid[0], e->vertid[1]);
    const std::string r = report(m, FACE_REPORT_PLAIN);
    EXPECT_EQ(count_of(r, "*    Vertices associated with WRONG ends of 3D edge\n"), 1) << r;
    EXPECT_FALSE(has(r, "WRONG direction"));
    EXPECT_FALSE(has(r, "Edgedirn flag is WRONG"));
}

TEST_F(Face_Report_Test, AnEdgeOfTwoFacesNamesTheOtherOne)
{
    struct Case {
        int first, second;
    } cases[] = {{1, 7}, {7, 1}};
    for (const Case& c : cases) {
        Brep_Model m;
        square(&m);
        GCO_Edge* e = m.rec<GCO_Edge>(m.rec<GCO_Face>(m.face_ids[0])->edgeptr[0]);
        e->nface = 2;
        e->faceid[0] = c.first;
        e->faceid[1] = c.second;
        EXPECT_EQ(count_of(report(m, FACE_REPORT_PLAIN), "       Shared with Face 7\n"), 1)
            << c.first;
    }
}

// The psurface face's net (x 0 .. 6 over u, y 0 .. 4 over v) with a side drawn together into a
// point: the degenerate side and its point, and each edge end within 5 x tol of it.
TEST_F(Face_Report_Test, ADegenerateSideIsToldWithTheEdgeEndsAtItsPoint)
{
    const std::string umax_point = "6.000000 4.000000 0.091319";
    struct Case {
        const char* what;
        bool umin, umax, vmin;
        std::string lines;
        int near_umin, near_umax;
    } cases[] = {
        {"umin", true, false, false,
         "*  DEGENERATE at umin\n    Degenerate point is      0.000000 0.000000 0.000000\n"
         "   Not degenerate at vmin or vmax\n",
         2, 0},
        {"umax", false, true, false,
         "*  DEGENERATE at umax\n    Degenerate point is      " + umax_point + "\n", 0, 2},
        {"both", true, true, false,
         "*  DEGENERATE at umin & umax\n"
         "    Degenerate points are    0.000000 0.000000 0.000000\n"
         "                             " +
             umax_point + "\n",
         2, 2},
        {"vmin", false, false, true,
         "   Not degenerate at umin or umax\n*  DEGENERATE at vmin\n"
         "    Degenerate point is      0.000000 0.000000 0.000000\n",
         0, 0},
    };
    for (const Case& c : cases) {
        Brep_Model m;
        ASSERT_EQ(brep_fixtures::build_one_shell_brep(
                      {brep_fixtures::cubic_psurface_face({0, 0, 0}, {0, 0, 2, 2})}, &m),
                  0);
        GCO_Psurface* s = m.rec<GCO_Psurface>(m.rec<GCO_Face>(m.face_ids[0])->surfid);
        const double* last = s->rows[s->nrows - 1] + 4 * (s->ncols - 1);
        const double top[3] = {last[0], last[1], last[2]};
        for (int i = 0; i < s->nrows; ++i)
            for (int j = 0; j < s->ncols; ++j) {
                double* p = s->rows[i] + 4 * j;
                const bool zero = (c.umin && j == 0) || (c.vmin && i == 0);
                if (zero) p[0] = p[1] = p[2] = 0.0;
                if (c.umax && j == s->ncols - 1) std::copy(top, top + 3, p);
            }
        const std::string r = report(m, FACE_REPORT_PLAIN);
        EXPECT_TRUE(has(r, c.lines)) << c.what << r;
        EXPECT_EQ(count_of(r, "*    Edge start is within 5*tol of umin degeneracy\n"
                              "       Distance is 0.000000\n") +
                      count_of(r, "*    Edge end is within 5*tol of umin degeneracy\n"
                                  "       Distance is 0.000000\n"),
                  c.near_umin)
            << c.what;
        EXPECT_EQ(count_of(r, "*    Edge start is within 5*tol of umax degeneracy\n") +
                      count_of(r, "*    Edge end is within 5*tol of umax degeneracy\n"),
                  c.near_umax)
            << c.what;
    }
}

// On a cylinder (v the angle, 0 .. 2 pi) a (u,v) curve from v = 6 to v = 7 runs past v-max: the
// point of the crossing's sample is carried to the 3D part, where the edge's chord, ending at
// that point, lies beyond the surface's edge at v = 2 pi by the chord 10 sin((7 - 2 pi) / 2).
TEST_F(Face_Report_Test, ACurvePastTheSurfaceBoxIsFollowedToItsThreeDCurve)
{
    Brep_Model m;
    ASSERT_EQ(brep_fixtures::build_one_shell_brep(
                  {brep_fixtures::cylinder_face(5, {0, 0, 0}, {0, 0, 10, 1.5})}, &m),
              0);
    GCO_Face* f = m.rec<GCO_Face>(m.face_ids[0]);
    free_pcurve(&f->edgecurve[0]);
    f->edgecurve[0] = brep_fixtures::uv_segment(5, 6, 5, 7);
    f->direction[0] = 1;
    GCO_Edge* e = m.rec<GCO_Edge>(f->edgeptr[0]);
    GCO_String* chord = m.rec<GCO_String>(e->curvid);
    ASSERT_NE(chord, nullptr);
    const double ends[6] = {5 * std::cos(6.0), 5 * std::sin(6.0), 5,
                            5 * std::cos(7.0), 5 * std::sin(7.0), 5};
    std::copy(ends, ends + 6, chord->sections[0].points);
    const std::string r = report(m, FACE_REPORT_PLAIN);
    EXPECT_TRUE(has(r, "*    Curve GOES BEYOND v-max boundary of surface\n"
                       "       Point index [19] of 20, u,v = (5.000000, 7.000000)\n"))
        << r;
    // B is S(5, 2 pi): its y, sin 2 pi times 5, may print as -0.000000.
    EXPECT_TRUE(has(r, "*    3D curve is BEYOND edge of surface by 3.507832\n"
                       "       Point on 3D curve is (3.769511,3.284933,5.000000)\n"
                       "       Point on surf edge is (5.000000,"))
        << r;
    EXPECT_TRUE(has(r, "0.000000,5.000000)\n"
                       "       Point on surf from 2D edge is (3.769511,3.284933,5.000000)\n"));
    EXPECT_EQ(count_of(r, "BEYOND edge of surface"), 1) << "only the entry that crossed";
}

// A curve of four distinct knots (0, 1, 3, 4) is sampled ten times a span, each span's steps a
// tenth of its share of the range; fewer knots give the 41 fixed samples.
TEST_F(Face_Report_Test, DeviationSamplesFollowTheKnotSpansFromFourKnotsOn)
{
    const double pts[24] = {0, 0, 0, 1, 1, 0, 0, 1, 2, 0, 0, 1, 3, 0, 0, 1, 4, 0, 0, 1, 5, 0, 0, 1};
    const double knots[8] = {0, 0, 0, 1, 3, 4, 4, 4}, origin[3] = {0, 0, 0}, ext[2] = {0, 4};
    GCO_Pcurve* pc =
        create_pcurve(GCO_PCURVE_NURBS, 3, 6, pts, knots, origin, 0, ext, 0, 0, 0, 1, 0);
    ASSERT_NE(pc, nullptr);
    const std::vector<double> t = deviation_samples(pc);
    ASSERT_EQ(t.size(), 31u);
    EXPECT_EQ(t[0], 0.0);
    const double steps[3] = {0.025, 0.05, 0.025};
    for (size_t i = 1; i < t.size(); ++i)
        EXPECT_NEAR(t[i] - t[i - 1], steps[(i - 1) / 10], 1e-12) << i;
    EXPECT_NEAR(t.back(), 1.0, 1e-12);
    free_pcurve(&pc);

    GCO_Pcurve* line = brep_fixtures::uv_segment(0, 0, 1, 0);
    const std::vector<double> few = deviation_samples(line);
    ASSERT_EQ(few.size(), 41u);
    EXPECT_EQ(few[0], 0.005);
    EXPECT_EQ(few[1], 0.025);
    EXPECT_DOUBLE_EQ(few[39], 0.975);
    EXPECT_EQ(few[40], 0.995);
    free_pcurve(&line);
}

} // namespace
