// What the group and feature set readers share: one read's context, the group details they make
// and find again, and the lookup of a member's slot among the entities read before.
#pragma once

#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "platform/nx/nx_tokens.h"

struct GCO_Block;
namespace NXOpen::Features {
class Feature;
}

// The NX feature kinds these readers tell apart.
constexpr const char* NX_READ_FEATURE_SET_KIND = "FSET";
constexpr const char* NX_READ_BREP_FEATURE_KIND = "BREP";
constexpr const char* NX_READ_CUT_FEATURE_KIND = "CUT";
// What a feature set's journal name begins with in place of its kind.
constexpr const char* NX_READ_FEATURE_SET_JOURNAL = "FEATURE_SET";
// The undo mark each reader sets as it begins.
constexpr const char* NX_READ_GROUP_UNDO_MARK = "Start";

// The slots of a block by he_id and by |tg_id|, built once a read: each key's slots ascending.
struct Slot_Index {
    int indexed = 0; // the slots 0..indexed-1 are in the lists
    std::vector<std::pair<long long, int>> by_he_id;
    std::vector<std::pair<long long, int>> by_target;
};

// One read of groups or feature sets: the block, the number of slots in use when it began (the
// group details are searched from there), the index of the slots, and the groups and sets
// whose members were read already (each is read once a read, which also ends cycles of groups
// that hold one another).
struct Group_Read {
    GCO_Block* block = nullptr;
    int first = 0;
    Slot_Index index;
    std::unordered_set<tag_t> read;
};

// How a group or feature set is shown: its display properties when they could be asked.
struct Group_Look {
    bool asked = false;
    int layer = 0;
    int blank = 0; // UF_OBJ_BLANKED when blanked
    int colour = 0;
};

// The display properties of the object (the failure reported with its text); not asked: layer
// 0, not blanked, no colour.
Group_Look ask_group_look(tag_t tag);
// The object's NX name, "" when it has none.
std::string nx_object_name(tag_t tag);
// The gco id of the group detail of the tag among the slots added since the read began, or -1.
int find_group_detail(const Group_Read& r, tag_t tag);
// A new group detail (type 45, no members) for the tag in the next free slot, the block grown
// when it is full: he_id the tag, layer and visibility from the look, usage DRAFT_USAGE_NORMAL
// or DRAFT_USAGE_SERVING, the name as TAG, the colour as COLOUR (100, RGB) and MATERIAL_NAME.
// "INFO : Group '%s' created at gco id %d\n" traced. Its gco id, or -1 (reported, the read
// failed) when it could not be made.
int create_group_detail(Group_Read* r, tag_t tag, const std::string& name, const Group_Look& look,
                        char usage);
// Whether the slot is the tag's group detail: a slot in use of type 45 whose he_id is the tag.
bool is_group_detail_of(const GCO_Block& block, int id, tag_t tag);

// Which slots a member's own types match.
enum class Member_Match {
    group,       // he_id the tag, entity type the ZID type (a body: 26 or 27)
    feature_set, // he_id the tag and entity type the ZID type, or |tg_id| the tag
};
// The slot of the member read earlier (the first in gco id order), else, once the read met
// convergent bodies, the facetted solid it was read as; -1 when none.
int find_member_slot(Group_Read* r, tag_t tag, int zid_type, Member_Match match);

// "Feature name = '%s' '%s', Type '%s'", " Tag %d" when asked, " is a CONTAINER feature" for a
// sub-feature, and the line's end: the trace of a feature met (it may throw NXException).
std::string feature_trace(NXOpen::Features::Feature* feature, bool with_tag);

// The internal forms of process_group_members_ug and process_feature_children_ug, on a read
// already begun.
int read_group_members(Group_Read* r, tag_t group, int detail);
int read_feature_set_members(Group_Read* r, tag_t feature_set, int n, const tag_t* members,
                             int detail);
// A group detail's members added to it, and the slot's usage DRAFT_USAGE_SERVING on success.
// "INFO : Gco id %d (type %d) added to group %d\n" when trace is set. 0, or -1 when refused.
int add_member_to_group_detail(Group_Read* r, int detail, int member, bool trace);
// The NX exception's line: "ERROR : Exception thrown in '<routine>' : Message : <message>
// Code : <code>\n" on the standard output.
void print_group_exception(const char* routine, const char* message, int code);
