// Prism, pyramid and pipe primitives.
#include "catia4/read/primitives/contour_primitives.h"

#include <cmath>
#include <cstdio>
#include <utility>

#include "catia4/read/elements/contours/contour_edits.h"
#include "catia4/read/elements/pipe_chains.h"
#include "catia4/read/primitives/primitive_codes.h"
#include "catia4/read/primitives/primitive_contours.h"
#include "catia4/read/primitives/primitive_support.h"
#include "catia4/read/reader_codes.h"
#include "catia4/read/records/contour_data.h"
#include "catia4/read/records/primitive_planes.h"
#include "catia4/read/records/primitive_records.h"
#include "catia4/read/records/solid_record_codes.h"
#include "gco/store/contours.h"
#include "gco/store/feature_records.h"
#include "gco/store/gco_block.h"
#include "runtime/messages.h"

namespace {

// Fields of sub-record 14 (bytes of its data).
enum Prism_Field { PRISM_SWEEP = 24, PRISM_START = 48, PRISM_END = 80, PRISM_DOMAINS = 144 };
// The counts follow the 16-bit domain count at 144 directly, two bytes each, so the count of the
// third domain is at 146 + 4 = 150.
constexpr int PRISM_COUNTS = 146;
enum Pyramid_Field { PYRAMID_APEX = 24, PYRAMID_COUNT = 82 };
enum Pipe_Field { PIPE_FACETS = 22, PIPE_RADIUS = 24, PIPE_COUNT = 34 };
// Compared with the squared length of the sweep, so it refuses vectors shorter than about 0.00032.
constexpr double SHORT_SWEEP = 1e-7;
// Compared with the cosine between the unit sweep and the contour normal; it refuses a sweep
// within about 0.006 degrees of the contour plane.
constexpr double SWEEP_IN_PLANE = 0.0001;

// Makes no demand on the length of the sub-record, so each caller must test the result of every
// field it reads.
int characteristics(int primitive, Primitive_Subrecord_V4* s)
{
    return find_primitive_subrecord_v4(primitive, V4_SUB_CHARACTERISTICS, s);
}

// Once `ok` is false it stays false and nothing more is read, so several calls can be chained and
// tested once at the end. The block is left unset in that case.
void equation_block(const Primitive_Subrecord_V4& s, int at, double block[9], bool* ok)
{
    double equation[4];
    *ok = *ok && subrecord_doubles_v4(s, at, 4, equation);
    if (*ok) plane_block_from_equation(equation, block);
}

} // namespace

// The curves of all domains form one list of links, and the counts say how to cut it: two domains
// with counts 4 and 1 ask for 5 links, the first four for the outer contour and the last for the
// hole.
void get_prism_data_v4(int, int primitive, int* domains, std::vector<int>* counts,
                       std::vector<int>* curves, double sweep[3], double start[9], double end[9],
                       int* status)
{
    Primitive_Subrecord_V4 s;
    *status = characteristics(primitive, &s);
    if (*status != V4_OK) return;
    bool ok = subrecord_doubles_v4(s, PRISM_SWEEP, 3, sweep) &&
              subrecord_i16_v4(s, PRISM_DOMAINS, domains);
    equation_block(s, PRISM_START, start, &ok);
    equation_block(s, PRISM_END, end, &ok);
    long long total = 0;
    counts->clear();
    // Stops at the first count that is negative or lies beyond the record. A negative number of
    // domains skips the loop and is caught by the test after it; zero domains pass here with empty
    // lists and are refused later by read_prism_prim_gco.
    for (int i = 0; ok && i < *domains; ++i) {
        int c = 0;
        ok = subrecord_i16_v4(s, PRISM_COUNTS + 2LL * i, &c) && c >= 0;
        counts->push_back(c);
        total += c;
    }
    if (!ok || *domains < 0) {
        *status = V4_INVALID_VALUES;
        return;
    }
    *status = primitive_curve_links_v4(primitive, static_cast<int>(total), curves);
}

void get_pyramid_data_v4(int, int primitive, int* count, std::vector<int>* curves, double apex[3],
                         int* status)
{
    Primitive_Subrecord_V4 s;
    *status = characteristics(primitive, &s);
    if (*status != V4_OK) return;
    // The count must be read before the links, since it says how many of them to fetch.
    if (!subrecord_doubles_v4(s, PYRAMID_APEX, 3, apex) ||
        !subrecord_i16_v4(s, PYRAMID_COUNT, count)) {
        *status = V4_INVALID_VALUES;
        return;
    }
    *status = primitive_curve_links_v4(primitive, *count, curves);
}

void get_pipe_data_v4(int, int primitive, int* count, std::vector<int>* curves, double* radius,
                      int* facets, int* status)
{
    Primitive_Subrecord_V4 s;
    *status = characteristics(primitive, &s);
    if (*status != V4_OK) return;
    if (!subrecord_i16_v4(s, PIPE_FACETS, facets) ||
        !subrecord_doubles_v4(s, PIPE_RADIUS, 1, radius) ||
        !subrecord_i16_v4(s, PIPE_COUNT, count)) {
        *status = V4_INVALID_VALUES;
        return;
    }
    *status = primitive_curve_links_v4(primitive, *count, curves);
}

// The sweep must come in as a unit vector: only then is its product with the contour normal a
// cosine, and height divided by cosine the distance along the sweep. Heights 0 and 10 with a sweep
// 60 degrees off the normal (cosine 0.5) give extents 0 and 20.
int prism_extents(const double contour[12], double start[12], double end[12], Vec3* w,
                  double extents[2], int* parallel)
{
    double heights[2];
    align_limit_planes(contour, start, end, heights, parallel);
    double c = w->x * contour[9] + w->y * contour[10] + w->z * contour[11];
    // A sweep (0,0,-1) against the normal (0,0,1) gives -1, so it turns to (0,0,1) with c = 1.
    // After this c is not negative, and the test below needs no absolute value.
    if (c < 0.0) {
        *w = Vec3{-w->x, -w->y, -w->z};
        c = -c;
    }
    // Tested before the division, which would otherwise give huge or infinite extents.
    if (c < SWEEP_IN_PLANE) {
        print_error_message("Sweep vector in plane of contour\n");
        return -1;
    }
    extents[0] = heights[0] / c;
    extents[1] = heights[1] / c;
    if (extents[0] > extents[1]) {
        // Extents and frames change places together, so that each limit keeps its plane: 8 and -2
        // become -2 and 8. Origin and axes are exchanged but not the normals, which the caller
        // does not read afterwards.
        std::swap(extents[0], extents[1]);
        for (int k = 0; k < 9; ++k) std::swap(start[k], end[k]);
    }
    return 0;
}

namespace {

// Leaves out the normal, values 9 to 11.
Plane_Frame first_nine(const double f[12])
{
    return Plane_Frame{Vec3{f[0], f[1], f[2]}, Vec3{f[3], f[4], f[5]}, Vec3{f[6], f[7], f[8]}};
}

// Every domain joined and oriented (the first outer, the others holes); the
// contour frame of the last. 0 or -1.
int join_and_orient(GCO_Block* block, std::vector<std::vector<int>>* domains, int closed,
                    const double plane[9], const Transform4x3& trasfc, const Transform4x3& traspa,
                    double frame[12])
{
    // All domains are joined before the first is oriented, because orienting takes the frame that
    // the joining fills. With no domains the frame stays unset and the result is still 0, so
    // callers must rule that case out.
    for (std::vector<int>& d : *domains)
        if (join_contour_domain(block, &d, closed, plane, traspa, trasfc, frame) != 0) return -1;
    // The contour plane block stands in for the closure points of an open contour.
    double closure[12] = {};
    for (int k = 0; k < 9; ++k) closure[k] = plane[k];
    for (size_t i = 0; i < domains->size(); ++i)
        orient_contour_domain(block, &(*domains)[i], closed, closure, frame, i == 0 ? 1 : -1);
    return 0;
}

// The prism's limiting frames carried by trasfc and its extents. 0 or -1.
int prism_limits(const double start_block[9], const double end_block[9], const double frame[12],
                 const Transform4x3& trasfc, Vec3* w, double starts[12], double ends[12],
                 double extents[2], int* parallel)
{
    // The limiting planes are carried by trasfc alone, whereas the contour is also given traspa.
    // The one buffer serves both planes in turn.
    double own[12];
    if (plane_frame_from_block(start_block, own) != 0 ||
        transform_plane_frame(trasfc, own, starts) != 0 ||
        plane_frame_from_block(end_block, own) != 0 ||
        transform_plane_frame(trasfc, own, ends) != 0)
        return -1;
    return prism_extents(frame, starts, ends, w, extents, parallel);
}

} // namespace

void read_prism_prim_gco(int model, int solid, int primitive, const Transform4x3& trasfc,
                         const Transform4x3& traspa, int* gco_ids, GCO_Block* block, int* next,
                         int* status)
{
    int nbct = 0, closed = 0, nbdom = 0;
    double plane[9], sweep[3], start[9], end[9];
    get_contour_data_v4(model, primitive, &nbct, plane, &closed, &nbdom, status);
    if (*status != V4_OK) {
        print_error_message("Error: reading prism contour data - solid %d\n", solid);
        return;
    }
    std::vector<int> counts, curves;
    // Writes over the domain count that the contour data gave; the counts that cut the curve list
    // come from this call.
    get_prism_data_v4(model, primitive, &nbdom, &counts, &curves, sweep, start, end, status);
    if (*status != V4_OK) {
        print_error_message("Error: reading prism data - solid %d\n", solid);
        return;
    }
    const int layer = element_layer_v4(model, solid);
    std::vector<std::vector<int>> domains;
    *status = read_contour_curves_v4(model, counts, curves, gco_ids, block, next, &domains);
    if (*status != V4_OK) return;
    const int split = split_single_curve_domains(&domains, block, next);
    *status = PRIMITIVE_FAILED;
    // The status is already PRIMITIVE_FAILED, so each plain return from here on reports a failure
    // until the psol has its slot.
    if (split != 0) return;
    Vec3 w = carry_direction_v4(trasfc, Vec3{sweep[0], sweep[1], sweep[2]});
    // Tested before the vector is normalised, which would divide by a length near zero.
    if (w.x * w.x + w.y * w.y + w.z * w.z < SHORT_SWEEP) {
        print_error_message("Invalid sweep vector\n");
        return;
    }
    vec_normalise(&w);
    double frame[12], starts[12], ends[12], extents[2];
    int parallel = 0;
    // The order is fixed: the empty test protects the frame, joining fills it, and prism_limits
    // measures the extents against it.
    if (domains.empty() ||
        join_and_orient(block, &domains, closed, plane, trasfc, traspa, frame) != 0 ||
        prism_limits(start, end, frame, trasfc, &w, starts, ends, extents, &parallel) != 0)
        return;
    char t1[32], t2[32];
    // Taken after prism_limits, which may have exchanged the two planes. The limits below hold the
    // addresses of these locals, so they must live until create_plswp returns.
    const Plane_Frame sp = first_nine(starts), ep = first_nine(ends);
    const Plswp_Limits limits{parallel, Feature_Value{extents[0], value_text_v4(extents[0], t1)},
                              Feature_Value{extents[1], value_text_v4(extents[1], t2)}, &sp, &ep};
    GCO_Cont_Def* contour = contour_definition(domains, closed, frame);
    GCO_Feature_Info* fi = create_feature_info(GCO_MODE_EMPTY);
    const Feature_Value zero{0.0, "0.0"};
    // A contour that could not be made gives a null plswp, and the code below runs on with it so
    // that the feature info is still freed.
    GCO_Plswp* plswp =
        contour ? create_plswp(GCO_FEATURE_FULL, fi, contour, &w, &limits, zero, zero, zero, 0)
                : nullptr;
    free_feature_info(&fi);
    free_cont_def(&contour);
    GCO_Psol* psol = psol_holding_v4(PSOL_PRISM, plswp);
    if (!psol) free_plswp(&plswp);
    if (new_psol_slot_v4(block, next, psol, layer, solid) >= 0) *status = V4_OK;
}

void read_pyramid_prim_gco(int model, int solid, int primitive, const Transform4x3& trasfc,
                           const Transform4x3& traspa, int* gco_ids, GCO_Block* block, int* next,
                           int* status)
{
    int nbct = 0, closed = 0, nbdom = 0;
    double plane[9], apex[3];
    get_contour_data_v4(model, primitive, &nbct, plane, &closed, &nbdom, status);
    if (*status != V4_OK) {
        print_error_message("Error: reading pyramid contour data - solid %d\n", solid);
        return;
    }
    const int layer = element_layer_v4(model, solid);
    std::vector<int> curves;
    // Writes over nbct with the count in the pyramid's own record, which then sizes the single
    // domain read below.
    get_pyramid_data_v4(model, primitive, &nbct, &curves, apex, status);
    if (*status != V4_OK) {
        print_error_message("Error: reading pyramid data - solid %d\n", solid);
        return;
    }
    std::vector<std::vector<int>> domains;
    *status = read_contour_curves_v4(model, {nbct}, curves, gco_ids, block, next, &domains);
    if (*status != V4_OK) return;
    *status = PRIMITIVE_FAILED;
    // Only a closed contour made of one curve is split; an open one goes on as it is.
    if (closed == 1 && domains[0].size() == 1 &&
        split_single_curve_domains(&domains, block, next) != 0)
        return;
    // The apex is carried by trasfc alone, while the base contour is also given traspa.
    const Vec3 top = carry_point_v4(trasfc, Vec3{apex[0], apex[1], apex[2]});
    double frame[12];
    if (join_and_orient(block, &domains, closed, plane, trasfc, traspa, frame) != 0) return;
    // Taken after splitting and joining, both of which are handed the lists to edit, so size and
    // ids are the final ones.
    const std::vector<int>& d = domains[0];
    const Plane_Frame base = first_nine(frame);
    GCO_Feature_Info* fi = create_feature_info(GCO_MODE_EMPTY);
    GCO_Pprmd* prmd =
        create_prmd(GCO_FEATURE_FULL, fi, static_cast<int>(d.size()), d.data(), &top, &base);
    free_feature_info(&fi);
    GCO_Psol* psol = psol_holding_v4(PSOL_PYRAMID, prmd);
    if (!psol) free_pprmd(&prmd);
    if (new_psol_slot_v4(block, next, psol, layer, solid) >= 0) *status = V4_OK;
}

void read_pipe_prim_gco(int model, int solid, int primitive, const Transform4x3& trasfc,
                        const Transform4x3& traspa, int* gco_ids, GCO_Block* block, int* next,
                        int* status)
{
    int nbct = 0, closed = 0, nbdom = 0, facets = 0;
    double plane[9], radius = 0.0;
    get_contour_data_v4(model, primitive, &nbct, plane, &closed, &nbdom, status);
    if (*status != V4_OK) {
        print_error_message("Error: reading pipe contour data - solid %d\n", solid);
        return;
    }
    std::vector<int> curves;
    get_pipe_data_v4(model, primitive, &nbct, &curves, &radius, &facets, status);
    if (*status != V4_OK) {
        print_error_message("Error: reading pipe data - solid %d\n", solid);
        return;
    }
    // A facet count below one divides the quarter turn by nothing.
    if (facets < 1) {
        *status = V4_INVALID_VALUES;
        return;
    }
    const int layer = element_layer_v4(model, solid);
    // The gap between an arc and its chord: atan(1) is 45 degrees, half of a quarter turn, shared
    // out among the facets. Radius 10 with 4 facets gives 10 * (1 - cos 11.25) = about 0.19; with
    // 1 facet about 2.93.
    const double tolerance = radius * (1.0 - std::cos(std::atan(1.0) / facets));
    std::vector<std::vector<int>> domains;
    *status = PRIMITIVE_FAILED;
    // A failure here is reported as PRIMITIVE_FAILED; the prism and pyramid readers pass on the
    // status of the call instead.
    if (read_contour_curves_v4(model, {nbct}, curves, gco_ids, block, next, &domains) != V4_OK)
        return;
    std::vector<int>& d = domains[0];
    // gco_data is fetched from the block only now, since reading the curves may have moved it. An
    // empty path is refused before its curves are used.
    if (d.empty() || build_pipe_path_gco(block->gco_data, d.data(), static_cast<int>(d.size()),
                                         closed, traspa, trasfc) != 0)
        return;
    char text[32];
    GCO_Feature_Info* fi = create_feature_info(GCO_MODE_EMPTY);
    GCO_Ppipe* ppipe = create_ppipe(GCO_FEATURE_FULL, fi, static_cast<int>(d.size()), d.data(),
                                    Feature_Value{radius, value_text_v4(radius, text)},
                                    Feature_Value{0.0, "0.0"}, tolerance);
    free_feature_info(&fi);
    GCO_Psol* psol = psol_holding_v4(PSOL_PIPE, ppipe);
    if (!psol) free_ppipe(&ppipe);
    if (new_psol_slot_v4(block, next, psol, layer, solid) >= 0) *status = V4_OK;
}
