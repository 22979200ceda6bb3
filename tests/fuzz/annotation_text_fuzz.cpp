// Feeds any bytes as the lines of an annotation text (one line per newline; the first byte picks
// the reading: dimension or annotation, the form code, a CJK font or not) through the text
// reader's grammar into a dimension2 text record, and through the stroked readers' literal form.
// Texts come from part files: codes cut short, numbers out of range, unmatched brackets, stacked
// and frame codes in any order and bytes of any value must end in a well-formed record (every
// sub-text's line within the text's lines, its string within its count) without a crash, hang or
// read outside a buffer. The stand-in session and its notes are made once.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "gco/store/drafting_records.h"
#include "nx/read/pmi/annotation_text.h"
#include "nx/read/reader_environment.h"
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_notes.h"
#include "tests/fuzz/support/fuzz_quiet_stdout.h"

namespace {

constexpr size_t kMaxLines = 64;
constexpr int kForms[] = {0, 1, 2, 3, 5, 6, 30, 41, 99};

struct Notes {
    tag_t plain = NULL_TAG;
    tag_t cjk = NULL_TAG;
};

tag_t make_note()
{
    char line[] = "A";
    char* lines[] = {line};
    const double at[3] = {0, 0, 0};
    tag_t n = NULL_TAG;
    if (UF_DRF_create_note(1, lines, at, NX_NOTE_ORIENTATION_HORIZONTAL, &n) != 0) std::abort();
    return n;
}

// A session with one part: a plain note carrying an attribute, and a note whose text font is
// kanji (its lines read as UTF-8).
const Notes& notes()
{
    static Notes made;
    if (made.plain != NULL_TAG) return made;
    Nx_Start_Options options;
    options.ignore_environment = true;
    if (nx_start(&options) != 0) std::abort();
    char pattern[] = "/tmp/quillon_annotation_text_fuzz_XXXXXX";
    if (mkdtemp(pattern) == nullptr) std::abort();
    static std::string folder = pattern;
    tag_t part = NULL_TAG;
    if (UF_PART_new((folder + "/text.prt").c_str(), UF_PART_METRIC, &part) != 0) std::abort();
    std::atexit([] {
        UF_PART_close_all();
        nx_stop();
        rmdir(folder.c_str());
    });
    made.plain = make_note();
    UF_ATTR_set_string_user_attribute(made.plain, "MAT", UF_ATTR_NOT_ARRAY, "STEEL", false);
    tag_t table = NULL_TAG;
    UF_OBJ_cycle_objs_in_part(UF_PART_ask_display_part(), UF_font_table_type, &table);
    int kanji = 0;
    int mpi[NX_DRF_INTEGER_PREFERENCES];
    double mpr[NX_DRF_REAL_PREFERENCES];
    char radius[NX_DRF_SYMBOL_BUFSIZE], diameter[NX_DRF_SYMBOL_BUFSIZE];
    if (UF_UGFONT_add_font(table, "kanji", &kanji) == 0 &&
        UF_DRF_ask_preferences(mpi, mpr, radius, diameter) == 0) {
        mpi[88] = kanji;
        UF_DRF_set_preferences(mpi, mpr, radius, diameter);
    }
    made.cjk = make_note();
    return made;
}

void check_record(const Gco_char_block2& b)
{
    if (b.nstxt < 1 || b.nlines < 1) __builtin_trap();
    for (int i = 0; i < b.nstxt; ++i) {
        const GCO_Dim2_Subtext* s = b.stxt[i];
        if (s == nullptr || s->string == nullptr || s->string->nchars < 0) __builtin_trap();
        if (s->nline < 1 || s->nline > b.nlines) __builtin_trap();
        if (s->string->nchars > 0 && s->string->gco_chars == nullptr) __builtin_trap();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const Notes& n = notes();
    if (size == 0) return 0;
    const uint8_t pick = data[0];
    std::vector<std::string> lines(1);
    for (size_t i = 1; i < size; ++i) {
        if (data[i] != '\n') {
            lines.back() += static_cast<char>(data[i]);
        } else if (lines.size() < kMaxLines) {
            lines.emplace_back();
        }
    }
    std::vector<char*> pointers;
    for (std::string& l : lines) pointers.push_back(l.data());
    const int count = static_cast<int>(pointers.size());
    const int mode = pick & 1 ? NX_DIM2_MODE_DIMENSION : NX_DIM2_MODE_ANNOTATION;
    const int form = kForms[(pick >> 1) % (sizeof kForms / sizeof kForms[0])];
    const tag_t tag = pick & 0x80 ? n.cjk : n.plain;
    nx_reader_environment.step_gap_fix = (pick & 0x40) != 0;
    const std::size_t held = nx_allocated_count();
    {
        Fuzz_Quiet_Stdout quiet;
        GCO_Dimension2* d = create_dimension2(0);
        if (d == nullptr) return 0;
        double origin[3] = {1, 2, 3}, value = 0;
        if (dr_ug_dim2_text(d, mode, tag, nullptr, pointers.data(), count, form, origin, &value) ==
            0) {
            if (d->ntext != 1) __builtin_trap();
            check_record(*d->text[0]);
        }
        free_dimension2(&d);
        char* out = nullptr;
        if (text_to_literal(pointers.data(), count, nullptr, 0, 1, &out) == 0 && out == nullptr)
            __builtin_trap();
        std::free(out);
    }
    if (nx_allocated_count() != held) __builtin_trap(); // every NX text went back through UF_free
    return 0;
}
