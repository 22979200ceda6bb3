// The 2D drafting elements: point (type 80), line (81), circle (82) and arrow
// (100), each one Data record in T3 and a 40-byte Index entry in T5 that
// records the current view's plane; with the geometry they share with the
// symbol writers (the view frame, a line's normal form, an arrow's geometry)
// and the line density mapping.
#pragma once

#include <cstdint>

// The nine view-frame values: origin, x axis, y axis.
constexpr int CATIA_VIEW_FRAME_VALUES = 9;
constexpr int CATIA_2D_FORM_VALUES = 5;

// Each gives the element number and status 0, or 1994 when a record cannot
// be built, registered or appended (the element number is given once its
// entry is built).
void put_2d_point_catia(double x, double y, int32_t* element, int* status);
// A limited end lies at its point; an unlimited one model_dimension from
// the foot of the view origin on the line.
void put_2d_line_catia(const double start[2], int start_limited, const double end[2],
                       int end_limited, int32_t* element, int* status);
// Angles in degrees, stored in radians.
void put_2d_circle_catia(double cx, double cy, double radius, double start, double end,
                         int32_t* element, int* status);
// Tail and tip are 2D point elements of this model; 1994 also when either
// cannot be read back or the current plane has no frame.
void put_2d_arrow_catia(int32_t tail, int32_t tip, double scale, int kind, int32_t* element,
                        int* status);

// Thickness class of a line density, the width set to match: 0 (specified)
// class 3, width kept; 1 (normal) 2 and 0.2; 3 (thin) 1 and 0.1; any other 3
// and 0.4.
int map_line_density_catia(int density, double* width);

// The frame of the plane from the plane table: origin, x axis, y axis. 0,
// or -1 when the table has no such plane.
int get_view_frame_catia(int plane, double frame[CATIA_VIEW_FRAME_VALUES]);

// Normal x, normal y, signed distance from the view origin, lower and upper
// limit along t = (n.y, -n.x). Returns 0.
int line_normal_form_catia(const double frame[CATIA_VIEW_FRAME_VALUES], const double start[2],
                           int start_limited, const double end[2], int end_limited,
                           double out[CATIA_2D_FORM_VALUES]);

// Tail x, tail y, the angle of tip - tail from the x axis (0..2 pi), the
// length and the scale. Returns 0.
int arrow_geometry_catia(const double frame[CATIA_VIEW_FRAME_VALUES], const double tip[2],
                         const double tail[2], double scale, double out[CATIA_2D_FORM_VALUES]);

// The x and y of a 2D point element. 0, or -2 when a word cannot be read.
int read_2d_point_catia(int32_t element, double* x, double* y);

// The 40-byte Index entry of a 2D element of the type with the current
// display state (thickness code and line-type code given); element number
// and Index address from the counters, the address added to list 1. The
// entry (freed by the caller) or null; *status 0, or the list's status.
unsigned char* new_2d_index_entry_catia(int type, int subtype, int thickness_code, int style_code,
                                        bool colour, int record_bytes, int32_t* element,
                                        int* status);
