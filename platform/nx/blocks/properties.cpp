// Blocks' properties, typed get and set by name, and the blocks' own methods over them.
#include "platform/nx/blocks/blocks_internal.h"
#include "platform/nx/cpp/method_frame.h"

using nx::blocks::fail;
using nx::blocks::journal_value;
using NXOpen::NXString;
using NXOpen::BlockStyler::Property_Type;
using NXOpen::BlockStyler::Property_Value;
using NXOpen::BlockStyler::UIBlock;

namespace {

// The slot of the name with the type asked; else thrown.
Property_Value& slot_of(nx::Call& c, UIBlock* block, const std::string& name, Property_Type type)
{
    auto it = block->values().find(name);
    if (it == block->values().end())
        fail(c, NX_status_not_found, "block " + block->Name() + " has no property " + name);
    if (nx::blocks::type_of(it->second) != type)
        fail(c, NX_status_wrong_type,
             "property " + name + " of block " + block->Name() + " is a " +
                 nx::blocks::type_name(nx::blocks::type_of(it->second)) + ", not a " +
                 nx::blocks::type_name(type));
    return it->second;
}

template <typename T>
T get_as(UIBlock* block, const char* method, const std::string& name, Property_Type type)
{
    nx::Call c(method); // a literal: the call keeps the name
    c.in_text("block", block->Name().c_str()).in_text("name", name.c_str());
    NXOpen::frame::enter(c);
    const Property_Value& slot = slot_of(c, block, name, type);
    c.out_raw("value", journal_value(*block, name, slot));
    c.finish(0);
    return std::get<T>(slot);
}

// Sets the value; one that breaks the block's rules is refused and the old one kept. New list
// items drop the selection.
template <typename T>
void set_as(UIBlock* block, const char* method, const std::string& name, Property_Type type,
            const T& value)
{
    nx::Call c(method); // a literal: the call keeps the name
    c.in_text("block", block->Name().c_str()).in_text("name", name.c_str());
    c.in_raw("value", journal_value(*block, name, value));
    NXOpen::frame::enter(c);
    Property_Value& slot = slot_of(c, block, name, type);
    const auto before = block->values();
    slot = value;
    if (name == nx::blocks::LIST_ITEMS)
        block->values()[nx::blocks::SELECTED_ITEMS] = std::vector<int>();
    const std::string breach = nx::blocks::block_rule_breach(*block);
    if (!breach.empty()) {
        block->values() = before;
        fail(c, NX_status_bad_value, "block " + block->Name() + ": " + breach);
    }
    c.finish(0);
}

std::vector<NXString> as_nx_strings(const std::vector<std::string>& texts)
{
    std::vector<NXString> out;
    for (const std::string& t : texts) out.emplace_back(t);
    return out;
}

} // namespace

namespace NXOpen::BlockStyler {

std::vector<std::string> PropertyList::GetPropertyNames() const
{
    nx::Call c("NXOpen::BlockStyler::PropertyList::GetPropertyNames");
    c.in_text("block", block_->Name().c_str());
    NXOpen::frame::enter(c);
    std::vector<std::string> names;
    for (const auto& [name, value] : block_->values()) names.push_back(name);
    c.out_raw("names", nx::quoted_list(names));
    c.finish(0);
    return names;
}

Property_Type PropertyList::GetPropertyType(const std::string& name) const
{
    nx::Call c("NXOpen::BlockStyler::PropertyList::GetPropertyType");
    c.in_text("block", block_->Name().c_str()).in_text("name", name.c_str());
    NXOpen::frame::enter(c);
    const auto it = block_->values().find(name);
    if (it == block_->values().end())
        fail(c, NX_status_not_found, "block " + block_->Name() + " has no property " + name);
    c.out("type", static_cast<int>(it->second.index()));
    c.finish(0);
    return nx::blocks::type_of(it->second);
}

bool PropertyList::GetLogical(const std::string& name) const
{
    return get_as<bool>(block_, "NXOpen::BlockStyler::PropertyList::GetLogical", name,
                        Property_Type::logical);
}
void PropertyList::SetLogical(const std::string& name, bool value)
{
    set_as(block_, "NXOpen::BlockStyler::PropertyList::SetLogical", name, Property_Type::logical,
           value);
}
int PropertyList::GetInteger(const std::string& name) const
{
    return get_as<int>(block_, "NXOpen::BlockStyler::PropertyList::GetInteger", name,
                       Property_Type::integer);
}
void PropertyList::SetInteger(const std::string& name, int value)
{
    set_as(block_, "NXOpen::BlockStyler::PropertyList::SetInteger", name, Property_Type::integer,
           value);
}
NXString PropertyList::GetString(const std::string& name) const
{
    return NXString(get_as<std::string>(block_, "NXOpen::BlockStyler::PropertyList::GetString",
                                        name, Property_Type::text));
}
void PropertyList::SetString(const std::string& name, const std::string& value)
{
    set_as(block_, "NXOpen::BlockStyler::PropertyList::SetString", name, Property_Type::text,
           value);
}
std::vector<NXString> PropertyList::GetStrings(const std::string& name) const
{
    return as_nx_strings(get_as<std::vector<std::string>>(
        block_, "NXOpen::BlockStyler::PropertyList::GetStrings", name, Property_Type::texts));
}
void PropertyList::SetStrings(const std::string& name, const std::vector<std::string>& value)
{
    set_as(block_, "NXOpen::BlockStyler::PropertyList::SetStrings", name, Property_Type::texts,
           value);
}
std::vector<int> PropertyList::GetIntegerVector(const std::string& name) const
{
    return get_as<std::vector<int>>(block_, "NXOpen::BlockStyler::PropertyList::GetIntegerVector",
                                    name, Property_Type::integers);
}
void PropertyList::SetIntegerVector(const std::string& name, const std::vector<int>& value)
{
    set_as(block_, "NXOpen::BlockStyler::PropertyList::SetIntegerVector", name,
           Property_Type::integers, value);
}

// --- The blocks' own methods.

bool UIBlock::Enable() const
{
    return properties_.GetLogical(nx::blocks::ENABLE);
}
void UIBlock::SetEnable(bool enable)
{
    properties_.SetLogical(nx::blocks::ENABLE, enable);
}
bool UIBlock::Show() const
{
    return properties_.GetLogical("Show");
}
void UIBlock::SetShow(bool show)
{
    properties_.SetLogical("Show", show);
}
NXString UIBlock::Label() const
{
    return properties_.GetString("Label");
}
void UIBlock::SetLabel(const std::string& label)
{
    properties_.SetString("Label", label);
}

bool Group::Expanded() const
{
    return GetProperties()->GetLogical("Expanded");
}
void Group::SetExpanded(bool expanded)
{
    GetProperties()->SetLogical("Expanded", expanded);
}

NXString StringBlock::Value() const
{
    return GetProperties()->GetString(nx::blocks::VALUE);
}
void StringBlock::SetValue(const std::string& value)
{
    GetProperties()->SetString(nx::blocks::VALUE, value);
}
NXString StringBlock::ToolTip() const
{
    return GetProperties()->GetString("ToolTip");
}
void StringBlock::SetToolTip(const std::string& tip)
{
    GetProperties()->SetString("ToolTip", tip);
}
void StringBlock::SetPassword(bool password)
{
    GetProperties()->SetLogical(nx::blocks::PASSWORD, password);
}
bool StringBlock::Password() const
{
    return GetProperties()->GetLogical(nx::blocks::PASSWORD);
}

bool Toggle::Value() const
{
    return GetProperties()->GetLogical(nx::blocks::VALUE);
}
void Toggle::SetValue(bool value)
{
    GetProperties()->SetLogical(nx::blocks::VALUE, value);
}

std::vector<NXString> ListBox::GetListItems() const
{
    return GetProperties()->GetStrings(nx::blocks::LIST_ITEMS);
}
void ListBox::SetListItems(const std::vector<std::string>& items)
{
    GetProperties()->SetStrings(nx::blocks::LIST_ITEMS, items);
}
bool ListBox::SingleSelect() const
{
    return GetProperties()->GetLogical(nx::blocks::SINGLE_SELECT);
}
void ListBox::SetSingleSelect(bool single)
{
    GetProperties()->SetLogical(nx::blocks::SINGLE_SELECT, single);
}
std::vector<int> ListBox::GetSelectedItems() const
{
    return GetProperties()->GetIntegerVector(nx::blocks::SELECTED_ITEMS);
}
void ListBox::SetSelectedItems(const std::vector<int>& indices)
{
    GetProperties()->SetIntegerVector(nx::blocks::SELECTED_ITEMS, indices);
}

NXString FileSelection::Path() const
{
    return GetProperties()->GetString("Path");
}
void FileSelection::SetPath(const std::string& path)
{
    GetProperties()->SetString("Path", path);
}
NXString FileSelection::Filter() const
{
    return GetProperties()->GetString("Filter");
}
void FileSelection::SetFilter(const std::string& filter)
{
    GetProperties()->SetString("Filter", filter);
}
NXString FolderSelection::Path() const
{
    return GetProperties()->GetString("Path");
}
void FolderSelection::SetPath(const std::string& path)
{
    GetProperties()->SetString("Path", path);
}

int TabControl::ActivePage() const
{
    return GetProperties()->GetInteger(nx::blocks::ACTIVE_PAGE);
}
void TabControl::SetActivePage(int page)
{
    GetProperties()->SetInteger(nx::blocks::ACTIVE_PAGE, page);
}

} // namespace NXOpen::BlockStyler
