// The session construction file: its base path and folder, the four files, the fixed header and
// trailer, the progress table, the top-level block, the placements of nested dittos, the details
// that tidy leaves out, and the failures that end the walk.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "catia4/write/driver/assembly_output.h"
#include "catia4/write/driver/detail_file_names.h"
#include "catia4/write/driver/session_file.h"
#include "catia4/write/write_settings.h"
#include "gco/store/structure_records.h"
#include "gco/store/tables/create_modes.h"
#include "tests/catia4/write/driver/driver_test_support.h"

namespace {

using driver_test::Store_Block;

// Tests the session construction file from its single steps up to a complete run. The step tests
// call the dot search, the matrix product, the base path and the model block directly; the others
// fill a Store_Block, list model files for its details and compare the written text with a fixed
// header, blocks from model_block and a fixed trailer. A nested ditto's block stands before its
// parent's, and the counter numbers blocks in that written order. The file list, the error count
// and the write settings carry over between calls within a test. The captured log grows too, so
// tests with several runs note its length first and search what comes after.
std::string fixture(const char* name)
{
    return quillon_test::read_all(std::string(QUILLON_FIXTURES) + "/catia4/write/session_file/" +
                                  name);
}

// The search moves on by one character, so overlapping matches count too. Most callers count the
// line " LET SIZE = 0", which occurs once per model block, so the result is the number of blocks
// with the top-level one included.
size_t count_of(const std::string& text, const std::string& part)
{
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

Transform4x3 placement(std::initializer_list<double> values)
{
    Transform4x3 t{};
    int i = 0;
    for (double v : values) {
        // Values fill the matrix row by row: the tenth, i = 9, lands in m[3][0], the start of the
        // translation row. Missing values stay 0, and twelve is the most that fits.
        t.m[i / 3][i % 3] = v;
        ++i;
    }
    return t;
}

const Transform4x3 IDENTITY = placement({1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0});

// The block of a model as write_session_model_block writes it, from the lines as given.
std::string model_block(int imode, const std::string& title_lines, const Transform4x3& m,
                        int counter)
{
    // The title lines arrive ready made, so that a test can pass either the one-line form or the
    // continued form for long names.
    std::string s = " LET SIZE = 0\n LET IMODE = " + std::to_string(imode) + "\n" + title_lines;
    char line[128];
    for (int i = 0; i < 12; ++i) {
        // The session language counts from 1, so m[3][0] is XMAT(10). Values are padded on the
        // right to 30 characters, which leaves blanks before the line end that the comparison
        // includes.
        std::snprintf(line, sizeof line, " LET XMAT(%d) = %-30.25f\n", i + 1, m.m[i / 3][i % 3]);
        s += line;
    }
    s += " EXEC KWCSAD XMAT, SIZE, IMODE, SOLID, DDNAME, TITLE, TMP2,\n"
         "%     JMMDLO, NMODEL, NMODS, NMODF, NSOLC, NSOLF\n"
         "\n IF (KODE EQ NO) STOP\n\n";
    // The number takes eight columns. With its lead of five characters, the blank after it and 58
    // dashes the line is 72 characters long.
    std::snprintf(line, sizeof line, "*--- %8d ", counter);
    return s + line + std::string(58, '-') + "\n\n";
}

// The one-line form, which the writer uses for names of up to 57 characters.
std::string title_line(const std::string& name)
{
    return " LET TITLE = '" + name + "'\n";
}

class SessionFileTest : public driver_test::DriverTest {
protected:
    std::string out;  // <dir>/out
    std::string wing; // <dir>/out/wing.model
    // Owned by the fixture: entries are added by register_model or by build_detail_file_name, and
    // TearDown frees them.
    Detail_File_Entry* list = nullptr;
    // Handed to the writer by address and compared with max_nerr; a test can set it beforehand to
    // start a run with errors already counted.
    int errors = 0;

    void SetUp() override
    {
        // The base set-up has to come first, since the paths below are built from dir.
        DriverTest::SetUp();
        out = dir + "/out";
        wing = out + "/wing.model";
        std::filesystem::create_directories(out);
    }
    void TearDown() override
    {
        free_detail_file_list(&list);
        DriverTest::TearDown();
    }

    // A detail named by its TAG over the members, and its model file in <dir>/out as the
    // detail walk of the driver leaves it (the list entry and the file).
    int detail(Store_Block& b, const char* tag, std::vector<int32_t> members,
               const char* file = nullptr, double scale = 1.0)
    {
        // Member ids are stored as given, without a check, so a test can list ids that are not in
        // the model. The usage 'g' keeps the detail itself from counting as a top-level entity.
        const int id = b.add(
            GCO_DETAIL,
            create_detail(GCO_DETAIL_MEMBERS, static_cast<int>(members.size()), members.data()),
            'g');
        add_tag_attribute(b.block.gco_data, id, tag);
        // Without a file name the detail is in the block but has neither a list entry nor a model
        // file. Placing it normally takes both, so tests leave out one or the other to reach the
        // warnings.
        if (file != nullptr) {
            register_model(tag, file, scale);
            std::ofstream(out + "/" + file + ".model") << "model";
        }
        return id;
    }
    void register_model(const char* tag, const char* file, double scale)
    {
        auto* e = new Detail_File_Entry;
        e->detail_name = tag;
        // The path is stored without ".model", while the file on disk has it. The TAG and the
        // scale together pick an entry, so one detail can have several models.
        e->file_name = out + "/" + file;
        e->scale = scale;
        // Walking the address of the link instead of the entry lets an empty list and a filled one
        // take the same path, and keeps the entries in the order of registration.
        Detail_File_Entry** end = &list;
        while (*end != nullptr) end = &(*end)->next;
        *end = e;
    }
    // The usage decides whether the ditto starts a placement: the default 'n' is top level, 'g'
    // belongs to a detail and is reached through it, and 'e' is exploded and not placed.
    static int ditto(Store_Block& b, int detail_id, double scale, const Transform4x3& t,
                     char usage = 'n')
    {
        double m[12];
        for (int i = 0; i < 12; ++i) m[i] = t.m[i / 3][i % 3];
        return b.add(GCO_DITTO, create_ditto(GCO_DITTO_FULL, detail_id, scale, m), usage);
    }

    int write_session(GCO_Block* block, const std::string& name)
    {
        return write_session_iua(name.c_str(), block, &list, &errors);
    }
};

} // namespace

// ---- the steps

TEST(SessionSteps, TheExtensionDotIsTheLastDotOfTheBaseName)
{
    // The position counts from the start of the whole path: "/out/" has 5 characters and "wing" 4,
    // which gives 9. A dot in a folder name does not count, but a leading dot of the base name
    // does, so ".model" gives 0.
    const struct {
        const char* name;
        int dot;
    } cases[] = {
        {"wing.model", 4}, {"/out/wing.model", 9}, {"/a.b/wing", -1}, {"/out/wing.v2.model", 12},
        {".model", 0},     {"/out/.model", 5},     {"", -1},          {"wing", -1}};
    for (const auto& c : cases) EXPECT_EQ(find_extension_dot(c.name), c.dot) << c.name;
    EXPECT_EQ(find_extension_dot(nullptr), -1);
}

TEST(SessionSteps, NestedPlacementsTurnLikeTheirParentAndAreMovedByIt)
{
    // D = 2I moved by (1, 0, 0), inside P: a quarter turn about z moved by (10, 0, 0).
    const Transform4x3 d = placement({2, 0, 0, 0, 2, 0, 0, 0, 2, 1, 0, 0});
    const Transform4x3 p = placement({0, 1, 0, -1, 0, 0, 0, 0, 1, 10, 0, 0});
    Transform4x3 c;
    compose_ditto_matrix(p, d, &c);
    // A row of d times the turn of p gives the new row: (2, 0, 0) becomes (0, 2, 0) and, brought
    // to length 1, (0, 1, 0). The scale of 2 is lost on purpose of the form, as placements carry
    // no scale. The translation (1, 0, 0) turns into (0, 1, 0) and is moved by (10, 0, 0) to (10,
    // 1, 0).
    const double expected[12] = {0, 1, 0, -1, 0, 0, 0, 0, 1, 10, 1, 0};
    for (int i = 0; i < 12; ++i) EXPECT_DOUBLE_EQ(c.m[i / 3][i % 3], expected[i]) << i;
    // A translation is not normalised, and a rotation row of length 0 stays 0 (no NaN).
    const Transform4x3 flat = placement({0, 0, 0, 0, 3, 0, 0, 0, 1, 0, 0, 5});
    compose_ditto_matrix(IDENTITY, flat, &c);
    for (int j = 0; j < 3; ++j) EXPECT_EQ(c.m[0][j], 0.0);
    EXPECT_DOUBLE_EQ(c.m[1][1], 1.0);
    EXPECT_DOUBLE_EQ(c.m[3][2], 5.0);
}

TEST_F(SessionFileTest, DebugLevel25PrintsEachRowBeforeAndAfterNormalising)
{
    progress_log.debug_on = 1;
    const Transform4x3 d = placement({2, 0, 0, 0, 2, 0, 0, 0, 2, 1, 0, 0});
    const Transform4x3 p = placement({0, 1, 0, -1, 0, 0, 0, 0, 1, 10, 0, 0});
    Transform4x3 c;
    compose_ditto_matrix(p, d, &c);
    // Debugging is on but the level is not yet set, so this checks that the switch alone prints no
    // rows.
    EXPECT_EQ(captured().find("     0"), std::string::npos) << "only at level 25";
    debug_level = SESSION_MATRIX_DEBUG_LEVEL;
    compose_ditto_matrix(p, d, &c);
    const std::string log_text = captured();
    // One line holds a row of the parent, the same row of the nested ditto and their product
    // before normalising: (0, 1, 0), (2, 0, 0) and (0, 2, 0). The row brought to length 1 follows
    // on a line of its own, while the translation (10, 1, 0) is the same in both.
    EXPECT_NE(log_text.find("     0      1      0        2      0      0        0      2      0\n"),
              std::string::npos)
        << log_text;
    EXPECT_NE(log_text.find("    10      0      0        1      0      0       10      1      0\n"),
              std::string::npos);
    EXPECT_NE(log_text.find("               0          1          0\n"), std::string::npos);
    EXPECT_NE(log_text.find("              10          1          0\n"), std::string::npos);
}

TEST_F(SessionFileTest, TheBasePathFollowsTheSessionValue)
{
    std::filesystem::create_directories(dir + "/sess");
    std::ofstream(dir + "/plain") << "x";
    // An existing value, be it a folder or a plain file, is joined with the first eight characters
    // of the output's base name: "wing_assembly" gives "wing_ass". An empty value keeps the output
    // path in full length, less its extension. The name ".model" stays whole, because cutting at
    // its dot would leave nothing.
    const struct {
        std::string name, value, base;
    } cases[] = {
        {wing, "", out + "/wing"},
        {out + "/wing", "", out + "/wing"},
        {out + "/v1.2/wing", "", out + "/v1.2/wing"},
        {".model", "", ".model"},
        {out + "/wing.model", dir + "/sess", dir + "/sess/wing"},
        {out + "/wing_assembly.model", dir + "/sess", dir + "/sess/wing_ass"},
        {out + "/wing_assembly", dir + "/sess", dir + "/sess/wing_ass"},
        // An output name without a folder: the session folder, a separator and the name.
        {"wing.model", dir + "/sess", dir + "/sess/wing"},
        {"wing_assembly.model", dir + "/plain", dir + "/plain/wing_ass"},
        // A value that names nothing is the path itself.
        {wing, dir + "/sess/mysession", dir + "/sess/mysession"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(session_base_path(c.name, c.value), c.base) << c.name << " " << c.value;
}

TEST_F(SessionFileTest, AModelBlockHoldsItsTitleAndPlacement)
{
    FILE* f = std::tmpfile();
    Session_Block_Writer w;
    w.file = f;
    EXPECT_EQ(write_session_model_block(&w, SESSION_MODE_TOP, wing, IDENTITY), 0);
    // The counter starts at 1 and is raised after a written block, so it holds the number of the
    // next one.
    EXPECT_EQ(w.counter, 2);
    const Transform4x3 m = placement({0, 1, 0, -1, 0, 0, 0, 0, 1, 10.5, -2, 1e-3});
    // These names test where a title ends: a dot in a folder name cuts nothing, a leading dot
    // keeps ".hidden" whole, and "x.y.model" loses just its last part.
    EXPECT_EQ(write_session_model_block(&w, SESSION_MODE_DETAIL, "/a.b/c/BRACKET", m), 0);
    EXPECT_EQ(write_session_model_block(&w, SESSION_MODE_DETAIL, "/a/.hidden", m), 0);
    EXPECT_EQ(write_session_model_block(&w, SESSION_MODE_DETAIL, "x.y.model", m), 0);
    const std::string text = quillon_test::read_from_start(f);
    std::fclose(f);
    EXPECT_EQ(text, model_block(3, title_line("wing"), IDENTITY, 1) +
                        model_block(1, title_line("BRACKET"), m, 2) +
                        model_block(1, title_line(".hidden"), m, 3) +
                        model_block(1, title_line("x.y"), m, 4));
    // The identity as the file gives it, by hand.
    EXPECT_NE(text.find(" LET XMAT(1) = 1.0000000000000000000000000   \n"), std::string::npos);
    // These literals do not depend on model_block, which formats its numbers with a pattern of its
    // own and could share a mistake with the writer. The value 1 fills 27 of 30 characters and
    // leaves three blanks; 10.5 fills 28 and leaves two.
    EXPECT_NE(text.find(" LET XMAT(2) = 0.0000000000000000000000000   \n"), std::string::npos);
    EXPECT_NE(text.find(" LET XMAT(10) = 10.5000000000000000000000000  \n"), std::string::npos);
    EXPECT_NE(text.find("*---        1 -----"), std::string::npos);
}

TEST_F(SessionFileTest, ALongTitleIsContinuedAndATooLongPathHasNoBlock)
{
    FILE* f = std::tmpfile();
    Session_Block_Writer w;
    w.file = f;
    // With 57 characters the title line is exactly 72 long: 14 up to the opening quote, the name
    // and the closing quote. One more character moves the quoted name to a continuation line that
    // starts with '%'.
    const std::string t57(57, 'A'), t58(58, 'B');
    EXPECT_EQ(write_session_model_block(&w, 1, "/o/" + t57 + ".model", IDENTITY), 0);
    EXPECT_EQ(write_session_model_block(&w, 1, "/o/" + t58 + ".model", IDENTITY), 0);
    std::string text = quillon_test::read_from_start(f);
    EXPECT_EQ(text, model_block(1, title_line(t57), IDENTITY, 1) +
                        model_block(1, " LET TITLE = \n% '" + t58 + "'\n", IDENTITY, 2));
    // 121 characters pass, 122 are refused with nothing written and the counter kept.
    const std::string path121 = "/" + std::string(114, 'C') + ".model";
    ASSERT_EQ(path121.size(), 121u);
    EXPECT_EQ(write_session_model_block(&w, 1, path121, IDENTITY), 0);
    // The string has 123 characters, and the cut to 122 drops the last letter of the extension.
    // The limit applies to the whole path, since the title of the 121-character path is far longer
    // than one line and still passes.
    const std::string path122 = "/D" + path121;
    EXPECT_EQ(write_session_model_block(&w, 1, path122.substr(0, 122), IDENTITY), -1);
    EXPECT_EQ(w.counter, 4);
    text = quillon_test::read_from_start(f);
    std::fclose(f);
    EXPECT_EQ(count_of(text, " LET SIZE = 0\n"), 3u);
    EXPECT_NE(captured().find("Error: Model name is to long\n" + path122.substr(0, 122) + "\n"),
              std::string::npos);
}

// ---- the session files

TEST_F(SessionFileTest, WithoutASessionValueTheFilesGoBesideTheOutput)
{
    // A point and no ditto: the file then holds the top-level block alone between header and
    // trailer.
    Store_Block b;
    b.point(0, 0, 0);
    std::string screen;
    int rc = -9;
    screen = screen_of([&] { rc = write_session(&b.block, wing); });
    EXPECT_EQ(rc, SESSION_WRITTEN);
    // The companions as their golden copies hold them.
    for (const char* name : {"KWCSAD.iuaproc", "KWCOUT.iuapanel", "SOLIDE.iuaproc"})
        EXPECT_EQ(
            quillon_test::read_all(out + "/" + name),
            quillon_test::read_all(std::string(QUILLON_FIXTURES) + "/catia4/write/session/" + name))
            << name;
    EXPECT_FALSE(std::filesystem::exists(out + "/UPDATE.iuaproc"));
    const std::string session = out + "/wing.iuaproc";
    EXPECT_EQ(quillon_test::read_all(session), fixture("header_create.txt") +
                                                   model_block(3, title_line("wing"), IDENTITY, 1) +
                                                   fixture("trailer.txt"));
    EXPECT_NE(screen.find("    Session IUA  : " + session + "\n\n"), std::string::npos) << screen;
    const std::string log_text = captured();
    const std::string created = "Created Session IUA : ";
    const size_t kwcsad = log_text.find(created + out + "/KWCSAD.iuaproc\n\n");
    const size_t kwcout = log_text.find(created + out + "/KWCOUT.iuapanel\n\n");
    const size_t solide = log_text.find(created + out + "/SOLIDE.iuaproc\n\n");
    const size_t own = log_text.find(created + session + "\n\n");
    // A missing line would give npos, the largest position. As the last line is asserted to be
    // present and the positions must rise strictly towards it, the comparisons below also prove
    // that the three companions were logged.
    ASSERT_NE(own, std::string::npos) << log_text;
    EXPECT_LT(kwcsad, kwcout);
    EXPECT_LT(kwcout, solide);
    EXPECT_LT(solide, own);
    const std::string rule(80, '-');
    // The head of the table is printed even when no placement follows. The separator line that
    // belongs to the rows does not appear in this text.
    EXPECT_NE(log_text.find(rule + "\n| Ditto | Detail | Scale | Model name" +
                            std::string(42, ' ') + "|\n" + rule + "\n\n"),
              std::string::npos)
        << log_text;
    // The files are replaced, not appended to, by the next run.
    EXPECT_EQ(write_session(&b.block, wing), SESSION_WRITTEN);
    EXPECT_EQ(count_of(quillon_test::read_all(session), "* SESSION CONSTRUCTION FILE"), 1u);
}

TEST_F(SessionFileTest, ASessionFolderTakesEightCharactersOfTheName)
{
    Store_Block b;
    const std::string folder = dir + "/sess";
    std::filesystem::create_directories(folder);
    catia_write_settings.session_directory = folder;
    EXPECT_EQ(write_session(&b.block, out + "/wing_assembly.model"), SESSION_WRITTEN);
    const std::string text = quillon_test::read_all(folder + "/wing_ass.iuaproc");
    // The cut to eight characters concerns the file name; the title inside still carries the full
    // name of the model.
    EXPECT_NE(text.find(title_line("wing_assembly")), std::string::npos) << text;
    EXPECT_TRUE(std::filesystem::exists(folder + "/KWCSAD.iuaproc"));
    EXPECT_FALSE(std::filesystem::exists(out + "/KWCSAD.iuaproc"));
    // A value that names nothing is the session file's path; its folder takes the companions.
    catia_write_settings.session_directory = folder + "/mysession";
    EXPECT_EQ(write_session(&b.block, wing), SESSION_WRITTEN);
    EXPECT_TRUE(std::filesystem::exists(folder + "/mysession.iuaproc"));
    // The value is taken as a path to which the extension is added, and no folder of that name is
    // made.
    EXPECT_FALSE(std::filesystem::exists(folder + "/mysession"));
}

TEST_F(SessionFileTest, SolideGivesTheUpdateForm)
{
    Store_Block b;
    for (int mode : {CATIA_SOLID_MODE_SOLIDE, CATIA_SOLID_MODE_SOLIDV}) {
        // The folder is emptied for each mode, otherwise UPDATE.iuaproc from the first pass would
        // satisfy the check in the second.
        std::filesystem::remove_all(out);
        std::filesystem::create_directories(out);
        catia_write_settings.solid_mode = mode;
        EXPECT_EQ(write_session(&b.block, wing), SESSION_WRITTEN);
        const std::string text = quillon_test::read_all(out + "/wing.iuaproc");
        // rfind with start position 0 can match at the very beginning alone, so this asks whether
        // the text starts with the header.
        EXPECT_EQ(text.rfind(fixture("header_update.txt"), 0), 0u) << text;
        EXPECT_NE(text.find(" LET TITLE = 'UPDATE SOLIDEs YES,NO ?'\n"), std::string::npos);
        EXPECT_NE(text.find(" IF (KODE EQ YES) LET SOLID = 2\n"), std::string::npos);
        EXPECT_TRUE(std::filesystem::exists(out + "/UPDATE.iuaproc"));
        EXPECT_FALSE(std::filesystem::exists(out + "/SOLIDE.iuaproc"));
    }
}

TEST_F(SessionFileTest, ANestedDittoIsPlacedInsideItsParentBeforeIt)
{
    Store_Block b;
    const int p1 = b.point(1, 0, 0, 'g');
    const int bracket = detail(b, "bracket", {p1}, "BRACKET");
    const Transform4x3 d = placement({2, 0, 0, 0, 2, 0, 0, 0, 2, 1, 0, 0});
    const int inner = ditto(b, bracket, 2.0, d, 'g');
    const int p2 = b.point(2, 0, 0, 'g');
    const int frame = detail(b, "frame", {p2, inner}, "FRAME");
    const Transform4x3 p = placement({0, 1, 0, -1, 0, 0, 0, 0, 1, 10, 0, 0});
    const int outer = ditto(b, frame, 1.0, p);
    ditto(b, frame, 1.0, IDENTITY, 'e'); // exploded: not placed
    // BRACKET at 2 is its own file.
    register_model("bracket", "BRACKET_2", 2.0);
    std::ofstream(out + "/BRACKET_2.model") << "model";
    EXPECT_EQ(write_session(&b.block, wing), SESSION_WRITTEN) << captured();
    const Transform4x3 nested = placement({0, 1, 0, -1, 0, 0, 0, 0, 1, 10, 1, 0});
    EXPECT_EQ(quillon_test::read_all(out + "/wing.iuaproc"),
              fixture("header_create.txt") + model_block(3, title_line("wing"), IDENTITY, 1) +
                  model_block(1, title_line("BRACKET_2"), nested, 2) +
                  model_block(1, title_line("FRAME"), p, 3) + fixture("trailer.txt"));
    char rows[512];
    // The rows run in the opposite order to the blocks: a ditto's row is printed on entering it,
    // so FRAME stands first, while its block waits until the nested BRACKET_2 has been written.
    // The separator comes once, before the first row.
    std::snprintf(rows, sizeof rows,
                  "|-------+--------+-------+-----------------------------------------------------|"
                  "\n| %5d | %6d | %5g | %-51s |\n| %5d | %6d | %5g | %-51s |\n%s\n\n",
                  outer, frame, 1.0, "FRAME.model", inner, bracket, 2.0, "BRACKET_2.model",
                  std::string(80, '-').c_str());
    const std::string log_text = captured();
    EXPECT_NE(log_text.find(rows), std::string::npos) << log_text;
    EXPECT_EQ(count_of(log_text, "|-------+"), 1u);
}

TEST_F(SessionFileTest, TidyLeavesOutADetailOfDittosOnly)
{
    Store_Block b;
    const int p1 = b.point(1, 0, 0, 'g');
    const int bracket = detail(b, "bracket", {p1}, "BRACKET");
    const int inner = ditto(b, bracket, 1.0, IDENTITY, 'g');
    // The frame holds nothing but a ditto. Under tidy its own block is dropped, yet the walk still
    // goes down into it, which is why BRACKET stays in the file in all three cases.
    const int frame = detail(b, "frame", {inner}, "FRAME");
    const int empty = detail(b, "empty", {}, "EMPTY");
    ditto(b, frame, 1.0, IDENTITY);
    ditto(b, empty, 1.0, IDENTITY);
    const struct {
        bool tidy, leaf_nodes;
        std::vector<std::string> titles;
        std::vector<std::string> left_out;
    } cases[] = {
        {false, false, {"BRACKET", "FRAME", "EMPTY"}, {}},
        {true, false, {"BRACKET"}, {"FRAME", "EMPTY"}},
        // leaf_nodes keeps a detail without members, not one of dittos only.
        {true, true, {"BRACKET", "EMPTY"}, {"FRAME"}},
    };
    for (const auto& c : cases) {
        catia_write_settings.tidy = c.tidy;
        catia_write_settings.leaf_nodes = c.leaf_nodes;
        const size_t before = captured().size();
        EXPECT_EQ(write_session(&b.block, wing), SESSION_WRITTEN);
        const std::string text = quillon_test::read_all(out + "/wing.iuaproc");
        const std::string log_text = captured().substr(before);
        // The added 1 is the top-level block, which tidy does not remove.
        EXPECT_EQ(count_of(text, " LET SIZE = 0\n"), c.titles.size() + 1) << c.tidy << c.leaf_nodes;
        for (const std::string& t : c.titles)
            EXPECT_NE(text.find(title_line(t)), std::string::npos) << t;
        for (const std::string& t : c.left_out)
            EXPECT_NE(log_text.find("Info: " + t +
                                    ".model doesn't contain any entities so not "
                                    "added\n"),
                      std::string::npos)
                << t << log_text;
        EXPECT_EQ(count_of(log_text, "doesn't contain any entities"), c.left_out.size());
    }
}

TEST_F(SessionFileTest, ADetailWithoutAModelOrNameIsSkipped)
{
    Store_Block b;
    const int p1 = b.point(1, 0, 0, 'g');
    // The dittos below cover four reasons to skip: a listed model without a file, a file that is
    // not listed, an id without a slot and a slot that is no detail. They give warnings only, so
    // BRACKET is still placed and the trailer follows.
    const int gone = detail(b, "gone", {p1});
    register_model("gone", "GONE", 1.0); // listed, but its file is not there
    const int unlisted = detail(b, "unlisted", {p1});
    // The file lies where the model would be expected, but a file alone does not count: without a
    // list entry it may be left over from another run.
    std::ofstream(out + "/UNLISTED.model") << "a model of an earlier run";
    const int bracket = detail(b, "bracket", {p1}, "BRACKET");
    ditto(b, gone, 1.0, IDENTITY);
    ditto(b, unlisted, 1.0, IDENTITY);
    ditto(b, 9999, 1.0, IDENTITY); // no such slot
    ditto(b, p1, 1.0, IDENTITY);   // no detail
    ditto(b, bracket, 1.0, IDENTITY);
    EXPECT_EQ(write_session(&b.block, wing), SESSION_WRITTEN);
    const std::string log_text = captured();
    EXPECT_NE(log_text.find("Warn: Detail submodel " + out + "/GONE.model doesn't exist\n"),
              std::string::npos)
        << log_text;
    EXPECT_NE(log_text.find("Warn: Detail submodel " + out + "/UNLISTED.model doesn't exist\n"),
              std::string::npos);
    EXPECT_NE(log_text.find("Warn: Failed to build name for gco_id 9999\n"), std::string::npos);
    EXPECT_NE(log_text.find("Warn: Failed to build name for gco_id " + std::to_string(p1) + "\n"),
              std::string::npos);
    const std::string text = quillon_test::read_all(out + "/wing.iuaproc");
    EXPECT_EQ(count_of(text, " LET SIZE = 0\n"), 2u);
    EXPECT_NE(text.find(title_line("BRACKET")), std::string::npos);
    EXPECT_NE(text.find(" END\n"), std::string::npos);
}

TEST_F(SessionFileTest, MembersOutsideTheModelArePassedOver)
{
    Store_Block b;
    const int p1 = b.point(1, 0, 0, 'g');
    const int bracket = detail(b, "bracket", {p1}, "BRACKET");
    const int inner = ditto(b, bracket, 1.0, IDENTITY, 'g');
    // One id lies below the range and one above it, with a valid ditto between them, so the walk
    // must go on after the first bad member to reach BRACKET.
    const int frame = detail(b, "frame", {-4, inner, 70000}, "FRAME");
    ditto(b, frame, 1.0, IDENTITY);
    // Tidy makes the second effect visible: if the two bad ids counted as geometry, FRAME would be
    // kept.
    catia_write_settings.tidy = true;
    EXPECT_EQ(write_session(&b.block, wing), SESSION_WRITTEN);
    const std::string log_text = captured();
    EXPECT_NE(log_text.find("Warn: Member -4 of detail " + std::to_string(frame) +
                            " is not in the model\n"),
              std::string::npos)
        << log_text;
    EXPECT_NE(log_text.find("Warn: Member 70000 of detail"), std::string::npos);
    // They are no entities of the detail either.
    EXPECT_NE(log_text.find("Info: FRAME.model doesn't contain"), std::string::npos);
    EXPECT_NE(quillon_test::read_all(out + "/wing.iuaproc").find(title_line("BRACKET")),
              std::string::npos);
}

TEST_F(SessionFileTest, AFailedDetailEndsTheWalkWithoutTrailer)
{
    Store_Block b;
    const int p1 = b.point(1, 0, 0, 'g');
    const int plain = detail(b, "plain", {p1}, "PLAIN");
    // A detail as a member cannot be copied: the detail fails, and so does its parent.
    const int broken = detail(b, "broken", {plain}, "BROKEN");
    const int inner = ditto(b, broken, 1.0, IDENTITY, 'g');
    const int frame = detail(b, "frame", {p1, inner}, "FRAME");
    ditto(b, plain, 1.0, IDENTITY);
    ditto(b, frame, 1.0, IDENTITY);
    ditto(b, plain, 1.0, IDENTITY); // after the failure: not reached
    EXPECT_EQ(write_session(&b.block, wing), SESSION_FAILED);
    const std::string log_text = captured();
    const size_t copy = log_text.find("Error copying detail to gco block\n");
    // The nested and the top-level message differ in their capitals alone, which lets the searches
    // tell them apart. The order follows the way back out of the recursion: the copy fails, then
    // the nested ditto, then FRAME, then the top-level walk.
    const size_t nested = log_text.find("Error Creating Scaled Detail \n");
    const size_t adding = log_text.find("Error: Adding FRAME.model to session file\n");
    const size_t top = log_text.find("Error creating scaled detail \n");
    ASSERT_NE(copy, std::string::npos) << log_text;
    EXPECT_LT(copy, nested);
    EXPECT_LT(nested, adding);
    EXPECT_LT(adding, top);
    EXPECT_NE(log_text.find(std::string(80, '-') + "\n\n", top), std::string::npos);
    const std::string text = quillon_test::read_all(out + "/wing.iuaproc");
    EXPECT_EQ(count_of(text, " LET SIZE = 0\n"), 2u) << "the top and the first PLAIN";
    EXPECT_EQ(text.find(" LABEL ERROR"), std::string::npos);
    // The text ends with the blank line of the last model block, so neither a part of FRAME nor a
    // trailer follows it.
    EXPECT_EQ(text.substr(text.size() - 2), "\n\n");
}

TEST_F(SessionFileTest, ADetailInsideItselfFailsInsteadOfRecursing)
{
    Store_Block b;
    const int p1 = b.point(1, 0, 0, 'g');
    // The detail's member is a ditto of the detail itself (its id is the next slot's).
    const int self = b.block.num_ents + 1;
    // The ditto refers to a slot that does not exist yet. It takes the next free slot itself and
    // the detail the one after, hence num_ents + 1; the assertion below guards that count.
    const int inner = ditto(b, self, 1.0, IDENTITY, 'g');
    ASSERT_EQ(detail(b, "loop", {p1, inner}, "LOOP"), self);
    ditto(b, self, 1.0, IDENTITY);
    EXPECT_EQ(write_session(&b.block, wing), SESSION_FAILED);
    const std::string log_text = captured();
    EXPECT_NE(log_text.find("Error: Detail " + std::to_string(self) + " is placed inside itself\n"),
              std::string::npos)
        << log_text;
    EXPECT_NE(log_text.find("Error creating scaled detail \n"), std::string::npos);
    EXPECT_EQ(quillon_test::read_all(out + "/wing.iuaproc").find(" END\n"), std::string::npos);
}

TEST_F(SessionFileTest, AFailedTopBlockFailsTheSession)
{
    Store_Block b;
    const int p1 = b.point(1, 0, 0, 'g');
    const int bracket = detail(b, "bracket", {p1}, "BRACKET");
    ditto(b, bracket, 1.0, IDENTITY);
    // A top-level name of 122 characters: its block fails; the details are still placed.
    const std::string name = out + "/" + std::string(122 - out.size() - 7, 'W') + ".model";
    // The folder, a slash, the W's and the six characters of ".model" must add up to 122, one more
    // than a block accepts. This needs a scratch path of fewer than 115 characters, as the
    // unsigned subtraction would otherwise leave no W's or wrap round.
    ASSERT_EQ(name.size(), 122u);
    EXPECT_EQ(write_session(&b.block, name), SESSION_FAILED);
    const std::string log_text = captured();
    EXPECT_NE(log_text.find("Error: Model name is to long\n" + name + "\n"), std::string::npos);
    const std::string text = quillon_test::read_all(name.substr(0, name.size() - 6) + ".iuaproc");
    // BRACKET has number 1, because the refused top-level block did not raise the counter. The
    // walk went on after that failure, but the trailer is missing.
    EXPECT_EQ(text,
              fixture("header_create.txt") + model_block(1, title_line("BRACKET"), IDENTITY, 1));
}

TEST_F(SessionFileTest, TheErrorLimitStopsTheWalk)
{
    Store_Block b;
    const int p1 = b.point(1, 0, 0, 'g');
    const int bracket = detail(b, "bracket", {p1}, "BRACKET");
    ditto(b, bracket, 1.0, IDENTITY);
    catia_write_settings.max_nerr = 5;
    // The count equals the limit, which is enough to stop: no ditto is placed. Reaching the limit
    // is not a failure of the session, so the trailer is written and the result is still
    // SESSION_WRITTEN.
    errors = 5;
    EXPECT_EQ(write_session(&b.block, wing), SESSION_WRITTEN);
    std::string text = quillon_test::read_all(out + "/wing.iuaproc");
    EXPECT_EQ(count_of(text, " LET SIZE = 0\n"), 1u);
    EXPECT_NE(text.find(" END\n"), std::string::npos);
    // 0 sets no limit.
    catia_write_settings.max_nerr = 0;
    EXPECT_EQ(write_session(&b.block, wing), SESSION_WRITTEN);
    text = quillon_test::read_all(out + "/wing.iuaproc");
    EXPECT_EQ(count_of(text, " LET SIZE = 0\n"), 2u);
}

TEST_F(SessionFileTest, FilesThatCannotBeOpenedFailTheSession)
{
    Store_Block b;
    // A folder in the place of KWCSAD.iuaproc: the construction file holds only its header.
    std::filesystem::create_directories(out + "/KWCSAD.iuaproc");
    std::string screen;
    int rc = -9;
    screen = screen_of([&] { rc = write_session(&b.block, wing); });
    EXPECT_EQ(rc, SESSION_FAILED);
    std::string log_text = captured();
    EXPECT_NE(log_text.find("Error: Unable to open IUA session procedure file\n       " + out +
                            "/wing\n"),
              std::string::npos)
        << log_text;
    // The construction file gets its header before the companions are opened, so the header is
    // there even though the session stops at the first companion.
    EXPECT_EQ(quillon_test::read_all(out + "/wing.iuaproc"), fixture("header_create.txt"));
    EXPECT_EQ(log_text.find("| Ditto |"), std::string::npos) << "no table";
    EXPECT_NE(screen.find("    Session IUA  : "), std::string::npos);
    // A session path in a folder that does not exist: all four fail.
    catia_write_settings.session_directory = dir + "/nowhere/sess";
    const size_t before = log_text.size();
    EXPECT_EQ(write_session(&b.block, wing), SESSION_FAILED);
    log_text = captured().substr(before);
    EXPECT_EQ(count_of(log_text, "Error: Unable to open IUA session procedure file\n"), 4u);
    // The three companions report the base path without an extension. The line end in the searched
    // text keeps the fourth message out of this count, since its path goes on with ".iuaproc".
    EXPECT_EQ(count_of(log_text, "       " + dir + "/nowhere/sess\n"), 3u);
    EXPECT_EQ(count_of(log_text, "       " + dir + "/nowhere/sess.iuaproc\n"), 1u);
    EXPECT_EQ(log_text.find("Created Session IUA"), std::string::npos);
}

TEST_F(SessionFileTest, AFileThatCannotBeWrittenFailsTheSession)
{
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
    Store_Block b;
    for (const char* name : {"KWCOUT.iuapanel", "wing.iuaproc"}) {
        std::filesystem::remove_all(out);
        std::filesystem::create_directories(out);
        // Opening the link succeeds and small writes stay in the buffer; the device refuses them
        // when they are flushed. The error is therefore found only if the flush or close is
        // checked. Emptying the folder in the next pass removes the link, not the device.
        std::filesystem::create_symlink("/dev/full", out + "/" + name);
        const size_t before = captured().size();
        EXPECT_EQ(write_session(&b.block, wing), SESSION_FAILED) << name;
        EXPECT_NE(captured().substr(before).find("Error: Writing IUA session procedure file\n"
                                                 "       " +
                                                 out + "/" + name + "\n"),
                  std::string::npos)
            << captured().substr(before);
    }
}

TEST_F(SessionFileTest, NestingIsBoundedAndAMirroredPlacementKeptAsStored)
{
    Store_Block b;
    // A chain of details, each placing the next: 256 levels are placed, 257 refused.
    const int levels = static_cast<int>(SESSION_NESTING_LIMIT) + 1;
    // The leaf d0 holds a point, and each further detail holds a ditto of the one before it.
    // Placing chain[255] thus opens 256 levels, d255 down to d0, and placing chain[256] opens 257.
    int next = detail(b, "d0", {b.point(0, 0, 0, 'g')}, "D0");
    std::vector<int> chain = {next};
    for (int i = 1; i < levels; ++i) {
        const int inner = ditto(b, next, 1.0, IDENTITY, 'g');
        const std::string name = "d" + std::to_string(i);
        const std::string file = "D" + std::to_string(i);
        next = detail(b, name.c_str(), {inner}, file.c_str());
        chain.push_back(next);
    }
    ditto(b, chain[levels - 2], 1.0, IDENTITY);
    const Transform4x3 mirrored = placement({-1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0});
    ditto(b, chain[0], 1.0, mirrored);
    EXPECT_EQ(write_session(&b.block, wing), SESSION_WRITTEN) << captured();
    std::string text = quillon_test::read_all(out + "/wing.iuaproc");
    EXPECT_EQ(count_of(text, " LET SIZE = 0\n"), 1u + 256u + 1u);
    // The number 258 follows from the blocks before it: 1 for the top level and 256 for the chain.
    // The x row keeps its -1, as bringing a row to length 1 does not change its sign.
    EXPECT_NE(text.find(model_block(1, title_line("D0"), mirrored, 258)), std::string::npos);
    ditto(b, chain[levels - 1], 1.0, IDENTITY);
    EXPECT_EQ(write_session(&b.block, wing), SESSION_FAILED);
    // The message names chain[0], the innermost detail, because the limit is met on the way down
    // at level 257 and not at the ditto that starts the chain.
    EXPECT_NE(captured().find("Error: Detail " + std::to_string(chain[0]) +
                              " is nested more than 256 levels deep\n"),
              std::string::npos);
}

TEST_F(SessionFileTest, AnUnnamedDetailIsFoundUnderItsGcoId)
{
    Store_Block b;
    const int p1 = b.point(1, 0, 0, 'g');
    const int32_t members[1] = {p1};
    const int unnamed = b.add(GCO_DETAIL, create_detail(GCO_DETAIL_MEMBERS, 1, members), 'g');
    ditto(b, unnamed, 1.0, IDENTITY);
    // The driver's detail walk names the file first and writes it.
    std::string path;
    // This call adds the list entry for a detail without a TAG, using its id as the name. The
    // session must later derive the same name from the same id; an entry made by register_model
    // would not test that the two agree.
    ASSERT_EQ(build_detail_file_name(wing.c_str(), &b.block, unnamed, 1, 1.0, &list, &path), 1);
    EXPECT_EQ(path, out + "/" + std::to_string(unnamed) + ".model");
    std::ofstream(path) << "model";
    EXPECT_EQ(write_session(&b.block, wing), SESSION_WRITTEN) << captured();
    const std::string text = quillon_test::read_all(out + "/wing.iuaproc");
    EXPECT_NE(text.find(model_block(1, title_line(std::to_string(unnamed)), IDENTITY, 2)),
              std::string::npos)
        << text;
}
