// A crosshatch on a circle of radius 1000 round a square hole, 0.25 apart (some 8000 hatch lines,
// the circle flattened within 0.01 to some 1600 points): made, and its hatch walked whole (every
// line item and every segment's ends), as a writer checking it does. The walk reaches each line at
// once, so it grows with the lines, not with their square.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_crosshatch.h"
#include "platform/nx/nx_uf_drawing_parts.h"

namespace {

constexpr double pi = 3.141592653589793;

tag_t line(double x1, double y1, double x2, double y2)
{
    UF_CURVE_line_s l;
    l.start_point[0] = x1, l.start_point[1] = y1;
    l.end_point[0] = x2, l.end_point[1] = y2;
    tag_t tag = NULL_TAG;
    return UF_CURVE_create_line(&l, &tag) == 0 ? tag : NULL_TAG;
}

// A new part with the boundary curves and the crosshatch preferences; false when a call fails.
bool build(std::vector<tag_t>* curves)
{
    Nx_Start_Options options;
    options.ignore_environment = true;
    tag_t part = NULL_TAG, matrix = NULL_TAG, circle = NULL_TAG;
    const double identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    if (nx_start(&options) != 0 || UF_PART_new("/tmp/quillon_hatch_bench.prt", 1, &part) != 0 ||
        UF_CSYS_create_matrix(identity, &matrix) != 0)
        return false;
    UF_CURVE_arc_s a;
    a.matrix_tag = matrix;
    a.end_angle = 2 * pi;
    a.radius = 1000;
    if (UF_CURVE_create_arc(&a, &circle) != 0) return false;
    *curves = {circle, line(-100, -100, 100, -100), line(100, -100, 100, 100),
               line(100, 100, -100, 100), line(-100, 100, -100, -100)};
    int integers[NX_DRF_INTEGER_PREFERENCES];
    double reals[NX_DRF_REAL_PREFERENCES];
    char r[NX_DRF_SYMBOL_BUFSIZE], d[NX_DRF_SYMBOL_BUFSIZE];
    if (UF_DRF_ask_preferences(integers, reals, r, d) != 0) return false;
    reals[NX_DRF_MPR_CROSSHATCH_ANGLE] = 30;
    reals[NX_DRF_MPR_CROSSHATCH_DISTANCE] = 0.25;
    reals[NX_DRF_MPR_CROSSHATCH_TOLERANCE] = 0.01;
    return UF_DRF_set_preferences(integers, reals, r, d) == 0;
}

tag_t make(const std::vector<tag_t>& curves)
{
    const int counts[2] = {1, 4};
    tag_t hatch = NULL_TAG;
    return UF_DRF_create_crosshatch(2, counts, curves.data(), NULL_TAG, &hatch) == 0 ? hatch
                                                                                     : NULL_TAG;
}

// Every segment of every hatch line; -1 when a call fails.
long walk(tag_t hatch)
{
    const int lines[NX_ANN_MASK_SIZE] = {1, 0, 0, 0};
    int cycle = 0;
    long segments_read = 0;
    for (;;) {
        int data[NX_ANN_DATA_SIZE], type = 0, form = 0, segments = 0;
        double origin[3], angle = 0;
        if (UF_DRF_ask_ann_data(&hatch, lines, &cycle, data, &type, &form, &segments, origin,
                                &angle) != 0)
            return -1;
        if (cycle == 0) return segments_read;
        for (int s = 1; s <= segments; ++s, ++segments_read) {
            double start[2], end[2];
            if (UF_DRF_ask_ann_line_seg_ends(s, data, start, end) != 0) return -1;
        }
    }
}

void BM_CrosshatchMade(benchmark::State& state)
{
    std::vector<tag_t> curves;
    if (!build(&curves)) state.SkipWithError("the boundary was not made");
    for (auto _ : state)
        if (make(curves) == NULL_TAG) state.SkipWithError("the crosshatch was refused");
    nx_stop();
}
BENCHMARK(BM_CrosshatchMade)->Unit(benchmark::kMillisecond);

void BM_CrosshatchWalked(benchmark::State& state)
{
    std::vector<tag_t> curves;
    const tag_t hatch = build(&curves) ? make(curves) : NULL_TAG;
    if (hatch == NULL_TAG) state.SkipWithError("the crosshatch was not made");
    long segments = 0;
    for (auto _ : state)
        if (hatch != NULL_TAG && (segments = walk(hatch)) < 0) state.SkipWithError("a read failed");
    state.SetItemsProcessed(state.iterations() * segments);
    nx_stop();
}
BENCHMARK(BM_CrosshatchWalked)->Unit(benchmark::kMillisecond);

} // namespace
