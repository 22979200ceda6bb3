// The class interface of the PMI kept as curves: a line weld's builder (its origin, lettering and
// leaders as its bag held them when made), a builder's committed objects, the creators' refusals,
// journal lines and injected failures.
#include "tests/platform/nx/cpp/class_test_helpers.h"
#include "tests/platform/nx/nx_fixture.h"

#include "platform/nx/nx_open.h"
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_labels.h"

#include <string>
#include <vector>

namespace {

using nx_class_test::as;
using nx_class_test::code_of;

namespace A = NXOpen::Annotations;

std::vector<double> xyz(const NXOpen::Point3d& p)
{
    return {p.X, p.Y, p.Z};
}

class Curve_Pmi_Classes_Test : public Nx_Test {
protected:
    void SetUp() override
    {
        Nx_Test::SetUp();
        part_ = new_part("curve_pmi.prt");
    }

    static NXOpen::Part* work() { return NXOpen::Session::GetSession()->Parts()->Work(); }

    // A label at (1, 2, 3), its leader ending at (10, 0, 0).
    tag_t label()
    {
        char rows[1][NX_NOTE_ROW_SIZE] = {"W"};
        const double origin[3] = {1, 2, 3}, end[3] = {10, 0, 0};
        UF_DRF_object_s on;
        UF_DRF_init_object_structure(&on);
        tag_t t = NULL_TAG;
        EXPECT_EQ(UF_DRF_create_label(1, rows, origin, NX_LEADER_ATTACH_POSITION, &on, end, &t), 0);
        return t;
    }

    // A label marked as a weld, its bag with a colour, size and one leader with a jog.
    tag_t weld()
    {
        const tag_t l = label();
        EXPECT_EQ(nx_set_weld_symbol(l, 1), 0);
        Nx_Builder_Bag bag;
        bag.kind = NX_BUILDER_BAG_NOTE;
        bag.text_colour[0] = 0.5;
        bag.text_colour[2] = 1;
        bag.text_size = 3.5;
        Nx_Leader_Bag leader;
        leader.arrow[0] = 10;
        leader.stub_size = 2;
        leader.arrowhead = A::LeaderData::ArrowheadTypeFilledDot;
        leader.stub_side = A::LeaderSideRight;
        leader.jogs = {{4, 5, 0}};
        bag.leaders = {leader};
        EXPECT_EQ(nx_set_builder_bag(l, bag), 0);
        return l;
    }

    tag_t part_ = NULL_TAG;
};

TEST_F(Curve_Pmi_Classes_Test, AWeldBuilderGivesTheLabelsOriginAndItsBagAsMade)
{
    const tag_t t = weld();
    A::PmiLineWeld* w = as<A::PmiLineWeld>(t);
    ASSERT_NE(w, nullptr);
    A::LineWeldBuilder* b = work()->Annotations()->Welds()->CreatePmiLineWeldBuilder(w);
    // What the builder shows was read when it was made.
    Nx_Builder_Bag later;
    later.kind = NX_BUILDER_BAG_NOTE;
    later.text_size = 9;
    ASSERT_EQ(nx_set_builder_bag(t, later), 0);
    EXPECT_EQ(xyz(b->Origin()->OriginPoint()), (std::vector<double>{1, 2, 3}));
    NXOpen::TaggedObject* object = w;
    NXOpen::View* view = nullptr;
    NXOpen::Point3d at;
    b->Origin()->Origin()->GetValue(&object, &view, &at);
    EXPECT_EQ(object, nullptr);
    EXPECT_EQ(view, nullptr);
    EXPECT_EQ(xyz(at), (std::vector<double>{1, 2, 3}));
    A::LetteringStyleBuilder* lettering = b->Style()->LetteringStyle();
    const NXOpen::NXColor::Rgb rgb = lettering->GeneralTextColor()->GetRgb();
    EXPECT_EQ((std::vector<double>{rgb.R, rgb.G, rgb.B}), (std::vector<double>{0.5, 0, 1}));
    EXPECT_EQ(lettering->GeneralTextSize(), 3.5);
    A::LeaderDataList* leaders = b->Leader()->Leaders();
    ASSERT_EQ(leaders->Length(), 1);
    A::LeaderData* leader = leaders->FindItem(0);
    EXPECT_EQ(leader->Arrowhead(), A::LeaderData::ArrowheadTypeFilledDot);
    EXPECT_EQ(leader->StubSide(), A::LeaderSideRight);
    EXPECT_EQ(leader->StubSize(), 2);
    EXPECT_EQ(leader->Jogs()->Size(), 1);
    // Before a commit nothing is committed; then the weld alone.
    EXPECT_TRUE(b->GetCommittedObjects().empty());
    EXPECT_EQ(b->Commit(), w);
    const std::vector<NXOpen::NXObject*> committed = b->GetCommittedObjects();
    ASSERT_EQ(committed.size(), 1u);
    EXPECT_EQ(committed[0], w);
    b->Destroy();
}

TEST_F(Curve_Pmi_Classes_Test, TheWeldCreatorTakesAnAliveWeldOfItsPart)
{
    const tag_t t = weld();
    A::PmiLineWeld* w = as<A::PmiLineWeld>(t);
    A::WeldCollection* welds = work()->Annotations()->Welds();
    EXPECT_EQ(code_of([&] { welds->CreatePmiLineWeldBuilder(nullptr); }), NX_status_null_argument);
    new_part("other.prt");
    EXPECT_EQ(code_of([&] { work()->Annotations()->Welds()->CreatePmiLineWeldBuilder(w); }),
              NX_status_bad_value);
    // A label no longer marked is no weld; a deleted one is no object.
    ASSERT_EQ(nx_set_weld_symbol(t, 0), 0);
    EXPECT_EQ(code_of([&] { welds->CreatePmiLineWeldBuilder(w); }), NX_status_wrong_type);
    ASSERT_EQ(nx_set_weld_symbol(t, 1), 0);
    A::LineWeldBuilder* kept = welds->CreatePmiLineWeldBuilder(as<A::PmiLineWeld>(t));
    ASSERT_EQ(UF_OBJ_delete_object(t), 0);
    EXPECT_EQ(code_of([&] { welds->CreatePmiLineWeldBuilder(w); }), NX_status_bad_tag);
    // A builder over a weld gone commits nothing and gives nothing committed.
    EXPECT_EQ(code_of([&] { kept->Commit(); }), NX_status_bad_tag);
    EXPECT_TRUE(kept->GetCommittedObjects().empty());
    EXPECT_EQ(xyz(kept->Origin()->OriginPoint()), (std::vector<double>{1, 2, 3}));
    kept->Destroy();
}

TEST_F(Curve_Pmi_Classes_Test, WeldCallsAreJournalledAndInjectable)
{
    A::PmiLineWeld* w = as<A::PmiLineWeld>(weld());
    A::WeldCollection* welds = work()->Annotations()->Welds();
    nx_journal_clear();
    ASSERT_EQ(nx_inject_faults("NXOpen::Annotations::WeldCollection::CreatePmiLineWeldBuilder="
                               "ifail:947004@1;"
                               "NXOpen::Annotations::LineWeldBuilder::Origin=ifail:947004@1;"
                               "NXOpen::Annotations::OriginBuilder::OriginPoint=text:3/point@1;"
                               "NXOpen::Annotations::OriginBuilder::Origin=text:boom@1;"
                               "NXOpen::Builder::GetCommittedObjects=ifail:947004@1"),
              0);
    EXPECT_EQ(code_of([&] { welds->CreatePmiLineWeldBuilder(w); }), NX_status_bad_value);
    A::LineWeldBuilder* b = welds->CreatePmiLineWeldBuilder(w);
    EXPECT_EQ(code_of([&] { b->Origin(); }), NX_status_bad_value);
    A::OriginBuilder* origin = b->Origin();
    EXPECT_EQ(code_of([&] { origin->OriginPoint(); }), 3);
    EXPECT_THROW(origin->Origin(), std::runtime_error);
    EXPECT_EQ(code_of([&] { b->GetCommittedObjects(); }), NX_status_bad_value);
    EXPECT_EQ(origin->OriginPoint().Y, 2);
    b->Destroy();
    const std::string journal = nx_journal_text();
    for (const char* line :
         {"NXOpen::Annotations::WeldCollection::CreatePmiLineWeldBuilder(",
          "NXOpen::Annotations::LineWeldBuilder::Origin(",
          "NXOpen::Annotations::OriginBuilder::OriginPoint(",
          "NXOpen::Annotations::OriginBuilder::Origin(", "NXOpen::Builder::GetCommittedObjects("})
        EXPECT_NE(journal.find(line), std::string::npos) << line;
}

} // namespace
