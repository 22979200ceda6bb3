// The write passes of the element writers: one per written detail (its
// members, usage 'g', into the detail's own element chains) and one for the
// model (usage 'n'). Each selected entity is named, given its per-view
// display, written by the writer of its kind, logged, mapped in its tg_id
// and coloured; the pass counts written entities and errors and stops at a
// fatal result or the error limit.
#pragma once

#include <cstdint>
#include <vector>

#include "catia4/write/elements/entities/view_visibility.h"

struct GCO_Block;

// The driver's table of written details, in the order written.
struct Catia_Detail_Table_Entry {
    int32_t gco_id = 0;
    int32_t det_address = 0; // T5 address of the detail's DET entry
};
using Catia_Detail_Table = std::vector<Catia_Detail_Table_Entry>;

enum Catia_Pass_Kind { CATIA_PASS_MODEL = 1, CATIA_PASS_DETAIL = 2 };

// Results that end a pass beside the encoders' 4.
enum Catia_Pass_Result {
    CATIA_PASS_FATAL = 7,
    CATIA_DETAIL_LISTS_FAILED = -101,
    CATIA_NO_DETAIL = -9,       // a ditto or group whose detail was not written
    CATIA_CSG_NOT_WRITTEN = -1, // routed off, or a CSG solid not all routed
    CATIA_CHAIN_HEADER_BASE = 490
};

// tg_id marks of the pass.
constexpr int32_t CATIA_TGID_TOO_SHORT = -4;
constexpr int32_t CATIA_TGID_DRAWING_REALM = -3;

struct Catia_Write_Pass {
    GCO_Block* block = nullptr;
    int kind = CATIA_PASS_MODEL;
    int detail_id = -1;                // detail pass: the detail's gco id
    int32_t det = 0, set = 0, axs = 0; // detail pass: its entries' T5 addresses
    bool details_written = false;
    const Catia_Detail_Table* details = nullptr;
    const Catia_Drawing_View_Lists* views = nullptr;
};

// One pass. The written and error counts of the pass are added to *written
// and *errors. The result of the last entity writer; -101 when a detail's
// chains cannot be opened; a detail close failure's code (the driver stops).
int wr_gco_entities_catia(const Catia_Write_Pass& pass, int* written, int* errors);

// The error line of a ditto without its record (the neutral file's mark of a ditto whose detail
// was missing), refused as one whose detail was not written.
void report_recordless_ditto_catia(int id);

// A detail's chains: lists 1, 0 and 4 made the detail's (*SET, DET and *AXS,
// none), the model's lists kept aside on the first detail. 0, or non-zero
// when the copies cannot be made.
int begin_detail_lists_catia(int32_t set, int32_t det, int32_t axs);
// The solide chain header after a pass that registered solid copies. 0, or
// 490 + the failing code.
int wr_solide_chain_header_catia(int kind, int32_t det, int32_t set);
// A detail's end: the DET record's count word takes the record counter, the
// detail's chains are linked into T5 through a private temporary file, the
// model's lists come back. 0, or -1 (memory), -4 (no temporary file), -1x
// (T5 read), -2x (linking), -30 (temporary write), -4x (temporary read), -50
// (T5 partly rewritten), -9 (close), -10 (remove).
int close_detail_write_catia(int64_t count_position);
