// A CATIA V4 curve element (a chain of power-form segments, optionally
// relimited) as ZID pcurves: one Bezier pcurve per segment in range, then the
// neighbours that continue one another with matching tangents merged.
#pragma once

#include <vector>

struct GCO_Pcurve;
struct Segment_Chain_V4;

// The pcurves of the curve element whose values (count 8-byte values) are
// given: 0 with the list filled (empty when the relimitation leaves nothing),
// -1 when the values are not a whole curve or a segment cannot be converted
// (nothing is left in the list). The caller owns the records.
int util_curve_to_pcurves(const unsigned char* values, int count, std::vector<GCO_Pcurve*>* list);

// The segments of the chain with first < i < last when trimmed (every one
// otherwise), appended to the list; the first converted one starts at start,
// the one with i + 1 == last ends at end. 0 or -1.
int curve_segments_to_pcurves(const unsigned char* values, const Segment_Chain_V4& chain,
                              bool trimmed, int first, int last, double start, double end,
                              std::vector<GCO_Pcurve*>* list);

// Segment i of the chain between the local parameters start and end as a
// Bezier pcurve (trimmed when start > 0 or end < 1). 0 or -1 (a segment of
// order below 2 or above the evaluators' reach, or no memory).
int curve_segment_to_pcurve(const unsigned char* values, const Segment_Chain_V4& chain, int i,
                            double start, double end, GCO_Pcurve** out);

// Merges every run of neighbours of one degree whose joining legs point the
// same way into one pcurve, C1 at the joints; the list is compacted. 0.
int merge_tangent_pcurves(std::vector<GCO_Pcurve*>* list);
