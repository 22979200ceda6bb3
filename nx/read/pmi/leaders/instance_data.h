// A drafting aid's dimension2 completed from the NX Open builder of its annotation: the
// lettering's colour and size on every sub-text, and the annotation's leaders where the record
// has none drawn yet.
#pragma once

#include "platform/nx/nx_tokens.h"

struct GCO_Data;

// The slot gco_id holds the drafting aid's dimension2 (its he_id the aid's tag); the leaders
// read may take slots after *cur_id. By subtype: a label (2), a datum target (3), a GD&T symbol
// (4: a feature control frame for dim_type 10, a datum feature symbol for 11, else nothing and
// 0), a custom symbol (10). The reader's 0; -1 after the "not supported" trace for another
// subtype, and -1 with an error line for a slot without a record.
int get_draft_aid_instance_data(tag_t tag, int subtype, int gco_id, GCO_Data* gco_data,
                                int* cur_id);

// The five readers: the object must be of the reader's class (else nothing is done). Each sets
// the lettering colour (the builder's 0..1 components times 255, truncated) on every sub-text,
// and its size as height and width where it differs by more than 1e-4 (not the custom symbol's
// reader), and reads the builder's leaders when the record has no leader graphics: the datum
// target's also with the pmi_pcurves setting, the datum feature symbol's also when its first
// line component has length. The builder is destroyed on every way out; an NX exception is
// written to standard output, what was set kept. 0; -1 with an error line for a slot without a
// record.
int get_pmi_label_data(tag_t tag, int gco_id, GCO_Data* gco_data, int* cur_id);
int get_pmi_symbol_data(tag_t tag, int gco_id, GCO_Data* gco_data, int* cur_id);
int get_pmi_fcf_data(tag_t tag, int gco_id, GCO_Data* gco_data, int* cur_id);
int get_pmi_datum_data(tag_t tag, int gco_id, GCO_Data* gco_data, int* cur_id);
int get_pmi_user_defined_data(tag_t tag, int gco_id, GCO_Data* gco_data, int* cur_id);
