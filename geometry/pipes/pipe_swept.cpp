// One swept pass of a pipe: sections carried along the Bezier pieces and
// interpolated into one rational psurface per half tube.
#include <cstring>
#include <vector>

#include "gco/store/curve_records.h"
#include "gco/store/feature_records.h"
#include "gco/store/gco_header.h"
#include "gco/store/surface_records.h"
#include "geometry/pipes/pipe_swept.h"
#include "geometry/splines/pcurve_eval.h"
#include "runtime/messages.h"

namespace {

// A half circle has three spans of 60 degrees at degree 2, so 2 * 3 + 1 = 7 control points. The
// net, the recorded samples and the seam rows are indexed by this number, so a section with
// another span count would break them.
constexpr int kSectionPoints = 7;
constexpr int kSurfaceDegree = 3;

struct Piece_Samples {
    std::vector<double> params;
    // Six doubles per sample: sample m has its point at 6m and its derivative at 6m + 3.
    std::vector<double> pd; // point, first derivative per sample
};

Vec3 triple(const double* p)
{
    return Vec3{p[0], p[1], p[2]};
}

Vec3 start_point(const GCO_Pcurve* pc)
{
    // Control points are stored relative to the pcurve's origin, so the origin is added back to
    // get a model point.
    return Vec3{pc->origin.x + pc->points[0], pc->origin.y + pc->points[1],
                pc->origin.z + pc->points[2]};
}

bool sample_pieces(const GCO_Ppipe* pipe, const std::vector<GCO_Pcurve*>& pieces,
                   std::vector<Piece_Samples>* out)
{
    out->assign(pieces.size(), Piece_Samples{});
    for (size_t j = 0; j < pieces.size(); ++j)
        if (pipe_piece_sample_params(pieces[j], pipe->tolerance, &(*out)[j].params) != 0) {
            print_error_message("Error in evaluating pipe calculation positions\n");
            return false;
        }
    // Evaluation starts after every piece has its parameters, so a bad piece is reported before
    // any centre line point is computed.
    for (size_t j = 0; j < pieces.size(); ++j) {
        Piece_Samples& s = (*out)[j];
        s.pd.resize(6 * s.params.size());
        if (eval_pcurve_pts_derivs(pieces[j], static_cast<int>(s.params.size()), s.params.data(), 0,
                                   s.pd.data()) != 0) {
            print_error_message("Error in evaluating pipe centre line points\n");
            return false;
        }
    }
    return true;
}

// Knot vector along a piece: 0, 0, 0, tau_2 .. tau_{n-3}, L, L, L.
std::vector<double> piece_knots(const std::vector<double>& tau)
{
    const size_t n = tau.size();
    std::vector<double> K;
    K.assign(3, 0.0);
    // tau_1 and tau_{n-2} are left out, which gives the n + 2 stored knots a cubic with n control
    // points needs: n = 6 adds tau_2 and tau_3 for 8 values, n = 4 adds none. The test is k + 3 <=
    // n because n - 3 would wrap for a small unsigned n.
    for (size_t k = 2; k + 3 <= n; ++k) K.push_back(tau[k]);
    K.insert(K.end(), 3, tau[n - 1]);
    return K;
}

// Half h's net: row a is section control point a carried along the piece.
GCO_Psurface* half_surface(const std::vector<double>& along, const GCO_Pcurve* section, int n,
                           const std::vector<double>& uknots, const Vec3& O)
{
    std::vector<double> net(4 * static_cast<size_t>(n) * kSectionPoints);
    for (int a = 0; a < kSectionPoints; ++a)
        for (int m = 0; m < n; ++m) {
            double* q = &net[4 * (static_cast<size_t>(a) * n + m)];
            std::memcpy(q, &along[3 * (static_cast<size_t>(a) * n + m)], 3 * sizeof(double));
            // One weight serves the whole row, so the weights do not vary with u and the plain
            // coordinates can be interpolated without a homogeneous form.
            q[3] = section->points[4 * a + 3];
        }
    const double o[3] = {O.x, O.y, O.z};
    return create_psurface(GCO_PSURFACE_NURBS, kSurfaceDegree, 2, n, kSectionPoints, net.data(),
                           0.0, uknots.data(), section->knots, o, 0, 0, 1, 0, 0, 0, 0);
}

GCO_Pcurve* seam_pcurve(const GCO_Psurface* s, int row, const std::vector<double>& uknots)
{
    const double o[3] = {s->origin.x, s->origin.y, s->origin.z};
    const double ext[2] = {uknots.front(), uknots.back()};
    // The seam takes a boundary row of the surface's own net with the same knots and origin, so it
    // coincides with that edge of the surface.
    return create_pcurve(GCO_PCURVE_NURBS, kSurfaceDegree, static_cast<int>(s->ncols), s->rows[row],
                         uknots.data(), o, 0, ext, 0, 0, 0, 0, 0);
}

// Sections at every sample of piece j, their control points interpolated
// along it; the two surfaces, seams and closing circles go into the pass.
bool sweep_piece(const Piece_Samples& smp, double r, Pipe_Section* sec, Pipe_Pass_Geometry* pass)
{
    const int n = static_cast<int>(smp.params.size());
    // Coordinates are taken relative to the piece's first centre line point, which later becomes
    // the surface origin.
    const Vec3 O = triple(&smp.pd[0]);
    std::vector<double> tau(n);
    // Shifted to start at 0, to agree with the leading zero knots.
    for (int k = 0; k < n; ++k) tau[k] = smp.params[k] - smp.params[0];
    const std::vector<double> K = piece_knots(tau);
    // recorded[h][a][m]: section point a of half h at sample m, relative to O
    std::vector<double> rec(2 * 3 * static_cast<size_t>(kSectionPoints) * n);
    for (int m = 0; m < n; ++m) {
        // Sample 0 is not advanced: sec already stands there, from the start frame or from the
        // last sample of the piece before. Neighbouring pieces therefore share the section at
        // their joint.
        if (m > 0 && pipe_section_next_frame(triple(&smp.pd[6 * m]), triple(&smp.pd[6 * m + 3]), r,
                                             sec) != 0)
            return false;
        for (int h = 0; h < 2; ++h)
            for (int a = 0; a < kSectionPoints; ++a) {
                const GCO_Pcurve* c = sec->half[h];
                // Rows of n triples, half 0 before half 1: with n = 5, half 1, point 2, sample 3
                // is triple (7 + 2) * 5 + 3 = 48, at offset 144.
                double* q = &rec[3 * ((static_cast<size_t>(h) * kSectionPoints + a) * n + m)];
                for (int d = 0; d < 3; ++d) q[d] = c->origin[d] + c->points[4 * a + d] - O[d];
            }
    }
    std::vector<double> M(static_cast<size_t>(n) * n);
    // The matrix depends on the parameters alone, so one inverse serves all 14 rows.
    if (pipe_interpolation_matrix(n, tau.data(), kSurfaceDegree, K.data(), M.data()) != 0)
        return false;
    std::vector<double> along(rec.size());
    for (size_t row = 0; row < 2 * static_cast<size_t>(kSectionPoints); ++row)
        apply_matrix_to_points(n, M.data(), &rec[3 * row * n], &along[3 * row * n]);
    const size_t half_size = 3 * static_cast<size_t>(kSectionPoints) * n;
    GCO_Psurface* s[2] = {nullptr, nullptr};
    for (int h = 0; h < 2; ++h) {
        std::vector<double> part(along.begin() + h * half_size,
                                 along.begin() + (h + 1) * half_size);
        s[h] = half_surface(part, sec->half[h], n, K, O);
        // Stored before the test, so that a surface already made is in the pass when the caller
        // frees it after a failure.
        pass->surfaces.push_back(s[h]);
        if (!s[h]) return false;
    }
    // Both seams come from half 0, since half 1 meets it along the same two lines. The circles are
    // copied because sec moves on with the next piece. After the two start circles, piece j's
    // curves begin at index 2 + 4j.
    const void* add[4] = {seam_pcurve(s[0], 0, K), seam_pcurve(s[0], kSectionPoints - 1, K),
                          copy_pcurve(&sec->half[0]), copy_pcurve(&sec->half[1])};
    bool ok = true;
    // Every entry is pushed even after a null, which keeps curves and curve_types the same length
    // and hands the curves that were made to the cleanup.
    for (const void* c : add) {
        pass->curves.push_back(const_cast<void*>(c));
        pass->curve_types.push_back(GCO_PCURVE);
        ok = ok && c != nullptr;
    }
    if (ok)
        for (int h = 0; h < 2; ++h) pass->sections.push_back(start_point(sec->half[h]));
    return ok;
}

} // namespace

int build_pipe_pass_swept(const GCO_Ppipe* pipe, double r, const std::vector<GCO_Pcurve*>& pieces,
                          Pipe_Pass_Geometry* pass)
{
    // Whatever the pass held is released first, so the early returns below leave no old geometry
    // in it.
    free_pipe_pass_geometry(pass);
    pass->surface_type = GCO_PSURFACE;
    std::vector<Piece_Samples> smp;
    if (pieces.empty() || !sample_pieces(pipe, pieces, &smp)) return -1;
    Pipe_Section sec;
    if (pipe_section_start_frame(triple(&smp[0].pd[0]), triple(&smp[0].pd[3]), r, &sec) != 0) {
        print_error_message("Error in calculating pipe starting plane\n");
        return -1;
    }
    pass->start_plane = copy_plane(&sec.plane);
    bool ok = pass->start_plane != nullptr;
    // The start section's two circles go in ahead of the pieces; sweep_piece adds just the closing
    // ones.
    for (int h = 0; ok && h < 2; ++h) {
        pass->curves.push_back(copy_pcurve(&sec.half[h]));
        pass->curve_types.push_back(GCO_PCURVE);
        ok = pass->curves.back() != nullptr;
        if (ok) pass->sections.push_back(start_point(sec.half[h]));
    }
    // The same section runs through the pieces in order, and the first failure stops the loop.
    for (size_t j = 0; ok && j < pieces.size(); ++j) ok = sweep_piece(smp[j], r, &sec, pass);
    // After the last piece sec stands at the end of the centre line, so its plane must be copied
    // before sec is freed.
    if (ok) pass->end_plane = copy_plane(&sec.plane);
    free_pipe_section(&sec);
    if (ok && pass->end_plane) return 0;
    free_pipe_pass_geometry(pass);
    return -1;
}
