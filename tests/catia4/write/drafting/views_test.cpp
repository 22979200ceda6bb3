// Views: identifiers, the view parameters a new view gets, what
// modify_view_catia rewrites, planes, the plane table and the mainframe form.
#include "catia4/write/drafting/drafting_codes.h"
#include "catia4/write/model/master_records.h"
#include "tests/catia4/write/drafting/drafting_test_support.h"

namespace {

using namespace drafting_test;

// The parameter goes to open() and chooses the flavour of the file. Tests declared on DraftingTest
// itself run once, in the flavour they open.
class Views : public DraftingTest, public ::testing::WithParamInterface<bool> {};

TEST_F(DraftingTest, AViewWithoutANameIsNumberedFromTheViewCounter)
{
    open();
    ASSERT_EQ(catia_output_model.kind_counters[CATIA_VIEWS], 1);
    const Made m = new_view();
    ASSERT_EQ(m.status, 0);
    const Bytes r = record_at(m.view);
    EXPECT_EQ(be32(r, 20), 2u); // identifier sub-record: header and one doubleword
    // The number is the view counter after opening plus one, 1 + 1 = 2, and the name is padded
    // with blanks to a whole doubleword.
    EXPECT_EQ(text(r, 24, 8), "*VU2    ");
    EXPECT_EQ(r.size(), 8u + 128u);
    EXPECT_EQ(catia_output_model.kind_counters[CATIA_VIEWS], 2);
}

TEST_F(DraftingTest, APendingNameIsCutTo70CharactersAndPaddedToWholeDoublewords)
{
    open();
    const std::string name(75, 'N');
    // The name has to be pending before the view is made, as new_view takes no name. Cut to 70
    // characters, it is padded to the next multiple of 8, 72, which is 9 doublewords and, with the
    // header, 10.
    set_pending_view_name_catia(name.c_str());
    const Made m = new_view();
    ASSERT_EQ(m.status, 0);
    const Bytes r = record_at(m.view);
    EXPECT_EQ(be32(r, 20), 10u); // 72 bytes and the header
    EXPECT_EQ(text(r, 24, 72), std::string(70, 'N') + "  ");
    EXPECT_EQ(r.size(), 72u + 128u);
}

TEST_F(DraftingTest, ANewViewGetsItsAxesTheDefaultBoxAndItsShowFlag)
{
    open(false, 1000.0);
    const double u[3] = {2, 0, 0}, v[3] = {1, 3, 0}; // not orthogonal: kept so
    const Made m = new_view(0, u, v);
    ASSERT_EQ(m.status, 0);
    const Bytes r = record_at(m.view);
    const std::vector<double> p = view_parameters(r);
    // These are the projections of each axis on the direction of the other: v.u / |u| = 2 / 2 = 1,
    // and u.v / |v| = 2 / sqrt(10). For orthogonal axes both would be 0.
    const double vu = 1.0, uv = 2.0 / std::sqrt(10.0);
    const std::vector<double> want = {0, 2, vu,     uv,    std::sqrt(10.0), 0,    0,
                                      1, 0, -10000, 10000, -10000,          10000};
    for (int i = 0; i < 13; ++i) EXPECT_NEAR(p[i], want[i], 1e-5) << "r" << i + 1;
    EXPECT_EQ(be16(r, 40), 0); // hidden
    EXPECT_EQ(be16(r, 32 + 2), CATIA_SUB_VIEW_PARAMETERS);
    // With an 8-byte identifier the record has 136 bytes, so this filling is its last 32 bytes.
    for (int i = 0; i < 32; ++i) EXPECT_EQ(r[104 + i], 0xFF);
    // Its Index entry: the new plane, not yet current when built, one extra pointer.
    const Bytes e = entry_of(m.view);
    ASSERT_EQ(e.size(), 48u);
    EXPECT_EQ(e[4], CATIA_TYPE_VIEW);
    EXPECT_EQ(be16(e, 6), m.plane);
    EXPECT_EQ(e[10], 1);
    EXPECT_EQ(e[12], 69);
    EXPECT_EQ(e[14], 130);
    EXPECT_EQ(e[15], 32);
    EXPECT_EQ(be16(e, 32), 1);
    EXPECT_EQ(be32(e, 40), (20480u << 16) | 11u);
    // The view axis: six doubles of u and v against their unit vectors.
    const Bytes a = record_at(m.axis);
    ASSERT_EQ(a.size(), 88u);
    // The order is u on û, u on v̂, v on û, v on v̂. The two mixed terms thus stand the other way
    // round than in the view parameters, where v on û comes first.
    const double axis[6] = {2, uv, 1, std::sqrt(10.0), 0, 0};
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(be_double(a, 24 + 8 * size_t(i)), axis[i], 1e-12);
    EXPECT_EQ(be16(a, 80), 14);
    EXPECT_EQ(be16(a, 82), 28);
    const Bytes ae = entry_of(m.axis);
    EXPECT_EQ(ae[4], CATIA_TYPE_VIEW_AXIS);
    EXPECT_EQ(ae[5], CATIA_SUBTYPE_VIEW_AXIS);
    EXPECT_EQ(be16(ae, 6), m.plane);
    EXPECT_EQ(ae[12], 103);
}

TEST_F(DraftingTest, ANoshowFileThatSwitchesTheViewAxesOffHidesThem)
{
    catia_write_settings.noshow_table.push_back({"DAX", CATIA_NOSHOW_OFF});
    open();
    const Made m = new_view();
    // 35 is the 103 of a visible axis with the two bits of 0x44 cleared.
    EXPECT_EQ(entry_of(m.axis)[12], 35);
}

TEST_F(DraftingTest, ModifyRewritesTranslationScaleAndBoxOnlyWhenGiven)
{
    open(false, 1000.0);
    // The box goes in as min x, max x, max y, min y and comes out with the last two exchanged: 30,
    // -30 is stored as -30, 30. A scale of 0 or 1e-6 leaves the 1 of the new view. In the third
    // case the 1 alone makes the box count, and its values are copied without being put in order.
    struct Case {
        double scale;
        double box[4]; // min x, max x, max y, min y
        std::vector<double> r6_to_r13;
    } cases[] = {
        {2.5, {-50, 50, 30, -30}, {7, -8, 2.5, 0, -50, 50, -30, 30}},
        {0.0, {0, 0, 0, 0}, {7, -8, 1, 0, -10000, 10000, -10000, 10000}},
        // One value above 1e-5 is enough; negative ones do not count.
        {1e-6, {-5, -1, -2, 1}, {7, -8, 1, 0, -5, -1, 1, -2}},
    };
    for (const Case& c : cases) {
        // A fresh view for each case means that values not given show the defaults, not what the
        // case before has written.
        const Made m = new_view();
        const double tr[2] = {7, -8};
        int status = -1;
        modify_view_catia(&m.view, &c.scale, 0, 0, tr, c.box, 1, &status);
        ASSERT_EQ(status, 0);
        const std::vector<double> p = view_parameters(record_at(m.view));
        for (int i = 0; i < 8; ++i) EXPECT_FLOAT_EQ(p[5 + i], c.r6_to_r13[i]) << "r" << i + 6;
    }
}

TEST_F(DraftingTest, ModifyOfAnElementBeyondTheStreamFails)
{
    open();
    const int32_t view = 1000000;
    const double scale = 1, tr[2] = {0, 0}, box[4] = {0, 0, 0, 0};
    // Starting from 0 makes sure that the failure code was really set by the call.
    int status = 0;
    modify_view_catia(&view, &scale, 0, 0, tr, box, 1, &status);
    EXPECT_EQ(status, CATIA_DRAFTING_RECORD_FAILED);
}

TEST_F(DraftingTest, SuccessiveViewsTakeSuccessivePlanesAndEnterThePlaneTable)
{
    open();
    const Made a = new_view();
    const double u[3] = {0, 0, 2}, v[3] = {0, 1, 0};
    const Made b = new_view(1, u, v);
    ASSERT_EQ(a.status, 0);
    ASSERT_EQ(b.status, 0);
    EXPECT_EQ(b.plane, a.plane + 1);
    double f[9];
    ASSERT_EQ(read_master_plane_entry_catia(b.plane, f), 0);
    // u was given with length 2 but the table holds unit vectors, so û.z at index 7 is 1; the
    // other 1, at index 5, is v̂.y.
    const double want[9] = {0, 0, 0, 0, 0, 1, 0, 1, 0}; // o.x û.x v̂.x o.y û.y v̂.y o.z û.z v̂.z
    for (int i = 0; i < 9; ++i) EXPECT_DOUBLE_EQ(f[i], want[i]);
    // The plane of the last view is also the last entry of the table, and reading one further
    // returns -1.
    EXPECT_EQ(read_master_plane_entry_catia(b.plane + 1, f), -1);
    // The current view is the last one made.
    EXPECT_EQ(catia_output_model.current_view_element, b.view);
    EXPECT_EQ(catia_output_model.current_view_number, b.plane);
}

TEST_F(DraftingTest, APlaneEntryOverwritesItsSlotWhenTheTableHasOne)
{
    open();
    const double frame[9] = {5, 1, 0, 6, 0, 1, 7, 0, 0};
    const int bytes = catia_output_model.master_work_space_bytes;
    // Plane 1 is already in the table once the model is open, so its slot is overwritten and the
    // work space does not grow. Planes count from 1, hence the refusal of 0 below.
    ASSERT_EQ(add_master_plane_entry_catia(1, frame), 0);
    EXPECT_EQ(catia_output_model.master_work_space_bytes, bytes);
    double f[9];
    ASSERT_EQ(read_master_plane_entry_catia(1, f), 0);
    for (int i = 0; i < 9; ++i) EXPECT_DOUBLE_EQ(f[i], frame[i]);
    EXPECT_EQ(add_master_plane_entry_catia(0, frame), -1);
}

TEST_P(Views, InTheMainframeFlavourRealsAreIbmAndTheIdentifierEbcdic)
{
    open(GetParam());
    set_pending_view_name_catia("FRONT");
    const Made m = new_view();
    ASSERT_EQ(m.status, 0);
    const Bytes r = record_at(m.view);
    EXPECT_EQ(GetParam() ? ebcdic_text(r, 24, 8) : text(r, 24, 8), "FRONT   ");
    const std::vector<double> p = view_parameters(r);
    EXPECT_DOUBLE_EQ(p[1], 1.0);
    EXPECT_DOUBLE_EQ(p[9], -100000.0);
    const Bytes a = record_at(m.axis);
    EXPECT_DOUBLE_EQ(model_double(a, 24), 1.0);
    if (GetParam()) {
        // In IBM hexadecimal floating point the exponent is a power of 16 with 64 added, so 1.0 is
        // 1/16 x 16 and its first byte is 64 + 1 = 0x41.
        EXPECT_EQ(a[24], 0x41); // IBM 1.0: exponent 0x41, fraction 0x10
    }
    double f[9];
    ASSERT_EQ(read_master_plane_entry_catia(m.plane, f), 0);
    EXPECT_DOUBLE_EQ(f[1], 1.0);
}

INSTANTIATE_TEST_SUITE_P(Flavours, Views, ::testing::Bool());

} // namespace
