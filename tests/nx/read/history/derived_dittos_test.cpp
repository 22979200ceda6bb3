// The placement of a promoted body's detail: the ditto whose extract feature has a face nearest
// the new origin takes the transform and is marked placed, so that the next promoted body of the
// detail takes another; what it refuses leaves the dittos and records as they were.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gco/store/structure_records.h"
#include "nx/read/history/derived_dittos.h"
#include "nx/read/reader_state.h"
#include "platform/nx/nx_uf_forms.h"
#include "tests/nx/read/history/history_fixture.h"

using history_test::has;
using history_test::History_Test;
using quillon_test::Model;
using reader_filter_test::occurrences;

namespace {

// Elements 0 to 8 are the matrix row by row and 9 to 11 the offset. placement() and the two expect
// functions use the same layout.
const double IDENTITY[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};

// Two bodies extracting one body, as the readers leave them: slot 0 the design entity, one detail
// and two dittos of it (scale 1, identity, no translation), an extract record per ditto whose
// feature is a 10 mm block, the first at x = 0, the second at x = 100.
class Derived_Dittos_Test : public History_Test {
protected:
    // The design has to be added first, so that id 0 is a slot that is no ditto. Records are
    // pushed in the order of dittos_, so extract_bodies[k] belongs to dittos_[k], which the tests
    // rely on when they index both.
    void SetUp() override
    {
        History_Test::SetUp();
        m_.add(GCO_DESIGN, create_design(GCO_MODE_EMPTY), GCO_REALM_MODEL, 0, 0);
        detail_ = m_.add(GCO_DETAIL, create_detail(2700, 0, nullptr), GCO_REALM_MODEL, 0, 0);
        for (int k = 0; k < 2; ++k) {
            dittos_[k] = m_.add(GCO_DITTO, create_ditto(GCO_DITTO_FULL, detail_, 1.0, IDENTITY),
                                GCO_REALM_MODEL, 0, 0);
            features_[k] = block_feature(100.0 * k, 0, 0, "10", "10", "10");
            record(features_[k], detail_, dittos_[k]);
        }
    }

    // Fields not set here keep the defaults of Extract_Body. The ids are not checked, so a test
    // can record a slot that is no ditto.
    static void record(tag_t feature, int detail_id, int ditto_id)
    {
        Extract_Body e;
        e.extract_tag = feature;
        e.detail_id = detail_id;
        e.ditto_id = ditto_id;
        nx_reader_state.extract_bodies.push_back(e);
    }

    // A placement: a quarter turn about Z and the origin.
    static std::vector<double> placement(double x, double y, double z)
    {
        // The matrix entries are whole numbers that can be stored exactly, which lets
        // expect_placed compare without a tolerance.
        return {0, 1, 0, -1, 0, 0, 0, 0, 1, x, y, z};
    }

    GCO_Ditto& ditto(int id) { return *m_.record<GCO_Ditto>(id); }

    // Resets the ditto only. The negative ditto_id that marks its record as placed is not touched,
    // so a caller wanting a fresh start has to restore that too.
    void unplace(int id)
    {
        GCO_Ditto& d = ditto(id);
        d.scale = 1.0;
        for (int i = 0; i < 9; ++i) d.matrix.m[i / 3][i % 3] = IDENTITY[i];
        d.offset = Vec3{0, 0, 0};
    }

    void expect_unplaced(int id)
    {
        const GCO_Ditto& d = ditto(id);
        EXPECT_EQ(d.scale, 1.0) << id;
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c) EXPECT_EQ(d.matrix.m[r][c], r == c ? 1.0 : 0.0) << id;
        EXPECT_EQ(d.offset.x, 0.0) << id;
        EXPECT_EQ(d.offset.y, 0.0) << id;
        EXPECT_EQ(d.offset.z, 0.0) << id;
    }

    // The nine matrix values are read row by row: i = 5 is row 5 / 3 = 1, column 5 % 3 = 2. The id
    // and index go into the message because several dittos are checked in one test.
    void expect_placed(int id, const std::vector<double>& t, double scale)
    {
        const GCO_Ditto& d = ditto(id);
        EXPECT_EQ(d.scale, scale) << id;
        for (int i = 0; i < 9; ++i) EXPECT_EQ(d.matrix.m[i / 3][i % 3], t[i]) << id << " " << i;
        EXPECT_EQ(d.offset.x, t[9]) << id;
        EXPECT_EQ(d.offset.y, t[10]) << id;
        EXPECT_EQ(d.offset.z, t[11]) << id;
    }

    // The ids come in record order with their signs, and the sign is what tells a placed ditto
    // from a free one.
    std::vector<int> record_dittos() const
    {
        std::vector<int> out;
        for (const Extract_Body& e : nx_reader_state.extract_bodies) out.push_back(e.ditto_id);
        return out;
    }

    Model m_;
    int detail_ = -1;
    int dittos_[2] = {-1, -1};
    tag_t features_[2] = {NULL_TAG, NULL_TAG};
};

TEST_F(Derived_Dittos_Test, TwoPromotedBodiesOfOneDetailTakeTheNearestDittoFirstThenTheOther)
{
    const struct {
        double x;         // the first placement's origin
        bool one_feature; // both records copied by the first block's feature
        int first;        // the ditto it takes
        const char* why;
    } cases[] = {
        {104, false, 1, "8.1 mm from a face's centre of the second block, 94 from the first's"},
        {-3, false, 0, "7.7 mm from a face's centre of the first block, 103 from the second's"},
        {104, true, 0, "one feature for both: equally near, the first on ties"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        // The row before has moved both dittos and negated both ids, so records and dittos are set
        // back here; otherwise no candidate would be left.
        for (int k = 0; k < 2; ++k) {
            nx_reader_state.extract_bodies[k].ditto_id = dittos_[k];
            nx_reader_state.extract_bodies[k].extract_tag = features_[c.one_feature ? 0 : k];
            unplace(dittos_[k]);
        }
        // The second origin, 7, 8, 9, lies close to the first block. In the row starting at -3 it
        // must still go to the second ditto, because the first is already taken: being free comes
        // before being near.
        const std::vector<double> a = placement(c.x, 0, 0), b = placement(7, 8, 9);
        const int first = dittos_[c.first], second = dittos_[1 - c.first];
        EXPECT_EQ(update_promoted_ditto(&m_.block, detail_, a.data(), 1.0), 0);
        expect_placed(first, a, 1.0);
        expect_unplaced(second);
        std::vector<int> expected = {dittos_[0], dittos_[1]};
        // The index is the position in the record list, the value the ditto's id, so only the
        // record of the ditto just placed changes sign.
        expected[c.first] = -first;
        EXPECT_EQ(record_dittos(), expected) << "the taken ditto negated";
        // A scale of 2.0 shows that the argument is stored, since 1.0 is what the ditto already
        // had.
        EXPECT_EQ(update_promoted_ditto(&m_.block, detail_, b.data(), 2.0), 0);
        expect_placed(second, b, 2.0);
        expect_placed(first, a, 1.0);
        EXPECT_EQ(record_dittos(), (std::vector<int>{-dittos_[0], -dittos_[1]}));
    }
}

TEST_F(Derived_Dittos_Test, AChosenSlotThatIsNoDittoOfTheDetailIsRefusedAndNothingChanges)
{
    const int other_detail =
        m_.add(GCO_DETAIL, create_detail(2700, 0, nullptr), GCO_REALM_MODEL, 0, 0);
    // A real ditto, but of another detail. It passes the check of the slot's type and can be
    // refused only by comparing its detail.
    const int foreign = m_.add(GCO_DITTO, create_ditto(GCO_DITTO_FULL, other_detail, 1.0, IDENTITY),
                               GCO_REALM_MODEL, 0, 0);
    const struct {
        int ditto_id; // the only candidate's
        std::string error;
    } cases[] = {
        {detail_, "<FEAT> - Error - gco id " + std::to_string(detail_) + " is not a ditto\n"},
        {foreign, "<FEAT> - Error - detail '" + std::to_string(other_detail) + "' for ditto " +
                      std::to_string(foreign) + " mismatch\n"},
        {1 << 20, "<FEAT> - Error - gco id 1048576 is not a ditto\n"}, // past the block
    };
    const std::vector<double> t = placement(1, 2, 3);
    for (const auto& c : cases) {
        // With a single record in the list its slot is chosen whatever the distance, so each row
        // reaches the check it is meant for.
        nx_reader_state.extract_bodies.clear();
        record(features_[0], detail_, c.ditto_id);
        const std::string log = messages(
            [&] { EXPECT_EQ(update_promoted_ditto(&m_.block, detail_, t.data(), 1.0), -1); });
        EXPECT_TRUE(has(log, c.error)) << log;
        // A positive id shows that the refusal came before the record was marked, so the entry can
        // still be chosen later.
        EXPECT_EQ(record_dittos(), std::vector<int>{c.ditto_id}) << "not marked placed";
    }
    expect_unplaced(foreign);
    for (int id : dittos_) expect_unplaced(id);
}

TEST_F(Derived_Dittos_Test, WithoutAnUnplacedDittoTheDesignSlotIsRefused)
{
    // Negating both ids marks both dittos as placed, and the record added next is free but names
    // another detail. No candidate remains, the chosen id stays 0, and slot 0 holds the design,
    // which the ditto check refuses.
    for (Extract_Body& e : nx_reader_state.extract_bodies) e.ditto_id = -e.ditto_id;
    record(features_[0], detail_ + 100, dittos_[0]); // another detail's record
    const std::vector<double> t = placement(1, 2, 3);
    nx_reader_environment.debug = true;
    const std::string log =
        messages([&] { EXPECT_EQ(update_promoted_ditto(&m_.block, detail_, t.data(), 1.0), -1); });
    EXPECT_TRUE(has(log, "<FEAT> - ditto gco id 0 to be transformed\n")) << log;
    EXPECT_TRUE(has(log, "<FEAT> - Error - gco id 0 is not a ditto\n")) << log;
    EXPECT_FALSE(has(log, "ditto at")) << "no candidate";
    for (int id : dittos_) expect_unplaced(id);
}

TEST_F(Derived_Dittos_Test, AFeatureWhoseFacesCannotBeHadEndsWithItsStatusAndChangesNothing)
{
    // In both rows it is the second record that fails, after the first has been measured. With the
    // origin at -3 the first ditto is the nearest so far, and it must not be transformed on the
    // strength of half a search.
    const struct {
        bool dead_feature; // the second record's feature is no feature
        const char* faults;
        const char* context;
    } cases[] = {
        {true, "", "calling UF_MODL_ask_feat_faces"},
        // the second record's second face
        {false, "UF_MODL_ask_face_data=ifail:947002@8", "Calling UF_MODL_ask_face_data"},
    };
    const tag_t second = features_[1];
    for (const auto& c : cases) {
        SCOPED_TRACE(c.context);
        nx_reader_state.extract_bodies[1].extract_tag =
            c.dead_feature ? static_cast<tag_t>(m_.block.num_ents + 999) : second;
        if (*c.faults != 0) {
            ASSERT_EQ(nx_inject_faults(c.faults), 0);
        }
        const std::vector<double> t = placement(-3, 0, 0);
        int status = 0;
        const std::string log =
            messages([&] { status = update_promoted_ditto(&m_.block, detail_, t.data(), 1.0); });
        // Cleared before the checks, so a fault not yet used up cannot reach the next row.
        nx_clear_faults();
        EXPECT_NE(status, 0);
        // The function answers -1 for its own refusals, so a different value shows that the NX
        // status was passed through.
        EXPECT_NE(status, -1) << "NX's own status";
        EXPECT_TRUE(has(log, c.context)) << log;
        for (int id : dittos_) expect_unplaced(id);
        EXPECT_EQ(record_dittos(), (std::vector<int>{dittos_[0], dittos_[1]}));
    }
}

// A face whose point is the new origin ends its candidate's faces: nothing can lie nearer.
TEST_F(Derived_Dittos_Test, AFaceAtTheNewOriginEndsItsCandidatesFaces)
{
    uf_list_p_t faces = nullptr;
    ASSERT_EQ(UF_MODL_ask_feat_faces(features_[0], &faces), 0);
    tag_t face = NULL_TAG;
    ASSERT_EQ(UF_MODL_ask_list_item(faces, 0, &face), 0);
    UF_MODL_delete_list(&faces);
    int type = 0, norm_dir = 0;
    double point[3], dir[3], box[6], radius = 0, rad_data = 0;
    ASSERT_EQ(UF_MODL_ask_face_data(face, &type, point, dir, box, &radius, &rad_data, &norm_dir),
              0);
    // Both records get the same feature, so both candidates own the face at distance 0 and the tie
    // goes to the first.
    for (Extract_Body& e : nx_reader_state.extract_bodies) e.extract_tag = features_[0];
    const std::vector<double> t = placement(point[0], point[1], point[2]);
    // The journal already holds the call made above to learn the point, so the count before is
    // subtracted. Measuring every face would add 2 * 6 = 12 calls; stopping at the first face of
    // each adds 2. The second candidate is still looked at.
    const int asked = occurrences(nx_journal_text(), "UF_MODL_ask_face_data");
    EXPECT_EQ(update_promoted_ditto(&m_.block, detail_, t.data(), 1.0), 0);
    EXPECT_EQ(occurrences(nx_journal_text(), "UF_MODL_ask_face_data") - asked, 2)
        << "the first face of each candidate only";
    expect_placed(dittos_[0], t, 1.0);
}

TEST_F(Derived_Dittos_Test, TheDebugTracesNameTheCandidatesTheNearestFaceAndTheTransform)
{
    nx_reader_environment.debug = true;
    const std::vector<double> t = placement(-3, 0, 0);
    const std::string log =
        messages([&] { EXPECT_EQ(update_promoted_ditto(&m_.block, detail_, t.data(), 1.0), 0); });
    const std::string d0 = std::to_string(dittos_[0]), d1 = std::to_string(dittos_[1]);
    // Each line is looked for on its own, so the test fixes the wording and the values but not
    // their order.
    for (const std::string& line :
         {std::string("<FEAT> - new ditto origin = -3.000000 0.000000 0.000000\n"),
          "<FEAT> - detail '" + std::to_string(detail_) + "' :- \n",
          "<FEAT> -    ditto at " + d0 + "\n", "<FEAT> -    ditto at " + d1 + "\n",
          "<FEAT> - pditto[1].ditto_id = " + d1 + "\n",
          "<FEAT> - pditto[0].promo_tag = " + std::to_string(features_[0]) + "\n",
          std::string("<FEAT> - pditto[0].min_dist = 100000000000000000000.000000\n"),
          "<FEAT> -   No of faces for feat " + std::to_string(features_[0]) + " = 6\n",
          // the centre of the first block's face at x = 0: sqrt(3^2 + 5^2 + 5^2)
          std::string("<FEAT> -  min dist = 7.681146\n"),
          "<FEAT> - ditto gco id " + d0 + " to be transformed\n",
          "<FEAT> - updated ditto " + d0 + "\n", std::string("<FEAT> - tra = \n"),
          std::string("0.000000 1.000000 0.000000\n"), std::string("-3.000000 0.000000 0.000000\n"),
          "<FEAT> -    resetting extract->ditto_id " + d0 + "\n"})
        EXPECT_TRUE(has(log, line)) << line << log;
    nx_reader_environment.debug = false;
    // The first ditto is already marked, so this call goes on to place the second one. The silence
    // therefore comes from a run that had work to do.
    const std::string quiet =
        messages([&] { update_promoted_ditto(&m_.block, detail_, t.data(), 1.0); });
    EXPECT_FALSE(has(quiet, "<FEAT>")) << quiet;
}

} // namespace
