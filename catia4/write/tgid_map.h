// The record of the CATIA V4 element numbers made for each gco id while a
// model is written. On only with `validate`: a slot's tg_id then holds the
// map index of its gco id's node, else the element number itself, so that
// readers of tg_id are the same in both modes (get_tgid_jele).
//
// Nodes are kept in creation order (their index) and linked in ascending
// gco id; a lookup walks the list from the first node created. After the
// write the reverse index (element number to gco id) is built once.
// Messages go to standard output. One process-wide map, never emptied
// between the models of a run.
#pragma once

#include <cstdint>

constexpr int32_t CATIA_JELE_PLACEHOLDER = -9999;

// Adds the element number to the gco id's node and gives the node's index
// (map on); the element number itself (map off).
int map_catia_tgid(int gco_id, int jele);
// The first element number of the node (on); the value itself (off). -1 out
// of range (silent) or for a node without numbers ("Warn: NO JELE ...").
int get_tgid_jele(int index);
// The k-th element number of the node; -1 with a warning when missing, -1
// silently when off.
int find_element_number_catia(int index, int k);
int count_tgid_jele(int index);
int get_jele_use_count(int index, int jele);
// Replaces the first entry `old_jele` of the gco id's node by new_jele; the
// node's index (on), old_jele (off), -1 for a gco id without a node.
int lookup_tgid_map_catia(int gco_id, int old_jele, int new_jele);
int find_tgid_index(int gco_id);

// The reverse index.
void build_jele_index();
int search_jele_index(int jele);
int find_gco_id_of_jele(int jele);
int count_jele_duplicates(int jele);
int is_jele_marked(int jele);
void mark_jele(int jele);
int list_marked_jele(int** out);
int list_unmarked_jele(int** out);

int print_catia_tgid_map();
void print_jele_index();
void free_catia_tgid_map();
