// What the body readers ask of the stand-in: a face extracted as a sheet of its own, the live-body
// check and a body occurrence's transform.
#include "platform/nx/nx_uf_brep.h"
#include "tests/platform/nx/nx_assembly_fixture.h"
#include "tests/platform/nx/nx_bodies_fixture.h"

#include <cmath>

using namespace nx_bodies_test;

namespace {

// Builds bodies whose measurements are known beforehand, or loads a small assembly written as part
// files, and checks what the reading calls answer about them. Blocks are sized in metres and
// compared in square millimetres. Each test makes or opens its own part first, since the tags it
// asks about come from there. Refusals are checked beside the successes, and injected faults come
// at the end of a test, on a call whose arguments are otherwise valid.
class Nx_Brep_Reading_Test : public Nx_Test {};

// Answers square metres, because the call is made in metre units; the caller scales to mm^2. A
// failed call is reported but does not stop the test.
double face_area(tag_t sheet)
{
    double props[NX_MASS_PROPS_COUNT] = {};
    const double accuracy[1] = {0.99};
    EXPECT_EQ(UF_MODL_ask_mass_props_3d(&sheet, 1, NX_MASS_SHEET, NX_MASS_UNITS_METRE, 0,
                                        NX_MASS_ACCURACY_RELATIVE, accuracy, props, nullptr),
              0);
    return props[NX_MASS_AREA];
}

TEST_F(Nx_Brep_Reading_Test, AnExtractedFaceIsASheetOfThatFaceAloneAndTheBodyKeepsItsSix)
{
    new_part("a.prt");
    // 10 x 20 x 30 mm: faces of 200, 300 and 600 mm^2, two of each.
    const tag_t body = body_object(kernel_block(0, 0, 0, 0.01, 0.02, 0.03));
    const std::vector<tag_t> faces = faces_of(body);
    // Fatal, because the loop adds one area per face and the comparison below indexes exactly six.
    ASSERT_EQ(faces.size(), 6u);
    std::vector<double> areas;
    for (const tag_t face : faces) {
        tag_t sheet = NULL_TAG;
        ASSERT_EQ(UF_MODL_extract_face(face, NX_EXTRACT_FACE_SHEET, &sheet), 0);
        ASSERT_NE(sheet, NULL_TAG);
        int type = 0;
        ASSERT_EQ(UF_MODL_ask_body_type(sheet, &type), 0);
        EXPECT_EQ(type, NX_BODY_TYPE_SHEET);
        EXPECT_EQ(faces_of(sheet).size(), 1u);
        // For the smallest face, 0.01 x 0.02 m is 0.0002 m^2, which times 1e6 gives 200.
        areas.push_back(face_area(sheet) * 1e6); // mm^2
    }
    // Sorting frees the check from the order in which the body lists its faces.
    std::sort(areas.begin(), areas.end());
    const double want[6] = {200, 200, 300, 300, 600, 600};
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(areas[static_cast<size_t>(i)], want[i], 1e-6) << i;
    // Compares tags and their order, so extraction may neither consume, retag nor reorder the
    // faces.
    EXPECT_EQ(faces_of(body), faces); // the body's own faces stay
}

TEST_F(Nx_Brep_Reading_Test, ExtractingRefusesWhatIsNoFaceAndOtherModes)
{
    new_part("a.prt");
    const tag_t body = body_object(kernel_block(0, 0, 0, 0.01, 0.01, 0.01));
    const tag_t face = faces_of(body).at(0);
    const tag_t edge = edges_of(body).at(0);
    // Starts as something other than NULL_TAG, so the first refusal shows that the call clears its
    // output.
    tag_t sheet = 99;
    struct Case {
        tag_t object;
        int mode, status;
    } const cases[] = {{body, NX_EXTRACT_FACE_SHEET, NX_status_wrong_type},
                       {edge, NX_EXTRACT_FACE_SHEET, NX_status_wrong_type},
                       {face, 1, NX_status_bad_value},
                       {NULL_TAG, NX_EXTRACT_FACE_SHEET, NX_status_bad_tag}};
    for (const Case& c : cases) {
        EXPECT_EQ(UF_MODL_extract_face(c.object, c.mode, &sheet), c.status) << c.object;
        EXPECT_EQ(sheet, NULL_TAG);
    }
    EXPECT_EQ(UF_MODL_extract_face(face, NX_EXTRACT_FACE_SHEET, nullptr), NX_status_null_argument);
    // The face and mode are valid here, so the status can only come from the injected fault, and
    // it comes back as the number injected.
    ASSERT_EQ(nx_inject_faults("UF_MODL_extract_face=ifail:947017@1"), 0);
    EXPECT_EQ(UF_MODL_extract_face(face, NX_EXTRACT_FACE_SHEET, &sheet), 947017);
}

TEST_F(Nx_Brep_Reading_Test, TheLiveBodyCheckAnswersZeroOneForABodyOnly)
{
    new_part("a.prt");
    const tag_t body = body_object(kernel_block(0, 0, 0, 0.01, 0.01, 0.01));
    const tag_t face = faces_of(body).at(0);
    const tag_t pt = point(1, 2, 3);
    const int query = NX_LIVE_BODY_QUERY;
    struct Case {
        tag_t object;
        int status, answer;
    } const cases[] = {{body, 0, 1}, {face, 0, 0}, {pt, 0, 0}, {NULL_TAG, NX_status_bad_tag, 0}};
    // A live object that is no body is a good query answered 0; NULL_TAG is an error, yet its
    // answer is still set to 0.
    for (const Case& c : cases) {
        // Minus 5 is no expected value, so an output left unwritten fails the check.
        int status = -5, answer = -5;
        uf6542(&c.object, &query, &status, &answer);
        EXPECT_EQ(status, c.status) << c.object;
        EXPECT_EQ(answer, c.answer) << c.object;
    }
    int status = -5, answer = -5;
    // The body would answer 1 to the supported query, so the 0 below shows that a refused query
    // overwrites the answer too.
    const int other = 2;
    uf6542(&body, &other, &status, &answer);
    EXPECT_EQ(status, NX_status_bad_value);
    EXPECT_EQ(answer, 0);
}

TEST_F(Nx_Brep_Reading_Test, ABodyOccurrenceHasItsComponentsTransformWithTheTranslationInColumnFour)
{
    const std::string solid = nx_test::block_solid_record(path("shape.prt"));
    ASSERT_FALSE(solid.empty());
    nx_test::write_text(path("b.prt"), nx_test::part_file("b", 2, {solid}));
    nx_test::write_text(
        path("a.prt"),
        nx_test::part_file(
            "a", 2, {nx_test::component(1, "b.prt", "", "B", "100,20,0", "0,1,0,-1,0,0,0,0,1")}));
    // Both files are written before this open, because a.prt names b.prt as its component.
    tag_t a = NULL_TAG;
    UF_PART_load_status_t status;
    ASSERT_EQ(UF_PART_open(path("a.prt").c_str(), &a, &status), 0) << nx_last_load_error();
    tag_t occurrence = NULL_TAG;
    // a.prt holds a component but no solid record of its own, so the occurrence found here stems
    // from the block in b.prt.
    for (const tag_t t : nx_test::objects_of_type(a, UF_solid_type))
        if (UF_ASSEM_is_occurrence(t)) occurrence = t;
    ASSERT_NE(occurrence, NULL_TAG);
    double t[4][4] = {};
    ASSERT_EQ(UF_ASSEM_ask_transform_of_occ(occurrence, t), 0);
    const nx_test::Component_Data d =
        nx_test::component_data(UF_ASSEM_ask_part_occurrence(occurrence));
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) EXPECT_DOUBLE_EQ(t[i][j], d.transform[i][j]) << i << j;
    // The component was placed at 100,20,0. With the row as first index, these land in t[0][3] and
    // t[1][3]; a transposed matrix would have them in t[3][0] and t[3][1].
    EXPECT_DOUBLE_EQ(t[0][3], 100);
    EXPECT_DOUBLE_EQ(t[1][3], 20);
    EXPECT_DOUBLE_EQ(t[3][3], 1);
    // The prototype is the body in b.prt itself, not an occurrence, so it has no transform to
    // give.
    EXPECT_EQ(UF_ASSEM_ask_transform_of_occ(UF_ASSEM_ask_prototype_of_occ(occurrence), t),
              NX_status_bad_tag);
    // The part occurrence itself answers the same transform: its own.
    double own[4][4] = {};
    ASSERT_EQ(UF_ASSEM_ask_transform_of_occ(UF_ASSEM_ask_part_occurrence(occurrence), own), 0);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) EXPECT_DOUBLE_EQ(own[i][j], d.transform[i][j]) << i << j;
}

TEST_F(Nx_Brep_Reading_Test, ThePartsCleanUpIsJournalledAndTakesTheReadersModeOnly)
{
    new_part("a.prt");
    // Drops what making the part may have journalled, leaving the clean-up's entry to be searched
    // for.
    nx_journal_clear();
    EXPECT_EQ(UF_PART_cleanup(NX_PART_CLEANUP_READ), 0);
    EXPECT_NE(nx_journal_text().find("UF_PART_cleanup(mode=16"), std::string::npos)
        << nx_journal_text();
    EXPECT_EQ(UF_PART_cleanup(1), NX_status_bad_value);
    ASSERT_EQ(nx_inject_faults("UF_PART_cleanup=ifail:947004@1"), 0);
    EXPECT_EQ(UF_PART_cleanup(NX_PART_CLEANUP_READ), 947004);
}

} // namespace
