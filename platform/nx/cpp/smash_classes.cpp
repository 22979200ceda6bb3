// Custom symbols' smashes: the components a symbol keeps (taken out of its part's creation order
// as its members, with what a sketch takes along), whether it may be smashed, the selection list
// a smash builder works on and the smash that copies the components into real objects of the
// symbol's part at each commit.
#include "platform/nx/core/call.h"
#include "platform/nx/core/session.h"
#include "platform/nx/cpp/method_frame.h"
#include "platform/nx/features/sketch_model.h"
#include "platform/nx/nx_open.h"
#include "platform/nx/objects/access.h"

#include <algorithm>
#include <set>
#include <vector>

namespace NXOpen {
namespace {

using frame::check;
using frame::enter;
using frame::kept_builders;

bool is_custom_symbol(const nx::Object& o)
{
    return frame::object_as<Annotations::PmiCustomSymbol>(o.tag) != nullptr;
}

// The symbol a smash builder's list holds when it may be smashed: one alive custom symbol of the
// builder's part not scripted unsmashable; else null.
const nx::Object* smashed_symbol(tag_t part, Annotations::SelectDisplayableObjectList& list)
{
    const std::vector<NXObject*> listed = list.GetObjects();
    const nx::Object* o =
        listed.size() == 1 ? nx::alive_object(nx::store(), listed[0]->Tag()) : nullptr;
    const bool valid =
        o != nullptr && o->part == part && is_custom_symbol(*o) && !o->drafting.unsmashable;
    return valid ? o : nullptr;
}

bool component_type(int type)
{
    return type == UF_line_type || type == UF_circle_type || type == UF_conic_type ||
           type == UF_drafting_entity_type || type == UF_sketch_type;
}

// The status that refuses one component of the symbol, 0 when it may be kept.
int component_refusal(const nx::Object& symbol, tag_t t, std::set<tag_t>& seen)
{
    int status = 0;
    const nx::Object* o = nx::alive(t, &status);
    if (o == nullptr) return status;
    if (!component_type(o->type)) return NX_status_wrong_type;
    nx::Part* part = nx::find_part(nx::store(), symbol.part);
    // Of the symbol's part, once, no one's member, no symbol, no piece of a sketch, no sketch
    // being made.
    const bool refused = o->part != symbol.part || o->occurrence || o->tag == symbol.tag ||
                         !seen.insert(t).second || o->table.note != NULL_TAG ||
                         !o->table.members.empty() ||
                         (o->type == UF_drafting_entity_type && is_custom_symbol(*o)) ||
                         (part != nullptr && nx::sketch_of_member(*part, t) != nullptr) ||
                         nx::store().active_sketch == t;
    return refused ? NX_status_bad_value : 0;
}

// The copy of one component (a sketch with copies of its members); what it made goes into made.
int copy_component(nx::Part& part, tag_t component, std::vector<tag_t>* made)
{
    const nx::Object* o = nx::alive_object(nx::store(), component);
    if (o == nullptr) return 0; // gone with a part closed: nothing to make
    nx::Object* copy = nx::copy_into_part(nx::store(), part, *o);
    if (copy == nullptr) return NX_status_tags_exhausted;
    made->push_back(copy->tag);
    if (copy->type != UF_sketch_type) return 0;
    copy->reference = NULL_TAG;
    copy->sketch.constraints.clear();
    std::vector<tag_t> members;
    for (tag_t m : o->sketch.members) {
        const nx::Object* member = nx::alive_object(nx::store(), m);
        if (member == nullptr) continue;
        nx::Object* piece = nx::copy_into_part(nx::store(), part, *member);
        if (piece == nullptr) return NX_status_tags_exhausted;
        members.push_back(piece->tag);
    }
    nx::alive_object(nx::store(), made->back())->sketch.members = std::move(members);
    return 0;
}

} // namespace

void Annotations::SelectDisplayableObjectList::Clear()
{
    nx::Call c("NXOpen::Annotations::SelectDisplayableObjectList::Clear");
    enter(c);
    objects_.clear();
    c.finish(0);
}

bool Annotations::SelectDisplayableObjectList::Add(NXObject* object)
{
    nx::Call c("NXOpen::Annotations::SelectDisplayableObjectList::Add");
    const tag_t t = object == nullptr ? NULL_TAG : object->Tag();
    c.in_tag("object", t);
    enter(c);
    const bool added = nx::alive_object(nx::store(), t) != nullptr &&
                       std::find(objects_.begin(), objects_.end(), t) == objects_.end();
    if (added) objects_.push_back(t);
    c.out("added", added ? 1 : 0);
    c.finish(0);
    return added;
}

std::vector<NXObject*> Annotations::SelectDisplayableObjectList::GetObjects()
{
    std::vector<NXObject*> out;
    for (tag_t t : objects_)
        if (nx::alive_object(nx::store(), t) != nullptr)
            if (auto* o = frame::object_as<NXObject>(t)) out.push_back(o);
    return out;
}

Annotations::SmashCustomSymbolBuilder::SmashCustomSymbolBuilder(tag_t part) : part_(part)
{
    kept_builders().insert(this);
}

Annotations::SmashCustomSymbolBuilder::~SmashCustomSymbolBuilder()
{
    kept_builders().erase(this);
}

Annotations::SelectDisplayableObjectList* Annotations::SmashCustomSymbolBuilder::Symbol()
{
    nx::Call c("NXOpen::Annotations::SmashCustomSymbolBuilder::Symbol");
    enter(c);
    c.finish(0);
    return &symbol_;
}

bool Annotations::SmashCustomSymbolBuilder::Validate()
{
    nx::Call c("NXOpen::Annotations::SmashCustomSymbolBuilder::Validate");
    c.in_tag("part", part_);
    enter(c);
    const bool valid = smashed_symbol(part_, symbol_) != nullptr;
    c.out("valid", valid ? 1 : 0);
    c.finish(0);
    return valid;
}

int Annotations::SmashCustomSymbolBuilder::CommitWork(tag_t* object)
{
    made_.clear();
    const nx::Object* symbol = smashed_symbol(part_, symbol_);
    if (symbol == nullptr) return NX_status_bad_value;
    nx::Part* part = nx::find_part(nx::store(), symbol->part);
    const std::vector<tag_t> components = symbol->drafting.symbol_components;
    for (tag_t t : components)
        if (const int status = copy_component(*part, t, &made_); status != 0) {
            // Made whole or not at all.
            for (tag_t m : made_)
                if (nx::Object* copy = nx::find_object(nx::store(), m))
                    copy->status = NX_OBJ_DELETED;
            made_.clear();
            return status;
        }
    *object = NULL_TAG;
    return 0;
}

std::vector<tag_t> Annotations::SmashCustomSymbolBuilder::CommittedWork(tag_t)
{
    return made_;
}

Annotations::SmashCustomSymbolBuilder*
Annotations::CustomSymbolCollection::CreateSmashCustomSymbolBuilder()
{
    nx::Call c("NXOpen::Annotations::CustomSymbolCollection::CreateSmashCustomSymbolBuilder");
    c.in_tag("part", part_);
    enter(c);
    if (nx::find_part(nx::store(), part_) == nullptr) check(c, NX_status_not_part);
    auto* builder = new SmashCustomSymbolBuilder(part_);
    c.finish(0);
    return builder;
}

} // namespace NXOpen

namespace {

// The alive custom symbol of the tag, or null with the status.
nx::Object* custom_symbol(tag_t symbol, int* status)
{
    nx::Object* o = nx::alive(symbol, status);
    if (o != nullptr && !NXOpen::is_custom_symbol(*o)) {
        *status = NX_status_wrong_type;
        return nullptr;
    }
    return o;
}

} // namespace

int nx_set_custom_symbol_components(tag_t symbol, const std::vector<tag_t>& components)
{
    nx::Call c("nx_set_custom_symbol_components");
    std::vector<int> tags(components.begin(), components.end());
    c.in_tag("symbol", symbol).in("components", tags.data(), static_cast<int>(tags.size()));
    if (!c.proceed()) return c.status();
    int status = 0;
    nx::Object* o = custom_symbol(symbol, &status);
    if (o == nullptr) return c.finish(status);
    // Its components are set once.
    if (!o->table.members.empty() || !o->drafting.symbol_components.empty())
        return c.finish(NX_status_bad_value);
    std::set<tag_t> seen;
    for (tag_t t : components)
        if (const int refused = NXOpen::component_refusal(*o, t, seen)) return c.finish(refused);
    std::vector<tag_t> held;
    for (tag_t t : components)
        for (tag_t f : nx::component_family(nx::store(), *nx::alive_object(nx::store(), t)))
            if (std::find(held.begin(), held.end(), f) == held.end()) held.push_back(f);
    nx::Part* part = nx::find_part(nx::store(), o->part);
    nx::keep_as_members(nx::store(), *part, *o, held);
    o->drafting.symbol_components = components;
    nx::mark_modified(nx::store(), *o);
    return c.finish(0);
}

int nx_set_custom_symbol_smashable(tag_t symbol, bool smashable)
{
    nx::Call c("nx_set_custom_symbol_smashable");
    c.in_tag("symbol", symbol).in("smashable", smashable ? 1 : 0);
    if (!c.proceed()) return c.status();
    int status = 0;
    nx::Object* o = custom_symbol(symbol, &status);
    if (o == nullptr) return c.finish(status);
    o->drafting.unsmashable = !smashable;
    nx::mark_modified(nx::store(), *o);
    return c.finish(0);
}
