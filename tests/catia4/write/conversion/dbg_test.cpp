/*
 * Converts a capped cylinder and a box with a B-spline top at three tolerances each, then prints
 * the counts, the mesh measures and the messages; with no expectations, the numbers are there to
 * be read by eye.
 */
#include <gtest/gtest.h>
#include "gco/gco_header.h"
#include "tests/catia4/write/conversion/fsol_test_support.h"
using namespace fsol_test;
TEST(Dbg, Solids) {
  for (double tol : {0.1, 0.001, 0.0001}) for (int which = 1; which < 3; ++which) {
    brep_fixtures::Brep_Model m;
    if (which == 0) closed_breps::build_cube(2.0, &m);
    if (which == 1) closed_breps::build_capped_cylinder(1.0, 2.0, &m);
    if (which == 2) closed_breps::build_bspline_topped_box(0.5, &m);
    // Must exist before the conversion, whose messages it is to hold.
    Log_Capture log;
    Conversion c;
    bool ok = convert_solid(m, tol, &c);
    printf("which %d ok %d est P %d F %d faces %d check %d fsol %d npts %d nfac %d\n", which, ok, c.points, c.facets, c.faces_rc, c.check_rc, c.fsol_rc, c.work.npts, c.work.nfacets);
    if(0) for (int k = 0; k < c.r.nfaces; ++k) printf(" face %d type %d nedges %d first %d\n", k, c.r.faces[k].surface_type, face_record_edge_count(&c.r.faces[k]), c.first_facet[k]);
    // The measures are taken from the facets in the conversion's work data, not from the input
    // solid.
    Facet_Set s = facet_set(c.work);
    Solid_Measures me = measure(s);
    printf(" unmatched %d rep %d V %d E %d F %d vol %.6f\n", me.unmatched, me.repeated, me.V, me.E, me.F, me.volume);
    std::string t = log.text();
    printf("tol %g %s\n", tol, t.substr(0, 300).c_str());
  }
}
