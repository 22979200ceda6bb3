#include "tools/doubles/double_env.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

bool double_env_switch(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr && value[0] != '\0' && std::strcmp(value, "0") != 0;
}

std::optional<int> double_env_int(const char* name)
{
    const char* value = std::getenv(name);
    if (value == nullptr || value[0] == '\0') return std::nullopt;
    char* end = nullptr;
    errno = 0;
    const long n = std::strtol(value, &end, 10);
    if (errno != 0 || *end != '\0' || n < -2147483647L || n > 2147483647L) return std::nullopt;
    return static_cast<int>(n);
}

std::string double_env_text(const char* name)
{
    const char* value = std::getenv(name);
    return value == nullptr ? std::string() : std::string(value);
}

int log_double_arguments(const char* log_variable, int argc, char** argv)
{
    const std::string path = double_env_text(log_variable);
    if (path.empty()) return 0;
    FILE* log = std::fopen(path.c_str(), "a");
    bool ok = log != nullptr;
    for (int i = 0; ok && i < argc; ++i) ok = std::fprintf(log, "%s\n", argv[i]) >= 0;
    if (log != nullptr && std::fclose(log) != 0) ok = false;
    if (!ok) std::fprintf(stderr, "cannot write the argument log %s\n", path.c_str());
    return ok ? 0 : -1;
}
