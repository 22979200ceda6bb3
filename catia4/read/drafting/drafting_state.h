// What the model access layer needs of the drafting reader: the misc records
// and the reader state as the drafting reader sees it.
#pragma once

// Byte offset of the Data record of the misc record of the given secondary type.
// 0 found; 254 no head or no next entry; 253 the ring came round; -2 no Data record.
int find_misc_record_v4(int kind, int* position);

void get_draft_settings_v4(const int* model, int* workspace, int* flag1, int* search_entry,
                           int* background_plane, int* flag2, int* current_layer, int* status);
