// The section view labels looked up in a listing: either label found (the second asked only when
// the first is missing), the labelled line's value read past its separator and blanks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "nx/read/views/section_views.h"
#include "nx/write/utilities/listing_file.h"
#include "tests/nx/read/base_fixture.h"

namespace {

using namespace reader_base_test;

// Adds nothing of its own; the base supplies path() and write_file() for the listings.
class Section_Labels_Test : public Reader_Base_Test {};

TEST_F(Section_Labels_Test, TheSecondLabelIsAskedOnlyWhenTheFirstIsMissing)
{
    const struct {
        std::vector<int> answers;
        int expected;
        std::vector<std::string> asked;
    } cases[] = {
        {{1, 1}, 1, {SECTION_VIEW_LABEL_LIGHTWEIGHT}},
        {{0, 1}, 1, {SECTION_VIEW_LABEL_LIGHTWEIGHT, SECTION_VIEW_LABEL_INPUT}},
        {{0, 0}, 0, {SECTION_VIEW_LABEL_LIGHTWEIGHT, SECTION_VIEW_LABEL_INPUT}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> asked;
        const int found = section_view_labels_found([&](const char* label, std::string*) {
            asked.push_back(label);
            // The label was noted just above, so size() - 1 is the index of this call: the first
            // label gets answers[0], the second answers[1].
            return c.answers[asked.size() - 1];
        });
        EXPECT_EQ(found, c.expected);
        EXPECT_EQ(asked, c.asked);
    }
    // A lookup holding no function finds no label and is not called.
    EXPECT_EQ(section_view_labels_found(Section_Label_Lookup()), 0);
}

TEST_F(Section_Labels_Test, ALabelledLineGivesItsValuePastTheSeparatorAndBlanks)
{
    const struct {
        const char* what;
        std::string text;
        int found;
        std::string value;
    } cases[] = {
        {"a separator, blanks, a value", "Lightweight Section View:   SX@1\n", 1, "SX@1"},
        {"the second label alone", "Type : 60\nSECTION VIEW INPUT=\t Cut 2\n", 1, "Cut 2"},
        {"the line ends at the label", "SECTION VIEW INPUT\nName : next line\n", 1, ""},
        {"the file ends at the label", "Lightweight Section View", 1, ""},
        {"neither label", "Name    : Section B\n", 0, "unchanged"},
    };
    for (const auto& c : cases) {
        const std::string file = path("listing.lis");
        write_file("listing.lis", c.text);
        // A marker that no listing holds; still there at the end, it shows that no value was
        // taken.
        std::string value = "unchanged";
        const int found = section_view_labels_found([&](const char* label, std::string* v) {
            const int f = find_listing_value(file.c_str(), label, v);
            // Copied out on a hit only. In the second case the first label misses and leaves the
            // marker; the second label then matches, "=", the tab and the blank are skipped, and
            // "Cut 2" keeps its inner blank. A label that ends its line gives an empty value, not
            // text from the next line.
            if (f == 1) value = *v;
            return f;
        });
        EXPECT_EQ(found, c.found) << c.what;
        EXPECT_EQ(value, c.value) << c.what;
    }
}

} // namespace
