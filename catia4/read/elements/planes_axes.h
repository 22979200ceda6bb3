// Planes, axis systems and the pipe bend rewritten as a circle.
#pragma once

struct GCO_Plane;
struct GCO_Data;

// 0 with a new plane in *out, or -1 (too few values, a short direction).
int dr_cat_plane(const unsigned char* values, int count, GCO_Plane** out);

// The axis system into the slot (espace and header): 0, 1000 when it is the
// model's default axis system (nothing made), -1 on failure.
int read_axis_gco(int model, int catia_id, const unsigned char* values, int count, int layer,
                  int usage, GCO_Data* slot);

// The element's text sub-record as a terminated text (at most 80 characters,
// text of 81 bytes), converted from EBCDIC in the mainframe flavour; 0, or -1
// when it cannot be read.
int get_element_text_v4(int model, int catia_id, int reserved, char* text, double point[3]);

// Rewrites the values of a pipe bend (two points, two directions) as the 15
// values of a circle element: 0, or -1 with the values unchanged.
int pipe_bend_to_circle_values(unsigned char* values);
