/*
 * Builds the rendered form of a dimension2 and supplies helpers that read recorded extents and
 * shift text origins. make_stroked_dim2 gives a new record holding one placeholder text;
 * stroke_copy_dim2_graphics then fills in the graphics, leader and dimension lines first and the
 * other entries after them, each followed by the strokes of its termination symbols.
 * append_polyline_graphics adds further strokes as line entries. A new entry belongs to the target
 * only once append_graphics_entry has succeeded; until then the code that made it must free it.
 * When copying graphics fails, the entries already appended stay in the target.
 */
#include "addin/pmi/stroking/rendered_records.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "addin/pmi/checks/dim_extents.h"
#include "addin/pmi/checks/dim_reports.h"
#include "addin/pmi/pmi_codes.h"
#include "addin/pmi/checks/tolerance_texts.h"
#include "gco/store/attributes.h"
#include "gco/store/entity_dumps.h"
#include "gco/attributes/named_attributes_more.h"
#include "gco/drafting/dim2_helpers.h"
#include "gco/store/records.h"
#include "gco/store/memory/store_memory.h"
#include "store_ops/operations/symbol_stroking.h"
#include "runtime/messages.h"

namespace {

constexpr int COORDS = 3;

// Takes over only how the text is placed. The text type, the counts and the sub-text list are left
// to the caller, so the two texts do not share sub-texts.
void copy_text_placement(const Gco_char_block2* from, Gco_char_block2* to)
{
    to->params = from->params;
    to->origin = from->origin;
    to->orient = from->orient;
    to->orientation_relative_to = from->orientation_relative_to;
    to->text_orientation = from->text_orientation;
    to->text_to_dim_line_dist = from->text_to_dim_line_dist;
}

void copy_subtext_params(const GCO_Dim2_Subtext_Params& from, GCO_Dim2_Subtext_Params* to)
{
    to->height = from.height;
    to->width = from.width;
    to->line_spacing = from.line_spacing;
    to->inter_char_spacing = from.inter_char_spacing;
    to->colour = from.colour;
    to->font_id = from.font_id;
    // The whole fixed-size field is copied, so the name needs no terminator.
    std::memcpy(to->font_name, from.font_name, DIM2_FONT_NAME_SIZE);
    to->text_density = from.text_density;
}

// The placeholder text of a rendered record. Null when memory runs out.
Gco_char_block2* fake_text(const GCO_Dimension2* old)
{
    Gco_char_block2* text = create_dim2_text(GCO_MODE_EMPTY);
    GCO_Dim2_Subtext* sub = create_dim2_subtext(GCO_MODE_EMPTY);
    auto* list = static_cast<GCO_Dim2_Subtext**>(gco_calloc(1, sizeof(GCO_Dim2_Subtext*)));
    // An old record without texts is allowed: the placeholder then keeps the values it was created
    // with.
    const Gco_char_block2* first = old->ntext > 0 && old->text != nullptr ? old->text[0] : nullptr;
    const GCO_Dim2_Subtext* first_sub = dim2_subtext_at(old, 0, 0);
    if (first_sub != nullptr && sub != nullptr)
        copy_subtext_params(first_sub->params, &sub->params);
    // The three pieces are joined only after the last step that can fail, so here each is freed by
    // itself and none twice.
    if (text == nullptr || sub == nullptr || list == nullptr ||
        set_subtext_chars(sub, {ZID_CHAR_BLANK}) != 0) {
        std::free(list);
        free_dim2_subtext(&sub);
        free_dimension2_text(&text);
        return nullptr;
    }
    if (first != nullptr) copy_text_placement(first, text);
    text->text_type = DIM2_TEXT_FAKE;
    text->nlines = 1;
    text->nstxt = 1;
    text->stxt = list;
    sub->nline = 1;
    sub->origin_in_use = DIM2_ORIGIN_RELATIVE;
    list[0] = sub;
    return text;
}

// Holds indexes into the old record's graphics, not pointers; an empty slot appears in neither
// list. line_symbols serves the trace only.
struct Graphics_Split {
    std::vector<int> lines, others;
    int line_symbols = 0;
};

Graphics_Split split_graphics(const GCO_Dimension2* old)
{
    Graphics_Split split;
    for (int k = 0; k < old->ngraphics; ++k) {
        const GCO_Dim2_Graphics* g = old->graphics[k];
        if (g == nullptr) continue;
        // Both role and geometry must match: a leader whose geometry is not a line goes to the
        // others, which are copied by copy_dim2_graphics instead of being rebuilt as plain lines.
        bool line = (g->type == DIM2_ROLE_LEADER || g->type == DIM2_ROLE_DIMENSION) &&
                    g->sub_type == DIM2_GEOM_LINE;
        (line ? split.lines : split.others).push_back(k);
        if (line) split.line_symbols += g->nsymbols;
    }
    return split;
}

void trace_split(const GCO_Dimension2* old, const Graphics_Split& split)
{
    for (size_t j = 0; j < split.lines.size(); ++j)
        print_debug_message("INFO : Leader/Dim line[%d] = %d\n", static_cast<int>(j),
                            split.lines[j]);
    print_debug_message("     : No of dim2 graphics = %d\n", old->ngraphics);
    print_debug_message("     : No of dim2 leaders/dim_lines = %d\n",
                        static_cast<int>(split.lines.size()));
    print_debug_message("     : No of dim2 leaders symbols = %d\n", split.line_symbols);
    if (split.others.empty()) return;
    for (int k = 0; k < old->ngraphics; ++k)
        if (old->graphics[k] != nullptr)
            print_debug_message("INFO : graphics %d is type %d\n", k, old->graphics[k]->type);
}

// Room for n more entries, traced. False when memory runs out.
bool grow_graphics(GCO_Dimension2* target, int n)
{
    int from = target->ngraphics, to = from + n;
    // Read before growing, because afterwards the list is no longer null and the closing messages
    // must still name the same case.
    bool empty = target->graphics == nullptr;
    print_debug_message(empty ? "INFO : malloc dim2s->graphics from %d to %d\n"
                              : "INFO : realloc dim2s->graphics from %d to %d\n",
                        from, to);
    if (!grow_dim2_graphics(target, n)) {
        print_debug_message(empty ? "INFO : ERROR malloc dim2s->graphics from %d to %d\n"
                                  : "INFO : ERROR realloc dim2s->graphics from %d to %d\n",
                            from, to);
        return false;
    }
    print_debug_message(empty ? "INFO : After malloc dim2s->graphics from %d to %d\n"
                              : "INFO : After realloc dim2s->graphics from %d to %d\n",
                        from, to);
    return true;
}

// The entry's symbols stroked after it. The symbol list is the old entry's, lent to the new one
// for the stroking when it keeps none.
bool stroke_symbols_after(GCO_Dimension2* old, const GCO_Dim2_Graphics* from,
                          GCO_Dimension2* target, int j, int k)
{
    // Relies on the entry being the last one appended, so this must run before anything else is
    // added to the target.
    int index = target->ngraphics - 1;
    GCO_Dim2_Graphics* g = target->graphics[index];
    // An entry from plain_line has no symbols and needs the loan; a copy that brought its own list
    // is stroked with that one and keeps it.
    bool lent = g->nsymbols == 0;
    if (lent) {
        // The loan is a separate copy, so freeing it below leaves the old record intact.
        // copy_group calls this only with a positive nsymbols, so the size is not zero.
        g->term_symbols = static_cast<int32_t*>(
            gco_malloc(static_cast<size_t>(from->nsymbols) * sizeof(int32_t)));
        if (g->term_symbols == nullptr) return false;
        std::memcpy(g->term_symbols, from->term_symbols,
                    static_cast<size_t>(from->nsymbols) * sizeof(int32_t));
        g->nsymbols = from->nsymbols;
    }
    int igra = target->ngraphics;
    print_debug_message("     : i=%d, k=%d, igra=%d, dim2s->ngra=%d\n", j, k, igra,
                        target->ngraphics);
    stroke_dim2_term_symbols(target, &igra, old, index);
    print_debug_message("     : i=%d, k=%d, igra=%d, dim2s->ngra=%d (after stroke_dim2_symbol)\n",
                        j, k, igra, target->ngraphics);
    if (lent) {
        // Fetched again by index, since stroking adds entries to the target and the list may have
        // moved. The loan is then withdrawn, as the symbols now exist as graphics of their own.
        g = target->graphics[index];
        std::free(g->term_symbols);
        g->term_symbols = nullptr;
        g->nsymbols = 0;
    }
    return true;
}

// The memory is zeroed, so the symbol count is 0 and the list null, which stroke_symbols_after
// takes as the sign to lend one. Only entries with line geometry may be passed in, as dim_line is
// read without a test.
GCO_Dim2_Graphics* plain_line(const GCO_Dim2_Graphics* from)
{
    auto* g = static_cast<GCO_Dim2_Graphics*>(gco_calloc(1, sizeof(GCO_Dim2_Graphics)));
    if (g == nullptr) return nullptr;
    g->type = from->type;
    g->sub_type = DIM2_GEOM_LINE;
    g->dim_graphics.dim_line = from->dim_graphics.dim_line;
    g->visible = from->visible;
    g->colour = from->colour;
    g->line_font = from->line_font;
    g->line_density = from->line_density;
    g->line_width = from->line_width;
    return g;
}

bool copy_group(GCO_Dimension2* old, GCO_Dimension2* target, const std::vector<int>& group,
                bool lines)
{
    // The number covers the group's own entries, not the strokes of their symbols.
    if (!group.empty() && !grow_graphics(target, static_cast<int>(group.size()))) return false;
    for (size_t j = 0; j < group.size(); ++j) {
        const GCO_Dim2_Graphics* from = old->graphics[group[j]];
        if (lines)
            print_debug_message("INFO : processing leader/dim_line %d (%d), igra = %d\n",
                                static_cast<int>(j), group[j], target->ngraphics);
        GCO_Dim2_Graphics* g = lines ? plain_line(from) : copy_dim2_graphics(from);
        if (g == nullptr || !append_graphics_entry(target, g)) {
            free_dim2_graphics(&g);
            return false;
        }
        // The target owns g from here on, so a failure below must not free it.
        if (from->nsymbols > 0 && from->term_symbols != nullptr &&
            !stroke_symbols_after(old, from, target, static_cast<int>(j), group[j]))
            return false;
    }
    return true;
}

} // namespace

// Either mark is enough. make_stroked_dim2 sets the sub_type and keeps the old dim_type, so its
// records are recognised by their sub_type.
bool is_rendered_dim2(const GCO_Dimension2* d)
{
    return d->sub_type == DIM2_SUB_RENDERED || d->sub_type == DIM2_SUB_RENDERED_FORM ||
           d->dim_type == DIM2_KIND_RENDERED_TEXT || d->dim_type == DIM2_KIND_RENDERED_DIM;
}

// The new record belongs to the caller; on null nothing stays allocated.
GCO_Dimension2* make_stroked_dim2(const GCO_Dimension2* old)
{
    GCO_Dimension2* d = create_dimension2(GCO_MODE_EMPTY);
    auto* texts = static_cast<Gco_char_block2**>(gco_calloc(1, sizeof(Gco_char_block2*)));
    Gco_char_block2* text = d != nullptr && texts != nullptr ? fake_text(old) : nullptr;
    // A null text stands for each failed allocation, since fake_text runs only when the other two
    // succeeded. The texts array is not yet attached to the record and is therefore freed
    // separately.
    if (text == nullptr) {
        std::free(texts);
        free_dimension2(&d);
        return nullptr;
    }
    d->dim_type = old->dim_type;
    d->sub_type = DIM2_SUB_RENDERED;
    texts[0] = text;
    d->text = texts;
    d->ntext = 1;
    return d;
}

int stroke_copy_dim2_graphics(GCO_Dimension2* old, GCO_Dimension2* target)
{
    if (old->ngraphics <= 0 || old->graphics == nullptr) return 0;
    Graphics_Split split = split_graphics(old);
    trace_split(old, split);
    // The order can change: if old entry 0 is a symbol and entries 1 and 2 are leader or dimension
    // lines, the target gets 1, 2, 0, each with its strokes behind it. If the lines fail, the
    // others are not tried.
    bool copied =
        copy_group(old, target, split.lines, true) && copy_group(old, target, split.others, false);
    print_debug_message("     : Dim2s after symbol stroking\n");
    if (progress_log.debug_on) print_dimension2(target);
    if (copied) return 0;
    print_error_message("ERROR: Out of memory copying dim2 graphics\n");
    return -1;
}

// Gives 0 too when there is nothing to copy or the target already has datums, which are then kept.
int copy_dim2_datums(const GCO_Dimension2* old, GCO_Dimension2* target)
{
    if (old->ndatum <= 0 || old->datum == nullptr || target->ndatum > 0) return 0;
    auto* list = static_cast<GCO_Dim2_Datum**>(
        gco_calloc(static_cast<size_t>(old->ndatum), sizeof(GCO_Dim2_Datum*)));
    if (list == nullptr) return -1;
    int n = 0;
    for (int k = 0; k < old->ndatum; ++k) {
        // Empty slots are closed up: a datum, a null and a datum give a count of two, though the
        // list has room for three.
        if (old->datum[k] == nullptr) continue;
        list[n] = static_cast<GCO_Dim2_Datum*>(gco_malloc(sizeof(GCO_Dim2_Datum)));
        if (list[n] == nullptr) {
            // The target is not touched before the new list is complete, so a failure only has to
            // drop the partial list.
            for (int m = 0; m < n; ++m) std::free(list[m]);
            std::free(list);
            return -1;
        }
        *list[n++] = *old->datum[k];
    }
    // The count is not positive at this point, so there are no counted datums to free, only the
    // list itself.
    std::free(target->datum);
    target->datum = list;
    target->ndatum = n;
    return 0;
}

// Gives 1 when a row was found, 0 when there is no usable one and -1 when memory runs out. The
// array put in frames is the caller's to free.
int get_all_frame_extents(const GCO_Block* block, int id, int* count, double** frames)
{
    *count = 0;
    *frames = nullptr;
    const GCO_Data& slot = block->gco_data[id];
    if (check_gco_structure(GCO_KIND_ATTRIBUTES, &slot.attributes) != 0) return 0;
    const GCO_Attributes* list = slot.attributes;
    for (int r = 0; list->rows != nullptr && r < list->count; ++r) {
        const GCO_Attribute& row = list->rows[r];
        if (row.code != GCO_ATTR_FRAME_EXTENTS_CODE) continue;
        // The first row with the code decides: a wrong value type ends the search, and later rows
        // are not tried.
        if (row.value_type != 'd') return 0;
        // A row without values still gives 1, with a count of 0 and a null array. Otherwise all
        // values are copied, but count takes in whole frames only, as the division drops a
        // remainder.
        int n = row.nvalues > 0 ? row.nvalues : 0;
        if (n > 0) {
            *frames = static_cast<double*>(gco_malloc(sizeof(double) * static_cast<size_t>(n)));
            if (*frames == nullptr) return -1;
            for (int k = 0; k < n; ++k) (*frames)[k] = row.values[k].d;
        }
        *count = n / FRAME_EXTENTS_VALUES;
        return 1;
    }
    return 0;
}

int get_rotated_dim_extents(const GCO_Attributes* list, double out[9])
{
    for (int r = 0; list != nullptr && list->rows != nullptr && r < list->count; ++r) {
        const GCO_Attribute& row = list->rows[r];
        // Here a row of another value type is passed over and the search goes on, whereas a
        // matching row with the wrong number of values ends it with 0 and leaves out unwritten.
        if (row.code != DIM_EXTENTS_ROT_CODE || row.value_type != 'd') continue;
        if (row.nvalues != DIM_EXTENTS_ROT_VALUES) return 0;
        for (int k = 0; k < DIM_EXTENTS_ROT_VALUES; ++k) out[k] = row.values[k].d;
        return 1;
    }
    return 0;
}

// Moves text t only, and in it only sub-texts with an absolute origin, so a relative layout has to
// be made absolute first. An index out of range does nothing.
void shift_text_origins_x(GCO_Dimension2* d, int t, double dx)
{
    if (d->text == nullptr || t < 0 || t >= d->ntext || d->text[t] == nullptr) return;
    for (int i = 0; i < d->text[t]->nstxt; ++i) {
        GCO_Dim2_Subtext* s = d->text[t]->stxt[i];
        if (s != nullptr && s->origin_in_use == DIM2_ORIGIN_ABSOLUTE) s->origin.x += dx;
    }
}

void shift_text_origins_y(GCO_Dimension2* d, int ordinal, int t, double dy)
{
    for (int k = 0; d->text != nullptr && k < d->ntext; ++k) {
        // The first framed text, ordinal 0, moves every text of the dimension along; a later one
        // moves alone. With three texts, ordinal 0 shifts texts 0, 1 and 2, while ordinal 1 with t
        // = 2 shifts only text 2.
        if ((ordinal > 0 && k != t) || d->text[k] == nullptr) continue;
        for (int i = 0; i < d->text[k]->nstxt; ++i) {
            GCO_Dim2_Subtext* s = d->text[k]->stxt[i];
            if (s != nullptr && s->origin_in_use == DIM2_ORIGIN_ABSOLUTE) s->origin.y += dy;
        }
    }
}

// Turns n points into n - 1 separate lines, so 4 points give 3 entries and fewer than two give
// none. On -1 the lines appended before the failure stay in the target.
int append_polyline_graphics(GCO_Dimension2* target, const GCO_Dimension2* source,
                             const double* points, int n)
{
    if (n <= 1) return 0;
    // Zeroed, so the entries copied from it start without symbols and share no list.
    GCO_Dim2_Graphics style{};
    style.colour = 0;
    style.line_font = LINE_FONT_SOLID;
    style.line_density = LINE_DENSITY_NORMAL;
    style.line_width = LINE_WIDTH_UNSET;
    const GCO_Dim2_Subtext* first = dim2_subtext_at(source, 0, 0);
    // The source's first graphic sets the whole style. Without one, the first sub-text gives
    // colour and density, while line font and width keep the defaults above.
    if (source->ngraphics > 0 && source->graphics != nullptr && source->graphics[0] != nullptr) {
        const GCO_Dim2_Graphics* g = source->graphics[0];
        style.colour = g->colour;
        style.line_font = g->line_font;
        style.line_density = g->line_density;
        style.line_width = g->line_width;
    } else if (first != nullptr) {
        style.colour = first->params.colour;
        style.line_density = first->params.text_density;
    }
    for (int k = 0; k + 1 < n; ++k) {
        auto* g = static_cast<GCO_Dim2_Graphics*>(gco_malloc(sizeof(GCO_Dim2_Graphics)));
        if (g == nullptr) return -1;
        *g = style;
        g->type = DIM2_ROLE_SYMBOL;
        g->sub_type = DIM2_GEOM_LINE;
        g->visible = DRAFT_YES;
        // Points are packed as x, y, z and the z is dropped: for k = 1 the line runs from
        // (points[3], points[4]) to (points[6], points[7]).
        const double* a = points + COORDS * k;
        g->dim_graphics.dim_line = {{a[0], a[1]}, {a[COORDS], a[COORDS + 1]}};
        if (!append_graphics_entry(target, g)) {
            std::free(g);
            return -1;
        }
    }
    return 0;
}
