// The tools of the placed features, one builder a kind, made in the tool's own frame (origin the
// location, X the length direction, Z the direction, kernel units) and placed by one transform:
// holes (a cylinder, a conical tip, a countersink cone or a counterbore cylinder), slots (the
// cross-section along X), grooves (a ring about Z), pockets, bosses and pads. Radii are the
// kernel's blends of the tool's edges and tapers its drafts of the tool's side faces, except
// where a primitive is exact (a tapered boss or cylindrical pocket is a frustum, a ball slot's
// floor a cylinder).
#include "platform/nx/features/placed_model.h"

#include "platform/kernel/kernel_features.h"
#include "platform/kernel/kernel_ki.h"
#include "platform/kernel/kernel_solids.h"
#include "platform/kernel/kernel_tokens.h"
#include "platform/nx/bodies/body_topology.h"
#include "platform/nx/bodies/kernel_curves.h"
#include "platform/nx/core/kernel_labels.h"
#include "platform/nx/features/feature_tools.h"
#include "platform/nx/features/model_kernel.h"
#include "platform/nx/features/modelling.h"
#include "platform/nx/features/sweep_kernel.h"
#include "platform/nx/objects/access.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>

using namespace nx;

namespace {

constexpr double pi = 3.14159265358979323846;
constexpr double straight_angle = 180;
constexpr double right_angle = 90;
// Box comparisons in the tool's frame: within this share of the tool's smallest size.
constexpr double box_share = 1e-3;
// Cutters that shape a tool reach past it by this share of its width, so that no face of
// theirs lies on one of the tool's.
constexpr double reach_share = 0.25;

double radians(double degrees)
{
    return degrees * pi / straight_angle;
}

const double axis_x[3] = {1, 0, 0}, axis_y[3] = {0, 1, 0}, axis_z[3] = {0, 0, 1};

int block_at(double x, double y, double z, double lx, double ly, double lz, int* body)
{
    const double corner[3] = {x, y, z}, lengths[3] = {lx, ly, lz};
    return kernel_make_block(corner, axis_x, axis_y, lengths, body) == 0 ? 0
                                                                         : NX_status_form_failed;
}

// A cone or cylinder from base along the axis.
int frustum(const double base[3], const double axis[3], double r0, double r1, double height,
            int* body)
{
    return kernel_make_cone(base, axis, r0, r1, height, body) == 0 ? 0 : NX_status_form_failed;
}

// The next body united into (or subtracted from) the tool; a failure deletes both.
int add_to(int* tool, int status, int next, bool subtract = false)
{
    if (status != 0) {
        delete_kernel_entities({*tool});
        *tool = 0;
        return status;
    }
    const int code =
        subtract ? subtract_kernel_bodies(*tool, next) : unite_kernel_bodies(*tool, next);
    if (code != 0) {
        delete_kernel_entities({*tool, next});
        *tool = 0;
        return NX_status_form_failed;
    }
    return 0;
}

struct Box {
    double lo[3], hi[3];
};

std::vector<std::pair<int, Box>> boxed(int body, int kernel_class)
{
    std::vector<int> entities;
    std::vector<std::pair<int, Box>> out;
    if (kernel_topology(body, kernel_class, &entities) != 0) return out;
    for (int e : entities) {
        double b[6];
        int ifail = 0;
        ENBXEN(&e, b, &ifail);
        if (ifail != 0) return {};
        out.push_back({e, {{b[0], b[1], b[2]}, {b[3], b[4], b[5]}}});
    }
    return out;
}

// The tool's edges (faces) whose box the test takes; empty when the kernel cannot tell.
std::vector<int> picked(int body, int kernel_class, const std::function<bool(const Box&)>& test)
{
    std::vector<int> out;
    for (const auto& [entity, box] : boxed(body, kernel_class))
        if (test(box)) out.push_back(entity);
    return out;
}

// The edges blended by radius (none at 0); a refusal deletes the tool.
int blend_tool(int* tool, const std::vector<int>& edges, double radius)
{
    if (radius == 0) return 0;
    if (edges.empty() ||
        kernel_blend_edges(static_cast<int>(edges.size()), edges.data(), radius, nullptr) != 0) {
        delete_kernel_entities({*tool});
        *tool = 0;
        return NX_status_form_failed;
    }
    return 0;
}

// The side faces (those spanning Z) drafted by the angle about the plane Z = 0: inwards going
// along Z for a positive angle.
int taper_tool(int* tool, double degrees, double tolerance)
{
    if (degrees == 0) return 0;
    const std::vector<int> faces =
        picked(*tool, KI_class_face, [&](const Box& b) { return b.hi[2] - b.lo[2] > tolerance; });
    const double origin[3] = {0, 0, 0};
    if (faces.empty() || kernel_draft_faces(static_cast<int>(faces.size()), faces.data(), origin,
                                            axis_z, radians(degrees)) != 0) {
        delete_kernel_entities({*tool});
        *tool = 0;
        return NX_status_form_failed;
    }
    return 0;
}

bool flat_at(const Box& b, double z, double tolerance)
{
    return std::fabs(b.lo[2] - z) <= tolerance && std::fabs(b.hi[2] - z) <= tolerance;
}

bool positive(std::initializer_list<double> values)
{
    return std::all_of(values.begin(), values.end(), [](double v) { return v > 0; });
}

// --- Holes: texts diameter, depth, then the kind's own, the tip angle last.

// The hole's cylinder to its depth (the through depth when a through face ends it, without a
// tip) and its conical tip of the included angle (none at 0).
int hole_tool(const Tool_Shape& s, double tip, int* body)
{
    const double r = s.texts[0] / 2 * s.scale,
                 depth = s.through > 0 ? s.through : s.texts[1] * s.scale;
    if (!positive({r, depth}) || !(tip >= 0 && tip < straight_angle)) return NX_status_bad_value;
    const double base[3] = {0, 0, 0};
    if (int status = frustum(base, axis_z, r, r, depth, body)) return status;
    if (tip == 0 || s.through > 0) return 0;
    const double apex_base[3] = {0, 0, depth};
    int cone = 0;
    const int status = frustum(apex_base, axis_z, r, 0, r / std::tan(radians(tip / 2)), &cone);
    return add_to(body, status, cone);
}

int simple_hole(const Tool_Shape& s, int* body)
{
    return hole_tool(s, s.texts[2], body);
}

// texts: diameter, depth, countersink diameter, countersink included angle, tip angle.
int csunk_hole(const Tool_Shape& s, int* body)
{
    const double r = s.texts[0] / 2 * s.scale, rc = s.texts[2] / 2 * s.scale, angle = s.texts[3];
    if (!(rc > r) || !(angle > 0 && angle < straight_angle)) return NX_status_bad_value;
    const double height = (rc - r) / std::tan(radians(angle / 2));
    if (int status = hole_tool(s, s.texts[4], body)) return status;
    const double base[3] = {0, 0, 0};
    int cone = 0;
    const int status = frustum(base, axis_z, rc, r, height, &cone);
    return add_to(body, status, cone);
}

// texts: diameter, depth, counterbore diameter, counterbore depth, tip angle.
int cbore_hole(const Tool_Shape& s, int* body)
{
    const double r = s.texts[0] / 2 * s.scale, rb = s.texts[2] / 2 * s.scale;
    const double depth = s.texts[3] * s.scale;
    if (!(rb > r) || !(depth > 0)) return NX_status_bad_value;
    if (int status = hole_tool(s, s.texts[4], body)) return status;
    const double base[3] = {0, 0, 0};
    int bore = 0;
    const int status = frustum(base, axis_z, rb, rb, depth, &bore);
    return add_to(body, status, bore);
}

// --- Slots: texts width, depth, the kind's own, length last; along X over the span.

int rect_slot(const Tool_Shape& s, int* body)
{
    const double w = s.texts[0] * s.scale, d = s.texts[1] * s.scale;
    const double a = s.span[0], length = s.span[1] - s.span[0];
    if (!positive({w, d, length})) return NX_status_bad_value;
    return block_at(a, -w / 2, 0, length, w, d, body);
}

// The floor a half cylinder of the width.
int ball_slot(const Tool_Shape& s, int* body)
{
    const double w = s.texts[0] * s.scale, d = s.texts[1] * s.scale;
    const double a = s.span[0], length = s.span[1] - s.span[0];
    if (!positive({w, length}) || !(d > w / 2)) return NX_status_bad_value;
    if (int status = block_at(a, -w / 2, 0, length, w, d - w / 2, body)) return status;
    const double base[3] = {a, 0, d - w / 2};
    int floor = 0;
    const int status = frustum(base, axis_x, w / 2, w / 2, length, &floor);
    return add_to(body, status, floor);
}

// texts: width, depth, corner radius, length: the floor's two long edges rounded.
int u_slot(const Tool_Shape& s, int* body)
{
    const double w = s.texts[0] * s.scale, d = s.texts[1] * s.scale, rc = s.texts[2] * s.scale;
    const double a = s.span[0], length = s.span[1] - s.span[0];
    if (!positive({w, d, length}) || rc < 0 || rc >= w / 2 || rc >= d) return NX_status_bad_value;
    if (int status = block_at(a, -w / 2, 0, length, w, d, body)) return status;
    const double tolerance = box_share * std::min(w, d);
    const std::vector<int> floor = picked(*body, KI_class_edge, [&](const Box& b) {
        return flat_at(b, d, tolerance) && b.hi[1] - b.lo[1] <= tolerance;
    });
    return blend_tool(body, floor, rc);
}

// texts: width, depth (the wide bottom), top width, top depth (the neck from the face), length.
int t_slot(const Tool_Shape& s, int* body)
{
    const double w = s.texts[0] * s.scale, d = s.texts[1] * s.scale;
    const double tw = s.texts[2] * s.scale, td = s.texts[3] * s.scale;
    const double a = s.span[0], length = s.span[1] - s.span[0];
    if (!positive({w, d, tw, td, length}) || !(tw < w)) return NX_status_bad_value;
    if (int status = block_at(a, -tw / 2, 0, length, tw, td, body)) return status;
    int bottom = 0;
    const int status = block_at(a, -w / 2, td, length, w, d, &bottom);
    return add_to(body, status, bottom);
}

// texts: width (at the face), depth, angle (between floor and sides, 90 square), length: the
// sides lean out going down, the floor width + 2 depth / tan(angle) wide.
int dove_tail_slot(const Tool_Shape& s, int* body)
{
    const double w = s.texts[0] * s.scale, d = s.texts[1] * s.scale, angle = s.texts[2];
    const double a = s.span[0], length = s.span[1] - s.span[0];
    if (!positive({w, d, length}) || !(angle > 0 && angle <= right_angle))
        return NX_status_bad_value;
    const double lean = angle == right_angle ? 0 : d / std::tan(radians(angle));
    const double floor = w + 2 * lean;
    if (int status = block_at(a, -floor / 2, 0, length, floor, d, body)) return status;
    if (lean == 0) return 0;
    // Each side's cutter: a block on the side's plane, reaching past the tool.
    const double side = std::hypot(lean, d), reach = reach_share * floor;
    for (int k = -1; k <= 1; k += 2) {
        const double v[3] = {0, k * lean / side, d / side};
        const double first[3] = {-static_cast<double>(k), 0, 0};
        const double corner[3] = {k > 0 ? s.span[1] + reach : a - reach, k * w / 2 - reach * v[1],
                                  -reach * v[2]};
        const double lengths[3] = {length + 2 * reach, side + 2 * reach, floor};
        int cutter = 0;
        const int status =
            kernel_make_block(corner, first, v, lengths, &cutter) == 0 ? 0 : NX_status_form_failed;
        if (int failed = add_to(body, status, cutter, true)) return failed;
    }
    return 0;
}

// --- Grooves: texts groove diameter, then the kind's own; a ring about Z centred on Z = 0,
// from the groove diameter out past the face (in to the axis on an inside face).

int ring(const Tool_Shape& s, double width, int* body)
{
    const double rg = s.texts[0] / 2 * s.scale;
    if (!positive({rg, width}) || (!s.inside && !(s.outer > rg))) return NX_status_bad_value;
    const double base[3] = {0, 0, -width / 2};
    if (s.inside) return frustum(base, axis_z, rg, rg, width, body);
    if (int status = frustum(base, axis_z, s.outer, s.outer, width, body)) return status;
    const double reach = reach_share * width, inner_base[3] = {0, 0, -width / 2 - reach};
    int inner = 0;
    const int status = frustum(inner_base, axis_z, rg, rg, width + 2 * reach, &inner);
    return add_to(body, status, inner, true);
}

// The ring's circular edges at the groove diameter rounded by radius.
int round_ring(const Tool_Shape& s, double width, double radius, int* body)
{
    const double rg = s.texts[0] / 2 * s.scale;
    if (radius < 0 || radius > width / 2) return NX_status_bad_value;
    if (int status = ring(s, width, body)) return status;
    const double tolerance = box_share * std::min(rg, width);
    const std::vector<int> edges = picked(*body, KI_class_edge, [&](const Box& b) {
        return b.hi[2] - b.lo[2] <= tolerance && std::fabs(b.hi[0] - b.lo[0] - 2 * rg) <= tolerance;
    });
    return blend_tool(body, edges, radius);
}

int rect_groove(const Tool_Shape& s, int* body)
{
    return ring(s, s.texts[1] * s.scale, body);
}

// A full round: the edges rounded by a hair less than half the ball, which the kernel blends
// where two blends of exactly half would meet in a line.
constexpr double full_round_share = 1 - 1e-6;

int ball_groove(const Tool_Shape& s, int* body)
{
    const double ball = s.texts[1] * s.scale;
    return round_ring(s, ball, ball / 2 * full_round_share, body);
}

int u_groove(const Tool_Shape& s, int* body)
{
    return round_ring(s, s.texts[1] * s.scale, s.texts[2] * s.scale, body);
}

// --- Pockets, bosses, pads: centred on the location, Z into the material (out of it for a
// boss or pad); tapers narrow them along Z.

// A box L x W x H centred on Z, tapered, its side edges rounded by corner, its edges at Z = H
// by floor.
int rounded_box(const Tool_Shape& s, const double size[3], double corner, double floor,
                double taper, int* body)
{
    const double l = size[0] * s.scale, w = size[1] * s.scale, h = size[2] * s.scale;
    const double rc = corner * s.scale, rf = floor * s.scale;
    if (!positive({l, w, h}) || rc < 0 || rf < 0 || rc >= std::min(l, w) / 2 || rf >= h ||
        !(std::fabs(taper) < right_angle))
        return NX_status_bad_value;
    const double tolerance = box_share * std::min({l, w, h});
    if (int status = block_at(-l / 2, -w / 2, 0, l, w, h, body)) return status;
    if (int status = taper_tool(body, taper, tolerance)) return status;
    const auto sides = [&](const Box& b) { return b.hi[2] - b.lo[2] > tolerance; };
    if (int status = blend_tool(body, picked(*body, KI_class_edge, sides), rc)) return status;
    const auto floors = [&](const Box& b) { return flat_at(b, h, tolerance); };
    return blend_tool(body, picked(*body, KI_class_edge, floors), rf);
}

// texts: length, width, depth, corner radius, floor radius, taper angle.
int rect_pocket(const Tool_Shape& s, int* body)
{
    return rounded_box(s, s.texts.data(), s.texts[3], s.texts[4], s.texts[5], body);
}

// texts: length, width, height, corner radius, taper angle.
int rect_pad(const Tool_Shape& s, int* body)
{
    return rounded_box(s, s.texts.data(), s.texts[3], 0, s.texts[4], body);
}

// A frustum of the diameter narrowing by the taper over height, its far rim rounded by floor.
int round_column(const Tool_Shape& s, double floor, double taper, int* body)
{
    const double r = s.texts[0] / 2 * s.scale, h = s.texts[1] * s.scale, rf = floor * s.scale;
    if (!positive({r, h}) || !(std::fabs(taper) < right_angle) || rf < 0 || rf >= h)
        return NX_status_bad_value;
    const double top = r - h * std::tan(radians(taper));
    if (!(top > 0) || rf >= std::min(r, top)) return NX_status_bad_value;
    const double base[3] = {0, 0, 0};
    if (int status = frustum(base, axis_z, r, top, h, body)) return status;
    const double tolerance = box_share * std::min(top, h);
    const auto rim = [&](const Box& b) {
        return flat_at(b, h, tolerance) && b.hi[0] - b.lo[0] > tolerance;
    };
    return blend_tool(body, picked(*body, KI_class_edge, rim), rf);
}

// texts: diameter, depth, floor radius, taper angle.
int cyl_pocket(const Tool_Shape& s, int* body)
{
    return round_column(s, s.texts[2], s.texts[3], body);
}

// texts: diameter, height, taper angle.
int boss(const Tool_Shape& s, int* body)
{
    return round_column(s, 0, s.texts[2], body);
}

using Tool_Builder = int (*)(const Tool_Shape& shape, int* body);

struct Tool_Kind {
    const char* kind;
    Tool_Builder build;
};

// Each kind's tool (its texts, faces and sign: placed_rules).
const Tool_Kind tool_kinds[] = {
    {NX_FEATURE_SIMPLE_HOLE, simple_hole}, {NX_FEATURE_CSUNK_HOLE, csunk_hole},
    {NX_FEATURE_CBORE_HOLE, cbore_hole},   {NX_FEATURE_RECT_SLOT, rect_slot},
    {NX_FEATURE_BALL_SLOT, ball_slot},     {NX_FEATURE_U_SLOT, u_slot},
    {NX_FEATURE_T_SLOT, t_slot},           {NX_FEATURE_DOVE_TAIL_SLOT, dove_tail_slot},
    {NX_FEATURE_RECT_GROOVE, rect_groove}, {NX_FEATURE_BALL_GROOVE, ball_groove},
    {NX_FEATURE_U_GROOVE, u_groove},       {NX_FEATURE_RECT_POCKET, rect_pocket},
    {NX_FEATURE_CYL_POCKET, cyl_pocket},   {NX_FEATURE_BOSS, boss},
    {NX_FEATURE_RECT_PAD, rect_pad},
};
static_assert(std::size(tool_kinds) == std::size(placed_rules), "a tool for every placed kind");

Tool_Builder builder_of(const std::string& kind)
{
    for (const Tool_Kind& k : tool_kinds)
        if (kind == k.kind) return k.build;
    return nullptr;
}

} // namespace

bool nx::placed_kind(const std::string& kind)
{
    return placed_rule_of(kind) != nullptr;
}

namespace {

// --- Placing: the frame of the feature's values and what its faces give.

double dot3(const double a[3], const double b[3])
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

// The tool frame's rows (world = rows * local + origin) from the values, origin in kernel units.
void frame_of(const Object& f, double scale, double matrix[9], double origin[3])
{
    const double* v = f.values.data();
    const double* z = v + 3;
    const double* x = v + 6;
    const double y[3] = {z[1] * x[2] - z[2] * x[1], z[2] * x[0] - z[0] * x[2],
                         z[0] * x[1] - z[1] * x[0]};
    for (int r = 0; r < 3; ++r) {
        matrix[3 * r] = x[r];
        matrix[3 * r + 1] = y[r];
        matrix[3 * r + 2] = z[r];
        origin[r] = v[r] * scale;
    }
}

// The kernel face of the feature's input at index, or 0.
int input_face(const Object& f, size_t index)
{
    if (index >= f.inputs.size()) return 0;
    const Object* o = alive_object(store(), f.inputs[index]);
    return o == nullptr ? 0 : kernel_entity_of(*o);
}

// A hole's depth passing its through face: to the face's far side along Z, on by the diameter.
int through_depth(const Object& f, const double origin[3], double diameter, Tool_Shape* s)
{
    const int face = input_face(f, 1);
    if (f.inputs.size() < 2) return 0;
    double span[2];
    if (face == 0 || span_along(face, origin, f.values.data() + 3, span) != 0)
        return NX_status_bad_value;
    if (!(span[1] > 0)) return NX_status_bad_value; // the face lies behind the hole
    s->through = span[1] + diameter;
    return 0;
}

// A slot's extent along X: its length centred on the location, or from the end faces (past
// them by the width).
int slot_span(const Object& f, const double origin[3], double length, double width, Tool_Shape* s)
{
    s->span[0] = -length / 2;
    s->span[1] = length / 2;
    if (f.inputs.size() < 2) return 0;
    double lo = INFINITY, hi = -INFINITY;
    for (size_t i = 1; i < f.inputs.size(); ++i) {
        const int face = input_face(f, i);
        double span[2];
        if (face == 0 || span_along(face, origin, f.values.data() + 6, span) != 0)
            return NX_status_bad_value;
        lo = std::min(lo, span[0]);
        hi = std::max(hi, span[1]);
    }
    s->span[0] = lo - width;
    s->span[1] = hi + width;
    return 0;
}

// A groove's side of its face (an inside face bounds a hole: its normal points to the axis)
// and a radius past it.
int groove_side(const Object& f, const double origin[3], double width, Tool_Shape* s)
{
    int face = input_face(f, 1), surface = 0, reversed = 0, ifail = 0, type = 0, sense = 0;
    if (face == 0) return NX_status_bad_value;
    IDSOFF(&face, &surface, &reversed, &ifail);
    double point[3], direction[3], r1 = 0, r2 = 0;
    if (ifail == 0) OUTSUR(&surface, &type, point, direction, &r1, &r2, &sense, &ifail);
    if (ifail != 0 || (type != KI_surface_cylinder && type != KI_surface_cone))
        return NX_status_wrong_type;
    s->inside = reversed != 0;
    double box[6];
    ENBXEN(&face, box, &ifail);
    if (ifail != 0) return NX_status_kernel_failed;
    const double* axis = f.values.data() + 3;
    double farthest = 0;
    for (int corner = 0; corner < 8; ++corner) {
        double p[3];
        for (int k = 0; k < 3; ++k) p[k] = box[(corner >> k & 1) ? 3 + k : k] - origin[k];
        const double along = dot3(p, axis);
        farthest = std::max(farthest, std::sqrt(std::max(0.0, dot3(p, p) - along * along)));
    }
    s->outer = farthest + width;
    return 0;
}

int shape_of(const Part& part, const Object& f, const Placed_Rule& k,
             const std::vector<double>& texts, const double origin[3], Tool_Shape* s)
{
    // Every comparison of a builder holds only for numbers.
    if (!std::all_of(texts.begin(), texts.end(), [](double t) { return std::isfinite(t); }))
        return NX_status_bad_value;
    s->texts = texts;
    s->scale = kernel_scale(part);
    const double first = texts[0] * s->scale, second = texts[1] * s->scale;
    if (k.faces == Placed_Faces::through) return through_depth(f, origin, first, s);
    if (k.faces == Placed_Faces::ends)
        return slot_span(f, origin, texts.back() * s->scale, first, s);
    if (k.faces == Placed_Faces::groove) return groove_side(f, origin, second, s);
    return 0;
}

// A transform: a 3x3 rotation by rows, then the translation.
constexpr int rotation_count = 9;

// The tool moved by the rows and origin, then by the caller's transform (part units).
int place_tool(int tool, const double matrix[9], const double origin[3], const double* transform,
               double scale)
{
    double m[rotation_count], t[3];
    std::copy_n(matrix, rotation_count, m);
    std::copy_n(origin, 3, t);
    if (transform != nullptr) {
        for (int r = 0; r < 3; ++r) {
            t[r] = transform[rotation_count + r] * scale;
            for (int c = 0; c < 3; ++c) {
                m[3 * r + c] = 0;
                for (int k = 0; k < 3; ++k)
                    m[3 * r + c] += transform[3 * r + k] * matrix[3 * k + c];
                t[r] += transform[3 * r + c] * origin[c];
            }
        }
    }
    int move = 0, ifail = 0;
    if (kernel_make_transform(m, t, &move) != 0) return NX_status_bad_value;
    APPTRA(&tool, &move, &ifail);
    delete_kernel_entities({move});
    return ifail == 0 ? 0 : NX_status_kernel_failed;
}

int placed_tool(const Part& part, const Object& f, const std::vector<double>& texts,
                const double* transform, int* tool)
{
    *tool = 0;
    const Placed_Rule* k = placed_rule_of(f.text);
    const Tool_Builder build = builder_of(f.text);
    if (k == nullptr || build == nullptr || texts.size() != k->text_count ||
        f.values.size() != placed_value_count)
        return NX_status_bad_value;
    const double scale = kernel_scale(part);
    double matrix[9], origin[3];
    frame_of(f, scale, matrix, origin);
    Tool_Shape shape;
    if (int status = shape_of(part, f, *k, texts, origin, &shape)) return status;
    if (int status = build(shape, tool)) return status;
    if (int status = place_tool(*tool, matrix, origin, transform, scale)) {
        delete_kernel_entities({*tool});
        *tool = 0;
        return status;
    }
    return 0;
}

} // namespace

int nx::make_placed_tool(const Part& part, const Object& f, bool use_applied,
                         const double* transform, int* tool)
{
    std::vector<double> texts;
    if (int status = feature_text_values(part, f, use_applied, &texts)) return status;
    return placed_tool(part, f, texts, transform, tool);
}

int nx::apply_placed(Part& part, Object& f, const std::vector<double>& texts)
{
    Object* target = f.inputs.empty() ? nullptr : alive_object(store(), f.inputs[0]);
    if (target == nullptr || target->kernel_body == 0) return NX_status_bad_value;
    int tool = 0;
    if (int status = placed_tool(part, f, texts, nullptr, &tool)) return status;
    return combine_tool(part, f, *target, tool, placed_rule_of(f.text)->sign);
}

int nx::feature_tool_body(const Part& part, const Object& feature, const double* transform,
                          int* tool, int* sign)
{
    if (tool == nullptr || sign == nullptr) return NX_status_null_argument;
    *tool = 0;
    *sign = UF_NULLSIGN;
    if (const Placed_Rule* k = placed_rule_of(feature.text); k != nullptr) {
        if (int status = make_placed_tool(part, feature, true, transform, tool)) return status;
        *sign = k->sign;
        return 0;
    }
    const bool primitive = feature.text == NX_FEATURE_BLOCK ||
                           feature.text == NX_FEATURE_CYLINDER || feature.text == NX_FEATURE_CONE ||
                           feature.text == NX_FEATURE_SPHERE;
    if (!primitive || (feature.model.sign != UF_POSITIVE && feature.model.sign != UF_NEGATIVE))
        return NX_status_wrong_type;
    if (int status = primitive_tool(part, feature, tool)) return status;
    const double identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1}, zero[3] = {0, 0, 0};
    if (transform != nullptr) {
        if (int status = place_tool(*tool, identity, zero, transform, kernel_scale(part))) {
            delete_kernel_entities({*tool});
            *tool = 0;
            return status;
        }
    }
    *sign = feature.model.sign;
    return 0;
}
