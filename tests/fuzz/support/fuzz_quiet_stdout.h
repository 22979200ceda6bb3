// The screen lines of a fuzzed parse go nowhere: standard output is sent to
// /dev/null for the holder's life.
#pragma once

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

struct Fuzz_Quiet_Stdout {
    int saved = -1;
    Fuzz_Quiet_Stdout()
    {
        std::fflush(stdout);
        saved = dup(1);
        const int null_fd = open("/dev/null", O_WRONLY);
        dup2(null_fd, 1);
        close(null_fd);
    }
    ~Fuzz_Quiet_Stdout()
    {
        std::fflush(stdout);
        dup2(saved, 1);
        close(saved);
    }
    Fuzz_Quiet_Stdout(const Fuzz_Quiet_Stdout&) = delete;
    Fuzz_Quiet_Stdout& operator=(const Fuzz_Quiet_Stdout&) = delete;
};

// The input split at its NUL bytes, at least `parts` parts.
#include <cstdint>
#include <string>
#include <vector>
inline std::vector<std::string> fuzz_split_at_nul(const uint8_t* data, size_t size, size_t parts)
{
    std::vector<std::string> out(1);
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0)
            out.emplace_back();
        else
            out.back() += static_cast<char>(data[i]);
    }
    while (out.size() < parts) out.emplace_back();
    return out;
}
