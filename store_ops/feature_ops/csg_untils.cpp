#include "store_ops/feature_ops/csg_untils.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <vector>

#include "gco/features/feature_slots.h"
#include "gco/store/csg_records.h"
#include "gco/store/feature_records.h"
#include "gco/store/records.h"
#include "geometry/curves/curve_intersect.h"
#include "geometry/surfaces/projection/surface_projection.h"
#include "runtime/messages.h"
#include "runtime/strings.h"

namespace {

// A limit plane counts as square to the axis when |n.a| lies within this of 1.
constexpr double kParallelTolerance = 1e-6;
// A cylinder axis shorter than this (squared) has no height.
constexpr double kZeroHeightSquared = 1e-9;
// The base plane of an extrusion is made through points this far out along its axes.
constexpr double kBasePlaneReach = 5.0;

void say(int debug, const char* format, ...)
{
    if (debug != 1) return;
    char buf[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buf, sizeof buf, format, args);
    va_end(args);
    print_debug_message("%s", buf);
}

Vec3 sub(const Vec3& a, const Vec3& b)
{
    return Vec3{a.x - b.x, a.y - b.y, a.z - b.z};
}

double dot(const Vec3& a, const Vec3& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// ---- the operation list

// Removes operation k (0-based) of n: later operations and their values move down, and their
// references to results after it follow them.
void remove_operation(GCO_Csol* csol, int n, int k)
{
    int removed = k + 1; // its number
    for (int i = k; i + 1 < n; ++i) {
        Csg_Operation op = csol->ops[i + 1];
        if (op.left < -removed) ++op.left;
        if (op.right < -removed) ++op.right;
        csol->ops[i] = op;
        csol->op_values[i] = csol->op_values[i + 1];
    }
}

// The first later operation that uses the result of operation j (its right operand, or else its
// left); false when there is none.
bool find_consumer(const GCO_Csol* csol, int n, int j, int* o, bool* right_side)
{
    int result = -(j + 1);
    for (int i = j + 1; i < n; ++i) {
        if (csol->ops[i].right == result || csol->ops[i].left == result) {
            *o = i;
            *right_side = csol->ops[i].right == result;
            return true;
        }
    }
    return false;
}

// ---- the limits of the Until's primitive

struct Limits {
    bool faces = false;        // a limit is a face
    bool others = false;       // a limit is another entity
    std::vector<int> surfaces; // the surface of each face limit, or the entity itself
    int planes = 0;
};

Limits limits_of(const GCO_Block* block, const GCO_Feature_Info* fi)
{
    Limits l;
    for (int i = 0; fi != nullptr && fi->face_ids != nullptr && i < fi->num_faces; ++i) {
        int id = fi->face_ids[i];
        int type = feature_slot_type(block, id);
        if (type < 0) continue; // an id outside the block names nothing
        if (type == GCO_FACE) {
            l.faces = true;
            id = static_cast<const GCO_Face*>(block->gco_data[id].entity)->surfid;
        } else {
            l.others = true;
        }
        l.surfaces.push_back(id);
        if (feature_slot_type(block, id) == GCO_PLANE) ++l.planes;
    }
    return l;
}

// Per limit plane in order: 0 when it is not square to the axis, else 1 when point1 lies
// nearer to it than point2, 2 otherwise.
std::vector<int> plane_marks(const GCO_Block* block, const Limits& l, const GCO_Prot* cyl)
{
    std::vector<int> marks;
    Vec3 a = sub(cyl->point2, cyl->point1);
    if (vec_normalise(&a) != 0) return marks;
    for (int id : l.surfaces) {
        const GCO_Plane* plane = feature_record<GCO_Plane>(block, id, GCO_PLANE);
        if (plane == nullptr) continue;
        Vec3 n;
        vec_cross(plane->uvec, plane->vvec, &n);
        double c = vec_normalise(&n) == 0 ? dot(n, a) : 0.0;
        if (std::fabs(std::fabs(c) - 1.0) >= kParallelTolerance) {
            marks.push_back(0);
            continue;
        }
        const double p1[3] = {cyl->point1.x, cyl->point1.y, cyl->point1.z};
        const double p2[3] = {cyl->point2.x, cyl->point2.y, cyl->point2.z};
        double f1[9], f2[9], uv[2]; // point, Su, Sv
        project_point_to_plane(p1, plane, f1, uv);
        project_point_to_plane(p2, plane, f2, uv);
        double d1 = std::hypot(p1[0] - f1[0], p1[1] - f1[1], p1[2] - f1[2]);
        double d2 = std::hypot(p2[0] - f2[0], p2[1] - f2[1], p2[2] - f2[2]);
        marks.push_back(d1 > d2 ? 2 : 1);
    }
    return marks;
}

// The hole drilled from the end nearer the limit plane (mark 1: point1) towards the other,
// through when a second parallel plane limits it; installed in the psol.
bool make_hole(GCO_Psol* psol, int first_mark, int second_mark)
{
    const GCO_Prot* cyl = psol->prim.prot;
    GCO_Feature_Info fi = cyl->feature_info != nullptr ? *cyl->feature_info : GCO_Feature_Info{};
    bool from_point1 = first_mark == 1;
    fi.location = from_point1 ? cyl->point1 : cyl->point2;
    fi.x_dir = from_point1 ? sub(cyl->point2, cyl->point1) : sub(cyl->point1, cyl->point2);
    vec_normalise(&fi.x_dir);
    fi.y_dir = Vec3{0, 0, 0};
    char diameter[32], depth[32];
    std::snprintf(diameter, sizeof diameter, "%g", 2.0 * cyl->radius2);
    std::snprintf(depth, sizeof depth, "%g", cyl->height);
    const Feature_Value zero{0.0, "0"};
    GCO_Phole* hole =
        create_phole(GCO_FEATURE_FULL, &fi, PHOLE_SIMPLE, {2.0 * cyl->radius2, diameter},
                     {cyl->height, depth}, zero, second_mark > 0 ? 1 : 0, zero, zero, zero, zero);
    if (hole == nullptr) return false;
    free_prot(&psol->prim.prot);
    psol->prim_type = PSOL_HOLE;
    psol->prim.phole = hole;
    return true;
}

struct Until_Run {
    GCO_Block* block;
    GCO_Csol* csol;
    int n;
    int debug;
    int result = 0;
};

// A cylinder limited by faces or other entities: a hole when one limit plane is square to its
// axis and the Until is what the consumer (a subtract) takes away; else a prism. True when the
// operations were rewritten (the hole).
bool convert_cylinder(Until_Run& run, int j, int o, bool right_side, const Limits& l)
{
    int C = run.csol->ops[j].left;
    GCO_Psol* psol = static_cast<GCO_Psol*>(run.block->gco_data[C].entity);
    say(run.debug, "<FEAT> : Until Cylinder found\n");
    std::vector<int> marks;
    if (l.faces && (l.planes == 1 || l.planes == 2))
        marks = plane_marks(run.block, l, psol->prim.prot);
    GCO_Feature_Info* fi = psol->prim.prot->feature_info;
    if (marks.size() > 1 && marks[0] == 0 && marks[1] > 0) {
        if (fi != nullptr && fi->num_faces >= 2) std::swap(fi->face_ids[0], fi->face_ids[1]);
        marks[0] = marks[1];
        marks[1] = 0;
    }
    int first = marks.empty() ? 0 : marks[0], second = marks.size() > 1 ? marks[1] : 0;
    Csg_Operation& consumer = run.csol->ops[o];
    // Only a cylinder that the consumer subtracts can be its hole.
    if (first > 0 && consumer.code == CSG_SUBTRACT && right_side &&
        make_hole(psol, first, second)) {
        say(run.debug, "<FEAT> : Until changed - new HOLE %d \n", C);
        consumer = Csg_Operation{CSG_ADD_HOLE, consumer.left, C};
        run.csol->op_values[o] = run.csol->op_values[j];
        remove_operation(run.csol, run.n, j);
        --run.n;
        return true;
    }
    say(run.debug, "<FEAT> : Changing CYLINDER to EXTRUDE to allow trimming\n");
    run.result = cylinder_to_extrusion(run.block, C);
    return false;
}

// One Until at position j; true when operation j was removed (the same position is examined
// again), false to go on with the next; stop is set when the solid is done.
bool process_one(Until_Run& run, int j, bool* stop)
{
    const Csg_Operation op = run.csol->ops[j];
    if (op.code != CSG_UNTIL || op.left <= 0) return false;
    int o = 0;
    bool right_side = false;
    if (!find_consumer(run.csol, run.n, j, &o, &right_side) ||
        run.csol->ops[o].code == CSG_OP_UNREAD) {
        *stop = true;
        return false;
    }
    int C = op.left;
    GCO_Psol* psol = feature_record<GCO_Psol>(run.block, C, GCO_PSOL);
    if (psol == nullptr) return false;
    Limits l = limits_of(run.block, psol_feature_info(psol));
    if (psol->prim_type == PSOL_CYLINDER && (l.faces || l.others)) {
        if (convert_cylinder(run, j, o, right_side, l)) return true;
        psol = static_cast<GCO_Psol*>(run.block->gco_data[C].entity); // the block may have grown
    }
    if (psol->prim_type != PSOL_PRISM || !l.faces) return false;
    Csg_Operation& consumer = run.csol->ops[o];
    int other = right_side ? consumer.left : consumer.right;
    (right_side ? consumer.right : consumer.left) = C;
    say(run.debug, "<FEAT> : Until Prism found - changing \n");
    say(run.debug, "<FEAT> : Until changed - operation %d removed\n", j + 1);
    say(run.debug, "<FEAT> : Operation %d changed to boolean %d and %d\n", o + 1, other, C);
    remove_operation(run.csol, run.n, j);
    --run.n;
    return true;
}

} // namespace

int process_csg_until(GCO_Block* block, int csol_id, int debug)
{
    GCO_Csol* csol =
        block != nullptr ? feature_record<GCO_Csol>(block, csol_id, GCO_CSOL) : nullptr;
    if (csol == nullptr || csol->ops == nullptr) return 0;
    if (debug == 1) {
        print_debug_message("<FEAT> : Begin CSG search for UNTILs\n");
        print_time_now();
    }
    Until_Run run{block, csol, csol->num_ops, debug};
    int start = run.n;
    // Room for the slots the conversions add.
    if (block->max_ents < block->num_ents + 2 * run.n && expand_gco_block(block, 2 * run.n) != 0) {
        print_error_message("ERROR : unable to extend storage - no memory\n");
        return -1;
    }
    bool stop = false;
    for (int j = 0; j < run.n - 1 && !stop;) // the last operation is never an Until to convert
        if (!process_one(run, j, &stop)) ++j;
    if (debug == 1 && run.n != start) print_debug_message("<FEAT> : CSG change completed\n");
    csol->num_ops = run.n;
    return run.result;
}

int process_csg_untils(GCO_Block* block, int debug)
{
    int result = 0;
    for (int id = 0; block != nullptr && id < block->num_ents; ++id) {
        if (feature_slot_type(block, id) != GCO_CSOL || block->gco_data[id].he_id < 0) continue;
        if (debug == 1) print_debug_message("<FEAT> : CSG found - checking for untils\n");
        result = process_csg_until(block, id, debug);
    }
    if (debug == 1) {
        print_debug_message("<FEAT> : After CSG search for UNTILS\n");
        print_time_now();
    }
    return result;
}

// ---- cylinder to extrusion

namespace {

// A full circle of the radius about the centre in the frame, in a new slot; its id or -1.
int add_circle(GCO_Block* block, const Plane_Frame& frame, const Vec3& centre, double radius,
               int layer)
{
    Vec3 n;
    vec_cross(frame.x_axis, frame.y_axis, &n);
    // The conic's axes are the columns of its orient; its vertex is in its own frame.
    const double orient[9] = {frame.x_axis.x, frame.y_axis.x, n.x,
                              frame.x_axis.y, frame.y_axis.y, n.y,
                              frame.x_axis.z, frame.y_axis.z, n.z};
    const double vertex[3] = {dot(centre, frame.x_axis), dot(centre, frame.y_axis), dot(centre, n)};
    GCO_Conic* circle =
        create_conic(GCO_CONIC_ARC, vertex, radius, 0.0, 2.0 * std::acos(-1.0), orient);
    if (circle == nullptr) return -1;
    int id = append_feature_entity(block, GCO_CONIC, circle, layer);
    if (id < 0) free_conic(&circle);
    return id;
}

// The base frame through point1 square to the unit axis a; false when no plane can be made.
bool base_frame(const Vec3& p, const Vec3& a, Plane_Frame* frame)
{
    const Vec3 w = std::fabs(a.x) < 0.1 ? Vec3{1, 0, 0} : Vec3{0, 0, 1};
    Vec3 u, v;
    vec_cross(a, w, &u);
    vec_normalise(&u);
    vec_cross(a, u, &v);
    vec_normalise(&v);
    const double P0[3] = {p.x, p.y, p.z};
    const double P1[3] = {p.x + kBasePlaneReach * u.x, p.y + kBasePlaneReach * u.y,
                          p.z + kBasePlaneReach * u.z};
    const double P2[3] = {p.x + kBasePlaneReach * v.x, p.y + kBasePlaneReach * v.y,
                          p.z + kBasePlaneReach * v.z};
    GCO_Plane* plane = nullptr;
    if (plane_from_3_points(P0, P1, P2, &plane) != 0) return false;
    *frame = Plane_Frame{plane->org, plane->uvec, plane->vvec};
    free_plane(&plane);
    return true;
}

} // namespace

int cylinder_to_extrusion(GCO_Block* block, int cylinder_id)
{
    GCO_Psol* psol =
        block != nullptr ? feature_record<GCO_Psol>(block, cylinder_id, GCO_PSOL) : nullptr;
    if (psol == nullptr || psol->prim_type != PSOL_CYLINDER || psol->prim.prot == nullptr)
        return -1;
    const GCO_Prot* cyl = psol->prim.prot;
    // Phase 1: the axis and the base frame.
    Vec3 a = sub(cyl->point2, cyl->point1);
    if (dot(a, a) < kZeroHeightSquared) {
        print_error_message("ERROR : in cylinder definition - zero height\n");
        return -1;
    }
    double h = std::sqrt(dot(a, a));
    a = Vec3{a.x / h, a.y / h, a.z / h};
    Plane_Frame base;
    if (!base_frame(cyl->point1, a, &base)) {
        print_error_message("Error creating plane for extrusion profile\n");
        return -1;
    }
    // Phase 2: the profile circle and its closed contour.
    int layer = block->gco_data[cylinder_id].header->layer_number;
    int circle = add_circle(block, base, cyl->point1, cyl->radius2, layer);
    if (circle < 0) return -1;
    const int32_t one = 1, ids[1] = {circle};
    GCO_Cont_Def* contour = build_cont_def(1, &one, ids, 1, &base);
    // Phase 3: the prism from the base over the height, in place of the cylinder.
    Plane_Frame top = base;
    top.origin = Vec3{base.origin.x + h * a.x, base.origin.y + h * a.y, base.origin.z + h * a.z};
    char height[32];
    std::snprintf(height, sizeof height, "%g", h);
    const Plswp_Limits limits{1, {0.0, "0.0"}, {h, height}, &base, &top};
    const Feature_Value zero{0.0, "0.0"};
    GCO_Feature_Info none{};
    GCO_Plswp* prism =
        contour == nullptr
            ? nullptr
            : create_plswp(GCO_FEATURE_FULL, cyl->feature_info ? cyl->feature_info : &none, contour,
                           &a, &limits, zero, zero, zero, 0);
    free_cont_def(&contour);
    if (prism == nullptr) return -1;
    free_prot(&psol->prim.prot);
    psol->prim_type = PSOL_PRISM;
    psol->prim.plswp = prism;
    return 0;
}
