// v4toneutral run as a child: completion codes, the progress file (plain and
// XML), the confirm file, the neutral files read back, and the second name.
#include <filesystem>
#include <gtest/gtest.h>

#include <expat.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <map>
#include <sys/stat.h>
#include <thread>

#include "gco/store/gco_header.h"
#include "tests/programs/drafting_model.h"
#include "tests/programs/program_runner.h"
#include "tests/programs/sample_model.h"
#include "tests/support/store/kvn_test_reader.h"

using program_test::exists;
using program_test::run_program;
using program_test::Scratch;
using quillon_test::read_all;
using quillon_test::read_file;

namespace {

// The model most tests translate. Tests that need a damaged or renamed model write their own copy
// into their scratch folder and leave this one unchanged.
const std::string sample = std::string(QUILLON_FIXTURES) + "/programs/sample.model";

// The length test comes first because the sizes are unsigned: with a tail longer than the text the
// subtraction would wrap, and compare would throw for a position past the end.
bool ends_with(const std::string& text, const std::string& tail)
{
    return text.size() >= tail.size() &&
           text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// Frames of each entity type in a neutral file read by the test reader.
std::map<int, int> frame_types(const std::string& path)
{
    // A parse error is recorded as a failure, but the frames read so far are still counted. Types
    // that do not occur have no entry, so comparing the whole map also catches an unexpected type.
    const kvn_test::File f = kvn_test::read_file(read_file(path));
    EXPECT_EQ(f.error, "") << path;
    std::map<int, int> n;
    for (const kvn_test::Frame& frame : f.frames) n[frame.type] += 1;
    return n;
}

// A model of the builder with nothing in it but its workspace.
std::string empty_model(const Scratch& s)
{
    // The structure is written without adding an element, so a run finds nothing to translate and
    // takes the empty read path.
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    const std::string path = s.path("empty.model");
    catia4_write_file(path, catia4_file_bytes({catia4_structure(b)}));
    return path;
}

bool well_formed_xml(const std::string& text)
{
    XML_Parser p = XML_ParserCreate(nullptr);
    // The last argument marks the text as the final piece, so a document that breaks off with open
    // elements is an error and not merely incomplete. That is what makes this check useful for an
    // interrupted run.
    const bool ok = XML_Parse(p, text.data(), static_cast<int>(text.size()), 1) == XML_STATUS_OK;
    XML_ParserFree(p);
    return ok;
}

} // namespace

// One argument is too few. The run stops before any translation, yet the progress file has already
// been created, and the usage text goes to the screen instead of into it.
TEST(V4toneutralRun, UsageErrorLeavesAnEmptyProgressFileAndCode3)
{
    Scratch s("usage");
    const auto r = run_program(s, {sample});
    EXPECT_EQ(r.code, 3);
    EXPECT_EQ(r.screen, "  Usage - v4toneutral CATIA_FILE_NAME gco_file_name \n"
                        "  Keywords, an example run and what it does not do: doc/v4toneutral.md\n");
    EXPECT_EQ(read_all(s.path("prog.log")), "");
}

// A confirm file is requested here, and its absence is part of the expectation: an inaccessible
// input is reported by the exit code and the progress file, whereas an empty read with the same
// keyword does write a status.
TEST(V4toneutralRun, MissingInputEndsWithCode5AndNoConfirmFile)
{
    Scratch s("missing");
    const auto r = run_program(s, {s.path("nothere.model"), s.path("out.kvn"), "confirm", "3"});
    EXPECT_EQ(r.code, 5);
    const std::string log = read_file(s.path("prog.log"));
    EXPECT_NE(log.find("  Error in accessing file - check file name " + s.path("nothere.model")),
              std::string::npos);
    // The completion line has to be the very last one, so output added after it would fail here.
    EXPECT_TRUE(ends_with(log, "CATIA->KVN returning completion code 5\n")) << log;
    EXPECT_FALSE(exists(s.path("kw_confirm3")));
    EXPECT_FALSE(exists(s.path("out.kvn")));
}

TEST(V4toneutralRun, SampleTranslatesIntoTextAndBinaryNeutralFilesOfTheSameEntities)
{
    Scratch s("sample");
    // The stream is a temporary, closed at the end of this statement, so the mask file is complete
    // on disk before the program starts. Switching on the two N kinds raises curves and surfaces
    // from one each to two each, as the runs with and without the mask show.
    std::ofstream(s.path("nurbs.msk")) << "ON NCURVE\nON NSURFACE\n";
    const std::map<int, int> expected = {{GCO_DESIGN, 1}, {GCO_POINT, 5},     {GCO_STRING, 2},
                                         {GCO_PCURVE, 2}, {GCO_PSURFACE, 2},  {GCO_DRAWING, 1},
                                         {GCO_VIEW, 1},   {GCO_DIMENSION2, 1}};
    for (const char* form : {"ascii", "binary"}) {
        SCOPED_TRACE(form);
        const std::string out = s.path(std::string("sample_") + form + ".kvn");
        const auto r = run_program(s, {sample, out, form, "draft", "mask", s.path("nurbs.msk")});
        EXPECT_EQ(r.code, 0) << read_file(s.path("prog.log"));
        // Compared as a whole map, so a missing type, a wrong count or an additional type fails in
        // either form.
        EXPECT_EQ(frame_types(out), expected);
        EXPECT_NE(r.screen.find("  Points        5        5       \n"), std::string::npos);
    }
    // Both forms carry the same items, value for value.
    const kvn_test::File text = kvn_test::read_file(read_file(s.path("sample_ascii.kvn")));
    const kvn_test::File binary = kvn_test::read_file(read_file(s.path("sample_binary.kvn")));
    // Fatal, because the loop indexes both lists with the length of the first one.
    ASSERT_EQ(text.frames.size(), binary.frames.size());
    for (size_t i = 0; i < text.frames.size(); ++i)
        EXPECT_EQ(text.frames[i].body, binary.frames[i].body) << "frame " << i;
    // Without the mask file only plain curves and surfaces pass the default masks.
    const auto r = run_program(s, {sample, s.path("plain.kvn"), "draft"});
    EXPECT_EQ(r.code, 0);
    // Indexing the returned map gives 0 for a type that is absent, so a lost curve shows up as 0
    // against 1.
    EXPECT_EQ(frame_types(s.path("plain.kvn"))[GCO_PCURVE], 1);
    EXPECT_EQ(frame_types(s.path("plain.kvn"))[GCO_PSURFACE], 1);
}

// The number after "confirm" becomes part of the file name, so "2" gives kw_confirm2. With the
// keyword the outcome moves into that file and the exit code becomes 0; without it the exit code
// itself tells of the empty read.
TEST(V4toneutralRun, EmptyReadGivesCode1OrWithConfirmCode0AndStatus14)
{
    Scratch s("empty");
    const std::string model = empty_model(s);
    auto r = run_program(s, {model, s.path("out.kvn")});
    EXPECT_EQ(r.code, 1);
    EXPECT_FALSE(exists(s.path("out.kvn")));
    r = run_program(s, {model, s.path("out.kvn"), "confirm", "2"});
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(read_all(s.path("kw_confirm2")), "14\n");
    // Appended, never truncated.
    run_program(s, {model, s.path("out.kvn"), "confirm", "2"});
    // The file still holds the line of the run before, so a second identical run makes it two
    // lines.
    EXPECT_EQ(read_all(s.path("kw_confirm2")), "14\n14\n");
}

TEST(V4toneutralRun, UnwritableNeutralFileFailsTheRunUnlessTheConfirmFileCarriesIt)
{
    Scratch s("unwritable");
    // The folders in this path are never created, so opening the output must fail although the
    // model itself reads well.
    const std::string out = s.path("no/such/folder/out.kvn");
    auto r = run_program(s, {sample, out});
    EXPECT_EQ(r.code, 1); // a failed write is no success
    r = run_program(s, {sample, out, "confirm", "2"});
    EXPECT_EQ(r.code, 0);
    // Status 2 stands for the failed write here, distinct from the 14 of an empty read, so a
    // caller who sees exit code 0 can still tell the two apart.
    EXPECT_EQ(read_all(s.path("kw_confirm2")), "2\n");
}

// The progress path lies in a folder that does not exist. A single run adds the status twice,
// hence two lines from one start, and the message is looked for on the screen because there is no
// progress file to hold it.
TEST(V4toneutralRun, NoProgressFileWritesStatus13TwiceAndCode3)
{
    Scratch s("noprogress");
    const auto r = run_program(s, {sample, s.path("out.kvn"), "confirm", "4"},
                               s.path("missing/folder/prog.log"));
    EXPECT_EQ(r.code, 3);
    EXPECT_EQ(read_all(s.path("kw_confirm4")), "13\n13\n");
    EXPECT_NE(r.screen.find("Failed To Open New Progress File\n"), std::string::npos);
}

TEST(V4toneutralRun, DamagedModelGivesAClearErrorAndANonZeroCode)
{
    Scratch s("damaged");
    std::string bytes = read_file(sample);
    const std::string path = s.path("cut.model");
    // Half of the sample keeps a genuine beginning and loses the rest, so the failure comes from
    // missing data. The junk file below is wrong from its first byte.
    std::ofstream(path, std::ios::binary) << bytes.substr(0, bytes.size() / 2);
    auto r = run_program(s, {path, s.path("out.kvn")});
    // Either code is accepted for the cut file, while the junk file must give exactly 1. Both must
    // print an error to the screen.
    EXPECT_TRUE(r.code == 1 || r.code == 5) << r.code;
    EXPECT_NE(r.screen.find("Error"), std::string::npos) << r.screen;
    std::ofstream(s.path("junk.model"), std::ios::binary) << std::string(300, 'x');
    r = run_program(s, {s.path("junk.model"), s.path("out.kvn")});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.screen.find("Error"), std::string::npos) << r.screen;
}

namespace {

// A model of many points, which takes the reader a while.
Bytes many_points_model(int count)
{
    // The points lie at (0, 0, 0), (1, 0, 0), (2, 0, 0) and so on, so no two coincide.
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    Catia4Entry p = catia4_typed_entry(1);
    p.flags = 0x84;
    for (int k = 0; k < count; ++k)
        catia4_add_element(b, p, {{2, model_doubles({double(k), 0, 0}, b.flavour)}});
    return catia4_file_bytes({catia4_structure(b)});
}

// Runs the many points with an XML progress file, which is written a line at
// a time, and interrupts the run once the read leg has opened.
program_test::Run_Result interrupted_in_the_read_leg(Scratch& s, std::vector<std::string> keywords)
{
    // The count has to keep the read leg busy long enough for the signal to land inside it. With a
    // much smaller model the run could finish first, and the tests would see a normal exit.
    catia4_write_file(s.path("slow.model"), many_points_model(200000));
    // Called with the child's process id. It polls the progress file for the opening tag, at most
    // 400 times 25 ms, about ten seconds of waiting, and then sends the signal whether or not the
    // tag appeared, so a run that never opens the leg fails the checks instead of being polled
    // forever.
    auto interrupt = [&](pid_t pid) {
        for (int k = 0; k < 400; ++k) {
            if (read_file(s.path("prog.log")).find("<kw_read_leg") != std::string::npos) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
        }
        kill(pid, SIGINT);
    };
    std::vector<std::string> args = {s.path("slow.model"), s.path("out.kvn"), "draft",
                                     "progress_xml"};
    // Appended after the fixed arguments, so a test can add "confirm" or pass nothing and keep the
    // same timing.
    args.insert(args.end(), keywords.begin(), keywords.end());
    return run_program(s, args, "", V4TONEUTRAL_PATH, interrupt);
}

} // namespace

TEST(V4toneutralRun, InterruptWritesStatus12AndEndsTheProcess)
{
    Scratch s("interrupt");
    const auto r = interrupted_in_the_read_leg(s, {"confirm", "7"});
    // An exit status keeps the low eight bits: -999 + 4 * 256 = 25.
    EXPECT_EQ(r.code, 25); // -999 as an exit status
    EXPECT_EQ(read_all(s.path("kw_confirm7")), "12\n");
    // The signal arrives during reading, before an output file is there, so nothing partial is
    // left behind.
    EXPECT_FALSE(exists(s.path("out.kvn")));
}

// Without a confirm file the exit code is the same 25. The program must close its open elements on
// the way out, or the parser would reject the log.
TEST(V4toneutralRun, AnInterruptedXmlProgressFileStillParses)
{
    Scratch s("interrupt_xml");
    const auto r = interrupted_in_the_read_leg(s, {});
    EXPECT_EQ(r.code, 25);
    const std::string log = read_file(s.path("prog.log"));
    EXPECT_NE(log.find("<kw_read_leg"), std::string::npos) << log;
    EXPECT_TRUE(well_formed_xml(log)) << log;
    const size_t end = log.rfind("</kw_read_leg>\n</kw_progress>\n");
    // The closing text is 30 characters long, two lines of 15 with their line ends, so this holds
    // when nothing follows it. Were it not found, npos + 30 would wrap to 29 and not match the
    // length of a real log.
    EXPECT_EQ(end + 30, log.size()) << log;
}

TEST(V4toneutralRun, XmlProgressFileIsWellFormedAndHoldsTheLegsAndOptions)
{
    Scratch s("xml");
    auto r = run_program(s, {sample, s.path("out.kvn"), "progress_xml", "draft"});
    EXPECT_EQ(r.code, 0);
    std::string log = read_file(s.path("prog.log"));
    EXPECT_TRUE(well_formed_xml(log)) << log;
    // The tags are matched with their attributes, so a change of the version or a description has
    // to be made here too.
    for (const char* part : {"<kw_read_leg Name=\"CATIA V4\" Version=\"29.2.001\">",
                             "<kw_write_leg Name=\"ZID\" Version=\"29.2.001\">",
                             "<kw_options Description=\"Print of Selected and Default Options\">",
                             "<kw_entities Description=\"List of entities\">"})
        EXPECT_NE(log.find(part), std::string::npos) << part;
    // quiet: no header, no entity list, no write leg; the options and read leg stay.
    r = run_program(s, {sample, s.path("out.kvn"), "progress_xml", "quiet"});
    log = read_file(s.path("prog.log"));
    EXPECT_TRUE(well_formed_xml(log)) << log;
    EXPECT_EQ(log.find("<kw_write_leg"), std::string::npos);
    EXPECT_EQ(log.find("<kw_entities"), std::string::npos);
    EXPECT_NE(log.find("<kw_read_leg"), std::string::npos);
    EXPECT_NE(log.find("<kw_options"), std::string::npos);
}

// The program chooses its behaviour by the name it is started under, so the test makes symbolic
// links to the one executable. A prefix before "v4_prepmode" is accepted, while an extension after
// it is not.
TEST(V4toneutralRun, SecondNameWritesNoNeutralFileAndNoConfirmFile)
{
    Scratch s("prepmode");
    const std::string prep = s.path("my_v4_prepmode");
    ASSERT_EQ(symlink(V4TONEUTRAL_PATH, prep.c_str()), 0);
    const std::string model = s.path("part.model");
    // Copied into the scratch folder because the FCP path is derived from the model's: part.model
    // gives part.fcp beside it.
    std::ofstream(model, std::ios::binary) << read_file(sample);
    auto r = run_program(s, {model, "summary", "confirm", "5"}, "", prep);
    EXPECT_EQ(r.code, 0) << read_file(s.path("prog.log"));
    EXPECT_NE(r.screen.find("    FCP   File    : " + s.path("part.fcp")), std::string::npos)
        << r.screen;
    // "summary" stands where v4toneutral expects the output name, so this shows it was taken as a
    // keyword and not as a file to write.
    EXPECT_FALSE(exists(s.path("summary")));
    EXPECT_FALSE(exists(s.path("kw_confirm5")));
    // No ".model" in the file name (only in the folder's): a usage error.
    r = run_program(s, {s.path("x.models/part")}, "", prep);
    EXPECT_EQ(r.code, 3);
    // Named with an extension, the program is v4toneutral: three arguments needed.
    const std::string exe = s.path("v4_prepmode.exe");
    ASSERT_EQ(symlink(V4TONEUTRAL_PATH, exe.c_str()), 0);
    r = run_program(s, {model}, "", exe);
    // The model name alone, without an output name, is too few arguments for v4toneutral, which
    // proves that the link with the extension did not select the other mode.
    EXPECT_EQ(r.code, 3);
    EXPECT_EQ(r.screen, "  Usage - v4toneutral CATIA_FILE_NAME gco_file_name \n"
                        "  Keywords, an example run and what it does not do: doc/v4toneutral.md\n");
}

// The keywords are combined in one run, so each check below looks for the trace of a different
// one: lines in the progress file, a row on the screen, the attribute report and a frame in the
// output.
TEST(V4toneutralRun, ReportOptionsRunAfterTheListOfEntities)
{
    Scratch s("reports");
    const std::string report = s.path("attrs.txt");
    const auto r = run_program(s, {sample, s.path("out.kvn"), "analyse", "generate_bom_property",
                                   "attributes_file", report, "simplify_solids",
                                   "create_default_visibility_state_view"});
    EXPECT_EQ(r.code, 0) << read_file(s.path("prog.log"));
    const std::string log = read_file(s.path("prog.log"));
    EXPECT_NE(log.find("#AMSG99 Part units are in mms\n"), std::string::npos) << log;
    EXPECT_NE(log.find("No entities have been simplified\n"), std::string::npos);
    EXPECT_NE(r.screen.find("  3D Views      1        1       \n"), std::string::npos) << r.screen;
    const std::string text = read_file(report);
    // The heading is 19 characters with its two line ends and must open the report. A shorter text
    // compares unequal without throwing.
    EXPECT_EQ(text.compare(0, 19, "Attributes in ZID\n\n"), 0) << text;
    EXPECT_NE(text.find("\tBOM_PROPERTY = BOM: Input: "), std::string::npos) << text;
    // The capture view and the bill of materials reach the neutral file.
    const kvn_test::File f = kvn_test::read_file(read_file(s.path("out.kvn")));
    EXPECT_EQ(f.error, "");
    EXPECT_EQ(frame_types(s.path("out.kvn"))[GCO_VIEW_3D], 1);
}

TEST(V4toneutralRun, PointsOfTheModelArriveInTheNeutralFileAsRead)
{
    Scratch s("points");
    // Both forms must give the same coordinates in the same order, since the lists are compared
    // element by element.
    for (const char* form : {"ascii", "binary"}) {
        const std::string out = s.path(std::string("p_") + form + ".kvn");
        ASSERT_EQ(run_program(s, {sample, out, form}).code, 0);
        const kvn_test::File f = kvn_test::read_file(read_file(out));
        std::vector<std::vector<double>> points;
        // A point is taken when its body has four items; the first is skipped and the other three
        // are x, y and z. A point frame of another length would be left out and make the list
        // shorter than the expected five.
        for (const kvn_test::Frame& frame : f.frames)
            if (frame.type == GCO_POINT && frame.body.size() == 4)
                points.push_back({frame.body[1].d(), frame.body[2].d(), frame.body[3].d()});
        const std::vector<std::vector<double>> expected = {
            {0, 0, 0}, {10, 0, 0}, {20, 0, 0}, {0, 0, 1}, {0, 0, 2}};
        EXPECT_EQ(points, expected) << form;
    }
}

TEST(V4toneutralRun, KvnPrepAddsTheFacetSectionOfTheSurfaces)
{
    // The sample's two surfaces are facetted into the file's facet section: the
    // run completes, and the file is the plain one with that section after it.
    Scratch s("kvnprep");
    // The plain run uses the same model and no other keyword, so the difference in size comes from
    // kvn_prep. Only the size is compared, not the content of the section.
    const auto plain = run_program(s, {sample, s.path("plain.kvn")});
    const auto r = run_program(s, {sample, s.path("out.kvn"), "kvn_prep", "0.05"});
    EXPECT_EQ(plain.code, 0);
    EXPECT_EQ(r.code, 0) << r.screen;
    EXPECT_EQ(r.screen.find("Incomplete KVN file created"), std::string::npos) << r.screen;
    // Fatal, because file_size throws for a file that is not there.
    ASSERT_TRUE(exists(s.path("out.kvn")));
    EXPECT_GT(std::filesystem::file_size(s.path("out.kvn")),
              std::filesystem::file_size(s.path("plain.kvn")));
}

TEST(V4toneutralRun, ModelOfItsDesignEntityAloneIsAnEmptyReadQuietOrNot)
{
    Scratch s("designonly");
    // A model whose only element is of a kind the masks leave out.
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    // Type 1 is a point, as in the model of many points, and the mask file below switches points
    // off, so nothing of the model's own geometry gets through.
    Catia4Entry e = catia4_typed_entry(1);
    e.flags = 0x84;
    catia4_add_element(b, e, {{2, model_doubles({1, 2, 3}, CATIA4_WORKSTATION)}});
    const std::string model = s.path("masked.model");
    catia4_write_file(model, catia4_file_bytes({catia4_structure(b)}));
    std::ofstream(s.path("nopoints.msk")) << "OFF POINT\n";
    // Run both ways because quiet drops the list of entities and the write leg from the output;
    // the verdict on an empty read must not depend on either. There is no confirm keyword, so it
    // shows as exit code 1.
    for (const char* quiet : {"verbose", "quiet"}) {
        const auto r =
            run_program(s, {model, s.path("out.kvn"), quiet, "mask", s.path("nopoints.msk")});
        EXPECT_EQ(r.code, 1) << quiet;
        EXPECT_FALSE(exists(s.path("out.kvn"))) << quiet;
    }
}

// The device delivers bytes without end, so a program that tried to read it to the end would hang.
// That the runs return at all is part of the test.
TEST(V4toneutralRun, AnInputThatNeverEndsIsRefused)
{
    Scratch s("never_ends");
    // A device as the model: not accessible as a file, code 5, nothing read.
    auto r = run_program(s, {"/dev/zero", s.path("out.kvn")});
    EXPECT_EQ(r.code, 5);
    EXPECT_NE(r.screen.find("Error in opening file - check file name /dev/zero"), std::string::npos)
        << r.screen;
    EXPECT_FALSE(exists(s.path("out.kvn")));
    // A device as the mask file: it cannot be opened and the run goes on.
    r = run_program(s, {sample, s.path("out.kvn"), "mask", "/dev/zero"});
    // A mask file that cannot be opened is reported on the screen but is not fatal, unlike an
    // unusable model.
    EXPECT_EQ(r.code, 0);
    EXPECT_NE(r.screen.find("    Mask file defined - cannot be opened => /dev/zero\n"),
              std::string::npos)
        << r.screen;
    // The refused run before left no such file, as checked above, so this one comes from the
    // second run.
    EXPECT_TRUE(exists(s.path("out.kvn")));
}
