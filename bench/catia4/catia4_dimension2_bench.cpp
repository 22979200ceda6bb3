// The dimension2 text queries over 10,000 cached annotations: dual toleranced
// distances (their text items: value and tolerance groups, the dual line) and
// notes of three lines (each note text placed around the anchor). The rates are
// annotations per second, beside a plain fetch of their sub-records 160 to 166,
// which every query pays for each field it reads.
//
// The annotations are made once with the tests' model builder.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "catia4/read/dimension2/access/text_items.h"
#include "catia4/read/dimension2/text_annotation_layout.h"
#include "catia4/read/model/model_file.h"
#include "catia4/read/model/subrecords.h"
#include "catia4/read/reader_codes.h"
#include "tests/support/catia4/catia4_model_builder.cpp" // the one model builder, shared with the tests

namespace {

constexpr int ANNOTATIONS = 10000;
constexpr Catia4Flavour WS = CATIA4_WORKSTATION;

Bytes general(int type)
{
    Catia4AnnGeneral g;
    g.type = type;
    g.anchor[0] = 10;
    g.anchor[1] = 20;
    return catia4_ann_general(g, WS);
}

Bytes description()
{
    Catia4AnnDescription d;
    d.reals = {0, 0};
    d.singles.assign(40, 1.0f);
    d.halves.assign(12, 0);
    d.bytes.assign(64, 0);
    return catia4_ann_description(d, WS);
}

// Group items 2 to 4 of one record each, each starting a line of its own.
Bytes three_lines()
{
    constexpr int n = 3;
    const size_t first = 16 + 4 * static_cast<size_t>((n + 2) / 2);
    Bytes s(first + 16 * n + 8, 0);
    put_be16(s, 2, n + 1);
    put_u8(s, 10, 39);
    put_u8(s, 13, n);
    for (int i = 0; i < n; ++i) put_be16(s, 14 + 2 * static_cast<size_t>(i), i + 2);
    for (int k = 0; k < n; ++k) {
        const size_t c = first + 16 * static_cast<size_t>(k);
        put_u8(s, c - 2, 18);
        put_u8(s, c, 61);
        put_u8(s, c + 1, 1);
        put_be16(s, c + 2, k + 1);
    }
    return s;
}

Bytes distance(int i)
{
    const double v = 10.0 + i * 0.01;
    return catia4_annotation_cache(
        {general(1), description(), Bytes(8, 0), Bytes(200, 0),
         catia4_ann_values({{v, 0.01, 1.0f, 1}, {v / 25.4, 0.001, 1.0f, 3}},
                           {{1, 1, 0.1}, {1, 2, -0.1}, {2, 1, 0.004}, {2, 2, -0.004}}, WS),
         catia4_ann_texts({{3, "R"}, {14, "("}, {17, ")"}}, 3.5f, WS), catia4_ann_stack(0, 0, {})});
}

Bytes note(int i)
{
    return catia4_annotation_cache(
        {general(9), description(), Bytes(8, 0), Bytes(200, 0), catia4_ann_values({}, {}, WS, 1),
         catia4_ann_texts({{9, "NOTE " + std::to_string(i)}, {9, "SECOND LINE"}, {9, "THIRD"}},
                          2.5f, WS),
         three_lines()});
}

struct Annotations {
    std::vector<Bytes> distances, notes;
    Annotations()
    {
        for (int i = 0; i < ANNOTATIONS; ++i) {
            distances.push_back(distance(i));
            notes.push_back(note(i));
        }
    }
};

const Annotations& annotations()
{
    static const Annotations a;
    return a;
}

void cache(const Bytes& b)
{
    set_cached_entity_v4(V4_CACHE_ANNOTATION, 1, static_cast<int>(b.size() / 8), b.data());
}

void BM_FetchSubrecords(benchmark::State& state)
{
    const auto& all = annotations().distances;
    for (auto _ : state) {
        for (const Bytes& b : all) {
            cache(b);
            for (int type = 160; type <= 166; ++type) {
                int length = 0, ier = 0;
                unsigned char* s = get_subrecord_v4(0, type, 1, &length, &ier);
                benchmark::DoNotOptimize(s);
                std::free(s);
            }
        }
    }
    clear_cached_entity_v4();
    state.SetItemsProcessed(state.iterations() * ANNOTATIONS);
}
BENCHMARK(BM_FetchSubrecords)->Unit(benchmark::kMillisecond);

void BM_TextItems(benchmark::State& state)
{
    const auto& all = annotations().distances;
    for (auto _ : state) {
        for (const Bytes& b : all) {
            cache(b);
            Dim_Text_Block_V4 block;
            if (get_dim_text_block_v4(0, &block) != 0) state.SkipWithError("text items failed");
            benchmark::DoNotOptimize(block.items.data());
        }
    }
    clear_cached_entity_v4();
    state.SetItemsProcessed(state.iterations() * ANNOTATIONS);
}
BENCHMARK(BM_TextItems)->Unit(benchmark::kMillisecond);

void BM_NoteTexts(benchmark::State& state)
{
    const auto& all = annotations().notes;
    for (auto _ : state) {
        for (const Bytes& b : all) {
            cache(b);
            for (int n = 1; n <= 3; ++n) {
                Ann_Text_V4 t;
                if (get_note_text_v4(0, n, &t) != 0) state.SkipWithError("note text failed");
                benchmark::DoNotOptimize(t.position);
            }
        }
    }
    clear_cached_entity_v4();
    state.SetItemsProcessed(state.iterations() * ANNOTATIONS);
}
BENCHMARK(BM_NoteTexts)->Unit(benchmark::kMillisecond);

} // namespace
