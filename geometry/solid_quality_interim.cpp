/*
 * Gives the solid quality passes something to link against: no body here reads its arguments or
 * touches the model. Operations with a status return -1, except the intersection report, which
 * returns 0, and the patch trim has no status at all. A result code and a face count are zeroed;
 * other out parameters keep what the caller put there.
 */
#include "geometry/solid_quality_interim.h"

#include "gco/topology_records.h"

int build_conic_segment_boxes(void*, Curve_Segment_List*)
{
    return -1;
}
int build_string_segment_boxes(void*, Curve_Segment_List*)
{
    return -1;
}
int build_pcurve_segment_boxes(void*, Curve_Segment_List*)
{
    return -1;
}
int intersect_segment_lists(Curve_Segment_List*, Curve_Segment_List*, const double*, const double*,
                            double)
{
    return -1;
}
// code is set although the call fails; t_a and t_b are not written.
int find_shared_vertex_separation(Curve_Segment_List*, Curve_Segment_List*, int, int, double,
                                  const double*, const double*, double*, double*, int* code)
{
    *code = 0;
    return -1;
}
int report_face_intersections(Curve_Segment_List*, int, int, int, int, const double*, const double*,
                              GCO_Block*, int, int, int, double)
{
    // Unlike its neighbours this returns 0, so the status does not show that nothing was reported.
    return 0;
}

int move_vertex_to_intersection(GCO_Block*, int, int, int, double)
{
    return -1;
}
int refit_plane_srev_edge_conic(GCO_Block*, int, int, int, double)
{
    return -1;
}
int refit_plane_tcyl_edge_conic(GCO_Block*, int, int, int, double)
{
    return -1;
}
int edge_curve_to_trimmed_pcurve(GCO_Block*, int, int, int, double)
{
    return -1;
}

int process_degenerate_surface_edges(GCO_Block*, int, int, int, int, int, int*)
{
    return -1;
}
// With count at 0 a loop over ids runs no times; ids and slot_counter stay as passed.
int split_face_at_iso_param(GCO_Block*, int, int, double, int*, int* count, int*)
{
    *count = 0;
    return -1;
}
int rsurface_to_ruled_psurface(GCO_Rsurface*, GCO_Psurface**)
{
    // out is not written, so the caller's pointer keeps its earlier value.
    return -1;
}
void trim_small_end_patches(GCO_Psurface*, double) {}
int fit_face_srev_generator_to_axis(GCO_Block*, int, double)
{
    return -1;
}
int extend_srev_to_face(GCO_Block*, int)
{
    return -1;
}
int extend_tcyl_to_face(GCO_Block*, int)
{
    return -1;
}
int snap_generator_ends_to_axis(GCO_Srev*, double)
{
    return -1;
}
