// The two growable containers in which stroked text is handed over: the polyline ends (16-bit
// values in a singly linked list) and the coordinates (floats in blocks). They appear in the
// signature of the exported frames (tess_frames.h), so outside callers make and read them too;
// their field order is part of that contract. Both grow one element at a time; getAt walks from
// the start, so reading a whole buffer with it is quadratic (toArray is linear).
#pragma once

#include <cstdint>

// Polyline ends: at most 65535 entries of signed 16-bit values; read back sign-extended.
class Generic_Short_Buffer {
public:
    enum : uint32_t { MAX_ENTRIES = 65535 };
    struct Node {
        int16_t value;
        Node* next;
    };

    Generic_Short_Buffer();
    ~Generic_Short_Buffer();
    Generic_Short_Buffer(const Generic_Short_Buffer&) = delete;
    Generic_Short_Buffer& operator=(const Generic_Short_Buffer&) = delete;

    unsigned int getCount() const { return count; }
    // Entry i, or -1 when i is count or more.
    int getAt(unsigned int i) const;
    // The last entry, or -1 on an empty list (no walk).
    int getLast() const { return last != nullptr ? last->value : -1; }
    // Stores the low 16 bits of v. 1, or 0 (nothing changed) when the node cannot be made or the
    // list already holds MAX_ENTRIES.
    int addTo(int v);
    int addToFront(int v);
    // 1, or 0 on an empty list.
    int removeFirst();
    int removeLast();
    int countOf(int v) const;
    // Frees every node. 0.
    int clear();
    // For one pass over the entries in order.
    const Node* firstNode() const { return first; }

private:
    Node* make_node(int v);
    uint16_t count;
    Node* first;
    Node* last;
};

// Coordinates: blocks of block-size floats (1000 unless given), every slot -1.0 when made.
class Generic_Float_Buffer {
public:
    enum : uint32_t { DEFAULT_BLOCK_SIZE = 1000 };
    struct ListBlock {
        // Values cannot be allocated: the message on standard output and a block without values.
        explicit ListBlock(uint32_t size);
        ~ListBlock();
        ListBlock(const ListBlock&) = delete;
        ListBlock& operator=(const ListBlock&) = delete;
        float* values;
        ListBlock* next;
        int full; // set when a value had to go to a block after this one
    };

    Generic_Float_Buffer();
    // A block size of 0 would give blocks without room: it is taken as the default.
    explicit Generic_Float_Buffer(uint32_t block_size);
    // Block size 1000, then addFromString of the text.
    explicit Generic_Float_Buffer(const char* text);
    ~Generic_Float_Buffer();
    Generic_Float_Buffer(const Generic_Float_Buffer&) = delete;
    Generic_Float_Buffer& operator=(const Generic_Float_Buffer&) = delete;

    unsigned int getCount() const { return count; }
    // Value i, or -1.0 when i is count or more.
    float getAt(unsigned int i) const;
    // 1; 0 when the buffer has no block or a new block cannot be made (nothing changed).
    int addTo(float v);
    // 0 on an empty buffer (nothing changed); else every block freed, count 0, one fresh block, 1.
    int clear();
    // A new array (malloc) of the count values in order, which the caller frees; null when empty.
    float* toArray() const;
    // The atof value of every comma-separated piece; empty pieces, a null or an empty text add
    // nothing.
    void addFromString(const char* text);
    // Standard output: the count, then per block every slot that is not -1.0.
    void print() const;
    const ListBlock* firstBlock() const { return first; }

private:
    void make_first_block();
    ListBlock* make_block() const;
    void free_blocks();
    uint32_t count;
    uint32_t blockSize;
    ListBlock* first;
};
