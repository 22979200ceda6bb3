#include "nx/read/features/create_time_booleans.h"

#include <algorithm>
#include <string>
#include <vector>

#include "nx/read/features/suppression_queries.h"
#include "nx/read/reader_state.h"
#include "platform/nx/nx_tokens.h"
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

} // namespace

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
