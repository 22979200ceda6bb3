// The one copy of each attribute name: rows point to it, so that a row costs a pointer where it
// held 80 bytes, and a model of a million rows named alike holds the name once.
#include "gco/store/attributes.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

constexpr size_t CHUNK_BYTES = 1 << 16;
constexpr size_t FIRST_SLOTS = 256;

struct Name_Table {
    const char** slots = nullptr; // open addressing, a power of two long
    size_t capacity = 0, count = 0;
    char* chunk = nullptr; // the texts, packed into chunks that are never given back
    size_t chunk_left = 0;
    const char* last = nullptr; // the name asked for last: the next row is likely named alike
};
Name_Table names;

uint64_t hash_of(const char* text, size_t n)
{
    uint64_t h = 14695981039346656037ull;
    for (size_t i = 0; i < n; ++i) h = (h ^ static_cast<unsigned char>(text[i])) * 1099511628211ull;
    return h;
}

bool same(const char* held, const char* text, size_t n)
{
    return std::strncmp(held, text, n) == 0 && held[n] == '\0';
}

bool grow_table()
{
    const size_t capacity = names.capacity > 0 ? 2 * names.capacity : FIRST_SLOTS;
    auto* slots = static_cast<const char**>(std::calloc(capacity, sizeof(const char*)));
    if (slots == nullptr) return false;
    for (size_t i = 0; i < names.capacity; ++i) {
        const char* held = names.slots[i];
        if (held == nullptr) continue;
        size_t at = hash_of(held, std::strlen(held)) & (capacity - 1);
        while (slots[at] != nullptr) at = (at + 1) & (capacity - 1);
        slots[at] = held;
    }
    std::free(names.slots);
    names.slots = slots;
    names.capacity = capacity;
    return true;
}

// A held copy of the n characters of text; null when memory runs out.
const char* hold(const char* text, size_t n)
{
    if (names.chunk_left < n + 1) {
        names.chunk = static_cast<char*>(std::malloc(CHUNK_BYTES));
        if (names.chunk == nullptr) {
            names.chunk_left = 0;
            return nullptr;
        }
        names.chunk_left = CHUNK_BYTES;
    }
    char* copy = names.chunk;
    std::memcpy(copy, text, n);
    copy[n] = '\0';
    names.chunk += n + 1;
    names.chunk_left -= n + 1;
    return copy;
}

} // namespace

const char* gco_attribute_name(const char* text)
{
    if (text == nullptr || text[0] == '\0') return "";
    const size_t n = strnlen(text, GCO_ATTR_NAME_SIZE - 1);
    if (names.last != nullptr && same(names.last, text, n)) return names.last;
    if (2 * (names.count + 1) > names.capacity && !grow_table()) return nullptr;
    size_t at = hash_of(text, n) & (names.capacity - 1);
    for (; names.slots[at] != nullptr; at = (at + 1) & (names.capacity - 1))
        if (same(names.slots[at], text, n)) return names.last = names.slots[at];
    const char* held = hold(text, n);
    if (held == nullptr) return nullptr;
    names.slots[at] = held;
    ++names.count;
    return names.last = held;
}
