// Dittos written as components: the matrix check and its re-orthonormalisation, the sub-part a
// ditto is matched to by scale and handedness, its placement, the DITTO_ID keys, the reference
// set retried without, refusals and what they count, colour, blanking, the bodies collected for
// the mass check and the closing of the sub-part.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "gco/attributes/colour_attributes.h"
#include "gco/store/records.h"
#include "nx/write/assemblies/ditto_components.h"
#include "nx/write/assemblies/occurrence_passes.h"
#include "nx/write/driver/driver_steps.h"
#include "nx/write/driver/process_entity.h"
#include "nx/write/reports/nx_write_reports.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "parasolid/bridge/readback_settings.h"
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"
#include "tests/nx/write/utilities/writer_fixture.h"
#include "tests/platform/nx/nx_assembly_fixture.h"

namespace {

using writer_test::has;

// Entries 0 to 8 hold the 3 x 3 matrix row by row, entries 9 to 11 the translation. The two arrays
// that follow have determinants -1 and 2, so used as outer transforms they show the effect of a
// sign and of a size separately.
constexpr double IDENTITY[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
constexpr double MIRROR_X[12] = {-1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
constexpr double STRETCH_X[12] = {2, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0}; // determinant 2

// Columns given, laid out as rows of the stored matrix, then the translation.
std::vector<double> by_columns(const double x[3], const double y[3], const double z[3],
                               const double t[3] = nullptr)
{
    std::vector<double> m(12, 0.0);
    // Entry r * 3 + c is row r, column c, so a column is spread over three rows: x = (1, 2, 3)
    // goes to m[0], m[3] and m[6], not to m[0], m[1] and m[2].
    for (int r = 0; r < 3; ++r) m[r * 3] = x[r], m[r * 3 + 1] = y[r], m[r * 3 + 2] = z[r];
    // A null t leaves the translation at the zeros the vector was filled with.
    for (int i = 0; t != nullptr && i < 3; ++i) m[9 + i] = t[i];
    return m;
}

// The integer attribute of the title on the object; found false when it has none.
int integer_attribute(tag_t object, const char* title, bool* found)
{
    int count = 0;
    *found = false;
    // An object whose attributes cannot be counted is reported like one without the title. The
    // returned 0 could also be a stored value, so callers have to look at found to tell the two
    // apart.
    if (nx_attribute_count(object, &count) != 0) return 0;
    for (int i = 0; i < count; ++i) {
        Nx_Attribute_View a;
        // The type has to match as well as the title: an attribute of the same title holding text
        // is passed over, since its integer member would not be the one set.
        if (nx_attribute_at(object, i, &a) == 0 && std::string(a.title) == title &&
            a.type == UF_ATTR_integer) {
            *found = true;
            return a.value.value.integer;
        }
    }
    return 0;
}

// Fixture for writing dittos into the assembly part part_. The writer finds a ditto's sub-part
// through the global subpart_nodes, so a test makes the ditto, lists it in a node and then calls
// write(), which leaves the messages in text_.
class Ditto_Test : public writer_test::Writer_Test {
protected:
    void SetUp() override
    {
        Writer_Test::SetUp();
        // The node list and mprops are globals that outlive a test. They are reset here and again
        // in TearDown, so a test starts from no nodes and no mass check and leaves nothing to
        // tests outside this fixture.
        subpart_nodes.clear();
        mprops = 0;
        progress_log.write_ents_on = 1;
        solid_ = nx_test::block_solid_record(path("shape.prt"));
        // A fatal assertion in SetUp keeps the test body from running, so no test goes on with
        // sub-part files that hold no solid.
        ASSERT_FALSE(solid_.empty());
        // The sub-parts of detail 1: bolt.prt as it is, bolt_-1.prt mirrored (one 10 mm block).
        nx_test::write_text(path("bolt.prt"), nx_test::part_file("bolt", 2, {solid_}));
        nx_test::write_text(path("bolt_-1.prt"), nx_test::part_file("boltm", 2, {solid_}));
        // Makes the assembly the displayed part, whatever the calls that prepared the sub-part
        // files left displayed.
        ASSERT_EQ(UF_PART_set_display_part(part_), 0);
        const int p = add(GCO_POINT, create_point(GCO_POINT_XYZ, 0.0, 0.0, 0.0));
        slot(p).header->usage = GCO_USAGE_GENERATOR;
        // The detail has one member, a point marked as generator geometry. Its solid exists only
        // in the sub-part files, so the ditto tests do not depend on the detail's geometry being
        // written.
        detail_ = add(GCO_DETAIL, create_detail(GCO_DETAIL_MEMBERS, 1, &p));
        slot(detail_).header->usage = GCO_USAGE_GENERATOR;
    }
    void TearDown() override
    {
        subpart_nodes.clear();
        mprops = 0;
        Writer_Test::TearDown();
    }

    // Adds a new ditto of the current detail_ to the block and returns its id. Repeated calls give
    // separate entities, so a loop over cases never reuses an id.
    int ditto(const double* placement = IDENTITY, double scale = 1.0)
    {
        return add(GCO_DITTO, create_ditto(GCO_DITTO_FULL, detail_, scale, placement));
    }
    // A sub-part node of the detail holding the dittos with names N<id>.
    void node(const std::string& file, const std::vector<int>& dittos, int mirror = 1,
              double scale = 1.0)
    {
        Subpart_Node n;
        n.file_name = path(file);
        n.detail_id = detail_;
        n.ditto_ids = dittos;
        // ditto_ids and node_names run in parallel: the name at index i belongs to the ditto at
        // index i. A test that adds a ditto to an existing node has to extend both lists.
        for (int d : dittos) n.node_names.push_back("N" + std::to_string(d));
        n.scale = scale;
        n.mirror = mirror;
        subpart_nodes.push_back(n);
    }
    int write(int id, tag_t* tag, const double* outer = IDENTITY, double factor = 1.0)
    {
        int r = 0;
        text_ = messages([&] {
            // num_ents is read at the call, after the test has added its entities. The status
            // comes out through r because messages() hands back the text written while the lambda
            // ran.
            r = wr_ditto_ug(path("part.prt").c_str(), slots(), block_.num_ents, id, factor, outer,
                            tag);
        });
        return r;
    }
    std::vector<tag_t> instances()
    {
        std::vector<tag_t> out;
        // The cycle starts from NULL_TAG and ends when it gives NULL_TAG again, so an assembly
        // without components yields an empty vector.
        for (tag_t i = UF_ASSEM_cycle_inst_of_part(part_, NULL_TAG); i != NULL_TAG;
             i = UF_ASSEM_cycle_inst_of_part(part_, i))
            out.push_back(i);
        return out;
    }

    // ditto() and node() both read detail_, so a test that assigns another detail redirects the
    // dittos and nodes made after that point.
    int detail_ = -1;
    std::string solid_, text_;
};

TEST(DittoTransform, ColumnsNotOrthogonalAreRefusedAndOthersMadeOrthonormal)
{
    // The orthogonality measure is the sum x.y + y.z + z.x, not the three products one by one. The
    // bent columns add up to 0.002, while the sheared ones have products of 0.01 and -0.01 that
    // cancel.
    const double x[3] = {1, 0, 0}, y_bent[3] = {0, 1, 0.001}, z_bent[3] = {0, 0.001, 1};
    const double y_shear[3] = {0.01, 1, 0}, z_shear[3] = {0, -0.01, 1};
    const double t[3] = {4, 5, 6};
    double out[12];
    quillon_test::Progress_Capture capture;
    // x.y + y.z + z.x = 0 + 0.002 + 0: refused.
    const std::vector<double> bent = by_columns(x, y_bent, z_bent, t);
    EXPECT_TRUE(
        has(capture.written([&] { EXPECT_EQ(check_ditto_transform(bent.data(), out), -1); }),
            "Error in transformation - not-orthogonal\n"));
    // 0.01 - 0.01 + 0: taken, and made orthonormal by hand: z' = x * y = (0, 0, 1),
    // x' = y * z' = (1, -0.01, 0) / sqrt(1.0001), y' = z' * x' = (0.01, 1, 0) / sqrt(1.0001).
    const std::vector<double> shear = by_columns(x, y_shear, z_shear, t);
    ASSERT_EQ(check_ditto_transform(shear.data(), out), 0);
    const double n = std::sqrt(1.0001);
    // Laid out by rows, so the new columns are read downwards: entry 1 is the first component of
    // y' (0.01 / n) and entry 3 the second of x' (-0.01 / n). The translation 4, 5, 6 has to pass
    // through unchanged.
    const double expected[12] = {1 / n, 0.01 / n, 0, -0.01 / n, 1 / n, 0, 0, 0, 1, 4, 5, 6};
    for (int i = 0; i < 12; ++i) EXPECT_NEAR(out[i], expected[i], 1e-15) << i;
}

TEST(DittoTransform, HandednessIsKeptAndDegenerateColumnsAreRefused)
{
    const double mx[3] = {-1, 0, 0}, y[3] = {0, 1, 0}, z[3] = {0, 0, 1}, zero[3] = {0, 0, 0};
    double out[12];
    const std::vector<double> mirror = by_columns(mx, y, z);
    ASSERT_EQ(check_ditto_transform(mirror.data(), out), 0);
    // Rebuilding z as x * y alone would give (-1, 0, 0) * (0, 1, 0) = (0, 0, -1) and turn the
    // mirror into a proper rotation. Expecting the input back makes sure the handedness survives
    // the rebuilding.
    for (int i = 0; i < 9; ++i) EXPECT_DOUBLE_EQ(out[i], mirror[i]) << "still mirrored, " << i;
    quillon_test::Progress_Capture capture;
    // A zero column is orthogonal to everything, so the sum of products is 0 and that check lets
    // it pass. The refusal has to come from the column having no length, hence the different
    // message.
    const std::vector<double> flat = by_columns(zero, y, z);
    EXPECT_TRUE(
        has(capture.written([&] { EXPECT_EQ(check_ditto_transform(flat.data(), out), -1); }),
            "Error in transformation definition\n"));
    std::vector<double> not_a_number = by_columns(mx, y, z);
    // Comparisons with NaN are false, so a test written as "sum greater than tolerance" would
    // accept it. This case requires an explicit refusal.
    not_a_number[4] = std::nan("");
    EXPECT_EQ(check_ditto_transform(not_a_number.data(), out), -1);
}

TEST_F(Ditto_Test, APlainDittoBecomesAComponentKeyedOnInstanceAndOccurrence)
{
    const double placement[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 5, 0, 0};
    const int id = ditto(placement);
    node("bolt.prt", {id});
    tag_t tag = NULL_TAG;
    ASSERT_EQ(write(id, &tag), 0) << text_;
    const std::vector<tag_t> added = instances();
    ASSERT_EQ(added.size(), 1u);
    const tag_t occ = UF_ASSEM_ask_part_occ_of_inst(NULL_TAG, added[0]);
    EXPECT_EQ(tag, occ) << "the slot is keyed by the part occurrence";
    const nx_test::Component_Data d = nx_test::component_data(occ);
    EXPECT_EQ(d.part, path("bolt.prt"));
    EXPECT_EQ(d.instance, "N" + std::to_string(id));
    // No reference set is stored on the component when the whole part is used; the message names
    // that case 'Entire Part'.
    EXPECT_EQ(d.refset, "");
    EXPECT_DOUBLE_EQ(d.transform[0][3], 5);
    bool found = false;
    // Instance and occurrence carry the same title with opposite signs, id on the instance and -id
    // on the occurrence, so a key read back tells which of the two objects it was found on.
    EXPECT_EQ(integer_attribute(added[0], DITTO_ID_TITLE, &found), id);
    EXPECT_TRUE(found);
    EXPECT_EQ(integer_attribute(occ, DITTO_ID_TITLE, &found), -id);
    EXPECT_TRUE(found);
    EXPECT_TRUE(has(text_, "INFO : Added part '" + path("bolt.prt") + "', nodename (N" +
                               std::to_string(id) + ") to assembly '" + path("part.prt") +
                               "' using ref set 'Entire Part'\n"));
    EXPECT_EQ(nx_write_run.error_count, 0);
}

TEST_F(Ditto_Test, HandednessPicksTheSubPartAndPlacesTheComponent)
{
    // The sub-part follows the product of the two handednesses: -1 for the ditto and -1 outside
    // give +1 and the plain file. The origin takes only what lies outside the ditto, as in 5 * 2 =
    // 10 for both the stretched and the scaled case, yet only the scale factor changes the node
    // picked.
    struct Case {
        const char* what;
        double placement[12];
        const double* outer;
        double factor;
        const char* file;
        double origin[3];
        // In the plain case the stored first row is (0, 1, 0) and the first column (0, -1, 0).
        // Expecting (0, 1, 0) fixes the convention: the rows of the stored matrix are the child's
        // axes in the parent.
        double x_axis[3]; // the child's X axis in the parent (first transform column)
    } cases[] = {
        {"plain",
         {0, 1, 0, -1, 0, 0, 0, 0, 1, 5, 6, 7},
         IDENTITY,
         1,
         "bolt.prt",
         {5, 6, 7},
         {0, 1, 0}},
        // det -1: the negated matrix diag(1, -1, -1) is the proper rotation placed.
        {"mirroring ditto",
         {-1, 0, 0, 0, 1, 0, 0, 0, 1, 5, 6, 7},
         IDENTITY,
         1,
         "bolt_-1.prt",
         {5, 6, 7},
         {1, 0, 0}},
        // Inside a mirrored outer transform the origin takes the determinant -1.
        {"mirrored outside",
         {1, 0, 0, 0, 1, 0, 0, 0, 1, 5, 6, 7},
         MIRROR_X,
         1,
         "bolt_-1.prt",
         {-5, -6, -7},
         {1, 0, 0}},
        // Both mirror: the plain sub-part, the outer determinant still on the origin.
        {"both",
         {-1, 0, 0, 0, 1, 0, 0, 0, 1, 5, 6, 7},
         MIRROR_X,
         1,
         "bolt.prt",
         {-5, -6, -7},
         {1, 0, 0}},
        // The outer determinant's value, not only its sign, scales the origin.
        {"stretched outside",
         {1, 0, 0, 0, 1, 0, 0, 0, 1, 5, 6, 7},
         STRETCH_X,
         1,
         "bolt.prt",
         {10, 12, 14},
         {1, 0, 0}},
        // The outer scale factor scales the origin and picks the node of scale 2.
        {"scaled",
         {1, 0, 0, 0, 1, 0, 0, 0, 1, 5, 6, 7},
         IDENTITY,
         2,
         "bolt_2.prt",
         {10, 12, 14},
         {1, 0, 0}},
    };
    // This file holds the same solid as the other two, so the part name on the component, not its
    // size, shows which node was chosen.
    nx_test::write_text(path("bolt_2.prt"), nx_test::part_file("bolt2", 2, {solid_}));
    for (const Case& c : cases) {
        subpart_nodes.clear();
        const int id = ditto(c.placement);
        // The same ditto is listed in all three nodes, so its id cannot decide between them; scale
        // and mirror have to.
        node("bolt.prt", {id}, 1);
        node("bolt_-1.prt", {id}, -1);
        node("bolt_2.prt", {id}, 1, 2.0);
        tag_t tag = NULL_TAG;
        ASSERT_EQ(write(id, &tag, c.outer, c.factor), 0) << c.what << "\n" << text_;
        const nx_test::Component_Data d = nx_test::component_data(tag);
        EXPECT_EQ(d.part, path(c.file)) << c.what;
        for (int r = 0; r < 3; ++r) {
            EXPECT_NEAR(d.transform[r][3], c.origin[r], 1e-12) << c.what << " " << r;
            EXPECT_NEAR(d.transform[r][0], c.x_axis[r], 1e-12) << c.what << " " << r;
        }
        // Every placed rotation is proper.
        const auto& t = d.transform;
        // Determinant of the rotation block; column 3, the origin, is left out. Negating a 3 x 3
        // matrix multiplies its determinant by (-1)^3, so a mirroring ditto of determinant -1 is
        // placed with +1.
        const double det = t[0][0] * (t[1][1] * t[2][2] - t[1][2] * t[2][1]) -
                           t[0][1] * (t[1][0] * t[2][2] - t[1][2] * t[2][0]) +
                           t[0][2] * (t[1][0] * t[2][1] - t[1][1] * t[2][0]);
        EXPECT_NEAR(det, 1, 1e-12) << c.what;
    }
}

TEST_F(Ditto_Test, FailuresCountWhatTheyShould)
{
    const double bent[12] = {1, 0, 0, 0, 1, 0.001, 0, 0.001, 1, 0, 0, 0};
    struct Case {
        const char* what;
        bool bent_matrix;
        bool listed;
        const char* subpart; // the node's file
        const char* part;    // the assembly written
        // What the writer itself adds to the error count. A ditto found in no node adds 0 although
        // the call fails, because the entity pass charges that failure from the result.
        int errors;
        const char* message;
    } cases[] = {
        {"not in the list", false, false, "bolt.prt", "part.prt", 0,
         "ERROR : Error - Ditto id %d not found in parts list\n"},
        {"a bent matrix", true, true, "bolt.prt", "part.prt", 1,
         "Error in transformation - not-orthogonal\n"},
        {"no such assembly part", false, true, "bolt.prt", "other.prt", 1,
         "ERROR : Error getting part tag for part "},
        // A sub-part that could not be written keeps its node: NX refuses the component.
        {"a sub-part never written", false, true, "never.prt", "part.prt", 1,
         "ERROR : Error adding part ("},
    };
    for (const Case& c : cases) {
        subpart_nodes.clear();
        nx_write_run.error_count = 0;
        const int id = ditto(c.bent_matrix ? bent : IDENTITY);
        if (c.listed) node(c.subpart, {id});
        // A value that is not NULL_TAG, so the check after the call proves the writer cleared the
        // tag on failure and did not just leave it alone.
        tag_t tag = 77;
        int r = 0;
        text_ = messages([&] {
            // Called directly because write() always names part.prt, and one case needs an
            // assembly that does not exist.
            r = wr_ditto_ug(path(c.part).c_str(), slots(), block_.num_ents, id, 1.0, IDENTITY,
                            &tag);
        });
        EXPECT_NE(r, 0) << c.what;
        EXPECT_EQ(tag, NULL_TAG) << c.what;
        EXPECT_EQ(nx_write_run.error_count, c.errors) << c.what;
        std::string expected = c.message;
        // Only the first case's message has a place for the id; the others are compared as they
        // stand.
        if (const size_t at = expected.find("%d"); at != std::string::npos)
            expected.replace(at, 2, std::to_string(id));
        EXPECT_TRUE(has(text_, expected)) << c.what << "\n" << text_;
        // The cases share one assembly, so this also shows that no earlier refusal left a
        // component behind.
        EXPECT_TRUE(instances().empty()) << c.what;
    }
    EXPECT_EQ(wr_ditto_ug(path("part.prt").c_str(), slots(), block_.num_ents, detail_, 1.0,
                          IDENTITY, nullptr),
              -1)
        << "no tag to give";
    tag_t tag = NULL_TAG;
    EXPECT_EQ(wr_ditto_ug(path("part.prt").c_str(), slots(), block_.num_ents, detail_, 1.0,
                          IDENTITY, &tag),
              -1)
        << "a detail is no ditto";
}

TEST_F(Ditto_Test, ARefusedReferenceSetIsRetriedWithTheEntirePart)
{
    // bolt.prt cannot be added with this reference set, so the first attempt fails and the second,
    // without a set, succeeds. The outcome is one instance and no error, with the failed attempt
    // mentioned only in the messages.
    nx_write_settings.assy_ref_set = "MODEL";
    const int id = ditto();
    node("bolt.prt", {id});
    tag_t tag = NULL_TAG;
    nx_journal_clear();
    ASSERT_EQ(write(id, &tag), 0) << text_;
    EXPECT_TRUE(has(text_, "<ASSY_INFO> - Failed to add '" + path("bolt.prt") +
                               "' to assembly using ref set 'MODEL' \n"));
    EXPECT_TRUE(has(text_, "using ref set 'Entire Part'\n"));
    EXPECT_EQ(instances().size(), 1u);
    EXPECT_EQ(nx_write_run.error_count, 0);
}

TEST_F(Ditto_Test, ARefusalWithAndWithoutTheReferenceSetCountsOneErrorAndIsTraced)
{
    set_env("KWL_DEBUG", "1");
    nx_write_settings.assy_ref_set = "MODEL";
    nx_write_settings.assy_close = 1;
    // Determinant -1 with a ditto scale of 2 gives the signed scale -2 seen in the trace, and
    // matches the node listed with mirror -1 and scale 2.
    const double mirrored[12] = {-1, 0, 0, 0, 1, 0, 0, 0, 1, 1, 2, 3};
    const int id = ditto(mirrored, 2.0);
    node("never.prt", {id}, -1, 2.0);
    tag_t tag = 5;
    EXPECT_EQ(write(id, &tag), NX_status_file_missing);
    EXPECT_EQ(tag, NULL_TAG);
    EXPECT_EQ(nx_write_run.error_count, 1) << "the retry is no second error";
    const std::string file = path("never.prt");
    for (const std::string& line :
         {"Ditto " + std::to_string(id) + " is an instance of detail " + std::to_string(detail_) +
              " at scale -2\n",
          std::string("Translation vector = 1.000000 2.000000 3.000000\n"),
          std::string("ditto_scale = -2.000000, det = 1.000000\n"),
          "<ASSY_INFO> - Adding detail '" + file + "' (NOT loaded)\n",
          "<ASSY_INFO> - Failed to add '" + file + "' to assembly using ref set 'MODEL' \n",
          "ERROR : Error adding part (" + file + "), nodename (N" + std::to_string(id) +
              ") to assembly " + path("part.prt") + "\n",
          "<ASSY_INFO> - detail '" + file + "' is NOT loaded\n"})
        EXPECT_TRUE(has(text_, line)) << line << "\n---\n" << text_;
}

// Through the dispatch and an entity pass, as the driver writes a ditto: the writer's own count and
// the pass's count of the failed result must not both be charged.
TEST_F(Ditto_Test, ARefusedComponentCostsTheEntityPassOneError)
{
    // Leaves room for more than the two errors expected, so the pass still admits after both
    // failures.
    nx_write_settings.max_nerr = 10;
    const int refused = ditto();
    const int unlisted = ditto();
    node("never.prt", {refused});
    Budgeted_Pass pass;
    for (int id : {refused, unlisted}) {
        ASSERT_TRUE(pass.admit());
        int r = 0;
        text_ = messages([&] {
            r = process_entity(path("part.prt").c_str(), slots(), block_.num_ents, id, 1.0,
                               NX_IDENTITY_TRANSFORM);
        });
        pass.handled(r);
        EXPECT_NE(r, 0) << text_;
    }
    ASSERT_TRUE(pass.admit());
    // One for the refused component, one for the ditto that placed nothing.
    EXPECT_EQ(nx_write_run.error_count, 2);
}

TEST_F(Ditto_Test, ASubAssemblyDetailIsAddedWholeWhateverTheReferenceSet)
{
    nx_write_settings.assy_ref_set = "MODEL";
    // Made before detail_ is reassigned, so the inner ditto refers to the detail from SetUp and
    // the outer one to the new detail. A ditto among its members is what makes the new detail a
    // sub-assembly.
    const int inner = ditto();
    slot(inner).header->usage = GCO_USAGE_GENERATOR;
    const int members[2] = {0, inner};
    detail_ = add(GCO_DETAIL, create_detail(GCO_DETAIL_MEMBERS, 2, members));
    const int id = ditto();
    node("bolt.prt", {id});
    tag_t tag = NULL_TAG;
    ASSERT_EQ(write(id, &tag), 0) << text_;
    EXPECT_FALSE(has(text_, "Failed to add")) << "no reference set was asked";
    EXPECT_TRUE(has(text_, "using ref set 'Entire Part'\n"));
}

TEST_F(Ditto_Test, ALongNodeNameIsGivenAsItsLastCharactersAndARefusalCountsOneError)
{
    const int id = ditto();
    node("bolt.prt", {id});
    // Sixteen characters over the limit, with a different letter in the part to be dropped, so the
    // text passed to NX shows which end was cut.
    const std::string name = std::string(16, 'a') + std::string(DITTO_NODE_NAME_MAX, 'b');
    subpart_nodes[0].node_names[0] = name;
    tag_t tag = NULL_TAG;
    // Emptied so that the first add call found in the journal is the one made by this write.
    nx_journal_clear();
    const int r = write(id, &tag);
    const std::string journal = nx_journal_text();
    const size_t call = journal.find("UF_ASSEM_add_part_to_assembly");
    ASSERT_NE(call, std::string::npos);
    // Cuts out the single journal line of the call. Should it be the last line without a newline,
    // the length becomes very large and substr stops at the end of the text.
    const std::string line = journal.substr(call, journal.find('\n', call) - call);
    EXPECT_TRUE(has(line, std::string(DITTO_NODE_NAME_MAX, 'b'))) << line;
    EXPECT_FALSE(has(line, "ab")) << "the first 16 characters dropped";
    // Our session takes no name that long: the component is refused, one write error.
    EXPECT_EQ(r, NX_status_name_too_long);
    EXPECT_EQ(nx_write_run.error_count, 1);
    EXPECT_EQ(tag, NULL_TAG);
}

TEST_F(Ditto_Test, ColourAndInvisibilityReachTheOccurrence)
{
    const int id = ditto();
    slot(id).header->visible = DITTO_HIDDEN;
    ASSERT_EQ(add_colour_attribute(slots(), id, NX_COLOUR_KIND_NX, 11), 0);
    node("bolt.prt", {id});
    tag_t tag = NULL_TAG;
    ASSERT_EQ(write(id, &tag), 0) << text_;
    UF_OBJ_disp_props_t props;
    // The tag given back is the part occurrence, so colour and blanking are read where the
    // component appears in the assembly, not in bolt.prt.
    ASSERT_EQ(UF_OBJ_ask_display_properties(tag, &props), 0);
    EXPECT_EQ(props.blank_status, 1);
    EXPECT_EQ(props.color, 11);
    EXPECT_TRUE(has(text_, "INFO : ditto '" + path("bolt.prt") + "' occ tag " +
                               std::to_string(tag) + " has been hidden in the assembly\n"));
}

TEST_F(Ditto_Test, CallsThatFailAfterTheComponentNeverStopTheDitto)
{
    nx_write_settings.assy_close = 1;
    struct Case {
        // Names the UF call made to fail. All of these come after the component was added, so the
        // ditto still succeeds and counts no error; what changes is the message or the object the
        // slot is keyed by.
        const char* faults;
        bool occurrence;    // the slot keyed by the occurrence (else by the instance)
        const char* said;   // a line that must be written
        const char* unsaid; // a line that must not
    } cases[] = {
        {"UF_PART_set_display_part=ifail:947004@1", true,
         "ERROR : Error setting the displayed part\n", nullptr},
        {"UF_ASSEM_ask_part_occ_of_inst=ifail:947002@1", false, "INFO : Added part", nullptr},
        {"UF_OBJ_set_blank_status=ifail:947004@1", true, "INFO : Added part",
         "has been hidden in the assembly"},
        {"UF_PART_close=ifail:947013@1", true, "INFO : Added part",
         "and any subcomponents closed OK"},
    };
    for (const Case& c : cases) {
        subpart_nodes.clear();
        nx_write_run.error_count = 0;
        const int id = ditto();
        slot(id).header->visible = DITTO_HIDDEN;
        node("bolt.prt", {id});
        ASSERT_EQ(nx_inject_faults(c.faults), 0);
        tag_t tag = NULL_TAG;
        EXPECT_EQ(write(id, &tag), 0) << c.faults << "\n" << text_;
        // Cleared before the checks, which call UF_ASSEM_ask_part_occ_of_inst themselves and must
        // not meet the fault.
        nx_clear_faults();
        // Components of the earlier cases are still in the assembly; the last one in the cycle is
        // taken as the one just added.
        const tag_t instance = instances().back();
        EXPECT_EQ(tag, c.occurrence ? UF_ASSEM_ask_part_occ_of_inst(NULL_TAG, instance) : instance)
            << c.faults;
        bool found = false;
        EXPECT_EQ(integer_attribute(instance, DITTO_ID_TITLE, &found), id) << c.faults;
        EXPECT_TRUE(has(text_, c.said)) << c.faults;
        if (c.unsaid != nullptr) {
            EXPECT_FALSE(has(text_, c.unsaid)) << c.faults;
        }
        EXPECT_EQ(nx_write_run.error_count, 0) << c.faults;
    }
}

TEST_F(Ditto_Test, WithoutAttributeOutputNoKeyIsLeft)
{
    nx_write_settings.write_attrs = NX_WRITE_ATTRS_NONE;
    const int id = ditto();
    node("bolt.prt", {id});
    tag_t tag = NULL_TAG;
    ASSERT_EQ(write(id, &tag), 0) << text_;
    // Starts true, so the false expected below has to come from the lookup. The occurrence and the
    // instance are both checked, as each would carry its own key.
    bool found = true;
    integer_attribute(tag, DITTO_ID_TITLE, &found);
    EXPECT_FALSE(found);
    integer_attribute(instances()[0], DITTO_ID_TITLE, &found);
    EXPECT_FALSE(found);
    // The ditto entity must not have gained an attribute either; having no list at all counts the
    // same as an empty one.
    EXPECT_EQ(slot(id).attributes == nullptr ? 0 : slot(id).attributes->count, 0);
}

TEST_F(Ditto_Test, WithAssyCloseTheSubPartClosesAndItsOccurrenceStays)
{
    nx_write_settings.assy_close = 1;
    const int id = ditto();
    node("bolt.prt", {id});
    tag_t tag = NULL_TAG;
    ASSERT_EQ(write(id, &tag), 0) << text_;
    EXPECT_EQ(UF_PART_is_loaded(path("bolt.prt").c_str()), NX_PART_NOT_LOADED);
    EXPECT_TRUE(has(text_, "<ASSY_INFO> - detail '" + path("bolt.prt") +
                               "' and any subcomponents closed OK\n"));
    // The component still names its file although the part is no longer loaded, so closing does
    // not remove the occurrence or make its tag unusable.
    EXPECT_EQ(nx_test::component_data(tag).part, path("bolt.prt"));
    // The next ditto of the same sub-part loads it again.
    const int second = ditto();
    // The second ditto joins the existing node, with its name added at the same index, so both
    // components come from one sub-part file.
    subpart_nodes[0].ditto_ids.push_back(second);
    subpart_nodes[0].node_names.push_back("SECOND");
    tag_t again = NULL_TAG;
    ASSERT_EQ(write(second, &again), 0) << text_;
    EXPECT_EQ(instances().size(), 2u);
}

TEST_F(Ditto_Test, BodiesAreCollectedDownTheOccurrencesAndTheArrayGrows)
{
    // s.prt holds bolt.prt twice; the assembly holds s.prt once: two body occurrences below.
    tag_t s = NULL_TAG, a = NULL_TAG, b = NULL_TAG;
    ASSERT_EQ(UF_PART_new(path("s.prt").c_str(), UF_PART_METRIC, &s), 0);
    // axes holds the component's X and Y directions one after the other; Z follows from them.
    const double origin[3] = {0, 0, 0}, far[3] = {100, 0, 0}, axes[6] = {1, 0, 0, 0, 1, 0};
    ASSERT_EQ(UF_ASSEM_add_part_to_assembly(s, path("bolt.prt").c_str(), nullptr, "A", origin, axes,
                                            0, &a, nullptr),
              0);
    ASSERT_EQ(UF_ASSEM_add_part_to_assembly(s, path("bolt.prt").c_str(), nullptr, "B", far, axes, 0,
                                            &b, nullptr),
              0);
    ASSERT_EQ(UF_PART_save(), 0);
    tag_t sub = NULL_TAG;
    ASSERT_EQ(UF_ASSEM_add_part_to_assembly(part_, path("s.prt").c_str(), nullptr, "S", origin,
                                            axes, 0, &sub, nullptr),
              0);
    const tag_t occ = UF_ASSEM_ask_part_occ_of_inst(NULL_TAG, sub);
    // Room for one body while two will be found, so the array has to grow once, by
    // DITTO_BODY_ARRAY_STEP and not by the single place missing.
    int count = 0, capacity = 1;
    // Taken from malloc and passed by address because the collector may replace the array as it
    // grows. The caller frees whatever pointer it holds afterwards.
    auto* bodies = static_cast<tag_t*>(std::malloc(sizeof(tag_t)));
    ASSERT_EQ(collect_occ_solid_bodies_ug(occ, &count, &bodies, &capacity), 0);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(capacity, 1 + DITTO_BODY_ARRAY_STEP);
    // Both placements share the one body of bolt.prt, so the count of 2 is right only if
    // occurrences are collected and not the bodies they stand for.
    for (int i = 0; i < count; ++i) EXPECT_EQ(UF_ASSEM_is_occurrence(bodies[i]), 1);
    std::free(bodies);
    EXPECT_EQ(collect_occ_solid_bodies_ug(occ, nullptr, nullptr, nullptr), -1);
}

TEST_F(Ditto_Test, WithMpropsTheDittosBodiesAreChecked)
{
    mprops = MPROPS_ON;
    const int id = ditto();
    node("bolt.prt", {id});
    tag_t tag = NULL_TAG;
    nx_journal_clear();
    ASSERT_EQ(write(id, &tag), 0) << text_;
    // Read before the direct call further down, so the journal shows what writing the ditto did by
    // itself.
    const std::string journal = nx_journal_text();
    EXPECT_TRUE(has(journal, "UF_ASSEM_ensure_child_loaded"));
    EXPECT_TRUE(has(journal, "UF_MODL_ask_mass_props_3d")) << "the one body occurrence checked";
    // A ditto id of -1 refers to no entity and is refused, even with a valid occurrence tag.
    EXPECT_EQ(apply_ditto_valprops(tag, slots(), block_.num_ents, -1), -1);
}

} // namespace
