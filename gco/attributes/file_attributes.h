// File properties recorded as attributes of an entity: the owner, save time, path, size and
// modification time of the file it was read from.
#pragma once

#include <cstdint>

struct GCO_Block;

// Attribute codes of the file properties add_file_attributes records.
constexpr int32_t FILE_OWNER_ATTRIBUTE_CODE = 33300000;
constexpr int32_t FILE_SAVE_TIME_ATTRIBUTE_CODE = 33300001;
constexpr int32_t FILE_NAME_ATTRIBUTE_CODE = 33300005;
constexpr int32_t FILE_SIZE_ATTRIBUTE_CODE = 33300006;

// Records the file's owner (when it can be found), save time, path and size as
// attributes of the entity, then its modification time (MTIME, seconds).
// KW_TIME_DATE, when set, is the strftime format of the save time. 1 after
// adding them; 0 when the entity already had them (only MTIME is then tried);
// -1 for a null path, a file that cannot be examined, a missing block or an id
// outside it, or a row that could not be stored.
int add_file_attributes(const char* path, GCO_Block* block, int gco_id);
