// The phases of the rotational sweep writer its two files share: the profile gathered, mended and
// written (revolved_feature.cpp), then revolved and, failing that, written as a B-rep solid
// (revolved_feature_revolve.cpp).
#pragma once

#include <utility>
#include <vector>

#include "nx/write/features/csg_features.h"

struct GCO_Data;
struct GCO_Pcurve;
struct GCO_Prswp;

// The limits of a revolution in degrees, and whether any rule changed them (the expression
// texts then no longer describe them).
struct Revolve_Angles {
    double start = 0;
    double end = 0;
    bool normalised = false;
    bool valid = true; // false for angles no turn count brings into range
};
// The record's start and end angles (radians) as degrees: in order, the start in [0, 360), the
// sweep at most one turn, a sweep within 1e-4 degrees of a turn the full 0..360.
Revolve_Angles normalise_revolve_angles(double start_radians, double end_radians);

// One call of the writer.
struct Revolve_Work {
    GCO_Data* slots = nullptr; // the caller's, or the mend's own copy when the mend added curves
    int count = 0;             // slots held by `slots`
    GCO_Data* caller_slots = nullptr;
    int caller_count = 0;
    int id = 0;
    const GCO_Prswp* vase = nullptr;
    Csg_Operation_Record* record = nullptr;
    int operand = 0;
    std::vector<tag_t> trim_bodies;
    // The contour's curve ids of every contour solid in order; each solid's first index, count.
    std::vector<int> curves;
    std::vector<int> starts, sizes;
    // Copies of the pcurve records as they were before the mend: put back for the B-rep route.
    std::vector<std::pair<int, GCO_Pcurve*>> pcurves;
    // Domain curve counts before the mend, to drop the curves it added beyond the caller's slots.
    std::vector<int> domain_counts;
    std::vector<tag_t> profile; // the NX tags of `curves`, in order
    std::vector<tag_t> kept;    // one feature per contour solid at most
    int made = 0;               // features NX reported in all
    int failures = 0;
    int status = 0; // the last failing NX call's, or -1
};

// The revolutions, their results into *count and *tags, and the B-rep route when they failed.
// The routine's status.
int revolve_profile_ug(Revolve_Work& w, int* count, tag_t** tags);
