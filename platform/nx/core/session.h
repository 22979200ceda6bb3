// The process-wide NX session behind nx_session.h: the store, the faults, the dialog script path
// and what nx_start started (so that nx_stop stops only that).
#pragma once

#include "platform/calls/faults.h"
#include "platform/nx/core/store.h"
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_notes.h"

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace nx {

// A folder components are searched in (load_options NX_LOAD_FROM_SEARCH_FOLDERS), and whether
// its subfolders are searched too.
struct Search_Folder {
    std::string folder;
    bool sub_dirs = false;
};

struct Session {
    Nx_Start_Options options;
    bool started_kernel = false;
    bool set_journal_file = false;
    std::vector<calls::Fault_Entry> faults;
    std::string script_path;
    std::string journal_path; // QUILLON_NX_JOURNAL as read at the start ("" without)
    std::string last_load_error;
    UF_ASSEM_options_s assembly_options;
    std::vector<Search_Folder> search_folders;            // in order; none until set
    std::map<std::string, std::string> customer_defaults; // none until set
    UF_FACET_parameters_s facet_parameters;               // the defaults faceting takes
    bool update_pending = false; // the modelling preference (SetUpdatePending)
    double angle_tolerance = NX_DEFAULT_ANGLE_TOLERANCE; // degrees (nx_set_angle_tolerance)
    int gdt_instance_display = 0;        // UF_GDT_set_instance_display_information's value
    std::set<std::string> refused_fonts; // nx_refuse_font's names
    int text_above_leader = 0;           // UF_DRF_set_text_above_leader's value
    int text_mode = NX_TEXT_MODE_LOCALE; // UF_TEXT_set_text_mode's value
    int suppress_view_update = 0;        // UF_DRF_set_suppress_view_update's value
    Store store;
    // The kernel marks the undo marks hold (partition, PK mark), kept by ui/undo_marks.cpp: a
    // replay must not roll a partition back past one, which the kernel would then forget.
    std::vector<std::pair<int, int>> undo_kernel_marks;
};

// Whether an undo mark holds a kernel mark of the partition set after the mark (PK marks rise
// through the kernel session).
bool undo_mark_after(int partition, int mark);

// Null when no session runs.
Session* session();

// Counts the sessions of the process (0 before the first), for what the class interface keeps.
unsigned session_generation();

// Kept for the process, session or not (UF_MISC_set_program_name).
void set_program_name(const char* name);

} // namespace nx
