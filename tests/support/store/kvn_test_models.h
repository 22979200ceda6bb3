// Records of every kind the neutral file carries, made through the store's creators, for the
// body tests and the round trip through both forms.
#pragma once

#include <cfloat>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "gco/store/records.h"
#include "tests/support/store/kvn_test_support.h"

namespace kvn_test {

// Values whose last bit sixteen digits would lose.
constexpr double kThird = 1.0 / 3.0;
constexpr double kFourThirds = 4.0 / 3.0;

inline const double* unit_axes()
{
    // Static, so the pointer stays good after the return; callers share the one array.
    static const double axes[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    return axes;
}

// Degree 1 over two control points of four doubles: (0, 0, 0) and (1, 2, 0), each followed by a
// weight of 1.
inline GCO_Pcurve* bspline_2()
{
    const double pts[8] = {0, 0, 0, 1, 1, 2, 0, 1};
    return create_pcurve(GCO_PCURVE_BSPLINE, 1, 2, pts);
}

// The same two control points as bspline_2, but with knots and an origin passed along, so that the
// longer form of the record is exercised as well.
inline GCO_Pcurve* nurbs_2()
{
    const double pts[8] = {0, 0, 0, 1, 1, 2, 0, 1};
    const double knots[2] = {0, 1}, origin[3] = {0, 0, 0}, ext[2] = {0, 1};
    return create_pcurve(GCO_PCURVE_NURBS, 1, 2, pts, knots, origin, 1, ext, 1, 0, 0, 126, 1);
}

// Takes plane coordinates and puts both ends at z = 0; the array form wants the six doubles of a
// segment in a row.
inline GCO_String* segment(double x0, double y0, double x1, double y1)
{
    const double p[6] = {x0, y0, 0, x1, y1, 0};
    return create_string(GCO_STRING_SEGMENT_ARRAY, p, GCO_STRING_END);
}

// Takes over the curve: the generator gets a copy and the curve passed in is freed. The type must
// be that of the curve, since it also picks the routine that frees it.
inline GCO_Generator* generator_of(int type, void* curve)
{
    GCO_Generator* g = create_generator(GCO_GENERATOR_COPY, type, &curve);
    // Clears only the local parameter. A caller's own pointer to the curve is left dangling, so
    // pass a fresh record and don't use it again.
    gco_free_routine(type)(&curve);
    return g;
}

// A face with two loops, of three edges and of one. With all_curves false, the second edge goes
// without a curve while its neighbours have theirs, which tests a gap in the middle of the list.
inline GCO_Face* face_3_1(bool all_curves)
{
    GCO_Face* f = create_face(GCO_FACE_FULL, 9, 8, 2, 4, -1);
    const int32_t ptrs[4] = {11, 12, 13, -14}, dirs[4] = {1, -1, 1, 1};
    // The loops share flat edge arrays: loop 0 takes entries 0 to 2 and loop 1 takes entry 3. The
    // counts must add up to the 4 edges the face was created for.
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
    // The values of the five blocks lie end to end, with nothing between them, and the code of a
    // block tells how many are its own: 3 for the point, 3 for each vector, 1 for a value. That
    // makes 10 + 6 + 7 + 4 + 3 = 30. Changing a code without its values shifts the reading of the
    // blocks after it.
    const double values[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, // 111: two vectors and a value
                             1, 1, 1, 2, 2, 2,              // 100: one vector
                             3, 3, 3, 4, 4, 4, 5,           // 11: one vector and a value
                             6, 6, 6, 7,                    // 5: a value
                             8, 8, 8};                      // 0: nothing more
    return create_cst(GCO_CST_FULL, 5, 0, codes, values);
}

inline GCO_Text* text_ab()
{
    // The font name is 19 characters long, so it takes 20 bytes with its NUL.
    GCO_Text* t = create_text(GCO_TEXT_FULL, 1, 1.0, 2.0, 3.0, 'l', 'b', 1, 'n', 4.0, 1.0, 0.0, 2.5,
                              0.0, 1.5, 0.0, 7, "font_with_19_chars_");
    t->string = static_cast<Text_Line*>(std::calloc(1, sizeof(Text_Line)));
    t->string[0].nchars = 2;
    t->string[0].gco_chars = static_cast<int32_t*>(std::calloc(2, sizeof(int32_t)));
    t->string[0].gco_chars[0] = 'a';
    // A code above 255, so a path that narrows characters to bytes loses it, while the 'a' before
    // it would come through.
    t->string[0].gco_chars[1] = 0x263A;
    return t;
}

inline GCO_Fsol* fsol_two_facets()
{
    GCO_Fsol* s = create_fsol(GCO_FSOL_SIZES, 3, 2);
    // Point i gets (3i, 3i + 1, 3i + 2), so no two coordinates are alike and a swapped or dropped
    // one shows.
    for (int i = 0; i < 9; ++i) s->points[i] = i;
    s->facets[0].normal = Vec3{0, 0, 1};
    s->facets[0].nloops = 1;
    // A loop is stored as its length and then its point indices, counted from 0: {3, 0, 1, 2} is a
    // triangle over the three points and needs 1 + 3 = 4 integers.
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
    // The comparison gives 1 at indices 2, 5 and 8 and 0 elsewhere, so the normal of each of the
    // three points is (0, 0, 1).
    for (int i = 0; i < 9; ++i) s->points[i] = i, s->normals[i] = i % 3 == 2;
    Facet2& f = s->facets[0];
    // The face id 21 is repeated in the face table below, which lists the facets of a face; the
    // two must agree.
    f.facet_type = 3, f.nloops = 1, f.face_id = 21, f.reserved = 0;
    f.loops = static_cast<int32_t*>(std::calloc(4, sizeof(int32_t)));
    f.loops[0] = 3, f.loops[1] = 0, f.loops[2] = 1, f.loops[3] = 2;
    f.colour = 7;
    s->nfaces = 1;
    s->ffac = static_cast<Face_facets**>(std::calloc(1, sizeof(Face_facets*)));
    s->ffac[0] = static_cast<Face_facets*>(std::calloc(1, sizeof(Face_facets)));
    s->ffac[0]->face_id = 21, s->ffac[0]->nfacets = 1;
    // The zero left by calloc is the entry itself: index 0, the only facet.
    s->ffac[0]->facets = static_cast<int32_t*>(std::calloc(1, sizeof(int32_t)));
    return s;
}

inline GCO_Material* material_with_parameters()
{
    const char* texts[2] = {"a", "bc"};
    const double reals[2] = {kThird, -2.5};
    // The letter before the count tells what the last argument points to: 't' goes with an array
    // of strings, 'd' with an array of doubles. A wrong pairing would read the array as the other
    // type.
    GCO_Material_parameter* p[2] = {
        create_material_parameter(GCO_PARAMETER_VALUES, 'k', 1, "N", 't', 2, texts),
        create_material_parameter(GCO_PARAMETER_VALUES, 'u', 2, "R", 'd', 2, reals),
    };
    // The same array serves two lists: the first takes both parameters, the second only p[0]. The
    // originals are freed right after, so the material has to hold copies, which is the mode asked
    // for; without it the lists would share freed records.
    GCO_Material* m = create_material(GCO_MATERIAL_COPIES, "steel", "metal", 3, 2, p, 1, p);
    free_material_parameter(&p[0]);
    free_material_parameter(&p[1]);
    return m;
}

// One slot of every kind the file carries, in the order of their type codes, from slot 0 on; the
// number of slots filled.
inline int fill_every_kind(Model& m)
{
    // Each put takes the current number and steps it on, so slots have no gaps and the final id is
    // also the count, 31 here. A kind added in the middle moves the slots after it.
    int id = 0;
    // Hard values for a text form: a number needing 17 digits, the largest finite double, and a
    // negative zero. Since -0.0 == 0.0, a lost sign shows only when the bits or the sign are
    // compared.
    m.put(id++, GCO_POINT, create_point(GCO_POINT_XYZ, kFourThirds, DBL_MAX, -0.0));
    m.put(id++, GCO_CONIC, create_conic(GCO_MODE_DEFAULT));
    const double pts[9] = {0, 0, 0, 1, kThird, 0, 2, 0, 1e-300};
    // Two sections in one string: an array of three points, then a single segment from (0, 0, 0)
    // to (1, 1, 1). GCO_STRING_END closes the list of sections and must stay last.
    m.put(id++, GCO_STRING,
          create_string(GCO_STRING_POINT_ARRAY, 3, pts, GCO_STRING_SEGMENT, 0.0, 0.0, 0.0, 1.0, 1.0,
                        1.0, GCO_STRING_END));
    m.put(id++, GCO_TEXT, text_ab());
    m.put(id++, GCO_PCURVE, bspline_2());
    m.put(id++, GCO_PCURVE, nurbs_2());
    // Two by two control points of four doubles. The last is lifted to z = 0.5, so the patch isn't
    // flat. Both surface forms below use this net.
    const double net[16] = {0, 0, 0, 1, 1, 0, 0, 1, 0, 1, 0, 1, 1, 1, 0.5, 1};
    const double k2[2] = {0, 1}, origin[3] = {0, 0, 0};
    m.put(id++, GCO_PSURFACE, create_psurface(GCO_PSURFACE_BSPLINE, 1, 1, 2, 2, net, 0.25));
    m.put(id++, GCO_PSURFACE,
          create_psurface(GCO_PSURFACE_NURBS, 1, 1, 2, 2, net, 0.0, k2, k2, origin, 1, 1, 0, 0, 0,
                          0, 1));
    // The axis goes into three surfaces, and gen into two of them. The creators are handed
    // addresses but the originals remain ours, and are freed at the end of the function once the
    // last surface is made.
    GCO_String* axis = segment(0, 0, 0, 5);
    GCO_Pcurve* curve = nurbs_2();
    m.put(id++, GCO_TCYLINDER,
          create_tcylinder(GCO_TCYLINDER_FULL, 0.0, 1.0, GCO_STRING, &axis, GCO_PCURVE, &curve));
    GCO_Generator* gen = generator_of(GCO_CONIC, create_conic(GCO_MODE_DEFAULT));
    m.put(id++, GCO_SREVOLUTION, create_srevolution(GCO_SREVOLUTION_FULL, 0.5, 1.5, &axis, &gen));
    // A generator around a point rather than a curve. Together with gen, around a conic, it gives
    // the surface two generators of different types, so the type has to be kept for each side by
    // itself.
    GCO_Generator* other = generator_of(GCO_POINT, create_point(GCO_POINT_XYZ, 1.0, 2.0, 3.0));
    m.put(id++, GCO_RSURFACE,
          create_rsurface(GCO_RSURFACE_FULL, 1, 0, -2.0, 3.0, &axis, &gen, &other));
    m.put(id++, GCO_DESIGN, create_design(GCO_DESIGN_FULL, "PART", 6, 1, 2, 25.4));
    m.put(id++, GCO_ESPACE,
          create_espace(GCO_ESPACE_FULL, "E", 1.0, 2.0, 3.0, 1.0, 1.0, 1.0, unit_axes()));
    const double o[3] = {0, 0, 0}, u[3] = {1, 0, 0}, v[3] = {0, 1, 0};
    m.put(id++, GCO_PLANE, create_plane(GCO_PLANE_FULL, 0.0, 0.0, 1.0, -kThird, o, u, v));
    // These id lists serve several records below; the counts passed with them must not exceed 3
    // for edges and 2 for faces and verts.
    const int32_t edges[3] = {4, 5, 6}, faces[2] = {2, 3}, verts[2] = {7, 8};
    m.put(id++, GCO_VERTEX, create_vertex(GCO_VERTEX_FULL, origin, 1, 3, edges));
    // The reference to the slot is used at once to reach the record and not kept past the next
    // put.
    GCO_Data& edge = m.put(id++, GCO_EDGE, create_edge(GCO_EDGE_FULL, 5, 2, faces, verts));
    GCO_Edge* written = static_cast<GCO_Edge*>(edge.entity);
    written->catia_edge[0] = -1, written->catia_edge[1] = 2;
    written->catia_curve[0] = 30000, written->catia_curve[1] = 4;
    m.put(id++, GCO_FACE, face_3_1(true));
    // The six face ids are split by the counts: the first four to one shell, the last two to the
    // other. The open solid below has one shell, so it uses only the first count and the first
    // four ids.
    const int32_t nfaces[2] = {4, 2}, faceids[6] = {1, 2, 3, 4, 5, 6};
    m.put(id++, GCO_BREP, create_bsolid(GCO_BSOLID_FULL, 0, 2, nfaces, faceids));
    m.put(id++, GCO_OPEN_SOLID, create_bsolid(GCO_BSOLID_FULL, 1, 1, nfaces, faceids));
    m.put(id++, GCO_FSOL, fsol_two_facets());
    m.put(id++, GCO_CYLINDER, create_cylinder(GCO_CYLINDER_FULL, 2.0, o, u, v));
    m.put(id++, GCO_CONE, create_cone(GCO_CONE_FULL, 2.0, 0.5, o, u, v));
    m.put(id++, GCO_SPHERE, create_sphere(GCO_SPHERE_FULL, 3.0, o, u, v));
    m.put(id++, GCO_TORUS, create_torus(GCO_TORUS_FULL, 5.0, 1.0, o, u, v));
    m.put(id++, GCO_DETAIL, create_detail(GCO_DETAIL_MEMBERS, 3, edges));
    // Three rows of a quarter turn about z, then the translation (10, 20, 30). The turn isn't
    // symmetric, so writing the rows as columns would change the result, which an identity would
    // hide.
    const double place[12] = {0, 1, 0, -1, 0, 0, 0, 0, 1, 10, 20, 30};
    m.put(id++, GCO_DITTO, create_ditto(GCO_DITTO_FULL, 24, 2.0, place));
    m.put(id++, GCO_CST, cst_of_every_code());
    m.put(id++, GCO_COMP_CRV, create_comp_crv(GCO_COMP_CRV_FULL, 3, edges, edges, edges, 1, 0.1));
    // A group is made by the creator of details under a mode of its own; the slot type has to name
    // it a group.
    m.put(id++, GCO_GROUP, create_detail(GCO_GROUP_MEMBERS, 2, faces));
    m.put(id++, GCO_FSOL2, fsol2_one_facet());
    m.put(id++, GCO_MATERIAL, material_with_parameters());
    // The surfaces above were made from these records, so they are freed only now. Freeing one
    // earlier would hand a dead pointer to a later creator.
    free_generator(&other);
    free_generator(&gen);
    free_pcurve(&curve);
    free_string(&axis);
    return id;
}

// ---- drafting and feature records

template <class T>
T* zeroed(size_t n = 1)
{
    // Zeroed bytes with no constructor run, so T must be a plain record. Fields a builder doesn't
    // set are then zero and its pointers null.
    return static_cast<T*>(std::calloc(n, sizeof(T)));
}

// T is taken from the list when it isn't named: {10.0, kThird} gives doubles, while a list mixing
// 1 and 2.0 doesn't compile. Integer lists name int32_t to fix their width.
template <class T>
T* values_of(std::initializer_list<T> values)
{
    T* p = zeroed<T>(values.size());
    size_t i = 0;
    for (T v : values) p[i++] = v;
    return p;
}

// Mask words holding the bytes 0x01, 0x80, then 0xFF.
inline const uint16_t* mask_bytes_01_80()
{
    static uint16_t words[2];
    // Written byte by byte so that the order in memory is the same on every machine; as a 16-bit
    // word the first two would read 0x8001 or 0x0180 depending on byte order.
    unsigned char* b = reinterpret_cast<unsigned char*>(words);
    b[0] = 0x01, b[1] = 0x80, b[2] = 0xFF, b[3] = 0xFF;
    return words;
}

inline GCO_Drawing* drawing_with_masks()
{
    const int32_t views[2] = {31, 32};
    // The 20-bit mask ends inside the third byte, where bits past the twentieth are set as well;
    // the 16-bit mask fills one word exactly. The pair covers a count that ends within a word and
    // one that ends on its border.
    return create_drawing(GCO_DRAWING_FULL, "SHEET", 4, 25.4, 0.0, 0.0, 420.0, 297.0, 0.5, 2, views,
                          20, mask_bytes_01_80(), 16, mask_bytes_01_80(), 1000, 2000);
}

// A view whose layer count is negative (its magnitude counts) and whose entity mask is empty.
inline GCO_View* view_with_masks()
{
    const double m[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    // The -20 is the negative layer count, and the mask after it still has to cover 20 layers. The
    // entity mask has length 0 and a null pointer, so it must not be read.
    GCO_View* v =
        create_view(GCO_VIEW_PLACED, "FRONT", 7, 3, -1.0, -2.0, 3.0, 4.0, -5.0, 5.0, 2.0, 2.0, 0.5,
                    0.25, m, -20, mask_bytes_01_80(), 0, nullptr, 1, 0.5, 10.0, 20.0);
    v->view_type = 1;
    return v;
}

inline GCO_View3d* view_3d()
{
    const double o[3] = {1, 2, 3}, x[3] = {1, 0, 0}, y[3] = {0, 1, 0};
    GCO_View3d* v = create_view_3d(GCO_VIEW3D_FRAME, "ISO", o, x, y);
    // Sets the fields that the frame form was given no arguments for; the scale needs 17 digits to
    // come back unchanged.
    v->autofit = 1, v->scale = kThird, v->zclip = 1, v->perspective = 1, v->pdist = 100.0;
    return v;
}

inline GCO_Dim2_Graphics* dim2_line(double x0, double y0, double x1, double y1)
{
    GCO_Dim2_Graphics* g = zeroed<GCO_Dim2_Graphics>();
    g->type = DIM2_ROLE_DIMENSION, g->sub_type = DIM2_GEOM_LINE;
    // sub_type says which member of dim_graphics holds the shape, so a caller that turns the entry
    // into an arc or a curve must change both.
    g->dim_graphics.dim_line = Dim2_Line{{x0, y0}, {x1, y1}};
    g->visible = DRAFT_YES, g->colour = 5, g->line_width = 0.35;
    // Names terminator symbol 0. In dimension2_full that symbol exists and its own list names
    // graphics entry 0 back, so the links run both ways.
    g->nsymbols = 1, g->term_symbols = values_of<int32_t>({0});
    return g;
}

inline GCO_Dim2_Subtext* subtext_of(const char* text, bool utf8)
{
    GCO_Dim2_Subtext* s = create_dim2_subtext(GCO_MODE_EMPTY);
    size_t n = std::strlen(text);
    if (utf8) {
        // The bytes, NUL-ended, in a buffer of whole 32-bit units.
        s->string->nchars = (int32_t)(n / 4 + 1);
        // n / 4 + 1 units leave at least one zero byte after the text, even when n is a multiple
        // of 4. The 12 bytes of the UTF-8 sub-text in dimension2_full take 12 / 4 + 1 = 4 units,
        // 16 bytes, the last four zero. Here nchars counts units, not characters.
        s->string->gco_chars = zeroed<int32_t>((size_t)s->string->nchars);
        std::memcpy(s->string->gco_chars, text, n);
        s->params.font_id = DIM2_FONT_UTF8;
    } else {
        s->string->nchars = (int32_t)n;
        s->string->gco_chars = zeroed<int32_t>(n);
        // One character per unit and no NUL, so nchars alone marks the end. The cast keeps a byte
        // of 0x80 or more from turning negative where char is signed.
        for (size_t i = 0; i < n; ++i) s->string->gco_chars[i] = (unsigned char)text[i];
    }
    s->params.height = 3.5;
    std::strcpy(s->params.font_name, "isofont");
    s->frame = zeroed<GCO_Text_Frame>();
    s->frame->ngraphics = 2;
    // Indices of graphics entries: in dimension2_full, 1 and 2 are the arc and the curve.
    s->frame->graphics = values_of<int32_t>({1, 2});
    return s;
}

// Two values with dual tolerances, a text of two sub-texts (one UTF-8), a line, an arc and a
// curve entry, a terminator symbol and a datum.
inline GCO_Dimension2* dimension2_full()
{
    GCO_Dimension2* d = create_dimension2(GCO_DIM2_LINEAR_STYLED);
    // A copy rather than the same pointer, so the two formats are separate records and neither is
    // freed twice.
    d->appearance->dual_value = copy_dim2_value_format(d->appearance->first_value);
    d->picture_number = 2;
    // The value array and the four tolerance arrays below must each hold this many entries.
    d->nvals = 2;
    d->value = values_of({10.0, kThird});
    d->lower_tol_value = values_of({-0.1, -0.2});
    d->upper_tol_value = values_of({0.1, 0.2});
    d->dual_lower_tol_value = values_of({-1.0, -2.0});
    d->dual_upper_tol_value = values_of({1.0, 2.0});
    d->ntext = 1;
    d->text = zeroed<Gco_char_block2*>();
    d->text[0] = create_dim2_text(GCO_MODE_EMPTY);
    d->text[0]->nstxt = 2;
    d->text[0]->stxt = zeroed<GCO_Dim2_Subtext*>(2);
    d->text[0]->stxt[0] = subtext_of("10.00", false);
    d->text[0]->stxt[1] = subtext_of("\xC3\xB8 10 \xE2\x80\x94 ok", true);
    d->text[0]->score = zeroed<GCO_Text_Score>();
    d->ngraphics = 3;
    d->graphics = zeroed<GCO_Dim2_Graphics*>(3);
    d->graphics[0] = dim2_line(1, 2, 3, 4);
    d->graphics[1] = dim2_line(0, 0, 0, 0);
    // The entry was made as a line and is turned into an arc here, keeping its role, colour, width
    // and symbol list.
    d->graphics[1]->sub_type = DIM2_GEOM_ARC;
    d->graphics[1]->dim_graphics.dim_arc = Dim2_Arc{{5, 6}, 2.0, 0.0, 1.5};
    d->graphics[2] = dim2_line(0, 0, 0, 0);
    d->graphics[2]->sub_type = DIM2_GEOM_PCURVE;
    // A curve entry holds a number, not coordinates.
    d->graphics[2]->dim_graphics.dim_pcurve = 7;
    d->nsymbols = 1;
    d->term_symbols = zeroed<GCO_Dim2_Term_Symbol*>();
    d->term_symbols[0] = zeroed<GCO_Dim2_Term_Symbol>();
    d->term_symbols[0]->position = Vec2{1, 2};
    d->term_symbols[0]->ngraphics = 1;
    d->term_symbols[0]->graphics = values_of<int32_t>({0});
    d->ndatum = 1;
    d->datum = zeroed<GCO_Dim2_Datum*>();
    d->datum[0] = zeroed<GCO_Dim2_Datum>();
    d->datum[0]->he_id = 3;
    return d;
}

// One value: the five text lists of 4 slots (a text in the first value slot) and ten texts.
inline GCO_Dimension* dimension_one_value()
{
    // Built from zeroed memory without a creator, so the record type must be set by hand.
    GCO_Dimension* d = zeroed<GCO_Dimension>();
    d->record_type = GCO_DIMENSION;
    d->dim_type = 1;
    d->appearance = zeroed<GCO_Dim_Appearance>();
    d->appearance->value_show = DRAFT_YES;
    std::strcpy(d->appearance->tolerance_type, "BILAT");
    // Copies exactly DIM_MODE_SIZE bytes and adds no NUL of its own, so a reader must stop at the
    // field size rather than look for an end.
    std::memcpy(d->appearance->first_mode, "MILLIMTR", DIM_MODE_SIZE); // fills its field
    d->appearance->arrow_diam = 1.5;
    d->nvals = 1;
    d->value_factor = 1.0;
    d->value = values_of({12.5});
    d->lower_tol_value = values_of({-0.5});
    d->upper_tol_value = values_of({0.25});
    // Goes over the addresses of the five list pointers so that each gets its own array. The slots
    // start null, and after the next statement only the first value text is filled; code that
    // walks the lists must expect null entries.
    for (GCO_Text*** list :
         {&d->value_text, &d->upper_tol_text, &d->lower_tol_text, &d->prefix, &d->suffix})
        *list = zeroed<GCO_Text*>(DIM_TEXT_SLOTS_PER_VALUE);
    d->value_text[0] = text_ab();
    // The array is there but its entries are null, which differs from having no array.
    d->text = zeroed<GCO_Text*>(DIM_EXTRA_TEXTS);
    d->associative = DRAFT_NO;
    d->ndimline = 1;
    d->dimline = zeroed<GCO_Dim_Line*>();
    d->dimline[0] = zeroed<GCO_Dim_Line>();
    d->dimline[0]->end = Vec2{3, 4};
    d->ndimarc = 1;
    d->dimarc = zeroed<GCO_Dim_Arc*>();
    d->dimarc[0] = zeroed<GCO_Dim_Arc>();
    d->dimarc[0]->radius = 2.0;
    return d;
}

inline GCO_Xhatch* xhatch_full()
{
    GCO_Xhatch* x = create_xhatch(GCO_MODE_DEFAULT);
    x->nbnds = 1;
    // One entry per boundary, giving how many graphics entries it takes; here the single boundary
    // takes the single entry, so the sum matches ngraphics.
    x->nbnd_graphics = values_of<int32_t>({1});
    x->ngraphics = 1;
    x->graphics = zeroed<GCO_Dim2_Graphics*>();
    x->graphics[0] = dim2_line(0, 0, 1, 0);
    x->nents = 2;
    x->ent_list = values_of<int32_t>({4, 5});
    // The angle is pi / 4 in radians, 45 degrees, which is also the direction of the hatch line
    // below from (0, 0) to (1, 1).
    x->angle = 0.7853981633974483, x->offset = 2.0, x->tolerance = 0.01;
    x->nlines = 1;
    x->lines = zeroed<Xhatch_Line*>();
    x->lines[0] = zeroed<Xhatch_Line>();
    x->lines[0]->end = Vec2{1, 1};
    return x;
}

inline GCO_Feature_Info feature_info_of_one_face(int32_t* face, int32_t* flag)
{
    GCO_Feature_Info fi{};
    fi.info_flag = 1;
    fi.num_faces = 1;
    // The info keeps the caller's pointers and makes no copy, so face and flag must outlive it.
    // With num_faces 1, one integer behind each is enough.
    fi.face_ids = face;
    fi.face_flags = flag;
    fi.location = Vec3{1, 1, 1};
    return fi;
}

// The record is stored as an untyped pointer, so kind alone tells which layout it has; a kind that
// doesn't fit the record would have it read as the wrong type. The record belongs to the primitive
// from here on.
inline GCO_Psol* psol_of(int kind, void* record)
{
    GCO_Psol* p = create_psol(GCO_FEATURE_FULL, kind);
    p->prim.record = record;
    return p;
}

// Feature primitives of every layout the file has: plain pairs, a contour, int pairs, nested
// thickness and fillet records, a plane, an inline id, and a kind the file does not know.
inline std::vector<GCO_Psol*> psols_of_every_layout()
{
    // Static, so the pointers that fi carries stay good after this function returns.
    static int32_t face = 25, flag = 1;
    const GCO_Feature_Info fi = feature_info_of_one_face(&face, &flag);
    const Vec3 p1{0, 0, 0}, p2{0, 0, 10}, z{0, 0, 1};
    const Plane_Frame frame{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    // One loop of three ids: the entries of counts must add up to the ids given.
    const int32_t ids[3] = {7, 8, 9}, counts[1] = {3};
    std::vector<GCO_Psol*> out;
    out.push_back(psol_of(PSOL_CYLINDER, create_prot(GCO_FEATURE_FULL, &fi, &p1, &p2,
                                                     {kThird, "r=1/3"}, {0, "0.0"}, {10, "h"})));
    const double lengths[3] = {1, 2, 3};
    const char* exps[3] = {"a", "b", "c"};
    out.push_back(psol_of(
        PSOL_BOX, create_ppipd(GCO_FEATURE_FULL, &fi, &p1, &z, &z, &z, lengths, exps, {4, "e"})));
    // Used for both the vase and the prism, then freed, so those records must not depend on it
    // afterwards. A second contour is built later for the sweep with 0 in place of the 1 here, so
    // both settings occur.
    GCO_Cont_Def* contour = build_cont_def(1, counts, ids, 1, &frame);
    out.push_back(psol_of(PSOL_VASE, create_prswp(GCO_FEATURE_FULL, &fi, contour, &p1, &z, {0, "s"},
                                                  {360, "e"}, {1, "o1"}, {2, "o2"})));
    const Plswp_Limits limits{1, {5, "d1"}, {6, "d2"}, &frame, &frame};
    out.push_back(psol_of(PSOL_PRISM, create_plswp(GCO_FEATURE_FULL, &fi, contour, &z, &limits,
                                                   {0, "o1"}, {0, "o2"}, {0, "t"}, 1)));
    free_cont_def(&contour);
    out.push_back(
        psol_of(PSOL_PIPE, create_ppipe(GCO_FEATURE_FULL, &fi, 3, ids, {5, "o"}, {4, "i"}, 0.01)));
    out.push_back(psol_of(PSOL_PYRAMID, create_prmd(GCO_FEATURE_FULL, &fi, 3, ids, &p2, &frame)));
    // This primitive holds an ordinary plane record, the same type that has slots of its own, and
    // takes no feature info.
    out.push_back(psol_of(PSOL_PLANE, create_plane(GCO_MODE_DEFAULT)));
    GCO_Psol* volume = create_psol(GCO_FEATURE_FULL, PSOL_VOLUME);
    // The id sits in the primitive itself, with no record behind it, so prim.record must not be
    // followed for this kind.
    volume->prim.solid_id = 12;
    out.push_back(volume);
    // The counts agree with each other, 6 = 2 * 3, and each travels with its text.
    const Pinst_Counts inst{6, "n=6", 2, "nx", 3, "ny"};
    out.push_back(psol_of(PSOL_INSTANCE, create_pinst(GCO_FEATURE_FULL, &fi, 2, &inst, {30, "r"},
                                                      {0.5, "a"}, {0, "x"}, {0, "y"})));
    const double matrix[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 5, 6, 7};
    out.push_back(psol_of(PSOL_TRANSFORM,
                          create_ptransf(GCO_FEATURE_FULL, &fi, 2, 1, "1", {1, "s"}, matrix)));
    // One offset and one text, matching the single face in fi.
    const double offsets[1] = {2.0};
    const char* offset_texts[1] = {"t=2"};
    // The thickness data is used twice: nested in the shell, and as a primitive of its own right
    // after it.
    const Pthck_Template thick{&fi, offsets, offset_texts};
    out.push_back(
        psol_of(PSOL_SHELL, create_pshll(GCO_FEATURE_FULL, &fi, {1, "a"}, {2, "b"}, 1, &thick)));
    out.push_back(psol_of(PSOL_THICK, create_pthck(GCO_FEATURE_FULL, &fi, offsets, offset_texts)));
    // Built from the inside out, since the edge takes the point and the fillet takes the edge.
    // Both are freed once the fillet exists, so each level has to hold copies of the one below.
    GCO_Fillet_Point* point = create_fillet_point(GCO_FEATURE_FULL, 2.0, "r2", 0.5, 1, 0.25);
    GCO_Fillet_Edge* edge =
        create_fillet_edge(GCO_FEATURE_FULL, 1, 0, 33, {1, "v1"}, {2, "v2"}, 1, &point);
    const int32_t blend[5] = {1, 0, 1, 0, 1};
    out.push_back(
        psol_of(PSOL_VAR_FILLET, create_pvfll(GCO_FEATURE_FULL, &fi, blend, 0.01, 1, &edge)));
    free_fillet_edge(&edge);
    free_fillet_point(&point);
    contour = build_cont_def(1, counts, ids, 0, &frame);
    out.push_back(psol_of(PSOL_SWEEP, create_pswgd(GCO_FEATURE_FULL, &fi, contour, {1, "a"},
                                                   {2, "b"}, {0, "0.0"}, 3, ids, 16, 17)));
    free_cont_def(&contour);
    out.push_back(psol_of(PSOL_USER, create_puser(GCO_FEATURE_FULL, &fi, 15)));
    out.push_back(
        psol_of(PSOL_HOLE, create_phole(GCO_FEATURE_FULL, &fi, 3, {1, "d"}, {2, "h"}, {3, "t"}, 1,
                                        {4, "cd"}, {5, "bd"}, {6, "bh"}, {7, "ca"})));
    // No record is set, so code handling this kind has nothing to follow and must get by on the
    // kind alone.
    out.push_back(create_psol(GCO_FEATURE_FULL, 0)); // a kind the file does not know
    return out;
}

// One slot of every drafting and feature kind from slot `first` on; the next free slot.
inline int fill_drafting_and_feature_kinds(Model& m, int first)
{
    int id = first;
    m.put(id++, GCO_DIMENSION, dimension_one_value());
    m.put(id++, GCO_DRAWING, drawing_with_masks());
    m.put(id++, GCO_VIEW, view_with_masks());
    // Each primitive goes into a slot of its own, 17 in all, from first + 3 to first + 19; a
    // layout added to the list moves every slot after it.
    for (GCO_Psol* p : psols_of_every_layout()) m.put(id++, GCO_PSOL, p);
    // Two operations, with one entry in op_values for each. The second has -1 among its numbers,
    // so negative values have to survive as well.
    Csg_Operation ops[2] = {{1, 4, 5}, {2, -1, 6}};
    const int32_t op_values[2] = {0, 1}, breps[1] = {4};
    m.put(id++, GCO_CSOL, create_csol(GCO_CSOL_FULL, 2, ops, op_values, 1, breps));
    m.put(id++, GCO_DIMENSION2, dimension2_full());
    m.put(id++, GCO_XHATCH, xhatch_full());
    const double help[3] = {1, 2, 3};
    Constraint_geometry* g = create_constraint_geometry(GCO_CONSTRAINT_FULL, 4, 1, 2, 1, help, 0.5);
    m.put(id++, GCO_CONSTRAINT, create_gco_constraint(GCO_CONSTRAINT_FULL, 3, 1, &g));
    // The constraint was made from g and keeps its own copy, so the original is freed here.
    free_constraint_geometry(&g);
    const double cpln[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    const int32_t a[2] = {1, 2}, b[1] = {3};
    // The lists are shared between the fields: a holds two ids and b one, which the counts beside
    // them must not exceed.
    const Sketch_Lists lists{2, a, 1, b, 1, b, a, 2, a};
    m.put(id++, GCO_SKETCH, create_sketch(GCO_SKETCH_FULL, cpln, &lists));
    m.put(id++, GCO_EXPRESSION,
          create_expression(GCO_EXPRESSION_FULL, 1, "d1=2*d0", 2.0, 0.0, 10.0));
    m.put(id++, GCO_VIEW_3D, view_3d());
    // Three slots, 17 primitives and seven more records: first + 27.
    return id;
}

} // namespace kvn_test
