// The B-rep solid writer: the converter's argument vector and where it is found, its exit codes,
// the copy of its progress file with the solid summary, the temporary files, the post-processor
// and the import of what the converter left, through converters of the test's own.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <csignal>
#include <sys/resource.h>
#include <tuple>
#include <unistd.h>

#include "gco/attributes/colour_attributes.h"
#include "gco/attributes/named_attributes.h"
#include "gco/store/gco_header.h"
#include "gco/store/records.h"
#include "nx/write/bodies/converter/converter_arguments.h"
#include "nx/write/bodies/converter/converter_location.h"
#include "nx/write/bodies/converter/converter_progress.h"
#include "nx/write/bodies/converter/solid_preparation.h"
#include "nx/write/bodies/converter/solid_temp_files.h"
#include "nx/write/settings/nx_write_settings.h"
#include "runtime/files.h"
#include "tests/nx/write/bodies/converter_test_support.h"
#include "tests/support/breps/closed_breps.h"

namespace {

using converter_test::Converter_Test;
using converter_test::entries;
using converter_test::Fake_Run;
using converter_test::lines_of;
using converter_test::read_text;
using converter_test::run_of;
using converter_test::write_text;
using driver_test::has;
using driver_test::occurrences;

// The eleven words that the reset settings give for a B-rep. They follow five fixed items, so a
// full default command has 16 entries.
const std::vector<std::string> default_tail = {
    "nocheck",   "pstolmodel",    "3",        "brep_prep",    "psver", "381", "pssew",
    "fix_degen", "face_edge_tol", "0.000006", "no_fix_pdegen"};

// The summary as D's converter writes it (text form): counts at columns 1, 16 and 35.
std::string text_summary(int bsolids, int ok, int failed, int faces_ok = 0, int faces_failed = 0)
{
    // Each number is right-justified in seven places behind its bar. The bars stand at columns 0,
    // 14 and 33, so the second number fills 15 to 21 and the third 34 to 40. Reading from 16 and
    // 35 skips one leading place, which is blank for counts of up to six digits.
    char counts[96];
    std::snprintf(counts, sizeof counts, "|%7d      |%7d           |%7d        |\n", bsolids, ok,
                  failed);
    std::string s = "|------------------------------------------------|\n"
                    "|     Solid Processing Summary                   |\n"
                    "|------------------------------------------------|\n"
                    "| B solids    | Successful       | Failed        |\n"
                    "|------------------------------------------------|\n";
    s += counts;
    s += "|------------------------------------------------|\n";
    // The table of faces follows only a failure, so a summary without one says nothing about faces
    // and the two face arguments are then unused.
    if (failed > 0) {
        char faces[96];
        std::snprintf(faces, sizeof faces, "|%7d      |%7d           |%7d        |\n", 0, faces_ok,
                      faces_failed);
        s += "| Bsol gco id | Successful Faces | Failed Faces  |\n"
             "|------------------------------------------------|\n";
        s += faces;
        s += "|------------------------------------------------|\n";
    }
    return s;
}

// One count per line, told apart by the order processed, successful, failed. This form carries no
// face counts, so the XML cases expect 0 for both.
std::string xml_summary(int bsolids, int ok, int failed)
{
    char text[512];
    std::snprintf(text, sizeof text,
                  "<Solid_Processing_Summary>\n"
                  "<B_Solid Description=\"Number of B Solids processed\"> %d </B_Solid>\n"
                  "<B_Solid Description=\"Number of B Solids successful\"> %d </B_Solid>\n"
                  "<B_Solid Description=\"Number of B Solids failed\"> %d </B_Solid>\n"
                  "</Solid_Processing_Summary>\n",
                  bsolids, ok, failed);
    return text;
}

std::string tail_of(const Argument_Vector& a)
{
    // Skips the five fixed items, namely the program, the neutral file, the base name, the word
    // progress_file and its path, and joins the rest with single blanks.
    std::string s;
    for (size_t i = 5; i < a.size(); ++i) s += (i > 5 ? " " : "") + a[i];
    return s;
}

std::string joined(const std::vector<std::string>& words)
{
    std::string s;
    for (size_t i = 0; i < words.size(); ++i) s += (i > 0 ? " " : "") + words[i];
    return s;
}

// ---- the argument vector

TEST_F(Converter_Test, DefaultBrepArgumentsAreTheFixedItemsThenTheDefaultTail)
{
    // The paths are put in quotes and the keyword is not. The id 4 must leave no trace in the
    // result: a B-rep has a neutral file of its own, so no from and to words are needed.
    const Argument_Vector a =
        solid_converter_arguments({"/i/hexmend381.exe", "/t/b.gco", "/t/b", "/r/run.la6", true, 4});
    const Argument_Vector head = {"\"/i/hexmend381.exe\"", "\"/t/b.gco\"", "\"/t/b\"",
                                  "progress_file", "\"/r/run.la6\""};
    // Checked first, since the slices below would run past the end of a shorter vector.
    ASSERT_EQ(a.size(), head.size() + default_tail.size());
    EXPECT_EQ(Argument_Vector(a.begin(), a.begin() + 5), head);
    EXPECT_EQ(Argument_Vector(a.begin() + 5, a.end()), default_tail);
}

// set is a plain function pointer, so the lambdas in the table may capture nothing and work on the
// global settings. The tail is the full expected text, so a word that appears in the wrong place
// fails as well as one left out.
struct Tail_Case {
    const char* name;
    void (*set)();
    bool brep;
    const char* tail;
};

// Each row starts from the reset settings with nocheck at 1 and changes only what its lambda
// names. The order of the words is that of the argument builder and not of the assignments.
// Tolerances are written with six decimals.
const Tail_Case tail_cases[] = {
    {"other kinds pick their solid", [] {}, false,
     "nocheck pstolmodel 3 brep_prep from 7 to 7 psver 381 pssew fix_degen face_edge_tol "
     "0.000006 no_fix_pdegen"},
    {"check and filefail",
     [] {
         // Turning the check on removes the word nocheck and puts nothing in its place.
         nocheck = 0;
         nx_write_settings.filefail = 1;
     },
     true,
     "check filefail pstolmodel 3 brep_prep psver 381 pssew fix_degen face_edge_tol 0.000006 "
     "no_fix_pdegen"},
    {"csg preparation without a tolerance, a shift",
     [] {
         // No tolerance is given for the preparation, and the expected text shows -1.000000 in its
         // place. Heal without a tolerance differs: it leaves the number out.
         nx_write_settings.csg_prep = 1;
         nx_write_settings.csg_shift_distance = 2.5;
     },
     true,
     "nocheck csg_prep -1.000000 csg_shift 2.500000 pstolmodel 3 brep_prep psver 381 pssew "
     "fix_degen face_edge_tol 0.000006 no_fix_pdegen"},
    {"heal without a tolerance", [] { heal = 1; }, true,
     "nocheck heal pstolmodel 3 brep_prep psver 381 pssew fix_degen face_edge_tol 0.000006 "
     "no_fix_pdegen"},
    {"heal with one, pstolmodel 5",
     [] {
         heal = 1;
         heal_tolerance = 0.25;
         pstolmodel = 5;
     },
     true,
     "nocheck heal 0.250000 pstolmodel 5 brep_prep psver 381 pssew fix_degen face_edge_tol "
     "0.000006 no_fix_pdegen"},
    {"no tolerant modelling, split, no preparation, open-solid topology, no incremental sewing",
     [] {
         // A zero here replaces two words, pstolmodel and its number, by the single nopstolmodel.
         pstolmodel = 0;
         split_brep = 1;
         brep_prep = PS_BREP_PREP_OFF;
         create_osol_topol = 1;
         // Zero is not the same as untouched: it writes no_sew_increm, while the default writes no
         // word about incremental sewing and 4 writes sew_increm 4.
         sew_increm = 0;
     },
     true,
     "nocheck nopstolmodel split_brep no_brep_prep create_osol_topol no_sew_increm psver 381 "
     "pssew fix_degen face_edge_tol 0.000006 no_fix_pdegen"},
    {"incremental sewing, csgfix, sewing tolerance, simplify, trim, no merge",
     [] {
         sew_increm = 4;
         csgfix = PS_CSGFIX_ON;
         pssew_tolerance = 0.2;
         pssimp = PS_PSSIMP_ON;
         pstrim = 1;
         mergen = 0;
     },
     true,
     "nocheck pstolmodel 3 brep_prep sew_increm 4 csgfix psver 381 pssew 0.200000 pssimp pstrim "
     "nomergen fix_degen face_edge_tol 0.000006 no_fix_pdegen"},
    {"no sewing", [] { pssew = 0; }, true,
     "nocheck pstolmodel 3 brep_prep psver 381 nosew fix_degen face_edge_tol 0.000006 "
     "no_fix_pdegen"},
    {"assoc, mprops, wires, facetted solids unfixed, small and open-solid fixes",
     [] {
         nx_write_settings.non_assoc = NX_ASSOC;
         mprops = MPROPS_ON;
         nx_write_settings.create_wire = NX_CREATE_WIRE_ON;
         nx_write_settings.fsol_fix = 0;
         ps_fix_small = 1;
         ps_fix_osol = 1;
     },
     true,
     "nocheck pstolmodel 3 brep_prep psver 381 pssew assoc mprops create_wire no_fsol_fix "
     "ps_fix_small ps_fix_osol fix_degen face_edge_tol 0.000006 no_fix_pdegen"},
    {"no degenerate fixes, no face-edge tolerance, XML progress, partly degenerate fixes",
     [] {
         fix_degen = 0;
         // Switched off, the tolerance loses its number too, so no_face_edge_tol stands alone.
         face_edge_tol = PS_FACE_EDGE_TOL_OFF;
         progress_log.xml_mode = 1;
         fix_pdegen = 1;
     },
     true,
     "nocheck pstolmodel 3 brep_prep psver 381 pssew no_fix_degen no_face_edge_tol progress_xml "
     "fix_pdegen"},
};

TEST_F(Converter_Test, EachSettingGivesItsWordsInTheirPlace)
{
    for (const Tail_Case& c : tail_cases) {
        // Both groups are reset on each pass, because the rows change globals and expect the
        // defaults for what they do not name.
        reset_nx_write_settings();
        converter_test::reset_converter_settings();
        // Set after the resets and before the row's lambda, so that a row can still turn the check
        // on.
        nocheck = 1;
        c.set();
        // One-letter paths suffice, since tail_of() drops the first five items. The id 7 shows up
        // only in the row that is no B-rep, as from 7 to 7.
        const Argument_Vector a = solid_converter_arguments({"p", "n", "b", "r", c.brep, 7});
        // Put back before the comparison, as the XML flag is shared with the progress log and
        // matters here only while the vector is built.
        progress_log.xml_mode = 0;
        EXPECT_EQ(tail_of(a), c.tail) << c.name;
    }
}

// ---- where the converter is

struct Location_Case {
    const char* load_lib;
    const char* install;
    const char* program;
    std::vector<std::string> lines;
};

TEST_F(Converter_Test, TheConverterIsLookedForInLoadLibThenInstallBinThenTheHostFolder)
{
    // The first case sets both variables and expects KWC_LOAD_LIB to win. That folder is used as
    // it is, while KW_INST gets /bin added. The second case ends in a slash: the program path must
    // not have two, though the log repeats the folder as given.
    const Location_Case cases[] = {
        {"/a/lib",
         "/k",
         "/a/lib/hexmend381.exe",
         {"INFO : Setting HEXMEND executable location to : /a/lib (from KWC_LOAD_LIB) "}},
        {"/a/lib/",
         nullptr,
         "/a/lib/hexmend381.exe",
         {"INFO : Setting HEXMEND executable location to : /a/lib/ (from KWC_LOAD_LIB) "}},
        {nullptr,
         "/k",
         "/k/bin/hexmend381.exe",
         {"INFO : Setting HEXMEND executable location to : /k/bin (from KW_INST) "}},
        {nullptr,
         nullptr,
         "/opt/quillon/bin/hexmend381.exe",
         {"WARNING : Neither KWC_LOAD_LIB nor KW_INST is set ",
          "WARNING : Setting HEXMEND executable location to : /opt/quillon/bin "}},
    };
    for (const Location_Case& c : cases) {
        // Clearing a variable matters as much as setting it, since the case before may have left
        // one behind.
        c.load_lib ? setenv("KWC_LOAD_LIB", c.load_lib, 1) : unsetenv("KWC_LOAD_LIB");
        c.install ? setenv("KW_INST", c.install, 1) : unsetenv("KW_INST");
        // The environment is held in a copy that the lookup works from, so a changed variable
        // takes effect only after this call.
        read_converter_environment();
        std::string program;
        const std::string text = messages([&] { program = locate_solid_converter(); });
        EXPECT_EQ(program, c.program);
        EXPECT_EQ(lines_of(text), c.lines) << c.program;
    }
}

TEST_F(Converter_Test, AMissingSchemaFolderIsWarnedAbout)
{
    // The folder is never created in the first half, which brings out the warnings. P_SCHEMA is
    // still reported as the place in use: the check warns and does not choose another.
    setenv("P_SCHEMA", path("no_schema").c_str(), 1);
    read_converter_environment();
    const std::string text = messages([] { check_schema_folder(); });
    EXPECT_EQ(lines_of(text),
              (std::vector<std::string>{
                  "INFO : Setting Parasolid schema files location to : " + path("no_schema") +
                      " (from P_SCHEMA) ",
                  "WARNING : PARASOLID schema directory " + path("no_schema") + " not found ",
                  "WARNING : The environment variable P_SCHEMA needs setting to a valid "
                  "Parasolid schema directory",
                  "WARNING : This may cause HEXMEND to return error code 530 or 970"}));
    unsetenv("P_SCHEMA");
    setenv("KW_INST", dir_.c_str(), 1);
    // With P_SCHEMA gone the place becomes ps_schema under KW_INST. Creating it first makes the
    // log a single line, and the comparison of the whole text shows that no warning follows.
    ASSERT_EQ(mkdir(path("ps_schema").c_str(), 0700), 0);
    read_converter_environment();
    EXPECT_EQ(messages([] { check_schema_folder(); }),
              "INFO : Setting Parasolid schema files location to : " + path("ps_schema") +
                  " (from KW_INST) \n");
}

TEST_F(Converter_Test, TheConvertersProgressFileIsTheRunsWithA6)
{
    // Walks through the ways the name is found: from the run's own progress file, then from
    // KWC_PROG_FILE with a6 added to the given path, and last /dev/null.
    std::string name;
    EXPECT_EQ(messages([&] { name = solid_converter_progress_file(); }),
              "INFO : Progress file for ZID->PS converter assumed to be " + path("run.la6") + "\n");
    EXPECT_EQ(name, path("run.la6"));
    EXPECT_EQ(run_progress_file_with(JT_PROGRESS_SUFFIX), path("run.lai"));
    // A run's file that already ends so is never taken for the converter's.
    std::snprintf(progress_log.progress_path, sizeof progress_log.progress_path, "%s",
                  path("run.la6").c_str());
    // The suffix is added once more, giving run.la6a6. Were the name returned unchanged, the
    // converter would write into the very file the run is logging to.
    EXPECT_EQ(run_progress_file_with(SOLID_PROGRESS_SUFFIX), path("run.la6a6"));

    setenv("KWC_PROG_FILE", "/p/prog.txt", 1);
    read_converter_environment();
    EXPECT_EQ(messages([&] { name = solid_converter_progress_file(); }),
              "INFO : Progress file for ZID->PS converter set to /p/prog.txta6\n");
    // The null device keeps its name: with a suffix it would become an ordinary file name under
    // /dev.
    setenv("KWC_PROG_FILE", "/dev/null", 1);
    read_converter_environment();
    messages([&] { name = solid_converter_progress_file(); });
    EXPECT_EQ(name, "/dev/null");
}

// ---- exit codes

TEST_F(Converter_Test, BothFormsOfAnExitCodeGiveTheSameText)
{
    // A process hands back only the low eight bits of its exit code. 529 is 2 * 256 + 17 and
    // arrives as 17, 1052 is 4 * 256 + 28 and arrives as 28, and -1 arrives as 255. Both forms
    // must give the same text, while the number printed is the one passed in.
    const std::pair<int, const char*> cases[] = {
        {1, "Write errors"},
        {3, "Number of Arguments is not 3"},
        {4, "No applicable entities found"},
        {17, "SAVMOD - already_saved error"},
        {529, "SAVMOD - already_saved error"},
        {18, "SAVMOD - key_in_use error"},
        {530, "SAVMOD - key_in_use error"},
        {28, "SAVMOD - disc_full error"},
        {1052, "SAVMOD - disc_full error"},
        {136, "SAVMOD - modified_sub_part error"},
        {904, "SAVMOD - modified_sub_part error"},
        {137, "SAVMOD - part_not_isolated error"},
        {905, "SAVMOD - part_not_isolated error"},
        {160, "SAVMOD - cant_open_file error"},
        {928, "SAVMOD - cant_open_file error"},
        {163, "STOMOD - modeller_not_started error"},
        {931, "STOMOD - modeller_not_started error"},
        {202, "SAVMOD - schema_access_error"},
        {970, "SAVMOD - schema_access_error"},
        {205, "SAVMOD - file_access_error"},
        {973, "SAVMOD - file_access_error"},
        {255, "Brazelin Convert processing failure"},
        {-1, "Brazelin Convert processing failure"},
        {2, "Unidentified error"},
        {256, "Unidentified error"},
    };
    // The code is copied into a capture of its own because C++17 does not allow a lambda to
    // capture a structured binding directly.
    for (const auto& [code, text] : cases)
        EXPECT_EQ(messages([c = code] { solid_error_text(c); }),
                  std::string(text) + " number " + std::to_string(code) +
                      " in HEXMEND for solid conversion\n");
}

// ---- the progress copy

class Progress_Copy_Test : public Converter_Test {
protected:
    // The copier reads from an open stream, so the text goes through a real file first. What it
    // returns and what it logs are handed back separately, the log through written. The stream
    // stays the caller's to close.
    Progress_Copy copy(const std::string& text, Progress_Copy_Options o, std::string* written)
    {
        write_text(path("in.la6"), text);
        FILE* in = std::fopen(path("in.la6").c_str(), "r");
        Progress_Copy result;
        *written = messages([&] { result = copy_converter_progress(in, o); });
        std::fclose(in);
        return result;
    }

    // Options for a B-rep whose summary is to be read. The form is left at its default, which is
    // the text form; the XML tests change it afterwards.
    static Progress_Copy_Options text_brep()
    {
        Progress_Copy_Options o;
        o.read_summary = true;
        o.brep = true;
        return o;
    }
};

TEST_F(Progress_Copy_Test, ReadLinesAreDroppedUntilTheFirstLineAfterThem)
{
    // The three read lines sit together and give one line with their count, placed where the first
    // other line follows. The last line also contains gco id, but the block is over by then, so it
    // is copied as it stands.
    const std::string in = "INFO : ZID->PS conversion of b.gco\n"
                           "gco id 0 - brep solid entity read\n"
                           "gco id 1 - face entity read\n"
                           "gco id 2 - face entity read\n"
                           "INFO : summary follows\n"
                           "a later gco id 3 line is copied\n";
    std::string out;
    const Progress_Copy c = copy(in, Progress_Copy_Options{}, &out);
    EXPECT_EQ(c.suppressed, 3);
    EXPECT_EQ(out, "INFO : ZID->PS conversion of b.gco\n"
                   "INFO : ........... 3 ZID Read messages have been suppressed \n"
                   "INFO : summary follows\n"
                   "a later gco id 3 line is copied\n");
    // Without read lines there is nothing to say.
    EXPECT_EQ(copy("one\ntwo\n", Progress_Copy_Options{}, &out).suppressed, 0);
    EXPECT_EQ(out, "one\ntwo\n");
}

TEST_F(Progress_Copy_Test, TheXmlFormLosesItsDeclarationAndNestsItsRoot)
{
    // The test's own messages must be in XML mode as well, within the write section, so that the
    // copied lines and the line about suppressed messages come out in the same form.
    progress_log.xml_mode = 1;
    progress_log.section = SECTION_WRITE_LEG;
    const std::string in = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                           "<kw_progress>\n"
                           "<kw_read> gco id 0 - brep solid entity read </kw_read>\n"
                           "<kw_read> gco id 1 - face entity read </kw_read>\n"
                           "<kw_info> ParaSolids file created - b.xmt_txt </kw_info>\n" +
                           xml_summary(1, 1, 0) + "</kw_progress>\n";
    std::string out;
    Progress_Copy_Options o = text_brep();
    // Tells the copier how to read its input; it is separate from the mode in which the log is
    // written.
    o.form = Progress_Form::xml;
    const Progress_Copy c = copy(in, o, &out);
    // Back to text before the checks, so a failed assertion cannot carry XML mode over into the
    // next test.
    progress_log.xml_mode = 0;
    progress_log.section = SECTION_NONE;
    EXPECT_EQ(c.suppressed, 2);
    EXPECT_FALSE(has(out, "xml version"));
    EXPECT_FALSE(has(out, "gco id"));
    EXPECT_TRUE(has(out, "2 ZID Read messages have been suppressed")) << out;
    // The row of dots belongs to the text form and must not show up here.
    EXPECT_FALSE(has(out, "........... 2"));
    // rfind with position 0 can match only at the start, so this asks whether the text begins with
    // the renamed root.
    EXPECT_EQ(out.rfind("<kw_progress_sub>\n", 0), 0u) << out;
    // The closing tag has 18 characters and the newline makes 19. The root is renamed because the
    // copied text lands inside the root of the run's own progress file.
    EXPECT_EQ(out.substr(out.size() - 19), "</kw_progress_sub>\n");
    EXPECT_TRUE(summary_obtained(c.summary));
    EXPECT_EQ(c.summary.failures, 0);
}

// A count of -1 means the number was not read. The face counts start at 0, so they cannot tell not
// read from none.
struct Summary_Case {
    const char* name;
    std::string text;
    bool xml;
    bool obtained;
    int bsolids, successes, failures, faces_ok, faces_failed;
};

TEST_F(Progress_Copy_Test, TheSummaryIsReadAtItsColumnsAndAShortLineIsNoSummary)
{
    // The count line holds a 1 where the first number is expected but ends before column 16. The
    // first number must then be dropped too: the expected counts are -1 for all three, not 1 and
    // two gaps.
    const std::string short_text = "|------|\n|     Solid Processing Summary |\n|---|\n| B |\n"
                                   "|---|\n|      1\n";
    // The same rule in XML, where the middle element has no number. The values 1 and 0 around it
    // are readable and still not kept.
    const std::string short_xml =
        "<Solid_Processing_Summary>\n"
        "<B_Solid Description=\"Number of B Solids processed\"> 1 </B_Solid>\n"
        "<B_Solid Description=\"Number of B Solids successful\">\n"
        "<B_Solid Description=\"Number of B Solids failed\"> 0 </B_Solid>\n";
    // Reading the counts and obtaining the summary are two questions. For two solids the counts
    // come back as 2, 2 and 0, yet the summary does not count as obtained, because the converter
    // is run for one solid at a time.
    const Summary_Case cases[] = {
        {"one success", text_summary(1, 1, 0), false, true, 1, 1, 0, 0, 0},
        {"one failure with its faces", text_summary(1, 0, 1, 4, 2), false, true, 1, 0, 1, 4, 2},
        {"two solids", text_summary(2, 2, 0), false, false, 2, 2, 0, 0, 0},
        {"a count line shorter than column 16", short_text, false, false, -1, -1, -1, 0, 0},
        {"no summary", "INFO : nothing\n", false, false, -1, -1, -1, 0, 0},
        {"xml success", xml_summary(1, 1, 0), true, true, 1, 1, 0, 0, 0},
        {"xml failure", xml_summary(1, 0, 1), true, true, 1, 0, 1, 0, 0},
        {"xml successes line too short", short_xml, true, false, -1, -1, -1, 0, 0},
    };
    for (const Summary_Case& c : cases) {
        Progress_Copy_Options o = text_brep();
        if (c.xml) o.form = Progress_Form::xml;
        std::string out;
        const Converter_Summary s = copy(c.text, o, &out).summary;
        EXPECT_EQ(summary_obtained(s), c.obtained) << c.name;
        EXPECT_EQ(s.bsolids, c.bsolids) << c.name;
        EXPECT_EQ(s.successes, c.successes) << c.name;
        EXPECT_EQ(s.failures, c.failures) << c.name;
        EXPECT_EQ(s.faces_ok, c.faces_ok) << c.name;
        EXPECT_EQ(s.faces_failed, c.faces_failed) << c.name;
        EXPECT_EQ(out, c.text) << c.name; // every summary line is copied once
    }
}

TEST_F(Progress_Copy_Test, TheTransmitFileIsMarkedMadeByItsLineInTheTextForm)
{
    std::string out;
    // The same options are changed step by step, so the last check runs with brep and read_summary
    // both off.
    Progress_Copy_Options o = text_brep();
    EXPECT_TRUE(
        copy("INFO : ParaSolids file created - b.xmt_txt\n", o, &out).summary.transmit_made);
    o.brep = false; // any kind of solid
    EXPECT_TRUE(
        copy("INFO : ParaSolids file created - b.xmt_txt\n", o, &out).summary.transmit_made);
    o.read_summary = false; // print_solid_summary off: nothing is read
    const Progress_Copy c =
        copy("INFO : ParaSolids file created\n" + text_summary(1, 1, 0), o, &out);
    // The text holds both the line about the created file and a good summary, so the two false
    // results come from the option and not from the input.
    EXPECT_FALSE(c.summary.transmit_made);
    EXPECT_FALSE(c.summary.read);
}

TEST(Converter_Columns, AnIntegerIsReadOnlyWhereTheLineReachesItsColumn)
{
    // Starts at a value that appears in none of the lines, which shows that the first call really
    // stored the 1.
    int v = 99;
    EXPECT_TRUE(read_column("|      1      |", 1, &v));
    EXPECT_EQ(v, 1);
    EXPECT_FALSE(read_column("|      1", 16, &v));
    // Sixteen characters fill columns 0 to 15, so column 16 lies one past the end. The next line
    // is longer by two and has -7 starting exactly there.
    EXPECT_FALSE(read_column("0123456789012345", 16, &v)); // ends just before the column
    EXPECT_TRUE(read_column("0123456789012345-7", 16, &v));
    EXPECT_EQ(v, -7);
    EXPECT_FALSE(read_column("                x", 3, &v));
    // Twenty digits do not fit an int. The reader reports that as no number and does not hand back
    // a clipped value.
    EXPECT_FALSE(read_column(" 99999999999999999999", 0, &v));
}

// ---- the temporary files

TEST_F(Converter_Test, EachSolidGetsAPrivateFolderOfItsOwn)
{
    // Both sets of names exist at the same time, so the second cannot simply reuse a folder that
    // the first gave back. The process id in the base name is the same for both; the folder is
    // what keeps them apart.
    Solid_Temp_Names a, b;
    ASSERT_TRUE(make_solid_temp_names(&a));
    ASSERT_TRUE(make_solid_temp_names(&b));
    EXPECT_NE(a.folder, b.folder);
    EXPECT_EQ(a.folder.rfind(temp_ + "/kwcug", 0), 0u) << a.folder;
    EXPECT_EQ(a.base, a.folder + "/kwcug_" + std::to_string(getpid()));
    struct stat st;
    ASSERT_EQ(stat(a.folder.c_str(), &st), 0);
    // The owner has full rights, and group and others have none.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    remove_solid_temp_folder(a);
    remove_solid_temp_folder(b);
    EXPECT_TRUE(entries(temp_).empty());
}

TEST_F(Converter_Test, SplitFilesAreTakenUpToTheFirstMissingNumber)
{
    const std::string base = path("b");
    // Number 04 is left out, so the count stops at 03 and b-05 is neither taken nor deleted. The
    // names with _ge are the post-processor's results, for the split files and for the single one,
    // and go with the second delete call.
    for (const char* n : {"b.xmt_txt", "b-01.xmt_txt", "b-02.xmt_txt", "b-03.xmt_txt",
                          "b-05.xmt_txt", "b-01_ge.xmt_txt", "b-02_ge.xmt_txt", "b_ge.xmt_txt"})
        write_text(path(n), "x");
    EXPECT_EQ(split_transmit_numbers(base), (std::vector<int>{1, 2, 3}));
    delete_transmit_files(base);
    delete_processed_files(base);
    std::vector<std::string> left = entries(dir_);
    // A directory is listed in no fixed order. The other two entries left, bin and tmp, are
    // folders of the fixture.
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"b-05.xmt_txt", "bin", "tmp"}));
}

// ---- the writer with a converter of the test's own

class Solid_Writer_Test : public Converter_Test {
protected:
    // The base class comes first because path() and the session are in use right after it. The new
    // part gives the writer something to import into; it is created with the cube's model still
    // untouched.
    void SetUp() override
    {
        Converter_Test::SetUp();
        ASSERT_EQ(closed_breps::build_cube(10.0, &cube_), 0);
        ASSERT_EQ(UF_PART_new(path("solid.prt").c_str(), UF_PART_METRIC, &part_), 0);
    }

    // The tag is optional for tests that look only at the status and the log. The slot count is
    // read at the call, so slots a test has added to the cube are included.
    int write(int id, std::string* text, tag_t* tag = nullptr)
    {
        tag_t t = NULL_TAG;
        int r = 0;
        *text = messages([&] { r = wr_solid_ug(cube_.slots(), cube_.block.num_ents, id, &t); });
        if (tag != nullptr) *tag = t;
        return r;
    }

    // The folders the writer left in KWC_TEMP_DIR, and their files.
    std::vector<std::string> left_in_temp()
    {
        // A folder is listed with a slash and its files follow it. One folder holding one file
        // gives two entries, with the file at index 1. It looks one level deep, which is how the
        // writer lays out its files.
        std::vector<std::string> all;
        for (const std::string& f : entries(temp_)) {
            all.push_back(f + "/");
            for (const std::string& g : entries(temp_ + "/" + f)) all.push_back(f + "/" + g);
        }
        return all;
    }

    closed_breps::Brep_Model cube_;
    tag_t part_ = NULL_TAG;
    // Takes the log of a write whose text a test does not look at.
    std::string converter_text_;
};

// No converter is put in place, so the lookup gives a path with nothing behind it. The neutral
// file was already written at that point and must go again, and the solid still gets its record,
// with success 0.
TEST_F(Solid_Writer_Test, AMissingConverterIsNamedAndTheNeutralFileDeleted)
{
    std::string text;
    EXPECT_EQ(write(cube_.solid_id, &text), -1);
    EXPECT_TRUE(has(text, "ERROR : ZID->PS Converter (" + converter_path() + ") not found \n"));
    EXPECT_TRUE(has(text, "ERROR : The environment variable KWC_LOAD_LIB needs setting to the "
                          "location \n"));
    EXPECT_TRUE(has(text, "ERROR : of the hexmend381.exe executable, for example  "
                          "/opt/quillon/bin \n"));
    EXPECT_EQ(run_status.write_status, 1);
    EXPECT_TRUE(left_in_temp().empty());
    ASSERT_EQ(solid_outcomes.bsolids.size(), 1u);
    EXPECT_EQ(solid_outcomes.bsolids[0].success, 0);
    EXPECT_EQ(solid_outcomes.bsolids[0].gco_id, cube_.solid_id);
}

// The command is built with quotes for the log, but the child is started from a list of arguments,
// where quotes would become part of the file names. The script's own log shows the paths bare, and
// the run's log shows them quoted. Exit code 4 ends the write before an import.
TEST_F(Solid_Writer_Test, TheChildGetsTheArgumentsWithoutTheirQuotes)
{
    fake_converter(run_of(4, "INFO : nothing applicable\n"));
    std::string text;
    EXPECT_EQ(write(cube_.solid_id, &text), -1);
    const std::vector<std::string> a = logged_arguments();
    // Five fixed items and the eleven default words. The whole vector must be there before the
    // entries are picked out by index.
    ASSERT_EQ(a.size(), 16u) << read_text(path("args.log"));
    EXPECT_EQ(a[0], converter_path());
    EXPECT_EQ(a[1], a[2] + ".gco");
    EXPECT_EQ(a[2].rfind(temp_ + "/kwcug", 0), 0u) << a[2];
    EXPECT_EQ(a[3], "progress_file");
    EXPECT_EQ(a[4], path("run.la6"));
    EXPECT_EQ(std::vector<std::string>(a.begin() + 5, a.end()), default_tail);
    // The log line names every argument as it was built.
    EXPECT_TRUE(has(text, "INFO : Invoking ZID->PS converter with the command : \"" +
                              converter_path() + "\" \"" + a[1] + "\" \"" + a[2] +
                              "\" progress_file \"" + a[4] + "\" " + joined(default_tail) + "\n"))
        << text;
    EXPECT_TRUE(
        has(text, "No applicable entities found number 4 in HEXMEND for solid conversion\n"));
}

// The script exits with 530, of which 18 arrives, so the message says number 18. Neither the code
// nor the progress file tells of a transmit file, and the journal shows that NX was not even asked
// to import one.
TEST_F(Solid_Writer_Test, KeyInUseWithoutATransmitFileImportsNothing)
{
    fake_converter(run_of(530, "INFO : conversion of b.gco\n"));
    // Cleared right before the write, so that calls made while setting up cannot be taken for the
    // writer's.
    nx_journal_clear();
    std::string text;
    EXPECT_EQ(write(cube_.solid_id, &text), -1);
    EXPECT_TRUE(has(text, "SAVMOD - key_in_use error number 18 in HEXMEND for solid conversion\n"))
        << text;
    EXPECT_FALSE(has(nx_journal_text(), "UF_PS_import_data"));
    EXPECT_FALSE(has(text, "ERROR : code "));
    EXPECT_EQ(run_status.write_status, 1);
    EXPECT_TRUE(left_in_temp().empty());
}

// The same code 18, but this time the progress file has the line that a transmit file was created,
// and that outweighs the code. The script leaves no such file, so the attempt shows up as an error
// about the file it looked for.
TEST_F(Solid_Writer_Test, AnyExitCodeImportsWhenTheProgressFileSaysTheTransmitFileWasMade)
{
    fake_converter(run_of(18, "INFO : ParaSolids file created - b.xmt_txt\n"));
    std::string text;
    EXPECT_EQ(write(cube_.solid_id, &text), -1);
    // The import is tried: here there is no file to take.
    EXPECT_TRUE(has(text, "ERROR : locating split PS file (")) << text;
    EXPECT_TRUE(has(text, "-01.xmt_txt) to import into NX\n"));
    EXPECT_EQ(run_status.write_status, 1);
}

TEST_F(Solid_Writer_Test, AConverterThatCannotBeStartedIsAFailure)
{
    fake_converter(run_of(0, ""));
    // The file is there but may not be executed, so the search succeeds and starting it fails.
    // This leads to a different message than a converter that was not found.
    ASSERT_EQ(chmod(converter_path().c_str(), 0644), 0);
    std::string text;
    EXPECT_EQ(write(cube_.solid_id, &text), -1);
    EXPECT_TRUE(has(text, "ERROR : ZID->PS converter cannot be invoked - system error\n"
                          "ERROR : This is usually caused by lack of processes "
                          "ERROR : - try closing some processes and resubmit job.\n"))
        << text;
    EXPECT_EQ(run_status.write_status, 1);
    EXPECT_TRUE(left_in_temp().empty());
}

// The summary speaks of two solids where one was sent. It therefore does not count as obtained and
// success stays 0, but its numbers are repeated in the warning and its face counts, 3 and 1, still
// go into the solid's record.
TEST_F(Solid_Writer_Test, TheConvertersProgressIsCopiedAndItsSummaryWarnedAbout)
{
    fake_converter(run_of(4, "INFO : start\ngco id 0 - brep read\ngco id 1 - face read\n" +
                                 text_summary(2, 1, 1, 3, 1)));
    open_solid_environment.debug_fix_solid = true;
    std::string text;
    EXPECT_EQ(write(cube_.solid_id, &text), -1);
    EXPECT_TRUE(has(text, "INFO : start\nINFO : ........... 2 ZID Read messages have been "
                          "suppressed \n|---"))
        << text;
    EXPECT_TRUE(has(text, "WARNING : Solid Summary not obtained from HEXMEND conversion\n"
                          "WARNING : No of BSolids = 2 No of successes = 1 No failed 1 \n"));
    // DEBUG_FIX_SOLID keeps the neutral file of a solid without its summary.
    const std::vector<std::string> left = left_in_temp();
    // The private folder and the one file in it.
    ASSERT_EQ(left.size(), 2u);
    EXPECT_EQ(left[1].substr(left[1].size() - 4), ".gco");
    ASSERT_EQ(solid_outcomes.bsolids.size(), 1u);
    EXPECT_EQ(solid_outcomes.bsolids[0].faces_ok, 3);
    EXPECT_EQ(solid_outcomes.bsolids[0].faces_failed, 1);
    EXPECT_EQ(solid_outcomes.bsolids[0].success, 0);
}

// The converter's summary is a good one here. With the setting off it is not read, the counts keep
// their -1, and the warning follows as if there had been none.
TEST_F(Solid_Writer_Test, WithoutPrintSolidSummaryEveryBrepIsWarnedAbout)
{
    nx_write_settings.print_solid_summary = 0;
    fake_converter(run_of(4, text_summary(1, 1, 0)));
    std::string text;
    write(cube_.solid_id, &text);
    EXPECT_TRUE(has(text, "WARNING : No of BSolids = -1 No of successes = -1 No failed -1 \n"));
    EXPECT_TRUE(left_in_temp().empty());
}

// A progress file that is not there is an error in the log, and the summary counts stay at -1 as
// well.
TEST_F(Solid_Writer_Test, AProgressFileThatCannotBeOpenedIsAnError)
{
    fake_converter(run_of(4, ""));
    // The converter leaves no progress file where it was asked to write one.
    script(converter_path(), "exit 4\n");
    std::string text;
    write(cube_.solid_id, &text);
    EXPECT_TRUE(has(text, "ERROR : opening ZID->PS progress file for B-Rep solid \n"));
    EXPECT_TRUE(has(text, "WARNING : No of BSolids = -1 No of successes = -1 No failed -1 \n"));
}

// No converter is in place, so this follows an early return. The closing line with the value
// returned has to be the last text even then.
TEST_F(Solid_Writer_Test, TheRoutineTraceFramesEveryReturn)
{
    nx_write_settings.dev_debug = 1;
    std::string text;
    write(cube_.solid_id, &text);
    EXPECT_EQ(text.rfind("DEBG : Begin wr_solid_ug\n", 0), 0u);
    const std::string end = "DEBG : End wr_solid_ug [-1]\n";
    ASSERT_GE(text.size(), end.size());
    EXPECT_EQ(text.substr(text.size() - end.size()), end);
}

// A slot of the kind with no record: the converter is told which solid of the shared file to take.
int add_solid_slot(closed_breps::Brep_Model& m, int type)
{
    GCO_Block& b = m.block;
    // Growing may move the slot array, so it is done before the slot is taken, and b.gco_data is
    // read again for every access below.
    if (b.num_ents >= b.max_ents) {
        EXPECT_EQ(expand_gco_block(&b, 4), 0);
    }
    // The new slot is the one just past the old end, and the count grows with it.
    const int id = b.num_ents++;
    b.gco_data[id].header =
        create_entity_header(GCO_HEADER_FULL, type, 1, GCO_REALM_MODEL, 'y', 'y', GCO_USAGE_NORMAL);
    b.gco_data[id].entity = nullptr;
    b.gco_data[id].he_id = id;
    // No NX object belongs to it yet.
    b.gco_data[id].tg_id = GCO_ID_NONE;
    return id;
}

// The kinds other than B-reps share a neutral file that holds them all, and the from and to words
// select the solid. Both runs must name the same file but a different id. It outlives the single
// write, so the folder and the file are still there until delete_solid_temp_files() is called.
TEST_F(Solid_Writer_Test, OtherKindsShareOneNeutralFileUntilTheDriverDeletesIt)
{
    const int psol = add_solid_slot(cube_, GCO_PSOL);
    const int fsol = add_solid_slot(cube_, GCO_FSOL);
    fake_converter(run_of(4, ""));
    std::string text;
    EXPECT_EQ(write(psol, &text), -1);
    const std::vector<std::string> first = logged_arguments();
    EXPECT_TRUE(has(text, "No applicable entities found number 4"));
    EXPECT_EQ(write(fsol, &text), -1);
    const std::vector<std::string> second = logged_arguments();
    ASSERT_GT(first.size(), 12u);
    ASSERT_EQ(first.size(), second.size());
    EXPECT_EQ(first[1], second[1]); // one base.gco
    // After the five fixed items come nocheck, pstolmodel, 3 and brep_prep at 5 to 8, so from
    // stands at 9 and psver at 13.
    EXPECT_EQ(joined(std::vector<std::string>(first.begin() + 9, first.begin() + 14)),
              "from " + std::to_string(psol) + " to " + std::to_string(psol) + " psver");
    EXPECT_EQ(joined(std::vector<std::string>(second.begin() + 9, second.begin() + 14)),
              "from " + std::to_string(fsol) + " to " + std::to_string(fsol) + " psver");
    // Outcomes are kept per B-rep; these two kinds add no record.
    EXPECT_TRUE(solid_outcomes.bsolids.empty());
    EXPECT_EQ(left_in_temp().size(), 2u); // the folder and its base.gco
    delete_solid_temp_files();
    EXPECT_TRUE(left_in_temp().empty());
}

// Both solids use the same base name, so split files left by the first would look like the
// second's own. The first converter leaves two files that are no transmit files, and the second
// leaves none while claiming it did. The error about a file that cannot be located shows that the
// old ones were gone.
TEST_F(Solid_Writer_Test, AnotherSolidsTransmitFilesAreNeverImported)
{
    const int psol = add_solid_slot(cube_, GCO_PSOL);
    const int fsol = add_solid_slot(cube_, GCO_FSOL);
    write_text(path("stale.xmt_txt"), "not a transmit file\n");
    fake_converter(run_of(18, "INFO : ParaSolids file created\n",
                          {path("stale.xmt_txt"), path("stale.xmt_txt")}, true));
    std::string text;
    write(psol, &text);
    // The second converter makes nothing: the first one's split files are gone before it runs.
    fake_converter(run_of(18, "INFO : ParaSolids file created\n"));
    write(fsol, &text);
    EXPECT_TRUE(has(text, "-01.xmt_txt) to import into NX\n")) << text;
    EXPECT_FALSE(has(text, "will be imported to NX"));
    delete_solid_temp_files();
}

// A point is not a solid, but the type does not stop the write. It is reported, sets the write
// status and takes the path of the shared neutral file, which the from word in the arguments
// confirms.
TEST_F(Solid_Writer_Test, AnInvalidSolidTypeIsReportedAndGoesOnAsAnotherKind)
{
    const int point = add_solid_slot(cube_, GCO_POINT);
    fake_converter(run_of(4, ""));
    std::string text;
    EXPECT_EQ(write(point, &text), -1);
    EXPECT_TRUE(
        has(text, "ERROR : Invalid Solid type found -- " + std::to_string(GCO_POINT) + "\n"));
    EXPECT_EQ(logged_arguments().at(9), "from");
    EXPECT_EQ(run_status.write_status, 1);
    delete_solid_temp_files();
}

TEST_F(Solid_Writer_Test, AFailedCopyOfTheBrepSetsTheWriteStatus)
{
    // A point where an edge's curve should be: the compact copy refuses it.
    const int point = add_solid_slot(cube_, GCO_POINT);
    cube_.slots()[point].entity = create_point(GCO_POINT_XYZ, 1.0, 2.0, 3.0);
    int edge = -1;
    // Takes the first edge of the cube; which one it is does not matter. Slots without a header
    // are passed over, and the search ends as soon as an edge is found.
    for (int i = 0; i < cube_.block.num_ents && edge < 0; ++i)
        if (cube_.slots()[i].header != nullptr && cube_.slots()[i].header->entity_type == GCO_EDGE)
            edge = i;
    ASSERT_GE(edge, 0);
    // Redirects the edge to the point, so the model still has a valid id there but one of the
    // wrong kind.
    cube_.rec<GCO_Edge>(edge)->curvid = point;
    std::string text;
    EXPECT_EQ(write(cube_.solid_id, &text), -1);
    EXPECT_TRUE(has(text, "ERROR : in copying of brep solid for UG\n")) << text;
    EXPECT_EQ(run_status.write_status, 1);
    // The failure comes before the solid is entered in the outcomes, unlike a missing converter,
    // which leaves a record with success 0.
    EXPECT_TRUE(solid_outcomes.bsolids.empty());
    EXPECT_TRUE(left_in_temp().empty());
}

TEST_F(Solid_Writer_Test, AFailedWriteOfTheNeutralFileSetsTheWriteStatus)
{
    fake_converter(run_of(0, ""));
    // Files can grow no further than the progress file already is: base.gco cannot be written.
    struct rlimit before;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
    // A write beyond the limit raises SIGXFSZ, which ends the process by default. Ignored, the
    // write call fails with an error instead, and that is the failure the writer has to notice.
    void (*handler)(int) = std::signal(SIGXFSZ, SIG_IGN);
    std::string text;
    int r = 0;
    text = messages([&] {
        struct rlimit small = before;
        // Only the soft limit is lowered. The hard limit stays, so a process without special
        // rights can raise it again afterwards.
        small.rlim_cur = 64;
        setrlimit(RLIMIT_FSIZE, &small);
        r = wr_solid_ug(cube_.slots(), cube_.block.num_ents, cube_.solid_id, nullptr);
        // Raised again inside the lambda, because messages() and the checks may have to write
        // files of their own.
        setrlimit(RLIMIT_FSIZE, &before);
    });
    std::signal(SIGXFSZ, handler);
    EXPECT_EQ(r, -1);
    EXPECT_EQ(run_status.write_status, 1);
    EXPECT_TRUE(left_in_temp().empty());
    // The fake converter logs its arguments when it runs, so a log that does not exist shows it
    // was not started.
    EXPECT_FALSE(file_exists(path("args.log").c_str())); // no converter ran
}

} // namespace

// ---- the writer with the converter's double

class Solid_Double_Test : public Solid_Writer_Test {
protected:
    void SetUp() override
    {
        Solid_Writer_Test::SetUp();
        cube_.rec<GCO_Brep>(cube_.solid_id)->complet = 0; // closed: not read back as open
        // Has to follow the base class's set-up, which points the lookup at the test's own folder,
        // and the environment has to be read again for it to count.
        setenv("KWC_LOAD_LIB", QUILLON_BINARY_DIR "/tools/doubles", 1);
        read_converter_environment();
    }

    // The live bodies of the work part.
    std::vector<tag_t> bodies()
    {
        std::vector<tag_t> found;
        tag_t object = NULL_TAG;
        while (UF_OBJ_cycle_objs_in_part(part_, UF_solid_type, &object) == 0 &&
               object != NULL_TAG) {
            // Faces and edges turn up in this cycle as well, so only the body subtype is kept.
            int type = 0, subtype = 0;
            if (UF_OBJ_ask_type_and_subtype(object, &type, &subtype) == 0 &&
                subtype == UF_solid_body_subtype)
                found.push_back(object);
        }
        return found;
    }
};

// The plain run from end to end: the tag handed back is the one body in the part, the record says
// success, the summary was read and the temporary folder is gone.
TEST_F(Solid_Double_Test, ACubeComesBackAsOneBodyAndNothingIsLeftBehind)
{
    std::string text;
    tag_t body = NULL_TAG;
    EXPECT_EQ(write(cube_.solid_id, &text, &body), 0) << text;
    EXPECT_NE(body, NULL_TAG);
    EXPECT_EQ(bodies(), std::vector<tag_t>{body});
    EXPECT_EQ(run_status.write_status, 0) << text;
    ASSERT_EQ(solid_outcomes.bsolids.size(), 1u);
    EXPECT_EQ(solid_outcomes.bsolids[0].success, 1);
    EXPECT_TRUE(has(text, "ParaSolids file created"));
    EXPECT_FALSE(has(text, "Solid Summary not obtained"));
    EXPECT_TRUE(left_in_temp().empty());
}

// Code 1 is reported and sets the write status, but it does not stop the import. The call returns
// 0 and gives a body while the run as a whole is marked as having had errors.
TEST_F(Solid_Double_Test, WriteErrorsStillImport)
{
    setenv("QUILLON_HEXMEND_EXIT", "1", 1);
    std::string text;
    tag_t body = NULL_TAG;
    EXPECT_EQ(write(cube_.solid_id, &text, &body), 0) << text;
    EXPECT_TRUE(has(text, "Write errors number 1 in HEXMEND for solid conversion\n"));
    EXPECT_EQ(run_status.write_status, 1);
    EXPECT_NE(body, NULL_TAG);
    EXPECT_EQ(bodies().size(), 1u);
}

// The double leaves no file and ends with 530. The part must stay empty, and the log shows the
// code as 18.
TEST_F(Solid_Double_Test, KeyInUseWithoutOutputImportsNothing)
{
    setenv("QUILLON_HEXMEND_EXIT", "530", 1);
    setenv("QUILLON_HEXMEND_NO_OUTPUT", "1", 1);
    std::string text;
    EXPECT_EQ(write(cube_.solid_id, &text), -1);
    EXPECT_TRUE(has(text, "SAVMOD - key_in_use error number 18 in HEXMEND for solid conversion\n"));
    EXPECT_TRUE(bodies().empty());
    EXPECT_EQ(run_status.write_status, 1);
    EXPECT_TRUE(left_in_temp().empty());
}

// A summary that cannot be read does not cost the body: the write returns 0 in both forms. The
// solid is still recorded without success, as there is nothing to confirm it.
TEST_F(Solid_Double_Test, AShortSummaryLineIsNoSummary)
{
    for (bool xml : {false, true}) {
        setenv("QUILLON_HEXMEND_SHORT_SUMMARY", "1", 1);
        progress_log.xml_mode = xml ? 1 : 0;
        progress_log.section = xml ? SECTION_WRITE_LEG : SECTION_NONE;
        std::string text;
        EXPECT_EQ(write(cube_.solid_id, &text), 0) << text;
        progress_log.xml_mode = 0;
        progress_log.section = SECTION_NONE;
        EXPECT_TRUE(has(text, "Solid Summary not obtained from HEXMEND conversion")) << xml;
        // The second pass adds a second record, so the newest one is taken.
        EXPECT_EQ(solid_outcomes.bsolids.back().success, 0);
    }
}

// Of the cube's six faces two are reported as failed and four as good. The body is imported and
// the write gives 0, but the record does not call the solid a success.
TEST_F(Solid_Double_Test, FailedFacesAreCountedAgainstTheSolid)
{
    setenv("QUILLON_HEXMEND_FAILED_FACES", "2", 1);
    std::string text;
    EXPECT_EQ(write(cube_.solid_id, &text), 0) << text;
    ASSERT_EQ(solid_outcomes.bsolids.size(), 1u);
    EXPECT_EQ(solid_outcomes.bsolids[0].success, 0);
    EXPECT_EQ(solid_outcomes.bsolids[0].faces_failed, 2);
    EXPECT_EQ(solid_outcomes.bsolids[0].faces_ok, 4);
}

TEST_F(Solid_Double_Test, ThePostProcessorGetsItsInputAndOutputAsTwoArguments)
{
    // A program whose name a shell would split into two commands.
    const std::string processor = bin_ + "/ge proc;exit 7";
    // The link gives the double this awkward name. Run through a shell, the text would start a
    // program called ge and then exit with 7; started directly, it is one file name.
    ASSERT_EQ(symlink(QUILLON_BINARY_DIR "/tools/doubles/ge_proc_copy", processor.c_str()), 0);
    setenv("KWC_GE_PROC", processor.c_str(), 1);
    setenv("QUILLON_GE_PROC_ARGS_LOG", path("ge.log").c_str(), 1);
    read_converter_environment();
    std::string text;
    EXPECT_EQ(write(cube_.solid_id, &text), 0) << text;
    const std::vector<std::string> a = lines_of(read_text(path("ge.log")));
    ASSERT_EQ(a.size(), 3u);
    // The ending .xmt_txt has eight characters. Cutting it off and adding _ge.xmt_txt turns
    // b.xmt_txt into b_ge.xmt_txt, the output name expected as the second argument.
    EXPECT_EQ(a[1].substr(a[1].size() - 8), ".xmt_txt");
    EXPECT_EQ(a[2], a[1].substr(0, a[1].size() - 8) + "_ge.xmt_txt");
    EXPECT_TRUE(has(text, "INFO : User Supplied ParaSolid Processor is :-" + processor + "\n"));
    EXPECT_TRUE(has(text, "INFO : Invoking User Supplied Processor with the command : " +
                              processor + " " + a[1] + " " + a[2] + "\n"));
    EXPECT_TRUE(has(text, "INFO : User Supplied Processor successfully invoked \n"));
    EXPECT_TRUE(has(text, "INFO : User processed ParaSolid file will be imported to NX\n"));
    EXPECT_EQ(bodies().size(), 1u);
    EXPECT_TRUE(left_in_temp().empty());
}

// The processor fails with 3, so its output is not taken. The converter's own file is still there
// and is imported in its place: the body arrives, and the failure shows in the log and the write
// status.
TEST_F(Solid_Double_Test, AFailingPostProcessorLeavesTheConvertersFileToImport)
{
    setenv("KWC_GE_PROC", QUILLON_BINARY_DIR "/tools/doubles/ge_proc_copy", 1);
    setenv("QUILLON_GE_PROC_EXIT", "3", 1);
    read_converter_environment();
    std::string text;
    EXPECT_EQ(write(cube_.solid_id, &text), 0) << text;
    EXPECT_TRUE(has(text, "ERROR : 3 in User Supplied Processor for B-Rep solid \n"));
    EXPECT_FALSE(has(text, "User processed ParaSolid file will be imported"));
    EXPECT_EQ(run_status.write_status, 1);
    EXPECT_EQ(bodies().size(), 1u);
}

TEST_F(Solid_Double_Test, EverySplitFileIsImportedAndDeleted)
{
    // One transmit file of the double's, kept, stands for each of three split files.
    setenv("KWC_NO_DEL_PS_FILES", "1", 1);
    read_converter_environment();
    std::string text;
    ASSERT_EQ(write(cube_.solid_id, &text), 0) << text;
    const std::vector<std::string> kept = left_in_temp();
    std::string transmit;
    // The length is checked first because substr would throw for a name shorter than the ending.
    for (const std::string& f : kept)
        if (f.size() > 8 && f.substr(f.size() - 8) == ".xmt_txt") transmit = temp_ + "/" + f;
    ASSERT_FALSE(transmit.empty());
    // Moved out of the temporary folder, so that the last check can expect no transmit file there
    // at all.
    ASSERT_EQ(std::rename(transmit.c_str(), path("cube.xmt_txt").c_str()), 0);
    unsetenv("KWC_NO_DEL_PS_FILES");
    // Back to the folder where fake_converter() puts its script, as the set-up of this class had
    // pointed to the double.
    setenv("KWC_LOAD_LIB", bin_.c_str(), 1);
    read_converter_environment();
    // The first write has already put one body into the part, so the three split files are counted
    // on top of it.
    const size_t before = bodies().size();

    fake_converter(run_of(0, text_summary(1, 1, 0),
                          {path("cube.xmt_txt"), path("cube.xmt_txt"), path("cube.xmt_txt")},
                          true));
    EXPECT_EQ(write(cube_.solid_id, &text), 0) << text;
    EXPECT_EQ(bodies().size(), before + 3);
    EXPECT_EQ(occurrences(text, "INFO : ParaSolid split file ("), 3);
    EXPECT_TRUE(has(text, "-03.xmt_txt) will be imported to NX\n"));
    // Only the neutral file of the first write is left: every split file went.
    for (const std::string& f : left_in_temp())
        EXPECT_EQ(f.find(".xmt_txt"), std::string::npos) << f;
}

// ---- what the bodies will get

TEST_F(Solid_Writer_Test, TheBodiesColourDensityNameAndRangeComeFromTheSolid)
{
    // One colour on all faces is what gives the body a colour of its own, so none may be left out.
    for (int face : cube_.face_ids) ASSERT_EQ(add_colour_attribute(cube_.slots(), face, 5, 42), 0);
    // The outer blanks are dropped and the inner one becomes an underscore, which gives my_solid.
    ASSERT_EQ(add_tag_attribute(cube_.slots(), cube_.solid_id, "  my solid "), 0);
    ASSERT_EQ(add_named_double_attribute(cube_.slots(), cube_.solid_id, GCO_ATTR_DENSITY_CODE,
                                         "DENSITY", 7.8),
              0);
    // Names are what the tracking is for: with this on, the range of ids that belong to the solid
    // is worked out as well.
    nx_write_settings.write_names = 1;
    Imported_Solid s;
    std::string text;
    // The line with the range is trace output and needs the debug switches; the values in the
    // result do not depend on it.
    nx_write_environment.debug = true;
    progress_log.debug_on = 1;
    text = messages(
        [&] { prepare_imported_solid(cube_.slots(), cube_.block.num_ents, cube_.solid_id, &s); });
    EXPECT_EQ(std::string(s.kind_word), "B-Rep");
    EXPECT_TRUE(s.has_colour);
    EXPECT_EQ(s.colour, 42); // an NX colour number is taken as it is
    EXPECT_TRUE(s.has_density);
    EXPECT_DOUBLE_EQ(s.density, 7.8);
    EXPECT_TRUE(s.has_name);
    EXPECT_EQ(s.name_base, "my_solid");
    EXPECT_TRUE(s.tracking);
    // The solid sits in slot 0 and the cube fills the block, so its range runs from the first slot
    // to the last.
    EXPECT_EQ(s.lowest, 0);
    EXPECT_EQ(s.highest, cube_.block.num_ents - 1);
    EXPECT_EQ(text, "<SURF_CHCK> - gco solid 0 ranges (0 - " +
                        std::to_string(cube_.block.num_ents - 1) + ")\n");

    // Faces of two colours give the bodies none; another kind takes its own colour mapped to NX
    // (CATIA code 3 is NX colour 2), and no density.
    ASSERT_EQ(set_colour_attribute(cube_.slots(), cube_.face_ids[0], 5, 43), 0);
    const int psol = add_solid_slot(cube_, GCO_PSOL);
    ASSERT_EQ(add_colour_attribute(cube_.slots(), psol, 1, 3), 0);
    // A density is attached on purpose, to show that it is ignored for a kind other than a B-rep.
    ASSERT_EQ(add_named_double_attribute(cube_.slots(), psol, GCO_ATTR_DENSITY_CODE, "DENSITY", 2),
              0);
    Imported_Solid b, p;
    messages([&] {
        prepare_imported_solid(cube_.slots(), cube_.block.num_ents, cube_.solid_id, &b);
        prepare_imported_solid(cube_.slots(), cube_.block.num_ents, psol, &p);
    });
    EXPECT_FALSE(b.has_colour);
    EXPECT_EQ(std::string(p.kind_word), "Primitive");
    EXPECT_TRUE(p.has_colour);
    EXPECT_EQ(p.colour, 2);
    EXPECT_FALSE(p.has_density);
    EXPECT_FALSE(p.has_name);

    // A negative colour value is no colour; an NX colour number is kept as it is.
    for (const auto& [kind, value, has, colour] :
         {std::tuple{1, -1, false, 0}, std::tuple{5, 42, true, 42}}) {
        SCOPED_TRACE(value);
        ASSERT_EQ(set_colour_attribute(cube_.slots(), psol, kind, value), 0);
        Imported_Solid q;
        messages([&] { prepare_imported_solid(cube_.slots(), cube_.block.num_ents, psol, &q); });
        EXPECT_EQ(q.has_colour, has);
        if (has) {
            EXPECT_EQ(q.colour, colour);
        }
    }
}

// The converter reports full success, with exit code 0 and a good summary, and NX then rejects the
// file. The record must end with success 0, so it follows the import and not just the summary.
TEST_F(Solid_Writer_Test, AFailedImportNamesItsCode)
{
    write_text(path("bad.xmt_txt"), "not a transmit file\n");
    fake_converter(run_of(0, text_summary(1, 1, 0), {path("bad.xmt_txt")}));
    std::string text;
    EXPECT_EQ(write(cube_.solid_id, &text), -1);
    EXPECT_TRUE(has(text, "ERROR : in Importing of B-Rep solid for NX\nERROR : code ")) << text;
    EXPECT_EQ(run_status.write_status, 1);
    EXPECT_TRUE(left_in_temp().empty());
    EXPECT_EQ(solid_outcomes.bsolids.at(0).success, 0);
}

TEST_F(Solid_Writer_Test, APostProcessorWithoutInputOrThatCannotStartIsAnError)
{
    setenv("KWC_GE_PROC", path("no_such_processor").c_str(), 1);
    read_converter_environment();
    // Code 1 lets the writer go on to the post-processor, but the script has left no file for it.
    // The processor is then not invoked at all, and the missing path to it goes unnoticed.
    fake_converter(run_of(1, ""));
    std::string text;
    EXPECT_EQ(write(cube_.solid_id, &text), -1);
    EXPECT_TRUE(has(text, "ERROR : locating split PS file (")) << text;
    EXPECT_TRUE(has(text, "-01.xmt_txt) for pre-processing\n"));
    EXPECT_FALSE(has(text, "Invoking User Supplied Processor"));

    write_text(path("some.xmt_txt"), "x\n");
    // Now there are two split files. The processor is tried for each, so the error about starting
    // it appears twice.
    fake_converter(run_of(1, "", {path("some.xmt_txt"), path("some.xmt_txt")}, true));
    EXPECT_EQ(write(cube_.solid_id, &text), -1);
    EXPECT_EQ(occurrences(text, "ERROR : User Supplied Processor cannot be invoked - system "
                                "error\n"),
              2)
        << text;
    EXPECT_TRUE(left_in_temp().empty());
}

// The setting concerns the neutral file alone. The converter leaves a transmit file as well, and
// that one is deleted together with the rest, so the folder keeps a single file.
TEST_F(Solid_Writer_Test, RetainGcoKeepsOnlyTheNeutralFile)
{
    setenv("KWC_RETAIN_GCO", "1", 1);
    read_converter_environment();
    write_text(path("some.xmt_txt"), "x\n");
    fake_converter(run_of(4, "", {path("some.xmt_txt")}));
    std::string text;
    write(cube_.solid_id, &text);
    const std::vector<std::string> left = left_in_temp();
    ASSERT_EQ(left.size(), 2u);
    EXPECT_EQ(left[1].substr(left[1].size() - 4), ".gco");
}

// One save comes when the transmit file is there and another once the solid is in the part. That
// the part file exists afterwards shows a save reached the disk.
TEST_F(Solid_Double_Test, ExtraSavesFollowTheTransmitFileAndTheSolid)
{
    nx_write_settings.nx_extra_save = 1;
    progress_log.debug_on = 1;
    std::string text;
    EXPECT_EQ(write(cube_.solid_id, &text), 0) << text;
    EXPECT_TRUE(has(text, "INFO : PS file created - saving...\n"));
    EXPECT_TRUE(has(text, "INFO : Solid created - Saving...\n"));
    EXPECT_FALSE(has(text, "Error in UF_PART_save"));
    EXPECT_TRUE(file_exists(path("solid.prt").c_str()));
}

TEST_F(Solid_Double_Test, EachFailedImportCallIsNamedWithItsCodeAndLeavesNoBody)
{
    char reason[UF_UI_MAX_STRING_BUFSIZE] = "";
    // The text for the code is asked from NX, so the expected line follows the library's wording.
    ASSERT_EQ(UF_get_fail_message(NX_status_file_damaged, reason), 0);
    const std::string code =
        "ERROR : code " + std::to_string(NX_status_file_damaged) + ", " + reason + "\n";
    const std::string damaged = std::to_string(NX_status_file_damaged);
    // The calls in the order of the import: the list, the import into it, the count of what
    // arrived. When the count fails the bodies already exist, so an empty part in that case means
    // the writer removed them again.
    const std::pair<std::string, std::string> cases[] = {
        {"UF_MODL_create_list", "ERROR : in Creating List of bodies for B-Rep solid for NX\n"},
        {"UF_PS_import_data", "ERROR : in Importing of B-Rep solid for NX\n"},
        {"UF_MODL_ask_list_count", "ERROR : in Counting bodies in B-Rep solid for NX\n"},
    };
    for (const auto& [call, line] : cases) {
        // The case before has raised it.
        run_status.write_status = 0;
        ASSERT_EQ(nx_inject_faults((call + "=ifail:" + damaged + "@1").c_str()), 0);
        std::string text;
        EXPECT_EQ(write(cube_.solid_id, &text), -1) << call;
        // Cleared before bodies() asks NX about the part.
        nx_clear_faults();
        EXPECT_TRUE(has(text, line + code)) << call << "\n" << text;
        EXPECT_EQ(run_status.write_status, 1) << call;
        EXPECT_TRUE(bodies().empty()) << call;
        EXPECT_TRUE(left_in_temp().empty()) << call;
    }
}

TEST_F(Solid_Double_Test, AFailedExtraSaveIsTracedAndTheSolidStands)
{
    nx_write_settings.nx_extra_save = 1;
    progress_log.debug_on = 1;
    ASSERT_EQ(nx_inject_faults(
                  ("UF_PART_save=ifail:" + std::to_string(NX_status_file_damaged) + "@1+").c_str()),
              0);
    std::string text;
    EXPECT_EQ(write(cube_.solid_id, &text), 0) << text;
    nx_clear_faults();
    EXPECT_EQ(occurrences(text, "Error in UF_PART_save - " +
                                    std::to_string(NX_status_file_damaged) + "\n"),
              2);
    EXPECT_EQ(bodies().size(), 1u);
}

TEST_F(Solid_Writer_Test, AFailedWriteOfTheSharedNeutralFileSetsTheWriteStatus)
{
    const int psol = add_solid_slot(cube_, GCO_PSOL);
    fake_converter(run_of(0, ""));
    struct rlimit before;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
    void (*handler)(int) = std::signal(SIGXFSZ, SIG_IGN);
    int r = 0;
    const std::string text = messages([&] {
        struct rlimit small = before;
        // The same device as for the B-rep: the soft limit stops the file from growing, and the
        // ignored signal turns that into a failed write. Here it hits the file the other kinds
        // share.
        small.rlim_cur = 64;
        setrlimit(RLIMIT_FSIZE, &small);
        r = wr_solid_ug(cube_.slots(), cube_.block.num_ents, psol, nullptr);
        setrlimit(RLIMIT_FSIZE, &before);
    });
    std::signal(SIGXFSZ, handler);
    EXPECT_EQ(r, -1);
    EXPECT_EQ(run_status.write_status, 1);
    EXPECT_TRUE(left_in_temp().empty());
    EXPECT_FALSE(file_exists(path("args.log").c_str()));
    // Nothing is held: the next solid of the kind tries afresh.
    EXPECT_EQ(write(psol, &converter_text_), -1);
    EXPECT_TRUE(file_exists(path("args.log").c_str()));
    delete_solid_temp_files();
}
