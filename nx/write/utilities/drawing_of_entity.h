// The drawing a drafting entity belongs to, made the current NX drawing before the entity is
// written (the driver's drawing-entity pass, the dimension and drafting-text writers).
#pragma once

struct GCO_Data;

// Realm other than 'd': 0, *drawing_id -1. Else the first drawing (type 14) below num_slots whose
// number is the entity's realm_id (with qex also number + 100000) is opened with uc6494 and its
// gco id given: 0; -1 with the write status 1 when none is found or it cannot be opened.
int open_drawing_of_entity_ug(GCO_Data* slots, int num_slots, int gco_id, int* drawing_id);
