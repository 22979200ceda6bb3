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

// The table: layer names in their order, lowest first, each folder's layer, and the folders
// whose files the check passes over (with everything below them).
struct Layer_Table {
    std::vector<std::string> layers;
    std::map<std::string, int> folder_layer; // folder -> index into layers
    std::vector<std::string> ignored;
};

// One text of "<layer> <folder>" lines ("ignore <folder>" for a folder passed over; "#" starts
// a comment). A layer's place in the order is where its name first appears. false, with the
// line's fault in *fault, for a line that is not two words or a folder named twice.
bool parse_layer_table(const std::string& text, Layer_Table* table, std::string* fault);

// The includes from one folder into another: how many, and the first in path order.
struct Folder_Edge {
    int count = 0;
    std::string first; // "file:line: #include "path""
};

struct Folder_Graph {
    std::map<std::string, int> folder_files; // folder -> number of source files
    std::map<std::pair<std::string, std::string>, Folder_Edge> edges;
};

// The folders under root (not the ignored ones, nor hidden ones) with the includes between them.
Folder_Graph scan_source_tree(const std::string& root, const Layer_Table& table);

// Every fault of the graph against the table, one line each; empty when the tree passes.
std::vector<std::string> check_layers(const Folder_Graph& graph, const Layer_Table& table);

// The edges as "from -> to count" lines, in the order of the from folders' layers.
std::vector<std::string> graph_lines(const Folder_Graph& graph, const Layer_Table& table);
// The folders as "layer folder files" lines, in the same order.
std::vector<std::string> folder_lines(const Folder_Graph& graph, const Layer_Table& table);
