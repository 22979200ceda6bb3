#include "parasolid/prep/trace_files.h"

#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "runtime/files.h"
#include "runtime/messages.h"

namespace {

constexpr char TRACE_PREFIX[] = "kwtmp";
constexpr size_t COPY_PIECE = 256; // lines are copied in pieces of up to 255 characters

// Ends the trace: the file removed, its path freed, the saved stream current.
void end_trace(Trace_File* trace)
{
    unlink(trace->path);
    free(trace->path);
    trace->path = nullptr;
    progress_log.progress_file = trace->saved;
    trace->saved = nullptr;
}

// The trace's file closed (the log has no stream until the trace ends); false when the close
// failed.
bool close_current(const Trace_File* trace)
{
    FILE* current = progress_log.progress_file;
    if (current == nullptr || current == trace->saved) return true;
    progress_log.progress_file = nullptr;
    return fclose(current) == 0;
}

} // namespace

int open_trace_file(Trace_File* trace)
{
    trace->saved = nullptr;
    trace->path = nullptr;
    char dir[TEMP_DIR_BUFFER_SIZE];
    get_temp_dir(dir);
    const size_t size = strlen(dir) + sizeof(TRACE_PREFIX) + 6;
    char* path = static_cast<char*>(malloc(size));
    if (path == nullptr) return -1;
    snprintf(path, size, "%s%sXXXXXX", dir, TRACE_PREFIX);
    // mkstemp creates the file exclusively: no other process can take the name meanwhile.
    const int fd = mkstemp(path);
    FILE* file = fd >= 0 ? fdopen(fd, "w") : nullptr;
    if (file == nullptr) {
        if (fd >= 0) {
            close(fd);
            unlink(path);
        }
        free(path);
        return -1;
    }
    trace->saved = progress_log.progress_file;
    trace->path = path;
    progress_log.progress_file = file;
    return 0;
}

int commit_trace_file(Trace_File* trace)
{
    if (trace->path == nullptr) return 0;
    FILE* in = close_current(trace) ? fopen(trace->path, "r") : nullptr;
    if (in != nullptr) {
        char piece[COPY_PIECE];
        while (fgets(piece, sizeof piece, in) != nullptr)
            if (trace->saved != nullptr) fputs(piece, trace->saved);
        fclose(in);
    }
    end_trace(trace);
    if (progress_log.progress_file != nullptr) fflush(progress_log.progress_file);
    return 0;
}

int discard_trace_file(Trace_File* trace)
{
    if (trace->path == nullptr) return 0;
    close_current(trace);
    end_trace(trace);
    return 0;
}

int restart_trace_file(Trace_File* trace)
{
    if (trace->path == nullptr) return 0;
    FILE* current = progress_log.progress_file;
    if (current != nullptr && current != trace->saved) {
        fflush(current);
        fclose(current);
    }
    FILE* again = fopen(trace->path, "w");
    if (again == nullptr) {
        end_trace(trace);
        return 0;
    }
    progress_log.progress_file = again;
    return 0;
}

int replace_outer_with_trace_file(Trace_File* trace)
{
    if (trace->path == nullptr) return 0;
    FILE* outer = trace->saved;
    if (outer != nullptr) {
        fflush(outer);
        // The outer trace's own lines go; what follows is this trace's.
        if (ftruncate(fileno(outer), 0) == 0) rewind(outer);
    }
    return commit_trace_file(trace);
}
