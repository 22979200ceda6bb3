// The temporary files of the solid writer: a folder of its own, made afresh under KWC_TEMP_DIR
// (or "/tmp") for each B-rep solid and once per part for the other kinds, holding the neutral
// file, the converter's transmit files and the post-processor's outputs, all named from one
// base. No other process can have made or be sharing any name in it.
#pragma once

#include <string>
#include <vector>

constexpr const char* SOLID_TEMP_DIR_DEFAULT = "/tmp";
// The prefix of the folder and of the base name.
constexpr const char* SOLID_TEMP_PREFIX = "kwcug";
// The split transmit files are numbered from 1 up to this at most.
constexpr int SOLID_SPLIT_FILES_MAX = 999;

struct Solid_Temp_Names {
    std::string folder; // the private folder
    std::string base;   // "<folder>/kwcug_<process id>"
};

// A new private folder (mkdtemp) and the base in it; false when the folder cannot be made.
bool make_solid_temp_names(Solid_Temp_Names* names);

std::string neutral_file_of(const std::string& base);   // base.gco
std::string transmit_file_of(const std::string& base);  // base.xmt_txt
std::string processed_file_of(const std::string& base); // base_ge.xmt_txt
// base-NN.xmt_txt, base-NN_ge.xmt_txt
std::string split_transmit_file_of(const std::string& base, int n);
std::string split_processed_file_of(const std::string& base, int n);
// The split transmit files that exist, from base-01.xmt_txt up to the first missing number.
std::vector<int> split_transmit_numbers(const std::string& base);

// The transmit files and the post-processor's outputs of the base, single and split (every number
// up to the first missing one).
void delete_transmit_files(const std::string& base);
void delete_processed_files(const std::string& base);
// The folder, when nothing is left in it.
void remove_solid_temp_folder(const Solid_Temp_Names& names);

// The base the non-B-rep solids of the part share: null until the first of them holds one.
const Solid_Temp_Names* shared_solid_base();
void hold_shared_solid_base(const Solid_Temp_Names& names);
