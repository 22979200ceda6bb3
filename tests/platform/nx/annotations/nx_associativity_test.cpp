// A drafting object's associativity entries (an associative dimension's from its associations, a
// label's from its leader, any other's as set), a point's smart parents, and the refusals,
// journal lines and injected faults of the four calls.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>

#include <string>
#include <vector>

#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_datums.h"
#include "platform/nx/nx_uf_dimensions.h"
#include "platform/nx/nx_uf_drawing_parts.h"
#include "platform/nx/nx_uf_labels.h"
#include "tests/platform/nx/nx_fixture.h"

namespace {

struct Entry {
    tag_t object1, object2, view;
    int point_type;
    bool operator==(const Entry&) const = default;
};

class Nx_Associativity : public Nx_Test {
protected:
    void SetUp() override
    {
        Nx_Test::SetUp();
        part_ = new_part("assoc.prt");
    }

    tag_t pmi(int type = UF_gdt_type)
    {
        tag_t t = NULL_TAG;
        EXPECT_EQ(nx_create_pmi_object(type, 0, &t), 0);
        return t;
    }

    std::vector<Entry> entries(tag_t object)
    {
        int n = -1;
        UF_DRF_assoc_data_t* data = nullptr;
        EXPECT_EQ(UF_DRF_ask_associativity_data(object, &n, &data), 0);
        std::vector<Entry> out;
        for (int k = 0; k < n; ++k)
            out.push_back({data[k].assoc_object_1, data[k].assoc_object_2, data[k].object_view,
                           data[k].point_type});
        UF_free(data);
        return out;
    }

    std::vector<tag_t> parents(tag_t point)
    {
        int n = -1;
        tag_t* list = nullptr;
        EXPECT_EQ(UF_SO_ask_parents(point, UF_SO_ASK_FACES_AND_EDGES, &n, &list), 0);
        std::vector<tag_t> out(list, list + n);
        UF_free(list);
        return out;
    }

    tag_t part_ = NULL_TAG;
};

TEST_F(Nx_Associativity, AnyDraftingObjectKeepsTheEntriesGivenInOrder)
{
    const tag_t a = pmi(), p = point(1, 0, 0), q = point(2, 0, 0);
    EXPECT_TRUE(entries(a).empty());
    const UF_DRF_assoc_data_t given[] = {
        {p, NULL_TAG, NULL_TAG, 1}, {NULL_TAG, q, NULL_TAG, 2}, {NULL_TAG, NULL_TAG, NULL_TAG, 0}};
    ASSERT_EQ(nx_set_associativity_data(a, 3, given), 0);
    EXPECT_EQ(entries(a), (std::vector<Entry>{{p, NULL_TAG, NULL_TAG, 1},
                                              {NULL_TAG, q, NULL_TAG, 2},
                                              {NULL_TAG, NULL_TAG, NULL_TAG, 0}}));
    // An object deleted since stays in its entry.
    ASSERT_EQ(UF_OBJ_delete_object(p), 0);
    EXPECT_EQ(entries(a)[0].object1, p);
    ASSERT_EQ(nx_set_associativity_data(a, 0, nullptr), 0);
    EXPECT_TRUE(entries(a).empty());
    EXPECT_EQ(nx_allocated_count(), 0u);
}

TEST_F(Nx_Associativity, ADimensionAnswersFromItsAssociations)
{
    const tag_t p = point(0, 0, 0), q = point(10, 0, 0);
    UF_DRF_object_t o1, o2;
    UF_DRF_init_object_structure(&o1);
    o1.object_tag = p;
    o1.object_assoc_type = NX_DRF_ASSOC_END_POINT;
    o1.object_assoc_modifier = NX_DRF_END_FIRST;
    o2 = o1;
    o2.object_tag = q;
    UF_DRF_text_t text;
    double origin[3] = {5, 5, 0};
    tag_t d = NULL_TAG;
    ASSERT_EQ(UF_DRF_create_horizontal_dim(&o1, &o2, &text, origin, &d), 0);
    EXPECT_EQ(entries(d), (std::vector<Entry>{{p, NULL_TAG, NULL_TAG, NX_DRF_ASSOC_END_POINT},
                                              {q, NULL_TAG, NULL_TAG, NX_DRF_ASSOC_END_POINT}}));
    // Its entries are its associations: none can be set on it.
    const UF_DRF_assoc_data_t one[] = {{p, NULL_TAG, NULL_TAG, 0}};
    EXPECT_EQ(nx_set_associativity_data(d, 1, one), NX_status_wrong_type);
}

TEST_F(Nx_Associativity, ALabelAnswersFromItsLeadersObject)
{
    const tag_t p = point(3, 4, 0);
    const char rows[1][NX_NOTE_ROW_SIZE] = {"A"};
    const double origin[3] = {0, 0, 0}, at[3] = {3, 4, 0};
    UF_DRF_object_t leader;
    UF_DRF_init_object_structure(&leader);
    leader.object_tag = p;
    tag_t label = NULL_TAG;
    ASSERT_EQ(UF_DRF_create_label(1, rows, origin, NX_LEADER_ATTACH_OBJECT, &leader, at, &label),
              0);
    EXPECT_EQ(entries(label), (std::vector<Entry>{{p, NULL_TAG, NULL_TAG, 0}}));
    UF_DRF_init_object_structure(&leader);
    tag_t free_label = NULL_TAG;
    ASSERT_EQ(
        UF_DRF_create_label(1, rows, origin, NX_LEADER_ATTACH_POSITION, &leader, at, &free_label),
        0);
    EXPECT_TRUE(entries(free_label).empty());
}

// The point of an entry: as given, a label's the model position its leader ends at, a
// dimension's none; a point that is not finite is refused.
TEST_F(Nx_Associativity, EntriesCarryTheirPoints)
{
    const auto points = [](tag_t object) {
        int n = -1;
        UF_DRF_assoc_data_t* data = nullptr;
        EXPECT_EQ(UF_DRF_ask_associativity_data(object, &n, &data), 0);
        std::vector<std::array<double, 3>> out;
        for (int k = 0; k < n; ++k)
            out.push_back({data[k].assoc_point[0], data[k].assoc_point[1], data[k].assoc_point[2]});
        UF_free(data);
        return out;
    };
    const tag_t a = pmi(), p = point(1, 0, 0);
    UF_DRF_assoc_data_t given[2] = {{p, NULL_TAG, NULL_TAG, 1}, {}};
    given[0].assoc_point[0] = 1.5, given[0].assoc_point[1] = -2, given[0].assoc_point[2] = 7;
    ASSERT_EQ(nx_set_associativity_data(a, 2, given), 0);
    EXPECT_EQ(points(a), (std::vector<std::array<double, 3>>{{1.5, -2, 7}, {0, 0, 0}}));
    given[1].assoc_point[2] = std::numeric_limits<double>::infinity();
    EXPECT_EQ(nx_set_associativity_data(a, 2, given), NX_status_bad_value);
    given[1].assoc_point[2] = std::nan("");
    EXPECT_EQ(nx_set_associativity_data(a, 2, given), NX_status_bad_value);
    EXPECT_EQ(points(a), (std::vector<std::array<double, 3>>{{1.5, -2, 7}, {0, 0, 0}}));

    const char rows[1][NX_NOTE_ROW_SIZE] = {"A"};
    const double origin[3] = {0, 0, 0}, at[3] = {3, 4, 5};
    UF_DRF_object_t leader;
    UF_DRF_init_object_structure(&leader);
    leader.object_tag = p;
    tag_t label = NULL_TAG;
    ASSERT_EQ(UF_DRF_create_label(1, rows, origin, NX_LEADER_ATTACH_OBJECT, &leader, at, &label),
              0);
    EXPECT_EQ(points(label), (std::vector<std::array<double, 3>>{{3, 4, 5}}));

    UF_DRF_object_t o1, o2;
    UF_DRF_init_object_structure(&o1);
    o1.object_tag = p;
    o1.object_assoc_type = NX_DRF_ASSOC_END_POINT;
    o1.object_assoc_modifier = NX_DRF_END_FIRST;
    o2 = o1;
    o2.object_tag = point(10, 0, 0);
    UF_DRF_text_t text;
    double place[3] = {5, 5, 0};
    tag_t d = NULL_TAG;
    ASSERT_EQ(UF_DRF_create_horizontal_dim(&o1, &o2, &text, place, &d), 0);
    EXPECT_EQ(points(d), (std::vector<std::array<double, 3>>{{0, 0, 0}, {0, 0, 0}}));
}

TEST_F(Nx_Associativity, RefusalsChangeNothing)
{
    const tag_t a = pmi(), p = point(1, 0, 0), dead = point(2, 0, 0);
    ASSERT_EQ(UF_OBJ_delete_object(dead), 0);
    const UF_DRF_assoc_data_t kept[] = {{p, NULL_TAG, NULL_TAG, 0}};
    ASSERT_EQ(nx_set_associativity_data(a, 1, kept), 0);
    const struct {
        tag_t object;
        int count;
        UF_DRF_assoc_data_t entry;
        bool null_entries;
        int status;
    } cases[] = {
        {dead, 1, {p, NULL_TAG, NULL_TAG, 0}, false, NX_status_bad_tag},
        {p, 1, {p, NULL_TAG, NULL_TAG, 0}, false, NX_status_wrong_type},
        {a, 1, {dead, NULL_TAG, NULL_TAG, 0}, false, NX_status_bad_tag},
        {a, 1, {NULL_TAG, dead, NULL_TAG, 0}, false, NX_status_bad_tag},
        {a, 1, {p, NULL_TAG, p, 0}, false, NX_status_wrong_type}, // a view that is none
        {a, -1, {p, NULL_TAG, NULL_TAG, 0}, false, NX_status_bad_value},
        {a, NX_ASSOC_ENTRIES_MAX + 1, {p, NULL_TAG, NULL_TAG, 0}, true, NX_status_bad_value},
        {a, 2, {p, NULL_TAG, NULL_TAG, 0}, true, NX_status_null_argument},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(nx_set_associativity_data(c.object, c.count, c.null_entries ? nullptr : &c.entry),
                  c.status)
            << c.count;
        EXPECT_EQ(entries(a), (std::vector<Entry>{{p, NULL_TAG, NULL_TAG, 0}}));
    }
    int n = 0;
    UF_DRF_assoc_data_t* data = nullptr;
    EXPECT_EQ(UF_DRF_ask_associativity_data(p, &n, &data), NX_status_wrong_type);
    EXPECT_EQ(UF_DRF_ask_associativity_data(dead, &n, &data), NX_status_bad_tag);
    EXPECT_EQ(UF_DRF_ask_associativity_data(a, nullptr, &data), NX_status_null_argument);
    EXPECT_EQ(data, nullptr);
}

TEST_F(Nx_Associativity, APointKeepsItsParentsAndGivesTheAliveOnes)
{
    const tag_t p = point(0, 0, 0), a = point(1, 0, 0), b = point(2, 0, 0), c = point(3, 0, 0);
    EXPECT_TRUE(parents(p).empty());
    const tag_t three[] = {c, a, b};
    ASSERT_EQ(nx_set_point_parents(p, 3, three), 0);
    EXPECT_EQ(parents(p), (std::vector<tag_t>{c, a, b}));
    ASSERT_EQ(UF_OBJ_delete_object(a), 0);
    EXPECT_EQ(parents(p), (std::vector<tag_t>{c, b}));
    int n = 0;
    tag_t* list = nullptr;
    EXPECT_EQ(UF_SO_ask_parents(p, UF_SO_ASK_FACES_AND_EDGES + 1, &n, &list), NX_status_bad_value);
    EXPECT_EQ(UF_SO_ask_parents(pmi(), UF_SO_ASK_FACES_AND_EDGES, &n, &list), NX_status_wrong_type);
    EXPECT_EQ(UF_SO_ask_parents(p, UF_SO_ASK_FACES_AND_EDGES, nullptr, &list),
              NX_status_null_argument);
    EXPECT_EQ(nx_allocated_count(), 0u);
}

TEST_F(Nx_Associativity, PointParentRefusalsChangeNothing)
{
    const tag_t p = point(0, 0, 0), b = point(2, 0, 0), dead = point(3, 0, 0);
    ASSERT_EQ(UF_OBJ_delete_object(dead), 0);
    const tag_t one[] = {b};
    ASSERT_EQ(nx_set_point_parents(p, 1, one), 0);
    const tag_t self[] = {p}, gone[] = {dead};
    EXPECT_EQ(nx_set_point_parents(p, 1, self), NX_status_bad_value);
    EXPECT_EQ(nx_set_point_parents(p, 1, gone), NX_status_bad_tag);
    EXPECT_EQ(nx_set_point_parents(p, -1, one), NX_status_bad_value);
    EXPECT_EQ(nx_set_point_parents(p, NX_POINT_PARENTS_MAX + 1, one), NX_status_bad_value);
    EXPECT_EQ(nx_set_point_parents(p, 1, nullptr), NX_status_null_argument);
    EXPECT_EQ(nx_set_point_parents(pmi(), 1, one), NX_status_wrong_type);
    EXPECT_EQ(nx_set_point_parents(dead, 1, one), NX_status_bad_tag);
    EXPECT_EQ(parents(p), (std::vector<tag_t>{b}));
}

TEST_F(Nx_Associativity, AnExportedObjectsEntriesNameTheCopiesOrNothing)
{
    const tag_t target = new_part("target.prt");
    ASSERT_EQ(UF_PART_set_display_part(part_), 0);
    const tag_t a = pmi(), p = point(1, 0, 0), q = point(2, 0, 0);
    const UF_DRF_assoc_data_t given[] = {{p, NULL_TAG, NULL_TAG, 1}, {NULL_TAG, q, NULL_TAG, 2}};
    ASSERT_EQ(nx_set_associativity_data(a, 2, given), 0);
    const tag_t list[] = {a, p};
    UF_PART_export_options_s options;
    ASSERT_EQ(UF_PART_export_with_options(path("target").c_str(), 2, list, &options), 0);
    tag_t copy = NULL_TAG, point_copy = NULL_TAG;
    ASSERT_EQ(UF_OBJ_cycle_objs_in_part(target, UF_gdt_type, &copy), 0);
    ASSERT_EQ(UF_OBJ_cycle_objs_in_part(target, UF_point_type, &point_copy), 0);
    ASSERT_NE(copy, NULL_TAG);
    ASSERT_NE(point_copy, NULL_TAG);
    // The point went with it; the other object did not, and its entry names none.
    EXPECT_EQ(entries(copy), (std::vector<Entry>{{point_copy, NULL_TAG, NULL_TAG, 1},
                                                 {NULL_TAG, NULL_TAG, NULL_TAG, 2}}));
}

TEST_F(Nx_Associativity, CallsAreJournalledAndInjectable)
{
    const tag_t a = pmi(), p = point(1, 0, 0);
    const UF_DRF_assoc_data_t one[] = {{p, NULL_TAG, NULL_TAG, 1}};
    ASSERT_EQ(nx_set_associativity_data(a, 1, one), 0);
    nx_journal_clear();
    entries(a);
    const std::string journal = nx_journal_text();
    EXPECT_NE(journal.find("UF_DRF_ask_associativity_data"), std::string::npos) << journal;
    EXPECT_NE(journal.find("{" + std::to_string(p) + ", 0, 0, 1}"), std::string::npos) << journal;
    // A point given is journalled with its entry.
    UF_DRF_assoc_data_t at[] = {{p, NULL_TAG, NULL_TAG, 1}};
    at[0].assoc_point[1] = 2.5;
    ASSERT_EQ(nx_set_associativity_data(a, 1, at), 0);
    nx_journal_clear();
    entries(a);
    EXPECT_NE(nx_journal_text().find("{" + std::to_string(p) + ", 0, 0, 1, (0, 2.5, 0)}"),
              std::string::npos)
        << nx_journal_text();
    ASSERT_EQ(nx_inject_faults("UF_DRF_ask_associativity_data=ifail:947004@1;"
                               "UF_SO_ask_parents=ifail:947004@1"),
              0);
    int n = 5;
    UF_DRF_assoc_data_t* data = nullptr;
    EXPECT_EQ(UF_DRF_ask_associativity_data(a, &n, &data), 947004);
    tag_t* list = nullptr;
    EXPECT_EQ(UF_SO_ask_parents(p, UF_SO_ASK_FACES_AND_EDGES, &n, &list), 947004);
    nx_clear_faults();
    EXPECT_EQ(entries(a).size(), 1u);
}

} // namespace
