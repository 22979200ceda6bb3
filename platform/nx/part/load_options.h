// Our load options file, read by UF_ASSEM_restore_load_options: UTF-8 text, LF line ends (a CR
// before the LF is dropped), at most load_options_max_bytes. The first line is
// "QLOAD version=1"; then one option a line as key=value with a decimal value in the option's
// range, each at most once; blank lines and lines starting with '#' are skipped:
//
//   QLOAD version=1
//   # close assemblies as their parts are written
//   load_components=0
//   load_fully=0
//
// Search folders (for load_options NX_LOAD_FROM_SEARCH_FOLDERS) are lines "search_folder=<folder>"
// or, to search its subfolders too, "search_folder_tree=<folder>", in order, each folder 1..1156
// characters; a file that names any replaces the session's folders with its own.
//
// Options the file does not name keep their values. A damaged file changes nothing.
#pragma once

#include "platform/nx/core/session.h"
#include "platform/nx/nx_uf.h"

#include <cstddef>
#include <string>
#include <vector>

namespace nx::load_options {

struct Option {
    const char* key;
    int UF_ASSEM_options_s::*field;
    int lowest, highest;
};

// Every field of the options record, in its order.
const std::vector<Option>& options();
// Whether every field lies in its range.
bool valid(const UF_ASSEM_options_s& options);

constexpr std::size_t load_options_max_bytes = 65536;

// The file's settings: the options, and its search folders when it names any.
struct Settings {
    UF_ASSEM_options_s options;
    std::vector<Search_Folder> folders;
    bool has_folders = false;
};

// 0 with *settings changed as the text says, or NX_LOAD_OPTIONS_INVALID with
// "<file>: line <n>: <what>" and *settings unchanged.
int apply_text(const char* text, std::size_t size, const std::string& file_name, Settings* settings,
               std::string* message);

} // namespace nx::load_options
