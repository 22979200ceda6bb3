// The tube and thicken creators: a tube of outer radius 5 along 100 mm (2500 pi mm3, diameters
// that NX names), three guides in one path blanked after, a sheet tube and two tubes through the
// dispatcher (the kernel's pipe; no body and a failed run), guides and tubes NX refuses; the
// thicken of a face's whole open solid and of a surface, and a base that is no sheet.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "gco/store/topology_records.h"
#include "nx/write/features/sweeps.h"
#include "nx/write/settings/nx_write_environment.h"
#include "tests/nx/write/features/sweep_features_test_support.h"
#include "tests/parasolid/convert/offset_test_support.h"
#include "tests/support/breps/sew_fixtures.h"

namespace {

using sweep_test::has;
using sweep_test::kPi;
using sweep_test::occurrences;

// Builds small GCO models in memory, runs the tube or thicken creator on one entity of them and
// compares what comes back with what the NX part then holds. The fixture calls a creator directly,
// or goes through the primitive dispatcher to show which failures are retried by the kernel.
// Results are checked on several sides: returned status, body tag, captured log, journal of NX
// calls, objects left in the part and the run's write status. Failures inside NX are forced by
// injected faults, and the journal is cleared just before a run whose NX calls are examined.
struct Made {
    // No test expects -99, so a creator that never ran cannot pass for a success or for the -1 of
    // a refusal.
    int status = -99;
    tag_t tag = NULL_TAG;
    std::string log;
};

// What the primitive writer gave for the primitive.
struct Dispatched {
    int status = -99;
    std::vector<tag_t> bodies;
    std::string log;
};

class Tube_Thicken : public sweep_test::Sweep_Test {
protected:
    Made tube(int id)
    {
        Made m;
        // The creator gets the address of a copy, so a count it changes does not reach the block's
        // own num_ents.
        int count = block().num_ents;
        m.log = messages(
            [&] { m.status = create_tube_feature_ug(block().gco_data, &count, id, &m.tag); });
        return m;
    }
    // The model is a parameter here because the sheets live in a Sheet_Model's own block, not in
    // the fixture's.
    Made thicken(GCO_Block& model, int id)
    {
        Made m;
        int count = model.num_ents;
        m.log = messages(
            [&] { m.status = create_thicken_feature_ug(model.gco_data, &count, id, &m.tag); });
        return m;
    }
    Dispatched dispatch(GCO_Block& model, int id)
    {
        Dispatched d;
        // The dispatcher is told which entity to build through the first operand of the fixture's
        // shared record, so each dispatch overwrites the last id.
        record_.operands[0] = id;
        char label[CSG_LABEL_SIZE] = "", name[CSG_FEATURE_NAME_SIZE] = "";
        int count = 0, entity_count = model.num_ents;
        // Starts null with a count of 0: when no body is made the list stays empty and the free
        // below does nothing.
        tag_t* tags = nullptr;
        d.log = messages([&] {
            d.status = wr_primitive_ug(model.gco_data, &entity_count, &record_, 0, label, name,
                                       &count, &tags);
        });
        for (int i = 0; i < count; ++i) d.bodies.push_back(tags[i]);
        // Only the array of tags is released, after its values are copied; the bodies stay in the
        // part for the test to measure.
        std::free(tags);
        return d;
    }
    // At the default length the volume is pi x 5 x 5 x 100 = 2500 pi, the figure the tests compare
    // with.
    int rod(double length = 100) { return add_pipe({add_line({0, 0, 0}, {0, 0, length})}, 5); }
    static int body_type(tag_t body)
    {
        int type = 0;
        // Not an ASSERT, since gtest's fatal checks need a function that returns void; a failed
        // ask is recorded and the type stays as it was.
        EXPECT_EQ(UF_MODL_ask_body_type(body, &type), 0);
        return type;
    }
};

// An open solid of two squares side by side (one 20 x 10 sheet), and an offset of the face
// given in its block.
struct Sheet_Model {
    brep_fixtures::Brep_Model m;
    std::vector<int> faces;
    int solid = 0;
    Sheet_Model()
    {
        sew_fixtures::Sheet_Builder s(&m, true);
        // The squares span x 0 to 10 and 10 to 20, so they meet along x = 10 and the solid made
        // from both is one 20 x 10 sheet.
        for (double x : {0.0, 10.0})
            faces.push_back(s.polygon({{x, 0, 0}, {x + 10, 0, 0}, {x + 10, 10, 0}, {x, 10, 0}},
                                      sew_fixtures::origin(), sew_fixtures::x_axis(),
                                      sew_fixtures::y_axis(), sew_fixtures::Curve_Kind::string,
                                      false));
        solid = s.body(faces, GCO_OPEN_SOLID);
        s.finish();
    }
    // Appends a record to the block and returns its id. The block keeps the pointer itself, so the
    // caller must not free the record afterwards.
    int add(int type, void* record)
    {
        GCO_Block& b = m.block;
        if (b.num_ents >= b.max_ents) {
            EXPECT_EQ(expand_gco_block(&b, 16), 0);
        }
        // The old count becomes the id, so an entity's id is also its index in gco_data.
        const int id = b.num_ents++;
        // Taken only after the block has grown, because growing may move the array and leave an
        // earlier reference dangling.
        GCO_Data& s = b.gco_data[id];
        s.header = create_entity_header(GCO_HEADER_FULL, type, 1, GCO_REALM_MODEL, 'y', 'y', 'n');
        s.entity = record;
        s.he_id = id;
        s.tg_id = GCO_ID_NONE;
        return id;
    }
    int offset(int base, double offset1, double offset2 = 0)
    {
        GCO_Psol* psol = create_psol(GCO_FEATURE_FULL, PSOL_OFFSET);
        // Each offset is stored as a number and as its text. Sixteen significant digits with sign,
        // point and exponent take at most 23 characters, so 32 is enough.
        char t1[32], t2[32];
        std::snprintf(t1, sizeof t1, "%.16g", offset1);
        std::snprintf(t2, sizeof t2, "%.16g", offset2);
        GCO_Feature_Info* fi = create_feature_info(GCO_MODE_EMPTY);
        psol->prim.record = create_pofst(GCO_FEATURE_FULL, fi, base, Feature_Value{offset1, t1},
                                         Feature_Value{offset2, t2});
        free_feature_info(&fi);
        return add(GCO_PSOL, psol);
    }
};

// ---- tubes

TEST_F(Tube_Thicken, ATubeOfRadiusFiveAlongOneHundredIsItsCylinderWithDiametersNXNames)
{
    const Made m = tube(rod());
    ASSERT_EQ(m.status, 0) << m.log;
    ASSERT_NE(m.tag, NULL_TAG);
    EXPECT_EQ(body_type(m.tag), NX_BODY_TYPE_SOLID) << "the body, not the feature";
    EXPECT_NEAR(volume_mm3(m.tag), 2500 * kPi, 1e-2);
    const std::vector<tag_t> cables = features_of(NX_TUBE_NAME);
    ASSERT_EQ(cables.size(), 1u);
    std::vector<double> values;
    for (const Expression& e : expressions_of(cables[0])) {
        values.push_back(e.value);
        // For a text such as "p6=10" this gives "p6".
        const std::string name = e.text.substr(0, e.text.find('='));
        EXPECT_FALSE(name.empty()) << e.text;
    }
    // Outer diameter 2 x 5 = 10 first, then an inner diameter of 0 for a solid tube.
    EXPECT_EQ(values, (std::vector<double>{10, 0}));
    EXPECT_EQ(run_status.write_status, 0);
}

TEST_F(Tube_Thicken, ThreeGuidesAreOnePathOfOneTubeBlankedAfter)
{
    const std::vector<int32_t> guides =
        add_lines({{{0, 0, 0}, {0, 0, 40}, {30, 0, 40}, {30, 30, 40}}});
    // Under KWL_DEBUG each guide is traced and named after its tag.
    const auto saved_debug = progress_log.debug_on;
    progress_log.debug_on = 1;
    nx_write_environment.debug = true;
    const Made m = tube(add_pipe(guides, 2, 1));
    // Both flags go back before the first ASSERT, which would leave the test at once and keep
    // debugging on for the tests that follow.
    nx_write_environment.debug = false;
    progress_log.debug_on = saved_debug;
    ASSERT_EQ(m.status, 0) << m.log;
    ASSERT_EQ(features_of(NX_TUBE_NAME).size(), 1u);
    const std::vector<tag_t> lines = objects(UF_line_type);
    ASSERT_EQ(lines.size(), 3u);
    // Index i serves both as the guide's number in the log and as the place in the list, so the
    // lines must be listed in guide order.
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_TRUE(blanked(lines[i]));
        const std::string tag = std::to_string(static_cast<int>(lines[i]));
        EXPECT_TRUE(
            has(m.log, "<FEAT> - Guide curve " + std::to_string(i) + " - tag id " + tag + "\n"))
            << m.log;
        char name[UF_OBJ_NAME_BUFSIZE] = "";
        UF_OBJ_ask_name(lines[i], name);
        EXPECT_EQ(std::string(name), "ENT" + tag);
    }
    // An annulus of radii 2 and 1 along 100 mm, less what the corners leave out or count twice:
    // within a few per cent of 300 pi.
    EXPECT_NEAR(volume_mm3(m.tag), 300 * kPi, 0.05 * 300 * kPi);
}

TEST_F(Tube_Thicken, ASheetTubeIsDeletedAndTheDispatcherBuildsTheKernelPipe)
{
    const int id = rod();
    // The tube itself is sound; only the answer about its body type is changed, which makes the
    // creator take it for a sheet.
    ASSERT_EQ(nx_inject_faults("UF_MODL_ask_body_type=answer:5602@1"), 0);
    const Dispatched d = dispatch(block(), id);
    EXPECT_TRUE(has(d.log, "ERROR : Sheet body created as Tube/Cable Feature\n"
                           "ERROR : Tube/Cable primitive processing will be used for this "
                           "feature\n"))
        << d.log;
    EXPECT_TRUE(features_of(NX_TUBE_NAME).empty());
    ASSERT_EQ(d.status, 0) << d.log;
    ASSERT_EQ(d.bodies.size(), 1u);
    EXPECT_EQ(objects(UF_solid_type), d.bodies) << "the kernel's pipe alone";
    EXPECT_NEAR(volume_mm3(d.bodies[0]), 2500 * kPi, 1e-2);
    // The status is 0 because the kernel's pipe was built, yet the run still records that the tube
    // feature failed.
    EXPECT_EQ(run_status.write_status, 1);
}

// The fallback belongs to the dispatcher: the creator on its own only reports -1 and hands back no
// body.
TEST_F(Tube_Thicken, TheSheetTubeAloneAnswersMinusOne)
{
    const int id = rod();
    ASSERT_EQ(nx_inject_faults("UF_MODL_ask_body_type=answer:5602@1"), 0);
    const Made m = tube(id);
    EXPECT_EQ(m.status, -1);
    EXPECT_EQ(m.tag, NULL_TAG);
}

TEST_F(Tube_Thicken, TwoTubesGiveNoBodyAndTheRunDoesNotEndAsASuccess)
{
    const int id = rod();
    ASSERT_EQ(nx_inject_faults("UF_MODL_create_tube=answer:2@1"), 0);
    const Made m = tube(id);
    // Unlike the -1 of a sheet tube, a 0 gives the dispatcher no reason to retry, so only the log
    // and the write status tell that the body is lacking.
    EXPECT_EQ(m.status, 0);
    EXPECT_EQ(m.tag, NULL_TAG);
    EXPECT_TRUE(has(m.log, "ERROR : more than 1 Extruded solid created\n")) << m.log;
    EXPECT_EQ(run_status.write_status, RUN_STATUS_FAILED);
    // Through the dispatcher: no kernel retry, no body, and still a failed run.
    run_status.write_status = 0;
    ASSERT_EQ(nx_inject_faults("UF_MODL_create_tube=answer:2@1"), 0);
    const Dispatched d = dispatch(block(), rod(50));
    EXPECT_EQ(d.status, 0) << d.log;
    EXPECT_TRUE(d.bodies.empty());
    EXPECT_EQ(occurrences(d.log, "ERROR : more than 1 Extruded solid created\n"), 1) << d.log;
    EXPECT_EQ(run_status.write_status, RUN_STATUS_FAILED);
}

TEST_F(Tube_Thicken, AGuideThatCannotBeWrittenFailsBeforeTheTubeAndStaysShown)
{
    const int good = add_line({0, 0, 0}, {0, 0, 10});
    // The good guide comes first, so one line is already in the part when id 5000, which the block
    // does not hold, is reached.
    const int id = add_pipe({good, 5000}, 1);
    nx_journal_clear();
    const Made m = tube(id);
    EXPECT_EQ(m.status, -1);
    EXPECT_EQ(m.tag, NULL_TAG);
    EXPECT_FALSE(has(nx_journal_text(), "UF_MODL_create_tube"));
    const std::vector<tag_t> lines = objects(UF_line_type);
    ASSERT_EQ(lines.size(), 1u);
    // Guides are blanked only once the tube has been attempted, so a failure before that leaves
    // the line visible.
    EXPECT_FALSE(blanked(lines[0]));
    // No guides at all: nothing asked of NX.
    const Made none = tube(add_pipe({}, 1));
    EXPECT_EQ(none.status, -1);
    EXPECT_TRUE(has(none.log, "has no guide curves")) << none.log;
}

TEST_F(Tube_Thicken, ATubeNXRefusesIsReportedTwiceAndFailsTheWrite)
{
    const int id = rod();
    ASSERT_EQ(nx_inject_faults("UF_MODL_create_tube=ifail:947003@1"), 0);
    const Made m = tube(id);
    EXPECT_EQ(m.status, 947003);
    EXPECT_TRUE(has(m.log, "ERROR : UF_MODL_create_tube - ")) << m.log;
    EXPECT_TRUE(has(m.log, "ERROR : Creating Tube/Cable - ")) << m.log;
    EXPECT_EQ(run_status.write_status, 1);
    // The attempt was made, so the guides are blanked even though NX refused the tube.
    for (tag_t l : objects(UF_line_type)) EXPECT_TRUE(blanked(l));
}

TEST_F(Tube_Thicken, ATubeWhoseBodyNXCannotGiveFailsTheWriteWithNXsStatus)
{
    const int id = rod();
    ASSERT_EQ(nx_inject_faults("UF_MODL_ask_feat_body=ifail:947010@1"), 0);
    const Made m = tube(id);
    EXPECT_EQ(m.status, 947010);
    EXPECT_EQ(m.tag, NULL_TAG);
    EXPECT_TRUE(has(m.log, "ERROR : Failure to ask feature body - ")) << m.log;
    EXPECT_EQ(run_status.write_status, 1);
}

TEST_F(Tube_Thicken, DiametersNXCannotMakeFailTheTubeBeforeItIsAsked)
{
    const int id = rod();
    ASSERT_EQ(nx_inject_faults("UF_MODL_create_exp_tag=ifail:947009@1+"), 0);
    nx_journal_clear();
    const Made m = tube(id);
    EXPECT_EQ(m.status, -1);
    EXPECT_TRUE(has(m.log, "ERROR : no diameter expressions for Tube/Cable\n")) << m.log;
    EXPECT_FALSE(has(nx_journal_text(), "UF_MODL_create_tube"));
    EXPECT_EQ(run_status.write_status, 1);
}

// ---- thickened sheets

TEST_F(Tube_Thicken, AnOffsetOnAFaceThickensTheWholeOpenSolid)
{
    Sheet_Model s;
    // The base is one 10 x 10 face; thickening that face alone would give 200, not the 400
    // expected below.
    const int id = s.offset(s.faces[0], 2);
    const Made m = thicken(s.m.block, id);
    ASSERT_EQ(m.status, 0) << m.log;
    ASSERT_NE(m.tag, NULL_TAG);
    char* kind = nullptr;
    ASSERT_EQ(nx_feature_kind(m.tag, &kind), 0);
    EXPECT_STREQ(kind, "THICKEN_SHEET");
    // The name was allocated by NX and has to be released with its own free function.
    UF_free(kind);
    // Both squares: 20 x 10 x 2.
    EXPECT_NEAR(volume_mm3(m.tag), 400, 1e-3);
}

TEST_F(Tube_Thicken, AnOffsetOnASurfaceThickensItsBsurface)
{
    Sheet_Model s;
    const int surface = s.add(GCO_PSURFACE, offset_test::flat_patch(10, 0));
    const Made m = thicken(s.m.block, s.offset(surface, 1, 1));
    ASSERT_EQ(m.status, 0) << m.log;
    // The two offsets add up: 100 mm2 x (1 + 1) = 200, where a single offset would give 100.
    EXPECT_NEAR(volume_mm3(m.tag), 200, 1e-3);
}

TEST_F(Tube_Thicken, AnOffsetOfNoSheetFailsWithoutNXAndTheDispatcherRetriesThroughTheKernel)
{
    Sheet_Model s;
    const double o[3] = {0, 0, 0}, u[3] = {1, 0, 0}, v[3] = {0, 1, 0};
    const int plane = s.add(GCO_PLANE, create_plane(GCO_PLANE_FULL, 0.0, 0.0, 1.0, 0.0, o, u, v));
    // An entity of the wrong type, an id past the end of the block and a negative id must all be
    // turned down before any NX call.
    for (int base : {plane, 9999, -1}) {
        SCOPED_TRACE(base);
        const int id = s.offset(base, 1);
        nx_journal_clear();
        const Made m = thicken(s.m.block, id);
        EXPECT_EQ(m.status, -1);
        EXPECT_EQ(m.tag, NULL_TAG);
        EXPECT_FALSE(has(nx_journal_text(), "UF_")) << nx_journal_text();
    }
    const Dispatched d = dispatch(s.m.block, s.offset(plane, 1));
    // Only the retry is checked, not whether the kernel can make anything of a plane.
    EXPECT_TRUE(has(d.log, "INFO : Retrying using Parasolid")) << d.log;
}

TEST_F(Tube_Thicken, AThickenNXRefusesLeavesNoSheetBehind)
{
    Sheet_Model s;
    // The base is the solid's own id this time, not one of its faces.
    const int id = s.offset(s.solid, 2);
    ASSERT_EQ(nx_inject_faults("UF_MODL_create_thicken_sheet=ifail:947004@1"), 0);
    const Made m = thicken(s.m.block, id);
    EXPECT_EQ(m.status, 947004);
    EXPECT_EQ(m.tag, NULL_TAG);
    EXPECT_TRUE(has(m.log, "ERROR : Failure to create thicken sheet feature - ")) << m.log;
    EXPECT_TRUE(objects(UF_solid_type).empty());
    int bodies = 0;
    // A null tag asks the cycle for the first object, and NX gives a null tag again after the last
    // one.
    tag_t body = NULL_TAG;
    while (UF_OBJ_cycle_objs_in_part(part_, UF_solid_type, &body) == 0 && body != NULL_TAG)
        ++bodies;
    EXPECT_EQ(bodies, 0) << "the sheet written for the thicken is gone";
}

} // namespace
