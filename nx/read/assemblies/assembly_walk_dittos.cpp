// The full walk's ditto pass for one part: every shown component placed as a ditto of its part's
// detail, with its layer, colour, name, attributes and visibility.
#include <cmath>
#include <cstring>

#include "addin/options/addin_settings.h"
#include "catia4/read/driver_settings.h"
#include "catia4/read/reader_settings.h"
#include "gco/attributes/colour_attributes.h"
#include "gco/attributes/named_attributes.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/structure_records.h"
#include "gco/store/tables/drafting_codes.h"
#include "nx/read/assemblies/assembly_script.h"
#include "nx/read/assemblies/assembly_walk_steps.h"
#include "nx/read/assemblies/refset_members.h"
#include "nx/read/assemblies/refset_transforms.h"
#include "nx/read/attributes/user_attributes.h"
#include "nx/read/display_props.h"
#include "nx/read/history/body_queries.h"
#include "nx/read/history/derived_dittos.h"
#include "nx/read/reader_state.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "parasolid/bridge/readback_settings.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_assemblies.h"
#include "platform/nx/nx_uf_brep.h"
#include "platform/nx/nx_uf_components.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

// Tags are unsigned, while the %d messages and the slot's he_id and tg_id take signed numbers;
// place_ditto also stores one of the two tags negated.
int tag_int(tag_t tag)
{
    return static_cast<int>(tag);
}

// NEXT is the answer both of a step that worked and of one that drops the component, so the steps
// that can drop one report it through a separate flag. END stops the whole pass and reaches the
// caller as false from make_walk_dittos.
enum class Pair_Outcome { NEXT, END };

// What the ditto pass learns of one component.
struct Ditto_Component {
    // These four come from the part occurrence, not the instance. show and type decide whether the
    // component is taken at all; layer and colour end up on the ditto.
    int layer = 0, colour = 0, show = 0, type = 0;
    std::string part_name, refset, instance_name;
    // Origin, matrix and transform come from the instance. Only origin and matrix place the ditto;
    // the transform is just logged.
    double origin[3] = {0, 0, 0};
    double matrix[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    double transform[4][4] = {};
};

// Step 11.1: the occurrence's layer, colour and show flag.
void ask_display(const Walk_Pair& pair, Ditto_Component* d)
{
    int type = 0, subtype = 0, layer = 0, take = 0, colour = 0, font = 0, width = 0;
    ask_object_display_props_ug(pair.instance, &type, &subtype, &layer, &take, &colour, &font,
                                &width);
    // The occurrence's values are the ones kept, since one instance can appear as several
    // occurrences that differ in display.
    ask_object_display_props_ug(pair.part_occ, &d->type, &subtype, &d->layer, &d->show, &d->colour,
                                &font, &width);
    // With this option the layer just read is handed to ask_ditto_layer_ug, which may replace it.
    // It has to follow the query above, which would otherwise overwrite the result.
    if (addin_options.assembly.use_assy_original_layer)
        ask_ditto_layer_ug(pair.part_occ, &d->layer);
}

// gather_component calls this twice for one component: on the instance for the placement, then on
// the occurrence for the names. Each call stores only its own half of the data. A non-zero NX
// status is returned with the component left as it was.
int component_data(tag_t tag, Ditto_Component* d, bool names)
{
    char part[MAX_FSPEC_BUFSIZE] = "", refset[NX_REFSET_NAME_BUFSIZE] = "",
         instance[UF_OBJ_NAME_BUFSIZE] = "";
    double origin[3], matrix[9], transform[4][4];
    const int status =
        UF_ASSEM_ask_component_data(tag, part, refset, instance, origin, matrix, transform);
    if (status != 0) return status;
    // Returning here keeps the occurrence's origin and matrix out of the component, so the
    // instance's placement from the earlier call survives.
    if (names) {
        d->part_name = part;
        d->refset = refset;
        d->instance_name = instance;
        return 0;
    }
    std::memcpy(d->origin, origin, sizeof origin);
    std::memcpy(d->matrix, matrix, sizeof matrix);
    std::memcpy(d->transform, transform, sizeof transform);
    return 0;
}

void log_component(const Walk_Pair& pair, const Ditto_Component& d)
{
    print_debug_message("UF_ASSEM_ask_component_data for Component (part_occ = %d, inst = %d):\n",
                        tag_int(pair.part_occ), tag_int(pair.instance));
    print_debug_message("Refset name = %s, Part name = %s, Instance name = %s\n", d.refset.c_str(),
                        d.part_name.c_str(), d.instance_name.c_str());
    print_debug_message("Origin = %f %f %f\n", d.origin[0], d.origin[1], d.origin[2]);
    for (int r = 0; r < 3; ++r)
        print_debug_message("Matrix = %f %f %f\n", d.matrix[3 * r], d.matrix[3 * r + 1],
                            d.matrix[3 * r + 2]);
    for (const auto& row : d.transform)
        print_debug_message("Transform = %f %f %f %f\n", row[0], row[1], row[2], row[3]);
}

// Step 11.2: the pair's component, or why it gives no ditto.
Pair_Outcome gather_component(Walk_Call* call, const Walk_Pair& pair, Ditto_Component* d,
                              bool* used)
{
    *used = false;
    // Has to run first: the test below reads the show flag and type it fills in.
    ask_display(pair, d);
    // A hidden component (show 0) is taken only when noshow_option is set, and a show value other
    // than 0 or 1 never is. With show 0 and noshow_option 0 the pair is passed over, used stays
    // false and the pass goes on.
    if (!(d->show == 1 || (d->show == 0 && noshow_option != 0)) || d->type != UF_component_type)
        return Pair_Outcome::NEXT;
    UF_PART_load_status_t load;
    const int loaded = UF_ASSEM_ensure_child_loaded(pair.part_occ, &load);
    // Freed before the status is looked at, so the failure path does not leak the lists NX
    // allocated in it.
    UF_PART_free_load_status(&load);
    // A child that will not load costs only its own ditto. The two data queries below are stricter
    // and end the pass.
    if (report_uf_failure("UF_ASSEM_ensure_child_loaded", loaded) != 0) return Pair_Outcome::NEXT;
    // First the instance, for origin, matrix and transform. The NX status is kept in last_nx_error
    // because the outcome itself carries no code.
    if (int s = component_data(pair.instance, d, false); s != 0) {
        call->last_nx_error = s;
        print_error_message("Error obtaining component origin data for ditto\n");
        return Pair_Outcome::END;
    }
    if (int s = component_data(pair.part_occ, d, true); s != 0) {
        call->last_nx_error = s;
        print_error_message("Error obtaining component data for ditto\n");
        return Pair_Outcome::END;
    }
    // The "Empty" set holds no geometry, so there is nothing to place. used is still false here,
    // which makes ditto_of_pair move on to the next pair.
    if (d->refset == WALK_REFSET_EMPTY) {
        print_debug_message("Part %s refset name %s instance ignored as refset = Empty\n",
                            d->part_name.c_str(), d->refset.c_str());
        print_debug_message("EMPTY PART FOUND FOR DITTO PROCESSING- CHECK COMPONENT processing\n");
        return Pair_Outcome::NEXT;
    }
    log_component(pair, *d);
    *used = true;
    return Pair_Outcome::NEXT;
}

// Step 11.4: the component's reference set looked up in its own part, the display put back.
Pair_Outcome visit_component_refset(Walk_Call* call, const Walk_Pair& pair,
                                    const Ditto_Component& d, bool* skip)
{
    *skip = false;
    // Without a named set there is nothing to look up, and the displayed part is left alone.
    if (d.refset.empty() || d.refset == WALK_REFSET_NONE) return Pair_Outcome::NEXT;
    // NX finds the tag by part name among the loaded parts, which is why gather_component loads
    // the child first. A null tag ends the pass without touching last_nx_error, as there is no
    // status to record.
    const tag_t part = UF_PART_ask_part_tag(d.part_name.c_str());
    if (part == NULL_TAG) {
        print_error_message("ERROR : getting instance part tag\n");
        return Pair_Outcome::END;
    }
    // When the component's part cannot be displayed only this pair is dropped, through skip, and
    // the pass continues with the next one.
    if (int s = report_uf_failure("UF_PART_set_display_part", UF_PART_set_display_part(part));
        s != 0) {
        call->last_nx_error = s;
        print_error_message("Error - getting refset '%s' info for Partname '%s', instance %d\n",
                            d.refset.c_str(), d.part_name.c_str(), tag_int(pair.instance));
        print_error_message("Error - ditto may be positioned incorrectly - please check\n");
        *skip = true;
        return Pair_Outcome::NEXT;
    }
    ask_ref_set_tag_ug(d.refset.c_str());
    // The walked part must be back on display before the next steps and pairs. A failure here
    // therefore ends the pass, unlike the failed switch above, which left nothing to undo.
    if (int s =
            report_uf_failure("Resetting the displayed part", UF_PART_set_display_part(call->part));
        s != 0) {
        call->last_nx_error = s;
        return Pair_Outcome::END;
    }
    return Pair_Outcome::NEXT;
}

// Step 11.5: the occurrence's transform, compared with the instance's placement.
Pair_Outcome check_transform(Walk_Call* call, const Walk_Pair& pair, const Ditto_Component& d)
{
    // Apart from a failed query, this step only writes to the debug channel: a difference changes
    // neither the outcome nor the placement, which is still built from the instance's matrix and
    // origin.
    double t[4][4];
    if (int s = UF_ASSEM_ask_transform_of_occ(pair.part_occ, t); s != 0) {
        call->last_nx_error = s;
        print_error_message("Error obtaining transform data for ditto\n");
        return Pair_Outcome::END;
    }
    bool differs = false;
    for (int r = 0; r < 3; ++r) {
        print_debug_message("Occurrence transform = %f %f %f %f\n", t[r][0], t[r][1], t[r][2],
                            t[r][3]);
        // The matrix is stored as nine numbers in a row, so t[1][2] is compared with matrix[5].
        // The fourth column holds the translation and is compared with the origin. A difference of
        // 1e-7 passes, one of 1e-5 is noted.
        for (int c = 0; c < 3; ++c)
            differs |= std::fabs(t[r][c] - d.matrix[3 * r + c]) > WALK_TRANSFORM_TOLERANCE;
        differs |= std::fabs(t[r][3] - d.origin[r]) > WALK_TRANSFORM_TOLERANCE;
    }
    if (differs) print_debug_message("NOTE : Difference in calculated to returned transform\n");
    return Pair_Outcome::NEXT;
}

// The reference set the child pass filed the component's detail under: its substitution, and a
// single reference set that replaced it.
std::string detail_refset(const Ditto_Component& d)
{
    std::string name = walk_child_refset(d.part_name, d.refset, false);
    const std::string& single = addin_options.assembly.single_ref_set;
    if (single.empty()) return name;
    // The single reference set is used only when the part structure really has an entry for this
    // part under that name. A part without one keeps the substituted name, so the detail search
    // still asks for a set that was filed.
    for (const Part_Struc& e : nx_reader_state.part_struc)
        if (e.part_name == d.part_name && e.refset_name == single) return single;
    return name;
}

// The ditto's colour: the component's own, settled by the instance colour setting; 0 for none.
int ditto_colour(const Walk_Call& call, const Walk_Pair& pair, const Ditto_Component& d,
                 int ditto_id, int detail_id)
{
    bool specific = false;
    ask_part_occ_colour(pair.part_occ, &specific);
    // A colour counts only when it was set on this occurrence; otherwise it becomes 0, which the
    // caller reads as "add no colour".
    int colour = specific ? d.colour : 0;
    if (specific)
        print_debug_message("INFO : Instance colour set (%d) for '%s', part occ = %d\n", colour,
                            d.instance_name.c_str(), tag_int(pair.part_occ));
    else
        print_debug_message("INFO : No Instance colour set for '%s', part occ = %d\n",
                            d.instance_name.c_str(), tag_int(pair.part_occ));
    // From here on the colour is real, and the setting only decides between it and the detail's
    // own colour.
    if (colour == 0) return 0;
    int linked = 0;
    GCO_Data* slots = call.block->gco_data;
    switch (addin_options.assembly.instance_colour) {
    case BODY_COLOURS:
        // The detail's colour wins: the occurrence's is used only when the detail has none of its
        // own.
        return detail_has_own_colour(ditto_id, slots, detail_id, &linked) == DETAIL_OWN_COLOUR
                   ? 0
                   : colour;
    case INSTANCE_COLOURS:
        print_debug_message("INFO : setting instance %d, name '%s' colour to %d\n",
                            tag_int(pair.instance), d.instance_name.c_str(), colour);
        return colour;
    // The mixed setting drops the occurrence's colour in two cases: when it is just the NX default
    // create colour, and when the detail has its own colour with linked above 0. For colour 5 on a
    // detail with its own colour, linked 2 gives 0 and linked 0 gives 5.
    default:
        if (colour == nx_reader_state.colours.default_create_colour) {
            print_debug_message("INFO :  instance %d, name '%s' colour  %d - is default NX "
                                "create colour - using body col\n",
                                tag_int(pair.instance), d.instance_name.c_str(), colour);
            return 0;
        }
        return detail_has_own_colour(ditto_id, slots, detail_id, &linked) == DETAIL_OWN_COLOUR &&
                       linked > 0
                   ? 0
                   : colour;
    }
}

void add_ditto_colour(GCO_Data* slots, int id, int colour)
{
    const int rgb = ug_colour_to_rgb(colour);
    // A negative value means the colour has no RGB form; the ditto then gets neither the colour
    // nor the material name.
    if (rgb < 0) return;
    add_colour_attribute(slots, id, WALK_COLOUR_RGB, rgb);
    if (const auto name = ask_colour_name_ug(colour))
        add_material_name_attribute(slots, id, name->c_str(), 0);
}

// A failed query counts as not blanked, so the ditto stays visible when its state is unknown.
bool occurrence_blanked(tag_t part_occ)
{
    UF_OBJ_disp_props_t props;
    return UF_OBJ_ask_display_properties(part_occ, &props) == 0 &&
           props.blank_status == UF_OBJ_BLANKED;
}

// Step 11.8's slot: the ditto record and its header; false when memory runs out.
bool place_ditto(Walk_Call* call, const Walk_Pair& pair, const Ditto_Component& d, int detail_id,
                 const double placement[12])
{
    GCO_Block* block = call->block;
    // Room is made before the slot reference is taken: growing may move the whole array, and a
    // reference from before that would dangle.
    if (ensure_walk_capacity(block, 1) != 0) return false;
    // The next free id. num_ents is not raised here but by make_ditto, once the attributes are on,
    // so a failure below leaves the slot uncounted.
    const int id = block->num_ents;
    GCO_Data& slot = block->gco_data[id];
    slot.entity = create_ditto(GCO_DITTO_FULL, detail_id, 1.0, placement);
    char visible = 'y';
    if (addin_options.assembly.read_blank && occurrence_blanked(pair.part_occ)) {
        visible = 'n';
        print_info_message("INFO : Ditto [%d] instance '%s' occ %d marked as BLANKED\n", id,
                           d.instance_name.c_str(), tag_int(pair.part_occ));
    }
    slot.header = create_entity_header(GCO_HEADER_FULL, GCO_DITTO, d.layer, GCO_REALM_MODEL, 'y',
                                       visible, 'n');
    // One of the two records may exist without the other; free_gco_entity clears the slot so that
    // no half-made ditto stays behind.
    if (slot.entity == nullptr || slot.header == nullptr) {
        free_gco_entity(block->gco_data, id);
        return false;
    }
    const bool by_occ = addin_options.assembly.unique_occ != 0;
    // The two ids swap roles with the unique-occurrence setting, and the second is stored negated.
    // For instance 120 and occurrence 345 the setting gives 345 and -120; without it they are 120
    // and -345.
    slot.he_id = tag_int(by_occ ? pair.part_occ : pair.instance);
    slot.tg_id = -tag_int(by_occ ? pair.instance : pair.part_occ);
    slot.relations = nullptr;
    return true;
}

// Step 11.8: the ditto of an ordinary detail with its attributes, at the next free id.
void make_ditto(Walk_Call* call, const Walk_Pair& pair, const Ditto_Component& d, int detail_id,
                double placement[12])
{
    if (part_units_factor != units_factor)
        for (int k = 9; k < 12; ++k) placement[k] *= part_units_factor / units_factor;
    // Ids below 1 name no detail that a ditto could refer to. The component is passed over without
    // failing the walk.
    if (detail_id < 1) return;
    if (!place_ditto(call, pair, d, detail_id, placement)) {
        // A ditto that cannot be stored is a component lost: the walk of this part fails.
        print_error_message("Error - no memory for the ditto of instance %d\n",
                            tag_int(pair.instance));
        call->result = WALK_FAILED;
        return;
    }
    // Read only now, since place_ditto may have moved the slot array. num_ents is still unraised,
    // so id is the slot it has just filled.
    GCO_Block* block = call->block;
    const int id = block->num_ents;
    if (addin_options.body.read_attrs) {
        print_debug_message("INFO : calling get_ug_attr for '%s' instance %d, part_occ %d\n",
                            d.instance_name.c_str(), tag_int(pair.instance),
                            tag_int(pair.part_occ));
        int added = 0;
        get_ug_attr(block->gco_data, id, pair.part_occ, &added);
        print_debug_message("INFO : get_ug_attr has found %d attrs\n", added);
    }
    // Settled after the slot is filled, because detail_has_own_colour is given the ditto's id
    // along with the detail's.
    const int colour = ditto_colour(*call, pair, d, id, detail_id);
    if (colour != 0) add_ditto_colour(block->gco_data, id, colour);
    const std::string name = convert_output_name(d.instance_name.c_str());
    // An instance whose converted name is empty gets no name attribute.
    if (!name.empty()) add_tag_attribute(block->gco_data, id, name.c_str());
    report_uf_failure("UF_PART_set_display_part", UF_PART_set_display_part(call->part));
    // Asked with no parent occurrence, so it may differ from pair.part_occ. It serves only the
    // mass properties and the message below.
    const tag_t local = UF_ASSEM_ask_part_occ_of_inst(NULL_TAG, pair.instance);
    // Counted before its mass properties, which go only onto slots of the block.
    ++block->num_ents;
    if (mprops == MPROPS_ON) apply_ditto_valprops(local, block, id);
    print_read_message("Ditto %d Instance %d Part name %s Colour %d Name %s part_occ %d "
                       "part_occ_local %d\n",
                       id, tag_int(pair.instance), d.part_name.c_str(), colour, name.c_str(),
                       tag_int(pair.part_occ), tag_int(local));
}

// Takes one pair through the steps in order: gather the data, visit the reference set, compare the
// transforms, find the detail, place the ditto. used and skip drop this component alone, while END
// from a step stops the remaining pairs as well.
Pair_Outcome ditto_of_pair(Walk_Call* call, const Walk_Pair& pair)
{
    Ditto_Component d;
    bool used = false, skip = false;
    if (gather_component(call, pair, &d, &used) == Pair_Outcome::END) return Pair_Outcome::END;
    if (!used) return Pair_Outcome::NEXT;
    if (visit_component_refset(call, pair, d, &skip) == Pair_Outcome::END) return Pair_Outcome::END;
    if (skip) return Pair_Outcome::NEXT;
    if (check_transform(call, pair, d) == Pair_Outcome::END) return Pair_Outcome::END;
    int detail_id = -1;
    // The search must use the name the child pass filed the detail under, so it gets
    // detail_refset's answer and not the component's raw set name.
    const int kind = find_ditto_detail_ug(d.part_name.c_str(), pair.part_occ,
                                          detail_refset(d).c_str(), &detail_id);
    // A component whose detail cannot be found ends the pass; it is not skipped.
    if (kind == DITTO_DETAIL_NONE) return Pair_Outcome::END;
    print_debug_message("INFO : Detail %d found\n", detail_id);
    double placement[12];
    // Twelve numbers as create_ditto takes them: the nine of the matrix, then the origin at 9 to
    // 11. Working on a copy lets make_ditto scale the origin without changing the component.
    std::memcpy(placement, d.matrix, sizeof d.matrix);
    std::memcpy(placement + 9, d.origin, sizeof d.origin);
    // A promoted detail goes to update_promoted_ditto with the same placement; none of
    // make_ditto's slot, colour or name steps run for it.
    if (kind == DITTO_DETAIL_PROMOTED)
        update_promoted_ditto(call->block, detail_id, placement, 1.0);
    else
        make_ditto(call, pair, d, detail_id, placement);
    return Pair_Outcome::NEXT;
}

} // namespace

bool make_walk_dittos(Walk_Call* call)
{
    // Noted before any return, because the detail takes its members from here on when the part had
    // no read of its own.
    call->dittos_start = call->block->num_ents;
    if (catia4_driver_settings.component_mode == COMPONENT_ONLY) return true;
    // The first END leaves later pairs without dittos; those already made stay counted in the
    // block.
    for (const Walk_Pair& pair : call->pairs)
        if (ditto_of_pair(call, pair) == Pair_Outcome::END) return false;
    return true;
}
