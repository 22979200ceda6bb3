// Parent type codes from NX's parent texts: the built-in patterns in their order, a site's user
// parent type file, and the lower-case fallback.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

#include "nx/read/features/parent_types.h"
#include "nx/read/reader_environment.h"
#include "platform/windows/fs.h"
#include "runtime/messages.h"
#include "tests/support/progress_capture.h"

namespace {

// Feeds parent texts to get_parent_type_from_string, and small pattern files to
// read_parent_type_file, and compares the codes and the logged lines. A lookup tries the built-in
// patterns first, then the user file if one is set, then the lower-case fallback unless
// no_extra_logic turns it off; the first stage with a code decides. The tests steer these stages
// through the global nx_reader_environment, which is put back to its defaults before and after
// each test, and write their files into a temporary directory of their own.
class Parent_Types_Test : public ::testing::Test {
protected:
    void SetUp() override
    {
        nx_reader_environment = Nx_Reader_Environment{};
        // mkdtemp overwrites the six X's in place, so this has to be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/quillon_parent_types_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        // This switch alone does not bring out the <FEAT> lines: the environment's debug must be
        // on as well, as the last check of TheEnvironmentReachesTheLookup shows.
        progress_log.debug_on = 1;
    }
    void TearDown() override
    {
        nx_reader_environment = Nx_Reader_Environment{};
        platform_remove_tree(dir_.c_str());
    }

    // Each call truncates and rewrites the same types.txt, so a path from an earlier call then
    // names the new content; read a file before making the next one. The temporary stream closes
    // at the end of its statement, so the text is on disk when the path is returned. Binary mode
    // keeps CRLF line ends as given.
    std::string file(const std::string& text)
    {
        const std::string p = dir_ + "/types.txt";
        std::ofstream(p, std::ios::binary) << text;
        return p;
    }
    void use_file(const std::string& text)
    {
        // The lookup is told of the file by the flag and the path together. Tests that call
        // read_parent_type_file directly pass the path and need neither.
        nx_reader_environment.parent_type_file_set = true;
        nx_reader_environment.parent_type_file = file(text);
    }
    std::string messages(const std::function<void()>& call) { return capture_.written(call); }

    std::string dir_;
    quillon_test::Progress_Capture capture_;
};

bool has(const std::string& text, const std::string& what)
{
    return text.find(what) != std::string::npos;
}

} // namespace

TEST_F(Parent_Types_Test, EveryBuiltInPatternBeginsItsTextAndGivesItsCode)
{
    // Otherwise the fallback could hide a broken pattern: it finds "tool" or "target" anywhere in
    // a text and would often give the same code.
    nx_reader_environment.no_extra_logic = true; // only the patterns answer
    // Case, leading blanks and double blanks belong to the patterns. Texts with a common beginning
    // can differ in code: " Face  from TRIM_BODY" is TRIM_FACE but " Face  from BLOCK" is
    // FACE_REF, so a general face pattern must not answer before the trim one.
    const struct {
        const char* text;
        int code;
    } cases[] = {
        {"Tool Body (12)", TOOL_BODY},
        {"Target Body (3)", TARGET_BODY},
        {" target sheet body x", TARGET_BODY},
        {" target", TARGET_BODY},
        {"Targets", TARGET_BODY},
        {" tools  f", TOOL_BODY},
        {"Body from", TOOL_BODY},
        {" sheet_Body  from", TOOL_BODY},
        {" tool sheet body", TOOL_BODY},
        {"Tooling", TOOL_BODY},
        {"blend_def edge 1", BLEND_DEF_EDGE},
        {" edge  from BLEND", BLEND_DEF_EDGE},
        {"blend_def cliff_edge", BLEND_DEF_EDGE},
        {" Seed Edge 4", BLEND_DEF_EDGE},
        {" Reference Edge", CHAMFER_DEF_EDGE},
        {" edge_refs  f", CHAMFER_DEF_EDGE},
        {"Planar Placement Face", PLANAR_FACE},
        {"Placement Face", PLACEMENT_FACE},
        {"Horizontal Reference", BOSS_PARMS},
        {"RPO Target Edge", RPO_TARGET},
        {"Positioning Target Face", RPO_TARGET},
        {"profile entire_ref x", EXTRUDED_REF},
        {" Curve  from SKETCH", EXTRUDED_REF},
        {" Section  for EXTRUDE", EXTRUDED_REF},
        {"Extrude Section (1)", EXTRUDED_REF},
        {" Collected Edge", EXTRUDED_REF},
        {"profile String Object 3", EXTRUDED_REF},
        {"guide String Object 1", SWEEP_GUIDE},
        {"trajectory String Object 2", SWEEP_GUIDE},
        {" Face  from TRIM_BODY", TRIM_FACE},
        {" Trim Face  from", TRIM_FACE},
        {" trim_Face  f", TRIM_FACE},
        {"Face_ref 2", FACE_REF},
        {" face_refs  from", FACE_REF},
        {" Face  from BLOCK", FACE_REF},
        {"wall1 Face  from", FACE_REF},
        {"wall2 Face  from", FACE_REF},
        {" Face  from TAPER", FACE_REF},
        {" Face  from SUBDIV", FACE_REF},
        {" curve  from SUBDIV", SUBDIV_CURVE},
        {" Edge  from BLOCK", EDGE_REF},
        {"edge_def edge  from", EDGE_REF},
        {"Bend Edge 3", EDGE_REF},
        {" smart_point 5", SMART_POINT},
        {"Select faces for OFFSET", SELECT_FACES},
        {"Mirror Plane from", MIRROR_PLANE},
        {"Rotation Axis f (3)", ROTATION_AXIS},
        {" eids  from", EID_REFS},
        {" retained_entity  from", RETAINED},
        {" pierced_face  from", PIERCED_FACE},
        {"Attachment Face f (2)", ATTACHMENT_FACE},
    };
    for (const auto& c : cases) EXPECT_EQ(get_parent_type_from_string(c.text), c.code) << c.text;
}

TEST_F(Parent_Types_Test, PatternsMatchOnlyAtTheStartExactlyAsWritten)
{
    // With the fallback on, "xTool Body" would give TOOL_BODY, as the next test shows.
    nx_reader_environment.no_extra_logic = true;
    // Each text misses a pattern in one way: a character in front, wrong case, no leading blank,
    // one blank where two are needed, or an end before the pattern is complete. The empty text
    // matches nothing either.
    for (const char* text :
         {"xTool Body", "tool body", "Face  f", " Face f", "Mirror Plane", "", "Planar Placement"})
        EXPECT_EQ(get_parent_type_from_string(text), PARENT_NONE) << "'" << text << "'";
    nx_reader_environment.debug = true;
    const std::string log = messages([] { get_parent_type_from_string("Unknown"); });
    EXPECT_TRUE(has(log, "<FEAT> - Warning - unable to recognise parent string 'Unknown' - "
                         "contact Veltrano\n"));
    EXPECT_FALSE(has(log, "attempting additional")) << "the fallback is off";
    EXPECT_EQ(get_parent_type_from_string(nullptr), PARENT_NONE);
}

TEST_F(Parent_Types_Test, TheFallbackLooksForRoleWordsInLowerCase)
{
    // Several rows hold two role words and so fix the order of the questions: target wins over
    // tool, blend, chamfer and plain edge are told apart, and "edge of a face" is an edge.
    // "attached face" shows that the word looked for is shorter than "attachment".
    const struct {
        const char* text;
        int code;
    } cases[] = {
        {"xTool Body", TOOL_BODY},
        {"the TARGET of a tool", TARGET_BODY},
        {"an EDGE to Blend", BLEND_DEF_EDGE},
        {"Chamfer edge", CHAMFER_DEF_EDGE},
        {"some Edge", EDGE_REF},
        {"face to TRIM", TRIM_FACE},
        {"Pierced face", PIERCED_FACE},
        {"attached face", ATTACHMENT_FACE},
        {"a Face", FACE_REF},
        {"edge of a face", EDGE_REF},
        {"nothing known", PARENT_NONE},
    };
    for (const auto& c : cases) EXPECT_EQ(get_parent_type_from_string(c.text), c.code) << c.text;
    nx_reader_environment.debug = true;
    // The first two warnings come before the fallback runs; the final one is written only when
    // nothing gives a code, so it must be absent here.
    const std::string log = messages([] { get_parent_type_from_string("a Face"); });
    EXPECT_TRUE(has(log, "<FEAT> - parent string = 'a Face'\n"));
    EXPECT_TRUE(has(log, "<FEAT> - Warning - initially unrecognised parent string 'a Face'\n"));
    EXPECT_TRUE(has(log, "<FEAT> - Warning - attempting additional matching logic\n"));
    EXPECT_FALSE(has(log, "contact Veltrano"));
}

TEST_F(Parent_Types_Test, AUserFilePatternMatchesAnywhereAndItsFirstMatchingLineDecides)
{
    // Two lines share 'spine' with different codes, so the result tells which line decided.
    use_file("MIRROR_PLANE 'odd plane'\n"
             "SWEEP_GUIDE 'spine'\n"
             "TOOL_BODY 'spine'\n");
    EXPECT_EQ(get_parent_type_from_string("the odd plane of it"), MIRROR_PLANE);
    EXPECT_EQ(get_parent_type_from_string("backbone spine 2"), SWEEP_GUIDE) << "first line wins";
    EXPECT_EQ(get_parent_type_from_string("Tool Body"), TOOL_BODY) << "built-ins come first";
    EXPECT_EQ(get_parent_type_from_string("a Face"), FACE_REF) << "no match: the fallback";
    const std::string path = nx_reader_environment.parent_type_file;
    // Called directly, the file reader neither tries the built-in patterns nor the fallback: a
    // text without a match is simply PARENT_NONE.
    EXPECT_EQ(read_parent_type_file("x spine", path.c_str()), SWEEP_GUIDE);
    EXPECT_EQ(read_parent_type_file("unrelated", path.c_str()), PARENT_NONE);
}

TEST_F(Parent_Types_Test, EveryKeywordMapsToItsCode)
{
    // The order is the numbering: names[code - 1] is the keyword of that code, so TOOL_BODY is 1,
    // SWEEP_GUIDE 11 and ATTACHMENT_FACE 21. A keyword inserted in the middle would shift all
    // codes after it.
    const char* names[] = {"TOOL_BODY",      "TARGET_BODY",  "BLEND_DEF_EDGE", "CHAMFER_DEF_EDGE",
                           "BOSS_PARMS",     "EXTRUDED_REF", "TRIM_FACE",      "RPO_TARGET",
                           "EID_REFS",       "PLANAR_FACE",  "SWEEP_GUIDE",    "PLACEMENT_FACE",
                           "ROTATION_AXIS",  "FACE_REF",     "SMART_POINT",    "PIERCED_FACE",
                           "MIRROR_PLANE",   "EDGE_REF",     "RETAINED",       "SUBDIV_CURVE",
                           "ATTACHMENT_FACE"};
    for (int code = 1; code <= 21; ++code) {
        const std::string path = file(std::string(names[code - 1]) + " 'qq'\n");
        EXPECT_EQ(read_parent_type_file("aqqb", path.c_str()), code) << names[code - 1];
    }
    // Keywords are compared whole and with their case. SELECT_FACES is a code the built-in
    // patterns can give, yet no keyword of the file. The second line would match "aqqb" too, so a
    // result of TOOL_BODY would mean that reading went on past the first match.
    for (const char* word : {"SELECT_FACES", "tool_body", "TOOL_BODYX", "XXXX"}) {
        const std::string path = file(std::string(word) + " 'qq'\nTOOL_BODY 'qq'\n");
        EXPECT_EQ(read_parent_type_file("aqqb", path.c_str()), PARENT_NONE)
            << word << ": no code, and the later line is not read";
    }
}

TEST_F(Parent_Types_Test, DamagedLinesAreSkippedWithTheirMessage)
{
    // In order: no quote at all, a quote with nothing after it, an empty line, a good line with
    // blanks and CRLF, and a good line ended by the end of the file.
    const std::string path = file("TOOL_BODY no quotes here\n"
                                  "EDGE_REF '\n"
                                  "\n"
                                  "   FACE_REF   'wall'\r\n"
                                  "TRIM_FACE 'last'");
    std::string log;
    int code = -1;
    log = messages([&] { code = read_parent_type_file("inner wall", path.c_str()); });
    EXPECT_EQ(code, FACE_REF) << "leading blanks and a CRLF line end";
    EXPECT_TRUE(has(log, "Error - delimit the parent type string with single quotes\n"));
    EXPECT_TRUE(has(log, "Error - no parent type string after the quote - line skipped\n"));
    EXPECT_EQ(read_parent_type_file("the last one", path.c_str()), TRIM_FACE)
        << "a last line without its line end keeps its pattern whole";
    // If the missing line end cost the pattern its last character, 'last' would become "las" and
    // match this text.
    EXPECT_EQ(read_parent_type_file("the las", path.c_str()), PARENT_NONE);
    // Without a closing quote the pattern runs to the end of the line, and the line end itself is
    // not part of it; otherwise the text, which goes on after "ended", could not match.
    const std::string unterminated = file("TRIM_FACE 'open ended\n");
    EXPECT_EQ(read_parent_type_file("an open ended one", unterminated.c_str()), TRIM_FACE);
}

// Lines outside the file's form are skipped with a clear error, and the lines after them are
// still read: a line over 255 characters (the line end not counted), a first word over 31, a
// quote with nothing after it.
TEST_F(Parent_Types_Test, LinesOutsideTheFormAreSkipped)
{
    const std::string word31(31, 'W'), word32(32, 'W');
    const struct {
        // The keyword, blank and opening quote take 10 characters and the closing quote 1, so 244
        // k's make 255, the longest line still read, and 245 make 256.
        std::string line;
        const char* parent;
        int code;        // of the line alone
        const char* why; // null: the line is read
    } cases[] = {
        {"EDGE_REF '" + std::string(244, 'k') + "'", "", EDGE_REF, nullptr}, // 255 in all
        {"EDGE_REF '" + std::string(245, 'k') + "'", "", PARENT_NONE,
         "Error - parent type file line longer than 255 characters - skipped\n"},
        {"EDGE_REF '" + std::string(5000, 'k') + "'", "", PARENT_NONE,
         "Error - parent type file line longer than 255 characters - skipped\n"},
        {word31 + " 'kk'", "kk", PARENT_NONE, nullptr}, // read: a word of no code
        {word32 + " 'kk'", "kk", PARENT_NONE,
         "Error - parent type name longer than 31 characters - line skipped\n"},
        {"EDGE_REF '", "kk", PARENT_NONE,
         "Error - no parent type string after the quote - line skipped\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line.substr(0, 40));
        // An empty parent in the table stands for 300 k's, enough to contain the 244-character
        // pattern and, in the second check, the 'k' of the following line.
        const std::string parent = c.parent[0] ? c.parent : std::string(300, 'k');
        const std::string alone = file(c.line + "\n");
        int code = -1;
        const std::string log =
            messages([&] { code = read_parent_type_file(parent.c_str(), alone.c_str()); });
        EXPECT_EQ(code, c.code);
        if (c.why) {
            EXPECT_TRUE(has(log, c.why)) << log;
        } else {
            // The 31-letter word reaches this branch: its line is read and matches, and an unknown
            // keyword gives PARENT_NONE without an error message.
            EXPECT_FALSE(has(log, "Error")) << log;
        }
        // A skipped line leaves the next line to decide; a read one decides itself.
        const std::string followed = file(c.line + "\nMIRROR_PLANE 'k'\n");
        // The 31-letter row expects PARENT_NONE even though MIRROR_PLANE 'k' would match "kk",
        // because its own line already matched. The 32-letter row is skipped, so there
        // MIRROR_PLANE decides.
        EXPECT_EQ(read_parent_type_file(parent.c_str(), followed.c_str()),
                  c.why ? MIRROR_PLANE : c.code);
    }
}

// An empty pattern '' occurs in every text: with FACE_REF '' every parent no built-in pattern
// matches is a referenced face, before the fallback is tried.
TEST_F(Parent_Types_Test, AnEmptyUserPatternMatchesEveryUnmatchedParent)
{
    // The closing quote makes this a valid empty pattern, unlike a line that ends right after its
    // opening quote, which is skipped.
    use_file("FACE_REF ''\n");
    // The fallback would give BLEND_DEF_EDGE for the first text and TARGET_BODY for the last, so
    // FACE_REF shows that the file was asked before it. The empty text reaches the file too.
    for (const char* text : {"My Edge Blend", "nothing known", "", "target sheet body"})
        EXPECT_EQ(get_parent_type_from_string(text), FACE_REF) << text;
    EXPECT_EQ(get_parent_type_from_string(" Face  from TRIM"), TRIM_FACE) << "built-ins first";
    EXPECT_EQ(get_parent_type_from_string("Tools"), TOOL_BODY);
}

// A bad keyword on the matching line: the file gives 0, later lines are not read, and the
// fallback decides (or nothing, without it).
TEST_F(Parent_Types_Test, ABadKeywordLeavesTheDecisionToTheFallback)
{
    // The three possible outcomes differ: EDGE_REF if the second line were read, BLEND_DEF_EDGE
    // from the fallback, PARENT_NONE without it.
    use_file("NOT_A_TYPE 'Blend'\nEDGE_REF 'Blend'\n");
    EXPECT_EQ(
        read_parent_type_file("My Edge Blend", nx_reader_environment.parent_type_file.c_str()),
        PARENT_NONE);
    EXPECT_EQ(get_parent_type_from_string("My Edge Blend"), BLEND_DEF_EDGE);
    nx_reader_environment.no_extra_logic = true;
    EXPECT_EQ(get_parent_type_from_string("My Edge Blend"), PARENT_NONE);
}

// The texts the issue names, through the environment as the reader reads it: the built-in
// order, the fallback, and what KWL_NO_EXTRA_LOGIC and KWL_PARENT_TYPE_FILE change.
TEST_F(Parent_Types_Test, TheEnvironmentReachesTheLookup)
{
    // Variables set in the shell that runs the tests would otherwise change the first table's
    // results.
    for (const char* v : {"KWL_PARENT_TYPE_FILE", "KWL_NO_EXTRA_LOGIC", "KWL_DEBUG"}) unsetenv(v);
    read_nx_reader_environment();
    const struct {
        const char* text;
        int code;
    } cases[] = {
        {" Face  from TRIM_BODY(3)", TRIM_FACE},
        {" Face  from BLOCK(1)", FACE_REF},
        {"Tools", TOOL_BODY},
        {"target sheet body", TARGET_BODY},
        {"My Edge Blend", BLEND_DEF_EDGE},
    };
    for (const auto& c : cases) EXPECT_EQ(get_parent_type_from_string(c.text), c.code) << c.text;
    setenv("KWL_NO_EXTRA_LOGIC", "1", 1);
    read_nx_reader_environment();
    EXPECT_EQ(get_parent_type_from_string("My Edge Blend"), PARENT_NONE);
    // This text lacks the leading blank of the built-in " target" pattern, so its TARGET_BODY
    // above came from the fallback.
    EXPECT_EQ(get_parent_type_from_string("target sheet body"), PARENT_NONE);
    EXPECT_EQ(get_parent_type_from_string("Tools"), TOOL_BODY);
    // The fallback is still off here, so SMART_POINT can only come from the file, whose 'Edge Bl'
    // occurs inside "My Edge Blend". setenv copies the path, so the temporary string may go.
    setenv("KWL_PARENT_TYPE_FILE", file("SMART_POINT 'Edge Bl'\n").c_str(), 1);
    read_nx_reader_environment();
    EXPECT_EQ(get_parent_type_from_string("My Edge Blend"), SMART_POINT);
    // TearDown resets the reader's structure but not the process environment, so variables left
    // set would reach later tests that read it.
    unsetenv("KWL_NO_EXTRA_LOGIC");
    unsetenv("KWL_PARENT_TYPE_FILE");
    // KWL_DEBUG: the parent text and the final warning are written.
    setenv("KWL_DEBUG", "1", 1);
    read_nx_reader_environment();
    std::string log = messages([] { get_parent_type_from_string("nothing known"); });
    EXPECT_TRUE(has(log, "<FEAT> - parent string = 'nothing known'\n")) << log;
    EXPECT_TRUE(has(log, "<FEAT> - Warning - unable to recognise parent string 'nothing known' - "
                         "contact Veltrano\n"))
        << log;
    unsetenv("KWL_DEBUG");
    read_nx_reader_environment();
    log = messages([] { get_parent_type_from_string("nothing known"); });
    EXPECT_FALSE(has(log, "<FEAT>")) << log;
}

TEST_F(Parent_Types_Test, AnUnreadableFileIsAnErrorAndTheFallbackRuns)
{
    // Set by hand rather than with use_file, which would create the file.
    nx_reader_environment.parent_type_file_set = true;
    nx_reader_environment.parent_type_file = dir_ + "/missing.txt";
    int code = -1;
    // Debugging is off, so the open error is written regardless of it.
    const std::string log = messages([&] { code = get_parent_type_from_string("a Face"); });
    EXPECT_EQ(code, FACE_REF);
    EXPECT_TRUE(has(log, "Error - Unable to open file '" + dir_ + "/missing.txt'\n"));
    EXPECT_EQ(read_parent_type_file("x", nullptr), PARENT_NONE);
}

TEST_F(Parent_Types_Test, TheUserFileLogsItsPatternsAndTheMatchWhileDebugging)
{
    nx_reader_environment.debug = true;
    const std::string path = file("ROTATION_AXIS 'pivot'\nEDGE_REF 'never'\n");
    const std::string log = messages([&] { read_parent_type_file("the pivot", path.c_str()); });
    EXPECT_TRUE(has(log, "<FEAT>  User supplied parent type string = 'pivot'\n"));
    EXPECT_TRUE(
        has(log, "<FEAT> matching parent type string = 'the pivot', name = ROTATION_AXIS\n"));
    // Patterns are logged as their lines are read, so the absence of the second one proves that
    // its line was never reached.
    EXPECT_FALSE(has(log, "'never'")) << "reading stops at the match";
}
