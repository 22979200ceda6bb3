// Polyhedral solids: the buffer of an fsol, the edge numbering and shells,
// the body block and the records of the solid and body elements, the limits
// and the refusals of facets that name no points.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "catia4/write/model/file_ops.h"
#include "catia4/write/solids/bodies/polyhedral_solids.h"
#include "catia4/write/solids/bodies/solid_elements.h"
#include "gco/store/topology_records.h"
#include "tests/catia4/write/elements/element_test_support.h"
#include "tests/catia4/write/solids/bodies/fixed_clock.h"

namespace {

using namespace element_test;

// An fsol of the points and one-loop facets given (point indices from 0).
struct Fsol {
    // Owned by the struct: create_fsol makes it and the destructor gives it back through
    // free_fsol, which is why copying is deleted.
    GCO_Fsol* record = nullptr;
    // Each facet gets a single loop here; a test that needs another shape calls set_loops again.
    // colours may be shorter than facets, and the facets past its end keep the colour create_fsol
    // gave them.
    Fsol(const std::vector<Vec3>& points, const std::vector<std::vector<int>>& facets,
         const std::vector<int32_t>& colours = {})
    {
        record = create_fsol(GCO_FSOL_SIZES, static_cast<int>(points.size()),
                             static_cast<int>(facets.size()));
        for (size_t i = 0; i < points.size(); ++i) {
            record->points[3 * i] = points[i].x;
            record->points[3 * i + 1] = points[i].y;
            record->points[3 * i + 2] = points[i].z;
        }
        for (size_t j = 0; j < facets.size(); ++j) set_loops(static_cast<int>(j), {facets[j]});
        for (size_t j = 0; j < colours.size(); ++j) record->facets[j].colour = colours[j];
    }
    ~Fsol() { free_fsol(&record); }
    Fsol(const Fsol&) = delete;
    Fsol& operator=(const Fsol&) = delete;
    // Replaces the loops of facet j by one flat array in which the vertex count stands before the
    // point indices of each loop: {{0, 2, 1}} becomes 3, 0, 2, 1. The old array is freed first, so
    // a facet can be set more than once.
    void set_loops(int j, const std::vector<std::vector<int>>& loops)
    {
        Fsol_Facet& f = record->facets[j];
        std::free(f.loops);
        std::vector<int32_t> all;
        for (const auto& l : loops) {
            all.push_back(static_cast<int32_t>(l.size()));
            all.insert(all.end(), l.begin(), l.end());
        }
        f.nloops = static_cast<int32_t>(loops.size());
        // The extra byte keeps the request above zero when there are no loops.
        f.loops = static_cast<int32_t*>(std::malloc(all.size() * sizeof(int32_t) + 1));
        std::copy(all.begin(), all.end(), f.loops);
        // A constant, not computed from the points; the record tests rely on reading 1.0 back as
        // the z of the normal whichever way the facet faces.
        f.normal = Vec3{0, 0, 1};
    }
};

const std::vector<Vec3> TETRA_POINTS = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
// The facets are wound alike, so each of the six edges is run once in either direction: facet 0
// goes 2 -> 1 and facet 2 goes 1 -> 2. That is what lets the numbering pair them into six edges
// and not twelve.
const std::vector<std::vector<int>> TETRA_FACETS = {{0, 2, 1}, {0, 1, 3}, {1, 2, 3}, {0, 3, 2}};

// The buffer of the fsol, filled.
std::vector<unsigned char> buffer_of(const GCO_Fsol& fsol)
{
    // The check comes before the size and the fill, as in a real write, so a test with a bad fsol
    // fails here with its status.
    EXPECT_EQ(check_polyhedron_fsol_catia(fsol), 0);
    std::vector<unsigned char> b(static_cast<size_t>(polyhedron_buffer_size(fsol)), 0);
    fill_polyhedron_buffer(fsol, b.data());
    return b;
}

class PolyhedralSolids : public ElementTest {
protected:
    // Built with the fixture and destroyed after TearDown, so the stamp stays the same for the
    // whole of a test, SetUp included.
    Fixed_Clock clock;
    void SetUp() override
    {
        ElementTest::SetUp();
        // Tests change settings such as no_facet_colour and c4x_data; resetting before and after
        // keeps one test from deciding the outcome of the next.
        reset_catia_write_settings();
    }
    void TearDown() override
    {
        reset_catia_write_settings();
        ElementTest::TearDown();
    }
    // The fsol in a slot of its own, written.
    int write(const Fsol& f, int32_t* element, char visible = 'y')
    {
        // The slot only borrows the record, which stays with f, so just the header is freed here.
        // Layer 3 and the visible flag come back in the index entry, where tests look for them.
        GCO_Data slot{};
        slot.header = create_entity_header(GCO_HEADER_FULL, GCO_FSOL, 3, 'm', 'y', visible, 'n');
        slot.entity = f.record;
        const int status = write_fsol_catia(0, &slot, element);
        free_entity_header(&slot.header);
        return status;
    }
    // The body block of a written polyhedron: the body element's sub-record.
    static Bytes body_of(int32_t solid)
    {
        // The second word of a record is its length in 8-byte units, and the body is written right
        // behind the solid, so adding that length to the solid's index gives the body's. The 24
        // bytes dropped are the 3 units that precede the block in the body's record.
        const int32_t body = solid + static_cast<int32_t>(be32(record_at(solid), 4));
        const Bytes r = record_at(body);
        return Bytes(r.begin() + 24, r.end());
    }
    std::string log_text() { return quillon_test::read_from_start(log); }
};

TEST_F(PolyhedralSolids, ATriangleIsBufferedWithPointNumbersAndNumberedAsItsEdges)
{
    Fsol f({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}});
    std::vector<unsigned char> b = buffer_of(*f.record);
    // 8 bytes of head, 24 for each point, 32 for the facet, then the loop as four halfwords (the
    // count and three vertices), 8 bytes: 120 in all.
    ASSERT_EQ(b.size(), 8u + 3 * 24 + 32 + 8);
    const int64_t loop = 8 + 3 * 24 + 32;
    EXPECT_EQ(polyhedron_halfword(b.data(), 0), 3);
    EXPECT_EQ(polyhedron_halfword(b.data(), 2), 1);
    EXPECT_EQ(polyhedron_double(b.data(), 8 + 24 + 0), 1.0);
    EXPECT_EQ(polyhedron_halfword(b.data(), loop - 32), -1) << "the first facet starts a shell";
    // The buffer counts points from 1, so the facet {0, 1, 2} is held as 3, 1, 2, 3.
    const int buffered[4] = {3, 1, 2, 3};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(polyhedron_halfword(b.data(), loop + 2 * i), buffered[i]);
    std::vector<Catia_Polyhedron_Edge> edges;
    ASSERT_EQ(number_polyhedron_edges(b.data(), &edges), 0);
    ASSERT_EQ(edges.size(), 3u);
    // An edge belongs to the vertex it ends at, so the first one of the loop 1, 2, 3 is the
    // closing edge 3 -> 1.
    const int ends[3][2] = {{3, 1}, {1, 2}, {2, 3}};
    for (int e = 0; e < 3; ++e) {
        EXPECT_EQ(edges[e].start, ends[e][0]) << e;
        EXPECT_EQ(edges[e].end, ends[e][1]) << e;
        EXPECT_EQ(edges[e].same_shell, 0) << "an open edge";
        // The numbering works in place: the loop's point numbers are replaced by the numbers of
        // the edges ending there, counted from 1. Anything that needs the points of a loop has to
        // read them before this call.
        EXPECT_EQ(polyhedron_halfword(b.data(), loop + 2 + 2 * e), e + 1);
    }
}

TEST_F(PolyhedralSolids, ATetrahedronIsOneShellOfSixEdgesEachWithinIt)
{
    open();
    Fsol f(TETRA_POINTS, TETRA_FACETS, {5});
    int32_t solid = 0;
    ASSERT_EQ(write(f, &solid), 0) << log_text();
    const Bytes b = body_of(solid);
    // In units: 5 of head and box, 12 of points, 2 of shell head, 20 of faces and 7 from the edge
    // table on, 46 together.
    ASSERT_EQ(b.size(), 46u * 8);
    const int counts[4] = {4, 1, 6, 1};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(be16(b, 2 * i), counts[i]) << i;
    // Counted from 1: unit 40 is the one at byte 39 * 8, where the table is read below.
    EXPECT_EQ(be32(b, 8), 40u) << "the edge table's unit";
    EXPECT_EQ(be16(b, 12), 4);
    EXPECT_EQ(be_single(b, 16), -0.001f);
    EXPECT_EQ(be_single(b, 20), 1.001f);
    EXPECT_EQ(be_double(b, 40 + 24 * 3 + 16), 1.0) << "z of the fourth point";
    // 40 bytes of head and box and 4 * 24 of points make 136 bytes, or 17 units.
    const int shell = 17 * 8;
    // The shell's length in units comes first: 2 for its head and 4 faces of 5 give 22. The third
    // halfword is a colour field, here that of the last face, which has no colour.
    const int head[8] = {22, 4, 128 + 32767, 64, 1, 1, 0, 0x8801};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(be16(b, shell + 2 * i), head[i]) << i;
    // The faces: header, normal, the loop as the edges ending at its vertices.
    const int loops[4][3] = {{1, 2, 3}, {4, 1, 5}, {5, 3, 6}, {2, 4, 6}};
    for (int j = 0; j < 4; ++j) {
        const int face = shell + 16 + 40 * j;
        EXPECT_EQ(be16(b, face), 5) << j;
        EXPECT_EQ(be16(b, face + 2), 1) << j;
        // A colour is stored with 32767 added, so facet 0 with colour 5 holds 32772; a facet
        // without one holds 128 + 32767.
        EXPECT_EQ(be16(b, face + 4), j == 0 ? 5 + 32767 : 128 + 32767) << j;
        EXPECT_EQ(be_double(b, face + 24), 1.0) << "normal z";
        EXPECT_EQ(be16(b, face + 32), 3);
        for (int k = 0; k < 3; ++k) EXPECT_EQ(be16(b, face + 34 + 2 * k), loops[j][k]) << j;
    }
    const int table = 39 * 8;
    const int edges[6][2] = {{2, 1}, {1, 3}, {3, 2}, {4, 1}, {2, 4}, {3, 4}};
    for (int e = 0; e < 6; ++e) {
        EXPECT_EQ(be16(b, table + 6 * e), edges[e][0]) << e;
        EXPECT_EQ(be16(b, table + 6 * e + 2), edges[e][1]) << e;
        // The third halfword is 1 when the two faces of the edge lie in the same shell, which
        // holds for all six edges of a single closed shell.
        EXPECT_EQ(be16(b, table + 6 * e + 4), 1) << e;
    }
    // Six edges of 6 bytes end at 36; the 20 bytes left up to unit 46 must be zero, not what the
    // allocation held before.
    for (size_t i = table + 36; i < b.size(); ++i) EXPECT_EQ(b[i], 0) << i;

    // The solid element: identifier and header block; its entry links the body's.
    const Bytes r = record_at(solid);
    EXPECT_EQ(be32(r, 4), (56u + 8) / 8);
    EXPECT_EQ(be16(r, 8), 0x8001);
    EXPECT_EQ(be16(r, 10), 2);
    EXPECT_EQ(text(r, 24, 8), "*SOL1   ");
    // Past the 16 bytes of record head, the 16 of the identifier sub-record and the 8 that head
    // the header block.
    const int header = 16 + 16 + 8;
    const int halves[4] = {1, 4, 1, 0x5000};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(be16(r, header + 2 * i), halves[i]);
    EXPECT_EQ(text(r, header + 8, 16), "2026.35209.05.07");
    const Bytes e = entry_of(solid);
    // The solid's entry address. The entry is 6 units long and the body's follows it, so the body
    // is at own + 6, and the two entries link each other by these addresses.
    const uint32_t own = be32(e, 36);
    EXPECT_EQ(be16(e, 0), 6);
    EXPECT_EQ(e[4], 17);
    EXPECT_EQ(e[10], 3) << "the fsol's layer";
    EXPECT_EQ(be16(e, 32), 2);
    EXPECT_EQ(be32(e, 40), (0x7Au << 24) | (own + 6));
    EXPECT_EQ(be32(e, 44), (0x7Au << 24) | (own + 6));
    const int32_t body = solid + static_cast<int32_t>(be32(r, 4));
    const Bytes be = entry_of(body);
    EXPECT_EQ(be32(record_at(body), 4), 46u + 3);
    EXPECT_EQ(be32(record_at(body), 0), own + 6);
    EXPECT_EQ(be[4], 254);
    EXPECT_EQ(be[5], 0);
    EXPECT_EQ(be[10], 0);
    EXPECT_EQ(be16(be, 12), 0x6700);
    EXPECT_EQ(be32(be, 40), (0x7Au << 24) | own);
    EXPECT_EQ(be32(be, 44), (0x7Au << 24) | own);
    const std::vector<int32_t> set = list_entries(CATIA_LIST_SET);
    EXPECT_NE(std::find(set.begin(), set.end(), int32_t(own)), set.end());
    EXPECT_NE(std::find(set.begin(), set.end(), int32_t(own + 6)), set.end());
}

// A colour byte below 0x80 opens a new shell when it differs from the one before, as 3 then 9
// does. Byte 200 does not, and is stored as 256 - 200 = 56, plus 32767. With no_facet_colour set,
// four different colours still give one shell and zero fields.
TEST_F(PolyhedralSolids, ColourBytesDecideShellsAndColourFields)
{
    struct Case {
        const char* name;
        std::vector<int32_t> colours;
        bool no_facet_colour;
        int shells;
        std::vector<int> fields; // per face
    } cases[] = {
        {"two colours below 0x80",
         {3, 9, FACET_NO_COLOUR, FACET_NO_COLOUR},
         false,
         2,
         {3 + 32767, 9 + 32767, 128 + 32767, 128 + 32767}},
        {"byte 200 continues its shell",
         {3, 200, FACET_NO_COLOUR, FACET_NO_COLOUR},
         false,
         1,
         {3 + 32767, 56 + 32767, 128 + 32767, 128 + 32767}},
        {"no facet colour", {3, 9, 4, 5}, true, 1, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fsol f(TETRA_POINTS, TETRA_FACETS, c.colours);
        // Set before the buffer is filled, since the shells are already marked in the buffer that
        // is counted next.
        catia_write_settings.no_facet_colour = c.no_facet_colour;
        std::vector<unsigned char> buffer = buffer_of(*f.record);
        EXPECT_EQ(count_polyhedron_shells(buffer.data()), c.shells);
        unsigned char* body = nullptr;
        int units = 0;
        ASSERT_EQ(build_polyhedron_body_catia(buffer.data(), &body, &units), 0);
        // The block comes from malloc with its length in 8-byte units; the caller frees it, so it
        // is copied first.
        const Bytes b(body, body + 8 * units);
        std::free(body);
        EXPECT_EQ(be16(b, 2), c.shells);
        // Walks the shells and their faces in one pass: j runs on over the faces of all shells,
        // while at moves 16 bytes past a shell head and then by the length each face gives in its
        // first halfword.
        int at = 17 * 8;
        for (int s = 0, j = 0; s < c.shells; ++s) {
            const int faces = be16(b, at + 2);
            EXPECT_EQ(be16(b, at + 4), c.fields[static_cast<size_t>(j + faces - 1)])
                << "the shell takes its last face's";
            at += 16;
            for (int k = 0; k < faces; ++k, ++j) {
                EXPECT_EQ(be16(b, at + 4), c.fields[static_cast<size_t>(j)]) << j;
                at += 8 * be16(b, at);
            }
        }
        // Facet 0 is a shell alone, and its edges 1 to 3 are met again by facets of the second
        // shell, so they are flagged 0. Edges 4 to 6 lie between facets 1 to 3 and are flagged 1.
        if (c.shells == 2) {
            for (int e = 0; e < 6; ++e)
                EXPECT_EQ(be16(b, 8 * (int(be32(b, 8)) - 1) + 6 * e + 4), e < 3 ? 0 : 1)
                    << "the first facet's edges close in the other shell";
        }
    }
}

// The margin is the larger of a tolerance that shrinks with the units factor and a millionth of
// the coordinate. At x = 10000 the second wins, 0.01 against 0.001, and the upper side uses its
// own value, 10001 * 1e-6.
TEST_F(PolyhedralSolids, TheBoxWidensByTheToleranceOfTheUnitsOrTheMagnitude)
{
    struct Case {
        double units, offset;
        double expected_min_x, expected_max_x;
    } cases[] = {
        {1.0, 0.0, -0.001, 1.001},
        {25.4, 0.0, -4e-5, 1 + 4e-5},
        {1000.0, 0.0, -1e-6, 1 + 1e-6},
        {1.0, 1e4, 1e4 - 0.01, 1e4 + 1 + (1e4 + 1) * 1e-6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.units);
        units_factor = c.units;
        std::vector<Vec3> points = TETRA_POINTS;
        for (Vec3& p : points) p.x += c.offset;
        Fsol f(points, TETRA_FACETS);
        const std::vector<unsigned char> b = buffer_of(*f.record);
        double box[6];
        polyhedron_box(b.data(), box);
        EXPECT_DOUBLE_EQ(box[0], c.expected_min_x);
        EXPECT_DOUBLE_EQ(box[1], c.expected_max_x);
    }
    // A global that outlives the test, put back whatever the last case in the table was.
    units_factor = 1.0;
}

TEST_F(PolyhedralSolids, TheMainframeFlavourTakesIbmNumbersAndEbcdicTexts)
{
    open(true);
    // The automatic identifier takes its number from this counter. Five digits make *SOL10000,
    // nine characters, which fits the 16-character field of this flavour; the field also makes the
    // record one unit longer.
    catia_output_model.kind_counters[CATIA_SOLIDS] = 10000;
    Fsol f(TETRA_POINTS, TETRA_FACETS);
    int32_t solid = 0;
    ASSERT_EQ(write(f, &solid), 0);
    const Bytes r = record_at(solid);
    EXPECT_EQ(be32(r, 4), (56u + 16) / 8);
    EXPECT_EQ(ebcdic_text(r, 24, 16), "*SOL10000       ");
    EXPECT_EQ(ebcdic_text(r, 16 + 24 + 8 + 8, 16), "2026.35209.05.07");
    const Bytes b = body_of(solid);
    // An IBM single has the same sign and exponent layout as a double, so four zero bytes behind
    // it turn it into a double of equal value. Near 1 a single moves in steps of 16^-5, about
    // 9.5e-7, which the tolerance of 1e-6 allows for.
    Bytes single(b.begin() + 20, b.begin() + 24);
    single.resize(8, 0);
    EXPECT_NEAR(ibm_double(single, 0), 1.001, 1e-6) << "an IBM single";
    EXPECT_EQ(ibm_double(b, 40 + 24 + 0), 1.0);
    EXPECT_EQ(ibm_double(b, 17 * 8 + 16 + 24), 1.0) << "a normal's z";
}

TEST_F(PolyhedralSolids, TooManyEdgesPointsOrFacetsWriteNothing)
{
    open();
    // Two loops over the same 20,000 points run the same way: no edge is met twice.
    std::vector<Vec3> points(20000, Vec3{0, 0, 0});
    std::vector<int> loop(20000);
    for (int i = 0; i < 20000; ++i) loop[static_cast<size_t>(i)] = i;
    // 20,000 points and two facets pass the other limits, so only the 40,000 edges can be refused.
    // Edges go by point number, so it does not matter that the points coincide.
    Fsol edges(points, {loop, loop});
    const int32_t t3 = catia_output_model.t3_counter;
    const int ident = catia_output_model.kind_counters[CATIA_SOLIDS];
    int32_t solid = 9;
    EXPECT_EQ(write(edges, &solid), 0x8000);
    EXPECT_NE(log_text().find("Error - limit on number of edges reached - model too big\n"),
              std::string::npos);
    // 32,768 is one more than a signed halfword can hold. The facets name points that exist, so
    // the count of points is the only reason to refuse.
    Fsol many_points(std::vector<Vec3>(32768, Vec3{0, 0, 0}), TETRA_FACETS);
    EXPECT_EQ(write(many_points, &solid), 0x8000);
    Fsol many_facets(TETRA_POINTS, std::vector<std::vector<int>>(32768, {0, 1, 2}));
    EXPECT_EQ(write(many_facets, &solid), 0x8000);
    EXPECT_NE(log_text().find("Error - limit on number of points or facets reached - model too "
                              "big\n"),
              std::string::npos);
    // A refusal must leave no trace: the caller's index, the record counter and the identifier
    // counter stand as before, so the next solid gets the number this one would have had.
    EXPECT_EQ(solid, 9);
    EXPECT_EQ(catia_output_model.t3_counter, t3);
    EXPECT_EQ(catia_output_model.kind_counters[CATIA_SOLIDS], ident);
}

TEST_F(PolyhedralSolids, FacetsThatNameNoPointsOfTheFsolAreRefused)
{
    open();
    struct Case {
        const char* name;
        std::vector<std::vector<int>> loops;
        int nloops; // 0: as many as loops
    } cases[] = {
        {"a point past the last", {{0, 1, 4}}, 0},
        {"a negative point", {{0, -1, 2}}, 0},
        {"a loop of two vertices", {{0, 1}}, 0},
        {"no loop", {{0, 1, 2}}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fsol f(TETRA_POINTS, TETRA_FACETS);
        f.set_loops(2, c.loops);
        // The loops stay in memory and just their count becomes 0, so the count alone has to be
        // enough for the refusal.
        if (c.nloops < 0) f.record->facets[2].nloops = 0;
        const int32_t t3 = catia_output_model.t3_counter;
        int32_t solid = 9;
        // Every case must log its own message; without this, the text of the first would satisfy
        // the later ones. Facet 2 in it is counted from 0.
        clear_log();
        EXPECT_EQ(write(f, &solid), CATIA_POLYHEDRON_INVALID);
        EXPECT_NE(log_text().find("Error - facet 2 of facetted solid"), std::string::npos);
        EXPECT_EQ(catia_output_model.t3_counter, t3);
        EXPECT_EQ(solid, 9);
    }
    // Neither points nor facets, then a slot with no entity, then no slot at all: each gives the
    // same status as a bad facet.
    Fsol empty({}, {});
    int32_t solid = 0;
    EXPECT_EQ(write(empty, &solid), CATIA_POLYHEDRON_INVALID);
    GCO_Data not_fsol{};
    EXPECT_EQ(write_fsol_catia(0, &not_fsol, &solid), CATIA_POLYHEDRON_INVALID);
    EXPECT_EQ(write_fsol_catia(0, nullptr, &solid), CATIA_POLYHEDRON_INVALID);
}

TEST_F(PolyhedralSolids, AHiddenFsolHidesItsSolidAndMemoryShortWritesNothing)
{
    open();
    Fsol f(TETRA_POINTS, TETRA_FACETS);
    int32_t solid = 0;
    ASSERT_EQ(write(f, &solid, 'n'), 0);
    // Both visibility bits of the entry's flag byte are clear in a hidden element.
    EXPECT_EQ(entry_of(solid)[12] & 0x44, 0);
    // The buffer, the body block, the identifier, then the records and entries of the solid
    // and of its body.
    const int statuses[7] = {1, 1, 1001, 1, 3, 1, 3};
    for (long n = 1; n <= 7; ++n) {
        SCOPED_TRACE(n);
        const int32_t t3 = catia_output_model.t3_counter;
        // Fails the n-th allocation from here on. Even the seventh, for the body's entry, leaves
        // the record counter unmoved, so the solid never stands in the model without its body.
        arm_catia_file_fault(CATIA_OP_ALLOC, n);
        EXPECT_EQ(write(f, &solid), statuses[n - 1]);
        reset_catia_file_faults();
        EXPECT_EQ(catia_output_model.t3_counter, t3) << "nothing of it written";
    }
}

TEST_F(PolyhedralSolids, AnEdgeMetTwiceTheSameWayIsANewEdgeAndTheEarlierOneCloses)
{
    // Facets (1,2,3) and (1,2,4) both run 1 -> 2; (2,1,5) closes the first of them.
    Fsol f({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {1, 1, 0}},
           {{0, 1, 2}, {0, 1, 3}, {1, 0, 4}});
    std::vector<unsigned char> b = buffer_of(*f.record);
    std::vector<Catia_Polyhedron_Edge> edges;
    ASSERT_EQ(number_polyhedron_edges(b.data(), &edges), 0);
    // The first facet gives edges 1 to 3 and the second 4 to 6, with its 1 -> 2 as a new edge 5.
    // The third adds 5 -> 2 as edge 7, closes edge 2 with 2 -> 1, and adds 1 -> 5 as edge 8.
    ASSERT_EQ(edges.size(), 8u);
    // Behind the head, five points and two facets of 40 bytes each (32 and a loop of four
    // halfwords), past the third facet's own 32 bytes.
    const int64_t third = 8 + 5 * 24 + 2 * 40 + 32;
    const int numbered[3] = {7, 2, 8};
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(polyhedron_halfword(b.data(), third + 2 + 2 * k), numbered[k]) << k;
    EXPECT_EQ(edges[1].same_shell, 1);
    EXPECT_EQ(edges[4].same_shell, 0) << "the second 1 -> 2 stays open";
}

TEST_F(PolyhedralSolids, TheC4xFileListsPointsAndLoopsTenVerticesALine)
{
    FILE* listing = std::tmpfile();
    catia_write_settings.c4x_data = listing;
    std::vector<Vec3> points(21, Vec3{0.5, -2, 1e3});
    std::vector<int> loop(21);
    for (int i = 0; i < 21; ++i) loop[static_cast<size_t>(i)] = i;
    Fsol f(points, {loop, {0, 1, 2}});
    // Filling the buffer is what writes the listing, so the bytes returned are not needed.
    buffer_of(*f.record);
    // Cleared before the file is closed, so the settings never point to a closed stream.
    catia_write_settings.c4x_data = nullptr;
    const std::string all = quillon_test::read_from_start(listing);
    std::fclose(listing);
    std::string expected = "    21     2\n";
    for (int i = 0; i < 21; ++i) expected += "     0.500000    -2.000000  1000.000000\n";
    // The number ahead of a loop tells whether its facet starts a shell, -1 for the first and 1
    // for the next. Vertices are listed from 0, unlike in the buffer.
    expected += "    -1\n    21";
    for (int i = 0; i < 21; ++i) {
        char v[8];
        std::snprintf(v, sizeof v, " %5d", i);
        expected += v;
        // The vertex count takes the first place of its line, so the line breaks after nine
        // vertices (0 to 8), then after ten more (9 to 18).
        if (i == 8 || i == 18) expected += "\n";
    }
    expected += "\n     1\n     3     0     1     2\n";
    EXPECT_EQ(all, expected);
}

} // namespace
