// Pipe primitive to B-rep: the choice of construction, the revolved passes,
// the result array and the closing of a ring-shaped pipe.
#include "geometry/pipes/pipe_brep.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "gco/copy/block_copy.h"
#include "gco/store/conversion/conversion_block.h"
#include "gco/store/curve_records.h"
#include "gco/store/feature_records.h"
#include "gco/store/gco_header.h"
#include "gco/store/surface_records.h"
#include "gco/store/topology_records.h"
#include "geometry/curves/curve_convert.h"
#include "geometry/curves/curve_eval.h"
#include "geometry/pipes/pipe_swept.h"
#include "geometry/splines/conic_eval.h"
#include "geometry/surfaces/iso_curves.h"
#include "runtime/messages.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
// Angle in radians by which two arcs may miss a full turn and still count as a ring.
constexpr double kRingGap = 0.001;

int slot_type(const GCO_Data* slots, int num_slots, int id)
{
    if (id < 0 || id >= num_slots || !slots[id].header || !slots[id].entity) return -1;
    return slots[id].header->entity_type;
}

// The conic's centre C = orient . vertex and its normal Z.
void conic_centre(const GCO_Conic* c, Vec3* C, Vec3* Z)
{
    Vec3 x, y;
    mat3_apply_axes(c->vertex, c->orient, C, &x, &y, Z);
}

// The start frame of a straight centre line: R normal to T0 in the plane of
// its two largest components.
int pipe_start_frame_line(const Vec3& T0, Vec3* R, Vec3* B)
{
    // Index of the smallest component of T0 by size. Leaving it out keeps the two largest, so R
    // has length zero only when T0 itself is zero.
    int k = 0;
    for (int c = 1; c < 3; ++c)
        if (std::fabs(T0[c]) < std::fabs(T0[k])) k = c;
    // The other two axes. Swapping their components and negating one makes the dot product with T0
    // vanish: T0 = (0, 0, 1) gives k = 0, j = 1, l = 2, so R = (0, 1, 0) and B = (-1, 0, 0).
    const int j = k == 0 ? 1 : 0, l = k == 2 ? 1 : 2;
    *R = Vec3{0, 0, 0};
    (*R)[j] = T0[l];
    (*R)[l] = -T0[j];
    if (vec_normalise(R) != 0) return -1;
    return vec_cross_unit(T0, *R, B, 0.001);
}

// Start plane and the two section half circles of radius r at P0.
int pipe_start_plane_and_circles(const Vec3& P0, Vec3 R, Vec3 B, double r, Pipe_Pass_Geometry* pass,
                                 GCO_Conic* H[2])
{
    Vec3 n, t;
    Mat3 m{};
    // With B = T0 x R, the product R x B points along T0 again, so the plane's normal looks into
    // the pipe.
    if (vec_cross_unit(R, B, &n, 1e-6) != 0) return -1;
    pass->start_plane =
        create_plane(GCO_PLANE_FULL, n.x, n.y, n.z, -point_dot(n, P0), &P0.x, &R.x, &B.x);
    if (!pass->start_plane || frame_from_axes(P0, &R, &B, &t, &m) != 0) return -1;
    for (int h = 0; h < 2; ++h) {
        // Half 0 runs from 0 to pi starting at R, half 1 from pi to 2 pi. On failure a half
        // already made stays in H for the caller to free.
        H[h] = create_conic(GCO_CONIC_ARC, &t.x, r, h * kPi, (h + 1) * kPi, &m.m[0][0]);
        if (!H[h]) return -1;
    }
    return 0;
}

// Keeps both lists in step: entry k of curve_types tells free_pipe_pass_geometry how to free entry
// k of curves, which the pass owns from here on.
void push_curve(Pipe_Pass_Geometry* pass, int type, void* curve)
{
    pass->curve_types.push_back(type);
    pass->curves.push_back(curve);
}

bool conic_ends(const GCO_Conic* c, Vec3* a, Vec3* b)
{
    const double t[2] = {0.0, 1.0};
    double P[6];
    if (!c || eval_conic_pts(c, 2, t, 1, P) != 0) return false;
    *a = Vec3{P[0], P[1], P[2]};
    *b = Vec3{P[3], P[4], P[5]};
    return true;
}

GCO_String* two_point_string(const Vec3& a, const Vec3& b)
{
    const double pts[6] = {a.x, a.y, a.z, b.x, b.y, b.z};
    return create_string(GCO_STRING_POINT_ARRAY, 2, pts, GCO_STRING_END);
}

// The two half-tube surfaces of one centre-line curve from the current
// section half circles H.
bool piece_surfaces(GCO_Data* slots, int id, double r, const Vec3& R, GCO_Conic* H[2],
                    GCO_Srev* S[2])
{
    // A bend turns the section's half circles about the arc's axis, by the angle the arc covers. A
    // straight piece does the reverse: a line beside the centre line is turned about it. That is
    // why the two kinds have their surface directions swapped.
    if (slots[id].header->entity_type == GCO_CONIC) {
        const GCO_Conic* c = static_cast<GCO_Conic*>(slots[id].entity);
        Vec3 C, Z, CZ;
        conic_centre(c, &C, &Z);
        add_xyz(&C.x, &Z.x, &CZ.x);
        GCO_String* axis = two_point_string(C, CZ);
        // Without an axis the loop does not run, both surfaces stay null and the result is false.
        for (int h = 0; h < 2 && axis; ++h) {
            GCO_Generator* g = create_generator(GCO_GENERATOR_COPY, GCO_CONIC, &H[h]);
            S[h] = g ? create_srevolution(GCO_SREVOLUTION_FULL, 0.0, c->end_angle - c->start_angle,
                                          &axis, &g)
                     : nullptr;
            free_if(&g, free_generator);
        }
        free_if(&axis, free_string);
        return S[0] && S[1];
    }
    // The centre line in the slot serves as the axis itself, so it is not freed here; the
    // generator comes from the shifted copy.
    GCO_String* axis = static_cast<GCO_String*>(slots[id].entity);
    GCO_String* moved = copy_string(&axis);
    if (!moved || moved->nsections < 1 || moved->sections[0].npts < 2) {
        free_if(&moved, free_string);
        return false;
    }
    // R has unit length, so the shift places the line on the tube's surface at the section's angle
    // 0.
    const Vec3 rR{r * R.x, r * R.y, r * R.z};
    for (int k = 0; k < 2; ++k) {
        double* p = moved->sections[0].points + 3 * k;
        add_xyz(p, &rR.x, p);
    }
    GCO_Generator* g = create_generator(GCO_GENERATOR_COPY, GCO_STRING, &moved);
    for (int h = 0; h < 2 && g; ++h)
        S[h] = create_srevolution(GCO_SREVOLUTION_FULL, h * kPi, (h + 1) * kPi, &axis, &g);
    free_if(&g, free_generator);
    free_if(&moved, free_string);
    // One half may exist when the other failed; the caller puts both into the pass, where the
    // single one gets freed.
    return S[0] && S[1];
}

// Surfaces, seams, the closing circle halves and cross-section j + 1 of one
// revolved piece; R becomes the next piece's angle-0 direction.
bool revolved_piece(GCO_Data* slots, int id, double r, const Vec3& end_point, Vec3* R,
                    GCO_Conic* H[2], Pipe_Pass_Geometry* pass)
{
    GCO_Srev* S[2] = {nullptr, nullptr};
    const bool ok = piece_surfaces(slots, id, r, *R, H, S);
    // Stored before ok is tested, so that a half built alone is freed with the pass.
    pass->surfaces.push_back(S[0]);
    pass->surfaces.push_back(S[1]);
    if (!ok) return false;
    const bool arc = slots[id].header->entity_type == GCO_CONIC;
    // arc pieces run around the section in u, straight ones along the pipe
    const int seam_dir = arc ? 1 : 2, circle_dir = arc ? 2 : 1;
    void* seam[2] = {nullptr, nullptr};
    void* circle[2] = {nullptr, nullptr};
    int seam_type[2] = {0, 0}, circle_type[2] = {0, 0};
    bool got = true;
    for (int h = 0; h < 2; ++h) {
        // The call stands before "&& got", so both halves are extracted even after a failure and
        // whatever was made reaches the pass.
        got = extract_srev_iso_curve(S[h], seam_dir, 0.0, 1, &seam_type[h], &seam[h]) == 0 && got;
        got = extract_srev_iso_curve(S[h], circle_dir, 1.0, 1, &circle_type[h], &circle[h]) == 0 &&
              got;
    }
    // Fixed order per piece: two seams, then two closing half circles. With the two start circles
    // this makes 4A + 2 curves for A pieces, the count allocate_result relies on.
    for (int h = 0; h < 2; ++h) push_curve(pass, seam_type[h], seam[h]);
    for (int h = 0; h < 2; ++h) push_curve(pass, circle_type[h], circle[h]);
    // Tested after the curves are stored, so they are freed with the pass on this path too. The
    // type check must come before the casts to conics below.
    if (!got || circle_type[0] != GCO_CONIC || circle_type[1] != GCO_CONIC) return false;
    Vec3 a, b;
    if (!conic_ends(static_cast<GCO_Conic*>(circle[0]), &a, &b)) return false;
    // The ends of the first half circle are opposite points of the section and become its two
    // vertices.
    pass->sections.push_back(a);
    pass->sections.push_back(b);
    // From the centre line's end to the section's angle-0 point. This direction matters to a
    // straight piece; an arc takes its section from H instead.
    Vec3 d{a.x - end_point.x, a.y - end_point.y, a.z - end_point.z};
    if (vec_normalise(&d) != 0) return false;
    *R = d;
    // H now refers to curves the pass owns, so it must not be freed separately.
    for (int h = 0; h < 2; ++h) H[h] = static_cast<GCO_Conic*>(circle[h]);
    return true;
}

// The start frame of a revolved pass.
bool revolved_start_frame(GCO_Data* slots, int first, const double* pd, Vec3* R, Vec3* B)
{
    // The first curve's start point is followed by its derivative there.
    const Vec3 P0{pd[0], pd[1], pd[2]}, T0{pd[3], pd[4], pd[5]};
    if (slots[first].header->entity_type != GCO_CONIC) return pipe_start_frame_line(T0, R, B) == 0;
    Vec3 C, Z;
    conic_centre(static_cast<GCO_Conic*>(slots[first].entity), &C, &Z);
    *R = Vec3{C.x - P0.x, C.y - P0.y, C.z - P0.z};
    return vec_normalise(R) == 0 && vec_cross_unit(T0, *R, B, 1e-6) == 0;
}

// The end plane from the last circle half.
GCO_Plane* pipe_end_plane_from_circle(const GCO_Conic* c)
{
    Vec3 C, X, Y, Z;
    mat3_apply_axes(c->vertex, c->orient, &C, &X, &Y, &Z);
    return create_plane(GCO_PLANE_FULL, Z.x, Z.y, Z.z, -point_dot(Z, C), &C.x, &X.x, &Y.x);
}

void free_result(GCO_Data* out, int count)
{
    free_conversion_block(&out, &count);
}

// The array of 14AN + 6N + 5 slots with their headers, each typed for the record it will take.
// null when memory runs out.
GCO_Data* allocate_result(const GCO_Data* pipe, const Pipe_Layout& l,
                          const std::vector<Pipe_Pass_Geometry>& passes)
{
    // A is the number of pieces, N the number of passes, E the curves of one pass, D the first
    // edge slot and W the first vertex slot. For A = N = 1 that gives E = 6, D = 9, W = 21 and 25
    // slots: edges 9 to 14, their curves 15 to 20, and four vertices 21 to 24.
    const int A = l.A, N = l.N, E = 4 * A + 2, D = 4 * A * N + 5, W = D + 2 * E * N;
    GCO_Data* out = nullptr;
    int count = 0;
    if (grow_conversion_block(&out, &count, 14 * A * N + 6 * N + 5, pipe->header) != 0)
        return nullptr;
    // Below D the odd slots hold surfaces and the even ones faces, with the start plane at 1 and
    // the end plane at 4AN + 3. Curve slots run pass by pass, so each pass must hold exactly E
    // curve types.
    for (int id = 0; id < count; ++id) {
        int type = GCO_VERTEX;
        if (id == 0)
            type = GCO_BREP;
        else if (id == 1 || id == 4 * A * N + 3)
            type = GCO_PLANE;
        else if (id < D)
            type = (id % 2 == 0) ? GCO_FACE : passes[0].surface_type;
        else if (id < D + E * N)
            type = GCO_EDGE;
        else if (id < W)
            type = passes[(id - D - E * N) / E].curve_types[(id - D - E * N) % E];
        out[id].header->entity_type = static_cast<uint8_t>(type);
    }
    return out;
}

// The solid and the faces, edges and vertices of both constructions.
int lay_out_result(const GCO_Data* pipe, Pipe_Layout* l,
                   const std::vector<Pipe_Pass_Geometry>& passes, bool revolved)
{
    l->out = allocate_result(pipe, *l, passes);
    if (!l->out) return -1;
    l->count = 14 * l->A * l->N + 6 * l->N + 5;
    // The faces 2, 4, ..., the end face last: 2 + 2 (2AN + 1) = 4AN + 4.
    bool ok = place_conversion_brep(l->out, 0, 2 * l->A * l->N + 2, pipe->he_id) == 0;
    // The "ok &&" chains stop at the first failing step, so no builder runs on a layout left half
    // done.
    if (revolved)
        ok = ok && build_pipe_faces_revolved(l, passes) == 0 &&
             build_pipe_edges_revolved(l, passes) == 0;
    else
        ok = ok && build_pipe_faces_swept(l, passes) == 0 && build_pipe_edges_swept(l, passes) == 0;
    ok = ok && build_pipe_vertices(l, passes) == 0;
    if (ok) return 0;
    // A partly filled array is freed and the layout reset, leaving no pointer to it behind.
    free_result(l->out, l->count);
    l->out = nullptr;
    l->count = 0;
    return -1;
}

void free_passes(std::vector<Pipe_Pass_Geometry>* passes)
{
    for (Pipe_Pass_Geometry& p : *passes) free_pipe_pass_geometry(&p);
}

const GCO_Ppipe* pipe_record(const GCO_Data* pipe)
{
    if (!pipe || !pipe->header || pipe->header->entity_type != GCO_PSOL || !pipe->entity)
        return nullptr;
    const GCO_Psol* ps = static_cast<const GCO_Psol*>(pipe->entity);
    if (ps->prim_type != PSOL_PIPE || !ps->prim.ppipe) return nullptr;
    const GCO_Ppipe* pp = ps->prim.ppipe;
    // Later code relies on these conditions: at least one curve, a list of ids and an outer radius
    // above zero.
    return pp->num_curves > 0 && pp->curve_ids && pp->outer_radius > 0.0 ? pp : nullptr;
}

void pass_radii(const GCO_Ppipe* pp, Pipe_Layout* l)
{
    // The second pass, for the bore, exists for an inner radius above zero and below the outer
    // one: 10 and 8 give two passes, 10 and 0 a solid rod with one, and so do 10 and 12.
    l->N = pp->inner_radius > 0.0 && pp->outer_radius - pp->inner_radius > 0.0 ? 2 : 1;
    l->radii[0] = pp->outer_radius;
    l->radii[1] = l->N == 2 ? pp->inner_radius : 0.0;
}

void hand_over(Pipe_Layout* l, GCO_Data** out, int* count)
{
    *out = l->out;
    *count = l->count;
}

// Strings of a multi-curve line become pcurves in the model. false when one
// cannot.
bool string_slot_to_pcurve(GCO_Data* slots, int id)
{
    GCO_Pcurve* pc = nullptr;
    // Converted before the string is freed, so a failure leaves the slot as it was.
    if (string_to_pcurve(static_cast<GCO_String*>(slots[id].entity), &pc) != 0) return false;
    GCO_String* s = static_cast<GCO_String*>(slots[id].entity);
    free_if(&s, free_string);
    slots[id].entity = pc;
    // Type and entity have to change together, because the entity is cast according to this type
    // elsewhere.
    slots[id].header->entity_type = GCO_PCURVE;
    return true;
}

} // namespace

void add_xyz(const double* a, const double* b, double* out)
{
    // Works component by component, so out may be the same array as a or b; piece_surfaces uses it
    // that way. The callers pass the address of a Vec3's x and rely on y and z following it.
    for (int c = 0; c < 3; ++c) out[c] = a[c] + b[c];
}

// Leaves the pass empty, so it can be called again on the same pass: a failed build frees its
// pass, and free_passes then goes over it once more.
void free_pipe_pass_geometry(Pipe_Pass_Geometry* pass)
{
    for (void*& s : pass->surfaces) {
        // surface_type decides the cast, so it must be set before surfaces are added to the pass.
        if (pass->surface_type == GCO_SREVOLUTION)
            free_if(reinterpret_cast<GCO_Srev**>(&s), free_srevolution);
        else
            free_if(reinterpret_cast<GCO_Psurface**>(&s), free_psurface);
    }
    for (size_t k = 0; k < pass->curves.size(); ++k) {
        void** c = &pass->curves[k];
        switch (pass->curve_types[k]) {
        case GCO_CONIC: free_if(reinterpret_cast<GCO_Conic**>(c), free_conic); break;
        case GCO_STRING: free_if(reinterpret_cast<GCO_String**>(c), free_string); break;
        case GCO_PCURVE: free_if(reinterpret_cast<GCO_Pcurve**>(c), free_pcurve); break;
        // Covers type 0, which revolved_piece stores when an extraction has set no type.
        default: break;
        }
    }
    free_if(&pass->start_plane, free_plane);
    free_if(&pass->end_plane, free_plane);
    pass->surfaces.clear();
    pass->curves.clear();
    pass->curve_types.clear();
    pass->sections.clear();
}

int classify_pipe_centre_line(int count, const int* curve_ids, GCO_Data* slots, int num_slots)
{
    if (count == 1) {
        const int type = slot_type(slots, num_slots, curve_ids[0]);
        if (type == GCO_CONIC) return 1;
        if (type != GCO_STRING) return 0;
        // a longer string cannot be a surface of revolution's axis: swept
        const GCO_String* s = static_cast<GCO_String*>(slots[curve_ids[0]].entity);
        // One section of two points is a plain straight line, which can serve as an axis of
        // revolution.
        if (s->nsections == 1 && s->sections[0].npts == 2) return 1;
        // The result is not needed: a string that could not be converted keeps its type and is
        // turned away by split_pipe_centre_line.
        string_slot_to_pcurve(slots, curve_ids[0]);
        return 0;
    }
    bool all_conics = true;
    // Runs to the end even after a curve that is no conic, since later strings still have to be
    // converted. In a line of several curves this includes strings of two points.
    for (int k = 0; k < count; ++k) {
        const int type = slot_type(slots, num_slots, curve_ids[k]);
        if (type == GCO_CONIC) continue;
        all_conics = false;
        if (type == GCO_STRING) string_slot_to_pcurve(slots, curve_ids[k]);
    }
    // An empty line would answer 1; pipe_record keeps a count of zero from getting here.
    return all_conics ? 1 : 0;
}

int build_pipe_pass_revolved(double r, int count, const int* curve_ids, GCO_Data* slots,
                             int num_slots, Pipe_Pass_Geometry* pass)
{
    free_pipe_pass_geometry(pass);
    pass->surface_type = GCO_SREVOLUTION;
    // Phase 1: ends and end derivatives of every curve.
    std::vector<double> pd(12 * static_cast<size_t>(count));
    const double t[2] = {0.0, 1.0};
    for (int j = 0; j < count; ++j) {
        // Twelve doubles per curve: point and derivative at the start, then at the end. Nothing
        // has been put into the pass yet, so the failure below has nothing to free.
        const int type = slot_type(slots, num_slots, curve_ids[j]);
        if ((type != GCO_CONIC && type != GCO_STRING) ||
            eval_curve_pts_derivs(slots, curve_ids[j], 2, t, 1, &pd[12 * j]) != 0) {
            print_error_message("Error in evaluating pipe centre line points\n");
            return -1;
        }
    }
    // Phase 2: start frame, plane and circles, cross-section 0.
    Vec3 R, B;
    GCO_Conic* H[2] = {nullptr, nullptr};
    Vec3 a, b;
    const Vec3 P0{pd[0], pd[1], pd[2]};
    if (!revolved_start_frame(slots, curve_ids[0], pd.data(), &R, &B) ||
        pipe_start_plane_and_circles(P0, R, B, r, pass, H) != 0 || !conic_ends(H[0], &a, &b)) {
        print_error_message("Error in calculating pipe starting plane\n");
        // The circles are not in the pass yet and must be freed here; after push_curve below the
        // pass frees them.
        for (GCO_Conic*& c : H) free_if(&c, free_conic);
        free_pipe_pass_geometry(pass);
        return -1;
    }
    for (int h = 0; h < 2; ++h) push_curve(pass, GCO_CONIC, H[h]);
    pass->sections.push_back(a);
    pass->sections.push_back(b);
    // Phase 3: the pieces.
    for (int j = 0; j < count; ++j) {
        // The curve's end point, at offset 6 of its twelve doubles.
        const Vec3 end{pd[12 * j + 6], pd[12 * j + 7], pd[12 * j + 8]};
        if (!revolved_piece(slots, curve_ids[j], r, end, &R, H, pass)) {
            print_error_message("Error in generation of pipe surfaces\n");
            free_pipe_pass_geometry(pass);
            return -1;
        }
    }
    // After the last piece H[0] is the first half of its closing circle, whose frame gives the end
    // plane.
    pass->end_plane = pipe_end_plane_from_circle(H[0]);
    if (pass->end_plane) return 0;
    free_pipe_pass_geometry(pass);
    return -1;
}

int build_pipe_brep_solid(const GCO_Data* pipe, GCO_Data* slots, int num_slots, GCO_Data** out,
                          int* count)
{
    *out = nullptr;
    *count = 0;
    const GCO_Ppipe* pp = pipe_record(pipe);
    if (!pp) return -1;
    Pipe_Layout l;
    pass_radii(pp, &l);
    l.A = pp->num_curves;
    std::vector<Pipe_Pass_Geometry> passes(static_cast<size_t>(l.N));
    // The outer surface is pass 0 and the bore pass 1. When one fails, free_passes also visits
    // passes not yet built, which are empty.
    for (int i = 0; i < l.N; ++i)
        if (build_pipe_pass_revolved(l.radii[i], l.A, pp->curve_ids, slots, num_slots,
                                     &passes[i]) != 0) {
            free_passes(&passes);
            return -1;
        }
    // Records for each piece whether u runs around the section, which is so for arcs and not for
    // straight pieces.
    for (int j = 0; j < l.A; ++j)
        l.u_around.push_back(slot_type(slots, num_slots, pp->curve_ids[j]) == GCO_CONIC);
    const int rc = lay_out_result(pipe, &l, passes, true);
    // Freed before the result is looked at, so success and failure share this step.
    free_passes(&passes);
    if (rc != 0) return -1;
    if (l.A > 1) {
        // The casts require conics: classify_pipe_centre_line sends a line of several curves here
        // when all of them are.
        const GCO_Conic* c0 = static_cast<GCO_Conic*>(slots[pp->curve_ids[0]].entity);
        const GCO_Conic* c1 = static_cast<GCO_Conic*>(slots[pp->curve_ids[1]].entity);
        // Arcs from 0 to pi and from pi to 2 pi span the full turn, leaving a gap of 0, below
        // 0.001, so the ring is closed. The angles of the first two arcs decide.
        if (2.0 * kPi - std::fabs(c1->end_angle - c0->start_angle) < kRingGap) close_pipe_ring(&l);
    }
    hand_over(&l, out, count);
    return 0;
}

int convert_pipe_to_brep(const GCO_Data* pipe, GCO_Data* slots, int num_slots, GCO_Data** out,
                         int* count)
{
    *out = nullptr;
    *count = 0;
    const GCO_Ppipe* pp = pipe_record(pipe);
    if (!pp) return -1;
    // Must come before the split, because it also turns strings in the slots into pcurves.
    if (classify_pipe_centre_line(pp->num_curves, pp->curve_ids, slots, num_slots) == 1)
        return build_pipe_brep_solid(pipe, slots, num_slots, out, count);
    Pipe_Layout l;
    pass_radii(pp, &l);
    std::vector<GCO_Pcurve*> pieces;
    if (split_pipe_centre_line(pp->num_curves, pp->curve_ids, slots, num_slots, &pieces) != 0)
        return -1;
    // Counts Bezier pieces, not the pipe's curves: one pcurve with three knot spans gives A = 3.
    l.A = static_cast<int>(pieces.size());
    l.u_around.assign(pieces.size(), false);
    std::vector<Pipe_Pass_Geometry> passes(static_cast<size_t>(l.N));
    bool ok = true;
    for (int i = 0; ok && i < l.N; ++i)
        ok = build_pipe_pass_swept(pp, l.radii[i], pieces, &passes[i]) == 0;
    // The pieces are needed just for building the passes and are freed whether or not that worked.
    for (GCO_Pcurve*& pc : pieces) free_if(&pc, free_pcurve);
    ok = ok && lay_out_result(pipe, &l, passes, false) == 0;
    free_passes(&passes);
    if (!ok) return -1;
    hand_over(&l, out, count);
    return 0;
}
