// util_gdt_parse_text over 10^4 strings of 1,000 and of 2,000 characters with a control code in
// every ten, against a plain copy of the same bytes into a sub-text of the same kind of block.
// The counter "ratio" is parse time over copy time; the times at the two lengths show the parse
// linear in the length.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include "bench/support/nx_bench_part.h"
#include "gco/store/drafting_records.h"
#include "gco/store/memory/store_memory.h"
#include "nx/read/notes/gdt_text_codes.h"

namespace {

constexpr int STRINGS = 10000;

// Groups of ten characters, each ending in a code.
std::string make_text(int length)
{
    static const char* const groups[] = {"abcdefgh$s", "abcdef<#b>", "abcdefg<E>"};
    std::string t;
    for (int g = 0; static_cast<int>(t.size()) < length; ++g) t += groups[g % 3];
    t.resize(static_cast<size_t>(length));
    return t;
}

// A block holding one fresh sub-text, as the caller hands it over.
Gco_char_block2* make_block()
{
    Gco_char_block2* b = create_dim2_text(0);
    b->stxt = static_cast<GCO_Dim2_Subtext**>(gco_calloc(1, sizeof(GCO_Dim2_Subtext*)));
    b->stxt[0] = create_dim2_subtext(0);
    b->stxt[0]->params.height = 4;
    b->stxt[0]->params.line_spacing = 3;
    b->nstxt = 1;
    return b;
}

double seconds_since(std::chrono::steady_clock::time_point t0)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

void BM_ParseTextAgainstCopy(benchmark::State& state)
{
    nx_bench::quiet_log();
    const std::string text = make_text(static_cast<int>(state.range(0)));
    const int n = static_cast<int>(text.size());
    double parse_s = 0, copy_s = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        for (int i = 0; i < STRINGS; ++i) {
            Gco_char_block2* b = make_block();
            util_gdt_parse_text(b, text.data(), n, 1, 1, 0, 4, 2, 0.5, 3);
            benchmark::DoNotOptimize(b->stxt[0]->string->nchars);
            free_dimension2_text(&b);
        }
        parse_s += seconds_since(t0);
        t0 = std::chrono::steady_clock::now();
        for (int i = 0; i < STRINGS; ++i) {
            Gco_char_block2* b = make_block();
            GCO_Char_String* s = b->stxt[0]->string;
            auto* cells =
                static_cast<int32_t*>(gco_calloc(static_cast<size_t>(n), sizeof(int32_t)));
            for (int k = 0; k < n; ++k) cells[k] = static_cast<signed char>(text[k]);
            gco_free(s->gco_chars);
            s->gco_chars = cells;
            s->nchars = n;
            benchmark::DoNotOptimize(s->nchars);
            free_dimension2_text(&b);
        }
        copy_s += seconds_since(t0);
    }
    state.counters["ratio"] = copy_s > 0 ? parse_s / copy_s : 0;
    state.counters["parse_ns_per_char"] =
        parse_s * 1e9 / (static_cast<double>(state.iterations()) * STRINGS * n);
}

} // namespace

BENCHMARK(BM_ParseTextAgainstCopy)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond);
