// The four elements that frame a detail workspace (DET, *SET, *AXS and the
// detail view), the detail's display view, and the names of details and
// dittos: detail names cut to 16 characters, ditto names to 68 and made
// unique.
#pragma once

#include <cstdint>

struct GCO_Block;

// The display view of the detail being written: a scale and a centre.
struct Catia_Detail_View {
    double scale = 1.0;
    double centre[3] = {0.0, 0.0, 0.0};
};
extern Catia_Detail_View catia_detail_view;

// What the driver keeps of a written detail.
struct Catia_Detail_Addresses {
    int32_t det = 0;            // T5 address of the DET entry (A)
    int32_t set = 0;            // A + 7
    int32_t axs = 0;            // A + 13
    int64_t count_position = 0; // T3 byte of the DET record's element-count word
};

constexpr int CATIA_DETAIL_FAILED = 240;    // + the failing step's code
constexpr int CATIA_DETAIL_NO_MEMORY = 255; // identifier buffer or Data record
constexpr int CATIA_DETAIL_NO_IDENT = 254;
constexpr int CATIA_DETAIL_NAME_MAX = 16;
constexpr int CATIA_DITTO_NAME_MAX = 68;
constexpr int CATIA_DITTO_NAME_BYTES = 70; // a stored ditto name

// Writes the DET, *SET, *AXS and detail view pairs in that order, stopping
// at the first failure. A name of 1 to 16 characters is the DET identifier;
// otherwise the generated one is used and written back into the name buffer
// (room bytes), with "Naming detail %s\n". 0, or 240 + the step's code.
int wr_detail_records_catia(char* name, int room, Catia_Detail_Addresses* out);

// Capitals, then shortened to 16 (details) or 68 (dittos) characters.
void shorten_detail_name_catia(char* name);
void shorten_ditto_name_catia(char* name);

// The detail view of the members of a detail (type 35; a group gives the
// empty box -10 to 10): catia_detail_view.
void compute_detail_view_catia(GCO_Block* block, int detail_id);

// Every ditto's TAG shortened and made unique against the dittos before it
// ("-1", then the last digit counted up; a clash of a name too long to grow
// empties it).
void make_ditto_names_unique_catia(GCO_Block* block, int count);
