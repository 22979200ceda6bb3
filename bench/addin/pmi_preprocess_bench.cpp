// The PMI preprocessing (line states, text splitting, the consistency check) of 1,000 and
// 10,000 dimension2 of 3 to 6 texts, against the check's own deep copy: copy_dimension2 (and its
// free) of the same records. Each dimension is a linear dimension in an extents box with a value
// text and in turn a prefix, an above text, an upper and a lower tolerance and a suffix, two
// dimension lines with an arrow each; about one in three has a fault the check repairs. The
// counter "per_dimension" is the time of one dimension (set the two runs side by side).
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "addin/pmi/checks/dim_check_state.h"
#include "addin/pmi/consistency/dim_consistency.h"
#include "addin/pmi/pmi_codes.h"
#include "addin/pmi/postprocess/pmi_postprocess.h"
#include "gco/attributes/named_attributes_more.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/records.h"

namespace {

// Text t of a dimension takes entry t, so the first is always the value. dimension() makes at most
// 3 + 3 = 6 texts, which is exactly this length; a larger count needs more entries here.
constexpr int kKinds[] = {TEXT_KIND_VALUE,     TEXT_KIND_PREFIX,    TEXT_KIND_ABOVE,
                          TEXT_KIND_UPPER_TOL, TEXT_KIND_LOWER_TOL, TEXT_KIND_SUFFIX};

template <class T>
T* grown(T* list, int n)
{
    // realloc of a null list acts as malloc, so the first element needs no case of its own. The
    // caller raises its count after the new slot is there.
    return static_cast<T*>(std::realloc(list, sizeof(*list) * static_cast<size_t>(n)));
}

void add_text(GCO_Dimension2* d, int kind, double x, double y, int faults)
{
    Gco_char_block2* b = create_dim2_text(0);
    mat3_identity(&b->orient);
    b->text_type = kind;
    b->origin = {x, y, 0};
    b->nlines = faults == 1 ? 0 : 1;
    b->params = {'l', 'b', 'l', 'y', 'n', 'l', 0.0};
    GCO_Dim2_Subtext* s = create_dim2_subtext(0);
    s->nline = 1;
    s->string->nchars = 4;
    s->string->gco_chars = static_cast<int32_t*>(std::calloc(4, sizeof(int32_t)));
    // Four digits that differ by kind: a kind of 8 would give 8, 9, 0, 1.
    for (int c = 0; c < 4; ++c) s->string->gco_chars[c] = '0' + (c + kind) % 10;
    s->params = {2.0, 0.0, 1.5, 1.5, 1.3, 0, 1, "", 0, 0.0};
    b->stxt = static_cast<GCO_Dim2_Subtext**>(std::calloc(1, sizeof(GCO_Dim2_Subtext*)));
    b->stxt[b->nstxt++] = s;
    d->text = grown(d->text, d->ntext + 1);
    d->text[d->ntext++] = b;
}

void add_line(GCO_Dimension2* d, double x0, double x1, int symbol)
{
    auto* g = static_cast<GCO_Dim2_Graphics*>(std::calloc(1, sizeof(GCO_Dim2_Graphics)));
    g->type = DIM2_ROLE_DIMENSION;
    g->dim_graphics.dim_line = {{x0, 0}, {x1, 0}};
    g->visible = 'y';
    g->nsymbols = 1;
    g->term_symbols = static_cast<int32_t*>(std::calloc(1, sizeof(int32_t)));
    // This is an index into the dimension's term_symbols, and the arrow is appended below. The
    // caller must therefore pass the number of symbols present before the call: 0 for the first
    // line, 1 for the second.
    g->term_symbols[0] = symbol;
    d->graphics = grown(d->graphics, d->ngraphics + 1);
    d->graphics[d->ngraphics++] = g;
    auto* s = static_cast<GCO_Dim2_Term_Symbol*>(std::calloc(1, sizeof(GCO_Dim2_Term_Symbol)));
    s->type = TERM_ARROW;
    s->length = s->diam = 0.6;
    s->position = {x1, 0};
    s->location = TERM_AT_END;
    d->term_symbols = grown(d->term_symbols, d->nsymbols + 1);
    d->term_symbols[d->nsymbols++] = s;
}

GCO_Dimension2* dimension(int k)
{
    GCO_Dimension2* d = create_dimension2(GCO_DIM2_BLANK_STYLED);
    d->dim_type = DIM2_LINEAR;
    d->sub_type = 0;
    d->appearance->first_value->tolerance_show = 'n';
    d->nvals = 1;
    // One value per array, matching nvals = 1; all three hold the same number, from 10 to 16.
    for (double** v : {&d->value, &d->lower_tol_value, &d->upper_tol_value}) {
        *v = static_cast<double*>(std::malloc(sizeof(double)));
        **v = 10.0 + k % 7;
    }
    int ntext = 3 + k % 4;
    // Only the first text can be faulty, when k % 3 is 1. The texts stand 8 apart, so six of them
    // start at x = 10 to 50.
    for (int t = 0; t < ntext; ++t) add_text(d, kKinds[t], 10 + 8 * t, 10, t == 0 ? k % 3 : 0);
    add_line(d, 0, 20, 0);
    // This line runs backwards from 60 to 40, which puts its arrow, set at the second end, at x =
    // 40 facing the one at 20.
    add_line(d, 60, 40, 1);
    return d;
}

void build(GCO_Block* block, int n)
{
    expand_gco_block(block, n);
    for (int k = 0; k < n; ++k) {
        GCO_Data& s = block->gco_data[k];
        s.header = create_entity_header(600, GCO_DIMENSION2, 1, GCO_REALM_MODEL, 'y', 'y', 'n');
        s.entity = dimension(k);
        s.he_id = k;
        const double e[8] = {10, 10, 60, 10, 10, 20, 60, 20};
        set_dim_extents_attribute(block->gco_data, k, e);
        // The count is raised last, so it covers only slots that have their header, entity and
        // extents.
        block->num_ents = k + 1;
    }
}

void BM_PreprocessDim2(benchmark::State& state)
{
    int n = static_cast<int>(state.range(0));
    dim_check_banner_written = true;
    for (auto _ : state) {
        state.PauseTiming();
        // The check repairs the records in place, so every iteration needs a newly built block; a
        // second pass over the same one would find the faults gone. Building and freeing stay
        // outside the measured time.
        GCO_Block block{nullptr, 0, 0, -1};
        build(&block, n);
        state.ResumeTiming();
        benchmark::DoNotOptimize(preprocess_dim2_entities(&block));
        state.PauseTiming();
        free_gco_block(&block);
        state.ResumeTiming();
    }
    // The flags turn n dimensions per iteration into a rate and then invert it: 1,000 dimensions
    // in 2 ms show as 2 microseconds.
    state.counters["per_dimension"] =
        benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate |
                                                       benchmark::Counter::kInvert);
}
BENCHMARK(BM_PreprocessDim2)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_CopyDim2(benchmark::State& state)
{
    int n = static_cast<int>(state.range(0));
    GCO_Block block{nullptr, 0, 0, -1};
    // Copying leaves the source as it is, so one block serves all iterations.
    build(&block, n);
    for (auto _ : state) {
        for (int k = 0; k < n; ++k) {
            // The copy gets the address of this local pointer, not that of the slot in the block.
            GCO_Dimension2* source = static_cast<GCO_Dimension2*>(block.gco_data[k].entity);
            GCO_Dimension2* copy = copy_dimension2(&source);
            benchmark::DoNotOptimize(copy);
            free_dimension2(&copy);
        }
    }
    state.counters["per_dimension"] =
        benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate |
                                                       benchmark::Counter::kInvert);
    free_gco_block(&block);
}
BENCHMARK(BM_CopyDim2)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace
