// The JT script double's output: the solids of a neutral model as one facet model each in a part
// of the NX stand-in, saved under the JT file's name, so that the NX reader's part loading opens
// what the script wrote. B-rep and open solids are facetted face by face by the faceting
// services; a facetted solid gives its own polygons.
#pragma once

#include <string>

#include "gco/store/gco_block.h"

struct Kvn_Jt_Result {
    int models = 0;       // facet models made (one per solid)
    int facets = 0;       // facets added to them
    int solids_short = 0; // solids with faces or facets that could not be added
};

// Makes the part in a running stand-in session and saves it as jt_file. 0, or the stand-in's
// failure status (the part is not saved then).
int write_kvn_jt_part(GCO_Block* model, const std::string& jt_file, Kvn_Jt_Result* result);
