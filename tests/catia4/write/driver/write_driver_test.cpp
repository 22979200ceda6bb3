// The write driver: the file name's limits and case rules, the side files,
// the unit-dependent values, the preparation's early ends, nothing written,
// a signal in a writer.
#include <algorithm>
#include <array>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "catia4/write/conversion_keywords.h"
#include "catia4/write/driver/start_part_replies.h"
#include "catia4/write/driver/write_driver.h"
#include "catia4/write/elements/wireframe/point_line_elements.h"
#include "catia4/write/model/output_model.h"
#include "catia4/write/model/start_part.h"
#include "catia4/write/model/writer_codes.h"
#include "catia4/write/write_keywords.h"
#include "catia4/write/write_settings.h"
#include "gco/attributes/transform_settings.h"
#include "gco/store/structure_records.h"
#include "gco/store/topology_records.h"
#include "runtime/interrupts.h"
#include "tests/catia4/write/driver/driver_test_support.h"

namespace {

using driver_test::DriverTest;
using driver_test::Store_Block;

// Copies the name into a writable, null-terminated buffer because write_catia_v4 takes a char* and
// may rewrite the name in place. The rewritten name is lost here, so tests that look at it build
// their own buffer and call the driver directly.
int write(std::string name, GCO_Block* block, const char* title = "TITLE")
{
    std::vector<char> buffer(name.begin(), name.end());
    buffer.push_back('\0');
    return write_catia_v4(buffer.data(), title, block);
}

// What the preparation step saw of the values the driver worked out.
struct Seen {
    double dimension = 0, soltol = 0;
};
// Filled by stop_after_values and read by the test after the driver returns. It is not cleared
// between runs, so a test must make sure that the preparation was reached, for example by its
// result, before it trusts these values.
Seen seen;
// Installed as catia_driver_steps.prepare, it copies the globals the driver has set by then and
// answers with an early-end status. The driver hands that status back as its own result, so no
// model is written and many unit cases can run quickly.
int stop_after_values(GCO_Block*, int*, const Brep_Preparation_Steps&)
{
    seen.dimension = catia_model_dimension_setting();
    seen.soltol = surf_facet_tol;
    return BREP_PREP_INITIAL_DATA;
}

// The real creation runs first, so the record files already exist when the interrupt comes and the
// test can see them removed. The creation's own status is passed on, so the signal is the one
// thing that differs from a normal run.
int interrupted_create(int top, const char* path, const char* title, double d, double u)
{
    const int status = create_model_catia(top, path, title, d, u);
    std::raise(SIGINT);
    return status;
}

} // namespace

TEST_F(DriverTest, ABaseNameOf79CharactersIsWrittenAnd80IsRefused)
{
    Store_Block b;
    b.point(1, 2, 3);
    // The limit counts the base name without its folder and extension: 79 letters plus ".model"
    // make 85 characters and still pass. The message speaks of 80 characters, yet 80 is already
    // refused.
    const std::string ok = dir + "/" + std::string(79, 'b') + ".model";
    EXPECT_EQ(write(ok, &b.block), 0) << captured();
    EXPECT_TRUE(std::filesystem::exists(ok));
    const std::string long_name = dir + "/" + std::string(80, 'c') + ".model";
    int result = 0;
    const std::string screen = screen_of([&] { result = write(long_name, &b.block); });
    EXPECT_EQ(result, -1);
    // The whole screen output is compared, so the refusal must print nothing else. The path is
    // shown in full on its second line.
    EXPECT_EQ(screen,
              "\nError: file name exceeds CATIA 80 character limit\n       " + long_name + "\n");
    EXPECT_NE(captured().find("\nError: file name exceeds CATIA 80 character limit\n"),
              std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(long_name));
}

TEST_F(DriverTest, SessionsAndStructuresChangeTheNamesCase)
{
    Store_Block b;
    b.point(0, 0, 0);
    // In session mode the folder part has a limit of its own, and the leading separator counts:
    // "/" and 44 letters make 45.
    catia_write_settings.catia_file_type = CATIA_FILE_SESSION;
    // The folder before the last separator: 45 characters is too long, 44 is not.
    const std::string folder45 = "/" + std::string(44, 'f');
    std::string name = folder45 + "/wing.model";
    std::vector<char> buffer(name.begin(), name.end());
    buffer.push_back('\0');
    const std::string screen =
        screen_of([&] { EXPECT_EQ(write_catia_v4(buffer.data(), "", &b.block), -1); });
    EXPECT_NE(screen.find("exceeds CATIA limit (44 chars)"), std::string::npos);
    // A refused name is cut in place at its last separator, so the caller's buffer no longer holds
    // "/wing.model". That is why the buffer is filled again before the next call.
    EXPECT_EQ(std::string(buffer.data()), folder45) << "the name ends at its folder";
    const std::string folder44 = "/" + std::string(43, 'f');
    name = folder44 + "/wing.model";
    buffer.assign(name.begin(), name.end());
    buffer.push_back('\0');
    // The result of this write is ignored, since the folder lies directly under the root and need
    // not exist. The test needs just the missing limit message and the changed name, and the name
    // is changed even if the write itself fails.
    const std::string shorter = screen_of([&] { write_catia_v4(buffer.data(), "", &b.block); });
    EXPECT_EQ(shorter.find("exceeds CATIA limit"), std::string::npos);
    // For a session the base name alone goes to upper case; the folder and the extension keep
    // theirs.
    EXPECT_EQ(std::string(buffer.data()), folder44 + "/WING.model");
    // A structure goes the other way: the whole path is lowered, folders and extension included,
    // so "/Out/Wing.MODEL" ends as "/out/wing.model".
    catia_write_settings.catia_file_type = CATIA_FILE_PS_ASSY;
    name = dir + "/Out/Wing.MODEL";
    buffer.assign(name.begin(), name.end());
    buffer.push_back('\0');
    screen_of([&] { write_catia_v4(buffer.data(), "", &b.block); });
    std::string lower = name;
    // The cast to unsigned char is needed because std::tolower is undefined for negative values
    // other than EOF, which a plain char can hold for bytes above 127.
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_EQ(std::string(buffer.data()), lower);
}

TEST_F(DriverTest, SideFilesAreNamedAfterTheLastDotOfTheFileName)
{
    struct Case {
        const char* name;
        const char* props;
    };
    // The expected name replaces everything from the last dot of the file part on. With no such
    // dot, or with nothing before it as in ".model", the result is an empty string, which means
    // that there is no side file name.
    const Case cases[] = {
        {"/out/wing.model", "/out/wing.props"},
        {"/out/wing", ""},
        // The dot of a folder is no extension of the file.
        {"/rev.2/wing", ""},
        {"/rev.2/wing.a.model", "/rev.2/wing.a.props"},
        {".model", ""},
        {"wing.model", "wing.props"},
    };
    for (const Case& c : cases) {
        char out[256];
        catia_side_file_name(c.name, ".props", out, sizeof out);
        EXPECT_STREQ(out, c.props) << c.name;
    }
    Store_Block b;
    b.point(0, 0, 0);
    catia_write_settings.gvp = true;
    // Unlike gvp, this switch is a global outside catia_write_settings, so it is put back by hand
    // right after the write.
    surf_check = 1;
    units_factor = 25.4;
    EXPECT_EQ(write(dir + "/wing.model", &b.block), 0) << captured();
    surf_check = 0;
    // The properties file starts with the units factor; "25.4 Units" and its newline are exactly
    // the 11 characters compared. What follows them is left open.
    EXPECT_EQ(quillon_test::read_file(dir + "/wing.props").substr(0, 11), "25.4 Units\n");
    EXPECT_TRUE(std::filesystem::exists(dir + "/wing.fcp"));
    EXPECT_EQ(catia_write_settings.validation_props, nullptr) << "closed by the driver";
}

TEST_F(DriverTest, UnitDependentValuesFollowTheModelUnit)
{
    // units is the length of one model unit in millimetres, so 25.4 is an inch model and 1000 a
    // metre model. An mdim of 0 means that no dimension was given, and unit is then not used.
    struct Case {
        double units;
        bool smart;
        double mdim;
        int unit;
        double dimension, soltol;
    };
    // Without an option the dimension is 10000 mm in model units, except that inches get the round
    // 400 instead of 393.7. Smart solids use 100 inches, which is 2540 in millimetres. The
    // tolerance is 0.25 mm, rounded to 0.01 for inches and 0.00025 for metres; at 1.05 it stays
    // 0.25 and is not divided. A given dimension is converted, so 500 mm become about 19.69
    // inches, while part units are taken as they are.
    const Case cases[] = {
        {25.4, false, 0, 0, 400, 0.01},
        {1.0, false, 0, 0, 10000, 0.25},
        {1000.0, false, 0, 0, 10, 0.00025},
        {1.05, false, 0, 0, 10000 / 1.05, 0.25},
        {25.4, true, 0, 0, 100, 0.01},
        {1.0, true, 0, 0, 2540, 0.25},
        {25.4, false, 500, CATIA_DIMENSION_MM, 500 / 25.4, 0.01},
        {1.0, false, 20, CATIA_DIMENSION_INCH, 20 * 25.4, 0.25},
        {1000.0, false, 7, CATIA_DIMENSION_PART_UNITS, 7, 0.00025},
    };
    catia_driver_steps.prepare = stop_after_values;
    Store_Block b;
    b.point(0, 0, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.units);
        // The reset keeps the dimension given in one case from reaching the next. It has to come
        // before the case's own values are set, or it would wipe them.
        reset_catia_write_settings();
        units_factor = c.units;
        // The driver works out a facet tolerance when this one is marked as unset. Without the
        // line, the value from the case before would stand as if it had been given.
        surf_facet_tol = KVN_FACET_TOL_UNSET;
        catia_write_settings.smart_solids = c.smart;
        if (c.mdim > 0)
            catia_write_settings.model_dimension = {c.mdim, c.unit, CATIA_DIMENSION_FROM_OPTION};
        // The result shows that the run did end in stop_after_values, so the two values checked
        // next belong to this case and not to an earlier one.
        EXPECT_EQ(write(dir + "/u.model", &b.block), BREP_PREP_INITIAL_DATA);
        EXPECT_DOUBLE_EQ(seen.dimension, c.dimension);
        EXPECT_DOUBLE_EQ(seen.soltol, c.soltol);
    }
    EXPECT_FALSE(std::filesystem::exists(dir + "/u.model")) << "no model after the early end";
    EXPECT_EQ(captured().find("CATIA file"), std::string::npos) << "no summary";
    // surfopt without a tolerance of its own: 0.001 mm in model units; a given one stays.
    for (double given : {-1.0, 0.2}) {
        // The driver writes the tolerance it works out back into the settings, so they start
        // afresh for each value. A negative one counts as not given and becomes 0.001 / 25.4,
        // about 0.0000394 inches.
        reset_catia_write_settings();
        units_factor = 25.4;
        catia_write_settings.surface_opt = true;
        catia_write_settings.surface_opt_tolerance = given;
        write(dir + "/u.model", &b.block);
        EXPECT_DOUBLE_EQ(catia_write_settings.surface_opt_tolerance,
                         given < 0 ? 0.001 / 25.4 : given);
    }
}

TEST_F(DriverTest, TheStartPartsUnitsAreCheckedAgainstTheModels)
{
    catia_driver_steps.prepare = stop_after_values;
    Store_Block b;
    // The last number is the start part's own unit in millimetres, which the driver compares with
    // units_factor. Here 1.0 meets a model at 25.4, so the warning is due.
    catia_write_settings.model_dimension = {1000, CATIA_DIMENSION_MM,
                                            CATIA_DIMENSION_FROM_START_PART, 1.0};
    units_factor = 25.4;
    const std::string screen = screen_of([&] { write(dir + "/u.model", &b.block); });
    EXPECT_EQ(screen, "\nWarning: Start part units of mm inconsistent with model !\n\n");
    // The warning does not stop the conversion: 1000 mm still become about 39.37 inches.
    EXPECT_DOUBLE_EQ(seen.dimension, 1000 / 25.4);
    // With both at 1.0 the same start part passes without a word. The empty screen also shows that
    // the warning is not kept from the run before.
    units_factor = 1.0;
    EXPECT_EQ(screen_of([&] { write(dir + "/u.model", &b.block); }), "");
    // An inch start part in a millimetre model: 40 inches are 1016 mm.
    catia_write_settings.model_dimension = {40, CATIA_DIMENSION_INCH,
                                            CATIA_DIMENSION_FROM_START_PART, 25.4};
    EXPECT_EQ(screen_of([&] { write(dir + "/u.model", &b.block); }),
              "\nWarning: Start part units of inch inconsistent with model !\n\n");
    EXPECT_DOUBLE_EQ(seen.dimension, 1016.0);
    EXPECT_NE(captured().find("Warning: Start part units of inch inconsistent with model !\n"),
              std::string::npos);
}

TEST_F(DriverTest, AnEmptyModelWritesNothingAndEndsSo)
{
    Store_Block b;
    // A result of -10 stands for a write in which no element was written. The interrupted write
    // further down ends with the same number, so the log line is what tells the two apart.
    EXPECT_EQ(write(dir + "/empty.model", &b.block), -10);
    EXPECT_NE(captured().find("No data written to CATIA file"), std::string::npos) << captured();
}

namespace {

// Takes the place of the model's closing step and touches no file. Whatever has vanished
// afterwards was therefore removed by the driver's handling of the failure.
int close_fails(const char*, const char*)
{
    return 4; // a disk write error
}

} // namespace

TEST_F(DriverTest, AModelThatDoesNotCloseIsAFailedWrite)
{
    Store_Block b;
    b.point(1, 2, 3);
    catia_model_write_steps.close = close_fails;
    const std::string path = dir + "/unclosed.model";
    int result = 0;
    const std::string screen = screen_of([&] { result = write(path, &b.block); });
    EXPECT_EQ(result, CATIA_WRITE_MODEL_FAILED)
        << "an element was written, yet the file is not whole";
    EXPECT_NE(screen.find("  Failure to write entities to CATIA model\n"), std::string::npos)
        << screen;
    EXPECT_NE(captured().find("Failure to write file data to CATIA"), std::string::npos)
        << captured();
    EXPECT_TRUE(temp_files("T").empty()) << "no record files stay";
    EXPECT_FALSE(std::filesystem::exists(path)) << "no partial model in place of the output";
    // A model that closes is no failure.
    reset_catia_model_write_steps();
    EXPECT_EQ(write(path, &b.block), 0) << captured();
}

namespace {

// The Index filled, through the streams, with entries of filler up to
// `index_room` doublewords short of the 24-bit limit: as a model that large
// would leave them.
int64_t index_room = 0;
// Opens the model in the normal way and then appends filler records until the Index counter stands
// exactly index_room doublewords below its limit. The loop has no step of its own: it ends because
// put_short_record_catia moves t5_counter on, and a failed append leaves at once.
int create_nearly_full(int top, const char* path, const char* title, double d, double u)
{
    const int status = create_model_catia(top, path, title, d, u);
    if (status != 0) return status;
    constexpr int64_t LONGEST_ENTRY = 32767; // a signed halfword's length
    // A doubleword is 8 bytes, so the buffer holds the longest possible record. It is reused for
    // each record, and just the length at its start changes.
    std::vector<unsigned char> filler(8 * LONGEST_ENTRY, 0);
    Catia_Output_Model& m = catia_output_model;
    while (m.t5_counter < CATIA_MAX_INDEX_COUNTER - index_room) {
        // The last record takes what remains, so the counter never passes the target. With 40000
        // doublewords to fill, the first record takes 32767 and the second 7233.
        const int64_t units =
            std::min(LONGEST_ENTRY, CATIA_MAX_INDEX_COUNTER - index_room - m.t5_counter);
        // A record begins with its own length in doublewords, as a big-endian halfword. It must be
        // set before the append, which is given no separate length.
        put_be16_at(filler.data(), 0, static_cast<int>(units));
        if (put_short_record_catia(catia_stream(CATIA_T5), filler.data()) != 0)
            return CATIA_APPEND_FAILED;
    }
    return 0;
}

} // namespace

// A model just past the Index's 24-bit limit: the write ends as a failure that
// names the limit, and leaves neither the output nor its record files.
TEST_F(DriverTest, AModelPastTheIndexLimitIsAFailedWriteThatNamesTheLimit)
{
    // The Index doublewords of one point element, measured.
    ASSERT_EQ(open_model(), 0);
    // The size of a point is taken as the difference of the counter before and after writing one,
    // so the test holds even if the layout of the element changes.
    const int32_t before = catia_output_model.t5_counter;
    const double xyz[3] = {1, 2, 3};
    int32_t element = 0;
    ASSERT_EQ(wr_point_element_catia(xyz, &element), 0);
    const int64_t point_units = catia_output_model.t5_counter - before;
    // The measuring model has to go before the real write starts. Its record files would otherwise
    // still be there when the test looks for leftovers at the end.
    close_temp_streams_catia();
    remove_model_temp_files_catia();

    Store_Block b;
    for (int k = 0; k < 3; ++k) b.point(k, 0, 0);
    // If a point took 10 doublewords, the room would be 15: the first point leaves 5, and the
    // second no longer fits.
    index_room = point_units + point_units / 2; // one point fits, the second does not
    catia_model_write_steps.create = create_nearly_full;
    const std::string path = dir + "/full.model";
    int result = 0;
    const std::string screen = screen_of([&] { result = write(path, &b.block); });
    EXPECT_EQ(result, CATIA_WRITE_MODEL_FAILED) << captured();
    EXPECT_FALSE(std::filesystem::exists(path)) << "no partial model in place of the output";
    EXPECT_TRUE(temp_files("T").empty()) << "no record files stay";
    // The expected wording comes from the same function that words the message, so the text can
    // change without breaking the test.
    const std::string limit = catia_full_message(CATIA_INDEX_FULL);
    const std::string log = captured();
    EXPECT_NE(screen.find(limit), std::string::npos) << screen;
    EXPECT_NE(log.find(limit), std::string::npos) << log;
    // Ids count from 0, so id 1 is the second of the three points, the first one that finds no
    // room.
    EXPECT_NE(log.find("Catia write error 4 on gco id 1  type point"), std::string::npos) << log;
    EXPECT_EQ(log.find("gco id 2 "), std::string::npos) << "the write ends at the full model";
    EXPECT_EQ(log.find("disk may be full"), std::string::npos) << log;
    EXPECT_EQ(log.find("successfully"), std::string::npos) << log;
    EXPECT_NE(log.find("Failure to write file data to CATIA"), std::string::npos) << log;
}

namespace {

int jump_signal = 0;
// The close of a model whose element is written meets a signal.
int signalled_close(const char*, const char*)
{
    jump_to_signal_recovery(jump_signal);
    return 0;
}

} // namespace

TEST_F(DriverTest, EachSignalIsNamedAndEndsTheWriteWithResult1)
{
    struct Case {
        int signal;
        const char* text;
    };
    // SIGUSR1 stands for a signal that has no text of its own and gets the general one.
    const Case cases[] = {
        {SIGILL, "*** (*) illegal instruction (not reset when caught)\n"},
        {SIGFPE, "*** (*) floating point exception \n"},
        {SIGSEGV, "*** (*) segmentation violation \n"},
        {SIGTERM, "*** software termination signal \n"},
        {SIGABRT, "*** (*) abort process \n"},
        {SIGUSR1, "*** unknown signal error\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.signal);
        Store_Block b;
        b.point(0, 0, 0);
        catia_model_write_steps.close = signalled_close;
        jump_signal = c.signal;
        int result = 0;
        const std::string screen = screen_of([&] { result = write(dir + "/s.model", &b.block); });
        // The result depends on how far the write came: with one element written it is
        // CATIA_WRITE_SIGNAL, whereas a signal during the creation gives -10.
        EXPECT_EQ(result, CATIA_WRITE_SIGNAL) << "an element was written before the signal";
        char line[64];
        // The number is padded to five places, so signal 2 reads "Signal     2" and signal 11
        // "Signal    11".
        std::snprintf(line, sizeof line, "***  Signal %5d Error Occured - EXITING  ***\n",
                      c.signal);
        EXPECT_NE(screen.find(std::string(c.text) +
                              " *******************************************\n" + line),
                  std::string::npos)
            << screen;
        EXPECT_NE(captured().find(c.text), std::string::npos);
        EXPECT_TRUE(temp_files("T").empty());
        // The jump leaves the driver's frames behind, so the recovery chain must be empty again,
        // or a later signal could go back to a write that has ended.
        EXPECT_EQ(recovery_top, nullptr);
    }
}

namespace {

int stop_signal = 0;
// The whole model closed into its file, and a stop arriving meanwhile.
int close_meeting_a_stop(const char* path, const char* title)
{
    // The stop is raised before the real close begins, so the close runs with a request already
    // pending. The test then checks that the earlier file has not been replaced.
    std::raise(stop_signal);
    return close_written_model_catia(path, title);
}

} // namespace

// An interrupt or a request to stop (SIGTERM, SIGHUP, SIGQUIT) in the write
// waits for the next safe point: the model made so far is given up there,
// the earlier file of the name stays as it was, and nothing of the write is
// left (no record file, no unfinished model, no memory).
TEST_F(DriverTest, AStopEndsTheWriteAtASafePointAndLeavesTheEarlierModel)
{
    const int signals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
    for (const int sig : signals) {
        SCOPED_TRACE(sig);
        const std::string output = dir + "/kept.model";
        // The temporary stream closes at the end of this statement, so the text is in the file
        // before the write starts. It is made anew in each round.
        std::ofstream(output) << "earlier\n";
        Store_Block b;
        b.point(0, 0, 0);
        catia_model_write_steps.close = close_meeting_a_stop;
        stop_signal = sig;
        int result = 0;
        const std::string screen = screen_of([&] { result = write(output, &b.block); });
        EXPECT_EQ(result, CATIA_WRITE_SIGNAL);
        char line[64];
        std::snprintf(line, sizeof line, "***  Signal %5d Error Occured - EXITING  ***\n", sig);
        EXPECT_NE(screen.find(line), std::string::npos) << screen;
        EXPECT_EQ(quillon_test::read_file(output), "earlier\n");
        EXPECT_TRUE(temp_files("T").empty());
        // An unfinished model lies beside the output under a name containing ".part_", so the
        // whole folder is searched for one.
        for (const auto& e : std::filesystem::directory_iterator(dir))
            EXPECT_EQ(e.path().filename().string().find(".part_"), std::string::npos) << e.path();
        EXPECT_EQ(catia_output_model.model_file, nullptr);
        EXPECT_EQ(catia_output_model.view_table, nullptr) << "the model's memory went back";
        EXPECT_EQ(recovery_top, nullptr);
        // A request left pending would end the next round's write at its first safe point, before
        // its own signal was raised.
        EXPECT_EQ(pending_stop_request(), 0);
    }
}

// The mask's Brep entry holds (a mask file's OFF BREP keeps B-reps out);
// solidm turns it off whatever the mask says.
TEST_F(DriverTest, TheMasksBrepEntryHoldsUnlessSolidm)
{
    struct Case {
        int mask_entry;
        bool solidm;
        int after;
    };
    // The entry keeps its value unless solidm is set, and then it ends at 0 whichever value it
    // had.
    const Case cases[] = {{0, false, 0}, {1, false, 1}, {1, true, 0}, {0, true, 0}};
    for (const Case& c : cases) {
        // Puts both inputs into one number for the trace: 11 is an entry of 1 with solidm, 10 the
        // same entry without it.
        SCOPED_TRACE(c.mask_entry * 10 + c.solidm);
        Store_Block b;
        b.point(0, 0, 0);
        catia_write_settings.masks.given = true;
        // The driver changes this entry in the settings themselves, so it is set again for each
        // case and the masks are put back after the loop.
        catia_write_settings.masks.entity[CATIA_MASK_BREP] = c.mask_entry;
        catia_write_settings.solidm = c.solidm;
        screen_of([&] { write(dir + "/m.model", &b.block); });
        EXPECT_EQ(catia_write_settings.masks.entity[CATIA_MASK_BREP], c.after);
    }
    catia_write_settings.masks = Catia_Write_Masks{};
    catia_write_settings.solidm = false;
}

// One reply table for both places that read a start part; an unreadable
// header card (7 + its index, so 8 for the second) is a failed read.
TEST(StartPartReplies, EachResultHasOneReply)
{
    struct Case {
        int status;
        const char* text;
        bool error_channel;
    };
    // The texts are printf formats with the path as their argument, except the one for a wrong
    // flavour, which names no file. Only the undefined path goes to the error channel. Card
    // failures form an open range above their base, so the statuses 8 and 31 get the same reply.
    const Case cases[] = {
        {START_PART_NO_PATH, "\nError STARTPART %s not defined\n", true},
        {START_PART_NOT_OPENED, "\nError failed to open STARTPART %s\n", false},
        {START_PART_NO_MODEL, "\nError failed to read STARTPART %s\n", false},
        {START_PART_WRONG_FLAVOUR, "\nError STARTPART not valid format\n", false},
        {START_PART_NEGATIVE_OFFSET, "\nError reading STARTPART %s\n", false},
        {START_PART_CARD_FAILED + 1, "\nError reading STARTPART %s\n", false},
        {START_PART_CARD_FAILED + 24, "\nError reading STARTPART %s\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        EXPECT_STREQ(start_part_reply(c.status).text, c.text);
        EXPECT_EQ(start_part_reply(c.status).error_channel, c.error_channel);
    }
}

TEST_F(DriverTest, TheEdgesWorkFieldsStartAtZero)
{
    Store_Block b;
    auto* edge = static_cast<GCO_Edge*>(std::calloc(1, sizeof(GCO_Edge)));
    edge->record_type = GCO_EDGE;
    edge->catia_edge[0] = 5, edge->catia_edge[1] = 6;
    edge->catia_curve[0] = 7, edge->catia_curve[1] = 8;
    auto* gone = static_cast<GCO_Edge*>(std::calloc(1, sizeof(GCO_Edge)));
    gone->record_type = GCO_EDGE;
    gone->catia_edge[0] = 9;
    b.add(GCO_EDGE, edge, 'g');
    const int deleted = b.add(GCO_EDGE, gone, 'g');
    // Only the id marks the slot as deleted; its edge record is still attached. The reset must
    // therefore go by the id, since a test for a null record would clear this edge too.
    b[deleted].he_id = GCO_ID_NONE;
    reset_edge_work_fields_catia(&b.block);
    EXPECT_EQ(
        edge->catia_edge[0] + edge->catia_edge[1] + edge->catia_curve[0] + edge->catia_curve[1], 0);
    EXPECT_EQ(gone->catia_edge[0], 9) << "a deleted slot keeps its fields";
}

TEST_F(DriverTest, AStartPartFoundByItsPrefixIsUsed)
{
    Store_Block b;
    b.point(0, 0, 0);
    const std::string prefix = dir + "/good";
    // The first write makes the start part that the second one uses, so the test needs no model
    // file from elsewhere. Its name is the prefix plus the "_mm.model" that the driver adds for a
    // millimetre model.
    ASSERT_EQ(write(prefix + "_mm.model", &b.block), 0) << captured();
    catia_write_settings.start_part_prefix = prefix;
    const std::string screen = screen_of([&] { EXPECT_EQ(write(dir + "/g.model", &b.block), 0); });
    EXPECT_EQ(screen.find("STARTPART"), std::string::npos) << screen;
    EXPECT_NE(captured().find("Using start part " + prefix + "_mm.model\n"), std::string::npos)
        << captured();
    // The start part is closed here so that it does not stay open for the tests that follow.
    close_start_part();
}

TEST_F(DriverTest, ASignalInAWriterEndsTheWriteInOrder)
{
    Store_Block b;
    b.point(0, 0, 0);
    catia_model_write_steps.create = interrupted_create;
    int result = 0;
    const std::string screen = screen_of([&] { result = write(dir + "/sig.model", &b.block); });
    EXPECT_EQ(result, -10) << "nothing was written before the signal";
    EXPECT_NE(screen.find("***  Signal     2 Error Occured - EXITING  ***\n"), std::string::npos)
        << screen;
    EXPECT_NE(captured().find("*** interrupt, generated from terminal special char \n"),
              std::string::npos);
    EXPECT_TRUE(temp_files("T").empty()) << "the record files went with the write";
    EXPECT_EQ(recovery_top, nullptr);
}

TEST_F(DriverTest, ValidateMarksWhatNoWriterWrote)
{
    Store_Block b;
    const int point = b.point(0, 0, 0);
    // A slot with neither a record nor a valid id gives the writers nothing to write. The write
    // still ends with 0, and the slot is marked in its tg_id, where a written element has a
    // positive number.
    const int empty = b.add(GCO_POINT, nullptr);
    b[empty].he_id = -1;
    catia_write_settings.validate = true;
    EXPECT_EQ(write(dir + "/v.model", &b.block), 0) << captured();
    EXPECT_EQ(b[empty].tg_id, CATIA_TGID_NOT_WRITTEN);
    EXPECT_GT(get_tgid_jele(b[point].tg_id), 0);
}

namespace {

// The preparation's own steps of the driver, run as the sequence runs them.
int driver_steps_only(GCO_Block* model, int*, const Brep_Preparation_Steps& steps)
{
    if (steps.after_simplify != nullptr) steps.after_simplify(model);
    if (steps.small_features != nullptr) steps.small_features(model);
    return BREP_PREP_DONE;
}

} // namespace

TEST_F(DriverTest, AStartPartNamedByItsPrefixIsLookedFor)
{
    Store_Block b;
    b.point(0, 0, 0);
    const std::string prefix = dir + "/std";
    catia_write_settings.start_part_prefix = prefix;
    std::string screen = screen_of([&] { write(dir + "/p.model", &b.block); });
    EXPECT_NE(screen.find("Error STARTPART " + prefix + "_mm.model doesn't exist\n"),
              std::string::npos)
        << screen;
    EXPECT_EQ(catia_write_settings.start_part_path, prefix + "_mm.model");
    // In inches the other one; a file that is no model is reported by the reader's status.
    catia_write_settings.start_part_path.clear();
    units_factor = 25.4;
    std::ofstream(prefix + "_in.model") << "no model here";
    screen = screen_of([&] { write(dir + "/p.model", &b.block); });
    EXPECT_NE(screen.find("STARTPART"), std::string::npos) << screen;
    EXPECT_EQ(screen.find("doesn't exist"), std::string::npos) << screen;
}

TEST_F(DriverTest, TheDittosOfASessionAreWalkedUntilOneFails)
{
    Store_Block b;
    GCO_Ditto* d = static_cast<GCO_Ditto*>(std::calloc(1, sizeof(GCO_Ditto)));
    d->record_type = GCO_DITTO;
    // Id 0 is the point added below, so the ditto itself gets id 1. The order of the two additions
    // matters for this and for the log line checked later.
    d->detail_id = 0;
    d->scale = 2.0;
    b.point(0, 0, 0);
    b.add(GCO_DITTO, d);
    catia_write_settings.catia_file_type = CATIA_FILE_SESSION;
    // A session allows just 44 characters for the folder, so a short fixed one is used instead of
    // the test's own. The process id keeps runs at the same time apart.
    const std::string top = "/tmp/q78d_" + std::to_string(getpid()) + ".model";
    // Its detail id names a point: the detail fails, and so does the write.
    EXPECT_EQ(write(top, &b.block), CATIA_WRITE_ASSEMBLY_FAILED);
    std::remove(top.c_str());
    const std::string log = captured();
    EXPECT_NE(log.find("DITTO found ZID id 1, detail 0, scale 2\n"), std::string::npos) << log;
    EXPECT_NE(log.find("Error creating scaled detail \n"), std::string::npos);
    // off_ditto writes one model with the structure exploded instead.
    catia_write_settings.off_ditto = true;
    EXPECT_EQ(write(top, &b.block), 0) << captured();
    std::remove(top.c_str());
    EXPECT_NE(captured().find("Remove Ditto Structure ...\n"), std::string::npos);
}

TEST_F(DriverTest, TheModelIsMadeReadyBeforeItIsWritten)
{
    Store_Block b;
    // Layer 300 is above the highest layer expected after the write, so this point must come out
    // on 254.
    const int high = b.point(1, 1, 1, 'n', 300);
    const int point = b.point(2, 2, 2);
    std::ofstream(dir + "/noshow.txt") << "OFF *PT\n";
    catia_write_settings.noshow_element_file = dir + "/noshow.txt";
    mainframe_model = 1;
    // Drawings and a mainframe model exclude each other, so setting both makes the driver drop the
    // mainframe model and say so on the screen.
    catia_write_settings.drafting_mode = 2;
    debug_level = 100;
    catia_driver_steps.prepare = driver_steps_only;
    // The variable takes effect only when apply_catia_write_environment reads it, so that call
    // must follow. After the write the variable is removed and the environment read again, or the
    // setting would reach later tests.
    setenv("KW_FIX_SMALL_FEATURES", "0.5", 1);
    apply_catia_write_environment();
    const std::string screen = screen_of([&] { EXPECT_EQ(write(dir + "/r.model", &b.block), 0); });
    unsetenv("KW_FIX_SMALL_FEATURES");
    apply_catia_write_environment();
    debug_level = 0;
    EXPECT_EQ(b[high].header->layer_number, 254) << "into CATIA V4's layers";
    EXPECT_EQ(b[point].header->visible, 'n') << "points in NOSHOW";
    EXPECT_EQ(mainframe_model, 0) << "no mainframe model with drawings";
    EXPECT_NE(screen.find("\nCreation of MVS 2D is not allowed defaulting to AIX\n\n"),
              std::string::npos);
    const std::string log = captured();
    EXPECT_NE(log.find("Info: FIX_SMALL_FEATURES invoked by environment variable "
                       "KW_FIX_SMALL_FEATURES = 0.5\n"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("\nInfo: GCO_ID 1\n"), std::string::npos);
    EXPECT_EQ(fix_small_features_catia(&b.block, 0.5), 0) << "no solid to fix";
}

TEST_F(DriverTest, TheMapChecksOfValidateListWhatNoWriterWrote)
{
    Store_Block b;
    b.point(0, 0, 0);
    // The same unwritten slot is listed in two ways: first with no record, as "NULL", and later
    // with a record but still an id of -1, with its ids spelled out.
    const int empty = b.add(GCO_POINT, nullptr);
    b[empty].he_id = -1;
    catia_write_settings.validate = true;
    setenv("DREVA_CHECK", "DEBUG_2", 1);
    apply_catia_write_environment();
    EXPECT_EQ(write(dir + "/m.model", &b.block), 0);
    unsetenv("DREVA_CHECK");
    apply_catia_write_environment();
    EXPECT_NE(captured().find("MAP: 1 NULL\n"), std::string::npos) << captured();
    // The slot now has a point, but its he_id stays at -1, so it is still not written. The
    // temporary array lives until the end of this statement, long enough for the call that reads
    // it.
    b[empty].entity = create_point(GCO_POINT_ARRAY, std::array<double, 3>{0, 0, 0}.data());
    setenv("DREVA_CHECK", "DEBUG_2", 1);
    apply_catia_write_environment();
    // The result is left unchecked, as this run matters only for what the map check adds to the
    // log.
    write(dir + "/m.model", &b.block);
    unsetenv("DREVA_CHECK");
    apply_catia_write_environment();
    EXPECT_NE(captured().find("MAP: gco_id 1 he_id -1 tg_id -2 jele\n"), std::string::npos)
        << captured();
}
