// The bodies a lightweight section cuts, read back as B-rep solids shown in its view: a box
// section's targets intersected with the box (box_section_bodies.cpp), a one- or two-plane
// section's targets split or trimmed at its planes (plane_section_bodies.cpp). Every cut is
// made in the NX part under an undo mark and taken back on every way out; the part is left as
// it was.
#pragma once

#include "platform/nx/nx_tokens.h"

struct GCO_Data;

// The view the cut bodies are read for: its tag, its view_3d slot (committed before the first
// body is read), the part reader's slots and running count (left past every appended entity).
struct Section_View {
    tag_t view = NULL_TAG;
    int view_slot = 0;
    GCO_Data* slots = nullptr;
    int* counter = nullptr;
};
// The bodies the view shows that the section cuts: the gco ids of their B-rep entities (below 1:
// none read) and the tags the view reports them by, count entries each; the layer the new
// entities take, the NX colour of the section cap and whether the cap is shown.
struct Section_Targets {
    const int* gco_ids = nullptr;
    const tag_t* tags = nullptr;
    int count = 0;
    int layer = 0;
    int cap_colour = 0;
    bool show_cap = false;
};
// A box section: the six bounding planes (origins and normals, plane j at 3j .. 3j+2: X far, X
// start, Y far, Y start, Z far, Z start), the three axis directions as rows, the edge lengths.
struct Box_Section {
    double origins[18] = {};
    double normals[18] = {};
    double directions[9] = {};
    double thicknesses[3] = {};
};
// A one- or two-plane section: the first plane's origin and normal as the builder gives them,
// whether a slice is cut behind it, and the section's thickness (0 for one plane).
struct Plane_Section {
    double origin[3] = {};
    double normal[3] = {};
    bool slice = false;
    double thickness = 0;
};

// Each target intersected with the box (a promoted copy for a component's body): the pieces
// read as B-rep (TAG the view's name, shown in the view), cut faces named "FACE_%d" (and capped
// with the cap shown), the target hidden in the view once a box tool was made for it. 0.
int create_body_rep_of_box_section(const Section_View& view, const Box_Section& box,
                                   const Section_Targets& targets);
// The intersection of a promoted body with the tool through NX's Boolean builder: 0 with the
// result bodies in *results (malloc'ed, the caller frees) and their number; -1 when NX rejects
// the builder; 0 with none after an exception.
int intersect_promoted_body(tag_t promoted, tag_t tool, tag_t** results, int* count);

// Each target split (or trimmed) at the main plane, the kept side sliced behind it with the
// slice on: the pieces read as B-rep (TAG "%s_%d", "KW_ATTR_SECTION_VIEW_SOLID", shown in the
// view); with pieces made the targets hidden and the view's clip plane rows removed (unless
// keep_trim_bodies keeps an unsliced cut). Nothing with the cap hidden. 0; -1 when the main
// plane's datum plane cannot be made.
int create_body_rep_of_plane_section(const Section_View& view, const Plane_Section& plane,
                                     const Section_Targets& targets);
// The body split at the datum plane, the pieces whose centroid is not on the normal's side kept:
// the last NX call's status (0 when every step succeeded); *kept (malloc'ed, the caller frees;
// null with none) and *kept_count.
int split_body_at_section_plane(tag_t body, tag_t plane, const double normal[3],
                                const double origin[3], int* kept_count, tag_t** kept);
