#include "nx/write/master_model/master_objects.h"

#include <algorithm>
#include <new>
#include <string>
#include <unordered_map>

#include "nx/write/master_model/master_object_names.h"
#include "nx/write/settings/nx_write_environment.h"
#include "nx/write/settings/nx_write_settings.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_types.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_drawing_parts.h"
#include "platform/nx/nx_uf_reading.h"
#include "runtime/messages.h"

namespace {

// The pattern name that, with the qex option, is never shown in a drawing part.
constexpr const char* MANU_TEXT_PATTERN = "MANU_TEXT";

bool debug()
{
    return nx_write_environment.debug;
}

// --- Model drafting objects.

// One drafting object: logged with KWL_DEBUG, taken when it depends on no view.
bool model_drafting_object(tag_t object)
{
    int dependent = 0;
    char view[UF_OBJ_NAME_BUFSIZE] = "";
    if (report_uf_failure("uc6409", uc6409(object, &dependent, view)) != 0) return false;
    if (debug()) {
        int type = 0, subtype = 0;
        UF_OBJ_ask_type_and_subtype(object, &type, &subtype);
        const std::string name = object_name_ug(object);
        print_info_message("<INFO> - Object %d '%s', (type %d, stype %d), view status = %d",
                           static_cast<int>(object), name.c_str(), type, subtype, dependent);
        if (dependent != 0) print_message_continuation(", viewname = '%s'", view);
        print_message_continuation("\n");
    }
    return dependent == 0;
}

// --- Groups of the master.

struct Member_Query {
    tag_t member = NULL_TAG;
    std::string name;
    int type = 0, subtype = 0;
};

// A member pattern's name joins the group's pattern names (each once).
void record_pattern_member(const Member_Query& m, Group_Record* record)
{
    Nx_Pattern_Answer data;
    if (const int s = ask_pattern_data_ug(m.member, &data); s != 0) {
        print_error_message("<INFO> - Error - '%d' reading pattern data for tag %d\n", s,
                            static_cast<int>(m.member));
        return;
    }
    auto& names = record->pattern_names;
    if (std::find(names.begin(), names.end(), data.name) == names.end()) names.push_back(data.name);
    if (debug()) {
        print_info_message("<INFO> - Pattern tag '%d' name '%s', arch_name = '%s'\n",
                           static_cast<int>(m.member), data.name.c_str(), data.archive.c_str());
        print_info_message("<INFO> -    Retrieve status = %d, layer = %d, view dep status = '%d'\n",
                           data.retrieve_status, data.layer, data.view_dependent);
    }
}

// Every member of the group into the record; the status of the last member's query.
int record_members(const tag_t* members, int count, Group_Record* record)
{
    int status = 0;
    for (int i = 0; i < count; ++i) {
        Member_Query m{members[i], object_name_ug(members[i])};
        status = report_uf_failure("UF_OBJ_ask_type_and_subtype",
                                   UF_OBJ_ask_type_and_subtype(m.member, &m.type, &m.subtype));
        if (status != 0) continue;
        record->members.push_back(m.member);
        if (m.type == UF_pattern_type && m.subtype == NX_pattern_subtype) {
            record_pattern_member(m, record);
            continue;
        }
        record->object_names.push_back(m.name);
        if (debug())
            print_info_message("<INFO> - grp member '%s' %d is type %d, stype %d\n", m.name.c_str(),
                               static_cast<int>(m.member), m.type, m.subtype);
    }
    return status;
}

// One group of the master into *record: the status of its member query (a failure ends the
// group cycle); *last the status of its last member's query.
int ask_one_group(tag_t group, Group_Record* record, int* last)
{
    *last = 0;
    record->group = group;
    record->name = object_name_ug(group);
    if (debug()) {
        int type = 0, subtype = 0;
        UF_OBJ_ask_type_and_subtype(group, &type, &subtype);
        print_info_message("<INFO> - Object %d '%s', (type %d, stype %d)\n",
                           static_cast<int>(group), record->name.c_str(), type, subtype);
    }
    tag_t* members = nullptr;
    int count = 0;
    const int s = report_uf_failure("UF_GROUP_ask_group_data",
                                    UF_GROUP_ask_group_data(group, &members, &count));
    if (s != 0) return s;
    if (debug())
        print_info_message("<INFO> - Group '%s' has %d members\n", record->name.c_str(), count);
    *last = record_members(members, count, record);
    UF_free(members);
    return 0;
}

// --- Re-creating groups.

// The groups that record each name among their pattern names (first) and object names, by group
// position ascending, each group once per name: a drawing part object's name finds its groups
// without comparing it with every recorded name.
struct Group_Index {
    std::unordered_map<std::string, std::vector<int>> patterns;
    std::unordered_map<std::string, std::vector<int>> objects;
};

void index_names(const std::vector<std::string>& names, int group,
                 std::unordered_map<std::string, std::vector<int>>* index)
{
    for (const std::string& n : names) {
        if (n.empty()) continue;
        std::vector<int>& groups = (*index)[n];
        if (groups.empty() || groups.back() != group) groups.push_back(group);
    }
}

Group_Index index_groups(const std::vector<Group_Record>& groups)
{
    Group_Index index;
    for (int g = 0; g < static_cast<int>(groups.size()); ++g) {
        index_names(groups[g].pattern_names, g, &index.patterns);
        index_names(groups[g].object_names, g, &index.objects);
    }
    return index;
}

const std::vector<int>*
groups_naming(const std::unordered_map<std::string, std::vector<int>>& index,
              const std::string& name)
{
    const auto it = index.find(name);
    return it == index.end() ? nullptr : &it->second;
}

struct Regroup {
    const std::vector<Group_Record>& groups;
    Group_Index index;
    std::vector<std::vector<tag_t>> members; // room: the master group's member count
    int status = 0;
    // The named groups the drawing part already holds (exported with the drawing): a master
    // group of such a name is completed there, never made a second time.
    std::unordered_map<std::string, tag_t> present;
};

// A failure is kept as the answer; later successes do not hide it.
void keep(Regroup* r, int status)
{
    if (status != 0) r->status = status;
}

bool full(const Regroup& r, int g)
{
    return r.members[g].size() >= r.groups[g].members.size();
}

// A drawing part pattern joins every group naming it that has room; MANU_TEXT blanked with qex.
void regroup_pattern(tag_t pattern, Regroup* r)
{
    Nx_Pattern_Answer data;
    if (ask_pattern_data_ug(pattern, &data) != 0) return;
    const std::vector<int>* groups = groups_naming(r->index.patterns, data.name);
    if (groups == nullptr) return;
    const bool blank = nx_write_settings.qex != 0 && data.name == MANU_TEXT_PATTERN;
    for (const int g : *groups) {
        if (!full(*r, g)) {
            r->members[g].push_back(pattern);
            if (debug())
                print_info_message("<INFO> - pattern tag %d name '%s', added to group '%s'\n",
                                   static_cast<int>(pattern), data.name.c_str(),
                                   r->groups[g].name.c_str());
        }
        if (blank)
            keep(r, report_uf_failure("UF_OBJ_set_blank_status on MANU_TEXT pattern",
                                      UF_OBJ_set_blank_status(pattern, UF_OBJ_BLANKED)));
    }
}

// A named drawing part object joins every group with a member of its name, while there is room.
void regroup_object(tag_t object, int type, int subtype, const std::string& name, Regroup* r)
{
    const std::vector<int>* groups = groups_naming(r->index.objects, name);
    if (groups == nullptr) return;
    for (const int g : *groups) {
        const Group_Record& record = r->groups[g];
        if (full(*r, g)) {
            print_error_message(
                "<INFO> - Error - extra group objects found, group '%s', ent '%s', type=%d\n",
                record.name.c_str(), name.c_str(), type);
            continue;
        }
        r->members[g].push_back(object);
        if (debug())
            print_info_message(
                "<INFO> - obj tag %d name '%s' (type %d, stype %d), added to group '%s'\n",
                static_cast<int>(object), name.c_str(), type, subtype, record.name.c_str());
    }
}

void visit_drawing_part_objects(tag_t part, Regroup* r)
{
    for (tag_t o = UF_OBJ_cycle_all(part, NULL_TAG); o != NULL_TAG; o = UF_OBJ_cycle_all(part, o)) {
        int type = 0, subtype = 0;
        if (UF_OBJ_ask_type_and_subtype(o, &type, &subtype) != 0) continue;
        if (type == UF_pattern_type) {
            regroup_pattern(o, r);
            continue;
        }
        if (type == NX_layout_type) continue; // a layout ("L1") is no group member
        const std::string name = object_name_ug(o);
        if (!name.empty()) regroup_object(o, type, subtype, name, r);
    }
}

void find_present_groups(tag_t part, Regroup* r)
{
    tag_t group = NULL_TAG;
    while (UF_OBJ_cycle_objs_in_part(part, UF_group_type, &group) == 0 && group != NULL_TAG) {
        const std::string name = object_name_ug(group);
        if (!name.empty()) r->present.emplace(name, group);
    }
}

// The members a group that came with the export lacks, added to it.
void complete_group(tag_t group, const std::vector<tag_t>& members, Regroup* r)
{
    for (const tag_t m : members)
        keep(r, report_uf_failure("UF_GROUP_add_member_to_group",
                                  UF_GROUP_add_member_to_group(m, group)));
}

// The groups that received members made, each under its master name.
void create_groups(Regroup* r)
{
    for (std::size_t g = 0; g < r->groups.size(); ++g) {
        std::vector<tag_t>& members = r->members[g];
        if (members.empty()) continue;
        const auto present = r->present.find(r->groups[g].name);
        if (present != r->present.end()) {
            complete_group(present->second, members, r);
            continue;
        }
        tag_t group = NULL_TAG;
        const int s = report_uf_failure(
            "UF_GROUP_create_group",
            UF_GROUP_create_group(members.data(), static_cast<int>(members.size()), &group));
        if (s != 0) {
            keep(r, s);
            continue;
        }
        const std::string& name = r->groups[g].name;
        if (name.empty()) continue;
        keep(r, report_uf_failure("UF_OBJ_set_name", UF_OBJ_set_name(group, name.c_str())));
        if (debug())
            print_info_message("<INFO> - Object re-group named '%s', (%d members)\n", name.c_str(),
                               static_cast<int>(members.size()));
    }
}

} // namespace

int ask_model_drafting_objects_ug(tag_t part, std::vector<tag_t>* objects)
{
    objects->clear();
    for (const int type : {UF_drafting_entity_type, UF_dimension_type}) {
        tag_t object = NULL_TAG;
        while (UF_OBJ_cycle_objs_in_part(part, type, &object) == 0 && object != NULL_TAG)
            if (model_drafting_object(object)) objects->push_back(object);
    }
    return 0;
}

int ask_group_data_ug(tag_t part, std::vector<Group_Record>* groups)
{
    groups->clear();
    tag_t group = NULL_TAG;
    int status = 0, member_failure = 0;
    while ((status = UF_OBJ_cycle_objs_in_part(part, UF_group_type, &group)) == 0 &&
           group != NULL_TAG) {
        Group_Record record;
        int last = 0;
        status = ask_one_group(group, &record, &last);
        if (status != 0) break; // the groups so far kept
        if (last == 0 && !record.members.empty()) groups->push_back(std::move(record));
        if (last != 0) member_failure = last;
    }
    return status != 0 ? status : member_failure;
}

int regroup_objects_ug(tag_t part, const std::vector<Group_Record>& groups)
{
    if (groups.empty()) return 0;
    try {
        Regroup r{groups, index_groups(groups), {}, 0, {}};
        r.members.resize(groups.size());
        for (std::size_t g = 0; g < groups.size(); ++g)
            r.members[g].reserve(groups[g].members.size());
        find_present_groups(part, &r);
        visit_drawing_part_objects(part, &r);
        create_groups(&r);
        return r.status;
    } catch (const std::bad_alloc&) {
        print_error_message("<INFO> - Error malloc'ing group structure\n");
        return -1;
    }
}
