// The extract-body records (nx_reader_state.extract_bodies, one per EXTRACT_BODY, PROMOTION or
// LINKED_BODY feature met) and the NX feature list operations the body entry points need: a
// body's extract features counted, the next extract feature and the features it copies, whether
// an extract copies a body whole, and the copied run replaced by the extract feature.
#pragma once

#include "platform/nx/nx_tokens.h"

struct Extract_Body;
struct uf_list_s;

// The number of EXTRACT_BODY, PROMOTION and LINKED_BODY features among the first count; the
// EXTRACT_BODY ones put on *extract_list (made at the first when null).
int count_body_extract_features(uf_list_s* features, int count, uf_list_s** extract_list);
// The next extract feature of the body's list from *position on: *extract_tag (NULL_TAG none),
// *body_id the body it copies (unchanged when none), its copied features put on extracted,
// *position past it. 0, -1, or a failing NX status.
int get_next_extract_body(tag_t body, int* body_id, int count, tag_t* extract_tag,
                          uf_list_s* extracted, int* position, uf_list_s* features);
// The parent body's leading features below the extract's sequence number (all for -1) into the
// record and onto extracted. 0, -1, or a failing NX status.
int collect_extracted_features(int parent_count, uf_list_s* parent_features, Extract_Body* extract,
                               int sequence, uf_list_s* extracted);
// *tag the body when a record copies it whole, -1 when one copies part of it, untouched when none
// names it. 0.
int check_body_is_extracted(tag_t body, uf_list_s* features, int* tag);
// The body's list with the record's extract feature in place of the run it copies. 0, or -1 when
// no record names the body or the counts disagree (the list unchanged).
int replace_extracted_features(tag_t body, int count, uf_list_s** features);
