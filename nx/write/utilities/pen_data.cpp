/*
 * Collects the strokes NX reports while rendering a text into a growable record of pen positions
 * and arcs. render_text_to_pen_data hands NX a callback table and the record as user data; the
 * callbacks cast it back and append through pen_data_add_point and pen_data_add_arc. Those make
 * room first and count in lost what could not be stored. A record comes from create_pen_data and
 * must go back through free_pen_data, since its memory belongs to the gco allocator.
 */
#include "nx/write/utilities/pen_data.h"

#include <climits>
#include <cstddef>
#include <cstring>
#include <new>

#include "gco/store/memory/store_memory.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_notes.h"
#include "runtime/messages.h"

namespace {

// The count is widened before the multiplication, so the byte size is computed in size_t and not
// in int. No constructors run for the elements, so T must be a plain type.
template <typename T>
T* allocate_array(int count)
{
    return static_cast<T*>(gco_malloc(static_cast<size_t>(count) * sizeof(T)));
}

// Resizes *array to count elements; false, *array as it was, when memory runs out.
template <typename T>
bool resize_array(T** array, int count)
{
    T* grown = static_cast<T*>(gco_realloc(*array, static_cast<size_t>(count) * sizeof(T)));
    if (grown == nullptr) return false;
    *array = grown;
    return true;
}

// Releases the six arrays but not the record, and leaves their pointers as they were, so the
// record has to be freed straight afterwards.
void free_arrays(Pen_Data* p)
{
    gco_free(p->line.loc);
    gco_free(p->line.pen);
    gco_free(p->arc.centre);
    gco_free(p->arc.radius);
    gco_free(p->arc.start_angle);
    gco_free(p->arc.end_angle);
}

// The capacity after the count: twice it, or the first capacity of an empty group; 0 when
// doubling would pass INT_MAX.
int doubled(int count, int first)
{
    if (count <= 0) return first;
    // A count of 1073741823 still doubles to 2147483646; one more would overflow an int and gives
    // 0, which the callers treat as no room.
    return count > INT_MAX / 2 ? 0 : 2 * count;
}

// Room for one more position: the arrays grown in turn, so that a refusal part-way leaves each
// array valid and at least as large as max_points says.
bool line_room(Pen_Data* p, const char* trace)
{
    Pen_Line& l = p->line;
    if (l.num_points < l.max_points) return true;
    const int wanted = doubled(l.num_points, PEN_DATA_POINTS);
    if (wanted == 0 || !resize_array(&l.loc, wanted) || !resize_array(&l.pen, wanted)) return false;
    // Raised only after both arrays have grown. If loc grows and pen is refused, the old limit
    // stands and the next attempt resizes both again.
    l.max_points = wanted;
    if (trace != nullptr) print_debug_message("%s", trace);
    return true;
}

// Works as line_room does, over four parallel arrays: max_arcs rises only when all four have the
// new size, so an index below it is valid in each of them.
bool arc_room(Pen_Data* p, const char* trace)
{
    Pen_Arc& a = p->arc;
    if (a.num_arcs < a.max_arcs) return true;
    const int wanted = doubled(a.num_arcs, PEN_DATA_ARCS);
    if (wanted == 0 || !resize_array(&a.centre, wanted) || !resize_array(&a.radius, wanted) ||
        !resize_array(&a.start_angle, wanted) || !resize_array(&a.end_angle, wanted))
        return false;
    a.max_arcs = wanted;
    if (trace != nullptr) print_debug_message("%s", trace);
    return true;
}

} // namespace

Pen_Data* create_pen_data()
{
    void* block = gco_malloc(sizeof(Pen_Data));
    if (block == nullptr) return nullptr;
    // The block is raw memory. Value-initialising it sets the array pointers to null and the
    // counts to zero before anything reads them. The block is later released without a destructor
    // call, so Pen_Data must not gain members that need one.
    auto* p = new (block) Pen_Data{};
    p->line.loc = allocate_array<Vec3>(PEN_DATA_POINTS);
    p->line.pen = allocate_array<int>(PEN_DATA_POINTS);
    p->arc.centre = allocate_array<Vec3>(PEN_DATA_ARCS);
    p->arc.radius = allocate_array<double>(PEN_DATA_ARCS);
    p->arc.start_angle = allocate_array<double>(PEN_DATA_ARCS);
    p->arc.end_angle = allocate_array<double>(PEN_DATA_ARCS);
    // All six allocations are tried before the test, so one clean-up path serves whichever of them
    // failed.
    if (p->line.loc == nullptr || p->line.pen == nullptr || p->arc.centre == nullptr ||
        p->arc.radius == nullptr || p->arc.start_angle == nullptr || p->arc.end_angle == nullptr) {
        free_arrays(p);
        gco_free(p);
        return nullptr;
    }
    // The limits are set once the arrays exist. The first growth therefore comes with the point or
    // arc after these initial capacities.
    p->line.max_points = PEN_DATA_POINTS;
    p->arc.max_arcs = PEN_DATA_ARCS;
    return p;
}

// Takes the address of the caller's pointer so that it can be cleared; a second call with the same
// variable then does nothing.
int free_pen_data(Pen_Data** pen_data)
{
    if (pen_data == nullptr || *pen_data == nullptr) return 0;
    free_arrays(*pen_data);
    gco_free(*pen_data);
    *pen_data = nullptr;
    return 0;
}

// Returns 0 when the point is stored and -1 when there is no record or no room. A refusal leaves
// the points already stored untouched. trace is the message printed if the arrays grow, or null
// for none.
int pen_data_add_point(Pen_Data* pen_data, const double position[3], int pen, const char* trace)
{
    if (pen_data == nullptr) return -1;
    if (!line_room(pen_data, trace)) {
        ++pen_data->lost;
        return -1;
    }
    Pen_Line& l = pen_data->line;
    l.loc[l.num_points] = Vec3{position[0], position[1], position[2]};
    l.pen[l.num_points] = pen;
    ++l.num_points;
    return 0;
}

// Arcs are kept apart from the pen positions, with their own count, so the record does not tell
// whether an arc was drawn before or after a given point. The lost counter is shared by both
// groups.
int pen_data_add_arc(Pen_Data* pen_data, const double centre[3], double radius, double start_angle,
                     double end_angle, const char* trace)
{
    if (pen_data == nullptr) return -1;
    if (!arc_room(pen_data, trace)) {
        ++pen_data->lost;
        return -1;
    }
    Pen_Arc& a = pen_data->arc;
    a.centre[a.num_arcs] = Vec3{centre[0], centre[1], centre[2]};
    a.radius[a.num_arcs] = radius;
    a.start_angle[a.num_arcs] = start_angle;
    a.end_angle[a.num_arcs] = end_angle;
    ++a.num_arcs;
    return 0;
}

namespace {

constexpr double DEGREES_PER_RADIAN = 57.29577951308235;
constexpr int MATRIX_COLUMNS = 3;
constexpr int MATRIX_VALUES = 9;

// --- The callbacks the renderer reports a text's strokes through, user data the record.

Pen_Data* pen_of(void* user_data)
{
    return static_cast<Pen_Data*>(user_data);
}

// Also answers false for a null record, so callbacks that test it first need no null check before
// tracing.
bool traced(void* user_data)
{
    const Pen_Data* p = pen_of(user_data);
    return p != nullptr && p->trace;
}

// A callback with an output flag clears it before any early return, so NX never reads an unset
// value.
void clear_output(bool* output)
{
    if (output != nullptr) *output = false;
}

int pen_begin_line(void* user_data)
{
    if (traced(user_data)) print_debug_message("Begin line\n");
    return 0;
}

int pen_end_line(void* user_data)
{
    if (traced(user_data)) print_debug_message("End line\n");
    return 0;
}

int pen_set_to_position(const double position[3], void* user_data, bool* output)
{
    clear_output(output);
    if (position == nullptr) return 0;
    if (traced(user_data)) {
        print_debug_message("Set to position\n");
        print_debug_message("%f %f %f\n", position[0], position[1], position[2]);
    }
    // A PEN_UP point begins a stroke and each PEN_DOWN point continues it: a move to A followed by
    // draws to B and C is stored as three points marked up, down, down. The result is dropped and
    // 0 returned, so rendering goes on when memory runs out and only lost shows the gap.
    pen_data_add_point(pen_of(user_data), position, PEN_UP,
                       traced(user_data) ? "re-alloc pen_data->line->loc\n" : nullptr);
    return 0;
}

int pen_draw_to_position(const double position[3], void* user_data, bool* output)
{
    clear_output(output);
    if (position == nullptr) return 0;
    // The position is printed under trace_draws, a flag separate from trace, which governs the
    // message about growing the arrays.
    if (const Pen_Data* p = pen_of(user_data); p != nullptr && p->trace_draws) {
        print_debug_message("Draw to position\n");
        print_debug_message("%f %f %f\n", position[0], position[1], position[2]);
    }
    pen_data_add_point(pen_of(user_data), position, PEN_DOWN,
                       traced(user_data) ? "re-alloc pen_data->line.loc\n" : nullptr);
    return 0;
}

int pen_draw_arc(const double centre[3], double radius, double start_angle, double end_angle,
                 void* user_data)
{
    if (centre == nullptr) return 0;
    if (traced(user_data)) {
        print_debug_message("Draw arc\n");
        print_debug_message("centre = %f %f %f\n", centre[0], centre[1], centre[2]);
        print_debug_message("radius = %f\n", radius);
        // Angles arrive in radians and are stored that way; the value in brackets is in degrees,
        // so 1.570796 is shown with about 90.
        print_debug_message("start_param = %f (%f)\n", start_angle,
                            start_angle * DEGREES_PER_RADIAN);
        print_debug_message("  end_param = %f (%f)\n", end_angle, end_angle * DEGREES_PER_RADIAN);
    }
    pen_data_add_arc(pen_of(user_data), centre, radius, start_angle, end_angle,
                     traced(user_data) ? "re-alloc pen_data->arc.centre\n" : nullptr);
    return 0;
}

// Characters reported this way are only traced. Nothing is added to the record, and the same holds
// for user symbols, colour, font and width settings, and filled regions.
int pen_draw_char(const double origin[3], char character, void* user_data)
{
    if (!traced(user_data) || origin == nullptr) return 0;
    print_debug_message("Draw char\n");
    print_debug_message("origin = %f %f %f\n", origin[0], origin[1], origin[2]);
    print_debug_message("char = '%c'\n", character);
    return 0;
}

int pen_draw_user_symbol(const char* name, const double origin[3], void* user_data)
{
    if (!traced(user_data) || origin == nullptr) return 0;
    print_debug_message("Draw user symbol\n");
    print_debug_message("%s\n", name != nullptr ? name : "");
    print_debug_message("origin = %f %f %f\n", origin[0], origin[1], origin[2]);
    return 0;
}

int pen_set_cfw(const int cfw[3], void* user_data)
{
    if (!traced(user_data) || cfw == nullptr) return 0;
    print_debug_message("Set cfw\n");
    print_debug_message("color = %d\n", cfw[0]);
    print_debug_message(" font = %d\n", cfw[1]);
    print_debug_message("width = %d\n", cfw[2]);
    return 0;
}

int pen_push_orientation(const double matrix[9], void* user_data)
{
    if (matrix == nullptr) return 0;
    if (traced(user_data)) {
        print_debug_message("Push orientation\n");
        for (int k = 0; k < MATRIX_VALUES; ++k)
            print_debug_message("%f%c", matrix[k],
                                k % MATRIX_COLUMNS == MATRIX_COLUMNS - 1 ? '\n' : ' ');
    }
    Pen_Data* p = pen_of(user_data);
    // orient holds the matrix of the latest push, replacing the one before; no stack is kept, and
    // a pop leaves it unchanged. The byte count comes from orient, which must not be larger than
    // the nine doubles passed in.
    if (p != nullptr) std::memcpy(p->orient, matrix, sizeof p->orient);
    return 0;
}

int pen_pop_orientation(void* user_data)
{
    if (traced(user_data)) print_debug_message("Pop orientation\n");
    return 0;
}

int pen_fill_region(int point_count, const double*, double fill_distance, void* user_data,
                    bool* output)
{
    clear_output(output);
    if (!traced(user_data)) return 0;
    print_debug_message("Fill region\n");
    print_debug_message("num_points = %d\n", point_count);
    print_debug_message("fill_dist = %f\n", fill_distance);
    return 0;
}

} // namespace

const UF_DRF_render_callbacks_s& pen_data_callbacks()
{
    // Static, so the address handed to NX stays valid for the whole run. The initialisers must
    // follow the order of the struct's members, and the entries without a callback are set to null
    // explicitly.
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

// Prints the used count beside the capacity of each group and then only the used entries, since
// those beyond the count have not been filled.
void print_pen_data(const Pen_Data* pen_data)
{
    if (pen_data == nullptr) return;
    const Pen_Line& l = pen_data->line;
    print_debug_message("INFO :  No of points stored = %d, (alloc'd = %d)\n", l.num_points,
                        l.max_points);
    for (int i = 0; i < l.num_points; ++i)
        print_debug_message("    loc[%d] = %f %f %f, (Pen = %d)\n", i, l.loc[i].x, l.loc[i].y,
                            l.loc[i].z, l.pen[i]);
    const Pen_Arc& a = pen_data->arc;
    print_debug_message("INFO :  No of arcs stored = %d, (alloc'd = %d)\n", a.num_arcs, a.max_arcs);
    for (int i = 0; i < a.num_arcs; ++i)
        print_debug_message("    centre[%d] = %f %f %f, radius = %f, start/end angle = %f %f\n", i,
                            a.centre[i].x, a.centre[i].y, a.centre[i].z, a.radius[i],
                            a.start_angle[i], a.end_angle[i]);
}

// Strokes are appended to what the record already holds, so rendering two texts into one record
// joins them. The returned status is NX's alone: points or arcs that could not be stored do not
// change it, and a caller that needs them all must look at lost.
int render_text_to_pen_data(const Pen_Render_Text& text, Pen_Data* pen_data)
{
    if (text.trace != nullptr) text.trace("DEBG : Begin UF_DRF_render_text\n");
    const int status = report_uf_failure("UF_DRF_render_text",
                                         UF_DRF_render_text(text.part, text.annotation,
                                                            text.line_count, text.lines, text.info,
                                                            &pen_data_callbacks(), pen_data));
    if (text.trace != nullptr) text.trace("DEBG : End UF_DRF_render_text [%d]\n", status);
    return status;
}
