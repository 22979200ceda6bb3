/*
 * Answers -1 from every builder without touching the ends array or the out pointer, so a caller
 * must set its pointer beforehand and read neither of them after the call.
 */
#include "geometry/edge_curve_fits.h"

int create_edge_curve_by_sampling(GCO_Block*, int, int, int, double, double*, GCO_Pcurve**)
{
    return -1;
}

int create_edge_curve_from_string(GCO_Block*, int, int, int, double*, GCO_Pcurve**)
{
    return -1;
}

int create_edge_curve_from_pcurve(GCO_Block*, int, int, int, double, double*, GCO_Pcurve**)
{
    return -1;
}

int create_edge_curve_by_sampling_alt(GCO_Block*, int, int, int, double*, GCO_Pcurve**)
{
    return -1;
}

int fit_edge_curve_from_pcurve(GCO_Block*, int, int, int, double*, GCO_Pcurve**)
{
    return -1;
}

int create_edge_curve_at_knots(GCO_Block*, int, int, int, double*, GCO_Pcurve**)
{
    return -1;
}
