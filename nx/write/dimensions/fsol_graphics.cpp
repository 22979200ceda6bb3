// The filled polygons of an annotation as plain lines, and the drafting colours of the annotation
// about to be made.
#include "nx/write/dimensions/fsol_graphics.h"

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "addin/pmi/pmi_codes.h"
#include "gco/attributes/colour_attributes.h"
#include "gco/store/drafting_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/memory/store_memory.h"
#include "gco/store/tables/drafting_codes.h"
#include "gco/store/topology_records.h"
#include "nx/write/drafting/drf_preferences.h"
#include "nx/write/drafting/slot_records.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_uf.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

// The fewest point indices a loop needs to make a line.
constexpr int LOOP_MIN_POINTS = 2;
// The copy rule keeps this many entries free before a copy.
constexpr long long COPY_HEADROOM = 2;

GCO_Dimension2* dimension_of(GCO_Data* slots, int count, int id)
{
    return slot_record<GCO_Dimension2>(slots, count, id, GCO_DIMENSION2);
}

bool is_visible(const GCO_Dim2_Graphics* g)
{
    return g != nullptr && g->visible != DRAFT_NO;
}

bool is_visible_fsol(const GCO_Dim2_Graphics* g)
{
    return is_visible(g) && g->sub_type == DIM2_GEOM_FSOL;
}

// The fsol an entry names: its id comes from the file, so it is checked against the block and
// the entity's kind; its counts must agree with the arrays it holds.
const GCO_Fsol* fsol_of(const GCO_Data* slots, int count, int fsol_id)
{
    const auto* f = slot_record<const GCO_Fsol>(slots, count, fsol_id, GCO_FSOL);
    if (f == nullptr || f->npts < 0 || f->nfac < 0) return nullptr;
    if ((f->npts > 0 && f->points == nullptr) || (f->nfac > 0 && f->facets == nullptr))
        return nullptr;
    return f;
}

// ---- facets

// Why a facet cannot be drawn.
struct Facet_Fault {
    bool short_loop = false; // no loop list, or a loop of fewer than two points
    int index = 0;           // else the point index outside the fsol
};

// The point indices of all the facet's loops (each loop's count, then its indices), or -1 when
// one is missing, too short or outside the fsol's points. The counts lay out the array the reader
// allocated; the indices are the file's own and are checked.
long long facet_index_count(const GCO_Fsol* f, const Fsol_Facet& facet, Facet_Fault* fault)
{
    const long long loops = std::llabs(static_cast<long long>(facet.nloops));
    if (loops == 0 || facet.loops == nullptr) {
        fault->short_loop = true;
        return -1;
    }
    long long pos = 0, total = 0;
    for (long long l = 0; l < loops; ++l) {
        const int32_t n = facet.loops[pos];
        if (n < LOOP_MIN_POINTS) {
            fault->short_loop = true;
            return -1;
        }
        for (int32_t i = 1; i <= n; ++i) {
            const int32_t p = facet.loops[pos + i];
            if (p < 0 || p >= f->npts) {
                fault->index = p;
                return -1;
            }
        }
        pos += n + 1;
        total += n;
    }
    return total;
}

// The index count of the facets that can be drawn; each other facet is reported and skipped.
long long fsol_line_count(int dim_id, int fsol_id, const GCO_Fsol* f)
{
    long long total = 0;
    for (int k = 0; k < f->nfac; ++k) {
        Facet_Fault fault;
        const long long n = facet_index_count(f, f->facets[k], &fault);
        if (n >= 0) {
            total += n;
            continue;
        }
        if (fault.short_loop)
            print_error_message("Error - Dimension %d fsol %d facet %d has no loop of 2 or more "
                                "points - facet skipped\n",
                                dim_id, fsol_id, k);
        else
            print_error_message("Error - Dimension %d fsol %d facet %d point index %d outside the "
                                "fsol's %d points - facet skipped\n",
                                dim_id, fsol_id, k, fault.index, f->npts);
        run_status.write_status = RUN_STATUS_FAILED;
    }
    return total;
}

// ---- the new list

struct Line_Style {
    int colour = 0;
    int font = 0;
    int density = 0;
    double width = 0.0;
};

struct Graphics_List {
    GCO_Dim2_Graphics** items = nullptr;
    long long size = 0;
    long long capacity = 0;
};

void release_list(Graphics_List* list)
{
    for (long long k = 0; k < list->size; ++k) free_dim2_graphics(&list->items[k]);
    gco_free(list->items);
    *list = Graphics_List{};
}

// The list grown by step entries; false (message given, list as it was) when the memory is not
// there or the count no longer fits a record's int.
bool grow_list(Graphics_List* list, long long step, const char* failure)
{
    const long long wanted = list->capacity + step;
    void* grown = wanted <= INT32_MAX
                      ? gco_realloc(list->items, static_cast<size_t>(wanted) * sizeof(*list->items))
                      : nullptr;
    if (grown == nullptr) {
        print_error_message("%s", failure);
        return false;
    }
    list->items = static_cast<GCO_Dim2_Graphics**>(grown);
    list->capacity = wanted;
    return true;
}

// Appends a line p -> q of the fsol's points; false when no entry could be made. The growth
// rules keep room, but a full list is refused rather than written past.
bool append_line(Graphics_List* list, const double* points, int32_t p, int32_t q, int role,
                 const Line_Style& style)
{
    auto* g = list->size < list->capacity
                  ? static_cast<GCO_Dim2_Graphics*>(gco_slab_calloc(1, sizeof(GCO_Dim2_Graphics)))
                  : nullptr;
    if (g == nullptr) {
        print_error_message("ERROR: malloc for Dim_graphics_struct [%d] fail\n",
                            static_cast<int>(list->size));
        return false;
    }
    g->type = role;
    g->sub_type = DIM2_GEOM_LINE;
    // Annotation fsols keep their points in the annotation's own plane (the transforms carry
    // them so, z dropped), as line graphics are: x and y are taken as they stand.
    g->dim_graphics.dim_line.start = Vec2{points[3 * p], points[3 * p + 1]};
    g->dim_graphics.dim_line.end = Vec2{points[3 * q], points[3 * q + 1]};
    g->visible = DRAFT_YES;
    g->colour = style.colour;
    g->line_font = style.font;
    g->line_density = style.density;
    g->line_width = style.width;
    list->items[list->size++] = g;
    return true;
}

// One line per loop edge: i1->i2 ... i(n-1)->in as text strokes, then the closing i1->in.
bool append_facet_lines(Graphics_List* list, const GCO_Fsol* f, const Fsol_Facet& facet,
                        const Line_Style& style)
{
    const long long loops = std::llabs(static_cast<long long>(facet.nloops));
    long long pos = 0;
    for (long long l = 0; l < loops; ++l) {
        const int32_t n = facet.loops[pos];
        const int32_t* v = facet.loops + pos + 1;
        for (int32_t i = 0; i + 1 < n; ++i)
            if (!append_line(list, f->points, v[i], v[i + 1], DIM2_ROLE_RENDER_TEXT, style))
                return false;
        if (!append_line(list, f->points, v[0], v[n - 1], DIM2_ROLE_RENDER, style)) return false;
        pos += n + 1;
    }
    return true;
}

struct Expansion {
    GCO_Data* slots;
    int count;
    int dim_id;
    int old_count;
    Line_Style style;
};

// The visible fsol entry as lines; false only when memory runs out.
bool expand_fsol_entry(const Expansion& e, int entry, const GCO_Dim2_Graphics* g,
                       Graphics_List* list)
{
    const int fsol_id = g->dim_graphics.dim_fsol;
    const GCO_Fsol* f = fsol_of(e.slots, e.count, fsol_id);
    if (f == nullptr) {
        print_error_message("Error - Dimension %d graphics %d: entity %d is not a facetted solid "
                            "of the model - skipped\n",
                            e.dim_id, entry, fsol_id);
        run_status.write_status = RUN_STATUS_FAILED;
        return true;
    }
    const long long lines = fsol_line_count(e.dim_id, fsol_id, f);
    if (list->capacity < lines + list->size) {
        const long long step = lines + list->size;
        print_debug_message("INFO : realloc'ing dim_graphics for fsol pts from %d to %d\n",
                            static_cast<int>(list->capacity),
                            static_cast<int>(std::min<long long>(list->capacity + step, INT_MAX)));
        if (!grow_list(list, step, "ERROR: realloc for dim_graphics fail\n")) return false;
    }
    Facet_Fault ignored;
    for (int k = 0; k < f->nfac; ++k)
        if (facet_index_count(f, f->facets[k], &ignored) >= 0 &&
            !append_facet_lines(list, f, f->facets[k], e.style))
            return false;
    return true;
}

bool copy_entry(const Expansion& e, const GCO_Dim2_Graphics* g, Graphics_List* list)
{
    if (list->capacity - COPY_HEADROOM < list->size) {
        print_debug_message(
            "INFO : realloc'ing dim_graphics from %d to %d\n", static_cast<int>(list->capacity),
            static_cast<int>(std::min<long long>(list->capacity + e.old_count, INT_MAX)));
        if (!grow_list(list, e.old_count, "ERROR: realloc for dim_graphics 3 fail\n")) return false;
    }
    GCO_Dim2_Graphics* copy = list->size < list->capacity ? copy_dim2_graphics(g) : nullptr;
    if (copy == nullptr) {
        print_error_message("ERROR: malloc for Dim_graphics_struct 2 [%d] fail\n",
                            static_cast<int>(list->size));
        return false;
    }
    list->items[list->size++] = copy;
    return true;
}

// The visible fsol entries and their points, and the style of the first other entry.
struct Scan {
    int fsols = 0;
    long long points = 0;
    Line_Style style;
};

Scan scan_graphics(const Expansion& e, const GCO_Dimension2* d)
{
    Scan s;
    bool styled = false;
    for (int k = 0; k < d->ngraphics; ++k) {
        const GCO_Dim2_Graphics* g = d->graphics[k];
        if (g == nullptr) continue;
        if (!is_visible_fsol(g)) {
            if (!styled)
                s.style = Line_Style{g->colour, g->line_font, g->line_density, g->line_width};
            styled = true;
            continue;
        }
        ++s.fsols;
        const GCO_Fsol* f = fsol_of(e.slots, e.count, g->dim_graphics.dim_fsol);
        if (f != nullptr) s.points += f->npts;
    }
    return s;
}

// The new list of the annotation's graphics; false (nothing kept) when memory runs out.
bool build_list(const Expansion& e, const GCO_Dimension2* d, long long capacity,
                Graphics_List* list)
{
    void* items = capacity <= INT32_MAX
                      ? gco_malloc(static_cast<size_t>(capacity) * sizeof(*list->items))
                      : nullptr;
    if (items == nullptr) {
        print_error_message("ERROR: malloc for dim_graphics fail\n");
        return false;
    }
    list->items = static_cast<GCO_Dim2_Graphics**>(items);
    list->capacity = capacity;
    for (int k = 0; k < d->ngraphics; ++k) {
        const GCO_Dim2_Graphics* g = d->graphics[k];
        if (!is_visible(g)) continue;
        const bool ok =
            is_visible_fsol(g) ? expand_fsol_entry(e, k, g, list) : copy_entry(e, g, list);
        if (!ok) {
            release_list(list);
            return false;
        }
    }
    return true;
}

// The old entries with their symbol lists and the old list give way to the new list.
void replace_graphics(GCO_Dimension2* d, Graphics_List* list)
{
    for (int k = 0; k < d->ngraphics; ++k) free_dim2_graphics(&d->graphics[k]);
    gco_free(d->graphics);
    d->graphics = list->items;
    d->ngraphics = static_cast<int>(list->size);
    *list = Graphics_List{};
    print_debug_message("INFO : Dim->ngraphics set to %d\n", d->ngraphics);
}

} // namespace

int expand_dim2_fsol_graphics(GCO_Data* slots, int count, int id)
{
    GCO_Dimension2* d = dimension_of(slots, count, id);
    if (d == nullptr || d->ntext <= 0 || d->text == nullptr) return -1;
    if (d->ngraphics <= 0 || d->graphics == nullptr) return 0;
    Expansion e{slots, count, id, d->ngraphics, Line_Style{}};
    const Scan scan = scan_graphics(e, d);
    if (scan.fsols == 0) return 0;
    e.style = scan.style;
    Graphics_List list;
    if (!build_list(e, d, d->ngraphics + scan.points, &list)) {
        run_status.write_status = RUN_STATUS_FAILED;
        return -1;
    }
    replace_graphics(d, &list);
    return 0;
}

// ---- drafting colours

namespace {

bool is_rendered(const GCO_Dimension2* d)
{
    return d->dim_type == DIM2_KIND_RENDERED_TEXT || d->dim_type == DIM2_KIND_RENDERED_DIM ||
           d->sub_type == DIM2_SUB_RENDERED;
}

const GCO_Dim2_Graphics* first_graphics(const GCO_Dimension2* d)
{
    return d->ngraphics > 0 && d->graphics != nullptr ? d->graphics[0] : nullptr;
}

// A rendered annotation keeps its drawn colour as its own COLOUR attribute: true when that
// settles it (the attribute was there or is added now).
bool recorded_render_colour(GCO_Data* slots, int id, const GCO_Dimension2* d)
{
    int kind = 0, colour = 0;
    if (get_colour_attribute(slots, id, &kind, &colour) == 0) return true;
    const GCO_Dim2_Graphics* g = first_graphics(d);
    if (g == nullptr || g->colour < 0) return false;
    add_colour_attribute_k_u(slots, id, GCO_COLOUR_SOURCE_RGB, g->colour, 'k');
    return true;
}

const GCO_Dim2_Subtext* first_subtext(const Gco_char_block2* b)
{
    return b->nstxt > 0 && b->stxt != nullptr ? b->stxt[0] : nullptr;
}

const GCO_Text_Frame* first_frame(const Gco_char_block2* b)
{
    for (int k = 0; b->stxt != nullptr && k < b->nstxt; ++k)
        if (b->stxt[k] != nullptr && b->stxt[k]->frame != nullptr) return b->stxt[k]->frame;
    return nullptr;
}

struct Colours {
    int text = -1;
    int line = -1;
};

// The dimension value's text and frame colours win; other texts fill in what is still missing.
void colours_from_texts(const GCO_Dimension2* d, Colours* c)
{
    for (int k = 0; d->text != nullptr && k < d->ntext; ++k) {
        const Gco_char_block2* b = d->text[k];
        if (b == nullptr) continue;
        const GCO_Dim2_Subtext* s = first_subtext(b);
        const GCO_Text_Frame* f = first_frame(b);
        if (b->text_type == TEXT_KIND_VALUE && s != nullptr) {
            c->text = s->params.colour;
            if (f != nullptr) c->line = f->colour;
        } else if (c->text < 0 && s != nullptr) {
            c->text = s->params.colour;
        }
        if (c->line < 0 && f != nullptr) c->line = f->colour;
    }
}

void colours_from_graphics(const GCO_Dimension2* d, Colours* c)
{
    for (int k = 0; d->graphics != nullptr && k < d->ngraphics; ++k) {
        const GCO_Dim2_Graphics* g = d->graphics[k];
        if (g != nullptr && g->type == DIM2_ROLE_LEADER) {
            c->line = g->colour;
            break;
        }
    }
    const GCO_Dim2_Graphics* first = first_graphics(d);
    if (c->line < 0 && first != nullptr) c->line = first->colour;
}

// Each colour stands in for the other when missing. A text colour of 0 (black) also gives the
// lines their colour: otherwise they would be mapped from no colour at all.
void complete_colours(Colours* c)
{
    if (c->text < 0 && c->line > 0) c->text = c->line;
    if (c->line < 0 && c->text >= 0) c->line = c->text;
}

} // namespace

void set_dim2_drafting_colours_ug(GCO_Data* slots, int id)
{
    if (slots == nullptr || id < 0) return;
    const GCO_Data& s = slots[id];
    if (s.header == nullptr || s.header->entity_type != GCO_DIMENSION2 || s.entity == nullptr)
        return;
    const auto* d = static_cast<const GCO_Dimension2*>(s.entity);
    if (is_rendered(d) && recorded_render_colour(slots, id, d)) return;

    int integers[NX_DRF_INTEGER_PREFERENCES];
    double reals[NX_DRF_REAL_PREFERENCES];
    char radius[NX_DRF_SYMBOL_BUFSIZE], diameter[NX_DRF_SYMBOL_BUFSIZE];
    if (report_uf_failure("UF_DRF_ask_preferences",
                          UF_DRF_ask_preferences(integers, reals, radius, diameter)) != 0) {
        print_error_message("Error in getting drafting parameters for dimension %d\n", id);
        run_status.write_status = RUN_STATUS_FAILED;
        return;
    }
    Colours c;
    colours_from_texts(d, &c);
    if (c.line < 0) colours_from_graphics(d, &c);
    complete_colours(&c);
    if (c.text < 0) return;
    map_catia_colour(NX_COLOUR_KIND_RGB, c.line, &integers[drf_index(MPI_DIMENSION_TEXT_COLOUR)]);
    map_catia_colour(NX_COLOUR_KIND_RGB, c.text, &integers[drf_index(MPI_AID_TEXT_COLOUR)]);
    if (report_uf_failure("UF_DRF_set_preferences",
                          UF_DRF_set_preferences(integers, reals, radius, diameter)) != 0)
        run_status.write_status = RUN_STATUS_FAILED;
}
