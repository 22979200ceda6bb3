// The store's records as their field lists describe them: generated deep copy and compare of
// every kind that can be created, copies that unwind when a part cannot be made, the gco ids a
// record holds, and the dispatch by entity type.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "gco/store/memory/store_memory.h"
#include "gco/store/record_kinds.h"
#include "gco/store/records.h"
#include "tests/support/progress_capture.h"

using quillon_test::gco_err;

namespace {

// Runs fn with stdout redirected and returns the text it printed, so a caller can compare messages
// or simply keep them off the test log. GoogleTest allows one stdout capture at a time, so fn must
// not call out_of itself.
std::string out_of(const std::function<void()>& fn)
{
    testing::internal::CaptureStdout();
    fn();
    return testing::internal::GetCapturedStdout();
}

// Eight groups of four numbers, the fourth of each group being 1. Several fixtures read the same
// table, a shorter one using only its front, so a changed value moves curves, strings and surfaces
// together.
const double kPts[32] = {0, 0, 0, 1, 1, 1, 0, 1, 2, 0, 0, 1, 3, 1, 0, 1,
                         4, 0, 0, 1, 5, 1, 0, 1, 6, 0, 1, 1, 7, 1, 1, 1};
const double kKnots[8] = {0, 0, 0, 1, 2, 3, 3, 3};
const double kOrigin[3] = {1, 2, 3};
const double kExt[2] = {0.5, 2.5};
const double kAxes[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};

// Copies a braced list into a malloc block that is then hung on a record. Nothing here frees the
// block by itself: it goes when the record's free routine runs. Despite the name it serves doubles
// as well, the element type being taken from the argument.
template <class T>
T* dup_ints(std::initializer_list<T> v)
{
    // Sized in bytes from the element type: the four int32_t values {3, 0, 1, 2} take 16 bytes.
    T* p = static_cast<T*>(std::malloc(v.size() * sizeof(T)));
    std::copy(v.begin(), v.end(), p);
    return p;
}

GCO_Pcurve* nurbs()
{
    return create_pcurve(702, 3, 6, kPts, kKnots, kOrigin, 1, kExt, 1, 1, 0, 126, 1);
}

// Takes over curve: the generator is built from it and the passed record is freed before
// returning, so the caller must not use it again. The type code must match T, because the free
// routine is picked by the code alone.
template <class T>
GCO_Generator* generator_of(int type, T* curve)
{
    GCO_Generator* g = create_generator(1200, type, &curve);
    // The free routine wants the address of a void pointer, and a T** does not convert to void**,
    // hence the extra variable. Freeing right after creation also means the generator has to hold
    // a copy of its own.
    void* held = curve;
    gco_free_routine(type)(&held);
    return g;
}

// A face of two loops: edge 24 and an edge without geometry, then a vertex loop on vertex 17;
// the first entry carries a NURBS edge curve.
GCO_Face* two_loop_face()
{
    // The 2 is the number of loops and the 3 the number of edge entries over all loops, so the
    // loop lengths set below must add up to it: 2 + 1 = 3.
    GCO_Face* f = create_face(2100, 26, 7, 2, 3, -1);
    f->nedges[0] = 2;
    f->nedges[1] = 1;
    f->edgeptr[0] = 24;
    // A stored 0 means no edge; the id walk reports this slot as id -1.
    f->edgeptr[1] = 0;
    // A negative entry marks a vertex loop. The id is the magnitude, so -17 names vertex 17, and
    // copying, comparing and renumbering all have to keep the sign.
    f->edgeptr[2] = -17;
    f->direction[1] = -1;
    f->edgecurve[0] = nurbs();
    return f;
}

GCO_Fsol* two_facet_fsol()
{
    // Four points and two facets, so the loop below fills 4 * 3 = 12 coordinates.
    GCO_Fsol* s = create_fsol(2851, 4, 2);
    for (int i = 0; i < 12; ++i) s->points[i] = i;
    s->facets[0].nloops = 1;
    // Each loop is its point count followed by that many point indices: 3, then points 0, 1 and 2.
    s->facets[0].loops = dup_ints<int32_t>({3, 0, 1, 2});
    // The count is negative but its magnitude still gives the loops stored: 3 with points 0 2 3,
    // then 2 with points 1 3. That makes 1 + 3 + 1 + 2 = 7 integers, which a copy has to work out
    // from the loop data itself, as no total is stored beside it here.
    s->facets[1].nloops = -2;
    s->facets[1].loops = dup_ints<int32_t>({3, 0, 2, 3, 2, 1, 3});
    return s;
}

GCO_Fsol2* grouped_fsol2()
{
    GCO_Fsol2* s = create_fsol2(2861, 3, 1);
    s->facets[0].nloops = 1;
    s->facets[0].loops = dup_ints<int32_t>({3, 0, 1, 2});
    s->nfaces = 2;
    // Zeroed memory matters here, because only the first of the two slots is filled and the other
    // has to read as null. That gives the copy and compare an empty entry inside a counted array.
    s->ffac = static_cast<Face_facets**>(std::calloc(2, sizeof(Face_facets*)));
    s->ffac[0] = static_cast<Face_facets*>(std::calloc(1, sizeof(Face_facets)));
    // Although it names a face, this number is not reported by the id walk, whose expected list
    // for this fixture is empty.
    s->ffac[0]->face_id = 25;
    s->ffac[0]->nfacets = 1;
    s->ffac[0]->facets = dup_ints<int32_t>({0});
    return s; // ffac[1] stays null
}

GCO_Text* two_line_text()
{
    GCO_Text* t = create_text(500, 2, 1.0, 2.0, 3.0, 'c', 'm', 1, 'n', 5.0, 1.0, 0.0, 3.0, 0.0, 1.5,
                              0.1, 3, "Helvetica");
    // The lines are attached after creation, so the 2 passed to create_text and the 2 allocated
    // here must agree. Characters are stored as one int32_t each: 65, 66 is AB and 67 is C.
    t->string = static_cast<Text_Line*>(std::calloc(2, sizeof(Text_Line)));
    t->string[0].nchars = 2;
    t->string[0].gco_chars = dup_ints<int32_t>({65, 66});
    t->string[1].nchars = 1;
    t->string[1].gco_chars = dup_ints<int32_t>({67});
    return t;
}

GCO_Material* steel()
{
    const char* names[2] = {"a", "bc"};
    const int16_t shorts[2] = {1, -2};
    // One parameter for each value letter used here: 't' with two texts, 'd' with one double (the
    // first number of kOrigin, 1.0) and 's' with two shorts. Only the 't' cells own further
    // blocks, which is what owned_field_blocks checks.
    GCO_Material_parameter* p[3] = {create_material_parameter(3601, 'k', 1, "NAMES", 't', 2, names),
                                    create_material_parameter(3601, 'u', 2, "D", 'd', 1, kOrigin),
                                    create_material_parameter(3601, 'u', 3, "S", 's', 2, shorts)};
    // The first two parameters form one list and the third a second one. They are handed over to
    // the material: unlike the geometries in two_curve_constraint, they are not freed here.
    GCO_Material* m = create_material(3502, "steel", "metal", 1, 2, p, 1, &p[2]);
    return m;
}

GCO_Cst* two_point_cst()
{
    const int codes[4] = {1, 111, 0, 0};
    const double values[13] = {1, 2, 3, 0, 0, 1, 1, 0, 0, 0.5, 7, 8, 9};
    return create_cst(2900, 2, 1, codes, values);
}

// A prism over a contour of two domains (curves 5, 6 and 7) with two limit faces (40, 41).
GCO_Psol* prism_psol()
{
    GCO_Feature_Info fi{};
    // These arrays live on the stack and fi only points at them, so create_plswp has to take
    // copies for the returned record to outlive this function. The const_casts merely fit the
    // field types.
    const int32_t faces[2] = {40, 41}, flags[2] = {0, 1};
    fi.num_faces = 2;
    fi.face_ids = const_cast<int32_t*>(faces);
    fi.face_flags = const_cast<int32_t*>(flags);
    fi.location = Vec3{1, 2, 3};
    // The counts split the flat curve list: the first domain takes two curves, 5 and 6, and the
    // second takes one, 7. The counts must add up to the length of the list.
    const int32_t counts[2] = {2, 1}, curves[3] = {5, 6, 7};
    const Plane_Frame plane{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    GCO_Cont_Def* contour = build_cont_def(2, counts, curves, 1, &plane);
    const Vec3 dir{0, 0, 2};
    // Lengths travel as a number together with its text, here 10.0 with "p4=10", and both are part
    // of what is copied.
    const Plswp_Limits limits{1, {0.0, "0.0"}, {10.0, "p4=10"}, &plane, &plane};
    // The primitive code given here decides how the prim union is read afterwards, so the member
    // filled next must be the one that belongs to that code.
    GCO_Psol* p = create_psol(2600, PSOL_PRISM);
    p->prim.plswp = create_plswp(2600, &fi, contour, &dir, &limits, {0.0, "0.0"}, {0.0, "0.0"},
                                 {0.0, "0.0"}, 0);
    // Can be freed at once because the primitive holds its own contour; the ids 5, 6 and 7 are
    // still found in the record later.
    free_cont_def(&contour);
    return p;
}

// A shell with one member of two faces: owned texts per face.
GCO_Psol* shell_psol()
{
    GCO_Feature_Info fi{}, member{};
    const int32_t faces[2] = {25, 27}, flags[2] = {0, 0};
    // Only the member lists faces, while fi stays empty, so the ids 25 and 27 reported for this
    // fixture can come only from the nested template.
    member.num_faces = 2;
    member.face_ids = const_cast<int32_t*>(faces);
    member.face_flags = const_cast<int32_t*>(flags);
    // Offsets and texts run parallel to the member's faces: entry 0 belongs to face 25 and entry 1
    // to face 27.
    const double offsets[2] = {1.5, 2.5};
    const char* texts[2] = {"t1=1.5", "t2=2.5"};
    const Pthck_Template thick{&member, offsets, texts};
    GCO_Psol* p = create_psol(2600, PSOL_SHELL);
    p->prim.pshll = create_pshll(2600, &fi, {2.0, "p1=2"}, {0.0, "0.0"}, 1, &thick);
    return p;
}

// A variable fillet of one edge (gco id 24) with two radius points.
GCO_Psol* variable_fillet_psol()
{
    GCO_Feature_Info fi{};
    // Points, edge and pointer arrays are all locals, so create_pvfll must copy the whole nest
    // down to the radius texts.
    GCO_Fillet_Point p1{2.0, const_cast<char*>("r1=2"), 0.0, 0, 0.0};
    GCO_Fillet_Point p2{3.0, const_cast<char*>("r2=3"), 1.0, 0, 0.0};
    GCO_Fillet_Point* pts[2] = {&p1, &p2};
    GCO_Fillet_Edge edge{4, 0,  24, 0.0, const_cast<char*>("0"), 0.0, const_cast<char*>("0"),
                         2, pts};
    const GCO_Fillet_Edge* edges[1] = {&edge};
    const int32_t flags[5] = {1, 0, 1, 0, 0};
    GCO_Psol* p = create_psol(2600, PSOL_VAR_FILLET);
    p->prim.pvfll = create_pvfll(2600, &fi, flags, 0.01, 1, edges);
    return p;
}

GCO_Csol* two_op_csol()
{
    // The four operand places hold 5, 0, 9 and -1, so the id walk has to report two of them and
    // pass over the other two.
    const Csg_Operation ops[2] = {{20, 5, 0}, {3, 9, -1}};
    const int32_t values[2] = {0, 0}, breps[1] = {26};
    return create_csol(2800, 2, ops, values, 1, breps);
}

GCO_Sketch* small_sketch()
{
    const double cpln[9] = {0, 0, 5, 1, 0, 0, 0, 1, 0};
    const int32_t prims[1] = {29}, geoms[2] = {3, 6}, dims[1] = {37}, exps[1] = {42},
                  cons[1] = {40};
    // Each count stands directly before its array and must match the array's length, since nothing
    // else tells the create routine where a list ends.
    const Sketch_Lists lists{1, prims, 2, geoms, 1, dims, exps, 1, cons};
    return create_sketch(3400, cpln, &lists);
}

GCO_Constraint* two_curve_constraint()
{
    const double help[3] = {1, 2, 0};
    // These are templates only: the constraint copies them, and both are freed below once it
    // exists.
    Constraint_geometry* g[2] = {create_constraint_geometry(3500, 3, 2, 0, 1, help, 0.0),
                                 create_constraint_geometry(3500, 6, 1, 0, 0, help, 0.5)};
    GCO_Constraint* c = create_gco_constraint(3500, 11, 2, g);
    free_constraint_geometry(&g[0]);
    free_constraint_geometry(&g[1]);
    return c;
}

// A zeroed block of the size of T. Counts start at 0 and pointers at null, so a fixture can fill
// just the parts it needs and the rest still reads as empty to the copy and free routines.
template <class T>
T* zeroed()
{
    return static_cast<T*>(std::calloc(1, sizeof(T)));
}

// Makes an entry whose dim_graphics union is still zero. The caller must then fill the union
// member that belongs to sub_type, because sub_type alone decides whether those bytes are read as
// coordinates or as a gco id.
GCO_Dim2_Graphics* graphics_entry(int sub_type)
{
    GCO_Dim2_Graphics* g = zeroed<GCO_Dim2_Graphics>();
    g->type = DIM2_ROLE_LEADER;
    g->sub_type = sub_type;
    g->visible = 'y';
    return g;
}

// A dimension2 holding one of each owned part: a dual value with its tolerances, a text block
// with a framed and scored sub-text, a line, an arc, a conic (gco id 6) and a pcurve (gco id 9)
// among its graphics, a drawn symbol and a datum on gco id 12.
GCO_Dimension2* full_dimension2()
{
    GCO_Dimension2* d = create_dimension2(-2);
    // The created record already brings an appearance with a first_value. The dual value is made
    // by copying, so that the two do not share a block and are freed separately.
    d->appearance->dual_value = copy_dim2_value_format(d->appearance->first_value);
    // Sets the length of the five arrays that follow, the dual tolerances included; each of them
    // needs two entries.
    d->nvals = 2;
    d->value = dup_ints<double>({12.5, 3.0});
    d->lower_tol_value = dup_ints<double>({-0.1, 0});
    d->upper_tol_value = dup_ints<double>({0.1, 0});
    d->dual_lower_tol_value = dup_ints<double>({-0.004, 0});
    d->dual_upper_tol_value = dup_ints<double>({0.004, 0});
    d->ntext = 1;
    d->text = zeroed<Gco_char_block2*>();
    d->text[0] = create_dim2_text(0);
    Gco_char_block2* b = d->text[0];
    b->nstxt = 1;
    b->stxt = zeroed<GCO_Dim2_Subtext*>();
    b->stxt[0] = create_dim2_subtext(0);
    b->stxt[0]->string->nchars = 3;
    // Three characters, matching nchars. The 200 lies outside seven-bit ASCII and is held in full
    // by the int32_t storage.
    b->stxt[0]->string->gco_chars = dup_ints<int32_t>({65, 200, 66});
    b->stxt[0]->frame = zeroed<GCO_Text_Frame>();
    b->stxt[0]->frame->ngraphics = 2;
    // Small position numbers, not gco ids: the walk does not report them, and 0 and 1 fit the four
    // entries of d->graphics.
    b->stxt[0]->frame->graphics = dup_ints<int32_t>({0, 1});
    b->stxt[0]->score = zeroed<GCO_Text_Score>();
    b->frame = zeroed<GCO_Text_Frame>();
    d->ngraphics = 4;
    d->graphics = static_cast<GCO_Dim2_Graphics**>(std::calloc(4, sizeof(GCO_Dim2_Graphics*)));
    d->graphics[0] = graphics_entry(DIM2_GEOM_LINE);
    d->graphics[0]->dim_graphics.dim_line = {{0, 0}, {10, 0}};
    d->graphics[0]->nsymbols = 1;
    d->graphics[0]->term_symbols = dup_ints<int32_t>({0});
    d->graphics[1] = graphics_entry(DIM2_GEOM_ARC);
    d->graphics[1]->dim_graphics.dim_arc = {{1, 2}, 3, 0, 1};
    d->graphics[2] = graphics_entry(DIM2_GEOM_CONIC);
    // From here the union holds an entity id where the two entries above hold coordinates, which
    // is the difference the conditional id field has to detect.
    d->graphics[2]->dim_graphics.dim_conic = 6;
    d->graphics[3] = graphics_entry(DIM2_GEOM_PCURVE);
    d->graphics[3]->dim_graphics.dim_pcurve = 9;
    d->nsymbols = 1;
    d->term_symbols = zeroed<GCO_Dim2_Term_Symbol*>();
    d->term_symbols[0] = zeroed<GCO_Dim2_Term_Symbol>();
    d->term_symbols[0]->ngraphics = 1;
    d->term_symbols[0]->graphics = dup_ints<int32_t>({3});
    d->ndatum = 1;
    d->datum = zeroed<GCO_Dim2_Datum*>();
    // The first value assigned below is he_id, the one member of the datum that the id walk
    // reports.
    d->datum[0] = zeroed<GCO_Dim2_Datum>();
    *d->datum[0] = {12, 0, DATUM_FACE, DATUM_NO_POINT};
    return d;
}

// A type-11 dimension with an appearance, one value with one value text, one further text, a
// dimension line, an arc and a datum on gco id 14.
GCO_Dimension* full_dimension()
{
    // Put together by hand on a zeroed block, so the record type has to be set here as well. This
    // type has no copy routine of its own, which leaves the generated deep copy as the one that
    // exercises it.
    GCO_Dimension* d = zeroed<GCO_Dimension>();
    d->record_type = GCO_DIMENSION;
    d->appearance = zeroed<GCO_Dim_Appearance>();
    std::strcpy(d->appearance->first_mode, "MM");
    d->nvals = 1;
    d->value = dup_ints<double>({4.0});
    d->lower_tol_value = dup_ints<double>({0.0});
    d->upper_tol_value = dup_ints<double>({0.0});
    // Four slots for a single value, only the first one filled. calloc makes the others null, and
    // anything that walks the array has to accept that; the ten slots of text below work the same
    // way.
    d->value_text = static_cast<GCO_Text**>(std::calloc(4, sizeof(GCO_Text*)));
    d->value_text[0] = two_line_text();
    d->text = static_cast<GCO_Text**>(std::calloc(10, sizeof(GCO_Text*)));
    d->text[0] = create_text(-1);
    d->ndimline = 1;
    d->dimline = zeroed<GCO_Dim_Line*>();
    d->dimline[0] = zeroed<GCO_Dim_Line>();
    d->dimline[0]->end = {5, 0};
    d->ndimarc = 1;
    d->dimarc = zeroed<GCO_Dim_Arc*>();
    d->dimarc[0] = zeroed<GCO_Dim_Arc>();
    d->dimarc[0]->radius = 2;
    d->ndatum = 1;
    d->datum = zeroed<GCO_Dim2_Datum*>();
    d->datum[0] = zeroed<GCO_Dim2_Datum>();
    d->datum[0]->he_id = 14;
    return d;
}

// A cross hatch of two boundaries: a line and an arc as graphics, then curves 3 and 7 by id.
GCO_Xhatch* two_boundary_xhatch()
{
    GCO_Xhatch* x = create_xhatch(-1);
    x->nbnds = 2;
    // Says how many graphics each boundary takes: one and one, which must add up to ngraphics, 2.
    x->nbnd_graphics = dup_ints<int32_t>({1, 1});
    x->ngraphics = 2;
    x->graphics = static_cast<GCO_Dim2_Graphics**>(std::calloc(2, sizeof(GCO_Dim2_Graphics*)));
    x->graphics[0] = graphics_entry(DIM2_GEOM_LINE);
    x->graphics[1] = graphics_entry(DIM2_GEOM_ARC);
    x->nents = 2;
    // The only ids this record reports, since a line and an arc hold coordinates.
    x->ent_list = dup_ints<int32_t>({3, 7});
    x->nlines = 1;
    x->lines = zeroed<Xhatch_Line*>();
    x->lines[0] = zeroed<Xhatch_Line>();
    x->lines[0]->end = {1, 1};
    return x;
}

// Two 16-bit words with the lowest 24 bits set, 16 in the first and 8 in the second. Callers pass
// it once with a length of 24, which reaches into the second word, and once with 16, which ends
// after the first.
const uint16_t kMask[2] = {0xffff, 0x00ff};
const int32_t kViewIds[2] = {40, 41};

GCO_Drawing* sheet()
{
    return create_drawing(1000, "SHEET 1", 3, 1.0, 0.0, 0.0, 420.0, 297.0, 1.0, 2, kViewIds, 24,
                          kMask, 16, kMask, 100, 200);
}

GCO_View* placed_view()
{
    // A rotation that is not symmetric, so a copy that swapped rows and columns would not compare
    // equal.
    const double m[9] = {1, 0, 0, 0, 0, 1, 0, -1, 0};
    return create_view(1602, "FRONT", 7, 40, 0.0, 0.0, 100.0, 80.0, -50.0, 50.0, 2.0, 2.0, 10.0,
                       20.0, m, 24, kMask, 16, kMask, 1, 0.5, 5.0, 6.0, 1, 2, 3, 4, 0.25, 0, 6, 7,
                       8, 0.35, 1, 0, 1, 1, 5, 9);
}

GCO_View3d* saved_view()
{
    const double o[3] = {1, 2, 3}, x[3] = {0, 1, 0}, y[3] = {0, 0, 1};
    return create_view_3d(3403, "ISO", o, x, y, 0, 2.5, 1, -5.0, 5.0, 1, 300.0, -10.0, 10.0, -8.0,
                          8.0);
}

// One row of the table that drives the generic tests. The type code is what the generic routines
// are given along with the untyped record, so it must fit what make returns. Each call of make
// builds a new record, and the caller passes it to release with the same type.
struct Fixture {
    const char* what;
    int type;
    std::function<void*()> make;
};

// One record of every kind that can be created, its owned parts filled.
std::vector<Fixture> every_record()
{
    // Captured by value in the vertex entry below, because the returned functions run after this
    // local array is gone.
    const int32_t ids3[3] = {24, 30, 31};
    return {
        {"point", GCO_POINT, [] { return create_point(100, 1.0, 2.0, 3.0); }},
        {"conic", GCO_CONIC,
         [] { return create_conic(204, kOrigin, 0.1, 3.0, 1.0, 0.0, 1.0, kAxes); }},
        {"string", GCO_STRING,
         [] { return create_string(301, 3, kPts, 302, 0.0, 0.0, 0.0, 2.0, 2.0, 2.0, 304); }},
        {"text", GCO_TEXT, [] { return two_line_text(); }},
        {"dimension", GCO_DIMENSION, [] { return full_dimension(); }},
        {"drawing", GCO_DRAWING, [] { return sheet(); }},
        {"view", GCO_VIEW, [] { return placed_view(); }},
        {"pcurve", GCO_PCURVE, [] { return nurbs(); }},
        {"psurface", GCO_PSURFACE,
         [] {
             return create_psurface(802, 1, 1, 4, 2, kPts, 0.25, kKnots, kKnots, kOrigin, 1, 0, 1,
                                    0, 1, 128, 1);
         }},
        {"tcylinder", GCO_TCYLINDER,
         [] {
             GCO_String* dir = create_string(-1);
             GCO_Psurface* ps = create_psurface(-1);
             GCO_Tcyl* t = create_tcylinder(1100, 0.0, 2.0, GCO_STRING, &dir, GCO_PSURFACE, &ps);
             // Both inputs can go at once, as the surface keeps copies of its direction and its
             // generator.
             free_string(&dir);
             free_psurface(&ps);
             return t;
         }},
        {"srevolution", GCO_SREVOLUTION, [] { return create_srevolution(-1); }},
        {"rsurface", GCO_RSURFACE, [] { return create_rsurface(-1); }},
        {"design", GCO_DESIGN, [] { return create_design(900, "PART", 6, 11, 12, 25.4); }},
        {"espace", GCO_ESPACE,
         [] { return create_espace(1800, "AXIS", 1.0, 2.0, 3.0, 1.0, 1.0, 2.0, kAxes); }},
        {"plane", GCO_PLANE, [] { return create_plane(-1); }},
        {"vertex", GCO_VERTEX, [ids3] { return create_vertex(2300, kOrigin, 26, 3, ids3); }},
        {"edge", GCO_EDGE,
         [] {
             // One face for the two face slots of an edge. The second slot ends up as -1, which
             // the id tests rely on.
             const int32_t f[1] = {25}, v[2] = {23, 40};
             return create_edge(2200, 6, 1, f, v);
         }},
        {"face", GCO_FACE, [] { return two_loop_face(); }},
        {"brep", GCO_BREP,
         [] {
             // Shell sizes first, then all faces in a row: 2 + 1 = 3 ids, giving faces 25 and 26
             // to the first shell and 27 to the second.
             const int32_t nf[2] = {2, 1}, ids[3] = {25, 26, 27};
             return create_bsolid(2400, 1, 2, nf, ids);
         }},
        {"open solid", GCO_OPEN_SOLID,
         [] {
             // An open solid is built by the same routine with 0 in place of 1 and shares the
             // record kind "brep", yet it has a type code of its own and so needs its own row.
             const int32_t nf[1] = {1}, ids[1] = {25};
             return create_bsolid(2400, 0, 1, nf, ids);
         }},
        {"fsol", GCO_FSOL, [] { return two_facet_fsol(); }},
        {"cylinder", GCO_CYLINDER, [] { return create_cylinder(3002, 2.0, kOrigin); }},
        {"cone", GCO_CONE, [] { return create_cone(-1); }},
        {"sphere", GCO_SPHERE, [] { return create_sphere(3202, 2.0, kOrigin); }},
        {"torus", GCO_TORUS, [] { return create_torus(-1); }},
        {"detail", GCO_DETAIL,
         [] {
             const int32_t e[3] = {4, 5, 9};
             return create_detail(2700, 3, e);
         }},
        {"ditto", GCO_DITTO,
         [] {
             const double m[12] = {0, 1, 0, -1, 0, 0, 0, 0, 1, 5, 6, 7};
             return create_ditto(2710, 35, 1.5, m);
         }},
        {"dimension2", GCO_DIMENSION2, [] { return full_dimension2(); }},
        {"xhatch", GCO_XHATCH, [] { return two_boundary_xhatch(); }},
        {"cst", GCO_CST, [] { return two_point_cst(); }},
        {"comp_crv", GCO_COMP_CRV,
         [] {
             const int32_t ids[2] = {6, 3}, dirs[2] = {1, -1}, cont[2] = {0, 1};
             return create_comp_crv(3700, 2, ids, dirs, cont, 1, 0.01);
         }},
        {"group", GCO_GROUP,
         [] {
             const int32_t e[1] = {8};
             // A group is made by create_detail and uses the record kind "detail".
             return create_detail(2701, 1, e);
         }},
        {"view_3d", GCO_VIEW_3D, [] { return saved_view(); }},
        {"fsol2", GCO_FSOL2, [] { return grouped_fsol2(); }},
        {"material", GCO_MATERIAL, [] { return steel(); }},
        {"psol prism", GCO_PSOL, [] { return prism_psol(); }},
        {"psol shell", GCO_PSOL, [] { return shell_psol(); }},
        {"psol variable fillet", GCO_PSOL, [] { return variable_fillet_psol(); }},
        {"psol volume", GCO_PSOL,
         [] {
             GCO_Psol* p = create_psol(2600, PSOL_VOLUME);
             // For this primitive the union holds the id itself instead of a pointer. Code that
             // follows owned blocks must not treat the 26 as an address.
             p->prim.solid_id = 26;
             return p;
         }},
        {"psol plane", GCO_PSOL,
         [] {
             GCO_Psol* p = create_psol(2600, PSOL_PLANE);
             p->prim.plane = create_plane(-1);
             return p;
         }},
        {"csol", GCO_CSOL, [] { return two_op_csol(); }},
        {"sketch", GCO_SKETCH, [] { return small_sketch(); }},
        {"constraint", GCO_CONSTRAINT, [] { return two_curve_constraint(); }},
        {"expression", GCO_EXPRESSION,
         [] { return create_expression(3600, 0, "p1=40", 40.0, -1e20, 1e20); }},
        {"generator", GCO_KIND_GENERATOR,
         [] { return generator_of(GCO_PSURFACE, create_psurface(-1)); }},
    };
}

// Frees a record by its type code, whatever its C++ type. The pointer is taken by value, so the
// caller's own copy is stale afterwards.
void release(int type, void* record)
{
    // A generator has a record kind but gco_free_routine gives null for it, so it has to be freed
    // by name.
    if (type == GCO_KIND_GENERATOR) {
        GCO_Generator* g = static_cast<GCO_Generator*>(record);
        free_generator(&g);
        return;
    }
    // The free routine gets the address of the pointer and is expected to set it to null, which
    // the next line checks.
    gco_free_routine(type)(&record);
    EXPECT_EQ(record, nullptr);
}

// Every heap block a record owns, found through its field descriptors.
void owned_blocks(const Gco_Record_Kind* kind, const void* record, std::set<const void*>* out);

// Adds the blocks that hang on one field. It calls owned_blocks for nested records, which calls
// back here for each of their fields, so the whole tree is covered.
void owned_field_blocks(const Gco_Field& f, const void* record, std::set<const void*>* out)
{
    // These kinds keep their value inside the record. Reading their bytes as a pointer would give
    // a meaningless address, so they leave before the load below.
    bool inline_kind = f.kind == Gco_Field_Kind::value || f.kind == Gco_Field_Kind::id ||
                       f.kind == Gco_Field_Kind::signed_id ||
                       f.kind == Gco_Field_Kind::conditional_id ||
                       f.kind == Gco_Field_Kind::local || f.kind == Gco_Field_Kind::cache;
    if (inline_kind) return;
    const char* member = static_cast<const char*>(record) + f.offset;
    const void* p = *reinterpret_cast<const void* const*>(member);
    // An absent part owns nothing, whatever its kind.
    if (p == nullptr) return;
    switch (f.kind) {
    case Gco_Field_Kind::id_array:
    case Gco_Field_Kind::signed_id_array:
    case Gco_Field_Kind::array:
    case Gco_Field_Kind::text: out->insert(p); break;
    case Gco_Field_Kind::text_array:
        out->insert(p);
        // The texts are separate blocks from the array that lists them, and single entries may be
        // null.
        for (size_t i = 0; i < f.count(record); ++i)
            if (static_cast<char* const*>(p)[i] != nullptr)
                out->insert(static_cast<char* const*>(p)[i]);
        break;
    case Gco_Field_Kind::choice: {
        // Which member of the union counts depends on the record. No choice, or one that holds an
        // id in place as PSOL_VOLUME does, means that p is not a block and must not be followed.
        const Gco_Choice* choice = gco_chosen(f, record);
        if (choice == nullptr || choice->inline_id) break;
        out->insert(p);
        owned_blocks(choice->kind(), p, out);
        break;
    }
    case Gco_Field_Kind::record:
        out->insert(p);
        owned_blocks(f.sub_kind(), p, out);
        break;
    case Gco_Field_Kind::record_array: {
        out->insert(p);
        const void* const* each = static_cast<const void* const*>(p);
        // Here the array holds pointers, so each entry that is not null is a block of its own as
        // well as a record to walk.
        for (size_t i = 0; i < f.count(record); ++i)
            if (each[i] != nullptr) {
                out->insert(each[i]);
                owned_blocks(f.sub_kind(), each[i], out);
            }
        break;
    }
    case Gco_Field_Kind::elements:
        out->insert(p);
        // The elements lie one after the other inside the block p, so they are stepped by
        // element_size and not added themselves. For the facets of two_facet_fsol this gives the
        // facet block plus two loop arrays.
        for (size_t i = 0; i < f.count(record); ++i)
            owned_blocks(f.sub_kind(), static_cast<const char*>(p) + i * f.element_size, out);
        break;
    case Gco_Field_Kind::variant: {
        out->insert(p);
        // The nested record's type is a single byte elsewhere in the holding record, at
        // tag_offset, and it selects the field list to walk.
        int type = *reinterpret_cast<const char*>(static_cast<const char*>(record) + f.tag_offset);
        owned_blocks(gco_record_kind(type), p, out);
        break;
    }
    case Gco_Field_Kind::rows:
        out->insert(p);
        // Only the first row pointer is counted as a block: the rows are treated as lying in one
        // allocation that starts there.
        out->insert(static_cast<const void* const*>(p)[0]);
        break;
    case Gco_Field_Kind::cells: {
        out->insert(p);
        char letter = *(static_cast<const char*>(record) + f.tag_offset);
        const GCO_Value_Cell* cells = static_cast<const GCO_Value_Cell*>(p);
        // A cell owns something only under the letter 't'; under other letters the same bytes are
        // plain values. The "NAMES" parameter of steel adds three blocks: the cell array, "a" and
        // "bc".
        for (size_t i = 0; letter == 't' && i < f.count(record); ++i)
            if (cells[i].t != nullptr) out->insert(cells[i].t);
        break;
    }
    default: break;
    }
}

void owned_blocks(const Gco_Record_Kind* kind, const void* record, std::set<const void*>* out)
{
    // ASSERT_NE leaves by a plain return, which is why this function returns void and collects
    // through out.
    ASSERT_NE(kind, nullptr);
    for (size_t i = 0; i < kind->nfields; ++i) owned_field_blocks(kind->fields[i], record, out);
}

// Tells whether two records of the same type have any block in common, counting the records
// themselves. A shared block would be freed twice once both are released.
bool shares_block(int type, const void* a, const void* b)
{
    std::set<const void*> pa{a}, pb{b};
    owned_blocks(gco_record_kind(type), a, &pa);
    owned_blocks(gco_record_kind(type), b, &pb);
    for (const void* p : pa)
        if (pb.count(p) != 0) return true;
    return false;
}

} // namespace

TEST(GcoRecordLists, EveryKindRoundTripsThroughTheGeneratedCopyAndItsCopyRoutine)
{
    for (const Fixture& f : every_record()) {
        SCOPED_TRACE(f.what);
        void* original = f.make();
        ASSERT_NE(original, nullptr);
        // This copy is driven by the field list alone, while the one below goes through the
        // routine registered for the type. Both must match the original and share nothing with it.
        void* deep = gco_deep_copy_entity(f.type, original);
        ASSERT_NE(deep, nullptr);
        EXPECT_TRUE(gco_entity_equal(f.type, original, deep));
        EXPECT_FALSE(shares_block(f.type, original, deep));
        void* routine_copy = nullptr;
        // Nothing may be printed even for a type without a copy routine: that case is a silent
        // null and is skipped just below.
        EXPECT_EQ(out_of([&] { routine_copy = gco_copy_entity(f.type, original); }), "");
        if (routine_copy != nullptr) {
            EXPECT_TRUE(gco_entity_equal(f.type, original, routine_copy));
            EXPECT_FALSE(shares_block(f.type, original, routine_copy));
            release(f.type, routine_copy);
        }
        release(f.type, deep);
        release(f.type, original);
    }
}

TEST(GcoRecordLists, ComparisonSeesEveryOwnedPartAndIgnoresCachesAndWorkFields)
{
    GCO_Face* a = two_loop_face();
    GCO_Face* b = copy_face(&a);
    ASSERT_NE(b, nullptr);
    // Far below any drawing tolerance but still visible in a double near 1, so the comparison has
    // to be exact.
    b->edgecurve[0]->points[5] += 1e-12; // a nested pole
    EXPECT_FALSE(face_equal(a, b));
    // Taken from the original instead of subtracting the step again, which could leave a rounding
    // difference and spoil the later check for equality.
    b->edgecurve[0]->points[5] = a->edgecurve[0]->points[5];
    b->edgeptr[2] = 17; // the sign of a vertex loop
    EXPECT_FALSE(face_equal(a, b));
    b->edgeptr[2] = -17;
    EXPECT_TRUE(face_equal(a, b));
    free_face(&b);

    GCO_Psurface* ps = create_psurface(-1);
    GCO_Psurface* pc = copy_psurface(&ps);
    // Written through the row pointers, so the change also has to reach the poles that the
    // comparison reads.
    pc->rows[1][2] = 5.0; // a pole of the second row
    EXPECT_FALSE(psurface_equal(ps, pc));
    free_psurface(&pc);

    GCO_Edge* e = create_edge(2200, 6, 1, nullptr, nullptr);
    e->catia_curve[0] = 9; // written by the neutral file writer: not part of the record's value
    GCO_Edge* ec = copy_edge(&e);
    EXPECT_EQ(ec->catia_curve[0], 0);
    EXPECT_TRUE(edge_equal(e, ec));
    free_edge(&ec);
    free_edge(&e);

    GCO_Pcurve* p = nurbs();
    // A work field: the deep copy leaves it at 0, and the records still compare equal with 3 on
    // one side.
    p->spare_flags[0] = 3;
    GCO_Pcurve* deep = static_cast<GCO_Pcurve*>(gco_deep_copy_entity(GCO_PCURVE, p));
    EXPECT_EQ(deep->spare_flags[0], 0);
    EXPECT_TRUE(pcurve_equal(p, deep));
    free_pcurve(&deep);
    free_pcurve(&p);

    GCO_Material* m = steel();
    GCO_Material* mc = copy_material(&m);
    // Same length as the "bc" it replaces, so it fits the block; only the content of the text
    // differs.
    std::strcpy(mc->analysis[0]->item[1].t, "bd"); // a text value of a parameter
    EXPECT_FALSE(material_equal(m, mc));
    free_material(&mc);
    free_material(&m);
    free_psurface(&ps);
    free_face(&a);
}

TEST(GcoRecordLists, FaceWhoseEdgeCurveCannotBeCopiedGivesNoCopy)
{
    GCO_Face* face = two_loop_face();
    // Kept so that the array can be put back before the face is freed; otherwise free_face could
    // not reach it.
    double* knots = face->edgecurve[0]->knots;
    face->edgecurve[0]->knots = nullptr; // a NURBS curve without knots: its copy is refused
    // Starts out non-null, so the null checked below can only have come from copy_face.
    GCO_Face* copy = face;
    // The messages come innermost first: create_pcurve refuses the missing knots, then copy_pcurve
    // and copy_face each report that their part failed.
    EXPECT_EQ(out_of([&] { copy = copy_face(&face); }),
              gco_err(7, "create_pcurve", "NULL POINTER") +
                  gco_err(1, "copy_pcurve", "BAD OBJECT TYPE") +
                  gco_err(1, "copy_face", "BAD OBJECT TYPE"));
    EXPECT_EQ(copy, nullptr); // and nothing it made is left: the leak check sees to that
    face->edgecurve[0]->knots = knots;
    free_face(&face);
}

// A copy that runs out of memory at any point returns null and leaves nothing behind; with
// enough memory it is complete.
TEST(GcoRecordLists, CopyRunningOutOfMemoryAnywhereUnwinds)
{
    for (const Fixture& f : every_record()) {
        SCOPED_TRACE(f.what);
        void* original = f.make();
        for (bool routine : {false, true}) {
            auto attempt = [&] {
                return routine ? gco_copy_entity(f.type, original)
                               : gco_deep_copy_entity(f.type, original);
            };
            // A first run without a limit shows whether this type can be copied this way at all.
            // Only the registered routine may be absent, never the generated copy.
            void* full = nullptr;
            out_of([&] { full = attempt(); });
            if (full == nullptr) {
                EXPECT_TRUE(routine); // a type without a copy routine of its own
                continue;
            }
            release(f.type, full);
            int failures = 0;
            // The budget is the number of allocations that still succeed. It grows by one until a
            // copy comes out whole, so each allocation has its turn as the first to fail.
            // copy_fsol, which needs 5, fails for 0 to 4 and succeeds at 5.
            for (long budget = 0; budget < 200; ++budget) {
                void* copy = nullptr;
                out_of([&] {
                    gco_fail_allocations_after(budget);
                    copy = attempt();
                    // Lifts the limit inside the same step, before anything else runs, so that
                    // comparing and releasing the copy are not affected.
                    gco_fail_allocations_after(-1);
                });
                if (copy == nullptr) {
                    ++failures;
                    continue;
                }
                EXPECT_TRUE(gco_entity_equal(f.type, original, copy));
                release(f.type, copy);
                break;
            }
            // With a budget of 0 not even the record itself can be made. No failure at all would
            // mean that the limit had no effect.
            EXPECT_GE(failures, 1);
        }
        release(f.type, original);
    }
}

// Goes further than the general memory test by fixing the exact number of allocations. A new owned
// block in one of these records changes the count in its row.
TEST(GcoRecordLists, FacettedSolidCopiesAndCreatesUnwind)
{
    struct Case {
        const char* what;
        std::function<void*()> attempt;
        std::function<void(void*)> drop;
        int allocations; // of a complete result
    };
    // The lambdas below capture these pointers by reference, so both records have to live until
    // the last case has run.
    GCO_Fsol* fsol = two_facet_fsol();
    GCO_Fsol2* fsol2 = grouped_fsol2();
    const Case cases[] = {
        // record, points, facets, two loop arrays
        {"copy_fsol", [&] { return static_cast<void*>(copy_fsol(&fsol)); },
         [](void* p) { free_fsol(reinterpret_cast<GCO_Fsol**>(&p)); }, 5},
        // record, points, normals, facets, one loop array, ffac, one group, its facets
        {"copy_fsol2", [&] { return static_cast<void*>(copy_fsol2(&fsol2)); },
         [](void* p) { free_fsol2(reinterpret_cast<GCO_Fsol2**>(&p)); }, 8},
        {"create_fsol", [] { return static_cast<void*>(create_fsol(2851, 4, 2)); },
         [](void* p) { free_fsol(reinterpret_cast<GCO_Fsol**>(&p)); }, 3},
        {"create_fsol2", [] { return static_cast<void*>(create_fsol2(2861, 4, 2)); },
         [](void* p) { free_fsol2(reinterpret_cast<GCO_Fsol2**>(&p)); }, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (long budget = 0; budget < c.allocations; ++budget) {
            // Any non-null address will do: it shows that the null expected afterwards was really
            // returned by the attempt.
            void* made = &budget;
            out_of([&] {
                gco_fail_allocations_after(budget);
                made = c.attempt();
                gco_fail_allocations_after(-1);
            });
            EXPECT_EQ(made, nullptr) << budget;
        }
        // Exactly enough must succeed. With the loop above, which fails for each smaller budget,
        // this pins the count from both sides.
        gco_fail_allocations_after(c.allocations);
        void* made = c.attempt();
        gco_fail_allocations_after(-1);
        ASSERT_NE(made, nullptr);
        c.drop(made);
    }
    free_fsol(&fsol);
    free_fsol2(&fsol2);
}

namespace {

// One visit of the id walk in a form that can be compared and printed. It keeps the id as decoded
// next to the raw number: a vertex loop has id 17 with -17 stored, an empty edge entry id -1 with
// 0 stored.
struct Seen {
    std::string field;
    size_t index;
    int id;
    int32_t stored;
    bool operator==(const Seen& o) const
    {
        return std::tie(field, index, id, stored) == std::tie(o.field, o.index, o.id, o.stored);
    }
};

// Lets GoogleTest print readable entries when two lists differ.
std::ostream& operator<<(std::ostream& os, const Seen& s)
{
    return os << s.field << "[" << s.index << "] id " << s.id << " stored " << s.stored;
}

// Collects the walk over a record in visiting order, so the expected lists check the order as well
// as the ids. The walk must report success with 0.
std::vector<Seen> ids_of(int type, void* record)
{
    std::vector<Seen> seen;
    EXPECT_EQ(
        gco_visit_ids(type, record,
                      [&](const Gco_Id_Ref& ref) {
                          seen.push_back({ref.field->name, ref.index, gco_id_of(ref), *ref.value});
                      }),
        0);
    return seen;
}

} // namespace

TEST(GcoRecordLists, EveryGcoIdOfARecordIsVisitedThroughItsList)
{
    // In the order of every_record. The index counts within one array and starts again in each
    // nested record, so the prism shows curve_ids 0 and 1 for its first domain and 0 again for its
    // second. Empty slots of an edge or a face are listed with id -1.
    std::vector<std::pair<const char*, std::vector<Seen>>> want = {
        {"point", {}},
        {"conic", {}},
        {"string", {}},
        {"text", {}},
        {"dimension", {{"he_id", 0, 14, 14}}},
        {"drawing", {}}, // view ids are he_ids
        {"view", {}},
        {"pcurve", {}},
        {"psurface", {}},
        {"tcylinder", {}},
        {"srevolution", {}},
        {"rsurface", {}},
        {"design", {}},
        {"espace", {}},
        {"plane", {}},
        {"vertex",
         {{"solid", 0, 26, 26},
          {"edgelist", 0, 24, 24},
          {"edgelist", 1, 30, 30},
          {"edgelist", 2, 31, 31}}},
        {"edge",
         {{"curvid", 0, 6, 6},
          {"faceid", 0, 25, 25},
          {"faceid", 1, -1, -1},
          {"vertid", 0, 23, 23},
          {"vertid", 1, 40, 40}}},
        {"face",
         {{"solid", 0, 26, 26},
          {"surfid", 0, 7, 7},
          {"edgeptr", 0, 24, 24},
          {"edgeptr", 1, -1, 0},
          {"edgeptr", 2, 17, -17}}},
        {"brep", {{"faceid", 0, 25, 25}, {"faceid", 1, 26, 26}, {"faceid", 2, 27, 27}}},
        {"open solid", {{"faceid", 0, 25, 25}}},
        {"fsol", {}},
        {"cylinder", {}},
        {"cone", {}},
        {"sphere", {}},
        {"torus", {}},
        {"detail", {{"ents", 0, 4, 4}, {"ents", 1, 5, 5}, {"ents", 2, 9, 9}}},
        {"ditto", {{"detail_id", 0, 35, 35}}},
        // Only the graphics entries of entity kinds hold ids; lines and arcs hold coordinates.
        {"dimension2",
         {{"dim_graphics", 0, 6, 6}, {"dim_graphics", 0, 9, 9}, {"he_id", 0, 12, 12}}},
        {"xhatch", {{"ent_list", 0, 3, 3}, {"ent_list", 1, 7, 7}}},
        {"cst", {}},
        {"comp_crv", {{"curve_ids", 0, 6, 6}, {"curve_ids", 1, 3, 3}}},
        {"group", {{"ents", 0, 8, 8}}},
        {"view_3d", {}},
        {"fsol2", {}},
        {"material", {}},
        {"psol prism",
         {{"face_ids", 0, 40, 40},
          {"face_ids", 1, 41, 41},
          {"curve_ids", 0, 5, 5},
          {"curve_ids", 1, 6, 6},
          {"curve_ids", 0, 7, 7}}},
        {"psol shell", {{"face_ids", 0, 25, 25}, {"face_ids", 1, 27, 27}}},
        {"psol variable fillet", {{"edge_id", 0, 24, 24}}},
        {"psol volume", {{"prim", 0, 26, 26}}},
        {"psol plane", {}},
        // Operands above 0 only: 0 is none and -1 the result of operation 1.
        {"csol", {{"left", 0, 5, 5}, {"left", 0, 9, 9}, {"brep_ids", 0, 26, 26}}},
        {"sketch",
         {{"prim_ids", 0, 29, 29},
          {"geom_ids", 0, 3, 3},
          {"geom_ids", 1, 6, 6},
          {"dim2_ids", 0, 37, 37},
          {"exp_ids", 0, 42, 42},
          {"con_ids", 0, 40, 40}}},
        {"constraint", {{"geom_id", 0, 3, 3}, {"geom_id", 0, 6, 6}}},
        {"expression", {}},
        {"generator", {}},
    };
    std::vector<Fixture> fixtures = every_record();
    ASSERT_EQ(fixtures.size(), want.size());
    for (size_t i = 0; i < fixtures.size(); ++i) {
        // Both tables are matched by position; this stops at the first row where they are out of
        // step, before a record is held against the wrong list.
        ASSERT_STREQ(fixtures[i].what, want[i].first);
        SCOPED_TRACE(fixtures[i].what);
        void* record = fixtures[i].make();
        EXPECT_EQ(ids_of(fixtures[i].type, record), want[i].second);
        release(fixtures[i].type, record);
    }
    // The pointer passed is no record at all, so a type without a walkable list has to be refused
    // before anything is read from it.
    EXPECT_EQ(gco_visit_ids(GCO_KIND_HEADER, &fixtures, [](const Gco_Id_Ref&) {}), -1);
    EXPECT_EQ(gco_visit_ids(GCO_POINT, nullptr, [](const Gco_Id_Ref&) {}), -1);
}

TEST(GcoRecordLists, IdsRenumberedThroughTheWalkKeepTheirSigns)
{
    GCO_Face* face = two_loop_face();
    // Renumbering as a block copy does: every id named moves up by 100; none stays none.
    gco_visit_ids(GCO_FACE, face, [](const Gco_Id_Ref& ref) {
        // Empty slots read as -1 and are left out. For the vertex loop the stored -17 gives id 17,
        // becomes 117 and is written back as -117.
        if (gco_id_of(ref) >= 0) gco_set_id(ref, gco_id_of(ref) + 100);
    });
    EXPECT_EQ(face->solid, 126);
    EXPECT_EQ(face->surfid, 107);
    EXPECT_EQ(face->edgeptr[0], 124);
    EXPECT_EQ(face->edgeptr[1], 0);
    EXPECT_EQ(face->edgeptr[2], -117);
    free_face(&face);

    const int32_t f[1] = {25}, v[2] = {23, 40};
    GCO_Edge* edge = create_edge(2200, 6, 1, f, v);
    // No guard this time: the new id is given to each slot, and the empty faceid[1] must still be
    // -1 afterwards, so gco_set_id itself leaves such a slot alone.
    gco_visit_ids(GCO_EDGE, edge, [](const Gco_Id_Ref& ref) { gco_set_id(ref, 1); });
    EXPECT_EQ(edge->curvid, 1);
    EXPECT_EQ(edge->faceid[0], 1);
    EXPECT_EQ(edge->faceid[1], -1);
    EXPECT_EQ(edge->vertid[1], 1);
    free_edge(&edge);
}

TEST(GcoRecordLists, FieldWalkGivesKindsAndCountsOfOneRecord)
{
    GCO_Face* face = two_loop_face();
    std::vector<std::tuple<std::string, Gco_Field_Kind, size_t>> seen;
    gco_visit_fields(gco_record_kind(GCO_FACE), face, [&](const Gco_Field_Ref& ref) {
        seen.emplace_back(ref.field->name, ref.field->kind, ref.count);
        // The member handed to the visitor points into the record itself, at the field's offset,
        // and not to a copy.
        EXPECT_EQ(static_cast<char*>(ref.member),
                  reinterpret_cast<char*>(face) + ref.field->offset);
    });
    using K = Gco_Field_Kind;
    // Counts come from the record: nedges has one entry per loop, 2, while the three arrays beside
    // the edges have 2 + 1 = 3 each.
    std::vector<std::tuple<std::string, Gco_Field_Kind, size_t>> want = {
        {"record_type", K::value, 1}, {"solid", K::id, 1},
        {"surfid", K::id, 1},         {"ndom", K::value, 1},
        {"nedges", K::array, 2},      {"edgeptr", K::signed_id_array, 3},
        {"direction", K::array, 3},   {"edgecurve", K::record_array, 3},
        {"dirn", K::value, 1}};
    EXPECT_EQ(seen, want);
    const Gco_Field* fields = gco_record_kind(GCO_FACE)->fields;
    // Fields are picked by position, 7 being edgecurve in the list above. Inserting a field before
    // it shifts the numbers used here and below.
    EXPECT_STREQ(fields[7].sub_kind()->name, "pcurve");
    // The id walk passes over what can hold no id: the edge curves, the plain arrays.
    EXPECT_TRUE(fields[1].holds_ids && fields[5].holds_ids);
    EXPECT_FALSE(fields[4].holds_ids || fields[7].holds_ids);
    // A generator's record is known only when it is read.
    EXPECT_TRUE(gco_record_kind(GCO_TCYLINDER)->fields[3].holds_ids);
    free_face(&face);
}

TEST(GcoRecordLists, DispatchByEntityType)
{
    // What the dispatch should answer for a selection of types. Several types may share a kind, as
    // open_solid does with brep and group with detail, and a type may have a name but no kind.
    struct Row {
        int type;
        const char* name;
        const char* kind; // record kind, "" for none
        bool free, copy, slot_dump;
    } rows[] = {
        {GCO_EMPTY, "empty", "", false, false, false},
        {GCO_POINT, "point", "point", true, true, true},
        {GCO_TEXT, "text", "text", true, true, true},
        {GCO_DESIGN_INSTANCE, "design_instance", "", false, false, false},
        {GCO_RSURFACE, "rsurface", "rsurface", true, true, false},
        {GCO_DIMENSION, "dimension", "dimension", true, false, true},
        {GCO_DIMENSION2, "dimension2", "dimension2", true, true, true},
        {GCO_VIEW_3D, "view_3d", "view_3d", true, true, true},
        {GCO_DESIGN, "design", "design", true, true, false},
        {GCO_KIND_ATTRIBUTES, "attributes", "", false, false, false},
        {GCO_KIND_GENERATOR, "generator", "generator", false, false, false},
        {GCO_BREP, "brep", "brep", true, false, true},
        {GCO_OPEN_SOLID, "open_solid", "brep", true, false, true},
        {GCO_FSOL, "fsol", "fsol", true, true, true},
        {GCO_GROUP, "group", "detail", true, false, true},
        {GCO_ANALYSIS, "analysis", "", false, false, false},
        {GCO_MATERIAL, "material", "material", true, true, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_STREQ(gco_entity_type_name(r.type), r.name);
        const Gco_Record_Kind* kind = gco_record_kind(r.type);
        EXPECT_STREQ(kind != nullptr ? kind->name : "", r.kind);
        EXPECT_EQ(gco_free_routine(r.type) != nullptr, r.free);
        // Serves as an argument only for types without a copy routine, where the call has to
        // return null. Types that do have one are not tried, since their routine would read a
        // point as a larger or different record.
        GCO_Point p{GCO_POINT, 0, 0, 0};
        if (!r.copy) {
            EXPECT_EQ(gco_copy_entity(r.type, &p), nullptr);
        }
        EXPECT_EQ(gco_dump_routine(r.type) != nullptr, r.slot_dump);
    }
    // One below the range, one above it and the top value of a byte: lookups outside the table
    // give empty answers instead of reading past it.
    for (int outside : {-1, GCO_MAX_ENTITY_TYPE + 1, 255}) {
        EXPECT_STREQ(gco_entity_type_name(outside), "");
        EXPECT_EQ(gco_record_kind(outside), nullptr);
        EXPECT_EQ(gco_entity_type_flags(outside), 0u);
        EXPECT_EQ(gco_deep_copy_entity(outside, &outside), nullptr);
        // The same address on both sides counts as equal even when the type is unknown.
        EXPECT_TRUE(gco_entity_equal(outside, &outside, &outside));
    }
    // This type has no routine in the slot table above, but it does have one in the record lookup;
    // the two are separate.
    EXPECT_NE(gco_record_dump_routine(GCO_RSURFACE), nullptr);
    EXPECT_EQ(gco_entity_type_flags(GCO_CONIC), GCO_TYPE_CHECKED | GCO_TYPE_CURVE);
    EXPECT_EQ(gco_entity_type_flags(GCO_PLANE), GCO_TYPE_SURFACE);
    int surfaces = 0, curves = 0;
    // Starts one below the range and ends one above it, so the ends are asked too. Giving a type a
    // new surface or curve flag changes the totals below.
    for (int t = -1; t <= GCO_MAX_ENTITY_TYPE + 1; ++t) {
        surfaces += gco_type_is_surface(t);
        curves += gco_type_is_curve(t);
    }
    EXPECT_EQ(surfaces, 9);
    EXPECT_EQ(curves, 3);
    EXPECT_TRUE(gco_type_is_surface(GCO_RSURFACE) && gco_type_is_surface(GCO_TORUS));
    EXPECT_TRUE(gco_type_is_curve(GCO_PCURVE) && !gco_type_is_curve(GCO_POINT));
}

TEST(GcoRecordLists, ConditionalIdIsAnIdOnlyWhileItsKindFieldSaysSo)
{
    GCO_Dimension2* d = full_dimension2();
    // Reaches the graphics entries by position, 18 in the dimension2 list. The name check that
    // follows catches a list that has shifted.
    const Gco_Field* entry = gco_record_kind(GCO_DIMENSION2)->fields[18].sub_kind()->fields;
    EXPECT_STREQ(entry[2].name, "dim_graphics");
    EXPECT_EQ(entry[2].kind, Gco_Field_Kind::conditional_id);
    EXPECT_TRUE(entry[2].holds_ids);
    // Renumbering moves the conic and pcurve ids; the coordinates of the line and arc, whose
    // first 32 bits would read as a number, stay as they were.
    gco_visit_ids(GCO_DIMENSION2, d, [](const Gco_Id_Ref& ref) {
        // The descriptor says conditional_id, but the visitor already gets a plain id: the walk
        // settles the question from sub_type before it calls.
        EXPECT_EQ(ref.kind, Gco_Field_Kind::id);
        gco_set_id(ref, gco_id_of(ref) + 100);
    });
    EXPECT_EQ(d->graphics[2]->dim_graphics.dim_conic, 106);
    EXPECT_EQ(d->graphics[3]->dim_graphics.dim_pcurve, 109);
    EXPECT_EQ(d->graphics[0]->dim_graphics.dim_line.end.x, 10.0);
    EXPECT_EQ(d->graphics[1]->dim_graphics.dim_arc.origin.x, 1.0);
    EXPECT_EQ(d->datum[0]->he_id, 112);
    // The same bytes under another kind are no id: an fsol entry's id is, a line's is not.
    d->graphics[2]->sub_type = DIM2_GEOM_LINE;
    // The kind changes first, then the id is written over what were line coordinates.
    d->graphics[0]->sub_type = DIM2_GEOM_FSOL_3D;
    d->graphics[0]->dim_graphics.dim_fsol = 5;
    // In entry order: the former line now gives 5, the former conic is skipped although its bytes
    // still hold 106, and the pcurve keeps the 109 from the renumbering.
    std::vector<Seen> want = {
        {"dim_graphics", 0, 5, 5}, {"dim_graphics", 0, 109, 109}, {"he_id", 0, 112, 112}};
    EXPECT_EQ(ids_of(GCO_DIMENSION2, d), want);
    // Copied and compared as bytes whatever the kind.
    GCO_Dimension2* c = copy_dimension2(&d);
    EXPECT_TRUE(dimension2_equal(d, c));
    // Lies beyond the first 32 bits of the union, so a comparison that looked only at the part an
    // id occupies would miss it.
    c->graphics[1]->dim_graphics.dim_arc.end_angle = 2;
    EXPECT_FALSE(dimension2_equal(d, c));
    free_dimension2(&c);
    free_dimension2(&d);
}
