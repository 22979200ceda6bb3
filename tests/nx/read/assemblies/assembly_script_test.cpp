// The assembly script byte for byte, its update file, what it refuses to carry into a line, and
// the output names of parts.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "addin/options/addin_settings.h"
#include "nx/read/assemblies/assembly_script.h"
#include "nx/read/driver/display_setup.h"
#include "nx/read/reader_environment.h"
#include "nx/read/reader_state.h"
#include "runtime/messages.h"
#include "runtime/settings.h"
#include "tests/nx/read/base_fixture.h"
#include "tests/platform/nx/nx_assembly_fixture.h"
#include "tests/support/progress_capture.h"
#include "tests/support/scratch_dir.h"

namespace {

using quillon_test::Progress_Capture;
using quillon_test::read_all;
using quillon_test::write_file;

// Environment variables that reset_script_state clears. A variable that a test sets but that is
// not listed here would stay set for the tests that run after it in the same process.
const char* const name_variables[] = {"KW_CATIA5_OUTCHARS",     "KW_CATIA5_REPCHAR",
                                      "KW_CATIA5_CASE",         "KW_CATIA5_NAME_PREFIX",
                                      "KW_CATIA5_MAX_NAME_LEN", "KWL_DEBUG"};

// Puts back the process-wide state that the script writer and the name conversion work from. The
// fixture calls it on both sides of a test and Convert_Output_Name calls it between cases, because
// these globals outlive a single test.
void reset_script_state()
{
    for (const char* v : name_variables) unsetenv(v);
    reset_addin_options();
    // The reader environment gets its default values here, not those of the variables. A test that
    // sets variables therefore has to call read_nx_reader_environment() afterwards for them to
    // count.
    nx_reader_environment = Nx_Reader_Environment{};
    nx_reader_state = Nx_Reader_State{};
    run_status = Run_Status{0, 0};
}

// Every occurrence of '@' replaced by the folder.
std::string in_dir(const std::string& text, const std::string& dir)
{
    // mkdtemp gives a different folder on each run, so expected texts write '@' in its place: with
    // the folder /tmp/x, "@/A.prt" becomes "/tmp/x/A.prt". An expected text therefore cannot hold
    // an '@' of its own.
    std::string out;
    for (char c : text) out += c == '@' ? dir : std::string(1, c);
    return out;
}

int count_lines(const std::string& text)
{
    // Counts line ends, so a last line without one is not counted: "a\nb" gives 1. The scripts
    // checked here have two lines for a step, an echo and a command or comment, so three steps
    // give 6.
    int n = 0;
    for (char c : text) n += c == '\n';
    return n;
}

// Gives a test its own scratch folder and a working set of batch form options. A test fills
// nx_reader_state.valid_refsets through add_entry, changes the options it is about, and then calls
// run(), which hands back the script text and, if asked for, the messages.
class Assembly_Script_Test : public ::testing::Test {
protected:
    void SetUp() override
    {
        reset_script_state();
        char pattern[] = "/tmp/quillon_assy_script_XXXXXX";
        // mkdtemp writes the chosen name over the X's, which is why pattern is a writable array
        // and not a pointer to a literal.
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        Addin_Assembly_Options& a = addin_options.assembly;
        a.assy_script = 1;
        a.as_script_file = dir_ + "/assy.bat";
        a.as_script_form = ASSY_SCRIPT_BATCH_FORM;
        // The command is given with quotes of its own and a blank inside. The expected lines hold
        // it in one pair of quotes, so the writer has to strip these before adding its own.
        a.as_texts[AS_COMMAND] = "\"/opt/kw bin/hosttoneutral\"";
        a.as_texts[AS_OUT_DIR] = "/out";
        a.as_texts[AS_OUT_TYPE] = "kvn";
    }
    void TearDown() override
    {
        // Also done after the test, so that tests outside this fixture do not start with its
        // options, entries or failed status.
        reset_script_state();
        std::string cmd = "rm -rf '" + dir_ + "'";
        ASSERT_EQ(std::system(cmd.c_str()), 0);
    }

    // A part file of the folder (made when `exists`) entered in valid_refsets.
    std::string add_entry(const std::string& part, const std::string& refset, bool exists = true)
    {
        const std::string path = dir_ + "/" + part + ".prt";
        // Without the file, the writer is expected to turn the component's line into an "IS
        // MISSING" comment, so `exists` picks between the two outcomes.
        if (exists) write_file(path, "");
        // Tags follow the order of entry: the first is 100, the next 101. They stay distinct
        // because the list starts empty after the reset, and the debug test relies on the first
        // being 100.
        const tag_t occ = static_cast<tag_t>(100 + nx_reader_state.valid_refsets.size());
        nx_reader_state.valid_refsets.push_back(Valid_Refset{refset, path, occ, 0});
        return path;
    }
    // T{A(MODEL)}: the list collect_valid_refsets_ug makes, components first.
    void add_two_level()
    {
        // The order matters. The last entry is taken as the top part, and it alone gets the
        // additional struct_read step, so two entries make three steps.
        add_entry("A", "MODEL");
        add_entry("T", ASSY_SCRIPT_REFSET_NONE);
    }
    // When no script was written, read_all gives the text "<missing>", which NoEntriesWriteNothing
    // compares against.
    std::string script() { return read_all(addin_options.assembly.as_script_file); }
    // Runs the writer with the messages captured; the script it left.
    std::string run(std::string* messages = nullptr)
    {
        // Messages go out on two channels, the progress log and the screen, and both are captured.
        // They are joined one after the other, so the order between the channels is lost and tests
        // look for pieces of text instead of comparing the whole.
        Progress_Capture capture;
        testing::internal::CaptureStdout(); // the screen channel
        // The writer is expected to return 0 even where it fails, as with a script file that
        // cannot be opened. Failure shows in run_status.read_status, so tests have to check that
        // as well.
        std::string said = capture.written([] { EXPECT_EQ(write_assy_script(), 0); });
        said += testing::internal::GetCapturedStdout();
        if (messages != nullptr) *messages = said;
        return script();
    }

    // The scratch folder, without a slash at the end; users add "/" themselves.
    std::string dir_;
};

// ---- Script lines

TEST_F(Assembly_Script_Test, ComponentWithItsReferenceSetAndTheTopsStructureRead)
{
    // T{A(MODEL), B(Empty)}: B is collected only with read_empty_parts.
    add_two_level();
    std::string messages;
    // Two entries give three steps, because T appears twice: as a component and then for its
    // structure read. The "_sr" in T_sr.kvn and T.log_sr keeps the second step from writing over
    // the results of the first.
    const std::string expected = R"(echo "Executing translation ..... 1 of 3 "
 call "/opt/kw bin/hosttoneutral" "@/A.prt" "/out\A_MODEL.kvn"  ref_sets "MODEL" component this_part   progress_file "/out\A_MODEL.log"
echo "Executing translation ..... 2 of 3 "
 call "/opt/kw bin/hosttoneutral" "@/T.prt" "/out\T.kvn"  component this_part   progress_file "/out\T.log"
echo "Executing translation ..... 3 of 3 "
call "/opt/kw bin/hosttoneutral" "@/T.prt" "/out\T_sr.kvn"  ref_set struct_read  progress_file "/out\T.log_sr"
)";
    EXPECT_EQ(run(&messages), in_dir(expected, dir_));
    // The count is of steps, not of different parts: A, T and T's structure read make 3.
    EXPECT_NE(messages.find("\n  Parts Processed  : 3       \n\n"), std::string::npos) << messages;
    EXPECT_NE(messages.find("Assembly Script file successfully created"), std::string::npos);
    EXPECT_NE(messages.find(dir_ + "/assy.bat"), std::string::npos);
    EXPECT_EQ(run_status.read_status, RUN_STATUS_OK);
}

TEST_F(Assembly_Script_Test, EmptyComponentListedAsACommentWhenCollected)
{
    // B's file does exist here, so its comment line comes from the Empty reference set and not
    // from a missing part.
    add_entry("A", "MODEL");
    add_entry("B", ASSY_SCRIPT_REFSET_EMPTY);
    add_entry("T", ASSY_SCRIPT_REFSET_NONE);
    // The commented entry still takes a number: three entries and the structure read give "of 4".
    const std::string expected = R"(echo "Executing translation ..... 1 of 4 "
 call "/opt/kw bin/hosttoneutral" "@/A.prt" "/out\A_MODEL.kvn"  ref_sets "MODEL" component this_part   progress_file "/out\A_MODEL.log"
echo "Executing translation ..... 2 of 4 "
REM .......Part Name @/B.prt Component name B_Empty instanced with ref_set Empty progress_file "/out\B_Empty.log"
echo "Executing translation ..... 3 of 4 "
 call "/opt/kw bin/hosttoneutral" "@/T.prt" "/out\T.kvn"  component this_part   progress_file "/out\T.log"
echo "Executing translation ..... 4 of 4 "
call "/opt/kw bin/hosttoneutral" "@/T.prt" "/out\T_sr.kvn"  ref_set struct_read  progress_file "/out\T.log_sr"
)";
    EXPECT_EQ(run(), in_dir(expected, dir_));
}

TEST_F(Assembly_Script_Test, ShellFormStepTypeArgumentsAndQuotedSettings)
{
    Addin_Assembly_Options& a = addin_options.assembly;
    // Shell form lines have no "call" in front of the command, and their comments start with '#'
    // instead of REM.
    a.as_script_form = ASSY_SCRIPT_SHELL_FORM;
    a.as_texts[AS_COMMAND] = "hosttostep";
    // "stp" adds default_header to the lines. It also leaves "_sr" off the structure read's
    // output, so both steps for T name the same T.stp.
    a.as_texts[AS_OUT_TYPE] = "stp";
    a.as_texts[AS_OUT_DIR] = "\"/out dir\"";
    // A quote at the start with none at the end: the opening one is still dropped, giving quiet.
    a.as_texts[AS_LEAF_NODE_ARGS] = "\"quiet";
    // These arguments belong to the structure read alone. T's component line, like A's, carries
    // the leaf node arguments instead.
    a.as_texts[AS_TOP_LEVEL_ARGS] = "mprops";
    // Takes the reference set out of the output names, so A gives A.stp and not A_MODEL.stp, and
    // puts noref_set_part_name on the structure read line. The ref_sets "MODEL" option stays on
    // the component line.
    a.ref_set_part_name = 0;
    add_entry("A", "MODEL");
    // M's file is not made, so step 2 becomes a comment that keeps its number.
    add_entry("M", "MODEL", false);
    add_entry("T", ASSY_SCRIPT_REFSET_NONE);
    // A setting loses a closing quote only where a quote opened it.
    const std::string expected = R"(echo "Executing translation ..... 1 of 4 "
  "hosttostep" "@/A.prt" "/out dir\A.stp" default_header ref_sets "MODEL" component this_part quiet  progress_file "/out dir\A.log"
echo "Executing translation ..... 2 of 4 "
# .......Part Name @/M.prt Component name M instanced with ref_set MODEL IS MISSING 
echo "Executing translation ..... 3 of 4 "
  "hosttostep" "@/T.prt" "/out dir\T.stp" default_header component this_part quiet  progress_file "/out dir\T.log"
echo "Executing translation ..... 4 of 4 "
 "hosttostep" "@/T.prt" "/out dir\T.stp" default_header ref_set noref_set_part_name struct_read mprops progress_file "/out dir\T.log_sr"
)";
    EXPECT_EQ(run(), in_dir(expected, dir_));
}

// The output type decides the structure read's file name and the STEP header option.
TEST_F(Assembly_Script_Test, StructureReadLineByOutputType)
{
    struct Case {
        const char* type;
        const char* line;
    } const cases[] = {
        {"kvn",
         R"(call "c" "@/T.prt" "\T_sr.kvn"  ref_set struct_read  progress_file "\T.log_sr")"},
        {"zid", R"(call "c" "@/T.prt" "\T.zid"  ref_set struct_read  progress_file "\T.log_sr")"},
        {"stp",
         R"(call "c" "@/T.prt" "\T.stp" default_header ref_set struct_read  progress_file "\T.log_sr")"},
        {"", R"(call "c" "@/T.prt" "\T"  ref_set struct_read  progress_file "\T.log_sr")"},
    };
    // One entry serves all the cases, since only the options change between runs. Being the last
    // entry as well as the first, T is the top part and gets the structure read line.
    add_entry("T", ASSY_SCRIPT_REFSET_NONE);
    for (const Case& c : cases) {
        addin_options.assembly.as_texts[AS_COMMAND] = "c";
        // An empty output folder still leaves the separator in front of the name, hence "\T" in
        // the expected lines. An empty type leaves out the dot as well as the extension.
        addin_options.assembly.as_texts[AS_OUT_DIR] = "";
        addin_options.assembly.as_texts[AS_OUT_TYPE] = c.type;
        const std::string text = run();
        // Finds the start of the last line. The search begins at size - 2 to step over the final
        // line end: in "a\nb\n", of size 4, it starts at index 2 and finds the '\n' at 1, so the
        // line is "b\n".
        const std::size_t last = text.rfind('\n', text.size() - 2);
        ASSERT_NE(last, std::string::npos) << c.type;
        EXPECT_EQ(text.substr(last + 1), in_dir(c.line, dir_) + "\n") << c.type;
    }
}

// ref_set off: names without the set, component lines without ref_sets, a bare structure read.
TEST_F(Assembly_Script_Test, ReferenceSetsOffAndTopLevelName)
{
    // The entry below still has the set MODEL. Switching ref_set off has to drop it from the
    // output name, the component line and the structure read.
    addin_options.assembly.ref_set = 0;
    addin_options.assembly.as_texts[AS_TOP_LEVEL_NAME] = "top assy.v1";
    // Set straight in the reader environment, without going through the variables. Blank and stop
    // become '_', so "A b" gives A_b, while the top level name "top assy.v1" keeps both
    // characters, as does the path of the part that is read.
    nx_reader_environment.outchars = " .";
    nx_reader_environment.repchar = "_";
    add_entry("A b", "MODEL");
    add_entry("T", ASSY_SCRIPT_REFSET_NONE);
    // Converted names for the components, the top level name as given.
    const std::string expected = R"(echo "Executing translation ..... 1 of 3 "
 call "/opt/kw bin/hosttoneutral" "@/A b.prt" "/out\A_b.kvn"  component this_part   progress_file "/out\A_b.log"
echo "Executing translation ..... 2 of 3 "
 call "/opt/kw bin/hosttoneutral" "@/T.prt" "/out\top assy.v1.kvn"  component this_part   progress_file "/out\top assy.v1.log"
echo "Executing translation ..... 3 of 3 "
call "/opt/kw bin/hosttoneutral" "@/T.prt" "/out\top assy.v1_sr.kvn"   struct_read  progress_file "/out\top assy.v1.log_sr"
)";
    EXPECT_EQ(run(), in_dir(expected, dir_));
}

TEST_F(Assembly_Script_Test, NoEntriesWriteNothing)
{
    std::string messages;
    // An empty list is not a failure: no file is created and the status stays OK.
    EXPECT_EQ(run(&messages), "<missing>");
    EXPECT_EQ(run_status.read_status, RUN_STATUS_OK);
}

// Where only the add-in names the script (hosttov4 never does), nothing is written and the run
// that asked for a script has failed.
TEST_F(Assembly_Script_Test, ScriptFileNotNamedOrNotWritable)
{
    // Entries are needed to reach the opening of the file, because with an empty list the writer
    // finishes without an error.
    add_two_level();
    for (const std::string& file : {std::string(), dir_ + "/no such folder/assy.bat"}) {
        // The status is cleared for each file name, otherwise the failure of the first case would
        // satisfy the check in the second.
        run_status = Run_Status{0, 0};
        addin_options.assembly.as_script_file = file;
        std::string messages;
        run(&messages);
        EXPECT_NE(messages.find("Error opening assembly script file '" + file + "'\n"),
                  std::string::npos)
            << messages;
        // The summary must not follow a failed opening, or the run would look finished.
        EXPECT_EQ(messages.find("Parts Processed"), std::string::npos);
        EXPECT_EQ(run_status.read_status, RUN_STATUS_FAILED);
    }
}

// A script that cannot all be written (a full device) is no success.
TEST_F(Assembly_Script_Test, ScriptThatCannotBeWrittenWhole)
{
    add_two_level();
    // On Linux /dev/full can be opened, but writing to it fails as on a full disk. This reaches
    // the write error and not the opening error of the test before.
    addin_options.assembly.as_script_file = "/dev/full";
    // Captures by hand instead of calling run(), which would read the script back: reading
    // /dev/full yields zero bytes without end.
    Progress_Capture capture;
    testing::internal::CaptureStdout();
    std::string messages = capture.written([] { EXPECT_EQ(write_assy_script(), 0); });
    messages += testing::internal::GetCapturedStdout();
    EXPECT_NE(messages.find("Error writing assembly script file '/dev/full'\n"), std::string::npos)
        << messages;
    EXPECT_NE(messages.find("Failure to write file data to Assembly Script"), std::string::npos)
        << messages;
    EXPECT_EQ(run_status.read_status, RUN_STATUS_FAILED);
}

// The output name is the file name after the last '\' or '/'; only a final ".prt" goes.
TEST_F(Assembly_Script_Test, OutputNameFromTheFileNameOfAnyPath)
{
    // None of these files is expected to exist, so the component lines are comments that show the
    // derived name. "wheel" tests the backslash, "hub.prt.old" a ".prt" that is not at the end,
    // and "rim" an extension in capitals below a folder with a dot in its name. The missing top
    // part still gets its structure read line.
    nx_reader_state.valid_refsets = {Valid_Refset{"MODEL", "C:\\parts\\wheel.prt", 1, 0},
                                     Valid_Refset{"MODEL", "hub.prt.old", 2, 0},
                                     Valid_Refset{"MODEL", "/parts/v1.2/rim.PRT", 3, 0},
                                     Valid_Refset{ASSY_SCRIPT_REFSET_NONE, "top", 4, 1}};
    const std::string text = run();
    for (const char* line :
         {"REM .......Part Name C:\\parts\\wheel.prt Component name wheel_MODEL instanced with "
          "ref_set MODEL IS MISSING \n",
          "REM .......Part Name hub.prt.old Component name hub.prt.old_MODEL instanced with "
          "ref_set "
          "MODEL IS MISSING \n",
          "REM .......Part Name /parts/v1.2/rim.PRT Component name rim_MODEL instanced with "
          "ref_set MODEL IS MISSING \n",
          "REM .......Part Name top Component name top instanced with ref_set None IS MISSING \n",
          "call \"/opt/kw bin/hosttoneutral\" \"top\" \"/out\\top_sr.kvn\""})
        EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
}

// ---- the update file

TEST_F(Assembly_Script_Test, UpdateFileNamingOneComponentCommentsTheOthers)
{
    add_entry("A", "MODEL");
    add_entry("B", "LIGHT");
    add_entry("T", ASSY_SCRIPT_REFSET_NONE);
    const std::string update = dir_ + "/update.txt";
    // The line end is "\r\n" and the options are parted by ';'. They have to arrive as " mask_file
    // m.msk", with blanks and without the '\r'. The line starting with '#' selects nothing.
    write_file(update,
               in_dir("# parts to translate again\r\n@/A.prt;mask_file;m.msk\r\n", dir_).c_str());
    addin_options.assembly.as_texts[AS_UPDATE_FILE] = update;
    // Entries the update file does not name keep their whole command behind REM and still count as
    // steps. T's structure read stays active although T's component line is commented out.
    const std::string expected = R"(echo "Executing translation ..... 1 of 4 "
 call "/opt/kw bin/hosttoneutral" "@/A.prt" "/out\A_MODEL.kvn"  ref_sets "MODEL" component this_part   mask_file m.msk progress_file "/out\A_MODEL.log"
echo "Executing translation ..... 2 of 4 "
REM call "/opt/kw bin/hosttoneutral" "@/B.prt" "/out\B_LIGHT.kvn"  ref_sets "LIGHT" component this_part   progress_file "/out\B_LIGHT.log"
echo "Executing translation ..... 3 of 4 "
REM call "/opt/kw bin/hosttoneutral" "@/T.prt" "/out\T.kvn"  component this_part   progress_file "/out\T.log"
echo "Executing translation ..... 4 of 4 "
call "/opt/kw bin/hosttoneutral" "@/T.prt" "/out\T_sr.kvn"  ref_set struct_read  progress_file "/out\T.log_sr"
)";
    EXPECT_EQ(run(), in_dir(expected, dir_));
}

TEST_F(Assembly_Script_Test, UpdateFileThatCannotBeOpenedLeavesEveryEntryActive)
{
    add_two_level();
    addin_options.assembly.as_texts[AS_UPDATE_FILE] = dir_ + "/none.txt";
    std::string messages;
    const std::string text = run(&messages);
    EXPECT_NE(messages.find("Error opening assembly script update file " + dir_ + "/none.txt\n"),
              std::string::npos)
        << messages;
    // An update file that cannot be opened must not act like an empty one, which would switch off
    // all the entries.
    EXPECT_EQ(text.find("REM"), std::string::npos) << text;
    EXPECT_EQ(count_lines(text), 6);
}

// One update file tried against two entries. The expected options start with a blank because they
// are the rest of the line after the part name, ready to be put into a command.
struct Update_Case {
    const char* name;
    std::string file;       // the update file's text
    const char* parts[2];   // the entries' part names
    bool active[2];         // expected
    const char* options[2]; // expected
};

TEST(Assembly_Update_File, LinesSelectPartsAndGiveTheirOptions)
{
    // The part name starts at offset 1501, so a reader that stopped after 1024 characters would
    // miss it. It also shows that the name may stand anywhere in the line and that only the text
    // after it becomes options.
    const std::string long_line = std::string(1500, 'x') + " /p/A.prt opt";
    // Two cases need care. When a part is named twice, the later options replace the earlier ones
    // and are not added to them. An empty part name has to be refused explicitly, since an empty
    // text is found in any line.
    const Update_Case cases[] = {
        {"crlf and ';'", "/p/A.prt;a;b\r\n", {"/p/A.prt", "/p/B.prt"}, {true, false}, {" a b", ""}},
        {"a later line replaces",
         "/p/A.prt one\n/p/A.prt two\n",
         {"/p/A.prt", "/p/B.prt"},
         {true, false},
         {" two", ""}},
        {"no line end at the end",
         "/p/B.prt x",
         {"/p/A.prt", "/p/B.prt"},
         {false, true},
         {"", " x"}},
        {"a line past 1024 characters",
         long_line,
         {"/p/A.prt", "/p/B.prt"},
         {true, false},
         {" opt", ""}},
        {"an empty part name matches nothing",
         "anything\n",
         {"", "/p/B.prt"},
         {false, false},
         {"", ""}},
        {"an empty file keeps none", "", {"/p/A.prt", "/p/B.prt"}, {false, false}, {"", ""}},
    };
    char pattern[] = "/tmp/quillon_assy_update_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string path = std::string(pattern) + "/update.txt";
    for (const Update_Case& c : cases) {
        // Binary mode and a write by size put the text in the file exactly as given, with '\r'
        // kept and no line end added.
        FILE* f = fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        fwrite(c.file.data(), 1, c.file.size(), f);
        fclose(f);
        // Both entries start active with options "old", so the checks show that a successful read
        // sets both fields of both entries: an entry without a line ends inactive with empty
        // options.
        std::vector<Assy_Script_Entry> entries = {{c.parts[0], "S", true, "old"},
                                                  {c.parts[1], "S", true, "old"}};
        EXPECT_EQ(read_assy_update_file(path.c_str(), &entries), ASSY_UPDATE_FILE_READ) << c.name;
        for (int k = 0; k < 2; ++k) {
            EXPECT_EQ(entries[k].active, c.active[k]) << c.name << " " << k;
            EXPECT_EQ(entries[k].options, c.options[k]) << c.name << " " << k;
        }
    }
    // The file has to go first, because rmdir removes only an empty folder.
    unlink(path.c_str());
    rmdir(pattern);
}

// A missing file or one that opens but cannot be read (a folder) changes no entry.
TEST(Assembly_Update_File, UnreadableFileChangesNothing)
{
    char pattern[] = "/tmp/quillon_assy_update_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string missing = std::string(pattern) + "/none.txt";
    // The folder's own path stands for a file that opens but cannot be read: on Linux, opening a
    // directory for reading works and the read then fails. A null path must give the same result.
    for (const char* path :
         {static_cast<const char*>(pattern), missing.c_str(), static_cast<const char*>(nullptr)}) {
        std::vector<Assy_Script_Entry> entries = {{"/p/A.prt", "S", true, "old"}};
        EXPECT_EQ(read_assy_update_file(path, &entries), ASSY_UPDATE_FILE_UNREADABLE);
        // Unlike after an empty file, which counts as read and switches entries off, the entry
        // stays active and keeps its old options.
        EXPECT_TRUE(entries[0].active);
        EXPECT_EQ(entries[0].options, "old");
    }
    rmdir(pattern);
}

// ---- what a line cannot carry

struct Unsafe_Case {
    const char* name;
    const char* part;    // the component's file name in the folder ("" : "A")
    const char* refset;  // the component's reference set
    const char* options; // its options in the update file (null: no update file)
    const char* top_name;
};

// The entry becomes one comment line (no injected line), an error, and the read status set; the
// other entries are written as usual.
TEST_F(Assembly_Script_Test, EntryWithACharacterTheScriptCannotCarryBecomesAComment)
{
    const Unsafe_Case cases[] = {
        {"ampersand in the part", "A&del", "MODEL", nullptr, nullptr},
        {"percent in the part", "A%PATH%", "MODEL", nullptr, nullptr},
        {"quote in the set", "A", "MO\"DEL", nullptr, nullptr},
        {"line end in the set", "A", "MODEL\r\necho owned", nullptr, nullptr},
        {"dollar in the set", "A", "$(rm x)", nullptr, nullptr},
        {"backquote in the set", "A", "`id`", nullptr, nullptr},
        {"pipe in the options", "A", "MODEL", " x | del y", nullptr},
        {"redirection in the options", "A", "MODEL", " > c:\\boot.ini", nullptr},
        {"caret in the options", "A", "MODEL", " ^x", nullptr},
        {"set ending in a backslash", "A", "MODEL\\", nullptr, nullptr},
    };
    for (const Unsafe_Case& c : cases) {
        // The first case uses the folder and options that SetUp already made. Later cases tear
        // those down and build new ones, so entries, update file and failed status do not carry
        // over; the last set is removed by the normal TearDown.
        if (&c != cases) {
            TearDown();
            SetUp();
        }
        // The part's file is created, so the comment line cannot come from a missing part.
        const std::string a = add_entry(c.part, c.refset);
        add_entry("T", ASSY_SCRIPT_REFSET_NONE);
        if (c.options != nullptr) {
            const std::string update = dir_ + "/update.txt";
            // T is named too, because an update file switches off the entries it leaves out, and
            // T's line should stay as usual.
            write_file(update, (a + c.options + "\n" + dir_ + "/T.prt\n").c_str());
            addin_options.assembly.as_texts[AS_UPDATE_FILE] = update;
        }
        std::string messages;
        const std::string text = run(&messages);
        // Three steps of two lines. The set with "\r\n" inside would raise the count if its line
        // end reached the script.
        EXPECT_EQ(count_lines(text), 6) << c.name << "\n" << text;
        // The search includes the line end before REM, so the comment has to start a line. The +1
        // below skips that line end.
        const std::size_t at = text.find("\nREM .......Part Name ");
        ASSERT_NE(at, std::string::npos) << c.name << "\n" << text;
        // The length runs up to and including the closing line end: with `at` at 10 and the next
        // '\n' at 50, it takes 40 characters from 11 to 50. That is why the check below looks for
        // '\r' but not for '\n'.
        const std::string comment = text.substr(at + 1, text.find('\n', at + 1) - at);
        EXPECT_NE(comment.find("HOLDS A CHARACTER THE SCRIPT CANNOT CARRY"), std::string::npos)
            << c.name << "\n"
            << comment;
        EXPECT_EQ(comment.find_first_of("\"%&|<>^$`\r"), std::string::npos) << c.name << comment;
        // This message numbers entries from 1, while the debug line about the update file starts
        // at "No. 0".
        EXPECT_NE(messages.find("Error : assembly script entry 1 part '"), std::string::npos)
            << c.name << "\n"
            << messages;
        EXPECT_NE(messages.find("read errors in translation"), std::string::npos) << c.name;
        EXPECT_EQ(run_status.read_status, RUN_STATUS_FAILED) << c.name;
        EXPECT_NE(text.find(R"("/out\T_sr.kvn"  ref_set struct_read)"), std::string::npos)
            << c.name;
    }
}

// An unsafe top part: its component line and its structure read both become comments.
TEST_F(Assembly_Script_Test, TopEntryTheScriptCannotCarryCommentsItsStructureRead)
{
    add_entry("A", "MODEL");
    add_entry("T", ASSY_SCRIPT_REFSET_NONE);
    // The line end has to show as '?' in the comments, which keeps each of them on one line. Both
    // of T's steps use this name, so both are refused, while A is written normally.
    addin_options.assembly.as_texts[AS_TOP_LEVEL_NAME] = "top\n del *";
    std::string messages;
    const std::string text = run(&messages);
    const std::string expected = R"(echo "Executing translation ..... 1 of 3 "
 call "/opt/kw bin/hosttoneutral" "@/A.prt" "/out\A_MODEL.kvn"  ref_sets "MODEL" component this_part   progress_file "/out\A_MODEL.log"
echo "Executing translation ..... 2 of 3 "
REM .......Part Name @/T.prt Component name top? del * instanced with ref_set None HOLDS A CHARACTER THE SCRIPT CANNOT CARRY 
echo "Executing translation ..... 3 of 3 "
REM .......Part Name @/T.prt Component name top? del * struct_read HOLDS A CHARACTER THE SCRIPT CANNOT CARRY 
)";
    EXPECT_EQ(text, in_dir(expected, dir_));
    EXPECT_NE(messages.find("Error : assembly script entry 2 part '" + dir_ +
                            "/T.prt' refset "
                            "'None' holds a character the script cannot carry"),
              std::string::npos)
        << messages;
    EXPECT_EQ(run_status.read_status, RUN_STATUS_FAILED);
}

// Names are sized from their text: a file name and set of 300 characters are written whole.
TEST_F(Assembly_Script_Test, LongNamesAreWrittenWhole)
{
    // With ".prt" the file name has 204 characters, within the 255 that common Linux file systems
    // allow, so the part can really be created. The output name made of part, '_' and set has 301.
    const std::string part(200, 'p'), set(100, 's');
    add_entry(part, set);
    add_entry("T", ASSY_SCRIPT_REFSET_NONE);
    const std::string text = run();
    EXPECT_NE(text.find("\"/out\\" + part + "_" + set + ".kvn\""), std::string::npos);
    EXPECT_NE(text.find("progress_file \"/out\\" + part + "_" + set + ".log\""), std::string::npos);
}

TEST_F(Assembly_Script_Test, DebugLinesWithKwlDebug)
{
    nx_reader_environment.debug = true;
    addin_options.assembly.as_texts[AS_LEAF_NODE_ARGS] = "\"quiet\"";
    add_two_level();
    const std::string update = dir_ + "/update.txt";
    write_file(update, in_dir("@/A.prt;x\n", dir_).c_str());
    addin_options.assembly.as_texts[AS_UPDATE_FILE] = update;
    std::string messages;
    run(&messages);
    // reset_script_state does not touch progress_log, so debug output is switched off here to keep
    // it out of later tests.
    progress_log.debug_on = 0;
    // The settings are reported after their quotes are removed, as with 'quiet', and one that was
    // not given is shown as NULL.
    for (const std::string& line :
         {std::string("INFO : Assy script\n"),
          std::string("     : Command name '/opt/kw bin/hosttoneutral'\n"),
          std::string("     : Output type 'kvn'\n"), std::string("     : Output Dir '/out'\n"),
          std::string("     : leaf_node_args 'quiet'\n"),
          std::string("     : top_level_args NULL\n"),
          in_dir("INFO : Part '@/A.prt' No. 0 refset 'MODEL' in update file - Options :  x\n",
                 dir_),
          in_dir("INFO : Part '@/A.prt', (Tag 100), refset 'MODEL'\n", dir_),
          std::string("<INFO> - Assy script processing complete - exiting\n")})
        EXPECT_NE(messages.find(line), std::string::npos) << line << "\n" << messages;
}

// ---- output names

struct Name_Case {
    const char* name;
    const char* variables[5]; // OUTCHARS, REPCHAR, CASE, NAME_PREFIX, MAX_NAME_LEN (null: unset)
    const char* input;        // null: no name
    const char* expected;
};

TEST(Convert_Output_Name, ReplacementsCaseAndPrefix)
{
    // A replacement is not changed by the case rule. In "wW" with 'w' replaced by 'W' and lower
    // case asked for, the first letter becomes 'W' and stays so, while the second, which is not
    // replaced, becomes 'w': "Ww". A REPCHAR of "NULL" or an empty one deletes the character, an
    // unset one gives '-', and of a longer one only the first character is used.
    const Name_Case cases[] = {
        {"blank and stop deleted",
         {" .", "NULL", nullptr, nullptr, nullptr},
         "my part.v2",
         "mypartv2"},
        {"first character replaces", {" ", "_x", nullptr, nullptr, nullptr}, "a b c", "a_b_c"},
        {"default replacement", {".", nullptr, nullptr, nullptr, nullptr}, "a.b", "a-b"},
        {"empty replacement deletes", {".", "", nullptr, nullptr, nullptr}, "a.b.c", "abc"},
        {"upper case spares the prefix",
         {nullptr, nullptr, "U", "pre_", nullptr},
         "Wheel_1",
         "pre_WHEEL_1"},
        {"lower case", {nullptr, nullptr, "Lower", nullptr, nullptr}, "WhEEL", "wheel"},
        {"other case letters ignored", {nullptr, nullptr, "X", nullptr, nullptr}, "WhE", "WhE"},
        {"non-ASCII bytes kept",
         {nullptr, nullptr, "U", nullptr, nullptr},
         "r\xc3\xa4"
         "d",
         "R\xc3\xa4"
         "D"},
        {"replacement before case", {"w", "W", "L", nullptr, nullptr}, "wW", "Ww"},
        {"null name: the prefix", {nullptr, nullptr, "U", "top_", nullptr}, nullptr, "top_"},
        {"nothing set", {nullptr, nullptr, nullptr, nullptr, nullptr}, "A b.c", "A b.c"},
    };
    const char* names[5] = {"KW_CATIA5_OUTCHARS", "KW_CATIA5_REPCHAR", "KW_CATIA5_CASE",
                            "KW_CATIA5_NAME_PREFIX", "KW_CATIA5_MAX_NAME_LEN"};
    for (const Name_Case& c : cases) {
        // Clears what the previous case set, so that a null in the table really means an unset
        // variable.
        reset_script_state();
        for (int k = 0; k < 5; ++k)
            if (c.variables[k] != nullptr) setenv(names[k], c.variables[k], 1);
        // Has to come after setenv, because the conversion works from nx_reader_environment, which
        // this call fills from the variables.
        read_nx_reader_environment();
        EXPECT_EQ(convert_output_name(c.input), c.expected) << c.name;
    }
    reset_script_state();
}

// A name longer than KW_CATIA5_MAX_NAME_LEN is reported, never cut; names of any length.
TEST(Convert_Output_Name, LongNameOnlyWarns)
{
    reset_script_state();
    setenv("KW_CATIA5_MAX_NAME_LEN", "5", 1);
    setenv("KW_CATIA5_NAME_PREFIX", "p_", 1);
    read_nx_reader_environment();
    Progress_Capture capture;
    std::string name;
    // The prefix counts towards the length: "p_" and eight letters make 10, over the limit of 5,
    // yet the name comes back whole.
    const std::string said = capture.written([&] { name = convert_output_name("abcdefgh"); });
    EXPECT_EQ(name, "p_abcdefgh");
    EXPECT_EQ(
        said,
        "**** WARNING **** Length of Output name p_abcdefgh (10) exceeds maximum length (5)\n");
    // "p_abc" has exactly 5 characters. A name that just reaches the limit gives no warning.
    const std::string quiet = capture.written([&] { name = convert_output_name("abc"); });
    EXPECT_EQ(name, "p_abc");
    EXPECT_EQ(quiet, "");
    const std::string long_name(400, 'n');
    // Unsetting the variable is not enough: the limit stays in nx_reader_environment until it is
    // read again. The prefix is still set, so it appears in the long name too.
    unsetenv("KW_CATIA5_MAX_NAME_LEN");
    read_nx_reader_environment();
    EXPECT_EQ(convert_output_name(long_name.c_str()), "p_" + long_name);
    reset_script_state();
}

// ---- from an assembly

class Assembly_Script_Of_Parts : public reader_base_test::Reader_Base_Test {};

// T{a(MODEL), b(Empty), a(MODEL) again} as collect_valid_refsets_ug lists it: a once, b refused,
// the root (no reference set of its own) last.
TEST_F(Assembly_Script_Of_Parts, CollectedAssemblyGivesOneLinePerPartAndSet)
{
    using nx_test::component;
    using nx_test::part_file;
    // The leaf parts are real files in the folder, so the writer finds a.prt and gives it an
    // active line.
    for (const char* leaf : {"a.prt", "b.prt"}) write_file(leaf, part_file(leaf, 1, {}));
    write_file("t.prt", part_file("t.prt", 4,
                                  {component(1, "a.prt", "MODEL", "A1"),
                                   component(2, "b.prt", "Empty", "B1"),
                                   component(3, "a.prt", "MODEL", "A2")}));
    tag_t top = NULL_TAG;
    UF_PART_load_status_t status;
    ASSERT_EQ(UF_PART_open(path("t.prt").c_str(), &top, &status), 0);
    // The load status that UF_PART_open fills in holds allocated memory, which the caller has to
    // free.
    UF_PART_free_load_status(&status);
    // Fills valid_refsets from the open assembly, the list that other tests build by hand with
    // add_entry. It has to run before write_assy_script, which takes its entries from there.
    ASSERT_GE(collect_valid_refsets_ug(top), 0);
    Addin_Assembly_Options& a = addin_options.assembly;
    a.assy_script = 1;
    a.as_script_file = path("t.bat");
    a.as_script_form = ASSY_SCRIPT_BATCH_FORM;
    a.as_texts[AS_COMMAND] = "hosttoneutral";
    a.as_texts[AS_OUT_DIR] = "/out";
    a.as_texts[AS_OUT_TYPE] = "kvn";
    messages([] { EXPECT_EQ(write_assy_script(), 0); });
    // Three steps from three components and a root: the two uses of a.prt with MODEL share one,
    // b.prt leaves no line at all, not even a comment, and t.prt takes the last two.
    const std::string expected = R"(echo "Executing translation ..... 1 of 3 "
 call "hosttoneutral" "@/a.prt" "/out\a_MODEL.kvn"  ref_sets "MODEL" component this_part   progress_file "/out\a_MODEL.log"
echo "Executing translation ..... 2 of 3 "
 call "hosttoneutral" "@/t.prt" "/out\t.kvn"  component this_part   progress_file "/out\t.log"
echo "Executing translation ..... 3 of 3 "
call "hosttoneutral" "@/t.prt" "/out\t_sr.kvn"  ref_set struct_read  progress_file "/out\t.log_sr"
)";
    EXPECT_EQ(read_all(path("t.bat")), in_dir(expected, dir_));
    EXPECT_EQ(run_status.read_status, RUN_STATUS_OK);
}

} // namespace
