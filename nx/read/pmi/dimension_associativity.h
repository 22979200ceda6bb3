// The model objects an NX annotation is attached to, as the datums of its dimension2: from NX's
// drafting associativity, and in the PMI association modes from the PMI association model too.
// Each datum's he_id is the NX tag of its object until add_pmi_datum_attributes
// (datum_attributes.h) turns it into a gco id after the part's read.
#pragma once

#include "platform/nx/nx_tokens.h"

struct GCO_Dimension2;

// The annotation's datums, by the PMI association mode (addin_options.view.pmi_assoc):
// PMI_ASSOC_NONE none; PMI_ASSOC_UNSET the drafting associativity entries (with the body
// preference: a body's entries rather than its faces' and edges'; at most the association limit
// of them; a point datum replaced by the face, else the edge, it was made on; an occurrence by
// its prototype; a point neither shown nor alive, without parents, removed); a positive mode the
// PMI associations after those. The datums are appended to any the record holds; with one or
// more, associative becomes 'y'. 0; -1 when the datum array cannot be grown (the datums made so
// far kept), or, in a positive mode, when the PMI associations cannot be read.
int dr_ug_dim2_associativity(tag_t tag, GCO_Dimension2* dimension2);

// 1 for the NX object types of annotations (a drafting entity, dimension, PMI object, drafting
// region, smart object, tabular note or GD&T object), else 0.
int is_pmi_object_type(int nx_type);
