// Open solids written in process through the kernel bridge: one or more bodies per open solid,
// each made an NX body, healed, named, coloured and tied back to the ZID faces and edges.
#pragma once

#include <cstdint>

#include "platform/nx/nx_tokens.h"

struct GCO_Data;

// The attribute that lists an open solid's NX bodies when it gave several: one integer per
// kernel body, the NX tag made from it or 0.
constexpr int32_t OPEN_SOLID_BODIES_CODE = 20190226;
constexpr const char* OPEN_SOLID_BODIES_NAME = "KW_ATTR_MULT_BODIES_CREATED";

// 0, or -1 with the write status set. *tag the only or first body; for several bodies the
// attribute above is appended to the open solid's.
int wr_open_solid_ug(GCO_Data* slots, int count, int id, tag_t* tag);

// The most kernel bodies one open solid may give, by the model's slot count: 20000 below 1000
// slots, ten per slot below 10000, two per slot below 50000, else one per slot.
int open_solid_list_capacity(int count);
