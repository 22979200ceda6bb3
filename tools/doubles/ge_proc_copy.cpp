// ge_proc_copy, the double of a user's Parasolid post-processor: started with the transmit file
// and the name of its output, it copies the one onto the other byte for byte. A variable of ours
// forces a failing exit (nothing copied); another logs its arguments.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>

#include "tools/doubles/double_env.h"

namespace {

constexpr int GE_PROC_OK = 0;
constexpr int GE_PROC_FAILED = 1;
constexpr int GE_PROC_ARGUMENTS = 3; // the program, its input and its output

// The output names the input itself (a copy would empty it first).
bool same_file(const char* from, const char* to)
{
    struct stat a {
    }, b{};
    return stat(from, &a) == 0 && stat(to, &b) == 0 && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

int copy_file(const char* from, const char* to)
{
    if (same_file(from, to)) {
        std::fprintf(stderr, "ge_proc_copy: %s and %s are one file\n", from, to);
        return GE_PROC_FAILED;
    }
    FILE* in = std::fopen(from, "rb");
    if (in == nullptr) {
        std::fprintf(stderr, "ge_proc_copy: cannot open %s: %s\n", from, std::strerror(errno));
        return GE_PROC_FAILED;
    }
    FILE* out = std::fopen(to, "wb");
    if (out == nullptr) {
        std::fprintf(stderr, "ge_proc_copy: cannot create %s: %s\n", to, std::strerror(errno));
        std::fclose(in);
        return GE_PROC_FAILED;
    }
    char buffer[1 << 16];
    size_t n = 0;
    bool ok = true;
    while (ok && (n = std::fread(buffer, 1, sizeof buffer, in)) > 0)
        ok = std::fwrite(buffer, 1, n, out) == n;
    ok = ok && std::ferror(in) == 0;
    std::fclose(in);
    if (std::fclose(out) != 0) ok = false;
    if (!ok) std::fprintf(stderr, "ge_proc_copy: copying %s to %s failed\n", from, to);
    return ok ? GE_PROC_OK : GE_PROC_FAILED;
}

} // namespace

int main(int argc, char** argv)
{
    const std::optional<int> forced = double_env_int(GE_PROC_EXIT_VAR);
    log_double_arguments(GE_PROC_ARGS_LOG_VAR, argc, argv);
    if (forced.has_value() && *forced != GE_PROC_OK) return *forced;
    if (argc != GE_PROC_ARGUMENTS) {
        std::fprintf(stderr, "usage: ge_proc_copy input_file output_file\n");
        return GE_PROC_FAILED;
    }
    return copy_file(argv[1], argv[2]);
}
