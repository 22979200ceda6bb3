// The PMI note readers on smart model instances made with the stand-in: every plain reader lays
// the lettering's colour and size on the record and adds the leaders, destroying its builder
// without committing it; an NX exception is written with the reader's own name (the URL reader's
// quoted twice) and ends only that note; a note of another class, a first block without
// sub-texts, a note without leaders and a record without a text block. Then the coordinate note
// (its point, decimal places, lines and codes), the balloon (its height rule and circle frame)
// and the locator designator (its symbol after the frame, none after an exception).
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "addin/options/addin_settings.h"
#include "addin/pmi/fonts/stroke_fonts.h"
#include "addin/pmi/pmi_codes.h"
#include "gco/attributes/named_attributes.h"
#include "gco/attributes/named_attributes_more.h"
#include "gco/store/attributes.h"
#include "gco/store/drafting_records.h"
#include "gco/store/gco_header.h"
#include "gco/store/memory/store_memory.h"
#include "nx/read/notes/note_frame.h"
#include "nx/read/notes/pmi_note_readers.h"
#include "nx/read/reader_environment.h"
#include "nx/read/reader_state.h"
#include "platform/nx/nx_open.h"
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_labels.h"
#include "runtime/settings.h"
#include "tests/nx/read/filter_fixture.h"
#include "tests/support/progress_capture.h"
#include "tests/support/store/drafting_fixtures.h"

using quillon_test::add_block;
using quillon_test::add_subtext;
using quillon_test::Model;
using reader_filter_test::has;
using reader_filter_test::Reader_Filter_Test;

namespace {

using Reader = int (*)(tag_t, GCO_Data*, int*);

// The slot each record under test lands in. It is not 0, so a reader that ignored the entity index
// it is given would work on one of the empty slots before it.
constexpr int kId = 3;
// Value types for the attribute that note() makes. They matter most for attribute type 1, where
// the integer, string and URL cases differ in nothing else.
constexpr int kStringValue = 2, kIntegerValue = 0, kNumberValue = 1, kUrlValue = 4;

// Counts overlapping matches too, because the search resumes one character after each hit: "aa" is
// found twice in "aaa". The tests use it to prove that a line was written exactly once, which
// has() cannot show.
int occurrences(const std::string& text, const std::string& part)
{
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// Holds one drafting record in slot kId, runs one reader on it and captures what the reader prints
// and logs. The usual order in a test is note(), record(), run(), then clear_slot() if another
// case follows.
class Note_Readers : public Reader_Filter_Test {
protected:
    void SetUp() override
    {
        // The base fixture comes first, since the display part set next is the part_ it provides.
        // A test that needs no display part has to close it again itself.
        Reader_Filter_Test::SetUp();
        ASSERT_EQ(UF_PART_set_display_part(part_), 0);
        nx_reader_state.initial_capacity = 16;
        // The status is global and the readers change it, so each test starts from OK. Otherwise a
        // FAILED left by an earlier test would be taken for this one's result.
        run_status.read_status = RUN_STATUS_OK;
    }
    void TearDown() override
    {
        // Slots below kId hold null entities as padding, hence the null check. Each slot is
        // emptied once its record is freed, so no pointer to freed memory stays in the model.
        for (int id = 0; id < model_.block.num_ents; ++id) {
            auto* d = model_.record<GCO_Dimension2>(id);
            if (d != nullptr) free_dimension2(&d);
            model_.slot(id).entity = nullptr;
        }
        // The font map path, the injected faults and the run status outlive the fixture object, so
        // they are put back here even when a test stopped early at an ASSERT.
        set_font_map_path(nullptr);
        nx_clear_faults();
        run_status.read_status = RUN_STATUS_OK;
        Reader_Filter_Test::TearDown();
    }

    // A smart model instance whose product definition's first attribute is of the type (type 1:
    // its value of value_type), with the bag.
    tag_t note(int type, const Nx_Builder_Bag& bag, int value_type = kStringValue,
               const std::string& type_name = "String")
    {
        // The first attribute carries both the type number and the type name. Most tests vary the
        // number; the coordinate notes are made with the name "Coordinate Note".
        Nx_Smart_Instance_Spec s;
        s.record.type = type;
        s.attributes = {{type, type_name, "S", {{value_type, "T", 0, 0, "v"}}, {}}};
        s.origin[0] = 10;
        s.origin[1] = 20;
        s.lines = {"NOTE"};
        tag_t t = NULL_TAG;
        // EXPECT is used here because the function returns a value; an ASSERT expands to a plain
        // return and would not compile. A failed creation therefore still goes on and hands back
        // the tag as it stands.
        EXPECT_EQ(nx_create_smart_model_instance(s, &t), 0);
        EXPECT_EQ(nx_set_builder_bag(t, bag), 0);
        return t;
    }
    // The lettering and leaders that the note's builder will report. The values differ from those
    // record() lays down (width 9, colour 5), so a test can tell a laid value from an untouched
    // one.
    static Nx_Builder_Bag bag(int leaders = 1, double size = 3.5)
    {
        Nx_Builder_Bag b;
        b.kind = NX_BUILDER_BAG_NOTE;
        // These fractions become the packed colour 16744192: 1.0 gives 255, 0.5 gives 127 (127.5
        // cut down) and 0.0 gives 0, so 255 * 65536 + 127 * 256.
        b.text_colour[0] = 1.0;
        b.text_colour[1] = 0.5;
        b.text_colour[2] = 0.0;
        b.text_size = size;
        b.number_value = 2.5;
        for (int k = 0; k < leaders; ++k) {
            Nx_Leader_Bag l;
            // Each further leader's arrow moves one unit along x: the first is at (1.5, -2), the
            // second at (2.5, -2). The third coordinate is left at its default, which the readers
            // log as 0.
            l.arrow[0] = 1.5 + k;
            l.arrow[1] = -2;
            l.stub_size = 2;
            b.leaders.push_back(l);
        }
        return b;
    }
    // The record of slot kId for the note: blocks of sub-texts of the heights (width 9, colour 5,
    // one character each).
    GCO_Dimension2* record(tag_t t, const std::vector<std::vector<double>>& blocks,
                           int kind = DIM2_TEXT)
    {
        // The outer list gives the blocks and the inner lists their sub-texts: {{2.0, 3.5}, {1.0}}
        // makes two blocks with two and one sub-texts, {{}} one block without sub-texts, and {} no
        // block at all.
        GCO_Dimension2* d = create_dimension2(0);
        d->dim_type = kind;
        for (const std::vector<double>& heights : blocks) {
            Gco_char_block2* b = add_block(d, 10, 20, 0);
            for (double h : heights) {
                GCO_Dim2_Subtext* s = add_subtext(b, {'N'});
                s->params.height = h;
                s->params.width = 9;
                s->params.colour = 5;
                s->params.inter_char_spacing = 1.0;
            }
        }
        while (model_.block.num_ents < kId) model_.add(GCO_DIMENSION2, nullptr);
        // The slot takes the record over together with the note's tag. The returned pointer is for
        // looking at the record only; clear_slot() or TearDown() frees it.
        model_.add(GCO_DIMENSION2, d, GCO_REALM_MODEL, 0, static_cast<int>(t));
        return d;
    }
    struct Run {
        // Starts at -1, so a reader that did not run cannot pass for one that returned 0.
        int result = -1;
        // Two separate channels: log holds the INFO, WARN and DEBG messages, out holds what went
        // to standard output, which is where the exception lines appear.
        std::string log, out;
    };
    Run run(Reader reader, tag_t t)
    {
        Run r;
        // The reader gets the address of this index, so it is set again before each run. That also
        // allows a second run on the same record.
        counter_ = kId;
        r.out = quillon_test::stdout_of(
            [&] { r.log = messages([&] { r.result = reader(t, model_.slots(), &counter_); }); });
        return r;
    }
    // Slot kId emptied for the next case.
    void clear_slot()
    {
        // Attributes and header are released along with the record, because a case may have hung
        // extents or a frame on the slot that would otherwise carry over to the next case.
        GCO_Data& slot = model_.slot(kId);
        auto* d = static_cast<GCO_Dimension2*>(slot.entity);
        if (d != nullptr) free_dimension2(&d);
        slot.entity = nullptr;
        if (slot.attributes != nullptr) free_attributes(&slot.attributes);
        if (slot.header != nullptr) free_entity_header(&slot.header);
        // Moving the count back makes the next record() land in slot kId again. Without this it
        // would go to slot 4 while sub() and run() still looked at slot 3.
        model_.block.num_ents = kId;
    }
    // Looks the record up afresh in slot kId and checks no index, so the caller must know that the
    // block and sub-text exist. After a reader that can change the number of sub-texts, the tests
    // assert nstxt first.
    GCO_Dim2_Subtext* sub(int block, int k)
    {
        return model_.record<GCO_Dimension2>(kId)->text[block]->stxt[k];
    }

    // The capacity of 16 is the same number SetUp() gives to the reader state.
    Model model_{16};
    int counter_ = kId;
};

// ---- the thirteen plain readers

struct Plain_Case {
    // Appears only in failure messages, to tell which row of the table failed.
    const char* name;
    Reader reader;
    int type;
    int value_type;
    // The test puts a quote on either side of this text. The URL row starts with a quote of its
    // own, so its line reads ''get_pmi_url_note_data' with two quotes in front and one behind.
    const char* quoted; // as the exception line quotes it
};
// Fourteen rows for thirteen readers: the integer reader is listed twice, once for attribute type
// 3 and once for type 1 with an integer value. The URL row is also type 1 and is told apart by its
// value type.
const Plain_Case PLAIN[] = {
    {"specific", get_pmi_specific_note_data, 11, kStringValue, "get_pmi_specific_note_data"},
    {"generic", get_pmi_generic_note_data, 10, kStringValue, "get_pmi_generic_note_data"},
    {"enterprise", get_pmi_enterprise_note_data, 5, kStringValue, "get_pmi_enterprise_note_data"},
    {"part id", get_pmi_part_identification_note_data, 6, kStringValue,
     "get_pmi_part_identification_note_data"},
    {"material", get_pmi_material_specification_note_data, 7, kStringValue,
     "get_pmi_material_specification_note_data"},
    {"process", get_pmi_process_specification_note_data, 8, kStringValue,
     "get_pmi_process_specification_note_data"},
    {"integer", get_pmi_integer_note_data, 3, kIntegerValue, "get_pmi_integer_note_data"},
    {"integer by value", get_pmi_integer_note_data, 1, kIntegerValue, "get_pmi_integer_note_data"},
    {"string", get_pmi_string_note_data, 2, kStringValue, "get_pmi_string_note_data"},
    {"number", get_pmi_number_note_data, 4, kNumberValue, "get_pmi_number_note_data"},
    {"url", get_pmi_url_note_data, 1, kUrlValue, "'get_pmi_url_note_data"},
    {"export", get_pmi_export_control_note_data, 15, kStringValue,
     "get_pmi_export_control_note_data"},
    {"company", get_pmi_company_proprietary_note_data, 17, kStringValue,
     "get_pmi_company_proprietary_note_data"},
    {"government", get_pmi_government_security_note_data, 16, kStringValue,
     "get_pmi_government_security_note_data"},
};

TEST_F(Note_Readers, EveryPlainReaderTakesTheLetteringAndTheLeaders)
{
    for (const Plain_Case& c : PLAIN) {
        const tag_t t = note(c.type, bag(1), c.value_type);
        // Three cases in one record: 2.0 must be raised to 3.5, 3.50005 is close enough to stay as
        // it is, and 1.0 sits in a second block to show that later blocks are reached too.
        GCO_Dimension2* d = record(t, {{2.0, 3.50005}, {1.0}});
        // Cleared after the note is made, so the journal checks below see only the calls of the
        // reader.
        nx_journal_clear();
        const Run r = run(c.reader, t);
        EXPECT_EQ(r.result, 0) << c.name;
        EXPECT_EQ(r.out, "") << c.name;
        EXPECT_TRUE(has(r.log, "INFO : RGB text colour (1.000000 0.500000 0.000000), gco_colour = "
                               "16744192)\n"))
            << c.name << r.log;
        // Two heights change (2.0 and 1.0) but only one line is written, the one for the first
        // sub-text.
        EXPECT_EQ(occurrences(r.log, "INFO : adjusting text height"), 1) << c.name;
        EXPECT_TRUE(has(r.log, "INFO : adjusting text height from 2.000000 to 3.500000\n"));
        // Both sides are booleans: the number reader must write this line and the other readers
        // must not, although every bag holds the value 2.5.
        EXPECT_EQ(has(r.log, "INFO : Number value = 2.500000\n"),
                  c.reader == get_pmi_number_note_data)
            << c.name;
        EXPECT_DOUBLE_EQ(sub(0, 0)->params.height, 3.5) << c.name;
        EXPECT_DOUBLE_EQ(sub(0, 1)->params.height, 3.50005) << c.name;
        // A sub-text whose height is kept also keeps its width of 9. The colour is laid on it all
        // the same, as the loop below checks.
        EXPECT_DOUBLE_EQ(sub(0, 1)->params.width, 9) << c.name;
        EXPECT_DOUBLE_EQ(sub(1, 0)->params.height, 3.5) << c.name;
        for (GCO_Dim2_Subtext* s : {sub(0, 0), sub(0, 1), sub(1, 0)})
            EXPECT_EQ(s->params.colour, 255 * 65536 + 127 * 256) << c.name;
        EXPECT_GT(d->ngraphics, 0) << c.name; // the leader
        const std::string journal = nx_journal_text();
        EXPECT_TRUE(has(journal, "NXOpen::Builder::Destroy")) << c.name;
        // The reader only asks the builder for values. A commit would write the note back to the
        // part, so it must end with Destroy alone.
        EXPECT_FALSE(has(journal, "NXOpen::Builder::Commit")) << c.name;
        EXPECT_EQ(run_status.read_status, RUN_STATUS_OK) << c.name;
        clear_slot();
    }
}

TEST_F(Note_Readers, AnNxExceptionNamesTheReaderAndKeepsWhatWasLaid)
{
    for (const Plain_Case& c : PLAIN) {
        const tag_t t = note(c.type, bag(1), c.value_type);
        GCO_Dimension2* d = record(t, {{2.0}});
        // The leaders are asked for after the lettering was laid.
        ASSERT_EQ(nx_inject_faults("NXOpen::Annotations::PmiBagBuilder::Leader=ifail:947002@1"), 0);
        nx_journal_clear();
        const Run r = run(c.reader, t);
        EXPECT_EQ(r.result, 0) << c.name;
        // The tag is part of the expected text, so the line must name the very note that failed.
        // The misspelt word belongs to the message and has to match it letter for letter.
        const std::string head = std::string("ERROR : Exception thown in '") + c.quoted +
                                 "' for tag " + std::to_string(t) + " Message : ";
        // Searching backwards from position 0 can match only at the start, so this checks that the
        // output begins with the line and that nothing was printed before it.
        EXPECT_EQ(r.out.rfind(head, 0), 0u) << c.name << r.out;
        EXPECT_TRUE(has(r.out, " Code : 947002\n")) << r.out;
        EXPECT_DOUBLE_EQ(sub(0, 0)->params.height, 3.5) << c.name;
        EXPECT_EQ(sub(0, 0)->params.colour, 16744192) << c.name;
        // The exception came at the leaders, so no graphics were added, while the height and
        // colour laid before it stay on the record.
        EXPECT_EQ(d->ngraphics, 0) << c.name;
        // The leaders are lost: the run says so.
        EXPECT_EQ(run_status.read_status, RUN_STATUS_FAILED) << c.name;
        // The loop goes on with the same fixture, so the status is reset by hand; otherwise the
        // next row's FAILED check would pass without the reader doing anything.
        run_status.read_status = RUN_STATUS_OK;
        const std::string journal = nx_journal_text();
        EXPECT_TRUE(has(journal, "NXOpen::Builder::Destroy")) << c.name; // still ended
        EXPECT_FALSE(has(journal, "NXOpen::Builder::Commit")) << c.name;
        nx_clear_faults();
        clear_slot();
    }
}

TEST_F(Note_Readers, TheExceptionIsAssertedWithItsOwnCodeAndWhatThatThrowsStaysInside)
{
    const tag_t t = note(11, bag(1));
    record(t, {{2.0}});
    // The first fault ends the reading of the note, the second strikes inside the handling of that
    // exception. The reader must still return 0 and must not let the second exception out.
    ASSERT_EQ(nx_inject_faults("NXOpen::Annotations::PmiBagBuilder::Leader=ifail:947002@1;"
                               "NXOpen::NXException::AssertErrorCode=ifail:947003@1"),
              0);
    nx_journal_clear();
    const Run r = run(get_pmi_specific_note_data, t);
    EXPECT_EQ(r.result, 0);
    EXPECT_TRUE(has(r.out, "ERROR : Exception thown in 'get_pmi_specific_note_data' for tag "))
        << r.out;
    // One line for the whole note: the exception raised during the handling is not reported as a
    // second error.
    EXPECT_EQ(occurrences(r.out, "ERROR : "), 1) << r.out;
    EXPECT_TRUE(has(nx_journal_text(), "NXOpen::NXException::AssertErrorCode"));
    // Without the fault it asserts its own code, which passes.
    nx_clear_faults();
    ASSERT_EQ(nx_inject_faults("NXOpen::Annotations::PmiBagBuilder::Leader=ifail:947002@1"), 0);
    // The same note and record are used again without clear_slot(), as only the messages and the
    // result matter here.
    const Run again = run(get_pmi_specific_note_data, t);
    EXPECT_EQ(again.result, 0);
    EXPECT_EQ(occurrences(again.out, "ERROR : "), 1) << again.out;
}

TEST_F(Note_Readers, ANoteOfAnotherClassGetsNoBuilderAndIsReported)
{
    const tag_t t = note(2, bag(1)); // a PmiString
    GCO_Dimension2* d = record(t, {{2.0}});
    const Run r = run(get_pmi_specific_note_data, t);
    EXPECT_EQ(r.result, 0);
    EXPECT_TRUE(has(r.out, "ERROR : Exception thown in 'get_pmi_specific_note_data' for tag " +
                               std::to_string(t) + " Message : "))
        << r.out;
    // The height of 2.0 is unchanged, so the reader failed before any lettering was laid, unlike
    // the failure at the leaders.
    EXPECT_DOUBLE_EQ(d->text[0]->stxt[0]->params.height, 2.0);
    EXPECT_EQ(d->ngraphics, 0);
    // Not this reader's note (a coordinate note is handed to its typed reader first): nothing of
    // it is lost here.
    EXPECT_EQ(run_status.read_status, RUN_STATUS_OK);
}

TEST_F(Note_Readers, AFirstBlockWithoutSubtextsKeepsItsTextsButGetsTheLeaders)
{
    const tag_t t = note(11, bag(1));
    // The second block does have a sub-text that differs from the lettering. It stays at height
    // 2.0 and colour 5 because an empty first block stops the laying for the whole record.
    record(t, {{}, {2.0}});
    const Run r = run(get_pmi_specific_note_data, t);
    EXPECT_FALSE(has(r.log, "adjusting text height")) << r.log;
    EXPECT_DOUBLE_EQ(sub(1, 0)->params.height, 2.0);
    EXPECT_EQ(sub(1, 0)->params.colour, 5);
    // The leader is still handed to the leader reader (which places nothing without a first
    // sub-text to attach to).
    EXPECT_TRUE(has(r.log, "INFO : Arrow location 1.500000 -2.000000 0.000000\n")) << r.log;
}

TEST_F(Note_Readers, WithoutLeadersNoGraphicsAndWithoutATextBlockTheLeadersAreLost)
{
    const tag_t bare = note(11, bag(0));
    // The height already equals the bag's 3.5, so any "adjusting" line would be wrong.
    GCO_Dimension2* d = record(bare, {{3.5}});
    const Run r = run(get_pmi_specific_note_data, bare);
    EXPECT_EQ(d->ngraphics, 0);
    EXPECT_FALSE(has(r.log, "adjusting")) << r.log; // within the tolerance: kept
    // Checked before the second half, so the FAILED at the end can come only from the note whose
    // leaders were lost. A note that has no leaders loses nothing.
    EXPECT_EQ(run_status.read_status, RUN_STATUS_OK);
    clear_slot();

    // Two leaders, so that the number in the warning is shown to be the count of the leaders.
    const tag_t t = note(11, bag(2));
    d = record(t, {});
    const Run lost = run(get_pmi_specific_note_data, t);
    EXPECT_EQ(lost.result, 0);
    EXPECT_TRUE(has(lost.log, "WARN : PMI note tag " + std::to_string(t) +
                                  " has no text - its 2 leaders are not read\n"))
        << lost.log;
    EXPECT_EQ(d->ngraphics, 0);
    EXPECT_EQ(run_status.read_status, RUN_STATUS_FAILED);
}

TEST_F(Note_Readers, WithoutADisplayPartTheNoteIsReportedAndLeftAsItWas)
{
    const tag_t t = note(11, bag(1));
    GCO_Dimension2* d = record(t, {{2.0}});
    // Undoes what SetUp() did. It comes after note() and record(), which need the part to be open
    // while the note is made.
    ASSERT_EQ(UF_PART_close_all(), 0);
    const Run r = run(get_pmi_specific_note_data, t);
    EXPECT_EQ(r.result, 0);
    EXPECT_TRUE(has(r.out, "ERROR : Exception thown in 'get_pmi_specific_note_data' for tag " +
                               std::to_string(t) + " Message : "))
        << r.out;
    EXPECT_DOUBLE_EQ(d->text[0]->stxt[0]->params.height, 2.0);
    EXPECT_EQ(d->ngraphics, 0);
    // The printed line is the same as for a note of another class, but here the note belongs to
    // this reader and its data is lost, so the run is marked as failed.
    EXPECT_EQ(run_status.read_status, RUN_STATUS_FAILED);
}

TEST_F(Note_Readers, ANullEntityIndexReadsNothing)
{
    const tag_t t = note(11, bag(1));
    record(t, {{2.0}});
    std::string log =
        messages([&] { EXPECT_EQ(get_pmi_specific_note_data(t, model_.slots(), nullptr), 0); });
    EXPECT_TRUE(has(log, "ERROR : get_pmi_specific_note_data: no entity index - NX tag " +
                             std::to_string(t) + " not read\n"))
        << log;
    EXPECT_DOUBLE_EQ(sub(0, 0)->params.height, 2.0);
    EXPECT_EQ(run_status.read_status, RUN_STATUS_FAILED);
}

TEST(NoteFrame, AnyOtherExceptionGivesTheReadersOwnLineWithoutALineEnd)
{
    // The first name is the one quoted for an NX exception, the second the start of the line for
    // any other exception. The tag is put right after it, which is why it ends in a space.
    const Note_Reader_Names names = {"r", "ERROR : Unknown Exception thown for PMI Tag "};
    bool done = true;
    // The thrown type is not an NXException, so this takes the other branch. The whole output is
    // compared, which proves that no line end and no "x" from the exception is added.
    const std::string out = quillon_test::stdout_of(
        [&] { done = run_note_reader(names, 42, [] { throw std::runtime_error("x"); }); });
    EXPECT_FALSE(done);
    EXPECT_EQ(out, "ERROR : Unknown Exception thown for PMI Tag 42");
    // The return value tells a caller whether the body ran to its end, which is what a reader
    // needs to know before it does more work after the frame.
    EXPECT_TRUE(run_note_reader(names, 42, [] {}));
}

// ---- coordinate notes

class Coordinate_Notes : public Note_Readers {
protected:
    // A coordinate note (type 0, "Coordinate Note") with the elements and the bag's leaders.
    tag_t coordinate(Nx_Builder_Bag b, const std::vector<int>& on,
                     const std::vector<std::pair<std::string, std::string>>& texts = {})
    {
        // The bag is taken by value, so setting toggles here leaves the caller's bag as it was.
        for (int e : on) b.coordinate.toggles[e] = true;
        for (size_t k = 0; k < texts.size(); ++k) {
            b.coordinate.prefixes[k] = texts[k].first;
            b.coordinate.suffixes[k] = texts[k].second;
        }
        // Far from the arrow at (1.5, -2, 0), so the text of a line shows which of the two points
        // was used.
        b.coordinate.tracking_point[0] = 7;
        b.coordinate.tracking_point[1] = 8;
        b.coordinate.tracking_point[2] = 9;
        return note(0, b, kStringValue, "Coordinate Note");
    }
    std::string text_of(int k)
    {
        const GCO_Char_String* s = sub(0, k)->string;
        std::string t;
        // The codes are signed, so a byte above 127 is stored as a negative number; the cast turns
        // it back into the same byte.
        for (int i = 0; i < s->nchars; ++i) t += static_cast<char>(s->gco_chars[i]);
        return t;
    }
};

TEST_F(Coordinate_Notes, OneLeaderGivesTheArrowInFourPlacesWhenTheNoteShowsNone)
{
    Nx_Builder_Bag b = bag(1);
    b.coordinate.decimal_places = 0;
    const tag_t t = coordinate(b, {NX_COORDINATE_X, NX_COORDINATE_Y}, {{"X=", ""}, {"Y=", " mm"}});
    // The main block's two sub-texts are replaced by the coordinate lines. The second block is
    // there to show that only the main block is rewritten.
    GCO_Dimension2* d = record(t, {{2.0, 2.0}, {6.0}});
    const Run r = run(get_pmi_coordinate_note_data, t);
    EXPECT_EQ(r.result, 0);
    EXPECT_TRUE(has(r.log, "INFO : Arrow location 1.500000 -2.000000 0.000000\n")) << r.log;
    // Both values are logged: the 0 the note holds, then the 4 used in its place. That is why 1.5
    // comes out as 1.5000 and not as 2.
    EXPECT_TRUE(has(r.log, "INFO : No of decimal places displayed = 0\n"
                           "INFO : No of decimal places displayed = 4\n"))
        << r.log;
    EXPECT_TRUE(has(r.log, "INFO : x-coord text[0] = 'X=1.5000'\n")) << r.log;
    EXPECT_TRUE(has(r.log, "INFO : y-coord text[1] = 'Y=-2.0000 mm'\n")) << r.log;
    EXPECT_FALSE(has(r.log, "WARN")) << r.log;
    Gco_char_block2* main = d->text[0];
    ASSERT_EQ(main->nstxt, 2);
    EXPECT_EQ(main->nlines, 2);
    EXPECT_EQ(text_of(0), "X=1.5000");
    EXPECT_EQ(text_of(1), "Y=-2.0000 mm");
    for (int k = 0; k < 2; ++k) {
        EXPECT_EQ(main->stxt[k]->nline, k + 1);
        // The first old sub-text after the lettering was laid.
        EXPECT_DOUBLE_EQ(main->stxt[k]->params.height, 3.5);
        // Raising the height from 2.0 to 3.5 sets the width to 3.5 as well, and the new lines copy
        // both from the old sub-text.
        EXPECT_DOUBLE_EQ(main->stxt[k]->params.width, 3.5);
        EXPECT_EQ(main->stxt[k]->params.colour, 16744192);
    }
    // The other blocks keep their sub-texts (the lettering laid on them).
    ASSERT_EQ(d->text[1]->nstxt, 1);
    EXPECT_DOUBLE_EQ(d->text[1]->stxt[0]->params.height, 3.5);
    EXPECT_GT(d->ngraphics, 0); // the leader
    EXPECT_EQ(run_status.read_status, RUN_STATUS_OK);
}

TEST_F(Coordinate_Notes, ATypedReaderTriedFirstLosesNothingAndTheCoordinateReaderReads)
{
    Nx_Builder_Bag b = bag(1);
    b.coordinate.decimal_places = 1;
    b.coordinate.toggles[NX_COORDINATE_X] = true;
    // A typed string of product attribute type 1 named a coordinate note: the dispatcher hands
    // it to the string reader, then to the coordinate note reader.
    const tag_t t = note(1, b, kStringValue, "Coordinate Note");
    GCO_Dimension2* d = record(t, {{2.0}});
    // The string reader fails on this note, but the status must stay OK: the coordinate reader
    // still gets its turn, so nothing is lost yet.
    const Run typed = run(get_pmi_string_note_data, t);
    EXPECT_TRUE(has(typed.out, "ERROR : Exception thown in 'get_pmi_string_note_data' for tag "))
        << typed.out;
    EXPECT_EQ(run_status.read_status, RUN_STATUS_OK);
    const Run r = run(get_pmi_coordinate_note_data, t);
    EXPECT_EQ(r.out, "");
    // The failed first attempt left the record usable: the second reader finds the sub-text and
    // replaces it with the arrow's x in one decimal place.
    ASSERT_EQ(d->text[0]->nstxt, 1);
    EXPECT_EQ(text_of(0), "1.5");
    EXPECT_EQ(run_status.read_status, RUN_STATUS_OK);
}

TEST_F(Coordinate_Notes, NoLeaderOrSeveralUseTheTrackingPoint)
{
    struct Case {
        int leaders;
        const char* warning;
    };
    const Case cases[] = {
        {0, "WARN : Coordinate note has no leader - using the tracking point\n"},
        {2, "WARN : Coordinate note has 2 leaders - using the tracking point\n"},
    };
    for (const Case& c : cases) {
        Nx_Builder_Bag b = bag(c.leaders);
        b.coordinate.decimal_places = 2;
        const tag_t t = coordinate(b, {NX_COORDINATE_X, NX_COORDINATE_Y, NX_COORDINATE_Z});
        GCO_Dimension2* d = record(t, {{3.5}});
        const Run r = run(get_pmi_coordinate_note_data, t);
        EXPECT_TRUE(has(r.log, c.warning)) << r.log;
        // With two leaders the arrows are still read and logged; they are just not used for the
        // coordinates, as neither can be preferred.
        EXPECT_EQ(has(r.log, "INFO : Arrow location"), c.leaders > 0) << r.log;
        // The record started with a single sub-text, so the main block has to grow to hold the
        // three lines.
        ASSERT_EQ(d->text[0]->nstxt, 3);
        EXPECT_EQ(text_of(0), "7.00");
        EXPECT_EQ(text_of(1), "8.00");
        EXPECT_EQ(text_of(2), "9.00");
        clear_slot();
    }
}

TEST_F(Coordinate_Notes, XAndZGiveTwoSubtextsOnLinesOneAndTwo)
{
    Nx_Builder_Bag b = bag(1);
    b.coordinate.decimal_places = 4;
    const tag_t t = coordinate(b, {NX_COORDINATE_X, NX_COORDINATE_Z});
    // Three old sub-texts against two lines: the block must shrink, with no leftover sub-text
    // behind the new ones.
    GCO_Dimension2* d = record(t, {{3.5, 3.5, 3.5}});
    const Run r = run(get_pmi_coordinate_note_data, t);
    EXPECT_TRUE(has(r.log, "INFO : z-coord text[1] = '0.0000'\n")) << r.log;
    ASSERT_EQ(d->text[0]->nstxt, 2);
    EXPECT_EQ(d->text[0]->nlines, 2);
    EXPECT_EQ(text_of(0), "1.5000");
    EXPECT_EQ(text_of(1), "0.0000");
    EXPECT_EQ(sub(0, 1)->nline, 2);
}

TEST_F(Coordinate_Notes, DirectionsShowZeroAndEmptyLabelsMakeNoLine)
{
    Nx_Builder_Bag b = bag(1);
    b.coordinate.decimal_places = 4;
    const tag_t t =
        coordinate(b,
                   {NX_COORDINATE_I, NX_COORDINATE_J, NX_COORDINATE_K, NX_COORDINATE_LABEL,
                    NX_COORDINATE_LEVEL},
                   {{}, {}, {}, {"I(", ")"}, {"J", ""}, {"", "k"}, {"", ""}, {"LV", "\xC4"}});
    GCO_Dimension2* d = record(t, {{3.5}});
    const Run r = run(get_pmi_coordinate_note_data, t);
    // The directions are written as 0.0000 between their prefix and suffix, whatever the arrow's
    // position; the arrow's x of 1.5 does not appear.
    EXPECT_TRUE(has(r.log, "INFO : i-coord text[0] = 'I(0.0000)'\n")) << r.log;
    EXPECT_TRUE(has(r.log, "INFO : j-coord text[1] = 'J0.0000'\n")) << r.log;
    EXPECT_TRUE(has(r.log, "INFO : k-coord text[2] = '0.0000k'\n")) << r.log;
    EXPECT_FALSE(has(r.log, "label-coord")) << r.log;
    // The empty label left line 3 to the level.
    EXPECT_TRUE(has(r.log, "INFO : level-coord text[3] = 'LV\xC4'\n")) << r.log;
    // Five elements are switched on but only four lines result, since the label has neither prefix
    // nor suffix and carries no number of its own.
    ASSERT_EQ(d->text[0]->nstxt, 4);
    const GCO_Char_String* level = sub(0, 3)->string;
    ASSERT_EQ(level->nchars, 3);
    // The byte 0xC4 is 196, stored as 196 - 256 = -60.
    EXPECT_EQ(level->gco_chars[2], 0xC4 - 256); // a byte above 127: a negative code
}

TEST_F(Coordinate_Notes, NoElementLeavesTheTextsAsTheFrameLaidThem)
{
    for (const std::vector<int>& on :
         {std::vector<int>{}, std::vector<int>{NX_COORDINATE_LABEL, NX_COORDINATE_LEVEL}}) {
        const tag_t t = coordinate(bag(1), on);
        GCO_Dimension2* d = record(t, {{2.0, 2.0}});
        run(get_pmi_coordinate_note_data, t);
        ASSERT_EQ(d->text[0]->nstxt, 2);
        // The old character is still there while the height has gone from 2.0 to 3.5: the
        // lettering is laid even when no line replaces the text.
        EXPECT_EQ(text_of(0), "N");
        EXPECT_DOUBLE_EQ(sub(0, 1)->params.height, 3.5);
        clear_slot();
    }
}

TEST_F(Coordinate_Notes, AMainBlockWithoutSubtextsTakesTheLinesInTheLettering)
{
    Nx_Builder_Bag b = bag(1);
    b.coordinate.decimal_places = 1;
    const tag_t t = coordinate(b, {NX_COORDINATE_X});
    GCO_Dimension2* d = record(t, {{}});
    run(get_pmi_coordinate_note_data, t);
    ASSERT_EQ(d->text[0]->nstxt, 1);
    EXPECT_EQ(text_of(0), "1.5");
    // There is no old sub-text to copy from, so height and colour come straight from the bag's
    // lettering.
    EXPECT_DOUBLE_EQ(sub(0, 0)->params.height, 3.5);
    EXPECT_EQ(sub(0, 0)->params.colour, 16744192);
}

TEST_F(Coordinate_Notes, WithoutATextBlockTheLinesAreLostAndSaidSo)
{
    // No leaders in this bag, so the failed status below cannot be due to lost leaders; it stands
    // for the coordinate line that had nowhere to go.
    const tag_t t = coordinate(bag(0), {NX_COORDINATE_X});
    record(t, {});
    const Run r = run(get_pmi_coordinate_note_data, t);
    EXPECT_EQ(r.result, 0);
    EXPECT_TRUE(has(r.log, "ERROR: NO main text block\n")) << r.log;
    EXPECT_EQ(run_status.read_status, RUN_STATUS_FAILED);
}

TEST_F(Coordinate_Notes, AnExceptionKeepsWhatWasLaidAndAddsNoLine)
{
    Nx_Builder_Bag b = bag(1);
    b.coordinate.decimal_places = 3;
    const tag_t t = coordinate(b, {NX_COORDINATE_X});
    GCO_Dimension2* d = record(t, {{2.0}});
    // The note has exactly one leader and would show the arrow, yet this fault still strikes: the
    // reader asks for the tracking point in that case too.
    ASSERT_EQ(nx_inject_faults(
                  "NXOpen::Annotations::CoordinateNoteBuilder::TrackingPoint=ifail:947002@1"),
              0);
    const Run r = run(get_pmi_coordinate_note_data, t);
    EXPECT_EQ(r.result, 0);
    EXPECT_EQ(r.out.rfind("ERROR : Exception thown in 'get_pmi_coordinate_note_data' for tag " +
                              std::to_string(t) + " Message : ",
                          0),
              0u)
        << r.out;
    ASSERT_EQ(d->text[0]->nstxt, 1);
    // The old text survives beside the new height of 3.5, so the main block is not emptied until
    // all the values for the lines have been read.
    EXPECT_EQ(text_of(0), "N");
    EXPECT_DOUBLE_EQ(sub(0, 0)->params.height, 3.5);
    EXPECT_EQ(run_status.read_status, RUN_STATUS_FAILED);
}

// ---- balloons

class Balloon_Notes : public Note_Readers {
protected:
    tag_t balloon(double size = 2.5) { return note(12, bag(1, size)); }
};

TEST_F(Balloon_Notes, TheHeightIsTheSizeOnlyWhenStrokedFontsAreNone)
{
    struct Case {
        const char* map;
        double height;
    };
    // "NONE" counts in either case and keeps the size 2.5 as the height. An unset path and a real
    // map name both give 3.0.
    const Case cases[] = {{"NONE", 2.5}, {"none", 2.5}, {nullptr, 3.0}, {"fonts.map", 3.0}};
    for (const Case& c : cases) {
        set_font_map_path(c.map);
        const tag_t t = balloon();
        GCO_Dimension2* d = record(t, {{1.0, 2.5}}, DIM2_KIND_BALLOON);
        const Run r = run(get_pmi_balloon_note_data, t);
        EXPECT_EQ(r.result, 0);
        EXPECT_DOUBLE_EQ(sub(0, 0)->params.height, c.height) << (c.map ? c.map : "unset");
        EXPECT_DOUBLE_EQ(sub(0, 0)->params.width, c.height);
        // The comparison is with the size 2.5, not with the height that would be laid. This
        // sub-text therefore stays at 2.5 even where its neighbour becomes 3.0.
        EXPECT_DOUBLE_EQ(sub(0, 1)->params.height, 2.5); // the size itself: kept
        EXPECT_EQ(sub(0, 1)->params.colour, 16744192);
        EXPECT_GT(d->ngraphics, 0);
        clear_slot();
    }
}

TEST_F(Balloon_Notes, ALoneTextGetsACircleFrameFromItsCharacters)
{
    set_font_map_path("NONE");
    addin_options.run.print_routine = 1;
    const tag_t t = balloon(2.5);
    // Built by hand because record() gives each sub-text one character, and the frame's size
    // depends on how many there are.
    GCO_Dimension2* d = create_dimension2(0);
    d->dim_type = DIM2_KIND_BALLOON;
    Gco_char_block2* b = add_block(d, 0, 0, 0);
    GCO_Dim2_Subtext* s = add_subtext(b, {'1', '2', '3'});
    s->params.height = 2.5;
    s->params.inter_char_spacing = 1.0;
    while (model_.block.num_ents < kId) model_.add(GCO_DIMENSION2, nullptr);
    model_.add(GCO_DIMENSION2, d, GCO_REALM_MODEL, 0, static_cast<int>(t));
    const Run r = run(get_pmi_balloon_note_data, t);
    // Switched off before the first check, as the option is global and an ASSERT that fails would
    // leave it on for later tests.
    addin_options.run.print_routine = 0;
    EXPECT_TRUE(has(r.log, "DEBG : Begin get_pmi_balloon_note_data\n")) << r.log;
    EXPECT_TRUE(has(r.log, "DEBG : End get_pmi_balloon_note_data [0]\n")) << r.log;
    const GCO_Text_Frame* f = b->frame;
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->type, TEXT_FRAME_CIRCLE);
    // Three characters of height 2.5 at spacing 1.0 are 7.5 wide, and 1.15 times that is 8.625. A
    // circle has the same length and height.
    EXPECT_DOUBLE_EQ(f->length, 8.625);
    EXPECT_DOUBLE_EQ(f->height, 8.625);
    EXPECT_DOUBLE_EQ(f->end_size, -1.0);
    EXPECT_EQ(f->colour, 16744192);
    EXPECT_EQ(f->int_colour, 16744192);
    EXPECT_EQ(f->line_font, 1);
    EXPECT_EQ(f->line_density, 1);
    EXPECT_DOUBLE_EQ(f->line_width, 0.0);
    EXPECT_EQ(f->ngraphics, 0);
    EXPECT_EQ(f->graphics, nullptr);
}

TEST_F(Balloon_Notes, TheTextBoxWidthSizesTheFrameWhenTheSlotHasOne)
{
    const tag_t t = balloon();
    GCO_Dimension2* d = record(t, {{2.5}}, DIM2_KIND_BALLOON);
    // Four corners as x, y pairs. The x values run from 4 to 12, so the width is 8 and the frame
    // 1.15 * 8 = 9.2; the single character would have given only 1.15 * 2.5 = 2.875.
    const double box[GCO_DIM_EXTENTS_VALUES] = {4, 0, 12, 0, 4, 3, 12, 3};
    // Must follow record(), since the attribute is hung on slot kId and the slot has to exist.
    ASSERT_EQ(set_dim_extents_attribute(model_.slots(), kId, box), 0);
    run(get_pmi_balloon_note_data, t);
    ASSERT_NE(d->text[0]->frame, nullptr);
    EXPECT_DOUBLE_EQ(d->text[0]->frame->length, 1.15 * 8);
}

TEST_F(Balloon_Notes, TwoTextsAFramedTextOrAnExceptionGetNoNewFrame)
{
    const tag_t two = balloon();
    // Two text blocks: a frame is made only for a lone one, so neither gets it.
    GCO_Dimension2* d = record(two, {{1.0}, {1.0}}, DIM2_KIND_BALLOON);
    run(get_pmi_balloon_note_data, two);
    EXPECT_EQ(d->text[0]->frame, nullptr);
    EXPECT_EQ(d->text[1]->frame, nullptr);
    EXPECT_DOUBLE_EQ(sub(1, 0)->params.height, 3.0); // heights and colours all the same
    clear_slot();

    const tag_t framed = balloon();
    d = record(framed, {{2.5}}, DIM2_KIND_BALLOON);
    auto* own = static_cast<GCO_Text_Frame*>(gco_calloc(1, sizeof(GCO_Text_Frame)));
    own->type = TEXT_FRAME_SQUARE;
    d->text[0]->frame = own;
    run(get_pmi_balloon_note_data, framed);
    // Compares the pointer itself, so a new frame put in place of the old one would be noticed
    // even if it looked the same.
    EXPECT_EQ(d->text[0]->frame, own);
    EXPECT_EQ(own->type, TEXT_FRAME_SQUARE);
    clear_slot();

    addin_options.run.print_routine = 1;
    const tag_t failing = balloon();
    // A lone text without a frame, which would get its circle if the reading had gone through;
    // only the exception holds it back.
    d = record(failing, {{2.5}}, DIM2_KIND_BALLOON);
    ASSERT_EQ(nx_inject_faults("NXOpen::Annotations::PmiBagBuilder::Leader=ifail:947002@1"), 0);
    const Run r = run(get_pmi_balloon_note_data, failing);
    addin_options.run.print_routine = 0;
    EXPECT_EQ(r.result, 0);
    EXPECT_TRUE(has(r.out, "ERROR : Exception thown in 'get_pmi_balloon_note_data' for tag "))
        << r.out;
    // The closing trace line is written after an exception too, with the result 0, so Begin and
    // End stay paired in the log.
    EXPECT_TRUE(has(r.log, "DEBG : End get_pmi_balloon_note_data [0]\n")) << r.log;
    EXPECT_EQ(d->text[0]->frame, nullptr);
    EXPECT_EQ(run_status.read_status, RUN_STATUS_FAILED);
}

// ---- locator designators

TEST_F(Note_Readers, ALocatorDesignatorIsDrawnAfterTheFrameAndNotAfterAnException)
{
    const double frame[6] = {0, 0, 0, 30, 12, 0};
    for (bool fail : {false, true}) {
        addin_options.run.print_routine = 1;
        // Without leaders, any graphics on the record can come only from the locator's symbol.
        const tag_t t = note(13, bag(0));
        GCO_Dimension2* d = record(t, {{3.5, 3.5, 3.5}}, DIM2_KIND_LOCATOR);
        ASSERT_EQ(add_named_double_array_attribute(model_.slots(), kId, GCO_ATTR_FRAME_EXTENTS_CODE,
                                                   "FRAME", 6, frame),
                  0);
        if (fail) {
            // This fault strikes while the lettering is read, so the frame ends early and the
            // symbol must not be drawn on a half-read note.
            ASSERT_EQ(nx_inject_faults(
                          "NXOpen::Annotations::LetteringStyleBuilder::GeneralTextSize=ifail:"
                          "947002@1"),
                      0);
        }
        const Run r = run(get_pmi_locator_designator_note_data, t);
        addin_options.run.print_routine = 0;
        EXPECT_EQ(r.result, 0);
        EXPECT_TRUE(has(r.log, "DEBG : Begin get_pmi_locator_designator_note_data\n")) << r.log;
        EXPECT_TRUE(has(r.log, "DEBG : End get_pmi_locator_designator_note_data [0]\n")) << r.log;
        EXPECT_EQ(has(r.out, "ERROR : Exception thown in 'get_pmi_locator_designator_note_data' "
                             "for tag "),
                  fail)
            << r.out;
        // The successful pass adds exactly two graphics. After the exception there must be none,
        // not even a part of the symbol.
        EXPECT_EQ(d->ngraphics, fail ? 0 : 2) << fail;
        EXPECT_EQ(run_status.read_status, fail ? RUN_STATUS_FAILED : RUN_STATUS_OK) << fail;
        run_status.read_status = RUN_STATUS_OK;
        if (!fail) {
            EXPECT_DOUBLE_EQ(d->graphics[0]->dim_graphics.dim_arc.radius, 3.5);
            // The record was made with colour 5. The packed colour on the symbol shows that the
            // lettering was laid before the symbol was drawn.
            EXPECT_EQ(d->graphics[0]->colour, 16744192); // the sub-texts' colour, laid first
        }
        // The failing pass is the last one, but the cleanup is done on each pass so that their
        // order could be changed.
        nx_clear_faults();
        clear_slot();
    }
}

} // namespace
