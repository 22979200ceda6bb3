// Sweeps along a path (kind NX_FEATURE_EXTRUSION, form in Feature_Model::sweep): the string
// lists read into what the feature keeps, and the kernel work that applies one, both when it
// is made and at a replay.
#pragma once

#include "platform/nx/core/store.h"
#include "platform/nx/nx_uf.h"

#include <vector>

namespace nx {

// The list's strings (counts, directions) and the ids they hold, appended to *ids; the list's
// arrays must hold what its counts say (made by UF_MODL_create_string_list). 0 or a status.
int read_string_list(const UF_STRING_s* list, Sweep_Strings* strings, std::vector<tag_t>* ids);

// The sweep's profile (a closed planar section a solid, an open one sheets; a tube's disc or
// annulus at the path's free end) swept along the first guide string's chain; texts: a path
// extrusion's two offsets, a tube's outer and inner diameters. 0 or a status.
int apply_path_sweep(Part& part, Object& f, const std::vector<double>& texts);

} // namespace nx
