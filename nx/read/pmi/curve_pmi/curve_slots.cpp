// The room check every curve PMI reader makes before it takes a slot, and what the two forms of
// curve graphics share.
#include <cstdlib>

#include "gco/attributes/colour_attributes.h"
#include "gco/store/drafting_records.h"
#include "gco/store/gco_block.h"
#include "nx/read/pmi/curve_pmi/curve_graphics_common.h"
#include "nx/read/pmi/curve_pmi/dim2_curve_graphics.h"
#include "nx/read/reader_state.h"
#include "nx/read/sketches/sketches.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_sket_reading.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

// Guards the entity block by id range and slot use, adds pcurve graphics that refer to slots by
// id, and reads a sketch's geometry into a block of its own. A refused slot logs an error and sets
// the read status in the shared run state, so callers need only stop. The sketch block belongs to
// its holder, whose destructor releases whatever a read got as far as making.
bool curve_pmi_slot_in_block(int gco_id, const char* routine)
{
    if (gco_id >= 0 && gco_id < nx_reader_state.initial_capacity) return true;
    print_error_message("ERROR : No room in the entity block for %s (gco id %d)\n", routine,
                        gco_id);
    run_status.read_status = RUN_STATUS_FAILED;
    return false;
}

bool curve_pmi_slot_free(const GCO_Data* slots, int id, const char* routine)
{
    // The range test comes first because slots[id] is read next: with a capacity of 100, id 99
    // goes on, while 100 and -1 stop here, already logged.
    if (!curve_pmi_slot_in_block(id, routine)) return false;
    if (!curve_slot_in_use(slots[id])) return true;
    print_error_message("ERROR : gco id %d is in use - %s stores nothing there\n", id, routine);
    run_status.read_status = RUN_STATUS_FAILED;
    return false;
}

bool curve_record_has_plane(const GCO_Dimension2* record)
{
    return record != nullptr && record->ntext > 0 && record->text != nullptr &&
           record->text[0] != nullptr;
}

Vec2 curve_point_in_plane(const GCO_Dimension2* record, const double p[3])
{
    // A copy, since the multiplication overwrites its vector and p is the caller's.
    Vec3 v{p[0], p[1], p[2]};
    vec_mat3_multiply(&v, record->text[0]->orient);
    return Vec2{v.x, v.y};
}

Dim2_Graphic_Style curve_graphic_style(int colour)
{
    Dim2_Graphic_Style style;
    style.colour = colour;
    return style;
}

int append_pcurve_graphic(GCO_Dimension2* record, int role, int gco_id, int colour)
{
    GCO_Dim2_Graphics* g =
        append_dim2_graphic(record, role, DIM2_GEOM_PCURVE, curve_graphic_style(colour));
    if (g == nullptr) return -1;
    g->dim_graphics.dim_pcurve = gco_id;
    // The new graphic is the last one, so its index is one below the count.
    return record->ngraphics - 1;
}

bool curve_slot_in_use(const GCO_Data& slot)
{
    return slot.header != nullptr || slot.he_id >= 0;
}

int curve_entity_colour(const GCO_Data* slots, int id, int fallback)
{
    int first = 0, colour = 0;
    return get_colour_attribute(slots, id, &first, &colour) == 0 ? colour : fallback;
}

Sketch_Geometry_Read::~Sketch_Geometry_Read()
{
    // Freed ahead of the null test, so a read without slots still gives these back.
    UF_free(tags);
    std::free(ids);
    if (slots == nullptr) return;
    // Entities go before the block, since removing them reads their slots.
    for (int i = 0; i < num_ents; ++i) remove_gco_entity(slots, i);
    std::free(slots);
}

int read_curve_sketch(tag_t sketch, Sketch_Geometry_Read* read)
{
    int n = 0;
    tag_t* asked = nullptr;
    read->status = report_uf_failure("UF_SKET_ask_geoms_of_sketch",
                                     UF_SKET_ask_geoms_of_sketch(sketch, &n, &asked));
    // This list served for its count n alone.
    UF_free(asked);
    if (read->status != 0 || n < 1) return read->status;
    read->slots = static_cast<GCO_Data*>(std::malloc(sizeof(GCO_Data) * static_cast<size_t>(n)));
    if (read->slots == nullptr) return read->status = -1;
    // malloc leaves the slots unset, so each is made empty before the reader sees it.
    for (int i = 0; i < n; ++i)
        read->slots[i] = GCO_Data{GCO_ID_NONE, GCO_ID_NONE, nullptr, nullptr, nullptr, nullptr};
    read->status = read_sketch_geometry_ug(read->slots, n, &read->num_ents, sketch, &read->count,
                                           &read->tags, &read->ids);
    // Without ids, a count of 0 keeps loops over the objects from indexing a null array.
    if (read->ids == nullptr) read->count = 0;
    return read->status;
}
