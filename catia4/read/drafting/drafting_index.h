// Where the drawings and views of a gco block are. Every element placed on a
// background plane asks which drawing or view carries the plane; the index
// answers from the drawings and views it has met instead of scanning the
// block each time. It follows the block: a slot array it has not seen starts
// it again (and so does each read); slots added later are looked at once.
// Each answer is checked against the slot itself.
#pragma once

#include <vector>

struct GCO_Data;

// The first slot below count holding a drawing whose number is the plane; -1.
int find_drawing_gco(const GCO_Data* slots, int count, int number);
// The first slot below count holding a drawing; -1.
int first_drawing_gco(const GCO_Data* slots, int count);
// The first slot below count holding a drawing whose slot he_id is he_id; -1.
int find_drawing_by_he_id(const GCO_Data* slots, int count, int he_id);
// The first slot below count holding a view whose number is the plane; -1.
int find_view_gco(const GCO_Data* slots, int count, int number);
// The first slot below count holding a view whose slot he_id is he_id; -1.
int find_view_by_he_id(const GCO_Data* slots, int count, int he_id);
// The drawings below count, in slot order.
std::vector<int> drawings_gco(const GCO_Data* slots, int count);
// A drawing or view just made in slot id (perhaps below what was looked at).
void note_drafting_slot(const GCO_Data* slots, int id);
// Forget the block (a new read starts).
void reset_drafting_index();
