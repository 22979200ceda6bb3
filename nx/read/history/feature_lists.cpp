// The features of one type in a body's feature list, and the debug printers of the promoted and
// extracted body lists of the part being read.
#include <algorithm>
#include <cstring>
#include <new>

#include "nx/read/history/feature_lists.h"
#include "nx/read/reader_state.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_uf.h"
#include "runtime/messages.h"

namespace {

// Whether the feature is of the type; a type NX cannot give is reported and counts as another.
bool feature_is_of_type(tag_t feature, const char* feature_type)
{
    char* type = nullptr;
    const int status = UF_MODL_ask_feat_type(feature, &type);
    if (report_uf_failure("calling UF_MODL_ask_feat_type", status) != 0) return false;
    const bool same = type != nullptr && std::strcmp(type, feature_type) == 0;
    UF_free(type);
    return same;
}

void print_promote_entry(const Promote_Body& entry)
{
    print_debug_message("<FEAT> -   body %d, parent body %d, suppress flag %d, %d features\n",
                        static_cast<int>(entry.body_tag), static_cast<int>(entry.parent_body_tag),
                        entry.suppress_flag, entry.num_feat);
    const size_t n = std::min({static_cast<size_t>(entry.num_feat), entry.feature_tags.size(),
                               entry.feature_types.size(), entry.feature_states.size()});
    for (size_t i = 0; i < n; ++i)
        print_debug_message("<FEAT> -     feat %d, tag %d, type '%s', state %d\n",
                            static_cast<int>(i), static_cast<int>(entry.feature_tags[i]),
                            entry.feature_types[i].c_str(), entry.feature_states[i]);
}

void print_extract_entry(const Extract_Body& entry)
{
    print_debug_message("<FEAT> -   EXTRACT_BODY tag %d, name '%s', detail %d, ditto %d, parent "
                        "body %d, body %d, %d features\n",
                        static_cast<int>(entry.extract_tag), entry.extract_name.c_str(),
                        entry.detail_id, entry.ditto_id, entry.parent_body_id,
                        static_cast<int>(entry.body_id), entry.num_feat);
    const size_t n = std::min({static_cast<size_t>(entry.num_feat), entry.feat_tags.size(),
                               entry.feat_names.size()});
    for (size_t i = 0; i < n; ++i)
        print_debug_message("<FEAT> -     feat %d, tag %d, name '%s'\n", static_cast<int>(i),
                            static_cast<int>(entry.feat_tags[i]),
                            entry.feat_names[i].c_str());
}

} // namespace

int list_body_features_ug(uf_list_s* features, int count, std::vector<tag_t>* tags,
                          const char* feature_type)
{
    if (tags == nullptr) return -1;
    tags->clear();
    if (features == nullptr || feature_type == nullptr || count <= 0) return 0;
    int listed = 0;
    if (UF_MODL_ask_list_count(features, &listed) != 0) return 0;
    const int n = count < listed ? count : listed;
    try {
        for (int i = 0; i < n; ++i) {
            tag_t feature = NULL_TAG;
            if (report_uf_failure("calling UF_MODL_ask_list_item",
                                  UF_MODL_ask_list_item(features, i, &feature)) != 0)
                continue;
            if (feature_is_of_type(feature, feature_type)) tags->push_back(feature);
        }
    } catch (const std::bad_alloc&) {
        tags->clear();
        print_debug_message("<FEAT> - Error malloc'ing body_type_features\n");
        return -1;
    }
    return static_cast<int>(tags->size());
}

void print_promote_body_info_ug()
{
    print_debug_message("<FEAT> - Total PROMOTE BODY info :\n");
    for (const Promote_Body& entry : nx_reader_state.promote_bodies) print_promote_entry(entry);
}

void print_extract_body_info(const Extract_Body* entry)
{
    if (entry != nullptr) {
        print_extract_entry(*entry);
        return;
    }
    print_debug_message("<FEAT> - Total EXTRACT_BODY info :\n");
    for (const Extract_Body& e : nx_reader_state.extract_bodies) print_extract_entry(e);
}
