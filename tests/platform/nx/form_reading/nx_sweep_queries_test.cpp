// The SWP104 sweeps as a history reader asks them: made extrusions, revolutions, sweeps and tubes
// answer their curves (a sketch's for a sketch), texts as their expressions read now, trim faces
// found again and direction, each query only its own kinds; refusals and injected failures hand
// nothing out; sweeps as data given by their fixture, checked, saved and reopened in another
// process, and the part loader's checks of their records.
#include "tests/platform/nx/form_reading/nx_form_reading_fixture.h"

#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf_datums.h"
#include "platform/nx/nx_uf_history.h"
#include "platform/nx/nx_uf_sweep_reading.h"
#include "tests/platform/nx/nx_child.h"
#include "tests/support/scratch_dir.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace nx_form_test;

// The UF calls take char* even for texts they only read. The texts given here are mostly literals,
// which must not be written to.
char* text(const char* t)
{
    return const_cast<char*>(t);
}

// Keeps a null pointer apart from an empty text: null gives the bare word null, an empty text
// gives two quotes.
std::string or_null(const char* t)
{
    return t == nullptr ? "null" : std::string("\"") + t + "\"";
}

// A null array gives an empty vector whatever the count says, so a refused query can be read in
// the same way as a successful one.
std::vector<tag_t> tags(const tag_t* t, int n)
{
    return t == nullptr ? std::vector<tag_t>() : std::vector<tag_t>(t, t + n);
}

// What UF_MODL_ask_sweep_curves answered.
struct Curves {
    int status = -1;
    std::vector<tag_t> profile, guides;
    // False when a count of 0 comes with an array that is not null.
    bool null_when_empty = true;
};

// The tags are copied before the arrays are freed, so the result owns all it holds. Four lines and
// no guides give np = 4 and ng = 0, and null_when_empty then stays true only if g is null.
Curves ask_curves(tag_t f)
{
    Curves c;
    int np = -1, ng = -1;
    tag_t *p = nullptr, *g = nullptr;
    c.status = UF_MODL_ask_sweep_curves(f, &np, &p, &ng, &g);
    c.profile = tags(p, np);
    c.guides = tags(g, ng);
    c.null_when_empty = (np != 0 || p == nullptr) && (ng != 0 || g == nullptr);
    UF_free(p);
    UF_free(g);
    return c;
}

// What UF_MODL_ask_extrusion or _ask_revolution answered (a revolution has no taper).
struct Swept {
    int status = -1;
    std::vector<tag_t> objects;
    // Tells whether a trim record was handed out at all. A record may be there and still hold no
    // objects, as after the deletion of a trim plane.
    bool trimmed = false;
    std::vector<tag_t> trim_objects;
    int trim_option = -1;
    std::vector<std::string> texts; // taper (extrusion), limits, offsets: quoted or null
    // The arrays start at 9, which the tests do not expect as an answer, so an output that was not
    // written shows.
    double region[3] = {9, 9, 9};
    int region_specified = -1, solid = -1;
    // Filled by ask_revolution alone. For an extrusion it stays 9,9,9, and describe_sweeps prints
    // it so.
    double axis_point[3] = {9, 9, 9};
    double direction[3] = {9, 9, 9};
};

// The record owns its object array, so the array is freed first, while the record can still be
// read. Without a record the option stays -1 and the list empty.
void take_trim(UF_MODL_SWEEP_TRIM_object_p_t trim, Swept* s)
{
    s->trimmed = trim != nullptr;
    if (trim == nullptr) return;
    s->trim_objects = tags(trim->trim_objects, trim->trim_count);
    s->trim_option = trim->trim_option;
    UF_free(trim->trim_objects);
    UF_free(trim);
}

Swept ask_extrusion(tag_t f)
{
    Swept s;
    int n = -1;
    tag_t* objects = nullptr;
    UF_MODL_SWEEP_TRIM_object_p_t trim = nullptr;
    char* taper = nullptr;
    char *limits[2] = {}, *offsets[2] = {};
    s.status = UF_MODL_ask_extrusion(f, &n, &objects, &trim, &taper, limits, offsets, s.region,
                                     &s.region_specified, &s.solid, s.direction);
    s.objects = tags(objects, n);
    UF_free(objects);
    take_trim(trim, &s);
    // Null texts are stored too, so the places stay fixed: taper 0, start 1, end 2, offsets 3 and
    // 4. A test can then name the end limit as texts[2].
    for (char* t : {taper, limits[0], limits[1], offsets[0], offsets[1]}) {
        s.texts.push_back(or_null(t));
        UF_free(t);
    }
    return s;
}

Swept ask_revolution(tag_t f)
{
    Swept s;
    int n = -1;
    tag_t* objects = nullptr;
    UF_MODL_SWEEP_TRIM_object_p_t trim = nullptr;
    char *limits[2] = {}, *offsets[2] = {};
    s.status = UF_MODL_ask_revolution(f, &n, &objects, &trim, limits, offsets, s.region,
                                      &s.region_specified, &s.solid, s.axis_point, s.direction);
    s.objects = tags(objects, n);
    UF_free(objects);
    take_trim(trim, &s);
    // With no taper the places move down by one against an extrusion: start 0, end 1, offsets 2
    // and 3.
    for (char* t : {limits[0], limits[1], offsets[0], offsets[1]}) {
        s.texts.push_back(or_null(t));
        UF_free(t);
    }
    return s;
}

// The three texts are the taper and two parameters. What the two hold depends on the feature: a
// tube's two limits or the two offsets of an extrusion along a path.
struct Parms {
    int status = -1;
    std::vector<std::string> texts;
};

// The edit flag can be set so that a test can pass one the query refuses. The texts are stored
// even then, which shows that a refusal hands none out.
Parms ask_parms(tag_t f, int edit = NX_PARMS_EDIT)
{
    Parms p;
    char *taper = nullptr, *l1 = nullptr, *l2 = nullptr;
    p.status = UF_MODL_ask_sweep_parms(f, edit, &taper, &l1, &l2);
    for (char* t : {taper, l1, l2}) {
        p.texts.push_back(or_null(t));
        UF_free(t);
    }
    return p;
}

// The values start at 9, so the zeros after a refused query show that it clears its outputs.
struct Direction {
    int status = -1;
    double point[3] = {9, 9, 9}, direction[3] = {9, 9, 9};
};

Direction ask_direction(tag_t f)
{
    Direction d;
    d.status = UF_MODL_ask_sweep_direction(f, d.point, d.direction);
    return d;
}

// Quotes the expected texts as or_null quotes the answered ones. The word null is left bare and
// stands for a null pointer, while an empty string becomes two quotes.
std::vector<std::string> q(std::vector<std::string> texts)
{
    for (std::string& t : texts)
        if (t != "null") t = "\"" + t + "\"";
    return texts;
}

// Made with EXPECT, since a function that returns a tag cannot use ASSERT; a failure gives back
// NULL_TAG.
tag_t line(double x0, double y0, double z0, double x1, double y1, double z1)
{
    UF_CURVE_line_s l;
    l.start_point[0] = x0, l.start_point[1] = y0, l.start_point[2] = z0;
    l.end_point[0] = x1, l.end_point[1] = y1, l.end_point[2] = z1;
    tag_t t = NULL_TAG;
    EXPECT_EQ(UF_CURVE_create_line(&l, &t), 0);
    return t;
}

// The square of the side from (x, y) in the plane z, its lines named S1..S4.
std::vector<tag_t> square(double x, double y, double z, double side)
{
    // The lines run end to start round the square, so the profile is closed. From (10, 20) with
    // side 30 they pass (40, 20), (40, 50) and (10, 50) and come back; the first one starts at the
    // given corner.
    std::vector<tag_t> s = {
        line(x, y, z, x + side, y, z), line(x + side, y, z, x + side, y + side, z),
        line(x + side, y + side, z, x, y + side, z), line(x, y + side, z, x, y, z)};
    // The names let names_of tell the curves apart in another process, where their tags may
    // differ.
    for (size_t i = 0; i < s.size(); ++i)
        EXPECT_EQ(UF_OBJ_set_name(s[i], ("S" + std::to_string(i + 1)).c_str()), 0);
    return s;
}

// The defaults are a plain extrusion from 0 to 10 along z, with no taper, offset or trim, so a
// test sets only what it is about.
struct Extrude {
    std::vector<tag_t> profile;
    const char* start = "0";
    const char* end = "10";
    const char* taper = "0.0";
    const char* offsets[2] = {"0.0", "0.0"};
    std::vector<tag_t> trim_faces;
    int option = NX_SWEEP_TRIM_NONE;
    int sign = UF_NULLSIGN;
    double direction[3] = {0, 0, 1};
};

tag_t extrude(const Extrude& e)
{
    uf_list_p_t list = list_of(e.profile);
    char* limits[2] = {text(e.start), text(e.end)};
    char* offsets[2] = {text(e.offsets[0]), text(e.offsets[1])};
    // The input is const and the trim record needs a writable array, so the faces are copied. The
    // copy must outlive the call, because the record only points to it.
    std::vector<tag_t> faces = e.trim_faces;
    UF_MODL_SWEEP_TRIM_object_s trim;
    trim.trim_objects = faces.data();
    trim.trim_count = static_cast<int>(faces.size());
    trim.trim_option = e.option;
    double region[3] = {0, 0, 0}, d[3] = {e.direction[0], e.direction[1], e.direction[2]};
    tag_t* made = nullptr;
    int count = 0;
    // Without trim faces a null record is passed, so the option in e then plays no part. The 0
    // after the region says that no region point is given, and the 1 asks for a solid.
    EXPECT_EQ(UF_MODL_create_extrusion(list, faces.empty() ? nullptr : &trim, text(e.taper), limits,
                                       offsets, region, 0, 1, d, e.sign, &made, &count),
              0);
    // The first feature made is taken before the array is freed. If the call failed this is
    // NULL_TAG, which callers check with ASSERT.
    const tag_t f = count > 0 ? made[0] : NULL_TAG;
    UF_free(made);
    UF_MODL_delete_list(&list);
    return f;
}

// The limits are angles, as in "0" and "a=90". The axis and its point are passed straight to the
// call, so they are the caller's own arrays.
tag_t revolve(const std::vector<tag_t>& profile, const char* start, const char* end,
              double axis_point[3], double direction[3], logical solid = 1)
{
    uf_list_p_t list = list_of(profile);
    char* limits[2] = {text(start), text(end)};
    char* offsets[2] = {text("0"), text("0")};
    double region[3] = {0, 0, 0};
    tag_t* made = nullptr;
    int count = 0;
    EXPECT_EQ(UF_MODL_create_revolution(list, nullptr, limits, offsets, region, 0, solid,
                                        axis_point, direction, UF_NULLSIGN, &made, &count),
              0);
    const tag_t f = count > 0 ? made[0] : NULL_TAG;
    UF_free(made);
    UF_MODL_delete_list(&list);
    return f;
}

// Bounds the sum of the three differences, so one bad coordinate is enough to fail. A value that
// is not a number fails as well, because its comparison is false.
bool near3(const double* a, double x, double y, double z)
{
    return std::fabs(a[0] - x) + std::fabs(a[1] - y) + std::fabs(a[2] - z) < 1e-12;
}

class NxSweepQueries : public Form_Reading_Test {
protected:
    // An SWP104 feature as data of the name.
    tag_t data_sweep(const char* name)
    {
        // Done in two steps: a feature of the SWP104 kind, then its name. It holds no sweep until
        // nx_set_sweep_data gives it one, and until then the sweep queries answer that it is not
        // found.
        Nx_Feature_Spec spec;
        spec.kind = NX_FEATURE_EXTRUSION;
        tag_t f = NULL_TAG;
        EXPECT_EQ(nx_create_feature(&spec, &f), 0);
        Nx_Feature_Data data;
        data.name = name;
        EXPECT_EQ(nx_set_feature_data(f, &data), 0);
        return f;
    }
};

// A made extrusion answers its lines, its texts as their expressions read now (after an edit
// too), no trim, no region, the unit direction and its first curve's start; the queries of the
// other kinds refuse it; everything handed out goes back to the allocator.
TEST_F(NxSweepQueries, AMadeExtrusionAnswersItsCurvesTextsAndDirection)
{
    // Counted before anything is made and compared at the end, so an array, text or list left
    // unfreed by a query or by the helpers would show.
    const size_t before = nx_allocated_count();
    Extrude e;
    e.profile = square(10, 20, 0, 30);
    // The limit is a named expression, so that it can be edited by its name later in the test.
    e.end = "h=40";
    e.taper = "t=2";
    // The direction is (0, 0, 2), not of unit length; the queries must answer (0, 0, 1).
    e.direction[2] = 2;
    const tag_t f = extrude(e);
    ASSERT_NE(f, NULL_TAG);

    const Curves c = ask_curves(f);
    EXPECT_EQ(c.status, 0);
    EXPECT_EQ(c.profile, e.profile);
    EXPECT_TRUE(c.guides.empty());
    EXPECT_TRUE(c.null_when_empty) << "no guides: a null array";

    Swept s = ask_extrusion(f);
    EXPECT_EQ(s.status, 0);
    EXPECT_EQ(s.objects, e.profile);
    EXPECT_FALSE(s.trimmed) << "no trim: a null record";
    // The order is taper, start, end and the two offsets. The names t and h are kept in the texts,
    // and the offsets come back as "0.0", just as they were given.
    EXPECT_EQ(s.texts, q({"t=2", "0", "h=40", "0.0", "0.0"}));
    EXPECT_TRUE(near3(s.region, 0, 0, 0));
    EXPECT_EQ(s.region_specified, 0);
    EXPECT_EQ(s.solid, 1);
    EXPECT_TRUE(near3(s.direction, 0, 0, 1)) << "made unit";

    // Edits the expression and not the feature. The query must read the expression afresh, since a
    // text kept from the creation would still say 40.
    ASSERT_EQ(UF_MODL_edit_exp("h=55"), 0);
    s = ask_extrusion(f);
    EXPECT_EQ(s.texts[2], "\"h=55\"") << "as the expression reads now";

    const Direction d = ask_direction(f);
    EXPECT_EQ(d.status, 0);
    EXPECT_TRUE(near3(d.point, 10, 20, 0)) << "the first profile curve's start";
    EXPECT_TRUE(near3(d.direction, 0, 0, 1));

    const Swept r = ask_revolution(f);
    EXPECT_EQ(r.status, NX_status_wrong_type);
    EXPECT_TRUE(r.objects.empty());
    // A refused query leaves its texts null, so there is nothing to free.
    EXPECT_EQ(r.texts, q({"null", "null", "null", "null"}));
    EXPECT_EQ(ask_parms(f).status, NX_status_wrong_type);
    EXPECT_EQ(nx_allocated_count(), before);
}

// An extrusion's point is where its first profile curve starts, in absolute coordinates: an
// arc's start angle and a turned ellipse's start parameter in their matrix's plane, a spline's
// first parameter.
TEST_F(NxSweepQueries, AnExtrusionsPointIsItsFirstCurvesStart)
{
    const double pi = std::acos(-1.0);
    // Rows X = (0, 1, 0), Y = (-1, 0, 0): a frame point (p, q, r) is (-q, p, r).
    const double turned[9] = {0, 1, 0, -1, 0, 0, 0, 0, 1}, plain[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    tag_t turned_matrix = NULL_TAG, plain_matrix = NULL_TAG;
    ASSERT_EQ(UF_CSYS_create_matrix(turned, &turned_matrix), 0);
    ASSERT_EQ(UF_CSYS_create_matrix(plain, &plain_matrix), 0);
    struct Case {
        const char* what;
        // A function, so that the curves are made when their case runs and a failure in making
        // them is reported under that case's trace.
        std::function<std::vector<tag_t>()> profile;
        double start[3];
    };
    const Case cases[] = {
        {"a whole circle from a quarter turn: frame (10, 3, 0)",
         [&] {
             UF_CURVE_arc_t arc;
             arc.matrix_tag = turned_matrix;
             // In the frame the start is the centre plus the radius at a quarter turn: (10 + 0, 0
             // + 3, 0) = (10, 3, 0). By the rule (-q, p, r) above, that is (-3, 10, 0) in absolute
             // coordinates.
             arc.start_angle = pi / 2;
             arc.end_angle = pi / 2 + 2 * pi;
             arc.arc_center[0] = 10;
             arc.radius = 3;
             tag_t t = NULL_TAG;
             EXPECT_EQ(UF_CURVE_create_arc(&arc, &t), 0);
             return std::vector<tag_t>{t};
         },
         {-3, 10, 0}},
        {"an ellipse turned a quarter: its major axis along y",
         [&] {
             UF_CURVE_conic_t e;
             e.matrix_tag = plain_matrix;
             e.conic_type = UF_conic_ellipse_subtype;
             // At parameter 0 an ellipse is at the end of its first axis, of length k1 = 4. Turned
             // a quarter, that axis points along y, so the start is (1 + 0, 0 + 4, 0) = (1, 4, 0).
             e.rotation_angle = pi / 2;
             e.end_param = 2 * pi;
             e.center[0] = 1;
             e.k1 = 4;
             e.k2 = 2;
             tag_t t = NULL_TAG;
             EXPECT_EQ(UF_CURVE_create_conic(&e, &t), 0);
             return std::vector<tag_t>{t};
         },
         {1, 4, 0}},
        {"a spline closed by a line",
         [&] {
             // The knot is repeated three times at each end for order 3, so the curve starts
             // exactly at its first pole and ends at its last.
             const double knots[6] = {0, 0, 0, 1, 1, 1};
             // Three poles of four values, x, y, z and weight: (2, 1, 0), (5, 6, 0) and (10, 0,
             // 0), all of weight 1.
             const double poles[12] = {2, 1, 0, 1, 5, 6, 0, 1, 10, 0, 0, 1};
             tag_t t = NULL_TAG;
             int kf = 0, pf = 0;
             EXPECT_EQ(UF_MODL_create_spline(3, 3, knots, poles, &t, &kf, &pf), 0);
             // The line runs from the spline's end back to its start and closes the profile. The
             // spline comes first in the list, so its start is the point expected.
             return std::vector<tag_t>{t, line(10, 0, 0, 2, 1, 0)};
         },
         {2, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Extrude e;
        e.profile = c.profile();
        const tag_t f = extrude(e);
        ASSERT_NE(f, NULL_TAG);
        const Direction d = ask_direction(f);
        EXPECT_EQ(d.status, 0);
        // The starts of the circle and the ellipse come from sines and cosines, so they are
        // compared within 1e-12 and not exactly.
        EXPECT_NEAR(d.point[0], c.start[0], 1e-12);
        EXPECT_NEAR(d.point[1], c.start[1], 1e-12);
        EXPECT_NEAR(d.point[2], c.start[2], 1e-12);
    }
}

// An extrusion or revolution of a sketch lists the sketch's alive curves in the order added; a
// revolution answers its texts without taper, its axis point and unit direction.
TEST_F(NxSweepQueries, SketchSweepsListTheSketchCurvesAndARevolutionItsAxis)
{
    const tag_t a = line(0, 0, 0, 10, 0, 0), b = line(10, 0, 0, 10, 10, 0),
                c = line(10, 10, 0, 0, 0, 0);
    char name[UF_OBJ_NAME_BUFSIZE] = "PROFILE";
    tag_t sketch = NULL_TAG;
    ASSERT_EQ(UF_SKET_initialize_sketch(name, &sketch), 0);
    double matrix[9] = {1, 0, 0, 0, 1, 0, 0, 0, 0};
    tag_t objects[2] = {NULL_TAG, NULL_TAG};
    int references[2] = {0, 0};
    ASSERT_EQ(UF_SKET_create_sketch(name, UF_SKET_ON_MATRIX, matrix, objects, references,
                                    NX_SKET_PLANE_AS_MATRIX, &sketch),
              0);
    // The lines are added as b, c, a. Line b starts at (10, 0, 0) and line a at (0, 0, 0), so the
    // extrusion's point below shows which of them counts as first.
    const tag_t members[3] = {b, c, a};
    ASSERT_EQ(UF_SKET_add_objects(sketch, 3, const_cast<tag_t*>(members)), 0);
    ASSERT_EQ(UF_SKET_terminate_sketch(), 0);

    Extrude e;
    // The profile is the sketch's own tag, yet the queries must answer with its curves.
    e.profile = {sketch};
    const tag_t extrusion = extrude(e);
    EXPECT_EQ(ask_curves(extrusion).profile, (std::vector<tag_t>{b, c, a}));
    EXPECT_EQ(ask_extrusion(extrusion).objects, (std::vector<tag_t>{b, c, a}));
    EXPECT_TRUE(near3(ask_direction(extrusion).point, 10, 0, 0)) << "the first member's start";

    // The triangle turned about the line x = -20 along y.
    double axis_point[3] = {-20, 0, 0}, axis[3] = {0, 4, 0};
    // The last argument is the solid flag: 0 here, so the query is seen to answer a value other
    // than the default.
    const tag_t revolution = revolve({sketch}, "0", "a=90", axis_point, axis, 0);
    ASSERT_NE(revolution, NULL_TAG);
    EXPECT_EQ(ask_curves(revolution).profile, (std::vector<tag_t>{b, c, a}));
    const Swept r = ask_revolution(revolution);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.objects, (std::vector<tag_t>{b, c, a}));
    EXPECT_FALSE(r.trimmed);
    EXPECT_EQ(r.texts, q({"0", "a=90", "0", "0"}));
    EXPECT_EQ(r.solid, 0);
    EXPECT_EQ(r.region_specified, 0);
    EXPECT_TRUE(near3(r.axis_point, -20, 0, 0));
    EXPECT_TRUE(near3(r.direction, 0, 1, 0));
    // For a revolution the point is the axis point (-20, 0, 0). The start of the first curve, (10,
    // 0, 0), would be an extrusion's answer.
    const Direction d = ask_direction(revolution);
    EXPECT_EQ(d.status, 0);
    EXPECT_TRUE(near3(d.point, -20, 0, 0)) << "a revolution's axis";
    EXPECT_TRUE(near3(d.direction, 0, 1, 0));
    EXPECT_EQ(ask_extrusion(revolution).status, NX_status_wrong_type);
    EXPECT_EQ(ask_parms(revolution).status, NX_status_wrong_type);
}

// A trimmed extrusion answers the faces it runs to, found again by label on the body (the same
// face objects), with its option, and lists them as its trim face reference parents; the body it
// runs to is no profile curve.
TEST_F(NxSweepQueries, ATrimmedExtrusionAnswersTheFacesItRunsTo)
{
    struct Case {
        const char* what;
        std::vector<double> faces; // the cube's faces by z
        int option;
    };
    const Case cases[] = {
        {"to the top", {100}, NX_SWEEP_TRIM_TO_FACE},
        {"between the bottom and the top", {0, 100}, NX_SWEEP_TRIM_BETWEEN_FACES},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a part of its own, so the cut made by one does not change the cube of the
        // next.
        new_part(std::string(c.what) + ".prt");
        const tag_t body = cube();
        Extrude e;
        // The profile runs from 45 to 55 in x and y, well inside the cube's faces, so the cut
        // leaves the edges of those faces alone.
        e.profile = square(45, 45, 0, 10);
        e.start = "20";
        e.end = "30";
        for (double z : c.faces) e.trim_faces.push_back(cube_face(body, 2, z));
        e.option = c.option;
        // The extrusion is subtracted from the cube, so the faces it runs to belong to the very
        // body it changes.
        e.sign = UF_NEGATIVE;
        const tag_t f = extrude(e);
        ASSERT_NE(f, NULL_TAG);
        const Swept s = ask_extrusion(f);
        EXPECT_EQ(s.status, 0);
        EXPECT_EQ(s.objects, e.profile);
        EXPECT_TRUE(s.trimmed);
        // Compares tags, in order. The faces must be the same objects after the cut, not new ones
        // of the same shape.
        EXPECT_EQ(s.trim_objects, e.trim_faces);
        EXPECT_EQ(s.trim_option, c.option);
        EXPECT_EQ(ask_curves(f).profile, e.profile);
        // Its reference parents are those faces, as NX lists a trim face, after the feature
        // that made them.
        char* block_name = nullptr;
        ASSERT_EQ(UF_MODL_ask_feat_name(block_feature_, &block_name), 0);
        // The name is copied to a string because the UF text is freed at once and the descriptions
        // are checked later.
        const std::string made_by = block_name;
        UF_free(block_name);
        tag_t* parents = nullptr;
        char** descriptions = nullptr;
        int count = 0;
        ASSERT_EQ(UF_MODL_ask_references_of_features(&f, 1, &parents, &descriptions, &count), 0);
        EXPECT_EQ(tags(parents, count), e.trim_faces);
        for (int i = 0; i < count; ++i)
            EXPECT_EQ(std::string(descriptions[i]), " Trim Face  for " + made_by) << i;
        UF_free(parents);
        UF_free_string_array(count, descriptions);
    }
}

// Sweeps along a path and tubes answer their sections and guides and their parameter texts,
// and no direction; an edit other than NX_PARMS_EDIT is refused.
TEST_F(NxSweepQueries, SweepsAndTubesAnswerTheirStringsAndParameters)
{
    // The path starts at the centre of the section, which runs from -5 to 5 in x and y, and stands
    // square to its plane.
    const tag_t up = line(0, 0, 0, 0, 0, 50);
    const std::vector<tag_t> section = square(-5, -5, 0, 10);
    struct Case {
        const char* what;
        std::function<tag_t()> make;
        std::vector<tag_t> profile, guides;
        // The three texts that UF_MODL_ask_sweep_parms must answer, in the order taper, first
        // parameter, second parameter.
        std::vector<std::string> parms;
    };
    const Case cases[] = {
        {"a tube: its path is its guide",
         [&] {
             // The tube is given a path and two limits and no section, so the profile must be
             // empty and the path come back as the guide. It has no taper, so the first text is
             // "0", followed by the limits "10" and "d=6".
             uf_list_p_t path = list_of({up}), made = nullptr;
             char* limits[2] = {text("10"), text("d=6")};
             EXPECT_EQ(UF_MODL_create_tube(path, limits, UF_NULLSIGN, &made), 0);
             // The features are copied out before their list is deleted.
             const std::vector<tag_t> fs = items_of(made);
             UF_MODL_delete_list(&path);
             UF_MODL_delete_list(&made);
             return fs.empty() ? NULL_TAG : fs[0];
         },
         {},
         {up},
         {"0", "10", "d=6"}},
        {"an extrusion along a path: its two offsets",
         [&] {
             uf_list_p_t s = list_of(section), g = list_of({up});
             char* offsets[2] = {text("0.0"), text("w=1")};
             double region[3] = {0, 0, 0};
             tag_t* made = nullptr;
             int n = 0;
             // The two offsets take the places that the limits have for a tube, after a taper of
             // "0".
             EXPECT_EQ(UF_MODL_create_extrusion_path1(s, g, nullptr, offsets, region, 0, 1,
                                                      NX_PATH_OPTION_DEFAULT, UF_NULLSIGN, &made,
                                                      &n),
                       0);
             const tag_t f = n > 0 ? made[0] : NULL_TAG;
             UF_free(made);
             UF_MODL_delete_list(&s);
             UF_MODL_delete_list(&g);
             return f;
         },
         section,
         {up},
         {"0", "0.0", "w=1"}},
        {"a free-form sweep: no offsets",
         [&] {
             UF_STRING_s guide, profile, spine;
             // One string of one curve for the guide; the section is one string of four curves, so
             // its string[0] is 4 and its id array takes all four lines in order.
             EXPECT_EQ(UF_MODL_create_string_list(1, 1, &guide), 0);
             guide.string[0] = 1, guide.dir[0] = NX_STRING_DIR_FORWARD, guide.id[0] = up;
             EXPECT_EQ(UF_MODL_create_string_list(1, 4, &profile), 0);
             profile.string[0] = 4, profile.dir[0] = NX_STRING_DIR_FORWARD;
             std::copy(section.begin(), section.end(), profile.id);
             // The spine is set up as an empty list, as this sweep needs none.
             UF_MODL_init_string_list(&spine);
             // The orientation is a fixed vector, (0, 0, 1), and the scale a constant 1, so the
             // section keeps its size and does not twist along the path.
             UF_METHOD_s orientation, scaling;
             orientation.method = NX_SWEEP_ORIENT_VECTOR;
             orientation.value[2] = 1;
             scaling.method = NX_SWEEP_SCALE_CONSTANT;
             scaling.value[0] = 1;
             int alignment = NX_SWEEP_ALIGN_PARAMETER, inter = NX_SWEEP_INTERP_CUBIC,
                 body_type = NX_SWEEP_BODY_SOLID;
             double tolerances[3] = {0.01, 0.01, 0.01};
             tag_t body = NULL_TAG, f = NULL_TAG;
             EXPECT_EQ(UF_MODL_create_sweep(&guide, &profile, &spine, &orientation, &scaling,
                                            &alignment, &inter, &body_type, UF_NULLSIGN, tolerances,
                                            &body),
                       0);
             // This call hands back a body where the other two give features, so the feature is
             // asked from the body.
             EXPECT_EQ(UF_MODL_ask_object_feat(body, &f), 0);
             // Frees the two lists that UF_MODL_create_string_list allocated; the spine was only
             // initialised.
             UF_MODL_free_string_list(&guide);
             UF_MODL_free_string_list(&profile);
             return f;
         },
         section,
         {up},
         {"0", "0", "0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const tag_t f = c.make();
        ASSERT_NE(f, NULL_TAG);
        const Curves curves = ask_curves(f);
        EXPECT_EQ(curves.status, 0);
        EXPECT_EQ(curves.profile, c.profile);
        EXPECT_EQ(curves.guides, c.guides);
        EXPECT_TRUE(curves.null_when_empty);
        const Parms p = ask_parms(f);
        EXPECT_EQ(p.status, 0);
        EXPECT_EQ(p.texts, q(c.parms));
        // An edit value of 0 must be refused even for a feature that just answered, and no text
        // may be handed out.
        const Parms refused = ask_parms(f, 0);
        EXPECT_EQ(refused.status, NX_status_bad_value);
        EXPECT_EQ(refused.texts, q({"null", "null", "null"}));
        // These sweeps share the SWP104 type with extrusions and revolutions, so the queries must
        // look at how the feature was made and not only at its type.
        EXPECT_EQ(ask_direction(f).status, NX_status_wrong_type);
        EXPECT_EQ(ask_extrusion(f).status, NX_status_wrong_type);
        EXPECT_EQ(ask_revolution(f).status, NX_status_wrong_type);
    }
}

// Another feature, a dead tag or an SWP104 feature as data never given its sweep is refused by
// every query, null outputs refused; an injected failure hands nothing out and is journalled.
TEST_F(NxSweepQueries, EveryQueryRefusesWhatIsNoSweepAndTakesInjectedFailures)
{
    // The feature is of the right type but holds no sweep, so it is refused as not found, while a
    // block is refused as a wrong type.
    const tag_t no_data = data_sweep("EXTRUDED(9)");
    struct Case {
        const char* what;
        tag_t feature;
        int status;
    };
    const Case cases[] = {
        {"a block", block_feature_, NX_status_wrong_type},
        {"a body", block_, NX_status_wrong_type},
        {"an SWP104 feature as data without its sweep", no_data, NX_status_not_found},
        {"no object", NULL_TAG, NX_status_bad_tag},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Curves curves = ask_curves(c.feature);
        EXPECT_EQ(curves.status, c.status);
        EXPECT_TRUE(curves.profile.empty() && curves.guides.empty() && curves.null_when_empty);
        const Swept e = ask_extrusion(c.feature);
        EXPECT_EQ(e.status, c.status);
        EXPECT_TRUE(e.objects.empty());
        EXPECT_FALSE(e.trimmed);
        EXPECT_EQ(e.texts, q({"null", "null", "null", "null", "null"}));
        // The direction started at 9, so zeros prove that the refusing query wrote it.
        EXPECT_TRUE(near3(e.direction, 0, 0, 0)) << "outputs cleared";
        EXPECT_EQ(ask_revolution(c.feature).status, c.status);
        const Direction d = ask_direction(c.feature);
        EXPECT_EQ(d.status, c.status);
        EXPECT_TRUE(near3(d.point, 0, 0, 0));
        EXPECT_EQ(ask_parms(c.feature).status, c.status);
    }
    Extrude made;
    // Placed at z = 200, clear of the cube, so this extrusion touches nothing else.
    made.profile = square(0, 0, 200, 5);
    const tag_t f = extrude(made);
    int n = 0;
    tag_t* t = nullptr;
    // Each call below is made on a valid extrusion, so the refusal comes from the null outputs.
    EXPECT_EQ(UF_MODL_ask_sweep_curves(f, &n, &t, nullptr, &t), NX_status_null_argument);
    EXPECT_EQ(UF_MODL_ask_sweep_direction(f, nullptr, nullptr), NX_status_null_argument);
    char* s = nullptr;
    EXPECT_EQ(UF_MODL_ask_sweep_parms(f, NX_PARMS_EDIT, &s, nullptr, &s), NX_status_null_argument);
    double v[3];
    logical flag = 0;
    EXPECT_EQ(UF_MODL_ask_extrusion(f, &n, &t, nullptr, &s, nullptr, nullptr, v, &flag, &flag, v),
              NX_status_null_argument);
    UF_MODL_SWEEP_TRIM_object_p_t trim = nullptr;
    char* texts[2] = {};
    EXPECT_EQ(UF_MODL_ask_revolution(f, &n, &t, &trim, texts, texts, v, &flag, &flag, nullptr, v),
              NX_status_null_argument);

    // Taken after the null argument calls, so it measures the failed query alone.
    const size_t before = nx_allocated_count();
    // The next UF_MODL_ask_extrusion fails with the status 947001, and the call after it works
    // again.
    ASSERT_EQ(nx_inject_faults("UF_MODL_ask_extrusion=ifail:947001@1"), 0);
    // Cleared so that the lines looked for below can come only from the two queries that follow.
    nx_journal_clear();
    const Swept failed = ask_extrusion(f);
    EXPECT_EQ(failed.status, 947001);
    EXPECT_TRUE(failed.objects.empty());
    EXPECT_EQ(failed.texts, q({"null", "null", "null", "null", "null"}));
    EXPECT_EQ(nx_allocated_count(), before);
    EXPECT_EQ(ask_extrusion(f).status, 0) << "for one use";
    const std::string journal = nx_journal_text();
    // The journal must hold a line for each call: the injected failure, marked as such, and then
    // the success, which counts the four lines of the square.
    EXPECT_NE(journal.find("UF_MODL_ask_extrusion(feature=" + std::to_string(f) +
                           ") -> status=947001 (injected)"),
              std::string::npos)
        << journal;
    EXPECT_NE(
        journal.find("UF_MODL_ask_extrusion(feature=" + std::to_string(f) + ") -> num_objects=4"),
        std::string::npos)
        << journal;
}

// --- Sweeps as data.

// The sweep a reader can only meet in a part NX wrote: a region, edges and a datum axis among
// the curves, a revolution's trim, texts left out.
struct Data_Parts {
    tag_t edge = NULL_TAG, axis = NULL_TAG, plane = NULL_TAG, top = NULL_TAG;
    std::vector<tag_t> square;
};

// Gives data to an extrusion, a revolution and a cable, then asks them with the same queries as
// made sweeps. What comes back is what was given, apart from flags turned to 0 or 1 and directions
// made unit.
TEST_F(NxSweepQueries, ASweepAsDataAnswersWhatItsFixtureGave)
{
    const double o[3] = {0, 0, 150}, z[3] = {0, 0, 1};
    Data_Parts p;
    p.square = square(0, 0, 120, 10);
    p.edge = x_edge(block_, 0, 0);
    double from[3] = {0, 0, 0}, to[3] = {0, 0, 10};
    ASSERT_EQ(UF_MODL_create_fixed_daxis(from, to, &p.axis), 0);
    ASSERT_EQ(UF_MODL_create_fixed_dplane(const_cast<double*>(o), const_cast<double*>(z), &p.plane),
              0);
    p.top = cube_face(block_, 2, 100);

    const tag_t extruded = data_sweep("EXTRUDED(4)");
    Nx_Sweep_Data d;
    // Five curves of two kinds: the four lines of the square and an edge of the cube, all to be
    // answered in this order.
    std::vector<tag_t> profile = p.square;
    profile.push_back(p.edge);
    d.profile = profile.data();
    d.profile_count = static_cast<int>(profile.size());
    // The places are those of the extrusion query: taper 0, start 1, end 2, offsets 3 and 4.
    d.texts[0] = "0";
    d.texts[1] = "10";
    d.texts[2] = "h=30";
    d.texts[3] = nullptr; // NX left the offsets out
    // An empty text is not a text left out: this one must come back as "" and the one before it as
    // null.
    d.texts[4] = "";
    // A face and a datum plane together, as both may serve as trim objects. The option below trims
    // between two, so two must be given.
    const tag_t trims[2] = {p.top, p.plane};
    d.trimmed = 1;
    d.trim_objects = trims;
    d.trim_count = 2;
    d.trim_option = NX_SWEEP_TRIM_BETWEEN_FACES;
    d.region_point[0] = 5, d.region_point[1] = 5, d.region_point[2] = 120;
    d.region_specified = 7; // any true value
    d.solid_creation = 0;
    // The point is answered as given, with no look at where the first curve starts.
    d.point[2] = 120;
    // The direction (0, 0, -3) is made unit to (0, 0, -1), so its sense is kept.
    d.direction[2] = -3;
    ASSERT_EQ(nx_set_sweep_data(extruded, &d), 0);

    const Swept s = ask_extrusion(extruded);
    EXPECT_EQ(s.status, 0);
    EXPECT_EQ(s.objects, profile);
    EXPECT_TRUE(s.trimmed);
    EXPECT_EQ(s.trim_objects, (std::vector<tag_t>{p.top, p.plane}));
    EXPECT_EQ(s.trim_option, NX_SWEEP_TRIM_BETWEEN_FACES);
    EXPECT_EQ(s.texts, q({"0", "10", "h=30", "null", ""}));
    EXPECT_TRUE(near3(s.region, 5, 5, 120));
    EXPECT_EQ(s.region_specified, 1);
    EXPECT_EQ(s.solid, 0);
    EXPECT_TRUE(near3(s.direction, 0, 0, -1));
    const Direction dir = ask_direction(extruded);
    EXPECT_TRUE(near3(dir.point, 0, 0, 120));
    EXPECT_TRUE(near3(dir.direction, 0, 0, -1));

    // A revolution about a datum axis given as its guide, trimmed to a plane, no region.
    const tag_t revolved = data_sweep("REVOLVED(5)");
    Nx_Sweep_Data r;
    r.kind = NX_SWEEP_DATA_REVOLVED;
    r.profile = p.square.data();
    r.profile_count = 4;
    r.guides = &p.axis;
    r.guide_count = 1;
    // The first place, the taper, is left null, because a revolution may have none. The revolution
    // query leaves it out, so its texts start with this one.
    r.texts[1] = "0";
    r.texts[2] = "360";
    r.texts[3] = "0";
    r.texts[4] = "0";
    r.trimmed = 1;
    r.trim_objects = &p.plane;
    r.trim_count = 1;
    r.trim_option = NX_SWEEP_TRIM_TO_FACE;
    r.point[0] = 1;
    r.direction[0] = 0, r.direction[1] = 0, r.direction[2] = 1;
    ASSERT_EQ(nx_set_sweep_data(revolved, &r), 0);
    const Curves c = ask_curves(revolved);
    EXPECT_EQ(c.profile, p.square);
    EXPECT_EQ(c.guides, (std::vector<tag_t>{p.axis}));
    const Swept rv = ask_revolution(revolved);
    EXPECT_EQ(rv.status, 0);
    EXPECT_EQ(rv.texts, q({"0", "360", "0", "0"}));
    EXPECT_EQ(rv.trim_objects, (std::vector<tag_t>{p.plane}));
    EXPECT_TRUE(near3(rv.axis_point, 1, 0, 0));
    // Both features have the same SWP104 type; the kind in the data decides which query answers.
    EXPECT_EQ(ask_extrusion(revolved).status, NX_status_wrong_type) << "its data's kind answers";

    // A cable whose texts NX left out answers null for them.
    const tag_t cable = data_sweep("TUBE(6)");
    Nx_Sweep_Data t;
    t.kind = NX_SWEEP_DATA_CABLE;
    // The edge of the cube is the cable's path. It is the edge that the blend at the end of this
    // test consumes.
    t.guides = &p.edge;
    t.guide_count = 1;
    t.texts[1] = "10";
    ASSERT_EQ(nx_set_sweep_data(cable, &t), 0);
    EXPECT_EQ(ask_parms(cable).texts, q({"null", "10", "null"}));
    EXPECT_EQ(ask_direction(cable).status, NX_status_wrong_type) << "a cable has none";
    EXPECT_TRUE(ask_curves(cable).profile.empty());

    // An edge a blend consumed still stands for the curve it was.
    tag_t rounded = NULL_TAG;
    ASSERT_EQ(blend("2", {p.edge}, &rounded), 0);
    // Makes sure that the blend did consume the edge, or the lines below would only test a live
    // one.
    ASSERT_EQ(UF_OBJ_ask_status(p.edge), NX_OBJ_CONSUMED);
    // Setting the data again shows that the fixture itself takes a consumed edge; a deleted curve
    // is refused, as the next test shows.
    ASSERT_EQ(nx_set_sweep_data(cable, &t), 0);
    EXPECT_EQ(ask_curves(cable).guides, (std::vector<tag_t>{p.edge}));
}

// Each refusal of the fixture changes nothing: the data set before still answers.
TEST_F(NxSweepQueries, TheFixtureRefusesWhatNoSweepHolds)
{
    const tag_t f = data_sweep("EXTRUDED(2)");
    const std::vector<tag_t> lines = square(0, 0, 150, 10);
    // The valid data from which each case starts. It is also set on f, so that there is an earlier
    // answer to find unchanged after a refusal.
    Nx_Sweep_Data good;
    good.profile = lines.data();
    good.profile_count = 4;
    good.texts[0] = "0";
    ASSERT_EQ(nx_set_sweep_data(f, &good), 0);

    Extrude e;
    e.profile = square(0, 0, 200, 5);
    const tag_t made = extrude(e);
    const tag_t point_object = point(1, 2, 3);
    const tag_t face = cube_face(block_, 2, 100);
    const tag_t dead = line(0, 0, 300, 1, 0, 300);
    ASSERT_EQ(UF_OBJ_delete_object(dead), 0);
    // One character more than NX_EXPRESSION_TEXT_MAX, the shortest text that must be refused.
    const std::string long_text(static_cast<size_t>(NX_EXPRESSION_TEXT_MAX) + 1, '1');
    const double nan = std::nan("");
    struct Case {
        const char* what;
        std::function<void(Nx_Sweep_Data&)> change;
        tag_t feature;
        int status;
    };
    tag_t twice[2] = {lines[0], lines[0]};
    // Each case makes one change to a copy of the good data, or none when the feature itself is at
    // fault. The good data has the taper "0", so changing the kind to a revolution is enough to
    // give a revolution a taper.
    const Case cases[] = {
        {"a made feature", [](Nx_Sweep_Data&) {}, made, NX_status_wrong_type},
        {"another kind of feature", [](Nx_Sweep_Data&) {}, block_feature_, NX_status_wrong_type},
        {"no kind", [](Nx_Sweep_Data& d) { d.kind = 5; }, f, NX_status_bad_value},
        {"a negative count", [](Nx_Sweep_Data& d) { d.profile_count = -1; }, f,
         NX_status_bad_value},
        {"a count without its list", [](Nx_Sweep_Data& d) { d.guide_count = 1; }, f,
         NX_status_bad_value},
        {"a point among the curves",
         [&](Nx_Sweep_Data& d) { d.guides = &point_object, d.guide_count = 1; }, f,
         NX_status_wrong_type},
        {"a face among the curves", [&](Nx_Sweep_Data& d) { d.guides = &face, d.guide_count = 1; },
         f, NX_status_wrong_type},
        {"a deleted curve", [&](Nx_Sweep_Data& d) { d.guides = &dead, d.guide_count = 1; }, f,
         NX_status_bad_tag},
        {"a curve twice", [&](Nx_Sweep_Data& d) { d.profile = twice, d.profile_count = 2; }, f,
         NX_status_bad_value},
        {"a taper for a revolution", [](Nx_Sweep_Data& d) { d.kind = NX_SWEEP_DATA_REVOLVED; }, f,
         NX_status_bad_value},
        {"offsets for a cable",
         [](Nx_Sweep_Data& d) { d.kind = NX_SWEEP_DATA_CABLE, d.texts[4] = "1"; }, f,
         NX_status_bad_value},
        {"a text longer than NX's buffer",
         [&](Nx_Sweep_Data& d) { d.texts[2] = long_text.c_str(); }, f, NX_status_bad_value},
        {"one trim face for two",
         [&](Nx_Sweep_Data& d) {
             d.trimmed = 1, d.trim_objects = &face, d.trim_count = 1;
             d.trim_option = NX_SWEEP_TRIM_BETWEEN_FACES;
         },
         f, NX_status_bad_value},
        {"trim objects without a trim",
         [&](Nx_Sweep_Data& d) { d.trim_objects = &face, d.trim_count = 1; }, f,
         NX_status_bad_value},
        {"a trim option of none", [&](Nx_Sweep_Data& d) { d.trimmed = 1, d.trim_option = 3; }, f,
         NX_status_bad_value},
        {"a line to trim to",
         [&](Nx_Sweep_Data& d) {
             d.trimmed = 1, d.trim_objects = &lines[1], d.trim_count = 1;
             d.trim_option = NX_SWEEP_TRIM_TO_FACE;
         },
         f, NX_status_wrong_type},
        {"an unfinite region point", [&](Nx_Sweep_Data& d) { d.region_point[1] = nan; }, f,
         NX_status_bad_value},
        {"no direction", [](Nx_Sweep_Data& d) { d.direction[2] = 0; }, f, NX_status_bad_value},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh copy for each case, so one change cannot hide behind an earlier one.
        Nx_Sweep_Data d = good;
        c.change(d);
        EXPECT_EQ(nx_set_sweep_data(c.feature, &d), c.status);
        // Asks f even when the case tried another feature, so a refusal may not touch f in those
        // cases either.
        EXPECT_EQ(ask_curves(f).profile, lines) << "nothing changed";
    }
    EXPECT_EQ(nx_set_sweep_data(f, nullptr), NX_status_null_argument);
    // A sweep or cable has no direction: theirs is not checked.
    Nx_Sweep_Data sweep;
    sweep.kind = NX_SWEEP_DATA_SWEEP;
    // Clears the z component of the default direction and leaves (0, 0, 0), which was refused for
    // an extrusion above but is taken for this kind.
    sweep.direction[2] = 0;
    EXPECT_EQ(nx_set_sweep_data(f, &sweep), 0);
}

// --- Saved and reopened in another process.

std::string names_of(const std::vector<tag_t>& objects)
{
    std::string out;
    for (tag_t t : objects) {
        char name[UF_OBJ_NAME_BUFSIZE] = "";
        int type = 0, subtype = 0;
        // An object without a name is written as its type and subtype, such as <3/0>, so it still
        // leaves a trace that does not depend on its tag.
        UF_OBJ_ask_type_and_subtype(t, &type, &subtype);
        if (UF_OBJ_ask_name(t, name) != 0 || name[0] == '\0')
            std::snprintf(name, sizeof name, "<%d/%d>", type, subtype);
        out += std::string(" ") + name;
    }
    return out;
}

std::string values_of(const double* v)
{
    std::ostringstream out;
    // The stream prints six significant digits by default, so 0.6 reads as 0.6 and a difference in
    // the last bits between two processes does not change the text.
    out << v[0] << "," << v[1] << "," << v[2];
    return out.str();
}

// Each SWP104 feature of the part by name: what every query answers, objects by their names.
std::string describe_sweeps(tag_t part)
{
    // Prints no tags, so that the text from the child process can be compared with the parent's.
    std::ostringstream out;
    for (tag_t f = next_of_type(part, UF_feature_type); f != NULL_TAG;
         f = next_of_type(part, UF_feature_type, f)) {
        char* kind = nullptr;
        char* name = nullptr;
        if (UF_MODL_ask_feat_type(f, &kind) != 0 || UF_MODL_ask_feat_name(f, &name) != 0) continue;
        // Extrusions, revolutions, sweeps and cables share this one type. The kind cannot be read
        // from it, so the code below asks each query and prints the ones that answer.
        const bool swept = std::string(kind) == NX_FEATURE_EXTRUSION;
        const std::string n = name;
        UF_free(kind);
        UF_free(name);
        if (!swept) continue;
        const Curves c = ask_curves(f);
        out << n << " curves " << c.status << names_of(c.profile) << " |" << names_of(c.guides)
            << "\n";
        // At most one of the two answers, since each refuses the other's kind. For a sweep or a
        // cable both refuse and no line is printed.
        for (const Swept& s : {ask_extrusion(f), ask_revolution(f)}) {
            if (s.status != 0) continue;
            out << "  " << s.status;
            for (const std::string& t : s.texts) out << " " << t;
            out << " trim " << s.trimmed << names_of(s.trim_objects) << " " << s.trim_option
                << " region " << values_of(s.region) << " " << s.region_specified << " solid "
                << s.solid << " axis " << values_of(s.axis_point) << " dir "
                << values_of(s.direction) << "\n";
        }
        const Parms p = ask_parms(f);
        if (p.status == 0) out << "  parms " << p.texts[0] << p.texts[1] << p.texts[2] << "\n";
        // Only extrusions and revolutions have a point and direction, so a cable gets no such
        // line.
        const Direction d = ask_direction(f);
        if (d.status == 0) out << "  point " << values_of(d.point) << "\n";
    }
    return out.str();
}

// The child's side of the next test, which names this suite when it calls reopened_in_child. A new
// name here must be given there too.
TEST(NxSweepQueriesChild, DescribesThePartItIsGiven)
{
    nx_test::describe_in_child("NxSweepQueries", describe_sweeps);
}

// Covers a made extrusion and two features as data in one part, so both ways of holding a sweep go
// through the same save, reopening and comparison.
TEST_F(NxSweepQueries, MadeAndDataSweepsAnswerTheSameInAnotherProcess)
{
    const std::vector<tag_t> lines = square(0, 0, 150, 10);
    Extrude e;
    e.profile = lines;
    e.end = "h=25";
    const tag_t made = extrude(e);
    ASSERT_EQ(UF_OBJ_set_name(made, "MADE"), 0);
    const tag_t top = cube_face(block_, 2, 100), edge = x_edge(block_, 0, 0);
    // The face and the edge have no name of their own, so they are given one to be known by in the
    // text.
    ASSERT_EQ(UF_OBJ_set_name(top, "TOP"), 0);
    ASSERT_EQ(UF_OBJ_set_name(edge, "EDGE"), 0);
    const tag_t data = data_sweep("EXTRUDED(7)");
    Nx_Sweep_Data d;
    // The curves are taken out of order, S3 and then the edge, with S1 as guide, so a loader that
    // sorted them or mixed up the two lists would show.
    std::vector<tag_t> profile = {lines[2], edge};
    d.profile = profile.data();
    d.profile_count = 2;
    d.guides = &lines[0];
    d.guide_count = 1;
    d.texts[0] = "2";
    d.texts[1] = "l1=5";
    d.texts[2] = "l1*2";
    // This text uses the name set by the one before it. It must come back as "l1*2", not as a
    // computed 10.
    d.texts[4] = "1";
    d.trimmed = 1;
    d.trim_objects = &top;
    d.trim_count = 1;
    d.trim_option = NX_SWEEP_TRIM_TO_FACE;
    // The point has fractions and a minus sign, to see that such numbers survive the file.
    d.region_point[0] = 1.5, d.region_point[1] = -2.25, d.region_point[2] = 150;
    d.region_specified = 1;
    d.point[0] = 0.1;
    // Already of unit length, as 0.36 + 0.64 = 1, so it is answered with the same values.
    d.direction[0] = 0.6, d.direction[1] = 0.8, d.direction[2] = 0;
    ASSERT_EQ(nx_set_sweep_data(data, &d), 0);
    const tag_t cable = data_sweep("CABLE(8)");
    Nx_Sweep_Data t;
    t.kind = NX_SWEEP_DATA_CABLE;
    t.guides = &lines[1];
    t.guide_count = 1;
    t.texts[0] = "0";
    t.texts[2] = "6";
    ASSERT_EQ(nx_set_sweep_data(cable, &t), 0);

    const std::string expected = describe_sweeps(part_);
    // After the name come the status, the profile, a bar and the guides. The fourth text was left
    // out and reads null, and the axis stays 9,9,9 because an extrusion does not answer one.
    EXPECT_NE(expected.find("EXTRUDED(7) curves 0 S3 EDGE | S1\n"
                            "  0 \"2\" \"l1=5\" \"l1*2\" null \"1\" trim 1 TOP 1 region "
                            "1.5,-2.25,150 1 solid 1 axis 9,9,9 dir 0.6,0.8,0\n"
                            "  point 0.1,0,0\n"),
              std::string::npos)
        << expected;
    // The cable has no profile, so the bar follows the status. Its middle text was left out and
    // reads null.
    EXPECT_NE(expected.find("CABLE(8) curves 0 | S2\n  parms \"0\"null\"6\"\n"), std::string::npos)
        << expected;
    ASSERT_EQ(UF_PART_save(), 0);
    EXPECT_EQ(
        nx_test::reopened_in_child("NxSweepQueriesChild", path("forms.prt"), path("child.txt")),
        expected);
}

// A trim object deleted since the data was given is not saved; the trim then runs to none, so
// that the part still opens.
TEST_F(NxSweepQueries, ATrimObjectDeletedBeforeTheSaveLeavesATrimToNone)
{
    const std::vector<tag_t> lines = square(0, 0, 150, 10);
    const double o[3] = {0, 0, 200}, z[3] = {0, 0, 1};
    tag_t plane = NULL_TAG;
    ASSERT_EQ(UF_MODL_create_fixed_dplane(const_cast<double*>(o), const_cast<double*>(z), &plane),
              0);
    const tag_t f = data_sweep("EXTRUDED(3)");
    Nx_Sweep_Data d;
    d.profile = lines.data();
    d.profile_count = 4;
    d.trimmed = 1;
    d.trim_objects = &plane;
    d.trim_count = 1;
    d.trim_option = NX_SWEEP_TRIM_TO_FACE;
    ASSERT_EQ(nx_set_sweep_data(f, &d), 0);
    // Deleted after the data was accepted, so the feature still refers to a plane that is gone
    // when the part is saved.
    ASSERT_EQ(UF_OBJ_delete_object(plane), 0);
    const std::vector<tag_t> features = reopen();
    // The block comes first and the sweep second, which is why the sweep is features[1] below.
    ASSERT_EQ(features.size(), 2u);
    const Swept s = ask_extrusion(features[1]);
    EXPECT_EQ(s.status, 0);
    // The trim record itself is kept, so it is still handed out, but with no objects and the
    // option changed from one face to none.
    EXPECT_TRUE(s.trimmed);
    EXPECT_TRUE(s.trim_objects.empty());
    EXPECT_EQ(s.trim_option, NX_SWEEP_TRIM_NONE);
    EXPECT_EQ(s.objects.size(), 4u);
}

// The seed of the part fuzzer loads and answers its sweeps; each damage to a sweep_data record
// refuses the file, naming the line and the fault.
TEST_F(NxSweepQueries, DamagedSweepDataRecordsRefuseTheFile)
{
    const std::string seeds = std::string(QUILLON_FIXTURES) + "/fuzz/nx_part_fuzz/";
    const std::string good = quillon_test::read_all(seeds + "sweep_data.prt");
    tag_t part = NULL_TAG;
    std::string message;
    ASSERT_EQ(nx_load_part_text(good.data(), good.size(), "good.prt", &part, &message), 0)
        << message;
    // Holds the features in the file's order: the sweeps that the records name as @7 and @8 come
    // first, so features[0] is the extrusion and features[1] the revolution.
    std::vector<tag_t> features;
    for (tag_t f = next_of_type(part, UF_feature_type); f != NULL_TAG;
         f = next_of_type(part, UF_feature_type, f))
        features.push_back(f);
    ASSERT_EQ(features.size(), 3u);
    const Swept s = ask_extrusion(features[0]);
    EXPECT_EQ(s.status, 0);
    // The last two texts are null because the record says absent=24, that is 8 + 16: one bit for
    // each text left out, counted from the taper as bit 0, so bits 3 and 4 are the offsets.
    EXPECT_EQ(s.texts, q({"0", "0", "50", "null", "null"}));
    EXPECT_EQ(s.region_specified, 1);
    EXPECT_EQ(s.trim_objects.size(), 1u);
    EXPECT_EQ(ask_revolution(features[1]).texts, q({"0", "90", "0", "0"}));
    EXPECT_EQ(ask_curves(features[1]).guides.size(), 1u) << "a datum axis";
    EXPECT_EQ(UF_PART_close(part, 1, 1), 0);
    struct Case {
        const char* what;
        std::string record; // the start of the line changed
        std::string from, to;
        std::string reason;
    };
    // Record @7 is the extrusion's, @8 the revolution's, and @9 is a block. With absent=1 the
    // revolution would claim a taper left out where it can have none; offset2="1" clashes with the
    // bit 16 in absent=24. Turning of=@7 into of=@8 gives the revolution two records.
    const Case cases[] = {
        {"a kind of none", "sweep_data of=@7 ", "kind=1", "kind=9", "bad sweep_data kind"},
        {"absent texts below 0", "sweep_data of=@7 ", "absent=24", "absent=-1",
         "bad sweep_data absent texts or trim option"},
        {"a flag of 2", "sweep_data of=@7 ", "region=1", "region=2",
         "a sweep_data region not 0 or 1"},
        {"a point among the curves", "sweep_data of=@7 ", "profile=2,3", "profile=2,1",
         "@1 names no sweep curve"},
        {"a curve twice", "sweep_data of=@7 ", "profile=2,3", "profile=2,2", "@2 named twice"},
        {"a line to trim to", "sweep_data of=@7 ", "trim_objects=6", "trim_objects=2",
         "@2 names no trim object"},
        {"a taper of a revolution", "sweep_data of=@8 ", "taper=\"\"", "taper=\"1\"",
         "a sweep_data whose texts, trim or direction break its rules"},
        {"a revolution's taper counted absent", "sweep_data of=@8 ", "absent=0", "absent=1",
         "a sweep_data whose texts, trim or direction break its rules"},
        {"an absent text that is given", "sweep_data of=@7 ", "offset2=\"\"", "offset2=\"1\"",
         "a sweep_data whose texts, trim or direction break its rules"},
        {"no direction", "sweep_data of=@8 ", "direction=0,0,1", "direction=0,0,0",
         "a sweep_data whose texts, trim or direction break its rules"},
        {"a trim of two with one face", "sweep_data of=@7 ", "trim_option=1", "trim_option=2",
         "a sweep_data whose texts, trim or direction break its rules"},
        {"of a block", "sweep_data of=@7 ", "of=@7", "of=@9",
         "a sweep_data of a feature that is no SWP104 as data"},
        {"a second of the revolution", "sweep_data of=@7 ", "of=@7", "of=@8",
         "a second sweep_data of the feature"},
    };
    for (const Case& c : cases) {
        // The newline in the search ties the match to the start of a line. A record that is not
        // found gives npos + 1, which wraps to 0 and stops the test at the next line.
        const size_t at = good.find("\n" + c.record) + 1;
        ASSERT_NE(at, 0u) << c.what;
        const size_t end = good.find('\n', at);
        std::string line_text = good.substr(at, end - at);
        const size_t p = line_text.find(c.from);
        ASSERT_NE(p, std::string::npos) << c.what << ": " << line_text;
        line_text.replace(p, c.from.size(), c.to);
        // Joins the changed line to the untouched text on both sides; the second part begins with
        // the line's own newline.
        const std::string changed = good.substr(0, at) + line_text + good.substr(end);
        // Starts at 7, so that NULL_TAG afterwards shows that the loader cleared it.
        tag_t bad = 7;
        EXPECT_EQ(nx_load_part_text(changed.data(), changed.size(), "bad.prt", &bad, &message),
                  NX_status_file_damaged)
            << c.what;
        EXPECT_EQ(bad, NULL_TAG) << c.what;
        EXPECT_NE(message.find(c.reason), std::string::npos) << c.what << ": " << message;
    }
    // A stored file with a record that names a block, so the refusal is also seen on a text this
    // test has not edited.
    const std::string damaged = quillon_test::read_all(seeds + "sweep_data_block.prt");
    tag_t refused = 7;
    EXPECT_EQ(nx_load_part_text(damaged.data(), damaged.size(), "seed.prt", &refused, &message),
              NX_status_file_damaged);
    EXPECT_NE(message.find("a sweep_data of a feature that is no SWP104 as data"),
              std::string::npos)
        << message;
}

} // namespace
