// What the datum point creators share between them: the views of the map by number, the datum
// dim_point read as a parameter, the checks every datum passes before it takes an entry, and the
// blanked point made where the creator stands (no display switch, no conversion).
#pragma once

#include "gco/store/records.h"
#include "nx/write/dimensions/datums/created_datums.h"

// dim_point 0: the datum is its whole entity.
constexpr int DATUM_WHOLE_ENTITY = 0;
// The parameter that asks eval_datum_point for the origin (a conic's centre).
constexpr double DATUM_ORIGIN_PARAM = -1.0;

// The first view of the map whose number is number: its gco id, -1 for none (entries naming no
// neutral view are passed over).
int first_view_numbered(const Created_Datums& c, int number);
// The name of the neutral view of the gco id ("" for none), for the traces.
const char* datum_view_name(const Created_Datums& c, int view);
// The NX tag of the neutral slot of the gco id (a view or a datum entity).
tag_t slot_tag(const Created_Datums& c, int id);
// True when dim_point holds a curve parameter's bits rather than an end, the origin or the whole.
bool dim_point_is_param(int dim_point);
// A point datum (a tangent point or a point), the kind the point creators use.
bool datum_is_point(const GCO_Dim2_Datum& datum);
// The parameter dim_point stands for: the first end 0, the last 1, the origin -1, else the
// parameter whose bits it holds. Not for DATUM_WHOLE_ENTITY.
double dim_point_param(int dim_point);

// A datum's entity: its gco id (-1 for none or a drawing position) and realm.
struct Datum_Entity {
    int id = -1;
    char realm = 0;
};
// The datum's entity, looked up unless he_id is -1.
Datum_Entity lookup_datum_entity(const Created_Datums& c, const GCO_Dim2_Datum& datum);
// The checks of a datum a creator uses: an unknown he_id is -1 after the error line, a drawing
// position (he_id -1) without its position -1 after the warning. 0 otherwise.
int check_datum_entity(const GCO_Dim2_Datum& datum, const Datum_Entity& entity);
// The debug line of a datum a creator does not use.
void print_datum_ignored(int index, const GCO_Dim2_Datum& datum);
// The datum's drawing position made a point in the current display: the entry takes object 0,
// the drawing position, the drawing's view and the point when NX makes one. The NX status.
int take_dwg_position(const GCO_Dim2_Datum& datum, tag_t drawing_view, UF_DRF_object_s* entry);
// A drawing point through the neutral view of the gco id into the model: 0, or -1 after the
// error line when the view gives no way back.
int point_to_model(const Created_Datums& c, int view, double point[3]);
// How a point made in the current display is traced (with KWL_DEBUG set).
enum class Point_Trace { tag_only, with_position };
// A blanked, named point at the position in the current display; *tag the point or NULL_TAG.
// The NX status.
int make_blanked_point_here(const double point[3], Point_Trace trace, tag_t* tag);
// The whole entity of a datum as an end-point association: the first entry of the array takes
// its first end, the others its last.
void take_whole_entity(const Created_Datums& c, int entity, tag_t view, UF_DRF_object_s* entry);
// Advances the count past the entry just filled.
void datum_entry_done(Created_Datums& c);
// The entry of a datum with an entity, seen through the neutral view of the gco id: its whole
// entity, or a blanked model point on it at its parameter (evaluated by the creator's rules,
// drawn geometry taken into the model through the view) made under the routine's name, the view
// its object's view either way. False after the error line; *status the NX status of the point.
bool take_entity_point(Created_Datums& c, const GCO_Dim2_Datum& datum, const Datum_Entity& entity,
                       int view, const Datum_Eval_Rules& rules, const char* routine,
                       UF_DRF_object_s* entry, int* status);

// The walk the parameter and drawing creators share: every point datum in order (the others
// traced and passed over) checked and given the next entry; a drawing position becomes a point
// in the drawing's view, a datum with an entity goes to take_entity(datum, entity, entry,
// &status), false from it ending the walk. The status of the last NX step, or -1.
template <class Take_Entity>
int walk_point_datums(Created_Datums& c, tag_t drawing_view, Take_Entity take_entity)
{
    const GCO_Dimension2& d = *c.record;
    int status = 0;
    for (int i = 0; i < d.ndatum && d.datum != nullptr; ++i) {
        if (d.datum[i] == nullptr) continue;
        const GCO_Dim2_Datum& datum = *d.datum[i];
        const Datum_Entity entity = lookup_datum_entity(c, datum);
        if (!datum_is_point(datum)) {
            print_datum_ignored(i, datum);
            continue;
        }
        if (check_datum_entity(datum, entity) != 0) return -1;
        UF_DRF_object_s* entry = next_datum_object(c);
        if (entry == nullptr) return -1;
        if (entity.id < 0)
            status = take_dwg_position(datum, drawing_view, entry);
        else if (!take_entity(datum, entity, entry, &status))
            return -1;
        datum_entry_done(c);
    }
    return status;
}
