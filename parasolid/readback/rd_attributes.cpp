/*
 * Looks up system attributes on kernel entities by type name and turns their reals into a packed
 * colour, a translucency or a density in model units. The readers go the same way: the name gives
 * a type definition, definition and entity give an attribute, and the attribute is output as lists
 * that are copied out and deleted. Colour needs three reals, the other two values take the first.
 * A type or attribute that does not exist is an ordinary answer of -1 without a message. A second
 * walk, through a table of integer attributes, serves diagnostics alone and does not change the
 * colour returned.
 */
#include "parasolid/readback/rd_attributes.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "parasolid/bridge/bridge_settings.h"
#include "parasolid/bridge/readback_settings.h"
#include "parasolid/bridge/signal_frame.h"
#include "parasolid/readback/readback_support.h"
#include "platform/kernel/kernel_ki.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

constexpr int MAX_STRING_CHARS = 30;
// units_factor is compared with this within 0.001, so 25.4005 still counts as an inch model.
constexpr double INCH_MM = 25.4;
constexpr double POUNDS_PER_KG = 2.205;

// The entity's attribute of the named type: 1 found, 0 none (silently), -1 when the type cannot
// be looked up (told with type_failed unless that is null).
int find_attribute_of(int entity, const char* name, const char* type_failed, int* attribute)
{
    const int length = static_cast<int>(std::strlen(name));
    int definition = 0, ifail = 0;
    if (ps_call(ENDFNM, name, &length, &definition, &ifail) != 0) {
        if (type_failed != nullptr) print_error_message(type_failed, ifail);
        return -1;
    }
    // A zero definition means the session does not know the type, so the entity cannot carry it.
    if (definition == 0) return 0;
    *attribute = 0;
    // A failing IDATEN is answered like a missing attribute and its code is dropped;
    // report_integer_attribute does report it.
    if (ps_call(IDATEN, &entity, &definition, attribute, &ifail) != 0 || *attribute == 0) return 0;
    return 1;
}

// The reals of an attribute. 0, or -1 after the message of the failing step.
int attribute_reals(int attribute, std::vector<double>* reals)
{
    int ints = 0, real_list = 0, strings = 0, ifail = 0;
    if (ps_call(OUTATT, &attribute, &MAX_STRING_CHARS, &ints, &real_list, &strings, &ifail) != 0) {
        print_error_message("Error %d outputting attribute\n", ifail);
        return -1;
    }
    // Only the reals are wanted. With the other two lists gone here, the exits below have just
    // real_list to account for.
    drop_kernel_entity(ints);
    drop_kernel_entity(strings);
    int count = 0;
    if ((ifail = count_list(real_list, &count)) != 0) {
        drop_kernel_entity(real_list);
        print_error_message("Error %d counting items in list\n", ifail);
        return -1;
    }
    // take_real_list takes the list over, so it is not dropped after this call, unlike in the
    // count failure above.
    if ((ifail = take_real_list(real_list, count, reals)) != 0) {
        print_error_message("Error %d getting real item from list\n", ifail);
        return -1;
    }
    return 0;
}

// The first real of the entity's attribute of the type; false when there is none.
bool first_real(int entity, const char* name, const char* type_failed, double* value)
{
    int attribute = 0;
    if (find_attribute_of(entity, name, type_failed, &attribute) != 1) return false;
    std::vector<double> reals;
    // An attribute whose list of reals is empty counts as absent.
    if (attribute_reals(attribute, &reals) != 0 || reals.empty()) return false;
    *value = reals[0];
    return true;
}

// The five failure texts take the kernel's code, count_line the length of the list and value_line
// its first integer, so a new entry needs exactly one %d in each of them.
struct Diagnostic_Texts {
    const char* name;
    const char* type_failed;
    const char* attribute_failed;
    const char* output_failed;
    const char* count_failed;
    const char* item_failed;
    const char* count_line;
    const char* value_line;
};

const Diagnostic_Texts diagnostics[] = {
    {"MONIKER/MONIKER_DATA_ATTRIB",
     "Error %d attempting to get MONIKER/MONIKER_DATA_ATTRIB attribute type tag\n",
     "Error %d attempting to get MONIKER/MONIKER_DATA_ATTRIB attribute tag\n",
     "Error %d outputting attribute MONIKER/MONIKER_DATA_ATTRIB \n",
     "Error %d counting items in MONIKER/MONIKER_DATA_ATTRIB list\n",
     "Error %d getting item from MONIKER/MONIKER_DATA_ATTRIB list\n",
     "%d items in MONIKER/MONIKER_DATA_ATTRIB list\n", "MONIKER/MONIKER_DATA_ATTRIB value is %d\n"},
    {"JT_ENTITY_PROP", "Error %d attempting to get JT_ENTITY_PROP attribute type tag\n",
     "Error %d attempting to get JT_ENTITY_PROP attribute tag\n",
     "Error %d outputting attribute JT_ENTITY_PROP \n",
     "Error %d counting items in JT_ENTITY_PROP list\n",
     "Error %d getting item from JT_ENTITY_PROP list\n", "%d items in JT_ENTITY_PROP list\n",
     "JT_ENTITY_PROP value is %d\n"},
    {"JT_INDEX", "Error %d attempting to get JT_INDEX attribute type tag\n",
     "Error %d attempting to get JT_INDEX attribute tag\n",
     "Error %d outputting attribute JT_INDEX \n", "Error %d counting items in JT_INDEX list\n",
     "Error %d getting item from list\n", "%d items in JT_INDEX list\n", "JT_INDEX value is %d\n"},
    {"XT_ENTITY_ID", "Error %d attempting to get XT_ENTITY_ID attribute type tag\n",
     "Error %d attempting to get XT_ENTITY_ID attribute tag\n",
     "Error %d outputting attribute XT_ENTITY_ID \n",
     "Error %d counting items in XT_ENTITY_ID list\n", "Error %d getting item from list\n",
     "%d items in XT_ENTITY_ID list\n", "XT_ENTITY_ID value is %d\n"},
};

void report_integer_attribute(int entity, const Diagnostic_Texts& t)
{
    const int length = static_cast<int>(std::strlen(t.name));
    int definition = 0, attribute = 0, ifail = 0;
    if (ps_call(ENDFNM, t.name, &length, &definition, &ifail) != 0) {
        print_error_message(t.type_failed, ifail);
        return;
    }
    if (definition == 0) return;
    if (ps_call(IDATEN, &entity, &definition, &attribute, &ifail) != 0) {
        print_error_message(t.attribute_failed, ifail);
        return;
    }
    if (attribute == 0) return;
    int ints = 0, reals = 0, strings = 0, count = 0;
    if (ps_call(OUTATT, &attribute, &MAX_STRING_CHARS, &ints, &reals, &strings, &ifail) != 0) {
        print_error_message(t.output_failed, ifail);
        return;
    }
    drop_kernel_entity(reals), drop_kernel_entity(strings);
    if ((ifail = count_list(ints, &count)) != 0) {
        drop_kernel_entity(ints);
        print_error_message(t.count_failed, ifail);
        return;
    }
    if (count == 0) return drop_kernel_entity(ints);
    std::vector<int> values;
    // One integer is enough for value_line, though count_line tells the full length. The empty
    // list was turned away above, so values[0] exists.
    if ((ifail = take_int_list(ints, 1, &values)) != 0) {
        print_error_message(t.item_failed, ifail);
        return;
    }
    print_info_message(t.count_line, count);
    print_info_message(t.value_line, values[0]);
}

} // namespace

int read_ps_face_colour(int entity)
{
    int attribute = 0;
    if (find_attribute_of(entity, "SDL/TYSA_COLOUR",
                          "Error %d attempting to get COLOUR attribute type tag\n",
                          &attribute) != 1)
        return -1;
    std::vector<double> rgb;
    if (attribute_reals(attribute, &rgb) != 0 || rgb.size() < 3) return -1;
    // The casts cut off, they do not round: reals 1.0, 0.5, 0.0 give 255, 127, 0 and so 0xFF7F00.
    // The bytes stay apart only while the reals lie between 0 and 1.
    const int packed = static_cast<int>(255 * rgb[0]) * 65536 +
                       static_cast<int>(255 * rgb[1]) * 256 + static_cast<int>(255 * rgb[2]);
    if (jt_read_diags)
        for (const Diagnostic_Texts& t : diagnostics) report_integer_attribute(entity, t);
    return packed;
}

double read_ps_face_translucency(int face)
{
    double t = 0;
    if (!first_real(face, "SDL/TYSA_TRANSLUCENCY",
                    "Error %d attempting to get TRANSLUCENCY attribute type tag\n", &t))
        return -1;
    return t;
}

int read_ps_body_density(int body, double* density)
{
    double d = 0;
    // The null text keeps a failing type lookup silent; the caller just gets -1 and *density stays
    // as it was.
    if (!first_real(body, "SDL/TYSA_DENSITY", nullptr, &d)) return -1;
    // An inch model with scale_factor 39.37 gives c of about 27675, so 7850 becomes about 0.2837.
    // A model in other units with scale_factor 1000 gives c = 1000000, so 7850 becomes 0.00785.
    const double c = std::fabs(units_factor - INCH_MM) <= 0.001
                         ? scale_factor * scale_factor * scale_factor / POUNDS_PER_KG
                         : scale_factor * scale_factor;
    *density = d / c;
    return 0;
}
