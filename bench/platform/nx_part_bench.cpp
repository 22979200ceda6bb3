// A part of 100,000 named points with two attributes each (an integer and a real), saved and
// reopened through the NX stand-in's part file, beside plain text lines of the same values
// ("name x y z integer real") written with fprintf and parsed with strtod/strtol. The ratios
// save / plain write and reopen / plain parse are the part file's cost.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/support/plain_read.h"
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"

namespace {

// The same generated records go through two storage routes, a part file handled by UF calls and a
// text file handled by the C library, with writing and reading timed separately on each. The part
// benchmarks need a running session and a built part before their loops, and stop the session
// afterwards. Both reading benchmarks first write their own input, then compare the number of
// records that came back with the number made. All four report items per second over the same
// point count and remove their scratch files.
constexpr int point_count = 100000;

// On the part route, count and size become the COUNT and SIZE attributes of the point; on the text
// route they are the last two fields of the line.
struct Named_Point {
    std::string name;
    double at[3];
    int count;
    double size;
};

// Record 3 is "P3" at (0.3, 1, -0.003) with count 3 and size 0.75 + 1/7, about 0.892857. The
// thirds and sevenths have no short decimal form, so the text route has to write and parse long
// numbers.
std::vector<Named_Point> make_points()
{
    std::vector<Named_Point> points(point_count);
    for (int i = 0; i < point_count; ++i)
        points[static_cast<size_t>(i)] = {std::string("P").append(std::to_string(i)),
                                          {i * 0.1, i / 3.0, -i * 1e-3},
                                          i,
                                          i * 0.25 + 1.0 / 7.0};
    return points;
}

// The process id keeps simultaneous runs apart, and the stem keeps the benchmarks of one run
// apart.
std::string scratch(const char* stem)
{
    return "/tmp/quillon_nx_bench_" + std::to_string(getpid()) + "_" + stem;
}

bool start_session()
{
    Nx_Start_Options options;
    options.ignore_environment = true;
    return nx_start(&options) == 0;
}

// The points in a new part of the file; false when a call fails.
bool build_part(const std::string& file, const std::vector<Named_Point>& points)
{
    tag_t part = NULL_TAG;
    if (UF_PART_new(file.c_str(), UF_PART_METRIC, &part) != 0) return false;
    for (const Named_Point& p : points) {
        tag_t point = NULL_TAG;
        // The calls run in order and stop at the first that returns non-zero. The point must come
        // first, because the name and both attributes are attached to its tag.
        if (UF_CURVE_create_point(p.at, &point) != 0 ||
            UF_OBJ_set_name(point, p.name.c_str()) != 0 ||
            UF_ATTR_set_integer_user_attribute(point, "COUNT", UF_ATTR_NOT_ARRAY, p.count, 0) !=
                0 ||
            UF_ATTR_set_real_user_attribute(point, "SIZE", UF_ATTR_NOT_ARRAY, p.size, 0) != 0)
            return false;
    }
    return true;
}

void BM_SavePartOfNamedPoints(benchmark::State& state)
{
    const std::string file = scratch("save.prt");
    // Clears a file left under the same name, so the new part does not meet an existing one.
    std::remove(file.c_str());
    if (!start_session() || !build_part(file, make_points())) {
        state.SkipWithError("the part was not built");
        nx_stop();
        return;
    }
    // The part does not change between rounds, so each save covers the same set of points.
    for (auto _ : state)
        if (UF_PART_save() != 0) state.SkipWithError("the save failed");
    state.SetItemsProcessed(state.iterations() * point_count);
    nx_stop();
    std::remove(file.c_str());
}
BENCHMARK(BM_SavePartOfNamedPoints)->Unit(benchmark::kMillisecond);

void BM_ReopenPartOfNamedPoints(benchmark::State& state)
{
    const std::string file = scratch("open.prt");
    std::remove(file.c_str());
    // The order matters: the part has to be saved before it is closed, and closed before the loop,
    // so that the first timed open does not find it still loaded.
    const bool built = start_session() && build_part(file, make_points()) && UF_PART_save() == 0 &&
                       UF_PART_close_all() == 0;
    if (!built) state.SkipWithError("the part was not saved");
    int loaded = 0;
    for (auto _ : state) {
        if (!built) break;
        tag_t part = NULL_TAG;
        UF_PART_load_status_t status;
        if (UF_PART_open(file.c_str(), &part, &status) != 0) state.SkipWithError("the open failed");
        UF_PART_free_load_status(&status);
        loaded = 0;
        // NULL_TAG starts the cycle and also marks its end. The walk lies inside the timing, so a
        // reopen is measured up to the moment every point has been reached.
        for (tag_t o = NULL_TAG;
             UF_OBJ_cycle_objs_in_part(part, UF_point_type, &o) == 0 && o != NULL_TAG;)
            ++loaded;
        // Closing is not timed, but it has to happen so that the next round opens the part again
        // from its file.
        state.PauseTiming();
        UF_PART_close_all();
        state.ResumeTiming();
    }
    // Looks at the count from the last round. The test on built keeps a failed set-up from being
    // reported as lost points.
    if (built && loaded != point_count) state.SkipWithError("points were lost");
    state.SetItemsProcessed(state.iterations() * point_count);
    nx_stop();
    std::remove(file.c_str());
}
BENCHMARK(BM_ReopenPartOfNamedPoints)->Unit(benchmark::kMillisecond);

// Seventeen significant digits are enough for a double to be read back exactly. The result of
// fclose is returned because buffered output may fail only when it is flushed there. Opening with
// "wb" empties the file, so repeated calls do not append.
bool write_plain(const std::string& file, const std::vector<Named_Point>& points)
{
    std::FILE* f = std::fopen(file.c_str(), "wb");
    if (f == nullptr) return false;
    for (const Named_Point& p : points)
        std::fprintf(f, "%s %.17g %.17g %.17g %d %.17g\n", p.name.c_str(), p.at[0], p.at[1],
                     p.at[2], p.count, p.size);
    return std::fclose(f) == 0;
}

void BM_PlainLinesWritten(benchmark::State& state)
{
    const std::string file = scratch("plain_write.txt");
    const std::vector<Named_Point> points = make_points();
    for (auto _ : state)
        if (!write_plain(file, points)) state.SkipWithError("the write failed");
    state.SetItemsProcessed(state.iterations() * point_count);
    std::remove(file.c_str());
}
BENCHMARK(BM_PlainLinesWritten)->Unit(benchmark::kMillisecond);

// The lines read whole and parsed back into the same records.
void BM_PlainLinesParsed(benchmark::State& state)
{
    const std::string file = scratch("plain_read.txt");
    if (!write_plain(file, make_points())) state.SkipWithError("the write failed");
    std::vector<char> buffer;
    // Kept outside the loop because clear retains the capacity: after the first round the vector
    // no longer has to grow.
    std::vector<Named_Point> points;
    for (auto _ : state) {
        if (read_whole_file(file, &buffer) < 0) {
            state.SkipWithError("the file does not open");
            break;
        }
        // The terminator ends the loop over the lines and stops strtod and strtol at the end of
        // the data.
        buffer.push_back('\0');
        points.clear();
        char* p = buffer.data();
        while (*p != '\0') {
            // The name runs up to the first blank, so this format holds only names without spaces,
            // such as "P12".
            char* blank = p;
            while (*blank != ' ' && *blank != '\0') ++blank;
            Named_Point np;
            np.name.assign(p, blank);
            char* end = blank;
            // Each call skips the blank before its number and moves end past it, so the fields
            // must be read in the order write_plain puts them.
            for (double& v : np.at) v = std::strtod(end, &end);
            np.count = static_cast<int>(std::strtol(end, &end, 10));
            np.size = std::strtod(end, &end);
            points.push_back(std::move(np));
            // Steps over the newline to the next name. At the terminator p stays put, and the loop
            // ends.
            p = *end == '\n' ? end + 1 : end;
        }
    }
    if (points.size() != static_cast<size_t>(point_count)) state.SkipWithError("lines were lost");
    state.SetItemsProcessed(state.iterations() * point_count);
    std::remove(file.c_str());
}
BENCHMARK(BM_PlainLinesParsed)->Unit(benchmark::kMillisecond);

} // namespace
