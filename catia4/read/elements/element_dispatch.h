// The one road from a CATIA V4 geometric element, its values read, to one
// neutral-model entity in a given slot: the converter of its type code, the
// slot's record and header, and the element's user attributes.
#pragma once

struct GCO_Data;

// 0 when the slot was filled (record and header), -1 when not; the slot is
// then as it was. The caller sets he_id, tg_id, TAG and COLOUR.
int read_element_gco(int model, int catia_id, unsigned char* values, int count, int type, int stype,
                     int layer, int usage, GCO_Data* slot);

// The neutral entity type the dispatch makes for a type code; 0 for a code
// without a converter.
int element_entity_type(int type);
