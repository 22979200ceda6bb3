// NX placed form features into feature primitives: holes, slots, pockets, pads, grooves and
// bosses on a plate, their parameters (every one NX gives no text for "0.0"), the faces they
// stand on and run through read with the feature rolled back, a datum plane read once for every
// feature on it, and what fails: the feature, or the body's history when others build on it.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "gco/store/feature_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/memory/store_memory.h"
#include "gco/store/tables/entity_types.h"
#include "nx/read/features/parameter_expressions.h"
#include "nx/read/form_features/placed_features.h"
#include "nx/read/form_features/placed_parameters.h"
#include "nx/read/reader_state.h"
#include "platform/nx/features/feature_references.h"
#include "platform/nx/nx_uf_datums.h"
#include "platform/nx/nx_uf_form_parms.h"
#include "platform/nx/nx_uf_forms.h"
#include "platform/nx/nx_uf_modl.h"
#include "tests/nx/read/features/suppression_fixture.h"

using namespace suppression_test;

namespace {

// The layer handed to each reader call; the hole test reads it back from the primitive's header.
constexpr int LAYER = 4;
// The number of slots in the block and the limit the readers get. The loops that count primitives
// or empty the block run to it too, so they see a write to a wrong slot as well as to the expected
// one.
constexpr int CAPACITY = 64;

// The NX creators take their texts as plain char pointers, so string literals need the const cast
// away. This holds only for calls that read the text: writing through the result would be
// undefined behaviour.
char* text(const char* s)
{
    return const_cast<char*>(s);
}

// A primitive parameter as the record holds it.
struct Expected_Value {
    // The number and the text are checked apart, because a named expression keeps its name in the
    // text: "hd=10" must give the value 10 and the text "hd=10", not "10".
    double value;
    const char* text;
};

// A null text ends this helper only, since ASSERT returns from the function it stands in. The
// caller goes on to its next field, so one run reports every field that is wrong; what names the
// field in each message.
void expect_value(double value, const char* exp, const Expected_Value& e, const char* what)
{
    EXPECT_DOUBLE_EQ(value, e.value) << what;
    ASSERT_NE(exp, nullptr) << what;
    EXPECT_STREQ(exp, e.text) << what;
}

// Each test makes a feature in NX, has a reader turn it into a primitive in slots_, and looks at
// that block, at num_ents_ and at the messages. The short methods named after the kinds fill in
// the readers' long argument lists from the members, so a test states only the feature and its
// records.
class Placed_Feature_Readers : public Suppression_Test {
protected:
    void SetUp() override
    {
        Suppression_Test::SetUp();
        // The cache lives outside the fixture, so expressions kept from an earlier test would
        // otherwise still be there when this one reads its own part. It is cleared again on the
        // way out for the same reason.
        clear_parameter_expression_cache();
        slots_.assign(CAPACITY, GCO_Data{});
    }
    void TearDown() override
    {
        // The mode is global and one test sets it. Resetting it here as well keeps it from leaking
        // into the next test.
        nx_reader_state.single_feature_mode = 0;
        // The slots are emptied before the base class takes its own state down. Slots that hold
        // nothing are passed too, so no test has to say which ones it filled.
        for (int id = 0; id < CAPACITY; ++id) remove_gco_entity(slots_.data(), id);
        clear_parameter_expression_cache();
        Suppression_Test::TearDown();
    }

    // The plate 100 x 100 x 20 from the origin in a new part.
    void plate(const char* name)
    {
        new_part(name);
        double corner[3] = {0, 0, 0};
        char* lengths[3] = {text("100"), text("100"), text("20")};
        ASSERT_EQ(UF_MODL_create_block1(UF_NULLSIGN, corner, lengths, &block_), 0);
        ASSERT_EQ(UF_MODL_ask_feat_body(block_, &body_), 0);
        // Only the count starts again here; slots_ keeps what it holds. A test that calls this
        // once per case must empty the slots itself, or the last case's primitive is still counted
        // in the next.
        num_ents_ = 1; // slot 0 stands for the body's CSG solid
    }
    // The plate's face flat at value along the axis (0..2).
    tag_t face_at(int axis, double value)
    {
        uf_list_p_t list = nullptr;
        // EXPECT and not ASSERT, because ASSERT cannot be used in a function that returns a value.
        // On failure the list stays null and the caller gets whatever the loop finds, NULL_TAG if
        // that is nothing.
        EXPECT_EQ(UF_MODL_ask_body_faces(body_, &list), 0);
        int n = 0;
        UF_MODL_ask_list_count(list, &n);
        tag_t found = NULL_TAG;
        for (int i = 0; i < n; ++i) {
            tag_t f = NULL_TAG;
            double box[6];
            UF_MODL_ask_list_item(list, i, &f);
            // The box holds the three minima and then the three maxima, so a face is flat at the
            // value when both ends along the axis equal it. For the top, axis 2 and value 20,
            // box[2] and box[5] are both 20, while a side face has 0 and 20 there and is passed
            // over.
            if (UF_MODL_ask_bounding_box(f, box) == 0 && std::fabs(box[axis] - value) < 1e-6 &&
                std::fabs(box[axis + 3] - value) < 1e-6)
                found = f;
        }
        // The list is the caller's to free; the face tags in it stay valid after that.
        UF_MODL_delete_list(&list);
        return found;
    }
    tag_t top() { return face_at(2, 20); }
    tag_t bottom() { return face_at(2, 0); }

    // Turns a tag into the position the readers expect, which is that of the feature's own record.
    // A feature that is not among the records gives -1, so each test has to list the feature it
    // reads.
    int index_of(const std::vector<Feat_struc>& feats, tag_t feature)
    {
        for (size_t k = 0; k < feats.size(); ++k)
            if (feats[k].ug_tag == feature) return static_cast<int>(k);
        return -1;
    }
    // The capacity can be set lower than the real size of slots_. The reader then believes the
    // block is full while the memory behind it is still there, so a write past the limit shows up
    // as a filled slot instead of damaging memory.
    int hole(std::vector<Feat_struc>& feats, tag_t f, int capacity = CAPACITY)
    {
        return read_hole_feature(f, LAYER, index_of(feats, f), feats.data(),
                                 static_cast<int>(feats.size()), x_dir_, location_, slots_.data(),
                                 capacity, &num_ents_);
    }
    // Slots, pockets and pads also take a y direction; holes, grooves and bosses are read with the
    // x direction alone.
    int slot(std::vector<Feat_struc>& feats, tag_t f)
    {
        return read_slot_feature(f, LAYER, index_of(feats, f), feats.data(),
                                 static_cast<int>(feats.size()), x_dir_, y_dir_, location_,
                                 slots_.data(), CAPACITY, &num_ents_);
    }
    int pocket(std::vector<Feat_struc>& feats, tag_t f)
    {
        return read_pocket_feature(f, LAYER, index_of(feats, f), feats.data(),
                                   static_cast<int>(feats.size()), x_dir_, y_dir_, location_,
                                   slots_.data(), CAPACITY, &num_ents_);
    }
    int pad(std::vector<Feat_struc>& feats, tag_t f)
    {
        return read_pad_feature(f, LAYER, index_of(feats, f), feats.data(),
                                static_cast<int>(feats.size()), x_dir_, y_dir_, location_,
                                slots_.data(), CAPACITY, &num_ents_);
    }
    int groove(std::vector<Feat_struc>& feats, tag_t f)
    {
        return read_groove_feature(f, LAYER, index_of(feats, f), feats.data(),
                                   static_cast<int>(feats.size()), x_dir_, location_, slots_.data(),
                                   CAPACITY, &num_ents_);
    }

    // The psol at the gco id (null: none there), and its primitive record as the kind's.
    const GCO_Psol* psol_at(int id) const
    {
        // There is no range check here, so the id must lie within the block. Id 0 is allowed and
        // gives null, as nothing is stored there in these tests: a feature whose record still has
        // gco_id 0 therefore reads as having no primitive.
        const GCO_Data& s = slots_[static_cast<size_t>(id)];
        if (s.header == nullptr || s.header->entity_type != GCO_PSOL) return nullptr;
        // The entity pointer may be taken as a psol only because the header's type was checked
        // just above.
        return static_cast<const GCO_Psol*>(s.entity);
    }
    int psol_count() const
    {
        // Counts over the whole block and not just up to num_ents_, so a primitive stored without
        // being counted is found too.
        int n = 0;
        for (int id = 0; id < CAPACITY; ++id) n += psol_at(id) != nullptr ? 1 : 0;
        return n;
    }
    bool is_face(int id) const
    {
        // Face ids are checked for range because a position that was kept but not filled holds -1,
        // which must give false here and not an index before the block.
        if (id < 0 || id >= CAPACITY) return false;
        const GCO_Data& s = slots_[static_cast<size_t>(id)];
        return s.header != nullptr && s.header->entity_type == GCO_FACE;
    }
    // A feature as data of the kind on the plate with its parameter texts (null: NX has none).
    tag_t data_feature(const char* kind, const std::vector<const char*>& texts, int through = 0,
                       const std::vector<tag_t>& parents = {})
    {
        // The feature carries only data and its parents, with no references unless a test adds
        // them. An empty list of texts leaves it without parameters at all, which the readers must
        // refuse; a null inside the list means only that this one parameter has no text.
        const tag_t f = feat(kind, parents, body_);
        if (!texts.empty()) {
            EXPECT_EQ(nx_set_placed_feature_parms(f, texts.data(), static_cast<int>(texts.size()),
                                                  through),
                      0);
        }
        return f;
    }

    // The block the readers write into. Several readers can be run on it in turn, which is how a
    // datum plane read for one feature is found by the next.
    std::vector<GCO_Data> slots_;
    // The next free id, advanced by the readers as they add entities. It starts at 1, so the first
    // entity a reader adds gets id 1, and a read that makes nothing must leave it as it was.
    int num_ents_ = 1;
    tag_t block_ = NULL_TAG, body_ = NULL_TAG;
    // What the readers are told about the placement. They copy it into the primitive's
    // feature_info, so the tests look there for x 50, z 20 and the x direction's z of -1.
    double location_[3] = {50, 50, 20}, x_dir_[3] = {0, 0, -1}, y_dir_[3] = {1, 0, 0};
    // What the creators get, kept apart from the readers' values above: the point on the plate's
    // top, the direction into the plate, and the direction a slot runs in. The arrays are not
    // const because the creators take plain double pointers.
    double at_[3] = {50, 50, 20}, down_[3] = {0, 0, -1}, along_x_[3] = {1, 0, 0};
};

// Makes one hole of each kind with the real creators and follows it from the texts given to NX to
// the fields of the primitive, its entry in the block and its faces.
TEST_F(Placed_Feature_Readers, HolesAreHolePrimitivesOnTheFacesTheyStandOnAndRunThrough)
{
    struct Case {
        const char* name;
        int kind;
        bool through;
        std::vector<const char*> texts; // the creator's
        Expected_Value values[7]; // diameter, depth, tip, csunk d, cbore d, cbore depth, angle
        const char* title;
    };
    // What a size that the kind does not have must look like. It differs from a size given as
    // zero: the simple hole's tip angle was entered as "0" and keeps that text, while its
    // countersink sizes read "0.0".
    const Expected_Value none{0, "0.0"};
    // The texts stand in the creator's order and the values in the primitive's. For the
    // counterbored hole, "10", "15", "20", "5", "118" are diameter, depth, counterbore diameter,
    // counterbore depth and tip angle, so 118 is expected third and 20 and 5 in the fifth and
    // sixth places.
    const Case cases[] = {
        {"a simple hole through the plate",
         PHOLE_SIMPLE,
         true,
         {"hd=10", "50", "0"},
         {{10, "hd=10"}, {50, "50"}, {0, "0"}, none, none, none, none},
         "<FEAT> -   Simple Hole \n"},
        {"a counterbored blind hole",
         PHOLE_COUNTERBORE,
         false,
         {"10", "15", "20", "5", "118"},
         {{10, "10"}, {15, "15"}, {118, "118"}, none, {20, "20"}, {5, "5"}, none},
         "<FEAT> -   - Cbore Diameter = 20 Value 20.000000\n"},
        {"a countersunk blind hole",
         PHOLE_COUNTERSUNK,
         false,
         {"10", "10", "20", "90", "118"},
         {{10, "10"}, {10, "10"}, {118, "118"}, {20, "20"}, none, none, {90, "90"}},
         "<FEAT> -   - Csunk angle = 90 Value 90.000000\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        plate((std::to_string(c.kind) + ".prt").c_str());
        debug_on();
        std::vector<char*> t;
        for (const char* s : c.texts) t.push_back(text(s));
        // A null through face is what makes the hole blind, and the through flag must follow from
        // it: 1 with the bottom face, 0 without.
        const tag_t through = c.through ? bottom() : NULL_TAG;
        tag_t f = NULL_TAG;
        int made = -1;
        if (c.kind == PHOLE_SIMPLE)
            made = UF_MODL_create_simple_hole(at_, down_, t[0], t[1], t[2], top(), through, &f);
        else if (c.kind == PHOLE_COUNTERBORE)
            made = UF_MODL_create_c_bore_hole(at_, down_, t[0], t[1], t[2], t[3], t[4], top(),
                                              through, &f);
        else
            made = UF_MODL_create_c_sunk_hole(at_, down_, t[0], t[1], t[2], t[3], t[4], top(),
                                              through, &f);
        ASSERT_EQ(made, 0);
        std::vector<Feat_struc> feats = records({block_, f});
        int result = -7;
        const std::string out = messages([&] { result = hole(feats, f); });
        EXPECT_EQ(result, FEATURE_READ);
        EXPECT_TRUE(has(out, c.title)) << out;
        ASSERT_EQ(psol_count(), 1);
        const int id = feats[1].gco_id;
        // The primitive takes the last id given out, after its faces. The reader also writes that
        // id into the feature's record, which is how the tests, and features read later, get from
        // a feature to its primitive.
        EXPECT_EQ(id, num_ents_ - 1);
        const GCO_Psol* p = psol_at(id);
        ASSERT_NE(p, nullptr);
        // The type decides which pointer in prim may be followed, so it is an ASSERT: going on
        // after a mismatch would read one kind's record as another's.
        ASSERT_EQ(p->prim_type, PSOL_HOLE);
        EXPECT_EQ(slots_[static_cast<size_t>(id)].he_id, static_cast<int>(f));
        EXPECT_EQ(slots_[static_cast<size_t>(id)].header->layer_number, LAYER);
        const GCO_Phole* h = p->prim.phole;
        EXPECT_EQ(h->phole_type, c.kind);
        EXPECT_EQ(h->through_flag, c.through ? 1 : 0);
        expect_value(h->diameter, h->diameter_exp, c.values[0], "diameter");
        expect_value(h->depth, h->depth_exp, c.values[1], "depth");
        expect_value(h->tip_angle, h->tip_angle_exp, c.values[2], "tip angle");
        expect_value(h->csunk_diameter, h->csunk_diameter_exp, c.values[3], "csunk diameter");
        expect_value(h->cbore_diameter, h->cbore_diameter_exp, c.values[4], "cbore diameter");
        expect_value(h->cbore_depth, h->cbore_depth_exp, c.values[5], "cbore depth");
        expect_value(h->csunk_angle, h->csunk_angle_exp, c.values[6], "csunk angle");
        const GCO_Feature_Info* fi = h->feature_info;
        ASSERT_NE(fi, nullptr);
        EXPECT_EQ(fi->location.x, 50);
        EXPECT_EQ(fi->location.z, 20);
        EXPECT_EQ(fi->x_dir.z, -1);
        // The placement face, then the face the hole runs through.
        ASSERT_EQ(fi->num_faces, c.through ? 2 : 1);
        for (int k = 0; k < fi->num_faces; ++k) {
            EXPECT_TRUE(is_face(fi->face_ids[k])) << k;
            EXPECT_EQ(fi->face_flags[k], 1) << k;
        }
        EXPECT_TRUE(has(out, "<FEAT> -   ZID face id (parent_face_id) = " +
                                 std::to_string(fi->face_ids[0]) + "\n"))
            << out;
        // The next case starts counting at 1 again, so this case's primitive and faces have to go
        // first; otherwise the count of exactly one primitive would fail.
        for (int id2 = 0; id2 < CAPACITY; ++id2) remove_gco_entity(slots_.data(), id2);
    }
}

// Shows which missing face matters. Without the face it runs through, a through hole is not made
// at all; without its placement face, a hole is still made and reported as read in part.
TEST_F(Placed_Feature_Readers, AHoleWithoutItsThroughFaceMakesNothingAndABlindOneGoesOnWithoutFaces)
{
    struct Case {
        const char* name;
        bool through;
        // The text names an NX function, the error it is to return and, after the at sign, which
        // call fails. With 1 the placement face fails and with 2 the through face.
        const char* fault;
        // Whether a BLEND is built on the hole. The same failure then costs more: the result is
        // FEATURE_HISTORY_ABANDON in place of FEATURE_READ_FAILED, since the later feature cannot
        // stand without the hole.
        bool child;
        int result;
    };
    // The placement face is read first, the through face second.
    const Case cases[] = {
        {"a through hole, no children", true, "UF_PS_ask_ps_tag_of_object=ifail:947015@2", false,
         FEATURE_READ_FAILED},
        {"a through hole others build on", true, "UF_PS_ask_ps_tag_of_object=ifail:947015@2", true,
         FEATURE_HISTORY_ABANDON},
        {"a blind hole without its placement face", false,
         "UF_PS_ask_ps_tag_of_object=ifail:947015@1", false, FEATURE_READ_PARTLY},
        {"a through hole without its placement face", true,
         "UF_PS_ask_ps_tag_of_object=ifail:947015@1", false, FEATURE_READ_PARTLY},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        plate((std::string("holes") + std::to_string(&c - cases) + ".prt").c_str());
        tag_t f = NULL_TAG;
        ASSERT_EQ(UF_MODL_create_simple_hole(at_, down_, text("10"), text("10"), text("0"), top(),
                                             c.through ? bottom() : NULL_TAG, &f),
                  0);
        std::vector<tag_t> features = {block_, f};
        if (c.child) features.push_back(feat("BLEND", {f}));
        std::vector<Feat_struc> feats = records(features);
        // Set only after the hole and its records exist, so that the calls counted are those of
        // the reader and not those of the setup.
        ASSERT_EQ(nx_inject_faults(c.fault), 0);
        int result = 0;
        const std::string out = messages([&] { result = hole(feats, f); });
        ASSERT_EQ(nx_inject_faults(""), 0);
        EXPECT_EQ(result, c.result);
        // The primitive is looked up at num_ents_ - 1 because it is the last entity added,
        // whatever number of ids the faces before it took.
        if (c.result == FEATURE_READ_PARTLY && !c.through) {
            ASSERT_EQ(psol_count(), 1);
            const GCO_Feature_Info* fi = psol_at(num_ents_ - 1)->prim.phole->feature_info;
            EXPECT_EQ(fi->num_faces, 0);
            // With no faces both arrays are null and not merely empty, so code that uses them must
            // go by num_faces first.
            EXPECT_EQ(fi->face_ids, nullptr);
            EXPECT_EQ(fi->face_flags, nullptr);
        } else if (c.result == FEATURE_READ_PARTLY) {
            // The face it runs through takes the first position: a hole's entries have no gaps.
            ASSERT_EQ(psol_count(), 1);
            const GCO_Feature_Info* fi = psol_at(num_ents_ - 1)->prim.phole->feature_info;
            ASSERT_EQ(fi->num_faces, 1);
            EXPECT_TRUE(is_face(fi->face_ids[0]));
            EXPECT_EQ(fi->face_flags[0], 1);
        } else {
            // Nothing may be left behind: no primitive in the block, and a record that still says
            // 0 and so points at no entity.
            EXPECT_EQ(psol_count(), 0);
            EXPECT_EQ(feats[1].gco_id, 0);
            EXPECT_TRUE(has(out, "\n<FEAT> - Error - unable to get face details for hole\n"))
                << out;
        }
        // Brought back after the read either way.
        EXPECT_EQ(suppressed(f), 0);
        for (int id = 0; id < CAPACITY; ++id) remove_gco_entity(slots_.data(), id);
    }
}

// A slot treats a gap differently from a hole. Its positions have fixed meanings, placement, first
// end and second end, so a face that cannot be read leaves its place marked; closing the gap would
// make the second end look like the first.
TEST_F(Placed_Feature_Readers, AThroughSlotWhoseFirstEndFaceCannotBeReadKeepsItsPositions)
{
    plate("slot.prt");
    debug_on();
    tag_t f = NULL_TAG;
    // The two end faces are the plate's sides at x 0 and x 100, and the slot runs along x between
    // them. Both being given makes it a through slot with three positions.
    ASSERT_EQ(UF_MODL_create_rect_slot(at_, down_, along_x_, text("10"), text("sd=5"), text("40"),
                                       top(), face_at(0, 0), face_at(0, 100), &f),
              0);
    std::vector<Feat_struc> feats = records({block_, f});
    // The placement face is read first, the end faces after it.
    ASSERT_EQ(nx_inject_faults("UF_PS_ask_ps_tag_of_object=ifail:947015@2"), 0);
    int result = 0;
    const std::string out = messages([&] { result = slot(feats, f); });
    ASSERT_EQ(nx_inject_faults(""), 0);
    EXPECT_EQ(result, FEATURE_READ_PARTLY);
    const GCO_Psol* p = psol_at(feats[1].gco_id);
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(p->prim_type, PSOL_SLOT);
    const GCO_Pslot* s = p->prim.pslot;
    EXPECT_EQ(s->slot_type, 1);
    EXPECT_EQ(s->through_flag, 1);
    expect_value(s->width, s->width_exp, {10, "10"}, "width");
    expect_value(s->depth, s->depth_exp, {5, "sd=5"}, "depth");
    expect_value(s->distance, s->distance_exp, {40, "40"}, "distance");
    // Only the first pair spells out its type and the others take it from there. Each is a size
    // that other slot kinds have, so all four must read as 0 with the text "0.0".
    for (const auto& [value, exp] : {std::pair{s->bottom_width, s->bottom_width_exp},
                                     {s->bottom_depth, s->bottom_depth_exp},
                                     {s->radius, s->radius_exp},
                                     {s->angle, s->angle_exp}})
        expect_value(value, exp, {0, "0.0"}, "a size a rectangular slot has none of");
    // Two entries found, at the placement's and the second end face's positions; the first end
    // face's position kept, marked unfilled.
    const GCO_Feature_Info* fi = s->feature_info;
    ASSERT_EQ(fi->num_faces, 3);
    EXPECT_EQ(fi->face_flags[0], 1);
    EXPECT_EQ(fi->face_flags[1], 0);
    EXPECT_EQ(fi->face_flags[2], 1);
    EXPECT_TRUE(is_face(fi->face_ids[0]));
    EXPECT_EQ(fi->face_ids[1], -1);
    EXPECT_TRUE(is_face(fi->face_ids[2]));
    EXPECT_NE(fi->face_ids[0], fi->face_ids[2]);
    EXPECT_EQ(fi->y_dir.x, 1);
    // The message counts the faces found, while num_faces counts positions: here 2 against 3. The
    // unread end face is not added to the slot's face errors either, which stay at 0; a missing
    // placement does count there.
    EXPECT_TRUE(has(out, "<FEAT> -   num_parent_faces = 2\n")) << out;
    EXPECT_TRUE(has(out, "<FEAT> -   num_slot_face_errors = 0\n")) << out;
    EXPECT_TRUE(has(out, "<FEAT> -   SURface type (parent_face_id) = -1\n")) << out;
    EXPECT_TRUE(has(out, "<FEAT> -   - through_flag = 1\n")) << out;
}

// A pocket is the exception among these kinds: with no face to stand on it is still made, the
// result is a full FEATURE_READ, and the message is a warning where the others give an error.
TEST_F(Placed_Feature_Readers, APocketOnNothingIsMadeWithTheSizesItsKindHasNone0Point0)
{
    struct Case {
        const char* name;
        const char* kind;
        std::vector<const char*> texts;
        int pocket_type;
        Expected_Value values[7]; // diameter, length, width, depth, floor, corner, taper
    };
    const Expected_Value none{0, "0.0"};
    // The two radii change places between the lists. NX holds the rectangular pocket's corner
    // radius "2" before its floor radius "1", while the primitive is checked floor first, so 1 is
    // expected before 2. The cylindrical pocket's four texts are diameter, depth, floor radius and
    // taper angle.
    const Case cases[] = {
        {"rectangular",
         NX_FEATURE_RECT_POCKET,
         {"40", "30", "10", "2", "1", "0"},
         1,
         {none, {40, "40"}, {30, "30"}, {10, "10"}, {1, "1"}, {2, "2"}, {0, "0"}}},
        {"cylindrical",
         NX_FEATURE_CYL_POCKET,
         {"d=20", "10", "1", "3"},
         2,
         {{20, "d=20"}, none, none, {10, "10"}, {1, "1"}, none, {3, "3"}}},
    };
    // One plate serves both cases and the slots are not emptied between them, so the block ends
    // with two pockets. Each is therefore found through its own record's gco_id and not by
    // counting.
    plate("pockets.prt");
    debug_on();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const tag_t f = data_feature(c.kind, c.texts);
        std::vector<Feat_struc> feats = records({f});
        int result = -7;
        const std::string out = messages([&] { result = pocket(feats, f); });
        EXPECT_EQ(result, FEATURE_READ);
        EXPECT_TRUE(has(out, "\n<FEAT> - Warning - unable to get face details for pocket\n"))
            << out;
        const GCO_Psol* p = psol_at(feats[0].gco_id);
        ASSERT_NE(p, nullptr);
        ASSERT_EQ(p->prim_type, PSOL_POCKET);
        const GCO_Ppock* k = p->prim.ppock;
        EXPECT_EQ(k->pocket_type, c.pocket_type);
        expect_value(k->diameter, k->diameter_exp, c.values[0], "diameter");
        expect_value(k->length, k->length_exp, c.values[1], "length");
        expect_value(k->width, k->width_exp, c.values[2], "width");
        expect_value(k->depth, k->depth_exp, c.values[3], "depth");
        expect_value(k->floor_radius, k->floor_radius_exp, c.values[4], "floor radius");
        expect_value(k->corner_radius, k->corner_radius_exp, c.values[5], "corner radius");
        expect_value(k->taper_angle, k->taper_angle_exp, c.values[6], "taper angle");
        EXPECT_EQ(k->feature_info->num_faces, 0);
        // The line with length and width belongs to the rectangular pocket only. It prints each
        // size's text and then its value in brackets.
        if (c.pocket_type == 1) {
            EXPECT_TRUE(has(out, "<FEAT> -   - Length = 40 (40.000000) Width = 30 (30.000000) "
                                 "Depth = 10 (10.000000)\n"))
                << out;
        }
    }
}

// Follows one block through three reads, two pads and a hole on the same datum plane. The plane
// must be stored once, at id 1, and each feature must refer to that id.
TEST_F(Placed_Feature_Readers, PadsOnADatumPlaneShareItsOneSlotAndMissingTextsAre0Point0)
{
    plate("pads.prt");
    tag_t plane = NULL_TAG;
    const double origin[3] = {0, 0, 20}, normal[3] = {0, 0, 1};
    ASSERT_EQ(nx_create_datum_plane(origin, normal, 25, &plane), 0);
    Nx_Feature_Spec spec;
    spec.kind = NX_FEATURE_DATUM_PLANE;
    // The spec points at the plane's tag and does not hold it, so the variable must still be there
    // when the feature is created. The plane and the feature around it have separate tags; the
    // parents and the messages below use the feature's.
    spec.objects = &plane;
    spec.object_count = 1;
    tag_t datum = NULL_TAG;
    ASSERT_EQ(nx_create_feature(&spec, &datum), 0);
    // Neither the corner radius nor the taper angle given: no text NX would mark for "0.0".
    const tag_t first =
        data_feature(NX_FEATURE_RECT_PAD, {"30", "20", "5", nullptr, nullptr}, 0, {datum});
    const tag_t second =
        data_feature(NX_FEATURE_RECT_PAD, {"10", "10", "ph=2", "1", "0"}, 0, {datum});
    std::vector<Feat_struc> feats = records({block_, datum, first, second});
    int result = -7;
    std::string out = messages([&] { result = pad(feats, first); });
    EXPECT_EQ(result, FEATURE_READ);
    EXPECT_TRUE(has(out, "<FEAT> -     processing plane_id (" + std::to_string(datum) +
                             ") into gco id 1\n"))
        << out;
    // The count goes from 1 to 3: the plane takes id 1 and the pad id 2, since what a feature
    // stands on is stored before the feature.
    ASSERT_EQ(num_ents_, 3); // the plane, then the pad
    EXPECT_EQ(slots_[1].header->entity_type, GCO_PLANE);
    const GCO_Psol* p = psol_at(feats[2].gco_id);
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(p->prim_type, PSOL_PAD);
    const GCO_Ppad* d = p->prim.ppad;
    EXPECT_EQ(d->pad_type, 1);
    expect_value(d->length, d->length_exp, {30, "30"}, "length");
    expect_value(d->corner_radius, d->corner_radius_exp, {0, "0.0"}, "corner radius");
    expect_value(d->taper_angle, d->taper_angle_exp, {0, "0.0"}, "taper angle");
    ASSERT_EQ(d->feature_info->num_faces, 1);
    // The plane stands in the face list like a face, with its flag set, though its entity is a
    // GCO_PLANE. Code that follows these ids has to look at the entity type.
    EXPECT_EQ(d->feature_info->face_ids[0], 1);
    EXPECT_EQ(d->feature_info->face_flags[0], 1);
    // The second pad finds the plane in the block.
    out = messages([&] { result = pad(feats, second); });
    EXPECT_EQ(result, FEATURE_READ);
    EXPECT_TRUE(has(out, "<FEAT> -     plane_id (" + std::to_string(datum) +
                             ") already read (gco id = 1)\n"))
        << out;
    // Up by one only, from 3 to 4, which is the second pad. A rise of two would mean the plane had
    // been stored again.
    EXPECT_EQ(num_ents_, 4);
    const GCO_Ppad* e = psol_at(feats[3].gco_id)->prim.ppad;
    EXPECT_EQ(e->feature_info->face_ids[0], 1);
    expect_value(e->height, e->height_exp, {2, "ph=2"}, "height");
    // A hole on the same plane finds it too, as its placement.
    const tag_t on_plane = data_feature(NX_FEATURE_SIMPLE_HOLE, {"5", "5", "0"}, 0, {datum});
    // A new list of records that leaves out the pads. The plane is still found at id 1 and only
    // the hole is added, so the lookup does not hang on the list used for the earlier reads.
    std::vector<Feat_struc> more = records({block_, datum, on_plane});
    EXPECT_EQ(hole(more, on_plane), FEATURE_READ);
    EXPECT_EQ(num_ents_, 5);
    const GCO_Feature_Info* fi = psol_at(more[2].gco_id)->prim.phole->feature_info;
    ASSERT_EQ(fi->num_faces, 1);
    EXPECT_EQ(fi->face_ids[0], 1);
    EXPECT_EQ(fi->face_flags[0], 1);
}

// These reads must stop before anything is stored, either because the kind is not one the reader
// knows or because NX has no parameters for the feature. The block and the count are checked after
// each case, so the cases can share one plate.
TEST_F(Placed_Feature_Readers, AFeatureOfAnotherKindOrWithoutParametersMakesNothing)
{
    plate("refused.prt");
    const tag_t hole_f = data_feature(NX_FEATURE_SIMPLE_HOLE, {});
    const tag_t lone_slot = data_feature(NX_FEATURE_RECT_SLOT, {});
    const tag_t built_on = data_feature(NX_FEATURE_RECT_SLOT, {});
    // Makes the one difference between the two slots: this one has a feature built on it, so the
    // same missing parameters give FEATURE_HISTORY_ABANDON.
    const tag_t child = feat("BLEND", {built_on});
    const tag_t groove_f = data_feature(NX_FEATURE_U_GROOVE, {});
    std::vector<Feat_struc> feats = records({hole_f, lone_slot, built_on, child, groove_f});
    const std::string id = std::to_string(hole_f);
    struct Case {
        const char* name;
        // Each case holds its own call, since the readers differ in their arguments. The calls
        // refer to feats and num_ents_ and do not copy them, so they must run while this test's
        // variables are alive.
        std::function<int()> read;
        int result;
        std::string line;
    };
    const Case cases[] = {
        {"a hole to the pad reader", [&] { return pad(feats, hole_f); }, -1,
         "<FEAT> - ERROR - unrecognised pad type 'SIMPLE HOLE'\n"},
        {"a slot without parameters", [&] { return slot(feats, lone_slot); }, FEATURE_READ_FAILED,
         "<FEAT> - Error obtaining SLOT parameters for entity " + std::to_string(lone_slot) + "\n"},
        {"a slot others build on", [&] { return slot(feats, built_on); }, FEATURE_HISTORY_ABANDON,
         "<FEAT> - Error obtaining SLOT parameters for entity " + std::to_string(built_on) + "\n"},
        {"a hole without parameters", [&] { return hole(feats, hole_f); }, FEATURE_READ_FAILED,
         "<FEAT> - Error obtaining HOLE (type 'SIMPLE HOLE') parameters for entity " + id + "\n"},
        {"a groove without parameters", [&] { return groove(feats, groove_f); },
         FEATURE_READ_FAILED,
         "<FEAT> - Error obtaining GROOVE (type 'U_GROOVE') parameters for entity " +
             std::to_string(groove_f) + "\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int result = 0;
        const std::string out = messages([&] { result = c.read(); });
        EXPECT_EQ(result, c.result);
        EXPECT_TRUE(has(out, c.line)) << out;
        EXPECT_EQ(num_ents_, 1);
        EXPECT_EQ(psol_count(), 0);
    }
}

// The reader has to keep a slot for the primitive while it reads faces, because the primitive is
// stored last. Otherwise a face could take the last place and leave the feature with nothing.
TEST_F(Placed_Feature_Readers, NoSlotAtOrPastTheBlocksCapacityIsWritten)
{
    plate("full.prt");
    tag_t f = NULL_TAG;
    ASSERT_EQ(UF_MODL_create_simple_hole(at_, down_, text("10"), text("10"), text("0"), top(),
                                         NULL_TAG, &f),
              0);
    std::vector<Feat_struc> feats = records({block_, f});
    // A full block: the read fails as the other readers' do.
    num_ents_ = 5;
    EXPECT_EQ(hole(feats, f, 5), FEATURE_READ_FAILED);
    EXPECT_EQ(num_ents_, 5);
    EXPECT_EQ(psol_count(), 0);
    // Room for the primitive only: no face is read into its slot or past it.
    EXPECT_EQ(hole(feats, f, 6), FEATURE_READ_PARTLY);
    EXPECT_EQ(num_ents_, 6);
    ASSERT_NE(psol_at(5), nullptr);
    EXPECT_EQ(psol_at(5)->prim.phole->feature_info->num_faces, 0);
    for (int id = 6; id < CAPACITY; ++id)
        EXPECT_EQ(slots_[static_cast<size_t>(id)].header, nullptr) << id;
}

// In this mode a reader is called for one feature with no records around it. Having no faces is
// then expected, so the result is a full FEATURE_READ, where the same hole in a normal read would
// count as read in part.
TEST_F(Placed_Feature_Readers, AloneAFeatureIsReadWithoutItsFacesOrRecords)
{
    plate("alone.prt");
    tag_t f = NULL_TAG;
    ASSERT_EQ(UF_MODL_create_simple_hole(at_, down_, text("10"), text("50"), text("0"), top(),
                                         bottom(), &f),
              0);
    nx_reader_state.single_feature_mode = 1;
    int result = -7;
    const std::string journal = journal_of([&] {
        // Called directly and not through hole(), which would pass records. The null list and the
        // count of 0 show that the reader does not touch them in this mode.
        result = read_hole_feature(f, LAYER, 0, nullptr, 0, x_dir_, location_, slots_.data(),
                                   CAPACITY, &num_ents_);
    });
    nx_reader_state.single_feature_mode = 0;
    EXPECT_EQ(result, FEATURE_READ);
    // Suppressing the feature and asking for its references serve only to find faces, so neither
    // call may appear in the journal.
    EXPECT_EQ(calls(journal, "UF_MODL_suppress_feature"), 0) << journal;
    EXPECT_EQ(calls(journal, "UF_MODL_ask_references_of_features"), 0) << journal;
    const GCO_Psol* p = psol_at(1);
    ASSERT_NE(p, nullptr);
    // The flag comes with the hole's parameters and not from a face, so it is 1 although no
    // through face was read.
    EXPECT_EQ(p->prim.phole->through_flag, 1);
    EXPECT_EQ(p->prim.phole->feature_info->num_faces, 0);
}

// A boss is read from its parameters alone. It stands on the plate's top, yet its primitive has no
// faces, and that still counts as FEATURE_READ.
TEST_F(Placed_Feature_Readers, ABossKeepsItsSizesAndLeavesItsRecordsGcoIdAlone)
{
    plate("boss.prt");
    double up[3] = {0, 0, 1};
    tag_t f = NULL_TAG;
    ASSERT_EQ(UF_MODL_create_boss(at_, up, text("bd=20"), text("15"), text("5"), top(), &f), 0);
    std::vector<Feat_struc> feats = records({block_, f});
    // A marker that no read in this test would give, as the boss itself goes to id 1. If it is
    // still 9 afterwards, the reader has not written to the record, unlike the readers of the
    // other kinds.
    feats[1].gco_id = 9;
    EXPECT_EQ(read_boss_feature(f, LAYER, 1, feats.data(), 2, x_dir_, location_, slots_.data(),
                                CAPACITY, &num_ents_),
              FEATURE_READ);
    EXPECT_EQ(feats[1].gco_id, 9);
    const GCO_Psol* p = psol_at(1);
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(p->prim_type, PSOL_BOSS);
    const GCO_Pboss* b = p->prim.pboss;
    expect_value(b->diameter, b->diameter_exp, {20, "bd=20"}, "diameter");
    expect_value(b->height, b->height_exp, {15, "15"}, "height");
    expect_value(b->taper_angle, b->taper_angle_exp, {5, "5"}, "taper");
    EXPECT_EQ(b->feature_info->num_faces, 0);
    EXPECT_EQ(b->feature_info->location.y, 50);
    // A feature of another kind gives NX nothing to answer.
    const std::string out = messages([&] {
        read_boss_feature(block_, LAYER, 0, feats.data(), 2, x_dir_, location_, slots_.data(),
                          CAPACITY, &num_ents_);
    });
    EXPECT_TRUE(has(out, "<FEAT> - Error obtaining BOSS parameters for entity " +
                             std::to_string(block_) + "\n"))
        << out;
    // Still 2, as after the boss: the refused block has added nothing.
    EXPECT_EQ(num_ents_, 2);
}

// Gives pads, slots and grooves good parameters but no usable placement, so the failure can only
// come from the faces. Nothing may be stored, and the message has to name the kind.
TEST_F(Placed_Feature_Readers, AFeatureWithNowhereToStandMakesNothingButAPocket)
{
    plate("nowhere.prt");
    tag_t lost = NULL_TAG;
    const double origin[3] = {0, 0, 20}, normal[3] = {0, 0, 1};
    ASSERT_EQ(nx_create_datum_plane(origin, normal, 25, &lost), 0);
    Nx_Feature_Spec spec;
    spec.kind = NX_FEATURE_DATUM_PLANE;
    spec.objects = &lost;
    spec.object_count = 1;
    tag_t planeless = NULL_TAG;
    ASSERT_EQ(nx_create_feature(&spec, &planeless), 0);
    // The plane is deleted after the feature around it was made. What is left is a DATUM_PLANE
    // feature that can still be a parent but has no plane to read, which must end like having no
    // parent at all.
    ASSERT_EQ(UF_OBJ_delete_object(lost), 0);
    const tag_t pad_f = data_feature(NX_FEATURE_RECT_PAD, {"1", "2", "3", "4", "5"});
    const tag_t slot_f = data_feature(NX_FEATURE_RECT_SLOT, {"1", "2", "3"});
    const tag_t built_on = data_feature(NX_FEATURE_BALL_SLOT, {"1", "2", "3"});
    const tag_t child = feat("BLEND", {built_on});
    const tag_t on_lost = data_feature(NX_FEATURE_U_SLOT, {"1", "2", "3", "4"}, 0, {planeless});
    const tag_t groove_f = data_feature(NX_FEATURE_RECT_GROOVE, {"30", "5"});
    std::vector<Feat_struc> feats =
        records({planeless, pad_f, slot_f, built_on, child, on_lost, groove_f});
    struct Case {
        const char* name;
        std::function<int()> read;
        int result;
        const char* word;
    };
    const Case cases[] = {
        {"a pad", [&] { return pad(feats, pad_f); }, FEATURE_READ_FAILED, "pad"},
        {"a slot", [&] { return slot(feats, slot_f); }, FEATURE_READ_FAILED, "slot"},
        {"a slot others build on", [&] { return slot(feats, built_on); }, FEATURE_HISTORY_ABANDON,
         "slot"},
        {"a slot on a datum plane NX cannot give", [&] { return slot(feats, on_lost); },
         FEATURE_READ_FAILED, "slot"},
        {"a groove", [&] { return groove(feats, groove_f); }, FEATURE_READ_FAILED, "groove"},
    };
    debug_on();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int result = 0;
        const std::string out = messages([&] { result = c.read(); });
        EXPECT_EQ(result, c.result);
        EXPECT_TRUE(has(out, "\n<FEAT> - Error - unable to get face details for " +
                                 std::string(c.word) + "\n"))
            << out;
        EXPECT_EQ(psol_count(), 0);
        // Still 1, so a failed read gives back or never takes an id, and the next case starts from
        // the same state.
        EXPECT_EQ(num_ents_, 1);
    }
    // A slot counts its missing plane against itself.
    const std::string out = messages([&] { slot(feats, slot_f); });
    EXPECT_TRUE(has(out, "<FEAT> -   num_slot_face_errors = 1\n")) << out;
}

// Uses a cylinder in place of the plate, because a groove is cut around a round face. The radius
// is the only size in which the two kinds differ here.
TEST_F(Placed_Feature_Readers, AGrooveStandsOnTheFaceItCutsAndOnlyAUGrooveHasARadius)
{
    struct Case {
        const char* name;
        int kind;
        Expected_Value radius;
    };
    const Case cases[] = {
        {"a U groove", PLACED_GROOVE_U, {1, "gr=1"}},
        {"a rectangular groove", PLACED_GROOVE_RECTANGULAR, {0, "0.0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        new_part((std::string("groove") + std::to_string(c.kind) + ".prt").c_str());
        // plate() is not called in this test, so the count has to be set back by hand for each
        // case.
        num_ents_ = 1;
        double base[3] = {0, 0, 0}, up[3] = {0, 0, 1}, at[3] = {0, 0, 25};
        tag_t cyl = NULL_TAG;
        // The cylinder is 50 high and 40 across, and the groove lies half way up at z 25. With a
        // groove diameter of 30 the cut is (40 - 30) / 2 = 5 deep, so the side face is really cut.
        ASSERT_EQ(UF_MODL_create_cyl1(UF_NULLSIGN, base, text("50"), text("40"), up, &cyl), 0);
        ASSERT_EQ(UF_MODL_ask_feat_body(cyl, &body_), 0);
        tag_t side = NULL_TAG;
        uf_list_p_t faces = nullptr;
        ASSERT_EQ(UF_MODL_ask_body_faces(body_, &faces), 0);
        int n = 0;
        UF_MODL_ask_list_count(faces, &n);
        for (int i = 0; i < n; ++i) {
            tag_t face = NULL_TAG;
            int type = 0;
            UF_MODL_ask_list_item(faces, i, &face);
            // A cylinder's body has one cylindrical face and two flat ends, so the type alone
            // picks the side and no position is needed.
            if (UF_MODL_ask_face_type(face, &type) == 0 && type == UF_MODL_CYLINDRICAL_FACE)
                side = face;
        }
        UF_MODL_delete_list(&faces);
        ASSERT_NE(side, NULL_TAG);
        tag_t f = NULL_TAG;
        if (c.kind == PLACED_GROOVE_U) {
            ASSERT_EQ(
                UF_MODL_create_u_groove(at, up, text("30"), text("6"), text("gr=1"), side, &f), 0);
        } else {
            ASSERT_EQ(UF_MODL_create_rect_groove(at, up, text("30"), text("6"), side, &f), 0);
        }
        std::vector<Feat_struc> feats = records({cyl, f});
        debug_on();
        int result = -7;
        const std::string out = messages([&] { result = groove(feats, f); });
        EXPECT_EQ(result, FEATURE_READ);
        const GCO_Psol* p = psol_at(feats[1].gco_id);
        ASSERT_NE(p, nullptr);
        ASSERT_EQ(p->prim_type, PSOL_GROOVE);
        const GCO_Pgrve* g = p->prim.pgrve;
        EXPECT_EQ(g->groove_type, c.kind);
        expect_value(g->diameter, g->diameter_exp, {30, "30"}, "diameter");
        expect_value(g->width, g->width_exp, {6, "6"}, "width");
        expect_value(g->radius, g->radius_exp, c.radius, "U radius");
        ASSERT_EQ(g->feature_info->num_faces, 1);
        EXPECT_TRUE(is_face(g->feature_info->face_ids[0]));
        EXPECT_TRUE(has(out, "<FEAT> -   parent_face_id (gco id) = " +
                                 std::to_string(g->feature_info->face_ids[0]) + "\n"))
            << out;
        for (int id = 0; id < CAPACITY; ++id) remove_gco_entity(slots_.data(), id);
    }
}

// A copy has no references to find its faces by, so the reader must go to the feature the copy was
// made from and use those of that one.
TEST_F(Placed_Feature_Readers, AnInstancesHoleStandsOnItsMastersFaces)
{
    plate("instance.prt");
    tag_t master = NULL_TAG;
    ASSERT_EQ(UF_MODL_create_simple_hole(at_, down_, text("10"), text("10"), text("0"), top(),
                                         NULL_TAG, &master),
              0);
    // An instance as NX gives it: no references of its own, its master as its tool.
    const tag_t copy = data_feature(NX_FEATURE_SIMPLE_HOLE, {"10", "10", "0"});
    std::vector<Feat_struc> feats = records({block_, master, copy});
    // This link is the only way from the copy to its master. The record holds the tag as an int,
    // hence the cast.
    feats[2].tool_ref = static_cast<int>(master);
    debug_on();
    int result = -7;
    const std::string out = messages([&] { result = hole(feats, copy); });
    EXPECT_EQ(result, FEATURE_READ);
    EXPECT_TRUE(
        has(out, "<FEAT> - num_ref_parents for inst tag " + std::to_string(master) + " = 1\n"))
        << out;
    const GCO_Feature_Info* fi = psol_at(feats[2].gco_id)->prim.phole->feature_info;
    ASSERT_EQ(fi->num_faces, 1);
    EXPECT_TRUE(is_face(fi->face_ids[0]));
    // The master must be active again after the read, although it was the copy that was read.
    EXPECT_EQ(suppressed(master), 0);
}

// Each case lets one NX call fail while the hole's parameters can still be read. The primitive is
// made in both, and only the result tells that something was missed.
TEST_F(Placed_Feature_Readers, WhatNxRefusesOnTheWayLeavesAPrimitiveReadInPart)
{
    struct Case {
        const char* name;
        const char* fault;
        int result;
        // Shows how far the read had come. Without references there is no face to look for, so 0;
        // when bringing the hole back fails, the face has already been read and is kept, so 1.
        int faces;
        const char* line;
    };
    const Case cases[] = {
        {"no references", "UF_MODL_ask_references_of_features=ifail:947015@1", FEATURE_READ_PARTLY,
         0, "Failure to ask references_of_features"},
        {"the hole not brought back", "UF_MODL_unsuppress_feature=ifail:947042@1",
         FEATURE_READ_PARTLY, 1, "<FEAT> - ERROR - failure unsuppressing feature 1\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        plate((std::string("refuse") + std::to_string(&c - cases) + ".prt").c_str());
        tag_t f = NULL_TAG;
        ASSERT_EQ(UF_MODL_create_simple_hole(at_, down_, text("10"), text("10"), text("0"), top(),
                                             NULL_TAG, &f),
                  0);
        std::vector<Feat_struc> feats = records({block_, f});
        ASSERT_EQ(nx_inject_faults(c.fault), 0);
        int result = 0;
        const std::string out = messages([&] { result = hole(feats, f); });
        ASSERT_EQ(nx_inject_faults(""), 0);
        EXPECT_EQ(result, c.result);
        EXPECT_TRUE(has(out, c.line)) << out;
        const GCO_Psol* p = psol_at(feats[1].gco_id);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->prim.phole->feature_info->num_faces, c.faces);
        for (int id = 0; id < CAPACITY; ++id) remove_gco_entity(slots_.data(), id);
    }
}

// The creators take their sizes in a different order for each slot kind, while the primitive has
// one set of fields for them all. Numbers that differ within a case make a swapped pair show up.
TEST_F(Placed_Feature_Readers, EachSlotKindPutsItsTextsWhereItsPrimitiveKeepsThem)
{
    struct Case {
        const char* name;
        int kind;
        // width, depth, distance, bottom width, bottom depth, radius, angle
        Expected_Value values[7];
    };
    const Expected_Value none{0, "0.0"};
    const Case cases[] = {
        {"a ball end slot",
         PLACED_SLOT_BALL_END,
         {{10, "10"}, {8, "8"}, {40, "40"}, none, none, none, none}},
        {"a U slot", PLACED_SLOT_U, {{10, "10"}, {6, "6"}, {40, "40"}, none, none, {2, "2"}, none}},
        {"a T slot: its neck the width and depth",
         PLACED_SLOT_T,
         {{10, "10"}, {4, "4"}, {40, "40"}, {20, "20"}, {6, "6"}, none, none}},
        {"a dove-tail slot",
         PLACED_SLOT_DOVE_TAIL,
         {{10, "10"}, {5, "5"}, {40, "40"}, none, none, none, {60, "60"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        plate((std::string("slots") + std::to_string(c.kind) + ".prt").c_str());
        tag_t f = NULL_TAG;
        int made = -1;
        switch (c.kind) {
        case PLACED_SLOT_BALL_END:
            made = UF_MODL_create_ball_slot(at_, down_, along_x_, text("10"), text("8"), text("40"),
                                            top(), NULL_TAG, NULL_TAG, &f);
            break;
        case PLACED_SLOT_U:
            // The radius "2" comes before the distance "40" here, so 2 must end up in the radius
            // field and not in the distance.
            made = UF_MODL_create_u_slot(at_, down_, along_x_, text("10"), text("6"), text("2"),
                                         text("40"), top(), NULL_TAG, NULL_TAG, &f);
            break;
        case PLACED_SLOT_T:
            // The wide lower part comes first, 20 by 6, then the neck, 10 by 4, then the distance.
            // The primitive has the neck as its width and depth and the lower part as bottom width
            // and bottom depth.
            made = UF_MODL_create_t_slot(at_, down_, along_x_, text("20"), text("6"), text("10"),
                                         text("4"), text("40"), top(), NULL_TAG, NULL_TAG, &f);
            break;
        default:
            // The angle "60" stands before the distance. This is the dove-tail case, the only kind
            // in the table without a label of its own above.
            made = UF_MODL_create_dove_tail_slot(at_, down_, along_x_, text("10"), text("5"),
                                                 text("60"), text("40"), top(), NULL_TAG, NULL_TAG,
                                                 &f);
        }
        ASSERT_EQ(made, 0);
        std::vector<Feat_struc> feats = records({block_, f});
        EXPECT_EQ(slot(feats, f), FEATURE_READ);
        const GCO_Psol* p = psol_at(feats[1].gco_id);
        ASSERT_NE(p, nullptr);
        const GCO_Pslot* s = p->prim.pslot;
        EXPECT_EQ(s->slot_type, c.kind);
        // Both end faces were given as NULL_TAG, so the slot is not a through slot. It then has no
        // end positions to keep, which is why one position is expected where a through slot has
        // three.
        EXPECT_EQ(s->through_flag, 0);
        expect_value(s->width, s->width_exp, c.values[0], "width");
        expect_value(s->depth, s->depth_exp, c.values[1], "depth");
        expect_value(s->distance, s->distance_exp, c.values[2], "distance");
        expect_value(s->bottom_width, s->bottom_width_exp, c.values[3], "bottom width");
        expect_value(s->bottom_depth, s->bottom_depth_exp, c.values[4], "bottom depth");
        expect_value(s->radius, s->radius_exp, c.values[5], "radius");
        expect_value(s->angle, s->angle_exp, c.values[6], "angle");
        // Its placement only: one position.
        ASSERT_EQ(s->feature_info->num_faces, 1);
        EXPECT_TRUE(is_face(s->feature_info->face_ids[0]));
        for (int id = 0; id < CAPACITY; ++id) remove_gco_entity(slots_.data(), id);
    }
}

// The reader must refuse before it uses what it was not given: a block, a count to advance, or a
// record to write the id into. The same feature is read successfully at the end, so the refusals
// come from the arguments and not from the feature.
TEST_F(Placed_Feature_Readers, WithoutItsSlotsRecordOrMemoryNothingIsMade)
{
    plate("bare.prt");
    const tag_t f = data_feature(NX_FEATURE_CYL_POCKET, {"20", "10", "1", "0"});
    std::vector<Feat_struc> feats = records({f});
    EXPECT_EQ(read_pocket_feature(f, LAYER, 0, feats.data(), 1, x_dir_, y_dir_, location_, nullptr,
                                  CAPACITY, &num_ents_),
              FEATURE_READ_FAILED);
    EXPECT_EQ(read_pocket_feature(f, LAYER, 0, feats.data(), 1, x_dir_, y_dir_, location_,
                                  slots_.data(), CAPACITY, nullptr),
              FEATURE_READ_FAILED);
    // An index past the records: no record to read it into.
    EXPECT_EQ(read_pocket_feature(f, LAYER, 3, feats.data(), 1, x_dir_, y_dir_, location_,
                                  slots_.data(), CAPACITY, &num_ents_),
              FEATURE_READ_FAILED);
    EXPECT_EQ(psol_count(), 0);
    {
        // From here the very first allocation fails. The setting is global, so it is turned off
        // with -1 straight after the read, before any check runs.
        gco_fail_allocations_after(0);
        const int result = pocket(feats, f);
        gco_fail_allocations_after(-1);
        EXPECT_EQ(result, FEATURE_READ_FAILED);
    }
    EXPECT_EQ(num_ents_, 1);
    EXPECT_EQ(psol_count(), 0);
    // A gco_id written before the allocation failed would point at an entity that does not exist.
    EXPECT_EQ(feats[0].gco_id, 0);
    EXPECT_EQ(pocket(feats, f), FEATURE_READ); // and with memory it is made
}

// The number of positions cannot be taken from the number of references. Here there are two
// references but three positions, so arrays sized by the references would be one entry short for
// the second end face.
TEST_F(Placed_Feature_Readers, ASlotWithFewerReferencesThanPositionsHoldsThemAll)
{
    plate("few.prt");
    tag_t plane = NULL_TAG;
    const double origin[3] = {0, 0, 20}, normal[3] = {0, 0, 1};
    ASSERT_EQ(nx_create_datum_plane(origin, normal, 25, &plane), 0);
    Nx_Feature_Spec spec;
    spec.kind = NX_FEATURE_DATUM_PLANE;
    spec.objects = &plane;
    spec.object_count = 1;
    tag_t datum = NULL_TAG;
    ASSERT_EQ(nx_create_feature(&spec, &datum), 0);
    // Two references, its end faces; its placement the DATUM_PLANE parent: three positions.
    const tag_t f = data_feature(NX_FEATURE_RECT_SLOT, {"10", "5", "40"}, 1, {datum});
    // The text by which a reference is known as an end face. Both references carry it, so neither
    // may be taken as the placement, which has to come from the parent.
    const char* trim = nx::reference_text(NX_FEATURE_RECT_SLOT, nx::Reference_Role::end_face)->text;
    references(f, {face_at(0, 0), face_at(0, 100)}, {trim, trim});
    std::vector<Feat_struc> feats = records({block_, datum, f});
    EXPECT_EQ(slot(feats, f), FEATURE_READ);
    const GCO_Feature_Info* fi = psol_at(feats[2].gco_id)->prim.pslot->feature_info;
    ASSERT_EQ(fi->num_faces, 3);
    EXPECT_EQ(fi->face_ids[0], 1); // the plane, read first
    EXPECT_TRUE(is_face(fi->face_ids[1]));
    EXPECT_TRUE(is_face(fi->face_ids[2]));
    for (int k = 0; k < 3; ++k) EXPECT_EQ(fi->face_flags[k], 1) << k;
}

} // namespace
