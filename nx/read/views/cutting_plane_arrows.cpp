/*
 * Draws one arrow of a cutting plane symbol at a plane corner: a shaft, a three-line head and
 * stroked text. The points are worked out first, without touching the block. Each line then takes
 * the next free slot, is converted to a pcurve under that same id and, if the conversion succeeds,
 * gets an entry in the symbol's graphics list. The lines don't depend on each other, so one that
 * fails leaves the rest standing. The text comes last, in a frame built from points around its
 * origin.
 */
#include "nx/read/views/cutting_plane_arrows.h"

#include "gco/drafting/dim2_helpers.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/memory/store_memory.h"
#include "gco/store/records.h"
#include "gco/store/tables/drafting_codes.h"
#include "nx/read/reader_state.h"
#include "nx/read/views/cutting_plane_frames.h"
#include "nx/read/views/cutting_plane_text.h"
#include "nx/read/wireframe.h"
#include "platform/nx/nx_open.h"

namespace {

// An arrow is three arrowhead lengths long; its text stands two beyond its tip.
constexpr double ARROW_LENGTHS = 3.0;
constexpr double TEXT_LENGTHS = 2.0;
// Distance of each head corner from the shaft, as a part of the arrowhead length: at length 3 the
// head is 3 deep and 2 wide.
constexpr double HEAD_HALF_WIDTH = 1.0 / 3.0;

struct Line_Look {
    int colour, font, density;
    double width;
};
// The shaft: hexadecimal 205767.
constexpr int SHAFT_COLOUR = 2119527;
constexpr int SHAFT_FONT = 7;
constexpr int SHAFT_DENSITY = 2;
constexpr double SHAFT_WIDTH = 10.0;
constexpr double HEAD_WIDTH = -1.0;

Vec3 along(const Vec3& p, double t, const Vec3& d)
{
    return {p.x + t * d.x, p.y + t * d.y, p.z + t * d.z};
}

// The entry refers to the pcurve by id and owns no geometry. Until it is stored in the symbol's
// array it belongs to this function, which frees it if the array can't grow; ngraphics goes up
// only once the entry is filled in.
bool append_pcurve_entry(GCO_Dimension2* d, int id, const Line_Look& look)
{
    auto* g = static_cast<GCO_Dim2_Graphics*>(gco_calloc(1, sizeof(GCO_Dim2_Graphics)));
    if (g == nullptr || !grow_dim2_graphics(d, 1)) {
        gco_free(g);
        return false;
    }
    g->type = DIM2_ROLE_UNKNOWN;
    g->sub_type = DIM2_GEOM_PCURVE;
    g->dim_graphics.dim_pcurve = id;
    g->visible = DRAFT_YES;
    g->colour = look.colour;
    g->line_font = look.font;
    g->line_density = look.density;
    g->line_width = look.width;
    d->graphics[d->ngraphics++] = g;
    return true;
}

// The line from a to b as a pcurve at the next slot, listed by the symbol; a line that cannot
// be made or turned into a pcurve is left out (a made string stays unlisted).
void add_line(GCO_Block* block, const Cutting_Plane_Symbol& s, const Vec3& a, const Vec3& b,
              const Line_Look& look)
{
    if (block->num_ents >= block->max_ents && expand_gco_block(block, 1) != 0) return;
    const double from[3] = {a.x, a.y, a.z}, to[3] = {b.x, b.y, b.z};
    void* record = nullptr;
    if (dr_ug_line(from, to, &record) != 0 || record == nullptr) return;
    const int id = block->num_ents;
    // Taken after the block has been expanded, since expansion may move the slots and leave an
    // earlier reference dangling.
    GCO_Data& slot = block->gco_data[id];
    slot.header = create_entity_header(GCO_HEADER_FULL, GCO_STRING, s.layer, GCO_REALM_MODEL,
                                       DRAFT_YES, DRAFT_YES, DRAFT_USAGE_SERVING);
    // num_ents has not been raised yet, so giving up here leaves the slot free for the next line;
    // only the string has to be released.
    if (slot.header == nullptr) {
        auto* string = static_cast<GCO_String*>(record);
        free_string(&string);
        return;
    }
    slot.entity = record;
    slot.he_id = 0;
    block->num_ents = id + 1;
    if (convert_curve_to_pcurve(block->gco_data, id) == 1) append_pcurve_entry(s.record, id, look);
}

} // namespace

// The arrow points against z in both cases, and only its place relative to p differs. With L = 2,
// p at the origin and z = (0, 0, 1), pointing away gives base 0, tip -6 and text -10 along z;
// otherwise base 6, tip 0 and text -4.
Cutting_Plane_Arrow cutting_plane_arrow_points(const Vec3& p, const Cutting_Plane_Frame& f,
                                               const Cutting_Plane_Style& style)
{
    const double L = style.arrow_length;
    const bool away =
        style.direction ==
        NXOpen::Annotations::CuttingPlaneSymbolBuilder::ArrowDirectionTypeAwayFromPlane;
    Cutting_Plane_Arrow a;
    a.base = away ? p : along(p, ARROW_LENGTHS * L, f.z);
    a.tip = away ? along(p, -ARROW_LENGTHS * L, f.z) : p;
    // The tip is always the end further against z, so stepping along +z goes back towards the base
    // for either direction.
    const Vec3 back = along(a.tip, L, f.z);
    a.head1 = along(back, HEAD_HALF_WIDTH * L, f.x);
    a.head2 = along(back, -HEAD_HALF_WIDTH * L, f.x);
    Vec3 d{a.tip.x - a.base.x, a.tip.y - a.base.y, a.tip.z - a.base.z};
    vec_normalise_or_zero(&d);
    a.text_origin = along(a.tip, TEXT_LENGTHS * L, d);
    return a;
}

void add_cutting_plane_arrow(GCO_Block* block, const Cutting_Plane_Symbol& s,
                             const Cutting_Plane_Frame& f, const Cutting_Plane_Style& style,
                             const Vec3& p)
{
    const double L = style.arrow_length;
    const Cutting_Plane_Arrow points = cutting_plane_arrow_points(p, f, style);
    const Line_Look shaft{SHAFT_COLOUR, SHAFT_FONT, SHAFT_DENSITY, SHAFT_WIDTH};
    const Line_Look head{s.colour, LINE_FONT_SOLID, LINE_DENSITY_NORMAL, HEAD_WIDTH};
    add_line(block, s, points.base, points.tip, shaft);
    add_line(block, s, points.tip, points.head1, head);
    add_line(block, s, points.tip, points.head2, head);
    add_line(block, s, points.head1, points.head2, head);
    const Vec3& a = points.text_origin;
    // One arrowhead length along x and along z from the text origin: the text runs along x with z
    // as its up direction. At length 0 the three points coincide and span no plane.
    const Vec3 ax = along(a, L, f.x), az = along(a, L, f.z);
    const double p0[3] = {a.x, a.y, a.z}, p1[3] = {ax.x, ax.y, ax.z}, p2[3] = {az.x, az.y, az.z};
    double frame[9];
    // The four lines are already in the block, so returning here drops the text alone.
    if (text_frame_from_3_points(p0, p1, p2, frame) != 1 ||
        nx_reader_state.default_text_tag == NULL_TAG)
        return;
    add_pmi_cutting_plane_stroke_text(block, &block->num_ents, s.id, p0, frame, style.text_size,
                                      style.text_font, style.text.c_str());
}
