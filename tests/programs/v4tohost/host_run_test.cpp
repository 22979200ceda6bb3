// v4tohost run as a child: its completion codes, the progress file, the confirm file.
#include <fstream>

#include "tests/programs/program_runner.h"
#include "tests/programs/sample_model.h"
#include "tests/support/catia4/catia4_assembly_builder.h"

using program_test::exists;
using program_test::run_program;
using program_test::Scratch;
using quillon_test::read_all;
using quillon_test::read_file;

namespace {

// Several tests pin what this fixture holds, five points, two lines, one curve and one surface, so
// a change to the model means changing the counts they expect.
const std::string sample = std::string(QUILLON_FIXTURES) + "/programs/sample.model";

// With progress left empty, the child's log lands in the scratch directory as prog.log, which is
// where the tests look for it. Pass a path only to move the log elsewhere.
program_test::Run_Result run_host(const Scratch& s, std::vector<std::string> args,
                                  const std::string& progress = "")
{
    return run_program(s, std::move(args), progress, V4TOHOST_PATH);
}

// A plain substring match, case and spacing included. The padded table rows and trailing newlines
// in the expected texts are therefore part of what is checked.
bool has(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

std::string empty_model(const Scratch& s)
{
    // No element is added to the builder, so the file is well formed but holds nothing to
    // translate. That sets it apart from the junk file, which fails in the read.
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    const std::string path = s.path("empty.model");
    catia4_write_file(path, catia4_file_bytes({catia4_structure(b)}));
    return path;
}

} // namespace

TEST(V4tohostRun, UsageErrorStillOpensTheProgressFileAndEndsWithCode3)
{
    Scratch s("host_usage");
    // The NX file name is left out, so the arguments are incomplete. The usage text goes to the
    // screen, while the version and completion lines are still expected in the log.
    const auto r = run_host(s, {"a.model"});
    EXPECT_EQ(r.code, 3);
    EXPECT_TRUE(has(r.screen, "  Usage - v4tohost CATIA_FILE NX_file_name \n")) << r.screen;
    const std::string log = read_file(s.path("prog.log"));
    EXPECT_TRUE(has(log, "Program code 6b776b15t2 version 29.2.001\n")) << log;
    EXPECT_TRUE(has(log, "CATIA->UG returning completion code 3\n")) << log;
}

TEST(V4tohostRun, UnopenableProgressFileGivesCode3AndOneConfirmRecord)
{
    Scratch s("host_no_progress");
    // The directories in this progress path are never created, so the child cannot open its log
    // there. The number after confirm becomes the suffix of the record's file, here kw_confirm4.
    const auto r =
        run_host(s, {sample, s.path("out.prt"), "confirm", "4"}, s.path("no/such/dir/prog.log"));
    EXPECT_EQ(r.code, 3);
    // The read status -998 is confirm code 13; the record names the part.
    EXPECT_EQ(read_all(s.path("kw_confirm4")), "13," + s.path("out.prt") + "\n");
    // The completion line belongs to the progress file. With none open, it must not turn up on the
    // screen instead.
    EXPECT_FALSE(has(r.screen, "returning completion code"));
}

TEST(V4tohostRun, InputThatCannotBeReadGivesCode5AndNoConfirmRecord)
{
    Scratch s("host_no_input");
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the child opens it.
    std::ofstream(s.path("junk.model")) << "not a model at all\n";
    // A missing file and a file of the wrong format must end alike. The confirm keyword is given
    // so that the missing record shows it was held back, not merely never asked for.
    for (const std::string& input : {s.path("nothere.model"), s.path("junk.model")}) {
        const auto r = run_host(s, {input, s.path("out.prt"), "confirm", "3"});
        EXPECT_EQ(r.code, 5) << input;
        EXPECT_TRUE(has(read_file(s.path("prog.log")), "CATIA->UG returning completion code 5\n"));
        EXPECT_FALSE(exists(s.path("kw_confirm3")));
    }
}

TEST(V4tohostRun, ModelOfNoEntitiesHasNoWriteLegAndCode0)
{
    Scratch s("host_empty");
    const auto r = run_host(s, {empty_model(s), s.path("out.prt"), "confirm", "2", "progress_xml"});
    EXPECT_EQ(r.code, 0);
    const std::string log = read_file(s.path("prog.log"));
    EXPECT_FALSE(has(log, "NX part writer")) << log;
    EXPECT_FALSE(has(log, "<kw_write_leg")) << log;
    // The closing tag shows that the read leg ran to its end, so the absent write leg is not the
    // result of an early stop.
    EXPECT_TRUE(has(log, "</kw_read_leg>")) << log;
    EXPECT_EQ(read_all(s.path("kw_confirm2")), "0," + s.path("out.prt") + "\n");
}

TEST(V4tohostRun, ASessionIsReadByItsPathAndGoesToTheWriteLeg)
{
    Scratch s("host_session");
    Catia4SessionBuilder b = catia4_session_builder(CATIA4_WORKSTATION);
    // The session's one model refers to a file that does not exist. The locating error is expected
    // on the screen, yet the instance still has to carry the run into the write leg.
    catia4_session_add_instance(
        b, catia4_session_add_model(b, "E", catia4_file_reference("GONE", s.path("nowhere"))), "I",
        {});
    const std::string session = s.path("s.session");
    catia4_write_file(session, catia4_file_bytes({catia4_session_structure(b)}));
    const auto r = run_host(s, {session, s.path("out.prt"), "progress_xml"});
    EXPECT_TRUE(has(r.screen, "    Error Locating: GONE\n")) << r.screen;
    const std::string log = read_file(s.path("prog.log"));
    EXPECT_TRUE(has(log, "<kw_write_leg")) << log;
    // The instance's detail is written as a sub-part and listed.
    EXPECT_FALSE(has(log, "Error creating scaled detail")) << log;
    EXPECT_TRUE(has(log, "<Part_Processing_Summary>")) << log;
}

TEST(V4tohostRun, AnAssemblyIsReadByItsPathAndGoesToTheWriteLeg)
{
    Scratch s("host_assembly");
    const std::string part = s.path("part1.asm");
    catia4_write_file(part, catia4_assembly_bytes(catia4_part_assembly("C1", "PART1", sample)));
    const std::string top = s.path("top.asm");
    // The twelve numbers are an identity 3x3 followed by three zeros, so the instance neither
    // turns nor moves the part.
    catia4_write_file(
        top, catia4_assembly_bytes(catia4_product_assembly(
                 "", {{"LEFT", "PART1", part, "C1", {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0}}})));
    const auto r = run_host(s, {top, s.path("out.prt"), "progress_xml"});
    EXPECT_EQ(r.code, 0) << r.screen;
    // The part's model read through the assembly: its points under the instance's detail.
    EXPECT_TRUE(has(r.screen, "  Points        5                    5       \n")) << r.screen;
    const std::string log = read_file(s.path("prog.log"));
    EXPECT_TRUE(has(log, "<kw_entities Description=\"List of entities\">")) << log;
    EXPECT_TRUE(has(log, "<kw_write_leg")) << log;
    // The instance's detail written as a sub-part, listed, and placed as a component.
    EXPECT_FALSE(has(log, "Error creating scaled detail")) << log;
    EXPECT_TRUE(has(log, "<Part_Processing_Summary>")) << log;
    EXPECT_TRUE(has(log, "(1 child components)")) << log;
}

TEST(V4tohostRun, SeedWithoutItsFileEndsWithCode1AfterTheTranslation)
{
    Scratch s("host_seed_last");
    // The keyword seed stands last so that no argument follows it to serve as its file.
    const auto r = run_host(s, {empty_model(s), s.path("out.prt"), "seed"});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(has(r.screen, "Error - Seed part file option specified but no file supplied\n"));
    // The same model without seed ends with 0 (the test above): the status the keyword set
    // outlives the translation.
    const std::string log = read_file(s.path("prog.log"));
    EXPECT_TRUE(has(log, "Model dimension")) << log; // the read leg ran
    EXPECT_TRUE(has(log, "CATIA->UG returning completion code 1\n")) << log;
}

TEST(V4tohostRun, TheListOfEntitiesRunsTheStepsTheOptionsAskFor)
{
    Scratch s("host_followups");
    const std::string report = s.path("attributes.txt");
    const auto r =
        run_host(s, {sample, s.path("out.prt"), "attributes_file", report, "simplify_faces"});
    EXPECT_EQ(r.code, 0);
    // rfind with position 0 can match only at the start of the text, so a result of 0 means the
    // report opens with this heading. A missing heading gives npos.
    EXPECT_EQ(read_all(report).rfind("Attributes in ZID\n", 0), 0u);
    EXPECT_TRUE(has(r.screen, "  No entities have been simplified\n")) << r.screen;
}

TEST(V4tohostRun, SampleModelIsWrittenWholeWithCode0)
{
    Scratch s("host_sample");
    const auto r = run_host(s, {sample, s.path("out.prt"), "progress_xml"});
    EXPECT_EQ(r.code, 0);
    const std::string log = read_file(s.path("prog.log"));
    // The version text is also pinned in the usage test, so a version change has to update both
    // tests.
    EXPECT_TRUE(has(log, "<kw_read_leg Name=\"CATIA V4\" Version=\"29.2.001\">")) << log;
    EXPECT_TRUE(has(log, "<kw_write_leg Name=\"ZID\" Version=\"29.2.001\">")) << log;
    EXPECT_TRUE(has(log, "Print of Selected and Default Options")) << log;
    EXPECT_TRUE(has(log, "CATIA - Siemens NX(2606) Translator Version 29.2.001")) << log;
    EXPECT_TRUE(has(log, "<kw_entities Description=\"List of entities\">")) << log;
    EXPECT_FALSE(has(log, "Error in NX write")) << log;
    EXPECT_FALSE(has(log, "Failure to write entities")) << log;
    EXPECT_TRUE(has(r.screen, "  Points        5        5       \n")) << r.screen;
    // Every entity of the model is an object of the part: 5 points, 2 lines, the curve as a
    // spline and the surface as a B-surface.
    const std::string part = read_file(s.path("out.prt"));
    // Counts the records of one kind by their line starts. The leading newline matters: "line id="
    // also occurs inside "spline id=", so without it the two lines and one spline would count as
    // three lines. Each search resumes one character past the last hit, so the loop moves on.
    const auto records = [&](const std::string& kind) {
        size_t n = 0;
        for (size_t at = part.find("\n" + kind + " id="); at != std::string::npos;
             at = part.find("\n" + kind + " id=", at + 1))
            ++n;
        return n;
    };
    EXPECT_EQ(records("point"), 5u) << part;
    EXPECT_EQ(records("line"), 2u) << part;
    EXPECT_EQ(records("spline"), 1u) << part;
    EXPECT_EQ(records("bsurf"), 1u) << part;
    // quiet: the read leg, no write-leg element, the part written all the same.
    const auto q = run_host(s, {sample, s.path("out.prt"), "progress_xml", "quiet"});
    EXPECT_EQ(q.code, 0);
    const std::string quiet_log = read_file(s.path("prog.log"));
    EXPECT_TRUE(has(quiet_log, "<kw_read_leg")) << quiet_log;
    EXPECT_FALSE(has(quiet_log, "<kw_write_leg")) << quiet_log;
}

TEST(V4tohostRun, DebugLevel9PrintsTheMaskTableAfterTheReadLeg)
{
    Scratch s("host_debug9");
    const auto r = run_host(s, {sample, s.path("out.prt"), "debug_level", "9"});
    EXPECT_EQ(r.code, 0);
    const std::string log = read_file(s.path("prog.log"));
    // The later searches start from this offset, so a mask table printed before the list of
    // entities would not satisfy them.
    const size_t summary = log.find("List of entities");
    ASSERT_NE(summary, std::string::npos) << log;
    // The reset's defaults: every kind on but solids.
    EXPECT_NE(log.find("| Point         | ON                 |", summary), std::string::npos);
    EXPECT_NE(log.find("| Solid         | OFF                |", summary), std::string::npos);
    EXPECT_TRUE(has(log, "CATIA->UG returning completion code 0\n")) << log;
    // The layer table follows only with print_mask_layer.
    EXPECT_EQ(log.find("| Layer   0- 25 |", summary), std::string::npos);
    // The arguments match the first run's except for the added keyword, so the layer table's
    // appearance can be put down to it.
    run_host(s, {sample, s.path("out.prt"), "debug_level", "9", "print_mask_layer"});
    const std::string layers = read_file(s.path("prog.log"));
    const size_t listed = layers.find("List of entities");
    ASSERT_NE(listed, std::string::npos) << layers;
    EXPECT_NE(layers.find("| Layer   0- 25 |", listed), std::string::npos) << layers;
}
