// The contour taken from a planar face of the finished feature: a thin-walled extrusion of a
// 40 x 20 rectangle (z = 0) along +z between two limits, whose end faces are rings of two loops,
// read through the kernel into a block, with the limits, offsets and direction the face changes.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "gco/store/curve_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/tables/create_modes.h"
#include "gco/store/tables/entity_types.h"
#include "gco/store/topology_records.h"
#include "geometry/curves/curve_edit.h"
#include "nx/read/profiles/sweep_steps.h"
#include "parasolid/bridge/bridge_settings.h"
#include "parasolid/bridge/readback_settings.h"
#include "platform/nx/nx_uf_forms.h"
#include "runtime/settings.h"
#include "tests/nx/read/filter_fixture.h"
#include "tests/support/store/drafting_fixtures.h"

namespace {

using reader_filter_test::has;
using reader_filter_test::occurrences;

constexpr int ROOM = 400;

class Face_Contour_Test : public reader_filter_test::Reader_Filter_Test {
protected:
    void SetUp() override
    {
        Reader_Filter_Test::SetUp();
        saved_units_ = units_factor;
        saved_scale_ = scale_factor;
        units_factor = 1.0;
        scale_factor = 1.0;
        recs_.resize(1);
        recs_[0].ftype = "EXTRUDE";
        recs_[0].fname = "EXTRUDE(1)";
    }
    void TearDown() override
    {
        units_factor = saved_units_;
        scale_factor = saved_scale_;
        Reader_Filter_Test::TearDown();
    }

    // The rectangle's lines extruded between the limits with the two offsets; the feature.
    tag_t extrusion(const char* start, const char* end, const char* off1 = "0",
                    const char* off2 = "0", double dz = 1)
    {
        uf_list_p_t list = nullptr;
        EXPECT_EQ(UF_MODL_create_list(&list), 0);
        const double xy[5][2] = {{0, 0}, {40, 0}, {40, 20}, {0, 20}, {0, 0}};
        for (int k = 0; k < 4; ++k)
            UF_MODL_put_list_item(list, line(xy[k][0], xy[k][1], 0, xy[k + 1][0], xy[k + 1][1], 0));
        char* limits[2] = {const_cast<char*>(start), const_cast<char*>(end)};
        char* offsets[2] = {const_cast<char*>(off1), const_cast<char*>(off2)};
        char taper[] = "0.0";
        double at[3] = {0, 0, 0}, direction[3] = {0, 0, dz};
        tag_t* features = nullptr;
        int n = 0;
        EXPECT_EQ(UF_MODL_create_extrusion(list, nullptr, taper, limits, offsets, at, false, true,
                                           direction, UF_NULLSIGN, &features, &n),
                  0);
        UF_MODL_delete_list(&list);
        const tag_t made = n > 0 ? features[0] : NULL_TAG;
        UF_free(features);
        return made;
    }

    // The work of a read of the feature: the first profile curve a line along x at height z.
    void work(tag_t feature, double z = 0)
    {
        const double ends[6] = {0, 0, z, 40, 0, z};
        profile_line_ =
            m_.add(GCO_STRING, create_string(GCO_STRING_SEGMENT_ARRAY, ends, GCO_STRING_END));
        w_.read.feature = feature;
        w_.read.layer = 1;
        w_.read.idx = 0;
        w_.read.feats = recs_.data();
        w_.read.rec = &recs_[0];
        w_.read.slots = m_.slots();
        w_.read.capacity = m_.block.max_ents;
        w_.read.num_ents = &m_.block.num_ents;
        w_.count = 1;
        w_.profile = {profile_line_};
        w_.plane_known = false;
    }

    void parameters(double start, double end, double off1 = 0, double off2 = 2)
    {
        p_.direction[0] = 0, p_.direction[1] = 0, p_.direction[2] = 1;
        p_.limits[0] = start, p_.limits[1] = end;
        p_.limit_texts[0] = "start", p_.limit_texts[1] = "end";
        p_.offsets[0] = off1, p_.offsets[1] = off2;
        p_.offset_texts[0] = "o1", p_.offset_texts[1] = "o2";
    }

    int run(const Face_Contour_Options& o = {})
    {
        return contour_from_feature_faces(&w_, &p_, &prim_ops_, o);
    }

    // The height of the first face of the feature that lies flat (an end of the sweep).
    double first_cap_z(tag_t feature)
    {
        uf_list_p_t list = nullptr;
        EXPECT_EQ(UF_MODL_ask_feat_faces(feature, &list), 0);
        int n = 0;
        UF_MODL_ask_list_count(list, &n);
        double z = NAN;
        for (int k = 0; k < n && std::isnan(z); ++k) {
            tag_t face = NULL_TAG;
            double box[6];
            if (UF_MODL_ask_list_item(list, k, &face) == 0 &&
                UF_MODL_ask_bounding_box(face, box) == 0 && std::fabs(box[5] - box[2]) < 1e-9)
                z = box[2];
        }
        UF_MODL_delete_list(&list);
        return z;
    }

    // The x extent of a profile curve.
    double x_span(int curve)
    {
        double e[6];
        EXPECT_EQ(curve_end_points(m_.block.gco_data, curve, e), 0);
        return std::fabs(e[3] - e[0]);
    }

    quillon_test::Model m_{ROOM};
    std::vector<Feat_struc> recs_;
    Sweep_Work w_;
    Sweep_Parameters p_;
    int prim_ops_ = 3;
    int profile_line_ = -1;
    double saved_units_ = 1.0, saved_scale_ = 1000.0;
};

Face_Contour_Options extrude_options()
{
    Face_Contour_Options o;
    o.unite_too = true;
    o.sense_from_side = true;
    o.channel = Check_Channel::progress_file;
    return o;
}

// Limits 10..30 with an offset: the ring at an end gives the contour, the sweep runs from 0 over
// 20 and the offsets are dropped.
TEST_F(Face_Contour_Test, RingFaceGivesContourLimitsFromZeroAndOffsetsDropped)
{
    const tag_t f = extrusion("10", "30", "0", "2");
    ASSERT_NE(f, NULL_TAG);
    work(f);
    parameters(10, 30);
    const int first_new = m_.block.num_ents;
    nx_reader_environment.debug = true;
    int result = 0;
    const std::string out = messages([&] { result = run(extrude_options()); });
    ASSERT_EQ(result, FEATURE_READ);
    EXPECT_TRUE(has(out, "inout flag 0 = -1\ninout flag 1 = 0\n")) << out;
    EXPECT_TRUE(has(out, "<FEAT> - domain order OK\n")) << out;
    EXPECT_DOUBLE_EQ(p_.limits[0], 0.0);
    EXPECT_DOUBLE_EQ(p_.limits[1], 20.0);
    EXPECT_EQ(p_.limit_texts[0], "0");
    EXPECT_EQ(p_.limit_texts[1], "20");
    for (int k = 0; k < 2; ++k) {
        EXPECT_EQ(p_.offsets[k], 0.0);
        EXPECT_EQ(p_.offset_texts[k], "0.0");
    }
    EXPECT_TRUE(w_.plane_known);
    // The plane lies at an end of the sweep and is square to it (normal u x v along z).
    const double* c = w_.cpln;
    EXPECT_TRUE(std::fabs(c[2] - 10) < 1e-9 || std::fabs(c[2] - 30) < 1e-9) << c[2];
    const double nz = c[3] * c[7] - c[4] * c[6];
    EXPECT_NEAR(std::fabs(nz), 1.0, 1e-9);
    // Two loops of four lines, the outer (42 wide: the wall 2 outside) first.
    ASSERT_EQ(w_.domains, (std::vector<int>{4, 4}));
    ASSERT_EQ(w_.profile.size(), 8u);
    double outer = 0, inner = 0;
    for (int k = 0; k < 4; ++k) outer = std::max(outer, x_span(w_.profile[k]));
    for (int k = 4; k < 8; ++k) inner = std::max(inner, x_span(w_.profile[k]));
    EXPECT_NEAR(outer, 44.0, 1e-6);
    EXPECT_NEAR(inner, 40.0, 1e-6);
    // Of the slots the contour face's read added (its surface first, the face last) only the
    // profile's curves keep their he_id; the faces tried before keep theirs.
    int face = -1;
    for (int id = first_new; id < m_.block.num_ents; ++id)
        if (m_.slot(id).header->entity_type == GCO_FACE) face = id;
    ASSERT_GE(face, first_new);
    const int from = m_.record<GCO_Face>(face)->surfid;
    ASSERT_GE(from, first_new);
    const std::set<int> curves(w_.profile.begin(), w_.profile.end());
    for (int id = from; id < m_.block.num_ents; ++id)
        EXPECT_EQ(m_.slot(id).he_id != -1, curves.count(id) != 0) << id;
    for (int id = first_new; id < from; ++id) {
        if (m_.slot(id).header->entity_type == GCO_FACE) {
            EXPECT_GT(m_.slot(id).he_id, 0) << id;
        }
    }
    for (int id : w_.profile) EXPECT_GE(id, first_new);
    EXPECT_EQ(prim_ops_, 3) << "not booleaned at creation";
    EXPECT_DOUBLE_EQ(scale_factor, 1000.0);
}

// A start within 1e-4 is kept as it is, texts and all.
TEST_F(Face_Contour_Test, SmallStartIsKept)
{
    const tag_t f = extrusion("0.00005", "20", "0", "2");
    ASSERT_NE(f, NULL_TAG);
    work(f);
    parameters(0.00005, 20);
    ASSERT_EQ(run(extrude_options()), FEATURE_READ);
    EXPECT_DOUBLE_EQ(p_.limits[0], 0.00005);
    EXPECT_DOUBLE_EQ(p_.limits[1], 20.0);
    EXPECT_EQ(p_.limit_texts[0], "start");
    EXPECT_EQ(p_.limit_texts[1], "end");
}

// A feature without faces: the error, the count of primitives booleaned at creation given back
// after the check raised it.
TEST_F(Face_Contour_Test, NoFaceFailsWithTheCounterRestored)
{
    struct Case {
        Check_Channel channel;
        bool unite_too;
    };
    for (const Case& k :
         {Case{Check_Channel::progress_file, true}, Case{Check_Channel::debug, false}}) {
        const tag_t f = feature("EXTRUDE", NULL_TAG);
        work(f);
        parameters(0, 10);
        recs_[0].ug_boolean = NX_FEATURE_BOOLEAN_SUBTRACT;
        recs_[0].parent_tags = {f};
        recs_[0].ftype_id = FEAT_PRIM;
        Face_Contour_Options o = extrude_options();
        o.channel = k.channel;
        o.unite_too = k.unite_too;
        prim_ops_ = 3;
        int result = 0;
        const std::string out = messages([&] { result = run(o); });
        EXPECT_EQ(result, FEATURE_READ_FAILED);
        EXPECT_EQ(prim_ops_, 3);
        EXPECT_EQ(recs_[0].ftype_id, FEAT_PRIMBOOL) << "the check ran";
        EXPECT_TRUE(has(out, "Error : No. of feature faces returned = 0\n")) << out;
        EXPECT_TRUE(has(out, "<FEAT> -  Warning - Sweep offsets - get feature face info\n")) << out;
        EXPECT_FALSE(has(out, "Unable to determine extrusion plane")) << out;
    }
}

// A cylinder swept across its axis: its ends run along the direction and its side is no plane,
// so no face gives the contour: the error, the counter given back.
TEST_F(Face_Contour_Test, NoPlaneAcrossTheDirectionFails)
{
    double origin[3] = {0, 0, 0}, axis[3] = {0, 0, 1};
    char height[] = "10", diameter[] = "8";
    tag_t f = NULL_TAG;
    ASSERT_EQ(UF_MODL_create_cyl1(UF_NULLSIGN, origin, height, diameter, axis, &f), 0);
    work(f);
    parameters(0, 10);
    p_.direction[0] = 1, p_.direction[2] = 0;
    nx_reader_environment.debug = true;
    recs_[0].ug_boolean = NX_FEATURE_BOOLEAN_UNITE;
    recs_[0].parent_tags = {f};
    prim_ops_ = 5;
    int result = 0;
    const std::string out = messages([&] { result = run(extrude_options()); });
    EXPECT_EQ(result, FEATURE_READ_FAILED);
    EXPECT_EQ(prim_ops_, 5);
    EXPECT_TRUE(has(out, "Error : Unable to determine extrusion plane\n")) << out;
    EXPECT_GE(
        occurrences(out, "<FEAT> - this face is parallel to extrude direction - try next one\n"), 2)
        << out;
    EXPECT_TRUE(has(out, "<FEAT> : No of faces in EXTRUSIOn = 3\n")) << out;
    EXPECT_TRUE(has(out, "<FEAT> : surface type for face ")) << out;
    EXPECT_TRUE(has(out, "plane expected\n")) << out;
    EXPECT_EQ(w_.profile, std::vector<int>{profile_line_}) << "the profile stays";
}

// A sweep booleaned at creation follows the face's normal: subtracted dot x direction, united
// -dot x direction, unless (the extrude feature's side test) the face lies at the start limit.
// The first profile curve is placed so that moved to one limit it lies on the first end face.
TEST_F(Face_Contour_Test, BooleanedAtCreationTurnsTheDirection)
{
    struct Case {
        const char* name;
        int boolean;
        bool extrude; // the extrude feature's options (united too, the side test clears)
        int on_limit; // the limit (0 start 10, 1 end 30) at which the curve meets the face
        int sense;    // the direction becomes sense x dot x (0 0 1); 0 kept
        bool counted; // the primitive counted as booleaned at creation
    };
    const Case cases[] = {
        {"united, face at the end", NX_FEATURE_BOOLEAN_UNITE, true, 1, -1, true},
        {"united, face at the start", NX_FEATURE_BOOLEAN_UNITE, true, 0, 0, true},
        {"subtracted, face at the start", NX_FEATURE_BOOLEAN_SUBTRACT, true, 0, 1, true},
        {"subtracted, an extrusion's", NX_FEATURE_BOOLEAN_SUBTRACT, false, 1, 1, true},
        {"united, an extrusion's", NX_FEATURE_BOOLEAN_UNITE, false, 1, 0, false},
        {"not booleaned", NX_FEATURE_BOOLEAN_NONE, true, 1, 0, false},
    };
    const double limits[2] = {10, 30};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const tag_t f = extrusion("10", "30", "0", "2");
        ASSERT_NE(f, NULL_TAG);
        const double cap = first_cap_z(f);
        work(f, cap - limits[k.on_limit]);
        parameters(10, 30);
        recs_[0].ug_boolean = k.boolean;
        recs_[0].parent_tags = {f};
        prim_ops_ = 0;
        Face_Contour_Options o;
        if (k.extrude) o = extrude_options();
        ASSERT_EQ(run(o), FEATURE_READ);
        EXPECT_EQ(prim_ops_, k.counted ? 1 : 0);
        EXPECT_NEAR(w_.cpln[2], cap, 1e-9);
        const double dot = (w_.cpln[3] * w_.cpln[7] - w_.cpln[4] * w_.cpln[6]) > 0 ? 1.0 : -1.0;
        const double expected = k.sense == 0 ? 1.0 : k.sense * dot;
        EXPECT_NEAR(p_.direction[2], expected, 1e-9);
        EXPECT_NEAR(p_.direction[0], 0.0, 1e-12);
    }
}

// The lines written straight into the progress file are escaped in an XML one; the plain one
// keeps their bytes.
TEST_F(Face_Contour_Test, ProgressFileLinesEscapedInXml)
{
    for (const int xml : {0, 1}) {
        const tag_t f = feature("EXTRUDE", NULL_TAG);
        work(f);
        parameters(0, 10);
        progress_log.xml_mode = xml;
        const std::string out = messages([&] { run(extrude_options()); });
        progress_log.xml_mode = 0;
        if (xml != 0) {
            EXPECT_TRUE(has(out, "&lt;FEAT&gt; -  Warning - Sweep offsets - get feature face info"))
                << out;
            EXPECT_FALSE(has(out, "<FEAT>")) << out;
        } else {
            EXPECT_TRUE(has(out, "<FEAT> -  Warning - Sweep offsets - get feature face info\n"))
                << out;
        }
    }
}

// A block too small for a face: every read fails within it (the error line), none gives the
// contour, and nothing is written past the block.
TEST_F(Face_Contour_Test, FaceReadsStayWithinTheBlock)
{
    const tag_t f = extrusion("0", "10", "0", "2");
    ASSERT_NE(f, NULL_TAG);
    quillon_test::Model small{6};
    w_.read.feature = f;
    w_.read.feats = recs_.data();
    w_.read.rec = &recs_[0];
    w_.read.slots = small.slots();
    w_.read.capacity = small.block.max_ents;
    w_.read.num_ents = &small.block.num_ents;
    w_.count = 1;
    parameters(0, 10);
    int result = 0;
    const std::string out = messages([&] { result = run(extrude_options()); });
    EXPECT_EQ(result, FEATURE_READ_FAILED);
    EXPECT_LE(small.block.num_ents, small.block.max_ents);
    EXPECT_TRUE(has(out, "reading face via PS (ps tag = ")) << out;
    EXPECT_TRUE(has(out, "Error : Unable to determine extrusion plane\n")) << out;
}

// Without the work's slots nothing is asked.
TEST_F(Face_Contour_Test, MissingWorkFails)
{
    Sweep_Work empty;
    Sweep_Parameters p;
    int ops = 2;
    EXPECT_EQ(contour_from_feature_faces(&empty, &p, &ops, {}), FEATURE_READ_FAILED);
    EXPECT_EQ(contour_from_feature_faces(nullptr, &p, &ops, {}), FEATURE_READ_FAILED);
    EXPECT_EQ(ops, 2);
}

} // namespace
