/*
 * Wraps the C file and memory calls used by the writer, so that a chosen call can be made to fail
 * and a held stream is served by its own blocks. A wrapper that can fail on demand first counts
 * the call in the shared fault record, and an armed failure returns before the real operation,
 * except in closing. Stream calls then look for a held stream and go to stdio or the descriptor
 * only when there is none. Mixing direct stdio calls with these on a held stream would bypass its
 * blocks.
 */
#include "catia4/write/model/file_ops.h"

#include <cerrno>
#include <cstdlib>
#include <unistd.h>

#include "catia4/write/model/held_streams.h"
#include "platform/windows/fs.h"
#include "runtime/files.h"

// One record for the whole process, changed without locking.
Catia_File_Faults catia_file_faults;

namespace {

// Counts the call; true when it is the armed one.
bool fails(Catia_File_Op op)
{
    // Calls are counted even when nothing is armed. With fail_at 3, calls one and two pass, the
    // third fails and the fourth passes again, so a failure happens once.
    Catia_File_Faults& f = catia_file_faults;
    ++f.calls[op];
    return f.fail_at[op] > 0 && f.calls[op] == f.fail_at[op];
}

} // namespace

void reset_catia_file_faults()
{
    catia_file_faults = Catia_File_Faults{};
}

// The count restarts, so n is relative to this moment: 1 means the next call of that kind. Zero or
// less disarms it. The counts of other operations stay.
void arm_catia_file_fault(Catia_File_Op op, long n)
{
    catia_file_faults.calls[op] = 0;
    catia_file_faults.fail_at[op] = n;
}

FILE* catia_fopen(const char* path, const char* mode)
{
    if (fails(CATIA_OP_OPEN)) return nullptr;
    return std::fopen(path, mode);
}

FILE* catia_fopen_regular(const char* path, const char* mode)
{
    if (fails(CATIA_OP_OPEN)) return nullptr;
    return open_regular_file(path, mode);
}

int catia_create_stream(const char* directory, const char* prefix, char* path, size_t size,
                        FILE** stream)
{
    *stream = nullptr;
    // On this path the path buffer is not touched.
    if (fails(CATIA_OP_OPEN)) return EACCES;
    int fd = -1;
    int err = platform_create_unique_file(directory, prefix, path, size, &fd);
    if (err != 0) return err;
    *stream = fdopen(fd, "wb+");
    if (*stream == nullptr) {
        // Saved before close and remove, which may change errno. The file already exists here, so
        // it is removed and its path emptied to leave nothing behind.
        err = errno;
        close(fd);
        std::remove(path);
        path[0] = '\0';
        return err;
    }
    return 0;
}

size_t catia_fread(void* buffer, size_t size, size_t count, FILE* stream)
{
    if (fails(CATIA_OP_READ)) {
        // Remembered so that catia_ferror reports the error. Without it, a copy loop would take
        // the short read for the end of the file.
        catia_file_faults.failed_stream = stream;
        return 0;
    }
    if (Catia_Held_Stream* held = held_stream_catia(stream))
        return held_fread_catia(held, buffer, size, count);
    return std::fread(buffer, size, count, stream);
}

size_t catia_fwrite(const void* buffer, size_t size, size_t count, FILE* stream)
{
    if (fails(CATIA_OP_WRITE)) {
        catia_file_faults.failed_stream = stream;
        return 0;
    }
    if (Catia_Held_Stream* held = held_stream_catia(stream))
        return held_fwrite_catia(held, buffer, size, count);
    return std::fwrite(buffer, size, count, stream);
}

int catia_fflush(FILE* stream)
{
    if (fails(CATIA_OP_FLUSH)) return EOF;
    // A held stream's blocks are its buffer: they reach the file as they fill.
    if (held_stream_catia(stream) != nullptr) return 0;
    return std::fflush(stream);
}

long catia_pread(FILE* stream, void* buffer, size_t count, long offset)
{
    if (fails(CATIA_OP_READ)) {
        errno = EIO;
        return -1;
    }
    if (Catia_Held_Stream* held = held_stream_catia(stream))
        return held_pread_catia(held, buffer, count, offset);
    // Bytes still in the stdio buffer are invisible to pread, so they are flushed first.
    if (std::fflush(stream) != 0) return -1;
    return static_cast<long>(pread(fileno(stream), buffer, count, offset));
}

long catia_pwrite(FILE* stream, const void* buffer, size_t count, long offset)
{
    if (fails(CATIA_OP_WRITE)) {
        errno = EIO;
        return -1;
    }
    if (Catia_Held_Stream* held = held_stream_catia(stream))
        return held_pwrite_catia(held, buffer, count, offset);
    // Flushing first keeps older buffered bytes from being written later over the ones placed
    // here.
    if (std::fflush(stream) != 0) return -1;
    return static_cast<long>(pwrite(fileno(stream), buffer, count, offset));
}

int catia_fclose(FILE* stream)
{
    // A later stream may get the same address and must not inherit the error.
    if (catia_file_faults.failed_stream == stream) catia_file_faults.failed_stream = nullptr;
    const bool injected = fails(CATIA_OP_CLOSE);
    // Released while the stream is still open. The real close follows even after an armed or
    // release failure, so the FILE is not leaked, and either failure turns the result into EOF.
    const int released = release_stream_catia(stream);
    const int result = std::fclose(stream);
    return injected || released != 0 ? EOF : result;
}

int catia_fseek(FILE* stream, long offset, int whence)
{
    if (Catia_Held_Stream* held = held_stream_catia(stream))
        return held_fseek_catia(held, offset, whence);
    return std::fseek(stream, offset, whence);
}

long catia_ftell(FILE* stream)
{
    if (const Catia_Held_Stream* held = held_stream_catia(stream)) return held_ftell_catia(held);
    return std::ftell(stream);
}

int catia_feof(FILE* stream)
{
    if (const Catia_Held_Stream* held = held_stream_catia(stream)) return held_eof_catia(held);
    return std::feof(stream);
}

// Performs no write itself; the caller must act on the answer.
bool catia_block_write_fails()
{
    return fails(CATIA_OP_BLOCK_WRITE);
}

int catia_remove(const char* path)
{
    if (fails(CATIA_OP_REMOVE)) return -1;
    return std::remove(path);
}

int catia_readable(const char* path)
{
    if (fails(CATIA_OP_ACCESS)) return 0;
    return access(path, R_OK) == 0 ? 1 : 0;
}

// An armed failure persists until the stream is closed, the record is reset or another stream's
// failure takes the single slot.
int catia_ferror(FILE* stream)
{
    if (catia_file_faults.failed_stream == stream) return 1;
    if (const Catia_Held_Stream* held = held_stream_catia(stream)) return held_error_catia(held);
    return std::ferror(stream);
}

void* catia_calloc(size_t count, size_t size)
{
    if (fails(CATIA_OP_ALLOC)) return nullptr;
    return std::calloc(count, size);
}

// On null the old block is still valid and still belongs to the caller, so the result must not
// overwrite the only pointer to it before the check.
void* catia_realloc(void* pointer, size_t size)
{
    if (fails(CATIA_OP_ALLOC)) return nullptr;
    return std::realloc(pointer, size);
}
