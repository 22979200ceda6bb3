// The kernel session: started by programs and tests (never by the bridge), it
// holds the partitions of entity records, the attribute types, the interface
// parameters and behaviours, the call journal and the injected faults. The
// layer keeps this state for the process; kernel_stop() drops it all.
//
// Environment, read once by kernel_start():
//   QUILLON_KERNEL_JOURNAL  a file the journal is appended to ("-": stderr)
//   QUILLON_KERNEL_FAULTS   faults to inject (grammar below)
//   QUILLON_KERNEL_OPTIONS  comma-separated start switches: "no_roll_marks"
//                           (ROLSMK fails), "no_system_attributes" (the
//                           SDL/TYSA_* types are left out)
#pragma once

#include <cstddef>
#include <string>

struct Kernel_Start_Options {
    // The attribute types "SDL/TYSA_COLOUR", "SDL/TYSA_TRANSLUCENCY" and
    // "SDL/TYSA_DENSITY" exist from the start unless this is set.
    bool no_system_attributes = false;
    // ROLSMK and ROLBLM fail (KI_no_mark); PK marks work. Callers then use PK marks.
    bool no_roll_marks = false;
    // Keep the journal in memory (kernel_journal_text) besides any file.
    bool journal_in_memory = false;
    // Ignore the environment (tests that must not see a caller's variables).
    bool ignore_environment = false;
};

// Starts the session: one partition, current. 0, or KI_bad_argument when a
// session runs already or the fault list from the environment does not parse.
int kernel_start(const Kernel_Start_Options* options);
// Ends the session and frees everything it held. 0, or KI_no_session.
int kernel_stop();
bool kernel_started();
// The number of sessions started in this process (0 before the first): what a caller that keeps
// a session's tags compares to know they belong to the session running now.
long kernel_session_serial();

// Partitions (the stand-ins for the host's partition calls). Tags are unique in
// the session; marks and roll-back act on the current partition.
int kernel_create_partition(int* partition);
int kernel_set_current_partition(int partition);
int kernel_ask_current_partition(int* partition);
// The partition holding the entity. 0, KI_no_session, KI_bad_argument (null) or KI_bad_tag.
int kernel_partition_of(int tag, int* partition);
// Number of live entities of the current partition (tests: "nothing changed").
int kernel_entity_count();
// The tag the next new entity will get (never lower than any tag given before).
int kernel_next_tag();

// --- Journal: each call's name, inputs, outputs and ifail, one line per call.
int kernel_journal_to_file(const char* path); // "-" for stderr, null to stop
int kernel_journal_in_memory(bool on);
std::string kernel_journal_text(); // the in-memory journal so far
void kernel_journal_clear();
// The one sink: other layers on this session (the NX stand-in) append their call lines here, so
// that one journal holds every call in order. 0 (nothing written while the journal is off), or
// KI_no_session.
int kernel_journal_append(const std::string& line);
bool kernel_journal_on();

// --- Fault injection. A fault list is entries separated by ';':
//   NAME=ifail:C@N     the N-th use of NAME (from when the entry was set)
//                      fails with code C (PK calls return C)
//   NAME=ifail:C@N+    every use from the N-th on fails with C
//   NAME=state:S[/I]@N CRTOBY, CRTSFA, MENDEN, CRSOFA, OFFABY or
//                      PK_BODY_repair_shells answers state (status) S, with
//                      the offending identifier I for CRTOBY (for CRTSFA, I
//                      is the ifail answered with the state), making nothing
//   NAME=text:T@N      (parsed; no kernel call answers a text)
//   NAME=answer:V@N    ENBYTY answers the body type V, ENENTY the class V,
//                      PK_SHELL_find_sign
//                      the shell sign V, whatever the body holds
//   CHCKEN=faults:T[/E],T[/E]...@N   CHCKEN reports these fault tokens; E is
//                      the entity at fault (default: the body for 13801, its
//                      first face or edge, or its first two faces)
//   NAME=signal:S@N    the call raises signal S once its work is done; a
//                      handler that calls KABORT makes it answer KI_aborted;
//                      a handler that leaves the call by a jump leaves it
//                      open until the session is next used (a call or one
//                      of the functions here): its work is then undone and
//                      its journal line ends "ifail=25 (aborted)" when
//                      KABORT was called after the jump, else "(interrupted)"
// An injected failure or state changes nothing. 0, or KI_bad_argument when the
// text does not parse (nothing is then added).
int kernel_inject_faults(const char* text);
void kernel_clear_faults();

// --- Transmit files: the layer's own text format ("QUILLON-KERNEL-TRANSMIT 1":
// a header, the bodies' geometry and topology, their attributes by entity).
// Receiving checks every count, index and number before any geometry is made;
// a damaged file gives KI_bad_argument (or the failing code) and a message,
// and adds nothing to the partition.
int kernel_transmit(const char* path, int n_bodies, const int* bodies);
int kernel_receive(const char* path, int* n_bodies, int** bodies); // free(*bodies)
int kernel_receive_text(const char* text, size_t size, int* n_bodies, int** bodies,
                        std::string* message);
