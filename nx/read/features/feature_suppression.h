// Moving the NX model through a body's history while its features are read: NX answers questions
// about a feature's input edges and faces only in the state the feature was made in. Before a
// feature is read, unsuppress_previous_features brings back the earlier features, the feature's
// parents and the feature; a reader that needs its inputs suppresses the feature (or its tool
// feature) with suppress_feature_for_parents and brings it back with
// unsuppress_feature_after_read. In single_feature_mode (nx_reader_state) no reader calls these.
// Every NX status goes to report_uf_failure with the failure texts of the history's traces; the
// three protocol steps answer NX_status_null_argument for missing records or list, asking nothing.
#pragma once

#include <vector>

#include "nx/read/features/feature_records.h"
#include "platform/nx/nx_uf.h"

// Brings back every earlier feature (0..idx-1), the feature's parents and the feature. list holds
// the feature's own tag when it was found suppressed (else it is empty); it is deleted (and
// *list null) only when the feature itself had to be brought back. The last NX status.
int unsuppress_previous_features(Feat_struc* feats, int idx, uf_list_p_t* list);
// Suppresses the feature, or its tool feature (get_tool_feature_relatives), so that what it
// consumed is alive again; *list is a new list holding it, which unsuppress_feature_after_read
// takes back. feats[idx].suppressed 1 when the feature is suppressed. The last NX status.
int suppress_feature_for_parents(Feat_struc* feats, int idx, uf_list_p_t* list);
// The reader's end: when feats[idx].suppressed is 1, unsuppresses *list ("Failure to unsuppress
// feature "), suppressed 0 on success (else the error line, ungated); the list is deleted either
// way. The last NX status.
int unsuppress_feature_after_read(Feat_struc* feats, int idx, uf_list_p_t* list);
// Unsuppresses the suppressed ones of the parents in one list. The last NX status.
int unsuppress_parent_features(tag_t feature, int num_parents, const tag_t* parents);
// 1 when feats[idx].tool_ref names a feature: its tag, and its reference tags, names and count
// (each out may be null: not wanted; else UF_free the tags, UF_free_string_array the names); the
// record's parents and children become the tool feature's. Else 0.
int get_tool_feature_relatives(tag_t feature, Feat_struc* feats, int idx, tag_t* tool,
                               tag_t** references, char*** names, int* count);

// One MIRROR_SET feature met among a feature's children: its mirrored features and its members,
// each list in ascending sequence number (position k of the members answers position k of the
// mirrored features).
struct Mirror_Set_Entry {
    tag_t set = NULL_TAG;
    std::vector<tag_t> mirrored;
    std::vector<int> mirrored_numbers;
    std::vector<tag_t> members;
    std::vector<int> member_numbers;
};
// The process-wide registry; read_ug_part empties it as a part's read starts.
extern std::vector<Mirror_Set_Entry> mirror_set_registry;
void clear_mirror_set_registry();
// The MIRROR_SET whose members hold the feature, *mirrored the mirrored feature at the member's
// position; 0 (and *mirrored 0) when the feature is no member.
tag_t find_mirror_set_of_member(tag_t feature, tag_t* mirrored);
// Records the feature when it is a MIRROR_SET not yet registered. The last NX status.
int register_mirror_set(tag_t feature);
// Sorts the last of the count entries (stable selection sort, tag and number together). 0.
int sort_mirror_set_entry(int count, Mirror_Set_Entry* entries);
// The repairs when NX refuses to bring back or suppress a member of a mirror set: the mirrored
// features up to (from) the member's position. The last NX status, -1 when the set is not
// registered or the feature is not one of its members.
int unsuppress_mirror_set_of_member(tag_t member);
int suppress_mirror_set_parents(tag_t member);
