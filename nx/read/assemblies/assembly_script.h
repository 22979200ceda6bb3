// assy_script: a script that translates each component part on its own and then reads the
// assembly structure once, in place of reading the assembly; and the output names of parts.
#pragma once

#include <string>
#include <vector>

#include "nx/read/output_names.h" // convert_output_name

// Reference-set names the script tells apart.
constexpr const char* ASSY_SCRIPT_REFSET_NONE = "None";
constexpr const char* ASSY_SCRIPT_REFSET_EMPTY = "Empty";

// One entry of valid_refsets as the script sees it: whether the update file keeps it, and the
// options it adds to the entry's command line.
struct Assy_Script_Entry {
    std::string part_name;
    std::string refset_name;
    bool active = true;
    std::string options;
};

enum Assy_Update_File_Status : int {
    ASSY_UPDATE_FILE_READ = 0,
    ASSY_UPDATE_FILE_UNREADABLE = -1, // the entries are left as they were
};

// The update file at path: every entry inactive, then each line that holds an entry's part name
// makes the entry active, with the rest of the line after the name (';' read as a blank) as its
// options; a later line naming the part replaces them. Lines of any length; an empty part name
// matches no line.
int read_assy_update_file(const char* path, std::vector<Assy_Script_Entry>* entries);

// Writes the script for nx_reader_state.valid_refsets into addin_options.assembly.as_script_file.
// 0 always: a script that cannot be opened (or was never named) is reported and the read status
// set, and an entry whose names or options hold a character the script cannot carry (a control
// character, or one of "%&|<>^$`) becomes a comment line, an error and the read status set.
int write_assy_script();
