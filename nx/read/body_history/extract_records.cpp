// The extract-body records and the NX feature list operations of bodies that copy, or are copied
// by, EXTRACT_BODY, PROMOTION and LINKED_BODY features.
#include "nx/read/body_history/extract_records.h"

#include <algorithm>
#include <cstddef>
#include <new>
#include <string>
#include <vector>

#include "nx/read/features/feature_records.h"
#include "nx/read/features/parent_types.h"
#include "nx/read/history/feature_lists.h"
#include "nx/read/nx_list.h"
#include "nx/read/reader_environment.h"
#include "nx/read/reader_state.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_reading.h"
#include "runtime/messages.h"

namespace {

constexpr const char* EXTRACT_BODY_TYPE = "EXTRACT_BODY";
constexpr const char* PROMOTION_TYPE = "PROMOTION";
constexpr const char* LINKED_BODY_TYPE = "LINKED_BODY";
constexpr int ALL_FEATURES = -1; // the sequence number of an extract that copies everything
constexpr int NOT_FOUND = -1;

int tag_int(tag_t tag)
{
    return static_cast<int>(tag);
}

// An allocated NX text taken into a string (empty when NX gave none).
std::string taken(char* text)
{
    std::string s = text != nullptr ? text : "";
    UF_free(text);
    return s;
}

bool is_extract_type(const std::string& type)
{
    return type == EXTRACT_BODY_TYPE || type == PROMOTION_TYPE || type == LINKED_BODY_TYPE;
}

// The list's item at i and its type; the failing status otherwise (reported).
int item_and_type(uf_list_s* list, int i, tag_t* tag, std::string* type)
{
    int status =
        report_uf_failure("calling UF_MODL_ask_list_item", UF_MODL_ask_list_item(list, i, tag));
    if (status != 0) return status;
    char* text = nullptr;
    status = report_uf_failure("calling UF_MODL_ask_feat_type", UF_MODL_ask_feat_type(*tag, &text));
    *type = taken(text);
    return status;
}

int list_count(uf_list_s* list)
{
    int n = 0;
    if (report_uf_failure("calling UF_MODL_ask_list_count", UF_MODL_ask_list_count(list, &n)) != 0)
        return 0;
    return n;
}

Extract_Body* record_of_parent(tag_t body)
{
    for (Extract_Body& x : nx_reader_state.extract_bodies)
        if (x.parent_body_id == tag_int(body)) return &x;
    return nullptr;
}

} // namespace

int count_body_extract_features(uf_list_s* features, int count, uf_list_s** extract_list)
{
    int found = 0;
    for (int i = 0; i < count; ++i) {
        tag_t tag = NULL_TAG;
        std::string type;
        if (item_and_type(features, i, &tag, &type) != 0) continue;
        print_debug_message("<FEAT> - %d - tag '%d' type '%s'\n", i, tag_int(tag), type.c_str());
        if (!is_extract_type(type)) continue;
        ++found;
        if (type != EXTRACT_BODY_TYPE || extract_list == nullptr) continue;
        if (*extract_list == nullptr &&
            report_uf_failure("creating EXTRACT_BODY list", UF_MODL_create_list(extract_list)) != 0)
            continue;
        report_uf_failure("adding EXTRACT_BODY to list", UF_MODL_put_list_item(*extract_list, tag));
    }
    return found;
}

namespace {

// One feature of the parent body: its tag, name and sequence number.
struct Parent_Feature {
    tag_t tag = NULL_TAG;
    std::string name;
};

// Step 2: the leading features below the sequence number (all for ALL_FEATURES). 0, -1 for a
// name without a number, or the failing status.
int leading_features(int parent_count, uf_list_s* parent_features, int sequence,
                     std::vector<Parent_Feature>* out)
{
    for (int i = 0; i < parent_count; ++i) {
        Parent_Feature f;
        int status = report_uf_failure("calling UF_MODL_ask_list_item",
                                       UF_MODL_ask_list_item(parent_features, i, &f.tag));
        if (status != 0) return status;
        char* name = nullptr;
        status =
            report_uf_failure("calling UF_MODL_ask_feat_name", UF_MODL_ask_feat_name(f.tag, &name));
        f.name = taken(name);
        if (status != 0) return status;
        if (nx_read_debugging())
            print_debug_message("<FEAT> - feat %d : tag (%d) name (%s)\n", i, tag_int(f.tag),
                                f.name.c_str());
        if (sequence != ALL_FEATURES) {
            const int number = feature_sequence_number(f.name.c_str());
            if (number < 0) return -1;
            if (number >= sequence) break;
        }
        out->push_back(f);
    }
    return 0;
}

} // namespace

int collect_extracted_features(int parent_count, uf_list_s* parent_features, Extract_Body* extract,
                               int sequence, uf_list_s* extracted)
{
    if (extract == nullptr) return -1;
    if (nx_read_debugging())
        print_debug_message("<FEAT> - No of feats in 'parent_body_feat_list' = %d\n", parent_count);
    std::vector<Parent_Feature> copied;
    const int status = leading_features(parent_count, parent_features, sequence, &copied);
    if (status != 0) return status;
    if (copied.empty()) {
        print_info_message("No features in '%s'\n", extract->extract_name.c_str());
        return -1;
    }
    try {
        extract->feat_tags.assign(copied.size(), NULL_TAG);
    } catch (const std::bad_alloc&) {
        print_debug_message("<FEAT> - Error malloc'ing extract feature tags\n");
        return -1;
    }
    try {
        extract->feat_names.assign(copied.size(), std::string());
    } catch (const std::bad_alloc&) {
        print_debug_message("<FEAT> - Error malloc'ing extract feature names\n");
        return -1;
    }
    extract->num_feat = static_cast<int>(copied.size());
    for (size_t i = 0; i < copied.size(); ++i) {
        const int put = report_uf_failure("calling extract UF_MODL_put_list_item",
                                          UF_MODL_put_list_item(extracted, copied[i].tag));
        if (put != 0) return put;
        if (nx_read_debugging())
            print_debug_message("<FEAT> - adding feature '%s' tag (%d) to list\n",
                                copied[i].name.c_str(), tag_int(copied[i].tag));
        extract->feat_tags[i] = copied[i].tag;
        extract->feat_names[i] = copied[i].name;
    }
    return 0;
}

namespace {

// Step 1.3: the extract's record, appended when it has none; null when memory runs out.
Extract_Body* record_of_extract(tag_t body, tag_t extract_tag)
{
    for (Extract_Body& x : nx_reader_state.extract_bodies)
        if (x.extract_tag == extract_tag) return &x;
    try {
        Extract_Body x;
        x.extract_tag = extract_tag;
        x.body_id = body;
        nx_reader_state.extract_bodies.push_back(x);
    } catch (const std::bad_alloc&) {
        print_debug_message("<FEAT> - Error - unable to malloc Feature_extract_body_list\n");
        return nullptr;
    }
    return &nx_reader_state.extract_bodies.back();
}

// Step 1.6: the extract's first TOOL_BODY reference parent. 0, -1 none, or the failing status.
int copied_body_of(tag_t extract_tag, tag_t* copied)
{
    tag_t* parents = nullptr;
    char** descriptions = nullptr;
    int n = 0;
    const int status = report_uf_failure(
        "Failure to ask references_of_features",
        UF_MODL_ask_references_of_features(&extract_tag, 1, &parents, &descriptions, &n));
    if (status != 0) return status;
    if (nx_read_debugging()) print_debug_message("<FEAT> -   num_ref_parents = %d\n", n);
    *copied = NULL_TAG;
    for (int i = 0; i < n && *copied == NULL_TAG; ++i)
        if (descriptions != nullptr && get_parent_type_from_string(descriptions[i]) == TOOL_BODY)
            *copied = parents[i];
    UF_free(parents);
    UF_free_string_array(n, descriptions);
    if (*copied == NULL_TAG) return -1;
    if (nx_read_debugging())
        print_debug_message("<FEAT> -  Parent body tag = %d\n", tag_int(*copied));
    return 0;
}

// Step 1.5: the extract's name and the sequence number it copies below (ALL_FEATURES for a
// promotion or linked body). 0, -1 for a name without a number, or the failing status.
int extract_sequence(tag_t extract_tag, const std::string& type, std::string* name, int* sequence)
{
    char* text = nullptr;
    const int status = report_uf_failure("calling UF_MODL_ask_feat_name",
                                         UF_MODL_ask_feat_name(extract_tag, &text));
    *name = taken(text);
    if (status != 0) return status;
    *sequence = type == EXTRACT_BODY_TYPE ? feature_sequence_number(name->c_str()) : ALL_FEATURES;
    if (type == EXTRACT_BODY_TYPE && *sequence < 0) return -1;
    if (nx_read_debugging())
        print_debug_message("<FEAT> - feature '%s' - operation number = %d\n", name->c_str(),
                            *sequence);
    return 0;
}

// Steps 1.5 to 1.9 for a record not yet done: the copied body and its features into the record
// and onto extracted. 0 when collected; else -1 or the failing status, the record left undone,
// *uncollected set when only the collection failed (the walk then goes on).
int complete_record(tag_t extract_tag, const std::string& type, Extract_Body* x,
                    uf_list_s* extracted, tag_t* copied, bool* uncollected)
{
    *uncollected = false;
    std::string name;
    int sequence = ALL_FEATURES;
    int status = extract_sequence(extract_tag, type, &name, &sequence);
    if (status == 0) status = copied_body_of(extract_tag, copied);
    if (status != 0) return status;
    Nx_List parent;
    status = report_uf_failure("calling UF_MODL_ask_body_feats",
                               UF_MODL_ask_body_feats(*copied, &parent.list));
    if (status != 0) return status;
    int count = 0;
    status = report_uf_failure("calling UF_MODL_ask_list_count",
                               UF_MODL_ask_list_count(parent.list, &count));
    if (status != 0) return status;
    x->extract_name = name;
    x->parent_body_id = tag_int(*copied);
    status = collect_extracted_features(count, parent.list, x, sequence, extracted);
    // Not collected: the record stays to be completed, not taken as done with nothing copied.
    if (status != 0) {
        x->parent_body_id = -tag_int(*copied);
        *uncollected = true;
    }
    if (nx_read_debugging()) print_extract_body_info(x);
    return status;
}

} // namespace

int get_next_extract_body(tag_t body, int* body_id, int count, tag_t* extract_tag,
                          uf_list_s* extracted, int* position, uf_list_s* features)
{
    *extract_tag = NULL_TAG;
    int found = NOT_FOUND, result = 0;
    for (int d = *position < 0 ? 0 : *position; d < count; ++d) {
        tag_t tag = NULL_TAG;
        std::string type;
        result = item_and_type(features, d, &tag, &type);
        if (result != 0 || !is_extract_type(type)) {
            if (result != 0) break;
            continue;
        }
        Extract_Body* x = record_of_extract(body, tag);
        if (x == nullptr) {
            result = -1;
            break;
        }
        found = d;
        *extract_tag = tag;
        if (x->parent_body_id >= 0) { // done already: the body it copies is known
            *body_id = x->parent_body_id;
            break;
        }
        if (nx_read_debugging())
            print_debug_message("<FEAT> - EXTRACT_BODY (tag %d) found in body %d at feat pos %d\n",
                                tag_int(tag), tag_int(body), d);
        tag_t copied = NULL_TAG;
        bool uncollected = false;
        result = complete_record(tag, type, x, extracted, &copied, &uncollected);
        if (result == 0) {
            *body_id = tag_int(copied);
            break;
        }
        if (!uncollected) break; // the extract given out with the failure
        // Nothing collected: the walk goes on, and an extract found later replaces this one.
        found = NOT_FOUND;
        *extract_tag = NULL_TAG;
    }
    *position = found != NOT_FOUND ? found + 1 : count;
    return result;
}

int check_body_is_extracted(tag_t body, uf_list_s* features, int* tag)
{
    const Extract_Body* x = record_of_parent(body);
    if (x == nullptr) return 0;
    *tag = tag_int(body);
    const int n = list_count(features);
    if (nx_read_debugging()) {
        print_debug_message("<FEAT> - Body %d is a referenced EXTRACT_BODY\n", tag_int(body));
        print_debug_message("<FEAT> -    nfeats in body %d = %d, nfeats in EXTRACT_BODY = %d\n",
                            tag_int(body), n, x->num_feat);
    }
    if (x->num_feat != n) *tag = -1;
    return 0;
}

namespace {

// The list's tags, NULL_TAG where an item could not be had.
std::vector<tag_t> tags_of(uf_list_s* list, int n)
{
    std::vector<tag_t> tags(static_cast<size_t>(n), NULL_TAG);
    for (int i = 0; i < n; ++i)
        report_uf_failure("calling UF_MODL_ask_list_item",
                          UF_MODL_ask_list_item(list, i, &tags[i]));
    return tags;
}

// Step 4: the list rebuilt in place as wanted. One old item (the run's first, never wanted) stays
// until the first new item is in, so that the list is never empty.
void rebuild_list(uf_list_s** list, const std::vector<tag_t>& old, tag_t kept,
                  const std::vector<tag_t>& wanted)
{
    for (tag_t t : old)
        if (t != kept) report_uf_failure("deleting list item", UF_MODL_delete_list_item(list, t));
    for (size_t i = 0; i < wanted.size(); ++i) {
        report_uf_failure("adding list item", UF_MODL_put_list_item(*list, wanted[i]));
        if (i == 0) report_uf_failure("deleting list item", UF_MODL_delete_list_item(list, kept));
    }
}

void print_new_list(uf_list_s* list)
{
    if (!nx_read_debugging()) return;
    const int n = list_count(list);
    print_debug_message("<FEAT> - No of feats in new body_feature_list = %d\n", n);
    print_debug_message("\n");
    for (const tag_t t : tags_of(list, n)) print_message_continuation(" %d", tag_int(t));
    print_message_continuation("\n");
}

} // namespace

int replace_extracted_features(tag_t body, int count, uf_list_s** features)
{
    const Extract_Body* x = record_of_parent(body);
    if (x == nullptr || features == nullptr || *features == nullptr) return -1;
    if (nx_read_debugging())
        print_debug_message("<FEAT> - Body %d has EXTRACT_BODY tag %d\n", tag_int(body),
                            tag_int(x->extract_tag));
    const int n = list_count(*features);
    if (nx_read_debugging())
        print_debug_message("<FEAT> - No in body_feature_list (check) = %d\n", n);
    if (n != count) {
        print_debug_message("<FEAT> - Error - mismatch in no of features %d %d\n", n, count);
        return -1;
    }
    const std::vector<tag_t> old = tags_of(*features, n);
    int at = NOT_FOUND;
    for (int i = 0; i < n && at == NOT_FOUND && !x->feat_tags.empty(); ++i)
        if (old[static_cast<size_t>(i)] == x->feat_tags.front()) at = i;
    if (at == NOT_FOUND) {
        if (nx_read_debugging())
            print_debug_message("<FEAT> - copied features of EXTRACT_BODY %d not in body %d\n",
                                tag_int(x->extract_tag), tag_int(body));
        return -1;
    }
    std::vector<tag_t> wanted(old.begin(), old.begin() + at);
    wanted.push_back(x->extract_tag);
    const size_t run = static_cast<size_t>(x->num_feat > 0 ? x->num_feat : 1);
    const size_t after = std::min(old.size(), static_cast<size_t>(at) + run);
    wanted.insert(wanted.end(), old.begin() + static_cast<std::ptrdiff_t>(after), old.end());
    rebuild_list(features, old, old[static_cast<size_t>(at)], wanted);
    print_new_list(*features);
    return 0;
}
