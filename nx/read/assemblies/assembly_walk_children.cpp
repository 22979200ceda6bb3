// The full walk's first steps for one part: its tag and reference set, its instances with the
// child part occurrences and arrangements, and the child pass that adds every new child part to
// the part structure list and walks it.
#include <algorithm>
#include <cstring>

#include "addin/options/addin_settings.h"
#include "catia4/read/driver_settings.h"
#include "nx/read/assemblies/assembly_walk.h"
#include "nx/read/assemblies/assembly_walk_steps.h"
#include "nx/read/assemblies/refset_transforms.h"
#include "nx/read/reader_environment.h"
#include "nx/read/reader_state.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_arrangements.h"
#include "platform/nx/nx_uf_assemblies.h"
#include "platform/nx/nx_uf_refsets.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

// The part structure's occ_tag and the %d messages take an int. occ_tag is written and compared
// through this same cast, so equal tags still compare equal.
int tag_int(tag_t tag)
{
    return static_cast<int>(tag);
}

const Addin_Assembly_Options& options()
{
    return addin_options.assembly;
}

// Takes over an array that NX allocated: the tags are copied out and the array is freed here, so
// the caller must not use or free it afterwards. A negative count is treated as zero and gives an
// empty list.
std::vector<tag_t> taken_tags(tag_t* array, int count)
{
    std::vector<tag_t> out(array, array + std::max(count, 0));
    UF_free(array);
    return out;
}

// The comparison is exact in case, and the name must be longer than the extension, so cutting the
// extension off never leaves an empty name.
bool ends_with_extension(const std::string& name)
{
    const size_t n = std::strlen(WALK_PART_EXTENSION);
    return name.size() > n && name.compare(name.size() - n, n, WALK_PART_EXTENSION) == 0;
}

// --- steps 1 and 2

tag_t walk_part_tag(const Walk_Call& call)
{
    // At the top, holder is the part's own tag, so in internal mode no lookup by path is made.
    // call.top must therefore be set before this is called. Below the top the path is looked up
    // among the parts loaded in the session, which is why walk_pair loads a child before walking
    // it.
    if (addin_options.run.internal_mode && call.top) return call.holder;
    return UF_PART_ask_part_tag(call.part_path.c_str());
}

// Leaves refset_found and refset_members untouched when reference sets are off or the name stands
// for none: empty, beginning with '0', or WALK_REFSET_NONE.
void find_walk_refset(Walk_Call* call)
{
    if (!options().ref_set || call->refset.empty() || call->refset[0] == '0' ||
        call->refset == WALK_REFSET_NONE)
        return;
    const tag_t set = ask_ref_set_tag_ug(call->refset.c_str());
    if (set == NULL_TAG) return;
    // The set counts as found even when its members can't be read. refset_members then stays
    // empty, and select_walk_instances does not filter the instances by it.
    call->refset_found = true;
    int count = 0;
    tag_t* members = nullptr;
    if (report_uf_failure("UF_ASSEM_ask_ref_set_members",
                          UF_ASSEM_ask_ref_set_members(set, &count, &members)) == 0)
        call->refset_members = taken_tags(members, count);
}

// --- step 3: arrangements

std::string arrangement_name(tag_t arrangement)
{
    // Serves the messages alone, so a null tag or a failed query simply gives an empty name.
    char name[UF_OBJ_NAME_BUFSIZE] = "";
    if (arrangement == NULL_TAG || UF_OBJ_ask_name(arrangement, name) != 0) return std::string();
    return name;
}

void list_part_arrangements(tag_t part)
{
    int count = 0;
    tag_t* all = nullptr;
    if (report_uf_failure("UF_ASSEM_ask_arrangements_in_part",
                          UF_ASSEM_ask_arrangements_in_part(part, &count, &all)) != 0)
        return;
    for (tag_t a : taken_tags(all, count))
        print_debug_message("INFO : Arrangement [Tag %d '%s'] in part %d\n", tag_int(a),
                            arrangement_name(a).c_str(), tag_int(part));
}

// The imposed arrangement made active, and the children made to use it.
void impose_arrangement(Walk_Call* call)
{
    tag_t default_arr = NULL_TAG, active = NULL_TAG;
    report_uf_failure("UF_ASSEM_ask_default_arrangement",
                      UF_ASSEM_ask_default_arrangement(call->part, &default_arr));
    report_uf_failure("UF_ASSEM_ask_active_arrangement",
                      UF_ASSEM_ask_active_arrangement(call->part, &active));
    print_debug_message("INFO : Default arrangement [Tag %d '%s'], active [Tag %d '%s']\n",
                        tag_int(default_arr), arrangement_name(default_arr).c_str(),
                        tag_int(active), arrangement_name(active).c_str());
    // Both the name and the tag must have been passed. Without them the arrangements are queried
    // and logged but nothing in the part is changed.
    const bool imposed = call->arrangement_given && call->arrangement != NULL_TAG;
    if (imposed && call->arrangement != active &&
        report_uf_failure("UF_ASSEM_set_active_arrangement",
                          UF_ASSEM_set_active_arrangement(call->arrangement)) == 0)
        print_debug_message(
            "UF_ASSEM_set_active_arrangement [Tag %d '%s'] set on display part (tag %d)\n",
            tag_int(call->arrangement), call->arrangement_name.c_str(), tag_int(call->part));
    for (tag_t child : call->children) {
        tag_t used = NULL_TAG;
        // A child whose arrangement can't be read is passed over, and the remaining children are
        // still handled.
        if (report_uf_failure("UF_ASSEM_ask_used_arrangement",
                              UF_ASSEM_ask_used_arrangement(child, &used)) != 0)
            continue;
        if (imposed && used != call->arrangement)
            report_uf_failure("UF_ASSEM_set_used_arrangement",
                              UF_ASSEM_set_used_arrangement(child, call->arrangement));
    }
}

void keep_child_arrangements(Walk_Call* call)
{
    // Must come first: the loop below records what each child uses after the imposed arrangement
    // has been set, and that record is what walk_child hands down to the child's own walk.
    impose_arrangement(call);
    for (tag_t child : call->children) {
        Walk_Arrangement kept;
        kept.child = child;
        if (report_uf_failure("UF_ASSEM_ask_used_arrangement",
                              UF_ASSEM_ask_used_arrangement(child, &kept.arrangement)) == 0 &&
            kept.arrangement != NULL_TAG) {
            char name[UF_OBJ_NAME_BUFSIZE] = "";
            // known is true when the name was read. child_arrangement skips a record that isn't
            // known, so the child is then walked with no arrangement imposed.
            kept.known =
                report_uf_failure("UF_OBJ_ask_name", UF_OBJ_ask_name(kept.arrangement, name)) == 0;
            kept.name = name;
        }
        call->arrangements.push_back(kept);
    }
    if (nx_reader_environment.debug) list_part_arrangements(call->part);
}

// --- step 4

bool is_member(const Walk_Call& call, tag_t tag)
{
    return std::find(call.refset_members.begin(), call.refset_members.end(), tag) !=
           call.refset_members.end();
}

// The first part occurrence of the instance that is one of this part's children.
tag_t child_occurrence_of(const Walk_Call& call, tag_t instance)
{
    tag_t* occs = nullptr;
    // NULL_TAG as the parent asks for the instance's occurrences under any parent. If a
    // sub-assembly is used twice, its instance may have occurrences 201 and 305; while the first
    // use is walked, call.children holds 201 but not 305, so 201 is chosen.
    const int n = UF_ASSEM_ask_part_occs_of_inst(NULL_TAG, instance, &occs);
    for (tag_t occ : taken_tags(occs, n))
        if (std::find(call.children.begin(), call.children.end(), occ) != call.children.end())
            return occ;
    return NULL_TAG;
}

} // namespace

// Fails just when the part has no tag, and does so before the displayed and work parts are
// changed. On success both are the walked part; they are not put back here.
bool set_up_walk(Walk_Call* call)
{
    // Decided before the tag is asked for, because walk_part_tag reads it.
    call->top = call->part_path == nx_reader_state.top_part_path;
    call->part = walk_part_tag(*call);
    if (call->part == NULL_TAG) {
        print_error_message("Error getting part tag for file '%s'\n", call->part_path.c_str());
        return false;
    }
    // The path without its extension, kept so that walk_entry_matches also accepts a list entry
    // that was stored without one.
    call->base_name = call->part_path;
    if (ends_with_extension(call->base_name))
        call->base_name.resize(call->base_name.size() - std::strlen(WALK_PART_EXTENSION));
    // Taken before the display is switched below. walk_pair compares a child's parent with it and
    // can put this part back on display.
    call->start_display = UF_PART_ask_display_part();
    print_debug_message("INFO : Current display part %d, part %d '%s'\n",
                        tag_int(call->start_display), tag_int(call->part), call->part_path.c_str());
    UF_PART_set_display_part(call->part);
    UF_ASSEM_set_work_part(call->part);
    find_walk_refset(call);
    return true;
}

// Fills call->pairs, which the child pass runs over. A part without instances returns early with
// no pairs, so it has no children to walk.
void select_walk_instances(Walk_Call* call)
{
    for (tag_t i = UF_ASSEM_cycle_inst_of_part(call->part, NULL_TAG); i != NULL_TAG;
         i = UF_ASSEM_cycle_inst_of_part(call->part, i))
        call->instances.push_back(i);
    if (call->instances.empty()) return;
    tag_t* children = nullptr;
    // The children belong to this part occurrence, not to the part, so the same part used
    // elsewhere gives other tags. They must be in place before the arrangements are kept and
    // before the instances are matched.
    const int n = UF_ASSEM_ask_part_occ_children(call->part_occ, &children);
    call->children = taken_tags(children, n);
    if (options().read_arrangements && !call->children.empty()) keep_child_arrangements(call);
    // An unread or empty reference set does not filter, so every instance is then considered. With
    // instances 11, 12 and 13 and members 11 and 13, instance 12 is left out.
    const bool by_members = options().ref_set && !call->refset_members.empty();
    for (tag_t instance : call->instances) {
        if (by_members) {
            if (!is_member(*call, instance)) continue;
            print_debug_message("Instance %d in reference set - to be processed\n",
                                tag_int(instance));
        }
        const tag_t occ = child_occurrence_of(*call, instance);
        if (occ == NULL_TAG) {
            print_debug_message("Instance %d has no matching occurrence in list\n",
                                tag_int(instance));
            continue;
        }
        // Both tags are kept because they answer different questions: the instance gives the
        // parent part, the occurrence gives the component data, the load and the grandchildren.
        call->pairs.push_back({instance, occ});
    }
    print_debug_message("There are %d instances to be processed\n",
                        static_cast<int>(call->pairs.size()));
}

// Gives the reference set name a child is really read under. An empty name becomes
// WALK_REFSET_NONE first. A forced set then replaces any name except the none and empty ones, and
// the facet replacement is tried just when no set is forced. With force_ref_set "A", "B" becomes
// "A" while an empty name ends as WALK_REFSET_NONE. log controls the messages and does not affect
// the result.
std::string walk_child_refset(const std::string& part_name, const std::string& refset, bool log)
{
    const Addin_Assembly_Options& o = options();
    std::string name = refset.empty() ? std::string(WALK_REFSET_NONE) : refset;
    if (!o.force_ref_set.empty()) {
        if (name != o.force_ref_set && name != WALK_REFSET_EMPTY && name != WALK_REFSET_NONE) {
            name = o.force_ref_set;
            if (log)
                print_debug_message("FORCE_REF_SET: Part name %s refset_name = %s\n",
                                    part_name.c_str(), name.c_str());
        }
    } else if (!o.facet_ref_set.empty() && name == WALK_REFSET_FACET) {
        name = o.facet_ref_set;
        if (log)
            print_debug_message("FACET_REF_SET: Part name %s refset_name = %s\n", part_name.c_str(),
                                name.c_str());
    }
    return name;
}

// Tells whether a list entry stands for the part being walked. With unique_occ the full path and
// the occurrence decide and the reference set is not compared. Otherwise the path may lack its
// extension, and the set counts when ref_set is on. The fields tested here must agree with those
// add_child_entry fills, or finish_walk_part finds no entry to make a detail for.
bool walk_entry_matches(const Part_Struc& entry, const Walk_Call& call)
{
    if (options().unique_occ)
        return entry.part_name == call.part_path && entry.occ_tag == tag_int(call.part_occ);
    if (entry.part_name != call.part_path && entry.part_name != call.base_name) return false;
    return !options().ref_set || entry.refset_name == call.refset;
}

namespace {

// --- step 5: the child pass

// What the component data of a pair's part occurrence gives.
struct Child_Component {
    std::string part_name, refset, instance_name;
    // Stays false when the component data could not be read or was never asked for; walk_pair then
    // ignores the child.
    bool known = false;
};

Child_Component child_component(tag_t part_occ)
{
    Child_Component c;
    // The buffers start empty so that a failed query still leaves valid, empty strings to copy.
    char part[MAX_FSPEC_BUFSIZE] = "", refset[NX_REFSET_NAME_BUFSIZE] = "",
         instance[UF_OBJ_NAME_BUFSIZE] = "";
    // The call requires these outputs, but the placement is not used in this step.
    double origin[3], matrix[9], transform[4][4];
    c.known = report_uf_failure("UF_ASSEM_ask_component_data",
                                UF_ASSEM_ask_component_data(part_occ, part, refset, instance,
                                                            origin, matrix, transform)) == 0;
    c.part_name = part;
    c.refset = refset;
    c.instance_name = instance;
    return c;
}

// On failure the reason for each listed file is printed and the whole read is marked failed, yet
// the walk goes on: walk_pair leaves this child out and its siblings are still read. The load
// status is freed on both paths.
bool ensure_child_loaded(tag_t part_occ)
{
    UF_PART_load_status_t status;
    if (UF_ASSEM_ensure_child_loaded(part_occ, &status) == 0) {
        UF_PART_free_load_status(&status);
        return true;
    }
    print_error_message("Error ensuring child part is loaded\n");
    for (int i = 0; i < status.n_parts; ++i) {
        char message[UF_UI_MAX_STRING_BUFSIZE] = "";
        UF_get_fail_message(status.statuses[i], message);
        print_error_message("File name %s Status %d - %s\n", status.file_names[i],
                            status.statuses[i], message);
    }
    UF_PART_free_load_status(&status);
    run_status.read_status = RUN_STATUS_FAILED;
    return false;
}

// The outcome of looking a component up in the part structure list.
struct Child_Search {
    // Stays true unless an entry that already stands for the component is found.
    bool add = true;
    // An index and not a pointer, because the list grows during the walk and growing a vector can
    // move its entries.
    int processed = -1; // the entry that already stands for it
    int start = -1, end = -1;
    // Set when a childless part already has a detail under another occurrence, so that the new
    // entry can share it.
    int reuse_detail = WALK_DETAIL_NOT_MADE, reuse_body = -1;
};

// Looks for an entry that already covers the component. Failing that, it may find a detail to
// share.
Child_Search search_part_structure(const Walk_Pair& pair, const std::string& part_name,
                                   const std::string& refset, bool has_children)
{
    const Addin_Assembly_Options& o = options();
    Child_Search s;
    std::vector<Part_Struc>& list = nx_reader_state.part_struc;
    for (size_t k = 0; k < list.size(); ++k) {
        Part_Struc& e = list[k];
        if (e.part_name != part_name) continue;
        // Without unique_occ an entry with the same part name is a candidate; with it the
        // occurrence must be the same too.
        if (!o.unique_occ || e.occ_tag == tag_int(pair.part_occ)) {
            s.start = e.start_ngco;
            s.end = e.end_ngco;
            if (!o.single_ref_set.empty() && refset != e.refset_name) {
                print_debug_message("SINGLE REF SET: Part %s existing ref set %s new %s\n",
                                    part_name.c_str(), e.refset_name.c_str(), refset.c_str());
                // With a single reference set, a second use under another set counts as the same
                // part: the existing entry is renamed to the single set and no new one is added.
                e.refset_name = o.single_ref_set;
                print_debug_message("SINGLE REF SET: Part %s ref set %s\n", part_name.c_str(),
                                    e.refset_name.c_str());
            } else if (o.ref_set && refset != e.refset_name) {
                // The same part under another reference set is a different detail. If P is listed
                // under "A" and now comes under "B", the search runs to the end and P gets a
                // second entry.
                continue;
            } else {
                print_debug_message("part_name '%s' (refset '%s') already processed\n",
                                    part_name.c_str(), refset.c_str());
            }
            s.add = false;
            s.processed = static_cast<int>(k);
            return s;
        }
        // Reached with unique_occ alone, for the same part under another occurrence. A part
        // without children looks the same in each place, so its detail can be shared. The search
        // continues, since an entry for this very occurrence may still follow; among several
        // details the last one found is kept.
        if (!has_children && e.gco_detail_id > 0) {
            s.reuse_detail = e.gco_detail_id;
            s.reuse_body = e.body_tag;
            s.start = e.start_ngco;
            s.end = e.end_ngco;
        }
    }
    return s;
}

// The arrangement kept for the child occurrence, or none.
const Walk_Arrangement* child_arrangement(const Walk_Call& call, tag_t part_occ)
{
    if (!options().read_arrangements) return nullptr;
    for (const Walk_Arrangement& a : call.arrangements)
        if (a.child == part_occ && a.known) return &a;
    return nullptr;
}

// The child's own walk; its result becomes the call's.
void walk_child(Walk_Call* call, const Walk_Pair& pair, const std::string& part_name,
                const std::string& refset)
{
    const Walk_Arrangement* a = child_arrangement(*call, pair.part_occ);
    // Recursion: the child gets its own Walk_Call but shares the block and the part structure
    // list. The list may grow during this call, so no reference into it may be held across it.
    const int result = process_assembly_tag(
        part_name.c_str(), pair.part_occ, UF_ASSEM_ask_parent_of_instance(pair.instance),
        call->block, refset.c_str(), a != nullptr ? a->name.c_str() : nullptr,
        a != nullptr ? a->arrangement : NULL_TAG);
    if (result != 0) print_error_message("Error processing sub-part %s\n", part_name.c_str());
    call->result = result != 0 ? WALK_FAILED : 0;
}

void add_child_entry(Walk_Call* call, const Walk_Pair& pair, const std::string& part_name,
                     const std::string& refset, const Child_Search& s, bool has_children)
{
    const Addin_Assembly_Options& o = options();
    Part_Struc e;
    e.part_name = part_name;
    // A field that the current options do not use is stored as 0 or empty, and walk_entry_matches
    // skips it under the same options.
    e.occ_tag = o.unique_occ ? tag_int(pair.part_occ) : 0;
    e.refset_name = o.ref_set ? refset : std::string();
    e.gco_detail_id = s.reuse_detail;
    e.body_tag = s.reuse_detail != WALK_DETAIL_NOT_MADE ? s.reuse_body : -1;
    e.start_ngco = s.start;
    e.end_ngco = s.end;
    // Added before the child is walked, because the child's finish_walk_part searches the list for
    // this entry and writes its detail into it. The local copy e is not updated by that walk.
    nx_reader_state.part_struc.push_back(e);
    print_debug_message("Adding part_name '%s' occ_tag %d (%d)  (refset '%s') to part structure\n",
                        part_name.c_str(), e.occ_tag, tag_int(pair.part_occ), refset.c_str());
    print_debug_message("<FEAT> - process_assembly_tag, instance = %d, curr_part = %d\n",
                        tag_int(pair.instance), tag_int(call->part));
    // A shared detail needs no walk. If occurrence 101 of a childless part has detail 40,
    // occurrence 102 gets an entry of its own that also points to 40, and the part is not read
    // again.
    if (has_children || e.gco_detail_id <= 0)
        walk_child(call, pair, part_name, refset);
    else
        call->result = 0;
}

void walk_pair(Walk_Call* call, const Walk_Pair& pair)
{
    const bool loaded = ensure_child_loaded(pair.part_occ);
    Child_Component c;
    if (loaded) {
        const tag_t parent = UF_ASSEM_ask_parent_of_instance(pair.instance);
        c = child_component(pair.part_occ);
        // The display is put back when the child's parent is not the part that was on display as
        // this walk began.
        if (parent != NULL_TAG && parent != call->start_display)
            report_uf_failure("Resetting the displayed part",
                              UF_PART_set_display_part(call->start_display));
    }
    // When the child did not load, c is still blank and this gives WALK_REFSET_NONE, so the
    // message below reports a failed load and not an empty part.
    const std::string refset = walk_child_refset(c.part_name, c.refset, true);
    if (!loaded || !c.known || refset == WALK_REFSET_EMPTY) {
        print_debug_message(refset == WALK_REFSET_EMPTY
                                ? "EMPTY PART FOUND - CHECK REF SET and COMPONENT processing\n"
                                : "Child part failed to load - no further processing down this "
                                  "leg\n");
        print_debug_message("part_name '%s' (refset '%s') ignored as empty part ref\n",
                            c.part_name.c_str(), refset.c_str());
        return;
    }
    // The occurrence's children are asked for just to learn whether there are any; the array
    // itself is freed at once.
    tag_t* grandchildren = nullptr;
    const bool has_children = UF_ASSEM_ask_part_occ_children(pair.part_occ, &grandchildren) > 0;
    UF_free(grandchildren);
    const Child_Search s = search_part_structure(pair, c.part_name, refset, has_children);
    if (s.add) {
        // A listed part is walked again only while its detail is not made. No second entry is
        // added in that case, as the existing one receives the detail.
        add_child_entry(call, pair, c.part_name, refset, s, has_children);
    } else if (nx_reader_state.part_struc[static_cast<size_t>(s.processed)].gco_detail_id ==
               WALK_DETAIL_NOT_MADE) {
        walk_child(call, pair, c.part_name, refset);
    }
}

} // namespace

// Runs before the part's own entities are read and its dittos are made, so the details of the
// children that were read exist by the time the dittos refer to them. A child that fails does not
// stop the loop.
bool walk_child_parts(Walk_Call* call)
{
    // In this mode the children are neither loaded nor listed here.
    if (catia4_driver_settings.component_mode == COMPONENT_ONLY) return true;
    for (const Walk_Pair& pair : call->pairs) walk_pair(call, pair);
    return true;
}
