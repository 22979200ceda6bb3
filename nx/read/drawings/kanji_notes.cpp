// A drawing's kanji note into a dimension2 text: one sub-text a line, each kanji its two
// Shift_JIS bytes in the font "KANJ".
#include "nx/read/drawings/kanji_notes.h"

#include <algorithm>
#include <cstring>
#include <numbers>

#include "gco/store/drafting_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/memory/store_memory.h"
#include "gco/store/tables/drafting_codes.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_drafting_objects.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

// JIS X 0208 rows and cells, and a line-data code row x KANJI_ROW_FACTOR + cell.
constexpr int JIS_FIRST = 1;
constexpr int JIS_LAST = 94;
constexpr int KANJI_ROW_FACTOR = 100;
// The JIS bytes are row and cell past this offset; their Shift_JIS forms by the JIS halves.
constexpr int JIS_BYTE_OFFSET = 32;
constexpr int JIS_LOWER_HALF_LAST = 94;
constexpr int SJIS_LEAD_LOWER = 112;
constexpr int SJIS_LEAD_UPPER = 176;
constexpr int SJIS_TRAIL_EVEN = 126;
constexpr int SJIS_TRAIL_ODD = 31;
constexpr int SJIS_TRAIL_ODD_HIGH = 32;
constexpr int SJIS_TRAIL_SKIP = 96; // odd rows skip 0x7F from this JIS byte on

// NX's character sizes are in its 1.25 character box; the origin is lifted by a quarter height.
constexpr double KANJI_BOX = 1.25;
constexpr double KANJI_BASELINE_LIFT = 0.25;
constexpr int KANJI_DEFAULT_COLOUR = 65280; // green, the colour of a note drawn without one
constexpr int KANJI_DENSITY_FIRST = 1;
constexpr int KANJI_DENSITY_LAST = 3;
constexpr int KANJI_FONT_ID = -1;
constexpr const char* KANJI_FONT_NAME = "KANJ";
constexpr int KANJI_TEXT_SIMPLE = 0;
constexpr int KANJI_TEXT_ORIENTATION = 1;
constexpr int KANJI_BYTES_PER_CHARACTER = 2;

// What uf5506 gives of a note.
struct Kanji_Note_Data {
    int lines[NX_KANJI_DATA_MAX] = {};
    int density = 0;
    double size = 0, angle = 0, origin[3] = {0, 0, 0}, unused = 0, height = 0, width = 0, gap = 0;
};

// a / b, or 0 when b is 0 (a note of zero height or width has no spacing to scale).
double ratio_or_zero(double a, double b)
{
    return b != 0 ? a / b : 0.0;
}

GCO_Dim2_Subtext_Params line_params(const Kanji_Note_Data& n, int colour)
{
    GCO_Dim2_Subtext_Params p{};
    p.height = n.size * n.height / KANJI_BOX;
    p.slant = 0;
    p.width = n.size * n.width / KANJI_BOX;
    p.inter_char_spacing = ratio_or_zero(n.gap * KANJI_BOX, p.width) + KANJI_BOX;
    p.line_spacing = ratio_or_zero(n.gap * KANJI_BOX, p.height) + KANJI_BOX;
    p.colour = colour < 1 ? KANJI_DEFAULT_COLOUR : colour;
    p.font_id = KANJI_FONT_ID;
    std::strncpy(p.font_name, KANJI_FONT_NAME, DIM2_FONT_NAME_SIZE - 1);
    p.text_density = n.density >= KANJI_DENSITY_FIRST && n.density <= KANJI_DENSITY_LAST
                         ? n.density
                         : LINE_DENSITY_NORMAL;
    p.text_width = 0;
    return p;
}

// The text block of the note, without its lines.
Gco_char_block2* note_block(const Kanji_Note_Data& n)
{
    Gco_char_block2* b = create_dim2_text(GCO_MODE_EMPTY);
    if (b == nullptr) return nullptr;
    b->text_type = KANJI_TEXT_SIMPLE;
    b->params.justification = DIM2_JUSTIFY_LEFT;
    b->params.vjustification = DIM2_JUSTIFY_BOTTOM;
    b->params.proportional = DRAFT_NO;
    b->params.mirror = DRAFT_NO;
    b->params.direction = DIM2_JUSTIFY_LEFT;
    // NX gives degrees; the record holds radians, as every other reader's base angle.
    b->params.base_angle = n.angle * std::numbers::pi / 180.0;
    b->origin = {n.origin[0], n.origin[1] + n.height * KANJI_BASELINE_LIFT, n.origin[2]};
    b->orientation_relative_to = DIM2_ORIENT_SCREEN;
    b->text_orientation = KANJI_TEXT_ORIENTATION;
    return b;
}

// One line's codes at codes[0 .. count) into a new sub-text; null when memory runs out.
// A code outside JIS X 0208 is reported and left out: it has no Shift_JIS form.
GCO_Dim2_Subtext* line_subtext(const int* codes, int count, int line,
                               const GCO_Dim2_Subtext_Params& params)
{
    GCO_Dim2_Subtext* s = create_dim2_subtext(GCO_MODE_EMPTY);
    if (s == nullptr) return nullptr;
    s->nline = line + 1;
    s->params = params;
    if (count == 0) return s;
    auto* chars = static_cast<int32_t*>(
        gco_calloc(static_cast<size_t>(count) * KANJI_BYTES_PER_CHARACTER, sizeof(int32_t)));
    if (chars == nullptr) {
        free_dim2_subtext(&s);
        return nullptr;
    }
    int n = 0;
    for (int k = 0; k < count; ++k) {
        int row = codes[k] / KANJI_ROW_FACTOR, cell = codes[k] % KANJI_ROW_FACTOR;
        if (row < JIS_FIRST || row > JIS_LAST || cell < JIS_FIRST || cell > JIS_LAST) {
            print_error_message("ERROR : kanji code %d is not a JIS X 0208 row and cell - left "
                                "out\n",
                                codes[k]);
            run_status.read_status = RUN_STATUS_FAILED;
            continue;
        }
        jis_to_shift_jis(&row, &cell);
        chars[n++] = row;
        chars[n++] = cell;
    }
    gco_free(s->string->gco_chars);
    s->string->gco_chars = chars;
    s->string->nchars = n;
    return s;
}

// The lines of the data, each its count then its codes, until a count of 0 (or below) or the
// end of the array; a count that runs past the end takes only the codes within it.
bool add_lines(Gco_char_block2* b, const Kanji_Note_Data& n, int colour)
{
    const GCO_Dim2_Subtext_Params params = line_params(n, colour);
    int line = 0;
    for (int at = 0; at < NX_KANJI_DATA_MAX && n.lines[at] > 0; ++line) {
        const int count = std::min(n.lines[at], NX_KANJI_DATA_MAX - 1 - at);
        auto* grown = static_cast<GCO_Dim2_Subtext**>(
            gco_realloc(b->stxt, static_cast<size_t>(line + 1) * sizeof(GCO_Dim2_Subtext*)));
        if (grown == nullptr) return false;
        b->stxt = grown;
        b->stxt[line] = line_subtext(&n.lines[at + 1], count, line, params);
        if (b->stxt[line] == nullptr) return false;
        b->nstxt = b->nlines = line + 1;
        at += 1 + count;
    }
    if (line > 0) return true;
    // A note without lines keeps its one empty line, as NX shows it.
    b->stxt = static_cast<GCO_Dim2_Subtext**>(gco_calloc(1, sizeof(GCO_Dim2_Subtext*)));
    if (b->stxt == nullptr) return false;
    b->stxt[0] = line_subtext(nullptr, 0, 0, params);
    if (b->stxt[0] == nullptr) return false;
    b->nstxt = b->nlines = 1;
    return true;
}

} // namespace

void jis_to_shift_jis(int* row_lead, int* cell_trail)
{
    const int row = *row_lead;
    const int j1 = row + JIS_BYTE_OFFSET, j2 = *cell_trail + JIS_BYTE_OFFSET;
    *row_lead = (j1 + 1) / 2 + (j1 <= JIS_LOWER_HALF_LAST ? SJIS_LEAD_LOWER : SJIS_LEAD_UPPER);
    if (row % 2 == 0)
        *cell_trail = j2 + SJIS_TRAIL_EVEN;
    else
        *cell_trail = j2 + (j2 < SJIS_TRAIL_SKIP ? SJIS_TRAIL_ODD : SJIS_TRAIL_ODD_HIGH);
}

int RD_kanji_note_UG(tag_t note, int colour, GCO_Data* slot)
{
    if (slot == nullptr) return -1;
    Kanji_Note_Data n;
    const int status = uf5506(note, n.lines, &n.density, &n.size, &n.angle, n.origin, &n.unused,
                              &n.height, &n.width, &n.gap);
    if (status != 0) {
        char text[UF_UI_MAX_STRING_BUFSIZE] = "";
        UF_get_fail_message(status, text);
        print_error_message("Error %d in reading kanji note %d - %s\n", status,
                            static_cast<int>(note), text);
        run_status.read_status = RUN_STATUS_FAILED;
        return status;
    }
    GCO_Dimension2* d = create_dimension2(GCO_DIM2_EMPTY);
    if (d == nullptr) return -1;
    d->dim_type = DIM2_TEXT;
    d->sub_type = DIM2_SUB_UNDEFINED;
    d->text = static_cast<Gco_char_block2**>(gco_calloc(1, sizeof(Gco_char_block2*)));
    if (d->text != nullptr) d->text[0] = note_block(n);
    if (d->text == nullptr || d->text[0] == nullptr) {
        free_dimension2(&d);
        return -1;
    }
    d->ntext = 1;
    if (!add_lines(d->text[0], n, colour)) {
        free_dimension2(&d);
        return -1;
    }
    slot->entity = d;
    return 0;
}
