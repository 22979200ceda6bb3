// Scratch files shared by the test folders: whole-file reads and writes.
#pragma once

#include <cstdio>
#include <string>

namespace quillon_test {

// All an open file holds, read from its start; the position is left at its end.
inline std::string read_from_start(FILE* f)
{
    rewind(f);
    std::string all;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0) all.append(buf, n);
    return all;
}

// The whole content of the file, if_missing where it cannot be opened.
inline std::string read_whole_file(const std::string& path, const char* if_missing)
{
    FILE* f = fopen(path.c_str(), "rb");
    if (f == nullptr) return if_missing;
    std::string all = read_from_start(f);
    fclose(f);
    return all;
}

// The content of a file, empty where there is none.
inline std::string read_file(const std::string& path)
{
    return read_whole_file(path, "");
}

// The content of a file, "<missing>" where there is none (so an absent file never reads as empty).
inline std::string read_all(const std::string& path)
{
    return read_whole_file(path, "<missing>");
}

// Replaces the file with the text.
inline void write_file(const std::string& path, const char* content)
{
    FILE* f = fopen(path.c_str(), "w");
    fputs(content, f);
    fclose(f);
}

} // namespace quillon_test
