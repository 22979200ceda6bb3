// Reads its input as a dialog layout file (through UI::CreateDialog and as text) and as a script
// of user events replayed on a fixed dialog. A damaged layout must give NXException with its file
// and line, a damaged script NXException and the dialog closed; never a crash, a hang or another
// exception. Each input gets a fresh session.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/nx/blocks/nx_blocks.h"
#include "platform/nx/nx_session.h"
#include "tests/fuzz/support/fuzz_temp_file.h"

namespace {

using namespace NXOpen;
using namespace NXOpen::BlockStyler;

constexpr const char* FIXED_LAYOUT = "block Dialog dialog Label=Fuzz\n"
                                     "block name string\n"
                                     "block on toggle\n"
                                     "block go button\n"
                                     "block list list_box ListItems=a,b,c SingleSelect=false\n"
                                     "block tabs tab_control PageCount=3\n"
                                     "block folder folder_selection\n";

// Every list box's selection lies within its items, single when asked; every tab control's
// active page within its pages.
bool rules_kept(const CompositeBlock& top)
{
    for (const auto& block : top.blocks) {
        if (auto* list = dynamic_cast<ListBox*>(block.get())) {
            const std::size_t items = list->GetListItems().size();
            const std::vector<int> selected = list->GetSelectedItems();
            if (list->SingleSelect() && selected.size() > 1) return false;
            for (const int i : selected)
                if (i < 0 || static_cast<std::size_t>(i) >= items) return false;
        }
        if (auto* tabs = dynamic_cast<TabControl*>(block.get()))
            if (tabs->ActivePage() < 0 ||
                tabs->ActivePage() >= tabs->GetProperties()->GetInteger("PageCount"))
                return false;
    }
    return true;
}

void read_as_layout(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::unique_ptr<CompositeBlock> top;
    std::string message;
    const int status = nx_read_dialog_layout(text, "fuzz.dlx", &top, &message);
    if (status != 0 && (message.rfind("fuzz.dlx: line ", 0) != 0 || top != nullptr))
        __builtin_trap();
    if (status == 0 && (top == nullptr || !rules_kept(*top))) __builtin_trap();
    Fuzz_Temp_File file("nx_dialog_layout", data, size);
    if (!file.ok) return;
    try {
        BlockDialog* dialog = UI::GetUI()->CreateDialog(file.path);
        if (status != 0) __builtin_trap(); // the file and the text read alike
        dialog->Dispose();
    } catch (const NXException& e) {
        if (status == 0 || e.Message().rfind(file.path, 0) != 0) __builtin_trap();
    }
}

void play_as_script(const uint8_t* data, size_t size)
{
    std::unique_ptr<CompositeBlock> top;
    std::string message;
    if (nx_read_dialog_layout(FIXED_LAYOUT, "fixed.dlx", &top, &message) != 0) __builtin_trap();
    BlockDialog dialog(std::move(top), "fixed.dlx");
    int oks = 0;
    dialog.AddOkHandler([&oks] { return ++oks % 2; }); // every other ok keeps it open
    dialog.AddUpdateHandler([](UIBlock*) { return 0; });
    nx_set_dialog_script(std::string(reinterpret_cast<const char*>(data), size));
    try {
        dialog.Show();
    } catch (const NXException& e) {
        if (e.Message().empty()) __builtin_trap();
    }
    if (!rules_kept(*dialog.top())) __builtin_trap();
    nx_clear_dialog_script();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Nx_Start_Options options;
    options.ignore_environment = true;
    if (nx_start(&options) != 0) return 0;
    read_as_layout(data, size);
    play_as_script(data, size);
    if (nx_open_dialog_count() != 0) __builtin_trap();
    nx_stop();
    return 0;
}
