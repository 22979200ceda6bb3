// Sub-elements of a drafting symbol: each writer that builds a symbol (the
// symbol writer, dimensions and cross hatch as symbols, texts in symbols)
// appends them to one record buffer and keeps an extent box around them.
// Every sub-element is whole 8-byte units and starts with an 8-byte header:
// length in units, type, secondary type, layer, colour, thickness, line type.
#pragma once

#include <cstdint>

struct Packed_2D_Curve;

// The record buffer of one symbol; grown by realloc, freed by its owner.
struct Catia_Symbol_Buffer {
    unsigned char* data = nullptr;
    int length = 0; // bytes
};
void free_symbol_buffer_catia(Catia_Symbol_Buffer* buffer);

// Minimum and maximum x and y of what was appended; empty until the first.
struct Catia_Symbol_Extent {
    bool empty = true;
    double min[2] = {0, 0}, max[2] = {0, 0};
};
void add_to_symbol_extent_catia(Catia_Symbol_Extent* extent, double x, double y);

// The display of one sub-element: thickness class (1-6), line type as
// map_line_font_catia gives it (for a point the point display type), layer,
// colour (0 and 1 both give the colour byte 0x80).
struct Catia_Symbol_Pen {
    int thickness = 2;
    int line_type = 1;
    int layer = 0;
    int colour = 0;
};

// Status of the appenders: 0, -1 when the buffer cannot grow (it keeps its
// contents), 1994 when the line or arrow geometry has no view frame (the
// buffer is left as it was).
constexpr int CATIA_SYMBOL_NO_MEMORY = -1;

int append_symbol_point_catia(double x, double y, const Catia_Symbol_Pen& pen,
                              Catia_Symbol_Buffer* buffer);
int append_symbol_line_catia(const double start[2], int start_limited, const double end[2],
                             int end_limited, const Catia_Symbol_Pen& pen,
                             Catia_Symbol_Buffer* buffer);
// Angles in degrees, stored in radians.
int append_symbol_circle_catia(const double centre[2], double radius, double start, double end,
                               const Catia_Symbol_Pen& pen, Catia_Symbol_Buffer* buffer);
// a the major, b the minor semi-axis; first value the eccentricity
// sqrt(1 - b^2/a^2).
int append_symbol_ellipse_catia(const double centre[2], double a, double b, double rotation,
                                double start, double end, const Catia_Symbol_Pen& pen,
                                Catia_Symbol_Buffer* buffer);
// The payload holds -s and -e.
int append_symbol_parabola_catia(const double vertex[2], double p, double rotation, double s,
                                 double e, const Catia_Symbol_Pen& pen,
                                 Catia_Symbol_Buffer* buffer);
// First value sqrt(1 + tan(asymptote)^2); parameters stored unchanged.
int append_symbol_hyperbola_catia(const double centre[2], double a, double asymptote,
                                  double rotation, double start, double end,
                                  const Catia_Symbol_Pen& pen, Catia_Symbol_Buffer* buffer);
// Fills the curve's display data first; the sub-element (type 89) holds the
// curve's 32-byte header and its segments, big-endian (IBM in the mainframe
// flavour).
int append_symbol_curve_catia(Packed_2D_Curve* curve, const Catia_Symbol_Pen& pen,
                              Catia_Symbol_Buffer* buffer);
// Secondary type arrow kind + 10, thickness class 2 and line type byte 0
// are the caller's pen.
int append_symbol_arrow_catia(const double tip[2], const double tail[2], double scale, int kind,
                              const Catia_Symbol_Pen& pen, Catia_Symbol_Buffer* buffer);

// Writes the symbol element (type 94) holding the buffer under a new "SYM"
// identifier (8 characters below the 10000th symbol, 16 from it) and the
// instance element (type 95) placing it in the current plane; the current
// colour becomes the given one. Gives the symbol's element number, its
// identifier (the caller frees it) and status 0, or 1994 when a record cannot
// be built or appended (no instance is written for a symbol that failed),
// 1001 without memory for the identifier. The symbol counter advances in
// every case.
void put_symbol_catia(double cx, double cy, double radius, const Catia_Symbol_Buffer& buffer,
                      int colour, int32_t* element, char** ident, int* status);
