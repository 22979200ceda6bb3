// The add-in's environment file: the input is the file that QUILLON_ENV names. Every assignment
// it makes must be "NAME=VALUE" with no line feed in it and no carriage return at its end; the process environment is put back as
// it was after each input.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

#include "addin/options/addin_settings.h"
#include "hostaddin/host/env_file.h"
#include "runtime/messages.h"
#include "tests/fuzz/support/fuzz_temp_file.h"

extern char** environ;

namespace {

std::vector<std::string> environment_copy()
{
    std::vector<std::string> copy;
    for (char** entry = environ; *entry != nullptr; ++entry) copy.emplace_back(*entry);
    return copy;
}

void restore_environment(const std::vector<std::string>& copy)
{
    clearenv();
    for (const std::string& entry : copy) {
        const size_t equals = entry.find('=');
        if (equals == std::string::npos) continue;
        setenv(entry.substr(0, equals).c_str(), entry.c_str() + equals + 1, 1);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::vector<std::string> environment = environment_copy();
    Fuzz_Temp_File file("addin_env_file_fuzz", data, size);
    if (!file.ok) return 0;
    std::snprintf(addin_options.run.env_file, sizeof(addin_options.run.env_file), "%s", file.path);
    std::vector<std::string> assignments;
    apply_env_file(&assignments);
    for (const std::string& assignment : assignments)
        if (assignment.find('=') == std::string::npos ||
            assignment.find('\n') != std::string::npos || assignment.back() == '\r')
            std::abort();
    restore_environment(environment);
    addin_options.run.env_file[0] = '\0';
    return 0;
}
