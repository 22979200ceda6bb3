// The class interface of the PMI kept as curves: a line weld's builder (its origin, lettering and
// leaders as its bag held them when made), a PMI centre line's builder colour and its listing's
// points (read back exactly), a custom symbol's components (out of the part's cycles, made real
// objects again by each smash, taken away by an undo), a builder's committed objects, the
// creators' and fixtures' refusals, journal lines and injected failures.
#include "tests/platform/nx/cpp/class_test_helpers.h"
#include "tests/platform/nx/nx_fixture.h"

#include "platform/nx/nx_open.h"
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_types.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_datums.h"
#include "platform/nx/nx_uf_labels.h"
#include "platform/nx/nx_uf_notes.h"
#include "platform/nx/nx_uf_patterns.h"
#include "platform/nx/nx_uf_sket.h"
#include "platform/nx/nx_uf_sket_reading.h"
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

// Turns a point into a vector so that one EXPECT_EQ compares the three coordinates exactly and
// prints them when they differ.
std::vector<double> xyz(const NXOpen::Point3d& p)
{
    return {p.X, p.Y, p.Z};
}

// Each test starts with a fresh part, kept in part_, as the work part. The helpers build the
// objects through the UF calls and the nx_ fixtures and hand back tags; the tests then look them
// up as classes with as<T>.
class Curve_Pmi_Classes_Test : public Nx_Test {
protected:
    void SetUp() override
    {
        Nx_Test::SetUp();
        part_ = new_part("curve_pmi.prt");
    }

    // Asks the session at each call, so after new_part("other.prt") it gives the other part. Tests
    // that must stay on the first part keep its collection in a variable (welds, mine, symbols)
    // before they open the second one.
    static NXOpen::Part* work() { return NXOpen::Session::GetSession()->Parts()->Work(); }

    // A label at (1, 2, 3), its leader ending at (10, 0, 0).
    tag_t label()
    {
        char rows[1][NX_NOTE_ROW_SIZE] = {"W"};
        const double origin[3] = {1, 2, 3}, end[3] = {10, 0, 0};
        UF_DRF_object_s on;
        UF_DRF_init_object_structure(&on);
        tag_t t = NULL_TAG;
        // The helpers check with EXPECT and not ASSERT, because ASSERT returns from the function
        // without a value and so compiles in void functions alone. After a failure the tag may
        // still be NULL_TAG.
        EXPECT_EQ(UF_DRF_create_label(1, rows, origin, NX_LEADER_ATTACH_POSITION, &on, end, &t), 0);
        return t;
    }

    // A label marked as a weld, its bag with a colour, size and one leader with a jog.
    tag_t weld()
    {
        const tag_t l = label();
        // The mark is what makes the label a weld: a test that sets it back to 0 gets
        // NX_status_wrong_type from the weld creator for the same tag.
        EXPECT_EQ(nx_set_weld_symbol(l, 1), 0);
        Nx_Builder_Bag bag;
        bag.kind = NX_BUILDER_BAG_NOTE;
        // The middle component is left at its default, which the test reads back as 0 in {0.5, 0,
        // 1}. Distinct values for the three components would show a swap.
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
        // Before this call the object is a plain drafting aid, which nx_set_centerline_3d refuses
        // with NX_status_wrong_type. Tests set the class to note and back to take the centre line
        // away and restore it.
        EXPECT_EQ(nx_set_instance_class(t, Nx_Class::pmi_centerline_3d), 0);
        return t;
    }

    // The lines of the object's information listing, sent to a file.
    std::vector<std::string> listing(tag_t t)
    {
        NXOpen::Session* session = NXOpen::Session::GetSession();
        // The same file name serves every call. A test that lists twice expects 14 lines and then
        // 6, not 20, so selecting the file device has to start the file anew.
        const std::string file = path("centerline.lis");
        session->ListingWindow()->SelectDevice(NXOpen::ListingWindow::DeviceTypeFile, file);
        session->Information()->DisplayObjectsDetails({as<NXOpen::NXObject>(t)});
        // Output goes back to the window before the file is read, so that later listings do not
        // land in it.
        session->ListingWindow()->SelectDevice(NXOpen::ListingWindow::DeviceTypeWindow, "");
        std::istringstream in(quillon_test::read_all(file));
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

    // A line in the plane z = 0: line(1, 2, 3, 4) runs from (1, 2, 0) to (3, 4, 0), which is why a
    // test expects {3, 4, 0} as the end of its copy.
    tag_t line(double x0, double y0, double x1, double y1)
    {
        UF_CURVE_line_t l{{x0, y0, 0}, {x1, y1, 0}};
        tag_t t = NULL_TAG;
        EXPECT_EQ(UF_CURVE_create_line(&l, &t), 0);
        return t;
    }

    // An arc of radius 4 about x = 3, from 0.5 to 2 radians. Its plane comes from a matrix object,
    // so the identity matrix has to be created first and its tag stored in the arc.
    tag_t arc()
    {
        const double m[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
        UF_CURVE_arc_t a;
        EXPECT_EQ(UF_CSYS_create_matrix(m, &a.matrix_tag), 0);
        a.start_angle = 0.5;
        a.end_angle = 2;
        a.arc_center[0] = 3;
        a.radius = 4;
        tag_t t = NULL_TAG;
        EXPECT_EQ(UF_CURVE_create_arc(&a, &t), 0);
        return t;
    }

    // A note at (7, 8, 9), an origin unlike that of the other helpers' objects, so that a copy's
    // origin can be recognised. The text sits in a local array because the call takes rows of
    // writable char, which a string literal is not.
    tag_t note()
    {
        char text[] = "NOTE";
        char* lines[] = {text};
        const double origin[3] = {7, 8, 9};
        tag_t t = NULL_TAG;
        EXPECT_EQ(UF_DRF_create_note(1, lines, origin, NX_NOTE_ORIENTATION_HORIZONTAL, &t), 0);
        return t;
    }

    // A placed sketch holding one line.
    tag_t sketch(tag_t* member)
    {
        char name[UF_OBJ_NAME_BUFSIZE] = "SYMBOL_SKETCH";
        double matrix[9] = {1, 0, 0, 0, 1, 0, 0, 0, 0};
        tag_t objects[2] = {NULL_TAG, NULL_TAG};
        int references[2] = {0, 0};
        tag_t s = NULL_TAG;
        // The order matters: the sketch is initialised and created, takes its line while it is
        // still the active one, is updated, and is then terminated so that no sketch stays open
        // for the calls that follow.
        EXPECT_EQ(UF_SKET_initialize_sketch(name, &s), 0);
        EXPECT_EQ(UF_SKET_create_sketch(name, UF_SKET_ON_MATRIX, matrix, objects, references,
                                        NX_SKET_PLANE_AS_MATRIX, &s),
                  0);
        *member = line(0, 0, 0, 6);
        EXPECT_EQ(UF_SKET_add_objects(s, 1, member), 0);
        EXPECT_EQ(UF_SKET_update_sketch(s), 0);
        EXPECT_EQ(UF_SKET_terminate_sketch(), 0);
        return s;
    }

    // A drafting aid whose bag makes it a custom symbol.
    tag_t custom_symbol()
    {
        tag_t t = NULL_TAG;
        EXPECT_EQ(nx_create_pmi_object(UF_drafting_entity_type, UF_draft_note_subtype, &t), 0);
        Nx_Builder_Bag bag;
        bag.kind = NX_BUILDER_BAG_CUSTOM_SYMBOL;
        EXPECT_EQ(nx_set_builder_bag(t, bag), 0);
        // Checks that the bag's kind alone changed the class: the object was created with the same
        // type and subtype as the plain drafting aids that the tests use as counterexamples.
        EXPECT_NE(as<A::PmiCustomSymbol>(t), nullptr);
        return t;
    }

    // The alive objects of the type the part's cycle gives.
    int cycled(int type)
    {
        // Starts the cycle with NULL_TAG and ends when it comes back as NULL_TAG or the call
        // fails. It walks part_ and not the work part, so opening another part does not change
        // what is counted.
        int n = 0;
        for (tag_t t = NULL_TAG; UF_OBJ_cycle_objs_in_part(part_, type, &t) == 0 && t != NULL_TAG;)
            ++n;
        return n;
    }

    // The objects a smash of the symbol commits; empty when the builder throws.
    std::vector<NXOpen::NXObject*> smash(tag_t symbol)
    {
        // The builder comes from the work part's collection, so the symbol's own part must be the
        // work part here; a builder of another part does not validate the symbol.
        A::SmashCustomSymbolBuilder* b =
            work()->Annotations()->CustomSymbols()->CreateSmashCustomSymbolBuilder();
        b->Symbol()->Clear();
        b->Symbol()->Add(as<NXOpen::NXObject>(symbol));
        std::vector<NXOpen::NXObject*> made;
        try {
            // Commit gives null even when it succeeds, as a smash makes several objects and not
            // one. They are read from GetCommittedObjects, which has to happen before Destroy.
            EXPECT_EQ(b->Commit(), nullptr);
            // A throw skips this line and leaves the vector empty, as does a smash that made
            // nothing. Tests that must tell the two apart call Commit through code_of instead.
            made = b->GetCommittedObjects();
        } catch (const NXOpen::NXException&) {}
        b->Destroy();
        return made;
    }

    tag_t part_ = NULL_TAG;
};

// Gives 0 when the query writes no type, since its status is not looked at; the comparison with a
// UF type constant then fails in the test.
int type_of(tag_t t)
{
    int type = 0, subtype = 0;
    UF_OBJ_ask_type_and_subtype(t, &type, &subtype);
    return type;
}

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
    // The replacement has text size 9 and no leaders, so the 3.5 and the single leader expected
    // below must come from what the builder took at its creation.
    ASSERT_EQ(nx_set_builder_bag(t, later), 0);
    EXPECT_EQ(xyz(b->Origin()->OriginPoint()), (std::vector<double>{1, 2, 3}));
    // Starts at w and not at null, so that the null expected after GetValue must have been written
    // by the call: the origin is a bare position, tied to no object.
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
    // Goes through work() and so through other.prt's collection, while the weld lies in the first
    // part. The variable welds still stands for the first part and is used again for the cases
    // that follow.
    EXPECT_EQ(code_of([&] { work()->Annotations()->Welds()->CreatePmiLineWeldBuilder(w); }),
              NX_status_bad_value);
    // A label no longer marked is no weld; a deleted one is no object.
    ASSERT_EQ(nx_set_weld_symbol(t, 0), 0);
    // The pointer w is still that of a weld object, yet the call is refused: the creator judges
    // what the tag is now, not the C++ type it was handed.
    EXPECT_EQ(code_of([&] { welds->CreatePmiLineWeldBuilder(w); }), NX_status_wrong_type);
    ASSERT_EQ(nx_set_weld_symbol(t, 1), 0);
    A::LineWeldBuilder* kept = welds->CreatePmiLineWeldBuilder(as<A::PmiLineWeld>(t));
    // The builder is made before the weld is deleted, so the checks below cover one that outlives
    // its object: its commit fails by tag, while the origin it read earlier can still be asked
    // for.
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
    // Cleared after the weld is made, so the journal searched at the end holds just the calls of
    // this test's body.
    nx_journal_clear();
    // Entries are separated by semicolons, and @1 makes the first call of that name fail; the
    // second goes through. An ifail entry throws its code, which is checked as
    // NX_status_bad_value, and text:3/point throws code 3. Every call below is therefore made once
    // to use up its fault and, where its result is needed, a second time.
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
    // A text entry without a leading number comes out as std::runtime_error. EXPECT_THROW is used
    // because code_of catches NXException alone and would let this one through.
    EXPECT_THROW(origin->Origin(), std::runtime_error);
    EXPECT_EQ(code_of([&] { b->GetCommittedObjects(); }), NX_status_bad_value);
    EXPECT_EQ(origin->OriginPoint().Y, 2);
    b->Destroy();
    const std::string journal = nx_journal_text();
    // The opening parenthesis is part of what is searched for: it keeps OriginBuilder::Origin(
    // from being found in a line for OriginBuilder::OriginPoint(.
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
    // Chosen to be hard to print: 1/3 and 12345.678901234567 need up to 17 significant digits to
    // come back as the same double, and -2e-7 and 1e10 try a sign and far apart magnitudes. A
    // listing of 6 or 15 digits would fail the exact comparison below.
    const NXOpen::Point3d start{0.1, 1.0 / 3.0, -2e-7}, end{12345.678901234567, -5, 1e10};
    ASSERT_EQ(nx_set_centerline_3d(t, start, end, {1, 0.5, 0.25}), 0);
    const std::vector<std::string> lines = listing(t);
    // Six common lines, at 0 to 5, then two points of four lines each, a heading and three
    // coordinates: 6 + 2 * 4 = 14.
    ASSERT_EQ(lines.size(), 14u);
    EXPECT_EQ(lines[0], "Information on object " + std::to_string(t));
    EXPECT_EQ(lines[5].rfind("Color   : ", 0), 0u) << "the common lines first";
    const char* keys[] = {
        "Start point", "XC = ", "YC = ", "ZC = ", "End point", "XC = ", "YC = ", "ZC = "};
    // The zeros at 0 and 4 only fill the places of the two headings, which the loop skips with k %
    // 4. For k = 5 it reads lines[11] and compares it with end.X.
    const double values[] = {0, start.X, start.Y, start.Z, 0, end.X, end.Y, end.Z};
    for (int k = 0; k < 8; ++k) {
        const std::string& line = lines[static_cast<size_t>(6 + k)];
        EXPECT_EQ(line.rfind(keys[k], 0), 0u) << line;
        if (k % 4 != 0) {
            // Reads the number after the last equals sign. The comparison is exact on purpose: a
            // tolerance would hide digits lost in the listing.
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
    // A centre line whose ends were never set lists the six common lines and no headings, rather
    // than two points at zero.
    EXPECT_EQ(listing(t).size(), 6u);
    A::PmiCenterline3dBuilder* b =
        work()->Annotations()->Centerlines()->CreatePmiCenterline3dBuilder(
            as<A::PmiCenterline3d>(t));
    // With no colour set through nx_set_centerline_3d, the builder falls back on the object's
    // display colour, here 36. The red part is compared within 1e-12 and the other two exactly.
    const NXOpen::NXColor::Rgb rgb = b->Settings()->Color()->GetRgb();
    EXPECT_NEAR(rgb.R, 1, 1e-12);
    EXPECT_EQ(rgb.G, 0);
    EXPECT_EQ(rgb.B, 0);
    b->Destroy();
}

TEST_F(Curve_Pmi_Classes_Test, TheCentrelineFixtureRefusesWhatItCannotKeepChangingNothing)
{
    const tag_t t = centerline();
    // These values are the ones that must survive the refusals: the end's z of 9 occurs in no row
    // of the table, so any row that got through would show in the listing.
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
    // Each row has one thing wrong and is otherwise acceptable, so the status can be put down to
    // that one. Not-a-number needs its own row for the colour, since it compares false with both 0
    // and 1 and would slip past a plain test for being below or above.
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
    // The last of the 14 lines is the end point's z, still 9 from the call before the table.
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
    // As with the weld, c is a centre line's pointer but its tag has since been refined into a
    // note, and the creator goes by the latter.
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
    // The lookup with as<T> is no call named in the fault list, so it uses up none of the faults.
    A::PmiCenterline3d* c = as<A::PmiCenterline3d>(t);
    EXPECT_EQ(code_of([&] { mine->CreatePmiCenterline3dBuilder(c); }), NX_status_bad_value);
    A::PmiCenterline3dBuilder* b = mine->CreatePmiCenterline3dBuilder(c);
    EXPECT_EQ(code_of([&] { b->Settings(); }), NX_status_bad_value);
    // Settings has used up its fault one line above, so this time it gives its builder and the
    // throw with code 4 comes from Color.
    EXPECT_EQ(code_of([&] { b->Settings()->Color(); }), 4);
    b->Destroy();
    // The injected status comes back in place of the work: the listing that follows still has its
    // six lines, with no points.
    EXPECT_EQ(nx_set_centerline_3d(t, {0, 0, 0}, {1, 0, 0}, {0, 0, 0}), NX_status_not_found);
    EXPECT_EQ(listing(t).size(), 6u) << "nothing set";
    const std::string journal = nx_journal_text();
    for (const char* line :
         {"NXOpen::Annotations::CenterlineCollection::CreatePmiCenterline3dBuilder(",
          "NXOpen::Annotations::BaseCenterline3dBuilder::Settings(",
          "NXOpen::Annotations::CenterlineSettingsBuilder::Color(", "nx_set_centerline_3d("})
        EXPECT_NE(journal.find(line), std::string::npos) << line;
}

TEST_F(Curve_Pmi_Classes_Test, ASmashMakesTheComponentsRealObjectsAgainAndAnUndoTakesThemAway)
{
    const tag_t symbol = custom_symbol();
    const tag_t l = line(1, 2, 3, 4), a = arc(), n = note();
    // Set before the line is handed to the symbol, so that the colour has to pass from the
    // component to its copy.
    ASSERT_EQ(UF_OBJ_set_color(l, 36), 0);
    // The order note, line, arc differs from the order of creation (line, arc, note), so the order
    // of the copies below shows that the given one is kept.
    ASSERT_EQ(nx_set_custom_symbol_components(symbol, {n, l, a}), 0);
    // Kept by the symbol: out of the part's cycles, never deleted alone.
    EXPECT_EQ(cycled(UF_line_type), 0);
    EXPECT_EQ(cycled(UF_circle_type), 0);
    EXPECT_EQ(cycled(UF_drafting_entity_type), 1) << "the symbol alone";
    EXPECT_EQ(UF_OBJ_delete_object(l), NX_status_in_use);
    NXOpen::Session* session = NXOpen::Session::GetSession();
    // Set after the components are handed over and before the first smash, so that undoing to it
    // removes the copies of both smashes but leaves the symbol with its components.
    session->SetUndoMark(NXOpen::Session::MarkVisibilityVisible, "smash");
    const std::vector<NXOpen::NXObject*> made = smash(symbol);
    ASSERT_EQ(made.size(), 3u);
    // The tags are kept as values because the test asks after them once the undo has taken the
    // objects away.
    const tag_t mn = made[0]->Tag(), ml = made[1]->Tag(), ma = made[2]->Tag();
    EXPECT_EQ(std::vector<int>({type_of(mn), type_of(ml), type_of(ma)}),
              std::vector<int>({UF_drafting_entity_type, UF_line_type, UF_circle_type}));
    for (tag_t m : {mn, ml, ma}) EXPECT_TRUE(m != n && m != l && m != a) << "a new tag";
    UF_CURVE_line_t ld;
    ASSERT_EQ(UF_CURVE_ask_line_data(ml, &ld), 0);
    EXPECT_EQ(std::vector<double>(ld.end_point, ld.end_point + 3), (std::vector<double>{3, 4, 0}));
    UF_OBJ_disp_props_t props;
    ASSERT_EQ(UF_OBJ_ask_display_properties(ml, &props), 0);
    EXPECT_EQ(props.color, 36);
    UF_CURVE_arc_t ad;
    ASSERT_EQ(UF_CURVE_ask_arc_data(ma, &ad), 0);
    EXPECT_EQ(std::vector<double>({ad.radius, ad.start_angle, ad.arc_center[0]}),
              std::vector<double>({4, 0.5, 3}));
    double origin[3] = {};
    ASSERT_EQ(UF_DRF_ask_origin(mn, origin), 0);
    EXPECT_EQ(std::vector<double>(origin, origin + 3), (std::vector<double>{7, 8, 9}));
    // The copied note has a frame of its own, of its plane's values.
    tag_t frame = NULL_TAG, kept_frame = NULL_TAG;
    ASSERT_EQ(UF_CSYS_ask_matrix_of_object(mn, &frame), 0);
    ASSERT_EQ(UF_CSYS_ask_matrix_of_object(n, &kept_frame), 0);
    EXPECT_NE(frame, kept_frame);
    double values[9] = {};
    // Compared by value as well: the tags of the two frames differ, but the copy's must still hold
    // the identity that a horizontal note has.
    ASSERT_EQ(UF_CSYS_ask_matrix_values(frame, values), 0);
    EXPECT_EQ(std::vector<double>(values, values + 9),
              (std::vector<double>{1, 0, 0, 0, 1, 0, 0, 0, 1}));
    // The one line found is the copy; the component itself stays out of the cycle, so a second
    // smash brings the count to 2 and not to 3 or 4.
    EXPECT_EQ(cycled(UF_line_type), 1);
    // Each smash makes them anew; the undo to the mark takes every copy away, the symbol keeps
    // its components.
    EXPECT_EQ(smash(symbol).size(), 3u);
    EXPECT_EQ(cycled(UF_line_type), 2);
    EXPECT_EQ(session->UndoLastNVisibleMarks(1), 1);
    EXPECT_EQ(cycled(UF_line_type), 0);
    EXPECT_EQ(cycled(UF_drafting_entity_type), 1);
    // Asks merely that the copies are not alive, leaving open whether their tags count as deleted
    // or as unknown.
    for (tag_t m : {mn, ml, ma}) EXPECT_NE(UF_OBJ_ask_status(m), UF_OBJ_ALIVE);
    EXPECT_EQ(smash(symbol).size(), 3u) << "the components stay the symbol's";
    // The symbol takes its components when it goes; with its part go their frames too.
    ASSERT_EQ(UF_OBJ_delete_object(symbol), 0);
    // Deleting this line by itself was refused as in use further up; it goes now because its
    // symbol went. Closing the part then turns the tags into unknown ones.
    EXPECT_NE(UF_OBJ_ask_status(l), UF_OBJ_ALIVE);
    ASSERT_EQ(UF_PART_close_all(), 0);
    for (tag_t t : {l, n, kept_frame}) EXPECT_EQ(UF_OBJ_ask_status(t), NX_OBJ_UNKNOWN) << t;
}

TEST_F(Curve_Pmi_Classes_Test, ASketchComponentTakesItsMembersAlongAndIsSmashedWithCopiesOfThem)
{
    const tag_t symbol = custom_symbol();
    tag_t member = NULL_TAG;
    const tag_t s = sketch(&member);
    ASSERT_EQ(cycled(UF_sketch_type), 1);
    // A sketch's member goes only with its sketch.
    EXPECT_EQ(nx_set_custom_symbol_components(symbol, {member}), NX_status_bad_value);
    ASSERT_EQ(nx_set_custom_symbol_components(symbol, {s}), 0);
    EXPECT_EQ(cycled(UF_sketch_type), 0);
    // The sketch's line leaves the cycle too, although only the sketch was given as a component.
    EXPECT_EQ(cycled(UF_line_type), 0);
    const std::vector<NXOpen::NXObject*> made = smash(symbol);
    // Only the sketch is reported as committed. Its copied line is found by asking the new sketch
    // for its geometry.
    ASSERT_EQ(made.size(), 1u);
    const tag_t copy = made[0]->Tag();
    EXPECT_EQ(type_of(copy), UF_sketch_type);
    int count = 0;
    tag_t* geoms = nullptr;
    ASSERT_EQ(UF_SKET_ask_geoms_of_sketch(copy, &count, &geoms), 0);
    ASSERT_EQ(count, 1);
    EXPECT_NE(geoms[0], member);
    UF_CURVE_line_t ld;
    ASSERT_EQ(UF_CURVE_ask_line_data(geoms[0], &ld), 0);
    EXPECT_EQ(ld.end_point[1], 6);
    // The array was allocated by UF_SKET_ask_geoms_of_sketch and belongs to the caller, so it is
    // freed here, after its last use.
    UF_free(geoms);
    EXPECT_EQ(cycled(UF_line_type), 1);
}

TEST_F(Curve_Pmi_Classes_Test, ASmashValidatesOneAliveSmashableSymbolOfItsPartElseCommitThrows)
{
    const tag_t symbol = custom_symbol(), other = custom_symbol();
    // With a single component a good smash commits exactly one object, the number the table's
    // valid case expects. The symbol called other is left without components.
    ASSERT_EQ(nx_set_custom_symbol_components(symbol, {line(0, 0, 1, 1)}), 0);
    tag_t plain = NULL_TAG;
    ASSERT_EQ(nx_create_pmi_object(UF_drafting_entity_type, UF_draft_note_subtype, &plain), 0);
    A::CustomSymbolCollection* symbols = work()->Annotations()->CustomSymbols();
    struct Case {
        const char* what;
        std::vector<tag_t> listed;
        bool valid;
    };
    const Case cases[] = {
        {"the symbol", {symbol}, true},
        {"nothing listed", {}, false},
        {"two symbols", {symbol, other}, false},
        {"no custom symbol", {plain}, false},
    };
    for (const Case& k : cases) {
        A::SmashCustomSymbolBuilder* b = symbols->CreateSmashCustomSymbolBuilder();
        for (tag_t t : k.listed) EXPECT_TRUE(b->Symbol()->Add(as<NXOpen::NXObject>(t)));
        EXPECT_EQ(b->Validate(), k.valid) << k.what;
        // Commit is called even where Validate said no, to show that it checks for itself and
        // throws instead of smashing.
        EXPECT_EQ(code_of([&] { b->Commit(); }), k.valid ? 0 : NX_status_bad_value) << k.what;
        EXPECT_EQ(b->GetCommittedObjects().size(), k.valid ? 1u : 0u) << k.what;
        b->Destroy();
    }
    EXPECT_EQ(cycled(UF_line_type), 1) << "the one valid smash alone made a line";
    // Scripted unsmashable, then smashable again.
    ASSERT_EQ(nx_set_custom_symbol_smashable(symbol, false), 0);
    EXPECT_TRUE(smash(symbol).empty());
    ASSERT_EQ(nx_set_custom_symbol_smashable(symbol, true), 0);
    EXPECT_EQ(smash(symbol).size(), 1u);
    // A list adds each alive object once; cleared it holds none.
    A::SmashCustomSymbolBuilder* b = symbols->CreateSmashCustomSymbolBuilder();
    EXPECT_TRUE(b->Symbol()->Add(as<NXOpen::NXObject>(symbol)));
    EXPECT_FALSE(b->Symbol()->Add(as<NXOpen::NXObject>(symbol)));
    EXPECT_FALSE(b->Symbol()->Add(nullptr));
    b->Symbol()->Clear();
    EXPECT_FALSE(b->Validate());
    // Listed again so that b still holds the symbol when it is deleted further down; validity is
    // judged at the time of the call, not when the object was added.
    b->Symbol()->Add(as<NXOpen::NXObject>(symbol));
    // Another part's builder, and a symbol gone since it was listed, do not smash it.
    A::SmashCustomSymbolBuilder* elsewhere = nullptr;
    new_part("other.prt");
    elsewhere = work()->Annotations()->CustomSymbols()->CreateSmashCustomSymbolBuilder();
    elsewhere->Symbol()->Add(as<NXOpen::NXObject>(symbol));
    EXPECT_FALSE(elsewhere->Validate());
    elsewhere->Destroy();
    ASSERT_EQ(UF_OBJ_delete_object(symbol), 0);
    EXPECT_FALSE(b->Validate());
    // A listed symbol that is gone makes the commit throw NX_status_bad_value, unlike the weld and
    // centre line builders, which give NX_status_bad_tag for their deleted object.
    EXPECT_EQ(code_of([&] { b->Commit(); }), NX_status_bad_value);
    b->Destroy();
    EXPECT_EQ(nx_set_custom_symbol_smashable(symbol, true), NX_status_bad_tag);
    EXPECT_EQ(nx_set_custom_symbol_smashable(plain, true), NX_status_wrong_type);
}

TEST_F(Curve_Pmi_Classes_Test, TheComponentsFixtureRefusesWhatASymbolCannotKeepChangingNothing)
{
    const tag_t symbol = custom_symbol(), other = custom_symbol();
    const tag_t l = line(0, 0, 1, 0), taken = line(0, 1, 1, 1), gone = line(0, 2, 1, 2);
    ASSERT_EQ(nx_set_custom_symbol_components(other, {taken}), 0);
    ASSERT_EQ(UF_OBJ_delete_object(gone), 0);
    const tag_t p = point(0, 0, 0);
    tag_t plain = NULL_TAG;
    ASSERT_EQ(nx_create_pmi_object(UF_drafting_entity_type, UF_draft_note_subtype, &plain), 0);
    struct Refusal {
        const char* what;
        tag_t symbol;
        std::vector<tag_t> components;
        int status;
    };
    // In the rows of two, the good line comes first. Were components taken one by one before all
    // are checked, l would leave the cycle and the count of lines below would fall from 1 to 0.
    const Refusal refusals[] = {
        {"no symbol", NULL_TAG, {l}, NX_status_bad_tag},
        {"no custom symbol", plain, {l}, NX_status_wrong_type},
        {"a deleted component", symbol, {l, gone}, NX_status_bad_tag},
        {"a point", symbol, {l, p}, NX_status_wrong_type},
        {"a component twice", symbol, {l, l}, NX_status_bad_value},
        {"the symbol itself", symbol, {symbol}, NX_status_bad_value},
        {"another symbol", symbol, {other}, NX_status_bad_value},
        {"another symbol's component", symbol, {taken}, NX_status_bad_value},
    };
    for (const Refusal& r : refusals)
        EXPECT_EQ(nx_set_custom_symbol_components(r.symbol, r.components), r.status) << r.what;
    // Of the three lines made, l alone is in the cycle: taken is held by the other symbol and gone
    // is deleted.
    EXPECT_EQ(cycled(UF_line_type), 1) << "nothing taken";
    EXPECT_TRUE(smash(symbol).empty()) << "no components: a smash makes nothing";
    // Another part's curve is not the symbol's; components are given once.
    ASSERT_EQ(nx_set_custom_symbol_components(symbol, {l}), 0);
    // The same point got NX_status_wrong_type in the table. Here it gets NX_status_bad_value,
    // because the symbol now has components and that is checked before the type.
    EXPECT_EQ(nx_set_custom_symbol_components(symbol, {p}), NX_status_bad_value);
    new_part("other.prt");
    const tag_t there = line(5, 5, 6, 6);
    EXPECT_EQ(nx_set_custom_symbol_components(other, {there}), NX_status_bad_value);
}

TEST_F(Curve_Pmi_Classes_Test, SmashCallsAreJournalledAndInjectable)
{
    const tag_t symbol = custom_symbol();
    const tag_t l = line(0, 0, 1, 0);
    nx_journal_clear();
    ASSERT_EQ(nx_inject_faults(
                  "nx_set_custom_symbol_components=ifail:947004@1;"
                  "nx_set_custom_symbol_smashable=ifail:947004@1;"
                  "NXOpen::Annotations::CustomSymbolCollection::CreateSmashCustomSymbolBuilder="
                  "ifail:947004@1;"
                  "NXOpen::Annotations::SmashCustomSymbolBuilder::Symbol=ifail:947004@1;"
                  "NXOpen::Annotations::SelectDisplayableObjectList::Clear=ifail:947004@1;"
                  "NXOpen::Annotations::SelectDisplayableObjectList::Add=text:5/add@1;"
                  "NXOpen::Annotations::SmashCustomSymbolBuilder::Validate=ifail:947004@1;"
                  "NXOpen::Builder::Commit=ifail:947004@1"),
              0);
    EXPECT_EQ(nx_set_custom_symbol_components(symbol, {l}), NX_status_bad_value);
    // The line is still in the part's cycle, so the injected failure left it untaken and the next
    // call can hand it over.
    EXPECT_EQ(cycled(UF_line_type), 1);
    ASSERT_EQ(nx_set_custom_symbol_components(symbol, {l}), 0);
    // This call fails by injection and must not take effect: were the symbol now unsmashable, the
    // last commit below would throw instead of making its one object.
    EXPECT_EQ(nx_set_custom_symbol_smashable(symbol, false), NX_status_bad_value);
    A::CustomSymbolCollection* symbols = work()->Annotations()->CustomSymbols();
    EXPECT_EQ(code_of([&] { symbols->CreateSmashCustomSymbolBuilder(); }), NX_status_bad_value);
    A::SmashCustomSymbolBuilder* b = symbols->CreateSmashCustomSymbolBuilder();
    EXPECT_EQ(code_of([&] { b->Symbol(); }), NX_status_bad_value);
    EXPECT_EQ(code_of([&] { b->Symbol()->Clear(); }), NX_status_bad_value);
    EXPECT_EQ(code_of([&] { b->Symbol()->Add(as<NXOpen::NXObject>(symbol)); }), 5);
    // True means newly added, as adding a listed object again gives false. So the injected failure
    // just before did not leave the symbol in the list.
    EXPECT_TRUE(b->Symbol()->Add(as<NXOpen::NXObject>(symbol)));
    EXPECT_EQ(code_of([&] { b->Validate(); }), NX_status_bad_value);
    EXPECT_EQ(code_of([&] { b->Commit(); }), NX_status_bad_value);
    // The count is 0 because the component itself is held by the symbol; a copy made by the failed
    // commit would have raised it to 1.
    EXPECT_EQ(cycled(UF_line_type), 0) << "an injected commit makes nothing";
    // The same builder is good for another try after a failed commit: its list is intact, and this
    // one smashes the symbol into a single line.
    EXPECT_EQ(b->Commit(), nullptr);
    EXPECT_EQ(b->GetCommittedObjects().size(), 1u);
    b->Destroy();
    const std::string journal = nx_journal_text();
    for (const char* line :
         {"nx_set_custom_symbol_components(", "nx_set_custom_symbol_smashable(",
          "NXOpen::Annotations::CustomSymbolCollection::CreateSmashCustomSymbolBuilder(",
          "NXOpen::Annotations::SmashCustomSymbolBuilder::Symbol(",
          "NXOpen::Annotations::SelectDisplayableObjectList::Clear(",
          "NXOpen::Annotations::SelectDisplayableObjectList::Add(",
          "NXOpen::Annotations::SmashCustomSymbolBuilder::Validate("})
        EXPECT_NE(journal.find(line), std::string::npos) << line;
}

} // namespace
