/*
 * Writes one neutral point, string, parametric curve or conic as 2D elements of its drawing or
 * view. wr_2d_geometry_catia sets the layer, places the entity through the view table, then
 * narrows, writes, records and restores it for each visible piece. The move into the view's axes
 * changes the slot's record in place and is not undone, so an entity may go through only once; the
 * narrowing to a piece is undone each time. The slot's tg_id ends up as a mapped element number or
 * as a code telling why there is none.
 */
#include "catia4/write/drafting/geometry_2d.h"

#include "catia4/write/drafting/conics_2d.h"
#include "catia4/write/drafting/current_view.h"
#include "catia4/write/drafting/curve_2d.h"
#include "catia4/write/drafting/drafting_codes.h"
#include "catia4/write/drafting/drawings.h"
#include "catia4/write/drafting/elements_2d.h"
#include "catia4/write/elements/entities/entity_attributes.h"
#include "catia4/write/model/index_entries.h"
#include "catia4/write/tgid_map.h"
#include "catia4/write/write_settings.h"
#include "gco/store/attributes.h"
#include "gco/store/curve_records.h"
#include "gco/store/drafting_records.h"
#include "gco/store/entity_dumps.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "geometry/curves/curve_transforms.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

// A header layer of 256 stands for layer 0.
constexpr int LAYER_ZERO_ALIAS = 256;
constexpr int DEFAULT_LINE_TYPE = 1;
constexpr int DEFAULT_THICKNESS = 2;
constexpr int HIDE = 0;
constexpr int ALL_VIEWS = -1;

bool tracing()
{
    return debug_level == CATIA_DRAFTING_DEBUG;
}

// In this mode entities are cut into visible and hidden pieces; otherwise each is written once and
// whole.
bool mode_2()
{
    return catia_write_settings.draw_lines == CATIA_DRAW_2D_LINES;
}

void dump(const GCO_Data& slot)
{
    switch (slot.header->entity_type) {
    case GCO_POINT: print_point(static_cast<const GCO_Point*>(slot.entity)); break;
    case GCO_CONIC: print_conic(static_cast<const GCO_Conic*>(slot.entity)); break;
    case GCO_STRING: print_string(static_cast<const GCO_String*>(slot.entity)); break;
    case GCO_PCURVE: print_pcurve(static_cast<const GCO_Pcurve*>(slot.entity)); break;
    default: break;
    }
}

// A layer outside the range, plain 0 included, changes nothing, so the entity goes to the layer
// that the previous one left set. The status of the call is not passed on.
void choose_layer(int layer)
{
    int status = 0;
    if (layer >= 1 && layer <= CATIA_MAX_LAYER)
        set_layer_catia(layer, &status);
    else if (layer == LAYER_ZERO_ALIAS)
        set_layer_catia(0, &status);
}

// A conic's centre (its frame applied to its vertex) moved by -origin in x
// and y, as the 2D conic writers read it.
void shift_conic_centre(GCO_Conic* c, Vec2 origin)
{
    if (origin.x == 0.0 && origin.y == 0.0) return;
    // The vertex is in the conic's own frame: the shift taken back through it.
    const Mat3& o = c->orient;
    // The centre is orient times vertex, so the vertex has to move by the transpose of orient
    // times the shift, which is its inverse for a rotation. For a quarter turn with m[0][1] = -1
    // and m[1][0] = 1 and origin (3, 0), the vertex gains 3 in y and the centre moves by -3 in x.
    const Vec3 d{-origin.x, -origin.y, 0.0};
    c->vertex.x += o.m[0][0] * d.x + o.m[1][0] * d.y + o.m[2][0] * d.z;
    c->vertex.y += o.m[0][1] * d.x + o.m[1][1] * d.y + o.m[2][1] * d.z;
    c->vertex.z += o.m[0][2] * d.x + o.m[1][2] * d.y + o.m[2][2] * d.z;
}

// The record in the view's axes, from the origin of the view's plane:
// model_to_draw . p - origin; a conic turns its angles.
int to_view(GCO_Data& slot, const GCO_View& view, Vec2 origin, double* angle)
{
    const Mat3& m = view.model_to_draw;
    Transform4x3 t{};
    // Transform4x3 keeps its translation in row 3 and so works on row vectors; the rotation is
    // therefore copied transposed.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) t.m[i][j] = m.m[j][i];
    t.m[3][0] = -origin.x;
    t.m[3][1] = -origin.y;
    switch (slot.header->entity_type) {
    // The transforms receive the address of slot.entity, so a pointer to the record taken before
    // this call should not be used after it.
    case GCO_POINT: return transform_point(t, reinterpret_cast<GCO_Point**>(&slot.entity));
    case GCO_STRING: return transform_string(t, reinterpret_cast<GCO_String**>(&slot.entity));
    case GCO_PCURVE: return transform_pcurve(t, reinterpret_cast<GCO_Pcurve**>(&slot.entity));
    case GCO_CONIC: {
        // A conic does not go through t: only its angles and its centre are changed. The angle is
        // also given back, because narrow needs it to turn the piece ranges in the same way.
        GCO_Conic* c = static_cast<GCO_Conic*>(slot.entity);
        *angle = conic_view_angle_catia(m.m);
        c->start_angle += *angle;
        c->end_angle += *angle;
        shift_conic_centre(c, origin);
        return 0;
    }
    default: return 0;
    }
}

// What place_entity finds out and the later steps need. With has_pieces false the pieces are not
// filled in, and the entity counts as one visible piece.
struct Entity_Write {
    GCO_Block* block = nullptr;
    int gco_id = 0;
    double angle = 0.0; // the conic's view angle
    bool has_pieces = false;
    Visibility_Pieces pieces;
};

// Step 3: realm, pieces, view and transform. 0 to go on.
int place_entity(Entity_Write& w, int n, const Drawing_View_Entry* table)
{
    GCO_Data& slot = w.block->gco_data[w.gco_id];
    const GCO_Header& h = *slot.header;
    if (h.realm == 'd') {
        // An entity of the drawing must name the drawing of entry 0. It is neither transformed nor
        // given a view, so it lands in whichever view is current.
        if (table[0].number != h.realm_id) return CATIA_DRAFTING_FAILED;
        if (mode_2()) get_2d_pieces_catia(ALL_VIEWS, w.block->gco_data, w.gco_id, &w.pieces);
        w.has_pieces = mode_2();
        return 0;
    }
    if (h.realm != 'v') return 0;
    // Searches entries 1 to n by view number; the first match wins, and a view that is not in the
    // table fails the entity.
    int k = 1;
    while (k <= n && table[k].number != h.realm_id) ++k;
    if (k > n) return CATIA_DRAFTING_FAILED;
    // The pieces are fetched before the transform, while the record still has its model angles,
    // which is why narrow has to add the view angle to a conic's range.
    if (mode_2()) get_2d_pieces_catia(table[k].number, w.block->gco_data, w.gco_id, &w.pieces);
    w.has_pieces = mode_2();
    int status = 0;
    set_current_view_catia(&table[k].view_element, &status);
    if (status != 0) return status;
    const GCO_View& view = *static_cast<const GCO_View*>(w.block->gco_data[table[k].gco_id].entity);
    // The origin must be the one with which put_view_catia placed the plane, so both get it from
    // the same function. Entry 0 supplies the drawing's gco id.
    const Vec2 origin =
        view_plane_origin_catia(w.block->gco_data, table[k].gco_id, table[0].gco_id);
    return to_view(slot, view, origin, &w.angle);
}

struct Saved_Range {
    double a = 0, b = 0;
    int16_t trim = 0;
};

// Narrows the record to the piece; what to put back after it.
Saved_Range narrow(GCO_Data& slot, double angle, double s, double e)
{
    Saved_Range saved;
    if (slot.header->entity_type == GCO_CONIC) {
        GCO_Conic* c = static_cast<GCO_Conic*>(slot.entity);
        saved = {c->start_angle, c->end_angle, 0};
        // The piece replaces the angles altogether: with a view angle of 30, a piece from 10 to 50
        // is written from 40 to 80.
        c->start_angle = angle + s;
        c->end_angle = angle + e;
    } else if (slot.header->entity_type == GCO_PCURVE) {
        GCO_Pcurve* pc = static_cast<GCO_Pcurve*>(slot.entity);
        saved = {pc->extents[0], pc->extents[1], pc->trim};
        double lo = 0, hi = 0;
        pcurve_piece_range_catia(pc, &lo, &hi);
        // An untrimmed curve is given its whole range first, so that an end
        // the piece leaves alone is not taken from stale extents.
        pc->extents[0] = lo;
        pc->extents[1] = hi;
        // An end is moved only when the piece lies strictly inside the curve's range. For a range
        // of 0 to 10 and a piece of 0 to 4 the start stays 0, the end becomes 4 and the curve
        // counts as trimmed; a piece over the full range leaves trim as it was.
        if (s > lo && s < hi) {
            pc->extents[0] = s;
            pc->trim = 1;
        }
        // Compared with the start just set, not with lo, so the end cannot fall at or before the
        // start.
        if (e > pc->extents[0] && e < hi) {
            pc->extents[1] = e;
            pc->trim = 1;
        }
    }
    return saved;
}

// Must follow every narrow, before the next piece: otherwise the next curve range would be worked
// out from the piece just written. Points and strings are not changed by narrow and need nothing
// here.
void restore(GCO_Data& slot, const Saved_Range& saved)
{
    if (slot.header->entity_type == GCO_CONIC) {
        GCO_Conic* c = static_cast<GCO_Conic*>(slot.entity);
        c->start_angle = saved.a;
        c->end_angle = saved.b;
    } else if (slot.header->entity_type == GCO_PCURVE) {
        GCO_Pcurve* pc = static_cast<GCO_Pcurve*>(slot.entity);
        pc->extents[0] = saved.a;
        pc->extents[1] = saved.b;
        pc->trim = saved.trim;
    }
}

// The element writer of the kind: its status, element number and kind text.
int write_piece(GCO_Data& slot, double s, double e, int32_t* jent, const char** kind)
{
    // The slot must hold one of the four kinds: whatever is not a point, string or curve is read
    // as a conic below. A writer that makes no element leaves jent at the "nothing" code.
    int status = 0;
    *jent = CATIA_JENT_NOTHING;
    switch (slot.header->entity_type) {
    case GCO_POINT: {
        const GCO_Point* p = static_cast<const GCO_Point*>(slot.entity);
        *kind = "2d Point";
        put_2d_point_catia(p->x, p->y, jent, &status);
        return status;
    }
    case GCO_STRING:
        *kind = "2d String";
        wr_2d_string_catia(static_cast<const GCO_String*>(slot.entity), s, e, jent, &status);
        return status;
    case GCO_PCURVE:
        *kind = "2d Pcurve";
        wr_2d_pcurve_catia(static_cast<GCO_Pcurve*>(slot.entity), jent, &status);
        return status;
    default: break;
    }
    const GCO_Conic* c = static_cast<const GCO_Conic*>(slot.entity);
    switch (c->type) {
    case 'a':
        *kind = "2d Arc";
        wr_2d_circle_catia(c, jent, &status);
        return status;
    case 'e':
        *kind = "2d Ellipse";
        wr_2d_ellipse_catia(c, jent, &status);
        return status;
    case 'h':
        *kind = "2d Hyperbola";
        wr_2d_hyperbola_catia(c, jent, &status);
        return status;
    case 'p':
        *kind = "2d Parabola";
        wr_2d_parabola_catia(c, jent, &status);
        return status;
    default: *kind = "2d Conic"; return CATIA_DRAFTING_FAILED;
    }
}

// Steps 6.3 to 6.5 for one piece.
int record_piece(Entity_Write& w, int pieces, int32_t jent, int status, const char* kind)
{
    GCO_Data& slot = w.block->gco_data[w.gco_id];
    // With several pieces negative numbers are mapped too, so that settle_tg_id can ask for the
    // answers one by one. A single failed piece stores its code in tg_id directly.
    if (pieces > 1 || jent >= 0) {
        if (jent == CATIA_JENT_TOO_SMALL) {
            print_debug_message("INFO : set gco_data[%d].he_id (%d) '%s', nbit = %d, jent = tg_id "
                                "= %d\n",
                                w.gco_id, slot.he_id, kind, pieces, jent);
            slot.tg_id = CATIA_JENT_TOO_SMALL;
        } else {
            slot.tg_id = map_catia_tgid(w.gco_id, jent);
        }
    } else {
        slot.tg_id = jent;
    }
    // Visibility, colour and line style need an existing element, so they are skipped for a piece
    // that failed or gave none.
    if (jent >= 0 && status == 0) {
        if (slot.header->visible == 'n') {
            int hidden = 0;
            put_show_flag_catia(jent, HIDE, &hidden);
            if (hidden != 0) print_warn_message("Warning failed to noshow string entity\n");
        }
        status = attach_colour_catia(w.block, w.gco_id, jent);
        status = put_2d_line_attributes_catia(jent, w.block, w.gco_id);
    }
    log_entity_written_catia(w.gco_id, slot.he_id, jent, status, kind);
    return status;
}

// Step 7 with several pieces: every written piece failed alike.
void settle_tg_id(Entity_Write& w, int pieces)
{
    GCO_Data& slot = w.block->gco_data[w.gco_id];
    // c counts the written pieces only, since hidden ones were never mapped: with pieces 1 and 3
    // visible, piece 3 is answer 1.
    int c = 0, common = 0;
    bool same = true;
    for (int p = 1; p <= pieces; ++p) {
        if (w.has_pieces && w.pieces.flags[p] != CATIA_PIECE_VISIBLE) continue;
        const int answer = find_element_number_catia(slot.tg_id, c++);
        if (c == 1) common = answer;
        same = same && answer == common;
    }
    // If two pieces both answer -2, tg_id becomes -2; with -2 and 57 the mapped value stays,
    // because one element exists.
    if (c > 0 && same && common < 0) slot.tg_id = common;
}

} // namespace

// Uses the first visibility attribute that has a line font, or the defaults if there is none.
// Style and thickness are both attempted even if one fails, and the result is the last failure. An
// attribute that cannot be read gives 1, but the search goes on.
int put_2d_line_attributes_catia(int32_t element, GCO_Block* block, int gco_id)
{
    int result = 0, line_type = DEFAULT_LINE_TYPE, thickness = DEFAULT_THICKNESS;
    int row = -1;
    while (find_next_attribute(block->gco_data, gco_id, CATIA_ATTR_ENT_VIS, &row) == 0) {
        int n = CATIA_ENT_VIS_VALUES;
        int32_t v[CATIA_ENT_VIS_VALUES] = {};
        if (get_int_attribute_values(block->gco_data, gco_id, row, &n, v) != 0) {
            print_error_message("Error retrieving ENT_VIS_ATTR for gco entity %d\n", gco_id);
            result = 1;
            continue;
        }
        // A font of 0 means that this attribute sets no line style, so its thickness is ignored as
        // well and the next one is tried.
        if (v[5] == 0) continue;
        line_type = map_line_font_catia(v[5]);
        thickness = v[6];
        break;
    }
    int status = 0;
    put_line_style_catia(element, line_type, &status);
    if (status != 0) {
        print_error_message("ERROR failure to modify line style\n");
        result = status;
    }
    status = 0;
    put_thickness_catia(element, thickness_class_catia(thickness), &status);
    if (status != 0) {
        print_error_message("ERROR failure to modify line thickness\n");
        result = status;
    }
    return result;
}

// Returns the status of the last piece written, or 0 if none was visible. A failing piece does not
// stop the ones after it.
int wr_2d_geometry_catia(GCO_Block* block, int gco_id, int n, const Drawing_View_Entry* table)
{
    GCO_Data& slot = block->gco_data[gco_id];
    if (tracing()) {
        print_info_message("ZID id %d (he_id=%d)\n", gco_id, slot.he_id);
        dump(slot);
    }
    choose_layer(slot.header->layer_number);
    Entity_Write w;
    w.block = block;
    w.gco_id = gco_id;
    int status = place_entity(w, n, table);
    if (status != 0) return status;
    // Drawing and view entities always have pieces in this mode, so this leaves out entities of
    // any other realm, which then count as done.
    if (mode_2() && !w.has_pieces) return 0;
    const int pieces = w.has_pieces ? w.pieces.count() : 1;
    for (int p = 1; p <= pieces; ++p) {
        if (w.has_pieces && w.pieces.flags[p] != CATIA_PIECE_VISIBLE) continue;
        // Only the string writer takes s and e directly; curves and conics get their range through
        // narrow.
        double s = 0.0, e = 1.0;
        Saved_Range saved;
        if (w.has_pieces) {
            // Ranges are stored in pairs from index 0 while the flags count from 1: piece 3 has
            // flags[3] and ranges[4] and ranges[5].
            s = w.pieces.ranges[2 * (p - 1)];
            e = w.pieces.ranges[2 * (p - 1) + 1];
            saved = narrow(slot, w.angle, s, e);
            if (tracing()) {
                print_info_message("ZID id %d\n", gco_id);
                dump(slot);
            }
        }
        int32_t jent = CATIA_JENT_NOTHING;
        const char* kind = "";
        status = write_piece(slot, s, e, &jent, &kind);
        status = record_piece(w, pieces, jent, status, kind);
        if (w.has_pieces) restore(slot, saved);
    }
    // With several pieces tg_id is settled from the answers of all written ones. A single hidden
    // piece wrote nothing, so the slot gets the hidden code, but only if it still holds the
    // "nothing" code.
    if (pieces > 1)
        settle_tg_id(w, pieces);
    else if (w.has_pieces && slot.tg_id == CATIA_JENT_NOTHING &&
             w.pieces.flags[1] == CATIA_PIECE_HIDDEN)
        slot.tg_id = CATIA_JENT_HIDDEN;
    return status;
}
