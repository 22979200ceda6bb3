// The debug lines of the open sequence and the element queries: each class is
// written at exactly its level and at no other.
#include <string>

#include "catia4/read/model/queries.h"
#include "catia4/read/walk/element_walk.h"
#include "tests/support/catia4/catia4_read_test_support.h"

TEST_F(Catia4ReadTest, ReadPathsAtEachDebugLevel)
{
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    const int point = static_cast<int>(catia4_add_element(b, typed(1), {{2, Bytes(24, 0)}}));
    const Bytes file = catia4_file_bytes({catia4_structure(b, "LEVELS")});
    struct Marker {
        int level;
        bool on_screen;
        std::string text;
    };
    // A marker's text is looked for in the captured standard output when on_screen is set and in
    // the debug log when it is not, so a line that moves from one to the other fails the test.
    const Marker markers[] = {
        {4, false, "Debug: Part is AIX and MVS was not selected\n"},
        {5, false, "Debug: cirtps ptype 1 stype 1 ier 0\n"},
        {5, false, "Debug: in entity_info cirsiz lmat 3 ier 0\n"},
        {5, false, "Debug: cirlay lay 0 ier 0\n"},
        {9, true, "ddname : "},
        {9, true, "title  : \"T\"\n"},
        {20, false, "Debug: Model block malloc'ed 1K  read start 320, length 1600\n"},
        {21, false, "INFO: Attempting read with lindex 0 ldata 0 \n"},
    };
    // Level 0 has no marker of its own, so in that round all eight texts must be missing. Each
    // round resets the reader and opens the file afresh, since the lines are written during the
    // open and the query.
    for (int level : {0, 4, 5, 9, 20, 21}) {
        SCOPED_TRACE(level);
        reset_catia4_reader_v4();
        mainframe_model = 0;
        catia4_write_file(path, file);
        capture_debug();
        progress_log.info_on = progress_log.errors_on = 1;
        progress_log.screen_on = 1;
        debug_level = level;
        testing::internal::CaptureStdout();
        char title[81] = "T";
        EXPECT_EQ(open_model_sequence_v4("MODEL   ", title, path.c_str(), &model1), 0);
        int ptype, stype, lmat, lay, sho, col, coldef;
        EXPECT_EQ(entity_info(1, point, &ptype, &stype, &lmat, &lay, &sho, &col, &coldef), 0);
        const std::string screen = testing::internal::GetCapturedStdout();
        debug_level = 0;
        const std::string log_text = captured();
        std::fclose(log);
        log = nullptr;
        progress_log.progress_file = nullptr;
        for (const Marker& m : markers) {
            const std::string& where = m.on_screen ? screen : log_text;
            // Levels do not add up: at level 5 the three level 5 texts must be found, while the
            // level 4 text must be absent although its level is lower.
            EXPECT_EQ(where.find(m.text) != std::string::npos, m.level == level) << m.text;
        }
    }
}
