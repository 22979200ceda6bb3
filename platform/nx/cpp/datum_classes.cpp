// The class interface's datum planes, trace lines, expressions and their groups, and the
// modelling preferences: read from the store as kept, every failure thrown as NXException.
#include "platform/nx/core/call.h"
#include "platform/nx/core/curve_rules.h"
#include "platform/nx/core/session.h"
#include "platform/nx/cpp/method_frame.h"
#include "platform/nx/nx_open.h"
#include "platform/nx/objects/access.h"

#include <algorithm>

namespace NXOpen {
namespace {

using frame::check;
using frame::enter;

// The alive object of the type, or NXException (NX_status_bad_tag, NX_status_wrong_type).
const nx::Object& object_of(nx::Call& c, tag_t tag, int type)
{
    // check does not return on a non-zero status, so the dereference is reached only with an
    // object in hand. The reference is to the store's own record; use it before anything that may
    // add objects and move the records.
    int status = 0;
    const nx::Object* o = nx::alive_of_type(tag, type, &status);
    if (o == nullptr) check(c, status);
    return *o;
}

// A fixed datum plane's values (origin, normal, display size), or NXException.
const double* plane_values(nx::Call& c, tag_t tag)
{
    // The layout is origin at 0 to 2, normal at 3 to 5 and the display size after them. The count
    // is tested here so that callers can index without checking. The pointer leads into the
    // store's record and is good only while that stays as it is.
    const nx::Object& o = object_of(c, tag, UF_datum_plane_type);
    if (o.subtype != NX_fixed_datum_plane_subtype ||
        o.values.size() != static_cast<size_t>(nx::datum_plane_value_count))
        check(c, NX_status_wrong_type);
    return o.values.data();
}

// The display value of an alive datum plane or trace line, journalled.
int display_value(const char* name, tag_t tag, int type, int nx::Display::*field)
{
    // The member pointer picks which display field is read, so colour, layer and blank state share
    // one path: &nx::Display::layer reads display.layer. The caller's name is what the journal
    // shows.
    nx::Call c(name);
    c.in_tag("object", tag);
    enter(c);
    const int value = object_of(c, tag, type).display.*field;
    c.out("value", value);
    check(c, 0);
    return value;
}

// The part of the tag, loaded, or NXException (NX_status_not_part).
nx::Part& loaded_part(nx::Call& c, tag_t tag)
{
    // Looks up the part by tag and ends in an exception when it is not found, so both callers can
    // walk its objects directly.
    nx::Part* part = nx::find_part(nx::store(), tag);
    if (part == nullptr) check(c, NX_status_not_part);
    return *part;
}

} // namespace

int DatumPlane::Color() const
{
    return display_value("NXOpen::DatumPlane::Color", Tag(), UF_datum_plane_type,
                         &nx::Display::color);
}

int DatumPlane::Layer() const
{
    return display_value("NXOpen::DatumPlane::Layer", Tag(), UF_datum_plane_type,
                         &nx::Display::layer);
}

bool DatumPlane::IsBlanked() const
{
    // The journal gets the raw blank value; only the caller sees it turned into a bool.
    return display_value("NXOpen::DatumPlane::IsBlanked", Tag(), UF_datum_plane_type,
                         &nx::Display::blank) == UF_OBJ_BLANKED;
}

Vector3d DatumPlane::Normal() const
{
    nx::Call c("NXOpen::DatumPlane::Normal");
    c.in_tag("plane", Tag());
    enter(c);
    // Elements 3 to 5 are the normal; they are returned as kept, without being normalised here.
    const double* v = plane_values(c, Tag());
    c.out("normal", v + 3, 3);
    check(c, 0);
    return Vector3d{v[3], v[4], v[5]};
}

Point3d DatumPlane::Origin() const
{
    nx::Call c("NXOpen::DatumPlane::Origin");
    c.in_tag("plane", Tag());
    enter(c);
    const double* v = plane_values(c, Tag());
    c.out("origin", v, 3);
    check(c, 0);
    return Point3d{v[0], v[1], v[2]};
}

void DatumPlane::GetCornerPoints(Point3d* c1, Point3d* c2, Point3d* c3, Point3d* c4) const
{
    nx::Call c("NXOpen::DatumPlane::GetCornerPoints");
    c.in_tag("plane", Tag());
    enter(c);
    // All four outputs are required, and this is tested before anything is computed or written.
    if (c1 == nullptr || c2 == nullptr || c3 == nullptr || c4 == nullptr)
        check(c, NX_status_null_argument);
    double corners[12];
    // The plane is looked up before the first output is written, so a dead tag or a plane of
    // another kind leaves the caller's points untouched.
    nx::datum_plane_corners(plane_values(c, Tag()), corners);
    Point3d* out[4] = {c1, c2, c3, c4};
    // Corner k takes three values from 3k on: for k = 2 these are elements 6, 7 and 8.
    for (int k = 0; k < 4; ++k) *out[k] = {corners[3 * k], corners[3 * k + 1], corners[3 * k + 2]};
    c.out("corners", corners, 12);
    check(c, 0);
}

bool AutomaticTraceline::IsBlanked() const
{
    return display_value("NXOpen::AutomaticTraceline::IsBlanked", Tag(), UF_traceline_type,
                         &nx::Display::blank) == UF_OBJ_BLANKED;
}

NXObject* AutomaticTraceline::AskShape() const
{
    nx::Call c("NXOpen::AutomaticTraceline::AskShape");
    c.in_tag("traceline", Tag());
    enter(c);
    // The trace line's reference field holds the tag of the shape it belongs to. It is copied out,
    // so the record is not needed after this.
    const tag_t shape = object_of(c, Tag(), UF_traceline_type).reference;
    c.out_tag("shape", shape);
    check(c, 0);
    return dynamic_cast<NXObject*>(NXObjectManager::Get(shape));
}

std::string Expression::Equation() const
{
    nx::Call c("NXOpen::Expression::Equation");
    c.in_tag("expression", Tag());
    enter(c);
    // A copy, so the returned text does not depend on the store's record staying in place.
    const std::string equation = object_of(c, Tag(), NX_expression_type).text;
    c.out_text("equation", equation.c_str());
    check(c, 0);
    return equation;
}

// Finds the members anew on each call by comparing group names, so the result follows the
// expressions as they now are. The order is that of the part's object list.
std::vector<Expression*> ExpressionGroup::GetExpressions() const
{
    nx::Call c("NXOpen::ExpressionGroup::GetExpressions");
    c.in_tag("part", part_).in_text("group", name_.c_str());
    enter(c);
    std::vector<tag_t> members;
    for (tag_t t : loaded_part(c, part_).objects) {
        // Only alive expressions are listed, while GetAllExpressionGroupsInPart also counts
        // deleted ones. A group whose expressions were all deleted is therefore still found there
        // and gives an empty list here.
        const nx::Object* o = nx::alive_object(nx::store(), t);
        if (o != nullptr && o->type == NX_expression_type && o->group == name_)
            members.push_back(t);
    }
    c.out("count", static_cast<int>(members.size()));
    check(c, 0);
    std::vector<Expression*> expressions;
    // The class objects are fetched from the gathered tags only after the call has ended.
    for (tag_t t : members)
        expressions.push_back(dynamic_cast<Expression*>(NXObjectManager::Get(t)));
    return expressions;
}

std::vector<ExpressionGroup*> ExpressionGroupCollection::GetAllExpressionGroupsInPart()
{
    nx::Call c("NXOpen::ExpressionGroupCollection::GetAllExpressionGroupsInPart");
    c.in_tag("part", part_);
    enter(c);
    // Deleted expressions count: a group, once made, stays while its part is loaded.
    std::vector<std::string> names;
    // Collects each name once, in order of first appearance: expressions in groups a, b, a give a,
    // b.
    for (tag_t t : loaded_part(c, part_).objects) {
        const nx::Object* o = nx::find_object(nx::store(), t);
        if (o != nullptr && o->type == NX_expression_type &&
            std::find(names.begin(), names.end(), o->group) == names.end())
            names.push_back(o->group);
    }
    std::vector<ExpressionGroup*> groups;
    for (const std::string& name : names) {
        // The lookup inserts an empty entry for a new name, and the next line fills it. A name
        // seen before gives the same ExpressionGroup again, so pointers from earlier calls stay
        // good and callers may compare them.
        std::unique_ptr<ExpressionGroup>& kept = groups_[name];
        if (!kept) kept = std::make_unique<ExpressionGroup>(part_, name);
        groups.push_back(kept.get());
    }
    c.out("count", static_cast<int>(groups.size()));
    check(c, 0);
    return groups;
}

void PreferencesModeling::SetUpdatePending(bool pending)
{
    nx::Call c("NXOpen::PreferencesModeling::SetUpdatePending");
    c.in("pending", pending ? 1 : 0);
    enter(c);
    // The flag belongs to the session, so all PreferencesModeling objects see the same value.
    nx::session()->update_pending = pending;
    check(c, 0);
}

bool PreferencesModeling::UpdatePending() const
{
    nx::Call c("NXOpen::PreferencesModeling::UpdatePending");
    enter(c);
    const bool pending = nx::session()->update_pending;
    c.out("pending", pending ? 1 : 0);
    check(c, 0);
    return pending;
}

} // namespace NXOpen
