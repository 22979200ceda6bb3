// The display instances of GD&T objects in their annotation's plane, and the edge of a face
// nearest to an annotation's anchor.
//
// An annotation's plane is its first text block's: orient M (the plane's axes as columns) and
// origin (x, y in the plane, z its height along the normal); a plane point p lies at M·p in the
// model. Its anchor is the first terminator symbol's position when it has one (a leader),
// otherwise its text origin.
#pragma once

#include "platform/nx/nx_tokens.h"

struct GCO_Data;
struct Gco_char_block2;

// A display instance of object attached to attach (an NX edge or face), with KW_CREATE_DISPLAY_
// INSTANCE set: made with the annotation's plane as the WCS (the caller's WCS back on return),
// its text at the text origin and its attach point at the leader's anchor, or without a leader
// at the point of attach nearest to the text origin, both handed NX in model coordinates. The
// instance tag (as int); 0 without KW_CREATE_DISPLAY_INSTANCE (no NX call); -1 when the
// annotation has no text, the WCS cannot be read or NX refuses the instance (reported, write
// status 1). The GD&T object stays whatever happens here.
int create_gdt_display_instance_ug(GCO_Data* slots, int count, int annotation, tag_t attach,
                                   tag_t object, int instance_type);
// A coordinate system at the world origin with the text's axes: 0, or -1 (null text, or
// create_csys_ug failed: reported there).
int create_text_csys_ug(const Gco_char_block2* text, tag_t* csys);
// The edge of the face nearest to the annotation's anchor among the edges written to NX
// (tg_id above 0); a leader's first terminator symbol is moved onto the foot of that edge, in
// plane coordinates. An annotation without a leader that is no datum feature takes the face's
// first edge, written or not. 0 with *edge (a gco id of an edge of the block), -1 when no edge
// qualifies (*edge unchanged). Ids from the file that name nothing usable are passed over.
int find_nearest_face_edge(GCO_Data* slots, int count, int face, int annotation, int* edge);
