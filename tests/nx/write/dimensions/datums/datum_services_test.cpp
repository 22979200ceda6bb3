// The datum creators' shared readings: the object array's next entry, the smallest view, a
// datum's drawing position and parameter, the drawing's own view, a datum's entity, and the
// member view names that map to neutral views.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "nx/write/dimensions/associative/drawing_views.h"
#include "tests/nx/write/dimensions/datums/datum_geometry_fixture.h"

using namespace datum_geometry_test;

namespace {

// Single-precision bit patterns, worked out by hand: 0.5f = 0x3F000000, 10.0f = 0x41200000,
// -3.25f = 0xC0500000, +infinity 0x7F800000, a quiet NaN 0x7FC00000.
constexpr int32_t BITS_HALF = 1056964608;
constexpr int32_t BITS_TEN = 1092616192;
// The sign bit of 0xC0500000 makes the int32_t negative: 3226468352 - 4294967296 = -1068498944.
constexpr int32_t BITS_MINUS_3_25 = -1068498944;
constexpr int32_t BITS_INFINITY = 2139095040;
constexpr int32_t BITS_NAN = 2143289344;

// A datum without an entity (he_id -1) carries its position as float bits in two integer fields,
// which can also hold small plain integers. The reading has to tell the two apart, and x 0.0 is
// the price: its bits are the integer 0, so it counts as unset.
TEST(DatumDrawingPosition, SmallIntegersAndNonNumbersAreUnset)
{
    struct Case {
        const char* name;
        // The y field, picture, comes before the x field, dim_point, so each initialiser below
        // lists y first.
        GCO_Dim2_Datum datum; // he_id, picture, type, dim_point
        int unset;
    };
    // Two rows rest on bit patterns: 3 is a denormal float of about 4.2e-45, finite and therefore
    // a position, while -2 is 0xFFFFFFFE, whose exponent bits are all ones with a non-zero
    // fraction, hence a NaN. In the last row he_id 7 names an entity, so the 0 and 2 beside it are
    // not read as a position.
    const Case cases[] = {
        {"x 0.5, y 10", {-1, BITS_TEN, DATUM_POINT, BITS_HALF}, 0},
        {"x -3.25, y 0.5", {-1, BITS_HALF, DATUM_POINT, BITS_MINUS_3_25}, 0},
        {"dim_point the integer 2", {-1, BITS_TEN, DATUM_POINT, 2}, 1},
        {"dim_point -1", {-1, BITS_TEN, DATUM_POINT, -1}, 1},
        {"x 0.0: the integer 0", {-1, BITS_TEN, DATUM_POINT, 0}, 1},
        {"picture 1", {-1, 1, DATUM_POINT, BITS_HALF}, 1},
        {"picture -1", {-1, -1, DATUM_POINT, BITS_HALF}, 1},
        {"dim_point 3 is a (tiny) position", {-1, BITS_TEN, DATUM_POINT, 3}, 0},
        {"picture -2: the bits of a NaN", {-1, -2, DATUM_POINT, BITS_HALF}, 1},
        {"x infinite", {-1, BITS_TEN, DATUM_POINT, BITS_INFINITY}, 1},
        {"y NaN", {-1, BITS_NAN, DATUM_POINT, BITS_HALF}, 1},
        {"an entity: never unset", {7, 0, DATUM_POINT, 2}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(datum_dwg_pos_unset(&c.datum), c.unset);
    }
    EXPECT_EQ(datum_dwg_pos_unset(nullptr), 1);
}

TEST(DatumDrawingPosition, XAndYAreTheFloatsOfDimPointAndPicture)
{
    const GCO_Dim2_Datum datum{-1, BITS_MINUS_3_25, DATUM_POINT, BITS_HALF};
    // Filled with 99 so that a coordinate left unwritten fails the comparison.
    double p[2] = {99, 99};
    datum_dwg_pos(&datum, p);
    // Exact comparison holds here because 0.5 and -3.25 have exact values in both float and
    // double.
    EXPECT_EQ(p[0], 0.5);
    EXPECT_EQ(p[1], -3.25);
    EXPECT_EQ(datum_param_from_bits(BITS_HALF), 0.5);
    EXPECT_EQ(datum_param_from_bits(BITS_TEN), 10.0);
    // The bare conversion passes a NaN through; refusing it is the task of datum_dwg_pos_unset.
    EXPECT_TRUE(std::isnan(datum_param_from_bits(BITS_NAN)));
}

class Datum_Services : public Datum_Geometry_Test {};

TEST_F(Datum_Services, TheNextObjectIsTheEntryAtTheCountUntilThreeAreUsed)
{
    for (int used = 0; used < CREATED_DATUMS_MAX; ++used) {
        Created_Datums c = state(-1, 2, used);
        std::string log;
        UF_DRF_object_s* next = nullptr;
        log = messages([&] { next = next_datum_object(c); });
        EXPECT_EQ(next, &objects_[used]) << used;
        EXPECT_EQ(count_, used) << "the creator advances the count, not the service";
        EXPECT_TRUE(log.empty()) << log;
    }
    // A fourth datum would be written past the array: refused with an error line.
    for (int used : {CREATED_DATUMS_MAX, CREATED_DATUMS_MAX + 5, -1}) {
        // The refused counts are the first one past the end, one well past it, and -1, which would
        // address the memory before the array.
        Created_Datums c = state(-1, 2, used);
        // Starts as a valid pointer, so the null checked below can only come from the call.
        UF_DRF_object_s* next = &objects_[0];
        const std::string log = messages([&] { next = next_datum_object(c); });
        EXPECT_EQ(next, nullptr) << used;
        EXPECT_TRUE(has(log, "<DIM_INFO> - Error - Datum object")) << log;
    }
    Created_Datums none = state(-1);
    none.objects = nullptr;
    EXPECT_EQ(next_datum_object(none), nullptr);
    // The entry just behind the usable ones is a guard: its tag still has the fixture's mark if
    // nothing wrote past the limit.
    EXPECT_EQ(objects_[CREATED_DATUMS_MAX].object_tag, UNTOUCHED_TAG);
}

TEST_F(Datum_Services, TheSmallestDiagonalWinsAndTheFirstOfEqualOnes)
{
    // Debug output is switched on because the chosen view is also checked through its <DIAGS>
    // line.
    set_env("KWL_DEBUG", "1");
    // Diagonals: front 141.4, top 141.4 (100 x 100), wide 200 x 10 (200.2), small 30 x 40 (50),
    // tall 40 x 30 (50).
    const int wide = add_view("wide", 3, 0, 0, 200, 10);
    const int small = add_view("small", 4, 0, 0, 30, 40);
    // Spans 10 to 50 by 10 to 40, so its diagonal is sqrt(40*40 + 30*30) = 50, the same as that of
    // "small"; only the order of the candidates can separate them.
    const int tall = add_view("tall", 5, 10, 10, 50, 40);
    struct Case {
        std::vector<int> candidates;
        int chosen;
    };
    // Each tie is run with either view first, which shows that the list order decides and not the
    // slot id. VIEW_MAP_NONE and the drawing's own id are passed over, and a list with no view
    // left gives -1.
    const Case cases[] = {
        {{front_, top_}, front_}, {{top_, front_}, top_},
        {{wide, front_}, front_}, {{wide, small, tall}, small},
        {{tall, small}, tall},    {{VIEW_MAP_NONE, wide, drawing_}, wide},
        {{VIEW_MAP_NONE}, -1},    {{}, -1},
    };
    for (const Case& c : cases) {
        int chosen = -99;
        const std::string log = messages([&] {
            chosen = select_smallest_view(slots(), c.candidates.data(),
                                          static_cast<int>(c.candidates.size()));
        });
        EXPECT_EQ(chosen, c.chosen);
        if (c.chosen == small) {
            EXPECT_TRUE(has(log, "<DIAGS> - selected datum view gco id " + std::to_string(small) +
                                     ", view name 'small'\n"))
                << log;
        }
    }
    // A null list gives -1 even when the count claims three entries.
    EXPECT_EQ(select_smallest_view(slots(), nullptr, 3), -1);
}

// The view name is built from the drawing's name: "sheet_1" becomes "SHEET_1" and gets "@0"
// appended. That name is then looked up in NX for its tag.
TEST_F(Datum_Services, TheDrawingsOwnViewIsItsNameInCapitalsAtZero)
{
    set_env("KWL_DEBUG", "1");
    const auto* d = static_cast<const GCO_Drawing*>(slot(drawing_).entity);
    tag_t view = NULL_TAG;
    int status = -99;
    std::string log = messages([&] { status = ask_drawing_view_tag_ug(d, &view); });
    EXPECT_EQ(status, 0) << log;
    EXPECT_NE(view, NULL_TAG);
    EXPECT_EQ(name_of(view), "SHEET_1@0");
    EXPECT_TRUE(has(log, "Drawing 'sheet_1', tag " + std::to_string(static_cast<unsigned>(view)) +
                             ", current work view "))
        << log;

    // A drawing NX does not have: the error lines, no tag.
    const int lost = add_drawing("lost");
    // Starts from a real tag, so the test sees that a failed lookup clears the output instead of
    // leaving an old tag in it.
    view = top_member_;
    log = messages([&] {
        status = ask_drawing_view_tag_ug(static_cast<const GCO_Drawing*>(slot(lost).entity), &view);
    });
    EXPECT_NE(status, 0);
    EXPECT_EQ(view, NULL_TAG);
    EXPECT_TRUE(has(log, "Error in getting view tag for drawing view LOST@0\n")) << log;
    // The code printed must be the same one that is returned.
    EXPECT_TRUE(has(log, "Error code " + std::to_string(status) + ", ")) << log;
    EXPECT_EQ(ask_drawing_view_tag_ug(nullptr, &view), -1);
}

TEST_F(Datum_Services, ADatumEntityIsTheFirstSlotOfItsHeId)
{
    set_env("KWL_DEBUG", "1");
    const double a[3] = {0, 0, 0}, b[3] = {1, 0, 0};
    const int sheet_line = add_line(a, b, GCO_REALM_DRAWING);
    const int copy = add_line(a, b);
    // Two slots now share one he_id. The search must return the earlier slot, sheet_line, together
    // with that slot's realm.
    slot(copy).he_id = slot(sheet_line).he_id;
    // Slots written without an he_id hold -1: a datum without an entity must not find them.
    const int unnamed = add_line(a, b);
    slot(unnamed).he_id = GCO_ID_NONE;
    const int removed = add_line(a, b);
    // The he_id is set before the slot is freed, so a search that still matched freed slots would
    // find 4711.
    slot(removed).he_id = 4711;
    free_gco_entity(slots(), removed);
    struct Case {
        int he_id;
        int id;
        char realm;
    };
    const Case cases[] = {
        {slot(sheet_line).he_id, sheet_line, GCO_REALM_DRAWING},
        {slot(front_).he_id, front_, GCO_REALM_MODEL},
        {GCO_ID_NONE, -1, '?'},
        {4711, -1, '?'},
        {123456, -1, '?'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.he_id);
        const GCO_Dim2_Datum d = datum(c.he_id, DATUM_LINE);
        // The '?' must survive a failed search: the realm is written only when a slot is found.
        char realm = '?';
        int id = -99;
        const std::string log =
            messages([&] { id = find_datum_entity(slots(), count(), &d, &realm); });
        EXPECT_EQ(id, c.id);
        EXPECT_EQ(realm, c.realm);
        if (c.id >= 0) {
            EXPECT_TRUE(has(log, "<DIM_INFO> - Datum heid '" + std::to_string(c.he_id) +
                                     " is gco id '" + std::to_string(c.id) + "', realm '" +
                                     std::string(1, c.realm) + "'\n"))
                << log;
        }
    }
    EXPECT_EQ(find_datum_entity(slots(), count(), nullptr, nullptr), -1);
}

// NX member names are cut at the last underscore and compared without regard to case. "A_B_2"
// becomes "A_B" and finds the view "a_b", while "A_B" becomes "A" and finds the view "A", although
// a view "a_b" exists. A name without an underscore is compared whole.
TEST_F(Datum_Services, AMemberViewNameIsCutAtItsLastUnderscore)
{
    const int a_b = add_view("a_b", 3, 300, 0, 350, 50);
    const int a = add_view("A", 4, 300, 60, 350, 90);
    // Member views as another writer may have named them.
    struct Case {
        const char* nx_name;
        int view;
    };
    const Case cases[] = {
        {"FRONT_1", front_}, {"A_B_2", a_b},    {"A", a},
        {"A_B", a},          {"FRONT", front_}, {"SIDE_3", VIEW_MAP_NONE},
    };
    for (size_t k = 0; k < std::size(cases); ++k) {
        const tag_t member = member_view(sheet_, ("SCRATCH" + std::to_string(k) + "_D").c_str());
        // The member is created under a scratch name and then renamed, so the mapping sees exactly
        // the name in the table.
        ASSERT_EQ(UF_OBJ_set_name(member, cases[k].nx_name), 0);
    }
    int* map = nullptr;
    int n = 0;
    ASSERT_EQ(map_drawing_views_ug(slots(), count(), drawing_, &map, &n), 0);
    // The sheet already has two member views, which take entries 0 and 1; the renamed ones follow
    // in the order of their creation, so case k is at 2 + k.
    ASSERT_EQ(n, 2 + static_cast<int>(std::size(cases)));
    // The map is allocated by the callee and released here with free, so the ids are copied out
    // first.
    const std::vector<int> ids(map, map + n);
    std::free(map);
    for (size_t k = 0; k < std::size(cases); ++k)
        EXPECT_EQ(ids[2 + k], cases[k].view) << cases[k].nx_name;
}

} // namespace
