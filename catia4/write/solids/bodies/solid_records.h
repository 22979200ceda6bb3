// What the solid, volume, body and skin element writers share: link words,
// use counts, a record image with its head, and the append of a record with
// an Index entry built from a short description.
#pragma once

#include <cstdint>
#include <vector>

#include "catia4/write/model/output_model.h"

enum Catia_Solid_Record_Status {
    CATIA_SOLID_WORD_UNREAD = 951,  // a word of T3 (an element's first word)
    CATIA_SOLID_ENTRY_UNREAD = 952, // a word of T5
    CATIA_SOLID_ENTRY_UNWRITTEN = 953
};

// Link kinds of the solid elements.
enum Catia_Solid_Link {
    CATIA_LINK_NONE = 0,
    CATIA_LINK_PRIMITIVE = 0x06,
    CATIA_LINK_BODY = 0x16,
    CATIA_LINK_NODE = 0x7A
};

// Primary types of the solid writers' Index entries: the solid element, its
// result nodes and bodies (254), its primitive node, the volume and the skin.
enum Catia_Solid_Entry_Type {
    CATIA_VOLUME_ENTRY_TYPE = 7,
    CATIA_SKIN_ENTRY_TYPE = 13,
    CATIA_SOLID_ENTRY_TYPE = 17,
    CATIA_NODE_ENTRY_TYPE = 254,
    CATIA_PRIMITIVE_ENTRY_TYPE = 255
};

constexpr int CATIA_FIXED_FLAGS = 0x67; // shown and pickable, no colour
constexpr int CATIA_ENTRY_LINKS_BYTE = 40;

uint32_t solid_link_catia(int kind, int32_t address);
// The Index address of an element: the first word of its Data record
// (951 below address 1 or past the stream).
int element_entry_address_catia(int32_t element, int32_t* address);
// Adds one to the use count (bytes 34-35) of the entry at the address.
int raise_use_count_catia(int32_t address);
// Member links (kind 0) to the Index entries of n elements, their addresses
// kept for raise_use_counts_catia: 0, or 951 for an element not in T3.
int member_links_catia(const int32_t* elements, int n, std::vector<uint32_t>* links,
                       std::vector<int32_t>* addresses);
// Adds one to the use count of each entry, once the element linking them is
// appended: 0 or the first failure's 952 / 953.
int raise_use_counts_catia(const std::vector<int32_t>& addresses);
// Writes the word at byte `byte` of the entry at the address.
int put_link_word_catia(int32_t entry, int byte, uint32_t value);
// A zero-filled record of `units` doublewords with its head (its entry's
// address from the T5 counter, the serial drawn), or null.
unsigned char* new_solid_record_catia(int units, int flag, int subrecords);

// A display group of 4 bytes at `at`: flag byte (1, pick 0x22, show 0x44),
// 0, 2, line type times 16.
void put_display_group_catia(unsigned char* r, int at, int pick, int show, int type);

struct Catia_Solid_Entry {
    int type = 0, subtype = 0;
    int flags = CATIA_FIXED_FLAGS, colour = 0;
    int use_count = 0;
    int row = CATIA_LIST_SET;
    std::vector<uint32_t> links;
};
// Appends the record (then freed; null gives 1) and its entry: 0, 3, 4 or
// the list's status. *element and *address on success.
int append_solid_element_catia(unsigned char* record, const Catia_Solid_Entry& spec,
                               int32_t* element, int32_t* address);
