// The preference dump against a dump written out by hand (every number, name, value and value
// name, colour names from NX, values outside their list), its screen and info channels, the
// defaults that cannot be read, an object's preferences, and the two single preferences.
#include "nx/write/drafting/drf_preferences.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_drafting_objects.h"
#include "platform/nx/nx_uf_sket.h"
#include "tests/nx/write/utilities/writer_fixture.h"

namespace {

using quillon_test::stdout_of;
using writer_test::has;
using writer_test::Writer_Test;

// The integer preferences of the hand-written dump, MPI 1 to 95: the highest value of most
// lists, values outside them, named and unnamed colours.
constexpr int dump_integers[DRF_DUMP_INTEGERS] = {
    3,   2, 4,   4,  5, 6,   11, 4,  5, 5, 3,  5,   3,  5,  4,  4, 2,  4,   4, 5, 4,   3,  23, 24,
    25,  2, 27,  28, 3, 0,   9,  8,  4, 0, 1,  2,   -1, 6,  2,  1, 3,  1,   7, 2, 500, 6,  1,  36,
    5,   3, 186, 4,  4, 211, 3,  2,  6, 2, 1,  181, 1,  3,  31, 8, 2,  216, 1, 0, 3,   2,  7,  2,
    215, 1, 1,   -1, 2, 2,   7,  80, 3, 1, 83, 1,   1,  86, 2,  1, 89, 3,   1, 0, 10,  94, 1};
// Where a line's value begins: "MPI[nn] ", the name in 40 columns, " = ".
constexpr size_t VALUE_COLUMN = 8 + 40 + 3;
// Past the dump: never printed.
constexpr int UNPRINTED_INTEGER = 777;
constexpr double UNPRINTED_REAL = 999.25;

// MPR n is n + 0.5 but for a few that show %g's forms: a negative fraction, an exponent, whole
// numbers and zero.
struct Shown_Real {
    int number;
    double value;
};
constexpr Shown_Real shown_reals[] = {{2, -0.01},   {3, 1e-7}, {4, 45},
                                      {5, 1234567}, {6, 0},    {10, 0.125}};

double dump_real(int n)
{
    for (const Shown_Real& r : shown_reals)
        if (r.number == n) return r.value;
    return n + 0.5;
}

std::string fixture_text(const char* name)
{
    std::ifstream in(std::string(QUILLON_FIXTURES) + "/nx/" + name, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// The text without its lines that begin with the prefix.
std::string without_lines(const std::string& text, const std::string& prefix)
{
    std::istringstream in(text);
    std::string line, out;
    while (std::getline(in, line))
        if (line.rfind(prefix, 0) != 0) out += line + "\n";
    return out;
}

// The dump's line of MPI n (without its newline), "" when there is none.
std::string mpi_line(const std::string& text, int n)
{
    char start[16];
    std::snprintf(start, sizeof start, "MPI[%2d] ", n);
    const size_t at = text.find(start);
    if (at == std::string::npos) return "";
    return text.substr(at, text.find('\n', at) - at);
}

class Drf_Preferences_Test : public Writer_Test {
protected:
    // The part's preferences changed by the call.
    template <class Change>
    static void change_defaults(Change change)
    {
        Drf_Preference_Arrays p;
        ASSERT_EQ(ask_drf_preferences(NULL_TAG, &p), 0);
        change(p);
        ASSERT_EQ(set_drf_preferences(NULL_TAG, p), 0);
    }

    static void set_dump_values()
    {
        change_defaults([](Drf_Preference_Arrays& p) {
            for (int i = 0; i < NX_DRF_INTEGER_PREFERENCES; ++i)
                p.integers[i] = i < DRF_DUMP_INTEGERS ? dump_integers[i] : UNPRINTED_INTEGER;
            for (int i = 0; i < NX_DRF_REAL_PREFERENCES; ++i)
                p.reals[i] = i < DRF_DUMP_REALS ? dump_real(i + 1) : UNPRINTED_REAL;
        });
    }

    struct Dump {
        int result = 0;
        std::string text;   // the progress file
        std::string screen; // the standard output
    };
    Dump dump(tag_t object, int screen, int gco_id = 7)
    {
        Dump d;
        d.screen = stdout_of([&] {
            d.text = messages([&] { d.result = print_drf_preferences(gco_id, object, screen); });
        });
        return d;
    }

    // A sketch dimension of the work part, made with the preferences then in force.
    static tag_t sketch_dimension()
    {
        char name[UF_OBJ_NAME_BUFSIZE] = "SKETCH_1";
        tag_t sketch = NULL_TAG, placed = NULL_TAG;
        EXPECT_EQ(UF_SKET_initialize_sketch(name, &sketch), 0);
        double matrix[9] = {1, 0, 0, 0, 1, 0, 0, 0, 0};
        EXPECT_EQ(UF_SKET_create_sketch(name, UF_SKET_ON_MATRIX, matrix, nullptr, nullptr,
                                        NX_SKET_PLANE_AS_MATRIX, &placed),
                  0);
        UF_CURVE_line_t l;
        l.end_point[0] = 10;
        tag_t line = NULL_TAG;
        EXPECT_EQ(UF_CURVE_create_line(&l, &line), 0);
        EXPECT_EQ(UF_SKET_add_objects(sketch, 1, &line), 0);
        UF_SKET_dim_object_t end;
        end.object_tag = line;
        double origin[3] = {5, 1, 0};
        tag_t dimension = NULL_TAG;
        EXPECT_EQ(UF_SKET_create_dimensional_constraint(sketch, UF_SKET_parallel_dim, 1, &end,
                                                        origin, &dimension),
                  0);
        EXPECT_EQ(UF_SKET_terminate_sketch(), 0);
        return dimension;
    }

    // An empty assorted parts dimension (or drafting aid) of the work part, made with the
    // preferences then in force.
    static tag_t assorted_object(bool aid = false)
    {
        UF_DRF_assortpart_arc_t arcs;
        UF_DRF_assortpart_arrow_t arrows;
        UF_DRF_assortpart_line_t lines;
        UF_DRF_assortpart_text_t texts;
        tag_t made = NULL_TAG;
        EXPECT_EQ(aid ? UF_DRF_create_assortpart_aid(&arcs, &arrows, &lines, &texts, &made)
                      : UF_DRF_create_assortpart_dim(&arcs, &arrows, &lines, &texts, &made),
                  0);
        return made;
    }

    static int default_integer(int number)
    {
        Drf_Preference_Arrays p;
        EXPECT_EQ(ask_drf_preferences(NULL_TAG, &p), 0);
        return p.integers[drf_index(number)];
    }

    static std::string nx_text(int status)
    {
        char text[UF_UI_MAX_STRING_BUFSIZE];
        EXPECT_EQ(UF_get_fail_message(status, text), 0);
        return text;
    }
};

} // namespace

// Every line of the dump as written out by hand, on the info channel; the colour names NX hands
// out all go back.
TEST_F(Drf_Preferences_Test, TheDumpMatchesTheHandWrittenOne)
{
    set_dump_values();
    const size_t allocated = nx_allocated_count();
    const Dump d = dump(NULL_TAG, 0);
    EXPECT_EQ(d.result, 0);
    EXPECT_EQ(d.text, fixture_text("drafting_preferences_dump.txt"));
    EXPECT_EQ(d.screen, "");
    EXPECT_EQ(nx_allocated_count(), allocated);
    EXPECT_EQ(run_status.write_status, 0);
}

// The screen flag: every line of the dump on the standard output, only NX's failure lines in
// the progress file. With the info channel off the value names stay off with their lines.
TEST_F(Drf_Preferences_Test, TheScreenFlagAndTheInfoChannelCarryTheWholeLine)
{
    set_dump_values();
    const std::string expected = fixture_text("drafting_preferences_dump.txt");
    const std::string errors =
        "ERROR : Getting UG colour name - " + nx_text(NX_status_bad_value) + "\n";
    Dump d = dump(NULL_TAG, 1);
    EXPECT_EQ(d.result, 0);
    EXPECT_EQ(d.screen, without_lines(expected, "ERROR : "));
    EXPECT_EQ(d.text, errors + errors);

    progress_log.info_on = 0;
    d = dump(NULL_TAG, 0);
    EXPECT_EQ(d.result, 0);
    EXPECT_EQ(d.text, errors + errors);
    EXPECT_EQ(d.screen, "");
}

// Each value-name list walked from below its lowest value to above its highest, on one entry
// that uses it.
TEST_F(Drf_Preferences_Test, EveryValueNameOfEveryList)
{
    struct Row {
        int mpi;
        int lowest;
        std::vector<const char*> names;
    };
    const Row rows[] = {
        {1, 1, {"Automatic", "Manual,Arrows In", "Manual,Arrows Out"}},
        {2, 1, {"Leader From Left", "Leader From Right"}},
        {3, 1, {"Display Both", "Display First", "Display second", "No Extension Lines"}},
        {7,
         1,
         {"No Tolerance", "Limit,1 Line", "Limit,2 Lines", "Bilateral,1 Line", "Bilateral,2 lines",
          "Unilateral,Above", "Unilateral,Below", "Basic", "Reference", "Limit,Larger First",
          "Limit,Larger Below"}},
        {8,
         1,
         {"Only Automatic Text", "Automatic Text,Appended", "Only Manual Text",
          "Manual Text,Appended"}},
        {9, 1, {"Below", "After", "Above", "Before", "Before and After"}},
        {10, 1, {"Horizontal", "Aligned", "Over Dimension Line", "By Angle", "Perpendicular"}},
        {11, 1, {"Left", "Centre", "Right"}},
        {12, 1, {"Below", "After", "Above", "Before", "Omitted"}},
        {13, 1, {"Below", "After", "Above"}},
        {14,
         1,
         {"Millimetres", "Metres", "Inches", "Architect Feet/Inches", "Engineer Feet/Inches"}},
        {15,
         1,
         {"Decimal", "2/3 Size Common Fractions", "3/4 Size Common Fractions",
          "Full Size Common Fractions"}},
        {16,
         1,
         {"Fractional Degrees", "Whole Degrees", "Degrees,Minutes", "Degrees,Minutes,Seconds"}},
        {17, 1, {"Period", "Comma"}},
        {18, 1, {"R", "RAD", "User Defined", "Special"}},
        {19, 1, {"DIA", "DIA Sym", "User Defined", "Spherical"}},
        {20, 1, {"Below", "After", "Above", "Before", "Non-dual"}},
        {26, 1, {"Related", "Independent"}},
        {29, 1, {"Normal", "Heavy", "Thin"}},
        {30, 1, {"Closed", "Open", "Arch Cross", "Dot", "Origin Sym", "None"}},
        {31,
         1,
         {"Top Left", "Top Centre", "Top Right", "Mid Left", "Mid Centre", "Mid Right",
          "Bottom Left", "Bottom Centre", "Bottom Right"}},
        {32,
         1,
         {"Iron/General Use", "Steel", "Brass/Copper", "Rubber/Plastic", "Refractory",
          "Marble/Slate/Glass", "Lead", "Aluminium/Magnesium"}},
        {33, 1, {"Display Both", "Display Only First", "Display Only Second", "No Arrows"}},
        {34, 0, {"No Display", "Display"}},
        {39, 1, {"Yes", "No"}},
        {41, 1, {"Top", "Middle", "Bottom"}},
        {43,
         1,
         {"Solid", "Dashed", "Phantom", "Centre Line", "Dotted", "Long Dashed", "Dotted Dashed"}},
        {91, 0, {"Do not suppress trailing zeros", "Suppress trailing zeros"}},
        {92, 0, {"No Line Between Arrows", "Line Between Arrows"}},
        {93,
         1,
         {"Cork/Felt/Fibre", "Sound Insulation", "Concrete", "Earth", "Rock", "Sand", "Liquids",
          "Wood Across Grain", "Wood Along Grain", "Solid Fill"}},
        {95, 0, {"Extension lines can flip", "Extension lines cannot flip"}},
    };
    for (const Row& r : rows) {
        const int past = r.lowest + static_cast<int>(r.names.size());
        for (int v = r.lowest - 1; v <= past; ++v) {
            change_defaults([&](Drf_Preference_Arrays& p) { p.integers[drf_index(r.mpi)] = v; });
            const std::string line = mpi_line(dump(NULL_TAG, 0).text, r.mpi);
            const bool in_list = v >= r.lowest && v < past;
            const std::string name =
                in_list ? r.names[static_cast<size_t>(v - r.lowest)] : "Error - value out of range";
            char value[8];
            std::snprintf(value, sizeof value, "%3d", v);
            EXPECT_EQ(line.substr(line.size() < VALUE_COLUMN ? 0 : VALUE_COLUMN),
                      std::string(value) + " - " + name)
                << "MPI " << r.mpi << " = " << v << ": " << line;
        }
    }
}

// The colour name is NX's own at the time of the dump; a colour NX cannot name (here because
// the call fails) is "Invalid Colour" after NX's failure line.
TEST_F(Drf_Preferences_Test, ColourNamesComeFromNx)
{
    change_defaults([](Drf_Preference_Arrays& p) { p.integers[drf_index(42)] = 1; });
    const double rgb[3] = {1, 1, 1};
    ASSERT_EQ(UF_DISP_set_color(1, NX_COLOR_MODEL_RGB, "Chalk", rgb), 0);
    EXPECT_EQ(mpi_line(dump(NULL_TAG, 0).text, 42),
              "MPI[42] Extension Line 1 Colour                  =   1 - Chalk");

    ASSERT_EQ(nx_inject_faults("UF_DISP_ask_color=ifail:947004@1"), 0);
    const std::string text = dump(NULL_TAG, 0).text;
    nx_clear_faults();
    EXPECT_EQ(mpi_line(text, 42),
              "MPI[42] Extension Line 1 Colour                  =   1 - Invalid Colour");
    EXPECT_TRUE(has(text, "ERROR : Getting UG colour name - " + nx_text(NX_status_bad_value) +
                              "\nMPI[42] "))
        << text;
}

// Defaults that cannot be read: the error line with the gco id, the write status, -1, no dump.
TEST_F(Drf_Preferences_Test, UnreadableDefaultsStopTheDump)
{
    ASSERT_EQ(nx_inject_faults("UF_DRF_ask_preferences=ifail:947004@1"), 0);
    const Dump d = dump(NULL_TAG, 0, 31);
    nx_clear_faults();
    EXPECT_EQ(d.result, -1);
    EXPECT_EQ(d.text, "Error in getting default drafting parameters for dimension 31\n");
    EXPECT_EQ(d.screen, "");
    EXPECT_EQ(run_status.write_status, 1);
}

// An object's dump is of the preferences it keeps (a dimension, a drafting aid, a sketch
// dimension), not the part's; an object that keeps none prints NX's failure line and no dump,
// and leaves the write status alone.
TEST_F(Drf_Preferences_Test, AnObjectsDumpIsOfItsOwnPreferences)
{
    set_dump_values();
    const tag_t objects[] = {assorted_object(), assorted_object(true), sketch_dimension()};
    change_defaults([](Drf_Preference_Arrays& p) {
        p.integers[drf_index(1)] = 1;
        p.reals[drf_index(MPR_STUB_SIZE)] = 8;
    });
    for (tag_t object : objects) {
        const Dump d = dump(object, 0);
        EXPECT_EQ(d.result, 0) << object;
        EXPECT_EQ(d.text, fixture_text("drafting_preferences_dump.txt")) << object;
    }

    UF_CURVE_line_t l;
    l.end_point[1] = 4;
    tag_t line = NULL_TAG;
    ASSERT_EQ(UF_CURVE_create_line(&l, &line), 0);
    const Dump none = dump(line, 0);
    EXPECT_EQ(none.result, -1);
    EXPECT_EQ(none.text,
              "ERROR : UF_DRF_ask_object_preferences - " + nx_text(NX_status_wrong_type) + "\n");
    EXPECT_EQ(run_status.write_status, 0);
}

// MPI 39: the default read as it is; an object's left alone for values other than 1 and 2 and
// for its own value; a failed read -1 after NX's failure line.
TEST_F(Drf_Preferences_Test, RadiusCentrePreferenceReadsAndLeavesAlone)
{
    change_defaults(
        [](Drf_Preference_Arrays& p) { p.integers[drf_index(MPI_RADIUS_TO_CENTRE)] = MPI_NO; });
    EXPECT_EQ(radius_centre_pref_ug(NULL_TAG, MPI_YES), MPI_NO) << "the default is only read";
    EXPECT_EQ(default_integer(MPI_RADIUS_TO_CENTRE), MPI_NO);

    const tag_t dimension = assorted_object();
    change_defaults(
        [](Drf_Preference_Arrays& p) { p.integers[drf_index(MPI_RADIUS_TO_CENTRE)] = MPI_YES; });
    nx_journal_clear();
    for (int value : {-1, 3, 0, MPI_NO}) {
        EXPECT_EQ(
            messages([&] { EXPECT_EQ(radius_centre_pref_ug(dimension, value), MPI_NO) << value; }),
            "");
    }
    EXPECT_FALSE(has(nx_journal_text(), "UF_DRF_set_object_preferences")) << "nothing written";
    EXPECT_EQ(mpi_line(dump(dimension, 0).text, MPI_RADIUS_TO_CENTRE),
              "MPI[39] Radius Dimension Display- To Arc Centre  =   2 - No");

    for (tag_t object : {NULL_TAG, dimension}) {
        ASSERT_EQ(nx_inject_faults(object == NULL_TAG
                                       ? "UF_DRF_ask_preferences=ifail:947004@1"
                                       : "UF_DRF_ask_object_preferences=ifail:947004@1"),
                  0);
        const std::string text =
            messages([&] { EXPECT_EQ(radius_centre_pref_ug(object, MPI_YES), -1); });
        nx_clear_faults();
        EXPECT_EQ(text, "ERROR : UF_DRF_ask_preferences - " + nx_text(NX_status_bad_value) + "\n");
    }
}

// MPR 4 of the defaults or of the object; the trace under KWL_DEBUG names which; a failed read
// -1, the angle untouched.
TEST_F(Drf_Preferences_Test, TextAnglePreference)
{
    change_defaults([](Drf_Preference_Arrays& p) { p.reals[drf_index(MPR_TEXT_ANGLE)] = 30; });
    const tag_t dimension = assorted_object();
    change_defaults([](Drf_Preference_Arrays& p) { p.reals[drf_index(MPR_TEXT_ANGLE)] = 12.5; });
    double angle = -1;
    EXPECT_EQ(messages([&] { EXPECT_EQ(get_text_angle_pref_ug(NULL_TAG, &angle), 0); }), "");
    EXPECT_EQ(angle, 12.5);
    EXPECT_EQ(get_text_angle_pref_ug(dimension, &angle), 0);
    EXPECT_EQ(angle, 30);

    set_env("KWL_DEBUG", "1");
    EXPECT_EQ(messages([&] { get_text_angle_pref_ug(NULL_TAG, &angle); }),
              "<DIM_INFO> - Text angle setting before dim create = 12.500000\n");
    EXPECT_EQ(messages([&] { get_text_angle_pref_ug(dimension, &angle); }),
              "<DIM_INFO> - Text angle setting of created dim = 30.000000\n");

    ASSERT_EQ(nx_inject_faults("UF_DRF_ask_object_preferences=ifail:947004@1"), 0);
    angle = -1;
    const std::string text =
        messages([&] { EXPECT_EQ(get_text_angle_pref_ug(dimension, &angle), -1); });
    nx_clear_faults();
    EXPECT_EQ(angle, -1);
    EXPECT_EQ(text, "ERROR : UF_DRF_ask_preferences - " + nx_text(NX_status_bad_value) + "\n");
}

// MPI 39 of an object set to 1 or 2 when it differs: written, read back and returned, nothing
// else of the object changed; a failed write or read-back -1 after NX's failure line, and a
// failed write leaves the object as it was.
TEST_F(Drf_Preferences_Test, RadiusCentrePreferenceOfAnObjectIsSetAndReadBack)
{
    change_defaults(
        [](Drf_Preference_Arrays& p) { p.integers[drf_index(MPI_RADIUS_TO_CENTRE)] = MPI_NO; });
    const tag_t dimension = assorted_object();
    Drf_Preference_Arrays before;
    ASSERT_EQ(ask_drf_preferences(dimension, &before), 0);

    ASSERT_EQ(nx_inject_faults("UF_DRF_set_object_preferences=ifail:947004@1"), 0);
    std::string text = messages([&] { EXPECT_EQ(radius_centre_pref_ug(dimension, MPI_YES), -1); });
    nx_clear_faults();
    EXPECT_EQ(text,
              "ERROR : UF_DRF_set_object_preferences - " + nx_text(NX_status_bad_value) + "\n");
    EXPECT_EQ(radius_centre_pref_ug(dimension, 0), MPI_NO) << "a failed write changes nothing";

    EXPECT_EQ(messages([&] { EXPECT_EQ(radius_centre_pref_ug(dimension, MPI_YES), MPI_YES); }), "");
    Drf_Preference_Arrays after;
    ASSERT_EQ(ask_drf_preferences(dimension, &after), 0);
    for (int i = 0; i < NX_DRF_INTEGER_PREFERENCES; ++i)
        EXPECT_EQ(after.integers[i],
                  i == drf_index(MPI_RADIUS_TO_CENTRE) ? MPI_YES : before.integers[i])
            << i;
    EXPECT_EQ(default_integer(MPI_RADIUS_TO_CENTRE), MPI_NO) << "the part's own stays";

    // The read-back is the second read of the call.
    ASSERT_EQ(nx_inject_faults("UF_DRF_ask_object_preferences=ifail:947004@2"), 0);
    text = messages([&] { EXPECT_EQ(radius_centre_pref_ug(dimension, MPI_NO), -1); });
    nx_clear_faults();
    EXPECT_EQ(text, "ERROR : UF_DRF_ask_preferences - " + nx_text(NX_status_bad_value) + "\n");
}
