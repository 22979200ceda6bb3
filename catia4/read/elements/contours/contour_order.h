// The order of a contour's curves: a chain in which each curve starts where
// the one before ends, and the direction (+1 as stored, -1 reversed) in which
// each curve runs.
//
// The chain state is the curve list (gco ids), the end points of each curve as
// stored (start x, y, z, end x, y, z: 6 doubles per curve), and the direction
// signs; the three move together when curves change places.
#pragma once

struct Contour_Chain {
    double* ends;
    int* ids;
    int* signs;
    int n;
};

// Orders the n curves into a chain. The first two join at their nearest ends
// when those lie within a squared distance of 1e-5; each next curve joins the
// free end within 1e-6, found among the rest when not next in the list; when
// none does, the chain grows from its other end. n of 0 does nothing.
void util_order_contour_curves(double* ends, int* ids, int n, int* signs);

// The curve nearest either end of curve 0 moved to position 1, both signed.
void find_first_contour_pair(Contour_Chain& chain);
// The curve nearest the chain's end among positions p..n-1 moved to p, signed.
void find_next_contour_curve(Contour_Chain& chain, int p);
// A curve strictly nearer than d (squared) to the first point of curve 0 among
// positions p..n-1 moved to p, and the chain 0..p-1 turned round; nothing
// when there is none.
void extend_contour_at_start(Contour_Chain& chain, int p, double d);
