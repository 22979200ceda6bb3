/*
 * Turns the reader's part records into a linked list of C strings for the package copy, and frees
 * that list again. Publishing starts by freeing, so a second call replaces the list instead of
 * extending it; after a failure the entries already made still have to be freed by the caller.
 */
#include "nx/read/driver/loaded_parts.h"

#include <cstdlib>
#include <cstring>

#include "nx/read/reader_environment.h"
#include "nx/read/reader_state.h"
#include "runtime/data_package.h"
#include "runtime/messages.h"

int publish_loaded_parts()
{
    free_loaded_parts();
    Loaded_Part** tail = &loaded_part_list;
    for (const Struct_Read_Part& p : nx_reader_state.struct_read_parts) {
        // calloc leaves next null, so the list stays terminated after an append and can be walked
        // and freed even when a later allocation fails.
        auto* entry = static_cast<Loaded_Part*>(std::calloc(1, sizeof(Loaded_Part)));
        char* path = static_cast<char*>(std::malloc(p.part_name.size() + 1));
        if (entry == nullptr || path == nullptr) {
            std::free(entry);
            std::free(path);
            return -1;
        }
        std::memcpy(path, p.part_name.c_str(), p.part_name.size() + 1);
        entry->path = path;
        entry->detail_id = p.gco_detail_id;
        entry->occurrence_tag = 0;
        *tail = entry;
        tail = &entry->next;
    }
    return 0;
}

void free_loaded_parts()
{
    while (loaded_part_list != nullptr) {
        Loaded_Part* next = loaded_part_list->next;
        if (nx_read_debugging())
            print_debug_message("INFO : Part name  '%s', detail id = %d,\n",
                                loaded_part_list->path != nullptr ? loaded_part_list->path : "",
                                loaded_part_list->detail_id);
        std::free(loaded_part_list->path);
        std::free(loaded_part_list);
        loaded_part_list = next;
    }
}
