// The names of drawing parts: each drawing of the master gets a suffix (prefix, two digits, the
// drawing's number: dr01 for D1) that makes its drawing part "<master>_<suffix>", and the
// drawing prefix mapping file chooses the prefix by the beginning of a drawing's name.
#pragma once

#include <string>
#include <vector>

#include "platform/nx/nx_tokens.h"

// The prefix when KW_DWG_PREFIX is unset, and the one a map gives a drawing it does not match.
constexpr const char* NX_DWG_PREFIX_DEFAULT = "dr";
constexpr int NX_DRAWING_UNNUMBERED = -1;

// One drawing of the master, in the order NX cycles them. The suffix is held whole, however
// long its prefix.
struct Drawing_Id {
    tag_t tag = NULL_TAG;
    std::string name;
    int number = NX_DRAWING_UNNUMBERED;
    std::string suffix;
};

// One used line of the mapping file "<target> <count> <original> ...", lower case. originals
// holds every word the line gives, whatever count declares.
struct Dwg_Prefix_Map {
    std::string target;
    int count = 0;
    std::vector<std::string> originals;
};

// KW_DWG_PREFIX, or NX_DWG_PREFIX_DEFAULT when unset.
const char* drawing_prefix();
// The mapping file into *maps (emptied first), in file order. 0, or -1 when the file cannot be
// opened (reported on the screen and the error channel) or its entries cannot be held.
int read_dwg_prefix_map_file(const char* path, std::vector<Dwg_Prefix_Map>* maps);
// The target of the first entry with an original prefix the name begins with (as stored or in
// upper case), or NX_DWG_PREFIX_DEFAULT.
std::string map_drawing_prefix(const char* name, const std::vector<Dwg_Prefix_Map>& maps);
// The smallest positive number no record holds.
int next_free_drawing_number(const std::vector<Drawing_Id>& ids);
// Numbers and suffixes for at most count drawings of part into *ids (emptied first); maps may
// be null. No two records share a suffix: a record whose suffix an earlier one has takes the
// next free number. 0, the NX status that ended the reading of drawings (the drawings read so
// far numbered), or 1 when the table cannot be held.
int assign_drawing_numbers_ug(tag_t part, int count, const std::vector<Dwg_Prefix_Map>* maps,
                              const char* prefix, std::vector<Drawing_Id>* ids);
// The table of the all-in-one-part variant: each record unnumbered with the prefix as suffix
// (maps is not used). Returns as assign_drawing_numbers_ug.
int ask_drawing_ids_ug(tag_t part, int count, const std::vector<Dwg_Prefix_Map>* maps,
                       const char* prefix, std::vector<Drawing_Id>* ids);
