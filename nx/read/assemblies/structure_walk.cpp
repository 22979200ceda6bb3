// The structure-only walk of one part occurrence: its children's parts entered in the part list
// and walked first, then each shown child placed as a ditto of its part's detail, then (below the
// root) this part's own detail over those dittos. No entity of any part is read.
#include "nx/read/assemblies/structure_walk.h"

#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "addin/options/addin_settings.h"
#include "catia4/read/reader_settings.h"
#include "gco/attributes/colour_attributes.h"
#include "gco/attributes/named_attributes.h"
#include "gco/store/attributes.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/memory/store_memory.h"
#include "gco/store/structure_records.h"
#include "gco/store/tables/drafting_codes.h"
#include "nx/read/assemblies/assembly_script.h"
#include "nx/read/assemblies/assembly_walk.h"
#include "nx/read/attributes/part_attributes.h"
#include "nx/read/attributes/user_attributes.h"
#include "nx/read/display_props.h"
#include "nx/read/reader_environment.h"
#include "nx/read/reader_state.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_uf.h"
#include "runtime/files.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

// A component set to this name counts as having no reference set: add_entry stores it as an empty
// string, and refsets_differ and ditto_entry treat the two as equal.
constexpr const char* REFSET_NONE = "None";
constexpr const char* REFSET_EMPTY = "Empty";
constexpr const char* REFSET_FACET = "FACET";
constexpr const char* JT_PART_MARK = "_jt.prt";
constexpr const char* PART_EXTENSION = ".prt";
constexpr size_t EXTENSION_LENGTH = 4;
constexpr double INCH_FACTOR = 25.4;
constexpr int COLOUR_RGB = 100;

// NX tags are unsigned; the int form is what the %d messages and the he_id fields take.
int tag_int(tag_t tag)
{
    return static_cast<int>(tag);
}

const Addin_Assembly_Options& options()
{
    return addin_options.assembly;
}

// Starts as the identity placement at the origin with empty names. The strings are copies, so a
// Component stays valid after the UF buffers it was read from are gone.
struct Component {
    std::string part_name, refset, instance_name;
    double origin[3] = {0, 0, 0};
    double matrix[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    double transform[4][4] = {};
};

// Takes a part occurrence or an instance tag. The names pass through local buffers and are set on
// success alone, while origin, matrix and transform are handed straight to the call; after a
// nonzero status the component should not be used.
int ask_component(tag_t tag, Component* c)
{
    char part[MAX_FSPEC_BUFSIZE] = "", refset[NX_REFSET_NAME_BUFSIZE] = "",
         instance[UF_OBJ_NAME_BUFSIZE] = "";
    const int status = UF_ASSEM_ask_component_data(tag, part, refset, instance, c->origin,
                                                   c->matrix, c->transform);
    if (status != 0) return status;
    c->part_name = part;
    c->refset = refset;
    c->instance_name = instance;
    return 0;
}

// One call of the walk: its occurrence, its own component data and part, its children.
struct Struct_Call {
    tag_t part_occ = NULL_TAG;
    GCO_Block* block = nullptr;
    std::string refset; // the reference set the caller walks this part under
    // Stays empty when its data could not be read; the failure report in walk then gets an empty
    // part name.
    Component self;
    tag_t part = NULL_TAG;
    std::vector<tag_t> children;
    int result = 0;
    // The UF status behind a failure, kept apart from the result so that walk can pass it to the
    // failure report.
    int last_nx_error = 0;
};

// One list is shared by every level of the recursion. Adding an entry may move the others, so
// pointers from ditto_entry and own_entry are taken after the children have been entered, when
// this call adds no more.
std::vector<Struct_Read_Part>& part_list()
{
    return nx_reader_state.struct_read_parts;
}

// The forced or facet reference set in place of the component's, as the list holds it.
std::string substituted_refset(const std::string& part_name, const std::string& refset, bool report)
{
    // Forcing comes before the facet rule, and "None" is never forced. With force_ref_set "BODY",
    // a component under "FACET" becomes "BODY" and one under "None" stays "None"; with
    // facet_ref_set "LIGHT" alone, "FACET" becomes "LIGHT" and "MODEL" is left as it is.
    const Addin_Assembly_Options& o = options();
    if (!o.force_ref_set.empty()) {
        if (refset == o.force_ref_set || refset == REFSET_NONE) return refset;
        if (report)
            print_read_message("FORCE_REF_SET: Part name %s refset_name = %s\n", part_name.c_str(),
                               o.force_ref_set.c_str());
        return o.force_ref_set;
    }
    if (!o.facet_ref_set.empty() && refset == REFSET_FACET) {
        if (report)
            print_read_message("FACET_REF_SET: Part name %s refset_name = %s\n", part_name.c_str(),
                               o.facet_ref_set.c_str());
        return o.facet_ref_set;
    }
    return refset;
}

// An entry's reference set and a component's differ (an empty entry set equals "None").
bool refsets_differ(const std::string& entry, const std::string& component)
{
    // add_entry writes "None" as an empty string, so a plain comparison would take the same set
    // for a different one and the part would be entered twice.
    if (entry.empty() && component == REFSET_NONE) return false;
    return entry != component;
}

// Step 2.4: whether the list already holds the part under this reference set (changing the
// entry's set under single_ref_set).
bool already_listed(const std::string& part_name, const std::string& refset)
{
    // True means the part is not entered or walked again. Without ref_set the part name alone
    // decides; with it, a.prt met under "A" and then "B" gets two entries, because the search
    // passes the first and ends with false.
    const Addin_Assembly_Options& o = options();
    for (Struct_Read_Part& entry : part_list()) {
        if (entry.part_name != part_name) continue;
        const bool differ = refsets_differ(entry.refset_name, refset);
        // In single mode a part keeps one entry: a second set does not add another but renames the
        // existing one to the single set.
        if (!o.single_ref_set.empty() && differ) {
            print_read_message("SINGLE REF SET: Part %s existing ref set %s new %s\n",
                               part_name.c_str(), entry.refset_name.c_str(), refset.c_str());
            entry.refset_name = o.single_ref_set;
            print_read_message("SINGLE REF SET: Part %s ref set %s\n", part_name.c_str(),
                               entry.refset_name.c_str());
            return true;
        }
        if (o.ref_set && differ) continue;
        print_read_message("part_name '%s' (refset '%s') already processed\n", part_name.c_str(),
                           refset.c_str());
        return true;
    }
    return false;
}

// The value starts at -1, which is also the answer for a null part; UF is not asked in that case.
int units_of(tag_t part)
{
    int units = -1;
    if (part != NULL_TAG) report_uf_failure("UF_PART_ask_units", UF_PART_ask_units(part, &units));
    return units;
}

// Step 2.5: the new entry at the tail; false when it cannot be stored.
bool add_entry(const Struct_Call& call, const Component& child, const std::string& refset)
{
    print_read_message("Adding part_name '%s' (refset '%s') to part structure\n",
                       child.part_name.c_str(), refset.c_str());
    Struct_Read_Part entry;
    entry.part_name = child.part_name;
    // Empty when reference sets are not read or the component uses "None". The comparisons in
    // refsets_differ and ditto_entry count on this form.
    entry.refset_name = options().ref_set && refset != REFSET_NONE ? refset : "";
    entry.curr_part_units = call.part == NULL_TAG ? -1 : units_of(call.part);
    // The tag is looked up by file name; a part NX does not have loaded gives NULL_TAG and so
    // units of -1.
    entry.part_units = units_of(UF_PART_ask_part_tag(child.part_name.c_str()));
    // Running out of memory is turned into a false return here, so that enter_child can mark the
    // call as failed instead of letting the exception leave the walk.
    try {
        part_list().push_back(std::move(entry));
    } catch (const std::bad_alloc&) {
        print_error_message(part_list().empty()
                                ? "<Error> - malloc failure while alloc first part '%s'\n"
                                : "<Error> - malloc failure while adding part '%s'\n",
                            child.part_name.c_str());
        return false;
    }
    if (nx_read_debugging())
        print_debug_message("<FEAT> - process_assembly_struct, part occ = %d, curr_part = %d\n",
                            tag_int(call.part_occ), tag_int(call.part));
    return true;
}

// Step 2.2: a component whose part file is missing is passed over (a JT part's kept).
bool part_file_usable(const Component& child)
{
    // The JT exception applies when read_jt_parts is on and the mark stands anywhere in the name,
    // so such a part is walked even with no file on disk.
    if (file_exists(child.part_name.c_str())) return true;
    if (options().read_jt_parts && child.part_name.find(JT_PART_MARK) != std::string::npos)
        return true;
    if (nx_read_debugging())
        print_debug_message("Found Part %s which does not exist \n", child.part_name.c_str());
    return false;
}

// Declared ahead because enter_child calls walk, which comes back to enter_child for the next
// level down.
int walk(tag_t part_occ, GCO_Block* block, const char* refset);

// Step 2 for one child; false when the call must end (the list could not grow).
bool enter_child(Struct_Call* call, tag_t child_occ)
{
    if (child_occ == NULL_TAG) {
        print_read_message("NULL_TAG Part_occ tag \n");
        return true;
    }
    Component child;
    // A child whose data cannot be read is reported and passed over; its siblings are still
    // entered.
    if (report_uf_failure("UF_ASSEM_ask_component_data", ask_component(child_occ, &child)) != 0)
        return true;
    if (!part_file_usable(child)) return true;
    // Tested on the component's own set, before any substitution, so a forced reference set does
    // not bring an "Empty" component back in.
    if (options().ref_set && child.refset == REFSET_EMPTY) {
        print_read_message("Found Part %s added using \"Empty\" Ref Set\n",
                           child.part_name.c_str());
        return true;
    }
    const std::string refset = substituted_refset(child.part_name, child.refset, true);
    // The order matters: the entry is added before the part is walked, so deeper levels that use
    // the same part find it listed and do not walk it again.
    if (already_listed(child.part_name, refset)) return true;
    if (!add_entry(*call, child, refset)) {
        call->result = STRUCT_WALK_FAILED;
        return false;
    }
    // A copy, since the recursion may grow the list and move the entry. It must be read now:
    // back() is this child's entry only until the walk below adds its own.
    const std::string walked = part_list().back().refset_name;
    // A failed sub-part does not stop the loop over the children; the function still returns true
    // and the next sibling is entered.
    if (walk(child_occ, call->block, walked.c_str()) != 0) {
        print_error_message("Error processing sub-part %s\n", child.part_name.c_str());
        call->result = STRUCT_WALK_FAILED;
    } else {
        call->result = 0;
    }
    return true;
}

// Step 3: the unit factor of this part, for the dittos placed in it.
void set_part_units(const Struct_Call& call)
{
    // With no part to ask, the factor equals units_factor, so ditto_of_child leaves the origins
    // unscaled.
    if (call.part == NULL_TAG) {
        part_units_factor = units_factor;
        return;
    }
    const int units = units_of(call.part);
    // A metric part has factor 1.0 and an inch part 25.4, the millimetres in one inch.
    part_units_factor = units == UF_PART_METRIC ? 1.0 : INCH_FACTOR;
    if (nx_read_debugging())
        print_debug_message("INFO : Units of part %d = %d\n", tag_int(call.part), units);
}

// Room for one more slot at the block's next free id: the array grows by KWL_SET_SIZE; a refused
// growth keeps the array as it was.
bool room_for_one(GCO_Block* block)
{
    // Call this before taking a reference to a slot: growth may move the whole array and leave
    // older GCO_Data references dangling.
    if (block->max_ents > block->num_ents) return true;
    // With 100 entities and a set size of 50 the array becomes 151 slots, one for the caller and
    // 50 spare, so that not every entity costs a reallocation.
    const long size = static_cast<long>(block->num_ents) + 1 + nx_reader_environment.set_size;
    void* grown = size > 0x7fffffffL
                      ? nullptr
                      : gco_realloc(block->gco_data, static_cast<size_t>(size) * sizeof(GCO_Data));
    if (grown == nullptr) {
        print_error_message("Error realloc'ing lgco_data\n");
        return false;
    }
    block->gco_data = static_cast<GCO_Data*>(grown);
    // Memory gained by a reallocation is not initialised. The new slots are given no ids and null
    // pointers, so they read as empty until an entity is stored in them.
    for (long id = block->max_ents; id < size; ++id)
        block->gco_data[id] =
            GCO_Data{GCO_ID_NONE, GCO_ID_NONE, nullptr, nullptr, nullptr, nullptr};
    block->max_ents = static_cast<int32_t>(size);
    return true;
}

// What the ditto pass knows of one child.
struct Ditto_Child {
    // The occurrence is the child as the parent's tree shows it; the instance may be NULL_TAG, and
    // then the placement is the occurrence's.
    tag_t occ = NULL_TAG, instance = NULL_TAG;
    int layer = 0, colour = 0, show = 0;
    Component names;     // the part occurrence's component data
    Component placement; // the instance's when there is one, else the occurrence's
};

// Step 4.3: the instance's placement and reference set in place of the occurrence's.
int ask_instance(Ditto_Child* d)
{
    // The occurrence's data is the default, so the early return below leaves a complete placement
    // behind.
    d->placement = d->names;
    d->instance = UF_ASSEM_ask_inst_of_part_occ(d->occ);
    const bool debug = nx_read_debugging();
    if (debug)
        print_debug_message("Refset_name from Part Occurrence = '%s'\n", d->names.refset.c_str());
    if (d->instance == NULL_TAG) {
        if (debug) print_debug_message("Instance tag not found\n");
        return 0;
    }
    // A failure here is passed up and ends the ditto pass of the parent, as a failed read of the
    // occurrence does.
    if (const int status = ask_component(d->instance, &d->placement)) return status;
    if (debug) {
        print_debug_message("Refset_name from Instance = '%s'\n", d->placement.refset.c_str());
        if (d->placement.refset != d->names.refset)
            print_debug_message("Part '%s' Refset_name from Part Occurrence '%s' Refset_name from "
                                "Instance = '%s'\n",
                                d->names.part_name.c_str(), d->names.refset.c_str(),
                                d->placement.refset.c_str());
    }
    return 0;
}

// Step 4.4: the entry whose detail the child's ditto uses, or null. The child pass's
// substitution is applied first, so that a FACET component finds the entry made under the facet
// name.
Struct_Read_Part* ditto_entry(const Component& names)
{
    const Addin_Assembly_Options& o = options();
    // Reporting is off because enter_child has already printed the substitution for the entry it
    // made.
    const std::string refset = substituted_refset(names.part_name, names.refset, false);
    for (Struct_Read_Part& entry : part_list()) {
        if (entry.part_name != names.part_name) continue;
        // Without ref_set, or with a single or forced set, the first entry of the part is taken
        // whatever its set. Otherwise the sets must match, with an empty entry standing for
        // "None": a "None" component finds the entry stored as "".
        if (!o.ref_set || !o.single_ref_set.empty() || !o.force_ref_set.empty() ||
            refset == entry.refset_name || (entry.refset_name.empty() && refset == REFSET_NONE))
            return &entry;
    }
    return nullptr;
}

// Steps 4.6 and 4.7: the ditto record, its header and colour in the next free slot.
bool place_ditto(GCO_Block* block, const Ditto_Child& d, int detail_id, const double placement[12])
{
    // The slot reference below is taken after this call, since making room may move the array.
    if (!room_for_one(block)) return false;
    // The id is used before it is counted: num_ents is raised in finish_ditto, so a failure here
    // leaves the block's count as it was and the next entity takes the same id.
    const int id = block->num_ents;
    GCO_Data& slot = block->gco_data[id];
    slot.entity = create_ditto(GCO_DITTO_FULL, detail_id, 1.0, placement);
    slot.header = create_entity_header(GCO_HEADER_FULL, GCO_DITTO, d.layer, GCO_REALM_MODEL, 'y',
                                       'y', DRAFT_USAGE_NORMAL);
    // Both records are needed. If either is missing the slot is released, whichever of the two was
    // made.
    if (slot.entity == nullptr || slot.header == nullptr) {
        free_gco_entity(block->gco_data, id);
        return false;
    }
    slot.he_id = tag_int(d.occ);
    // Cleared before the attribute calls below and in finish_ditto, which work on this slot.
    slot.relations = nullptr;
    slot.attributes = nullptr;
    // Colour 0 adds no colour attribute. A negative RGB value means the colour could not be
    // converted, and a colour without a name still gets its RGB value.
    if (d.colour != 0) {
        const int rgb = ug_colour_to_rgb(d.colour);
        if (rgb >= 0) {
            add_colour_attribute(block->gco_data, id, COLOUR_RGB, rgb);
            if (const auto name = ask_colour_name_ug(d.colour))
                add_material_name_attribute(block->gco_data, id, name->c_str(), 0);
        }
    }
    return true;
}

// Steps 4.8 to 4.12: the ditto's names and attributes, its id in the entry.
void finish_ditto(GCO_Block* block, const Ditto_Child& d, Struct_Read_Part* entry)
{
    // Still the slot place_ditto has just filled, because the count has not moved yet.
    const int id = block->num_ents;
    const std::string name = convert_output_name(d.names.instance_name.c_str());
    if (!name.empty()) add_tag_attribute(block->gco_data, id, name.c_str());
    if (addin_options.body.read_attrs) {
        int added = 0;
        get_ug_attr(block->gco_data, id, d.occ, &added);
    }
    print_read_message("Ditto %d Part Occ %d Part name %s Colour %d Name %s\n", id, tag_int(d.occ),
                       d.names.part_name.c_str(), d.colour, name.c_str());
    // Records the set the instance names, which can differ from the one in the part list entry.
    // The reference set correction looks for the ditto's own set first and falls back on the
    // entry's. An empty or "None" set writes nothing.
    if (d.instance != NULL_TAG && !d.placement.refset.empty() && d.placement.refset != REFSET_NONE)
        add_text_attribute_k_u(block->gco_data, id, STRUCT_ATTR_INSTANCE_REFSET_CODE,
                               STRUCT_ATTR_INSTANCE_REFSET, d.placement.refset.c_str(), ATTR_KNOWN);
    // The entry keeps the ids of its dittos, so they can be found from the part later. The count
    // is raised last, once names and attributes are on the slot.
    entry->ditto_ids.push_back(id);
    ++block->num_ents;
}

// NEXT goes on with the following child, also when this one gave no ditto; END makes walk_call
// return at once with the call's result, without making a detail.
enum class Pass { NEXT, END };

Pass ditto_of_child(Struct_Call* call, tag_t child_occ)
{
    if (child_occ == NULL_TAG) return Pass::NEXT;
    Ditto_Child d;
    d.occ = child_occ;
    int type = 0, subtype = 0, font = 0, width = 0;
    ask_object_display_props_ug(child_occ, &type, &subtype, &d.layer, &d.show, &d.colour, &font,
                                &width);
    int status = ask_component(child_occ, &d.names);
    if (status == 0) status = ask_instance(&d);
    if (status != 0) {
        report_uf_failure("obtaining component data for ditto\n", status);
        print_error_message("Error %d obtaining component data for ditto\n", status);
        call->last_nx_error = status;
        return Pass::END;
    }
    const bool empty_set = options().ref_set && d.names.refset == REFSET_EMPTY;
    // A shown child is placed, and a hidden one (show 0) only when noshow_option is set.
    if (!(d.show == 1 || (d.show == 0 && noshow_option != 0) || empty_set)) return Pass::NEXT;
    // An "Empty" component shows nothing: it has no entry and is no lost ditto.
    if (empty_set) return Pass::NEXT;
    Struct_Read_Part* entry = ditto_entry(d.names);
    // The id comes from make_detail at the end of the child part's own walk, which is why parts
    // are walked before their dittos are placed. At -1 there is no detail to refer to; this child
    // is lost and the others go on.
    if (entry == nullptr || entry->gco_detail_id == -1) {
        print_error_message("Error obtaining detail number for ditto\n");
        print_error_message("Part name %s Reference Set %s\n", d.names.part_name.c_str(),
                            d.names.refset.c_str());
        return Pass::NEXT;
    }
    // Layout expected by create_ditto: the nine matrix elements at 0 to 8, then the origin at 9 to
    // 11.
    double placement[12];
    std::memcpy(placement, d.placement.matrix, sizeof d.placement.matrix);
    std::memcpy(placement + 9, d.placement.origin, sizeof d.placement.origin);
    // The origin is in the parent part's units and is brought to those of units_factor. With
    // units_factor 1.0 and an inch parent, an x of 2 becomes 2 * 25.4 / 1.0 = 50.8. The matrix has
    // no length in it and is left alone; a zero units_factor would divide by zero, so it skips the
    // step.
    if (part_units_factor != units_factor && units_factor != 0)
        for (int k = 9; k < 12; ++k) placement[k] *= part_units_factor / units_factor;
    if (!place_ditto(call->block, d, entry->gco_detail_id, placement)) {
        // A component that cannot be stored is lost: the walk of this part fails.
        print_error_message("Error - no memory for the ditto of part occurrence %d\n",
                            tag_int(child_occ));
        call->result = STRUCT_WALK_FAILED;
        return Pass::END;
    }
    finish_ditto(call->block, d, entry);
    return Pass::NEXT;
}

// Step 5.4: the part file name without ".prt", the reference set appended when asked, ".prt".
std::string detail_name(const std::string& part_name, const std::string& refset)
{
    // With ref_set_part_name on, "bolt.prt" under "A" gives "bolt_A.prt"; with it off, or with no
    // set, the name stays "bolt.prt". The length test keeps at least one character in front of the
    // extension.
    std::string name = part_name;
    if (name.size() > EXTENSION_LENGTH &&
        name.compare(name.size() - EXTENSION_LENGTH, EXTENSION_LENGTH, PART_EXTENSION) == 0)
        name.resize(name.size() - EXTENSION_LENGTH);
    if (!refset.empty() && options().ref_set_part_name) name += "_" + refset;
    return name + PART_EXTENSION;
}

// The caller's set is the text enter_child copied from this very entry, so an exact comparison
// finds it. Without ref_set the name is enough, as a part then has one entry.
Struct_Read_Part* own_entry(const Struct_Call& call)
{
    for (Struct_Read_Part& entry : part_list())
        if (entry.part_name == call.self.part_name &&
            (!options().ref_set || entry.refset_name == call.refset))
            return &entry;
    return nullptr;
}

// Step 5: this part's detail over the dittos of step 4 (from first on), at the next free id.
void make_detail(Struct_Call* call, int first)
{
    GCO_Block* block = call->block;
    std::vector<int32_t> members;
    // Slots from first on were added by this call's own ditto pass; those of the sub-parts lie
    // before it and belong to their own details.
    for (int id = first; id < block->num_ents; ++id) {
        GCO_Data& slot = block->gco_data[id];
        if (slot.he_id < 0 || slot.header == nullptr || slot.header->usage != DRAFT_USAGE_NORMAL)
            continue;
        // The ditto now serves the detail and is no longer a normal entity of the model. The root
        // makes no detail, so its dittos keep the normal usage.
        slot.header->usage = DRAFT_USAGE_SERVING;
        members.push_back(id);
    }
    if (!room_for_one(block)) {
        call->result = STRUCT_WALK_FAILED;
        return;
    }
    // The detail follows its members: three dittos at 10 to 12 give a detail at 13.
    const int id = block->num_ents;
    GCO_Data& slot = block->gco_data[id];
    // A part without children arrives here with no members and still gets a detail, since its
    // parent's ditto needs an id to point to.
    slot.entity =
        create_detail(GCO_DETAIL_MEMBERS, static_cast<int>(members.size()), members.data());
    slot.header = create_entity_header(GCO_HEADER_FULL, GCO_DETAIL, 0, GCO_REALM_MODEL, 'y', 'y',
                                       DRAFT_USAGE_SERVING);
    if (slot.entity == nullptr || slot.header == nullptr) {
        free_gco_entity(block->gco_data, id);
        print_error_message("Error - no memory for the detail of part %s\n",
                            call->self.part_name.c_str());
        call->result = STRUCT_WALK_FAILED;
        return;
    }
    // A detail carries the tag of its part, whereas a ditto carries the tag of its part
    // occurrence.
    slot.he_id = tag_int(call->part);
    slot.relations = nullptr;
    slot.attributes = nullptr;
    if (options().layer_mode == ALL_LAYERS) add_layer_status_ug(block->gco_data, id, call->part);
    // The entry's reference set is preferred to the caller's, because single_ref_set may have
    // renamed it since; without an entry the caller's is used.
    Struct_Read_Part* entry = own_entry(*call);
    const std::string refset = entry != nullptr ? entry->refset_name : call->refset;
    set_detail_name_ug(detail_name(call->self.part_name, refset).c_str(),
                       nx_reader_state.top_part_path.c_str(), block->gco_data, id);
    if (!refset.empty()) add_reference_set_attribute(refset.c_str(), block->gco_data, id);
    // This links the two passes: ditto_of_child in the parent reads this id, and a part whose walk
    // fails before this point leaves its dittos without a detail.
    if (entry != nullptr) entry->gco_detail_id = id;
    print_read_message("Detail %d Part Tag %d Part name %s Reference Set %s\n\n", id,
                       tag_int(call->part), call->self.part_name.c_str(),
                       refset.empty() ? "Unset" : refset.c_str());
    ++block->num_ents;
}

// Steps 1 to 5 of one call; the call's result.
int walk_call(Struct_Call* call)
{
    if (const int status = ask_component(call->part_occ, &call->self)) {
        report_uf_failure("UF_ASSEM_ask_component_data", status);
        call->last_nx_error = status;
        return STRUCT_WALK_FAILED;
    }
    call->part = UF_PART_ask_part_tag(call->self.part_name.c_str());
    tag_t* children = nullptr;
    const int count = UF_ASSEM_ask_part_occ_children(call->part_occ, &children);
    // The children are copied and the UF array, which the caller must free, is released before the
    // recursion starts, so no return below can leak it.
    if (count > 0) call->children.assign(children, children + count);
    UF_free(children);
    // Every child is entered before the first ditto is placed. The recursion writes its own slots
    // into the same block, so mixing the two loops would put sub-part entities among this part's
    // dittos.
    for (tag_t child : call->children)
        if (!enter_child(call, child)) return STRUCT_WALK_FAILED;
    // Must come after the loop above: part_units_factor is global and each nested walk that
    // reaches this step overwrites it with the units of its own part.
    set_part_units(*call);
    const int first = call->block->num_ents;
    for (tag_t child : call->children)
        if (ditto_of_child(call, child) == Pass::END) return call->result;
    // The root occurrence has no instance, so its dittos stay at the top of the model; any other
    // part wraps its dittos in a detail for its parent to place.
    if (UF_ASSEM_ask_inst_of_part_occ(call->part_occ) != NULL_TAG) make_detail(call, first);
    return call->result;
}

int walk(tag_t part_occ, GCO_Block* block, const char* refset)
{
    Struct_Call call;
    call.part_occ = part_occ;
    call.block = block;
    call.refset = refset != nullptr ? refset : "";
    // A null block fails before NX is asked anything, and a null reference set counts as an empty
    // one.
    const int result = block == nullptr ? STRUCT_WALK_FAILED : walk_call(&call);
    if (result != 0)
        report_walk_part_failure(call.self.part_name.c_str(), call.part, call.last_nx_error);
    return result;
}

} // namespace

// The part list is not cleared here, so parts already in it when the walk starts count as
// processed and are not walked again.
int process_assembly_struct(tag_t part_occ, GCO_Block* block, const char* refset)
{
    return walk(part_occ, block, refset);
}
