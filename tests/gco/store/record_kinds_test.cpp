// Every record kind of the store: create / copy / free without a leak, the wrong kind refused,
// the defaults of each mode, and list appends whose source is the list itself.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "gco/store/records.h"

namespace {

std::string out_of(const std::function<void()>& fn)
{
    testing::internal::CaptureStdout();
    fn();
    return testing::internal::GetCapturedStdout();
}

// The full report for code 1, compared character by character. bad_object("free_edge") gives a
// line break, then %GCO_ERR% 1 in Function [free_edge], then [BAD OBJECT TYPE] on a line of its
// own.
std::string bad_object(const std::string& routine)
{
    return "\n%GCO_ERR% 1 in Function [" + routine + "]\n [BAD OBJECT TYPE]\n";
}

// One row of the table that the tests loop over. The typed routines of a kind are hidden behind
// void pointers so that different kinds fit one type, and an empty copy or equal tells the tests
// to skip that step.
struct Kind {
    std::string name;   // routine suffix: copy_<name>, free_<name>
    int slot_type;      // entity type when the record sits in a slot; -1 for member records
    bool has_kind_code; // the record starts with record_type
    std::function<void*()> make;
    std::function<void*(void**)> copy;                   // empty when the kind has no copy
    std::function<bool(const void*, const void*)> equal; // empty when a copy differs by rule
    std::function<void(void**)> release;
};

// Wraps the typed routines of T in a Kind. T is named at each call, which lets lambdas convert to
// the function and function pointer parameters. The wrappers cast the void handle back to a handle
// of T without a check, so they must be given records of this kind, or ones the routine is
// expected to refuse by their kind code.
template <class T>
Kind kind(std::string name, int slot_type, std::function<T*()> make, T* (*copy)(T* const*),
          bool (*eq)(const T*, const T*), void (*release)(T**), bool has_kind_code = true)
{
    Kind k;
    k.name = std::move(name);
    k.slot_type = slot_type;
    k.has_kind_code = has_kind_code;
    k.make = [make] { return static_cast<void*>(make()); };
    // Without this test the wrapper would be a non-empty function around a null pointer, and the
    // tests, which only look at whether copy is set, would call it.
    if (copy != nullptr)
        k.copy = [copy](void** h) {
            return static_cast<void*>(copy(reinterpret_cast<T* const*>(h)));
        };
    if (eq != nullptr)
        k.equal = [eq](const void* a, const void* b) {
            return eq(static_cast<const T*>(a), static_cast<const T*>(b));
        };
    k.release = [release](void** h) { release(reinterpret_cast<T**>(h)); };
    return k;
}

// Eight points of four numbers, the fourth always 1. A 4 by 2 surface uses all 32 numbers, a curve
// of six points the first 24.
const double kPts[32] = {0, 0, 0, 1, 1, 1, 0, 1, 2, 0, 0, 1, 3, 1, 0, 1,
                         4, 0, 0, 1, 5, 1, 0, 1, 6, 0, 1, 1, 7, 1, 1, 1};
const double kKnots[8] = {0, 0, 0, 1, 2, 3, 3, 3};
const double kOrigin[3] = {1, 2, 3};
const double kExt[2] = {0.5, 2.5};
const double kAxes[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
const double kZ[3] = {0, 0, 1};
const double kX[3] = {1, 0, 0};

// A pcurve whose cache shares one array between two members.
GCO_Pcurve* pcurve_with_shared_cache()
{
    GCO_Pcurve* p = create_pcurve(700, 3, 6, kPts);
    auto* c = static_cast<Pcurve_Eval_Cache*>(std::calloc(1, sizeof(Pcurve_Eval_Cache)));
    c->distinct_count = 4;
    c->distinct_knots = static_cast<double*>(std::calloc(4, sizeof(double)));
    c->distinct_mults = static_cast<int32_t*>(std::calloc(4, sizeof(int32_t)));
    c->sample_count = 4;
    // Both members point at the same four doubles. Releasing the cache must free that array once:
    // freeing each member in turn would be a double free.
    c->sample_params = c->distinct_knots;
    c->samples = static_cast<double*>(std::calloc(24, sizeof(double)));
    p->eval_cache = c;
    return p;
}

// A psurface whose u cache holds 2n - 1 iso curves for n = 2 distinct knots.
GCO_Psurface* psurface_with_cache()
{
    GCO_Psurface* ps = create_psurface(800, 3, 1, 4, 2, kPts, 0.0);
    auto* c = static_cast<Psurface_Eval_Cache*>(std::calloc(1, sizeof(Psurface_Eval_Cache)));
    c->u_count = 2;
    c->u_knots = static_cast<double*>(std::calloc(2, sizeof(double)));
    c->u_mults = static_cast<int32_t*>(std::calloc(2, sizeof(int32_t)));
    c->u_iso_count = 3;
    c->u_iso_params = static_cast<double*>(std::calloc(3, sizeof(double)));
    c->u_iso_curves = static_cast<GCO_Pcurve**>(std::calloc(3, sizeof(GCO_Pcurve*)));
    // Each iso curve is a record of its own, so releasing the surface has to free three curves as
    // well as the array of pointers.
    for (int i = 0; i < 3; ++i) c->u_iso_curves[i] = create_pcurve(-1);
    c->v_iso_count = 1;
    c->v_iso_params = static_cast<double*>(std::calloc(1, sizeof(double)));
    // The one v curve pointer stays null, so the release must accept a counted curve that was
    // never made.
    c->v_iso_curves = static_cast<GCO_Pcurve**>(std::calloc(1, sizeof(GCO_Pcurve*)));
    ps->eval_cache = c;
    return ps;
}

GCO_Srev* srev_with_cache()
{
    GCO_Srev* s = create_srevolution(-1);
    auto* c = static_cast<Srev_Eval_Data*>(std::calloc(1, sizeof(Srev_Eval_Data)));
    c->count = 2;
    c->params = static_cast<double*>(std::calloc(2, sizeof(double)));
    c->circles = static_cast<GCO_Conic**>(std::calloc(2, sizeof(GCO_Conic*)));
    // Only the first of the two counted circles is made; the second stays null and must be passed
    // over on release.
    c->circles[0] = create_conic(-1);
    s->eval_cache = c;
    return s;
}

GCO_Tcyl* tcyl_with_cache()
{
    GCO_Tcyl* t = create_tcylinder(-1);
    auto* c = static_cast<Tcyl_Eval_Data*>(std::calloc(1, sizeof(Tcyl_Eval_Data)));
    c->count = 1;
    c->params = static_cast<double*>(std::calloc(1, sizeof(double)));
    c->points = static_cast<double*>(std::calloc(3, sizeof(double)));
    t->eval_cache = c;
    return t;
}

// Builds a generator around a curve and then releases the curve, so the generator must hold its
// own copy: if it kept the pointer, its later release would touch freed memory. type has to name
// the kind that T is, since the switch picks the release routine by type alone.
template <class T>
GCO_Generator* generator_of(int type, T* curve)
{
    GCO_Generator* g = create_generator(1200, type, &curve);
    void* held = curve;
    switch (type) {
    case GCO_POINT: free_point(reinterpret_cast<GCO_Point**>(&held)); break;
    case GCO_CONIC: free_conic(reinterpret_cast<GCO_Conic**>(&held)); break;
    case GCO_STRING: free_string(reinterpret_cast<GCO_String**>(&held)); break;
    case GCO_PCURVE: free_pcurve(reinterpret_cast<GCO_Pcurve**>(&held)); break;
    case GCO_PSURFACE: free_psurface(reinterpret_cast<GCO_Psurface**>(&held)); break;
    default: break;
    }
    return g;
}

// The table behind three of the tests. Nothing is created until a make function is called, so
// building the table leaves no records to release. Some kinds stand here several times, with
// different modes or inner data. As the first argument of a create routine, -1 asks for a default
// record.
std::vector<Kind> every_kind()
{
    return {
        kind<GCO_Point>(
            "point", GCO_POINT, [] { return create_point(100, 1.0, 2.0, 3.0); }, kw_copy_point,
            point_equal, free_point),
        kind<GCO_Point>(
            "point", GCO_POINT, [] { return create_point(101, kOrigin); }, kw_copy_point,
            point_equal, free_point),
        kind<GCO_Conic>(
            "conic", GCO_CONIC, [] { return create_conic(-1); }, copy_conic, conic_equal,
            free_conic),
        kind<GCO_Conic>(
            "conic", GCO_CONIC, [] { return create_conic(0); }, copy_conic, conic_equal,
            free_conic),
        kind<GCO_Conic>(
            "conic", GCO_CONIC, [] { return create_conic(200, kOrigin, 2.0, 0.0, 1.0, kAxes); },
            copy_conic, conic_equal, free_conic),
        kind<GCO_Conic>(
            "conic", GCO_CONIC,
            [] { return create_conic(206, kOrigin, 0.1, 3.0, 1.0, 0.0, 1.0, kAxes); }, copy_conic,
            conic_equal, free_conic),
        kind<GCO_Conic>(
            "conic", GCO_CONIC,
            [] { return create_conic(208, kOrigin, 0.1, 3.0, 0.0, 1.0, kAxes); }, copy_conic,
            conic_equal, free_conic),
        kind<GCO_String>(
            "string", GCO_STRING, [] { return create_string(-1); }, copy_string, string_equal,
            free_string),
        kind<GCO_String>(
            "string", GCO_STRING, [] { return create_string(0); }, copy_string, string_equal,
            free_string),
        kind<GCO_String>(
            "string", GCO_STRING,
            [] {
                // Mode 300 is followed by a point count of 2 and two points, 302 by the six
                // coordinates of a segment without a count, and 304 ends the list.
                return create_string(300, 2, 0.0, 0.0, 0.0, 1.0, 1.0, 1.0, 302, 0.0, 0.0, 0.0, 2.0,
                                     2.0, 2.0, 304);
            },
            copy_string, string_equal, free_string),
        // The default Bezier has no knots; its copy is rebuilt with them.
        kind<GCO_Pcurve>(
            "pcurve", GCO_PCURVE, [] { return create_pcurve(-1); }, copy_pcurve, nullptr,
            free_pcurve),
        kind<GCO_Pcurve>(
            "pcurve", GCO_PCURVE, [] { return create_pcurve(0); }, copy_pcurve, pcurve_equal,
            free_pcurve),
        kind<GCO_Pcurve>(
            "pcurve", GCO_PCURVE, [] { return create_pcurve(701, 3, 4, kPts); }, copy_pcurve,
            pcurve_equal, free_pcurve),
        kind<GCO_Pcurve>(
            "pcurve", GCO_PCURVE,
            [] {
                return create_pcurve(702, 3, 6, kPts, kKnots, kOrigin, 1, kExt, 1, 1, 1, 126, 1);
            },
            copy_pcurve, pcurve_equal, free_pcurve),
        kind<GCO_Pcurve>("pcurve", GCO_PCURVE, pcurve_with_shared_cache, copy_pcurve, pcurve_equal,
                         free_pcurve),
        kind<GCO_Comp_crv>(
            "comp_crv", GCO_COMP_CRV,
            [] {
                // The array lives on the stack only until the lambda returns, so the record must
                // copy it. The same holds for the other local arrays handed to create routines in
                // this table.
                const int32_t a[3] = {4, 5, 6};
                return create_comp_crv(3700, 3, a, a, a, 1, 0.01);
            },
            copy_comp_crv, comp_crv_equal, free_comp_crv),
        kind<GCO_Comp_crv>(
            "comp_crv", GCO_COMP_CRV,
            [] { return create_comp_crv(3700, 0, nullptr, nullptr, nullptr, 0, -1.0); },
            copy_comp_crv, comp_crv_equal, free_comp_crv),
        kind<GCO_Cst>(
            "cst", GCO_CST,
            [] {
                const int c[4] = {1, 111, 0, 0};
                const double v[13] = {1, 2, 3, 0, 0, 1, 1, 0, 0, 0.5, 7, 8, 9};
                return create_cst(2900, 2, 1, c, v);
            },
            copy_cst, cst_equal, free_cst),
        kind<GCO_Cst>(
            "cst", GCO_CST, [] { return create_cst(-1); }, copy_cst, cst_equal, free_cst),
        kind<GCO_Generator>(
            "generator", -1, [] { return create_generator(-1); }, copy_generator, generator_equal,
            free_generator),
        kind<GCO_Generator>(
            "generator", -1, [] { return create_generator(0); }, copy_generator, generator_equal,
            free_generator),
        kind<GCO_Generator>(
            "generator", -1, [] { return generator_of(GCO_CONIC, create_conic(-1)); },
            copy_generator, generator_equal, free_generator),
        kind<GCO_Generator>(
            "generator", -1, [] { return generator_of(GCO_STRING, create_string(-1)); },
            copy_generator, generator_equal, free_generator),
        kind<GCO_Generator>(
            "generator", -1, [] { return generator_of(GCO_PCURVE, create_pcurve(-1)); },
            copy_generator, generator_equal, free_generator),
        kind<GCO_Generator>(
            "generator", -1, [] { return generator_of(GCO_PSURFACE, create_psurface(-1)); },
            copy_generator, generator_equal, free_generator),
        kind<GCO_Psurface>(
            "psurface", GCO_PSURFACE, [] { return create_psurface(-1); }, copy_psurface,
            psurface_equal, free_psurface),
        kind<GCO_Psurface>(
            "psurface", GCO_PSURFACE, [] { return create_psurface(0); }, copy_psurface,
            psurface_equal, free_psurface),
        kind<GCO_Psurface>("psurface", GCO_PSURFACE, psurface_with_cache, copy_psurface,
                           psurface_equal, free_psurface),
        kind<GCO_Psurface>(
            "psurface", GCO_PSURFACE,
            [] {
                GCO_Psurface* p = create_psurface(802, 1, 1, 4, 2, kPts, 0.25, kKnots, kKnots,
                                                  kOrigin, 1, 0, 1, 0, 1, 128, 1);
                p->degenerate_code = 6;
                p->partial_degeneracy = 5;
                return p;
            },
            copy_psurface, psurface_equal, free_psurface),
        kind<GCO_Tcyl>("tcylinder", GCO_TCYLINDER, tcyl_with_cache, copy_tcylinder, tcylinder_equal,
                       free_tcylinder),
        kind<GCO_Tcyl>(
            "tcylinder", GCO_TCYLINDER, [] { return create_tcylinder(0); }, copy_tcylinder,
            tcylinder_equal, free_tcylinder),
        kind<GCO_Srev>("srevolution", GCO_SREVOLUTION, srev_with_cache, copy_srevolution,
                       srevolution_equal, free_srevolution),
        kind<GCO_Srev>(
            "srevolution", GCO_SREVOLUTION, [] { return create_srevolution(0); }, copy_srevolution,
            srevolution_equal, free_srevolution),
        kind<GCO_Rsurface>(
            "rsurface", GCO_RSURFACE, [] { return create_rsurface(-1); }, copy_rsurface,
            rsurface_equal, free_rsurface),
        kind<GCO_Rsurface>(
            "rsurface", GCO_RSURFACE, [] { return create_rsurface(0); }, copy_rsurface,
            rsurface_equal, free_rsurface),
        kind<GCO_Plane>(
            "plane", GCO_PLANE,
            [] { return create_plane(2500, 0.0, 0.0, 1.0, 2.0, kOrigin, kX, kZ); }, copy_plane,
            plane_equal, free_plane),
        kind<GCO_Cylinder>(
            "cylinder", GCO_CYLINDER, [] { return create_cylinder(3002, 2.0, kOrigin); },
            copy_cylinder, cylinder_equal, free_cylinder),
        kind<GCO_Cone>(
            "cone", GCO_CONE, [] { return create_cone(3102, 2.0, 0.5, kOrigin); }, copy_cone,
            cone_equal, free_cone),
        kind<GCO_Sphere>(
            "sphere", GCO_SPHERE, [] { return create_sphere(3202, 2.0, kOrigin); }, copy_sphere,
            sphere_equal, free_sphere),
        kind<GCO_Torus>(
            "torus", GCO_TORUS, [] { return create_torus(3302, 2.0, 0.5, kOrigin); }, copy_torus,
            torus_equal, free_torus),
        kind<GCO_Vertex>(
            "vertex", GCO_VERTEX,
            [] {
                const int32_t e[3] = {3, 4, 5};
                return create_vertex(2300, kOrigin, 1, 3, e);
            },
            copy_vertex, vertex_equal, free_vertex),
        kind<GCO_Vertex>(
            "vertex", GCO_VERTEX, [] { return create_vertex(0); }, copy_vertex, vertex_equal,
            free_vertex),
        kind<GCO_Edge>(
            "edge", GCO_EDGE,
            [] {
                const int32_t f[2] = {3, 4};
                return create_edge(2200, 9, 2, f, f);
            },
            copy_edge, edge_equal, free_edge),
        kind<GCO_Face>(
            "face", GCO_FACE,
            [] {
                // Two loops of 2 and 1 edges make up the three edges asked for, so edgeptr runs
                // from 0 to 2.
                GCO_Face* f = create_face(2100, 1, 2, 2, 3, -1);
                f->nedges[0] = 2;
                f->nedges[1] = 1;
                f->edgeptr[0] = 5;
                f->edgeptr[1] = 6;
                f->edgeptr[2] = -7;
                f->direction[1] = -1;
                // The face owns this curve from here on: nothing else in the test releases it, so
                // free_face has to.
                f->edgecurve[1] = create_pcurve(700, 3, 4, kPts);
                return f;
            },
            copy_face, face_equal, free_face),
        kind<GCO_Face>(
            "face", GCO_FACE, [] { return create_face(2100, 0, 0, 0, 0, 1); }, copy_face,
            face_equal, free_face),
        kind<GCO_Brep>(
            "brep", GCO_BREP,
            [] {
                const int32_t nf[2] = {2, 1}, ids[3] = {4, 5, 6};
                return create_bsolid(2400, 1, 2, nf, ids);
            },
            nullptr, nullptr, free_brep),
        kind<GCO_Brep>(
            "brep", GCO_OPEN_SOLID, [] { return create_bsolid(-1); }, nullptr, nullptr, free_brep),
        kind<GCO_Fsol>(
            "fsol", GCO_FSOL,
            [] {
                GCO_Fsol* s = create_fsol(2851, 3, 2);
                // Each loop is stored as its length followed by its indices: 3 then 0 1 2, and 2
                // then 0 1, seven numbers in all. nloops is negative here, and its absolute value
                // is the number of loops.
                const int32_t l[7] = {3, 0, 1, 2, 2, 0, 1};
                s->facets[0].nloops = -2;
                s->facets[0].loops = static_cast<int32_t*>(std::malloc(sizeof l));
                std::memcpy(s->facets[0].loops, l, sizeof l);
                return s;
            },
            copy_fsol, fsol_equal, free_fsol),
        kind<GCO_Fsol2>(
            "fsol2", GCO_FSOL2,
            [] {
                GCO_Fsol2* s = create_fsol2(2861, 3, 1);
                const int32_t l[4] = {3, 0, 1, 2};
                s->facets[0].nloops = 1;
                s->facets[0].loops = static_cast<int32_t*>(std::malloc(sizeof l));
                std::memcpy(s->facets[0].loops, l, sizeof l);
                s->nfaces = 2;
                // An array of pointers to separately allocated entries. The first lists one facet
                // and the second none, so copy and release meet both an array and a null pointer.
                s->ffac = static_cast<Face_facets**>(std::calloc(2, sizeof(Face_facets*)));
                for (int i = 0; i < 2; ++i) {
                    s->ffac[i] = static_cast<Face_facets*>(std::calloc(1, sizeof(Face_facets)));
                    s->ffac[i]->face_id = 10 + i;
                }
                s->ffac[0]->nfacets = 1;
                s->ffac[0]->facets = static_cast<int32_t*>(std::calloc(1, sizeof(int32_t)));
                return s;
            },
            copy_fsol2, fsol2_equal, free_fsol2),
        kind<GCO_Design>(
            "design", GCO_DESIGN, [] { return create_design(900, "PART", 6, 11, 12, 25.4); },
            copy_design, design_equal, free_design),
        kind<GCO_Design>(
            "design", GCO_DESIGN, [] { return create_design(0); }, copy_design, design_equal,
            free_design),
        kind<GCO_Espace>(
            "espace", GCO_ESPACE, [] { return create_espace(-1); }, copy_espace, espace_equal,
            free_espace),
        kind<GCO_Espace>(
            "espace", GCO_ESPACE, [] { return create_espace(0); }, copy_espace, espace_equal,
            free_espace),
        kind<GCO_Detail>(
            "detail", GCO_DETAIL,
            [] {
                const int32_t e[2] = {3, 4};
                return create_detail(2700, 2, e);
            },
            copy_detail, detail_equal, free_detail),
        kind<GCO_Detail>(
            "detail", GCO_GROUP,
            [] {
                // The group is copied and released by the detail routines, but its row passes no
                // comparison: its copy is not expected to equal the source.
                const int32_t e[2] = {3, 4};
                return create_detail(2701, 2, e);
            },
            copy_detail, nullptr, free_detail),
        kind<GCO_Ditto>(
            "ditto", GCO_DITTO,
            [] {
                const double m[12] = {0, 1, 0, -1, 0, 0, 0, 0, 1, 5, 6, 7};
                return create_ditto(2710, 3, 1.5, m);
            },
            copy_ditto, ditto_equal, free_ditto),
        kind<GCO_Text>(
            "text", GCO_TEXT,
            [] {
                GCO_Text* t = create_text(500, 2, 1.0, 2.0, 3.0, 'c', 'm', 1, 'n', 5.0, 1.0, 0.0,
                                          3.0, 0.0, 1.5, 0.1, 3, "Helvetica");
                // Two lines, as many as the 2 passed to create_text. The second has no characters
                // and a null array, which the release must accept.
                t->string = static_cast<Text_Line*>(std::calloc(2, sizeof(Text_Line)));
                t->string[0].nchars = 2;
                t->string[0].gco_chars = static_cast<int32_t*>(std::calloc(2, sizeof(int32_t)));
                return t;
            },
            nullptr, nullptr, free_text),
        kind<GCO_Material>(
            "material", GCO_MATERIAL,
            [] {
                const char* texts[2] = {"a", "bc"};
                GCO_Material_parameter* p[2] = {
                    create_material_parameter(3601, 'k', 1, "NAMES", 't', 2, texts),
                    create_material_parameter(-1)};
                // p[1] is passed twice and both parameters are released right after, so the
                // material must hold its own copies; sharing would free the same parameter more
                // than once.
                GCO_Material* m = create_material(3501, "steel", "metal", 1, 2, p, 1, &p[1]);
                free_material_parameter(&p[0]);
                free_material_parameter(&p[1]);
                return m;
            },
            copy_material, material_equal, free_material),
        kind<GCO_Material>(
            "material", GCO_MATERIAL,
            [] {
                GCO_Material_parameter* p =
                    create_material_parameter(3601, 'u', 2, "D", 'd', 1, kOrigin);
                return create_material(3502, "x", "y", 0, 0, nullptr, 1, &p);
            },
            copy_material, material_equal, free_material),
        kind<GCO_Material_parameter>(
            "material_parameter", -1,
            [] {
                // A parameter is copied by create_material_parameter in mode 3602, given the
                // source record, so a small lambda gives that call the shape of a copy routine.
                const char* texts[1] = {"t"};
                return create_material_parameter(3601, 'k', 1, "N", 't', 1, texts);
            },
            [](GCO_Material_parameter* const* h) { return create_material_parameter(3602, *h); },
            material_parameter_equal, free_material_parameter, false),
        kind<GCO_Header>(
            "entity_header", -1,
            [] { return create_entity_header(600, 25, 7, 'v', 'y', 'n', 'g'); }, copy_entity_header,
            [](const GCO_Header* a, const GCO_Header* b) {
                // Headers are compared byte for byte, so the copy has to repeat every byte, any
                // padding included.
                return std::memcmp(a, b, sizeof *a) == 0;
            },
            free_entity_header, false),
        kind<GCO_Attributes>(
            "attributes", -1,
            [] {
                return create_attributes(1900, 2, 1001, 'k', "TAG", 't', 2, "A", "BC", 1002, 'u',
                                         "COLOUR", 'i', 2, 3, 4);
            },
            copy_attributes, attributes_equal, free_attributes, false),
        kind<GCO_Relations>(
            "relations", -1, [] { return create_relations(1700, 2, 1022, 'k', 5, 1024, 'u', 1); },
            copy_relations, relations_equal, free_relations, false),
    };
}

} // namespace

// Makes, copies, compares and releases one record for each row of the table. Nothing here counts
// memory: a leak or a double free shows when the test runs under a tool such as AddressSanitizer.
TEST(GcoRecordKinds, CreateCopyFreeEveryKindWithoutLeak)
{
    for (Kind& k : every_kind()) {
        SCOPED_TRACE(k.name);
        void* rec = k.make();
        ASSERT_NE(rec, nullptr);
        if (k.copy) {
            void* copy = nullptr;
            EXPECT_EQ(out_of([&] { copy = k.copy(&rec); }), "");
            ASSERT_NE(copy, nullptr);
            EXPECT_NE(copy, rec);
            if (k.equal) {
                EXPECT_TRUE(k.equal(rec, copy));
            }
            // The copy is released first. Anything it still shared with rec would then be freed
            // again with rec below.
            EXPECT_EQ(out_of([&] { k.release(&copy); }), "");
            EXPECT_EQ(copy, nullptr);
        }
        EXPECT_EQ(out_of([&] { k.release(&rec); }), "");
        EXPECT_EQ(rec, nullptr);
    }
}

// Frees records the way a block does, slot by slot with their headers and lists, instead of
// calling each release routine directly.
TEST(GcoRecordKinds, EveryKindFreedThroughItsSlot)
{
    GCO_Block b{nullptr, 0, 0, -1};
    std::vector<Kind> kinds = every_kind();
    // The slots filled below come to kinds.size() + 1: ten rows of the table have a slot_type of
    // -1 and stay out, while six drafting and five feature records are added. Compare that sum
    // with the room made here before adding another record.
    ASSERT_EQ(expand_gco_block(&b, (int)kinds.size()), 0);
    for (Kind& k : kinds) {
        if (k.slot_type < 0) continue;
        GCO_Data& s = b.gco_data[b.num_ents++];
        s.header = create_entity_header(601, k.slot_type, 0, 0, 0, 0, 0);
        s.entity = k.make();
        // Each of these slots gets an attribute list and a relation list of its own; sharing one
        // between slots would free it twice.
        s.attributes = create_attributes(1900, 1, 1001, 'k', "TAG", 't', 1, "X");
        s.relations = create_relations(1700, 1, 1022, 'k', 1);
    }
    // Drafting records, made whole, are released with their slot too.
    GCO_Dimension* older = static_cast<GCO_Dimension*>(std::calloc(1, sizeof(GCO_Dimension)));
    older->record_type = GCO_DIMENSION;
    std::pair<int, void*> drafting[] = {
        {GCO_DIMENSION, older},          {GCO_DRAWING, create_drawing(-1)},
        {GCO_VIEW, create_view(-1)},     {GCO_DIMENSION2, create_dimension2(-2)},
        {GCO_XHATCH, create_xhatch(-1)}, {GCO_VIEW_3D, create_view_3d(-1)}};
    for (auto [type, record] : drafting) {
        GCO_Data& s = b.gco_data[b.num_ents++];
        s.header = create_entity_header(601, type, 0, 0, 0, 0, 0);
        s.entity = record;
    }
    // Records of the feature kinds are released with their slot too.
    for (int type : {29, 30, 40, 41, 42}) {
        GCO_Data& s = b.gco_data[b.num_ents++];
        s.header = create_entity_header(601, type, 0, 0, 0, 0, 0);
        s.entity = std::calloc(1, 256); // as large as any of these records, all zero
        static_cast<int32_t*>(s.entity)[0] = type;
    }
    // A record refused by its release routine would print a report, so the empty output speaks for
    // all the slots at once.
    EXPECT_EQ(out_of([&] { EXPECT_EQ(free_gco_block(&b), 0); }), "");
    EXPECT_EQ(b.gco_data, nullptr);
}

// Hands the copy and release routines a record of the wrong kind. They must tell by the
// record_type at its start, print code 1 and leave the record alone.
TEST(GcoRecordKinds, RecordOfAnotherKindIsRefusedWithCode1)
{
    for (Kind& k : every_kind()) {
        // Kinds without a leading type have nothing to tell a foreign record by, and their
        // routines would read it as one of their own.
        if (!k.has_kind_code) continue;
        SCOPED_TRACE(k.name);
        // A point everywhere, a conic where a point is expected.
        void* foreign = k.name == "point" ? static_cast<void*>(create_conic(-1))
                                          : static_cast<void*>(create_point(-1));
        void* held = foreign;
        if (k.copy) {
            // Starts as a non-null address, so the null seen below must come from the call.
            void* copy = &held;
            EXPECT_EQ(out_of([&] { copy = k.copy(&held); }),
                      bad_object((k.name == "point" ? "kw_copy_" : "copy_") + k.name));
            EXPECT_EQ(copy, nullptr);
        }
        EXPECT_EQ(out_of([&] { k.release(&held); }), bad_object("free_" + k.name));
        EXPECT_EQ(held, foreign);
        // The refused record is still whole and still belongs to the test, so it is released here
        // with the routine of its real kind.
        if (k.name == "point") {
            GCO_Conic* c = static_cast<GCO_Conic*>(foreign);
            free_conic(&c);
        } else {
            GCO_Point* p = static_cast<GCO_Point*>(foreign);
            free_point(&p);
        }
    }
    // Through a slot whose header says edge while its record is a vertex: refused, not misfreed.
    GCO_Data slot{-1,      -1,      create_entity_header(601, GCO_EDGE, 0, 0, 0, 0, 0),
                  nullptr, nullptr, create_vertex(-1)};
    // The header's type picks the routine, and the record's own type is what that routine checks:
    // GCO_EDGE leads to free_edge, which refuses the vertex and leaves it in the slot.
    EXPECT_EQ(out_of([&] { free_gco_entity(&slot, 0); }), bad_object("free_edge"));
    ASSERT_NE(slot.entity, nullptr);
    // With the header changed to match, the same call releases the vertex and clears the slot. The
    // header is not released with it, which is why it is freed last.
    slot.header->entity_type = GCO_VERTEX;
    free_gco_entity(&slot, 0);
    EXPECT_EQ(slot.entity, nullptr);
    free_entity_header(&slot.header);
}

// The defaults are compared exactly and not within a tolerance, down to the bytes of the point
// arrays. Several calls have a mode or arguments that cannot be honoured, and they must still give
// back a record that can be released.
TEST(GcoRecordKinds, ModeDefaults)
{
    GCO_Pcurve* z = create_pcurve(-1);
    // Four points of four numbers: (0,0,0), (1,1,0), (1,0,0) and (1,-1,0), each followed by a 1.
    // The surface below is checked against them again as its first row.
    const double want[16] = {0, 0, 0, 1, 1, 1, 0, 1, 1, 0, 0, 1, 1, -1, 0, 1};
    EXPECT_EQ(z->kind, 'z');
    EXPECT_EQ(z->degree, 2);
    EXPECT_EQ(z->npoints, 4);
    EXPECT_EQ(std::memcmp(z->points, want, sizeof want), 0);
    EXPECT_EQ(z->knots, nullptr);
    GCO_Pcurve* e = create_pcurve(0);
    EXPECT_TRUE(e->kind == 0 && e->points == nullptr && e->knots == nullptr && e->degree == 0);
    free_pcurve(&z);
    free_pcurve(&e);

    GCO_Psurface* ps = create_psurface(-1);
    EXPECT_EQ(ps->kind, 'z');
    EXPECT_TRUE(ps->degree_u == 3 && ps->degree_v == 1 && ps->ncols == 4 && ps->nrows == 2);
    // The same four points with the third coordinate raised from 0 to 1.
    const double row2[16] = {0, 0, 1, 1, 1, 1, 1, 1, 1, 0, 1, 1, 1, -1, 1, 1};
    EXPECT_EQ(std::memcmp(ps->rows[0], want, sizeof want), 0);
    EXPECT_EQ(std::memcmp(ps->rows[1], row2, sizeof row2), 0);
    // The rows lie in one array: 4 columns of 4 numbers put the second row 16 doubles after the
    // first.
    EXPECT_EQ(ps->rows[1], ps->rows[0] + 16);
    free_psurface(&ps);

    GCO_Plane* pl = create_plane(0);
    EXPECT_TRUE(pl->c == 1.0 && pl->uvec.x == 1.0 && pl->vvec.y == 1.0 && pl->d == 0.0);
    free_plane(&pl);
    GCO_Plane* odd = nullptr;
    // The call is reported with code 2, yet the caller gets a plane with default axes back and has
    // to release it.
    EXPECT_EQ(out_of([&] { odd = create_plane(2501); }),
              "\n%GCO_ERR% 2 in Function [create_plane]\n [BAD ARGUMENT SENT TO CREATELIB]\n");
    ASSERT_NE(odd, nullptr);
    EXPECT_TRUE(odd->c == 1.0 && odd->uvec.x == 1.0 && odd->vvec.y == 1.0);
    free_plane(&odd);

    GCO_Tcyl* t = create_tcylinder(0);
    EXPECT_TRUE(t->high_bound == 1.0 && t->directrix == nullptr && t->generator == nullptr);
    free_tcylinder(&t);
    GCO_Srev* sr = create_srevolution(-1);
    // A full turn, 2 pi. In the next check index 4 is the second coordinate of the second point,
    // at three numbers a point.
    EXPECT_EQ(sr->end_angle, 6.283185307179586);
    EXPECT_EQ(sr->axis->sections[0].points[4], 1.0);
    free_srevolution(&sr);
    GCO_Cone* cone = create_cone(-1);
    EXPECT_EQ(cone->cone_angle, 0.7853981633974483);
    free_cone(&cone);
    GCO_Torus* torus = create_torus(-1);
    EXPECT_TRUE(torus->major_radius == 1.0 && torus->minor_radius == 0.1 &&
                torus->centre_vector.z == 1.0);
    free_torus(&torus);

    GCO_Text* tx = create_text(-1);
    EXPECT_TRUE(tx->params.justification == 'l' && tx->params.vjustification == 'b' &&
                tx->params.mirror == 'n' && tx->params.height == 4.0 && tx->params.width == 2.5 &&
                tx->params.line_spacing == 1.5 && tx->orient.m[2][2] == 1.0 &&
                tx->string == nullptr);
    free_text(&tx);
    // The font name is cut to 19 characters: of the 26 letters A to S remain, still ended by a
    // zero.
    GCO_Text* tl = create_text(500, 0, 0.0, 0.0, 0.0, 'l', 'b', 0, 'n', 1.0, 1.0, 0.0, 1.0, 0.0,
                               1.0, 0.0, 2, "ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    EXPECT_STREQ(tl->font_name, "ABCDEFGHIJKLMNOPQRS");
    EXPECT_EQ(tl->orient.m[0][0], 1.0);
    free_text(&tl);

    GCO_Espace* es = nullptr;
    out_of([&] { es = create_espace(1801); });
    EXPECT_TRUE(es->name == nullptr && es->mapping.m[0][0] == 0.0);
    free_espace(&es);

    GCO_Edge* bad_edge = nullptr;
    // One face is announced but both arrays are null. The record comes back with curvid 0 instead
    // of 5 and nface 0 instead of 1, so a later loop over the faces has no null array to read.
    out_of([&] { bad_edge = create_edge(2201, 5, 1, nullptr, nullptr); });
    EXPECT_TRUE(bad_edge->record_type == GCO_EDGE && bad_edge->curvid == 0 && bad_edge->nface == 0);
    free_edge(&bad_edge);
    GCO_Face* f = create_face(-1);
    EXPECT_TRUE(f->dirn == 1 && f->nedges == nullptr);
    free_face(&f);
    GCO_Fsol2* f2 = create_fsol2(2861, 1, 2);
    EXPECT_TRUE(f2->facets[1].facet_type == -1 && f2->facets[1].face_id == -1 &&
                f2->facets[1].reserved == -1 && f2->facets[1].colour == 0x01000000 &&
                f2->nfaces == 0);
    free_fsol2(&f2);
}

// Copying a curve or surface whose knots are gone must stop with reports and a null result before
// a knot is read.
TEST(GcoRecordKinds, NurbsWithoutKnotsIsRefusedNotOverRead)
{
    GCO_Pcurve* p = create_pcurve(702, 3, 6, kPts, kKnots, kOrigin, 0, kExt, 0, 0, 0, 0, 0);
    // Kept so that the array can be put back before the release; otherwise free_pcurve would not
    // find it and it would leak.
    double* knots = p->knots;
    p->knots = nullptr;
    GCO_Pcurve* copy = p;
    // The two reports, in this order, show how the copy works: copy_pcurve goes through
    // create_pcurve, which reports the null pointer with code 7, and copy_pcurve then reports its
    // own failure with code 1.
    EXPECT_EQ(out_of([&] { copy = copy_pcurve(&p); }),
              "\n%GCO_ERR% 7 in Function [create_pcurve]\n [NULL POINTER]\n" +
                  bad_object("copy_pcurve"));
    EXPECT_EQ(copy, nullptr);
    p->knots = knots;
    free_pcurve(&p);

    GCO_Psurface* ps =
        create_psurface(802, 1, 1, 4, 2, kPts, 0.0, kKnots, kKnots, kOrigin, 0, 0, 0, 0, 0, 0, 0);
    double* uk = ps->uknots;
    // Only the u knots are taken away and the v knots remain, so one missing array is enough for a
    // refusal.
    ps->uknots = nullptr;
    GCO_Psurface* pc = nullptr;
    EXPECT_EQ(out_of([&] { pc = copy_psurface(&ps); }),
              "\n%GCO_ERR% 7 in Function [create_psurface]\n [NULL POINTER]\n" +
                  bad_object("copy_psurface"));
    EXPECT_EQ(pc, nullptr);
    ps->uknots = uk;
    free_psurface(&ps);
}

// Source and target are the same list here. Growing the array can move it, so an append that went
// on reading the source through the old address would use freed memory, and one that read the
// count again while appending would not stop at the right row.
TEST(GcoRecordKinds, ListAppendsFromThemselves)
{
    GCO_Attributes* a =
        create_attributes(1900, 2, 1001, 'k', "TAG", 't', 1, "FRONT", 7, 'u', "N", 'i', 1, 9);
    modify_attributes(&a, 'c', &a);
    ASSERT_EQ(a->count, 4);
    EXPECT_STREQ(a->rows[2].values[0].t, "FRONT");
    // Each row owns its text; a shared one would be freed twice with the list.
    EXPECT_NE(a->rows[2].values[0].t, a->rows[0].values[0].t);
    // The source row lies inside the array being grown. Row 1 has code 7 and value 9, and so must
    // the new row 4.
    modify_attributes(&a, 'e', &a->rows[1]);
    ASSERT_EQ(a->count, 5);
    EXPECT_EQ(a->rows[4].code, 7);
    EXPECT_EQ(a->rows[4].values[0].i, 9);
    free_attributes(&a);

    GCO_Relations* r = create_relations(1700, 2, 1022, 'k', 5, 1023, 'u', 6);
    // Two entries doubled give four. Entry 3 is the copy of entry 1, hence the 6 below.
    modify_relations(&r, 999, &r);
    ASSERT_EQ(r->count, 4);
    EXPECT_EQ(r->entries[3].value, 6);
    modify_relations(&r, 1001, &r->entries[0]);
    ASSERT_EQ(r->count, 5);
    EXPECT_EQ(r->entries[4].code, 1022);
    free_relations(&r);
}

// Counts that do not fit a signed 16-bit number, whose largest value is 32767, must be refused and
// not wrapped. Both 40000 and 32768, the first one too large, are tried.
TEST(GcoRecordKinds, StringSixteenBitCountsRefused)
{
    // There are only two points, so the routine has to refuse the count of 40000 before it reads
    // them, or it would run past the array.
    const double pts[6] = {0, 0, 0, 1, 1, 1};
    GCO_String* s = nullptr;
    EXPECT_EQ(out_of([&] { s = create_string(301, 40000, pts, 304); }),
              "\n%GCO_ERR% 2 in Function [create_string]\n [BAD ARGUMENT SENT TO CREATELIB]\n");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->nsections, 0);
    EXPECT_EQ(out_of([&] { modify_string(&s, 1, 32768, pts); }),
              "\n%GCO_ERR% 3 in Function [modify_string]\n [BAD ARGUMENT SENT TO MODIFYLIB]\n");
    EXPECT_EQ(s->nsections, 0);
    modify_string(&s, 1, 2, pts);
    ASSERT_EQ(s->nsections, 1);
    s->nsections = 32767; // full: one more section would wrap the count
    EXPECT_EQ(out_of([&] { modify_string(&s, 1, 2, pts); }),
              "\n%GCO_ERR% 3 in Function [modify_string]\n [BAD ARGUMENT SENT TO MODIFYLIB]\n");
    EXPECT_EQ(s->nsections, 32767);
    // The true count is restored before the release, as just one section exists and free_string
    // must not look for 32767.
    s->nsections = 1;
    free_string(&s);
}
