/*
 * Turns the attributes and the ditto tree of a block into a text report and a bill of materials.
 * For the report, the slots are walked in order, the (key, value) pairs of a node are gathered
 * with the include list as an optional filter, and non-empty sets are printed as sections. The
 * include list is global, so it has to be read before a filtered collection starts. For the
 * materials, the walk goes from a ditto to its detail and on to the dittos among that detail's
 * members, giving chains that are counted by the detail they end in.
 */
#include "store_ops/reports/attribute_report.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>

#include "gco/attributes/named_attributes.h"
#include "gco/store/attributes.h"
#include "gco/store/gco_header.h"
#include "gco/store/structure_records.h"
#include "runtime/messages.h"
#include "runtime/progress.h"

std::vector<std::string> attribute_include_list;

namespace {

constexpr int ATTR_MASS_PROPERTIES = 80001;
constexpr int ATTR_PARAMETER_KEY = 44448;
constexpr int ATTR_PARAMETER_VALUE = 44449;
// Limits on the estimated size of a value: a non-text cell counts as 64 characters, so 500 cells
// (32000) are still kept and 501 (32064) are ignored.
constexpr size_t SMALL_VALUE = 256, LARGE_VALUE = 32000, VALUE_CELL_TEXT = 64;
constexpr int INCLUDE_LINE = 1023;
constexpr int BOM_TEXT = 2048;

// Gives null for an id out of range, a missing header or record, or another entity type. The type
// test is what makes the static_cast in ditto_of and detail_of valid, so callers can pass a stored
// id such as -1 without testing it first.
const GCO_Data* slot_of(GCO_Block* block, int id, int type)
{
    if (block == nullptr || block->gco_data == nullptr || id < 0 || id >= block->num_ents)
        return nullptr;
    const GCO_Data& s = block->gco_data[id];
    if (s.header == nullptr || s.header->entity_type != type || s.entity == nullptr) return nullptr;
    return &s;
}

const GCO_Ditto* ditto_of(GCO_Block* block, int id)
{
    const GCO_Data* s = slot_of(block, id, GCO_DITTO);
    return s ? static_cast<const GCO_Ditto*>(s->entity) : nullptr;
}

// The detail a ditto uses; null for an id outside the block or no detail.
const GCO_Detail* detail_of(GCO_Block* block, int id)
{
    const GCO_Data* s = slot_of(block, id, GCO_DETAIL);
    return s ? static_cast<const GCO_Detail*>(s->entity) : nullptr;
}

// Text that is already valid UTF-8 passes unchanged; anything else is taken as Latin-1. The
// converted buffer belongs to this function, which copies it before freeing it, and a failed
// conversion falls back to the original bytes.
std::string utf8_of(const std::string& value)
{
    if (is_valid_utf8(value.c_str())) return value;
    char* converted = latin1_to_utf8(value.c_str());
    if (converted == nullptr) return value;
    std::string out = converted;
    std::free(converted);
    return out;
}

bool included(const char* name)
{
    return std::find(attribute_include_list.begin(), attribute_include_list.end(),
                     std::string(name)) != attribute_include_list.end();
}

// An unknown type gives an empty text, and so does a 'c' cell holding the zero character, because
// the buffer then ends at once. The caller skips such cells.
std::string cell_text(char type, const GCO_Value_Cell& v)
{
    char text[64];
    switch (type) {
    case 'c': std::snprintf(text, sizeof text, "%c", v.c); break;
    case 'd': std::snprintf(text, sizeof text, "%.16g", v.d); break;
    // Six digits hide the tail that widening a float brings: 0.1f becomes 0.10000000149 as a
    // double but prints as 0.1.
    case 'f': std::snprintf(text, sizeof text, "%.6g", static_cast<double>(v.f)); break;
    case 'i': std::snprintf(text, sizeof text, "%d", v.i); break;
    case 's': std::snprintf(text, sizeof text, "%d", v.s); break;
    default: return "";
    }
    return text;
}

// Indexes values by the position of the key, so both lists must have the same length; the callers
// compare the sizes first.
void write_pairs(FILE* f, const std::vector<std::string>& keys,
                 const std::vector<std::string>& values)
{
    for (size_t i = 0; i < keys.size(); ++i)
        std::fprintf(f, "\t%s = %s\n", keys[i].c_str(), values[i].c_str());
}

void separator(FILE* f)
{
    std::fprintf(f, "\n%s\n", std::string(68, '-').c_str());
}

} // namespace

// The slot must have attributes and row must lie inside them, as neither is tested here. Non-text
// cells are joined by single blanks, so integers 3, 7 and 9 give "3 7 9". A text that is present
// but empty still returns 1.
int format_attribute_value(GCO_Data* slots, int id, int row, std::string* out)
{
    out->clear();
    const GCO_Attribute& a = slots[id].attributes->rows[row];
    if (a.value_type == 't') {
        if (a.nvalues < 1 || a.values == nullptr || a.values[0].t == nullptr) return 0;
        *out = a.values[0].t;
        // Line breaks become blanks so that the value stays on its one "key = value" line in the
        // report.
        for (char& c : *out)
            if (c == '\n' || c == '\r') c = ' ';
        return 1;
    }
    bool any = false;
    for (int i = 0; a.values != nullptr && i < a.nvalues; ++i) {
        const std::string t = cell_text(a.value_type, a.values[i]);
        if (t.empty()) continue;
        // The blank depends on a cell having been written before, not on the index, so skipped
        // cells leave no leading or double blanks.
        if (any) *out += ' ';
        *out += t;
        any = true;
    }
    return any ? 1 : 0;
}

// Appends without clearing, so a caller that reuses its vectors for another node must empty them
// first. The count returned includes pairs that were there before.
int collect_node_attributes(GCO_Block* block, int id, bool filter, std::vector<std::string>* keys,
                            std::vector<std::string>* values)
{
    if (block == nullptr || block->gco_data == nullptr || id < 0 || id >= block->num_ents ||
        block->gco_data[id].attributes == nullptr)
        return static_cast<int>(keys->size());
    const GCO_Attributes* list = block->gco_data[id].attributes;
    std::vector<std::string> pkeys, pvalues;
    for (int r = 0; r < list->count; ++r) {
        const GCO_Attribute& a = list->rows[r];
        print_debug_message("[%d] attr name %s\n", r, a.name);
        // The filter looks at the row's own name and runs before the code is examined, so a
        // parameter row is also dropped when its name is not listed, whatever key text it holds.
        if (filter && !included(a.name)) {
            print_debug_message("Filter Attribute [%s] from node [%d]\n", a.name, id);
            continue;
        }
        if (filter) print_debug_message("Include Attribute[%s] from node[% d]\n", a.name, id);
        if (a.code == ATTR_MASS_PROPERTIES) continue;
        const bool text = a.value_type == 't' && a.nvalues > 0 && a.values && a.values[0].t;
        // Parameter keys and values sit in separate rows, so they are set aside and joined after
        // the loop. A row with one of these codes but a non-text value goes on as an ordinary
        // attribute.
        if ((a.code == ATTR_PARAMETER_KEY || a.code == ATTR_PARAMETER_VALUE) &&
            a.value_type == 't') {
            if (text) (a.code == ATTR_PARAMETER_KEY ? pkeys : pvalues).push_back(a.values[0].t);
            continue;
        }
        size_t n = a.value_type == 't' ? (text ? std::strlen(a.values[0].t) : 0)
                                       : VALUE_CELL_TEXT * static_cast<size_t>(a.nvalues);
        // Short values are raised to 256, so the length in the debug message below is this size
        // and not the text's own length.
        if (n <= SMALL_VALUE) n = SMALL_VALUE;
        if (n > LARGE_VALUE) {
            print_warn_message("Very Large (32K plus) attribute detected [%s] (ignored)\n", a.name);
            continue;
        }
        std::string value;
        format_attribute_value(block->gco_data, id, r, &value);
        print_debug_message("attr key  = [%s](%d)\n", a.name,
                            static_cast<int>(std::strlen(a.name)));
        print_debug_message("attr val  = [%s](%d)\n", value.c_str(), static_cast<int>(n));
        keys->push_back(a.name);
        values->push_back(utf8_of(value));
    }
    // The n-th key belongs to the n-th value. With unequal counts, say three keys and two values,
    // the pairing is unknown and no parameter is added.
    if (pkeys.size() == pvalues.size())
        for (size_t i = 0; i < pkeys.size(); ++i) {
            print_debug_message("param attr key  = [%s]\n", pkeys[i].c_str());
            print_debug_message("param attr val  = [%s]\n", pvalues[i].c_str());
            keys->push_back(pkeys[i]);
            values->push_back(pvalues[i]);
        }
    return static_cast<int>(keys->size());
}

// A file that can't be opened also gives 0 and leaves the list as it was. Names already listed are
// not added again, and an empty line adds an empty name.
int read_include_list(const char* path, std::vector<std::string>* list)
{
    FILE* f = std::fopen(path, "r");
    if (f == nullptr) return 0;
    char line[INCLUDE_LINE + 1];
    while (std::fgets(line, sizeof line, f) != nullptr) {
        std::string name;
        for (const char* p = line; *p; ++p)
            if (*p != '\n' && *p != '\r') name += *p;
        if (std::find(list->begin(), list->end(), name) == list->end()) list->push_back(name);
    }
    std::fclose(f);
    return 0;
}

void write_attribute_report(GCO_Block* block, const std::string& report_path,
                            const std::string& include_path)
{
    if (report_path.empty() || block == nullptr) return;
    // Filtering depends on a path being given, not on the file being read: if the list is still
    // empty afterwards, no attribute passes.
    const bool filter = !include_path.empty();
    if (filter) read_include_list(include_path.c_str(), &attribute_include_list);
    FILE* f = std::fopen(report_path.c_str(), "w");
    if (f == nullptr) return;
    std::fputs("Attributes in ZID\n\n", f);
    std::vector<std::string> keys, values;
    for (int id = 0; id < block->num_ents; ++id) {
        const GCO_Data& s = block->gco_data[id];
        if (s.he_id < 0 || s.header == nullptr || s.header->entity_type != GCO_DESIGN) continue;
        collect_node_attributes(block, id, filter, &keys, &values);
        if (keys.size() == values.size() && !keys.empty()) {
            std::fputs("Design Ent Attrs\n\n", f);
            write_pairs(f, keys, values);
        }
        // Ends the search at the first design slot that passes the test, even when it had no
        // attributes to print.
        break;
    }
    // Details already handled. If dittos 5 and 9 both use detail 3, each ditto can get its own
    // section, but detail 3 is looked at once, right after ditto 5.
    std::set<int> reported;
    for (int id = 0; id < block->num_ents; ++id) {
        const GCO_Data& s = block->gco_data[id];
        if (s.he_id < 0 || s.header == nullptr || s.header->entity_type != GCO_DITTO) continue;
        const GCO_Ditto* d = static_cast<const GCO_Ditto*>(s.entity);
        const int part = d != nullptr ? d->detail_id : -1;
        keys.clear(), values.clear();
        collect_node_attributes(block, id, filter, &keys, &values);
        if (keys.size() == values.size() && !keys.empty()) {
            separator(f);
            std::fprintf(f, "Ditto Ent Attrs - (instance_node) (%d) -> (part_node) (%d) \n\n", id,
                         part);
            write_pairs(f, keys, values);
        }
        // A detail id outside the block is no detail: nothing to report.
        if (detail_of(block, part) == nullptr || !reported.insert(part).second) continue;
        keys.clear(), values.clear();
        collect_node_attributes(block, part, filter, &keys, &values);
        if (keys.size() == values.size() && !keys.empty()) {
            separator(f);
            std::fprintf(f, "Detail Ent Attrs - (part_node) (%d)\n\n", part);
            write_pairs(f, keys, values);
        }
    }
    separator(f);
    separator(f);
    std::fclose(f);
}

// ---- bill of materials

namespace {

// The ditto members of a ditto's detail.
std::vector<int> ditto_children(GCO_Block* block, int id)
{
    std::vector<int> children;
    const GCO_Ditto* d = ditto_of(block, id);
    const GCO_Detail* detail = d ? detail_of(block, d->detail_id) : nullptr;
    for (int k = 0; detail != nullptr && detail->ents != nullptr && k < detail->num_ents; ++k)
        if (ditto_of(block, detail->ents[k]) != nullptr) children.push_back(detail->ents[k]);
    return children;
}

// The walks follow details into details; a ditto already on the path (a
// detail that holds itself) is not entered again.
int count_below(GCO_Block* block, int id, std::vector<int>* path)
{
    int n = 0;
    path->push_back(id);
    for (int child : ditto_children(block, id))
        if (std::find(path->begin(), path->end(), child) == path->end())
            n += 1 + count_below(block, child, path);
    // Taking the id off again keeps the path to the ancestors alone, so the same ditto may still
    // be entered from a sibling branch.
    path->pop_back();
    return n;
}

// Adds the chain of a ditto after the chains below it. With 1 leading to 2 and 3, and 3 to 4, the
// order is [1 2], [1 3 4], [1 3], [1]. Both vectors of an occurrence are filled together, so equal
// positions describe the same ditto.
void collect_below(GCO_Block* block, int id, std::vector<int>* path,
                   std::vector<Ditto_Occurrence>* out)
{
    path->push_back(id);
    for (int child : ditto_children(block, id))
        if (std::find(path->begin(), path->end(), child) == path->end())
            collect_below(block, child, path, out);
    Ditto_Occurrence o;
    for (int d : *path) {
        o.ditto_ids.push_back(d);
        o.he_ids.push_back(block->gco_data[d].he_id);
    }
    out->push_back(o);
    path->pop_back();
}

// The tag is a copy that has to be freed here. Without one, or for an id outside the block, the
// name is made from the number, such as "detail 7".
std::string detail_name(GCO_Block* block, int detail_id)
{
    char* tag = detail_id >= 0 && detail_id < block->num_ents
                    ? dup_tag_attribute(block->gco_data, detail_id)
                    : nullptr;
    if (tag == nullptr) return "detail " + std::to_string(detail_id);
    std::string name = tag;
    std::free(tag);
    return name;
}

// The format must take the name first and the quantity second; one that uses only the name is
// fine, since surplus arguments are ignored. The text is cut at 2047 characters.
int add_bom_text(GCO_Block* block, const char* format, const std::string& name, int quantity)
{
    char text[BOM_TEXT];
    std::snprintf(text, sizeof text, format, name.c_str(), quantity);
    const int r = add_text_attribute_k_u(block->gco_data, 0, ATTR_BOM_PROPERTY,
                                         ATTR_BOM_PROPERTY_NAME, text, 'k');
    print_debug_message("%s\n", text);
    return r;
}

} // namespace

int count_sub_dittos(GCO_Block* block, int id)
{
    if (ditto_of(block, id) == nullptr) return 0;
    std::vector<int> path;
    return count_below(block, id, &path);
}

int detail_has_dittos(GCO_Block* block, int id)
{
    const GCO_Detail* d = detail_of(block, id);
    for (int k = 0; d != nullptr && d->ents != nullptr && k < d->num_ents; ++k)
        if (ditto_of(block, d->ents[k]) != nullptr) return 1;
    return 0;
}

void collect_ditto_occurrences(GCO_Block* block, int id, std::vector<Ditto_Occurrence>* out)
{
    if (ditto_of(block, id) == nullptr) return;
    std::vector<int> path;
    collect_below(block, id, &path, out);
}

// Chains start at dittos whose header usage is 'n'; the others count only where such a chain
// reaches them. A block without slots gives -1.
int add_bom_properties(GCO_Block* block)
{
    if (block == nullptr || block->num_ents < 1) return -1;
    std::vector<int> tops;
    int total = 0;
    for (int id = 0; id < block->num_ents; ++id) {
        const GCO_Data& s = block->gco_data[id];
        if (s.header == nullptr || s.header->entity_type != GCO_DITTO || s.header->usage != 'n')
            continue;
        tops.push_back(id);
        total += 1 + count_sub_dittos(block, id);
    }
    print_debug_message("DITTO : Top Level Total : %d\n", total);
    std::vector<Ditto_Occurrence> occurrences;
    for (int top : tops) collect_ditto_occurrences(block, top, &occurrences);
    for (const Ditto_Occurrence& o : occurrences) {
        std::string line = "OCCURRENCE Ditto List :";
        for (size_t k = 0; k < o.ditto_ids.size(); ++k) {
            // The lookup can't give null here, because only ids that passed ditto_of were put into
            // a chain.
            const int detail = ditto_of(block, o.ditto_ids[k])->detail_id;
            char part[256];
            std::snprintf(part, sizeof part, ": %s(%d) %d HEID %d ",
                          detail_name(block, detail).c_str(), detail, o.ditto_ids[k], o.he_ids[k]);
            line += part;
        }
        print_debug_message("%s\n", line.c_str());
    }
    // A vector keeps the order of first meeting, so a part comes before the assembly holding it.
    // If top dittos 1 and 5 both use detail A, and A holds ditto 2 of detail B, the chains [1 2]
    // and [5 2] give B a quantity of 2, as [1] and [5] do for A.
    std::vector<std::pair<int, int>> quantities; // detail, chains ending in it
    for (const Ditto_Occurrence& o : occurrences) {
        const int detail = ditto_of(block, o.ditto_ids.back())->detail_id;
        if (detail_of(block, detail) == nullptr) continue;
        auto it = std::find_if(quantities.begin(), quantities.end(),
                               [&](const auto& q) { return q.first == detail; });
        if (it == quantities.end())
            quantities.push_back({detail, 1});
        else
            it->second += 1;
    }
    for (const auto& q : quantities)
        add_bom_text(block,
                     detail_has_dittos(block, q.first) ? "BOM: Assy: %s: Quantity %d"
                                                       : "BOM: Part: %s: Quantity %d",
                     detail_name(block, q.first), q.second);
    // Only slot 0 is tried for the input's name; if it is no design or has no name, the line is
    // added with an empty one.
    const GCO_Data* design = slot_of(block, 0, GCO_DESIGN);
    const GCO_Design* d = design ? static_cast<const GCO_Design*>(design->entity) : nullptr;
    return add_bom_text(block, "BOM: Input: %s: Quantity 1", d && d->name ? d->name : "", 1);
}
