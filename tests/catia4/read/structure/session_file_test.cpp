// The session file's access layer: structure kinds, the structure search and
// section spans, header records with their IRA heads and check lines, the
// opening messages, and Index entries and Data records read by pointer inside
// their sections.
#include <cstring>

#include "catia4/read/structure/session_file.h"
#include "tests/support/catia4/catia4_structure_test_support.h"

namespace {

using Name = const char*;

// The name fields are fixed at eight bytes, blank padded and without a terminator, so "CATIA"
// becomes five letters and three blanks. Text longer than eight characters is cut, not refused.
Bytes name8(const char* text)
{
    Bytes b(8, ' ');
    std::memcpy(b.data(), text, std::strlen(text) < 8 ? std::strlen(text) : 8);
    return b;
}

// A session of one model element and one instance.
Catia4Structure small_session()
{
    // The model goes in first because the instance is attached through the number that adding the
    // model returns. The empty list gives the instance no transformation.
    Catia4SessionBuilder b = catia4_session_builder(CATIA4_WORKSTATION);
    const size_t m = catia4_session_add_model(b, "WHEEL", catia4_file_reference("WHEEL", "/parts"));
    catia4_session_add_instance(b, m, "FRONT", {});
    return catia4_session_structure(b);
}

// A header record word's file offset for the Model block byte of a session.
size_t session_model_byte(size_t model_byte)
{
    // Records are 80 bytes long, so the Model block starts at byte 480. Model byte 696, for
    // example, is byte 1176 of the file. This holds for sessions only: a model structure has no
    // MODSES pair before its Model section.
    return 6 * 80 + model_byte; // title, identification, third, MODSES pair, Model pointer
}

} // namespace

// It adds nothing to the shared fixture; the derived class gives these tests a suite name of their
// own.
class Catia4SessionFileTest : public Catia4StructureTest {};

TEST_F(Catia4SessionFileTest, KindsFromTheThreeNames)
{
    const Bytes ebcdic_catia = catia4_ebcdic("CATIA   ");
    const Bytes ebcdic_blank(8, 0x40);
    struct Case {
        const char* what;
        Bytes name1;
        Name name2, name3;
        int kind;
    };
    // The order of the patterns matters. "XYZABC" with "MOXXXX" is a session, since just the first
    // pair of name 3 is looked at, while "CAXXXX" with "MODXXX" is nothing: once name 1 has begun
    // like CATIA, name 3 must match further. The last two rows show that EBCDIC blanks alone
    // decide nothing and that MODSES makes the session.
    const Case cases[] = {
        {"workstation model", name8("CATIA"), "", "", 1},
        {"mainframe model", ebcdic_catia, "", "", 3},
        {"model with MODSES is a session", name8("CATIA"), "", "MODSES", 5},
        {"mainframe with MODSES is a session", ebcdic_catia, "", "MODSES", 5},
        {"spool session", name8(""), "SPOOL", "MODSES", 5},
        {"project with MODSES is an export", name8(""), "PROJECT", "MODSES", 2},
        {"project", name8(""), "PROJECT", "", 2},
        {"spool without MODSES", name8(""), "SPOOL", "", 0},
        {"no pattern: only MO of name 3 counts", name8("XYZABC"), "", "MOXXXX", 5},
        {"no pattern and no MO", name8("XYZABC"), "", "MXDSES", 0},
        {"CA then no pattern: MODSES tested on two pairs", name8("CAXXXX"), "", "MODXXX", 0},
        {"EBCDIC blanks without MODSES", ebcdic_blank, "", "", 0},
        {"EBCDIC blanks with MODSES", ebcdic_blank, "SPOOL", "MODSES", 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Names 2 and 3 are padded here, while name 1 is stored as finished bytes, because some
        // rows need it in EBCDIC, which name8 does not produce.
        const Bytes n2 = name8(c.name2), n3 = name8(c.name3);
        EXPECT_EQ(get_cat_file_type(c.name1.data(), n2.data(), n3.data()), c.kind);
    }
}

TEST_F(Catia4SessionFileTest, FileTypeVariableReplacesTheKindOnlyWhenItNamesOne)
{
    const Bytes model = name8("CATIA"), blank = name8("");
    struct Case {
        const char* value;
        int kind;
    };
    // The comparison is case sensitive. "Session", "SESSION" and the empty value name no kind, so
    // the result falls back to what the three names say, which is 1 for this workstation model.
    const Case cases[] = {{"session", 5}, {"model", 1},   {"mvs_model", 3}, {"export", 2},
                          {"Session", 1}, {"SESSION", 1}, {"", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        setenv("QOV_CATIA_FILE_TYPE", c.value, 1);
        // Changing the variable is not enough for the test: the reader's settings are refreshed
        // after each setenv, before the kind is asked for.
        apply_catia4_read_environment();
        EXPECT_EQ(get_cat_file_type(model.data(), blank.data(), blank.data()), c.kind);
    }
    // The environment belongs to the whole process, so the variable is removed and the settings
    // are refreshed again. Otherwise the last value would stay set for the tests that follow.
    unsetenv("QOV_CATIA_FILE_TYPE");
    apply_catia4_read_environment();
    EXPECT_EQ(get_cat_file_type(model.data(), blank.data(), blank.data()), 1);
}

TEST_F(Catia4SessionFileTest, SessionSectionsAndIraHeadsAreLocated)
{
    Catia4Structure s = small_session();
    const Bytes file = catia4_file_bytes({s});
    const std::string p = put("s.session", file);
    ASSERT_EQ(open_cat_session(p.c_str()), 1);
    int kind, headers, model_start, index_start, data_start, model_length, index_length,
        data_length;
    // These values were filled in by the opening; the call just copies them out. The starts are
    // file offsets or 0, and the lengths are whole records in bytes.
    ses_get_state(&kind, &headers, &model_start, &index_start, &data_start, &model_length,
                  &index_length, &data_length);
    EXPECT_EQ(kind, 5);
    EXPECT_EQ(headers, 27);
    EXPECT_EQ(model_start, 0);
    // MODSES: pointer and one record; Model: 1568 bytes, pointer and 20 records.
    EXPECT_EQ(model_length, 160 + 80 * 21);
    // Three header records (240), the MODSES and Model lengths (160 + 1680) and the Data section's
    // own pointer record (80) put the first Data byte at 2160.
    EXPECT_EQ(data_start, 240 + 160 + 80 * 21 + 80);
    const int data_bytes = static_cast<int>(s.sections[2].size());
    // The sum rounds the section up to whole records and adds one more for the record that follows
    // it. A section of 96 bytes gives 255 / 80 = 3 records, or 240: two of data and one pointer
    // record. That is why the Index start is simply the Data start plus this length.
    EXPECT_EQ(data_length, (data_bytes + 159) / 80 * 80);
    EXPECT_EQ(index_start, data_start + data_length);
    EXPECT_EQ(index_length, (static_cast<int>(s.sections[3].size()) + 159) / 80 * 80);
    // Head 2 is the master workspace, and its value 1 points at the first Index entry, as pointers
    // count from 1.
    EXPECT_EQ(session_state.ses_ira[2], 1);
    EXPECT_EQ(session_state.header_records.size(), 27u);
    // The first close returns 0 and releases the header records, but leaves the section positions
    // in the shared state. A second close finds nothing open and returns 1, so closing twice does
    // no harm.
    EXPECT_EQ(ses_close(), 0);
    EXPECT_TRUE(session_state.header_records.empty());
    EXPECT_EQ(session_state.index_start, index_start); // kept until the next opening
    EXPECT_EQ(ses_close(), 1);
}

TEST_F(Catia4SessionFileTest, AModelStructureOpensWithoutMessageAndIsNoSession)
{
    const std::string p = put("m.model", point_model_bytes(1, 2, 3, "PLAIN"));
    capture_all();
    // The 0 means "no session", not a failure: the state is filled with kind 1 and 25 header
    // records, and the log stays empty. A real failure also returns 0 but leaves a message.
    EXPECT_EQ(open_cat_session(p.c_str()), 0);
    EXPECT_EQ(session_state.kind, 1);
    EXPECT_EQ(session_state.header_count, 25);
    EXPECT_EQ(take_log(), "");
}

TEST_F(Catia4SessionFileTest, FirstSectionOfLengthZeroSpansOneRecord)
{
    Catia4Structure s;
    s.title = "ZERO";
    s.identification = catia4_identification(CATIA4_WORKSTATION);
    // A model structure has three sections: Model, Data and Index. With an empty Model section the
    // file has 3 header records, 1 Model pointer, 2 records each for Data and Index, a closing
    // record and the end marker, ten in all. The failing status is 7 plus the number of header
    // records that could be read.
    s.sections = {Bytes(), Bytes(16, 1), Bytes(48, 2)};
    put("z.model", catia4_file_bytes({s}));
    // Located; its ten records are fewer than the 25 header records.
    ASSERT_EQ(ses_open((dir + "/z.model").c_str(), 1), 7 + 10);
    EXPECT_EQ(session_state.model_length, 80);
    EXPECT_EQ(session_state.data_start, 400); // the Data pointer record follows at 320
    EXPECT_EQ(session_state.index_start, 400 + 160);
    // Unlike the lengths above, this is the exact byte count of the section, not rounded to
    // records. It is what an entry must be checked against.
    EXPECT_EQ(session_state.index_bytes, 48);
}

TEST_F(Catia4SessionFileTest, StructureSearchEndsAtTheEndMarkerAndAtBadLengths)
{
    const std::string foreign = put("f.bin", catia4_file_bytes({foreign_structure()}));
    ASSERT_EQ(ses_open(foreign.c_str(), 1), 3);
    int position = 0, length = 0;
    // The results tell the endings apart: -3 is the end marker and -2 a failed read. Asking for
    // session number 2 is answered with 7 here.
    EXPECT_EQ(find_model_block(1, &position, &length), -3);
    EXPECT_EQ(find_model_block(2, &position, &length), 7);
    ses_close();
    // A negative section length ends the search as a read failure, -1 included.
    for (uint32_t bad : {0xFFFFFF00u, 0xFFFFFFFFu, 0x80000000u}) {
        SCOPED_TRACE(bad);
        Bytes file = catia4_file_bytes({foreign_structure()});
        // Byte 240 is the first section's pointer record, right after the three header records,
        // and its first word is the section length. All three values are negative once read as a
        // signed word; 0xFFFFFFFF is -1.
        put_be32(file, 240, bad);
        const std::string p = put("bad.bin", file);
        // The previous pass left its file open, so it is closed before the next one is opened. On
        // the first pass this is a harmless second close.
        ses_close();
        ASSERT_EQ(ses_open(p.c_str(), 1), 3);
        EXPECT_EQ(find_model_block(1, &position, &length), -2);
    }
}

TEST_F(Catia4SessionFileTest, LaterStructuresAreClassifiedWithTheFirstNamesTwoAndThree)
{
    // Name 1 is cleared after the first section and names 2 and 3 are the first
    // structure's: a session after a foreign structure is not found.
    const std::string p = put("two.bin", catia4_file_bytes({foreign_structure(), small_session()}));
    int position = 0, length = 0;
    ASSERT_EQ(ses_open(p.c_str(), 1), 3);
    EXPECT_EQ(find_model_block(1, &position, &length), -3);
}

TEST_F(Catia4SessionFileTest, HeaderCheckLinesGoToStandardOutputAndTheSessionIsRead)
{
    struct Case {
        size_t model_byte; // the word changed
        const char* line;
    };
    // Each row puts 99 into one word of an otherwise sound Model block, so the 99 in the expected
    // line shows which of the compared values was read from that word.
    const Case cases[] = {
        {696, "Error master work space SES_IRA 1 99\n"},
        {656, "Error draft SES_IRA 0 99 0\n"},
        {704, "Error draft SES_IRA 0 0 99\n"},
        {712, "Error axis SES_IRA 0 99 6\n"},
        {716, "Error misc 2 SES_IRA 0 99 7\n"},
        {724, "Error view SES_IRA 0 99 4\n"},
        {740, "Error set SES_IRA 0 99 5\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        Bytes file = catia4_file_bytes({small_session()});
        put_be32(file, session_model_byte(c.model_byte), 99);
        const std::string p = put("checks.session", file);
        testing::internal::CaptureStdout();
        const int session = open_cat_session(p.c_str());
        const std::string out = testing::internal::GetCapturedStdout();
        ses_close();
        // A failed check is a message and nothing more: the session still opens. Comparing the
        // whole output also proves that no other check speaks up because of the changed word.
        EXPECT_EQ(session, 1);
        EXPECT_EQ(out, c.line);
    }
}

TEST_F(Catia4SessionFileTest, IraHeadsComeFromTheirHeaderWords)
{
    uint32_t ira[10];
    // Ten different values make a swapped or shifted header word visible; equal ones would hide
    // it. The empty output shows that heads other than 0 do not set off the check lines by
    // themselves.
    for (int i = 0; i < 10; ++i) ira[i] = 100 + i;
    Catia4Structure s = small_session();
    s.sections[1] = catia4_session_model_section(ira);
    const std::string p = put("ira.session", catia4_file_bytes({s}));
    testing::internal::CaptureStdout();
    ASSERT_EQ(ses_open(p.c_str(), 1), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    for (int i = 0; i < 10; ++i) EXPECT_EQ(session_state.ses_ira[i], 100 + i) << i;
}

TEST_F(Catia4SessionFileTest, OpenFailuresReportedOnScreenAndErrorChannel)
{
    capture_all();
    // The message reaches standard output only with the screen switched on, while the captured log
    // gets it separately. Both are compared, since they are two channels with the same text.
    progress_log.screen_on = 1;
    const std::string missing = dir + "/missing.session";
    testing::internal::CaptureStdout();
    EXPECT_EQ(open_cat_session(missing.c_str()), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "\nError failed to open CATIA session " + missing + "\n");
    EXPECT_EQ(take_log(), "\nError failed to open CATIA session " + missing + "\n");
    ses_close();
    // A session of short sections ends after 13 records: header record 13 of 27 fails.
    const Catia4Structure shorter =
        catia4_session_file_structure(Bytes(80, 0), Bytes(16, 0), Bytes(48, 0), "SHORT");
    const std::string p = put("cut.session", catia4_file_bytes({shorter}));
    EXPECT_EQ(ses_open(p.c_str(), 1), 7 + 13);
    EXPECT_TRUE(session_state.header_records.empty());
    ses_close();
    testing::internal::CaptureStdout();
    EXPECT_EQ(open_cat_session(p.c_str()), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "\nError reading CATIA session " + p + "\n");
    EXPECT_EQ(take_log(), "\nError reading CATIA session " + p + "\n");
}

TEST_F(Catia4SessionFileTest, EachOpenStatusHasItsMessage)
{
    capture_all();
    struct Case {
        int status;
        const char* path;
        const char* text;
    };
    // Statuses 2, 3, 7, 8 and 9 have texts of their own. The 12 stands for the larger values that
    // ses_open gives when header records run out, such as 20. With a null path the message is
    // printed without a file name.
    const Case cases[] = {
        {2, "s", "Error failed to open CATIA session s\n"},
        {3, "s", "Error failed to read CATIA session s\n"},
        {7, "s", "Error failed to read CATIA session 1 from s\n"},
        {8, "s", "Error CATIA session not valid option\n"},
        {9, "s", "Error CATIA session number 1 not valid\n"},
        {12, "s", "Error reading CATIA session s\n"},
        {12, nullptr, "Error reading CATIA session\n"},
    };
    progress_log.screen_on = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        testing::internal::CaptureStdout();
        report_session_open_failure(c.status, c.path);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), std::string("\n") + c.text);
        EXPECT_EQ(take_log(), std::string("\n") + c.text);
    }
}

TEST_F(Catia4SessionFileTest, TraceAtLevelThirtyCoversOneOpening)
{
    const std::string p = put("t.session", catia4_file_bytes({small_session()}));
    debug_level = 30;
    testing::internal::CaptureStdout();
    ASSERT_EQ(ses_open(p.c_str(), 1), 0);
    const std::string out = testing::internal::GetCapturedStdout();
    // Opening the session uses up the trace level: it is back at 0 afterwards, so the second
    // opening below prints nothing. A test that wants another trace must set the level again.
    EXPECT_EQ(debug_level, 0);
    EXPECT_NE(out.find("find_model_block 1 80 0         \n"), std::string::npos);
    EXPECT_NE(out.find("found_model_block 320\n"), std::string::npos);
    EXPECT_NE(out.find("ses_read_cat_file 0 addr 80 nbytes 8\n"), std::string::npos);
    // The trace gives the byte's position, its value and its character; 77 is the code of M, the
    // first letter of MODSES.
    EXPECT_NE(out.find("ses_read_cat_file 5 byte 0 77 M\n"), std::string::npos);
    EXPECT_NE(out.find("data block length "), std::string::npos);
    testing::internal::CaptureStdout();
    ses_close();
    ASSERT_EQ(ses_open(p.c_str(), 1), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

TEST_F(Catia4SessionFileTest, IndexEntriesAreSizedByTheirExtraWordsInsideTheSection)
{
    Catia4SessionBuilder b = catia4_session_builder(CATIA4_WORKSTATION);
    catia4_session_add_model(b, "M", catia4_nick_reference("M"));
    Catia4Structure s = catia4_session_structure(b);
    Bytes& index = s.sections[3];
    ASSERT_EQ(index.size(), 96u);
    // Read as a halfword, bytes 32 and 33 would now ask for at least 7 * 256 = 1792 extra words
    // and the entry would not fit. The expected 48 bytes prove that a session looks at byte 33
    // alone.
    index[32] = 7; // only byte 33 counts in a session
    const std::string p = put("e.session", catia4_file_bytes({s}));
    ASSERT_EQ(ses_open(p.c_str(), 1), 0);
    struct Case {
        int pointer;
        size_t size; // 0: none
    };
    // Pointers count 8-byte units from 1, so 7 is byte 48, the second entry. An entry takes 40
    // bytes plus its extra words. Pointer 8 lands inside that entry at byte 56, where exactly 40
    // bytes are left; pointer 9 has 32 left and gives none. Pointers 0, negative or past the end
    // also give none.
    const Case cases[] = {{1, 48}, {7, 48}, {0, 0},  {-3, 0},
                          {8, 40}, {9, 0},  {13, 0}, {1000000, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pointer);
        EXPECT_EQ(ses_read_record(c.pointer).size(), c.size);
    }
    // This reads through a head: number 2 is the master workspace. The heads run from 0 to 9, so
    // 10 must give an empty record and not read past the array.
    EXPECT_EQ(ses_read_ira_record(2).size(), 48u);
    EXPECT_TRUE(ses_read_ira_record(10).empty());
    ses_close();
    // An entry whose extra words run out of the section gives none.
    index[33] = 200;
    const std::string q = put("long.session", catia4_file_bytes({s}));
    ASSERT_EQ(ses_open(q.c_str(), 1), 0);
    EXPECT_TRUE(ses_read_record(1).empty());
    EXPECT_EQ(ses_read_record(7).size(), 48u);
}

TEST_F(Catia4SessionFileTest, ModelIndexEntriesCountTheirExtraWordsByHalfword)
{
    // In a model structure the extra word count is the halfword at bytes 32-33:
    // 3 words take two more units.
    Catia4Builder m = catia4_builder(CATIA4_WORKSTATION);
    Catia4Entry p = catia4_typed_entry(1);
    p.flags = 0x84;
    p.links = {0, 0, 0};
    const uint32_t n =
        catia4_add_element(m, p, {{2, model_doubles({1, 2, 3}, CATIA4_WORKSTATION)}});
    const uint32_t at = catia4_entry_of(m, n);
    const std::string path = put("m.model", catia4_file_bytes({catia4_structure(m, "PLAIN")}));
    testing::internal::CaptureStdout(); // a model's header words differ from a session's checks
    const int opened = open_cat_session(path.c_str());
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(opened, 0);
    ASSERT_EQ(session_state.kind, SES_KIND_MODEL);
    const std::vector<unsigned char> entry = ses_read_record(static_cast<int>(at));
    // 40 bytes and three extra words of 4 bytes make 52, rounded up to whole 8-byte units: 56.
    ASSERT_EQ(entry.size(), 56u);
    EXPECT_EQ(entry[4], 1); // the point's type byte
}

TEST_F(Catia4SessionFileTest, DataRecordsByPointerWordInsideTheSection)
{
    // The top byte of a pointer word is a signed type and the lower 24 bits are the pointer:
    // 0xFF000010 splits into -1 and 16.
    int word = static_cast<int>(0xFF000010u), type = 0;
    split_ses_pointer(&word, &type);
    EXPECT_EQ(word, 16);
    EXPECT_EQ(type, -1);
    Catia4SessionBuilder b = catia4_session_builder(CATIA4_WORKSTATION);
    catia4_session_add_model(b, "M", catia4_nick_reference("M"));
    Catia4Structure s = catia4_session_structure(b);
    Bytes& data = s.sections[2];
    const uint32_t units = static_cast<uint32_t>(data.size() / 8);
    const std::string p = put("d.session", catia4_file_bytes({s}));
    ASSERT_EQ(ses_open(p.c_str(), 1), 0);
    // The type byte 5 is ignored and pointer 1 names the first record. With a single model and no
    // instance, that record fills the section, so its size equals all the units.
    EXPECT_EQ(ses_read_word_list(0x05000001).size(), units * 8);
    EXPECT_TRUE(ses_read_word_list(0).empty());
    ses_close();
    struct Case {
        uint32_t length;
        const char* what;
    };
    for (const Case& c : {Case{0, "no length"}, Case{1, "shorter than its head"},
                          Case{units + 1, "beyond the section"}, Case{0x80000000u, "negative"}}) {
        SCOPED_TRACE(c.what);
        // Word 1 of a Data record is its length in units of 8 bytes, head included. The head alone
        // takes 16 bytes, so a length of 1 is too short, and one unit more than the section holds
        // runs 8 bytes past it.
        put_be32(data, 4, c.length);
        const std::string q = put("bad.session", catia4_file_bytes({s}));
        ASSERT_EQ(ses_open(q.c_str(), 1), 0);
        EXPECT_TRUE(ses_read_word_list(1).empty());
        ses_close();
    }
}

TEST_F(Catia4SessionFileTest, StructuresAfterTheFirstAreCountedAndKeptAsLaterKinds)
{
    const Bytes mainframe = [] {
        Catia4Builder b = catia4_builder(CATIA4_MAINFRAME);
        return catia4_file_bytes({catia4_structure(b, "MVS")});
    }();
    struct Case {
        const char* what;
        Bytes second; // the file's second structure
        int kind;     // kept for structure 2
    };
    // A kind found after the first structure is stored one higher: a workstation model is 2 and
    // not 1, a mainframe model 4 and not 3.
    const Case cases[] = {
        {"a workstation model", point_model_bytes(1, 2, 3, "SECOND"), 2},
        {"a mainframe model", mainframe, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes file = catia4_file_bytes({}, true);
        const Bytes first = point_model_bytes(0, 0, 0, "FIRST");
        // With the first file's end marker left in place, the search would stop there and never
        // reach the second structure.
        file.insert(file.end(), first.begin(), first.end() - 80); // without its end record
        file.insert(file.end(), c.second.begin(), c.second.end());
        const std::string p = put("two.model", file);
        ses_close();
        ses_open(p.c_str(), 1);
        EXPECT_EQ(session_state.kind, 1);
        int position = 0, length = 0;
        ASSERT_EQ(find_model_block(2, &position, &length), 0);
        EXPECT_EQ(session_state.kind, c.kind);
        // The second structure starts where the dropped end marker was. Its Model section lies 320
        // bytes on, after three header records and the Model pointer record.
        EXPECT_EQ(position, static_cast<int>(first.size()) - 80 + 320);
    }
    // A closing record at the end of the file, without the end marker: not found.
    const Bytes one = catia4_file_bytes({foreign_structure()}, true);
    const std::string p = put("open.bin", one);
    ses_close();
    EXPECT_EQ(ses_open(p.c_str(), 1), 3);
    int position = 0, length = 0;
    EXPECT_EQ(find_model_block(1, &position, &length), -1);
    EXPECT_EQ(find_model_block(2, &position, &length), 7);
}
