// What the GD&T readers share: datums of a GD&T object (a datum feature, or a compound datum as a
// list entity), the display instances that show it, a feature control frame's display texts, the
// tolerance type names and a frame's entry in a GD&T feature record. RD_GDT_info_UG and
// RD_GDT_stroke_info_UG, the entity cycle's readers, are declared in nx/read/pmi/pmi_readers.h.
#pragma once

#include "platform/nx/nx_tokens.h"

#include <string>

struct GCO_Data;
struct GCO_Dimension2;

// Display instance subtypes (NX object type 248) a GD&T element is shown by.
constexpr int GDT_INSTANCE_FCF = 0;
constexpr int GDT_INSTANCE_DATUM = 1;
constexpr int GDT_INSTANCE_POINT_TARGET = 2;
constexpr int GDT_INSTANCE_LINE_TARGET = 3;
constexpr int GDT_INSTANCE_RECT_TARGET = 5;
constexpr int GDT_INSTANCE_CIRCLE_TARGET = 6;
constexpr int GDT_INSTANCE_CYLINDER_TARGET = 7;

// The datum of a GD&T object (its last datum identifier or datum multiple type): a datum feature
// read by read_gdt_datum_identifier, or a compound datum entity (type 45, detail mode 2701) at
// slots[*gco_id] naming its datum features' gco ids; the datum entity's gco id, or -1 for an
// object without either type.
int RD_GDT_datum_UG(tag_t tag, GCO_Data* slots, int* gco_id);
// The object's display instances of the subtype: rendered into new entities in PMI read mode 1
// (*gco_id advanced), else the first one as a temporary dimension2 in slots[*gco_id] (*gco_id
// unchanged; the caller merges and frees it), or nothing.
void read_gdt_display_instances(tag_t tag, GCO_Data* slots, int* gco_id, int subtype);
// A feature control frame's display texts' origin and orientation into the GD&T record.
void util_gdt_fcf_display_instance(tag_t fcf, GCO_Dimension2* record);
// The name text of an NX tolerance type (" UF_GDT_..._TYPE", " Unknown tolerance type %d").
std::string gdt_tolerance_type_name(int type);
// Frame entry k (from 1) of the GD&T record at slots[gco_id]: its value and the relations to the
// three datums (gco ids, -1 for none). 0, or -1 with its error for a slot that is no GD&T record.
int add_fcf_frame_to_gdt(GCO_Data* slots, int gco_id, int k, double value, const int datums[3]);
