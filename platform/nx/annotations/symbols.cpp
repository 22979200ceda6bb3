// ID symbols and user-defined symbols: made by our fixtures, placed as labels are, and asked
// back as NX hands them out; the 2D vector by matrix product their readers use.
#include "platform/nx/core/call.h"
#include "platform/nx/core/memory.h"
#include "platform/nx/core/rules.h"
#include "platform/nx/drafting/drawings.h"
#include "platform/nx/drafting/model_views.h"
#include "platform/nx/nx_uf_labels.h"
#include "platform/nx/objects/access.h"

#include <cmath>
#include <cstddef>
#include <vector>

using namespace nx;

namespace {

// Both end points need three finite coordinates; equal end points are not refused.
bool finite_line(const UF_DRF_symbol_line_s& l)
{
    return finite_values(l.start, 3) && finite_values(l.end, 3);
}

// The radius must be above zero, so a point-like arc is refused. The angles need only be finite;
// their order and range are left open.
bool finite_arc(const UF_DRF_symbol_arc_s& a)
{
    return finite_values(a.center, 3) && std::isfinite(a.radius) && a.radius > 0 &&
           std::isfinite(a.start_angle) && std::isfinite(a.end_angle);
}

// A null list is fine as long as the count is zero, so a symbol may have lines but no arcs, or
// neither.
bool valid_curve_count(int count, const void* list)
{
    return count >= 0 && count <= NX_ID_SYMBOL_CURVES_MAX && (count == 0 || list != nullptr);
}

// The ID symbol's values checked and kept; 0 or the status refusing them.
int id_symbol_of_input(int type, const double origin[3], double size, int line_count,
                       const UF_DRF_symbol_line_s* lines, int arc_count,
                       const UF_DRF_symbol_arc_s* arcs, Symbol_Kept* k)
{
    // Counts are tested here for range so that a bad count answers NX_status_bad_value, whatever
    // the list pointer is.
    if (type < NX_ID_SYMBOL_TYPE_MIN || type > NX_ID_SYMBOL_TYPE_MAX || !finite_values(origin, 3) ||
        !std::isfinite(size) || size <= 0 || line_count < 0 ||
        line_count > NX_ID_SYMBOL_CURVES_MAX || arc_count < 0 ||
        arc_count > NX_ID_SYMBOL_CURVES_MAX)
        return NX_status_bad_value;
    // The counts are known to be in range by now, so this can fail only for a missing list: a
    // count of 2 with a null list gives NX_status_null_argument, while a count of -1 was refused
    // above.
    if (!valid_curve_count(line_count, lines) || !valid_curve_count(arc_count, arcs))
        return NX_status_null_argument;
    // The values are copied before the curves are checked. On a refusal below, *k is left partly
    // filled, and the caller must drop it.
    k->id.type = type;
    std::copy_n(origin, 3, k->id.origin);
    k->id.size = size;
    // Copying needs the counts and pointers checked above; with a count of zero the range is
    // empty, even for a null list.
    k->lines.assign(lines, lines + line_count);
    k->arcs.assign(arcs, arcs + arc_count);
    // The checks run over the kept copies, so what is tested is exactly what will be stored.
    for (const UF_DRF_symbol_line_s& l : k->lines)
        if (!finite_line(l)) return NX_status_bad_value;
    for (const UF_DRF_symbol_arc_s& a : k->arcs)
        if (!finite_arc(a)) return NX_status_bad_value;
    // Set last, after every check has passed; symbol_of takes an object without this mark for no
    // symbol at all.
    k->made = true;
    return 0;
}

// Length and height must be above zero, while the angle may be any finite number.
bool valid_symbol_data(const UF_DRF_symbol_data_t& d)
{
    return finite_values(d.anchor_point, 3) && std::isfinite(d.angle) && std::isfinite(d.length) &&
           std::isfinite(d.height) && d.length > 0 && d.height > 0;
}

// The font entries checked and kept; 0 or the status refusing them. Counts are checked before
// any list is read.
int entries_of_input(int entry_count, const UF_DRF_ud_symbol_font_info_t* entries, Symbol_Kept* k)
{
    // Unlike an ID symbol's curves, entries cannot be left out: at least one is needed.
    if (entry_count < 1 || entry_count > NX_UD_SYMBOL_ENTRIES_MAX) return NX_status_bad_value;
    if (entries == nullptr) return NX_status_null_argument;
    for (int i = 0; i < entry_count; ++i) {
        const UF_DRF_ud_symbol_font_info_t& e = entries[i];
        // The point count is tested before the pointer, so a count of 0 is NX_status_bad_value
        // even when the points are null.
        if (!nx_valid_ud_anchor(e.anchor) || e.num_points < 1 ||
            e.num_points > NX_UD_SYMBOL_POINTS_MAX)
            return NX_status_bad_value;
        if (e.points == nullptr) return NX_status_null_argument;
        for (int j = 0; j < e.num_points; ++j)
            if (!nx_valid_ud_point(e.points[j].pen_status, e.points[j].x, e.points[j].y))
                return NX_status_bad_value;
        // Both lists grow together, one element for each entry, so index i in one belongs to index
        // i in the other. hand_out_entries relies on this.
        k->anchors.push_back(e.anchor);
        k->points.emplace_back(e.points, e.points + e.num_points);
    }
    // An error in a later entry leaves the earlier ones in *k; the caller throws the whole of it
    // away.
    return 0;
}

// The symbol in the work part, placed as a label is: its tag, NULL_TAG when refused.
int add_symbol(Call& c, int subtype, Symbol_Kept&& k, tag_t* out)
{
    // The work part is looked for after the values were checked, so a bad value is reported even
    // when there is no work part.
    Part* part = the_work_part(c);
    if (part == nullptr) return c.status();
    Object* o = add_object(store(), *part, UF_drafting_entity_type, subtype);
    if (o == nullptr) return c.finish(NX_status_tags_exhausted);
    // The object is placed first and its symbol values are moved in afterwards; the caller's
    // Symbol_Kept must not be used after this call.
    place_drafting_object(*part, *o);
    o->drafting.symbol = std::move(k);
    *out = o->tag;
    // Uses the object's tag, since the symbol values have been moved away and do not hold it.
    c.out_tag("symbol", o->tag);
    return c.finish(0);
}

// The alive symbol of the subtype, or null with the status.
const Symbol_Kept* symbol_of(tag_t tag, int subtype, int* status)
{
    const Object* o = alive_of_type(tag, UF_drafting_entity_type, status);
    // The lookup has already written the reason to *status.
    if (o == nullptr) return nullptr;
    // ID symbols and user-defined symbols share one object type, so the subtype tells them apart;
    // the mark also refuses an entity that was not made as a symbol here.
    if (o->subtype != subtype || !o->drafting.symbol.made) {
        *status = NX_status_wrong_type;
        return nullptr;
    }
    // Points into the stored object, so it is for reading within the call and must not be
    // released.
    return &o->drafting.symbol;
}

// The entries and their points in one block: the entries first, each entry's points after
// them in order.
UF_DRF_ud_symbol_font_info_t* hand_out_entries(const Symbol_Kept& k)
{
    // The points are counted over all entries first, because the block is allocated once and
    // cannot grow.
    std::size_t points = 0;
    for (const auto& p : k.points) points += p.size();
    const std::size_t head = k.anchors.size() * sizeof(UF_DRF_ud_symbol_font_info_t);
    // Two entries with 3 and 2 points need room for two entry structs followed by five points.
    void* block = allocate(head + points * sizeof(UF_DRF_symbol_font_point_s));
    if (block == nullptr) return nullptr;
    auto* entries = static_cast<UF_DRF_ud_symbol_font_info_t*>(block);
    // The first point lies right behind the last entry struct.
    auto* next = reinterpret_cast<UF_DRF_symbol_font_point_s*>(static_cast<char*>(block) + head);
    for (std::size_t i = 0; i < k.anchors.size(); ++i) {
        entries[i].anchor = k.anchors[i];
        entries[i].num_points = static_cast<int>(k.points[i].size());
        // Each entry points into the shared block, so an entry's points must not be released on
        // their own. With 3 and 2 points, the second entry starts at the fourth point.
        entries[i].points = next;
        // std::copy returns the place after the last point written, which is where the next
        // entry's points begin.
        next = std::copy(k.points[i].begin(), k.points[i].end(), next);
    }
    return entries;
}

} // namespace

int nx_create_id_symbol(int type, const double origin[3], double size, int line_count,
                        const UF_DRF_symbol_line_s* lines, int arc_count,
                        const UF_DRF_symbol_arc_s* arcs, tag_t* symbol)
{
    Call c("nx_create_id_symbol");
    c.in("type", type).in("size", size).in("line_count", line_count).in("arc_count", arc_count);
    if (origin != nullptr) c.in("origin", origin, 3);
    // Cleared before proceed(), so the caller sees NULL_TAG even when the call stops there.
    if (symbol != nullptr) *symbol = NULL_TAG;
    if (!c.proceed()) return c.status();
    if (symbol == nullptr || origin == nullptr) return c.finish(NX_status_null_argument);
    // Filled in a local first, so a refused input leaves no object in the part.
    Symbol_Kept k;
    if (const int status =
            id_symbol_of_input(type, origin, size, line_count, lines, arc_count, arcs, &k))
        return c.finish(status);
    return add_symbol(c, UF_draft_id_symbol_subtype, std::move(k), symbol);
}

int UF_DRF_ask_id_symbol_info(tag_t symbol, UF_DRF_id_symbol_info_t** info)
{
    Call c("UF_DRF_ask_id_symbol_info");
    c.in_tag("symbol", symbol);
    if (!c.proceed()) return c.status();
    if (info == nullptr) return c.finish(NX_status_null_argument);
    *info = nullptr;
    int status = 0;
    // A user-defined symbol is refused here with NX_status_wrong_type.
    const Symbol_Kept* k = symbol_of(symbol, UF_draft_id_symbol_subtype, &status);
    if (k == nullptr) return c.finish(status);
    // A vector of one element makes a block holding one struct, which UF_DRF_free_idsymbol gives
    // back with a single release.
    if (!hand_out(std::vector<UF_DRF_id_symbol_info_t>{k->id}, info))
        return c.finish(NX_status_no_memory);
    c.out("type", k->id.type).out("origin", k->id.origin, 3).out("size", k->id.size);
    return c.finish(0);
}

int UF_DRF_free_idsymbol(UF_DRF_id_symbol_info_t** info)
{
    Call c("UF_DRF_free_idsymbol");
    if (!c.proceed()) return c.status();
    if (info == nullptr) return c.finish(NX_status_null_argument);
    // A null *info is accepted and does nothing. After a good release the pointer is cleared, so a
    // second call on the same variable succeeds too; after a failed one it is left as it was.
    if (*info != nullptr && !release(*info)) return c.finish(NX_status_bad_value);
    *info = nullptr;
    return c.finish(0);
}

int UF_DRF_ask_id_symbol_geometry(tag_t symbol, int* line_count, UF_DRF_symbol_line_s** lines,
                                  int* arc_count, UF_DRF_symbol_arc_s** arcs)
{
    Call c("UF_DRF_ask_id_symbol_geometry");
    c.in_tag("symbol", symbol);
    if (!c.proceed()) return c.status();
    if (line_count == nullptr || lines == nullptr || arc_count == nullptr || arcs == nullptr)
        return c.finish(NX_status_null_argument);
    *line_count = *arc_count = 0;
    *lines = nullptr;
    *arcs = nullptr;
    int status = 0;
    const Symbol_Kept* k = symbol_of(symbol, UF_draft_id_symbol_subtype, &status);
    if (k == nullptr) return c.finish(status);
    // Lines and arcs are two separate blocks, and the counts are written only when both exist.
    if (!hand_out(k->lines, lines) || !hand_out(k->arcs, arcs)) {
        // Covers the case where the lines were handed out but the arcs were not: the caller gets
        // neither, and both counts stay 0.
        release(*lines);
        *lines = nullptr;
        return c.finish(NX_status_no_memory);
    }
    *line_count = static_cast<int>(k->lines.size());
    *arc_count = static_cast<int>(k->arcs.size());
    c.out("line_count", *line_count).out("arc_count", *arc_count);
    return c.finish(0);
}

int nx_create_ud_symbol(const UF_DRF_symbol_data_t* data, int entry_count,
                        const UF_DRF_ud_symbol_font_info_t* entries, tag_t* symbol)
{
    Call c("nx_create_ud_symbol");
    c.in("entry_count", entry_count);
    if (data != nullptr)
        c.in("anchor_point", data->anchor_point, 3)
            .in("angle", data->angle)
            .in("length", data->length)
            .in("height", data->height);
    if (symbol != nullptr) *symbol = NULL_TAG;
    if (!c.proceed()) return c.status();
    if (symbol == nullptr || data == nullptr) return c.finish(NX_status_null_argument);
    // The placement data is judged before the entries, so its error wins when both are bad.
    if (!valid_symbol_data(*data)) return c.finish(NX_status_bad_value);
    Symbol_Kept k;
    if (const int status = entries_of_input(entry_count, entries, &k)) return c.finish(status);
    // entries_of_input does not set this mark as id_symbol_of_input does, so it is set here once
    // data and entries have both passed.
    k.made = true;
    k.data = *data;
    return add_symbol(c, UF_draft_user_defined_subtype, std::move(k), symbol);
}

int UF_DRF_ask_ud_symbol_font_info(tag_t symbol, int* entry_count,
                                   UF_DRF_ud_symbol_font_info_t** entries)
{
    Call c("UF_DRF_ask_ud_symbol_font_info");
    c.in_tag("symbol", symbol);
    if (!c.proceed()) return c.status();
    if (entry_count == nullptr || entries == nullptr) return c.finish(NX_status_null_argument);
    *entry_count = 0;
    *entries = nullptr;
    int status = 0;
    const Symbol_Kept* k = symbol_of(symbol, UF_draft_user_defined_subtype, &status);
    if (k == nullptr) return c.finish(status);
    // The count is written after this test, so on failure the caller has a null list with a count
    // of 0.
    if ((*entries = hand_out_entries(*k)) == nullptr) return c.finish(NX_status_no_memory);
    *entry_count = static_cast<int>(k->anchors.size());
    c.out("entry_count", *entry_count);
    return c.finish(0);
}

int UF_DRF_free_font(int entry_count, UF_DRF_ud_symbol_font_info_t** entries)
{
    Call c("UF_DRF_free_font");
    // The count is recorded and plays no part in the release.
    c.in("entry_count", entry_count);
    if (!c.proceed()) return c.status();
    if (entries == nullptr) return c.finish(NX_status_null_argument);
    // The points lie in the entries' block: one release frees them all.
    if (*entries != nullptr && !release(*entries)) return c.finish(NX_status_bad_value);
    *entries = nullptr;
    return c.finish(0);
}

int UF_DRF_ask_symbol_data(tag_t symbol, UF_DRF_symbol_data_t* data)
{
    Call c("UF_DRF_ask_symbol_data");
    c.in_tag("symbol", symbol);
    if (!c.proceed()) return c.status();
    if (data == nullptr) return c.finish(NX_status_null_argument);
    *data = UF_DRF_symbol_data_t{};
    int status = 0;
    // Only user-defined symbols carry this data; for an ID symbol the caller gets the wrong-type
    // status and a zeroed struct.
    const Symbol_Kept* k = symbol_of(symbol, UF_draft_user_defined_subtype, &status);
    if (k == nullptr) return c.finish(status);
    *data = k->data;
    c.out("anchor_point", data->anchor_point, 3).out("angle", data->angle);
    c.out("length", data->length).out("height", data->height);
    return c.finish(0);
}

int UF_MTX2_vec_multiply(const double vec[2], const double matrix[4], double out[2])
{
    Call c("UF_MTX2_vec_multiply");
    if (vec != nullptr) c.in("vec", vec, 2);
    if (matrix != nullptr) c.in("matrix", matrix, 4);
    if (!c.proceed()) return c.status();
    if (vec == nullptr || matrix == nullptr || out == nullptr)
        return c.finish(NX_status_null_argument);
    // Both components are read before out is written, so out may be the same array as vec.
    const double x = vec[0], y = vec[1];
    // The matrix is held row by row and each row is multiplied with the vector: {1, 2, 3, 4} and
    // (5, 6) give 1*5 + 2*6 = 17 and 3*5 + 4*6 = 39.
    out[0] = matrix[0] * x + matrix[1] * y;
    out[1] = matrix[2] * x + matrix[3] * y;
    c.out("out", out, 2);
    return c.finish(0);
}
