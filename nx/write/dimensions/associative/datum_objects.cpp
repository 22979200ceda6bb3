#include "nx/write/dimensions/associative/datum_objects.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>

#include "gco/store/records.h"
#include "geometry/curves/curve_convert.h"
#include "geometry/curves/curve_edit.h"
#include "maths/vecmath.h"
#include "nx/write/dimensions/associative/drawing_views.h"
#include "nx/write/dimensions/dimension_3d_pieces.h"
#include "nx/write/drafting/slot_records.h"
#include "nx/write/entities/curves.h"
#include "nx/write/entities/wireframe.h"
#include "nx/write/settings/nx_write_environment.h"
#include "nx/write/settings/nx_write_settings.h"
#include "nx/write/utilities/nx_failure_text.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_drawings.h"
#include "platform/nx/nx_uf_modl.h"
#include "platform/nx/nx_uf_views.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

// How far a pcurve may stray from the arc that stands in for it, model millimetres.
constexpr double CURVE_TO_ARC_TOL = 0.01;
constexpr const char* ARC_ROUTINE = "ensure_object_is_arc";

bool kwl_debug()
{
    return nx_write_environment.debug;
}

const char* name_of(const GCO_Drawing* d)
{
    return d != nullptr && d->name != nullptr ? d->name : "";
}

const char* name_of(const GCO_View* v)
{
    return v != nullptr && v->name != nullptr ? v->name : "";
}

int slot_type(const GCO_Data* slots, int count, int id)
{
    if (slots == nullptr || id < 0 || id >= count || slots[id].header == nullptr ||
        slots[id].entity == nullptr)
        return -1;
    return slots[id].header->entity_type;
}

// Construction geometry: named after its tag, blanked and marked; the blanking's status.
int blank_construction(tag_t tag)
{
    set_ent_name_ug(tag);
    const int irc = UF_OBJ_set_blank_status(tag, UF_OBJ_BLANKED);
    assign_blanked_attr_ug(tag);
    return irc;
}

// The drawing's NX tag when it is one, else the work part's drawing of the name.
int open_named_drawing(const GCO_Data& slot, const char* name)
{
    int status = -1;
    if (slot.tg_id >= 0)
        status = report_uf_failure("calling UF_DRAW_open_drawing",
                                   UF_DRAW_open_drawing(static_cast<tag_t>(slot.tg_id)));
    if (status == 0) return 0;
    tag_t found = NULL_TAG;
    if (find_drawing_by_name_ug(name, &found) == 0)
        status = report_uf_failure("calling UF_DRAW_open_drawing", UF_DRAW_open_drawing(found));
    return status;
}

// display_context: how this caller reports the switch to the drawing display.
int return_to_drawing(GCO_Data* slots, int drawing, const char* routine,
                      const char* display_context)
{
    report_uf_failure(display_context, UF_DRAW_set_display_state(NX_DISPLAY_STATE_DRAWING));
    if (slots == nullptr || drawing < 0 || slots[drawing].header == nullptr ||
        slots[drawing].header->entity_type != GCO_DRAWING)
        return -1;
    const char* name = name_of(static_cast<const GCO_Drawing*>(slots[drawing].entity));
    tag_t current = NULL_TAG;
    int status =
        report_uf_failure("UF_DRAW_ask_current_drawing", UF_DRAW_ask_current_drawing(&current));
    char current_name[UF_OBJ_NAME_BUFSIZE] = "";
    if (status == 0 && current != NULL_TAG)
        status =
            report_uf_failure("UF_OBJ_ask_name for dwg", UF_OBJ_ask_name(current, current_name));
    if (current != NULL_TAG && std::strcmp(current_name, name) == 0) return status;
    status = open_named_drawing(slots[drawing], name);
    if (status == 0) return 0;
    print_error_message("<ERROR> - Using old routine uc6494 in '%s'\n", routine);
    return report_uf_failure("uc6494", uc6494(name));
}

// ---- ensure_object_is_arc's phases

void name_object(tag_t tag)
{
    char name[NX_OBJECT_NAME_BUFFER] = "";
    int length = 0;
    ask_ent_name_ug(tag, name, &length);
    if (length == 0) {
        set_ent_name_ug(tag);
        if (kwl_debug())
            print_debug_message("<DIM_INFO> - Object tag[0] has name 'ENT%d'\n",
                                static_cast<int>(tag));
    } else if (kwl_debug()) {
        print_debug_message("<DIM_INFO> - Object tag '%d' has name '%s'\n", static_cast<int>(tag),
                            name);
    }
}

void print_view_edits(const UF_DRF_object_s& object)
{
    int count = 0;
    UF_VIEW_vde_data_p_t edits = nullptr;
    if (report_uf_failure("UF_VIEW_ask_vde_data",
                          UF_VIEW_ask_vde_data(object.object_tag, &count, &edits)) != 0)
        return;
    for (int i = 0; i < count && edits != nullptr; ++i) {
        print_debug_message("<DIM_INFO> - vde_data.view tag = '%d, font = %d\n",
                            static_cast<int>(edits[i].view_tag), edits[i].font);
        if (edits[i].view_tag == object.object_view_tag)
            print_debug_message("<DIM_INFO> - object has vde data in view, font = %d\n",
                                edits[i].font);
    }
    UF_free(edits);
}

// Only what the object looks like; nothing here changes the result.
void print_object_display(const UF_DRF_object_s& object)
{
    int type = 0, subtype = 0, displayable = 0;
    if (UF_OBJ_ask_type_and_subtype(object.object_tag, &type, &subtype) == 0 &&
        UF_OBJ_is_type_displayable(type, &displayable) == 0 && displayable != 0) {
        UF_OBJ_disp_props_t props;
        if (UF_OBJ_ask_display_properties(object.object_tag, &props) == 0)
            print_debug_message("<DIM_INFO> - object has font '%d', blank_status '%d'\n",
                                props.font, props.blank_status);
    }
    print_view_edits(object);
}

// A temporary arc from a pcurve datum; null when it is not circular within the tolerance.
GCO_Conic* arc_of_pcurve(GCO_Data* slots, int curve)
{
    const GCO_Data& slot = slots[curve];
    if (kwl_debug())
        print_debug_message("<DIM_INFO> - pcurve %d is realm %c, id %d\n", curve,
                            slot.header->realm, slot.header->realm_id);
    double tol = CURVE_TO_ARC_TOL;
    const Nx_Env_Text& user = nx_write_environment.simplify_tol;
    if (user.set) {
        tol = std::atof(user.c_str());
        print_debug_message("<DIM_INFO> - User supplied curve to arc tol = %f\n", tol);
    }
    GCO_Conic* arc = nullptr;
    if (pcurve_to_arc(static_cast<GCO_Pcurve*>(slot.entity), tol / units_factor, &arc) != 0) {
        print_debug_message("<DIM_INFO> - Unable to convert pcurve to arc for radial dim\n");
        return nullptr;
    }
    return arc;
}

// The arc made from the conic becomes the object's arc centre; the arc's status (-1 when NX
// gave no arc).
int make_arc(GCO_Conic* conic, bool model, const char* drawing_name, UF_DRF_object_s* object)
{
    tag_t arc = NULL_TAG;
    int status = create_arc_ug(conic, &arc);
    if (arc == NULL_TAG) return status != 0 ? status : -1;
    const int irc = blank_construction(arc);
    if (kwl_debug() && model)
        print_debug_message("<DIAGS> - Arc created in model realm (tag %d), blank_status irc = "
                            "%d\n",
                            static_cast<int>(arc), irc);
    if (kwl_debug() && !model)
        print_debug_message("<DIAGS> - Arc created (tag %d) in draw realm '%s'\n",
                            static_cast<int>(arc), drawing_name);
    // The curve slot keeps its own NX tag: the arc is only this dimension's stand-in.
    object->object_tag = arc;
    object->object_assoc_type = NX_DRF_ASSOC_ARC_CENTER;
    return status;
}

// The curve of the datum (an edge's curve, or the datum itself) as a temporary arc conic: a
// copy of a circular conic (making the arc normalises its angles), or a pcurve's arc.
GCO_Conic* arc_conic_of(GCO_Data* slots, int count, int curve)
{
    const int type = slot_type(slots, count, curve);
    if (type == GCO_PCURVE) return arc_of_pcurve(slots, curve);
    if (type != GCO_CONIC) return nullptr;
    GCO_Conic* const* conic = reinterpret_cast<GCO_Conic* const*>(&slots[curve].entity);
    // An ellipse or another conic has no centre an arc could stand for.
    return (*conic)->type == CONIC_KIND_ARC ? copy_conic(conic) : nullptr;
}

int arc_from_curve(GCO_Data* slots, int count, int curve, int drawing, UF_DRF_object_s* object)
{
    GCO_Conic* conic = arc_conic_of(slots, count, curve);
    if (conic == nullptr) return -1;
    const GCO_Drawing* d = slot_record<GCO_Drawing>(slots, count, drawing, GCO_DRAWING);
    int status = 0;
    if (slots[curve].header->realm == GCO_REALM_MODEL) {
        report_uf_failure("UF_DRAW_set_display_state to model",
                          UF_DRAW_set_display_state(NX_DISPLAY_STATE_MODELLING));
        status = make_arc(conic, true, name_of(d), object);
        if (drawing >= 0) {
            const int back =
                return_to_drawing(slots, drawing, ARC_ROUTINE, "UF_DRAW_set_display_state to draw");
            // An arc that was not made stays the result, whatever the way back gave.
            if (status == 0) status = back;
        }
    } else {
        status = make_arc(conic, false, name_of(d), object);
    }
    free_conic(&conic);
    return status;
}

// ---- check_datum_objects' phases

std::string sheet_view_name(const GCO_Drawing& d)
{
    std::string name(name_of(&d));
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return name + NX_SHEET_VIEW_SUFFIX;
}

int ask_sheet_view(const std::string& name, tag_t* view)
{
    const int status = UF_VIEW_ask_tag_of_view_name(name.c_str(), view);
    if (status == 0) return 0;
    print_error_message("Error in getting view tag for drawing view %s\n", name.c_str());
    print_error_message("Error code %d, %s\n", status, nx_fail_text_or_unknown(status).c_str());
    return status;
}

void print_object(int j, const UF_DRF_object_s& o)
{
    print_debug_message("<DIM_INFO> - Original datum object %d\n", j);
    print_debug_message("<DIM_INFO> - object[%d].object_tag = %d\n", j,
                        static_cast<int>(o.object_tag));
    print_debug_message("<DIM_INFO> - object[%d].object_assoc_type = %d\n", j, o.object_assoc_type);
    print_debug_message("<DIM_INFO> - object[%d].object_view_tag = %d\n", j,
                        static_cast<int>(o.object_view_tag));
    print_debug_message("<DIM_INFO> - object[%d].object_assoc_modifier = %d\n", j,
                        o.object_assoc_modifier);
}

// The first listed view whose extents strictly hold the point; -1 for none.
int view_holding(GCO_Data* slots, int count, const int* map, int views, const double p[3])
{
    for (int k = 0; k < views; ++k) {
        const auto* v = slot_record<GCO_View>(slots, count, map[k], GCO_VIEW);
        if (v == nullptr || !is_point_in_view(*v, p[0], p[1])) continue;
        if (kwl_debug())
            print_debug_message("<DIAGS> - matching view gco id %d, view name '%s'\n", map[k],
                                name_of(v));
        return map[k];
    }
    print_debug_message("<DIM_INFO> - Unable to find view for draw realm datum line ends\n");
    return -1;
}

struct Datum_Views {
    const int* map = nullptr;
    int count = 0;
};

// The start of a draw-realm datum as a blanked model point through its view: object's new
// tag, an end-point association and the view's tag. -1 when the datum's start or view cannot
// be found or the point is not made; else the status of the way back to the drawing.
int model_point_for(GCO_Data* slots, int count, int drawing, int datum, const Datum_Views& views,
                    UF_DRF_object_s* object)
{
    double ends[6];
    if (slot_type(slots, count, datum) < 0 ||
        !gco_type_is_curve(slots[datum].header->entity_type) ||
        curve_end_points(slots, datum, ends) != 0)
        return -1;
    const int view = view_holding(slots, count, views.map, views.count, ends);
    if (view < 0 || map_view_point_to_model(slots, view, ends) != 0) return -1;
    report_uf_failure("UF_DRAW_set_display_state",
                      UF_DRAW_set_display_state(NX_DISPLAY_STATE_MODELLING));
    tag_t point = NULL_TAG;
    const int made =
        report_uf_failure("UF_CURVE_create_point", UF_CURVE_create_point(ends, &point));
    if (made == 0 && point != NULL_TAG) {
        blank_construction(point);
        if (kwl_debug())
            print_debug_message("<DIAGS> - Pt created (tag %d)\n", static_cast<int>(point));
        object->object_tag = point;
        object->object_assoc_type = NX_DRF_ASSOC_END_POINT;
        object->object_assoc_modifier = NX_DRF_END_FIRST;
    }
    const int back = return_to_drawing_ug(slots, drawing, "check_datum_objects");
    if (made != 0 || point == NULL_TAG) return -1;
    object->object_view_tag = static_cast<tag_t>(slots[view].tg_id);
    return back;
}

void print_rows(const double m[9])
{
    for (int r = 0; r < 3; ++r)
        print_message_continuation(" %f %f %f\n", m[3 * r], m[3 * r + 1], m[3 * r + 2]);
}

void print_matrices(const double orient[9], const double transpose[9])
{
    print_debug_message("Orient matrix : -\n");
    print_rows(orient);
    print_info_message("Transpose Orient matrix : -\n");
    print_rows(transpose);
}

} // namespace

int ensure_object_is_arc(GCO_Data* slots, int count, int datum_id, int drawing,
                         UF_DRF_object_s* object)
{
    if (object == nullptr) return -1;
    name_object(object->object_tag);
    if (kwl_debug()) print_object_display(*object);
    const int type = slot_type(slots, count, datum_id);
    if (type == GCO_CONIC) return 0;
    int curve = datum_id;
    if (type == GCO_EDGE) {
        int edge_type = 0;
        const int asked = report_uf_failure("UF_MODL_ask_edge_type",
                                            UF_MODL_ask_edge_type(object->object_tag, &edge_type));
        if (asked == 0 && kwl_debug())
            print_debug_message("<DIM_INFO> - Datum edge '%d' is of UG type '%d'\n", datum_id,
                                edge_type);
        if (asked == 0 && edge_type == UF_MODL_CIRCULAR_EDGE) {
            object->object_assoc_type = NX_DRF_ASSOC_ARC_CENTER;
            return 0;
        }
        curve = static_cast<const GCO_Edge*>(slots[datum_id].entity)->curvid;
    }
    return arc_from_curve(slots, count, curve, drawing, object);
}

int return_to_drawing_ug(GCO_Data* slots, int drawing, const char* routine)
{
    return return_to_drawing(slots, drawing, routine, "UF_DRAW_set_display_state");
}

int return_to_drawing_ug(GCO_Data* slots, int drawing, const char* routine,
                         const char* display_context)
{
    return return_to_drawing(slots, drawing, routine, display_context);
}

int find_drawing_by_name_ug(const char* name, tag_t* drawing)
{
    if (drawing == nullptr) return 1;
    *drawing = NULL_TAG;
    int count = 0;
    tag_t* drawings = nullptr;
    if (name == nullptr ||
        report_uf_failure("UF_DRAW_ask_drawings", UF_DRAW_ask_drawings(&count, &drawings)) != 0)
        return 1;
    for (int i = 0; i < count && drawings != nullptr && *drawing == NULL_TAG; ++i) {
        char found[UF_OBJ_NAME_BUFSIZE] = "";
        if (report_uf_failure("UF_OBJ_ask_name", UF_OBJ_ask_name(drawings[i], found)) == 0 &&
            std::strcmp(found, name) == 0)
            *drawing = drawings[i];
    }
    UF_free(drawings);
    return *drawing != NULL_TAG ? 0 : 1;
}

int map_view_point_to_model(GCO_Data* slots, int view_id, double point[3])
{
    if (slots == nullptr || view_id < 0 || slots[view_id].header == nullptr ||
        slots[view_id].header->entity_type != GCO_VIEW || slots[view_id].entity == nullptr)
        return -1;
    const auto& v = *static_cast<const GCO_View*>(slots[view_id].entity);
    // A view of no scale maps every model point to its origin: there is no way back.
    if (v.scale.x == 0.0) return -1;
    if (kwl_debug())
        print_debug_message("<DIAGS> - Orig (draw) pt coords = %f %f %f\n", point[0], point[1],
                            point[2]);
    double orient[9], transpose[9];
    for (int k = 0; k < 9; ++k) orient[k] = v.model_to_draw.m[k / 3][k % 3];
    const int status = report_uf_failure("UF_MTX3_transpose", UF_MTX3_transpose(orient, transpose));
    if (status != 0) return status;
    if (kwl_debug()) print_matrices(orient, transpose);
    Mat3 back{};
    for (int k = 0; k < 9; ++k) back.m[k / 3][k % 3] = transpose[k];
    const Vec3 on_sheet{(point[0] - v.model_origin.x) / v.scale.x,
                        (point[1] - v.model_origin.y) / v.scale.x, point[2] / v.scale.x};
    Vec3 model{};
    mat3_apply(back, on_sheet, &model);
    point[0] = model.x;
    point[1] = model.y;
    point[2] = model.z;
    if (kwl_debug())
        print_debug_message("<DIAGS> - New pt (model) coords = %f %f %f\n", point[0], point[1],
                            point[2]);
    return 0;
}

int check_datum_objects(GCO_Data* slots, int count, int drawing, const int draw_datum_ids[],
                        UF_DRF_object_s objects[], int n)
{
    const auto* d = slot_record<GCO_Drawing>(slots, count, drawing, GCO_DRAWING);
    if (d == nullptr || n < 0 || (n > 0 && (draw_datum_ids == nullptr || objects == nullptr)))
        return -1;
    const std::string sheet = sheet_view_name(*d);
    tag_t sheet_view = NULL_TAG;
    if (ask_sheet_view(sheet, &sheet_view) != 0) return -1;
    int* map = nullptr;
    Datum_Views views;
    map_drawing_views_ug(slots, count, drawing, &map, &views.count);
    views.map = map;
    tag_t work = NULL_TAG;
    int status = report_uf_failure("UF_VIEW_ask_work_view", UF_VIEW_ask_work_view(&work));
    if (status == 0 && kwl_debug())
        print_write_message("Drawing '%s', tag %d, current work view %d\n", name_of(d),
                            static_cast<int>(sheet_view), static_cast<int>(work));
    bool whole = true;
    for (int j = 0; j < n && whole; ++j) {
        if (kwl_debug()) print_object(j, objects[j]);
        if (draw_datum_ids[j] == -1) continue;
        if (kwl_debug())
            print_debug_message("<DIM_INFO> - Datum %d, gco id %d is draw realm\n", j,
                                draw_datum_ids[j]);
        status = model_point_for(slots, count, drawing, draw_datum_ids[j], views, &objects[j]);
        whole = status != -1;
    }
    std::free(map);
    if (!whole) return -1;
    if (n > 1 && nx_write_settings.qex != 0 &&
        objects[0].object_view_tag != objects[1].object_view_tag) {
        objects[0].object_view_tag = objects[1].object_view_tag;
        if (kwl_debug())
            print_debug_message("<DIAGS> - datum[0] and datum[1] - view tags aligned\n");
    }
    return status;
}
