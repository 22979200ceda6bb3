// Pipes and pipe groups through the read driver: path curves, pipe
// primitives with their tags, details and dittos by pipe grouping, segments
// that cannot be converted, and the chains of a pipe group.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <string>

#include "catia4/read/elements/pipe_chains.h"
#include "catia4/read/elements/pipes.h"
#include "catia4/read/model/queries.h"
#include "catia4/read/records/element_values.h"
#include "gco/attributes/named_attributes.h"
#include "gco/store/attributes.h"
#include "gco/store/curve_records.h"
#include "gco/store/feature_records.h"
#include "gco/store/structure_records.h"
#include "geometry/curves/curve_edit.h"
#include "geometry/curves/curve_eval.h"
#include "runtime/byte_order.h"
#include "tests/support/catia4/catia4_driver_test_support.h"

namespace {

// Kind value of a straight segment; the bend test overwrites it with 2 to get an arc.
constexpr int STRAIGHT = 1;

// Builds a straight segment between two node ids. Its one sub-record holds eight zero bytes, so
// the positions the tests expect have to come from the nodes. The default graphic 0 names no pipe
// group; a grouped test passes the id returned by catia4_add_pipe_graphic.
Catia4PipeSegment straight(uint32_t n1, uint32_t n2, const std::string& ident = "",
                           uint32_t graphic = 0)
{
    Catia4PipeSegment s;
    s.kind = STRAIGHT;
    s.node1 = n1;
    s.node2 = n2;
    s.ident = ident;
    s.graphic = graphic;
    s.subs = {{2, Bytes(8, 0)}};
    return s;
}

// Shared steps of the pipe tests: pipe_model() starts a builder and fills nodes, the test adds
// segments between those nodes and reads the model, and the helpers then look up the results in
// the fixture's block by entity type.
class Catia4PipeTest : public Catia4DriverTest {
protected:
    // Node ids in the order they were added, so nodes[k] is the node at x = 10 k for k = 0 to 3.
    std::vector<uint32_t> nodes;

    // Nodes at x = 0, 10, 20, 30 (and a node 5 off the line at x = 50), diameter 4.
    Catia4Builder pipe_model()
    {
        Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
        // Ids are appended, so a test that calls this once per case has to clear nodes first;
        // otherwise nodes[0] to nodes[4] would still be the ids of the previous case's builder.
        for (double x : {0.0, 10.0, 20.0, 30.0, 50.0})
            nodes.push_back(catia4_add_pipe_node(b, {x, 0, 0}, 4.0));
        return b;
    }

    // Slot numbers of one entity type in ascending order. The tests rely on that order to pair the
    // k-th result with the k-th expected value.
    std::vector<int> of_type(int type) const
    {
        std::vector<int> ids;
        // Slot 0 holds no entity and num_ents is one past the last used slot, hence the range 1 to
        // num_ents - 1.
        for (int i = 1; i < block.num_ents; ++i)
            if (type_of(&block.gco_data[i]) == type) ids.push_back(i);
        return ids;
    }

    std::string tag(int id) const
    {
        char text[300] = "";
        return get_tag_attribute(block.gco_data, id, text, sizeof text) == 0 ? text : "<none>";
    }

    const GCO_Ppipe* ppipe(int id) const
    {
        // The casts are unchecked and prim_type is not looked at, so id must be the slot of a
        // GCO_PSOL that holds a pipe, such as one returned by of_type(GCO_PSOL).
        return static_cast<const GCO_Psol*>(block.gco_data[id].entity)->prim.ppipe;
    }
};

} // namespace

// Reads the same three segments, S1 to S3, under different groupings and pipe names. Ungrouped, a
// primitive's tag joins both names, as in "LINE S1"; grouped, the detail carries "LINE" and the
// primitive keeps just "S1". With the one-letter pipe name "L" the primitives get no tag at all,
// although their own identifiers have two characters.
TEST_F(Catia4PipeTest, EverySegmentAPathCurveAndAPrimitive)
{
    struct Case {
        const char* name;
        int grouping;
        const char* pipe_ident;
        std::vector<std::string> tags;
        // Whether the primitives are gathered in one detail that is placed by one ditto.
        bool detail;
        const char* detail_tag; // and the ditto's, which has the identifier even when short
        const char* ditto_tag;
    } cases[] = {
        {"ungrouped", PIPES_UNGROUPED, "LINE", {"LINE S1", "LINE S2", "LINE S3"}, false, "", ""},
        {"pipelines grouped", PIPELINES_GROUPED, "LINE", {"S1", "S2", "S3"}, true, "LINE", "LINE"},
        {"a one-letter pipe name",
         PIPES_UNGROUPED,
         "L",
         {"<none>", "<none>", "<none>"},
         false,
         "",
         ""},
        {"a one-letter pipe name grouped",
         PIPELINES_GROUPED,
         "L",
         {"<none>", "<none>", "<none>"},
         true,
         "<none>",
         "L"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case is a full read of its own, so the reader state and the node ids of the
        // previous case must go first.
        reset_catia4_reader_v4();
        nodes.clear();
        Catia4Builder b = pipe_model();
        catia4_add_pipe(b,
                        {straight(nodes[0], nodes[1], "S1"), straight(nodes[1], nodes[2], "S2"),
                         straight(nodes[2], nodes[3], "S3")},
                        c.pipe_ident);
        // Has to be set before read_model, since the grouping decides what the read creates.
        catia4_driver_settings.pipe_grouping = c.grouping;
        ASSERT_EQ(read_model(b), 0);
        // Both lists are in slot order, so curves[k] and psols[k] belong to the same segment k;
        // the check on curve_ids[0] below confirms the pairing.
        const std::vector<int> curves = of_type(GCO_STRING), psols = of_type(GCO_PSOL);
        ASSERT_EQ(curves.size(), 3u);
        ASSERT_EQ(psols.size(), 3u);
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(block.gco_data[curves[k]].he_id, 1);
            EXPECT_EQ(block.gco_data[curves[k]].header->usage, 'g');
            const GCO_Ppipe* p = ppipe(psols[k]);
            EXPECT_EQ(p->num_curves, 1);
            EXPECT_EQ(p->curve_ids[0], curves[k]);
            // Half of the diameter 4 that pipe_model gives its nodes; the expression string must
            // carry the same value.
            EXPECT_DOUBLE_EQ(p->outer_radius, 2.0);
            EXPECT_STREQ(p->outer_radius_exp, "2");
            EXPECT_EQ(tag(psols[k]), c.tags[k]);
            // A primitive held by a detail has usage 'g', like its path curve; one that stands
            // alone has 'n'.
            EXPECT_EQ(block.gco_data[psols[k]].header->usage, c.detail ? 'g' : 'n');
            // Each segment names its pipe line when the pipe has a name.
            int row = -1;
            // A name counts from two characters on: "LINE" gives the attribute, "L" does not.
            // find_attribute returns 0 when it finds one.
            const bool named = std::strlen(c.pipe_ident) >= 2;
            EXPECT_EQ(find_attribute(block.gco_data, psols[k], 21104, &row) == 0, named);
        }
        EXPECT_EQ(of_type(GCO_DETAIL).size(), c.detail ? 1u : 0u);
        EXPECT_EQ(of_type(GCO_DITTO).size(), c.detail ? 1u : 0u);
        if (c.detail) {
            const GCO_Detail* d =
                static_cast<const GCO_Detail*>(block.gco_data[of_type(GCO_DETAIL)[0]].entity);
            // The three segments make six entities, three curves and three primitives, but the
            // detail counts three.
            EXPECT_EQ(d->num_ents, 3);
            EXPECT_EQ(tag(of_type(GCO_DETAIL)[0]), c.detail_tag);
            EXPECT_EQ(tag(of_type(GCO_DITTO)[0]), c.ditto_tag);
        }
        // The next case reads into the same block, so this one's entities are released and its
        // model closed first.
        free_gco_block(&block);
        close_cat_model(0);
    }
}

// With PIPES_GROUPED the segments of one graphic are joined into chains, and each chain becomes
// one primitive whose num_curves is its number of segments. "Out of order" lists 0-1, 2-3, 1-2 and
// must give the single chain 0-1-2-3. "A closed ring" returns from node 2 to node 0, so it has no
// free end to start from and must still give one chain of three.
TEST_F(Catia4PipeTest, GroupChainsInOrderAcrossGapsAndRings)
{
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> ends; // node indexes of each segment, table order
        std::vector<int> chain_lengths;
        // The first chain takes the group's name as it is; the next one gets a suffix, "GRP_1".
        std::vector<std::string> tags;
        bool gap;
    } cases[] = {
        {"out of order", {{0, 1}, {2, 3}, {1, 2}}, {3}, {"GRP"}, false},
        {"a gap", {{0, 1}, {2, 3}}, {1, 1}, {"GRP", "GRP_1"}, true},
        {"a closed ring", {{0, 1}, {1, 2}, {2, 0}}, {3}, {"GRP"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reset_catia4_reader_v4();
        nodes.clear();
        Catia4Builder b = pipe_model();
        const uint32_t g = catia4_add_pipe_graphic(b, "GRP", 5);
        std::vector<Catia4PipeSegment> segments;
        // The segments have no identifier of their own, so the tags checked below can come only
        // from the group or the pipe.
        for (const auto& e : c.ends)
            segments.push_back(straight(nodes[e.first], nodes[e.second], "", g));
        catia4_add_pipe(b, segments, "LINE");
        catia4_driver_settings.pipe_grouping = PIPES_GROUPED;
        // Capturing must start before the read, or the gap warning would not be in the log taken
        // afterwards.
        capture_all();
        ASSERT_EQ(read_model(b), 0);
        const std::string log = take_log();
        const std::vector<int> psols = of_type(GCO_PSOL);
        ASSERT_EQ(psols.size(), c.chain_lengths.size());
        for (size_t k = 0; k < psols.size(); ++k) {
            EXPECT_EQ(ppipe(psols[k])->num_curves, c.chain_lengths[k]);
            EXPECT_EQ(tag(psols[k]), c.tags[k]);
        }
        // Each chain runs end to start.
        const GCO_Ppipe* first = ppipe(psols[0]);
        // Compares the end x of one curve (a[3]) with the start x of the next (bb[0]); x is enough
        // because the nodes lie on the x axis. In the gap case the first chain has one curve and
        // the loop does not run.
        for (int k = 1; k < first->num_curves; ++k) {
            double a[6], bb[6];
            ASSERT_EQ(curve_end_points(block.gco_data, first->curve_ids[k - 1], a), 0);
            ASSERT_EQ(curve_end_points(block.gco_data, first->curve_ids[k], bb), 0);
            EXPECT_NEAR(a[3], bb[0], 1e-9);
        }
        // Tested in both directions: the gap from x = 10 to x = 20 must be reported, while the
        // reordered and the closed chains must not warn.
        EXPECT_EQ(log.find("Warn: Gap found in segment center curves > 0.001\n") !=
                      std::string::npos,
                  c.gap)
            << log;
        // Two chains of one group still share a single detail, and its ditto carries the group's
        // plain name.
        EXPECT_EQ(of_type(GCO_DETAIL).size(), 1u);
        EXPECT_EQ(tag(of_type(GCO_DITTO)[0]), "GRP");
        free_gco_block(&block);
        close_cat_model(0);
    }
}

TEST_F(Catia4PipeTest, BendsBetweenTwoNodesBecomeQuarterCircles)
{
    // A straight run along x to (10, 0, 0), then a bend of radius 10 about
    // (10, 10, 0) to (20, 10, 0): its middle at (10 + 10 sin 45, 10 - 10 cos 45).
    const double r = 10.0 * std::sqrt(0.5);
    // About (17.071, 2.929, 0), since r is 7.071.
    const double middle[3] = {10.0 + r, 10.0 - r, 0.0};
    struct Case {
        const char* name;
        int grouping;
        std::vector<double> bend_end_direction;
        // The same arc is expected as a GCO_CONIC when it stands alone and as a GCO_PCURVE when it
        // is part of a grouped path.
        int path_type; // of the bend's path curve; -1: the bend is refused
    } cases[] = {
        {"ungrouped", PIPES_UNGROUPED, {0, 1, 0}, GCO_CONIC},
        {"grouped", PIPES_GROUPED, {0, 1, 0}, GCO_PCURVE},
        {"no direction at its end", PIPES_UNGROUPED, {0, 0, 0}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reset_catia4_reader_v4();
        Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
        const uint32_t n0 = catia4_add_pipe_node(b, {0, 0, 0}, 4.0);
        // The directions at both ends point away from the bend: (-1, 0, 0) back along the straight
        // run here, (0, 1, 0) onward at n2. A zero vector at n2 leaves the arc without a tangent
        // there, which is the refused case.
        const uint32_t n1 = catia4_add_pipe_node(b, {10, 0, 0}, 4.0, {-1, 0, 0});
        const uint32_t n2 = catia4_add_pipe_node(b, {20, 10, 0}, 4.0, c.bend_end_direction);
        const uint32_t g = catia4_add_pipe_graphic(b, "GRP", 5);
        Catia4PipeSegment bend = straight(n1, n2, "", g);
        bend.kind = 2;                   // an arc ...
        bend.subs = {{41, Bytes(8, 0)}}; // ... without values of its own: read from the nodes
        catia4_add_pipe(b, {straight(n0, n1, "", g), bend}, "LINE");
        catia4_driver_settings.pipe_grouping = c.grouping;
        capture_all();
        // The read as a whole returns 0 even when the bend is refused; the refusal shows in the
        // log and in the missing curve.
        ASSERT_EQ(read_model(b), 0);
        const std::string log = take_log();
        if (c.path_type < 0) {
            EXPECT_NE(log.find("Error: processing segment 2 of pipe with 2 sections\n"),
                      std::string::npos)
                << log;
            EXPECT_EQ(of_type(GCO_STRING).size(), 1u); // the straight run is still read
            EXPECT_EQ(of_type(GCO_CONIC).size(), 0u);
        } else {
            const std::vector<int> arcs = of_type(c.path_type);
            // Exactly one, so in the grouped case the straight run must not turn into a GCO_PCURVE
            // as well.
            ASSERT_EQ(arcs.size(), 1u);
            double ends[6], at[3];
            ASSERT_EQ(curve_end_points(block.gco_data, arcs[0], ends), 0);
            const double lo[3] = {10, 0, 0}, hi[3] = {20, 10, 0};
            // The arc may be stored in either direction, so the start point decides which end is
            // compared with which. The middle needs no such choice: parameter 0.5 gives the same
            // point both ways.
            const bool forward = std::fabs(ends[0] - 10.0) < 1e-6;
            for (int k = 0; k < 3; ++k) {
                EXPECT_NEAR(ends[k], forward ? lo[k] : hi[k], 1e-6);
                EXPECT_NEAR(ends[3 + k], forward ? hi[k] : lo[k], 1e-6);
            }
            const double half = 0.5;
            ASSERT_EQ(eval_curve_pts(block.gco_data, arcs[0], 1, &half, 1, at), 0);
            for (int k = 0; k < 3; ++k) EXPECT_NEAR(at[k], middle[k], 1e-3);
            // Grouped, the straight run and the bend are one pipe.
            const std::vector<int> psols = of_type(GCO_PSOL);
            ASSERT_EQ(psols.size(), c.grouping == PIPES_GROUPED ? 1u : 2u);
            if (c.grouping == PIPES_GROUPED) {
                EXPECT_EQ(ppipe(psols[0])->num_curves, 2);
            }
        }
        free_gco_block(&block);
        close_cat_model(0);
    }
}

// Reads the pipe's raw values, changes the kind of the second segment in memory and calls
// read_pipe_cat directly, so that the model itself can be built from ordinary segments.
TEST_F(Catia4PipeTest, ASegmentOfAnotherKindIsReportedAndTheOthersRead)
{
    Catia4Builder b = pipe_model();
    const uint32_t pipe = catia4_add_pipe(
        b,
        {straight(nodes[0], nodes[1]), straight(nodes[1], nodes[2]), straight(nodes[2], nodes[3])},
        "LINE");
    ASSERT_EQ(load_single(b), 0);
    const int id = static_cast<int>(pipe);
    int lmat = 0, ier = 0;
    cirsiz(&model1, &id, &lmat, &ier);
    ASSERT_EQ(ier, 0);
    // lmat counts eight-byte values, not bytes.
    std::vector<unsigned char> values(8 * static_cast<size_t>(lmat));
    read_element_values_v4(&model1, &id, &lmat, values.data(), &ier);
    ASSERT_EQ(ier, 0);
    // The values hold integers in swapped byte order, so the new kind is swapped before it is
    // copied in.
    const uint32_t kind5 = swap_bytes4(5u);
    std::memcpy(values.data() + 8 * 5, &kind5, 4); // the second entry's kind
    ASSERT_EQ(expand_gco_block(&block, 16), 0);
    // Slot 0 stays unused; read_pipe_cat adds entities from num_ents on and advances it.
    block.num_ents = 1;
    capture_all();
    int status = 0;
    read_pipe_cat(values.data(), lmat, id, 0, 0, block.gco_data, &block.num_ents, &status);
    // One refused segment makes the status -1, yet the two around it still give their primitives.
    EXPECT_EQ(status, -1);
    EXPECT_NE(take_log().find(
                  "Error: processing segment 2 of pipe with 3 sections - type unrecognised\n"),
              std::string::npos);
    EXPECT_EQ(of_type(GCO_PSOL).size(), 2u);
    EXPECT_EQ(run_status.read_status, 1);
    // Values that end inside a segment's block end the read at once.
    const int before = block.num_ents;
    // The second segment still has kind 5 from the change above, so only the first can add slots:
    // its path curve and its primitive. The entities of the first call are still in the block,
    // hence the count relative to before.
    read_pipe_cat(values.data(), lmat - 1, id, 0, 0, block.gco_data, &block.num_ents, &status);
    EXPECT_EQ(status, -1);
    EXPECT_EQ(block.num_ents, before + 2 * 1); // the first segment only, then the stop
}

// The first curve ends at x = 10 and the second starts at 10.01, so both must move to 10.005 while
// the outer ends stay where they are.
TEST_F(Catia4PipeTest, PathCurvesMeetAtTheMidpointOfTheirEnds)
{
    ASSERT_EQ(expand_gco_block(&block, 4), 0);
    const double a[6] = {0, 0, 0, 10, 0, 0}, c[6] = {10.01, 0, 0, 20, 0, 0};
    int ids[2] = {1, 2};
    for (int k = 0; k < 2; ++k) {
        // Puts a two-point string straight into the slot, without a model read; GCO_STRING_END
        // closes the argument list.
        block.gco_data[ids[k]].entity =
            create_string(GCO_STRING_SEGMENT_ARRAY, k ? c : a, GCO_STRING_END);
        block.gco_data[ids[k]].header =
            create_entity_header(GCO_HEADER_FULL, GCO_STRING, 0, 'm', 'y', 'y', 'g');
    }
    block.num_ents = 3;
    // Three axis rows and a zero origin: neither transform moves a point, so the results compare
    // directly with a and c.
    Transform4x3 identity{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 0}}};
    ASSERT_EQ(build_pipe_path_gco(block.gco_data, ids, 2, 0, identity, identity), 0);
    double e0[6], e1[6];
    ASSERT_EQ(curve_end_points(block.gco_data, ids[0], e0), 0);
    ASSERT_EQ(curve_end_points(block.gco_data, ids[1], e1), 0);
    // The slot held a string before the call and holds a GCO_PCURVE after it.
    EXPECT_EQ(type_of(&block.gco_data[ids[0]]), GCO_PCURVE);
    EXPECT_NEAR(e0[3], 10.005, 1e-12);
    EXPECT_NEAR(e1[0], 10.005, 1e-12);
    EXPECT_NEAR(e0[0], 0.0, 1e-12);
}

TEST_F(Catia4PipeTest, ChainsLinkEndsWithinTheToleranceWhereverTheyLie)
{
    using Segment = std::array<double, 6>;
    struct Case {
        const char* name;
        std::vector<Segment> curves; // table order
        // Rounded down to multiples of 0.001, the ends 0.0019999 and 0.0020001 fall in cells 1 and
        // 2, and -1e-7 and 1e-7 in cells -1 and 0, so looking in one cell alone would miss them.
        // "Just beyond" leaves 0.0011 and must split. At 2e300 a cell number fits no integer type.
        // In "a branch" three ends meet at x = 10; the third curve stays alone, giving {2, 1}.
        std::vector<size_t> chain_lengths;
    } cases[] = {
        // The tolerance is 0.001: ends on either side of a multiple of it still meet.
        {"across a cell border", {{0, 0, 0, 0.0019999, 0, 0}, {0.0020001, 0, 0, 5, 0, 0}}, {2}},
        {"across zero", {{-5, 0, 0, -1e-7, 0, 0}, {1e-7, 0, 0, 5, 0, 0}}, {2}},
        {"just beyond", {{0, 0, 0, 1, 0, 0}, {1.0011, 0, 0, 5, 0, 0}}, {1, 1}},
        {"far from the origin", {{0, 0, 1e300, 0, 0, 2e300}, {0, 0, 2e300, 0, 0, 3e300}}, {2}},
        // Out of order with the middle one turned: one chain from the free end.
        {"turned", {{20, 0, 0, 30, 0, 0}, {0, 0, 0, 10, 0, 0}, {20, 0, 0, 10, 0, 0}}, {3}},
        // A branch: the end at 10 that is linked first keeps its link.
        {"a branch", {{0, 0, 0, 10, 0, 0}, {10, 0, 0, 20, 0, 0}, {10, 0, 0, 10, 10, 0}}, {2, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        free_gco_block(&block);
        // Resets the count and the pointers along with the freed storage, so each case starts from
        // an empty block.
        block = GCO_Block{};
        // One slot more than there are curves, because ids start at 1.
        ASSERT_EQ(expand_gco_block(&block, static_cast<int>(c.curves.size()) + 1), 0);
        std::vector<int> ids;
        for (const Segment& s : c.curves) {
            const int id = static_cast<int>(ids.size()) + 1;
            block.gco_data[id].entity =
                create_string(GCO_STRING_SEGMENT_ARRAY, s.data(), GCO_STRING_END);
            block.gco_data[id].header =
                create_entity_header(GCO_HEADER_FULL, GCO_STRING, 0, 'm', 'y', 'y', 'g');
            ids.push_back(id);
        }
        block.num_ents = static_cast<int>(ids.size()) + 1;
        std::vector<std::vector<int>> chains;
        ASSERT_EQ(chain_pipe_curves(block.gco_data, ids, &chains), 0);
        ASSERT_EQ(chains.size(), c.chain_lengths.size());
        for (size_t k = 0; k < chains.size(); ++k) {
            ASSERT_EQ(chains[k].size(), c.chain_lengths[k]) << k;
            // Each curve of a chain starts where the one before it ends.
            for (size_t q = 1; q < chains[k].size(); ++q) {
                double a[6], b[6];
                // End points are read from the block after chaining, so a turned curve must really
                // have been reversed in its slot: in "turned", the curve from 20 to 10 cannot join
                // 0-10 and 20-30 unless at least one curve changes direction.
                ASSERT_EQ(curve_end_points(block.gco_data, chains[k][q - 1], a), 0);
                ASSERT_EQ(curve_end_points(block.gco_data, chains[k][q], b), 0);
                for (int x = 0; x < 3; ++x)
                    EXPECT_NEAR(a[3 + x], b[x], 0.001 * std::max(1.0, std::fabs(b[x])));
            }
        }
    }
}

// Both details answer to the number P, so a lookup by number alone could give the ditto of WHEEL
// the pipe's detail.
TEST_F(Catia4PipeTest, ADittoFindsItsWorkspaceDetailNotAPipeDetailOfTheSameNumber)
{
    // On the master ring a grouped pipe LINE (its detail carries the pipe's
    // CATIA id P) and a ditto of workspace WHEEL, whose Index pointer is P too.
    Catia4Builder b = pipe_model();
    const uint32_t pipe = catia4_add_pipe(
        b, {straight(nodes[0], nodes[1], "S1"), straight(nodes[1], nodes[2], "S2")}, "LINE");
    // The padding below can only raise next_index, so the pipe's id must not have been passed
    // already.
    ASSERT_LE(b.next_index, pipe);
    while (b.next_index < pipe) catia4_new_entry(b, 1); // unused Index entries
    // Takes the next free Index entry, which the padding has brought to the pipe's id; the
    // assertion after it confirms that the two numbers coincide.
    Catia4Ring wheel = catia4_add_named_workspace(b, "WHEEL");
    ASSERT_EQ(wheel.workspace, pipe);
    Catia4Entry p = catia4_typed_entry(1);
    p.flags = 0x84;
    catia4_add_element_to(b, wheel, p, {{2, model_doubles({7, 8, 9}, b.flavour)}});
    // Nine values of an identity matrix followed by a zero shift.
    catia4_add_ditto(b, nullptr, wheel.workspace, {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0});
    // This grouping is what creates the detail LINE; without it there would be no second detail to
    // confuse with WHEEL.
    catia4_driver_settings.pipe_grouping = PIPELINES_GROUPED;
    ASSERT_EQ(read_model(b), 0);
    const std::vector<int> details = of_type(GCO_DETAIL);
    ASSERT_EQ(details.size(), 2u);
    EXPECT_EQ(tag(details[0]), "LINE");
    EXPECT_EQ(tag(details[1]), "WHEEL");
    // The ditto of WHEEL places WHEEL's detail, which holds the point.
    const std::vector<int> dittos = of_type(GCO_DITTO);
    ASSERT_EQ(dittos.size(), 2u);
    const GCO_Ditto* d = static_cast<const GCO_Ditto*>(block.gco_data[dittos[1]].entity);
    // Had the lookup stopped at the first detail numbered P, this would be details[0], the pipe's.
    EXPECT_EQ(d->detail_id, details[1]);
    EXPECT_EQ(of_type(GCO_POINT).size(), 1u);
}
