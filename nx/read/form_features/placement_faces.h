// Where a placed form feature sits: the faces (or datum plane) it was placed on and the faces it
// runs through, read into the block while the feature is rolled back, as the entries of the
// primitive's feature information.
#pragma once

#include <vector>

#include "nx/read/features/feature_read.h"
#include "nx/read/features/feature_records.h"
#include "nx/read/form_features/placed_parameters.h"

struct GCO_Data;

// One placed reader's call: the feature, the block, and whether it is read on its own.
struct Placed_Read : Feature_Read {
    Placed_Reader reader = Placed_Reader::boss;
};

// The fixed positions a slot writes (its placement, then its two end faces) and so the fewest
// entries the arrays hold.
constexpr int PLACEMENT_POSITIONS = 3;

// The placement entries: ids[k] the gco id of a face read through the kernel or of a plane with
// found[k] 1, else -1 and 0. num_faces counts the entries filled; a slot's sit at fixed
// positions (0 placement, 1 and 2 end faces), every other reader's from 0 without gaps.
struct Placement_Entries {
    std::vector<int> ids;
    std::vector<int> found;
    int num_faces = 0;
    int face_errors = 0;        // slot, hole: its plane unreadable or missing
    bool through_found = false; // hole: its through face read
    int wanted = 0;             // the entries the feature should have
    int status = 0;             // of bringing the feature back
    // The positions up to the last filled one (what the primitive keeps, gaps marked by found).
    int extent() const;
};

// The entries of a feature read in its body's history (never alone): the feature rolled back
// (suppress_feature_for_parents), its references (or its tool feature's) looked up by parent
// type, the DATUM_PLANE fallback for the placement, the feature brought back. One slot of the
// block stays free for the primitive. Every trace of the search is written here.
void find_placement_entries(const Placed_Read& r, int through, Placement_Entries* e);
