// Associative dimensions and ordinates: each kind made with its subtype and its association
// records, origin and text kept as given, on the current drawing or in the WCS plane; every
// refused call makes nothing; ordinate origins, margins and dimensions hang on one another and
// cannot be deleted from under what hangs on them.
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "platform/nx/core/session.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_datums.h"
#include "platform/nx/nx_uf_dimensions.h"
#include "platform/nx/nx_uf_drafting_objects.h"
#include "platform/nx/nx_uf_drawing_parts.h"
#include "platform/nx/nx_uf_modl.h"
#include "platform/nx/nx_uf_reading.h"
#include "tests/platform/nx/nx_fixture.h"

namespace {

UF_DRF_object_s end_of(tag_t object, int modifier, tag_t view = NULL_TAG)
{
    UF_DRF_object_s r;
    r.object_tag = object;
    r.object_view_tag = view;
    r.object_assoc_type = NX_DRF_ASSOC_END_POINT;
    r.object_assoc_modifier = modifier;
    return r;
}

UF_DRF_object_s centre_of(tag_t arc)
{
    UF_DRF_object_s r;
    r.object_tag = arc;
    r.object_assoc_type = NX_DRF_ASSOC_ARC_CENTER;
    return r;
}

bool same_record(const UF_DRF_object_s& a, const UF_DRF_object_s& b)
{
    return a.object_tag == b.object_tag && a.object_view_tag == b.object_view_tag &&
           a.object_assoc_type == b.object_assoc_type &&
           a.object_assoc_modifier == b.object_assoc_modifier && a.object2_tag == b.object2_tag &&
           a.assoc_dwg_pos[0] == b.assoc_dwg_pos[0] && a.assoc_dwg_pos[1] == b.assoc_dwg_pos[1];
}

// The records a dimension keeps, asked back and freed.
std::vector<UF_DRF_object_s> objects_of(tag_t dimension)
{
    int count = -1;
    UF_DRF_object_p_t objects = nullptr;
    EXPECT_EQ(nx_ask_dimension_objects(dimension, &count, &objects), 0);
    std::vector<UF_DRF_object_s> kept(objects, objects + count);
    UF_free(objects);
    return kept;
}

class Nx_Dimensions : public Nx_Test {
protected:
    tag_t line(double x0, double y0, double x1, double y1)
    {
        UF_CURVE_line_s l;
        l.start_point[0] = x0, l.start_point[1] = y0, l.end_point[0] = x1, l.end_point[1] = y1;
        tag_t tag = NULL_TAG;
        EXPECT_EQ(UF_CURVE_create_line(&l, &tag), 0);
        return tag;
    }
    tag_t arc(double x, double y, double r)
    {
        const double identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
        UF_CURVE_arc_s a;
        EXPECT_EQ(UF_CSYS_create_matrix(identity, &a.matrix_tag), 0);
        a.end_angle = M_PI;
        a.arc_center[0] = x, a.arc_center[1] = y, a.radius = r;
        tag_t tag = NULL_TAG;
        EXPECT_EQ(UF_CURVE_create_arc(&a, &tag), 0);
        return tag;
    }
    // A 10 x 20 x 30 block and a cylinder beside it: one linear and one circular edge.
    void edges(tag_t* linear, tag_t* circular)
    {
        double corner[3] = {0, 0, 0}, origin[3] = {50, 0, 0}, up[3] = {0, 0, 1};
        char x[] = "10", y[] = "20", z[] = "30", h[] = "5", d[] = "8";
        char* lengths[3] = {x, y, z};
        tag_t block = NULL_TAG, cylinder = NULL_TAG;
        ASSERT_EQ(UF_MODL_create_block1(UF_NULLSIGN, corner, lengths, &block), 0);
        ASSERT_EQ(UF_MODL_create_cyl1(UF_NULLSIGN, origin, h, d, up, &cylinder), 0);
        *linear = first_edge(block, UF_MODL_LINEAR_EDGE);
        *circular = first_edge(cylinder, UF_MODL_CIRCULAR_EDGE);
    }
    static tag_t first_edge(tag_t feature, int kind)
    {
        tag_t body = NULL_TAG, found = NULL_TAG;
        EXPECT_EQ(UF_MODL_ask_feat_body(feature, &body), 0);
        uf_list_p_t list = nullptr;
        EXPECT_EQ(UF_MODL_ask_body_edges(body, &list), 0);
        int n = 0;
        UF_MODL_ask_list_count(list, &n);
        for (int i = 0; i < n && found == NULL_TAG; ++i) {
            tag_t e = NULL_TAG;
            int type = 0;
            UF_MODL_ask_list_item(list, i, &e);
            if (UF_MODL_ask_edge_type(e, &type) == 0 && type == kind) found = e;
        }
        UF_MODL_delete_list(&list);
        EXPECT_NE(found, NULL_TAG);
        return found;
    }
    static int dimensions()
    {
        int n = 0;
        tag_t t = NULL_TAG;
        while (UF_OBJ_cycle_objs_in_part(UF_PART_ask_display_part(), UF_dimension_type, &t) == 0 &&
               t != NULL_TAG)
            ++n;
        return n;
    }
    static const nx::Drafting_Object& kept(tag_t object)
    {
        return nx::alive_object(nx::session()->store, object)->drafting;
    }

    UF_DRF_text_s text;
    double origin[3] = {40, 25, 0};
};

using Pair_Call = int (*)(UF_DRF_object_p_t, UF_DRF_object_p_t, UF_DRF_text_p_t, double[3], tag_t*);
using One_Call = int (*)(UF_DRF_object_p_t, UF_DRF_text_p_t, double[3], tag_t*);

int major_angle(UF_DRF_object_p_t a, UF_DRF_object_p_t b, UF_DRF_text_p_t t, double o[3], tag_t* d)
{
    return UF_DRF_create_angular_dim(NX_ANGULAR_MAJOR, a, b, t, o, d);
}
int minor_angle(UF_DRF_object_p_t a, UF_DRF_object_p_t b, UF_DRF_text_p_t t, double o[3], tag_t* d)
{
    return UF_DRF_create_angular_dim(NX_ANGULAR_MINOR, a, b, t, o, d);
}

TEST_F(Nx_Dimensions, EachKindHasItsSubtypeAndKeepsItsRecordsAndOrigin)
{
    new_part("a.prt");
    const tag_t l1 = line(0, 0, 10, 0), l2 = line(0, 0, 0, 10), c1 = arc(5, 5, 3),
                c2 = arc(5, 5, 4), p = point(7, 8, 0);
    struct Case {
        const char* name;
        Pair_Call call;
        UF_DRF_object_s a, b;
        int subtype;
    };
    UF_DRF_object_s to_p = end_of(p, NX_DRF_END_FIRST);
    to_p.object2_tag = l2, to_p.assoc_dwg_pos[0] = 1.5, to_p.assoc_dwg_pos[1] = -2;
    const Case pairs[] = {
        {"horizontal", UF_DRF_create_horizontal_dim, end_of(l1, 1), end_of(l1, 2),
         UF_dim_horizontal_subtype},
        {"vertical", UF_DRF_create_vertical_dim, end_of(l2, 1), to_p, UF_dim_vertical_subtype},
        {"parallel", UF_DRF_create_parallel_dim, centre_of(c1), end_of(l1, 2),
         UF_dim_parallel_subtype},
        {"perpendicular", UF_DRF_create_perpendicular_dim, end_of(l1, 1), to_p,
         UF_dim_perpendicular_subtype},
        {"concentric", UF_DRF_create_concir_dim, centre_of(c1), centre_of(c2),
         UF_dim_concentric_circle_subtype},
        {"cylindrical", UF_DRF_create_cylindrical_dim, end_of(l1, 1), end_of(l2, 2),
         UF_dim_cylindrical_subtype},
        {"minor angle", minor_angle, end_of(l1, 2), end_of(l2, 2), UF_dim_angular_minor_subtype},
        {"major angle", major_angle, end_of(l1, 2), end_of(l2, 1), UF_dim_angular_major_subtype},
    };
    for (const Case& k : pairs) {
        UF_DRF_object_s a = k.a, b = k.b;
        tag_t dim = NULL_TAG;
        ASSERT_EQ(k.call(&a, &b, &text, origin, &dim), 0) << k.name;
        int type = 0, subtype = 0;
        ASSERT_EQ(UF_OBJ_ask_type_and_subtype(dim, &type, &subtype), 0);
        EXPECT_EQ(type, UF_dimension_type) << k.name;
        EXPECT_EQ(subtype, k.subtype) << k.name;
        const std::vector<UF_DRF_object_s> records = objects_of(dim);
        ASSERT_EQ(records.size(), 2u) << k.name;
        EXPECT_TRUE(same_record(records[0], k.a) && same_record(records[1], k.b)) << k.name;
        UF_DRF_dim_info_s info;
        ASSERT_EQ(UF_DRF_ask_dim_info(dim, &info), 0);
        EXPECT_EQ(info.subtype, k.subtype);
        EXPECT_EQ(info.origin[0], 40);
        EXPECT_EQ(info.origin[1], 25);
        EXPECT_EQ(info.pos_quad, 0);
    }
    struct Single {
        const char* name;
        One_Call call;
        int subtype;
    };
    const Single singles[] = {
        {"diameter", UF_DRF_create_diameter_dim, UF_dim_diameter_subtype},
        {"hole", UF_DRF_create_hole_dim, UF_dim_hole_subtype},
        {"radius", UF_DRF_create_radius_dim, UF_dim_radius_subtype},
        {"arc length", UF_DRF_create_arclength_dim, UF_dim_arc_length_subtype},
    };
    for (const Single& k : singles) {
        UF_DRF_object_s a = centre_of(c1);
        tag_t dim = NULL_TAG;
        ASSERT_EQ(k.call(&a, &text, origin, &dim), 0) << k.name;
        UF_DRF_dim_info_s info;
        ASSERT_EQ(UF_DRF_ask_dim_info(dim, &info), 0);
        EXPECT_EQ(info.subtype, k.subtype) << k.name;
        const std::vector<UF_DRF_object_s> records = objects_of(dim);
        ASSERT_EQ(records.size(), 1u);
        EXPECT_TRUE(same_record(records[0], centre_of(c1))) << k.name;
    }
    EXPECT_EQ(dimensions(), 12);
}

TEST_F(Nx_Dimensions, EdgesCountAsTheirCurvesKind)
{
    new_part("a.prt");
    tag_t linear = NULL_TAG, circular = NULL_TAG;
    edges(&linear, &circular);
    const tag_t l = line(0, 0, 10, 0);
    tag_t dim = NULL_TAG;
    UF_DRF_object_s rim = centre_of(circular), straight = end_of(linear, 1), other = end_of(l, 2);
    EXPECT_EQ(UF_DRF_create_radius_dim(&rim, &text, origin, &dim), 0);
    EXPECT_EQ(UF_DRF_create_angular_dim(NX_ANGULAR_MINOR, &straight, &other, &text, origin, &dim),
              0);
    EXPECT_EQ(UF_DRF_create_perpendicular_dim(&straight, &other, &text, origin, &dim), 0);
    UF_DRF_object_s rim_end = end_of(circular, 1);
    EXPECT_EQ(UF_DRF_create_angular_dim(NX_ANGULAR_MINOR, &rim_end, &other, &text, origin, &dim),
              NX_status_wrong_type);
    UF_DRF_object_s edge_centre = centre_of(linear);
    EXPECT_EQ(UF_DRF_create_radius_dim(&edge_centre, &text, origin, &dim), NX_status_wrong_type);
    EXPECT_EQ(UF_DRF_create_perpendicular_dim(&rim_end, &other, &text, origin, &dim),
              NX_status_wrong_type);
    EXPECT_EQ(dimensions(), 3);
}

TEST_F(Nx_Dimensions, RefusedCallsMakeNothing)
{
    new_part("a.prt");
    const tag_t l1 = line(0, 0, 10, 0), l2 = line(0, 0, 0, 10), c = arc(5, 5, 3),
                p = point(1, 2, 0), dead = line(1, 1, 2, 2);
    ASSERT_EQ(UF_OBJ_delete_object(dead), 0);
    tag_t matrix = NULL_TAG;
    const double identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    ASSERT_EQ(UF_CSYS_create_matrix(identity, &matrix), 0);
    char line0[] = "first";
    char* no_lines[1] = {nullptr};
    struct Case {
        const char* name;
        std::function<int(tag_t*)> call;
        int status;
    };
    auto pair = [&](Pair_Call call, UF_DRF_object_s a, UF_DRF_object_s b) {
        return [=, this](tag_t* dim) mutable { return call(&a, &b, &text, origin, dim); };
    };
    auto one = [&](One_Call call, UF_DRF_object_s a) {
        return [=, this](tag_t* dim) mutable { return call(&a, &text, origin, dim); };
    };
    UF_DRF_object_s dead_view = end_of(l1, 1, dead), line_as_view = end_of(l1, 1, l2);
    UF_DRF_object_s dead_second = end_of(l1, 1);
    dead_second.object2_tag = dead;
    UF_DRF_object_s tangent_zero = centre_of(c), drawing_position = end_of(l1, 1);
    tangent_zero.object_assoc_type = NX_DRF_ASSOC_TANGENCY;
    drawing_position.object_assoc_type = NX_DRF_ASSOC_DRAWING_POSITION;
    const Case cases[] = {
        {"null tag", pair(UF_DRF_create_horizontal_dim, end_of(NULL_TAG, 1), end_of(l1, 2)),
         NX_status_bad_tag},
        {"dead tag", pair(UF_DRF_create_vertical_dim, end_of(l1, 1), end_of(dead, 2)),
         NX_status_bad_tag},
        {"matrix", pair(UF_DRF_create_parallel_dim, end_of(matrix, 1), end_of(l1, 2)),
         NX_status_wrong_type},
        {"radius of a line", one(UF_DRF_create_radius_dim, end_of(l1, 1)), NX_status_wrong_type},
        {"diameter of a point", one(UF_DRF_create_diameter_dim, end_of(p, 1)),
         NX_status_wrong_type},
        {"hole of a line", one(UF_DRF_create_hole_dim, end_of(l2, 1)), NX_status_wrong_type},
        {"arc length of a line", one(UF_DRF_create_arclength_dim, end_of(l2, 1)),
         NX_status_wrong_type},
        {"angle of an arc", pair(minor_angle, end_of(c, 1), end_of(l1, 2)), NX_status_wrong_type},
        {"angle of a point", pair(major_angle, end_of(l1, 1), end_of(p, 1)), NX_status_wrong_type},
        {"perpendicular from a point",
         pair(UF_DRF_create_perpendicular_dim, end_of(p, 1), end_of(l1, 2)), NX_status_wrong_type},
        {"perpendicular from an arc",
         pair(UF_DRF_create_perpendicular_dim, centre_of(c), end_of(l1, 2)), NX_status_wrong_type},
        {"concentric with a line", pair(UF_DRF_create_concir_dim, centre_of(c), end_of(l1, 1)),
         NX_status_wrong_type},
        {"end modifier 0", pair(UF_DRF_create_horizontal_dim, end_of(l1, 0), end_of(l1, 2)),
         NX_status_bad_value},
        {"end modifier 3", pair(UF_DRF_create_horizontal_dim, end_of(l1, 1), end_of(l1, 3)),
         NX_status_bad_value},
        {"centre of a line", pair(UF_DRF_create_horizontal_dim, centre_of(l1), end_of(l1, 2)),
         NX_status_wrong_type},
        {"tangency modifier 0", one(UF_DRF_create_radius_dim, tangent_zero), NX_status_bad_value},
        {"drawing position", pair(UF_DRF_create_vertical_dim, drawing_position, end_of(l1, 2)),
         NX_status_bad_value},
        {"dead view", pair(UF_DRF_create_vertical_dim, dead_view, end_of(l1, 2)),
         NX_status_bad_tag},
        {"a line as view", pair(UF_DRF_create_vertical_dim, line_as_view, end_of(l1, 2)),
         NX_status_wrong_type},
        {"dead second object", pair(UF_DRF_create_vertical_dim, dead_second, end_of(l1, 2)),
         NX_status_bad_tag},
        {"angle kind 3",
         [&](tag_t* dim) {
             UF_DRF_object_s a = end_of(l1, 1), b = end_of(l2, 1);
             return UF_DRF_create_angular_dim(3, &a, &b, &text, origin, dim);
         },
         NX_status_bad_value},
        {"no second record",
         [&](tag_t* dim) {
             UF_DRF_object_s a = end_of(l1, 1);
             return UF_DRF_create_horizontal_dim(&a, nullptr, &text, origin, dim);
         },
         NX_status_null_argument},
        {"no text",
         [&](tag_t* dim) {
             UF_DRF_object_s a = centre_of(c);
             return UF_DRF_create_radius_dim(&a, nullptr, origin, dim);
         },
         NX_status_null_argument},
        {"negative line count",
         [&](tag_t* dim) {
             UF_DRF_object_s a = centre_of(c);
             UF_DRF_text_s t{nullptr, -1, nullptr};
             return UF_DRF_create_radius_dim(&a, &t, origin, dim);
         },
         NX_status_bad_value},
        {"lines missing",
         [&](tag_t* dim) {
             UF_DRF_object_s a = centre_of(c);
             UF_DRF_text_s t{line0, 1, no_lines};
             return UF_DRF_create_radius_dim(&a, &t, origin, dim);
         },
         NX_status_bad_value},
        {"origin not finite",
         [&](tag_t* dim) {
             UF_DRF_object_s a = centre_of(c);
             double o[3] = {0, std::numeric_limits<double>::quiet_NaN(), 0};
             return UF_DRF_create_radius_dim(&a, &text, o, dim);
         },
         NX_status_bad_value},
    };
    for (const Case& k : cases) {
        tag_t dim = 77;
        EXPECT_EQ(k.call(&dim), k.status) << k.name;
        EXPECT_EQ(dim, NULL_TAG) << k.name;
    }
    UF_DRF_object_s a = centre_of(c);
    EXPECT_EQ(UF_DRF_create_radius_dim(&a, &text, origin, nullptr), NX_status_null_argument);
    EXPECT_EQ(dimensions(), 0);
}

TEST_F(Nx_Dimensions, TextsAreCopiesOfTheCallersAndAnEmptyUserTextIsNxs)
{
    new_part("a.prt");
    const tag_t c = arc(0, 0, 5);
    char user[] = "R<$s>", first[] = "2 HOLES", second[] = "EQ SP";
    char* lines[2] = {first, second};
    UF_DRF_text_s given{user, 2, lines};
    UF_DRF_object_s a = centre_of(c);
    tag_t dim = NULL_TAG, plain = NULL_TAG;
    ASSERT_EQ(UF_DRF_create_radius_dim(&a, &given, origin, &dim), 0);
    user[0] = 'X', first[0] = 'Y';
    lines[1] = nullptr;
    EXPECT_EQ(kept(dim).user_text, "R<$s>");
    EXPECT_EQ(kept(dim).appended_text, (std::vector<std::string>{"2 HOLES", "EQ SP"}));
    ASSERT_EQ(UF_DRF_create_radius_dim(&a, &text, origin, &plain), 0);
    EXPECT_EQ(kept(plain).user_text, "");
    EXPECT_TRUE(kept(plain).appended_text.empty());
}

TEST_F(Nx_Dimensions, OnTheCurrentDrawingInDrawingDisplayElseInTheWcsPlane)
{
    new_part("a.prt");
    const double m[9] = {0, 1, 0, -1, 0, 0, 0, 0, 1}, wcs_origin[3] = {1, 2, 3};
    tag_t matrix = NULL_TAG, csys = NULL_TAG;
    ASSERT_EQ(UF_CSYS_create_matrix(m, &matrix), 0);
    ASSERT_EQ(UF_CSYS_create_csys(wcs_origin, matrix, &csys), 0);
    ASSERT_EQ(UF_CSYS_set_wcs(csys), 0);
    int integers[NX_DRF_INTEGER_PREFERENCES];
    double reals[NX_DRF_REAL_PREFERENCES];
    char radius[NX_DRF_SYMBOL_BUFSIZE], diameter[NX_DRF_SYMBOL_BUFSIZE];
    ASSERT_EQ(UF_DRF_ask_preferences(integers, reals, radius, diameter), 0);
    integers[3] = 3;
    ASSERT_EQ(UF_DRF_set_preferences(integers, reals, radius, diameter), 0);
    const tag_t l = line(0, 0, 10, 0);
    UF_DRF_object_s a = end_of(l, 1), b = end_of(l, 2);
    tag_t model = NULL_TAG, sheet = NULL_TAG, on_sheet = NULL_TAG;
    ASSERT_EQ(UF_DRF_create_horizontal_dim(&a, &b, &text, origin, &model), 0);
    const nx::Drafting_Object& d = kept(model);
    EXPECT_EQ(d.drawing, NULL_TAG);
    EXPECT_EQ(std::vector<double>(d.matrix, d.matrix + 9), std::vector<double>(m, m + 9));
    EXPECT_EQ(std::vector<double>(d.origin, d.origin + 3), (std::vector<double>{1, 2, 3}));
    ASSERT_EQ(d.preferences.integers.size(), static_cast<size_t>(NX_DRF_INTEGER_PREFERENCES));
    EXPECT_EQ(d.preferences.integers[3], 3);

    ASSERT_EQ(nx_create_drawing("SH1", &sheet), 0);
    ASSERT_EQ(UF_DRAW_open_drawing(sheet), 0);
    ASSERT_EQ(UF_DRF_create_horizontal_dim(&a, &b, &text, origin, &on_sheet), 0);
    EXPECT_EQ(kept(on_sheet).drawing, sheet);
    int dependent = -1;
    char view[UF_OBJ_NAME_BUFSIZE] = "";
    ASSERT_EQ(uc6409(on_sheet, &dependent, view), 0);
    EXPECT_EQ(dependent, 1);
    EXPECT_STREQ(view, "SH1@0");
    // The drawing takes the dimension on it; the model one stays.
    ASSERT_EQ(UF_OBJ_delete_object(sheet), 0);
    EXPECT_NE(UF_OBJ_ask_status(on_sheet), UF_OBJ_ALIVE);
    EXPECT_EQ(dimensions(), 1);
}

TEST_F(Nx_Dimensions, TheCallJournalsItsRecords)
{
    new_part("a.prt");
    const tag_t l = line(0, 0, 10, 0);
    UF_DRF_object_s a = end_of(l, 1), b = end_of(l, 2);
    nx_journal_clear();
    tag_t dim = NULL_TAG;
    ASSERT_EQ(UF_DRF_create_horizontal_dim(&a, &b, &text, origin, &dim), 0);
    const std::string journal = nx_journal_text();
    const std::string tag = std::to_string(l);
    EXPECT_NE(journal.find("UF_DRF_create_horizontal_dim(object1_tag=" + tag +
                           ", object1_view=0, object1_assoc=[1, 1, 0], "
                           "object1_dwg_pos=[0, 0], object2_tag=" +
                           tag),
              std::string::npos)
        << journal;
    EXPECT_NE(journal.find("origin=[40, 25, 0]) -> dimension=" + std::to_string(dim)),
              std::string::npos)
        << journal;
    ASSERT_EQ(nx_inject_faults("UF_DRF_create_horizontal_dim=ifail:947004@1"), 0);
    dim = 77;
    EXPECT_EQ(UF_DRF_create_horizontal_dim(&a, &b, &text, origin, &dim), 947004);
    nx_clear_faults();
    EXPECT_EQ(dimensions(), 1);
}

// An origin on a point, a horizontal margin on it and an ordinate dimension on the margin.
class Nx_Ordinates : public Nx_Dimensions {
protected:
    void make()
    {
        new_part("a.prt");
        p_ = point(3, 4, 0);
        l_ = line(0, 0, 10, 5);
        UF_DRF_object_s on_p = end_of(p_, 1);
        ASSERT_EQ(UF_DRF_create_ordorigin(&on_p, 2, NX_ORD_INHERIT_VIEW, NX_ORD_DISPLAY_ORIGIN,
                                          "ORD_1", &origin_),
                  0);
        ASSERT_EQ(UF_DRF_create_ordmargin(NX_ORD_MARGIN_HORIZONTAL, origin_, &empty_, point_,
                                          along_, 2.5, &margin_),
                  0);
        UF_DRF_object_s end = end_of(l_, 2);
        ASSERT_EQ(UF_DRF_create_orddimension(margin_, NX_ORD_MARGIN_HORIZONTAL, &end, 0, 0, &text,
                                             NX_ORD_TEXT_AT_ORIGIN, origin, &ordinate_),
                  0);
    }
    tag_t p_ = NULL_TAG, l_ = NULL_TAG, origin_ = NULL_TAG, margin_ = NULL_TAG,
          ordinate_ = NULL_TAG;
    UF_DRF_object_s empty_;
    double point_[3] = {0, -5, 0}, along_[3] = {1, 0, 0};
};

TEST_F(Nx_Ordinates, AnOriginIsNamedAMarginHangsOnItAndADimensionOnTheMargin)
{
    make();
    int type = 0, subtype = 0;
    ASSERT_EQ(UF_OBJ_ask_type_and_subtype(origin_, &type, &subtype), 0);
    EXPECT_EQ(type, UF_dimension_type);
    EXPECT_EQ(subtype, UF_dim_ordinate_origin_subtype);
    char name[UF_OBJ_NAME_BUFSIZE] = "";
    ASSERT_EQ(UF_OBJ_ask_name(origin_, name), 0);
    EXPECT_STREQ(name, "ORD_1");
    EXPECT_EQ(kept(origin_).pos_quad, 2);
    EXPECT_EQ(kept(origin_).display, NX_ORD_DISPLAY_ORIGIN);
    ASSERT_EQ(UF_OBJ_ask_type_and_subtype(margin_, &type, &subtype), 0);
    EXPECT_EQ(type, NX_ordinate_margin_type);
    EXPECT_EQ(kept(margin_).ordinate_origin, origin_);
    EXPECT_EQ(kept(margin_).margin_offset, 2.5);
    EXPECT_TRUE(kept(margin_).associations.empty()); // on no object
    UF_DRF_dim_info_s info;
    ASSERT_EQ(UF_DRF_ask_dim_info(ordinate_, &info), 0);
    EXPECT_EQ(info.subtype, UF_dim_ordinate_horiz_subtype);
    EXPECT_EQ(kept(ordinate_).ordinate_margin, margin_);
    EXPECT_EQ(kept(ordinate_).ordinate_origin, origin_);
    EXPECT_EQ(kept(ordinate_).text_origin_flag, NX_ORD_TEXT_AT_ORIGIN);
    // A vertical margin gives vertical ordinates.
    tag_t vertical = NULL_TAG, v_dim = NULL_TAG;
    const double up[3] = {0, 1, 0};
    ASSERT_EQ(UF_DRF_create_ordmargin(NX_ORD_MARGIN_VERTICAL, origin_, &empty_, point_, up, -1,
                                      &vertical),
              0);
    UF_DRF_object_s end = end_of(l_, 1);
    ASSERT_EQ(UF_DRF_create_orddimension(vertical, NX_ORD_MARGIN_VERTICAL, &end, 45, 3, &text,
                                         NX_ORD_TEXT_AUTOMATIC, origin, &v_dim),
              0);
    ASSERT_EQ(UF_DRF_ask_dim_info(v_dim, &info), 0);
    EXPECT_EQ(info.subtype, UF_dim_ordinate_vert_subtype);
    EXPECT_EQ(info.pos_quad, 0);
    // Neither a margin nor a PMI dimension without records is a dimension asked for its info.
    EXPECT_EQ(UF_DRF_ask_dim_info(margin_, &info), NX_status_wrong_type);
    tag_t bare = NULL_TAG;
    ASSERT_EQ(nx_create_pmi_object(UF_dimension_type, UF_dim_horizontal_subtype, &bare), 0);
    EXPECT_EQ(UF_DRF_ask_dim_info(bare, &info), NX_status_wrong_type);
    int count = 5;
    UF_DRF_object_p_t objects = nullptr;
    EXPECT_EQ(nx_ask_dimension_objects(bare, &count, &objects), NX_status_wrong_type);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(UF_DRF_ask_dim_info(l_, &info), NX_status_wrong_type);
    EXPECT_EQ(UF_DRF_ask_dim_info(ordinate_, nullptr), NX_status_null_argument);
}

TEST_F(Nx_Ordinates, WhatHangsOnAnOriginOrMarginKeepsItFromDeletion)
{
    make();
    EXPECT_EQ(UF_OBJ_delete_object(origin_), NX_status_in_use);
    EXPECT_EQ(UF_OBJ_delete_object(margin_), NX_status_in_use);
    ASSERT_EQ(UF_OBJ_delete_object(ordinate_), 0);
    EXPECT_EQ(UF_OBJ_delete_object(origin_), NX_status_in_use);
    ASSERT_EQ(UF_OBJ_delete_object(margin_), 0);
    EXPECT_EQ(UF_OBJ_delete_object(origin_), 0);
    // A dead margin takes no dimension.
    UF_DRF_object_s end = end_of(l_, 2);
    tag_t dim = 77;
    EXPECT_EQ(UF_DRF_create_orddimension(margin_, NX_ORD_MARGIN_HORIZONTAL, &end, 0, 0, &text,
                                         NX_ORD_TEXT_AT_ORIGIN, origin, &dim),
              NX_status_bad_tag);
    EXPECT_EQ(dim, NULL_TAG);
}

TEST_F(Nx_Ordinates, RefusedCallsMakeNothing)
{
    make();
    tag_t horizontal = NULL_TAG;
    UF_DRF_object_s a = end_of(l_, 1), b = end_of(l_, 2);
    ASSERT_EQ(UF_DRF_create_horizontal_dim(&a, &b, &text, origin, &horizontal), 0);
    const std::string long_name(NX_OBJ_NAME_MAX + 1, 'N');
    auto make_origin = [&](UF_DRF_object_s o, int quad, int inherit, int display,
                           const char* name) {
        return [=](tag_t* t) mutable {
            return UF_DRF_create_ordorigin(&o, quad, inherit, display, name, t);
        };
    };
    auto make_margin = [&](int type, tag_t on, std::vector<double> direction, double offset) {
        return [=, this](tag_t* t) mutable {
            return UF_DRF_create_ordmargin(type, on, &empty_, point_, direction.data(), offset, t);
        };
    };
    auto make_ordinate = [&](tag_t margin, int type, int flag, double dogleg) {
        return [=, this](tag_t* t) {
            UF_DRF_object_s end = end_of(l_, 2);
            return UF_DRF_create_orddimension(margin, type, &end, dogleg, 0, &text, flag, origin,
                                              t);
        };
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* name;
        std::function<int(tag_t*)> call;
        int status;
    };
    const Case cases[] = {
        {"quadrant 0", make_origin(end_of(p_, 1), 0, 1, 1, "O"), NX_status_bad_value},
        {"quadrant 6", make_origin(end_of(p_, 1), 6, 1, 1, "O"), NX_status_bad_value},
        {"inherit 2", make_origin(end_of(p_, 1), 1, 2, 1, "O"), NX_status_bad_value},
        {"display 3", make_origin(end_of(p_, 1), 1, 1, 3, "O"), NX_status_bad_value},
        {"no name", make_origin(end_of(p_, 1), 1, 1, 1, nullptr), NX_status_null_argument},
        {"long name", make_origin(end_of(p_, 1), 1, 1, 1, long_name.c_str()),
         NX_status_name_too_long},
        {"origin of nothing", make_origin(end_of(NULL_TAG, 1), 1, 1, 1, "O"), NX_status_bad_tag},
        {"centre of a point", make_origin(centre_of(p_), 1, 1, 1, "O"), NX_status_wrong_type},
        {"margin type 3", make_margin(3, origin_, {1, 0, 0}, 1), NX_status_bad_value},
        {"margin on a dimension", make_margin(1, horizontal, {1, 0, 0}, 1), NX_status_wrong_type},
        {"margin on nothing", make_margin(1, NULL_TAG, {1, 0, 0}, 1), NX_status_bad_tag},
        {"zero direction", make_margin(1, origin_, {0, 0, 0}, 1), NX_status_bad_value},
        {"offset not finite", make_margin(1, origin_, {1, 0, 0}, nan), NX_status_bad_value},
        {"margin of the other type", make_ordinate(margin_, 2, 1, 0), NX_status_wrong_type},
        {"margin type 0", make_ordinate(margin_, 0, 1, 0), NX_status_bad_value},
        {"a line as margin", make_ordinate(l_, 1, 1, 0), NX_status_wrong_type},
        {"text origin flag 3", make_ordinate(margin_, 1, 3, 0), NX_status_bad_value},
        {"dogleg not finite", make_ordinate(margin_, 1, 1, nan), NX_status_bad_value},
    };
    for (const Case& k : cases) {
        tag_t made = 77;
        EXPECT_EQ(k.call(&made), k.status) << k.name;
        EXPECT_EQ(made, NULL_TAG) << k.name;
    }
    EXPECT_EQ(dimensions(), 3); // the origin, its ordinate dimension, the horizontal one
    int count = 0;
    tag_t t = NULL_TAG;
    while (UF_OBJ_cycle_objs_in_part(UF_PART_ask_display_part(), NX_ordinate_margin_type, &t) ==
               0 &&
           t != NULL_TAG)
        ++count;
    EXPECT_EQ(count, 1);
}

TEST_F(Nx_Dimensions, ASheetViewIsKeptAsItsDrawingAndHandedBackAsTheView)
{
    new_part("a.prt");
    const tag_t l = line(0, 0, 10, 0);
    tag_t sheet = NULL_TAG, sheet_view = NULL_TAG, dim = NULL_TAG;
    ASSERT_EQ(nx_create_drawing("SH1", &sheet), 0);
    ASSERT_EQ(UF_DRAW_open_drawing(sheet), 0);
    ASSERT_EQ(UF_VIEW_ask_tag_of_view_name("SH1@0", &sheet_view), 0);
    UF_DRF_object_s a = end_of(l, 1, sheet_view), b = end_of(l, 2, sheet_view);
    ASSERT_EQ(UF_DRF_create_parallel_dim(&a, &b, &text, origin, &dim), 0);
    EXPECT_EQ(kept(dim).associations[0].object_view_tag, sheet);
    const std::vector<UF_DRF_object_s> records = objects_of(dim);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].object_view_tag, sheet_view);
    EXPECT_EQ(records[1].object_view_tag, sheet_view);
}

TEST_F(Nx_Dimensions, UncommonButValidRecordsAndWhatIsNotOfTheWorkPart)
{
    const tag_t a = new_part("a.prt");
    const tag_t c = arc(0, 0, 5), l = line(0, 0, 10, 0);
    tag_t conic = NULL_TAG, dim = NULL_TAG;
    // A tangency of an arc, and a perpendicular from a conic.
    UF_DRF_object_s tangent = centre_of(c);
    tangent.object_assoc_type = NX_DRF_ASSOC_TANGENCY;
    tangent.object_assoc_modifier = NX_DRF_TANGENCY_MODIFIER;
    EXPECT_EQ(UF_DRF_create_radius_dim(&tangent, &text, origin, &dim), 0);
    UF_CURVE_conic_s e;
    const double identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    ASSERT_EQ(UF_CSYS_create_matrix(identity, &e.matrix_tag), 0);
    e.conic_type = UF_conic_ellipse_subtype, e.k1 = 4, e.k2 = 2, e.start_param = 0,
    e.end_param = M_PI;
    ASSERT_EQ(UF_CURVE_create_conic(&e, &conic), 0);
    UF_DRF_object_s from_conic = end_of(conic, 1), to_line = end_of(l, 2);
    EXPECT_EQ(UF_DRF_create_perpendicular_dim(&from_conic, &to_line, &text, origin, &dim), 0);
    UF_DRF_object_s tangent_line = end_of(l, 1);
    tangent_line.object_assoc_type = NX_DRF_ASSOC_TANGENCY;
    tangent_line.object_assoc_modifier = NX_DRF_TANGENCY_MODIFIER;
    EXPECT_EQ(UF_DRF_create_horizontal_dim(&tangent_line, &to_line, &text, origin, &dim),
              NX_status_wrong_type);
    // An object of a part that is not the work part is refused.
    new_part("b.prt");
    UF_DRF_object_s of_a = end_of(l, 1);
    dim = 77;
    EXPECT_EQ(UF_DRF_create_horizontal_dim(&of_a, &to_line, &text, origin, &dim),
              NX_status_bad_tag);
    EXPECT_EQ(dim, NULL_TAG);
    EXPECT_EQ(UF_PART_set_display_part(a), 0);
    int count = 7;
    UF_DRF_object_p_t objects = nullptr;
    EXPECT_EQ(nx_ask_dimension_objects(dim, &count, &objects), NX_status_bad_tag);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(nx_ask_dimension_objects(dim, nullptr, &objects), NX_status_null_argument);
}

TEST_F(Nx_Ordinates, AMarginMayHangOnAnObjectToo)
{
    make();
    UF_DRF_object_s on_line = end_of(l_, 2), bad = end_of(l_, 0);
    tag_t margin = NULL_TAG;
    ASSERT_EQ(UF_DRF_create_ordmargin(NX_ORD_MARGIN_HORIZONTAL, origin_, &on_line, point_, along_,
                                      0, &margin),
              0);
    ASSERT_EQ(kept(margin).associations.size(), 1u);
    EXPECT_EQ(kept(margin).associations[0].object_tag, l_);
    margin = 77;
    EXPECT_EQ(UF_DRF_create_ordmargin(NX_ORD_MARGIN_HORIZONTAL, origin_, &bad, point_, along_, 0,
                                      &margin),
              NX_status_bad_value);
    EXPECT_EQ(margin, NULL_TAG);
    EXPECT_EQ(UF_DRF_create_ordmargin(NX_ORD_MARGIN_HORIZONTAL, origin_, nullptr, point_, along_, 0,
                                      &margin),
              NX_status_null_argument);
}

TEST_F(Nx_Ordinates, AnExportedOrdinateTakesItsMarginOriginAndObjectsAlong)
{
    make();
    const tag_t source = UF_PART_ask_display_part();
    const tag_t target = new_part("b.prt");
    ASSERT_EQ(UF_PART_set_display_part(source), 0);
    const UF_PART_export_options_s options;
    ASSERT_EQ(UF_PART_export_with_options(path("b").c_str(), 1, &ordinate_, &options), 0);
    ASSERT_EQ(UF_PART_set_display_part(target), 0);
    tag_t copy = NULL_TAG;
    ASSERT_EQ(UF_OBJ_cycle_objs_in_part(target, UF_dimension_type, &copy), 0);
    std::vector<tag_t> dims;
    for (; copy != NULL_TAG; UF_OBJ_cycle_objs_in_part(target, UF_dimension_type, &copy))
        dims.push_back(copy);
    ASSERT_EQ(dims.size(), 2u); // the origin and the ordinate dimension
    const nx::Object* ordinate = nullptr;
    for (tag_t t : dims)
        if (const nx::Object* o = nx::alive_object(nx::session()->store, t);
            o->subtype == UF_dim_ordinate_horiz_subtype)
            ordinate = o;
    ASSERT_NE(ordinate, nullptr);
    const nx::Object* margin = nx::alive_object(nx::session()->store, ordinate->reference);
    ASSERT_NE(margin, nullptr);
    EXPECT_EQ(margin->part, target);
    EXPECT_EQ(ordinate->drafting.ordinate_margin, margin->tag);
    const nx::Object* origin_copy =
        nx::alive_object(nx::session()->store, ordinate->drafting.ordinate_origin);
    ASSERT_NE(origin_copy, nullptr);
    EXPECT_EQ(origin_copy->part, target);
    EXPECT_EQ(margin->reference, origin_copy->tag);
    const nx::Object* line_copy =
        nx::alive_object(nx::session()->store, ordinate->drafting.associations[0].object_tag);
    ASSERT_NE(line_copy, nullptr);
    EXPECT_EQ(line_copy->part, target);
    EXPECT_EQ(line_copy->type, UF_line_type);
    const nx::Object* point_copy =
        nx::alive_object(nx::session()->store, origin_copy->drafting.associations[0].object_tag);
    ASSERT_NE(point_copy, nullptr);
    EXPECT_EQ(point_copy->part, target);
}

TEST_F(Nx_Ordinates, WithoutAWorkPartNothingIsMade)
{
    make();
    UF_DRF_object_s end = end_of(l_, 2), on_p = end_of(p_, 1);
    ASSERT_EQ(UF_PART_close_all(), 0);
    tag_t made = 77;
    EXPECT_EQ(UF_DRF_create_horizontal_dim(&end, &on_p, &text, origin, &made),
              NX_status_no_work_part);
    EXPECT_EQ(made, NULL_TAG);
    EXPECT_EQ(
        UF_DRF_create_ordorigin(&on_p, 1, NX_ORD_INHERIT_VIEW, NX_ORD_DISPLAY_ORIGIN, "O", &made),
        NX_status_no_work_part);
    EXPECT_EQ(UF_DRF_create_ordmargin(NX_ORD_MARGIN_HORIZONTAL, origin_, &empty_, point_, along_, 0,
                                      &made),
              NX_status_no_work_part);
    EXPECT_EQ(UF_DRF_create_orddimension(margin_, NX_ORD_MARGIN_HORIZONTAL, &end, 0, 0, &text,
                                         NX_ORD_TEXT_AT_ORIGIN, origin, &made),
              NX_status_no_work_part);
    EXPECT_EQ(made, NULL_TAG);
}

TEST_F(Nx_Ordinates, OnADrawingTheyGoWithIt)
{
    new_part("a.prt");
    const tag_t p = point(3, 4, 0), l = line(0, 0, 10, 5); // in the model
    tag_t sheet = NULL_TAG;
    ASSERT_EQ(nx_create_drawing("SH1", &sheet), 0);
    ASSERT_EQ(UF_DRAW_open_drawing(sheet), 0);
    UF_DRF_object_s on_p = end_of(p, 1), end = end_of(l, 2);
    tag_t ord = NULL_TAG, margin = NULL_TAG, dim = NULL_TAG;
    ASSERT_EQ(
        UF_DRF_create_ordorigin(&on_p, 1, NX_ORD_INHERIT_VIEW, NX_ORD_DISPLAY_ORIGIN, "O", &ord),
        0);
    ASSERT_EQ(
        UF_DRF_create_ordmargin(NX_ORD_MARGIN_HORIZONTAL, ord, &empty_, point_, along_, 0, &margin),
        0);
    ASSERT_EQ(UF_DRF_create_orddimension(margin, NX_ORD_MARGIN_HORIZONTAL, &end, 0, 0, &text,
                                         NX_ORD_TEXT_AT_ORIGIN, origin, &dim),
              0);
    ASSERT_EQ(UF_OBJ_delete_object(sheet), 0);
    for (tag_t t : {ord, margin, dim}) EXPECT_NE(UF_OBJ_ask_status(t), UF_OBJ_ALIVE) << t;
    EXPECT_EQ(UF_OBJ_ask_status(l), UF_OBJ_ALIVE);
}

TEST_F(Nx_Ordinates, AnOriginAnswersThePointOfItsObjectAndItsQuadrant)
{
    make();
    UF_DRF_dim_info_s info;
    ASSERT_EQ(UF_DRF_ask_dim_info(origin_, &info), 0);
    EXPECT_EQ(info.subtype, UF_dim_ordinate_origin_subtype);
    EXPECT_EQ(info.pos_quad, 2);
    EXPECT_DOUBLE_EQ(info.origin[0], 3);
    EXPECT_DOUBLE_EQ(info.origin[1], 4);
    EXPECT_EQ(info.origin[2], 0);
    // At a line's last end, made on a drawing with the line on its sheet: the end as it lies.
    tag_t sheet = NULL_TAG, on_end = NULL_TAG;
    ASSERT_EQ(nx_create_drawing("SH1", &sheet), 0);
    ASSERT_EQ(UF_DRAW_open_drawing(sheet), 0);
    tag_t sheet_view = NULL_TAG;
    ASSERT_EQ(UF_VIEW_ask_tag_of_view_name("SH1@0", &sheet_view), 0);
    UF_DRF_object_s end = end_of(l_, NX_DRF_END_LAST, sheet_view);
    ASSERT_EQ(
        UF_DRF_create_ordorigin(&end, 5, NX_ORD_INHERIT_VIEW, NX_ORD_HIDE_ORIGIN, "ORD_2", &on_end),
        0);
    ASSERT_EQ(UF_DRF_ask_dim_info(on_end, &info), 0);
    EXPECT_EQ(info.pos_quad, 5);
    EXPECT_DOUBLE_EQ(info.origin[0], 10);
    EXPECT_DOUBLE_EQ(info.origin[1], 5);
    // Its object gone, it has no point.
    ASSERT_EQ(UF_OBJ_delete_object(ordinate_), 0);
    ASSERT_EQ(UF_OBJ_delete_object(l_), 0);
    EXPECT_EQ(UF_DRF_ask_dim_info(on_end, &info), NX_status_bad_tag);
}

} // namespace

namespace {

// Appended texts: entries replaced whole and asked back as given; every refusal leaves the
// dimension's entries as they were.
TEST_F(Nx_Dimensions, AppendedTextsAreKeptByLocationAndBadEntriesRefused)
{
    new_part("a.prt");
    const tag_t l1 = line(0, 0, 10, 0);
    UF_DRF_object_s a = end_of(l1, 1), b = end_of(l1, 2);
    tag_t dim = NULL_TAG;
    ASSERT_EQ(UF_DRF_create_horizontal_dim(&a, &b, &text, origin, &dim), 0);
    std::string longest(NX_APPENDED_TEXT_LINE_MAX, 'x');
    char first[] = "<T+0.1!-0.2>", second[] = "", third[] = "R";
    char* two[2] = {first, second};
    char* one[1] = {third};
    char* longest_line[1] = {longest.data()};
    const UF_DRF_appended_text_t given[3] = {{NX_APPENDED_TEXT_BELOW, 2, two},
                                             {NX_APPENDED_TEXT_BEFORE, 1, one},
                                             {NX_APPENDED_TEXT_AFTER, 1, longest_line}};
    ASSERT_EQ(UF_DRF_set_appended_text(dim, 3, given), 0);
    first[0] = '?'; // the lines are copies
    std::vector<Nx_Appended_Text> kept;
    ASSERT_EQ(nx_ask_appended_text(dim, &kept), 0);
    ASSERT_EQ(kept.size(), 3u);
    EXPECT_EQ(kept[0].location, NX_APPENDED_TEXT_BELOW);
    EXPECT_EQ(kept[0].lines, (std::vector<std::string>{"<T+0.1!-0.2>", ""}));
    EXPECT_EQ(kept[1].location, NX_APPENDED_TEXT_BEFORE);
    EXPECT_EQ(kept[2].lines, std::vector<std::string>{longest});

    std::string too_long(NX_APPENDED_TEXT_LINE_MAX + 1, 'x');
    char with_break[] = "A\nB";
    char* long_line[1] = {too_long.data()};
    char* broken[1] = {with_break};
    char* missing[1] = {nullptr};
    char* eleven[NX_APPENDED_TEXT_LINES_MAX + 1];
    for (char*& l : eleven) l = third;
    tag_t assorted = NULL_TAG;
    UF_DRF_assortpart_arc_t arcs;
    UF_DRF_assortpart_arrow_t arrows;
    UF_DRF_assortpart_line_t lines;
    UF_DRF_assortpart_text_t texts;
    UF_DRF_init_assortpart_arc(&arcs);
    UF_DRF_init_assortpart_arrow(&arrows);
    UF_DRF_init_assortpart_line(&lines);
    UF_DRF_init_assortpart_text(&texts);
    ASSERT_EQ(UF_DRF_create_assortpart_dim(&arcs, &arrows, &lines, &texts, &assorted), 0);
    using E = UF_DRF_appended_text_t;
    struct Case {
        const char* name;
        tag_t tag;
        int count;
        std::vector<E> entries;
        int status;
    };
    const Case cases[] = {
        {"null tag", NULL_TAG, 1, {E{0, 1, one}}, NX_status_bad_tag},
        {"a line", l1, 1, {E{0, 1, one}}, NX_status_wrong_type},
        {"an assorted parts dimension", assorted, 1, {E{0, 1, one}}, NX_status_wrong_type},
        {"count 5",
         dim,
         5,
         {E{0, 1, one}, E{1, 1, one}, E{2, 1, one}, E{3, 1, one}, E{0, 1, one}},
         NX_status_bad_value},
        {"count -1", dim, -1, {}, NX_status_bad_value},
        {"no entries", dim, 1, {}, NX_status_null_argument},
        {"location 4", dim, 1, {E{4, 1, one}}, NX_status_bad_value},
        {"location -1", dim, 1, {E{-1, 1, one}}, NX_status_bad_value},
        {"a location twice", dim, 2, {E{2, 1, one}, E{2, 1, one}}, NX_status_bad_value},
        {"no lines", dim, 1, {E{0, 0, one}}, NX_status_bad_value},
        {"eleven lines",
         dim,
         1,
         {E{0, NX_APPENDED_TEXT_LINES_MAX + 1, eleven}},
         NX_status_bad_value},
        {"no line array", dim, 1, {E{0, 1, nullptr}}, NX_status_null_argument},
        {"a null line", dim, 1, {E{0, 1, missing}}, NX_status_null_argument},
        {"a line of 133", dim, 1, {E{0, 1, long_line}}, NX_status_bad_value},
        {"a line break", dim, 2, {E{1, 1, one}, E{0, 1, broken}}, NX_status_bad_value},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(UF_DRF_set_appended_text(c.tag, c.count,
                                           c.entries.empty() ? nullptr : c.entries.data()),
                  c.status)
            << c.name;
        ASSERT_EQ(nx_ask_appended_text(dim, &kept), 0);
        EXPECT_EQ(kept.size(), 3u) << c.name << ": nothing changed";
    }
    EXPECT_EQ(nx_ask_appended_text(dim, nullptr), NX_status_null_argument);
    EXPECT_EQ(nx_ask_appended_text(assorted, &kept), NX_status_wrong_type);
    EXPECT_TRUE(kept.empty());
    // Count 0 clears them.
    EXPECT_EQ(UF_DRF_set_appended_text(dim, 0, nullptr), 0);
    ASSERT_EQ(nx_ask_appended_text(dim, &kept), 0);
    EXPECT_TRUE(kept.empty());
}

} // namespace
