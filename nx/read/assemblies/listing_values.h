// Values NX gives only in an object's information listing: the listing sent to a temporary
// file, one keyed line read back, the file deleted.
#pragma once

#include <string>

#include "platform/nx/nx_tokens.h"

// The component's layer (in/out), changed only when its listing holds one; 0 always.
int get_component_layer(tag_t part_occ, int* layer);
// 1 and the value when the object's listing has a line with the key, else 0.
int ask_object_listing_value_ug(tag_t object, const char* key, std::string* value);
// The temporary listing file's path for the NX file type.
void listing_file_path_ug(std::string* path, int file_type);
// 1 and the value of the first line holding the key, 0 when none or the file cannot be opened.
int find_listing_value(const char* path, const char* key, std::string* value);
