// read_lightweight_section_view: a PMI lightweight section on its model view's
// slot (clip planes, corner points, section curves and their extents) and, with
// trim_section_bodies, the bodies it cuts read back in place of the solids they
// replace in the view.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "addin/options/addin_settings.h"
#include "gco/attributes/named_attributes.h"
#include "gco/attributes/transform_attributes.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/tables/entity_types.h"
#include "nx/read/curve_entities.h"
#include "nx/read/model_views/model_view_sections.h"
#include "nx/read/model_views/section_bodies.h"
#include "nx/read/model_views/section_planes.h"
#include "nx/read/model_views/view_slots.h"
#include "nx/read/reader_environment.h"
#include "nx/read/views/view_visibility.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_open.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_assemblies.h"
#include "platform/nx/nx_uf_reading.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

using Section_Builder = NXOpen::Annotations::LightweightSectionBuilder;

constexpr const char* ROUTINE = "read_lightweight_section_view";
// A box is described by three near planes, one per axis, and the thickness read with each gives
// its far side. One-plane and two-plane sections use planes[0] alone.
constexpr int BOX_PLANES = 3;

// The kind steers the later stages: a box walks three planes and gets no corner or extent rows,
// two planes and a box get a slab thickness, and one plane has no far side.
enum Section_Kind { SECTION_ONE_PLANE, SECTION_TWO_PLANES, SECTION_BOX };

// What the stages gather, in the order the steps fill it.
struct Light_Read {
    tag_t view = NULL_TAG;
    int view_slot = 0;
    GCO_Data* slots = nullptr;
    int* counter = nullptr;
    // Gates the corner, datum origin and extent rows; the clip plane rows and the body cut do not
    // depend on it.
    bool clip_shown = false;
    int type = 0; // the builder's Type
    Section_Kind kind = SECTION_ONE_PLANE;
    // Set for two planes and for a one-plane section with slice clipping. It holds back the clip
    // rows that read_plane would otherwise write, and is passed on to the plane cut.
    bool slice = false;
    double datum_origin[3] = {};
    double corners[SECTION_CORNER_POINT_VALUES] = {};
    bool show_cap = false;
    int cap_colour = 0;
    // Stays 0 until a body of the display part or a target is matched to a B-rep slot; the last
    // match wins.
    int layer = 0;
    // Parallel to target_ids: entry i of both is the same body. Always push to both, because
    // targets_of passes one count for the two arrays.
    std::vector<tag_t> target_tags;
    // The slot index of each target, or -1 when no B-rep slot was read from the body or its
    // prototype.
    std::vector<int> target_ids;
    Section_Plane planes[BOX_PLANES];
    // Kept apart from origin and normal because read_slab reverses N. A two-plane section with N
    // (0,0,1) keeps (0,0,1) here for the cut, while normal becomes (0,0,-1) for the clip rows.
    double first_origin[3] = {}; // the first plane as the builder gives it
    double first_normal[3] = {};
    double origin[3] = {}; // O and N as they stand after the plane walk (N reversed for slabs)
    double normal[3] = {};
    // Tags copied out of the builder, since read_curves runs after the builder has been destroyed.
    std::vector<tag_t> curves;
};

// Ends the builder whatever happens after it was made.
struct Builder_End {
    // Owned: the destructor destroys it, so a copy of this struct would destroy the same builder
    // twice.
    NXOpen::Builder* builder = nullptr;
    ~Builder_End()
    {
        if (builder != nullptr) builder->Destroy();
    }
};

void set3(double out[3], double x, double y, double z)
{
    out[0] = x;
    out[1] = y;
    out[2] = z;
}

// Open solids count as well here, so a target can match a slot that blank_solids, which tests for
// GCO_BREP alone, never hides.
bool is_brep_slot(const GCO_Data& slot)
{
    return slot.header != nullptr &&
           (slot.header->entity_type == GCO_BREP || slot.header->entity_type == GCO_OPEN_SOLID);
}

int view_tag_of(const Light_Read& r)
{
    return static_cast<int>(r.view);
}

void add_vector(const Light_Read& r, const char* name, const double v[3])
{
    // The origin and the normal share one attribute code; the name tells the two rows apart.
    add_named_double_array_attribute(r.slots, r.view_slot, GCO_ATTR_VIEW_VECTOR_CODE, name, 3, v);
}

// The clip plane rows from O and N; O moved by the adjustment when adjusted.
void add_clip_pair(const Light_Read& r, const double origin[3], const double normal[3],
                   bool adjusted)
{
    double at[3];
    // The offset needs both the caller's consent and the option. Callers pass true where no cut
    // was tried and false for the clip rows written after a cut that appended nothing.
    adjusted_clip_origin(origin, normal, adjusted && addin_options.view.xsec_org_adjust != 0,
                         addin_options.view.xsec_org_offset, section_unit_factor(), at);
    add_vector(r, GCO_VIEW_CLIP_PLANE_ORG, at);
    add_vector(r, GCO_VIEW_CLIP_PLANE_NORM, normal);
}

// --- the builder's kind, datum plane, cap

void report_section_box(Section_Builder* b)
{
    // Everything below serves the trace, so the extra builder queries are skipped unless debugging
    // is on.
    if (!nx_read_debugging()) return;
    NXOpen::Point3d lo, hi;
    b->GetBoundingBox(&lo, &hi);
    print_debug_message("INFO : Bounding Box points\n");
    print_debug_message("INFO : min (%f %f %f)\n", lo.X, lo.Y, lo.Z);
    print_debug_message("INFO : max (%f %f %f)\n", hi.X, hi.Y, hi.Z);
    const std::vector<NXOpen::NXObject*>& objects = b->ObjectsToSection()->Objects();
    print_debug_message("INFO : Objects to section - xsecListSize = %d\n",
                        static_cast<int>(objects.size()));
    for (std::size_t k = 0; k < objects.size(); ++k) {
        const tag_t tag = objects[k] != nullptr ? objects[k]->Tag() : NULL_TAG;
        int type = 0, subtype = 0;
        report_uf_failure("UF_OBJ_ask_type_and_subtype",
                          UF_OBJ_ask_type_and_subtype(tag, &type, &subtype));
        print_debug_message("INFO : Object %d Tag %d Type (%d %d)\n", static_cast<int>(k),
                            static_cast<int>(tag), type, subtype);
    }
    NXOpen::Annotations::CuttingPlaneSymbolBuilder* symbol = b->CuttingPlaneSymbol();
    print_debug_message("INFO :  cuttingPlane Text '%s'\n",
                        symbol->CuttingPlaneSymbolText().c_str());
    print_debug_message("     :  cuttingPlane Text Size = %f\n",
                        symbol->Style()->LetteringStyle()->GeneralTextSize());
}

Section_Kind section_kind(int type)
{
    if (type == Section_Builder::TypeTwoParallel) return SECTION_TWO_PLANES;
    if (type == Section_Builder::TypeBox) return SECTION_BOX;
    // An unknown type still yields one readable plane this way, but read_planes checks the raw
    // type before asking for slice clipping, so such a section is never made a slice there.
    return SECTION_ONE_PLANE; // TypeOnePlane and any other value
}

void read_datum_plane(Section_Builder* b, Light_Read* r)
{
    NXOpen::Point3d origin;
    NXOpen::Vector3d normal;
    // The active plane is asked here before read_planes switches planes with SetActivePlane on a
    // box.
    b->GetActivePlane(&origin, &normal);
    NXOpen::DatumPlane* plane = b->CreateDatumPlane(origin, normal);
    if (plane == nullptr) return; // no corners to give
    const NXOpen::Point3d o = plane->Origin();
    set3(r->datum_origin, o.X, o.Y, o.Z);
    NXOpen::Point3d c[4];
    plane->GetCornerPoints(&c[0], &c[1], &c[2], &c[3]);
    // Four corners of three values packed in order: corner 0 fills values 0 to 2 and corner 3
    // fills values 9 to 11.
    for (int k = 0; k < 4; ++k) set3(r->corners + 3 * k, c[k].X, c[k].Y, c[k].Z);
}

void read_cap(Section_Builder* b, Light_Read* r)
{
    // The section's own setting holds unless the option forces it: a section that shows its cap
    // still ends with show_cap false under SHOW_CAP_NEVER. The value read is kept for the trace.
    const bool read = b->ShowCap();
    r->show_cap = read;
    if (addin_options.view.show_cap == SHOW_CAP_ALWAYS) r->show_cap = true;
    if (addin_options.view.show_cap == SHOW_CAP_NEVER) r->show_cap = false;
    print_debug_message("INFO : g_showCap = %d, CapShown read = %d\n", addin_options.view.show_cap,
                        read ? 1 : 0);
    print_debug_message("INFO : CapShown set = %d\n", r->show_cap ? 1 : 0);
    // The colour is taken even when no cap is shown, so cap_colour does not depend on the
    // overrides above.
    const NXOpen::NXColor::Rgb rgb = b->CapColor()->GetRgb();
    map_catia_colour(SECTION_CAP_COLOUR_KIND, packed_cap_colour(rgb.R, rgb.G, rgb.B),
                     &r->cap_colour);
}

// --- the layer and the target bodies

// The first B-rep slot before count read from the body (he_id the tag); -1 when
// none.
int brep_slot_of(const Light_Read& r, tag_t body)
{
    // add_target passes NULL_TAG as prototype for a body that is no occurrence; it must match no
    // slot.
    if (body == NULL_TAG) return -1;
    // The scan covers the slots filled so far, so a body has to be read into the block before its
    // section view for the match to succeed.
    for (int id = 0; id < *r.counter; ++id)
        if (is_brep_slot(r.slots[id]) && r.slots[id].he_id > 0 &&
            r.slots[id].he_id == static_cast<int>(body))
            return id;
    return -1;
}

void read_display_part_layer(Light_Read* r)
{
    NXOpen::Part* part = NXOpen::Session::GetSession()->Parts()->Display();
    if (part == nullptr) return;
    NXOpen::BodyCollection* bodies = part->Bodies();
    // Gives a fallback layer from the display part's own bodies; bodies without a B-rep slot leave
    // the layer as it is.
    for (auto it = bodies->begin(); it != bodies->end(); ++it) {
        const int id = brep_slot_of(*r, (*it)->Tag());
        if (id >= 0) r->layer = r->slots[id].header->layer_number; // a later body overrides
    }
}

void add_target(Light_Read* r, tag_t body, const std::string& view_name)
{
    // The view cycle can return an occurrence while the slot was read from its prototype, so both
    // tags are tried, the occurrence first.
    const tag_t prototype =
        UF_ASSEM_is_occurrence(body) ? UF_ASSEM_ask_prototype_of_occ(body) : NULL_TAG;
    int id = brep_slot_of(*r, body);
    if (id < 0) id = brep_slot_of(*r, prototype);
    // Replaces the layer found from the display part: with 5 from there and a target slot on layer
    // 12, the cut bodies get 12. Among several matched targets the last one decides.
    if (id >= 0) r->layer = r->slots[id].header->layer_number;
    r->target_tags.push_back(body);
    // A target without slot is kept with -1, so the cut still gets its tag and the two lists stay
    // in step.
    r->target_ids.push_back(id);
    print_debug_message("   View %d (%s) VISible : solid %d : %d,%d", view_tag_of(*r),
                        view_name.c_str(), static_cast<int>(r->target_tags.size()) - 1,
                        static_cast<int>(body), static_cast<int>(prototype));
    if (id >= 0)
        print_debug_message(" (gco id %d)\n", id);
    else
        print_debug_message("\n");
}

// The solid bodies visible in the view; a failing cycle ends the search with
// what it found.
void read_targets(Light_Read* r)
{
    const std::string view_name = view_3d_slot_name(r->slots, r->view_slot);
    // This is also the cursor of the cycle: NULL_TAG starts it and each call continues from the
    // object last returned, so the loop must not reset it. NULL_TAG coming back means the end.
    tag_t object = NULL_TAG;
    for (;;) {
        const int status = UF_VIEW_cycle_objects(r->view, NX_VIEW_CYCLE_VISIBLE, &object);
        if (status != 0) {
            report_uf_failure("UF_VIEW_cycle_objects (Visible)", status);
            break;
        }
        if (object == NULL_TAG) break;
        int type = 0, subtype = 0;
        // An object whose type cannot be had is passed over; the cursor still stands on it, so the
        // next call moves on.
        if (report_uf_failure("UF_OBJ_ask_type_and_subtype for view visible bodies",
                              UF_OBJ_ask_type_and_subtype(object, &type, &subtype)) != 0)
            continue;
        if (type == UF_solid_type && subtype == UF_solid_body_subtype)
            add_target(r, object, view_name);
    }
    print_debug_message("INFO :No. of Target bodies before section Cut = %d\n",
                        static_cast<int>(r->target_tags.size()));
}

// --- the planes

void report_plane_frame(Section_Builder* b, const double o[3], const double n[3])
{
    if (!nx_read_debugging()) return;
    print_debug_message("INFO : Offset = %f, RotationAngle = %f\n", b->GetOffset(),
                        b->GetRotationAngle());
    const NXOpen::Matrix3x3 m = b->GetRotationMatrix();
    const double rows[3][3] = {{m.Xx, m.Xy, m.Xz}, {m.Yx, m.Yy, m.Yz}, {m.Zx, m.Zy, m.Zz}};
    // Both products are traced because they show which way the matrix turns. With rows (0,1,0),
    // (-1,0,0), (0,0,1) and o (1,0,0), the matrix gives (0,-1,0) and its transpose (0,1,0).
    // Nothing computed here is stored.
    double mo[3] = {}, mn[3] = {}, to[3] = {}, tn[3] = {};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            mo[i] += rows[i][j] * o[j];
            mn[i] += rows[i][j] * n[j];
            to[i] += rows[j][i] * o[j];
            tn[i] += rows[j][i] * n[j];
        }
    print_debug_message("INFO : Matrix x Origin = (%f %f %f) Normal = (%f %f %f)\n", mo[0], mo[1],
                        mo[2], mn[0], mn[1], mn[2]);
    print_debug_message("INFO : Transpose x Origin = (%f %f %f) Normal = (%f %f %f)\n", to[0],
                        to[1], to[2], tn[0], tn[1], tn[2]);
}

// The slab's far side; N reversed from here on.
void read_slab(Section_Builder* b, int m, Light_Read* r)
{
    const double u = section_unit_factor();
    const double t = floored_section_thickness(b->GetPlaneThickness(), u);
    // A slab this thin counts as none: N keeps its direction and the plane stays as read_plane
    // made it, with thickness 0 passed in.
    if (std::fabs(t) <= SECTION_ADJUST_MIN) return;
    // Turns the N of the clip rows only. The plane rebuilt below still takes its own unreversed
    // normal, so the far side is measured along the direction NX gave.
    for (double& c : r->normal) c = -c;
    const double t_m = floored_section_thickness(b->GetPlaneThickness(), u);
    r->planes[m] = make_section_plane(r->planes[m].origin, r->planes[m].normal, t);
    r->planes[m].thickness = t_m;
    const double* far = r->planes[m].far_origin;
    print_debug_message("INFO : LightweightSection (at thickness %f) Origin = (%f %f %f)\n", t,
                        far[0], far[1], far[2]);
    print_debug_message("PlaneThickness %f \n", t_m);
}

void read_section_curves(Section_Builder* b, Light_Read* r)
{
    // Null entries are dropped, so the curve numbers in the trace and in the extents count the
    // curves kept, not NX's list positions.
    for (NXOpen::NXObject* curve : b->GetSectionCurves())
        if (curve != nullptr) r->curves.push_back(curve->Tag());
    print_debug_message("INFO : there are %d lightweight section curves for view '%s'\n",
                        static_cast<int>(r->curves.size()),
                        view_3d_slot_name(r->slots, r->view_slot));
    for (std::size_t k = 0; k < r->curves.size(); ++k)
        print_debug_message("INFO : curve %d Tag %d \n", static_cast<int>(k),
                            static_cast<int>(r->curves[k]));
}

void read_plane(Section_Builder* b, int m, Light_Read* r)
{
    // NX counts the box's planes from 1, so m 0, 1, 2 select 1, 2, 3. This must precede GetOrigin
    // and GetNormal, which answer for the active plane.
    if (r->kind == SECTION_BOX) b->SetActivePlane(m + 1, NX_SECTION_NEAR_PLANE);
    const NXOpen::Point3d o = b->GetOrigin();
    const NXOpen::Vector3d n = b->GetNormal();
    // Each pass overwrites O and N, so after a box walk they belong to the third plane, with N
    // reversed if its slab had a usable thickness.
    set3(r->origin, o.X, o.Y, o.Z);
    set3(r->normal, n.X, n.Y, n.Z);
    // Must run before read_slab below, which reverses N. A box needs no first plane, as its cut is
    // built from all three entries of planes.
    if (m == 0 && r->kind != SECTION_BOX) {
        std::copy(r->origin, r->origin + 3, r->first_origin);
        std::copy(r->normal, r->normal + 3, r->first_normal);
        if (!r->slice) add_clip_pair(*r, r->origin, r->normal, true);
    }
    report_plane_frame(b, r->origin, r->normal);
    r->planes[m] = make_section_plane(r->origin, r->normal, 0);
    // Set as soon as a plane has been read, so a view whose builder could not be made is not
    // marked as a section.
    r->slots[r->view_slot].tg_id = VIEW_3D_SECTION_TG_ID;
    if (r->kind != SECTION_ONE_PLANE) read_slab(b, m, r);
    // The curves belong to the section as a whole; taking them on every pass would list a box's
    // curves three times.
    if (m == 0) read_section_curves(b, r);
}

void read_planes(Section_Builder* b, Light_Read* r)
{
    // Both slice tests come before the loop because read_plane looks at the flag when it decides
    // whether to write clip rows.
    if (r->kind == SECTION_TWO_PLANES) r->slice = true;
    if (r->type == Section_Builder::TypeOnePlane &&
        b->ClipType() == Section_Builder::ClipTypeSlice) {
        r->slice = true;
        print_debug_message("\tDisplay is ClipSlice\n");
    }
    const int count = r->kind == SECTION_BOX ? BOX_PLANES : 1;
    for (int m = 0; m < count; ++m) read_plane(b, m, r);
}

// --- the cut bodies and the view's clip planes

bool is_target(const Light_Read& r, int id)
{
    // Targets without slot are stored as -1 and never match, since blank_solids asks with indices
    // from 0 upwards.
    return std::find(r.target_ids.begin(), r.target_ids.end(), id) != r.target_ids.end();
}

// The B-rep solids before the view hidden in it, the targets spared when asked.
void blank_solids(const Light_Read& r, bool spare_targets)
{
    print_debug_message("INFO : blanking solids in view '%s'\n",
                        view_3d_slot_name(r.slots, r.view_slot));
    // The view's slot is in use whether or not a cut committed it.
    const int in_use = std::max(*r.counter, r.view_slot + 1);
    // Stops before the view slot: pieces the cut appended lie behind it and must stay visible.
    // With the view at slot 40, slots 0 to 39 are considered and a piece at 41 is not touched.
    for (int id = 0; id < r.view_slot; ++id) {
        const GCO_Data& slot = r.slots[id];
        if (slot.he_id <= 0 || slot.header == nullptr || slot.header->entity_type != GCO_BREP)
            continue;
        // Spared targets keep the visibility the cut left them with. The box cut hides a target
        // itself, but leaves it shown when the block had no room for its pieces.
        if (spare_targets && is_target(r, id)) continue;
        set_3d_view_vis_attribute(in_use, r.slots, id, r.view_slot, view_tag_of(r),
                                  VIEW_VIS_HIDDEN);
        print_debug_message("INFO : blanking solid gco id %d (Tag %d)\n", id, slot.he_id);
    }
}

Section_Targets targets_of(const Light_Read& r)
{
    // The pointers borrow from the vectors in r, so r must outlive the result and its target lists
    // must not grow while the result is in use.
    Section_Targets t;
    t.gco_ids = r.target_ids.data();
    t.tags = r.target_tags.data();
    t.count = static_cast<int>(r.target_tags.size());
    t.layer = r.layer;
    t.cap_colour = r.cap_colour;
    t.show_cap = r.show_cap;
    return t;
}

void report_box(const Box_Section& box)
{
    const char* axes = "XYZ";
    for (int k = 0; k < BOX_PLANES; ++k) {
        // Each axis takes six values, the far plane first and the start plane after it: for Y (k =
        // 1) the far origin is values 6 to 8 and the start origin values 9 to 11.
        const double* far = box.origins + 6 * k;
        const double* start = box.origins + 6 * k + 3;
        const double* n = box.normals + 6 * k;
        print_debug_message("org%c  = %f %f %f\n", axes[k], far[0], far[1], far[2]);
        print_debug_message("org%c3 = %f %f %f\n", axes[k], start[0], start[1], start[2]);
        print_debug_message("norm%c  = %f %f %f\n", axes[k], n[0], n[1], n[2]);
    }
}

// True when the view got its clip planes or its blanking from the cut.
void cut_bodies(Light_Read* r)
{
    const Section_View view{r->view, r->view_slot, r->slots, r->counter};
    const Section_Targets targets = targets_of(*r);
    // The view slot alone committed is nothing appended.
    const int nothing = r->view_slot + 1;
    // Both cuts return their pieces through the block and the counter, so the counter, not a
    // return value, decides what the view gets. If no piece came, a box falls back to clip rows
    // made from its third plane.
    if (r->kind == SECTION_BOX) {
        const Box_Section box = make_box_section(r->planes);
        report_box(box);
        create_body_rep_of_box_section(view, box, targets);
        if (*r->counter <= nothing)
            add_clip_pair(*r, r->origin, r->normal, false);
        else
            blank_solids(*r, true);
        return;
    }
    Plane_Section plane;
    // The cut gets the plane as NX gave it; O and N may already have been turned by read_slab and
    // serve the clip rows below.
    std::copy(r->first_origin, r->first_origin + 3, plane.origin);
    std::copy(r->first_normal, r->first_normal + 3, plane.normal);
    plane.slice = r->slice;
    // A one-plane slice goes in with slice set and thickness 0; a thickness is read for two planes
    // and for a box.
    plane.thickness = r->kind == SECTION_TWO_PLANES ? r->planes[0].thickness : 0.0;
    create_body_rep_of_plane_section(view, plane, targets);
    // Clip rows are the fallback for a capped section that gained no piece. In every other case
    // the solids are hidden; without a cap that takes in the targets, whether or not a piece was
    // appended.
    if (*r->counter <= nothing && r->show_cap)
        add_clip_pair(*r, r->origin, r->normal, false);
    else
        blank_solids(*r, r->show_cap);
}

// --- the section curves shown in the view and their extents

// The curve's points at its two limits; false when any step of the evaluation
// fails.
bool curve_limit_points(tag_t curve, double first[3], double second[3])
{
    UF_EVAL_p_t evaluator = nullptr;
    // Nothing is freed on this way out because no evaluator was made; after it, the single
    // UF_EVAL_free covers success and failure.
    if (UF_EVAL_initialize(curve, &evaluator) != 0) return false;
    double limits[2] = {};
    // The steps stop at the first failure, so on false one or both points may be unset and the
    // caller must not use them. Derivative order 0 asks for the point alone, hence the null
    // derivative argument.
    const bool ok = UF_EVAL_ask_limits(evaluator, limits) == 0 &&
                    UF_EVAL_evaluate(evaluator, 0, limits[0], first, nullptr) == 0 &&
                    UF_EVAL_evaluate(evaluator, 0, limits[1], second, nullptr) == 0;
    UF_EVAL_free(evaluator);
    return ok;
}

struct Extents {
    // The box starts inside out, lo high and hi low, so the first evaluated curve replaces both
    // ends whatever its coordinates, as long as they lie within the start value.
    double lo[3] = {SECTION_EXTENT_START, SECTION_EXTENT_START, SECTION_EXTENT_START};
    double hi[3] = {-SECTION_EXTENT_START, -SECTION_EXTENT_START, -SECTION_EXTENT_START};
    // Tells a filled box from the start values, so that read_curves never writes the latter as
    // extents.
    int evaluated = 0;
};

void extend_by_curve(int k, tag_t curve, Extents* e)
{
    double a[3], b[3];
    // A curve that cannot be evaluated leaves the box as it was and is not counted.
    if (!curve_limit_points(curve, a, b)) return;
    for (int i = 0; i < 3; ++i) {
        e->lo[i] = std::min(e->lo[i], a[i]); // the first limit's point lowers the minimum only
        e->hi[i] = std::max(e->hi[i], b[i]); // the second's raises the maximum only
    }
    ++e->evaluated;
    print_debug_message("INFO Section curve %d, Limits (%f %f %f) (%f %f %f)\n", k, a[0], a[1],
                        a[2], b[0], b[1], b[2]);
}

void read_curve(const Light_Read& r, tag_t curve)
{
    // The block is the part reader's and is not grown here: a full one takes no
    // more curves.
    if (!view_block_has_room(r.counter, 1, ROUTINE, r.view_slot)) return;
    // Taken before the call because the new entity lands at the old counter. A counter that has
    // not moved afterwards counts as failure even if the status was 0.
    const int id = *r.counter;
    if (add_ug_curve_entity(curve, r.slots, r.counter) != 0 || *r.counter <= id) {
        // The view then shows less of its section than NX does.
        print_error_message("ERROR : section curve %d of view %d not read\n",
                            static_cast<int>(curve), static_cast<int>(view_tag_of(r)));
        // Marks the whole read as failed, yet only this curve is given up: the caller goes on with
        // the next one.
        run_status.read_status = RUN_STATUS_FAILED;
        return;
    }
    if (r.slots[id].header != nullptr) r.slots[id].header->visible = 'y';
    // The counter is read again here because it now includes the new slot; the value from before
    // the call would leave that slot outside the range passed on.
    set_3d_view_vis_attribute(*r.counter, r.slots, id, r.view_slot, view_tag_of(r),
                              VIEW_VIS_VIEW_DEPENDENT);
}

void read_curves(const Light_Read& r)
{
    // Without curves there is nothing to append or measure, and the view slot is not committed
    // here.
    if (r.curves.empty()) return;
    Extents e;
    // Has to come before the first curve: entities are appended at the counter, which must already
    // stand behind the view slot.
    commit_view_slot(r.slots, r.counter);
    const bool extents = r.clip_shown && r.kind != SECTION_BOX;
    for (std::size_t k = 0; k < r.curves.size(); ++k) {
        // Reading and measuring are independent: a curve that found no room in the block or failed
        // to read still counts in the extents.
        read_curve(r, r.curves[k]);
        if (extents) extend_by_curve(static_cast<int>(k), r.curves[k], &e);
    }
    // Also the way out when extents were not wanted, since no curve was evaluated then.
    if (e.evaluated == 0) return;
    // The diagonal goes to the trace only; a box of 3 by 4 by 12 gives 13.
    const double d = std::sqrt((e.hi[0] - e.lo[0]) * (e.hi[0] - e.lo[0]) +
                               (e.hi[1] - e.lo[1]) * (e.hi[1] - e.lo[1]) +
                               (e.hi[2] - e.lo[2]) * (e.hi[2] - e.lo[2]));
    print_debug_message("INFO : Section plane (diagDist = %f, Extents (%f %f %f)  (%f %f %f)\n", d,
                        e.lo[0], e.lo[1], e.lo[2], e.hi[0], e.hi[1], e.hi[2]);
    const double values[SECTION_EXTENT_VALUES] = {e.lo[0], e.lo[1], e.lo[2],
                                                  e.hi[0], e.hi[1], e.hi[2]};
    add_named_double_array_attribute(r.slots, r.view_slot, GCO_ATTR_SECTION_EXTENTS_CODE,
                                     GCO_ATTR_SECTION_EXTENTS_NAME, SECTION_EXTENT_VALUES, values);
}

// --- the stages in order

// The builder ended on every way out; false without a display part.
bool read_builder(NXOpen::Annotations::LightweightSection* section, Light_Read* r)
{
    NXOpen::Part* part = NXOpen::Session::GetSession()->Parts()->Display();
    // Checked before any builder exists; the caller then leaves the view slot as it was.
    if (part == nullptr || section == nullptr) return false;
    Builder_End end{
        part->PmiManager()->PmiLightweightSections()->CreateLightweightSectionBuilder(section)};
    // Borrowed from end, which destroys the builder when this function returns. Whatever later
    // stages need must be copied into r before that.
    auto* b = static_cast<Section_Builder*>(end.builder);
    r->clip_shown = b->ShowClip();
    report_section_box(b);
    r->type = b->Type();
    // Must precede read_planes, which chooses the number of planes and the slab reading by the
    // kind.
    r->kind = section_kind(r->type);
    read_datum_plane(b, r);
    read_cap(b, r);
    // Runs before read_targets so that a target's own layer replaces the one found here.
    read_display_part_layer(r);
    read_targets(r);
    read_planes(b, r);
    return true;
}

} // namespace

void read_lightweight_section_view(tag_t view, int view_slot, GCO_Data* slots, int* counter,
                                   NXOpen::Annotations::LightweightSection* section)
{
    if (slots == nullptr || counter == nullptr) return;
    Light_Read r;
    r.view = view;
    r.view_slot = view_slot;
    r.slots = slots;
    r.counter = counter;
    // From here on the builder is gone and the stages work from r alone.
    if (!read_builder(section, &r)) return;
    // Without targets or with trimming off no body is cut, and the view is clipped by its plane
    // instead, with the optional origin adjustment.
    if (!r.target_tags.empty() && addin_options.view.trim_section_bodies != 0)
        cut_bodies(&r);
    else
        add_clip_pair(r, r.origin, r.normal, true);
    // A box is left out because these rows describe a single plane: its four corners and its
    // origin.
    if (r.clip_shown && r.kind != SECTION_BOX) {
        add_named_double_array_attribute(slots, view_slot, GCO_ATTR_SECTION_PLANE_CORNERS_CODE,
                                         GCO_ATTR_SECTION_PLANE_CORNERS_NAME,
                                         SECTION_CORNER_POINT_VALUES, r.corners);
        add_named_double_array_attribute(slots, view_slot, GCO_ATTR_SECTION_PLANE_ORIGIN_CODE,
                                         GCO_ATTR_SECTION_PLANE_ORIGIN_NAME, 3, r.datum_origin);
    }
    // Comes last so that the cut finds the counter without curves in it; curves appended earlier
    // would look like cut pieces in cut_bodies.
    read_curves(r);
}
