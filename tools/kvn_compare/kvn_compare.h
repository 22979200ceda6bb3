// The comparison of a round trip: a neutral model against the one read back
// after it was written somewhere else and read again. Slots are matched by
// gco id (or by a pairing the caller gives), and every slot must agree in its
// header, relations, attributes and record (gco_entity_equal). What a write
// and a read add of their own is allowed and nothing else: the identifiers
// (he_id, tg_id), the design entity's file properties (the file's name, size,
// times), and a TAG the read-back gained where the first had none when it is
// an element identifier the writer generated (its kind's prefix and number,
// "*PT1", "*CRV 2"), and the rational flag of a curve or surface whose
// weights are all 1 (stored in polynomial form).
#pragma once

#include <string>
#include <vector>

struct GCO_Block;

// second_of[i] is the slot of the second model matched with slot i of the
// first (-1: unmatched); empty: by gco id.
std::vector<std::string> compare_round_trip(const GCO_Block& first, const GCO_Block& second,
                                            const std::vector<int>& second_of = {});

// True for a generated CATIA V4 element identifier: '*', capitals, an
// optional blank, digits.
bool generated_identifier(const char* text);
