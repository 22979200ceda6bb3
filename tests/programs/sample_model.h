// The sample model of the program tests and the demo: points, lines,
// curves (polynomial segments with a B-spline block, NURBS), surfaces (a
// bicubic patch, a NURBS net) and a draft with one view and a draw text.
#pragma once

#include <string>

#include "tests/support/catia4/catia4_model_builder.h"

// Elements of the sample, for the tests that compare the neutral file.
struct Sample_Model_Counts {
    int points = 5; // two of them on the draft's plane
    int lines = 2;
    int curves = 2;     // the segment curve and the NURBS curve
    int surfaces = 2;   // the patch surface and the NURBS net
    int draw_texts = 1; // on the view of the draft (option "draft")
};

inline Catia4Entry sample_entry(int type, int stype = 0)
{
    Catia4Entry e = catia4_typed_entry(type, stype);
    e.flags = 0x84; // shown, with its own attributes
    return e;
}

inline void add_sample_wireframe(Catia4Builder& b)
{
    const Catia4Flavour f = b.flavour;
    for (double x : {0.0, 10.0, 20.0})
        catia4_add_element(b, sample_entry(1), {{2, model_doubles({x, 0, 0}, f)}});
    for (double y : {5.0, 15.0})
        catia4_add_element(
            b, sample_entry(2),
            {{3, model_doubles({0, 10}, f)}, {2, model_doubles({1, 0, 0, 0, y, 0}, f)}});
}

inline void add_sample_free_form(Catia4Builder& b)
{
    const Catia4Flavour f = b.flavour;
    catia4_add_element(
        b, sample_entry(3),
        {{3, catia4_curve_limits(1, 1, 0.0, 1.0, f)},
         {2, catia4_curve_segments({{{0, 3, 0, 0}, {0, 0, 3, 0}, {0, 0, 0, 1}}}, f)}});
    Catia4NurbsCurve nc;
    nc.poles = {0, 0, 0, 1, 0, 0, 2, 1, 0, 3, 1, 1};
    nc.multiplicities = {4, 4};
    nc.knots = {0, 1};
    nc.weights = {1, 0.5, 0.5, 1};
    catia4_add_element(b, sample_entry(46), catia4_nurbs_curve(nc, f));
    Catia4Patch patch{4, 2, std::vector<double>(8, 0.0), std::vector<double>(8, 0.0),
                      std::vector<double>(8, 0.0)};
    patch.x[1] = 1;
    patch.y[4] = 1;
    patch.z[2] = 0.5;
    catia4_add_element(b, sample_entry(5), {{2, catia4_surface_patches(1, 1, {patch}, f)}});
    Catia4NurbsSurface ns;
    ns.degree_u = ns.degree_v = 1;
    ns.poles_u = ns.poles_v = 2;
    ns.poles = {1, 1, 0, 2, 1, 0, 1, 2, 0, 2, 2, 1};
    ns.multiplicities_u = ns.multiplicities_v = {2, 2};
    ns.knots_u = ns.knots_v = {0, 1};
    ns.weights = {1, 1, 1, 1};
    catia4_add_element(b, sample_entry(47), catia4_nurbs_surface(ns, f));
}

inline void add_sample_draft(Catia4Builder& b)
{
    Catia4Plane p;
    p.number = 1;
    catia4_add_planes(b, {p});
    Catia4Draft d = catia4_add_draft(b, "SHEET1");
    Catia4View v;
    v.plane = 1;
    v.name = "FRONT";
    catia4_add_view(b, d, v);
    Catia4DrawText t;
    t.subtexts = {{1, "QUILLON"}};
    t.anchor[0] = 10;
    t.anchor[1] = 20;
    Catia4Entry e = catia4_draw_entry(99, 1);
    e.stype = 1;
    catia4_add_element(b, e, {{2, catia4_draw_text_record(t, b.flavour)}});
}

inline Bytes sample_model_bytes(Catia4Flavour flavour = CATIA4_WORKSTATION)
{
    Catia4Builder b = catia4_builder(flavour);
    add_sample_wireframe(b);
    add_sample_free_form(b);
    add_sample_draft(b);
    // Two points more, after the draft: the ring keeps building order.
    for (double z : {1.0, 2.0})
        catia4_add_element(b, sample_entry(1), {{2, model_doubles({0, 0, z}, flavour)}});
    return catia4_file_bytes({catia4_structure(b, "QUILLON SAMPLE")});
}
