// Drafts: renaming past the used draft names (and its end past _99), the
// record and entry layout, the main view, the view stamp.
#include "catia4/write/drafting/draft_element.h"
#include "catia4/write/drafting/drafting_codes.h"
#include "catia4/write/model/address_lists.h"
#include "tests/catia4/write/drafting/drafting_test_support.h"
#include "tests/catia4/write/model/start_part_test_support.h"

namespace {

using namespace drafting_test;

// Creates drafts through create_draft_catia and reads them back from the written model. A name is
// first checked against the draft names in catia_output_model and changed if it clashes; then the
// draft and its main view are made, and the draft is stamped with a serial number that moves on
// when a view is added. The model has to be open before a draft is made, and the list of used
// names is filled in after opening.
class DraftElement : public DraftingTest {
protected:
    struct Draft {
        int32_t draft = 0, main_view = 0;
        // A value none of the tests expects, so a call that did not set the status would show.
        int status = -99;
    };
    static Draft draft(const std::string& name)
    {
        Draft d;
        const int length = static_cast<int>(name.size());
        create_draft_catia(&length, name.c_str(), &d.draft, &d.main_view, &d.status);
        return d;
    }
    static std::string name_of(int32_t draft)
    {
        const Bytes r = record_at(draft);
        // The count at byte 20 is in words of 8 bytes and includes the word it stands in. A count
        // of 3 therefore means 16 bytes of name, padded with blanks that are stripped below.
        const size_t l = 8 * (be32(r, 20) - 1);
        std::string n = text(r, 24, l);
        while (!n.empty() && n.back() == ' ') n.pop_back();
        return n;
    }
};

TEST_F(DraftElement, AClashingNameIsRenamedPastTheUsedNames)
{
    // The clash test is one-sided: a given name clashes when a used name equals it or begins with
    // it, but a longer given name does not clash with a shorter used one. A full 16-character name
    // is cut to 13 so that the suffix of three still fits.
    struct Case {
        std::vector<std::string> used;
        std::string given, written;
        bool warned;
    } cases[] = {
        {{"SHEET"}, "SHEET", "SHEET_00", true},
        {{"SHEET", "SHEET_00"}, "SHEET", "SHEET_01", true},
        {{"SHEET"}, "SHE", "SHE_00", true}, // the used name begins with it
        {{"SHE"}, "SHEET", "SHEET", false},
        {{"ABCDEFGHIJKLMNOP"}, "ABCDEFGHIJKLMNOP", "ABCDEFGHIJKLM_00", true},
        {{}, "PLAIN", "PLAIN", false},
    };
    for (const Case& c : cases) {
        open();
        catia_output_model.draft_names = c.used;
        const Draft d = draft(c.given);
        ASSERT_EQ(d.status, 0);
        EXPECT_EQ(name_of(d.draft), c.written) << c.given;
        const std::string log = captured();
        const std::string warning =
            "Warning: Draft \"" + c.given + "\" has been used renamed to \"" + c.written + "\"";
        EXPECT_EQ(log.find(warning) != std::string::npos, c.warned) << log;
        // Each case needs a newly opened model. The fixture is taken down and set up by hand, in
        // this order, so that after the last case it is again set up for the framework's own
        // TearDown.
        TearDown();
        SetUp();
    }
}

TEST_F(DraftElement, PastNinetyNineTheSuffixWidensAndTheWalkEnds)
{
    open();
    std::vector<std::string> used = {"SHEET"};
    // The suffixes _00 to _99 are all taken, which together with the bare name makes 101 entries;
    // the first free name is then SHEET_100.
    for (int i = 0; i < 100; ++i) {
        char n[16];
        std::snprintf(n, sizeof n, "SHEET_%02d", i);
        used.push_back(n);
    }
    catia_output_model.draft_names = used; // 101 used names
    const Draft d = draft("SHEET");
    ASSERT_EQ(d.status, 0);
    EXPECT_EQ(name_of(d.draft), "SHEET_100");
    // A long name makes room for the wider suffix within 16 characters.
    std::vector<std::string> long_used = {"ABCDEFGHIJKLMNOP"};
    for (int i = 0; i < 100; ++i) {
        char n[20];
        std::snprintf(n, sizeof n, "ABCDEFGHIJKLM_%02d", i);
        long_used.push_back(n);
    }
    catia_output_model.draft_names = long_used;
    char out[CATIA_DRAFT_NAME_MAX + 1];
    // Asks the name search directly, without making a draft. The suffix _100 takes four
    // characters, so the stem is cut to 12 rather than 13, and the buffer has one more place for
    // the terminator.
    ASSERT_TRUE(free_draft_name_catia("ABCDEFGHIJKLMNOP", 16, out));
    EXPECT_STREQ(out, "ABCDEFGHIJKL_100");
}

TEST_F(DraftElement, ANineCharacterNameGivesA56ByteRecordAndItsEntry)
{
    open();
    const int32_t t5 = catia_output_model.t5_counter;
    const Draft d = draft("DRAWING_1");
    ASSERT_EQ(d.status, 0);
    const Bytes r = record_at(d.draft);
    // 24 bytes up to the name, 16 for the name padded to whole words, and 16 for the stamp. The
    // length at byte 4 counts words of 8 bytes: 56 / 8 = 7.
    ASSERT_EQ(r.size(), 56u);
    EXPECT_EQ(be32(r, 4), 7u);
    EXPECT_EQ(be16(r, 10), 2);
    EXPECT_EQ(be32(r, 20), 3u);
    EXPECT_EQ(text(r, 24, 16), "DRAWING_1       ");
    EXPECT_EQ(be16(r, 42), CATIA_SUB_DRAFT_STAMP);
    const Bytes e = entry_of(d.draft);
    ASSERT_EQ(e.size(), 40u);
    EXPECT_EQ(e[4], CATIA_TYPE_DRAFT);
    EXPECT_EQ(e[5], CATIA_SUBTYPE_DRAFT); // no start part
    EXPECT_EQ(e[12], 103);
    // The entry holds its own address, which is the T5 counter as it stood before the draft was
    // made.
    EXPECT_EQ(be32(e, 36), uint32_t(t5));
    EXPECT_EQ(list_entries(CATIA_LIST_DRAFTS).back() < 0 ? 0 : 1, 1); // the main view follows
    EXPECT_EQ(latest_draft_catia(), t5);
    EXPECT_EQ(catia_output_model.current_draft, t5);
    EXPECT_EQ(catia_output_model.kind_counters[CATIA_DRAFTS], 2);
}

TEST_F(DraftElement, TheMainViewSharesTheFirstPlaneIsCurrentAndStampsTheDraft)
{
    open(false, 1000.0);
    // Read before the draft is made, to show below that the main view reuses this plane while a
    // new view pair is still counted.
    const int first_plane = catia_output_model.view_table[0].view_number;
    const int pairs = catia_output_model.view_pairs;
    const Draft d = draft("SHEET");
    ASSERT_EQ(d.status, 0);
    const Bytes v = record_at(d.main_view);
    const std::vector<double> p = view_parameters(v);
    const std::vector<double> want = {0, 1, 0, 0, 1, 0, 0, 1, 0, -10000, 10000, -10000, 10000};
    for (int i = 0; i < 13; ++i) EXPECT_FLOAT_EQ(p[i], want[i]) << "r" << i + 1;
    const Bytes e = entry_of(d.main_view);
    EXPECT_EQ(e[5], CATIA_SUBTYPE_VIEW_CURRENT);
    EXPECT_EQ(be16(e, 6), first_plane);
    EXPECT_EQ(catia_output_model.view_pairs, pairs + 1);
    EXPECT_EQ(catia_output_model.current_view_element, d.main_view);
    // The draft's stamp holds the serial counter as the main view's entry was built.
    const Bytes r = record_at(d.draft);
    // SHEET fills one word of 8 bytes, so the stamp block begins at byte 32 and its value lies at
    // byte 40. With the nine-character name above, the block begins 8 bytes later.
    EXPECT_EQ(be32(r, 40), be32(v, 12) + 1);
    // A later view stamps it again.
    const Made later = new_view();
    // The draft's record is read again because the new view changes the stamp in place.
    EXPECT_EQ(be32(record_at(d.draft), 40), be32(record_at(later.view), 12) + 1);
}

TEST_F(DraftElement, WithoutADraftInTheListNothingIsStamped)
{
    open();
    // Address 0 means there is no draft to stamp and is no error; an address beyond the entries
    // written so far gives -2.
    EXPECT_EQ(stamp_latest_draft_catia(0), 0);
    EXPECT_EQ(stamp_latest_draft_catia(catia_output_model.t5_counter + 50), -2);
}

class DraftWithStartPart : public catia4_write_test::StartPartTest {};

TEST_F(DraftWithStartPart, ADraftInAModelWithAStartPartHasSubtype33)
{
    const Bytes start = written_model("start.model");
    ASSERT_EQ(read_start_part(model_path.c_str()), 0);
    // The model just written serves as the start part. The path is changed after it has been read,
    // so the new model goes to another file.
    model_path = dir + "/out.model";
    ASSERT_EQ(open_model(), 0);
    const int length = 5;
    int32_t draft = 0, view = 0;
    int status = -1;
    const int32_t t5 = catia_output_model.t5_counter;
    create_draft_catia(&length, "SHEET", &draft, &view, &status);
    ASSERT_EQ(status, 0);
    const Bytes entries = stream_bytes(CATIA_T5);
    // T5 addresses count words of 8 bytes from 1, so address 1 is byte 0 of the stream; the
    // subtype is byte 5 of the entry.
    EXPECT_EQ(entries[8 * size_t(t5 - 1) + 5], CATIA_SUBTYPE_DRAFT_WITH_START_PART);
    EXPECT_EQ(catia_output_model.current_draft, 0); // the start part's stays current
    (void)start;
}

} // namespace
