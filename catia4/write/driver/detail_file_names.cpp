/*
 * Turns a detail and its scale into the path of a model file, and records each new path in a
 * linked list so that later requests can find it. build_detail_file_name checks its input, gathers
 * the run's settings and the detail's names into a request, and lets make_unique_detail_name try
 * candidates against the list. A candidate without a clash is held to the length limits and then
 * appended. The result tells the caller whether the file is new (1) or already has its entry (0);
 * a failure also sets the run's write status.
 */
#include "catia4/write/driver/detail_file_names.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "catia4/write/write_keywords.h"
#include "catia4/write/write_settings.h"
#include "gco/attributes/named_attributes.h"
#include "gco/store/attributes.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/tables/entity_types.h"
#include "runtime/files.h"
#include "runtime/messages.h"
#include "runtime/settings.h"
#include "runtime/strings.h"

namespace {

constexpr char DEFAULT_REPLACEMENT = '_';
// The special characters CATIA V4 takes in a model name, by mode.
constexpr const char* PS_ASSY_SPECIALS = "%_.-+#@";
constexpr const char* MODEL_SPECIALS = "!#$%+,-.:=@^_~";
constexpr int MIRROR_NONE = 1;

// A replacement that is a separator or a control character would turn a refused character
// into a folder of the path, or cut the name: the default then stands.
char usable_replacement(const std::string& value)
{
    if (value.empty()) return DEFAULT_REPLACEMENT;
    // Only the first character counts. Unsigned, so that bytes above 127 are not taken for control
    // characters.
    const unsigned char c = static_cast<unsigned char>(value[0]);
    if (c < ' ' || c == 127 || c == '/' || c == '\\') return DEFAULT_REPLACEMENT;
    return value[0];
}

// Characters after the last host separator.
size_t base_length(const std::string& path)
{
    // The sum relies on -1 for a path without separator, which makes the whole path the base. A
    // separator at index 3 of an 8-character path leaves 4.
    const int last = find_last_backslash(path.c_str());
    return path.size() - static_cast<size_t>(last + 1);
}

std::string scale_text(double scale)
{
    char text[64];
    // Six significant digits, so different scales can share a text: 1000.001 and 1000.002 both
    // give "1000". They are not the same scale to same_scale, and the clash of their names is
    // settled by the gco id suffix.
    std::snprintf(text, sizeof text, "%.6g", std::fabs(scale));
    return text;
}

bool scale_is_one(double scale)
{
    return std::fabs(scale - 1.0) <= DETAIL_UNIT_SCALE_TOLERANCE;
}

bool same_scale(double a, double b)
{
    // An absolute difference, wider than the unit tolerance: a named detail asked at 1.000005 gets
    // the file already made at 1.
    return std::fabs(a - b) < DETAIL_SAME_SCALE_TOLERANCE;
}

void append_entry(Detail_File_Entry** list, Detail_File_Entry* entry)
{
    // Walks the links rather than the entries, so an empty list needs no case of its own.
    // Appending at the end keeps creation order, and the searches return the oldest match.
    Detail_File_Entry** at = list;
    while (*at != nullptr) at = &(*at)->next;
    *at = entry;
}

// The first entry whose file is the candidate. Entries are registered only with their name, so
// the whole list takes part.
const Detail_File_Entry* find_clash(const Detail_File_Entry* list, const std::string& candidate)
{
    for (const Detail_File_Entry* e = list; e != nullptr; e = e->next)
        if (!e->file_name.empty() && e->file_name == candidate) return e;
    return nullptr;
}

const Detail_File_Entry* find_named(const Detail_File_Entry* list, const Detail_Name_Request& r)
{
    // The match goes by TAG and scale, not by gco id. Unnamed entries are passed over, since an
    // empty name would match every other unnamed detail.
    for (const Detail_File_Entry* e = list; e != nullptr; e = e->next)
        if (!e->detail_name.empty() && e->detail_name == r.detail_name &&
            same_scale(e->scale, r.scale))
            return e;
    return nullptr;
}

// The scale part of a candidate: "_<scale>" unless the scale is 1.
std::string scale_suffix(double scale)
{
    std::string suffix;
    if (!scale_is_one(scale)) suffix.append("_").append(scale_text(scale));
    return suffix;
}

// Shortens a numeric or suffixed candidate whose base is too long: the characters just before
// the length of the output name go, never the folder's.
void repair_length(const Detail_Name_Request& r, std::string* candidate)
{
    const size_t length = base_length(*candidate);
    if (length <= static_cast<size_t>(DETAIL_BASE_NAME_LIMIT)) return;
    // Example: an 80-character output name without folder, put before every name, gives detail 12
    // a base of 83. The excess is 15, so characters 65 to 79 go, and the 65 left plus "_12" make
    // 68.
    const size_t excess = length - DETAIL_BASE_NAME_LIMIT;
    const size_t folder_end = candidate->size() - length;
    const size_t end = std::min(r.catia_file_name.size(), candidate->size());
    // The output name ends within the folder part, so there is nothing to cut; register_name then
    // refuses the long name.
    if (end <= folder_end) return;
    const size_t start = end - std::min(excess, end - folder_end);
    candidate->erase(start, end - start);
}

std::string numeric_candidate(const Detail_Name_Request& r)
{
    // Detail 12 gives "12" at scale 1 and "12_0.5" at scale 0.5, after the prefix.
    std::string c = r.prefix + std::to_string(r.detail_id) + scale_suffix(r.scale);
    repair_length(r, &c);
    return c;
}

// A suffixed candidate too long for the limit gives way to the numeric form.
std::string suffixed_candidate(const Detail_Name_Request& r, const std::string& name)
{
    // The id comes last: PART at scale 0.5 for detail 12 becomes PART_0.5_12.
    std::string c = r.prefix + name + scale_suffix(r.scale) + "_" + std::to_string(r.detail_id);
    return base_length(c) > static_cast<size_t>(DETAIL_BASE_NAME_LIMIT) ? numeric_candidate(r) : c;
}

// A detail without a model file name: its error line was printed; the run's data is short.
int detail_failed()
{
    run_status.write_status = RUN_STATUS_FAILED;
    return DETAIL_NAME_FAILED;
}

// The clash of the last candidate: kept for the same detail and scale asked again (its file is
// the one already made), a failure when the file was made for another detail or scale.
int unresolved_clash(const Detail_Name_Request& r, const Detail_File_Entry& clash,
                     const std::string& candidate, std::string* base)
{
    print_warn_message("Warning: Unable to generate unique named file\n");
    // An unnamed detail asked again comes this way, because find_named does not look for empty
    // names: its numeric candidate meets its own entry, and 0 tells the caller that the file
    // exists.
    if (clash.detail_id == r.detail_id && same_scale(clash.scale, r.scale)) {
        *base = candidate;
        return 0;
    }
    print_error_message("Error - detail %d at scale %g would take the model file %s made for gco "
                        "id %d at scale %g\n",
                        r.detail_id, r.scale, candidate.c_str(), clash.detail_id, clash.scale);
    return detail_failed();
}

int register_name(const Detail_Name_Request& r, const std::string& candidate,
                  Detail_File_Entry** list, std::string* base)
{
    // Both limits are tested before the entry is made, so a refused name leaves the list as it
    // was. The base limit leaves ".model" out; the path limit counts its 6 characters, so a
    // candidate may have at most 249.
    if (base_length(candidate) > static_cast<size_t>(DETAIL_BASE_NAME_LIMIT)) {
        print_error_message("Error - no model file name of at most %d characters for detail %d: "
                            "%s\n",
                            DETAIL_BASE_NAME_LIMIT, r.detail_id, candidate.c_str());
        return detail_failed();
    }
    if (candidate.size() + std::strlen(DETAIL_MODEL_EXTENSION) > DETAIL_PATH_LIMIT) {
        print_error_message("Error - the model file path of detail %d is over %d characters: "
                            "%s%s\n",
                            r.detail_id, DETAIL_PATH_LIMIT, candidate.c_str(),
                            DETAIL_MODEL_EXTENSION);
        return detail_failed();
    }
    // The list owns the entry from here on; free_detail_file_list deletes it.
    auto* entry = new Detail_File_Entry;
    entry->detail_name = r.detail_name;
    entry->file_name = candidate;
    entry->scale = r.scale;
    entry->detail_id = r.detail_id;
    append_entry(list, entry);
    *base = candidate;
    return 1;
}

bool keeps_special(char c, const Detail_Name_Options& o)
{
    const char* specials = o.ps_assy ? PS_ASSY_SPECIALS : MODEL_SPECIALS;
    // strchr also finds the terminating null of the list, so a null character has to be turned
    // away first.
    if (c == '\0' || std::strchr(specials, c) == nullptr) return false;
    // The run's own characters can only narrow the mode's list: one that the mode does not take
    // was refused above.
    return !o.outchars_set || o.outchars.find(c) != std::string::npos;
}

const char* text_of(const char* text)
{
    return text != nullptr ? text : "";
}

// The whole first text of the detail's MPARTNAME, empty when it has none.
std::string mpartname_of(const GCO_Data& slot)
{
    const GCO_Attributes* list = slot.attributes;
    if (list == nullptr || list->rows == nullptr) return {};
    for (int i = 0; i < list->count; ++i) {
        const GCO_Attribute& row = list->rows[i];
        // The first text row with this code decides. If it has no value the result is empty, and
        // later rows are not tried.
        if (row.code != MPARTNAME_ATTRIBUTE_CODE || row.value_type != 't') continue;
        if (row.nvalues < 1 || row.values == nullptr) return {};
        return text_of(row.values[0].t);
    }
    return {};
}

bool is_detail_of(const GCO_Block* block, int id)
{
    if (block == nullptr || block->gco_data == nullptr || id < 0 || id >= block->num_ents)
        return false;
    const GCO_Header* h = block->gco_data[id].header;
    return h != nullptr && h->entity_type == GCO_DETAIL;
}

Detail_Name_Request request_of(const char* catia_file_name, GCO_Block* block, int detail_id,
                               double scale, const Detail_Name_Options& o)
{
    Detail_Name_Request r;
    r.catia_file_name = catia_file_name;
    r.prefix = detail_name_prefix(catia_file_name, o);
    r.detail_id = detail_id;
    r.scale = scale;
    // The tag is a heap copy, freed once its text is held in the request; a null tag becomes the
    // empty name.
    char* tag = dup_tag_attribute(block->gco_data, detail_id);
    r.detail_name = text_of(tag);
    std::free(tag);
    // The two names part here: detail_name stays the TAG, by which the list is searched, while
    // working_name only shapes the file name.
    r.working_name = r.detail_name;
    if (o.ps_assy && !r.detail_name.empty()) {
        // A detail without a TAG does not get this far, so it takes the numeric form even if it
        // has an MPARTNAME.
        const std::string reference = mpartname_of(block->gco_data[detail_id]);
        if (is_real_detail_name(reference.c_str()) != 0) r.working_name = reference;
    }
    return r;
}

void report_new_name(const char* catia_file_name, const Detail_Name_Request& r,
                     const std::string& path, int mirror_sign)
{
    print_info_message("\nINFO >>>\n");
    print_info_message("INFO ASSY:%s\n", catia_file_name);
    print_info_message("INFO ASSY: DETAIL    :%s\n", r.detail_name.c_str());
    print_info_message("INFO ASSY: GEOM FILE :%s\n", path.c_str());
    print_info_message("INFO ASSY: KWLREF    : %d :SCALE : %f :MIRROR : %s\n", r.detail_id, r.scale,
                       mirror_sign == MIRROR_NONE ? "no" : "yes");
    print_info_message("INFO <<<\n\n");
}

} // namespace

void free_detail_file_list(Detail_File_Entry** head)
{
    if (head == nullptr) return;
    // The successor is read before its entry is deleted. The loop ends with the head null, so the
    // list can be filled again or freed twice.
    while (*head != nullptr) {
        Detail_File_Entry* next = (*head)->next;
        delete *head;
        *head = next;
    }
}

Detail_Name_Options detail_name_options_of_run()
{
    const Catia_Write_Run_Environment& env = catia_write_run_environment;
    Detail_Name_Options o;
    o.concat_assy = catia_write_settings.concat_assy;
    o.ps_assy = catia_write_settings.catia_file_type == CATIA_FILE_PS_ASSY;
    o.catia_prefix_set = env.catia_prefix_set;
    o.catia_prefix = env.catia_prefix;
    o.replacement =
        env.catia_repchar_set ? usable_replacement(env.catia_repchar) : DEFAULT_REPLACEMENT;
    o.outchars_set = env.catia_outchars_set;
    o.outchars = env.catia_outchars;
    return o;
}

std::string detail_name_prefix(const char* catia_file_name, const Detail_Name_Options& options)
{
    const std::string name = text_of(catia_file_name);
    std::string prefix;
    // For out/ASSY the prefix is "out/ASSY_" with concat_assy, else the folder "out/". A set
    // catia_prefix of X makes these "out/ASSY_X." and "out/X.".
    if (options.concat_assy)
        prefix = name + "_";
    else
        prefix = name.substr(0, static_cast<size_t>(find_last_backslash(name.c_str()) + 1));
    if (options.catia_prefix_set) prefix += options.catia_prefix + ".";
    return prefix;
}

int make_unique_detail_name(const Detail_Name_Request& r, const Detail_Name_Options& options,
                            Detail_File_Entry** list, std::string* base)
{
    // Phase 1: a named detail asked again at its scale has its file.
    const bool named = !r.detail_name.empty();
    if (named) {
        // This comes before any candidate is built: otherwise the detail would clash with its own
        // entry and be given a second, suffixed name.
        if (const Detail_File_Entry* found = find_named(*list, r)) {
            *base = found->file_name;
            return 0;
        }
    }
    // Phase 2: the first candidate, name[_scale], or the numeric form.
    std::string name = r.working_name;
    // Only the name is cleaned. The prefix holds the folder's separators, which cleaning would
    // replace.
    clean_catia_name(&name, options);
    std::string candidate = r.prefix + name + scale_suffix(r.scale);
    // True while the candidate is built from the name. The numeric form has no further fallback,
    // so a clash of it is not retried.
    bool first = named;
    if (!named || base_length(candidate) > static_cast<size_t>(DETAIL_BASE_NAME_LIMIT)) {
        candidate = numeric_candidate(r);
        first = false;
    }
    // Phase 3: one retry after a clash of the first candidate.
    const Detail_File_Entry* clash = find_clash(*list, candidate);
    // Example: TAGs "part" and "PART" both clean to PART. The first detail takes that name; the
    // second, with gco id 12, becomes PART_12. If that is too long, the numeric form takes its
    // place.
    if (clash != nullptr && first) {
        candidate = suffixed_candidate(r, name);
        clash = find_clash(*list, candidate);
    }
    if (clash != nullptr) return unresolved_clash(r, *clash, candidate, base);
    return register_name(r, candidate, list, base);
}

void clean_catia_name(std::string* name, const Detail_Name_Options& options)
{
    // Blanks inside the name are not trimmed but replaced below: "Arm 1  " becomes ARM_1 with '_'
    // as the replacement.
    const size_t last = name->find_last_not_of(' ');
    if (last != std::string::npos) name->erase(last + 1);
    for (char& c : *name) {
        const bool digit = c >= '0' && c <= '9';
        const bool upper = c >= 'A' && c <= 'Z';
        // The replacement is tested before the raising of lower-case letters, so a lower-case
        // replacement stays as it is, and it need not be among the mode's specials.
        if (digit || upper || c == options.replacement || keeps_special(c, options)) continue;
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
        else
            c = options.replacement;
    }
}

int build_detail_file_name(const char* catia_file_name, GCO_Block* block, int detail_id,
                           int mirror_sign, double scale, Detail_File_Entry** list,
                           std::string* path)
{
    if (catia_file_name == nullptr || list == nullptr || path == nullptr) {
        print_error_message("Error - no model file name for detail %d\n", detail_id);
        return detail_failed();
    }
    // request_of indexes the slots with detail_id unchecked, so this test has to come first.
    if (!is_detail_of(block, detail_id)) {
        print_error_message("Error - gco id %d is not a detail of the model\n", detail_id);
        return detail_failed();
    }
    const Detail_Name_Options options = detail_name_options_of_run();
    const Detail_Name_Request request =
        request_of(catia_file_name, block, detail_id, scale, options);
    std::string base;
    const int result = make_unique_detail_name(request, options, list, &base);
    // On failure path keeps its old value; it is set for both 0 and 1.
    if (result == DETAIL_NAME_FAILED) return result;
    *path = base + DETAIL_MODEL_EXTENSION;
    // The mirror sign serves this report alone and takes no part in the name, so a mirrored
    // placement finds the same entry as an unmirrored one.
    if (result == 1) report_new_name(catia_file_name, request, *path, mirror_sign);
    return result;
}
