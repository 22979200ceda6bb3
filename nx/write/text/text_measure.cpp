/*
 * Measures how wide an annotation's texts are by drawing them into memory and taking the x range
 * of the strokes. get_ug_text_width asks NX for the annotation's texts and hands them to
 * measure_texts, which renders them one after another into a single shared pen record. Each text's
 * lines are first copied into NX memory for the renderer and freed right after it. Because the
 * record keeps growing, the extent taken after the last text covers them all. A failure on the way
 * leaves the caller's width unwritten.
 */
#include "nx/write/text/text_measure.h"

#include <climits>
#include <cmath>
#include <cstring>
#include <numbers>

#include "nx/write/settings/nx_write_environment.h"
#include "nx/write/settings/nx_write_settings.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "nx/write/utilities/pen_data.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_notes.h"
#include "runtime/messages.h"

namespace {

constexpr double FULL_TURN = 2.0 * std::numbers::pi;
// Angles this close to 0, pi or a full turn count as reaching it: the renderer's arcs end on them
// after a little arithmetic.
constexpr double ANGLE_TOLERANCE = 1e-9;

bool debug_on()
{
    return nx_write_environment.debug;
}

bool routine_trace()
{
    return nx_write_settings.dev_debug != 0;
}

// Two separate tests, not an else: the first point must set both ends of a range that starts
// inverted.
void widen(double x, double* minimum, double* maximum)
{
    if (x < *minimum) *minimum = x;
    if (x > *maximum) *maximum = x;
}

// The arc runs counter-clockwise from start to end: its end points, and the extreme points of
// its circle along x where it passes angle 0 (cx + r) or pi (cx - r).
void widen_by_arc(const Vec3& centre, double r, double start, double end, double* minimum,
                  double* maximum)
{
    widen(centre.x + r * std::cos(start), minimum, maximum);
    widen(centre.x + r * std::cos(end), minimum, maximum);
    double sweep = end - start;
    // An end angle below the start means the arc passes angle 0: from 3 pi / 2 to pi / 2 the sweep
    // is -pi, corrected to pi.
    if (sweep < 0) sweep += FULL_TURN;
    if (sweep > FULL_TURN) sweep = FULL_TURN;
    // With the start brought into one turn, to can reach almost two turns. In the example it is 5
    // pi / 2, past a full turn, so centre.x + r counts.
    double from = std::fmod(start, FULL_TURN);
    if (from < 0) from += FULL_TURN;
    const double to = from + sweep;
    const double pi = std::numbers::pi;
    if (from <= ANGLE_TOLERANCE || to >= FULL_TURN - ANGLE_TOLERANCE)
        widen(centre.x + r, minimum, maximum);
    // The leftmost point can be met at pi or, by an arc that runs past a full turn, at 3 pi; an
    // arc from pi / 2 to 3 pi / 2 meets it at pi.
    if ((from <= pi + ANGLE_TOLERANCE && to >= pi - ANGLE_TOLERANCE) ||
        to >= FULL_TURN + pi - ANGLE_TOLERANCE)
        widen(centre.x - r, minimum, maximum);
}

} // namespace

// The range starts inverted so that any first point replaces both ends; a null or empty record
// leaves those starting values.
void pen_data_x_extent(const Pen_Data* pen_data, double* minimum, double* maximum)
{
    *minimum = TEXT_EXTENT_START;
    *maximum = -TEXT_EXTENT_START;
    if (pen_data == nullptr) return;
    const Pen_Line& l = pen_data->line;
    for (int k = 0; k < l.num_points; ++k) widen(l.loc[k].x, minimum, maximum);
    const Pen_Arc& a = pen_data->arc;
    for (int k = 0; k < a.num_arcs; ++k)
        widen_by_arc(a.centre[k], a.radius[k], a.start_angle[k], a.end_angle[k], minimum, maximum);
}

namespace {

// The lines of the text as NX takes them back (UF_free_string_array): false, nothing held, when
// memory runs out.
bool copy_lines(const UF_DRF_draft_aid_text_info_t& info, char*** lines)
{
    *lines = nullptr;
    const int count = info.text != nullptr && info.num_lines > 0 ? info.num_lines : 0;
    if (count == 0) return true;
    // The allocation takes its size as an unsigned int, so a count whose byte size would not fit
    // is refused before the cast.
    if (static_cast<size_t>(count) > UINT_MAX / sizeof(char*)) return false;
    int status = 0;
    auto* array = static_cast<char**>(
        UF_allocate_memory(static_cast<unsigned int>(count * sizeof(char*)), &status));
    if (array == nullptr) return false;
    for (int k = 0; k < count; ++k) {
        const UF_DRF_draft_aid_text_line_s& line = info.text[k];
        const char* from = line.string != nullptr ? line.string : line.full_string;
        // num_chars is an upper bound only: the copy ends at an earlier zero byte, and a negative
        // count copies nothing.
        const size_t length = strnlen(from, line.num_chars > 0 ? line.num_chars : 0);
        array[k] =
            static_cast<char*>(UF_allocate_memory(static_cast<unsigned int>(length + 1), &status));
        if (array[k] == nullptr) {
            // Exactly the k lines allocated so far are released, together with the array.
            UF_free_string_array(k, array);
            return false;
        }
        std::memcpy(array[k], from, length);
        array[k][length] = '\0';
    }
    *lines = array;
    return true;
}

// One text rendered into the record: false, reported, when its lines or strokes found no memory.
bool render_one(tag_t part, tag_t annotation, const UF_DRF_draft_aid_text_info_t& info,
                Pen_Data* pen_data)
{
    char** lines = nullptr;
    if (!copy_lines(info, &lines)) {
        print_error_message("ERROR : no memory for the lines of a text to render\n");
        return false;
    }
    const int count = lines != nullptr ? info.num_lines : 0;
    Pen_Render_Text text{part, annotation, count, lines, &info, nullptr};
    if (routine_trace()) text.trace = print_info_message;
    render_text_to_pen_data(text, pen_data);
    // Released before the check for lost strokes, so both exits below leave no lines behind.
    if (lines != nullptr) UF_free_string_array(count, lines);
    if (pen_data->lost > 0) {
        print_error_message("ERROR : no memory for pen_data: %d strokes lost\n", pen_data->lost);
        return false;
    }
    return true;
}

// The width logged is that of all texts rendered so far, not of this one alone.
void log_text_width(const UF_DRF_draft_aid_text_info_t& info, double width)
{
    const bool has_line = info.text != nullptr && info.num_lines > 0;
    const char* first = has_line && info.text[0].string != nullptr ? info.text[0].string : "";
    print_info_message("### %s Numchars %d height %f aspect_ratio %f gap %f size %f width %f\n",
                       first, has_line ? info.text[0].num_chars : 0, info.height, info.aspect_ratio,
                       info.gap, info.size, width);
}

// Every text rendered into one record, so that the last extent covers them all; *width is only
// written when each text rendered whole.
void measure_texts(tag_t part, tag_t annotation, int count,
                   const UF_DRF_draft_aid_text_info_t* infos, double* width)
{
    Pen_Data* pen_data = create_pen_data();
    if (pen_data == nullptr) {
        print_error_message("ERROR : no memory for pen_data\n");
        return;
    }
    pen_data->trace = debug_on();
    double measured = 0;
    bool whole = true;
    for (int k = 0; k < count && whole; ++k) {
        whole = render_one(part, annotation, infos[k], pen_data);
        if (!whole) break;
        double minimum = 0, maximum = 0;
        pen_data_x_extent(pen_data, &minimum, &maximum);
        // A text from 0 to 10 followed by one from 4 to 15 measures 10 and then 15.
        measured = maximum - minimum;
        log_text_width(infos[k], measured);
    }
    if (whole) *width = measured;
    free_pen_data(&pen_data);
}

} // namespace

// Returns 0 even when nothing was measured, so a caller must preset *width to recognise that case.
int get_ug_text_width(tag_t annotation, double* width)
{
    if (routine_trace()) print_info_message("DEBG : Begin get_ug_text_width\n");
    const tag_t part = UF_PART_ask_display_part();
    int count = 0;
    UF_DRF_draft_aid_text_info_t* infos = nullptr;
    const int status = UF_DRF_ask_draft_aid_text_info(annotation, &count, &infos);
    report_uf_failure("UF_DRF_ask_draft_aid_text_info", status);
    if (status != 0 || count <= 0 || infos == nullptr) {
        // NX may have handed out the array even though the call is given up here, so it is freed
        // on this path too.
        if (infos != nullptr) UF_DRF_free_text(count, &infos);
        return 0;
    }
    if (width != nullptr) measure_texts(part, annotation, count, infos, width);
    UF_DRF_free_text(count, &infos);
    if (routine_trace()) print_info_message("DEBG : End get_ug_text_width [0]\n");
    return 0;
}
