// The product structure file: the table of details and mirrorings, the nodes of the root, the
// top-level geometry and every ditto placement, the two name forms, and the structures that
// cannot be written.
#include <filesystem>
#include <string>
#include <vector>

#include "catia4/write/driver/ps_structure_file.h"
#include "tests/catia4/write/driver/name_test_models.h"

namespace {

using name_test::Assembly_Block;
using name_test::NameTest;

// Compares the text of the _ps file with node records built by hand, for models put together in
// memory. A test fills the block with details and dittos; write() then builds the detail table and
// hands it to the writer, which looks up the detail of a ditto there. Node numbers follow output
// order and a record names its parent by component name, so the expected strings follow a
// depth-first walk in which a node stands before the dittos nested in its detail. Failure tests
// read the log and check how much of the file was written before the stop. The name tests call
// clean_ps_name directly and need no model.
constexpr const char* ZEROS =
    "ORIENTATION 0.00000000 0.00000000 0.00000000 0.0000000000 0.0000000000 0.0000000000";
// Nine values give the three rows of the turn and the last three the translation. The x row is
// negated, so the determinant is -1 and no set of rotation angles can express this placement.
constexpr double MIRROR_X[12] = {-1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};

// The lines of one node, as the structure reader takes them.
std::string node(int k, const std::string& component, const std::string& class_name, int instance,
                 const std::string& parent, const char* item, const char* type,
                 const char* orientation = ZEROS)
{
    // The node number stands in front of every line of a record, not just the first, so a node
    // that moves down by one changes all its lines.
    const std::string n = std::to_string(k) + " ";
    std::string s = n + "COMPONENT-NAME " + component + "\n" + n + "CLASS-NAME " + class_name +
                    "\n" + n + "INSTANCE " + std::to_string(instance) + "\n" + n + "PARENT-NAME " +
                    parent + "\n";
    // A null item leaves the whole ITEM-NAME line out; an empty string would still write the
    // keyword.
    if (item != nullptr) s += n + "ITEM-NAME " + item + "\n";
    return s + n + "TYPE " + type + "\n" + n + "COMPONENT-ORDER 1\n" + n + orientation + "\n";
}

// The names come from the last part of out, "wing": lower case in the class form, upper case in
// the item form. It fits tests that keep the path set in SetUp; another path needs its own root
// record.
std::string root_node()
{
    return node(1, "wing_1", "wing", 1, "NULL", "WING", "T PS Y");
}

class PsStructureTest : public NameTest {
protected:
    Assembly_Block model;
    std::vector<Ps_Detail_Entry> table;
    std::string out;
    std::string geometry_item;

    void SetUp() override
    {
        NameTest::SetUp();
        out = dir + "/out/wing";
        // Just the parent folder is made here. The folder out/wing that holds _ps is left to the
        // writer, so a successful write also shows that it creates its folder.
        std::filesystem::create_directories(dir + "/out");
    }
    // The table and the file; the file's text ("<missing>" when none).
    int write(int geometry_count = 0)
    {
        // The table has to exist before the writer runs. The value -100 marks a failed table, but
        // a test that merely expects a result other than 0 accepts it too, so such tests also
        // check the log or the file.
        if (build_ps_detail_table(&model.block, &table) != 0) return -100;
        return write_ps_file(out.c_str(), &model.block, &table, geometry_count, &geometry_item);
    }
    std::string ps() const { return quillon_test::read_all(out + "/_ps"); }
    // A detail "Bracket" of one point.
    int bracket() { return model.detail("Bracket", {model.member_point()}, GCO_USAGE_USED); }
};

TEST_F(PsStructureTest, OneDittoOfADetailWithGeometry)
{
    model.ditto(bracket());
    ASSERT_EQ(write(), 0);
    EXPECT_EQ(ps(), root_node() +
                        node(2, "bracket_1", "bracket", 1, "wing_1", "bracket", "P CATMODEL N"));
    ASSERT_EQ(table.size(), 1u);
    EXPECT_EQ(table[0].tag_name, "Bracket");
    EXPECT_EQ(table[0].item_kind, 1);
    // The single placement was written as instance 1 and its entry stands at 2 afterwards: writing
    // changes the table, which counts the placements as they go out.
    EXPECT_EQ(table[0].instance, 2);
}

// The holder has one member, a ditto, so its node has no item and the type C NONE. It still serves
// as a parent: nut_1 names bracket_1. The inner ditto is marked as used, otherwise it would start
// a branch of its own under the root.
TEST_F(PsStructureTest, DetailOfDittosOnlyIsAClassNodeWithoutItem)
{
    const int nut = model.detail("Nut", {model.member_point()}, GCO_USAGE_USED);
    const int inner = model.ditto(nut, name_test::IDENTITY, GCO_USAGE_USED);
    const int holder = model.detail("Bracket", {inner}, GCO_USAGE_USED);
    model.ditto(holder);
    ASSERT_EQ(write(), 0);
    EXPECT_EQ(ps(), root_node() +
                        node(2, "bracket_1", "bracket", 1, "wing_1", nullptr, "C NONE N") +
                        node(3, "nut_1", "nut", 1, "bracket_1", "nut", "P CATMODEL N"));
}

TEST_F(PsStructureTest, TranslationInCentimetres)
{
    const double place[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 100, -25, 0.5};
    model.ditto(bracket(), place);
    ASSERT_EQ(write(), 0);
    EXPECT_NE(ps().find("2 ORIENTATION 10.00000000 -2.50000000 0.05000000 0.0000000000 "
                        "0.0000000000 0.0000000000\n"),
              std::string::npos)
        << ps();
    // The factor applies before the step to centimetres: 100 * 25.4 / 10 = 254, -25 * 25.4 / 10 =
    // -63.5 and 0.5 * 25.4 / 10 = 1.27. With the factor left alone above, 100 became 10.
    units_factor = 25.4;
    ASSERT_EQ(write(), 0);
    EXPECT_NE(ps().find("2 ORIENTATION 254.00000000 -63.50000000 1.27000000 "), std::string::npos)
        << ps();
}

// One detail yields two table entries, plain and mirrored, and instances are counted per entry:
// plain 1, mirrored 1, plain 2, while the node numbers run on as 2, 3, 4. The mirroring shows in
// the names alone; the orientation of node 3 stays zero.
TEST_F(PsStructureTest, MirroredAndRepeatedPlacements)
{
    const int detail = bracket();
    model.ditto(detail);
    model.ditto(detail, MIRROR_X);
    model.ditto(detail);
    ASSERT_EQ(write(), 0);
    ASSERT_EQ(table.size(), 2u);
    EXPECT_EQ(table[1].mirror, 1);
    EXPECT_EQ(ps(), root_node() +
                        node(2, "bracket_1", "bracket", 1, "wing_1", "bracket", "P CATMODEL N") +
                        node(3, "psmirror-bracket_1", "psmirror-bracket", 1, "wing_1",
                             "psm-bracket", "P CATMODEL N") +
                        node(4, "bracket_2", "bracket", 2, "wing_1", "bracket", "P CATMODEL N"));
}

TEST_F(PsStructureTest, TopLevelGeometryNodeComesBeforeTheDittos)
{
    model.ditto(bracket());
    ASSERT_EQ(write(1), 0);
    EXPECT_EQ(geometry_item, "geom-wing");
    EXPECT_EQ(ps(),
              root_node() +
                  node(2, "geom-wing_1", "geom-wing", 1, "wing_1", "geom-wing", "P CATMODEL N") +
                  node(3, "bracket_1", "bracket", 1, "wing_1", "bracket", "P CATMODEL N"));
    // The item is cut to 20 characters.
    out = dir + "/out/" + std::string(30, 'w');
    ASSERT_EQ(write(2), 0);
    // The prefix takes 5 of the 20 characters, so 15 of the 30 w's remain.
    EXPECT_EQ(geometry_item, "geom-" + std::string(15, 'w'));
}

TEST_F(PsStructureTest, OnlyTopLevelDittosStartBranches)
{
    // The used mark says that the ditto belongs to something else. It gives no node even though no
    // detail lists it, and the write still succeeds with the root alone.
    model.ditto(bracket(), name_test::IDENTITY, GCO_USAGE_USED);
    ASSERT_EQ(write(), 0);
    EXPECT_EQ(ps(), root_node());
}

// Plate's item loses the folder and extension of its MPARTNAME but keeps its case. The name "#4"
// counts as generated, so nut falls back to its TAG in upper case.
TEST_F(PsStructureTest, ItemNamesFromMpartnameAndConcatAssy)
{
    const int plate = model.detail("Plate", {}, GCO_USAGE_USED);
    model.mpartname(plate, "/parts/Plate_7.prt");
    const int nut = model.detail("nut", {model.member_point()}, GCO_USAGE_USED);
    model.mpartname(nut, "#4");
    model.ditto(plate);
    model.ditto(nut);
    ASSERT_EQ(write(), 0);
    ASSERT_EQ(table.size(), 2u);
    EXPECT_EQ(table[0].item_kind, PS_ITEM_FROM_MPARTNAME);
    // The MPARTNAME's file name as it is; a generated one gives the TAG in item form.
    EXPECT_EQ(ps(), root_node() +
                        node(2, "plate_1", "plate", 1, "wing_1", "Plate_7", "P CATMODEL N") +
                        node(3, "nut_1", "nut", 1, "wing_1", "NUT", "P CATMODEL N"));
    // The root's item is put in front of the part's item with a slash, while the root's own item
    // gets no prefix.
    catia_write_settings.concat_assy = true;
    ASSERT_EQ(write(), 0);
    EXPECT_NE(ps().find("2 ITEM-NAME WING/Plate_7\n"), std::string::npos);
    EXPECT_NE(ps().find("1 ITEM-NAME WING\n"), std::string::npos);
}

struct Ps_Name_Case {
    const char* source;
    int mode;
    const char* expected;
};

TEST_F(NameTest, CleanPsNameModes)
{
    // The two modes mirror each other: '_' and '.' become '&' and '@' in an item, and go back in a
    // class name. A leading '/' turns into '=' and the reverse, but a later '/' becomes '.' in an
    // item and a later '=' becomes '+' in a class name. Outer blanks are trimmed; inner blanks and
    // characters outside the allowed set, such as the byte e9, become '+'.
    const Ps_Name_Case cases[] = {
        {"Part_A.1", PS_CLASS_NAME, "part_a.1"}, {"Part_A.1", PS_ITEM_NAME, "PART&A@1"},
        {"  a b  ", PS_CLASS_NAME, "a+b"},       {"/x/y", PS_ITEM_NAME, "=X.Y"},
        {"=x=y", PS_CLASS_NAME, "/x+y"},         {"a&b@c", PS_CLASS_NAME, "a_b.c"},
        {"a#$%&+-@", PS_ITEM_NAME, "A#$%&+-@"},  {"a%_.-+#$@", PS_CLASS_NAME, "a%_.-+#$."},
        {"a!b\xe9", PS_ITEM_NAME, "A+B+"},       {"   ", PS_CLASS_NAME, ""},
    };
    for (const Ps_Name_Case& c : cases) {
        std::string out;
        clean_ps_name(c.source, &out, c.mode);
        EXPECT_EQ(out, c.expected) << c.source << " mode " << c.mode;
    }
}

TEST_F(NameTest, CaddsReplacementCharacterIsSettledOnceARun)
{
    // Two characters are given where one is wanted: the first is kept, and the warning appears
    // once although two names are cleaned.
    name_test::set_name_variable("CADDS_REP_CHAR", "*x");
    std::string a, b;
    const std::string text = logged([&] {
        clean_ps_name("a b", &a, PS_CLASS_NAME);
        clean_ps_name("c d", &b, PS_CLASS_NAME);
    });
    EXPECT_EQ(a, "a*b");
    EXPECT_EQ(b, "c*d");
    EXPECT_EQ(text, "Warning - replacement character provided too long\n"
                    "          Truncated to \" * \"\n");
    // The new value counts although an earlier one was settled, so this test relies on
    // set_name_variable to start afresh.
    name_test::set_name_variable("CADDS_REP_CHAR", "!");
    EXPECT_EQ(logged([&] { clean_ps_name("a b", &a, PS_ITEM_NAME); }), "");
    EXPECT_EQ(a, "A!B");
    // A line end would break the file's lines.
    name_test::set_name_variable("CADDS_REP_CHAR", "\n");
    clean_ps_name("a b", &a, PS_ITEM_NAME);
    EXPECT_EQ(a, "A+B");
}

TEST_F(PsStructureTest, RootNameKeepsTheExtension)
{
    out = dir + "/out/wing.model";
    ASSERT_EQ(write(), 0);
    EXPECT_EQ(ps(), node(1, "wing.model_1", "wing.model", 1, "NULL", "WING@MODEL", "T PS Y"));
}

TEST_F(PsStructureTest, DetailWithoutTagFailsTheTable)
{
    const int named = bracket();
    model.ditto(named);
    const int unnamed = model.detail(nullptr, {}, GCO_USAGE_USED);
    model.ditto(unnamed);
    std::string text = logged([&] { EXPECT_EQ(build_ps_detail_table(&model.block, &table), -1); });
    EXPECT_EQ(text, "Error in accessing tag for detail id " + std::to_string(unnamed) + "\n");
    // The tagged detail comes first and is valid, yet no entry is left: a failed build gives an
    // empty table, not a partial one.
    EXPECT_TRUE(table.empty());
}

TEST_F(PsStructureTest, DittoOfNoDetailFailsTheTable)
{
    const int point = model.member_point();
    model.ditto(point);
    model.ditto(12345);
    const std::string text =
        logged([&] { EXPECT_EQ(build_ps_detail_table(&model.block, &table), -1); });
    EXPECT_NE(text.find("places gco id " + std::to_string(point) + ", which is no detail"),
              std::string::npos)
        << text;
    EXPECT_TRUE(table.empty());
}

TEST_F(PsStructureTest, DittoMissingFromTheTableStopsTheStructure)
{
    const int detail = bracket();
    model.ditto(detail);
    // An empty table stands for one that does not match the block. The lookup fails at the first
    // ditto, after the root node has gone out.
    std::vector<Ps_Detail_Entry> empty;
    const std::string text = logged(
        [&] { EXPECT_NE(write_ps_file(out.c_str(), &model.block, &empty, 0, &geometry_item), 0); });
    EXPECT_NE(text.find("Error in scan for detail " + std::to_string(detail) + "\n"),
              std::string::npos);
    EXPECT_EQ(ps(), root_node());
}

TEST_F(PsStructureTest, MemberIdsOutsideTheBlockStopTheStructure)
{
    const int detail = model.detail("Bracket", {}, GCO_USAGE_USED);
    model.set_members(detail, {-3});
    model.ditto(detail);
    std::string text = logged([&] { EXPECT_NE(write(), 0); });
    EXPECT_NE(text.find("lists gco id -3, which is not in the model"), std::string::npos) << text;
    model.set_members(detail, {1 << 30});
    text = logged([&] { EXPECT_NE(write(), 0); });
    EXPECT_NE(text.find("which is not in the model"), std::string::npos) << text;
    // One root after two failing runs shows that the second run replaced the file instead of
    // adding to it.
    EXPECT_EQ(ps(), root_node());
}

TEST_F(PsStructureTest, DetailWithoutItsMemberListOrABranchOfNoDittoStops)
{
    const int detail = bracket();
    const int top = model.ditto(detail);
    // The table is built while the detail is still whole; the member list is removed afterwards,
    // so that the branch writer is the one to meet a count of 2 without a list.
    ASSERT_EQ(build_ps_detail_table(&model.block, &table), 0);
    auto* d = static_cast<GCO_Detail*>(model[detail].entity);
    std::free(d->ents);
    d->ents = nullptr;
    d->num_ents = 2;
    Ps_File_State state;
    state.file = std::tmpfile();
    std::string text = logged([&] {
        EXPECT_EQ(write_ps_branch(&state, &model.block, &table, top, "wing_1"), -1);
        EXPECT_EQ(write_ps_branch(&state, &model.block, &table, detail, "wing_1"), -1);
        EXPECT_EQ(write_ps_branch(&state, &model.block, &table, -5, "wing_1"), -1);
    });
    EXPECT_NE(text.find("Error - detail " + std::to_string(detail) + " has no member list\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("Error - gco id " + std::to_string(detail) + " is no ditto"),
              std::string::npos);
    EXPECT_NE(text.find("Error - gco id -5 is no ditto"), std::string::npos);
    EXPECT_EQ(quillon_test::read_from_start(state.file), "");
    // The nesting level is back at 0 after three failed branches, so a failure does not shift the
    // indentation or depth of what follows.
    EXPECT_EQ(state.level, 0);
    std::fclose(state.file);
    // With no list and a count of 0 the detail is consistent again before the model is torn down.
    d->num_ents = 0;
}

TEST_F(PsStructureTest, DetailPlacedInsideItselfStopsWithoutEndlessNesting)
{
    // The detail starts without members because the ditto needs its id first; set_members then
    // closes the loop. The outer placement is written as node 2, and the inner one stops the walk.
    const int detail = model.detail("Loop", {}, GCO_USAGE_USED);
    const int inner = model.ditto(detail, name_test::IDENTITY, GCO_USAGE_USED);
    model.set_members(detail, {model.member_point(), inner});
    model.ditto(detail);
    const std::string text = logged([&] { EXPECT_NE(write(), 0); });
    EXPECT_NE(text.find("Error - detail " + std::to_string(detail) + " is placed inside itself"),
              std::string::npos)
        << text;
    EXPECT_EQ(ps(), root_node() + node(2, "loop_1", "loop", 1, "wing_1", "loop", "P CATMODEL N"));
}

TEST_F(PsStructureTest, RotationWithoutAnglesStopsTheStructure)
{
    // Rows of length zero have no direction, so no angles can be found. The failure comes before
    // any line of the node is written, which leaves the root alone in the file.
    const double flat[12] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3};
    const int detail = bracket();
    model.ditto(detail, flat);
    const std::string text = logged([&] { EXPECT_NE(write(), 0); });
    EXPECT_NE(text.find("Error in angles calculation for detail " + std::to_string(detail)),
              std::string::npos)
        << text;
    EXPECT_EQ(ps(), root_node());
}

TEST_F(PsStructureTest, FolderThatCannotBeMadeIsReported)
{
    // A plain file stands where a parent folder is needed, so out/wing cannot be created and the
    // opening of _ps fails.
    quillon_test::write_file(dir + "/plain", "x");
    out = dir + "/plain/wing";
    model.ditto(bracket());
    const std::string text = logged([&] { EXPECT_NE(write(), 0); });
    EXPECT_NE(text.find("Error - failure to open _ps file for write access\n"), std::string::npos);
    EXPECT_NE(text.find("File name " + out + "/_ps\n"), std::string::npos);
}

TEST_F(PsStructureTest, ProgressLinesOfTheNodes)
{
    const int nut = model.detail("Nut", {model.member_point()}, GCO_USAGE_USED);
    const int inner = model.ditto(nut, name_test::IDENTITY, GCO_USAGE_USED);
    const int holder = model.detail("Bracket", {inner}, GCO_USAGE_USED);
    const int top = model.ditto(holder);
    const std::string text = logged([&] { EXPECT_EQ(write(), 0); });
    EXPECT_NE(text.find("Root node output as wing_1\n"), std::string::npos) << text;
    EXPECT_NE(text.find("   ZID ditto id " + std::to_string(top) + " output as node bracket_1\n"),
              std::string::npos)
        << text;
    // Three blanks are added per level: three for a ditto under the root, six for one inside its
    // detail. The id in the line is that of the ditto, not of the detail.
    EXPECT_NE(text.find("      ZID ditto id " + std::to_string(inner) + " output as node nut_1\n"),
              std::string::npos)
        << text;
}

} // namespace
