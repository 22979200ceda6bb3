// Instance sets of signed features on a plate 100 x 100 x 20: a hole made again about an axis
// and along the WCS's X and Y, a united boss, datum axes taken along, the member features and
// their master, a replay after the number is edited, what is refused with nothing made, and
// the set saved and reopened in another process.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_datums.h"
#include "platform/nx/nx_uf_face_features.h"
#include "platform/nx/nx_uf_forms.h"
#include "platform/nx/nx_uf_history.h"
#include "platform/nx/nx_uf_modl.h"
#include "platform/nx/nx_uf_reading.h"
#include "tests/platform/nx/nx_assembly_fixture.h"
#include "tests/platform/nx/nx_child.h"
#include "tests/platform/nx/nx_fixture.h"

namespace {

using nx_test::objects_of_type;

constexpr double pi = 3.14159265358979323846;
constexpr double plate_volume = 100 * 100 * 20;
constexpr double hole_volume = pi * 5 * 5 * 20; // diameter 10 through 20

struct Mass {
    int status = -1;
    double volume = 0, centroid[3] = {0, 0, 0}; // mm3, mm
};

Mass mass_of(tag_t body)
{
    Mass m;
    double props[NX_MASS_PROPS_COUNT] = {}, statistics[NX_MASS_STATISTICS_COUNT] = {};
    const double accuracy[1] = {0.999};
    m.status = UF_MODL_ask_mass_props_3d(&body, 1, NX_MASS_SOLID, NX_MASS_UNITS_METRE, 0,
                                         NX_MASS_ACCURACY_RELATIVE, accuracy, props, statistics);
    m.volume = props[NX_MASS_VOLUME] * 1e9;
    for (int i = 0; i < 3; ++i) m.centroid[i] = props[NX_MASS_CENTROID + i] * 1e3;
    return m;
}

char* text(const char* s)
{
    return const_cast<char*>(s);
}

std::string kind_of(tag_t feature)
{
    char* kind = nullptr;
    if (nx_feature_kind(feature, &kind) != 0 || kind == nullptr) return "?";
    std::string k = kind;
    UF_free(kind);
    return k;
}

// The plate's centroid with holes through it at the centres (x, y pairs).
void holed_centroid(const std::vector<double>& centres, double out[3])
{
    const double n = static_cast<double>(centres.size() / 2);
    const double v = plate_volume - n * hole_volume;
    double sx = 0, sy = 0;
    for (size_t i = 0; i < centres.size(); i += 2) sx += centres[i], sy += centres[i + 1];
    out[0] = (50 * plate_volume - sx * hole_volume) / v;
    out[1] = (50 * plate_volume - sy * hole_volume) / v;
    out[2] = 10;
}

class NxInstanceSets : public Nx_Test {
protected:
    tag_t plate_feature = NULL_TAG, plate = NULL_TAG;

    void make_plate()
    {
        double corner[3] = {0, 0, 0};
        char* lengths[3] = {text("100"), text("100"), text("20")};
        ASSERT_EQ(UF_MODL_create_block1(UF_NULLSIGN, corner, lengths, &plate_feature), 0);
        ASSERT_EQ(UF_MODL_ask_feat_body(plate_feature, &plate), 0);
    }

    // A cylinder of diameter 10 and height 30 standing from z = -5 at (x, y), signed.
    tag_t cylinder(double x, double y, UF_FEATURE_SIGN sign, double z = -5)
    {
        double origin[3] = {x, y, z}, up[3] = {0, 0, 1};
        tag_t f = NULL_TAG;
        EXPECT_EQ(UF_MODL_create_cyl1(sign, origin, text("30"), text("10"), up, &f), 0);
        return f;
    }

    uf_list_p_t list_of(const std::vector<tag_t>& items)
    {
        uf_list_p_t list = nullptr;
        EXPECT_EQ(UF_MODL_create_list(&list), 0);
        for (tag_t t : items) EXPECT_EQ(UF_MODL_put_list_item(list, t), 0);
        lists_.push_back(list);
        return list;
    }

    int circular(const std::vector<tag_t>& items, const char* number, const char* angle, tag_t* set,
                 double cx = 50, double cy = 50)
    {
        double origin[3] = {cx, cy, 0}, axis[3] = {0, 0, 2};
        return UF_MODL_create_circular_iset(NX_ISET_METHOD_GENERAL, origin, axis, text(number),
                                            text(angle), list_of(items), set);
    }

    void TearDown() override
    {
        for (uf_list_p_t l : lists_) UF_MODL_delete_list(&l);
        Nx_Test::TearDown();
    }

    std::vector<uf_list_p_t> lists_;
};

TEST_F(NxInstanceSets, ACircularSetOfAHoleCutsItSixTimesWithSixMembers)
{
    const tag_t part = new_part("plate.prt");
    make_plate();
    const tag_t hole = cylinder(80, 50, UF_NEGATIVE);
    // A datum axis object, as the instance writer lists one it finds no feature of.
    const double from[3] = {50, 50, 0}, to[3] = {50, 50, 10};
    tag_t axis = NULL_TAG, set = NULL_TAG, body = NULL_TAG;
    ASSERT_EQ(UF_MODL_create_fixed_daxis(from, to, &axis), 0);
    ASSERT_EQ(circular({hole, axis}, "6", "60", &set), 0);
    EXPECT_EQ(kind_of(set), NX_FEATURE_CIRCULAR_ISET);
    ASSERT_EQ(UF_MODL_ask_feat_body(set, &body), 0);
    EXPECT_EQ(body, plate);
    // Six holes on a circle about the plate's centre: the centroid stays at the centre.
    const Mass m = mass_of(plate);
    ASSERT_EQ(m.status, 0);
    EXPECT_NEAR(m.volume, plate_volume - 6 * hole_volume, 1e-3);
    EXPECT_NEAR(m.centroid[0], 50, 1e-6);
    EXPECT_NEAR(m.centroid[1], 50, 1e-6);
    EXPECT_NEAR(m.centroid[2], 10, 1e-6);

    std::vector<tag_t> members;
    for (tag_t f : objects_of_type(part, UF_feature_type))
        if (kind_of(f) == NX_FEATURE_INSTANCE) members.push_back(f);
    ASSERT_EQ(members.size(), 6u) << "six counting the original, instance [0] at its place";
    for (tag_t member : members) {
        tag_t master = NULL_TAG, member_body = NULL_TAG;
        EXPECT_EQ(UF_MODL_ask_master(member, &master), 0);
        EXPECT_EQ(master, hole);
        EXPECT_EQ(UF_MODL_ask_feat_body(member, &member_body), 0);
        EXPECT_EQ(member_body, plate);
    }
}

TEST_F(NxInstanceSets, APlacedHoleThroughThePlateIsMadeAgainSixTimes)
{
    new_part("plate.prt");
    make_plate();
    // A hole of diameter 10 placed on a datum plane at the top face, deeper than the plate.
    const double top[3] = {0, 0, 20}, up[3] = {0, 0, 1};
    double at[3] = {80, 50, 20}, down[3] = {0, 0, -1};
    tag_t plane = NULL_TAG, hole = NULL_TAG, set = NULL_TAG;
    ASSERT_EQ(nx_create_datum_plane(top, up, 10, &plane), 0);
    ASSERT_EQ(UF_MODL_create_simple_hole(at, down, text("10"), text("50"), text("0"), plane,
                                         NULL_TAG, &hole),
              0);
    // The datum plane it was placed on is taken along.
    ASSERT_EQ(circular({hole, plane}, "6", "60", &set), 0);
    EXPECT_NEAR(mass_of(plate).volume, plate_volume - 6 * 500 * pi, 1e-3);
    int members = 0;
    tag_t master = NULL_TAG;
    for (tag_t f : objects_of_type(UF_PART_ask_display_part(), UF_feature_type))
        if (kind_of(f) == NX_FEATURE_INSTANCE && UF_MODL_ask_master(f, &master) == 0)
            members += master == hole;
    EXPECT_EQ(members, 6);
}

TEST_F(NxInstanceSets, ALinearSetRepeatsAlongTheWcsAxes)
{
    struct Case {
        const char* what;
        double wcs_x[3], wcs_y[3];
        double hole[2];
        std::vector<double> centres; // every hole after the set
    } cases[] = {
        {"the WCS of the part",
         {1, 0, 0},
         {0, 1, 0},
         {10, 10},
         {10, 10, 40, 10, 10, 35, 40, 35, 10, 60, 40, 60}},
        {"a WCS turned a quarter about Z",
         {0, 1, 0},
         {-1, 0, 0},
         {90, 10},
         {90, 10, 90, 40, 65, 10, 65, 40, 40, 10, 40, 40}},
    };
    int n = 0;
    for (const Case& c : cases) {
        const tag_t part = new_part("plate" + std::to_string(n++) + ".prt");
        make_plate();
        const tag_t hole = cylinder(c.hole[0], c.hole[1], UF_NEGATIVE);
        // The set goes along the WCS current when it is made.
        const double rows[9] = {c.wcs_x[0], c.wcs_x[1], c.wcs_x[2], c.wcs_y[0], c.wcs_y[1],
                                c.wcs_y[2], 0,          0,          1};
        const double at[3] = {0, 0, 0};
        tag_t matrix = NULL_TAG, csys = NULL_TAG, set = NULL_TAG;
        ASSERT_EQ(UF_CSYS_create_matrix(rows, &matrix), 0) << c.what;
        ASSERT_EQ(UF_CSYS_create_csys(at, matrix, &csys), 0) << c.what;
        ASSERT_EQ(UF_CSYS_set_wcs(csys), 0) << c.what;
        ASSERT_EQ(UF_MODL_create_linear_iset(NX_ISET_METHOD_GENERAL, text("2"), text("30"),
                                             text("3"), text("25"), list_of({hole}), &set),
                  0)
            << c.what;
        EXPECT_EQ(kind_of(set), NX_FEATURE_LINEAR_ISET);
        double centroid[3];
        holed_centroid(c.centres, centroid);
        const Mass m = mass_of(plate);
        EXPECT_NEAR(m.volume, plate_volume - 6 * hole_volume, 1e-3) << c.what;
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(m.centroid[i], centroid[i], 1e-6) << c.what;
        int members = 0;
        for (tag_t f : objects_of_type(part, UF_feature_type))
            members += kind_of(f) == NX_FEATURE_INSTANCE;
        EXPECT_EQ(members, 6) << c.what;
    }
}

TEST_F(NxInstanceSets, AUnitedBossIsAddedAtEachPlace)
{
    new_part("plate.prt");
    make_plate();
    // A boss of diameter 10 standing 10 above the top face (from z = 10 up to 40).
    const tag_t boss = cylinder(80, 50, UF_POSITIVE, 10);
    tag_t set = NULL_TAG;
    ASSERT_EQ(circular({boss}, "4", "90", &set), 0);
    const double boss_volume = pi * 25 * 20;
    EXPECT_NEAR(mass_of(plate).volume, plate_volume + 4 * boss_volume, 1e-3);
}

TEST_F(NxInstanceSets, EditingTheNumberReplaysTheSet)
{
    new_part("plate.prt");
    make_plate();
    const tag_t hole = cylinder(80, 50, UF_NEGATIVE);
    tag_t set = NULL_TAG;
    ASSERT_EQ(circular({hole}, "n=6", "60", &set), 0);
    ASSERT_EQ(UF_MODL_edit_exp("n=3"), 0);
    ASSERT_EQ(UF_MODL_update(), 0);
    EXPECT_NEAR(mass_of(plate).volume, plate_volume - 3 * hole_volume, 1e-3);
}

// A strip cut off the plate's edge (y < 4) made again 48 along Y cuts the plate in two
// (4..47 and 52..100): the piece cut off becomes a body of the set. Edited to 60 and replayed,
// the pieces are 4..59 and 64..100 and keep their two body objects.
TEST_F(NxInstanceSets, ACopyThatCutsTheBodyInTwoGivesTheSetThePiece)
{
    const tag_t part = new_part("plate.prt");
    make_plate();
    double corner[3] = {-1, -1, -1};
    char* lengths[3] = {text("102"), text("5"), text("22")};
    tag_t strip = NULL_TAG, set = NULL_TAG;
    ASSERT_EQ(UF_MODL_create_block1(UF_NEGATIVE, corner, lengths, &strip), 0);
    ASSERT_EQ(UF_MODL_create_linear_iset(NX_ISET_METHOD_GENERAL, text("1"), text("0"), text("2"),
                                         text("d=48"), list_of({strip}), &set),
              0);
    std::vector<tag_t> bodies;
    const auto solids = [&] {
        std::vector<double> volumes;
        bodies.clear();
        tag_t b = NULL_TAG;
        while (UF_OBJ_cycle_objs_in_part(part, UF_solid_type, &b) == 0 && b != NULL_TAG) {
            volumes.push_back(mass_of(b).volume);
            bodies.push_back(b);
        }
        std::sort(volumes.begin(), volumes.end());
        return volumes;
    };
    std::vector<double> v = solids();
    const std::vector<tag_t> first_bodies = bodies;
    ASSERT_EQ(v.size(), 2u);
    EXPECT_NEAR(v[0], 43 * 100 * 20, 1e-3);
    EXPECT_NEAR(v[1], 48 * 100 * 20, 1e-3);

    ASSERT_EQ(UF_MODL_edit_exp("d=60"), 0);
    ASSERT_EQ(UF_MODL_update(), 0);
    v = solids();
    ASSERT_EQ(v.size(), 2u);
    EXPECT_NEAR(v[0], 36 * 100 * 20, 1e-3);
    EXPECT_NEAR(v[1], 55 * 100 * 20, 1e-3);
    EXPECT_EQ(bodies, first_bodies);
}

TEST_F(NxInstanceSets, RefusedSetsMakeNothing)
{
    const tag_t part = new_part("plate.prt");
    make_plate();
    const tag_t hole = cylinder(80, 50, UF_NEGATIVE);
    double corner[3] = {300, 0, 0};
    char* lengths[3] = {text("10"), text("10"), text("10")};
    tag_t other_block = NULL_TAG, first = NULL_TAG;
    ASSERT_EQ(UF_MODL_create_block1(UF_NULLSIGN, corner, lengths, &other_block), 0);
    const tag_t other_hole = cylinder(305, 5, UF_NEGATIVE);
    const double from[3] = {0, 0, 0}, to[3] = {0, 0, 1};
    tag_t axis = NULL_TAG;
    ASSERT_EQ(UF_MODL_create_fixed_daxis(from, to, &axis), 0);
    ASSERT_EQ(circular({hole}, "2", "180", &first), 0);
    tag_t member = NULL_TAG;
    for (tag_t f : objects_of_type(part, UF_feature_type))
        if (kind_of(f) == NX_FEATURE_INSTANCE) member = f;
    ASSERT_NE(member, NULL_TAG);
    const size_t features = objects_of_type(part, UF_feature_type).size();
    const double volume = mass_of(plate).volume;
    struct Case {
        const char* what;
        std::vector<tag_t> items;
        const char *number, *angle;
        double cx;
        int status;
    } cases[] = {
        {"number 0", {hole}, "0", "60", 50, NX_status_bad_value},
        {"number 2.5", {hole}, "2.5", "60", 50, NX_status_bad_value},
        {"a copy off the plate", {hole}, "2", "180", 150, NX_status_tool_outside},
        {"an empty list", {}, "6", "60", 50, NX_status_bad_value},
        {"a datum axis alone", {axis}, "6", "60", 50, NX_status_bad_value},
        {"features of two bodies", {hole, other_hole}, "6", "60", 50, NX_status_wrong_type},
        {"an instance member", {member}, "6", "60", 50, NX_status_wrong_type},
        {"a point", {point(1, 1, 1)}, "6", "60", 50, NX_status_wrong_type},
    };
    for (const Case& c : cases) {
        tag_t set = 1234;
        EXPECT_EQ(circular(c.items, c.number, c.angle, &set, c.cx), c.status) << c.what;
        EXPECT_EQ(set, NULL_TAG) << c.what;
    }
    tag_t set = 1234;
    EXPECT_NE(circular({plate_feature}, "2", "180", &set), 0) << "a block has no tool";
    EXPECT_EQ(set, NULL_TAG);
    double origin[3] = {50, 50, 0}, zero[3] = {0, 0, 0}, up[3] = {0, 0, 1};
    EXPECT_EQ(UF_MODL_create_circular_iset(NX_ISET_METHOD_GENERAL, origin, zero, text("2"),
                                           text("180"), list_of({hole}), &set),
              NX_status_bad_value);
    EXPECT_EQ(UF_MODL_create_circular_iset(NX_ISET_METHOD_GENERAL + 1, origin, up, text("2"),
                                           text("180"), list_of({hole}), &set),
              NX_status_not_built);
    EXPECT_EQ(UF_MODL_create_linear_iset(NX_ISET_METHOD_GENERAL, text("1"), text("10"), text("0"),
                                         text("10"), list_of({hole}), &set),
              NX_status_bad_value);
    EXPECT_EQ(UF_MODL_create_linear_iset(NX_ISET_METHOD_GENERAL, text("1"), text("10"),
                                         text("20000"), text("1"), list_of({hole}), &set),
              NX_status_bad_value)
        << "more copies than any pattern";
    EXPECT_EQ(UF_MODL_create_circular_iset(NX_ISET_METHOD_GENERAL, origin, up, nullptr, text("180"),
                                           list_of({hole}), &set),
              NX_status_null_argument);
    EXPECT_EQ(UF_MODL_create_linear_iset(NX_ISET_METHOD_GENERAL, text("2"), nullptr, text("1"),
                                         text("10"), list_of({hole}), &set),
              NX_status_null_argument);
    EXPECT_EQ(UF_MODL_create_linear_iset(NX_ISET_METHOD_GENERAL + 1, text("2"), text("10"),
                                         text("1"), text("10"), list_of({hole}), &set),
              NX_status_not_built);
    EXPECT_EQ(objects_of_type(part, UF_feature_type).size(), features);
    EXPECT_NEAR(mass_of(plate).volume, volume, 1e-6);
}

// Each feature of the part in order: kind, master's kind and its body's volume (mm3, to 0.01).
std::string describe(tag_t part)
{
    std::ostringstream out;
    for (tag_t f : objects_of_type(part, UF_feature_type)) {
        tag_t body = NULL_TAG, master = NULL_TAG;
        UF_MODL_ask_feat_body(f, &body);
        char v[64];
        std::snprintf(v, sizeof v, "%.2f", body == NULL_TAG ? 0.0 : mass_of(body).volume);
        out << kind_of(f);
        if (UF_MODL_ask_master(f, &master) == 0) out << " of " << kind_of(master);
        out << " " << v << "\n";
    }
    return out.str();
}

TEST(NxInstanceSetsChild, DescribesThePartItIsGiven)
{
    nx_test::describe_in_child("NxInstanceSets", describe);
}

TEST_F(NxInstanceSets, ASetReopensInAnotherProcessWithItsMembers)
{
    const tag_t part = new_part("plate.prt");
    make_plate();
    const tag_t hole = cylinder(80, 50, UF_NEGATIVE);
    tag_t set = NULL_TAG;
    ASSERT_EQ(circular({hole}, "3", "120", &set), 0);
    const std::string expected = describe(part);
    char holed[64];
    std::snprintf(holed, sizeof holed, "%.2f", plate_volume - 3 * hole_volume);
    const std::string line = std::string(holed) + "\n";
    EXPECT_EQ(expected, "BLOCK " + line + "CYLINDER " + line + "CIRCULAR_ISET " + line +
                            "INSTANCE of CYLINDER " + line + "INSTANCE of CYLINDER " + line +
                            "INSTANCE of CYLINDER " + line);
    ASSERT_EQ(UF_PART_save(), 0);
    EXPECT_EQ(
        nx_test::reopened_in_child("NxInstanceSetsChild", path("plate.prt"), path("child.txt")),
        expected);
}

TEST_F(NxInstanceSets, TheInstanceSetFuzzSeedLoadsAndItsDamagedTwinIsRefused)
{
    const std::string seeds = std::string(QUILLON_FIXTURES) + "/fuzz/nx_part_fuzz/";
    const std::string text = quillon_test::read_all(seeds + "instance_sets.prt");
    tag_t part = NULL_TAG;
    std::string message;
    ASSERT_EQ(nx_load_part_text(text.data(), text.size(), "sets.prt", &part, &message), 0)
        << message;
    const std::string d = describe(part);
    EXPECT_NE(d.find("CIRCULAR_ISET "), std::string::npos) << d;
    EXPECT_NE(d.find("INSTANCE of CYLINDER "), std::string::npos) << d;
    // Its twin: the second member copies the first, an instance itself.
    const std::string damaged = quillon_test::read_all(seeds + "instance_sets_master_instance.prt");
    tag_t other = 7;
    EXPECT_EQ(nx_load_part_text(damaged.data(), damaged.size(), "twin.prt", &other, &message),
              NX_status_file_damaged);
    EXPECT_EQ(other, NULL_TAG);
    EXPECT_NE(message.find("twin.prt: line 72: @35 names no master feature"), std::string::npos)
        << message;
}

} // namespace

namespace {

std::vector<tag_t> listed(uf_list_p_t list)
{
    int count = 0;
    EXPECT_EQ(UF_MODL_ask_list_count(list, &count), 0);
    std::vector<tag_t> items(static_cast<size_t>(count), NULL_TAG);
    for (int i = 0; i < count; ++i) EXPECT_EQ(UF_MODL_ask_list_item(list, i, &items[i]), 0);
    UF_MODL_delete_list(&list);
    return items;
}

int suppressed(tag_t feature)
{
    int state = -1;
    EXPECT_EQ(UF_MODL_ask_suppress_feature(feature, &state), 0);
    return state;
}

} // namespace

// A master is listed among its body's features as the set's instance [0], at the master's own
// place, before the set; suppressing instance [0] takes the master, the set and the copies;
// bringing it back brings the master back with it while the set waits for its own call.
TEST_F(NxInstanceSets, InstanceZeroStandsForItsMasterInTheBodysFeaturesAndInSuppression)
{
    new_part("plate.prt");
    make_plate();
    const tag_t hole = cylinder(80, 50, UF_NEGATIVE);
    tag_t set = NULL_TAG;
    ASSERT_EQ(circular({hole}, "3", "120", &set), 0);
    uf_list_p_t list = nullptr;
    ASSERT_EQ(UF_MODL_ask_instance(set, &list), 0);
    const std::vector<tag_t> members = listed(list);
    ASSERT_EQ(members.size(), 3u);
    ASSERT_EQ(UF_MODL_ask_body_feats(plate, &list), 0);
    EXPECT_EQ(listed(list),
              (std::vector<tag_t>{plate_feature, members[0], set, members[1], members[2]}));
    list = list_of({members[0]});
    ASSERT_EQ(UF_MODL_suppress_feature(list), 0);
    for (tag_t f : {hole, set, members[0], members[1], members[2]})
        EXPECT_EQ(suppressed(f), 1) << f;
    EXPECT_NEAR(mass_of(plate).volume, plate_volume, 1e-3);
    ASSERT_EQ(UF_MODL_unsuppress_feature(list), 0);
    EXPECT_EQ(suppressed(hole), 0);
    EXPECT_EQ(suppressed(members[0]), 0);
    EXPECT_EQ(suppressed(set), 1);
    EXPECT_NEAR(mass_of(plate).volume, plate_volume - hole_volume, 1e-3);
    ASSERT_EQ(UF_MODL_unsuppress_feature(list_of({set, members[1], members[2]})), 0);
    EXPECT_NEAR(mass_of(plate).volume, plate_volume - 3 * hole_volume, 1e-3);
}
