// 10^4 texts of 3 lines of 40 characters written as notes by wr_text_ug (the text plane as the
// WCS, the rows built code by code, the preferences, view independence and name), against the
// same 10^4 uc5540 calls on rows made ready beforehand: the ratio is what the writer adds to the
// note creation itself. The third makes the same calls inside the text plane (its coordinate
// system made, made the WCS, the WCS put back and the system deleted, once per text), to tell
// the writer's own work from that round trip. Each run starts in a new part, so that all make
// their notes into a part of the same size.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>

#include "bench/support/nx_bench_part.h"
#include "gco/attributes/named_attributes.h"
#include "gco/store/records.h"
#include "gco/store/structure_records.h"
#include "gco/store/tables/create_modes.h"
#include "gco/store/tables/entity_types.h"
#include "nx/write/settings/nx_write_environment.h"
#include "nx/write/settings/nx_write_run.h"
#include "nx/write/settings/nx_write_settings.h"
#include "nx/write/text/note_support.h"
#include "nx/write/text/text_notes.h"
#include "platform/nx/nx_uf_notes.h"

namespace {

constexpr int TEXTS = 10000;
constexpr int LINES = 3;
constexpr int CHARS = 40;

GCO_Text* text_of_lines()
{
    GCO_Text* t = create_text(GCO_MODE_DEFAULT);
    t->nlines = LINES;
    t->string = static_cast<Text_Line*>(std::calloc(LINES, sizeof(Text_Line)));
    for (int l = 0; l < LINES; ++l) {
        t->string[l].nchars = CHARS;
        t->string[l].gco_chars = static_cast<int32_t*>(std::calloc(CHARS, sizeof(int32_t)));
        for (int c = 0; c < CHARS; ++c) t->string[l].gco_chars[c] = 'A' + (c + l) % 26;
    }
    return t;
}

void build_block(GCO_Block* block)
{
    expand_gco_block(block, TEXTS);
    for (int k = 0; k < TEXTS; ++k) {
        GCO_Data& s = block->gco_data[k];
        s.he_id = k;
        s.tg_id = GCO_ID_NONE;
        s.header = create_entity_header(GCO_HEADER_FULL, GCO_TEXT, 1, 'm', 'y', 'y', 'n');
        s.entity = text_of_lines();
        add_tag_attribute(block->gco_data, k, "NOTE");
    }
    block->num_ents = TEXTS;
}

void new_part()
{
    if (nx_started()) {
        UF_PART_close_all();
        nx_stop();
    }
    nx_bench::start_part("text_notes.prt");
}

void BM_WrTextUg(benchmark::State& state)
{
    nx_bench::quiet_log();
    reset_nx_write_settings();
    reset_nx_write_run();
    read_nx_write_environment();
    GCO_Block block{};
    build_block(&block);
    for (auto _ : state) {
        state.PauseTiming();
        new_part();
        state.ResumeTiming();
        for (int k = 0; k < TEXTS; ++k) {
            tag_t tag = NULL_TAG;
            if (wr_text_ug(block.gco_data, block.num_ents, k, &tag) != 0 || tag == NULL_TAG) {
                state.SkipWithError("a text made no note");
                break;
            }
        }
    }
    state.SetItemsProcessed(state.iterations() * TEXTS);
    free_gco_block(&block);
}
BENCHMARK(BM_WrTextUg)->Unit(benchmark::kMillisecond);

char ready_rows[TEXTS][LINES][NX_NOTE_ROW_SIZE];

void make_ready_rows()
{
    for (int k = 0; k < TEXTS; ++k)
        for (int l = 0; l < LINES; ++l) {
            for (int c = 0; c < CHARS; ++c)
                ready_rows[k][l][c] = static_cast<char>('A' + (c + l) % 26);
            ready_rows[k][l][CHARS] = '\0';
        }
}

// Argument: 1 with each note made inside the text plane, 0 the notes alone.
void BM_Uc5540ReadyRows(benchmark::State& state)
{
    nx_bench::quiet_log();
    make_ready_rows();
    const bool in_plane = state.range(0) != 0;
    const Mat3 plane{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
    const double origin[3] = {0, 0, 0};
    for (auto _ : state) {
        state.PauseTiming();
        new_part();
        state.ResumeTiming();
        for (int k = 0; k < TEXTS; ++k) {
            Text_Wcs wcs("Error %d deleting coordinate system NX tag %d \n");
            if ((in_plane && wcs.enter(plane) != 0) ||
                uc5540(LINES, ready_rows[k], origin) == NULL_TAG || wcs.leave() != 0) {
                state.SkipWithError("a note was refused");
                break;
            }
        }
    }
    state.SetItemsProcessed(state.iterations() * TEXTS);
    state.SetLabel(in_plane ? "in the text plane" : "notes alone");
}
BENCHMARK(BM_Uc5540ReadyRows)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
