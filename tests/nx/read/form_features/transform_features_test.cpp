// NX scales and mirrors into transformation primitives: a uniform scale's factor and the
// translation that keeps its point fixed (from its point, or a smart point reference), the
// scales it cannot carry given up; a mirror's plane read as a plane entity (or one read before
// reused) and carried in its rows, the Boolean it made with its image marked not to be read
// again, a mirror without a readable plane given up; a full block never written past.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "gco/store/feature_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/surface_records.h"
#include "nx/read/features/parameter_expressions.h"
#include "nx/read/form_features/transform_features.h"
#include "nx/read/surface_records.h"
#include "platform/nx/nx_uf_datums.h"
#include "platform/nx/nx_uf_form_parms.h"
#include "platform/nx/nx_uf_modl.h"
#include "platform/nx/nx_uf_wave.h"
#include "tests/nx/read/features/suppression_fixture.h"

using namespace suppression_test;

namespace {

// Passed to every reader call and compared in expect_header with the layer found on the new
// header. Being non-zero, it also tells a layer that was passed on from one left at zero.
constexpr int LAYER = 4;
// The room the readers are told of. slots_ is allocated one longer, so slot 16 exists in memory
// but lies outside the block; the full-block tests look there for a stray write.
constexpr int CAPACITY = 16;
constexpr int FIRST_ID = 2; // slots 0 and 1 stand for what was read before

// The UF calls used here declare their text arguments as char*, while the tests hold literals.
// This casts and does not copy, so writing through the result would be undefined behaviour.
char* text(const char* s)
{
    return const_cast<char*>(s);
}

// Gives null for an empty slot, for an entity of another type and for a primitive of another kind,
// so a test can assert on one pointer. prim_type is checked before ptransf is taken from prim. The
// result points into the slot's entity: fetch it again after release_slots.
const GCO_Ptransf* ptransf_at(const std::vector<GCO_Data>& slots, int id)
{
    const GCO_Data& s = slots[static_cast<size_t>(id)];
    if (s.header == nullptr || s.header->entity_type != GCO_PSOL || s.entity == nullptr)
        return nullptr;
    const auto* psol = static_cast<const GCO_Psol*>(s.entity);
    return psol->prim_type == PSOL_TRANSFORM ? psol->prim.ptransf : nullptr;
}

// Taking arrays by reference makes the compiler refuse any length but 12. The numbers mean
// different things by primitive: a scale has identity rows and then its translation at 9 to 11, a
// mirror has the plane's origin, its two axes and three zeros.
void expect_matrix(const double (&m)[12], const double (&expected)[12], const std::string& what)
{
    for (int k = 0; k < 12; ++k) EXPECT_NEAR(m[k], expected[k], 1e-12) << what << " [" << k << "]";
}

// Holds what a reader works on: the slots, the count of those in use and the feature records. A
// test builds its features in NX, fills records_ with them, then calls read, which looks the
// feature up there. A test that reads several times calls release_slots between the reads that
// make entities.
class Transform_Features : public Suppression_Test {
protected:
    void SetUp() override
    {
        Suppression_Test::SetUp();
        // Parameter expressions are kept from one evaluation to the next, so what an earlier test
        // left could answer for this test's part. TearDown clears them again for whatever test
        // follows.
        clear_parameter_expression_cache();
        slots_.assign(CAPACITY + 1, GCO_Data{});
    }
    void TearDown() override
    {
        // The entities are released before the base fixture is taken down, the reverse of the
        // order in SetUp.
        release_slots();
        clear_parameter_expression_cache();
        Suppression_Test::TearDown();
    }
    void release_slots()
    {
        // Runs over the whole vector, slots 0 and 1 and the extra one included, because a test may
        // put an entity below FIRST_ID, as the reused plane in slot 1. records_ is left as it is,
        // so a gco_id written by an earlier read survives unless the test refills the records.
        for (int id = 0; id <= CAPACITY; ++id) remove_gco_entity(slots_.data(), id);
        slots_.assign(CAPACITY + 1, GCO_Data{});
        num_ents_ = FIRST_ID;
    }

    // The reader on the feature's record among records_ (history order).
    int read(bool mirror, tag_t feature, int capacity = CAPACITY)
    {
        // Stays -1 when the feature has no record. The search runs to the end, so of two records
        // with the same tag the later one would be taken.
        int idx = -1;
        for (size_t k = 0; k < records_.size(); ++k)
            if (records_[k].ug_tag == feature) idx = static_cast<int>(k);
        const int count = static_cast<int>(records_.size());
        // Both readers take the same arguments. They get the records and the count by pointer and
        // write to them: the new entity's id goes into gco_id, and num_ents_ moves on by what was
        // made.
        return mirror ? read_mirror_feature(feature, LAYER, idx, records_.data(), count,
                                            slots_.data(), capacity, &num_ents_)
                      : read_scale_feature(feature, LAYER, idx, records_.data(), count,
                                           slots_.data(), capacity, &num_ents_);
    }

    // A block 10 x 10 x 10 at the origin: its feature and body.
    tag_t block(tag_t* body)
    {
        double corner[3] = {0, 0, 0};
        char* lengths[3] = {text("10"), text("10"), text("10")};
        tag_t f = NULL_TAG;
        // EXPECT and not ASSERT, since a fatal assertion can stand only in a function returning
        // void.
        EXPECT_EQ(UF_MODL_create_block1(UF_NULLSIGN, corner, lengths, &f), 0);
        EXPECT_EQ(UF_MODL_ask_feat_body(f, body), 0);
        return f;
    }

    // Moves the origin of the work coordinate system and leaves its axes along x, y and z. A scale
    // made with NX_UNIFORM_SCALE_WCS takes that origin as its fixed point, so this has to run
    // before the scale is created. A failed ASSERT leaves this helper, not the calling test.
    void wcs_at(double x, double y, double z)
    {
        const double rows[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1}, at[3] = {x, y, z};
        tag_t matrix = NULL_TAG, csys = NULL_TAG;
        ASSERT_EQ(UF_CSYS_create_matrix(rows, &matrix), 0);
        ASSERT_EQ(UF_CSYS_create_csys(at, matrix, &csys), 0);
        ASSERT_EQ(UF_CSYS_set_wcs(csys), 0);
    }

    // Serves both as a smart point for a scale and as an object that cannot be a mirror plane.
    tag_t point(double x, double y, double z)
    {
        const double at[3] = {x, y, z};
        tag_t p = NULL_TAG;
        EXPECT_EQ(UF_CURVE_create_point(at, &p), 0);
        return p;
    }

    // A scale as data of the type with the factors (and, when asked, a child feature).
    tag_t scale_as_data(int type, tag_t at, const char* const factors[3], bool with_child)
    {
        // The feature gets its type, point and factors directly, without a body being scaled, so a
        // test can set up scale types and references freely.
        const tag_t scale = feat(NX_FEATURE_SCALE);
        EXPECT_EQ(nx_set_scale_data(scale, type, at, NULL_TAG, NULL_TAG, factors), 0);
        // The child matters for the result of a failure: a scale nothing is built on gives
        // FEATURE_READ_FAILED, one with a child gives FEATURE_HISTORY_ABANDON.
        const tag_t child = with_child ? feat("BLEND", {scale}) : NULL_TAG;
        records_ = with_child ? records({scale, child}) : records({scale});
        return scale;
    }

    // The header expected on a primitive made from a feature, found by the feature's tag in he_id.
    // It does not fit a mirror's plane entity, whose he_id is -1.
    void expect_header(int id, tag_t feature, int type)
    {
        const GCO_Data& s = slots_[static_cast<size_t>(id)];
        ASSERT_NE(s.header, nullptr);
        EXPECT_EQ(s.he_id, static_cast<int>(feature));
        EXPECT_EQ(s.header->entity_type, type);
        EXPECT_EQ(s.header->layer_number, LAYER);
        EXPECT_EQ(s.header->realm, 'm');
        EXPECT_EQ(s.header->status, 'y');
        EXPECT_EQ(s.header->visible, 'y');
        EXPECT_EQ(s.header->usage, 'g');
    }

    std::vector<GCO_Data> slots_;
    std::vector<Feat_struc> records_;
    // Both the number of slots in use and the index of the next free one: the first entity a
    // reader makes goes to slot 2 and leaves the count at 3.
    int num_ents_ = FIRST_ID;
};

TEST_F(Transform_Features, AUniformScaleAboutAPointKeepsThePointFixed)
{
    struct Case {
        const char* what;
        const char* factor;
        double x;
        double value;
        const char* value_text; // the expression's, else the factor printed
    } cases[] = {
        {"by 2 about (10, 0, 0), no expression", "2", 10, 2.0, "2"},
        {"by s=0.5 about (-4, 0, 0), its expression", "s=0.5", -4, 0.5, "s=0.5"},
    };
    for (const Case& c : cases) {
        release_slots();
        tag_t body = NULL_TAG;
        block(&body);
        // Set before the scale is created, as the point is taken from the coordinate system
        // current at that moment.
        wcs_at(c.x, 0, 0);
        tag_t scale = NULL_TAG;
        ASSERT_EQ(UF_MODL_create_uniform_scale(body, NX_UNIFORM_SCALE_WCS, text(c.factor), &scale),
                  0);
        records_ = records({scale});
        EXPECT_EQ(read(false, scale), FEATURE_READ) << c.what;
        EXPECT_EQ(num_ents_, FIRST_ID + 1) << c.what;
        expect_header(FIRST_ID, scale, 29);
        EXPECT_EQ(records_[0].gco_id, FIRST_ID) << c.what;
        const GCO_Ptransf* t = ptransf_at(slots_, FIRST_ID);
        ASSERT_NE(t, nullptr) << c.what;
        EXPECT_EQ(t->transf_type, 3) << c.what;
        EXPECT_EQ(t->number, 1) << c.what;
        EXPECT_STREQ(t->number_exp, "1") << c.what;
        EXPECT_DOUBLE_EQ(t->scale, c.value) << c.what;
        EXPECT_STREQ(t->scale_exp, c.value_text) << c.what;
        // (1 - factor) x point: (-10, 0, 0) for 2 about x = 10, (-2, 0, 0) for 0.5 about -4.
        const double tx = (1 - c.value) * c.x;
        // A scaled point is factor x p + t, so p stays in place when t = (1 - factor) x p. Check:
        // 2 x 10 - 10 = 10, and 0.5 x -4 - 2 = -4. The factor is carried in scale alone, and the
        // nine numbers before the translation remain the identity.
        const double expected[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, tx, 0, 0};
        expect_matrix(t->matrix, expected, c.what);
    }
}

TEST_F(Transform_Features, AFactorWhoseExpressionCannotBeReadKeepsTheFactorPrinted)
{
    // The scale is made with the expression s=2.5, which would normally come back whole as
    // scale_exp. With its text refused, the reader keeps the value 2.5 and prints it, so the name
    // s is lost but the size is right.
    tag_t body = NULL_TAG;
    block(&body);
    tag_t scale = NULL_TAG;
    ASSERT_EQ(UF_MODL_create_uniform_scale(body, NX_UNIFORM_SCALE_WCS, text("s=2.5"), &scale), 0);
    records_ = records({scale});
    // The part's expressions asked before (they are kept), so the fault meets the reader's own.
    EXPECT_DOUBLE_EQ(evaluate_parameter_expression("s=2.5"), 2.5);
    ASSERT_EQ(nx_inject_faults("UF_MODL_ask_exp_tag_string=ifail:947015@1"), 0);
    // The steps after it succeed: the status they leave is the result.
    EXPECT_EQ(read(false, scale), FEATURE_READ);
    const GCO_Ptransf* t = ptransf_at(slots_, FIRST_ID);
    ASSERT_NE(t, nullptr);
    EXPECT_DOUBLE_EQ(t->scale, 2.5);
    EXPECT_STREQ(t->scale_exp, "2.5");
}

TEST_F(Transform_Features, ScalesOtherThanUniformAndUnreadableOnesAreGivenUp)
{
    const char* factors[3] = {"2", "3", "4"};
    struct Case {
        const char* what;
        int type; // -1: no data (NX cannot answer its parameters)
        bool with_child;
        int result;
        const char* line;
    } cases[] = {
        {"axisymmetric", NX_SCALE_AXISYMMETRIC, false, FEATURE_READ_FAILED,
         "<FEAT> - Error - Unsupported scale type\n"},
        {"axisymmetric, built on", NX_SCALE_AXISYMMETRIC, true, FEATURE_HISTORY_ABANDON,
         "<FEAT> - Error - Unsupported scale type\n"},
        {"general", NX_SCALE_GENERAL, false, FEATURE_READ_FAILED,
         "<FEAT> - Error - Unsupported scale type\n"},
        {"general, built on", NX_SCALE_GENERAL, true, FEATURE_HISTORY_ABANDON,
         "<FEAT> - Error - Unsupported scale type\n"},
        {"no parameters", -1, false, FEATURE_READ_FAILED, "Error obtaining SCALE parameters"},
        {"no parameters, built on", -1, true, FEATURE_HISTORY_ABANDON,
         "Error obtaining SCALE parameters"},
    };
    // No release_slots is needed between these cases: none makes an entity, which the unchanged
    // count and the empty slot confirm every time round.
    for (const Case& c : cases) {
        tag_t scale = NULL_TAG;
        if (c.type >= 0) {
            scale = scale_as_data(c.type, NULL_TAG, factors, c.with_child);
        } else {
            // The feature is given no scale data, so asking for its parameters fails before any
            // type can be looked at.
            scale = feat(NX_FEATURE_SCALE);
            const tag_t child = c.with_child ? feat("BLEND", {scale}) : NULL_TAG;
            records_ = c.with_child ? records({scale, child}) : records({scale});
        }
        int result = 0;
        const std::string log = messages([&] { result = read(false, scale); });
        EXPECT_EQ(result, c.result) << c.what;
        EXPECT_EQ(num_ents_, FIRST_ID) << c.what;
        // Checked besides the count, since a record written to the slot without the count being
        // raised would otherwise go unnoticed.
        EXPECT_EQ(slots_[FIRST_ID].entity, nullptr) << c.what;
        EXPECT_TRUE(has(log, c.line)) << c.what << log;
    }
    // In single_feature_mode (no records) a failure never gives the body up.
    const tag_t general = scale_as_data(NX_SCALE_GENERAL, NULL_TAG, factors, true);
    // This scale has a child, and with records the same case above ends in
    // FEATURE_HISTORY_ABANDON. Here the reader gets index -1, a null record pointer and a count of
    // 0, and must manage without touching a record.
    nx_reader_state.single_feature_mode = 1;
    EXPECT_EQ(
        read_scale_feature(general, LAYER, -1, nullptr, 0, slots_.data(), CAPACITY, &num_ents_),
        FEATURE_READ_FAILED);
}

TEST_F(Transform_Features, WithKwlDebugTheScaleIsTraced)
{
    const char* factors[3] = {"2", "3", "4"};
    // The id 2 in the uniform scale's last line is FIRST_ID, which holds because release_slots
    // puts the count back before each read.
    struct Case {
        int type;
        std::vector<const char*> lines;
    } cases[] = {
        {NX_SCALE_UNIFORM,
         {"<FEAT> -   Scale = 0 (UNIFORM)\n", "<FEAT> -   factor[0] = '2'\n",
          "<FEAT> -   num_exps = 0\n",
          "<FEAT> -     NO exp[0] (x scale) ASSUME string = 2 value = 2.000000\n",
          "<FEAT> -    creating transform (scale) prim at gco id 2\n"}},
        {NX_SCALE_AXISYMMETRIC,
         {"<FEAT> -   Scale = 1 (AXISYMMETRIC)\n", "<FEAT> -   factor[1] = '3'\n"}},
        {NX_SCALE_GENERAL, {"<FEAT> -   Scale = 2 (GENERAL)\n", "<FEAT> -   factor[2] = '4'\n"}},
    };
    debug_on();
    for (const Case& c : cases) {
        release_slots();
        const tag_t scale = scale_as_data(c.type, NULL_TAG, factors, false);
        // The result is not looked at: the axisymmetric and general scales are refused, yet their
        // type and factors are traced before that.
        const std::string log = messages([&] { read(false, scale); });
        for (const char* line : c.lines) EXPECT_TRUE(has(log, line)) << line << log;
        // The third factor may appear in the trace of a general scale and in no other, although
        // all three are given in every case.
        EXPECT_EQ(has(log, "factor[2]"), c.type == NX_SCALE_GENERAL) << log;
    }
}

TEST_F(Transform_Features, ASmartPointReferenceSetsTheTranslationOutsideSingleFeatureMode)
{
    const char* factors[3] = {"3", "", ""};
    // The two points lie far apart so that the result tells which was used: the first would give
    // (1 - 3) x 100 = -200, the last gives -8.
    const tag_t first = point(100, 0, 0), last = point(4, 0, 0);
    const tag_t scale = scale_as_data(NX_SCALE_UNIFORM, NULL_TAG, factors, false);
    references(scale, {first, last}, {" smart_point", " smart_point"});
    records_ = records({scale});
    EXPECT_EQ(read(false, scale), FEATURE_READ);
    const GCO_Ptransf* t = ptransf_at(slots_, FIRST_ID);
    ASSERT_NE(t, nullptr);
    // The later point decides: (1 - 3) x 4.
    EXPECT_DOUBLE_EQ(t->matrix[9], -8);
    EXPECT_STREQ(t->scale_exp, "3");

    release_slots();
    // A mark that the reader would overwrite with FIRST_ID, that is 2, if it wrote to the record.
    records_[0].gco_id = 1;
    nx_reader_state.single_feature_mode = 1;
    // Its own point is none: the failed query leaves the primitive short of a translation.
    EXPECT_EQ(read(false, scale), FEATURE_READ_PARTLY);
    // Fetched again because release_slots has removed the entity the old pointer belonged to. The
    // primitive is there even though the result is FEATURE_READ_PARTLY; what it lacks is the
    // translation.
    t = ptransf_at(slots_, FIRST_ID);
    ASSERT_NE(t, nullptr);
    EXPECT_DOUBLE_EQ(t->matrix[9], 0) << "no references are read in single_feature_mode";
    EXPECT_EQ(records_[0].gco_id, 1) << "the record is left alone";
}

// Adds a real mirror feature and its datum plane to the fixture. The tags of the latest
// mirrored_block call stay in the members, and a further call replaces them together with
// records_.
class Mirror_Feature : public Transform_Features {
protected:
    // The block mirrored in the datum plane x = at_x.
    void mirrored_block(bool blanked, double at_x = 50)
    {
        tag_t body = NULL_TAG;
        block_ = block(&body);
        const double at[3] = {at_x, 0, 0}, normal[3] = {1, 0, 0};
        ASSERT_EQ(nx_create_datum_plane(at, normal, 10, &plane_), 0);
        if (blanked) {
            ASSERT_EQ(UF_OBJ_set_blank_status(plane_, UF_OBJ_BLANKED), 0);
        }
        ASSERT_EQ(UF_MODL_create_mirror_body(body, plane_, &mirror_), 0);
        // The block is record 0 and the mirror record 1; the tests index records_ by this order.
        records_ = records({block_, mirror_});
    }
    // Gives null when the slot is empty or holds another type, so the cast is made on planes
    // alone.
    const GCO_Plane* plane_at(int id) const
    {
        const GCO_Data& s = slots_[static_cast<size_t>(id)];
        return s.header != nullptr && s.header->entity_type == GCO_PLANE
                   ? static_cast<const GCO_Plane*>(s.entity)
                   : nullptr;
    }
    tag_t block_ = NULL_TAG, plane_ = NULL_TAG, mirror_ = NULL_TAG;
};

TEST_F(Mirror_Feature, AMirrorPlaneReadHereIsANewPlaneEntityAndTheTransformsRows)
{
    for (const bool blanked : {false, true}) {
        release_slots();
        mirrored_block(blanked);
        EXPECT_EQ(read(true, mirror_), FEATURE_READ);
        // Two entities, in this order: the plane in slot 2, then the primitive that carries it in
        // slot 3. The check is fatal because the lines below read both slots.
        ASSERT_EQ(num_ents_, FIRST_ID + 2);
        const GCO_Plane* plane = plane_at(FIRST_ID);
        ASSERT_NE(plane, nullptr);
        const GCO_Data& s = slots_[FIRST_ID];
        EXPECT_EQ(s.he_id, -1);
        EXPECT_EQ(s.header->layer_number, LAYER);
        // The plane's visibility follows the blank status of the datum plane in NX, whereas the
        // primitive's header is expected to be visible in both cases.
        EXPECT_EQ(s.header->visible, blanked ? 'n' : 'y');
        EXPECT_EQ(s.header->usage, 'g');
        EXPECT_DOUBLE_EQ(plane->org.x, 50);
        // Its axes span the plane x = 50: both across its normal (1, 0, 0).
        EXPECT_NEAR(plane->uvec.x, 0, 1e-12);
        EXPECT_NEAR(plane->vvec.x, 0, 1e-12);
        expect_header(FIRST_ID + 1, mirror_, 29);
        EXPECT_EQ(records_[1].gco_id, FIRST_ID + 1);
        const GCO_Ptransf* t = ptransf_at(slots_, FIRST_ID + 1);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->transf_type, 4);
        EXPECT_EQ(t->number, 1);
        EXPECT_STREQ(t->number_exp, "1");
        EXPECT_DOUBLE_EQ(t->scale, 1.0);
        EXPECT_STREQ(t->scale_exp, "1.000000");
        // The expected rows come from the plane entity and not from fixed numbers, because a
        // plane's two axes may be turned freely about its normal. What counts is that primitive
        // and plane agree.
        const double rows[12] = {plane->org.x,
                                 plane->org.y,
                                 plane->org.z,
                                 plane->uvec.x,
                                 plane->uvec.y,
                                 plane->uvec.z,
                                 plane->vvec.x,
                                 plane->vvec.y,
                                 plane->vvec.z,
                                 0,
                                 0,
                                 0};
        expect_matrix(t->matrix, rows, blanked ? "blanked" : "shown");
    }
}

TEST_F(Mirror_Feature, APlaneReadBeforeIsReusedAndServesTheMirror)
{
    mirrored_block(false);
    // Slot 1: the plane as another feature read it, with rows worked by hand.
    const double origin[3] = {50, 0, 0}, normal[3] = {1, 0, 0};
    // The record is built as a proper plane and then given values that do not lie on x = 50. If
    // the reader asked NX again instead of using slot 1, the matrix would show 50 and not 1, 2, 3.
    void* record = nullptr;
    ASSERT_EQ(build_plane_record_ug(origin, normal, &record), 0);
    auto* plane = static_cast<GCO_Plane*>(record);
    plane->org = {1, 2, 3};
    plane->uvec = {0, 1, 0};
    plane->vvec = {0, 0, 1};
    // The datum plane's tag as he_id is what ties this entity to the mirror's reference. None of
    // the header's letters is 'g', so the 'g' found afterwards was set by the reader. From here
    // the slot owns the record, and release_slots removes it.
    slots_[1] = GCO_Data{static_cast<int>(plane_),
                         0,
                         create_entity_header(600, GCO_PLANE, 9, 'm', 'y', 'y', 'n'),
                         nullptr,
                         nullptr,
                         record};
    EXPECT_EQ(read(true, mirror_), FEATURE_READ);
    // The primitive is the one new entity and so takes slot 2, where a newly read plane would
    // otherwise have gone.
    EXPECT_EQ(num_ents_, FIRST_ID + 1) << "no second plane";
    EXPECT_EQ(slots_[1].header->usage, 'g');
    const GCO_Ptransf* t = ptransf_at(slots_, FIRST_ID);
    ASSERT_NE(t, nullptr);
    const double rows[12] = {1, 2, 3, 0, 1, 0, 0, 0, 1, 0, 0, 0};
    expect_matrix(t->matrix, rows, "reused plane");
}

TEST_F(Mirror_Feature, AMirrorWithoutAReadablePlaneMakesNoPrimitive)
{
    struct Case {
        const char* what;
        bool plane_is_point;
        bool with_child;
        int result;
    } cases[] = {
        {"a point as its plane", true, false, FEATURE_READ_FAILED},
        {"a point as its plane, built on", true, true, FEATURE_HISTORY_ABANDON},
        {"no plane reference", false, false, FEATURE_READ_FAILED},
        {"no plane reference, built on", false, true, FEATURE_HISTORY_ABANDON},
    };
    for (const Case& c : cases) {
        release_slots();
        const tag_t mirror = feat(NX_FEATURE_MIRROR);
        const tag_t p = point(0, 0, 0);
        // Two ways to have no plane: a reference described as the mirror plane whose object is a
        // point, and a reference with another description. Both must end in the same message with
        // nothing made.
        if (c.plane_is_point)
            references(mirror, {p}, {"Mirror Plane for POINT"});
        else
            references(mirror, {p}, {" smart_point"});
        const tag_t child = c.with_child ? feat("BLEND", {mirror}) : NULL_TAG;
        records_ = c.with_child ? records({mirror, child}) : records({mirror});
        int result = 0;
        const std::string log = messages([&] { result = read(true, mirror); });
        EXPECT_EQ(result, c.result) << c.what;
        EXPECT_EQ(num_ents_, FIRST_ID) << c.what;
        EXPECT_EQ(slots_[FIRST_ID].entity, nullptr) << c.what;
        EXPECT_TRUE(has(log, "no mirror plane read for MIRROR")) << c.what << log;
    }
}

TEST_F(Mirror_Feature, WhatNxFailsToAnswerGivesTheMirrorUpOrLeavesItShort)
{
    // The first three faults strike before anything is stored. The last comes when the feature is
    // brought back: plane and primitive are kept, and the result drops to FEATURE_READ_PARTLY.
    struct Case {
        const char* faults;
        int result;
        int made; // entities made: the plane and the primitive
        const char* line;
    } cases[] = {
        {"UF_MODL_ask_references_of_features=ifail:947015@1", FEATURE_READ_FAILED, 0,
         "<FEAT> - Error obtaining MIRROR parameters for entity"},
        {"uf5375=ifail:947015@1", FEATURE_READ_FAILED, 0,
         "<FEAT> - ERROR - reading mirror plane entity (plane - ug tag"},
        {"UF_OBJ_ask_type_and_subtype=ifail:947015@1", FEATURE_READ_FAILED, 0,
         "no mirror plane read for MIRROR"},
        {"UF_MODL_unsuppress_feature=ifail:947042@1", FEATURE_READ_PARTLY, 2,
         "<FEAT> - ERROR - failure unsuppressing feature 1\n"},
    };
    for (const Case& c : cases) {
        release_slots();
        // Built before the fault is injected, so that the fault meets the reader and not the calls
        // that make the mirror.
        mirrored_block(false);
        ASSERT_EQ(nx_inject_faults(c.faults), 0) << c.faults;
        int result = 0;
        const std::string log = messages([&] { result = read(true, mirror_); });
        // Cleared before the checks, so that nothing is left over for the block and mirror of the
        // next case.
        nx_clear_faults();
        EXPECT_EQ(result, c.result) << c.faults;
        EXPECT_EQ(num_ents_, FIRST_ID + c.made) << c.faults;
        EXPECT_TRUE(has(log, c.line)) << c.faults << log;
    }
}

TEST_F(Mirror_Feature, TheBooleanWithTheImageIsMarkedNotToBeReadAgain)
{
    // The block spans x = 0 to 10. Mirrored in x = 8 it spans 6 to 16 and shares 6 to 10 with the
    // block; in the default plane x = 50 it would lie at 90 to 100, apart from it.
    mirrored_block(false, 8); // the image overlaps the block: they unite
    tag_t body = NULL_TAG, image = NULL_TAG;
    ASSERT_EQ(UF_MODL_ask_feat_body(block_, &body), 0);
    ASSERT_EQ(UF_MODL_ask_feat_body(mirror_, &image), 0);
    ASSERT_EQ(UF_MODL_unite_bodies(body, image), 0);
    // The union returns no feature tag, so its feature is looked for among the mirror's children
    // by its type name. The type string and both lists are allocated by NX and have to be freed
    // here.
    tag_t meta = NULL_TAG;
    int np = 0, nc = 0;
    tag_t *parents = nullptr, *children = nullptr;
    ASSERT_EQ(UF_MODL_ask_feat_relatives(mirror_, &np, &parents, &nc, &children), 0);
    for (int k = 0; k < nc; ++k) {
        char* kind = nullptr;
        if (UF_MODL_ask_feat_type(children[k], &kind) == 0 && std::string(kind) == "META")
            meta = children[k];
        UF_free(kind);
    }
    UF_free(parents);
    UF_free(children);
    ASSERT_NE(meta, NULL_TAG) << "the union is the mirror's META child";
    // The META's record both before and after the MIRROR: only the one from its index on.
    records_ = records({meta, block_, mirror_, block_, meta});
    // All records start as Booleans, so a wrong mark shows anywhere. The mirror is at index 2: the
    // META at 0 comes too early, the block at 3 comes later but is not the union, and the META at
    // 4 is the one to change.
    for (Feat_struc& r : records_) r.ftype_id = FEAT_BOOL;
    debug_on();
    const std::string log = messages([&] { EXPECT_EQ(read(true, mirror_), FEATURE_READ); });
    EXPECT_TRUE(has(log, "<FEAT> - Feature '" + records_[4].fname +
                             "' is incoroprated into MIRROR operation\n"))
        << log;
    EXPECT_EQ(records_[0].ftype_id, FEAT_BOOL);
    EXPECT_EQ(records_[3].ftype_id, FEAT_BOOL);
    EXPECT_EQ(records_[4].ftype_id, FEAT_NOPROCESS);

    release_slots();
    // Puts back what the first read changed, and a gco_id of 1 stands as a mark, so that any write
    // to the records in single_feature_mode shows.
    records_[4].ftype_id = FEAT_BOOL;
    records_[2].gco_id = 1;
    nx_reader_state.single_feature_mode = 1;
    const std::string journal = journal_of([&] { EXPECT_EQ(read(true, mirror_), FEATURE_READ); });
    EXPECT_EQ(records_[4].ftype_id, FEAT_BOOL) << "single_feature_mode leaves the records";
    EXPECT_EQ(records_[2].gco_id, 1);
    EXPECT_EQ(calls(journal, "UF_MODL_suppress_feature"), 0) << journal;
}

TEST_F(Transform_Features, AScaleAtAFullBlockIsGivenUpWithoutWritingAtItsEnd)
{
    tag_t body = NULL_TAG;
    block(&body);
    tag_t scale = NULL_TAG;
    ASSERT_EQ(UF_MODL_create_uniform_scale(body, NX_UNIFORM_SCALE_WCS, text("2"), &scale), 0);
    records_ = records({scale});
    // The block is made full by the count alone; the slots below it are in fact empty. The reader
    // has to go by the count and the capacity, not by whether a slot looks free.
    num_ents_ = CAPACITY;
    int result = 0;
    const std::string log = messages([&] { result = read(false, scale); });
    EXPECT_EQ(result, FEATURE_READ_FAILED);
    EXPECT_EQ(num_ents_, CAPACITY);
    // Slot 16 is the extra one, so a write just past the block would land in memory the test owns
    // and be seen here.
    EXPECT_EQ(slots_[CAPACITY].header, nullptr);
    EXPECT_TRUE(has(log, "no room for the transform primitive")) << log;
}

TEST_F(Mirror_Feature, AMirrorWhosePlaneTakesTheLastSlotMakesNoPrimitiveAfterIt)
{
    // From 15 the plane goes into slot 15 and the count reaches 16, leaving no room for the
    // primitive. From 16 not even the plane fits. Both end with the count at 16 and
    // FEATURE_READ_FAILED, although in the first case a plane was stored.
    for (const int start : {CAPACITY - 1, CAPACITY}) {
        release_slots();
        mirrored_block(false);
        num_ents_ = start;
        EXPECT_EQ(read(true, mirror_), FEATURE_READ_FAILED) << start;
        EXPECT_EQ(num_ents_, CAPACITY) << start;
        EXPECT_EQ(slots_[CAPACITY].header, nullptr) << start;
    }
}

} // namespace
