// The picks of feature primitives: pairs of faces naming an edge (fillets,
// chamfers) or single faces (drafts, thicknesses, shells, untils), with the
// faces of the local solid that each reference resolves to.
#pragma once

#include <vector>

// One face group of a pick.
struct Pick_Faces {
    int type = 0; // reference type; 10 a face named directly; -1 not used; 0 empty
    int pos = 0;
    int prim = 0;           // the referenced element's Index entry offset
    std::vector<int> faces; // face elements of the local solid
};

// Pick kinds.
enum Pick_Kind : int { PICK_PRIMARY = 2, PICK_AUTOMATIC = 3 };

struct Feature_Pick {
    int reserved = 0;
    int kind = PICK_PRIMARY;
    Pick_Faces face1;
    Pick_Faces face2;
    std::vector<Pick_Faces> trims;
};

// The edge picks of a fillet or chamfer primitive (element number). status:
// 0; 1 not a fillet or chamfer; 2 no pick table; or a pair's failing
// relimited-edge read (the picks before it are kept).
std::vector<Feature_Pick> get_edge_picks_v4(int primitive, bool single_value, int* count,
                                            int* status);
// One trimming relimited edge (entry offset): true with a pick, false with
// none (status 0 an edge that is no pick; 1-4 as the reading failed).
bool read_trim_edge_pick_v4(bool single_value, int entry, Feature_Pick* pick, int* status);
// The face picks of a draft, shell, until or thickness primitive.
std::vector<Feature_Pick> get_face_picks_v4(int primitive, int* count, int* status);
// The face elements of the local solid at the history step being read
// (feature type 36: of the other operand); empty after an error line.
std::vector<int> get_history_solid_faces_v4(int feature_type, int* count);
