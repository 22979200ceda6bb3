// The attribute string builders until the note readers are built (no text, 0, the read status
// says strings were lost; no side text), and the control-code text of a surface finish string:
// before a '<', between '#' and '>', to the end without '>', hostile texts.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "gco/store/drafting_records.h"
#include "nx/read/notes/note_attribute_strings.h"
#include "platform/nx/nx_uf_labels.h"
#include "runtime/settings.h"

namespace {

// The answer as a string ("<null>" for none), the text freed.
std::string control_code(const char* text)
{
    char* out = get_control_code_text(text);
    if (out == nullptr) return "<null>";
    std::string s(out);
    std::free(out);
    return s;
}

} // namespace

TEST(ControlCodeText, LiteralBeforeTheCodeOrInsideIt)
{
    const std::string long_head(5000, 'h');
    struct Case {
        std::string text, want;
    } cases[] = {
        {"Ra<#a3.2>", "RaX"},                   // characters before the first '<'
        {"<#A12.5>", "A12.5X"},                 // after the first '#', before the first '>'
        {"<#a1.6", "a1.6X"},                    // no '>': to the end
        {"<#a>", "aX"},                         // the 'a' of the code is a character after '#'
        {"x<y><#a5>", "xX"},                    // the first '<' decides, not the coded one
        {"<q#z><#a9>", "zX"},                   // '#' and '>' are the first ones
        {"<>#<#a9>", "<null>"},                 // the first '>' is before the '#': nothing between
        {"<#a9#b>", "a9#bX"},                   // a later '#' is an ordinary character
        {"Ra 3.2", "<null>"},                   // no code at all
        {"<#b3.2>", "<null>"},                  // a code, but not "<#a" / "<#A"
        {"#a<", "<null>"},                      // "#a" without '<' before it
        {"", "<null>"},                         // empty
        {"<#a", "aX"},                          // the code alone
        {"<#", "<null>"},                       // cut short: neither code
        {long_head + "<#a1>", long_head + "X"}, // a long literal kept whole
    };
    for (const Case& c : cases) EXPECT_EQ(control_code(c.text.c_str()), c.want) << c.text;
    EXPECT_EQ(control_code(nullptr), "<null>");
}

TEST(AttributeStringBuilders, AddNoTextUntilBuiltAndSayStringsWereLost)
{
    using Plain = std::function<int(GCO_Dimension2*, const UF_PD_product_attribute_s*)>;
    const Plain builders[] = {add_pos0_3_attr_lines_to_dim2, add_composed_attr_string_to_dim2,
                              add_attribute_strings_to_dim2, add_pos3_attr_lines_to_dim2,
                              add_coded_attr_lines_to_dim2,  add_balloon_note_text_to_dim2,
                              add_all_attr_lines_to_dim2};
    char text[] = "S";
    char* strings[] = {text};
    UF_PD_titled_strings_s dat;
    dat.dat.num_strings = 1;
    dat.dat.strings = strings;
    UF_PD_product_attribute_s attribute;
    attribute.num_value_dats = 1;
    attribute.value_dats = &dat;
    GCO_Dimension2* record = create_dimension2(0);
    ASSERT_NE(record, nullptr);
    for (size_t i = 0; i < std::size(builders); ++i) {
        run_status.read_status = RUN_STATUS_OK;
        EXPECT_EQ(builders[i](record, &attribute), 0) << i;
        EXPECT_EQ(record->ntext, 0) << i;
        EXPECT_EQ(run_status.read_status, RUN_STATUS_FAILED) << i;
    }
    run_status.read_status = RUN_STATUS_OK;
    char stale[] = "stale";
    char* side = stale;
    EXPECT_EQ(add_product_def_attr_strings(record, &attribute, &side), 0);
    EXPECT_EQ(side, nullptr);
    EXPECT_EQ(record->ntext, 0);
    EXPECT_EQ(run_status.read_status, RUN_STATUS_FAILED);
    run_status.read_status = RUN_STATUS_OK;
    free_dimension2(&record);
}
