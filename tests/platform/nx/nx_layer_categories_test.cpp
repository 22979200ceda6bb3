// Layer categories: made in the work part, asked with their name, description and 256 layer
// flags, kept after save and reopen, refused arguments changing nothing, damaged category records
// refusing the part; and the GD&T standard asked back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"
#include "tests/platform/nx/nx_fixture.h"

namespace {

// Drives layer categories from creation through asking, saving and loading, with layers given as
// plain numbers. mask_of() turns such a list into the flag array that category() passes to NX, and
// layers_of() turns the flags in an answer back into a list, so a test compares lists at both
// ends. Damage is tested on a small part text that loads as it stands and is then altered in one
// place for each case. The tolerance standard follows the same course of set, ask, save and
// reopen.
class NxLayerCategories : public Nx_Test {};

// A struct, since a bare array cannot be returned by value; the initializer clears every flag, so
// a layer nobody names is off.
struct Mask {
    logical flags[NX_LAYER_MAX] = {};
};

// Layers count from 1 and flags from 0: layer 1 sets flags[0] and layer 256 sets flags[255]. The
// numbers are not checked, so a caller must keep them within 1 to NX_LAYER_MAX or the write lands
// outside the array.
Mask mask_of(const std::vector<int>& layers)
{
    Mask m;
    for (int layer : layers) m.flags[layer - 1] = 1;
    return m;
}

// The layers whose flag the category's info sets.
std::vector<int> layers_of(const UF_LAYER_category_info_t& info)
{
    // Fills in ascending order whatever order the category was made with, so expected lists must
    // ascend too. A flag that is neither 0 nor 1 is reported as a failure with its layer.
    std::vector<int> layers;
    for (int layer = 1; layer <= NX_LAYER_MAX; ++layer)
        if (info.layer_mask[layer - 1] == 1)
            layers.push_back(layer);
        else
            EXPECT_EQ(info.layer_mask[layer - 1], 0) << layer;
    return layers;
}

// For categories that must succeed; refusals are tested on UF_LAYER_create_category itself. The
// name is shown on failure, as one test may make several.
tag_t category(const char* name, const char* description, const std::vector<int>& layers)
{
    const Mask m = mask_of(layers);
    tag_t tag = NULL_TAG;
    EXPECT_EQ(UF_LAYER_create_category(name, description, m.flags, &tag), 0) << name;
    return tag;
}

TEST_F(NxLayerCategories, TheInfoGivesNameDescriptionAndTheFirstAndLastLayers)
{
    new_part("categories.prt");
    // Layers 1 and 256 are the two ends of the mask, where an index off by one would show; 61 lies
    // between them.
    const tag_t datums = category("DATUMS", "planes and axes", {1, 61, 256});
    // Both texts are exactly as long as allowed, so the info must have room for the last character
    // and the terminator. The category has no layers, which is allowed.
    const std::string longest(NX_LAYER_CATEGORY_NAME_MAX, 'N');
    const std::string widest(NX_LAYER_CATEGORY_DESC_MAX, 'd');
    const tag_t full = category(longest.c_str(), widest.c_str(), {});
    UF_LAYER_category_info_t info;
    ASSERT_EQ(UF_LAYER_ask_category_info(datums, &info), 0);
    EXPECT_STREQ(info.name, "DATUMS");
    EXPECT_STREQ(info.descr, "planes and axes");
    EXPECT_EQ(layers_of(info), (std::vector<int>{1, 61, 256}));
    ASSERT_EQ(UF_LAYER_ask_category_info(full, &info), 0);
    EXPECT_EQ(std::string(info.name), longest);
    EXPECT_EQ(std::string(info.descr), widest);
    EXPECT_TRUE(layers_of(info).empty());
    int type = 0, subtype = -1;
    ASSERT_EQ(UF_OBJ_ask_type_and_subtype(datums, &type, &subtype), 0);
    EXPECT_EQ(type, UF_layer_category_type);
    tag_t cycled = NULL_TAG;
    ASSERT_EQ(
        UF_OBJ_cycle_objs_in_part(UF_PART_ask_display_part(), UF_layer_category_type, &cycled), 0);
    EXPECT_EQ(cycled, datums) << "categories cycle in creation order";
}

TEST_F(NxLayerCategories, CategoriesAreKeptAfterSaveAndReopen)
{
    new_part("kept.prt");
    category("SOLIDS", "", {10, 11});
    // The lambda lists every layer, so the saved record holds the longest layer list there can be;
    // the quotes in the description must come back unchanged.
    category("ALL", "every \"layer\"", [] {
        std::vector<int> all;
        for (int l = 1; l <= NX_LAYER_MAX; ++l) all.push_back(l);
        return all;
    }());
    ASSERT_EQ(UF_PART_save(), 0);
    ASSERT_EQ(UF_PART_close_all(), 0);
    tag_t part = NULL_TAG;
    UF_PART_load_status_t status;
    ASSERT_EQ(UF_PART_open(path("kept.prt").c_str(), &part, &status), 0);
    UF_PART_free_load_status(&status);
    std::vector<std::string> seen;
    tag_t c = NULL_TAG;
    // The tag found is passed back in to get the next one, and NULL_TAG marks the end. Creation
    // order therefore has to survive the save, as the list compared below is ordered.
    while (UF_OBJ_cycle_objs_in_part(part, UF_layer_category_type, &c) == 0 && c != NULL_TAG) {
        UF_LAYER_category_info_t info;
        ASSERT_EQ(UF_LAYER_ask_category_info(c, &info), 0);
        // Name, description and number of layers in one string: SOLIDS has an empty description
        // and two layers, hence "SOLIDS||2".
        seen.push_back(std::string(info.name) + "|" + info.descr + "|" +
                       std::to_string(layers_of(info).size()));
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"SOLIDS||2", "ALL|every \"layer\"|256"}));
}

TEST_F(NxLayerCategories, RefusedCategoriesChangeNothing)
{
    new_part("refused.prt");
    const tag_t kept = category("KEPT", "", {1});
    const tag_t p = point(0, 0, 0);
    const Mask m = mask_of({2});
    const std::string too_long(NX_LAYER_CATEGORY_NAME_MAX + 1, 'N');
    const std::string too_wide(NX_LAYER_CATEGORY_DESC_MAX + 1, 'd');
    // Starts as a tag that is not null, so the NULL_TAG found at the end must have been written by
    // a refused call.
    tag_t made = 5;
    UF_LAYER_category_info_t info;
    struct Case {
        const char* what;
        int status, expected;
    };
    // The calls run while this table is built, in the order written, and the loop below only
    // compares their results. KEPT has to exist by then for the taken name to be refused.
    const Case cases[] = {
        {"a null name", UF_LAYER_create_category(nullptr, "", m.flags, &made),
         NX_status_null_argument},
        {"a null description", UF_LAYER_create_category("A", nullptr, m.flags, &made),
         NX_status_null_argument},
        {"a null mask", UF_LAYER_create_category("A", "", nullptr, &made), NX_status_null_argument},
        {"a null tag", UF_LAYER_create_category("A", "", m.flags, nullptr),
         NX_status_null_argument},
        {"an empty name", UF_LAYER_create_category("", "", m.flags, &made), NX_status_bad_value},
        {"a name too long", UF_LAYER_create_category(too_long.c_str(), "", m.flags, &made),
         NX_status_bad_value},
        {"a description too long", UF_LAYER_create_category("A", too_wide.c_str(), m.flags, &made),
         NX_status_bad_value},
        {"a name taken", UF_LAYER_create_category("KEPT", "", m.flags, &made), NX_status_in_use},
        {"a null info", UF_LAYER_ask_category_info(kept, nullptr), NX_status_null_argument},
        {"not a category", UF_LAYER_ask_category_info(p, &info), NX_status_wrong_type},
        {"a stale tag", UF_LAYER_ask_category_info(0x7fffff, &info), NX_status_bad_tag},
    };
    for (const Case& c : cases) EXPECT_EQ(c.status, c.expected) << c.what;
    EXPECT_EQ(made, NULL_TAG) << "a refused create gives no tag";
    tag_t c = NULL_TAG;
    int n = 0;
    while (UF_OBJ_cycle_objs_in_part(UF_PART_ask_display_part(), UF_layer_category_type, &c) == 0 &&
           c != NULL_TAG)
        ++n;
    // Only KEPT is left: none of the refused calls made a category on the way.
    EXPECT_EQ(n, 1);
    ASSERT_EQ(UF_PART_close_all(), 0);
    // These arguments would be accepted with a part open, so the missing work part is the only
    // reason to refuse.
    EXPECT_EQ(UF_LAYER_create_category("A", "", m.flags, &made), NX_status_no_work_part);
    ASSERT_EQ(nx_inject_faults("UF_LAYER_ask_category_info=ifail:77@1"), 0);
    // The tag went with its closed part, yet the injected status comes back: a fault is answered
    // before the tag is looked up.
    EXPECT_EQ(UF_LAYER_ask_category_info(kept, &info), 77);
}

const std::string good_part =
    "QPRT version=1\n"
    "part file_id=\"c\" units=1 tolerance=0.0254 modified=0 next_id=3 "
    "objects=1\n"
    "layer_category id=2 name=\"DATUMS\" description=\"d\" layers=1,256\n";

TEST_F(NxLayerCategories, DamagedCategoryRecordsRefuseThePart)
{
    tag_t part = NULL_TAG;
    std::string message;
    // The unaltered text must load, or the refusals below would prove nothing about the altered
    // field.
    ASSERT_EQ(nx_load_part_text(good_part.data(), good_part.size(), "good.prt", &part, &message), 0)
        << message;
    // The cases below expect no display part, so this one has to be gone before them.
    ASSERT_EQ(UF_PART_close_all(), 0);
    // Swaps the first occurrence in a fresh copy, so cases do not build on each other. If the text
    // sought is absent, find gives npos and replace throws, so a case that no longer fits the
    // record cannot pass unnoticed.
    const auto replaced = [](const std::string& from, const std::string& to) {
        std::string t = good_part;
        t.replace(t.find(from), from.size(), to);
        return t;
    };
    // Raises the object count to 2 and puts another DATUMS in front of the original, so the count
    // agrees and only the repeated name is left to refuse.
    const std::string second =
        "objects=2\nlayer_category id=1 name=\"DATUMS\" description=\"\" layers=\n";
    struct Case {
        const char* what;
        std::string text;
        const char* message;
    };
    // Equal neighbours such as 5,5 fail like descending ones, so layers must strictly ascend. The
    // name with a NUL is built with its length of 6, as a plain literal would end after "DA".
    const Case cases[] = {
        {"layer 0", replaced("layers=1,256", "layers=0,256"), "line 3: bad category layer"},
        {"layer 257", replaced("layers=1,256", "layers=1,257"), "line 3: bad category layer"},
        {"layers not ascending", replaced("layers=1,256", "layers=256,1"),
         "line 3: bad layer category"},
        {"a layer twice", replaced("layers=1,256", "layers=5,5"), "line 3: bad layer category"},
        {"an empty name", replaced("name=\"DATUMS\"", "name=\"\""), "line 3: bad layer category"},
        {"a name too long", replaced("DATUMS", std::string(NX_LAYER_CATEGORY_NAME_MAX + 1, 'N')),
         "line 3: bad layer category"},
        {"a description too long",
         replaced("description=\"d\"",
                  "description=\"" + std::string(NX_LAYER_CATEGORY_DESC_MAX + 1, 'd') + "\""),
         "line 3: bad layer category"},
        {"a NUL in the name", replaced("DATUMS", std::string("DA\0UMS", 6)),
         "line 3: bad layer category"},
        {"a name twice", replaced("objects=1\n", second), "a second layer category of the name"},
        {"a field missing", replaced(" description=\"d\"", ""), "line 3: "},
    };
    for (const Case& c : cases) {
        message.clear();
        // Reset for each case, so the NULL_TAG expected below is written by that very load.
        part = 5;
        EXPECT_EQ(nx_load_part_text(c.text.data(), c.text.size(), "bad.prt", &part, &message),
                  NX_status_file_damaged)
            << c.what;
        EXPECT_EQ(part, NULL_TAG) << c.what;
        EXPECT_NE(message.find(c.message), std::string::npos) << c.what << ": " << message;
        EXPECT_EQ(UF_PART_ask_display_part(), NULL_TAG) << c.what;
    }
}

TEST_F(NxLayerCategories, TheToleranceStandardIsAskedBackAndKept)
{
    int standard = 0;
    EXPECT_EQ(UF_GDT_ask_tolerancing_standard(&standard), NX_status_no_work_part);
    new_part("gdt.prt");
    EXPECT_EQ(UF_GDT_ask_tolerancing_standard(nullptr), NX_status_null_argument);
    for (int s = NX_GDT_STANDARD_MIN; s <= NX_GDT_STANDARD_MAX; ++s) {
        ASSERT_EQ(UF_GDT_set_tolerancing_standard(s), 0);
        ASSERT_EQ(UF_GDT_ask_tolerancing_standard(&standard), 0);
        EXPECT_EQ(standard, s);
    }
    ASSERT_EQ(UF_GDT_set_tolerancing_standard(2), 0);
    ASSERT_EQ(UF_PART_save(), 0);
    ASSERT_EQ(UF_PART_close_all(), 0);
    tag_t part = NULL_TAG;
    UF_PART_load_status_t status;
    ASSERT_EQ(UF_PART_open(path("gdt.prt").c_str(), &part, &status), 0);
    UF_PART_free_load_status(&status);
    // Cleared so that the 2 has to come from the reopened part and not from the earlier question.
    standard = 0;
    ASSERT_EQ(UF_GDT_ask_tolerancing_standard(&standard), 0);
    EXPECT_EQ(standard, 2);
    ASSERT_EQ(nx_inject_faults("UF_GDT_ask_tolerancing_standard=ifail:77@1"), 0);
    standard = 9;
    EXPECT_EQ(UF_GDT_ask_tolerancing_standard(&standard), 77);
    // An injected failure leaves the caller's variable as it was.
    EXPECT_EQ(standard, 9);
}

} // namespace
