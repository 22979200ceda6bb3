/*
 * Checks the writer's small helpers by calling each one and comparing its result, and the exact
 * text it writes, with what is expected. Helpers that call NX or write messages run under the
 * Writer_Test fixture, whose messages() hands back the text written while a callable runs; the
 * name and exception tests need no session and use plain TEST. Where an answer depends on NX, such
 * as a closest colour or a failure text, the test asks NX for it first instead of hard-coding it.
 * Faults are injected before the call they are meant to hit.
 */
#include "nx/write/utilities/nx_write_utilities.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "gco/attributes/colour_attributes.h"
#include "gco/attributes/named_attributes.h"
#include "tests/nx/write/utilities/writer_fixture.h"

using writer_test::has;
using writer_test::Writer_Test;

namespace {

int colour_of(int kind, int value)
{
    // The start value matches none of the numeric colours expected below, so a mapping that left
    // its output unset would show up.
    int colour = -99;
    map_catia_colour(kind, value, &colour);
    return colour;
}

int closest(int packed)
{
    // Red is the high byte, blue the low one, each scaled to 0..1. For 126 (0x00007E) this gives
    // 0, 0 and about 0.494, so a small packed value is a dark blue.
    const double rgb[3] = {((packed >> 16) & 255) / 255.0, ((packed >> 8) & 255) / 255.0,
                           (packed & 255) / 255.0};
    int c = -1;
    EXPECT_EQ(UF_DISP_ask_closest_color(NX_COLOR_MODEL_RGB, rgb, NX_COLOR_MATCH_RGB_DISTANCE, &c),
              0);
    return c;
}

std::string sanitised(const char* text)
{
    // Sanitising works in place, so the literal is copied first.
    std::string s = text;
    sanitise_name(s);
    return s;
}

std::string part_sanitised(const char* text)
{
    // Exercises the overload that edits a char array in place. The text and its terminator must
    // fit in 64 bytes, since strcpy checks no length.
    char buffer[64];
    std::strcpy(buffer, text);
    sanitise_part_name(buffer);
    return buffer;
}

} // namespace

TEST_F(Writer_Test, CatiaColourCodesMapByTheTableEdges)
{
    // From 16 up, neighbouring entries with the same colour are the two ends of one range: 21 and
    // 27 both give 13, while 20 still gives 7 and 28 already gives 4. An edge moved by one code
    // therefore fails here.
    const struct {
        int code, nx;
    } cases[] = {{1, 7},   {2, 4},    {3, 2},    {4, 1},   {5, 6},    {6, 15},  {15, 15}, {16, 7},
                 {20, 7},  {21, 13},  {27, 13},  {28, 4},  {35, 4},   {36, 8},  {43, 8},  {44, 2},
                 {50, 2},  {51, 1},   {65, 1},   {66, 6},  {80, 6},   {81, 10}, {86, 10}, {87, 12},
                 {88, 12}, {89, 5},   {95, 5},   {96, 14}, {101, 14}, {102, 3}, {110, 3}, {111, 8},
                 {115, 8}, {116, 15}, {121, 15}, {122, 1}, {125, 1}};
    for (const auto& c : cases) EXPECT_EQ(colour_of(NX_COLOUR_KIND_CATIA, c.code), c.nx) << c.code;
}

TEST_F(Writer_Test, CatiaColourOutsideTheTableAndOtherKinds)
{
    // 126 and above are packed RGB values; 0 and below are not catered for.
    EXPECT_EQ(colour_of(NX_COLOUR_KIND_CATIA, 126), closest(126));
    EXPECT_EQ(colour_of(NX_COLOUR_KIND_CATIA, 0xFF0000), closest(0xFF0000));
    std::string out = messages([] { EXPECT_EQ(colour_of(NX_COLOUR_KIND_CATIA, 0), 7); });
    EXPECT_EQ(out, "CATIA colour code 0 not catered for\n");
    out = messages([] { EXPECT_EQ(colour_of(NX_COLOUR_KIND_CATIA, -4), 7); });
    EXPECT_EQ(out, "CATIA colour code -4 not catered for\n");
    // An NX colour is already in the target numbering and passes through unchanged.
    EXPECT_EQ(colour_of(NX_COLOUR_KIND_NX, 42), 42);
    EXPECT_EQ(colour_of(NX_COLOUR_KIND_RGB, 0x00FF00), closest(0x00FF00));
    EXPECT_EQ(colour_of(3, 5), NX_COLOUR_UNKNOWN_KIND);
}

TEST_F(Writer_Test, RgbColourWithoutAnAnswerFromNxIsSeven)
{
    // Makes the colour query fail, so the mapping has to fall back to 7 and report the packed
    // value in decimal: 0x102030 is 16 * 65536 + 32 * 256 + 48 = 1056816.
    ASSERT_EQ(nx_inject_faults("UF_DISP_ask_closest_color=ifail:947004@1"), 0);
    const std::string out = messages([] { EXPECT_EQ(colour_of(NX_COLOUR_KIND_RGB, 0x102030), 7); });
    EXPECT_TRUE(has(out, "Error obtaining UG colour from rgb value 1056816 \n")) << out;
}

TEST(NxWriterNames, SanitiseName)
{
    // Trailing blanks are dropped before inner ones turn into underscores, so "PART 1 " ends in 1
    // and not in an underscore. Letters, digits and # . - _ / survive, and the 40-character input
    // is cut to 30.
    const struct {
        const char *in, *out;
    } cases[] = {
        {"A B/C:D  ", "A_B/C_D"},
        {"PART 1 ", "PART_1"},
        {"a#b.c-d_e/f", "a#b.c-d_e/f"},
        {"x\ty(z)", "x_y_z_"},
        // A leading blank drops, and the rest of the name stays.
        {" LEAD NAME", "LEAD_NAME"},
        {"   ", ""},
        {"", ""},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcd", "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123"},
    };
    for (const auto& c : cases) EXPECT_EQ(sanitised(c.in), c.out) << '"' << c.in << '"';
}

TEST(NxWriterNames, SanitisePartName)
{
    EXPECT_EQ(part_sanitised("ABC#12"), "ABC_12");
    EXPECT_EQ(part_sanitised("a-b_c.d"), "a-b_c.d");
    // Part names follow different rules from object names: the slash is replaced, the inner blank
    // stays, and the trailing blank becomes an underscore instead of being dropped.
    EXPECT_EQ(part_sanitised("A/B C "), "A_B C_");
    EXPECT_EQ(part_sanitised(""), "");
    std::string s = "Detail/1";
    sanitise_part_name(s);
    EXPECT_EQ(s, "Detail_1");
}

TEST_F(Writer_Test, ReportUfFailureWritesNxTextAndPassesTheStatus)
{
    std::string out = messages([] { EXPECT_EQ(report_uf_failure("UF_X", 0), 0); });
    EXPECT_EQ(out, "");
    char text[UF_UI_MAX_STRING_BUFSIZE];
    ASSERT_EQ(UF_get_fail_message(NX_status_bad_tag, text), 0);
    // The status comes back unchanged, so callers can report and return in one expression.
    out = messages([] {
        EXPECT_EQ(report_uf_failure("UF_OBJ_delete_object", NX_status_bad_tag), NX_status_bad_tag);
    });
    EXPECT_EQ(out, std::string("ERROR : UF_OBJ_delete_object - ") + text + "\n");
    // A status NX has no text for: nothing written, the status passed on.
    out = messages([] { EXPECT_EQ(report_uf_failure("ctx", 123), 123); });
    EXPECT_EQ(out, "");
}

// The title and ZID ID appear for the two attribute statuses alone. A reserved title is an ERROR,
// several values only an INFO, and another failure gets the plain NX text.
TEST_F(Writer_Test, AttributeFailuresNameReservedAndExistingTitles)
{
    char reserved[UF_UI_MAX_STRING_BUFSIZE], exists[UF_UI_MAX_STRING_BUFSIZE],
        other[UF_UI_MAX_STRING_BUFSIZE];
    ASSERT_EQ(UF_get_fail_message(UF_ATTR_reserved_title, reserved), 0);
    ASSERT_EQ(UF_get_fail_message(UF_ATTR_several_values, exists), 0);
    ASSERT_EQ(UF_get_fail_message(NX_status_bad_value, other), 0);
    std::string out = messages([] {
        EXPECT_EQ(report_part_attr_failure_ug("ctx", UF_ATTR_reserved_title, "DB_PART_NO", 7),
                  UF_ATTR_reserved_title);
    });
    EXPECT_EQ(out, std::string("ERROR : ctx - ") + reserved +
                       "  DB_PART_NO is an NX reserved attribute title. ZID ID is 7\n");
    out = messages([] { report_part_attr_failure_ug("ctx", UF_ATTR_several_values, "T", 3); });
    EXPECT_EQ(out, std::string("INFO : ctx - ") + exists +
                       "  Attribute T already exist and may contain more than one item. ZID ID "
                       "is 3\n");
    out = messages([] { report_part_attr_failure_ug("ctx", NX_status_bad_value, "T", 3); });
    EXPECT_EQ(out, std::string("ERROR : ctx - ") + other + "\n");
    EXPECT_EQ(messages([] { report_part_attr_failure_ug("ctx", 0, "T", 3); }), "");
}

TEST(NxWriterExceptions, ExceptionLinesGoToTheStandardOutput)
{
    testing::internal::CaptureStdout();
    // This call puts "in" and the quotes around the routine name itself, whereas the next one
    // prints the phrase it is given, quotes included.
    report_nx_exception("create_datum_axis", "no part", 947007);
    report_unknown_exception("in 'create_datum_axis'");
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "ERROR : Exception thrown in 'create_datum_axis' - Message : no part Code : 947007\n"
              "ERROR : Unknown Exception thrown in 'create_datum_axis'\n");
}

TEST_F(Writer_Test, ObjectNamesFallBackToEnt)
{
    const double p[3] = {1, 2, 3};
    tag_t point = NULL_TAG;
    ASSERT_EQ(UF_CURVE_create_point(p, &point), 0);
    // The point has no name yet, so it gets ENT followed by its tag: tag 57 would give "ENT57",
    // length 5.
    set_ent_name_ug(point);
    char name[NX_OBJECT_NAME_BUFFER];
    int length = -1;
    ask_ent_name_ug(point, name, &length);
    EXPECT_EQ(std::string(name), "ENT" + std::to_string(point));
    EXPECT_EQ(length, static_cast<int>(std::strlen(name)));
    // For a tag that should have no object, the earlier name and length must be overwritten with
    // an empty string and 0, not left standing.
    ask_ent_name_ug(point + 1000, name, &length);
    EXPECT_EQ(std::string(name), "");
    EXPECT_EQ(length, 0);
}

TEST_F(Writer_Test, BrepFaceColourIsTheCommonValue)
{
    // Builds a one-shell brep: nfaces holds one count per shell, so a single entry, and faceid
    // lists the face ids. calloc leaves the remaining fields zero.
    const auto brep_of = [&](const std::vector<int>& faces) {
        auto* b = static_cast<GCO_Brep*>(std::calloc(1, sizeof(GCO_Brep)));
        b->record_type = GCO_BREP;
        b->nshells = 1;
        b->nfaces = static_cast<int32_t*>(std::calloc(1, sizeof(int32_t)));
        b->nfaces[0] = static_cast<int32_t>(faces.size());
        b->faceid = static_cast<int32_t*>(std::calloc(faces.size(), sizeof(int32_t)));
        for (size_t i = 0; i < faces.size(); ++i) b->faceid[i] = faces[i];
        return add(GCO_BREP, b);
    };
    const int f1 = add(GCO_FACE, nullptr), f2 = add(GCO_FACE, nullptr), f3 = add(GCO_FACE, nullptr);
    ASSERT_EQ(add_colour_attribute_k_u(slots(), f1, NX_COLOUR_KIND_CATIA, 3, 'k'), 0);
    ASSERT_EQ(add_colour_attribute_k_u(slots(), f2, NX_COLOUR_KIND_NX, 3, 'k'), 0);
    ASSERT_EQ(add_colour_attribute_k_u(slots(), f3, NX_COLOUR_KIND_CATIA, 4, 'k'), 0);
    // The first pair shares value 3 under different kinds, the second shares the kind but has
    // values 3 and 4.
    const int same = brep_of({f1, f2}), differ = brep_of({f1, f3});
    const int f4 = add(GCO_FACE, nullptr);
    const int uncoloured = brep_of({f1, f4});
    int kind = 0, value = 0;
    EXPECT_EQ(brep_face_colour(&block_, same, &kind, &value), 0);
    EXPECT_EQ(kind, NX_COLOUR_KIND_CATIA); // the first face's kind: only values are compared
    EXPECT_EQ(value, 3);
    // Kind and value still hold the previous answer here, so the -1 checks prove that a failed
    // lookup resets both.
    EXPECT_EQ(brep_face_colour(&block_, differ, &kind, &value), -1);
    EXPECT_EQ(kind, -1);
    EXPECT_EQ(value, -1);
    EXPECT_EQ(brep_face_colour(&block_, uncoloured, &kind, &value), -1);
    // An id past the end of the block answers -1 like a brep without a common colour.
    EXPECT_EQ(brep_face_colour(&block_, block_.num_ents + 5, &kind, &value), -1);
}

TEST_F(Writer_Test, DimensionWidthSetsEveryThirdDensityPreference)
{
    int before[NX_DRF_INTEGER_PREFERENCES];
    double reals[NX_DRF_REAL_PREFERENCES];
    char r[NX_DRF_SYMBOL_BUFSIZE], d[NX_DRF_SYMBOL_BUFSIZE];
    ASSERT_EQ(UF_DRF_ask_preferences(before, reals, r, d), 0);
    EXPECT_EQ(set_dim_width_prefs_ug(5), 0);
    int after[NX_DRF_INTEGER_PREFERENCES];
    ASSERT_EQ(UF_DRF_ask_preferences(after, reals, r, d), 0);
    // Two runs in steps of three, 43 to 58 and 80 to 89. Each of these must hold the width plus
    // one, 5 becoming 6, and every other preference must keep the value read beforehand.
    const int set[] = {43, 46, 49, 52, 55, 58, 80, 83, 86, 89};
    for (int i = 0; i < NX_DRF_INTEGER_PREFERENCES; ++i) {
        const bool expected = std::find(std::begin(set), std::end(set), i) != std::end(set);
        EXPECT_EQ(after[i], expected ? 6 : before[i]) << i;
    }
    set_env("KWL_DEBUG", "1");
    // The debug line shows the width as passed in, 1, not the stored value.
    const std::string out = messages([] { set_dim_width_prefs_ug(1); });
    EXPECT_TRUE(has(out, "<INFO> - Dim2 width set to 1\n")) << out;
}

TEST_F(Writer_Test, DimensionWidthReportsAFailedPreferenceCall)
{
    // The fault hits the call that writes the preferences, not the one that reads them. Its status
    // must come back as the result, and only the fixed start of the message is compared.
    ASSERT_EQ(nx_inject_faults("UF_DRF_set_preferences=ifail:947004@1"), 0);
    std::string out;
    out = messages([] { EXPECT_EQ(set_dim_width_prefs_ug(2), 947004); });
    EXPECT_TRUE(has(out, "ERROR : UF_DRF_set_preferences - ")) << out;
}
