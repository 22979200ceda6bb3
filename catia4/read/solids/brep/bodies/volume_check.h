// The topology of a CATIA V4 volume read face by face: its edges paired and
// vertices merged, its faces grouped into edge-connected shells, each shell
// oriented consistently, and the surfaces of faces cut from one closed
// surface made exactly closed.
#pragma once

struct GCO_Block;

// Every curve must be used by two edges (or, with merge_edges, pair with an
// identical one). 0; -1 for an invalid solid (merges done before stay).
int check_volume_topology(int nfaces, const int* faces, GCO_Block* block, int N, int* gco_ids);

// The shells of the face list: *nshells and a new array (the caller frees
// it) of faces per shell. 0; -1 when the shells are not consecutive in the
// list or a shell cannot be oriented.
int group_faces_into_shells(int nfaces, const int* faces, GCO_Block* block, int N, int* nshells,
                            int** faces_per_shell);
// The shell's faces given the orientation of its first face (faces sharing an
// edge run along it in opposite senses). 0; -1 on a topology error (unless
// the debug level makes conflicts warnings).
int orient_shell_faces(int nfaces, const int* faces, GCO_Block* block, int N);

// Faces cut from one closed CATIA V4 surface (same he_id) get exactly closed
// psurfaces. Always 0.
int close_volume_surfaces(int nfaces, const int* faces, GCO_Block* block);
