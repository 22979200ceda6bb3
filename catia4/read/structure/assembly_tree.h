// Reading an assembly into the neutral model: the input assembly file's
// product structure, each instance's product read from its own assembly file
// (recursively) or, for a part, its CATIA V4 model file; each product a
// detail, each instance a ditto of it with its placement (or, without dittos,
// its entities placed in place).
#pragma once

#include <string>
#include <vector>

#include "catia4/read/structure/assembly_file.h"

struct GCO_Block;

// Reads the assembly into the empty block; always 0 (failures are reported).
int get_catasm_gco(const char* path, GCO_Block* block);

// The references of one assembly file: its product code checked against code
// (none for the input file), the offset table read and the records scanned.
// 0 with the references; -1 the file cannot be read or holds no usable
// product structure; -2 an instance lacks its external location; -3 the
// file's product code differs from code.
int read_assembly_references(const char* code, const char* path, int messages,
                             std::vector<Part_Reference>* references);
// One assembly file read into the block: the gco id of its product's detail (0
// when dittos are not kept), or -1, -2, -3 as above.
int read_cat_assembly(const char* code, const char* path, const char* product, int messages,
                      GCO_Block* block);
// One file's references turned into slots: the gco id of the file's own
// detail, 0 when dittos are not kept, else the last detail value (-1 when none).
int build_assembly_tree(const char* code, const char* path, std::vector<Part_Reference>& references,
                        const char* product, GCO_Block* block);
