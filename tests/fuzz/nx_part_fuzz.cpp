// Reads its input as an NX stand-in part file (QPRT). A damaged file must give a message and a
// status, never a crash, hang or read outside the buffer, and the session must keep nothing of
// it; what loads is walked through the object calls and the class interface (its assembly and
// patterns too) and closed. The input is read twice: as a part whose components are not loaded
// (no file is read for them), and as the component of a parent part in a scratch folder, which
// must open all the same, the child listed when it does not load. Each input gets a fresh
// session.
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/nx/nx_open.h"
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_crosshatch.h"
#include "platform/nx/nx_uf_dimensions.h"
#include "platform/nx/nx_uf_drafting_objects.h"
#include "platform/nx/nx_uf_form_parms.h"
#include "platform/nx/nx_uf_form_reading.h"
#include "platform/nx/nx_uf_gdt.h"
#include "platform/nx/nx_uf_history.h"
#include "platform/nx/nx_uf_labels.h"
#include "platform/nx/nx_uf_notes.h"
#include "platform/nx/nx_uf_patterns.h"
#include "platform/nx/nx_uf_reading.h"
#include "platform/nx/nx_uf_sket_reading.h"
#include "platform/nx/nx_uf_sweep_reading.h"
#include "platform/nx/nx_uf_views.h"

namespace {

void walk(tag_t part)
{
    const int types[] = {UF_point_type, UF_line_type, NX_matrix_type, UF_coordinate_system_type,
                         UF_datum_axis_type};
    for (int type : types) {
        tag_t o = NULL_TAG;
        while (UF_OBJ_cycle_objs_in_part(part, type, &o) == 0 && o != NULL_TAG) {
            int t = 0, subtype = 0, count = 0;
            UF_OBJ_ask_type_and_subtype(o, &t, &subtype);
            UF_OBJ_disp_props_t d;
            UF_OBJ_ask_display_properties(o, &d);
            char name[UF_OBJ_NAME_BUFSIZE];
            UF_OBJ_ask_name(o, name);
            nx_attribute_count(o, &count);
            for (int i = 0; i < count; ++i) {
                Nx_Attribute_View a;
                nx_attribute_at(o, i, &a);
            }
            UF_free(UF_TAG_ask_handle_of_tag(o));
            double from[3], to[3];
            nx_datum_axis_points(o, from, to);
            tag_t* parents = nullptr;
            if (UF_SO_ask_parents(o, UF_SO_ASK_FACES_AND_EDGES, &count, &parents) == 0)
                UF_free(parents);
        }
    }
    // The associativity entries of every drafting object and PMI object without data.
    for (int type : {UF_drafting_entity_type, UF_dimension_type, UF_gdt_type}) {
        tag_t o = NULL_TAG;
        while (UF_OBJ_cycle_objs_in_part(part, type, &o) == 0 && o != NULL_TAG) {
            int count = 0;
            UF_DRF_assoc_data_t* entries = nullptr;
            if (UF_DRF_ask_associativity_data(o, &count, &entries) == 0) UF_free(entries);
        }
    }
}

// The settings a loaded part holds, each asked once, and the part saved again as text.
void walk_settings(tag_t part)
{
    double tolerance = 0;
    UF_MODL_ask_distance_tolerance(&tolerance);
    UF_DISP_system_params_t p;
    UF_DISP_ask_system_parameters(&p);
    int a = 0, b = 0, c = 0;
    nx_gdt_settings(part, &a, &b);
    tag_t wcs = NULL_TAG, matrix = NULL_TAG;
    double origin[3];
    if (UF_CSYS_ask_wcs(&wcs) == 0) UF_CSYS_ask_csys_info(wcs, &matrix, origin);
    for (int layer = NX_LAYER_MIN; layer <= NX_LAYER_MAX; ++layer) UF_LAYER_ask_status(layer, &a);
    UF_OBJ_ask_def_cre_settings(&a, &b, &c);
    for (int n = 0; n < NX_COLOR_COUNT; ++n) {
        char* name = nullptr;
        double rgb[3];
        if (UF_DISP_ask_color(n, NX_COLOR_MODEL_RGB, &name, rgb) == 0) UF_free(name);
    }
    const double grey[3] = {0.5, 0.5, 0.5};
    UF_DISP_ask_closest_color(NX_COLOR_MODEL_RGB, grey, NX_COLOR_MATCH_RGB_DISTANCE, &a);
    int display[NX_VIEW_DISPLAY_VALUE_COUNT];
    uc6444("", display);
    uc6432("", NX_VIEW_FIT);
    int mpi[NX_DRF_INTEGER_PREFERENCES];
    double mpr[NX_DRF_REAL_PREFERENCES];
    char radius[NX_DRF_SYMBOL_BUFSIZE], diameter[NX_DRF_SYMBOL_BUFSIZE];
    if (UF_DRF_ask_preferences(mpi, mpr, radius, diameter) == 0)
        UF_DRF_set_preferences(mpi, mpr, radius, diameter); // what loaded passes the setter
    int count = 0;
    UF_ATTR_part_attr_p_t attributes = nullptr;
    if (UF_ATTR_ask_part_attrs(part, &count, &attributes) == 0) UF_free(attributes);
}

// The sets of a feature and the feature as a set, with its name (an instance's names its set's
// order and its master).
void walk_sets(tag_t feature)
{
    tag_t iset = NULL_TAG, *tags = nullptr;
    int count = 0;
    UF_MODL_ask_instance_iset(feature, &iset);
    uf_list_p_t list = nullptr;
    if (UF_MODL_ask_instance(feature, &list) == 0) UF_MODL_delete_list(&list);
    if (UF_MODL_ask_features_of_mirror_set(feature, &tags, &count) == 0) UF_free(tags);
    if (UF_MODL_ask_all_members_of_set(feature, &tags, &count) == 0) UF_free(tags);
    if (UF_MODL_ask_sets_of_member(feature, &tags, &count) == 0) UF_free(tags);
    char* name = nullptr;
    if (UF_MODL_ask_feat_name(feature, &name) == 0) UF_free(name);
}

// What a blend, face blend or chamfer answers, every array and text handed out freed.
void walk_form_data(tag_t feature)
{
    char *t[3] = {}, *radius = nullptr;
    int subtype = 0;
    if (UF_MODL_ask_blend_parms(feature, NX_PARMS_EDIT, &radius) == 0) UF_free(radius);
    UF_MODL_edge_blend_data_s d;
    if (UF_MODL_ask_edge_blend(feature, &d) == 0) {
        for (int i = 0; i < d.edge_count; ++i) UF_free(d.edges[i].points);
        UF_free(d.edges);
    }
    UF_MODL_blend_face_data_s face;
    UF_MODL_blend_face_limits_s limits;
    if (UF_MODL_ask_blend_face_data(feature, &face, &limits) == 0) UF_free(face.radius);
    if (UF_MODL_ask_chamfer_parms(feature, NX_PARMS_EDIT, &subtype, &t[0], &t[1], &t[2]) == 0)
        for (char* text : t) UF_free(text);
}

// What a scale or instance set answers, every text handed out freed.
void walk_transform_data(tag_t feature)
{
    int type = 0;
    tag_t point = NULL_TAG, direction = NULL_TAG, csys = NULL_TAG;
    char factors[NX_SCALE_FACTOR_COUNT][NX_SCALE_FACTOR_SIZE];
    UF_MODL_ask_scale(feature, &type, &point, &direction, &csys, factors);
    char* t[4] = {};
    if (UF_MODL_ask_circular_iset_parms(feature, NX_PARMS_EDIT, &t[0], &t[1], &t[2]) == 0)
        for (int i = 0; i < 3; ++i) UF_free(t[i]);
    if (UF_MODL_ask_linear_iset_parms(feature, NX_PARMS_EDIT, &t[0], &t[1], &t[2], &t[3]) == 0)
        for (char* text : t) UF_free(text);
}

// What the history reader asks of each feature: placement, parameter texts, expressions,
// relatives and reference parents; and the part's expressions.
void walk_history(tag_t part)
{
    int count = 0, np = 0, nc = 0;
    tag_t *tags = nullptr, *parents = nullptr, *children = nullptr;
    if (UF_MODL_ask_exps_of_part(part, &count, &tags) == 0) UF_free(tags);
    for (tag_t o = NULL_TAG; UF_OBJ_cycle_objs_in_part(part, UF_feature_type, &o) == 0 && o;) {
        double x[3], y[3], at[3];
        UF_MODL_ask_feat_direction(o, x, y);
        UF_MODL_ask_feat_location(o, at);
        if (UF_MODL_ask_exps_of_feature(o, &count, &tags) == 0) UF_free(tags);
        char* t[4] = {};
        if (UF_MODL_ask_block_parms(o, NX_PARMS_EDIT, t) == 0)
            for (int i = 0; i < 3; ++i) UF_free(t[i]);
        if (UF_MODL_ask_cylinder_parms(o, NX_PARMS_EDIT, &t[0], &t[1]) == 0)
            for (int i = 0; i < 2; ++i) UF_free(t[i]);
        if (UF_MODL_ask_cone_parms(o, NX_PARMS_EDIT, &t[0], &t[1], &t[2], &t[3]) == 0)
            for (char* text : t) UF_free(text);
        if (UF_MODL_ask_sphere_parms(o, NX_PARMS_EDIT, &t[0]) == 0) UF_free(t[0]);
        if (UF_MODL_ask_feat_relatives(o, &np, &parents, &nc, &children) == 0) {
            UF_free(parents);
            UF_free(children);
        }
        char** texts = nullptr;
        if (UF_MODL_ask_references_of_features(&o, 1, &tags, &texts, &count) == 0) {
            UF_free_string_array(count, texts);
            UF_free(tags);
        }
        walk_sets(o);
        walk_form_data(o);
        walk_transform_data(o);
    }
    for (tag_t o = NULL_TAG;
         UF_OBJ_cycle_objs_in_part(part, UF_smart_container_type, &o) == 0 && o;) {
        tag_t* members = nullptr;
        if (UF_MODL_ask_smart_face_container(o, &np, &members, &count) == 0 ||
            UF_MODL_ask_smart_wireframe_container(o, &np, &members, &count) == 0)
            UF_free(members);
    }
}

// A GD&T symbol's texts, leaders and symbols, every value touched so that a bad block shows.
void walk_gdt_symbol_info(tag_t o)
{
    UF_DRF_gdt_symbol_info_t* info = nullptr;
    if (UF_DRF_ask_gdt_symbol_info(o, &info) != 0) return;
    double sum = 0;
    for (int t = 0; t < info->num_text; ++t)
        for (int k = 0; k < info->text_info[t].num_lines; ++k)
            sum += info->text_info[t].text[k].num_chars;
    for (int l = 0; l < info->num_leaders; ++l)
        for (int k = 0; k < 6 * info->leaders[l].num_segments; ++k)
            sum += info->leaders[l].segments[k];
    for (int k = 0; k < info->num_symbols; ++k)
        sum += info->symbols[k].type + info->symbols[k].size + info->symbols[k].position[2];
    volatile double keep = sum;
    (void)keep;
    UF_DRF_free_gdtsymbol(&info);
}

// Features, groups, facet models, expressions, font tables and notes: every list asked whole.
void walk_models(tag_t part)
{
    int count = 0;
    tag_t* tags = nullptr;
    tag_t o = NULL_TAG, body = NULL_TAG;
    while (UF_OBJ_cycle_objs_in_part(part, UF_feature_type, &o) == 0 && o != NULL_TAG) {
        if (UF_MODL_ask_feat_object(o, &count, &tags) == 0) UF_free(tags);
        UF_MODL_ask_feat_body(o, &body);
        // A free-form sweep's (a skin's) strings, handed out and freed.
        UF_STRING_s guide, section, spine;
        UF_METHOD_s orientation, scaling;
        int alignment = 0, inter = 0, type = 0;
        double tol[3];
        if (UF_MODL_ask_sweep(o, &guide, &section, &spine, &orientation, &scaling, &alignment,
                              &inter, &type, tol) == 0)
            for (UF_STRING_s* l : {&guide, &section, &spine}) UF_MODL_free_string_list(l);
    }
    while (UF_OBJ_cycle_objs_in_part(part, UF_group_type, &o) == 0 && o != NULL_TAG)
        if (UF_GROUP_ask_group_data(o, &tags, &count) == 0) UF_free(tags);
    while (UF_OBJ_cycle_objs_in_part(part, UF_faceted_model_type, &o) == 0 && o != NULL_TAG) {
        logical finished = 0;
        nx_facet_model_state(o, &count, &finished);
        for (int f = 0; f < count; ++f) {
            int n = 0, *adjacencies = nullptr;
            double *vertices = nullptr, *normals = nullptr;
            if (nx_facet_data(o, f, &n, &vertices, &normals, &adjacencies) == 0)
                UF_free(vertices), UF_free(normals), UF_free(adjacencies);
        }
        UF_FACET_rebuild_adjacencies(o);
    }
    while (UF_OBJ_cycle_objs_in_part(part, NX_expression_type, &o) == 0 && o != NULL_TAG) {
        char* text = nullptr;
        double value = 0;
        if (UF_MODL_ask_exp_tag_string(o, &text) == 0) UF_free(text);
        UF_MODL_ask_exp_tag_value(o, &value);
    }
    while (UF_OBJ_cycle_objs_in_part(part, UF_font_table_type, &o) == 0 && o != NULL_TAG) {
        UF_UGFONT_ask_number_of_fonts(o, &count);
        for (int font = 1; font <= count; ++font) {
            char* name = nullptr;
            if (UF_UGFONT_ask_font_name(o, font, &name) == 0) UF_free(name);
        }
    }
    while (UF_OBJ_cycle_objs_in_part(part, UF_drafting_entity_type, &o) == 0 && o != NULL_TAG) {
        UF_DRF_draft_aid_text_info_t* info = nullptr;
        if (UF_DRF_ask_draft_aid_text_info(o, &count, &info) == 0) UF_DRF_free_text(count, &info);
        // A note's lines, codes and text mode as made.
        Nx_Note_Data note;
        if (nx_ask_note_data(o, &note) == 0) nx_free_note_data(&note);
        // A label's leaders (objects, segments) and an annotation's text box.
        UF_DRF_label_info_t* leaders = nullptr;
        if (UF_DRF_ask_label_info(o, &leaders) == 0) UF_DRF_free_label(&leaders);
        if (UF_DRF_ask_weld_symbol(o, &leaders) == 0) UF_DRF_free_label(&leaders);
        walk_gdt_symbol_info(o);
        logical shown = 0;
        UF_DRF_is_pmi_display_instance(o, &shown);
        double corner[3], length = 0, height = 0;
        UF_DRF_ask_annotation_text_box(o, corner, &length, &height);
    }
}

// A body's faces and edges, each with its kernel entity both ways and its display.
void walk_topology(tag_t body)
{
    for (int edges = 0; edges < 2; ++edges) {
        uf_list_p_t list = nullptr;
        const int status =
            edges ? UF_MODL_ask_body_edges(body, &list) : UF_MODL_ask_body_faces(body, &list);
        int count = 0;
        if (status != 0 || UF_MODL_ask_list_count(list, &count) != 0) continue;
        for (int i = 0; i < count; ++i) {
            tag_t t = NULL_TAG, ps = NULL_TAG, back = NULL_TAG;
            UF_MODL_ask_list_item(list, i, &t);
            if (UF_PS_ask_ps_tag_of_object(t, &ps) == 0) UF_PS_ask_object_of_ps_tag(ps, &back);
            UF_OBJ_disp_props_t d;
            UF_OBJ_ask_display_properties(t, &d);
            char name[UF_OBJ_NAME_BUFSIZE];
            UF_OBJ_ask_name(t, name);
            int type = 0, norm_dir = 0;
            double point[3], dir[3], box[6], radius = 0, rad_data = 0;
            if (!edges)
                UF_MODL_ask_face_data(t, &type, point, dir, box, &radius, &rad_data, &norm_dir);
        }
        UF_MODL_delete_list(&list);
    }
}

// Arcs, conics, splines, B-surfaces and bodies (sheets and solids): each asked whole (a sheet's body type from the
// kernel, their faces and edges by label).
void walk_curves(tag_t part)
{
    tag_t o = NULL_TAG, matrix = NULL_TAG;
    while (UF_OBJ_cycle_objs_in_part(part, UF_circle_type, &o) == 0 && o != NULL_TAG) {
        UF_CURVE_arc_t arc;
        UF_CURVE_ask_arc_data(o, &arc);
        UF_CSYS_ask_matrix_of_object(o, &matrix);
    }
    while (UF_OBJ_cycle_objs_in_part(part, UF_conic_type, &o) == 0 && o != NULL_TAG) {
        UF_CURVE_conic_t conic;
        UF_CURVE_ask_conic_data(o, &conic);
    }
    while (UF_OBJ_cycle_objs_in_part(part, UF_spline_type, &o) == 0 && o != NULL_TAG) {
        UF_CURVE_spline_t spline;
        if (UF_CURVE_ask_spline_data(o, &spline) == 0) UF_free(spline.knots), UF_free(spline.poles);
    }
    while (UF_OBJ_cycle_objs_in_part(part, UF_bsurf_type, &o) == 0 && o != NULL_TAG) {
        Nx_Bsurf_Data d;
        if (nx_bsurf_data(o, &d) == 0) UF_free(d.knots_u), UF_free(d.knots_v), UF_free(d.poles);
    }
    while (UF_OBJ_cycle_objs_in_part(part, UF_solid_type, &o) == 0 && o != NULL_TAG) {
        int type = 0, units = 0;
        double density = 0;
        UF_MODL_ask_body_type(o, &type);
        nx_body_density(o, &density, &units);
        walk_topology(o);
    }
}

// A part occurrence and the tree below it, each asked whole (the depth bounds a damaged tree).
void walk_occurrence(tag_t occurrence, int depth)
{
    char part[MAX_FSPEC_BUFSIZE], refset[NX_REFSET_NAME_BUFSIZE], instance[UF_OBJ_NAME_BUFSIZE];
    double origin[3], matrix[9], transform[4][4];
    UF_ASSEM_ask_component_data(occurrence, part, refset, instance, origin, matrix, transform);
    UF_ASSEM_ask_inst_of_part_occ(occurrence);
    UF_ASSEM_ask_prototype_of_occ(occurrence);
    tag_t* children = nullptr;
    const int n = UF_ASSEM_ask_part_occ_children(occurrence, &children);
    for (int i = 0; i < n && depth < 100; ++i) walk_occurrence(children[i], depth + 1);
    UF_free(children);
}

// The assembly: occurrences, instances, body occurrences, promotions, explosions.
void walk_assembly(tag_t part)
{
    const tag_t root = UF_ASSEM_ask_root_part_occ(part);
    if (root != NULL_TAG) walk_occurrence(root, 0);
    for (tag_t i = UF_ASSEM_cycle_inst_of_part(part, NULL_TAG); i != NULL_TAG;
         i = UF_ASSEM_cycle_inst_of_part(part, i))
        UF_ASSEM_ask_prototype_of_occ(i);
    tag_t o = NULL_TAG, base = NULL_TAG;
    while (UF_OBJ_cycle_objs_in_part(part, UF_solid_type, &o) == 0 && o != NULL_TAG) {
        UF_ASSEM_is_occurrence(o);
        UF_ASSEM_ask_part_occurrence(o);
        if (UF_OBJ_is_object_a_promotion(o)) UF_MODL_prom_map_object_down(o, &base);
    }
    int count = 0;
    tag_t* explosions = nullptr;
    if (UF_ASSEM_ask_explosions(part, &count, &explosions) == 0) UF_free(explosions);
}

// A datum plane through the class interface (every answer, corners included).
void walk_datum_plane(tag_t t)
{
    auto* plane = dynamic_cast<NXOpen::DatumPlane*>(NXOpen::NXObjectManager::Get(t));
    if (plane == nullptr) __builtin_trap(); // the manager gives a datum plane its class
    NXOpen::Point3d c[4];
    plane->Color();
    plane->Layer();
    plane->IsBlanked();
    plane->Normal();
    plane->Origin();
    plane->GetCornerPoints(&c[0], &c[1], &c[2], &c[3]);
}

// Datum planes, trace lines and PMI objects, the features of objects and their relatives, and
// the expression groups: each asked whole; a class-interface failure is an exception.
void walk_datums(tag_t part)
{
    try {
        for (tag_t o = UF_OBJ_cycle_all(part, NULL_TAG); o != NULL_TAG;
             o = UF_OBJ_cycle_all(part, o)) {
            int type = 0, subtype = 0, np = 0, nc = 0;
            UF_OBJ_ask_type_and_subtype(o, &type, &subtype);
            tag_t feature = NULL_TAG, *parents = nullptr, *children = nullptr;
            if (UF_MODL_ask_object_feat(o, &feature) == 0 && feature != NULL_TAG &&
                UF_MODL_ask_feat_relatives(feature, &np, &parents, &nc, &children) == 0)
                UF_free(parents), UF_free(children);
            if (type == UF_datum_plane_type) walk_datum_plane(o);
            if (type == UF_traceline_type) {
                auto* t =
                    dynamic_cast<NXOpen::AutomaticTraceline*>(NXOpen::NXObjectManager::Get(o));
                if (t == nullptr || t->AskShape() == nullptr) __builtin_trap();
                t->IsBlanked();
            }
        }
        auto* p = dynamic_cast<NXOpen::Part*>(NXOpen::NXObjectManager::Get(part));
        for (NXOpen::ExpressionGroup* g : p->ExpressionGroups()->GetAllExpressionGroupsInPart())
            for (NXOpen::Expression* e : g->GetExpressions()) e->Equation();
    } catch (const NXOpen::NXException&) {
        __builtin_trap(); // a loaded part answers every question it was checked for
    }
}

// Each drafting aid's builder bag through a note builder: its lettering, leaders with their
// picks, stubs and jogs (as many as the array holds), line components and views.
void walk_bags(tag_t part, NXOpen::Annotations::AnnotationManager* manager)
{
    namespace A = NXOpen::Annotations;
    tag_t o = NULL_TAG;
    while (UF_OBJ_cycle_objs_in_part(part, UF_drafting_entity_type, &o) == 0 && o != NULL_TAG) {
        auto* aid = dynamic_cast<A::SimpleDraftingAid*>(NXOpen::NXObjectManager::Get(o));
        if (aid == nullptr) continue;
        A::PmiNoteBuilder* b = manager->CreatePmiNoteBuilder(aid);
        b->Style()->LetteringStyle()->GeneralTextColor()->GetRgb();
        A::LeaderDataList* leaders = b->Leader()->Leaders();
        NXOpen::TaggedObject* object = nullptr;
        NXOpen::View* view = nullptr;
        NXOpen::Point3d at;
        for (int k = 0; k < leaders->Length(); ++k) {
            A::LeaderData* l = leaders->FindItem(k);
            l->Leader()->GetValue(&object, &view, &at);
            for (A::SelectTaggedObject* jog : l->Jogs()->GetSelectObjectArray())
                jog->GetValue(&object, &view, &at);
        }
        b->Destroy();
        for (A::LineComponent* line : manager->CreateComponentData(aid)->GetLineComponents())
            line->EndPoint();
        for (NXOpen::View* v : aid->GetViews()) v->Matrix();
    }
}

// A typed number's value and a coordinate note's places, tracking point, toggles and texts.
void walk_note_values(NXOpen::Part* p, NXOpen::TaggedObject* object)
{
    namespace A = NXOpen::Annotations;
    A::PmiAttributeCollection* attributes = p->PmiManager()->PmiAttributes();
    if (auto* number = dynamic_cast<A::PmiNumber*>(object)) {
        A::PmiNumberBuilder* b = attributes->CreatePmiNumberBuilder(number);
        b->NumberValue();
        b->Destroy();
    }
    auto* note = dynamic_cast<A::CoordinateNote*>(object);
    if (note == nullptr) return;
    A::CoordinateNoteBuilder* b = attributes->CreateCoordinateNoteBuilder(note);
    b->SetDecimalPlace(b->DecimalPlace());
    b->TrackingPoint()->Coordinates();
    const bool toggles[] = {b->ToggleX(), b->ToggleY(), b->ToggleZ(),     b->ToggleI(),
                            b->ToggleJ(), b->ToggleK(), b->ToggleLabel(), b->ToggleLevel()};
    const NXOpen::NXString texts[] = {
        b->StringPrefixX(), b->StringPrefixY(), b->StringPrefixZ(),     b->StringPrefixI(),
        b->StringPrefixJ(), b->StringPrefixK(), b->StringPrefixLabel(), b->StringPrefixLevel(),
        b->StringSuffixX(), b->StringSuffixY(), b->StringSuffixZ(),     b->StringSuffixI(),
        b->StringSuffixJ(), b->StringSuffixK(), b->StringSuffixLabel(), b->StringSuffixLevel()};
    for (const NXOpen::NXString& t : texts)
        if (t.GetLocaleText() == nullptr) __builtin_trap(); // every element has its texts
    (void)toggles;
    b->Destroy();
}

// A centre line's colour and listing, a weld's origin and a custom symbol's smash (undone).
void walk_curve_pmi(NXOpen::Part* p, NXOpen::TaggedObject* object)
{
    namespace A = NXOpen::Annotations;
    if (auto* centre = dynamic_cast<A::PmiCenterline3d*>(object)) {
        A::PmiCenterline3dBuilder* b =
            p->Annotations()->Centerlines()->CreatePmiCenterline3dBuilder(centre);
        b->Settings()->Color()->GetRgb();
        b->Destroy();
        NXOpen::Session::GetSession()->Information()->DisplayObjectsDetails({centre});
    }
    if (auto* weld = dynamic_cast<A::PmiLineWeld*>(object)) {
        A::LineWeldBuilder* b = p->Annotations()->Welds()->CreatePmiLineWeldBuilder(weld);
        b->Origin()->OriginPoint();
        b->Destroy();
    }
    auto* symbol = dynamic_cast<A::PmiCustomSymbol*>(object);
    if (symbol == nullptr) return;
    NXOpen::Session* session = NXOpen::Session::GetSession();
    session->SetUndoMark(NXOpen::Session::MarkVisibilityVisible, "smash");
    A::SmashCustomSymbolBuilder* b =
        p->Annotations()->CustomSymbols()->CreateSmashCustomSymbolBuilder();
    b->Symbol()->Add(symbol);
    if (b->Validate()) {
        b->Commit();
        for (NXOpen::NXObject* made : b->GetCommittedObjects())
            if (made == nullptr) __builtin_trap();
    }
    b->Destroy();
    session->UndoLastNVisibleMarks(1);
}

// The classes PMI instances go by: each region's kind, each datum target's index and each
// surface finish symbol's angle and standard through their builders.
void walk_instance_classes(tag_t part, NXOpen::Part* p)
{
    namespace A = NXOpen::Annotations;
    for (int type : {UF_drafting_region_type, UF_drafting_entity_type, UF_smart_object_type}) {
        tag_t o = NULL_TAG;
        while (UF_OBJ_cycle_objs_in_part(part, type, &o) == 0 && o != NULL_TAG) {
            NXOpen::TaggedObject* object = NXOpen::NXObjectManager::Get(o);
            if (auto* region = dynamic_cast<A::Region*>(object)) {
                A::RegionBuilder* b = p->PmiManager()->PmiRegions()->CreateRegionBuilder(region);
                b->Type();
                if (NXOpen::Point* origin = b->Origin()) origin->Coordinates();
                b->Destroy();
                for (const auto& list : {region->GetBoundaryCurves(), region->GetHatchCurves()})
                    for (NXOpen::Curve* c : list)
                        if (c == nullptr) __builtin_trap();
                region->GetAssociatedObject()->GetObjects();
                if (NXOpen::Xform* plane = region->AnnotationPlane()) plane->Orientation();
            }
            walk_curve_pmi(p, object);
            if (auto* target = dynamic_cast<A::DatumTarget*>(object)) {
                A::PmiDatumTargetBuilder* b = p->Annotations()->CreatePmiDatumTargetBuilder(target);
                b->Index();
                b->Destroy();
            }
            if (auto* finish = dynamic_cast<A::SurfaceFinish*>(object)) {
                A::SurfaceFinishBuilder* b =
                    p->PmiManager()->PmiAttributes()->CreateSurfaceFinishBuilder(finish);
                b->Angle();
                b->Standard();
                b->Tolerance();
                b->LowerTolerance();
                b->Finish();
                b->E();
                b->ToleranceType();
                b->Style()->DimensionStyle()->ToleranceValuePrecision();
                b->Destroy();
            }
            walk_note_values(p, object);
        }
    }
    for (A::TableSection* s : *p->Annotations()->TableSections()) s->Tag();
}

// The PMIs through the class interface: each PMI's number, display instances and associated
// objects, the datum feature symbols' labels and objects, the feature control frames'
// associative origins; a class-interface failure is an exception.
void walk_pmis(tag_t part)
{
    try {
        auto* p = dynamic_cast<NXOpen::Part*>(NXOpen::NXObjectManager::Get(part));
        for (NXOpen::Annotations::Pmi* pmi : *p->PmiManager()->Pmis()) {
            pmi->Number();
            for (NXOpen::Annotations::Annotation* a : pmi->GetDisplayInstances())
                a->HasAssociativeOrigin();
            pmi->GetAssociatedObject()->GetObjects();
        }
        walk_instance_classes(part, p);
        for (NXOpen::Annotations::Datum* d : *p->Annotations()->Datums()) {
            d->Label();
            d->GetAssociatedObject()->GetObjects();
        }
        NXOpen::Point3d origin;
        for (NXOpen::Annotations::Fcf* f : *p->Annotations()->Fcfs())
            if (f->HasAssociativeOrigin()) f->GetAssociativeOrigin(&origin);
        walk_bags(part, p->Annotations());
    } catch (const NXOpen::NXException&) {
        __builtin_trap(); // a loaded part answers every question it was checked for
    }
}

// Each smart model instance as its reader asks it: its children, text box, origin and product
// definition with every attribute, one by one and all at once.
void walk_smart_instances(tag_t part)
{
    for (tag_t o = NULL_TAG;
         UF_OBJ_cycle_objs_in_part(part, UF_smart_object_type, &o) == 0 && o != NULL_TAG;) {
        int count = 0;
        tag_t* tags = nullptr;
        if (UF_SO_ask_children(o, UF_SO_ASK_CHILDREN_ALL, &count, &tags) == 0) UF_free(tags);
        double corner[3], length = 0, height = 0, origin[3];
        UF_DRF_ask_annotation_text_box(o, corner, &length, &height);
        UF_DRF_ask_origin(o, origin);
        tag_t pd = NULL_TAG;
        if (UF_PD_ask_product_definition_from_instance(o, &pd) != 0 || pd == NULL_TAG) continue;
        UF_PD_product_definition_data_t* data = nullptr;
        if (UF_PD_ask_product_definition_data(pd, &data) == 0)
            UF_PD_free_product_definition_data(&data);
        if (UF_PD_ask_product_attributes(pd, &count, &tags) == 0) {
            for (int k = 0; k < count; ++k) {
                UF_PD_product_attribute_t* one = nullptr;
                if (UF_PD_ask_product_attribue_data(tags[k], &one) == 0) UF_free(one);
            }
            UF_free(tags);
        }
        UF_PD_product_attribute_t* all = nullptr;
        if (UF_PD_ask_product_attribues(pd, &count, &all) == 0) UF_free(all);
    }
}

// Each pattern's data (its file, mode, parameters, display switches and drawing) and the
// origin of each drafting object.
void walk_patterns(tag_t part)
{
    for (tag_t o = NULL_TAG;
         UF_OBJ_cycle_objs_in_part(part, UF_pattern_type, &o) == 0 && o != NULL_TAG;) {
        Nx_Pattern_Data d;
        if (nx_pattern_data(o, &d) != 0) __builtin_trap(); // every loaded pattern has its data
    }
    for (tag_t o = NULL_TAG;
         UF_OBJ_cycle_objs_in_part(part, UF_drafting_entity_type, &o) == 0 && o != NULL_TAG;) {
        double origin[3];
        UF_DRF_ask_origin(o, origin);
    }
}

// Sections (rules handed out and freed, curve structures and their data), direction objects and
// the extrude features' data: what a loaded file holds must be answerable whole.
void walk_sections(tag_t part)
{
    tag_t o = NULL_TAG, starting = NULL_TAG;
    double point[3], direction[3];
    while (UF_OBJ_cycle_objs_in_part(part, NX_section_type, &o) == 0 && o != NULL_TAG) {
        int n = 0, *indices = nullptr;
        UF_MODL_section_rule_s* rules = nullptr;
        if (UF_MODL_ask_section(o, &n, &rules, &starting, point, direction) == 0) {
            for (int k = 0; k < n; ++k) UF_MODL_free_section_data(&rules[k]);
            UF_free(rules);
        }
        UF_CURVE_struct_p_t* curves = nullptr;
        if (UF_MODL_ask_output_curves_from_section(o, &n, &indices, &curves) != 0) continue;
        for (int k = 0; k < n; ++k) {
            int type = 0;
            double* data = nullptr;
            if (UF_CURVE_ask_curve_struct_data(curves[k], &type, &data) == 0) UF_free(data);
        }
        UF_free(indices);
        UF_free(curves);
    }
    while (UF_OBJ_cycle_objs_in_part(part, UF_smart_object_type, &o) == 0 && o != NULL_TAG)
        UF_SO_ask_direction_of_dirr(o, direction);
    while (UF_OBJ_cycle_objs_in_part(part, UF_feature_type, &o) == 0 && o != NULL_TAG) {
        UF_MODL_mswp_extrude_s d;
        if (UF_MODL_mswp_ask_extrude(o, &d) != 0) continue;
        for (char* t :
             {d.start_limit.value, d.end_limit.value, d.start_offset, d.end_offset, d.taper_angle})
            UF_free(t);
        uf_list_p_t faces = nullptr;
        if (UF_MODL_ask_feat_faces(o, &faces) == 0) UF_MODL_delete_list(&faces);
    }
}

// Section lines by the call of each kind (the others refuse), their segments and section views,
// kanji notes' data, and every model view's own values.
void walk_section_lines_and_kanji(tag_t part)
{
    using Ask = int (*)(tag_t, double[3], tag_t*, int*, tag_t**, int*, tag_t**);
    const Ask by_kind[] = {UF_DRAW_ask_simple_sxline, UF_DRAW_ask_stepped_sxline,
                           UF_DRAW_ask_revolved_sxline, UF_DRAW_ask_half_sxline};
    tag_t o = NULL_TAG;
    while (UF_OBJ_cycle_objs_in_part(part, UF_section_line_type, &o) == 0 && o != NULL_TAG) {
        UF_DRAW_sxline_display_s display;
        int kind = 0;
        UF_DRAW_ask_sxline_display(o, &display);
        UF_DRAW_ask_sxline_type(o, &kind);
        for (Ask ask : by_kind) {
            double arrow[3];
            tag_t parent = NULL_TAG, *views = nullptr, *segments = nullptr;
            int nv = 0, ns = 0;
            if (ask(o, arrow, &parent, &nv, &views, &ns, &segments) != 0) continue;
            for (int k = 0; k < ns; ++k) {
                int type = 0;
                tag_t curve = NULL_TAG;
                UF_DRAW_ask_sxline_sxseg(segments[k], &type, &curve);
            }
            UF_free(views);
            UF_free(segments);
        }
    }
    while (UF_OBJ_cycle_objs_in_part(part, UF_kanji_note_type, &o) == 0 && o != NULL_TAG) {
        int data[NX_KANJI_DATA_MAX], density = 0;
        double v[8], origin[3];
        uf5506(o, data, &density, v, v + 1, origin, v + 2, v + 3, v + 4, v + 5);
    }
    while (UF_OBJ_cycle_objs_in_part(part, UF_view_type, &o) == 0 && o != NULL_TAG) {
        double xy[4], centre[3], matrix[9], front = 0, back = 0, distance = 0;
        int fs = 0, bs = 0, type = 0;
        logical is_section_view = 0;
        UF_VIEW_ask_xy_clip(o, xy);
        UF_VIEW_ask_Z_clip(o, &fs, &bs, &front, &back);
        UF_VIEW_ask_perspective(o, &type, &distance);
        UF_VIEW_ask_center(o, centre);
        UF_VIEW_ask_rotation(o, matrix);
        UF_DRAW_is_sxview(o, &is_section_view);
    }
}

// An associative dimension's records and info: as many records as it answers, each one read.
void walk_dimension(tag_t o)
{
    int count = 0;
    UF_DRF_object_p_t objects = nullptr;
    if (nx_ask_dimension_objects(o, &count, &objects) == 0) {
        int type = 0, subtype = 0;
        for (int i = 0; i < count; ++i)
            UF_OBJ_ask_type_and_subtype(objects[i].object_tag, &type, &subtype);
        UF_free(objects);
    }
    UF_DRF_dim_info_s info;
    UF_DRF_ask_dim_info(o, &info);
    // Its appended texts as loaded pass the setter's rules.
    std::vector<Nx_Appended_Text> entries;
    if (nx_ask_appended_text(o, &entries) != 0 || entries.empty()) return;
    std::vector<std::vector<char*>> lines(entries.size());
    std::vector<UF_DRF_appended_text_t> given(entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        for (std::string& line : entries[i].lines) lines[i].push_back(line.data());
        given[i].location = entries[i].location;
        given[i].num_lines = static_cast<int>(lines[i].size());
        given[i].text = lines[i].data();
    }
    if (UF_DRF_set_appended_text(o, static_cast<int>(given.size()), given.data()) != 0)
        __builtin_trap();
}

// A dimension's text records, every line read to its count, its text box and lines shown, and its
// reference flag.
void walk_dimension_texts(tag_t o)
{
    int count = 0, reference = 0;
    UF_DRF_draft_aid_text_info_t* info = nullptr;
    if (UF_DRF_ask_draft_aid_text_info(o, &count, &info) == 0) {
        long long sum = 0;
        for (int i = 0; i < count; ++i)
            for (int j = 0; j < info[i].num_lines; ++j)
                for (int k = 0; k < info[i].text[j].num_chars; ++k)
                    sum += info[i].text[j].string[k];
        volatile long long read = sum; // every character read, so a short block shows
        (void)read;
        UF_DRF_free_text(count, &info);
    }
    double corner[3], length = 0, height = 0;
    UF_DRF_ask_annotation_text_box(o, corner, &length, &height);
    char** lines = nullptr;
    if (UF_DRF_ask_dimension_text(o, NULL_TAG, &count, &lines) == 0) {
        for (int i = 0; i < count; ++i)
            if (lines[i] == nullptr) __builtin_trap();
        UF_free_string_array(count, lines);
    }
    UF_DRF_ask_dim_reference_type(o, &reference);
}

// A label or GD&T symbol holds the rows a creator takes and answers its plane.
void walk_label(tag_t o)
{
    Nx_Label_Data data;
    if (nx_ask_label(o, &data) != 0) return;
    if (data.rows.empty() || data.rows.size() > static_cast<size_t>(NX_NOTE_ROWS_MAX))
        __builtin_trap();
    for (const std::string& row : data.rows)
        if (row.size() > static_cast<size_t>(NX_NOTE_ROW_TEXT)) __builtin_trap();
    tag_t drawing = NULL_TAG;
    double matrix[9], origin[3];
    if (nx_ask_drafting_plane(o, &drawing, matrix, origin) != 0) __builtin_trap();
}

// A drafting object's line items (a crosshatch's hatch lines derived from what the file gave):
// every segment's ends answered, a crosshatch's finite.
void walk_line_items(tag_t o)
{
    int object_type = 0, object_subtype = 0;
    UF_OBJ_ask_type_and_subtype(o, &object_type, &object_subtype);
    const bool crosshatch =
        object_type == UF_drafting_entity_type && object_subtype == UF_draft_crosshatch_subtype;
    const int lines[NX_ANN_MASK_SIZE] = {1, 0, 0, 0};
    int cycle = 0;
    for (int guard = 0; guard < 100000; ++guard) {
        int data[NX_ANN_DATA_SIZE], type = 0, form = 0, segments = 0;
        double origin[3], angle = 0;
        if (UF_DRF_ask_ann_data(&o, lines, &cycle, data, &type, &form, &segments, origin, &angle) !=
                0 ||
            cycle == 0)
            return;
        for (int s = 1; s <= segments; ++s) {
            double a[2], b[2];
            if (UF_DRF_ask_ann_line_seg_ends(s, data, a, b) != 0) __builtin_trap();
            if (crosshatch && !std::isfinite(a[0] + a[1] + b[0] + b[1])) __builtin_trap();
        }
    }
}

// A drafting object's arc and arrow items: every arc segment's angles and every arrow's data
// answered, whatever the file gave.
void walk_arc_and_arrow_items(tag_t o)
{
    const int arcs_and_arrows[NX_ANN_MASK_SIZE] = {0, 1, 0, 1};
    int cycle = 0;
    for (int guard = 0; guard < 100000; ++guard) {
        int data[NX_ANN_DATA_SIZE], type = 0, form = 0, segments = 0;
        double origin[3], angle = 0;
        if (UF_DRF_ask_ann_data(&o, arcs_and_arrows, &cycle, data, &type, &form, &segments, origin,
                                &angle) != 0 ||
            cycle == 0)
            return;
        if (type == NX_ANN_TYPE_ARROW) {
            int head = 0, filled = 0;
            double at[2], direction = 0, include = 0, height = 0, length = 0;
            if (UF_DRF_ask_arrow_data(data, &head, &filled, at, &direction, &include, &height,
                                      &length) != 0)
                __builtin_trap();
            continue;
        }
        for (int s = 1; s <= segments; ++s) {
            double start = 0, end = 0;
            if (UF_DRF_ask_ann_arc_seg_angles(s, data, &start, &end) != 0) __builtin_trap();
        }
    }
}

// Every dimension's and drafting aid's pieces, plane, preferences and inspection display: one
// made from pieces answers them whole, its counts matching its arrays.
// An ID or user-defined symbol's values and every point of its font, read to their counts.
void walk_symbol(tag_t o)
{
    UF_DRF_id_symbol_info_t* info = nullptr;
    if (UF_DRF_ask_id_symbol_info(o, &info) == 0) UF_DRF_free_idsymbol(&info);
    int lines = 0, arcs = 0, entries = 0;
    UF_DRF_symbol_line_s* line = nullptr;
    UF_DRF_symbol_arc_s* arc = nullptr;
    if (UF_DRF_ask_id_symbol_geometry(o, &lines, &line, &arcs, &arc) == 0) {
        if ((lines > 0 && line == nullptr) || (arcs > 0 && arc == nullptr)) __builtin_trap();
        UF_free(line);
        UF_free(arc);
    }
    UF_DRF_ud_symbol_font_info_t* font = nullptr;
    if (UF_DRF_ask_ud_symbol_font_info(o, &entries, &font) == 0) {
        long long sum = 0;
        for (int i = 0; i < entries; ++i)
            for (int j = 0; j < font[i].num_points; ++j)
                sum += font[i].points[j].pen_status + font[i].points[j].x;
        volatile long long read = sum; // every point read, so a short block shows
        (void)read;
        UF_DRF_free_font(entries, &font);
    }
    UF_DRF_symbol_data_t data;
    UF_DRF_ask_symbol_data(o, &data);
}

void walk_drafting(tag_t part)
{
    for (int type : {UF_dimension_type, UF_drafting_entity_type})
        for (tag_t o = NULL_TAG; UF_OBJ_cycle_objs_in_part(part, type, &o) == 0 && o != NULL_TAG;) {
            UF_DRF_assortpart_arc_t arc;
            UF_DRF_assortpart_arrow_t arrow;
            UF_DRF_assortpart_line_t line;
            UF_DRF_assortpart_text_t text;
            if (nx_ask_assorted_parts(o, &arc, &arrow, &line, &text) == 0) {
                for (int i = 0; i < text.count; ++i)
                    if (text.strings[i] == nullptr) __builtin_trap();
                nx_free_assorted_parts(&arc, &arrow, &line, &text);
                tag_t drawing = NULL_TAG;
                double matrix[9], origin[3];
                if (nx_ask_drafting_plane(o, &drawing, matrix, origin) != 0) __builtin_trap();
            }
            int integers[NX_DRF_INTEGER_PREFERENCES], inspection = 0;
            double reals[NX_DRF_REAL_PREFERENCES];
            char radius[NX_DRF_SYMBOL_BUFSIZE], diameter[NX_DRF_SYMBOL_BUFSIZE];
            UF_DRF_ask_object_preferences(o, integers, reals, radius, diameter);
            nx_ask_dim_inspection_type(o, &inspection);
            walk_dimension(o);
            if (type == UF_dimension_type) walk_dimension_texts(o);
            walk_label(o);
            walk_line_items(o);
            walk_arc_and_arrow_items(o);
            walk_symbol(o);
        }
}

// A datum's label and targets, each target's record of every kind (its own answered, released
// as its kind) and its cross hatch.
template <typename T>
void ask_and_free(int (*ask)(tag_t, T**), tag_t target, int kind)
{
    T* record = nullptr;
    if (ask(target, &record) == 0 && UF_GDT_free(kind, record) != 0) __builtin_trap();
}

void walk_datum_targets(tag_t o)
{
    char* label = nullptr;
    if (UF_GDT_ask_label_of_datum(o, &label) == 0) UF_free(label);
    int count = 0;
    tag_t* targets = nullptr;
    if (UF_GDT_ask_targets_of_datum(o, &count, &targets) == 0) UF_free(targets);
    ask_and_free(UF_GDT_ask_target_point_parms, o, UF_GDT_TARGET_POINT_KIND);
    ask_and_free(UF_GDT_ask_target_line_parms, o, UF_GDT_TARGET_LINE_KIND);
    ask_and_free(UF_GDT_ask_target_dia_parms, o, UF_GDT_TARGET_DIA_KIND);
    ask_and_free(UF_GDT_ask_target_rect_parms, o, UF_GDT_TARGET_RECT_KIND);
    ask_and_free(UF_GDT_ask_target_cyl_parms, o, UF_GDT_TARGET_CYL_KIND);
    double distance = 0, angle = 0;
    UF_GDT_ask_target_area_xhatch(o, &distance, &angle);
}

// A GD&T object's faces, the features of each face, its types and feature type; what an
// instance or FCF draws, each object's type asked.
void walk_gdt_object(tag_t o)
{
    int count = 0, type = 0;
    int curve_count = 0, text_count = 0;
    tag_t *curves = nullptr, *texts = nullptr;
    if (UF_GDT_ask_tags(o, &curve_count, &curves, &text_count, &texts) == 0) {
        int subtype = 0;
        for (int i = 0; i < curve_count; ++i)
            UF_OBJ_ask_type_and_subtype(curves[i], &type, &subtype);
        for (int i = 0; i < text_count; ++i) UF_OBJ_ask_type_and_subtype(texts[i], &type, &subtype);
        UF_free(curves);
        UF_free(texts);
    }
    tag_t* tags = nullptr;
    if (UF_GDT_ask_faces(o, &count, &tags) == 0) {
        for (int i = 0; i < count; ++i) {
            int n = 0;
            tag_t* features = nullptr;
            if (UF_GDT_ask_features_of_face(tags[i], &n, &features) == 0) UF_free(features);
        }
        UF_free(tags);
    }
    int* types = nullptr;
    if (UF_GDT_ask_tolerance_types(o, &count, &types) == 0) UF_free(types);
    UF_GDT_ask_feature_type(o, &type);
    walk_datum_targets(o);
}

void walk_gdt(tag_t part)
{
    for (int type : {UF_gdt_type, UF_gdt_instance_type}) {
        tag_t o = NULL_TAG;
        while (UF_OBJ_cycle_objs_in_part(part, type, &o) == 0 && o != NULL_TAG) walk_gdt_object(o);
    }
    // Smart points answer their scalars' values.
    tag_t o = NULL_TAG;
    while (UF_OBJ_cycle_objs_in_part(part, UF_smart_object_type, &o) == 0 && o != NULL_TAG) {
        double at[3];
        UF_CURVE_ask_point_data(o, at);
    }
}

// A tabular note's cells: every text, preference and merge asked, every merge's end a row and
// column of the note.
void walk_tabular_cells(tag_t note)
{
    int rows = 0, headers = 0, columns = 0;
    UF_TABNOT_ask_nm_rows(note, &rows);
    UF_TABNOT_ask_nm_header_rows(note, &headers);
    UF_TABNOT_ask_nm_columns(note, &columns);
    for (int k = 0; k < headers + rows; ++k) {
        tag_t row = NULL_TAG;
        double h = 0;
        UF_TABNOT_cfw_t pen;
        if (k < headers ? UF_TABNOT_ask_nth_header_row(note, k, &row) != 0
                        : UF_TABNOT_ask_nth_row(note, k - headers, &row) != 0)
            __builtin_trap(); // every announced row is there
        UF_TABNOT_ask_row_height(row, &h);
        UF_TABNOT_ask_row_head_cfw(row, &pen);
        for (int j = 0; j < columns; ++j) {
            tag_t column = NULL_TAG, cell = NULL_TAG;
            UF_TABNOT_ask_nth_column(note, j, &column);
            if (UF_TABNOT_ask_cell_at_row_col(row, column, &cell) != 0) __builtin_trap();
            char* text = nullptr;
            if (UF_TABNOT_ask_cell_text(cell, &text) == 0) UF_free(text);
            if (UF_TABNOT_ask_evaluated_cell_text(cell, &text) == 0) UF_free(text);
            UF_TABNOT_cell_prefs_t prefs;
            UF_TABNOT_ask_cell_prefs(cell, &prefs);
            bool merged = false;
            tag_t m[4];
            UF_TABNOT_ask_merge_info(cell, &merged, &m[0], &m[1], &m[2], &m[3]);
            double width = 0;
            if (merged && (UF_TABNOT_ask_row_height(m[2], &h) != 0 ||
                           UF_TABNOT_ask_column_width(m[3], &width) != 0))
                __builtin_trap();
        }
    }
}

// Each tabular note: its cells, and each section as an annotation and through its builder.
void walk_tabular_notes(tag_t part, NXOpen::Annotations::AnnotationManager* manager)
{
    for (tag_t note = NULL_TAG;
         UF_OBJ_cycle_objs_in_part(part, UF_tabular_note_type, &note) == 0 && note != NULL_TAG;) {
        int type = 0, subtype = 0, sections = 0;
        UF_OBJ_ask_type_and_subtype(note, &type, &subtype);
        if (subtype != UF_tabular_note_subtype) continue;
        walk_tabular_cells(note);
        UF_TABNOT_ask_nm_sections(note, &sections);
        for (int i = 0; i < sections; ++i) {
            tag_t s = NULL_TAG, matrix = NULL_TAG;
            UF_TABNOT_ask_nth_section(note, i, &s);
            UF_TABNOT_section_prefs_t prefs;
            UF_TABNOT_ask_section_prefs(s, &prefs);
            double origin[3], length = 0, height = 0;
            UF_DRF_ask_origin(s, origin);
            UF_DRF_ask_annotation_text_box(s, origin, &length, &height);
            UF_CSYS_ask_matrix_of_object(s, &matrix);
            auto* table =
                dynamic_cast<NXOpen::Annotations::TableSection*>(NXOpen::NXObjectManager::Get(s));
            if (table == nullptr) __builtin_trap();
            NXOpen::Annotations::TableSectionBuilder* b =
                manager->TableSections()->CreateTableSectionBuilder(table);
            b->ColumnWidth();
            b->Style()->CellStyle()->TextAlignment();
            b->Destroy();
        }
    }
}

// Each dimension's PMI data through its builders (its callout's every parameter) and each hole
// package's builder with its depth expressions: a loaded part answers every question.
void walk_pmi_dimensions(NXOpen::Part* p)
{
    namespace A = NXOpen::Annotations;
    using Settings = A::HoleCalloutSettingsBuilder;
    for (tag_t o = NULL_TAG;
         UF_OBJ_cycle_objs_in_part(p->Tag(), UF_dimension_type, &o) == 0 && o != NULL_TAG;) {
        auto* d = dynamic_cast<A::Dimension*>(NXOpen::NXObjectManager::Get(o));
        if (d == nullptr) __builtin_trap();
        d->ReferenceDimensionFlag();
        d->ToleranceType();
        A::PmiRadialDimensionBuilder* b = p->Dimensions()->CreatePmiRadialDimensionBuilder(d);
        for (A::SelectNXObject* s : b->AssociatedObjects()->Nxobjects()->GetSelectObjectArray())
            s->Value();
        b->Measurement()->Method();
        Settings* settings = b->Style()->HoleCalloutSettings();
        for (Settings::Featuretype f : settings->GetListOfFeatures()) {
            const int n = static_cast<int>(settings->GetListOfParameters(f).size());
            for (int k = 0; k < n; ++k) {
                settings->GetNthParameterDisplay(f, k);
                settings->GetNthParameterPrefix(f, k);
                settings->GetNthParameterValue(f, k).GetUTF8Text();
                settings->GetNthParameterSuffix(f, k);
                settings->GetNthParameterStyle(f, k)->DimensionStyle()->UpperToleranceMetric();
            }
        }
        b->Destroy();
    }
    for (NXOpen::Features::Feature* f : p->Features()->GetFeatures()) {
        auto* h = dynamic_cast<NXOpen::Features::HolePackage*>(f);
        if (h == nullptr) continue;
        NXOpen::Features::HolePackageBuilder* b = p->Features()->CreateHolePackageBuilder(h);
        for (NXOpen::Expression* e :
             {b->ThreadedHoleDepth(), b->ThreadDepth(), b->DrillSizeHoleDepth()})
            if (e != nullptr) {
                e->Type();
                e->Value();
            }
        b->ThreadSize().GetUTF8Text();
        b->Destroy();
    }
}

void walk_all(tag_t part)
{
    try {
        if (auto* p = dynamic_cast<NXOpen::Part*>(NXOpen::NXObjectManager::Get(part))) {
            walk_tabular_notes(part, p->Annotations());
            walk_pmi_dimensions(p);
        }
    } catch (const NXOpen::NXException&) {
        __builtin_trap(); // a loaded note or dimension answers every question it was checked for
    }
    walk_gdt(part);
    walk_drafting(part);
    walk_sections(part);
    walk_section_lines_and_kanji(part);
    walk_patterns(part);
    walk(part);
    walk_datums(part);
    walk_pmis(part);
    walk_smart_instances(part);
    walk_settings(part);
    walk_models(part);
    walk_history(part);
    walk_curves(part);
    walk_assembly(part);
}

// The scratch folder of the parent part, made once: "<folder>/parent.prt" names "child.prt".
const std::string& scratch_folder()
{
    static std::string folder;
    if (!folder.empty()) return folder;
    char pattern[] = "/tmp/quillon_nx_part_fuzz_XXXXXX";
    if (mkdtemp(pattern) == nullptr) std::abort();
    folder = pattern;
    const std::string parent =
        "QPRT version=1\npart file_id=\"fuzz-parent\" units=1 tolerance=0.01 "
        "modified=0 next_id=2 objects=1\ncomponent id=1 file=\"child.prt\" "
        "refset=\"\" instance=\"C\" origin=0,0,0 matrix=1,0,0,0,1,0,0,0,1 "
        "layer=1 color=1 blank=0\n";
    std::FILE* f = std::fopen((folder + "/parent.prt").c_str(), "wb");
    if (f == nullptr || std::fwrite(parent.data(), 1, parent.size(), f) != parent.size())
        std::abort();
    std::fclose(f);
    std::atexit([] {
        std::remove((folder + "/parent.prt").c_str());
        std::remove((folder + "/child.prt").c_str());
        rmdir(folder.c_str());
    });
    return folder;
}

// The input as the parent's component: the parent opens; a child that does not load is listed.
void open_as_child(const uint8_t* data, size_t size)
{
    const std::string child = scratch_folder() + "/child.prt";
    std::FILE* f = std::fopen(child.c_str(), "wb");
    if (f == nullptr) return;
    const bool written = std::fwrite(data, 1, size, f) == size;
    std::fclose(f);
    if (!written) return;
    tag_t part = NULL_TAG;
    UF_PART_load_status_t status;
    if (UF_PART_open_quiet((scratch_folder() + "/parent.prt").c_str(), &part, &status) != 0)
        __builtin_trap(); // the parent opens whatever its child holds
    const bool child_loaded = UF_PART_is_loaded(child.c_str()) != NX_PART_NOT_LOADED;
    if (!child_loaded && (status.n_parts < 1 || status.statuses[0] == 0)) __builtin_trap();
    UF_PART_free_load_status(&status);
    walk_assembly(part);
    UF_PART_close_all();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Nx_Start_Options options;
    options.ignore_environment = true;
    if (nx_start(&options) != 0) return 0;
    UF_ASSEM_options_s assembly;
    UF_ASSEM_ask_assem_options(&assembly);
    assembly.load_components = 0; // no file is read for a component of the input
    UF_ASSEM_set_assem_options(&assembly);
    tag_t part = NULL_TAG;
    std::string message;
    const int status =
        nx_load_part_text(reinterpret_cast<const char*>(data), size, "fuzz.prt", &part, &message);
    if (status == 0)
        walk_all(part);
    else if (message.empty() || UF_PART_ask_display_part() != NULL_TAG)
        __builtin_trap(); // a refusal must say why and keep nothing
    UF_PART_close_all();
    assembly.load_components = 1;
    UF_ASSEM_set_assem_options(&assembly);
    open_as_child(data, size);
    nx_stop();
    if (nx_allocated_count() != 0) __builtin_trap(); // every handle went back through UF_free
    return 0;
}
