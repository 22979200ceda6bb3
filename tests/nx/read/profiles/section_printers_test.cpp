// The listing's lines: values, rows of values, objects named by their types, error lines.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "nx/read/profiles/section_dump.h"
#include "platform/nx/nx_session.h"
#include "tests/nx/read/profiles/section_dump_fixture.h"

namespace section_dump_test {
namespace {

// Pins the exact text of the section printers by capturing what they write through messages() and
// comparing whole strings, so spacing, line breaks and number formats all count. Value lines need
// no model, object lines need the block made first, and error lines are steered by injected NX
// faults, which have to be armed before the call they are meant to hit.
class Section_Printers_Test : public Section_Dump_Test {};

TEST_F(Section_Printers_Test, ValueLines)
{
    // One array serves the row cases; the two counts after it are rows, then values per row. With
    // 2, 3 the rows start at six[0] and six[3]; with 3, 2 at six[0], six[2] and six[4].
    const double six[6] = {1, 2, 3, 4.5, -5, 6.25};
    struct Case {
        const char* what;
        std::function<void()> print;
        const char* text;
    };
    // Any nonzero logical prints TRUE, here 7. The 14 characters of "&curve_data[6]" plus 3 for "
    // = " put its later rows 17 spaces in. With no rows, no values or no array, even the label is
    // left out.
    const Case cases[] = {
        {"int", [] { dump_int("n_curves", -3); }, "n_curves = -3\n"},
        {"double", [] { dump_double("tol", 0.0254); }, "tol = 0.025400\n"},
        {"true", [] { dump_logical("from_start", 7); }, "from_start = TRUE\n"},
        {"false", [] { dump_logical("from_start", 0); }, "from_start = FALSE\n"},
        {"string", [] { dump_string("name", "A b"); }, "name = \"A b\"\n"},
        {"null string", [] { dump_string("name", nullptr); }, "name = \"\"\n"},
        {"one row", [&] { dump_doubles("direction", six, 1, 3); },
         "direction = 1.000000, 2.000000, 3.000000\n"},
        // later rows under the first row's values: the label's 1 character + 3
        {"two rows", [&] { dump_doubles("p", six, 2, 3); },
         "p = 1.000000, 2.000000, 3.000000\n    4.500000, -5.000000, 6.250000\n"},
        {"three rows of two", [&] { dump_doubles("&curve_data[6]", six, 3, 2); },
         "&curve_data[6] = 1.000000, 2.000000\n"
         "                 3.000000, 4.500000\n"
         "                 -5.000000, 6.250000\n"},
        {"rows of no values", [&] { dump_doubles("knots", six, 2, 0); }, ""},
        {"no rows", [&] { dump_doubles("knots", six, 0, 3); }, ""},
        {"no values", [&] { dump_doubles("knots", nullptr, 1, 3); }, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(messages(c.print), c.text) << c.what;
}

TEST_F(Section_Printers_Test, ErrorLinesOfAFailedCall)
{
    // The injected text keeps the expected lines free of NX's own wording for code 7.
    ASSERT_EQ(nx_inject_faults("UF_get_fail_message=text:No such section@1"), 0);
    int status = 0;
    const std::string out =
        messages([&] { status = report_section_call_error("get_data", 42, "ask(s, &n)", 7); });
    EXPECT_EQ(status, 7);
    EXPECT_EQ(out, "*** ERROR code 7 at line 42 in get_data:\n+++  No such section\n ask(s, &n)\n");
    // status still holds 7 from the call above, so the 0 checked next proves that success is
    // returned too, not just silent.
    EXPECT_EQ(messages([&] { status = report_section_call_error("get_data", 42, "ask", 0); }), "");
    EXPECT_EQ(status, 0);
    // A status NX has no text for, and no texts from the caller: the lines still whole.
    ASSERT_EQ(nx_inject_faults("UF_get_fail_message=ifail:1@1"), 0);
    // Null texts print as empty ones, but the fixed parts stay: the "+++" line ends in two spaces
    // and the last line is a single space.
    EXPECT_EQ(messages([&] { report_section_call_error(nullptr, 3, nullptr, -9); }),
              "*** ERROR code -9 at line 3 in :\n+++  \n \n");
}

TEST_F(Section_Printers_Test, ObjectLinesNameTheType)
{
    make_block();
    struct Case {
        tag_t object;
        const char* name;
        int type;
        int subtype;
    };
    // The tags are copied here, so the block must already exist.
    const Case cases[] = {
        {edges_[0], "solid edge", UF_solid_type, UF_solid_edge_subtype},
        {faces_[0], "solid face", UF_solid_type, UF_solid_face_subtype},
        {body_, "solid body", UF_solid_type, UF_solid_body_subtype},
    };
    for (const Case& c : cases)
        EXPECT_EQ(messages([&] { dump_section_object("start_connector", c.object); }),
                  object_line("start_connector", c.object, c.name, c.type, c.subtype));
    EXPECT_EQ(messages([&] { dump_section_object("start_connector", NULL_TAG); }), "");
}

TEST_F(Section_Printers_Test, ObjectWhoseTypeCannotBeAsked)
{
    make_block();
    ASSERT_EQ(nx_inject_faults("UF_OBJ_ask_type_and_subtype=ifail:5@1;"
                               "UF_get_fail_message=text:Bad tag@1"),
              0);
    const std::string out = messages([&] { dump_section_object("output_object", edges_[1]); });
    // The line number before this tail moves whenever the reader's source is edited, so only the
    // start and the end of the output are compared. The object is still listed after the error,
    // with type and subtype 0.
    const std::string tail = " in dbio/src/UG/RD_UG/csol/get_section_data:\n+++  Bad tag\n "
                             "UF_OBJ_ask_type_and_subtype(object, &type, &subtype)\n" +
                             object_line("output_object", edges_[1], "Unknown type", 0, 0);
    EXPECT_EQ(out.rfind("*** ERROR code 5 at line ", 0), 0u) << out;
    // This must stop the test: with a shorter output the subtraction below would wrap around and
    // substr would throw.
    ASSERT_GE(out.size(), tail.size());
    EXPECT_EQ(out.substr(out.size() - tail.size()), tail) << out;
}

} // namespace
} // namespace section_dump_test
