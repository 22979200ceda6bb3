// PMI text stroking against the least work that gives the same points:
// - 2,000 sub-texts of 25 characters (1,000 in ZID codes with the built-in font, 1,000 in UTF-8
//   with a loaded font) through stroke_dim2_subtext, against appending the same glyphs straight
//   into the polyline buffers;
// - one note of 2,000 characters through createPolylines, against the same straight appends;
// - the glyphs of 500 codes read from a font file of 30,000 glyphs, against a plain line read of
//   the file;
// - 2,000 dimension2 of 25 characters (half ZID, half UTF-8, every fifth framed in a recorded
//   frame) through stroke_dim2_entities, against the same sub-texts through stroke_dim2_subtext
//   (fonts loaded once); the counter "ngraphics" is the rendered graphics in all.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

#include "addin/pmi/checks/dim_extents.h"
#include "addin/pmi/stroking/dim_stroking.h"
#include "addin/pmi/tessellation/glyph_placement.h"
#include "addin/pmi/fonts/glyph_tables.h"
#include "addin/pmi/tessellation/polyline_buffers.h"
#include "addin/pmi/fonts/stroke_fonts.h"
#include "addin/pmi/stroking/subtext_stroking.h"
#include "addin/pmi/tessellation/tess_frames.h"
#include "gco/store/records.h"
#include "runtime/files.h"

namespace {

constexpr int kSubtexts = 2000;
constexpr int kChars = 25;
constexpr int kNoteChars = 2000;
constexpr int kFontGlyphs = 30000;
constexpr int kReadCodes = 500;
constexpr int kFirstCode = 32;

// A glyph of three polylines (14 points) for every code from 32 on.
std::string font_file_text(int glyphs)
{
    // The file starts with the glyph count, and each glyph then takes four lines: its code and
    // three polylines of 3, 5 and 6 points.
    std::string text = std::to_string(glyphs) + "\n";
    for (int k = 0; k < glyphs; ++k) {
        text += 'C';
        text += std::to_string(kFirstCode + k);
        text += '\n';
        text += "100 0 500 1000 900 0\n";
        text += "250 400 750 400 800 500 750 600 250 600\n";
        text += "0 0 100 100 200 150 300 100 400 0 500 50\n";
    }
    return text;
}

std::string write_temp(const std::string& text)
{
    // mkstemp writes the final name into this array, so it must be a writable copy and not a
    // pointer to the literal. A file that cannot be made or written in full gives an empty name.
    char name[] = "/tmp/quillon_pmi_bench_XXXXXX";
    int fd = mkstemp(name);
    if (fd < 0) return "";
    if (write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size())) name[0] = '\0';
    close(fd);
    return name;
}

// The Korean font loaded with the glyphs of codes 32 to 126.
struct Loaded_Font {
    // The member initializer runs before the constructor body, so the file is written by the time
    // its path goes into the font table.
    std::string path = write_temp(font_file_text(95));
    Loaded_Font()
    {
        // Fonts left by an earlier benchmark are dropped first, so the Korean font becomes entry
        // 0, where BM_AppendSubtextGlyphs reads it.
        clear_stroke_font_tables();
        stroke_fonts.font_files =
            static_cast<Stroke_Font_File*>(calloc(1, sizeof(Stroke_Font_File)));
        stroke_fonts.font_files[0] = {FONT_ID_KOREAN, strdup(path.c_str())};
        stroke_fonts.nfont_files = 1;
        std::vector<int> codes;
        for (int c = kFirstCode; c < kFirstCode + 95; ++c) codes.push_back(c);
        Font_Char_Codes list = {FONT_ID_KOREAN, 95, 95, codes.data()};
        read_stroked_font_data(list, &stroke_fonts.fonts, &stroke_fonts.nfonts);
    }
    ~Loaded_Font()
    {
        // The tables go before the file they were read from, and the next benchmark starts without
        // this font.
        clear_stroke_font_tables();
        unlink(path.c_str());
    }
};

std::string subtext_chars(int k)
{
    std::string s;
    // The alphabet turned by k letters: k = 0 gives A to Y, k = 3 gives D to Z and then A, B.
    // Neighbouring sub-texts thus differ while their length stays the same.
    for (int c = 0; c < kChars; ++c) s += static_cast<char>('A' + (k + c) % 26);
    return s;
}

// 1,000 ZID sub-texts and 1,000 UTF-8 ones in the Korean font, 2 high and 1 wide.
GCO_Dimension2* source_dimension()
{
    GCO_Dimension2* d = create_dimension2(0);
    Gco_char_block2* b = create_dim2_text(0);
    mat3_identity(&b->orient);
    d->ntext = 1;
    d->text = static_cast<Gco_char_block2**>(calloc(1, sizeof(Gco_char_block2*)));
    d->text[0] = b;
    b->nstxt = kSubtexts;
    b->stxt = static_cast<GCO_Dim2_Subtext**>(calloc(kSubtexts, sizeof(GCO_Dim2_Subtext*)));
    for (int k = 0; k < kSubtexts; ++k) {
        GCO_Dim2_Subtext* s = create_dim2_subtext(0);
        std::string chars = subtext_chars(k);
        s->string->nchars = kChars;
        s->string->gco_chars = static_cast<int32_t*>(calloc(kChars, sizeof(int32_t)));
        // Even k are ZID texts with one code per integer; odd k are UTF-8 texts packed as bytes
        // into the same array. BM_AppendSubtextGlyphs repeats this split and must change with it.
        if (k % 2 == 0) {
            for (int c = 0; c < kChars; ++c) s->string->gco_chars[c] = chars[c];
        } else {
            memcpy(s->string->gco_chars, chars.c_str(), chars.size()); // terminated by the room
            s->params.font_id = DIM2_FONT_UTF8;
            strcpy(s->params.font_name, "KOHG");
        }
        s->params.height = 2;
        s->params.width = 1;
        b->stxt[k] = s;
    }
    return d;
}

void drop_graphics(GCO_Dimension2* d)
{
    for (int k = 0; k < d->ngraphics; ++k) free_dim2_graphics(&d->graphics[k]);
    free(d->graphics);
    // The dimension stays usable as a target: with the list null and the count 0, the next pass
    // starts from empty.
    d->graphics = nullptr;
    d->ngraphics = 0;
}

void BM_StrokeSubtexts(benchmark::State& state)
{
    Loaded_Font font;
    GCO_Dimension2* source = source_dimension();
    GCO_Dimension2* target = create_dimension2(0);
    const double start[3] = {0, 0, 0};
    for (auto _ : state) {
        for (int k = 0; k < kSubtexts; ++k) {
            // New extents for every sub-text, so no call starts from the result of the one before.
            Subtext_Extents e = {-1e20, -1e20, 1e20, 1e20};
            stroke_dim2_subtext(source, target, nullptr, start, nullptr, 0, k, &e);
        }
        state.PauseTiming();
        // Without this the target would keep the graphics of all earlier iterations, and memory
        // would grow with the iteration count.
        drop_graphics(target);
        state.ResumeTiming();
    }
    free_dimension2(&source);
    free_dimension2(&target);
}
BENCHMARK(BM_StrokeSubtexts)->Unit(benchmark::kMillisecond);

// The glyphs of the same characters appended straight into buffers, one pair per sub-text.
void BM_AppendSubtextGlyphs(benchmark::State& state)
{
    Loaded_Font font;
    const Stroke_Font_Data& loaded = stroke_fonts.fonts[0];
    // Both tables are fetched once, outside the loop, to leave little more than the lookup and the
    // append in the measured time.
    Glyph_Table builtin = builtin_stroke_font(), table = glyph_table_of(loaded);
    for (auto _ : state) {
        for (int k = 0; k < kSubtexts; ++k) {
            // Scale 1, start (0.2, 0), width 1, height 2 and no turn: the sizes that
            // source_dimension gives its sub-texts.
            Point_Placement at{1, 0.2, 0, 1, 2, {false, 1, 0}};
            Generic_Short_Buffer ends;
            Generic_Float_Buffer coords;
            // The leading 0 that createPolylines also writes into an empty buffer; the first
            // polyline starts from it.
            ends.addTo(0);
            std::string chars = subtext_chars(k);
            double width = 0;
            for (char c : chars) {
                bool utf8 = k % 2 == 1;
                // The index goes to append_glyph without a test, so the letters used must exist in
                // both fonts. A to Z lie within the loaded codes 32 to 126.
                int g = utf8 ? find_font_glyph(loaded, c) : builtin_glyph_index(1, c);
                append_glyph(utf8 ? table : builtin, g, at, c, 0.5, ends, coords, &width);
                // The same gap of 0.2 that draw_glyph adds to every advance.
                at.x_offset += width + 0.2;
            }
            benchmark::DoNotOptimize(coords.getCount());
        }
    }
}
BENCHMARK(BM_AppendSubtextGlyphs)->Unit(benchmark::kMillisecond);

std::string note_text()
{
    std::string text;
    // There is no line end and no '<' in the text, so the note is one line of 2,000 plain
    // characters and the markup parser takes one byte per item.
    for (int k = 0; k < kNoteChars; ++k) text += static_cast<char>('A' + k % 26);
    return text;
}

void BM_CreatePolylinesOfALongNote(benchmark::State& state)
{
    // With no font map loaded and the font id left at its default, createPolylines takes the
    // built-in font's markup branch, which is what BM_AppendNoteGlyphs is compared with.
    clear_stroke_font_tables();
    std::string text = note_text();
    PMIAttrNote note{};
    note.head.char_height = 2;
    // Height 2 times 0.5 gives width 1, and left justification starts the line at 0.2 with offset
    // 0. These are the numbers placed by hand in BM_AppendNoteGlyphs; change them together.
    note.head.width_factor = 0.5f;
    note.justification = NOTE_JUSTIFY_LEFT;
    note.note_text = text.data();
    for (auto _ : state) {
        PMITessNoteFrame_GCO frame(note);
        // The buffers must be new in each iteration: createPolylines continues what it finds, and
        // the running ends would soon reach their limit of 32767.
        Generic_Short_Buffer ends;
        Generic_Float_Buffer coords;
        frame.createPolylines(ends, coords);
        benchmark::DoNotOptimize(coords.getCount());
    }
}
BENCHMARK(BM_CreatePolylinesOfALongNote)->Unit(benchmark::kMillisecond);

void BM_AppendNoteGlyphs(benchmark::State& state)
{
    std::string text = note_text();
    Glyph_Table builtin = builtin_stroke_font();
    for (auto _ : state) {
        // The cursor is set back to the line start with every iteration, as the buffers are.
        Point_Placement at{1, 0.2, 0, 1, 2, {false, 1, 0}};
        Generic_Short_Buffer ends;
        Generic_Float_Buffer coords;
        ends.addTo(0);
        double width = 0;
        for (char c : text) {
            append_glyph(builtin, builtin_glyph_index(1, c), at, c, 0.5, ends, coords, &width);
            at.x_offset += width + 0.2;
        }
        benchmark::DoNotOptimize(coords.getCount());
    }
}
BENCHMARK(BM_AppendNoteGlyphs)->Unit(benchmark::kMillisecond);

// Only writes the large file and removes it; loading is left to the benchmarks, since that is what
// they measure.
struct Big_Font {
    std::string path = write_temp(font_file_text(kFontGlyphs));
    ~Big_Font() { unlink(path.c_str()); }
};

void BM_ReadFontGlyphsOf500Codes(benchmark::State& state)
{
    Big_Font font;
    // The codes lie 30000 / 500 = 60 apart, from 32 to 29972. They are spread over nearly the
    // whole file, so a reader cannot stop after its first part.
    std::vector<int> codes;
    for (int k = 0; k < kReadCodes; ++k)
        codes.push_back(kFirstCode + k * (kFontGlyphs / kReadCodes));
    for (auto _ : state) {
        // Clearing inside the loop makes every iteration read the file again; it is part of the
        // measured time, as is setting up the one table entry.
        clear_stroke_font_tables();
        stroke_fonts.font_files =
            static_cast<Stroke_Font_File*>(calloc(1, sizeof(Stroke_Font_File)));
        stroke_fonts.font_files[0] = {FONT_ID_CHINESE, strdup(font.path.c_str())};
        stroke_fonts.nfont_files = 1;
        Font_Char_Codes list = {FONT_ID_CHINESE, kReadCodes, kReadCodes, codes.data()};
        benchmark::DoNotOptimize(
            read_stroked_font_data(list, &stroke_fonts.fonts, &stroke_fonts.nfonts));
    }
    clear_stroke_font_tables();
}
BENCHMARK(BM_ReadFontGlyphsOf500Codes)->Unit(benchmark::kMillisecond);

void BM_ReadFontFileLines(benchmark::State& state)
{
    Big_Font font;
    for (auto _ : state) {
        FILE* f = fopen(font.path.c_str(), "r");
        // Longer than any line of the font file, so each fgets takes a whole line and n ends at 1
        // + 4 * 30000 = 120001.
        char line[4096];
        long n = 0;
        while (fgets(line, sizeof line, f) != nullptr) ++n;
        fclose(f);
        benchmark::DoNotOptimize(n);
    }
}
BENCHMARK(BM_ReadFontFileLines)->Unit(benchmark::kMillisecond);

// ---- whole dimensions

constexpr int kDimensions = 2000;
// Every fifth dimension means 400 of 2,000. As 5 is odd, the framed ones fall on ZID and UTF-8
// texts in turn.
constexpr int kFramedEvery = 5;

// An installation folder whose Korean font file holds the glyphs of codes 32 to 126.
struct Install {
    std::string root;
    Install()
    {
        char name[] = "/tmp/quillon_pmi_bench_inst_XXXXXX";
        root = mkdtemp(name) != nullptr ? name : "/tmp";
        // The folders are made from the outside in, because the font file can only be opened once
        // its folder exists.
        make_dir((root + "/data").c_str());
        make_dir((root + "/data/stroked_data").c_str());
        FILE* f = fopen((root + "/data/stroked_data/font_gulim.txt").c_str(), "w");
        std::string text = font_file_text(95);
        if (f != nullptr) {
            fwrite(text.data(), 1, text.size(), f);
            fclose(f);
        }
        // The variable must be set before any fonts are looked up, so the benchmarks make their
        // Install before they stroke or gather anything.
        setenv("KW_INST", root.c_str(), 1);
    }
    ~Install()
    {
        unsetenv("KW_INST");
        remove_dir_tree(root.c_str());
    }
};

// Dimension k: one text at (0, 10 k) of one sub-text of 25 characters, framed every fifth time
// in a recorded frame a little narrower than the text.
GCO_Dimension2* bench_dimension(int k)
{
    GCO_Dimension2* d = create_dimension2(0);
    d->dim_type = DIM2_TEXT;
    d->sub_type = 0;
    Gco_char_block2* b = create_dim2_text(0);
    mat3_identity(&b->orient);
    // Each dimension has its own row, 10 above the last. BM_StrokeTheirSubtextsDirectly passes the
    // same point as its start.
    b->origin = {0, 10.0 * k, 0};
    b->nlines = 1;
    d->ntext = 1;
    d->text = static_cast<Gco_char_block2**>(calloc(1, sizeof(Gco_char_block2*)));
    d->text[0] = b;
    GCO_Dim2_Subtext* s = create_dim2_subtext(0);
    std::string chars = subtext_chars(k);
    s->nline = 1;
    s->string->nchars = kChars;
    s->string->gco_chars = static_cast<int32_t*>(calloc(kChars, sizeof(int32_t)));
    if (k % 2 == 0) {
        for (int c = 0; c < kChars; ++c) s->string->gco_chars[c] = chars[c];
    } else {
        // The 25 letters fill 25 of the 100 zeroed bytes, so the text is followed by a terminator.
        memcpy(s->string->gco_chars, chars.c_str(), chars.size());
        s->params.font_id = DIM2_FONT_UTF8;
        strcpy(s->params.font_name, "KOHG");
    }
    s->params.height = 2;
    s->params.width = 1;
    s->params.line_spacing = 1.5;
    s->params.inter_char_spacing = 1.3;
    // fill_block records the frame's extents under the same condition; a change to one needs the
    // other.
    if (k % kFramedEvery == 0)
        s->frame = static_cast<GCO_Text_Frame*>(calloc(1, sizeof(GCO_Text_Frame)));
    b->nstxt = 1;
    b->stxt = static_cast<GCO_Dim2_Subtext**>(calloc(1, sizeof(GCO_Dim2_Subtext*)));
    b->stxt[0] = s;
    return d;
}

void fill_block(GCO_Block* block)
{
    expand_gco_block(block, kDimensions);
    for (int k = 0; k < kDimensions; ++k) {
        GCO_Data& slot = block->gco_data[k];
        slot.header = create_entity_header(600, GCO_DIMENSION2, 1, GCO_REALM_MODEL, 'y', 'y', 'n');
        slot.entity = bench_dimension(k);
        slot.he_id = k;
        if (k % kFramedEvery != 0) continue;
        // The recorded frame is 28 wide and 5 high, from the text's origin: for k = 5 it spans (0,
        // 50) to (28, 55).
        const double lower[3] = {0, 10.0 * k, 0}, upper[3] = {28, 10.0 * k + 5, 0};
        add_frame_extents_attribute(block->gco_data, k, lower, upper);
    }
    block->num_ents = kDimensions;
}

long rendered_graphics(const GCO_Block& block)
{
    long n = 0;
    for (int k = 0; k < block.num_ents; ++k)
        n += static_cast<GCO_Dimension2*>(block.gco_data[k].entity)->ngraphics;
    return n;
}

void BM_StrokeDim2Entities(benchmark::State& state)
{
    Install install;
    long graphics = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Stroking adds its graphics to the dimensions of the block itself, so each iteration
        // needs fresh ones; filling, counting and freeing are kept out of the time.
        GCO_Block block{nullptr, 0, 0, -1};
        fill_block(&block);
        state.ResumeTiming();
        stroke_dim2_entities(&block, Dim2_Stroke_Options{});
        state.PauseTiming();
        graphics = rendered_graphics(block);
        free_gco_block(&block);
        state.ResumeTiming();
    }
    clear_stroke_font_tables();
    // The value is that of the last iteration, one pass over all 2,000 dimensions, not a sum over
    // the run.
    state.counters["ngraphics"] = static_cast<double>(graphics);
}
BENCHMARK(BM_StrokeDim2Entities)->Unit(benchmark::kMillisecond);

void BM_StrokeTheirSubtextsDirectly(benchmark::State& state)
{
    Install install;
    GCO_Block block{nullptr, 0, 0, -1};
    fill_block(&block);
    // The character data is gathered once, ahead of the loop, so the measured time holds only the
    // stroking of the sub-texts.
    gather_char_stroke_data(&block);
    std::vector<GCO_Dimension2*> targets(kDimensions);
    long graphics = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // The graphics go to separate targets and the dimensions of the block serve only as
        // sources, which is why one block lasts the whole run while the targets are made anew.
        for (GCO_Dimension2*& t : targets) t = create_dimension2(0);
        state.ResumeTiming();
        for (int k = 0; k < kDimensions; ++k) {
            auto* d = static_cast<GCO_Dimension2*>(block.gco_data[k].entity);
            const double start[3] = {0, 10.0 * k, 0};
            Subtext_Extents e = {-1e20, -1e20, 1e20, 1e20};
            stroke_dim2_subtext(d, targets[k], nullptr, start, nullptr, 0, 0, &e);
        }
        state.PauseTiming();
        // Starting from 0 in each iteration makes the counter cover one pass, so it can be set
        // beside that of BM_StrokeDim2Entities.
        graphics = 0;
        for (GCO_Dimension2*& t : targets) {
            graphics += t->ngraphics;
            free_dimension2(&t);
        }
        state.ResumeTiming();
    }
    clear_stroke_font_tables();
    free_gco_block(&block);
    state.counters["ngraphics"] = static_cast<double>(graphics);
}
BENCHMARK(BM_StrokeTheirSubtextsDirectly)->Unit(benchmark::kMillisecond);

} // namespace
