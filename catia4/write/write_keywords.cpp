/*
 * Turns the writer's command words and environment variables into settings. A word goes to
 * apply_catia_write_keyword, which looks it up in a table of handlers; the handler writes straight
 * into the shared catia_write_settings and moves the caller's position over the value words it
 * takes. Words act in the order given, so a later one overrides an earlier one on the same field,
 * and some depend on what came before. The environment is read separately into
 * catia_write_run_environment. A static registrar hands the reset, environment and keyword
 * functions to the settings tables.
 */
#include "catia4/write/write_keywords.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "catia4/write/write_settings.h"
#include "runtime/files.h"
#include "runtime/messages.h"
#include "runtime/settings.h"
#include "runtime/settings_tables.h"

// Holds its defaults until apply_catia_write_environment fills it, and returns to them on a reset;
// code that reads it earlier sees every variable as unset.
Catia_Write_Run_Environment catia_write_run_environment;

namespace {

// A PUTCATDEBUG above this announces itself and is then lowered by it, see
// take_catia_write_debug_level.
constexpr int PUTCATDEBUG_OFFSET = 20000;
// Thicknesses are stored as whole tenths of a millimetre, so the limits below are tenths too: 1 to
// 60 is 0.1 to 6 mm.
constexpr int THICKNESS_TENTHS_PER_MM = 10;
constexpr int THICKNESS_MIN = 1;
constexpr int THICKNESS_MAX = 60;
constexpr int THICKNESS_DEFAULT = 2;
constexpr double SURFOPT_MM_DEFAULT = -1.0; // the write takes 0.001 mm
constexpr double PCURVE_TO_ARC_DEFAULT = 1e-4;

// An alias, not a copy: what a handler assigns is at once visible to the whole writer.
Catia_Write_Settings& settings = catia_write_settings;

// What a handler gets to work with. position belongs to the caller, and next is worked out once
// before the handler runs; consume does not refresh it, so a handler that reads a second value
// must do that itself, as apply_model_dimension does.
struct Keyword_Context {
    int word_count;
    char** words;
    int* position;
    const char* word;
    const char* next; // null when the keyword is the last word
    // Leaves the position on the last word used, not on the one after it: with the keyword at 3
    // and its value taken, it is 4.
    void consume() { *position += 1; }
};

// A display type word of a table ("solid", "SOLID" ...): its value, or -1.
struct Type_Word {
    const char* word;
    int value;
};
// Each type can be given by name or by symbol, so "plus" and "+" both give 1.
const Type_Word point_types[] = {{"dot", 0},   {".", 0}, {"plus", 1}, {"+", 1},
                                 {"cross", 2}, {"x", 2}, {"star", 3}, {"*", 3}};
const Type_Word line_types[] = {
    {"solid", 0}, {"dotted", 1}, {"dashed", 2}, {"dot-dash", 3}, {"phantom", 4}};
// The drafting line and curve types also take "break".
const Type_Word draw_line_types[] = {{"solid", 0},    {"dotted", 1},  {"dashed", 2},
                                     {"dot-dash", 3}, {"phantom", 4}, {"break", 5}};
// Surface boundaries and iso-lines take no phantom.
const Type_Word boundary_types[] = {{"solid", 0}, {"dotted", 1}, {"dashed", 2}, {"dot-dash", 3}};

// The array length is deduced from the table passed, so a table can gain rows without a count to
// keep in step.
template <size_t N>
int type_value(const Type_Word (&table)[N], const char* word)
{
    for (const Type_Word& t : table)
        if (settings_keyword_is(word, t.word)) return t.value;
    // The tables' values start at 0, which leaves -1 free to mean that the word is not in the
    // table.
    return -1;
}

// A keyword of display type only: the value word is consumed when it is one
// of the table's; a missing value prints the keyword's message.
template <size_t N>
void apply_type(Keyword_Context& k, const Type_Word (&table)[N], int* target, const char* missing)
{
    if (k.next == nullptr) {
        print_screen_message("%s", missing);
        return;
    }
    const int value = type_value(table, k.next);
    // An unknown word is not an error: the target keeps its value and the word is tried as the
    // next keyword.
    if (value < 0) return;
    *target = value;
    k.consume();
}

// Solids and a V3 model exclude each other. This covers a solid keyword that comes after the V3
// one, and apply_catia_v3 covers the other order, so both end with solids off.
void apply_solid_mode(const char* name, int mode)
{
    if (settings.catia_v3_model != 0) {
        settings.solid_mode = CATIA_SOLID_MODE_OFF;
        print_screen_message("Incompatable arguments %s and V3 used.\n", name);
        print_screen_message("Solide will not be created.\n");
        return;
    }
    settings.solid_mode = mode;
}

// The unit of a model dimension: a following word "mm" or "inch" (consumed),
// or, when the value is the last word, those letters inside it.
void apply_dimension_unit(Keyword_Context& k, const char* value_word)
{
    Catia_Model_Dimension& d = settings.model_dimension;
    const char* unit = k.next;
    // The word after the value decides alone when there is one; a word that is no unit is left for
    // the next keyword and the unit stays at part units.
    if (unit != nullptr) {
        if (settings_keyword_is(unit, "mm")) {
            d.unit = CATIA_DIMENSION_MM;
            k.consume();
        } else if (settings_keyword_is(unit, "inch")) {
            d.unit = CATIA_DIMENSION_INCH;
            k.consume();
        }
        return;
    }
    if (std::strstr(value_word, "mm") != nullptr || std::strstr(value_word, "MM") != nullptr)
        d.unit = CATIA_DIMENSION_MM;
    else if (std::strstr(value_word, "inch") != nullptr ||
             std::strstr(value_word, "INCH") != nullptr)
        d.unit = CATIA_DIMENSION_INCH;
}

void apply_model_dimension(Keyword_Context& k)
{
    if (k.next == nullptr) {
        print_screen_message("MODEL_DIMENSION option specified with no dimension value\n");
        return;
    }
    // strtod stops at the first character that is no part of a number, so "400mm" gives 400 and
    // the letters are left to apply_dimension_unit.
    const double value = std::strtod(k.next, nullptr);
    // Written as a negation so that a NaN is refused along with 0, negative values and words that
    // are no number. The refused word is not consumed.
    if (!(value > 0.0)) {
        print_screen_message("Invalid MODEL_DIMENSION value supplied\n");
        return;
    }
    const char* value_word = k.next;
    Catia_Model_Dimension& d = settings.model_dimension;
    d.value = value;
    // Set before the unit is looked for, so a unit from an earlier use of the keyword does not
    // carry over.
    d.unit = CATIA_DIMENSION_PART_UNITS;
    d.marker = CATIA_DIMENSION_FROM_OPTION;
    k.consume();
    // The position now stands on the value, so next has to be moved on to the possible unit word.
    // For "mdim 400 inch v3" from position 0 the value takes it to 1, "inch" to 2, and "v3"
    // remains a keyword.
    k.next = *k.position + 1 < k.word_count ? k.words[*k.position + 1] : nullptr;
    apply_dimension_unit(k, value_word);
}

// Switches the surface optimisation on only together with a usable tolerance; a missing or refused
// one leaves both settings as they were.
void apply_surfopt(Keyword_Context& k)
{
    if (k.next == nullptr) {
        print_screen_message("SURFOPT option specified with no tolerance ");
        print_screen_message("************************\n");
        print_screen_message("A tolerance must be given with this option ");
        print_screen_message("************************\n");
        return;
    }
    // A word that is no number also reads as 0, so it is refused here and stays for the next
    // keyword.
    const double value = std::strtod(k.next, nullptr);
    if (value == 0.0) {
        print_screen_message("Invalid SURFOPT tolerance supplied\n");
        return;
    }
    settings.surface_opt = true;
    // Any negative number asks for the default: -5 is stored as -1, not as -5.
    settings.surface_opt_tolerance = value > 0.0 ? value : SURFOPT_MM_DEFAULT;
    k.consume();
}

// Millimetres to tenths, integer part; outside 1 to `most` tenths 0.2 mm. The range is judged
// before the value becomes an int, which a huge one (or no number) could not be.
int thickness_tenths(const char* word, int most)
{
    // Tested against most + 1 so that a fraction above the last whole tenth still counts: 6.05 mm
    // is 60.5 tenths and gives 60, 0.35 mm gives 3, and 7 mm gives the default 2. A NaN fails both
    // comparisons and also gets the default.
    const double tenths = std::strtod(word, nullptr) * THICKNESS_TENTHS_PER_MM;
    const bool in_range = tenths >= THICKNESS_MIN && tenths < most + 1;
    return in_range ? static_cast<int>(tenths) : THICKNESS_DEFAULT;
}

// The following word is consumed whatever it holds; one that is no number reads as 0 and gives the
// default thickness.
void apply_thickness(Keyword_Context& k)
{
    if (k.next == nullptr) return;
    settings.display_settings.thickness = thickness_tenths(k.next, THICKNESS_MAX);
    k.consume();
}

// ---- the surface display: the surface row of the visualisation table

constexpr int ISOPARM_COUNT_MAX = 99;
// Replaces a count outside the range instead of clamping it, so 150 gives 1 and not 99.
constexpr int ISOPARM_COUNT_DEFAULT = 1;

// Returns a reference into the settings table, so an assignment to the call changes the option
// itself.
int& surface_cell(int column)
{
    return settings.visu_settings_table[CATIA_VISU_STDSURF].options[column];
}

// Shown and solid; then "off" hides (the word is left for the next
// keyword) or a type word sets the type (and is taken).
void apply_surface_boundary(Keyword_Context& k)
{
    // Both cells are set first, so repeating the keyword starts again from a shown, solid boundary
    // whatever an earlier use chose.
    surface_cell(CATIA_VISU_BOUNDSHO) = 1;
    surface_cell(CATIA_VISU_BOUNDTYP) = 0;
    if (k.next == nullptr) return;
    if (settings_keyword_is(k.next, "off")) {
        surface_cell(CATIA_VISU_BOUNDSHO) = 0;
        return;
    }
    const int type = type_value(boundary_types, k.next);
    if (type < 0) return;
    surface_cell(CATIA_VISU_BOUNDTYP) = type;
    k.consume();
}

// A whole number 0 to 99, any other value 1, in the row's column.
void apply_isoparm_count(Keyword_Context& k, int row, int column, const char* missing)
{
    if (k.next == nullptr) {
        print_screen_message("%s", missing);
        return;
    }
    // A word that is no number reads as 0, which lies in the range and is stored; the word is
    // consumed in any case.
    const long count = std::strtol(k.next, nullptr, 10);
    settings.visu_settings_table[row].options[column] =
        count >= 0 && count <= ISOPARM_COUNT_MAX ? static_cast<int>(count) : ISOPARM_COUNT_DEFAULT;
    k.consume();
}

// ---- the volume and skin displays: their rows of the visualisation table

int& visu_cell(int row, int column)
{
    // The general form of surface_cell, for the rows that share the column layout. No bounds are
    // checked, so row and column must be the table's own constants.
    return settings.visu_settings_table[row].options[column];
}

// Shown and solid; then "off" hides or a type word sets the type (either
// word is taken); another word is left for the next keyword.
void apply_visibility(Keyword_Context& k, int row, int shown, int type)
{
    // Keywords for the volume, skin and face rows share this handler; the caller names the pair of
    // columns, which lets the same steps serve a boundary or an edge display.
    visu_cell(row, shown) = 1;
    visu_cell(row, type) = 0;
    if (k.next == nullptr) return;
    if (settings_keyword_is(k.next, "off")) {
        visu_cell(row, shown) = 0;
        k.consume();
        return;
    }
    const int value = type_value(boundary_types, k.next);
    if (value < 0) return;
    visu_cell(row, type) = value;
    k.consume();
}

// The iso-line type of the row: solid, then the type word that follows.
void apply_isoparm_type(Keyword_Context& k, int row, const char* missing)
{
    // Reset first because apply_type leaves its target alone when the word is missing or unknown;
    // without this line an earlier type would survive.
    visu_cell(row, CATIA_VISU_ISOTYP) = 0;
    apply_type(k, boundary_types, &visu_cell(row, CATIA_VISU_ISOTYP), missing);
}

// Changes the current state instead of setting it, so the outcome depends on the value before, and
// giving the keyword twice restores an on or off cell. Any non-zero value counts as on.
void flip(int row, int column)
{
    visu_cell(row, column) = visu_cell(row, column) != 0 ? 0 : 1;
}

// "c4x": the facetted solids' listing goes to the data file, opened once.
void open_c4x_data(Keyword_Context&)
{
    // Opening with "w" empties the file, so a second "c4x" must not open it again and lose what
    // was written.
    if (settings.c4x_data != nullptr) return;
    settings.c4x_data = std::fopen(CATIA_C4X_DATA_PATH, "w");
    if (settings.c4x_data == nullptr)
        print_screen_message("Error - unable to open data file %s\n", CATIA_C4X_DATA_PATH);
}

// Serves both spellings, "shade_surf" and "shadesurf"; using the two together therefore cancels
// out.
void toggle_surface_shading(Keyword_Context&)
{
    surface_cell(CATIA_VISU_DISPMODE) = surface_cell(CATIA_VISU_DISPMODE) != 0 ? 0 : 1;
}

// The minimum patch width of the patch refit: in force above 0 (the width is
// taken); a value of 0 or less turns it off and is left for the next keyword.
void apply_vantry_min(Keyword_Context& k)
{
    if (k.next == nullptr) return;
    const double value = std::strtod(k.next, nullptr);
    // A word that is no number reads as 0, so "vantry_min" followed by another keyword turns the
    // refit off and that keyword still takes effect.
    settings.vantry_min = value > 0.0 ? value : 0.0;
    if (value > 0.0) k.consume();
}

// The fillet switch and its optional tolerance: a following number above 0 is taken; no word, a
// negative number or a word that reads as 0 (reported) leave -1.
void apply_catia_fillet(Keyword_Context& k)
{
    settings.catia_fillet = true;
    // Repeating the keyword without a number drops a tolerance given earlier.
    settings.catia_fillet_tolerance = -1.0;
    if (k.next == nullptr) return;
    const double value = std::strtod(k.next, nullptr);
    // With "catia_fillet 0.5" the tolerance becomes 0.5 and the word is taken. With "catia_fillet
    // skins" the fillets are on with -1, the message is printed, and "skins" is still applied as a
    // keyword.
    if (value > 0.0) {
        settings.catia_fillet_tolerance = value;
        k.consume();
    } else if (value == 0.0) {
        print_screen_message("Invalid CATIA_FILLET tolerance supplied\n");
    }
}

// An integer value; no value word keeps the default.
void apply_max_nerr(Keyword_Context& k)
{
    settings.max_nerr = CATIA_MAX_NERR_DEFAULT;
    if (k.next == nullptr) return;
    // The word is taken without a check: text that is no number is stored as 0.
    settings.max_nerr = static_cast<int>(std::strtol(k.next, nullptr, 10));
    k.consume();
}

// An optional layer after "conic_centers": 1 to 254, or "0", is taken; any
// other word, or none, gives 254 and is left for the next keyword.
void apply_conic_centers(Keyword_Context& k)
{
    settings.conic_centers = CATIA_CONIC_CENTERS_LAYER;
    if (k.next == nullptr) return;
    const long layer = std::strtol(k.next, nullptr, 10);
    // Compared as text, because strtol also gives 0 for a word that is no number; only a literal
    // "0" may select layer 0.
    if (std::strcmp(k.next, "0") == 0)
        settings.conic_centers = 0;
    else if (layer >= 1 && layer <= CATIA_CONIC_CENTERS_LAYER)
        settings.conic_centers = static_cast<int>(layer);
    else
        return;
    k.consume();
}

// "off" hides the boundary; a type word sets its line type (shown); another
// word is left for the next keyword (shown, solid).
void apply_plane_boundary(Keyword_Context& k)
{
    // As with the other boundary keywords, shown and solid are set before the next word is looked
    // at, so each early return leaves a complete state.
    settings.plane_boundary = 1;
    settings.plane_boundary_type = 0;
    if (k.next == nullptr) return;
    if (settings_keyword_is(k.next, "off")) {
        settings.plane_boundary = 0;
        k.consume();
        return;
    }
    const int type = type_value(boundary_types, k.next);
    if (type < 0) return;
    settings.plane_boundary_type = type;
    k.consume();
}

// An optional tolerance after a switch: a following number above 0 is taken; anything else is
// left for the next keyword and the tolerance stays -1 (the pass takes its default).
void apply_optional_tolerance(Keyword_Context& k, bool* on, double* tolerance)
{
    *on = true;
    *tolerance = -1.0;
    // The switch is already on here, so the keyword works as the last word too.
    if (k.next == nullptr) return;
    const double value = std::strtod(k.next, nullptr);
    // Nothing is reported, since the word may well be the next keyword: "simplify skins" turns
    // both on, while "simplify 0.01" takes the number.
    if (value <= 0.0) return;
    *tolerance = value;
    k.consume();
}

void apply_max_facet_tolerance(Keyword_Context& k)
{
    if (k.next == nullptr) {
        print_screen_message("MAXTOL option specified with no tolerance value\n");
        return;
    }
    // Zero, negative, NaN and non-numeric words are all refused; an earlier tolerance then stays
    // in force and the word is not consumed.
    const double value = std::strtod(k.next, nullptr);
    if (!(value > 0.0)) {
        print_screen_message("Invalid MAXTOL tolerance value supplied\n");
        return;
    }
    settings.max_facet_tolerance = value;
    k.consume();
}

// A non-zero number is taken (a negative one stands for the default); 0 is refused.
void apply_pcurve_to_arc(Keyword_Context& k)
{
    if (k.next == nullptr) {
        print_screen_message("PCURVE_TO_ARC option specified with no tolerance ");
        print_screen_message("************************\n");
        print_screen_message("A tolerance must be given with this option ");
        print_screen_message("************************\n");
        return;
    }
    const double value = std::strtod(k.next, nullptr);
    // Catches a literal zero and text without a number alike; the current tolerance is kept.
    if (value == 0.0) {
        print_screen_message("Invalid PCURVE_TO_ARC tolerance supplied\n");
        return;
    }
    // The stored value is in millimetres. -1 gives 0.0001 again, which undoes a tolerance set by
    // an earlier use of the keyword.
    settings.pcurve_to_arc_tolerance = value > 0.0 ? value : PCURVE_TO_ARC_DEFAULT;
    k.consume();
}

void apply_catia_v3(Keyword_Context&)
{
    settings.catia_v3_model = CATIA_V3_MODEL_ON;
    if (settings.drafting_mode != -1)
        print_screen_message(
            "Incompatable arguments DRAFT and V3 used. Drawings will not be translated.\n");
    // The message appears only when a solid keyword came first; one that follows is turned down in
    // apply_solid_mode, which looks at the flag set above.
    if (settings.solid_mode != CATIA_SOLID_MODE_OFF) {
        settings.solid_mode = CATIA_SOLID_MODE_OFF;
        print_screen_message(
            "Incompatable arguments SOLIDE and V3 used. Solide will not be created.\n");
    }
}

// Shared by "draft" and "dreva_options", so both leave the same drafting mode.
constexpr int DRAFT_ALL = 2;

// "0", or a word that reads as a whole number other than 0, is the layer
// (taken); any other word stays for the next keyword and the layer is 9.
void apply_draw_layer(Keyword_Context& k)
{
    settings.draw_layer = CATIA_DRAW_LAYER_DEFAULT;
    if (k.next == nullptr) return;
    // Handled apart from the numbers below, where 0 means that the word is not taken.
    if (std::strcmp(k.next, "0") == 0) {
        settings.draw_layer = 0;
        k.consume();
        return;
    }
    char* end = nullptr;
    const long layer = std::strtol(k.next, &end, 10);
    // The whole word must be digits with an optional sign: "12" is the layer, while "12a" and
    // "skins" stay for the next keyword.
    if (end == k.next || *end != '\0' || layer == 0) return;
    settings.draw_layer = static_cast<int>(layer);
    k.consume();
}

// The drafting set: a following word that names a readable file is the
// font file (taken).
void apply_dreva_options(Keyword_Context& k)
{
    // A bundle of settings that have keywords of their own. Put those after this one to change
    // single parts: "dreva_options draw_layer 5" ends with layer 5, but "draw_layer 5
    // dreva_options" goes back to the default layer.
    settings.dreva_options = true;
    settings.draw_model_text = true;
    settings.draw_nfigs = true;
    settings.text_direction_mode = CATIA_TEXT_WR_GEO;
    settings.draw_lines = CATIA_DRAW_2D_LINES;
    settings.draw_layer = CATIA_DRAW_LAYER_DEFAULT;
    settings.draw_symbols = CATIA_DRAW_SYMBOLS;
    settings.override_colours = true;
    settings.drafting_mode = DRAFT_ALL;
    if (k.next == nullptr) return;
    // Only a regular file is taken: a pipe or a device would hold the later read for ever.
    std::FILE* file = open_regular_file(k.next, "rb");
    // Opening is only the test for a usable font file; the name is what is kept. A word that
    // cannot be opened is passed on to be tried as a keyword.
    if (file == nullptr) return;
    std::fclose(file);
    settings.font_file = k.next;
    k.consume();
}

// An export file rather than a model, never in the mainframe flavour; the
// header file when a word follows.
void apply_export(Keyword_Context& k, bool header)
{
    // Export, session and structure output share this one field, so the last of their keywords
    // decides.
    settings.catia_file_type = CATIA_FILE_EXPORT;
    mainframe_model = 0;
    // Plain "export" leaves the next word alone; "export_header" takes it without testing that it
    // names a file.
    if (!header || k.next == nullptr) return;
    settings.export_header_text = k.next;
    k.consume();
}

// ---- the output form, the start part and the drafting displays

constexpr int DRAW_THICKNESS_MAX = 32;
// Exactly three characters, such as "4.2"; "4.20" is refused for its length and "1.5" because the
// limit itself is excluded.
constexpr int VERSION_LENGTH = 3;
constexpr double VERSION_LOWEST = 1.5;

// Three characters that read as a number above 1.5; anything else clears the
// version and is left for the next keyword.
void apply_version(Keyword_Context& k)
{
    settings.version.clear();
    if (k.next == nullptr) return;
    if (std::strlen(k.next) != VERSION_LENGTH || !(std::strtod(k.next, nullptr) > VERSION_LOWEST))
        return;
    settings.version = k.next;
    k.consume();
}

// A session: never the mainframe flavour; the next word is its folder when it
// names one, or a new file in one.
void apply_session(Keyword_Context& k)
{
    settings.catia_file_type = CATIA_FILE_SESSION;
    // Cleared at each use, so a folder from an earlier "session" is not kept when this one names
    // none.
    settings.session_directory.clear();
    mainframe_model = 0;
    if (k.next == nullptr || !path_in_existing_directory(k.next)) return;
    settings.session_directory = k.next;
    k.consume();
}

// Millimetres to tenths, integer part; outside 1 to 32 tenths 0.2 mm.
void apply_draw_thickness(Keyword_Context& k)
{
    if (k.next == nullptr) return;
    // Same conversion with the lower limit: 2.5 mm gives 25, and 4 mm, 40 tenths, gives the
    // default 2.
    settings.display_settings.draw_thickness = thickness_tenths(k.next, DRAW_THICKNESS_MAX);
    k.consume();
}

void apply_catia_fonts(Keyword_Context& k)
{
    if (k.next == nullptr) {
        print_screen_message("  No font file given\n");
        return;
    }
    // Not tested for existence here, unlike the font file of "dreva_options"; whichever keyword
    // comes last sets the name.
    settings.font_file = k.next;
    k.consume();
}

// A non-zero number is taken (a negative one stands for none); 0 is refused.
void apply_ident_curve_tol(Keyword_Context& k)
{
    if (k.next == nullptr) {
        print_screen_message("IDENT_CURVE_TOL option specified with no tolerance ");
        print_screen_message("************************\n");
        print_screen_message("A tolerance must be given with this option ");
        print_screen_message("************************\n");
        return;
    }
    const double value = std::strtod(k.next, nullptr);
    if (value == 0.0) {
        print_screen_message("Invalid IDENT_CURVE_TOL tolerance supplied\n");
        return;
    }
    // Negative numbers are folded into the single value -1, so a reader needs to know one mark for
    // "none".
    settings.ident_curve_tolerance = value > 0.0 ? value : -1.0;
    k.consume();
}

void apply_noshow_file(Keyword_Context& k)
{
    // Nothing is reported when the name is missing, and a name given earlier stays.
    if (k.next == nullptr) return;
    settings.noshow_element_file = k.next;
    k.consume();
}

// "tidy" and "leaf_nodes" are keywords only once the output is a session or a
// structure; before that the word is no keyword of the writer.
bool assembly_output()
{
    // Looks at the output type as it stands when the word is read, so "session tidy" works where
    // "tidy session" does not.
    return settings.catia_file_type == CATIA_FILE_SESSION ||
           settings.catia_file_type == CATIA_FILE_PS_ASSY;
}

// One spelling and its handler. apply is a plain function pointer, so the lambdas in the tables
// cannot capture; they reach the settings through the file's own names.
struct Writer_Keyword {
    const char* word;
    void (*apply)(Keyword_Context& k);
};

// Searched from the top, and the first match ends the search. Alternative spellings are separate
// rows with the same action, so a change to one has to be made in its twins as well.
const Writer_Keyword writer_keywords[] = {
    {"solide", [](Keyword_Context&) { apply_solid_mode("SOLIDE", CATIA_SOLID_MODE_SOLIDE); }},
    {"solidv", [](Keyword_Context&) { apply_solid_mode("SOLIDV", CATIA_SOLID_MODE_SOLIDV); }},
    {"model_dimension", apply_model_dimension},
    {"modeldimension", apply_model_dimension},
    {"mdim", apply_model_dimension},
    {"surfopt", apply_surfopt},
    {"use_tag", [](Keyword_Context&) { settings.use_tag = true; }},
    {"no_use_tag", [](Keyword_Context&) { settings.use_tag = false; }},
    {"point_ids", [](Keyword_Context&) { settings.display_settings.point_ids = true; }},
    {"point_type",
     [](Keyword_Context& k) {
         apply_type(k, point_types, &settings.display_settings.point_type,
                    "POINT DISPLAY TYPE option specified with no value\n");
     }},
    {"line_type",
     [](Keyword_Context& k) {
         // "break" is not accepted here; it belongs to the drafting tables.
         apply_type(k, line_types, &settings.display_settings.line_type,
                    "LINE DISPLAY TYPE option specified with no value\n");
     }},
    {"curve_type",
     [](Keyword_Context& k) {
         apply_type(k, line_types, &settings.display_settings.curve_type,
                    "CURVE DISPLAY TYPE option specified with no value\n");
     }},
    {"thickness", apply_thickness},
    {"nurbs", [](Keyword_Context&) { settings.nurbs_output = true; }},
    {"surface_boundary", apply_surface_boundary},
    {"surface_boundary_pick", [](Keyword_Context&) { surface_cell(CATIA_VISU_BOUNDPK) = 1; }},
    {"surface_isoparms",
     [](Keyword_Context& k) {
         // Calls apply_type directly, so an unknown or missing word keeps the present type, where
         // the volume, skin and face keywords fall back to solid.
         apply_type(k, boundary_types, &surface_cell(CATIA_VISU_ISOTYP),
                    "SURFACE ISOPARM DISPLAY TYPE option specified with no value\n");
     }},
    {"surface_isoparms_nopick", [](Keyword_Context&) { surface_cell(CATIA_VISU_ISOPK) = 0; }},
    {"surface_isoparms_nu",
     [](Keyword_Context& k) {
         apply_isoparm_count(k, CATIA_VISU_STDSURF, CATIA_VISU_NU,
                             "SURFACE ISOPARM NU option specified with no value\n");
     }},
    {"surface_isoparms_nv",
     [](Keyword_Context& k) {
         apply_isoparm_count(k, CATIA_VISU_STDSURF, CATIA_VISU_NV,
                             "SURFACE ISOPARM NV option specified with no value\n");
     }},
    {"shade_surf", toggle_surface_shading},
    {"shadesurf", toggle_surface_shading},
    {"vantry_min", apply_vantry_min},
    {"catia_fillet", apply_catia_fillet},
    {"cat_fillet", apply_catia_fillet},
    {"merge_sewn_edges", [](Keyword_Context&) { settings.merge_sewn_edges = true; }},
    {"max_nerr", apply_max_nerr},
    {"routed", [](Keyword_Context&) { settings.routed = CATIA_ROUTED_ON; }},
    {"no_routed_inner_radius",
     [](Keyword_Context&) { settings.routed = CATIA_ROUTED_NO_INNER_RADIUS; }},
    {"no_routed", [](Keyword_Context&) { settings.routed = CATIA_ROUTED_OFF; }},
    {"ignore_model_text", [](Keyword_Context&) { settings.ignore_model_text = true; }},
    {"no_facet_colour", [](Keyword_Context&) { settings.no_facet_colour = true; }},
    {"validate", [](Keyword_Context&) { settings.validate = true; }},
    {"create_edge_curves", [](Keyword_Context&) { settings.create_edge_curves = true; }},
    {"no_conic_edges", [](Keyword_Context&) { settings.no_conic_edges = true; }},
    {"conic_centers", apply_conic_centers},
    {"draft", [](Keyword_Context&) { settings.drafting_mode = DRAFT_ALL; }},
    {"draw_lines", [](Keyword_Context&) { settings.draw_lines = CATIA_DRAW_LINES; }},
    {"draw_2d_lines", [](Keyword_Context&) { settings.draw_lines = CATIA_DRAW_2D_LINES; }},
    {"catia_v3", apply_catia_v3},
    {"catiav3", apply_catia_v3},
    {"v3", apply_catia_v3},
    {"plane_ids", [](Keyword_Context&) { settings.plane_ids = true; }},
    {"plane_boundary", apply_plane_boundary},
    {"split_brep", [](Keyword_Context&) { settings.split_brep = true; }},
    {"skins", [](Keyword_Context&) { settings.skins = true; }},
    {"skin", [](Keyword_Context&) { settings.skins = true; }},
    {"noskins", [](Keyword_Context&) { settings.skins = false; }},
    {"no_skins", [](Keyword_Context&) { settings.skins = false; }},
    {"noskin", [](Keyword_Context&) { settings.skins = false; }},
    {"no_skin", [](Keyword_Context&) { settings.skins = false; }},
    {"face_colours", [](Keyword_Context&) { settings.face_colours = true; }},
    {"solid_colours", [](Keyword_Context&) { settings.face_colours = false; }},
    {"solid_colour", [](Keyword_Context&) { settings.face_colours = false; }},
    {"vol_ids", [](Keyword_Context&) { visu_cell(CATIA_VISU_STDVOL, CATIA_VISU_AUTOID) = 1; }},
    {"shade_vol", [](Keyword_Context&) { flip(CATIA_VISU_STDVOL, CATIA_VISU_DISPMODE); }},
    {"shadevol", [](Keyword_Context&) { flip(CATIA_VISU_STDVOL, CATIA_VISU_DISPMODE); }},
    {"vol_edge",
     [](Keyword_Context& k) {
         apply_visibility(k, CATIA_VISU_STDVOL, CATIA_VISU_EDGESHO, CATIA_VISU_EDGETYP);
     }},
    {"vol_edge_nopick",
     [](Keyword_Context&) { visu_cell(CATIA_VISU_STDVOL, CATIA_VISU_EDGEPK) = 0; }},
    {"vol_isoparms",
     [](Keyword_Context& k) {
         // The volume row also has its iso-lines switched on here; the skin and face keywords set
         // the type alone.
         visu_cell(CATIA_VISU_STDVOL, CATIA_VISU_ISOSHO) = 1;
         apply_isoparm_type(k, CATIA_VISU_STDVOL,
                            "VOL ISOPARM DISPLAY TYPE option specified with no value\n");
     }},
    {"vol_isoparms_pick",
     [](Keyword_Context&) { visu_cell(CATIA_VISU_STDVOL, CATIA_VISU_ISOPK) = 1; }},
    {"vol_isoparms_nu",
     [](Keyword_Context& k) {
         apply_isoparm_count(k, CATIA_VISU_STDVOL, CATIA_VISU_NU,
                             "VOL ISOPARM NU option specified with no value\n");
     }},
    {"vol_isoparms_nv",
     [](Keyword_Context& k) {
         apply_isoparm_count(k, CATIA_VISU_STDVOL, CATIA_VISU_NV,
                             "VOL ISOPARM NV option specified with no value\n");
     }},
    {"skin_ids", [](Keyword_Context&) { flip(CATIA_VISU_STDSKIN, CATIA_VISU_AUTOID); }},
    {"shade_skin", [](Keyword_Context&) { flip(CATIA_VISU_STDSKIN, CATIA_VISU_DISPMODE); }},
    {"shadeskin", [](Keyword_Context&) { flip(CATIA_VISU_STDSKIN, CATIA_VISU_DISPMODE); }},
    {"skin_boundary",
     [](Keyword_Context& k) {
         apply_visibility(k, CATIA_VISU_STDSKIN, CATIA_VISU_BOUNDSHO, CATIA_VISU_BOUNDTYP);
     }},
    {"skin_boundary_pick",
     [](Keyword_Context&) { visu_cell(CATIA_VISU_STDSKIN, CATIA_VISU_BOUNDPK) = 1; }},
    {"skin_edge",
     [](Keyword_Context& k) {
         apply_visibility(k, CATIA_VISU_STDSKIN, CATIA_VISU_EDGESHO, CATIA_VISU_EDGETYP);
     }},
    {"skin_edge_pick",
     [](Keyword_Context&) { visu_cell(CATIA_VISU_STDSKIN, CATIA_VISU_EDGEPK) = 1; }},
    {"skin_isoparms",
     [](Keyword_Context& k) {
         apply_isoparm_type(k, CATIA_VISU_STDSKIN,
                            "SKIN ISOPARM DISPLAY TYPE option specified with no value\n");
     }},
    // The skin's iso-lines themselves, not its boundary, stop being pickable.
    {"skin_isoparms_nopick",
     [](Keyword_Context&) { visu_cell(CATIA_VISU_STDSKIN, CATIA_VISU_ISOPK) = 0; }},
    {"skin_isoparms_nu",
     [](Keyword_Context& k) {
         apply_isoparm_count(k, CATIA_VISU_STDSKIN, CATIA_VISU_NU,
                             "SKIN ISOPARM NU option specified with no value\n");
     }},
    {"skin_isoparms_nv",
     [](Keyword_Context& k) {
         apply_isoparm_count(k, CATIA_VISU_STDSKIN, CATIA_VISU_NV,
                             "SKIN ISOPARM NV option specified with no value\n");
     }},
    {"c4x", open_c4x_data},
    {"simplify",
     [](Keyword_Context& k) {
         // The switch and its tolerance are passed as a pair, so "simplify" and "sew_check" follow
         // one rule for the optional number.
         apply_optional_tolerance(k, &settings.simplify, &settings.simplify_tolerance);
     }},
    {"sew_check",
     [](Keyword_Context& k) {
         apply_optional_tolerance(k, &settings.sew_check, &settings.sew_check_tolerance);
     }},
    // Solids written as facetted solids (solidm elements): the driver turns the mask's B-rep
    // entry off.
    {"solidm", [](Keyword_Context&) { settings.solidm = true; }},
    {"nsmooth", [](Keyword_Context&) { settings.nsmooth = true; }},
    {"no_nsmooth", [](Keyword_Context&) { settings.nsmooth = false; }},
    {"no_plane_create", [](Keyword_Context&) { settings.plane_create = false; }},
    {"maxtol", apply_max_facet_tolerance},
    {"max_tol", apply_max_facet_tolerance},
    {"pcurve_to_arc", apply_pcurve_to_arc},
    {"export", [](Keyword_Context& k) { apply_export(k, false); }},
    {"export_header", [](Keyword_Context& k) { apply_export(k, true); }},
    {"no_draw_symbols", [](Keyword_Context&) { settings.draw_symbols = CATIA_NO_DRAW_SYMBOLS; }},
    {"draw_symbols", [](Keyword_Context&) { settings.draw_symbols = CATIA_DRAW_SYMBOLS; }},
    {"draw_symbol_texts",
     [](Keyword_Context&) { settings.draw_symbols = CATIA_DRAW_SYMBOL_TEXTS; }},
    {"draw_layer", apply_draw_layer},
    {"draw_nfigs", [](Keyword_Context&) { settings.draw_nfigs = true; }},
    {"draw_wr_0_360", [](Keyword_Context&) { settings.text_direction_mode = CATIA_TEXT_WR_0_360; }},
    {"draw_wr_90_90", [](Keyword_Context&) { settings.text_direction_mode = CATIA_TEXT_WR_90_90; }},
    {"draw_wr_geo", [](Keyword_Context&) { settings.text_direction_mode = CATIA_TEXT_WR_GEO; }},
    {"draw_model_text", [](Keyword_Context&) { settings.draw_model_text = true; }},
    {"dont_draw_model_text", [](Keyword_Context&) { settings.draw_model_text = false; }},
    {"dreva_options", apply_dreva_options},
    {"version", apply_version},
    {"override_colour", [](Keyword_Context&) { settings.override_colours = true; }},
    {"override_colours", [](Keyword_Context&) { settings.override_colours = true; }},
    {"overide_colour", [](Keyword_Context&) { settings.override_colours = true; }},
    {"overide_colours", [](Keyword_Context&) { settings.override_colours = true; }},
    {"use_default_colours",
     [](Keyword_Context&) { settings.use_default_colours = CATIA_DEFAULT_COLOURS; }},
    {"use_default_colour",
     [](Keyword_Context&) { settings.use_default_colours = CATIA_DEFAULT_COLOURS; }},
    {"use_default_ditto_colours",
     [](Keyword_Context&) { settings.use_default_colours = CATIA_DEFAULT_DITTO_COLOURS; }},
    {"use_default_ditto_colour",
     [](Keyword_Context&) { settings.use_default_colours = CATIA_DEFAULT_DITTO_COLOURS; }},
    {"tmp_files", [](Keyword_Context&) { settings.tmp_files = true; }},
    {"no_sigtrp", [](Keyword_Context&) { settings.no_sigtrp = true; }},
    {"gvp", [](Keyword_Context&) { settings.gvp = true; }},
    {"session", apply_session},
    {"ps_assy", [](Keyword_Context&) { settings.catia_file_type = CATIA_FILE_PS_ASSY; }},
    {"ident_curve_tol", apply_ident_curve_tol},
    {"noshow_ents", apply_noshow_file},
    {"catia_fonts", apply_catia_fonts},
    {"fac_ids", [](Keyword_Context&) { visu_cell(CATIA_VISU_STDFACE, CATIA_VISU_AUTOID) = 1; }},
    {"face_ids", [](Keyword_Context&) { visu_cell(CATIA_VISU_STDFACE, CATIA_VISU_AUTOID) = 1; }},
    {"face_boundary",
     [](Keyword_Context& k) {
         apply_visibility(k, CATIA_VISU_STDFACE, CATIA_VISU_BOUNDSHO, CATIA_VISU_BOUNDTYP);
     }},
    {"face_boundary_pick",
     [](Keyword_Context&) { visu_cell(CATIA_VISU_STDFACE, CATIA_VISU_BOUNDPK) = 1; }},
    {"face_isoparms",
     [](Keyword_Context& k) {
         apply_isoparm_type(k, CATIA_VISU_STDFACE,
                            "FACE ISOPARM DISPLAY TYPE option specified with no value\n");
     }},
    {"face_isoparms_nopick",
     [](Keyword_Context&) { visu_cell(CATIA_VISU_STDFACE, CATIA_VISU_ISOPK) = 0; }},
    {"face_isoparms_nu",
     [](Keyword_Context& k) {
         apply_isoparm_count(k, CATIA_VISU_STDFACE, CATIA_VISU_NU,
                             "FACE ISOPARM NU option specified with no value\n");
     }},
    {"face_isoparms_nv",
     [](Keyword_Context& k) {
         apply_isoparm_count(k, CATIA_VISU_STDFACE, CATIA_VISU_NV,
                             "FACE ISOPARM NV option specified with no value\n");
     }},
    {"mask_face_surfaces",
     [](Keyword_Context&) { visu_cell(CATIA_VISU_STDFACE, CATIA_VISU_MASK) = 1; }},
    {"dont_mask_face_surfaces",
     [](Keyword_Context&) { visu_cell(CATIA_VISU_STDFACE, CATIA_VISU_MASK) = 0; }},
    {"shade_faces",
     [](Keyword_Context&) { visu_cell(CATIA_VISU_STDFACE, CATIA_VISU_DISPMODE) = 1; }},
    {"shadefaces",
     [](Keyword_Context&) { visu_cell(CATIA_VISU_STDFACE, CATIA_VISU_DISPMODE) = 1; }},
    {"draw_point_type",
     [](Keyword_Context& k) {
         apply_type(k, point_types, &settings.display_settings.draw_point_type,
                    "DRAW POINT DISPLAY TYPE option specified with no value\n");
     }},
    {"draw_line_type",
     [](Keyword_Context& k) {
         // Uses the longer drafting table, so "break" gives 5 for drafting lines and curves.
         apply_type(k, draw_line_types, &settings.display_settings.draw_line_type,
                    "DRAW LINE DISPLAY TYPE option specified with no value\n");
     }},
    {"draw_curve_type",
     [](Keyword_Context& k) {
         apply_type(k, draw_line_types, &settings.display_settings.draw_curve_type,
                    "DRAW CURVE DISPLAY TYPE option specified with no value\n");
     }},
    {"draw_thickness", apply_draw_thickness},
};

// Keywords of a session or structure output only.
const Writer_Keyword assembly_keywords[] = {
    {"tidy", [](Keyword_Context&) { settings.tidy = true; }},
    {"leaf_nodes", [](Keyword_Context&) { settings.leaf_nodes = true; }},
};

// The one spelling outside the lower- and upper-case rule.
constexpr const char* DRAW_WR_GEO_MIXED = "DRAW_WR_geo";

// Domain ordering takes any word that begins with one of its spellings.
const char* const order_domain_prefixes[] = {"order_domain", "orderdomain", "ORDER_DOMAIN",
                                             "ORDERDOMAIN"};

// A prefix test, so "order_domains" matches too. The case must be all lower or all upper:
// "Order_Domain" is not recognised.
bool is_order_domain_word(const char* word)
{
    for (const char* prefix : order_domain_prefixes)
        if (std::strncmp(word, prefix, std::strlen(prefix)) == 0) return true;
    return false;
}

} // namespace

namespace {

// The order matters: the search stops at the first name that is set.
const char* const solid_face_variables[] = {"KWC_SOLID_FACE", "KWC_SOLID_FACES", "KW_SOLID_FACE",
                                            "KW_SOLID_FACES"};
const char* const planar_solid_fix_variables[] = {"KWC_PLANAR_SOLID_FIX", "KWC_FIX_PLANAR_SOLID",
                                                  "KW_PLANAR_SOLID_FIX", "KW_FIX_PLANAR_SOLID"};

// The first of the variables that is set decides: on when it holds exactly "ON" ("on" is not).
template <size_t N>
bool first_set_is_on(const char* const (&names)[N])
{
    for (const char* name : names) {
        const char* value = std::getenv(name);
        // A set variable ends the search even when it says no: with the first name "OFF" and the
        // second "ON" the result is off.
        if (value != nullptr) return std::strcmp(value, "ON") == 0;
    }
    return false;
}

// One variable into its pair of fields.
void read_variable(const char* name, bool* set, std::string* value)
{
    // Kept as a pair because a variable set to nothing and one not set both leave the text empty;
    // only the flag tells them apart.
    const char* text = std::getenv(name);
    *set = text != nullptr;
    *value = text != nullptr ? text : "";
}

void read_name_environment(Catia_Write_Run_Environment* env)
{
    read_variable("KW_CATIA_PREFIX", &env->catia_prefix_set, &env->catia_prefix);
    read_variable("KW_CATIA_REPCHAR", &env->catia_repchar_set, &env->catia_repchar);
    read_variable("KW_CATIA_OUTCHARS", &env->catia_outchars_set, &env->catia_outchars);
    read_variable("CADDS_REP_CHAR", &env->cadds_rep_char_set, &env->cadds_rep_char);
    // Cleared along with each reading, so the flag does not outlive the environment it refers to.
    env->cadds_rep_char_reported = false;
}

} // namespace

// Fills the run environment in one go, overwriting every field it handles, so a second call
// replaces the first reading. Later changes to the process environment are not seen until it is
// called again.
void apply_catia_write_environment()
{
    const char* debug = std::getenv("PUTCATDEBUG");
    catia_write_run_environment.putcatdebug_set = debug != nullptr;
    // Text that is no number gives 0, with putcatdebug_set still true.
    catia_write_run_environment.putcatdebug =
        debug != nullptr ? static_cast<int>(std::strtol(debug, nullptr, 10)) : 0;
    const char* ptol = std::getenv("KWC_CAT_PTOL");
    // Stored unchecked, 0 when unset; current_pcurve_fix_settings applies the bounds when it needs
    // the cap.
    catia_write_run_environment.cat_ptol = ptol != nullptr ? std::atof(ptol) : 0.0;
    // For this and the other variables compared with nullptr alone, being set is what counts: even
    // "0" or "OFF" switches the option on.
    catia_write_run_environment.use_text_angle =
        std::getenv("KW_CATIAV4_USE_TEXT_ANGLE") != nullptr;
    catia_write_run_environment.dont_include_sr32 = std::getenv("QOV_DONT_INCLUDE_SR32") != nullptr;
    catia_write_run_environment.fillet_debug = std::getenv("KW_FILLET_DEBUG") != nullptr;
    catia_write_run_environment.debug_sew_solid = std::getenv("KW_DEBUG_SEW_SOLID") != nullptr;
    catia_write_run_environment.sort_volume = std::getenv("QOV_KW_SORT_VOLUME") != nullptr;
    catia_write_run_environment.make_face_curvelist =
        std::getenv("QOV_MAKE_FACE_CURVELIST") != nullptr;
    // Setting it forbids the conversion; the tolerance pass then leaves its curved pcurves
    // unconverted to arcs.
    catia_write_run_environment.dont_convert_pcurves_to_arcs =
        std::getenv("KW_DONT_CONVERT_PCURVES_TO_ARCS") != nullptr;
    // These two need the exact text "ON", unlike the presence tests around them.
    catia_write_run_environment.solid_faces = first_set_is_on(solid_face_variables);
    catia_write_run_environment.planar_solid_fix = first_set_is_on(planar_solid_fix_variables);
    catia_write_run_environment.dont_concat_stxt = std::getenv("KW_DONT_CONCAT_STXT") != nullptr;
    catia_write_run_environment.no_cum_width_calc = std::getenv("KW_NO_CUM_WIDTH_CALC") != nullptr;
    const char* small = std::getenv("KW_FIX_SMALL_FEATURES");
    // Presence and text are kept separately, so a reader can tell an empty value from none.
    catia_write_run_environment.fix_small_features_set = small != nullptr;
    catia_write_run_environment.fix_small_features = small != nullptr ? small : "";
    const char* check = std::getenv("DREVA_CHECK");
    catia_write_run_environment.dreva_check_set = check != nullptr;
    catia_write_run_environment.dreva_check = check != nullptr ? check : "";
    read_name_environment(&catia_write_run_environment);
}

bool catia_use_text_angle()
{
    return catia_write_run_environment.use_text_angle;
}

// Tries to apply the word at *position. 1 means that the word belonged to the writer, even if its
// value was missing or refused; 0 means that it is unknown here, with the position and the
// settings unchanged.
int apply_catia_write_keyword(int word_count, char** words, int* position)
{
    const int p = *position;
    // Guards the read of the word itself; next may still be null, and the handlers that read a
    // value test for it.
    if (p < 0 || p >= word_count || words[p] == nullptr) return 0;
    Keyword_Context k{word_count, words, position, words[p],
                      p + 1 < word_count ? words[p + 1] : nullptr};
    // Compared exactly and before the table, since this mixed spelling falls outside the case rule
    // used there.
    if (std::strcmp(k.word, DRAW_WR_GEO_MIXED) == 0) {
        settings.text_direction_mode = CATIA_TEXT_WR_GEO;
        return 1;
    }
    for (const Writer_Keyword& entry : writer_keywords) {
        if (!settings_keyword_is(k.word, entry.word)) continue;
        entry.apply(k);
        return 1;
    }
    // Tried after the main table, so an assembly word could not replace a general keyword of the
    // same spelling.
    if (assembly_output())
        for (const Writer_Keyword& entry : assembly_keywords) {
            if (!settings_keyword_is(k.word, entry.word)) continue;
            entry.apply(k);
            return 1;
        }
    // Last, because a prefix test is the loosest match; every exact keyword has had its chance by
    // now.
    if (is_order_domain_word(k.word)) {
        settings.order_domain = true;
        return 1;
    }
    return 0;
}

// Adds the row only when the refit is in force, so an option listing without it means a width of
// 0.
void print_vantry_option_row()
{
    if (settings.vantry_min > 0.0)
        print_option_message(
            "| vantry_opt    | MIN-PATCH %6.4f   | Refit with minimum patch width   |\n",
            settings.vantry_min);
}

void take_catia_write_debug_level()
{
    const Catia_Write_Run_Environment& env = catia_write_run_environment;
    // A debug level that is already set wins; PUTCATDEBUG only fills in for a level of 0.
    if (debug_level != 0 || !env.putcatdebug_set) return;
    debug_level = env.putcatdebug;
    // 20021 prints the message with 20021 and leaves level 21, while 21 alone gives the same level
    // silently. Exactly 20000 is not above the offset and stays as it is.
    if (debug_level > PUTCATDEBUG_OFFSET) {
        print_debug_message("DEBUG put catia debug level %d\n", debug_level);
        debug_level -= PUTCATDEBUG_OFFSET;
    }
}

namespace {

// Both stores are reset together, so neither options nor environment readings of one run carry
// over to the next.
void reset_catia_write_run()
{
    reset_catia_write_settings();
    catia_write_run_environment = Catia_Write_Run_Environment{};
}

// Ties the three steps together for the general settings code: reset, environment, then one call
// for a keyword.
const Settings_Table catia_write_table = {"catia4 write", 70, reset_catia_write_run,
                                          apply_catia_write_environment, apply_catia_write_keyword};
// Its constructor gets the table's address, so the table must live as long as the program, as an
// object at namespace scope does.
Settings_Table_Registrar catia_write_registrar(&catia_write_table);

} // namespace
