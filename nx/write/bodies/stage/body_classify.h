// The bodies a B-rep solid came back as, told apart: solids and sheets, tiny ones, their areas,
// and which of them are superfluous (deleted by the body stage).
#pragma once

#include "platform/nx/nx_uf.h"

// Keep flags of an imported body.
enum Imported_Body_Keep : int {
    IMPORTED_BODY_UNSET = -1, // its questions failed: neither kept nor deleted
    IMPORTED_BODY_DELETE = 0,
    IMPORTED_BODY_KEEP = 1,
};

// A body is superfluous below this part of the largest area.
constexpr double IMPORTED_BODY_AREA_RATIO = 1000.0;

struct Imported_Body {
    tag_t tag = NULL_TAG;
    int type = 0; // NX_BODY_TYPE_SOLID, anything else a sheet
    int tiny = 0;
    int faces = 0;
    double area = 0;
    int keep = IMPORTED_BODY_UNSET;
};

// One record per body of the list, each body's questions logged on the debug channel, then the
// flags: tiny bodies and those below the largest area / 1000 deleted, the others kept. 0, or -1
// for fewer than two bodies or when the records cannot be allocated. The caller frees *records
// (std::free).
int classify_imported_bodies(int count, uf_list_p_t bodies, Imported_Body** records);
// Deletes every body flagged for deletion, each with its info line. The list keeps the tags.
void delete_superfluous_bodies(const Imported_Body* records, int count);
