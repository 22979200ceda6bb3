// A model view told to be a lightweight section view by its information listing: NX offers no
// direct question for it, so the listing is searched for a line holding one of two labels.
#pragma once

#include <functional>
#include <string>

#include "platform/nx/nx_tokens.h"

// The labels of a section view's listing, tried in this order.
constexpr const char* SECTION_VIEW_LABEL_LIGHTWEIGHT = "Lightweight Section View";
constexpr const char* SECTION_VIEW_LABEL_INPUT = "SECTION VIEW INPUT";

// What looks a label up in one listing: 1 and the line's value when found, else 0.
using Section_Label_Lookup = std::function<int(const char* label, std::string* value)>;

// 1 when the lookup finds the first label, or else the second (asked only then); else 0.
int section_view_labels_found(const Section_Label_Lookup& lookup);
