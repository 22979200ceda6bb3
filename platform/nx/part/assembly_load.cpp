// Opening a part and its components: the checked loader for each file, the component files
// found as the assembly options say, and what failed listed for the load status.
#include "platform/nx/part/assembly_load.h"

#include "platform/kernel/kernel_session.h"
#include "platform/nx/core/memory.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/part/qprt_io.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

namespace nx::assembly {
namespace {

// Levels of components below the opened part, and entries walked in a search folder's tree:
// bounds that keep a damaged or looping tree of files from running on.
constexpr int depth_max = 64;
constexpr int tree_entries_max = 100000;

struct Opening {
    Session& session;
    std::vector<tag_t> stack;  // the parts being loaded, the opened one first
    std::vector<tag_t> loaded; // the parts this open loaded, in order
    std::vector<Listed> listed;
    std::string message;
};

bool is_file(const std::string& path)
{
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string folder_of(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string joined(const std::string& folder, const std::string& name)
{
    if (folder.empty() || folder.back() == '/') return folder + name;
    return folder + "/" + name;
}

// Every file of the name below the folder (its subfolders, not the folder itself), in the order
// the walk meets them.
void add_tree(const std::string& folder, const std::string& name, std::vector<std::string>* out)
{
    namespace fs = std::filesystem;
    std::error_code error;
    fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied,
                                        error);
    int entries = 0;
    for (; !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
        if (++entries > tree_entries_max) return;
        std::error_code e;
        if (it->is_directory(e) && is_file(joined(it->path().string(), name)))
            out->push_back(joined(it->path().string(), name));
    }
}

// Where a component's file is looked for, in order.
std::vector<std::string> candidates(const Opening& o, const std::string& parent_file,
                                    const std::string& child, int level)
{
    if (child.front() == '/') return {child};
    std::vector<std::string> out;
    const UF_ASSEM_options_s& options = o.session.assembly_options;
    if (options.load_options == NX_LOAD_FROM_SEARCH_FOLDERS &&
        (level == 0 || options.apply_to_all_levels == 1))
        for (const Search_Folder& f : o.session.search_folders) {
            out.push_back(joined(f.folder, child));
            if (f.sub_dirs) add_tree(f.folder, child, &out);
        }
    out.push_back(beside(parent_file, child));
    return out;
}

int load_checked(Opening& o, const std::string& text, const std::string& name, int level,
                 tag_t* part);

// The child part of a component: found loaded or loaded now; 0, or the status to list with the
// name at *listed.
int find_child(Opening& o, const std::string& parent_file, const std::string& child, int level,
               tag_t* part, std::string* listed)
{
    Store& store = o.session.store;
    const std::vector<std::string> names = candidates(o, parent_file, child, level);
    *listed = names.back();
    for (const std::string& name : names) {
        if (const Part* loaded = find_part_by_name(store, name)) {
            *listed = name;
            for (tag_t t : o.stack)
                if (t == loaded->tag) return NX_status_part_loaded; // its own ancestor
            *part = loaded->tag;
            return 0;
        }
        if (!is_file(name)) continue;
        *listed = name;
        if (name.size() > static_cast<size_t>(MAX_FSPEC_NCHARS)) return NX_status_name_too_long;
        if (level + 1 > depth_max) return NX_status_bad_value;
        std::string text;
        if (!read_regular_file(name, &text)) return NX_status_file_missing;
        return load_checked(o, text, name, level + 1, part);
    }
    return NX_status_file_missing;
}

// Each component of the part gets its child part (its prototype), or the child is listed.
void load_children(Opening& o, tag_t part_tag, int level)
{
    Store& store = o.session.store;
    const Part* part = find_part(store, part_tag);
    const std::string parent_file = part->file_name;
    std::vector<tag_t> instances;
    for (tag_t t : part->objects)
        if (const Object* i = alive_object(store, t); i != nullptr && i->type == NX_instance_type)
            instances.push_back(t);
    for (tag_t t : instances) {
        const std::string child = store.objects[t].child_file;
        tag_t found = NULL_TAG;
        std::string listed;
        const int status = find_child(o, parent_file, child, level, &found, &listed);
        if (status == 0)
            store.objects[t].prototype = found;
        else
            o.listed.push_back({listed, status});
    }
}

// A checked text into the store as a part of the name, then its components and occurrences.
int load_checked(Opening& o, const std::string& text, const std::string& name, int level,
                 tag_t* part)
{
    Store& store = o.session.store;
    qprt::Loaded loaded;
    std::string message;
    int status = qprt::load_text(text.data(), text.size(), name, &loaded, &message);
    if (status == 0 && find_part_by_identity(store, loaded.part.file_id) != nullptr) {
        message = name + ": a part of the same identity is loaded";
        status = NX_status_part_loaded;
    }
    loaded.part.file_name = name;
    if (status == 0 && (status = qprt::commit(store, loaded, part)) != 0 &&
        !loaded.commit_error.empty())
        message = name + ": " + loaded.commit_error;
    if (status != 0) return o.message = message, status;
    const UF_ASSEM_options_s& options = o.session.assembly_options;
    Part* p = find_part(store, *part);
    p->partially_loaded = level > 0 && options.load_fully == 0;
    p->wave_data_loaded = options.load_wave_data == 1;
    o.loaded.push_back(*part);
    if (options.load_components == 1) {
        o.stack.push_back(*part);
        load_children(o, *part, level);
        o.stack.pop_back();
    }
    status = build_occurrences(store, *find_part(store, *part));
    if (status != 0) remove_part(store, *part);
    return status;
}

// The open's parts removed again, the last first.
void undo(Opening& o)
{
    for (auto it = o.loaded.rbegin(); it != o.loaded.rend(); ++it)
        remove_part(o.session.store, *it);
}

int finish_open(Opening& o, const std::string& name, int status, tag_t part, Open_Outcome* out)
{
    out->message = o.message;
    if (status != 0) {
        undo(o);
        out->listed = {{name, status}};
        return status;
    }
    find_link_sources(o.session.store);
    make_current(o.session.store, part);
    out->part = part;
    out->listed = o.listed;
    return 0;
}

} // namespace

std::string beside(const std::string& parent_file, const std::string& child)
{
    return child.front() == '/' ? child : folder_of(parent_file) + child;
}

std::vector<tag_t> component_parts(Store& store, const Part& part)
{
    std::vector<tag_t> out;
    for (tag_t t : part.objects)
        if (const Object* i = alive_object(store, t);
            i != nullptr && i->type == NX_instance_type &&
            find_part(store, i->prototype) != nullptr &&
            std::find(out.begin(), out.end(), i->prototype) == out.end())
            out.push_back(i->prototype);
    return out;
}

void close_unused(Store& store, std::vector<tag_t> parts, bool even_if_modified)
{
    // A work list, not recursion: a deep or shared tree is walked once a part.
    while (!parts.empty()) {
        const tag_t t = parts.back();
        parts.pop_back();
        const Part* part = find_part(store, t);
        if (part == nullptr || (part->modified && !even_if_modified)) continue;
        bool used = false;
        for (const Part& other : store.parts)
            for (tag_t c : component_parts(store, other)) used = used || c == t;
        if (used) continue;
        const std::vector<tag_t> below = component_parts(store, *part);
        remove_part(store, t);
        parts.insert(parts.end(), below.begin(), below.end());
    }
}

void make_current(Store& store, tag_t part)
{
    store.display_part = part;
    store.work_part = part;
    const Part* p = find_part(store, part);
    if (p != nullptr && !p->partitions.empty()) kernel_set_current_partition(p->partitions[0]);
}

int open_part(Session& session, const std::string& file_name, Open_Outcome* out)
{
    Store& store = session.store;
    if (Part* loaded = find_part_by_name(store, file_name)) {
        loaded->partially_loaded = false; // opened by its name: loaded whole
        make_current(store, loaded->tag);
        out->part = loaded->tag;
        return 0;
    }
    Opening o{session, {}, {}, {}, {}};
    std::string text;
    tag_t part = NULL_TAG;
    const int status = read_regular_file(file_name, &text)
                           ? load_checked(o, text, file_name, 0, &part)
                           : NX_status_file_missing;
    return finish_open(o, file_name, status, part, out);
}

int load_component_part(Session& session, tag_t parent, const std::string& child_file, tag_t* child,
                        Listed* listed, std::string* message)
{
    Store& store = session.store;
    const Part* p = find_part(store, parent);
    if (p == nullptr || child_file.empty()) return NX_status_bad_value;
    const tag_t display = store.display_part, work = store.work_part;
    Opening o{session, {parent}, {}, {}, {}};
    tag_t found = NULL_TAG;
    const int status = find_child(o, p->file_name, child_file, 0, &found, &listed->file);
    *message = o.message;
    if (status != 0) {
        undo(o);
        listed->status = status;
    } else {
        find_link_sources(store);
        *child = found;
    }
    make_current(store, work);
    store.display_part = display;
    return status;
}

void fill_load_status(UF_PART_load_status_p_t out, const std::vector<assembly::Listed>& listed)
{
    if (out == nullptr) return;
    *out = UF_PART_load_status_t{};
    if (listed.empty()) return;
    const size_t n = listed.size();
    char** names = static_cast<char**>(allocate(n * sizeof(char*)));
    int* statuses = static_cast<int*>(allocate(n * sizeof(int)));
    if (names == nullptr || statuses == nullptr) {
        UF_free(names);
        UF_free(statuses);
        return;
    }
    for (size_t i = 0; i < n; ++i) {
        statuses[i] = listed[i].status;
        if ((names[i] = allocate_text(listed[i].file)) == nullptr) {
            UF_free_string_array(static_cast<int>(i), names);
            UF_free(statuses);
            return;
        }
    }
    out->failed = 1;
    out->n_parts = static_cast<int>(n);
    out->file_names = names;
    out->statuses = statuses;
}

int load_text_part(Session& session, const char* text, std::size_t size, const std::string& name,
                   tag_t* part, std::string* message)
{
    Opening o{session, {}, {}, {}, {}};
    Open_Outcome out;
    const int loaded = load_checked(o, std::string(text, size), name, 0, part);
    const int status = finish_open(o, name, loaded, *part, &out);
    if (status != 0) *part = NULL_TAG;
    *message = out.message;
    return status;
}

bool read_regular_file(const std::string& name, std::string* text)
{
    if (!is_file(name)) return false;
    std::FILE* f = std::fopen(name.c_str(), "rb");
    if (f == nullptr) return false;
    char buffer[65536];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) text->append(buffer, n);
    const bool ok = std::ferror(f) == 0;
    std::fclose(f);
    return ok;
}

} // namespace nx::assembly
