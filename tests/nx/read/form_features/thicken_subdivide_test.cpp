// Thickened sheets into offset primitives of the sheet's open solid: the slot an earlier read
// left is taken (not read again) and serves the primitive; a sheet that reads as a closed brep
// makes nothing; parameters NX does not give; the feature's expressions, or NX's texts when it
// has fewer. SUBDIVIDE_FACE features: their faces read, no primitive, nothing brought back.
#include "tests/nx/read/form_features/face_operations_fixture.h"

#include <cstdio>

#include "gco/store/topology_records.h"
#include "nx/read/bodies/ps_bodies.h"
#include "platform/nx/nx_session.h"

using namespace face_operations_test;

namespace {

class Thicken_Subdivide : public Face_Operation_Test {
protected:
    // A sheet body (a line swept along z) thickened by the two texts.
    tag_t thickened(const char* first, const char* second, tag_t* sheet_body)
    {
        *sheet_body = sheet();
        tag_t f = NULL_TAG;
        EXPECT_EQ(
            UF_MODL_create_thicken_sheet(*sheet_body, text(first), text(second), UF_NULLSIGN, &f),
            0);
        return f;
    }
    // The body read through the kernel as the body pass reads it; its slot.
    int read_body(tag_t body)
    {
        int merge = 0;
        EXPECT_EQ(RD_ps_solid_UG(body, LAYER, m_.slots(), ROOM, &m_.block.num_ents, &merge, 0), 0);
        for (int id = 0; id < m_.block.num_ents; ++id)
            if (m_.slot(id).he_id == static_cast<int>(body)) return id;
        return -1;
    }
    int thicken(std::vector<Feat_struc>& feat, int idx, std::string* log, int capacity = ROOM)
    {
        int ps_status = 0;
        int result = 0;
        *log = messages([&] {
            result =
                read_thicken_sheet_feature(feat[static_cast<size_t>(idx)].ug_tag, LAYER, idx,
                                           feat.data(), static_cast<int>(feat.size()), m_.slots(),
                                           capacity, &m_.block.num_ents, &ps_status, 0);
        });
        return result;
    }
    int breps_from(int first)
    {
        int n = 0;
        for (int id = first; id < m_.block.num_ents; ++id)
            if (m_.slot(id).header != nullptr &&
                (m_.slot(id).header->entity_type == GCO_BREP ||
                 m_.slot(id).header->entity_type == GCO_OPEN_SOLID))
                ++n;
        return n;
    }
};

} // namespace

// The sheet read before it was thickened: its open solid's slot is the offset's and is marked
// serving; the body is not read again. The texts are the feature's expressions', NX's
// parameter text where the feature has no expression for it ("0.5" makes none).
TEST_F(Thicken_Subdivide, AThickenedSheetIsAnOffsetOfTheSheetReadBefore)
{
    const struct {
        const char* first;
        const char* second;
        double values[2];
    } cases[] = {{"w=1", "0.5", {1, 0.5}}, {"w=1", "v=0.25", {1, 0.25}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.second);
        fresh_part();
        const tag_t body0 = sheet();
        const int sheet_slot = read_body(body0);
        ASSERT_GT(sheet_slot, 0);
        ASSERT_EQ(m_.slot(sheet_slot).header->entity_type, GCO_OPEN_SOLID);
        EXPECT_NE(m_.slot(sheet_slot).header->usage, 'g');
        tag_t f = NULL_TAG;
        ASSERT_EQ(
            UF_MODL_create_thicken_sheet(body0, text(c.first), text(c.second), UF_NULLSIGN, &f), 0);
        std::vector<Feat_struc> feat = records({f});
        const int first = m_.block.num_ents;
        std::string log;
        ASSERT_EQ(thicken(feat, 0, &log), FEATURE_READ) << log;
        const int prim = m_.block.num_ents - 1;
        const GCO_Psol* psol = psol_at(prim, f, PSOL_OFFSET);
        ASSERT_NE(psol, nullptr);
        const GCO_Pofst& offset = *psol->prim.pofst;
        EXPECT_EQ(offset.ref_id, sheet_slot);
        EXPECT_DOUBLE_EQ(offset.offset1, c.values[0]);
        EXPECT_STREQ(offset.offset1_exp, c.first);
        EXPECT_DOUBLE_EQ(offset.offset2, c.values[1]);
        EXPECT_STREQ(offset.offset2_exp, c.second);
        EXPECT_EQ(offset.feature_info->num_faces, 0);
        EXPECT_EQ(m_.slot(sheet_slot).header->usage, 'g');
        EXPECT_EQ(feat[0].gco_id, prim);
        EXPECT_EQ(breps_from(first), 0);
        EXPECT_FALSE(has(log, "processing sheet body_id")) << log;
    }
}

// Not read before, the sheet's body (thickened in place, the same tag) reads as a closed brep:
// no offset is made and the reader answers -1.
TEST_F(Thicken_Subdivide, ASheetThatReadsClosedMakesNoOffset)
{
    tag_t body0 = NULL_TAG;
    const tag_t f = thickened("1", "0.5", &body0);
    std::vector<Feat_struc> feat = records({f});
    const int first = m_.block.num_ents;
    std::string log;
    EXPECT_EQ(thicken(feat, 0, &log), FEATURE_READ_PARTLY) << log;
    EXPECT_TRUE(has(log, "<FEAT> -     processing sheet body_id (" +
                             std::to_string(static_cast<int>(body0)) + ") into gco\n"))
        << log;
    char line[96];
    std::snprintf(line, sizeof line, "<FEAT> - ERROR - invalid type (%d) for sheet tag %d\n",
                  GCO_BREP, static_cast<int>(body0));
    EXPECT_TRUE(has(log, line)) << log;
    EXPECT_EQ(psols_from(first), 0);
    EXPECT_EQ(breps_from(first), 1);
}

// Parameters NX does not give: no primitive, -2 without children and -99 with one, as every
// other reader (never 0, which would count the sheet as thickened). Texts it leaves null: "0.0".
TEST_F(Thicken_Subdivide, AThickenWithoutItsParametersIsSkippedOrItsHistoryGivenUp)
{
    for (const bool child : {false, true}) {
        SCOPED_TRACE(child);
        fresh_part();
        tag_t body0 = NULL_TAG;
        const tag_t f = thickened("1", "0.5", &body0);
        std::vector<Feat_struc> feat = records({f});
        if (child) feat[0].child_tags = {f};
        ASSERT_EQ(nx_inject_faults("UF_MODL_ask_thicken_sheet_parms=ifail:7@1"), 0);
        const int first = m_.block.num_ents;
        std::string log;
        const int result = thicken(feat, 0, &log);
        nx_clear_faults();
        EXPECT_EQ(result, child ? FEATURE_HISTORY_ABANDON : FEATURE_READ_FAILED) << log;
        EXPECT_TRUE(has(log, "<FEAT> - Error obtaining THICKEN_SHEET parameters for entity"));
        EXPECT_EQ(psols_from(first), 0);
    }
    fresh_part();
    const tag_t body0 = sheet();
    read_body(body0);
    tag_t f = NULL_TAG;
    ASSERT_EQ(UF_MODL_create_thicken_sheet(body0, text("1"), text("0.5"), UF_NULLSIGN, &f), 0);
    std::vector<Feat_struc> feat = records({f});
    ASSERT_EQ(nx_inject_faults("UF_MODL_ask_thicken_sheet_parms=answer:0@1"), 0);
    std::string log;
    const int result = thicken(feat, 0, &log);
    nx_clear_faults();
    ASSERT_EQ(result, FEATURE_READ) << log;
    const GCO_Psol* psol = psol_at(m_.block.num_ents - 1, f, PSOL_OFFSET);
    ASSERT_NE(psol, nullptr);
    EXPECT_EQ(psol->prim.pofst->offset1, 0.0);
    EXPECT_STREQ(psol->prim.pofst->offset1_exp, "0.0");
    EXPECT_EQ(psol->prim.pofst->offset2, 0.0);
    EXPECT_STREQ(psol->prim.pofst->offset2_exp, "0.0");
}

// A full block: nothing read, nothing written at or past it.
TEST_F(Thicken_Subdivide, AThickenFindsNoRoom)
{
    tag_t body0 = NULL_TAG;
    const tag_t f = thickened("1", "0.5", &body0);
    std::vector<Feat_struc> feat = records({f});
    const int full = m_.block.num_ents;
    std::string log;
    EXPECT_EQ(thicken(feat, 0, &log, full), FEATURE_READ_FAILED) << log;
    EXPECT_EQ(m_.block.num_ents, full);
    EXPECT_EQ(m_.slot(full).header, nullptr);
}

// A subdivided face: its FACE_REF face read, its parameters traced, no primitive; the reader
// made no roll-back, so a record still marked suppressed is left so and nothing is brought
// back. Without references -1; without its parameters 0.
TEST_F(Thicken_Subdivide, ASubdividedFaceIsReadForItsFacesOnly)
{
    enum Data { FULL, NO_REFERENCES, NO_PARAMETERS };
    const struct {
        const char* name;
        Data data;
        int result;
        const char* line;
    } cases[] = {
        {"read", FULL, FEATURE_READ,
         "<FEAT> -   face_tag = %d, proj_type = 1 proj_vec = (0.000000 0.000000 1.000000)\n"},
        {"no references", NO_REFERENCES, FEATURE_READ_PARTLY,
         "<FEAT> - Error getting parent refs for SUBDIVIDE_FACE\n"},
        {"no parameters", NO_PARAMETERS, FEATURE_READ,
         "<FEAT> - Error obtaining SUBDIVIDE_FACE parameters for entity %d\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fresh_part();
        debug_on();
        const tag_t box = block();
        const tag_t top = face_at(2, 20);
        const tag_t curve = line(0, 25, 20, 100, 25, 20);
        const tag_t f = feat(NX_FEATURE_SUBDIVIDE_FACE, {box}, body_);
        if (c.data != NO_REFERENCES) references(f, {top}, {" Face  from SUBDIV(2)"});
        const double up[3] = {0, 0, 1};
        if (c.data != NO_PARAMETERS) {
            ASSERT_EQ(nx_set_subdiv_face_data(f, top, &curve, 1, 1, up), 0);
        }
        std::vector<Feat_struc> records_ = records({box, f});
        records_[1].suppressed = 1;
        const int first = m_.block.num_ents;
        std::string log;
        const std::string journal = journal_of(
            [&] { EXPECT_EQ(read(read_subdivide_face_feature, records_, 1, &log), c.result); });
        char want[160];
        std::snprintf(want, sizeof want, c.line,
                      static_cast<int>(c.data == NO_PARAMETERS ? f : top));
        EXPECT_TRUE(has(log, want)) << log;
        EXPECT_EQ(psols_from(first), 0);
        EXPECT_EQ(calls(journal, "UF_MODL_unsuppress_feature"), 0);
        EXPECT_EQ(calls(journal, "UF_MODL_suppress_feature"), 0);
        EXPECT_EQ(records_[1].suppressed, 1);
        if (c.data == NO_REFERENCES) continue;
        int faces = 0;
        for (int id = first; id < m_.block.num_ents; ++id)
            if (m_.slot(id).header != nullptr && m_.slot(id).header->entity_type == GCO_FACE)
                ++faces;
        EXPECT_EQ(faces, 1);
        if (c.data == FULL) {
            EXPECT_TRUE(has(log, "<FEAT> -  No. of curves = 1\n")) << log;
        }
    }
    nx_reader_environment.debug = false;
}

// A slot of the sheet that holds an open solid whose first face has no surface: the feature's
// record names the slot, no offset is made, -1.
TEST_F(Thicken_Subdivide, ASheetWithoutASurfaceMakesNoOffset)
{
    tag_t body0 = NULL_TAG;
    const tag_t f = thickened("1", "0.5", &body0);
    const int face = m_.add(GCO_FACE, create_face(GCO_FACE_FULL, 0, 0, 0, 0, 1));
    const int32_t counts[1] = {1}, faces[1] = {face};
    const int solid = m_.add(GCO_OPEN_SOLID, create_bsolid(GCO_BSOLID_FULL, 1, 1, counts, faces),
                             GCO_REALM_MODEL, 0, static_cast<int>(body0));
    std::vector<Feat_struc> feat = records({f});
    const int first = m_.block.num_ents;
    std::string log;
    EXPECT_EQ(thicken(feat, 0, &log), FEATURE_READ_PARTLY) << log;
    char line[96];
    std::snprintf(line, sizeof line, "<FEAT> - ERROR - unable to find surface for sheet tag %d\n",
                  static_cast<int>(body0));
    EXPECT_TRUE(has(log, line)) << log;
    EXPECT_EQ(feat[0].gco_id, solid);
    EXPECT_EQ(psols_from(first), 0);
    EXPECT_EQ(breps_from(first), 0);
}

// Read alone: the references are asked (a thickened sheet needs them) but no face is read and
// nothing suppressed; the offset is made without touching a record. Without references (NX
// refuses them) it is not made: -1.
TEST_F(Thicken_Subdivide, AThickenAloneAndWithoutReferences)
{
    const tag_t body0 = sheet();
    const int sheet_slot = read_body(body0);
    tag_t f = NULL_TAG;
    ASSERT_EQ(UF_MODL_create_thicken_sheet(body0, text("1"), text("0.5"), UF_NULLSIGN, &f), 0);
    const int first = m_.block.num_ents;
    std::string log;
    const std::string journal = journal_of([&] {
        nx_reader_state.single_feature_mode = 1;
        int ps_status = 0;
        log = messages([&] {
            EXPECT_EQ(read_thicken_sheet_feature(f, LAYER, 0, nullptr, 0, m_.slots(), ROOM,
                                                 &m_.block.num_ents, &ps_status, 0),
                      FEATURE_READ);
        });
        nx_reader_state.single_feature_mode = 0;
    });
    EXPECT_EQ(calls(journal, "UF_MODL_suppress_feature"), 0);
    EXPECT_EQ(m_.block.num_ents, first + 1) << "the offset only, no face read";
    const GCO_Psol* psol = psol_at(first, f, PSOL_OFFSET);
    ASSERT_NE(psol, nullptr);
    EXPECT_EQ(psol->prim.pofst->ref_id, sheet_slot);

    std::vector<Feat_struc> feat = records({f});
    ASSERT_EQ(nx_inject_faults("UF_MODL_ask_references_of_features=ifail:7@1"), 0);
    const int before = m_.block.num_ents;
    const int result = thicken(feat, 0, &log);
    nx_clear_faults();
    EXPECT_EQ(result, FEATURE_READ_PARTLY) << log;
    EXPECT_TRUE(has(log, "<FEAT> - Error getting parent sheet body tag for THICKEN_SHEET\n"));
    EXPECT_EQ(m_.block.num_ents, before);
}
