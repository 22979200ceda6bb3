// The layer check on its table and on small fixture trees (tests/fixtures/layer_check): a clean
// tree, the same tree with one upward include, and a tree with every other kind of fault.
#include <gtest/gtest.h>

#include <fstream>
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

// The faults of a fixture tree against its own table (its layers.txt).
std::vector<std::string> faults_of_tree(const std::string& name, Folder_Graph* graph = nullptr)
{
    std::ifstream in(kTrees + name + "/layers.txt");
    std::ostringstream text;
    text << in.rdbuf();
    const Layer_Table table = table_of(text.str());
    const Folder_Graph scanned = scan_source_tree(kTrees + name, table);
    if (graph != nullptr) *graph = scanned;
    return check_layers(scanned, table);
}

} // namespace

TEST(LayerTable, LayersInTheOrderTheyFirstAppear)
{
    const Layer_Table t = table_of("# comment\n\nb   x/one   # trailing comment\n"
                                   "a   y/\nb   z\nignore build/\n");
    EXPECT_EQ(t.layers, (std::vector<std::string>{"b", "a"}));
    EXPECT_EQ(t.folder_layer.at("x/one"), 0);
    EXPECT_EQ(t.folder_layer.at("y"), 1); // the trailing slash is not part of the name
    EXPECT_EQ(t.folder_layer.at("z"), 0);
    EXPECT_EQ(t.ignored, (std::vector<std::string>{"build"}));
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

TEST(LayerCheck, UnplacedFoldersMutualIncludesAndCyclesFail)
{
    const std::vector<std::string> faults = faults_of_tree("faults");
    const std::vector<std::string> expected = {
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
