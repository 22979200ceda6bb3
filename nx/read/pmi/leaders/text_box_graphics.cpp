#include "nx/read/pmi/leaders/text_box_graphics.h"

#include "gco/attributes/named_attributes_more.h"
#include "gco/store/drafting_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/tables/entity_types.h"
#include "runtime/messages.h"

namespace {

// The bounds before any stroke widens them.
constexpr double BOX_START_MIN = 1000000.0;
constexpr double BOX_START_MAX = -1000000.0;
constexpr int NO_ENTRY = -1;

GCO_Dimension2* dimension2_of(GCO_Data* slots, int id)
{
    if (slots == nullptr || id < 0) return nullptr;
    const GCO_Data& slot = slots[id];
    if (slot.header != nullptr && slot.header->entity_type != GCO_DIMENSION2) return nullptr;
    return static_cast<GCO_Dimension2*>(slot.entity);
}

// One bound with the entry that last moved it.
struct Bound {
    double value;
    int entry = NO_ENTRY;
};

void widen(double v, int entry, Bound* low, Bound* high)
{
    if (v < low->value) *low = {v, entry};
    if (v > high->value) *high = {v, entry};
}

struct Text_Box {
    Bound xmin{BOX_START_MIN}, xmax{BOX_START_MAX}, ymin{BOX_START_MIN}, ymax{BOX_START_MAX};
    bool found = false;
};

Text_Box render_text_box(const GCO_Dimension2& d)
{
    Text_Box box;
    for (int i = 0; i < d.ngraphics; ++i) {
        const GCO_Dim2_Graphics* g = d.graphics != nullptr ? d.graphics[i] : nullptr;
        if (g == nullptr || g->type != DIM2_ROLE_RENDER_TEXT || g->sub_type != DIM2_GEOM_LINE)
            continue;
        const Dim2_Line& l = g->dim_graphics.dim_line;
        widen(l.start.x, i, &box.xmin, &box.xmax);
        widen(l.end.x, i, &box.xmin, &box.xmax);
        widen(l.start.y, i, &box.ymin, &box.ymax);
        widen(l.end.y, i, &box.ymin, &box.ymax);
        box.found = true;
    }
    return box;
}

} // namespace

int calc_dim_extents_from_graphics(GCO_Data* gco_data, int gco_id)
{
    const GCO_Dimension2* d = dimension2_of(gco_data, gco_id);
    if (d == nullptr || d->ntext <= 0) return -1;
    if (d->ngraphics <= 0) {
        print_error_message("ERROR: no dim2 graphics - can't calc sim_extents\n");
        return -1;
    }
    const Text_Box b = render_text_box(*d);
    print_debug_message("INFO : dim extents calc from graphics : xmin (%d) xmax (%d) = (%f %f), "
                        "ymin (%d) ymax (%d) = (%f %f)\n",
                        b.xmin.entry, b.xmax.entry, b.xmin.value, b.xmax.value, b.ymin.entry,
                        b.ymax.entry, b.ymin.value, b.ymax.value);
    // Without a stroke the bounds are still their starting values: no box is known, and the
    // leaders would attach a million units away.
    if (!b.found) {
        print_error_message("ERROR: no render text lines in dim2 graphics - can't calc "
                            "sim_extents\n");
        return -1;
    }
    const double values[GCO_DIM_EXTENTS_VALUES] = {b.xmin.value, b.ymin.value, b.xmax.value,
                                                   b.ymin.value, b.xmin.value, b.ymax.value,
                                                   b.xmax.value, b.ymax.value};
    return set_dim_extents_attribute(gco_data, gco_id, values);
}
