// Annotations through the class interface: the class NXObjectManager::Get gives each kind of
// drafting object, and the text components of each as the store keeps its texts; absent texts
// null, injected failures thrown with their codes.
#include "tests/platform/nx/cpp/class_test_helpers.h"
#include "tests/platform/nx/nx_fixture.h"

#include "platform/nx/nx_open.h"
#include "platform/nx/nx_types.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_datums.h"
#include "platform/nx/nx_uf_dimensions.h"
#include "platform/nx/nx_uf_drafting_objects.h"
#include "platform/nx/nx_uf_labels.h"
#include "platform/nx/nx_uf_notes.h"

#include <string>
#include <vector>

namespace {

using nx_class_test::as;
using nx_class_test::code_of;

namespace A = NXOpen::Annotations;

// Each component's texts, "<null>" for an absent one.
std::vector<std::vector<std::string>> texts_of(tag_t annotation)
{
    // The manager comes from the display part, so a part has to be displayed before this helper
    // runs; the fixture's SetUp creates one for these tests.
    A::AnnotationManager* manager =
        NXOpen::Session::GetSession()->Parts()->Display()->Annotations();
    A::ComponentData* data = manager->CreateComponentData(as<A::Annotation>(annotation));
    std::vector<std::vector<std::string>> out;
    for (A::TextComponent* t : data->GetTextComponents()) {
        // The entry is added before the texts are read, so a component with no texts would give an
        // empty inner vector and stay distinct from no component at all.
        out.emplace_back();
        for (const NXOpen::NXString& s : t->GetText())
            out.back().push_back(s.GetText() == nullptr ? "<null>" : s.GetText());
    }
    return out;
}

// The creating helpers check the UF result with EXPECT rather than ASSERT, because ASSERT returns
// without a value and cannot stand in a function that returns a tag. After a failed creation the
// test goes on with whatever the tag variable holds, NULL_TAG at the start.
class Nx_Annotation_Classes_Test : public Nx_Test {
protected:
    void SetUp() override
    {
        Nx_Test::SetUp();
        new_part("annotations.prt");
    }

    tag_t note(std::vector<std::string> lines)
    {
        // UF takes rows as writable char pointers, so the pointers refer to the helper's own
        // by-value copy of the lines, which lives until the return.
        std::vector<char*> rows;
        // The loop variable must be a reference: with a copy, the stored pointer would dangle
        // after its own iteration.
        for (std::string& l : lines) rows.push_back(l.data());
        const double at[3] = {1, 2, 0};
        tag_t t = NULL_TAG;
        EXPECT_EQ(UF_DRF_create_note(static_cast<int>(rows.size()), rows.data(), at,
                                     NX_NOTE_ORIENTATION_HORIZONTAL, &t),
                  0);
        return t;
    }

    // A label (or GD&T symbol) of the rows, its leader at a position.
    tag_t label(const std::vector<std::string>& rows, bool gdt_symbol)
    {
        // There is room for two rows, so callers may pass at most two. The zero fill matters
        // because string::copy writes no terminator: copying at most NX_NOTE_ROW_SIZE - 1
        // characters leaves the last byte zero, and a longer row is cut.
        char buffer[2][NX_NOTE_ROW_SIZE] = {};
        for (size_t i = 0; i < rows.size(); ++i) rows[i].copy(buffer[i], NX_NOTE_ROW_SIZE - 1);
        const double at[3] = {4, 5, 0};
        // The leader is attached to a position, so the object structure is passed just as its init
        // call leaves it. The same point serves as text origin and as leader position.
        UF_DRF_object_s none;
        UF_DRF_init_object_structure(&none);
        const int n = static_cast<int>(rows.size());
        tag_t t = NULL_TAG;
        if (gdt_symbol)
            EXPECT_EQ(UF_DRF_create_gdt_symbol(n, buffer, at, NX_GDT_SYMBOL_LEADER_PLAIN,
                                               NX_LEADER_ATTACH_POSITION, &none, at,
                                               NX_GDT_SYMBOL_FRAME_CORNER_DEFAULT, &t),
                      0);
        else
            EXPECT_EQ(UF_DRF_create_label(n, buffer, at, NX_LEADER_ATTACH_POSITION, &none, at, &t),
                      0);
        return t;
    }

    // A horizontal dimension between two points, with the user text ("" none) and appended lines.
    tag_t dimension(const std::string& user, std::vector<std::string> appended)
    {
        UF_DRF_object_s first, second;
        // Both structures are initialised before their fields are set; the other way round, the
        // init could overwrite the tags and association values.
        UF_DRF_init_object_structure(&first);
        UF_DRF_init_object_structure(&second);
        first.object_tag = point(0, 0, 0);
        second.object_tag = point(30, 0, 0);
        first.object_assoc_type = second.object_assoc_type = NX_DRF_ASSOC_END_POINT;
        first.object_assoc_modifier = second.object_assoc_modifier = NX_DRF_END_FIRST;
        // The user text arrives as a const reference but the structure wants a writable pointer,
        // hence the local copy, which must outlive the create call.
        std::string u = user;
        std::vector<char*> lines;
        for (std::string& l : appended) lines.push_back(l.data());
        UF_DRF_text_s text;
        // An empty string is turned into a null pointer, so "" means that no user text is given
        // rather than a text of length zero. The appended lines follow the same rule, with a count
        // of 0 beside the null pointer.
        text.user_dim_text = user.empty() ? nullptr : u.data();
        text.lines_app_text = static_cast<int>(lines.size());
        text.appended_text = lines.empty() ? nullptr : lines.data();
        double origin[3] = {15, 10, 0};
        tag_t t = NULL_TAG;
        EXPECT_EQ(UF_DRF_create_horizontal_dim(&first, &second, &text, origin, &t), 0);
        return t;
    }
};

// The class is probed with dynamic_cast, which gives null for an object of another class, so one
// table can state both what an object is and what it is not.
TEST_F(Nx_Annotation_Classes_Test, GetGivesEachDraftingObjectTheClassOfItsKind)
{
    tag_t aid = NULL_TAG, pmi_dimension = NULL_TAG;
    // These two objects are made ahead of the table because its rows take their tags by value;
    // ASSERT stops the test before a row could hold an unmade tag.
    ASSERT_EQ(nx_create_pmi_object(UF_drafting_entity_type, 6, &aid), 0);
    ASSERT_EQ(nx_create_pmi_object(UF_dimension_type, 1, &pmi_dimension), 0);
    struct Case {
        const char* what;
        tag_t tag;
        bool annotation, dimension;
    };
    const Case cases[] = {
        {"note", note({"A"}), true, false},
        {"label", label({"L"}, false), true, false},
        {"GD&T symbol without a PMI", label({"G"}, true), true, false},
        {"drafting aid without data", aid, true, false},
        {"associative dimension", dimension("", {}), true, true},
        {"PMI dimension without data", pmi_dimension, true, true},
        {"point", point(1, 1, 1), false, false},
    };
    for (const Case& c : cases) {
        // The trace adds the row's name to a failure message; without it, a failure in the loop
        // would not tell which kind of object was wrong.
        SCOPED_TRACE(c.what);
        NXOpen::TaggedObject* o = NXOpen::NXObjectManager::Get(c.tag);
        ASSERT_NE(o, nullptr);
        EXPECT_NE(dynamic_cast<NXOpen::NXObject*>(o), nullptr);
        // Comparing the cast result with the flag checks presence and absence in one line. The
        // point row has false for both, so it must be an NXObject yet neither an Annotation nor a
        // Dimension, while the dimension rows must be both.
        EXPECT_EQ(dynamic_cast<A::Annotation*>(o) != nullptr, c.annotation);
        EXPECT_EQ(dynamic_cast<A::Dimension*>(o) != nullptr, c.dimension);
        // No row is expected to be a Gdt or a Pmi, not even the GD&T symbol or the PMI dimension:
        // lacking a PMI or its data, they get just the annotation or dimension class.
        EXPECT_EQ(dynamic_cast<A::Gdt*>(o), nullptr);
        EXPECT_EQ(dynamic_cast<A::Pmi*>(o), nullptr);
        // The same object for the same tag.
        EXPECT_EQ(NXOpen::NXObjectManager::Get(c.tag), o);
    }
}

// The expected values are nested: outer entries are components, inner ones the texts of a
// component. A note of two lines is one component with two texts, {{"FIRST", "SECOND"}}, while the
// assorted dimension is two components with one text each, {{"12.5"}, {"<$s>"}}.
TEST_F(Nx_Annotation_Classes_Test, TextComponentsAreTheTextsInTheOrderOfTheWalk)
{
    tag_t aid = NULL_TAG, assorted = NULL_TAG;
    ASSERT_EQ(nx_create_pmi_object(UF_drafting_entity_type, 6, &aid), 0);
    UF_DRF_assortpart_arc_t arcs;
    UF_DRF_assortpart_arrow_t arrows;
    UF_DRF_assortpart_line_t lines;
    UF_DRF_assortpart_text_t texts;
    UF_DRF_init_assortpart_arc(&arcs);
    UF_DRF_init_assortpart_arrow(&arrows);
    UF_DRF_init_assortpart_line(&lines);
    UF_DRF_init_assortpart_text(&texts);
    int flags[2] = {1, 1};
    // The array is sized for the two texts, NX_ASSORT_TEXT_VALUES doubles for each.
    double at[2 * NX_ASSORT_TEXT_VALUES] = {};
    // The texts are char arrays because the structure takes char pointers, to which C++ does not
    // let a string literal convert.
    char first[] = "12.5", second[] = "<$s>";
    char* strings[2] = {first, second};
    // The assignment replaces what the init call put in texts: a count of 2, then the arrays of
    // that length. Arcs, arrows and lines go in as initialised, so the texts are the one part
    // given content.
    texts = {2, flags, at, strings};
    ASSERT_EQ(UF_DRF_create_assortpart_dim(&arcs, &arrows, &lines, &texts, &assorted), 0);
    using Components = std::vector<std::vector<std::string>>;
    struct Case {
        const char* what;
        tag_t tag;
        Components expected;
    };
    // The drafting aid's {} means no components, which differs from one component without texts.
    // With appended lines the dimension has two components, the value's first and the lines'
    // second.
    const Case cases[] = {
        {"note of two lines", note({"FIRST", "SECOND"}), {{"FIRST", "SECOND"}}},
        {"label", label({"ROW 1", "ROW 2"}, false), {{"ROW 1", "ROW 2"}}},
        {"GD&T symbol", label({"<&70>A<&90>"}, true), {{"<&70>A<&90>"}}},
        // The value text is NX's own: its component has no text for it.
        {"dimension without texts", dimension("", {}), {{"<null>"}}},
        {"dimension with a user text", dimension("25 REF", {}), {{"25 REF"}}},
        {"dimension with appended lines",
         dimension("", {"2X", "TYP"}),
         {{"<null>"}, {"2X", "TYP"}}},
        {"assorted parts dimension", assorted, {{"12.5"}, {"<$s>"}}},
        {"drafting aid without data", aid, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(texts_of(c.tag), c.expected);
    }
}

// The data and its text component are fetched while the note exists and read after it is deleted,
// so the text must have been taken at creation and not be looked up again through the tag.
TEST_F(Nx_Annotation_Classes_Test, ComponentDataAreTakenWhenMadeAndStayValid)
{
    const tag_t n = note({"BEFORE"});
    A::AnnotationManager* manager =
        NXOpen::Session::GetSession()->Parts()->Display()->Annotations();
    A::ComponentData* first = manager->CreateComponentData(as<A::Annotation>(n));
    A::TextComponent* text = first->GetTextComponents().at(0);
    ASSERT_EQ(UF_OBJ_delete_object(n), 0);
    // What was made stays the caller's to read; a deleted annotation has no new data.
    ASSERT_EQ(text->GetText().size(), 1u);
    EXPECT_STREQ(text->GetText()[0].GetText(), "BEFORE");
    const tag_t other = note({"X"});
    // The class object is fetched while the note still exists, so that after the deletion there is
    // a non-null pointer to a dead annotation. That case gives NX_status_bad_tag, a null pointer
    // gives NX_status_null_argument.
    A::Annotation* annotation = as<A::Annotation>(other);
    ASSERT_EQ(UF_OBJ_delete_object(other), 0);
    EXPECT_EQ(code_of([&] { manager->CreateComponentData(annotation); }), NX_status_bad_tag);
    EXPECT_EQ(code_of([&] { manager->CreateComponentData(nullptr); }), NX_status_null_argument);
    // A default string holds null, not "", which is the distinction texts_of turns into "<null>".
    EXPECT_EQ(NXOpen::NXString().GetText(), nullptr);
}

TEST_F(Nx_Annotation_Classes_Test, InjectedFailuresAreThrownWithTheirCodes)
{
    const tag_t n = note({"A"});
    // These are the calls texts_of makes, in its order, so a fault in a later one is reached after
    // the earlier ones have succeeded.
    const char* methods[] = {
        "NXOpen::Annotations::AnnotationManager::CreateComponentData",
        "NXOpen::Annotations::ComponentData::GetTextComponents",
        "NXOpen::Annotations::TextComponent::GetText",
    };
    for (const char* method : methods) {
        SCOPED_TRACE(method);
        const std::string fault =
            std::string(method) + "=ifail:" + std::to_string(NX_status_bad_value) + "@1";
        ASSERT_EQ(nx_inject_faults(fault.c_str()), 0);
        // The exception is caught here by hand because its message is checked along with its code;
        // returning normally is recorded as a failure.
        try {
            texts_of(n);
            ADD_FAILURE() << "nothing thrown";
        } catch (const NXOpen::NXException& e) {
            EXPECT_EQ(e.ErrorCode(), NX_status_bad_value);
            EXPECT_FALSE(e.Message().empty());
        }
        // Clearing the faults in each round keeps one method's fault from reaching the next round
        // or the final read.
        nx_clear_faults();
    }
    // The same note reads normally once the faults are cleared, so the failed reads have not
    // damaged it.
    EXPECT_EQ(texts_of(n), (std::vector<std::vector<std::string>>{{"A"}}));
}

} // namespace
