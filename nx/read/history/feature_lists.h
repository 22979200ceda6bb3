// What the feature history reader gives the part reader: the features of a type in a body's
// feature list, and the printers of the promoted and extracted body lists (nx_reader_state).
#pragma once

#include <vector>

#include "nx/read/features/parent_types.h"
#include "platform/nx/nx_tokens.h"

struct uf_list_s;
struct Extract_Body;

// The number of features of the type among the first count of the list (never past its end),
// their tags in list order in *tags. -1 when a feature or its type cannot be asked (or no
// *tags), 0 when there are none or the tags cannot be stored (*tags then empty).
int list_body_features_ug(uf_list_s* features, int count, std::vector<tag_t>* tags,
                          const char* feature_type);
// Every promote record, on the debug channel.
void print_promote_body_info_ug();
// The entry (when not null), then every extract record, on the debug channel.
void print_extract_body_info(const Extract_Body* entry);
