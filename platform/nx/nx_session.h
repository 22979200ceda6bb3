// The NX stand-in's session: one per process, on the kernel layer's session (started here unless
// one runs; only what was started here is stopped). It holds the parts and their objects, the
// injected faults and the program name; its journal lines go to the kernel layer's one sink, in
// call order with the kernel's.
//
// Environment, read once by nx_start():
//   QUILLON_NX_JOURNAL  a file the one journal is appended to ("-": standard error)
//   QUILLON_NX_FAULTS   faults to inject (grammar below)
//   QUILLON_NX_SCRIPT   the answers the dialogs give (kept for the dialog calls)
#pragma once

#include <cstddef>
#include <string>

#include "platform/nx/nx_tokens.h"

struct Nx_Start_Options {
    bool ignore_environment = false; // tests that must not see a caller's variables
    bool journal_in_memory = false;  // the journal also kept in memory (nx_journal_text)
    const char* faults = nullptr;    // a fault list set before the first call (as the variable)
    // The stand-in's own tests of objects and part files: new parts hold no standard views, no
    // layout and no font table (made at the first font added), so that their objects are the
    // test's alone.
    bool bare_new_parts = false;
};

// 0, or a status: NX_status_part_loaded when a session runs, NX_status_bad_fault_list when a
// fault list does not parse, NX_status_kernel_failed. A failed start keeps nothing.
int nx_start(const Nx_Start_Options* options);
int nx_stop(); // closes every part; 0, or NX_status_not_initialized
bool nx_started();

// --- Faults. A fault list is entries separated by ';':
//   NAME=ifail:C@N    the N-th use of NAME (counted from when the entry was set) answers C and
//                     changes nothing; an NXOpen:: method throws NXException with code C
//   NAME=ifail:C@N+   every use from the N-th on
//   NAME=answer:V@N   UF_OBJ_ask_status, UF_PART_is_modified, UF_is_initialized,
//                     UF_PART_is_loaded, UF_ASSEM_is_occurrence, UF_OBJ_is_object_a_promotion
//                     answer V;
//                     UF_ASSEM_ask_prototype_of_occ the prototype V (of an occurrence);
//                     UF_PART_ask_units answers the units V; UF_OBJ_ask_type_and_subtype the type V;
//                     UF_DRAW_is_object_out_of_date out of date for V 1, up to date for V 0;
//                     UF_MODL_ask_alive_edge and UF_MODL_ask_alive_face the alive object V (a
//                     consumed face's or edge's successor); UF_MODL_ask_taper_parms,
//                     _offset_parms, _hollow_parms, _thicken_sheet_parms succeed without their
//                     texts (null); UF_SKET_read_dimension and
//                     UF_SKET_read_geometric_constraint the constraint type V
//   NAME=text:T@N     UF_get_fail_message, UF_OBJ_ask_name, UF_PART_ask_part_name,
//                     UF_TAG_ask_handle_of_tag and UF_get_customer_default answer the text T
//   NAME=faults:C/F,...@N  UF_BREP_validate_topology and UF_BREP_make_body answer the problem
//                     states C with flags F (make_body makes its body only when every F is fixed)
// (UF_get_fail_message=ifail:C@N gives no message: C, the caller's buffer as it was.)
// 0, or NX_status_bad_fault_list (nothing added).
int nx_inject_faults(const char* text);
void nx_clear_faults();

std::string nx_journal_text(); // the in-memory journal (NX and kernel lines)
void nx_journal_clear();
const char* nx_program_name(); // as set by UF_MISC_set_program_name, "" before
const char* nx_script_path();  // QUILLON_NX_SCRIPT as read at the start, "" without

// What the one allocator has handed out and not had back (tests: nothing left).
std::size_t nx_allocated_count();

// The message of the last part file that did not load: "<file>: line <n>: <what>".
std::string nx_last_load_error();
// Loads a part file's text as UF_PART_open loads a file (the fuzz target and tests): 0 and the
// part, or NX_status_file_damaged with the message; a damaged text adds nothing. Its components
// are loaded as the assembly options say, a relative name beside file_name (those that do not
// load are not reported: open a file for the load status).
int nx_load_part_text(const char* text, std::size_t size, const char* file_name, tag_t* part,
                      std::string* message);

// Reads a load options text as UF_ASSEM_restore_load_options reads its file (the fuzz target
// and tests): 0 with the options set, or NX_LOAD_OPTIONS_INVALID with the message, nothing
// changed.
int nx_load_options_text(const char* text, std::size_t size, const char* file_name,
                         std::string* message);
