// The history map of a smart solid: local solids matched to runs of the
// solid's steps, single-primitive local solids, the ring and its guards, the
// lookup of primitives in the map, and the printed history table.
#include <gtest/gtest.h>

#include "catia4/read/records/primitive_lookup.h"
#include "catia4/read/solids/csg/history_map.h"
#include "tests/support/catia4/catia4_smart_solid_support.h"

namespace {

// A smart solid: its mark element (extra pointer 1), a head (extra pointer 2)
// and the ring head -> locals... -> mark.
struct Smart_Solid {
    uint32_t solid = 0, mark = 0, head = 0;
    std::vector<uint32_t> locals;
};

// With smart false, only the value given to the mark element changes from 2 to 0; the ring is
// linked all the same. The subs go on the solid itself, not on its local solids.
Smart_Solid smart_solid(Catia4Builder& b, int locals, bool smart = true,
                        const std::vector<Catia4SubRecord>& subs = {})
{
    Smart_Solid s;
    s.mark = element_with_pointers(b, BYTE_SUB_SOLID, smart ? 2 : 0, 2);
    s.head = element_with_pointers(b, BYTE_SUB_SOLID, 0, 2);
    for (int i = 0; i < locals; ++i)
        s.locals.push_back(element_with_pointers(b, BYTE_SUB_SOLID, 0, 2));
    s.solid = element_with_pointers(b, BYTE_SUB_SOLID, 0, 2, subs);
    // The solid names both ends of the walk: pointer 2 leads to the head where it starts, pointer
    // 1 to the mark where it stops.
    set_extra(b, s.solid, 1, s.mark);
    set_extra(b, s.solid, 2, s.head);
    // Each member's extra pointer 2 names the next one, in the order of locals. Without local
    // solids the head points straight at the mark.
    uint32_t at = s.head;
    for (uint32_t l : s.locals) {
        set_extra(b, at, 2, l);
        at = l;
    }
    set_extra(b, at, 2, s.mark);
    return s;
}

// Primitive numbers are positive because a negative operand -k in a step means the result of step
// k. Histories are flat lists of {operation, operand 1, operand 2}, so the step with zero-based
// index i has its words at 3i, 3i + 1 and 3i + 2.
constexpr int P1 = 101, P2 = 102, P3 = 103, P4 = 104, P5 = 105, P6 = 106;

// Steps of the solid: union, subtract, union, subtract, fillet.
const std::vector<int> SOLID_STEPS = {1, P1, P2, 3, -1, P3, 1, -2, P4, 3, -3, P5, 11, -4, P6};

// One solid history and one local history, with the map expected from them. A local history {0, P,
// 0} stands for a solid of the single primitive P. An empty triple means that no triple may be
// recorded.
struct Local_Case {
    const char* name;
    std::vector<int> solid_steps;
    std::vector<int> local_steps;
    std::map<int, int> words; // slot words expected to hold the local solid
    std::vector<int> triple;  // (value, word), the local solid between them
};

TEST_F(Catia4SmartSolidTest, LocalSolidsMatchRunsOfTheSolidsSteps)
{
    // A matched run puts the local solid at the result word of its last step: steps 2-4, counted
    // from zero, end at word 3 * 4 = 12. A single primitive goes to the operand word of its first
    // use, so P2 in {1, P1, P2, 3, P2, P1} gets word 2, not 4. Runs closing with operation 4 or
    // 105 also record operand 1 and its word; those closing with 20 or 30 record operand 2. For
    // {..., 4, -1, P3} as second step that is (-1, 4).
    const std::vector<Local_Case> cases = {
        {"run of steps 2-4, negatives matching any negatives",
         SOLID_STEPS,
         {1, -7, P4, 3, -9, P5, 11, -1, P6},
         {{12, 1}},
         {}},
        {"one primitive: the first step using it, as operand 2",
         SOLID_STEPS,
         {0, P3, 0},
         {{5, 1}},
         {P3, 5}},
        {"one primitive as operand 1", {1, P1, P2, 3, P2, P1}, {0, P2, 0}, {{2, 1}}, {P2, 2}},
        {"one primitive used by no step", SOLID_STEPS, {0, 999, 0}, {}, {}},
        {"run broken by a differing step", SOLID_STEPS, {1, P1, P2, 2, -1, P3}, {}, {}},
        {"nothing matches", SOLID_STEPS, {2, P1, P2}, {}, {}},
        {"a closing split gives operand 1",
         {1, P1, P2, 4, -1, P3},
         {1, P1, P2, 4, -1, P3},
         {{3, 1}},
         {-1, 4}},
        {"a closing associative split", {1, P1, P2, 105, P4, P3}, {105, P4, P3}, {{3, 1}}, {P4, 4}},
        {"a closing until gives operand 2",
         {1, P1, P2, 20, -1, P3},
         {1, P1, P2, 20, -1, P3},
         {{3, 1}},
         {P3, 5}},
        {"a closing transform gives operand 2", {30, P1, P2}, {30, P1, P2}, {{0, 1}}, {P2, 2}},
    };
    for (const Local_Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both the read state and the fed histories outlive a case, so they are cleared before new
        // element numbers are used as keys.
        reset_csg_read_state_v4();
        fed_histories().clear();
        Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
        const Smart_Solid s = smart_solid(b, 1);
        load(b);
        const int L = static_cast<int>(s.locals[0]);
        // Histories are keyed by {element, owning solid}, with 0 as owner for the smart solid
        // itself.
        fed_histories()[{static_cast<int>(s.solid), 0}] = c.solid_steps;
        fed_histories()[{L, static_cast<int>(s.solid)}] = c.local_steps;
        int* slots = nullptr;
        int updated = -1, status = -1;
        // Passing fed_history makes the builder take its steps from these lists and not from the
        // loaded records.
        build_history_map(1, static_cast<int>(s.solid), &slots, &updated, &status, fed_history);
        EXPECT_EQ(status, 0);
        const int n = static_cast<int>(c.solid_steps.size() / 3);
        for (int w = 0; w < 3 * n; ++w)
            EXPECT_EQ(slots[w], c.words.count(w) ? L : 0) << "word " << w;
        const History_Map_Entry& m = csg_read_state_v4.history_map.back();
        if (c.triple.empty()) {
            EXPECT_EQ(m.triple_count, 0);
        } else {
            // Stops here on a wrong count, before the triple's three numbers are indexed.
            ASSERT_EQ(m.triple_count, 1);
            EXPECT_EQ(m.triples[0], c.triple[0]);
            EXPECT_EQ(m.triples[1], L);
            EXPECT_EQ(m.triples[2], c.triple[1]);
        }
    }
}

TEST_F(Catia4SmartSolidTest, SinglePrimitiveLocalSolidsGiveOneTripleEach)
{
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    const Smart_Solid s = smart_solid(b, 3);
    load(b);
    const int S = static_cast<int>(s.solid);
    // P1 occurs at word 1 and again at word 5, and its first use wins. P2 is at word 2. P3 is
    // operand 1 of the third step, at word 3 * 2 + 1 = 7. The triples follow the order of the
    // ring.
    fed_histories()[{S, 0}] = {1, P1, P2, 3, -1, P1, 1, P3, -2};
    fed_histories()[{static_cast<int>(s.locals[0]), S}] = {0, P1, 0};
    fed_histories()[{static_cast<int>(s.locals[1]), S}] = {0, P2, 0};
    fed_histories()[{static_cast<int>(s.locals[2]), S}] = {0, P3, 0};
    int* slots = nullptr;
    int updated = 0, status = -1;
    build_history_map(1, S, &slots, &updated, &status, fed_history);
    const History_Map_Entry& m = csg_read_state_v4.history_map.back();
    ASSERT_EQ(m.triple_count, 3);
    const std::vector<int> expected = {P1, static_cast<int>(s.locals[0]), 1,
                                       P2, static_cast<int>(s.locals[1]), 2,
                                       P3, static_cast<int>(s.locals[2]), 7};
    EXPECT_EQ(std::vector<int>(m.triples.begin(), m.triples.begin() + 9), expected);
}

TEST_F(Catia4SmartSolidTest, SolidsThatAreNotSmartGetAnEmptyEntryAndStatus2001)
{
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    const Smart_Solid s = smart_solid(b, 1, false);
    load(b);
    // Both histories name P1, so a smart solid would have matched at word 1. That word staying 0
    // shows that the status 2001 path does no matching.
    fed_histories()[{static_cast<int>(s.solid), 0}] = {0, P1, 0};
    fed_histories()[{static_cast<int>(s.locals[0]), static_cast<int>(s.solid)}] = {0, P1, 0};
    int* slots = nullptr;
    int updated = 0, status = 0;
    build_history_map(1, static_cast<int>(s.solid), &slots, &updated, &status, fed_history);
    EXPECT_EQ(status, 2001);
    // An entry is added even for a solid that is not smart, so back() can be used on the list
    // after this call as well.
    ASSERT_EQ(csg_read_state_v4.history_map.size(), 1u);
    EXPECT_EQ(csg_read_state_v4.history_map[0].triple_count, 0);
    EXPECT_EQ(slots[1], 0);
    free_history_map();
    EXPECT_TRUE(csg_read_state_v4.history_map.empty());
    free_history_map(); // harmless on an empty map
}

TEST_F(Catia4SmartSolidTest, UpdatedFlagFollowsSubRecord202)
{
    // The flag is 0 when the solid carries sub-record 202 and 1 when it does not; it starts at -1
    // so that both answers have to be written.
    for (bool present : {true, false}) {
        SCOPED_TRACE(present);
        reset_csg_read_state_v4();
        Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
        std::vector<Catia4SubRecord> subs;
        if (present) subs.push_back({202, Bytes(8, 0)});
        const Smart_Solid s = smart_solid(b, 0, true, subs);
        load(b);
        int* slots = nullptr;
        int updated = -1, status = -1;
        build_history_map(1, static_cast<int>(s.solid), &slots, &updated, &status, fed_history);
        EXPECT_EQ(updated, present ? 0 : 1);
    }
}

// A ring that never comes back to the mark (the last local solid names
// itself) ends at the Index's entry count; the triples stay within 3n.
TEST_F(Catia4SmartSolidTest, RingThatNeverReturnsEndsAtTheEntryCount)
{
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    Smart_Solid s = smart_solid(b, 1);
    // Replaces the local solid's link to the mark with one to itself, so the walk meets the same
    // solid again and again.
    set_extra(b, s.locals[0], 2, s.locals[0]);
    load(b);
    const int S = static_cast<int>(s.solid);
    fed_histories()[{S, 0}] = {1, P1, P2};
    fed_histories()[{static_cast<int>(s.locals[0]), S}] = {0, P1, 0};
    int* slots = nullptr;
    int updated = 0, status = -1;
    build_history_map(1, S, &slots, &updated, &status, fed_history);
    EXPECT_EQ(status, 0);
    const History_Map_Entry& m = csg_read_state_v4.history_map.back();
    // Every further visit would match P1 once more, so the count stops at the limit: three triples
    // for a history of one step. The status stays 0, so the cut is not reported as an error.
    EXPECT_EQ(m.triple_count, 3); // the room of 3n, n = 1
}

TEST_F(Catia4SmartSolidTest, LookupWithoutAMapGivesZeros)
{
    // The outputs start at 7, so the zeros must have been written by the call.
    int slot = 7, entry = 7, type = 7;
    EXPECT_EQ(find_primitive_in_history_map(P1, &slot, &entry, &type), 0);
    EXPECT_EQ(slot, 0);
    EXPECT_EQ(entry, 0);
    EXPECT_EQ(type, 0);
}

TEST_F(Catia4SmartSolidTest, LookupOfAPrimitiveInTheTriples)
{
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    const uint32_t face = face_on(b, bare_plane(b));
    const uint32_t L = element_with_pointers(b, BYTE_SUB_SOLID, 0, 1);
    set_extra(b, L, 1, face);
    load(b);
    const int l = static_cast<int>(L);
    // Step 2 at words 6-8: its result 60, operands 61 and 62.
    lay_map(3, {P1, l, 7, P2, l, 8, P3, l, 6}, {{6, 60}, {7, 61}, {8, 62}, {9, 90}});
    struct Case {
        int primitive, slot, entry;
    };
    // The word stored in the triple decides what comes back. P1 sits at word 7, operand 1, and
    // slot gives the other operand, 62 from word 8; P2 at word 8 gives 61 from word 7. Both take
    // entry from the step's result word 6. P3 sits at that result word itself, and its slot is 90
    // from word 9, three words further on.
    for (const Case c : {Case{P1, 62, 60}, Case{P2, 61, 60}, Case{P3, 90, 60}}) {
        int slot = 0, entry = 0, type = 0;
        EXPECT_EQ(find_primitive_in_history_map(c.primitive, &slot, &entry, &type), l);
        EXPECT_EQ(slot, c.slot);
        EXPECT_EQ(entry, c.entry);
        EXPECT_EQ(type, 6); // the face named by the local solid's extra pointer 1
    }
}

TEST_F(Catia4SmartSolidTest, LookupOfAPrimitiveOutsideTheTriples)
{
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    const uint32_t list = element_with_pointers(b, BYTE_FACE_LIST, 0, 1);
    const uint32_t to_list = element_with_pointers(b, BYTE_FEATURE_PRIMITIVE, 9, 1);
    set_extra(b, to_list, 1, list);
    const uint32_t plane = bare_plane(b);
    const uint32_t to_plane = element_with_pointers(b, BYTE_FEATURE_PRIMITIVE, 9, 1);
    set_extra(b, to_plane, 1, plane);
    load(b);
    // A map without triples is still needed: with no map at all the lookup gives only zeros,
    // whereas here it goes on to the element named by the primitive's extra pointer 1.
    lay_map(1, {});
    int slot = 0, entry = 0, type = 0;
    EXPECT_EQ(find_primitive_in_history_map(static_cast<int>(to_list), &slot, &entry, &type),
              static_cast<int>(list));
    EXPECT_EQ(type, 13);
    // Unlike the face list, a plane is not returned as a solid: the result is 0, yet type still
    // reports what was found, 4.
    EXPECT_EQ(find_primitive_in_history_map(static_cast<int>(to_plane), &slot, &entry, &type), 0);
    EXPECT_EQ(type, 4);
}

TEST_F(Catia4SmartSolidTest, LookupAtTheWalksPosition)
{
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    load(b);
    lay_map(3, {}, {{3, 30}, {4, 31}, {5, 32}});
    // The base is a word index, so 3 selects the second step, with its result at word 3 and
    // operands at words 4 and 5.
    csg_read_state_v4.history_step_base = 3;
    for (int k : {1, 2}) {
        csg_read_state_v4.history_operand_number = k;
        int slot = 0, entry = 0, type = 0;
        // Primitive 0 asks for the walk's current position. For operand 1, slot is that operand's
        // own word, 31, and the return value is the other one, 32; operand 2 swaps them. This is
        // the reverse of the triple lookup, where slot gives the other operand.
        EXPECT_EQ(find_primitive_in_history_map(0, &slot, &entry, &type), k == 1 ? 32 : 31);
        EXPECT_EQ(entry, 30);
        EXPECT_EQ(slot, k == 1 ? 31 : 32);
    }
    // A position outside the map reads as empty words.
    csg_read_state_v4.history_step_base = 300;
    int slot = 1, entry = 1, type = 1;
    EXPECT_EQ(find_primitive_in_history_map(-4, &slot, &entry, &type), 0);
    EXPECT_EQ(entry, 0);
}

// Takes the place of the record reader in the print tests: the kind depends on the primitive
// number alone, so the table needs no loaded model.
int fixed_kinds(int, int, int primitive)
{
    switch (primitive) {
    case P1: return 9;  // cuboid
    case P2: return 36; // import
    case P3: return 33; // thickness
    case P4: return 44; // limit trim
    default: return 77; // unsupported
    }
}

TEST_F(Catia4SmartSolidTest, HistoryTablePrint)
{
    capture_all();
    // Four steps print as nine rows, since each primitive gets a row ahead of the operation that
    // uses it and negative operands get none. The number in brackets counts steps, not rows: row 5
    // is step 2, shown as -2.
    const std::vector<int> steps = {1, P1, P2, 28, -1, P3, 40, -2, P4, 109, -3, P5};
    // Each row shows its own word of this array: 501 and 502 for the first two primitives, 500 for
    // their union. P5 belongs to word 11, which has no initializer and is therefore zero, so its
    // row prints 0. The ID numbers count primitives, including the import that shows none, which
    // makes the thickness $THIC3.
    const int slots[17] = {500, 501, 502, 600, 0, 602, 700, 0, 702, 800};
    print_history_table(1, 9, 4, steps.data(), slots, fixed_kinds);
    const std::string frame =
        "+------------+----------+-------+-------+-------+-----------+------+--------+\n";
    const std::string expected =
        frame +
        "|    1 : Cuboid           101 primitive    501             ID= $CUBE1     F |\n"
        "|    2 : Import           102 primitive    502             ID=            X |\n"
        "|    3 : Union              1 boolean   (   -1) -    101    102    500    F |\n"
        "|    4 : Thickness        103 primitive    602             ID= $THIC3     X |\n"
        "|    5 : Thickness         28 operation (   -2) -     -1    103    600    X |\n"
        "|    6 : Limit trim       104 primitive    702             ID= $LMTR4     X |\n"
        "|    7 : Unknown           40 Operation (   -3) -     -2    104    700    X |\n"
        "|    8 : Unsupported      105 primitive      0             ID= $UNSP5     X |\n"
        "|    9 : Split-ve ASSOC   109 boolean   (   -4) -     -3    105    800    X |\n" +
        frame;
    EXPECT_EQ(captured(), expected);
}

TEST_F(Catia4SmartSolidTest, HistoryTablePrintWithoutSlotMapAndOfOnePrimitive)
{
    capture_all();
    // A history of one primitive has no operation row. With a null slot array the slot column
    // stays blank, unlike the 0 printed for an empty word.
    const std::vector<int> one = {0, P1, 0};
    print_history_table(1, 9, 1, one.data(), nullptr, fixed_kinds);
    const std::string frame =
        "+------------+----------+-------+-------+-------+-----------+------+--------+\n";
    EXPECT_EQ(
        captured(),
        frame + "|    1 : Cuboid           101 primitive                    ID= $CUBE1     F |\n" +
            frame);
}

} // namespace

namespace {

// The record readers behind the map: a solid without a history reads as no
// steps, an element that is no primitive has no kind.
TEST_F(Catia4SmartSolidTest, RecordReadersOfSolidsWithoutHistories)
{
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    const Smart_Solid s = smart_solid(b, 1);
    load(b);
    // Filled beforehand to show that the reader empties the table and does not just return 0.
    std::vector<int> table = {1, 2, 3};
    EXPECT_EQ(read_history_v4(static_cast<int>(s.solid), 0, &table), 0);
    EXPECT_TRUE(table.empty());
    // The head is a sub-solid element and no primitive, hence -1.
    EXPECT_EQ(read_primitive_kind_v4(1, static_cast<int>(s.solid), static_cast<int>(s.head)), -1);
    int* slots = nullptr;
    int updated = 0, status = -1;
    // No reader is passed, so the default one runs. An empty history is no error: the status is 0
    // and an entry with no steps and no triples is still added.
    build_history_map(1, static_cast<int>(s.solid), &slots, &updated, &status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(csg_read_state_v4.history_map.back().steps, 0);
    EXPECT_EQ(csg_read_state_v4.history_map.back().triple_count, 0);
}

} // namespace
