// The add-in's session state, its message box, diagnostics log and NX status reporters.
#include "hostaddin/host/addin_session.h"

#include <cstdarg>
#include <cstdlib>
#include <unistd.h>
#include <vector>

#include "platform/nx/nx_uf.h"

Addin_Session addin_session;

void reset_addin_session()
{
    close_diagnostics_log();
    addin_session = Addin_Session();
}

void close_diagnostics_log()
{
    if (addin_session.diagnostics_log != nullptr) std::fclose(addin_session.diagnostics_log);
    addin_session.diagnostics_log = nullptr;
}

void diagnostics(const char* format, ...)
{
    FILE* log = addin_session.diagnostics_log;
    if (log == nullptr) return;
    va_list args;
    va_start(args, format);
    std::vfprintf(log, format, args);
    va_end(args);
    std::fflush(log);
}

bool diagnostics_on()
{
    return addin_session.diagnostics_log != nullptr;
}

int show_message_dialog(const char* title, int type, int count, const char* const* texts)
{
    // NX takes the texts as writable strings: hand it copies, a null text left null.
    std::vector<std::string> copies(count > 0 ? count : 0);
    std::vector<char*> pointers(copies.size(), nullptr);
    for (size_t i = 0; i < copies.size(); ++i) {
        if (texts[i] == nullptr) continue;
        copies[i] = texts[i];
        pointers[i] = copies[i].data();
    }
    int response = 0;
    UF_UI_message_dialog(title, static_cast<UF_UI_MESSAGE_DIALOG_TYPE>(type), pointers.data(),
                         static_cast<int>(pointers.size()), 0, nullptr, &response);
    return 0;
}

int show_message_dialog(const char* title, int type, const std::vector<std::string>& texts)
{
    std::vector<const char*> pointers;
    for (const std::string& text : texts) pointers.push_back(text.c_str());
    return show_message_dialog(title, type, static_cast<int>(pointers.size()), pointers.data());
}

int show_error_box(const std::vector<std::string>& texts)
{
    return show_message_dialog(BOX_TITLE_ERROR, UF_UI_MESSAGE_ERROR, texts);
}

int log_uf_failure(const char* context, int status)
{
    if (status == 0) return 0;
    char text[UF_UI_MAX_STRING_BUFSIZE] = "";
    if (UF_get_fail_message(status, text) == 0) diagnostics("Error %s - %s\n", context, text);
    return status;
}

int print_uf_failure(const char* routine, int status, FILE* file)
{
    if (status == 0) return 0;
    char text[UF_UI_MAX_STRING_BUFSIZE] = "";
    if (UF_get_fail_message(status, text) != 0) return status;
    std::fprintf(stderr, "ERROR : %s - %s\n", routine, text);
    if (file != nullptr) std::fprintf(file, "ERROR : %s - %s\n", routine, text);
    return status;
}

void set_progress_debug_from_setting()
{
    addin_session.progress_debug = addin_session.debug_set ? 1 : 0;
    if (addin_session.debug_set &&
        std::atoi(addin_session.debug_setting.c_str()) == DEBUG_SETTING_VERBOSE)
        addin_session.verbose = true;
}

bool start_nx_open()
{
    if (UF_is_initialized() == 1) return true;
    diagnostics("<INFO> - UGII system is NOT initialised.......  wait\n");
    if (UF_initialize() == 0) return true;
    diagnostics("<ERROR> - Unable to initialise the UGII system\n");
    return false;
}

bool exists_on_disk(const std::string& path)
{
    return !path.empty() && access(path.c_str(), F_OK) == 0;
}
