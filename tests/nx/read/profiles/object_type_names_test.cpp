// The names of object types: from the installation's header (the test installation's lines),
// the same whether read for each object or once a read, lines parsed within bounds.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "nx/read/profiles/object_type_names.h"
#include "nx/read/profiles/section_dump.h"
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf_listing.h"
#include "tests/nx/read/profiles/section_dump_fixture.h"

namespace section_dump_test {
namespace {

using reader_base_test::has;
using reader_base_test::occurrences;

// Where the reader looks under a base folder; tests that write their own header put it at this
// same path.
std::string header_of(const std::string& base)
{
    return base + "/ugopen/uf_object_types.h";
}

// Asks through the reader's own state: the header's names, or the finding that there is no header,
// are kept from the first name asked until reset_nx_reader_state. A test that changes the header
// or the base folder must reset before it can see the change here.
std::string name_of(int type, int subtype)
{
    std::string name;
    get_object_type_name(type, subtype, &name);
    return name;
}

class Object_Type_Names_Test : public Section_Dump_Test {};

TEST_F(Object_Type_Names_Test, NamesFromTheInstallationHeader)
{
    struct Case {
        int type;
        int subtype;
        const char* name;
    };
    // A subtype whose name begins with its type's stands by itself, as "solid edge" does;
    // otherwise the two are joined by a slash. An unlisted subtype falls back to the type's name,
    // and an unlisted type gives "Unknown type".
    const Case cases[] = {
        {UF_solid_type, UF_solid_edge_subtype, "solid edge"},
        {UF_solid_type, UF_solid_face_subtype, "solid face"},
        {UF_solid_type, UF_solid_body_subtype, "solid body"},
        {UF_solid_type, 7, "solid"},             // a subtype not listed: the type's
        {UF_line_type, 2, "line/infinite line"}, // not beginning with the type's name
        {UF_line_type, 0, "line normal"},
        {UF_conic_type, UF_conic_parabola_subtype, "conic parabola"},
        {UF_point_type, 0, "point"},
        {UF_sketch_type, 0, "sketch"}, // the next line names a type
        {UF_datum_plane_type, 0, "datum plane"},
        {999, 0, "Unknown type"},
    };
    const std::string header = header_of(test_installation());
    // Each pair is asked both through the reader's kept state and straight from the header file,
    // so the two ways are held to the same expected text.
    for (const Case& c : cases) {
        EXPECT_EQ(name_of(c.type, c.subtype), c.name) << c.type << "/" << c.subtype;
        EXPECT_EQ(object_type_name_from_header(header.c_str(), c.type, c.subtype), c.name)
            << c.type << "/" << c.subtype;
    }
}

TEST_F(Object_Type_Names_Test, SomeTypesAreNamedWithoutTheHeader)
{
    // The header names type 5 "circle open"; the listing calls every one an arc.
    EXPECT_EQ(name_of(UF_circle_type, 0), "arc");
    EXPECT_EQ(name_of(NX_LISTED_EXPRESSION_TYPE, 0), "expression");
    // The subtype plays no part here: 3 still gives the plain name.
    EXPECT_EQ(name_of(NX_LISTED_PART_TYPE, 3), "part");
}

// A header with the awkward lines: types listed twice, subtypes twice under one type, lines that
// do not parse, a value with a sign, a subtype whose name does not begin with its type's.
constexpr const char* AWKWARD_HEADER = "#define UF_solid_type 70\n"
                                       "#define UF_solid_body_subtype 0\n"
                                       "#define UF_face_subtype 2\n"
                                       "#define UF_solid_type_alias 70\n"
                                       "#define UF_solid_edge_subtype 3\n"
                                       "#define UF_x_type 71\n"
                                       "#define UF_x_a_subtype 0\n"
                                       "#define UF_x_b_subtype 0\n"
                                       "#define UF_x_c_subtype -4\n"
                                       " #define UF_bad_type 72\n"
                                       "#define UF_worse_type\n"
                                       "garbage 72\n"
                                       "#define UF_z_type 73 /* a comment */\n"
                                       "#define UF_z_only 1\r\n"
                                       "#define UF_w_type 74\n"
                                       "#define UF_subtype_of_w 5\n"
                                       "#define UF_x_type 75\n"
                                       "#define UF_x_late_subtype 9\n";

TEST_F(Object_Type_Names_Test, AwkwardLinesNamedAsTheHeaderReads)
{
    write_file("awkward.h", AWKWARD_HEADER);
    const std::string header = path("awkward.h");
    struct Case {
        int type;
        int subtype;
        const char* name;
    };
    // For 71/0 two lines give the value 0 and the first wins, so "x a" and not "x b". For 72/0 one
    // line starts with a blank, one has no value and one is no define, so the type stays unknown.
    // For 73/1 the name has no "_subtype" ending and still counts as a subtype of the type above
    // it, with the carriage return ignored.
    const Case cases[] = {
        {70, 2, "solid/face"},
        {70, 3, "solid"}, // listed under the second line of type 70, which names nothing
        {71, 0, "x a"},
        {71, -4, "x c"},
        {72, 0, "Unknown type"},
        {73, 1, "z only"},
        {74, 5, "w/subtype of w"},
        {75, 9, "x late"}, // type 75's own "x_type" line
    };
    const Nx_Object_Type_Names names = read_object_type_names(header.c_str());
    for (const Case& c : cases) {
        EXPECT_EQ(object_type_name_from_header(header.c_str(), c.type, c.subtype), c.name)
            << c.type << "/" << c.subtype;
        EXPECT_EQ(object_type_name_from_table(names, c.type, c.subtype), c.name)
            << c.type << "/" << c.subtype;
    }
}

// The names read once are the names read for each object, for every pair a header can hold.
TEST_F(Object_Type_Names_Test, TableGivesThePerObjectNames)
{
    write_file("awkward.h", AWKWARD_HEADER);
    for (const std::string& header : {header_of(test_installation()), path("awkward.h")}) {
        const Nx_Object_Type_Names names = read_object_type_names(header.c_str());
        // Without a header the comparison below would have no listed names to compare.
        ASSERT_TRUE(names.found);
        // The ranges reach past the awkward header's values on both sides (types 70 to 75,
        // subtypes -4 to 9), so unlisted pairs are compared too. ASSERT stops at the first
        // difference instead of reporting up to 3456 pairs for each header.
        for (int type = -5; type <= 210; ++type)
            for (int subtype = -5; subtype <= 10; ++subtype)
                ASSERT_EQ(object_type_name_from_table(names, type, subtype),
                          object_type_name_from_header(header.c_str(), type, subtype))
                    << header << " " << type << "/" << subtype;
    }
}

TEST_F(Object_Type_Names_Test, LongLinesSkippedWhole)
{
    // The length must be no less than the line's own: the subtraction is unsigned and would wrap
    // to a huge count.
    const auto padded = [](const std::string& line, std::size_t length) {
        return line + std::string(length - line.size(), ' ');
    };
    struct Case {
        const char* what;
        std::string first_line;
        std::string name;
    };
    // Each first line competes with the "solid" line written after it. The first line of a type
    // names it, so "solid" comes back just when the first line was skipped. Lengths leave out the
    // newline, and a name is measured after "UF_": 123 letters and "_type" make 128. The NUL case
    // gives its length, 23, because a string built from the bare literal would end at the NUL; the
    // reader is left with "#define UF_cut", which has no value.
    const Case cases[] = {
        {"395 characters: read", padded("#define UF_wrong_type 70", 395), "wrong"},
        {"396 characters: skipped", padded("#define UF_wrong_type 70", 396), "solid"},
        {"a long line's tail is not a line of its own",
         std::string(OBJECT_TYPE_LINE_MAX + 1, 'x') + "#define UF_tail_type 70", "solid"},
        {"a name of 128 characters", "#define UF_" + std::string(123, 'n') + "_type 70",
         std::string(123, 'n')},
        {"a name of 129 characters: skipped", "#define UF_" + std::string(124, 'n') + "_type 70",
         "solid"},
        {"what follows a NUL is not read", std::string("#define UF_cut\0_type 70", 23), "solid"},
    };
    for (const Case& c : cases) {
        write_file("long.h", c.first_line + "\n#define UF_solid_type 70\n");
        const std::string header = path("long.h");
        EXPECT_EQ(object_type_name_from_header(header.c_str(), 70, 0), c.name) << c.what;
        EXPECT_EQ(object_type_name_from_table(read_object_type_names(header.c_str()), 70, 0),
                  c.name)
            << c.what;
    }
}

TEST(Object_Type_Define_Parse, ParsesAsTheDefineFormatReads)
{
    struct Case {
        const char* line;
        bool parsed;
        const char* name;
        int value;
    };
    // Blanks between the parts may be missing or many, and text after the number is ignored, so
    // "12abc" gives 12. A value must fit an int: 2147483647 parses, one more does not. The lowest
    // int is written as a subtraction because 2147483648 is itself too large for an int literal.
    const Case cases[] = {
        {"#define UF_solid_type 70", true, "solid_type", 70},
        {"#define \t UF_x   -5 /* note */", true, "x", -5},
        {"#defineUF_x 1", true, "x", 1}, // the format's blank matches none
        {"#define UF_x +7", true, "x", 7},
        {"#define UF_x 12abc", true, "x", 12},
        {"#define UF_x 2147483647", true, "x", 2147483647},
        {"#define UF_x -2147483648", true, "x", -2147483647 - 1},
        {"#define UF_x 2147483648", false, "", 0},
        {"#define UF_x 99999999999999999999999", false, "", 0},
        {" #define UF_x 1", false, "", 0},
        {"#define UF_ 1", false, "", 0},
        {"#define UF_x", false, "", 0},
        {"#define UF_x y", false, "", 0},
        {"#define UF_x -", false, "", 0},
        {"#define XX_x 1", false, "", 0},
        {"#defin", false, "", 0},
        {"", false, "", 0},
    };
    for (const Case& c : cases) {
        Object_Type_Define define;
        EXPECT_EQ(parse_object_type_define(c.line, std::strlen(c.line), &define), c.parsed)
            << c.line;
        // What a failed parse leaves in the define is not checked, so the name and value in those
        // rows are placeholders.
        if (!c.parsed) continue;
        EXPECT_EQ(define.name, c.name) << c.line;
        EXPECT_EQ(define.value, c.value) << c.line;
    }
    // Only the given length is read: the same text cut before its value does not parse.
    Object_Type_Define define;
    // The text has 14 characters; 13 ends at the blank before the 1.
    EXPECT_FALSE(parse_object_type_define("#define UF_x 1", 13, &define));
}

// The header is read on the first name of a read; a new read reads it again.
class Object_Type_Names_Copy_Test : public Section_Dump_Test {
protected:
    // The base folder is the test's own, so that its header can be written, replaced or left out.
    std::string base_dir() const override { return dir_; }
    void write_header(const std::string& text)
    {
        std::filesystem::create_directories(dir_ + "/ugopen");
        // Opening truncates, so a second call replaces the header. The temporary stream closes at
        // the end of the statement, which puts the text on disk before the reader opens it.
        std::ofstream(header_of(dir_)) << text;
    }
};

TEST_F(Object_Type_Names_Copy_Test, HeaderReadOnceARead)
{
    write_header("#define UF_solid_type 70\n#define UF_solid_edge_subtype 3\n");
    EXPECT_EQ(name_of(70, 3), "solid edge");
    // The new text renames type 70 and drops its edge subtype, so a second reading would show in
    // either name asked below.
    write_header("#define UF_other_type 70\n");
    const std::string calls = journal_of([&] {
        EXPECT_EQ(name_of(70, 3), "solid edge");
        // This pair was not asked before, so the answer has to come from the kept header lines and
        // not from a remembered result.
        EXPECT_EQ(name_of(70, 0), "solid");
    });
    EXPECT_FALSE(has(calls, "UF_translate_variable")) << calls;
    EXPECT_FALSE(has(calls, "uc4575")) << calls;
    reset_nx_reader_state();
    // Subtype 3 is gone from the new header, which leaves the type's name alone.
    EXPECT_EQ(name_of(70, 3), "other");
}

TEST_F(Object_Type_Names_Copy_Test, MissingHeaderNamesNothing)
{
    std::string out = messages([&] {
        EXPECT_EQ(name_of(UF_solid_type, UF_solid_edge_subtype), "(uf_object_types.h not found)");
        // An arc is named without the header, so its absence changes nothing.
        EXPECT_EQ(name_of(UF_circle_type, 0), "arc");
    });
    EXPECT_EQ(out, ""); // only the names change
    // Nor is it looked for again in the read when the folder gains it.
    write_header("#define UF_solid_type 70\n");
    EXPECT_EQ(name_of(UF_solid_type, 0), "(uf_object_types.h not found)");
}

class Object_Type_Names_Unset_Test : public Section_Dump_Test {
protected:
    // The variable is changed while the session is stopped, so that the new session starts under
    // it; the reader's state is then dropped so the header is looked for again under the new base.
    void restart_with(const char* base)
    {
        nx_stop();
        if (base == nullptr)
            unsetenv("UGII_BASE_DIR");
        else
            setenv("UGII_BASE_DIR", base, 1);
        start();
        reset_nx_reader_state();
    }
};

// Unset or empty: no folder to look in (not a "ugopen" beside the current folder).
TEST_F(Object_Type_Names_Unset_Test, NoInstallationFolderNamesNothing)
{
    // This is where a path built from an empty base would lead once the current folder is dir_.
    // Such a lookup would find the header and answer "solid", failing the test.
    std::filesystem::create_directories(dir_ + "/ugopen");
    std::ofstream(header_of(dir_)) << "#define UF_solid_type 70\n";
    reader_base_test::Scoped_Current_Folder here(dir_);
    ASSERT_TRUE(here.entered());
    const std::size_t held = nx_allocated_count();
    // The cast gives both elements one type; a bare nullptr beside a string literal would leave
    // the list's type undeducible.
    for (const char* base : {static_cast<const char*>(nullptr), ""}) {
        restart_with(base);
        const std::string out = messages(
            [&] { EXPECT_EQ(name_of(UF_solid_type, 0), "(uf_object_types.h not found)"); });
        EXPECT_EQ(out, "");
        EXPECT_EQ(nx_allocated_count(), held);
    }
}

TEST_F(Object_Type_Names_Test, FailedPathCallsReported)
{
    struct Case {
        const char* name;
        const char* use;
        const char* call;
    };
    // The path is built in three calls: the variable is translated, "ugopen" is joined to it, then
    // the file name. The use number picks which call fails, so "2" lets the first uc4575 through
    // and fails the one that adds the file name.
    const Case cases[] = {
        {"UF_translate_variable", "1", "UF_translate_variable(\"UGII_BASE_DIR\", &base_dir)"},
        {"uc4575", "1", "uc4575(base_dir, 100, \"ugopen\", api_dir)"},
        {"uc4575", "2", "uc4575(api_dir, 0, \"uf_object_types.h\", uoth_file)"},
    };
    const std::size_t held = nx_allocated_count();
    for (const Case& c : cases) {
        reset_nx_reader_state(); // a new read looks for the header again
        // For the last case this reads "uc4575=ifail:", the status code, then "@2", followed by a
        // fault that makes the failure message "Bad path".
        const std::string faults = std::string(c.name) +
                                   "=ifail:" + std::to_string(NX_status_bad_value) + "@" + c.use +
                                   ";UF_get_fail_message=text:Bad path@1";
        ASSERT_EQ(nx_inject_faults(faults.c_str()), 0);
        const std::string out = messages([&] {
            EXPECT_EQ(name_of(UF_solid_type, 0), "(uf_object_types.h not found)");
            // The second name, asked with the failure already met, must give the same text without
            // a second report.
            EXPECT_EQ(name_of(UF_solid_type, 3), "(uf_object_types.h not found)");
        });
        // Cleared before the next case, so that a fault left unused cannot fire there.
        nx_clear_faults();
        const std::string head =
            "*** ERROR code " + std::to_string(NX_status_bad_value) + " at line ";
        // A match at position 0 means the report comes first in the output. The line number after
        // this head is left unchecked, so moving the reader's code does not break the test.
        EXPECT_EQ(out.rfind(head, 0), 0u) << out;
        EXPECT_TRUE(has(out, std::string(" in dbio/src/UG/RD_UG/csol/get_section_data:\n+++  "
                                         "Bad path\n ") +
                                 c.call + "\n"))
            << out;
        EXPECT_EQ(occurrences(out, "*** ERROR"), 1) << out; // once a read, not per name
        EXPECT_EQ(nx_allocated_count(), held) << c.call;    // the folder's text went back
    }
}

} // namespace
} // namespace section_dump_test
