// The process-wide kernel session behind kernel_session.h: partitions, tags,
// attribute types, interface parameters, the journal sink and the faults.
#pragma once

#include "platform/kernel/core/faults.h"
#include "platform/kernel/core/store.h"
#include "platform/kernel/kernel_pk.h"
#include "platform/kernel/kernel_session.h"

#include <csignal>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kernel {

// An attribute type: session-wide, never rolled back.
struct Attrib_Def {
    int tag = 0;
    std::string name;
    int attrib_class = 0;    // KI_attclass_*
    std::vector<int> owners; // KI_class_* of the entities that may carry it
    std::vector<int> fields; // KI_field_*, in order
};

// An interface call under way: what its journal line and its undo need. The
// session keeps it, not the caller's stack, so that a signal handler that
// leaves the call by a jump loses nothing (close_interrupted_calls).
struct Open_Call {
    const char* name = nullptr;
    bool pk = false;
    bool journal = false;
    bool working = false; // its work has begun and not ended
    std::string inputs, outputs;
    std::vector<size_t> undo_sizes; // per partition, when the work began
    int current = 0;                // the current partition then (a Partition_Scope may move it)
};

struct Session {
    Kernel_Start_Options options;
    int next_tag = 1;
    std::vector<std::unique_ptr<Partition>> partitions;
    int current = 0; // index into partitions
    std::map<int, Attrib_Def> attrib_defs;
    std::map<int, int> interface_params;
    int behaviour = 0;
    PK_ERROR_frustrum_t callbacks;
    int next_mark_id = 1;
    std::vector<Fault_Entry> faults;
    FILE* journal_file = nullptr;
    bool journal_owned = false; // a file we opened
    bool journal_memory = false;
    std::string journal_text;
    int call_depth = 0;
    std::vector<Open_Call> open_calls; // innermost last
};

// Null when no session runs.
Session* session();
bool journal_on();
void journal_write(const std::string& line);

// Set from KABORT (possibly in a signal handler); read by the running call.
extern volatile std::sig_atomic_t abort_requested;

// A call still open when the session is used again was left by a jump out of
// a signal handler (calls never nest, and only KABORT may run in a handler):
// its work is undone and its journal line written, "ifail=25 (aborted)" when
// KABORT was called since, else "(interrupted)". Run at the start of every
// call and of the session functions that read or change the partitions.
void close_interrupted_calls();

Partition& current_partition();
// The partition that holds the tag, or null.
Partition* partition_of(int tag);

// Makes the partition that holds the tag the current one until the scope ends, so that a body
// of another partition rebuilt in place keeps all its entities in its own partition. Nothing
// changes when no partition holds the tag.
class Partition_Scope {
public:
    explicit Partition_Scope(int tag);
    ~Partition_Scope();
    Partition_Scope(const Partition_Scope&) = delete;
    Partition_Scope& operator=(const Partition_Scope&) = delete;

private:
    int previous_ = -1;
};
const Entity* find_entity(int tag);
Entity* edit_entity(int tag);
void erase_entity(int tag);
int new_tag();
// A new entity of the class in the current partition, with a new tag and identifier.
Entity& create_entity(int cls);
// The same with a given tag and identifier (an entity that lives on after an
// algorithm rebuilt it); the tag must be free.
Entity& create_entity_as(int cls, int tag, int identifier);

const Attrib_Def* find_attrib_def(int tag);
const Attrib_Def* find_attrib_def(const std::string& name);
int define_attrib(const Attrib_Def& def); // gives the new type's tag

} // namespace kernel
