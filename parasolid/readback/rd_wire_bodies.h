// Wire and minimum bodies read back: the curves of a wire body's edges as stand-alone wireframe
// slots (circles and lines as conics and strings), the point of a minimum body. Every reader
// tests the caller's capacity before it writes, and a failed read frees the slots it made.
#pragma once

#include "gco/store/gco_block.h"

// The shell's edges (a shell without faces) as wireframe from *num_ents on. 0, or -1 with the
// slots made freed and *num_ents restored.
int read_wire_shell_edges(int body, int shell, GCO_Data* slots, int capacity, int* num_ents);
// A wire shell: without faces its edges; with one face (a closed ring) the edges of the face's
// loops, each edge once; more faces fail. 0 or -1 (slots made freed).
int RD_wire_shell(int body, int shell, GCO_Data* slots, int capacity, int* num_ents);
// The one vertex's point of a minimum body as a point slot with the vertex's colour. 0 or -1.
int RD_minimal_shell(int body, int shell, GCO_Data* slots, int capacity, int* num_ents);
