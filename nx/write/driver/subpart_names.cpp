/*
 * Composes the file name and the node name of a sub-part from the name attributes of a ditto's
 * detail, and looks for an existing part file by name. make_subpart_name_ug checks the ditto and
 * its detail, picks two candidate texts and tries them for the file name, then in the opposite
 * order for the node name. Both go through compose_subpart_name, which falls back to the detail
 * id. The sub-part list is only read here, so a caller must ask for the names before it adds the
 * file. The search folders stay in memory until forget_subpart_search_path drops them.
 */
#include "nx/write/driver/subpart_names.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "gco/attributes/named_attributes.h"
#include "gco/store/attributes.h"
#include "gco/store/memory/store_memory.h"
#include "gco/store/records.h"
#include "nx/write/driver/process_entity.h"
#include "nx/write/reports/nx_write_reports.h"
#include "nx/write/settings/nx_write_environment.h"
#include "nx/write/settings/nx_write_run.h"
#include "nx/write/settings/nx_write_settings.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "runtime/files.h"
#include "runtime/messages.h"
#include "runtime/paths.h"
#include "runtime/strings.h"

namespace {

constexpr const char* PART_ENDING = ".prt";

// The part after the last host separator (the whole text without one).
std::string after_last_separator(const std::string& text)
{
    const int at = find_last_backslash(text.c_str());
    // The + 1 skips the separator itself, so a text that ends in one gives an empty name.
    return at < 0 ? text : text.substr(static_cast<size_t>(at) + 1);
}

// The text of the slot's first text attribute of the code; false when it has none.
bool text_attribute(GCO_Data* slots, int id, int code, std::string* out)
{
    // *out is written only on success, so a caller's string keeps its old value when the slot has
    // no such text. The text handed back belongs to this function, which frees it once it is
    // copied.
    char* text = get_text_attribute(slots, id, code);
    if (text == nullptr) return false;
    *out = text;
    gco_free(text);
    return true;
}

// Six significant digits: 25.4 gives "_25.4", one third gives "_0.333333" and a mirrored scale of
// 2 gives "_-2".
std::string scale_text(double x)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "_%.6g", x);
    return buffer;
}

// A mirrored detail at scale 1 counts as scaled too: x is -1, which is 2 away from 1, so it is
// named "_-1".
bool scale_is_named(double x)
{
    return std::fabs(x - 1.0) > SUBPART_UNIT_SCALE_TOLERANCE;
}

// A detail-id name still too long: the d characters just before the top part name's length
// go, which with concat_assy shortens the end of the top part's name and keeps "_<id>".
void shorten_before_top_name(std::string* name, size_t base_length, size_t limit, size_t top)
{
    // Example with concat_assy, no folder, a top name of 32 characters, detail 7 and a limit of
    // 30: the name has 34 characters, excess is 4 and end is 32, so characters 28 to 31 go,
    // leaving 28 of the top name and "_7".
    const size_t excess = base_length - limit;
    const size_t end = std::min(top, name->size());
    // The base starts after the folder, and removable stops there, so the cut cannot reach back
    // into the folder text.
    const size_t base_start = name->size() - base_length;
    const size_t removable = end > base_start ? end - base_start : 0;
    const size_t d = std::min(excess, removable);
    name->erase(end - d, d);
}

} // namespace

// The name text is tried first; the detail id replaces it when the text is missing or its base is
// over the limit. *too_long is 1 in both cases, so callers read it as "the text was not used".
void compose_subpart_name(std::string* out, const std::string& name, int* too_long,
                          const Subpart_Name_Request& r)
{
    *too_long = 0;
    // The sign of the mirror goes into the named scale. The requests built in name_request leave
    // factor at 1.
    const double x = r.scale * r.factor * r.mirror;
    bool missing = r.name_missing;
    if (!missing) {
        std::string text = name;
        const int at = find_last_backslash(text.c_str());
        if (at > 0) text = text.substr(static_cast<size_t>(at) + 1);
        // Sanitising comes before the prefix is added, so it sees only the name and not the
        // separators of the top part's folder.
        sanitise_part_name(text);
        *out = r.prefix + text;
        const bool plain =
            nx_write_settings.keep_detail_name != 0 || nx_write_settings.no_append_scale != 0;
        if (scale_is_named(x) && !plain) *out += scale_text(x);
        // The check counts the scale and a concat_assy prefix but no folder. With a limit of 30, a
        // name of 29 characters at scale 2 becomes 31 with "_2", and the detail id is used.
        if (after_last_separator(*out).size() > r.limit) missing = true;
    }
    if (!missing) return;
    *too_long = 1;
    *out = r.prefix + std::to_string(r.detail_id);
    if (scale_is_named(x)) *out += scale_text(x);
    const size_t base = after_last_separator(*out).size();
    if (base > r.limit) shorten_before_top_name(out, base, r.limit, r.top_part_name.size());
}

namespace {

// What a detail is named from.
struct Detail_Names {
    // The tag, cut to SUBPART_DETAIL_NAME_MAX, unless detail_names replaces it with the
    // NX_ATTR_DETAIL_NO_NAME text.
    std::string detail_name;
    std::string geometry;
    bool name_missing = false;
    // Set when geometry came from a part name or a reference assembly name; only then do the
    // composers have a second text to fall back on.
    bool has_part_name = false;
    bool from_ref_assy = false; // the geometry text is the reference assembly's name
};

// d must not be null; it comes from a slot whose entity make_subpart_name_ug has already checked.
// A member id outside the store counts as no point.
bool only_member_is_point(GCO_Data* slots, int count, const GCO_Detail* d)
{
    if (d->num_ents != 1 || d->ents == nullptr) return false;
    const int m = d->ents[0];
    return m >= 0 && m < count && slots[m].header != nullptr &&
           slots[m].header->entity_type == GCO_POINT;
}

// Step 3's choice of the geometry text among the detail's name attributes.
Detail_Names detail_names(GCO_Data* slots, int count, int detail_id)
{
    Detail_Names n;
    std::string tag, text;
    const bool has_tag = text_attribute(slots, detail_id, NX_ATTR_TAG, &tag);
    if (tag.size() > SUBPART_DETAIL_NAME_MAX) tag.resize(SUBPART_DETAIL_NAME_MAX);
    n.detail_name = tag;
    n.name_missing = !has_tag;
    std::string mpart;
    // A part name that is_real_detail_name turns down is treated like an absent one, and the tag
    // becomes the geometry text.
    if (text_attribute(slots, detail_id, NX_ATTR_MPARTNAME, &mpart) &&
        is_real_detail_name(mpart.c_str()) == 1) {
        n.geometry = mpart;
        n.has_part_name = true;
        n.name_missing = false;
        const auto* d = static_cast<const GCO_Detail*>(slots[detail_id].entity);
        if (has_tag && only_member_is_point(slots, count, d)) n.geometry = tag;
        // With leaf_geom off, an external reference part wins over both the part name and the tag
        // chosen just above. With it on, the geometry text stays and only the detail name can
        // change.
        if (nx_write_settings.leaf_geom == 0) {
            if (text_attribute(slots, detail_id, NX_ATTR_EXT_REF_PART, &text)) n.geometry = text;
        } else if (text_attribute(slots, detail_id, NX_ATTR_DETAIL_NO_NAME, &text)) {
            n.detail_name = text;
        }
    } else {
        n.geometry = tag;
    }
    // The reference assembly's name counts only when no part name was accepted. It replaces the
    // tag as geometry text, while detail_name keeps the tag for the second try.
    if (!n.has_part_name && text_attribute(slots, detail_id, NX_ATTR_REFASSYNAME, &text)) {
        n.geometry = text;
        n.has_part_name = true;
        n.from_ref_assy = true;
    }
    return n;
}

// With a top part "car" in a folder, concat_assy gives the prefix folder plus "car_", so detail
// names follow the top name. Without it the prefix is the folder alone, or empty when the top name
// has none.
Subpart_Name_Request name_request(int detail_id, int mirror, double scale)
{
    Subpart_Name_Request r;
    r.top_part_name = nx_write_run.top_part_name;
    if (nx_write_settings.concat_assy != 0) {
        r.prefix = r.top_part_name + "_";
    } else {
        const int at = find_last_backslash(r.top_part_name.c_str());
        if (at >= 0) r.prefix = r.top_part_name.substr(0, static_cast<size_t>(at) + 1);
    }
    r.detail_id = detail_id;
    r.scale = scale;
    r.mirror = mirror;
    return r;
}

// Steps 4 and 5: the file name with its ".prt", the base name before it, and both too-long flags.
struct File_Name {
    std::string file, base;
    int first_too_long = 0, second_too_long = 0;
};

// r is a copy, so the limit and the missing flag set here do not reach the node name composed
// later from the same request.
File_Name compose_file_name(const Detail_Names& n, Subpart_Name_Request r)
{
    File_Name f;
    r.limit = SUBPART_FILE_NAME_LIMIT;
    r.name_missing = n.name_missing;
    compose_subpart_name(&f.file, n.geometry, &f.first_too_long, r);
    // Without a part name the geometry text is the tag itself, so a second try would only repeat
    // the first.
    if (f.first_too_long != 0 && n.has_part_name) {
        if (nx_write_environment.debug)
            print_debug_message("Re-processing with geom_file_text '%s'\n", n.geometry.c_str());
        compose_subpart_name(&f.file, n.detail_name, &f.second_too_long, r);
    }
    // Cutting at an ending already in the text keeps "bolt.prt" from becoming "bolt.prt.prt". The
    // search starts at 1, so a text that begins with the ending is not cut to nothing.
    const size_t ending = f.file.find(PART_ENDING, 1);
    if (ending != std::string::npos) f.file.resize(ending);
    f.base = after_last_separator(f.file);
    f.file += PART_ENDING;
    return f;
}

bool list_holds(const std::string& file)
{
    for (const Subpart_Node& node : subpart_nodes)
        if (node.file_name == file) return true;
    return false;
}

void warn_file_name(const Detail_Names& n, const File_Name& f)
{
    print_info_message("INFO [WARNING] < Geomfile derived from geometry part name \n");
    print_info_message("INFO [WARNING]   '%s'\n", n.geometry.c_str());
    print_info_message("INFO [WARNING]   exceeds UG max\n");
    print_info_message("INFO [WARNING]   DETAIL name will be used instead\n");
    if (f.second_too_long != 0)
        print_info_message("INFO [WARNING]   DETAIL name also exceeds UG max\n");
    print_info_message("INFO [WARNING]   Geomfile name has been abbreviated to '%s' >\n",
                       f.file.c_str());
}

// Steps 8 and 9.
std::string compose_node_name(const Detail_Names& n, const File_Name& f, Subpart_Name_Request r,
                              bool is_new)
{
    // Both texts already failed the far larger file name limit, so trying them against the node
    // limit is pointless and the file's base name serves.
    const bool both = f.first_too_long != 0 && f.second_too_long != 0;
    if (both) {
        if (is_new) {
            print_info_message(
                "INFO [WARNING] < Node text derived from detail name exceeds NX max\n");
            print_info_message("INFO [WARNING]   Node text name has been abbreviated to '%s' >\n",
                               f.base.c_str());
        }
        return f.base;
    }
    r.limit = SUBPART_NODE_NAME_LIMIT;
    r.name_missing = n.name_missing;
    std::string node;
    int first = 0, second = 0;
    compose_subpart_name(&node, n.detail_name, &first, r);
    if (first != 0 && n.has_part_name) {
        if (nx_write_environment.debug)
            print_debug_message("re-processing with geom_file_text '%s'\n", n.geometry.c_str());
        // has_part_name means there is a geometry text, so a missing tag must not push this second
        // try to the detail id.
        r.name_missing = false;
        compose_subpart_name(&node, n.geometry, &second, r);
    }
    // The request's prefix carries the top part's folder, which a node name must not show.
    node = after_last_separator(node);
    if (is_new && first != 0) {
        print_info_message("INFO [WARNING] < Node text derived from Detail name exceeds NX max\n");
        if (n.has_part_name)
            print_info_message("INFO [WARNING]   GEOM FILE name will be used instead\n");
        if (second != 0) {
            print_info_message("INFO [WARNING]   GEOM FILE name also exceeds NX max\n");
            print_info_message("INFO [WARNING]   Node text name has been abbreviated to '%s' >\n",
                               node.c_str());
        }
    }
    return node;
}

void trace_new_name(const Detail_Names& n, const std::string& file, const std::string& node,
                    int detail_id, double scale, int mirror)
{
    print_info_message("INFO ASSY:%s:\n", nx_write_run.top_part_name.c_str());
    print_info_message("INFO ASSY:[INPUT] :DETAIL    :%s:\n", n.detail_name.c_str());
    print_info_message("INFO ASSY:[OUTPUT]:NODE TEXT :%s:\n", node.c_str());
    if (!n.has_part_name)
        print_info_message("INFO ASSY:[INPUT] :GEOM FILE :<not specified>:\n");
    else if (n.from_ref_assy)
        print_info_message("INFO ASSY:[INPUT] :REF ASSY  :%s:\n", n.geometry.c_str());
    else
        print_info_message("INFO ASSY:[INPUT] :GEOM FILE :%s:\n", n.geometry.c_str());
    print_info_message("INFO ASSY:[OUTPUT]:GEOM FILE :%s:\n", file.c_str());
    print_info_message("INFO ASSY:[ZID]:ID:%d:SCALE:%f:MIRROR:%s:\n", detail_id, scale,
                       mirror == -1 ? "yes" : "no");
    print_info_message("INFO <<<\n\n");
}

} // namespace

// On -1 neither output string is touched.
int make_subpart_name_ug(GCO_Data* slots, int count, int ditto_id, int mirror, double scale,
                         std::string* file_name, std::string* node_name)
{
    if (slots == nullptr || ditto_id < 0 || ditto_id >= count ||
        slots[ditto_id].entity == nullptr || slots[ditto_id].header == nullptr ||
        slots[ditto_id].header->entity_type != GCO_DITTO)
        return -1;
    const int detail_id = static_cast<const GCO_Ditto*>(slots[ditto_id].entity)->detail_id;
    if (detail_id < 0 || detail_id >= count || slots[detail_id].entity == nullptr ||
        slots[detail_id].header == nullptr || slots[detail_id].header->entity_type != GCO_DETAIL)
        return -1;
    const Detail_Names n = detail_names(slots, count, detail_id);
    const Subpart_Name_Request r = name_request(detail_id, mirror, scale);
    const File_Name f = compose_file_name(n, r);
    // Asked before the caller adds the file; once it is in the list, further dittos of the same
    // file print no info lines.
    const bool is_new = !list_holds(f.file);
    if (is_new) {
        print_info_message("\n");
        print_info_message("INFO >>>\n");
        if (f.first_too_long != 0 && n.has_part_name) warn_file_name(n, f);
    }
    *file_name = f.file;
    *node_name = compose_node_name(n, f, r, is_new);
    if (is_new && nx_write_environment.debug)
        trace_new_name(n, *file_name, *node_name, detail_id, scale, mirror);
    return 0;
}

namespace {

// built is kept apart from the list, so a search path that yields no folders is not read again on
// each call.
struct Search_Folders {
    bool built = false;
    std::vector<std::string> folders;
};

Search_Folders& search_folders()
{
    static Search_Folders s;
    return s;
}

const std::vector<std::string>& subpart_search_folders()
{
    Search_Folders& s = search_folders();
    if (s.built) return s.folders;
    s.built = true;
    Search_Path list{0, 0, nullptr};
    const int n = init_search_path("KW_UG_SEARCH_PATH", &list);
    for (int i = 0; i < n && i < list.count; ++i)
        if (list.entries[i] != nullptr) s.folders.emplace_back(list.entries[i]);
    // The entries were copied into strings above, so the list's own memory can go, including
    // entries the loop passed over.
    for (int i = 0; i < list.count; ++i) std::free(list.entries[i]);
    std::free(list.entries);
    return s.folders;
}

// A file that cannot be opened for reading counts as not there.
bool is_regular_file(const std::string& path)
{
    FILE* f = open_regular_file(path.c_str(), "rb");
    if (f == nullptr) return false;
    std::fclose(f);
    return true;
}

} // namespace

int find_part_in_search_path(const std::string& file_name, std::string* found)
{
    const std::vector<std::string>& folders = subpart_search_folders();
    // split_path takes a writable buffer, so the name is copied with its own terminating zero.
    std::vector<char> path(file_name.begin(), file_name.end());
    path.push_back('\0');
    char *dir = nullptr, *name = nullptr, *ext = nullptr;
    if (split_path(path.data(), &dir, &name, &ext) == 0 && name != nullptr) {
        // The folder of file_name is dropped: only its name and extension are looked for, in list
        // order, and the first hit wins.
        const std::string tail = std::string(name) + (ext != nullptr ? std::string(".") + ext : "");
        for (const std::string& folder : folders) {
            const std::string candidate = folder + "/" + tail;
            if (!is_regular_file(candidate)) continue;
            *found = candidate;
            return 1;
        }
        if (!folders.empty() && nx_write_environment.debug) {
            print_debug_message("INFO : Cannot find Unigraphics Part %s.%s in Search Path\n", name,
                                ext != nullptr ? ext : "");
            print_debug_message("        Looking in Current directory\n");
        }
    }
    *found = file_name;
    // Reached when no folder holds the file; the name is then tried as it stands, relative to the
    // current directory if it has no folder.
    return is_regular_file(file_name) ? 1 : 0;
}

void forget_subpart_search_path()
{
    search_folders() = Search_Folders{};
}
