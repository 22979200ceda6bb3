// What associative dimensions measure and draw, asked through the annotation data walk: the value
// of each kind on drawing objects, in a member view (orientation, scale, reference point) and in
// the WCS plane; the value text by the preferences, a user text in its place, nothing measured
// off a deleted object; the walk's order, masks and data blocks; angles by their rays; a radius
// dimension's text angle; ordinates; curves made in drawing display lying on the drawing; the
// matrix transpose and a drawing's view count.
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "platform/nx/drafting/dimension_measures.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_crosshatch.h"
#include "platform/nx/nx_uf_dimensions.h"
#include "platform/nx/nx_uf_drawing_parts.h"
#include "platform/nx/nx_uf_drawings.h"
#include "platform/nx/nx_uf_reading.h"
#include "platform/nx/nx_uf_sket_reading.h"
#include "platform/nx/objects/access.h"
#include "tests/platform/nx/nx_fixture.h"

namespace {

constexpr double kPi = 3.141592653589793;
// Each mask has one flag per item kind, in the order line, arc, text, arrow. A walk given kTexts
// returns only text items, and kAll lets every kind through.
const int kLines[NX_ANN_MASK_SIZE] = {1, 0, 0, 0};
const int kArcs[NX_ANN_MASK_SIZE] = {0, 1, 0, 0};
const int kTexts[NX_ANN_MASK_SIZE] = {0, 0, 1, 0};
const int kArrows[NX_ANN_MASK_SIZE] = {0, 0, 0, 1};
const int kAll[NX_ANN_MASK_SIZE] = {1, 1, 1, 1};

// Preference numbers as the dump counts them (MPI n is integers[n - 1]).
constexpr int kDecimalPlaces = 4, kAngularUnits = 16, kDecimalPoint = 17, kSuppressZeros = 91;
// This one counts in the real preferences, unlike the four above, which count in the integers. It
// is read as reals[kTextAngle - 1], so it must not be passed to preferences(), which changes
// integers only.
constexpr int kTextAngle = 4;

// One step of the annotation walk as items() collects it. The meaning of angle depends on the kind
// of item: an arc's radius, an arrow's direction in radians, a text's angle in degrees.
struct Item {
    int type = 0, form = 0, segments = 0;
    double origin[3] = {0, 0, 0};
    double angle = 0;
    // The block the walk fills for this item. It is handed back unchanged to uc5574 for the text
    // lines or to UF_DRF_ask_ann_line_seg_ends for the segment ends, which is why it is kept with
    // the item.
    int data[NX_ANN_DATA_SIZE] = {};
};

// The other record builders start from this one. Modifier 1 names the first end of a line or edge
// and 2 the second; points are passed with 1. Without a view the record names none, as for objects
// lying on the drawing itself or measured in a WCS plane.
UF_DRF_object_s end_of(tag_t object, int modifier, tag_t view = NULL_TAG)
{
    UF_DRF_object_s o;
    // The initialiser has to run before the assignments, or it would reset them. Fields not
    // assigned below keep what it gave them.
    UF_DRF_init_object_structure(&o);
    o.object_tag = object;
    o.object_view_tag = view;
    o.object_assoc_type = NX_DRF_ASSOC_END_POINT;
    o.object_assoc_modifier = modifier;
    return o;
}

UF_DRF_object_s centre_of(tag_t arc)
{
    // Modifier 0 names no end, since a centre needs none; only the association type then differs
    // from an end point record.
    UF_DRF_object_s o = end_of(arc, 0);
    o.object_assoc_type = NX_DRF_ASSOC_ARC_CENTER;
    return o;
}

UF_DRF_object_s tangent_to(tag_t arc)
{
    // No side is given here. The tests expect the measuring code to pick the tangent point facing
    // the other object of the dimension.
    UF_DRF_object_s o = end_of(arc, NX_DRF_TANGENCY_MODIFIER);
    o.object_assoc_type = NX_DRF_ASSOC_TANGENCY;
    return o;
}

UF_DRF_object_s position(double x, double y)
{
    // There is no object behind this record: the tag stays null and the sheet coordinates travel
    // in the record itself.
    UF_DRF_object_s o = end_of(NULL_TAG, 0);
    o.object_assoc_type = NX_DRF_ASSOC_DRAWING_POSITION;
    o.assoc_dwg_pos[0] = x;
    o.assoc_dwg_pos[1] = y;
    return o;
}

// Sets up a part with known preferences for each test and builds dimensions directly in the store.
// The part's preferences are the shared state to watch: dimension() takes them as they stand when
// it is called, so preferences() must come before the dimension it is meant for.
class Nx_Dimension_Data : public Nx_Test {
protected:
    void SetUp() override
    {
        Nx_Test::SetUp();
        part_ = new_part("dims.prt");
        // Two places, period, trailing zeros kept, fractional degrees.
        preferences(
            {{kDecimalPlaces, 2}, {kDecimalPoint, 1}, {kSuppressZeros, 0}, {kAngularUnits, 1}});
    }

    // The part's preferences with the given MPI changed; later dimensions keep them.
    void preferences(const std::vector<std::pair<int, int>>& changes)
    {
        // All preferences are read, the named integers replaced and the whole set written back, so
        // the others survive. MPI 91 lands in integers[90]. A failing ASSERT leaves only this
        // helper and the calling test carries on.
        int integers[NX_DRF_INTEGER_PREFERENCES];
        double reals[NX_DRF_REAL_PREFERENCES];
        char radius[NX_DRF_SYMBOL_BUFSIZE], diameter[NX_DRF_SYMBOL_BUFSIZE];
        ASSERT_EQ(UF_DRF_ask_preferences(integers, reals, radius, diameter), 0);
        for (const auto& [mpi, value] : changes) integers[mpi - 1] = value;
        ASSERT_EQ(UF_DRF_set_preferences(integers, reals, radius, diameter), 0);
    }

    // A drawing, open: drawing display.
    tag_t open_drawing(const char* name = "SHEET")
    {
        tag_t d = NULL_TAG;
        // EXPECT is used in the helpers that return a value, because ASSERT_* can only be used in
        // functions returning void. After a failure the tag may still be null.
        EXPECT_EQ(nx_create_drawing(name, &d), 0);
        EXPECT_EQ(UF_DRAW_open_drawing(d), 0);
        return d;
    }

    // Both ends share one z, so the line always lies parallel to the absolute XY plane. In drawing
    // display it becomes a curve of the current drawing, in modelling display a model curve.
    tag_t line(double x1, double y1, double x2, double y2, double z = 0)
    {
        UF_CURVE_line_s l;
        const double s[3] = {x1, y1, z}, e[3] = {x2, y2, z};
        std::copy_n(s, 3, l.start_point);
        std::copy_n(e, 3, l.end_point);
        tag_t tag = NULL_TAG;
        EXPECT_EQ(UF_CURVE_create_line(&l, &tag), 0);
        return tag;
    }

    // Angles are in radians and the defaults give a full circle. The identity matrix puts the arc
    // parallel to the XY plane with angle 0 along X, so arc(40, 0, 10, 0, kPi / 2) starts at (50,
    // 0) and ends at (40, 10).
    tag_t arc(double cx, double cy, double r, double start = 0, double end = 2 * kPi)
    {
        const double identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
        UF_CURVE_arc_s a;
        EXPECT_EQ(UF_CSYS_create_matrix(identity, &a.matrix_tag), 0);
        a.start_angle = start;
        a.end_angle = end;
        a.arc_center[0] = cx;
        a.arc_center[1] = cy;
        a.radius = r;
        tag_t tag = NULL_TAG;
        EXPECT_EQ(UF_CURVE_create_arc(&a, &tag), 0);
        return tag;
    }

    // A dimension as the creators leave one: its associations, origin, the plane of the current
    // drawing in drawing display (else the WCS plane given) and the preferences in force.
    tag_t dimension(int subtype, const std::vector<UF_DRF_object_s>& associations, double ox,
                    double oy, const double* wcs = nullptr, const double* wcs_origin = nullptr)
    {
        // The object goes straight into the store without any creator call. A test can therefore
        // give it any set of records, even one too few or of the wrong kind, and see what the walk
        // makes of it.
        nx::Part* part = nx::work_part(nx::store());
        nx::Object* o = nx::add_object(nx::store(), *part, UF_dimension_type, subtype);
        nx::Drafting_Object& d = o->drafting;
        d.associations = associations;
        d.dimension_origin[0] = ox;
        d.dimension_origin[1] = oy;
        // This decides where the dimension measures. With a drawing set it works in sheet
        // coordinates; in modelling display the field stays as it was and the matrix and origin
        // below define the plane.
        if (part->display_state == NX_DISPLAY_STATE_DRAWING) d.drawing = part->current_drawing;
        // The nine values are read by rows: the plane's X axis, its Y axis, then its normal. With
        // a null pointer the object's own defaults stay in place.
        if (wcs != nullptr) std::copy_n(wcs, 9, d.matrix);
        if (wcs_origin != nullptr) std::copy_n(wcs_origin, 3, d.origin);
        const nx::Drafting_Preferences& p = part->settings.drafting;
        // The dimension carries its own preferences from here on. A later change to the part must
        // not reach it, which the test of the value text checks with a dimension made at one
        // decimal place.
        d.preferences = {p.integers, p.reals, p.radius_symbol, p.diameter_symbol, {}, {}};
        return o->tag;
    }

    // Gives the stored object itself, so a write through the reference changes what the next walk
    // or text call sees. There is no check that the tag was found; pass only tags of existing
    // objects.
    static nx::Object& object(tag_t tag) { return *nx::find_object(nx::store(), tag); }

    // Runs the whole walk and returns its items in the order given. An empty result means that the
    // walk succeeded but had nothing to show under this mask, because a failing status is reported
    // by the EXPECT.
    static std::vector<Item> items(tag_t object, const int mask[NX_ANN_MASK_SIZE])
    {
        std::vector<Item> out;
        // Zero starts the walk, and the call sets it to zero again when there is nothing more.
        int cycle = 0;
        do {
            // A fresh item for each step, so a field the call does not write shows as zero and not
            // as the value of the previous item.
            Item i;
            EXPECT_EQ(UF_DRF_ask_ann_data(&object, mask, &cycle, i.data, &i.type, &i.form,
                                          &i.segments, i.origin, &i.angle),
                      0);
            // A cycle of zero after the call marks the end, not an item, so what that last call
            // left in i is dropped. The limit of 20 below ends a walk that would never finish.
            if (cycle != 0) out.push_back(i);
        } while (cycle != 0 && out.size() < 20);
        return out;
    }

    // Segments count from 1. With a status pointer the caller checks the result itself; without
    // one a failing status is not reported here, and only the text shows it.
    static std::string line_of(const Item& item, int segment = 1, int* status = nullptr)
    {
        // The buffer and the length start out contradicting each other: "stale" has five
        // characters and the length is -1. The check below therefore fails if the call leaves them
        // untouched, and it holds for refused calls too, which must also leave a text and a length
        // that agree.
        char text[NX_ANN_TEXT_BUFSIZE] = "stale";
        int length = -1;
        const int s = uc5574(segment, item.data, text, &length);
        if (status != nullptr) *status = s;
        EXPECT_EQ(static_cast<int>(std::strlen(text)), length);
        return text;
    }

    // The value text: the line of the text item of form 1, "" when there is none.
    static std::string value_text(tag_t dimension)
    {
        // Form 1 is the value or the user text that replaces it; appended text comes as form 7 and
        // is passed over. An empty result thus stands for a dimension that measured nothing.
        for (const Item& i : items(dimension, kTexts))
            if (i.form == 1) return line_of(i);
        return "";
    }

    tag_t part_ = NULL_TAG;
};

TEST_F(Nx_Dimension_Data, EachKindMeasuresItsObjectsOnTheDrawing)
{
    open_drawing();
    // The two points lie 25.456 apart in x and 30 in y, so rounding to two places shows in the
    // horizontal value (25.46) and a mix-up of the axes would show at once.
    const tag_t a = point(10, 20, 0), b = point(35.456, 50, 0);
    const tag_t base = line(0, 0, 10, 0), c5 = arc(0, 0, 5), c10 = arc(0, 0, 10);
    const tag_t c12 = arc(0, 0, 12.5), quarter = arc(40, 0, 10, 0, kPi / 2);
    const tag_t side = point(20, 3, 0), above = point(3, 4, 0), top = point(0, 7, 0);
    const tag_t o = point(0, 0, 0), high = arc(3, 8, 2);
    struct Case {
        const char* what;
        int subtype;
        std::vector<UF_DRF_object_s> objects;
        const char* text;
    };
    // Worked rows: the second end of base is (10, 0), and from there to (3, 4) is the root of 49 +
    // 16, 8.06. The concentric value is the difference of the radii, 12.5 - 10. The quarter arc of
    // radius 10 is 10 times half of pi long, 15.71.
    const Case cases[] = {
        {"horizontal", UF_dim_horizontal_subtype, {end_of(a, 1), end_of(b, 1)}, "25.46"},
        {"vertical", UF_dim_vertical_subtype, {end_of(a, 1), end_of(b, 1)}, "30.00"},
        {"parallel 3-4-5", UF_dim_parallel_subtype, {end_of(o, 1), end_of(above, 1)}, "5.00"},
        {"cylindrical", UF_dim_cylindrical_subtype, {end_of(o, 1), end_of(top, 1)}, "7.00"},
        {"line end to point", UF_dim_parallel_subtype, {end_of(base, 2), end_of(above, 1)}, "8.06"},
        {"perpendicular",
         UF_dim_perpendicular_subtype,
         {end_of(base, 1), end_of(above, 1)},
         "4.00"},
        // The tangency faces the line: (3, 6) on the circle about (3, 8).
        {"perpendicular to a tangency",
         UF_dim_perpendicular_subtype,
         {end_of(base, 1), tangent_to(high)},
         "6.00"},
        {"arc centre", UF_dim_horizontal_subtype, {centre_of(c5), end_of(side, 1)}, "20.00"},
        // The tangency lies on the side facing the point: x 5.
        {"tangency", UF_dim_horizontal_subtype, {tangent_to(c5), end_of(side, 1)}, "15.00"},
        {"drawing position", UF_dim_horizontal_subtype, {position(1, 1), end_of(side, 1)}, "19.00"},
        {"radius", UF_dim_radius_subtype, {centre_of(c12)}, "12.50"},
        {"diameter", UF_dim_diameter_subtype, {centre_of(c12)}, "25.00"},
        {"hole", UF_dim_hole_subtype, {centre_of(c12)}, "25.00"},
        {"concentric", UF_dim_concentric_circle_subtype, {centre_of(c10), centre_of(c12)}, "2.50"},
        {"arc length", UF_dim_arc_length_subtype, {centre_of(quarter)}, "15.71"},
    };
    // All rows share the text origin (50, 60), as the value must not depend on where the text
    // stands. The name of the row is printed when it fails.
    for (const Case& k : cases)
        EXPECT_EQ(value_text(dimension(k.subtype, k.objects, 50, 60)), k.text) << k.what;
}

TEST_F(Nx_Dimension_Data, AMemberViewShowsModelSizeThroughItsMatrixAndScale)
{
    // Made in modelling display: model points. The front view sees model Z as its Y.
    const tag_t a = point(1, 2, 3), b = point(6, 2, 13);
    // By rows: the view's X is model X, its Y is model Z and its normal is minus model Y. Point a
    // (1, 2, 3) is seen at (1, 3), and b (6, 2, 13) at (6, 13).
    const double front[9] = {1, 0, 0, 0, 0, 1, 0, -1, 0};
    Nx_Model_View_Spec spec;
    spec.name = "FRONT";
    spec.matrix = front;
    tag_t model = NULL_TAG;
    ASSERT_EQ(nx_create_model_view(&spec, &model), 0);
    const tag_t drawing = open_drawing();
    UF_DRAW_view_info_t info;
    ASSERT_EQ(UF_DRAW_initialize_view_info(&info), 0);
    // The scale must be set before the import, which takes it from info. Sheet position is
    // reference plus scale times the view's coordinates: for a, 100 + 2 * 1 = 102 and 50 + 2 * 3 =
    // 56.
    info.view_scale = 2;
    const double reference[2] = {100, 50};
    tag_t member = NULL_TAG;
    ASSERT_EQ(UF_DRAW_import_view_nocheck(drawing, model, reference, &info, &member), 0);
    // On the sheet: (102, 56) and (112, 76); lengths shown at model size.
    const tag_t h =
        dimension(UF_dim_horizontal_subtype, {end_of(a, 1, member), end_of(b, 1, member)}, 105, 90);
    // The points are 10 apart on the sheet; divided by the view's scale of 2 that gives the model
    // size, 5. The vertical value below goes the same way, from 20 to 10.
    EXPECT_EQ(value_text(h), "5.00");
    EXPECT_EQ(value_text(dimension(UF_dim_vertical_subtype,
                                   {end_of(a, 1, member), end_of(b, 1, member)}, 105, 90)),
              "10.00");
    // Drawn positions stay in sheet coordinates, unlike the value: the arrows stand at x 102 and
    // 112, at the height of the dimension's origin, y 90.
    const std::vector<Item> arrows = items(h, kArrows);
    ASSERT_EQ(arrows.size(), 2u);
    EXPECT_NEAR(arrows[0].origin[0], 102, 1e-9);
    EXPECT_NEAR(arrows[0].origin[1], 90, 1e-9);
    EXPECT_NEAR(arrows[1].origin[0], 112, 1e-9);
    EXPECT_NEAR(std::cos(arrows[0].angle), -1, 1e-12); // pointing outwards, to the left
    EXPECT_NEAR(std::cos(arrows[1].angle), 1, 1e-12);
    // A point on the drawing keeps its own coordinates in whatever view it is named.
    const tag_t here = point(112, 10, 0);
    // The point is made in drawing display, so its x of 112 is used as it is, while a is carried
    // through the view to 102. The gap of 10 is still shown at model size, because the records
    // name the member view: 5.00.
    EXPECT_EQ(value_text(dimension(UF_dim_horizontal_subtype,
                                   {end_of(here, 1, member), end_of(a, 1, member)}, 105, 90)),
              "5.00");
    // The view turned a quarter on the sheet: model Z now runs across it, model X up it.
    ASSERT_EQ(UF_DRAW_set_view_angle(member, 90), 0);
    // The same dimension as before, not a new one: the value is worked out from the view at each
    // call. Turned by 90 degrees the view offset (5, 10) becomes (-10, 5), so the horizontal
    // length is now 10.
    EXPECT_EQ(value_text(h), "10.00");
}

TEST_F(Nx_Dimension_Data, ADimensionMadeInModellingMeasuresInItsWcsPlane)
{
    // From a to b the plane sees 3 along its X and 4 along its Y. Point c differs from b only by 9
    // along the normal, which makes it the test for depth.
    const tag_t a = point(0, 0, 0), b = point(0, 3, 4), c = point(9, 3, 4);
    // Plane X along model Y, plane Y along model Z, about (5, 5, 5).
    const double wcs[9] = {0, 1, 0, 0, 0, 1, 1, 0, 0}, at[3] = {5, 5, 5};
    // The plane's origin shifts both points alike, so it has no effect on the length; only the
    // axes count here.
    EXPECT_EQ(value_text(dimension(UF_dim_horizontal_subtype, {end_of(a, 1), end_of(b, 1)}, 0, 0,
                                   wcs, at)),
              "3.00");
    EXPECT_EQ(
        value_text(dimension(UF_dim_vertical_subtype, {end_of(a, 1), end_of(b, 1)}, 0, 0, wcs, at)),
        "4.00");
    // Depth along the plane's normal does not count.
    EXPECT_EQ(
        value_text(dimension(UF_dim_parallel_subtype, {end_of(a, 1), end_of(c, 1)}, 0, 0, wcs, at)),
        "5.00");
}

TEST_F(Nx_Dimension_Data, TheValueTextFollowsTheDimensionsPreferences)
{
    open_drawing();
    const tag_t o = point(0, 0, 0);
    struct Case {
        double length;
        std::vector<std::pair<int, int>> mpi;
        const char* text;
    };
    // Decimal point 2 writes a comma. Suppressing zeros also drops the decimal point when nothing
    // is left behind it: 20.00 becomes 20, while 10.500 becomes 10.5.
    const Case cases[] = {
        {12.3456, {{kDecimalPlaces, 2}}, "12.35"},
        {10.5, {{kDecimalPlaces, 3}, {kDecimalPoint, 2}}, "10,500"},
        {10.5, {{kDecimalPlaces, 3}, {kSuppressZeros, 1}}, "10.5"},
        {20.0, {{kDecimalPlaces, 2}, {kSuppressZeros, 1}}, "20"},
        {12.6, {{kDecimalPlaces, 0}}, "13"},
        {1.0 / 3, {{kDecimalPlaces, 40}}, "0.333333"}, // at most six places
    };
    for (const Case& k : cases) {
        // Each row starts from the same settings, because the part keeps what the row before has
        // changed. Without this reset the comma of the second row would turn up in the third.
        preferences({{kDecimalPlaces, 2}, {kDecimalPoint, 1}, {kSuppressZeros, 0}});
        preferences(k.mpi);
        const tag_t p = point(k.length, 0, 0);
        EXPECT_EQ(
            value_text(dimension(UF_dim_parallel_subtype, {end_of(o, 1), end_of(p, 1)}, 5, 5)),
            k.text)
            << k.length;
    }
    // The text follows the preferences the dimension keeps, not the part's later ones.
    preferences({{kDecimalPlaces, 1}, {kSuppressZeros, 0}});
    // Made while one decimal place is in force. The part then goes to three places, yet the text
    // has to stay 2.0 and not become 2.000.
    const tag_t kept =
        dimension(UF_dim_parallel_subtype, {end_of(o, 1), end_of(point(2, 0, 0), 1)}, 5, 5);
    preferences({{kDecimalPlaces, 3}});
    EXPECT_EQ(value_text(kept), "2.0");
}

TEST_F(Nx_Dimension_Data, AnglesReadInTheAngularUnits)
{
    open_drawing();
    const tag_t x_axis = line(0, 0, 10, 0);
    struct Case {
        double degrees;
        int units;
        int subtype;
        const char* text;
    };
    // Units 1 gives decimal degrees, 2 whole degrees (30.6 rounds to 31), 3 degrees and minutes, 4
    // seconds as well. The major angle is the rest of the turn: 360 - 45 = 315. Half a degree is
    // 30 minutes, and 30 / 3600 of a degree is 30 seconds.
    const Case cases[] = {
        {45, 1, UF_dim_angular_minor_subtype, "45.00<$s>"},
        {45, 1, UF_dim_angular_major_subtype, "315.00<$s>"},
        {30.6, 2, UF_dim_angular_minor_subtype, "31<$s>"},
        {30.5, 3, UF_dim_angular_minor_subtype, "30<$s>30'"},
        {30.5 + 30.0 / 3600, 4, UF_dim_angular_minor_subtype, "30<$s>30'30\""},
        {135, 1, UF_dim_angular_minor_subtype, "135.00<$s>"},
    };
    for (const Case& k : cases) {
        preferences({{kAngularUnits, k.units}});
        const double r = k.degrees * kPi / 180;
        // Both lines start at (0, 0) and are named by their second end, so the rays run out from
        // the common point and the angle between them is the one given in the row.
        const tag_t ray = line(0, 0, 10 * std::cos(r), 10 * std::sin(r));
        EXPECT_EQ(value_text(dimension(k.subtype, {end_of(x_axis, 2), end_of(ray, 2)}, 5, 5)),
                  k.text)
            << k.degrees;
    }
}

TEST_F(Nx_Dimension_Data, AnAngleIsDrawnAboutTheMeetingPointOfItsRays)
{
    open_drawing();
    // The lines meet at (2, 0); the first names its end on the meeting point, so its ray runs to
    // its other end.
    const tag_t a = line(2, 0, 12, 0), b = line(2, 0, 2, 10);
    const tag_t dim = dimension(UF_dim_angular_minor_subtype, {end_of(a, 1), end_of(b, 2)}, 5, 4);
    EXPECT_EQ(value_text(dim), "90.00<$s>");
    const std::vector<Item> arcs = items(dim, kArcs);
    ASSERT_EQ(arcs.size(), 1u);
    EXPECT_NEAR(arcs[0].origin[0], 2, 1e-9);
    EXPECT_NEAR(arcs[0].origin[1], 0, 1e-9);
    // For an arc item the angle field holds the radius. From the meeting point (2, 0) to the text
    // origin (5, 4) it is 3 across and 4 up, so 5.
    EXPECT_NEAR(arcs[0].angle, 5, 1e-9); // through the origin (5, 4)
    const std::vector<Item> arrows = items(dim, kArrows);
    ASSERT_EQ(arrows.size(), 2u);
    // The arrows sit where the arc meets the rays: 5 from (2, 0) along X gives (7, 0), and 5 along
    // Y gives (2, 5).
    EXPECT_NEAR(arrows[0].origin[0], 7, 1e-9);
    EXPECT_NEAR(arrows[0].origin[1], 0, 1e-9);
    EXPECT_NEAR(arrows[1].origin[0], 2, 1e-9);
    EXPECT_NEAR(arrows[1].origin[1], 5, 1e-9);
    // Parallel lines: between their directions towards the named ends, no arc to draw.
    const tag_t c = line(0, 5, 10, 5);
    // Parallel lines have no meeting point, so the named end alone sets each direction. Both
    // second ends lie towards plus X, which gives 0; naming the first end of c turns its ray round
    // and gives 180. The value text exists even though nothing can be drawn.
    const tag_t same = dimension(UF_dim_angular_minor_subtype, {end_of(a, 2), end_of(c, 2)}, 5, 4);
    const tag_t back = dimension(UF_dim_angular_minor_subtype, {end_of(a, 2), end_of(c, 1)}, 5, 4);
    EXPECT_EQ(value_text(same), "0.00<$s>");
    EXPECT_EQ(value_text(back), "180.00<$s>");
    EXPECT_TRUE(items(same, kArcs).empty());
    EXPECT_TRUE(items(same, kArrows).empty());
}

TEST_F(Nx_Dimension_Data, ALineItemsSegmentEndsAreWhereItIsDrawn)
{
    open_drawing();
    const tag_t a = point(10, 0, 0), b = point(30, 5, 0);
    const tag_t dim = dimension(UF_dim_horizontal_subtype, {end_of(a, 1), end_of(b, 1)}, 20, 15);
    const std::vector<Item> lines = items(dim, kLines);
    ASSERT_EQ(lines.size(), 3u);
    for (const Item& i : lines) {
        ASSERT_EQ(i.segments, 1);
        double start[2], end[2];
        ASSERT_EQ(UF_DRF_ask_ann_line_seg_ends(1, i.data, start, end), 0);
        EXPECT_DOUBLE_EQ(start[0], i.origin[0]);
        EXPECT_DOUBLE_EQ(start[1], i.origin[1]);
        // Each of these line items has a single segment, and segments count from 1, so 2 is just
        // past the end.
        EXPECT_EQ(UF_DRF_ask_ann_line_seg_ends(2, i.data, start, end), NX_status_bad_index);
    }
    // The dimension line runs at the origin's height between the two points' x.
    double start[2], end[2];
    // The dimension line comes last, after the two extension lines, hence index 2.
    ASSERT_EQ(UF_DRF_ask_ann_line_seg_ends(1, lines[2].data, start, end), 0);
    EXPECT_NEAR(end[0], 30, 1e-9);
    EXPECT_NEAR(end[1], 15, 1e-9);
    // A text item is no line.
    const std::vector<Item> texts = items(dim, kTexts);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(UF_DRF_ask_ann_line_seg_ends(1, texts[0].data, start, end), NX_status_wrong_type);
}

TEST_F(Nx_Dimension_Data, TheWalkGivesLinesArcsTextsArrowsInOrderByMask)
{
    open_drawing();
    const tag_t a = point(10, 0, 0), b = point(30, 5, 0);
    const tag_t dim = dimension(UF_dim_horizontal_subtype, {end_of(a, 1), end_of(b, 1)}, 20, 15);
    const std::vector<Item> all = items(dim, kAll);
    std::vector<int> types;
    for (const Item& i : all) types.push_back(i.type);
    // No arc appears, as a horizontal dimension draws none; the text follows the lines directly.
    // Code that picks items by position, such as lines[2], depends on this order.
    EXPECT_EQ(types, (std::vector<int>{NX_ANN_TYPE_LINE, NX_ANN_TYPE_LINE, NX_ANN_TYPE_LINE,
                                       NX_ANN_TYPE_TEXT, NX_ANN_TYPE_ARROW, NX_ANN_TYPE_ARROW}));
    const std::vector<Item> lines = items(dim, kLines);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].form, 3); // extension lines, then the dimension line
    EXPECT_EQ(lines[1].form, 3);
    EXPECT_EQ(lines[2].form, 4);
    EXPECT_NEAR(lines[2].origin[0], 10, 1e-9);
    EXPECT_NEAR(lines[2].origin[1], 15, 1e-9);
    const std::vector<Item> texts = items(dim, kTexts);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].form, 1);
    EXPECT_EQ(texts[0].segments, 1);
    // Exact comparison is intended: the text stands at the dimension's origin as it was stored,
    // with no calculation between.
    EXPECT_EQ(texts[0].origin[0], 20);
    EXPECT_EQ(texts[0].origin[1], 15);
    EXPECT_EQ(line_of(texts[0]), "20.00");
    int status = 0;
    // The text has one line, so asking for the second must be refused with a status, not answered
    // with an empty line.
    line_of(texts[0], 2, &status);
    EXPECT_EQ(status, NX_status_bad_index);
    // A line item's block is no text's.
    line_of(lines[0], 1, &status);
    EXPECT_EQ(status, NX_status_bad_value);
    // The value follows the object as it is when asked.
    nx::Object& moved = object(b);
    // The point is moved in the store behind the dimension's back. The block in texts[0] was
    // filled before the move and still gives 40 - 10 = 30, so it leads back to the dimension and
    // holds no finished text. A block must not be taken for a snapshot.
    moved.values[0] = 40;
    EXPECT_EQ(line_of(texts[0]), "30.00");
}

TEST_F(Nx_Dimension_Data, AUserTextStandsInAndADeletedObjectMeasuresNothing)
{
    open_drawing();
    const tag_t a = point(0, 0, 0), b = point(3, 0, 0);
    const tag_t plain = dimension(UF_dim_horizontal_subtype, {end_of(a, 1), end_of(b, 1)}, 1, 1);
    const tag_t named = dimension(UF_dim_horizontal_subtype, {end_of(a, 1), end_of(b, 1)}, 1, 1);
    // Both texts are set directly on the stored object. The user text replaces the value in the
    // form 1 item, and the appended lines come together as one further item with a segment for
    // each line.
    object(named).drafting.user_text = "SEE NOTE";
    object(named).drafting.appended_text = {"TYP", "2 PLACES"};
    EXPECT_EQ(value_text(named), "SEE NOTE");
    const std::vector<Item> texts = items(named, kTexts);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[1].segments, 2);
    EXPECT_EQ(line_of(texts[1], 2), "2 PLACES");
    ASSERT_EQ(UF_OBJ_delete_object(b), 0);
    // With b deleted nothing is left of the plain dimension, not even its text. The named one
    // keeps its user text, which needs no measurement, but loses its lines.
    EXPECT_TRUE(items(plain, kAll).empty());
    EXPECT_EQ(value_text(named), "SEE NOTE");
    EXPECT_TRUE(items(named, kLines).empty());
    // A point where a line is wanted, an arc where a point would do: nothing measured.
    const tag_t p = point(1, 1, 0), c = arc(0, 0, 2);
    EXPECT_TRUE(
        items(dimension(UF_dim_perpendicular_subtype, {end_of(p, 1), end_of(a, 1)}, 1, 1), kAll)
            .empty());
    EXPECT_TRUE(items(dimension(UF_dim_radius_subtype, {end_of(p, 1)}, 1, 1), kAll).empty());
    // In contrast to the two above, an end of an arc does serve as a point, so this dimension has
    // items.
    EXPECT_FALSE(items(dimension(UF_dim_parallel_subtype, {end_of(c, 1), end_of(a, 1)}, 1, 1), kAll)
                     .empty());
}

TEST_F(Nx_Dimension_Data, WhatItsObjectsCannotGiveIsNotMeasured)
{
    open_drawing();
    const tag_t p = point(1, 1, 0), l = line(0, 0, 5, 0), c = arc(0, 0, 2);
    // Only the type is changed, the rest of the record stays valid, so a refusal can come from
    // nothing but the type.
    UF_DRF_object_s odd = end_of(p, 1);
    odd.object_assoc_type = 4;
    struct Case {
        const char* what;
        int subtype;
        std::vector<UF_DRF_object_s> objects;
    };
    // Each row breaks one condition for measuring. A horizontal dimension needs two records, a
    // line has ends 1 and 2 only, an angle needs two straight rays, and an ordinate needs a margin
    // to measure from.
    const Case cases[] = {
        {"one object of two", UF_dim_horizontal_subtype, {end_of(p, 1)}},
        {"no end named", UF_dim_horizontal_subtype, {end_of(l, 3), end_of(p, 1)}},
        {"an association type of none", UF_dim_horizontal_subtype, {odd, end_of(p, 1)}},
        {"a centre of a line", UF_dim_horizontal_subtype, {centre_of(l), end_of(p, 1)}},
        {"concentric with a line", UF_dim_concentric_circle_subtype, {centre_of(c), end_of(l, 1)}},
        {"an angle off an arc", UF_dim_angular_minor_subtype, {end_of(l, 1), end_of(c, 1)}},
        {"a zero-length ray", UF_dim_angular_minor_subtype, {end_of(l, 1), end_of(p, 1)}},
        {"an ordinate without a margin", UF_dim_ordinate_horiz_subtype, {end_of(p, 1)}},
        {"no associations", UF_dim_radius_subtype, {}},
    };
    for (const Case& k : cases) {
        const tag_t dim = dimension(k.subtype, k.objects, 3, 3);
        EXPECT_TRUE(items(dim, kAll).empty()) << k.what;
        // The second walk proves that a dimension without a value is still walked normally: the
        // appended text is the one item left, and no empty value text stands in front of it.
        object(dim).drafting.appended_text = {"TYP"};
        const std::vector<Item> left = items(dim, kAll);
        ASSERT_EQ(left.size(), 1u) << k.what;
        EXPECT_EQ(left[0].form, 7) << k.what; // the appended text alone
    }
}

TEST_F(Nx_Dimension_Data, DiametersArcLengthsAndConcentricCirclesDrawAcrossTheirCircles)
{
    open_drawing();
    const tag_t c = arc(10, 0, 5), inner = arc(10, 0, 3), quarter = arc(0, 0, 10, 0, kPi / 2);
    // The text to the right: the diameter runs through the centre from x 5 to x 15.
    const tag_t d = dimension(UF_dim_diameter_subtype, {centre_of(c)}, 30, 0);
    const std::vector<Item> lines = items(d, kLines);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NEAR(lines[0].origin[0], 5, 1e-9);
    const std::vector<Item> arrows = items(d, kArrows);
    ASSERT_EQ(arrows.size(), 2u);
    EXPECT_NEAR(arrows[0].origin[0], 5, 1e-9);
    EXPECT_NEAR(arrows[1].origin[0], 15, 1e-9);
    EXPECT_NEAR(std::cos(arrows[0].angle), -1, 1e-12);
    // Concentric: from the inner circle out to the outer one, towards the text.
    const tag_t k =
        dimension(UF_dim_concentric_circle_subtype, {centre_of(c), centre_of(inner)}, 30, 0);
    const std::vector<Item> ring = items(k, kArrows);
    ASSERT_EQ(ring.size(), 2u);
    // Both arrows lie on the side of the text, on their own circles about x 10: the outer at 10 +
    // 5, the inner at 10 + 3.
    EXPECT_NEAR(ring[0].origin[0], 15, 1e-9);
    EXPECT_NEAR(ring[1].origin[0], 13, 1e-9);
    // An arc length's arc passes through the text origin about the arc's centre.
    const tag_t a = dimension(UF_dim_arc_length_subtype, {centre_of(quarter)}, 12, 16);
    const std::vector<Item> arcs = items(a, kArcs);
    ASSERT_EQ(arcs.size(), 1u);
    // Again the angle field is the radius of the drawn arc. The origin (12, 16) is 20 from the
    // centre (0, 0), so the arc is drawn outside the measured one of radius 10.
    EXPECT_NEAR(arcs[0].angle, 20, 1e-9);
}

TEST_F(Nx_Dimension_Data, ARadiusDimensionsTextAngleIsItsOriginsDirection)
{
    open_drawing();
    const tag_t c = arc(0, 0, 10);
    struct Case {
        double x, y, degrees;
    };
    // The directions are counted from 0 up to 360 and are not negative: (-10, -10) gives 225 and
    // not -135, and the last row gives 300 and not -60.
    const Case cases[] = {
        {0, 20, 90}, {-10, -10, 225}, {30, 0, 0}, {10, -10 * std::sqrt(3.0), 300}};
    for (const Case& k : cases) {
        const tag_t dim = dimension(UF_dim_radius_subtype, {centre_of(c)}, k.x, k.y);
        int integers[NX_DRF_INTEGER_PREFERENCES];
        double reals[NX_DRF_REAL_PREFERENCES];
        char radius[NX_DRF_SYMBOL_BUFSIZE], diameter[NX_DRF_SYMBOL_BUFSIZE];
        ASSERT_EQ(UF_DRF_ask_object_preferences(dim, integers, reals, radius, diameter), 0);
        // The helper stored the part's preferences without working out a text angle. The direction
        // therefore has to come from the reading call, derived from the arc's centre and the
        // origin.
        EXPECT_NEAR(reals[kTextAngle - 1], k.degrees, 1e-9) << k.x << " " << k.y;
        const std::vector<Item> texts = items(dim, kTexts);
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_NEAR(texts[0].angle, k.degrees, 1e-9);
        // The arrow on the arc, pointing from the centre towards the text.
        const std::vector<Item> arrows = items(dim, kArrows);
        ASSERT_EQ(arrows.size(), 1u);
        EXPECT_NEAR(std::hypot(arrows[0].origin[0], arrows[0].origin[1]), 10, 1e-9);
    }
    // Another kind keeps the text angle it was made with.
    const tag_t d = dimension(UF_dim_diameter_subtype, {centre_of(c)}, 0, 20);
    int integers[NX_DRF_INTEGER_PREFERENCES];
    double reals[NX_DRF_REAL_PREFERENCES];
    char radius[NX_DRF_SYMBOL_BUFSIZE], diameter[NX_DRF_SYMBOL_BUFSIZE];
    ASSERT_EQ(UF_DRF_ask_object_preferences(d, integers, reals, radius, diameter), 0);
    // The text stands straight above the centre, where a radius dimension would report 90; the
    // diameter reports the stored value, 0.
    EXPECT_EQ(reals[kTextAngle - 1], 0);
}

TEST_F(Nx_Dimension_Data, AnOrdinateMeasuresAlongItsMargin)
{
    open_drawing();
    const tag_t zero = point(2, 1, 0), p = point(9, 4, 0);
    const tag_t origin = dimension(UF_dim_ordinate_origin_subtype, {end_of(zero, 1)}, 0, 0);
    struct Case {
        double dx, dy;
        int subtype;
        const char* text;
    };
    // Between the points lie 7 in x and 3 in y. The direction (0, 2) still gives 3, so its length
    // is divided out, and (-1, 0) gives 7, so the sign is dropped.
    const Case cases[] = {{1, 0, UF_dim_ordinate_horiz_subtype, "7.00"},
                          {0, 2, UF_dim_ordinate_vert_subtype, "3.00"},
                          {-1, 0, UF_dim_ordinate_horiz_subtype, "7.00"}};
    for (const Case& k : cases) {
        nx::Part* part = nx::work_part(nx::store());
        // An ordinate finds its zero through a chain: the dimension names its margin, the margin
        // names the origin dimension, and that one holds the association to the zero point.
        nx::Object* m = nx::add_object(nx::store(), *part, NX_ordinate_margin_type, 0);
        m->drafting.ordinate_origin = origin;
        m->drafting.margin_direction[0] = k.dx;
        m->drafting.margin_direction[1] = k.dy;
        // The tag is kept and not the pointer, as dimension() adds another object to the store
        // before the margin is used again.
        const tag_t margin = m->tag;
        const tag_t dim = dimension(k.subtype, {end_of(p, 1)}, 9, 20);
        object(dim).drafting.ordinate_margin = margin;
        EXPECT_EQ(value_text(dim), k.text) << k.dx << " " << k.dy;
    }
    // An origin alone measures nothing.
    EXPECT_TRUE(items(origin, kAll).empty());
}

TEST_F(Nx_Dimension_Data, AnAssociationsPointIsSeenInTheDimensionsPlane)
{
    // Made before a drawing is open, so both are model objects and take part in the view's
    // transformation. On a drawing they would keep their own coordinates.
    const tag_t a = point(1, 2, 3), c = arc(4, 5, 2);
    const double front[9] = {1, 0, 0, 0, 0, 1, 0, -1, 0};
    Nx_Model_View_Spec spec;
    spec.name = "FRONT";
    spec.matrix = front;
    tag_t model = NULL_TAG;
    ASSERT_EQ(nx_create_model_view(&spec, &model), 0);
    const tag_t drawing = open_drawing();
    UF_DRAW_view_info_t info;
    ASSERT_EQ(UF_DRAW_initialize_view_info(&info), 0);
    info.view_scale = 2;
    const double reference[2] = {100, 50};
    tag_t member = NULL_TAG;
    ASSERT_EQ(UF_DRAW_import_view_nocheck(drawing, model, reference, &info, &member), 0);
    // This dimension only supplies the plane. The records asked about are passed separately and
    // need not be among its own associations.
    const tag_t dim = dimension(UF_dim_ordinate_origin_subtype, {end_of(a, 1, member)}, 0, 0);
    UF_DRF_object_s centre = centre_of(c);
    centre.object_view_tag = member;
    struct Case {
        UF_DRF_object_s record;
        int status;
        double x, y;
    };
    // Through the front view at scale 2 the centre (4, 5, 0) is seen at (4, 0), which gives 100 +
    // 8 and 50 + 0. A drawing position is returned as it is. A point has no centre, and a null tag
    // names no object, so those two rows end in a status.
    const Case cases[] = {
        {end_of(a, 1, member), 0, 102, 56},
        {centre, 0, 108, 50}, // the arc's centre (4, 5, 0)
        {position(7, 8), 0, 7, 8},
        {end_of(a, 1, drawing), 0, 1, 2}, // the sheet itself: as the point lies
        {centre_of(a), NX_status_wrong_type, 0, 0},
        {end_of(NULL_TAG, 1), NX_status_bad_tag, 0, 0},
    };
    for (const Case& k : cases) {
        double p[3] = {-1, -1, -1};
        EXPECT_EQ(nx::association_point(object(dim), k.record, p), k.status) << k.x;
        // For a refused record only the status is checked; what p holds then is left open.
        if (k.status != 0) continue;
        EXPECT_NEAR(p[0], k.x, 1e-9);
        EXPECT_NEAR(p[1], k.y, 1e-9);
        // The result lies in the drawing's plane, so z is 0 even for point a, whose model z is 3.
        EXPECT_EQ(p[2], 0);
    }
    EXPECT_EQ(nx::association_point(object(dim), end_of(a, 1), nullptr), NX_status_null_argument);
}

TEST_F(Nx_Dimension_Data, CurvesMadeInDrawingDisplayLieOnTheDrawing)
{
    const tag_t model_point = point(1, 1, 1);
    const tag_t drawing = open_drawing();
    const tag_t p = point(5, 5, 0), l = line(0, 0, 10, 0), c = arc(0, 0, 3);
    // The view field of a curve is what ties it to a drawing; it is set when the curve is made and
    // is null for model curves.
    for (tag_t t : {p, l, c}) EXPECT_EQ(object(t).view, drawing);
    EXPECT_EQ(object(model_point).view, NULL_TAG);
    // The drawing still exists here but is no longer displayed, so the next point belongs to the
    // model.
    ASSERT_EQ(UF_DRAW_set_display_state(NX_DISPLAY_STATE_MODELLING), 0);
    const tag_t later = point(2, 2, 2);
    EXPECT_EQ(object(later).view, NULL_TAG);
    // Deleting a drawing takes the curves on it along. Both model points survive, the one made
    // before it and the one made after.
    ASSERT_EQ(UF_OBJ_delete_object(drawing), 0);
    for (tag_t t : {p, l, c}) EXPECT_NE(UF_OBJ_ask_status(t), UF_OBJ_ALIVE);
    EXPECT_EQ(UF_OBJ_ask_status(model_point), UF_OBJ_ALIVE);
    EXPECT_EQ(UF_OBJ_ask_status(later), UF_OBJ_ALIVE);
}

TEST_F(Nx_Dimension_Data, CreatedDimensionsMeasureAndStillDoAfterAReopen)
{
    const tag_t drawing = open_drawing();
    const tag_t a = point(10, 20, 0), b = point(35.456, 50, 0), c = arc(100, 100, 12.5);
    // This time the dimensions come from the UF creators and not from the helper, so the test
    // covers what they store as well as what is measured from it.
    UF_DRF_object_s first = end_of(a, 1), second = end_of(b, 1), circle = centre_of(c);
    UF_DRF_text_s text;
    double origin[3] = {20, 70, 0}, above[3] = {100, 130, 0};
    tag_t h = NULL_TAG, r = NULL_TAG, o = NULL_TAG, m = NULL_TAG, ord = NULL_TAG;
    ASSERT_EQ(UF_DRF_create_horizontal_dim(&first, &second, &text, origin, &h), 0);
    ASSERT_EQ(UF_DRF_create_radius_dim(&circle, &text, above, &r), 0);
    // The ordinate is built in the order its links need: the origin at a, a margin that names the
    // origin, then the dimension that names the margin. Measured along X from a to b it gives the
    // same 25.46 as the horizontal dimension.
    UF_DRF_object_s zero = end_of(a, 1), empty;
    ASSERT_EQ(UF_DRF_init_object_structure(&empty), 0);
    ASSERT_EQ(
        UF_DRF_create_ordorigin(&zero, 1, NX_ORD_INHERIT_VIEW, NX_ORD_DISPLAY_ORIGIN, "ORD_1", &o),
        0);
    const double margin_point[3] = {0, 80, 0}, along[3] = {1, 0, 0};
    ASSERT_EQ(
        UF_DRF_create_ordmargin(NX_ORD_MARGIN_HORIZONTAL, o, &empty, margin_point, along, 5, &m),
        0);
    ASSERT_EQ(UF_DRF_create_orddimension(m, NX_ORD_MARGIN_HORIZONTAL, &second, 0, 0, &text,
                                         NX_ORD_TEXT_AUTOMATIC, origin, &ord),
              0);
    EXPECT_EQ(value_text(h), "25.46");
    EXPECT_EQ(value_text(r), "12.50");
    EXPECT_EQ(value_text(ord), "25.46");
    (void)drawing;
    // Saving and closing everything makes the second reading depend on the file alone. Tags from
    // before the close are not used after it; the dimensions are found again by cycling through
    // the reopened part.
    ASSERT_EQ(UF_PART_save(), 0);
    ASSERT_EQ(UF_PART_close_all(), 0);
    tag_t reopened = NULL_TAG;
    UF_PART_load_status_t status;
    ASSERT_EQ(UF_PART_open(path("dims.prt").c_str(), &reopened, &status), 0)
        << nx_last_load_error();
    UF_PART_free_load_status(&status);
    std::vector<std::string> texts;
    tag_t t = NULL_TAG;
    // The cycle starts from a null tag and ends when it gives one back. An ordinate origin
    // measures nothing and returns an empty text, which is why empty texts are left out and three
    // remain.
    while (UF_OBJ_cycle_objs_in_part(reopened, UF_dimension_type, &t) == 0 && t != NULL_TAG)
        if (const std::string v = value_text(t); !v.empty()) texts.push_back(v);
    EXPECT_EQ(texts, (std::vector<std::string>{"25.46", "12.50", "25.46"}));
    // The radius text stands straight above the centre.
    t = NULL_TAG;
    while (UF_OBJ_cycle_objs_in_part(reopened, UF_dimension_type, &t) == 0 && t != NULL_TAG) {
        int integers[NX_DRF_INTEGER_PREFERENCES];
        double reals[NX_DRF_REAL_PREFERENCES];
        char radius[NX_DRF_SYMBOL_BUFSIZE], diameter[NX_DRF_SYMBOL_BUFSIZE];
        int type = 0, subtype = 0;
        ASSERT_EQ(UF_OBJ_ask_type_and_subtype(t, &type, &subtype), 0);
        if (subtype != UF_dim_radius_subtype) continue;
        ASSERT_EQ(UF_DRF_ask_object_preferences(t, integers, reals, radius, diameter), 0);
        // The text was placed at (100, 130) and the centre is at (100, 100), so the direction is
        // 90 degrees.
        EXPECT_NEAR(reals[kTextAngle - 1], 90, 1e-9);
    }
}

// The edges of the type of a body, in the kernel's order.
std::vector<tag_t> edges_of_type(tag_t body, int type)
{
    // The list belongs to the caller once it is filled and is deleted before returning; the tags
    // are copied out first. List items count from 0.
    uf_list_p_t list = nullptr;
    EXPECT_EQ(UF_MODL_ask_body_edges(body, &list), 0);
    int count = 0;
    EXPECT_EQ(UF_MODL_ask_list_count(list, &count), 0);
    std::vector<tag_t> out;
    for (int i = 0; i < count; ++i) {
        tag_t edge = NULL_TAG;
        int t = 0;
        EXPECT_EQ(UF_MODL_ask_list_item(list, i, &edge), 0);
        // An edge whose type cannot be read is passed over without failing the test.
        if (UF_MODL_ask_edge_type(edge, &t) == 0 && t == type) out.push_back(edge);
    }
    UF_MODL_delete_list(&list);
    return out;
}

TEST_F(Nx_Dimension_Data, SolidEdgesMeasureByTheirEndsAndCircles)
{
    // Made in modelling display: measured in the WCS plane, here the absolute XY plane.
    char height[] = "10", diameter[] = "20";
    double origin[3] = {0, 0, 0}, up[3] = {0, 0, 1};
    tag_t cylinder = NULL_TAG, round = NULL_TAG;
    ASSERT_EQ(UF_MODL_create_cyl1(UF_NULLSIGN, origin, height, diameter, up, &cylinder), 0);
    // The create call returns the feature; edges are asked of a body, so the body has to be
    // fetched first.
    ASSERT_EQ(UF_MODL_ask_feat_body(cylinder, &round), 0);
    const std::vector<tag_t> circles = edges_of_type(round, UF_MODL_CIRCULAR_EDGE);
    // Fatal on purpose, as the lines below use circles[0].
    ASSERT_FALSE(circles.empty());
    EXPECT_EQ(value_text(dimension(UF_dim_radius_subtype, {centre_of(circles[0])}, 30, 0)),
              "10.00");
    EXPECT_EQ(value_text(dimension(UF_dim_diameter_subtype, {centre_of(circles[0])}, 30, 0)),
              "20.00");
    // The whole circle of radius 10 is 20 times pi long, 62.83.
    EXPECT_EQ(value_text(dimension(UF_dim_arc_length_subtype, {centre_of(circles[0])}, 30, 0)),
              "62.83");
    const tag_t far = point(40, 0, 0);
    // The tangent point facing the far point is at x 10, and 40 - 10 leaves 30.
    EXPECT_EQ(value_text(dimension(UF_dim_horizontal_subtype,
                                   {tangent_to(circles[0]), end_of(far, 1)}, 30, 20)),
              "30.00");
    char x[] = "100", y[] = "50", z[] = "20";
    char* lengths[3] = {x, y, z};
    double corner[3] = {200, 0, 0};
    tag_t block = NULL_TAG, box = NULL_TAG;
    ASSERT_EQ(UF_MODL_create_block1(UF_NULLSIGN, corner, lengths, &block), 0);
    ASSERT_EQ(UF_MODL_ask_feat_body(block, &box), 0);
    // Every linear edge of the box: its ends 100 or 50 apart in the plane, 0 for one along Z.
    for (tag_t edge : edges_of_type(box, UF_MODL_LINEAR_EDGE)) {
        // A vertical edge has both ends on the same spot of the plane. It measures zero but still
        // counts as measured, so the text is 0.00 and not empty.
        const std::string text = value_text(
            dimension(UF_dim_parallel_subtype, {end_of(edge, 1), end_of(edge, 2)}, 0, 0));
        EXPECT_TRUE(text == "100.00" || text == "50.00" || text == "0.00") << text;
    }
}

TEST_F(Nx_Dimension_Data, TheTransposeSwapsRowsAndColumnsAlsoInPlace)
{
    double m[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9}, t[9] = {};
    ASSERT_EQ(UF_MTX3_transpose(m, t), 0);
    EXPECT_EQ(std::vector<double>(t, t + 9), (std::vector<double>{1, 4, 7, 2, 5, 8, 3, 6, 9}));
    // Input and output are the same array here. Copying straight across would overwrite elements
    // before they are read: m[1] would become 4 and m[3] would then get that 4 in place of 2.
    ASSERT_EQ(UF_MTX3_transpose(m, m), 0);
    EXPECT_EQ(std::vector<double>(m, m + 9), (std::vector<double>{1, 4, 7, 2, 5, 8, 3, 6, 9}));
    EXPECT_EQ(UF_MTX3_transpose(nullptr, t), NX_status_null_argument);
    EXPECT_EQ(UF_MTX3_transpose(m, nullptr), NX_status_null_argument);
}

TEST_F(Nx_Dimension_Data, Uc6498CountsTheMemberViewsOfTheDrawingNamed)
{
    Nx_Model_View_Spec spec;
    spec.name = "TOP";
    tag_t model = NULL_TAG;
    ASSERT_EQ(nx_create_model_view(&spec, &model), 0);
    const tag_t drawing = open_drawing("SHEET");
    // A second drawing is opened so that SHEET is no longer the current one. The count must go by
    // the name passed in, not by what is displayed, and the views below are imported into SHEET by
    // its tag.
    open_drawing("EMPTY");
    UF_DRAW_view_info_t info;
    ASSERT_EQ(UF_DRAW_initialize_view_info(&info), 0);
    const double reference[2] = {0, 0};
    tag_t member = NULL_TAG;
    for (int i = 0; i < 2; ++i)
        ASSERT_EQ(UF_DRAW_import_view_nocheck(drawing, model, reference, &info, &member), 0);
    int count = -1;
    EXPECT_EQ(uc6498("SHEET", &count), 0);
    EXPECT_EQ(count, 2);
    // The name is matched without regard to case.
    EXPECT_EQ(uc6498("sheet", &count), 0);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(uc6498("EMPTY", &count), 0);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(uc6498("NONE", &count), NX_status_not_found);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(uc6498(nullptr, &count), NX_status_null_argument);
    EXPECT_EQ(uc6498("SHEET", nullptr), NX_status_null_argument);
}

TEST_F(Nx_Dimension_Data, TheWorkViewIsTheLayoutsOrNoneOfItsOwn)
{
    tag_t work = NULL_TAG;
    EXPECT_EQ(UF_VIEW_ask_work_view(&work), NX_status_not_found); // the part's own, no object
    Nx_Model_View_Spec spec;
    spec.name = "TOP";
    tag_t model = NULL_TAG, layout = NULL_TAG;
    ASSERT_EQ(nx_create_model_view(&spec, &model), 0);
    // The layout holds one view and names the same view as its work view, so the call below has an
    // object to return.
    ASSERT_EQ(nx_create_layout("L1", &model, 1, model, &layout), 0);
    EXPECT_EQ(UF_VIEW_ask_work_view(&work), 0);
    EXPECT_EQ(work, model);
    EXPECT_EQ(UF_VIEW_ask_work_view(nullptr), NX_status_null_argument);
}

} // namespace
