// nxhost, the double of the NX process that loads the add-in: it starts the stand-in's session,
// opens a part and makes it the displayed part, loads the add-in library and calls its ufusr
// once per menu action, all in the one session, as NX does for menu commands one after another.
// It links the shared stand-in library alone, which the add-in links too.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"
#include "platform/windows/library.h"
#include "tools/doubles/double_env.h"

namespace {

using Ufusr = void (*)(char* param, int* retcod, int param_len);

// The displayed part answers modified from the first ask on.
constexpr const char* MODIFIED_FAULT = "UF_PART_is_modified=answer:1@1+";

struct Nxhost_Call {
    std::string part; // empty: no displayed part
    bool modified = false;
    std::string library;
    std::vector<std::string> actions;
};

void usage()
{
    std::fprintf(stderr, "usage: nxhost [--part file] [--modified] <hostaddin> <action>...\n");
}

bool parse(int argc, char** argv, Nxhost_Call* call)
{
    int i = 1;
    for (; i < argc && std::strncmp(argv[i], "--", 2) == 0; ++i) {
        if (std::strcmp(argv[i], "--part") == 0 && i + 1 < argc) {
            call->part = argv[++i];
        } else if (std::strcmp(argv[i], "--modified") == 0) {
            call->modified = true;
        } else {
            std::fprintf(stderr, "nxhost: unknown or incomplete option '%s'\n", argv[i]);
            return false;
        }
    }
    if (i >= argc || argv[i][0] == '\0') return false;
    call->library = argv[i++];
    call->actions.assign(argv + i, argv + argc);
    return !call->actions.empty();
}

std::string fail_text(int status)
{
    char text[UF_UI_MAX_STRING_BUFSIZE] = "";
    UF_get_fail_message(status, text);
    return text;
}

int display_part(const Nxhost_Call& call)
{
    if (call.part.empty()) return NXHOST_OK;
    tag_t part = NULL_TAG;
    UF_PART_load_status_t status;
    const int opened = UF_PART_open(call.part.c_str(), &part, &status);
    UF_PART_free_load_status(&status);
    if (opened != 0 || part == NULL_TAG) {
        std::fprintf(stderr, "nxhost: cannot open the part %s: %s\n", call.part.c_str(),
                     fail_text(opened).c_str());
        return NXHOST_NO_PART;
    }
    const int shown = UF_PART_set_display_part(part);
    if (shown != 0) {
        std::fprintf(stderr, "nxhost: cannot display the part %s: %s\n", call.part.c_str(),
                     fail_text(shown).c_str());
        return NXHOST_NO_PART;
    }
    if (call.modified && nx_inject_faults(MODIFIED_FAULT) != 0) return NXHOST_NO_SESSION;
    return NXHOST_OK;
}

// The library's ufusr, or null with the reason on standard error.
Ufusr load_entry(const std::string& library, int* code)
{
    const std::wstring wide(library.begin(), library.end());
    HMODULE handle = LoadLibraryW(wide.c_str());
    if (handle == nullptr) {
        std::fprintf(stderr, "nxhost: cannot load %s: %s\n", library.c_str(),
                     platform_library_error());
        *code = NXHOST_NO_LIBRARY;
        return nullptr;
    }
    const FARPROC entry = GetProcAddress(handle, "ufusr");
    if (entry == nullptr) {
        std::fprintf(stderr, "nxhost: %s has no ufusr: %s\n", library.c_str(),
                     platform_library_error());
        *code = NXHOST_NO_ENTRY;
        return nullptr;
    }
    return reinterpret_cast<Ufusr>(entry);
}

int run(const Nxhost_Call& call)
{
    int code = display_part(call);
    if (code != NXHOST_OK) return code;
    const Ufusr ufusr = load_entry(call.library, &code);
    if (ufusr == nullptr) return code;
    for (const std::string& action : call.actions) {
        std::string param = action; // NX hands over a text of its own
        int rc = 0;
        ufusr(param.data(), &rc, static_cast<int>(action.size()));
    }
    return NXHOST_OK;
}

} // namespace

int main(int argc, char** argv)
{
    Nxhost_Call call;
    if (!parse(argc, argv, &call)) {
        usage();
        return NXHOST_USAGE;
    }
    const int started = nx_start(nullptr);
    if (started != 0) {
        std::fprintf(stderr, "nxhost: the session did not start: %s\n", fail_text(started).c_str());
        return NXHOST_NO_SESSION;
    }
    const int code = run(call);
    // The add-in may have ended the session itself.
    if (nx_started()) nx_stop();
    return code;
}
