// One note stroked into model space: a note frame strokes the note's text into 2D polylines, which
// are placed in the note's plane (plane_origin, x_point, y_point) as 3D points and copied into a
// new generic record. The character stroking of dimension texts (subtext_stroking.h) runs this
// per character.
#pragma once

#include "addin/pmi/tessellation/tess_frames.h"
#include "maths/vecmath.h"

class Generic_Short_Buffer;
class Generic_Float_Buffer;

// A zeroed generic record named "Generic Note", kind "PMI", with copies of the n attributes. 0,
// or -1 (nothing made) when memory runs out.
int create_generic_attr(const PMIAttrEntry* attributes, int n, PMIAttrGeneric** out);
// The record with its texts, attributes and graphics; the holder is nulled.
void free_generic_attr(PMIAttrGeneric** holder);
// The head's label, sub-records and graphics arrays (prim_list, poly_index, coord_list).
void free_attr_graphics(PMIAttrHead* head);

// Deep copy of the head (label, flags, plane, sub-records, graphics) from one record into
// another that holds none yet (its kind and size are kept); coord_list is sized as the largest poly_index value x coords_per_point. 0, or -1 when
// memory runs out (the target's graphics then stay empty).
int copy_attr_graphics(const PMIAttrHead* from, PMIAttrHead* to);
void copy_note_size(const PMIAttrNote* note, PMIAttrGeneric* generic);

// Strokes the frame's text and places it: the note's earlier polylines stay first, new 2D points
// become origin + x X + y Y, and the note gets 3 coordinates per point and new poly_index,
// prim_list and coord_list arrays (what it held there before stays the caller's). Nothing is done
// for a note with sub-records. 0, or -1 when memory runs out.
int tessellate_into_attr(PMITessNoteFrame_GCO& frame, PMIAttrNote* note,
                         Generic_Short_Buffer& index, Generic_Short_Buffer& prims,
                         Generic_Float_Buffer& coords);
// tessellate_into_attr with buffers of its own, then the note's graphics copied to the target.
int tessellate_note(PMITessNoteFrame_GCO& frame, PMIAttrNote* note, PMIAttrGeneric* target);

// A new generic record holding the note stroked with the font (a frame made from the note alone)
// and the note's size. 0, or -1 when memory runs out.
int stroke_generic_note(PMIAttrNote* note, const PMIAttrEntry* attributes, int n,
                        PMIAttrGeneric** out, int font_id);
// The same with the frame made from the note and the new record (its attributes), font id 1.
int stroke_generic_note_with_attrs(PMIAttrNote* note, const PMIAttrEntry* attributes, int n,
                                   PMIAttrGeneric** out);

// origin + x X + y Y + z N.
void plane_point_to_3d(const Vec3& origin, const Vec3& X, const Vec3& Y, const Vec3& N, double x,
                       double y, double z, Vec3* out);
// Turns the first two axes by the angle about the third: X cos a + Y sin a, -X sin a + Y cos a.
// Nothing changes for an angle of 0.
void rotate_axes_by_angle(Vec3* X, Vec3* Y, Vec3* Z, double angle);
// a U + b V + c W.
void combine_axes(double a, double b, double c, const Vec3& U, const Vec3& V, const Vec3& W,
                  Vec3* out);
