// A body's feature history into a detail: the CSG solid with the part's expressions and sketches,
// named after the body, that the dittos of extract and promotion features refer to; and the part
// structure list (nx_reader_state.part_struc) that records which body of which part and reference
// set holds which detail. The body pass calls these when the part holds extracted bodies; the
// entity pass records the solids it reads as they are.
#pragma once

#include <string>

#include "nx/read/history/feature_process_list.h"
#include "platform/nx/nx_tokens.h"

struct GCO_Data;
struct Extract_Body;
struct uf_list_s;

// Both take: the body; the result body (the body itself, an occurrence's prototype for a body
// holding a promotion, or for an extract the body it copies); its extract record or null; the
// slots, their capacity and the next free gco id (in and out); the body's layer and NX colour;
// the NX features to translate; the queue; the kernel read status; out the CSG solid's gco id;
// the body's part file name. 0, or FEATURE_HISTORY_ABANDON (-99) from the history driver: no
// detail made; BODY_DETAIL_NO_ROOM when the block has no slot left for the detail (the CSG solid
// and what came after it kept, no detail recorded).
constexpr int BODY_DETAIL_NO_ROOM = -1;
int process_body_into_csg(tag_t body, tag_t result_body, Extract_Body* extract, GCO_Data* slots,
                          int capacity, int* next_id, int layer, int colour, uf_list_s* features,
                          Feature_Process_List* list, int* merge_status, int* csg_id,
                          const char* part_name);
int process_extract_body_into_detail(tag_t body, tag_t result_body, Extract_Body* extract,
                                     GCO_Data* slots, int capacity, int* next_id, int layer,
                                     int colour, uf_list_s* features, Feature_Process_List* list,
                                     int* merge_status, int* csg_id, const char* part_name);

// Records a body in the part structure list, per reference set: detail_id the detail's gco id or
// -1, entry the index of the entry matched or added last (else the last entry, -1 for an empty
// list). In the part being read only a body an EXTRACT_BODY feature copies is recorded. 0.
int update_part_struc(const char* part_name, tag_t body, int first_gco, int num_refsets,
                      const char* const* refsets, int* detail_id, int* entry);
// 1 when valid_refsets holds the (reference set, part) pair.
int is_valid_refset_ug(const char* refset, const char* part);

// The longest detail part name (the part structure's name buffer less its end).
constexpr int DETAIL_PART_NAME_MAX = 3468;
// The detail part name of a body: the part file name less a final ".prt" (when longer than the
// extension), "_<body>", "_xb" for an extracted body, ".prt". 0, or -1 (always reported, *name
// empty) when it would be longer than DETAIL_PART_NAME_MAX.
int body_detail_part_name(const char* part_file, tag_t body, bool extracted, std::string* name);

// Text attributes (known, one value) every detail's name gives it.
constexpr int STRUCT_ATTR_REFASSYNAME_CODE = 21101; // detail: its full part file name
constexpr const char* STRUCT_ATTR_REFASSYNAME = "REFASSYNAME";
constexpr const char* STRUCT_ATTR_MPARTNAME = "MPARTNAME"; // detail: processed base name (21001)
// REFASSYNAME, MPARTNAME and TAG of the detail at detail_id from its part file name (folders
// split at '\' or '/') and the top part name: 0 or the TAG attribute's failure.
int set_detail_name_ug(const char* part_path, const char* top_part_name, GCO_Data* slots,
                       int detail_id);
// The part structure list on the debug channel (nothing when empty).
void print_part_struc_ug();
