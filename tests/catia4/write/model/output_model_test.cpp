/*
 * Checks the state a new output model starts from and the life of its temporary streams.
 * init_model_catia fills the global catia_output_model from its two arguments, the environment and
 * the write settings, so the tests set those first and then read the global. The stream tests need
 * an init before an open, and a close before the files are removed. Failures are made by arming
 * the n-th call of a file operation, and the status expected tells which step failed.
 */
#include "catia4/write/model/output_model.h"

#include <ctime>

#include "tests/catia4/write/model/catia4_write_test_support.h"

namespace {

using namespace catia4_write_test;

using OutputModel = CatiaWriteTest;

// The stamp has 14 characters, with no dot between the day of the year and the hour. 16 December
// 2026 is day 334 + 16 = 350, so 06:05:03 on that day gives "26." "350" "06.05.03".
TEST(OutputModelDate, TheStampIsYearDayOfYearHourMinuteSecond)
{
    struct Case {
        int year, month, day, hour, minute, second;
        const char* stamp;
    };
    const Case cases[] = {
        {2026, 12, 16, 6, 5, 3, "26.35006.05.03"},
        {2027, 1, 1, 0, 0, 9, "27.00100.00.09"},
        {2000, 12, 31, 23, 59, 59, "00.36623.59.59"}, // a leap year's last day
    };
    for (const Case& c : cases) {
        struct tm t {};
        // struct tm counts years from 1900 and months from 0. The year 2000 becomes 100 here and
        // must still come out as "00".
        t.tm_year = c.year - 1900;
        t.tm_mon = c.month - 1;
        t.tm_mday = c.day;
        t.tm_hour = c.hour;
        t.tm_min = c.minute;
        t.tm_sec = c.second;
        // Lets mktime find out whether summer time applies. With the 0 left by the initialiser the
        // hour would be taken as standard time, and mktime could move it on a date in summer time.
        t.tm_isdst = -1;
        std::mktime(&t); // fills the day of the year
        char stamp[CATIA_DATE_STAMP_BYTES + 1];
        format_date_stamp_catia(t, stamp);
        EXPECT_STREQ(stamp, c.stamp);
    }
}

TEST_F(OutputModel, TheTemporaryFolderIsKwcTempDirElseTempElseTheHostsOwn)
{
    const std::string other = dir + "/other";
    std::filesystem::create_directories(other);
    struct Case {
        const char* kwc;
        const char* temp;
        std::string expected;
    };
    // The first row is the one that shows the precedence, since both variables are set there. A
    // null stands for a variable that is not set at all.
    const Case cases[] = {
        {dir.c_str(), other.c_str(), dir},
        {nullptr, other.c_str(), other},
        {"", other.c_str(), other}, // an empty value names no folder
        {nullptr, nullptr, "/tmp"},
    };
    for (const Case& c : cases) {
        // The variables change between two inits of one process, so init has to read the
        // environment again on each call.
        c.kwc ? setenv("KWC_TEMP_DIR", c.kwc, 1) : unsetenv("KWC_TEMP_DIR");
        c.temp ? setenv("TEMP", c.temp, 1) : unsetenv("TEMP");
        std::rewind(log);
        ASSERT_EQ(init_model_catia(1.0, 1000.0), 0);
        EXPECT_EQ(catia_output_model.temp_dir, c.expected);
        // The newline in the text looked for matters: dir is a prefix of dir/other, and without it
        // the first row would also accept the wrong folder.
        EXPECT_NE(captured().find("Using temporary directory : " + c.expected + "\n"),
                  std::string::npos);
    }
}

TEST_F(OutputModel, InitGivesEveryCounterListAndTextItsStartValue)
{
    catia_output_model.t3_counter = 99; // left over from a model before
    catia_output_model.current_layer = 7;
    ASSERT_EQ(init_model_catia(25.4, 400.0), 0);
    const Catia_Output_Model& m = catia_output_model;
    EXPECT_EQ(m.t3_counter, 1);
    EXPECT_EQ(m.t5_counter, 1);
    EXPECT_EQ(m.record_number, 4);
    EXPECT_EQ(m.current_layer, 0);
    EXPECT_EQ(m.current_show, 1);
    EXPECT_EQ(m.current_pick, 1);
    EXPECT_EQ(m.current_view_number, 1);
    EXPECT_EQ(m.unit_factor, 25.4);
    EXPECT_EQ(m.model_dimension, 400.0);
    // Axis and set counters start one higher than those of the other kinds.
    for (int k = 0; k < CATIA_ELEMENT_KINDS; ++k)
        EXPECT_EQ(m.kind_counters[k], k == CATIA_AXIS || k == CATIA_SETS ? 2 : 1) << k;
    const int capacities[8] = {100, 1000, 100, 100, 100, 10, 10, 10};
    for (int row = 0; row < 8; ++row) {
        EXPECT_EQ(m.lists[row].capacity, capacities[row]);
        // last is the index of the last entry in use, so 0 means that rows 0 to 3 start with one
        // entry, and -1 that rows 4 to 7 start empty.
        EXPECT_EQ(m.lists[row].last, row < 4 ? 0 : -1);
        EXPECT_EQ(m.lists[row].next_to_link, 0);
    }
    EXPECT_EQ(m.view_capacity, 256);
    const unsigned char asci[4] = {0xC1, 0xE2, 0xC3, 0xC9};
    EXPECT_EQ(std::memcmp(m.flavour_marker, asci, 4), 0);
    EXPECT_EQ(m.blank_pair[0], 0x40);
    EXPECT_EQ(std::strlen(m.date_stamp_plain), 14u);
    // Both stamps hold the same 14 characters, one in EBCDIC and one in the host's own text.
    // Comparing them with each other keeps the test independent of the clock.
    Bytes stamp(m.date_stamp, m.date_stamp + 14);
    EXPECT_EQ(ebcdic_text(stamp, 0, 14), m.date_stamp_plain);
    for (const std::string& path : m.stream_paths) EXPECT_TRUE(path.empty()); // made at the open
}

TEST_F(OutputModel, TheReleaseTextFollowsFlavourV3AndVersion)
{
    struct Case {
        bool mvs;
        int v3;
        const char* version;
        const char* release;
    };
    // A version shows in the text for a workstation model only: "2.2" gives RELEASE 2.2 4.2.2
    // there, while "2.1" on a mainframe model still gives RELEASE 1.5 FR 4.1.5. An empty version
    // on a workstation falls back to 1.5.
    const Case cases[] = {
        {true, CATIA_V3_MODEL_ON, "", "CATIA/MVS VERSION 3     RELEASE 2.1          "},
        {true, 0, "2.1", "CATIA SOLUTIONS V4      RELEASE 1.5 FR 4.1.5 "},
        {false, CATIA_V3_MODEL_ON, "", "  CATIA VERSION 3           RELEASE 2.1         "},
        {false, 0, "2.2", "CATIA SOLUTIONS V4      RELEASE 2.2 4.2.2 "},
        {false, 0, "", "CATIA SOLUTIONS V4      RELEASE 1.5 4.1.5 "},
    };
    for (const Case& c : cases) {
        mainframe_model = c.mvs ? 1 : 0;
        catia_write_settings.catia_v3_model = c.v3;
        catia_write_settings.version = c.version;
        ASSERT_EQ(init_model_catia(1.0, 1000.0), 0);
        std::string padded = c.release; // blank-padded to 48 bytes
        padded.resize(48, ' ');
        EXPECT_EQ(catia_output_model.release_text, padded);
        const unsigned char data[4] = {0xC4, 0xC1, 0xE3, 0xC1};
        if (c.mvs) {
            EXPECT_EQ(std::memcmp(catia_output_model.flavour_marker, data, 4), 0);
        }
    }
}

TEST_F(OutputModel, OutOfMemoryAtInitIs202)
{
    for (long n = 1; n <= 9; ++n) { // the view table, then the eight lists
        // Arming starts a new count, so n = 3 lets the view table and the first list through and
        // fails the second list. The next pass calls init again on what the failed one left, which
        // must therefore be a state that init can take.
        arm_catia_file_fault(CATIA_OP_ALLOC, n);
        EXPECT_EQ(init_model_catia(1.0, 1000.0), 202) << n;
    }
}

TEST_F(OutputModel, StreamsAreCreatedNewWithTheirPrefixesAndTheFirstFailureIsNamed)
{
    for (long n = 1; n <= 5; ++n) {
        ASSERT_EQ(init_model_catia(1.0, 1000.0), 0);
        // Armed after init, so that the count starts with the opens of the streams. The status is
        // 310 plus the number of the stream that failed, 313 for the third.
        arm_catia_file_fault(CATIA_OP_OPEN, n);
        EXPECT_EQ(open_model_streams_catia(), 310 + n);
        for (int s = 0; s < n - 1; ++s) EXPECT_NE(catia_output_model.streams[s], nullptr);
        EXPECT_EQ(catia_output_model.streams[n - 1], nullptr);
        reset_catia_file_faults();
        // A partly opened model closes and cleans up without an error: for n = 1 not even the
        // first stream was opened, and both calls still give 0.
        EXPECT_EQ(close_temp_streams_catia(), 0);
        EXPECT_EQ(remove_model_temp_files_catia(), 0);
    }
    ASSERT_EQ(init_model_catia(1.0, 1000.0), 0);
    ASSERT_EQ(open_temp_streams_catia(), 0);
    for (int s = 0; s < 5; ++s) {
        const std::string name = "T" + std::to_string(s + 1);
        const std::vector<std::string> files = temp_files(name);
        ASSERT_EQ(files.size(), 1u) << name;
        EXPECT_EQ(files[0].size(), 8u); // the prefix and six unique characters
        EXPECT_EQ(catia_output_model.stream_paths[s], dir + "/" + files[0]);
    }
    EXPECT_TRUE(temp_files("T6").empty()); // only when a writer asks for it
    FILE* scratch = nullptr;
    ASSERT_EQ(open_scratch_stream_catia(&scratch), 0);
    EXPECT_EQ(temp_files("T6").size(), 1u);
    std::fclose(scratch);
    arm_catia_file_fault(CATIA_OP_OPEN, 1);
    // scratch still holds the pointer closed above. A failed open has to set it to null, or the
    // caller would be left with a stream that no longer exists.
    EXPECT_EQ(open_scratch_stream_catia(&scratch), 316);
    EXPECT_EQ(scratch, nullptr);
}

TEST_F(OutputModel, TemporaryFilesAreRemovedUnlessKept)
{
    ASSERT_EQ(init_model_catia(1.0, 1000.0), 0);
    ASSERT_EQ(open_temp_streams_catia(), 0);
    ASSERT_EQ(close_temp_streams_catia(), 0);
    catia_write_settings.tmp_files = true;
    EXPECT_EQ(remove_model_temp_files_catia(), 0);
    EXPECT_EQ(temp_files("T").size(), 5u);
    catia_write_settings.tmp_files = false;
    // The second removal fails but the loop over the files goes on, so one of five is left and the
    // status is still 98.
    arm_catia_file_fault(CATIA_OP_REMOVE, 2);
    EXPECT_EQ(remove_model_temp_files_catia(), 98);
    EXPECT_EQ(temp_files("T").size(), 1u); // all were tried
    reset_catia_file_faults();
    EXPECT_EQ(remove_model_temp_files_catia(), 98); // four are gone already
}

TEST_F(OutputModel, AFailedCloseOfAnyStreamIs99AndEveryStreamIsClosed)
{
    ASSERT_EQ(init_model_catia(1.0, 1000.0), 0);
    ASSERT_EQ(open_temp_streams_catia(), 0);
    arm_catia_file_fault(CATIA_OP_CLOSE, 3);
    EXPECT_EQ(close_temp_streams_catia(), 99);
    // The third pointer is cleared too, because a FILE may not be used again after fclose, even
    // when fclose reports an error.
    for (FILE* s : catia_output_model.streams) EXPECT_EQ(s, nullptr);
}

TEST_F(OutputModel, TheViewTableGrowsPastItsFirstRoom)
{
    ASSERT_EQ(init_model_catia(1.0, 1000.0), 0);
    for (int v = 1; v <= 600; ++v) ASSERT_EQ(add_view_pair_catia(1000 + v, v), 0);
    const Catia_Output_Model& m = catia_output_model;
    EXPECT_EQ(m.view_pairs, 600);
    EXPECT_EQ(m.view_table[0].data_address, 1001);
    EXPECT_EQ(m.view_table[599].view_number, 600);
    // Armed before the table is filled up: adding a pair while there is room allocates nothing, so
    // the fault waits for the add that has to grow the table. That add gives 4 and leaves the
    // count and the last pair as they were.
    arm_catia_file_fault(CATIA_OP_ALLOC, 1);
    while (m.view_pairs < m.view_capacity) ASSERT_EQ(add_view_pair_catia(1, 1), 0);
    EXPECT_EQ(add_view_pair_catia(2, 2), 4);
    EXPECT_EQ(m.view_table[m.view_pairs - 1].data_address, 1);
}

} // namespace
