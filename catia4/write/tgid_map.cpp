/*
 * Keeps, for each gco id recorded during a write, a node with the element numbers made for it, and
 * answers lookups in both directions. Nodes sit in a growing table by creation index and are also
 * chained by ascending gco id, which is how map_catia_tgid finds or places one. Once the numbers
 * are recorded, build_jele_index chains the entries by element number and copies that chain into
 * an array for binary search; the reverse lookups and the marks need it. The functions share one
 * static map, without locking.
 */
#include "catia4/write/tgid_map.h"

#include <cstdio>
#include <cstdlib>

#include "catia4/write/write_settings.h"

namespace {

constexpr int NODE_STEP = 10;

// One element number of one node. The links stay null until build_jele_index chains the entries by
// jele across all nodes; gco_id is repeated here so that a reverse hit needs no way back to the
// node.
struct Jele_Entry {
    int32_t jele;
    int32_t gco_id;
    int32_t uses;
    int32_t mark;
    Jele_Entry* prev;
    Jele_Entry* next;
};

// index is the node's fixed place in the table and the value handed to callers, while prev and
// next follow gco_id. Nodes created for 50, 20 and 80 have indices 0, 1 and 2 but are chained 1,
// 0, 2.
struct Tgid_Map_Node {
    int32_t index;
    int32_t gco_id;
    int32_t n_jele;
    Jele_Entry** jele_list;
    Tgid_Map_Node* prev;
    Tgid_Map_Node* next;
};

// Slots below n_nodes are in use and not null; those from there up to max_nodes are spare.
// last_key and last_pos remember the latest successful search of jele_index.
struct Tgid_Map {
    Tgid_Map_Node** nodes = nullptr;
    int n_nodes = 0;
    int max_nodes = 0;
    Jele_Entry** jele_index = nullptr;
    int n_jele_index = 0;
    Jele_Entry* head = nullptr;
    int last_key = -1;
    int last_pos = -1;
};
Tgid_Map map;

bool map_on()
{
    return catia_write_settings.validate;
}

Tgid_Map_Node* node_at(int index)
{
    if (map.n_nodes == 0 || index < 0 || index >= map.n_nodes) return nullptr;
    return map.nodes[index];
}

void add_jele_to_tgid_node(Tgid_Map_Node* node, int jele)
{
    for (int i = 0; i < node->n_jele; ++i)
        if (node->jele_list[i]->jele == jele) {
            // A repeated number is counted, not stored again: recording 7, 9, 7 leaves two
            // entries, with 7 used twice.
            ++node->jele_list[i]->uses;
            return;
        }
    auto* entry = static_cast<Jele_Entry*>(std::calloc(1, sizeof(Jele_Entry)));
    auto** list = static_cast<Jele_Entry**>(std::realloc(
        node->jele_list, sizeof(Jele_Entry*) * (static_cast<size_t>(node->n_jele) + 1)));
    if (entry == nullptr || list == nullptr) {
        std::free(entry);
        // A successful realloc has already released the old block, so the new one must be kept
        // even when the entry failed; n_jele stays as it was.
        if (list != nullptr) node->jele_list = list;
        std::printf("Error in malloc of %d ith catia_tgid_map\n", node->index);
        return;
    }
    *entry = Jele_Entry{jele, node->gco_id, 1, 0, nullptr, nullptr};
    node->jele_list = list;
    list[node->n_jele++] = entry;
}

// Room for NODE_STEP more nodes, each initialised; false when the table
// cannot grow.
bool grow_node_table()
{
    const int size = map.max_nodes + NODE_STEP;
    auto** table = static_cast<Tgid_Map_Node**>(
        std::realloc(map.nodes, sizeof(Tgid_Map_Node*) * static_cast<size_t>(size)));
    if (table == nullptr) {
        std::printf(size <= NODE_STEP ? "Error in malloc of catia_tgid_map\n"
                                      : "Error in realloc of catia_tgid_map\n");
        return false;
    }
    map.nodes = table;
    for (int i = map.max_nodes; i < size; ++i) {
        table[i] = static_cast<Tgid_Map_Node*>(std::calloc(1, sizeof(Tgid_Map_Node)));
        if (table[i] == nullptr) {
            std::printf("Error in malloc of %d ith catia_tgid_map\n", i);
            continue;
        }
        table[i]->index = i;
        table[i]->gco_id = -1;
    }
    map.max_nodes = size;
    return true;
}

Tgid_Map_Node* new_tgid_map_node(int gco_id, int jele)
{
    if (map.max_nodes == 0 || map.max_nodes == map.n_nodes)
        if (!grow_node_table()) return nullptr;
    Tgid_Map_Node* node = map.nodes[map.n_nodes];
    // Leaving before n_nodes is raised keeps every slot below n_nodes non-null, which the lookups
    // rely on.
    if (node == nullptr) return nullptr; // its allocation was reported
    node->gco_id = gco_id;
    ++map.n_nodes;
    add_jele_to_tgid_node(node, jele);
    return node;
}

// Gives the exact node or the neighbour at which a new one belongs, null only for an empty map;
// the result's gco_id tells which it is. With 20, 50 and 80 chained and 50 created first, 30 gives
// 50 (insert before) and 60 also gives 50 (insert after).
Tgid_Map_Node* find_tgid_node(int gco_id)
{
    if (map.n_nodes == 0) return nullptr;
    Tgid_Map_Node* p = map.nodes[0];
    if (gco_id < p->gco_id)
        while (p->prev != nullptr && p->prev->gco_id >= gco_id) p = p->prev;
    else if (gco_id > p->gco_id)
        while (p->next != nullptr && p->next->gco_id <= gco_id) p = p->next;
    return p;
}

void link_before(Tgid_Map_Node* node, Tgid_Map_Node* p)
{
    node->prev = p->prev;
    node->next = p;
    if (p->prev != nullptr) p->prev->next = node;
    p->prev = node;
}

void link_after(Tgid_Map_Node* node, Tgid_Map_Node* p)
{
    node->next = p->next;
    node->prev = p;
    if (p->next != nullptr) p->next->prev = node;
    p->next = node;
}

// The same walk over the element number chain, starting from the first entry of the first node,
// which build_jele_index inserts first, or from the head when that node has no entries.
Jele_Entry* find_jele_entry(int jele)
{
    Jele_Entry* c = map.nodes[0]->jele_list != nullptr ? map.nodes[0]->jele_list[0] : map.head;
    if (c == nullptr) return nullptr;
    if (jele < c->jele)
        while (c->prev != nullptr && c->prev->jele >= jele) c = c->prev;
    else if (jele > c->jele)
        while (c->next != nullptr && c->next->jele <= jele) c = c->next;
    return c;
}

void insert_jele_sorted(Jele_Entry* e, bool first)
{
    if (!first) {
        Jele_Entry* c = find_jele_entry(e->jele);
        if (c != nullptr && c != e) {
            if (e->jele <= c->jele) {
                e->prev = c->prev;
                e->next = c;
                if (c->prev != nullptr) c->prev->next = e;
                c->prev = e;
            } else {
                e->next = c->next;
                e->prev = c;
                if (c->next != nullptr) c->next->prev = e;
                c->next = e;
            }
        }
    }
    if (map.head == nullptr || e->jele < map.head->jele) map.head = e;
    while (map.head->prev != nullptr) map.head = map.head->prev;
}

} // namespace

int map_catia_tgid(int gco_id, int jele)
{
    if (!map_on()) return jele;
    Tgid_Map_Node* p = find_tgid_node(gco_id);
    if (p == nullptr) {
        Tgid_Map_Node* node = new_tgid_map_node(gco_id, jele);
        return node != nullptr ? node->index : -1;
    }
    if (p->gco_id == gco_id) {
        add_jele_to_tgid_node(p, jele);
        return p->index;
    }
    // p stays valid if the table grows here: realloc moves the pointers, not the nodes.
    Tgid_Map_Node* node = new_tgid_map_node(gco_id, jele);
    if (node == nullptr) return -1;
    if (gco_id < p->gco_id)
        link_before(node, p);
    else
        link_after(node, p);
    return node->index;
}

int get_tgid_jele(int index)
{
    if (!map_on()) return index;
    const Tgid_Map_Node* node = node_at(index);
    if (node == nullptr) return -1;
    if (node->n_jele < 1) {
        std::printf("Warn: NO JELE for %d %d\n", index, map.n_nodes);
        return -1;
    }
    return node->jele_list[0]->jele;
}

int find_element_number_catia(int index, int k)
{
    if (!map_on()) return -1;
    const Tgid_Map_Node* node = node_at(index);
    if (node == nullptr) {
        std::printf("Warn: NO JELE for %d %d\n", index, map.n_nodes);
        return -1;
    }
    if (node->n_jele < 1 || k < 0 || k >= node->n_jele) {
        std::printf("Warn: NO JELE for %d %d %d\n", index, k, map.n_nodes);
        return -1;
    }
    return node->jele_list[k]->jele;
}

int count_tgid_jele(int index)
{
    if (!map_on()) return -1;
    const Tgid_Map_Node* node = node_at(index);
    return node != nullptr && node->n_jele > 0 ? node->n_jele : -1;
}

int get_jele_use_count(int index, int jele)
{
    if (!map_on()) return -1;
    const Tgid_Map_Node* node = node_at(index);
    if (node == nullptr) return -1;
    for (int i = 0; i < node->n_jele; ++i)
        if (node->jele_list[i]->jele == jele) return node->jele_list[i]->uses;
    return -1;
}

// The entry is overwritten in place and keeps its use count and position; a node without old_jele
// is left as it is and its index is still returned. Replace numbers before build_jele_index, whose
// array is ordered by their values.
int lookup_tgid_map_catia(int gco_id, int old_jele, int new_jele)
{
    if (!map_on()) return old_jele;
    Tgid_Map_Node* p = find_tgid_node(gco_id);
    if (p == nullptr || p->gco_id != gco_id) return -1;
    for (int i = 0; i < p->n_jele; ++i)
        if (p->jele_list[i]->jele == old_jele) {
            p->jele_list[i]->jele = new_jele;
            break;
        }
    return p->index;
}

int find_tgid_index(int gco_id)
{
    const Tgid_Map_Node* p = find_tgid_node(gco_id);
    return p != nullptr ? p->index : -1;
}

void build_jele_index()
{
    if (!map_on()) return;
    int total = 0;
    bool first = true;
    for (int n = 0; n < map.n_nodes; ++n)
        for (int i = 0; i < map.nodes[n]->n_jele; ++i) {
            // Only the very first entry skips the search, as there is nothing yet to place it
            // against.
            insert_jele_sorted(map.nodes[n]->jele_list[i], first);
            first = false;
            ++total;
        }
    std::free(map.jele_index);
    map.jele_index = static_cast<Jele_Entry**>(
        std::malloc(sizeof(Jele_Entry*) * static_cast<size_t>(total + 1)));
    map.n_jele_index = 0;
    map.last_key = -1;
    map.last_pos = -1;
    if (map.jele_index == nullptr) return;
    for (Jele_Entry* e = map.head; e != nullptr && map.n_jele_index < total; e = e->next)
        map.jele_index[map.n_jele_index++] = e;
}

int search_jele_index(int jele)
{
    if (map.jele_index == nullptr || map.n_jele_index == 0) return -1;
    if (jele == map.last_key) return map.last_pos;
    int lo = 0;
    int hi = map.n_jele_index - 1;
    while (lo <= hi) {
        const int mid = lo + (hi - lo) / 2;
        const int v = map.jele_index[mid]->jele;
        if (v < jele) {
            lo = mid + 1;
        } else if (v > jele) {
            hi = mid - 1;
        } else {
            // Equal numbers may come from several nodes; stepping back to the first lets
            // count_jele_duplicates count forward. In 4, 7, 7, 7, 9 the search for 7 hits position
            // 2 and returns 1.
            int pos = mid;
            while (pos > 0 && map.jele_index[pos - 1]->jele == jele) --pos;
            map.last_key = jele;
            map.last_pos = pos;
            return pos;
        }
    }
    return -1;
}

int find_gco_id_of_jele(int jele)
{
    const int pos = search_jele_index(jele);
    return pos < 0 ? -1 : map.jele_index[pos]->gco_id;
}

// Counts the entries beyond the first: three equal numbers give 2, while a single one and an
// unknown one both give 0.
int count_jele_duplicates(int jele)
{
    const int pos = search_jele_index(jele);
    if (pos < 0) return 0;
    int n = 0;
    while (pos + n + 1 < map.n_jele_index && map.jele_index[pos + n + 1]->jele == jele) ++n;
    return n;
}

int is_jele_marked(int jele)
{
    const int pos = search_jele_index(jele);
    return pos < 0 ? 0 : map.jele_index[pos]->mark;
}

void mark_jele(int jele)
{
    const int pos = search_jele_index(jele);
    if (pos >= 0) map.jele_index[pos]->mark = 1;
}

namespace {

int list_jele_with_mark(int mark, int** out)
{
    if (map.jele_index == nullptr) return 0;
    int n = 0;
    for (int i = 0; i < map.n_jele_index; ++i)
        if (map.jele_index[i]->mark == mark) ++n;
    // An empty result still gets a list of one slot, so with an index built and memory available
    // *out is set even when 0 is returned. The caller owns the list and releases it with free.
    int* list = static_cast<int*>(std::malloc(sizeof(int) * static_cast<size_t>(n > 0 ? n : 1)));
    if (list == nullptr) return 0;
    int k = 0;
    for (int i = 0; i < map.n_jele_index; ++i)
        if (map.jele_index[i]->mark == mark) list[k++] = map.jele_index[i]->jele;
    *out = list;
    return n;
}

} // namespace

int list_marked_jele(int** out)
{
    return list_jele_with_mark(1, out);
}

int list_unmarked_jele(int** out)
{
    return list_jele_with_mark(0, out);
}

int print_catia_tgid_map()
{
    for (int i = 0; i < map.n_nodes; ++i) {
        const Tgid_Map_Node* n = map.nodes[i];
        if (n == nullptr) {
            std::printf("%d NULL\n", i);
            continue;
        }
        std::printf("%d %d %d %d %d %d\n", i, n->index, n->gco_id, n->n_jele,
                    n->prev != nullptr ? n->prev->index : -1,
                    n->next != nullptr ? n->next->index : -1);
    }
    return map.n_nodes;
}

void print_jele_index()
{
    int total = 0;
    for (const Jele_Entry* e = map.head; e != nullptr; e = e->next, ++total)
        std::printf("%d %d\n", e->jele, e->gco_id);
    std::printf("Total = %d\n", total);
}

void free_catia_tgid_map()
{
    // Runs to max_nodes, since the spare nodes past n_nodes are allocated too.
    for (int i = 0; i < map.max_nodes; ++i) {
        Tgid_Map_Node* n = map.nodes[i];
        if (n == nullptr) continue;
        for (int k = 0; k < n->n_jele; ++k) std::free(n->jele_list[k]);
        std::free(n->jele_list);
        std::free(n);
    }
    std::free(map.nodes);
    std::free(map.jele_index);
    // Back to an empty map, so no pointer to released memory remains and a new map can be started.
    map = Tgid_Map{};
}
