// Which feature's body a body's history ends in (the final target), the extract body an
// operation acts on, whether a primitive was booleaned when it was made, and an EXTRACT_BODY
// parent seen through to the feature it copies.
#include <algorithm>
#include <string>
#include <vector>

#include "nx/read/features/feature_suppression.h"
#include "nx/read/features/suppression_queries.h"
#include "nx/read/history/feature_lists.h"
#include "nx/read/history/history_table.h"
#include "nx/read/history/work_ids.h"
#include "nx/read/reader_state.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_uf_datums.h"
#include "runtime/messages.h"

namespace {

bool holds(const std::vector<tag_t>& tags, tag_t tag)
{
    return std::find(tags.begin(), tags.end(), tag) != tags.end();
}

bool has_boolean_child(const Feat_struc& f, const Feat_struc* feat, int count)
{
    for (tag_t child : f.child_tags)
        if (get_ftype_id_of_tag(child, feat, count) == FEAT_BOOL) return true;
    return false;
}

bool is_boolean_parent(const Feat_struc& f, const Feat_struc* feat, int count)
{
    for (int i = 0; i < count; ++i)
        if (feat[i].ftype_id == FEAT_BOOL && holds(feat[i].parent_tags, f.ug_tag)) return true;
    return false;
}

// A primitive that may be the final target: a mirror set's member is a copy of another body.
bool is_candidate(const Feat_struc& f)
{
    tag_t mirrored = NULL_TAG;
    return f.ftype_id == FEAT_PRIM && find_mirror_set_of_member(f.ug_tag, &mirrored) == NULL_TAG;
}

// Step 3 of get_target_id: the primitives that booleans take (and, when asked, the booleaned
// primitives) set aside; the first candidate left when exactly one is, else -1.
int remaining_target(Feat_struc* feat, int count, int candidates, int prim_ops)
{
    int left = candidates;
    for (int i = 0; i < count; ++i)
        if (is_candidate(feat[i]) && feat[i].work_id == -1 &&
            is_boolean_parent(feat[i], feat, count)) {
            feat[i].work_id = 0;
            --left;
        }
    for (int i = 0; left != 1 && prim_ops != 0 && i < count; ++i)
        if (feat[i].ftype_id == FEAT_PRIMBOOL && feat[i].work_id == -1) {
            feat[i].work_id = 0;
            --left;
        }
    if (left != 1) return -1;
    for (int i = 0; i < count; ++i)
        if (is_candidate(feat[i]) && feat[i].work_id == -1) return i;
    return -1;
}

} // namespace

int get_target_id(Feat_struc* feat, int count, int prim_ops)
{
    if (feat == nullptr || count <= 0) return -1;
    int candidates = 0, found = 0, possible = -1;
    for (int i = 0; i < count; ++i) {
        if (!is_candidate(feat[i])) continue;
        ++candidates;
        if (has_boolean_child(feat[i], feat, count)) continue;
        ++found;
        possible = i;
        FEAT_TRACE("<FEAT> - possible target (%d) - feat[%d]\n", found, i);
    }
    FEAT_TRACE("<FEAT> - targets_found = %d\n", found);
    if (found != 1) return remaining_target(feat, count, candidates, prim_ops);
    for (int i = 0; i < count; ++i) feat[i].work_id = 0;
    return possible;
}

int locate_extract_body_target(Feat_struc* feat, int idx)
{
    if (feat == nullptr || idx < 0) return 0;
    if (nx_reader_environment.code_debug) print_extract_body_info(nullptr);
    for (tag_t parent : feat[idx].parent_tags) {
        const Extract_Body* holder = nullptr;
        for (const Extract_Body& e : nx_reader_state.extract_bodies)
            if (holds(e.feat_tags, parent)) holder = &e;
        if (holder == nullptr) continue;
        // The first parent an extract body copies decides, found before the operation or not.
        if (find_feature_by_tag(holder->extract_tag, feat, idx) < 0) return 0;
        feat[idx].target_ref = -static_cast<int>(holder->extract_tag);
        return 1;
    }
    return 0;
}

int replace_by_first_parent(tag_t* feature)
{
    if (feature == nullptr) return -1;
    Nx_Array<tag_t> parents;
    Nx_Array<tag_t> children;
    const int status = UF_MODL_ask_feat_relatives(*feature, &parents.count, &parents.data,
                                                  &children.count, &children.data);
    if (report_uf_failure("calling UF_MODL_ask_feat_relatives", status) != 0) return -1;
    if (nx_reader_environment.debug) {
        std::string line;
        for (int k = 0; k < parents.count; ++k) line += "  " + std::to_string(parents.data[k]);
        print_debug_message("<FEAT> -  No.of parents= %d - Tags are\n", parents.count);
        if (!line.empty()) print_debug_message("%s\n", line.c_str());
        line.clear();
        for (int k = 0; k < children.count; ++k) line += "  " + std::to_string(children.data[k]);
        print_debug_message("<FEAT> -  No.of children= %d - Tags are\n", children.count);
        if (!line.empty()) print_debug_message("%s\n", line.c_str());
    }
    if (parents.count <= 0 || parents.data == nullptr) return -1;
    *feature = parents.data[0];
    return 0;
}
