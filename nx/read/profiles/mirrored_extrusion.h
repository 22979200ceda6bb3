// An extrusion a mirror set made from an extrusion read before: its primitive is a mirrored copy
// of the source's, read from the block alone.
#pragma once

struct Sweep_Work;

// When w's feature is a member of a registered mirror set whose source feature's linear sweep
// lies below *w->read.num_ents: the source's contour curves copied into new slots (he_id 0) and
// mirrored, then the source psol copied after them naming the copies, mirrored, he_id the feature
// and the record's gco_id; nothing asked of the feature, nothing suppressed. True with *result
// FEATURE_READ, FEATURE_READ_PARTLY when a copy could not be mirrored, or FEATURE_READ_FAILED
// (no room for the copies, or a copy not made: the copies made released). False, nothing done,
// when the feature is to be read from NX (no member, or no such source sweep).
bool read_mirrored_extrusion(Sweep_Work* w, int* result);
