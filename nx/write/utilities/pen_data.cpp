#include "nx/write/utilities/pen_data.h"

#include <climits>
#include <cstddef>
#include <new>

#include "gco/store/memory/store_memory.h"
#include "runtime/messages.h"

namespace {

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
    l.max_points = wanted;
    if (trace != nullptr) print_debug_message("%s", trace);
    return true;
}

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
    auto* p = new (block) Pen_Data{};
    p->line.loc = allocate_array<Vec3>(PEN_DATA_POINTS);
    p->line.pen = allocate_array<int>(PEN_DATA_POINTS);
    p->arc.centre = allocate_array<Vec3>(PEN_DATA_ARCS);
    p->arc.radius = allocate_array<double>(PEN_DATA_ARCS);
    p->arc.start_angle = allocate_array<double>(PEN_DATA_ARCS);
    p->arc.end_angle = allocate_array<double>(PEN_DATA_ARCS);
    if (p->line.loc == nullptr || p->line.pen == nullptr || p->arc.centre == nullptr ||
        p->arc.radius == nullptr || p->arc.start_angle == nullptr || p->arc.end_angle == nullptr) {
        free_arrays(p);
        gco_free(p);
        return nullptr;
    }
    p->line.max_points = PEN_DATA_POINTS;
    p->arc.max_arcs = PEN_DATA_ARCS;
    return p;
}

int free_pen_data(Pen_Data** pen_data)
{
    if (pen_data == nullptr || *pen_data == nullptr) return 0;
    free_arrays(*pen_data);
    gco_free(*pen_data);
    *pen_data = nullptr;
    return 0;
}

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
