/*
 * Finds or defines the kernel attribute types the bridge uses and attaches colour, translucency,
 * he_id, moniker and GUID table attributes to kernel entities. The type tags are kept in one
 * file-level record tied to the kernel session, and a tag of 0 means the type is unavailable.
 * define_ps_attribute_types has to run in the current session before anything is attached, because
 * the attach functions look no types up themselves. Attribute values are gathered in a Values
 * record and handed to the kernel by create_attribute.
 */
#include "parasolid/bridge/topology/ps_attributes.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "gco/attributes/colour_attributes.h"
#include "gco/attributes/output_prep.h"
#include "gco/attributes/slot_attributes.h"
#include "gco/store/gco_header.h"
#include "gco/store/topology_records.h"
#include "geometry/topology/face_access.h"
#include "parasolid/bridge/bridge_settings.h"
#include "parasolid/bridge/kernel_lists.h"
#include "parasolid/bridge/signal_frame.h"
#include "platform/kernel/kernel_ki.h"
#include "platform/kernel/kernel_pk.h"
#include "platform/kernel/kernel_session.h"
#include "platform/windows/uuid.h"
#include "runtime/messages.h"

namespace {

// The colour kinds whose value is a packed 0xRRGGBB.
constexpr int COLOUR_KIND_RGB_OLD = 9;
constexpr int COLOUR_KIND_RGB = 100;
constexpr double COLOUR_SCALE = 255.0;

Ps_Attribute_Types types{};
// Compared with kernel_session_serial() on entry to the public functions that use the tags.
long types_session = 0; // the kernel session the type tags were found in
// Null selects the platform's generator, so passing null to set_moniker_uuid_source restores it.
int (*uuid_source)(Platform_Uuid*) = nullptr;

// Tags of an earlier kernel session name nothing (or something else) in this one: forgotten.
void follow_kernel_session()
{
    // Same session: the cached tags stay. Otherwise they are zeroed, and attaching is skipped for
    // the types tested against 0 until they are defined again.
    if (types_session == kernel_session_serial()) return;
    types = Ps_Attribute_Types{};
    types_session = kernel_session_serial();
}

int name_length(const char* name)
{
    return static_cast<int>(std::strlen(name));
}

// The tag is cleared before the call, so a failed lookup does not leave an old one behind. Callers
// test both the code and the tag.
int find_type(const char* name, int* tag)
{
    const int length = name_length(name);
    int ifail = 0;
    *tag = 0;
    ps_call(ENDFNM, name, &length, tag, &ifail);
    return ifail;
}

// CRATDF with the three keyed lists (class, owners, fields): its code.
int define_type(const char* name, int cls, const int* owners, int nowners, const int* fields,
                int nfields, int* tag)
{
    // Zero marks a list not yet created. The && chain stops at the first failure, and the cleanup
    // loop then deletes only the lists that exist.
    int lists[3] = {0, 0, 0};
    int ifail = -1;
    if (create_ps_int_list(&cls, 1, &lists[0]) == 0 &&
        create_ps_int_list(owners, nowners, &lists[1]) == 0 &&
        create_ps_int_list(fields, nfields, &lists[2]) == 0) {
        // The keys pair with lists by position: class, owners, fields. Changing one order without
        // the other would describe the type wrongly.
        const int keys[3] = {KI_attkey_class, KI_attkey_owners, KI_attkey_fields};
        const int length = name_length(name), nkeys = 3;
        ps_call(CRATDF, name, &length, &nkeys, keys, lists, tag, &ifail);
    } else {
        // No CRATDF call was made here, so the code comes from the list creation that failed.
        ifail = ps_ifail;
    }
    for (int list : lists) {
        int ignored = 0;
        if (list != 0) ps_call(DELENT, &list, &ignored);
    }
    if (ifail != 0) *tag = 0;
    return ifail;
}

// System types are looked up but never defined here. A tag already held is kept, so a repeated
// call in one session costs no lookup; after a failure the tag stays 0 and the next call tries
// again.
void find_system_type(const char* name, const char* what, int* tag)
{
    if (*tag != 0) return;
    const int ifail = find_type(name, tag);
    if (ifail != 0 || *tag == 0) {
        *tag = 0;
        print_error_message("Error %d attempting to get %s attribute tag\n", ifail, what);
    }
}

// The he_id and moniker types may sit on faces, edges and vertices; the body types take bodies
// only.
const int topology_owners[3] = {KI_class_face, KI_class_edge, KI_class_vertex};
const int body_owner[1] = {KI_class_body};

// Looks the type up before defining it, since it may already exist in the session. If both steps
// fail, the tag is 0 and attach_he_id does nothing, so the failure costs the attributes and not
// the transfer.
void define_he_id()
{
    const int found = find_type(PS_ATTR_HE_ID, &types.he_id);
    if (found == 0 && types.he_id != 0) return;
    const int field = KI_field_integer;
    const int defined =
        define_type(PS_ATTR_HE_ID, KI_attclass_simple, topology_owners, 3, &field, 1, &types.he_id);
    if (defined == 0) return;
    print_error_message("Error %d attempting to get %s attribute tag\n", found, PS_ATTR_HE_ID);
    print_error_message("Error %d creating attr type def for %s \n", defined, PS_ATTR_HE_ID);
    print_error_message("<ATTR> - NOTE. Face/Edge %s attributes will NOT be stored\n",
                        PS_ATTR_HE_ID);
}

// A body type: found, else defined; its failure told in three lines, its presence noted.
void define_body_type(const char* name, int cls, const int* fields, int nfields, int* tag)
{
    const int found = find_type(name, tag);
    if (found != 0 || *tag == 0) {
        // The body class and field layout are used only when the lookup finds nothing; an existing
        // type is taken as it is.
        const int defined = define_type(name, cls, body_owner, 1, fields, nfields, tag);
        if (defined != 0) {
            print_error_message("Error %d attempting to get %s attribute tag\n", found, name);
            print_error_message("Error %d creating attr type def for %s\n", defined, name);
            print_error_message("<ATTR> - NOTE. Body %s attributes will NOT be stored\n", name);
            return;
        }
    }
    if (ps_kwl_debug)
        print_info_message("<ATTR> - NOTE. Body %s attributes are being stored\n", name);
}

void define_moniker_data()
{
    const int found = find_type(PS_ATTR_MONIKER_DATA, &types.moniker_data);
    if (found == 0 && types.moniker_data != 0) return;
    // Two integers and one string: attach_moniker must fill the same counts.
    const int fields[3] = {KI_field_integer, KI_field_integer, KI_field_string};
    if (define_type(PS_ATTR_MONIKER_DATA, KI_attclass_moniker, topology_owners, 3, fields, 3,
                    &types.moniker_data) == 0)
        return;
    print_error_message("Error %d attempting to get %s attribute tag\n", found,
                        PS_ATTR_MONIKER_DATA);
    print_error_message("<ATTR> - NOTE. face %s attributes will NOT be stored\n",
                        PS_ATTR_MONIKER_DATA);
}

} // namespace

const Ps_Attribute_Types& ps_attribute_types()
{
    follow_kernel_session();
    return types;
}

// Clears the tags but not the recorded session, so within the same session they stay 0 until
// define_ps_attribute_types runs again.
void reset_ps_attribute_types()
{
    types = Ps_Attribute_Types{};
}

void set_moniker_uuid_source(int (*source)(Platform_Uuid* uuid))
{
    uuid_source = source;
}

// Missing types are reported and leave their tag at 0; the result is 0 regardless. The session
// check comes first, as clearing the record later would wipe tags just found.
int define_ps_attribute_types()
{
    follow_kernel_session();
    types.he_id = 0;
    find_system_type(PS_ATTR_COLOUR, "COLOUR", &types.colour);
    find_system_type(PS_ATTR_TRANSLUCENCY, "TRANSLUCENCY", &types.translucency);
    define_he_id();
    const int body_fields[2] = {KI_field_integer, KI_field_integer};
    define_body_type(PS_ATTR_BODY_ID, KI_attclass_body_id, body_fields, 2, &types.body_id);
    const int guid_fields[3] = {KI_field_string, KI_field_string, KI_field_integer};
    define_body_type(PS_ATTR_GUID_TABLE, KI_attclass_moniker, guid_fields, 3, &types.guid_table);
    define_moniker_data();
    return 0;
}

// The returned text comes from strdup and belongs to the caller, who releases it with free. When
// generation or conversion fails, the fixed fallback text is returned instead, so different bodies
// can then share it.
char* create_moniker_uuid()
{
    Platform_Uuid uuid;
    const int made = uuid_source != nullptr ? uuid_source(&uuid) : platform_uuid_create(&uuid);
    if (made != 0) {
        print_error_message("ERROR : %d generating UUID for monikers\n", made);
        return strdup(PS_FALLBACK_UUID);
    }
    char text[PLATFORM_UUID_TEXT_LENGTH + 1];
    const int converted = platform_uuid_to_string(&uuid, text);
    if (converted != 0) {
        print_error_message("ERROR : %d converting UUID to string for monikers\n", converted);
        return strdup(PS_FALLBACK_UUID);
    }
    return strdup(text);
}

namespace {

// One attribute's values, kept by kind as CREATT takes them. The counts must match the fields of
// the type. Strings lie end to end in chars without separators, and lengths says where each one
// stops.
struct Values {
    int nints = 0;
    int ints[2] = {0, 0};
    int nreals = 0;
    double reals[3] = {0, 0, 0};
    int nstrings = 0;
    int lengths[2] = {0, 0};
    std::string chars;
};

int create_attribute(int entity, int type, const Values& v)
{
    // The total length is taken from chars, so it has to equal the sum of the lengths in use.
    const int nchars = static_cast<int>(v.chars.size());
    int attribute = 0, ifail = 0;
    ps_call(CREATT, &entity, &type, &v.nints, v.ints, &v.nreals, v.reals, &v.nstrings, v.lengths,
            &nchars, v.chars.c_str(), &attribute, &ifail);
    return ifail;
}

int attach_guid_table(int body)
{
    char* uuid = create_moniker_uuid();
    Values v;
    v.nints = 1;
    v.nstrings = 2;
    // The UUID is wrapped in braces: a text of 36 characters gives a first length of 38.
    v.chars = std::string("{") + uuid + "}";
    // Must be measured before the owner name is appended, or the first string would swallow the
    // second.
    v.lengths[0] = static_cast<int>(v.chars.size());
    v.lengths[1] = name_length(PS_GUID_TABLE_OWNER);
    v.chars += PS_GUID_TABLE_OWNER;
    std::free(uuid);
    const int ifail = create_attribute(body, types.guid_table, v);
    if (ifail != 0)
        print_error_message("Error %d attaching body MONIKER/GUID_TABLE_ATTRIB attribute\n", ifail);
    return ifail;
}

// The value goes into the second integer; the first keeps its 0.
int attach_moniker(int face, int value)
{
    Values v;
    v.nints = 2;
    v.ints[1] = value;
    v.nstrings = 1;
    const int ifail = create_attribute(face, types.moniker_data, v);
    if (ifail != 0)
        print_error_message("Error %d attaching face MONIKER/MONIKER_DATA_ATTRIB attribute\n",
                            ifail);
    return ifail;
}

int attach_colour(GCO_Block* block, int id, int tag, int* last)
{
    int kind = 0, packed = 0;
    // Entities without a colour, colour kinds that are not packed RGB and a missing type are
    // passed over quietly, leaving last untouched.
    if (get_colour_attribute(block->gco_data, id, &kind, &packed) != 0 || types.colour == 0 ||
        (kind != COLOUR_KIND_RGB_OLD && kind != COLOUR_KIND_RGB))
        return 0;
    int32_t rgb[3];
    unpack_rgb(packed, rgb);
    Values v;
    v.nreals = 3;
    // The kernel attribute takes reals from 0 to 1 where the block holds components up to 255: 51
    // becomes 0.2 and 255 becomes 1.0.
    for (int i = 0; i < 3; ++i) v.reals[i] = rgb[i] / COLOUR_SCALE;
    *last = create_attribute(tag, types.colour, v);
    if (*last != 0) {
        print_error_message("Error %d attaching face colour attribute\n", *last);
    } else if (ps_kwl_debug) {
        print_info_message(
            ">> DIAGS >> Face (gco_id %d), he_id %d has colour attributes attached\n", id,
            block->gco_data[id].he_id);
        print_info_message(">> DIAGS >>   RGB values %d %d %d\n", rgb[0], rgb[1], rgb[2]);
        print_info_message("                        (%f %f %f)\n", v.reals[0], v.reals[1],
                           v.reals[2]);
    }
    return 0;
}

void attach_translucency(GCO_Block* block, int id, int tag, int* last)
{
    double opacity = 0.0;
    if (types.translucency == 0 ||
        get_material_attribute(block->gco_data, id, &opacity, GCO_OPACITY) != 0)
        return;
    Values v;
    v.nreals = 1;
    // The block stores opacity and the kernel translucency, its complement: opacity 0.25 is
    // attached as 0.75.
    v.reals[0] = 1.0 - opacity;
    *last = create_attribute(tag, types.translucency, v);
    if (*last != 0)
        print_error_message("Error %d attaching face colour attribute\n", *last);
    else if (ps_kwl_debug)
        print_info_message(">> DIAGS >> Face (gco_id %d), he_id %d has translucency (%f) attribute "
                           "attached\n",
                           id, block->gco_data[id].he_id, v.reals[0]);
}

void attach_he_id(GCO_Block* block, int id, int tag, int* last)
{
    if (types.he_id == 0) return;
    Values v;
    v.nints = 1;
    // Carries the he_id of the block's slot onto the kernel entity, so it can be traced back from
    // its tag.
    v.ints[0] = block->gco_data[id].he_id;
    *last = create_attribute(tag, types.he_id, v);
    if (*last != 0)
        print_error_message("Error %d attaching KWL/HE_ID attribute\n", *last);
    else if (ps_kwl_debug)
        print_info_message(
            "<ATTR> - entity (gco_id %d), he_id (%d) attribute attached to PS tag %d\n", id,
            v.ints[0], tag);
}

// The face's moniker: its surface's he_id (face_monikers: its own), or that slot's gco id when
// the he_id is 0 or less.
int face_moniker_value(GCO_Block* block, int id, const GCO_Face* face)
{
    // The setting surface_monikers picks the slot. A surface id outside the block falls back to
    // the face's own gco id, which also keeps the lookup below in range. For example, surface 12
    // with he_id 340 gives 340, and with he_id 0 gives 12.
    const int source = surface_monikers ? face->surfid : id;
    if (source < 0 || source >= block->num_ents) return id;
    const int he_id = block->gco_data[source].he_id;
    return he_id > 0 ? he_id : source;
}

} // namespace

// The entity's type decides what is attached: faces can receive colour, translucency, he_id and
// moniker, edges and vertices the he_id, breps and open solids the GUID table. The result is the
// code of the last creation tried, or 0 when none was. Failures are also printed where they occur.
int attach_ps_attributes(GCO_Block* block, int gco_id, int tag)
{
    follow_kernel_session();
    const int type = block_entity_type(block, gco_id);
    int last = 0;
    if (type == GCO_FACE) {
        attach_colour(block, gco_id, tag, &last);
        attach_translucency(block, gco_id, tag, &last);
    }
    if (type == GCO_FACE || type == GCO_EDGE || type == GCO_VERTEX)
        attach_he_id(block, gco_id, tag, &last);
    if (type == GCO_FACE && types.moniker_data != 0)
        last = attach_moniker(
            tag, face_moniker_value(block, gco_id,
                                    static_cast<const GCO_Face*>(block->gco_data[gco_id].entity)));
    // Each call makes a new UUID, so the table identifies this body and not the block it came
    // from.
    if ((type == GCO_BREP || type == GCO_OPEN_SOLID) && types.guid_table != 0)
        last = attach_guid_table(tag);
    return last;
}

// Gives monikers to a body straight from the kernel, with no block behind it: the faces are
// reached through the body's shells, and then the body gets its GUID table. Without the moniker
// type it does nothing and returns 0.
int attach_moniker_attributes(int body)
{
    follow_kernel_session();
    if (types.moniker_data == 0) return 0;
    int n_shells = 0;
    PK_SHELL_t* shells = nullptr;
    if (pk_call(PK_BODY_ask_shells, body, &n_shells, &shells) != 0) {
        print_info_message("Failed to retrieve shells for body %d.\n", body);
        return -1;
    }
    for (int s = 0; s < n_shells; ++s) {
        int n_faces = 0;
        PK_FACE_t* faces = nullptr;
        PK_LOGICAL_t* orients = nullptr;
        if (pk_call(PK_SHELL_ask_oriented_faces, shells[s], &n_faces, &faces, &orients) != 0) {
            print_info_message("Failed to retrieve faces for for shell %d in body %d.\n", shells[s],
                               body);
            // The shell array is ours to release, also on this early way out. Faces of earlier
            // shells keep the monikers they already have.
            PK_MEMORY_free(shells);
            return -1;
        }
        // With no gco id or he_id at hand, the face's own tag serves as its moniker value. A
        // failed attachment is printed and the loop goes on.
        for (int f = 0; f < n_faces; ++f) attach_moniker(faces[f], faces[f]);
        // The faces and orientations are allocated afresh for each shell, so both are released
        // before the next one. The orientations are not used.
        PK_MEMORY_free(faces);
        PK_MEMORY_free(orients);
    }
    PK_MEMORY_free(shells);
    return attach_guid_table(body);
}
