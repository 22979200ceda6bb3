// The solid tolerance analysis on small solids: the attributes of an exact
// unit cube, of one with a vertex moved off its surfaces, edge classes and
// sides, reruns, and the refit of sharp edges.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "fixer/core/tolerance_analysis.h"
#include "fixer/core/tolerance_tables.h"
#include "gco/attributes/named_attributes.h"
#include "gco/store/attributes.h"
#include "geometry/analysis/analysis_attributes.h"
#include "runtime/settings.h"
#include "tests/support/fixer/fixer_fixtures.h"
#include "tests/support/geometry/geom1_fixtures.h"

using namespace fixer_test;

namespace {

// The real values of every row with the code, row after row.
std::vector<std::vector<double>> real_rows(Model& m, int id, int code)
{
    std::vector<std::vector<double>> rows;
    int row = -1;
    if (find_attribute(m.slots(), id, code, &row) != 0) return rows;
    do {
        int c = 0, n = 0;
        char type = 0;
        get_attribute_info(m.slots(), id, row, &c, &type, &n);
        if (c != code || type != 'd') continue;
        std::vector<double> v(n);
        get_double_attribute_values(m.slots(), id, row, &n, v.data());
        rows.push_back(v);
    } while (find_next_attribute(m.slots(), id, code, &row) == 0);
    return rows;
}

int row_count(Model& m, int id, int code)
{
    GCO_Attributes* list = m[id].attributes;
    int n = 0;
    for (int i = 0; list && i < list->count; ++i) n += list->rows[i].code == code;
    return n;
}

double real_value(Model& m, int id, int code)
{
    double v = -1.0;
    EXPECT_EQ(first_real_attribute(&m.b, id, code, &v), 0) << "code " << code << " on " << id;
    return v;
}

int int_value(Model& m, int id, int code)
{
    int v = -1;
    EXPECT_EQ(first_int_attribute(&m.b, id, code, &v), 0) << "code " << code << " on " << id;
    return v;
}

const double kHalfPi = 2.0 * std::atan(1.0);

} // namespace

TEST(CheckViewerTols, AnExactUnitCube)
{
    Model m;
    Box box;
    box.build(m);
    ASSERT_EQ(check_viewer_tols(&m.b, 0, 0.1, 0.1, 0.1), 0);
    for (int v : box.v) {
        EXPECT_NEAR(real_value(m, v, ATTR_VERTEX_TOL), 0.0, 1e-12);
        EXPECT_NEAR(real_value(m, v, ATTR_VERTEX_CURVE_TOL), 0.0, 1e-12);
    }
    for (int e : box.edges) {
        EXPECT_NEAR(real_value(m, e, ATTR_EDGE_TOL), 0.0, 1e-12);
        EXPECT_NEAR(real_value(m, e, ATTR_FACE_EDGE_TOL), 0.0, 1e-12);
        EXPECT_NEAR(real_value(m, e, ATTR_EDGE_CURVE_LENGTH), 1.0, 1e-12);
        EXPECT_EQ(int_value(m, e, ATTR_EDGE_TYPE_AND_FORM), EDGE_FORM_SHARP);
    }
    for (int f : box.faces) {
        const auto angles = real_rows(m, f, ATTR_FACE_EDGE_ANGLES);
        ASSERT_EQ(angles.size(), 1u);
        ASSERT_EQ(angles[0].size(), 4u);
        for (double a : angles[0]) EXPECT_NEAR(a, kHalfPi, 1e-9);
        for (int code : {ATTR_FACE_SLIVER_WIDTH, ATTR_FACE_EDGE_EDGE_WIDTH,
                         ATTR_FACE_SELF_INTERSECT, ATTR_FACE_MIN_WIDTH, ATTR_FACE_SPLIT_DOMAINS})
            EXPECT_EQ(row_count(m, f, code), 0) << code;
    }
}

TEST(CheckViewerTols, AVertexMovedOffItsSurfacesAndCurves)
{
    // Vertex 0 moved 1e-3 along x: 1e-3 from the left face and from the y and
    // z edges, still on the x edge. A squared distance would give 1e-6.
    Model m;
    Box box;
    box.build(m);
    m.rec<GCO_Vertex>(box.v[0])->org.x = 1e-3;
    ASSERT_EQ(check_viewer_tols(&m.b, 0, 0.1, 0.1, 0.1), 0);
    EXPECT_NEAR(real_value(m, box.v[0], ATTR_VERTEX_TOL), 1.02e-3, 1e-12);
    EXPECT_NEAR(real_value(m, box.v[0], ATTR_VERTEX_CURVE_TOL), 1.02e-3, 1e-12);
    EXPECT_NEAR(real_value(m, box.v[7], ATTR_VERTEX_TOL), 0.0, 1e-12);
    // The x edge from vertex 0 is a vertex 1e-3 shorter along its curve.
    EXPECT_NEAR(real_value(m, box.edge_between(m, 0, 1), ATTR_EDGE_CURVE_LENGTH), 1.0 - 1e-3,
                1e-12);
}

TEST(CheckViewerTols, ARerunLeavesOneRowOfEach)
{
    Model m;
    Box box;
    box.build(m);
    for (int run = 0; run < 2; ++run) ASSERT_EQ(check_viewer_tols(&m.b, 0, 0.1, 0.1, 0.1), 0);
    const int e = box.edges[0], v = box.v[0], f = box.faces[0];
    for (int code :
         {ATTR_EDGE_TOL, ATTR_FACE_EDGE_TOL, ATTR_EDGE_CURVE_LENGTH, ATTR_EDGE_TYPE_AND_FORM})
        EXPECT_EQ(row_count(m, e, code), 1) << code;
    for (int code : {ATTR_VERTEX_TOL, ATTR_VERTEX_CURVE_TOL}) EXPECT_EQ(row_count(m, v, code), 1);
    EXPECT_EQ(row_count(m, f, ATTR_FACE_EDGE_ANGLES), 1);
    remove_viewer_tol_attributes(&m.b, 0);
    for (int id : {e, v, f}) EXPECT_TRUE(!m[id].attributes || m[id].attributes->count == 0) << id;
}

TEST(CheckViewerTols, NotASolidOrASolidWithoutFaces)
{
    Model m;
    Box box;
    box.build(m);
    EXPECT_EQ(check_viewer_tols(&m.b, box.faces[0], 0.1, 0.1, 0.1), -1);
    EXPECT_EQ(check_viewer_tols(&m.b, 9999, 0.1, 0.1, 0.1), -1);
    EXPECT_EQ(improve_edge_tolerances(&m.b, box.faces[0], 0.1, 1), -1);
    Model empty;
    const int32_t none = 0;
    empty.put(0, GCO_BREP, create_bsolid(2400, 0, 1, &none, &none));
    EXPECT_EQ(check_viewer_tols(&empty.b, 0, 0.1, 0.1, 0.1), 0);
    EXPECT_TRUE(!empty[0].attributes || empty[0].attributes->count == 0);
}

TEST(CheckViewerTols, EdgeTypeAndFormFromClassAndSides)
{
    // Two flat patches of z = 0 side by side: (u, v) -> (u, v, 0) on [0,1]^2,
    // and (u, v) -> (1 + v, u, 0), so their shared edge x = 1 is the umax
    // side of the first and the vmin side of the second: tangent, 123. The
    // other edges have one face each: 1000 + their side on it.
    Model m;
    const std::vector<double> K{0, 1};
    const int s1 = m.add(GCO_PSURFACE, make_net(1, 1, K, K, [](int i, int j) {
                             return std::vector<double>{1.0 * j, 1.0 * i, 0};
                         }));
    const int s2 = m.add(GCO_PSURFACE, make_net(1, 1, K, K, [](int i, int j) {
                             return std::vector<double>{1.0 + i, 1.0 * j, 0};
                         }));
    const int a = m.vertex(0, 0, 0), b = m.vertex(1, 0, 0), c = m.vertex(1, 1, 0),
              d = m.vertex(0, 1, 0), e = m.vertex(2, 0, 0), f = m.vertex(2, 1, 0);
    const int ab = m.line_edge(a, b), bc = m.line_edge(b, c), cd = m.line_edge(c, d),
              da = m.line_edge(d, a), be = m.line_edge(b, e), ef = m.line_edge(e, f),
              fc = m.line_edge(f, c);
    const int left = m.face(s1, {4}, {ab, bc, cd, da});
    const int right = m.face(s2, {4}, {be, ef, fc, bc}, {1, 1, 1, -1});
    m.link();
    m.solid({left, right}, GCO_OPEN_SOLID);
    ASSERT_EQ(check_viewer_tols(&m.b, 0, 0.1, 0.1, 0.1), 0);
    const struct {
        int edge, form;
    } cases[] = {{bc, EDGE_FORM_TANGENT + 10 * EDGE_SIDE_UMAX + EDGE_SIDE_VMIN},
                 {ab, EDGE_FORM_ONE_FACE + EDGE_SIDE_VMIN},
                 {cd, EDGE_FORM_ONE_FACE + EDGE_SIDE_VMAX},
                 {da, EDGE_FORM_ONE_FACE + EDGE_SIDE_UMIN},
                 {be, EDGE_FORM_ONE_FACE + EDGE_SIDE_UMIN},
                 {ef, EDGE_FORM_ONE_FACE + EDGE_SIDE_VMAX}};
    for (const auto& c : cases) EXPECT_EQ(int_value(m, c.edge, ATTR_EDGE_TYPE_AND_FORM), c.form);
    EXPECT_EQ(int_value(m, bc, ATTR_EDGE_TYPE_AND_FORM), 123);
    // One-face edges get no surface-to-surface tolerance.
    EXPECT_EQ(row_count(m, ab, ATTR_FACE_EDGE_TOL), 0);
    EXPECT_EQ(row_count(m, bc, ATTR_FACE_EDGE_TOL), 1);
}

TEST(CheckViewerTols, PartlyTangentEdgesAndFacesOfManyEntries)
{
    // A flat patch (u, v) -> (u, v, 0) and a twisted one (1 + u, v,
    // 0.05 u (v - 0.5)) share the edge x = 1: sharp at its ends, tangent at
    // its middle, so partly tangent, on umax of the first and umin of the
    // second: 221. The first face also holds six vertex loops: ten entries,
    // more than the seven edges + 2.
    Log_Capture log;
    progress_log.debug_on = 1;
    Model m;
    const std::vector<double> K{0, 1};
    const int s1 = m.add(GCO_PSURFACE, make_net(1, 1, K, K, [](int i, int j) {
                             return std::vector<double>{1.0 * j, 1.0 * i, 0};
                         }));
    const int s2 = m.add(GCO_PSURFACE, make_net(1, 1, K, K, [](int i, int j) {
                             return std::vector<double>{1.0 + j, 1.0 * i, 0.05 * j * (i - 0.5)};
                         }));
    const int a = m.vertex(0, 0, 0), b = m.vertex(1, 0, 0), c = m.vertex(1, 1, 0),
              d = m.vertex(0, 1, 0), e = m.vertex(2, 0, -0.025), f = m.vertex(2, 1, 0.025);
    std::vector<int> loops;
    for (int k = 1; k <= 6; ++k) loops.push_back(-m.vertex(0.1 * k, 0.1 * k, 0));
    const int ab = m.line_edge(a, b), bc = m.line_edge(b, c), cd = m.line_edge(c, d),
              da = m.line_edge(d, a), be = m.line_edge(b, e), ef = m.line_edge(e, f),
              fc = m.line_edge(f, c);
    std::vector<int> entries{ab, bc, cd, da};
    entries.insert(entries.end(), loops.begin(), loops.end());
    const int left = m.face(s1, {4, 1, 1, 1, 1, 1, 1}, entries);
    const int right = m.face(s2, {4}, {be, ef, fc, bc}, {1, 1, 1, -1});
    m.link();
    m.solid({left, right}, GCO_OPEN_SOLID);
    ASSERT_EQ(check_viewer_tols(&m.b, 0, 0.1, 0.1, 0.1), 0);
    EXPECT_EQ(int_value(m, bc, ATTR_EDGE_TYPE_AND_FORM),
              EDGE_FORM_PART_TANGENT + 10 * EDGE_SIDE_UMAX + EDGE_SIDE_UMIN);
    EXPECT_TRUE(log.has("INFO : check_viewer_tols values realloc from 9 to 10\n"));
    EXPECT_EQ(real_rows(m, left, ATTR_FACE_EDGE_ANGLES)[0].size(), 10u);
    // The vertex loops' vertices are measured too, and a rerun replaces their
    // rows as well.
    EXPECT_NEAR(real_value(m, -loops[2], ATTR_VERTEX_TOL), 0.0, 1e-12);
    ASSERT_EQ(check_viewer_tols(&m.b, 0, 0.1, 0.1, 0.1), 0);
    EXPECT_EQ(row_count(m, -loops[2], ATTR_VERTEX_TOL), 1);
    EXPECT_EQ(row_count(m, -loops[2], ATTR_VERTEX_CURVE_TOL), 1);
}

TEST(CheckViewerTols, IdsFromTheFileAreCheckedAgainstTheBlock)
{
    // Ids beyond the block in an edge's curve, a face entry, a vertex's edge
    // list and a vertex loop: the analysis measures what it can and reads no
    // slot outside the block (the sanitizers watch).
    Model m;
    Box box;
    box.build(m);
    const int far = m.b.num_ents + 1000;
    m.rec<GCO_Edge>(box.edges[0])->curvid = far;
    m.rec<GCO_Vertex>(box.v[7])->edgelist[0] = -far;
    GCO_Face* top = m.rec<GCO_Face>(box.faces[1]);
    top->edgeptr[2] = far;
    GCO_Face* loop = make_face(m.rec<GCO_Face>(box.faces[0])->surfid, {4, 1},
                               {box.edges[0], box.edges[1], box.edges[2], box.edges[3], -far});
    m.put(m.next, GCO_FACE, loop);
    GCO_Brep* solid = m.rec<GCO_Brep>(0);
    solid->faceid[5] = m.next++;
    EXPECT_LT(check_viewer_tols(&m.b, 0, 0.1, 0.1, 0.1), 0);
    EXPECT_EQ(row_count(m, box.edges[0], ATTR_EDGE_CURVE_LENGTH), 0);
    EXPECT_EQ(row_count(m, box.edges[5], ATTR_EDGE_CURVE_LENGTH), 1);
    EXPECT_EQ(improve_edge_tolerances(&m.b, 0, 0.0, 1), 0);
    EXPECT_EQ(remove_viewer_tol_attributes(&m.b, 0), 0);
}

TEST(ImproveEdgeTolerances, RefitsSharpEdgesAboveTheLimitOnly)
{
    // The unit cube measured, then EDGE_TOL and EDGE_TYPE_AND_FORM set by
    // hand on four edges: only a sharp edge of two faces above the limit has
    // its curve refitted (a string made a pcurve) and its line in the
    // progress file; one at the limit, one tangent and one of a single face
    // keep their strings.
    Log_Capture log;
    Model m;
    Box box;
    box.build(m);
    ASSERT_EQ(check_viewer_tols(&m.b, 0, 0.1, 0.1, 0.1), 0);
    const struct {
        int edge;
        double tol;
        int form;
        bool one_face, refit;
    } cases[] = {{box.edges[0], 0.2, EDGE_FORM_SHARP, false, true},
                 {box.edges[1], 0.1, EDGE_FORM_SHARP, false, false},
                 {box.edges[2], 0.2, 123, false, false},
                 {box.edges[3], 0.2, EDGE_FORM_SHARP, true, false}};
    for (const auto& c : cases) {
        delete_first_attribute(&m.b, c.edge, ATTR_EDGE_TOL);
        delete_first_attribute(&m.b, c.edge, ATTR_EDGE_TYPE_AND_FORM);
        add_named_double_attribute(m.slots(), c.edge, ATTR_EDGE_TOL, ATTR_EDGE_TOL_NAME, c.tol);
        add_named_int_attribute(m.slots(), c.edge, ATTR_EDGE_TYPE_AND_FORM,
                                ATTR_EDGE_TYPE_AND_FORM_NAME, c.form);
        if (c.one_face) m.rec<GCO_Edge>(c.edge)->nface = 1;
    }
    ASSERT_EQ(improve_edge_tolerances(&m.b, 0, 0.1, 1), 0);
    for (const auto& c : cases) {
        const int curve = m.rec<GCO_Edge>(c.edge)->curvid;
        EXPECT_EQ(m.type(curve), c.refit ? GCO_PCURVE : GCO_STRING) << c.edge;
        EXPECT_EQ(log.has("Edge " + std::to_string(c.edge) + " tolerance improved from 0.200000"),
                  c.refit)
            << c.edge;
    }
    // The attribute is left for the next analysis, so a second run refits the
    // edge again; in the XML progress file its line is an element of its own.
    EXPECT_EQ(real_value(m, box.edges[0], ATTR_EDGE_TOL), 0.2);
    const std::string line =
        "Edge " + std::to_string(box.edges[0]) + " tolerance improved from 0.200000 to 0.000000";
    EXPECT_EQ(log.text(), line + "\n");
    progress_log.xml_mode = 1;
    ASSERT_EQ(improve_edge_tolerances(&m.b, 0, 0.1, 1), 0);
    progress_log.xml_mode = 0;
    EXPECT_EQ(log.text(), line + "\n<kw_info> " + line + " </kw_info>\n");
}

namespace {

// The cylinder of radius r about z as a surface of revolution or as a
// tabulated cylinder of a full circle along z.
void* swept_cylinder(int type, double r)
{
    if (type == GCO_SREVOLUTION)
        return srev_about_z(GCO_STRING, line_string(r, 0, 0, r, 0, 10), 0.0, 8 * std::atan(1.0));
    GCO_Conic* arc = geom1_test::make_conic('a', r, 0, 0, 8 * std::atan(1.0));
    GCO_String* line = line_string(0, 0, 0, 0, 0, 10);
    GCO_Tcyl* t = create_tcylinder(1100, 0.0, 1.0, GCO_STRING, &line, GCO_CONIC, &arc);
    free_conic(&arc);
    free_string(&line);
    return t;
}

} // namespace

TEST(RefitEdgeToFaces, APlaneAndASweptCylinderGetTheExactSection)
{
    // A rough arc between the plane z = 4 and the cylinder of radius 2 about
    // z becomes the circle of radius 2, for either kind of swept surface. An
    // edge of one face, or of a face whose surface slot is empty, is not
    // refitted.
    const double r = 2.0, h = 4.0;
    for (int type : {GCO_SREVOLUTION, GCO_TCYLINDER}) {
        Model m;
        const double O[3] = {0, 0, h}, U[3] = {1, 0, 0}, V[3] = {0, 1, 0};
        const int plane = m.add(GCO_PLANE, create_plane(2500, 0.0, 0.0, 1.0, -h, O, U, V));
        const int swept = m.add(type, swept_cylinder(type, r));
        const int a = m.vertex(r * std::cos(0.3), r * std::sin(0.3), h),
                  b = m.vertex(r * std::cos(2.0), r * std::sin(2.0), h);
        const double centre[3] = {0.02, -0.01, h};
        const int edge =
            m.edge(GCO_CONIC, geom1_test::make_conic('a', 1.1, 0, 0.1, 1.3, centre), a, b);
        const int lone = m.line_edge(a, b);
        m.face(plane, {1}, {edge});
        m.face(swept, {2}, {edge, lone});
        m.link();
        ASSERT_EQ(refit_edge_to_faces(&m.b, edge, 1e-6), 0) << type;
        const GCO_Conic* c = m.rec<GCO_Conic>(m.rec<GCO_Edge>(edge)->curvid);
        EXPECT_EQ(c->type, 'a');
        EXPECT_NEAR(c->hmajor, r, 1e-12) << type;
        EXPECT_EQ(refit_edge_to_faces(&m.b, lone, 1e-6), -1);
        m.rec<GCO_Edge>(edge)->faceid[1] = 9999;
        EXPECT_EQ(refit_edge_to_faces(&m.b, edge, 1e-6), -1);
        EXPECT_EQ(refit_edge_to_faces(&m.b, a, 1e-6), -1);
    }
}
