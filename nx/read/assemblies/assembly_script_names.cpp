// The assembly script's update file.
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "nx/read/assemblies/assembly_script.h"
#include "nx/read/reader_environment.h"
#include "runtime/messages.h"

namespace {

constexpr char UPDATE_FILE_OPTION_BREAK = ';';

// One line without its end ("\n" or "\r\n"), of any length; false at the end of the file.
bool read_update_line(FILE* f, std::string* line)
{
    line->clear();
    bool any = false;
    for (int c = std::fgetc(f); c != EOF; c = std::fgetc(f)) {
        any = true;
        if (c == '\n') break;
        line->push_back(static_cast<char>(c));
    }
    if (!line->empty() && line->back() == '\r') line->pop_back();
    return any;
}

void take_update_line(const std::string& line, int index, Assy_Script_Entry* entry)
{
    if (entry->part_name.empty()) return;
    const std::size_t at = line.find(entry->part_name);
    if (at == std::string::npos) return;
    entry->active = true;
    entry->options = line.substr(at + entry->part_name.size());
    for (char& c : entry->options)
        if (c == UPDATE_FILE_OPTION_BREAK) c = ' ';
    if (nx_reader_environment.debug)
        print_debug_message("INFO : Part '%s' No. %d refset '%s' in update file - Options : %s\n",
                            entry->part_name.c_str(), index, entry->refset_name.c_str(),
                            entry->options.c_str());
}

} // namespace

int read_assy_update_file(const char* path, std::vector<Assy_Script_Entry>* entries)
{
    FILE* f = path != nullptr ? std::fopen(path, "rb") : nullptr;
    if (f == nullptr) return ASSY_UPDATE_FILE_UNREADABLE;
    // Worked on a copy: a file that opens but cannot be read (a folder) changes nothing.
    std::vector<Assy_Script_Entry> read = *entries;
    for (Assy_Script_Entry& e : read) {
        e.active = false;
        e.options.clear();
    }
    std::string line;
    while (read_update_line(f, &line))
        for (std::size_t j = 0; j < read.size(); ++j)
            take_update_line(line, static_cast<int>(j), &read[j]);
    const bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed) return ASSY_UPDATE_FILE_UNREADABLE;
    *entries = std::move(read);
    return ASSY_UPDATE_FILE_READ;
}
