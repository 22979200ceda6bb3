// NX PMI regions (drafting regions, NX type 151) handed to the region reader of their kind
// through the class interface, between an undo mark that leaves the part as it was.
// RD_drafting_region_UG, the entity cycle's reader, is declared in nx/read/pmi/pmi_readers.h.
#pragma once

#include "platform/nx/nx_tokens.h"

struct GCO_Data;

// The undo mark the region read is made under; never left behind.
constexpr const char* PMI_REGION_UNDO_MARK = "Start";

// The region readers by the region's kind and the PMI pcurves setting; the process's own
// (nx/read/pmi/curve_pmi/region_readers.h) unless a test put others in.
using Pmi_Region_Reader = int (*)(tag_t tag, GCO_Data* slots, int* gco_id);
struct Pmi_Region_Readers {
    Pmi_Region_Reader cylindrical;         // kind 3, PMI pcurves on or off
    Pmi_Region_Reader arbitrary_lines;     // kind 4, PMI pcurves off
    Pmi_Region_Reader arbitrary_pcurves;   // kind 4, PMI pcurves on
    Pmi_Region_Reader planar;              // any other kind, PMI pcurves off
    Pmi_Region_Reader rectangular_pcurves; // any other kind, PMI pcurves on
};
extern Pmi_Region_Readers pmi_region_readers;
Pmi_Region_Readers default_pmi_region_readers();

// The region's reader's answer for the object of the tag, read under the undo mark
// PMI_REGION_UNDO_MARK from the display part's region builder; the part gone back to the mark
// and the mark deleted on every way out. -1, the mark deleted, for an object that is no PMI
// region; 0 when an exception ends the read (an NXException on the info channel, any other on
// standard output).
int get_pmi_region_data(tag_t tag, GCO_Data* slots, int* gco_id);
