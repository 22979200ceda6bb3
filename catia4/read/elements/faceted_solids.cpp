// Faceted solids: points and facets of point lists into an fsol; the
// edge-based form first rewritten, loop by loop, into point lists.
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "catia4/read/appearance/colours.h"
#include "catia4/read/elements/composite_curves.h"
#include "catia4/read/elements/model_values.h"
#include "catia4/read/reader_settings.h"
#include "catia4/read/records/element_values.h"
#include "gco/store/topology_records.h"
#include "runtime/messages.h"

namespace {

// Values are 8 bytes, read as four 16-bit words where they hold counts.
constexpr int WORDS_PER_VALUE = 4;
// A facet (or loop) block: a header value, then the three values of its vector.
constexpr int BLOCK_HEADER_VALUES = 4;
// Side table bytes: below it a colour, above it a colour of the other side.
constexpr int SIDE_UNSET = 128, SIDE_WRAP = 256;
constexpr int32_t OTHER_SIDE_COLOUR = 0x2000000;

int word_at(const unsigned char* values, long long word)
{
    return value_word16(values, 2 * word);
}

void put_word(unsigned char* values, long long word, int v)
{
    values[2 * word] = static_cast<unsigned char>((v >> 8) & 0xFF);
    values[2 * word + 1] = static_cast<unsigned char>(v & 0xFF);
}

int magnitude(int v)
{
    return v < 0 ? -v : v;
}

void facet_colour(int model, const unsigned char* table, int entries, int facet, Fsol_Facet* f)
{
    if (!facet_colour_option || !table || facet >= entries) return;
    const int b = table[facet];
    if (b == SIDE_UNSET) return;
    int c = b < SIDE_UNSET ? b : SIDE_WRAP - b;
    colour_index_to_rgb_v4(model, &c);
    f->colour = b < SIDE_UNSET ? c : c + OTHER_SIDE_COLOUR;
}

enum class Facet_Read { OK, EXPIRED, BAD_POINT };

// One facet block at value *at: its vector and point lists (indices from 0);
// *at moves to the value after the last word used.
Facet_Read read_facet(const unsigned char* values, int count, int points, long long* at,
                      Fsol_Facet* f)
{
    if (*at + BLOCK_HEADER_VALUES > count) return Facet_Read::EXPIRED;
    const int lists = magnitude(word_at(values, WORDS_PER_VALUE * *at));
    f->normal = model_vector(values, static_cast<int>(*at + 1), static_cast<int>(*at + 2),
                             static_cast<int>(*at + 3));
    const long long limit = WORDS_PER_VALUE * static_cast<long long>(count);
    long long w = WORDS_PER_VALUE * (*at + BLOCK_HEADER_VALUES);
    std::vector<int32_t> loops;
    for (int l = 0; l < lists; ++l) {
        if (w >= limit) return Facet_Read::EXPIRED;
        const int k = magnitude(word_at(values, w++));
        if (w + k > limit) return Facet_Read::EXPIRED;
        loops.push_back(k);
        for (int i = 0; i < k; ++i) {
            const int number = word_at(values, w++);
            // Point numbers come from the file: one outside the points indexes nothing.
            if (number < 1 || number > points) return Facet_Read::BAD_POINT;
            loops.push_back(number - 1);
        }
    }
    if (!loops.empty()) {
        f->loops = static_cast<int32_t*>(std::malloc(loops.size() * sizeof(int32_t)));
        if (!f->loops) return Facet_Read::BAD_POINT;
        std::memcpy(f->loops, loops.data(), loops.size() * sizeof(int32_t));
    }
    f->nloops = lists;
    *at = (w + WORDS_PER_VALUE - 1) / WORDS_PER_VALUE;
    return Facet_Read::OK;
}

// ---- the edge-based form

// The edge table: E edges of three words from word `first`.
struct Edge_Table {
    const unsigned char* values;
    long long first;
    int edges;
    int from(int e) const { return word_at(values, first + 3LL * (e - 1)); }
    int to(int e) const { return word_at(values, first + 3LL * (e - 1) + 1); }
};

int chain_error()
{
    print_error_message("Error: Processing Solid - facets chain incorrect\n");
    return -1;
}

// One item at word w: a count c, c - 1 edge numbers and a word more,
// rewritten as c point numbers along the chain of its edges.
int rewrite_item(unsigned char* values, long long w, long long end, const Edge_Table& t)
{
    const int c = word_at(values, w);
    if (c < 3 || w + c >= end) return chain_error();
    for (int i = 1; i < c; ++i) {
        const int e = word_at(values, w + i);
        if (e < 1 || e > t.edges) return chain_error();
    }
    const int e1 = word_at(values, w + 1), e2 = word_at(values, w + 2);
    const int a = t.from(e1), b = t.to(e1), p = t.from(e2), q = t.to(e2);
    int first, second, current;
    if (b == p || b == q) {
        first = a;
        second = b;
        current = b == p ? q : p;
    } else if (a == p || a == q) {
        first = b;
        second = a;
        current = a == p ? q : p;
    } else {
        print_error_message("Error: Facet edges do not match, pts %d %d %d %d\n", a, b, p, q);
        return -1;
    }
    put_word(values, w + 1, first);
    put_word(values, w + 2, second);
    for (int i = 3; i < c; ++i) {
        const int e = word_at(values, w + i), d = t.from(e), f = t.to(e);
        if (current != d && current != f) {
            print_error_message("Error: Facet edges do not match, pts %d %d %d\n", current, d, f);
            return -1;
        }
        put_word(values, w + i, current);
        current = current == d ? f : d;
    }
    put_word(values, w + c, current);
    return 0;
}

// A loop block: its item count moved to word 0 (sign kept), each item rewritten.
int rewrite_loop(unsigned char* values, long long start, int length, const Edge_Table& t)
{
    const long long head = WORDS_PER_VALUE * start;
    const int items = word_at(values, head + 1);
    put_word(values, head, items);
    put_word(values, head + 1, 0);
    const long long end = WORDS_PER_VALUE * (start + length);
    long long w = WORDS_PER_VALUE * (start + BLOCK_HEADER_VALUES);
    for (int i = 0; i < magnitude(items); ++i) {
        if (w >= end) return chain_error();
        if (rewrite_item(values, w, end, t) != 0) return -1;
        w += word_at(values, w) + 1;
    }
    return 0;
}

} // namespace

int dr_cat_fsol(int model, const unsigned char* values, int count, GCO_Fsol** out)
{
    int entries = 0;
    const unsigned char* table = facet_colour_table_v4(&entries);
    const int points = count >= 1 ? word_at(values, 0) : -1;
    const int facets = count >= 1 ? word_at(values, 1) : -1;
    GCO_Fsol* s = nullptr;
    if (points >= 0 && facets >= 0 && 1 + 3LL * points <= count)
        s = create_fsol(GCO_FSOL_SIZES, points, facets);
    if (!s) {
        free_facet_colour_table_v4();
        return -1;
    }
    for (int i = 0; i < 3 * points; ++i) s->points[i] = model_value(values, 1 + i);
    long long at = 1 + 3LL * points;
    Facet_Read r = Facet_Read::OK;
    int j = 0;
    for (; j < facets && at < count && r == Facet_Read::OK; ++j) {
        facet_colour(model, table, entries, j, &s->facets[j]);
        r = read_facet(values, count, points, &at, &s->facets[j]);
    }
    free_facet_colour_table_v4();
    if (r == Facet_Read::OK && j < facets) r = Facet_Read::EXPIRED;
    if (r != Facet_Read::OK) {
        if (r == Facet_Read::EXPIRED)
            print_screen_message("Fsolid xmat expired before all facets defined \n");
        free_fsol(&s);
        return -1;
    }
    *out = s;
    return 0;
}

namespace {

// The loops rewritten in place; *end the value after the last loop block. 0 or -1.
int rewrite_edge_form(unsigned char* values, int count, long long* end)
{
    if (count < 1) return chain_error();
    const int points = word_at(values, 0), edges = word_at(values, 2), loops = word_at(values, 3);
    if (points < 0 || edges < 0 || loops < 0) return chain_error();
    put_word(values, 1, loops);
    put_word(values, 2, 0);
    put_word(values, 3, 0);
    // The loop blocks, each as long as its first word says; the edge table after them.
    std::vector<std::pair<long long, int>> blocks;
    long long at = 1 + 3LL * points;
    for (int b = 0; b < loops; ++b) {
        if (at >= count) return chain_error();
        const int length = word_at(values, WORDS_PER_VALUE * at);
        if (length < BLOCK_HEADER_VALUES || at + length > count) return chain_error();
        blocks.emplace_back(at, length);
        at += length;
    }
    const Edge_Table table{values, WORDS_PER_VALUE * at, edges};
    if (table.first + 3LL * edges > WORDS_PER_VALUE * static_cast<long long>(count))
        return chain_error();
    for (const auto& [start, length] : blocks)
        if (rewrite_loop(values, start, length, table) != 0) return -1;
    *end = at;
    return 0;
}

} // namespace

int dr_cat_fsol_edges(int model, unsigned char* values, int count, GCO_Fsol** out)
{
    long long end = 0;
    if (rewrite_edge_form(values, count, &end) != 0) {
        free_facet_colour_table_v4();
        return -1;
    }
    return dr_cat_fsol(model, values, static_cast<int>(end), out);
}
