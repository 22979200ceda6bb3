// The user-interface calls of the dialog libraries: the class interface's message box and the
// help map calls. Each is journalled and takes the fault list's entries for its name.
#pragma once

#include "platform/nx/nx_uf.h"

#include <string>
#include <vector>

namespace NXOpen {

// The message box of the class interface (UI::NXMessageBox). Every box is journalled and kept for
// the tests (nx_ui_message_boxes); the answer is the fault list's answer:V@N, else 1. An ifail
// or a scripted "<code>/<text>" throws NXException, no box kept.
class NXMessageBox {
public:
    enum DialogType {
        DialogTypeError = 0,
        DialogTypeWarning = 1,
        DialogTypeInformation = 2,
        DialogTypeQuestion = 3
    };
    int Show(const std::string& title, DialogType type, const std::string& message);
};

} // namespace NXOpen

// The class interface's message boxes shown (kept across sessions until cleared): title, type
// (a DialogType), the one text, no buttons, the answer.
std::vector<Nx_Message_Box> nx_ui_message_boxes();
void nx_clear_ui_message_boxes();

// The help map: the context debug switch, loading and unloading the map file, the context
// pushed. Each answers 0 (no file is read), or the fault list's ifail.
int UF_HELP_set_context_debug(int debug);
int UF_HELP_load_map_file(const char* map_file);
int UF_HELP_unload_map_file(void);
int UF_HELP_push_context(const char* context);
