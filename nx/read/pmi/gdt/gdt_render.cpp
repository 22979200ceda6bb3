// A GD&T display instance as NX draws it: each text object stroked into a dimension2 entity of
// its own (ordered top to bottom, left to right when PMI attributes are asked for), the
// instance's curves laid on the first.
#include <cmath>
#include <utility>
#include <vector>

#include "addin/options/addin_settings.h"
#include "gco/drafting/dim2_helpers.h"
#include "gco/store/attributes.h"
#include "gco/store/curve_records.h"
#include "gco/store/drafting_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/relations.h"
#include "gco/store/tables/create_modes.h"
#include "gco/store/tables/drafting_codes.h"
#include "geometry/analysis/dimension2_graphics.h"
#include "maths/vecmath.h"
#include "nx/read/display_props.h"
#include "nx/read/notes/gdt_display_readers.h"
#include "nx/read/pmi/gdt/gdt_render.h"
#include "nx/read/pmi/gdt/gdt_slots.h"
#include "nx/read/pmi/gdt/gdt_stroke.h"
#include "nx/read/pmi/pmi_readers.h"
#include "nx/read/reader_state.h"
#include "nx/read/wireframe.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_crosshatch.h"
#include "platform/nx/nx_uf_gdt.h"
#include "platform/nx/nx_uf_labels.h"
#include "runtime/interrupts.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

constexpr int kRenderLayer = 1;
constexpr double kOffPlane = 1.0;     // a line start further off the plane is no plane line
constexpr double kMirrorTol = 1e-5;   // ... unless it lies on the plane's mirror image
constexpr double kParallelTol = 1e-4; // arc normal against the plane normal
constexpr double kSameRowTol = 1e-6;  // texts at one height
constexpr int kMatrixValues = 9;

// ---- curves

struct Curve_Plane {
    Mat3 m;          // the first text block's orient
    double origin_z; // its origin's depth
};

Dim2_Graphic_Style style_of(tag_t curve, int* status)
{
    UF_OBJ_disp_props_t props;
    *status = UF_OBJ_ask_display_properties(curve, &props);
    Dim2_Graphic_Style s;
    if (report_uf_failure("UF_OBJ_ask_display_properties", *status) != 0) return s;
    s.colour = ug_colour_to_rgb(props.color);
    s.line_font = props.font;
    s.line_density = LINE_DENSITY_NORMAL;
    s.line_width = static_cast<double>(props.line_width);
    return s;
}

bool append_entry(GCO_Dimension2* d, int sub_type, const Dim2_Graphic_Style& style,
                  GCO_Dim2_Graphics** entry)
{
    *entry = append_dim2_graphic(d, DIM2_ROLE_RENDER, sub_type, style);
    if (*entry != nullptr) return true;
    print_error_message("ERROR : no memory for GDT render graphic - curve dropped\n");
    run_status.read_status = RUN_STATUS_FAILED;
    return false;
}

void log_curve_matrix(tag_t curve)
{
    tag_t matrix = NULL_TAG;
    double v[kMatrixValues];
    if (UF_CSYS_ask_matrix_of_object(curve, &matrix) != 0) {
        print_debug_message("Failure to get matrix of object\n");
    } else if (UF_CSYS_ask_matrix_values(matrix, v) != 0) {
        print_debug_message("Failure to read matrix values\n");
    } else {
        print_debug_message("Matrix %f, %f, %f\n,       %f, %f, %f\n,       %f, %f, %f\n", v[0],
                            v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8]);
    }
}

int add_line(GCO_Dimension2* d, const Curve_Plane& p, tag_t curve)
{
    UF_CURVE_line_t line;
    int status = UF_CURVE_ask_line_data(curve, &line);
    if (report_uf_failure("UF_CURVE_ask_line_data", status) != 0) return status;
    Vec3 a{line.start_point[0], line.start_point[1], line.start_point[2]};
    Vec3 b{line.end_point[0], line.end_point[1], line.end_point[2]};
    print_debug_message("line start/end pts (%f %f %f) (%f %f %f)\n", a.x, a.y, a.z, b.x, b.y, b.z);
    vec_mat3_multiply(&a, p.m);
    vec_mat3_multiply(&b, p.m);
    print_debug_message("Re-oriented line start/end pts (%f %f %f) (%f %f %f)\n", a.x, a.y, a.z,
                        b.x, b.y, b.z);
    bool keep = true;
    if (std::fabs(a.z - p.origin_z) > kOffPlane) {
        keep = std::fabs(a.z + p.origin_z) < kMirrorTol;
        if (keep) {
            print_debug_message("Re-oriented line values inconsistent with previous plane\n");
            a = Vec3{a.x, -a.y, -a.z};
            b = Vec3{b.x, -b.y, -b.z};
        }
    }
    log_curve_matrix(curve);
    if (!keep) return status;
    const Dim2_Graphic_Style style = style_of(curve, &status);
    GCO_Dim2_Graphics* g = nullptr;
    if (append_entry(d, DIM2_GEOM_LINE, style, &g))
        g->dim_graphics.dim_line = Dim2_Line{{a.x, a.y}, {b.x, b.y}};
    return status;
}

// An arc in no plane parallel to the annotation's: a conic the entry holds; one that cannot be
// made stays an arc entry as NX gives it.
int add_conic(GCO_Dimension2* d, const UF_CURVE_arc_t& arc, const double matrix[9], tag_t curve)
{
    void* conic = nullptr;
    int status = 0;
    const Dim2_Graphic_Style style = style_of(curve, &status);
    const bool made = dr_ug_arc(arc.start_angle, arc.end_angle, arc.arc_center, arc.radius, matrix,
                                &conic) == 0 &&
                      conic != nullptr;
    GCO_Dim2_Graphics* g = nullptr;
    if (!append_entry(d, made ? DIM2_GEOM_CONIC : DIM2_GEOM_ARC, style, &g)) {
        if (made) free_conic(reinterpret_cast<GCO_Conic**>(&conic));
        return status;
    }
    if (made)
        gdt_hold_render_conic(g, static_cast<GCO_Conic*>(conic));
    else
        g->dim_graphics.dim_arc = Dim2_Arc{
            {arc.arc_center[0], arc.arc_center[1]}, arc.radius, arc.start_angle, arc.end_angle};
    return status;
}

// Row 0 of the arc's matrix (its x axis) against column col of the plane's orient.
double plane_dot(const double a[9], int col, const Mat3& m)
{
    return a[0] * m.m[0][col] + a[1] * m.m[1][col] + a[2] * m.m[2][col];
}

double in_plane(const Vec3& p, const Mat3& m, int col)
{
    return p.x * m.m[0][col] + p.y * m.m[1][col] + p.z * m.m[2][col];
}

int add_arc(GCO_Dimension2* d, const Curve_Plane& p, tag_t curve)
{
    UF_CURVE_arc_t arc;
    int status = UF_CURVE_ask_arc_data(curve, &arc);
    if (report_uf_failure("UF_CURVE_ask_arc_data", status) != 0) return status;
    print_debug_message("arc centre (%f %f %f) radius (%f) start/end angle (%f %f)\n",
                        arc.arc_center[0], arc.arc_center[1], arc.arc_center[2], arc.radius,
                        arc.start_angle, arc.end_angle);
    // Without NX's matrix the arc is taken in the world's XY plane.
    double a[kMatrixValues] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    report_uf_failure("UF_CSYS_ask_matrix_values", UF_CSYS_ask_matrix_values(arc.matrix_tag, a));
    const double dot = p.m.m[0][2] * a[6] + p.m.m[1][2] * a[7] + p.m.m[2][2] * a[8];
    const bool same = std::fabs(dot - 1.0) < kParallelTol;
    if (!same && std::fabs(dot + 1.0) >= kParallelTol) return add_conic(d, arc, a, curve);
    // NX gives the centre in the arc's own frame: taken into model space, then into the plane;
    // the angles turn by the arc's x axis in the plane, and run the other way when it faces back.
    const Vec3 c{arc.arc_center[0], arc.arc_center[1], arc.arc_center[2]};
    const Vec3 centre{c.x * a[0] + c.y * a[3] + c.z * a[6], c.x * a[1] + c.y * a[4] + c.z * a[7],
                      c.x * a[2] + c.y * a[5] + c.z * a[8]};
    const double turn = std::atan2(plane_dot(a, 1, p.m), plane_dot(a, 0, p.m));
    const double start = same ? arc.start_angle + turn : turn - arc.end_angle;
    const double end = same ? arc.end_angle + turn : turn - arc.start_angle;
    const Dim2_Graphic_Style style = style_of(curve, &status);
    GCO_Dim2_Graphics* g = nullptr;
    if (append_entry(d, DIM2_GEOM_ARC, style, &g))
        g->dim_graphics.dim_arc =
            Dim2_Arc{{in_plane(centre, p.m, 0), in_plane(centre, p.m, 1)}, arc.radius, start, end};
    return status;
}

} // namespace

int add_gdt_curve_annotations(GCO_Data* slots, int gco_id, int ncurves, const tag_t* curves)
{
    GCO_Dimension2* d = gdt_dimension2_at(slots, gco_id);
    if (d == nullptr || d->ntext < 1 || d->text == nullptr || d->text[0] == nullptr) {
        // No plane to lay the curves in: they are lost.
        print_error_message("ERROR : gco id %d has no annotation plane - %d GDT curves dropped\n",
                            gco_id, ncurves);
        run_status.read_status = RUN_STATUS_FAILED;
        return -1;
    }
    const Curve_Plane plane{d->text[0]->orient, d->text[0]->origin.z};
    int status = 0;
    for (int k = 0; curves != nullptr && k < ncurves; ++k) {
        int type = 0, subtype = 0;
        status = UF_OBJ_ask_type_and_subtype(curves[k], &type, &subtype);
        if (report_uf_failure("UF_OBJ_ask_type_and_subtype", status) != 0) continue;
        print_debug_message("Curve annot %d of type %d %d\n", k, type, subtype);
        if (type == UF_line_type)
            status = add_line(d, plane, curves[k]);
        else if (type == UF_circle_type)
            status = add_arc(d, plane, curves[k]);
        else
            print_debug_message("Unsupported curve type %d\n", type);
    }
    return status;
}

namespace {

// ---- texts

struct Text {
    tag_t tag;
    double origin[3];
};

void log_texts(const std::vector<Text>& texts)
{
    for (std::size_t k = 0; k < texts.size(); ++k)
        print_debug_message("INFO : text_annot[%d] = %d, org (%f %f %f)\n", static_cast<int>(k),
                            static_cast<int>(texts[k].tag), texts[k].origin[0], texts[k].origin[1],
                            texts[k].origin[2]);
}

// Top to bottom: at each place the highest of it and those after it, the first met on a tie.
bool order_by_y(std::vector<Text>& t, std::size_t n)
{
    bool moved = false;
    for (std::size_t i = 0; i + 1 < n; ++i) {
        std::size_t best = i;
        for (std::size_t j = i + 1; j < n; ++j)
            if (t[j].origin[1] > t[best].origin[1]) best = j;
        if (best == i) continue;
        std::swap(t[i], t[best]);
        print_debug_message("INFO : Re-ordering GDT texts for y coord\n");
        moved = true;
    }
    return moved;
}

// Along each row: the leftmost of those after a place at its height, when left of it.
bool order_by_x(std::vector<Text>& t, std::size_t n)
{
    bool moved = false;
    for (std::size_t i = 0; i + 1 < n; ++i) {
        std::size_t best = i;
        for (std::size_t j = i + 1; j < n; ++j)
            if (std::fabs(t[j].origin[1] - t[i].origin[1]) <= kSameRowTol &&
                t[j].origin[0] < t[best].origin[0])
                best = j;
        if (best == i) continue;
        std::swap(t[i], t[best]);
        print_debug_message("INFO : Re-ordering GDT texts for x coord\n");
        moved = true;
    }
    return moved;
}

// The texts whose origins NX gives ordered; those from the first it cannot give on stay after
// them in NX's order.
void order_texts(std::vector<Text>& texts)
{
    std::size_t known = 0;
    for (Text& t : texts) {
        if (ask_drafting_object_origin_ug(t.tag, t.origin) != 0) break;
        print_debug_message("INFO : text %d tag %d has org (%f, %f %f)\n", static_cast<int>(known),
                            static_cast<int>(t.tag), t.origin[0], t.origin[1], t.origin[2]);
        ++known;
    }
    if (order_by_y(texts, known)) log_texts(texts);
    if (order_by_x(texts, known)) log_texts(texts);
}

void log_xhatch(tag_t text)
{
    print_debug_message("render_display_instance xhatch found\n");
    double distance = 0, angle = 0;
    if (UF_GDT_ask_target_area_xhatch(text, &distance, &angle) == 0)
        print_debug_message("     xhatch dist %f angle %f\n", distance, angle);
    else
        print_debug_message("     xhatch ask target area xhatch failed\n");
    UF_GDT_target_dia_s* dia = nullptr;
    if (UF_GDT_ask_target_dia_parms(text, &dia) == 0)
        print_debug_message("     xhatch dia area call successful\n");
    else
        print_debug_message("     xhatch dia area call failed\n");
    UF_GDT_free(UF_GDT_TARGET_DIA_KIND, dia);
}

struct Kept_Text {
    tag_t tag;
    int type;
    int subtype;
};

bool is_text_object(int type, int subtype)
{
    return type == UF_dimension_type ||
           (type == UF_drafting_entity_type &&
            (subtype == UF_draft_note_subtype || subtype == UF_draft_label_subtype ||
             subtype == UF_draft_gdt_subtype));
}

std::vector<Kept_Text> kept_texts(const std::vector<Text>& texts)
{
    std::vector<Kept_Text> kept;
    for (std::size_t k = 0; k < texts.size(); ++k) {
        int type = 0, subtype = 0;
        UF_OBJ_ask_type_and_subtype(texts[k].tag, &type, &subtype);
        if (is_text_object(type, subtype)) {
            print_debug_message("INFO : text %d tag %d is type, subtype (%d, %d)\n",
                                static_cast<int>(k), static_cast<int>(texts[k].tag), type, subtype);
            kept.push_back(Kept_Text{texts[k].tag, type, subtype});
        } else if (type == UF_drafting_entity_type && subtype == UF_draft_crosshatch_subtype) {
            log_xhatch(texts[k].tag);
        } else {
            print_debug_message("render_display_instance type %d sub type %d not supported\n", type,
                                subtype);
        }
    }
    return kept;
}

} // namespace

namespace {

struct Render {
    tag_t instance;
    GCO_Data* slots;
    int* gco_id;
    int ncurves;
    const tag_t* curves;
    bool pmi_attr;
};

// The stroked slot made an entity of the instance's text: a render header, no relations, the
// text's tag; the PMI polyline attributes, or none.
bool finish_slot(const Render& r, const Kept_Text& t, int n, bool first)
{
    GCO_Data& s = r.slots[n];
    GCO_Header* h = create_entity_header(GCO_HEADER_FULL, GCO_DIMENSION2, kRenderLayer,
                                         GCO_REALM_MODEL, DRAFT_YES, DRAFT_YES, DRAFT_USAGE_NORMAL);
    if (check_alloc(h, "util_gdt_display_instance") != 0) return false;
    if (s.header != nullptr) free_entity_header(&s.header);
    s.header = h;
    if (s.relations != nullptr) free_relations(&s.relations);
    s.he_id = static_cast<int>(t.tag);
    if (first && r.ncurves > 0) add_gdt_curve_annotations(r.slots, n, r.ncurves, r.curves);
    if (r.pmi_attr)
        add_pmi_polyline_attributes(static_cast<int>(t.tag), r.slots, n);
    else if (s.attributes != nullptr)
        free_attributes(&s.attributes);
    return true;
}

// Past the stroked slot and the members its reader left the counter on.
void step_past(const Render& r, int n)
{
    int& id = *r.gco_id;
    if (id <= n)
        id = n + 1;
    else if (id < nx_reader_state.initial_capacity && r.slots[id].header != nullptr)
        ++id;
}

// One text stroked into the slot at the entity index: the reader's status, -1 when memory ran
// out or the block is full.
int render_text(const Render& r, const Kept_Text& t, bool first)
{
    if (!gdt_slot_in_block(*r.gco_id, "display instance text", r.instance)) return -1;
    const int n = *r.gco_id;
    const int status =
        t.type == UF_dimension_type
            ? nx_pmi_readers.dimension2_stroke(t.tag, t.subtype, r.slots, r.gco_id)
            : nx_pmi_readers.drafting_aid2_stroke(t.tag, t.subtype, r.slots, r.gco_id);
    if (status != 0) return status;
    if (!finish_slot(r, t, n, first)) return -1;
    step_past(r, n);
    return 0;
}

} // namespace

int util_gdt_render_display_instance(tag_t instance, GCO_Data* slots, int* gco_id)
{
    if (slots == nullptr || gco_id == nullptr) return -1;
    int ncurves = 0, ntexts = 0;
    tag_t *curves = nullptr, *texts = nullptr;
    const int asked = UF_GDT_ask_tags(instance, &ncurves, &curves, &ntexts, &texts);
    if (report_uf_failure("UF_GDT_ask_tags", asked) != 0) return asked;
    if (curves == nullptr) ncurves = 0;
    if (texts == nullptr) ntexts = 0;
    print_debug_message("UF_GDT_ask_tags (util_gdt_render_display_instance) for tag %d returns %d "
                        "curves, %d texts\n",
                        static_cast<int>(instance), ncurves, ntexts);
    std::vector<Text> list;
    for (int k = 0; k < ntexts; ++k) list.push_back(Text{texts[k], {0, 0, 0}});
    const bool pmi_attr = addin_options.view.pmi_attr != 0;
    if (pmi_attr && list.size() >= 2) order_texts(list);
    const std::vector<Kept_Text> kept = kept_texts(list);
    const Render r{instance, slots, gco_id, ncurves, curves, pmi_attr};
    int status = 0;
    // The curves go with the first text stroked: a first text its reader refused would lose them.
    bool curves_laid = false;
    for (std::size_t i = 0; i < kept.size() && status != -1; ++i) {
        status = render_text(r, kept[i], !curves_laid);
        curves_laid = curves_laid || status == 0;
    }
    UF_free(curves);
    UF_free(texts);
    return status;
}
