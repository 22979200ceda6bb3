// Datum planes as planes in output units on their own layer; subordinate planes skipped without
// the border option; with rendered PMI and borders four border lines (colour, material name,
// TAG) and the plane's he_id left as the empty slot had it; failures, exceptions, a block's room
// and the routine traces.
#include <gtest/gtest.h>

#include <string>

#include "addin/options/addin_settings.h"
#include "gco/attributes/named_attributes_more.h"
#include "nx/read/reader_state.h"
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"
#include "tests/nx/read/entities/datums_fixture.h"

namespace {

using namespace datums_test;

constexpr int kPlaneLayer = 12;
constexpr int kPlaneColour = 31;
constexpr double kHalfSide = 5;
constexpr double kOrigin[3] = {1, 2, 3};

class NxReadDatumPlanes : public Datums_Test {
protected:
    // A datum plane through (1, 2, 3) normal to z, drawn 10 wide, on layer 12 in colour 31, held
    // by a feature of the kind (null: none).
    tag_t plane(const char* kind = "DATUM_PLANE")
    {
        const double normal[3] = {0, 0, 1};
        tag_t p = NULL_TAG;
        EXPECT_EQ(nx_create_datum_plane(kOrigin, normal, kHalfSide, &p), 0);
        EXPECT_EQ(UF_OBJ_set_layer(p, kPlaneLayer), 0);
        EXPECT_EQ(UF_OBJ_set_color(p, kPlaneColour), 0);
        if (kind != nullptr) {
            Nx_Feature_Spec spec;
            spec.kind = kind;
            spec.objects = &p;
            spec.object_count = 1;
            tag_t f = NULL_TAG;
            EXPECT_EQ(nx_create_feature(&spec, &f), 0);
        }
        return p;
    }
    void borders(int read_pmi, bool border)
    {
        addin_options.view.read_pmi = read_pmi;
        addin_options.view.create_datum_plane_border = border ? 1 : 0;
    }
    int read(tag_t tag, std::string* log = nullptr, std::string* screen_text = nullptr)
    {
        int result = 99;
        std::string out;
        const std::string text = messages(
            [&] { out = screen([&] { result = read_datum_plane_ug(tag, 99, slots_, &count_); }); });
        if (log != nullptr) *log = text;
        if (screen_text != nullptr) *screen_text = out;
        return result;
    }
    void expect_plane(int id, double factor, char visible)
    {
        ASSERT_EQ(type_of(id), GCO_PLANE);
        EXPECT_EQ(slots_[id].header->layer_number, kPlaneLayer);
        EXPECT_EQ(slots_[id].header->visible, visible);
        EXPECT_EQ(slots_[id].header->usage, 'n');
        const auto* p = static_cast<const GCO_Plane*>(slots_[id].entity);
        ASSERT_NE(p, nullptr);
        EXPECT_NEAR(p->c, 1, 1e-12);
        EXPECT_NEAR(p->a * p->a + p->b * p->b, 0, 1e-24);
        EXPECT_NEAR(p->org.x, kOrigin[0] * factor, 1e-9);
        EXPECT_NEAR(p->org.y, kOrigin[1] * factor, 1e-9);
        EXPECT_NEAR(p->org.z, kOrigin[2] * factor, 1e-9);
    }
    // The palette's RGB and name of the plane's colour.
    static int palette_rgb(std::string* name)
    {
        char* text = nullptr;
        double rgb[3] = {0, 0, 0};
        EXPECT_EQ(UF_DISP_ask_color(kPlaneColour, NX_COLOR_MODEL_RGB, &text, rgb), 0);
        *name = text != nullptr ? text : "";
        UF_free(text);
        return nx_packed_rgb(rgb);
    }

    int count_ = 0;
};

class NxReadDatumPlanesUnits : public NxReadDatumPlanes,
                               public ::testing::WithParamInterface<Units_Case> {};

TEST_P(NxReadDatumPlanesUnits, APlaneAloneNamesItsObjectWithItsOriginInOutputUnits)
{
    const Units_Case& u = GetParam();
    const tag_t p = plane();
    set_units(u);
    EXPECT_EQ(read(p), 0);
    ASSERT_EQ(count_, 1);
    expect_plane(0, u.factor, 'y');
    EXPECT_EQ(slots_[0].he_id, static_cast<int32_t>(p));
    EXPECT_EQ(slots_[0].attributes, nullptr); // the driver adds colour and name
}

// Corners (-5, -5), (5, -5), (5, 5), (-5, 5) about the origin, each line to the next, scaled as
// the plane.
TEST_P(NxReadDatumPlanesUnits, RenderedPmiWithBordersGivesThePlaneAndFourLines)
{
    const Units_Case& u = GetParam();
    const tag_t p = plane();
    set_units(u);
    borders(PMI_READ_RENDERED, true);
    std::string name;
    const int rgb = palette_rgb(&name);
    EXPECT_EQ(read(p), 0);
    ASSERT_EQ(count_, 5);
    expect_plane(0, u.factor, 'y');
    EXPECT_EQ(slots_[0].he_id, -1);
    const double c[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (int k = 0; k < 4; ++k) {
        const int id = k + 1;
        ASSERT_EQ(type_of(id), GCO_STRING) << k;
        EXPECT_EQ(slots_[id].header->layer_number, kPlaneLayer);
        EXPECT_EQ(slots_[id].header->visible, 'y');
        EXPECT_EQ(slots_[id].he_id, static_cast<int32_t>(p));
        EXPECT_EQ(text(id, 1001), "LINE_DATUM" + std::to_string(p) + "_" + std::to_string(k + 1));
        char flag = 0;
        EXPECT_EQ(colour(id, &flag), rgb);
        EXPECT_EQ(flag, 'k');
        EXPECT_EQ(text(id, 60000), name);
        double a[3], b[3];
        segment(id, a, b);
        const double* to = c[(k + 1) % 4];
        const double from_x = (kOrigin[0] + kHalfSide * c[k][0]) * u.factor;
        const double from_y = (kOrigin[1] + kHalfSide * c[k][1]) * u.factor;
        EXPECT_NEAR(a[0], from_x, 1e-9) << k;
        EXPECT_NEAR(a[1], from_y, 1e-9) << k;
        EXPECT_NEAR(a[2], kOrigin[2] * u.factor, 1e-9) << k;
        EXPECT_NEAR(b[0], (kOrigin[0] + kHalfSide * to[0]) * u.factor, 1e-9) << k;
        EXPECT_NEAR(b[1], (kOrigin[1] + kHalfSide * to[1]) * u.factor, 1e-9) << k;
    }
}

INSTANTIATE_TEST_SUITE_P(Units, NxReadDatumPlanesUnits, ::testing::ValuesIn(kUnitsCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Border lines need PMI mode 1 and the border option together; the option alone admits
// subordinate planes.
struct Mode_Case {
    const char* name;
    const char* kind;
    int read_pmi;
    bool border;
    int slots;
};
const Mode_Case kModeCases[] = {
    {"plain", "DATUM_PLANE", PMI_READ_NONE, false, 1},
    {"rendered_no_border", "DATUM_PLANE", PMI_READ_RENDERED, false, 1},
    {"border_no_pmi", "DATUM_PLANE", PMI_READ_NONE, true, 1},
    {"border_semantic", "DATUM_PLANE", PMI_READ_SEMANTIC, true, 1},
    {"border_linked", "DATUM_PLANE", PMI_READ_LINKED, true, 1},
    {"border_rendered", "DATUM_PLANE", PMI_READ_RENDERED, true, 5},
    {"no_feature", nullptr, PMI_READ_NONE, false, 1},
    {"subordinate", "DATUM_CSYS", PMI_READ_RENDERED, false, 0},
    {"subordinate_border", "DATUM_CSYS", PMI_READ_NONE, true, 1},
    {"subordinate_border_rendered", "DATUM_CSYS", PMI_READ_RENDERED, true, 5},
};

class NxReadDatumPlanesModes : public NxReadDatumPlanes,
                               public ::testing::WithParamInterface<Mode_Case> {};

TEST_P(NxReadDatumPlanesModes, TheSettingsChooseTheSlotsMade)
{
    const Mode_Case& m = GetParam();
    const tag_t p = plane(m.kind);
    borders(m.read_pmi, m.border);
    std::string log;
    EXPECT_EQ(read(p, &log), 0);
    EXPECT_EQ(count_, m.slots);
    EXPECT_EQ(has(log, "INFO : Datum plane is subordinate to other axis system\n"), m.slots == 0)
        << log;
    if (m.slots == 1) {
        EXPECT_EQ(slots_[0].he_id, static_cast<int32_t>(p));
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, NxReadDatumPlanesModes, ::testing::ValuesIn(kModeCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(NxReadDatumPlanes, ABlankedPlaneAndItsLinesAreInvisibleAndAnUnknownColourAddsNone)
{
    const tag_t p = plane();
    ASSERT_EQ(UF_OBJ_set_blank_status(p, UF_OBJ_BLANKED), 0);
    // NX knows no RGB for the colour: neither COLOUR nor its name.
    ASSERT_EQ(nx_inject_faults("UF_DISP_ask_color=ifail:947004@1+"), 0);
    borders(PMI_READ_RENDERED, true);
    EXPECT_EQ(read(p), 0);
    ASSERT_EQ(count_, 5);
    for (int id = 0; id < 5; ++id) EXPECT_EQ(slots_[id].header->visible, 'n') << id;
    EXPECT_EQ(colour(1), -1);
    EXPECT_EQ(text(1, 60000), "<none>");
    EXPECT_EQ(text(1, 1001), "LINE_DATUM" + std::to_string(p) + "_1");
}

// An exception before the plane is made: -1 and nothing; after it (the corners): the plane
// stays, 0, the exception line on the standard output.
TEST_F(NxReadDatumPlanes, ExceptionsAreCaughtAndWhatWasMadeStays)
{
    const tag_t p = plane();
    borders(PMI_READ_RENDERED, true);
    ASSERT_EQ(nx_inject_faults("NXOpen::DatumPlane::Normal=ifail:947004@1"), 0);
    std::string log, out;
    EXPECT_EQ(read(p, &log, &out), -1);
    EXPECT_EQ(count_, 0);
    EXPECT_TRUE(has(out, "ERROR : Exception thrown in 'get_datum_plane_data' for tag " +
                             std::to_string(p) + " Message : "))
        << out;
    EXPECT_TRUE(has(out, " Code : 947004\n")) << out;

    nx_clear_faults();
    ASSERT_EQ(nx_inject_faults("NXOpen::DatumPlane::GetCornerPoints=ifail:947004@1"), 0);
    EXPECT_EQ(read(p, &log, &out), 0);
    ASSERT_EQ(count_, 1);
    EXPECT_EQ(type_of(0), GCO_PLANE);
    EXPECT_TRUE(has(out, "ERROR : Exception thrown in 'get_datum_plane_data' for tag ")) << out;
}

// A plane whose feature NX cannot give is read: nothing shows it to be another's.
TEST_F(NxReadDatumPlanes, APlaneWhoseFeatureCannotBeAskedIsRead)
{
    const tag_t p = plane("DATUM_CSYS");
    ASSERT_EQ(nx_inject_faults("UF_MODL_ask_object_feat=ifail:947004@1"), 0);
    std::string log;
    EXPECT_EQ(read(p, &log), 0);
    EXPECT_EQ(count_, 1);
    EXPECT_TRUE(has(log, "ERROR : UF_MODL_ask_object_feat - ")) << log;
    EXPECT_FALSE(has(log, "subordinate")) << log;
}

TEST_F(NxReadDatumPlanes, AnObjectOfAnotherKindIsNoPlane)
{
    const tag_t q = point(1, 2, 3);
    std::string log;
    EXPECT_EQ(read(q, &log), -1);
    EXPECT_EQ(count_, 0);
    EXPECT_TRUE(has(log, "Error : reading datum plane (tag " + std::to_string(q) + ")\n")) << log;
}

// The block's room bounds what is made: the lines end where it ends, a plane without room is
// not read.
TEST_F(NxReadDatumPlanes, TheBlocksRoomEndsTheLinesAndRefusesAPlaneWithoutRoom)
{
    const tag_t p = plane();
    borders(PMI_READ_RENDERED, true);
    count_ = 2;
    int result = 99;
    std::string log =
        messages([&] { result = get_datum_plane_data_within(p, slots_, &count_, 5); });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(count_, 5);
    EXPECT_EQ(type_of(2), GCO_PLANE);
    EXPECT_EQ(type_of(4), GCO_STRING);
    EXPECT_EQ(slots_[5].header, nullptr);
    EXPECT_TRUE(has(log, "Error creating line 3 for datum plane cornerpoints\n")) << log;

    log = messages([&] { result = get_datum_plane_data_within(p, slots_, &count_, 5); });
    EXPECT_EQ(result, -1);
    EXPECT_EQ(count_, 5);
    EXPECT_EQ(slots_[5].header, nullptr);
    EXPECT_TRUE(has(log, "Error : reading datum plane (tag ")) << log;
}

// The routine traces: the plane alone writes no end line; the lines' path and a failure do.
TEST_F(NxReadDatumPlanes, TheRoutineTracesFollowThePathTaken)
{
    nx_reader_environment.routine_tracing = true;
    const tag_t p = plane();
    std::string log;
    ASSERT_EQ(read(p, &log), 0);
    EXPECT_TRUE(has(log, "DEBG : Begin get_datum_plane_data\n")) << log;
    EXPECT_FALSE(has(log, "DEBG : End get_datum_plane_data")) << log;

    borders(PMI_READ_RENDERED, true);
    ASSERT_EQ(read(p, &log), 0);
    EXPECT_TRUE(has(log, "DEBG : End get_datum_plane_data [0]\n")) << log;

    EXPECT_EQ(read(point(0, 0, 0), &log), -1);
    EXPECT_TRUE(has(log, "DEBG : End get_datum_plane_data [-1]\n")) << log;
}

} // namespace
