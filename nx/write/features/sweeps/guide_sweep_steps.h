// What the phases of the sweep along a guide share: the working record of one call (the contour
// solids, the guide, the sweep direction, the parameter texts and what each pass kept) and the
// phases, in the order create_sweep_feature_ug runs them.
#pragma once

#include <vector>

#include "platform/nx/nx_uf.h"

struct GCO_Data;
struct GCO_Pswgd;
struct Csg_Operation_Record;

// The three tolerances (distance, angle, chord) of the free-form sweep.
constexpr double GUIDE_SWEEP_TOLERANCE = 0.01;
// How far (mm) the reference axis system may lie from the guide end before the profile moves.
constexpr double GUIDE_SWEEP_PLACEMENT_MM = 0.001;
// The distance the search for the nearest guide end starts from.
constexpr double GUIDE_SWEEP_FAR = 1e20;
// The attempt with the profile sketch, then the one on freshly written curves alone.
constexpr int GUIDE_SWEEP_PASSES = 2;

// One contour solid: where its curves start among all the contour curves, how many there are,
// its domains, and how many section tags the current pass has for it.
struct Guide_Sweep_Solid {
    int start = 0;
    int curves = 0;
    int domains = 0;
    int sections = 0;
};

struct Guide_Sweep {
    GCO_Data* slots = nullptr;
    int* entity_count = nullptr;
    int id = 0;
    const GCO_Pswgd* record = nullptr;
    bool diags = false;
    // Whether the primitive carries a reference plane or axis system (ids above 0).
    bool has_plane = false;
    bool has_axis = false;

    std::vector<tag_t> trim_bodies;
    std::vector<int> curve_ids; // every contour solid's curves, in order
    std::vector<Guide_Sweep_Solid> solids;
    double start_point[3] = {0, 0, 0}; // of the first contour curve
    std::vector<tag_t> guide_tags;
    UF_STRING_s guide{};
    UF_STRING_s spine{};
    bool guide_made = false;
    double direction[3] = {0, 0, 1};
    // The offsets of the first solid's sweep, and of the later ones (naming the first's
    // expressions); malloc'd.
    char* offsets[2] = {nullptr, nullptr};
    char* later_offsets[2] = {nullptr, nullptr};
    std::vector<tag_t> section_tags; // parallel to curve_ids
    bool incomplete = false;
    tag_t sketch = NULL_TAG;

    // One pass: the results kept (bodies or features, at most one per contour solid), how many
    // NX made, how many calls failed, and the solid ones among the kept.
    std::vector<tag_t> kept;
    int made = 0;
    int failures = 0;
    int last_failure = 0; // the NX status of the last failed call of the pass
    std::vector<tag_t> results;
};

// The write status of the run set to failed.
void fail_guide_sweep_write();

// The primitive's record checked and the trim bodies read from the other operand's bodies. 0,
// or -1 with an error line for a slot that is no sweep along a guide or a bad operand.
int start_guide_sweep(GCO_Data* slots, int* entity_count, int id,
                      const Csg_Operation_Record* record, int operand, Guide_Sweep* s);
// The contour and the guide mended in the block, the contour curves gathered per solid and
// their string ends separated, the start point of the first curve. 0, or -1 with
// "ERROR : in contour curves for sweep primitive\n" before any NX object is made.
int mend_sweep_curves(Guide_Sweep& s);
// The contour moved onto the guide end nearest the reference axis system's origin.
void place_profile_by_axis(Guide_Sweep& s);
// The guide curves' NX tags (0 for one that could not be written) and the guide string. 0, or
// the NX status of a string list refused.
int make_guide_string(Guide_Sweep& s);
// The sweep direction (the reference plane's normal or z), the datum axis along it, and the
// offset texts. 0, or -1 when memory ran out.
int prepare_sweep_parameters(Guide_Sweep& s);
// The section tags the contour curves' slots hold; a missing one marks the profile incomplete.
void collect_section_tags(Guide_Sweep& s);
// The contour curves written (again) for this pass, and on the first pass put into a sketch.
// 0, or -1 (write status 1) when the curves could not be written.
int write_section_curves(Guide_Sweep& s, int pass);
// One contour solid's free-form sweep: 0 with its body kept, else the status that sends the
// solid to the guide path.
int attempt_free_form(Guide_Sweep& s, int j);
// One contour solid's sweep along the guide; a failure is counted.
void attempt_along_guide(Guide_Sweep& s, int j);
// Deletes a result and the body it made.
void delete_sweep_result(tag_t result);
// The string lists, texts and arrays of the call freed.
void release_guide_sweep(Guide_Sweep& s);
