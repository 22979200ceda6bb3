// The annotation queries and accessors: types and their warning, counts of
// leaders, extension lines, frames and masks, text kinds, dual mode and
// chamfer measure, the description stack, linked groups and the ring walk.
#include <cstdlib>

#include "catia4/read/dimension2/access/annotation_accessors.h"
#include "catia4/read/dimension2/access/annotation_queries.h"
#include "catia4/read/dimension2/member_counts.h"
#include "catia4/read/drafting/drafting_settings.h"
#include "runtime/progress.h"
#include "tests/support/catia4/dimension2_test_support.h"

namespace {

// Sub-record 163 of a text with leader: leaders of the given points, each
// block with (plain) or without the extra word.
Bytes leader_geometry(const std::vector<std::pair<int, bool>>& leaders)
{
    // Leaders start at byte 56, behind a fixed part that holds their count at byte 48. A block
    // takes 16 bytes, 24 more for each point and 8 more when it is not plain, so there is no fixed
    // stride: {2, plain}, {3, not plain} and {1, plain} take 64, 96 and 40 bytes and start at 56,
    // 120 and 216.
    Bytes g(56, 0);
    put_be16(g, 48, static_cast<int>(leaders.size()));
    size_t p = 56;
    for (const auto& [points, plain_block] : leaders) {
        put_u8(g, p + 8, points);
        // Byte 11 tells the two block shapes apart, so it has to agree with the size added to p
        // below; otherwise the next block would be looked for 8 bytes off.
        put_u8(g, p + 11, plain_block ? 8 : 0);
        p += 16 + 24 * points + (plain_block ? 0 : 8);
        g.resize(p, 0);
    }
    return g;
}

} // namespace

TEST_F(Dimension2Test, UnsupportedTypesAreReportedOnceIntoTheProgressFile)
{
    struct Case {
        int type;
        const char* line; // empty: supported, no line
        int answered;
    };
    const Case cases[] = {
        {11, "Warning: Annotation type 11 - GDT not currently supported\n", 0},
        {8, "Warning: Annotation type 8 -  not currently supported\n", 0},
        {13, "Warning: Annotation type 13 - datum target not currently supported\n", 0},
        {4, "", 4},
    };
    capture_debug();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        Ann a;
        a.general = general(c.type, 3);
        cache(a);
        int type = -1, sub_type = -1;
        ASSERT_EQ(annotation_type_v4(0, &type, &sub_type), 0);
        ASSERT_EQ(annotation_type_v4(0, &type, &sub_type), 0); // the same annotation again
        // Unsupported types still give status 0. The refusal shows in the type, answered as 0,
        // while the sub-type 3 comes through, so a caller has to test the type as well as the
        // status.
        EXPECT_EQ(type, c.answered);
        EXPECT_EQ(sub_type, 3);
        // Two queries ran but one line is expected, which is how the test sees that the second
        // query kept quiet.
        EXPECT_EQ(captured(), c.line);
        // The stream goes back to offset 0 and the file is then emptied, so the next case compares
        // its own line alone and not the lines of the cases before it.
        std::rewind(log);
        ftruncate(fileno(log), 0);
    }
    // An XML progress file gets an element of its own, well formed.
    progress_log.xml_mode = 1;
    Ann a;
    a.general = general(14);
    cache(a);
    int type = 0, sub_type = 0;
    annotation_type_v4(0, &type, &sub_type);
    EXPECT_EQ(
        captured(),
        "<kw_warn> Warning: Annotation type 14 - balloon not currently supported </kw_warn>\n");
    progress_log.xml_mode = 0;
    // With nothing filled in the query fails with -2, unlike an unsupported type, which succeeds
    // and answers 0.
    Ann none;
    cache(none);
    EXPECT_EQ(annotation_type_v4(0, &type, &sub_type), -2);
}

TEST_F(Dimension2Test, LeadersCountSymbolsAndLeaderLines)
{
    Ann a = plain(15);
    a.geometry = leader_geometry({{2, true}, {3, false}, {1, true}});
    a.texts = catia4_ann_texts({{9, "AB"}, {9, "C"}}, 3.5f, WS);
    const int position = load_annotation(a);
    Annotation_Counts_V4 c;
    int status = -1;
    // This query takes the element number, counted from 1, where the accessors take a position in
    // steps of 8: position 16 is element 3.
    annotation_counts_v4(position / 8 + 1, &c, &status);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(c.texts, 2);
    // The three leaders hold 2 + 3 + 1 = 6 points, and both the symbols and the leader lines come
    // out as 6.
    EXPECT_EQ(c.symbols, 6);
    EXPECT_EQ(c.extension_lines, 6);
    EXPECT_EQ(c.dimension_lines, 0);
    EXPECT_EQ(c.frames + c.components + c.masks, 0);
    // A block that runs past the sub-record cannot be counted.
    a.geometry.resize(200);
    int count = 0;
    // The second block spans bytes 120 to 216, so a cut at 200 falls inside it. The annotation
    // goes straight into the cache here and is asked for at position 0, with no model loaded.
    cache(a);
    EXPECT_EQ(annotation_symbol_count_v4(0, &count), -2);
}

TEST_F(Dimension2Test, TextKindFlagsMarkTheKindsPresent)
{
    Ann a;
    // Kind 3 comes twice, and the four texts have three different kinds between them.
    a.texts = catia4_ann_texts({{3, "PRE"}, {14, "D", 1.0f, 1, 5}, {9, "X"}, {3, "Q"}}, 2.5f, WS);
    cache(a);
    int flags[12];
    ASSERT_EQ(text_kind_flags_v4(0, flags), 0);
    // 2 means present and 1 absent. Just places 0 and 5 are set, so a flag's index is not the kind
    // number, and the second text of kind 3 does not raise its flag any further.
    const int expected[12] = {2, 1, 1, 1, 1, 2, 1, 1, 1, 1, 1, 1};
    for (int i = 0; i < 12; ++i) EXPECT_EQ(flags[i], expected[i]) << i;
    Ann none;
    cache(none);
    EXPECT_EQ(text_kind_flags_v4(0, flags), -2);
    // The flags are written even when the query fails, so a caller that ignores the status reads
    // "absent" and not leftovers from the call before.
    EXPECT_EQ(flags[0], 1); // set to absent first
}

TEST_F(Dimension2Test, ChamferDualModeAndMeasureByTheValueUnits)
{
    struct Case {
        std::vector<int> formats;
        int count_word;
        int dual_status, dual, measure;
        int measure_status = 0;
    };
    // The two queries fail independently: with three values the dual mode gives -4 while the
    // measure query still returns 0. In the row of four, value 0 has format 1 and value 2 has
    // format 12, which gives measure 3, the same as the formats 1 and 6 in a row of two.
    const Case cases[] = {
        {{1, 3}, 2, 0, 1, 1},         // millimetres and inches: dual, one measure
        {{1, 1}, 2, 0, 0, 2},         // two distances
        {{1, 6}, 2, 0, 0, 3},         // distance, then angle
        {{6, 1}, 2, 0, 0, 4},         // angle, then distance
        {{1, 1, 12, 12}, 4, 0, 1, 3}, // four values: the second measure is value 2
        // Three values: no dual mode; the measure is left as it was.
        {{1, 1, 1}, 3, -4, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.formats.size() * 10 + c.formats[1]);
        Ann a;
        a.general = general(6);
        std::vector<Catia4AnnValue> values;
        for (int f : c.formats) values.push_back({5.0, 0.1, 1.0f, f});
        a.values = catia4_ann_values(values, {}, WS, c.count_word);
        cache(a);
        // The measure starts at 0 because the row of three values expects to find it untouched; a
        // start of -1 would need another expected value there.
        int dual = -1, measure = 0;
        EXPECT_EQ(annotation_dual_mode_v4(0, &dual), c.dual_status);
        if (c.dual_status == 0) {
            EXPECT_EQ(dual, c.dual);
        }
        const int status = chamfer_measure_type_v4(0, &measure);
        EXPECT_EQ(status, c.measure_status);
        EXPECT_EQ(measure, c.measure);
    }
    // Other types: dual when the count word is 2.
    Ann a;
    a.general = general(1);
    a.values = catia4_ann_values({{1}, {2}}, {}, WS);
    cache(a);
    int dual = 0, measure = 0;
    ASSERT_EQ(annotation_dual_mode_v4(0, &dual), 0);
    EXPECT_EQ(dual, 1);
    // The measure is defined for type 6 alone among the types tried here; a distance with two
    // values is refused with -3 although its dual mode was answered.
    EXPECT_EQ(chamfer_measure_type_v4(0, &measure), -3);
}

TEST_F(Dimension2Test, DescriptionStackEntrySizes)
{
    // A first entry of class 0, then at 5 + its size an entry of class 8 and
    // a mark kind, whose first class byte stands 3 halfwords before the end
    // of its 10 halfwords: found only when the first entry's size is right.
    struct Case {
        int type, sub_type, standard, code, n, mask, dual_count, size;
    };
    // Neighbouring rows change few inputs, to show what a size depends on. Code 5 with n 5 takes
    // 12 halfwords for type 9 but 8 for type 1; code 9 of type 6 takes 12 with n 5 and 8 with n 1.
    // A new rule for a code needs a row for each branch.
    const Case cases[] = {
        {1, 0, 1, 1, 0, 0, 1, 8},     {9, 0, 1, 5, 5, 0, 1, 12},    {1, 0, 1, 5, 5, 0, 1, 8},
        {4, 3, 2, 6, 1, 0, 1, 10},    {4, 3, 1, 6, 0, 0, 1, 8},     {1, 0, 1, 6, 0, 0, 1, 12},
        {3, 0, 1, 7, 0, 0, 1, 12},    {6, 0, 1, 9, 5, 0, 1, 12},    {6, 0, 1, 9, 1, 0, 1, 8},
        {1, 0, 1, 10, 4, 0, 1, 12},   {1, 0, 1, 19, 0, 0x07, 1, 6}, {1, 0, 1, 19, 0, 0x0F, 2, 12},
        {2, 2, 1, 19, 0, 0, 2, 10},   {6, 0, 1, 19, 1, 0, 1, 4},    {1, 0, 1, 28, 5, 0, 1, 12},
        {1, 0, 1, 38, 0, 0x60, 1, 6}, {6, 0, 1, 38, 2, 0, 1, 10},   {9, 0, 1, 39, 4, 0, 1, 8},
        {15, 0, 1, 39, 3, 0, 1, 6},   {1, 0, 1, 39, 3, 0, 1, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " code " << c.code);
        std::vector<int> h = catia4_stack_entry(c.code, 0, 0, c.n, c.size);
        // The mark code depends on the type: notes use 1 and the others 9, and both must come back
        // as mark kind 3.
        const int mark = annotation_is_note(c.type) ? 1 : 9;
        const std::vector<int> second = catia4_stack_entry(1, 8, mark, 0, 10);
        h.insert(h.end(), second.begin(), second.end());
        // With a first size of 8 the second entry fills h[8] to h[17], and the class byte goes
        // into h[15]. If the walk took 6 or 10 for the first entry it would start reading in the
        // wrong place and miss the 0x42.
        h[c.size + 10 - 3] = 0x42;
        Ann a;
        a.general = general(c.type, c.sub_type, c.standard);
        std::vector<Catia4AnnValue> values(static_cast<size_t>(c.dual_count), Catia4AnnValue{});
        a.values = catia4_ann_values(values, {}, WS);
        a.stack = catia4_ann_stack(2, c.mask, h);
        cache(a);
        Stack_Flags_V4 f;
        // The dual flag passed in has to match the number of values stored above, since it is the
        // caller who supplies it.
        ASSERT_EQ(description_stack_flags_v4(0, c.type, c.sub_type, c.dual_count == 2, &f), 0);
        EXPECT_EQ(f.marked, 1);
        EXPECT_EQ(f.framed, 1);
        EXPECT_EQ(f.mark_kind, 3);
        EXPECT_EQ(f.first_class, 0x42);
    }
}

TEST_F(Dimension2Test, DescriptionStackAnswersItsLastWalkAgainWithItsStatus)
{
    Ann a = plain(1);
    // The single entry has code 11, which the walk refuses with -4.
    a.stack = catia4_ann_stack(1, 0, catia4_stack_entry(11, 0, 0, 0, 4));
    cache(a);
    Stack_Flags_V4 f;
    EXPECT_EQ(description_stack_flags_v4(0, 1, 0, 0, &f), -4);
    // The failed walk is not answered as a good one later.
    EXPECT_EQ(description_stack_flags_v4(0, 9, 0, 0, &f), -4);
    // Another annotation set in the cache is walked afresh; its answers are
    // the same whatever type is asked with later.
    std::vector<int> h = catia4_stack_entry(1, 8, 10, 0, 10);
    // Index 7 is again 3 halfwords before the end of a 10 halfword entry. Mark code 10 gives mark
    // kind 2, where code 9 gave 3 in the size test.
    h[7] = 7;
    a.stack = catia4_ann_stack(1, 0, h);
    cache(a);
    ASSERT_EQ(description_stack_flags_v4(0, 1, 0, 0, &f), 0);
    EXPECT_EQ(f.marked, 1);
    EXPECT_EQ(f.mark_kind, 2);
    EXPECT_EQ(f.first_class, 7);
    Stack_Flags_V4 g;
    ASSERT_EQ(description_stack_flags_v4(0, 9, 0, 0, &g), 0);
    EXPECT_EQ(g.marked, f.marked);
    EXPECT_EQ(g.mark_kind, f.mark_kind);
    EXPECT_EQ(g.framed, f.framed);
    EXPECT_EQ(g.first_class, f.first_class);
    // A stack whose entries run past its end cannot be read.
    a.stack = catia4_ann_stack(3, 0, catia4_stack_entry(1, 0, 0, 0, 2));
    cache(a);
    EXPECT_EQ(description_stack_flags_v4(0, 1, 0, 0, &f), -2);
}

TEST_F(Dimension2Test, RingMembersTheirPlacesAndTheWalk)
{
    Catia4Builder b = planes_model();
    Ann member = plain(1);
    member.general = general(1, 0, 1, 2);
    Ann head = member;
    // The head alone carries a group record. Its byte 4, here 2, is what both members answer as
    // the head's kind below, so they have to find the head through their links; the head itself
    // answers 0.
    head.group = geometry_bytes(8, {{4, 2}});
    // These links are placeholders: the members do not exist yet when the head is added, so the
    // real targets are set once all three have their numbers.
    const std::vector<uint32_t> two_links = {catia4_link(122, 1), catia4_link(122, 1)};
    const uint32_t h = add_annotation(b, head, 3, two_links);
    Catia4Entry e = catia4_draw_entry(133, 1);
    e.links = two_links;
    const uint32_t m1 = catia4_add_element(b, e, member.subrecords());
    const uint32_t m2 = catia4_add_element(b, e, member.subrecords());
    auto link = [&](uint32_t n) { return catia4_link(122, catia4_entry_of(b, n)); };
    // Link 1 leads backwards and link 2 forwards, closing the ring h, m1, m2, h. Changing one link
    // means changing its counterpart in the neighbour too.
    catia4_set_link(b, h, 1, link(m2));
    catia4_set_link(b, h, 2, link(m1));
    catia4_set_link(b, m1, 1, link(h));
    catia4_set_link(b, m1, 2, link(m2));
    catia4_set_link(b, m2, 1, link(m1));
    catia4_set_link(b, m2, 2, link(h));
    ASSERT_EQ(load_single(b), 0);
    struct Case {
        uint32_t n;
        int link_place, group_place;
    };
    // The two places differ for the head alone: 4 by its links and 0 in the group. The members
    // answer 1 and 3 to both questions.
    for (const Case& c : {Case{h, 4, 0}, Case{m1, 1, 1}, Case{m2, 3, 3}}) {
        SCOPED_TRACE(c.n);
        const int position = static_cast<int>(c.n - 1) * 8;
        int place = -1, kind = -1;
        ASSERT_EQ(annotation_link_position_v4(position, &place), 0);
        EXPECT_EQ(place, c.link_place);
        ASSERT_EQ(annotation_group_position_v4(position, &place), 0);
        EXPECT_EQ(place, c.group_place);
        ASSERT_EQ(group_head_kind_v4(position, &kind), 0);
        EXPECT_EQ(kind, c.n == h ? 0 : 2);
    }
    int next = -1, done = 0, status = -1;
    std::vector<int> walk;
    // A previous of 0 asks for the first member after the head, and each answer is fed back in as
    // the next previous. The limit of 5 calls ends the loop if done is never set; this ring needs
    // three.
    for (int previous = 0, i = 0; !done && i < 5; ++i, previous = next) {
        next_linked_annotation_v4(static_cast<int>(h), previous, &next, &done, &status);
        ASSERT_EQ(status, 0);
        walk.push_back(next);
    }
    // The third call starts from m2, whose link 2 returns to the head. It answers 0 and sets done,
    // so the head's own number does not appear in the walk.
    EXPECT_EQ(walk, (std::vector<int>{static_cast<int>(m1), static_cast<int>(m2), 0}));
    EXPECT_EQ(done, 1);
}

TEST_F(Dimension2Test, ARingWhoseLinkHoldsItselfIsDoneAtOnce)
{
    Catia4Builder b = planes_model();
    const uint32_t h = add_annotation(b, plain(1), 3, {catia4_link(122, 1), catia4_link(122, 1)});
    // Link 2 now points back at its own element, a ring of one.
    catia4_set_link(b, h, 2, catia4_link(122, catia4_entry_of(b, h)));
    const uint32_t lone = add_annotation(b, plain(1), 3, {catia4_link(122, 1)});
    ASSERT_EQ(load_single(b), 0);
    int next = -1, done = 0, status = -1;
    next_linked_annotation_v4(static_cast<int>(h), 0, &next, &done, &status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(next, 0);
    EXPECT_EQ(done, 1);
    // Without a second link there is no next member.
    done = 0;
    // On this failure done stays 0, so a loop that waits for done alone would not end; the status
    // 1994 has to be checked as well.
    next_linked_annotation_v4(static_cast<int>(lone), 0, &next, &done, &status);
    EXPECT_EQ(status, 1994);
    EXPECT_EQ(next, 0);
    EXPECT_EQ(done, 0);
}

TEST_F(Dimension2Test, ExtensionLinesShorterThanTheGapAreNotCounted)
{
    struct Case {
        int type, sub_type;
        double second_foot_y;
        int count;
    };
    // The gap is 1. A second foot at y 0.5 is nearer than that and leaves one line, while at 5.0
    // both count. The last row keeps the geometry of the second, yet type 4 with sub-type 2 has no
    // extension lines.
    const Case cases[] = {{1, 0, 0.5, 1}, {1, 0, 5.0, 2}, {4, 2, 5.0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.second_foot_y);
        Ann a = plain(c.type, c.sub_type);
        Catia4AnnDescription d;
        d.reals = {0, 0};
        d.singles.assign(20, 0.0f);
        d.singles[0] = 1.0f; // the gap
        d.halves.assign(4, 0);
        a.description = catia4_ann_description(d, WS);
        a.geometry =
            model_doubles({0, 0, 0, 20, 0, 0, 0, 0, 0, 0, 0, 10, 0, 0, 0, 20, c.second_foot_y,
                           0, 0, 0, 0,  0, 0, 0, 0, 0},
                          WS);
        const int position = load_annotation(a);
        int count = -1;
        ASSERT_EQ(extension_line_count_v4(position, &count), 0);
        EXPECT_EQ(count, c.count);
        // The next case loads a model of its own, so the reader is cleared of this one first.
        reset_catia4_reader_v4();
    }
}

TEST_F(Dimension2Test, MasksUnderTheStandardOverride)
{
    Ann a = plain(1);
    cache(a);
    int masks = -1;
    ASSERT_EQ(annotation_mask_count_v4(0, &masks), 0);
    EXPECT_EQ(masks, 0);
    setenv("KW_CATIA4_DIM_STD", "2", 1);
    apply_catia4_drafting_environment();
    // The annotation was not cached again, yet the answer goes from 0 to 1: the standard in force
    // is looked up when the count is asked for, not kept with the annotation.
    ASSERT_EQ(annotation_mask_count_v4(0, &masks), 0);
    EXPECT_EQ(masks, 1);
    // The environment belongs to the whole process, so the override is removed and the settings
    // applied again before anything else is asked.
    unsetenv("KW_CATIA4_DIM_STD");
    apply_catia4_drafting_environment();
    Ann none;
    cache(none);
    EXPECT_EQ(annotation_mask_count_v4(0, &masks), -2);
}

TEST_F(Dimension2Test, ChamferFramesByTheFrameKinds)
{
    struct Case {
        int count_word, k0, k1, k2, frames;
    };
    // Rows two and three differ in k1 alone: 2 there gives four frames, 1 gives one.
    const Case cases[] = {
        {4, 1, 0, 1, 3}, {4, 3, 2, 1, 4}, {4, 3, 1, 1, 1}, {2, 1, 0, 2, 2}, {1, 1, 0, 1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.count_word << c.k0 << c.k1 << c.k2);
        Ann a = plain(6);
        std::vector<Catia4AnnValue> values(static_cast<size_t>(c.count_word), Catia4AnnValue{});
        a.values = catia4_ann_values(values, {}, WS);
        a.stack = catia4_ann_stack(1, 0, catia4_stack_entry(1, 8, 0, 0, 10));
        Catia4AnnDescription d;
        d.singles = {2.5f};
        d.halves = {3, 4};
        // The three frame kinds stand in bytes 5, 6 and 7 of the description.
        d.bytes = {0, 0, 0, 0, 0, c.k0, c.k1, c.k2};
        a.description = catia4_ann_description(d, WS);
        cache(a);
        int frames = -1;
        ASSERT_EQ(annotation_frame_count_v4(0, &frames), 0);
        EXPECT_EQ(frames, c.frames);
    }
}

TEST_F(Dimension2Test, ClassificationOfTheEntryAndItsVariants)
{
    Catia4Builder b = planes_model();
    Ann chamfer = plain(6);
    put_be16(chamfer.geometry, 48, 1); // a single extension line
    put_be16(chamfer.geometry, 96, 2); // two symbols
    Ann radius = plain(4);
    // A 4 in byte 2 makes the variant 2; the other two annotations leave that byte alone and
    // answer 1.
    put_u8(radius.geometry, 2, 4); // the variant
    Ann linked = plain(1);
    linked.general = general(1, 0, 1, 2);
    const uint32_t n_chamfer = add_annotation(b, chamfer, 2);
    const uint32_t n_radius = add_annotation(b, radius, 1);
    const uint32_t n_linked = add_annotation(b, linked, 3);
    const uint32_t point = catia4_add_element(b, typed(1), {{2, Bytes(24, 0)}});
    ASSERT_EQ(load_single(b), 0);
    struct Case {
        uint32_t n;
        int kind, stype, type, extension_mode, variant;
    };
    // The sub-type follows the last argument of add_annotation: 2, 1 and 3.
    for (const Case& c : {Case{n_chamfer, 98, 2, 6, 2, 1}, Case{n_radius, 98, 1, 4, 1, 2},
                          Case{n_linked, 98, 3, 1, 3, 1}}) {
        SCOPED_TRACE(c.n);
        Annotation_Class_V4 k;
        int status = -1;
        gyratp(static_cast<int>(c.n), &k, &status);
        ASSERT_EQ(status, 0);
        EXPECT_EQ(k.kind, c.kind);
        EXPECT_EQ(k.stype, c.stype);
        EXPECT_EQ(k.constant, 1);
        EXPECT_EQ(k.type, c.type);
        EXPECT_EQ(k.extension_mode, c.extension_mode);
        EXPECT_EQ(k.variant, c.variant);
    }
    Annotation_Class_V4 k;
    int status = 0;
    // The point is a real element of another type, and 99999 lies beyond the model; both give
    // 1994, so the status does not tell them apart.
    gyratp(static_cast<int>(point), &k, &status);
    EXPECT_EQ(status, 1994);
    gyratp(99999, &k, &status);
    EXPECT_EQ(status, 1994);
}
