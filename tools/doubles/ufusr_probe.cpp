// ufusr_probe.dll, a stand-in add-in for the tests of nxhost: its ufusr appends what it saw of
// each call to the file a variable names: the action and length it was handed, the count of calls
// of this one library copy, and the displayed part and its modified answer as the shared session
// gives them. It links the shared stand-in library, as the add-in does.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/nx/nx_uf.h"
#include "tools/doubles/double_env.h"

namespace {

int calls = 0;

std::string displayed_part()
{
    const tag_t part = UF_PART_ask_display_part();
    if (part == NULL_TAG) return "-";
    char name[MAX_FSPEC_BUFSIZE] = "";
    if (UF_PART_ask_part_name(part, name) != 0) return "?";
    return name;
}

} // namespace

extern "C" __attribute__((visibility("default"))) void ufusr(char* param, int* retcod,
                                                             int param_len)
{
    ++calls;
    const char* log = std::getenv(UFUSR_PROBE_LOG_VAR);
    if (log == nullptr || param == nullptr || retcod == nullptr) return;
    const tag_t part = UF_PART_ask_display_part();
    const int modified = part == NULL_TAG ? -1 : UF_PART_is_modified(part);
    FILE* out = std::fopen(log, "a");
    if (out == nullptr) return;
    std::fprintf(out, "ufusr %s %d call %d part %s modified %d\n", param, param_len, calls,
                 displayed_part().c_str(), modified);
    std::fclose(out);
}
