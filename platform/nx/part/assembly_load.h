// Opening a part file with its components, as the session's assembly options say, and building
// the occurrences of a loaded assembly.
//
// A component's file name, when relative, is looked for: with load_options
// NX_LOAD_FROM_SEARCH_FOLDERS (at the first level, or at every level with apply_to_all_levels
// 1) in each search folder in order (and its subfolders when asked), then beside its parent;
// otherwise beside its parent. An absolute name is taken as it is. A part of the name already
// loaded is taken as it is; one that is its own ancestor is refused (NX_status_part_loaded).
// load_components 0 loads no child; load_fully 0 loads the children partially
// (NX_PART_PARTIALLY_LOADED); load_wave_data 0 leaves WAVE link sources unfound.
#pragma once

#include "platform/nx/core/session.h"

#include <cstddef>
#include <string>
#include <vector>

struct UF_PART_load_status_s;

namespace nx::assembly {

// A part that did not load: its file name and status.
struct Listed {
    std::string file;
    int status = 0;
};

struct Open_Outcome {
    tag_t part = NULL_TAG;
    std::vector<Listed> listed; // the part itself first when it failed, else its components
    std::string message;        // what was damaged, "<file>: line <n>: <what>"
};

// The load status: every part listed (allocated names and codes), failed when any is; nothing
// for none. out may be null.
void fill_load_status(UF_PART_load_status_s* out, const std::vector<Listed>& listed);

// Opens the part file (taken as it is when a part of the name is loaded) and its components;
// the part becomes the display and work part. 0 when the part opened (its failed components
// listed), else the status with the part listed and nothing kept.
int open_part(Session& session, const std::string& file_name, Open_Outcome* out);

// Loads the text as the part of the file name, without its components: 0 and the part, or the
// status with *message.
int load_text_part(Session& session, const char* text, std::size_t size, const std::string& name,
                   tag_t* part, std::string* message);

// The child part of a new component of the parent, found as an open finds a first-level child
// (loaded already, in the search folders, beside the parent) and loaded with its own components
// as the options say; the display and work parts stay. 0 with *child, or the status with the
// name tried last in *listed (nothing the call loaded is kept).
int load_component_part(Session& session, tag_t parent, const std::string& child_file, tag_t* child,
                        Listed* listed, std::string* message);

// A component's file name as found beside its parent part's file (an absolute name as it is).
std::string beside(const std::string& parent_file, const std::string& child);

// The part becomes the display and work part, its first kernel partition the current one.
void make_current(Store& store, tag_t part);

// The whole of a regular file (a folder or other non-file is none): false when it cannot be read.
bool read_regular_file(const std::string& name, std::string* text);

// The loaded parts the part's components name (once each).
std::vector<tag_t> component_parts(Store& store, const Part& part);
// Closes each of the parts, and then their own component parts, that no loaded part's component
// names any more (a modified one only when even_if_modified).
void close_unused(Store& store, std::vector<tag_t> parts, bool even_if_modified);

// The occurrences of a loaded part's components (the whole tree below it, as far as its
// children are loaded) and its promotions: 0, NX_status_tags_exhausted, or NX_status_bad_value
// for a tree of more than 100,000 occurrences (nothing built).
int build_occurrences(Store& store, Part& part);
// The part occurrence of a new component of the part (under its root; the whole tree when the
// part had none) and what lies below it. 0, or the status of build_occurrences (nothing built).
int add_component_occurrence(Store& store, Part& part, tag_t instance);
// The occurrences below a part occurrence dropped and made again from its component's part as
// loaded now (its child part loaded again after a close). 0, or the status of build_occurrences.
int rebuild_below_occurrence(Store& store, tag_t part_occurrence);
// The WAVE link sources of the features of every part loaded with WAVE data, found among the
// loaded parts by their saved handles.
void find_link_sources(Store& store);

} // namespace nx::assembly
