// The steps of the drawing dimension writer before its datums: the refusal list, the text
// preparation, the tolerance shift, the split dimension line test, and the preference steps
// after creation.
#include "nx/write/dimensions/associative/drawing_dimension_steps.h"

#include "addin/pmi/pmi_codes.h"
#include "gco/store/entity_dumps.h"
#include "gco/store/records.h"
#include "nx/write/appended/appended_texts.h"
#include "nx/write/dimensions/associative/associative_2d.h"
#include "nx/write/dimensions/associative_dimensions.h"
#include "nx/write/dimensions/text_preparation.h"
#include "nx/write/drafting/dim2_graphics.h"
#include "nx/write/drafting/drf_preferences.h"
#include "nx/write/frames/frame_analysis.h"
#include "nx/write/frames/text_rows.h"
#include "nx/write/mapping/nx_mapping_files.h"
#include "nx/write/settings/nx_write_settings.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_uf.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// A regrouping of framed texts is only worth it for more frame lines than a single frame draws.
constexpr int FRAME_LINES_OF_ONE_FRAME = 4;
// The axes a split dimension line may run along, as the value text's base angle.
constexpr double AXIS_ANGLE_TOLERANCE = 1e-5;
// Pi/2 to six decimals. It is about 3.3e-7 short of the exact value, well inside
// AXIS_ANGLE_TOLERANCE, so an exact right angle still counts as vertical.
constexpr double VERTICAL_ANGLE = 1.570796;
// The largest difference between the summed line lengths and the overall span that still counts as
// an unbroken dimension line.
constexpr double GAP_TOLERANCE = 0.001;
// With SPAN_START_MAX this forms an inverted span that the first line's ends replace: a line from
// 20 to 60 brings the low end to 20 and the high end to 60.
constexpr double SPAN_START_MIN = 10000;
constexpr double SPAN_START_MAX = -10000;
constexpr int DIM2_STANDARD_ANSI = 2;
// Far above every drawing coordinate: the lowest tolerance text position starts here.
constexpr double NO_TOLERANCE_POSITION = 1e20;
// The dual value's tolerance texts, and the reference tolerance kind.
constexpr int TEXT_KIND_DUAL_UPPER_TOL = 13;
constexpr int TEXT_KIND_DUAL_LOWER_TOL = 14;
constexpr int TOL_TYPE_REFERENCE = 10;
// Extension Line Display (MPI 3) and its value that draws none.
constexpr int MPI_EXTENSION_LINE_DISPLAY = 3;
// reapply_dim_prefs_ug treats this value and anything above it as extension lines already hidden.
constexpr int EXTENSION_LINES_NONE = 4;

const Nx_Write_Environment& env()
{
    return nx_write_environment;
}

// Gates the id list, the text preprocessing, the suffix conversion, the appended text adjustment
// and the tolerance shift. The frame regrouping runs without asking it.
bool qex()
{
    return nx_write_settings.qex != 0;
}

// The ids of KW_NON_ASSOC_IDS, parsed again only when its text changes (a new write leg).
struct Id_List {
    // The text the ids were parsed from; it is the key that decides whether the cached ids still
    // hold.
    std::string text;
    bool parsed = false;
    std::vector<long> ids;
};

// Splits the text at blanks and tabs and keeps the words that are whole decimal numbers. "12 34x
// 56" gives 12 and 56, with a warning for 34x. The returned reference points into the static list,
// so a later call with another text changes what it refers to.
const std::vector<long>& non_assoc_ids(const std::string& text)
{
    static Id_List list;
    if (list.parsed && list.text == text) return list.ids;
    list = Id_List{text, true, {}};
    const char* p = text.c_str();
    while (*p != '\0') {
        if (*p == ' ' || *p == '\t') {
            ++p;
            continue;
        }
        char* end = nullptr;
        // strtol sets errno on overflow but does not clear it on success, so an old error would
        // otherwise make a good id look out of range.
        errno = 0;
        const long id = std::strtol(p, &end, 10);
        const char* word_end = p;
        while (*word_end != '\0' && *word_end != ' ' && *word_end != '\t') ++word_end;
        // The number must reach the end of its word. This also catches a word without digits,
        // where strtol leaves end at the start of the word.
        if (end != word_end || errno != 0) {
            print_warn_message("Warning - KW_NON_ASSOC_IDS entry '%.*s' is not an id - ignored\n",
                               static_cast<int>(word_end - p), p);
        } else {
            list.ids.push_back(id);
        }
        // Moves past the whole word, refused or not, so the loop advances even when strtol
        // consumed nothing.
        p = word_end;
    }
    return list.ids;
}

// The heading may be null, in which case the record alone is printed.
void dump_if_debug(const char* heading, const GCO_Dimension2* dimension)
{
    if (!env().debug) return;
    if (heading != nullptr) print_debug_message("%s", heading);
    print_dimension2(dimension);
}

// The copy becomes the record in use and the handle's; an earlier working copy is released.
void install_working_copy(Drawing_Dimension& d, GCO_Dimension2* copy)
{
    // The old copy is freed before the handle is overwritten, or it would be lost. The comparison
    // keeps a record that is installed twice from being freed while in use. Pointers taken from
    // call.dimension before this step must not be used after it.
    if (*d.working_copy != nullptr && *d.working_copy != copy) free_dimension2(d.working_copy);
    *d.working_copy = copy;
    d.call.dimension = copy;
}

// Regroups framed texts only when the record has appended texts, more than four frame lines and at
// least one graphics frame. With eight frame lines the regrouping is tried; with four the record
// stays as it is. The result goes into a new copy, so a failure leaves the dimension and its
// adjustment untouched.
void adjust_frames(Drawing_Dimension& d)
{
    GCO_Dimension2* current = d.call.dimension;
    if (count_appended_texts(current) <= 0) return;
    int leaders = 0, frames = 0, lines = 0, others = 0;
    count_dim2_graphics(current, &leaders, &frames, &lines, &others);
    if (frames <= FRAME_LINES_OF_ONE_FRAME || count_graphics_frames(current) == 0) return;
    GCO_Dimension2* copy = nullptr;
    int kind = 0, line_count = 0;
    const int status = resolve_dim2_text_frames(current, &copy, &kind, &line_count, frames);
    // Success needs both a zero status and a copy. A copy that comes with a failing status belongs
    // to this function and is released here.
    if (status != 0 || copy == nullptr) {
        if (copy != nullptr) free_dimension2(&copy);
        return;
    }
    dump_if_debug("<DEBUG> - Copy of dim after frame adjust\n", copy);
    install_working_copy(d, copy);
    *d.adjustment = Dim2_Frame_Adjustment{1, kind, line_count};
    // Set only after the copy is installed and the adjustment filled, so a true flag means that
    // both describe the same record.
    d.frames_adjusted = true;
}

// Three outcomes are folded into two: 0 from the preprocessing goes straight through,
// DIM2_TEXT_REFUSED becomes -1, and any other status means the record was modified in place and
// the write goes on.
int preprocess_texts(Drawing_Dimension& d)
{
    const int status = preprocess_dim2_text(d.call.dimension);
    if (status == 0) return 0;
    if (env().debug) print_debug_message("<DIM_INFO> - preprocess text returns '%d'\n", status);
    if (status == DIM2_TEXT_REFUSED) return -1;
    dump_if_debug("<DIM_INFO> - modified dim :\n", d.call.dimension);
    return 0;
}

void convert_suffix(Drawing_Dimension& d)
{
    GCO_Dimension2* copy = nullptr;
    convert_tol_suffix(d.call.dimension, &copy);
    // No copy means there is no converted record to install, and the record in use stays.
    if (copy == nullptr) return;
    install_working_copy(d, copy);
    dump_if_debug(nullptr, copy);
}

} // namespace

// Accepts a text that starts with a finite number, so "2.5mm" gives 2.5, while "abc", "inf" and
// "nan" give the fallback.
double env_number(const char* name, const Nx_Env_Text& text, double fallback)
{
    if (!text.set) return fallback;
    static std::string last_refused;
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    if (end != text.c_str() && std::isfinite(value)) return value;
    // The name is part of the key, so the same bad text in two variables is reported for each.
    // Only the last refused pair is remembered, which keeps repeated reads of one variable from
    // repeating the warning.
    const std::string key = std::string(name) + "=" + text.value;
    if (key != last_refused) {
        print_warn_message("Warning - %s value '%s' is not a number - %g used\n", name,
                           text.c_str(), fallback);
        last_refused = key;
    }
    return fallback;
}

// The caller must pass an id inside the slot block, as it is not checked here. The list holds
// source ids, so the slot's he_id is compared and not the gco id.
bool refused_by_id_list(const GCO_Data* slots, int id)
{
    if (!qex() || !env().non_assoc_ids.set) return false;
    const int he_id = slots[id].he_id;
    for (long listed : non_assoc_ids(env().non_assoc_ids.value)) {
        if (listed != he_id) continue;
        print_info_message("<INFO> - Dim gco id %d (he_id %d) to be processed as NON ASSOC\n", id,
                           he_id);
        // Returning at the first match keeps an id that is listed twice from printing two lines.
        return true;
    }
    return false;
}

// The order matters because a step may replace or modify the record in use: each one reads
// d.call.dimension afresh and so builds on the result of the step before. A refusal stops the work
// before the suffix and frame steps can install a copy.
int prepare_dimension_texts(Drawing_Dimension& d)
{
    if (qex()) {
        if (preprocess_texts(d) != 0) return -1;
        if (!env().no_suffix_process) convert_suffix(d);
    }
    adjust_frames(d);
    if (qex() && !env().no_apptext_process && adjust_appended_dim2_texts(d.call.dimension) > 0)
        dump_if_debug("<DIM_INFO> - modified multi-line dim :\n", d.call.dimension);
    return 0;
}

Tolerance_Shift tolerance_shift_of(GCO_Data* slots, int drawing, const GCO_Dimension2* dimension,
                                   double origin[3])
{
    Tolerance_Shift t;
    const Gco_char_block2* first =
        dimension->ntext > 0 && dimension->text != nullptr ? dimension->text[0] : nullptr;
    // The first text's angle stands for the whole dimension; without a first text the shift is
    // computed as for horizontal text.
    t.angle = first != nullptr ? first->params.base_angle : 0;
    const GCO_Dim2_Appearance* a = dimension->appearance;
    t.on = a != nullptr && a->first_value != nullptr && a->first_value->tolerance_show == DRAFT_YES;
    origin[0] = origin[1] = origin[2] = 0;
    // The shift needs both a shown tolerance and a tolerance text that was found. When the call
    // fails after finding no text, x and y of origin hold NO_TOLERANCE_POSITION, so callers should
    // look at the flag before using them.
    if (get_tolerance_text_origin(slots, drawing, dimension, origin, &t.adjust) != 0) t.on = false;
    return t;
}

void dimension_origin_of(const double text_at[2], const GCO_Drawing* sheet,
                         const Tolerance_Shift& shift, double origin[3])
{
    // Text at (120, 80) on a sheet whose minimum extent is (20, 10) gives (100, 70).
    origin[0] = text_at[0] - sheet->extents.min_extent.x;
    origin[1] = text_at[1] - sheet->extents.min_extent.y;
    origin[2] = 0;
    print_debug_message("<DIM_INFO> - Dim origin = (%f %f %f)\n", origin[0], origin[1], origin[2]);
    if (!shift.on) return;
    // Moves the origin at right angles to the text, towards its underside. With adjust 1.5 and
    // angle 0, (100, 70) becomes (100, 68.5); with vertical text x grows by 1.5 instead.
    origin[0] += shift.adjust * std::sin(shift.angle);
    origin[1] -= shift.adjust * std::cos(shift.angle);
    print_debug_message("<DIM_INFO> - Dim origin (tol adjusted) = (%f %f %f)\n", origin[0],
                        origin[1], origin[2]);
}

void set_dimension_layer_width(const GCO_Data* slots, int id)
{
    const Nx_Mapping_Tables& t = nx_mapping_tables;
    const int layer = slots[id].header->layer_number;
    // The layer number comes from the record and indexes a fixed table, so it must be tested
    // against both ends of the table before the lookup.
    if (!t.layer_width_on || layer < 0 || layer >= NX_LAYER_TABLE_SIZE) return;
    // A layer without an entry leaves the width preference as it was before the call.
    if (t.layer_width[layer] != NX_LAYER_TABLE_NONE) set_dim_width_prefs_ug(t.layer_width[layer]);
}

bool append_dimension_texts(tag_t made, GCO_Dimension2* record, const Dim2_Frame_Adjustment* frames,
                            int id)
{
    const int status =
        frames != nullptr ? set_framed_appended_text_ug(made, record, frames->first, frames->second)
                          : set_appended_text_ug(made, record);
    // A failing status is ignored when no regrouping was asked for and the record has no appended
    // texts, since nothing is then missing from the dimension. With a regrouping, each failure
    // counts.
    if (status == 0 || (frames == nullptr && count_appended_texts(record) <= 0)) return true;
    // The dimension would show its value without the texts around it.
    print_error_message("Error - Cannot set appended texts of UG dimension %d - dimension "
                        "deleted\n",
                        id);
    // After this the caller must not use the tag again. A failed deletion is reported, but the
    // result is still false.
    report_uf_failure("deleting dim without its appended texts", UF_OBJ_delete_object(made));
    return false;
}

void find_tolerance_shift(Drawing_Dimension& d)
{
    // When the step does not apply, d.tolerance keeps its default with the shift off, and
    // dimension_origin_of then only subtracts the sheet corner.
    if (!qex() || !env().use_tol_origin) return;
    double origin[3] = {0, 0, 0};
    d.tolerance = tolerance_shift_of(d.call.slots, d.call.drawing, d.call.dimension, origin);
    print_debug_message("<DIM_INFO> - Tol origin = (%f %f %f), tol_adjust = %f, ang = %f\n",
                        origin[0], origin[1], origin[2], d.tolerance.adjust, d.tolerance.angle);
}

namespace {

// The dimension line coordinate along the axis ('x' or 'y').
double along(const Vec2& p, char axis)
{
    return axis == 'x' ? p.x : p.y;
}

// One inward arrow is enough; null entries and other symbol types are passed over.
bool arrows_point_in(const GCO_Dimension2* dimension)
{
    for (int k = 0; k < dimension->nsymbols; ++k) {
        const GCO_Dim2_Term_Symbol* s =
            dimension->term_symbols != nullptr ? dimension->term_symbols[k] : nullptr;
        if (s != nullptr && s->type == TERM_ARROW && s->symbol_in == DRAFT_ON) return true;
    }
    return false;
}

// Two dimension lines that NX draws as one: the ANSI standard's, or arrows pointing in.
bool two_lines_drawn_as_one(const GCO_Dimension2* dimension, int dimension_lines)
{
    // The two reasons below apply to exactly two dimension lines; with any other count the caller
    // goes on to measure the gaps.
    if (dimension_lines != 2) return false;
    if (dimension->appearance != nullptr && dimension->appearance->standard == DIM2_STANDARD_ANSI)
        return true;
    if (!arrows_point_in(dimension)) return false;
    print_debug_message("<INFO> - 2 dimension lines and inward pointing arrows - continue\n");
    return true;
}

} // namespace

int has_dim_line_gaps(const GCO_Dimension2* dimension, int dimension_lines)
{
    if (dimension == nullptr || dimension->ngraphics <= 0 || dimension->graphics == nullptr)
        return 0;
    // Without a text the direction cannot be told: the dimension goes on as split.
    if (dimension->ntext <= 0 || dimension->text == nullptr || dimension->text[0] == nullptr)
        return 1;
    // The text's base angle stands in for the direction of the dimension line. Any direction but
    // horizontal or vertical is reported as split, because the measurement uses a single
    // coordinate.
    const double angle = dimension->text[0]->params.base_angle;
    char axis = 'x';
    if (std::fabs(angle) < AXIS_ANGLE_TOLERANCE)
        axis = 'x';
    else if (std::fabs(angle - VERTICAL_ANGLE) < AXIS_ANGLE_TOLERANCE)
        axis = 'y';
    else
        return 1;
    if (two_lines_drawn_as_one(dimension, dimension_lines)) return 0;
    double low = SPAN_START_MIN, high = SPAN_START_MAX, sum = 0;
    for (int k = 0; k < dimension->ngraphics; ++k) {
        const GCO_Dim2_Graphics* g = dimension->graphics[k];
        if (g == nullptr || g->type != DIM2_ROLE_DIMENSION || g->sub_type != DIM2_GEOM_LINE)
            continue;
        const double a = along(g->dim_graphics.dim_line.start, axis);
        const double b = along(g->dim_graphics.dim_line.end, axis);
        // The ends are compared in both directions because a line may be stored running either
        // way.
        low = std::fmin(low, std::fmin(a, b));
        high = std::fmax(high, std::fmax(a, b));
        sum += std::fabs(b - a);
    }
    if (env().debug) {
        print_debug_message("<DIM_INFO> - Dim line details\n");
        print_debug_message("<DIM_INFO> -  Dist between min-max '%c' coords = %f\n", axis,
                            high - low);
        print_debug_message("<DIM_INFO> -  Cumulative dim line length = %f\n", sum);
    }
    // Overlapping lines also fail this test, as their sum exceeds the span. With no dimension line
    // at all the inverted start span remains, -20000 against a sum of 0, and the result is 1.
    if (std::fabs(sum - (high - low)) < GAP_TOLERANCE) {
        print_debug_message("<DIM_INFO> -             dim line has NO gaps\n");
        return 0;
    }
    print_debug_message("<DIM_INFO> -             dim line has gaps\n");
    return 1;
}

namespace {

// Covers the upper and lower tolerance texts of both the main and the dual value.
bool is_tolerance_text(int type)
{
    return type == TEXT_KIND_UPPER_TOL || type == TEXT_KIND_LOWER_TOL ||
           type == TEXT_KIND_DUAL_UPPER_TOL || type == TEXT_KIND_DUAL_LOWER_TOL;
}

// Tolerance kinds drawn beside the value in a smaller size.
bool tolerance_beside_value(int type)
{
    // Takes the whole range of tolerance kinds and cuts out three of them; for those the
    // adjustment stays 0.
    return type >= TOL_TYPE_LIMITS_HIGH_OVER_LOW && type <= TOL_TYPE_LAST &&
           type != TOL_TYPE_PLUS_MINUS && type != TOL_TYPE_BASIC && type != TOL_TYPE_REFERENCE;
}

// A factor of the environment; one that is not above 0 would scale heights away.
double positive_factor(const char* name, const Nx_Env_Text& text)
{
    // An unset or unreadable variable also comes out as 1, so the result is above 0 and may be
    // used as a divisor.
    const double f = env_number(name, text, 1.0);
    return f > 0 ? f : 1.0;
}

// The drawing's minimum extent; the drawing is the caller's slot (its id not from the file).
Vec2 drawing_corner(const GCO_Data* slots, int drawing)
{
    // When no drawing can be read the corner is (0, 0), and the text positions stay as stored.
    // There is no upper bound test, so the caller must pass an index inside the slot block.
    if (slots == nullptr || drawing < 0) return Vec2{0, 0};
    const GCO_Data& s = slots[drawing];
    if (s.header == nullptr || s.header->entity_type != GCO_DRAWING || s.entity == nullptr)
        return Vec2{0, 0};
    return static_cast<const GCO_Drawing*>(s.entity)->extents.min_extent;
}

struct Tolerance_Heights {
    // Height of the value text; 0 means none was seen, and the adjustment is then not computed.
    double main = 0;
    double tolerance = 0;
    bool found = false;
};

// The heights, and the lowest tolerance text position relative to the corner.
Tolerance_Heights scan_tolerance_texts(const GCO_Dimension2* dimension, const Vec2& corner,
                                       double size_factor, double origin[3])
{
    Tolerance_Heights h;
    // Where several texts of a kind exist, the last one sets the height, while the position takes
    // the minimum over all tolerance texts.
    for (int k = 0; k < dimension->ntext && dimension->text != nullptr; ++k) {
        const Gco_char_block2* t = dimension->text[k];
        if (t == nullptr || t->nstxt <= 0 || t->stxt == nullptr || t->stxt[0] == nullptr) continue;
        const GCO_Dim2_Subtext* s = t->stxt[0];
        if (t->text_type == TEXT_KIND_VALUE) h.main = s->params.height;
        if (!is_tolerance_text(t->text_type)) continue;
        h.tolerance = s->params.height / size_factor;
        // A subtext with an absolute origin is placed by it; otherwise the position of the
        // surrounding text block counts.
        const bool own = s->origin_in_use == DIM2_ORIGIN_ABSOLUTE;
        const double x = (own ? s->origin.x : t->origin.x) - corner.x;
        const double y = (own ? s->origin.y : t->origin.y) - corner.y;
        // x and y are minimised separately, so the result may join two texts: (30, 12) and (28,
        // 16) give (28, 12).
        origin[0] = std::fmin(origin[0], x);
        origin[1] = std::fmin(origin[1], y);
        h.found = true;
    }
    return h;
}

} // namespace

int get_tolerance_text_origin(GCO_Data* slots, int drawing, const GCO_Dimension2* dimension,
                              double origin[3], double* adjust)
{
    // The size factor is read only when KWL_TOL_ADJUST_FAC is set too; without it the tolerance
    // height is taken as stored.
    const double adjust_factor = positive_factor("KWL_TOL_ADJUST_FAC", env().tol_adjust_fac);
    const double size_factor =
        env().tol_adjust_fac.set ? positive_factor("KWL_TOL_TEXT_SIZE_FAC", env().tol_text_size_fac)
                                 : 1.0;
    origin[0] = origin[1] = NO_TOLERANCE_POSITION;
    origin[2] = 0;
    *adjust = 0;
    const GCO_Dim2_Appearance* a = dimension != nullptr ? dimension->appearance : nullptr;
    if (a == nullptr || a->first_value == nullptr || a->first_value->tolerance_show == DRAFT_NO)
        return 1;
    const Vec2 corner = drawing_corner(slots, drawing);
    const Tolerance_Heights h = scan_tolerance_texts(dimension, corner, size_factor, origin);
    // Value height 3.5 and tolerance height 2.5 with factor 1 give an adjustment of 1. Both
    // heights must be known, or a missing one would count as 0 and the shift would be a full text
    // height.
    if (tolerance_beside_value(a->first_value->tolerance_type) && h.main > 0 && h.tolerance > 0)
        *adjust = std::fabs(h.main - h.tolerance) * adjust_factor;
    // The status tells whether a tolerance text was found, independently of the adjustment, which
    // may be 0 on success.
    return h.found ? 0 : 1;
}

// Reads the dimension's preferences and writes the same values back. The write is not attempted
// when the read fails, as the arrays would then not hold the dimension's own values. Either
// failure marks the whole run as failed.
int regenerate_dim_prefs_ug(tag_t dimension)
{
    Drf_Preference_Arrays p;
    const int asked = ask_drf_preferences(dimension, &p);
    if (asked == 0 && set_drf_preferences(dimension, p) == 0) return 0;
    print_error_message("Error in regenerating drafting parameters for dimension %d\n",
                        static_cast<int>(dimension));
    run_status.write_status = RUN_STATUS_FAILED;
    return -1;
}

// Writes the preferences twice, first with the extension lines hidden and then with the old value,
// so the dimension ends with the display it started with. Unlike regenerate_dim_prefs_ug, a
// failure is reported and returned but does not change the run status.
int reapply_dim_prefs_ug(tag_t dimension)
{
    Drf_Preference_Arrays p;
    if (report_uf_failure("UF_DRF_ask_object_preferences", ask_drf_preferences(dimension, &p)) != 0)
        return -1;
    // A reference into the array: assigning to it changes the preferences that the next set call
    // sends.
    int& lines = p.integers[drf_index(MPI_EXTENSION_LINE_DISPLAY)];
    print_debug_message("<DIM_INFO> - Extension line display = %d\n", lines);
    // Lines that are already hidden leave nothing to switch off and on again, so the dimension is
    // not touched.
    if (dimension == NULL_TAG || lines >= EXTENSION_LINES_NONE) return 0;
    const int shown = lines;
    lines = EXTENSION_LINES_NONE;
    if (report_uf_failure("UF_DRF_set_object_preferences", set_drf_preferences(dimension, p)) != 0)
        return -1;
    lines = shown;
    if (report_uf_failure("UF_DRF_set_object_preferences", set_drf_preferences(dimension, p)) != 0)
        return -1;
    return 0;
}
