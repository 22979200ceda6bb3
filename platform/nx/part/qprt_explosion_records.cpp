// Explosions in the part file: which explosion a model view shows, and the positions of the part
// occurrences an explosion moves, by instance path.
#include "platform/nx/part/occurrence_data.h"
#include "platform/nx/part/qprt_check.h"

#include <algorithm>

namespace nx::qprt {
namespace {

// Writing goes one object at a time through add_explosion_records, while reading takes two passes.
// In the first, check_explosion_record validates a position and stores it on its explosion, and
// queues position and view records alike in c.late. In the second, late_explosion_record looks up
// the objects they name, which may stand later in the file. The ids kept on the way are file ids,
// even where cast to tag_t.
constexpr int e_values = 16;
constexpr int e_last = 15; // e[3][3]

Value reals(const double* v, std::size_t n)
{
    Value value;
    value.reals.assign(v, v + n);
    return value;
}

const Object* object_of_id(Check& c, long long id)
{
    const auto it = c.object_of_id.find(id);
    return it == c.object_of_id.end() ? nullptr : &c.out->objects[it->second];
}

bool check_position(Check& c, const Record& r)
{
    Object* x = owner_of_type(c, r, NX_explosion_type, "explosion");
    if (x == nullptr) return false;
    const std::vector<long long>& ids = field(r, "path").integers;
    if (ids.empty() || ids.size() > assembly::occurrence_path_max)
        return fail(c, "an explosion path of 1 to 64 component ids");
    Explosion_Position p;
    for (long long id : ids) {
        // The range is tested on the long long before the cast, so an id such as 2147483648 is
        // refused instead of being narrowed to another number.
        if (id < 1 || id > INT32_MAX) return fail(c, "an explosion path's id must be above 0");
        p.path.push_back(static_cast<int>(id));
    }
    // Reals as read are finite.
    const std::vector<double>& e = field(r, "e").reals;
    if (e[e_last] == 0) return fail(c, "an explosion position with e[3][3] 0");
    // Whole paths are compared: {5} and {5, 7} are two occurrences and may both have a position,
    // but a second {5, 7} in the same explosion is refused.
    for (const Explosion_Position& kept : x->explosion_positions)
        if (kept.path == p.path) return fail(c, "a second position of the path in the explosion");
    std::copy(e.begin(), e.end(), p.e);
    x->explosion_positions.push_back(p);
    // The position is already stored, but its first component may not have been read yet, so a
    // copy waits for late_position with the line it came from.
    c.late.push_back(r);
    c.late.back().line = c.line;
    return true;
}

// The view a model view of this file, not yet given an explosion, and the explosion one.
bool late_view(Check& c, const Record& r)
{
    const long long view_id = field(r, "of").integer;
    const long long explosion_id = field(r, "explosion").integer;
    const auto it = c.object_of_id.find(view_id);
    Object* view = it == c.object_of_id.end() ? nullptr : &c.out->objects[it->second];
    if (view == nullptr || view->type != UF_view_type || view->view_type != NX_VIEW_TYPE_MODELING)
        return fail(c, reference_text(view_id) + " names no model view");
    const Object* x = object_of_id(c, explosion_id);
    if (x == nullptr || x->type != NX_explosion_type)
        return fail(c, reference_text(explosion_id) + " names no explosion");
    // NULL_TAG means no explosion_view has named this view yet, so the first record wins and a
    // second one is an error even if it names the same explosion.
    if (view->explosion != NULL_TAG) return fail(c, "a second explosion_view of the view");
    view->explosion = static_cast<tag_t>(explosion_id);
    return true;
}

// A path starts at a component of this part (the rest lie in parts not read here).
bool late_position(Check& c, const Record& r)
{
    // front() needs a non-empty path; check_position has refused an empty one before queuing the
    // record.
    const long long first = field(r, "path").integers.front();
    const Object* component = object_of_id(c, first);
    return (component != nullptr && component->type == NX_instance_type) ||
           fail(c, reference_text(first) + " names no component");
}

} // namespace

void add_explosion_records(std::string* out, Store& store, const Object& o)
{
    if (o.type == NX_explosion_type)
        for (const Explosion_Position& p : o.explosion_positions) {
            Value path;
            path.integers.assign(p.path.begin(), p.path.end());
            add_record(out, Kind::explosion_position, {integer(o.id), path, reals(p.e, e_values)});
        }
    if (o.type != UF_view_type || o.explosion == NULL_TAG) return;
    // The view's tag may outlast its explosion. If that is gone, of another type or in another
    // part, no record is written, as late_view would find no such explosion in the file.
    const Object* x = alive_object(store, o.explosion);
    if (x != nullptr && x->type == NX_explosion_type && x->part == o.part)
        add_record(out, Kind::explosion_view, {integer(o.id), integer(x->id)});
}

bool check_explosion_record(Check& c, const Record& r)
{
    if (r.kind->kind == Kind::explosion_position) return check_position(c, r);
    c.late.push_back(r);
    c.late.back().line = c.line;
    return true;
}

bool late_explosion_record(Check& c, const Record& r)
{
    if (r.kind->kind == Kind::explosion_view) return late_view(c, r);
    if (r.kind->kind == Kind::explosion_position) return late_position(c, r);
    return true;
}

} // namespace nx::qprt
