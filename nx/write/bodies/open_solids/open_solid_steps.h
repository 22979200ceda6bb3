// The steps of the open-solid writer its files share: what one open solid carries through the
// bodies the bridge made from it.
#pragma once

#include <string>
#include <vector>

#include "gco/store/gco_block.h"
#include "nx/write/bodies/open_solid_writer.h"

struct Open_Solid_Write {
    GCO_Data* slots = nullptr;
    int count = 0;
    int id = 0;
    GCO_Block block{}; // a view of the slots, for the bridge and the face colours
    bool has_name = false;
    std::string name; // cleaned
    bool has_colour = false;
    int colour = 0;
    bool tracking = false; // the id range was found: tracking wanted
    int lowest = 0, highest = 0;
    double heal_tolerance = 0;  // part units
    std::vector<int> ps_bodies; // capacity entries, ps_count used
    int ps_count = 0;
    std::vector<tag_t> nx_bodies; // one per kernel body, 0 until made
    tag_t first = NULL_TAG;       // the first body made
    int status = 0;               // the last status of the body loop
    int faces_without_colour = 0;
};

// The bridge's drivers as the writer calls them (gco block, gco id, tags, count, capacity, the
// face counters). Null: the landed drivers, by ps_use2d and ps_fix_osol; tests put their own in.
using Open_Solid_Bridge = int (*)(GCO_Block* block, int gco_id, int* tags, int* ntags, int capacity,
                                  int* successful_faces, int* failed_faces);
extern Open_Solid_Bridge open_solid_bridge_override;

// Kernel body b made an NX body with its healing, name, colour, report and tracking.
void write_open_solid_body(Open_Solid_Write& w, int b);
// The common colour on the body, or each face's from its kernel colour attribute.
void colour_open_solid_body(Open_Solid_Write& w, tag_t body);
// With nx_extra_save: the line on the debug channel, then the part saved.
void extra_save(const char* line);
