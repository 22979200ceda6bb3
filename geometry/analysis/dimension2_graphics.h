// The graphics of a dimension2 as geometry: their total length and centre of gravity kept as the
// PMI polyline attributes, the PMI text attribute, rotation of graphics and symbols in the
// annotation's plane, and the extents of a dimension2. The plane is that of the first text
// block: its orient (column form) and origin.z place the 2D points in model space.
#pragma once

#include "maths/vecmath.h"

struct GCO_Data;
struct GCO_Dimension2;
struct GCO_Dim2_Subtext;
struct Gco_char_block2;

// The length of the line and arc graphics of slots[id] and their centre of gravity in model
// space. 0; -1 for a slot that holds no dimension2 (reported), one without graphics (length 0,
// reported) or without a first text block (length 0).
int get_dim2_total_graphics_length(GCO_Data* slots, int id, double* length, Vec3* centre);

// Sets PMI_POLYLINE_LEN and PMI_POLYLINE_COG of slots[id] from the measurement (written even
// when it failed: length 0, centre the origin). -1 for a slot that holds no dimension2 with a
// text block, else the status of the last step.
int add_pmi_polyline_attributes(int unused, GCO_Data* slots, int id);

// Sets PMI_POLYLINE_UNICODE to the text, replacing an earlier value.
int add_pmi_unicode_text_attribute(GCO_Data* slots, int id, const char* text);
// Appends the text to PMI_POLYLINE_UNICODE (created when absent); -1 for an empty text.
int append_pmi_unicode_attribute(GCO_Data* slots, int id, const char* text);

// Deletes every attribute of the code from the slot. 0.
int delete_named_attribute(GCO_Data* slots, int id, int code);

// Rotate the line and arc graphics (symbols) from index first on about the plane's origin,
// counter-clockwise by angle (radians). An arc keeps its span. 0.
int rotate_dim2_graphics(GCO_Dimension2* d, int first, double angle);
int rotate_dim2_term_symbols(GCO_Dimension2* d, int first, double angle);

// The direction angle (degrees, 0 to 360) of the unit direction at alpha degrees after r (row
// form).
double rotated_direction_angle(const Mat3& r, double alpha);

// v = v.m (row form). 0, or -1 for a null v.
int apply_mat3_in_place(const Mat3& m, Vec3* v);

// Two opposite corners of the rectangle of an absolutely placed sub-text of block b (from its
// character count, width, height, the block's base angle and justification; the origin twice
// for an unknown justification), in the annotation's 2D coordinates.
void dim2_subtext_corners(const GCO_Dim2_Subtext* t, const Gco_char_block2* b, Vec2* corners);

// Extends the box by the dimension2 in the slot: the corners of its absolutely placed texts and
// its visible symbols (unless it is rendered), then its visible lines and arcs in model space.
void dimension2_extents(GCO_Data slot, Box3* box);
