#include "nx/read/pmi/leaders/leader_graphics.h"

#include <cmath>
#include <numbers>
#include <vector>

#include "addin/options/addin_settings.h"
#include "gco/drafting/dim2_helpers.h"
#include "gco/store/curve_records.h"
#include "gco/store/drafting_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/memory/store_memory.h"
#include "gco/store/surface_records.h"
#include "gco/store/tables/entity_types.h"
#include "geometry/curves/curve_convert.h"
#include "geometry/curves/curve_intersect.h"
#include "nx/read/reader_state.h"
#include "nx/read/wireframe.h"
#include "runtime/messages.h"
#include "store_ops/operations/symbol_stroking.h"

namespace {

constexpr double STUB_MIN_SIZE = 0.001;       // a stub no longer than this is not drawn
constexpr double TEXT_ANGLE_MIN = 0.001;      // radians: a text turned less reads along x
constexpr double ROTATED_STUB_FACTOR = 2.5;   // NX's stub of turned text is this much longer
constexpr double ROUGHNESS_STUB_FACTOR = 2.0; // a roughness symbol's stub is doubled
constexpr double OFF_PLANE_MIN_DISTANCE = 0.1;
constexpr double FULL_CIRCLE_TOL = 0.0001;
constexpr double ALL_AROUND_END_ANGLE = 6.28; // NX's circle ends short of 2 pi
constexpr double ALL_AROUND_RADIUS_DIVISOR = 3.0;
constexpr double SYMBOL_LENGTH_DIVISOR = 2.0;
constexpr double LEADER_LINE_WIDTH = -1.0;
constexpr double NO_RADIUS = -1.0;
constexpr int LEADER_PCURVE_LAYER = 0;
constexpr int SYMBOL_PCURVE_LAYER = 1;

// What every entry of the leader takes from the record's first text.
struct Leader_Plane {
    Mat3 orient; // plane to model, column form
    Vec3 origin; // the text origin, plane coordinates
    Vec2 u;      // the text direction
    double theta;
    double height;
    int colour;
};

Leader_Plane leader_plane(const Gco_char_block2& text)
{
    const GCO_Dim2_Subtext& sub = *text.stxt[0];
    Leader_Plane p{text.orient,       text.origin,      {1.0, 0.0}, text.params.base_angle,
                   sub.params.height, sub.params.colour};
    if (!(std::fabs(p.theta) < TEXT_ANGLE_MIN)) p.u = {std::cos(p.theta), std::sin(p.theta)};
    return p;
}

Vec3 to_model(const Mat3& m, const Vec3& plane)
{
    Vec3 out{};
    mat3_apply(m, plane, &out);
    return out;
}

// The transpose applied: model to the frame's coordinates.
Vec3 to_frame(const Mat3& m, const Vec3& model)
{
    Vec3 out{};
    for (int k = 0; k < 3; ++k)
        out[k] = m.m[0][k] * model.x + m.m[1][k] * model.y + m.m[2][k] * model.z;
    return out;
}

Vec2 to_plane(const Leader_Plane& p, const Vec3& model)
{
    const Vec3 q = to_frame(p.orient, model);
    return {q.x, q.y};
}

Vec3 column(const Mat3& m, int c)
{
    return {m.m[0][c], m.m[1][c], m.m[2][c]};
}

bool arrow_off_plane(const Leader_Plane& p, const Vec3& arrow)
{
    const Vec3 origin = to_model(p.orient, p.origin);
    const Vec3 normal = column(p.orient, 2);
    const double at[3] = {arrow.x, arrow.y, arrow.z};
    const double n[3] = {normal.x, normal.y, normal.z};
    const double q[3] = {origin.x, origin.y, origin.z};
    double foot[3] = {};
    // A normal too short to intersect with: the arrow is taken as in the plane.
    if (intersect_line_plane(at, n, q, n, foot) != 0) return false;
    const double dist = vec_length(Vec3{arrow.x - foot[0], arrow.y - foot[1], arrow.z - foot[2]});
    if (!(dist > OFF_PLANE_MIN_DISTANCE)) return false;
    print_debug_message("INFO : Arrow point is not in plane of PMI (dist = %f)\n", dist);
    return true;
}

// ---- entries

struct Leader_Build {
    GCO_Dimension2* record;
    const Leader_Plane* plane;
    int gco_id;        // the record's slot
    bool whole = true; // false once memory for an entry ran out
};

GCO_Dim2_Graphics* append_entry(GCO_Dimension2* d, int role, int sub_type, int colour)
{
    Dim2_Graphic_Style style;
    style.colour = colour;
    style.line_width = LEADER_LINE_WIDTH;
    return append_dim2_graphic(d, role, sub_type, style);
}

int append_line(GCO_Dimension2* d, Vec2 start, Vec2 end, int colour)
{
    GCO_Dim2_Graphics* g = append_entry(d, DIM2_ROLE_LEADER, DIM2_GEOM_LINE, colour);
    if (g == nullptr) return -1;
    g->dim_graphics.dim_line = {start, end};
    return d->ngraphics - 1;
}

void add_line(Leader_Build* b, Vec2 start, Vec2 end)
{
    if (append_line(b->record, start, end, b->plane->colour) < 0) b->whole = false;
}

double symbol_angle(const Dim2_Line& line)
{
    double beta =
        std::atan2(line.start.y - line.end.y, line.start.x - line.end.x) * 180.0 / std::numbers::pi;
    if (beta < 0.0) beta += 360.0;
    return 180.0 + beta;
}

struct Symbol_Spec {
    int type;
    int sub_type;
    double length;
};

// The symbol at the start of entry g, appended at index nsymbols and listed in g's symbols.
bool add_term_symbol(GCO_Dimension2* d, int g, const Symbol_Spec& spec)
{
    GCO_Dim2_Graphics* line = d->graphics[g];
    auto* grown = static_cast<GCO_Dim2_Term_Symbol**>(gco_realloc(
        d->term_symbols, (static_cast<size_t>(d->nsymbols) + 1) * sizeof(GCO_Dim2_Term_Symbol*)));
    if (grown == nullptr) return false;
    d->term_symbols = grown;
    auto* listed = static_cast<int32_t*>(gco_realloc(
        line->term_symbols, (static_cast<size_t>(line->nsymbols) + 1) * sizeof(int32_t)));
    if (listed == nullptr) return false;
    line->term_symbols = listed;
    auto* s = static_cast<GCO_Dim2_Term_Symbol*>(gco_calloc(1, sizeof(GCO_Dim2_Term_Symbol)));
    if (s == nullptr) return false;
    s->type = spec.type;
    s->sub_type = spec.sub_type;
    s->assoc_graphics = g;
    s->location = TERM_AT_START;
    s->visible = DRAFT_YES;
    s->length = spec.length;
    s->diam = spec.length;
    s->angle = symbol_angle(line->dim_graphics.dim_line);
    s->symbol_in = TERM_POINTS_IN;
    s->colour = line->colour;
    s->int_colour = line->colour;
    s->line_font = LINE_FONT_SOLID;
    s->line_density = LINE_DENSITY_NORMAL;
    s->line_width = LEADER_LINE_WIDTH;
    s->position = line->dim_graphics.dim_line.start;
    line->term_symbols[line->nsymbols++] = d->nsymbols;
    d->term_symbols[d->nsymbols++] = s;
    return true;
}

// ---- stub and datum target start

struct Stub_Ends {
    Vec2 start; // S: where the jogs or the leader end
    Vec2 end;   // E
    bool drawn;
};

Stub_Ends stub_ends(const GCO_Dimension2& d, const Leader_Plane& p, const double attach[3],
                    int kind, double stub_size, int stub_side)
{
    if (kind == PMI_LEADER_NO_STUB || kind == PMI_LEADER_DATUM) stub_size = 0.0;
    Stub_Ends ends{{attach[0], attach[1]}, {attach[0], attach[1]}, stub_size > STUB_MIN_SIZE};
    if (std::fabs(p.theta) > TEXT_ANGLE_MIN) stub_size *= ROTATED_STUB_FACTOR;
    if (!ends.drawn) return ends;
    const double sign = stub_side == PMI_STUB_LEFT ? -1.0 : 1.0;
    double s = sign * stub_size;
    Vec2* moved = &ends.start;
    if (d.dim_type == DIM2_KIND_ROUGHNESS) {
        s *= ROUGHNESS_STUB_FACTOR;
    } else if (d.dim_type == DIM2_WELD) {
        moved = &ends.end; // the leader ends at the attach point, the stub runs back
        s = -s;
    }
    moved->x += s * p.u.x;
    moved->y += s * p.u.y;
    return ends;
}

// The largest full circle among the record's arcs (the first on a tie); null when none.
const Dim2_Arc* target_circle(const GCO_Dimension2& d)
{
    const Dim2_Arc* best = nullptr;
    double radius = NO_RADIUS;
    for (int i = 0; i < d.ngraphics; ++i) {
        const GCO_Dim2_Graphics* g = d.graphics[i];
        if (g == nullptr || g->sub_type != DIM2_GEOM_ARC) continue;
        const Dim2_Arc& arc = g->dim_graphics.dim_arc;
        const double sweep = std::fabs(arc.end_angle - arc.start_angle);
        if (std::fabs(sweep - 2.0 * std::numbers::pi) > FULL_CIRCLE_TOL) continue;
        if (arc.radius > radius) best = &arc, radius = arc.radius;
    }
    return best;
}

// A datum target's leader starts on its circle, at the point toward the arrow.
void start_on_target_circle(const GCO_Dimension2& d, Vec2 a, Vec2* start)
{
    const Dim2_Arc* circle = target_circle(d);
    if (circle == nullptr) return;
    const Vec2 c = circle->origin;
    const double ax = std::fabs(a.x - c.x), ay = std::fabs(a.y - c.y);
    // atan2 and hypot keep an arrow straight above the centre (or on it) finite.
    const double phi = std::atan2(ay, ax);
    const double len = std::hypot(ax, ay);
    const double dx = circle->radius * std::cos(phi), dy = circle->radius * std::sin(phi);
    print_debug_message("INFO : leader angle = %f, len = %f, xAdj = %f, yAdj = %f\n", phi, len, dx,
                        dy);
    start->x = a.x >= c.x ? c.x + dx : c.x - dx;
    start->y = a.y >= c.y ? c.y + dy : c.y - dy;
}

// ---- new pcurve slots

// The first id a new slot takes: the one at *cur_id, or the next when that one is in use.
int first_new_slot(const GCO_Data* slots, int cur_id)
{
    return slots[cur_id].he_id >= 0 ? cur_id + 1 : cur_id;
}

// Whether count new slots fit from *cur_id on: the block is never grown here, so every one must
// lie below the capacity the reader gave it and hold nothing yet.
bool room_for_slots(const GCO_Data* slots, const int* cur_id, int count)
{
    const int capacity = nx_reader_state.initial_capacity;
    if (cur_id == nullptr || *cur_id < 0 || *cur_id >= capacity) return false;
    const int first = first_new_slot(slots, *cur_id);
    if (first > capacity - count) return false;
    for (int id = first; id < first + count; ++id)
        if (slots[id].entity != nullptr || slots[id].header != nullptr) return false;
    return true;
}

// The pcurve into the next slot (room checked before); its gco id, or -1 (pcurve freed) when
// no header can be had.
int place_pcurve(GCO_Data* slots, int* cur_id, GCO_Pcurve* pcurve, int layer)
{
    const int id = first_new_slot(slots, *cur_id);
    GCO_Header* header = create_entity_header(GCO_HEADER_FULL, GCO_PCURVE, layer, GCO_REALM_MODEL,
                                              DRAFT_YES, DRAFT_YES, DRAFT_USAGE_SERVING);
    if (header == nullptr) {
        free_pcurve(&pcurve);
        return -1;
    }
    *cur_id = id;
    slots[id].he_id = id;
    slots[id].header = header;
    slots[id].entity = pcurve;
    return id;
}

bool add_pcurve_entry(Leader_Build* b, int role, int id)
{
    GCO_Dim2_Graphics* g = append_entry(b->record, role, DIM2_GEOM_PCURVE, b->plane->colour);
    if (g == nullptr) return false;
    g->dim_graphics.dim_pcurve = id;
    return true;
}

// ---- the 3D form

struct Leader_Args {
    Vec3 arrow;
    Vec2 end; // b
    Symbol_Spec symbol;
};

struct Space_Frame {
    Mat3 f;  // frame to model, column form
    Vec3 a;  // the arrow, frame coordinates
    Vec3 b;  // the leader end, frame coordinates
    Vec3 bm; // the leader end, model coordinates
};

bool space_frame(const Leader_Plane& p, const Leader_Args& args, Space_Frame* out)
{
    const double zt = p.origin.z;
    const Vec3 b = to_model(p.orient, {args.end.x, args.end.y, zt});
    const Vec3 c = to_model(p.orient, {args.end.x + 1.0, args.end.y, zt});
    const double pa[3] = {args.arrow.x, args.arrow.y, args.arrow.z};
    const double pb[3] = {b.x, b.y, b.z}, pc[3] = {c.x, c.y, c.z};
    GCO_Plane* plane = nullptr;
    if (plane_from_3_points(pa, pb, pc, &plane) != 0) return false;
    Vec3 w{};
    cross_vectors(plane->uvec, plane->vvec, &w);
    const Vec3 cols[3] = {plane->uvec, plane->vvec, w};
    gco_free(plane);
    for (int r = 0; r < 3; ++r)
        for (int k = 0; k < 3; ++k) out->f.m[r][k] = cols[k][r];
    if (mat3_orthonormalise(&out->f) != 0) return false;
    out->a = to_frame(out->f, args.arrow);
    out->b = to_frame(out->f, b);
    out->bm = b;
    return true;
}

// The copy the symbol is stroked on: the record without graphics, symbols or datums, in the
// frame's plane, with one leader from the arrow carrying the symbol. Null when it cannot be had.
GCO_Dimension2* stroked_symbol_copy(GCO_Dimension2* record, const Space_Frame& frame,
                                    const Leader_Args& args, int colour)
{
    // The lists are held aside while copying: the copy is made without them.
    GCO_Dimension2 lists = *record;
    record->ngraphics = 0, record->graphics = nullptr;
    record->nsymbols = 0, record->term_symbols = nullptr;
    record->ndatum = 0, record->datum = nullptr;
    GCO_Dimension2* copy = copy_dimension2(&record);
    record->ngraphics = lists.ngraphics, record->graphics = lists.graphics;
    record->nsymbols = lists.nsymbols, record->term_symbols = lists.term_symbols;
    record->ndatum = lists.ndatum, record->datum = lists.datum;
    if (copy == nullptr) return nullptr;
    copy->text[0]->orient = frame.f;
    copy->text[0]->origin = {0.0, 0.0, frame.a.z};
    const int g = append_line(copy, {frame.a.x, frame.a.y}, {frame.b.x, frame.b.y}, colour);
    if (g < 0 || !add_term_symbol(copy, g, args.symbol)) {
        free_dimension2(&copy);
        return nullptr;
    }
    int count = copy->ngraphics;
    stroke_dim2_term_symbols(copy, &count, copy, g);
    return copy;
}

bool convertible(const GCO_Dim2_Graphics* g)
{
    return g != nullptr && g->type == DIM2_ROLE_SYMBOL &&
           (g->sub_type == DIM2_GEOM_LINE || g->sub_type == DIM2_GEOM_ARC);
}

// A stroke of the copy as a pcurve in model space; null when it cannot be converted.
GCO_Pcurve* stroke_pcurve(const GCO_Dim2_Graphics& g, const Space_Frame& frame)
{
    const double z0 = frame.a.z;
    GCO_Pcurve* pc = nullptr;
    if (g.sub_type == DIM2_GEOM_LINE) {
        const Dim2_Line& l = g.dim_graphics.dim_line;
        const Vec3 s = to_model(frame.f, {l.start.x, l.start.y, z0});
        const Vec3 e = to_model(frame.f, {l.end.x, l.end.y, z0});
        print_debug_message("INFO : Symbol 3D pcurve ends (%f %f %f) (%f %f %f)\n", s.x, s.y, s.z,
                            e.x, e.y, e.z);
        return line_pcurve_from_points(s.x, s.y, s.z, e.x, e.y, e.z, &pc) == 0 ? pc : nullptr;
    }
    const Dim2_Arc& arc = g.dim_graphics.dim_arc;
    const double centre[3] = {arc.origin.x, arc.origin.y, z0};
    double transposed[9];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) transposed[3 * i + j] = frame.f.m[j][i];
    void* conic = nullptr;
    if (dr_ug_arc(arc.start_angle, arc.end_angle, centre, arc.radius, transposed, &conic) != 0)
        return nullptr;
    auto* c = static_cast<GCO_Conic*>(conic);
    const int converted = conic_to_pcurve_exact(c, &pc);
    free_conic(&c);
    return converted == 0 ? pc : nullptr;
}

// The strokes of the copy that become symbol pcurves, in the copy's order.
std::vector<const GCO_Dim2_Graphics*> symbol_strokes(const GCO_Dimension2* copy)
{
    std::vector<const GCO_Dim2_Graphics*> strokes;
    if (copy == nullptr) return strokes;
    for (int i = 0; i < copy->ngraphics; ++i) {
        const GCO_Dim2_Graphics* g = copy->graphics[i];
        if (convertible(g)) {
            strokes.push_back(g);
        } else if (g != nullptr && g->type == DIM2_ROLE_SYMBOL) {
            print_debug_message("INFO : Unsupported graphics type '%d' for Pcurve conversion\n",
                                g->sub_type);
        }
    }
    return strokes;
}

void add_symbol_pcurves(Leader_Build* b, const std::vector<const GCO_Dim2_Graphics*>& strokes,
                        const Space_Frame& frame, GCO_Data* slots, int* cur_id)
{
    for (const GCO_Dim2_Graphics* g : strokes) {
        GCO_Pcurve* pc = stroke_pcurve(*g, frame);
        if (pc == nullptr) continue; // a piece that will not convert is left out
        const int id = place_pcurve(slots, cur_id, pc, SYMBOL_PCURVE_LAYER);
        if (id < 0 || !add_pcurve_entry(b, DIM2_ROLE_SYMBOL, id)) b->whole = false;
    }
}

void free_symbol_copy(GCO_Dimension2** copy)
{
    if (*copy == nullptr) return;
    print_debug_message("INFO : Free tmp dim2\n");
    free_dimension2(copy);
    print_debug_message("INFO : After Free tmp dim2\n");
}

// The leader as a pcurve of its own and its symbol's strokes as pcurves; false, nothing added,
// when the form cannot be taken (the plain form draws the leader then).
bool draw_space_leader(Leader_Build* b, const Leader_Args& args, GCO_Data* slots, int* cur_id)
{
    Space_Frame frame{};
    if (!space_frame(*b->plane, args, &frame)) return false;
    GCO_Pcurve* leader = nullptr;
    const Vec3& a = args.arrow;
    if (line_pcurve_from_points(a.x, a.y, a.z, frame.bm.x, frame.bm.y, frame.bm.z, &leader) != 0)
        return false;
    GCO_Dimension2* copy = nullptr;
    if (args.symbol.type != TERM_NONE)
        copy = stroked_symbol_copy(b->record, frame, args, b->plane->colour);
    const bool symbol_lost = args.symbol.type != TERM_NONE && copy == nullptr;
    const std::vector<const GCO_Dim2_Graphics*> strokes = symbol_strokes(copy);
    const int needed = 1 + static_cast<int>(strokes.size());
    if (!room_for_slots(slots, cur_id, needed)) {
        print_error_message("ERROR : no room for %d leader pcurves after gco id %d - the leader "
                            "of gco id %d drawn in its plane\n",
                            needed, cur_id != nullptr ? *cur_id : -1, b->gco_id);
        free_pcurve(&leader);
        free_symbol_copy(&copy);
        return false;
    }
    const int id = place_pcurve(slots, cur_id, leader, LEADER_PCURVE_LAYER);
    if (id < 0) {
        free_symbol_copy(&copy);
        return false;
    }
    // A symbol whose copy could not be had is left out: the leader keeps its pcurve.
    if (!add_pcurve_entry(b, DIM2_ROLE_LEADER, id) || symbol_lost) b->whole = false;
    add_symbol_pcurves(b, strokes, frame, slots, cur_id);
    free_symbol_copy(&copy);
    return true;
}

void draw_plain_leader(Leader_Build* b, Vec2 a, const Leader_Args& args)
{
    const int g = append_line(b->record, a, args.end, b->plane->colour);
    if (g < 0) {
        b->whole = false;
        return;
    }
    if (args.symbol.type != TERM_NONE && !add_term_symbol(b->record, g, args.symbol))
        b->whole = false;
}

void draw_jogs(Leader_Build* b, int jog_count, const double* jogs, Vec2 stub_start)
{
    for (int k = 0; k < jog_count; ++k) {
        const Vec3 from{jogs[3 * k], jogs[3 * k + 1], jogs[3 * k + 2]};
        Vec2 to = stub_start;
        if (k + 1 < jog_count)
            to = to_plane(*b->plane, {jogs[3 * k + 3], jogs[3 * k + 4], jogs[3 * k + 5]});
        add_line(b, to_plane(*b->plane, from), to);
    }
}

void draw_all_around(Leader_Build* b, Vec2 centre)
{
    GCO_Dim2_Graphics* g =
        append_entry(b->record, DIM2_ROLE_LEADER, DIM2_GEOM_ARC, b->plane->colour);
    if (g == nullptr) {
        b->whole = false;
        return;
    }
    g->dim_graphics.dim_arc = {centre, b->plane->height / ALL_AROUND_RADIUS_DIVISOR, 0.0,
                               ALL_AROUND_END_ANGLE};
}

bool has_first_subtext(const GCO_Dimension2* d)
{
    return d != nullptr && d->ntext > 0 && d->text != nullptr && d->text[0] != nullptr &&
           d->text[0]->nstxt > 0 && d->text[0]->stxt != nullptr && d->text[0]->stxt[0] != nullptr;
}

} // namespace

int build_pmi_leader_graphics(GCO_Dimension2* record, const Vec3& arrow, const double attach[3],
                              int jog_count, const double* jogs, int kind, double stub_size,
                              int stub_side, int symbol_type, int symbol_sub_type,
                              double symbol_length, GCO_Data* gco_data, int gco_id, int* cur_id)
{
    if (!has_first_subtext(record) || attach == nullptr || gco_data == nullptr || gco_id < 0)
        return -1;
    if (jogs == nullptr || jog_count < 0) jog_count = 0;
    const Leader_Plane plane = leader_plane(*record->text[0]);
    Leader_Build build{record, &plane, gco_id};
    const Stub_Ends stub = stub_ends(*record, plane, attach, kind, stub_size, stub_side);
    const bool off_plane = arrow_off_plane(plane, arrow);
    const Vec2 a = to_plane(plane, arrow);
    Vec2 start = stub.start;
    if (kind == PMI_LEADER_NO_STUB && record->dim_type == DIM2_DATUM_TARGET)
        start_on_target_circle(*record, a, &start);
    const double length =
        symbol_length > 0.0 ? symbol_length : plane.height / SYMBOL_LENGTH_DIVISOR;
    Leader_Args args{arrow,
                     jog_count > 0 ? to_plane(plane, {jogs[0], jogs[1], jogs[2]}) : start,
                     {symbol_type, symbol_sub_type, length}};
    const bool in_space = off_plane && addin_options.view.pmi_pcurves &&
                          draw_space_leader(&build, args, gco_data, cur_id);
    if (!in_space) draw_plain_leader(&build, a, args);
    draw_jogs(&build, jog_count, jogs, start);
    if (stub.drawn) add_line(&build, start, stub.end);
    if (kind == PMI_LEADER_ALL_AROUND) draw_all_around(&build, start);
    gco_data[gco_id].entity = record;
    if (build.whole) return 0;
    print_error_message("ERROR : no memory for all the leader graphics of gco id %d\n", gco_id);
    return -1;
}
