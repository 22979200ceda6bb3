// Reference-set membership of a detail's members, repeated solids, the detail of a ditto, and
// the colour and layer questions about a component.
#include "nx/read/assemblies/refset_members.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "addin/options/addin_settings.h"
#include "gco/attributes/named_attributes.h"
#include "gco/copy/block_copy.h"
#include "gco/store/attributes.h"
#include "gco/store/csg_records.h"
#include "gco/store/feature_records.h"
#include "gco/store/gco_header.h"
#include "gco/store/structure_records.h"
#include "nx/read/assemblies/listing_values.h"
#include "nx/read/history/body_queries.h"
#include "nx/read/history/feature_lists.h"
#include "nx/read/reader_environment.h"
#include "nx/read/reader_state.h"
#include "nx/write/assemblies/ref_set_names.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_open.h"
#include "runtime/messages.h"

namespace {

// Decides which members a detail keeps under its reference set, and answers the walk's questions
// about repeated solids, dittos and a component's colour. Ids are slot indices, while a he_id
// above 0 is used as the NX tag of the entity. The filter leaves marks in the slots themselves: a
// he_id turned negative rules an entity out, and both filter_ref_set_members_ug and
// mark_csg_generators_ug act on that sign, so what the filter marks changes what a later CSG
// marking finds. The searches for repeats and ditto details go through the part structure and
// extract lists in nx_reader_state, which they leave as they are.
constexpr char USAGE_NORMAL = 'n';
constexpr char USAGE_GENERATOR = 'g';
constexpr const char* NO_REF_SET = "None";
constexpr const char* PROMOTION_PREFIX = "PROMOTION";
constexpr const char* LINKED_BODY_PREFIX = "LINKED_BODY";
constexpr int DETAILED_DEBUG_LEVEL = 1; // KWL_DEBUG above this lists every member

bool debugging()
{
    return nx_reader_environment.debug;
}

bool detailed()
{
    return nx_reader_environment.debug && nx_reader_environment.debug_level > DETAILED_DEBUG_LEVEL;
}

// The id indexes the array unchecked, so the caller must have bounded it. The answer -1 for a slot
// without a header lets callers compare types without a null test of their own.
int slot_type(const GCO_Data* slots, int id)
{
    const GCO_Header* h = slots[id].header;
    return h == nullptr ? -1 : h->entity_type;
}

void set_usage(GCO_Data* slots, int id, char usage)
{
    if (slots[id].header != nullptr) slots[id].header->usage = usage;
}

// The 0 for a slot without a header equals neither 'n' nor 'g', so mark_csg_generators_ug does not
// take such a slot for a normal entity.
char usage_of(const GCO_Data* slots, int id)
{
    return slots[id].header == nullptr ? 0 : slots[id].header->usage;
}

// The brep solid a psol of kind 14 names; -1 for another psol.
int psol_volume_solid(const GCO_Data* slots, int id)
{
    const auto* psol = static_cast<const GCO_Psol*>(slots[id].entity);
    return psol != nullptr && psol->prim_type == PSOL_VOLUME ? psol->prim.solid_id : -1;
}

bool starts_with(const std::string& text, const char* prefix)
{
    // A text shorter than the prefix compares unequal, so no length test is needed:
    // "LINKED_BODY(3)" matches LINKED_BODY, "LINKED" does not.
    return text.compare(0, std::strlen(prefix), prefix) == 0;
}

void print_members(const GCO_Data* slots, int detail_id, const std::vector<int>& members)
{
    print_debug_message("New num_ents for detail %d = %d\n", detail_id,
                        static_cast<int>(members.size()));
    if (!detailed()) return;
    for (int id : members) print_debug_message(" %d (he_id = %d)\n", id, slots[id].he_id);
}

// --- copy_repeat_solid_ug

// The detail record of a part structure entry read under another reference set; null if none.
const GCO_Detail* other_refset_detail(const Part_Struc& entry, const char* part_name,
                                      const char* refset, const GCO_Block* block)
{
    if (entry.part_name != part_name || entry.refset_name == refset) return nullptr;
    // Slot 0 is refused along with negative ids, and the slot's type is checked before its entity
    // is cast to a detail.
    const int id = entry.gco_detail_id;
    if (id <= 0 || id >= block->num_ents || slot_type(block->gco_data, id) != GCO_DETAIL)
        return nullptr;
    return static_cast<const GCO_Detail*>(block->gco_data[id].entity);
}

// The solid at brep_id and what it uses, copied and appended to the block: true on success.
bool append_solid_copy(GCO_Block* block, int brep_id)
{
    GCO_Block copy{};
    if (copy_brep_block(block, brep_id, &copy) != 0) return false;
    // The usage is set while the solid is still slot 0 of the copy; once appended, its number
    // depends on what the block already holds.
    set_usage(copy.gco_data, 0, USAGE_NORMAL);
    const bool moved = move_gco_block(&copy, block) == 0;
    free_gco_block(&copy);
    return moved;
}

// --- find_ditto_detail_ug

bool entry_matches(const Part_Struc& entry, const char* part_name, tag_t part_occ,
                   const char* refset)
{
    // Each option adds a condition only when it is on. With unique_occ and ref_set both 0 the part
    // name alone decides, so entries of several occurrences or reference sets all match.
    if (entry.part_name != part_name) return false;
    if (addin_options.assembly.unique_occ != 0 && entry.occ_tag != static_cast<int>(part_occ))
        return false;
    return addin_options.assembly.ref_set == 0 || entry.refset_name == refset;
}

void print_detail_search(const char* refset)
{
    print_debug_message("refset_name = %s\n", refset);
    print_extract_body_info(nullptr);
    for (const Part_Struc& e : nx_reader_state.part_struc)
        print_debug_message("ipart->part_name = %s, refset_name = %s,gco_detail_id = %d, "
                            "occ_tag = %d\n",
                            e.part_name.c_str(), e.refset_name.c_str(), e.gco_detail_id, e.occ_tag);
}

// DITTO_DETAIL_PROMOTED when the first extract entry of the detail that is a promotion or a
// linked body says so, else DITTO_DETAIL_ORDINARY.
int detail_kind(int detail_id)
{
    // Entries of the detail with neither prefix are passed over instead of settling the answer: a
    // detail with "EXTRACT_BODY(1)" and then "PROMOTION(2)" is still promoted. Which prefix
    // matched matters only to the debug line.
    for (const Extract_Body& e : nx_reader_state.extract_bodies) {
        if (e.detail_id != detail_id) continue;
        const char* kind = starts_with(e.extract_name, PROMOTION_PREFIX)     ? PROMOTION_PREFIX
                           : starts_with(e.extract_name, LINKED_BODY_PREFIX) ? LINKED_BODY_PREFIX
                                                                             : nullptr;
        if (kind == nullptr) continue;
        if (debugging())
            print_debug_message("<FEAT> - Detail '%d' is a %s detail id\n", detail_id, kind);
        return DITTO_DETAIL_PROMOTED;
    }
    return DITTO_DETAIL_ORDINARY;
}

// --- filter_ref_set_members_ug

struct Member_Lists {
    // The members that stay, in list order, including those that are never asked about: he_id 0,
    // sketches, expressions and dittos.
    std::vector<int> kept;
    // The part of kept that passed the membership test or is a referenced body. Equal sizes of the
    // two lists therefore mean that no member was kept unasked.
    std::vector<int> in_refset;
    // Each invalidated brep overwrites the result of the one before.
    int invalidation = 0;
};

// Whether one of the object's reference sets is the detail's or "None"; *asked false when NX
// gave no set at all.
bool in_detail_refset(tag_t object, const char* refset, bool* asked)
{
    int count = 0;
    tag_t* sets = nullptr;
    char** names = nullptr;
    *asked = ask_ref_set_names_ug(object, &count, &sets, &names) != 0 && count > 0;
    bool found = false;
    // A null name is skipped before the comparison, and the first hit ends the loop.
    for (int i = 0; *asked && i < count && !found; ++i)
        found = names[i] != nullptr &&
                (std::strcmp(names[i], refset) == 0 || std::strcmp(names[i], NO_REF_SET) == 0);
    free_ref_set_names(count, sets, names);
    return found;
}

// A member outside the reference set: a psol's he_id negated, the solid concerned invalidated,
// any other kind made a generator.
void drop_outside_member(GCO_Data* slots, int num_slots, int id, Member_Lists* lists)
{
    const int type = slot_type(slots, id);
    int brep = -1;
    if (type == GCO_PSOL) {
        brep = psol_volume_solid(slots, id);
        // he_id is above 0 here, since sort_member has already dealt with 0 and below. Negating it
        // keeps the tag legible while ruling the psol out: 512 becomes -512, and a later
        // sort_member returns at once.
        slots[id].he_id = -slots[id].he_id;
    } else if (type == GCO_BREP || type == GCO_OPEN_SOLID) {
        brep = id;
    } else {
        set_usage(slots, id, USAGE_GENERATOR);
        print_debug_message(" <INFO> - setting gco ent %d (he_id %d) to GENERATOR\n", id,
                            slots[id].he_id);
        return;
    }
    // A psol that names no volume solid stops here, with its own he_id negated and no brep to
    // invalidate.
    if (brep < 0) return;
    lists->invalidation = clear_brep_he_ids(slots, brep, num_slots);
    print_debug_message(" <INFO> - brep '%d' invalidated\n", brep);
}

void sort_member(GCO_Data* slots, int num_slots, int id, const char* refset, Member_Lists* lists)
{
    // he_id is read at the member's turn, so a mark set while an earlier member was handled
    // already counts. The tests below run in this order because only a value above 0 may go to NX
    // as a tag.
    const int he_id = slots[id].he_id;
    const int type = slot_type(slots, id);
    if (he_id < 0) return;
    if (he_id == 0 || type == GCO_SKETCH || type == GCO_EXPRESSION || type == GCO_DITTO) {
        lists->kept.push_back(id);
        return;
    }
    bool asked = false;
    const bool member = in_detail_refset(static_cast<tag_t>(he_id), refset, &asked);
    // A member for which NX gives no set leaves the list, but its slot is not touched: nothing is
    // negated, invalidated or made a generator, unlike in drop_outside_member.
    if (!asked) {
        print_read_message("gco id %d is NOT a refset member\n", id);
        return;
    }
    // A referenced body stays even outside the reference set. It also enters in_refset, so it can
    // keep alive a csol that has it as an operand.
    if (member || is_referenced_body(slots, id) != 0) {
        if (detailed()) print_debug_message(" adding gco id %d to new ref_gco_ids\n", id);
        lists->kept.push_back(id);
        lists->in_refset.push_back(id);
        return;
    }
    drop_outside_member(slots, num_slots, id, lists);
}

bool operand_in(int operand, const std::vector<int>& ids)
{
    // An operand of 0 or less never matches, even when slot 0 is in the list.
    return operand > 0 && std::find(ids.begin(), ids.end(), operand) != ids.end();
}

// Whether a csol with he_id 0 has an operand in the reference set.
bool csol_uses_refset_member(const GCO_Data* slots, int id, const std::vector<int>& in_refset)
{
    const auto* csol = static_cast<const GCO_Csol*>(slots[id].entity);
    // A csol without a record or an operation list counts as using no member, which makes
    // final_members drop it unless it was alone in the list.
    for (int k = 0; csol != nullptr && csol->ops != nullptr && k < csol->num_ops; ++k)
        if (operand_in(csol->ops[k].left, in_refset) || operand_in(csol->ops[k].right, in_refset))
            return true;
    return false;
}

// The kept members once more when some of them are not reference-set members.
std::vector<int> final_members(GCO_Data* slots, const Member_Lists& lists, size_t original)
{
    // For example, take kept as psol 4, brep 5, csol 6 with operand 5 and csol 7 with operand 9,
    // both csols with he_id 0, and only 5 in the reference set. The result is 5 and 6, and slot 7
    // gets he_id -1.
    std::vector<int> result;
    for (int id : lists.kept) {
        const int type = slot_type(slots, id);
        if (type == GCO_PSOL) continue;
        // original is the length of the list before filtering, so a csol that was the detail's
        // only member stays whatever its operands are.
        if (type == GCO_CSOL && slots[id].he_id == 0 && original != 1 &&
            !csol_uses_refset_member(slots, id, lists.in_refset)) {
            // With -1 the csol no longer counts as a CSG solid in mark_csg_generators_ug, which
            // looks for he_id 0 or more.
            slots[id].he_id = -1;
            continue;
        }
        if (detailed()) print_debug_message(" adding gco id %d to final gco_ids\n", id);
        result.push_back(id);
    }
    return result;
}

// --- ask_part_occ_colour

void report_colour_exception(tag_t part_occ, const NXOpen::NXException& e)
{
    std::printf("ERROR : Exception thrown in 'ask_part_occ_colour' for part occ tag %d Message : "
                "%s Code : %d\n",
                static_cast<int>(part_occ), e.Message().c_str(), e.ErrorCode());
    std::fflush(stdout);
}

// Destroys the builder when the question is over, whatever way it ends.
struct Builder_Guard {
    // Null until the builder exists, so an exception from the create call leaves the destructor
    // nothing to do.
    NXOpen::Builder* builder = nullptr;
    Builder_Guard() = default;
    // Two guards holding one builder would destroy it twice, hence no copies.
    Builder_Guard(const Builder_Guard&) = delete;
    Builder_Guard& operator=(const Builder_Guard&) = delete;
    ~Builder_Guard()
    {
        if (builder == nullptr) return;
        // An exception leaving a destructor would end the program, so a failing Destroy is
        // swallowed here.
        try {
            builder->Destroy();
        } catch (...) {}
    }
};

// The builder's answer; false without a work part or a component of the tag.
bool component_specific_colour(tag_t part_occ)
{
    NXOpen::Part* work = NXOpen::Session::GetSession()->Parts()->Work();
    if (work == nullptr) return false;
    auto* component =
        dynamic_cast<NXOpen::Assemblies::Component*>(NXOpen::NXObjectManager::Get(part_occ));
    if (component == nullptr) return false;
    // The guard stands before the create call and is filled right after it, so a throw from
    // SpecificColor still destroys the builder.
    Builder_Guard guard;
    auto* builder =
        work->PropertiesManager()->CreateAssembliesGeneralPropertiesBuilder({component});
    guard.builder = builder;
    return builder->SpecificColor();
}

} // namespace

int copy_repeat_solid_ug(const char* part_name, const char* refset, tag_t entity, GCO_Block* block)
{
    if (part_name == nullptr || refset == nullptr || block == nullptr || block->gco_data == nullptr)
        return 0;
    for (const Part_Struc& entry : nx_reader_state.part_struc) {
        const GCO_Detail* detail = other_refset_detail(entry, part_name, refset, block);
        for (int k = 0; detail != nullptr && detail->ents != nullptr && k < detail->num_ents; ++k) {
            const int id = detail->ents[k];
            // The type and he_id tests together pick the brep that was read from this very NX
            // entity; other members of the detail are passed over.
            if (id < 0 || id >= block->num_ents || slot_type(block->gco_data, id) != GCO_BREP ||
                block->gco_data[id].he_id != static_cast<int32_t>(entity))
                continue;
            // The search ends at the first success because the append may have replaced the slot
            // array and raised num_ents.
            if (append_solid_copy(block, id)) return 1;
            // A failed copy leaves the block as it was; the search goes on.
            print_error_message("Error in copying repeat of solid %d\n", static_cast<int>(entity));
        }
    }
    return 0;
}

int find_ditto_detail_ug(const char* part_name, tag_t part_occ, const char* refset, int* detail_id)
{
    if (part_name == nullptr) return DITTO_DETAIL_NONE;
    if (refset == nullptr) refset = "";
    if (debugging()) print_detail_search(refset);
    int found = -1;
    // There is no break, so a later match replaces an earlier one: matches with details 12 and
    // then 20 give 20. An entry with -1 has no detail and cannot undo a match.
    for (const Part_Struc& entry : nx_reader_state.part_struc)
        if (entry.gco_detail_id != -1 && entry_matches(entry, part_name, part_occ, refset))
            found = entry.gco_detail_id;
    if (found == -1) {
        print_error_message("Error obtaining detail number for ditto\n");
        return DITTO_DETAIL_NONE;
    }
    if (debugging()) print_debug_message("  match in part_struc, detail_id = %d\n", found);
    if (detail_id != nullptr) *detail_id = found;
    return detail_kind(found);
}

int filter_ref_set_members_ug(GCO_Data* slots, int num_slots, int detail_id,
                              std::vector<int>* members, const char* refset)
{
    if (slots == nullptr || members == nullptr) return 0;
    if (refset == nullptr) refset = "";
    Member_Lists lists;
    const size_t original = members->size();
    // sort_member changes slots and the working lists but not the vector being walked, which is
    // rewritten only afterwards. Ids outside the array drop out silently.
    for (int id : *members)
        if (id >= 0 && id < num_slots) sort_member(slots, num_slots, id, refset, &lists);
    // With equal sizes the kept list stands as it is, psols included; otherwise final_members also
    // takes out the psols and the unused csols. Two empty lists are equal too and empty the
    // detail.
    if (lists.kept.size() == lists.in_refset.size())
        *members = lists.kept;
    else
        *members = final_members(slots, lists, original);
    if (debugging()) print_members(slots, detail_id, *members);
    return lists.invalidation;
}

int mark_csg_generators_ug(GCO_Data* slots, int detail_id, std::vector<int>* members)
{
    if (slots == nullptr || members == nullptr) return 0;
    // The whole list is searched before anything is changed, so that a list without a live csol
    // keeps its slots and its order untouched.
    const bool has_csg = std::any_of(members->begin(), members->end(), [&](int id) {
        return id >= 0 && slot_type(slots, id) == GCO_CSOL && slots[id].he_id >= 0;
    });
    if (!has_csg) return 0;
    std::vector<int> kept;
    for (int id : *members) {
        if (id < 0) continue;
        const int type = slot_type(slots, id), he_id = slots[id].he_id;
        // The order of the cases matters for usage: a csol, or a ditto with he_id above 0,
        // qualifies whatever its usage, while a ditto with he_id 0 falls through to the last case
        // and must be 'n'.
        const char* kind = type == GCO_CSOL && he_id >= 0                      ? "CSG"
                           : type == GCO_DITTO && he_id > 0                    ? "DITTO"
                           : he_id >= 0 && usage_of(slots, id) == USAGE_NORMAL ? "ent"
                                                                               : nullptr;
        if (kind == nullptr) continue;
        if (debugging())
            print_debug_message("<FEAT> - setting %s '%d' to ENTITY_USAGE_GENERATOR\n", kind, id);
        // The mark takes effect within the same loop: an ordinary id listed twice is 'g' by its
        // second turn and is kept only once.
        set_usage(slots, id, USAGE_GENERATOR);
        kept.push_back(id);
    }
    *members = std::move(kept);
    if (debugging()) print_members(slots, detail_id, *members);
    return 1;
}

int add_ref_set_attribute(GCO_Data* slots, int gco_id, const char* refset)
{
    if (slots == nullptr || gco_id < 0) return -1;
    // Despite the function's name, a nonzero answer is the case where the slot already has the
    // attribute.
    if (check_attribute_absent(slots, gco_id, REF_SET_ATTRIBUTE_CODE) != 0)
        return REF_SET_ALREADY_THERE;
    return add_text_attribute_k_u(slots, gco_id, REF_SET_ATTRIBUTE_CODE, REF_SET_ATTRIBUTE_NAME,
                                  refset != nullptr ? refset : "", ATTR_KNOWN);
}

int ask_part_occ_colour(tag_t part_occ, bool* specific)
{
    if (specific == nullptr) return 0;
    *specific = false;
    try {
        *specific = component_specific_colour(part_occ);
    } catch (const NXOpen::NXException& e) {
        report_colour_exception(part_occ, e);
    } catch (...) {
        report_unknown_exception(
            ("for Part Occ Tag in 'ask_part_occ_colour' " + std::to_string(part_occ)).c_str());
    }
    return 0;
}

int ask_ditto_layer_ug(tag_t part_occ, int* layer)
{
    return get_component_layer(part_occ, layer);
}
