// The sub-element chain of an element: its Data record, then the records of
// the entries that link 11 leads to while they qualify, searched for a
// sub-record type. The size rules and the ditto and member queries walk it.
#pragma once

#include <functional>

// Which linked entries the chain may continue into, by their type code.
enum class Chain_Qualifier { NEGATIVE, NEGATIVE_NOT_CONVERTED, AT_MOST_MINUS_2, AT_MOST_0 };

// How a walk ended.
enum Chain_End {
    CHAIN_FOUND,
    CHAIN_NO_QUALIFYING, // the next entry does not qualify (or is missing)
    CHAIN_NO_DATA,       // no such element, or a record that cannot be read
    CHAIN_BOUND,         // index_count records, or a record met twice
    CHAIN_EMPTY_RECORD,  // a record without sub-records
    CHAIN_BAD_SUBRECORD, // a sub-record header that cannot be read or does not move on
};

struct Chain_Walk {
    int type = 0; // the wanted sub-record type
    Chain_Qualifier qualifier = Chain_Qualifier::NEGATIVE;
    bool empty_record_continues = false; // a record without sub-records passes the walk on
    bool keep_last = false;              // go on after a hit, keeping the last one
    bool whole_length = false;           // step by the 32-bit length word (else its low 16 bits)
};

struct Chain_Hit {
    long long header = -1; // Data byte offset of the sub-record header
    int holder = -1;       // word offset of the Index entry of the record that holds it
};

// Walks the chain of element n. A walk that keeps the last hit reports how it
// ended; the caller decides.
Chain_End walk_subelement_chain_v4(int n, const Chain_Walk& walk, Chain_Hit* hit);

// Every sub-record along the chain, in order: visit(header, type, holder)
// returns true to stop the walk there (CHAIN_FOUND). The walk's type and
// keep_last are not used. *without_data (when given) tells a walk that ended
// with CHAIN_NO_DATA at a continuation entry without a Data record from one
// whose first record could not be read.
using Chain_Visitor = std::function<bool(long long header, int type, int holder)>;
Chain_End visit_subelement_chain_v4(int n, const Chain_Walk& walk, const Chain_Visitor& visit,
                                    bool* without_data = nullptr);

// L of the first sub-record of the type along the chain of qualifier
// NEGATIVE, by its 16-bit or 32-bit length word; 0 when there is none.
enum class Length_Word { LOW_16, WHOLE_32 };
enum class Empty_Record { ENDS, CONTINUES };
long long subelement_chain_length_v4(int n, int type, Length_Word word, Empty_Record empty);
