// What the extrude feature's reader shares between its steps: the read's working values and the
// profile step (the section listed, the sketch or profile references read into curves, the
// contour plane). The reader's traces go straight into the progress file.
#pragma once

#include <string>

#include "nx/read/features/suppression_queries.h"
#include "nx/read/profiles/section_dump.h"
#include "nx/read/profiles/sweep_steps.h"
#include "nx/read/reader_environment.h"
#include "platform/nx/nx_uf_sweep_reading.h"

// A trace of the extrude feature: into the progress file, only when KWL_DEBUG is set.
#define EXTRUDE_TRACE(...)                                                                         \
    (nx_reader_environment.debug ? write_raw_trace(__VA_ARGS__) : static_cast<void>(0))

// NX's extrude data, its texts given back when the holder goes.
struct Extrude_Data {
    UF_MODL_mswp_extrude_s data;
    Extrude_Data() = default;
    Extrude_Data(const Extrude_Data&) = delete;
    Extrude_Data& operator=(const Extrude_Data&) = delete;
    ~Extrude_Data();
};

struct Extrude_Read {
    Sweep_Work w;
    int* prim_ops = nullptr;
    Extrude_Data nx;
    Section_Outputs refs; // the section's output objects, else the feature's references
    Sweep_Parameters p;
    std::string taper_text;
    double taper = 0;
    bool offsets = false; // either offset above 1e-7
    Limit_References limits;
};

// The section's type traced and the section listed; its output objects become e->refs.
void read_extrude_section(Extrude_Read* e);
// The profile from a sketch among the references, else from the profile references, and the
// contour plane (the sketch's, or the curves'; unknown with a warning when they give none).
void read_extrude_profile(Extrude_Read* e);
