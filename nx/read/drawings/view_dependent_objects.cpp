// One view-dependent object of a drawing into a neutral entity: its display properties, the
// entity mask, its type's reader, then the header that names its view (or the sheet), its colour
// and line display, and the log line.
#include "nx/read/drawings/view_dependent_objects.h"

#include "addin/options/addin_settings.h"
#include "catia4/read/driver_codes.h"
#include "catia4/read/driver_settings.h"
#include "gco/attributes/colour_attributes.h"
#include "gco/attributes/named_attributes.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/tables/drafting_codes.h"
#include "nx/read/display_props.h"
#include "nx/read/drawings/kanji_notes.h"
#include "nx/read/drawings/pattern_info.h"
#include "nx/read/drawings/section_lines.h"
#include "nx/read/pmi/pmi_readers.h"
#include "nx/read/views/ent_vis_attributes.h"
#include "nx/read/wireframe.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

using Geometry_Reader = int (*)(tag_t, GCO_Data*);

enum class Reader_Kind { geometry, drafting_aid, dimension, kanji_note, section_line, pattern };

// One row per NX type read in a view: its reader, the neutral type it gives, its log label and
// the entity mask flag it is read under (MASK_ALL: read whatever the mask says).
struct View_Object_Row {
    int nx_type;
    Reader_Kind kind;
    Geometry_Reader geometry;
    int gco_type;
    const char* label;
    int mask;
};

constexpr View_Object_Row VIEW_OBJECT_ROWS[] = {
    {UF_point_type, Reader_Kind::geometry, get_point_data, GCO_POINT, "point", MASK_POINT},
    {UF_line_type, Reader_Kind::geometry, get_line_data, GCO_STRING, "line", MASK_LINE},
    {UF_circle_type, Reader_Kind::geometry, get_arc_data, GCO_CONIC, "circle", MASK_ARC},
    {UF_conic_type, Reader_Kind::geometry, get_conic_data, GCO_CONIC, "conic", MASK_CONIC},
    {UF_spline_type, Reader_Kind::geometry, get_spline_data, GCO_PCURVE, "b-curve", MASK_CURVE},
    {UF_pattern_type, Reader_Kind::pattern, nullptr, 0, "pattern", MASK_ALL},
    {UF_kanji_note_type, Reader_Kind::kanji_note, nullptr, GCO_DIMENSION2, "kanji note", MASK_TEXT},
    {UF_drafting_entity_type, Reader_Kind::drafting_aid, nullptr, GCO_DIMENSION2, "drafting aid2",
     MASK_TEXT},
    {UF_dimension_type, Reader_Kind::dimension, nullptr, GCO_DIMENSION2, "dimension2",
     MASK_DIMENSION},
    {UF_section_line_type, Reader_Kind::section_line, nullptr, GCO_DIMENSION2, "section_line",
     MASK_ALL},
};

// The font and width an object shown in the ordinary way has (no line display attribute).
constexpr int PLAIN_FONT = 1;
constexpr int PLAIN_WIDTH = 0;
constexpr int COLOUR_KIND_RGB = 100;

const View_Object_Row* row_of(int nx_type)
{
    for (const View_Object_Row& row : VIEW_OBJECT_ROWS)
        if (row.nx_type == nx_type) return &row;
    return nullptr;
}

// The entity mask's answer for a view-dependent object's type.
bool is_ug_type_selected(const View_Object_Row& row)
{
    return row.mask == MASK_ALL || entity_mask[row.mask] != 0;
}

struct Object_Props {
    int type = 0, subtype = 0, layer = 0, take_it = 0, colour = 0, font = 0, width = 0;
};

// A section line read where the caller keeps no list of section line members (a pattern part's
// objects): its members are dropped after the read.
int read_section_line(tag_t object, GCO_Data* slots, int id, const View_Dependent_Place& place)
{
    if (place.section_line_count != nullptr && place.section_lines != nullptr)
        return RD_section_line_UG(object, slots, id, place.section_line_count, place.section_lines);
    int count = 0;
    std::vector<tag_t> members;
    return RD_section_line_UG(object, slots, id, &count, &members);
}

// Runs the row's reader on the slot at id: 0 read (*end one past the last slot it stored: a
// drafting reader may store its members after the entity, leaving its counter on the last slot it
// took), else the reader's failure.
int run_reader(const View_Object_Row& row, tag_t object, const Object_Props& p, GCO_Block* block,
               int id, const View_Dependent_Place& place, int* end)
{
    GCO_Data* slots = block->gco_data;
    int counter = id;
    int status = -1;
    *end = id + 1;
    switch (row.kind) {
    case Reader_Kind::geometry: return row.geometry(object, &slots[id]);
    case Reader_Kind::drafting_aid:
        status = nx_pmi_readers.drafting_aid2(object, p.subtype, slots, &counter);
        if (counter >= *end) *end = counter + 1;
        return status;
    case Reader_Kind::dimension:
        status = nx_pmi_readers.dimension2(object, slots, &counter);
        if (counter >= *end) *end = counter + 1;
        return status;
    case Reader_Kind::kanji_note:
        return RD_kanji_note_UG(object, ug_colour_to_rgb(p.colour), &slots[id]);
    case Reader_Kind::section_line: return read_section_line(object, slots, id, place);
    case Reader_Kind::pattern: break; // read before a slot is taken
    }
    return -1;
}

// The header naming the view (or, for the sheet's own objects, the drawing); false when it
// cannot be made.
bool give_view_header(GCO_Data* slot, const View_Object_Row& row, const Object_Props& p,
                      const View_Dependent_Place& place)
{
    const bool sheet = place.view < 0;
    const char visible = p.take_it != 0 ? 'y' : 'n';
    if (slot->header == nullptr)
        slot->header =
            create_entity_header(GCO_HEADER_FULL, row.gco_type, p.layer,
                                 sheet ? GCO_REALM_DRAWING : GCO_REALM_VIEW, 'y', visible, 'n');
    if (slot->header == nullptr) return false;
    slot->header->realm = sheet ? GCO_REALM_DRAWING : GCO_REALM_VIEW;
    slot->header->realm_id = sheet ? place.drawing : place.view;
    slot->header->visible = visible;
    return true;
}

void add_display_attributes(GCO_Data* slots, int id, const Object_Props& p,
                            const View_Dependent_Place& place)
{
    if (p.colour != 0) {
        const int rgb = ug_colour_to_rgb(p.colour);
        if (rgb >= 0) add_colour_attribute(slots, id, COLOUR_KIND_RGB, rgb);
    }
    // The row the writers read back (eight integer cells), not a look of its own.
    if (p.font != PLAIN_FONT || p.width != PLAIN_WIDTH)
        add_ent_vis_attr(slots, id, place.view, 0.0, 1.0, p.font, p.width,
                         ENT_VIS_COLOUR_UNCHANGED);
}

} // namespace

int read_view_dependent_object_ug(tag_t object, int* next_id, GCO_Block* block,
                                  const View_Dependent_Place& place)
{
    if (next_id == nullptr || block == nullptr || block->gco_data == nullptr) return 0;
    Object_Props p;
    ask_object_display_props_ug(object, &p.type, &p.subtype, &p.layer, &p.take_it, &p.colour,
                                &p.font, &p.width);
    if (addin_options.run.rddim_diags != 0)
        print_debug_message("UG tag %d Type %d Subtype %d View Dependent in View %s\n",
                            static_cast<int>(object), p.type, p.subtype, place.view_name.c_str());
    const View_Object_Row* row = row_of(p.type);
    if (row != nullptr && !is_ug_type_selected(*row)) return 0;
    if (row == nullptr) {
        if (addin_options.run.rddim_diags != 0)
            print_error_message("Entity %d not processed into ZID data\n",
                                static_cast<int>(object));
        return 0;
    }
    // A pattern is kept for the pattern parts' reader after the drawings; it takes no slot.
    if (row->kind == Reader_Kind::pattern) {
        RD_pattern_info_UG(object, place.view_name.c_str(), static_cast<tag_t>(place.view),
                           static_cast<tag_t>(place.drawing), place.unit_code);
        return 0;
    }
    const int id = *next_id;
    if (id < 0 || id >= block->max_ents) return 0;
    int end = id + 1;
    if (run_reader(*row, object, p, block, id, place, &end) != 0) return 0;
    GCO_Data* slot = &block->gco_data[id];
    if (!give_view_header(slot, *row, p, place)) {
        // No header, no entity: the record the reader made goes with the slot left free.
        if (Gco_Free_Routine routine = gco_free_routine(row->gco_type);
            routine != nullptr && slot->entity != nullptr)
            routine(&slot->entity);
        slot->entity = nullptr;
        return 0;
    }
    slot->relations = nullptr;
    add_display_attributes(block->gco_data, id, p, place);
    slot->he_id = static_cast<int32_t>(object);
    slot->tg_id = 0;
    log_entity_processed_ug(object, p.layer, row->label, id, p.colour);
    *next_id = end < block->max_ents ? end : block->max_ents;
    return 0;
}
