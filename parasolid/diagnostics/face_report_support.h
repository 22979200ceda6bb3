// What the parts of the face structure report share: checked slot access, the ends of an edge
// curve, an edge curve taken as a pcurve, the deviation sample parameters, and the state the
// report carries from entry to entry.
#pragma once

#include <vector>

#include "gco/store/gco_block.h"
#include "gco/store/topology_records.h"
#include "maths/vecmath.h"

struct GCO_Psurface;
struct GCO_Pcurve;

constexpr int FACE_SAMPLES = 20; // the report samples curves at i / 19, i = 0 to 19

// The slot's entity type, 0 for an id outside the block or an empty slot.
int report_slot_type(GCO_Data* slots, int num_slots, int id);
// The slot's record when it is of that type, else null.
void* report_slot_record(GCO_Data* slots, int num_slots, int id, int type);

// The ends of the 3D curve of an edge, swapped for a direction of -1. With print_kind the curve
// type lines are written ("     Curve type : ARC" ...); the lines of a conic or curve of no known
// kind are written always. False when the ends are not known.
bool edge_curve_ends(GCO_Data* slots, int num_slots, int curve_id, int direction, bool print_kind,
                     Vec3* start, Vec3* end);

// The curve as a pcurve: a pcurve itself (*temporary null), a conic in its exact form or a string
// in its degree-1 form (*temporary the new record, for the caller to free). Null for another kind
// or a failed conversion.
GCO_Pcurve* curve_as_pcurve(GCO_Data* slots, int num_slots, int curve_id, GCO_Pcurve** temporary);

// The normalised sample parameters of the deviation measures, from the distinct knots of pc.
std::vector<double> deviation_samples(const GCO_Pcurve* pc);

// The report of one face, and what it carries from entry to entry and domain to domain.
struct Face_Report {
    GCO_Data* slots;
    int num_slots;
    int face_id; // negative: no names, no surface check data
    GCO_Face* face;
    int mode;
    double tol;
    int surface_type;
    bool cylinder;          // the face counts as cylinder-based
    GCO_Psurface* psurface; // the surface when it is one
    int ucode, vcode;       // its degenerate codes
    Vec3 first_pole, last_pole;
    UvBox surface_box;
    UvBox face_box;
    bool face_box_ok;
    double prev_2d[2];
    Vec3 prev_3d;
    bool details() const;
    bool points() const;
};

// What one entry's 2D part leaves for its 3D part.
struct Entry_2d {
    bool surface_ends = false; // Ss and Se
    Vec3 ss{}, se{};
    bool surface_points = false; // the surface points of the 20 samples
    double surface_pts[3 * FACE_SAMPLES] = {};
    bool remembered = false; // a sample beyond the surface box: its surface point and (u,v)
    Vec3 q{};
    double q_uv[2] = {0, 0};
    bool segment_points = false; // the surface points at the (u,v) curve's segment ends
    std::vector<Vec3> segment_surface;
};

// One entry of a domain: its 2D part, then its 3D part (index: over the whole face; m: within
// the domain).
void report_face_entry(Face_Report* r, int index, int m);
// The 3D part of an entry whose edge id is positive.
void report_entry_edge(Face_Report* r, int index, int m, const Entry_2d& e2);
