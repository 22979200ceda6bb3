// What the model access layer needs of the drafting reader: the misc records
// and the reader state as the drafting reader sees it.
#pragma once

// Byte offset of the Data record of the misc1 record of the given secondary
// type: 0 found; -2 the chain is broken or unreadable (or the record has no
// Data record); -3 no such record on the chain.
int find_misc1_v4(int stype, int* position);

void get_draft_settings_v4(const int* model, int* workspace, int* flag1, int* search_entry,
                           int* background_plane, int* flag2, int* current_layer, int* status);
