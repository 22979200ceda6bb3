// The mirror set registry: every MIRROR_SET met among a body's features, with its mirrored
// features and its members in sequence order, and the repairs that bring back (or suppress) the
// mirrored features a member stands on when NX refuses to change the member alone.
#include <algorithm>
#include <cstring>
#include <string>

#include "nx/read/features/feature_suppression.h"
#include "nx/read/features/suppression_queries.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_uf_history.h"
#include "platform/nx/nx_uf_reading.h"
#include "runtime/messages.h"

std::vector<Mirror_Set_Entry> mirror_set_registry;

void clear_mirror_set_registry()
{
    mirror_set_registry.clear();
}

namespace {

constexpr const char* ask_suppress_text = "UF_MODL_ask_suppress_feature";

// The features' tags and sequence numbers into the entry's lists, traced.
void store_features(const Nx_Array<tag_t>& features, std::vector<tag_t>& tags,
                    std::vector<int>& numbers)
{
    for (int k = 0; k < features.count; ++k) {
        const tag_t f = features.data[k];
        const std::string name = feature_name_text(f, "UF_MODL_ask_feat_name");
        const int number = feature_sequence_number(name.c_str());
        tags.push_back(f);
        numbers.push_back(number);
        FEAT_TRACE("<FEAT> - mirror feat %d = %d, name = '%s', seq_no = %d\n", k,
                   static_cast<int>(f), name.c_str(), number);
    }
}

Mirror_Set_Entry* registered_set(tag_t set)
{
    for (Mirror_Set_Entry& e : mirror_set_registry)
        if (e.set == set) return &e;
    return nullptr;
}

// Selection sort that keeps equal numbers in their order: the first smallest of the rest each
// time, the tag moved with its number.
void sort_by_number(std::vector<tag_t>& tags, std::vector<int>& numbers)
{
    const size_t n = std::min(tags.size(), numbers.size());
    for (size_t i = 0; i + 1 < n; ++i) {
        size_t least = i;
        for (size_t j = i + 1; j < n; ++j)
            if (numbers[j] < numbers[least]) least = j;
        std::swap(numbers[i], numbers[least]);
        std::swap(tags[i], tags[least]);
    }
}

} // namespace

int register_mirror_set(tag_t feature)
{
    if (feature_type_text(feature, "UF_MODL_ask_feat_type") != NX_FEATURE_MIRROR_SET) return 0;
    if (registered_set(feature) != nullptr) return 0;
    mirror_set_registry.push_back(Mirror_Set_Entry{});
    Mirror_Set_Entry& entry = mirror_set_registry.back();
    entry.set = feature;
    FEAT_TRACE("<FEAT> - Adding MIRROR_SET (tag %d) to structure\n", static_cast<int>(feature));
    Nx_Array<tag_t> mirrored;
    int status = UF_MODL_ask_features_of_mirror_set(feature, &mirrored.data, &mirrored.count);
    if (report_uf_failure("Failure from UF_MODL_ask_features_of_mirror_set", status) == 0) {
        FEAT_TRACE("<FEAT> - %d features in MIRROR_SET %d\n", mirrored.count,
                   static_cast<int>(feature));
        store_features(mirrored, entry.mirrored, entry.mirrored_numbers);
    }
    Nx_Array<tag_t> members;
    status = UF_MODL_ask_all_members_of_set(feature, &members.data, &members.count);
    if (report_uf_failure("Failure from UF_MODL_ask_all_members_of_set", status) == 0) {
        FEAT_TRACE("<FEAT> - %d child features in MIRROR_SET %d\n", members.count,
                   static_cast<int>(feature));
        store_features(members, entry.members, entry.member_numbers);
    }
    sort_mirror_set_entry(static_cast<int>(mirror_set_registry.size()), mirror_set_registry.data());
    return status;
}

int sort_mirror_set_entry(int count, Mirror_Set_Entry* entries)
{
    if (count <= 0 || entries == nullptr) return 0;
    Mirror_Set_Entry& last = entries[count - 1];
    sort_by_number(last.mirrored, last.mirrored_numbers);
    sort_by_number(last.members, last.member_numbers);
    return 0;
}

namespace {

// What a repair does with the member's position k in a registered set's entry.
using Set_Repair = int (*)(const Mirror_Set_Entry& entry, size_t k, tag_t member);

// The set feature brought back alone when it is suppressed itself.
void unsuppress_set_feature(tag_t set)
{
    if (feature_state(set, ask_suppress_text) != FEATURE_SUPPRESSED) return;
    FEAT_TRACE("<FEAT> -  Unsuppressing MIRROR_SET feature (%d)\n", static_cast<int>(set));
    change_features({set}, false, "Failure to unsuppress MIRROR_SET feat");
    FEAT_TRACE("<FEAT> - suppress status of feat Tag %d = '%d'\n", static_cast<int>(set),
               feature_state(set, ask_suppress_text));
}

// The member's position in a registered set; -1 (the texts written whatever the debug switch)
// when the set is not registered or the feature is none of its members.
int member_position(tag_t set, tag_t member, const Mirror_Set_Entry** entry, size_t* k)
{
    *entry = registered_set(set);
    if (*entry == nullptr) {
        print_debug_message("<FEAT> - Error - MIRROR_SET tag (%d) is not in mirror set structure\n",
                            static_cast<int>(set));
        return -1;
    }
    const auto& members = (*entry)->members;
    const auto at = std::find(members.begin(), members.end(), member);
    if (at == members.end()) {
        print_debug_message("<FEAT> - Warning - feature tag (%d) is not a mirror set child\n",
                            static_cast<int>(member));
        return -1;
    }
    *k = static_cast<size_t>(at - members.begin());
    return 0;
}

// The walk over the member's sets: each MIRROR_SET among them repaired. The last status, -1 for
// a registry error (which ends the walk).
int walk_sets_of_member(tag_t member, bool bring_back_set, Set_Repair repair)
{
    Nx_Array<tag_t> sets;
    int status = UF_MODL_ask_sets_of_member(member, &sets.data, &sets.count);
    if (report_uf_failure("UF_MODL_ask_sets_of_member", status) != 0) return status;
    FEAT_TRACE("<FEAT> - Feature %d is a member of %d sets\n", static_cast<int>(member),
               sets.count);
    for (int s = 0; s < sets.count; ++s) {
        const tag_t set = sets.data[s];
        FEAT_TRACE("<FEAT> -   set %d = %d ('%s')\n", s, static_cast<int>(set),
                   feature_name_text(set, "UF_MODL_ask_feat_name").c_str());
        if (feature_type_text(set, "UF_MODL_ask_feat_type") != NX_FEATURE_MIRROR_SET) continue;
        if (bring_back_set) unsuppress_set_feature(set);
        const Mirror_Set_Entry* entry = nullptr;
        size_t k = 0;
        if (member_position(set, member, &entry, &k) != 0) return -1;
        status = repair(*entry, k, member);
    }
    return status;
}

// The suppressed mirrored features at positions 0 to k brought back.
int unsuppress_mirrored_up_to(const Mirror_Set_Entry& entry, size_t k, tag_t member)
{
    std::vector<tag_t> gathered;
    for (size_t i = 0; i <= k && i < entry.mirrored.size(); ++i) {
        if (feature_state(entry.mirrored[i], ask_suppress_text) != FEATURE_SUPPRESSED) continue;
        gathered.push_back(entry.mirrored[i]);
        FEAT_TRACE("<FEAT> -  Unsuppressing parent MIRROR_SET member feature (%d)\n",
                   static_cast<int>(entry.mirrored[i]));
    }
    if (gathered.empty()) return 0;
    const int status =
        change_features(gathered, false, "Failure to unsuppress MIRROR_SET parent feat(s)");
    if (status != 0)
        print_debug_message("<FEAT> - ERROR - unsuppressing MIRROR_SET parent feature(s) %d\n",
                            static_cast<int>(gathered.back()));
    else
        FEAT_TRACE("<FEAT> - suppress status of feat Tag %d = '%d'\n", static_cast<int>(member),
                   feature_state(member, ask_suppress_text));
    return status;
}

// The active mirrored features from position k on suppressed.
int suppress_mirrored_from(const Mirror_Set_Entry& entry, size_t k, tag_t)
{
    std::vector<tag_t> gathered;
    for (size_t i = k; i < entry.mirrored.size(); ++i) {
        if (feature_state(entry.mirrored[i], ask_suppress_text) != FEATURE_ACTIVE) continue;
        gathered.push_back(entry.mirrored[i]);
        FEAT_TRACE("<FEAT> -  Suppressing parent MIRROR_SET member feature (%d)\n",
                   static_cast<int>(entry.mirrored[i]));
    }
    if (gathered.empty()) return 0;
    const int status =
        change_features(gathered, true, "Failure to suppress MIRROR_SET parent feats");
    if (status != 0) {
        print_debug_message("<FEAT> - ERROR - suppressing MIRROR_SET parent features %d\n",
                            static_cast<int>(gathered.back()));
        return status;
    }
    for (size_t i = k; i < entry.members.size() && i < entry.mirrored.size(); ++i)
        FEAT_TRACE("<FEAT> - suppress status of feat Tag %d = '%d'\n",
                   static_cast<int>(entry.members[i]),
                   feature_state(entry.members[i], ask_suppress_text));
    return status;
}

} // namespace

int unsuppress_mirror_set_of_member(tag_t member)
{
    return walk_sets_of_member(member, true, unsuppress_mirrored_up_to);
}

int suppress_mirror_set_parents(tag_t member)
{
    return walk_sets_of_member(member, false, suppress_mirrored_from);
}

tag_t find_mirror_set_of_member(tag_t feature, tag_t* mirrored)
{
    *mirrored = NULL_TAG;
    for (const Mirror_Set_Entry& e : mirror_set_registry)
        // Only the positions both lists hold pair a member with its mirrored feature: one past the
        // mirrored list is no member, rather than a member of nothing.
        for (size_t j = 0; j < e.members.size() && j < e.mirrored.size(); ++j) {
            if (e.members[j] != feature) continue;
            *mirrored = e.mirrored[j];
            return e.set;
        }
    return NULL_TAG;
}
