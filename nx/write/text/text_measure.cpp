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

constexpr double DEGREES_PER_RADIAN = 57.29577951308235;
constexpr double FULL_TURN = 2.0 * std::numbers::pi;
// Angles this close to 0, pi or a full turn count as reaching it: the renderer's arcs end on them
// after a little arithmetic.
constexpr double ANGLE_TOLERANCE = 1e-9;
constexpr int MATRIX_COLUMNS = 3;
constexpr int MATRIX_VALUES = 9;

bool debug_on()
{
    return nx_write_environment.debug;
}

bool routine_trace()
{
    return nx_write_settings.dev_debug != 0;
}

Pen_Data* record_of(void* user_data)
{
    return static_cast<Pen_Data*>(user_data);
}

void clear_output(bool* output)
{
    if (output != nullptr) *output = false;
}

int pen_begin_line(void*)
{
    if (debug_on()) print_debug_message("Begin line\n");
    return 0;
}

int pen_end_line(void*)
{
    if (debug_on()) print_debug_message("End line\n");
    return 0;
}

int pen_set_to_position(const double position[3], void* user_data, bool* output)
{
    clear_output(output);
    if (position == nullptr) return 0;
    if (debug_on()) {
        print_debug_message("Set to position\n");
        print_debug_message("%f %f %f\n", position[0], position[1], position[2]);
    }
    pen_data_add_point(record_of(user_data), position, PEN_UP,
                       debug_on() ? "re-alloc pen_data->line->loc\n" : nullptr);
    return 0;
}

int pen_draw_to_position(const double position[3], void* user_data, bool* output)
{
    clear_output(output);
    if (position == nullptr) return 0;
    pen_data_add_point(record_of(user_data), position, PEN_DOWN,
                       debug_on() ? "re-alloc pen_data->line.loc\n" : nullptr);
    return 0;
}

int pen_draw_arc(const double centre[3], double radius, double start_angle, double end_angle,
                 void* user_data)
{
    if (centre == nullptr) return 0;
    if (debug_on()) {
        print_debug_message("Draw arc\n");
        print_debug_message("centre = %f %f %f\n", centre[0], centre[1], centre[2]);
        print_debug_message("radius = %f\n", radius);
        print_debug_message("start_param = %f (%f)\n", start_angle,
                            start_angle * DEGREES_PER_RADIAN);
        print_debug_message("  end_param = %f (%f)\n", end_angle, end_angle * DEGREES_PER_RADIAN);
    }
    pen_data_add_arc(record_of(user_data), centre, radius, start_angle, end_angle,
                     debug_on() ? "re-alloc pen_data->arc.centre\n" : nullptr);
    return 0;
}

int pen_draw_char(const double origin[3], char character, void*)
{
    if (!debug_on() || origin == nullptr) return 0;
    print_debug_message("Draw char\n");
    print_debug_message("origin = %f %f %f\n", origin[0], origin[1], origin[2]);
    print_debug_message("char = '%c'\n", character);
    return 0;
}

int pen_draw_user_symbol(const char* name, const double origin[3], void*)
{
    if (!debug_on() || origin == nullptr) return 0;
    print_debug_message("Draw user symbol\n");
    print_debug_message("%s\n", name != nullptr ? name : "");
    print_debug_message("origin = %f %f %f\n", origin[0], origin[1], origin[2]);
    return 0;
}

int pen_set_cfw(const int cfw[3], void*)
{
    if (!debug_on() || cfw == nullptr) return 0;
    print_debug_message("Set cfw\n");
    print_debug_message("color = %d\n", cfw[0]);
    print_debug_message(" font = %d\n", cfw[1]);
    print_debug_message("width = %d\n", cfw[2]);
    return 0;
}

int pen_push_orientation(const double matrix[9], void* user_data)
{
    if (matrix == nullptr) return 0;
    if (debug_on()) {
        print_debug_message("Push orientation\n");
        for (int k = 0; k < MATRIX_VALUES; ++k)
            print_debug_message("%f%c", matrix[k],
                                k % MATRIX_COLUMNS == MATRIX_COLUMNS - 1 ? '\n' : ' ');
    }
    Pen_Data* p = record_of(user_data);
    if (p != nullptr) std::memcpy(p->orient, matrix, sizeof p->orient);
    return 0;
}

int pen_pop_orientation(void*)
{
    if (debug_on()) print_debug_message("Pop orientation\n");
    return 0;
}

int pen_fill_region(int point_count, const double*, double fill_distance, void*, bool* output)
{
    clear_output(output);
    if (!debug_on()) return 0;
    print_debug_message("Fill region\n");
    print_debug_message("num_points = %d\n", point_count);
    print_debug_message("fill_dist = %f\n", fill_distance);
    return 0;
}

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
    if (sweep < 0) sweep += FULL_TURN;
    if (sweep > FULL_TURN) sweep = FULL_TURN;
    double from = std::fmod(start, FULL_TURN);
    if (from < 0) from += FULL_TURN;
    const double to = from + sweep;
    const double pi = std::numbers::pi;
    if (from <= ANGLE_TOLERANCE || to >= FULL_TURN - ANGLE_TOLERANCE)
        widen(centre.x + r, minimum, maximum);
    if ((from <= pi + ANGLE_TOLERANCE && to >= pi - ANGLE_TOLERANCE) ||
        to >= FULL_TURN + pi - ANGLE_TOLERANCE)
        widen(centre.x - r, minimum, maximum);
}

} // namespace

const UF_DRF_render_callbacks_s& writer_pen_callbacks()
{
    static const UF_DRF_render_callbacks_s callbacks = {
        .begin_line = pen_begin_line,
        .end_line = pen_end_line,
        .set_to_position = pen_set_to_position,
        .draw_to_position = pen_draw_to_position,
        .draw_arc = pen_draw_arc,
        .draw_char = pen_draw_char,
        .unused_seventh = nullptr,
        .draw_user_symbol = pen_draw_user_symbol,
        .set_cfw = pen_set_cfw,
        .push_orientation = pen_push_orientation,
        .pop_orientation = pen_pop_orientation,
        .fill_region = pen_fill_region,
        .unused_thirteenth = nullptr,
    };
    return callbacks;
}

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
    if (static_cast<size_t>(count) > UINT_MAX / sizeof(char*)) return false;
    int status = 0;
    auto* array = static_cast<char**>(
        UF_allocate_memory(static_cast<unsigned int>(count * sizeof(char*)), &status));
    if (array == nullptr) return false;
    for (int k = 0; k < count; ++k) {
        const UF_DRF_draft_aid_text_line_s& line = info.text[k];
        const char* from = line.string != nullptr ? line.string : line.full_string;
        const size_t length = strnlen(from, line.num_chars > 0 ? line.num_chars : 0);
        array[k] =
            static_cast<char*>(UF_allocate_memory(static_cast<unsigned int>(length + 1), &status));
        if (array[k] == nullptr) {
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
    if (routine_trace()) print_info_message("DEBG : Begin UF_DRF_render_text\n");
    const int status = UF_DRF_render_text(part, annotation, count, lines, &info,
                                          &writer_pen_callbacks(), pen_data);
    report_uf_failure("UF_DRF_render_text", status);
    if (routine_trace()) print_info_message("DEBG : End UF_DRF_render_text [%d]\n", status);
    if (lines != nullptr) UF_free_string_array(count, lines);
    if (pen_data->lost > 0) {
        print_error_message("ERROR : no memory for pen_data: %d strokes lost\n", pen_data->lost);
        return false;
    }
    return true;
}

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
    double measured = 0;
    bool whole = true;
    for (int k = 0; k < count && whole; ++k) {
        whole = render_one(part, annotation, infos[k], pen_data);
        if (!whole) break;
        double minimum = 0, maximum = 0;
        pen_data_x_extent(pen_data, &minimum, &maximum);
        measured = maximum - minimum;
        log_text_width(infos[k], measured);
    }
    if (whole) *width = measured;
    free_pen_data(&pen_data);
}

} // namespace

int get_ug_text_width(tag_t annotation, double* width)
{
    if (routine_trace()) print_info_message("DEBG : Begin get_ug_text_width\n");
    const tag_t part = UF_PART_ask_display_part();
    int count = 0;
    UF_DRF_draft_aid_text_info_t* infos = nullptr;
    const int status = UF_DRF_ask_draft_aid_text_info(annotation, &count, &infos);
    report_uf_failure("UF_DRF_ask_draft_aid_text_info", status);
    if (status != 0 || count <= 0 || infos == nullptr) {
        if (infos != nullptr) UF_DRF_free_text(count, &infos);
        return 0;
    }
    if (width != nullptr) measure_texts(part, annotation, count, infos, width);
    UF_DRF_free_text(count, &infos);
    if (routine_trace()) print_info_message("DEBG : End get_ug_text_width [0]\n");
    return 0;
}
