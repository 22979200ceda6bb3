// A one- or two-plane section's targets cut at the section plane in the NX part (split with the
// kept side chosen by the pieces' centroids, or trimmed), sliced behind it for a slab, the final
// bodies read back as B-rep shown in the view; the part taken back to the "Trim" mark on every
// way out.
#include "nx/read/model_views/section_bodies.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "addin/options/addin_settings.h"
#include "gco/attributes/named_attributes.h"
#include "gco/attributes/transform_attributes.h"
#include "gco/store/attributes.h"
#include "gco/store/gco_block.h"
#include "geometry/analysis/entity_extents.h"
#include "geometry/curves/curve_intersect.h"
#include "maths/vecmath.h"
#include "nx/read/model_views/section_cut_faces.h"
#include "nx/read/model_views/section_planes.h"
#include "nx/read/model_views/view_slots.h"
#include "nx/read/reader_environment.h"
#include "nx/read/reader_state.h"
#include "nx/read/views/view_visibility.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_open.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_assemblies.h"
#include "platform/nx/nx_uf_forms.h"
#include "platform/nx/nx_uf_modl.h"
#include "platform/nx/nx_uf_transforms.h"
#include "runtime/messages.h"

namespace {

// Cuts each target body of a section view with temporary NX datum planes and copies the results
// into the GCO slots as B-rep entities. Control runs from create_body_rep_of_plane_section through
// cut_plane_targets to cut_plane_target, which handles one target: main cut, optional slice, then
// the read. Plane_Run carries the planes, counters and the full flag across targets, while
// Target_Cut lives for a single target. The read has to come before the final undo, since the undo
// removes the cut bodies from the part while the slots keep what was read. Hiding the original
// targets waits until the loop over them has ended.
constexpr const char* PLANE_ROUTINE = "create_body_rep_of_plane_section";
constexpr const char* SPLIT_ROUTINE = "split_body_at_section_plane";
constexpr const char* TRIM_UNDO_MARK = "Trim";
// An adjustment distance at most this (millimetres) counts as none.
constexpr double ADJUSTMENT_MIN = 1e-5;
// A thickness at most this is no slab: the slice is cut a small way behind the plane instead.
constexpr double SLAB_MIN = 0.001;
constexpr double SLICE_DEFAULT_MM = 0.4;
constexpr double INCH_FACTOR = 25.4;
constexpr double INCH_FACTOR_TOLERANCE = 0.001;
constexpr double MASS_ACCURACY_MM = 0.01;
constexpr double METRES_TO_MM = 1000;
// The mass properties are asked for the centroid alone, which does not depend on the density, so
// one unit serves for any body.
constexpr double UNIT_DENSITY = 1.0;
// A kept piece's centroid direction from the plane differs from the normal by more than this.
constexpr double SIDE_TOLERANCE = 0.1;
// Start value for a trim status when no trim was run. It has to be non-zero, so that
// cut_at_main_plane goes on to the split, and must differ from NX_status_tool_outside, which would
// skip that split.
constexpr int TRIM_NOT_TRIED = 1;
// The same direction serves both planes because the slice normal is reversed: the main trim keeps
// what lies behind the section plane, the slice trim keeps what lies in front of the slice plane,
// and the material between them remains.
constexpr int TRIM_DIRECTION = NX_TRIM_KEEP_BACK; // the side opposite the plane normal
constexpr double EXTENT_START = 100000;

// The planes the bodies are cut at.
struct Cut_Planes {
    double main_origin[3];
    double normal[3];
    double slice_origin[3];
    double slice_normal[3];
};

// The main plane moved against the normal by the adjustment; the slice plane behind the
// unadjusted origin by the thickness, twice the adjustment or 0.4 mm.
Cut_Planes cut_planes(const Plane_Section& plane)
{
    // Millimetres per part unit: a millimetre setting divided by u is a length in the part. In an
    // inch part (u = 25.4) the default 0.4 mm becomes about 0.0157 inch. The section's thickness
    // is used undivided, as a length already in part units.
    const double u = section_unit_factor();
    const double a = addin_options.view.xsec_org_offset;
    const bool adjust = addin_options.view.xsec_org_adjust != 0 && std::fabs(a) > ADJUSTMENT_MIN;
    double s = SLICE_DEFAULT_MM / u;
    // A real slab thickness wins over the adjustment. With u = 1, an adjustment of 0.1 and no
    // slab, the main plane lies 0.1 behind the origin and the slice plane 0.2 behind it, leaving a
    // 0.1 layer. With a slab of 5 the slice plane lies 5 behind the origin, so 4.9 remains.
    if (plane.slice && plane.thickness > SLAB_MIN)
        s = plane.thickness;
    else if (adjust)
        s = 2 * a / u;
    Cut_Planes c{};
    for (int k = 0; k < 3; ++k) {
        c.normal[k] = plane.normal[k];
        c.main_origin[k] = adjust ? plane.origin[k] - (a / u) * plane.normal[k] : plane.origin[k];
        // Points back towards the section plane, so that a trim or a centroid test made with this
        // normal keeps the side facing the main plane.
        c.slice_normal[k] = -plane.normal[k];
        c.slice_origin[k] = plane.origin[k] - s * plane.normal[k];
    }
    print_debug_message("orgX3 = %f %f %f\n", plane.origin[0], plane.origin[1], plane.origin[2]);
    print_debug_message("orgX3 (after adj) = %f %f %f\n", c.main_origin[0], c.main_origin[1],
                        c.main_origin[2]);
    print_debug_message("normX3 = %f %f %f\n", c.normal[0], c.normal[1], c.normal[2]);
    print_debug_message("normX3slice = %f %f %f\n", c.slice_normal[0], c.slice_normal[1],
                        c.slice_normal[2]);
    print_debug_message("orgX3slice = %f %f %f\n", c.slice_origin[0], c.slice_origin[1],
                        c.slice_origin[2]);
    return c;
}

// A failed query gives 0, which split_pieces takes as "not known" and so never as proof that a
// body changed. The list is deleted here even when counting it failed.
int body_face_count(tag_t body)
{
    uf_list_p_t faces = nullptr;
    if (report_uf_failure("UF_MODL_ask_body_faces", UF_MODL_ask_body_faces(body, &faces)) != 0)
        return 0;
    int count = 0;
    if (report_uf_failure("calling UF_MODL_ask_list_count",
                          UF_MODL_ask_list_count(faces, &count)) != 0)
        count = 0;
    UF_MODL_delete_list(&faces);
    return count;
}

// Whether a split body stays (its centroid not on the normal's side): the status of the last
// step, *keep the answer.
int centroid_side(tag_t body, const double normal[3], const double origin[3], bool* keep)
{
    *keep = false;
    int type = 0;
    int status = UF_MODL_ask_body_type(body, &type);
    // A body that is not solid leaves with status 0 and *keep false, so a split drops it without
    // reporting an error.
    if (status != 0 || type != NX_BODY_TYPE_SOLID) return status;
    const double u = section_unit_factor();
    // The inch test also settles how the centroid is scaled below: inch results are used as they
    // come, while metre results are multiplied by 1000, so 0.025 m becomes 25 mm. Both end in the
    // part's own length unit.
    const bool inch = std::fabs(u - INCH_FACTOR) < INCH_FACTOR_TOLERANCE;
    const double accuracy[1] = {MASS_ACCURACY_MM / u};
    double props[NX_MASS_PROPS_COUNT] = {};
    status = UF_MODL_ask_mass_props_3d(
        &body, 1, NX_MASS_SOLID, inch ? NX_MASS_UNITS_INCH : NX_MASS_UNITS_METRE, UNIT_DENSITY,
        NX_MASS_ACCURACY_RELATIVE, accuracy, props, nullptr);
    if (status != 0) {
        if (nx_read_debugging()) report_uf_failure("UF_MODL_ask_mass_props_3d", status);
        return status;
    }
    double centre[3], c[3], f[3];
    for (int k = 0; k < 3; ++k)
        centre[k] = props[NX_MASS_CENTROID + k] * (inch ? 1.0 : METRES_TO_MM);
    // The centroid is taken from work coordinates to root coordinates, the frame in which the
    // plane's origin and normal are compared with it. Without this step a moved work coordinate
    // system could put a piece on the wrong side.
    status = UF_CSYS_map_point(UF_CSYS_WORK_COORDS, centre, UF_CSYS_ROOT_COORDS, c);
    if (status != 0) return status;
    print_debug_message("INFO : CoG of split body tag %d = (%f %f %f)\n", static_cast<int>(body),
                        centre[0], centre[1], centre[2]);
    print_debug_message("INFO : CoG (WCS) %f %f %f\n", c[0], c[1], c[2]);
    // f is the foot of the centroid on the plane, found along the normal, so c - f is parallel to
    // the normal and its direction alone tells the side.
    status = intersect_line_plane(c, normal, origin, normal, f);
    if (status != 0) return status;
    Vec3 v{c[0] - f[0], c[1] - f[1], c[2] - f[2]};
    vec_normalise_or_zero(&v);
    // The length of v - normal separates the sides, given a unit normal. A centroid on the
    // normal's side gives v = normal and a length of 0, so the piece goes. One behind the plane
    // gives v = -normal and a length of 2, so it stays. A zero v, from a centroid on the plane
    // itself, gives 1 and stays too.
    const double dx = v.x - normal[0], dy = v.y - normal[1], dz = v.z - normal[2];
    *keep = std::sqrt(dx * dx + dy * dy + dz * dz) > SIDE_TOLERANCE;
    if (*keep) print_debug_message("INFO :\t- keep body tag %d\n", static_cast<int>(body));
    return 0;
}

// The split: the status of the last call, the pieces kept in *keep.
int split_pieces(tag_t body, tag_t plane, const double normal[3], const double origin[3],
                 std::vector<tag_t>* keep)
{
    // Counted before the split, because the split changes the body and the old number is needed to
    // judge a single result.
    const int faces = body_face_count(body);
    print_debug_message("INFO : Attempt split body on tag %d\n", static_cast<int>(body));
    int count = 0;
    tag_t* split = nullptr;
    int status = UF_MODL_split_body(1, &body, plane, &count, &split);
    if (status != 0) {
        if (nx_read_debugging()) report_uf_failure("UF_MODL_split_body", status);
        UF_free(split);
        return status;
    }
    print_debug_message("INFO : No of split bodies = %d\n", count);
    // One resulting body may mean that the plane missed it. A changed face count is taken as the
    // sign of a cut: 6 faces before and 7 after keeps the body, 6 and 6 keeps nothing. No side
    // test is made here, and an unknown count of 0 also keeps nothing.
    if (count == 1) {
        const int split_faces = body_face_count(split[0]);
        if (faces >= 1 && split_faces >= 1 && split_faces != faces)
            keep->push_back(split[0]);
        else
            print_debug_message("INFO : No splitting done - plane outside of body\n");
    }
    // With two or more bodies each one is judged by its centroid, so several pieces of one target
    // can be kept, for instance when the plane cuts through separate arms of a body.
    for (int i = 0; count > 1 && i < count; ++i) {
        print_debug_message("INFO : split body tag %d\n", static_cast<int>(split[i]));
        bool kept = false;
        status = centroid_side(split[i], normal, origin, &kept);
        if (kept) keep->push_back(split[i]);
    }
    // Frees the array of tags that NX allocated; the split bodies themselves stay in the part.
    UF_free(split);
    return status;
}

// A malloc'ed copy of the list (null when empty).
tag_t* malloc_copy(const std::vector<tag_t>& tags)
{
    // The caller owns the copy and releases it with std::free, as take_split does. Null also comes
    // back when the allocation fails, so a count must be set only after testing the pointer.
    if (tags.empty()) return nullptr;
    auto* out = static_cast<tag_t*>(std::malloc(tags.size() * sizeof(tag_t)));
    if (out != nullptr)
        for (size_t i = 0; i < tags.size(); ++i) out[i] = tags[i];
    return out;
}

// The run over a view's targets.
struct Plane_Run {
    // View and targets are held by reference and must outlive the run; both belong to the caller
    // of create_body_rep_of_plane_section.
    const Section_View& view;
    const Section_Targets& targets;
    Cut_Planes planes;
    std::string name;
    bool slice = false;
    bool try_trim = false;
    tag_t work = NULL_TAG;
    int trimmed = 0; // pieces made at the main plane
    int sliced = 0;  // final bodies the slices made
    // Main-plane pieces for which the slice left at least one body. One piece that slices into
    // three bodies adds 1 here and 3 to sliced. Above zero, the targets are hidden even when
    // keep_trim_bodies is on.
    int sliced_pieces = 0;
    bool full = false; // the block has no room left: nothing more is appended
};

// One target's state while it is cut.
struct Target_Cut {
    int index = 0;
    int gco_id = 0;
    // Starts as the target's own body and is replaced by the promoted body when a promotion
    // succeeds, so the cuts and trace lines after that use the promoted tag.
    tag_t tag = NULL_TAG;
    int colour = -1; // the NX colour the pieces take; -1 their own
    tag_t main_plane = NULL_TAG;
    // Stays NULL_TAG when no slice is wanted or its datum plane could not be made; slice_piece
    // then passes the pieces on unsliced.
    tag_t slice_plane = NULL_TAG;
};

// The kept list of a split appended to pieces.
void take_split(tag_t body, tag_t plane, const double normal[3], const double origin[3],
                std::vector<tag_t>* pieces, int* status)
{
    int n = 0;
    tag_t* kept = nullptr;
    *status = split_body_at_section_plane(body, plane, normal, origin, &n, &kept);
    for (int i = 0; i < n; ++i) pieces->push_back(kept[i]);
    std::free(kept);
}

// The format must hold two %d, for body tag and GCO id, then six %f, for origin and normal, in
// that order.
void print_cut(const char* format, tag_t body, int gco_id, const double o[3], const double n[3])
{
    print_debug_message(format, static_cast<int>(body), gco_id, o[0], o[1], o[2], n[0], n[1], n[2]);
}

// The body trimmed at the plane (the feature in *feature, NULL_TAG when none): its status.
int trim_into(tag_t body, tag_t plane, tag_t* feature)
{
    *feature = NULL_TAG;
    const int status = UF_MODL_trim_body(body, plane, TRIM_DIRECTION, feature);
    // Clears whatever a failed call may have left, so that callers can test the feature alone to
    // know whether a trimmed body exists.
    if (status != 0) *feature = NULL_TAG;
    return status;
}

// The format must hold exactly one %d for the body tag. Nothing is printed unless reader debugging
// is on, since a failed trim is an expected step on the way to a split.
void report_trim_failure(const char* format, tag_t body, int status)
{
    if (!nx_read_debugging()) return;
    char context[96];
    std::snprintf(context, sizeof context, format, static_cast<int>(body));
    report_uf_failure(context, status);
}

// The pieces of the target at the main plane.
std::vector<tag_t> cut_at_main_plane(const Plane_Run& run, const Target_Cut& t)
{
    const Cut_Planes& p = run.planes;
    const int of = run.targets.count;
    std::vector<tag_t> pieces;
    tag_t feature = NULL_TAG;
    int status = TRIM_NOT_TRIED;
    // With try_trim the order is trim, then split. Without it the order is split, then trim if the
    // split failed or kept nothing. The trim is thus run at most once for a target.
    if (run.try_trim) {
        print_debug_message("INFO : Attempt trim of body tag %d (%d of %d)\n",
                            static_cast<int>(t.tag), t.index + 1, of);
        status = trim_into(t.tag, t.main_plane, &feature);
    }
    if (status != 0) {
        if (run.try_trim)
            report_trim_failure("UF_MODL_trim_body failed for body tag %d", t.tag, status);
        int split_status = 0;
        // A trim that found the plane outside the body has already settled that there is nothing
        // to cut, so the split is left out and the result stays empty.
        if (status != NX_status_tool_outside)
            take_split(t.tag, t.main_plane, p.normal, p.main_origin, &pieces, &split_status);
        if ((split_status != 0 || pieces.empty()) && !run.try_trim) {
            print_debug_message("INFO : Split failed - Attempt trim of body tag %d (%d of %d)\n",
                                static_cast<int>(t.tag), t.index + 1, of);
            // The status is not needed here: trim_into leaves the feature NULL_TAG on failure, and
            // the test below then adds no piece.
            trim_into(t.tag, t.main_plane, &feature);
        }
    }
    if (feature != NULL_TAG) {
        print_cut("INFO : Body %d (gco id %d) trimmed at org (%f %f %f), Norm (%f %f %f)\n", t.tag,
                  t.gco_id, p.main_origin, p.normal);
        const tag_t body = section_feature_body(feature);
        if (body != NULL_TAG) pieces.push_back(body);
    }
    return pieces;
}

// The final bodies of one piece (the piece itself without a slice).
std::vector<tag_t> slice_piece(Plane_Run& run, const Target_Cut& t, tag_t piece, int number,
                               int count)
{
    // Without a slice the piece is itself the final body and the slice counters stay untouched, so
    // whether the targets get hidden then rests on keep_trim_bodies.
    if (!run.slice || t.slice_plane == NULL_TAG) return {piece};
    const Cut_Planes& p = run.planes;
    std::vector<tag_t> finals;
    tag_t feature = NULL_TAG;
    // The slice tries the trim first whatever try_trim says, and falls back to a split that uses
    // the reversed normal and the slice origin, so the kept side faces the main plane.
    const int status = trim_into(piece, t.slice_plane, &feature);
    if (status != 0) {
        report_trim_failure("UF_MODL_trim_body failed for slice body tag %d", piece, status);
        int split_status = 0;
        if (status != NX_status_tool_outside)
            take_split(piece, t.slice_plane, p.slice_normal, p.slice_origin, &finals,
                       &split_status);
    } else if (feature != NULL_TAG) {
        print_cut("INFO : Body %d (gco id %d) sliced at org (%f %f %f), Norm (%f %f %f)\n", piece,
                  t.gco_id, p.slice_origin, p.slice_normal);
        const tag_t body = section_feature_body(feature);
        if (body != NULL_TAG) finals.push_back(body);
    }
    if (!finals.empty()) {
        print_debug_message("INFO : trimmed body %d (%d of %d) => %d sliced bodies\n",
                            static_cast<int>(piece), number, count,
                            static_cast<int>(finals.size()));
        run.sliced += static_cast<int>(finals.size());
        ++run.sliced_pieces;
    }
    return finals;
}

// The rows of the B-rep entities the read appended.
void mark_plane_breps(const Plane_Run& run, int first)
{
    const Section_View& v = run.view;
    // Runs from the last appended entity down to the first one of this read. The range also holds
    // entities that are not B-reps, such as those belonging to one, and these are passed over.
    for (int id = *v.counter - 1; id >= first; --id) {
        if (!is_section_brep(v, id)) continue;
        char tag_text[GCO_ATTR_NAME_SIZE + 16];
        // The entity id makes the name distinct among several bodies of one view: view "A" with
        // entity 57 gives "A_57".
        std::snprintf(tag_text, sizeof tag_text, "%s_%d", run.name.c_str(), id);
        add_tag_attribute(v.slots, id, tag_text);
        const int32_t values[SECTION_VIEW_SOLID_VALUES] = {
            v.view_slot, static_cast<int32_t>(v.view), SECTION_VIEW_SOLID_MARK};
        add_int_arr_attribute_k_u(v.slots, id, SECTION_VIEW_SOLID_CODE, SECTION_VIEW_SOLID_NAME,
                                  SECTION_VIEW_SOLID_VALUES, values, 'k');
        set_3d_view_vis_attribute(section_row_count(v), v.slots, id, v.view_slot,
                                  static_cast<int>(v.view), VIEW_VIS_VIEW_DEPENDENT);
        print_debug_message("INFO LW One Plane Section BREP '%s' at gco id %d view '%s\n", tag_text,
                            id, run.name.c_str());
        if (nx_read_debugging())
            print_debug_message("INFO LW One Plane section BREP nfaces = %d\n",
                                section_brep_face_count(v, id));
    }
}

// One final body coloured, its cut faces marked, read as B-rep and its entities given their rows.
void read_final_body(Plane_Run& run, const Target_Cut& t, tag_t body)
{
    // Colour and cut-face marks are put on the NX body before it is read, so that the read can
    // find them there. A failed colour is traced and does not stop the read.
    if (t.colour >= 0 &&
        report_uf_failure("UF_OBJ_set_color on split body", UF_OBJ_set_color(body, t.colour)) != 0)
        print_debug_message(" Colour %d\n", t.colour);
    mark_section_cut_faces(body, run.planes.main_origin, 1, run.targets);
    int first = 0;
    const Section_Read read =
        read_section_body(run.view, body, run.targets.layer, PLANE_ROUTINE, &first);
    // Once this is true, the loops in cut_plane_target and cut_plane_targets stop, so a later read
    // cannot set it back to false. A read that ends in any other way than OK leaves its entities
    // without view rows.
    run.full = read == SECTION_BLOCK_FULL;
    if (read == SECTION_READ_OK) mark_plane_breps(run, first);
}

// The NX colour of the target's common face colour; -1 without one.
int target_colour(const Section_View& v, int gco_id, tag_t tag)
{
    // The colour is looked up on the B-rep already held in the slots, not on the NX body, so it
    // needs the GCO id; the tag is used for the trace line.
    GCO_Block block{v.slots, *v.counter, nx_reader_state.initial_capacity, 0, GCO_BLOCK_NX};
    int kind = 0, value = 0;
    if (brep_face_colour(&block, gco_id, &kind, &value) != 0) {
        print_debug_message("INFO : No colour on gco Body id %d, (tag %d)\n", gco_id,
                            static_cast<int>(tag));
        return -1;
    }
    int colour = 0;
    map_catia_colour(kind, value, &colour);
    print_debug_message("INFO : Vis body colour %d converted to NX colour %d\n", value, colour);
    return colour;
}

// Reports the plane beside the target's extents, so a reader of the trace can see whether the
// plane passes through the body at all. The box starts inside out, with min at 100000 and max at
// -100000, the usual start for growing a box point by point.
void print_missed(const Plane_Run& run, const Target_Cut& t)
{
    print_cut(
        "INFO : Failed to trim/split Body %d (gco id %d) at org (%f %f %f), Norm (%f %f %f)\n",
        t.tag, t.gco_id, run.planes.main_origin, run.planes.normal);
    Box3 box{{EXTENT_START, EXTENT_START, EXTENT_START},
             {-EXTENT_START, -EXTENT_START, -EXTENT_START}};
    GCO_Block block{run.view.slots, *run.view.counter, nx_reader_state.initial_capacity, 0,
                    GCO_BLOCK_NX};
    brep_extents(&block, t.gco_id, &box);
    print_debug_message("INFO : Body  extents (%f %f %f)  (%f %f %f)\n", box.min[0], box.min[1],
                        box.min[2], box.max[0], box.max[1], box.max[2]);
}

// One target cut at the plane (and sliced): false when the main datum plane cannot be made.
bool cut_plane_target(Plane_Run& run, int j)
{
    Target_Cut t;
    t.index = j;
    t.gco_id = run.targets.gco_ids[j];
    bool foreign = false;
    // A target that yields no body is skipped with true, so the remaining targets are still cut;
    // false would end the whole run.
    if (!section_target_tag(run.view, run.targets, j, run.work, &t.tag, &foreign)) return true;
    t.colour = target_colour(run.view, t.gco_id, t.tag);
    if (t.tag == NULL_TAG) return true;
    Cut_Planes& p = run.planes;
    if (report_uf_failure("UF_MODL_create_fixed_dplane",
                          UF_MODL_create_fixed_dplane(p.main_origin, p.normal, &t.main_plane)) !=
            0 ||
        t.main_plane == NULL_TAG)
        return false;
    // A failed slice plane is not fatal, unlike the main one: the target is still cut at the
    // section plane and read at full depth.
    if (run.slice && report_uf_failure("UF_MODL_create_fixed_dplane slice",
                                       UF_MODL_create_fixed_dplane(p.slice_origin, p.slice_normal,
                                                                   &t.slice_plane)) != 0)
        t.slice_plane = NULL_TAG;
    // A body flagged as foreign is promoted first, so that the cut works on a promoted copy. If
    // the promotion fails, the cut goes on with the original tag.
    if (foreign) {
        print_debug_message("INFO : Promoting body tag %d\n", static_cast<int>(t.tag));
        tag_t promotion = NULL_TAG;
        if (report_uf_failure("UF_MODL_create_promotion ",
                              UF_MODL_create_promotion(t.tag, &promotion)) == 0)
            if (const tag_t body = section_feature_body(promotion); body != NULL_TAG) t.tag = body;
    }
    const std::vector<tag_t> pieces = cut_at_main_plane(run, t);
    if (pieces.empty()) {
        print_missed(run, t);
        return true;
    }
    run.trimmed += static_cast<int>(pieces.size());
    print_debug_message("INFO : %d trimmed bodies result\n", static_cast<int>(pieces.size()));
    // Both loops watch the full flag, because reading any one body can fill the block; the bodies
    // left over are then not read.
    for (size_t k = 0; k < pieces.size() && !run.full; ++k)
        for (const tag_t body : slice_piece(run, t, pieces[k], static_cast<int>(k) + 1,
                                            static_cast<int>(pieces.size())))
            if (!run.full) read_final_body(run, t, body);
    return true;
}

// The targets hidden and the view's clip plane rows removed.
void hide_targets(const Plane_Run& run)
{
    const Section_View& v = run.view;
    print_debug_message("INFO : LW section slice - removing all bodies from view '%s'\n",
                        run.name.c_str());
    for (int j = 0; j < run.targets.count; ++j) {
        const int id = run.targets.gco_ids[j];
        // Ids outside 1 to *counter - 1 name no entity in the slots and must not be used as an
        // index.
        if (id <= 0 || id >= *v.counter) continue;
        print_debug_message("INFO : removing body gco id %d (tag %d) from view\n", id,
                            static_cast<int>(run.targets.tags[j]));
        set_3d_view_vis_attribute(section_row_count(v), v.slots, id, v.view_slot,
                                  static_cast<int>(v.view), VIEW_VIS_HIDDEN);
    }
    const GCO_Attributes* rows = v.slots[v.view_slot].attributes;
    // Rows are visited from the last to the first, so deleting one does not move those still to
    // come: with matches at 7 and 4, removing 7 leaves 4 in place. Other view vector rows are
    // kept.
    for (int row = rows != nullptr ? rows->count - 1 : -1; row >= 0; --row) {
        const GCO_Attribute& a = rows->rows[row];
        const std::string name = a.name != nullptr ? a.name : "";
        if (a.code != GCO_ATTR_VIEW_VECTOR_CODE ||
            (name != GCO_VIEW_CLIP_PLANE_ORG && name != GCO_VIEW_CLIP_PLANE_NORM))
            continue;
        print_debug_message("INFO : Removing CLIP_PLANE attr from view %d (keep_trim_bodies = "
                            "OFF)\n",
                            v.view_slot);
        delete_attribute(v.slots, v.view_slot, row);
        // The list is fetched again after a deletion, since the old pointer may no longer be
        // valid, and a null list ends the loop.
        rows = v.slots[v.view_slot].attributes;
        if (rows == nullptr) break;
    }
}

// Inside the "Trim" mark: false when a main datum plane could not be made.
bool cut_plane_targets(Plane_Run& run)
{
    print_debug_message("INFO : There are %d bodies to trim\n", run.targets.count);
    for (int j = 0; j < run.targets.count && !run.full; ++j)
        if (!cut_plane_target(run, j)) return false;
    // A full block left cut bodies unread: the targets stay shown so nothing disappears.
    if (run.trimmed > 0 && !run.full &&
        (addin_options.view.keep_trim_bodies == 0 || run.sliced_pieces > 0))
        hide_targets(run);
    print_debug_message("INFO : Total section bodies created = %d\n", run.sliced);
    return true;
}

} // namespace

// The kept array is the caller's to release with std::free. An exception is reported and swallowed
// with the status still 0, so a caller has to look at *kept_count as well as the status. Pieces
// accepted before the exception are still returned.
int split_body_at_section_plane(tag_t body, tag_t plane, const double normal[3],
                                const double origin[3], int* kept_count, tag_t** kept)
{
    const bool tracing = nx_read_tracing();
    if (tracing) print_debug_message("DEBG : Begin %s\n", SPLIT_ROUTINE);
    *kept_count = 0;
    *kept = nullptr;
    int status = 0;
    std::vector<tag_t> keep;
    try {
        status = split_pieces(body, plane, normal, origin, &keep);
    } catch (const NXOpen::NXException& e) {
        std::printf("ERROR : Exception thrown in '%s'  Message : %s Code : %d\n", SPLIT_ROUTINE,
                    e.Message().c_str(), e.ErrorCode());
        std::fflush(stdout);
    } catch (...) {
        std::printf("ERROR : Unknown Exception thrown in '%s'\n ", SPLIT_ROUTINE);
        std::fflush(stdout);
    }
    print_debug_message("IFO : No of split bodies kept = %d\n", static_cast<int>(keep.size()));
    *kept = malloc_copy(keep);
    // The count is set after the copy is known to exist, so a failed allocation reads as no pieces
    // instead of a count with a null array.
    if (*kept != nullptr) *kept_count = static_cast<int>(keep.size());
    if (tracing) print_debug_message("DEBG : End %s [%d]\n", SPLIT_ROUTINE, status);
    return status;
}

// Gives -1 when a main datum plane could not be made. It gives 0 otherwise, including when no cap
// is wanted, the input is not usable or an exception was caught, so 0 does not prove that any body
// was made.
int create_body_rep_of_plane_section(const Section_View& view, const Plane_Section& plane,
                                     const Section_Targets& targets)
{
    const bool tracing = nx_read_tracing();
    if (tracing) print_debug_message("DEBG : Begin %s\n", PLANE_ROUTINE);
    if (!targets.show_cap || !section_input_usable(view, targets)) {
        if (tracing) print_debug_message("DEBG : End %s [0]\n", PLANE_ROUTINE);
        return 0;
    }
    Plane_Run run{view, targets, {}, view_3d_slot_name(view.slots, view.view_slot)};
    run.try_trim = nx_reader_environment.body_try_trim;
    run.slice = plane.slice;
    int result = 0;
    bool marked = false;
    try {
        run.planes = cut_planes(plane);
        run.work = UF_ASSEM_ask_work_part();
        NXOpen::Session::GetSession()->SetUndoMark(NXOpen::Session::MarkVisibilityVisible,
                                                   TRIM_UNDO_MARK);
        // Set after the mark exists: if something throws earlier, no undo is run, as it would go
        // back to a mark that this call did not set.
        marked = true;
        if (!cut_plane_targets(run)) result = -1;
    } catch (const NXOpen::NXException& e) {
        std::printf("ERROR : Exception thrown in '%s' for tag %d Message : %s Code : %d\n",
                    PLANE_ROUTINE, static_cast<int>(view.view), e.Message().c_str(), e.ErrorCode());
        std::fflush(stdout);
    } catch (...) {
        std::printf("ERROR : Unknown Exception thrown for View Tag %d\n",
                    static_cast<int>(view.view));
        std::fflush(stdout);
    }
    // Every way out goes back to "Trim", a failed datum plane's too: the promotions, trims and
    // planes made so far are the reader's, never the part's.
    if (marked) section_undo_last_mark(PLANE_ROUTINE);
    if (tracing) print_debug_message("DEBG : End %s [%d]\n", PLANE_ROUTINE, result);
    return result;
}
