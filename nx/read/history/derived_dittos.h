// The assembly pass's work on the dittos of derived bodies: a component's bodies' mass properties
// onto its ditto, and a promoted body's detail's nearest ditto given its placement.
#pragma once

#include <vector>

#include "platform/nx/nx_tokens.h"

struct GCO_Data;

// One candidate ditto of update_promoted_ditto.
struct Prom_ditto_struct {
    int ditto_id = 0;
    int promo_tag = 0;      // the extract record's extract_tag
    double min_dist = 1e20; // nearest distance found
};

// The solid bodies (70/0, body type 5601) of the part occurrence and, recursively, of its child
// occurrences appended to *tags. 0, or -1 when memory runs out (error status set, warned).
int collect_occurrence_solids(tag_t part_occ, std::vector<tag_t>* tags);
// The component's bodies' "MPROPS" onto the ditto: the status of the mass property computation,
// -1 when memory runs out.
int apply_ditto_valprops(tag_t part_occ, GCO_Data* slots, int ditto_id);
// The ditto of the detail whose extract feature has a face nearest the transform's origin takes
// the twelve values (three rotation rows, then the origin) and the scale; its records' ditto_id
// negated. 0, -1 on an error, or the failing NX status (the ditto unchanged).
int update_promoted_ditto(GCO_Data* slots, int detail_id, const double transform[12], double scale);
