/*
 * Two growing lists that collect polyline data before it is turned into plain arrays. The short
 * buffer is a linked list of single 16-bit values with a fixed limit of entries; the float buffer
 * is a chain of equal blocks filled in order, with count as the next free position. Neither throws
 * when memory runs out: adding returns 0 and leaves the held values as they were. Both own their
 * nodes or blocks and free them on destruction.
 */
#include "addin/pmi/tessellation/polyline_buffers.h"

#include <cstdio>
#include <cstdlib>
#include <new>

#include "gco/store/memory/store_memory.h"
#include "runtime/containers.h"
#include "runtime/strings.h"

namespace {

// The mark of a slot that holds no value; print passes such slots over.
constexpr float UNSET_VALUE = -1.0f;
constexpr int MISSING_SHORT = -1;

} // namespace

// ---------------------------------------------------------------- Generic_Short_Buffer

Generic_Short_Buffer::Generic_Short_Buffer() : count(0), first(nullptr), last(nullptr) {}

Generic_Short_Buffer::~Generic_Short_Buffer()
{
    clear();
}

Generic_Short_Buffer::Node* Generic_Short_Buffer::make_node(int v)
{
    if (count >= MAX_ENTRIES) return nullptr;
    Node* node = static_cast<Node*>(gco_malloc(sizeof(Node)));
    if (node == nullptr) return nullptr;
    node->value = static_cast<int16_t>(v);
    node->next = nullptr;
    return node;
}

// Walks from the front for each call, so a pass over the whole list is better made with firstNode
// and next, as short_array does.
int Generic_Short_Buffer::getAt(unsigned int i) const
{
    if (i >= count) return MISSING_SHORT;
    const Node* node = first;
    for (unsigned int k = 0; k < i; ++k) node = node->next;
    return node->value;
}

int Generic_Short_Buffer::addTo(int v)
{
    Node* node = make_node(v);
    if (node == nullptr) return 0;
    // first and last are either both null or both set; each method that adds or removes keeps it
    // so, and this test for an empty list relies on it.
    if (last != nullptr)
        last->next = node;
    else
        first = node;
    last = node;
    ++count;
    return 1;
}

int Generic_Short_Buffer::addToFront(int v)
{
    Node* node = make_node(v);
    if (node == nullptr) return 0;
    node->next = first;
    first = node;
    if (last == nullptr) last = node;
    ++count;
    return 1;
}

int Generic_Short_Buffer::removeFirst()
{
    if (first == nullptr) return 0;
    Node* gone = first;
    first = gone->next;
    if (first == nullptr) last = nullptr;
    std::free(gone);
    --count;
    return 1;
}

int Generic_Short_Buffer::removeLast()
{
    if (first == nullptr) return 0;
    // A single node has none before it, so the walk below would never meet last; removeFirst also
    // resets both ends.
    if (first == last) return removeFirst();
    Node* before = first;
    while (before->next != last) before = before->next;
    std::free(last);
    before->next = nullptr;
    last = before;
    --count;
    return 1;
}

// The stored value is widened to int for the comparison, so a v outside 16 bits matches nothing.
int Generic_Short_Buffer::countOf(int v) const
{
    int n = 0;
    for (const Node* node = first; node != nullptr; node = node->next) n += node->value == v;
    return n;
}

int Generic_Short_Buffer::clear()
{
    while (first != nullptr) {
        Node* next = first->next;
        std::free(first);
        first = next;
    }
    last = nullptr;
    count = 0;
    return 0;
}

// ---------------------------------------------------------------- Generic_Float_Buffer

Generic_Float_Buffer::ListBlock::ListBlock(uint32_t size) : values(nullptr), next(nullptr), full(0)
{
    // A constructor cannot return a failure, so null values is the sign of it, which make_block
    // checks for.
    values = static_cast<float*>(gco_malloc(static_cast<size_t>(size) * sizeof(float)));
    if (values == nullptr) {
        std::printf("ERROR : Generic_Float_Buffer::ListBlock() malloc failed\n");
        return;
    }
    for (uint32_t k = 0; k < size; ++k) values[k] = UNSET_VALUE;
}

Generic_Float_Buffer::ListBlock::~ListBlock()
{
    std::free(values);
}

Generic_Float_Buffer::Generic_Float_Buffer()
    : count(0), blockSize(DEFAULT_BLOCK_SIZE), first(nullptr)
{
    make_first_block();
}

Generic_Float_Buffer::Generic_Float_Buffer(uint32_t block_size)
    : count(0), blockSize(block_size > 0 ? block_size : DEFAULT_BLOCK_SIZE), first(nullptr)
{
    make_first_block();
}

Generic_Float_Buffer::Generic_Float_Buffer(const char* text)
    : count(0), blockSize(DEFAULT_BLOCK_SIZE), first(nullptr)
{
    make_first_block();
    addFromString(text);
}

Generic_Float_Buffer::~Generic_Float_Buffer()
{
    free_blocks();
}

// A whole block, or null when either of its allocations failed.
Generic_Float_Buffer::ListBlock* Generic_Float_Buffer::make_block() const
{
    // The block object comes from new and not from gco_malloc, so the refusal is asked for
    // separately here.
    if (gco_allocation_refused()) return nullptr;
    ListBlock* block = new (std::nothrow) ListBlock(blockSize);
    if (block != nullptr && block->values == nullptr) {
        delete block;
        block = nullptr;
    }
    return block;
}

// After a failure first stays null, and addTo then refuses every value until a clear of the
// buffer, which does nothing while count is 0, so the buffer remains empty.
void Generic_Float_Buffer::make_first_block()
{
    first = make_block();
    if (first == nullptr) std::printf("ERROR : Generic_Float_Buffer() malloc failed\n");
}

void Generic_Float_Buffer::free_blocks()
{
    while (first != nullptr) {
        ListBlock* next = first->next;
        delete first;
        first = next;
    }
}

// p is the position of the block's first slot. With blocks of 4, position 9 passes p 0 and 4 and
// is slot 1 of the block at p 8.
float Generic_Float_Buffer::getAt(unsigned int i) const
{
    if (i >= count) return UNSET_VALUE;
    const ListBlock* block = first;
    for (uint32_t p = 0; block != nullptr; p += blockSize, block = block->next)
        if (i < p + blockSize) return block->values[i - p];
    return UNSET_VALUE;
}

// Blocks marked full are passed over; the value goes to the slot at position count in the first
// block that is not, else to a new block after the last one.
int Generic_Float_Buffer::addTo(float v)
{
    if (first == nullptr) return 0;
    uint32_t p = 0;
    ListBlock* block = first;
    // With blocks of 4 and 4 values held, the first block is not marked full yet but 4 < 4 fails,
    // so a second block is added and takes the value in slot 0. The next value skips the marked
    // block and goes to 5 - 4 = slot 1.
    for (;; p += blockSize, block = block->next) {
        if (!block->full && count < p + blockSize) {
            block->values[count - p] = v;
            ++count;
            return 1;
        }
        if (block->next == nullptr) break;
    }
    ListBlock* added = make_block();
    if (added == nullptr) return 0;
    // The old block is marked and linked only once the new one exists, so a failed allocation
    // leaves the chain unchanged.
    block->full = 1;
    block->next = added;
    added->values[0] = v;
    ++count;
    return 1;
}

// Returns 1 only when there was something to drop. A fresh first block is made at once because
// addTo needs one to start from.
int Generic_Float_Buffer::clear()
{
    if (count == 0) return 0;
    free_blocks();
    count = 0;
    make_first_block();
    return 1;
}

// The array is the caller's to release with std::free. The last block is usually part filled, so
// the copy stops at count and leaves its unset slots out.
float* Generic_Float_Buffer::toArray() const
{
    if (count == 0) return nullptr;
    float* out = static_cast<float*>(gco_malloc(static_cast<size_t>(count) * sizeof(float)));
    if (out == nullptr) return nullptr;
    uint32_t k = 0;
    for (const ListBlock* block = first; block != nullptr && k < count; block = block->next)
        for (uint32_t j = 0; j < blockSize && k < count; ++j) out[k++] = block->values[j];
    return out;
}

// The text "1,2.5" adds 1.0 and then 2.5. A piece that is no number becomes 0, as atof gives no
// error.
void Generic_Float_Buffer::addFromString(const char* text)
{
    if (text == nullptr || text[0] == '\0') return;
    Generic_Char_Linked_List pieces;
    split_to_char_linked_list(text, &pieces, ',');
    for (int32_t i = 0; i < pieces.getCount(); ++i)
        addTo(static_cast<float>(std::atof(pieces.getAt(static_cast<uint32_t>(i)))));
}

// Goes through whole blocks without regard to count, relying on the mark in unused slots; each
// block ends its own output line.
void Generic_Float_Buffer::print() const
{
    std::printf("The list size is %d\n", static_cast<int>(count));
    std::printf("Values are ...\n");
    for (const ListBlock* block = first; block != nullptr; block = block->next) {
        for (uint32_t j = 0; j < blockSize; ++j)
            if (block->values[j] != UNSET_VALUE) std::printf("%f  ", block->values[j]);
        std::printf("\n");
    }
}
