#include "gco/attributes/file_attributes.h"

#include <cstdlib>
#include <ctime>
#include <string>
#include <sys/stat.h>

#include "gco/attributes/named_attributes.h"
#include "gco/store/attributes.h"
#include "gco/store/gco_block.h"
#include "runtime/files.h"

namespace {

// Appends one 'u' row to the slot's list ('=' when it has none yet); true
// when the row arrived.
bool add_file_row(GCO_Data* slots, int id, GCO_Attributes* row)
{
    if (row == nullptr) return false;
    bool added = add_attribute_record(slots, id, row) == 0;
    free_attributes(&row);
    return added;
}

bool add_file_text_row(GCO_Data* slots, int id, int32_t code, const char* name, const char* text)
{
    return add_file_row(
        slots, id,
        create_attributes(GCO_ATTRIBUTES_VALUES, 1, code, ATTR_UNKNOWN, name, 't', 1, text));
}

// The save time: KW_TIME_DATE as a strftime format when it gives 1 to 39
// characters, else the ctime form without its line end.
std::string save_time_text(time_t when)
{
    struct tm local;
    if (localtime_r(&when, &local) == nullptr) return std::string();
    const char* format = getenv("KW_TIME_DATE");
    if (format != nullptr) {
        char text[40];
        size_t n = strftime(text, sizeof text, format, &local);
        if (n > 0) return std::string(text, n);
    }
    char text[64];
    if (asctime_r(&local, text) == nullptr) return std::string();
    std::string result = text;
    if (!result.empty() && result.back() == '\n') result.pop_back();
    return result;
}

} // namespace

int add_file_attributes(const char* path, GCO_Block* block, int gco_id)
{
    if (path == nullptr || block == nullptr || block->gco_data == nullptr || gco_id < 0 ||
        gco_id >= block->max_ents)
        return -1;
    struct stat info;
    if (stat(path, &info) != 0) return -1;
    GCO_Data* slots = block->gco_data;
    std::string mtime = std::to_string(static_cast<long long>(info.st_mtime));

    const GCO_Attributes* list = slots[gco_id].attributes;
    if (list != nullptr) {
        for (int i = 0; i < list->count; ++i) {
            int32_t code = list->rows[i].code;
            if (code == FILE_OWNER_ATTRIBUTE_CODE || code == FILE_SAVE_TIME_ATTRIBUTE_CODE) {
                add_mtime_attribute(slots, gco_id, mtime.c_str());
                return 0;
            }
        }
    }

    bool stored = true;
    char owner[256];
    if (file_owner(path, owner, sizeof owner) == 1)
        stored = add_file_text_row(slots, gco_id, FILE_OWNER_ATTRIBUTE_CODE, "FILEOWNER", owner);
    std::string saved = save_time_text(info.st_mtime);
    stored = stored && add_file_text_row(slots, gco_id, FILE_SAVE_TIME_ATTRIBUTE_CODE,
                                         "FILESAVETIME", saved.c_str());
    stored = stored && add_file_text_row(slots, gco_id, FILE_NAME_ATTRIBUTE_CODE, "FILENAME", path);
    int32_t size = info.st_size > INT32_MAX ? INT32_MAX : static_cast<int32_t>(info.st_size);
    stored =
        stored && add_file_row(slots, gco_id,
                               create_attributes(GCO_ATTRIBUTES_VALUES, 1, FILE_SIZE_ATTRIBUTE_CODE,
                                                 ATTR_UNKNOWN, "FILESIZE", 'i', 1, size));
    if (!stored) return -1;
    // MTIME refuses a second row (-2); the file properties are recorded all the same.
    return add_mtime_attribute(slots, gco_id, mtime.c_str()) == -1 ? -1 : 1;
}
