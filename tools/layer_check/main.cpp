// layer_check [--graph] [--folders] <root> [<table>]: checks the includes of the source tree at
// root against the layer table (default <root>/tools/layer_check/layers.txt). Exit 0 when the
// tree passes, 1 with its faults, 2 when the table cannot be read.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tools/layer_check/layer_check.h"

namespace {

constexpr int EXIT_FAULTS = 1;
constexpr int EXIT_USAGE = 2;

struct Options {
    bool graph = false;
    bool folders = false;
    std::vector<std::string> paths;
};

bool read_table(const std::string& path, Layer_Table* table)
{
    std::ifstream in(path);
    if (!in) {
        std::fprintf(stderr, "layer_check: cannot read the table %s\n", path.c_str());
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    std::string fault;
    if (parse_layer_table(text.str(), table, &fault)) return true;
    std::fprintf(stderr, "layer_check: %s: %s\n", path.c_str(), fault.c_str());
    return false;
}

void print_lines(const char* title, const std::vector<std::string>& lines)
{
    std::printf("%s\n", title);
    for (const std::string& line : lines) std::printf("  %s\n", line.c_str());
}

} // namespace

int main(int argc, char** argv)
{
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--graph")
            o.graph = true;
        else if (arg == "--folders")
            o.folders = true;
        else
            o.paths.push_back(arg);
    }
    if (o.paths.empty() || o.paths.size() > 2) {
        std::fprintf(stderr, "usage: layer_check [--graph] [--folders] <root> [<table>]\n");
        return EXIT_USAGE;
    }
    const std::string root = o.paths[0];
    Layer_Table table;
    if (!read_table(o.paths.size() > 1 ? o.paths[1] : root + "/tools/layer_check/layers.txt",
                    &table))
        return EXIT_USAGE;
    const Folder_Graph graph = scan_source_tree(root, table);
    if (o.folders) print_lines("folders (layer folder files):", folder_lines(graph, table));
    if (o.graph)
        print_lines("includes between folders (from -> to count):", graph_lines(graph, table));
    const std::vector<std::string> faults = check_layers(graph, table);
    for (const std::string& fault : faults) std::printf("layer fault: %s\n", fault.c_str());
    std::printf("layer check: %zu folders, %zu edges, %zu faults\n", graph.folder_files.size(),
                graph.edges.size(), faults.size());
    return faults.empty() ? 0 : EXIT_FAULTS;
}
