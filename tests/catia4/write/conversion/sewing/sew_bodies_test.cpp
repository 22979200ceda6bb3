// The sewing run: its refusals, the small-feature and sliver passes, and the round trip of the
// topology of closed and open bodies split into face bodies and sewn again.
#include "catia4/write/conversion/sewing/sew_bodies.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "catia4/write/conversion/sewing/face_body_split.h"
#include "catia4/write/write_keywords.h"
#include "catia4/write/write_settings.h"
#include "gco/store/curve_records.h"
#include "gco/store/gco_header.h"
#include "gco/store/surface_records.h"
#include "gco/store/topology_records.h"
#include "geometry/edge_curves/face_edge_data.h"
#include "tests/support/breps/closed_breps.h"
#include "tests/support/progress_capture.h"
#include "tests/support/breps/sew_fixtures.h"

namespace {

using brep_fixtures::Brep_Model;
using sew_fixtures::count_topology;
using sew_fixtures::Sheet_Builder;

// The sewing tolerance of all SewBodies tests. Strip widths and curve shifts below are given as
// multiples of it, so they keep their place relative to the limits if it changes.
constexpr double kTol = 0.001;

// Stands in for the short-edge pass: 0 reports success, and the block stays as it was, so a test
// sees the effect of the sewing alone.
int no_short_edges(GCO_Block*, int, double)
{
    return 0;
}
int failing_short_edges(GCO_Block*, int, double)
{
    // Any result but 0 would do as a failure here; the Refusals test expects the run to turn it
    // into SEW_SMALL_FEATURES_FAILED.
    return 1;
}
// Every face of the body gone, as when all of them were small.
int all_faces_small(GCO_Block* block, int body, double)
{
    // Only the count is cleared. The faces and the faceid array stay in the block, and the 0
    // returned below reports success, so the run has to notice the empty body by itself.
    static_cast<GCO_Brep*>(block->gco_data[body].entity)->nfaces[0] = 0;
    return 0;
}
// The sliver leaves the body's face list.
int drop_sliver(GCO_Block* block, int body, int face, double)
{
    // Closes the gap in place: dropping 8 from {7, 8, 9} moves 9 down and leaves {7, 9} with a
    // count of 2. Copying forwards is valid although the ranges overlap, since the target starts
    // before the source. A face that is not listed gives -1 and changes nothing.
    GCO_Brep* b = static_cast<GCO_Brep*>(block->gco_data[body].entity);
    int* end = b->faceid + b->nfaces[0];
    int* at = std::find(b->faceid, end, face);
    if (at == end) return -1;
    std::copy(at + 1, end, at);
    --b->nfaces[0];
    return 0;
}

// The steps a normal run needs. A default Sew_Feature_Steps is not enough: the Refusals test shows
// that it makes the run fail.
Sew_Feature_Steps plain_steps()
{
    Sew_Feature_Steps s;
    s.delete_short_edges = no_short_edges;
    s.remove_sliver_face = drop_sliver;
    return s;
}

// The face bodies of a split solid, in the solid's face order.
std::vector<int> split_bodies(Brep_Model* m)
{
    // EXPECT rather than ASSERT, because a fatal assertion can only be used in a function
    // returning void. Entry i of the result is the body of face_ids[i], which the tests use to
    // pick faces by position.
    EXPECT_EQ(try_split_brep_into_face_bodies(&m->block, m->solid_id), FACE_SPLIT_OK);
    std::vector<int> out;
    for (int f : m->face_ids) out.push_back(m->rec<GCO_Face>(f)->solid);
    return out;
}

// Outcome of one run: the return code and the ids of the resulting bodies, which are left empty
// when the code is not 0.
struct Sewn {
    int result;
    std::vector<int> bodies;
};

// The list is taken by value because the run writes its resulting bodies over the entries and
// their number into count. The copy is then cut to that number, and the caller's vector still
// holds the face bodies that went in. Progress text is captured and dropped; tests that look at it
// call sew_bodies_catia themselves.
Sewn sew(GCO_Block* block, std::vector<int> list, const Sew_Feature_Steps& steps = plain_steps())
{
    int count = static_cast<int>(list.size());
    quillon_test::Progress_Capture capture;
    int rc = 0;
    capture.written([&] { rc = sew_bodies_catia(block, list.data(), &count, kTol, steps); });
    list.resize(static_cast<size_t>(rc == 0 ? count : 0));
    return Sewn{rc, list};
}

int type_of(const GCO_Block& b, int id)
{
    return b.gco_data[id].header->entity_type;
}

// Splitting and sewing must cancel out: with all face bodies in the list, the counts of vertices,
// edges and faces return to those of the solid. With one left out, the same steps must give an
// open body instead.
TEST(SewBodies, RoundTripKeepsTheTopologyOfClosedAndOpenBodies)
{
    struct Case {
        const char* name;
        int (*build)(Brep_Model*);
        size_t drop; // face bodies left out of the sewing (from the end)
        int type, complet;
    } cases[] = {
        {"cube", [](Brep_Model* m) { return closed_breps::build_cube(2.0, m); }, 0, GCO_BREP, 0},
        {"capped cylinder",
         [](Brep_Model* m) { return closed_breps::build_capped_cylinder(1.0, 2.0, m); }, 0,
         GCO_BREP, 0},
        {"box missing a face", [](Brep_Model* m) { return closed_breps::build_cube(2.0, m); }, 1,
         GCO_OPEN_SOLID, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Brep_Model m;
        ASSERT_EQ(c.build(&m), 0);
        // Taken before the split, which doubles the shared edges and multiplies the vertices.
        const auto before = count_topology(m.block, {m.solid_id});
        const int slots_before = m.block.num_ents;
        std::vector<int> bodies = split_bodies(&m);
        // Bodies left off the list stay in the block unsewn. The counts below look only at the
        // resulting bodies, so the omitted face does not enter them.
        bodies.resize(bodies.size() - c.drop);
        const Sewn s = sew(&m.block, bodies);
        ASSERT_EQ(s.result, 0);
        ASSERT_EQ(s.bodies.size(), 1u);
        const int body = s.bodies[0];
        EXPECT_EQ(type_of(m.block, body), c.type);
        EXPECT_EQ(m.rec<GCO_Brep>(body)->complet, c.complet);
        const auto after = count_topology(m.block, s.bodies);
        if (c.drop == 0) {
            EXPECT_EQ(after.vertices, before.vertices);
            EXPECT_EQ(after.edges, before.edges);
            EXPECT_EQ(after.faces, before.faces);
            EXPECT_TRUE(sew_fixtures::edges_used_twice_oppositely(m.block, s.bodies));
        } else {
            // Five faces of a box still touch all 8 corners and all 12 edges; the 4 edges around
            // the gap just have one face each.
            EXPECT_EQ(after.vertices, 8);
            EXPECT_EQ(after.edges, 12);
            EXPECT_EQ(after.faces, 5);
        }
        // The body takes a freed slot rather than growing the block.
        EXPECT_LT(body, slots_before + 45);
        EXPECT_TRUE(gco_slot_is_free(m.block.gco_data[body]) == false);
    }
}

TEST(SewBodies, TwoFacesSharingALineMakeOneSheetBody)
{
    Brep_Model m;
    ASSERT_EQ(closed_breps::build_cube(1.0, &m), 0);
    const std::vector<int> bodies = split_bodies(&m);
    // Faces 0 (bottom) and 2 (front) share the edge along x.
    const Sewn s = sew(&m.block, {bodies[0], bodies[2]});
    ASSERT_EQ(s.result, 0);
    ASSERT_EQ(s.bodies.size(), 1u);
    EXPECT_EQ(type_of(m.block, s.bodies[0]), GCO_OPEN_SOLID);
    EXPECT_EQ(m.rec<GCO_Brep>(s.bodies[0])->complet, 1);
    const auto t = count_topology(m.block, s.bodies);
    // Two squares have 4 + 4 vertices and 4 + 4 edges. Sharing one side saves 2 vertices and 1
    // edge, which leaves 6 and 7.
    EXPECT_EQ(t.vertices, 6);
    EXPECT_EQ(t.edges, 7);
    // The listed bodies were emptied.
    for (int b : {bodies[0], bodies[2]})
        if (b != s.bodies[0]) {
            EXPECT_EQ(m.block.gco_data[b].entity, nullptr);
        }
}

TEST(SewBodies, NeighbourRunningTheSameWayIsReversed)
{
    Brep_Model m;
    ASSERT_EQ(closed_breps::build_cube(1.0, &m), 0);
    const std::vector<int> bodies = split_bodies(&m);
    GCO_Face* f = m.rec<GCO_Face>(m.face_ids[3]);
    f->dirn = -1; // its loop still runs as before: every shared edge now has product +1
    const Sewn s = sew(&m.block, bodies);
    ASSERT_EQ(s.result, 0);
    ASSERT_EQ(s.bodies.size(), 1u);
    // The odd face is turned to suit its neighbours, not the neighbours to suit it. Once it is
    // back at 1 the edges run oppositely again and the body can close.
    EXPECT_EQ(f->dirn, 1);
    EXPECT_EQ(type_of(m.block, s.bodies[0]), GCO_BREP);
}

TEST(SewBodies, Refusals)
{
    Brep_Model m;
    ASSERT_EQ(closed_breps::build_cube(1.0, &m), 0);
    const std::vector<int> bodies = split_bodies(&m);
    const int count = m.block.num_ents;
    // It is faces that count here, not list entries: a single entry with one face is too few,
    // while the single entry with two faces in MoreGroupsThanListEntries gets past this check.
    EXPECT_EQ(sew(&m.block, {}).result, SEW_TOO_FEW_FACES);
    EXPECT_EQ(sew(&m.block, {bodies[1]}).result, SEW_TOO_FEW_FACES);
    // An id below the range, one past the last slot and a slot that holds a face. The good entry
    // in front shows that later entries are examined too.
    for (int bad : {-1, count, m.face_ids[0]})
        EXPECT_EQ(sew(&m.block, {bodies[0], bad}).result, SEW_BAD_ENTRY) << bad;
    Sew_Feature_Steps none;
    EXPECT_EQ(sew(&m.block, {bodies[0], bodies[1]}, none).result, SEW_SMALL_FEATURES_FAILED);
    Sew_Feature_Steps failing = plain_steps();
    failing.delete_short_edges = failing_short_edges;
    EXPECT_EQ(sew(&m.block, {bodies[0], bodies[1]}, failing).result, SEW_SMALL_FEATURES_FAILED);
    // After all these refusals the block must not have grown, and the first body must still be an
    // open solid.
    EXPECT_EQ(m.block.num_ents, count);
    EXPECT_EQ(type_of(m.block, bodies[0]), GCO_OPEN_SOLID);
}

TEST(SewBodies, MoreGroupsThanListEntries)
{
    Brep_Model m;
    ASSERT_EQ(closed_breps::build_cube(1.0, &m), 0);
    const std::vector<int> bodies = split_bodies(&m);
    // Opposite faces (bottom and top) in one body: two groups for one entry.
    GCO_Brep* b = m.rec<GCO_Brep>(bodies[0]);
    // Both faces now sit in one listed body, but they share no edge and so cannot be sewn into one
    // group. Since the results go back into the caller's list, one entry has no room for two
    // bodies.
    b->nfaces[0] = 2;
    // The list is enlarged with realloc to hold a second id. The result goes into b->faceid only
    // after the null check, so a failed call does not lose the old array.
    int* faces = static_cast<int*>(std::realloc(b->faceid, 2 * sizeof(int)));
    ASSERT_NE(faces, nullptr);
    b->faceid = faces;
    faces[1] = m.face_ids[1];
    EXPECT_EQ(sew(&m.block, {bodies[0]}).result, SEW_TOO_MANY_GROUPS);
}

TEST(SewBodies, SmallFeaturesThatRemoveEveryFaceLeaveNoBody)
{
    Brep_Model m;
    ASSERT_EQ(closed_breps::build_cube(1.0, &m), 0);
    const std::vector<int> bodies = split_bodies(&m);
    Sew_Feature_Steps steps = plain_steps();
    steps.delete_short_edges = all_faces_small;
    std::vector<int> list = bodies;
    int count = static_cast<int>(list.size());
    quillon_test::Progress_Capture capture;
    // Having nothing left to sew is no error: the run returns 0, sets the count to 0 and says so
    // in the progress text.
    const std::string text = capture.written(
        [&] { EXPECT_EQ(sew_bodies_catia(&m.block, list.data(), &count, kTol, steps), 0); });
    EXPECT_EQ(count, 0);
    EXPECT_NE(text.find("Removal of small features has left no bodies for sewing\n"),
              std::string::npos);
    // The emptied bodies keep a header, which type_of reads, but their type is 0.
    for (int b : bodies) EXPECT_EQ(type_of(m.block, b), 0);
}

// Two unit squares apart and a thin strip of the given width beside them.
struct Strip_Model {
    Brep_Model m;
    // In the order of the polygons: the squares are entries 0 and 1, the strip is entry 2, which
    // the sliver test relies on for the message it expects.
    std::vector<int> bodies;
    int strip_face = 0;
    explicit Strip_Model(double width)
    {
        Sheet_Builder b(&m, false);
        const Vec3 o = sew_fixtures::origin(), x = sew_fixtures::x_axis(),
                   y = sew_fixtures::y_axis();
        // The pieces start at x = 0, 3 and 6 and do not touch, so no edges pair up and the number
        // of bodies changes only if the strip is removed.
        b.polygon({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, o, x, y);
        b.polygon({{3, 0, 0}, {4, 0, 0}, {4, 1, 0}, {3, 1, 0}}, o, x, y);
        strip_face =
            b.polygon({{6, 0, 0}, {6 + width, 0, 0}, {6 + width, 1, 0}, {6, 1, 0}}, o, x, y);
        b.finish();
        bodies = b.bodies;
    }
};

// The widths are 0.0005, 0.00105 and 0.0012, so the limit must lie above half the tolerance and no
// higher than 1.05 times it. Deleting the strip leaves 2 bodies, keeping it leaves 3, and the
// message must appear in the first case only.
TEST(SewBodies, SliverNarrowerThanTheLimitIsDeleted)
{
    struct Case {
        double width;
        bool deleted;
    } cases[] = {{0.5 * kTol, true}, {1.05 * kTol, false}, {1.2 * kTol, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        Strip_Model s(c.width);
        std::vector<int> list = s.bodies;
        int count = 3;
        quillon_test::Progress_Capture capture;
        const std::string text = capture.written([&] {
            EXPECT_EQ(sew_bodies_catia(&s.m.block, list.data(), &count, kTol, plain_steps()), 0);
        });
        EXPECT_EQ(count, c.deleted ? 2 : 3);
        const std::string line = "Sliver face id " + std::to_string(s.strip_face) + " width ";
        const bool said = text.find(line) != std::string::npos;
        EXPECT_EQ(said, c.deleted) << text;
        if (c.deleted) {
            EXPECT_NE(text.find(" deleted from body " + std::to_string(s.bodies[2]) +
                                " for sew process\n"),
                      std::string::npos);
        }
    }
}

// Two unit squares side by side; the left one's right side is split at its middle.
void split_side_squares(Sheet_Builder* b)
{
    const Vec3 o = sew_fixtures::origin(), x = sew_fixtures::x_axis(), y = sew_fixtures::y_axis();
    // The vertex at (1, 0.5) belongs to the left square alone, so its two edges of length 0.5 face
    // one edge of length 1 on the right.
    b->polygon({{0, 0, 0}, {1, 0, 0}, {1, 0.5, 0}, {1, 1, 0}, {0, 1, 0}}, o, x, y);
    b->polygon({{1, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1, 1, 0}}, o, x, y);
    b->finish();
}

TEST(SewBodies, SplitSideIsSewnAndItsVertexJoinedAwayWhileTheSettingIsOn)
{
    for (bool on : {true, false}) {
        SCOPED_TRACE(on);
        // The settings are global. Each pass starts from the defaults, and the reset after the
        // loop keeps the switched-off value from reaching later tests.
        reset_catia_write_settings();
        catia_write_settings.merge_sewn_edges = on;
        Brep_Model m;
        Sheet_Builder b(&m, false);
        split_side_squares(&b);
        const Sewn s = sew(&m.block, b.bodies);
        ASSERT_EQ(s.result, 0);
        ASSERT_EQ(s.bodies.size(), 1u);
        EXPECT_EQ(type_of(m.block, s.bodies[0]), GCO_OPEN_SOLID);
        const auto t = count_topology(m.block, s.bodies);
        EXPECT_EQ(t.faces, 2);
        // The left outline has 5 vertices and 5 edges; the right square adds 2 vertices and 3
        // edges, since its left side is shared in two pieces. That makes 7 and 8. Joining the two
        // pieces removes the middle vertex and one edge: 6 and 7.
        EXPECT_EQ(t.vertices, on ? 6 : 7);
        EXPECT_EQ(t.edges, on ? 7 : 8);
    }
    reset_catia_write_settings();
}

TEST(SewBodies, DebugModeTracesTheRun)
{
    // Setting the variable alone is not enough: apply_catia_write_environment carries the
    // environment over into the settings, so it is called again after unsetenv to turn the trace
    // off.
    setenv("KW_DEBUG_SEW_SOLID", "1", 1);
    apply_catia_write_environment();
    Brep_Model m;
    ASSERT_EQ(closed_breps::build_cube(1.0, &m), 0);
    std::vector<int> list = split_bodies(&m);
    int count = static_cast<int>(list.size());
    quillon_test::Progress_Capture capture;
    const std::string text = capture.written([&] {
        EXPECT_EQ(sew_bodies_catia(&m.block, list.data(), &count, kTol, plain_steps()), 0);
    });
    unsetenv("KW_DEBUG_SEW_SOLID");
    apply_catia_write_environment();
    for (const char* line : {"initial face data\n", "Vertex ", "matched to vertex", "Merge edge ",
                             "sewn solid body ", "final body list - 1 bodies\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line;
    // Read at every run: off again now.
    Brep_Model again;
    ASSERT_EQ(closed_breps::build_cube(1.0, &again), 0);
    // The second run needs a fresh cube, as the first one has already been sewn, and list and
    // count were overwritten with its result.
    list = split_bodies(&again);
    count = static_cast<int>(list.size());
    const std::string quiet = capture.written([&] {
        EXPECT_EQ(sew_bodies_catia(&again.block, list.data(), &count, kTol, plain_steps()), 0);
    });
    EXPECT_EQ(quiet.find("Merge edge "), std::string::npos);
}

} // namespace

namespace {

// Gives for each point the index of the earlier point it joins, or -1 if it stands for itself. The
// flag asks for the grid search instead of the plain comparison.
std::vector<int> matches_of(const std::vector<Vec3>& pts, double tol, bool grid)
{
    return match_vertex_positions(pts, tol, grid, nullptr, nullptr).match;
}

TEST(SewMatching, ToleranceBoundsEachAxisAndTheDistance)
{
    // A power of two is exact in binary, so the cases at exactly tol test the inclusive limit
    // without rounding. In the last case each axis differs by 0.8 tol, but the distance is 0.8 x
    // 1.414 = 1.13 tol.
    const double tol = 1.0 / 128;
    struct Case {
        Vec3 second;
        int match;
    } cases[] = {
        {{tol, 0, 0}, 0},
        {{0, 0, tol}, 0},
        {{tol * 1.0001, 0, 0}, -1},
        {{0, -tol * 1.0001, 0}, -1},
        {{tol * 0.8, tol * 0.8, 0}, -1}, // each axis in, distance out
    };
    for (const Case& c : cases) {
        // A third point far away gives the grid a box.
        const std::vector<Vec3> pts{{0, 0, 0}, c.second, {5, 5, 5}};
        for (bool grid : {true, false})
            EXPECT_EQ(matches_of(pts, tol, grid)[1], c.match)
                << c.second.x << " " << c.second.y << " " << grid;
    }
}

// The plain comparison serves as the reference: the grid may change the speed but not a single
// match. The flat pass puts every point at z = 2, so the box has no height.
TEST(SewMatching, GridAndPlainComparisonAgree)
{
    const double tol = 0.001;
    for (bool flat : {false, true}) {
        std::vector<Vec3> pts;
        // A fixed seed gives the same points on every run. The unsigned product wraps by
        // definition, and the shift drops the low bits, which are the least random in a generator
        // of this kind. Results lie in 0 up to but not including 1.
        unsigned seed = 12345;
        auto next = [&] {
            seed = seed * 1103515245u + 12345u;
            return double((seed >> 8) % 100000) / 100000.0;
        };
        for (int k = 0; k < 300; ++k) {
            const Vec3 p{next() * 10, next() * 10, flat ? 2.0 : next() * 10};
            pts.push_back(p);
            // A partner within the tolerance, and points on the box's top corner.
            if (k % 3 == 0) pts.push_back(Vec3{p.x + 0.4 * tol, p.y - 0.3 * tol, p.z});
        }
        pts.push_back(Vec3{10, 10, flat ? 2.0 : 10});
        pts.push_back(Vec3{10 - 0.5 * tol, 10, flat ? 2.0 : 10});
        const auto with_grid = matches_of(pts, tol, true);
        EXPECT_EQ(with_grid, matches_of(pts, tol, false)) << flat;
        // The last point joins the one just before it, at index size - 2.
        EXPECT_EQ(with_grid.back(), static_cast<int>(pts.size()) - 2);
        int matched = 0;
        for (int m : with_grid) matched += m >= 0 ? 1 : 0;
        // k % 3 == 0 holds for 100 of the 300 points, and the corner pair adds one. The exact
        // total also rules out chance matches between random points.
        EXPECT_EQ(matched, 101);
    }
}

TEST(SewMatching, VertexMatchingTwoPositionsJoinsTheFirstFound)
{
    const double tol = 0.01;
    // All on z = 0 and y = 0: no grid, positions compared in order.
    const std::vector<Vec3> pts{{0, 0, 0}, {1.5 * tol, 0, 0}, {0.75 * tol, 0, 0}};
    const Vertex_Matches m = match_vertex_positions(pts, tol, true, nullptr, nullptr);
    // The third point is 0.75 tol from both others, which are 1.5 tol apart and stay separate. It
    // joins index 0 and does not draw the two together. first lists the positions that stand for
    // themselves, and match_count runs parallel to it: one point joined position 0, none joined
    // position 1.
    EXPECT_EQ(m.match, (std::vector<int>{-1, -1, 0}));
    EXPECT_EQ(m.first, (std::vector<int>{0, 1}));
    EXPECT_EQ(m.match_count, (std::vector<int>{1, 0}));
}

// Square faces turning about the z axis at the angles (degrees), each with its side on the axis.
std::vector<int> fan_of_squares(Brep_Model* m, const std::vector<double>& degrees)
{
    Sheet_Builder b(m, false);
    for (double d : degrees) {
        const double a = d * std::acos(-1.0) / 180;
        const Vec3 u{std::cos(a), std::sin(a), 0}, v{0, 0, 1};
        // The corners go out along u, up, and back to the axis, so the side on the axis is the
        // closing one from (0,0,1) to (0,0,0). It becomes edge entry 3, which the pairing test
        // reads.
        b.polygon({{0, 0, 0}, {u.x, u.y, 0}, {u.x, u.y, 1}, {0, 0, 1}}, sew_fixtures::origin(), u,
                  v);
    }
    b.finish();
    return b.bodies;
}

// All squares have an edge at the same place, so position alone cannot tell which two belong
// together. Neighbours by angle are paired: 0 with 90 and 180 with 270 degrees. With five squares
// 0 goes with 45 and 90 with 180, and the one at 270 stays open.
TEST(SewBodies, CoincidentEdgesPairByTheDirectionIntoTheirFaces)
{
    struct Case {
        std::vector<double> degrees;
        std::vector<std::pair<int, int>> pairs; // faces by index
        int open_on_axis;
    } cases[] = {
        {{0, 90, 180, 270}, {{0, 1}, {2, 3}}, 0},
        {{0, 45, 90, 180, 270}, {{0, 1}, {2, 3}}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.degrees.size());
        Brep_Model m;
        const std::vector<int> bodies = fan_of_squares(&m, c.degrees);
        std::vector<int> faces;
        // The face ids are fetched before the sewing, because the listed bodies are emptied by it
        // while the faces live on.
        for (int b : bodies) faces.push_back(m.rec<GCO_Brep>(b)->faceid[0]);
        const Sewn s = sew(&m.block, bodies);
        ASSERT_EQ(s.result, 0);
        std::vector<std::pair<int, int>> pairs;
        int open = 0;
        for (size_t i = 0; i < faces.size(); ++i) {
            const GCO_Face* f = m.rec<GCO_Face>(faces[i]);
            const GCO_Edge* axis = m.rec<GCO_Edge>(f->edgeptr[3]);
            if (axis->nface == 1) {
                ++open;
                continue;
            }
            const int other = axis->faceid[0] == faces[i] ? axis->faceid[1] : axis->faceid[0];
            const int j =
                static_cast<int>(std::find(faces.begin(), faces.end(), other) - faces.begin());
            // A merged edge is met once from each of its faces; keeping only i < j records the
            // pair once.
            if (static_cast<int>(i) < j) pairs.emplace_back(static_cast<int>(i), j);
        }
        EXPECT_EQ(pairs, c.pairs);
        EXPECT_EQ(open, c.open_on_axis);
    }
}

TEST(SewBodies, FacesThatCannotBeOrientedAlikeMakeAnOpenBody)
{
    Brep_Model m;
    ASSERT_EQ(closed_breps::build_cube(1.0, &m), 0);
    const std::vector<int> bodies = split_bodies(&m);
    // One entry of one face turned: its edge then runs the same way in both faces, whatever the
    // face senses.
    GCO_Face* f = m.rec<GCO_Face>(m.face_ids[4]);
    // Turning the whole face would change the running sense of all four of its edges at once. With
    // three right and one wrong, either choice leaves a conflict, so the faces are still joined
    // into one body, but it cannot count as closed.
    f->direction[1] = -f->direction[1];
    const Sewn s = sew(&m.block, bodies);
    ASSERT_EQ(s.result, 0);
    ASSERT_EQ(s.bodies.size(), 1u);
    EXPECT_EQ(type_of(m.block, s.bodies[0]), GCO_OPEN_SOLID);
    EXPECT_EQ(m.rec<GCO_Brep>(s.bodies[0])->complet, 1);
}

TEST(SewBodies, SheetsTouchingAtACornerKeepAVertexEach)
{
    Brep_Model m;
    Sheet_Builder b(&m, false);
    const Vec3 o = sew_fixtures::origin(), x = sew_fixtures::x_axis(), y = sew_fixtures::y_axis();
    b.polygon({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, o, x, y);
    b.polygon({{1, 1, 0}, {2, 1, 0}, {2, 2, 0}, {1, 2, 0}}, o, x, y);
    b.finish();
    const Sewn s = sew(&m.block, b.bodies);
    ASSERT_EQ(s.result, 0);
    ASSERT_EQ(s.bodies.size(), 2u);
    int at_corner = 0;
    // The scan covers the whole block rather than the two bodies, so a surplus vertex left at the
    // corner would be counted as well. Both corners lie at the same position, yet each sheet keeps
    // its own vertex with its own two edges.
    for (int id = 0; id < m.block.num_ents; ++id)
        if (sew_slot_type(m.block.gco_data, id) == GCO_VERTEX) {
            const Vec3 p = m.rec<GCO_Vertex>(id)->org;
            if (std::fabs(p.x - 1) < 1e-9 && std::fabs(p.y - 1) < 1e-9) {
                ++at_corner;
                EXPECT_EQ(m.rec<GCO_Vertex>(id)->ncurves, 2);
            }
        }
    EXPECT_EQ(at_corner, 2);
}

} // namespace

namespace {

// Discs of radius 1 on z = 0, each bounded by one closed circle edge from its own vertex at
// (1,0,0); every second disc runs its circle the other way.
std::vector<int> coincident_discs(Brep_Model* m, int n)
{
    Sheet_Builder b(m, false);
    std::vector<int> bodies;
    const Vec3 o = sew_fixtures::origin(), x = sew_fixtures::x_axis(), y = sew_fixtures::y_axis();
    for (int k = 0; k < n; ++k) {
        const int v = b.vertex(Vec3{1, 0, 0});
        const double centre[3] = {0, 0, 0}, orient[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
        const int curve = b.put(
            GCO_CONIC, create_conic(GCO_CONIC_ARC, centre, 1.0, 0.0, 2 * std::acos(-1.0), orient));
        // Start and end are the same vertex, which is what makes the edge closed. The face id is
        // not known yet, so -1 holds its place until the face has a slot.
        const int32_t faces[2] = {-1, -1}, verts[2] = {v, v};
        const int e = b.put(GCO_EDGE, create_edge(GCO_EDGE_FULL, curve, 1, faces, verts));
        // Entered twice, once for each end of the edge, as both ends meet at this vertex.
        add_vertex_edge(&m->block, v, e);
        add_vertex_edge(&m->block, v, e);
        // The slot is taken without a record to obtain the id; the face record is put in below,
        // once the plane has its own slot and can be named.
        const int face = b.put(GCO_FACE, nullptr);
        Vec3 nrm;
        vec_cross(x, y, &nrm);
        const int surf = b.put(
            GCO_PLANE, create_plane(GCO_PLANE_FULL, nrm.x, nrm.y, nrm.z, 0.0, &o.x, &x.x, &y.x));
        GCO_Face* f = create_face(GCO_FACE_FULL, 0, surf, 1, 1, k % 2 == 0 ? 1 : -1);
        f->nedges[0] = 1;
        f->edgeptr[0] = e;
        f->direction[0] = k % 2 == 0 ? 1 : -1;
        m->block.gco_data[face].entity = f;
        m->rec<GCO_Edge>(e)->faceid[0] = face;
        bodies.push_back(b.body({face}, GCO_OPEN_SOLID));
    }
    b.finish();
    return bodies;
}

TEST(SewBodies, ClosedEdgesMergeWithOnePartnerOnly)
{
    // Three: the first circle has two partners and stays open; the walk goes on and the other
    // two, partners of each other alone, merge.
    struct Case {
        int discs;
        // The expected types follow the order of the resulting bodies. Two discs back to back on
        // one circle close into a solid; of three, the first is left as an open body and the other
        // two form the closed one.
        std::vector<int> types;
    } cases[] = {{2, {GCO_BREP}}, {3, {GCO_OPEN_SOLID, GCO_BREP}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.discs);
        Brep_Model m;
        const std::vector<int> bodies = coincident_discs(&m, c.discs);
        const Sewn s = sew(&m.block, bodies);
        ASSERT_EQ(s.result, 0);
        std::vector<int> types;
        for (int b : s.bodies) types.push_back(type_of(m.block, b));
        EXPECT_EQ(types, c.types);
    }
}

TEST(SewBodies, StringsApartByMoreThanATenthMeetOnBothSurfaces)
{
    Brep_Model m;
    ASSERT_EQ(closed_breps::build_cube(1.0, &m), 0);
    // The edge from (0,0,0) to (0,1,0) between the bottom and the x = 0 side.
    const int shared = m.rec<GCO_Face>(m.face_ids[0])->edgeptr[0];
    const std::vector<int> bodies = split_bodies(&m);
    const int copy = m.rec<GCO_Face>(m.face_ids[0])->edgeptr[0];
    // Moving x and z by d each shifts a string by 0.3 tol. The two go opposite ways and end up 0.6
    // tol apart: within the tolerance, but far enough for their points to be worked out anew.
    const double d = 0.3 * kTol / std::sqrt(2.0);
    for (int e : {shared, copy}) {
        GCO_String* s = m.rec<GCO_String>(m.rec<GCO_Edge>(e)->curvid);
        const double sign = e == shared ? 1.0 : -1.0;
        for (int p = 0; p < 2; ++p) {
            s->sections[0].points[3 * p] -= sign * d;
            s->sections[0].points[3 * p + 2] -= sign * d;
        }
    }
    const Sewn sewn = sew(&m.block, bodies);
    ASSERT_EQ(sewn.result, 0);
    ASSERT_EQ(sewn.bodies.size(), 1u);
    // The edge is looked up again through the face, because the merge may have kept either of the
    // two.
    const int kept = m.rec<GCO_Face>(m.face_ids[0])->edgeptr[0];
    const GCO_String* s = m.rec<GCO_String>(m.rec<GCO_Edge>(kept)->curvid);
    for (int p = 0; p < 2; ++p) {
        // Each coordinate was shifted by about 0.21 tol and must come back to within 0.02 tol of x
        // = 0 and z = 0, the planes of the two faces. y was not moved and is not checked.
        EXPECT_NEAR(s->sections[0].points[3 * p], 0.0, kTol / 50);
        EXPECT_NEAR(s->sections[0].points[3 * p + 2], 0.0, kTol / 50);
    }
}

} // namespace
