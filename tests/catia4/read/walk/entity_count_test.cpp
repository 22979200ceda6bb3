// The estimate of the entities a model makes: the type list, the weights, and
// dittos counted once per workspace, every time, or not at all when they would
// count a workspace inside itself.
#include <vector>

#include "catia4/read/walk/entity_count.h"
#include "tests/support/catia4/catia4_driver_test_support.h"

namespace {

const std::vector<double> unit_placement = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};

Catia4Entry shown(int type)
{
    Catia4Entry e = typed(type);
    e.flags = 0x84;
    return e;
}

void add_points(Catia4Builder& b, Catia4Ring* ring, int n)
{
    for (int i = 0; i < n; ++i) {
        const std::vector<Catia4SubRecord> subs = {{2, model_doubles({1.0 * i, 0, 0}, b.flavour)}};
        if (ring)
            catia4_add_element_to(b, *ring, shown(1), subs);
        else
            catia4_add_element(b, shown(1), subs);
    }
}

} // namespace

class Catia4CountTest : public Catia4DriverTest {
protected:
    int count(Catia4Builder& b)
    {
        EXPECT_EQ(load_single(b), 0);
        int largest = 0;
        return count_ents_catia(1, &largest);
    }
};

TEST_F(Catia4CountTest, TypeListHasItsDraftingTypesOnlyAboveLevelZero)
{
    int types[TYPE_LIST_ENTRIES], stypes[TYPE_LIST_ENTRIES];
    EXPECT_EQ(default_entity_types(0, types, stypes), 28);
    EXPECT_EQ(types[0], 1);
    EXPECT_EQ(types[18], 14);
    EXPECT_EQ(types[19], 103);
    EXPECT_EQ(types[27], 18);
    EXPECT_EQ(types[28], 0);
    EXPECT_EQ(default_entity_types(2, types, stypes), 48);
    EXPECT_EQ(types[19], 80);
    EXPECT_EQ(types[38], 188);
    EXPECT_EQ(types[39], 103);
    for (int i = 48; i < TYPE_LIST_ENTRIES; ++i) EXPECT_EQ(types[i], 0);
    for (int i = 0; i < TYPE_LIST_ENTRIES; ++i) EXPECT_EQ(stypes[i], 0);
}

TEST_F(Catia4CountTest, WeightsOfFacesEdgesCompositeCurvesAndSolids)
{
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    catia4_add_element(b, shown(6), {{2, Bytes(16, 0)}});   // face: 2
    catia4_add_element(b, shown(249), {{2, Bytes(16, 0)}}); // edge: 4
    Bytes members(8, 0);
    put_be16(members, 0, 3);
    catia4_add_element(b, shown(12), {{2, members}}); // composite curve of 3 members
    catia4_add_element(b, shown(17),
                       {{2, Bytes(16, 0)}}); // a solid counts 1 until its history is read
    catia4_add_element(b, shown(1), {{2, Bytes(24, 0)}});
    EXPECT_EQ(count(b), 2 + 4 + 3 + 1 + 1);
    entity_mask[MASK_SOLID] = entity_mask[MASK_CSG] = 0;
    int largest = 0;
    EXPECT_EQ(count_ents_catia(1, &largest), 2 + 4 + 3 + 0 + 1);
    EXPECT_GT(largest, 0);
}

TEST_F(Catia4CountTest, ARingThatTurnsBackOnItselfEndsTheWalkWithinTwoTurns)
{
    // Three points whose ring goes a -> b -> c -> a and never back to the workspace: the walk
    // used to go round to its bound (50,000 elements), weighing each again every time.
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    std::vector<uint32_t> ids;
    for (int i = 0; i < 3; ++i)
        ids.push_back(
            catia4_add_element(b, shown(1), {{2, model_doubles({1.0 * i, 0, 0}, b.flavour)}}));
    put_be32(b.index, (catia4_entry_of(b, ids[2]) - 1) * 8 + 28, catia4_entry_of(b, ids[0]));
    const int n = count(b);
    EXPECT_GE(n, 3);
    EXPECT_LE(n, 2 * 3);
}

TEST_F(Catia4CountTest, DittosOfOneWorkspaceCountItOnceWithDittoStructure)
{
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    Catia4Ring detail = catia4_add_workspace(b);
    add_points(b, &detail, 3);
    catia4_add_ditto(b, nullptr, detail.workspace, unit_placement);
    catia4_add_ditto(b, nullptr, detail.workspace, unit_placement);
    const Catia4Builder copy = b;
    EXPECT_EQ(count(b), 1 + 3);                     // the detail and its three points, once
    EXPECT_EQ(reader_state_v4.workspace_entry, 11); // the master workspace current again
    close_cat_model(0);
    catia4_driver_settings.ditto_structure = 0;
    Catia4Builder exploded = copy;
    EXPECT_EQ(count(exploded), 2 * (1 + 3));
}

TEST_F(Catia4CountTest, NestedDittosAddTheirWorkspaceEveryTime)
{
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    Catia4Ring inner = catia4_add_workspace(b);
    add_points(b, &inner, 2);
    Catia4Ring outer = catia4_add_workspace(b);
    add_points(b, &outer, 1);
    catia4_add_ditto(b, &outer, inner.workspace, unit_placement);
    catia4_add_ditto(b, &outer, inner.workspace, unit_placement);
    catia4_add_ditto(b, nullptr, outer.workspace, unit_placement);
    EXPECT_EQ(count(b), 1 + 1 + 2 * (1 + 2));
}

TEST_F(Catia4CountTest, AWorkspaceHoldingADittoOfItselfIsCountedOnce)
{
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    Catia4Ring loop = catia4_add_workspace(b);
    add_points(b, &loop, 1);
    const uint32_t self = catia4_add_ditto(b, &loop, loop.workspace, unit_placement); // itself
    catia4_add_ditto(b, &loop, 11, unit_placement); // the master workspace around it
    catia4_add_ditto(b, nullptr, loop.workspace, unit_placement);
    catia4_driver_settings.ditto_structure = 0;
    EXPECT_EQ(count(b), 1 + 1);
    int largest = 0;
    // Counted alone: the workspace, its point, nothing for itself, and the
    // master workspace, whose ditto of the workspace adds nothing.
    EXPECT_EQ(count_ents_ditto(1, &largest, static_cast<int>(self), 0, 0), 1 + 1 + 0 + 1);
}

TEST_F(Catia4CountTest, ModelWithoutElementsOfTheListCountsZero)
{
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    catia4_add_element(b, shown(30), {{2, Bytes(8, 0)}}); // a view: not in the list
    EXPECT_EQ(count(b), 0);
}

TEST_F(Catia4CountTest, DrawDittoCountsItsWorkspaceFoundOnItsPlane)
{
    catia4_driver_settings.drafting_level = 2;
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    Catia4Ring symbols = catia4_add_workspace(b);
    Catia4Entry draw = shown(80);
    catia4_add_element_to(b, symbols, draw, {{2, Bytes(16, 0)}});
    catia4_add_element_to(b, symbols, draw, {{2, Bytes(16, 0)}});
    Catia4Entry plane = typed(83, 128);
    plane.plane = 4;
    catia4_add_element(b, plane, {{2, Bytes(48, 0)}});
    Catia4Entry ditto = shown(90);
    ditto.plane = 4;
    ditto.links = {catia4_link(0, symbols.workspace)};
    const uint32_t d = catia4_add_element(b, ditto, {{2, Bytes(32, 0)}});
    EXPECT_EQ(count(b), 1 + (1 + 2)); // the plane element, and the draw ditto's workspace
    int largest = 0;
    EXPECT_EQ(cnt_ents_dditto(1, &largest, static_cast<int>(d), 0), 1 + 2);
    EXPECT_EQ(reader_state_v4.workspace_entry, 11);
    // A draw ditto on a plane the workspace does not have is found on none: it
    // adds nothing, and the plane element still counts.
    put_be16(b.index, (catia4_entry_of(b, d) - 1) * 8 + 6, 9);
    close_cat_model(0);
    EXPECT_EQ(count(b), 1);
    EXPECT_EQ(cnt_ents_dditto(1, &largest, static_cast<int>(d), 0), -1);
}
