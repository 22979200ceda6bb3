// The class interface as the NX reader asks it: model views and layouts, bodies and their
// components, the displayed-parts option, integer options and undo marks.
#include "platform/nx/core/call.h"
#include "platform/nx/core/memory.h"
#include "platform/nx/core/session.h"
#include "platform/nx/cpp/method_frame.h"
#include "platform/nx/drafting/model_views.h"
#include "platform/nx/nx_open.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_assemblies.h"
#include "platform/nx/ui/undo_marks.h"

#include <charconv>
#include <cstring>

namespace NXOpen {
namespace {

using frame::check;
using frame::enter;
using frame::object_as;

// The loaded part of the tag, or NXException (NX_status_not_part).
nx::Part& part_of(nx::Call& c, tag_t tag)
{
    nx::Part* part = nx::find_part(nx::session()->store, tag);
    if (part == nullptr) check(c, NX_status_not_part);
    return *part;
}

struct Displayed_Parts {
    unsigned generation = 0;
    bool allow_multiple = true;
};

Displayed_Parts& displayed_parts()
{
    static Displayed_Parts d;
    if (d.generation != nx::session_generation()) d = Displayed_Parts{nx::session_generation()};
    return d;
}

} // namespace

ModelingView* ModelingViewCollection::WorkView()
{
    nx::Call c("NXOpen::ModelingViewCollection::WorkView");
    c.in_tag("part", part_);
    enter(c);
    const nx::Object* view = nx::work_view_object(part_of(c, part_));
    c.finish(0);
    return view == nullptr ? nullptr : object_as<ModelingView>(view->tag);
}

ModelingView* ModelingViewCollection::FindObject(const std::string& name)
{
    nx::Call c("NXOpen::ModelingViewCollection::FindObject");
    c.in_tag("part", part_).in_text("name", name.c_str());
    enter(c);
    const nx::Object* view = nx::model_view_named(part_of(c, part_), name);
    check(c, view == nullptr ? NX_status_not_found : 0);
    return object_as<ModelingView>(view->tag);
}

Layout* LayoutCollection::Current()
{
    nx::Call c("NXOpen::LayoutCollection::Current");
    c.in_tag("part", part_);
    enter(c);
    const nx::Object* layout = nx::current_layout(part_of(c, part_));
    check(c, layout == nullptr ? NX_status_not_found : 0);
    return object_as<Layout>(layout->tag);
}

std::vector<ModelingView*> Layout::GetViews()
{
    nx::Call c("NXOpen::Layout::GetViews");
    c.in_tag("layout", Tag());
    enter(c);
    const nx::Object* layout = nx::alive_object(nx::session()->store, Tag());
    check(c, layout == nullptr ? NX_status_bad_tag : 0);
    std::vector<ModelingView*> views;
    for (tag_t t : layout->links)
        if (nx::alive_object(nx::session()->store, t) != nullptr)
            views.push_back(object_as<ModelingView>(t));
    return views;
}

void Layout::ReplaceView(ModelingView* old_view, ModelingView* new_view, bool adjust)
{
    nx::Call c("NXOpen::Layout::ReplaceView");
    c.in_tag("layout", Tag()).in("adjust", adjust ? 1 : 0);
    enter(c);
    if (old_view == nullptr || new_view == nullptr) check(c, NX_status_null_argument);
    c.in_tag("old_view", old_view->Tag()).in_tag("new_view", new_view->Tag());
    nx::Object* layout = nx::alive_object(nx::session()->store, Tag());
    if (layout == nullptr) check(c, NX_status_bad_tag);
    nx::Part& part = part_of(c, layout->part);
    check(c, nx::replace_layout_view(part, *layout, old_view->Tag(), new_view->Tag()));
}

std::string Assemblies::Component::DisplayName() const
{
    nx::Call c("NXOpen::Assemblies::Component::DisplayName");
    c.in_tag("component", Tag());
    enter(c);
    char part_name[MAX_FSPEC_BUFSIZE] = {}, refset[NX_REFSET_NAME_BUFSIZE] = {};
    char instance[UF_OBJ_NAME_BUFSIZE] = {};
    double origin[3], matrix[9], transform[4][4];
    check(c, UF_ASSEM_ask_component_data(Tag(), part_name, refset, instance, origin, matrix,
                                         transform));
    // The part's file name without its folder and extension; a component of no file name shows
    // its instance name.
    std::string name = part_name;
    if (const auto slash = name.find_last_of("/\\"); slash != std::string::npos)
        name.erase(0, slash + 1);
    if (const auto dot = name.rfind('.'); dot != std::string::npos && dot > 0) name.erase(dot);
    return name.empty() ? std::string(instance) : name;
}

bool Body::IsOccurrence() const
{
    nx::Call c("NXOpen::Body::IsOccurrence");
    c.in_tag("body", Tag());
    enter(c);
    const bool occurrence = UF_ASSEM_is_occurrence(Tag()) != 0;
    c.out("occurrence", occurrence ? 1 : 0);
    return occurrence;
}

Body* Body::Prototype() const
{
    nx::Call c("NXOpen::Body::Prototype");
    c.in_tag("body", Tag());
    enter(c);
    if (UF_ASSEM_is_occurrence(Tag()) == 0) return object_as<Body>(Tag());
    const tag_t prototype = UF_ASSEM_ask_prototype_of_occ(Tag());
    Body* body = object_as<Body>(prototype);
    check(c, body == nullptr ? NX_status_bad_tag : 0);
    return body;
}

Assemblies::Component* Body::OwningComponent() const
{
    nx::Call c("NXOpen::Body::OwningComponent");
    c.in_tag("body", Tag());
    enter(c);
    if (UF_ASSEM_is_occurrence(Tag()) == 0) return nullptr;
    return object_as<Assemblies::Component>(UF_ASSEM_ask_part_occurrence(Tag()));
}

void PartCollection::SetAllowMultipleDisplayedParts(bool allow)
{
    nx::Call c("NXOpen::PartCollection::SetAllowMultipleDisplayedParts");
    c.in("allow", allow ? 1 : 0);
    enter(c);
    displayed_parts().allow_multiple = allow;
}

bool PartCollection::AllowMultipleDisplayedParts() const
{
    return displayed_parts().allow_multiple;
}

int OptionsManager::GetIntValue(const std::string& name)
{
    nx::Call c("NXOpen::OptionsManager::GetIntValue");
    c.in_text("name", name.c_str());
    enter(c);
    char* text = nullptr;
    check(c, UF_get_customer_default(name.c_str(), 0, &text));
    const std::string value = text == nullptr ? std::string() : text;
    UF_free(text);
    int answer = 0;
    const char* end = value.data() + value.size();
    const auto [at, error] = std::from_chars(value.data(), end, answer);
    // A default that holds no whole integer holds no integer option.
    check(c, value.empty() || error != std::errc() || at != end ? NX_status_not_found : 0);
    c.out("value", answer);
    return answer;
}

Session::UndoMarkId Session::SetUndoMark(MarkVisibility visibility, const std::string& name)
{
    nx::Call c("NXOpen::Session::SetUndoMark");
    c.in("visibility", static_cast<int>(visibility)).in_text("name", name.c_str());
    enter(c);
    if (visibility != MarkVisibilityVisible && visibility != MarkVisibilityInvisible)
        check(c, NX_status_bad_value);
    unsigned id = 0;
    check(c, nx::set_undo_mark(visibility == MarkVisibilityVisible, name, &id));
    c.out("mark", static_cast<int>(id));
    return id;
}

void Session::UndoToMark(UndoMarkId mark, const std::string& name)
{
    nx::Call c("NXOpen::Session::UndoToMark");
    c.in("mark", static_cast<int>(mark)).in_text("name", name.c_str());
    enter(c);
    check(c, nx::undo_to_mark(mark));
}

void Session::DeleteUndoMark(UndoMarkId mark, const std::string& name)
{
    nx::Call c("NXOpen::Session::DeleteUndoMark");
    c.in("mark", static_cast<int>(mark)).in_text("name", name.c_str());
    enter(c);
    check(c, nx::delete_undo_mark(mark));
}

int Session::UndoToMarkWithStatus(UndoMarkId mark, const std::string& name)
{
    nx::Call c("NXOpen::Session::UndoToMarkWithStatus");
    c.in("mark", static_cast<int>(mark)).in_text("name", name.c_str());
    enter(c);
    int changes = 0;
    const int status = nx::undo_to_mark_counted(mark, &changes);
    check(c, status == NX_status_not_found ? NX_status_bad_value : status);
    c.out("changes", changes);
    return changes;
}

std::vector<std::string> Session::UndoMarkNames() const
{
    nx::Call c("NXOpen::Session::UndoMarkNames");
    enter(c);
    std::vector<std::string> names = nx::undo_mark_names();
    c.out("count", static_cast<int>(names.size()));
    c.finish(0);
    return names;
}

int Session::UndoLastNVisibleMarks(int n)
{
    nx::Call c("NXOpen::Session::UndoLastNVisibleMarks");
    c.in("n", n);
    enter(c);
    int undone = 0;
    check(c, nx::undo_last_visible_marks(n, &undone));
    c.out("undone", undone);
    return undone;
}

} // namespace NXOpen
