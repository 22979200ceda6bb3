// The extrude feature reader on EXTRUDE features as data: each over the body of a real extrusion
// of a 40 x 20 rectangle (z = 0) along +z, with a section whose rule outputs the rectangle's
// lines (or none, the profile then coming from a sketch feature among its references), a
// direction object along +z, its limits, offsets and taper as texts, and the faces it made.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "gco/store/feature_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/sketches.h"
#include "gco/store/tables/entity_types.h"
#include "nx/read/profiles/extrude_feature.h"
#include "parasolid/bridge/bridge_settings.h"
#include "platform/nx/nx_uf_form_reading.h"
#include "platform/nx/nx_uf_forms.h"
#include "platform/nx/nx_uf_reading.h"
#include "platform/nx/nx_uf_sket.h"
#include "platform/nx/nx_uf_sweep_reading.h"
#include "runtime/settings.h"
#include "tests/nx/read/filter_fixture.h"
#include "tests/support/store/drafting_fixtures.h"

namespace {

using reader_filter_test::has;

constexpr int ROOM = 600;
constexpr int LAYER = 5;

// What an EXTRUDE feature is made with.
struct Extrude_Spec {
    const char* start = "0";
    const char* end = "25";
    int start_type = NX_EXTRUDE_LIMIT_VALUE;
    int end_type = NX_EXTRUDE_LIMIT_VALUE;
    const char* offsets[2] = {nullptr, nullptr}; // none: no offset
    bool with_section = true;
    bool outputs = true; // the section's rule outputs the rectangle's lines
    bool with_faces = true;
    double only_cap_z = NAN; // set: the one face it made the end face at that height
};

class Extrude_Feature_Test : public reader_filter_test::Reader_Filter_Test {
protected:
    void SetUp() override
    {
        Reader_Filter_Test::SetUp();
        saved_units_ = units_factor;
        saved_scale_ = scale_factor;
        units_factor = 1.0;
        const double xy[5][2] = {{0, 0}, {40, 0}, {40, 20}, {0, 20}, {0, 0}};
        for (int k = 0; k < 4; ++k)
            lines_.push_back(line(xy[k][0], xy[k][1], 0, xy[k + 1][0], xy[k + 1][1], 0));
    }
    void TearDown() override
    {
        units_factor = saved_units_;
        scale_factor = saved_scale_;
        Reader_Filter_Test::TearDown();
    }

    // The real extrusion of the objects between the limits with the offsets; its body.
    tag_t extruded_body(const std::vector<tag_t>& objects, const char* start, const char* end,
                        const char* off1, const char* off2)
    {
        uf_list_p_t list = nullptr;
        EXPECT_EQ(UF_MODL_create_list(&list), 0);
        for (tag_t t : objects) UF_MODL_put_list_item(list, t);
        char* limits[2] = {const_cast<char*>(start), const_cast<char*>(end)};
        char* offsets[2] = {const_cast<char*>(off1), const_cast<char*>(off2)};
        char taper[] = "0.0";
        double at[3] = {0, 0, 0}, direction[3] = {0, 0, 1};
        tag_t* features = nullptr;
        int n = 0;
        EXPECT_EQ(UF_MODL_create_extrusion(list, nullptr, taper, limits, offsets, at, false, true,
                                           direction, UF_NULLSIGN, &features, &n),
                  0);
        UF_MODL_delete_list(&list);
        tag_t body = NULL_TAG;
        if (n > 0) {
            EXPECT_EQ(UF_MODL_ask_feat_body(features[0], &body), 0);
        }
        UF_free(features);
        return body;
    }

    static bool suppressed(tag_t feature)
    {
        int state = -1;
        EXPECT_EQ(UF_MODL_ask_suppress_feature(feature, &state), 0);
        return state != 0;
    }

    static tag_t body_of(tag_t feature)
    {
        tag_t body = NULL_TAG;
        EXPECT_EQ(UF_MODL_ask_feat_body(feature, &body), 0);
        return body;
    }

    std::vector<tag_t> faces_of(tag_t body)
    {
        uf_list_p_t list = nullptr;
        EXPECT_EQ(UF_MODL_ask_body_faces(body, &list), 0);
        int n = 0;
        UF_MODL_ask_list_count(list, &n);
        std::vector<tag_t> out(static_cast<size_t>(n));
        for (int k = 0; k < n; ++k) UF_MODL_ask_list_item(list, k, &out[k]);
        UF_MODL_delete_list(&list);
        return out;
    }

    static bool flat_at(tag_t face, double z)
    {
        double box[6];
        return UF_MODL_ask_bounding_box(face, box) == 0 && std::fabs(box[2] - z) < 1e-9 &&
               std::fabs(box[5] - z) < 1e-9;
    }

    // A section of one rule of dumb curves, outputting the curves (or nothing).
    tag_t section(const std::vector<tag_t>& curves, bool outputs)
    {
        std::vector<UF_MODL_output_object_s> out(curves.size());
        for (size_t k = 0; k < curves.size(); ++k) out[k].output_object = curves[k];
        std::vector<tag_t> inputs = curves;
        int type = UF_SC_CURVE_DUMB_CURVES;
        UF_SC_input_data_s input;
        input.curve_dumb_input.num_curves = static_cast<int>(inputs.size());
        input.curve_dumb_input.curves = inputs.data();
        UF_MODL_section_rule_s rule;
        rule.num_rules = 1;
        rule.rule_types = &type;
        rule.rules = &input;
        rule.n_output_objects = outputs ? static_cast<int>(out.size()) : 0;
        rule.output_objects = outputs ? out.data() : nullptr;
        Nx_Section_Spec spec;
        spec.n_rules = 1;
        spec.rules = &rule;
        tag_t s = NULL_TAG;
        EXPECT_EQ(nx_create_section(&spec, &s), 0);
        return s;
    }

    // The EXTRUDE feature as data over a real extrusion of the rectangle, with its records.
    tag_t extrude(const Extrude_Spec& x, const std::vector<tag_t>& parents = {},
                  const std::vector<const char*>& descriptions = {},
                  const std::vector<tag_t>& profile = {})
    {
        const std::vector<tag_t>& objects = profile.empty() ? lines_ : profile;
        const bool offset = x.offsets[0] != nullptr;
        const tag_t body =
            extruded_body(objects, x.start_type == NX_EXTRUDE_LIMIT_VALUE ? x.start : "0",
                          x.end_type == NX_EXTRUDE_LIMIT_VALUE ? x.end : "25",
                          offset ? x.offsets[0] : "0", offset ? x.offsets[1] : "0");
        const tag_t f = feature(NX_FEATURE_EXTRUDE, body, parents, descriptions);
        const double up[3] = {0, 0, 1};
        tag_t direction = NULL_TAG;
        EXPECT_EQ(nx_create_direction(up, &direction), 0);
        UF_MODL_mswp_extrude_s d;
        d.section = x.with_section ? section(lines_, x.outputs) : NULL_TAG;
        d.direction = direction;
        d.start_limit.limit_type = x.start_type;
        d.start_limit.value = const_cast<char*>(x.start);
        d.end_limit.limit_type = x.end_type;
        d.end_limit.value = const_cast<char*>(x.end);
        d.offset_flag = offset;
        d.start_offset = const_cast<char*>(x.offsets[0]);
        d.end_offset = const_cast<char*>(x.offsets[1]);
        std::vector<tag_t> faces = x.with_faces ? faces_of(body) : std::vector<tag_t>{};
        if (!std::isnan(x.only_cap_z))
            std::erase_if(faces, [&](tag_t face) { return !flat_at(face, x.only_cap_z); });
        EXPECT_EQ(nx_set_extrude_data(f, &d, faces.empty() ? nullptr : faces.data(),
                                      static_cast<int>(faces.size())),
                  0);
        recs_.assign(1, Feat_struc{});
        recs_[0].ftype = NX_FEATURE_EXTRUDE;
        recs_[0].fname = "EXTRUDE(1)";
        recs_[0].ug_tag = f;
        recs_[0].ftype_id = FEAT_PRIM;
        recs_[0].ug_boolean = NX_FEATURE_BOOLEAN_NONE;
        return f;
    }

    int read(tag_t f)
    {
        return get_extrude_feature_info(f, LAYER, 0, recs_.data(), 1, m_.slots(), m_.block.max_ents,
                                        &m_.block.num_ents, &prim_ops_);
    }

    // The linear sweep the read placed last.
    const GCO_Plswp* sweep()
    {
        const int id = recs_[0].gco_id;
        if (id <= 0 || id >= m_.block.num_ents) return nullptr;
        const GCO_Data& s = m_.slot(id);
        if (s.header == nullptr || s.header->entity_type != GCO_PSOL) return nullptr;
        const auto* psol = static_cast<const GCO_Psol*>(s.entity);
        return psol->prim_type == PSOL_PRISM ? psol->prim.plswp : nullptr;
    }

    quillon_test::Model m_{ROOM};
    std::vector<Feat_struc> recs_;
    std::vector<tag_t> lines_;
    int prim_ops_ = 0;
    double saved_units_ = 1.0, saved_scale_ = 1000.0;
};

// A section tag of 0: the line whatever KWL_DEBUG says, no primitive; escaped in an XML
// progress file, its bytes kept in a plain one.
TEST_F(Extrude_Feature_Test, NullSectionFails)
{
    Extrude_Spec x;
    x.with_section = false;
    const tag_t f = extrude(x);
    for (const int xml : {0, 1}) {
        progress_log.xml_mode = xml;
        const int before = m_.block.num_ents;
        int result = 0;
        const std::string out = messages([&] { result = read(f); });
        progress_log.xml_mode = 0;
        EXPECT_EQ(result, FEATURE_READ_FAILED);
        EXPECT_EQ(m_.block.num_ents, before);
        EXPECT_EQ(has(out, "<FEAT> - Error - null section tag for extrude\n"), xml == 0) << out;
        EXPECT_EQ(has(out, "&lt;FEAT&gt; - Error - null section tag for extrude"), xml != 0) << out;
    }
}

// What gives no sweep: a section and references with no curve, or a feature of another kind
// (no extrude data, the failure reported).
TEST_F(Extrude_Feature_Test, NoProfileOrNoDataFails)
{
    Extrude_Spec x;
    x.outputs = false;
    const tag_t empty = extrude(x);
    EXPECT_EQ(read(empty), FEATURE_READ_FAILED);
    EXPECT_EQ(recs_[0].gco_id, 0);
    const tag_t wrong = feature("BLOCK", extruded_body(lines_, "0", "5", "0", "0"));
    recs_[0].ug_tag = wrong;
    int result = 0;
    const std::string out = messages([&] { result = read(wrong); });
    EXPECT_EQ(result, FEATURE_READ_FAILED);
    EXPECT_TRUE(has(out, "UF_MODL_mswp_ask_extrude")) << out;
    EXPECT_EQ(recs_[0].gco_id, 0);
}

// A section without outputs: the profile from the feature's Extrude Section references; a
// wireframe container among them is listed edge by edge whatever KWL_DEBUG says, and gives no
// profile curve of its own.
TEST_F(Extrude_Feature_Test, ProfileReferencesListAWireframeContainer)
{
    const tag_t other = extruded_body(lines_, "0", "5", "0", "0");
    uf_list_p_t list = nullptr;
    ASSERT_EQ(UF_MODL_ask_body_edges(other, &list), 0);
    tag_t edge = NULL_TAG;
    ASSERT_EQ(UF_MODL_ask_list_item(list, 0, &edge), 0);
    UF_MODL_delete_list(&list);
    tag_t container = NULL_TAG;
    ASSERT_EQ(nx_create_smart_container(NX_SMART_WIREFRAME_CONTAINER, 1, &edge, 1, &container), 0);
    std::vector<tag_t> parents = {container};
    std::vector<const char*> descriptions = {"Container"};
    for (tag_t l : lines_) {
        parents.push_back(l);
        descriptions.push_back("Extrude Section");
    }
    Extrude_Spec x;
    x.outputs = false;
    const tag_t f = extrude(x, parents, descriptions);
    int result = 0;
    const std::string out = messages([&] { result = read(f); });
    ASSERT_EQ(result, FEATURE_READ) << out;
    EXPECT_TRUE(has(out, "<FEAT> - UF_smart_container_type\n")) << out;
    EXPECT_TRUE(has(out, "<FEAT> - edge " + std::to_string(edge) + " is of type 70, subtype 3\n"))
        << out;
    const GCO_Plswp* s = sweep();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->contour->sols[0]->doms[0]->num_curves, 4);
}

// A profile whose curves give no plane (one line): the warning, then the contour from the
// feature's start face.
TEST_F(Extrude_Feature_Test, NoPlaneFromTheCurvesTakesAFace)
{
    const tag_t f = extrude(Extrude_Spec{});
    UF_MODL_mswp_extrude_s d;
    ASSERT_EQ(UF_MODL_mswp_ask_extrude(f, &d), 0);
    d.section = section({lines_[0]}, true);
    std::vector<tag_t> faces;
    for (tag_t face : faces_of(body_of(f)))
        if (flat_at(face, 0)) faces.push_back(face);
    ASSERT_EQ(nx_set_extrude_data(f, &d, faces.data(), static_cast<int>(faces.size())), 0);
    UF_free(d.start_limit.value);
    UF_free(d.end_limit.value);
    int result = 0;
    const std::string out = messages([&] { result = read(f); });
    ASSERT_EQ(result, FEATURE_READ);
    EXPECT_TRUE(has(out, "<WARNING> - Possible problem determining contour plane, check results\n"))
        << out;
    const GCO_Plswp* s = sweep();
    ASSERT_NE(s, nullptr);
    EXPECT_NEAR(s->contour->plane.origin.z, 0.0, 1e-9);
    EXPECT_EQ(s->contour->sols[0]->doms[0]->num_curves, 4) << "the face's loop";
    EXPECT_EQ(s->end_dist, 25.0);
}

// Distances as limits: the profile's plane from the curves, no limit references, the sweep on
// the feature's layer.
TEST_F(Extrude_Feature_Test, DistanceLimitsFromTheSectionCurves)
{
    const tag_t f = extrude(Extrude_Spec{});
    ASSERT_EQ(read(f), FEATURE_READ);
    const GCO_Plswp* s = sweep();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->start_dist, 0.0);
    EXPECT_EQ(s->end_dist, 25.0);
    EXPECT_STREQ(s->start_dist_exp, "0");
    EXPECT_STREQ(s->end_dist_exp, "25");
    EXPECT_STREQ(s->offset1_exp, "0");
    EXPECT_EQ(s->feature_info->num_faces, 0);
    EXPECT_NEAR(s->direction.z, 1.0, 1e-12);
    ASSERT_NE(s->contour, nullptr);
    ASSERT_EQ(s->contour->num_sols, 1);
    ASSERT_EQ(s->contour->sols[0]->num_doms, 1);
    EXPECT_EQ(s->contour->sols[0]->doms[0]->num_curves, 4);
    EXPECT_NEAR(s->contour->plane.origin.z, 0.0, 1e-9);
    EXPECT_NEAR(s->end_plane.origin.z, 25.0, 1e-9);
    const GCO_Data& slot = m_.slot(recs_[0].gco_id);
    EXPECT_EQ(slot.he_id, static_cast<int>(f));
    EXPECT_EQ(slot.header->layer_number, LAYER);
    EXPECT_FALSE(suppressed(f)) << "rolled back for the read, brought back after it";
}

// Limits 10..30 with an offset: the contour from a planar face, the sweep from 0 over 20 with its
// texts written anew, the offsets dropped; a start within 1e-4 is kept.
TEST_F(Extrude_Feature_Test, OffsetSweepTakesItsContourFromAFace)
{
    struct Case {
        const char* start;
        const char* end;
        double start_dist, end_dist;
        const char* start_text;
        const char* end_text;
    };
    for (const Case& k :
         {Case{"10", "30", 0, 20, "0", "20"}, Case{"0.00005", "20", 0.00005, 20, "5e-05", "20"}}) {
        SCOPED_TRACE(k.start);
        Extrude_Spec x;
        x.start = k.start;
        x.end = k.end;
        x.offsets[0] = "0";
        x.offsets[1] = "2";
        const tag_t f = extrude(x);
        int result = 0;
        const std::string out = messages([&] { result = read(f); });
        ASSERT_EQ(result, FEATURE_READ);
        EXPECT_TRUE(has(out, "Error : Extrude with offsets and multiple profile curves not "
                             "supported\n"))
            << out;
        const GCO_Plswp* s = sweep();
        ASSERT_NE(s, nullptr);
        EXPECT_DOUBLE_EQ(s->start_dist, k.start_dist);
        EXPECT_DOUBLE_EQ(s->end_dist, k.end_dist);
        EXPECT_STREQ(s->start_dist_exp, k.start_text);
        EXPECT_STREQ(s->end_dist_exp, k.end_text);
        EXPECT_EQ(s->offset1, 0.0);
        EXPECT_EQ(s->offset2, 0.0);
        EXPECT_STREQ(s->offset1_exp, "0.0");
        EXPECT_STREQ(s->offset2_exp, "0.0");
        ASSERT_EQ(s->contour->sols[0]->num_doms, 2) << "the ring face's two loops";
    }
}

// A feature that made no face: the error, no primitive, the counter of primitives booleaned at
// creation given back.
TEST_F(Extrude_Feature_Test, NoFeatureFaceFails)
{
    Extrude_Spec x;
    x.offsets[0] = "0";
    x.offsets[1] = "2";
    x.with_faces = false;
    const tag_t f = extrude(x);
    recs_[0].ug_boolean = NX_FEATURE_BOOLEAN_UNITE;
    recs_[0].parent_tags = {f};
    prim_ops_ = 4;
    int result = 0;
    const std::string out = messages([&] { result = read(f); });
    EXPECT_EQ(result, FEATURE_READ_FAILED);
    EXPECT_EQ(prim_ops_, 4);
    EXPECT_TRUE(has(out, "Error : No. of feature faces returned = 0\n")) << out;
    EXPECT_EQ(recs_[0].gco_id, 0);
    EXPECT_FALSE(suppressed(f));
}

// A limit to objects has no text: traced as an empty one, valued 0.
TEST_F(Extrude_Feature_Test, AbsentLimitTextTracedEmpty)
{
    Extrude_Spec x;
    x.start = nullptr;
    x.start_type = NX_EXTRUDE_LIMIT_UNTIL_SELECTED;
    const tag_t f = extrude(x);
    nx_reader_environment.debug = true;
    const std::string out = messages([&] { read(f); });
    EXPECT_TRUE(has(out, "<FEAT> -    limits[0] = '', limits[1] = '25'\n")) << out;
    EXPECT_FALSE(has(out, "(null)")) << out;
}

// Trim faces among the references: one is kind 8, two are 5 and 8 in reference order.
TEST_F(Extrude_Feature_Test, TrimFacesRecordedWithTheirKinds)
{
    const tag_t other = extruded_body({line(0, 50, 0, 10, 50, 0), line(10, 50, 0, 10, 60, 0),
                                       line(10, 60, 0, 0, 60, 0), line(0, 60, 0, 0, 50, 0)},
                                      "0", "40", "0", "0");
    const std::vector<tag_t> faces = faces_of(other);
    ASSERT_GE(faces.size(), 2u);
    struct Case {
        int count;
        std::vector<int> kinds;
    };
    for (const Case& k : {Case{1, {8}}, Case{2, {5, 8}}}) {
        Extrude_Spec x;
        x.end = nullptr;
        x.end_type = NX_EXTRUDE_LIMIT_UNTIL_SELECTED;
        std::vector<tag_t> parents(faces.begin(), faces.begin() + k.count);
        std::vector<const char*> texts(static_cast<size_t>(k.count), " Trim Face  from TRIM");
        const tag_t f = extrude(x, parents, texts);
        ASSERT_EQ(read(f), FEATURE_READ);
        const GCO_Plswp* s = sweep();
        ASSERT_NE(s, nullptr);
        ASSERT_EQ(s->feature_info->num_faces, k.count);
        for (int i = 0; i < k.count; ++i) {
            EXPECT_EQ(s->feature_info->face_flags[i], k.kinds[i]) << i;
            EXPECT_GT(s->feature_info->face_ids[i], 0) << i;
        }
    }
}

// A section without outputs and a sketch feature among the references: the sketch read with
// its curves, its plane the contour's, the sketch and the primitive on layer 0.
TEST_F(Extrude_Feature_Test, SketchProfileOnLayerZero)
{
    char name[UF_OBJ_NAME_BUFSIZE] = "SKETCH_000";
    tag_t sketch = NULL_TAG;
    ASSERT_EQ(UF_SKET_initialize_sketch(name, &sketch), 0);
    double matrix[9] = {1, 0, 0, 0, 1, 0, 0, 0, 0};
    tag_t objects[2] = {NULL_TAG, NULL_TAG};
    int references[2] = {0, 0};
    ASSERT_EQ(UF_SKET_create_sketch(name, UF_SKET_ON_MATRIX, matrix, objects, references,
                                    NX_SKET_PLANE_AS_MATRIX, &sketch),
              0);
    ASSERT_EQ(UF_SKET_add_objects(sketch, static_cast<int>(lines_.size()), lines_.data()), 0);
    ASSERT_EQ(UF_SKET_terminate_sketch(), 0);
    tag_t sketch_feature = NULL_TAG;
    ASSERT_EQ(UF_MODL_ask_object_feat(sketch, &sketch_feature), 0);
    ASSERT_NE(sketch_feature, NULL_TAG);
    Extrude_Spec x;
    x.outputs = false;
    const tag_t f = extrude(x, {sketch_feature}, {"Section"});
    const int first = m_.block.num_ents;
    ASSERT_EQ(read(f), FEATURE_READ);
    const GCO_Data& sk = m_.slot(first);
    ASSERT_NE(sk.header, nullptr);
    EXPECT_EQ(sk.header->entity_type, GCO_SKETCH);
    EXPECT_EQ(sk.header->layer_number, 0);
    EXPECT_EQ(sk.header->usage, 'n');
    EXPECT_EQ(sk.he_id, static_cast<int>(sketch));
    EXPECT_EQ(sk.tg_id, 0);
    const GCO_Plswp* s = sweep();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(m_.slot(recs_[0].gco_id).header->layer_number, 0);
    const auto* record = static_cast<const GCO_Sketch*>(sk.entity);
    EXPECT_EQ(s->contour->plane.origin.x, record->cpln[0]);
    EXPECT_EQ(s->contour->plane.x_axis.x, record->cpln[3]);
    EXPECT_EQ(s->contour->plane.y_axis.y, record->cpln[7]);
    EXPECT_EQ(s->contour->sols[0]->doms[0]->num_curves, 4);
}

// A united extrude booleaned at creation, its contour from an end face: the direction -dot x
// the direction (dot with the face's normal) when the face lies at the end limit; kept when it
// lies at the start (the profile moved to the start lies on it). A subtracted one: dot x the
// direction.
TEST_F(Extrude_Feature_Test, BooleanedAtCreationTurnsTheDirection)
{
    struct Case {
        const char* name;
        int boolean;
        double cap_z;
        double sense; // the direction's z is sense x the face normal's z; 0: kept (+1)
    };
    const Case cases[] = {
        {"united, end face", NX_FEATURE_BOOLEAN_UNITE, 30, -1},
        {"united, start face", NX_FEATURE_BOOLEAN_UNITE, 10, 0},
        {"subtracted, start face", NX_FEATURE_BOOLEAN_SUBTRACT, 10, 1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Extrude_Spec x;
        x.start = "10";
        x.end = "30";
        x.offsets[0] = "0";
        x.offsets[1] = "2";
        x.only_cap_z = k.cap_z;
        const tag_t f = extrude(x);
        recs_[0].ug_boolean = k.boolean;
        recs_[0].parent_tags = {f};
        prim_ops_ = 0;
        ASSERT_EQ(read(f), FEATURE_READ);
        EXPECT_EQ(prim_ops_, 1);
        EXPECT_EQ(recs_[0].ftype_id, FEAT_PRIMBOOL);
        const GCO_Plswp* s = sweep();
        ASSERT_NE(s, nullptr);
        const Plane_Frame& p = s->contour->plane;
        EXPECT_NEAR(p.origin.z, k.cap_z, 1e-9);
        const double nz = p.x_axis.x * p.y_axis.y - p.x_axis.y * p.y_axis.x;
        EXPECT_NEAR(std::fabs(nz), 1.0, 1e-9);
        EXPECT_NEAR(s->direction.z, k.sense == 0 ? 1.0 : k.sense * nz, 1e-9);
    }
}

// A direction object NX cannot give a vector for: the feature fails, no primitive.
TEST_F(Extrude_Feature_Test, NoDirectionFails)
{
    const tag_t f = extrude(Extrude_Spec{});
    UF_MODL_mswp_extrude_s d;
    ASSERT_EQ(UF_MODL_mswp_ask_extrude(f, &d), 0);
    const tag_t section = d.section;
    UF_free(d.start_limit.value);
    UF_free(d.end_limit.value);
    UF_MODL_mswp_extrude_s bad;
    bad.section = section;
    bad.start_limit.value = const_cast<char*>("0");
    bad.end_limit.value = const_cast<char*>("25");
    ASSERT_EQ(nx_set_extrude_data(f, &bad, nullptr, 0), 0);
    const int before = m_.block.num_ents;
    int result = 0;
    const std::string out = messages([&] { result = read(f); });
    EXPECT_EQ(result, FEATURE_READ_FAILED);
    EXPECT_EQ(recs_[0].gco_id, 0);
    EXPECT_TRUE(has(out, "UF_SO_ask_direction_of_dirr")) << out;
    for (int id = before; id < m_.block.num_ents; ++id)
        EXPECT_NE(m_.slot(id).header->entity_type, GCO_PSOL) << id;
}

} // namespace
