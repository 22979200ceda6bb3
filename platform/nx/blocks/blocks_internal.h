// What the framework's files share: the words of layout and script lines, the block kinds with
// their properties, and the journal's form of a value.
#pragma once

#include "platform/nx/blocks/nx_blocks.h"
#include "platform/nx/core/call.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace nx::blocks {

using NXOpen::BlockStyler::Property_Type;
using NXOpen::BlockStyler::Property_Value;
using NXOpen::BlockStyler::UIBlock;

// The kind of the top block in a layout file, and the id of a top block the file does not name.
constexpr const char* DIALOG_KIND = "dialog";
constexpr const char* DEFAULT_TOP_ID = "Dialog";
// The properties the framework's rules read.
constexpr const char* LIST_ITEMS = "ListItems";
constexpr const char* SELECTED_ITEMS = "SelectedItems";
constexpr const char* SINGLE_SELECT = "SingleSelect";
constexpr const char* ACTIVE_PAGE = "ActivePage";
constexpr const char* PAGE_COUNT = "PageCount";
constexpr const char* PASSWORD = "Password";
constexpr const char* VALUE = "Value";
constexpr const char* ENABLE = "Enable";
// A password block's value in the journal.
constexpr const char* MASKED_VALUE = "********";

// The words of a line: blanks (space, tab, CR) part them, a quoted run ("..." with \" and \\)
// keeps its blanks. False with the reason for an open quote or another escape.
bool split_words(const std::string& line, std::vector<std::string>* words, std::string* why);
// A property value of the type from its word: false with the reason.
bool parse_value(const std::string& word, Property_Type type, Property_Value* value,
                 std::string* why);
// A whole decimal int.
std::optional<int> parse_int(const std::string& text);

// The block of the kind with its properties at their defaults (null for an unknown kind).
std::unique_ptr<UIBlock> make_block(const std::string& id, const std::string& kind);
bool known_kind(const std::string& kind);
// Empty when the block's values keep its rules (selection within the items and single when
// asked; the active page within the pages), else the reason.
std::string block_rule_breach(const UIBlock& block);
const char* type_name(Property_Type type);
Property_Type type_of(const Property_Value& value);

// The journal's form of a value (quoted texts, [..] lists; a password block's value masked),
// and of a whole block ("<id>: <name>=<value> ...").
std::string journal_value(const UIBlock& block, const std::string& name,
                          const Property_Value& value);
std::string journal_block(const UIBlock& block);

// Every dialog made and not disposed of.
std::map<const NXOpen::BlockStyler::BlockDialog*,
         std::unique_ptr<NXOpen::BlockStyler::BlockDialog>>&
open_dialogs();

} // namespace nx::blocks

namespace nx::blocks {
// Ends the call's journal line with the status and the message, and throws them.
[[noreturn]] void fail(nx::Call& c, int status, const std::string& message);
} // namespace nx::blocks
