// 10^3 Kanji notes of 511 characters each: their Shift-JIS pairs converted through
// sjis_to_unicode (the table's text indexed once, at the first lookup, then one array read a
// pair) against a direct array lookup of the same codes built beforehand. The ratio is what the
// lookup's checks and messages cost over the bare read; it should stay small and not grow with
// the number of notes. The counters give the characters converted and a checksum of the units.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "nx/write/kanji/kanji_notes.h"
#include "nx/write/kanji/note_tables.h"
#include "nx/write/settings/nx_write_environment.h"

namespace {

constexpr int NOTES = 1000;

// The notes' pairs: every table code in turn, so that the whole table is read.
std::vector<uint16_t> note_codes()
{
    std::vector<uint16_t> codes;
    codes.reserve(static_cast<size_t>(NOTES) * KANJI_NOTE_UNITS_MAX);
    for (int k = 0; k < NOTES * KANJI_NOTE_UNITS_MAX; ++k)
        codes.push_back(static_cast<uint16_t>(
            std::strtol(sjis_table[(k * 7) % SJIS_TABLE_ENTRIES].sjis, nullptr, 16)));
    return codes;
}

void BM_SjisToUnicode(benchmark::State& state)
{
    read_nx_write_environment();
    const std::vector<uint16_t> codes = note_codes();
    uint64_t sum = 0;
    for (auto _ : state) {
        sum = 0;
        for (uint16_t code : codes) {
            uint16_t unit = 0;
            sjis_to_unicode(code >> 8, code & 0xFF, &unit);
            sum += unit;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.counters["characters"] = static_cast<double>(codes.size());
    state.counters["checksum"] = static_cast<double>(sum);
}

void BM_DirectArrayLookup(benchmark::State& state)
{
    std::vector<uint16_t> table(1 << 16, 0);
    for (const Sjis_Entry& e : sjis_table)
        table[std::strtol(e.sjis, nullptr, 16)] =
            static_cast<uint16_t>(std::strtol(e.unicode, nullptr, 16));
    const std::vector<uint16_t> codes = note_codes();
    uint64_t sum = 0;
    for (auto _ : state) {
        sum = 0;
        for (uint16_t code : codes) sum += table[code];
        benchmark::DoNotOptimize(sum);
    }
    state.counters["characters"] = static_cast<double>(codes.size());
    state.counters["checksum"] = static_cast<double>(sum);
}

BENCHMARK(BM_SjisToUnicode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DirectArrayLookup)->Unit(benchmark::kMillisecond);

} // namespace
