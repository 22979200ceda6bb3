// The start part's rings copied into the model after the master records, in
// this order (the master record builder adds the base to a failure):
//
//   copy                                 from                          list  base
//   copy_root_chain_catia                the root entry's ring           2   1000
//   copy_start_part_drafts_catia         the draft master, then every    3   2000
//                                        draft of subtype 33 in file
//                                        order, each with its views
//   copy_master_work_space_chain_catia   the master work space's ring    0   3000
//   copy_draw_symbol_chain_catia         the first 0/38 head's ring      5   6000
//   copy_type45_chain_catia              the first 0/45 head's ring      7   4000
//   copy_set_chain_catia                 the set master's ring, then     1   5000
//                                        the standards                   6
//
// A copied record gets new addresses (entry word 5 the T3 counter, word 9
// and Data word 0 the T5 counter; a numbered one Data word 3 the record
// number counter, which rises), joins its list and is appended; its ring
// pointers are relinked by the close. Pointers between copies are remapped
// where the copy knows both ends: the start part address map (the views'
// old and new entries), the draw-symbol table, the set copy table. A record
// the start part cannot give is passed over, and every walk ends at an
// entry met before or outside the Index section; only a failed append (4)
// or a T5 word (952, 953) fails a copy.
#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

#include "catia4/write/model/output_model.h"

// The start part address map: pairs (start part entry, new entry), room for
// capacity pairs, growing by 10 when full.
constexpr int CATIA_ADDRESS_MAP_STEP = 10;
struct Catia_Address_Map {
    std::vector<Catia_Address_Pair> pairs;
    int capacity = CATIA_ADDRESS_MAP_STEP;
};
void add_address_pair_catia(Catia_Address_Map& map, int32_t start_part, int32_t copy);

// Bases the master record builder adds to a chain copy's failure.
enum Catia_Chain_Base {
    CATIA_ROOT_CHAIN_BASE = 1000,
    CATIA_DRAFTS_BASE = 2000,
    CATIA_MASTER_WORK_SPACE_CHAIN_BASE = 3000,
    CATIA_TYPE45_CHAIN_BASE = 4000,
    CATIA_SET_CHAIN_BASE = 5000,
    CATIA_DRAW_SYMBOL_CHAIN_BASE = 6000
};

// The standards copy.
enum Catia_Standards_Status {
    CATIA_STANDARDS_WORD_UNREAD = 952,
    CATIA_STANDARDS_WORD_UNWRITTEN = 953,
    CATIA_STANDARDS_UNKNOWN_POINTER = -2
};

// Runs the six copies in order, each while those before succeeded: 0, or
// the first failure plus its base.
int copy_start_part_chains_catia(FILE* t3, FILE* t5, Catia_Address_Map& map);

// Type 251 (subtypes 0, 128), 201 (1, 129, 2, 130, 65) and 202 (1, 3, 4, 5;
// 2 with drafting off) on the root ring; a pointer to itself follows it.
int copy_root_chain_catia(FILE* t3, FILE* t5);
int copy_start_part_drafts_catia(FILE* t3, FILE* t5, Catia_Address_Map& map);
// Type 83/129 (not the start part's misc 2 with drafting off) and 143/0;
// with drafting on their numbers rise by one.
int copy_master_work_space_chain_catia(FILE* t3, FILE* t5);
// The head and its members (their pairs into the writer state's draw-symbol
// table); nothing for a head whose ring is empty or whose record is unread.
int copy_draw_symbol_chain_catia(FILE* t3, FILE* t5);
// The head (numbered) and its members (keeping their numbers).
int copy_type45_chain_catia(FILE* t3, FILE* t5);
// Types 98/1, 96/0, 95/0 with their pointers remapped ("Error: found unknown
// extra pointer in set chain\n" for one no table explains, kept), then the
// standards: the set copy's failure, else the standards copy's.
int copy_set_chain_catia(FILE* t3, FILE* t5, const Catia_Address_Map& map);

// One draft (type 0, subtype 33 or 161) and its views (type 30, subtype 0,
// or 128 but the view master with drafting off): its name into the draft
// name list, the draft itself (subtype 33, not the draft master) starting a
// ring of list 3, each view with its pair in the map and in the view table.
// 0, or 4 when an append fails; 0 for an address that is no draft.
int copy_start_part_draft_catia(FILE* t3, FILE* t5, int32_t address, Catia_Address_Map& map);
// Opens view slot 1 at the front of the view list (sub-record 9) of the held
// master work space record when drafting is on: elements above 0 renumbered
// + 1, record and list 10 doublewords longer. Finds the list's position in
// any case. 0, or -1 when memory runs out (the record then unchanged).
int insert_first_view_slot_catia();

// Copies the standards ring from first_standard's ring (the set master's
// extra pointer 2) between the set master (28) and the master work space
// (11); the standard met first becomes the active one. 0, 952, 953, 4 or -2.
int copy_standards_chain_catia(FILE* t3, FILE* t5, const std::vector<Catia_Address_Pair>& sets,
                               int32_t first_standard);
// One standard's member ring: 0, -2 (a member pointer to nothing copied,
// with "Error found unknown extra pointer on standard chain\n"), or 4.
// *read_options: 1 while visualisation options are still to be read.
int copy_standard_members_catia(FILE* t3, FILE* t5, int* read_options, int32_t first_member,
                                int32_t standard, const std::vector<Catia_Address_Pair>& sets);
// Reads a record's visualisation options sub-record (type 10384) into the
// visualisation settings table: 1 when it had one, else 0.
int read_visu_options_catia(const unsigned char* record, int bytes);
