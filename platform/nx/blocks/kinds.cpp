// The block kinds: their properties with defaults, the rules their values keep, the journal's
// form of a block.
#include "platform/nx/blocks/blocks_internal.h"

#include "platform/nx/core/call.h"

#include <algorithm>
#include <set>

namespace nx::blocks {

using namespace NXOpen::BlockStyler;

namespace {

// The alternative held by the value also fixes the property's type: a default of 0 makes an
// integer, false a logical. The name is a bare pointer, so it must point to text that lives as
// long as the row, such as a literal.
struct Property_Default {
    const char* name;
    Property_Value value;
};

// Every block has these.
std::vector<Property_Default> common_properties()
{
    // Text defaults are spelled std::string() because a bare literal could turn into a bool inside
    // the variant under older conversion rules.
    return {{"Label", std::string()}, {ENABLE, true}, {"Show", true}};
}

struct Kind_Row {
    const char* kind;
    std::vector<Property_Default> properties; // besides the common ones
    std::unique_ptr<UIBlock> (*make)(const std::string&, const std::string&,
                                     std::map<std::string, Property_Value>);
};

// Gives each block class a plain function of one signature that a row can point to. T must derive
// from UIBlock and take the id, kind and values in its constructor.
template <typename T>
std::unique_ptr<UIBlock> make_as(const std::string& id, const std::string& kind,
                                 std::map<std::string, Property_Value> v)
{
    return std::make_unique<T>(id, kind, std::move(v));
}

const std::vector<Kind_Row>& kind_rows()
{
    // Built once and const, so the row pointers find_kind hands out stay valid. A kind added here
    // is at once known to known_kind and make_block.
    static const std::vector<Kind_Row> rows = {
        {DIALOG_KIND, {}, make_as<CompositeBlock>},
        {"group", {{"Expanded", false}}, make_as<Group>},
        {"label", {}, make_as<Label>},
        {"button", {}, make_as<Button>},
        {"separator", {}, make_as<Separator>},
        {"string",
         {{VALUE, std::string()}, {"ToolTip", std::string()}, {PASSWORD, false}},
         make_as<StringBlock>},
        {"toggle", {{VALUE, false}}, make_as<Toggle>},
        {"list_box",
         {{LIST_ITEMS, std::vector<std::string>()},
          {SELECTED_ITEMS, std::vector<int>()},
          {SINGLE_SELECT, true}},
         make_as<ListBox>},
        {"file_selection",
         {{"Path", std::string()}, {"Filter", std::string()}},
         make_as<FileSelection>},
        {"folder_selection", {{"Path", std::string()}}, make_as<FolderSelection>},
        {"tab_control", {{ACTIVE_PAGE, 0}, {PAGE_COUNT, 1}}, make_as<TabControl>},
    };
    return rows;
}

// The comparison is exact and minds case; null means an unknown kind.
const Kind_Row* find_kind(const std::string& kind)
{
    for (const Kind_Row& row : kind_rows())
        if (kind == row.kind) return &row;
    return nullptr;
}

std::string selection_breach(const UIBlock& block)
{
    const auto& items = std::get<std::vector<std::string>>(block.values().at(LIST_ITEMS));
    const auto& selected = std::get<std::vector<int>>(block.values().at(SELECTED_ITEMS));
    const bool single = std::get<bool>(block.values().at(SINGLE_SELECT));
    // Comes before the index checks, so two entries in a single selection list are reported as
    // such even when they are also out of range. An empty selection passes.
    if (single && selected.size() > 1) return "a single selection list selects one item at most";
    std::set<int> seen;
    for (const int index : selected) {
        // Indexes count from zero: with 3 items, 0 to 2 pass and 3 gives "item 3 is not in the
        // list of 3".
        if (index < 0 || static_cast<std::size_t>(index) >= items.size())
            return "item " + std::to_string(index) + " is not in the list of " +
                   std::to_string(items.size());
        if (!seen.insert(index).second)
            return "item " + std::to_string(index) + " is selected twice";
    }
    return "";
}

std::string page_breach(const UIBlock& block)
{
    const int pages = std::get<int>(block.values().at(PAGE_COUNT));
    const int active = std::get<int>(block.values().at(ACTIVE_PAGE));
    // The count is tested first, so a count of 0 is reported itself rather than as a wrong active
    // page. Pages count from zero: of 3 pages, 2 is the last valid one.
    if (pages < 1) return "a tab control has one page at least";
    if (active < 0 || active >= pages)
        return "page " + std::to_string(active) + " is not one of the " + std::to_string(pages);
    return "";
}

} // namespace

bool known_kind(const std::string& kind)
{
    return find_kind(kind) != nullptr;
}

std::unique_ptr<UIBlock> make_block(const std::string& id, const std::string& kind)
{
    const Kind_Row* row = find_kind(kind);
    if (row == nullptr) return nullptr;
    std::map<std::string, Property_Value> values;
    for (Property_Default& p : common_properties()) values[p.name] = std::move(p.value);
    // The kind's own defaults go in after the common ones and would replace one of the same name.
    // They are copied, not moved, because the rows are shared by every later block.
    for (const Property_Default& p : row->properties) values[p.name] = p.value;
    return row->make(id, kind, std::move(values));
}

std::string block_rule_breach(const UIBlock& block)
{
    // The rule is chosen by the properties a block has, not by its kind. A kind with both
    // properties would have only its selection checked.
    if (block.values().count(SELECTED_ITEMS) != 0) return selection_breach(block);
    if (block.values().count(PAGE_COUNT) != 0) return page_breach(block);
    return "";
}

const char* type_name(Property_Type type)
{
    switch (type) {
    case Property_Type::logical: return "logical";
    case Property_Type::integer: return "integer";
    case Property_Type::text: return "text";
    case Property_Type::texts: return "list of texts";
    case Property_Type::integers: return "list of integers";
    }
    return "?";
}

Property_Type type_of(const Property_Value& value)
{
    // The cast holds only while the enumerators of Property_Type stand in the same order as the
    // alternatives of Property_Value; change both together.
    return static_cast<Property_Type>(value.index());
}

std::string journal_value(const UIBlock& block, const std::string& name,
                          const Property_Value& value)
{
    // The flag is read from the block while the value comes from the caller, so a value not yet
    // stored in the block is masked too. This must come before the switch, which would write the
    // text out.
    const auto password = block.values().find(PASSWORD);
    if (name == VALUE && password != block.values().end() && std::get<bool>(password->second))
        return nx::quoted(MASKED_VALUE);
    switch (type_of(value)) {
    case Property_Type::logical: return std::get<bool>(value) ? "true" : "false";
    case Property_Type::integer: return std::to_string(std::get<int>(value));
    case Property_Type::text: return nx::quoted(std::get<std::string>(value).c_str());
    case Property_Type::texts: return nx::quoted_list(std::get<std::vector<std::string>>(value));
    case Property_Type::integers: break;
    }
    std::string out = "[";
    // The size exceeds 1 once a number follows the bracket, so 3 and 5 give "[3, 5]" and an empty
    // list gives "[]".
    for (const int n : std::get<std::vector<int>>(value))
        out += (out.size() > 1 ? ", " : "") + std::to_string(n);
    return out + "]";
}

std::string journal_block(const UIBlock& block)
{
    std::string out = block.Name() + " " + block.Type() + ":";
    for (const auto& [name, value] : block.values())
        out += " " + name + "=" + journal_value(block, name, value);
    return out;
}

} // namespace nx::blocks
