// PMIs through the class interface: a part's PMIs with their display instances and associated
// objects, the datum feature symbols and feature control frames of its annotation manager (GD&T
// symbols of a PMI's kind and GD&T display instances), associative origins; refusals that make
// nothing, injected failures thrown, the pmi and assoc_origin records saved, reloaded and, when
// damaged, refused with their line.
#include "tests/platform/nx/cpp/class_test_helpers.h"
#include "tests/platform/nx/nx_fixture.h"

#include "platform/nx/core/gdt_data.h"
#include "platform/nx/nx_open.h"
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_types.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_datums.h"
#include "platform/nx/nx_uf_gdt.h"
#include "platform/nx/nx_uf_labels.h"
#include "platform/nx/nx_uf_modl.h"
#include "tests/platform/nx/nx_assembly_fixture.h"
#include "tests/support/scratch_dir.h"

#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace {

using nx_class_test::as;
using nx_class_test::code_of;

namespace A = NXOpen::Annotations;

// Walks the collection with a range-for, so it calls the collection's begin(); the cases that
// inject a failure into a begin() use it for that reason. Tags come out in iteration order, and
// the tests compare that order too.
template <typename C>
std::vector<tag_t> tags_in(C* collection)
{
    std::vector<tag_t> out;
    for (auto* member : *collection) out.push_back(member->Tag());
    return out;
}

// The counterpart for the plain vectors that the getters return. Each pointer is dereferenced, so
// a null entry would crash here rather than fail an expectation.
template <typename T>
std::vector<tag_t> tags_of(const std::vector<T*>& objects)
{
    std::vector<tag_t> out;
    for (T* o : objects) out.push_back(o->Tag());
    return out;
}

// Asks the session anew on each call instead of keeping a pointer, so after new_part or a close
// and reopen the helpers built on it act on the part that is the work part then.
NXOpen::Part* work()
{
    return NXOpen::Session::GetSession()->Parts()->Work();
}

A::PmiCollection* pmis()
{
    return work()->PmiManager()->Pmis();
}

// Gives each test a new part holding one 40 x 20 x 10 block, with the block's body and faces as
// objects to associate, and helpers that make the annotations a PMI can display. The helpers
// report failures with EXPECT, because the ASSERT macros need a function returning void.
class Nx_Pmi_Classes_Test : public Nx_Test {
protected:
    void SetUp() override
    {
        Nx_Test::SetUp();
        new_part("pmi.prt");
        double corner[3] = {0, 0, 0};
        // The lengths are passed as char*, which a string literal does not convert to in C++, so
        // they are held in writable arrays.
        char a[] = "40", b[] = "20", h[] = "10";
        char* lengths[3] = {a, b, h};
        tag_t feature = NULL_TAG;
        ASSERT_EQ(UF_MODL_create_block1(UF_NULLSIGN, corner, lengths, &feature), 0);
        ASSERT_EQ(UF_MODL_ask_feat_body(feature, &body_), 0);
        uf_list_p_t list = nullptr;
        // The list belongs to this function once it is filled: the tags are copied into faces_ and
        // the list is then deleted.
        ASSERT_EQ(UF_MODL_ask_body_faces(body_, &list), 0);
        int count = 0;
        UF_MODL_ask_list_count(list, &count);
        for (int i = 0; i < count; ++i) {
            tag_t f = NULL_TAG;
            UF_MODL_ask_list_item(list, i, &f);
            faces_.push_back(f);
        }
        UF_MODL_delete_list(&list);
        // The tests index faces_[0] to faces_[5] without checking. A fatal failure in SetUp keeps
        // the test body from running, so a wrong count cannot turn into an out-of-range read.
        ASSERT_EQ(faces_.size(), 6u);
    }

    // Makes a symbol of one text row and returns its tag. The symbol is not tied to any PMI yet;
    // it becomes a datum or a feature control frame only once a PMI of that kind displays it.
    tag_t gdt_symbol(const char* row)
    {
        char rows[1][NX_NOTE_ROW_SIZE] = {};
        // copy() writes no terminator. The row is zeroed first and at most NX_NOTE_ROW_SIZE - 1
        // characters are copied, so the last byte stays zero and a longer text is cut short.
        std::string(row).copy(rows[0], NX_NOTE_ROW_SIZE - 1);
        const double at[3] = {4, 5, 0};
        // An initialized but otherwise unfilled object structure, passed because the leader is
        // attached to a position and not to an object.
        UF_DRF_object_s none;
        UF_DRF_init_object_structure(&none);
        tag_t t = NULL_TAG;
        EXPECT_EQ(UF_DRF_create_gdt_symbol(1, rows, at, NX_GDT_SYMBOL_LEADER_PLAIN,
                                           NX_LEADER_ATTACH_POSITION, &none, at,
                                           NX_GDT_SYMBOL_FRAME_CORNER_DEFAULT, &t),
                  0);
        return t;
    }

    // The structure returned points into the caller's vector and does not copy the tags. The
    // vector must stay alive and keep its size until the UF call that reads the structure is done;
    // taking it by non-const reference keeps a temporary from being passed.
    UF_GDT_feature_s feature_over(std::vector<tag_t>& faces)
    {
        UF_GDT_feature_s f;
        EXPECT_EQ(UF_GDT_init(UF_GDT_FEATURE_KIND, &f), 0);
        f.face_count = static_cast<int>(faces.size());
        f.faces = faces.data();
        f.feature_type = UF_GDT_PLANE_FEATURE;
        return f;
    }

    // A datum identifier over the face and its display instance.
    tag_t datum_instance(tag_t face, const char* label)
    {
        std::vector<tag_t> faces = {face};
        UF_GDT_feature_s f = feature_over(faces);
        UF_GDT_datum_s d;
        EXPECT_EQ(UF_GDT_init(UF_GDT_DATUM_KIND, &d), 0);
        // The label field takes a writable char*, so the text is copied into a string that lives
        // until the datum identifier has been created.
        std::string text = label;
        d.label = text.data();
        tag_t datum = NULL_TAG, instance = NULL_TAG;
        EXPECT_EQ(UF_GDT_create_datum_identifier(&f, &d, &datum), 0);
        const double at[3] = {1, 1, 10}, origin[3] = {1, -5, 10};
        EXPECT_EQ(UF_GDT_create_instance(UF_GDT_DATUM_INSTANCE, datum, NULL_TAG, face, origin, at,
                                         &instance),
                  0);
        return instance;
    }

    // An FCF of one frame over the two faces and its display instance.
    tag_t fcf_instance(tag_t first, tag_t second)
    {
        std::vector<tag_t> faces = {first, second};
        UF_GDT_feature_s f = feature_over(faces);
        UF_GDT_tolerance_s tolerance;
        EXPECT_EQ(UF_GDT_init(UF_GDT_TOLERANCE_KIND, &tolerance), 0);
        tolerance.value = 0.1;
        tolerance.material_modifier = NX_GDT_MODIFIER_NONE;
        UF_GDT_frame_s frame;
        EXPECT_EQ(UF_GDT_init(UF_GDT_FRAME_KIND, &frame), 0);
        frame.tolerance = &tolerance;
        UF_GDT_fcf_s fcf;
        EXPECT_EQ(UF_GDT_init(UF_GDT_FCF_KIND, &fcf), 0);
        fcf.characteristic = 1;
        fcf.frame_count = 1;
        fcf.frames = &frame;
        tag_t feature = NULL_TAG, made = NULL_TAG, instance = NULL_TAG;
        EXPECT_EQ(UF_GDT_create_fcf(&f, &fcf, &feature, &made), 0);
        const double at[3] = {20, 0, 5}, origin[3] = {20, -15, 5};
        // The display instance is made from the feature's tag. The tag of the FCF itself, in made,
        // is received but not needed here.
        EXPECT_EQ(UF_GDT_create_instance(UF_GDT_FCF_INSTANCE, feature, NULL_TAG, first, origin, at,
                                         &instance),
                  0);
        return instance;
    }

    // Creates a PMI in the work part from tags instead of class pointers. A tag that is not of the
    // class asked for becomes a null pointer and is passed on as such. Exceptions from CreatePmi
    // go through to the caller, which is why refusals are checked with this call wrapped in
    // code_of.
    A::Pmi* pmi(int kind, std::vector<tag_t> shown, std::vector<tag_t> objects,
                const std::string& label = "")
    {
        std::vector<A::Annotation*> annotations;
        for (tag_t t : shown) annotations.push_back(as<A::Annotation>(t));
        std::vector<NXOpen::NXObject*> associated;
        for (tag_t t : objects) associated.push_back(as<NXOpen::NXObject>(t));
        return pmis()->CreatePmi(kind, annotations, associated, label);
    }

    tag_t body_ = NULL_TAG;
    std::vector<tag_t> faces_;
};

// Follows annotations from before a PMI displays them until after they or their PMI are deleted,
// checking both directions: from the PMI to its display instances and objects, and from the
// annotation to the label and objects of its PMI.
TEST_F(Nx_Pmi_Classes_Test, PmisListTheirDisplayInstancesAndAssociatedObjects)
{
    const tag_t frame = gdt_symbol("<&70>F<&90>"), label = gdt_symbol("<&70>A<&90>");
    tag_t note = NULL_TAG;
    ASSERT_EQ(nx_create_pmi_object(UF_drafting_entity_type, 6, &note), 0);
    // Asked before it displays a PMI: an annotation; afterwards of the PMI's kind.
    EXPECT_EQ(as<A::Fcf>(frame), nullptr);
    A::Pmi* p1 = pmi(NX_PMI_KIND_FCF, {frame}, {faces_[0], faces_[1]});
    A::Pmi* p2 = pmi(NX_PMI_KIND_DATUM, {label}, {faces_[2]}, "A");
    A::Pmi* p3 = pmi(NX_PMI_KIND_OTHER, {note}, {body_});
    // Looking a PMI up by its tag gives the very pointer that CreatePmi returned, so pointers may
    // be compared for identity.
    EXPECT_EQ(as<A::Pmi>(p1->Tag()), p1);
    EXPECT_EQ(tags_in(pmis()), (std::vector<tag_t>{p1->Tag(), p2->Tag(), p3->Tag()}));
    EXPECT_EQ(tags_of(p1->GetDisplayInstances()), std::vector<tag_t>{frame});
    EXPECT_EQ(tags_of(p1->GetAssociatedObject()->GetObjects()),
              (std::vector<tag_t>{faces_[0], faces_[1]}));
    EXPECT_EQ(tags_of(p3->GetAssociatedObject()->GetObjects()), std::vector<tag_t>{body_});
    ASSERT_NE(as<A::Fcf>(frame), nullptr);
    A::Datum* datum = as<A::Datum>(label);
    ASSERT_NE(datum, nullptr);
    EXPECT_STREQ(datum->Label().GetText(), "A");
    EXPECT_EQ(tags_of(datum->GetAssociatedObject()->GetObjects()), std::vector<tag_t>{faces_[2]});
    // Being displayed by a PMI is not enough to make an annotation a GD&T object: this note is
    // shown by a PMI of kind OTHER and stays a plain annotation.
    EXPECT_EQ(as<A::Gdt>(note), nullptr);
    // GD&T display instances are of what they show, associated with their feature's faces.
    const tag_t di = datum_instance(faces_[3], "B"), fi = fcf_instance(faces_[4], faces_[5]);
    // One collection holds both sorts of datum: the symbol that a datum PMI displays and the
    // display instance of a datum identifier, which no PMI displays here. The symbol was created
    // first and is listed first. The FCF collection below mixes its two sorts in the same way.
    EXPECT_EQ(tags_in(work()->Annotations()->Datums()), (std::vector<tag_t>{label, di}));
    EXPECT_EQ(tags_in(work()->Annotations()->Fcfs()), (std::vector<tag_t>{frame, fi}));
    EXPECT_STREQ(as<A::Datum>(di)->Label().GetText(), "B");
    EXPECT_EQ(tags_of(as<A::Datum>(di)->GetAssociatedObject()->GetObjects()),
              std::vector<tag_t>{faces_[3]});
    EXPECT_EQ(tags_of(as<A::Fcf>(fi)->GetAssociatedObject()->GetObjects()),
              (std::vector<tag_t>{faces_[4], faces_[5]}));
    // What is deleted drops out; a deleted PMI leaves its annotations none to show.
    ASSERT_EQ(UF_OBJ_delete_object(frame), 0);
    // Deleting the annotation does not delete the PMI: p1 can still be asked and is still listed
    // among the PMIs below.
    EXPECT_TRUE(p1->GetDisplayInstances().empty());
    ASSERT_EQ(UF_OBJ_delete_object(p2->Tag()), 0);
    EXPECT_EQ(tags_in(pmis()), (std::vector<tag_t>{p1->Tag(), p3->Tag()}));
    // The datum pointer was taken before its PMI was deleted. Its own symbol still exists, so the
    // calls succeed and give empty results, while p2, whose own object is gone, throws bad_tag at
    // the end.
    EXPECT_TRUE(datum->GetAssociatedObject()->GetObjects().empty());
    EXPECT_STREQ(datum->Label().GetText(), "");
    EXPECT_EQ(code_of([&] { p2->GetDisplayInstances(); }), NX_status_bad_tag);
}

// Numbers are given per part by a counter that a deletion does not turn back and a refused
// creation does not advance.
TEST_F(Nx_Pmi_Classes_Test, PmiNumbersCountInCreationOrderAndAreNeverGivenAgain)
{
    A::Pmi* p1 = pmi(NX_PMI_KIND_OTHER, {}, {});
    A::Pmi* p2 = pmi(NX_PMI_KIND_OTHER, {}, {});
    A::Pmi* p3 = pmi(NX_PMI_KIND_OTHER, {}, {});
    EXPECT_EQ(p1->Number(), 1);
    EXPECT_EQ(p2->Number(), 2);
    EXPECT_EQ(p3->Number(), 3);
    ASSERT_EQ(UF_OBJ_delete_object(p3->Tag()), 0);
    EXPECT_EQ(code_of([&] { p3->Number(); }), NX_status_bad_tag);
    // Neither the deleted one's number nor a refused PMI's is given.
    EXPECT_EQ(code_of([&] { pmi(NX_PMI_KIND_MAX + 1, {}, {}); }), NX_status_bad_value);
    // Numbers 1 to 3 were given above. Deleting p3 leaves the counter after 3 and the refused kind
    // takes nothing from it, so the next PMI gets 4, neither 3 nor 5.
    EXPECT_EQ(pmi(NX_PMI_KIND_OTHER, {}, {})->Number(), 4);
    // Each part counts its own.
    new_part("second.prt");
    EXPECT_EQ(pmi(NX_PMI_KIND_OTHER, {}, {})->Number(), 1);
    // The @1 makes only the first call fail: the first Number() throws and the second answers 2.
    // It also shows that p2 can still be asked while another part is the work part.
    ASSERT_EQ(nx_inject_faults("NXOpen::Annotations::Pmi::Number=ifail:947004@1"), 0);
    EXPECT_EQ(code_of([&] { p2->Number(); }), NX_status_bad_value);
    EXPECT_EQ(p2->Number(), 2);
}

// A datum target stores no label that this test sets; what Label() returns follows the PMI that
// displays the target and changes when that PMI comes or goes.
TEST_F(Nx_Pmi_Classes_Test, ADatumTargetsLabelIsItsPmis)
{
    tag_t aid = NULL_TAG, other = NULL_TAG;
    ASSERT_EQ(nx_create_pmi_object(UF_drafting_entity_type, 6, &aid), 0);
    ASSERT_EQ(nx_create_pmi_object(UF_drafting_entity_type, 6, &other), 0);
    // The builder bag is what makes this object a datum target, so it has to be set before the
    // object is looked up as one.
    Nx_Builder_Bag bag;
    bag.kind = NX_BUILDER_BAG_DATUM_TARGET;
    ASSERT_EQ(nx_set_builder_bag(aid, bag), 0);
    A::DatumTarget* target = as<A::DatumTarget>(aid);
    ASSERT_NE(target, nullptr);
    EXPECT_STREQ(target->Label().GetText(), ""); // no PMI yet
    pmi(NX_PMI_KIND_OTHER, {other}, {}, "Z");    // another's label is not its
    A::Pmi* p = pmi(NX_PMI_KIND_OTHER, {aid}, {faces_[0]}, "B");
    EXPECT_STREQ(target->Label().GetText(), "B");
    // Deleting the PMI empties the label and leaves the target usable. Deleting the target itself,
    // at the end of the test, makes the same call throw bad_tag.
    ASSERT_EQ(UF_OBJ_delete_object(p->Tag()), 0);
    EXPECT_STREQ(target->Label().GetText(), "");
    ASSERT_EQ(nx_inject_faults("NXOpen::Annotations::DatumTarget::Label=ifail:947004@1"), 0);
    EXPECT_EQ(code_of([&] { target->Label(); }), NX_status_bad_value);
    ASSERT_EQ(UF_OBJ_delete_object(aid), 0);
    EXPECT_EQ(code_of([&] { target->Label(); }), NX_status_bad_tag);
}

// An annotation is displayed by at most one PMI at a time. The test changes which one that is by
// deletion and by undo, and looks the datum up again after each change, since the lookup itself
// depends on the PMI.
TEST_F(Nx_Pmi_Classes_Test, TheDisplayedPmiFollowsDeletionsAndUndo)
{
    const tag_t label = gdt_symbol("A");
    A::Pmi* first = pmi(NX_PMI_KIND_DATUM, {label}, {faces_[0]}, "A");
    EXPECT_STREQ(as<A::Datum>(label)->Label().GetText(), "A");
    NXOpen::Session* s = NXOpen::Session::GetSession();
    const auto mark = s->SetUndoMark(NXOpen::Session::MarkVisibilityVisible, "Start");
    ASSERT_EQ(UF_OBJ_delete_object(first->Tag()), 0);
    EXPECT_EQ(as<A::Datum>(label), nullptr); // no PMI shows it as a datum now
    // Allowed only because the first PMI is gone: an annotation that already displays a PMI is
    // refused for another. A stale link to the first would show up here as bad_value.
    A::Pmi* second = pmi(NX_PMI_KIND_DATUM, {label}, {faces_[1]}, "B");
    EXPECT_STREQ(as<A::Datum>(label)->Label().GetText(), "B");
    EXPECT_EQ(tags_of(as<A::Datum>(label)->GetAssociatedObject()->GetObjects()),
              std::vector<tag_t>{faces_[1]});
    // Back at the mark the first shows it again, the second never was.
    s->UndoToMarkWithStatus(mark, "Start");
    // The second PMI was made after the mark, so undoing removes it altogether and its tag is no
    // longer known.
    EXPECT_EQ(UF_OBJ_ask_status(second->Tag()), NX_OBJ_UNKNOWN);
    EXPECT_STREQ(as<A::Datum>(label)->Label().GetText(), "A");
    A::Pmi* third = pmi(NX_PMI_KIND_OTHER, {gdt_symbol("C")}, {}, "");
    // Undo turns the counter back, unlike a deletion: the first PMI holds 1, the second had taken
    // 2 after the mark, and with that undone 2 is given again.
    EXPECT_EQ(third->Number(), 2);
    // Creating an unrelated PMI after the undo must not disturb the restored link between the
    // symbol and the first PMI.
    EXPECT_STREQ(as<A::Datum>(label)->Label().GetText(), "A");
    s->DeleteUndoMark(mark, "Start");
}

// Each case spoils one argument of an otherwise acceptable creation, and after each one the part
// must hold just the PMI it held before.
TEST_F(Nx_Pmi_Classes_Test, APmiIsRefusedWholeForWhatItCannotKeep)
{
    const tag_t a = gdt_symbol("A"), b = gdt_symbol("B"), line_end = point(1, 2, 3);
    // Gives b a PMI for the case of an annotation already displaying one. It is also the single
    // PMI that each case must still find in the part.
    pmi(NX_PMI_KIND_OTHER, {b}, {});
    const tag_t gone = point(0, 0, 0);
    // The class pointer is taken while the point exists and the point is deleted afterwards, since
    // a lookup by tag could not supply a pointer to a deleted object.
    NXOpen::NXObject* dead = as<NXOpen::NXObject>(gone);
    ASSERT_EQ(UF_OBJ_delete_object(gone), 0);
    // One character over the limit, the shortest label that is too long.
    const std::string long_label(NX_GDT_TEXT_MAX + 1, 'L');
    struct Case {
        const char* what;
        int kind;
        std::vector<A::Annotation*> shown;
        std::vector<NXOpen::NXObject*> objects;
        std::string label;
        int status;
    };
    A::Annotation* annotation = as<A::Annotation>(a);
    NXOpen::NXObject* face = as<NXOpen::NXObject>(faces_[0]);
    const Case cases[] = {
        {"kind below", -1, {annotation}, {face}, "", NX_status_bad_value},
        {"kind above", NX_PMI_KIND_MAX + 1, {annotation}, {face}, "", NX_status_bad_value},
        {"label too long",
         NX_PMI_KIND_DATUM,
         {annotation},
         {face},
         long_label,
         NX_status_name_too_long},
        {"null annotation", NX_PMI_KIND_OTHER, {nullptr}, {face}, "", NX_status_bad_tag},
        {"annotation twice",
         NX_PMI_KIND_OTHER,
         {annotation, annotation},
         {},
         "",
         NX_status_bad_value},
        {"already displaying one",
         NX_PMI_KIND_OTHER,
         {as<A::Annotation>(b)},
         {},
         "",
         NX_status_bad_value},
        {"object twice", NX_PMI_KIND_OTHER, {annotation}, {face, face}, "", NX_status_bad_value},
        {"deleted object", NX_PMI_KIND_OTHER, {annotation}, {dead}, "", NX_status_bad_tag},
        {"null object", NX_PMI_KIND_OTHER, {annotation}, {nullptr}, "", NX_status_bad_tag},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Calls CreatePmi directly and not through pmi(), because the cases need null pointers and
        // a pointer to a deleted object, which tags cannot express dependably.
        EXPECT_EQ(code_of([&] { pmis()->CreatePmi(c.kind, c.shown, c.objects, c.label); }),
                  c.status);
        EXPECT_EQ(tags_in(pmis()).size(), 1u);
    }
    // A point is no annotation: one handed over as one is refused.
    A::Annotation not_one(line_end);
    EXPECT_EQ(code_of([&] { pmis()->CreatePmi(NX_PMI_KIND_OTHER, {&not_one}, {}, ""); }),
              NX_status_wrong_type);
    EXPECT_EQ(as<A::Annotation>(a)->HasAssociativeOrigin(), false);
}

// Sets an origin, reads it back, then checks that refused settings leave it unchanged and that it
// outlives the annotation it refers to.
TEST_F(Nx_Pmi_Classes_Test, AnAssociativeOriginIsKeptWithItsOtherAnnotation)
{
    const tag_t frame = gdt_symbol("F"), other = gdt_symbol("O");
    A::Annotation* a = as<A::Annotation>(frame);
    NXOpen::Point3d at;
    EXPECT_FALSE(a->HasAssociativeOrigin());
    // Having no origin is reported by throwing not_found, so callers ask HasAssociativeOrigin
    // first.
    EXPECT_EQ(code_of([&] { a->GetAssociativeOrigin(&at); }), NX_status_not_found);
    A::AssociativeOriginData data;
    data.OriginType = A::AssociativeOriginTypeHorizontallyAligned;
    // The value 2 is also the marker for the refusals below: each of them passes another
    // alignment, so reading 2 afterwards proves that nothing was overwritten.
    data.AlignmentPosition = 2;
    data.OtherAnnotation = as<A::Annotation>(other);
    a->SetAssociativeOrigin(data, {1, 2, 3});
    ASSERT_TRUE(a->HasAssociativeOrigin());
    const A::AssociativeOriginData got = a->GetAssociativeOrigin(&at);
    EXPECT_EQ(got.OriginType, A::AssociativeOriginTypeHorizontallyAligned);
    EXPECT_EQ(got.AlignmentPosition, 2);
    EXPECT_EQ(got.OtherAnnotation, as<A::Annotation>(other));
    EXPECT_EQ(at.X, 1);
    EXPECT_EQ(at.Z, 3);
    EXPECT_EQ(code_of([&] { a->GetAssociativeOrigin(nullptr); }), NX_status_null_argument);
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* what;
        int type, alignment;
        A::Annotation* other;
        NXOpen::Point3d origin;
    };
    // All cases are refused with the same status. Type and alignment are tried just outside their
    // ranges; the last two have valid numbers for both and fail on the annotation naming itself or
    // on the infinite coordinate.
    const Case cases[] = {
        {"type below", -1, 0, nullptr, {0, 0, 0}},
        {"type above", nx::NX_ORIGIN_TYPE_MAX + 1, 0, nullptr, {0, 0, 0}},
        {"alignment above", 0, nx::NX_ORIGIN_ALIGNMENT_MAX + 1, nullptr, {0, 0, 0}},
        {"itself", 0, 0, a, {0, 0, 0}},
        {"unfinite origin", 0, 0, nullptr, {inf, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        A::AssociativeOriginData d;
        d.OriginType = c.type;
        d.AlignmentPosition = c.alignment;
        d.OtherAnnotation = c.other;
        EXPECT_EQ(code_of([&] { a->SetAssociativeOrigin(d, c.origin); }), NX_status_bad_value);
        EXPECT_EQ(a->GetAssociativeOrigin(&at).AlignmentPosition, 2) << "kept as it was";
    }
    // The other annotation deleted: none.
    ASSERT_EQ(UF_OBJ_delete_object(other), 0);
    // The origin itself stays after the deletion: the call still succeeds, and only the reference
    // to the other annotation becomes null.
    EXPECT_EQ(a->GetAssociativeOrigin(&at).OtherAnnotation, nullptr);
}

// Runs each method with a failure injected under its name and expects an exception carrying the
// injected code, then checks that the failed calls changed nothing.
TEST_F(Nx_Pmi_Classes_Test, InjectedFailuresAreThrownWithTheirCodes)
{
    const tag_t frame = gdt_symbol("F");
    A::Pmi* p = pmi(NX_PMI_KIND_DATUM, {frame}, {faces_[0]}, "A");
    A::Datum* d = as<A::Datum>(frame);
    NXOpen::Point3d at;
    struct Case {
        const char* method;
        std::function<void()> call;
    };
    // The datum has no associative origin, so without the injection GetAssociativeOrigin would
    // throw not_found; getting bad_value shows that the injected failure is what is reported.
    const Case cases[] = {
        {"NXOpen::Annotations::PmiCollection::begin", [] { tags_in(pmis()); }},
        {"NXOpen::Annotations::Pmi::GetDisplayInstances", [&] { p->GetDisplayInstances(); }},
        {"NXOpen::Annotations::AssociatedObject::GetObjects",
         [&] { p->GetAssociatedObject()->GetObjects(); }},
        {"NXOpen::Annotations::DatumCollection::begin",
         [] { tags_in(work()->Annotations()->Datums()); }},
        {"NXOpen::Annotations::FcfCollection::begin",
         [] { tags_in(work()->Annotations()->Fcfs()); }},
        {"NXOpen::Annotations::Datum::Label", [&] { d->Label(); }},
        {"NXOpen::Annotations::Annotation::HasAssociativeOrigin",
         [&] { d->HasAssociativeOrigin(); }},
        {"NXOpen::Annotations::Annotation::GetAssociativeOrigin",
         [&] { d->GetAssociativeOrigin(&at); }},
        {"NXOpen::Annotations::Annotation::SetAssociativeOrigin",
         [&] { d->SetAssociativeOrigin({}, {}); }},
        {"NXOpen::Annotations::PmiCollection::CreatePmi",
         [] { pmis()->CreatePmi(NX_PMI_KIND_OTHER, {}, {}, ""); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        // Builds a text of the form Method=ifail:code@1, which fails the first call of that
        // method.
        const std::string fault =
            std::string(c.method) + "=ifail:" + std::to_string(NX_status_bad_value) + "@1";
        ASSERT_EQ(nx_inject_faults(fault.c_str()), 0);
        // Caught by hand instead of with code_of, because the message is checked as well as the
        // code.
        try {
            c.call();
            ADD_FAILURE() << "nothing thrown";
        } catch (const NXOpen::NXException& e) {
            EXPECT_EQ(e.ErrorCode(), NX_status_bad_value);
            EXPECT_FALSE(e.Message().empty());
        }
        // Clears the injection even when the method was not reached, so that one case cannot make
        // a later one fail.
        nx_clear_faults();
    }
    // The cases included CreatePmi and SetAssociativeOrigin. The part still lists only the PMI
    // made at the start and the datum still has no origin, so both failed before making anything.
    EXPECT_EQ(tags_in(pmis()), std::vector<tag_t>{p->Tag()});
    EXPECT_FALSE(d->HasAssociativeOrigin());
}

// Covers a face and a body as associated objects, a symbol and a GD&T display instance shown by
// one PMI, and an origin that refers to an annotation of another PMI.
TEST_F(Nx_Pmi_Classes_Test, PmisAndOriginsSurviveSaveAndReopen)
{
    const tag_t frame = gdt_symbol("F"), label = gdt_symbol("A");
    const tag_t di = datum_instance(faces_[3], "B");
    pmi(NX_PMI_KIND_FCF, {frame}, {faces_[0], body_});
    pmi(NX_PMI_KIND_DATUM, {label, di}, {faces_[2]}, "A");
    A::AssociativeOriginData data;
    data.OriginType = A::AssociativeOriginTypeOffset;
    data.AlignmentPosition = 5;
    data.OtherAnnotation = as<A::Annotation>(label);
    as<A::Annotation>(frame)->SetAssociativeOrigin(data, {7, 8, 9});
    // The faces are looked for by name after the reopen. Tags and class pointers from before
    // UF_PART_close_all are not used again.
    ASSERT_EQ(UF_OBJ_set_name(faces_[0], "F0"), 0);
    ASSERT_EQ(UF_OBJ_set_name(faces_[2], "F2"), 0);
    ASSERT_EQ(UF_PART_save(), 0);
    UF_PART_close_all();
    tag_t part = NULL_TAG;
    UF_PART_load_status_t status;
    ASSERT_EQ(UF_PART_open(path("pmi.prt").c_str(), &part, &status), 0);
    std::vector<A::Pmi*> loaded;
    for (A::Pmi* p : *pmis()) loaded.push_back(p);
    ASSERT_EQ(loaded.size(), 2u);
    const std::vector<A::Annotation*> shown = loaded[0]->GetDisplayInstances();
    ASSERT_EQ(shown.size(), 1u);
    // The casts check that the reloaded annotation has the class its PMI's kind gives it, without
    // a lookup by tag.
    A::Fcf* fcf = dynamic_cast<A::Fcf*>(shown[0]);
    ASSERT_NE(fcf, nullptr);
    const std::vector<NXOpen::NXObject*> objects = fcf->GetAssociatedObject()->GetObjects();
    ASSERT_EQ(objects.size(), 2u);
    EXPECT_EQ(objects[0]->Name(), "F0");
    EXPECT_NE(dynamic_cast<NXOpen::Body*>(objects[1]), nullptr);
    const std::vector<A::Annotation*> datums = loaded[1]->GetDisplayInstances();
    ASSERT_EQ(datums.size(), 2u);
    A::Datum* d = dynamic_cast<A::Datum*>(datums[0]);
    ASSERT_NE(d, nullptr);
    EXPECT_STREQ(d->Label().GetText(), "A");
    EXPECT_EQ(loaded[1]->GetAssociatedObject()->GetObjects().at(0)->Name(), "F2");
    NXOpen::Point3d at;
    ASSERT_TRUE(fcf->HasAssociativeOrigin());
    const A::AssociativeOriginData got = fcf->GetAssociativeOrigin(&at);
    EXPECT_EQ(got.OriginType, A::AssociativeOriginTypeOffset);
    EXPECT_EQ(got.AlignmentPosition, 5);
    // The reference is resolved to the same object that the second PMI displays, not to a separate
    // copy.
    EXPECT_EQ(got.OtherAnnotation, d);
    EXPECT_EQ(at.Y, 8);
}

// Associates a PMI with an object of the part itself, a component, and a point inside that
// component, then expects all three back in the same order from the saved file.
TEST_F(Nx_Pmi_Classes_Test, OccurrencesAmongTheObjectsAreFoundAgainAfterAReopen)
{
    nx_test::write_text(path("bolt.prt"), nx_test::part_file("bolt", 2, {"point id=1 at=1,2,3"}));
    nx_test::write_text(path("top.prt"),
                        nx_test::part_file("top", 3,
                                           {"point id=1 at=5,5,5", "name of=@1 text=\"OWN\"",
                                            nx_test::component(2, "bolt.prt", "", "B1")}));
    UF_PART_close_all();
    tag_t top = NULL_TAG;
    UF_PART_load_status_t status;
    ASSERT_EQ(UF_PART_open(path("top.prt").c_str(), &top, &status), 0);
    const tag_t root = UF_ASSEM_ask_root_part_occ(top);
    const std::vector<tag_t> children = nx_test::children_of(root);
    ASSERT_EQ(children.size(), 1u);
    tag_t own = NULL_TAG, point_occurrence = NULL_TAG;
    // The conditional picks which variable to assign: a point that is an occurrence goes to
    // point_occurrence, the assembly's own point to own.
    for (tag_t t : nx_test::objects_of_type(top, UF_point_type))
        (UF_ASSEM_is_occurrence(t) ? point_occurrence : own) = t;
    ASSERT_NE(point_occurrence, NULL_TAG);
    EXPECT_EQ(code_of([&] { pmi(NX_PMI_KIND_OTHER, {}, {root}); }), NX_status_bad_value)
        << "the root stands for no occurrence of the assembly";
    A::Pmi* made = pmi(NX_PMI_KIND_OTHER, {}, {own, children[0], point_occurrence});
    EXPECT_EQ(tags_of(made->GetAssociatedObject()->GetObjects()),
              (std::vector<tag_t>{own, children[0], point_occurrence}));
    ASSERT_EQ(UF_PART_save(), 0);
    // Occurrences are saved in records of their own, apart from the pmi record. Checking for one
    // here shows that the reopen below has to rebuild them from the file.
    EXPECT_NE(quillon_test::read_all(path("top.prt")).find("pmi_occurrence of="),
              std::string::npos);
    UF_PART_close_all();
    ASSERT_EQ(UF_PART_open(path("top.prt").c_str(), &top, &status), 0);
    std::vector<A::Pmi*> loaded;
    for (A::Pmi* p : *pmis()) loaded.push_back(p);
    ASSERT_EQ(loaded.size(), 1u);
    const std::vector<NXOpen::NXObject*> objects = loaded[0]->GetAssociatedObject()->GetObjects();
    ASSERT_EQ(objects.size(), 3u);
    EXPECT_EQ(objects[0]->Name(), "OWN");
    // Compared with the component found afresh in the reopened assembly, since the tag from before
    // the close says nothing about the new one.
    EXPECT_EQ(objects[1]->Tag(), nx_test::children_of(UF_ASSEM_ask_root_part_occ(top)).at(0));
    EXPECT_NE(dynamic_cast<NXOpen::Assemblies::Component*>(objects[1]), nullptr);
    EXPECT_TRUE(UF_ASSEM_is_occurrence(objects[2]->Tag()));
    EXPECT_NE(dynamic_cast<NXOpen::Point*>(objects[2]), nullptr);
}

// ---- The part file's records.

std::string part_text(const std::vector<std::string>& records)
{
    int objects = 0;
    for (const std::string& r : records)
        if (r.find(" id=") != std::string::npos && r.find(" of=") == std::string::npos) ++objects;
    std::string text = "QPRT version=1\npart file_id=\"pmi\" units=1 tolerance=0.01 "
                       "modified=0 next_id=20 objects=" +
                       std::to_string(objects) + "\n";
    for (const std::string& r : records) text += r + "\n";
    return text;
}

const std::vector<std::string> good_records = {
    "point id=1 at=0,0,0",
    "display of=@1 layer=1 color=1 blank=0 font=1 width=0",
    "pmi_object id=2 type=25 subtype=4",
    "assoc_origin of=@2 type=3 alignment=2 annotation=@3 origin=1,2,3",
    "display of=@2 layer=1 color=1 blank=0 font=1 width=0",
    "pmi_object id=3 type=26 subtype=1",
    "display of=@3 layer=1 color=1 blank=0 font=1 width=0",
    "pmi id=4 kind=1 instances=2 objects=1,3 label=\"\"",
    // Kept while the assembly's occurrence is not loaded.
    "pmi_occurrence of=@4 place=2 path=3 object=\"top:7\"",
    "pmi id=5 kind=2 instances=3 objects=1 label=\"A\"",
};

// Loads the records from memory, saves them, and compares whole files; then loads the saved form
// and saves it again, which must change nothing more.
TEST_F(Nx_Pmi_Classes_Test, TheRecordsLoadAsWrittenAndWriteBackTheSame)
{
    const std::string text = part_text(good_records);
    tag_t part = NULL_TAG;
    std::string message;
    ASSERT_EQ(nx_load_part_text(text.data(), text.size(), "records.prt", &part, &message), 0)
        << message;
    std::vector<A::Pmi*> loaded;
    for (A::Pmi* p : *pmis()) loaded.push_back(p);
    ASSERT_EQ(loaded.size(), 2u);
    // The occurrence kept is not built here: the part's own objects only.
    EXPECT_EQ(loaded[0]->GetAssociatedObject()->GetObjects().size(), 2u);
    A::Fcf* fcf = dynamic_cast<A::Fcf*>(loaded[0]->GetDisplayInstances().at(0));
    ASSERT_NE(fcf, nullptr);
    NXOpen::Point3d at;
    EXPECT_EQ(fcf->GetAssociativeOrigin(&at).OtherAnnotation,
              loaded[1]->GetDisplayInstances().at(0));
    ASSERT_EQ(UF_PART_save_as(path("records.prt").c_str()), 0);
    std::string saved = quillon_test::read_all(path("records.prt"));
    // The saved file carries a file id of its own, so it is replaced by the one part_text writes
    // before comparing. The 9 is the length of the searched text, which moves the position to the
    // first character of the id.
    const size_t id = saved.find("file_id=\"") + 9;
    saved.replace(id, saved.find('"', id) - id, "pmi");
    // A file of before PMIs kept their numbers: numbered in file order, the next one after.
    std::vector<std::string> numbered = good_records;
    // Both PMI records are extended before the numbering record is inserted at the front, because
    // that insertion moves every index up by one.
    numbered[7] += " number=1";
    numbered[9] += " number=2";
    numbered.insert(numbered.begin(), "pmi_numbering next=3");
    EXPECT_EQ(saved, part_text(numbered)) << "written as it was read, numbered";
    const std::string again = part_text(numbered);
    UF_PART_close_all();
    ASSERT_EQ(nx_load_part_text(again.data(), again.size(), "again.prt", &part, &message), 0)
        << message;
    ASSERT_EQ(UF_PART_save_as(path("again.prt").c_str()), 0);
    saved = quillon_test::read_all(path("again.prt"));
    // The position found in the first file serves here too, since the text before the id is the
    // same in both.
    saved.replace(id, saved.find('"', id) - id, "pmi");
    EXPECT_EQ(saved, again) << "written as it was read";
}

// Each case makes one record wrong in an otherwise valid file. The load must report the file as
// damaged, give the reason with the right line, and hand back no part.
TEST_F(Nx_Pmi_Classes_Test, DamagedRecordsRefuseTheFileNamingTheirLine)
{
    // Equal to the origin record already at index 3. Inserted after it, it is a valid record whose
    // only fault is being the second for that annotation.
    const std::string origin = "assoc_origin of=@2 type=3 alignment=2 annotation=@3 origin=1,2,3";
    const struct {
        size_t at; // the record replaced
        std::string record;
        const char* reason;
        // Zero means the line is worked out from the record's index. It is set where the fault
        // shows elsewhere: 12 for the second PMI, 13 for a record appended after the ten good
        // ones.
        size_t line = 0; // of the fault, when not the record's
    } cases[] = {
        {7, "pmi id=4 kind=3 instances=2 objects=1 label=\"\"", "bad PMI kind"},
        {7, "pmi id=4 kind=-1 instances=2 objects=1 label=\"\"", "bad PMI kind"},
        {7, "pmi id=4 kind=1 instances=2,2 objects=1 label=\"\"", "an object twice in instances"},
        {7, "pmi id=4 kind=1 instances=0 objects=1 label=\"\"", "an id out of range in instances"},
        {7, "pmi id=4 kind=1 instances=1 objects=1 label=\"\"", "@1 names no annotation"},
        {7, "pmi id=4 kind=1 instances=9 objects=1 label=\"\"", "@9 names no annotation"},
        // The second PMI displayed by the dimension is the fault.
        {7, "pmi id=4 kind=1 instances=3 objects=1 label=\"\"", "@3 displays a second PMI", 12},
        {7, "pmi id=4 kind=1 instances=2 objects=9 label=\"\"", "@9 names no object"},
        {7, "pmi id=4 kind=1 instances=2 objects=4 label=\"\"", "@4 names no object"},
        {7, "pmi id=4 kind=1 instances=2 objects=1,1 label=\"\"", "an object twice in objects"},
        {7, "pmi id=4 kind=1 instances=2 objects=1 label=\"" + std::string(1025, 'L') + "\"",
         "PMI label too long"},
        {3, "assoc_origin of=@1 type=3 alignment=2 annotation=@3 origin=1,2,3",
         "@1 names no annotation"},
        {3, "assoc_origin of=@9 type=3 alignment=2 annotation=@3 origin=1,2,3",
         "@9 names no object"},
        {3, "assoc_origin of=@2 type=9 alignment=2 annotation=@3 origin=1,2,3",
         "bad associative origin type or alignment"},
        {3, "assoc_origin of=@2 type=3 alignment=10 annotation=@3 origin=1,2,3",
         "bad associative origin type or alignment"},
        {3, "assoc_origin of=@2 type=3 alignment=-1 annotation=@3 origin=1,2,3",
         "bad associative origin type or alignment"},
        {3, "assoc_origin of=@2 type=3 alignment=2 annotation=@2 origin=1,2,3",
         "@2 names no other annotation"},
        {3, "assoc_origin of=@2 type=3 alignment=2 annotation=@1 origin=1,2,3",
         "@1 names no other annotation"},
        {4, origin, "a second assoc_origin of the annotation"},
        {4, "pmi_occurrence of=@1 place=0 path=3 object=\"\"", "@1 names no PMI", 13},
        {4, "pmi_occurrence of=@5 place=0 path= object=\"\"", "bad PMI occurrence path", 13},
        {4, "pmi_occurrence of=@5 place=0 path=3,0 object=\"\"", "bad PMI occurrence path", 13},
        {4, "pmi_occurrence of=@5 place=0 path=3 object=\"no colon\"", "bad PMI occurrence handle",
         13},
        {4, "pmi_occurrence of=@4 place=2 path=4 object=\"\"",
         "PMI occurrence places not ascending", 13},
        {4, "pmi_occurrence of=@4 place=3 path=3 object=\"top:7\"",
         "an occurrence twice in the PMI", 13},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.record);
        std::vector<std::string> records = good_records;
        // Occurrence records are appended, so their index is not used. Other records with index 4
        // are inserted there, keeping the display record, and the rest replace the record at their
        // index.
        if (k.record.rfind("pmi_occurrence", 0) == 0)
            records.push_back(k.record);
        else if (k.at == 4)
            records.insert(records.begin() + 4, k.record);
        else
            records[k.at] = k.record;
        const std::string text = part_text(records);
        tag_t part = NULL_TAG;
        std::string message;
        EXPECT_EQ(nx_load_part_text(text.data(), text.size(), "bad.prt", &part, &message),
                  NX_status_file_damaged);
        EXPECT_NE(message.find(k.reason), std::string::npos) << message;
        const std::string line = ": line " + std::to_string(k.line != 0 ? k.line : k.at + 3) + ": ";
        EXPECT_NE(message.find(line), std::string::npos) << message;
        EXPECT_EQ(part, NULL_TAG);
    }
}

} // namespace
