/*
 * Turns a slot that a reader has filled from an NX object into a finished entity. finish_entity_ug
 * reads the object's display once, lets the facet colour and the curve font correct that copy, and
 * then builds the header and colour attributes from it. Name tags and the semantic PMI link
 * follow, since they test the header, the he_id and the count settled before them. Solid and face
 * bodies skip the header step, and only the visibility of their existing header is set.
 * append_tag_ug stands apart and grows a plain list of tags.
 */
#include "nx/read/entities/entity_attributes.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "addin/options/addin_settings.h"
#include "gco/attributes/colour_attributes.h"
#include "gco/attributes/named_attributes.h"
#include "gco/attributes/named_attributes_more.h"
#include "gco/store/attributes.h"
#include "gco/store/drafting_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/memory/store_memory.h"
#include "gco/store/tables/drafting_codes.h"
#include "gco/store/topology_records.h"
#include "geometry/analysis/dimension2_graphics.h"
#include "nx/read/attributes/attribute_rows.h"
#include "nx/read/attributes/part_attributes.h"
#include "nx/read/display_props.h"
#include "nx/read/pmi/stroking/text_box_leaders.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_datums.h"
#include "runtime/messages.h"

namespace {

// What finishing takes from the object's display.
struct Finish_Display {
    int type = 0, subtype = 0, layer = 0, take_it = 0, colour = 0, font = 0, width = 0;
    // Below 0 means no colour: add_colour then writes neither the colour nor its name.
    int rgb = -1;
    // 'n' when take_it is 0, or later when a curve's font is below NX_FONT_MIN.
    char visible = 'y';
};

Finish_Display read_display(tag_t tag, int gco_id)
{
    Finish_Display d;
    ask_object_display_props_ug(tag, &d.type, &d.subtype, &d.layer, &d.take_it, &d.colour, &d.font,
                                &d.width);
    d.visible = d.take_it == 0 ? 'n' : 'y';
    d.rgb = ug_colour_to_rgb(d.colour);
    print_debug_message("INFO : adding colour %d (RGB %d) to gco id %d (NX type %d)\n", d.colour,
                        d.rgb, gco_id, d.type);
    return d;
}

// A facet model read as an fsol2 shows the colour of its first facet.
void take_facet_colour(const GCO_Data& slot, int zid_type, Finish_Display* d)
{
    if (d->type != UF_faceted_model_type || zid_type != GCO_FSOL2) return;
    const GCO_Fsol2* fsol = static_cast<const GCO_Fsol2*>(slot.entity);
    if (fsol == nullptr || fsol->nfac < 1 || fsol->facets == nullptr) return;
    const int colour = fsol->facets[0].colour;
    // A first facet with no colour of its own, or with the one already held, changes nothing.
    // Otherwise only rgb is replaced; the NX index in d->colour stays and still serves the log and
    // the colour name.
    if (colour < 0 || colour == FACET_NO_COLOUR || colour == d->rgb) return;
    d->rgb = colour;
    print_debug_message("INFO : changing colour to RGB %d (facet face colour)\n", colour);
}

bool is_curve_type(int zid_type)
{
    return zid_type == GCO_CONIC || zid_type == GCO_STRING || zid_type == GCO_PCURVE;
}

// Text extents and the stroked PMI's polyline attributes of a dimension.
void add_pmi_extents(tag_t tag, GCO_Data* slots, int gco_id, int semantic, int stroked)
{
    double extents[GCO_DIM_EXTENTS_VALUES];
    // Semantic 0 becomes 1 when the getter returns 0, so both cases share the call below; -1 fails
    // both tests and sets no extents.
    if (semantic == 0 && get_dim_extents_attribute(slots[gco_id].attributes, extents) == 0)
        semantic = 1;
    if (semantic > 0) set_annotation_extents_ug(tag, slots, gco_id);
    if (addin_options.view.pmi_attr == 0 || stroked < 0) return;
    add_pmi_polyline_attributes(0, slots, gco_id);
    char* unicode = nullptr;
    // On 0 the string belongs to this function, which must release it with gco_free.
    if (get_pmi_polyline_unicode_attribute(slots, gco_id, &unicode) == 0) {
        print_debug_message("INFO : pmi_attr unicode = '%s'\n", unicode);
        gco_free(unicode);
    }
}

void add_colour(GCO_Data* slots, int gco_id, const Finish_Display& d)
{
    if (d.rgb < 0) return;
    add_colour_attribute_k_u(slots, gco_id, GCO_COLOUR_SOURCE_RGB, d.rgb, ATTR_KNOWN);
    const std::optional<std::string> name = ask_colour_name_ug(d.colour);
    if (name) add_material_name_attribute(slots, gco_id, name->c_str(), 0);
}

// The header, extents, colour and he_id of an entity the reader made (not of a body, whose
// read-back made them); the count advanced once the slot at it has a header. Relations a reader
// gave the slot (GD&T relationships) are kept for the passes after the loop.
void complete_entity(tag_t tag, GCO_Data* slots, int gco_id, int* count, int zid_type,
                     const Finish_Display& d, int semantic, int stroked)
{
    GCO_Data& slot = slots[gco_id];
    // A header the reader already made is released first, as the assignment below would otherwise
    // leak it.
    if (slot.header != nullptr) free_entity_header(&slot.header);
    slot.header = create_entity_header(GCO_HEADER_FULL, zid_type, d.layer, GCO_REALM_MODEL, 'y',
                                       d.visible, DRAFT_USAGE_NORMAL);
    add_pmi_extents(tag, slots, gco_id, semantic, stroked);
    add_colour(slots, gco_id, d);
    // abs keeps the he_id from being negative for a tag above the int range; add_name_tags passes
    // over negative ones. A tabular note keeps the he_id its slot already has.
    if (d.type != UF_tabular_note_type) slot.he_id = std::abs(static_cast<int>(tag));
    // Moves by one at most. With count 12 and gco_id 12, the header made above takes the count to
    // 13; with count 13 and gco_id 12 the slot is already counted and nothing moves.
    if (count != nullptr && *count >= 0 && *count <= gco_id && slots[*count].header != nullptr)
        ++*count;
}

// The one face of an open solid whose shells hold a single face, as a gco id; -1 otherwise.
int single_face_of(const GCO_Data& slot, int count)
{
    const GCO_Brep* brep = static_cast<const GCO_Brep*>(slot.entity);
    if (brep == nullptr || brep->nshells < 1 || brep->nfaces == nullptr) return -1;
    long faces = 0;
    // Summed over the shells, so the test is on the whole solid: face counts 1 and 1 make 2 and
    // give -1. With a sum of 1, faceid[0] is the only face.
    for (int s = 0; s < brep->nshells; ++s) faces += brep->nfaces[s];
    if (faces != 1 || brep->faceid == nullptr) return -1;
    const int face = brep->faceid[0];
    // The caller writes an attribute at this id, so one outside the slots in use is answered as no
    // face.
    return face >= 0 && face < count ? face : -1;
}

// The NX name as TAG, and for an open solid of one face on that face too.
void add_name_tags(tag_t tag, GCO_Data* slots, int gco_id, int zid_type, int count)
{
    const GCO_Data& slot = slots[gco_id];
    if (slot.he_id < 0 || slot.header == nullptr) return;
    char name[UF_OBJ_NAME_BUFSIZE] = "";
    int length = 0;
    get_object_name_ug(&tag, &length, name);
    if (length == 0) return;
    print_debug_message("Adding NX entity name '%s', (length = %d) as tag attr to gco id %d\n",
                        name, length, gco_id);
    if (add_tag_attribute(slots, gco_id, name) != 0)
        print_error_message("Error - Adding name '%s' as tag attr to gco ent %d\n", name, gco_id);
    if (zid_type != GCO_OPEN_SOLID) return;
    const int face = single_face_of(slot, count);
    if (face < 0) return;
    // A result of -2 is passed over without a message here, while for the entity itself every
    // non-zero result is reported.
    const int added = add_tag_attribute(slots, face, name);
    if (added == 0)
        print_debug_message("Adding NX opensol entity name '%s', as tag attr to gco face id %d\n",
                            name, face);
    else if (added != -2)
        print_error_message("Error - Adding name '%s' as tag attr to gco face ent %d\n", name,
                            face);
}

// The entity points at its semantic PMI record, which then serves it (usage 'g').
void link_semantic_pmi(GCO_Data* slots, int gco_id, int linked, int count)
{
    if (linked <= 0) return;
    add_named_int_attribute(slots, gco_id, GCO_ATTR_LINKED_DIM2_CODE, NX_ATTR_SEMANTIC_PMI_NAME,
                            linked);
    // The attribute above is written for any positive id, but the usage changes only where the id
    // is below the count and its slot has a header.
    if (linked < count && slots[linked].header != nullptr)
        slots[linked].header->usage = DRAFT_USAGE_SERVING;
}

} // namespace

void add_curve_line_style_ug(GCO_Data* slots, int gco_id, int zid_type, int font, int width,
                             char* visible)
{
    if (!is_curve_type(zid_type)) return;
    // Such a curve is hidden and gets no line type attribute. Otherwise font 3 is stored as 3 and
    // font 10 as 1.
    if (font < NX_FONT_MIN) {
        if (visible != nullptr) *visible = 'n';
    } else {
        add_int_attribute_k_u(slots, gco_id, NX_ATTR_LINE_TYPE_CODE, NX_ATTR_LINE_TYPE_NAME,
                              font <= NX_LINE_FONT_STORED_MAX ? font : NX_LINE_FONT_ABOVE_MAX,
                              ATTR_KNOWN);
    }
    if (width >= 0 && width <= NX_LINE_WIDTH_NAMED_MAX) {
        print_debug_message("INFO : curve gco id %d has width %d thin/normal/thick\n", gco_id,
                            width);
    } else if (width >= NX_WIDTH_NUMBERED_MIN && width <= NX_WIDTH_NUMBERED_MAX) {
        print_debug_message("INFO : curve gco id %d has width UF_OBJ_WIDTH_%d\n", gco_id,
                            width - NX_WIDTH_NUMBERED_MIN + 1);
        // The numbered widths index the table from 0: width 7 is logged as UF_OBJ_WIDTH_3 and
        // stored as entry 2, 0.25 mm. A width outside both ranges adds nothing.
        add_double_attribute_k_u(slots, gco_id, NX_ATTR_LINE_WIDTH_CODE, NX_ATTR_LINE_WIDTH_NAME,
                                 NX_LINE_WIDTH_MM[width - NX_WIDTH_NUMBERED_MIN], ATTR_KNOWN);
    }
}

int finish_entity_ug(tag_t tag, GCO_Data* slots, int gco_id, int* count, int zid_type,
                     const char* type_word, int semantic_pmi_id, int stroked_pmi_id,
                     int linked_pmi_id)
{
    if (slots == nullptr || gco_id < 0) return 0;
    Finish_Display d = read_display(tag, gco_id);
    // Has to come before complete_entity, which writes d.rgb as the entity's colour.
    take_facet_colour(slots[gco_id], zid_type, &d);
    // May turn d.visible to 'n', so it runs before the header takes that value.
    add_curve_line_style_ug(slots, gco_id, zid_type, d.font, d.width, &d.visible);
    if (d.type != UF_solid_type && d.type != NX_READ_FACE_BODY_TYPE)
        complete_entity(tag, slots, gco_id, count, zid_type, d, semantic_pmi_id, stroked_pmi_id);
    // Needed for the bodies that skip complete_entity; a header made there already holds this
    // value.
    if (slots[gco_id].header != nullptr) slots[gco_id].header->visible = d.visible;
    log_entity_processed_ug(tag, d.layer, type_word, gco_id, d.colour);
    // Taken after complete_entity has moved the count, so a slot just finished is included.
    // Without a count, the slots up to gco_id are taken as in use.
    const int in_use = count != nullptr ? *count : gco_id + 1;
    if (addin_options.assembly.read_name != 0) add_name_tags(tag, slots, gco_id, zid_type, in_use);
    int added = 0;
    if (addin_options.body.read_attrs != 0) get_ug_attr(slots, gco_id, tag, &added);
    link_semantic_pmi(slots, gco_id, linked_pmi_id, in_use);
    return 0;
}

int append_tag_ug(int tag, int** list, int* count, int* capacity)
{
    if (list == nullptr || count == nullptr || capacity == nullptr || *count < 0) return -1;
    // One cell stays free after every append. With capacity 100, the append at count 98 fits, and
    // the one at count 99 first grows the list to 200. A null list with capacity 0 grows to 100 on
    // its first append.
    if (*count >= *capacity - 1) {
        // Keeps the sum below from overflowing int.
        if (*capacity > INT_MAX - NX_TAG_LIST_GROWTH) return -1;
        const int grown = *capacity + NX_TAG_LIST_GROWTH;
        // Held apart from *list, because realloc leaves the old block valid when it fails and the
        // owner must still be able to free it.
        void* cells = std::realloc(*list, static_cast<size_t>(grown) * sizeof(int));
        if (cells == nullptr) return -1;
        *list = static_cast<int*>(cells);
        *capacity = grown;
    }
    (*list)[(*count)++] = tag;
    return 0;
}
