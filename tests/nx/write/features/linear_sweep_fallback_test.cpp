// The linear sweep writer when NX gives no solid: a sheet from the sketched profile is deleted and
// the profile extruded again from bare curves, and a profile of pcurves alone is written as a
// B-rep solid from its pcurves as the model held them (the mended lines given back), with the
// primitive's usage kept; a profile of lines has no such route.
#include "tests/nx/write/features/linear_sweep_test_support.h"

namespace {

using linear_sweep_test::Curves;
using linear_sweep_test::has;
using linear_sweep_test::Linear_Sweep_Test;
using linear_sweep_test::occurrences;
using linear_sweep_test::Prism;
using linear_sweep_test::Written;

constexpr const char* SHEET = "ERROR : Sheet body created as Extruded Feature\n";
constexpr const char* RETRY = "INFO : Removing sketch and retrying\n";
constexpr const char* FALLBACK = "ERROR : Parasolid processing will be used for this feature\n";
constexpr const char* VIA_PARASOLID =
    "INFO : Linear sweep solid successfully created via Parasolid\n";

class Linear_Sweep_Fallback : public Linear_Sweep_Test {
protected:
    // The 10 x 10 square extruded 30 (volume 3000), of lines or pcurves.
    int square_prism(Curves kind)
    {
        Prism p;
        p.solids = {square(0, 0, 10, 0, kind)};
        p.end = 30;
        return add_prism(p);
    }
    int live_features()
    {
        int n = 0;
        for (tag_t f : objects_of(UF_feature_type)) {
            char* name = nullptr;
            if (UF_MODL_ask_feat_name(f, &name) == 0 && name != nullptr &&
                std::string(name).rfind("EXTRUDED", 0) == 0)
                ++n;
            UF_free(name);
        }
        return n;
    }
};

// A body NX cannot rate as a solid counts as a sheet: the feature goes, the sketch is given up,
// and the curves made again are extruded bare.
TEST_F(Linear_Sweep_Fallback, ASheetFromTheSketchIsRetriedOnceFromBareCurves)
{
    const int id = square_prism(Curves::lines);
    ASSERT_EQ(nx_inject_faults("UF_MODL_ask_body_type=ifail:947004@1"), 0);
    const Written w = write(id, CSG_UNION);
    ASSERT_EQ(w.status, 0) << w.log;
    ASSERT_EQ(w.objects.size(), 1u);
    EXPECT_NEAR(volume_of(w.objects[0]), 3000, 1e-3);
    EXPECT_EQ(occurrences(w.log, SHEET), 1) << w.log;
    EXPECT_EQ(occurrences(w.log, RETRY), 1) << w.log;
    EXPECT_LT(w.log.find(SHEET), w.log.find(RETRY));
    EXPECT_FALSE(has(w.log, FALLBACK)) << w.log;
    EXPECT_EQ(live_features(), 1) << "the sheet's feature is deleted";
    EXPECT_TRUE(objects_of(UF_sketch_type).empty());
    EXPECT_EQ(objects_of(UF_line_type).size(), 4u) << "the first curves go with their sketch";
    EXPECT_EQ(run_status.write_status, RUN_STATUS_FAILED) << "the sheet is reported";
    EXPECT_EQ(w.operation, CSG_UNION);
}

// A sketch NX refuses leaves the bare curves as the profile; a sheet then has no sketch to give
// up.
TEST_F(Linear_Sweep_Fallback, ARefusedSketchLeavesTheBareCurves)
{
    const int id = square_prism(Curves::lines);
    ASSERT_EQ(nx_inject_faults("UF_SKET_create_sketch=ifail:947004@1"), 0);
    const Written w = write(id);
    nx_clear_faults();
    ASSERT_EQ(w.status, 0) << w.log;
    EXPECT_TRUE(has(w.log, "Error creating sketch from curves - using curves\n")) << w.log;
    EXPECT_NEAR(volume_of(w.objects[0]), 3000, 1e-3);
    EXPECT_TRUE(objects_of(UF_sketch_type).empty());

    const int sheet = square_prism(Curves::lines);
    ASSERT_EQ(nx_inject_faults("UF_SKET_create_sketch=ifail:947004@1;"
                               "UF_MODL_ask_body_type=ifail:947004@1"),
              0);
    const Written again = write(sheet);
    EXPECT_EQ(again.status, -1);
    EXPECT_EQ(occurrences(again.log, SHEET), 1) << again.log;
    EXPECT_FALSE(has(again.log, RETRY)) << again.log;
}

// One contour solid of two failing: the attempt fails, the first one's feature is deleted with
// the sketch, and both are made again from bare curves.
TEST_F(Linear_Sweep_Fallback, APartlyFailedAttemptIsMadeAgainFromBareCurves)
{
    Prism p;
    p.solids = {square(0, 0, 10), square(20, 0, 10)};
    p.end = 30;
    const int id = add_prism(p);
    ASSERT_EQ(nx_inject_faults("UF_MODL_create_extrusion=ifail:947004@2"), 0);
    const Written w = write(id);
    ASSERT_EQ(w.status, 0) << w.log;
    EXPECT_EQ(occurrences(w.log, RETRY), 1) << w.log;
    ASSERT_EQ(w.objects.size(), 2u);
    EXPECT_EQ(live_features(), 2);
    EXPECT_EQ(objects_of(UF_line_type).size(), 8u);
}

// Sheets twice from a profile of lines: no solid and no other route.
TEST_F(Linear_Sweep_Fallback, SheetsTwiceFromLinesFailTheWrite)
{
    const int id = square_prism(Curves::lines);
    ASSERT_EQ(nx_inject_faults("UF_MODL_ask_body_type=ifail:947004@1+"), 0);
    const Written w = write(id, CSG_SUBTRACT);
    EXPECT_EQ(w.status, -1);
    EXPECT_TRUE(w.objects.empty());
    EXPECT_EQ(occurrences(w.log, SHEET), 2) << w.log;
    EXPECT_EQ(occurrences(w.log, RETRY), 1) << w.log;
    EXPECT_FALSE(has(w.log, FALLBACK)) << w.log;
    EXPECT_EQ(live_features(), 0);
    EXPECT_EQ(w.operation, CSG_SUBTRACT);
}

// Pcurves alone: after the ladder (here one failed untrimmed extrusion, or sheets twice) the
// primitive is the converter's B-rep solid of its pcurves.
TEST_F(Linear_Sweep_Fallback, APcurveProfileWithoutASolidFeatureIsWrittenAsABrepSolid)
{
    struct Case {
        const char* fault;
        int sheets;
    };
    const Case cases[] = {
        {"UF_MODL_create_extrusion=ifail:947004@1+", 0},
        {"UF_MODL_ask_body_type=ifail:947004@1;UF_MODL_ask_body_type=ifail:947004@2", 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        // The shared neutral file is the model as it was at the first write: made afresh.
        forget_solid_temp_files();
        const int id = square_prism(Curves::pcurves);
        const std::vector<int> curves = {id - 4, id - 3, id - 2, id - 1};
        std::vector<void*> records;
        for (int curve : curves) records.push_back(slot(curve).entity);
        slot(id).header->usage = 'g';
        ASSERT_EQ(nx_inject_faults(c.fault), 0);
        const Written w = write(id, CSG_UNION);
        nx_clear_faults();
        ASSERT_EQ(w.status, 0) << w.log;
        ASSERT_EQ(w.objects.size(), 1u);
        int type = 0, subtype = 0;
        ASSERT_EQ(UF_OBJ_ask_type_and_subtype(w.objects[0], &type, &subtype), 0);
        EXPECT_EQ(type, UF_solid_type) << "a body, not a feature";
        EXPECT_NEAR(volume_of(w.objects[0]), 3000, 1e-3);
        EXPECT_EQ(occurrences(w.log, SHEET), c.sheets) << w.log;
        EXPECT_EQ(occurrences(w.log, FALLBACK), c.sheets > 0 ? 1 : 0) << w.log;
        EXPECT_EQ(occurrences(w.log, VIA_PARASOLID), 1) << w.log;
        EXPECT_EQ(slot(id).header->usage, 'g');
        EXPECT_EQ(w.operation, CSG_UNION) << "the B-rep body takes no Boolean over";
        for (size_t i = 0; i < curves.size(); ++i) {
            EXPECT_EQ(slot(curves[i]).header->entity_type, GCO_PCURVE) << i;
            EXPECT_NE(slot(curves[i]).entity, nullptr);
            EXPECT_EQ(static_cast<GCO_Pcurve*>(slot(curves[i]).entity)->npoints, 2);
        }
    }
}

// The mended lines of a pcurve profile are given back as pcurves when NX makes the solid too.
TEST_F(Linear_Sweep_Fallback, PcurvesMendedIntoLinesAreGivenBackAfterASolidFeature)
{
    const int id = square_prism(Curves::pcurves);
    const Written w = write(id);
    ASSERT_EQ(w.status, 0) << w.log;
    EXPECT_NEAR(volume_of(w.objects[0]), 3000, 1e-3);
    EXPECT_FALSE(has(w.log, VIA_PARASOLID));
    for (int curve = id - 4; curve < id; ++curve) {
        EXPECT_EQ(slot(curve).header->entity_type, GCO_PCURVE) << curve;
        const GCO_Pcurve* pc = static_cast<GCO_Pcurve*>(slot(curve).entity);
        ASSERT_NE(pc, nullptr);
        EXPECT_EQ(pc->degree, 1);
    }
}

// A converter that fails leaves the pcurve profile without a body: the write fails.
TEST_F(Linear_Sweep_Fallback, AFailedBrepRouteFailsTheWrite)
{
    const int id = square_prism(Curves::pcurves);
    setenv("KWC_LOAD_LIB", bin_.c_str(), 1);
    read_converter_environment();
    fake_converter(converter_test::run_of(255, ""));
    ASSERT_EQ(nx_inject_faults("UF_MODL_create_extrusion=ifail:947004@1+"), 0);
    const Written w = write(id, CSG_INTERSECT);
    EXPECT_NE(w.status, 0);
    EXPECT_TRUE(w.objects.empty());
    EXPECT_FALSE(has(w.log, VIA_PARASOLID)) << w.log;
    EXPECT_EQ(run_status.write_status, RUN_STATUS_FAILED);
    EXPECT_EQ(w.operation, CSG_INTERSECT);
    EXPECT_EQ(slot(id).header->usage, 'n');
}

} // namespace
