// Models made to cost the reader as much as a few kilobytes can: every walk
// ends, with the status its bound gives, and answers on well-formed rings stay.
#include <string>

#include "catia4/read/dimensions/drawing_planes.h"
#include "catia4/read/model/index_entries.h"
#include "catia4/read/model/pipe_segments.h"
#include "catia4/read/model/queries.h"
#include "catia4/read/model/subrecords.h"
#include "catia4/read/records/drafting_state.h"
#include "catia4/read/records/element_values.h"
#include "catia4/read/walk/element_walk.h"
#include "tests/support/catia4/catia4_read_test_support.h"

namespace {

// The elements of the loaded model in ring order.
std::vector<int> elements()
{
    std::vector<int> found_ids;
    const int none = 0;
    int after = 0, found = 0, end = 0, ier = 0;
    for (int i = 0; i < 100000; ++i) {
        gisetl(&model1, &none, nullptr, nullptr, &after, &found, &end, &ier);
        if (ier != 0 || end != 0 || found <= 0) break;
        found_ids.push_back(found);
        after = found;
    }
    return found_ids;
}

// An element (type byte `type`) whose record holds one sub-record of type 99
// with the given length word, and whose link 11 leads to an entry (code -22)
// whose Data record is the element's own.
uint32_t looping_element(Catia4Builder& b, int type, uint32_t length_word)
{
    const uint32_t back = catia4_new_entry(b, 6);
    Catia4Entry e = typed(type);
    e.links = {0, back};
    const uint32_t n = catia4_add_element(b, e, {{99, Bytes(8, 0)}});
    Catia4Entry loop = typed(234);
    loop.length = 6;
    loop.word5 = n;
    put_index_entry(b.index, back, loop);
    put_be32(b.data, (static_cast<size_t>(n) - 1) * 8 + 16 + 4, length_word);
    return n;
}

int member_count_status(int n)
{
    int count = 0, ier = -1;
    get_member_count_v4(&model1, &n, &count, &ier);
    return ier;
}

int ditto_status(int n)
{
    int ws = 0, ier = -1;
    unsigned char matrix[96];
    get_ditto_workspace_v4(&model1, &n, &ws, matrix, &ier);
    return ier;
}

int text_status(int n)
{
    char text[81];
    unsigned char point[24];
    int length = 0, code = 0, flag = 0, reserved = 0, ier = -1;
    read_text_subrecord_v4(&model1, &n, &reserved, &length, text, 80, point, &code, &flag, &ier);
    return ier;
}

int size_status(int n, int* lmat)
{
    int ier = -1;
    cirsiz(&model1, &n, lmat, &ier);
    return ier;
}

} // namespace

TEST_F(Catia4ReadTest, RecordChainsThatComeBackEndAsAtTheirBound)
{
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    // Headers that move on (length 1) over a chain that loops: the walks end at their
    // bound's status. Headers of length 0 do not move on: the walks end with their read error.
    const int face_loop = static_cast<int>(looping_element(b, 6, 1));
    const int curve_loop = static_cast<int>(looping_element(b, 3, 1));
    const int face_stuck = static_cast<int>(looping_element(b, 6, 0));
    const int curve_stuck = static_cast<int>(looping_element(b, 3, 0));
    put_be16(b.data, (static_cast<size_t>(face_stuck) - 1) * 8 + 10, 32767);
    put_be16(b.data, (static_cast<size_t>(curve_stuck) - 1) * 8 + 10, 32767);
    ASSERT_EQ(load_single(b), 0);
    struct Case {
        int n;
        int member_count, ditto, text, size;
    };
    const Case cases[] = {
        {face_loop, 1991, 1991, 1991, 1997},
        {face_stuck, 1992, 1992, 1992, 1997},
        {curve_loop, 1991, 1991, 1991, 1997},
        {curve_stuck, 1992, 1992, 1992, 1997},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        EXPECT_EQ(member_count_status(c.n), c.member_count);
        EXPECT_EQ(ditto_status(c.n), c.ditto);
        EXPECT_EQ(text_status(c.n), c.text);
        int lmat = -1;
        EXPECT_EQ(size_status(c.n, &lmat), c.size);
        EXPECT_EQ(lmat, 0);
    }
    // A curve whose chain never shows sub-record 2 or 3 is of no kind.
    int ptype = -1, stype = 0, reserved = 0, ier = 0;
    cirtps(&model1, &curve_loop, &ptype, &stype, &reserved, &ier);
    EXPECT_EQ(ptype, 0);
    cirtps(&model1, &curve_stuck, &ptype, &stype, &reserved, &ier);
    EXPECT_EQ(ptype, 0);
    // The sub-record search: a stuck header is a read error, not 32767 reads.
    int off = 0, len = 0;
    EXPECT_EQ(find_subrecord_v4((face_stuck - 1) * 8, 2, 1, &off, &len), -2);
    EXPECT_EQ(find_subrecord_v4((face_loop - 1) * 8, 2, 1, &off, &len), -5);
}

TEST_F(Catia4ReadTest, CraftedStuckSubRecordModelIsWalkedToItsEnd)
{
    open_file(catia4_crafted_model(CATIA4_STUCK_SUBRECORDS, 4000));
    int ier = -1;
    load_model_v4(&model1, path.c_str(), nullptr, nullptr, nullptr, &ier);
    ASSERT_EQ(ier, 0);
    const std::vector<int> ids = elements();
    ASSERT_GE(ids.size(), 3u);
    for (int n : ids) {
        int ptype, stype, lmat = -1, lay, sho, col, coldef;
        // Faces and surfaces have no size to read; curves are of no kind.
        EXPECT_EQ(entity_info(1, n, &ptype, &stype, &lmat, &lay, &sho, &col, &coldef), 1997);
        EXPECT_EQ(lmat, 0);
        EXPECT_EQ(member_count_status(n), 1992);
    }
}

TEST_F(Catia4ReadTest, PipeWhoseShownSegmentLeadsBackToTheRingHead)
{
    open_file(catia4_crafted_model(CATIA4_LOOPING_PIPE, 3000));
    int ier = -1;
    load_model_v4(&model1, path.c_str(), nullptr, nullptr, nullptr, &ier);
    ASSERT_EQ(ier, 0);
    const std::vector<int> ids = elements();
    ASSERT_EQ(ids.size(), 1u);
    const int pipe = ids[0];
    int count = -1;
    count_pipe_segments_v4(&model1, &pipe, &count, &ier);
    EXPECT_EQ(ier, 3001); // the segment would be given for ever
    // One call after that segment gives it again, as the ring walk says.
    int previous = 0, segment = 0, graphic = -1, kind = 0, end = 0;
    next_pipe_segment_v4(&model1, &pipe, &previous, &segment, &graphic, &kind, &end, &ier);
    ASSERT_EQ(ier, 0);
    ASSERT_EQ(end, 0);
    const int first = segment;
    previous = segment;
    next_pipe_segment_v4(&model1, &pipe, &previous, &segment, &graphic, &kind, &end, &ier);
    EXPECT_EQ(segment, first);
    int lmat = -1;
    EXPECT_EQ(size_status(pipe, &lmat), 1998);
}

TEST_F(Catia4ReadTest, PipeSegmentsAreCountedInRingOrder)
{
    // Three shown segments on a ring that comes back to its head; the second
    // one's graphic element (link 15) is hidden, which hides the segment.
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    const uint32_t head = catia4_new_entry(b, 6);
    const uint32_t n1 = catia4_new_entry(b, 5), n2 = catia4_new_entry(b, 5);
    put_index_entry(b.index, n1, typed(21));
    put_index_entry(b.index, n2, typed(21));
    const uint32_t graphic = catia4_new_entry(b, 5);
    Catia4Entry hidden = typed(24, 4);
    hidden.word5 = b.next_data;
    b.next_data += put_data_record(b.data, hidden.word5, graphic, {{2, Bytes(8, 0)}});
    put_index_entry(b.index, graphic, hidden);
    uint32_t s[3], d[3];
    for (int i = 0; i < 3; ++i) {
        s[i] = catia4_new_entry(b, 8);
        d[i] = b.next_data;
        b.next_data += put_data_record(b.data, d[i], s[i], {{2, Bytes(8, 0)}});
    }
    for (int i = 0; i < 3; ++i) {
        Catia4Entry e = typed(24, i + 1);
        e.word5 = d[i];
        e.flags = 0x04;
        e.links = {0, i < 2 ? s[i + 1] : head, n1, n2};
        if (i == 1) e.links.insert(e.links.end(), {0, graphic});
        put_index_entry(b.index, s[i], e);
    }
    Catia4Entry h = typed(23);
    h.links = {0, s[0]};
    put_index_entry(b.index, head, h);
    Catia4Entry pipe = typed(131);
    pipe.links = {head, head, head};
    const int p = static_cast<int>(catia4_add_element(b, pipe, {{2, Bytes(8, 0)}}));
    ASSERT_EQ(load_single(b), 0);
    int count = -1, ier = -1;
    count_pipe_segments_v4(&model1, &p, &count, &ier);
    EXPECT_EQ(ier, 0);
    EXPECT_EQ(count, 2);
    int previous = 0, segment = 0, g = -1, kind = 0, end = 0;
    next_pipe_segment_v4(&model1, &p, &previous, &segment, &g, &kind, &end, &ier);
    EXPECT_EQ(segment, static_cast<int>(d[0]));
    previous = segment;
    next_pipe_segment_v4(&model1, &p, &previous, &segment, &g, &kind, &end, &ier);
    EXPECT_EQ(segment, static_cast<int>(d[2])); // the hidden one is passed over
    EXPECT_EQ(kind, 3);
    EXPECT_EQ(g, 0); // the passed-over segment's graphic element is not this one's
    noshow_option = 1;
    count_pipe_segments_v4(&model1, &p, &count, &ier);
    EXPECT_EQ(count, 3);
}

TEST_F(Catia4ReadTest, PipeSegmentsWhoseGraphicLiesAtTheEndOfOneLongChain)
{
    // Every segment's graphic element search walks the one chain to the shown
    // graphic element: the count and each segment's graphic are those of the
    // step-by-step walk.
    open_file(catia4_crafted_model(CATIA4_CHAINED_PIPE, 20000));
    int ier = -1;
    load_model_v4(&model1, path.c_str(), nullptr, nullptr, nullptr, &ier);
    ASSERT_EQ(ier, 0);
    const std::vector<int> ids = elements();
    ASSERT_EQ(ids.size(), 1u);
    const int pipe = ids[0];
    std::vector<int> segments, graphics;
    ASSERT_EQ(list_pipe_segments_v4(&model1, pipe, &segments, &graphics), 0);
    ASSERT_GT(segments.size(), 40u);
    int count = -1;
    count_pipe_segments_v4(&model1, &pipe, &count, &ier);
    EXPECT_EQ(ier, 0);
    EXPECT_EQ(count, static_cast<int>(segments.size()));
    int previous = 0, segment = 0, graphic = -1, kind = 0, end = 0;
    for (size_t k = 0; k < segments.size(); ++k) {
        next_pipe_segment_v4(&model1, &pipe, &previous, &segment, &graphic, &kind, &end, &ier);
        ASSERT_EQ(ier, 0);
        ASSERT_EQ(end, 0);
        EXPECT_EQ(segment, segments[k]);
        EXPECT_EQ(graphic, graphics[k]);
        EXPECT_NE(graphic, 0);
        previous = segment;
    }
    next_pipe_segment_v4(&model1, &pipe, &previous, &segment, &graphic, &kind, &end, &ier);
    EXPECT_EQ(end, 1);
}

TEST_F(Catia4ReadTest, CraftedPlaneModelFindsEveryElementsPlane)
{
    open_file(catia4_crafted_model(CATIA4_MANY_PLANES, 6000));
    int ier = -1;
    load_model_v4(&model1, path.c_str(), nullptr, nullptr, nullptr, &ier);
    ASSERT_EQ(ier, 0);
    const std::vector<int> ids = elements();
    ASSERT_GE(ids.size(), 20u);
    // Planes and draw lines alternate: plane k, then a line on plane k.
    for (size_t i = 0; i < ids.size(); ++i) {
        int ptype, stype, lmat = 0, lay, sho, col, coldef;
        EXPECT_EQ(entity_info(1, ids[i], &ptype, &stype, &lmat, &lay, &sho, &col, &coldef), 0);
        EXPECT_EQ(lmat, i % 2 == 0 ? 6 : 5);
        int plane = 0;
        get_background_plane_v4(&plane);
        EXPECT_EQ(plane, static_cast<int>(i / 2 + 1));
    }
}

TEST_F(Catia4ReadTest, PlaneSearchTriesThePlanesInCisbplOrder)
{
    // Planes numbered 2, 5, 2, 7 on the ring: cisbpl after 2 gives 5, after 5
    // the second 2, and after it again 5: a walk that would go round for ever.
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    for (int number : {2, 5, 2, 7}) {
        Catia4Entry p = typed(83, 128);
        p.plane = number;
        catia4_add_element(b, p, {{2, Bytes(48, 0)}});
    }
    Catia4Entry line = typed(81);
    line.plane = 5;
    const int on5 = static_cast<int>(catia4_add_element(b, line, {{2, Bytes(40, 0)}}));
    line.plane = 7;
    const int on7 = static_cast<int>(catia4_add_element(b, line, {{2, Bytes(40, 0)}}));
    line.plane = 9;
    const int on9 = static_cast<int>(catia4_add_element(b, line, {{2, Bytes(40, 0)}}));
    ASSERT_EQ(load_single(b), 0);
    struct Case {
        int after;
        int plane, end, ier;
    };
    const Case walk[] = {{0, 2, 0, 0}, {2, 5, 0, 0}, {5, 2, 0, 0}, {7, 0, 1, 0}, {4, 0, 1, 0}};
    for (const Case& c : walk) {
        int plane = -1, end = -1, ier = -1;
        cisbpl(&model1, &c.after, &plane, &end, &ier);
        EXPECT_EQ(plane, c.plane) << c.after;
        EXPECT_EQ(end, c.end) << c.after;
        EXPECT_EQ(ier, c.ier) << c.after;
    }
    capture_debug();
    debug_level = 4;
    int plane = -1;
    EXPECT_EQ(entity_bpln(1, on5, 81, 0, &plane), 0);
    EXPECT_EQ(plane, 5);
    EXPECT_EQ(captured(), "Debug: cisbpl nump 0 numf 2 iend 0 ier1 0\n"
                          "Debug: cisbpl nump 2 numf 5 iend 0 ier1 0\n"
                          "Debug: cisbpl nump 5 numf 2 iend 0 ier1 0\n");
    // Plane 7 is never reached: after the second 2 the walk comes back to 5.
    for (int n : {on7, on9}) {
        EXPECT_EQ(entity_bpln(1, n, 81, 0, &plane), 14);
        EXPECT_EQ(plane, 2); // the last plane tried stays current
        int current = 0;
        get_background_plane_v4(&current);
        EXPECT_EQ(current, 2);
    }
    EXPECT_EQ(captured(), "Debug: cisbpl nump 0 numf 2 iend 0 ier1 0\n"
                          "Debug: cisbpl nump 2 numf 5 iend 0 ier1 0\n"
                          "Debug: cisbpl nump 5 numf 2 iend 0 ier1 0\n"
                          "Debug: cisbpl nump 2 numf 5 iend 0 ier1 0\n"
                          "Debug: cisbpl nump 0 numf 2 iend 0 ier1 0\n"
                          "Debug: cisbpl nump 2 numf 5 iend 0 ier1 0\n"
                          "Debug: cisbpl nump 5 numf 2 iend 0 ier1 0\n"
                          "Debug: cisbpl nump 2 numf 5 iend 0 ier1 0\n");
}

TEST_F(Catia4ReadTest, PlaneTableFollowsTheWorkspaceAndTheIndex)
{
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    Catia4Entry p = typed(83, 129);
    p.plane = 3;
    const uint32_t plane = catia4_add_element(b, p, {{2, Bytes(48, 0)}});
    ASSERT_EQ(load_single(b), 0);
    const int zero = 0;
    int found = 0, end = 0, ier = 0;
    cisbpl(&model1, &zero, &found, &end, &ier);
    EXPECT_EQ(found, 3);
    // A write into the Index (here: the plane's number) is seen by the next query.
    const int32_t number[2] = {0, 8};
    ASSERT_EQ(
        put_block_data_v4(INDEX_BLOCK_V4, 1, (catia4_entry_of(b, plane) - 1) * 8 + 6, 2, number),
        0);
    cisbpl(&model1, &zero, &found, &end, &ier);
    EXPECT_EQ(found, 8);
    // Another workspace: the plane's own ring holds no other plane.
    const int other = static_cast<int>(catia4_entry_of(b, plane));
    set_workspace_entry_v4(&other);
    cisbpl(&model1, &zero, &found, &end, &ier);
    EXPECT_EQ(end, 1);
    EXPECT_EQ(found, 0);
}

TEST_F(Catia4ReadTest, PipeGraphicElementSearch)
{
    // Segment s (code -24, kind 2) with five or more extra pointers: its graphic
    // element is found at link 14, at link 15, through an entry h with five
    // extra pointers whose link 14 leads on, or not at all.
    struct Case {
        const char* name;
        int shape;
        int count, ier;
    };
    const Case cases[] = {
        {"graphic at link 14, shown", 0, 1, 0},    {"graphic at link 15, hidden", 1, 0, 0},
        {"through a five-pointer entry", 2, 1, 0}, {"no progress", 3, 0, 1001},
        {"the segment's own attributes", 4, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reset_catia4_reader_v4();
        Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
        const uint32_t head = catia4_new_entry(b, 6), s = catia4_new_entry(b, 8);
        const uint32_t n1 = catia4_new_entry(b, 5), n2 = catia4_new_entry(b, 5);
        const uint32_t g = catia4_new_entry(b, 5), h = catia4_new_entry(b, 8),
                       x = catia4_new_entry(b, 7), y = catia4_new_entry(b, 8);
        put_index_entry(b.index, n1, typed(21));
        put_index_entry(b.index, n2, typed(21));
        Catia4Entry graphic = typed(24, 4);
        graphic.flags = c.shape == 1 ? 0 : 0x04;
        graphic.word5 = b.next_data;
        b.next_data += put_data_record(b.data, graphic.word5, g, {{2, Bytes(8, 0)}});
        put_index_entry(b.index, g, graphic);
        // h holds five extra pointers: its link 14 is x; x holds four, so the
        // search goes on at x's link 13, y, whose link 14 is the graphic element.
        Catia4Entry hold = typed(1), xe = typed(1), ye = typed(1);
        hold.links = {0, 0, 0, 0, x};
        xe.links = {0, 0, 0, y};
        ye.links = {0, 0, 0, 0, g};
        put_index_entry(b.index, h, hold);
        put_index_entry(b.index, x, xe);
        put_index_entry(b.index, y, ye);
        Catia4Entry seg = typed(24, 2);
        seg.flags = 0; // hidden by its own attributes
        seg.word5 = b.next_data;
        b.next_data += put_data_record(b.data, seg.word5, s, {{2, Bytes(8, 0)}});
        const uint32_t self = s;
        switch (c.shape) {
        case 0: seg.links = {0, head, n1, n2, g, 0}; break;
        case 1: seg.links = {0, head, n1, n2, 0, g}; break;
        case 2: seg.links = {0, head, n1, n2, 0, h}; break;
        case 3: seg.links = {0, head, n1, n2, 0, 0}; break;
        default: seg.links = {0, head, n1, n2, self, self}; seg.flags = 0x04;
        }
        put_index_entry(b.index, s, seg);
        Catia4Entry hd = typed(23);
        hd.links = {0, s};
        put_index_entry(b.index, head, hd);
        Catia4Entry pipe = typed(131);
        pipe.links = {head, head, head};
        const int p = static_cast<int>(catia4_add_element(b, pipe, {{2, Bytes(8, 0)}}));
        ASSERT_EQ(load_single(b), 0);
        int count = -1, ier = -1;
        count_pipe_segments_v4(&model1, &p, &count, &ier);
        EXPECT_EQ(ier, c.ier);
        EXPECT_EQ(count, c.count);
    }
}

TEST_F(Catia4ReadTest, PipeOfOneCurveIsItsOwnSegment)
{
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    const int p = static_cast<int>(
        catia4_add_element(b, typed(24, 103), {{3, Bytes(24, 0)}, {2, Bytes(40, 0)}}));
    const int not_pipe = static_cast<int>(catia4_add_element(b, typed(1), {{2, Bytes(24, 0)}}));
    ASSERT_EQ(load_single(b), 0);
    int count = -1, ier = -1;
    count_pipe_segments_v4(&model1, &p, &count, &ier);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(ier, 0);
    int previous = 0, segment = 0, graphic = -1, kind = 0, end = -1;
    next_pipe_segment_v4(&model1, &p, &previous, &segment, &graphic, &kind, &end, &ier);
    EXPECT_EQ(segment, p);
    EXPECT_EQ(kind, 3);
    EXPECT_EQ(end, 0);
    count_pipe_segments_v4(&model1, &not_pipe, &count, &ier);
    EXPECT_EQ(ier, 5001);
    EXPECT_EQ(count, 0);
}

TEST_F(Catia4ReadTest, PlaneSearchOfDittosDimensionsAndOwnPlanes)
{
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    for (int number : {4, 6}) {
        Catia4Entry p = typed(83, 128);
        p.plane = number;
        catia4_add_element(b, p, {{2, Bytes(48, 0)}});
    }
    Catia4Entry ditto = typed(90);
    ditto.plane = 4;
    ditto.links = {catia4_link(0, 11)};
    const int d = static_cast<int>(catia4_add_element(b, ditto, {{2, Bytes(32, 0)}}));
    Catia4Entry symbol = typed(95);
    symbol.plane = 9;
    const int sym = static_cast<int>(catia4_add_element(b, symbol, {{2, Bytes(8, 0)}}));
    const int dimension = static_cast<int>(catia4_add_element(b, typed(91), {{2, Bytes(8, 0)}}));
    const int point = static_cast<int>(catia4_add_element(b, typed(1), {{2, Bytes(24, 0)}}));
    ASSERT_EQ(load_single(b), 0);
    struct Case {
        int n, type;
        int status, plane, current;
    };
    const Case cases[] = {
        {d, 90, 0, 4, 4},          // the ditto's queries answer on its plane
        {dimension, 91, 14, 6, 6}, // no plane confirms a dimension: the last one tried stays
        {sym, 95, 0, 9, 9},        // a symbol names its own plane
        {point, 1, 0, 0, 9},       // not drawn: no plane, the current one unchanged
    };
    for (const Case& c : cases) {
        int plane = -1, current = -1;
        EXPECT_EQ(entity_bpln(1, c.n, c.type, 0, &plane), c.status) << c.type;
        EXPECT_EQ(plane, c.plane) << c.type;
        get_background_plane_v4(&current);
        EXPECT_EQ(current, c.current) << c.type;
    }
}

// The builder's index pointers are 24 bits wide: an entry, a link or a new entry beyond them is
// refused, never written with its top bits lost (a model of some 3.4 million points and lines
// was once written corrupt).
TEST(ModelBuilderLimits, IndexPointersBeyond24BitsAreRefused)
{
    EXPECT_EQ(catia4_link(0x7A, CATIA4_MAX_INDEX_POINTER), 0x7AFFFFFFu);
    EXPECT_THROW(catia4_link(0, CATIA4_MAX_INDEX_POINTER + 1), std::length_error);

    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    Catia4Entry point = catia4_typed_entry(1);
    // A five-unit entry whose last unit would be the first beyond the pointers.
    b.next_index = CATIA4_MAX_INDEX_POINTER - 3;
    EXPECT_THROW(catia4_add_element(b, point, {{2, model_doubles({1, 2, 3}, b.flavour)}}),
                 std::length_error);
    EXPECT_THROW(catia4_new_entry(b, 6), std::length_error);
}
