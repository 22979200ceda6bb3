#include "runtime/containers.h"

#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "runtime/messages.h"

// ---------------------------------------------------------------- Generic_Char_List

Generic_Char_List::Generic_Char_List() : count(0), first(nullptr)
{
    first = (Block*)calloc(1, sizeof(Block));
    if (first == nullptr) printf("ERROR : Generic_Char_List() malloc failed\n");
}

Generic_Char_List::~Generic_Char_List()
{
    free_blocks();
}

void Generic_Char_List::free_blocks()
{
    Block* block = first;
    while (block != nullptr) {
        Block* next = block->next;
        for (char* text : block->slots) free(text);
        free(block);
        block = next;
    }
    first = nullptr;
}

int Generic_Char_List::addTo(const char* text)
{
    if (text == nullptr || contains(text)) return 0;
    char** free_slot = nullptr;
    Block* last_block = nullptr;
    for (Block* block = first; block != nullptr && free_slot == nullptr; block = block->next) {
        for (char*& slot : block->slots)
            if (slot == nullptr) {
                free_slot = &slot;
                break;
            }
        last_block = block;
    }
    Block* added = nullptr;
    if (free_slot == nullptr) {
        added = (Block*)calloc(1, sizeof(Block));
        if (added == nullptr) {
            printf("ERROR Generic_Char_List::addTo malloc failed\n");
            return 0;
        }
        free_slot = &added->slots[0];
    }
    char* copy = strdup(text);
    if (copy == nullptr) {
        free(added);
        printf("ERROR Generic_Char_List::addTo malloc failed\n");
        return 0;
    }
    if (added != nullptr) {
        if (last_block != nullptr)
            last_block->next = added;
        else
            first = added;
    }
    *free_slot = copy;
    ++count;
    return 1;
}

int Generic_Char_List::contains(const char* text) const
{
    return indexOf(text) != GENERIC_NOT_FOUND ? 1 : 0;
}

const char* Generic_Char_List::getAt(uint32_t n) const
{
    if (n >= count) return nullptr;
    uint32_t seen = 0;
    for (Block* block = first; block != nullptr; block = block->next)
        for (char* text : block->slots)
            if (text != nullptr && seen++ == n) return text;
    return nullptr;
}

uint32_t Generic_Char_List::indexOf(const char* text) const
{
    if (text == nullptr) return GENERIC_NOT_FOUND;
    uint32_t position = 0;
    for (Block* block = first; block != nullptr; block = block->next)
        for (char* slot : block->slots) {
            if (slot != nullptr && strcmp(slot, text) == 0) return position;
            ++position;
        }
    return GENERIC_NOT_FOUND;
}

int Generic_Char_List::remove(const char* text)
{
    if (text == nullptr) return 0;
    for (Block* block = first; block != nullptr; block = block->next)
        for (char*& slot : block->slots)
            if (slot != nullptr && strcmp(slot, text) == 0) {
                free(slot);
                slot = nullptr;
                --count;
                return 1;
            }
    return 0;
}

int Generic_Char_List::clear()
{
    if (count == 0) return 0;
    free_blocks();
    count = 0;
    first = (Block*)calloc(1, sizeof(Block));
    if (first == nullptr) printf("ERROR : Generic_Char_List() malloc failed\n");
    return 1;
}

void Generic_Char_List::print() const
{
    for (Block* block = first; block != nullptr; block = block->next) {
        for (char* text : block->slots) {
            if (text != nullptr)
                printf("%s  ", text);
            else
                printf(" *0 ");
        }
        printf("\n");
    }
}

// ---------------------------------------------------------------- Generic_UInt_List

Generic_UInt_List::Generic_UInt_List()
    : max(0), min(4294967295u), count(0), first(nullptr), last(nullptr)
{
    first = (Block*)calloc(1, sizeof(Block));
    if (first == nullptr) printf("ERROR : Generic_UInt_List() malloc failed\n");
    last = first;
}

Generic_UInt_List::~Generic_UInt_List()
{
    Block* block = first;
    while (block != nullptr) {
        Block* next = block->next;
        free(block);
        block = next;
    }
}

int Generic_UInt_List::addTo(uint32_t value, int relocating)
{
    if (contains(value)) return 0;
    Block* target = last;
    if (target == nullptr || target->used == BLOCK_VALUES) {
        // Room first: the counters move only once the value has a place.
        Block* added = (Block*)calloc(1, sizeof(Block));
        if (added == nullptr) {
            printf("ERROR : Generic_UInt_List::addTo - failed to malloc space\n");
            return 0;
        }
        if (last != nullptr)
            last->next = added;
        else
            first = added;
        last = added;
        target = added;
    }
    target->values[target->used++] = value;
    if (value < min) min = value;
    if (value > max) max = value;
    if (!relocating) ++count;
    return 1;
}

int Generic_UInt_List::contains(uint32_t value) const
{
    if (count >= 3 && (value < min || value > max)) return 0;
    return indexOf(value) != GENERIC_NOT_FOUND ? 1 : 0;
}

uint32_t Generic_UInt_List::getAt(uint32_t i) const
{
    if (i >= count) return 0;
    Block* block = first;
    for (uint32_t b = i / BLOCK_VALUES; b > 0 && block != nullptr; --b) block = block->next;
    if (block == nullptr || i % BLOCK_VALUES >= block->used) return 0;
    return block->values[i % BLOCK_VALUES];
}

uint32_t Generic_UInt_List::indexOf(uint32_t value) const
{
    uint32_t base = 0;
    for (Block* block = first; block != nullptr; block = block->next, base += BLOCK_VALUES)
        for (uint32_t p = 0; p < block->used; ++p)
            if (block->values[p] == value) return base + p;
    return GENERIC_NOT_FOUND;
}

void Generic_UInt_List::recompute_bounds()
{
    max = 0;
    min = 4294967295u;
    last = nullptr;
    for (Block* block = first; block != nullptr; block = block->next) {
        for (uint32_t p = 0; p < block->used; ++p) {
            if (block->values[p] < min) min = block->values[p];
            if (block->values[p] > max) max = block->values[p];
        }
        last = block;
    }
}

int Generic_UInt_List::remove(uint32_t value)
{
    Block* previous = nullptr;
    Block* block = first;
    uint32_t place = 0;
    bool found = false;
    for (; block != nullptr; previous = block, block = block->next) {
        for (place = 0; place < block->used; ++place)
            if (block->values[place] == value) {
                found = true;
                break;
            }
        if (found) break;
    }
    if (!found) return 0;

    uint32_t lost = 0;
    if (block == last) {
        memmove(&block->values[place], &block->values[place + 1],
                sizeof(uint32_t) * (block->used - place - 1));
        block->used -= 1;
    } else {
        if (previous == nullptr)
            first = block->next;
        else
            previous->next = block->next;
        // The other values go to the end, keeping every block but the last full.
        for (uint32_t p = 0; p < block->used; ++p)
            if (p != place && !addTo(block->values[p], 1)) ++lost;
        free(block);
    }
    recompute_bounds();
    if (first == nullptr) {
        first = (Block*)calloc(1, sizeof(Block));
        last = first;
    }
    count -= 1 + lost;
    return 1;
}

void Generic_UInt_List::print() const
{
    for (Block* block = first; block != nullptr; block = block->next) {
        for (uint32_t p = 0; p < block->used; ++p) printf("%u, ", block->values[p]);
        printf("\n");
    }
}

// ---------------------------------------------------------------- Generic_Char_Big_Buffer

Generic_Char_Big_Buffer::Generic_Char_Big_Buffer() : count(0), first(nullptr), last(nullptr) {}

Generic_Char_Big_Buffer::~Generic_Char_Big_Buffer()
{
    clear();
}

char** Generic_Char_Big_Buffer::slot(uint32_t i) const
{
    if (i >= count) return nullptr;
    Block* block = first;
    for (uint32_t b = i / BLOCK_TEXTS; b > 0 && block != nullptr; --b) block = block->next;
    return block != nullptr ? &block->texts[i % BLOCK_TEXTS] : nullptr;
}

int Generic_Char_Big_Buffer::append(const char* text)
{
    if (text == nullptr) return 0;
    char* copy = strdup(text);
    if (copy == nullptr) return 0;
    if (count % BLOCK_TEXTS == 0) {
        Block* added = (Block*)calloc(1, sizeof(Block));
        if (added == nullptr) {
            free(copy);
            return 0;
        }
        if (last != nullptr)
            last->next = added;
        else
            first = added;
        last = added;
    }
    last->texts[count % BLOCK_TEXTS] = copy;
    ++count;
    return 1;
}

const char* Generic_Char_Big_Buffer::getAt(uint32_t i) const
{
    char** s = slot(i);
    return s != nullptr ? *s : nullptr;
}

int Generic_Char_Big_Buffer::set(uint32_t i, const char* text)
{
    char** s = slot(i);
    if (s == nullptr || text == nullptr) return 0;
    char* copy = strdup(text);
    if (copy == nullptr) return 0;
    free(*s);
    *s = copy;
    return 1;
}

int Generic_Char_Big_Buffer::contains(const char* text) const
{
    if (text == nullptr) return 0;
    for (uint32_t i = 0; i < count; ++i) {
        const char* t = getAt(i);
        if (t != nullptr && strcmp(t, text) == 0) return 1;
    }
    return 0;
}

int Generic_Char_Big_Buffer::removeLast()
{
    if (count == 0) return 0;
    uint32_t index = count - 1;
    free(last->texts[index % BLOCK_TEXTS]);
    last->texts[index % BLOCK_TEXTS] = nullptr;
    --count;
    if (index % BLOCK_TEXTS == 0) {
        Block* previous = nullptr;
        for (Block* b = first; b != last; b = b->next) previous = b;
        free(last);
        last = previous;
        if (previous != nullptr)
            previous->next = nullptr;
        else
            first = nullptr;
    }
    return 1;
}

void Generic_Char_Big_Buffer::clear()
{
    Block* block = first;
    uint32_t remaining = count;
    while (block != nullptr) {
        Block* next = block->next;
        uint32_t n = remaining < (uint32_t)BLOCK_TEXTS ? remaining : (uint32_t)BLOCK_TEXTS;
        for (uint32_t k = 0; k < n; ++k) free(block->texts[k]);
        remaining -= n;
        free(block);
        block = next;
    }
    first = last = nullptr;
    count = 0;
}

namespace {

void swap_texts(char** a, char** b)
{
    char* t = *a;
    *a = *b;
    *b = t;
}

int prefix_compare_length(const char* a, const char* b, int n)
{
    int m = n;
    if ((int)strlen(a) < m) m = (int)strlen(a) - 1;
    if ((int)strlen(b) < m) m = (int)strlen(b) - 1;
    return m;
}

} // namespace

void Generic_Char_Big_Buffer::sort(int ascending)
{
    for (uint32_t i = 0; i < count; ++i)
        for (uint32_t j = i + 1; j < count; ++j) {
            char** a = slot(i);
            char** b = slot(j);
            if (*a == nullptr || *b == nullptr) continue;
            int c = strcmp(*a, *b);
            if (ascending ? c > 0 : c < 0) swap_texts(a, b);
        }
}

void Generic_Char_Big_Buffer::sortPrefix(int n, int ascending)
{
    for (uint32_t i = 0; i < count; ++i)
        for (uint32_t j = i + 1; j < count; ++j) {
            char** a = slot(i);
            char** b = slot(j);
            if (*a == nullptr || *b == nullptr) continue;
            int m = prefix_compare_length(*a, *b, n);
            if (m <= 0) continue;
            int c = strncmp(*a, *b, (size_t)m);
            if (ascending ? c > 0 : c < 0) swap_texts(a, b);
        }
}

void Generic_Char_Big_Buffer::print() const
{
    if (count == 0) printf("Generic_Char_Big_Buffer - EMPTY\n");
    printf("Generic_Char_Big_Buffer = \n");
    for (uint32_t i = 0; i < count; ++i)
        printf("\t[%u][%u] = [%s]\n", i / BLOCK_TEXTS, i % BLOCK_TEXTS, getAt(i));
}

// ---------------------------------------------------------------- Generic_Char_Linked_List

Generic_Char_Linked_List::Generic_Char_Linked_List() : count(0), head(nullptr), tail(nullptr) {}

Generic_Char_Linked_List::Generic_Char_Linked_List(const char* text)
    : count(0), head(nullptr), tail(nullptr)
{
    if (text == nullptr) return;
    const unsigned char* p = (const unsigned char*)text;
    while (*p) {
        while (*p && !(*p >= 33 && *p <= 126)) ++p;
        const unsigned char* start = p;
        while (*p >= 33 && *p <= 126) ++p;
        if (p > start) {
            size_t n = (size_t)(p - start);
            char* word = (char*)malloc(n + 1);
            if (word == nullptr) return;
            memcpy(word, start, n);
            word[n] = '\0';
            append(word);
            free(word);
        }
    }
}

Generic_Char_Linked_List::~Generic_Char_Linked_List()
{
    clear();
}

namespace {

Generic_Char_Linked_List::Node* new_node(const char* text)
{
    auto* node = (Generic_Char_Linked_List::Node*)malloc(sizeof(Generic_Char_Linked_List::Node));
    if (node == nullptr) return nullptr;
    node->next = nullptr;
    node->text = nullptr;
    if (text != nullptr) {
        node->text = strdup(text);
        if (node->text == nullptr) {
            free(node);
            return nullptr;
        }
    }
    return node;
}

} // namespace

int Generic_Char_Linked_List::append(const char* text)
{
    Node* node = new_node(text);
    if (node == nullptr) return 0;
    if (tail != nullptr)
        tail->next = node;
    else
        head = node;
    tail = node;
    ++count;
    return 1;
}

int Generic_Char_Linked_List::pushFront(const char* text)
{
    Node* node = new_node(text);
    if (node == nullptr) return 0;
    node->next = head;
    head = node;
    if (tail == nullptr) tail = node;
    ++count;
    return 1;
}

int Generic_Char_Linked_List::popFront()
{
    if (head == nullptr) return 0;
    Node* node = head;
    head = node->next;
    if (head == nullptr) tail = nullptr;
    free(node->text);
    free(node);
    --count;
    return 1;
}

int Generic_Char_Linked_List::popBack()
{
    if (tail == nullptr) return 0;
    Node* previous = nullptr;
    for (Node* n = head; n != tail; n = n->next) previous = n;
    free(tail->text);
    free(tail);
    tail = previous;
    if (previous != nullptr)
        previous->next = nullptr;
    else
        head = nullptr;
    --count;
    return 1;
}

int Generic_Char_Linked_List::clear()
{
    while (popFront()) {}
    return 0;
}

Generic_Char_Linked_List::Node* Generic_Char_Linked_List::node(uint32_t i) const
{
    if (count <= 0 || i >= (uint32_t)count) return nullptr;
    Node* n = head;
    for (uint32_t k = 0; k < i && n != nullptr; ++k) n = n->next;
    return n;
}

const char* Generic_Char_Linked_List::getAt(uint32_t i) const
{
    Node* n = node(i);
    return n != nullptr ? n->text : nullptr;
}

int Generic_Char_Linked_List::set(uint32_t i, const char* text)
{
    Node* n = node(i);
    if (n == nullptr) return 0;
    char* copy = nullptr;
    if (text != nullptr) {
        copy = strdup(text);
        if (copy == nullptr) return 0;
    }
    free(n->text);
    n->text = copy;
    return 1;
}

uint32_t Generic_Char_Linked_List::indexOf(const char* text) const
{
    if (text == nullptr) return GENERIC_NOT_FOUND;
    uint32_t i = 0;
    for (Node* n = head; n != nullptr; n = n->next, ++i)
        if (n->text != nullptr && strcmp(n->text, text) == 0) return i;
    return GENERIC_NOT_FOUND;
}

namespace {

enum Quoting { QUOTE_NONE, QUOTE_ALL, QUOTE_BLANKS };

// Joins the texts into *buffer (freed and replaced); null for an empty list.
const char* join_nodes(const Generic_Char_Linked_List::Node* head, const char* separator,
                       Quoting quoting, char** buffer)
{
    free(*buffer);
    *buffer = nullptr;
    if (head == nullptr) return nullptr;
    size_t separator_length = separator != nullptr ? strlen(separator) : 0;
    size_t total = 1;
    for (const auto* n = head; n != nullptr; n = n->next)
        if (n->text != nullptr) total += strlen(n->text) + separator_length + 2;
    char* out = (char*)malloc(total);
    if (out == nullptr) return nullptr;
    size_t used = 0;
    bool first_entry = true;
    for (const auto* n = head; n != nullptr; n = n->next) {
        if (n->text == nullptr) continue;
        if (!first_entry && separator_length > 0) {
            memcpy(out + used, separator, separator_length);
            used += separator_length;
        }
        first_entry = false;
        bool quote =
            quoting == QUOTE_ALL || (quoting == QUOTE_BLANKS && strchr(n->text, ' ') != nullptr);
        size_t n_length = strlen(n->text);
        if (quote) out[used++] = '"';
        memcpy(out + used, n->text, n_length);
        used += n_length;
        if (quote) out[used++] = '"';
    }
    out[used] = '\0';
    *buffer = out;
    return out;
}

char* join_buffer = nullptr;
char* join_quoted_buffer = nullptr;
char* join_blanks_buffer = nullptr;

} // namespace

const char* Generic_Char_Linked_List::join(const char* separator) const
{
    return join_nodes(head, separator, QUOTE_NONE, &join_buffer);
}

const char* Generic_Char_Linked_List::joinQuoted(const char* separator) const
{
    return join_nodes(head, separator, QUOTE_ALL, &join_quoted_buffer);
}

const char* Generic_Char_Linked_List::joinQuotingBlanks(const char* separator) const
{
    return join_nodes(head, separator, QUOTE_BLANKS, &join_blanks_buffer);
}

void Generic_Char_Linked_List::sort(int ascending)
{
    for (Node* a = head; a != nullptr; a = a->next)
        for (Node* b = a->next; b != nullptr; b = b->next) {
            if (a->text == nullptr || b->text == nullptr) continue;
            int c = strcmp(a->text, b->text);
            if (ascending ? c > 0 : c < 0) swap_texts(&a->text, &b->text);
        }
}

void Generic_Char_Linked_List::sortNumeric(int descending)
{
    for (Node* a = head; a != nullptr; a = a->next)
        for (Node* b = a->next; b != nullptr; b = b->next) {
            int va = a->text != nullptr ? atoi(a->text) : 0;
            int vb = b->text != nullptr ? atoi(b->text) : 0;
            if (descending ? va < vb : vb < va) swap_texts(&a->text, &b->text);
        }
}

void Generic_Char_Linked_List::print() const
{
    for (Node* n = head; n != nullptr; n = n->next) {
        if (n->text != nullptr)
            printf("%s  ", n->text);
        else
            printf(" *0 ");
        printf("\n");
    }
}

// ---------------------------------------------------------------- Generic_String

Generic_String::Generic_String() : text(nullptr), size(0) {}

Generic_String::Generic_String(const char* value) : text(nullptr), size(0)
{
    assign(value);
}

Generic_String::~Generic_String()
{
    clear();
}

void Generic_String::clear()
{
    free(text);
    text = nullptr;
    size = 0;
}

void Generic_String::assign(const Generic_String& other)
{
    if (&other == this) return;
    if (other.size == 0 || other.text == nullptr) {
        clear();
        return;
    }
    if (size != other.size) {
        char* grown = (char*)realloc(text, (size_t)other.size);
        if (grown == nullptr) return;
        text = grown;
        size = other.size;
    }
    memcpy(text, other.text, (size_t)other.size);
}

void Generic_String::assign(const char* value)
{
    if (value == nullptr) {
        clear();
        return;
    }
    size_t n = strlen(value);
    if (value >= text && text != nullptr && value < text + size) {
        // Assigning a part of itself: copy first.
        char* copy = strdup(value);
        if (copy == nullptr) return;
        free(text);
        text = copy;
        size = (int32_t)n + 1;
        return;
    }
    if ((size_t)size != n + 1) {
        char* grown = (char*)realloc(text, n + 1);
        if (grown == nullptr) return;
        text = grown;
        size = (int32_t)n + 1;
    }
    memcpy(text, value, n + 1);
}

void Generic_String::format(const char* format_text, ...)
{
    if (format_text == nullptr) {
        clear();
        return;
    }
    char scratch[256];
    va_list args;
    va_start(args, format_text);
    int n = vsnprintf(scratch, sizeof scratch, format_text, args);
    va_end(args);
    if (n < 0) scratch[0] = '\0';
    assign(scratch);
    if (n >= (int)sizeof scratch)
        print_debug_message("DEBUG: Generic_String::format cut a %d character text to %d\n", n,
                            (int)sizeof scratch - 1);
}

void Generic_String::append(const char* value)
{
    if (value == nullptr) return;
    size_t old_length = size > 0 ? (size_t)size - 1 : 0;
    size_t n = strlen(value);
    char* joined = (char*)malloc(old_length + n + 1);
    if (joined == nullptr) return;
    if (old_length > 0) memcpy(joined, text, old_length);
    memcpy(joined + old_length, value, n + 1);
    free(text);
    text = joined;
    size = (int32_t)(old_length + n + 1);
}

void Generic_String::appendNumber(int n)
{
    char digits[16]; // room for every int
    snprintf(digits, sizeof digits, "%d", n);
    append(digits);
}

int Generic_String::compare(const Generic_String& other) const
{
    if (text == nullptr || other.text == nullptr) return -1;
    return strcmp(text, other.text) == 0 ? 0 : 1;
}

void Generic_String::toLower()
{
    for (int32_t i = 0; i < size; ++i) text[i] = (char)tolower((unsigned char)text[i]);
}

int Generic_String::truncate(int32_t n)
{
    // Nothing to cut when n reaches the length.
    if (n < 0 || n >= length()) return -1;
    char* cut = (char*)malloc((size_t)n + 1);
    if (cut == nullptr) return -1;
    memcpy(cut, text, (size_t)n);
    cut[n] = '\0';
    free(text);
    text = cut;
    size = n + 1;
    return 0;
}
