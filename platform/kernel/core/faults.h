// Injected faults: the parsed entries of a fault list and their use counts.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace kernel {

enum class Fault_Kind { ifail, state, faults, signal, answer };

struct Fault_Entry {
    std::string name; // the call, as named in the interface
    Fault_Kind kind = Fault_Kind::ifail;
    int code = 0;                            // ifail, state, signal number or answer
    int identifier = 0;                      // state: the offending identifier
    std::vector<std::pair<int, int>> faults; // CHCKEN: token, entity (0: default)
    int use = 1;                             // the use that fires (counting from 1)
    bool onwards = false;                    // every use from `use` on
    int seen = 0;                            // uses of `name` since the entry was set
};

// Parses a fault list (grammar in kernel_session.h). False, and nothing added,
// when any entry does not parse.
bool parse_fault_list(const char* text, std::vector<Fault_Entry>* entries);

// Counts one use of the call for every entry naming it; the first entry that
// fires on this use, or null.
const Fault_Entry* fire_fault(std::vector<Fault_Entry>* entries, const char* name);

} // namespace kernel
