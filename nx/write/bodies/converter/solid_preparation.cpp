/*
 * Collects from the slots what the later stages need to know about one solid and stores it in an
 * Imported_Solid. prepare_imported_solid sets the type first, because the helpers that take colour
 * and id range branch on it. A missing attribute is no error: the matching has_ flag is simply not
 * set.
 */
#include "nx/write/bodies/converter/solid_preparation.h"

#include <cstdlib>

#include "gco/attributes/colour_attributes.h"
#include "gco/attributes/named_attributes.h"
#include "gco/attributes/transform_settings.h"
#include "gco/store/attributes.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "nx/write/settings/nx_write_environment.h"
#include "nx/write/settings/nx_write_settings.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

// A slot without a header reads as type 0 instead of being dereferenced.
int type_of(const GCO_Data& slot)
{
    return slot.header != nullptr ? static_cast<int>(slot.header->entity_type) : 0;
}

void take_colour(GCO_Data* slots, int count, int id, Imported_Solid* s)
{
    if (s->type == GCO_BREP) {
        const GCO_Block view{slots, count, count, 0};
        // Both start at -1, so has_colour is set only if the call delivers a value of 0 or more; 0
        // itself is a valid colour value.
        int kind = -1, value = -1;
        brep_face_colour(&view, id, &kind, &value);
        if (value > -1) {
            map_catia_colour(kind, value, &s->colour);
            s->has_colour = true;
        }
        return;
    }
    // The attribute's value is a colour of its kind (a CATIA code, a packed RGB, ...), no NX
    // colour number until mapped; a negative one is no colour.
    int kind = 0, value = 0;
    if (get_colour_attribute(slots, id, &kind, &value) == 0 && value > -1) {
        map_catia_colour(kind, value, &s->colour);
        s->has_colour = true;
    }
}

void take_density(GCO_Data* slots, int id, Imported_Solid* s)
{
    int row = 0, code = 0, n = 0;
    char type = '\0';
    // A missing attribute, unreadable information or an empty value list all leave the solid
    // without a density.
    if (find_attribute(slots, id, GCO_ATTR_DENSITY_CODE, &row) != 0 ||
        get_attribute_info(slots, id, row, &code, &type, &n) != 0 || n < 1)
        return;
    // The count is passed by address and checked after the call: the density counts only if it is
    // still 1.
    int one = 1;
    if (type == 'd') {
        double d = 0;
        get_double_attribute_values(slots, id, row, &one, &d);
        s->has_density = one == 1;
        s->density = d;
    } else if (type == 'i') {
        // An integer attribute is accepted too and widened, so a stored 7850 becomes 7850.0.
        int32_t i = 0;
        get_int_attribute_values(slots, id, row, &one, &i);
        s->has_density = one == 1;
        s->density = i;
    }
}

void take_name(GCO_Data* slots, int id, Imported_Solid* s)
{
    // The tag is a heap copy that must be released with free, after name_base has taken its text.
    char* tag = dup_tag_attribute(slots, id);
    if (tag == nullptr) return;
    s->name_base = tag;
    std::free(tag);
    sanitise_name(s->name_base);
    s->has_name = true;
}

void take_id_range(GCO_Data* slots, int count, int id, Imported_Solid* s)
{
    s->tracking = tracking_wanted();
    // The tracking flag is stored for every kind of solid, the id range only for the two types
    // tested here.
    if (!s->tracking || (s->type != GCO_BREP && s->type != GCO_OPEN_SOLID)) return;
    // A failed range query leaves tracking switched on; only the debug line is skipped.
    if (get_brep_id_range(slots, id, &s->lowest, &s->highest, count) != 0) return;
    if (nx_write_environment.debug)
        print_debug_message("<SURF_CHCK> - gco solid %d ranges (%d - %d)\n", id, s->lowest,
                            s->highest);
}

} // namespace

const char* solid_kind_word(int type)
{
    switch (type) {
    case GCO_BREP: return "B-Rep";
    case GCO_FSOL: return "Facetted";
    case GCO_PSOL: return "Primitive";
    case GCO_CSOL: return "CSG";
    default: return nullptr;
    }
}

bool tracking_wanted()
{
    return surf_check != 0 || nx_write_settings.non_assoc == NX_ASSOC ||
           nx_write_settings.write_names != 0;
}

// The id must already be checked against count, since the slot is read without a test. A type
// without a kind word is reported and skips the colour, but the rest of the record is still
// filled, and kind_word is never null for the messages that print it.
void prepare_imported_solid(GCO_Data* slots, int count, int id, Imported_Solid* s)
{
    s->slots = slots;
    s->count = count;
    s->id = id;
    s->type = type_of(slots[id]);
    const char* word = solid_kind_word(s->type);
    if (word == nullptr) {
        print_error_message("ERROR : Invalid Solid type found -- %d\n", s->type);
        run_status.write_status = RUN_STATUS_FAILED;
        word = "";
    } else {
        take_colour(slots, count, id, s);
    }
    s->kind_word = word;
    if (s->type == GCO_BREP) take_density(slots, id, s);
    take_name(slots, id, s);
    take_id_range(slots, count, id, s);
}
