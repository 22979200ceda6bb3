// What the feature history reader gives the part reader: the features of a type in a body's
// feature list, and the printers of the promoted and extracted body lists (nx_reader_state).
#pragma once

#include <vector>

#include "nx/read/features/parent_types.h"
#include "platform/nx/nx_tokens.h"

struct uf_list_s;
struct Extract_Body;

// The number of features of the type in the list and their tags; -1 when memory runs out.
int list_body_features_ug(uf_list_s* features, int count, std::vector<tag_t>* tags,
                          const char* feature_type);
void print_promote_body_info_ug();
// One entry, or every entry (null).
void print_extract_body_info(const Extract_Body* entry);
