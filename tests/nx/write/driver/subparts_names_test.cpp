// The names of a detail's sub-part: its file from the detail's names, the top part and the scale
// and mirror sign, its node name within NX's limit, and existing parts found on the search path.
#include <string>
#include <sys/stat.h>

#include "nx/write/driver/subpart_names.h"
#include "runtime/strings.h"
#include "tests/nx/write/driver/subpart_fixture.h"

namespace {

using subpart_test::has;
using subpart_test::Subpart_Test;

// An element is unnamed when its text is null, empty, or a "#" followed by nothing but digits,
// where no digits at all also counts. One letter after the digits ("#1a") or before the "#"
// ("a#12") makes it a real name, and so does a bare number such as "12".
TEST(SubpartNames, HashNumberNamesAreUnnamedElements)
{
    // The expected value is an int because the result is compared as 0 or 1.
    struct Case {
        const char* text;
        int expected;
    } cases[] = {{nullptr, 0}, {"", 0},   {"#", 0},    {"#12", 0},
                 {"#1a", 1},   {"12", 1}, {"BOLT", 1}, {"a#12", 1}};
    for (const Case& c : cases)
        EXPECT_EQ(is_real_detail_name(c.text), c.expected) << (c.text ? c.text : "(null)");
}

// Adds nothing to the shared fixture; it only gives these tests a suite name of their own.
class SubpartNameCases : public Subpart_Test {};

// One detail per case; its file is relative to the scratch folder, "#" stands for the detail id.
TEST_F(SubpartNameCases, FileAndNodeNamesFollowTheDetailsNamesScaleAndOptions)
{
    // Rows are filled by position, so a new field must be added to every row in the same place. A
    // 0 in a name column is a null pointer and means that the attribute is not set on the detail
    // at all, which is not the same as setting an empty one.
    struct Case {
        const char* what;
        const char* tag;
        const char* mpart;
        const char* ext_ref;
        const char* alt_name; // 21003
        const char* ref_assy;
        bool point_only;
        // keep drops the suffix for a named detail, as in the mirrored row that stays BRACKET.prt,
        // but an unnamed one keeps it: the "unnamed scaled" row has keep set and still ends in _2.
        int concat, keep, no_append, leaf;
        int mirror;
        double scale;
        // The file and the node can part ways: the file prefers the part name (BOLT.prt) while the
        // node prefers the tag (B1). A node name over the limit falls back to the part name, and
        // to the detail id if that is missing or too long as well.
        const char* file;
        const char* node;
    } cases[] = {
        {"tag", "BRACKET", 0, 0, 0, 0, false, 0, 0, 0, 0, 1, 1.0, "BRACKET.prt", "BRACKET"},
        {"scale 2", "BRACKET", 0, 0, 0, 0, false, 0, 0, 0, 0, 1, 2.0, "BRACKET_2.prt", "BRACKET_2"},
        {"third", "BRACKET", 0, 0, 0, 0, false, 0, 0, 0, 0, 1, 1.0 / 3, "BRACKET_0.333333.prt",
         "BRACKET_0.333333"},
        {"mirrored", "BRACKET", 0, 0, 0, 0, false, 0, 0, 0, 0, -1, 1.0, "BRACKET_-1.prt",
         "BRACKET_-1"},
        {"keep", "BRACKET", 0, 0, 0, 0, false, 0, 1, 0, 0, -1, 1.0, "BRACKET.prt", "BRACKET"},
        {"no append", "BRACKET", 0, 0, 0, 0, false, 0, 0, 1, 0, 1, 2.0, "BRACKET.prt", "BRACKET"},
        {"part name", "B1", "BOLT", 0, 0, 0, false, 0, 0, 0, 0, 1, 1.0, "BOLT.prt", "B1"},
        {"concat", "B1", "BOLT", 0, 0, 0, false, 1, 0, 0, 0, 1, 1.0, "engine_BOLT.prt",
         "engine_B1"},
        {"unnamed element", 0, "#12", 0, 0, 0, false, 0, 0, 0, 0, 1, 1.0, "#.prt", "#"},
        {"unnamed scaled", 0, "#12", 0, 0, 0, false, 0, 1, 0, 0, 1, 2.0, "#_2.prt", "#_2"},
        {"ending", "valve.prt.old", 0, 0, 0, 0, false, 0, 0, 0, 0, 1, 1.0, "valve.prt",
         "valve.prt.old"},
        {"sanitised", "ABC#12", 0, 0, 0, 0, false, 0, 0, 0, 0, 1, 1.0, "ABC_12.prt", "ABC_12"},
        {"outside part", "B1", "BOLT", "/lib/parts/SCREW", 0, 0, false, 0, 0, 0, 0, 1, 1.0,
         "SCREW.prt", "B1"},
        {"leaf geometry", "B1", "BOLT", "/lib/parts/SCREW", "ALT", 0, false, 0, 0, 0, 1, 1, 1.0,
         "BOLT.prt", "ALT"},
        {"point only", "PT", "BOLT", 0, 0, 0, true, 0, 0, 0, 0, 1, 1.0, "PT.prt", "PT"},
        {"reference assembly", "T", 0, 0, 0, "ASSY7", false, 0, 0, 0, 0, 1, 1.0, "ASSY7.prt", "T"},
        {"node too long", "NNNNNNNNNNNNNNNNNNNNNNNNNNNNNNN", "BOLT", 0, 0, 0, false, 0, 0, 0, 0, 1,
         1.0, "BOLT.prt", "BOLT"},
        {"node too long, no part name", "NNNNNNNNNNNNNNNNNNNNNNNNNNNNNNN", 0, 0, 0, 0, false, 0, 0,
         0, 0, 1, 1.0, "NNNNNNNNNNNNNNNNNNNNNNNNNNNNNNN.prt", "#"},
        {"node and part name too long", "NNNNNNNNNNNNNNNNNNNNNNNNNNNNNNN",
         "GGGGGGGGGGGGGGGGGGGGGGGGGGGGGGG", 0, 0, 0, false, 0, 0, 0, 0, 1, 1.0,
         "GGGGGGGGGGGGGGGGGGGGGGGGGGGGGGG.prt", "#"},
    };
    for (const Case& c : cases) {
        // Each row starts from the default settings, so a switch set by the row before cannot leak
        // into this one.
        reset_nx_write_settings();
        nx_write_settings.concat_assy = c.concat;
        nx_write_settings.keep_detail_name = c.keep;
        nx_write_settings.no_append_scale = c.no_append;
        nx_write_settings.leaf_geom = c.leaf;
        // A detail made of one lone point takes its file name from the tag even when a part name
        // is set (PT.prt, not BOLT.prt). The second point keeps the other rows out of that rule.
        std::vector<int> members = {point_member(0, 0, 0)};
        if (!c.point_only) members.push_back(point_member(1, 0, 0));
        const int d = detail(members, c.tag);
        if (c.mpart) text(d, NX_ATTR_MPARTNAME, c.mpart);
        if (c.ext_ref) text(d, NX_ATTR_EXT_REF_PART, c.ext_ref);
        if (c.alt_name) text(d, NX_ATTR_DETAIL_NO_NAME, c.alt_name);
        if (c.ref_assy) text(d, NX_ATTR_REFASSYNAME, c.ref_assy);
        const int dt = ditto(d);
        std::string file = c.file, node = c.node;
        // Details pile up in one block from row to row, so the id is known only here. With d = 7
        // the expected "#_2.prt" becomes "7_2.prt"; only the first "#" of each string is replaced.
        for (std::string* s : {&file, &node})
            if (const size_t at = s->find('#'); at != std::string::npos)
                s->replace(at, 1, std::to_string(d));
        const auto [got_file, got_node] = names(dt, c.mirror, c.scale);
        EXPECT_EQ(got_file, path(file)) << c.what;
        EXPECT_EQ(got_node, node) << c.what;
    }
}

TEST_F(SubpartNameCases, AnUnnamedDetail345TakesItsIdBesideTheTopPart)
{
    // The slots must exist before num_ents is moved past them. The next entity added then takes id
    // 345.
    ASSERT_EQ(expand_gco_block(&block_, 400), 0);
    block_.num_ents = 345; // slots 0..344 hold nothing
    const int d = detail({});
    ASSERT_EQ(d, 345);
    // "#12" counts as unnamed, so the file is named by the detail's id 345 and not by the 12 in
    // the text.
    text(d, NX_ATTR_MPARTNAME, "#12");
    const int dt = ditto(d);
    nx_write_run.top_part_name = "/out/engine";
    EXPECT_EQ(names(dt).first, "/out/345.prt");
    nx_write_run.top_part_name = "engine"; // no folder: no prefix
    EXPECT_EQ(names(dt).first, "345.prt");
}

TEST_F(SubpartNameCases, ConcatAssyPutsTheTopPartNameBeforeThePartName)
{
    const int d = detail({point_member(0, 0, 0)});
    text(d, NX_ATTR_MPARTNAME, "BOLT");
    // One ditto is named twice and only the setting changes between the calls, so the added
    // "engine_" can come from nowhere else.
    const int dt = ditto(d);
    nx_write_run.top_part_name = "/out/engine";
    EXPECT_EQ(names(dt).first, "/out/BOLT.prt");
    nx_write_settings.concat_assy = 1;
    EXPECT_EQ(names(dt).first, "/out/engine_BOLT.prt");
}

TEST(SubpartCompose, ADetailIdNameTooLongLosesTheEndOfTheTopPartName)
{
    Subpart_Name_Request r;
    // The limit of 30 applies to the name without its folder. The full name would be 40 + "_7" =
    // 42 characters, so 12 are cut from the end of the top part name, leaving 28 + 2 = 30; the id
    // is never shortened, since it is what tells the files apart.
    r.top_part_name = "/out/" + std::string(40, 'e');
    r.prefix = r.top_part_name + "_";
    r.detail_id = 7;
    r.name_missing = true;
    r.limit = 30;
    std::string out;
    int too_long = 0;
    compose_subpart_name(&out, "ignored", &too_long, r);
    EXPECT_EQ(out, "/out/" + std::string(28, 'e') + "_7");
    EXPECT_EQ(too_long, 1);

    // A name that fits is kept; one whose base exceeds the limit becomes the id.
    r.name_missing = false;
    r.limit = SUBPART_FILE_NAME_LIMIT;
    r.prefix = "/out/";
    // The folder of the given name is dropped and the prefix supplies the new one. The flag still
    // holds 1 from the call before, so the 0 below shows that it is written on each call and not
    // only raised.
    compose_subpart_name(&out, "/lib/BOLT", &too_long, r);
    EXPECT_EQ(out, "/out/BOLT");
    EXPECT_EQ(too_long, 0);
    // "BOLT" has 4 characters against a limit of 3, so id 7 takes its place; the scale suffix is
    // then added to the id as it would be to a name.
    r.limit = 3;
    r.scale = 2;
    compose_subpart_name(&out, "BOLT", &too_long, r);
    EXPECT_EQ(out, "/out/7_2");
    EXPECT_EQ(too_long, 1);
}

TEST_F(SubpartNameCases, AGeometryNameBeyondTheFileLimitGivesWayToTheDetailName)
{
    const int d = detail({point_member(0, 0, 0), point_member(1, 0, 0)}, "SHORT");
    const std::string huge(SUBPART_FILE_NAME_LIMIT + 10, 'G');
    text(d, NX_ATTR_MPARTNAME, huge.c_str());
    const int dt = ditto(d);
    std::pair<std::string, std::string> got;
    // From here on the local string hides the fixture's text() helper, so attributes have to be
    // set above this line.
    const std::string text = messages([&] { got = names(dt); });
    EXPECT_EQ(got.first, path("SHORT.prt"));
    EXPECT_EQ(got.second, "SHORT");
    EXPECT_TRUE(has(text, "INFO >>>\n")) << text;
    EXPECT_TRUE(has(text, "INFO [WARNING] < Geomfile derived from geometry part name \n")) << text;
    EXPECT_TRUE(has(text, "INFO [WARNING]   Geomfile name has been abbreviated to '" +
                              path("SHORT.prt") + "' >\n"))
        << text;
    // The fallback name SHORT fits, so the second warning, for a detail name that is too long as
    // well, must stay away.
    EXPECT_FALSE(has(text, "DETAIL name also exceeds UG max")) << text;
}

TEST_F(SubpartNameCases, ANameTheListHoldsAlreadyIsNotAnnouncedAgain)
{
    const int d = detail({point_member(0, 0, 0)}, "BRACKET");
    const int dt = ditto(d);
    // Asking for the names does not enter them in the list, so the node is pushed by hand below.
    // Its file name alone is enough to silence the announcement.
    std::string text = messages([&] { names(dt); });
    EXPECT_TRUE(has(text, "INFO >>>\n")) << text;
    Subpart_Node node;
    node.file_name = path("BRACKET.prt");
    subpart_nodes.push_back(node);
    text = messages([&] { names(dt); });
    EXPECT_FALSE(has(text, "INFO >>>\n")) << text;
}

TEST_F(SubpartNameCases, TheDebugTraceNamesTheInputsAndTheMirror)
{
    set_env("KWL_DEBUG", "1");
    const int d = detail({point_member(0, 0, 0)}, "BRACKET");
    text(d, NX_ATTR_REFASSYNAME, "ASSY7");
    const int dt = ditto(d);
    // The mirror shows up twice in the trace: as the _-1 suffix of the node text and as "yes" in
    // the line with the id, where the scale is printed with six decimals.
    const std::string text = messages([&] { names(dt, -1, 1.0); });
    EXPECT_TRUE(has(text, "INFO ASSY:[INPUT] :REF ASSY  :ASSY7:\n")) << text;
    EXPECT_TRUE(has(text, "INFO ASSY:[OUTPUT]:NODE TEXT :BRACKET_-1:\n")) << text;
    EXPECT_TRUE(
        has(text, "INFO ASSY:[ZID]:ID:" + std::to_string(d) + ":SCALE:1.000000:MIRROR:yes:\n"))
        << text;
    EXPECT_TRUE(has(text, "INFO <<<\n\n")) << text;
}

TEST_F(SubpartNameCases, ThePartIsFoundInTheFirstSearchFolderHoldingItAsAFile)
{
    const std::string a = path("a"), b = path("b"), c = path("c");
    for (const std::string& f : {a, b, c}) mkdir(f.c_str(), 0700);
    mkdir((a + "/BOLT.prt").c_str(), 0700); // a folder of that name is no part
    file("b/BOLT.prt", "part");
    file("c/BOLT.prt", "part");
    // Folders are separated by semicolons and tried in the order given. The one in a is skipped
    // because its BOLT.prt is a folder, and b wins over c by coming first.
    setenv("KW_UG_SEARCH_PATH", (a + ";" + b + ";" + c).c_str(), 1);
    std::string found;
    // Only the last part of the name is looked for in the folders; /elsewhere need not exist.
    EXPECT_EQ(find_part_in_search_path("/elsewhere/BOLT.prt", &found), 1);
    EXPECT_EQ(found, b + "/BOLT.prt");
    EXPECT_EQ(find_part_in_search_path("/elsewhere/NUT.prt", &found), 0);
    // A failed search still fills the result, with the name as it was asked for.
    EXPECT_EQ(found, "/elsewhere/NUT.prt");
    // Not in the folders, but the name itself exists.
    const std::string here = file("NUT.prt", "part");
    EXPECT_EQ(find_part_in_search_path(here, &found), 1);
    EXPECT_EQ(found, here);
    // The folders are read once a run.
    unsetenv("KW_UG_SEARCH_PATH");
    EXPECT_EQ(find_part_in_search_path("/elsewhere/BOLT.prt", &found), 1);
    // Dropping the remembered folders makes the next call read the variable again, which is unset
    // by now.
    forget_subpart_search_path();
    EXPECT_EQ(find_part_in_search_path("/elsewhere/BOLT.prt", &found), 0);
}

} // namespace
