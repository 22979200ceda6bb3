// The feature history reader's entry points that the body routes call and that are not built yet.
// Each answers what a reader that read nothing answers, so that every body goes on through
// the kernel read-back and no slot claims a feature it does not hold:
// - RD_preprocess_features_UG fails (-1), so no body is queued for the feature route;
// - process_body_into_csg gives up (-99);
// (process_features_into_csg and get_feature_info_for_tag are built: history_driver.h,
// feature_dispatch.h);
// - the others read nothing (0) or leave the status as it was.
// - the assembly walk's ditto mass properties and promoted dittos and the part's sketches
//   fail (-1): nothing applied, nothing added, the next id unchanged; each prints
//   "ERROR : <what> not available - not read" and sets the read status, as their callers go on.
// The work on the feature history driver, on bodies at feature states and on sketches replaces
// this file.
#pragma once

#include <vector>

#include "platform/nx/nx_tokens.h"

struct GCO_Data;
// The feature route's queue (nx/read/entities/feature_route.h, which calls these).
struct Feature_Process_Entry;
using Feature_Process_List = std::vector<Feature_Process_Entry>;
struct uf_list_s;
struct Extract_Body;
struct Feat_struc;

// Status of a failed pre-pass and of a route that gives up.
constexpr int FEATURE_PREPROCESS_FAILED = -1;
constexpr int FEATURE_ROUTE_GAVE_UP = -99;
// Status of an entry point that is not built yet and touched nothing.
constexpr int FEATURE_HISTORY_NOT_BUILT = -1;

// The entry's counts and feature tags; -1 while the driver is not built (the entry unchanged).
int RD_preprocess_features_UG(Feature_Process_Entry* entry);
// The summary table of the queued bodies (pass 0 before, 1 after): nothing yet.
void print_feature_summary_ug(const Feature_Process_List& list, int pass);
// MPROPS on the last CSG solid of [first, end): 0, nothing added yet.
int add_body_mprops_attribute_ug(tag_t body, int first, int end, GCO_Data* slots,
                                 const Feature_Process_List& list);
// 1 when a promoted body's features were unsuppressed: 0.
int unsuppress_promotion_parent_features_ug(tag_t body);
// The body's NX status after unsuppressing its features: the status it had.
int check_body_feature_suppression_ug(tag_t body, int status, Feature_Process_List* list,
                                      int* body_type);
// 1 when the feature is a convergent body: 0.
int is_convergent_body(tag_t feature);
// Attributes of a LINKED_BODY source onto gco_id: 0, none copied.
int copy_linked_body_attributes_ug(GCO_Data* slots, int gco_id, tag_t body);
// EXTRACT_BODY, PROMOTION and LINKED_BODY features of the list: 0 counted.
int count_extract_features_ug(uf_list_s* features, int count, uf_list_s** extract_list);
// 0 and the body itself (out left at -1) when no extract entry names it.
int is_referenced_extract_body_ug(tag_t body, uf_list_s* features, int* referenced);
// The next EXTRACT_BODY, LINKED_BODY or PROMOTION feature from *position with the body id it
// stands for and its features put in extracted: -1, none found.
int get_next_extract_body(tag_t body, int* body_id, int count, tag_t* extract_tag,
                          uf_list_s* extracted, int* position, uf_list_s* features);
// The detail of an extracted body: -99.
int process_extract_body_into_detail(tag_t body, int body_id, Extract_Body* extract,
                                     GCO_Data* slots, int capacity, int* count, int layer,
                                     int colour, uf_list_s* extracted, Feature_Process_List* list,
                                     int* merge_status, int* value, const char* part_name);
// The body's feature list rewritten so that its EXTRACT_BODY feature stands for the features it
// copied: -1, no Feature_extract_body_list entry of the body (the list unchanged).
int replace_extracted_features_ug(tag_t body, int count, uf_list_s** features);
int process_body_into_csg(tag_t body, tag_t source, Extract_Body* extract, GCO_Data* slots,
                          int capacity, int* count, int layer, int colour, uf_list_s* features,
                          Feature_Process_List* list, int* merge_status, int* csg_id,
                          const char* part_name);

// The component's mass properties onto the ditto: -1, none applied.
int apply_ditto_valprops_ug(tag_t part_occ, GCO_Data* slots, int ditto_id);
// The ditto of a promoted body of the detail nearest the new origin takes the placement (nine
// matrix numbers, three of the origin) and scale: -1, no ditto changed. `unread` is not read.
int update_promoted_ditto_ug(GCO_Data* slots, int unread, int detail_id, const double placement[12],
                             double scale);
// The display part's sketches at *next_id onwards: -1, none added (*next_id unchanged).
int read_part_sketches_ug(GCO_Data* slots, int* next_id);

// Boolean targets and work ids, until "NX reader: bodies at feature states, replay, deletion,
// undo marks": the driver's reference step fails (1, "<FEAT> - ERROR - boolean targets and work
// ids not available\n" on the error channel), so no work id is settled and a body whose
// booleans need one is given up; no primitive is marked booleaned at creation (0); an
// EXTRACT_BODY parent is not replaced by its first parent (-1).
int process_references(tag_t body, tag_t alternative, Feat_struc* feat, int count, int prim_ops);
int check_booleaned_at_create_time(Feat_struc* feat, int idx, int count, int* processed);
int replace_by_first_parent(tag_t* feature);
