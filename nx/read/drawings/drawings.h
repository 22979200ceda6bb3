// A drawing sheet read into a neutral drawing (type 14) with its member views and the objects
// that belong to each view and to the sheet itself.
#pragma once

#include "platform/nx/nx_tokens.h"

struct GCO_Block;
struct UF_DRAW_info_s;

// A drawing's unit code: inches (factor 25.4) or millimetres (factor 1.0).
constexpr int NX_READ_DRAWING_INCHES = 1;
constexpr int NX_READ_DRAWING_MILLIMETRES = 2;

// A sheet's size as the reader reports and stores it: the size name ("A0".."A4", "A".."F", "H",
// "J", or "User" for a custom size and for a code outside its table, which measures 0 x 0), the
// two values in the sheet's units, the unit code, its name and its factor to millimetres.
struct Drawing_Sheet_Size {
    char name[8] = "User";
    double first = 0.0;
    double second = 0.0;
    int unit_code = NX_READ_DRAWING_MILLIMETRES;
    const char* unit_name = "Millimetres";
    double unit_factor = 1.0;
};
Drawing_Sheet_Size drawing_sheet_size_ug(const UF_DRAW_info_s& info);

// The readers of a member view and of the objects of one view (view -1: the sheet's own), called
// through a table so that the drawing reader's routes can be tried with readers of a test's own.
// Each answers 0 when read.
using Nx_Drawing_View_Reader = int (*)(const char* drawing_name, tag_t drawing, int unit_code,
                                       const char* view_name, tag_t view, GCO_Block* block,
                                       int* next_id);
using Nx_View_Objects_Reader = int (*)(int* next_id, GCO_Block* block, int view,
                                       const char* view_name, tag_t drawing, int unit_code);
struct Nx_Drawing_View_Readers {
    Nx_Drawing_View_Reader drawing_view; // RD_drawing_view_UG
    Nx_View_Objects_Reader view_objects; // RD_view_dependent_objects_UG
};
extern Nx_Drawing_View_Readers nx_drawing_view_readers;
Nx_Drawing_View_Readers default_drawing_view_readers();

// The member view reader is RD_drawing_view_UG (drawing_views.h).
// The objects of the view (view -1: the sheet's own) read and its visibility recorded
// (view_visibility_rows.h): 0; 1 when the view has no slot; -1 for bad arguments or memory; or
// the failing status of the view's object cycle.
int RD_view_dependent_objects_UG(int* next_id, GCO_Block* block, int view, const char* view_name,
                                 tag_t drawing, int unit_code);

// Reads the drawing (named name) at *next_id: its member views and their objects, the drawing
// entity naming them, then the sheet's own objects (under "<name>@0" when the sheet view's name
// cannot be had). 0, or the failing NX status or view reader result (reported; what was read
// stays, the drawing entity is not made); -1 with no slot left or a record that cannot be made.
int read_drawing_ug(tag_t drawing, const char* name, GCO_Block* block, int* next_id);
