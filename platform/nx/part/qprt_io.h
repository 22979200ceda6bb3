// Writing a part as QPRT text and loading it back. The loader checks every id, reference, count
// and number of the whole text before anything is built; a damaged text gives a message naming
// its line and builds nothing.
#pragma once

#include "platform/nx/core/store.h"

#include <cstddef>
#include <map>
#include <string>
#include <vector>

namespace nx::qprt {

// An attribute's value as the value field of its record.
std::string attribute_lexeme(const Attribute& attribute);
// The part and its alive objects as QPRT text (written as unmodified).
std::string part_text(Store& store, const Part& part);
// 0, or NX_status_file_write when a body of the part cannot be written as transmit text (its
// body record would be missing).
int check_bodies(Store& store, const Part& part);
// Writes the text to a new file beside the path and renames it over the path, so a failed save
// leaves any earlier file whole. 0 or NX_status_file_write.
int save_text(const std::string& path, const std::string& text);

// A checked part not yet in the store: its objects hold their ids in the file, and a csys's
// reference holds its matrix's id until commit gives tags.
struct Loaded {
    Part part;
    Attribute_List part_attributes;
    std::vector<Object> objects;
    long long wcs_id = 0;            // the id of the csys that is the WCS; 0: the part's own
    std::string commit_error;        // what commit found damaged (a body, a label), for the message
    std::map<int, int> body_types;   // a body's id -> the kernel body type its record names
    long long current_layout_id = 0; // the layout record marked current; 0: none
    // A tabular note's id -> its rows, columns, cells and merges, made at commit.
    std::map<long long, Nx_Tabular_Note_Spec> tabular_notes;
    // A smart model instance's id -> its product definition (references holding their ids) and
    // product attributes, made its members at commit.
    struct Smart_Definition {
        Product_Definition_Kept definition;
        std::vector<Nx_Pd_Attribute_Spec> attributes;
    };
    std::map<long long, Smart_Definition> smart_definitions;
};

// 0, or NX_status_file_damaged with "<file>: line <n>: <what>".
int load_text(const char* text, std::size_t size, const std::string& file_name, Loaded* loaded,
              std::string* message);
// Puts a checked part into the store with new tags, its own coordinate system and its kernel
// partition: 0 and the part's tag, or NX_status_tags_exhausted or NX_status_bad_partition
// (nothing kept).
int commit(Store& store, Loaded& loaded, tag_t* part);

} // namespace nx::qprt
