// The text strings of a PMI annotation's text components: a note of two texts gives one
// component each, in order; no component k, no annotation and an NXException give none (the
// exception written).
#include <gtest/gtest.h>

#include <string>

#include "nx/read/pmi/annotation_walk.h"
#include "platform/nx/nx_uf.h"
#include "tests/nx/read/filter_fixture.h"

using reader_filter_test::has;
using reader_filter_test::Reader_Filter_Test;

namespace {

// Loads a small part from text held in memory, finds its note and reads the note back one text
// component at a time. The reader under test answers with the number of strings it found and hands
// over an array that the caller releases with the matching free call, passing the same count. Both
// tests start from note(), which also sets the display and work part.
class Text_Components : public Reader_Filter_Test {
protected:
    // A note of two texts, "FIRST" at (10, 20, 3) and "SECOND" at (10, 10, 3), in a part of its
    // own made the display and work part.
    tag_t note()
    {
        // Both note_text rows name the note through of=@2, and their order here is what the tests
        // see as components 0 and 1.
        const std::string text =
            "QPRT version=1\n"
            "part file_id=\"ann\" units=1 tolerance=0.01 modified=0 next_id=3 objects=1\n"
            "note id=2\n"
            "note_text of=@2 type=1 font=0 origin=10,20,3 size=2.5 height=3 gap=0.5 "
            "line_spacing=1 aspect=0.5 lines=\"FIRST\" angle=0\n"
            "note_text of=@2 type=1 font=0 origin=10,10,3 size=2.5 height=3 gap=0.5 "
            "line_spacing=1 aspect=0.5 lines=\"SECOND\" angle=0\n";
        tag_t part = NULL_TAG;
        std::string message;
        EXPECT_EQ(
            nx_load_part_text(text.data(), text.size(), path("ann.prt").c_str(), &part, &message),
            0)
            << message;
        EXPECT_EQ(UF_PART_set_display_part(part), 0);
        EXPECT_EQ(UF_ASSEM_set_work_part(part), 0);
        // Starting from NULL_TAG the cycle gives the first drafting entity; the part holds one
        // object, so a single call finds the note.
        tag_t n = NULL_TAG;
        EXPECT_EQ(UF_OBJ_cycle_objs_in_part(part, UF_drafting_entity_type, &n), 0);
        return n;
    }
};

TEST_F(Text_Components, EachTextOfANoteIsAComponentInOrder)
{
    const tag_t n = note();
    char** strings = nullptr;
    ASSERT_EQ(get_annotation_text_component_data(n, 0, &strings), 1);
    EXPECT_STREQ(strings[0], "FIRST");
    free_annotation_text_strings(&strings, 1);
    // Freeing also nulls the caller's pointer. The null check further down relies on this: it
    // shows that the refused indexes 2 and -1 stored nothing.
    EXPECT_EQ(strings, nullptr);
    ASSERT_EQ(get_annotation_text_component_data(n, 1, &strings), 1);
    EXPECT_STREQ(strings[0], "SECOND");
    free_annotation_text_strings(&strings, 1);
    EXPECT_EQ(get_annotation_text_component_data(n, 2, &strings), 0);
    EXPECT_EQ(get_annotation_text_component_data(n, -1, &strings), 0);
    EXPECT_EQ(strings, nullptr);
    EXPECT_EQ(get_annotation_text_component_data(NULL_TAG, 0, &strings), 0);
    EXPECT_EQ(get_annotation_text_component_data(n, 0, nullptr), 0);
    const tag_t l = line(0, 0, 0, 1, 0, 0);
    EXPECT_EQ(get_annotation_text_component_data(l, 0, &strings), 0) << "no annotation";
    free_annotation_text_strings(nullptr, 0);
}

TEST_F(Text_Components, AnExceptionIsWrittenAndNothingKept)
{
    const tag_t n = note();
    // Set only after note() has built the part, so the fault meets the reader's own first
    // CreateComponentData call.
    ASSERT_EQ(nx_inject_faults(
                  "NXOpen::Annotations::AnnotationManager::CreateComponentData=ifail:947004@1"),
              0);
    char** strings = nullptr;
    const std::string log =
        messages([&] { EXPECT_EQ(get_annotation_text_component_data(n, 0, &strings), 0); });
    EXPECT_TRUE(has(log, "NXException thrown in get_annotation_text_component_data for tag " +
                             std::to_string(n) + ", component index 0:\n"))
        << log;
    EXPECT_EQ(strings, nullptr);
}

} // namespace
