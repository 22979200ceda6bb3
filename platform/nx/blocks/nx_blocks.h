// The dialog framework of the stand-in: dialogs read from our layout files (".dlx"), their blocks
// and typed properties, the handlers a dialog library registers, and a headless driver that
// replays a script of user events in place of a user.
//
// Layout file: one block a line, "block <id> <kind> [property=value ...]"; blank lines and lines
// starting with '#' are skipped. The kinds are dialog (at most once, the top block; without one
// the top block is "Dialog"), group, label, button, string, toggle, list_box, file_selection,
// folder_selection, tab_control and separator. A value is a bare word or a quoted text ("..."
// with \" and \\); a list a comma-separated run of them (empty: nothing after '='); a logical
// true or false; an integer in decimal.
//
// Script: one event a line (blank and '#' lines skipped), values as above:
//   set <id> <property> <value>   select <id> [<n> ...]   toggle <id>   press <id>
//   tab <id> <page>               ok                       cancel
// Every event but ok and cancel is an edit of an enabled block and calls the update handler with
// it. ok asks the enable-OK handler (when registered; a refusal is journalled and the script goes
// on), then the OK handler; a non-zero answer keeps the dialog open. cancel calls the cancel
// handler and closes. A script that ends with the dialog open closes it with no handler.
//
// Every method is journalled under its class name ("NXOpen::BlockStyler::BlockDialog::Show")
// and takes the fault list's entries for that name: an ifail or a scripted "<code>/<text>"
// throws NXException. A block's own methods (StringBlock::Value ...) go through its property
// list, so they are journalled and faulted under PropertyList's names (GetString, SetLogical ...).
#pragma once

#include "platform/nx/nx_open.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/ui/nx_ui_calls.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace NXOpen {

namespace BlockStyler {

class BlockDialog;

// The value kinds of properties.
enum class Property_Type { logical, integer, text, texts, integers };
using Property_Value =
    std::variant<bool, int, std::string, std::vector<std::string>, std::vector<int>>;

// A block's properties by name, typed. An unknown name, or a get or set of another type, throws
// NXException (NX_status_not_found, NX_status_wrong_type); a value the block cannot take
// NX_status_bad_value.
class PropertyList {
public:
    std::vector<std::string> GetPropertyNames() const;
    Property_Type GetPropertyType(const std::string& name) const;
    bool GetLogical(const std::string& name) const;
    void SetLogical(const std::string& name, bool value);
    int GetInteger(const std::string& name) const;
    void SetInteger(const std::string& name, int value);
    NXString GetString(const std::string& name) const;
    void SetString(const std::string& name, const std::string& value);
    std::vector<NXString> GetStrings(const std::string& name) const;
    void SetStrings(const std::string& name, const std::vector<std::string>& value);
    std::vector<int> GetIntegerVector(const std::string& name) const;
    void SetIntegerVector(const std::string& name, const std::vector<int>& value);
    void Dispose() {}

    // Ours: the block the list belongs to.
    explicit PropertyList(class UIBlock* block) : block_(block) {}

private:
    class UIBlock* block_;
};

// A block of a dialog: its id, kind and properties. Blocks belong to their dialog.
class UIBlock {
public:
    virtual ~UIBlock() = default;
    UIBlock(const UIBlock&) = delete;
    UIBlock& operator=(const UIBlock&) = delete;
    std::string Name() const { return id_; } // the block id
    std::string Type() const { return kind_; }
    PropertyList* GetProperties() { return &properties_; }
    const PropertyList* GetProperties() const { return &properties_; }
    bool Enable() const;
    void SetEnable(bool enable);
    bool Show() const;
    void SetShow(bool show);
    NXString Label() const;
    void SetLabel(const std::string& label);

    // Ours: the values as the layout and the script set them.
    UIBlock(std::string id, std::string kind, std::map<std::string, Property_Value> values)
        : id_(std::move(id)), kind_(std::move(kind)), values_(std::move(values))
    {}
    const std::map<std::string, Property_Value>& values() const { return values_; }
    std::map<std::string, Property_Value>& values() { return values_; }

private:
    std::string id_, kind_;
    std::map<std::string, Property_Value> values_;
    PropertyList properties_{this};
};

class Group : public UIBlock {
public:
    using UIBlock::UIBlock;
    bool Expanded() const;
    void SetExpanded(bool expanded);
};
class Label : public UIBlock {
public:
    using UIBlock::UIBlock;
};
class Button : public UIBlock {
public:
    using UIBlock::UIBlock;
};
class Separator : public UIBlock {
public:
    using UIBlock::UIBlock;
};
class StringBlock : public UIBlock {
public:
    using UIBlock::UIBlock;
    NXString Value() const;
    void SetValue(const std::string& value);
    NXString ToolTip() const;
    void SetToolTip(const std::string& tip);
    // A password block shows its value masked, in the journal too.
    void SetPassword(bool password);
    bool Password() const;
};
class Toggle : public UIBlock {
public:
    using UIBlock::UIBlock;
    bool Value() const;
    void SetValue(bool value);
};
// A list of items with selected indices; single selection (the default) takes at most one.
class ListBox : public UIBlock {
public:
    using UIBlock::UIBlock;
    std::vector<NXString> GetListItems() const;
    void SetListItems(const std::vector<std::string>& items); // drops the selection
    bool SingleSelect() const;
    void SetSingleSelect(bool single);
    std::vector<int> GetSelectedItems() const;
    void SetSelectedItems(const std::vector<int>& indices);
};
class FileSelection : public UIBlock {
public:
    using UIBlock::UIBlock;
    NXString Path() const;
    void SetPath(const std::string& path);
    NXString Filter() const;
    void SetFilter(const std::string& filter);
};
class FolderSelection : public UIBlock {
public:
    using UIBlock::UIBlock;
    NXString Path() const;
    void SetPath(const std::string& path);
};
// Pages 0 .. PageCount - 1; one of them active.
class TabControl : public UIBlock {
public:
    using UIBlock::UIBlock;
    int ActivePage() const;
    void SetActivePage(int page);
};

// The top block: it holds the others.
class CompositeBlock : public UIBlock {
public:
    using UIBlock::UIBlock;
    // The block of the id; NXException (NX_status_not_found) for none.
    UIBlock* FindBlock(const std::string& id);
    // Ours: the block of the id and kind (a layout kind: "group", "string" ...); NXException
    // NX_status_not_found for no such id, NX_status_bad_value for an unknown kind,
    // NX_status_wrong_type for a block of another kind.
    UIBlock* FindBlock(const std::string& id, const std::string& kind);

    // Ours: the blocks in layout order, the top block not among them.
    std::vector<std::unique_ptr<UIBlock>> blocks;
};

class BlockDialog {
public:
    enum DialogResponse {
        DialogResponseInvalid = 0,
        DialogResponseOk = 1,
        DialogResponseCancel = 2,
        DialogResponseClose = 3 // the script ended with the dialog open
    };
    enum DialogMode { DialogModeCreate = 0, DialogModeEdit = 1 };

    using Ok = std::function<int()>;
    using Cancel = std::function<int()>;
    using Update = std::function<int(UIBlock*)>;
    using Initialize = std::function<void()>;
    using DialogShown = std::function<void()>;
    using EnableOKButton = std::function<bool()>;

    void AddOkHandler(Ok handler);
    void AddCancelHandler(Cancel handler);
    void AddUpdateHandler(Update handler);
    void AddInitializeHandler(Initialize handler);
    void AddDialogShownHandler(DialogShown handler);
    void AddEnableOKButtonHandler(EnableOKButton handler);

    // Shows the dialog headless: initialize, dialog shown, then the script (the test's, else the
    // file QUILLON_NX_SCRIPT named at the session's start, read whole at each Show, else none). A damaged script closes
    // the dialog and throws NXException (NX_status_bad_value, "<script>: line <n>: <what>");
    // an exception of a handler closes it and is passed on.
    DialogResponse Show(DialogMode mode = DialogModeCreate);
    DialogResponse Launch();
    CompositeBlock* TopBlock();
    // The properties of the block of the id (the top block's too); NXException for none. The
    // list belongs to the block (Dispose does nothing; never delete it).
    PropertyList* GetBlockProperties(const std::string& id);
    // Destroys the dialog (its blocks with it).
    void Dispose();

    // Ours: made by UI::CreateDialog from a read layout.
    explicit BlockDialog(std::unique_ptr<CompositeBlock> top, std::string file)
        : top_(std::move(top)), file_(std::move(file))
    {}
    const std::string& file() const { return file_; }
    CompositeBlock* top() { return top_.get(); } // not journalled

    struct Handlers {
        Ok ok;
        Cancel cancel;
        Update update;
        Initialize initialize;
        DialogShown shown;
        EnableOKButton enable_ok;
    };
    const Handlers& handlers() const { return handlers_; }

private:
    std::unique_ptr<CompositeBlock> top_;
    std::string file_;
    Handlers handlers_;
};

// A member function of an object as a handler.
template <typename Object, typename Result, typename... Args>
std::function<Result(Args...)> make_callback(Object* object, Result (Object::*method)(Args...))
{
    return [object, method](Args... args) { return (object->*method)(args...); };
}

} // namespace BlockStyler
} // namespace NXOpen

// --- Ours, for the dialog libraries' tests and the fuzz target.

// Reads a layout text as UI::CreateDialog reads its file: 0 and the top block, or
// NX_status_bad_value with "<file>: line <n>: <what>".
int nx_read_dialog_layout(const std::string& text, const std::string& file_name,
                          std::unique_ptr<NXOpen::BlockStyler::CompositeBlock>* top,
                          std::string* message);
// The file a dialog name is read from: a name with a '/' as it is, else the name in the folder
// of the library (or program) whose code holds the address (the caller of UI::CreateDialog).
std::string nx_dialog_layout_path(const std::string& name, const void* caller);

// One parsed script event.
struct Nx_Script_Event {
    std::string verb, id, property;
    std::vector<std::string> words; // the value words (set: one; select: the indices; tab: one)
    int line = 0;
};
// Reads a script text: 0 and its events, or NX_status_bad_value with "<file>: line <n>: <what>".
int nx_read_dialog_script(const std::string& text, const std::string& file_name,
                          std::vector<Nx_Script_Event>* events, std::string* message);
// The script the next Show or Launch replays in place of QUILLON_NX_SCRIPT's (used once).
void nx_set_dialog_script(const std::string& text);
void nx_clear_dialog_script(); // the next Show replays QUILLON_NX_SCRIPT's again
// The dialogs made and not disposed of.
int nx_open_dialog_count();
