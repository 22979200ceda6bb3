// The layer check over the #include lines of the source tree: every folder that holds sources has
// a layer in the table (tools/layer_check/layers.txt), no folder includes a folder of a higher
// layer, and no folders include each other, directly or round a longer cycle.
//
// A folder is the directory of a file, relative to the root: its subfolders are folders of their
// own. An include is followed when its quoted path names a file from the root or from the
// including file's directory; other includes (system headers) are not the check's concern.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

// The most source files one folder may hold.
constexpr int MAX_FOLDER_FILES = 40;

// The table: layer names in their order, lowest first, each folder's layer, the folders whose
// includes the check passes over (with everything below them; their files still count towards
// the folder size limit), and the folders outside the source tree, which it never enters.
struct Layer_Table {
    std::vector<std::string> layers;
    std::map<std::string, int> folder_layer; // folder -> index into layers
    std::vector<std::string> ignored;
    std::vector<std::string> outside;
};

// One text of "<layer> <folder>" lines ("ignore <folder>" for a folder whose includes are passed
// over, "outside <folder>" for one not looked at at all; "#" starts a comment). A layer's place in the order is where its name first appears. false, with the
// line's fault in *fault, for a line that is not two words or a folder named twice.
bool parse_layer_table(const std::string& text, Layer_Table* table, std::string* fault);

// The includes from one folder into another: how many, and the first in path order.
struct Folder_Edge {
    int count = 0;
    std::string first; // "file:line: #include "path""
};

struct Folder_Graph {
    std::map<std::string, int> folder_files; // folder -> number of source files
    std::map<std::string, int> folder_sizes; // the same, the ignored folders too
    std::map<std::pair<std::string, std::string>, Folder_Edge> edges;
};

// The folders under root (not the ignored ones, nor hidden or outside ones) with the includes
// between them, and the sizes of all of them but the hidden and outside ones.
Folder_Graph scan_source_tree(const std::string& root, const Layer_Table& table);

// Every fault of the graph against the table, one line each; empty when the tree passes.
std::vector<std::string> check_layers(const Folder_Graph& graph, const Layer_Table& table);

// Every fault of the top folders, one line each: a top folder whose layers are not a run of
// adjacent ones, a layer shared by two top folders (both from the table), and the includes from
// a top folder into one above it (from the graph). A top folder's place is its lowest layer.
std::vector<std::string> check_top_folders(const Folder_Graph& graph, const Layer_Table& table);

// The folders that hold more than max_files source files, one line each.
std::vector<std::string> check_folder_sizes(const Folder_Graph& graph, int max_files);

// The folder with the most source files (the first in path order of equals); files 0 for none.
struct Largest_Folder {
    std::string folder;
    int files = 0;
};
Largest_Folder largest_folder(const Folder_Graph& graph);

// The edges as "from -> to count" lines, in the order of the from folders' layers.
std::vector<std::string> graph_lines(const Folder_Graph& graph, const Layer_Table& table);
// The folders as "layer folder files" lines, in the same order.
std::vector<std::string> folder_lines(const Folder_Graph& graph, const Layer_Table& table);
// The top folders as "top lowest .. highest" lines (a single layer's name alone), lowest first.
std::vector<std::string> top_folder_lines(const Layer_Table& table);
