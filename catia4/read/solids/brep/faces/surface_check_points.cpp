/*
 * Facets a face, picks some of the facets, and projects the centroid of each usable one onto the
 * face's base surface. check_face_surface drives it: it settles the tolerance, makes the facets,
 * writes the face's line to the check file, hands the facets to store_surface_check_points and
 * frees them. The file handle and the global facet tolerance outlast a single face, so the first
 * check fixes the tolerance for those that follow. The file stays open from face to face until
 * close_surface_check_file is called.
 */
#include "catia4/read/solids/brep/faces/surface_check_points.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "catia4/read/driver_settings.h"
#include "catia4/read/solids/brep/brep_slots.h"
#include "catia4/read/solids/brep/solid_settings.h"
#include "gco/attributes/named_attributes.h"
#include "gco/attributes/named_attributes_more.h"
#include "geometry/face_prep/facet_settings.h"
#include "geometry/facets/drivers/face_facet_driver.h"
#include "geometry/facets/ogl_fsurf.h"
#include "geometry/surfaces/surface_box.h"
#include "geometry/surfaces/projection/surface_projection.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

constexpr double SMALLEST_FACET_TOL = 1e-5;
constexpr double DEFAULT_FACET_TOL_MM = 0.01;
constexpr double PROJECTION_TOL = 1e-4;
constexpr double ON_SURFACE = 1e-6;
constexpr int TAG_BUFFER = 257;
constexpr const char* NO_FACE_IDENT = "No *FACE ident";

// Opened by write_face_line, written by check_point as well, and closed by
// close_surface_check_file; null means that nothing is written.
FILE* surface_check_file = nullptr;

bool traced()
{
    return catia4_solid_environment.surface_check_traces;
}

// The facet tolerance is settled at the first check of the run.
void settle_facet_tolerance()
{
    // The sources are tried in order: a value already in surf_facet_tol of at least 1e-5, then the
    // environment's, then 0.01 mm divided by units_factor. With a units_factor of 25.4 the last
    // gives about 0.00039.
    if (surf_facet_tol - SMALLEST_FACET_TOL < 0) {
        print_info_message("<INFO> - facet tol %f too small, using default '0.01/units'\n",
                           surf_facet_tol);
        surf_facet_tol = KVN_FACET_TOL_UNSET;
    }
    if (surf_facet_tol >= 0) return;
    const double fallback = DEFAULT_FACET_TOL_MM / units_factor;
    const Catia4_Solid_Environment& env = catia4_solid_environment;
    surf_facet_tol = env.facet_tolerance_set ? env.facet_tolerance : fallback;
    // An environment word that is not a number arrives here as 0.0 and so ends in the default too.
    if (env.facet_tolerance_set && surf_facet_tol < SMALLEST_FACET_TOL) {
        print_info_message("<INFO> - Error - facet tol supplied %f too small, using default "
                           "'0.01/units' = %f\n",
                           surf_facet_tol, fallback);
        surf_facet_tol = fallback;
    }
    print_info_message("<SURF_CHCK> - Facetting tol set to '%f'\n", surf_facet_tol);
    print_info_message("<SURF_CHCK>      - can be set with command-line arg 'facet_tol'\n");
    print_info_message("<SURF_CHCK>      -   or, env variable 'KWL_SURF_FACET_TOL'\n");
}

// The face's line in the surface check file, the file opened at its first use.
void write_face_line(GCO_Block* block, int face_id)
{
    const std::string& name = catia4_driver_settings.surface_check_file;
    // A file that cannot be opened leaves the handle null: this face writes nothing to it, and the
    // next face tries again.
    if (!surface_check_file && !name.empty()) surface_check_file = std::fopen(name.c_str(), "wb");
    if (!surface_check_file) return;
    char tag[TAG_BUFFER];
    if (get_tag_attribute(block->gco_data, face_id, tag, sizeof tag) != 0)
        std::snprintf(tag, sizeof tag, "%s", NO_FACE_IDENT);
    std::fprintf(surface_check_file, "%s\n", tag);
}

// The first three corners of facet k as points of the record; false when
// the facet has no such corners.
bool facet_corners(const OGL_Fsurf* fs, long long k, int corners[3])
{
    // loops[0] is the number of corners and the point numbers follow it, so loops = {4, 7, 8, 9,
    // 10} gives 7, 8, 9 and the fourth corner is not used. Each number must lie in 0 to npts - 1,
    // because the caller indexes the point array with it unchecked.
    const OGL_Facet& f = fs->facets[k];
    if (f.nloops < 1 || !f.loops || f.loops[0] < 3) return false;
    for (int c = 0; c < 3; ++c) {
        corners[c] = f.loops[1 + c];
        if (corners[c] < 0 || corners[c] >= fs->npts) return false;
    }
    return true;
}

// The facets picked: every one, or at most KWL_MAX_FACETS spread evenly.
long long picked_facets(long long facets)
{
    // With 5000 facets a limit of 100 gives 100, while a limit of 0 or of 6000 gives 5000. The
    // result is therefore never above the facet count.
    const long long most = catia4_solid_environment.max_facets;
    return most > 0 && most < facets ? most : facets;
}

void trace_uv_box(const GCO_Face* face)
{
    UvBox box{};
    if (face_uv_box(face, &box) == 0)
        print_info_message("UV extents from gco = %f %f %f %f\n", box.umin, box.umax, box.vmin,
                           box.vmax);
}

// One check point: the centroid onto the surface, stored with its (u, v).
int check_point(GCO_Block* block, int face_id, int surface, const double* P, double* uv)
{
    if (traced())
        print_info_message("<SURF_CHCK> - Median Facet Pt = %f %f %f\n", P[0], P[1], P[2]);
    double result[9];
    const int status =
        project_point_to_surface(P, block->gco_data, surface, PROJECTION_TOL, 1, 0, result, uv);
    // A failed projection stores no attribute and writes no line; the caller goes on with the next
    // facet.
    if (status != 0) return status;
    const double d = std::sqrt((P[0] - result[0]) * (P[0] - result[0]) +
                               (P[1] - result[1]) * (P[1] - result[1]) +
                               (P[2] - result[2]) * (P[2] - result[2]));
    if (traced()) {
        print_info_message("<SURF_CHCK> - Dist from gco = %f\n", d);
        print_info_message("<SURF_CHCK> - Pt on surf from gco = %f %f %f\n", result[0], result[1],
                           result[2]);
        print_info_message("<SURF_CHCK> - UV on surf from gco = %f %f\n", uv[0], uv[1]);
    }
    // A centroid within 1e-6 of the surface keeps its own coordinates; one further off is replaced
    // by its projection. The (u, v) stored are the projection's in both cases.
    const double* Q = d > ON_SURFACE ? result : P;
    add_facet_point_attribute(block->gco_data, face_id, Q, uv);
    if (surface_check_file) std::fprintf(surface_check_file, "%g %g %g\n", Q[0], Q[1], Q[2]);
    return 0;
}

} // namespace

// For F = 10 and n = 4 the facets are 0, 2, 5 and 7. As long as n is not above F and j is below n,
// no facet comes twice and the number stays below F; n = F gives every facet in order.
long long picked_facet(long long j, long long F, long long n)
{
    // In 64 bits: j x F passes 2^31 from 46,341 facets on.
    return n > 0 ? j * F / n : 0;
}

int store_surface_check_points(void*, GCO_Block* block, int face_id, const OGL_Fsurf* fs)
{
    const GCO_Face* face = brep_face(block, face_id);
    if (!face || !fs || fs->nfacets < 1 || !fs->facets || !fs->points) return 0;
    if (traced()) trace_uv_box(face);
    // F is at least 1 here, so n is too, and neither allocation below is asked for zero bytes.
    const long long F = fs->nfacets, n = picked_facets(F);
    // The working arrays of the pick: the corners and the facet numbers.
    int* corners = static_cast<int*>(std::malloc(static_cast<size_t>(3 * n) * sizeof(int)));
    long long* picked =
        static_cast<long long*>(std::malloc(static_cast<size_t>(n) * sizeof(long long)));
    if (!corners || !picked) {
        std::free(corners);
        std::free(picked);
        print_error_message("<MALLOC ERR> - facet point processing failed\n");
        return -1;
    }
    if (traced()) print_info_message("No. of facets = %d\n", static_cast<int>(n));
    // One uv pair serves the whole loop: it is zero for the first projection and afterwards holds
    // what the last one left.
    double uv[2] = {0.0, 0.0};
    int result = 0;
    for (long long j = 0; j < n; ++j) {
        picked[j] = picked_facet(j, F, n);
        int* c = corners + 3 * j;
        // Passing over a facet leaves result as the previous projection set it.
        if (!facet_corners(fs, picked[j], c)) continue;
        if (traced()) {
            print_info_message("Facet id '%d'\n", static_cast<int>(picked[j]));
            print_info_message("   Pt ids '%d %d %d'\n", c[0], c[1], c[2]);
        }
        double P[3];
        for (int k = 0; k < 3; ++k)
            P[k] =
                (fs->points[3 * c[0] + k] + fs->points[3 * c[1] + k] + fs->points[3 * c[2] + k]) /
                3.0;
        // Overwritten at each point, so a failure shows in the return value only when no later
        // projection succeeds.
        result = check_point(block, face_id, face->surfid, P, uv);
    }
    std::free(corners);
    std::free(picked);
    return result;
}

int check_face_surface(void* context, GCO_Block* block, int face_id)
{
    settle_facet_tolerance();
    const GCO_Face* face = brep_face(block, face_id);
    const int solid = face ? face->solid : -1;
    if (traced())
        print_info_message("<SURF_CHCK> - solid %d face gco_id %d miptr %d\n", solid, face_id,
                           face ? block->gco_data[face_id].he_id : -1);
    OGL_Fsurf fsurf{};
    clear_ogl_fsurf(&fsurf);
    // An error here is reported but does not end the check: facets that were made before it are
    // still used.
    if (create_face_ogl_facets(block, face_id, &fsurf) != 0)
        print_info_message("<SURF_CHCK> - Error in processing face %d of solid %d\n", face_id,
                           solid);
    int result = 0;
    if (fsurf.nfacets >= 1) {
        // The face's line has to come before its points: it heads them in the file, and it opens
        // the file, which check_point does not do itself.
        write_face_line(block, face_id);
        if (traced())
            print_info_message("<SURF_CHCK> - face %d fsol points total %d   facets total %d\n", 0,
                               fsurf.npts, fsurf.nfacets);
        result = store_surface_check_points(context, block, face_id, &fsurf);
    }
    free_ogl_fsurf(&fsurf);
    return result;
}

void close_surface_check_file()
{
    // The handle is cleared so that a second call does nothing; a later check opens the file again
    // with "wb" and starts it empty.
    if (surface_check_file) std::fclose(surface_check_file);
    surface_check_file = nullptr;
}
