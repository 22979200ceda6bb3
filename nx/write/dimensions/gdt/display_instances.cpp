#include "nx/write/dimensions/gdt/display_instances.h"

#include <cmath>

#include "gco/store/records.h"
#include "geometry/curves/curve_inversion.h"
#include "maths/vecmath.h"
#include "nx/write/drafting/slot_records.h"
#include "nx/write/entities/wireframe.h"
#include "nx/write/settings/nx_write_environment.h"
#include "nx/write/utilities/nx_failure_text.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_gdt.h"
#include "platform/nx/nx_uf_reading.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

// Farther than any edge of a model: the first edge that projects at all beats it.
constexpr double NO_EDGE_YET = 1.0e6;
// The session's instance display setting the instances are made with.
constexpr int INSTANCE_DISPLAY_ON = 1;

void fail_write()
{
    run_status.write_status = RUN_STATUS_FAILED;
}

// How far an axis of the text's plane may be from unit length.
constexpr double AXIS_LENGTH_TOL = 1e-6;

// Axes of unit length: a text block made without its plane has none (an all-zero orient), and
// would put everything at the world origin.
bool has_plane(const Mat3& m)
{
    for (int c = 0; c < 3; ++c) {
        const double length =
            std::sqrt(m.m[0][c] * m.m[0][c] + m.m[1][c] * m.m[1][c] + m.m[2][c] * m.m[2][c]);
        if (!(std::fabs(length - 1) <= AXIS_LENGTH_TOL)) return false;
    }
    return true;
}

// The text block that places the annotation: its plane and origin; null when it has none.
const Gco_char_block2* plane_text(const GCO_Dimension2* a)
{
    if (a == nullptr || a->ntext < 1 || a->text == nullptr || a->text[0] == nullptr) return nullptr;
    return has_plane(a->text[0]->orient) ? a->text[0] : nullptr;
}

GCO_Dim2_Term_Symbol* first_symbol(const GCO_Dimension2* a)
{
    if (a == nullptr || a->nsymbols < 1 || a->term_symbols == nullptr) return nullptr;
    return a->term_symbols[0];
}

Vec3 in_model(const Mat3& m, const Vec3& p)
{
    Vec3 out{};
    mat3_apply(m, p, &out);
    return out;
}

Vec3 in_plane(const Mat3& m, const Vec3& p)
{
    Vec3 out = p;
    vec_mat3_multiply(&out, m); // Mᵀ·p: the axes are orthonormal
    return out;
}

// ---- the temporary WCS

// The annotation's plane as the WCS while the instance is made: the caller's WCS back and the
// coordinate system (with its matrix object) gone on every way out, failures reported.
class Text_Wcs {
public:
    Text_Wcs() = default;
    Text_Wcs(const Text_Wcs&) = delete;
    Text_Wcs& operator=(const Text_Wcs&) = delete;
    ~Text_Wcs() { leave(); }

    // 0 with the plane the WCS, or the WCS as it was when the coordinate system could not be
    // made or set (the instance is still made); -1 when the WCS cannot be read.
    int enter(const Gco_char_block2* text, int annotation);
    void leave();

private:
    tag_t csys_ = NULL_TAG;
    tag_t saved_ = NULL_TAG;
    bool changed_ = false;
};

bool delete_csys_object(tag_t object)
{
    const int status = UF_OBJ_delete_object(object);
    if (status == 0) return true;
    print_error_message("Error %d deleting coordinate system UG tag %d \n", status,
                        static_cast<int>(object));
    fail_write();
    return false;
}

int Text_Wcs::enter(const Gco_char_block2* text, int annotation)
{
    if (create_text_csys_ug(text, &csys_) != 0) {
        csys_ = NULL_TAG;
        return 0;
    }
    int status = UF_CSYS_ask_wcs(&saved_);
    if (status != 0) {
        print_info_message("Error %d asking WCS - %s \n", status,
                           nx_fail_text_or_unknown(status).c_str());
        fail_write();
        return -1; // the destructor takes the unused coordinate system away
    }
    print_info_message("Change to dim2 id %d WCS\n", annotation);
    status = UF_CSYS_set_wcs(csys_);
    if (status != 0) {
        print_error_message("Error %d setting WCS - %s \n", status,
                            nx_fail_text_or_unknown(status).c_str());
        fail_write();
        return 0;
    }
    changed_ = true;
    return 0;
}

void Text_Wcs::leave()
{
    if (changed_) {
        changed_ = false;
        const int status = UF_CSYS_set_wcs(saved_);
        if (status != 0) {
            // Still the WCS: deleting it would leave the part without one.
            print_error_message("Error %d resetting WCS - %s \n", status,
                                nx_fail_text_or_unknown(status).c_str());
            fail_write();
            csys_ = NULL_TAG;
            return;
        }
    }
    if (csys_ == NULL_TAG) return;
    const tag_t csys = csys_;
    csys_ = NULL_TAG;
    // Its matrix is an object of its own: it goes too, or every instance leaves one.
    tag_t matrix = NULL_TAG;
    if (UF_CSYS_ask_matrix_of_object(csys, &matrix) != 0) matrix = NULL_TAG;
    if (!delete_csys_object(csys)) return;
    if (matrix != NULL_TAG && !delete_csys_object(matrix)) return;
    print_info_message("Csys restored to original and dim2 csys deleted\n");
}

// ---- diagnostics

void print_object_kind(tag_t object, int instance_type)
{
    int count = 0;
    int* types = nullptr;
    int status = UF_GDT_ask_tolerance_types(object, &count, &types);
    if (status == 0) {
        print_info_message("%d feature types ", count);
        for (int k = 0; k < count && types != nullptr; ++k) print_info_message(": %d ", types[k]);
        print_info_message(" \n");
        print_info_message("Instance type requested %d\n", instance_type);
        UF_free(types);
        return;
    }
    print_info_message("Ask tol types returns %d\n", status);
    print_info_message("Error %d asking tol types - %s \n", status,
                       nx_fail_text_or_unknown(status).c_str());
    int feature_type = 0;
    status = UF_GDT_ask_feature_type(object, &feature_type);
    if (status == 0) {
        print_info_message("Feature type %d\n", feature_type);
        return;
    }
    print_info_message("Ask feature type returns %d\n", status);
    print_info_message("Error %d asking feature type - %s \n", status,
                       nx_fail_text_or_unknown(status).c_str());
}

void print_entity_kind(const char* what, tag_t object)
{
    int type = 0, subtype = 0;
    if (UF_OBJ_ask_type_and_subtype(object, &type, &subtype) != 0) type = subtype = 0;
    print_info_message("%s %d ptype %d stype %d\n", what, static_cast<int>(object), type, subtype);
}

struct Instance_Place {
    tag_t view = NULL_TAG;
    double origin[3] = {0, 0, 0};
    double attach_point[3] = {0, 0, 0};
};

void print_place(const Instance_Place& p, tag_t object, tag_t attach)
{
    char name[UF_OBJ_NAME_BUFSIZE] = "";
    if (p.view == NULL_TAG || UF_OBJ_ask_name(p.view, name) != 0) name[0] = '\0';
    print_info_message("Work View %d name %s\n", static_cast<int>(p.view), name);
    print_entity_kind("PMI Entity", object);
    print_entity_kind("Attach Point Entity", attach);
    print_info_message("Attach point %f, %f, %f\n", p.attach_point[0], p.attach_point[1],
                       p.attach_point[2]);
    print_info_message("Origin point %f, %f, %f\n", p.origin[0], p.origin[1], p.origin[2]);
    print_info_message("View tag %d\n", static_cast<int>(p.view));
    print_info_message("att tag %d\n", static_cast<int>(attach));
}

// ---- the place of the instance

// The point of the attach object nearest to the text origin (model coordinates), false when the
// object cannot be evaluated.
bool closest_point_of(tag_t attach, const Vec3& origin, double closest[3])
{
    UF_EVAL_p_t evaluator = nullptr;
    if (UF_EVAL_initialize(attach, &evaluator) != 0) return false;
    const double from[3] = {origin.x, origin.y, origin.z};
    double parameter = 0;
    const int status = UF_EVAL_evaluate_closest_point(evaluator, from, &parameter, closest);
    UF_EVAL_free(evaluator);
    return status == 0;
}

// NX takes both points in model coordinates: the text origin and the leader's anchor are plane
// coordinates (M·p), the closest point of the attach object already is one, so it goes as it is
// (turning it by M again would place the anchor off the object for any plane but the world's).
Instance_Place instance_place(const GCO_Dimension2* a, const Gco_char_block2* text, tag_t attach)
{
    Instance_Place p;
    const Vec3 origin = in_model(text->orient, text->origin);
    Vec3 anchor = origin;
    if (const GCO_Dim2_Term_Symbol* s = first_symbol(a); s != nullptr) {
        anchor = in_model(text->orient, {s->position.x, s->position.y, text->origin.z});
    } else if (double closest[3]; closest_point_of(attach, origin, closest)) {
        anchor = {closest[0], closest[1], closest[2]};
    }
    for (int k = 0; k < 3; ++k) {
        p.origin[k] = origin[k];
        p.attach_point[k] = anchor[k];
    }
    if (UF_VIEW_ask_work_view(&p.view) != 0) p.view = NULL_TAG;
    return p;
}

// The instance in the current WCS: its tag, or -1 after the failure line.
int make_instance(int instance_type, tag_t object, tag_t attach, const Instance_Place& p)
{
    int display = 0;
    const int asked = UF_GDT_ask_instance_display_information(&display);
    if (asked != 0) display = 0;
    print_info_message("Instance display information %d\n", display);
    print_info_message("Set Instance display information returns %d\n",
                       UF_GDT_set_instance_display_information(INSTANCE_DISPLAY_ON));
    print_info_message("Create instance for p_tag %d\n", static_cast<int>(object));
    tag_t instance = NULL_TAG;
    const int status = UF_GDT_create_instance(instance_type, object, p.view, attach, p.origin,
                                              p.attach_point, &instance);
    print_info_message("Create instance returns %d inst_tag %d\n", status,
                       static_cast<int>(instance));
    if (status == 0 && instance != NULL_TAG) return static_cast<int>(instance);
    report_uf_failure("calling UF_GDT_create_instance", status);
    // A display that was asked for and is missing: the write is not complete.
    fail_write();
    return -1;
}

// The first entry of the face that names an edge of the block.
int first_face_edge(GCO_Data* slots, int count, const GCO_Face* face)
{
    if (face->edgeptr == nullptr) return -1;
    const size_t n = face_entry_count(face);
    for (size_t k = 0; k < n; ++k) {
        const int id = face->edgeptr[k];
        if (id > 0 && slot_record<GCO_Edge>(slots, count, id, GCO_EDGE) != nullptr) return id;
    }
    return -1;
}

// The distance of the point from the edge's curve and its foot: false when the edge has no NX
// tag or its curve cannot be projected onto.
bool project_to_edge(GCO_Data* slots, int count, int id, const Vec3& point, Vec3* foot,
                     double* distance)
{
    const auto* edge = slot_record<GCO_Edge>(slots, count, id, GCO_EDGE);
    if (edge == nullptr || slots[id].tg_id <= 0) return false;
    if (edge->curvid < 0 || edge->curvid >= count) return false;
    const double q[3] = {point.x, point.y, point.z};
    double at[3] = {0, 0, 0}, t = 0;
    if (project_point_to_curve(slots, edge->curvid, q, at, &t, distance) != 0) return false;
    *foot = {at[0], at[1], at[2]};
    return true;
}

} // namespace

int create_text_csys_ug(const Gco_char_block2* text, tag_t* csys)
{
    *csys = NULL_TAG;
    if (text == nullptr) return -1;
    const double origin[3] = {0, 0, 0};
    print_info_message("Csys origin %f, %f, %f\n", origin[0], origin[1], origin[2]);
    return create_csys_ug(origin, text->orient, csys) == 0 ? 0 : -1;
}

int create_gdt_display_instance_ug(GCO_Data* slots, int count, int annotation, tag_t attach,
                                   tag_t object, int instance_type)
{
    if (!nx_write_environment.create_display_instance) return 0;
    print_object_kind(object, instance_type);
    const auto* a = slot_record<GCO_Dimension2>(slots, count, annotation, GCO_DIMENSION2);
    const Gco_char_block2* text = plane_text(a);
    if (text == nullptr) {
        print_error_message("Error - No text plane to place the display instance of dim2 id %d\n",
                            annotation);
        fail_write();
        return -1;
    }
    Text_Wcs wcs;
    if (wcs.enter(text, annotation) != 0) return -1;
    const Instance_Place place = instance_place(a, text, attach);
    print_place(place, object, attach);
    return make_instance(instance_type, object, attach, place);
}

int find_nearest_face_edge(GCO_Data* slots, int count, int face, int annotation, int* edge)
{
    auto* a = slot_record<GCO_Dimension2>(slots, count, annotation, GCO_DIMENSION2);
    const auto* f = slot_record<GCO_Face>(slots, count, face, GCO_FACE);
    if (a == nullptr || f == nullptr) return -1;
    GCO_Dim2_Term_Symbol* symbol = first_symbol(a);
    const Gco_char_block2* text = plane_text(a);
    if (symbol == nullptr && a->dim_type != DIM2_DATUM_FEATURE) {
        // Without a leader only a datum feature's text says where it points: any edge will do.
        const int first = first_face_edge(slots, count, f);
        if (first < 0) return -1;
        *edge = first;
        return 0;
    }
    if (text == nullptr || f->edgeptr == nullptr) return -1;
    const Vec3 anchor = symbol != nullptr
                            ? Vec3{symbol->position.x, symbol->position.y, text->origin.z}
                            : text->origin;
    const Vec3 point = in_model(text->orient, anchor);
    double best = NO_EDGE_YET;
    int found = -1;
    const size_t n = face_entry_count(f);
    for (size_t k = 0; k < n; ++k) {
        const int id = f->edgeptr[k];
        Vec3 foot{};
        double distance = 0;
        if (id <= 0 || !project_to_edge(slots, count, id, point, &foot, &distance)) continue;
        if (distance >= best) continue;
        best = distance;
        found = id;
        const Vec3 on_plane = in_plane(text->orient, foot);
        if (symbol != nullptr) symbol->position = {on_plane.x, on_plane.y};
    }
    if (found < 0) return -1;
    *edge = found;
    return 0;
}
