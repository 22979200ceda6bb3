// The pcurve form of curve graphics: NX curves, a sketch's curves and polylines stored as pcurve
// entities of the model, each referenced by a pcurve graphic of the record.
#include "gco/copy/block_copy.h"
#include "gco/store/curve_records.h"
#include "gco/store/drafting_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/tables/create_modes.h"
#include "gco/store/tables/drafting_codes.h"
#include "nx/read/curve_entities.h"
#include "nx/read/pmi/curve_pmi/curve_graphics_common.h"
#include "nx/read/pmi/curve_pmi/dim2_curve_graphics.h"
#include "nx/read/reader_environment.h"
#include "nx/read/reader_state.h"
#include "nx/read/wireframe.h"
#include "nx/write/entities/wireframe.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_uf.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

// convert_curve_to_pcurve's answer for a curve it replaced.
constexpr int CURVE_CONVERTED = 1;

// The slot as a pcurve: converted from a conic or string, or one already (an NX spline is read
// as a pcurve, and dropping it would lose the curve). CURVE_CONVERTED, or the conversion's answer.
int as_pcurve(GCO_Data* slots, int id)
{
    const GCO_Header* h = slots[id].header;
    if (h != nullptr && h->entity_type == GCO_PCURVE && slots[id].entity != nullptr)
        return CURVE_CONVERTED;
    return convert_curve_to_pcurve(slots, id);
}

void mark_serving(GCO_Data* slots, int id)
{
    if (slots[id].header != nullptr) slots[id].header->usage = DRAFT_USAGE_SERVING;
}

// The slot back as the block had it before a curve was read into it.
void empty_slot(GCO_Data* slots, int id)
{
    remove_gco_entity(slots, id);
    slots[id].he_id = GCO_ID_NONE;
    slots[id].tg_id = GCO_ID_NONE;
}

// The curve stored at slot s and turned into a pcurve with its graphic; the status of the
// conversion (CURVE_CONVERTED when a graphic was added) or of the read.
int store_curve_pcurve(tag_t curve, GCO_Dimension2* record, GCO_Data* slots, int s)
{
    int next = s;
    const int read = add_ug_curve_entity(curve, slots, &next);
    if (read != 0) return read;
    const int colour = curve_entity_colour(slots, s, 0);
    const int converted = as_pcurve(slots, s);
    mark_serving(slots, s);
    if (converted == CURVE_CONVERTED) {
        const int g = append_pcurve_graphic(record, DIM2_ROLE_LEADER, s, colour);
        if (g >= 0) {
            print_debug_message("DEEBG : igra = %d igco = %d\n", g, s);
            return converted;
        }
    }
    empty_slot(slots, s);
    return converted == CURVE_CONVERTED ? -1 : converted;
}

} // namespace

int add_curve_pcurves_data_to_dim2(tag_t curve, GCO_Dimension2* record, GCO_Data* slots,
                                   int* gco_id)
{
    const char* routine = "add_curve_pcurves_data_to_dim2";
    if (nx_read_tracing()) print_info_message("DEBG : Begin %s\n", routine);
    int status = 0;
    if (curve != NULL_TAG && record != nullptr && slots != nullptr && gco_id != nullptr) {
        int type = 0, subtype = 0;
        report_uf_failure("UF_OBJ_ask_type_and_subtype ",
                          UF_OBJ_ask_type_and_subtype(curve, &type, &subtype));
        print_debug_message("INFO : Custom curve Tag %d (type %d, stype %d)\n",
                            static_cast<int>(curve), type, subtype);
        const int s = *gco_id + 1;
        status = curve_pmi_slot_free(slots, s, routine)
                     ? store_curve_pcurve(curve, record, slots, s)
                     : -1;
        if (status == CURVE_CONVERTED) *gco_id = s;
    }
    if (nx_read_tracing()) print_info_message("DEBG : End %s [%d]\n", routine, status - 1);
    return status - 1;
}

namespace {

// The colour of a polyline: the record's first graphic's, else its first sub-text's, else 0.
int polyline_colour(const GCO_Dimension2* record)
{
    if (record->ngraphics > 0 && record->graphics != nullptr && record->graphics[0] != nullptr)
        return record->graphics[0]->colour;
    if (!curve_record_has_plane(record)) return 0;
    const Gco_char_block2* text = record->text[0];
    if (text->nstxt > 0 && text->stxt != nullptr && text->stxt[0] != nullptr)
        return text->stxt[0]->params.colour;
    return 0;
}

// One segment as an NX line read back into slot *gco_id, the NX line deleted again; true when
// the slot was stored (*gco_id then one past it).
bool store_segment(const double* from, GCO_Data* slots, int* gco_id)
{
    GCO_String* s = create_string(GCO_STRING_POINT_ARRAY, 2, from, GCO_STRING_END);
    if (s == nullptr) return false;
    tag_t line = NULL_TAG;
    const int made = create_string_ug(s, &line);
    free_string(&s);
    if (made != 0 || line == NULL_TAG) return false;
    const int stored = add_ug_curve_entity(line, slots, gco_id);
    UF_OBJ_delete_object(line);
    return stored == 0;
}

} // namespace

int add_polyline_pcurves_to_dim2(GCO_Data* slots, int* gco_id, GCO_Dimension2* record,
                                 const double* points, int count)
{
    const char* routine = "add_polyline_pcurves_to_dim2";
    if (count < 2 || points == nullptr || slots == nullptr || gco_id == nullptr ||
        record == nullptr)
        return 0;
    const int colour = polyline_colour(record);
    for (int i = 0; i + 1 < count; ++i) {
        const int e = *gco_id;
        if (!curve_pmi_slot_free(slots, e, routine)) break;
        if (!store_segment(points + 3 * i, slots, gco_id)) continue;
        convert_curve_to_pcurve(slots, e);
        for (int j = e; j < *gco_id; ++j) {
            append_pcurve_graphic(record, DIM2_ROLE_UNKNOWN, j, colour);
            mark_serving(slots, j);
        }
    }
    return 0;
}

namespace {

// The first free slot from the one *gco_id names (taken only when free); -1 after an error line
// when the block has none.
int next_free_slot(const GCO_Data* slots, int from, const char* routine)
{
    int id = from < 0 ? 0 : from;
    while (id < nx_reader_state.initial_capacity && curve_slot_in_use(slots[id])) ++id;
    return curve_pmi_slot_in_block(id, routine) ? id : -1;
}

// Sketch entity id of the temporary block copied into the model after *gco_id with its graphic.
void copy_sketch_pcurve(const Sketch_Geometry_Read& read, int id, int colour,
                        GCO_Dimension2* record, GCO_Data* slots, int* gco_id)
{
    const int target = next_free_slot(slots, *gco_id, "add_sketch_pcurves_to_dim2");
    if (target < 0) return;
    if (copy_gco_data(read.slots, id, slots, target) != 0) {
        slots[target].he_id = GCO_ID_NONE;
        slots[target].tg_id = GCO_ID_NONE;
        return;
    }
    *gco_id = target;
    if (append_pcurve_graphic(record, DIM2_ROLE_LEADER, target, colour) < 0)
        print_error_message("ERROR : no memory for the graphic of gco id %d\n", target);
}

} // namespace

int add_sketch_pcurves_to_dim2(tag_t sketch, GCO_Dimension2* record, GCO_Data* slots, int* gco_id)
{
    if (!curve_record_has_plane(record)) {
        print_error_message("ERROR: Can't add sketch to dim2 - no text (orient)\n");
        return -1;
    }
    if (slots == nullptr || gco_id == nullptr) return -1;
    Sketch_Geometry_Read read;
    if (read_curve_sketch(sketch, &read) != 0 || read.count < 1) return read.status;
    int colour = 0;
    for (int k = 0; k < read.count; ++k) {
        const int id = read.ids[k];
        if (id < 0) continue;
        colour = curve_entity_colour(read.slots, id, colour);
        const int converted = as_pcurve(read.slots, id);
        mark_serving(read.slots, id);
        if (converted == CURVE_CONVERTED)
            copy_sketch_pcurve(read, id, colour, record, slots, gco_id);
    }
    return read.status;
}
