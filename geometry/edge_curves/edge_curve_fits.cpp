/*
 * Forwards four builder calls to the one pipeline run_edge_fit, so they differ only in the mode
 * constant and in the tolerance they pass; the other arguments go through untouched, and the
 * return value is the pipeline's own.
 */
#include "geometry/edge_curves/edge_curve_fits.h"

#include "geometry/edge_curves/edge_fit.h"

int create_edge_curve_by_sampling(GCO_Block* block, int surface_id, int curve_id, int direction,
                                  double tol, double* ends, GCO_Pcurve** out)
{
    return run_edge_fit(block, surface_id, curve_id, direction, tol, EDGE_FIT_BY_SAMPLING, ends,
                        out, nullptr);
}

int create_edge_curve_from_pcurve(GCO_Block* block, int surface_id, int curve_id, int direction,
                                  double tol, double* ends, GCO_Pcurve** out)
{
    return run_edge_fit(block, surface_id, curve_id, direction, tol, EDGE_FIT_FROM_PCURVE, ends,
                        out, nullptr);
}

int create_edge_curve_by_sampling_alt(GCO_Block* block, int surface_id, int curve_id, int direction,
                                      double* ends, GCO_Pcurve** out)
{
    // The 0.0 only fills the tolerance argument, because this entry takes no tolerance from its
    // caller and its mode works to a fixed one.
    return run_edge_fit(block, surface_id, curve_id, direction, 0.0, EDGE_FIT_BY_SAMPLING_ALT, ends,
                        out, nullptr);
}

int fit_edge_curve_from_pcurve(GCO_Block* block, int surface_id, int curve_id, int direction,
                               double* ends, GCO_Pcurve** out)
{
    return run_edge_fit(block, surface_id, curve_id, direction, 0.0, EDGE_FIT_PCURVE_ALT, ends, out,
                        nullptr);
}
