// The attachment face of a flange stitched to the flange's open edges: matched by end points
// (either way round, within 1e-6), else its first loop rebuilt from the flange's open edges in
// chain order; the lists sized to what they hold, the vertices' counts of replaced edges dropped.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "nx/read/features/flange_feature.h"
#include "nx/read/reader_environment.h"
#include "runtime/progress.h"
#include "tests/nx/read/features/flange_reedging_fixture.h"
#include "tests/support/breps/brep_fixtures.h"
#include "tests/support/progress_capture.h"

using namespace flange_reedging_test;

namespace {

// Counts the places where the text holds the given string, overlaps included, because the search
// resumes one character after each hit: "aa" is found twice in "aaa". The log lines counted here
// cannot overlap themselves, so the result is a number of messages.
int occurrences(const std::string& text, const std::string& what)
{
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// Each test builds its own slots and reads two things from a run: the records left in the slots
// and the text written on the way. The reader environment is a global, so it is put back to its
// defaults both before and after a test; a debug flag set in one test would otherwise change the
// text that the next one compares.
class Flange_Reedging : public testing::Test {
protected:
    void SetUp() override
    {
        nx_reader_environment = Nx_Reader_Environment{};
        progress_log.debug_on = 1;
    }
    void TearDown() override { nx_reader_environment = Nx_Reader_Environment{}; }

    // Runs the re-edging over the whole fixture: the flange's range starts at slot 0, the
    // attachment's at attachment_start. The text is the return value, so the status goes out
    // through the pointer. Callers preset it to -5, which is neither of the expected answers 0 and
    // -1, so a status that was never written shows up.
    std::string reedge(Flange_Slots* f, int* result)
    {
        return capture_.written([&] {
            *result = reedge_attached_face(f->slots(), f->num_ents(), 0, f->attachment_start);
        });
    }
    quillon_test::Progress_Capture capture_;
};

// Edge a of the attachment against edge b of the flange, the attachment's corner 2 moved.
struct Match_Case {
    const char* name;
    // Shift of the attachment's corner 2 along x. The other coordinates stay equal, so its size is
    // the whole distance between the two corners.
    double dx;
    bool reversed;
    int expected;
};

TEST_F(Flange_Reedging, EdgesMatchByTheirEndPointsEitherWayRoundWithinTolerance)
{
    // The shifts lie just inside and just outside the tolerance of 1e-6, with a negative one among
    // them so that the sign of the difference is tried too. A reversed edge has to pass through
    // the crossed comparison, start against end.
    const Match_Case cases[] = {
        {"same way", 0.0, false, 1},       {"other way round", 0.0, true, 1},
        {"within 1e-6", 0.9e-6, false, 1}, {"within 1e-6 reversed", -0.9e-6, true, 1},
        {"beyond 1e-6", 1.1e-6, false, 0}, {"beyond 1e-6 reversed", 1.1e-6, true, 0},
    };
    for (const Match_Case& c : cases) {
        Flange_Shape s;
        s.outer = SQUARE;
        s.attach_outer = square_moved(2, c.dx);
        s.reversed = c.reversed;
        // Fresh slots for each case, as the polygon and the running direction are fixed when the
        // slots are built.
        Flange_Slots f(s);
        // Attachment edge 1 runs from corner 1 to the moved corner 2, as flange edge 1 does.
        EXPECT_EQ(match_edge_by_vertices(f.slots(), *f.num_ents(), f.attach_edges[1], f.bottom[1]),
                  c.expected)
            << c.name;
        // Edge 0 shares only one corner with flange edge 1: never a match.
        EXPECT_EQ(match_edge_by_vertices(f.slots(), *f.num_ents(), f.attach_edges[0], f.bottom[1]),
                  0)
            << c.name;
    }
}

TEST_F(Flange_Reedging, MatchTellsTheVerticesWithDebugAndRefusesWhatIsNoEdge)
{
    Flange_Shape s;
    s.outer = SQUARE;
    s.reversed = true;
    Flange_Slots f(s);
    nx_reader_environment.debug = true;
    int matched = 0;
    const std::string out = capture_.written([&] {
        // Both edges lie between corners 0 and 1, but the reversed attachment edge was made from
        // corner 1 to corner 0, so only the crossed comparison can succeed.
        matched = match_edge_by_vertices(f.slots(), *f.num_ents(), f.attach_edges[0], f.bottom[0]);
    });
    ASSERT_EQ(matched, 1);
    // The attachment edge runs corner 1 to corner 0: its start matches the flange edge's end.
    const GCO_Edge* a = f.edge(f.attach_edges[0]);
    // The line names the attachment edge's vertices in that edge's own order, each with its
    // partner on the flange: first the start with flange corner 1, then the end with flange corner
    // 0. An uncrossed pairing would give a different line.
    const std::string line = "INFO : Vertex " + std::to_string(a->vertid[0]) + " matches vertex " +
                             std::to_string(f.flange_vertices[1]) + " (and " +
                             std::to_string(a->vertid[1]) + " matches " +
                             std::to_string(f.flange_vertices[0]) + ")\n";
    EXPECT_NE(out.find(line), std::string::npos) << out;
    EXPECT_NE(out.find("INFO : Edge " + std::to_string(f.attach_edges[0]) +
                       " to be replaced with edge " + std::to_string(f.bottom[0]) + "\n"),
              std::string::npos);
    // A face, an id past the slots and a negative id are no edges.
    EXPECT_EQ(match_edge_by_vertices(f.slots(), *f.num_ents(), f.attachment_face, f.bottom[0]), 0);
    // The number of slots is itself the first id past the end, so this is the tightest upper bound
    // to try.
    EXPECT_EQ(match_edge_by_vertices(f.slots(), *f.num_ents(), *f.num_ents(), f.bottom[0]), 0);
    EXPECT_EQ(match_edge_by_vertices(f.slots(), *f.num_ents(), -1, f.bottom[0]), 0);
    EXPECT_EQ(match_edge_by_vertices(nullptr, *f.num_ents(), f.attach_edges[0], f.bottom[0]), 0);
}

// With equal polygons, each attachment edge has a partner. The expected values are the same for
// both running directions, because the new directions come from the flange face and not from the
// edges that are replaced.
TEST_F(Flange_Reedging, MatchedEdgesTakeThePlacesOfTheAttachmentEdgesAndTheFaceTurns)
{
    for (bool reversed : {false, true}) {
        Flange_Shape s;
        s.outer = SQUARE;
        s.reversed = reversed;
        Flange_Slots f(s);
        int result = -5;
        const std::string out = reedge(&f, &result);
        ASSERT_EQ(result, 0);
        // The attachment's entries stood in polygon order, and so does bottom; equality therefore
        // means that each partner took the place of the very edge it matched.
        EXPECT_EQ(f.entries(f.attachment_face), f.bottom);
        // The flange face's sense times its direction for the edge: -1 x (1, -1, 1, -1).
        EXPECT_EQ(f.directions(f.attachment_face), (std::vector<int>{-1, 1, -1, 1}));
        // The attachment face was made with sense 1, so this is a turn and not a value left over
        // from the fixture.
        EXPECT_EQ(f.face(f.attachment_face)->dirn, -1);
        for (int e : f.bottom) {
            EXPECT_EQ(f.edge(e)->nface, 2);
            // An open edge is made with -1 as its second face; stitching fills that place with the
            // attachment face.
            EXPECT_EQ(f.edge(e)->faceid[1], f.attachment_face);
        }
        // A he_id of -1 marks the slot of a replaced edge as given up. The slot stays where it is,
        // so the ids of the other records still hold.
        for (int a : f.attach_edges) EXPECT_EQ(f.slots()[a].he_id, -1);
        // The attachment's corners lost both their edges, the flange's keep theirs.
        for (int v : f.attach_vertices) EXPECT_EQ(f.vertex(v)->ncurves, 0);
        // Two and not three even at corner 0, where the side edge starts: the fixture links the
        // vertices to the ring edges only and makes the side edge afterwards.
        for (int v : f.flange_vertices) EXPECT_EQ(f.vertex(v)->ncurves, 2);
        EXPECT_EQ(occurrences(out, "has no edges - invalidated\n"), 4) << out;
        EXPECT_NE(out.find("INFO : Vertex " + std::to_string(f.attach_vertices[0]) +
                           " has no edges - invalidated\n"),
                  std::string::npos);
        // The walk over the flange reports its edges whether they are open or shared, hence the
        // side edge on top of the four open ones.
        EXPECT_EQ(occurrences(out, "EDGE gco id "), 5) << "four bottom edges and the side edge";
        EXPECT_EQ(out.find("Mis-match"), std::string::npos);
    }
}

// Corner 2 is off by 1e-3, a thousand times the tolerance, so attachment edges 1 and 2, which meet
// there, have no partner. Edges 0 and 3 would still match, yet the loop is rebuilt as a whole from
// the flange's open edges.
TEST_F(Flange_Reedging, AnEdgeWithoutPartnerRebuildsTheLoopInChainOrderKeepingTheSense)
{
    Flange_Shape s;
    s.outer = SQUARE;
    s.attach_outer = square_moved(2, 1e-3);
    // Bottom edge 2 is made before bottom edge 1 and so gets the lower id. A loop filled by rising
    // id would read 0, 2, 1, 3 in polygon terms; only following the end points gives the order
    // checked below.
    s.slot_order = {0, 2, 1, 3}; // slot order is not chain order
    Flange_Slots f(s);
    nx_reader_environment.debug = true;
    int result = -5;
    const std::string out = reedge(&f, &result);
    ASSERT_EQ(result, 0);
    EXPECT_EQ(f.face(f.attachment_face)->nedges[0], 4);
    EXPECT_EQ(f.entries(f.attachment_face), f.bottom) << "chained round the square";
    // -(flange sense) x (attachment sense) x (flange direction): the flange's directions.
    EXPECT_EQ(f.directions(f.attachment_face), (std::vector<int>{1, -1, 1, -1}));
    // In contrast to the matched case the sense stays 1, and the directions carry the difference:
    // -(-1) x 1 x (1, -1, 1, -1) gives (1, -1, 1, -1).
    EXPECT_EQ(f.face(f.attachment_face)->dirn, 1);
    for (int e : f.bottom) EXPECT_EQ(f.edge(e)->faceid[1], f.attachment_face);
    for (int a : f.attach_edges) EXPECT_EQ(f.slots()[a].he_id, -1);
    EXPECT_NE(out.find("INFO : Warning - No matching vertices found for attached face\n"),
              std::string::npos)
        << out;
    // All four places were filled by the chain, so none is reported as failed; the rebuilt loop
    // with a hole further down is the case where places are.
    EXPECT_EQ(out.find("Error - edge matching failed"), std::string::npos);
    EXPECT_NE(out.find("INFO : Re-edged face " + std::to_string(f.attachment_face) + " ==> \n"),
              std::string::npos);
}

// The attachment's edges already count two faces, so there is nothing to stitch. The flange's
// bottom edges remain open, and the only change is the sense, from 1 to -1.
TEST_F(Flange_Reedging, WithoutOpenEdgesOnlyTheSenseTurns)
{
    Flange_Shape s;
    s.outer = SQUARE;
    s.attachment_open = false;
    Flange_Slots f(s);
    int result = -5;
    const std::string out = reedge(&f, &result);
    ASSERT_EQ(result, 0);
    EXPECT_EQ(f.entries(f.attachment_face), f.attach_edges);
    EXPECT_EQ(f.face(f.attachment_face)->dirn, -1);
    for (int e : f.bottom) EXPECT_EQ(f.edge(e)->nface, 1);
    for (int v : f.attach_vertices) EXPECT_EQ(f.vertex(v)->ncurves, 2);
    EXPECT_EQ(out.find("EDGE gco id"), std::string::npos) << "the flange is not walked";
}

// The side edge makes five open edges on the flange against four on the attachment. The call still
// answers 0: the trouble is only told in the text, and edges, slots and vertex counts stay as they
// were while the sense turns.
TEST_F(Flange_Reedging, OneFlangeOpenEdgeTooManyStopsTheCollectionAndLeavesTheEdges)
{
    Flange_Shape s;
    s.outer = SQUARE;
    s.open_side_edge = true;
    Flange_Slots f(s);
    int result = -5;
    const std::string out = reedge(&f, &result);
    ASSERT_EQ(result, 0);
    EXPECT_NE(out.find("Error - processing edges referencing a single face\n"), std::string::npos)
        << out;
    EXPECT_NE(out.find("<FEAT> - Info - Mis-match of bad edges for attached face\n"),
              std::string::npos);
    EXPECT_EQ(f.entries(f.attachment_face), f.attach_edges);
    EXPECT_EQ(f.face(f.attachment_face)->dirn, -1) << "as with nothing to stitch";
    for (int e : f.bottom) EXPECT_EQ(f.edge(e)->nface, 1);
    for (int a : f.attach_edges) EXPECT_GE(f.slots()[a].he_id, 0);
    for (int v : f.attach_vertices) EXPECT_EQ(f.vertex(v)->ncurves, 2);
}

// Both faces have a square and a three-cornered hole, so seven open edges on each side find
// partners. Entries 0 to 3 take the square's edges and entries 4 to 6 the hole's, and the loop
// sizes remain 4 and 3.
TEST_F(Flange_Reedging, OpenEdgesBeyondTheFirstLoopAreMatchedInTheirOwnEntries)
{
    Flange_Shape s;
    s.outer = SQUARE;
    s.inner = HOLE;
    Flange_Slots f(s);
    int result = -5;
    reedge(&f, &result);
    ASSERT_EQ(result, 0);
    std::vector<int> expected = f.bottom;
    expected.insert(expected.end(), f.inner_edges.begin(), f.inner_edges.end());
    EXPECT_EQ(f.entries(f.attachment_face), expected);
    EXPECT_EQ(f.face(f.attachment_face)->nedges[0], 4);
    EXPECT_EQ(f.face(f.attachment_face)->nedges[1], 3);
    EXPECT_EQ(f.face(f.attachment_face)->dirn, -1);
}

TEST_F(Flange_Reedging, ARebuiltLoopLongerThanTheFirstIsSizedToItAndKeepsTheHole)
{
    // The hole's first attachment edge finds no partner: all seven flange open edges make the
    // first loop, the three of the hole chain to nothing and leave their places empty.
    Flange_Shape s;
    s.outer = SQUARE;
    s.inner = HOLE;
    // The first hole corner is moved by 0.05 in x, which leaves hole edges 0 and 2 without
    // partners; the outer square still fits exactly.
    s.attach_inner = {{0.3, 0.25, 0}, {0.5, 0.25, 0}, {0.5, 0.5, 0}};
    Flange_Slots f(s);
    GCO_Pcurve* hole_curve = brep_fixtures::uv_segment(0.3, 0.25, 0.5, 0.25);
    // Place 4 is the first hole entry, right after the square's four. When the first loop grows
    // from 4 to 7 places, the hole moves up by 3 and its curve has to be found at place 7.
    f.face(f.attachment_face)->edgecurve[4] = hole_curve;
    int result = -5;
    const std::string out = reedge(&f, &result);
    ASSERT_EQ(result, 0);
    const GCO_Face* a = f.face(f.attachment_face);
    EXPECT_EQ(a->edgecurve[7], hole_curve) << "the hole's curves move with its entries";
    EXPECT_EQ(a->nedges[0], 7);
    EXPECT_EQ(a->nedges[1], 3);
    // Ten entries in all: four chained bottom edges, three places that hold 0, then the hole's own
    // attachment edges, which were not replaced.
    std::vector<int> expected = f.bottom;
    expected.insert(expected.end(), {0, 0, 0});
    expected.insert(expected.end(), f.attach_inner_edges.begin(), f.attach_inner_edges.end());
    EXPECT_EQ(f.entries(f.attachment_face), expected);
    EXPECT_EQ(occurrences(out, "Error - edge matching failed\n"), 3) << out;
    EXPECT_EQ(a->dirn, 1);
}

// The flange offers three open edges for four attachment edges. Too few is told as a mismatch but
// does not stop the rebuild, unlike one too many: the loop shrinks to three places.
TEST_F(Flange_Reedging, ARebuiltLoopShorterThanTheFirstDropsItsLastPlaces)
{
    Flange_Shape s;
    s.outer = SQUARE;
    s.drop_flange_edges = 1;
    Flange_Slots f(s);
    // The dropped place's (u,v) curve goes with it (a leak otherwise).
    f.face(f.attachment_face)->edgecurve[3] = brep_fixtures::uv_segment(0, 1, 0, 0);
    int result = -5;
    const std::string out = reedge(&f, &result);
    ASSERT_EQ(result, 0);
    EXPECT_NE(out.find("<FEAT> - Info - Mis-match of bad edges for attached face\n"),
              std::string::npos);
    EXPECT_EQ(f.face(f.attachment_face)->nedges[0], 3);
    // Listed one by one because bottom still has four elements, the last being -1 for the edge
    // that was not made.
    EXPECT_EQ(f.entries(f.attachment_face),
              (std::vector<int>{f.bottom[0], f.bottom[1], f.bottom[2]}));
    EXPECT_EQ(f.face(f.attachment_face)->dirn, 1);
}

// Both ways to fail are tried: ranges or pointers that cannot be used, and a face whose first loop
// is empty. Each answers -1 and leaves the attachment face's sense at 1, so a refused call has not
// half turned the face.
TEST_F(Flange_Reedging, NoAttachmentFaceOrEdgesOrStartsOutOfOrderGiveMinusOne)
{
    const std::string message = "Error - Unable to find edges for attached face\n";
    Flange_Shape s;
    s.outer = SQUARE;
    {
        Flange_Slots f(s);
        // A copy of the count, so that the calls below can be given a count of their own while the
        // block's stays out of reach.
        int n = *f.num_ents();
        std::string out;
        // The attachment range holds no face when it starts past the attachment face.
        out = capture_.written(
            [&] { EXPECT_EQ(reedge_attached_face(f.slots(), &n, 0, f.attachment_face + 1), -1); });
        EXPECT_NE(out.find(message), std::string::npos);
        out =
            capture_.written([&] { EXPECT_EQ(reedge_attached_face(f.slots(), &n, 0, n + 1), -1); });
        EXPECT_NE(out.find(message), std::string::npos);
        EXPECT_EQ(reedge_attached_face(f.slots(), &n, f.attachment_start, 0), -1);
        EXPECT_EQ(reedge_attached_face(f.slots(), &n, -1, f.attachment_start), -1);
        EXPECT_EQ(reedge_attached_face(nullptr, &n, 0, f.attachment_start), -1);
        EXPECT_EQ(reedge_attached_face(f.slots(), nullptr, 0, f.attachment_start), -1);
        EXPECT_EQ(f.face(f.attachment_face)->dirn, 1);
    }
    {
        Flange_Slots f(s);
        // The face is found this time, but its only loop claims no edges.
        f.face(f.attachment_face)->nedges[0] = 0;
        int result = -5;
        const std::string out = reedge(&f, &result);
        EXPECT_EQ(result, -1);
        EXPECT_NE(out.find(message), std::string::npos);
        EXPECT_EQ(f.face(f.attachment_face)->dirn, 1);
    }
}

TEST_F(Flange_Reedging, FlangeFacesAreDumpedOnlyWithCodeDebug)
{
    for (bool code_debug : {false, true}) {
        Flange_Shape s;
        s.outer = SQUARE;
        Flange_Slots f(s);
        nx_reader_environment.code_debug = code_debug;
        int result = -5;
        const std::string out = reedge(&f, &result);
        // Compares whether the line was found with the flag itself, so one check demands the dump
        // with the flag on and its absence with it off.
        EXPECT_EQ(out.find("FACE gco id " + std::to_string(f.flange_face) + "\n") !=
                      std::string::npos,
                  code_debug)
            << out;
    }
}

} // namespace
