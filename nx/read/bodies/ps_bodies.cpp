// NX bodies through the kernel read-back: the body (or the prototype of an occurrence) is read
// into brep solids, then every new slot is given the body's layer, NX face and edge tags,
// colours, names and attributes, and an occurrence's solid is moved into assembly coordinates.
#include "nx/read/bodies/ps_bodies.h"

#include <optional>
#include <string>

#include "addin/options/addin_settings.h"
#include "catia4/read/solids/brep/solid_settings.h"
#include "gco/attributes/colour_attributes.h"
#include "gco/attributes/named_attributes.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "maths/vecmath.h"
#include "nx/read/attributes/user_attributes.h"
#include "nx/read/bodies/ps_bodies_internal.h"
#include "nx/read/display_props.h"
#include "nx/read/reader_environment.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "parasolid/bridge/readback_settings.h"
#include "parasolid/readback/read_ps_bodies.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_brep.h"
#include "runtime/messages.h"
#include "runtime/settings.h"
#include "store_ops/transforms/brep_transforms.h"

// Reads one NX body into a slot block and turns the result from kernel terms into NX terms. The
// settings are copied once per read and handed down, so a read works with one set of values.
// RD_ps_solid_UG takes the colour from the body it was given, picks the body whose kernel data is
// read, appends its slots at *count, stamps the layer, moves an occurrence's solid if asked, and
// then walks the new slots. Until that walk a face's or edge's he_id holds a kernel tag; after it,
// an NX tag or 0. Failures that end a read after the argument check also set
// run_status.read_status.
Ps_Read_Settings take_ps_read_settings()
{
    Ps_Read_Settings s;
    s.regenerate = addin_options.body.regen_brep != 0;
    s.heal = addin_options.body.heal_nx_read != 0;
    s.names = addin_options.assembly.read_name != 0;
    s.attrs = addin_options.body.read_attrs != 0;
    s.face_features = catia4_solid_settings.face_feat_attr != 0;
    s.exploded = ditto == 0;
    s.ref_set_mode = addin_options.assembly.ref_set;
    s.debug = nx_read_debugging();
    s.kwl_debug = nx_reader_environment.debug;
    return s;
}

namespace {

// layer points at the caller's own variable, so a value filled in here is the one later stamped on
// the slots and passed to the face features.
Read_Colour take_colour(tag_t body, int override_colour, int* layer, const Ps_Read_Settings& s)
{
    Read_Colour c;
    if (override_colour != 0) {
        c.colour = override_colour;
        c.overridden = true;
    } else {
        int type = 0, subtype = 0, body_layer = 0, take_it = 0, font = 0, width = 0;
        ask_object_display_props_ug(body, &type, &subtype, &body_layer, &take_it, &c.colour, &font,
                                    &width);
        if (s.debug)
            print_debug_message("body id (%d) has colour (%d), ptype (%d), stype (%d)\n",
                                static_cast<int>(body), c.colour, type, subtype);
        // A layer chosen by the caller wins: with *layer 7 and a body on layer 3 it stays 7; with
        // *layer 0 it becomes 3.
        if (*layer == 0) *layer = body_layer;
    }
    // A negative rgb means the colour is unknown; the later steps test for that before they add
    // any colour or material name.
    c.rgb = ug_colour_to_rgb(c.colour);
    c.name = ask_colour_name_ug(c.colour);
    return c;
}

// A negative rgb leaves the slot untouched, name included. A result of -2 from the add means the
// slot already carries a colour, which is then replaced so that this one wins.
void set_face_colour(GCO_Data* slots, int id, int rgb, const std::optional<std::string>& name,
                     const Ps_Read_Settings& s)
{
    if (rgb >= 0 && add_colour_attribute_k_u(slots, id, GCO_COLOUR_SOURCE_RGB, rgb, 'k') == -2) {
        if (s.debug) print_debug_message("INFO : entity (%d) already has colour attr\n", id);
        replace_colour_attribute_k_u(slots, id, GCO_COLOUR_SOURCE_RGB, rgb, 'k');
    }
    if (rgb >= 0 && name) add_material_name_attribute(slots, id, name->c_str(), 1);
}

// A face's colour by the three cases: the override, an unmapped face, a mapped face.
void colour_face(GCO_Data* slots, int id, const Read_Colour& c, const Ps_Read_Settings& s)
{
    // Must run after map_topology_slot: he_id is used below as an NX tag, and 0 is what that
    // method leaves for a face without an NX object. Such a face takes the body's colour, as does
    // every face under an override.
    const int he_id = slots[id].he_id;
    if (c.overridden || he_id == 0 || he_id == 1) {
        set_face_colour(slots, id, c.rgb, c.name, s);
        return;
    }
    int type = 0, subtype = 0, layer = 0, take_it = 0, colour = 0, font = 0, width = 0;
    ask_object_display_props_ug(static_cast<tag_t>(he_id), &type, &subtype, &layer, &take_it,
                                &colour, &font, &width);
    const int rgb = ug_colour_to_rgb(colour);
    if (s.debug) {
        print_debug_message("entity (%d) has col (%d), ptype (%d), stype (%d)\n", he_id, colour,
                            type, subtype);
        print_debug_message("adding colour attribute (%d) to gco item %d\n", rgb, id);
    }
    // A face whose own colour has no RGB value falls back to the body's colour together with the
    // body's colour name, so the two stay a matching pair.
    if (rgb >= 0)
        set_face_colour(slots, id, rgb, ask_colour_name_ug(colour), s);
    else
        set_face_colour(slots, id, c.rgb, c.name, s);
}

// Name, attributes and the debug line of a face or edge slot mapped to its NX object.
void describe_mapped(GCO_Data* slots, int id, tag_t object, tag_t ps_tag, const char* word,
                     const Ps_Read_Settings& s)
{
    if (s.debug) {
        char* handle = UF_TAG_ask_handle_of_tag(object);
        print_debug_message("gco id (%d) - %s ps tag (%d) replaced with NX tag (%d) persis '%s'\n",
                            id, word, static_cast<int>(ps_tag), static_cast<int>(object),
                            handle != nullptr ? handle : "");
        // NX allocates the handle string, so it goes back through UF_free and not through the C or
        // C++ release.
        UF_free(handle);
    }
    if (s.names) {
        char name[UF_OBJ_NAME_BUFSIZE] = {};
        int length = 0;
        get_object_name_ug(&object, &length, name);
        if (length > 0) {
            if (s.debug)
                print_debug_message(
                    "Adding NX entity name '%s', (length = %d) as tag attr to gco id %d\n", name,
                    length, id);
            // A name that cannot be added is reported, but the read goes on; the slot merely lacks
            // its name.
            if (add_tag_attribute(slots, id, name) != 0)
                print_error_message("Error - Adding name '%s' as tag attr to gco ent %d\n", name,
                                    id);
        }
    }
    // get_ug_attr needs somewhere to put its count; the number is not used afterwards.
    int added = 0;
    if (s.attrs) get_ug_attr(slots, id, object, &added);
}

// Exchanges the kernel tag in he_id for the tag of the NX face or edge. The old tag is kept in
// ps_tag because the messages still need it after the slot is overwritten.
void map_topology_slot(const Ps_Slot_Pass& pass, int id, int type)
{
    GCO_Data* slots = pass.slots;
    const char* word = type == GCO_EDGE ? "edge" : "face";
    const tag_t ps_tag = static_cast<tag_t>(slots[id].he_id);
    tag_t object = NULL_TAG;
    const int status = UF_PS_ask_object_of_ps_tag(ps_tag, &object);
    if (status == 0 && object != NULL_TAG) {
        slots[id].he_id = static_cast<int>(object);
        // This can append slots and advance *pass.count. It runs after he_id has been set, so the
        // slot already names the NX face at that point.
        if (type == GCO_FACE && pass.settings->face_features)
            add_face_feature_attribute_ug(id, object, pass.layer, slots, pass.capacity, pass.count,
                                          pass.colour->colour, pass.merge_status);
        describe_mapped(slots, id, object, ps_tag, word, *pass.settings);
        return;
    }
    // Without an NX object the kernel tag must not stay behind, since later code would take it for
    // an NX tag. Zero also sends colour_face to the body's colour.
    slots[id].he_id = 0;
    if (status == 0)
        print_info_message("Information - NULL NX tag returned for %s ps tag %d\n", word,
                           static_cast<int>(ps_tag));
    else if (ps_tag > 1)
        print_error_message("Information - unable to get NX tag for %s ps tag %d, gco_id (%d)\n",
                            word, static_cast<int>(ps_tag), id);
}

// The lookup of ps_body serves the debug lines alone. What the slot receives is the tag the caller
// passed, so the solid of an occurrence carries the occurrence's tag even though its prototype, or
// a body rebuilt from it, was read.
void finish_solid_slot(const Ps_Slot_Pass& pass, int id, tag_t ps_body)
{
    GCO_Data* slots = pass.slots;
    if (pass.settings->debug) {
        tag_t object = NULL_TAG;
        if (UF_PS_ask_object_of_ps_tag(ps_body, &object) == 0 && object != NULL_TAG)
            print_debug_message("gco id (%d) - ps tag (%d) replaced with NX tag (%d)\n", id,
                                static_cast<int>(ps_body), static_cast<int>(object));
        else
            print_debug_message("gco id (%d) - ps tag (%d) has no NX counterpart\n", id,
                                static_cast<int>(ps_body));
    }
    // brep_in_block in solid_checks.cpp compares this value with a body's tag to find a solid that
    // is already in the block.
    slots[id].he_id = static_cast<int>(pass.caller_tag);
    const Read_Colour& c = *pass.colour;
    // A solid whose usage is not 'n', or whose colour is unknown, gets neither colour nor material
    // name; its he_id has been set by then.
    if (slots[id].header->usage != 'n' || c.rgb < 0) return;
    add_colour_attribute_k_u(slots, id, GCO_COLOUR_SOURCE_RGB, c.rgb, 'k');
    if (c.name) add_material_name_attribute(slots, id, c.name->c_str(), 0);
}

// Types whose he_id map_new_slots clears instead of mapping. Edges, faces and solids have branches
// of their own; a type in none of these groups keeps its he_id.
bool is_plain_geometry(int type)
{
    switch (type) {
    case GCO_TCYLINDER:
    case GCO_SREVOLUTION:
    case GCO_VERTEX:
    case GCO_CYLINDER:
    case GCO_CONE:
    case GCO_SPHERE:
    case GCO_TORUS: return true;
    default: return false;
    }
}

// Step ten over the new slots; count may grow as feature primitives are read for faces, and
// those slots are not walked.
void map_new_slots(const Ps_Slot_Pass& pass, int first, int end, tag_t ps_body)
{
    for (int id = first; id < end; ++id) {
        GCO_Data& slot = pass.slots[id];
        // Slots with a negative he_id are retired, and one without a header has no type to go by.
        if (slot.he_id < 0 || slot.header == nullptr) continue;
        const int type = slot.header->entity_type;
        if (is_plain_geometry(type)) {
            // Negative values were skipped above, so the else branch sees exactly 0, which needs
            // no clearing.
            if (slot.he_id > 0)
                slot.he_id = 0;
            else if (pass.settings->debug)
                print_debug_message("gco id (%d), type %d has he_id = %d\n", id, type, slot.he_id);
        } else if (type == GCO_EDGE || type == GCO_FACE) {
            map_topology_slot(pass, id, type);
            // The order matters: colouring reads the he_id that the mapping has just written.
            if (type == GCO_FACE) colour_face(pass.slots, id, *pass.colour, *pass.settings);
        } else if (type == GCO_BREP || type == GCO_OPEN_SOLID) {
            finish_solid_slot(pass, id, ps_body);
        }
    }
}

// M[j][k] = T[k][j] for the rotation, M[3][k] = T[k][3] for the translation.
Transform4x3 occurrence_matrix(const double t[4][4])
{
    // The result is laid out for row vectors, so row j is the image of axis j. For a quarter turn
    // about z, t[1][0] = 1 and t[0][1] = -1 give m[0][1] = 1 and m[1][0] = -1; a shift of 10 along
    // x moves from t[0][3] to m[3][0].
    Transform4x3 m{};
    for (int j = 0; j < 3; ++j)
        for (int k = 0; k < 3; ++k) m.m[j][k] = t[k][j];
    for (int k = 0; k < 3; ++k) m.m[3][k] = t[k][3];
    return m;
}

// Slots first .. end - 1 retired: what a failed move leaves holds kernel tags, not NX ones.
void retire_slots(GCO_Data* slots, int first, int end)
{
    // The slots keep their places and *count is not lowered; walks that test for a negative he_id,
    // such as map_new_slots, pass over them.
    for (int id = first; id < end; ++id) slots[id].he_id = -1;
}

// Step nine: 0, or the failure the read returns (the new slots retired).
int move_occurrence(GCO_Data* slots, int capacity, int first, int end, tag_t occurrence)
{
    double t[4][4] = {};
    if (UF_ASSEM_ask_transform_of_occ(occurrence, t) != 0) {
        print_error_message("Error obtaining occurrence transform following PS read\n");
        run_status.read_status = 1;
        retire_slots(slots, first, end);
        return -1;
    }
    const Transform4x3 m = occurrence_matrix(t);
    // The block's count is end, so it covers the slots before first as well; the loop limits the
    // move to the new ones.
    GCO_Block block{slots, end, capacity, 0, GCO_BLOCK_NX};
    for (int id = first; id < end; ++id) {
        const GCO_Data& slot = slots[id];
        if (slot.he_id < 0 || slot.header == nullptr) continue;
        const int type = slot.header->entity_type;
        // The transform is asked for once per solid, with the solid's slot as the handle; other
        // slot types are not passed to it themselves.
        if (type != GCO_BREP && type != GCO_OPEN_SOLID) continue;
        if (const int status = transform_brep_solid(&block, capacity, m, id); status != 0) {
            print_error_message("Error transforming solid following PS read\n");
            run_status.read_status = 1;
            // Solids earlier in the range may have been moved already, so the whole range is
            // retired rather than left half in assembly coordinates.
            retire_slots(slots, first, end);
            return status;
        }
    }
    return 0;
}

// Steps three to five: the body whose kernel body is read (a prototype, a rebuilt body).
tag_t body_to_read(tag_t body, tag_t* occurrence, const Ps_Read_Settings& s)
{
    tag_t read = body;
    *occurrence = NULL_TAG;
    if (UF_ASSEM_is_occurrence(body)) {
        *occurrence = body;
        // The geometry is read from the prototype, in the prototype's coordinates; *occurrence
        // remembers where it has to be moved.
        read = UF_ASSEM_ask_prototype_of_occ(body);
    }
    int type = 0, subtype = 0;
    const int status = UF_OBJ_ask_type_and_subtype(read, &type, &subtype);
    report_uf_failure("UF_OBJ_ask_type_and_subtype", status);
    // Rebuilding applies to solid bodies alone. When the type query or the rebuild fails, the read
    // carries on with the body it had.
    if (s.regenerate && status == 0 && type == UF_solid_type && subtype == UF_solid_body_subtype) {
        tag_t rebuilt = NULL_TAG;
        if (regenerate_brep_ug(read, &rebuilt) == 0 && rebuilt != NULL_TAG) read = rebuilt;
    }
    // Healing comes after the rebuild and so works on the body that will be read. Its status is
    // ignored: an unhealed body is still read.
    if (s.heal) heal_body_ug(read);
    return read;
}

// Steps six and seven: 0, or -1 with the read status set.
int read_back(tag_t body, GCO_Data* slots, int capacity, int* count, int* merge_status,
              tag_t* ps_body)
{
    *ps_body = NULL_TAG;
    // A failing status marks the read but does not end it here; the test of the tag below decides
    // that.
    if (const int status = UF_PS_ask_ps_tag_of_object(body, ps_body); status != 0) {
        print_error_message("Error asking PS tag of UG body, code is %d\n", status);
        run_status.read_status = 1;
    }
    // The reader takes the tag as an int, so a tag too large for one would turn negative; it is
    // refused along with null.
    if (*ps_body == NULL_TAG || static_cast<int>(*ps_body) <= 0) {
        run_status.read_status = 1;
        return -1;
    }
    GCO_Block block{slots, *count, capacity, 0, GCO_BLOCK_NX};
    if (read_ps_bodies(static_cast<int>(*ps_body), &block, count, merge_status) != 0) {
        run_status.read_status = 1;
        print_error_message("Error reading geometry objects from ParaSolids body\n");
        return -1;
    }
    return 0;
}

} // namespace

int RD_ps_solid_UG(tag_t body, int layer, GCO_Data* slots, int capacity, int* count,
                   int* merge_status, int colour)
{
    if (slots == nullptr || count == nullptr || merge_status == nullptr) return -1;
    const Ps_Read_Settings s = take_ps_read_settings();
    // Colour comes from the body as passed, before any switch to the prototype, so an occurrence
    // is read with its own display colour.
    const Read_Colour c = take_colour(body, colour, &layer, s);
    set_readback_scale_factor();
    tag_t occurrence = NULL_TAG;
    const tag_t read = body_to_read(body, &occurrence, s);
    // Everything appended by this read starts here; the steps below work on first .. end - 1 and
    // leave earlier slots alone.
    const int first = *count;
    tag_t ps_body = NULL_TAG;
    if (read_back(read, slots, capacity, count, merge_status, &ps_body) != 0) return -1;
    // Taken before the mapping, which may raise *count again through the face features.
    const int end = *count;
    for (int id = first; id < end; ++id)
        if (slots[id].header != nullptr) slots[id].header->layer_number = layer;
    // Needs exploded reading (ditto 0), reference set mode 1 and an occurrence; otherwise the
    // solid stays in the coordinates it was read in.
    if (s.exploded && s.ref_set_mode == 1 && occurrence != NULL_TAG)
        if (const int status = move_occurrence(slots, capacity, first, end, occurrence))
            return status;
    // Holds pointers to c, s and the caller's counters, so it must not outlive this call.
    const Ps_Slot_Pass pass{slots, capacity, count, merge_status, layer, body, &c, &s};
    map_new_slots(pass, first, end, ps_body);
    return 0;
}
