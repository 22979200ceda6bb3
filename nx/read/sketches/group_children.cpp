// process_group_members_ug: a group's members into its group detail, nested groups as details
// of their own.
#include <cstdio>
#include <string>

#include "gco/store/gco_block.h"
#include "gco/store/tables/drafting_codes.h"
#include "nx/read/features/feature_records.h"
#include "nx/read/group_members.h"
#include "nx/read/object_types.h"
#include "nx/read/sketches/feature_sets.h"
#include "nx/read/sketches/group_details.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_open.h"
#include "platform/nx/nx_uf.h"
#include "runtime/messages.h"

namespace {

// The class interface's name of the object ("" for an object it does not know).
std::string class_name_of(tag_t tag)
{
    // The cast gives null both when no object is found and when the object is not an NXObject, so
    // either way the name is empty.
    auto* object = dynamic_cast<NXOpen::NXObject*>(NXOpen::NXObjectManager::Get(tag));
    return object != nullptr ? object->Name() : std::string();
}

// A member group: its detail made (usage 'g') and added by the owner that meets it first;
// either way its members read, once a read.
void read_member_group(Group_Read* r, int detail, int index, tag_t member)
{
    // The search covers the slots from r->first on, so a group met a second time in this read is
    // found here instead of getting a second detail.
    int nested = find_group_detail(*r, member);
    if (nested < 0) {
        const std::string name = nx_object_name(member);
        const Group_Look look = ask_group_look(member);
        print_debug_message("INFO : member %d is type Group Tag %d name '%s', isBlanked = %d\n",
                            index, as_int(member), name.c_str(), look.blank);
        // A failed creation gives -1, already reported and marked in the read status; the member
        // is then neither added nor read, and the owner's loop goes on.
        nested = create_group_detail(r, member, name, look, DRAFT_USAGE_SERVING);
        // Only a newly made detail is added to the owner. If groups A and B both hold C and A is
        // read first, C becomes a member of A's detail and B's detail does not list it.
        if (nested >= 0) add_group_member(r->block, detail, nested);
    }
    // The read set stops endless recursion: if A holds B and B holds A, reading B meets A again,
    // finds it in the set and does not descend.
    if (nested >= 0 && r->read.count(member) == 0) read_group_members(r, member, nested);
}

// Any other member: the slot it was read into, added to the group.
void read_member_entity(Group_Read* r, int detail, tag_t member, int type)
{
    const int zid_type = gco_type_of_ug_type(type);
    if (zid_type <= 0) {
        print_debug_message("INFO : Group Type %d is unsupported\n", type);
        return;
    }
    // The group match also accepts a body that was read as an open solid. The lookup sees slots
    // added during this read too, since those past the index are scanned one by one.
    const int slot = find_member_slot(r, member, zid_type, Member_Match::group);
    if (slot < 0) {
        print_debug_message("INFO : Can't find entity tag %d '%s' (gcoType %d) in gco_block\n",
                            as_int(member), nx_object_name(member).c_str(), zid_type);
        return;
    }
    // On success this also sets the member's usage to serving, so the entity no longer counts as
    // standing on its own; a refused member keeps its usage.
    add_member_to_group_detail(r, detail, slot, false);
}

// The group's members once checked; 0.
int read_checked_group(Group_Read* r, tag_t group, int detail)
{
    // The group is entered before its members are looked at; entering it afterwards would let a
    // group that holds itself through another be read again without end.
    r->read.insert(group);
    const Group_Look look = ask_group_look(group);
    print_debug_message(
        "INFO : Processing members of Group Tag %d name '%s' '%s', isBlanked = %d\n", as_int(group),
        nx_object_name(group).c_str(), class_name_of(group).c_str(), look.blank);
    tag_t* members = nullptr;
    int count = 0;
    // A failed query and an empty group both end with 0; only the failure is reported as an error
    // first.
    if (report_uf_failure("Error from UF_GROUP_ask_group_data",
                          UF_GROUP_ask_group_data(group, &members, &count)) != 0 ||
        count <= 0) {
        UF_free(members);
        print_debug_message("INFO : Group tag %d has no members\n", as_int(group));
        return 0;
    }
    print_debug_message("INFO : Group tag %d has %d members\n", as_int(group), count);
    for (int i = 0; i < count; ++i) {
        // Both start from 0 for each member, so a failed type query cannot pass on the previous
        // member's type.
        int type = 0, subtype = 0;
        UF_OBJ_ask_type_and_subtype(members[i], &type, &subtype);
        print_debug_message("INFO : member (%d)  Tag %d, Type (%d %d)\n", i, as_int(members[i]),
                            type, subtype);
        if (type == UF_group_type)
            read_member_group(r, detail, i, members[i]);
        else
            read_member_entity(r, detail, members[i], type);
    }
    UF_free(members);
    return 0;
}

} // namespace

// Returns -1 when the tag is not a group or the slot is not its detail, before any member is
// touched. An exception is printed and gives 0; as nested groups come through here too, one that
// throws does not stop its owner's loop.
int read_group_members(Group_Read* r, tag_t group, int detail)
{
    try {
        NXOpen::Session* session = NXOpen::Session::GetSession();
        session->SetUndoMark(NXOpen::Session::MarkVisibilityVisible, NX_READ_GROUP_UNDO_MARK);
        int type = 0, subtype = 0;
        const bool is_group =
            UF_OBJ_ask_type_and_subtype(group, &type, &subtype) == 0 && type == UF_group_type;
        const int result = is_group && is_group_detail_of(*r->block, detail, group)
                               ? read_checked_group(r, group, detail)
                               : -1;
        // Takes back the mark set above. A nested read sets and undoes its own mark in between, so
        // the last visible mark is again this level's.
        session->UndoLastNVisibleMarks(1);
        return result;
    } catch (const NXOpen::NXException& e) {
        print_group_exception("process_group_members_ug", e.Message().c_str(), e.ErrorCode());
    } catch (...) {
        std::printf("ERROR : Unknown Exception thrown in process_group_members_ug \n");
        std::fflush(stdout);
    }
    return 0;
}

int process_group_members_ug(GCO_Block* block, int first, tag_t group, int detail)
{
    if (block == nullptr) return -1;
    // Each outside call starts with an empty read set and slot index; nested groups share this one
    // through the pointer.
    Group_Read r;
    r.block = block;
    r.first = first;
    return read_group_members(&r, group, detail);
}
