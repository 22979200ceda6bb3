// The drafting preference dump with NX's names and value names, and the two single preferences
// the radius dimension writer reads or sets.
#include "nx/write/drafting/drf_preferences.h"

#include <cstdio>
#include <iterator>

#include "nx/write/settings/nx_write_environment.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_drafting_objects.h"
#include "platform/nx/nx_uf_sket_reading.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

// ---- The value names of the integer preferences, each list from its lowest value up.

struct Value_Names {
    // The preference value that names[0] stands for, 0 or 1 in the lists below. With lowest 1,
    // value 3 of the placement list is names[2], "Manual,Arrows Out".
    int lowest;
    int count;
    // Points at one of the arrays below and owns nothing. Those arrays have static storage, so
    // copying a Value_Names into the entry table copies a pointer that stays good for the whole
    // run.
    const char* const* names;
};

// N is deduced from the array itself, so count follows the list when a name is added. A plain
// pointer would not compile here, which keeps a list from arriving without its length.
template <size_t N>
constexpr Value_Names names_from(int lowest, const char* const (&names)[N])
{
    return Value_Names{lowest, static_cast<int>(N), names};
}

// In this list and those after it, position is meaning: a name inserted or moved shifts the names
// of the values behind it, and no assertion would notice.
constexpr const char* placement[] = {"Automatic", "Manual,Arrows In", "Manual,Arrows Out"};
constexpr const char* leader[] = {"Leader From Left", "Leader From Right"};
constexpr const char* extension_lines[] = {"Display Both", "Display First", "Display second",
                                           "No Extension Lines"};
// Eleven names for the values 1 to 11; value 4, for instance, is "Bilateral,1 Line".
constexpr const char* tolerance_type[] = {
    "No Tolerance",      "Limit,1 Line",       "Limit,2 Lines",     "Bilateral,1 Line",
    "Bilateral,2 lines", "Unilateral,Above",   "Unilateral,Below",  "Basic",
    "Reference",         "Limit,Larger First", "Limit,Larger Below"};
constexpr const char* text_entry[] = {"Only Automatic Text", "Automatic Text,Appended",
                                      "Only Manual Text", "Manual Text,Appended"};
constexpr const char* appended_site[] = {"Below", "After", "Above", "Before", "Before and After"};
constexpr const char* text_orientation[] = {"Horizontal", "Aligned", "Over Dimension Line",
                                            "By Angle", "Perpendicular"};
constexpr const char* horizontal_justification[] = {"Left", "Centre", "Right"};
// The first four names agree with appended_site but the fifth does not ("Omitted" against "Before
// and After"), so the two lists cannot be merged.
constexpr const char* diameter_site[] = {"Below", "After", "Above", "Before", "Omitted"};
constexpr const char* tolerance_site[] = {"Below", "After", "Above"};
constexpr const char* linear_units[] = {"Millimetres", "Metres", "Inches", "Architect Feet/Inches",
                                        "Engineer Feet/Inches"};
constexpr const char* fraction_type[] = {"Decimal", "2/3 Size Common Fractions",
                                         "3/4 Size Common Fractions", "Full Size Common Fractions"};
constexpr const char* angular_units[] = {"Fractional Degrees", "Whole Degrees", "Degrees,Minutes",
                                         "Degrees,Minutes,Seconds"};
// The order has to agree with MPI_DECIMAL_PERIOD (1) and MPI_DECIMAL_COMMA (2) in the header.
constexpr const char* decimal_point[] = {"Period", "Comma"};
constexpr const char* radius_symbol[] = {"R", "RAD", "User Defined", "Special"};
constexpr const char* diameter_symbol[] = {"DIA", "DIA Sym", "User Defined", "Spherical"};
constexpr const char* dual_method[] = {"Below", "After", "Above", "Before", "Non-dual"};
constexpr const char* size_relationship[] = {"Related", "Independent"};
constexpr const char* density[] = {"Normal", "Heavy", "Thin"};
constexpr const char* arrowhead[] = {"Closed", "Open", "Arch Cross", "Dot", "Origin Sym", "None"};
constexpr const char* entity_site[] = {"Top Left",    "Top Centre",    "Top Right",
                                       "Mid Left",    "Mid Centre",    "Mid Right",
                                       "Bottom Left", "Bottom Centre", "Bottom Right"};
constexpr const char* hatch_material[] = {
    "Iron/General Use",   "Steel", "Brass/Copper",       "Rubber/Plastic", "Refractory",
    "Marble/Slate/Glass", "Lead",  "Aluminium/Magnesium"};
constexpr const char* arrow_display[] = {"Display Both", "Display Only First",
                                         "Display Only Second", "No Arrows"};
constexpr const char* display_flag[] = {"No Display", "Display"};
// Counted from 1, so Yes is 1 and No is 2, as MPI_YES and MPI_NO have it. This is no 0/1 flag like
// display_flag.
constexpr const char* yes_no[] = {"Yes", "No"};
constexpr const char* vertical_justification[] = {"Top", "Middle", "Bottom"};
constexpr const char* font[] = {"Solid",  "Dashed",      "Phantom",      "Centre Line",
                                "Dotted", "Long Dashed", "Dotted Dashed"};
constexpr const char* trailing_zeros[] = {"Do not suppress trailing zeros",
                                          "Suppress trailing zeros"};
constexpr const char* line_between_arrows[] = {"No Line Between Arrows", "Line Between Arrows"};
constexpr const char* fill_material[] = {
    "Cork/Felt/Fibre", "Sound Insulation",  "Concrete",         "Earth",     "Rock", "Sand",
    "Liquids",         "Wood Across Grain", "Wood Along Grain", "Solid Fill"};
constexpr const char* angular_move[] = {"Extension lines can flip", "Extension lines cannot flip"};

constexpr Value_Names PLACEMENT = names_from(1, placement);
constexpr Value_Names LEADER = names_from(1, leader);
constexpr Value_Names EXTENSION_LINES = names_from(1, extension_lines);
constexpr Value_Names TOLERANCE_TYPE = names_from(1, tolerance_type);
constexpr Value_Names TEXT_ENTRY = names_from(1, text_entry);
constexpr Value_Names APPENDED_SITE = names_from(1, appended_site);
constexpr Value_Names TEXT_ORIENTATION = names_from(1, text_orientation);
constexpr Value_Names HORIZONTAL_JUSTIFICATION = names_from(1, horizontal_justification);
constexpr Value_Names DIAMETER_SITE = names_from(1, diameter_site);
constexpr Value_Names TOLERANCE_SITE = names_from(1, tolerance_site);
constexpr Value_Names LINEAR_UNITS = names_from(1, linear_units);
constexpr Value_Names FRACTION_TYPE = names_from(1, fraction_type);
constexpr Value_Names ANGULAR_UNITS = names_from(1, angular_units);
constexpr Value_Names DECIMAL_POINT = names_from(1, decimal_point);
constexpr Value_Names RADIUS_SYMBOL = names_from(1, radius_symbol);
constexpr Value_Names DIAMETER_SYMBOL = names_from(1, diameter_symbol);
constexpr Value_Names DUAL_METHOD = names_from(1, dual_method);
constexpr Value_Names SIZE_RELATIONSHIP = names_from(1, size_relationship);
constexpr Value_Names DENSITY = names_from(1, density);
constexpr Value_Names ARROWHEAD = names_from(1, arrowhead);
constexpr Value_Names ENTITY_SITE = names_from(1, entity_site);
constexpr Value_Names HATCH_MATERIAL = names_from(1, hatch_material);
constexpr Value_Names ARROW_DISPLAY = names_from(1, arrow_display);
// Flags counted from 0: value 0 is "No Display" and 1 is "Display". Counted from 1, a 0 would
// print as out of range and a 1 would get the name of 0. TRAILING_ZEROS, LINE_BETWEEN_ARROWS and
// ANGULAR_MOVE are counted the same way.
constexpr Value_Names DISPLAY_FLAG = names_from(0, display_flag);
constexpr Value_Names YES_NO = names_from(1, yes_no);
constexpr Value_Names VERTICAL_JUSTIFICATION = names_from(1, vertical_justification);
constexpr Value_Names FONT = names_from(1, font);
constexpr Value_Names TRAILING_ZEROS = names_from(0, trailing_zeros);
constexpr Value_Names LINE_BETWEEN_ARROWS = names_from(0, line_between_arrows);
constexpr Value_Names FILL_MATERIAL = names_from(1, fill_material);
constexpr Value_Names ANGULAR_MOVE = names_from(0, angular_move);

// ---- The integer preferences by number (index 0 is MPI 1), the reals after them.

enum Value_Kind {
    VALUE_PLAIN,  // the number alone
    VALUE_LISTED, // a name from its list
    VALUE_COLOUR, // NX's name of the colour
};

// One row of the integer table: the label printed before the value, and how value_text turns the
// value into words.
struct Integer_Entry {
    const char* name;
    Value_Kind kind;
    // Read for VALUE_LISTED alone. The other kinds leave it zeroed, with count 0 and no names, so
    // a row given the wrong kind would fail the range check rather than follow a null pointer.
    Value_Names values;
};

// These three helpers tie the kind to the data it needs, so a listed row cannot be written without
// its list. Being constexpr, they let the table be built at compile time.
constexpr Integer_Entry plain(const char* name)
{
    return Integer_Entry{name, VALUE_PLAIN, {}};
}
constexpr Integer_Entry listed(const char* name, Value_Names values)
{
    return Integer_Entry{name, VALUE_LISTED, values};
}
constexpr Integer_Entry colour(const char* name)
{
    return Integer_Entry{name, VALUE_COLOUR, {}};
}

// The row's position is its preference number, so a row can be neither dropped nor moved without
// relabelling those after it. Useful checks against the header: row 17 is the decimal point, row
// 39 the display to the arc centre, and rows 79 and 88 are the dimension and drafting aid text
// colours.
constexpr Integer_Entry integer_entries[] = {
    listed("Text/Arrow Placement", PLACEMENT),
    listed("Leader Orientation", LEADER),
    listed("Extension Line Display", EXTENSION_LINES),
    plain("Dimension Value Decimal Places"),
    plain("Tolerance Value Decimal Places"),
    plain("Common Fraction Denominator"),
    listed("Tolerance Type", TOLERANCE_TYPE),
    listed("Text Entry Mode", TEXT_ENTRY),
    listed("Appended Text Site", APPENDED_SITE),
    listed("Text Orientation", TEXT_ORIENTATION),
    listed("Horizontal Text Justification", HORIZONTAL_JUSTIFICATION),
    listed("Diameter/Radius Site", DIAMETER_SITE),
    listed("Tolerance Site", TOLERANCE_SITE),
    listed("Linear Units", LINEAR_UNITS),
    listed("Fraction Type", FRACTION_TYPE),
    listed("Angular Units", ANGULAR_UNITS),
    listed("Decimal Point", DECIMAL_POINT),
    listed("Radius Symbol", RADIUS_SYMBOL),
    listed("Diameter Symbol", DIAMETER_SYMBOL),
    listed("Dual Method", DUAL_METHOD),
    listed("Dual Linear Units", LINEAR_UNITS),
    listed("Dual Fraction Type", FRACTION_TYPE),
    plain("Dual Dimension Value Decimal Places"),
    plain("Dual Tolerance Value Decimal Places"),
    plain("Dual Common Frction Denominator"),
    listed("Line,Arrow,Character Size relationship", SIZE_RELATIONSHIP),
    plain(""),
    plain(""),
    listed("Line Width", DENSITY),
    listed("Arrowhead 1 Type", ARROWHEAD),
    listed("Entity Site", ENTITY_SITE),
    listed("Cross Hatch Material", HATCH_MATERIAL),
    listed("Arrow Display", ARROW_DISPLAY),
    listed("GD&T Composite Frame", DISPLAY_FLAG),
    listed("GD&T All Around Symbol", DISPLAY_FLAG),
    listed("GD&T Runout Arrow Filled", DISPLAY_FLAG),
    listed("Arc Length Symbol", DISPLAY_FLAG),
    listed("Arrowhead 2 Type", ARROWHEAD),
    listed("Radius Dimension Display- To Arc Centre", YES_NO),
    listed("Filled Arrowhead Control", YES_NO),
    listed("Vertical Text Justification", VERTICAL_JUSTIFICATION),
    colour("Extension Line 1 Colour"),
    listed("Extension Line 1 Font", FONT),
    listed("Extension Line 1 Density", DENSITY),
    colour("Extension Line 2 Colour"),
    listed("Extension Line 2 Font", FONT),
    listed("Extension Line 2 Density", DENSITY),
    colour("Arrow Line 1 Colour"),
    listed("Arrow Line 1 Font", FONT),
    listed("Arrow Line 1 Density", DENSITY),
    colour("Arrow Line 2 Colour"),
    listed("Arrow Line 2 Font", FONT),
    listed("Arrow Line 2 Density", DENSITY),
    colour("Arrow Head 1 Colour"),
    listed("Arrow Head 1 Font", FONT),
    listed("Arrow Head 1 Density", DENSITY),
    colour("Arrow Head 2 Colour"),
    listed("Arrow Head 2 Font", FONT),
    listed("Arrow Head 2 Density", DENSITY),
    colour("ID Symbol Colour"),
    listed("ID Symbol Font", FONT),
    listed("ID Symbol Density", DENSITY),
    colour("GD&T Symbol Colour"),
    listed("GD&T Symbol Font", FONT),
    listed("GD&T Symbol Density", DENSITY),
    colour("Centreline Colour"),
    listed("Centreline Density", DENSITY),
    colour("Crosshatching Colour"),
    listed("Crosshatching Density", DENSITY),
    colour("Intersection Colour"),
    listed("Intersection Font", FONT),
    listed("Intersection Density", DENSITY),
    colour("Target Point Colour"),
    listed("Target Point Font", FONT),
    listed("Target Point Density", DENSITY),
    colour("User-defined Symbol Colour"),
    listed("User-defined Symbol Font", FONT),
    listed("User-defined Symbol Density", DENSITY),
    colour("Dimension Text Colour"),
    plain("Dimension Text Character Font(1-14)"),
    listed("Dimension Text Density", DENSITY),
    colour("Tolerance Text Colour"),
    plain("Tolerance Text Character Font(1-14)"),
    listed("Tolerance Text Density", DENSITY),
    colour("Appended Text Colour"),
    plain("Appended Text Character Font(1-14)"),
    listed("Appended Text Density", DENSITY),
    colour("Drafting Aid Text Colour"),
    plain("Drafting Aid Text Character Font(1-14)"),
    listed("Drafting Aid Text Density", DENSITY),
    listed("Suppress Trailing Zeros", TRAILING_ZEROS),
    listed("Line Between Arrows", LINE_BETWEEN_ARROWS),
    listed("Area Fill/Solid Fill Material", FILL_MATERIAL),
    plain(""),
    listed("Angular Dimension Move", ANGULAR_MOVE),
};
// Catches a missing or extra row, but not two rows swapped: that compiles and prints wrong labels.
static_assert(std::size(integer_entries) == DRF_DUMP_INTEGERS);
// print_dump reads the first DRF_DUMP_INTEGERS elements of the array, so this keeps its loop
// inside the array. Preferences past the dumped count would simply not be printed.
static_assert(DRF_DUMP_INTEGERS <= NX_DRF_INTEGER_PREFERENCES);

// Position is the number here too: the fourth name is MPR_TEXT_ANGLE and the tenth MPR_STUB_SIZE.
// The "Not Used" rows hold their places and are printed like the others.
constexpr const char* real_names[] = {
    "Oblique Extension Line Angle (Degrees)",
    "Upper Tolerance",
    "Lower Tolerance",
    "Text Angle (Degrees)",
    "Not Used",
    "Arrow Size",
    "Text to Dim Line Distance",
    "Position to Extension Line 1 Distance",
    "Line Past Arrow Distance",
    "Stubb Size",
    "ID Symbol Size",
    "Cross Hatch Angle(Degrees)",
    "Cross Hatch Distance",
    "Cross Hatch Tolerance",
    "GD&T Symbol Frame Size",
    "GD&T Runout Arrow Filled Distance",
    "Position to Extension Line 2 Distance",
    "Centreline Extension Line Distance",
    "Centreline Gap",
    "Centreline Cross Size",
    "Centreline Angle(Degrees)",
    "Intersection Extension Line Length",
    "Target Point Size",
    "Target Point Angle",
    "Upper Tolerance - Metric",
    "Lower Tolerance - Metric",
    "Arrowhead Filled Distance",
    "Arrowhead Included Angle",
    "Dot Arrowhead Diameter",
    "Not Used",
    "Not Used",
    "Not Used",
    "Dimension Text Size",
    "Dimension Text Aspect Ratio",
    "Dimension Text Gap Factor",
    "Dimension Text Line Spacing",
    "Tolerance Text Size",
    "Tolerance Text Aspect Ratio",
    "Tolerance Text Gap Factor",
    "Tolerance Text Line Spacing",
    "Appended Text Size",
    "Appended Text Aspect Ratio",
    "Appended Text Gap Factor",
    "Appended Text Line Spacing",
    "Draft Aid Text Size",
    "Draft Aid Text Aspect Ratio",
    "Draft Aid Text Gap Factor",
    "Draft Aid Text Line Spacing",
    "Distance Between Dim Text And Symbol",
    "Area Fill Angle",
    "Area Fill Scale",
    "Area Fill Tolerance",
};
static_assert(std::size(real_names) == DRF_DUMP_REALS);
// The same bound for the loop over the reals.
static_assert(DRF_DUMP_REALS <= NX_DRF_REAL_PREFERENCES);

constexpr const char* INVALID_COLOUR = "Invalid Colour";
// One more than the longest name, for the terminating zero.
constexpr int COLOUR_NAME_SIZE = NX_COLOR_NAME_MAX + 1;
// " - ", the longest value or colour name, the newline.
constexpr int VALUE_TEXT_SIZE = 64;

// NX's name of the colour into name, or "Invalid Colour" when NX has none.
void colour_name_ug(int colour, char (&name)[COLOUR_NAME_SIZE])
{
    // Starts null so that a call which fails without setting it is caught by the test below,
    // instead of an indeterminate pointer being read.
    char* given = nullptr;
    const int status = report_uf_failure(
        "Getting UG colour name", UF_DISP_ask_color(colour, NX_COLOR_MODEL_RGB, &given, nullptr));
    // Copied before UF_free, because given points at memory that NX allocated. snprintf cuts a
    // name that is too long and still terminates it. A failed lookup gives a substitute name, so
    // one bad colour does not end the dump.
    std::snprintf(name, sizeof name, "%s",
                  status == 0 && given != nullptr ? given : INVALID_COLOUR);
    UF_free(given);
}

// The numbered line on the screen, or on the info channel with the value name continuing it.
class Dump_Lines {
public:
    // The channel is chosen once for the whole dump, so integer and real lines cannot end up in
    // different places.
    explicit Dump_Lines(bool screen) : screen_(screen) {}

    // Prints one line in two calls. The first ends without a newline and value_name brings it, so
    // nothing may be printed between them. Value 2 of the first preference gives "MPI[ 1]
    // Text/Arrow Placement", padded, then "=   2" and " - Manual,Arrows In".
    void integer(int number, const char* name, int value, const char* value_name) const
    {
        if (screen_) {
            print_screen_message("MPI[%2d] %-40s = %3d", number, name, value);
            // Passed as an argument and not as the format: a percent sign in a colour name would
            // otherwise be taken for a conversion.
            print_screen_message("%s", value_name);
        } else {
            print_info_message("MPI[%2d] %-40s = %3d", number, name, value);
            print_message_continuation("%s", value_name);
        }
    }

    // No value name follows a real, so the newline is in the format. %g keeps six significant
    // digits: 0.12345678 prints as 0.123457.
    void real(int number, const char* name, double value) const
    {
        if (screen_)
            print_screen_message("MPR[%2d] %-40s = %g\n", number, name, value);
        else
            print_info_message("MPR[%2d] %-40s = %g\n", number, name, value);
    }

private:
    bool screen_;
};

// What follows "= value": " - <name>\n", the out-of-range text, or a bare newline. NX is asked
// for a colour's name before the line is printed, so that a failure's error line stays apart.
void value_text(const Integer_Entry& e, int value, char (&text)[VALUE_TEXT_SIZE])
{
    // Each branch leaves a text that ends in a newline, which Dump_Lines::integer relies on to
    // finish its line.
    if (e.kind == VALUE_COLOUR) {
        char name[COLOUR_NAME_SIZE];
        colour_name_ug(value, name);
        std::snprintf(text, sizeof text, " - %s\n", name);
    } else if (e.kind == VALUE_LISTED) {
        const Value_Names& v = e.values;
        // The lower bound is tested first, so the subtraction is not reached for a very negative
        // value, where it could overflow. For the tolerance type (lowest 1, count 11), value 11
        // gives index 10, the last name; value 12 gives 11, which is not below 11 and is refused.
        const bool in_range = value >= v.lowest && value - v.lowest < v.count;
        if (in_range)
            std::snprintf(text, sizeof text, " - %s\n", v.names[value - v.lowest]);
        else
            std::snprintf(text, sizeof text, " - Error - value out of range\n");
    } else {
        std::snprintf(text, sizeof text, "\n");
    }
}

void print_dump(const Drf_Preference_Arrays& p, const Dump_Lines& lines)
{
    for (int n = 1; n <= DRF_DUMP_INTEGERS; ++n) {
        // Row n - 1 and drf_index(n) are the same position, so label and value stay paired.
        // Numbers run from 1 because that is how they are printed.
        const Integer_Entry& e = integer_entries[n - 1];
        const int value = p.integers[drf_index(n)];
        // " - ", the newline and the terminating zero leave 59 characters for a name. A longer one
        // would be cut and lose its newline, running into the next line, so VALUE_TEXT_SIZE has to
        // grow with the names.
        char text[VALUE_TEXT_SIZE];
        value_text(e, value, text);
        lines.integer(n, e.name, value, text);
    }
    for (int n = 1; n <= DRF_DUMP_REALS; ++n)
        lines.real(n, real_names[n - 1], p.reals[drf_index(n)]);
}

} // namespace

// Hands back the raw status so that each caller can word its own error. p must not be null, and
// after a failure its contents are not to be used.
int ask_drf_preferences(tag_t object, Drf_Preference_Arrays* p)
{
    if (object == NULL_TAG)
        return UF_DRF_ask_preferences(p->integers, p->reals, p->radius_symbol, p->diameter_symbol);
    return UF_DRF_ask_object_preferences(object, p->integers, p->reals, p->radius_symbol,
                                         p->diameter_symbol);
}

// Writes the complete set, not a single preference. Fill p with ask_drf_preferences first and
// change elements in it; a freshly constructed p would send zeros for everything else.
int set_drf_preferences(tag_t object, const Drf_Preference_Arrays& p)
{
    if (object == NULL_TAG)
        return UF_DRF_set_preferences(p.integers, p.reals, p.radius_symbol, p.diameter_symbol);
    return UF_DRF_set_object_preferences(object, p.integers, p.reals, p.radius_symbol,
                                         p.diameter_symbol);
}

int print_drf_preferences(int gco_id, tag_t object, int screen)
{
    Drf_Preference_Arrays p;
    if (object == NULL_TAG) {
        // The defaults and an object fail differently: here the line names the dimension and the
        // write status is set, while a failed object gets NX's failure line and leaves the status
        // alone. Both return before anything of the dump is printed.
        if (ask_drf_preferences(NULL_TAG, &p) != 0) {
            print_error_message("Error in getting default drafting parameters for dimension %d\n",
                                gco_id);
            run_status.write_status = 1;
            return -1;
        }
    } else if (report_uf_failure("UF_DRF_ask_object_preferences",
                                 ask_drf_preferences(object, &p)) != 0) {
        // Arrays NX did not fill would be printed as the object's.
        return -1;
    }
    print_dump(p, Dump_Lines(screen != 0));
    // Also 0 when single values were out of range or a colour had no name; those show in the
    // dump's own lines.
    return 0;
}

int radius_centre_pref_ug(tag_t object, int value)
{
    const char* asking = "UF_DRF_ask_preferences";
    Drf_Preference_Arrays p;
    if (report_uf_failure(asking, ask_drf_preferences(object, &p)) != 0) return -1;
    // A reference into p, not a copy: assigning to it changes the array that is written back, and
    // after the second read it shows the new content.
    int& centre = p.integers[drf_index(MPI_RADIUS_TO_CENTRE)];
    // Returns the value just read when there is nothing to write. With tag 0 the function leaves
    // here, so it does not change the part's defaults. For an object holding 2, value 2 or 0
    // returns 2, and value 1 goes on to the write.
    if (object == NULL_TAG || (value != MPI_YES && value != MPI_NO) || value == centre)
        return centre;
    // The other elements of p are as NX just gave them, so writing the whole set back alters this
    // one preference.
    centre = value;
    if (report_uf_failure("UF_DRF_set_object_preferences", set_drf_preferences(object, p)) != 0)
        return -1;
    // Read again so that the caller gets what NX now holds, not what was asked for. A failure here
    // returns -1 although the write has already succeeded.
    if (report_uf_failure(asking, ask_drf_preferences(object, &p)) != 0) return -1;
    return centre;
}

int get_text_angle_pref_ug(tag_t object, double* angle)
{
    Drf_Preference_Arrays p;
    // On failure *angle is left untouched, so the caller must test the result before using it.
    if (report_uf_failure("UF_DRF_ask_preferences", ask_drf_preferences(object, &p)) != 0)
        return -1;
    *angle = p.reals[drf_index(MPR_TEXT_ANGLE)];
    // The tag only selects the wording, before or after the dimension is created; the angle is
    // returned the same way with or without debug.
    if (nx_write_environment.debug) {
        if (object == NULL_TAG)
            print_debug_message("<DIM_INFO> - Text angle setting before dim create = %f\n", *angle);
        else
            print_debug_message("<DIM_INFO> - Text angle setting of created dim = %f\n", *angle);
    }
    return 0;
}
