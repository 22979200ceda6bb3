// Records of every kind the neutral file carries, made through the store's creators, for the
// body tests and the round trip through both forms.
#pragma once

#include <cfloat>
#include <cstdlib>
#include <cstring>

#include "gco/records.h"
#include "tests/gco/kvn_test_support.h"

namespace kvn_test {

// Values whose last bit sixteen digits would lose.
constexpr double kThird = 1.0 / 3.0;
constexpr double kFourThirds = 4.0 / 3.0;

// The array is static, so the pointer stays valid for the whole run and callers must not free it.
// Its nine numbers are three unit vectors, x, y and z in turn.
inline const double* unit_axes()
{
    static const double axes[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    return axes;
}

inline GCO_Pcurve* bspline_2()
{
    // Two points of four numbers each, (0, 0, 0, 1) and (1, 2, 0, 1); the count passed below must
    // match, since the pointer carries no length.
    const double pts[8] = {0, 0, 0, 1, 1, 2, 0, 1};
    return create_pcurve(GCO_PCURVE_BSPLINE, 1, 2, pts);
}

inline GCO_Pcurve* nurbs_2()
{
    const double pts[8] = {0, 0, 0, 1, 1, 2, 0, 1};
    const double knots[2] = {0, 1}, origin[3] = {0, 0, 0}, ext[2] = {0, 1};
    return create_pcurve(GCO_PCURVE_NURBS, 1, 2, pts, knots, origin, 1, ext, 1, 0, 0, 126, 1);
}

// Joins two points given in the plane; both get z = 0 in the array of six coordinates. The caller
// owns the result and releases it with free_string.
inline GCO_String* segment(double x0, double y0, double x1, double y1)
{
    const double p[6] = {x0, y0, 0, x1, y1, 0};
    return create_string(GCO_STRING_SEGMENT_ARRAY, p, GCO_STRING_END);
}

// Uses up the curve it is given: the generator holds a copy, and the original is released here
// through the routine for its type. The void pointer hides what the curve is, so type must be its
// real kind, or the wrong release routine runs on it.
inline GCO_Generator* generator_of(int type, void* curve)
{
    GCO_Generator* g = create_generator(GCO_GENERATOR_COPY, type, &curve);
    gco_free_routine(type)(&curve);
    return g;
}

// A face of two loops, with three edges and one edge. The edge arrays run flat across the loops:
// indices 0 to 2 belong to the first, index 3 to the second. With all_curves false, the edge at
// index 1 is given no curve while its neighbours have one.
inline GCO_Face* face_3_1(bool all_curves)
{
    GCO_Face* f = create_face(GCO_FACE_FULL, 9, 8, 2, 4, -1);
    const int32_t ptrs[4] = {11, 12, 13, -14}, dirs[4] = {1, -1, 1, 1};
    f->nedges[0] = 3;
    f->nedges[1] = 1;
    for (int i = 0; i < 4; ++i) {
        f->edgeptr[i] = ptrs[i];
        f->direction[i] = dirs[i];
        if (all_curves || i != 1) f->edgecurve[i] = bspline_2();
    }
    return f;
}

inline GCO_Cst* cst_of_every_code()
{
    // Per point block: the lock and the constraint code.
    const int codes[10] = {0, 111, 0, 100, 0, 11, 0, 5, 0, 0};
    // Each block starts with the three coordinates of its point, followed by what its code calls
    // for: 10 + 6 + 7 + 4 + 3 = 30 values. Changing a code means changing its row too, as nothing
    // here checks that the two arrays agree.
    const double values[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, // 111: two vectors and a value
                             1, 1, 1, 2, 2, 2,              // 100: one vector
                             3, 3, 3, 4, 4, 4, 5,           // 11: one vector and a value
                             6, 6, 6, 7,                    // 5: a value
                             8, 8, 8};                      // 0: nothing more
    return create_cst(GCO_CST_FULL, 5, 0, codes, values);
}

inline GCO_Text* text_ab()
{
    GCO_Text* t = create_text(GCO_TEXT_FULL, 1, 1.0, 2.0, 3.0, 'l', 'b', 1, 'n', 4.0, 1.0, 0.0, 2.5,
                              0.0, 1.5, 0.0, 7, "font_with_19_chars_");
    t->string = static_cast<Text_Line*>(std::calloc(1, sizeof(Text_Line)));
    // This count must equal the number of characters allocated on the next line.
    t->string[0].nchars = 2;
    t->string[0].gco_chars = static_cast<int32_t*>(std::calloc(2, sizeof(int32_t)));
    t->string[0].gco_chars[0] = 'a';
    // A character beyond one byte, which would be cut short if characters were handled as plain
    // char.
    t->string[0].gco_chars[1] = 0x263A;
    return t;
}

inline GCO_Fsol* fsol_two_facets()
{
    GCO_Fsol* s = create_fsol(GCO_FSOL_SIZES, 3, 2);
    // Three points of three coordinates: (0, 1, 2), (3, 4, 5) and (6, 7, 8). Every coordinate
    // differs, so a swapped or shifted one shows.
    for (int i = 0; i < 9; ++i) s->points[i] = i;
    s->facets[0].normal = Vec3{0, 0, 1};
    s->facets[0].nloops = 1;
    // A loop is stored as its point count followed by that many point indices, here 3 then 0, 1,
    // 2, hence room for four numbers.
    s->facets[0].loops = static_cast<int32_t*>(std::calloc(4, sizeof(int32_t)));
    s->facets[0].loops[0] = 3;
    s->facets[0].loops[1] = 0, s->facets[0].loops[2] = 1, s->facets[0].loops[3] = 2;
    s->facets[0].colour = 0xFF0000;
    s->facets[1].nloops = 0; // no loops: its count, normal and colour only
    return s;
}

inline GCO_Fsol2* fsol2_one_facet()
{
    GCO_Fsol2* s = create_fsol2(GCO_FSOL2_SIZES, 3, 1);
    // The remainder is 2 at indices 2, 5 and 8 only, so each of the three points gets the normal
    // (0, 0, 1).
    for (int i = 0; i < 9; ++i) s->points[i] = i, s->normals[i] = i % 3 == 2;
    Facet2& f = s->facets[0];
    f.facet_type = 3, f.nloops = 1, f.face_id = 21, f.reserved = 0;
    f.loops = static_cast<int32_t*>(std::calloc(4, sizeof(int32_t)));
    f.loops[0] = 3, f.loops[1] = 0, f.loops[2] = 1, f.loops[3] = 2;
    f.colour = 7;
    s->nfaces = 1;
    s->ffac = static_cast<Face_facets**>(std::calloc(1, sizeof(Face_facets*)));
    s->ffac[0] = static_cast<Face_facets*>(std::calloc(1, sizeof(Face_facets)));
    // The face id matches the one set on the facet above; keep both at the same value. The single
    // entry of the facet list stays at calloc's zero, the index of the only facet.
    s->ffac[0]->face_id = 21, s->ffac[0]->nfacets = 1;
    s->ffac[0]->facets = static_cast<int32_t*>(std::calloc(1, sizeof(int32_t)));
    return s;
}

inline GCO_Material* material_with_parameters()
{
    const char* texts[2] = {"a", "bc"};
    const double reals[2] = {kThird, -2.5};
    GCO_Material_parameter* p[2] = {
        create_material_parameter(GCO_PARAMETER_VALUES, 'k', 1, "N", 't', 2, texts),
        create_material_parameter(GCO_PARAMETER_VALUES, 'u', 2, "R", 'd', 2, reals),
    };
    // The same array serves both parameter lists: two entries for the first, one for the second,
    // so the parameter 'k' appears in both. This relies on the material taking copies, which also
    // lets the originals be released below.
    GCO_Material* m = create_material(GCO_MATERIAL_COPIES, "steel", "metal", 3, 2, p, 1, p);
    free_material_parameter(&p[0]);
    free_material_parameter(&p[1]);
    return m;
}

// One slot of every kind the file carries, in the order of their type codes, from slot 0 on; the
// number of slots filled.
inline int fill_every_kind(Model& m)
{
    // Slots are numbered by this counter alone, so a record inserted in the middle shifts the slot
    // of every later one.
    int id = 0;
    // DBL_MAX rounded up to fewer digits overflows when read back, and the sign of -0.0 is lost on
    // an equality test, since -0.0 == 0.0.
    m.put(id++, GCO_POINT, create_point(GCO_POINT_XYZ, kFourThirds, DBL_MAX, -0.0));
    m.put(id++, GCO_CONIC, create_conic(GCO_MODE_DEFAULT));
    const double pts[9] = {0, 0, 0, 1, kThird, 0, 2, 0, 1e-300};
    m.put(id++, GCO_STRING,
          create_string(GCO_STRING_POINT_ARRAY, 3, pts, GCO_STRING_SEGMENT, 0.0, 0.0, 0.0, 1.0, 1.0,
                        1.0, GCO_STRING_END));
    m.put(id++, GCO_TEXT, text_ab());
    m.put(id++, GCO_PCURVE, bspline_2());
    m.put(id++, GCO_PCURVE, nurbs_2());
    // Two by two points of four numbers each; three lie at z = 0 and the last at z = 0.5. Both
    // surfaces below are built from it.
    const double net[16] = {0, 0, 0, 1, 1, 0, 0, 1, 0, 1, 0, 1, 1, 1, 0.5, 1};
    const double k2[2] = {0, 1}, origin[3] = {0, 0, 0};
    m.put(id++, GCO_PSURFACE, create_psurface(GCO_PSURFACE_BSPLINE, 1, 1, 2, 2, net, 0.25));
    m.put(id++, GCO_PSURFACE,
          create_psurface(GCO_PSURFACE_NURBS, 1, 1, 2, 2, net, 0.0, k2, k2, origin, 1, 1, 0, 0, 0,
                          0, 1));
    // The axis goes into three records, and the curve and generators below are likewise only lent
    // to the creators. They stay owned by this function and are released at its end, after the
    // last record that uses them.
    GCO_String* axis = segment(0, 0, 0, 5);
    GCO_Pcurve* curve = nurbs_2();
    m.put(id++, GCO_TCYLINDER,
          create_tcylinder(GCO_TCYLINDER_FULL, 0.0, 1.0, GCO_STRING, &axis, GCO_PCURVE, &curve));
    GCO_Generator* gen = generator_of(GCO_CONIC, create_conic(GCO_MODE_DEFAULT));
    m.put(id++, GCO_SREVOLUTION, create_srevolution(GCO_SREVOLUTION_FULL, 0.5, 1.5, &axis, &gen));
    GCO_Generator* other = generator_of(GCO_POINT, create_point(GCO_POINT_XYZ, 1.0, 2.0, 3.0));
    m.put(id++, GCO_RSURFACE,
          create_rsurface(GCO_RSURFACE_FULL, 1, 0, -2.0, 3.0, &axis, &gen, &other));
    m.put(id++, GCO_DESIGN, create_design(GCO_DESIGN_FULL, "PART", 6, 1, 2, 25.4));
    m.put(id++, GCO_ESPACE,
          create_espace(GCO_ESPACE_FULL, "E", 1.0, 2.0, 3.0, 1.0, 1.0, 1.0, unit_axes()));
    const double o[3] = {0, 0, 0}, u[3] = {1, 0, 0}, v[3] = {0, 1, 0};
    m.put(id++, GCO_PLANE, create_plane(GCO_PLANE_FULL, 0.0, 0.0, 1.0, -kThird, o, u, v));
    // Sample ids, written into several records below. They are not tied to the slots filled here:
    // slot 4, for one, holds a curve and not an edge.
    const int32_t edges[3] = {4, 5, 6}, faces[2] = {2, 3}, verts[2] = {7, 8};
    m.put(id++, GCO_VERTEX, create_vertex(GCO_VERTEX_FULL, origin, 1, 3, edges));
    GCO_Data& edge = m.put(id++, GCO_EDGE, create_edge(GCO_EDGE_FULL, 5, 2, faces, verts));
    const int32_t further[4] = {-1, 2, 30000, 4};
    // Sets a member the creator was not given. The copy takes all four numbers, so the member must
    // have room for them.
    std::memcpy(static_cast<GCO_Edge*>(edge.entity)->further, further, sizeof further);
    m.put(id++, GCO_FACE, face_3_1(true));
    const int32_t nfaces[2] = {4, 2}, faceids[6] = {1, 2, 3, 4, 5, 6};
    // Two counts, 4 and 2, share out the six face ids: 1 to 4, then 5 and 6. The open solid after
    // it passes a count of one, so only the first four ids belong to it.
    m.put(id++, GCO_BREP, create_bsolid(GCO_BSOLID_FULL, 0, 2, nfaces, faceids));
    m.put(id++, GCO_OPEN_SOLID, create_bsolid(GCO_BSOLID_FULL, 1, 1, nfaces, faceids));
    m.put(id++, GCO_FSOL, fsol_two_facets());
    m.put(id++, GCO_CYLINDER, create_cylinder(GCO_CYLINDER_FULL, 2.0, o, u, v));
    m.put(id++, GCO_CONE, create_cone(GCO_CONE_FULL, 2.0, 0.5, o, u, v));
    m.put(id++, GCO_SPHERE, create_sphere(GCO_SPHERE_FULL, 3.0, o, u, v));
    m.put(id++, GCO_TORUS, create_torus(GCO_TORUS_FULL, 5.0, 1.0, o, u, v));
    m.put(id++, GCO_DETAIL, create_detail(GCO_DETAIL_MEMBERS, 3, edges));
    // Nine numbers for the axes, a quarter turn about z, then the shift (10, 20, 30).
    const double place[12] = {0, 1, 0, -1, 0, 0, 0, 0, 1, 10, 20, 30};
    m.put(id++, GCO_DITTO, create_ditto(GCO_DITTO_FULL, 24, 2.0, place));
    m.put(id++, GCO_CST, cst_of_every_code());
    m.put(id++, GCO_COMP_CRV, create_comp_crv(GCO_COMP_CRV_FULL, 3, edges, edges, edges, 1, 0.1));
    // A group is made by the same creator as a detail; the type code given to the slot is what
    // tells them apart.
    m.put(id++, GCO_GROUP, create_detail(GCO_GROUP_MEMBERS, 2, faces));
    m.put(id++, GCO_FSOL2, fsol2_one_facet());
    m.put(id++, GCO_MATERIAL, material_with_parameters());
    free_generator(&other);
    free_generator(&gen);
    free_pcurve(&curve);
    free_string(&axis);
    return id;
}

} // namespace kvn_test
