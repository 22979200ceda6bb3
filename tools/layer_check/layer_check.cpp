/*
 * Holds the quoted includes of a source tree against a table that puts its folders into layers,
 * lowest first. parse_layer_table fills the table, scan_source_tree walks the tree into a
 * Folder_Graph of file counts and folder-to-folder includes, and the check and line functions turn
 * the two into text for a report. The table has to be filled before the scan, because its ignored
 * and outside folders decide what is read. Files are visited in path order, so the include quoted
 * as the first for a pair of folders stays the same from run to run. A check that finds nothing
 * returns an empty list.
 */
#include "tools/layer_check/layer_check.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// These two words stand where a table line has its layer, so no layer can bear their names. Files
// in an ignored folder still count towards the folder's size but their includes are not read; an
// outside folder is not entered at all.
constexpr const char* IGNORE_WORD = "ignore";
constexpr const char* OUTSIDE_WORD = "outside";
// The name given to the folder of files that lie directly under the root, whose parent path is
// empty.
constexpr const char* ROOT_FOLDER = ".";

// Makes "gco/store/" and "gco/store" the same key. A lone "/" is kept, so the name never becomes
// empty.
std::string without_trailing_slash(std::string folder)
{
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder;
}

// The layer's index in table.layers, or -1 for a folder the table does not place. Callers must
// test for -1 before they index with it.
int layer_of(const Layer_Table& table, const std::string& folder)
{
    const auto it = table.folder_layer.find(folder);
    return it == table.folder_layer.end() ? -1 : it->second;
}

// Adds the plural s for every number but 1: "1 source file", "0 source files".
std::string counted(int n, const char* what)
{
    return std::to_string(n) + " " + what + (n == 1 ? "" : "s");
}

std::string layer_name(const Layer_Table& table, int layer)
{
    return layer < 0 ? std::string("none") : table.layers[layer];
}

std::string include_times(const Folder_Edge& edge)
{
    return " (" + counted(edge.count, "include line") + ", the first " + edge.first + ")";
}

std::string name_list(const std::vector<std::string>& names)
{
    std::string list;
    for (const std::string& name : names) list += (list.empty() ? "" : ", ") + name;
    return list;
}

// ---------------------------------------------------------------- the table

bool add_table_line(const std::vector<std::string>& words, Layer_Table* table, std::string* fault)
{
    // The slash goes before the lookup below, or one folder written in two ways would pass as two.
    const std::string folder = without_trailing_slash(words[1]);
    if (words[0] == IGNORE_WORD || words[0] == OUTSIDE_WORD) {
        (words[0] == IGNORE_WORD ? table->ignored : table->outside).push_back(folder);
        return true;
    }
    // A folder has one layer. A second line for it is a fault even when it names the same layer
    // again.
    if (table->folder_layer.count(folder) != 0) {
        *fault = "folder " + folder + " has two lines";
        return false;
    }
    // A layer gets its number where it first appears, so the order of the lines sets the order of
    // the layers: lines for base, ui and base again give 0, 1 and 0. insert returns an iterator
    // into the vector as it is after growing, so the subtraction below holds for a new layer too.
    auto at = std::find(table->layers.begin(), table->layers.end(), words[0]);
    if (at == table->layers.end()) at = table->layers.insert(table->layers.end(), words[0]);
    table->folder_layer[folder] = static_cast<int>(at - table->layers.begin());
    return true;
}

// ---------------------------------------------------------------- the tree

bool is_source(const fs::path& path)
{
    const std::string ext = path.extension().string();
    return ext == ".h" || ext == ".hpp" || ext == ".cpp" || ext == ".cc" || ext == ".c";
}

// The slash is part of the prefix, so "gco" covers "gco" and "gco/store" but not "gco_tools".
bool is_under(const std::string& relative, const std::vector<std::string>& folders)
{
    for (const std::string& folder : folders)
        if (relative == folder || relative.rfind(folder + "/", 0) == 0) return true;
    return false;
}

// "gco/store/a.h" gives "gco/store", and "a.h" gives ".". The result is the key used in the graph
// and looked up in the table, so both must spell folders this way.
std::string folder_of(const std::string& relative_file)
{
    const std::string parent = fs::path(relative_file).parent_path().generic_string();
    return parent.empty() ? ROOT_FOLDER : parent;
}

struct Source_File {
    std::string path; // relative to the root
    // Ignored files stay in the list because scan_source_tree counts them for the folder's size.
    bool ignored = false;
};

// The source files under root (not in hidden or outside folders), in path order.
std::vector<Source_File> source_files(const fs::path& root, const Layer_Table& table)
{
    std::vector<Source_File> files;
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator();
         ++it) {
        const std::string relative = fs::relative(it->path(), root).generic_string();
        const bool hidden = it->path().filename().string().rfind('.', 0) == 0;
        if (it->is_directory()) {
            // Only the descent is called off; the walk itself goes on with the next entry beside
            // this folder.
            if (hidden || is_under(relative, table.outside)) it.disable_recursion_pending();
            continue;
        }
        if (it->is_regular_file() && !hidden && is_source(it->path()))
            files.push_back({relative, is_under(relative, table.ignored)});
    }
    // A directory walk gives its entries in no set order. Sorting makes the first include found
    // for an edge repeatable.
    std::sort(files.begin(), files.end(),
              [](const Source_File& a, const Source_File& b) { return a.path < b.path; });
    return files;
}

// The file an include names, relative to root; empty when it names none in the tree.
std::string resolve_include(const fs::path& root, const std::string& file, const std::string& path)
{
    // The root is tried before the including file's own folder, so a path that exists in both
    // places counts as the one under the root.
    if (fs::is_regular_file(root / path)) return fs::path(path).lexically_normal().generic_string();
    // Normalizing turns "a/b/../c.h" into "a/c.h"; without it folder_of would give "a/b/.." and
    // miss the table's "a".
    const fs::path beside = (fs::path(file).parent_path() / path).lexically_normal();
    if (fs::is_regular_file(root / beside)) return beside.generic_string();
    return {};
}

// The quoted path of an #include line ("# include" too); false for any other line.
bool quoted_include(const std::string& line, std::string* path)
{
    // Blanks may stand before the '#', after it and after the word, as in "  #  include
    // \"a/b.h\"", which gives a/b.h. An include in angle brackets fails at the quote test and is
    // passed over.
    size_t at = line.find_first_not_of(" \t");
    if (at == std::string::npos || line[at] != '#') return false;
    at = line.find_first_not_of(" \t", at + 1);
    if (at == std::string::npos || line.compare(at, 7, "include") != 0) return false;
    at = line.find_first_not_of(" \t", at + 7);
    if (at == std::string::npos || line[at] != '"') return false;
    const size_t end = line.find('"', at + 1);
    if (end == std::string::npos) return false;
    *path = line.substr(at + 1, end - at - 1);
    return true;
}

void add_edges_of_file(const fs::path& root, const std::string& file, Folder_Graph* graph)
{
    std::ifstream in(root / file);
    std::string line, path;
    const std::string from = folder_of(file);
    for (int number = 1; std::getline(in, line); ++number) {
        if (!quoted_include(line, &path)) continue;
        const std::string target = resolve_include(root, file, path);
        // Headers not found in the tree and includes within one folder make no edge, so no edge
        // joins a folder to itself. mutual_faults relies on that as little as long_cycles does,
        // but the report would otherwise list them.
        if (target.empty() || folder_of(target) == from) continue;
        Folder_Edge& edge = graph->edges[{from, folder_of(target)}];
        // A new edge starts with count 0, so the text is set by its first include line only, while
        // the count goes on for each later one.
        if (edge.count++ == 0)
            edge.first = file + ":" + std::to_string(number) + ": #include \"" + path + "\"";
    }
}

// ---------------------------------------------------------------- the faults

void folder_faults(const Folder_Graph& graph, const Layer_Table& table,
                   std::vector<std::string>* faults)
{
    // folder_files leaves out ignored files, so a folder that holds nothing else needs no layer.
    for (const auto& [folder, files] : graph.folder_files)
        if (layer_of(table, folder) < 0)
            faults->push_back("folder " + folder + " holds " + counted(files, "source file") +
                              " but has no layer in the table");
}

// Reports includes that climb. With from in layer 2, a target in layer 2 or lower passes and one
// in layer 3 is a fault; a target without a layer is a fault too, since it cannot be ranked.
void edge_faults(const Folder_Graph& graph, const Layer_Table& table,
                 std::vector<std::string>* faults)
{
    for (const auto& [ends, edge] : graph.edges) {
        const auto& [from, to] = ends;
        const int low = layer_of(table, from), high = layer_of(table, to);
        if (low < 0) continue; // reported as a folder without a layer
        const std::string times = include_times(edge);
        if (high < 0)
            faults->push_back(from + " includes " + to + ", which has no layer" + times);
        else if (high > low)
            faults->push_back(from + " (layer " + layer_name(table, low) + ") includes " + to +
                              " (layer " + layer_name(table, high) + ", above it)" + times);
    }
}

void mutual_faults(const Folder_Graph& graph, std::vector<std::string>* faults)
{
    for (const auto& [ends, edge] : graph.edges) {
        const auto& [a, b] = ends;
        const auto back = graph.edges.find({b, a});
        // Both directions are in the map, so the pair comes up twice; a < b lets it through once.
        if (a < b && back != graph.edges.end())
            faults->push_back(a + " and " + b + " include each other: " + edge.first + "; " +
                              back->second.first);
    }
}

using Adjacency = std::map<std::string, std::vector<std::string>>;

// The strongly connected folders of three or more (Tarjan), each in the order the walk met them.
std::vector<std::vector<std::string>> long_cycles(const Adjacency& next)
{
    // index numbers the folders as the walk reaches them; low is the smallest such number known to
    // be reachable from a folder within the part still on the stack.
    std::map<std::string, int> index, low;
    std::vector<std::string> stack;
    std::set<std::string> on_stack;
    std::vector<std::vector<std::string>> found;
    // A std::function, because the lambda has to call itself by name. The recursion goes as deep
    // as the longest chain of folders it follows.
    std::function<void(const std::string&)> visit = [&](const std::string& v) {
        // Since C++17 the right side is evaluated first, so the size is read before index[v] adds
        // its own entry and the first folder gets 0.
        index[v] = low[v] = static_cast<int>(index.size());
        stack.push_back(v);
        on_stack.insert(v);
        const auto out = next.find(v);
        // A folder that is included but includes nothing has no entry in next, and counts as
        // having an empty list.
        for (const std::string& w : out == next.end() ? std::vector<std::string>{} : out->second) {
            if (index.count(w) == 0) {
                visit(w);
                low[v] = std::min(low[v], low[w]);
            } else if (on_stack.count(w) != 0) {
                // A folder already off the stack belongs to a finished component and cannot be on
                // a cycle with v, so its number must not lower low[v].
                low[v] = std::min(low[v], index[w]);
            }
        }
        // Equal numbers mark v as the first folder met of its component, and all that lies above
        // it on the stack belongs with it. For a -> b -> c -> a the numbers are 0, 1, 2; c gets
        // low 0 from a, passes it back to b, and only a ends the component, popping c, b and a.
        if (low[v] != index[v]) return;
        std::vector<std::string> component;
        do {
            component.push_back(stack.back());
            on_stack.erase(stack.back());
            stack.pop_back();
        } while (component.back() != v);
        // A single folder is no cycle, and two folders are left to mutual_faults, so that a pair
        // is not reported twice.
        if (component.size() > 2) found.push_back(component);
    };
    // Not every folder can be reached from the first, so the walk starts anew from each one not
    // yet numbered.
    for (const auto& entry : next)
        if (index.count(entry.first) == 0) visit(entry.first);
    return found;
}

void cycle_faults(const Folder_Graph& graph, std::vector<std::string>* faults)
{
    Adjacency next;
    for (const auto& entry : graph.edges) next[entry.first.first].push_back(entry.first.second);
    // Taken by value, since the names are sorted here: the line lists the members of the cycle in
    // name order, not the way round it.
    for (std::vector<std::string> component : long_cycles(next)) {
        std::sort(component.begin(), component.end());
        std::string names;
        for (const std::string& folder : component) names += (names.empty() ? "" : ", ") + folder;
        faults->push_back("folders include each other round a cycle: " + names);
    }
}

// ---------------------------------------------------------------- the top folders

std::string top_of(const std::string& folder)
{
    // Without a slash find gives npos and substr keeps the whole name, so "gco" and "." are their
    // own top folders.
    return folder.substr(0, folder.find('/'));
}

// Lowest and highest layer number, both included. Layers in between need not hold folders of the
// same top folder; run_faults looks into that.
struct Layer_Run {
    int low = 0;
    int high = 0;
};

// Each top folder's lowest and highest layer in the table.
std::map<std::string, Layer_Run> top_runs(const Layer_Table& table)
{
    std::map<std::string, Layer_Run> runs;
    for (const auto& [folder, layer] : table.folder_layer) {
        // try_emplace leaves a run that is already there alone. A new one starts at the folder's
        // own layer, as starting from 0 would pull low down to 0: layers 3, 1, 5 give 3..3, 1..3,
        // 1..5.
        Layer_Run& run = runs.try_emplace(top_of(folder), Layer_Run{layer, layer}).first->second;
        run.low = std::min(run.low, layer);
        run.high = std::max(run.high, layer);
    }
    return runs;
}

// The top folders by their lowest layer, then by name.
std::vector<std::string> tops_in_order(const std::map<std::string, Layer_Run>& runs)
{
    std::vector<std::string> tops;
    for (const auto& entry : runs) tops.push_back(entry.first);
    // The names come out of the map sorted, and the stable sort keeps that order among equal
    // lowest layers.
    std::stable_sort(tops.begin(), tops.end(), [&](const std::string& a, const std::string& b) {
        return runs.at(a).low < runs.at(b).low;
    });
    return tops;
}

std::string run_text(const Layer_Table& table, const Layer_Run& run)
{
    if (run.low == run.high) return table.layers[run.low];
    return table.layers[run.low] + " .. " + table.layers[run.high];
}

// The top folders of each layer, in name order.
std::vector<std::vector<std::string>> layer_tops(const Layer_Table& table)
{
    // One set per layer, indexed by layer number. A set, so that gco/store and gco/attributes in
    // the same layer count as one "gco".
    std::vector<std::set<std::string>> sets(table.layers.size());
    for (const auto& [folder, layer] : table.folder_layer) sets[layer].insert(top_of(folder));
    std::vector<std::vector<std::string>> tops;
    for (const std::set<std::string>& set : sets) tops.emplace_back(set.begin(), set.end());
    return tops;
}

void shared_layer_faults(const Layer_Table& table, std::vector<std::string>* faults)
{
    const std::vector<std::vector<std::string>> tops = layer_tops(table);
    for (size_t layer = 0; layer < tops.size(); ++layer)
        if (tops[layer].size() > 1)
            faults->push_back("layer " + table.layers[layer] + " holds folders of " +
                              name_list(tops[layer]));
}

// A top folder with folders of other top folders in layers between its lowest and highest.
void run_faults(const Layer_Table& table, const std::map<std::string, Layer_Run>& runs,
                std::vector<std::string>* faults)
{
    const std::vector<std::vector<std::string>> tops = layer_tops(table);
    for (const std::string& top : tops_in_order(runs)) {
        const Layer_Run& run = runs.at(top);
        std::vector<std::string> between;
        // Both end layers are left out: other top folders there are the matter of
        // shared_layer_faults. If a has layers 0 and 3 and b has 1 and 2, b is found twice but
        // named once.
        for (int layer = run.low + 1; layer < run.high; ++layer)
            for (const std::string& other : tops[layer])
                if (other != top &&
                    std::find(between.begin(), between.end(), other) == between.end())
                    between.push_back(other);
        if (!between.empty())
            faults->push_back(top + " spans " + run_text(table, run) + " with " +
                              name_list(between) + " between");
    }
}

// The includes from a top folder into one whose lowest layer is higher, summed by the pair.
void top_include_faults(const Folder_Graph& graph, const Layer_Table& table,
                        const std::map<std::string, Layer_Run>& runs,
                        std::vector<std::string>* faults)
{
    std::map<std::pair<std::string, std::string>, Folder_Edge> upward;
    for (const auto& [ends, edge] : graph.edges) {
        const auto from = runs.find(top_of(ends.first)), to = runs.find(top_of(ends.second));
        // Only lowest layers are compared, so an include that edge_faults accepts can still count
        // here: with a at 0 .. 5 and b at 3 .. 4, a folder of a in layer 5 that includes b is
        // reported. Includes within one top folder drop out, their lowest layers being equal.
        if (from == runs.end() || to == runs.end() || to->second.low <= from->second.low) continue;
        Folder_Edge& sum = upward[{from->first, to->first}];
        // A count of 0 means the sum was just made; the edge that opens it gives the example line.
        if (sum.count == 0) sum.first = edge.first;
        sum.count += edge.count;
    }
    for (const auto& [tops, sum] : upward)
        faults->push_back(tops.first + " (" + run_text(table, runs.at(tops.first)) + ") includes " +
                          tops.second + " (" + run_text(table, runs.at(tops.second)) +
                          ", above it)" + include_times(sum));
}

// The order of the report: by layer (folders without one last), then by name.
bool layer_before(const Layer_Table& table, const std::string& a, const std::string& b)
{
    const int la = layer_of(table, a), lb = layer_of(table, b);
    // A folder without a layer ranks one past the last: with four layers, 0 to 3, it gets 4. Names
    // settle ties, which gives std::sort the strict order it needs.
    const int ka = la < 0 ? static_cast<int>(table.layers.size()) : la;
    const int kb = lb < 0 ? static_cast<int>(table.layers.size()) : lb;
    return ka != kb ? ka < kb : a < b;
}

} // namespace

bool parse_layer_table(const std::string& text, Layer_Table* table, std::string* fault)
{
    std::istringstream lines(text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        // Text from '#' on is a comment. Without one find gives npos and the whole line is kept.
        std::istringstream in(line.substr(0, line.find('#')));
        std::vector<std::string> words;
        for (std::string word; in >> word;) words.push_back(word);
        if (words.empty()) continue;
        // The message for a wrong number of words, unless add_table_line puts its own in its
        // place. Either way the caller gets it with the line number, and the table keeps the lines
        // read before the fault.
        std::string why = "a line is a layer and a folder";
        if (words.size() == 2 && add_table_line(words, table, &why)) continue;
        *fault = "line " + std::to_string(number) + ": " + why;
        return false;
    }
    return true;
}

Folder_Graph scan_source_tree(const std::string& root, const Layer_Table& table)
{
    Folder_Graph graph;
    for (const Source_File& file : source_files(root, table)) {
        const std::string folder = folder_of(file.path);
        // Counted before the test for ignored files: folder_sizes covers every source file found,
        // folder_files only those whose includes are read.
        ++graph.folder_sizes[folder];
        if (file.ignored) continue;
        ++graph.folder_files[folder];
        add_edges_of_file(root, file.path, &graph);
    }
    return graph;
}

std::vector<std::string> check_layers(const Folder_Graph& graph, const Layer_Table& table)
{
    std::vector<std::string> faults;
    // The folders without a layer come first because edge_faults passes over the includes that
    // start in them.
    folder_faults(graph, table, &faults);
    edge_faults(graph, table, &faults);
    mutual_faults(graph, &faults);
    cycle_faults(graph, &faults);
    return faults;
}

std::vector<std::string> check_top_folders(const Folder_Graph& graph, const Layer_Table& table)
{
    const std::map<std::string, Layer_Run> runs = top_runs(table);
    std::vector<std::string> faults;
    // The first two checks look at the table alone, so they can report faults even for an empty
    // graph.
    shared_layer_faults(table, &faults);
    run_faults(table, runs, &faults);
    top_include_faults(graph, table, runs, &faults);
    return faults;
}

std::vector<std::string> check_folder_sizes(const Folder_Graph& graph, int max_files)
{
    std::vector<std::string> faults;
    // The limit itself is allowed: with max_files 20, a folder of 20 passes and one of 21 is
    // reported.
    for (const auto& [folder, files] : graph.folder_sizes)
        if (files > max_files)
            faults.push_back(folder + " holds " + counted(files, "source file") + " (at most " +
                             std::to_string(max_files) + ")");
    return faults;
}

Largest_Folder largest_folder(const Folder_Graph& graph)
{
    Largest_Folder largest;
    for (const auto& [folder, files] : graph.folder_sizes)
        if (files > largest.files) largest = {folder, files};
    return largest;
}

std::vector<std::string> graph_lines(const Folder_Graph& graph, const Layer_Table& table)
{
    std::vector<std::pair<std::string, std::string>> ends;
    for (const auto& entry : graph.edges) ends.push_back(entry.first);
    // By the including folder first; the included one decides only among edges that start in the
    // same folder.
    std::sort(ends.begin(), ends.end(), [&](const auto& x, const auto& y) {
        if (x.first != y.first) return layer_before(table, x.first, y.first);
        return layer_before(table, x.second, y.second);
    });
    std::vector<std::string> lines;
    for (const auto& [from, to] : ends)
        lines.push_back(from + " -> " + to + " " +
                        std::to_string(graph.edges.at({from, to}).count));
    return lines;
}

std::vector<std::string> folder_lines(const Folder_Graph& graph, const Layer_Table& table)
{
    std::vector<std::string> folders;
    // Folders whose files are all ignored are not in folder_files and get no line; a folder
    // without a layer is listed last, as "none".
    for (const auto& entry : graph.folder_files) folders.push_back(entry.first);
    std::sort(folders.begin(), folders.end(), [&](const std::string& a, const std::string& b) {
        return layer_before(table, a, b);
    });
    std::vector<std::string> lines;
    for (const std::string& folder : folders)
        lines.push_back(layer_name(table, layer_of(table, folder)) + " " + folder + " " +
                        std::to_string(graph.folder_files.at(folder)));
    return lines;
}

std::vector<std::string> top_folder_lines(const Layer_Table& table)
{
    const std::map<std::string, Layer_Run> runs = top_runs(table);
    std::vector<std::string> lines;
    // Built from the table alone, so a top folder is listed even when the tree holds no file of
    // it.
    for (const std::string& top : tops_in_order(runs))
        lines.push_back(top + " " + run_text(table, runs.at(top)));
    return lines;
}
