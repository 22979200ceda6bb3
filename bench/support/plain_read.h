// The plain read of a file, the baseline of the benchmarks that read a model
// or session file: its bytes read whole into memory with read(2), as the
// sequential read of the large-model benchmark does.
#pragma once

#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include <benchmark/benchmark.h>

// The file's bytes into buffer; the count read, -1 when it does not open.
inline long long read_whole_file(const std::string& path, std::vector<char>* buffer)
{
    const int fd = open(path.c_str(), O_RDONLY);
    if (fd < 0) return -1;
    struct stat st {};
    if (fstat(fd, &st) != 0) {
        close(fd);
        return -1;
    }
    buffer->resize(static_cast<size_t>(st.st_size));
    long long done = 0;
    while (done < st.st_size) {
        const ssize_t n = read(fd, buffer->data() + done, static_cast<size_t>(st.st_size - done));
        if (n <= 0) break;
        done += n;
    }
    close(fd);
    return done;
}

// The plain read of path once an iteration; items per iteration as the
// benchmark it stands beside counts them.
inline void time_plain_read(benchmark::State& state, const std::string& path, long items)
{
    std::vector<char> buffer;
    long long bytes = 0;
    for (auto _ : state) {
        bytes = read_whole_file(path, &buffer);
        if (bytes < 0) {
            state.SkipWithError("the file does not open");
            return;
        }
        benchmark::DoNotOptimize(buffer.data());
    }
    state.SetItemsProcessed(state.iterations() * items);
    state.SetBytesProcessed(state.iterations() * bytes);
}
