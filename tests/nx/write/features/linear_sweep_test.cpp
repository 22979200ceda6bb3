// The linear sweep writer by its lengths: a square profile extruded into the volume its side and
// length give, one feature per contour solid with the later ones naming the first one's
// expressions, the sweep oriented to its contour (a reversed start length negates the taper),
// the record, the operation and the curves as a write leaves them, and each way a bad record or
// a failed curve ends the write.
#include <algorithm>

#include "tests/nx/write/features/linear_sweep_test_support.h"

namespace {

using linear_sweep_test::Curves;
using linear_sweep_test::has;
using linear_sweep_test::Linear_Sweep_Test;
using linear_sweep_test::occurrences;
using linear_sweep_test::Prism;
using linear_sweep_test::Written;

constexpr int kInjected = 947004;

class Linear_Sweep_Lengths : public Linear_Sweep_Test {};

TEST_F(Linear_Sweep_Lengths, ASquareIsExtrudedBetweenItsLengthsIntoOneSolidFeature)
{
    struct Case {
        double start, end;
        double volume; // 10 x 10 x (end - start)
    };
    const Case cases[] = {{0, 30, 3000}, {-5, 20, 2500}, {2.5, 4, 150}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.end);
        Prism p;
        p.solids = {square(0, 0, 10)};
        p.start = c.start;
        p.end = c.end;
        const int id = add_prism(p);
        const Written w = write(id, CSG_UNION);
        ASSERT_EQ(w.status, 0) << w.log;
        ASSERT_EQ(w.objects.size(), 1u);
        int type = 0, subtype = 0;
        ASSERT_EQ(UF_OBJ_ask_type_and_subtype(w.objects[0], &type, &subtype), 0);
        EXPECT_EQ(type, UF_feature_type);
        EXPECT_NEAR(volume_of(w.objects[0]), c.volume, 1e-6 * c.volume);
        EXPECT_EQ(w.operation, CSG_UNION) << "no trim faces: the operation keeps its Boolean";
        EXPECT_EQ(run_status.write_status, 0);
        EXPECT_FALSE(has(w.log, "ERROR")) << w.log;
    }
}

// The profile's curves are made on a sketch of their own and blanked once extruded.
TEST_F(Linear_Sweep_Lengths, TheProfileIsSketchedAndItsCurvesBlanked)
{
    Prism p;
    p.solids = {square(0, 0, 10)};
    const Written w = write(add_prism(p));
    ASSERT_EQ(w.status, 0) << w.log;
    const std::vector<tag_t> sketches = objects_of(UF_sketch_type);
    ASSERT_EQ(sketches.size(), 1u);
    EXPECT_EQ(name_of(sketches[0]), "SKETCH_1");
    const std::vector<tag_t> lines = objects_of(UF_line_type);
    ASSERT_EQ(lines.size(), 4u);
    for (tag_t line : lines) {
        UF_OBJ_disp_props_t props;
        ASSERT_EQ(UF_OBJ_ask_display_properties(line, &props), 0);
        EXPECT_EQ(props.blank_status, UF_OBJ_BLANKED);
    }
}

// Curves that already carry NX objects (a sketch written from the model) are extruded as they
// are: no curve and no profile sketch is made.
TEST_F(Linear_Sweep_Lengths, CurvesWithTagsAreExtrudedWithoutNewCurvesOrSketch)
{
    {
        SCOPED_TRACE("one curve without a tag: all of them are made");
        Prism p;
        p.solids = {square(100, 0, 10)};
        slot(p.solids[0][0]).tg_id = 1;
        const Written w = write(add_prism(p));
        ASSERT_EQ(w.status, 0) << w.log;
        EXPECT_EQ(objects_of(UF_line_type).size(), 4u);
        EXPECT_EQ(objects_of(UF_sketch_type).size(), 1u);
        for (tag_t f : w.objects) ASSERT_EQ(UF_OBJ_delete_object(f), 0);
        for (tag_t t : objects_of(UF_sketch_type)) ASSERT_EQ(UF_OBJ_delete_object(t), 0);
        for (tag_t t : objects_of(UF_line_type)) ASSERT_EQ(UF_OBJ_delete_object(t), 0);
    }
    Prism p;
    p.solids = {square(0, 0, 10)};
    const Vec3 c[4] = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}};
    for (int i = 0; i < 4; ++i) {
        UF_CURVE_line_t l;
        for (int k = 0; k < 3; ++k) {
            l.start_point[k] = c[i][k];
            l.end_point[k] = c[(i + 1) % 4][k];
        }
        tag_t line = NULL_TAG;
        ASSERT_EQ(UF_CURVE_create_line(&l, &line), 0);
        slot(p.solids[0][i]).tg_id = static_cast<int>(line);
    }
    const Written w = write(add_prism(p));
    ASSERT_EQ(w.status, 0) << w.log;
    EXPECT_NEAR(volume_of(w.objects[0]), 1000, 1e-6 * 1000);
    EXPECT_EQ(objects_of(UF_line_type).size(), 4u);
    EXPECT_TRUE(objects_of(UF_sketch_type).empty());
}

// A second contour solid is a second feature; its texts name the expressions the first made.
TEST_F(Linear_Sweep_Lengths, TwoContourSolidsGiveTwoFeaturesTheSecondNamingTheFirstsExpressions)
{
    Prism p;
    p.solids = {square(0, 0, 10), square(20, 0, 5)};
    p.end = 30;
    p.end_exp = "depth=30";
    const Written w = write(add_prism(p));
    ASSERT_EQ(w.status, 0) << w.log;
    ASSERT_EQ(w.objects.size(), 2u);
    EXPECT_NE(w.objects[0], w.objects[1]);
    EXPECT_NEAR(volume_of(w.objects[0]), 3000, 1e-3);
    EXPECT_NEAR(volume_of(w.objects[1]), 750, 1e-3);
    EXPECT_EQ(occurrences(w.log, "INFO : more than 1 Extruded solid created\n"), 1) << w.log;
    const std::vector<std::string> calls = calls_of("UF_MODL_create_extrusion");
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_TRUE(has(calls[0], "end=\"depth=30\"")) << calls[0];
    EXPECT_TRUE(has(calls[1], "end=\"depth\"")) << calls[1];
}

// Without trimming the sweep runs with its contour's normal: a direction against it is turned
// and lengths out of order exchanged. A start length that is no longer the record's negates the
// taper, as an expression of the source's times -1 when the part holds the source's, else as the
// value; the record itself is left as it was.
TEST_F(Linear_Sweep_Lengths, AReversedStartLengthNegatesTheTaper)
{
    struct Case {
        Vec3 direction;
        double start, end;
        const char* taper_exp; // each case its own name: the part keeps the made ones
        bool expression_in_part;
        const char* taper_text; // in the text passed to the extrusion
    };
    const Case cases[] = {
        {{0, 0, 1}, 0, 30, "ta=5", false, "taper=\"ta=5\""},
        {{0, 0, 1}, 30, 0, "tb=5", false, "taper=\"-5\""},
        {{0, 0, -1}, 0, 30, "tc=5", false, "taper=\"tc=5\""},
        {{0, 0, 1}, 30, 0, "td=5", true, "=td*-1\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.taper_exp);
        nx_journal_clear();
        if (c.expression_in_part) {
            tag_t source = NULL_TAG;
            ASSERT_EQ(UF_MODL_create_exp_tag(c.taper_exp, &source), 0);
        }
        Prism p;
        p.solids = {square(0, 0, 10)};
        p.direction = c.direction;
        p.start = c.start;
        p.end = c.end;
        p.taper = 5;
        p.taper_exp = c.taper_exp;
        const int id = add_prism(p);
        const Written w = write(id);
        EXPECT_EQ(w.status, 0) << w.log;
        const std::vector<std::string> calls = calls_of("UF_MODL_create_extrusion");
        ASSERT_EQ(calls.size(), 1u) << w.log;
        EXPECT_TRUE(has(calls[0], c.taper_text)) << calls[0];
        EXPECT_TRUE(has(calls[0], "start=\"0\", end=\"30\"")) << calls[0];
        EXPECT_TRUE(has(calls[0], ", 1], sign=0")) << "along +z: " << calls[0];
        EXPECT_EQ(plswp(id)->direction.z, c.direction.z) << "the record keeps its direction";
        EXPECT_EQ(plswp(id)->start_dist, c.start);
        EXPECT_EQ(plswp(id)->taper_angle, 5);
    }
}

// ---- bad records and failed curves

TEST_F(Linear_Sweep_Lengths, ABadContourEndsTheWriteBeforeAnyNxObject)
{
    struct Case {
        const char* what;
        std::vector<int> curves;
    };
    const std::vector<int> good = square(0, 0, 10);
    const int point = add_point(1, 2, 3);
    // A pcurve whose two points coincide cannot have its ends separated.
    const double same[8] = {0, 0, 0, 1, 0, 0, 0, 1}, knots[2] = {0, 1}, origin[3] = {0, 0, 0},
                 extents[2] = {0, 0};
    const int collapsed = add(GCO_PCURVE, create_pcurve(GCO_PCURVE_NURBS, 1, 2, same, knots, origin,
                                                        0, extents, 0, 0, 0, 0, 0));
    const Case cases[] = {
        {"a pcurve of coincident points", {good[0], collapsed}},
        {"an id past the block", {good[0], good[1], 900}},
        {"a negative id", {good[0], -4}},
        {"a point in the contour", {good[0], point}},
        {"no curves", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Prism p;
        p.solids = {c.curves};
        const Written w = write(add_prism(p), CSG_SUBTRACT);
        EXPECT_EQ(w.status, -1);
        EXPECT_TRUE(has(w.log, "ERROR : in contour curves for prism primitive\n")) << w.log;
        EXPECT_TRUE(w.objects.empty());
        EXPECT_EQ(w.operation, CSG_SUBTRACT);
    }
    {
        SCOPED_TRACE("no contour solid");
        Prism p;
        p.solids = {good};
        const int id = add_prism(p);
        GCO_Cont_Def* contour = plswp(id)->contour;
        contour->num_sols = 0;
        const Written w = write(id);
        contour->num_sols = 1;
        EXPECT_EQ(w.status, -1);
        EXPECT_TRUE(has(w.log, "ERROR : in contour curves for prism primitive\n")) << w.log;
    }
    EXPECT_TRUE(objects_of(UF_line_type).empty());
    EXPECT_TRUE(calls_of("UF_MODL_create_extrusion").empty());
}

TEST_F(Linear_Sweep_Lengths, AnOperandThatIsNoPrismIsRefused)
{
    Prism p;
    p.solids = {square(0, 0, 10)};
    const int prism = add_prism(p);
    GCO_Psol* sphere = create_psol(GCO_FEATURE_FULL, PSOL_SPHERE);
    const int other = add(GCO_PSOL, sphere);
    const int empty = add(GCO_PSOL, create_psol(GCO_FEATURE_FULL, PSOL_PRISM));
    const int line = p.solids[0][0];
    for (int id : {other, empty, line, -1, 999}) {
        SCOPED_TRACE(id);
        const Written w = write(id);
        EXPECT_EQ(w.status, -1);
        EXPECT_TRUE(
            has(w.log, "ERROR : gco id " + std::to_string(id) + " is not a linear sweep operand\n"))
            << w.log;
    }
    int count = -1;
    tag_t* tags = nullptr;
    int entity_count = block_.num_ents;
    messages([&] {
        EXPECT_EQ(
            wr_linear_sweep_ug(block_.gco_data, &entity_count, prism, &record_, 2, &count, &tags),
            -1);
        EXPECT_EQ(
            wr_linear_sweep_ug(block_.gco_data, &entity_count, prism, nullptr, 0, &count, &tags),
            -1);
    });
    EXPECT_EQ(count, 0);
    EXPECT_EQ(tags, nullptr);
}

// A curve NX refuses ends the write at once: no sketch, no extrusion, no B-rep route.
TEST_F(Linear_Sweep_Lengths, AFailedContourCurveEndsTheWrite)
{
    for (Curves kind : {Curves::lines, Curves::pcurves}) {
        Prism p;
        p.solids = {square(0, 0, 10, 0, kind)};
        const int id = add_prism(p);
        run_status.write_status = 0;
        ASSERT_EQ(nx_inject_faults("UF_CURVE_create_line=ifail:947004@3"), 0);
        const Written w = write(id, CSG_UNION);
        nx_clear_faults();
        EXPECT_EQ(w.status, -1);
        EXPECT_TRUE(has(w.log, "ERROR : creating contour for Extruded Solid\n")) << w.log;
        EXPECT_FALSE(has(w.log, "via Parasolid")) << w.log;
        EXPECT_EQ(run_status.write_status, RUN_STATUS_FAILED);
        EXPECT_EQ(w.operation, CSG_UNION);
    }
    EXPECT_TRUE(calls_of("UF_MODL_create_extrusion").empty());
    EXPECT_TRUE(objects_of(UF_sketch_type).empty());
}

// A failed extrusion of lines (no trim record: no retry) fails the write with NX's status.
TEST_F(Linear_Sweep_Lengths, AFailedUntrimmedExtrusionOfLinesFailsWithNxsStatus)
{
    Prism p;
    p.solids = {square(0, 0, 10)};
    const int id = add_prism(p);
    ASSERT_EQ(nx_inject_faults("UF_MODL_create_extrusion=ifail:947004@1"), 0);
    const Written w = write(id, CSG_INTERSECT);
    EXPECT_EQ(w.status, kInjected);
    EXPECT_TRUE(has(w.log, "ERROR : Creating Extruded Solid - ")) << w.log;
    EXPECT_FALSE(has(w.log, "WARNING : retrying")) << w.log;
    EXPECT_FALSE(has(w.log, "Parasolid")) << w.log;
    EXPECT_EQ(calls_of("UF_MODL_create_extrusion").size(), 1u);
    EXPECT_EQ(run_status.write_status, RUN_STATUS_FAILED);
    EXPECT_EQ(w.operation, CSG_INTERSECT);
    EXPECT_TRUE(w.objects.empty());
}

} // namespace

namespace {

// NX reporting more features than contour solids: the first ones are the sweep's, with a
// warning; the same feature named twice is listed once.
TEST_F(Linear_Sweep_Lengths, MoreFeaturesThanContourSolidsAreWarnedOf)
{
    struct Case {
        int solids;
        const char* fault;
        int warnings;
    };
    const Case cases[] = {{1, "UF_MODL_create_extrusion=answer:2@1", 1},
                          {2, "UF_MODL_create_extrusion=answer:3@2", 1},
                          {2, "UF_MODL_create_extrusion=answer:0@1", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        Prism p;
        for (int i = 0; i < c.solids; ++i) p.solids.push_back(square(20.0 * i, 0, 10));
        const int id = add_prism(p);
        ASSERT_EQ(nx_inject_faults(c.fault), 0);
        const Written w = write(id);
        nx_clear_faults();
        EXPECT_EQ(occurrences(w.log, "WARNING : more solids than expected from extrude feature\n"),
                  c.warnings)
            << w.log;
        ASSERT_EQ(w.status, 0) << w.log;
        std::vector<tag_t> distinct = w.objects;
        std::sort(distinct.begin(), distinct.end());
        distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
        EXPECT_EQ(distinct.size(), w.objects.size()) << "no feature twice";
        EXPECT_LE(w.objects.size(), static_cast<size_t>(c.solids));
    }
}

// The other operand's bodies are the trim bodies; without limit elements nothing is trimmed and
// the operation keeps its Boolean.
TEST_F(Linear_Sweep_Lengths, TheOtherOperandsBodiesAreReadAndMoreThanOneWarnedOf)
{
    struct Case {
        int bodies;
        const char* fault;
        int warnings;
    };
    const Case cases[] = {
        {0, "", 0}, {1, "", 0}, {2, "", 1}, {2, "UF_MODL_ask_list_count=ifail:947004@1", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bodies);
        std::vector<tag_t> bodies;
        for (int i = 0; i < c.bodies; ++i)
            bodies.push_back(nx_block({100.0 * i, 50, 0}, 10, 10, 10));
        other_bodies(bodies);
        Prism p;
        p.solids = {square(0, 0, 10)};
        const int id = add_prism(p);
        ASSERT_EQ(nx_inject_faults(c.fault), 0);
        const Written w = write(id, CSG_UNION);
        nx_clear_faults();
        EXPECT_EQ(occurrences(w.log, "WARNING : More than one trim body \n"), c.warnings) << w.log;
        if (*c.fault != '\0') {
            EXPECT_TRUE(has(w.log, "ERROR : Failure to ask body count for trim prism - ")) << w.log;
        }
        EXPECT_EQ(w.status, 0) << w.log;
        EXPECT_EQ(w.operation, CSG_UNION);
        UF_MODL_delete_list(&record_.body_lists[0]);
    }
}

} // namespace
