// The PMI builders over an annotation's builder bag: the class a drafting aid is handed out as
// by its bag, the values each builder gives (lettering, symbol style, draw X, leaders with their
// picks, stubs, arrowheads and jogs), a damaged jog list, the line components, Destroy
// journalled, refusals; the views an annotation is shown in with their matrices; scripted
// exceptions of the class interface (an NXException with its message and code, and another).
#include "tests/platform/nx/cpp/class_test_helpers.h"
#include "tests/platform/nx/nx_fixture.h"

#include "platform/nx/nx_open.h"
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_types.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_labels.h"
#include "platform/nx/nx_uf_reading.h"

#include <array>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using nx_class_test::as;
using nx_class_test::code_of;

namespace A = NXOpen::Annotations;

// A test gives an annotation a builder bag by its tag, asks the annotation manager for a builder,
// and reads the bag back through a chain of objects: builder, leader list, leader, jogs, or
// builder, style, lettering. The bag's kind also decides the class a label is handed out as, so
// the bag is set before the object is fetched and cast. The work part and its manager are looked
// up at each call. Refused calls are checked twice where it matters: by their status, and by
// reading that the earlier state is still there.
NXOpen::Part* work()
{
    return NXOpen::Session::GetSession()->Parts()->Work();
}

A::AnnotationManager* manager()
{
    return work()->Annotations();
}

// Each test starts in a new part with one point, target_, which the labels' leaders attach to and
// which also serves as an object that is neither an annotation nor a view.
class Nx_Pmi_Builder_Classes_Test : public Nx_Test {
protected:
    void SetUp() override
    {
        Nx_Test::SetUp();
        new_part("bags.prt");
        target_ = point(10, 0, 0);
    }

    // std::string::copy writes no terminator. The buffer starts as zeros and at most
    // NX_NOTE_ROW_SIZE - 1 characters are copied, so the row stays terminated and a longer text is
    // cut. The leader's end is the place of target_.
    tag_t label(const char* row = "LABEL")
    {
        char rows[1][NX_NOTE_ROW_SIZE] = {};
        std::string(row).copy(rows[0], NX_NOTE_ROW_SIZE - 1);
        const double origin[3] = {0, 0, 0}, end[3] = {10, 0, 0};
        UF_DRF_object_s on;
        UF_DRF_init_object_structure(&on);
        on.object_tag = target_;
        tag_t t = NULL_TAG;
        EXPECT_EQ(UF_DRF_create_label(1, rows, origin, NX_LEADER_ATTACH_OBJECT, &on, end, &t), 0);
        return t;
    }

    // The leader ends at a position, so the object structure is passed just as it was initialised.
    // Origin and leader end are the same point.
    tag_t gdt_symbol(const char* row)
    {
        char rows[1][NX_NOTE_ROW_SIZE] = {};
        std::string(row).copy(rows[0], NX_NOTE_ROW_SIZE - 1);
        const double at[3] = {4, 5, 0};
        UF_DRF_object_s none;
        UF_DRF_init_object_structure(&none);
        tag_t t = NULL_TAG;
        EXPECT_EQ(UF_DRF_create_gdt_symbol(1, rows, at, NX_GDT_SYMBOL_LEADER_PLAIN,
                                           NX_LEADER_ATTACH_POSITION, &none, at,
                                           NX_GDT_SYMBOL_FRAME_CORNER_DEFAULT, &t),
                  0);
        return t;
    }

    // Without a matrix the view gets a default orientation whose Xx is 1, as the test of the
    // annotation's views reads back.
    tag_t view(const char* name, const double* matrix = nullptr)
    {
        Nx_Model_View_Spec spec;
        spec.name = name;
        spec.matrix = matrix;
        tag_t v = NULL_TAG;
        EXPECT_EQ(nx_create_model_view(&spec, &v), 0);
        return v;
    }

    // A bag of the kind with two leaders: the first picked on the target in view v with two
    // jogs, the second at a position with values outside the enums.
    Nx_Builder_Bag two_leader_bag(int kind, tag_t v)
    {
        Nx_Builder_Bag bag;
        bag.kind = kind;
        // 1, 0.5 and 0.25 are exact in binary, so the tests can compare the colour with plain
        // equality.
        bag.text_colour[0] = 1;
        bag.text_colour[1] = 0.5;
        bag.text_colour[2] = 0.25;
        bag.text_size = 3.5;
        bag.id_symbol_size = 8;
        bag.draw_x = true;
        Nx_Leader_Bag first;
        first.arrow[0] = 10;
        first.arrow_object = target_;
        // May be NULL_TAG: the tests that do not look at the pick's view pass that.
        first.arrow_view = v;
        first.stub_size = 2;
        first.arrowhead = A::LeaderData::ArrowheadTypeFilledDot;
        first.stub_side = A::LeaderSideRight;
        first.terminator_type = A::LeaderData::LeaderTypeFlag;
        first.jogs = {{{1, 2, 0}}, {{3, 4, 0}}};
        Nx_Leader_Bag second;
        // Just one coordinate is set, so a position that came from the first leader, with its 10
        // in X, would be noticed.
        second.arrow[1] = -7;
        second.arrowhead = 99;
        second.stub_side = 5;
        second.terminator_type = -2;
        bag.leaders = {first, second};
        // One line as six numbers: the start point, then the end point.
        bag.line_components = {{{0, 0, 0, 5, 0, 0}}};
        return bag;
    }

    tag_t target_ = NULL_TAG;
};

TEST_F(Nx_Pmi_Builder_Classes_Test, ADraftingAidsClassFollowsItsBag)
{
    // One label goes through all the cases, and each new bag replaces the one before.
    const tag_t aid = label();
    struct Case {
        int kind;
        bool target, custom;
    };
    const Case cases[] = {
        {NX_BUILDER_BAG_NONE, false, false},         {NX_BUILDER_BAG_DATUM_TARGET, true, false},
        {NX_BUILDER_BAG_CUSTOM_SYMBOL, false, true}, {NX_BUILDER_BAG_NOTE, false, false},
        {NX_BUILDER_BAG_FCF, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // The case without a bag has to come first, while the label has not been given one.
        if (c.kind != NX_BUILDER_BAG_NONE) {
            Nx_Builder_Bag bag;
            bag.kind = c.kind;
            ASSERT_EQ(nx_set_builder_bag(aid, bag), 0);
        }
        // Asked of the manager anew in each round, because the class is settled by the bag held at
        // that time.
        NXOpen::TaggedObject* o = NXOpen::NXObjectManager::Get(aid);
        EXPECT_EQ(dynamic_cast<A::DatumTarget*>(o) != nullptr, c.target);
        EXPECT_EQ(dynamic_cast<A::PmiCustomSymbol*>(o) != nullptr, c.custom);
        // Every drafting aid but a custom symbol is a simple drafting aid.
        EXPECT_EQ(dynamic_cast<A::SimpleDraftingAid*>(o) != nullptr, !c.custom);
        EXPECT_NE(dynamic_cast<A::Annotation*>(o), nullptr);
    }
}

TEST_F(Nx_Pmi_Builder_Classes_Test, ADatumTargetBuilderShowsItsBag)
{
    const tag_t aid = label();
    const tag_t v = view("SIDE");
    // Comes before the cast to DatumTarget below: without a bag of this kind the label is not of
    // that class and the cast gives null.
    ASSERT_EQ(nx_set_builder_bag(aid, two_leader_bag(NX_BUILDER_BAG_DATUM_TARGET, v)), 0);
    A::PmiDatumTargetBuilder* b = manager()->CreatePmiDatumTargetBuilder(as<A::DatumTarget>(aid));
    ASSERT_NE(b, nullptr);
    const NXOpen::NXColor::Rgb rgb = b->Style()->LetteringStyle()->GeneralTextColor()->GetRgb();
    EXPECT_EQ(rgb.R, 1);
    EXPECT_EQ(rgb.G, 0.5);
    EXPECT_EQ(rgb.B, 0.25);
    EXPECT_EQ(b->Style()->LetteringStyle()->GeneralTextSize(), 3.5);
    EXPECT_EQ(b->Style()->SymbolStyle()->IdSymbolSize(), 8);
    EXPECT_TRUE(b->DrawX());
    A::LeaderDataList* list = b->Leader()->Leaders();
    ASSERT_EQ(list->Length(), 2);

    A::LeaderData* first = list->FindItem(0);
    NXOpen::TaggedObject* object = nullptr;
    NXOpen::View* picked = nullptr;
    NXOpen::Point3d at;
    // Gives object, view and point through its three outputs. The variables are used again for the
    // jog and for the second leader.
    first->Leader()->GetValue(&object, &picked, &at);
    EXPECT_EQ(object->Tag(), target_);
    ASSERT_NE(picked, nullptr);
    EXPECT_EQ(picked->Tag(), v);
    EXPECT_EQ(at.X, 10);
    EXPECT_EQ(first->StubSize(), 2);
    EXPECT_EQ(first->Arrowhead(), A::LeaderData::ArrowheadTypeFilledDot);
    EXPECT_EQ(first->StubSide(), A::LeaderSideRight);
    EXPECT_EQ(first->TerminatorType(), A::LeaderData::LeaderTypeFlag);
    ASSERT_EQ(first->Jogs()->Size(), 2);
    const std::vector<A::SelectTaggedObject*> jogs = first->Jogs()->GetSelectObjectArray();
    ASSERT_EQ(jogs.size(), 2u);
    // A jog is a bare point. object and picked still hold the first leader's pick here, so the
    // nulls below show that GetValue overwrites them.
    jogs[1]->GetValue(&object, &picked, &at);
    EXPECT_EQ(object, nullptr);
    EXPECT_EQ(picked, nullptr);
    EXPECT_EQ(at.X, 3);
    EXPECT_EQ(at.Y, 4);

    // Values outside the enums come back as they are; a leader at a position names nothing.
    A::LeaderData* second = list->FindItem(1);
    // Cast to int because 99, 5 and -2 name no member of their enums.
    EXPECT_EQ(static_cast<int>(second->Arrowhead()), 99);
    EXPECT_EQ(static_cast<int>(second->StubSide()), 5);
    EXPECT_EQ(static_cast<int>(second->TerminatorType()), -2);
    EXPECT_EQ(second->Jogs()->Size(), 0);
    EXPECT_TRUE(second->Jogs()->GetSelectObjectArray().empty());
    second->Leader()->GetValue(&object, &picked, &at);
    EXPECT_EQ(object, nullptr);
    EXPECT_EQ(at.Y, -7);

    // Items count from 0, so with two leaders 0 and 1 are valid, and both neighbours of that range
    // are refused.
    EXPECT_EQ(code_of([&] { list->FindItem(2); }), NX_status_bad_index);
    EXPECT_EQ(code_of([&] { list->FindItem(-1); }), NX_status_bad_index);
    EXPECT_EQ(code_of([&] { first->Leader()->GetValue(nullptr, &picked, &at); }),
              NX_status_null_argument);
    // Cleared first, so a Destroy line found afterwards comes from this builder.
    nx_journal_clear();
    b->Destroy();
    EXPECT_NE(nx_journal_text().find("NXOpen::Builder::Destroy"), std::string::npos);
}

TEST_F(Nx_Pmi_Builder_Classes_Test, ADatumTargetsIndexIsItsBagsAndOneUntilSet)
{
    const tag_t aid = label();
    Nx_Builder_Bag bag;
    bag.kind = NX_BUILDER_BAG_DATUM_TARGET;
    ASSERT_EQ(nx_set_builder_bag(aid, bag), 0);
    A::DatumTarget* target = as<A::DatumTarget>(aid);
    A::PmiDatumTargetBuilder* b = manager()->CreatePmiDatumTargetBuilder(target);
    // The bag's index was left alone, so 1 is its default.
    EXPECT_EQ(b->Index(), 1);
    b->Destroy();
    bag.index = 7;
    ASSERT_EQ(nx_set_builder_bag(aid, bag), 0);
    // A new builder is made after the bag has changed; the one that showed 1 was destroyed before.
    b = manager()->CreatePmiDatumTargetBuilder(target);
    EXPECT_EQ(b->Index(), 7);
    ASSERT_EQ(nx_inject_faults("NXOpen::Annotations::PmiDatumTargetBuilder::Index=ifail:947004@1"),
              0);
    EXPECT_EQ(code_of([&] { b->Index(); }), NX_status_bad_value);
    // The fault was set for a single call, so the index is answered again.
    EXPECT_EQ(b->Index(), 7);
    b->Destroy();
    // An index out of range is refused, the bag kept.
    for (int index : {0, -1, NX_BAG_INDEX_MAX + 1}) {
        bag.index = index;
        EXPECT_EQ(nx_set_builder_bag(aid, bag), NX_status_bad_value) << index;
    }
    // Read back from the annotation, since a refused bag must not have replaced the one with index
    // 7.
    Nx_Builder_Bag kept;
    ASSERT_EQ(nx_ask_builder_bag(aid, &kept), 0);
    EXPECT_EQ(kept.index, 7);
    bag.index = NX_BAG_INDEX_MAX;
    EXPECT_EQ(nx_set_builder_bag(aid, bag), 0);
}

TEST_F(Nx_Pmi_Builder_Classes_Test, EachBuilderShowsTheBagItsAnnotationHolds)
{
    // A note builder on a label, an FCF builder and a datum feature symbol builder on GD&T
    // symbols of a PMI's kind, a custom symbol builder: each gives its bag's first leader.
    const tag_t note_aid = label("N"), fcf_aid = label("F"), datum_aid = label("D"),
                custom_aid = label("C");
    const int kinds[] = {NX_BUILDER_BAG_NOTE, NX_BUILDER_BAG_FCF, NX_BUILDER_BAG_DATUM,
                         NX_BUILDER_BAG_CUSTOM_SYMBOL};
    const tag_t aids[] = {note_aid, fcf_aid, datum_aid, custom_aid};
    for (int k = 0; k < 4; ++k) {
        Nx_Builder_Bag bag;
        bag.kind = kinds[k];
        // Text sizes run 1 to 4 and stub sizes 10 to 40, so a builder that showed another
        // annotation's bag would give wrong numbers. The note, with k = 0, has 1 and 10; the
        // custom symbol, with k = 3, has 4 and 40.
        bag.text_size = k + 1;
        Nx_Leader_Bag leader;
        leader.stub_size = 10 * (k + 1);
        bag.leaders = {leader};
        ASSERT_EQ(nx_set_builder_bag(aids[k], bag), 0);
    }
    // A label is no GD&T symbol: its class stays a drafting aid's, so the FCF and datum builders
    // are asked of the same objects handed out as the classes the builders take.
    A::PmiNoteBuilder* note = manager()->CreatePmiNoteBuilder(as<A::SimpleDraftingAid>(note_aid));
    // This creator hangs on the manager's custom symbol collection and not on the manager itself.
    A::PmiCustomSymbolBuilder* custom = manager()->CustomSymbols()->CreatePmiCustomSymbolBuilder(
        as<A::PmiCustomSymbol>(custom_aid));
    EXPECT_EQ(note->Style()->LetteringStyle()->GeneralTextSize(), 1);
    EXPECT_EQ(note->Leader()->Leaders()->FindItem(0)->StubSize(), 10);
    EXPECT_EQ(custom->Style()->LetteringStyle()->GeneralTextSize(), 4);
    EXPECT_EQ(custom->Leader()->Leaders()->FindItem(0)->StubSize(), 40);
    note->Destroy();
    custom->Destroy();
    // The bag's kind alone does not make a label an Fcf or a Datum. The next test gets those
    // classes from GD&T symbols that a PMI displays.
    EXPECT_EQ(as<A::Fcf>(fcf_aid), nullptr);
    EXPECT_EQ(as<A::Datum>(datum_aid), nullptr);
}

TEST_F(Nx_Pmi_Builder_Classes_Test, FcfAndDatumBuildersShowTheirSymbolsBags)
{
    // GD&T symbols displaying a PMI of kind FCF and datum are handed out as those classes.
    const tag_t frame = gdt_symbol("<&70>F<&90>"), datum = gdt_symbol("<&70>A<&90>");
    A::PmiCollection* pmis = work()->PmiManager()->Pmis();
    // The PMI comes before the casts to Fcf and Datum further down, because its kind is what gives
    // the symbol its class.
    pmis->CreatePmi(NX_PMI_KIND_FCF, {as<A::Annotation>(frame)}, {}, "");
    pmis->CreatePmi(NX_PMI_KIND_DATUM, {as<A::Annotation>(datum)}, {}, "A");
    const tag_t aids[] = {frame, datum};
    for (int k = 0; k < 2; ++k) {
        Nx_Builder_Bag bag;
        bag.kind = k == 0 ? NX_BUILDER_BAG_FCF : NX_BUILDER_BAG_DATUM;
        // Makes k + 1 default leaders: one for the frame and two for the datum, so the two bags
        // can be told apart by length.
        bag.leaders.resize(static_cast<size_t>(k + 1));
        ASSERT_EQ(nx_set_builder_bag(aids[k], bag), 0);
    }
    A::PmiFeatureControlFrameBuilder* f =
        manager()->CreatePmiFeatureControlFrameBuilder(as<A::Fcf>(frame));
    A::PmiDatumFeatureSymbolBuilder* d =
        manager()->Datums()->CreatePmiDatumFeatureSymbolBuilder(as<A::Datum>(datum));
    EXPECT_EQ(f->Leader()->Leaders()->Length(), 1);
    EXPECT_EQ(d->Leader()->Leaders()->Length(), 2);
    // Commit changes nothing and gives the annotation; once it is gone, its status.
    EXPECT_EQ(f->Commit()->Tag(), frame);
    // Deleted while its builder is still open. The builder can be destroyed after that, but its
    // Commit throws.
    ASSERT_EQ(UF_OBJ_delete_object(frame), 0);
    EXPECT_EQ(code_of([&] { f->Commit(); }), NX_status_bad_tag);
    f->Destroy();
    d->Destroy();
}

TEST_F(Nx_Pmi_Builder_Classes_Test, WithoutABagABuilderShowsTheAnnotationsOwnLettering)
{
    // A label's aid text size (the preferences it keeps) and its colour's palette values.
    int integers[NX_DRF_INTEGER_PREFERENCES] = {};
    double reals[NX_DRF_REAL_PREFERENCES] = {};
    char radius[NX_DRF_SYMBOL_BUFSIZE] = {}, diameter[NX_DRF_SYMBOL_BUFSIZE] = {};
    // All preferences are read first, so that setting them back changes the one text size and
    // leaves the rest.
    ASSERT_EQ(UF_DRF_ask_preferences(integers, reals, radius, diameter), 0);
    reals[NX_NOTE_SIZE_REAL] = 2.75;
    // Has to precede the label, which keeps the preferences in force when it is made.
    ASSERT_EQ(UF_DRF_set_preferences(integers, reals, radius, diameter), 0);
    const double red[3] = {0.8, 0.2, 0.4};
    // Gives palette entry 5 known values. The label is then put on colour 5, and the builder
    // answers with the entry's red, green and blue.
    ASSERT_EQ(UF_DISP_set_color(5, NX_COLOR_MODEL_RGB, "ours", red), 0);
    const tag_t aid = label();
    ASSERT_EQ(UF_OBJ_set_color(aid, 5), 0);
    A::PmiNoteBuilder* b = manager()->CreatePmiNoteBuilder(as<A::SimpleDraftingAid>(aid));
    // No bag means an empty leader list and not a null one, so index 0 is already out of range.
    EXPECT_EQ(b->Leader()->Leaders()->Length(), 0);
    EXPECT_EQ(code_of([&] { b->Leader()->Leaders()->FindItem(0); }), NX_status_bad_index);
    EXPECT_EQ(b->Style()->LetteringStyle()->GeneralTextSize(), 2.75);
    const NXOpen::NXColor::Rgb rgb = b->Style()->LetteringStyle()->GeneralTextColor()->GetRgb();
    EXPECT_EQ(rgb.R, 0.8);
    EXPECT_EQ(rgb.G, 0.2);
    EXPECT_EQ(rgb.B, 0.4);
    b->Destroy();
    // A note's builder takes its text's size.
    char row[] = "N";
    char* lines[1] = {row};
    const double at[3] = {0, 0, 0};
    tag_t note = NULL_TAG;
    ASSERT_EQ(UF_DRF_create_note(1, lines, at, NX_NOTE_ORIENTATION_HORIZONTAL, &note), 0);
    A::PmiNoteBuilder* n = manager()->CreatePmiNoteBuilder(as<A::SimpleDraftingAid>(note));
    EXPECT_EQ(n->Style()->LetteringStyle()->GeneralTextSize(), 2.75);
    n->Destroy();
    Nx_Builder_Bag bag;
    // Showing the label through a builder has not given it a bag: asking for one still finds
    // nothing.
    EXPECT_EQ(nx_ask_builder_bag(aid, &bag), NX_status_not_found);
    A::ComponentData* data = manager()->CreateComponentData(as<A::Annotation>(aid));
    EXPECT_TRUE(data->GetLineComponents().empty());
}

TEST_F(Nx_Pmi_Builder_Classes_Test, ADamagedJogListHandsOutFewer)
{
    const tag_t aid = label();
    Nx_Builder_Bag bag = two_leader_bag(NX_BUILDER_BAG_NOTE, NULL_TAG);
    // The size limits the array that is handed out, not the count that is reported. With 1, Size()
    // answers 2 while the array has one element; NX_JOG_ARRAY_WHOLE hands out both. Code that
    // reads jogs by Size() could therefore run past the array.
    const int sizes[] = {0, 1, 2, NX_JOG_ARRAY_WHOLE};
    const size_t expected[] = {0, 1, 2, 2};
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(sizes[k]);
        bag.leaders[0].jog_array_size = sizes[k];
        ASSERT_EQ(nx_set_builder_bag(aid, bag), 0);
        // Made anew in each round, after the bag with the next size has been set.
        A::PmiNoteBuilder* b = manager()->CreatePmiNoteBuilder(as<A::SimpleDraftingAid>(aid));
        A::SelectTaggedObjectList* jogs = b->Leader()->Leaders()->FindItem(0)->Jogs();
        EXPECT_EQ(jogs->Size(), 2);
        EXPECT_EQ(jogs->GetSelectObjectArray().size(), expected[k]);
        b->Destroy();
    }
}

TEST_F(Nx_Pmi_Builder_Classes_Test, LineComponentsComeFromTheBag)
{
    const tag_t aid = label();
    Nx_Builder_Bag bag;
    bag.kind = NX_BUILDER_BAG_DATUM;
    // The first line runs from (1, 2, 3) to (4, 5, 6), so StartPoint().Z is the third number and
    // EndPoint().X the fourth. The second line has no length and is handed out all the same.
    bag.line_components = {{{1, 2, 3, 4, 5, 6}}, {{0, 0, 0, 0, 0, 0}}};
    ASSERT_EQ(nx_set_builder_bag(aid, bag), 0);
    std::vector<A::LineComponent*> lines =
        manager()->CreateComponentData(as<A::Annotation>(aid))->GetLineComponents();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]->StartPoint().Z, 3);
    EXPECT_EQ(lines[0]->EndPoint().X, 4);
    EXPECT_EQ(lines[0]->EndPoint().Z, 6);
    EXPECT_EQ(lines[1]->EndPoint().X, 0);
}

TEST_F(Nx_Pmi_Builder_Classes_Test, CreatorsRefuseNullAndDeletedAnnotations)
{
    const tag_t aid = label();
    // Fetched before the deletion: the last check needs a pointer that is not null and whose tag
    // is dead.
    A::SimpleDraftingAid* object = as<A::SimpleDraftingAid>(aid);
    EXPECT_EQ(code_of([] { manager()->CreatePmiNoteBuilder(nullptr); }), NX_status_null_argument);
    EXPECT_EQ(code_of([] { manager()->CreatePmiDatumTargetBuilder(nullptr); }),
              NX_status_null_argument);
    EXPECT_EQ(code_of([] { manager()->CreatePmiFeatureControlFrameBuilder(nullptr); }),
              NX_status_null_argument);
    EXPECT_EQ(code_of([] { manager()->Datums()->CreatePmiDatumFeatureSymbolBuilder(nullptr); }),
              NX_status_null_argument);
    EXPECT_EQ(code_of([] { manager()->CustomSymbols()->CreatePmiCustomSymbolBuilder(nullptr); }),
              NX_status_null_argument);
    ASSERT_EQ(UF_OBJ_delete_object(aid), 0);
    EXPECT_EQ(code_of([&] { manager()->CreatePmiNoteBuilder(object); }), NX_status_bad_tag);
}

TEST_F(Nx_Pmi_Builder_Classes_Test, AnAnnotationListsItsViewsInOrderWithTheirMatrices)
{
    const tag_t aid = label();
    // Three rows with a single 1 in each, at different places, so exchanged rows or columns would
    // show in the comparison.
    const double side[9] = {0, 1, 0, 0, 0, 1, 1, 0, 0};
    const tag_t top = view("TOPV"), right = view("RIGHTV", side), gone = view("GONE");
    EXPECT_TRUE(as<A::Annotation>(aid)->GetViews().empty());
    // The order given is right, gone, top. After gone is deleted, two views remain in their order:
    // right, then top.
    ASSERT_EQ(nx_set_annotation_views(aid, {right, gone, top}), 0);
    ASSERT_EQ(UF_OBJ_delete_object(gone), 0);
    std::vector<NXOpen::View*> views = as<A::Annotation>(aid)->GetViews();
    ASSERT_EQ(views.size(), 2u);
    EXPECT_EQ(views[0]->Tag(), right);
    EXPECT_EQ(views[1]->Tag(), top);
    const NXOpen::Matrix3x3 m = views[0]->Matrix();
    // Laid out row by row, the same order as the matrix the view was made with.
    const double got[9] = {m.Xx, m.Xy, m.Xz, m.Yx, m.Yy, m.Yz, m.Zx, m.Zy, m.Zz};
    for (int i = 0; i < 9; ++i) EXPECT_EQ(got[i], side[i]) << i;
    EXPECT_EQ(views[1]->Matrix().Xx, 1);
    // Refused: a view twice, a deleted one, an object that is no view.
    EXPECT_EQ(nx_set_annotation_views(aid, {top, top}), NX_status_bad_value);
    EXPECT_EQ(nx_set_annotation_views(aid, {gone}), NX_status_bad_value);
    EXPECT_EQ(nx_set_annotation_views(aid, {target_}), NX_status_bad_value);
    // Here the object to be changed is the point, so the status is the one for a wrong type;
    // above, where the point stood in the list of views, it was a bad value.
    EXPECT_EQ(nx_set_annotation_views(target_, {top}), NX_status_wrong_type);
    EXPECT_EQ(nx_set_annotation_views(aid, std::vector<tag_t>(NX_ANNOTATION_VIEWS_MAX + 1, top)),
              NX_status_bad_value);
}

TEST_F(Nx_Pmi_Builder_Classes_Test, ScriptedExceptionsCarryTheirMessageAndCode)
{
    const tag_t aid = label();
    ASSERT_EQ(nx_set_builder_bag(aid, two_leader_bag(NX_BUILDER_BAG_NOTE, NULL_TAG)), 0);
    A::PmiNoteBuilder* b = manager()->CreatePmiNoteBuilder(as<A::SimpleDraftingAid>(aid));
    // The leader is fetched before the faults are set, so the first use of each faulted method is
    // the call under test.
    A::LeaderData* leader = b->Leader()->Leaders()->FindItem(0);
    // Three forms of failure: text with a code and a message gives an NXException that carries
    // both, text without a code gives a std::runtime_error, and ifail gives an NXException with
    // that status.
    ASSERT_EQ(nx_inject_faults("NXOpen::Annotations::LeaderData::StubSize=text:3520016/Bad stub@1;"
                               "NXOpen::Annotations::LeaderData::Jogs=text:no jogs here@1;"
                               "NXOpen::Annotations::LeaderData::Arrowhead=ifail:947004@1"),
              0);
    try {
        leader->StubSize();
        ADD_FAILURE() << "no exception";
    } catch (const NXOpen::NXException& e) {
        EXPECT_EQ(e.ErrorCode(), 3520016);
        EXPECT_EQ(e.Message(), "Bad stub");
    }
    // The inner catch reports an NXException as a failure; another kind of exception passes it and
    // reaches EXPECT_THROW.
    EXPECT_THROW(
        {
            try {
                leader->Jogs();
            } catch (const NXOpen::NXException&) {
                ADD_FAILURE() << "an NX exception";
            }
        },
        std::runtime_error);
    EXPECT_EQ(code_of([&] { leader->Arrowhead(); }), NX_status_bad_value);
    // Each fired once: the calls answer again.
    EXPECT_EQ(leader->StubSize(), 2);
    EXPECT_EQ(leader->Jogs()->Size(), 2);
    b->Destroy();
}

// An annotation's origin and plane and the pick points of its associativities: a label's
// origin, its plane's orientation rows, the points in order (counted from 1), the index refused
// outside 1..count, the points replaced or refused, a deleted annotation, an injected failure.
TEST_F(Nx_Pmi_Builder_Classes_Test, AnnotationPlaneAndAssociativityPickPoints)
{
    char rows[1][NX_NOTE_ROW_SIZE] = {"LABEL"};
    const double origin[3] = {4, 5, 6}, end[3] = {10, 0, 0};
    UF_DRF_object_s on;
    // Left as initialised, because the leader is attached to a position and names no object.
    UF_DRF_init_object_structure(&on);
    tag_t aid = NULL_TAG;
    ASSERT_EQ(UF_DRF_create_label(1, rows, origin, NX_LEADER_ATTACH_POSITION, &on, end, &aid), 0);
    A::Annotation* a = as<A::Annotation>(aid);
    ASSERT_NE(a, nullptr);
    const NXOpen::Point3d o = a->AnnotationOrigin();
    EXPECT_EQ(o.X, 4);
    EXPECT_EQ(o.Y, 5);
    EXPECT_EQ(o.Z, 6);
    NXOpen::Xform* plane = a->AnnotationPlane();
    ASSERT_NE(plane, nullptr);
    // The orientation is compared row by row with the identity, which is what this label has.
    const NXOpen::Matrix3x3 m = plane->Orientation();
    const double got[9] = {m.Xx, m.Xy, m.Xz, m.Yx, m.Yy, m.Yz, m.Zx, m.Zy, m.Zz};
    const double identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    for (int i = 0; i < 9; ++i) EXPECT_EQ(got[i], identity[i]) << i;
    // The plane's origin is not the annotation's: X is 0 here although the label stands at 4.
    EXPECT_EQ(plane->Origin().X, 0);

    EXPECT_EQ(a->NumberOfAssociativities(), 0);
    ASSERT_EQ(nx_set_annotation_pick_points(aid, {{{1, 2, 3}}, {{-4, 0.5, 7}}}), 0);
    ASSERT_EQ(a->NumberOfAssociativities(), 2);
    // Associativities count from 1, unlike the leaders of a builder, so with two points 0 and 3
    // are the nearest refused indices.
    const NXOpen::Point3d p1 = a->GetAssociativity(1)->PickPoint();
    const NXOpen::Point3d p2 = a->GetAssociativity(2)->PickPoint();
    EXPECT_EQ(p1.X, 1);
    EXPECT_EQ(p1.Z, 3);
    EXPECT_EQ(p2.X, -4);
    EXPECT_EQ(p2.Y, 0.5);
    EXPECT_EQ(code_of([&] { a->GetAssociativity(0); }), NX_status_bad_index);
    EXPECT_EQ(code_of([&] { a->GetAssociativity(3); }), NX_status_bad_index);

    // Refused, the points kept: not finite, too many, an object that is no annotation.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(nx_set_annotation_pick_points(aid, {{{0, nan, 0}}}), NX_status_bad_value);
    // The points are all zeros and so finite; their number is the one thing to refuse.
    EXPECT_EQ(nx_set_annotation_pick_points(
                  aid, std::vector<std::array<double, 3>>(NX_ANNOTATION_PICK_POINTS_MAX + 1)),
              NX_status_bad_value);
    EXPECT_EQ(nx_set_annotation_pick_points(target_, {}), NX_status_wrong_type);
    // Still the two points set above, so none of the refused calls replaced them.
    EXPECT_EQ(a->NumberOfAssociativities(), 2);
    // An empty list is accepted and removes the points.
    ASSERT_EQ(nx_set_annotation_pick_points(aid, {}), 0);
    EXPECT_EQ(a->NumberOfAssociativities(), 0);

    ASSERT_EQ(nx_inject_faults("NXOpen::Annotations::Annotation::AnnotationPlane=ifail:947004@1"),
              0);
    EXPECT_EQ(code_of([&] { a->AnnotationPlane(); }), 947004);
    // The injected failure was for one call, and the plane is handed out again.
    EXPECT_NE(a->AnnotationPlane(), nullptr);

    ASSERT_EQ(UF_OBJ_delete_object(aid), 0);
    EXPECT_EQ(code_of([&] { a->AnnotationOrigin(); }), NX_status_bad_tag);
    EXPECT_EQ(code_of([&] { a->NumberOfAssociativities(); }), NX_status_bad_tag);
    // A deleted annotation is refused even for an empty list, so the tag is checked although there
    // is nothing to store.
    EXPECT_EQ(nx_set_annotation_pick_points(aid, {}), NX_status_bad_tag);
}

} // namespace
