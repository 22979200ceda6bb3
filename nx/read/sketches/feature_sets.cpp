// get_feature_set_info: the part's feature sets, then its groups, into group details.
#include "nx/read/sketches/feature_sets.h"

#include <cstdio>
#include <string>
#include <vector>

#include "gco/store/gco_block.h"
#include "gco/store/tables/drafting_codes.h"
#include "nx/read/features/feature_records.h"
#include "nx/read/sketches/group_details.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_open.h"
#include "platform/nx/nx_uf.h"
#include "runtime/messages.h"

namespace {

using NXOpen::Features::Feature;
using NXOpen::Features::FeatureGroup;

// The type of each related feature, one trace line each.
void trace_relatives(const char* line, int n, const tag_t* tags)
{
    for (int i = 0; i < n; ++i) {
        int type = 0, subtype = 0;
        UF_OBJ_ask_type_and_subtype(tags[i], &type, &subtype);
        print_debug_message(line, as_int(tags[i]), type, subtype);
    }
}

// A group's data asked for its trace only (what NX keeps of a group the set is).
void ask_group_data_unused(tag_t group)
{
    tag_t* members = nullptr;
    int count = 0;
    report_uf_failure("UF_GROUP_ask_group_data", UF_GROUP_ask_group_data(group, &members, &count));
    UF_free(members);
}

// A set no other set holds: its detail (found or made, usage 'n') and its members in it.
void read_top_level_set(Group_Read* r, tag_t set, int n, const tag_t* members)
{
    print_debug_message("INFO : FSET tag %d is TOP LEVEL group tag\n", as_int(set));
    const std::string name = nx_object_name(set);
    const Group_Look look = ask_group_look(set);
    print_debug_message("INFO : Tag %d has name '%s', isBlanked = %d\n", as_int(set), name.c_str(),
                        look.blank);
    int detail = find_group_detail(*r, set);
    if (detail < 0) detail = create_group_detail(r, set, name, look, DRAFT_USAGE_NORMAL);
    if (detail >= 0) read_feature_set_members(r, set, n, members, detail);
}

// A feature set's relatives: its children (the sets that hold it) and parents (its members).
void read_set_relatives(Group_Read* r, tag_t set)
{
    int n_parents = 0, n_children = 0;
    tag_t *parents = nullptr, *children = nullptr;
    if (report_uf_failure(
            "UF_MODL_ask_feat_relatives",
            UF_MODL_ask_feat_relatives(set, &n_parents, &parents, &n_children, &children)) == 0) {
        if (n_children > 0) {
            print_debug_message("INFO : Num Parents = %d\n", n_children);
            trace_relatives("INFO : parent %d Type (%d %d)\n", n_children, children);
        } else {
            read_top_level_set(r, set, n_parents, parents);
        }
        print_debug_message("IFO : Num Children = %d\n", n_parents);
        trace_relatives("INFO : Child %d Type (%d %d)\n", n_parents, parents);
    }
    UF_free(parents);
    UF_free(children);
}

// The set as the class interface has it by its journal name: its children and members traced.
// A set that cannot be found throws, which ends the read.
void trace_feature_group(NXOpen::Features::FeatureCollection* features, const std::string& name)
{
    const std::string journal = NX_READ_FEATURE_SET_JOURNAL + name.substr(name.find('('));
    auto* group = dynamic_cast<FeatureGroup*>(features->FindObject(journal));
    if (group == nullptr) return;
    for (Feature* child : group->GetAllChildren())
        print_debug_message("\tChild : '%s' '%s', Type '%s'\n", child->GetFeatureName().c_str(),
                            child->Name().c_str(), child->FeatureType().c_str());
    for (Feature* member : group->GetMembers()) {
        const std::string type = member->FeatureType();
        if (type == NX_READ_BREP_FEATURE_KIND) {
            tag_t body = NULL_TAG;
            report_uf_failure("UF_MODL_ask_feat_body", UF_MODL_ask_feat_body(member->Tag(), &body));
            print_debug_message("INFO : Feature '%s' contains body tag %d\n",
                                member->GetFeatureName().c_str(), as_int(body));
        }
        print_debug_message("\tMember : '%s', Type '%s'\n", member->GetFeatureName().c_str(),
                            type.c_str());
    }
}

// One feature of the part: traced, and a feature set read.
void read_part_feature(Group_Read* r, NXOpen::Features::FeatureCollection* features, Feature* f)
{
    print_debug_message("%s", feature_trace(f, true).c_str());
    if (f->FeatureType() != NX_READ_FEATURE_SET_KIND) return;
    const tag_t set = f->Tag();
    int type = 0, subtype = 0;
    if (UF_OBJ_ask_type_and_subtype(set, &type, &subtype) == 0 && type == UF_group_type) {
        tag_t group = NULL_TAG;
        UF_GROUP_ask_group_of_tag(set, &group);
        ask_group_data_unused(group);
    }
    read_set_relatives(r, set);
    const std::string name = f->GetFeatureName();
    if (name.find('(') != std::string::npos) trace_feature_group(features, name);
}

// The group's owners; true for one no group owns (a group whose owners cannot be asked is
// taken as owned).
bool top_level_group(tag_t group)
{
    int count = 0;
    tag_t* owners = nullptr;
    const int status = UF_GROUP_ask_all_owning_groups(group, &count, &owners);
    if (status != 0) {
        char context[64];
        std::snprintf(context, sizeof context, "Error %d from UF_GROUP_ask_all_owning_groups",
                      status);
        report_uf_failure(context, status);
    }
    for (int i = 0; i < count; ++i)
        print_debug_message("INFO : group tag (%d) owned by Group Tag %d\n", as_int(group),
                            as_int(owners[i]));
    UF_free(owners);
    return status == 0 && count == 0;
}

// The group's members traced (every group of the cycle).
void trace_group(tag_t group)
{
    const std::string name = nx_object_name(group);
    const Group_Look look = ask_group_look(group);
    auto* object = dynamic_cast<NXOpen::NXObject*>(NXOpen::NXObjectManager::Get(group));
    print_debug_message("INFO : Tag %d has name '%s' '%s', isBlanked = %d\n", as_int(group),
                        name.c_str(), object != nullptr ? object->Name().c_str() : "", look.blank);
    tag_t* members = nullptr;
    int count = 0;
    if (report_uf_failure("UF_GROUP_ask_group_data",
                          UF_GROUP_ask_group_data(group, &members, &count)) == 0 &&
        count > 0) {
        print_debug_message("INFO : Group tag %d has %d members\n", as_int(group), count);
        for (int i = 0; i < count; ++i) {
            int type = 0, subtype = 0;
            UF_OBJ_ask_type_and_subtype(members[i], &type, &subtype);
            print_debug_message("INFO : member (%d)  Tag %d, Type (%d %d)\n", i, as_int(members[i]),
                                type, subtype);
        }
    } else {
        print_debug_message("INFO : Group tag %d has no members\n", as_int(group));
    }
    UF_free(members);
}

// One group of the cycle: a top-level one becomes a detail with its members.
void read_cycled_group(Group_Read* r, tag_t group)
{
    if (top_level_group(group)) {
        print_debug_message("INFO : Group tag %d is TOP LEVEL group tag\n", as_int(group));
        const std::string name = nx_object_name(group);
        const Group_Look look = ask_group_look(group);
        print_debug_message("INFO : Tag %d has name '%s', isBlanked = %d\n", as_int(group),
                            name.c_str(), look.blank);
        int detail = find_group_detail(*r, group);
        if (detail < 0) detail = create_group_detail(r, group, name, look, DRAFT_USAGE_NORMAL);
        if (detail >= 0) read_group_members(r, group, detail);
    }
    trace_group(group);
}

// The part's groups in cycle order, up to an object that is no group.
void cycle_part_groups(Group_Read* r, tag_t part)
{
    for (tag_t group = NULL_TAG;;) {
        if (report_uf_failure("UF_OBJ_cycle_objs_in_part (group type)",
                              UF_OBJ_cycle_objs_in_part(part, UF_group_type, &group)) != 0 ||
            group == NULL_TAG)
            return;
        int type = 0, subtype = 0;
        if (UF_OBJ_ask_type_and_subtype(group, &type, &subtype) != 0 || type != UF_group_type)
            return;
        read_cycled_group(r, group);
    }
}

} // namespace

int get_feature_set_info(GCO_Block* block, tag_t part)
{
    if (block == nullptr) return 0;
    Group_Read r;
    r.block = block;
    r.first = block->num_ents;
    try {
        NXOpen::Session* session = NXOpen::Session::GetSession();
        session->SetUndoMark(NXOpen::Session::MarkVisibilityVisible, NX_READ_GROUP_UNDO_MARK);
        if (NXOpen::Part* work = session->Parts()->Work(); work != nullptr) {
            NXOpen::Features::FeatureCollection* features = work->Features();
            for (Feature* f : features->GetFeatures()) read_part_feature(&r, features, f);
        }
        cycle_part_groups(&r, part);
        session->UndoLastNVisibleMarks(1);
    } catch (const NXOpen::NXException& e) {
        print_group_exception("get_feature_set_info", e.Message().c_str(), e.ErrorCode());
    } catch (...) {
        std::printf("ERROR : Unknown Exception thrown in get_feature-set_info \n");
        std::fflush(stdout);
    }
    return 0;
}
