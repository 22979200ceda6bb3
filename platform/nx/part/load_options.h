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
// Options the file does not name keep their values. A damaged file changes nothing.
#pragma once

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

// 0 with *options changed as the text says, or NX_LOAD_OPTIONS_INVALID with
// "<file>: line <n>: <what>" and *options unchanged.
int apply_text(const char* text, std::size_t size, const std::string& file_name,
               UF_ASSEM_options_s* options, std::string* message);

} // namespace nx::load_options
