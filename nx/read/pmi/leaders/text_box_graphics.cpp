#include "nx/read/pmi/leaders/text_box_graphics.h"

#include <vector>

#include "gco/attributes/named_attributes_more.h"
#include "gco/drafting/dim2_helpers.h"
#include "gco/store/drafting_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/memory/store_memory.h"
#include "gco/store/tables/entity_types.h"
#include "platform/nx/nx_open.h"
#include "runtime/messages.h"

namespace {

// The bounds before any stroke widens them.
constexpr double BOX_START_MIN = 1000000.0;
constexpr double BOX_START_MAX = -1000000.0;
constexpr int NO_ENTRY = -1;
// NX gives a datum feature symbol's extension line as the first of at least this many lines.
constexpr int DATUM_LINE_COMPONENTS_MIN = 3;
constexpr double EXTENSION_LINE_WIDTH = -1.0;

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

struct Model_Line {
    Vec3 start, end;
};

// The line components of the annotation when it is a datum feature symbol, in NX's order; none
// for another object.
std::vector<Model_Line> datum_line_components(tag_t tag)
{
    std::vector<Model_Line> lines;
    auto* datum = dynamic_cast<NXOpen::Annotations::Datum*>(NXOpen::NXObjectManager::Get(tag));
    NXOpen::Part* part = NXOpen::Session::GetSession()->Parts()->Display();
    if (datum == nullptr || part == nullptr) return lines;
    // Component data belong to the session: nothing to release.
    NXOpen::Annotations::ComponentData* data = part->Annotations()->CreateComponentData(datum);
    if (data == nullptr) return lines;
    for (NXOpen::Annotations::LineComponent* c : data->GetLineComponents()) {
        if (c == nullptr) continue;
        const NXOpen::Point3d s = c->StartPoint(), e = c->EndPoint();
        lines.push_back({{s.X, s.Y, s.Z}, {e.X, e.Y, e.Z}});
    }
    return lines;
}

// A model point in the plane of the text's orient (the transpose applied, no translation).
Vec2 in_plane(const Mat3& orient, const Vec3& p)
{
    const auto along = [&](int k) {
        return orient.m[0][k] * p.x + orient.m[1][k] * p.y + orient.m[2][k] * p.z;
    };
    return {along(0), along(1)};
}

bool append_extension_line(GCO_Dimension2* d, Vec2 start, Vec2 end, int colour)
{
    Dim2_Graphic_Style style;
    style.colour = colour;
    style.line_width = EXTENSION_LINE_WIDTH;
    GCO_Dim2_Graphics* g = append_dim2_graphic(d, DIM2_ROLE_EXTENSION, DIM2_GEOM_LINE, style);
    if (g == nullptr) return false;
    g->dim_graphics.dim_line = {start, end};
    return true;
}

// The first text's first sub-text, which gives the line its colour; null when there is none.
const GCO_Dim2_Subtext* first_subtext(const GCO_Dimension2& d)
{
    if (d.ntext <= 0 || d.text == nullptr || d.text[0] == nullptr) return nullptr;
    const Gco_char_block2& t = *d.text[0];
    return t.nstxt > 0 && t.stxt != nullptr ? t.stxt[0] : nullptr;
}

} // namespace

int get_annotation_line_component_data(tag_t tag, int gco_id, GCO_Data* gco_data, int*)
{
    GCO_Dimension2* d = dimension2_of(gco_data, gco_id);
    const GCO_Dim2_Subtext* sub = d != nullptr ? first_subtext(*d) : nullptr;
    if (sub == nullptr) return 0;
    const std::vector<Model_Line> lines = datum_line_components(tag);
    if (static_cast<int>(lines.size()) < DATUM_LINE_COMPONENTS_MIN) return 0;
    const Mat3& orient = d->text[0]->orient;
    const Vec2 p = in_plane(orient, lines[0].start), q = in_plane(orient, lines[0].end);
    if (p.x == q.x && p.y == q.y) return 0;
    if (!append_extension_line(d, p, q, sub->params.colour)) {
        print_error_message("ERROR : no memory for the datum feature line of gco id %d\n", gco_id);
        return -1;
    }
    gco_data[gco_id].entity = d;
    return 0;
}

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
