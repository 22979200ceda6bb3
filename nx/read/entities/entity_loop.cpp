// read_ug_gco's main loop: each listed object asked, counted, filtered, dispatched by its type's
// row, completed or post-processed, and reported when it failed.
#include <cstdio>
#include <optional>
#include <string>

#include "addin/options/addin_settings.h"
#include "gco/attributes/colour_attributes.h"
#include "gco/attributes/named_attributes.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "nx/read/display_props.h"
#include "nx/read/entities/datums.h"
#include "nx/read/entities/entity_read_state.h"
#include "nx/read/pmi/pmi_readers.h"
#include "nx/read/wireframe.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

// COLOUR's flag on a finished entity.
constexpr char COLOUR_FLAG = 'k';

using Slot_Reader = int (*)(tag_t tag, GCO_Data* slot);
using Self_Reader = int (*)(tag_t tag, int layer, GCO_Data* slots, int* count);
using Route = void (*)(Nx_Entity_Read* read, Nx_Entity_Object* object);

// How a row's reader meets the slots.
enum Dispatch_Kind : int {
    DISPATCH_SLOT,    // fills the slot at the counter; the post-processing finishes it
    DISPATCH_SELF,    // completes its slots itself; the completion step adds the common rows
    DISPATCH_SURFACE, // a slot reader that names the kind and the ZID type
    DISPATCH_ROUTE,   // a route of its own (solids, facets, PMI)
};

// One NX type's row: kind name, ZID type, reader, and the most slots the reader fills (room is
// made sure of before it is called).
struct Dispatch_Row {
    int nx_type;
    const char* kind;
    int zid_type;
    Dispatch_Kind dispatch;
    Slot_Reader slot_reader;
    Self_Reader self_reader;
    Route route;
    int most_slots;
};

// A datum plane: the plane and its four border lines.
constexpr int DATUM_PLANE_MOST_SLOTS = 5;

const Dispatch_Row DISPATCH_ROWS[] = {
    {UF_point_type, "point", GCO_POINT, DISPATCH_SLOT, get_point_data, nullptr, nullptr, 1},
    {UF_line_type, "line", GCO_STRING, DISPATCH_SLOT, get_line_data, nullptr, nullptr, 1},
    {UF_circle_type, "circle", GCO_CONIC, DISPATCH_SLOT, get_arc_data, nullptr, nullptr, 1},
    {UF_conic_type, "conic", GCO_CONIC, DISPATCH_SLOT, get_conic_data, nullptr, nullptr, 1},
    {UF_spline_type, "b-curve", GCO_PCURVE, DISPATCH_SLOT, get_spline_data, nullptr, nullptr, 1},
    {UF_traceline_type, "traceline", GCO_PCURVE, DISPATCH_SELF, nullptr, read_traceline_ug, nullptr,
     1},
    {UF_datum_axis_type, "datum axis", GCO_STRING, DISPATCH_SELF, nullptr, read_datum_axis_ug,
     nullptr, 1},
    {UF_datum_plane_type, "datum plane", GCO_PLANE, DISPATCH_SELF, nullptr, read_datum_plane_ug,
     nullptr, DATUM_PLANE_MOST_SLOTS},
    {UF_bsurf_type, "bsurface", GCO_PSURFACE, DISPATCH_SURFACE, nullptr, nullptr, nullptr, 1},
    {UF_plane_type, "plane", GCO_PLANE, DISPATCH_SURFACE, nullptr, nullptr, nullptr, 1},
    {UF_coordinate_system_type, "csys", GCO_ESPACE, DISPATCH_SLOT, RD_csys_UG, nullptr, nullptr, 1},
    {UF_solid_type, "solid", GCO_BREP, DISPATCH_ROUTE, nullptr, nullptr, read_solid_route_ug, 0},
    {NX_READ_FACE_BODY_TYPE, "solid faces", 0, DISPATCH_ROUTE, nullptr, nullptr,
     read_solid_faces_route_ug, 0},
    {UF_faceted_model_type, "fsol", GCO_FSOL, DISPATCH_ROUTE, nullptr, nullptr,
     read_facet_model_route_ug, 0},
    {UF_drafting_entity_type, "drafting aid2", GCO_DIMENSION2, DISPATCH_ROUTE, nullptr, nullptr,
     read_pmi_route_ug, 0},
    {UF_dimension_type, "dimension", GCO_DIMENSION2, DISPATCH_ROUTE, nullptr, nullptr,
     read_pmi_route_ug, 0},
    {UF_drafting_region_type, "drafting aid2", GCO_DIMENSION2, DISPATCH_ROUTE, nullptr, nullptr,
     read_pmi_route_ug, 0},
    {UF_smart_object_type, "smart pmi", GCO_DIMENSION2, DISPATCH_ROUTE, nullptr, nullptr,
     read_pmi_route_ug, 0},
    {UF_tabular_note_type, "drafting aid2", GCO_DIMENSION2, DISPATCH_ROUTE, nullptr, nullptr,
     read_pmi_route_ug, 0},
    {UF_gdt_type, "GD+T Information", GCO_DIMENSION2, DISPATCH_ROUTE, nullptr, nullptr,
     read_pmi_route_ug, 0},
};

const Dispatch_Row* dispatch_row(int nx_type)
{
    for (const Dispatch_Row& row : DISPATCH_ROWS)
        if (row.nx_type == nx_type) return &row;
    return nullptr;
}

// NX types and the entity table rows they count in (the Fsols row only while stand-alone facet
// models are read; trace lines are not counted).
struct Count_Row {
    int nx_type;
    int row;
};
const Count_Row COUNT_ROWS[] = {
    {UF_point_type, ROW_POINTS},
    {UF_line_type, ROW_LINES},
    {UF_circle_type, ROW_CIRCLES},
    {UF_conic_type, ROW_CONICS},
    {UF_spline_type, ROW_SPLINES},
    {UF_bsurf_type, ROW_BSURFACES},
    {UF_plane_type, ROW_PLANES},
    {UF_datum_plane_type, ROW_PLANES},
    {UF_solid_type, ROW_SOLIDS},
    {UF_drafting_entity_type, ROW_DRAFT},
    {UF_drafting_region_type, ROW_DRAFT},
    {UF_smart_object_type, ROW_DRAFT},
    {UF_dimension_type, ROW_DIMENSIONS},
    {UF_component_type, ROW_COMPONENTS},
    {UF_coordinate_system_type, ROW_COORD_SYS},
    {UF_datum_axis_type, ROW_COORD_SYS},
    {UF_gdt_type, ROW_GDT_FEATURES},
    {UF_tabular_note_type, ROW_TABULAR_NOTES},
};

// A reader that completes its entities itself: logged and given the common rows when it added
// any; nothing is left for the post-processing. Its -1 also means an object it passes over on
// purpose (a subordinate axis, one read already, a trace line of no spline), and it reports its
// own failures: never an object failure here.
void read_self_completing(Nx_Entity_Read* read, Nx_Entity_Object* o, const Dispatch_Row& row)
{
    o->start_id = *read->counter;
    o->result = row.self_reader(o->tag, o->layer, read->slots, read->counter);
    if (*read->counter > o->start_id) {
        if (o->result == ENTITY_READ)
            log_entity_processed_ug(o->tag, o->layer, o->kind, o->start_id, o->colour);
        add_common_rows(read, o, o->start_id);
    }
    o->result = ENTITY_SKIPPED;
    o->failed = false;
}

// With smart, a plane a feature already gave (its tag a he_id below the counter) is not read
// again.
bool plane_read_by_features(const Nx_Entity_Read* read, const Nx_Entity_Object* o)
{
    if (!read->settings.smart || o->type != UF_plane_type) return false;
    for (int id = 0; id < *read->counter; ++id)
        if (read->slots[id].he_id == static_cast<int>(o->tag)) return true;
    return false;
}

void read_surface(Nx_Entity_Read* read, Nx_Entity_Object* o)
{
    if (plane_read_by_features(read, o)) {
        print_read_message("plane (%d) already processed via features\n", o->tag);
        o->result = ENTITY_SKIPPED;
        o->failed = false;
        return;
    }
    // The row's word names the object in a failure report when the reader gives none.
    std::snprintf(o->kind_word, sizeof o->kind_word, "%s", o->kind);
    int nx_type = o->type;
    o->result =
        read_surface_ug(o->tag, &read->slots[*read->counter], &o->zid_type, o->kind_word, &nx_type);
    o->kind_word[NX_ENTITY_KIND_SIZE - 1] = '\0';
    o->kind = o->kind_word;
}

void dispatch_object(Nx_Entity_Read* read, Nx_Entity_Object* o)
{
    const Dispatch_Row* row = dispatch_row(o->type);
    if (row == nullptr) {
        o->result = ENTITY_SKIPPED;
        o->failed = false;
        return;
    }
    o->kind = row->kind;
    o->zid_type = row->zid_type;
    if (row->nx_type == UF_faceted_model_type && read->settings.fsol2) o->kind = "fsol2";
    if (row->nx_type == UF_faceted_model_type) o->zid_type = read->fsol_type;
    switch (row->dispatch) {
    case DISPATCH_SLOT: o->result = row->slot_reader(o->tag, &read->slots[*read->counter]); break;
    case DISPATCH_SELF: read_self_completing(read, o, *row); break;
    case DISPATCH_SURFACE: read_surface(read, o); break;
    case DISPATCH_ROUTE: row->route(read, o); break;
    }
}

// Room for the most slots the object's reader fills.
bool room_for(const Nx_Entity_Read* read, const Nx_Entity_Object* o)
{
    const Dispatch_Row* row = dispatch_row(o->type);
    const int most = row != nullptr ? row->most_slots : 0;
    return *read->counter + most <= read->capacity;
}

void report_full_block()
{
    print_error_message("Error - limitting number of entity reads for this part reached\n");
    print_error_message("        Please contact Veltrano\n");
    run_status.read_status = RUN_STATUS_FAILED;
}

// Finishes what the reader left (step 8): the slot at the start id, or the one at the counter; a
// body's its B-rep.
void finish_target(Nx_Entity_Read* read, Nx_Entity_Object* o)
{
    int target = o->start_id > 0 ? o->start_id : *read->counter;
    if (o->type == UF_solid_type) {
        if (o->brep_gco_id <= 0) {
            print_error_message("ERROR: solid he_id (%d) not found \n", o->tag);
            return;
        }
        target = o->brep_gco_id;
    }
    finish_read_entity(read, o, target, o->zid_type, o->kind);
    if (o->type == UF_faceted_model_type) associate_facet_model_ug(read, o->tag, target);
}

// Then a body's facet model made in this read.
void post_process(Nx_Entity_Read* read, Nx_Entity_Object* o)
{
    if (o->result == ENTITY_READ) finish_target(read, o);
    if (o->type == UF_solid_type && o->facet_model != NULL_TAG &&
        read->settings.create_facet != CREATE_FACET_NONE)
        read_made_facet_model_ug(read, o);
}

// One listed object through the four steps; false when the block is full.
bool read_one_object(Nx_Entity_Read* read, int position)
{
    Nx_Entity_Object o;
    o.position = position;
    o.tag = read->tags[position];
    ask_object_display_props_ug(o.tag, &o.type, &o.subtype, &o.layer, &o.take_it, &o.colour,
                                &o.font, &o.width);
    count_entity_row(read, &o);
    o.rgb = ug_colour_to_rgb(o.colour);
    o.failed = true;
    if (is_entity_required_ug(o.tag, &o.type, o.layer, o.take_it) != 1) return true;
    if (!room_for(read, &o)) {
        report_full_block();
        return false;
    }
    dispatch_object(read, &o);
    post_process(read, &o);
    if (o.result != ENTITY_READ && o.failed) {
        report_object_read_error_ug(o.tag, o.kind);
        run_status.read_status = RUN_STATUS_FAILED;
    }
    // A block filled by the last object is no loss: only objects left unread are reported.
    if (*read->counter >= read->capacity && position + 1 < read->count) {
        report_full_block();
        return false;
    }
    return true;
}

} // namespace

// The common rows of a self-completing reader's first slot: colour, colour name and NX name.
void add_common_rows(const Nx_Entity_Read* read, const Nx_Entity_Object* o, int gco_id)
{
    if (o->rgb >= 0)
        add_colour_attribute_k_u(read->slots, gco_id, GCO_COLOUR_SOURCE_RGB, o->rgb, COLOUR_FLAG);
    if (const std::optional<std::string> name = ask_colour_name_ug(o->colour))
        add_material_name_attribute(read->slots, gco_id, name->c_str(), 0);
    if (!read->settings.read_names) return;
    char name[UF_OBJ_NAME_BUFSIZE] = {};
    int length = 0;
    get_object_name_ug(&o->tag, &length, name);
    if (length <= 0) return;
    print_debug_message("Adding NX entity name '%s', (length = %d) as tag attr to gco id %d\n",
                        name, length, gco_id);
    add_tag_attribute(read->slots, gco_id, name);
}

void count_entity_row(Nx_Entity_Read* read, const Nx_Entity_Object* object)
{
    if (object->type == UF_traceline_type) return;
    if (object->type == UF_faceted_model_type) {
        if (read->settings.read_facet == READ_FACET_STANDALONE) ++read->rows[ROW_FSOLS];
        return;
    }
    for (const Count_Row& c : COUNT_ROWS)
        if (c.nx_type == object->type) {
            ++read->rows[c.row];
            return;
        }
    print_debug_message("Tag %d Unsupported type = %d, %d\n", object->tag, object->type,
                        object->subtype);
    ++read->rows[ROW_OTHERS];
}

void read_listed_entities(Nx_Entity_Read* read)
{
    // Objects to read and no free slot: the read loses them all, and says so.
    if (read->count > 0 && *read->counter >= read->capacity) {
        report_full_block();
        return;
    }
    for (int position = 0; position < read->count && *read->counter < read->capacity; ++position)
        if (!read_one_object(read, position)) return;
}
