// What the plane and pcurve forms of curve graphics share: the record's plane, the graphics'
// style, a pcurve graphic, a slot that is taken, and a sketch's geometry read into a temporary
// block.
#pragma once

#include "gco/drafting/dim2_helpers.h"
#include "maths/vecmath.h"
#include "platform/nx/nx_tokens.h"

struct GCO_Data;
struct GCO_Dimension2;

// The conic kind of a circular arc.
constexpr char CURVE_CONIC_ARC = 'a';

// Whether the record has a first text whose orient is the annotation plane.
bool curve_record_has_plane(const GCO_Dimension2* record);
// x and y of T x p, T the transpose of text 0's orient (no origin subtracted).
Vec2 curve_point_in_plane(const GCO_Dimension2* record, const double p[3]);
// Solid, normal density, default width, in the colour.
Dim2_Graphic_Style curve_graphic_style(int colour);
// A pcurve graphic of the role referencing gco id; its index, or -1 when memory runs out.
int append_pcurve_graphic(GCO_Dimension2* record, int role, int gco_id, int colour);
// A slot in use: one with a header (datum target points keep a negative he_id) or an NX he_id.
bool curve_slot_in_use(const GCO_Data& slot);
// A slot the routine may store into: inside the block and free. False after an error line
// ("ERROR : gco id %d is in use - %s stores nothing there\n" for a slot in use), read status set.
bool curve_pmi_slot_free(const GCO_Data* slots, int id, const char* routine);
// The RGB of the slot's COLOUR attribute; fallback when it has none.
int curve_entity_colour(const GCO_Data* slots, int id, int fallback);

// The line graphics of sketch entity k (a temporary slot of read_curve_sketch) in the colour, or
// its log or error line: strings of two-point segments are drawn, other geometry is not.
void add_sketch_entity_graphics(GCO_Dimension2* record, const GCO_Data& slot, int k, int colour);

// A sketch's geometry read into its own temporary block (one empty slot per object): ids[k] the
// slot of object k, -1 when it was not taken. Everything is released when it goes.
struct Sketch_Geometry_Read {
    GCO_Data* slots = nullptr;
    int count = 0;
    int num_ents = 0;
    tag_t* tags = nullptr;
    int* ids = nullptr;
    int status = 0;
    Sketch_Geometry_Read() = default;
    Sketch_Geometry_Read(const Sketch_Geometry_Read&) = delete;
    Sketch_Geometry_Read& operator=(const Sketch_Geometry_Read&) = delete;
    ~Sketch_Geometry_Read();
};
// The sketch's geometry asked and read; the NX or reader status (also in read->status), count 0
// when the sketch has none; -1 when memory runs out.
int read_curve_sketch(tag_t sketch, Sketch_Geometry_Read* read);
