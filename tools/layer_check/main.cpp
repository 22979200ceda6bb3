// layer_check [--graph] [--folders] <root> [<table>]: checks the includes and the top folders of
// the source tree at root against the layer table (default <root>/tools/layer_check/layers.txt),
// and the number of source files in each folder. Exit 0 when the tree passes, 1 with its faults,
// 2 when the table cannot be read.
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

// The faults of one kind, each line under its kind's name; returns how many.
size_t print_faults(const char* kind, const std::vector<std::string>& faults)
{
    for (const std::string& fault : faults) std::printf("%s fault: %s\n", kind, fault.c_str());
    return faults.size();
}

void print_largest(const Folder_Graph& graph)
{
    const Largest_Folder largest = largest_folder(graph);
    if (largest.files == 0)
        std::printf("largest folder: none\n");
    else
        std::printf("largest folder: %s (%d source file%s)\n", largest.folder.c_str(),
                    largest.files, largest.files == 1 ? "" : "s");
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
    if (o.folders) {
        print_lines("folders (layer folder files):", folder_lines(graph, table));
        print_lines("top folders (top layers):", top_folder_lines(table));
    }
    if (o.graph)
        print_lines("includes between folders (from -> to count):", graph_lines(graph, table));
    size_t faults = print_faults("layer", check_layers(graph, table));
    faults += print_faults("top-folder", check_top_folders(graph, table));
    faults += print_faults("size", check_folder_sizes(graph, MAX_FOLDER_FILES));
    print_largest(graph);
    std::printf("layer check: %zu folders, %zu edges, %zu faults\n", graph.folder_files.size(),
                graph.edges.size(), faults);
    return faults == 0 ? 0 : EXIT_FAULTS;
}
