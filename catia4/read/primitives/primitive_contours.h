// The planar contours of the contour-based primitives (prism, pyramid, pipe,
// vase, sweep): a set of domains, each a chain of curves, the first the
// outer boundary and the others holes. The steps, in the order the readers
// call them: composite curves expanded into their members, the curve
// elements read into ZID curves, one-curve domains split in two, each
// domain converted, placed, cleaned, ordered, joined and laid into the
// contour plane, and each domain given its running sense.
#pragma once

#include <vector>

#include "maths/vecmath.h"

struct GCO_Block;
struct GCO_Cont_Def;

// The curves of a contour while it is read: per domain its count; per curve
// its current id (a CATIA id, later a gco id) and the CATIA id of the
// contour element it came from.
struct Contour_Lists_V4 {
    std::vector<int> counts;
    std::vector<int> current;
    std::vector<int> source;
};

// One pass of the composite curve expansion; *changed 1 when a composite
// curve was replaced by its members. 0, or -1 with the status of the query
// that failed in *status.
int util_chk_ccv(int model, Contour_Lists_V4* lists, int* changed, int* status);
// The expansion repeated while it changes something, at most five times. 0 or -1.
int expand_contour_composites(int model, Contour_Lists_V4* lists, int* status);

// Every curve element read into the slots from *next on (the block grows as
// needed): a curve element cut into its pcurves (none: the curve leaves its
// domain), any other through the element dispatch, each with usage 'g', its
// source as he_id and in gco_ids. On return current holds the gco ids of the
// slots made, in order, and counts the slots per domain. 0, or -1 with the
// failing query's status in *status.
int dr_cat_contr(int model, Contour_Lists_V4* lists, int* gco_ids, GCO_Block* block, int* next,
                 int* status);

// The domains of the lists, each its run of gco ids.
std::vector<std::vector<int>> contour_domains(const Contour_Lists_V4& lists);

// Every domain of one curve split into two (the second half in the next
// slot). 0, or -1 when a curve cannot be split.
int split_single_curve_domains(std::vector<std::vector<int>>* domains, GCO_Block* block, int* next);

// One domain converted to pcurves (unless keep_cntr_form), trimmed, carried
// by traspa then trasfc, cleared of insignificant curves, ordered, joined
// within the contour tolerance and laid into the contour plane; frame gets
// the contour frame (12 doubles) in model space. 0, or -1 after its message
// (a degenerate plane, a failed conversion, a gap, or no curve left).
int join_contour_domain(GCO_Block* block, std::vector<int>* domain, int closed,
                        const double plane[9], const Transform4x3& traspa,
                        const Transform4x3& trasfc, double frame[12]);

// Reverses the domain when it runs against its sign (1 outer, -1 hole) about
// the contour normal; an open domain (closed 0) is closed along P2, P3, P1, P0
// of the closure points.
void orient_contour_domain(GCO_Block* block, std::vector<int>* domain, int closed,
                           const double closure[12], const double frame[12], int sign);

// The steps every contour primitive reads its curves with: the lists from the
// curve elements (counts per domain), composites expanded (at most five
// passes), the curves read. 0 with the domains' runs of gco ids, or the
// failing step's status.
int read_contour_curves_v4(int model, const std::vector<int>& counts,
                           const std::vector<int>& curves, int* gco_ids, GCO_Block* block,
                           int* next, std::vector<std::vector<int>>* domains);
// The curve elements of links 10, 11 ... of the primitive's entry: 0, 1889
// when the entry holds fewer links, 1992 for a link that names no element.
int primitive_curve_links_v4(int primitive, int count, std::vector<int>* curves);

// The contour definition of the domains: one contour solid with the closure
// flag, and the frame's origin and axes; null when it cannot be made.
GCO_Cont_Def* contour_definition(const std::vector<std::vector<int>>& domains, int closed,
                                 const double frame[12]);
