// One datum point a datum, on its entity at its parameter, seen through the view of the datum
// or of the dimension.
#include "gco/store/records.h"
#include "nx/write/dimensions/datums/datum_creator_steps.h"
#include "nx/write/drafting/slot_records.h"
#include "runtime/messages.h"

namespace {

constexpr const char* ROUTINE = "create_datum_param_points";
// A vertex gives its own point, an edge is evaluated on its curve, a parameter beyond the end
// is tried again raw.
constexpr Datum_Eval_Rules EVAL_RULES{true, true, true};

// The view of each datum object: the datums' own views in order, the dimension's where they
// run out.
struct View_Table {
    int view[CREATED_DATUMS_MAX];
    int view_of(int entry) const
    {
        return entry >= 0 && entry < CREATED_DATUMS_MAX ? view[entry] : -1;
    }
};

View_Table fill_view_table(const Created_Datums& c)
{
    const GCO_Dimension2& d = *c.record;
    View_Table t;
    const int dimension_view = first_view_numbered(c, d.picture_number);
    for (int& v : t.view) v = dimension_view;
    int next = 0;
    // Only three objects are made: a view beyond the third would have no entry to serve.
    for (int i = 0; i < d.ndatum && d.datum != nullptr && next < CREATED_DATUMS_MAX; ++i) {
        if (d.datum[i] == nullptr || d.datum[i]->picture == 0) continue;
        const int view = first_view_numbered(c, d.datum[i]->picture);
        if (view >= 0) t.view[next++] = view;
    }
    return t;
}

// An entry without a view takes its neighbour's; false when neither of the first two has one.
bool complete_view_table(View_Table* t)
{
    if (t->view[0] < 0 && t->view[1] < 0) return false;
    if (t->view[0] < 0) t->view[0] = t->view[1];
    if (t->view[1] < 0) t->view[1] = t->view[0];
    // The third entry has no view when neither the dimension's picture nor a third datum names
    // one: it sees through the second's rather than through none.
    if (t->view[2] < 0) t->view[2] = t->view[1];
    return true;
}

} // namespace

int create_datum_param_points(Created_Datums& c)
{
    if (c.record == nullptr || c.object_count == nullptr) return -1;
    const GCO_Drawing* drawing = slot_record<GCO_Drawing>(c.slots, c.count, c.drawing, GCO_DRAWING);
    tag_t drawing_view = NULL_TAG;
    if (drawing == nullptr || ask_drawing_view_tag_ug(drawing, &drawing_view) != 0) return -1;
    if (c.view_count <= 0 || c.view_map == nullptr) return create_datum_dwg_points(c, drawing_view);
    View_Table table = fill_view_table(c);
    if (!complete_view_table(&table)) {
        print_debug_message("<DIM_INFO> - Unable to find dim view - assuming draw view\n");
        return create_datum_dwg_points(c, drawing_view);
    }
    return walk_point_datums(c, drawing_view,
                             [&](const GCO_Dim2_Datum& datum, const Datum_Entity& entity,
                                 UF_DRF_object_s* entry, int* status) {
                                 return take_entity_point(c, datum, entity,
                                                          table.view_of(*c.object_count),
                                                          EVAL_RULES, ROUTINE, entry, status);
                             });
}
