// The layer check on its table and on small fixture trees (tests/fixtures/layer_check): a clean
// tree, the same tree with one upward include, a tree with every other kind of layer fault, a
// tree whose top folders are out of order, and a tree of folders around a small size limit.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tools/layer_check/layer_check.h"

namespace {

const std::string kTrees = std::string(QUILLON_FIXTURES) + "/layer_check/";

Layer_Table table_of(const std::string& text)
{
    Layer_Table table;
    std::string fault;
    EXPECT_TRUE(parse_layer_table(text, &table, &fault)) << fault;
    return table;
}

// A fixture tree's own table (its layers.txt).
Layer_Table table_of_tree(const std::string& name)
{
    std::ifstream in(kTrees + name + "/layers.txt");
    std::ostringstream text;
    text << in.rdbuf();
    return table_of(text.str());
}

// The faults of a fixture tree against its own table.
std::vector<std::string> faults_of_tree(const std::string& name, Folder_Graph* graph = nullptr)
{
    const Layer_Table table = table_of_tree(name);
    const Folder_Graph scanned = scan_source_tree(kTrees + name, table);
    if (graph != nullptr) *graph = scanned;
    return check_layers(scanned, table);
}

} // namespace

TEST(LayerTable, LayersInTheOrderTheyFirstAppear)
{
    const Layer_Table t = table_of("# comment\n\nb   x/one   # trailing comment\n"
                                   "a   y/\nb   z\nignore tests/\noutside build\n");
    EXPECT_EQ(t.layers, (std::vector<std::string>{"b", "a"}));
    EXPECT_EQ(t.folder_layer.at("x/one"), 0);
    EXPECT_EQ(t.folder_layer.at("y"), 1); // the trailing slash is not part of the name
    EXPECT_EQ(t.folder_layer.at("z"), 0);
    EXPECT_EQ(t.ignored, (std::vector<std::string>{"tests"}));
    EXPECT_EQ(t.outside, (std::vector<std::string>{"build"}));
}

TEST(LayerTable, BadLinesAreRefusedWithTheirNumber)
{
    struct Case {
        const char* text;
        const char* fault;
    } cases[] = {
        {"a x\nb y z\n", "line 2: a line is a layer and a folder"},
        {"a\n", "line 1: a line is a layer and a folder"},
        {"a x\n\nb x/\n", "line 3: folder x has two lines"},
    };
    for (const Case& c : cases) {
        Layer_Table t;
        std::string fault;
        EXPECT_FALSE(parse_layer_table(c.text, &t, &fault)) << c.text;
        EXPECT_EQ(fault, c.fault);
    }
}

// Absolute and relative includes count; system headers and paths outside the tree do not.
TEST(LayerCheck, CleanTreePassesAndCountsItsIncludes)
{
    Folder_Graph graph;
    EXPECT_TRUE(faults_of_tree("clean", &graph).empty());
    EXPECT_EQ(graph.folder_files.at("low"), 2);
    EXPECT_EQ(graph.folder_files.at("high"), 2);
    ASSERT_EQ(graph.edges.size(), 1u);
    const Folder_Edge& edge = graph.edges.at({"high", "low"});
    EXPECT_EQ(edge.count, 2);
    EXPECT_EQ(edge.first, "high/b.cpp:6: #include \"low/a.h\"");
}

TEST(LayerCheck, AnUpwardIncludeFailsWithItsLine)
{
    const std::vector<std::string> faults = faults_of_tree("upward");
    ASSERT_EQ(faults.size(), 2u);
    EXPECT_EQ(faults[0], "low (layer low) includes high (layer high, above it) (1 include line, "
                         "the first low/a.cpp:2: #include \"high/b.h\")");
    EXPECT_EQ(faults[1], "high and low include each other: high/b.h:2: #include \"low/a.h\"; "
                         "low/a.cpp:2: #include \"high/b.h\"");
}

// low/deeper is a folder of its own: low's line does not place it.
TEST(LayerCheck, UnplacedFoldersMutualIncludesAndCyclesFail)
{
    const std::vector<std::string> faults = faults_of_tree("faults");
    const std::vector<std::string> expected = {
        "folder low/deeper holds 1 source file but has no layer in the table",
        "folder unplaced holds 1 source file but has no layer in the table",
        "low includes skipped, which has no layer (1 include line, the first low/l.cpp:2: "
        "#include \"skipped/s.h\")",
        "low includes unplaced, which has no layer (1 include line, the first low/l.cpp:1: "
        "#include \"unplaced/u.h\")",
        "side_a and side_b include each other: side_a/a.h:2: #include \"side_b/b.h\"; "
        "side_b/b.cpp:2: #include \"side_a/a.h\"",
        "folders include each other round a cycle: ring1, ring2, ring3",
    };
    EXPECT_EQ(faults, expected);
}

TEST(LayerCheck, ReportListsFoldersAndEdgesByLayer)
{
    Folder_Graph graph;
    faults_of_tree("upward", &graph);
    const Layer_Table t = table_of("low low\nhigh high\n");
    EXPECT_EQ(folder_lines(graph, t), (std::vector<std::string>{"low low 2", "high high 1"}));
    EXPECT_EQ(graph_lines(graph, t), (std::vector<std::string>{"low -> high 1", "high -> low 1"}));
}

// The top folders' spans come from the table alone; a folder passed over has no layer to break a
// run, and a layer shared by two top folders leaves their order open.
TEST(TopFolders, EachHoldsARunOfAdjacentLayers)
{
    struct Case {
        const char* table;
        std::vector<std::string> faults;
    } cases[] = {
        {"a x/one\nb x/two\nc y\n", {}},
        {"a x/one\nignore y\nb x/two\n", {}},
        {"a x/one\nb y\nc x/two\n", {"x spans a .. c with y between"}},
        {"a p\nb x/one\nc z\nd y\ne x/two\nf y/two\n",
         {"x spans b .. e with z, y between", "y spans d .. f with x between"}},
        {"a x\na y\nb z\n", {"layer a holds folders of x, y"}},
        {"a x/one\nb y/one\nc x/two\nc y/two\n",
         {"layer c holds folders of x, y", "x spans a .. c with y between"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(check_top_folders({}, table_of(c.table)), c.faults) << c.table;
}

// model's upper folder includes both of shapes' folders: one fault for the pair, the lines
// summed. shapes includes model, which lies below it, and model's ignored folder is passed over.
TEST(TopFolders, AnIncludeIntoAHigherTopFolderFails)
{
    const Layer_Table table = table_of_tree("tops");
    const Folder_Graph graph = scan_source_tree(kTrees + "tops", table);
    EXPECT_TRUE(check_layers(graph, table).empty());
    const std::vector<std::string> expected = {
        "model spans records .. edits with shapes between",
        "model (records .. edits) includes shapes (curves, above it) (2 include lines, the first "
        "model/edits/e.cpp:2: #include \"shapes/curves/c.h\")",
    };
    EXPECT_EQ(check_top_folders(graph, table), expected);
    EXPECT_EQ(top_folder_lines(table),
              (std::vector<std::string>{"model records .. edits", "shapes curves"}));
}

TEST(TopFolders, CleanTreePasses)
{
    const Layer_Table table = table_of_tree("clean");
    EXPECT_TRUE(check_top_folders(scan_source_tree(kTrees + "clean", table), table).empty());
}

// The ignored folder counts towards the limit, the outside one and the text file do not, and a
// subfolder's files are its own.
TEST(FolderSizes, FoldersOverTheLimitFail)
{
    const Layer_Table table = table_of_tree("sizes");
    const Folder_Graph graph = scan_source_tree(kTrees + "sizes", table);
    EXPECT_EQ(graph.folder_sizes,
              (std::map<std::string, int>{
                  {"few", 4}, {"ignored_big", 6}, {"many", 5}, {"many/deeper", 1}}));
    EXPECT_EQ(graph.folder_files.count("ignored_big"), 0u);
    EXPECT_TRUE(check_layers(graph, table).empty());
    EXPECT_TRUE(check_top_folders(graph, table).empty());
    struct Case {
        int limit;
        std::vector<std::string> faults;
    } cases[] = {
        {4,
         {"ignored_big holds 6 source files (at most 4)", "many holds 5 source files (at most 4)"}},
        {5, {"ignored_big holds 6 source files (at most 5)"}},
        {6, {}},
        {MAX_FOLDER_FILES, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(check_folder_sizes(graph, c.limit), c.faults) << c.limit;
    const Largest_Folder largest = largest_folder(graph);
    EXPECT_EQ(largest.folder, "ignored_big");
    EXPECT_EQ(largest.files, 6);
}

// Of folders of equal size the first in path order is named; an empty tree has none.
TEST(FolderSizes, LargestFolderOfEqualsAndOfNone)
{
    Folder_Graph graph;
    EXPECT_EQ(largest_folder(graph).files, 0);
    graph.folder_sizes = {{"b", 3}, {"a/z", 3}, {"c", 2}};
    EXPECT_EQ(largest_folder(graph).folder, "a/z");
}
