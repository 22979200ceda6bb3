// Ditto elements (*DIT): a placement of a detail, linked to the detail's DET
// entry, whose member count they raise; and the solide chain header, an
// empty element inserted into the link ring of an owner entry. Both rewrite
// words of entries written earlier, in place in T5.
#pragma once

#include <cstdint>
#include <string>

struct GCO_Ditto;

// The name the ditto and group writers set for the ditto element being
// written (at most 70 characters; empty: a generated identifier).
extern std::string catia_pending_ditto_name;

enum Catia_Ditto_Status {
    CATIA_DITTO_NO_IDENT = 254,
    CATIA_OWNER_UNREAD = 952,     // the owner's counter word cannot be read
    CATIA_WORD_UNWRITTEN = 953,   // a rewritten word cannot be written back
    CATIA_OWNER_COUNT_FULL = 954, // the owner already counts 65535 members
    CATIA_BACK_LINK_UNWRITTEN = 903
};

// Chain kinds of the solide chain header.
enum Catia_Chain_Kind { CATIA_CHAIN_MODEL = 1, CATIA_CHAIN_DETAIL = 2 };

// A ditto of the twelve values (the matrix rows scaled, then the
// translation) placing the detail whose DET entry is at detail_entry.
// *element is set on success only; *status 0 or a code above.
void wr_ditto_element_catia(const double values[12], int32_t detail_entry, int32_t* element,
                            int* status);
int wr_ditto_catia(const GCO_Ditto* ditto, int32_t detail_entry, int32_t* element);
int wr_identity_ditto_catia(int32_t detail_entry, int32_t* element);

// The bare 16-byte Data record of a chain header (malloc'ed); null when
// memory runs out.
unsigned char* build_empty_record_catia();
// The chain header entry inserted between the predecessor and the owner (for
// the model's chain both come from the master table) and registered in the
// solide list; written with its record. 0, 1, 3, 4 or a word code above.
int wr_chain_header_catia(int kind, int32_t predecessor, int32_t owner);
