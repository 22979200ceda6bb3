// Unique names for details, so that every sub-part file gets its own name: unnamed details a
// prefix and their gco id, duplicated names a base and a running number.
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "gco/attributes/named_attributes.h"
#include "gco/attributes/slot_attributes.h"
#include "gco/store/records.h"
#include "nx/write/prep/nx_model_prep.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

constexpr const char* UNNAMED_PREFIXES[] = {"Inst::", "Insta:", "Instance:", "Node::", "Node-:"};
constexpr const char* BASE_FORMS[] = {"::", "|:", ":|"};

// The details of the block in gco-id order, as the check walks them.
struct Detail_Chain {
    std::vector<int> ids;
};

bool is_detail(const GCO_Block* block, int id)
{
    const GCO_Data& s = block->gco_data[id];
    return s.he_id >= 0 && s.header != nullptr && s.header->entity_type == GCO_DETAIL;
}

// The detail's TAG text, read in place (a copy that memory refuses must not make it unnamed);
// false when it has none.
bool detail_name(const GCO_Block* block, int id, std::string* name)
{
    const GCO_Attributes* list = block->gco_data[id].attributes;
    for (int i = 0; list != nullptr && list->rows != nullptr && i < list->count; ++i) {
        const GCO_Attribute& row = list->rows[i];
        if (row.code != GCO_ATTR_TAG_CODE || row.value_type != 't' || row.nvalues < 1 ||
            row.values == nullptr)
            continue;
        *name = row.values[0].t != nullptr ? row.values[0].t : "";
        return true;
    }
    return false;
}

// The chain from the detail after position `after` on: 0, or -1 once the candidate reached its
// limit; the candidate gains ':' for each named detail that begins with it.
int prefix_free(const GCO_Block* block, const Detail_Chain& chain, size_t after,
                std::string* candidate, size_t max_length)
{
    std::string name;
    for (size_t i = after + 1; i < chain.ids.size(); ++i) {
        if (!detail_name(block, chain.ids[i], &name)) continue;
        if (name.compare(0, candidate->size(), *candidate) != 0) continue;
        if (candidate->size() >= max_length) return -1;
        candidate->push_back(':');
    }
    return 0;
}

Detail_Chain all_details(const GCO_Block* block)
{
    Detail_Chain chain;
    for (int id = 0; id < block->num_ents; ++id)
        if (is_detail(block, id)) chain.ids.push_back(id);
    return chain;
}

// The unnamed details of the chain get "<prefix><gco id>" and leave it. 0, or -1 when no prefix
// is free.
int name_unnamed_details(GCO_Block* block, Detail_Chain* chain, const std::vector<char>& named)
{
    std::string prefix;
    bool found = false;
    for (const char* p : UNNAMED_PREFIXES) {
        prefix = p;
        if (prefix_free(block, *chain, 0, &prefix, NX_DETAIL_PREFIX_MAX) == 0) {
            found = true;
            break;
        }
    }
    if (!found) return -1;
    Detail_Chain kept;
    for (size_t i = 0; i < chain->ids.size(); ++i) {
        const int id = chain->ids[i];
        if (named[i]) {
            kept.ids.push_back(id);
            continue;
        }
        const std::string text = prefix + std::to_string(id);
        if (add_tag_attribute(block->gco_data, id, text.c_str()) != 0) {
            run_status.write_status = RUN_STATUS_FAILED;
            print_error_message("Error : Failure to add tag name to detail %d\n", id);
        }
    }
    *chain = kept;
    return 0;
}

// The base of a duplicated name: the first form the chain after A leaves free, else "::".
std::string duplicate_base(const GCO_Block* block, const Detail_Chain& chain, size_t a,
                           const std::string& name)
{
    const size_t limit = name.size() + NX_DETAIL_BASE_EXTRA;
    for (const char* form : BASE_FORMS) {
        std::string base = name + form;
        print_info_message("Try %s\n", base.c_str());
        if (prefix_free(block, chain, a, &base, limit) == 0) {
            print_info_message("Using %s\n", base.c_str());
            return base;
        }
        print_info_message("%s not ok\n", base.c_str());
    }
    std::string base = name + BASE_FORMS[0];
    print_info_message("Using %s\n", base.c_str());
    return base;
}

void set_name(GCO_Block* block, int id, const std::string& text)
{
    if (set_tag_attribute(block->gco_data, id, text.c_str()) != 0)
        print_error_message("Error in attempt to make instance name unique\n");
}

// A, B and every later detail of the same name renumbered from B's place on; A's new name.
std::string number_duplicates(GCO_Block* block, const Detail_Chain& chain, size_t a, size_t b,
                              const std::string& name)
{
    print_info_message("Duplicate names for id %d and id %d : %s\n", chain.ids[a], chain.ids[b],
                       name.c_str());
    const std::string base = duplicate_base(block, chain, a, name);
    set_name(block, chain.ids[b], base + "2");
    int count = 2;
    std::string other;
    for (size_t c = b + 1; c < chain.ids.size(); ++c) {
        if (!detail_name(block, chain.ids[c], &other) || other != name) continue;
        const std::string text = base + std::to_string(++count);
        print_info_message("Further match found %s : count %d\n", text.c_str(), count);
        set_name(block, chain.ids[c], text);
    }
    const std::string first = base + "1";
    set_name(block, chain.ids[a], first);
    return first;
}

void number_all_duplicates(GCO_Block* block, const Detail_Chain& chain)
{
    std::string name, other;
    for (size_t a = 0; a < chain.ids.size(); ++a) {
        if (!detail_name(block, chain.ids[a], &name)) continue;
        for (size_t b = a + 1; b < chain.ids.size(); ++b)
            if (detail_name(block, chain.ids[b], &other) && other == name)
                name = number_duplicates(block, chain, a, b, name);
    }
}

int unique_names(GCO_Block* block)
{
    Detail_Chain chain;
    std::vector<char> named;
    try {
        chain = all_details(block);
        named.assign(chain.ids.size(), 0);
    } catch (const std::bad_alloc&) {
        run_status.write_status = RUN_STATUS_FAILED;
        print_error_message("Failure in memory allocation for unique detail name check\n");
        return -1;
    }
    bool all_named = true;
    std::string name;
    for (size_t i = 0; i < chain.ids.size(); ++i) {
        named[i] = detail_name(block, chain.ids[i], &name) ? 1 : 0;
        if (named[i])
            print_info_message("Detail id %d name %s\n", chain.ids[i], name.c_str());
        else
            all_named = false;
    }
    if (!all_named) {
        print_info_message("Uniqueness check : not all details have names\n");
        if (name_unnamed_details(block, &chain, named) != 0) return -1;
    } else {
        print_info_message("Uniqueness check : all details have names\n");
    }
    number_all_duplicates(block, chain);
    return 0;
}

} // namespace

int detail_name_prefix_is_free(GCO_Block* block, int first_id, char* candidate, int max_length)
{
    if (block == nullptr || candidate == nullptr || max_length < 0) return -1;
    Detail_Chain chain = all_details(block);
    size_t first = 0;
    while (first < chain.ids.size() && chain.ids[first] != first_id) ++first;
    if (first == chain.ids.size()) return 0;
    std::string text = candidate;
    const int result = prefix_free(block, chain, first, &text, static_cast<size_t>(max_length));
    std::memcpy(candidate, text.c_str(), text.size() + 1);
    return result;
}

int make_detail_names_unique(GCO_Block* block)
{
    if (block == nullptr) return 0;
    try {
        return unique_names(block);
    } catch (const std::bad_alloc&) {
        run_status.write_status = RUN_STATUS_FAILED;
        print_error_message("Failure in memory allocation to create unique detail name\n");
        return -1;
    }
}
