// The class interface of assemblies as the writer's occurrence passes ask it: the component tree
// of a part, blanking, hiding components in the work view and the general properties builder.
#include "platform/nx/core/call.h"
#include "platform/nx/core/session.h"
#include "platform/nx/cpp/method_frame.h"
#include "platform/nx/drafting/model_views.h"
#include "platform/nx/nx_open.h"
#include "platform/nx/nx_uf.h"

#include <algorithm>
#include <set>

namespace NXOpen {
namespace {

using frame::check;
using frame::enter;
using frame::kept_builders;
using frame::object_as;

// The alive part occurrence of the tag, or null.
nx::Object* part_occurrence(tag_t tag)
{
    // Being alive is not enough: a component record that is no occurrence gives null as well,
    // which callers treat as a bad tag.
    nx::Object* o = nx::alive_object(nx::session()->store, tag);
    return o != nullptr && o->occurrence && o->type == UF_component_type ? o : nullptr;
}

} // namespace

Assemblies::Component* Assemblies::ComponentAssembly::RootComponent()
{
    nx::Call c("NXOpen::Assemblies::ComponentAssembly::RootComponent");
    c.in_tag("part", part_);
    enter(c);
    // The check leaves the method by throwing on a nonzero status, so the root is asked for only
    // in a part that exists.
    if (nx::find_part(nx::session()->store, part_) == nullptr) check(c, NX_status_not_part);
    const tag_t root = UF_ASSEM_ask_root_part_occ(part_);
    c.out_tag("root", root);
    return object_as<Component>(root);
}

// A negative count from the function interface stands for failure: the loop then adds nothing and
// the count is turned into a bad-tag status.
std::vector<Assemblies::Component*> Assemblies::Component::GetChildren() const
{
    nx::Call c("NXOpen::Assemblies::Component::GetChildren");
    c.in_tag("component", Tag());
    enter(c);
    tag_t* children = nullptr;
    const int n = UF_ASSEM_ask_part_occ_children(Tag(), &children);
    std::vector<Component*> out;
    for (int i = 0; i < n; ++i) out.push_back(object_as<Component>(children[i]));
    // Freed before the check, since the throw there would skip it. The pointer starts as null, so
    // it has a defined value even if the call did not set it.
    UF_free(children);
    check(c, n < 0 ? NX_status_bad_tag : 0);
    c.out("count", n);
    return out;
}

// Moves nothing in the view: the type is only recorded, and the one failure of its own is a view
// that is no longer alive.
void ModelingView::FitAfterShowOrHide(int type)
{
    nx::Call c("NXOpen::ModelingView::FitAfterShowOrHide");
    c.in_tag("view", Tag()).in("type", type);
    enter(c);
    check(c, nx::alive_object(nx::session()->store, Tag()) == nullptr ? NX_status_bad_tag : 0);
}

// Blanks the objects one at a time with no undo: if the third of four is null or refused, the
// first two stay blanked and the fourth is not reached.
void DisplayManager::BlankObjects(const std::vector<NXObject*>& objects)
{
    nx::Call c("NXOpen::DisplayManager::BlankObjects");
    c.in("count", static_cast<int>(objects.size()));
    enter(c);
    for (const NXObject* o : objects) {
        if (o == nullptr) check(c, NX_status_null_argument);
        c.in_tag("object", o->Tag());
        check(c, UF_OBJ_set_blank_status(o->Tag(), UF_OBJ_BLANKED));
    }
}

// Puts the builder in the kept set by its address; the destructor takes it out again, so the set
// holds no pointer to a destroyed builder.
Assemblies::HideComponentBuilder::HideComponentBuilder()
{
    kept_builders().insert(this);
}

Assemblies::HideComponentBuilder::~HideComponentBuilder()
{
    kept_builders().erase(this);
}

// Each component is hidden in the displayed part's work view (its view object, or NULL_TAG for
// the part's own work view); its contents are then not shown there.
int Assemblies::HideComponentBuilder::CommitWork(tag_t* object)
{
    *object = NULL_TAG;
    nx::Store& store = nx::session()->store;
    nx::Part* part = nx::find_part(store, store.display_part);
    if (part == nullptr) return NX_status_not_part;
    // No view object means the part's own work view, recorded below as NULL_TAG.
    const nx::Object* view = nx::work_view_object(*part);
    const tag_t view_tag = view == nullptr ? NULL_TAG : view->tag;
    // Checks every component before the next loop changes one, so a bad entry at the end of the
    // list leaves the earlier ones visible.
    for (const NXObject* component : components_.Objects())
        if (component == nullptr || part_occurrence(component->Tag()) == nullptr)
            return NX_status_bad_tag;
    for (const NXObject* component : components_.Objects()) {
        nx::Object* o = part_occurrence(component->Tag());
        // The view's tag is kept once per occurrence, so committing again, or listing a component
        // twice, adds no second entry.
        if (std::find(o->hidden_views.begin(), o->hidden_views.end(), view_tag) ==
            o->hidden_views.end())
            o->hidden_views.push_back(view_tag);
    }
    return 0;
}

Assemblies::HideComponentBuilder* AssemblyManager::CreateHideComponentBuilder()
{
    nx::Call c("NXOpen::AssemblyManager::CreateHideComponentBuilder");
    c.in_tag("part", part_);
    enter(c);
    if (nx::find_part(nx::session()->store, part_) == nullptr) check(c, NX_status_not_part);
    return new Assemblies::HideComponentBuilder();
}

// Works out the starting colour state from the first object alone. An empty list, a null first
// entry or one that is no part occurrence gives false.
Assemblies::AssembliesGeneralPropertiesBuilder::AssembliesGeneralPropertiesBuilder(
    std::vector<NXObject*> objects)
    : objects_(std::move(objects))
{
    kept_builders().insert(this);
    // A component has a colour of its own when its occurrence's differs from its record's.
    nx::Store& store = nx::session()->store;
    // Reads the member and not the parameter, which has been moved from by now.
    const nx::Object* o = objects_.empty() || objects_.front() == nullptr
                              ? nullptr
                              : part_occurrence(objects_.front()->Tag());
    // The occurrence's instance tag leads to its record. If that is no longer alive, there is
    // nothing to compare with and the colour counts as not specific.
    const nx::Object* record = o == nullptr ? nullptr : nx::alive_object(store, o->instance);
    specific_color_ = record != nullptr && record->display.color != o->display.color;
}

Assemblies::AssembliesGeneralPropertiesBuilder::~AssembliesGeneralPropertiesBuilder()
{
    kept_builders().erase(this);
}

// Replaces the state the constructor worked out; the objects' stored colours are not touched here.
void Assemblies::AssembliesGeneralPropertiesBuilder::SetSpecificColor(bool specific)
{
    nx::Call c("NXOpen::Assemblies::AssembliesGeneralPropertiesBuilder::SetSpecificColor");
    c.in("specific", specific ? 1 : 0);
    enter(c);
    specific_color_ = specific;
}

int Assemblies::AssembliesGeneralPropertiesBuilder::CommitWork(tag_t* object)
{
    *object = NULL_TAG;
    return 0;
}

// An empty list is accepted and gives a builder whose specific colour is off.
Assemblies::AssembliesGeneralPropertiesBuilder*
PropertiesManager::CreateAssembliesGeneralPropertiesBuilder(const std::vector<NXObject*>& objects)
{
    nx::Call c("NXOpen::PropertiesManager::CreateAssembliesGeneralPropertiesBuilder");
    c.in("count", static_cast<int>(objects.size()));
    enter(c);
    // Each object must be a part occurrence before the builder is made, so a refused list leaves
    // nothing in the kept set. A null entry is answered as a bad tag, not as a null argument.
    for (const NXObject* o : objects) {
        if (o == nullptr || part_occurrence(o->Tag()) == nullptr) check(c, NX_status_bad_tag);
        c.in_tag("object", o->Tag());
    }
    return new Assemblies::AssembliesGeneralPropertiesBuilder(objects);
}

} // namespace NXOpen
