// 100 cube targets in a row, each overlapped by its own cube tool, as bodies of an NX stand-in
// part or of the kernel layer alone: the fixture of the subtraction benchmarks, whose kernel
// run is the baseline the stand-in's features and the Boolean writer are measured against.
#pragma once

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/kernel/kernel_ki.h"
#include "platform/kernel/kernel_session.h"
#include "platform/kernel/kernel_solids.h"
#include "platform/kernel/kernel_tokens.h"
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"

namespace cube_pairs {

constexpr int pairs = 100;
constexpr double side = 10, step = 20; // mm: each tool overlaps its target by a quarter

struct Cubes {
    std::vector<tag_t> targets, tools;
};

inline tag_t cube(double x, double y)
{
    double corner[3] = {x, y, 0};
    char length[] = "10";
    char* lengths[3] = {length, length, length};
    tag_t feature = NULL_TAG, body = NULL_TAG;
    UF_MODL_create_block1(UF_NULLSIGN, corner, lengths, &feature);
    UF_MODL_ask_feat_body(feature, &body);
    return body;
}

// A new stand-in part of that name holding the cubes as block features' bodies.
inline bool start_part(const std::string& name, Cubes* cubes)
{
    Nx_Start_Options options;
    options.ignore_environment = true;
    options.bare_new_parts = true;
    tag_t part = NULL_TAG;
    if (nx_start(&options) != 0 || UF_PART_new(name.c_str(), UF_PART_METRIC, &part) != 0)
        return false;
    for (int i = 0; i < pairs; ++i) {
        cubes->targets.push_back(cube(i * step, 0));
        cubes->tools.push_back(cube(i * step + side / 2, side / 2));
    }
    return true;
}

inline void stop_part()
{
    UF_PART_close_all();
    nx_stop();
    if (kernel_started()) kernel_stop();
}

// The same subtractions on the kernel layer alone (metres), the cubes made untimed.
inline void subtract_on_kernel_layer(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        Kernel_Start_Options options;
        options.ignore_environment = true;
        kernel_start(&options);
        std::vector<int> targets, tools;
        const double x_axis[3] = {1, 0, 0}, y_axis[3] = {0, 1, 0};
        const double lengths[3] = {side / 1000, side / 1000, side / 1000};
        for (int i = 0; i < pairs; ++i) {
            const double a[3] = {i * step / 1000, 0, 0};
            const double b[3] = {(i * step + side / 2) / 1000, side / 2000, 0};
            int target = 0, tool = 0;
            kernel_make_block(a, x_axis, y_axis, lengths, &target);
            kernel_make_block(b, x_axis, y_axis, lengths, &tool);
            targets.push_back(target);
            tools.push_back(tool);
        }
        state.ResumeTiming();
        for (int i = 0; i < pairs; ++i) {
            const int type = KI_list_tags, position = 1, one = 1;
            int list = 0, results = 0, n = 0, ifail = 0;
            CRLIST(&type, &list, &ifail);
            PTTGLI(&list, &position, &one, &tools[i], &ifail);
            SUBBYS(&targets[i], &list, &results, &n, &ifail);
            if (ifail != 0) state.SkipWithError("a subtraction failed");
        }
        state.PauseTiming();
        kernel_stop();
        state.ResumeTiming();
    }
    state.counters["subtractions"] = pairs;
}

} // namespace cube_pairs
