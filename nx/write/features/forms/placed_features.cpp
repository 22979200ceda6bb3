// Slots, grooves, pockets, bosses and pads set down on a planar face of the body (a groove on a
// cylindrical or conical one), and the steps every placed feature shares: the face found or a
// datum plane made through the location instead, the dimension texts, the creation reported.
#include <cstdlib>

#include "gco/features/feature_slots.h"
#include "gco/store/feature_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "nx/write/features/face_searches.h"
#include "nx/write/features/feature_expressions.h"
#include "nx/write/features/form_features.h"
#include "nx/write/features/forms/placed_steps.h"
#include "nx/write/settings/nx_write_settings.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_forms.h"
#include "runtime/messages.h"

namespace {

// In the order of Placed_Kind.
constexpr Placed_Kind_Texts KIND_TEXTS[] = {
    {"hole", "Failure to create hole datum plane", "Failure to add hole to body"},
    {"slot", "Failure to create slot datum plane", "Failure to add slot to body"},
    {"pocket", "Failure to create pocket datum plane", "Failure to add pocket to body"},
    {"boss", "Failure to create boss datum plane", "Failure to add boss to body"},
    {"pad", "Failure to create pad datum plane", "Failure to add pad to body"},
    {"groove", nullptr, "Failure to add groove to body"},
};

// The NX calls take points and directions as arrays of three doubles, so the components are laid
// out in x, y, z order.
void copy3(const Vec3& v, double out[3])
{
    out[0] = v.x;
    out[1] = v.y;
    out[2] = v.z;
}

// Every subtype table starts at 1 with the kind that unknown values are made as.
constexpr int FIRST_SUBTYPE = 1;

// The subtype when the record names one of its kinds, else the first kind.
int known_subtype(int subtype, int last)
{
    // Both ends are included: with last 3, the values 1 to 3 stay as they are, while 0, -1 and 4
    // all become 1. The caller must pass the highest subtype of its table, or the kinds above it
    // would be made as the first.
    return subtype >= FIRST_SUBTYPE && subtype <= last ? subtype : FIRST_SUBTYPE;
}

void trace_placement(const Placed_Job& job, const Placement& p)
{
    if (!placed_diags()) return;
    // The other kinds print one line for either sort of placement, and it shows 0 when the datum
    // plane failed. A hole names which of the two it sits on.
    if (job.kind != PLACED_HOLE) {
        print_debug_message("<FEAT> : Placement face/datum plane tag = %d\n",
                            static_cast<int>(p.placement));
    } else if (p.dplane != NULL_TAG) {
        print_debug_message("<FEAT> : Placement datum plane tag = %d\n",
                            static_cast<int>(p.dplane));
    } else {
        print_debug_message("<FEAT> : Placement face tag = %d\n", static_cast<int>(p.face));
    }
}

// --- Slots: width, depth, length, top width, top depth, corner radius, angle.
enum Slot_Text {
    SL_WIDTH,
    SL_DEPTH,
    SL_LENGTH,
    SL_TOP_WIDTH,
    SL_TOP_DEPTH,
    SL_RADIUS,
    SL_ANGLE,
    // The count sizes the Dimension_Texts array, so a new text has to be added before it.
    SL_N
};

// All seven texts are made for every subtype, although call_slot_creator passes on only those its
// subtype needs. A failure does not stop the later ones; it leaves complete false, and the creator
// then gives up before calling NX.
bool make_slot_texts(const GCO_Pslot& s, Dimension_Texts<SL_N>& t)
{
    t.make(SL_WIDTH, s.width_exp, s.width);
    t.make(SL_DEPTH, s.depth_exp, s.depth);
    t.make(SL_LENGTH, s.distance_exp, s.distance);
    // The record's bottom width and depth fill the top texts, which only the T slot reads.
    t.make(SL_TOP_WIDTH, s.bottom_width_exp, s.bottom_width);
    t.make(SL_TOP_DEPTH, s.bottom_depth_exp, s.bottom_depth);
    t.make(SL_RADIUS, s.radius_exp, s.radius);
    t.make(SL_ANGLE, s.angle_exp, s.angle);
    return t.complete;
}

// The two ends stay NULL_TAG unless the slot is a through slot and the search found them; NX is
// then given the length alone to go by.
struct Slot_Faces {
    tag_t placement = NULL_TAG, first = NULL_TAG, second = NULL_TAG;
};

// The subtype is brought into range first, so a value outside the table is handled as subtype 1.
// The frame is not const because the NX calls take plain double arrays.
int call_slot_creator(int subtype, Placed_Frame& f, const Dimension_Texts<SL_N>& t,
                      const Slot_Faces& faces, tag_t* made)
{
    const tag_t p = faces.placement, e1 = faces.first, e2 = faces.second;
    switch (known_subtype(subtype, SLOT_DOVE_TAIL)) {
    case SLOT_BALL:
        return UF_MODL_create_ball_slot(f.location, f.direction, f.x_direction, t[SL_WIDTH],
                                        t[SL_DEPTH], t[SL_LENGTH], p, e1, e2, made);
    case SLOT_U:
        return UF_MODL_create_u_slot(f.location, f.direction, f.x_direction, t[SL_WIDTH],
                                     t[SL_DEPTH], t[SL_RADIUS], t[SL_LENGTH], p, e1, e2, made);
    case SLOT_T:
        return UF_MODL_create_t_slot(f.location, f.direction, f.x_direction, t[SL_WIDTH],
                                     t[SL_DEPTH], t[SL_TOP_WIDTH], t[SL_TOP_DEPTH], t[SL_LENGTH], p,
                                     e1, e2, made);
    case SLOT_DOVE_TAIL:
        return UF_MODL_create_dove_tail_slot(f.location, f.direction, f.x_direction, t[SL_WIDTH],
                                             t[SL_DEPTH], t[SL_ANGLE], t[SL_LENGTH], p, e1, e2,
                                             made);
    default:
        return UF_MODL_create_rect_slot(f.location, f.direction, f.x_direction, t[SL_WIDTH],
                                        t[SL_DEPTH], t[SL_LENGTH], p, e1, e2, made);
    }
}

// --- Grooves: groove diameter, width (ball diameter), corner radius.
enum Groove_Text { GR_DIAMETER, GR_WIDTH, GR_RADIUS, GR_N };

// A groove runs around its axis, so no x_direction is passed. The face comes straight from the
// groove search and is never a datum plane.
int call_groove_creator(int subtype, Placed_Frame& f, const Dimension_Texts<GR_N>& t, tag_t face,
                        tag_t* made)
{
    switch (known_subtype(subtype, GROOVE_U)) {
    case GROOVE_BALL:
        return UF_MODL_create_ball_groove(f.location, f.direction, t[GR_DIAMETER], t[GR_WIDTH],
                                          face, made);
    case GROOVE_U:
        return UF_MODL_create_u_groove(f.location, f.direction, t[GR_DIAMETER], t[GR_WIDTH],
                                       t[GR_RADIUS], face, made);
    default:
        return UF_MODL_create_rect_groove(f.location, f.direction, t[GR_DIAMETER], t[GR_WIDTH],
                                          face, made);
    }
}

// --- Pockets: length, width, depth (in that order for the rectangular call), diameter, floor
// radius, corner radius, taper angle.
enum Pocket_Text {
    PK_LENGTH,
    PK_WIDTH,
    PK_DEPTH,
    PK_DIAMETER,
    PK_FLOOR,
    PK_CORNER,
    PK_TAPER,
    PK_N
};

// Texts for both pocket shapes are made whatever the subtype: the diameter serves only the
// cylindrical call, and the length, width and corner radius only the rectangular one. One failed
// text fails the pocket, even if its shape would not use it.
bool make_pocket_texts(const GCO_Ppock& k, Dimension_Texts<PK_N>& t)
{
    t.make(PK_DIAMETER, k.diameter_exp, k.diameter);
    t.make(PK_LENGTH, k.length_exp, k.length);
    t.make(PK_WIDTH, k.width_exp, k.width);
    t.make(PK_DEPTH, k.depth_exp, k.depth);
    t.make(PK_FLOOR, k.floor_radius_exp, k.floor_radius);
    t.make(PK_CORNER, k.corner_radius_exp, k.corner_radius);
    t.make(PK_TAPER, k.taper_angle_exp, k.taper_angle);
    return t.complete;
}

// --- Pads: length, width, height (in that order for the call), corner radius, taper angle.
enum Pad_Text { PD_LENGTH, PD_WIDTH, PD_HEIGHT, PD_CORNER, PD_TAPER, PD_N };

// --- Bosses: diameter, height, taper angle.
enum Boss_Text { BS_DIAMETER, BS_HEIGHT, BS_TAPER, BS_N };

// The job, its output cleared; the record of the kind or null (then -1).
template <class Record>
Record* start_job(Placed_Job& job, int prim_type, tag_t* feature)
{
    // A missing output ends the job without a message, before the record is looked up.
    if (feature == nullptr) return nullptr;
    *feature = NULL_TAG;
    // The cast is unchecked: Record must be the type that belongs to prim_type, as GCO_Pslot does
    // to PSOL_SLOT. placed_record has already reported a null, so the creators just return -1.
    return static_cast<Record*>(placed_record(job, prim_type));
}

} // namespace

const Placed_Kind_Texts& placed_kind_texts(Placed_Kind kind)
{
    // The kind is used as the index without a range check, so a new Placed_Kind needs its row at
    // the same position in the table.
    return KIND_TEXTS[kind];
}

bool placed_diags()
{
    return nx_write_settings.feat_diags != 0;
}

void* placed_record(const Placed_Job& job, int prim_type)
{
    // An id of 0 or below is never looked up; it falls through to the error below as a null psol.
    const auto* psol = job.prim_id > 0 ? feature_record<const GCO_Psol>(job.slots, job.entity_count,
                                                                        job.prim_id, GCO_PSOL)
                                       : nullptr;
    // Every primitive record begins with its feature info.
    if (psol == nullptr || psol->prim_type != prim_type || psol->prim.record == nullptr ||
        *static_cast<GCO_Feature_Info* const*>(psol->prim.record) == nullptr) {
        // A missing psol, another primitive kind, an absent record and absent feature info all end
        // in this one message. The tests above it run in that order so that each pointer is known
        // to be there before it is read.
        print_error_message("ERROR : gco id %d is no primitive of kind %d\n", job.prim_id,
                            prim_type);
        return nullptr;
    }
    return psol->prim.record;
}

Placed_Frame placed_frame(const GCO_Feature_Info& info)
{
    // The directions are copied at the length the record gives them and are not normalized;
    // floor_point in holes.cpp divides by the length itself for that reason.
    Placed_Frame f{};
    copy3(info.location, f.location);
    copy3(info.x_dir, f.direction);
    copy3(info.y_dir, f.x_direction);
    return f;
}

tag_t make_datum_plane(const char* context, const double point[3], const double normal[3])
{
    // NX takes non-const arrays, so it works on copies and the caller's point and normal stay
    // untouched.
    double p[3] = {point[0], point[1], point[2]}, n[3] = {normal[0], normal[1], normal[2]};
    tag_t dplane = NULL_TAG;
    const int status = UF_MODL_create_fixed_dplane(p, n, &dplane);
    if (status != 0) {
        report_uf_failure(context, status);
        // NULL_TAG is returned outright, so nothing NX may have put in dplane on failure gets out.
        return NULL_TAG;
    }
    return dplane;
}

// The search has three outcomes: a face, a request for a datum plane, or a failure that ends the
// feature. Only the last gives a nonzero status, which is already reported, so creators return it
// without another message.
int find_placement(const Placed_Job& job, const Placed_Frame& frame, Placement* p)
{
    const Placed_Kind_Texts& texts = placed_kind_texts(job.kind);
    *p = Placement{};
    const int status =
        find_placement_face_ug(job.slots, job.entity_count, job.prim_id, job.body, &p->face);
    if (status == FACE_SEARCH_USE_DATUM_PLANE) {
        // This text has no line end; the continuation that follows completes it, so nothing should
        // be printed between the two.
        print_warn_message("WARNING : Face for %s feature %d not obtained - ", texts.word,
                           job.prim_id);
        print_message_continuation("Creating datum plane instead\n");
        p->dplane = make_datum_plane(texts.plane_failure, frame.location, frame.direction);
    } else if (status != 0) {
        print_error_message("ERROR : Face for %s feature %d not obtained\n", texts.word,
                            job.prim_id);
        // The search may have written a face before it failed, so the tag is cleared again.
        p->face = NULL_TAG;
        return status;
    }
    // If the plane was asked for but could not be made, dplane is NULL_TAG and status is nonzero:
    // a hole then takes whatever face the search left, and the other kinds keep NULL_TAG.
    if (p->dplane != NULL_TAG)
        p->placement = p->dplane;
    else if (status == 0 || job.kind == PLACED_HOLE)
        p->placement = p->face;
    trace_placement(job, *p);
    // This is 0 even when the datum plane failed, so the creator still goes on to its NX call with
    // the placement chosen above.
    return 0;
}

// Dimension_Texts reaches the expression code through this function, which keeps that include out
// of the shared header. The text is later released with std::free, and a null one marks the whole
// set incomplete.
char* placed_dimension_text(const char* exp, double value)
{
    return make_expression_string_ug(exp, value);
}

// The last step of the creators: the made tag is handed out only when the status is 0, and the NX
// status is returned unchanged. The hole made of two holes does not come through here, because it
// reports each of its calls itself.
int finish_placed(const Placed_Job& job, int status, tag_t made, tag_t* feature)
{
    if (status != 0) {
        report_uf_failure(placed_kind_texts(job.kind).add_failure, status);
        *feature = NULL_TAG;
        return status;
    }
    *feature = made;
    return 0;
}

int create_slot_feature_ug(GCO_Data* slots, int entity_count, int prim_id, tag_t body,
                           tag_t* feature)
{
    Placed_Job job{slots, entity_count, prim_id, body, PLACED_SLOT};
    const auto* slot = start_job<GCO_Pslot>(job, PSOL_SLOT, feature);
    if (slot == nullptr) return -1;
    // A local copy that can be changed, as the NX calls need; the record itself stays const.
    Placed_Frame frame = placed_frame(*slot->feature_info);
    Placement place;
    const int found = find_placement(job, frame, &place);
    if (found != 0) return found;
    Slot_Faces faces;
    faces.placement = place.placement;
    // Ends that cannot be found leave the slot to its length.
    if (slot->through_flag == PLACED_THROUGH &&
        find_slot_end_faces_ug(slots, entity_count, prim_id, body, &faces.first, &faces.second) !=
            0)
        faces.first = faces.second = NULL_TAG;
    // The texts must outlive the NX call that reads them. The destructor frees them on every
    // return from here on, including the early one.
    Dimension_Texts<SL_N> texts;
    if (!make_slot_texts(*slot, texts)) return -1;
    tag_t made = NULL_TAG;
    const int status = call_slot_creator(slot->slot_type, frame, texts, faces, &made);
    return finish_placed(job, status, made, feature);
}

// Unlike the other kinds here, a groove does its own face search and has no datum plane to fall
// back on, so without a face it is not made.
int create_groove_feature_ug(GCO_Data* slots, int entity_count, int prim_id, tag_t body,
                             tag_t* feature)
{
    Placed_Job job{slots, entity_count, prim_id, body, PLACED_GROOVE};
    const auto* groove = start_job<GCO_Pgrve>(job, PSOL_GROOVE, feature);
    if (groove == nullptr) return -1;
    tag_t face = NULL_TAG;
    const int found = find_groove_face_ug(slots, entity_count, prim_id, body, &face);
    if (found != 0 || face == NULL_TAG) {
        print_error_message("Error - face for groove feature %d not obtained\n", prim_id);
        // A search that returns 0 but leaves no face still counts as a failure and gives -1; a
        // search status of 3 would be returned as 3.
        return found != 0 ? found : -1;
    }
    Dimension_Texts<GR_N> texts;
    texts.make(GR_DIAMETER, groove->diameter_exp, groove->diameter);
    texts.make(GR_WIDTH, groove->width_exp, groove->width);
    // The radius text is made for every groove, although only the U groove passes it to NX.
    texts.make(GR_RADIUS, groove->radius_exp, groove->radius);
    if (!texts.complete) return -1;
    Placed_Frame frame = placed_frame(*groove->feature_info);
    tag_t made = NULL_TAG;
    const int status = call_groove_creator(groove->groove_type, frame, texts, face, &made);
    return finish_placed(job, status, made, feature);
}

int create_pocket_feature_ug(GCO_Data* slots, int entity_count, int prim_id, tag_t body,
                             tag_t* feature)
{
    Placed_Job job{slots, entity_count, prim_id, body, PLACED_POCKET};
    const auto* pocket = start_job<GCO_Ppock>(job, PSOL_POCKET, feature);
    if (pocket == nullptr) return -1;
    Placed_Frame f = placed_frame(*pocket->feature_info);
    Placement place;
    const int found = find_placement(job, f, &place);
    if (found != 0) return found;
    Dimension_Texts<PK_N> t;
    if (!make_pocket_texts(*pocket, t)) return -1;
    tag_t made = NULL_TAG;
    int status = 0;
    // Values below 1 or above POCKET_CYLINDRICAL are compared as 1. Whatever does not equal
    // POCKET_CYLINDRICAL after that is made rectangular.
    if (known_subtype(pocket->pocket_type, POCKET_CYLINDRICAL) == POCKET_CYLINDRICAL) {
        // The cylindrical call has no length direction, so x_direction goes unused here.
        status = UF_MODL_create_cyl_pocket(f.location, f.direction, t[PK_DIAMETER], t[PK_DEPTH],
                                           t[PK_FLOOR], t[PK_TAPER], place.placement, &made);
    } else {
        // The array only borrows the pointers: t still owns the texts and frees them on return, so
        // they must not be freed through sizes.
        char* sizes[3] = {t[PK_LENGTH], t[PK_WIDTH], t[PK_DEPTH]};
        status =
            UF_MODL_create_rect_pocket(f.location, f.direction, f.x_direction, sizes, t[PK_CORNER],
                                       t[PK_FLOOR], t[PK_TAPER], place.placement, &made);
    }
    return finish_placed(job, status, made, feature);
}

int create_boss_feature_ug(GCO_Data* slots, int entity_count, int prim_id, tag_t body,
                           tag_t* feature)
{
    Placed_Job job{slots, entity_count, prim_id, body, PLACED_BOSS};
    const auto* boss = start_job<GCO_Pboss>(job, PSOL_BOSS, feature);
    if (boss == nullptr) return -1;
    Placed_Frame f = placed_frame(*boss->feature_info);
    Placement place;
    const int found = find_placement(job, f, &place);
    if (found != 0) return found;
    Dimension_Texts<BS_N> t;
    t.make(BS_DIAMETER, boss->diameter_exp, boss->diameter);
    t.make(BS_HEIGHT, boss->height_exp, boss->height);
    t.make(BS_TAPER, boss->taper_angle_exp, boss->taper_angle);
    if (!t.complete) return -1;
    tag_t made = NULL_TAG;
    // A boss has no subtypes and no length direction, so one call with the axis alone covers every
    // record.
    const int status = UF_MODL_create_boss(f.location, f.direction, t[BS_DIAMETER], t[BS_HEIGHT],
                                           t[BS_TAPER], place.placement, &made);
    return finish_placed(job, status, made, feature);
}

int create_pad_feature_ug(GCO_Data* slots, int entity_count, int prim_id, tag_t body,
                          tag_t* feature)
{
    Placed_Job job{slots, entity_count, prim_id, body, PLACED_PAD};
    const auto* pad = start_job<GCO_Ppad>(job, PSOL_PAD, feature);
    if (pad == nullptr) return -1;
    Placed_Frame f = placed_frame(*pad->feature_info);
    Placement place;
    const int found = find_placement(job, f, &place);
    if (found != 0) return found;
    Dimension_Texts<PD_N> t;
    t.make(PD_LENGTH, pad->length_exp, pad->length);
    t.make(PD_WIDTH, pad->width_exp, pad->width);
    t.make(PD_HEIGHT, pad->height_exp, pad->height);
    t.make(PD_CORNER, pad->corner_radius_exp, pad->corner_radius);
    t.make(PD_TAPER, pad->taper_angle_exp, pad->taper_angle);
    // Checked before the texts are gathered into sizes, so NX is never given a null text.
    if (!t.complete) return -1;
    // NX tells the three sizes apart by position alone, so swapping two would build a wrong pad
    // without any error. The pointers remain owned by t.
    char* sizes[3] = {t[PD_LENGTH], t[PD_WIDTH], t[PD_HEIGHT]};
    tag_t made = NULL_TAG;
    const int status = UF_MODL_create_rect_pad(f.location, f.direction, f.x_direction, sizes,
                                               t[PD_CORNER], t[PD_TAPER], place.placement, &made);
    return finish_placed(job, status, made, feature);
}
