// The class interface of drafting views: member views by name and the edit-view settings builder
// that switches their perspective style.
#include "platform/nx/core/call.h"
#include "platform/nx/core/session.h"
#include "platform/nx/cpp/method_frame.h"
#include "platform/nx/drafting/model_views.h"
#include "platform/nx/nx_open.h"
#include "platform/nx/nx_types.h"
#include "platform/nx/objects/access.h"

namespace NXOpen {
namespace {

using frame::check;
using frame::enter;

// The alive member view of the tag, or null.
nx::Object* member_view(tag_t tag)
{
    // A deleted tag, an object of another type and a view that is not a drawing member all come
    // back as the same null, so callers test one pointer and cannot tell the cases apart.
    nx::Object* o = nx::alive_object(nx::session()->store, tag);
    return o != nullptr && o->type == UF_view_type && o->view_type == NX_VIEW_TYPE_DRAWING_MEMBER
               ? o
               : nullptr;
}

} // namespace

// The collection owns the wrapper it returns through views_, so callers must not delete it. Asking
// again for the same view gives the same pointer.
Drawings::DraftingView* Drawings::DraftingViewCollection::FindObject(const std::string& name)
{
    nx::Call c("NXOpen::Drawings::DraftingViewCollection::FindObject");
    c.in_tag("part", part_).in_text("name", name.c_str());
    enter(c);
    nx::Part* part = nx::find_part(nx::session()->store, part_);
    // A nonzero status leaves check by exception, so part is not null from here on.
    if (part == nullptr) check(c, NX_status_not_part);
    const nx::Object* view = nx::model_view_named(*part, name);
    // A view that has the name but is no drawing member is reported exactly as an unknown name is.
    if (view == nullptr || view->view_type != NX_VIEW_TYPE_DRAWING_MEMBER)
        check(c, NX_status_not_found);
    // The subscript adds an empty pointer for a tag seen for the first time, and the branch below
    // fills it. The key is the tag, so the wrapper does not depend on the name used to find it.
    std::unique_ptr<DraftingView>& held = views_[view->tag];
    if (held == nullptr) {
        // The class is chosen once, at the first lookup. A later change of the section flag does
        // not replace a wrapper that is already held.
        if (view->member.section)
            held = std::make_unique<DraftingView>(view->tag);
        else
            held = std::make_unique<BaseView>(view->tag);
    }
    c.out_tag("view", view->tag);
    check(c, 0);
    return held.get();
}

bool Drawings::ViewStylePerspectiveBuilder::Perspective() const
{
    nx::Call c("NXOpen::Drawings::ViewStylePerspectiveBuilder::Perspective");
    enter(c);
    c.out("perspective", perspective_ ? 1 : 0);
    check(c, 0);
    return perspective_;
}

// Changes only the builder's pending value. The views keep their style until CommitWork, and a
// ReadStyle in between overwrites what was set here.
void Drawings::ViewStylePerspectiveBuilder::SetPerspective(bool on)
{
    nx::Call c("NXOpen::Drawings::ViewStylePerspectiveBuilder::SetPerspective");
    c.in("perspective", on ? 1 : 0);
    enter(c);
    perspective_ = on;
    check(c, 0);
}

// The builder keeps the view pointers themselves, so the wrappers must outlive it. The style is
// read at once: with views that are on and off, in that order, a commit without SetPerspective
// writes on to both.
Drawings::EditViewSettingsBuilder::EditViewSettingsBuilder(std::vector<DraftingView*> views)
    : views_(std::move(views))
{
    ReadStyle();
}

void Drawings::EditViewSettingsBuilder::ReadStyle()
{
    const nx::Object* first = views_.empty() ? nullptr : member_view(views_.front()->Tag());
    // With no views, or a first view no longer alive, the style falls back to perspective off.
    style_.ViewStylePerspective()->perspective_ = first != nullptr && first->member.perspective;
}

int Drawings::EditViewSettingsBuilder::CommitWork(tag_t* object)
{
    *object = NULL_TAG;
    // All views are tested before one is changed, so a bad tag leaves every view as it was. The
    // second loop relies on this pass when it uses the pointer without a null test.
    for (const DraftingView* view : views_)
        if (member_view(view->Tag()) == nullptr) return NX_status_bad_tag;
    for (const DraftingView* view : views_) {
        nx::Object* o = member_view(view->Tag());
        o->member.perspective = style_.ViewStylePerspective()->perspective_;
        nx::mark_modified(nx::session()->store, *o);
    }
    return 0;
}

Drawings::EditViewSettingsBuilder* Drafting::SettingsManager::CreateDrawingEditViewSettingsBuilder(
    const std::vector<Drawings::DraftingView*>& views)
{
    nx::Call c("NXOpen::Drafting::SettingsManager::CreateDrawingEditViewSettingsBuilder");
    c.in_tag("part", part_).in("views", static_cast<int>(views.size()));
    enter(c);
    if (nx::find_part(nx::session()->store, part_) == nullptr) check(c, NX_status_not_part);
    if (views.empty()) check(c, NX_status_bad_value);
    for (const Drawings::DraftingView* view : views) {
        // A null pointer, a dead view and a view of another part are all refused with the same
        // status, so a builder made here starts with views of this part only.
        const nx::Object* o = view == nullptr ? nullptr : member_view(view->Tag());
        if (o == nullptr || o->part != part_) check(c, NX_status_bad_tag);
    }
    check(c, 0);
    return new Drawings::EditViewSettingsBuilder(views);
}

void Drafting::SettingsManager::ProcessForMultipleObjectsSettings(
    const std::vector<Builder*>& builders)
{
    nx::Call c("NXOpen::Drafting::SettingsManager::ProcessForMultipleObjectsSettings");
    c.in_tag("part", part_).in("builders", static_cast<int>(builders.size()));
    enter(c);
    // Each builder reads its style again from its first view, which drops a perspective set
    // earlier, so SetPerspective belongs after this call. A null or foreign builder stops the
    // loop, and those before it have already been read again.
    for (Builder* b : builders) {
        auto* settings = dynamic_cast<Drawings::EditViewSettingsBuilder*>(b);
        if (settings == nullptr) check(c, NX_status_bad_value);
        settings->ReadStyle();
    }
    check(c, 0);
}

} // namespace NXOpen
