// NX's older extrusions into linear sweeps: a square profile swept 0..10 along +z with no trim,
// one trim face (kind 8) or two (5 and 8); two datum plane trims the kernel read cannot give read
// as blanked plane slots, one already read taken again; the extrusion's data traced into the
// progress file (escaped in an XML one); NX failing to give the extrusion; and a subtracted
// extrusion with offsets booleaned at creation, its contour from the groove's floor whose normal
// runs against the direction: the direction reversed, limits from 0, offsets dropped.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "gco/store/contours.h"
#include "gco/store/feature_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/surface_records.h"
#include "gco/store/tables/entity_types.h"
#include "nx/read/features/create_time_booleans.h"
#include "nx/read/profiles/swept_features.h"
#include "nx/read/surface_records.h"
#include "parasolid/bridge/readback_settings.h"
#include "platform/nx/nx_uf_datums.h"
#include "platform/nx/nx_uf_forms.h"
#include "platform/nx/nx_uf_modl.h"
#include "platform/nx/nx_uf_sweep_reading.h"
#include "runtime/settings.h"
#include "tests/nx/read/features/suppression_fixture.h"

using namespace suppression_test;

namespace {

constexpr int LAYER = 6;
constexpr int CAPACITY = 400;
constexpr double TOL = 1e-9;
constexpr const char* PROFILE = "profile String Object ";
constexpr const char* TRIM = " Trim Face  for ";

char* text(const char* s)
{
    return const_cast<char*>(s);
}

const GCO_Plswp* plswp_at(const std::vector<GCO_Data>& slots, int id)
{
    if (id < 0 || id >= static_cast<int>(slots.size())) return nullptr;
    const GCO_Data& s = slots[static_cast<size_t>(id)];
    if (s.header == nullptr || s.header->entity_type != GCO_PSOL || s.entity == nullptr)
        return nullptr;
    const auto* psol = static_cast<const GCO_Psol*>(s.entity);
    return psol->prim_type == PSOL_PRISM ? psol->prim.plswp : nullptr;
}

class Extruded_Feature : public Suppression_Test {
protected:
    void SetUp() override
    {
        Suppression_Test::SetUp();
        debug_on();
        saved_units_ = units_factor;
        saved_scale_ = scale_factor;
        units_factor = 1.0;
        slots_.assign(CAPACITY, GCO_Data{-1, -1, nullptr, nullptr, nullptr, nullptr});
        double corner[3] = {0, 0, 0};
        char* lengths[3] = {text("100"), text("50"), text("20")};
        ASSERT_EQ(UF_MODL_create_block1(UF_NULLSIGN, corner, lengths, &block_), 0);
        ASSERT_EQ(UF_MODL_ask_feat_body(block_, &body_), 0);
    }
    void TearDown() override
    {
        for (int id = 0; id < CAPACITY; ++id) remove_gco_entity(slots_.data(), id);
        units_factor = saved_units_;
        scale_factor = saved_scale_;
        Suppression_Test::TearDown();
    }

    // The closed square x, y in [a, a + s] at height z, as four lines.
    std::vector<tag_t> square(double a, double s, double z)
    {
        const double p[4][2] = {{a, a}, {a + s, a}, {a + s, a + s}, {a, a + s}};
        std::vector<tag_t> lines;
        for (int k = 0; k < 4; ++k)
            lines.push_back(
                line(p[k][0], p[k][1], z, p[(k + 1) % 4][0], p[(k + 1) % 4][1], z));
        return lines;
    }

    // The face of the block whose box lies in the plane z = value.
    tag_t face_at_z(double value)
    {
        uf_list_p_t list = nullptr;
        EXPECT_EQ(UF_MODL_ask_body_faces(body_, &list), 0);
        int n = 0;
        UF_MODL_ask_list_count(list, &n);
        tag_t found = NULL_TAG;
        for (int i = 0; i < n && found == NULL_TAG; ++i) {
            tag_t f = NULL_TAG;
            double box[6];
            UF_MODL_ask_list_item(list, i, &f);
            if (UF_MODL_ask_bounding_box(f, box) == 0 && std::fabs(box[2] - value) < 1e-6 &&
                std::fabs(box[5] - value) < 1e-6)
                found = f;
        }
        UF_MODL_delete_list(&list);
        EXPECT_NE(found, NULL_TAG) << value;
        return found;
    }

    tag_t datum_plane(double z)
    {
        const double origin[3] = {0, 0, z}, normal[3] = {0, 0, 1};
        tag_t plane = NULL_TAG;
        EXPECT_EQ(nx_create_datum_plane(origin, normal, 25, &plane), 0);
        Nx_Feature_Spec spec;
        spec.kind = NX_FEATURE_DATUM_PLANE;
        spec.objects = &plane;
        spec.object_count = 1;
        tag_t f = NULL_TAG;
        EXPECT_EQ(nx_create_feature(&spec, &f), 0);
        return plane;
    }

    // An EXTRUDED as data of the 10 mm square at z = 0, 0..10 along +z, trimmed to the objects
    // (none: no trim); its references the profile's lines and the trim objects.
    tag_t extruded(const std::vector<tag_t>& trim, int option)
    {
        const std::vector<tag_t> profile = square(200, 10, 0);
        const tag_t f = feat(NX_FEATURE_EXTRUSION, {}, NULL_TAG, "EXTRUDED(2)");
        Nx_Sweep_Data d;
        d.kind = NX_SWEEP_DATA_EXTRUDED;
        d.profile = profile.data();
        d.profile_count = static_cast<int>(profile.size());
        const char* texts[NX_SWEEP_TEXT_COUNT] = {"0", "0", "10", "0", "0"};
        for (int k = 0; k < NX_SWEEP_TEXT_COUNT; ++k) d.texts[k] = texts[k];
        d.trimmed = trim.empty() ? 0 : 1;
        d.trim_objects = trim.empty() ? nullptr : trim.data();
        d.trim_count = static_cast<int>(trim.size());
        d.trim_option = option;
        d.point[0] = 200;
        d.point[1] = 200;
        EXPECT_EQ(nx_set_sweep_data(f, &d), 0);
        std::vector<tag_t> parents = profile;
        std::vector<const char*> names(profile.size(), PROFILE);
        for (tag_t t : trim) {
            parents.push_back(t);
            names.push_back(TRIM);
        }
        references(f, parents, names);
        return f;
    }

    int read(tag_t feature, std::string* log = nullptr)
    {
        feats_ = records({block_, feature});
        int result = 0;
        const std::string text = messages([&] {
            result = get_extruded_feature_info(feature, LAYER, 1, feats_.data(),
                                               static_cast<int>(feats_.size()), slots_.data(),
                                               CAPACITY, &num_ents_, &prim_ops_);
        });
        if (log != nullptr) *log = text;
        return result;
    }

    const GCO_Plswp* primitive() const { return plswp_at(slots_, feats_[1].gco_id); }

    std::vector<GCO_Data> slots_;
    std::vector<Feat_struc> feats_;
    tag_t block_ = NULL_TAG, body_ = NULL_TAG;
    int num_ents_ = 1; // slot 0 stands for the body's CSG solid
    int prim_ops_ = 0;
    double saved_units_ = 1.0, saved_scale_ = 1000.0;
};

// The sweep itself: one loop of the four lines on the plane z = 0, 0..10 along +z, the limit
// planes at z 0 and 10; and the trim references: none, one (kind 8), two in reference order (5
// then 8), each a face read into the block.
TEST_F(Extruded_Feature, TrimFacesGiveTheKindsOfOneAndTwoReferences)
{
    struct Case {
        const char* what;
        std::vector<double> trim_heights;
        int option;
        std::vector<int> kinds;
    };
    const Case cases[] = {
        {"no trim", {}, NX_SWEEP_TRIM_NONE, {}},
        {"to one face", {20}, NX_SWEEP_TRIM_TO_FACE, {8}},
        {"between two faces", {20, 0}, NX_SWEEP_TRIM_BETWEEN_FACES, {5, 8}},
    };
    for (const Case& c : cases) {
        std::vector<tag_t> trim;
        for (double z : c.trim_heights) trim.push_back(face_at_z(z));
        std::string log;
        ASSERT_EQ(read(extruded(trim, c.option), &log), FEATURE_READ) << c.what << log;
        const GCO_Plswp* s = primitive();
        ASSERT_NE(s, nullptr) << c.what;
        EXPECT_EQ(slots_[static_cast<size_t>(feats_[1].gco_id)].he_id,
                  static_cast<int>(feats_[1].ug_tag));
        const GCO_Feature_Info* fi = s->feature_info;
        ASSERT_EQ(fi->num_faces, static_cast<int>(c.kinds.size())) << c.what << log;
        for (int k = 0; k < fi->num_faces; ++k) {
            EXPECT_EQ(fi->face_flags[k], c.kinds[k]) << c.what;
            EXPECT_EQ(slots_[static_cast<size_t>(fi->face_ids[k])].header->entity_type, GCO_FACE);
        }
        if (fi->num_faces == 2) EXPECT_LT(fi->face_ids[0], fi->face_ids[1]) << "reference order";
        if (c.kinds.empty())
            EXPECT_TRUE(has(log, "<FEAT> - No values returned in trim_ptr structure\n")) << log;
        ASSERT_EQ(s->contour->num_sols, 1);
        ASSERT_EQ(s->contour->sols[0]->num_doms, 1);
        EXPECT_EQ(s->contour->sols[0]->doms[0]->num_curves, 4);
        EXPECT_NEAR(s->contour->plane.origin.z, 0, TOL);
        EXPECT_NEAR(s->direction.z, 1, TOL);
        EXPECT_NEAR(s->start_dist, 0, TOL);
        EXPECT_NEAR(s->end_dist, 10, TOL);
        EXPECT_NEAR(s->start_plane.origin.z, 0, TOL);
        EXPECT_NEAR(s->end_plane.origin.z, 10, TOL);
        EXPECT_EQ(s->parallel_limits, 1);
        EXPECT_EQ(s->sweep_flag, 0);
    }
}

// Two datum planes the kernel read cannot give: two new plane slots, blanked, he_id their
// features, the primitive's kinds 5 and 8 naming them; a plane already read is taken again.
TEST_F(Extruded_Feature, DatumPlaneTrimsBecomePlaneSlotsOrAreReused)
{
    const tag_t top = datum_plane(10), bottom = datum_plane(0);
    ASSERT_EQ(nx_inject_faults("uf5375=ifail:947017@1+"), 0);
    std::string log;
    const int result = read(extruded({bottom, top}, NX_SWEEP_TRIM_BETWEEN_FACES), &log);
    nx_clear_faults();
    ASSERT_EQ(result, FEATURE_READ) << log;
    const GCO_Feature_Info* fi = primitive()->feature_info;
    ASSERT_EQ(fi->num_faces, 2) << log;
    EXPECT_EQ(fi->face_flags[0], 5);
    EXPECT_EQ(fi->face_flags[1], 8);
    const double heights[2] = {0, 10};
    for (int k = 0; k < 2; ++k) {
        const GCO_Data& s = slots_[static_cast<size_t>(fi->face_ids[k])];
        ASSERT_EQ(s.header->entity_type, GCO_PLANE);
        EXPECT_EQ(s.header->visible, 'n');
        EXPECT_EQ(s.header->layer_number, LAYER);
        EXPECT_NEAR(static_cast<const GCO_Plane*>(s.entity)->org.z, heights[k], TOL);
    }
    // A plane read before under the datum plane's tag serves the next extrusion as it is.
    const double origin[3] = {0, 0, 10}, normal[3] = {0, 0, 1};
    void* record = nullptr;
    ASSERT_EQ(build_plane_record_ug(origin, normal, &record), 0);
    const int earlier = num_ents_++;
    slots_[static_cast<size_t>(earlier)] =
        GCO_Data{static_cast<int>(top), 0,
                 create_entity_header(GCO_HEADER_FULL, GCO_PLANE, 1, 'm', 'y', 'y', 'g'), nullptr,
                 nullptr, record};
    ASSERT_EQ(read(extruded({top}, NX_SWEEP_TRIM_TO_FACE), &log), FEATURE_READ) << log;
    ASSERT_EQ(primitive()->feature_info->num_faces, 1);
    EXPECT_EQ(primitive()->feature_info->face_ids[0], earlier);
    EXPECT_EQ(primitive()->feature_info->face_flags[0], 8);
}

// The extrusion's data traced into the progress file: the texts as NX gave them and each
// object, plain byte for byte, escaped in an XML file; without KWL_DEBUG none of it.
TEST_F(Extruded_Feature, TheExtrusionDataIsTracedIntoTheProgressFile)
{
    const tag_t f = extruded({}, NX_SWEEP_TRIM_NONE);
    const std::size_t held = nx_allocated_count();
    Extrude_Info info;
    const std::string plain = messages([&] { ASSERT_EQ(get_extrude_info(f, &info), 0); });
    EXPECT_TRUE(has(plain, "<FEAT> -  'UF_MODL_ask_extrusion' gives \n")) << plain;
    EXPECT_TRUE(has(plain, "<FEAT> -    limits[0] = '0', limits[1] = '10'\n")) << plain;
    EXPECT_TRUE(has(plain, "<FEAT> - object 3 tag ")) << plain;
    EXPECT_NEAR(info.values[2], 10, TOL);
    EXPECT_EQ(info.texts[2], "10");
    EXPECT_EQ(info.trim, nullptr);
    EXPECT_NEAR(info.direction[2], 1, TOL);
    EXPECT_EQ(info.solid_creation, 1);
    progress_log.xml_mode = 1;
    const std::string xml = messages([&] { ASSERT_EQ(get_extrude_info(f, &info), 0); });
    progress_log.xml_mode = 0;
    EXPECT_TRUE(has(xml, "&lt;FEAT&gt; -    limits[0] = &apos;0&apos;, limits[1] = &apos;10&apos;"))
        << xml;
    EXPECT_FALSE(has(xml, "<FEAT>")) << xml;
    nx_reader_environment.debug = false;
    const std::string quiet = messages([&] { ASSERT_EQ(get_extrude_info(f, &info), 0); });
    EXPECT_FALSE(has(quiet, "UF_MODL_ask_extrusion")) << quiet;
    free_extrude_info(&info);
    EXPECT_EQ(nx_allocated_count(), held) << "NX's texts and arrays given back";
}

// NX not giving the extrusion: reported, the feature not processed, no primitive, the record
// untouched.
TEST_F(Extruded_Feature, AnExtrusionNxCannotGiveIsNotProcessed)
{
    const tag_t f = feat(NX_FEATURE_EXTRUSION, {}, NULL_TAG, "EXTRUDED(5)"); // never given data
    std::string log;
    EXPECT_EQ(read(f, &log), FEATURE_READ_FAILED);
    EXPECT_TRUE(has(log, "Failure from UF_MODL_ask_extrusion")) << log;
    EXPECT_EQ(num_ents_, 1);
    EXPECT_EQ(feats_[1].gco_id, 0);
    Extrude_Info info;
    EXPECT_EQ(get_extrude_info(f, &info), FEATURE_READ_FAILED);
    EXPECT_EQ(get_extrude_info(f, nullptr), FEATURE_READ_FAILED);
}

// A groove cut into the block's top by a thin-walled extrusion (offsets 0 and 2) of a square at
// z = 20 going down 0..5, subtracted when it was made: its contour comes from the groove's
// floor at z = 15, whose normal (+z) runs against the direction (-z), so the direction is
// reversed; limits from 0, offsets dropped. A subtraction by a later Boolean keeps the direction.
TEST_F(Extruded_Feature, ASubtractedExtrusionBooleanedAtCreationIsReversed)
{
    const std::vector<tag_t> profile = square(10, 20, 20);
    uf_list_p_t objects = nullptr;
    ASSERT_EQ(UF_MODL_create_list(&objects), 0);
    for (tag_t t : profile) ASSERT_EQ(UF_MODL_put_list_item(objects, t), 0);
    tag_t top = face_at_z(20);
    UF_MODL_SWEEP_TRIM_object_s trim;
    trim.trim_objects = &top;
    trim.trim_count = 1;
    trim.trim_option = NX_SWEEP_TRIM_NONE;
    char* limits[2] = {text("0"), text("5")};
    char* offsets[2] = {text("0"), text("2")};
    double region[3] = {0, 0, 0}, down[3] = {0, 0, -1};
    tag_t* made = nullptr;
    int count = 0;
    ASSERT_EQ(UF_MODL_create_extrusion(objects, &trim, text("0"), limits, offsets, region, 0, 1,
                                       down, UF_NEGATIVE, &made, &count),
              0);
    UF_MODL_delete_list(&objects);
    ASSERT_EQ(count, 1);
    const tag_t groove = made[0];
    UF_free(made);
    for (bool at_creation : {true, false}) {
        feats_ = records({block_, groove});
        feats_[1].ug_boolean = at_creation ? NX_FEATURE_BOOLEAN_SUBTRACT : FEAT_BOOLEAN_UNASKED;
        prim_ops_ = 0;
        int result = 0;
        const std::string log = messages([&] {
            result = get_extruded_feature_info(groove, LAYER, 1, feats_.data(),
                                               static_cast<int>(feats_.size()), slots_.data(),
                                               CAPACITY, &num_ents_, &prim_ops_);
        });
        ASSERT_EQ(result, FEATURE_READ) << log;
        const GCO_Plswp* s = primitive();
        ASSERT_NE(s, nullptr) << log;
        EXPECT_NEAR(s->direction.z, at_creation ? 1 : -1, TOL) << log;
        EXPECT_EQ(prim_ops_, at_creation ? 1 : 0);
        EXPECT_NEAR(s->contour->plane.origin.z, 15, TOL);
        EXPECT_NEAR(s->start_dist, 0, TOL);
        EXPECT_NEAR(s->end_dist, 5, TOL);
        EXPECT_NEAR(s->offset1, 0, TOL);
        EXPECT_NEAR(s->offset2, 0, TOL);
        EXPECT_STREQ(s->offset1_exp, "0.0");
        EXPECT_STREQ(s->offset2_exp, "0.0");
        EXPECT_EQ(s->contour->sols[0]->num_doms, 2) << "the floor is a ring";
    }
}

} // namespace
