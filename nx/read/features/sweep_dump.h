// The sweep definition of a skin feature written to the debug channel: its guide, section and
// spine strings, the orientation and scaling methods, alignment, interpolation, body type and
// tolerances.
#pragma once

#include "platform/nx/nx_tokens.h"
#include "platform/nx/nx_uf_sweeps.h"

// A sweep as NX gives it back.
struct Sweep_Definition {
    UF_STRING_s guide;
    UF_STRING_s section;
    UF_STRING_s spine;
    UF_METHOD_s orientation;
    UF_METHOD_s scaling;
    int alignment = 0;
    int inter = 0;
    int body_type = 0;
    double tol[3] = {0, 0, 0};
};

// The definition's lines. A string's directions are written for its strings only (dir holds one
// a string), its ids for all of them.
void print_sweep_definition(const Sweep_Definition& d);
// The feature's sweep asked and written (a failure reported, nothing written); what NX handed
// out given back.
void dump_sweep_definition(tag_t feature);
