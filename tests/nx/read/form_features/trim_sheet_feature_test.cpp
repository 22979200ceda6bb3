// TRIM_SHT features into split operands: a datum plane, a plane or coplanar faces give the
// plane slot of the faces read and the side of the last face; other trimming faces an invisible
// open solid, its side by the normal flags of the trimming sheet and the trimmed feature; faces
// that cannot be read, or no room, fail the feature with the driver's split left.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "gco/store/tables/drafting_codes.h"
#include "nx/read/form_features/trim_patch.h"
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf_body_features.h"
#include "platform/nx/nx_uf_modl.h"
#include "tests/nx/read/form_features/trim_patch_fixture.h"

using namespace trim_patch_test;

namespace {

constexpr const char* TRIM_TEXT = " Trim Face  for ";

class Trim_Sheet_Feature : public Trim_Patch_Test {
protected:
    void SetUp() override
    {
        Trim_Patch_Test::SetUp();
        block_feature_ = block(0, 0, 0, "100", "50", "20", &body_);
    }
    Read read(std::vector<Feat_struc>* feats, tag_t trim, int preset = TRIM_PRESET,
              int capacity = CAPACITY)
    {
        return run(read_trim_sheet_feature, feats, trim, preset, capacity);
    }
    // A sheet ruled through three lines along x, at the (y, z) given: two faces.
    tag_t ruled(const double (&yz)[3][2])
    {
        tag_t lines[3];
        for (int k = 0; k < 3; ++k) lines[k] = line(0, yz[k][0], yz[k][1], 10, yz[k][0], yz[k][1]);
        tag_t f = NULL_TAG, sheet = NULL_TAG;
        EXPECT_EQ(nx_create_thru_curve_feature(lines, 3, &f), 0);
        EXPECT_EQ(UF_MODL_ask_feat_body(f, &sheet), 0);
        EXPECT_EQ(faces_of(sheet).size(), 2u);
        return sheet;
    }
    // A cylindrical sheet of radius 10 about z, 20 high.
    tag_t revolved()
    {
        uf_list_p_t list = nullptr;
        EXPECT_EQ(UF_MODL_create_list(&list), 0);
        EXPECT_EQ(UF_MODL_put_list_item(list, line(10, 0, 0, 10, 0, 20)), 0);
        char* limits[2] = {text("0"), text("360")};
        char* offsets[2] = {text("0"), text("0")};
        double axis_point[3] = {0, 0, 0}, axis[3] = {0, 0, 1}, region[3] = {0, 0, 0};
        tag_t* made = nullptr;
        int count = 0;
        EXPECT_EQ(UF_MODL_create_revolution(list, nullptr, limits, offsets, region, 0, 0,
                                            axis_point, axis, UF_NULLSIGN, &made, &count),
                  0);
        UF_MODL_delete_list(&list);
        tag_t sheet = NULL_TAG;
        if (count > 0) {
            EXPECT_EQ(UF_MODL_ask_feat_body(made[0], &sheet), 0);
        }
        UF_free(made);
        return sheet;
    }
    // Every slot of [from, to) but keep has he_id -1.
    void expect_unmapped_but(int from, int to, int keep, const char* what)
    {
        for (int id = from; id < to; ++id) {
            if (id != keep) {
                EXPECT_EQ(slots_[static_cast<size_t>(id)].he_id, -1) << what << id;
            }
        }
        EXPECT_NE(slots_[static_cast<size_t>(keep)].he_id, -1) << what;
    }
    // The open solid at id holds the faces of [from, id) and they name it.
    void expect_open_solid(int id, int from, int he_id, const char* what)
    {
        ASSERT_EQ(type_of(id), GCO_OPEN_SOLID) << what;
        const GCO_Data& s = slots_[static_cast<size_t>(id)];
        EXPECT_EQ(s.header->visible, DRAFT_NO) << what;
        EXPECT_EQ(s.header->usage, DRAFT_USAGE_SERVING) << what;
        EXPECT_EQ(s.header->realm, GCO_REALM_MODEL) << what;
        EXPECT_EQ(s.header->status, DRAFT_YES) << what;
        EXPECT_EQ(s.header->layer_number, LAYER) << what;
        EXPECT_EQ(s.he_id, he_id) << what;
        const auto* brep = static_cast<const GCO_Brep*>(s.entity);
        const std::vector<int> faces = slots_of_type(from, id, GCO_FACE);
        ASSERT_EQ(brep->nshells, 1) << what;
        EXPECT_EQ(brep->complet, 1) << what;
        ASSERT_EQ(brep->nfaces[0], static_cast<int>(faces.size())) << what;
        for (size_t k = 0; k < faces.size(); ++k) {
            EXPECT_EQ(brep->faceid[k], faces[k]) << what;
            EXPECT_EQ(face_record(faces[k])->solid, id) << what;
        }
    }

    tag_t block_feature_ = NULL_TAG, body_ = NULL_TAG;
};

// A datum plane or a plane trims: the first plane slot read for the trimmed sheet's face is the
// feature's entity, every other slot read loses its NX tag, and the face's side gives 4 (-1)
// or 5.
TEST_F(Trim_Sheet_Feature, ADatumPlaneOrPlaneGivesThePlaneSlotAndTheSideOfTheFace)
{
    tag_t datum = NULL_TAG;
    const tag_t datum_feature = datum_plane_feature(10, &datum);
    const double origin[3] = {0, 0, 10}, normal[3] = {0, 0, 2};
    tag_t plane = NULL_TAG;
    ASSERT_EQ(UF_MODL_create_plane(origin, normal, &plane), 0);
    const tag_t top = sheet_of(face_at(body_, 2, 20)), round = revolved();
    struct Case {
        const char* what;
        tag_t sheet;
        bool datum;
        bool native; // the cylinder read as such: its face runs against its surface
    } cases[] = {
        {"a datum plane, a planar face", top, true, false},
        {"a datum plane, a cylindrical face", round, true, true},
        {"a plane, a planar face", top, false, false},
        {"a plane, a cylindrical face", round, false, true},
    };
    std::set<int> sides;
    const int saved_nurbs = read_nurbs;
    for (const Case& c : cases) {
        read_nurbs = c.native ? 0 : 1;
        const tag_t sheet = c.sheet;
        const std::vector<tag_t> parents =
            c.datum ? std::vector<tag_t>{datum_feature} : std::vector<tag_t>{};
        const tag_t trim = feat(NX_FEATURE_TRIM_SHEET, parents, sheet);
        references(trim, {c.datum ? datum : plane}, {TRIM_TEXT});
        std::vector<Feat_struc> feats = records({block_feature_, trim});
        const int base = num_ents_;
        const Read r = read(&feats, trim);
        EXPECT_EQ(r.result, FEATURE_READ) << c.what << r.log;
        const std::vector<int> planes = slots_of_type(base, num_ents_, GCO_PLANE);
        const std::vector<int> faces = slots_of_type(base, num_ents_, GCO_FACE);
        ASSERT_EQ(faces.size(), 1u) << c.what;
        const int dirn = face_record(faces[0])->dirn;
        sides.insert(dirn);
        EXPECT_EQ(r.operation, dirn == -1 ? 4 : 5) << c.what;
        if (c.native) {
            // No plane among the slots: nothing stands for the trim, and none keeps its tag.
            EXPECT_TRUE(planes.empty()) << c.what;
            EXPECT_EQ(feats[1].gco_id, -1) << c.what;
            for (int id = base; id < num_ents_; ++id) {
                EXPECT_EQ(slots_[static_cast<size_t>(id)].he_id, -1) << c.what << id;
            }
        } else {
            ASSERT_EQ(planes.size(), 1u) << c.what;
            EXPECT_EQ(feats[1].gco_id, planes[0]) << c.what;
            expect_unmapped_but(base, num_ents_, planes[0], c.what);
            EXPECT_TRUE(has(r.log, "<fEAT> : Trim object is plane at gco id " +
                                       std::to_string(planes[0]) + "\n"))
                << r.log;
        }
        if (c.datum) {
            EXPECT_TRUE(has(r.log, "<FEAT> - Datum plane feature " + std::to_string(datum_feature) +
                                       " object " + std::to_string(datum) + "\n"))
                << r.log;
            EXPECT_TRUE(has(r.log, "<FEAT> - Accessing Datum plane feature " +
                                       std::to_string(datum_feature) + "\n"))
                << r.log;
        } else {
            EXPECT_TRUE(has(r.log, "<FEAT> - Normal : 0.000000 : 0.000000 : 1.000000\n")) << r.log;
        }
    }
    read_nurbs = saved_nurbs;
    EXPECT_EQ(sides, (std::set<int>{-1, 1})) << "both sides of a face met";
}

// Several planar faces in one plane trim as their plane; faces at an angle are an open solid.
TEST_F(Trim_Sheet_Feature, CoplanarFacesTrimAsAPlaneOthersAsAnOpenSolid)
{
    const tag_t flat = ruled({{0, 20}, {5, 20}, {10, 20}});
    const tag_t bent = ruled({{0, 20}, {5, 20}, {5, 30}});
    struct Case {
        const char* what;
        tag_t sheet;
        bool plane;
    } cases[] = {
        {"two faces in z = 20", flat, true},
        {"two faces at a right angle", bent, false},
    };
    for (const Case& c : cases) {
        const tag_t trim = feat(NX_FEATURE_TRIM_SHEET, {}, c.sheet);
        std::vector<Feat_struc> feats = records({trim});
        const int base = num_ents_;
        const Read r = read(&feats, trim);
        EXPECT_EQ(r.result, FEATURE_READ) << c.what << r.log;
        const std::vector<int> planes = slots_of_type(base, num_ents_, GCO_PLANE);
        ASSERT_EQ(planes.size(), 2u) << c.what;
        EXPECT_EQ(has(r.log, "<FEAT> : Face planes differ - continue with opensolid processing\n"),
                  !c.plane)
            << r.log;
        if (c.plane) {
            EXPECT_EQ(feats[0].gco_id, planes[0]) << c.what;
            expect_unmapped_but(base, num_ents_, planes[0], c.what);
        } else {
            EXPECT_EQ(feats[0].gco_id, num_ents_ - 1) << c.what;
            EXPECT_EQ(r.operation, 5) << c.what;
        }
    }
}

// A trimmed sheet trimming by its own faces: an invisible open solid of them, named by its
// first face's NX tag, and split 5.
TEST_F(Trim_Sheet_Feature, OwnFacesGiveAnInvisibleOpenSolidAndSplitFive)
{
    const tag_t sheet = sheet_of(face_at(body_, 0, 100));
    const tag_t trim = feat(NX_FEATURE_TRIM_SHEET, {}, sheet);
    std::vector<Feat_struc> feats = records({trim});
    const int base = num_ents_;
    const Read r = read(&feats, trim);
    EXPECT_EQ(r.result, FEATURE_READ) << r.log;
    EXPECT_EQ(r.operation, 5);
    const int id = num_ents_ - 1;
    EXPECT_EQ(feats[0].gco_id, id);
    const std::vector<int> faces = slots_of_type(base, id, GCO_FACE);
    ASSERT_EQ(faces.size(), 1u);
    expect_open_solid(id, base, slots_[static_cast<size_t>(faces[0])].he_id, "own faces");
    EXPECT_TRUE(has(r.log, "<FEAT> : Using trimmed sheet face(s) as trimming object\n")) << r.log;
    EXPECT_TRUE(
        has(r.log, "<FEAT> : Trim object is opensol at gco id " + std::to_string(id) + "\n"))
        << r.log;
}

// The one sheet body parent outside the trimmed body's features trims: its open solid carries
// the sheet's tag, and its last face's normal flag against the trimmed feature's last face's
// gives NEG (equal) or POS.
TEST_F(Trim_Sheet_Feature, ATrimmingSheetBodysNormalFlagGivesTheSplitSide)
{
    tag_t other = NULL_TAG;
    block(0, 0, 100, "10", "10", "10", &other);
    const int trimmed_flag = norm_dir_of(faces_of(body_).back());
    std::set<int> codes;
    for (const tag_t face : faces_of(other)) {
        const tag_t sheet = sheet_of(face);
        const tag_t sheet_feature = feat("SKIN", {}, sheet);
        const tag_t trim = feat(NX_FEATURE_TRIM_SHEET, {sheet_feature}, body_);
        std::vector<Feat_struc> feats = records({block_feature_, trim});
        const int base = num_ents_;
        const Read r = read(&feats, trim);
        EXPECT_EQ(r.result, FEATURE_READ) << r.log;
        const bool same = norm_dir_of(face) == trimmed_flag;
        EXPECT_EQ(r.operation, same ? 5 : 4);
        codes.insert(r.operation);
        EXPECT_TRUE(has(r.log, same ? "<FEAT> - NEG split\n" : "<FEAT> - POS split\n")) << r.log;
        EXPECT_TRUE(has(r.log, "is a SHEET_BODY and is NOT in the feat struc - assuming trim "
                               "body\n"))
            << r.log;
        EXPECT_TRUE(has(r.log, "<FEAT> - Face type : ")) << r.log;
        EXPECT_TRUE(has(r.log, "<FEAT> -  Face type : ")) << "the trimmed feature's faces";
        expect_open_solid(num_ents_ - 1, base, static_cast<int>(sheet), "a trimming sheet");
        EXPECT_EQ(feats[1].gco_id, num_ents_ - 1);
    }
    EXPECT_EQ(codes.size(), 2u) << "both sides met";
}

// A trimmed feature without faces of its own has no side to match: POS, split 4.
TEST_F(Trim_Sheet_Feature, ATrimmedFeatureWithoutFacesSplitsPositive)
{
    const tag_t sheet_feature = feat("SKIN", {}, sheet_of(face_at(body_, 2, 20)));
    const tag_t trim = feat(NX_FEATURE_TRIM_SHEET, {sheet_feature});
    std::vector<Feat_struc> feats = records({block_feature_, trim});
    const Read r = read(&feats, trim, 5);
    EXPECT_EQ(r.result, FEATURE_READ) << r.log;
    EXPECT_EQ(r.operation, 4);
    EXPECT_TRUE(
        has(r.log, "<FEAT> :  No of faces for TRIM_SHT feature " + std::to_string(trim) + " = 0\n"))
        << r.log;
    EXPECT_TRUE(has(r.log, "<FEAT> - POS split\n")) << r.log;
}

// A sheet body parent trims only as the one trim body: beside another sheet, or beside a
// feature of the trimmed body that trims, the trimmed feature's own faces trim (split 5).
TEST_F(Trim_Sheet_Feature, ASheetParentTrimsOnlyAsTheOneTrimBody)
{
    tag_t other = NULL_TAG;
    block(0, 0, 100, "10", "10", "10", &other);
    const tag_t first = feat("SKIN", {}, sheet_of(face_at(other, 2, 100)));
    const tag_t second = feat("SKIN", {}, sheet_of(face_at(other, 2, 110)));
    struct Case {
        const char* what;
        bool second_in_records;
    } cases[] = {{"two sheets outside", false}, {"a sheet and a trimming feature", true}};
    for (const Case& c : cases) {
        const tag_t trim = feat(NX_FEATURE_TRIM_SHEET, {first, second}, body_);
        std::vector<tag_t> history = {block_feature_, trim};
        if (c.second_in_records) history.insert(history.begin() + 1, second);
        std::vector<Feat_struc> feats = records(history);
        const int base = num_ents_;
        const Read r = read(&feats, trim);
        EXPECT_EQ(r.result, FEATURE_READ) << c.what << r.log;
        EXPECT_TRUE(has(r.log, "<FEAT> - Num of trim bodies = 2\n")) << r.log;
        EXPECT_FALSE(has(r.log, "assuming trim body")) << c.what;
        const std::vector<int> faces = slots_of_type(base, num_ents_, GCO_FACE);
        EXPECT_EQ(faces.size(), 6u) << c.what;
        expect_open_solid(num_ents_ - 1, base, slots_[static_cast<size_t>(faces[0])].he_id, c.what);
        EXPECT_EQ(r.operation, 5) << c.what;
    }
}

// A face whose kernel tag or read fails ends the read with FEATURE_READ_FAILED and the driver's
// split. What was read stays.
TEST_F(Trim_Sheet_Feature, AFaceThatCannotBeReadFailsWithTheDriversSplit)
{
    const tag_t sheet = sheet_of(face_at(body_, 2, 20));
    const tag_t trim = feat(NX_FEATURE_TRIM_SHEET, {}, sheet);
    std::vector<Feat_struc> feats = records({trim});
    // What one face takes, from a read with room.
    const Read full = read(&feats, trim);
    ASSERT_EQ(full.result, FEATURE_READ) << full.log;
    const int face_slots = num_ents_ - 1 - 1;
    const int ps = static_cast<int>(
        slots_[static_cast<size_t>(slots_of_type(1, num_ents_, GCO_FACE)[0])].he_id);
    struct Case {
        const char* what;
        const char* faults;
        int capacity;
        const char* message;
    } cases[] = {
        {"no kernel tag", "UF_PS_ask_ps_tag_of_object=ifail:947002@1", CAPACITY, nullptr},
        {"the face read runs out of room", "", 1 + face_slots - 1,
         "ERROR : -1 reading face via PS (ps tag = "},
    };
    for (const Case& c : cases) {
        for (int id = 1; id < CAPACITY; ++id) remove_gco_entity(slots_.data(), id);
        slots_.assign(CAPACITY, GCO_Data{});
        num_ents_ = 1;
        feats = records({trim});
        ASSERT_EQ(nx_inject_faults(c.faults), 0);
        const Read r = read(&feats, trim, TRIM_PRESET, c.capacity);
        ASSERT_EQ(nx_inject_faults(""), 0);
        EXPECT_EQ(r.result, FEATURE_READ_FAILED) << c.what << r.log;
        EXPECT_EQ(r.operation, TRIM_PRESET) << c.what;
        EXPECT_EQ(feats[0].gco_id, 0) << c.what;
        EXPECT_LE(num_ents_, c.capacity) << c.what;
        if (c.message != nullptr) {
            EXPECT_TRUE(has(r.log, c.message)) << c.what << " " << c.capacity << r.log;
        }
        if (c.capacity == 1 + face_slots - 1) {
            EXPECT_TRUE(has(r.log, "(ps tag = " + std::to_string(ps) + ")\n")) << r.log;
        }
    }
}

// A plane trims but no face was read: no side is known, and the split is 4 whatever came in.
TEST_F(Trim_Sheet_Feature, APlaneWithoutAFaceSlotGivesSplitFour)
{
    const double origin[3] = {0, 0, 10}, normal[3] = {0, 0, 1};
    tag_t plane = NULL_TAG;
    ASSERT_EQ(UF_MODL_create_plane(origin, normal, &plane), 0);
    const tag_t trim = feat(NX_FEATURE_TRIM_SHEET);
    references(trim, {plane}, {TRIM_TEXT});
    std::vector<Feat_struc> feats = records({trim});
    const Read r = read(&feats, trim, 5);
    EXPECT_EQ(r.result, FEATURE_READ) << r.log;
    EXPECT_EQ(r.operation, 4);
    EXPECT_EQ(feats[0].gco_id, -1);
    EXPECT_EQ(num_ents_, 1);
}

TEST_F(Trim_Sheet_Feature, ATrimWithoutItsRecordOrSlotsIsRefused)
{
    const tag_t trim = feat(NX_FEATURE_TRIM_SHEET);
    std::vector<Feat_struc> feats = records({trim});
    int operation = TRIM_PRESET, ps = 0;
    EXPECT_EQ(read_trim_sheet_feature(trim, LAYER, 1, feats.data(), 1, slots_.data(), CAPACITY,
                                      &num_ents_, &ps, 0, &operation),
              FEATURE_READ_FAILED);
    int past = CAPACITY + 1;
    EXPECT_EQ(read_trim_sheet_feature(trim, LAYER, 0, feats.data(), 1, slots_.data(), CAPACITY,
                                      &past, &ps, 0, &operation),
              FEATURE_READ_FAILED);
    EXPECT_EQ(operation, TRIM_PRESET);
}

} // namespace
