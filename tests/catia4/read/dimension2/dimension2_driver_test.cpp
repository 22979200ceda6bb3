// The dimension2 reader driver: classification of the record, and the
// annotations it drops while their member readers add nothing.
#include "catia4/read/dimension2/dimension2_driver.h"

#include "catia4/read/dimension2/access/annotation_queries.h"
#include "catia4/read/drafting/drafting_slots.h"
#include "gco/store/drafting_records.h"
#include "runtime/settings.h"
#include "tests/support/catia4/dimension2_test_support.h"

// Checks the reading of a whole annotation at two levels. classify_dimension2_v4 is called alone
// on a fresh record to see which type, sub-type and words it chooses, and dr_cat_dim_v4 is run
// through drive over an element of a built model. The model has to be loaded before the driver
// runs, and the log captured before it too where messages are checked. A record that is stored
// moves free_id on by one; a dropped annotation returns -1 and leaves it as it was.
TEST_F(Dimension2Test, ClassificationByTypeAndSubType)
{
    struct Case {
        int type, sub_type;
        int dim_type, record_sub_type;
        const char *word, *sub_word;
    };
    // The record's type can depend on the sub-type: a length is 3 with sub-type 2 but 0 with
    // sub-type 1. The same sub-type also means different things by type: 6 is "on a cone" for a
    // diameter and "undefined", with -1 in the record, for a radius.
    const Case cases[] = {
        {5, 6, 1, 8, "diameter", "on a cone"},
        {5, 2, 1, 5, "diameter", "circular extension line on circle"},
        {4, 6, 1, -1, "radius", "undefined"},
        {4, 1, 1, 13, "radius", "linear extension line on circle"},
        {2, 2, 3, 4, "length", "curvilinear dimension line"},
        {2, 1, 0, 4, "length", "linear dimension line"},
        {1, 7, 0, 5, "distance", ""},
        {3, 2, 2, -1, "angular", "to a circle"},
        {15, 0, 9, -1, "text with leader", ""},
        {0, 3, 0, -1, "", ""},
    };
    for (const Case& c : cases) {
        // Names the failing case by one number: type 5 with sub-type 6 shows as 56.
        SCOPED_TRACE(c.type * 10 + c.sub_type);
        Annotation_Class_V4 k;
        k.type = c.type;
        k.sub_type = c.sub_type;
        GCO_Dimension2* d = create_dimension2(GCO_DIM2_LINEAR);
        ASSERT_NE(d, nullptr);
        Dimension2_Words_V4 w;
        classify_dimension2_v4(1, 1, k, d, &w);
        EXPECT_EQ(d->dim_type, c.dim_type);
        EXPECT_EQ(d->sub_type, c.record_sub_type);
        EXPECT_STREQ(w.type, c.word);
        EXPECT_STREQ(w.sub, c.sub_word);
        free_dimension2(&d);
    }
}

TEST_F(Dimension2Test, ChamferSubTypeFromItsMeasure)
{
    struct Case {
        std::vector<int> formats; // empty: no values, the measure cannot be had
        int sub_type;
    };
    // The order of the formats decides: a distance before an angle (format 6) gives 2, the angle
    // first gives 3. A single value, or none that can be read, gives 0.
    for (const Case& c : {Case{{1, 6}, 2}, Case{{6, 1}, 3}, Case{{1}, 0}, Case{{}, 0}}) {
        SCOPED_TRACE(c.formats.size());
        Ann a = plain(6);
        std::vector<Catia4AnnValue> values;
        for (int f : c.formats) values.push_back({5.0, 0.1, 1.0f, f});
        a.values = c.formats.empty() ? Bytes() : catia4_ann_values(values, {}, WS);
        cache(a);
        Annotation_Class_V4 k;
        k.type = 6;
        GCO_Dimension2* d = create_dimension2(GCO_DIM2_LINEAR);
        // A value that is not expected in any case, so that a 0 below proves the classifier wrote
        // it.
        d->sub_type = 9;
        Dimension2_Words_V4 w;
        classify_dimension2_v4(1, 1, k, d, &w);
        EXPECT_EQ(d->dim_type, 6);
        EXPECT_EQ(d->sub_type, c.sub_type);
        free_dimension2(&d);
    }
}

// Adds to the shared fixture a record counter and one call that runs the driver into the fixture's
// block.
class Dimension2DriverTest : public Dimension2Test {
protected:
    // The number the next stored record takes. It starts at 1, so the first record lands in
    // gco_data[1] and leaves 2 here.
    int free_id = 1;

    // Runs the driver over element n after the model is loaded.
    int drive(uint32_t n, int stype)
    {
        // The driver writes into block.gco_data, so the slots must exist before that pointer is
        // passed. stype is the number the element was given in add_annotation.
        EXPECT_TRUE(ensure_slots(&block, 8));
        return dr_cat_dim_v4(1, static_cast<int>(n), stype, 3, 'n', 1, 0x102030, &free_id,
                             block.gco_data);
    }
};

TEST_F(Dimension2DriverTest, UnsupportedTypeWarnsFailsItsCountsAndIsDropped)
{
    Catia4Builder b = planes_model();
    const uint32_t n = add_annotation(b, plain(13), 2);
    ASSERT_EQ(load_single(b), 0);
    // Started before the driver runs, as take_log is to return the messages of that run.
    capture_all();
    EXPECT_EQ(drive(n, 2), -1);
    const std::string log = take_log();
    EXPECT_NE(log.find("Warning: Annotation type 13 - datum target not currently supported\n"),
              std::string::npos);
    EXPECT_NE(log.find("Error: for annotation type  \n"), std::string::npos);
    // The dropped annotation has used up no record number.
    EXPECT_EQ(free_id, 1);
}

TEST_F(Dimension2DriverTest, ASimpleTextIsReadWithItsText)
{
    // A simple text counts its texts and its member readers put them in the record.
    Catia4Builder b = planes_model();
    Ann note = plain(9);
    note.texts = catia4_ann_texts({{9, "NOTE"}}, 3.5f, WS);
    const uint32_t n = add_annotation(b, note, 1);
    ASSERT_EQ(load_single(b), 0);
    // The debug lines checked below are written only at a raised level. The level is shared by the
    // whole program, so it is put back to 0 after the run.
    debug_level = 10;
    capture_all();
    EXPECT_EQ(drive(n, 1), 0);
    const std::string log = take_log();
    debug_level = 0;
    EXPECT_NE(log.find("Debug: dimension type is simple text\n"), std::string::npos);
    EXPECT_NE(log.find("Debug: number of associated texts 1\n"), std::string::npos);
    EXPECT_EQ(free_id, 2);
    block.num_ents = free_id; // the block's free then takes the record
    ASSERT_NE(block.gco_data[1].entity, nullptr);
    const GCO_Dimension2* d = static_cast<const GCO_Dimension2*>(block.gco_data[1].entity);
    // Each fatal check guards the access that follows it: the text count before text[0], the
    // subtext count before stxt[0], the string before its characters.
    ASSERT_GE(d->ntext, 1);
    ASSERT_NE(d->text[0], nullptr);
    ASSERT_GE(d->text[0]->nstxt, 1);
    const GCO_Dim2_Subtext* t = d->text[0]->stxt[0];
    ASSERT_NE(t->string, nullptr);
    // The string is built from its stored length and does not count on a closing zero.
    EXPECT_EQ(std::string(t->string->gco_chars, t->string->gco_chars + t->string->nchars), "NOTE");
}

TEST_F(Dimension2DriverTest, RingsThatNeverCloseOrHoldThemselvesEnd)
{
    Catia4Builder b = planes_model();
    Ann member = plain(9);
    // Link mode 2 makes the annotation a member of a group, so the driver has to follow its links.
    member.general = general(9, 0, 1, 2);
    const std::vector<uint32_t> links = {catia4_link(122, 1), catia4_link(122, 1)};
    // Holds itself: no member is read.
    const uint32_t self = add_annotation(b, member, 3, links);
    catia4_set_link(b, self, 2, catia4_link(122, catia4_entry_of(b, self)));
    // A head whose chain runs into a loop of two members that never comes back.
    const uint32_t head = add_annotation(b, member, 3, links);
    Catia4Entry e = catia4_draw_entry(133, 1);
    e.links = links;
    const uint32_t m1 = catia4_add_element(b, e, member.subrecords());
    const uint32_t m2 = catia4_add_element(b, e, member.subrecords());
    auto link = [&](uint32_t n) { return catia4_link(122, catia4_entry_of(b, n)); };
    // The chain runs head, m1, m2, m1, m2 and so on. Comparing with the head alone would never end
    // it, so the walk needs a bound of its own.
    catia4_set_link(b, head, 2, link(m1));
    catia4_set_link(b, m1, 2, link(m2));
    catia4_set_link(b, m2, 2, link(m1));
    ASSERT_EQ(load_single(b), 0);
    EXPECT_EQ(drive(self, 3), -1);
    EXPECT_EQ(drive(head, 3), -1); // ends, bounded
    // Neither run has stored a record.
    EXPECT_EQ(free_id, 1);
}
