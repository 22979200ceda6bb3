// One datum point a datum of an ordinate dimension, in the model as the dimension's own view
// sees it.
#include "gco/store/records.h"
#include "nx/write/dimensions/datums/datum_creator_steps.h"
#include "nx/write/drafting/slot_records.h"
#include "nx/write/settings/nx_write_environment.h"
#include "nx/write/settings/nx_write_settings.h"
#include "runtime/messages.h"

namespace {

constexpr const char* ROUTINE = "create_datums_for_ordinate_dim";
// Points are taken directly, edges on their curves, a parameter beyond the end tried raw.
constexpr Datum_Eval_Rules EVAL_RULES{false, true, true};

// Points, and arcs by their centres.
bool datum_is_used(const GCO_Dim2_Datum& datum)
{
    return datum_is_point(datum) || (datum.type == DATUM_ARC && datum.dim_point == DATUM_NO_POINT);
}

// A drawing position made a model point through the dimension view; the entry keeps the
// drawing's own view. False after the error line.
bool position_entry(Created_Datums& c, const GCO_Dim2_Datum& datum, int view, tag_t drawing_view,
                    UF_DRF_object_s* entry, int* status)
{
    entry->object_tag = NULL_TAG;
    entry->object_view_tag = drawing_view;
    double point[3] = {0, 0, 0};
    datum_dwg_pos(&datum, point);
    if (point_to_model(c, view, point) != 0) return false;
    *status = make_datum_point_ug(c, ROUTINE, point, entry);
    return true;
}

// The origin and the measured point must be seen in one view.
void align_view_tags(const Created_Datums& c)
{
    if (nx_write_settings.qex == 0 || *c.object_count < 2) return;
    UF_DRF_object_s* o = c.objects;
    if (o[0].object_view_tag == o[1].object_view_tag) return;
    o[0].object_view_tag = o[1].object_view_tag;
    if (nx_write_environment.debug)
        print_debug_message("<DIAGS> - datum[0] and datum[1] - view tags aligned\n");
}

} // namespace

int create_datums_for_ordinate_dim(Created_Datums& c)
{
    if (c.record == nullptr || c.object_count == nullptr) return -1;
    const GCO_Drawing* drawing = slot_record<GCO_Drawing>(c.slots, c.count, c.drawing, GCO_DRAWING);
    tag_t drawing_view = NULL_TAG;
    if (drawing == nullptr || ask_drawing_view_tag_ug(drawing, &drawing_view) != 0) return -1;
    const GCO_Dimension2& d = *c.record;
    const int view = first_view_numbered(c, d.picture_number);
    if (view < 0) {
        print_debug_message("<DIM_INFO> - Unable to find view for extension line ends\n");
        return -1;
    }
    int status = 0;
    for (int i = 0; i < d.ndatum && d.datum != nullptr; ++i) {
        if (d.datum[i] == nullptr) continue;
        const GCO_Dim2_Datum& datum = *d.datum[i];
        const Datum_Entity entity = lookup_datum_entity(c, datum);
        if (!datum_is_used(datum)) {
            print_datum_ignored(i, datum);
            continue;
        }
        if (check_datum_entity(datum, entity) != 0) return -1;
        UF_DRF_object_s* entry = next_datum_object(c);
        if (entry == nullptr) return -1;
        const bool made =
            entity.id < 0
                ? position_entry(c, datum, view, drawing_view, entry, &status)
                : take_entity_point(c, datum, entity, view, EVAL_RULES, ROUTINE, entry, &status);
        if (!made) return -1;
        datum_entry_done(c);
    }
    align_view_tags(c);
    return status;
}
