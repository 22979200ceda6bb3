// The features of one type in a body's feature list, and the debug printers of the promoted and
// extracted body lists of the part being read.
#include <algorithm>
#include <cstring>
#include <new>
#include <string>

#include "nx/read/history/feature_lists.h"
#include "nx/read/reader_environment.h"
#include "nx/read/reader_state.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_uf.h"
#include "runtime/messages.h"

namespace {

// NX tags are unsigned, while the %d in the debug messages expects an int, so each tag passes
// through here before it is printed.
int tag_int(tag_t tag)
{
    return static_cast<int>(tag);
}

// The list's index-th feature and its type; false when either cannot be asked (reported).
bool feature_at(uf_list_s* features, int index, tag_t* feature, std::string* type)
{
    // A failure at either query returns before *type is written, so the caller's text keeps its
    // former value.
    if (report_uf_failure("UF_MODL_ask_list_item",
                          UF_MODL_ask_list_item(features, index, feature)) != 0)
        return false;
    char* text = nullptr;
    if (report_uf_failure("UF_MODL_ask_feat_type", UF_MODL_ask_feat_type(*feature, &text)) != 0)
        return false;
    *type = text != nullptr ? text : "";
    // The type text NX hands out has to be given back by the caller; *type already holds its own
    // copy, so freeing it here leaves the answer intact.
    UF_free(text);
    return true;
}

// The features of the type among the first n; -1 when one cannot be asked.
int count_of_type(uf_list_s* features, int n, const char* feature_type)
{
    int found = 0;
    for (int i = 0; i < n; ++i) {
        tag_t feature = NULL_TAG;
        std::string type;
        // One unanswered feature spoils the whole count: -1 goes up through list_body_features_ug,
        // which keeps it apart from 0, none found.
        if (!feature_at(features, i, &feature, &type)) return -1;
        if (type != feature_type) continue;
        ++found;
        if (nx_reader_environment.debug)
            print_debug_message("<FEAT> - %d - tag '%d' type '%s'\n", i, tag_int(feature),
                                type.c_str());
    }
    return found;
}

// How many of a record's features can be printed: num_feat, never past what was stored.
size_t noted(int num_feat, size_t a, size_t b)
{
    // The negative case is cut to 0 before the cast, since -1 as a size_t would become a huge
    // count. With num_feat 5, three tags and four types the result is 3, so the printers index no
    // list past its end.
    return std::min({static_cast<size_t>(std::max(num_feat, 0)), a, b});
}

void print_promote_entry(const Promote_Body& entry)
{
    print_debug_message("<FEAT> -  body tag = %d\n", tag_int(entry.body_tag));
    print_debug_message("<FEAT> -  parent body tag = %d\n", tag_int(entry.parent_body_tag));
    print_debug_message("<FEAT> -  suppress flag = %d\n", entry.suppress_flag);
    print_debug_message("<FEAT> -  num_feat = %d\n", entry.num_feat);
    // The promote record has three parallel lists, one more than noted() takes, so the states are
    // bounded by a further min.
    const size_t n =
        std::min(noted(entry.num_feat, entry.feature_tags.size(), entry.feature_types.size()),
                 entry.feature_states.size());
    for (size_t i = 0; i < n; ++i)
        print_debug_message("<FEAT> -  feat %d - Tag %d '%s', suppressed = %d\n",
                            static_cast<int>(i), tag_int(entry.feature_tags[i]),
                            entry.feature_types[i].c_str(), entry.feature_states[i]);
}

void print_extract_entry(const Extract_Body& entry)
{
    print_debug_message("<FEAT> -  extract tag = %d\n", tag_int(entry.extract_tag));
    // A record without a name gets no name line at all, so its printout is one line shorter.
    if (!entry.extract_name.empty())
        print_debug_message("<FEAT> -  extract_name = %s\n", entry.extract_name.c_str());
    print_debug_message("<FEAT> -  detail id = %d\n", entry.detail_id);
    print_debug_message("<FEAT> -  ditto id = %d\n", entry.ditto_id);
    print_debug_message("<FEAT> -  parent_body_id = %d\n", entry.parent_body_id);
    print_debug_message("<FEAT> -  body_id = %d\n", tag_int(entry.body_id));
    print_debug_message("<FEAT> -  num_feat = %d\n", entry.num_feat);
    const size_t n = noted(entry.num_feat, entry.feat_tags.size(), entry.feat_names.size());
    for (size_t i = 0; i < n; ++i)
        print_debug_message("<FEAT> -  feat %d - Tag %d '%s'\n", static_cast<int>(i),
                            tag_int(entry.feat_tags[i]), entry.feat_names[i].c_str());
}

} // namespace

int list_body_features_ug(uf_list_s* features, int count, std::vector<tag_t>* tags,
                          const char* feature_type)
{
    // Checked before the clear; every return after it leaves *tags either empty or filled by this
    // call, never with entries of an earlier one.
    if (tags == nullptr) return -1;
    tags->clear();
    if (features == nullptr || feature_type == nullptr || count <= 0) return 0;
    int listed = 0;
    if (report_uf_failure("UF_MODL_ask_list_count", UF_MODL_ask_list_count(features, &listed)) != 0)
        return -1;
    // With count 10 and a list of 7 only 7 features are asked, so no index runs past the end of
    // the list.
    const int n = std::min(count, listed);
    const int found = count_of_type(features, n, feature_type);
    // Passes on both outcomes that need no second pass: 0 for none of the type, -1 for a failed
    // query.
    if (found <= 0) return found;
    try {
        // Reserving the full number here puts the one allocation of the tag array inside the try;
        // the push_back calls below stay within that capacity and do not reallocate.
        tags->reserve(static_cast<size_t>(found));
    } catch (const std::bad_alloc&) {
        print_debug_message("<FEAT> - Error malloc'ing body_type_features\n");
        return 0;
    }
    // The second pass keeps no more than the first counted, whatever NX answers now.
    for (int i = 0; i < n && static_cast<int>(tags->size()) < found; ++i) {
        tag_t feature = NULL_TAG;
        std::string type;
        // Unlike the counting pass, a feature that cannot be asked now is skipped rather than
        // ending the call.
        if (feature_at(features, i, &feature, &type) && type == feature_type)
            tags->push_back(feature);
    }
    // The size is returned instead of found, so the result agrees with *tags even when the second
    // pass kept fewer.
    return static_cast<int>(tags->size());
}

void print_promote_body_info_ug()
{
    print_debug_message("<FEAT> - Total PROMOTE BODY info :\n");
    for (const Promote_Body& entry : nx_reader_state.promote_bodies) print_promote_entry(entry);
}

void print_extract_body_info(const Extract_Body* entry)
{
    // The single entry comes first under its own heading; if it is also held in extract_bodies it
    // is printed again in the full list below.
    if (entry != nullptr) {
        print_debug_message("<FEAT> - EXTRACT_BODY info :\n");
        print_extract_entry(*entry);
    }
    print_debug_message("<FEAT> - Total EXTRACT_BODY info :\n");
    for (const Extract_Body& e : nx_reader_state.extract_bodies) print_extract_entry(e);
}
