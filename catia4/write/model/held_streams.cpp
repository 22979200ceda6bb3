/*
 * Keeps the bytes of up to eight open streams in 64 KiB heap blocks, one table slot a stream. The
 * sequential calls add a position to the positional ones, which cut a byte range into pieces of
 * one block each and copy them to or from memory, or the file once the block has left memory.
 * Writing past the last block adds blocks, and that growth is what pushes older ones out. A stream
 * must be held before the other calls get its slot, and releasing it writes out what is in memory,
 * then empties the slot.
 */
#include "catia4/write/model/held_streams.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <unistd.h>
#include <vector>

#include "catia4/write/model/file_ops.h"

int catia_held_block_budget = CATIA_HELD_DEFAULT_BUDGET;

// Blocks [0] and [oldest, blocks.size()) may be in memory (null once written
// out); every block below oldest but the first lies in the file only.
struct Catia_Held_Stream {
    FILE* stream = nullptr;
    // Blocks are moved with pread and pwrite on the descriptor, past the stdio buffer, which is
    // why the file's own position has to be set again at release.
    int fd = -1;
    int64_t size = 0;
    int64_t position = 0;
    std::vector<unsigned char*> blocks;
    unsigned char* spare = nullptr; // a block written out, for the next new one
    size_t oldest = 1;
    int in_memory = 0;
    bool at_end = false;
    bool error = false;
};

namespace {

Catia_Held_Stream held_streams[CATIA_HELD_STREAMS];

int budget()
{
    return std::max(catia_held_block_budget, 2);
}

// The bytes of block k that belong to the stream.
size_t block_length(const Catia_Held_Stream& h, size_t k)
{
    // A stream of 70000 bytes has 65536 in block 0 and 4464 in block 1; for block 2 the difference
    // is negative and the clamp makes it 0.
    const int64_t start = static_cast<int64_t>(k) * CATIA_HELD_BLOCK_BYTES;
    return static_cast<size_t>(std::clamp<int64_t>(h.size - start, 0, CATIA_HELD_BLOCK_BYTES));
}

bool write_block(const Catia_Held_Stream& h, size_t k)
{
    const size_t n = block_length(h, k);
    const auto offset = static_cast<off_t>(k) * CATIA_HELD_BLOCK_BYTES;
    // grow_to makes all blocks of a long write before its bytes are moved in, so a block can leave
    // memory while it is still past the stream's end. Nothing is written or counted for it then;
    // move_piece puts its bytes straight into the file.
    if (n == 0) return true;
    if (catia_block_write_fails()) {
        errno = EIO;
        return false;
    }
    return pwrite(h.fd, h.blocks[k], n, offset) == static_cast<ssize_t>(n);
}

// The oldest block but the first and the newest goes to the file.
bool write_out_oldest(Catia_Held_Stream& h)
{
    while (h.oldest + 1 < h.blocks.size() && h.blocks[h.oldest] == nullptr) ++h.oldest;
    if (h.oldest + 1 >= h.blocks.size()) return true; // only the newest is left
    // A failed write returns before anything changes, so the block stays in memory with its bytes.
    if (!write_block(h, h.oldest)) return false;
    std::free(h.spare);
    h.spare = h.blocks[h.oldest];
    h.blocks[h.oldest] = nullptr;
    --h.in_memory;
    ++h.oldest;
    return true;
}

// Blocks up to and including block `last`, new ones zero, within the budget.
bool grow_to(Catia_Held_Stream& h, size_t last)
{
    while (h.blocks.size() <= last) {
        // With the default budget of 16, adding the 17th block first writes out block 1, which
        // leaves 15, and the new one makes 16 again. The newest existing block is not written out
        // here, even when the budget is reached.
        while (h.in_memory >= budget() && h.oldest + 1 < h.blocks.size())
            if (!write_out_oldest(h)) return false;
        unsigned char* block = h.spare;
        h.spare = nullptr;
        // A reused block still holds the bytes of the one written out, so it is cleared to match a
        // fresh one from calloc.
        if (block != nullptr)
            std::memset(block, 0, static_cast<size_t>(CATIA_HELD_BLOCK_BYTES));
        else
            block = static_cast<unsigned char*>(
                std::calloc(static_cast<size_t>(CATIA_HELD_BLOCK_BYTES), 1));
        if (block == nullptr) {
            errno = ENOMEM;
            return false;
        }
        h.blocks.push_back(block);
        ++h.in_memory;
    }
    return true;
}

// Reads or writes the piece of one block at `offset` (n bytes, all inside
// block k): in memory, or in the file for a block written out.
bool move_piece(Catia_Held_Stream& h, unsigned char* bytes, size_t n, int64_t offset, bool write)
{
    const auto k = static_cast<size_t>(offset / CATIA_HELD_BLOCK_BYTES);
    // A block written out does not come back into memory; later reads and patches of it go to the
    // file, and a short transfer there counts as a failure.
    unsigned char* block = k < h.blocks.size() ? h.blocks[k] : nullptr;
    if (block != nullptr) {
        unsigned char* at = block + offset % CATIA_HELD_BLOCK_BYTES;
        if (write)
            std::memcpy(at, bytes, n);
        else
            std::memcpy(bytes, at, n);
        return true;
    }
    const ssize_t done = write ? pwrite(h.fd, bytes, n, static_cast<off_t>(offset))
                               : pread(h.fd, bytes, n, static_cast<off_t>(offset));
    return done == static_cast<ssize_t>(n);
}

// The pieces of [offset, offset + n) block by block.
bool move_bytes(Catia_Held_Stream& h, unsigned char* bytes, size_t n, int64_t offset, bool write)
{
    while (n > 0) {
        // Ten bytes at offset 65530 become two pieces: 6 to the end of block 0, then 4 at the
        // start of block 1.
        const int64_t room = CATIA_HELD_BLOCK_BYTES - offset % CATIA_HELD_BLOCK_BYTES;
        const size_t piece = static_cast<size_t>(std::min<int64_t>(room, static_cast<int64_t>(n)));
        if (!move_piece(h, bytes, piece, offset, write)) return false;
        bytes += piece;
        offset += static_cast<int64_t>(piece);
        n -= piece;
    }
    return true;
}

void free_blocks(Catia_Held_Stream& h)
{
    for (unsigned char* block : h.blocks) std::free(block);
    std::free(h.spare);
    // The reset also sets stream to null, which marks the slot as free. The stream itself is not
    // closed.
    h = Catia_Held_Stream{};
}

} // namespace

int hold_stream_catia(FILE* stream)
{
    if (stream == nullptr || held_stream_catia(stream) != nullptr) return -1;
    for (Catia_Held_Stream& h : held_streams) {
        if (h.stream != nullptr) continue;
        h.stream = stream;
        h.fd = fileno(stream);
        // The first block is made at once, so block 0 exists for as long as the hold lasts and
        // oldest can start at 1.
        if (!grow_to(h, 0)) {
            free_blocks(h);
            return -1;
        }
        return 0;
    }
    return -1;
}

Catia_Held_Stream* held_stream_catia(FILE* stream)
{
    if (stream == nullptr) return nullptr;
    for (Catia_Held_Stream& h : held_streams)
        if (h.stream == stream) return &h;
    return nullptr;
}

int write_out_held_stream_catia(Catia_Held_Stream* held)
{
    // Blocks in memory are written whether or not they changed since the last call; a null one is
    // skipped because the file already has its bytes.
    for (size_t k = 0; k < held->blocks.size(); ++k)
        if (held->blocks[k] != nullptr && !write_block(*held, k)) return -1;
    return 0;
}

int release_stream_catia(FILE* stream)
{
    Catia_Held_Stream* held = held_stream_catia(stream);
    if (held == nullptr) return 0;
    int status = write_out_held_stream_catia(held);
    // The seek must come before free_blocks, which clears the position. It is tried even after a
    // failed write-out, and the hold ends in both cases.
    if (std::fseek(stream, static_cast<long>(held->position), SEEK_SET) != 0) status = -1;
    free_blocks(*held);
    return status;
}

long held_pread_catia(Catia_Held_Stream* held, void* buffer, size_t count, int64_t offset)
{
    if (offset < 0) {
        errno = EINVAL;
        return -1;
    }
    // With 100 bytes in the stream, 20 asked for at offset 90 give 10, and at offset 120 give 0,
    // which is not an error.
    const size_t n = static_cast<size_t>(
        std::clamp<int64_t>(held->size - offset, 0, static_cast<int64_t>(count)));
    if (!move_bytes(*held, static_cast<unsigned char*>(buffer), n, offset, false)) return -1;
    return static_cast<long>(n);
}

long held_pwrite_catia(Catia_Held_Stream* held, const void* buffer, size_t count, int64_t offset)
{
    if (offset < 0) {
        errno = EINVAL;
        return -1;
    }
    if (count == 0) return 0;
    const int64_t end = offset + static_cast<int64_t>(count);
    // The last byte written is end - 1: a write ending at 65536 still needs only block 0.
    if (!grow_to(*held, static_cast<size_t>((end - 1) / CATIA_HELD_BLOCK_BYTES))) return -1;
    // The bytes are the stream's as they are moved in: a block written out
    // on the way takes its share whole.
    if (end > held->size) held->size = end;
    auto* bytes = const_cast<unsigned char*>(static_cast<const unsigned char*>(buffer));
    if (!move_bytes(*held, bytes, count, offset, true)) return -1;
    return static_cast<long>(count);
}

size_t held_fread_catia(Catia_Held_Stream* held, void* buffer, size_t size, size_t count)
{
    if (size == 0 || count == 0) return 0;
    const long n = held_pread_catia(held, buffer, size * count, held->position);
    if (n < 0) {
        held->error = true;
        return 0;
    }
    // With 30 bytes left and four items of 12 asked for, the position moves by 30, the end is
    // marked and 2 is returned. A read that stops exactly at the end does not mark it.
    held->position += n;
    if (static_cast<size_t>(n) < size * count) held->at_end = true;
    return static_cast<size_t>(n) / size;
}

size_t held_fwrite_catia(Catia_Held_Stream* held, const void* buffer, size_t size, size_t count)
{
    if (size == 0 || count == 0) return 0;
    const long n = held_pwrite_catia(held, buffer, size * count, held->position);
    if (n < 0) {
        held->error = true;
        return 0;
    }
    held->position += n;
    return count;
}

int held_fseek_catia(Catia_Held_Stream* held, long offset, int whence)
{
    const int64_t base = whence == SEEK_SET   ? 0
                         : whence == SEEK_CUR ? held->position
                         : whence == SEEK_END ? held->size
                                              : -1;
    // An unknown whence gives a base of -1 and fails here, leaving the position and the end mark
    // alone. A position past the end is accepted, and the stream grows only when something is
    // written there.
    if (base < 0 || base + offset < 0) {
        errno = EINVAL;
        return -1;
    }
    held->position = base + offset;
    held->at_end = false;
    return 0;
}

long held_ftell_catia(const Catia_Held_Stream* held)
{
    return static_cast<long>(held->position);
}

bool held_eof_catia(const Catia_Held_Stream* held)
{
    return held->at_end;
}

bool held_error_catia(const Catia_Held_Stream* held)
{
    return held->error;
}

int64_t held_size_catia(const Catia_Held_Stream* held)
{
    return held->size;
}
