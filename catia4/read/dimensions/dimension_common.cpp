/*
 * Turns the stored graphics, values and parent links of a dimension into the fields of a
 * GCO_Dimension2 record. start_dim_record has to run before read_dim_parents and read_dim_numbers,
 * because these two change the associative flag and the tolerance display it sets. read_dim_tables
 * sizes and fills the tables; walk_dim_symbols then reduces the symbol table to one set of
 * settings and a list of points, from which new_dim_symbol makes symbols, while add_dim_witnesses
 * turns the witness table into line graphics. Counts and lengths found inside a table are checked
 * against the table's own length before a block is read.
 */
#include "catia4/read/dimensions/dimension_common.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <unordered_map>

#include "catia4/read/dimensions/dimension_block.h"
#include "catia4/read/dimensions/dimension_codes.h"
#include "catia4/read/drafting/arrows_areas.h"
#include "catia4/read/drafting/drafting_codes.h"
#include "catia4/read/drafting/drafting_index.h"
#include "catia4/read/drafting/drafting_settings.h"
#include "gco/store/drafting_records.h"
#include "gco/store/tables/entity_types.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

constexpr double SYMBOL_LINE_WIDTH = 0.2;
constexpr int PRECISION_STEPS = 20;
constexpr double UNIT_MATCH = 0.001;

bool trace()
{
    // The level must match exactly, so a different debug level, even a higher one, prints none of
    // these traces.
    return debug_level == DRAFT_DEBUG_STEPS;
}

double distance(double ax, double ay, double bx, double by)
{
    return std::hypot(ax - bx, ay - by);
}

// Gives a whole format string whose one %d takes the block's word index. Null means the type has
// no trace line; the walk still steps over such a block by its length.
const char* block_word(int type)
{
    switch (type) {
    case BLOCK_ARROWHEAD: return "Debug: arrowhead at block double word %d\n";
    case BLOCK_SLASH: return "Debug: slash at block double word %d\n";
    case BLOCK_CIRCLE: return "Debug: circle at block double word %d\n";
    case BLOCK_ISO_CUMULATIVE: return "Debug: iso cumln at block double word %d\n";
    case BLOCK_ANSI_CUMULATIVE: return "Debug: ansi cumln at block double word %d\n";
    case BLOCK_FRAME_BOX: return "Debug: frame box at block double word %d\n";
    case BLOCK_GDT_TARGET: return "Debug: gdt targt at block double word %d\n";
    case BLOCK_GDT_FEATURE: return "Debug: gdt featr at block double word %d\n";
    case BLOCK_TNODE: return "Debug: tnode at block double word %d\n";
    default: return nullptr;
    }
}

void keep_point(Dim_Symbols* s, int nbsmb, double x, double y)
{
    // Only the point is dropped once nbsmb points are held; the caller has by then already taken
    // the block's settings. With nbsmb zero or less no point is kept.
    if (s->count() >= nbsmb) return;
    s->points.push_back(x);
    s->points.push_back(y);
}

// The settings and point of a drawn symbol block (its words from w).
void take_symbol(int type, const double* w, int nbsmb, Dim_Symbols* s)
{
    // Each drawn block overwrites the type, sub-type and width, so the last one in the table
    // decides them, while the points of all blocks add up to the limit.
    if (type == BLOCK_ARROWHEAD) {
        s->type = TERM_ARROW;
        s->sub_type = table_first(w[ARROWHEAD_FILL_WORD]) != 0 ? TERM_CLOSED : TERM_OPEN;
        // The width runs between the two base corners and the length from the tip to the middle of
        // the base. Corners (0,1) and (0,-1) with the tip at (4,0) give width 2 and length 4, and
        // the tip is the point kept.
        s->width = distance(w[1], w[2], w[5], w[6]);
        s->length = distance(w[3], w[4], 0.5 * (w[1] + w[5]), 0.5 * (w[2] + w[6]));
        keep_point(s, nbsmb, w[3], w[4]);
    } else if (type == BLOCK_SLASH) {
        s->type = TERM_SLASH;
        s->sub_type = TERM_VARIANT_NONE;
        s->width = distance(w[1], w[2], w[3], w[4]);
        keep_point(s, nbsmb, 0.5 * (w[1] + w[3]), 0.5 * (w[2] + w[4]));
    } else {
        s->type = TERM_CIRCLE;
        s->sub_type = TERM_FILLED;
        s->width = w[3];
        keep_point(s, nbsmb, w[1], w[2]);
    }
}

// The fewest words take_symbol reads for a type. Types other than arrowhead and slash fall to the
// dot's count, so the caller tests for the three drawn types first.
int words_needed(int type)
{
    return type == BLOCK_ARROWHEAD ? ARROWHEAD_WORDS
           : type == BLOCK_SLASH   ? SLASH_WORDS
                                   : DOT_WORDS;
}

} // namespace

void walk_dim_symbols(const Dim_Table& smb, int nbsmb, Dim_Symbols* s)
{
    // Word 0 is not part of a block, so the walk starts at word 1.
    for (int k = 1; k < smb.length;) {
        const int type = table_first(smb.words[k]);
        // The length includes this head word: an arrowhead of 8 words at word 1 puts the next
        // block at word 9. It is compared with the words left rather than added to k, so a huge
        // stored length cannot overflow.
        const int words = table_second(smb.words[k]);
        // A block that does not move on, or runs past the table, ends it.
        if (words < 1 || words > smb.length - k) break;
        const char* word = block_word(type);
        if (word && trace()) print_debug_message(word, k);
        // A drawn block shorter than its type needs is stepped over without being read, which
        // keeps take_symbol inside the block.
        if (type >= BLOCK_ARROWHEAD && type <= BLOCK_CIRCLE && words >= words_needed(type))
            take_symbol(type, smb.words + k, nbsmb, s);
        k += words;
    }
}

// Multiplies the precision by ten until it exceeds 1 and returns the number of steps: 0.05 gives
// 0.5, then 5, so 2. The test is strict, so a product of exactly 1 takes another step. Zero or a
// negative precision never gets there and yields the fallback.
int dim_precision(double preci, int fallback)
{
    int k = 1;
    double m = 1.0, x = 0.0;
    while (k < PRECISION_STEPS && x <= 1.0) {
        m *= 10.0;
        x = preci * m;
        ++k;
    }
    // k started at 1 and so is one ahead of the steps taken.
    return x > 1.0 ? k - 1 : fallback;
}

// Writes through d->appearance->first_value, so the caller must have allocated both before this
// call.
void start_dim_record(GCO_Dimension2* d, int dim_type, int sub_type)
{
    d->dim_type = dim_type;
    d->sub_type = sub_type;
    d->associative = DRAFT_YES;
    d->proj_angle = 0.0;
    GCO_Dim2_Value_Format* f = d->appearance->first_value;
    f->value_show = 1;
    // Inches need all three: the setting, a linear dimension and a units factor more than 0.001
    // away from 1. Otherwise the units are millimetres.
    const bool inches = catia4_drafting_settings.pt_assoc && dim_type == DIM2_LINEAR &&
                        std::fabs(units_factor - 1.0) > UNIT_MATCH;
    std::snprintf(f->units, sizeof f->units, "%s", inches ? "IN" : "MM");
    f->decimal_separator = '.';
    f->tolerance_show = DRAFT_NO;
    d->appearance->dual_mode_display = 0;
}

// Only 1 selects ANSI; any other value counts as ISO.
int dim_standard(int istand)
{
    return istand == 1 ? DIM2_STANDARD_ANSI : DIM2_STANDARD_ISO;
}

// ---------------------------------------------------------------- parents

namespace {

// Grows the pointer array by one and hangs a new datum on it. On failure the record keeps its old
// array and count, since a failed realloc leaves the old block alone.
bool append_datum(GCO_Dimension2* d, int he_id, int picture, int type)
{
    GCO_Dim2_Datum* datum = static_cast<GCO_Dim2_Datum*>(std::calloc(1, sizeof(GCO_Dim2_Datum)));
    void* grown = datum
                      ? std::realloc(d->datum, (static_cast<size_t>(d->ndatum) + 1) * sizeof(datum))
                      : nullptr;
    if (grown == nullptr) {
        std::free(datum);
        return false;
    }
    d->datum = static_cast<GCO_Dim2_Datum**>(grown);
    *datum = GCO_Dim2_Datum{he_id, picture, type, 0};
    d->datum[d->ndatum++] = datum;
    return true;
}

// The first slot of each parent's element, found in one pass over the slots.
std::unordered_map<int, int> parent_slots(const Dim_Reader_Place& p, const std::vector<int>& ids)
{
    // Maps each positive id to -1 until a slot is seen. Ids of zero or less get no entry, so the
    // caller finds them missing.
    std::unordered_map<int, int> found;
    for (int id : ids)
        if (id > 0) found.emplace(id, -1);
    for (int s = 0; s < p.count && !found.empty(); ++s) {
        const auto it = found.find(p.slots[s].he_id);
        // Only a first match is stored; later slots with the same id leave it as it is.
        if (it != found.end() && it->second < 0) it->second = s;
    }
    return found;
}

} // namespace

void read_dim_parents(int jdim, const Dim_Reader_Place& p, GCO_Dimension2* d,
                      Datum_Type_Of datum_type, const char* trace_line)
{
    // On entry ndatum holds the number of parents expected. From here on it counts the datums
    // really appended, which append_datum uses as the array's size.
    const int wanted = d->ndatum;
    d->ndatum = 0;
    std::vector<int> ids;
    dim_parents_v4(jdim, &ids);
    // Brings the list to the expected length: surplus parents are cut off, and absent ones become
    // id 0, which matches no slot and so draws a warning each.
    ids.resize(static_cast<size_t>(wanted > 0 ? wanted : 0), 0);
    const std::unordered_map<int, int> slots = parent_slots(p, ids);
    for (int id : ids) {
        const auto it = slots.find(id);
        const int slot = it == slots.end() ? -1 : it->second;
        if (slot < 0) {
            print_warn_message("Warning: Dimension datum CATIA id %d not accessable in ZID\n", id);
            continue;
        }
        if (!append_datum(d, id, p.bpln, datum_type(p.slots[slot]))) continue;
        if (trace()) print_debug_message(trace_line, d->ndatum - 1, id);
    }
    // Also reached when no parents were expected, so such a dimension is not associative either.
    if (d->ndatum == 0) d->associative = DRAFT_NO;
}

bool read_dim_numbers(int model, int jdim, const Dim_General& g, GCO_Dimension2* d,
                      const char* tolerance_trace)
{
    const size_t n = static_cast<size_t>(g.nbval > 0 ? g.nbval : 0);
    d->nvals = g.nbval;
    // At least one element is asked for, because calloc of zero elements may return null, which
    // would look like a lack of memory. Arrays already obtained stay on the record when this
    // fails.
    d->value = static_cast<double*>(std::calloc(n ? n : 1, sizeof(double)));
    d->lower_tol_value = static_cast<double*>(std::calloc(n ? n : 1, sizeof(double)));
    d->upper_tol_value = static_cast<double*>(std::calloc(n ? n : 1, sizeof(double)));
    if (!d->value || !d->lower_tol_value || !d->upper_tol_value) return false;
    int ier = 0;
    for (int i = 1; i <= g.nbval; ++i) {
        // The queries count values from 1, the arrays from 0.
        cirdiv(model, jdim, i, &d->value[i - 1], &ier);
        if (trace())
            print_debug_message("Debug: cirdiv - jent %d i %d value[%d] %f\n", jdim, i, i - 1,
                                d->value[i - 1]);
    }
    // Without a tolerance the limits stay at the zeros from calloc and the display stays as
    // start_dim_record set it.
    if (g.itolm[0] == 0) return true;
    GCO_Dim2_Value_Format* f = d->appearance->first_value;
    f->tolerance_show = DRAFT_YES;
    // The first value's tolerance kind stands for all of them. A kind other than these two is
    // still shown, but leaves tolerance_type untouched.
    if (g.itolm[0] == DIM_TOLERANCE_PLUS_MINUS) f->tolerance_type = DIM2_TOLERANCE_PLUS_MINUS;
    if (g.itolm[0] == DIM_TOLERANCE_LIMITS) f->tolerance_type = DIM2_TOLERANCE_LIMITS;
    for (int i = 1; i <= g.nbval; ++i) {
        cirdit(model, jdim, i, &d->lower_tol_value[i - 1], &d->upper_tol_value[i - 1], &ier);
        if (trace())
            print_debug_message(tolerance_trace, jdim, i, i - 1, d->lower_tol_value[i - 1], i - 1,
                                d->upper_tol_value[i - 1]);
    }
    return true;
}

// ---------------------------------------------------------------- tables

bool read_dim_tables(int jdim, int ldl_factor, Dim_Graphic_Counts* c, Dim_Table_Store* store)
{
    int ier = 0;
    // The counts must come first, since they size the store that cirdgv fills.
    cirdgl(nullptr, jdim, c, &ier);
    if (trace())
        print_debug_message("Debug: cirdgl - nbwit %d nbldl %d nbcdl %d nbvdl %d nbsmb %d nbtxt %d "
                            "lenwit %d lenldl %d lencdl %d lenvdl %d lensmb %d lentxt %d \n",
                            c->nbwit, c->nbldl, c->nbcdl, c->nbvdl, c->nbsmb, c->nbtxt, c->lenwit,
                            c->lenldl, c->lencdl, c->lenvdl, c->lensmb, c->lentxt);
    if (ier != 0) {
        print_error_message("Error: reading annotation data\n");
        return false;
    }
    if (!store->make(*c, ldl_factor)) {
        print_error_message("Error: in malloc for annotation data tables\n");
        return false;
    }
    Dim_Tables t = store->tables();
    cirdgv(nullptr, jdim, &t, &ier);
    if (trace())
        print_debug_message("Debug: cirdgv - tbwit %f tbldl %f tbcdl %f tbvdl %f tbsmb %f tbtxt %f "
                            "\n",
                            store->wit[0], store->ldl[0], store->cdl[0], store->vdl[0],
                            store->smb[0], store->txt[0]);
    if (ier != 0) {
        print_error_message("Error: reading annotation tables\n");
        return false;
    }
    return true;
}

// ---------------------------------------------------------------- graphics

GCO_Dim2_Term_Symbol* new_dim_symbol(const Dim_Symbols& s, int location, double angle, double x,
                                     double y, int colour, int symbol_in)
{
    GCO_Dim2_Term_Symbol* t =
        static_cast<GCO_Dim2_Term_Symbol*>(std::calloc(1, sizeof(GCO_Dim2_Term_Symbol)));
    if (t == nullptr) return nullptr;
    t->type = s.type;
    t->sub_type = s.sub_type;
    t->location = location;
    t->visible = DRAFT_YES;
    // The record takes twice the measured length: the default 4 is stored as 8. The width goes in
    // unchanged as the diameter.
    t->length = 2 * s.length;
    t->diam = s.width;
    t->angle = angle;
    t->symbol_in = symbol_in;
    t->colour = colour;
    t->int_colour = 0;
    t->line_font = LINE_FONT_SOLID;
    t->line_density = DIM2_DENSITY_SPECIFIED;
    t->line_width = SYMBOL_LINE_WIDTH;
    t->position = Vec2{x, y};
    return t;
}

int add_dim_line(GCO_Dimension2* d, int role, double width, int colour, double x1, double y1,
                 double x2, double y2)
{
    // Two points go in as four coordinates; the last two places are unused by a line and set to
    // zero.
    const double p[6] = {x1, y1, x2, y2, 0.0, 0.0};
    return dr_cat_dim_grapics(role, width, colour, TEXTURE_SOLID, PLOT_LINEAR, p, &d->ngraphics,
                              &d->graphics);
}

void add_dim_witnesses(GCO_Dimension2* d, const Dim_Table& wit, int colour)
{
    const int n = wit.length > 0 ? table_first(wit.words[0]) : 0;
    for (int k = 0; k < n; ++k) {
        const long long at = 1 + static_cast<long long>(LINE_WORDS) * k;
        // Slots an angle leaves empty hold no line.
        if (at + LINE_WORDS > wit.length || table_first(wit.words[at]) != TABLE_ENTRY_LINE)
            continue;
        const double* w = wit.words + at;
        add_dim_line(d, DIM2_ROLE_EXTENSION, DIM2_LINE_WIDTH / units_factor, colour, w[1], w[2],
                     w[3], w[4]);
    }
}

double dim_view_angle(const Dim_Reader_Place& p)
{
    // The view that shows the plane carries its number: a slot whose index
    // happens to equal the plane number is no such view.
    if (p.realm != GCO_REALM_VIEW) return 0.0;
    // No view for the plane gives angle 0, the same as a dimension outside the view realm.
    const int view = find_view_gco(p.slots, p.count, p.bpln);
    if (view < 0) return 0.0;
    return static_cast<const GCO_View*>(p.slots[view].entity)->draw_angle;
}
