// Injected faults: the parsed entries of a fault list and their use counts. The kernel layer
// and the NX stand-in share this one parser; each keeps its own list.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace calls {

enum class Fault_Kind { ifail, state, faults, signal, answer, text };

struct Fault_Entry {
    std::string name; // the call, as named in the interface
    Fault_Kind kind = Fault_Kind::ifail;
    int code = 0;                            // ifail, state, signal number or answer
    int identifier = 0;                      // state: the offending identifier
    std::vector<std::pair<int, int>> faults; // CHCKEN: token, entity (0: default)
    std::string text;                        // text: the text answered
    int use = 1;                             // the use that fires (counting from 1)
    bool onwards = false;                    // every use from `use` on
    int seen = 0;                            // uses of `name` since the entry was set
};

// Parses a fault list: entries "NAME=KIND:VALUE@N" or "...@N+" separated by ';', KIND one of
// ifail (a non-zero code), state (S or S/I), faults (T[/E],...), signal, answer (an integer) or
// text (any text without ';'). Which calls heed which kinds is said by each layer's session
// header. False, and nothing added, when any entry does not parse.
bool parse_fault_list(const char* text, std::vector<Fault_Entry>* entries);

// Counts one use of the call for every entry naming it; the first entry that
// fires on this use, or null.
const Fault_Entry* fire_fault(std::vector<Fault_Entry>* entries, const char* name);

} // namespace calls
