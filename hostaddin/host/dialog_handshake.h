// The frame every menu action shares with its dialog library: the handshake files, the dialog
// library's ufsta, the configuration listing, and the dialog's answer.
#pragma once

#include <string>

// Results of ufsta.
enum Dialog_Result : int {
    DIALOG_OK = 0,
    DIALOG_NO_LOAD_OPTIONS = 1,
    DIALOG_LOAD_OPTIONS_UNREADABLE = 2,
    DIALOG_NO_OPTIONS_FILE = 3,
    DIALOG_OPTIONS_FILE_UNWRITABLE = 4,
    DIALOG_NO_OUTPUT_DIRECTORY = 5,
    DIALOG_CANCELLED = 99
};

// The signature of a dialog library's export ufsta: the load options file's path (a copy made for
// the call), the result (0 before the call) and the path's length.
using Ufsta_Entry = void (*)(char* load_options_file, int* result, int length);

// The text for a dialog result ("" for one without).
std::string dialog_result_message(int result, const char* dialog_options_file,
                                  const char* load_options_file);
