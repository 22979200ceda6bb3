// The entity writers in the form the entity dispatch calls them: the slots of a block, their
// count and the gco id of the entity. Each hands the slot's record to its creator; a slot that
// holds no record of the kind gives tag 0 and -1 (write status 1).
#pragma once

#include "nx/write/entities/curves.h"
#include "nx/write/entities/surfaces.h"
#include "nx/write/entities/trimmed_faces.h"
#include "nx/write/entities/wireframe.h"
#include "platform/nx/nx_tokens.h"

struct GCO_Data;
struct GCO_Psurface;

int create_arc_ug(GCO_Data* slots, int count, int id, tag_t* tag);
int create_ellipse_ug(GCO_Data* slots, int count, int id, tag_t* tag);
int create_hyperbola_ug(GCO_Data* slots, int count, int id, tag_t* tag);
int create_parabola_ug(GCO_Data* slots, int count, int id, tag_t* tag);
// The pcurve of the slot, which keeps the pcurve as the trim leaves it.
int create_spline_ug(GCO_Data* slots, int count, int id, tag_t* tag);

int create_bsurf_ug(GCO_Data* slots, int count, int id, const GCO_Psurface* surface, tag_t* tag);
int create_tcyl_ug(GCO_Data* slots, int count, int id, tag_t* tag);
int create_srev_ug(GCO_Data* slots, int count, int id, tag_t* tag);
int create_plane_ug(GCO_Data* slots, int count, int id, tag_t* tag);
