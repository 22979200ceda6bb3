// process_feature_children_ug: a feature set's member features into its group detail, as the
// bodies, datum objects or nested feature sets they made.
#include <cstdio>
#include <string>
#include <vector>

#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/tables/drafting_codes.h"
#include "nx/read/features/feature_records.h"
#include "nx/read/group_members.h"
#include "nx/read/object_types.h"
#include "nx/read/sketches/feature_sets.h"
#include "nx/read/sketches/group_details.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_open.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_form_parms.h"
#include "runtime/messages.h"

namespace {

using NXOpen::Features::Feature;

// One member of the set being read.
struct Set_Member {
    // Entities and nested sets found for the member are added to this detail.
    int detail = -1; // the set's group detail
    // Used in trace lines only. It counts members that are no features too, so it matches the
    // place in the caller's array.
    int index = 0;   // the member's place among the set's members
    // Borrowed from NX's object manager and never deleted here.
    Feature* feature = nullptr;
};

Feature* feature_of(tag_t tag)
{
    // The cast gives nullptr when the tag's object is no Feature, and read_checked_set then passes
    // over that member.
    return dynamic_cast<Feature*>(NXOpen::NXObjectManager::Get(tag));
}

std::string asked_text(const char* context, int (*ask)(tag_t, char**), tag_t tag)
{
    char* text = nullptr;
    report_uf_failure(context, ask(tag, &text));
    // The text is copied before UF_free releases NX's buffer. A failed call is reported but does
    // not stop the read: if no text came back, the answer is an empty string.
    std::string answer = text != nullptr ? text : "";
    UF_free(text);
    return answer;
}

// The entity's slot, found by its own types, added to the set's detail.
void add_entity(Group_Read* r, const Set_Member& m, tag_t entity, int zid_type)
{
    const int slot = find_member_slot(r, entity, zid_type, Member_Match::feature_set);
    // An entity without a slot in the block is traced and left out; the set's other members are
    // still read.
    if (slot < 0) {
        print_debug_message("INFO : Can't find entity tag %d (gcoType %d) in gco_block\n",
                            as_int(entity), zid_type);
        return;
    }
    add_member_to_group_detail(r, m.detail, slot, true);
}

// A body the member made (or the member itself when it made nothing): a solid body found as 26,
// a sheet as 27.
void add_body(Group_Read* r, const Set_Member& m, tag_t body)
{
    int type = 0, subtype = 0;
    UF_OBJ_ask_type_and_subtype(body, &type, &subtype);
    print_debug_message("INFO : Feature Child %d, eid %d Type (%d %d)\n", m.index, as_int(body),
                        type, subtype);
    int zid_type = gco_type_of_ug_type(type);
    // No gco type stands for this NX type, so there is nothing to look up. A feature handed in for
    // itself by read_member_feature ends here too when its type has no counterpart.
    if (zid_type < 1) {
        print_debug_message("INFO : Feature Type %d is unsupported\n", type);
        return;
    }
    // Both kinds of body share one NX type, so the body type has to be asked as well. This must
    // come before add_entity, whose lookup goes by gco type: a sheet looked up as GCO_BREP would
    // be sought under the wrong type.
    if (zid_type == GCO_BREP) {
        int body_type = 0;
        report_uf_failure("UF_MODL_ask_body_type", UF_MODL_ask_body_type(body, &body_type));
        const bool sheet = body_type == NX_BODY_TYPE_SHEET;
        print_debug_message("INFO : BodyType is %s", sheet ? " a SHEET body\n" : " a SOLID body\n");
        if (sheet) zid_type = GCO_OPEN_SOLID;
    }
    add_entity(r, m, body, zid_type);
}

// Whether a child feature made a body of its own: the member's body is then reached through it.
bool child_has_body(const Set_Member& m, tag_t body)
{
    // Children here are the features built on this one, and they need not belong to the set. The
    // first child with a body settles the answer. That body is not compared with the member's own,
    // so a child that reports the very same body also makes the caller leave this member's body
    // out.
    for (Feature* child : m.feature->GetAllChildren()) {
        print_debug_message("\tChild : '%s' '%s', Type '%s'\n", child->GetFeatureName().c_str(),
                            child->Name().c_str(), child->FeatureType().c_str());
        tag_t child_body = NULL_TAG;
        report_uf_failure("UF_MODL_ask_feat_body",
                          UF_MODL_ask_feat_body(child->Tag(), &child_body));
        print_debug_message("INFO : Feature '%s' contains body tag %d\n",
                            child->GetFeatureName().c_str(), as_int(child_body));
        if (child_body != NULL_TAG) {
            print_debug_message("INFO : skipping (subordinate) body %d - child body exists\n",
                                as_int(body));
            return true;
        }
    }
    return false;
}

// The objects the member made: a DATUM_CSYS feature's coordinate system, else its objects.
std::vector<tag_t> made_objects(tag_t feature, const std::string& type)
{
    std::vector<tag_t> objects;
    if (type == NX_FEATURE_DATUM_CSYS) {
        // Only the coordinate system is kept; origin, axes and planes are asked because the call
        // fills them all. If the call fails or gives no coordinate system the list stays empty,
        // and the caller then tries the feature itself.
        tag_t csys = NULL_TAG, origin = NULL_TAG, axes[3], planes[3];
        if (report_uf_failure(
                "UF_MODL_ask_datum_csys_components",
                UF_MODL_ask_datum_csys_components(feature, &csys, &origin, axes, planes)) == 0 &&
            csys != NULL_TAG)
            objects.push_back(csys);
        return objects;
    }
    int count = 0;
    tag_t* made = nullptr;
    if (report_uf_failure("UF_MODL_ask_feat_object",
                          UF_MODL_ask_feat_object(feature, &count, &made)) == 0 &&
        made != nullptr)
        objects.assign(made, made + count);
    UF_free(made);
    return objects;
}

// Each object the member made, found by its type and added.
void add_objects(Group_Read* r, const Set_Member& m, const std::vector<tag_t>& objects)
{
    const int count = static_cast<int>(objects.size());
    for (int j = 0; j < count; ++j) {
        int type = 0, subtype = 0;
        UF_OBJ_ask_type_and_subtype(objects[j], &type, &subtype);
        print_debug_message("INFO : Feat object Tag %d, (%d of %d) is type (%d %d)\n",
                            as_int(objects[j]), j + 1, count, type, subtype);
        UF_OBJ_ask_type_and_subtype(objects[j], &type, &subtype);
        print_debug_message("INFO : Feature Child %d, eid %d Type (%d %d)\n", m.index,
                            as_int(objects[j]), type, subtype);
        const int zid_type = gco_type_of_ug_type(type);
        // Objects whose type has no gco counterpart are passed over one by one, so a feature with
        // mixed results still adds those that have one.
        if (zid_type > 0) add_entity(r, m, objects[j], zid_type);
    }
}

// A member feature that is no set: its body, else its objects, else itself.
void read_member_feature(Group_Read* r, const Set_Member& m)
{
    const tag_t tag = m.feature->Tag();
    print_debug_message("INFO : Featname = '%s'\n",
                        asked_text("UF_MODL_ask_feat_name", UF_MODL_ask_feat_name, tag).c_str());
    const std::string type = asked_text("UF_MODL_ask_feat_type", UF_MODL_ask_feat_type, tag);
    print_debug_message("INFO : FeatType = '%s'\n", type.c_str());
    tag_t body = NULL_TAG;
    report_uf_failure("UF_MODL_ask_feat_body", UF_MODL_ask_feat_body(tag, &body));
    // A body takes precedence over other objects. When a child has a body too, nothing is added
    // for this member, and the return keeps it from falling through to its objects or to itself.
    if (body != NULL_TAG) {
        if (!child_has_body(m, body)) add_body(r, m, body);
        return;
    }
    const std::vector<tag_t> objects = made_objects(tag, type);
    // With neither body nor objects, the feature's own tag goes through the same type lookup as a
    // body would.
    if (objects.empty()) {
        add_body(r, m, tag);
        return;
    }
    add_objects(r, m, objects);
}

// The nested set's relatives traced; its parents (its members) kept.
std::vector<tag_t> nested_set_members(const Set_Member& m, tag_t set)
{
    int n_parents = 0, n_children = 0;
    tag_t *parents = nullptr, *children = nullptr;
    // NX's relation runs opposite to the set's: the members are the set feature's parents, and the
    // sets that hold it are its children. A set with 3 members held by 1 other set gives n_parents
    // 3 and n_children 1, and the trace prints that as 3 children and 1 parent. Swapping the two
    // arrays would read the holders as members.
    report_uf_failure(
        "UF_MODL_ask_feat_relatives",
        UF_MODL_ask_feat_relatives(set, &n_parents, &parents, &n_children, &children));
    print_debug_message("INFO : Child %d FeatureSet Tag %d has %d children and %d parents\n",
                        m.index, as_int(set), n_parents, n_children);
    // Each format passed in must take exactly three integers: tag, type and subtype.
    auto trace = [](const char* line, int n, const tag_t* tags) {
        for (int i = 0; i < n; ++i) {
            int type = 0, subtype = 0;
            UF_OBJ_ask_type_and_subtype(tags[i], &type, &subtype);
            print_debug_message(line, as_int(tags[i]), type, subtype);
        }
    };
    if (n_children > 0) {
        print_debug_message("INFO : Num Parents = %d\n", n_children);
        trace("INFO : parent %d Type (%d %d)\n", n_children, children);
    } else {
        print_debug_message("INFO :  child %d has No parents - shouldn't happen\n", m.index);
    }
    print_debug_message("INFO : Num Children = %d\n", n_parents);
    trace("INFO : Child %d Type (%d %d)\n", n_parents, parents);
    // Copied before both NX arrays are freed, since the caller goes on to read the members from
    // this vector.
    std::vector<tag_t> members(parents, parents + n_parents);
    UF_free(parents);
    UF_free(children);
    return members;
}

// A member that is itself a set: its detail (made and added by the set that meets it first)
// and, once a read, its members.
void read_member_set(Group_Read* r, const Set_Member& m)
{
    const tag_t set = m.feature->Tag();
    int nested = find_group_detail(*r, set);
    // Only a newly made detail is added to the holding set. Example: set A holds B and C, and B
    // holds C as well. Reading B first makes C's detail and puts it in B; when A then comes to C,
    // the detail is found and A gets no entry for it.
    if (nested < 0) {
        const std::string name = nx_object_name(set);
        const Group_Look look = ask_group_look(set);
        print_debug_message(
            "INFO : member %d is type (Feature) Group Tag %d name '%s', isBlanked = %d\n", m.index,
            as_int(set), name.c_str(), look.blank);
        nested = create_group_detail(r, set, name, look, DRAFT_USAGE_SERVING);
        if (nested >= 0 && add_group_member(r->block, m.detail, nested) == 0)
            print_debug_message("INFO : Gco id %d (type %d) added to group %d\n", nested, GCO_GROUP,
                                m.detail);
    }
    // Asked even for a set already read, so its relatives are traced each time it is met.
    const std::vector<tag_t> members = nested_set_members(m, set);
    // The read record keeps a shared nested set from having its members added twice, and ends the
    // recursion if sets refer back to each other. Without a detail there is nowhere to put
    // members, so the set is not entered.
    if (nested >= 0 && r->read.count(set) == 0)
        read_feature_set_members(r, set, static_cast<int>(members.size()), members.data(), nested);
}

// The set's members once checked; 0.
int read_checked_set(Group_Read* r, Feature* set, int n, const tag_t* members, int detail)
{
    // Entered before the loop, not after it, so that a set met again below itself already counts
    // as read.
    r->read.insert(set->Tag());
    const std::string feature_name = set->GetFeatureName(), name = set->Name();
    int displayable = 0;
    UF_OBJ_is_displayable(set->Tag(), &displayable);
    if (displayable != 0)
        print_debug_message(
            "INFO : Processing child of FeatureSet Tag %d name '%s' '%s', isBlanked = %d\n",
            as_int(set->Tag()), feature_name.c_str(), name.c_str(),
            ask_group_look(set->Tag()).blank);
    else
        print_debug_message("INFO : Processing child of FeatureSet Tag %d name '%s' '%s'\n",
                            as_int(set->Tag()), feature_name.c_str(), name.c_str());
    print_debug_message("INFO : FeatureSet tag %d has %d child\n", as_int(set->Tag()), n);
    // A null member array is treated as no members, whatever n says.
    for (int i = 0; i < n && members != nullptr; ++i) {
        int type = 0, subtype = 0;
        UF_OBJ_ask_type_and_subtype(members[i], &type, &subtype);
        print_debug_message("INFO : child (%d) of '%s' Tag %d, Type (%d %d)\n", i,
                            feature_name.c_str(), as_int(members[i]), type, subtype);
        // Members that are no features are traced but not added.
        if (type != UF_feature_type) continue;
        Set_Member m{detail, i, feature_of(members[i])};
        if (m.feature == nullptr) continue;
        print_debug_message("%s", feature_trace(m.feature, true).c_str());
        // A nested set must be told apart here: it gets a detail of its own and recursion, whereas
        // any other feature is replaced by what it made.
        if (m.feature->FeatureType() == NX_READ_FEATURE_SET_KIND)
            read_member_set(r, m);
        else
            read_member_feature(r, m);
    }
    return 0;
}

} // namespace

int read_feature_set_members(Group_Read* r, tag_t feature_set, int n, const tag_t* members,
                             int detail)
{
    try {
        NXOpen::Session* session = NXOpen::Session::GetSession();
        // Each call, nested ones included, sets its own visible mark and takes back one at the
        // end. The marks therefore pair up like a stack, and a nested call's undo leaves the mark
        // of the set around it in place.
        session->SetUndoMark(NXOpen::Session::MarkVisibilityVisible, NX_READ_GROUP_UNDO_MARK);
        int type = 0, subtype = 0;
        Feature* set = UF_OBJ_ask_type_and_subtype(feature_set, &type, &subtype) == 0 &&
                               type == UF_feature_type
                           ? feature_of(feature_set)
                           : nullptr;
        // The detail must be the one made for this very set; a mismatch, a failed type query or a
        // tag that is no feature gives -1 with no member read. The undo below runs in either case.
        const int result = set != nullptr && is_group_detail_of(*r->block, detail, feature_set)
                               ? read_checked_set(r, set, n, members, detail)
                               : -1;
        session->UndoLastNVisibleMarks(1);
        return result;
    } catch (const NXOpen::NXException& e) {
        // Caught in each call, so an exception inside a nested set ends only that set's members,
        // and the set around it goes on with its next one. The result is then 0, as after a
        // completed read.
        print_group_exception("process_feature_children_ug", e.Message().c_str(), e.ErrorCode());
    } catch (...) {
        std::printf("ERROR : Unknown Exception thrown in process_feature_children_ug \n");
        std::fflush(stdout);
    }
    return 0;
}

int process_feature_children_ug(GCO_Block* block, int first, tag_t feature_set, int n,
                                const tag_t* members, int detail)
{
    if (block == nullptr) return -1;
    // The record of sets already read lives in this object, so it lasts for one call: a later call
    // for the same set reads its members again. get_feature_set_info shares one record over the
    // whole part instead.
    Group_Read r;
    r.block = block;
    r.first = first;
    return read_feature_set_members(&r, feature_set, n, members, detail);
}
