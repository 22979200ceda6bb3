// Exploded views over an assembly opened in the stand-in (a top part placing a subassembly S1,
// which places C1, and a part B2): the view's "VIEW_TYPE", the dittos' "KW_ATTR_EXPLODED" rows
// (a childless ditto always, one with children only when moved, each child through the child
// step), e[3][3] taken out of top-level dittos only, the visibility mask, a second exploded view,
// a model without dittos, failed queries and a detail that places itself.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gco/attributes/named_attributes.h"
#include "gco/attributes/named_attributes_more.h"
#include "gco/store/drafting_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/structure_records.h"
#include "nx/read/driver/read_driver_steps.h"
#include "nx/read/views/exploded_views.h"
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"
#include "runtime/settings.h"
#include "tests/nx/read/filter_fixture.h"
#include "tests/platform/nx/nx_assembly_fixture.h"
#include "tests/support/store/drafting_fixtures.h"

using quillon_test::Model;
using reader_filter_test::has;
using reader_filter_test::Reader_Filter_Test;

namespace {

using Matrix = double[4][4];

// Not 0, because 0 is a valid slot id and could be the one to hide.
constexpr int NO_VIEW_MASK = -1;

// Holds an open assembly, one explosion shown by view EXPL, and an empty model. PLAIN and EXPL2
// exist in the part without an explosion, so a test that wants a second exploded view attaches it
// itself. The model's slots are filled per test, since several expectations depend on the ids that
// the order of adding gives.
class Exploded_Views_Test : public Reader_Filter_Test {
protected:
    void SetUp() override
    {
        // The base comes first: path() and the session calls below rely on what it sets up.
        Reader_Filter_Test::SetUp();
        const std::string solid = nx_test::block_solid_record(path("shape.prt"));
        ASSERT_FALSE(solid.empty());
        // The parts are written from the leaves up, so that b.prt and s.prt are on disk when
        // opening a.prt looks for its components.
        nx_test::write_text(path("b.prt"), nx_test::part_file("b", 2, {solid}));
        nx_test::write_text(path("s.prt"),
                            nx_test::part_file("s", 2, {nx_test::component(1, "b.prt", "", "C1")}));
        nx_test::write_text(
            path("a.prt"),
            nx_test::part_file("a", 6,
                               {nx_test::component(1, "s.prt", "", "S1"),
                                nx_test::component(2, "b.prt", "", "B2", "20,0,0"),
                                "modelview id=3 type=0 matrix=1,0,0,0,1,0,0,0,1 layers=1",
                                "name of=@3 text=\"EXPL\"",
                                "modelview id=4 type=0 matrix=1,0,0,0,1,0,0,0,1 layers=1",
                                "name of=@4 text=\"PLAIN\"",
                                "modelview id=5 type=0 matrix=1,0,0,0,1,0,0,0,1 layers=1",
                                "name of=@5 text=\"EXPL2\""}));
        UF_PART_load_status_t status;
        ASSERT_EQ(UF_PART_open(path("a.prt").c_str(), &assembly_, &status), 0)
            << nx_last_load_error();
        UF_PART_free_load_status(&status);
        const std::vector<tag_t> top = nx_test::children_of(UF_ASSEM_ask_root_part_occ(assembly_));
        // The order of the two children is taken from the component ids in a.prt: 1 is S1, 2 is
        // B2. Swapping them there would swap s1_ and b2_ here.
        ASSERT_EQ(top.size(), 2u);
        s1_ = top[0];
        b2_ = top[1];
        c1_ = nx_test::children_of(s1_).at(0);
        ASSERT_EQ(nx_create_explosion(assembly_, "E1", &explosion_), 0);
        // Only EXPL is attached. PLAIN has to stay without an explosion, as a test checks that it
        // gets no type.
        ASSERT_EQ(nx_set_view_explosion(view_tag("EXPL"), explosion_), 0);
    }

    static tag_t view_tag(const char* name)
    {
        tag_t v = NULL_TAG;
        // EXPECT and not ASSERT, as a fatal assertion cannot be used in a function that returns a
        // value.
        EXPECT_EQ(UF_VIEW_ask_tag_of_view_name(name, &v), 0);
        return v;
    }

    // A ditto of the part occurrence, as the assembly reader makes it (he_id the instance, tg_id
    // the negated occurrence; with unique_occ the other way round), placing the detail, with its
    // TAG name.
    int ditto(tag_t occ, int detail, const char* name)
    {
        // The identity: nine rotation numbers, then a translation of zero.
        const double placement[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
        const tag_t instance = UF_ASSEM_ask_inst_of_part_occ(occ);
        // The option is read when the ditto is made, so a test that changes it must do so before
        // build_assembly_model().
        const bool by_occ = addin_options.assembly.unique_occ != 0;
        const int id = model_.add(GCO_DITTO, create_ditto(2710, detail, 1.0, placement),
                                  GCO_REALM_MODEL, 0, static_cast<int>(by_occ ? occ : instance));
        // Set after the add, which takes only the other tag of the pair. The minus sign marks the
        // stored tag: an occurrence tagged 50 is kept as -50.
        model_.slot(id).tg_id = -static_cast<int>(by_occ ? instance : occ);
        EXPECT_EQ(add_tag_attribute(model_.slots(), id, name), 0);
        return id;
    }

    int detail(std::vector<int32_t> members)
    {
        // The members are slot ids and are not looked up here, so a detail may name a ditto that
        // is added later. An empty list becomes count 0 with a null pointer.
        return model_.add(GCO_DETAIL, create_detail(2700, static_cast<int>(members.size()),
                                                    members.empty() ? nullptr : members.data()));
    }

    // Adds a view named after one in the part, with that view's tag. With hidden_id it also gets a
    // visibility mask in which that one slot's bit is clear; without it there is no mask row, and
    // the dittos count as visible.
    int view(const char* name, int hidden_id = NO_VIEW_MASK)
    {
        // The record starts zeroed, so the fields not set here are zero or null, and strdup gives
        // it a heap copy of the name instead of a pointer to the caller's text.
        auto* v = quillon_test::zeroed_array<GCO_View3d>();
        v->record_type = GCO_VIEW_3D;
        v->name = strdup(name);
        const int id =
            model_.add(GCO_VIEW_3D, v, GCO_REALM_MODEL, 0, static_cast<int>(view_tag(name)));
        if (hidden_id == NO_VIEW_MASK) return id;
        unsigned char bits[9];
        std::fill(bits, bits + 9, 0xff);
        // Bits count from the high end of each byte. For id 4: byte 4 / 8 = 0, bit 0x80 >> 4 =
        // 0x08, so the first byte goes from 0xFF to 0xF7.
        bits[hidden_id / 8] &= static_cast<unsigned char>(~(0x80 >> (hidden_id % 8)));
        // This assigns the whole attribute list, so it has to happen before anything else is added
        // to the view's slot.
        model_.slot(id).attributes =
            create_attributes(GCO_ATTRIBUTES_VALUES, 1, GCO_ATTR_MASK_CODE, ATTR_KNOWN,
                              "VIEW ENT VIS BITMASK", 'i', 2, 64, bits);
        return id;
    }

    // The assembly's model: B's detail (0), S's detail holding C1's ditto (1), C1 (2), S1 (3),
    // B2 (4), then the views.
    void build_assembly_model()
    {
        // Ids follow the order of adding, and the asserts below pin them. S's detail names ditto 2
        // before it exists. With five slots used, the first view added gets id 5, which is why the
        // tests pass 5 as the first view to look at.
        detail({});
        detail({2});
        ASSERT_EQ(ditto(c1_, 0, "C1"), 2);
        ASSERT_EQ(ditto(s1_, 1, "S1"), 3);
        ASSERT_EQ(ditto(b2_, 0, "B2"), 4);
    }

    // Each "KW_ATTR_EXPLODED" row of the slot as "view: the 12 texts".
    std::vector<std::string> exploded_rows(int id)
    {
        std::vector<std::string> rows;
        const GCO_Attributes* list = model_.slot(id).attributes;
        for (int i = 0; list != nullptr && i < list->count; ++i) {
            const GCO_Attribute& r = list->rows[i];
            // Other rows may share the list, so rows are picked by code and not by position.
            if (r.code != GCO_ATTR_EXPLODED_CODE) continue;
            std::string s = std::string(r.values[0].t) + ":";
            for (int k = 1; k < r.nvalues; ++k) s += std::string(" ") + r.values[k].t;
            rows.push_back(s);
        }
        return rows;
    }

    std::string view_type(int id)
    {
        const GCO_Attributes* list = model_.slot(id).attributes;
        // Returns the first match, or an empty string for a view without the row, which the tests
        // read as not exploded.
        for (int i = 0; list != nullptr && i < list->count; ++i)
            if (list->rows[i].code == NX_ATTR_VIEW_TYPE_CODE) return list->rows[i].values[0].t;
        return "";
    }

    void move(tag_t occ, const Matrix& e)
    {
        // The position belongs to the explosion, not to a view, so each view attached to
        // explosion_ sees the move. Calling it again for the same occurrence sets a new position.
        ASSERT_EQ(nx_set_explosion_position(explosion_, occ, e), 0);
    }

    Model model_{16};
    tag_t assembly_ = NULL_TAG, explosion_ = NULL_TAG;
    tag_t s1_ = NULL_TAG, b2_ = NULL_TAG, c1_ = NULL_TAG;
};

// Starts with a space because exploded_rows() puts one before each number. The rotation comes
// first, then the translation.
const std::string identity_numbers =
    " 1.000000 0.000000 0.000000 0.000000 1.000000 0.000000 0.000000 0.000000 1.000000 "
    "0.000000 0.000000 0.000000";

TEST_F(Exploded_Views_Test, AModelWithoutDittosGetsNothingAndNoViewIsAsked)
{
    detail({});
    const int v = view("EXPL");
    // Cleared after view(), whose tag lookup also calls NX, so the journal holds just the calls of
    // the run under test.
    nx_journal_clear();
    // A value the function would not return, so the 0 checked below must come from the call.
    int result = -7;
    messages([&] { result = process_exploded_views(&model_.block, 0); });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(view_type(v), "");
    EXPECT_FALSE(has(nx_journal_text(), "UF_ASSEM_ask_view_explosion"));
}

TEST_F(Exploded_Views_Test, AChildlessDittoGetsItsRowUnmovedAndOneWithChildrenOnlyWhenMoved)
{
    build_assembly_model();
    const int expl = view("EXPL"), plain = view("PLAIN");
    int result = -7;
    const std::string log = messages([&] { result = process_exploded_views(&model_.block, 5); });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(view_type(expl), "Exploded");
    EXPECT_EQ(view_type(plain), "");
    // B2 and C1 unmoved: the identity; S1 has a child and is not moved: no row.
    EXPECT_EQ(exploded_rows(4), std::vector<std::string>{"EXPL:" + identity_numbers});
    // C1 is reached by walking S1's detail, so it gets its row although S1 itself gets none.
    EXPECT_EQ(exploded_rows(2), std::vector<std::string>{"EXPL:" + identity_numbers});
    EXPECT_TRUE(exploded_rows(3).empty());
    EXPECT_TRUE(has(log, "there are 3 dittos\n")) << log;
    EXPECT_TRUE(has(log, "is exploded\n")) << log;
    EXPECT_TRUE(has(log, "AND HAS 1 CHILD DITTOS\n")) << log;
    // B's detail holds no dittos, so the line that counts children must not appear for it.
    EXPECT_TRUE(has(log, "DETAIL WITH ZID ID 0 HAS") == false) << log;
    // C1 is listed for its instance in s.prt's own tree too: that one is not the ditto's.
    EXPECT_TRUE(has(log, "does not match gco (" + std::to_string(c1_) + ")\n")) << log;
    // Moved, S1 gets its row as well; the flags of the first call do not carry over.
    const Matrix moved = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 30}, {0, 0, 0, 1}};
    move(s1_, moved);
    EXPECT_EQ(process_exploded_views(&model_.block, 5), 0);
    // The 30 stands in e[2][3], the z translation, and so comes out as the last of the twelve
    // numbers.
    EXPECT_EQ(exploded_rows(3),
              std::vector<std::string>{"EXPL: 1.000000 0.000000 0.000000 0.000000 1.000000 "
                                       "0.000000 0.000000 0.000000 1.000000 0.000000 0.000000 "
                                       "30.000000"});
    // Rows are appended, not replaced: B2 has one from each of the two calls.
    EXPECT_EQ(exploded_rows(4).size(), 2u);
}

// S1 and C1 get the same matrix with e[3][3] = 2. The factor is 1 / 2 = 0.5, so S1's translation
// 10, 0, 4 becomes 5, 0, 2 and its diagonal 0.5, while C1's row keeps 10, 0, 4 and a diagonal of
// 1.
TEST_F(Exploded_Views_Test, AScaleOfTwoHalvesTheTopLevelRowsButNotTheChilds)
{
    build_assembly_model();
    view("EXPL");
    // Columns first: e[0][0], e[1][0], e[2][0], ... then the translation.
    const Matrix e = {{1, 0, 0, 10}, {0, 1, 0, 0}, {0, 0, 1, 4}, {0, 0, 0, 2}};
    move(s1_, e);
    move(c1_, e);
    const std::string log =
        messages([&] { EXPECT_EQ(process_exploded_views(&model_.block, 5), 0); });
    EXPECT_EQ(exploded_rows(3),
              std::vector<std::string>{"EXPL: 0.500000 0.000000 0.000000 0.000000 0.500000 "
                                       "0.000000 0.000000 0.000000 0.500000 5.000000 0.000000 "
                                       "2.000000"});
    EXPECT_EQ(exploded_rows(2),
              std::vector<std::string>{"EXPL: 1.000000 0.000000 0.000000 0.000000 1.000000 "
                                       "0.000000 0.000000 0.000000 1.000000 10.000000 0.000000 "
                                       "4.000000"});
    EXPECT_TRUE(has(log, "to be multiplied by 0.500000 \n")) << log;
    EXPECT_TRUE(has(log, "Exploded (Abs) transform matrix (inst ")) << log;
    // The log prints the matrix by rows, with the translation in the fourth column, unlike the
    // attribute, which goes by columns.
    EXPECT_TRUE(has(log, "  0.500000  0.000000  0.000000  5.000000\n")) << log;
}

TEST_F(Exploded_Views_Test, ADittoWhoseBitIsClearGetsNoRowAndTwoViewsGiveTwoRows)
{
    build_assembly_model();
    view("EXPL", 4); // B2 hidden
    view("EXPL2");
    // Both views share one explosion, so their rows differ in the view name alone.
    ASSERT_EQ(nx_set_view_explosion(view_tag("EXPL2"), explosion_), 0);
    EXPECT_EQ(process_exploded_views(&model_.block, 5), 0);
    EXPECT_EQ(exploded_rows(4), std::vector<std::string>{"EXPL2:" + identity_numbers});
    // The rows stand in the order of the view slots, EXPL in 5 before EXPL2 in 6.
    EXPECT_EQ(exploded_rows(2),
              (std::vector<std::string>{"EXPL:" + identity_numbers, "EXPL2:" + identity_numbers}));
    // A view before the first to look at is passed over.
    EXPECT_EQ(process_exploded_views(&model_.block, 6), 0);
    // Starting at 6 leaves out EXPL, so each ditto gains one row, for EXPL2: B2 goes from 1 to 2
    // and C1 from 2 to 3.
    EXPECT_EQ(exploded_rows(4).size(), 2u);
    EXPECT_EQ(exploded_rows(2).size(), 3u);
}

TEST_F(Exploded_Views_Test, FailedQueriesAreReportedAndLeaveTheDittoWithoutItsRow)
{
    build_assembly_model();
    const int expl = view("EXPL");
    ASSERT_EQ(nx_inject_faults("UF_ASSEM_ask_view_explosion=ifail:947002@1"), 0);
    int result = 0;
    std::string log = messages([&] { result = process_exploded_views(&model_.block, 5); });
    EXPECT_EQ(result, 947002);
    // The explosion query comes before the type is written, so a failed one leaves the view
    // unmarked.
    EXPECT_EQ(view_type(expl), "");
    EXPECT_TRUE(has(log, "UF_ASSEM_ask_view_explosion")) << log;
    // Every position query fails: C1's (the child step), S1's moved test (not moved), B2's row.
    nx_clear_faults();
    ASSERT_EQ(nx_inject_faults("UF_ASSEM_ask_comp_position=ifail:947004@1+"), 0);
    log = messages([&] { result = process_exploded_views(&model_.block, 5); });
    // The failure code is returned even though the walk goes on past the first failed query.
    EXPECT_EQ(result, 947004);
    EXPECT_TRUE(exploded_rows(2).empty());
    EXPECT_TRUE(exploded_rows(4).empty());
    EXPECT_TRUE(has(log, "UF_ASSEM_ask_comp_position")) << log;
    // Cleared first, so that the results below come from the null occurrence and not from an
    // injected fault. The moved test has no way to report an error and answers 0, while the row
    // function returns a code.
    nx_clear_faults();
    EXPECT_EQ(is_moved_in_explosion(explosion_, NULL_TAG), 0);
    EXPECT_EQ(add_exploded_ditto_transform(&model_.block, expl, 4, explosion_, "B2", NULL_TAG),
              947002);
    EXPECT_TRUE(exploded_rows(4).empty());
}

// No model is needed, as the test asks NX directly. A shift of 1e-12 counts as a move although six
// decimals would print it as 0.000000, and a quarter turn about z counts without any translation.
TEST_F(Exploded_Views_Test, TheMovedTestLooksAtTheRotationAndTheTranslationExactly)
{
    const struct {
        Matrix e;
        int moved;
    } cases[] = {
        {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}, 0},
        {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 3}}, 0}, // e[3][3] is no move
        {{{1, 0, 0, 1e-12}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}, 1},
        {{{0, -1, 0, 0}, {1, 0, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}, 1},
        {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, -2}, {0, 0, 0, 1}}, 1},
    };
    for (const auto& c : cases) {
        move(b2_, c.e);
        EXPECT_EQ(is_moved_in_explosion(explosion_, b2_), c.moved) << c.e[0][3] << c.e[3][3];
    }
}

TEST_F(Exploded_Views_Test, ADetailThatPlacesItselfIsWalkedOnceAndMissingEntriesAreSkipped)
{
    build_assembly_model();
    const int expl = view("EXPL");
    // S's detail now also holds S1's own ditto: the walk meets S1 again below itself.
    auto* s_detail = model_.record<GCO_Detail>(1);
    // The array is replaced on the heap and the count changed with it; a count that does not match
    // would send the walk past the end or hide S1.
    std::free(s_detail->ents);
    s_detail->ents = quillon_test::int_array({2, 3});
    s_detail->num_ents = 2;
    std::string log = messages([&] { EXPECT_EQ(process_exploded_views(&model_.block, 5), 0); });
    EXPECT_TRUE(has(log, "ditto 3 places a detail that holds it")) << log;
    // The walk stops at the repeated ditto but still handles C1, once.
    EXPECT_EQ(exploded_rows(2).size(), 1u);
    // A ditto out of range, or none at all, is no child.
    Exploded_Ditto_Table table;
    EXPECT_EQ(process_child_ditto_explosion(&model_.block, expl, 99, explosion_, &table), 0);
    EXPECT_EQ(process_child_ditto_explosion(&model_.block, expl, 2, explosion_, &table), 0);
    EXPECT_EQ(exploded_rows(2).size(), 1u) << "C1 is not in the table given";
    // A null model is answered like an empty one, with 0.
    EXPECT_EQ(process_exploded_views(nullptr, 0), 0);
}

TEST_F(Exploded_Views_Test, AChildWithChildrenOfItsOwnIsWalkedDepthFirst)
{
    build_assembly_model();
    const int expl = view("EXPL");
    // The walk handles only dittos found in this table, so both the starting ditto and its child
    // are listed.
    Exploded_Ditto_Table table = {{2, 0, true, "C1"}, {3, 0, true, "S1"}};
    std::string log = messages([&] {
        EXPECT_EQ(process_child_ditto_explosion(&model_.block, expl, 3, explosion_, &table), 0);
    });
    EXPECT_EQ(exploded_rows(2), std::vector<std::string>{"EXPL:" + identity_numbers});
    // S1 has a child and is not moved, so the walk passes through it without giving it a row.
    EXPECT_TRUE(exploded_rows(3).empty());
    EXPECT_EQ(table[0].done, 1);
    EXPECT_TRUE(has(log, "DETAIL WITH ZID ID 1 HAS 1 CHILD DITTOS\n")) << log;
    EXPECT_TRUE(has(log, "Exploded attr added on ditto id 2 ")) << log;
    // Done in this view: a second walk adds nothing.
    EXPECT_EQ(process_child_ditto_explosion(&model_.block, expl, 3, explosion_, &table), 0);
    EXPECT_EQ(exploded_rows(2).size(), 1u);
}

TEST_F(Exploded_Views_Test, ADeadOccurrenceGivesNoRowAndAnUnknownAssemblyWalksEveryTree)
{
    build_assembly_model();
    view("EXPL");
    // The third status asked, after C1's and S1's instances: S1's occurrence.
    ASSERT_EQ(nx_inject_faults("UF_OBJ_ask_status=answer:1@3"), 0);
    std::string log = messages([&] { EXPECT_EQ(process_exploded_views(&model_.block, 5), 0); });
    EXPECT_TRUE(has(log, "(of inst " + std::to_string(UF_ASSEM_ask_inst_of_part_occ(s1_)) +
                             ") is NOT alive\n"))
        << log;
    EXPECT_TRUE(exploded_rows(3).empty());
    EXPECT_TRUE(exploded_rows(2).empty()) << "S1's detail is not walked";
    // A dead occurrence ends the work on that ditto and its detail, but not on the rest: B2 still
    // gets its row.
    EXPECT_EQ(exploded_rows(4).size(), 1u);
    // Without the assembly's root every tree is looked in: C1 matches as a top-level ditto.
    nx_clear_faults();
    ASSERT_EQ(nx_inject_faults("UF_OBJ_ask_owning_part=ifail:947002@1"), 0);
    log = messages([&] { EXPECT_EQ(process_exploded_views(&model_.block, 5), 0); });
    EXPECT_TRUE(has(log, "UF_OBJ_ask_owning_part")) << log;
    EXPECT_EQ(exploded_rows(2).size(), 1u);
    // B2 has its row from the first run plus one from this run; C1, skipped in the first run, has
    // just the new one.
    EXPECT_EQ(exploded_rows(4).size(), 2u);
}

TEST_F(Exploded_Views_Test, DittosMadeByOccurrenceAreReadBackTheSameWay)
{
    // Must precede the build: ditto() swaps the two tags by this option, and the reader has to
    // find the occurrence under the same setting.
    addin_options.assembly.unique_occ = 1;
    build_assembly_model();
    view("EXPL");
    EXPECT_EQ(process_exploded_views(&model_.block, 5), 0);
    EXPECT_EQ(exploded_rows(4), std::vector<std::string>{"EXPL:" + identity_numbers});
    EXPECT_EQ(exploded_rows(2), std::vector<std::string>{"EXPL:" + identity_numbers});
    EXPECT_TRUE(exploded_rows(3).empty());
}

TEST_F(Exploded_Views_Test, TheReadExplodedViewsOptionDecidesWhetherTheViewPassesExplode)
{
    build_assembly_model();
    const int expl = view("EXPL");
    addin_options.view.read_views = 1;
    // Off comes before on because both rounds share one model. The off round adds nothing, so the
    // counts are 0 and then 1; the other way round the first row would still be there.
    for (int option : {0, 1}) {
        SCOPED_TRACE(option);
        addin_options.view.read_exploded_views = option;
        nx_reader_state.num_explosions = 0;
        Nx_Read_Run run;
        run.part = assembly_;
        messages([&] {
            // The solids pass has to run before the view passes, since it sets the num_explosions
            // that was reset above.
            ASSERT_TRUE(run_nx_solids_pass(&run));
            read_nx_3d_view_passes(&model_.block);
        });
        EXPECT_EQ(view_type(expl), option == 1 ? "Exploded" : "");
        EXPECT_EQ(exploded_rows(4).size(), option == 1 ? 1u : 0u);
    }
}

// A view whose explosion NX cannot give leaves the read incomplete: the read status says so.
TEST_F(Exploded_Views_Test, AFailedExplosionQueryOfTheViewPassesFailsTheRead)
{
    build_assembly_model();
    view("EXPL");
    addin_options.view.read_views = 1;
    addin_options.view.read_exploded_views = 1;
    nx_reader_state.num_explosions = 0;
    Nx_Read_Run run;
    run.part = assembly_;
    run_status.read_status = 0;
    messages([&] { ASSERT_TRUE(run_nx_solids_pass(&run)); });
    ASSERT_GT(nx_reader_state.num_explosions, 0);
    // Injected after the solids pass, so the failure can only strike in the view passes.
    ASSERT_EQ(nx_inject_faults("UF_ASSEM_ask_view_explosion=ifail:947002@1+"), 0);
    messages([&] { read_nx_3d_view_passes(&model_.block); });
    EXPECT_EQ(run_status.read_status, RUN_STATUS_FAILED);
    nx_clear_faults();
    // Reset by hand, so that the 0 checked at the end tells of the second read alone.
    run_status.read_status = 0;
    messages([&] { read_nx_3d_view_passes(&model_.block); });
    EXPECT_EQ(run_status.read_status, 0);
}

} // namespace
