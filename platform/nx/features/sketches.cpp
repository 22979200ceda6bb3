// Sketches of the work part: made or reopened by name, placed by a matrix, their preferences,
// the members added, the update and the status by the degrees of freedom left open.
#include "platform/nx/core/call.h"
#include "platform/nx/core/memory.h"
#include "platform/nx/features/sketch_model.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_sket_reading.h"
#include "platform/nx/objects/access.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

using namespace nx;

namespace {

// Carries a sketch through its life by way of the store's active_sketch tag. Initialize sets the
// tag and makes the sketch object when the name is not found; create places that sketch and gives
// it a feature; adding objects works on the active sketch alone; update needs a placed sketch and
// marks it evaluated; terminate clears the tag. Calls that take a sketch tag pass through
// sketch_arg, which holds them to the work part. The status is worked out from the members and
// constraints at the time of asking.
bool sketchable(const Object& o)
{
    return o.type == UF_point_type || o.type == UF_line_type || o.type == UF_circle_type ||
           o.type == UF_conic_type || o.type == UF_spline_type;
}

// The x and y rows made orthonormal (y keeps only what is across x); false when they are
// not finite or run parallel.
bool orthonormal_rows(const double* in, double out[9])
{
    // The third row is tested too, although it is copied through unchanged at the end.
    for (int i = 0; i < 9; ++i)
        if (!std::isfinite(in[i])) return false;
    const double xl = std::hypot(in[0], in[1], in[2]);
    // A zero x row has no direction and would divide by zero below.
    if (!(xl > 0)) return false;
    for (int k = 0; k < 3; ++k) out[k] = in[k] / xl;
    const double along = in[3] * out[0] + in[4] * out[1] + in[5] * out[2];
    double y[3];
    // Takes the part along x out of y. With x = (1,0,0) and y = (3,4,0), along is 3, the rest is
    // (0,4,0), and the y row becomes (0,1,0).
    for (int k = 0; k < 3; ++k) y[k] = in[3 + k] - along * out[k];
    const double yl = std::hypot(y[0], y[1], y[2]);
    // The limit is relative to the length of the y row, so the parallel test does not depend on
    // the scale of the input. A zero y row compares 0 > 0 and is refused here as well.
    if (!(yl > 1e-9 * std::hypot(in[3], in[4], in[5]))) return false;
    for (int k = 0; k < 3; ++k) out[3 + k] = y[k] / yl;
    for (int k = 6; k < 9; ++k) out[k] = in[k];
    return true;
}

// The sketch feature: made with its placement, its one made object the sketch.
int make_sketch_feature(Part& part, Object& sketch)
{
    Object* f = add_object(store(), part, UF_feature_type, NX_feature_subtype);
    if (f == nullptr) return NX_status_tags_exhausted;
    f->text = NX_FEATURE_SKETCH;
    // The two objects point at each other: sketch_feature_curves finds the sketch in links[0], and
    // nx_sketch_feature returns the reference stored on the next line.
    f->links = {sketch.tag};
    sketch.reference = f->tag;
    return 0;
}

// What a script's `answer:` names: the object at that position from 1 is refused.
int refused_position(const Call& c)
{
    const calls::Fault_Entry* e = c.injected();
    // Positions start at 1, so 0 means that nothing is refused: it matches no position in the
    // adding loop.
    return e != nullptr && e->kind == calls::Fault_Kind::answer ? e->code : 0;
}

// Must run after the member was pushed, because the size of the member list goes into the name:
// the first member gets 1, not 0.
void rename_member(const Object& sketch, Object& member)
{
    char name[UF_OBJ_NAME_BUFSIZE + 32];
    std::snprintf(name, sizeof name, NX_SKET_MEMBER_NAME, sketch.name.c_str(),
                  static_cast<int>(sketch.sketch.members.size()));
    // snprintf already keeps the text within the buffer; this cut brings it down to the length
    // allowed for an object name.
    member.name = std::string(name).substr(0, NX_OBJ_NAME_MAX);
}

// Takes one object into the sketch; false when refused.
bool take_member(Part& part, Object& sketch, tag_t t)
{
    Object* o = alive_object(store(), t);
    // The object must be alive, belong to the same part as the sketch and be a point or one of the
    // curve types.
    if (o == nullptr || o->part != part.tag || !sketchable(*o)) return false;
    const Object* owner = sketch_of_member(part, t);
    // An object already in this sketch counts as taken but is neither added twice nor renamed. One
    // held by another alive sketch is refused, which keeps an object from having two owners.
    if (owner != nullptr) return owner->tag == sketch.tag;
    sketch.sketch.members.push_back(t);
    rename_member(sketch, *o);
    mark_modified(store(), *o);
    return true;
}

// Common opening of the calls on an existing sketch: records the tag, asks whether the call may go
// on, then resolves the tag. Because proceed is called in here, callers record their other inputs
// first. On null the caller finishes with *status; a sketch outside the work part is reported as a
// bad tag.
Object* sketch_arg(Call& c, tag_t sketch, int* status)
{
    c.in_tag("sketch", sketch);
    if (!c.proceed()) {
        *status = c.status();
        return nullptr;
    }
    Object* s = alive_of_type(sketch, UF_sketch_type, status);
    if (s != nullptr && s->part != store().work_part) {
        *status = NX_status_bad_tag;
        return nullptr;
    }
    return s;
}

} // namespace

int UF_SKET_initialize_sketch(char name[UF_OBJ_NAME_BUFSIZE], tag_t* sketch)
{
    Call c("UF_SKET_initialize_sketch");
    c.in_text("name", name);
    if (!c.proceed()) return c.status();
    if (name == nullptr || sketch == nullptr) return c.finish(NX_status_null_argument);
    *sketch = NULL_TAG;
    // The length is tested before the name is used for the search or stored in a new sketch, so a
    // long name is refused, not cut.
    if (std::strlen(name) > static_cast<size_t>(NX_OBJ_NAME_MAX))
        return c.finish(NX_status_name_too_long);
    if (name[0] == '\0') return c.finish(NX_status_bad_value);
    Part* part = work_part(store());
    if (part == nullptr) return c.finish(NX_status_no_work_part);
    Object* found = sketch_named(*part, name);
    const Object* active = alive_object(store(), store().active_sketch);
    // One sketch is active at a time. Asking again for the active sketch by its name is allowed
    // and gives back the same tag; any other name is refused until the active one is terminated.
    if (active != nullptr && (found == nullptr || active->tag != found->tag))
        return c.finish(NX_status_sketch_active);
    if (found == nullptr) {
        found = add_object(store(), *part, UF_sketch_type, UF_v13_sketch_subtype);
        if (found == nullptr) return c.finish(NX_status_tags_exhausted);
        found->name = name;
    }
    // A sketch that was found is reopened as it stands: its members and placement are untouched,
    // and only the active tag moves to it.
    store().active_sketch = *sketch = found->tag;
    c.out_tag("sketch", *sketch);
    return c.finish(0);
}

int UF_SKET_create_sketch(char name[UF_OBJ_NAME_BUFSIZE], int option, double matrix[9],
                          tag_t objects[2], int references[2], int plane_dir, tag_t* sketch)
{
    // The placement is taken from the matrix alone; these two arrays have no effect on the result.
    static_cast<void>(objects);
    static_cast<void>(references);
    Call c("UF_SKET_create_sketch");
    c.in_text("name", name).in("option", option).in("matrix", matrix, matrix == nullptr ? 0 : 9);
    c.in("plane_dir", plane_dir);
    if (!c.proceed()) return c.status();
    if (name == nullptr || matrix == nullptr || sketch == nullptr)
        return c.finish(NX_status_null_argument);
    *sketch = NULL_TAG;
    Part* part = work_part(store());
    if (part == nullptr) return c.finish(NX_status_no_work_part);
    Object* s = alive_object(store(), store().active_sketch);
    if (s == nullptr) return c.finish(NX_status_no_active_sketch);
    double rows[9];
    // The name has to be that of the active sketch, which must not be placed yet. A reopened
    // sketch that already has its placement is therefore refused here and does not get a second
    // feature.
    if (s->name != name || s->sketch.placed || option != UF_SKET_ON_MATRIX ||
        (plane_dir != NX_SKET_PLANE_AS_MATRIX && plane_dir != NX_SKET_PLANE_REVERSED) ||
        !orthonormal_rows(matrix, rows))
        return c.finish(NX_status_bad_value);
    // Making the feature can fail for want of tags, so it comes before the matrix and the placed
    // flag are written. After such a failure the sketch is still unplaced and the call can be
    // tried again.
    if (int status = make_sketch_feature(*part, *s)) return c.finish(status);
    std::memcpy(s->sketch.matrix, rows, sizeof rows);
    s->sketch.placed = true;
    mark_modified(store(), *s);
    *sketch = s->tag;
    c.out_tag("sketch", *sketch);
    return c.finish(0);
}

int UF_SKET_ask_preferences(tag_t sketch, double values[NX_SKET_PREFERENCES])
{
    Call c("UF_SKET_ask_preferences");
    int status = 0;
    const Object* s = sketch_arg(c, sketch, &status);
    if (s == nullptr) return c.finish(status);
    if (values == nullptr) return c.finish(NX_status_null_argument);
    std::copy_n(s->sketch.preferences, NX_SKET_PREFERENCES, values);
    c.out("values", values, NX_SKET_PREFERENCES);
    return c.finish(0);
}

int UF_SKET_set_preferences(tag_t sketch, const int switches[NX_SKET_PREFERENCES],
                            const double values[NX_SKET_PREFERENCES])
{
    Call c("UF_SKET_set_preferences");
    if (switches != nullptr) c.in("switches", switches, NX_SKET_PREFERENCES);
    if (values != nullptr) c.in("values", values, NX_SKET_PREFERENCES);
    int status = 0;
    Object* s = sketch_arg(c, sketch, &status);
    if (s == nullptr) return c.finish(status);
    if (switches == nullptr || values == nullptr) return c.finish(NX_status_null_argument);
    // Only entries whose switch is exactly 1 are checked and stored; the values of the others are
    // ignored. Both checks finish before the first write, so a refused call leaves the preferences
    // as they were.
    for (int i = 0; i < NX_SKET_PREFERENCES; ++i)
        if (switches[i] == 1 && !std::isfinite(values[i])) return c.finish(NX_status_bad_value);
    // The text height has a rule of its own: when switched on it must be above 0, while other
    // preferences need only be finite.
    if (switches[NX_SKET_PREF_TEXT_HEIGHT] == 1 && !(values[NX_SKET_PREF_TEXT_HEIGHT] > 0))
        return c.finish(NX_status_bad_value);
    for (int i = 0; i < NX_SKET_PREFERENCES; ++i)
        if (switches[i] == 1) s->sketch.preferences[i] = values[i];
    mark_modified(store(), *s);
    return c.finish(0);
}

int UF_SKET_add_objects(tag_t sketch, int count, tag_t objects[])
{
    Call c("UF_SKET_add_objects");
    c.in("count", count);
    int status = 0;
    Object* s = sketch_arg(c, sketch, &status);
    if (s == nullptr) return c.finish(status);
    if (count < 0) return c.finish(NX_status_bad_value);
    if (count > 0 && objects == nullptr) return c.finish(NX_status_null_argument);
    // Being alive and in the work part is not enough here: the sketch must also be the one opened
    // by initialize.
    if (s->tag != store().active_sketch) return c.finish(NX_status_no_active_sketch);
    Part* part = work_part(store());
    const int refused = refused_position(c);
    int taken = 0;
    // A refused object is skipped and the rest still go in. The loop counts from 0 and the refused
    // position from 1, so a refused position of 2 skips objects[1].
    for (int i = 0; i < count; ++i)
        if (i + 1 != refused && take_member(*part, *s, objects[i])) ++taken;
    c.out("taken", taken);
    // One object taken is enough for success: three given and one taken returns 0, while three
    // given and none taken returns the wrong type status. An empty request succeeds. Objects that
    // were already members count as taken.
    return c.finish(taken > 0 || count == 0 ? 0 : NX_status_wrong_type);
}

int UF_SKET_update_sketch(tag_t sketch)
{
    Call c("UF_SKET_update_sketch");
    int status = 0;
    Object* s = sketch_arg(c, sketch, &status);
    if (s == nullptr) return c.finish(status);
    // An unplaced sketch cannot be updated, so it cannot become evaluated through this call
    // either.
    if (!s->sketch.placed) return c.finish(NX_status_bad_value);
    std::vector<tag_t>& members = s->sketch.members;
    // Drops the tags of members whose objects are gone. The constraint list is not pruned here;
    // its readers skip dead tags themselves.
    members.erase(std::remove_if(members.begin(), members.end(),
                                 [](tag_t t) { return alive_object(store(), t) == nullptr; }),
                  members.end());
    // Until this is set, the status call answers UF_SKET_not_evaluated whatever the freedom count
    // says.
    s->sketch.evaluated = true;
    mark_modified(store(), *s);
    return c.finish(0);
}

int UF_SKET_terminate_sketch(void)
{
    Call c("UF_SKET_terminate_sketch");
    if (!c.proceed()) return c.status();
    Object* s = alive_object(store(), store().active_sketch);
    // Cleared before the null test, so a tag whose sketch is gone is dropped too, even though the
    // call then reports that no sketch is active.
    store().active_sketch = NULL_TAG;
    if (s == nullptr) return c.finish(NX_status_no_active_sketch);
    // A sketch never placed is not kept.
    if (!s->sketch.placed) s->status = NX_OBJ_DELETED;
    return c.finish(0);
}

int UF_SKET_ask_sketch_status(tag_t sketch, UF_SKET_status_t* status_out, int* dof)
{
    Call c("UF_SKET_ask_sketch_status");
    int status = 0;
    const Object* s = sketch_arg(c, sketch, &status);
    if (s == nullptr) return c.finish(status);
    if (status_out == nullptr || dof == nullptr) return c.finish(NX_status_null_argument);
    // Kept with its sign for the choice of status, while the caller's count stops at 0. An open
    // count of -1 gives a dof of 0 and UF_SKET_over_constrained.
    const int open = open_degrees_of_freedom(*s);
    *dof = std::max(open, 0);
    *status_out = !s->sketch.evaluated ? UF_SKET_not_evaluated
                  : open > 0           ? UF_SKET_under_constrained
                  : open == 0          ? UF_SKET_well_constrained
                                       : UF_SKET_over_constrained;
    // A script's answer replaces the status only; dof keeps the computed value.
    if (const calls::Fault_Entry* e = c.injected();
        e != nullptr && e->kind == calls::Fault_Kind::answer)
        *status_out = e->code;
    c.out("status", *status_out).out("dof", *dof);
    return c.finish(0);
}

int nx_sketch_members(tag_t sketch, int* count, tag_t** members)
{
    Call c("nx_sketch_members");
    int status = 0;
    const Object* s = sketch_arg(c, sketch, &status);
    if (s == nullptr) return c.finish(status);
    if (count == nullptr || members == nullptr) return c.finish(NX_status_null_argument);
    // Hands out the list as stored, without the filter used for constraints, since members are
    // pruned by the update. The count is written only once the hand-out has succeeded.
    if (!hand_out_tags(s->sketch.members, members)) return c.finish(NX_status_no_memory);
    *count = static_cast<int>(s->sketch.members.size());
    return c.finish(0);
}

int nx_sketch_constraints(tag_t sketch, int* count, tag_t** constraints)
{
    Call c("nx_sketch_constraints");
    int status = 0;
    const Object* s = sketch_arg(c, sketch, &status);
    if (s == nullptr) return c.finish(status);
    if (count == nullptr || constraints == nullptr) return c.finish(NX_status_null_argument);
    std::vector<tag_t> alive;
    // Filtered at each reading, because the update leaves dead constraint tags in the list. The
    // count below is that of the filtered list.
    for (tag_t t : s->sketch.constraints)
        if (alive_object(store(), t) != nullptr) alive.push_back(t);
    if (!hand_out_tags(alive, constraints)) return c.finish(NX_status_no_memory);
    *count = static_cast<int>(alive.size());
    return c.finish(0);
}

// Answers with the reference that make_sketch_feature stored when the sketch was placed.
int nx_sketch_feature(tag_t sketch, tag_t* feature)
{
    Call c("nx_sketch_feature");
    int status = 0;
    const Object* s = sketch_arg(c, sketch, &status);
    if (s == nullptr) return c.finish(status);
    if (feature == nullptr) return c.finish(NX_status_null_argument);
    *feature = s->reference;
    return c.finish(0);
}
