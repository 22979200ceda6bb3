// Facets, sections and splits for the NX stand-in: a body's faces meshed with each facet's face,
// the curves where a plane cuts a body, the points where a curve meets a body or a face, and a
// body split or trimmed by a plane or a sheet. Each call returns 0 or a failure code of
// kernel_tokens.h, writes its journal line (inputs as passed, outputs), answers the faults
// injected under its own name and changes nothing when it fails. Lengths are kernel units
// (metres); tags are those of kernel_ki.h.
#pragma once

// --- Faceting

struct Kernel_Facet_Options {
    double chord_tolerance = 0; // the largest distance of a facet from its face (above 0)
    double angle_tolerance = 0; // the largest turn of the normal across a facet, radians (0..pi)
    int max_facet_edges = 3;    // the most edges a facet may have (at least 3)
    int faces = 0;              // a tag list of the body's faces to facet; 0: every face
};

// The facets of a body's faces, allocated by the layer and given back by kernel_free_facets.
// Points belong to one face each: a point on an edge is the same point (bit for bit) in the
// facets of both its faces, and a vertex's point is the vertex's own in every face.
struct Kernel_Facets {
    int n_facets = 0;
    int* facet_face = nullptr;   // each facet's face tag
    int* facet_start = nullptr;  // n_facets + 1 offsets into facet_points
    int* facet_points = nullptr; // point numbers, anticlockwise seen from outside the face
    int n_points = 0;
    double* points = nullptr;  // 3 reals per point
    double* normals = nullptr; // 3 per point: the face's unit normal there (the face's sense)
};

// Meshes the faces within the tolerances: KI_bad_tolerance for a chord tolerance of 0 or below,
// KI_bad_angle for an angle outside (0, pi], KI_bad_argument for fewer than 3 edges;
// a face list holding another class is KI_wrong_class, a face of another body
// KI_not_in_same_body. On failure *facets is left empty.
int kernel_facet_body(int body, const Kernel_Facet_Options* options, Kernel_Facets* facets);
// Gives the arrays back and empties the record (an empty record is taken).
void kernel_free_facets(Kernel_Facets* facets);

// --- Sections

// The curves where the plane through point with the normal cuts the body's faces, chained: a tag
// list of curves chain by chain, each running on from the one before (pieces of one line or
// circle joined, a whole circle untrimmed), and an integer list of the number of curves in each
// chain. KI_plane_misses_body when the plane cuts no face.
int kernel_section_body(int body, const double point[3], const double normal[3], int* curves,
                        int* chains);

// The points where the curve meets the faces of a body, or one face: a real list of 3 reals per
// point, in order along the curve, a point on an edge given once. None is not a failure.
int kernel_intersect_curve(int curve, int body_or_face, int* points, int* n_points);

// --- Splits and trims

// What cuts: the sheet body when sheet is not 0, else the plane through point with the normal.
// The front of a sheet is the side its faces' normals point to.
struct Kernel_Cutter {
    int sheet = 0;
    double point[3] = {0, 0, 0};
    double normal[3] = {0, 0, 1};
};

// The solid cut into the pieces in front of the cutter and behind it, each closed by its cap
// faces (new faces, without attributes); faces and edges cut keep their attributes on every
// piece. Tag lists of the pieces on each side; the first piece in front keeps the body's tag.
// KI_plane_misses_body when the cutter leaves the body whole.
int kernel_split_body(int body, const Kernel_Cutter* cutter, int* front, int* back);

// The solid cut as kernel_split_body does, the pieces on the side keep names (KI_trim_keep_front
// or KI_trim_keep_back) kept and the others deleted: a tag list of the kept pieces, the first
// with the body's tag. A cutter that misses the body is KI_plane_misses_body when the body lies
// on the kept side, KI_trim_keeps_nothing when on the other.
int kernel_trim_body(int body, const Kernel_Cutter* cutter, int keep, int* kept);
