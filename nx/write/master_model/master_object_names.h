// The small queries the master-object passes share: an object's name and a pattern's data as
// texts.
#pragma once

#include <string>

#include "platform/nx/nx_tokens.h"

// An object's name, "" when it has none or cannot be asked.
std::string object_name_ug(tag_t object);

// What uc5822 tells of a pattern.
struct Nx_Pattern_Answer {
    std::string name;
    std::string archive; // the pattern part's file name
    int view_dependent = 0;
    int layer = 0;
    int retrieve_status = 0;
};

// The pattern's data into *data: uc5822's status.
int ask_pattern_data_ug(tag_t pattern, Nx_Pattern_Answer* data);
