// The readers work on files: a fuzz input goes to a temporary file of its own,
// removed when the holder goes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

struct Fuzz_Temp_File {
    char path[64];
    bool ok = false;
    // prefix names the target in the file name ("/tmp/quillon_<prefix>_XXXXXX").
    Fuzz_Temp_File(const char* prefix, const uint8_t* data, size_t size)
    {
        std::snprintf(path, sizeof path, "/tmp/quillon_%s_XXXXXX", prefix);
        const int fd = mkstemp(path);
        if (fd < 0) return;
        size_t done = 0;
        while (done < size) {
            const ssize_t n = write(fd, data + done, size - done);
            if (n <= 0) break;
            done += static_cast<size_t>(n);
        }
        close(fd);
        ok = done == size;
    }
    ~Fuzz_Temp_File() { unlink(path); }
    Fuzz_Temp_File(const Fuzz_Temp_File&) = delete;
    Fuzz_Temp_File& operator=(const Fuzz_Temp_File&) = delete;
};
