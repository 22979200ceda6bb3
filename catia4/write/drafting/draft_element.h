// Drafts: the draft element with its main view, the renaming of a draft
// whose name a start part draft already uses, and the stamp every later view
// leaves in the latest draft (the serial of the view's record).
#pragma once

#include <cstdint>

constexpr int CATIA_DRAFT_NAME_MAX = 16;
// A renamed draft keeps this many characters before its "_nn" suffix.
constexpr int CATIA_DRAFT_RENAME_BASE = 13;

// Status 0, or 1994 when a record cannot be built or appended or the main
// view fails. Gives the draft element and the draft main view element (which
// is registered on the first registered view's plane and made current).
void create_draft_catia(const int* name_length, const char* name, int32_t* draft,
                        int32_t* main_view, int* status);

// The name given, or renamed past the used draft names: its first 13
// characters (fewer for a short name) and "_" with a counter of two digits,
// more once it passes 99, so that the name stays within 16 characters and
// the walk ends. false when no free name is left.
bool free_draft_name_catia(const char* name, int name_length, char out[CATIA_DRAFT_NAME_MAX + 1]);

// Encoders: an allocated record or entry (freed by the caller) and its size.
// 0, or -1 (memory or no free name); the entry builder gives the result of
// adding the negated Index address to element address list 3.
int build_draft_data_record_catia(int name_length, const char* name, unsigned char** record,
                                  int* bytes);
int build_draft_index_entry_catia(int record_bytes, int32_t* draft, unsigned char** entry);

// Writes the record serial counter into the view stamp of the draft whose
// Index entry is at the address (0: none, nothing done). 0, -2 (its entry
// unread), -3 (its record unread), -4 (the stamp not written).
int stamp_latest_draft_catia(int32_t draft_entry);
// The latest draft's Index address: the last negative entry of list 3,
// negated; 0 when there is none.
int32_t latest_draft_catia();
