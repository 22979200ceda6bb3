// The class interface of the PMI kept as curves: a line weld's builder (its origin, lettering and
// leaders as its bag held them when made), a PMI centre line's builder colour and its listing's
// points (read back exactly), a builder's committed objects, the creators' and fixtures'
// refusals, journal lines and injected failures.
#include "tests/platform/nx/cpp/class_test_helpers.h"
#include "tests/platform/nx/nx_fixture.h"

#include "platform/nx/nx_open.h"
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_types.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_datums.h"
#include "platform/nx/nx_uf_labels.h"
#include "tests/support/scratch_dir.h"

#include <cstdlib>
#include <limits>
#include <sstream>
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

    // A drafting aid refined into a PMI centre line (no ends set yet).
    tag_t centerline()
    {
        tag_t t = NULL_TAG;
        EXPECT_EQ(nx_create_pmi_object(UF_drafting_entity_type, UF_draft_note_subtype, &t), 0);
        EXPECT_EQ(nx_set_instance_class(t, Nx_Class::pmi_centerline_3d), 0);
        return t;
    }

    // The lines of the object's information listing, sent to a file.
    std::vector<std::string> listing(tag_t t)
    {
        NXOpen::Session* session = NXOpen::Session::GetSession();
        const std::string file = path("centerline.lis");
        session->ListingWindow()->SelectDevice(NXOpen::ListingWindow::DeviceTypeFile, file);
        session->Information()->DisplayObjectsDetails({as<NXOpen::NXObject>(t)});
        session->ListingWindow()->SelectDevice(NXOpen::ListingWindow::DeviceTypeWindow, "");
        std::istringstream in(quillon_test::read_all(file));
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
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

TEST_F(Curve_Pmi_Classes_Test, ACentrelineListsItsEndsAfterTheCommonLinesReadBackExactly)
{
    const tag_t t = centerline();
    const NXOpen::Point3d start{0.1, 1.0 / 3.0, -2e-7}, end{12345.678901234567, -5, 1e10};
    ASSERT_EQ(nx_set_centerline_3d(t, start, end, {1, 0.5, 0.25}), 0);
    const std::vector<std::string> lines = listing(t);
    ASSERT_EQ(lines.size(), 14u);
    EXPECT_EQ(lines[0], "Information on object " + std::to_string(t));
    EXPECT_EQ(lines[5].rfind("Color   : ", 0), 0u) << "the common lines first";
    const char* keys[] = {
        "Start point", "XC = ", "YC = ", "ZC = ", "End point", "XC = ", "YC = ", "ZC = "};
    const double values[] = {0, start.X, start.Y, start.Z, 0, end.X, end.Y, end.Z};
    for (int k = 0; k < 8; ++k) {
        const std::string& line = lines[static_cast<size_t>(6 + k)];
        EXPECT_EQ(line.rfind(keys[k], 0), 0u) << line;
        if (k % 4 != 0) {
            EXPECT_EQ(std::atof(line.c_str() + line.rfind('=') + 1), values[k]) << line;
        }
    }
    A::PmiCenterline3dBuilder* b =
        work()->Annotations()->Centerlines()->CreatePmiCenterline3dBuilder(
            as<A::PmiCenterline3d>(t));
    const NXOpen::NXColor::Rgb rgb = b->Settings()->Color()->GetRgb();
    EXPECT_EQ((std::vector<double>{rgb.R, rgb.G, rgb.B}), (std::vector<double>{1, 0.5, 0.25}));
    EXPECT_EQ(b->Commit(), as<NXOpen::NXObject>(t));
    ASSERT_EQ(b->GetCommittedObjects().size(), 1u);
    b->Destroy();
    // Refined into another class it is no centre line: no points listed.
    ASSERT_EQ(nx_set_instance_class(t, Nx_Class::note), 0);
    EXPECT_EQ(listing(t).size(), 6u);
}

TEST_F(Curve_Pmi_Classes_Test, ACentrelineNeverSetListsNoPointsAndShowsItsDisplayColour)
{
    const tag_t t = centerline();
    ASSERT_EQ(UF_OBJ_set_color(t, 36), 0); // red in our palette
    EXPECT_EQ(listing(t).size(), 6u);
    A::PmiCenterline3dBuilder* b =
        work()->Annotations()->Centerlines()->CreatePmiCenterline3dBuilder(
            as<A::PmiCenterline3d>(t));
    const NXOpen::NXColor::Rgb rgb = b->Settings()->Color()->GetRgb();
    EXPECT_NEAR(rgb.R, 1, 1e-12);
    EXPECT_EQ(rgb.G, 0);
    EXPECT_EQ(rgb.B, 0);
    b->Destroy();
}

TEST_F(Curve_Pmi_Classes_Test, TheCentrelineFixtureRefusesWhatItCannotKeepChangingNothing)
{
    const tag_t t = centerline();
    ASSERT_EQ(nx_set_centerline_3d(t, {0, 0, 0}, {0, 0, 9}, {0, 1, 0}), 0);
    tag_t plain = NULL_TAG;
    ASSERT_EQ(nx_create_pmi_object(UF_drafting_entity_type, UF_draft_note_subtype, &plain), 0);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Refusal {
        const char* what;
        tag_t object;
        NXOpen::Point3d start, end;
        NXOpen::NXColor::Rgb colour;
        int status;
    };
    const Refusal refusals[] = {
        {"no object", NULL_TAG, {0, 0, 0}, {1, 0, 0}, {0, 0, 0}, NX_status_bad_tag},
        {"no centre line", plain, {0, 0, 0}, {1, 0, 0}, {0, 0, 0}, NX_status_wrong_type},
        {"ends the same", t, {1, 2, 3}, {1, 2, 3}, {0, 0, 0}, NX_status_bad_value},
        {"an end not finite", t, {0, nan, 0}, {1, 0, 0}, {0, 0, 0}, NX_status_bad_value},
        {"a colour above 1", t, {0, 0, 0}, {1, 0, 0}, {0, 1.5, 0}, NX_status_bad_value},
        {"a colour below 0", t, {0, 0, 0}, {1, 0, 0}, {0, 0, -0.1}, NX_status_bad_value},
        {"a colour not a number", t, {0, 0, 0}, {1, 0, 0}, {nan, 0, 0}, NX_status_bad_value},
    };
    for (const Refusal& r : refusals)
        EXPECT_EQ(nx_set_centerline_3d(r.object, r.start, r.end, r.colour), r.status) << r.what;
    const std::vector<std::string> lines = listing(t);
    ASSERT_EQ(lines.size(), 14u);
    EXPECT_EQ(lines[13], "ZC = 9") << "kept as it was";
    ASSERT_EQ(UF_OBJ_delete_object(t), 0);
    EXPECT_EQ(nx_set_centerline_3d(t, {0, 0, 0}, {1, 0, 0}, {0, 0, 0}), NX_status_bad_tag);
}

TEST_F(Curve_Pmi_Classes_Test, TheCentrelineCreatorTakesAnAliveCentrelineOfItsPart)
{
    const tag_t t = centerline();
    A::PmiCenterline3d* c = as<A::PmiCenterline3d>(t);
    A::CenterlineCollection* mine = work()->Annotations()->Centerlines();
    EXPECT_EQ(code_of([&] { mine->CreatePmiCenterline3dBuilder(nullptr); }),
              NX_status_null_argument);
    new_part("other.prt");
    EXPECT_EQ(
        code_of([&] { work()->Annotations()->Centerlines()->CreatePmiCenterline3dBuilder(c); }),
        NX_status_bad_value);
    ASSERT_EQ(nx_set_instance_class(t, Nx_Class::note), 0);
    EXPECT_EQ(code_of([&] { mine->CreatePmiCenterline3dBuilder(c); }), NX_status_wrong_type);
    ASSERT_EQ(nx_set_instance_class(t, Nx_Class::pmi_centerline_3d), 0);
    A::PmiCenterline3dBuilder* kept = mine->CreatePmiCenterline3dBuilder(as<A::PmiCenterline3d>(t));
    ASSERT_EQ(UF_OBJ_delete_object(t), 0);
    EXPECT_EQ(code_of([&] { mine->CreatePmiCenterline3dBuilder(c); }), NX_status_bad_tag);
    EXPECT_EQ(code_of([&] { kept->Commit(); }), NX_status_bad_tag);
    kept->Destroy();
}

TEST_F(Curve_Pmi_Classes_Test, CentrelineCallsAreJournalledAndInjectable)
{
    const tag_t t = centerline();
    A::CenterlineCollection* mine = work()->Annotations()->Centerlines();
    nx_journal_clear();
    ASSERT_EQ(
        nx_inject_faults("NXOpen::Annotations::CenterlineCollection::CreatePmiCenterline3dBuilder="
                         "ifail:947004@1;"
                         "NXOpen::Annotations::BaseCenterline3dBuilder::Settings=ifail:947004@1;"
                         "NXOpen::Annotations::CenterlineSettingsBuilder::Color=text:4/colour@1;"
                         "nx_set_centerline_3d=ifail:947014@1"),
        0);
    A::PmiCenterline3d* c = as<A::PmiCenterline3d>(t);
    EXPECT_EQ(code_of([&] { mine->CreatePmiCenterline3dBuilder(c); }), NX_status_bad_value);
    A::PmiCenterline3dBuilder* b = mine->CreatePmiCenterline3dBuilder(c);
    EXPECT_EQ(code_of([&] { b->Settings(); }), NX_status_bad_value);
    EXPECT_EQ(code_of([&] { b->Settings()->Color(); }), 4);
    b->Destroy();
    EXPECT_EQ(nx_set_centerline_3d(t, {0, 0, 0}, {1, 0, 0}, {0, 0, 0}), NX_status_not_found);
    EXPECT_EQ(listing(t).size(), 6u) << "nothing set";
    const std::string journal = nx_journal_text();
    for (const char* line :
         {"NXOpen::Annotations::CenterlineCollection::CreatePmiCenterline3dBuilder(",
          "NXOpen::Annotations::BaseCenterline3dBuilder::Settings(",
          "NXOpen::Annotations::CenterlineSettingsBuilder::Color(", "nx_set_centerline_3d("})
        EXPECT_NE(journal.find(line), std::string::npos) << line;
}

} // namespace
