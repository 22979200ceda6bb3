// Methods of the class interface's reading not yet built: each throws NXException.
#include "platform/nx/nx_open.h"

namespace NXOpen {

// Answers null and does not throw, so callers must test the pointer.
ModelingView* ModelingViewCollection::WorkView()
{
    return nullptr;
}
ModelingView* ModelingViewCollection::FindObject(const std::string&)
{
    throw NXException::Create(NX_status_not_found);
}
// An empty list instead of an exception: a loop over the views runs zero times.
std::vector<ModelingView*> Layout::GetViews()
{
    return {};
}
void Layout::ReplaceView(ModelingView*, ModelingView*, bool)
{
    throw NXException::Create(NX_status_not_found);
}
Layout* LayoutCollection::Current()
{
    throw NXException::Create(NX_status_not_found);
}
std::string Assemblies::Component::DisplayName() const
{
    throw NXException::Create(NX_status_bad_tag);
}
int Assemblies::Component::GetLayerOption() const
{
    throw NXException::Create(NX_status_bad_tag);
}
// False for any body, without a look at its tag; OwningComponent likewise answers null, whereas
// Prototype throws.
bool Body::IsOccurrence() const
{
    return false;
}
Body* Body::Prototype() const
{
    throw NXException::Create(NX_status_bad_tag);
}
Assemblies::Component* Body::OwningComponent() const
{
    return nullptr;
}
// The argument is not kept: the getter below answers true even after a call with false.
void PartCollection::SetAllowMultipleDisplayedParts(bool) {}
bool PartCollection::AllowMultipleDisplayedParts() const
{
    return true;
}
int OptionsManager::GetIntValue(const std::string&)
{
    throw NXException::Create(NX_status_not_found);
}
// No mark id is ever returned, and the methods that undo or delete marks throw the same status.
Session::UndoMarkId Session::SetUndoMark(MarkVisibility, const std::string&)
{
    throw NXException::Create(NX_status_bad_value);
}
void Session::UndoToMark(UndoMarkId, const std::string&)
{
    throw NXException::Create(NX_status_bad_value);
}
void Session::DeleteUndoMark(UndoMarkId, const std::string&)
{
    throw NXException::Create(NX_status_bad_value);
}
int Session::UndoLastNVisibleMarks(int)
{
    throw NXException::Create(NX_status_bad_value);
}

} // namespace NXOpen
