// NX flanges into a brep of the flange's faces and its attachment face (read with the flange
// suppressed, last), the brep's volume primitive one slot on; a flange whose attachment face
// cannot be told or read, or that finds the block full, is not processed and leaves nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "gco/store/feature_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/topology_records.h"
#include "nx/read/features/flange_feature.h"
#include "platform/nx/nx_uf_form_reading.h"
#include "platform/nx/nx_uf_forms.h"
#include "platform/nx/nx_uf_modl.h"
#include "tests/nx/read/features/suppression_fixture.h"

using namespace suppression_test;

namespace {

constexpr int LAYER = 4;
constexpr int CAPACITY = 256;

char* text(const char* s)
{
    return const_cast<char*>(s);
}

// The body's face lying in the plane where coordinate axis is at (NULL_TAG: none).
tag_t face_in_plane(tag_t body, int axis, double at)
{
    uf_list_p_t list = nullptr;
    EXPECT_EQ(UF_MODL_ask_body_faces(body, &list), 0);
    int n = 0;
    UF_MODL_ask_list_count(list, &n);
    tag_t found = NULL_TAG;
    for (int i = 0; i < n; ++i) {
        tag_t f = NULL_TAG;
        double box[6];
        if (UF_MODL_ask_list_item(list, i, &f) == 0 && UF_MODL_ask_bounding_box(f, box) == 0 &&
            std::fabs(box[axis] - at) < 1e-6 && std::fabs(box[3 + axis] - at) < 1e-6)
            found = f;
    }
    UF_MODL_delete_list(&list);
    return found;
}

class Flange_Feature : public Suppression_Test {
protected:
    void SetUp() override
    {
        Suppression_Test::SetUp();
        slots_.assign(CAPACITY, GCO_Data{});
    }
    void TearDown() override
    {
        for (int id = 0; id < CAPACITY; ++id) remove_gco_entity(slots_.data(), id);
        Suppression_Test::TearDown();
    }

    int read(std::vector<Feat_struc>* feats, int idx, int capacity = CAPACITY)
    {
        return read_flange_feature((*feats)[static_cast<size_t>(idx)].ug_tag, LAYER, idx,
                                   feats->data(), static_cast<int>(feats->size()), slots_.data(),
                                   capacity, &num_ents_);
    }

    std::vector<GCO_Data> slots_;
    int num_ents_ = 1; // slot 0 stands for the body's CSG solid

    // The feature's record among those of the block and the flange on the block's top face.
    void block_with_flange(const char* height)
    {
        double corner[3] = {0, 0, 0};
        char* lengths[3] = {text("100"), text("50"), text("20")};
        ASSERT_EQ(UF_MODL_create_block1(UF_NULLSIGN, corner, lengths, &block_), 0);
        ASSERT_EQ(UF_MODL_ask_feat_body(block_, &body_), 0);
        attachment_ = face_in_plane(body_, 2, 20);
        ASSERT_NE(attachment_, NULL_TAG);
        ASSERT_EQ(nx_create_flange(attachment_, height, &flange_), 0);
    }
    const GCO_Brep* brep_at(int id)
    {
        const GCO_Data& s = slots_[static_cast<size_t>(id)];
        return s.header != nullptr && s.header->entity_type == GCO_BREP
                   ? static_cast<const GCO_Brep*>(s.entity)
                   : nullptr;
    }
    const GCO_Face* face_rec(int id)
    {
        return static_cast<const GCO_Face*>(slots_[static_cast<size_t>(id)].entity);
    }
    tag_t block_ = NULL_TAG, body_ = NULL_TAG, attachment_ = NULL_TAG, flange_ = NULL_TAG;
};

TEST_F(Flange_Feature, AFlangeWithoutItsAttachmentFaceIsNotProcessed)
{
    const tag_t body = solid_block();
    struct Case {
        const char* name;
        std::vector<tag_t> parents;
        std::vector<const char*> texts;
        const char* message;
    };
    const Case cases[] = {
        {"no parents", {}, {}, "<FEAT> - Error getting parent attachment face for FLANGE\n"},
        {"no attachment face among them",
         {body},
         {"Target Body"},
         "<FEAT> - Error getting parent attachment face id for FLANGE\n"},
    };
    for (const Case& c : cases) {
        const tag_t flange = feature(NX_FEATURE_FLANGE, body, c.parents, c.texts);
        std::vector<Feat_struc> feats = records({flange});
        int result = 0;
        const std::string out = messages([&] { result = read(&feats, 0); });
        EXPECT_EQ(result, FEATURE_READ_PARTLY) << c.name;
        EXPECT_TRUE(has(out, c.message)) << c.name << ": " << out;
        EXPECT_EQ(num_ents_, 1) << c.name;
        EXPECT_EQ(feats[0].gco_id, 0) << c.name;
        EXPECT_EQ(calls(journal_of([&] { read(&feats, 0); }), "UF_MODL_suppress_feature"), 0)
            << c.name << ": nothing is rolled back";
    }
}

TEST_F(Flange_Feature, AFlangeWithoutItsRecordOrSlotsIsRefused)
{
    const tag_t flange = feature(NX_FEATURE_FLANGE, solid_block());
    std::vector<Feat_struc> feats = records({flange});
    const std::string out = messages([&] {
        EXPECT_EQ(read_flange_feature(flange, LAYER, 1, feats.data(), 1, slots_.data(), CAPACITY,
                                      &num_ents_),
                  FEATURE_READ_PARTLY);
        EXPECT_EQ(
            read_flange_feature(flange, LAYER, 0, nullptr, 0, slots_.data(), CAPACITY, &num_ents_),
            FEATURE_READ_PARTLY);
        EXPECT_EQ(
            read_flange_feature(flange, LAYER, 0, feats.data(), 1, nullptr, CAPACITY, &num_ents_),
            FEATURE_READ_PARTLY);
        EXPECT_EQ(read_flange_feature(flange, LAYER, 0, feats.data(), 1, slots_.data(), CAPACITY,
                                      nullptr),
                  FEATURE_READ_PARTLY);
    });
    EXPECT_EQ(reader_filter_test::occurrences(out, "read without its record"), 4) << out;
}

TEST_F(Flange_Feature, TheFlangesFacesAndItsAttachmentFaceMakeABrepWrappedInAVolume)
{
    // The stand-in's flange on the block's top adds one face, its lid (the block's sides run on
    // up to it): a brep of two faces, the attachment face last.
    block_with_flange("h=5");
    std::vector<Feat_struc> feats = records({block_, flange_});
    ASSERT_EQ(read(&feats, 1), FEATURE_READ);
    const int volume = num_ents_ - 1, brep_id = volume - 1;
    EXPECT_EQ(feats[1].gco_id, volume) << "the primitive, one slot on from the brep";
    const GCO_Psol* psol = static_cast<const GCO_Psol*>(slots_[static_cast<size_t>(volume)].entity);
    ASSERT_EQ(slots_[static_cast<size_t>(volume)].header->entity_type, GCO_PSOL);
    EXPECT_EQ(psol->prim_type, PSOL_VOLUME);
    EXPECT_EQ(psol->prim.solid_id, brep_id);
    EXPECT_EQ(slots_[static_cast<size_t>(volume)].he_id, static_cast<int>(flange_));
    const GCO_Brep* brep = brep_at(brep_id);
    ASSERT_NE(brep, nullptr);
    EXPECT_EQ(slots_[static_cast<size_t>(brep_id)].he_id, 0);
    EXPECT_EQ(slots_[static_cast<size_t>(brep_id)].header->layer_number, LAYER);
    EXPECT_EQ(brep->complet, 0);
    ASSERT_EQ(brep->nshells, 1);
    ASSERT_EQ(brep->nfaces[0], 2);
    for (int k = 0; k < 2; ++k) {
        const int face = brep->faceid[k];
        ASSERT_EQ(slots_[static_cast<size_t>(face)].header->entity_type, GCO_FACE) << k;
        EXPECT_EQ(face_rec(face)->solid, brep_id) << k;
    }
    // The lid lies at z 25, the attachment face at z 20 as it stood before the flange.
    const int lid = brep->faceid[0], attached = brep->faceid[1];
    EXPECT_GT(attached, lid);
    for (int id = 1; id < brep_id; ++id) {
        const GCO_Data& v = slots_[static_cast<size_t>(id)];
        if (v.header != nullptr && v.header->entity_type == GCO_VERTEX) {
            EXPECT_EQ(static_cast<const GCO_Vertex*>(v.entity)->solid, brep_id) << id;
        }
    }
    // The lid's edges (z 25) meet no end point of the attachment face's (z 20): its loop is
    // rebuilt from the lid's four open edges.
    const GCO_Face* a = face_rec(attached);
    const GCO_Face* l = face_rec(lid);
    ASSERT_EQ(a->nedges[0], 4);
    std::vector<int> lid_edges(l->edgeptr, l->edgeptr + 4), loop(a->edgeptr, a->edgeptr + 4);
    std::sort(lid_edges.begin(), lid_edges.end());
    std::sort(loop.begin(), loop.end());
    EXPECT_EQ(loop, lid_edges);
    EXPECT_EQ(feats[1].suppressed, 0);
    EXPECT_EQ(suppressed(flange_), 0) << "the flange is back";
}

TEST_F(Flange_Feature, AFullBlockOrAFaceNotReadLeavesNothing)
{
    block_with_flange("h=5");
    std::vector<Feat_struc> feats = records({block_, flange_});
    ASSERT_EQ(read(&feats, 1), FEATURE_READ);
    const int used = num_ents_;
    for (int k = 1; k < num_ents_; ++k) remove_gco_entity(slots_.data(), k);
    for (GCO_Data& s : slots_) s = GCO_Data{};
    // The faces fit, the brep and its primitive do not (one slot short).
    num_ents_ = 1;
    std::vector<Feat_struc> again = records({block_, flange_});
    int result = 0;
    std::string out = messages([&] { result = read(&again, 1, used - 1); });
    EXPECT_EQ(result, FEATURE_READ_PARTLY) << out;
    EXPECT_TRUE(has(out, "no room for the brep of FLANGE")) << out;
    EXPECT_EQ(num_ents_, 1) << "what the faces took is given back";
    EXPECT_EQ(slots_[1].header, nullptr);
    EXPECT_EQ(again[1].gco_id, 0);
    EXPECT_EQ(suppressed(flange_), 0);
    // The lid cannot be read at all: no brep of an unset face.
    num_ents_ = 1;
    out = messages([&] { result = read(&again, 1, 2); });
    EXPECT_EQ(result, FEATURE_READ_PARTLY) << out;
    EXPECT_TRUE(has(out, "of FLANGE not read")) << out;
    EXPECT_EQ(num_ents_, 1);
    EXPECT_EQ(suppressed(flange_), 0) << "brought back all the same";
    // NX cannot list the flange's faces.
    ASSERT_EQ(nx_inject_faults("UF_MODL_ask_feat_faces=ifail:947002@1"), 0);
    out = messages([&] { result = read(&again, 1); });
    EXPECT_EQ(result, FEATURE_READ_PARTLY) << out;
    EXPECT_TRUE(has(out, "Failure to ask feat faces")) << out;
    EXPECT_EQ(num_ents_, 1);
}

TEST_F(Flange_Feature, AFrustumsFlangeSharesItsRimWithTheAttachmentFace)
{
    // On a frustum's top the flange adds its side and its top: a brep of three, whose faces, the
    // attachment face read last, share the edges read for the flange.
    double origin[3] = {0, 0, 100}, up[3] = {0, 0, 1};
    char* diameters[2] = {text("40"), text("20")};
    tag_t cone = NULL_TAG;
    ASSERT_EQ(UF_MODL_create_cone1(UF_NULLSIGN, origin, text("20"), diameters, up, &cone), 0);
    ASSERT_EQ(UF_MODL_ask_feat_body(cone, &body_), 0);
    ASSERT_EQ(nx_create_flange(face_in_plane(body_, 2, 120), "5", &flange_), 0);
    std::vector<Feat_struc> feats = records({cone, flange_});
    debug_on();
    int result = -5;
    const std::string out = messages([&] { result = read(&feats, 1); });
    ASSERT_EQ(result, FEATURE_READ) << out;
    const GCO_Brep* brep = brep_at(feats[1].gco_id - 1);
    ASSERT_NE(brep, nullptr);
    ASSERT_EQ(brep->nfaces[0], 3);
    const int attached = brep->faceid[2];
    const GCO_Face* a = face_rec(attached);
    ASSERT_GE(a->nedges[0], 1);
    // Every entry of the attachment face is now an edge of the flange's side.
    for (int k = 0; k < a->nedges[0]; ++k) {
        const int e = a->edgeptr[k];
        ASSERT_GT(e, 0) << k;
        const auto* edge = static_cast<const GCO_Edge*>(slots_[static_cast<size_t>(e)].entity);
        EXPECT_LT(e, attached) << "a flange edge";
        EXPECT_EQ(edge->nface, 2) << k;
        EXPECT_EQ(edge->faceid[1], attached) << k;
    }
    EXPECT_FALSE(has(out, "Error - edge matching failed")) << out;
    // The attachment face, read after the flange's faces, shares their rim edge: nothing is left
    // open to stitch.
    EXPECT_FALSE(has(out, "EDGE gco id")) << out;
}

TEST_F(Flange_Feature, OnATaperedBlockTheFlangesSidesAndLidMakeABrepOfSix)
{
    // The block's sides tapered 10 degrees inward: the flange's upright sides do not merge with
    // them, so it adds four sides and its lid.
    double corner[3] = {0, 0, 0};
    char* lengths[3] = {text("100"), text("50"), text("20")};
    ASSERT_EQ(UF_MODL_create_block1(UF_NULLSIGN, corner, lengths, &block_), 0);
    ASSERT_EQ(UF_MODL_ask_feat_body(block_, &body_), 0);
    uf_list_p_t sides = nullptr;
    ASSERT_EQ(UF_MODL_create_list(&sides), 0);
    for (const auto& [axis, at] : {std::pair{0, 0.0}, {0, 100.0}, {1, 0.0}, {1, 50.0}})
        ASSERT_EQ(UF_MODL_put_list_item(sides, face_in_plane(body_, axis, at)), 0);
    double origin[3] = {0, 0, 0}, up[3] = {0, 0, 1};
    tag_t taper = NULL_TAG;
    ASSERT_EQ(UF_MODL_create_face_taper(origin, up, text("10"), sides, &taper), 0);
    UF_MODL_delete_list(&sides);
    ASSERT_EQ(nx_create_flange(face_in_plane(body_, 2, 20), "h=5", &flange_), 0);
    uf_list_p_t made = nullptr;
    int n = 0;
    ASSERT_EQ(UF_MODL_ask_feat_faces(flange_, &made), 0);
    ASSERT_EQ(UF_MODL_ask_list_count(made, &n), 0);
    UF_MODL_delete_list(&made);
    ASSERT_EQ(n, 5) << "four sides and the lid";
    std::vector<Feat_struc> feats = records({block_, taper, flange_});
    debug_on();
    int result = -5;
    const std::string out = messages([&] { result = read(&feats, 2); });
    ASSERT_EQ(result, FEATURE_READ) << out;
    const int volume = num_ents_ - 1, brep_id = volume - 1;
    EXPECT_EQ(feats[2].gco_id, volume);
    const GCO_Brep* brep = brep_at(brep_id);
    ASSERT_NE(brep, nullptr);
    ASSERT_EQ(brep->nfaces[0], 6);
    const int attached = brep->faceid[5];
    for (int k = 0; k < 5; ++k) EXPECT_LT(brep->faceid[k], attached) << "the attachment face last";
    // Each entry of the attachment face is an edge a flange face uses too.
    const GCO_Face* a = face_rec(attached);
    ASSERT_EQ(a->nedges[0], 4);
    for (int k = 0; k < 4; ++k) {
        const int e = a->edgeptr[k];
        ASSERT_GT(e, 0);
        const auto* edge = static_cast<const GCO_Edge*>(slots_[static_cast<size_t>(e)].entity);
        EXPECT_EQ(edge->nface, 2) << k;
        EXPECT_LT(edge->faceid[0], attached) << k;
        EXPECT_EQ(edge->faceid[1], attached) << k;
    }
    EXPECT_FALSE(has(out, "Error - edge matching failed")) << out;
    EXPECT_FALSE(has(out, "Mis-match")) << out;
    // The attachment face, read last, takes the flange sides' lower edges as read for them:
    // nothing is left open to stitch.
    EXPECT_FALSE(has(out, "EDGE gco id")) << out;
}
} // namespace
