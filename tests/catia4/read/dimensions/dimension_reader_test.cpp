// Type-91 dimensions: the general-data query, the plane check, the copy of
// the geometry block (the cached member of a symbol too) and the entry that
// makes the dimension2 entity.
#include <cstring>

#include "catia4/read/dimensions/dimension_reader.h"
#include "catia4/read/model/reader_state.h"
#include "catia4/read/model/subrecords.h"
#include "catia4/read/records/drafting_state.h"
#include "gco/store/memory/store_memory.h"
#include "tests/support/catia4/catia4_dimension_test_support.h"

namespace {

// The block used throughout these tests: every type but 16 gets one run of n + 1 witness lines of
// length 5, and each value one text cell, ten units apart. Three values give {4, 5.0} and cells at
// 2, 12 and 22.
Catia4DimBlock distance(int stype, std::vector<double> values)
{
    Catia4DimBlock d;
    d.stype = stype;
    d.values = values;
    if (stype != 16) d.witness = {{static_cast<int>(values.size()) + 1, 5.0}};
    for (size_t k = 0; k < values.size(); ++k) d.text_cells.push_back({1, 2.0 + 10.0 * k});
    return d;
}

} // namespace

TEST_F(Catia4DimensionTest, GeneralDataByKind)
{
    // The expected figures stand in the order ier, ityp, nbval, nbwit, iwitns, itolm0, itolm1. For
    // a refused kind only the first three are compared, so the zeros after them in its row say
    // nothing.
    struct Case {
        const char* what;
        Catia4DimBlock block;
        int ier, ityp, nbval, nbwit, iwitns, itolm0, itolm1;
    };
    Catia4DimBlock tolerated = distance(17, {10});
    // The byte splits into two halves: the low one, 5, is expected in itolm[0] and the high one,
    // 2, in itolm[1]. The 0x12 of the radius below gives 2 and 1 in the same way.
    tolerated.tolerance = 0x25;
    Catia4DimBlock angle_witnessed;
    angle_witnessed.stype = 65;
    angle_witnessed.values = {0.5, 0.25};
    angle_witnessed.witness_run = 3; // its low byte is nbval + 1
    angle_witnessed.witness_length = 4.0;
    Catia4DimBlock angle_zero = angle_witnessed;
    angle_zero.witness_length = 0.0; // lines said to be there, of length 0: none
    // Same values and witness fields as angle_witnessed, with only the secondary type changed:
    // type 64 must report no witness lines even though the fields describe three.
    Catia4DimBlock angle_plain = angle_witnessed;
    angle_plain.stype = 64;
    Catia4DimBlock radius;
    radius.stype = 85;
    radius.values = {7};
    radius.tolerance = 0x12;
    Catia4DimBlock cumulative = distance(33, {1});
    Catia4DimBlock coordinates = distance(112, {1});
    const Case cases[] = {
        {"plain distance", distance(16, {10}), 0, 1, 1, 0, 1, 0, 0},
        {"three values", distance(18, {1, 2, 3}), 0, 1, 3, 4, 3, 0, 0},
        {"tolerance byte", tolerated, 0, 1, 1, 2, 2, 5, 2},
        {"angle with witnesses", angle_witnessed, 0, 4, 2, 3, 2, 0, 0},
        {"angle whose witnesses have no length", angle_zero, 0, 4, 2, 0, 2, 0, 0},
        {"angle of type 64", angle_plain, 0, 4, 2, 0, 1, 0, 0},
        {"radius", radius, 0, 5, 1, 0, 1, 2, 1},
        {"cumulative", cumulative, 5064, 2, 1, 0, 0, 0, 0},
        {"coordinates", coordinates, 5064, 7, 1, 0, 0, 0, 0},
        {"unknown", distance(20, {1}), 5063, 0, 1, 0, 0, 0, 0},
    };
    Catia4Builder b = dim_model();
    // Filled in the order of the cases, so that ids[i] belongs to cases[i]. The unknown kind has
    // to stay the last row, because the log check at the end takes its number from ids.back().
    std::vector<int> ids;
    for (const Case& c : cases) ids.push_back(add_dim(b, c.block));
    load_on_plane(b);
    capture_all();
    for (size_t i = 0; i < ids.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.what);
        Dim_General g;
        int ier = -1;
        cirdig(1, ids[i], &g, &ier);
        EXPECT_EQ(ier, c.ier);
        // The type and the count of values are filled in even when the kind is refused: type 33
        // answers 5064 and still gives ityp 2 and nbval 1.
        EXPECT_EQ(g.ityp, c.ityp);
        EXPECT_EQ(g.nbval, c.nbval);
        if (c.ier != 0) continue;
        EXPECT_EQ(g.nbwit, c.nbwit);
        EXPECT_EQ(g.iwitns, c.iwitns);
        EXPECT_EQ(g.itolm[0], c.itolm0);
        EXPECT_EQ(g.itolm[1], c.itolm1);
        EXPECT_EQ(g.nbpar, 0);
    }
    // Only the unknown type says so.
    EXPECT_EQ(take_log(), "Error: Dimension " + std::to_string(ids.back()) +
                              " has unknown secondary type of 20\n");
}

TEST_F(Catia4DimensionTest, GeneralDataRefusals)
{
    Catia4Builder b = dim_model();
    // Placed on plane 2 by the last argument. The query must refuse it with the same 14 that the
    // plane check gives when called by itself.
    const int on_two = add_dim(b, distance(17, {10}), 2);
    const uint32_t point =
        catia4_add_element(b, typed(1), {{2, model_doubles({0, 0, 0}, b.flavour)}});
    // Eight bytes: the tolerance byte of a distance lies past them.
    const int cut =
        static_cast<int>(catia4_add_element(b, catia4_dimension_entry(17, 1), {{2, Bytes(8, 0)}}));
    // An element with no subrecord at all ends in the same 1994 as one whose block is too short.
    const int none = static_cast<int>(catia4_add_element(b, catia4_dimension_entry(17, 1), {}));
    load_on_plane(b);
    Dim_General g;
    int ier = 0;
    cirdig(1, on_two, &g, &ier);
    EXPECT_EQ(ier, 14);
    EXPECT_EQ(check_dim_bpln_v4(1, on_two), 14);
    cirdig(1, static_cast<int>(point), &g, &ier);
    EXPECT_EQ(ier, -1); // no drafting element
    cirdig(1, cut, &g, &ier);
    EXPECT_EQ(ier, 1994);
    cirdig(1, none, &g, &ier);
    EXPECT_EQ(ier, 1994);
    // Number 0 is no element and gets the same -1 as an element that is not a drafting one.
    cirdig(1, 0, &g, &ier);
    EXPECT_EQ(ier, -1);
}

TEST_F(Catia4DimensionTest, ParentsAreTheLinksOfType74)
{
    Catia4Builder b = dim_model();
    const uint32_t p1 = catia4_add_element(b, typed(1), {{2, model_doubles({0, 0, 0}, b.flavour)}});
    const uint32_t p2 = catia4_add_element(b, typed(1), {{2, model_doubles({1, 0, 0}, b.flavour)}});
    // One parent comes in through the helper and two more links are added by hand. Of the three,
    // the link of type 5 must not be counted, which leaves nbpar at 2.
    Catia4Entry e = catia4_dimension_entry(17, 1, {catia4_entry_of(b, p1)});
    e.links.push_back(catia4_link(5, catia4_entry_of(b, p2))); // another link type
    e.links.push_back(catia4_link(74, catia4_entry_of(b, p2)));
    const int n = static_cast<int>(
        catia4_add_element(b, e, {{2, catia4_dimension_block(distance(17, {4}), b.flavour)}}));
    load_on_plane(b);
    Dim_General g;
    int ier = -1;
    cirdig(1, n, &g, &ier);
    EXPECT_EQ(ier, 0);
    EXPECT_EQ(g.nbpar, 2);
}

TEST_F(Catia4DimensionTest, TheCachedMemberOfASymbolIsReadFromItsValues)
{
    Catia4Builder b = dim_model();
    // The element's own block has one value and type 17, the member below three values and type
    // 18. A count of 3 therefore shows that the member was read and not the element.
    const int own = add_dim(b, distance(17, {10}));
    load_on_plane(b);
    // The member's values stand for the element's block, and its secondary
    // type for the element's.
    const Bytes member = catia4_dimension_block(distance(18, {1, 2, 3}), b.flavour);
    // Sizes of geometry blocks are passed in units of eight bytes, not in bytes.
    const int units = static_cast<int>(member.size() / 8);
    set_cached_entity_v4(91, own, units, member.data());
    // The member's values and its secondary type are held apart, so both must be set before the
    // query and both put back afterwards.
    reader_state_v4.drafting.member_stype = 18;
    Dim_General g;
    int ier = -1;
    cirdig(1, own, &g, &ier);
    EXPECT_EQ(ier, 0);
    EXPECT_EQ(g.nbval, 3);
    EXPECT_EQ(g.nbwit, 4);
    // One unit longer than the member and filled with 0xEE, so that a write past the member's end
    // shows up in the first spare byte.
    std::vector<unsigned char> copy(member.size() + 8, 0xEE);
    // The element is named by its offset, 8n - 8: element 1 is at 0, element 2 at 8.
    EXPECT_EQ(read_dim_geometry_v4(8 * own - 8, copy.data(), units + 1), 0);
    EXPECT_EQ(std::memcmp(copy.data(), member.data(), member.size()), 0);
    EXPECT_EQ(copy[member.size()], 0xEE); // nothing past the member
    // A buffer smaller than the block is not written past.
    EXPECT_EQ(read_dim_geometry_v4(8 * own - 8, copy.data(), units - 1), -3);
    // The cached member and its type live in the reader's global state and would otherwise answer
    // later reads too. Once they are cleared the element's own block is found again, and one unit
    // is too little for it.
    clear_cached_entity_v4();
    reader_state_v4.drafting.member_stype = -1;
    EXPECT_EQ(read_dim_geometry_v4(8 * own - 8, copy.data(), 1), -3);
}

namespace {

// Room for four slots; slot 0 a drawing numbered `drawing_plane`.
void block_with_drawing(GCO_Block& block, int drawing_plane)
{
    // A fatal assertion needs a function returning void, which is why the block is filled through
    // a reference and not returned.
    ASSERT_EQ(expand_gco_block(&block, 4), 0);
    GCO_Data& s = block.gco_data[0];
    s.header = create_entity_header(GCO_HEADER_FULL, GCO_DRAWING, 0, 'm', 'y', 'y', 'n');
    GCO_Drawing* d = create_drawing(GCO_MODE_EMPTY);
    d->number = drawing_plane;
    s.entity = d;
    s.he_id = 9999;
    block.num_ents = 1;
}

} // namespace

TEST_F(Catia4DimensionTest, TheDimensionEntityAndItsRealm)
{
    Catia4Builder b = dim_model();
    const int on1 = add_dim(b, distance(17, {10}), 1);
    const int on2 = add_dim(b, distance(17, {10}), 2);
    const int cumulative = add_dim(b, distance(33, {10}), 1);
    ASSERT_EQ(load_single(b), 0);
    // The drawing carries number 2, so of the two dimensions only the one on plane 2 belongs to
    // the drawing itself (realm 'd'); the one on plane 1 belongs to a view ('v').
    block_with_drawing(block, 2);
    capture_all();
    struct Case {
        int n, plane;
        char realm;
    };
    for (const Case& c : {Case{on1, 1, 'v'}, Case{on2, 2, 'd'}}) {
        SCOPED_TRACE(c.plane);
        // The new entity goes into the slot at the old count, so the count is kept before the call
        // and is the index to look at afterwards.
        const int before = block.num_ents;
        ASSERT_EQ(
            dr_cat_dimension(1, c.n, 7, 'n', c.plane, 0x123456, &block.num_ents, block.gco_data),
            0);
        ASSERT_EQ(block.num_ents, before + 1);
        const GCO_Data& s = block.gco_data[before];
        EXPECT_EQ(s.he_id, c.n);
        EXPECT_EQ(s.header->entity_type, GCO_DIMENSION2);
        EXPECT_EQ(s.header->realm, c.realm);
        EXPECT_EQ(s.header->realm_id, c.plane);
        EXPECT_EQ(s.header->layer_number, 7);
        EXPECT_EQ(static_cast<const GCO_Dimension2*>(s.entity)->picture_number, c.plane);
    }
    // A kind that is not converted makes nothing and says nothing.
    take_log();
    // Both refusals below are held against this one count: a refused dimension must not take up a
    // slot.
    const int before = block.num_ents;
    EXPECT_EQ(dr_cat_dimension(1, cumulative, 0, 'n', 1, 0, &block.num_ents, block.gco_data), 5064);
    EXPECT_EQ(block.num_ents, before);
    EXPECT_EQ(take_log(), "");
    // A dimension on another plane than its view's: 14, nothing made.
    EXPECT_EQ(dr_cat_dimension(1, on2, 0, 'n', 1, 0, &block.num_ents, block.gco_data), 14);
    EXPECT_EQ(block.num_ents, before);
}

TEST_F(Catia4DimensionTest, ARecordThatCannotBeMadeMakesNothing)
{
    Catia4Builder b = dim_model();
    const int n = add_dim(b, distance(17, {10}), 1);
    ASSERT_EQ(load_single(b), 0);
    block_with_drawing(block, 5);
    // Switched on only after the model and the drawing slot exist, since making those needs memory
    // as well. The status is kept in a variable so that allocation works again before anything is
    // checked.
    gco_fail_allocations_after(0);
    const int status = dr_cat_dimension(1, n, 0, 'n', 1, 0, &block.num_ents, block.gco_data);
    gco_fail_allocations_after(-1);
    EXPECT_EQ(status, -1);
    EXPECT_EQ(block.num_ents, 1);
    // The slot after the drawing must stay untouched: no header may be left behind without its
    // entity.
    EXPECT_EQ(block.gco_data[1].header, nullptr);
}

TEST_F(Catia4DimensionTest, TheMiscRecordChain)
{
    struct Case {
        const char* what;
        bool broken, without_data;
        int status;
    };
    for (const Case& c : {Case{"found", false, false, 0}, Case{"broken", true, false, -2},
                          Case{"no Data record", false, true, -2}}) {
        SCOPED_TRACE(c.what);
        Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
        // Both entries are reserved before either is written, because each holds the number of the
        // other: ira[0] leads to head, head to misc, and misc back to head.
        const uint32_t head = catia4_new_entry(b, 5);
        const uint32_t misc = catia4_new_entry(b, 5);
        Catia4Entry h = typed(0);
        // A link of 0 cuts the chain before the misc entry is reached.
        h.link7 = c.broken ? 0 : misc;
        put_index_entry(b.index, head, h);
        Catia4Entry m = typed(256 - 54, 1);
        m.link7 = head;
        if (!c.without_data) {
            // The entry must take the position before the builder moves on: put_data_record
            // returns the length written, and next_data then points past the record.
            m.word5 = b.next_data;
            b.next_data += put_data_record(b.data, m.word5, misc, {{2, Bytes(8, 0)}});
        }
        put_index_entry(b.index, misc, m);
        b.header.ira[0] = head;
        ASSERT_EQ(load_single(b), 0);
        int position = -1;
        EXPECT_EQ(find_misc1_v4(1, &position), c.status);
        // Asked for a number the chain does not have, an intact chain gives -3, distinct from the
        // -2 of a chain or record that cannot be followed.
        if (!c.broken && !c.without_data) {
            EXPECT_EQ(find_misc1_v4(7, &position), -3);
        }
        close_cat_model(0);
    }
}

TEST_F(Catia4DimensionTest, TheDatumsOfAnAngleByTheKindOfTheirParent)
{
    Catia4Builder b = dim_model();
    // Links are made with entry numbers while slots and datums carry element numbers, so both are
    // kept for each parent.
    std::vector<uint32_t> parents;
    std::vector<int> numbers;
    for (int k = 0; k < 4; ++k) {
        const uint32_t e = catia4_add_element(b, typed(1), {{2, Bytes(24, 0)}});
        numbers.push_back(static_cast<int>(e));
        parents.push_back(catia4_entry_of(b, e));
    }
    Catia4DimBlock angle;
    angle.stype = 64;
    angle.radius = 10;
    angle.values = {1};
    const int n = add_dim(b, angle, 1, parents);
    ASSERT_EQ(load_single(b), 0);
    // The first three parents were read as a point, a string and a conic; the
    // fourth was not read.
    ASSERT_EQ(expand_gco_block(&block, 8), 0);
    const int kinds[] = {GCO_POINT, GCO_STRING, GCO_CONIC};
    for (int k = 0; k < 3; ++k) {
        GCO_Data& s = block.gco_data[k];
        s.header = create_entity_header(GCO_HEADER_FULL, kinds[k], 0, 'm', 'y', 'y', 'n');
        s.he_id = numbers[k];
    }
    // With three slots taken the dimension lands in slot 3, which is where it is looked up below.
    block.num_ents = 3;
    capture_all();
    ASSERT_EQ(dr_cat_dimension(1, n, 0, 'n', 1, 0, &block.num_ents, block.gco_data), 0);
    const GCO_Dimension2* d = static_cast<const GCO_Dimension2*>(block.gco_data[3].entity);
    ASSERT_EQ(d->ndatum, 3);
    // The datum types expected for the point, the string and the conic, in the order of kinds.
    const int types[] = {0, 3, 5};
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(d->datum[k]->he_id, numbers[k]);
        EXPECT_EQ(d->datum[k]->type, types[k]);
        EXPECT_EQ(d->datum[k]->picture, 1);
        EXPECT_EQ(d->datum[k]->dim_point, 0);
    }
    // Three of the four parents are enough to keep the dimension associative; the lost one only
    // costs a warning.
    EXPECT_EQ(d->associative, 'y');
    EXPECT_NE(take_log().find("Warning: Dimension datum CATIA id " + std::to_string(numbers[3]) +
                              " not accessable in ZID\n"),
              std::string::npos);
}
