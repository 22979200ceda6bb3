// Faces read one by one, each as an open solid of its own: the read-back's fallback when a
// shell cannot be read as a whole, and the reading of a shell face by face.
#pragma once

#include "gco/store/gco_block.h"

// The face read, finished and given its vertex loops, then an open solid (the face and the
// faces its vertex loops add; he_id the face's identifier) at the next slot. 0, or -1 with every
// slot made freed and *num_ents restored. The block may grow.
int read_ps_single_face(int face, GCO_Block* block, int* num_ents);

// Every face of the shell with a surface read alone (read_ps_single_face; a failure sets the read
// status), faces without a surface passed over. 0 when a face was read or passed over, -2 for a
// shell without faces, -1 otherwise.
int RD_shell_faces(int shell, GCO_Block* block, int* num_ents);

// The shell's faces read together from *num_ents on, edges shared within the shell. A face that
// fails takes back its slots (and its edges from older vertices' lists) and is read alone
// afterwards (read_ps_single_face). *face_count (in: the session's count) gets the faces read;
// face_ids / surface_types (room for the session's count) their gco ids and kernel surface
// types. The sum of the failed faces' codes, 0 when all were read; -1 when the faces cannot be
// enquired.
int RD_shell(int shell, GCO_Block* block, int* num_ents, int* face_count, int* face_ids,
             int* surface_types);
