// The multiple datums, datum targets and smart points the datum identifier writer
// (create_datum_identifier_ug, ../gdt_writers.h) and the frame writer call.
#pragma once

#include "platform/nx/nx_tokens.h"

struct GCO_Data;

// The multiple datum of the detail of gco id (written once: its tg_id keeps the tag): the tag,
// or -1.
int create_datum_multiple_ug(GCO_Data* slots, int count, int id);
// Every datum target of the datum feature, on the datum's tag. 0.
int create_datum_targets_ug(GCO_Data* slots, int count, int datum, tag_t datum_tag);
// A smart point at the point entity's coordinates, in the context of the datum's first
// toleranced entity: its tag, NULL_TAG when it failed.
tag_t create_smart_point_ug(GCO_Data* slots, int count, int datum, int point);
