// GD&T annotations made ready for the dimension writer: the bare distance annotation between two
// datums and the datum feature placed beside its face.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "gco/drafting/gdt_codes.h"
#include "gco/store/memory/store_memory.h"
#include "gco/store/records.h"
#include "nx/write/prep/nx_model_prep.h"
#include "runtime/settings.h"
#include "tests/support/breps/brep_fixtures.h"
#include "tests/support/progress_capture.h"
#include "tests/support/store/drafting_fixtures.h"

using brep_fixtures::Brep_Model;
using brep_fixtures::plane_face;
using quillon_test::add_subtext;
using quillon_test::double_array;
using quillon_test::zeroed_array;

namespace {

// The whole text of a bare distance annotation is this one character. With 131 in its place the
// preparation returns 0 and adds no graphics.
constexpr int kDistanceChar = 145;
constexpr double kTol = 1e-9;

// A block of B-rep faces to which the tests add points, curves and annotations.
class Gdt_Prep : public ::testing::Test {
protected:
    // A new block of the faces, in place of any made before.
    void build(const std::vector<brep_fixtures::Face_Spec>& faces)
    {
        // Assigning frees the earlier model, so slots, faces and ids fetched from it must not be
        // used after a second build.
        model_ = std::make_unique<Brep_Model>();
        // A fatal assertion needs a void function, which is why build returns nothing while add,
        // which returns an id, uses EXPECT.
        ASSERT_EQ(brep_fixtures::build_one_shell_brep(faces, model_.get()), 0);
    }
    // Puts the record in the slot past the last used one and returns that index as its id. The
    // tests do not free the record themselves and keep only borrowed pointers to it.
    int add(int type, void* record)
    {
        GCO_Block& b = model_->block;
        // With num_ents equal to max_ents there is no slot left, so the block has to grow before
        // the writes below.
        if (b.num_ents >= b.max_ents) {
            EXPECT_EQ(expand_gco_block(&b, 16), 0);
        }
        const int id = b.num_ents++;
        b.gco_data[id].header = create_entity_header(GCO_HEADER_FULL, type, 1, GCO_REALM_MODEL,
                                                     DRAFT_YES, DRAFT_YES, DRAFT_USAGE_NORMAL);
        b.gco_data[id].entity = record;
        // Datums and relations name their targets by slot index, so he_id is given the same
        // number.
        b.gco_data[id].he_id = id;
        return id;
    }
    GCO_Data* slots() { return model_->slots(); }
    int count() const { return model_->block.num_ents; }
    // Looks the record up through its slot at each call, so it still finds the face after a
    // conversion has put a new record there.
    GCO_Face* face(int k) { return model_->rec<GCO_Face>(model_->face_ids[k]); }
    int face_id(int k) const { return model_->face_ids[k]; }

    // A straight edge from a to b on a line string.
    int add_line_edge(const Vec3& a, const Vec3& b)
    {
        // The edge takes its shape from a two-point line string in a slot of its own; it names no
        // faces and no vertices (-1).
        const double p[6] = {a.x, a.y, a.z, b.x, b.y, b.z};
        const int line =
            add(GCO_STRING, create_string(GCO_STRING_SEGMENT_ARRAY, p, GCO_STRING_END));
        const int32_t faces[2] = {-1, -1}, vertices[2] = {-1, -1};
        return add(GCO_EDGE, create_edge(GCO_EDGE_FULL, line, 0, faces, vertices));
    }

    // An annotation of the kind with one text line of the characters, its text plane unset.
    GCO_Dimension2* annotation(int kind, std::initializer_list<int32_t> text, int* id)
    {
        // The orient and origin of the text block stay as create_dim2_text leaves them, which
        // untouched() takes to be zeros.
        GCO_Dimension2* d = create_dimension2(0);
        d->dim_type = kind;
        Gco_char_block2* b = create_dim2_text(0);
        d->text = static_cast<Gco_char_block2**>(std::calloc(1, sizeof(void*)));
        d->text[d->ntext++] = b;
        // Colour 4 is looked for again on the line that the preparation makes, which takes its
        // colour from the text.
        add_subtext(b, text)->params.colour = 4;
        *id = add(GCO_DIMENSION2, d);
        return d;
    }
    // A bare distance annotation of the value between the two datums.
    GCO_Dimension2* distance(double value, GCO_Dim2_Datum a, GCO_Dim2_Datum b, int* id)
    {
        // Gives the one-character annotation two datums, one value and zero tolerances. The value
        // is compared with the measured distance, so it must be in model units.
        GCO_Dimension2* d = annotation(DIM2_LINEAR, {kDistanceChar}, id);
        // The array holds two pointers, each to a datum record of its own, so a test that lowers
        // ndatum to 1 has to put it back afterwards.
        d->datum = static_cast<GCO_Dim2_Datum**>(std::calloc(2, sizeof(void*)));
        for (const GCO_Dim2_Datum& t : {a, b}) {
            d->datum[d->ndatum] = zeroed_array<GCO_Dim2_Datum>();
            *d->datum[d->ndatum++] = t;
        }
        d->value = double_array({value});
        d->upper_tol_value = double_array({0.0});
        d->lower_tol_value = double_array({0.0});
        // Counts the entries of the value and tolerance arrays; with 0 the preparation passes the
        // annotation by.
        d->nvals = 1;
        return d;
    }
    // Adds one relation to the slot's list; repeated calls keep their order, which matters when an
    // annotation applies to several faces.
    void relate(int id, int code, int value)
    {
        GCO_Relation e{'k', code, value};
        GCO_Relations* one = create_relations(GCO_RELATIONS_COPY, 1, &e);
        GCO_Data& s = slots()[id];
        // The first list is handed to the slot and must not be freed here. A later one is appended
        // to the slot's own list, after which the one-entry list is still this function's to free.
        if (s.relations == nullptr) {
            s.relations = one;
            return;
        }
        modify_relations(&s.relations, GCO_RELATIONS_APPEND_LIST, &one);
        free_relations(&one);
    }

    // Empty until build() runs. The slot, count and face lookups dereference it, so build comes
    // first in each test.
    std::unique_ptr<Brep_Model> model_;
};

// The type says how the id is meant to be read and need not match the record in the slot; several
// refusal cases rely on such a mismatch.
GCO_Dim2_Datum datum(int he_id, int type)
{
    return GCO_Dim2_Datum{he_id, 0, type, DATUM_NO_POINT};
}

// The axes of a text plane are the columns of orient: 0 is X, 1 is Y and 2 is Z. The plane
// coordinates of a model point are its dot products with them.
Vec3 column(const Mat3& m, int c)
{
    return {m.m[0][c], m.m[1][c], m.m[2][c]};
}

void expect_vec(const Vec3& got, const Vec3& want, const char* what)
{
    EXPECT_NEAR(got.x, want.x, 1e-7) << what;
    EXPECT_NEAR(got.y, want.y, 1e-7) << what;
    EXPECT_NEAR(got.z, want.z, 1e-7) << what;
}

// Whether the annotation's text plane and graphics are as a fresh one has them.
bool untouched(const GCO_Dimension2* d)
{
    // Absolute values are summed, so that entries such as 1 and -1 cannot cancel to a false zero.
    double sum = 0.0;
    for (const auto& row : d->text[0]->orient.m)
        for (double v : row) sum += std::fabs(v);
    const Vec3& o = d->text[0]->origin;
    // The comparisons are exact because an annotation that was left alone still holds the zeros it
    // was made with.
    return d->ngraphics == 0 && d->graphics == nullptr && sum == 0.0 && o.x == 0.0 && o.y == 0.0 &&
           o.z == 0.0;
}

// ---- the distance annotation

TEST_F(Gdt_Prep, DistanceBetweenParallelPlanesJoinsAVertexAndItsFoot)
{
    // Two 10 x 10 squares, one 20 above the other, so a corner of the first and its foot on the
    // second are 20 apart.
    const UvBox square{0, 0, 10, 10};
    build({plane_face({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, square),
           plane_face({0, 0, 20}, {1, 0, 0}, {0, 1, 0}, square)});
    // The value must agree with the measured 20: 0.005 off either way is accepted, 0.02 off is
    // refused with -1.
    struct Case {
        double value;
        int result;
    } cases[] = {{20.005, 0}, {19.995, 0}, {20.02, -1}, {19.98, -1}};
    for (const Case& c : cases) {
        int id = -1;
        // Each value gets a fresh annotation, as a successful call fills in the text plane and the
        // graphics.
        GCO_Dimension2* d =
            distance(c.value, datum(face_id(0), DATUM_FACE), datum(face_id(1), DATUM_FACE), &id);
        EXPECT_EQ(prepare_gdt_distance_dim2(slots(), count(), id), c.result) << c.value;
        if (c.result != 0) {
            EXPECT_TRUE(untouched(d)) << c.value;
            continue;
        }
        // From the first face (z 0) to the second: X down the z axis, Y along x, Z along -y.
        const Gco_char_block2* b = d->text[0];
        // X is the start less the foot, made a unit vector: (x, y, 0) - (x, y, 20) gives (0, 0,
        // -1). Z is X cross Y, here (0, -1, 0).
        expect_vec(column(b->orient, 0), {0, 0, -1}, "X");
        expect_vec(column(b->orient, 1), {1, 0, 0}, "Y");
        expect_vec(column(b->orient, 2), {0, -1, 0}, "Z");
        ASSERT_EQ(d->ngraphics, 1);
        const GCO_Dim2_Graphics* g = d->graphics[0];
        EXPECT_EQ(g->type, DIM2_ROLE_DIMENSION);
        EXPECT_EQ(g->sub_type, DIM2_GEOM_LINE);
        EXPECT_EQ(g->visible, DRAFT_YES);
        EXPECT_EQ(g->line_font, LINE_FONT_SOLID);
        EXPECT_EQ(g->line_density, LINE_DENSITY_NORMAL);
        EXPECT_EQ(g->line_width, -1.0);
        EXPECT_EQ(g->nsymbols, 0);
        EXPECT_EQ(g->colour, 4); // the text's
        // The vertex (x, y, 0) to its foot (x, y, 20): in plane coordinates (0, x) to (-20, x).
        const Dim2_Line& line = g->dim_graphics.dim_line;
        // Which corner of the square is used is left open, so its x may be 0 or 10, and the later
        // checks are measured from the value found.
        const double x = line.start.y;
        EXPECT_TRUE(std::fabs(x) < kTol || std::fabs(x - 10) < kTol) << x;
        EXPECT_NEAR(line.start.x, 0.0, kTol);
        EXPECT_NEAR(line.end.x, -20.0, 1e-6);
        EXPECT_NEAR(line.end.y, x, 1e-6);
        // The text 10 off the line's midpoint along Y, in the line's plane (z = -y of the vertex).
        EXPECT_NEAR(b->origin.x, (line.start.x + line.end.x) / 2, 1e-6);
        // The text stands 10 towards minus Y: a line at 0 has it at -10, a line at 10 has it at 0.
        EXPECT_NEAR(b->origin.y, x - 10, 1e-6);
        EXPECT_TRUE(std::fabs(b->origin.z) < 1e-6 || std::fabs(b->origin.z + 10) < 1e-6)
            << b->origin.z;
    }
}

TEST_F(Gdt_Prep, DistanceFromAPointToItsFootOnAnEdge)
{
    build({plane_face({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, UvBox{0, 0, 10, 10})});
    // The foot of this point on the x axis is (4, 0, 0), so the distance is the root of 7 * 7 + 3
    // * 3 = 58.
    const int point = add(GCO_POINT, create_point(GCO_POINT_XYZ, 4.0, 7.0, 3.0));
    const int edge = add_line_edge({0, 0, 0}, {10, 0, 0});
    const double root58 = std::sqrt(58.0);
    // Either datum order: the point (the lower kind) is the line's start.
    for (bool point_first : {true, false}) {
        int id = -1;
        const GCO_Dim2_Datum p = datum(point, DATUM_POINT), e = datum(edge, DATUM_EDGE);
        // Swapping the datums must change nothing below: the expected axes and line ends are the
        // same for both orders.
        GCO_Dimension2* d = distance(root58, point_first ? p : e, point_first ? e : p, &id);
        ASSERT_EQ(prepare_gdt_distance_dim2(slots(), count(), id), 0);
        // P1 (4, 7, 3), P2 (4, 0, 0): X = (0, 7, 3)/sqrt 58, Y = (1, 0, 0), Z = (0, 3, -7)/sqrt 58.
        const Gco_char_block2* b = d->text[0];
        expect_vec(column(b->orient, 0), {0, 7 / root58, 3 / root58}, "X");
        expect_vec(column(b->orient, 1), {1, 0, 0}, "Y");
        expect_vec(column(b->orient, 2), {0, 3 / root58, -7 / root58}, "Z");
        ASSERT_EQ(d->ngraphics, 1);
        const Dim2_Line& line = d->graphics[0]->dim_graphics.dim_line;
        // Line ends are dot products with the axes. P1 on X is (7 * 7 + 3 * 3) / root 58 = root 58
        // and P2 on X is 0; both give 4 on Y. The text point gives (3.5 * 7 + 1.5 * 3) / root 58 =
        // 29 / root 58 on X, -6 on Y and (3.5 * 3 - 1.5 * 7) / root 58 = 0 on Z.
        EXPECT_NEAR(line.start.x, root58, 1e-6);
        EXPECT_NEAR(line.start.y, 4.0, 1e-6);
        EXPECT_NEAR(line.end.x, 0.0, 1e-6);
        EXPECT_NEAR(line.end.y, 4.0, 1e-6);
        // Midpoint (4, 3.5, 1.5) less 10 Y: (-6, 3.5, 1.5).
        expect_vec(b->origin, {29 / root58, -6.0, 0.0}, "text origin");
    }
}

// Keeps a good point as the first datum and varies the second. A datum that does not fit its kind
// or the value is refused with -1, while a kind that is not handled gives 0.
TEST_F(Gdt_Prep, DistanceFromAPointToOtherDatumKinds)
{
    build({plane_face({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, UvBox{0, 0, 10, 10})});
    const int point = add(GCO_POINT, create_point(GCO_POINT_XYZ, 4.0, 7.0, 3.0));
    // Straight above the first point, 8 - 3 = 5 away.
    const int other = add(GCO_POINT, create_point(GCO_POINT_XYZ, 4.0, 7.0, 8.0));
    const double p[6] = {0, 0, 0, 10, 0, 0};
    const int line = add(GCO_STRING, create_string(GCO_STRING_SEGMENT_ARRAY, p, GCO_STRING_END));
    struct Case {
        const char* what;
        GCO_Dim2_Datum second;
        double value;
        int result;
        double length; // of the line made
    } cases[] = {
        {"point", datum(other, DATUM_POINT), 5.0, 0, 5.0},
        {"line curve", datum(line, DATUM_LINE), std::sqrt(58.0), 0, std::sqrt(58.0)},
        {"face", datum(face_id(0), DATUM_FACE), 3.0, 0, 3.0},
        {"face, value off by 0.02", datum(face_id(0), DATUM_FACE), 3.02, -1, 0},
        {"point datum on a face", datum(face_id(0), DATUM_POINT), 3.0, -1, 0},
        {"edge datum on a line", datum(line, DATUM_EDGE), 3.0, -1, 0},
        {"curve datum on a point", datum(other, DATUM_ARC), 3.0, -1, 0},
        {"face datum outside the block", datum(count() + 5, DATUM_FACE), 3.0, -1, 0},
        {"the same point", datum(point, DATUM_POINT), 0.0, -1, 0},
        {"an unknown kind", datum(other, 10), 5.0, 0, -1},
    };
    for (const Case& c : cases) {
        int id = -1;
        GCO_Dimension2* d = distance(c.value, datum(point, DATUM_POINT), c.second, &id);
        EXPECT_EQ(prepare_gdt_distance_dim2(slots(), count(), id), c.result) << c.what;
        // A negative length marks the case that succeeds without drawing a line, so it is checked
        // like a refusal.
        if (c.result != 0 || c.length < 0) {
            EXPECT_TRUE(untouched(d)) << c.what;
            continue;
        }
        ASSERT_EQ(d->ngraphics, 1) << c.what;
        const Dim2_Line& l = d->graphics[0]->dim_graphics.dim_line;
        // Both ends lie in one text plane at the same depth, so the length in X and Y is the full
        // model distance whichever way the axes point.
        EXPECT_NEAR(std::hypot(l.start.x - l.end.x, l.start.y - l.end.y), c.length, 1e-6) << c.what;
    }
}

// Starts from a distance that would succeed, 5 between two points, and breaks one condition at a
// time. The answer is 0 and not -1: an annotation of another sort is passed over, not refused.
TEST_F(Gdt_Prep, DistancePreparationActsOnlyOnABareDistance)
{
    build({plane_face({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, UvBox{0, 0, 10, 10})});
    const int a = add(GCO_POINT, create_point(GCO_POINT_XYZ, 0.0, 0.0, 0.0));
    const int b = add(GCO_POINT, create_point(GCO_POINT_XYZ, 5.0, 0.0, 0.0));
    // A face record, for a datum that claims to be a point.
    const int c = add(GCO_FACE, create_face(-1));
    struct Case {
        const char* what;
        void (*spoil)(GCO_Dimension2*);
    } cases[] = {
        {"a gdt annotation", [](GCO_Dimension2* d) { d->dim_type = DIM2_GDT; }},
        {"another character",
         [](GCO_Dimension2* d) { d->text[0]->stxt[0]->string->gco_chars[0] = 131; }},
        {"two characters", [](GCO_Dimension2* d) { d->text[0]->stxt[0]->string->nchars = 2; }},
        {"UTF-8 bytes",
         [](GCO_Dimension2* d) { d->text[0]->stxt[0]->params.font_id = DIM2_FONT_UTF8; }},
        {"two sub-texts", [](GCO_Dimension2* d) { add_subtext(d->text[0], {'A'}); }},
        {"graphics",
         [](GCO_Dimension2* d) {
             quillon_test::add_graphics(d, quillon_test::line_of(0, 0, 1, 1));
         }},
        {"one datum", [](GCO_Dimension2* d) { d->ndatum = 1; }},
        {"no values", [](GCO_Dimension2* d) { d->nvals = 0; }},
    };
    for (const Case& k : cases) {
        int id = -1;
        GCO_Dimension2* d = distance(5.0, datum(a, DATUM_POINT), datum(b, DATUM_POINT), &id);
        k.spoil(d);
        // Counted after the spoiling, because the graphics case starts with a line of its own and
        // must end with the same number.
        const int graphics = d->ngraphics;
        EXPECT_EQ(prepare_gdt_distance_dim2(slots(), count(), id), 0) << k.what;
        EXPECT_EQ(d->ngraphics, graphics) << k.what;
        if (d->ndatum == 1) d->ndatum = 2; // freed whole
    }
    // A first datum that names no point, and an annotation id outside the block: nothing done.
    int id = -1;
    // A point datum that names no point gives 0 when it comes first, but -1 when it is the second
    // after a good point.
    GCO_Dimension2* d = distance(5.0, datum(c, DATUM_POINT), datum(b, DATUM_POINT), &id);
    EXPECT_EQ(prepare_gdt_distance_dim2(slots(), count(), id), 0);
    EXPECT_TRUE(untouched(d));
    // count() is the first index past the last slot and -1 lies before the first, so the two calls
    // try both ends of the range.
    EXPECT_EQ(prepare_gdt_distance_dim2(slots(), count(), count()), 0);
    EXPECT_EQ(prepare_gdt_distance_dim2(slots(), count(), -1), 0);
}

// The measurement starts from a loop vertex of the first face. A face datum on a point is refused
// with -1, while a first face without edges offers no vertex and is passed over with 0.
TEST_F(Gdt_Prep, FaceDistanceNeedsTwoFacesWithEdges)
{
    build({plane_face({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, UvBox{0, 0, 10, 10}),
           plane_face({0, 0, 20}, {1, 0, 0}, {0, 1, 0}, UvBox{0, 0, 10, 10})});
    const int point = add(GCO_POINT, create_point(GCO_POINT_XYZ, 0.0, 0.0, 0.0));
    const int bare = add(GCO_FACE, create_face(-1));
    struct Case {
        const char* what;
        int first, second, result;
    } cases[] = {
        {"second is a point", face_id(0), point, -1},
        {"first is a point", point, face_id(0), -1},
        {"first has no edges", bare, face_id(1), 0},
    };
    for (const Case& c : cases) {
        int id = -1;
        GCO_Dimension2* d =
            distance(20.0, datum(c.first, DATUM_FACE), datum(c.second, DATUM_FACE), &id);
        EXPECT_EQ(prepare_gdt_distance_dim2(slots(), count(), id), c.result) << c.what;
        EXPECT_TRUE(untouched(d)) << c.what;
    }
    // A loop vertex the file names outside the block.
    const GCO_Face* f = face(0);
    auto* e = static_cast<GCO_Edge*>(slots()[f->edgeptr[0]].entity);
    // Both ends of the edge are changed, so it does not matter which one the loop's direction
    // picks. The id is still out of range after the annotation below takes one more slot.
    e->vertid[0] = e->vertid[1] = count() + 40;
    int id = -1;
    GCO_Dimension2* d =
        distance(20.0, datum(face_id(0), DATUM_FACE), datum(face_id(1), DATUM_FACE), &id);
    EXPECT_EQ(prepare_gdt_distance_dim2(slots(), count(), id), -1);
    EXPECT_TRUE(untouched(d));
}

TEST_F(Gdt_Prep, DistanceOffsetsAreMillimetres)
{
    build({plane_face({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, UvBox{0, 0, 10, 10})});
    const int point = add(GCO_POINT, create_point(GCO_POINT_XYZ, 4.0, 7.0, 3.0));
    const int edge = add_line_edge({0, 0, 0}, {10, 0, 0});
    // units_factor is global, so it is put back straight after the call, before a failed assertion
    // can leave the test.
    const double saved = units_factor;
    units_factor = 25.4; // an inch part
    int id = -1;
    // The value and the measured distance are both in model units, so root 58 still matches in an
    // inch part.
    GCO_Dimension2* d =
        distance(std::sqrt(58.0), datum(point, DATUM_POINT), datum(edge, DATUM_EDGE), &id);
    const int result = prepare_gdt_distance_dim2(slots(), count(), id);
    units_factor = saved;
    ASSERT_EQ(result, 0);
    // The 10 mm offset becomes 10 / 25.4, about 0.394 inches, which puts the text at about 3.606
    // instead of -6.
    EXPECT_NEAR(d->text[0]->origin.y, 4.0 - 10.0 / 25.4, 1e-9);
}

// ---- the datum feature

// A planar face whose plane is swapped for a 2x2 net over the same rectangle.
void make_psurface(Brep_Model* model, int face_id, double w, double h, double z_corner)
{
    // Only the record in the surface slot is swapped; the face, its edges and its edge curves are
    // still those made for the plane.
    GCO_Data& surface = model->slots()[model->rec<GCO_Face>(face_id)->surfid];
    auto* plane = static_cast<GCO_Plane*>(surface.entity);
    free_plane(&plane);
    // Four poles of x, y, z and weight, at (0, 0), (w, 0), (0, h) and (w, h). Only the last takes
    // a height, so z_corner 0 keeps the net flat and another value bends it.
    const double poles[16] = {0, 0, 0, 1, w, 0, 0, 1, 0, h, 0, 1, w, h, z_corner, 1};
    const double U[4] = {0, 0, 1, 1}, V[4] = {0, 0, 1, 1}, origin[3] = {0, 0, 0};
    surface.entity = create_psurface(GCO_PSURFACE_NURBS, 1, 1, 2, 2, poles, 0.0, U, V, origin, 0, 0,
                                     0, 0, 0, 0, 0);
    // The header tells a reader what to cast the record to, so it has to change together with the
    // pointer.
    surface.header->entity_type = GCO_PSURFACE;
}

TEST_F(Gdt_Prep, DatumFeatureOnAPlanarPsurfaceLiesBesideTheFaceInItsPlane)
{
    // The text stands 5 outside the face. For 20 x 10 that is (20 / 2, 10 + 5) = (10, 15); for 10
    // x 20 it is (10 + 5, 20 / 2) = (15, 10).
    struct Case {
        double w, h;
        Vec3 text; // the text origin in model space
    } cases[] = {
        {20, 10, {10, 15, 0}}, // wider than high: above the middle of the top
        {10, 20, {15, 10, 0}}, // otherwise: right of the middle of the side
    };
    for (const Case& c : cases) {
        build({plane_face({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, UvBox{0, 0, c.w, c.h})});
        make_psurface(model_.get(), face_id(0), c.w, c.h, 0.0);
        int id = -1;
        GCO_Dimension2* d = annotation(DIM2_DATUM_FEATURE, {'A'}, &id);
        relate(id, REL_APPLIES_TO, face_id(0));
        ASSERT_EQ(place_datum_feature_text(slots(), count(), id), 0);
        const int surface = face(0)->surfid;
        // Placing the text has also turned the flat net into a plane, in the same slot.
        ASSERT_EQ(slots()[surface].header->entity_type, GCO_PLANE);
        const GCO_Face* f = face(0);
        // Edge curves are tied to their surface, so after the change each edge of the loop must
        // still have one.
        for (int i = 0; i < f->nedges[0]; ++i) EXPECT_NE(f->edgecurve[i], nullptr) << i;
        const auto* plane = static_cast<const GCO_Plane*>(slots()[surface].entity);
        const Gco_char_block2* b = d->text[0];
        expect_vec(column(b->orient, 0), plane->uvec, "X");
        expect_vec(column(b->orient, 1), plane->vvec, "Y");
        const Vec3 x = column(b->orient, 0), y = column(b->orient, 1), z = column(b->orient, 2);
        // Goes back to model space by summing axis times coordinate, so the check holds whatever
        // uvec and vvec the new plane was given.
        const Vec3 at{b->origin.x * x.x + b->origin.y * y.x + b->origin.z * z.x,
                      b->origin.x * x.y + b->origin.y * y.y + b->origin.z * z.y,
                      b->origin.x * x.z + b->origin.y * y.z + b->origin.z * z.z};
        expect_vec(at, c.text, "text in model space");
    }
}

TEST_F(Gdt_Prep, DatumFeatureOnANonPlanarSurfaceGetsIdentityAxes)
{
    build({plane_face({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, UvBox{0, 0, 10, 10}),
           brep_fixtures::cylinder_face(5.0, {0, 0, 0}, UvBox{0, 0, 8, 3})});
    // A bent net stays a psurface; the cylinder is no plane either.
    make_psurface(model_.get(), face_id(0), 10, 10, 3.0);
    for (int k : {0, 1}) {
        int id = -1;
        GCO_Dimension2* d = annotation(DIM2_DATUM_FEATURE, {'B'}, &id);
        relate(id, REL_APPLIES_TO, face_id(k));
        // Noted before the call, to show that neither surface is converted.
        const int type = slots()[face(k)->surfid].header->entity_type;
        ASSERT_EQ(place_datum_feature_text(slots(), count(), id), 0);
        EXPECT_EQ(slots()[face(k)->surfid].header->entity_type, type);
        const Gco_char_block2* b = d->text[0];
        // Without a plane there are no axes to take over, so orient becomes exactly the identity
        // and the origin is in the numbers of the parameter box.
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c) EXPECT_EQ(b->orient.m[r][c], r == c ? 1.0 : 0.0);
        // Beside the face's parameter box: 10 x 10 (not wider than high), 8 x 3 (wider).
        EXPECT_NEAR(b->origin.x, k == 0 ? 15.0 : 4.0, 1e-9) << k;
        // The 10 x 10 box gives (10 + 5, 10 / 2) = (15, 5), the 8 x 3 box (8 / 2, 3 + 5) = (4, 8).
        EXPECT_NEAR(b->origin.y, k == 0 ? 5.0 : 8.0, 1e-9) << k;
    }
}

TEST_F(Gdt_Prep, DatumFeatureTextIsPlacedOnlyWhenUnplaced)
{
    // The second face lies at z 5, so an origin.z of 5 shows both that the text was placed and on
    // which face.
    build({plane_face({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, UvBox{0, 0, 10, 10}),
           plane_face({0, 0, 5}, {1, 0, 0}, {0, 1, 0}, UvBox{0, 0, 10, 10})});
    const int point = add(GCO_POINT, create_point(GCO_POINT_XYZ, 0.0, 0.0, 0.0));
    struct Case {
        const char* what;
        int kind;
        // An entry of 1e-5 still counts as unset, while 1 counts as set and keeps the text where
        // it is.
        double orient; // put in the first entry
        // A target that is not a face rules the annotation out, even when a good face comes before
        // it.
        std::vector<std::pair<int, int>> relations;
        bool placed;
    } cases[] = {
        {"placed", DIM2_DATUM_FEATURE, 0.0, {{REL_APPLIES_TO, face_id(1)}}, true},
        {"nearly unset orient", DIM2_DATUM_FEATURE, 1e-5, {{REL_APPLIES_TO, face_id(1)}}, true},
        {"orient set", DIM2_DATUM_FEATURE, 1.0, {{REL_APPLIES_TO, face_id(1)}}, false},
        {"a gdt annotation", DIM2_GDT, 0.0, {{REL_APPLIES_TO, face_id(1)}}, false},
        {"no relations", DIM2_DATUM_FEATURE, 0.0, {}, false},
        {"no face relation", DIM2_DATUM_FEATURE, 0.0, {{REL_DATUM_TARGET, face_id(1)}}, false},
        {"a point among the faces",
         DIM2_DATUM_FEATURE,
         0.0,
         {{REL_APPLIES_TO, face_id(0)}, {REL_APPLIES_TO, point}},
         false},
        {"a face outside the block", DIM2_DATUM_FEATURE, 0.0, {{REL_APPLIES_TO, 999}}, false},
    };
    for (const Case& c : cases) {
        int id = -1;
        GCO_Dimension2* d = annotation(c.kind, {'C'}, &id);
        d->text[0]->orient.m[0][0] = c.orient;
        for (auto [code, value] : c.relations) relate(id, code, value);
        // Annotations that do not qualify return 0 as well, so only the text plane tells a placed
        // one from a skipped one.
        EXPECT_EQ(place_datum_feature_text(slots(), count(), id), 0) << c.what;
        // The last face (z 5): the text plane at height 5.
        EXPECT_EQ(d->text[0]->origin.z, c.placed ? 5.0 : 0.0) << c.what;
        // Reads [1][1] because the case itself may have put a number in [0][0].
        EXPECT_EQ(d->text[0]->orient.m[1][1], c.placed ? 1.0 : 0.0) << c.what;
    }
}

TEST_F(Gdt_Prep, DatumFeatureOnADegeneratePlaneOrABadSurface)
{
    build({plane_face({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, UvBox{0, 0, 10, 10})});
    auto* plane = static_cast<GCO_Plane*>(slots()[face(0)->surfid].entity);
    const Vec3 vvec = plane->vvec;
    // With both axes the same the plane has no normal, so no text axes can be formed from it.
    plane->vvec = plane->uvec; // axes along one line
    int id = -1;
    GCO_Dimension2* d = annotation(DIM2_DATUM_FEATURE, {'D'}, &id);
    relate(id, REL_APPLIES_TO, face_id(0));
    EXPECT_EQ(place_datum_feature_text(slots(), count(), id), -1);
    EXPECT_TRUE(untouched(d));
    // Restored so that the next failure comes from the surface id alone.
    plane->vvec = vvec;
    const int surface = face(0)->surfid;
    face(0)->surfid = count() + 3;
    quillon_test::Progress_Capture progress;
    const std::string out =
        progress.written([&] { EXPECT_EQ(place_datum_feature_text(slots(), count(), id), -1); });
    face(0)->surfid = surface;
    EXPECT_TRUE(untouched(d));
    EXPECT_NE(out.find("is outside the model"), std::string::npos) << out;
}

} // namespace

namespace {

// Raises the allocation budget by one each round, so that memory runs out at successive points of
// the conversion. The call returns 0 throughout: a face that cannot be converted is handled by
// falling back, not reported as a failure.
TEST_F(Gdt_Prep, APsurfaceWhoseFaceCannotBeMadeAgainIsPutBack)
{
    // Every allocation fails in turn: the face ends on the plane with all its edge curves, or on
    // its psurface as it was.
    for (long budget = 0;; ++budget) {
        build({plane_face({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, UvBox{0, 0, 20, 10})});
        make_psurface(model_.get(), face_id(0), 20, 10, 0.0);
        int id = -1;
        GCO_Dimension2* d = annotation(DIM2_DATUM_FEATURE, {'E'}, &id);
        relate(id, REL_APPLIES_TO, face_id(0));
        const int npoints = face(0)->edgecurve[0]->npoints; // the face may be replaced
        // The limit covers only the call under test, and -1 lifts it before the checks run.
        gco_fail_allocations_after(budget);
        const int result = place_datum_feature_text(slots(), count(), id);
        gco_fail_allocations_after(-1);
        EXPECT_EQ(result, 0);
        const int type = slots()[face(0)->surfid].header->entity_type;
        const GCO_Face* f = face(0);
        ASSERT_EQ(f->nedges[0], 4);
        for (int i = 0; i < 4; ++i) ASSERT_NE(f->edgecurve[i], nullptr) << budget << " " << i;
        if (type == GCO_PSURFACE) {
            // Still on the psurface, the face must have its old edge curve, recognised by its
            // point count.
            EXPECT_EQ(f->edgecurve[0]->npoints, npoints) << budget;
            EXPECT_EQ(d->text[0]->orient.m[2][2], 1.0) << budget; // identity axes
            continue;
        }
        ASSERT_EQ(type, GCO_PLANE) << budget;
        // Being on the plane is not enough to stop. Above a 20 x 10 face the text belongs at 10 +
        // 5 = 15, which shows that the placing was finished too.
        if (d->text[0]->origin.y == 15.0) break; // the whole way through
        // Ends the test with a failure should no budget be enough.
        ASSERT_LT(budget, 5000);
    }
}

} // namespace

namespace {

// Unlike the datum feature, a distance that runs out of memory is refused with -1, and nothing
// half made may stay on the annotation.
TEST_F(Gdt_Prep, DistanceWhenMemoryRunsOutLeavesTheAnnotation)
{
    build({plane_face({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, UvBox{0, 0, 10, 10})});
    const int point = add(GCO_POINT, create_point(GCO_POINT_XYZ, 4.0, 7.0, 3.0));
    const int edge = add_line_edge({0, 0, 0}, {10, 0, 0});
    for (long budget = 0;; ++budget) {
        // A new annotation each round, so that what one round leaves cannot affect the next.
        int id = -1;
        GCO_Dimension2* d =
            distance(std::sqrt(58.0), datum(point, DATUM_POINT), datum(edge, DATUM_EDGE), &id);
        gco_fail_allocations_after(budget);
        const int result = prepare_gdt_distance_dim2(slots(), count(), id);
        gco_fail_allocations_after(-1);
        // The first budget that is enough ends the test; by then the smaller ones have been
        // checked as failures.
        if (result == 0) {
            EXPECT_EQ(d->ngraphics, 1);
            break;
        }
        EXPECT_EQ(result, -1) << budget;
        EXPECT_TRUE(untouched(d)) << budget;
        ASSERT_LT(budget, 100);
    }
}

} // namespace
