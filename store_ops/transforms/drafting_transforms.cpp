/*
 * Moves drafting annotations in place: dimensions, text blocks, symbols, the graphics they draw
 * and cross hatches. Two routes exist for a dimension2. The plain one treats its graphics as flat
 * 2D points and lets block frames grow with the scale, while the ditto one works in the plane of
 * the first text block and keeps frames at their old size. On the ditto route the graphics must be
 * moved before the text blocks, because they read the first block's old frame. That route also
 * follows fsol, pcurve, conic and link ids into other slots of the block, checking each against
 * the slot count.
 */
#include "store_ops/transforms/drafting_transforms.h"

#include <cmath>
#include <vector>

#include "gco/attributes/named_attributes.h"
#include "gco/store/entity_dumps.h"
#include "gco/store/records.h"
#include "geometry/curves/curve_transforms.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = 2.0 * kPi;
// Scales within this distance of 1 count as rigid for a model-realm dimension2: 1.000005 does,
// 1.0001 does not.
constexpr double kRigidScaleTol = 1e-5;
constexpr int kDebugGeometry = 4; // debug levels above this trace skipped geometry
constexpr int kDebugDump = 20;    // ... and above this dump the record

// p moved as the 3D point (x, y, 0), keeping x and y.
Vec2 move_2d(const Transform4x3& m, const Vec2& p)
{
    // transform_point takes the address of a record pointer, so the point is wrapped in a record
    // on the stack and read back from it. This gives annotation points the same arithmetic as
    // stored points. The z that M produces is dropped.
    GCO_Point temporary{GCO_POINT, p.x, p.y, 0.0};
    GCO_Point* held = &temporary;
    transform_point(m, &held);
    return Vec2{temporary.x, temporary.y};
}

Vec3 move_3d(const Transform4x3& m, const Vec3& p)
{
    GCO_Point temporary{GCO_POINT, p.x, p.y, p.z};
    GCO_Point* held = &temporary;
    transform_point(m, &held);
    return Vec3{temporary.x, temporary.y, temporary.z};
}

// The columns of o carried by the linear part of M (each column c becomes c.R), over divisor.
Mat3 carry_frame(const Transform4x3& m, const Mat3& o, double divisor)
{
    // With divisor 1 the columns take on the scale of M. With the scale of M as divisor, an
    // orthonormal frame stays orthonormal. The divisor must not be zero.
    Mat3 out;
    for (int c = 0; c < 3; ++c) {
        Vec3 column{o.m[0][c], o.m[1][c], o.m[2][c]};
        Vec3 moved{0.0, 0.0, 0.0};
        for (int k = 0; k < 3; ++k) {
            moved.x += column[k] * m.m[k][0];
            moved.y += column[k] * m.m[k][1];
            moved.z += column[k] * m.m[k][2];
        }
        for (int r = 0; r < 3; ++r) out.m[r][c] = moved[r] / divisor;
    }
    return out;
}

Vec3 transpose_apply(const Mat3& o, const Vec3& p)
{
    // The transpose stands in for the inverse, which is exact only when the columns of o are
    // orthonormal. A caller with a scaled frame has to correct the result itself.
    Mat3 t;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) t.m[r][c] = o.m[c][r];
    Vec3 out;
    mat3_apply(t, p, &out);
    return out;
}

double wrap_base_angle(double b)
{
    // At most one turn is taken off, so 7.0 becomes about 0.717, while exactly two pi and negative
    // angles come back unchanged.
    return b > kTwoPi ? b - kTwoPi : b;
}

// Dimension and projection angles (degrees) fold into 0 to 180.
double fold_dimension_angle(double d)
{
    // The order matters, since each test sees the result of the one before: 270 gives 90, 400
    // gives 40, and 360 drops to 180 and then to 0. Anything above 179 is treated as a half turn
    // and becomes 0. Each subtraction happens once, so the fold holds for input from 0 to 720;
    // negative angles pass through.
    if (d > 360.0) d -= 360.0;
    if (d > 180.0) d -= 180.0;
    if (d > 179.0) d = 0.0;
    return d;
}

const Gco_char_block2* first_block(const GCO_Dimension2* d)
{
    // The result may be null even when ntext is positive, because the entry itself can be null, so
    // callers test the pointer and not the count.
    return d->ntext > 0 && d->text != nullptr ? d->text[0] : nullptr;
}

// ---- text blocks

// The block carried in its own frame: its model position orient.origin moves with M, its frame
// with the linear part of M over divisor, and its origin is re-read in the new frame.
void move_block_frame(const Transform4x3& m, Gco_char_block2* b, double divisor)
{
    // The origin is stored in block coordinates, so it is first turned into a model point with the
    // old frame. This has to happen before orient is overwritten, or the old position is lost.
    Vec3 p;
    mat3_apply(b->orient, b->origin, &p);
    Vec3 moved = move_3d(m, p);
    b->orient = carry_frame(m, b->orient, divisor);
    Vec3 o = transpose_apply(b->orient, moved);
    // A frame scaled by s reads coordinates s times too large: its inverse is its transpose
    // over s squared.
    double s = transform_scale(m) / divisor;
    // Example with scale 2 and divisor 1: the new columns have length 2, so a point 6 units along
    // an axis reads as 12 through the transpose. Divided by 4 it is 3, and 3 times the column
    // length 2 is 6 again. When the divisor equals the scale, s is 1 and nothing is corrected.
    // Only the scale of this call is accounted for, so orient is expected to arrive orthonormal.
    if (s > 0.0 && s != 1.0) o = Vec3{o.x / (s * s), o.y / (s * s), o.z / (s * s)};
    b->origin = o;
}

// Sub-texts follow the block: sizes scale, absolute origins move by the block origin's change.
void move_subtexts(Gco_char_block2* b, double s, double dx, double dy)
{
    // dx and dy are the change of the block origin in block coordinates, not a model offset.
    // Sub-texts whose origin is not absolute get only the new size, as their position already
    // follows the block.
    for (int k = 0; b->stxt != nullptr && k < b->nstxt; ++k) {
        GCO_Dim2_Subtext* t = b->stxt[k];
        if (t == nullptr) continue;
        t->params.height *= s;
        t->params.width *= s;
        if (t->origin_in_use == DIM2_ORIGIN_ABSOLUTE) {
            t->origin.x += dx;
            t->origin.y += dy;
        }
    }
}

// One block of a dimension2: a plain text (dim_type 9, sub_type 0) moves its origin in 2D,
// any other in its frame (over divisor).
void move_dim2_block(const Transform4x3& m, const GCO_Dimension2* d, Gco_char_block2* b,
                     double divisor)
{
    // Kept before either branch writes the origin, since the sub-texts below need the difference
    // between the new and the old one.
    Vec2 before{b->origin.x, b->origin.y};
    if (d->dim_type == DIM2_TEXT && d->sub_type == DIM2_SUB_TEXT_PLAIN) {
        Vec2 moved = move_2d(m, before);
        b->origin.x = moved.x;
        b->origin.y = moved.y;
        b->params.base_angle = wrap_base_angle(b->params.base_angle);
    } else {
        move_block_frame(m, b, divisor);
    }
    b->orientation_relative_to = DIM2_ORIENT_SCREEN;
    move_subtexts(b, transform_scale(m), b->origin.x - before.x, b->origin.y - before.y);
}

void move_text_record(const Transform4x3& m, GCO_Text* t)
{
    // Callers pass list entries unchecked, so an empty slot in a text list ends here.
    if (t == nullptr) return;
    Vec2 moved = move_2d(m, Vec2{t->origin.x, t->origin.y});
    t->origin.x = moved.x;
    t->origin.y = moved.y;
    t->params.base_angle = wrap_base_angle(t->params.base_angle);
}

// ---- symbols and type-11 parts

void move_symbols(const Transform4x3& m, GCO_Dimension2* d)
{
    // The angle goes through transform_angle_degrees, which follows a mirror as well as a
    // rotation. Lengths and diameters need only the scale, which is never negative.
    double s = transform_scale(m);
    for (int k = 0; d->term_symbols != nullptr && k < d->nsymbols; ++k) {
        GCO_Dim2_Term_Symbol* sym = d->term_symbols[k];
        if (sym == nullptr) continue;
        sym->position = move_2d(m, sym->position);
        transform_angle_degrees(m, &sym->angle);
        sym->length *= s;
        sym->diam *= s;
    }
}

void move_dim_lines(const Transform4x3& m, GCO_Dim_Line** lines, int n)
{
    for (int k = 0; lines != nullptr && k < n; ++k)
        if (lines[k] != nullptr) {
            lines[k]->start = move_2d(m, lines[k]->start);
            lines[k]->end = move_2d(m, lines[k]->end);
        }
}

void move_dimension_texts(const Transform4x3& m, GCO_Dimension* d)
{
    // These five lists share one length, given by dimension_text_slots. The extra texts are a
    // separate list of fixed length and are walked on their own. Both the lists and their entries
    // may be null.
    GCO_Text** lists[] = {d->value_text, d->upper_tol_text, d->lower_tol_text, d->prefix,
                          d->suffix};
    for (GCO_Text** list : lists)
        for (long long i = 0; list != nullptr && i < dimension_text_slots(d); ++i)
            move_text_record(m, list[i]);
    for (int i = 0; d->text != nullptr && i < DIM_EXTRA_TEXTS; ++i) move_text_record(m, d->text[i]);
}

int transform_type11(const Transform4x3& m, GCO_Dimension* d)
{
    // Positions pass through M point by point, but an arc radius is a bare length and has to be
    // multiplied by the scale separately.
    double s = transform_scale(m);
    move_dimension_texts(m, d);
    d->dim_angle = fold_dimension_angle(d->dim_angle);
    d->proj_angle = fold_dimension_angle(d->proj_angle);
    move_dim_lines(m, d->dimline, d->ndimline);
    move_dim_lines(m, d->extline, d->nextline);
    for (int k = 0; d->dimarc != nullptr && k < d->ndimarc; ++k)
        if (d->dimarc[k] != nullptr) {
            d->dimarc[k]->origin = move_2d(m, d->dimarc[k]->origin);
            d->dimarc[k]->radius *= s;
        }
    if (debug_level > kDebugDump) print_dimension(d);
    return 0;
}

void trace_skipped_entry(int sub_type)
{
    // Entries reaching this point are left as they are by the caller. Only conics and pcurves are
    // reported, and only above the geometry debug level; other kinds pass silently.
    if (debug_level <= kDebugGeometry) return;
    if (sub_type == DIM2_GEOM_CONIC)
        print_debug_message("DEBUG Warning conic not moved to drawing\n");
    if (sub_type == DIM2_GEOM_PCURVE)
        print_debug_message("DEBUG Warning pcurve not moved to drawing\n");
}

int transform_type37(const Transform4x3& m, GCO_Dimension2* d)
{
    double s = transform_scale(m);
    // Divisor 1.0 lets each block frame take on the scale of M, unlike transform_dim2_once, which
    // passes the scale itself to keep frames at unit size.
    for (int k = 0; d->text != nullptr && k < d->ntext; ++k)
        if (d->text[k] != nullptr) move_dim2_block(m, d, d->text[k], 1.0);
    d->dim_angle = fold_dimension_angle(d->dim_angle);
    d->proj_angle = fold_dimension_angle(d->proj_angle);
    for (int k = 0; d->graphics != nullptr && k < d->ngraphics; ++k) {
        GCO_Dim2_Graphics* g = d->graphics[k];
        if (g == nullptr) continue;
        // dim_graphics holds a different shape for each sub_type, so sub_type must be tested
        // before a member is read or written.
        Dim2_Graphics_Geometry& u = g->dim_graphics;
        if (g->sub_type == DIM2_GEOM_LINE) {
            u.dim_line.start = move_2d(m, u.dim_line.start);
            u.dim_line.end = move_2d(m, u.dim_line.end);
        } else if (g->sub_type == DIM2_GEOM_ARC) {
            u.dim_arc.origin = move_2d(m, u.dim_arc.origin);
            u.dim_arc.radius *= s;
        } else {
            trace_skipped_entry(g->sub_type);
        }
    }
    move_symbols(m, d);
    if (debug_level > kDebugDump) print_dimension2(d);
    return 0;
}

} // namespace

double transform_scale(const Transform4x3& m)
{
    // One column is enough because M is taken to scale equally in all directions. The result
    // carries no sign: a mirror with -1, 1, 1 on the diagonal gives 1, so code that cares about
    // mirrors has to look at the determinant.
    return std::sqrt(m.m[0][0] * m.m[0][0] + m.m[1][0] * m.m[1][0] + m.m[2][0] * m.m[2][0]);
}

int transform_angle_degrees(const Transform4x3& m, double* angle)
{
    double a = *angle * kPi / 180.0;
    // The direction is carried as two points, and subtracting the image of the origin cancels the
    // offset row. Normalising then removes the scale, so only rotation and mirror affect the
    // angle.
    Vec3 tip = move_3d(m, Vec3{std::cos(a), std::sin(a), 0.0});
    Vec3 base = move_3d(m, Vec3{0.0, 0.0, 0.0});
    Vec3 v;
    vec_sub(tip, base, &v);
    vec_normalise_or_zero(&v);
    double result = vec_angle(v, Vec3{1.0, 0.0, 0.0}) * 180.0 / kPi;
    // The angle between two vectors does not tell which side of the x axis v lies on; the sign of
    // y does. For 30 degrees under a mirror that negates y, v is (0.866, -0.5), the angle between
    // is 30 and the result is 330.
    if (v.y < 0.0) result = 360.0 - result;
    *angle = result;
    print_debug_message("Transformed Dim angle = %f\n", result);
    return 0;
}

int transform_dimension(const Transform4x3& m, GCO_Data* slot, int)
{
    // The header's type decides which record the untyped entity pointer is cast to, so the two
    // must agree. The record is edited in place and the slot itself is not changed.
    if (slot == nullptr || slot->header == nullptr || slot->entity == nullptr) return -1;
    if (slot->header->entity_type == GCO_DIMENSION)
        return transform_type11(m, static_cast<GCO_Dimension*>(slot->entity));
    if (slot->header->entity_type == GCO_DIMENSION2)
        return transform_type37(m, static_cast<GCO_Dimension2*>(slot->entity));
    return -1;
}

// ---- dimension2 under the ditto and scaled transforms

namespace {

// The plane of a dimension2's first text block before and after the transform.
struct Plane_Move {
    Mat3 before; // orient of text[0]
    double z0;   // origin.z of text[0]
    Mat3 after;  // before carried by M over s
};

Plane_Move plane_move_of(const Transform4x3& m, const Gco_char_block2* b, double s)
{
    // Must be taken while the block still has its old orient and origin, that is, before
    // move_dim2_block runs on it.
    return Plane_Move{b->orient, b->origin.z, carry_frame(m, b->orient, s)};
}

Vec2 move_in_plane(const Transform4x3& m, const Plane_Move& plane, const Vec2& p)
{
    // The point goes from the old plane to model space at depth z0, through M, and back into the
    // new plane. Since plane.after has the scale divided out, distances in the plane grow by s, in
    // step with the arc radii. The depth after the move is not returned.
    Vec3 in_model;
    mat3_apply(plane.before, Vec3{p.x, p.y, plane.z0}, &in_model);
    Vec3 moved = transpose_apply(plane.after, move_3d(m, in_model));
    return Vec2{moved.x, moved.y};
}

// The block's slots with their count: ids read from records (graphics, links) are checked
// against it before a slot is read.
struct Slots {
    GCO_Data* data;
    int count;
};

template <class T>
T* record_of_type(Slots slots, int id, int type)
{
    // Null covers an id out of range, an empty slot and a slot of another kind, so callers need a
    // single test. The entity pointer of a matching slot is returned as it is and may also be
    // null.
    if (id < 0 || id >= slots.count) return nullptr;
    GCO_Data& s = slots.data[id];
    if (s.header == nullptr || s.header->entity_type != type) return nullptr;
    return static_cast<T*>(s.entity);
}

void move_fsol_points(const Transform4x3& m, const GCO_Dimension2* d, Slots slots, int fsol_id);

// The model entity a graphics entry draws (a conic, pcurve or fsol) carried with the annotation.
void move_referenced_entity(const Transform4x3& m, const GCO_Dimension2* d, Slots slots,
                            const GCO_Dim2_Graphics* g)
{
    const Dim2_Graphics_Geometry& u = g->dim_graphics;
    if (g->sub_type == DIM2_GEOM_CONIC) {
        // The id comes from the annotation record, so it is resolved through record_of_type. An id
        // naming another kind leaves everything untouched.
        GCO_Conic* c = record_of_type<GCO_Conic>(slots, u.dim_conic, GCO_CONIC);
        if (c != nullptr) {
            Mat3 turned;
            mat3_multiply(c->orient, transform_mat3(m), &turned);
            c->orient = turned;
        }
    } else if (g->sub_type == DIM2_GEOM_PCURVE) {
        GCO_Pcurve* p = record_of_type<GCO_Pcurve>(slots, u.dim_pcurve, GCO_PCURVE);
        if (p != nullptr) transform_pcurve(m, &p);
    } else if (g->sub_type == DIM2_GEOM_FSOL || g->sub_type == DIM2_GEOM_FSOL_3D) {
        move_fsol_points(m, d, slots, u.dim_fsol);
    }
}

// Graphics entries: lines and arcs move in the annotation's plane (and stay without one), the
// entities others draw are carried along.
void move_dim2_graphics(const Transform4x3& m, GCO_Dimension2* d, Slots slots, double s)
{
    // The plane is worked out once and used for all lines and arcs. Without a first text block
    // there is no plane to move them in, so they are skipped, while conics and pcurves, which do
    // not need it, are still carried.
    const Gco_char_block2* first = first_block(d);
    Plane_Move plane{};
    if (first != nullptr) plane = plane_move_of(m, first, s);
    for (int k = 0; d->graphics != nullptr && k < d->ngraphics; ++k) {
        GCO_Dim2_Graphics* g = d->graphics[k];
        if (g == nullptr) continue;
        Dim2_Graphics_Geometry& u = g->dim_graphics;
        if (g->sub_type == DIM2_GEOM_LINE || g->sub_type == DIM2_GEOM_ARC) {
            if (first == nullptr) continue;
            if (g->sub_type == DIM2_GEOM_LINE) {
                u.dim_line.start = move_in_plane(m, plane, u.dim_line.start);
                u.dim_line.end = move_in_plane(m, plane, u.dim_line.end);
            } else {
                u.dim_arc.origin = move_in_plane(m, plane, u.dim_arc.origin);
                u.dim_arc.radius *= s;
            }
        } else {
            move_referenced_entity(m, d, slots, g);
        }
    }
}

// The gco id of the linked dimension2 (attribute 30311 with exactly one value), or -1.
int linked_dimension2(GCO_Data* slots, int id)
{
    int row = -1;
    // A missing row, a value type other than integer, a count other than one and a failed read all
    // give -1, which the caller takes as no link.
    if (find_attribute(slots, id, GCO_ATTR_LINKED_DIM2_CODE, &row) != 0) return -1;
    int32_t linked = -1;
    int n = 1;
    const GCO_Attribute& r = slots[id].attributes->rows[row];
    if (r.value_type != 'i' || r.nvalues != 1) return -1;
    if (get_int_attribute_values(slots, id, row, &n, &linked) != 0) return -1;
    return linked;
}

int transform_dim2_once(const Transform4x3& m, Slots slots, int id, std::vector<int>* done)
{
    GCO_Dimension2* d = record_of_type<GCO_Dimension2>(slots, id, GCO_DIMENSION2);
    if (d == nullptr) return -1;
    // Recorded before any link is followed, so two dimensions that link to each other end the
    // recursion: the second finds the first already in the list.
    done->push_back(id);
    double s = transform_scale(m);
    // The scale has no sign, so a mirror of unit size also counts as rigid here. In the rigid case
    // graphics, symbols, angles and the link are all left alone.
    bool rigid_model =
        slots.data[id].header->realm == GCO_REALM_MODEL && std::fabs(s - 1.0) <= kRigidScaleTol;
    if (!rigid_model) {
        // Runs ahead of the block loop below because the lines, arcs and fsol points are read
        // through the first block's old orient and origin.z. Moving the blocks first would apply M
        // to that plane twice.
        move_dim2_graphics(m, d, slots, s);
        move_symbols(m, d);
    }
    // A rigid model-realm dimension moves only text[0]; otherwise all blocks move. Passing s as
    // the divisor keeps their frames orthonormal.
    int blocks = rigid_model ? (d->text != nullptr && d->ntext > 0 ? 1 : 0) : d->ntext;
    for (int k = 0; d->text != nullptr && k < blocks; ++k)
        if (d->text[k] != nullptr) move_dim2_block(m, d, d->text[k], s);
    if (!rigid_model) {
        d->dim_angle = fold_dimension_angle(d->dim_angle);
        d->proj_angle = fold_dimension_angle(d->proj_angle);
        int linked = linked_dimension2(slots.data, id);
        if (linked >= 0) {
            print_debug_message("DIM2 [%d] - has linked semantic data id =%d\n", id, linked);
            bool seen = false;
            for (int v : *done) seen = seen || v == linked;
            // The linked record makes its own choice between the rigid and the full path from its
            // own realm. Its result is not used, so a link to something that is not a dimension2
            // does not fail this one.
            if (!seen) transform_dim2_once(m, slots, linked, done);
        }
    }
    // Done on both paths. The id was already checked against the slot count by record_of_type,
    // which matters because this function tests only for a negative id.
    transform_dim_extents_attribute(m, slots.data, id);
    if (debug_level > kDebugDump) print_dimension2(d);
    return 0;
}

} // namespace

int transform_dimension2(const Transform4x3& m, GCO_Block* block, int id)
{
    if (block == nullptr || block->gco_data == nullptr) return -1;
    // A fresh list for each call, so the once-only rule holds within a call; calling again moves
    // the same records again.
    std::vector<int> done;
    return transform_dim2_once(m, Slots{block->gco_data, block->num_ents}, id, &done);
}

int transform_dim_extents_attribute(const Transform4x3& m, GCO_Data* slots, int id)
{
    // There is no slot count here, so the caller must make sure that id lies below it.
    if (slots == nullptr || id < 0 || slots[id].attributes == nullptr) return 0;
    GCO_Attributes* list = slots[id].attributes;
    for (int i = 0; list->rows != nullptr && i < list->count; ++i) {
        GCO_Attribute& r = list->rows[i];
        if (r.code != GCO_ATTR_DIM_EXTENTS_CODE || r.value_type != 'd') continue;
        // The first row with this code and double values settles the matter: if it does not hold
        // exactly eight values, later rows are not tried.
        if (r.nvalues != 8 || r.values == nullptr) return 0;
        for (int p = 0; p < 4; ++p) {
            // The values are x, y pairs, so point p sits at 2p and 2p + 1; the last point, p = 3,
            // uses values 6 and 7.
            Vec2 moved = move_2d(m, Vec2{r.values[2 * p].d, r.values[2 * p + 1].d});
            r.values[2 * p].d = moved.x;
            r.values[2 * p + 1].d = moved.y;
        }
        return 1;
    }
    return 0;
}

void transform_dimension2_fsol_points(const Transform4x3& m, const GCO_Dimension2* d,
                                      GCO_Block* block, int fsol_id)
{
    if (block == nullptr || block->gco_data == nullptr) return;
    // The dimension2 must still have its old first block when this is called, since the points are
    // read through that block's frame and depth.
    move_fsol_points(m, d, Slots{block->gco_data, block->num_ents}, fsol_id);
}

namespace {

void move_fsol_points(const Transform4x3& m, const GCO_Dimension2* d, Slots slots, int fsol_id)
{
    // The stored z of a point is not used: the plane's depth is the block's origin.z, and z is
    // written back as 0. The block is only read, so each point sees the same old frame.
    const Gco_char_block2* b = d != nullptr ? first_block(d) : nullptr;
    GCO_Fsol* f = record_of_type<GCO_Fsol>(slots, fsol_id, GCO_FSOL);
    if (b == nullptr || f == nullptr || f->points == nullptr) return;
    double s = transform_scale(m);
    if (!(s > 0.0)) return; // no scale to divide the frame by: the points stay
    Mat3 into_plane = carry_frame(m, b->orient, s); // (R^T O) / s, read in row form below
    for (int i = 0; i < f->npts; ++i) {
        // Points are packed as three doubles each, so point i starts at 3i.
        double* pt = &f->points[3 * i];
        if (i < 3)
            print_debug_message("Fsol pt[%d] = (%f %f %f [%f])\n", i, pt[0], pt[1], pt[2],
                                b->origin.z);
        Vec3 q;
        mat3_apply(b->orient, Vec3{pt[0], pt[1], b->origin.z}, &q);
        q = move_3d(m, q);
        // Multiplying the row q by the matrix takes its dot product with each column of the new
        // frame, the same as applying the transpose. Both the offset and the scale of M are
        // already in q from move_3d.
        vec_mat3_multiply(&q, into_plane);
        pt[0] = q.x;
        pt[1] = q.y;
        pt[2] = 0.0;
        if (i < 3)
            print_debug_message("Fsol pt[%d] (transformed = (%f %f %f [%f])\n", i, pt[0], pt[1],
                                pt[2], b->origin.z);
    }
}

} // namespace

// ---- cross hatch

namespace {

// An arc of a hatch boundary: its centre moves, its radius scales, and its start direction
// turns with the rotation (the far end's under a mirror), the span kept.
void move_hatch_arc(const Transform4x3& m, Dim2_Arc* arc, double s)
{
    // Dividing by s leaves a pure rotation or mirror, so s must be positive; transform_xhatch
    // checks that before calling.
    Mat3 unit = transform_mat3(m);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) unit.m[r][c] /= s;
    double det;
    triple_product(unit, &det);
    double span = arc->end_angle - arc->start_angle;
    // A mirror reverses the direction of travel, so the image of the old end becomes the new
    // start. An arc from 0 to pi/2 with y negated has its end direction (0, 1) sent to (0, -1),
    // giving a start of -pi/2 and, with the span added, an end of 0.
    double from = det < 0.0 ? arc->end_angle : arc->start_angle;
    Vec3 dir{std::cos(from), std::sin(from), 0.0};
    vec_mat3_multiply(&dir, unit);
    arc->origin = move_2d(m, arc->origin);
    arc->radius *= s;
    arc->start_angle = std::atan2(dir.y, dir.x);
    // Adding the span, instead of turning the end direction as well, keeps the sweep intact when
    // atan2 wraps the start; the end may therefore lie above pi.
    arc->end_angle = arc->start_angle + span;
}

} // namespace

int transform_xhatch(const Transform4x3& m, GCO_Data* slot, int)
{
    if (slot == nullptr || slot->header == nullptr || slot->entity == nullptr ||
        slot->header->entity_type != GCO_XHATCH)
        return -1;
    GCO_Xhatch* x = static_cast<GCO_Xhatch*>(slot->entity);
    double s = transform_scale(m);
    Mat3 unit = transform_mat3(m);
    // The scale is divided out so that only the rotation reaches direction_angle. With a scale of
    // zero the matrix is left as it is, which avoids a division by zero.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) unit.m[r][c] = s > 0.0 ? unit.m[r][c] / s : unit.m[r][c];
    double alpha = 0.0;
    direction_angle(unit, &alpha);
    x->angle = fold_dimension_angle(x->angle + alpha); // thresholds of degrees: inert for radians
    for (int k = 0; x->graphics != nullptr && k < x->ngraphics; ++k) {
        GCO_Dim2_Graphics* g = x->graphics[k];
        if (g == nullptr) continue;
        if (g->sub_type == DIM2_GEOM_LINE) {
            g->dim_graphics.dim_line.start = move_2d(m, g->dim_graphics.dim_line.start);
            g->dim_graphics.dim_line.end = move_2d(m, g->dim_graphics.dim_line.end);
        } else if (g->sub_type == DIM2_GEOM_ARC && s > 0.0) {
            move_hatch_arc(m, &g->dim_graphics.dim_arc, s);
        } else {
            trace_skipped_entry(g->sub_type);
        }
    }
    // The hatch lines are stored apart from the boundary graphics, so they need their own pass to
    // stay inside the moved boundary.
    for (int k = 0; x->lines != nullptr && k < x->nlines; ++k)
        if (x->lines[k] != nullptr) {
            x->lines[k]->start = move_2d(m, x->lines[k]->start);
            x->lines[k]->end = move_2d(m, x->lines[k]->end);
        }
    if (debug_level > kDebugDump) print_xhatch(x);
    return 0;
}
