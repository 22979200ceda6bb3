// Values NX gives only in an object's information listing: the listing sent to a temporary
// file, one keyed line read back, the file deleted.
#pragma once

#include <string>

#include "nx/read/display_props.h"
#include "nx/write/utilities/listing_file.h"
#include "platform/nx/nx_tokens.h"

// The key of a component's layer line ("Layer   : 12"); the layer given to a component whose
// objects keep their own layers is COMPONENT_ORIGINAL_LAYER (display_props.h).
constexpr const char* LISTING_LAYER_KEY = "Layer";

// The component's layer (in/out), changed only when its listing holds one (then 9999 when its
// layer option keeps its objects' own layers); an exception of the class interface is written on
// standard output and leaves it. 0 always.
int get_component_layer(tag_t part_occ, int* layer);
// 1 and the value when the object's listing has a line with the key, else 0. The listing file is
// deleted before it returns. Outside an interactive session (internal_mode off) the process's
// standard output is sent to the null device while NX lists, then given back its own descriptor.
int ask_object_listing_value_ug(tag_t object, const char* key, std::string* value);
