#include "parasolid/bodies/brep_body.h"

#include <chrono>
#include <cstdio>

#include "parasolid/bodies/brep_body_steps.h"
#include "parasolid/bridge/bridge_settings.h"
#include "parasolid/bridge/kernel_lists.h"
#include "parasolid/bridge/topology/ps_attributes.h"

namespace {

using Clock = std::chrono::steady_clock;

// The timing line of one body: the brep's id and the seconds since the first body, a figure per
// stage (seconds since the one before), and the seconds of the whole body. Written only while a
// timing file is named; it is opened for each body's line and closed again.
struct Body_Timing {
    FILE* file = nullptr;
    Clock::time_point body_start, last;

    static Clock::time_point run_start()
    {
        static const Clock::time_point start = Clock::now();
        return start;
    }
    static long seconds(Clock::time_point from, Clock::time_point to)
    {
        return static_cast<long>(
            std::chrono::duration_cast<std::chrono::seconds>(to - from).count());
    }
    void begin(int brep_id)
    {
        const Clock::time_point first = run_start();
        body_start = last = Clock::now();
        if (timing_file[0] == '\0') return;
        file = std::fopen(timing_file, "a");
        if (file != nullptr) std::fprintf(file, "%d,%ld", brep_id, seconds(first, body_start));
    }
    void stage()
    {
        const Clock::time_point now = Clock::now();
        if (file != nullptr) std::fprintf(file, ",%ld", seconds(last, now));
        last = now;
    }
    void end()
    {
        if (file == nullptr) return;
        std::fprintf(file, ",%ld\n", seconds(body_start, Clock::now()));
        std::fclose(file);
        file = nullptr;
    }
};

// The blocks made on the way and the topology's arrays, on every way out.
void release_build(Brep_Body_Build* b)
{
    if (b->prepared.gco_data != nullptr) free_gco_block(&b->prepared);
    if (b->have_work) free_gco_block(&b->work);
    free_ps_topology(&b->topology);
}

int build(Brep_Body_Build* b, Body_Timing* timing, int* body)
{
    const Brep_Body_Step prepared = prepare_brep_body(b);
    timing->stage();
    if (prepared == BREP_BODY_NO_BODY) return 0;
    if (prepared == BREP_BODY_FAILED) return -1;
    // A body whose geometry cannot all be attached is never handed over: it goes, with all
    // that was made for it.
    const Build_Mark mark = set_build_mark();
    if (create_ps_topology(b->block, b->id, &b->topology) != 0) return -1;
    timing->stage();
    if (attach_brep_body_geometry(b) != BREP_BODY_GO_ON) {
        back_to_build_mark(mark);
        return -1;
    }
    timing->stage();
    const int result = finish_brep_body(b);
    *body = b->body;
    timing->stage();
    return result;
}

} // namespace

int brep_solid_to_ps_body(GCO_Block* block, int brep_id, int* body)
{
    if (ps_attribute_types().he_id == 0) define_ps_attribute_types();
    Body_Timing timing;
    timing.begin(brep_id);
    Brep_Body_Build b;
    b.caller = block;
    b.caller_id = brep_id;
    const int result = build(&b, &timing, body);
    release_build(&b);
    timing.end();
    return result;
}
