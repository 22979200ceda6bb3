// Small growable containers of texts and numbers. Each owns what it holds and
// copies every text it is given. Positions are 0-based; operations answer 1
// for success and 0 for failure or absence unless stated otherwise.
#pragma once

#include <cstdint>

enum : uint32_t { GENERIC_NOT_FOUND = 4294967295u };

// A set of texts, held in blocks of 20 slots; a text is held once.
class Generic_Char_List {
public:
    enum { BLOCK_SLOTS = 20 };
    struct Block {
        char* slots[BLOCK_SLOTS];
        Block* next;
    };

    Generic_Char_List();
    ~Generic_Char_List();
    Generic_Char_List(const Generic_Char_List&) = delete;
    Generic_Char_List& operator=(const Generic_Char_List&) = delete;

    int addTo(const char* text);
    int contains(const char* text) const;
    const char* getAt(uint32_t n) const;
    uint32_t indexOf(const char* text) const;
    int remove(const char* text);
    int clear();
    uint32_t getCount() const { return count; }
    void print() const;

private:
    void free_blocks();
    uint32_t count;
    Block* first;
};

// A set of unsigned 32-bit values in blocks of 1000, with min and max kept.
class Generic_UInt_List {
public:
    enum { BLOCK_VALUES = 1000 };
    struct Block {
        uint32_t values[BLOCK_VALUES];
        uint32_t used;
        Block* next;
    };

    Generic_UInt_List();
    ~Generic_UInt_List();
    Generic_UInt_List(const Generic_UInt_List&) = delete;
    Generic_UInt_List& operator=(const Generic_UInt_List&) = delete;

    // 1 when stored, 0 when already held or when no room could be allocated.
    int addTo(uint32_t value, int relocating);
    int contains(uint32_t value) const;
    uint32_t getAt(uint32_t i) const;
    uint32_t indexOf(uint32_t value) const;
    int remove(uint32_t value);
    uint32_t getCount() const { return count; }
    uint32_t getMax() const { return max; }
    uint32_t getMin() const { return min; }
    void print() const;

private:
    void recompute_bounds();
    uint32_t max;
    uint32_t min;
    uint32_t count;
    Block* first;
    Block* last;
};

// An ordered sequence of texts in blocks of 1000, addressed by position.
class Generic_Char_Big_Buffer {
public:
    enum { BLOCK_TEXTS = 1000 };
    struct Block {
        char* texts[BLOCK_TEXTS];
        Block* next;
    };

    Generic_Char_Big_Buffer();
    ~Generic_Char_Big_Buffer();
    Generic_Char_Big_Buffer(const Generic_Char_Big_Buffer&) = delete;
    Generic_Char_Big_Buffer& operator=(const Generic_Char_Big_Buffer&) = delete;

    int append(const char* text);
    const char* getAt(uint32_t i) const;
    int set(uint32_t i, const char* text);
    int contains(const char* text) const;
    int removeLast();
    void clear();
    uint32_t getCount() const { return count; }
    void sort(int ascending);
    void sortPrefix(int n, int ascending);
    void print() const;

private:
    char** slot(uint32_t i) const;
    uint32_t count;
    Block* first;
    Block* last;
};

// An ordered, singly linked list of texts.
class Generic_Char_Linked_List {
public:
    struct Node {
        char* text;
        Node* next;
    };

    Generic_Char_Linked_List();
    // The words of the text: runs of printable non-blank characters (33..126).
    explicit Generic_Char_Linked_List(const char* text);
    ~Generic_Char_Linked_List();
    Generic_Char_Linked_List(const Generic_Char_Linked_List&) = delete;
    Generic_Char_Linked_List& operator=(const Generic_Char_Linked_List&) = delete;

    int append(const char* text);
    int pushFront(const char* text);
    int popFront();
    int popBack();
    int clear();
    const char* getAt(uint32_t i) const;
    int set(uint32_t i, const char* text);
    uint32_t indexOf(const char* text) const;
    int32_t getCount() const { return count; }
    // Joined texts live in a buffer of each operation, valid until its next call.
    const char* join(const char* separator) const;
    const char* joinQuoted(const char* separator) const;
    const char* joinQuotingBlanks(const char* separator) const;
    void sort(int ascending);
    void sortNumeric(int descending);
    void print() const;

private:
    Node* node(uint32_t i) const;
    int32_t count;
    Node* head;
    Node* tail;
};

// One owned text with its allocated size (length + 1; 0 when null).
class Generic_String {
public:
    Generic_String();
    explicit Generic_String(const char* text);
    ~Generic_String();
    Generic_String(const Generic_String&) = delete;
    Generic_String& operator=(const Generic_String&) = delete;

    void clear();
    void assign(const Generic_String& other);
    void assign(const char* text);
    // At most 255 characters; a longer result is cut (noted on the debug channel).
    void format(const char* format, ...)
#if defined(__GNUC__)
        __attribute__((format(printf, 2, 3)))
#endif
        ;
    void append(const char* text);
    void appendNumber(int n);
    int compare(const Generic_String& other) const;
    const char* c_str() const
    {
        return text;
    }
    int32_t length() const
    {
        return size == 0 ? 0 : size - 1;
    }
    int isEmpty() const
    {
        return size == 0;
    }
    void toLower();
    int truncate(int32_t n);

private:
    char* text;
    int32_t size;
};
