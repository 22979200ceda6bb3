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

constexpr const char* FIRST_INSTANCE_MARK = "INSTANCE[0]";
constexpr const char* ARRAY_MARK = "ARRAY";
constexpr const char* SEW_TYPE = "SEW";

bool contains(const std::string& text, const char* mark)
{
    return text.find(mark) != std::string::npos;
}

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

namespace {

// The boolean children of the primitive's primitive parents: a primitive made on another takes
// part in that one's booleans without being booleaned itself.
std::vector<tag_t> booleans_of_primitive_parents(const Feat_struc& f, const Feat_struc* feat,
                                                 int count)
{
    std::vector<tag_t> booleans;
    for (tag_t parent : f.parent_tags) {
        const int k = find_feature_by_tag(parent, feat, count);
        if (k < 0 || feat[k].ftype_id != FEAT_PRIM) continue;
        for (tag_t child : feat[k].child_tags)
            if (get_ftype_id_of_tag(child, feat, count) == FEAT_BOOL) booleans.push_back(child);
    }
    return booleans;
}

// The primitive below r among the boolean's parents, or -1.
int earlier_primitive_parent(const Feat_struc& boolean, const Feat_struc* feat, int r, int count)
{
    for (tag_t parent : boolean.parent_tags) {
        const int k = find_feature_by_tag(parent, feat, count);
        if (k >= 0 && k < r && feat[k].ftype_id == FEAT_PRIM) return k;
    }
    return -1;
}

// The primitive below r that has the child, or -1.
int earlier_primitive_of_child(tag_t child, const Feat_struc* feat, int r)
{
    for (int k = 0; k < r; ++k)
        if (feat[k].ftype_id == FEAT_PRIM && holds(feat[k].child_tags, child)) return k;
    return -1;
}

// Whether the boolean child b of the primitive r is no sign of r being booleaned later.
bool ignored_boolean_child(const Feat_struc* feat, int r, int b, int count,
                           const std::vector<tag_t>& parent_booleans)
{
    const Feat_struc& prim = feat[r];
    const Feat_struc& boolean = feat[b];
    const int child = static_cast<int>(boolean.ug_tag);
    constexpr const char* used_text = "<FEAT> - '%s' - Boolean child tag %d (%s) has already been "
                                      "used by '%s' - ignored\n";
    if (holds(parent_booleans, boolean.ug_tag)) {
        FEAT_TRACE("<FEAT> - Boolean child tag %d is also a child of a parent - ignored\n", child);
        return true;
    }
    const int user = earlier_primitive_parent(boolean, feat, r, count);
    if (user >= 0) {
        FEAT_TRACE(used_text, prim.fname.c_str(), child, boolean.fname.c_str(),
                   feat[user].fname.c_str());
        return true;
    }
    if (!boolean.parent_tags.empty()) return false;
    // A boolean without parents under an earlier primitive still booleans this one later: it
    // is only noted.
    const int earlier = earlier_primitive_of_child(boolean.ug_tag, feat, r);
    if (earlier >= 0 && nx_reader_environment.debug)
        write_raw_trace(used_text, prim.fname.c_str(), child, boolean.fname.c_str(),
                        feat[earlier].fname.c_str());
    return false;
}

// The index of the first boolean child (from r on) that shows the primitive booleaned later, or
// -1.
int later_boolean_child(const Feat_struc* feat, int r, int count)
{
    const std::vector<tag_t> parent_booleans = booleans_of_primitive_parents(feat[r], feat, count);
    for (tag_t child : feat[r].child_tags)
        for (int b = r; b < count; ++b) {
            if (feat[b].ug_tag != child || feat[b].ftype_id != FEAT_BOOL) continue;
            if (!ignored_boolean_child(feat, r, b, count, parent_booleans)) return b;
        }
    return -1;
}

// A first instance whose ARRAY child is booleaned and has parents.
bool booleaned_instance(const Feat_struc& f, const Feat_struc* feat, int count)
{
    for (tag_t child : f.child_tags) {
        const int k = find_feature_by_tag(child, feat, count);
        if (k >= 0 && contains(feat[k].fname, ARRAY_MARK) &&
            feat[k].ug_boolean != NX_FEATURE_BOOLEAN_NONE && !feat[k].parent_tags.empty())
            return true;
    }
    return false;
}

// Step 4: the primitive booleaned at creation when it names a target, has parents, or is a
// booleaned instance.
void mark_booleaned(Feat_struc* feat, int r, int count, int* prim_ops)
{
    Feat_struc& f = feat[r];
    const char* why = nullptr;
    if (f.target_ref > 0)
        why = "<FEAT> - feat %d '%s' assumed booleaned at create time (target_ref > 0)\n";
    else if (!f.parent_tags.empty())
        why = "<FEAT> - feat %d '%s' assumed booleaned at create time (num_parents > 0)\n";
    else if (contains(f.fname, FIRST_INSTANCE_MARK) && booleaned_instance(f, feat, count))
        why = "<FEAT> - INSTANCE feat %d '%s' assumed booleaned at create time (num_parents > "
              "0)\n";
    if (why == nullptr) {
        if (!contains(f.fname, FIRST_INSTANCE_MARK))
            FEAT_TRACE("<FEAT> - feat %d '%s' - assumed NOT booleaned at create time\n", r,
                       f.fname.c_str());
        return;
    }
    f.ftype_id = FEAT_PRIMBOOL;
    ++*prim_ops;
    FEAT_TRACE(why, r, f.fname.c_str());
}

} // namespace

int check_booleaned_at_create_time(Feat_struc* feat, int idx, int count, int* prim_ops)
{
    if (feat == nullptr || idx < 0 || idx >= count || prim_ops == nullptr) return -1;
    const Feat_struc& f = feat[idx];
    if (f.ftype == NX_FEATURE_OFFSET || f.ftype == SEW_TYPE) return 0;
    const int later = later_boolean_child(feat, idx, count);
    if (later >= 0) {
        FEAT_TRACE("<FEAT> - feat %d '%s' has child META (feat %d) - assumed NOT booleaned at "
                   "create time\n",
                   idx, f.fname.c_str(), later);
        return 0;
    }
    mark_booleaned(feat, idx, count, prim_ops);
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
