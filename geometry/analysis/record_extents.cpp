// Boxes of single records, and of one edge.
#include <cfloat>
#include <cmath>

#include "gco/attributes/transform_attributes.h"
#include "gco/store/attributes.h"
#include "gco/store/tables/drafting_codes.h"
#include "gco/store/records.h"
#include "geometry/analysis/dimension2_graphics.h"
#include "geometry/analysis/entity_extents.h"
#include "geometry/brep/edge_params.h"
#include "geometry/curves/record_conversions.h"
#include "geometry/splines/conic_eval.h"
#include "geometry/splines/curve_extents.h"
#include "geometry/splines/pcurve_eval.h"
#include "geometry/topology/brep_access.h"

namespace {

// An arc of a drawing is measured at 21 points.
constexpr int kArcSteps = 20;
// Nine samples of an edge's curve.
constexpr int kEdgeSamples = 9;

// The cast is unchecked: the caller must already know that the slot holds a T. A null slot gives
// null, so callers test one pointer for both an absent slot and an absent entity.
template <class T>
const T* record(const GCO_Data* slot)
{
    return slot != nullptr ? static_cast<const T*>(slot->entity) : nullptr;
}

// Angles are in radians and both ends are sampled. The box holds the samples, not the exact
// extremes: a full circle from 0 steps by 18 degrees and meets all four axis extremes, while
// another start angle can fall short by up to about 1.2% of the radius.
void add_arc_2d(const Vec2& origin, double radius, double start, double end, Box3* box)
{
    for (int k = 0; k <= kArcSteps; ++k) {
        const double a = start + k * (end - start) / kArcSteps;
        box_add_xyz(origin.x + radius * std::cos(a), origin.y + radius * std::sin(a), 0.0, box);
    }
}

// Only the origin counts; the width and height of the text do not enter the box.
void add_text_origin(const GCO_Text* t, Box3* box)
{
    if (t != nullptr) box_add_point(t->origin, box);
}

void add_dim_lines(GCO_Dim_Line* const* lines, int n, Box3* box)
{
    for (int i = 0; lines != nullptr && i < n; ++i) {
        const GCO_Dim_Line* l = lines[i];
        if (l == nullptr || l->visible != DRAFT_YES) continue;
        box_add_xyz(l->start.x, l->start.y, 0.0, box);
        box_add_xyz(l->end.x, l->end.y, 0.0, box);
    }
}

// Visible line and arc graphics entries at z = 0.
void add_graphics_2d(GCO_Dim2_Graphics* const* graphics, int n, Box3* box)
{
    for (int k = 0; graphics != nullptr && k < n; ++k) {
        const GCO_Dim2_Graphics* g = graphics[k];
        if (g == nullptr || g->visible != DRAFT_YES) continue;
        // sub_type decides which member of dim_graphics is read, so it must be tested before
        // either one is touched. Entries of other sub-types add nothing.
        const Dim2_Graphics_Geometry& u = g->dim_graphics;
        if (g->sub_type == DIM2_GEOM_LINE) {
            box_add_xyz(u.dim_line.start.x, u.dim_line.start.y, 0.0, box);
            box_add_xyz(u.dim_line.end.x, u.dim_line.end.y, 0.0, box);
        } else if (g->sub_type == DIM2_GEOM_ARC) {
            const Dim2_Arc& a = u.dim_arc;
            add_arc_2d(a.origin, a.radius, a.start_angle, a.end_angle, box);
        }
    }
}

// Number of leading triples in the point array that are positions. For npts = 12 this gives 6 with
// FSOL_CGR, 4 with FSOL_TEXTURE and 12 otherwise; fsol_extents reads no further than that.
int fsol_positions(const GCO_Data* slot, int npts)
{
    if (npts <= 0) return 0;
    switch (get_cgr_texture_flag(slot)) {
    case FSOL_CGR: return npts / 2;
    case FSOL_TEXTURE: return npts / 3;
    default: return npts;
    }
}

void add_vertex(GCO_Block* block, int id, Box3* box)
{
    const auto* v = static_cast<const GCO_Vertex*>(block_record(block, id, GCO_VERTEX));
    if (v != nullptr) box_add_point(v->org, box);
}

// Both ends of the range are included, hence the division by eight for nine values: a range of 0
// to 4 gives 0, 0.5, 1 and so on up to 4. The array t must have room for kEdgeSamples values.
void nine_params(const double* range, double* t)
{
    for (int i = 0; i < kEdgeSamples; ++i)
        t[i] = range[0] + i * (range[1] - range[0]) / (kEdgeSamples - 1);
}

void add_points(const double* p, int n, Box3* box)
{
    for (int i = 0; i < n; ++i) box_add_xyz(p[3 * i], p[3 * i + 1], p[3 * i + 2], box);
}

} // namespace

// The limits are inverted so that the first point added replaces both of them on every axis.
// Extents are gathered from this start; a zeroed box would wrongly take in the origin.
Box3 box_empty()
{
    return Box3{{DBL_MAX, DBL_MAX, DBL_MAX}, {-DBL_MAX, -DBL_MAX, -DBL_MAX}};
}

// A real box of side 2 about the origin, for which box_is_empty answers false. Merging into it
// keeps that cube, so it does not serve as a start for gathering.
Box3 box_default()
{
    return Box3{{-1.0, -1.0, -1.0}, {1.0, 1.0, 1.0}};
}

// One inverted axis is enough to make a box empty. A box around a single point has min equal to
// max and is not empty.
bool box_is_empty(const Box3& box)
{
    return box.min[0] > box.max[0] || box.min[1] > box.max[1] || box.min[2] > box.max[2];
}

// Merging a box_empty() value changes nothing, because its limits never pass the comparisons;
// callers need no emptiness test first.
void box_merge(const Box3& other, Box3* box)
{
    for (int k = 0; k < 3; ++k) {
        if (other.min[k] < box->min[k]) box->min[k] = other.min[k];
        if (other.max[k] > box->max[k]) box->max[k] = other.max[k];
    }
}

// All eight corners are mapped, since after a rotation any of them may become an extreme. The
// result encloses the mapped box and can be larger than the mapped geometry itself.
void box_add_mapped(const Box3& b, const Transform4x3& t, Box3* box)
{
    // Without this return the DBL_MAX limits of an empty box would be mapped as if they were
    // corners and blow up the target box.
    if (box_is_empty(b)) return;
    for (int corner = 0; corner < 8; ++corner) {
        // Bits 0, 1 and 2 of corner choose max over min for x, y and z: corner 5 (binary 101) is
        // max x, min y, max z.
        const double p[3] = {corner & 1 ? b.max[0] : b.min[0], corner & 2 ? b.max[1] : b.min[1],
                             corner & 4 ? b.max[2] : b.min[2]};
        double q[3];
        // Points are row vectors: rows 0 to 2 of the matrix are the images of the axes and row 3
        // is the translation.
        for (int j = 0; j < 3; ++j)
            q[j] = p[0] * t.m[0][j] + p[1] * t.m[1][j] + p[2] * t.m[2][j] + t.m[3][j];
        box_add_xyz(q[0], q[1], q[2], box);
    }
}

void point_extents(GCO_Data* slot, Box3* box)
{
    if (const auto* p = record<GCO_Point>(slot)) box_add_xyz(p->x, p->y, p->z, box);
}

void text_extents(GCO_Data* slot, Box3* box)
{
    add_text_origin(record<GCO_Text>(slot), box);
}

void psurface_extents(GCO_Data* slot, Box3* box)
{
    const auto* ps = record<GCO_Psurface>(slot);
    if (ps == nullptr || ps->rows == nullptr) return;
    for (int r = 0; r < ps->nrows; ++r)
        for (int c = 0; ps->rows[r] != nullptr && c < ps->ncols; ++c) {
            // Each entry takes four doubles, of which the first three are used, as offsets from
            // the origin of the psurface.
            const double* q = ps->rows[r] + 4 * c;
            box_add_xyz(ps->origin.x + q[0], ps->origin.y + q[1], ps->origin.z + q[2], box);
        }
}

void dimension_extents(GCO_Data* slot, Box3* box)
{
    const auto* d = record<GCO_Dimension>(slot);
    if (d == nullptr) return;
    for (int i = 0; i < d->nvals; ++i) {
        // These five lists run parallel to the values, so each non-null one must hold nvals
        // entries. The text list has its own limit, DIM_EXTRA_TEXTS, tested separately below.
        GCO_Text** lists[] = {d->value_text, d->upper_tol_text, d->lower_tol_text, d->prefix,
                              d->suffix};
        for (GCO_Text** list : lists)
            if (list != nullptr) add_text_origin(list[i], box);
        if (d->text != nullptr && i < DIM_EXTRA_TEXTS) add_text_origin(d->text[i], box);
    }
    add_dim_lines(d->dimline, d->ndimline, box);
    add_dim_lines(d->extline, d->nextline, box);
    for (int i = 0; d->dimarc != nullptr && i < d->ndimarc; ++i) {
        const GCO_Dim_Arc* a = d->dimarc[i];
        if (a != nullptr && a->visible == DRAFT_YES)
            add_arc_2d(a->origin, a->radius, a->start_angle, a->end_angle, box);
    }
}

void fsol_extents(GCO_Data* slot, Box3* box)
{
    const auto* f = record<GCO_Fsol>(slot);
    if (f != nullptr && f->points != nullptr)
        add_points(f->points, fsol_positions(slot, f->npts), box);
}

void dimension2_drawing_extents(GCO_Data* slot, Box3* box)
{
    const auto* d = record<GCO_Dimension2>(slot);
    if (d == nullptr) return;
    for (int i = 0; d->text != nullptr && i < d->ntext; ++i) {
        const Gco_char_block2* b = d->text[i];
        if (b == nullptr) continue;
        box_add_point(b->origin, box);
        for (int k = 0; b->stxt != nullptr && k < b->nstxt; ++k) {
            const GCO_Dim2_Subtext* t = b->stxt[k];
            // A subtext with any other origin mode is skipped, but the origin of its block has
            // already been added.
            if (t == nullptr || t->origin_in_use != DIM2_ORIGIN_ABSOLUTE) continue;
            Vec2 c[2];
            dim2_subtext_corners(t, b, c);
            for (const Vec2& p : c) box_add_xyz(p.x, p.y, 0.0, box);
        }
    }
    add_graphics_2d(d->graphics, d->ngraphics, box);
    for (int k = 0; d->term_symbols != nullptr && k < d->nsymbols; ++k) {
        const GCO_Dim2_Term_Symbol* s = d->term_symbols[k];
        if (s != nullptr && s->visible == DRAFT_YES)
            box_add_xyz(s->position.x, s->position.y, 0.0, box);
    }
}

// Graphics entries are filtered by visibility, whereas the hatch lines are all taken.
void xhatch_extents(GCO_Data* slot, Box3* box)
{
    const auto* x = record<GCO_Xhatch>(slot);
    if (x == nullptr) return;
    add_graphics_2d(x->graphics, x->ngraphics, box);
    for (int i = 0; x->lines != nullptr && i < x->nlines; ++i) {
        const Xhatch_Line* l = x->lines[i];
        if (l == nullptr) continue;
        box_add_xyz(l->start.x, l->start.y, 0.0, box);
        box_add_xyz(l->end.x, l->end.y, 0.0, box);
    }
}

void add_cst_point_extents(GCO_Data* slot, Box3* box)
{
    const auto* c = record<GCO_Cst>(slot);
    for (int i = 0; c != nullptr && c->cst_pt_blk != nullptr && i < c->num_points; ++i)
        add_points(c->cst_pt_blk[i].cst_pt, 1, box);
}

// Takes all npts triples as positions, unlike fsol_extents, which first reduces the count by the
// texture flag.
void add_point_list_extents(GCO_Data* slot, Box3* box)
{
    const auto* f = record<GCO_Fsol2>(slot);
    if (f != nullptr && f->points != nullptr) add_points(f->points, f->npts, box);
}

// The loop reads brep only when n is positive, so it relies on brep_face_total giving no faces for
// a null brep. Face ids that do not resolve to a face are passed over.
void brep_extents(GCO_Block* block, int id, Box3* box)
{
    const GCO_Brep* brep = block_brep(block, id);
    const int n = brep_face_total(brep);
    for (int k = 0; k < n; ++k)
        if (block_face(block, brep->faceid[k]) != nullptr)
            face_extents(block->gco_data, block->num_ents, brep->faceid[k], box);
}

void comp_crv_extents(GCO_Block* block, int id, Box3* box)
{
    const auto* c = static_cast<const GCO_Comp_crv*>(block_record(block, id, GCO_COMP_CRV));
    for (int i = 0; c != nullptr && c->curve_ids != nullptr && i < c->ncurves; ++i) {
        const int member = c->curve_ids[i];
        const int type = block_entity_type(block, member);
        // The slot address is formed only after the type lookup has accepted the id, so a bad id
        // never indexes gco_data.
        GCO_Data* slot = type >= 0 ? &block->gco_data[member] : nullptr;
        // Each member is measured in a box of its own and then merged, so a member that yields no
        // points leaves the result as it was. Members of other types are skipped before the merge.
        Box3 one = box_empty();
        if (type == GCO_CONIC)
            conic_extents(slot, &one);
        else if (type == GCO_STRING)
            string_extents(slot, &one);
        else if (type == GCO_PCURVE)
            pcurve_extents(slot, &one);
        else
            continue;
        box_merge(one, box);
    }
}

// Unlike comp_crv_extents, this also accepts edges, which are measured over their own piece of
// curve, and it adds straight into the caller's box.
void sketch_curve_extents(GCO_Block* block, int sketch_id, Box3* box)
{
    const auto* s = static_cast<const GCO_Sketch*>(block_record(block, sketch_id, GCO_SKETCH));
    for (int i = 0; s != nullptr && s->geom_ids != nullptr && i < s->no_of_geoms; ++i) {
        const int id = s->geom_ids[i];
        const int type = block_entity_type(block, id);
        GCO_Data* slot = type >= 0 ? &block->gco_data[id] : nullptr;
        switch (type) {
        case GCO_CONIC: conic_extents(slot, box); break;
        case GCO_STRING: string_extents(slot, box); break;
        case GCO_PCURVE: pcurve_extents(slot, box); break;
        case GCO_EDGE: edge_extents(block, id, box); break;
        default: break;
        }
    }
}

void add_conic_to_box(GCO_Data* slot, const double* range, Box3* box)
{
    double t[kEdgeSamples], p[3 * kEdgeSamples];
    nine_params(range, t);
    // A failed evaluation leaves the box untouched and is not reported, because p is not read in
    // that case.
    if (eval_conic_pts(record<GCO_Conic>(slot), kEdgeSamples, t, 0, p) == 0)
        add_points(p, kEdgeSamples, box);
}

// Same sampling as add_conic_to_box, but the evaluation's status is returned so that a caller can
// tell that nothing was added.
int add_pcurve_to_box(GCO_Data* slot, const double* range, Box3* box)
{
    double t[kEdgeSamples], p[3 * kEdgeSamples];
    nine_params(range, t);
    auto* pc = slot != nullptr ? static_cast<GCO_Pcurve*>(slot->entity) : nullptr;
    const int result = eval_pcurve_pts(pc, kEdgeSamples, t, 0, p);
    if (result == 0) add_points(p, kEdgeSamples, box);
    return result;
}

void edge_extents(GCO_Block* block, int edge_id, Box3* box)
{
    const auto* e = static_cast<const GCO_Edge*>(block_record(block, edge_id, GCO_EDGE));
    if (e == nullptr) return;
    const int type = block_entity_type(block, e->curvid);
    GCO_Data* curve = type >= 0 ? &block->gco_data[e->curvid] : nullptr;
    // A string edge is boxed by its two vertices alone, so no curve parameters are needed and the
    // function returns before asking for them.
    if (type == GCO_STRING) {
        add_vertex(block, e->vertid[0], box);
        add_vertex(block, e->vertid[1], box);
        return;
    }
    if (type != GCO_CONIC && type != GCO_PCURVE) return;
    double range[2];
    // With parameters of its own the edge is sampled over just its piece of the curve. Otherwise
    // the extents of the whole curve are used, which may reach beyond the edge.
    const bool own = get_edge_curve_params(block, edge_id, range) == 0;
    if (type == GCO_CONIC) {
        if (own)
            add_conic_to_box(curve, range, box);
        else
            conic_extents(curve, box);
    } else {
        if (own)
            add_pcurve_to_box(curve, range, box);
        else
            pcurve_extents(curve, box);
    }
}
