// Solid and primitive records: placements, the kind table, CSG histories,
// isolated solid bodies, exact solid bodies, mass properties, transparency,
// and the entity estimate of CSG solids.
#include <cmath>
#include <tuple>

#include "catia4/read/records/csg_history.h"
#include "catia4/read/records/primitive_records.h"
#include "catia4/read/records/solid_records.h"
#include "catia4/read/walk/entity_count.h"
#include "tests/support/catia4/catia4_primitive_test_support.h"

namespace {

// Writes solid and primitive records with a builder, loads them and compares what the record
// readers give back through their output arguments. The readers share the state of the one loaded
// model, so each test loads before it calls them, and the test that runs through both flavours
// resets the reader for each. Elements are passed by the id the builder returns, but links between
// them hold index entries, which is why operands go through catia4_entry_of. Failures are told by
// the ier value, and several tests also check what a failed call leaves in its outputs.
constexpr int SPHERE_STYPE = 5, CONE_STYPE = 9, POLYHEDRAL_STYPE = 100;
// The byte read as signed: 246 - 256 = -10.
constexpr int CONTINUATION_BYTE = 246; // code -10

// Five doubles from byte 32 reach exactly to byte 72. The halfword at byte 4 is left for the
// history test, which sets it as the split flag.
Bytes sphere_fields()
{
    return doubles_at(72, {{32, {2.0, 1.0, 0, 0, 0}}});
}

// The twelve placement values a primitive's data gives, as host doubles.
std::vector<double> decoded(const unsigned char values[96])
{
    std::vector<double> v(12);
    const Transform4x3 t = primitive_transform_v4(values);
    // Rows of three: k 0 to 8 fill the 3x3 part and k 9 to 11 the fourth row, the translation. So
    // k = 10 reads m[3][1].
    for (int k = 0; k < 12; ++k) v[k] = t.m[k / 3][k % 3];
    return v;
}

} // namespace

TEST_F(Catia4PrimitiveTest, PlacementIsTheInverseOfSubRecord34OrTheIdentity)
{
    const std::vector<double> twice = {2, 0, 0, 0, 2, 0, 0, 0, 2, 1, 2, 3};
    // The inverse of p -> 2p + (1, 2, 3): the scale becomes 0.5 and the translation -0.5 * (1, 2,
    // 3) = (-0.5, -1, -1.5).
    const std::vector<double> inverse = {0.5, 0, 0, 0, 0.5, 0, 0, 0, 0.5, -0.5, -1, -1.5};
    // The second row is twice the first, so the determinant is 0 and no inverse exists.
    const std::vector<double> singular = {1, 2, 3, 2, 4, 6, 0, 0, 1, 0, 0, 0};
    struct Case {
        const char* name;
        const std::vector<double>* placement;
        bool in_continuation;
        int ier;
        std::vector<double> expected;
    } cases[] = {
        {"R 2I, t (1,2,3)", &twice, false, 0, inverse},
        {"no sub-record 34", nullptr, false, 0, catia4_identity_placement()},
        {"sub-record 34 in a continuation record", &twice, true, 0, inverse},
        {"singular placement", &singular, false, 1889, {}},
    };
    for (Catia4Flavour flavour : {CATIA4_WORKSTATION, CATIA4_MAINFRAME}) {
        // The previous flavour's model is still loaded on the second pass; the state is cleared
        // before another one is built.
        reset_catia4_reader_v4();
        Catia4Builder b = catia4_builder(flavour);
        std::vector<uint32_t> ids;
        for (const Case& c : cases) {
            std::vector<uint32_t> links;
            const std::vector<double>* own = c.placement;
            if (c.in_continuation) {
                // The continuation is reached through the second link. own is cleared as well, so
                // the primitive has no sub-record 34 itself and the placement can come from the
                // continuation alone.
                links = {0, catia4_add_continuation(b, CONTINUATION_BYTE,
                                                    {{34, model_doubles(*c.placement, flavour)}})};
                own = nullptr;
            }
            ids.push_back(
                catia4_add_primitive(b, SPHERE_STYPE, sphere_fields(), moved(0, 0, 0), links, own));
        }
        ASSERT_EQ(load_single(b), 0);
        // ids was filled in the order of cases, so one index serves both.
        for (size_t i = 0; i < ids.size(); ++i) {
            SCOPED_TRACE(cases[i].name);
            const int id = static_cast<int>(ids[i]);
            int kind = -1, colour = -1, ier = -7;
            unsigned char parameters[96], placement[96];
            get_primitive_data_v4(&model1, nullptr, &id, &kind, &colour, parameters, placement,
                                  &ier);
            EXPECT_EQ(ier, cases[i].ier);
            // After a failure there is no placement to compare, which is why the singular case has
            // an empty expected list.
            if (ier != 0) continue;
            EXPECT_EQ(kind, 16);
            const std::vector<double> got = decoded(placement);
            for (int k = 0; k < 12; ++k) EXPECT_DOUBLE_EQ(got[k], cases[i].expected[k]) << k;
        }
    }
}

TEST_F(Catia4PrimitiveTest, KindTableRefusesWhatItDoesNotHold)
{
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    const uint32_t polyhedral =
        catia4_add_primitive(b, POLYHEDRAL_STYPE, Bytes(24, 0), moved(0, 0, 0));
    const uint32_t unknown = catia4_add_primitive(b, 77, Bytes(24, 0), moved(0, 0, 0));
    // All 24 data bytes are zero, yet the cone is accepted: its kind follows from the type number,
    // not from the contents.
    const uint32_t cone = catia4_add_primitive(b, CONE_STYPE, Bytes(24, 0), moved(0, 0, 0));
    load(b);
    auto kind_of = [](uint32_t n, int* kind) {
        const int id = static_cast<int>(n);
        int colour = 0, ier = 0;
        unsigned char p[96], q[96];
        get_primitive_data_v4(&model1, nullptr, &id, kind, &colour, p, q, &ier);
        return ier;
    };
    int kind = -1;
    EXPECT_EQ(kind_of(polyhedral, &kind), 3032);
    EXPECT_EQ(kind_of(unknown, &kind), 3032);
    EXPECT_EQ(kind_of(cone, &kind), 0);
    EXPECT_EQ(kind, 18);
    {
        // With the switch on, the same primitive passes as kind 0. The guard lives to the end of
        // this block, so the step below runs after it is gone. kind held 18 from the cone, so the
        // 0 was really written by this call.
        SwitchGuard allow(catia4_read_environment.allow_polyhedral);
        EXPECT_EQ(kind_of(polyhedral, &kind), 0);
        EXPECT_EQ(kind, 0);
    }
    // The step reports the refusal with its own line.
    capture_all();
    const Csg_Step_Result r = step(1, unknown);
    EXPECT_EQ(r.status, 3032);
    EXPECT_NE(take_log().find("ERROR  : reading primitive - unsupported type"), std::string::npos);
}

namespace {

int op(int code)
{
    return catia4_history_operator(code);
}

// The history of the solid: its size, and its table when the size is above 0.
struct History {
    // The -1 values mark calls that were not made: table_ier keeps it when the size is 0 and no
    // table is asked for.
    int size = -1, size_ier = -1, table_ier = -1;
    std::vector<int> table;
};

// Asks for the size first and then for that many rows. A count of 0 or more replaces the size, so
// a test can ask for more rows than the history has, or for a row when the size call has failed.
History history_of(uint32_t solid, int count = -1)
{
    History h;
    const int id = static_cast<int>(solid);
    get_history_size_v4(&model1, &id, &h.size, &h.size_ier);
    const int n = count >= 0 ? count : h.size;
    if (n <= 0) return h;
    // Three ints a row, filled with 99 so that a cell the reader did not write stands out from a
    // genuine 0.
    h.table.assign(3 * static_cast<size_t>(n), 99);
    const int ids[2] = {id, 0};
    get_history_table_v4(&model1, ids, &n, h.table.data(), &h.table_ier);
    return h;
}

} // namespace

TEST_F(Catia4PrimitiveTest, HistoryTableInTheOrderOfReduction)
{
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    Bytes split_first = sphere_fields(), split_second = sphere_fields();
    // The first primitive has the split flag and the second does not; operator 4 depends on which
    // of them comes first.
    put_be16(split_first, 4, 1);
    const int p1 =
        static_cast<int>(catia4_add_primitive(b, SPHERE_STYPE, split_first, moved(0, 0, 0)));
    const int p2 =
        static_cast<int>(catia4_add_primitive(b, SPHERE_STYPE, split_second, moved(0, 0, 0)));
    const int p3 =
        static_cast<int>(catia4_add_primitive(b, SPHERE_STYPE, sphere_fields(), moved(0, 0, 0)));
    // The items of a history name operands by 1-based position in this list, so item 2 is p2.
    const std::vector<uint32_t> operands = {catia4_entry_of(b, p1), catia4_entry_of(b, p2),
                                            catia4_entry_of(b, p3)};
    struct Case {
        const char* name;
        std::vector<int> items;
        // Items are in prefix order, each operator before its two operands, and a row is operator,
        // left, right. In op1 a op2 b c the inner op2 is reduced first and gives row {2, p2, p3};
        // op1 then refers to that row as -1. Item -32761 is 0x8007 as a signed halfword, and it
        // goes together with the 5 after it. Operator 8 becomes 4 and stays 4 even with p2 in
        // front, so the split flag affects a stored 4 but not an 8.
        int size;
        std::vector<int> table;
    } cases[] = {
        {"one primitive", {1}, 1, {0, p1, 0}},
        {"op1 a op2 b c", {op(1), 1, op(2), 2, 3}, 2, {2, p2, p3, 1, p1, -1}},
        {"0x8007 and its follower dropped", {op(3), -32761, 5, 1, 2}, 1, {3, p1, p2}},
        {"operator 8 read as 4", {op(8), 2, 1}, 1, {4, p2, p1}},
        {"operator 9 read as 5", {op(9), 1, 2}, 1, {5, p1, p2}},
        {"operator 4 kept by the first operand's split flag", {op(4), 1, 2}, 1, {4, p1, p2}},
        {"operator 4 turned by the first operand's split flag", {op(4), 2, 1}, 1, {5, p2, p1}},
    };
    std::vector<uint32_t> solids;
    for (const Case& c : cases) solids.push_back(catia4_add_csg_solid(b, c.items, operands));
    load(b);
    for (size_t i = 0; i < solids.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        const History h = history_of(solids[i]);
        EXPECT_EQ(h.size_ier, 0);
        EXPECT_EQ(h.size, cases[i].size);
        EXPECT_EQ(h.table_ier, 0);
        EXPECT_EQ(h.table, cases[i].table);
    }
}

TEST_F(Catia4PrimitiveTest, HistoryCountsAreCheckedAgainstTheRecord)
{
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    const uint32_t p = catia4_add_primitive(b, SPHERE_STYPE, sphere_fields(), moved(0, 0, 0));
    // n 40 with room for three items: the list is not read past its record.
    Bytes long_count(8, 0);
    // The count claims 40 items, but the 8 bytes leave 6 after the count, which is room for three
    // halfwords.
    put_be16(long_count, 0, 40);
    put_be16(long_count, 2, op(1));
    Catia4Entry solid_entry = typed(7);
    solid_entry.links = {0, 0, catia4_entry_of(b, p)};
    const uint32_t beyond =
        catia4_add_element(b, solid_entry, {{2, Bytes(8, 0)}, {11, long_count}});
    // Both operands are the same primitive; a repeated operand makes an ordinary operation.
    const uint32_t one = catia4_add_csg_solid(b, {op(1), 1, 1}, {catia4_entry_of(b, p)});
    const uint32_t none = catia4_add_element(b, typed(7), {{2, Bytes(8, 0)}});
    load(b);
    // The row count is given explicitly, because the size call fails and its size cannot be used
    // to ask for the table.
    const History h = history_of(beyond, 1);
    EXPECT_EQ(h.size_ier, 1991);
    EXPECT_EQ(h.table_ier, 1991);
    // Two operations asked of a history of one: the second is not found and no row is kept.
    const History twice = history_of(one, 2);
    EXPECT_EQ(twice.table_ier, 1991);
    // The first operation could be read, but the whole table is zeroed when the second is missing.
    // Neither that row nor the 99 filling remains.
    EXPECT_EQ(twice.table, std::vector<int>(6, 0));
    // A solid without a history sub-record is no error: it has size 0, and history_of then skips
    // the table call.
    const History empty = history_of(none);
    EXPECT_EQ(empty.size, 0);
    EXPECT_EQ(empty.size_ier, 0);
}

TEST_F(Catia4PrimitiveTest, CsgSolidCountsThePrimitivesOfItsCombiningOperations)
{
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    const uint32_t p1 = catia4_add_primitive(b, SPHERE_STYPE, sphere_fields(), moved(0, 0, 0));
    const uint32_t p2 = catia4_add_primitive(b, SPHERE_STYPE, sphere_fields(), moved(0, 0, 0));
    const uint32_t p3 = catia4_add_primitive(b, SPHERE_STYPE, sphere_fields(), moved(0, 0, 0));
    const std::vector<uint32_t> operands = {catia4_entry_of(b, p1), catia4_entry_of(b, p2),
                                            catia4_entry_of(b, p3)};
    const uint32_t three = catia4_add_csg_solid(b, {op(1), 1, op(2), 2, 3}, operands);
    const uint32_t later_codes = catia4_add_csg_solid(b, {op(6), 1, 2}, operands);
    load(b);
    EXPECT_EQ(count_ents_csg(1, static_cast<int>(three), 0), 3);
    // Operator 6 adds nothing to the estimate although it has two operands, whereas operators 1
    // and 2 above count all three of theirs.
    EXPECT_EQ(count_ents_csg(1, static_cast<int>(later_codes), 0), 0);
}

namespace {

// One body's faceted data: 4 vertices, 1 face of 1 loop with 2 items, 6
// edges; nv = 3 makes it invalid. 60 data words, 58 of them used.
Bytes faceted_body(int vertices = 4)
{
    Bytes sr;
    // Only the stored count follows the parameter. The coordinates of four vertices are written
    // either way, so a body with 3 differs from a valid one in this halfword alone.
    put_be16(sr, 0, vertices);
    put_be16(sr, 2, 1);
    put_be16(sr, 4, 6);
    size_t at = 40;
    // Four vertices of three doubles take 96 bytes, from 40 to 136, where the face begins.
    for (int i = 0; i < 12; ++i) put_model_double(sr, at + 8 * i, i, CATIA4_WORKSTATION);
    at += 96;
    put_be16(sr, at, 7); // the face: 7 units
    put_be16(sr, at + 2, 1);
    at += 16;
    // In units of 8 bytes the loop's 6 cover the 48 bytes from 152 to 200, up to the edges.
    put_be16(sr, at, 6);
    put_be16(sr, at + 2, 2);
    at += 32;
    for (int v : {2, 10, 11, 1, 12}) {
        put_be16(sr, at, v);
        at += 2;
    }
    // The five item values end at byte 194, and the edges start at the next multiple of 8. Six
    // edges of three halfwords end at 236, and the resize pads the body to 240 bytes, or 60 words.
    at = 200;
    for (int i = 0; i < 18; ++i) put_be16(sr, at + 2 * i, i + 1);
    sr.resize(240, 0);
    return sr;
}

} // namespace

TEST_F(Catia4ReadTest, IsolatedSolidBodiesAreTheValidFacetedRecords)
{
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    const int three = static_cast<int>(catia4_add_element(
        b, typed(17), {{2, faceted_body()}, {2, faceted_body(3)}, {2, faceted_body()}}));
    const int last_bad = static_cast<int>(
        catia4_add_element(b, typed(17), {{2, faceted_body()}, {2, faceted_body(3)}}));
    ASSERT_EQ(load_single(b), 0);
    int count = -1, ier = -7;
    count_isol_bodies_v4(&model1, &three, &count, &ier);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(ier, 0);
    // The valid body before the bad one is still counted, but a bad last record gives ier -1. In
    // the first solid the bad record lies in the middle and ier stays 0.
    count_isol_bodies_v4(&model1, &last_bad, &count, &ier);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(ier, -1);
    // Body 2 is the third record: the second is passed over.
    const int k2 = 2, k3 = 3;
    int size = 0;
    get_isol_body_sizes_v4(&model1, &three, &k2, &size, &ier);
    EXPECT_EQ(ier, 0);
    EXPECT_EQ(size, 58);
    // Body numbers run over the valid records, so two is the highest although the solid has three
    // records.
    get_isol_body_sizes_v4(&model1, &three, &k3, &size, &ier);
    EXPECT_EQ(ier, 4002);
    std::vector<unsigned char> values(8 * 58, 0);
    // Goes in as the room available, in 8-byte values, and comes back as the number written. The
    // 58 from the size call is more than enough here, as 24 are used.
    int written = 58;
    get_isol_body_data_v4(&model1, &three, &k2, &written, values.data(), &ier);
    EXPECT_EQ(ier, 0);
    EXPECT_EQ(written, 24); // header, vertices, loop header, reals, items, edges
    written = 10;           // too little room for the body
    get_isol_body_data_v4(&model1, &three, &k2, &written, values.data(), &ier);
    EXPECT_EQ(ier, 1889);
}

TEST_F(Catia4ReadTest, FacetDataMeasureStaysInsideItsSubRecord)
{
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    Bytes long_face = faceted_body();
    // Byte 136 is the face's length, 7 in the good body. Forty units of 8 bytes would be 320
    // bytes, more than the 240 of the whole sub-record.
    put_be16(long_face, 136, 40); // a face beyond the data
    const uint32_t good = catia4_add_element(b, typed(17), {{2, faceted_body()}});
    const uint32_t bad = catia4_add_element(b, typed(17), {{2, long_face}});
    ASSERT_EQ(load_single(b), 0);
    // The reader takes a word index into the model data, not an id. Ids count 8-byte units from 1,
    // so id 1 would give (0 * 8 + 16) / 4 = word 4.
    for (const auto& [id, ier_expected, size_expected] :
         {std::tuple<uint32_t, int, int>{good, 0, 58}, {bad, -1, 0}}) {
        // The first sub-record's header: two words after the record's 16 bytes.
        const int position = static_cast<int>(((id - 1) * 8 + 16) / 4);
        int size = -1, ier = -7;
        measure_facet_data_v4(&position, &size, &ier);
        EXPECT_EQ(ier, ier_expected);
        EXPECT_EQ(size, size_expected);
    }
}

TEST_F(Catia4ReadTest, ExactSolidBodiesLeaveOutTheSolidItself)
{
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    const uint32_t v1 = catia4_add_element(b, typed(254, 0), {{59, Bytes(8, 0)}});
    const uint32_t v2 = catia4_add_element(b, typed(254, 0), {{59, Bytes(8, 0)}});
    // Group and solid refer to each other: the solid's link needs the group's entry, and the back
    // entry needs the solid's id. Reserving both entries first and filling them once the solid
    // exists breaks the circle.
    const uint32_t group = catia4_new_entry(b, 7), back = catia4_new_entry(b, 5);
    Catia4Entry solid_entry = typed(17);
    solid_entry.links = {0, 0, group};
    const uint32_t solid = catia4_add_element(b, solid_entry, {{2, Bytes(8, 0)}});
    Catia4Entry self = typed(254, 0);
    // This entry stands for the solid itself. It sits between the two bodies in the group, so the
    // expected count of 2 and the order v1, v2 show that it is passed over and not taken as the
    // end.
    self.word5 = solid;
    put_index_entry(b.index, back, self);
    Catia4Entry g = typed(254, 1);
    g.links = {catia4_entry_of(b, v1), back, catia4_entry_of(b, v2)};
    put_index_entry(b.index, group, g);
    const uint32_t lonely = catia4_add_element(b, typed(17), {{2, Bytes(8, 0)}});
    ASSERT_EQ(load_single(b), 0);
    const int id = static_cast<int>(solid), no_group = static_cast<int>(lonely);
    int count = 0;
    count_solide_bodies_v4(&id, &count);
    EXPECT_EQ(count, 2);
    // The reader writes through a plain pointer, so the vector must already have room for the
    // count just returned.
    std::vector<int> ids(2, 0);
    list_solide_bodies_v4(&id, &count, ids.data());
    EXPECT_EQ(ids, (std::vector<int>{static_cast<int>(v1), static_cast<int>(v2)}));
    count_solide_bodies_v4(&no_group, &count);
    // A solid without a group gives -1, which keeps it apart from a count of 0.
    EXPECT_EQ(count, -1);
}

TEST_F(Catia4ReadTest, MassPropertiesAndTransparency)
{
    Catia4Builder b = catia4_builder(CATIA4_MAINFRAME);
    // The sub-record has 12 doubles, and the first is not a property: the 0 is skipped, so got[0]
    // is 10 and got[10] is the last one, 20. The mainframe flavour also makes the reader convert
    // the number format.
    std::vector<double> props = {0};
    for (int k = 0; k < 11; ++k) props.push_back(10.0 + k);
    Bytes transparent(32, 0), opaque(32, 0);
    put_be32(transparent, 24, 1);
    const int full = static_cast<int>(catia4_add_element(
        b, typed(17), {{13, model_doubles(props, b.flavour)}, {173, transparent}}));
    const int shorter = static_cast<int>(catia4_add_element(
        b, typed(17), {{13, model_doubles({0, 1, 2}, b.flavour)}, {173, opaque}}));
    ASSERT_EQ(load_single(b), 0);
    double got[11] = {};
    int ier = -7, flag = -1;
    get_mass_properties_v4(&model1, &full, got, &ier);
    EXPECT_EQ(ier, 0);
    EXPECT_DOUBLE_EQ(got[0], 10.0);
    EXPECT_DOUBLE_EQ(got[10], 20.0);
    get_mass_properties_v4(&model1, &shorter, got, &ier);
    // Three doubles are too few for the eleven properties, and the call fails instead of returning
    // a part of them.
    EXPECT_EQ(ier, 1997);
    get_solid_subrecord_value_v4(&model1, &full, &flag, &ier);
    // The flag is the reverse of the stored word at byte 24: a stored 1 reads as 0, and a stored 0
    // as 1.
    EXPECT_EQ(flag, 0);
    get_solid_subrecord_value_v4(&model1, &shorter, &flag, &ier);
    EXPECT_EQ(flag, 1);
    // Ids are passed by pointer, so id 0 needs a variable. It names no element and gives ier 1.
    const int zero = 0;
    get_solid_subrecord_value_v4(&model1, &zero, &flag, &ier);
    EXPECT_EQ(ier, 1);
}
