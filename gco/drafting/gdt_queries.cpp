#include "gco/drafting/gdt_queries.h"

#include <cstdlib>
#include <vector>

#include "gco/drafting/gdt_codes.h"
#include "gco/drafting/gdt_query_slots.h"
#include "gco/store/memory/store_memory.h"
#include "gco/store/records.h"
#include "runtime/messages.h"

using namespace gdt_query;

namespace {

// Datum references a frame row holds.
constexpr int ROW_DATUMS = 3;
// Sub-texts of a split frame line: the symbol, the tolerance, then the datum compartments.
constexpr int TOLERANCE_SUBTEXT = 1;
constexpr int PRIMARY_SUBTEXT = 2;

// The material condition the characters of a sub-text name; the last one wins.
int condition_of(const GCO_Dim2_Subtext* s)
{
    int condition = GDT_CONDITION_NONE;
    const GCO_Char_String* chars = s != nullptr ? s->string : nullptr;
    if (chars == nullptr || chars->gco_chars == nullptr) return condition;
    for (int i = 0; i < chars->nchars; ++i) {
        const int c = zid_char_code(chars->gco_chars[i]);
        if (c >= ZID_CHAR_ZONE_FIRST && c <= ZID_CHAR_ZONE_LAST)
            condition = GDT_CONDITION_MAXIMUM + (c - ZID_CHAR_ZONE_FIRST);
    }
    return condition;
}

const GCO_Dim2_Subtext* subtext_of(const Gco_char_block2* b, int index)
{
    if (b == nullptr || b->stxt == nullptr || index < 0 || index >= b->nstxt) return nullptr;
    return b->stxt[index];
}

int chars_of(const GCO_Dim2_Subtext* s)
{
    return s != nullptr && s->string != nullptr && s->string->gco_chars != nullptr
               ? s->string->nchars
               : 0;
}

// The list handed to the caller.
int hand_over(const std::vector<int>& ids, int** list, int* list_count)
{
    if (ids.empty()) return 0;
    *list = static_cast<int*>(gco_malloc(ids.size() * sizeof(int)));
    if (*list == nullptr) return -1;
    for (size_t i = 0; i < ids.size(); ++i) (*list)[i] = ids[i];
    *list_count = static_cast<int>(ids.size());
    return 0;
}

// The values of the annotation's relations of the code, in order; those outside the block are
// reported and left out.
std::vector<int> related(const Query_Slots& q, int id, int code, bool* outside)
{
    std::vector<int> ids;
    const GCO_Relations* r = q.slots[id].relations;
    if (r == nullptr || r->entries == nullptr) return ids;
    for (int i = 0; i < r->count; ++i) {
        if (r->entries[i].code != code) continue;
        const int value = r->entries[i].value;
        if (q.inside(value))
            ids.push_back(value);
        else
            *outside = report_outside(value, id);
    }
    return ids;
}

int related_list(GCO_Data* slots, int count, int id, int code, int** list, int* list_count)
{
    *list = nullptr;
    *list_count = 0;
    const Query_Slots q{slots, count};
    if (!q.inside(id)) return report_outside(id, id), -2;
    bool outside = false;
    const std::vector<int> ids = related(q, id, code, &outside);
    if (hand_over(ids, list, list_count) != 0) return -1;
    return outside ? -2 : 0;
}

} // namespace

int get_gdt_row_datums(GCO_Data* slots, int count, int id, int row, int* primary, int* secondary,
                       int* tertiary)
{
    int* out[ROW_DATUMS] = {primary, secondary, tertiary};
    for (int* o : out) *o = -1;
    const Query_Slots q{slots, count};
    if (q.dimension2(id) == nullptr) return -1;
    const GCO_Relations* r = slots[id].relations;
    bool outside = false;
    int frame = 1, filled = 0;
    for (int i = 0; r != nullptr && r->entries != nullptr && i < r->count; ++i) {
        const GCO_Relation& e = r->entries[i];
        if (e.code == REL_NEXT_FRAME) {
            if (frame++ == row) break;
            continue;
        }
        if (frame != row || e.code != REL_DATUM_REFERENCE || filled == ROW_DATUMS) continue;
        // A reference outside the block keeps its place, so the later ones keep their meaning.
        if (q.inside(e.value))
            *out[filled] = e.value;
        else
            outside = report_outside(e.value, id);
        ++filled;
    }
    return outside ? -2 : 0;
}

int get_gdt_row_tolerance(GCO_Data* slots, int count, int id, int row, int line, double* value,
                          int* condition)
{
    const GCO_Dimension2* d = Query_Slots{slots, count}.dimension2(id);
    if (d == nullptr || d->dim_type != DIM2_GDT) return -1;
    if (row < 1 || row > d->nvals || d->value == nullptr) return -2;
    *value = d->value[row - 1];
    const Gco_char_block2* here = text_line(d, line);
    const GCO_Dim2_Subtext* scan = subtext_of(here, TOLERANCE_SUBTEXT);
    // The symbol alone on its line: the tolerance was written on the next one.
    if (here != nullptr && here->nstxt == 1 && chars_of(subtext_of(here, 0)) == 1 &&
        line < d->ntext)
        scan = subtext_of(text_line(d, line + 1), 0);
    *condition = condition_of(scan);
    return 0;
}

int get_gdt_compartment_condition(GCO_Data* slots, int count, int id, int line, int compartment)
{
    const GCO_Dimension2* d = Query_Slots{slots, count}.dimension2(id);
    if (d == nullptr || d->dim_type != DIM2_GDT) return -1;
    const Gco_char_block2* b = text_line(d, line);
    if (b == nullptr) return -2;
    if (compartment < GDT_PRIMARY_DATUM || compartment > GDT_TERTIARY_DATUM) return -3;
    const GCO_Dim2_Subtext* s = subtext_of(b, PRIMARY_SUBTEXT + compartment - GDT_PRIMARY_DATUM);
    return s != nullptr ? condition_of(s) : -3;
}

int get_gdt_origin_faces(GCO_Data* slots, int count, int id, int** list, int* list_count)
{
    return related_list(slots, count, id, REL_DIRECTED_FACE, list, list_count);
}

int get_gdt_datum_targets(GCO_Data* slots, int count, int id, int** list, int* list_count)
{
    return related_list(slots, count, id, REL_DATUM_TARGET, list, list_count);
}

int get_dim2_first_values(GCO_Data* slots, int count, int id, double* value, double* upper,
                          double* lower)
{
    const GCO_Dimension2* d = Query_Slots{slots, count}.dimension2(id);
    if (d == nullptr) return -1;
    if (d->nvals < 1 || d->value == nullptr || d->upper_tol_value == nullptr ||
        d->lower_tol_value == nullptr)
        return -2;
    *value = d->value[0];
    *upper = d->upper_tol_value[0];
    *lower = d->lower_tol_value[0];
    return 0;
}

namespace {

bool has_relation(const GCO_Data& slot, int code)
{
    const GCO_Relations* r = slot.relations;
    for (int i = 0; r != nullptr && r->entries != nullptr && i < r->count; ++i)
        if (r->entries[i].code == code) return true;
    return false;
}

// The rank of an entity kind among what a datum may name: faces, edges, then curves and points;
// -1 for anything else.
int datum_rank(int type)
{
    if (type == GCO_FACE) return 0;
    if (type == GCO_EDGE) return 1;
    if (gco_type_is_curve(type) || type == GCO_POINT || type == GCO_VERTEX) return 2;
    return -1;
}
constexpr int DATUM_RANKS = 3;

// The entities the datums of the dimension2 name, by rank and then datum order, each once.
std::vector<int> datum_entities(const Query_Slots& q, int id, bool* outside)
{
    const GCO_Dimension2* d = q.dimension2(id);
    std::vector<int> ids;
    if (d == nullptr || d->datum == nullptr) return ids;
    for (int rank = 0; rank < DATUM_RANKS; ++rank)
        for (int k = 0; k < d->ndatum; ++k) {
            const GCO_Dim2_Datum* t = d->datum[k];
            if (t == nullptr || t->he_id < 0) continue; // no entity: a drawing position
            if (!q.inside(t->he_id)) {
                if (rank == 0) *outside = report_outside(t->he_id, id);
                continue;
            }
            if (datum_rank(q.type_of(t->he_id)) != rank) continue;
            bool seen = false;
            for (int e : ids) seen = seen || e == t->he_id;
            if (!seen) ids.push_back(t->he_id);
        }
    return ids;
}

} // namespace

int get_gdt_toleranced_entities(GCO_Data* slots, int count, int id, int** list, int* list_count,
                                int* all_over)
{
    *list = nullptr;
    *list_count = 0;
    *all_over = 0;
    const Query_Slots q{slots, count};
    if (!q.inside(id)) return report_outside(id, id), -2;
    bool outside = false;
    std::vector<int> ids = related(q, id, REL_APPLIES_TO, &outside);
    *all_over = has_relation(slots[id], REL_GDT_FLAG) ? 1 : 0;
    if (ids.empty() && !outside) ids = datum_entities(q, id, &outside);
    if (hand_over(ids, list, list_count) != 0) return -1;
    return outside ? -2 : 0;
}
