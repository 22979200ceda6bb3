/*
 * Settles how an entity looks in NX, in two halves around the creation of its object. Before
 * creation, the layer tables may move the entity to another layer and change NX's default creation
 * width and font; what was changed is recorded in a Nx_Creation_Defaults. After creation, that
 * record and the entity's own attributes decide the colour, name, blanking, width and font of the
 * new object, and the attributes are written last. The creation defaults are global to the NX
 * session, so the record from the first half must reach the second half, or
 * restore_creation_defaults, before the next entity is made.
 */
#include "nx/write/driver/entity_appearance.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "gco/attributes/colour_attributes.h"
#include "gco/store/records.h"
#include "nx/write/attributes/entity_attributes.h"
#include "nx/write/driver/pending_writers.h"
#include "nx/write/driver/process_entity.h"
#include "nx/write/mapping/nx_mapping_files.h"
#include "nx/write/settings/nx_write_environment.h"
#include "nx/write/settings/nx_write_run.h"
#include "nx/write/settings/nx_write_settings.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_uf.h"
#include "runtime/messages.h"

namespace {

// Both ends are accepted; apply_font_attribute ignores a font outside them and leaves the object's
// font as it is.
constexpr int LINE_FONT_MIN = 0, LINE_FONT_MAX = 7;
// Stands for "no colour to set": apply_dimension_colours makes no colour call when it ends up with
// this value.
constexpr int NO_COLOUR = -1;
// LINE_WIDTH_MM below the table takes the width of 0.7 mm, not the thinnest.
constexpr int NX_WIDTH_BELOW_TABLE = 10;

const Nx_Write_Environment& env()
{
    return nx_write_environment;
}

// Guards the lookups in the layer tables, which are indexed directly by layer number.
bool in_table(int layer)
{
    return layer >= 0 && layer < NX_LAYER_TABLE_SIZE;
}

// Rewrites the layer in the entity's header, so the change outlasts the creation of the object and
// the width and font lookups that follow use the new layer. If layer 5 is mapped to 12, the width
// is taken from entry 12.
void map_layer(GCO_Header& h)
{
    const Nx_Mapping_Tables& t = nx_mapping_tables;
    if (!t.layer_map_on || !in_table(h.layer_number)) return;
    const int target = t.layer_map[h.layer_number];
    if (target == h.layer_number) return;
    if (env().debug) print_debug_message("INFO : layer %d mapped to %d\n", h.layer_number, target);
    h.layer_number = target;
}

void apply_layer_width(const GCO_Header& h, int id, Nx_Creation_Defaults* d)
{
    const Nx_Mapping_Tables& t = nx_mapping_tables;
    if (!t.layer_width_on || !in_table(h.layer_number)) return;
    const int entry = t.layer_width[h.layer_number];
    if (entry == NX_LAYER_TABLE_NONE) return;
    int colour = 0, font = 0, width = 0;
    // The old width is asked for first and the flag is raised only if both calls succeed, so a
    // restore never writes back a width that was not read.
    if (UF_OBJ_ask_def_cre_settings(&colour, &font, &width) == 0 &&
        UF_OBJ_set_def_cre_width(entry) == 0) {
        d->width_changed = true;
        d->saved_width = width;
        d->width = entry;
        if (env().debug)
            print_debug_message(
                "INFO : Default create width set to '%s' prior to gco id %d creation\n",
                layer_width_label(entry), id);
    }
    // Dimensions get the width through their preferences as well, whether or not the default
    // creation width could be changed.
    if (h.entity_type == GCO_DIMENSION2) set_dim_width_prefs_ug(entry);
}

// The font table applies only in qex runs, and only to model entities of normal usage; the width
// table has no such limits.
void apply_layer_font(const GCO_Header& h, int id, Nx_Creation_Defaults* d)
{
    const Nx_Mapping_Tables& t = nx_mapping_tables;
    if (nx_write_settings.qex == 0 || !t.layer_font_on || h.realm != GCO_REALM_MODEL ||
        h.usage != GCO_USAGE_NORMAL || !in_table(h.layer_number))
        return;
    const int entry = t.layer_font[h.layer_number];
    if (entry == NX_LAYER_TABLE_NONE) return;
    int colour = 0, font = 0, width = 0;
    if (UF_OBJ_ask_def_cre_settings(&colour, &font, &width) != 0) return;
    if (UF_OBJ_set_def_cre_line_font(entry) != 0) return;
    // Unlike the width, the new font is not kept in the record, because it is not applied to the
    // finished object again.
    d->font_changed = true;
    d->saved_font = font;
    if (env().debug)
        print_debug_message("INFO : Default create linefont set to '%d' prior to gco id %d "
                            "creation\n",
                            entry, id);
}

// Null for anything that is not a GCO_DIMENSION2, so callers can test for a dimension and get its
// data in one step.
const GCO_Dimension2* dimension2_of(GCO_Data* slots, int id)
{
    return slots[id].header->entity_type == GCO_DIMENSION2
               ? static_cast<const GCO_Dimension2*>(slots[id].entity)
               : nullptr;
}

// Does nothing unless the variable is set; an entity without a colour then keeps the one NX gave
// it.
void set_default_no_colour(tag_t tag, int id)
{
    if (!env().def_no_colour.set) return;
    const int colour = std::atoi(env().def_no_colour.c_str());
    if (report_uf_failure("no colour - UF_OBJ_set_color", UF_OBJ_set_color(tag, colour)) == 0 &&
        env().debug)
        print_debug_message("<INFO> - Entity %d with no colour, has had its colour set to %d\n", id,
                            colour);
}

// The COLOUR attribute mapped to NX; the colour read (NO_COLOUR when none) for the qex steps.
int apply_colour(GCO_Data* slots, int id, tag_t tag)
{
    int kind = 0, value = 0;
    // The default colour set here is not reported back: the caller still gets NO_COLOUR, so a
    // later step that keeps the read colour leaves this default in place.
    if (get_colour_attribute(slots, id, &kind, &value) != 0) {
        set_default_no_colour(tag, id);
        return NO_COLOUR;
    }
    const GCO_Dimension2* d = dimension2_of(slots, id);
    // Entities other than dimensions take their colour here, but of the dimensions only rendered
    // ones do. The rest return NO_COLOUR and are left to apply_dimension_colours.
    const bool takes_colour = d == nullptr || d->dim_type == DIM2_KIND_RENDERED_TEXT ||
                              d->dim_type == DIM2_KIND_RENDERED_DIM ||
                              d->sub_type == DIM2_SUB_RENDERED;
    UF_OBJ_disp_props_t props;
    // The properties themselves are not used; the call only tests that the object has display
    // properties before a colour is set on it.
    if (!takes_colour || UF_OBJ_ask_display_properties(tag, &props) != 0 || value < 0)
        return NO_COLOUR;
    int colour = 0;
    map_catia_colour(kind, value, &colour);
    report_uf_failure("UF_OBJ_set_color", UF_OBJ_set_color(tag, colour));
    return colour;
}

// set_ent_name_ug is the fallback in three cases: there is no name, nothing is left of it after
// cleaning, or NX refuses it.
void apply_name(tag_t tag, const char* name)
{
    if (name != nullptr) {
        std::string clean = name;
        sanitise_name(clean);
        if (!clean.empty() && UF_OBJ_set_name(tag, clean.c_str()) == 0) return;
    }
    set_ent_name_ug(tag);
}

void ask_nx_type(tag_t tag, int* type, int* subtype)
{
    *type = *subtype = 0;
    UF_OBJ_ask_type_and_subtype(tag, type, subtype);
    if (env().debug) print_debug_message("INFO : Dimension type %d, stype %d\n", *type, *subtype);
}

// The qex colours of dimensions (assorted parts, point-associative, associative) and labels.
void apply_dimension_colours(GCO_Data* slots, int id, tag_t tag, int read_colour)
{
    // For a dimension that is not text, assorted parts come first, then the retained colour of the
    // model, then point-associative or associative. An object that NX did not make as a dimension
    // keeps its colour.
    const GCO_Dimension2* d = dimension2_of(slots, id);
    if (d == nullptr || nx_write_settings.qex == 0) return;
    const Nx_Write_Run& r = nx_write_run;
    int type = 0, subtype = 0, colour = NO_COLOUR;
    if (d->dim_type != DIM2_TEXT) {
        ask_nx_type(tag, &type, &subtype);
        if (type != UF_dimension_type) return;
        if (subtype == UF_dim_assorted_parts_subtype)
            colour = r.dim_assorted_colour;
        else if (env().retain_dim_colour)
            colour = read_colour;
        else
            colour = is_pt_assoc_dim_ug(tag) ? r.dim_pt_assoc_colour : r.dim_assoc_colour;
    } else {
        // Text labels are touched only on request; one that is not an assorted-parts dimension
        // gets the colour read earlier, which may be none.
        if (!env().label_assorted_green) return;
        ask_nx_type(tag, &type, &subtype);
        const bool assorted = type == UF_dimension_type && subtype == UF_dim_assorted_parts_subtype;
        colour = assorted ? r.dim_assorted_colour : read_colour;
    }
    if (colour != NO_COLOUR) report_uf_failure("UF_OBJ_set_color", UF_OBJ_set_color(tag, colour));
}

// The layer's width on the object, then the default creation width back.
void apply_layer_width_to_object(tag_t tag, int id, Nx_Creation_Defaults* d)
{
    int type = 0, subtype = 0, displayable = 0;
    UF_OBJ_ask_type_and_subtype(tag, &type, &subtype);
    UF_OBJ_disp_props_t props;
    if (UF_OBJ_is_type_displayable(type, &displayable) == 0 && displayable) {
        // The width is set only where it differs from the layer's entry, which saves a call when
        // the object already took the creation default.
        if (UF_OBJ_ask_display_properties(tag, &props) == 0 && props.line_width != d->width) {
            report_uf_failure("UF_OBJ_set_line_width", UF_OBJ_set_line_width(tag, d->width));
            if (env().debug)
                print_debug_message("INFO : line width set to '%s'\n", layer_width_label(d->width));
        }
    } else if (env().debug) {
        print_debug_message("INFO : Entity %d , type %d is not displayable\n", id, type);
    }
    // Done for objects that cannot be displayed too, since the default was changed before the
    // object's type was known.
    restore_creation_defaults(d);
}

bool is_wire(int type)
{
    return type == GCO_CONIC || type == GCO_STRING || type == GCO_PCURVE;
}

// The last LINE_WIDTH_MM row wins over the last LINE_WIDTH row.
void apply_width_attributes(GCO_Data* slots, int id, tag_t tag)
{
    const GCO_Attributes* a = slots[id].attributes;
    bool have_mm = false, have_code = false;
    double mm = 0.0;
    int code = 0;
    for (int i = 0; a != nullptr && i < a->count; ++i) {
        const GCO_Attribute& row = a->rows[i];
        // Rows without a value are passed over here, so the reads of values[0] below are valid.
        // The name and the value type must both match: a width in millimetres stored as an integer
        // is ignored.
        if (row.code != NX_ATTR_LINE_WIDTH || row.nvalues < 1 || row.values == nullptr) continue;
        if (std::strcmp(row.name, NX_LINE_WIDTH_MM_NAME) == 0 &&
            row.value_type == GCO_VALUE_DOUBLE) {
            have_mm = true;
            mm = row.values[0].d;
        } else if (std::strcmp(row.name, NX_LINE_WIDTH_NAME) == 0 &&
                   row.value_type == GCO_VALUE_INT) {
            have_code = true;
            code = row.values[0].i;
        }
    }
    if (have_mm) {
        report_uf_failure("UF_OBJ_set_line_width (mm)",
                          UF_OBJ_set_line_width(tag, nx_width_of_millimetres(mm)));
    } else if (have_code && code >= 0) {
        // A negative code sets nothing, while a value in millimetres is always applied, whatever
        // its size.
        report_uf_failure("UF_OBJ_set_line_width",
                          UF_OBJ_set_line_width(tag, nx_width_of_code(code)));
    }
}

void apply_font_attribute(GCO_Data* slots, int id, tag_t tag)
{
    int row = 0, code = 0, n = 0;
    char value_type = 0;
    if (find_attribute(slots, id, NX_ATTR_LINE_FONT, &row) != 0 ||
        get_attribute_info(slots, id, row, &code, &value_type, &n) != 0 ||
        value_type != GCO_VALUE_INT || n != 1)
        return;
    // The count passed in is the room in font, one value; the check above has already made sure
    // that the attribute holds exactly one.
    int32_t font = 0;
    int count = 1;
    if (get_int_attribute_values(slots, id, row, &count, &font) != 0) return;
    if (font < LINE_FONT_MIN || font > LINE_FONT_MAX) return;
    report_uf_failure("UF_OBJ_set_font for line", UF_OBJ_set_font(tag, font));
}

bool has_attributes(const GCO_Data& s)
{
    return s.attributes != nullptr && s.attributes->count > 0 && s.attributes->rows != nullptr;
}

void apply_attributes(GCO_Data* slots, int count, int id, tag_t* tag)
{
    if (!has_attributes(slots[id])) return;
    if (nx_mapping_tables.valid_attrs_read) write_entity_attributes_ug(slots, id, tag);
    // The writer called just above may delete the object and clear the tag, so the tag and the
    // object's status are tested before more attributes are written to it.
    if (nx_write_settings.write_attrs == NX_WRITE_ATTRS_NONE || *tag == NULL_TAG ||
        UF_OBJ_ask_status(*tag) != UF_OBJ_ALIVE)
        return;
    // The user attribute writer takes a block, so the slot array is wrapped in a temporary one
    // whose capacity equals its count.
    GCO_Block view{};
    view.gco_data = slots;
    view.num_ents = view.max_ents = count;
    write_user_attributes_ug(&view, id, tag);
}

} // namespace

// The layer is mapped first because the width and font are looked up by the mapped layer.
Nx_Creation_Defaults apply_layer_tables(GCO_Data* slots, int id)
{
    Nx_Creation_Defaults d;
    GCO_Header& h = *slots[id].header;
    map_layer(h);
    apply_layer_width(h, id, &d);
    apply_layer_font(h, id, &d);
    return d;
}

void finish_new_object(GCO_Data* slots, int count, int id, tag_t* tag, const char* name,
                       bool creator_owns_appearance, Nx_Creation_Defaults* defaults)
{
    int read_colour = NO_COLOUR;
    // When the creator has already set the colour and name, both steps are skipped and the read
    // colour stays NO_COLOUR. Blanking, dimension colours, width, font and attributes still
    // follow.
    if (!creator_owns_appearance) {
        read_colour = apply_colour(slots, id, *tag);
        apply_name(*tag, name);
    }
    if (slots[id].header->visible == GCO_NOT_VISIBLE)
        report_uf_failure("UF_OBJ_set_blank_status", UF_OBJ_set_blank_status(*tag, UF_OBJ_BLANKED));
    // Runs after apply_colour, so the qex colour replaces the one from the model.
    apply_dimension_colours(slots, id, *tag, read_colour);
    const int type = slots[id].header->entity_type;
    // A width from the layer table wins over the entity's own width attributes, which are read
    // only for wire types and only when the table changed nothing.
    if (defaults->width_changed)
        apply_layer_width_to_object(*tag, id, defaults);
    else if (is_wire(type))
        apply_width_attributes(slots, id, *tag);
    if (defaults->font_changed)
        restore_creation_defaults(defaults);
    else if (is_wire(type))
        apply_font_attribute(slots, id, *tag);
    // Comes last because it can delete the object; no step after it may rely on the tag.
    apply_attributes(slots, count, id, tag);
}

// Each flag is cleared once its default is back, so a second call with the same record does
// nothing.
void restore_creation_defaults(Nx_Creation_Defaults* d)
{
    if (d->width_changed) {
        UF_OBJ_set_def_cre_width(d->saved_width);
        if (env().debug)
            print_debug_message("INFO : Default create width re-set to '%s' after ent creation\n",
                                layer_width_label(d->saved_width));
        d->width_changed = false;
    }
    if (d->font_changed) {
        UF_OBJ_set_def_cre_line_font(d->saved_font);
        d->font_changed = false;
    }
}

int nx_width_of_millimetres(double w)
{
    constexpr double LOW = 0.13, HIGH = 2.0;
    if (w > HIGH) return NX_WIDTH_NUMBERED_MAX;
    if (w < LOW) return NX_WIDTH_BELOW_TABLE;
    if (nx_write_environment.debug) print_debug_message("INFO : line width = %f (mm)\n", w);
    // Each entry is the exclusive upper limit of one numbered width. For 0.25 mm the tests against
    // 0.179 and 0.249 fail and 0.25 < 0.349 holds, giving NX_WIDTH_NUMBERED_MIN + 2. Values from
    // 1.999 to 2.0 pass every entry and take the maximum, as larger ones do.
    static const double upper[] = {0.179, 0.249, 0.349, 0.499, 0.699, 0.999, 1.399, 1.999};
    int width = NX_WIDTH_NUMBERED_MIN;
    for (double u : upper) {
        if (w < u) return width;
        ++width;
    }
    return NX_WIDTH_NUMBERED_MAX;
}

int nx_width_of_code(int v)
{
    // ZID codes: 1 thin, 3 thick; 2 (normal) and every other code normal.
    constexpr int ZID_THIN = 1, ZID_THICK = 3;
    if (v == ZID_THIN) return NX_WIDTH_THIN;
    if (v == ZID_THICK) return NX_WIDTH_THICK;
    return NX_WIDTH_NORMAL;
}
