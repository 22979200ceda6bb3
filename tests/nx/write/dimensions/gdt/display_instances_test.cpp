// Display instances of GD&T objects: only with KW_CREATE_DISPLAY_INSTANCE; in the annotation's
// plane made the WCS for the call (the caller's WCS back and the temporary coordinate system gone
// on every way out); the text at the text origin and the attach point at the leader's anchor or
// the attach object's nearest point, both in model coordinates; NX's failures reported.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

#include "nx/write/dimensions/gdt/display_instances.h"
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_gdt.h"
#include "platform/nx/nx_uf_modl.h"
#include "tests/nx/write/dimensions/gdt/display_instances_fixture.h"

using display_test::quarter_turn;
using writer_test::has;
using writer_test::occurrences;

namespace {

using Point = std::array<double, 3>;

// What the stand-in kept of an instance.
struct Kept_Instance {
    int type = -1;
    tag_t object = NULL_TAG, attach = NULL_TAG;
    Point origin{}, attach_point{}, wcs_origin{};
    std::array<double, 9> wcs_matrix{};
};

bool kept_instance(tag_t instance, Kept_Instance* out)
{
    Nx_Gdt_Instance_Data data;
    if (nx_ask_gdt_instance(instance, &data) != 0) return false;
    out->type = data.instance_type;
    out->object = data.object;
    out->attach = data.attach;
    for (int k = 0; k < 3; ++k) {
        out->origin[k] = data.origin[k];
        out->attach_point[k] = data.attach_point[k];
        out->wcs_origin[k] = data.wcs_origin[k];
    }
    for (int k = 0; k < 9; ++k) out->wcs_matrix[k] = data.wcs_matrix[k];
    return true;
}

void expect_point(const Point& got, const Point& want)
{
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(got[k], want[k], 1e-9) << "coordinate " << k;
}

int objects_of_type(tag_t part, int type)
{
    int n = 0;
    for (tag_t t = NULL_TAG; UF_OBJ_cycle_objs_in_part(part, type, &t) == 0 && t != NULL_TAG;) ++n;
    return n;
}

// A block of side 10 from the origin in NX; a flatness tolerance feature over its bottom face
// (z = 0), attached by the bottom's edge along y = 0.
class Gdt_Instance_Test : public writer_test::Writer_Test {
protected:
    void SetUp() override
    {
        Writer_Test::SetUp();
        double corner[3] = {0, 0, 0};
        char ten[] = "10";
        char* lengths[3] = {ten, ten, ten};
        tag_t feature = NULL_TAG, body = NULL_TAG;
        ASSERT_EQ(UF_MODL_create_block1(UF_NULLSIGN, corner, lengths, &feature), 0);
        ASSERT_EQ(UF_MODL_ask_feat_body(feature, &body), 0);
        bottom_ = face_centred_at(body, {5, 5, 0});
        edge_ = edge_centred_at(body, {5, 0, 0});
        ASSERT_NE(bottom_, NULL_TAG);
        ASSERT_NE(edge_, NULL_TAG);
        make_flatness();
        ASSERT_NE(gdt_, NULL_TAG);
        ASSERT_EQ(UF_CSYS_ask_wcs(&wcs_), 0);
        csys_count_ = objects_of_type(part_, UF_coordinate_system_type);
        matrix_count_ = objects_of_type(part_, NX_matrix_type);
    }

    // The body's face whose box centre is the point.
    static tag_t face_centred_at(tag_t body, const Point& at)
    {
        uf_list_p_t list = nullptr;
        EXPECT_EQ(UF_MODL_ask_body_faces(body, &list), 0);
        int count = 0;
        UF_MODL_ask_list_count(list, &count);
        tag_t found = NULL_TAG;
        for (int i = 0; i < count; ++i) {
            tag_t t = NULL_TAG;
            double b[6];
            UF_MODL_ask_list_item(list, i, &t);
            if (UF_MODL_ask_bounding_box(t, b) != 0) continue;
            Point centre{};
            for (int k = 0; k < 3; ++k) centre[k] = (b[k] + b[k + 3]) / 2;
            if (near(centre, at)) found = t;
        }
        UF_MODL_delete_list(&list);
        return found;
    }

    // The body's edge whose middle is the point.
    static tag_t edge_centred_at(tag_t body, const Point& at)
    {
        uf_list_p_t list = nullptr;
        EXPECT_EQ(UF_MODL_ask_body_edges(body, &list), 0);
        int count = 0;
        UF_MODL_ask_list_count(list, &count);
        tag_t found = NULL_TAG;
        for (int i = 0; i < count; ++i) {
            tag_t t = NULL_TAG;
            UF_MODL_ask_list_item(list, i, &t);
            UF_EVAL_p_t evaluator = nullptr;
            if (UF_EVAL_initialize(t, &evaluator) != 0) continue;
            Point middle{};
            if (UF_EVAL_evaluate(evaluator, 0, 0.5, middle.data(), nullptr) == 0 &&
                near(middle, at))
                found = t;
            UF_EVAL_free(evaluator);
        }
        UF_MODL_delete_list(&list);
        return found;
    }

    static bool near(const Point& a, const Point& b)
    {
        for (int k = 0; k < 3; ++k)
            if (std::abs(a[k] - b[k]) > 1e-6) return false;
        return true;
    }

    void make_flatness()
    {
        tag_t faces[1] = {bottom_};
        UF_GDT_name_s name;
        UF_GDT_display_s feature_display, frame_display;
        UF_GDT_feature_s feature;
        UF_GDT_tolerance_s tolerance;
        UF_GDT_frame_s frame;
        UF_GDT_fcf_s fcf;
        ASSERT_EQ(UF_GDT_init(UF_GDT_NAME_KIND, &name), 0);
        ASSERT_EQ(UF_GDT_init(UF_GDT_DISPLAY_KIND, &feature_display), 0);
        ASSERT_EQ(UF_GDT_init(UF_GDT_DISPLAY_KIND, &frame_display), 0);
        ASSERT_EQ(UF_GDT_init(UF_GDT_FEATURE_KIND, &feature), 0);
        ASSERT_EQ(UF_GDT_init(UF_GDT_TOLERANCE_KIND, &tolerance), 0);
        ASSERT_EQ(UF_GDT_init(UF_GDT_FRAME_KIND, &frame), 0);
        ASSERT_EQ(UF_GDT_init(UF_GDT_FCF_KIND, &fcf), 0);
        char label[] = "#1", blank[] = " ";
        name.name = label;
        name.description = blank;
        UF_GDT_face_set_s set{1, faces};
        feature.face_count = 1;
        feature.faces = faces;
        feature.name = &name;
        feature.feature_type = UF_GDT_PLANE_FEATURE;
        feature.display = &feature_display;
        feature.face_set_count = 1;
        feature.face_sets = &set;
        tolerance.value = 0.05;
        tolerance.field4 = 4;
        tolerance.material_modifier = 4;
        frame.tolerance = &tolerance;
        frame.display = &frame_display;
        fcf.characteristic = 1; // flatness
        fcf.frame_count = 1;
        fcf.frames = &frame;
        tag_t fcf_tag = NULL_TAG;
        ASSERT_EQ(UF_GDT_create_fcf(&feature, &fcf, &gdt_, &fcf_tag), 0);
    }

    // A frame annotation with its text at the plane point (x, y, z) of the plane m.
    int annotation(double x, double y, double z, const Mat3* m = nullptr)
    {
        GCO_Dimension2* d = create_dimension2(GCO_DIM2_EMPTY);
        d->dim_type = DIM2_GDT;
        Gco_char_block2* b = quillon_test::add_block(d, x, y, z);
        if (m != nullptr) b->orient = *m;
        return add(GCO_DIMENSION2, d);
    }
    GCO_Dimension2* dim(int id) { return static_cast<GCO_Dimension2*>(slot(id).entity); }

    int instance(int annotation, std::string* out = nullptr, tag_t attach = NULL_TAG)
    {
        int r = 0;
        const std::string text = messages([&] {
            r = create_gdt_display_instance_ug(slots(), block_.num_ents, annotation,
                                               attach != NULL_TAG ? attach : edge_, gdt_,
                                               UF_GDT_FCF_INSTANCE);
        });
        if (out != nullptr) *out = text;
        return r;
    }

    // The caller's WCS is back and no coordinate system or matrix of the call is left.
    void expect_wcs_as_before()
    {
        tag_t wcs = NULL_TAG;
        ASSERT_EQ(UF_CSYS_ask_wcs(&wcs), 0);
        EXPECT_EQ(wcs, wcs_);
        EXPECT_EQ(objects_of_type(part_, UF_coordinate_system_type), csys_count_);
        EXPECT_EQ(objects_of_type(part_, NX_matrix_type), matrix_count_);
    }

    tag_t bottom_ = NULL_TAG, edge_ = NULL_TAG, gdt_ = NULL_TAG, wcs_ = NULL_TAG;
    int csys_count_ = 0, matrix_count_ = 0;
};

constexpr std::array<double, 9> WORLD = {1, 0, 0, 0, 1, 0, 0, 0, 1};
// The quarter turn's axes as rows: x along the model's y, y along the model's -x.
constexpr std::array<double, 9> TURNED = {0, 1, 0, -1, 0, 0, 0, 0, 1};

} // namespace

TEST_F(Gdt_Instance_Test, WithoutTheSettingNothingIsAskedOrMade)
{
    const int a = annotation(3, -2, 0);
    std::string text;
    EXPECT_EQ(instance(a, &text), 0);
    EXPECT_EQ(text, "");
    EXPECT_EQ(objects_of_type(part_, UF_gdt_instance_type), 0);
    expect_wcs_as_before();
}

TEST_F(Gdt_Instance_Test, InTheWorldPlaneTheInstanceSitsAtTheTextOriginAttachedAtTheNearestPoint)
{
    set_env("KW_CREATE_DISPLAY_INSTANCE", "");
    const int a = annotation(3, -2, 0);
    std::string text;
    const int made = instance(a, &text);
    ASSERT_GT(made, 0) << text;
    Kept_Instance kept;
    ASSERT_TRUE(kept_instance(static_cast<tag_t>(made), &kept));
    EXPECT_EQ(kept.type, UF_GDT_FCF_INSTANCE);
    EXPECT_EQ(kept.object, gdt_);
    EXPECT_EQ(kept.attach, edge_);
    expect_point(kept.origin, {3, -2, 0});
    expect_point(kept.attach_point, {3, 0, 0}); // the edge y = 0 nearest to (3, -2)
    EXPECT_EQ(kept.wcs_matrix, WORLD);
    expect_point(kept.wcs_origin, {0, 0, 0});
    expect_wcs_as_before();
    EXPECT_EQ(run_status.write_status, 0) << text;
    int display = 0;
    ASSERT_EQ(UF_GDT_ask_instance_display_information(&display), 0);
    EXPECT_EQ(display, 1) << "the setting stays";
    EXPECT_TRUE(has(text, "1 feature types : 5  \nInstance type requested 5\n")) << text;
    EXPECT_TRUE(has(text, "Change to dim2 id " + std::to_string(a) + " WCS\n")) << text;
    EXPECT_TRUE(has(text, "Create instance returns 0 inst_tag " + std::to_string(made) + "\n"));
    EXPECT_TRUE(has(text, "Csys restored to original and dim2 csys deleted\n")) << text;
}

TEST_F(Gdt_Instance_Test, InATurnedPlaneBothPointsGoToNxInModelCoordinates)
{
    set_env("KW_CREATE_DISPLAY_INSTANCE", "1");
    const Mat3 turn = quarter_turn();
    struct Case {
        const char* name;
        Point text;
        bool symbol;
        Vec2 at;
        bool on_face; // attached to the face, which has no nearest point to ask
        Point origin, attach;
    };
    // M·(1, 2, 4) = (-2, 1, 4); the symbol (0, -5) at the text's height: M·(0, -5, 4) = (5, 0, 4).
    // Without a leader, (2, -7, 0) is the model point (7, 2, 0), nearest to (7, 0, 0) of the edge:
    // handed as it is, where turning it again would give (0, 7, 0). On the face: the text origin.
    const Case cases[] = {
        {"leader", {1, 2, 4}, true, {0, -5}, false, {-2, 1, 4}, {5, 0, 4}},
        {"nearest point", {2, -7, 0}, false, {0, 0}, false, {7, 2, 0}, {7, 0, 0}},
        {"on the face", {2, -7, 0}, false, {0, 0}, true, {7, 2, 0}, {7, 2, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int a = annotation(c.text[0], c.text[1], c.text[2], &turn);
        if (c.symbol) quillon_test::add_symbol(dim(a), TERM_ARROW, TERM_CLOSED, c.at.x, c.at.y);
        std::string text;
        const int made = instance(a, &text, c.on_face ? bottom_ : NULL_TAG);
        ASSERT_GT(made, 0) << text;
        Kept_Instance kept;
        ASSERT_TRUE(kept_instance(static_cast<tag_t>(made), &kept));
        expect_point(kept.origin, c.origin);
        expect_point(kept.attach_point, c.attach);
        EXPECT_EQ(kept.wcs_matrix, TURNED) << "made in the text's plane";
        expect_wcs_as_before();
    }
}

TEST_F(Gdt_Instance_Test, NxFailuresAreReportedAndTheWcsComesBack)
{
    set_env("KW_CREATE_DISPLAY_INSTANCE", "1");
    const Mat3 turn = quarter_turn();
    const int a = annotation(3, -2, 0, &turn);
    struct Case {
        const char* name;
        const char* faults;
        int result; // 1: an instance made
        const char* line;
        bool wcs_back;
        bool write_fails = true;
        const char* also = "";
    };
    const Case cases[] = {
        {"refused instance", "UF_GDT_create_instance=ifail:947002@1", -1,
         "ERROR : calling UF_GDT_create_instance - ", true},
        {"unreadable WCS", "UF_CSYS_ask_wcs=ifail:947004@1", -1, "Error 947004 asking WCS - ",
         true},
        // The plane's coordinate system cannot be made: the instance goes into the WCS as it is.
        {"no coordinate system", "UF_CSYS_create_matrix=ifail:947004@1", 1,
         "Error 947004 creating matrix - ", true},
        // Still the WCS: it is kept, not deleted.
        // What the object is only goes to the log.
        {"no tolerance types", "UF_GDT_ask_tolerance_types=ifail:947004@1", 1,
         "Ask tol types returns 947004\nError 947004 asking tol types - ", true, false,
         "Feature type 8\n"},
        {"WCS not set", "UF_CSYS_set_wcs=ifail:947004@1", 1, "Error 947004 setting WCS - ", true},
        {"WCS not restored", "UF_CSYS_set_wcs=ifail:947004@2", 1, "Error 947004 resetting WCS - ",
         false},
        // The coordinate system stays behind, reported.
        {"coordinate system kept", "UF_OBJ_delete_object=ifail:947004@1", 1,
         "Error 947004 deleting coordinate system UG tag ", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        run_status.write_status = 0;
        ASSERT_EQ(nx_inject_faults(c.faults), 0);
        const int before = objects_of_type(part_, UF_gdt_instance_type);
        std::string text;
        const int made = instance(a, &text);
        nx_clear_faults();
        if (c.result < 0) {
            EXPECT_EQ(made, -1) << text;
            EXPECT_EQ(objects_of_type(part_, UF_gdt_instance_type), before);
        } else {
            EXPECT_GT(made, 0) << text;
        }
        EXPECT_TRUE(has(text, c.line)) << text;
        EXPECT_TRUE(has(text, c.also)) << text;
        EXPECT_EQ(run_status.write_status, c.write_fails ? 1 : 0) << text;
        EXPECT_NE(objects_of_type(part_, UF_gdt_type), 0) << "the GD&T object stays";
        if (c.wcs_back) {
            expect_wcs_as_before();
        } else {
            ASSERT_EQ(UF_CSYS_set_wcs(wcs_), 0);
        }
    }
}

TEST_F(Gdt_Instance_Test, AnAnnotationWithoutATextPlaneHasNoPlaceForAnInstance)
{
    set_env("KW_CREATE_DISPLAY_INSTANCE", "1");
    const Mat3 none{}; // a text block made without its axes
    const int flat = annotation(3, -2, 0, &none);
    const int bare = annotation(0, 0, 0);
    dim(bare)->ntext = 0;
    for (const int a : {flat, bare}) {
        SCOPED_TRACE(a == flat ? "no axes" : "no text");
        run_status.write_status = 0;
        std::string text;
        EXPECT_EQ(instance(a, &text), -1);
        EXPECT_TRUE(has(text, "Error - No text plane to place the display instance of dim2 id " +
                                  std::to_string(a) + "\n"))
            << text;
        EXPECT_EQ(run_status.write_status, 1);
    }
    dim(bare)->ntext = 1;
    EXPECT_EQ(objects_of_type(part_, UF_gdt_instance_type), 0);
    expect_wcs_as_before();
    // Not an annotation at all.
    EXPECT_EQ(create_gdt_display_instance_ug(slots(), block_.num_ents, block_.num_ents, edge_, gdt_,
                                             UF_GDT_FCF_INSTANCE),
              -1);
}
