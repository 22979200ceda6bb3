// GD&T annotations made ready for the dimension writer: a bare distance annotation given a plane,
// a text position and a line between its datums; a datum feature given its face's plane and a
// place beside the face. Every id followed comes from the file and is checked first.
#include <cmath>

#include "gco/drafting/gdt_builders.h"
#include "gco/drafting/gdt_codes.h"
#include "gco/store/memory/store_memory.h"
#include "gco/store/records.h"
#include "geometry/curves/curve_inversion.h"
#include "geometry/edge_curves/face_edge_data.h"
#include "geometry/surfaces/conversion/surface_convert.h"
#include "geometry/surfaces/projection/surface_projection.h"
#include "geometry/surfaces/surface_box.h"
#include "maths/vecmath.h"
#include "nx/write/prep/nx_model_prep.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

// A distance annotation agrees with its geometry within this, and a shorter one is no distance.
constexpr double DISTANCE_VALUE_TOL = 0.01;
constexpr double DISTANCE_MIN_LENGTH = 1e-4;
constexpr double FOOT_TOL = 1e-5;
constexpr double AXIS_TOL = 1e-5;
// Millimetres the text stands off the distance line, and off the face of a datum feature.
constexpr double DISTANCE_TEXT_OFFSET_MM = 10.0;
constexpr double DATUM_TEXT_GAP_MM = 5.0;
// A text orientation whose entries add up to no more than this was never set.
constexpr double UNSET_ORIENT_SUM = 1e-4;
// Surface projections may wrap periodic parameters.
constexpr int NO_START = 0;
constexpr int PERIODIC_WRAP = 1;
constexpr double LINE_WIDTH_DEFAULT = -1.0;

// The record of slots[id] as T when the id lies in the block and the slot holds an entity of the
// type; null otherwise.
template <typename T>
T* record_of(GCO_Data* slots, int count, int id, int type)
{
    if (slots == nullptr || id < 0 || id >= count) return nullptr;
    const GCO_Data& s = slots[id];
    if (s.header == nullptr || s.header->entity_type != type) return nullptr;
    return static_cast<T*>(s.entity);
}

int type_of(const GCO_Data* slots, int count, int id)
{
    if (slots == nullptr || id < 0 || id >= count) return -1;
    const GCO_Data& s = slots[id];
    return s.header != nullptr && s.entity != nullptr ? s.header->entity_type : -1;
}

double mm(double millimetres)
{
    return millimetres / (units_factor > 0.0 ? units_factor : 1.0);
}

Vec3 plus(const Vec3& a, const Vec3& b, double f = 1.0)
{
    return {a.x + f * b.x, a.y + f * b.y, a.z + f * b.z};
}

// The axes of a text plane as the columns of its orientation.
void set_columns(Mat3* m, const Vec3& x, const Vec3& y, const Vec3& z)
{
    const Vec3* axes[3] = {&x, &y, &z};
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r) m->m[r][c] = (*axes[c])[r];
}

Vec3 in_plane(const Vec3& p, const Vec3& x, const Vec3& y, const Vec3& z)
{
    return {point_dot(p, x), point_dot(p, y), point_dot(p, z)};
}

GCO_Dimension2* annotation_at(GCO_Data* slots, int count, int id)
{
    return record_of<GCO_Dimension2>(slots, count, id, GCO_DIMENSION2);
}

// The only text block's only sub-text, or null.
GCO_Dim2_Subtext* only_subtext(const GCO_Dimension2* d)
{
    if (d->ntext != 1 || d->text == nullptr || d->text[0] == nullptr) return nullptr;
    const Gco_char_block2* b = d->text[0];
    return b->nstxt == 1 && b->stxt != nullptr ? b->stxt[0] : nullptr;
}

// ---- the distance annotation

bool bare_distance(const GCO_Dimension2* d)
{
    if (d->dim_type != DIM2_LINEAR || d->ngraphics != 0 || d->ndatum != 2 || d->datum == nullptr ||
        d->datum[0] == nullptr || d->datum[1] == nullptr || d->nvals < 1 || d->value == nullptr)
        return false;
    const GCO_Dim2_Subtext* s = only_subtext(d);
    // UTF-8 bytes are no character codes.
    if (s == nullptr || s->params.font_id == DIM2_FONT_UTF8 || s->string == nullptr ||
        s->string->nchars != 1 || s->string->gco_chars == nullptr)
        return false;
    return zid_char_code(s->string->gco_chars[0]) == gdt_code_to_gco_char(GDT_SIZE_DISTANCE);
}

// The coordinates of a point or vertex entity; false for anything else.
bool point_of(GCO_Data* slots, int count, int id, Vec3* p)
{
    if (const auto* pt = record_of<GCO_Point>(slots, count, id, GCO_POINT)) {
        *p = {pt->x, pt->y, pt->z};
        return true;
    }
    if (const auto* v = record_of<GCO_Vertex>(slots, count, id, GCO_VERTEX)) {
        *p = v->org;
        return true;
    }
    return false;
}

bool foot_on_curve(GCO_Data* slots, int count, int curve, const Vec3& p, Vec3* foot)
{
    const int type = type_of(slots, count, curve);
    if (type != GCO_CONIC && type != GCO_STRING && type != GCO_PCURVE) return false;
    const double q[3] = {p.x, p.y, p.z};
    double f[3], t = 0.0, distance = 0.0;
    if (project_point_to_curve(slots, curve, q, f, &t, &distance) != 0) return false;
    *foot = {f[0], f[1], f[2]};
    return true;
}

bool foot_on_face(GCO_Data* slots, int count, int face, const Vec3& p, Vec3* foot)
{
    const auto* f = record_of<GCO_Face>(slots, count, face, GCO_FACE);
    if (f == nullptr || type_of(slots, count, f->surfid) < 0) return false;
    const double q[3] = {p.x, p.y, p.z};
    double result[9], uv[2] = {0.0, 0.0};
    if (project_point_to_surface(q, slots, f->surfid, FOOT_TOL, NO_START, PERIODIC_WRAP, result,
                                 uv) != 0)
        return false;
    *foot = {result[0], result[1], result[2]};
    return true;
}

enum class Match { none, mismatch, found };

// The second end of a distance from a point: on the second datum by its kind.
Match foot_from_point(GCO_Data* slots, int count, const GCO_Dim2_Datum& a2, const Vec3& p1,
                      Vec3* p2)
{
    if (a2.type == DATUM_POINT)
        return point_of(slots, count, a2.he_id, p2) ? Match::found : Match::mismatch;
    if (a2.type >= DATUM_LINE && a2.type <= DATUM_SPLINE) // lines, arcs, conics, splines
        return foot_on_curve(slots, count, a2.he_id, p1, p2) ? Match::found : Match::mismatch;
    if (a2.type == DATUM_EDGE) {
        const auto* e = record_of<GCO_Edge>(slots, count, a2.he_id, GCO_EDGE);
        return e != nullptr && foot_on_curve(slots, count, e->curvid, p1, p2) ? Match::found
                                                                              : Match::mismatch;
    }
    if (a2.type == DATUM_FACE)
        return foot_on_face(slots, count, a2.he_id, p1, p2) ? Match::found : Match::mismatch;
    return Match::none;
}

bool distance_agrees(const Vec3& p1, const Vec3& p2, double value)
{
    const double length = distance3(p1, p2);
    return length >= DISTANCE_MIN_LENGTH && std::fabs(length - value) <= DISTANCE_VALUE_TOL;
}

// Every loop vertex of the first face against its foot on the second; the last pair is kept.
Match face_to_face(GCO_Data* slots, int count, int face1, int face2, double value, Vec3* p1,
                   Vec3* p2)
{
    const auto* f = record_of<GCO_Face>(slots, count, face1, GCO_FACE);
    if (f == nullptr || record_of<GCO_Face>(slots, count, face2, GCO_FACE) == nullptr)
        return Match::mismatch;
    if (f->nedges == nullptr || f->edgeptr == nullptr || f->direction == nullptr)
        return Match::none;
    bool checked = false;
    for (int dom = 0, k = 0; dom < f->ndom; ++dom)
        for (int j = 0; j < f->nedges[dom]; ++j, ++k) {
            if (f->edgeptr[k] <= 0) continue; // a vertex loop or an edge without geometry
            const auto* e = record_of<GCO_Edge>(slots, count, f->edgeptr[k], GCO_EDGE);
            if (e == nullptr || !point_of(slots, count, loop_start_vertex(e, f->direction[k]), p1))
                return Match::mismatch;
            if (!foot_on_face(slots, count, face2, *p1, p2)) return Match::mismatch;
            if (std::fabs(distance3(*p1, *p2) - value) > DISTANCE_VALUE_TOL) return Match::mismatch;
            checked = true;
        }
    return checked ? Match::found : Match::none;
}

// The dimension line and the text plane of the distance from p1 to p2.
int place_distance(GCO_Dimension2* d, const Vec3& p1, const Vec3& p2)
{
    Vec3 x = plus(p1, p2, -1.0);
    if (vec_normalise(&x) != 0) return -1;
    const bool along_x = std::fabs(x.x) > std::fabs(x.y) && std::fabs(x.x) > std::fabs(x.z);
    const Vec3 h = along_x ? Vec3{0, 0, 1} : Vec3{1, 0, 0};
    Vec3 z, y;
    if (vec_cross_unit(x, h, &z, AXIS_TOL) != 0 || vec_cross_unit(z, x, &y, AXIS_TOL) != 0)
        return -1;
    auto** list = static_cast<GCO_Dim2_Graphics**>(gco_calloc(1, sizeof(GCO_Dim2_Graphics*)));
    auto* g = static_cast<GCO_Dim2_Graphics*>(gco_calloc(1, sizeof(GCO_Dim2_Graphics)));
    if (list == nullptr || g == nullptr) {
        gco_free(list);
        gco_free(g);
        return -1;
    }
    Gco_char_block2* b = d->text[0];
    set_columns(&b->orient, x, y, z);
    const Vec3 q = plus(plus(p1, p2, 1.0), y, -2.0 * mm(DISTANCE_TEXT_OFFSET_MM));
    b->origin = in_plane({q.x / 2, q.y / 2, q.z / 2}, x, y, z);
    g->type = DIM2_ROLE_DIMENSION;
    g->sub_type = DIM2_GEOM_LINE;
    g->dim_graphics.dim_line = {{point_dot(p1, x), point_dot(p1, y)},
                                {point_dot(p2, x), point_dot(p2, y)}};
    g->visible = DRAFT_YES;
    g->colour = b->stxt[0]->params.colour; // no source colour: the text's
    g->line_font = LINE_FONT_SOLID;
    g->line_density = LINE_DENSITY_NORMAL;
    g->line_width = LINE_WIDTH_DEFAULT;
    list[0] = g;
    gco_free(d->graphics);
    d->graphics = list;
    d->ngraphics = 1;
    return 0;
}

} // namespace

int prepare_gdt_distance_dim2(GCO_Data* slots, int num_slots, int gco_id)
{
    GCO_Dimension2* d = annotation_at(slots, num_slots, gco_id);
    if (d == nullptr || !bare_distance(d)) return 0;
    // The datum of the lower kind first.
    const bool swap = d->datum[1]->type < d->datum[0]->type;
    const GCO_Dim2_Datum& a1 = *d->datum[swap ? 1 : 0];
    const GCO_Dim2_Datum& a2 = *d->datum[swap ? 0 : 1];
    Vec3 p1{}, p2{};
    Match m = Match::none;
    if (a1.type == DATUM_POINT) {
        if (!point_of(slots, num_slots, a1.he_id, &p1)) return 0;
        m = foot_from_point(slots, num_slots, a2, p1, &p2);
        if (m == Match::found && !distance_agrees(p1, p2, d->value[0])) m = Match::mismatch;
    } else if (a1.type == DATUM_FACE) {
        m = face_to_face(slots, num_slots, a1.he_id, a2.he_id, d->value[0], &p1, &p2);
        if (m == Match::found && distance3(p1, p2) < DISTANCE_MIN_LENGTH) m = Match::mismatch;
    }
    if (m == Match::none) return 0;
    if (m == Match::mismatch) return -1;
    return place_distance(d, p1, p2);
}

// ---- the datum feature

namespace {

bool unplaced_datum_feature(const GCO_Data& slot, const GCO_Dimension2* d)
{
    if (d->dim_type != DIM2_DATUM_FEATURE || d->ngraphics != 0 || only_subtext(d) == nullptr)
        return false;
    if (slot.relations == nullptr || slot.relations->count <= 0 ||
        slot.relations->entries == nullptr)
        return false;
    double sum = 0.0;
    for (const auto& row : d->text[0]->orient.m)
        for (double v : row) sum += std::fabs(v);
    return sum <= UNSET_ORIENT_SUM;
}

// The last face the annotation applies to; -1 when it has none or applies to another kind.
int applied_face(GCO_Data* slots, int count, const GCO_Relations& r)
{
    int face = -1;
    for (int i = 0; i < r.count; ++i) {
        if (r.entries[i].code != REL_APPLIES_TO) continue;
        face = r.entries[i].value;
        if (record_of<GCO_Face>(slots, count, face, GCO_FACE) == nullptr) return -1;
    }
    return face;
}

// A planar psurface under the face becomes a plane and the face's edges are made again on it;
// when they cannot be, surface and face are put back as they were.
void make_surface_plane(GCO_Data* slots, int count, int face_id)
{
    auto* face = static_cast<GCO_Face*>(slots[face_id].entity);
    GCO_Data& surface = slots[face->surfid];
    auto* ps = static_cast<GCO_Psurface*>(surface.entity);
    GCO_Plane* plane = nullptr;
    if (ps == nullptr || psurface_to_plane(ps, &plane, FOOT_TOL) != 0 || plane == nullptr) return;
    GCO_Face* kept = copy_face(&face);
    if (kept == nullptr) {
        free_plane(&plane);
        return;
    }
    surface.entity = plane;
    surface.header->entity_type = GCO_PLANE;
    // The edge builders take a block; they add no slot to it.
    GCO_Block view{};
    view.gco_data = slots;
    view.num_ents = view.max_ents = count;
    if (generate_face_edge_data_alt(&view, face_id) != 0) {
        surface.entity = ps;
        surface.header->entity_type = GCO_PSURFACE;
        free_plane(&plane);
        free_face(&face);
        slots[face_id].entity = kept;
        return;
    }
    free_face(&kept);
    free_psurface(&ps);
}

} // namespace

int place_datum_feature_text(GCO_Data* slots, int num_slots, int gco_id)
{
    GCO_Dimension2* d = annotation_at(slots, num_slots, gco_id);
    if (d == nullptr || !unplaced_datum_feature(slots[gco_id], d)) return 0;
    const int face_id = applied_face(slots, num_slots, *slots[gco_id].relations);
    if (face_id < 0) return 0;
    const auto* face = static_cast<const GCO_Face*>(slots[face_id].entity);
    const int surface = type_of(slots, num_slots, face->surfid);
    if (surface < 0) {
        print_error_message("Error - surface %d of face %d is outside the model\n", face->surfid,
                            face_id);
        return -1;
    }
    if (surface == GCO_PSURFACE) make_surface_plane(slots, num_slots, face_id);
    face = static_cast<const GCO_Face*>(slots[face_id].entity); // made again with the plane
    Gco_char_block2* b = d->text[0];
    if (const auto* p = record_of<GCO_Plane>(slots, num_slots, face->surfid, GCO_PLANE)) {
        Vec3 z;
        if (vec_cross_unit(p->uvec, p->vvec, &z, AXIS_TOL) != 0) return -1;
        set_columns(&b->orient, p->uvec, p->vvec, z);
        b->origin = in_plane(p->org, p->uvec, p->vvec, z);
    } else {
        for (int k = 0; k < 3; ++k) b->orient.m[k][k] = 1.0;
    }
    UvBox box{};
    if (face_domain_uv_box(face, 0, &box) != 0) return 0;
    if (box.umax - box.umin > box.vmax - box.vmin) {
        b->origin.x += (box.umin + box.umax) / 2;
        b->origin.y += box.vmax + mm(DATUM_TEXT_GAP_MM);
    } else {
        b->origin.x += box.umax + mm(DATUM_TEXT_GAP_MM);
        b->origin.y += (box.vmin + box.vmax) / 2;
    }
    return 0;
}
