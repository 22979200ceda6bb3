// The rows the NX attribute readers append to a slot's attribute list, one NX user attribute (or
// one array of them) at a time, and the debug lines that show each attribute read. A list's row
// count is 16-bit: no row is added past GCO_MAX_INT16_COUNT, and no row holds more values.
#pragma once

#include <vector>

#include "gco/store/attributes.h"
#include "platform/nx/nx_uf.h"

struct GCO_Data;

// The store letter of an NX attribute: 'i', 'd', 't' (date/time, string, reference) or 'n' (no
// value, also for an attribute marked unset); 0 for a kind that is not stored.
char nx_attribute_letter(const UF_ATTR_info_s& info);

// The date/time value as text: the date, a comma, the time (as the part file holds them).
constexpr int NX_ATTR_TIME_TEXT_SIZE = 32;
void nx_attribute_time_text(const int time[2], char text[NX_ATTR_TIME_TEXT_SIZE]);

// "INFO :    Attr title = '%s'\n" and the line of the value by its kind (debug), "INFO :    No
// attribute\n" for a kind not stored.
void log_nx_attribute(const UF_ATTR_info_s& info, bool with_title);

// A user row being built: flag 'u', code 0, the title as its name, values of one letter. The
// texts in cells are the row's until it is handed to a list.
struct Nx_User_Row {
    const char* name = "";
    char letter = 'n';
    std::vector<GCO_Value_Cell> cells;
};

// A row for the attribute's title and letter; false when the kind is not stored or memory runs
// out for the name.
bool start_user_row(const UF_ATTR_info_s& info, Nx_User_Row* row);
// The attribute's value appended (nothing for 'n'); false when memory runs out for a text.
bool add_user_row_value(const UF_ATTR_info_s& info, Nx_User_Row* row);
// The texts the row still owns released.
void release_user_row(Nx_User_Row* row);

// The slot's attribute list, an empty one made when it has none; null when memory runs out.
GCO_Attributes* ensure_attribute_list(GCO_Data* slots, int gco_id);
// True, after the error line naming the slot and what was to be added, when n more rows would
// pass the most the list's count can hold; the caller then adds none of them.
bool attribute_rows_refused(const GCO_Attributes* list, int gco_id, int n, const char* title);
// The same for one row: the list holds as many rows as it can, and no further one is added.
inline bool attribute_list_full(const GCO_Attributes* list, int gco_id, const char* title)
{
    return attribute_rows_refused(list, gco_id, 1, title);
}
// The row appended to the list, which takes its cells and texts: 0; -1 when the list is full
// (attribute_list_full's line) or memory runs out, the row then still the caller's.
int append_user_row(GCO_Attributes* list, int gco_id, Nx_User_Row* row);

// The attributes the iterator visits, from the first one, each a row (add_user_attribute_ug),
// while NX gives one and the list has room: at most count of them. info is an initialised record.
// false when the list's room ended the reading.
bool add_visited_attributes(GCO_Data* slots, int gco_id, tag_t object, UF_ATTR_iterator_s* it,
                            UF_ATTR_info_s* info, int count);

// What reading an object's user attributes into a slot gave.
struct Object_Attributes_Read {
    int status = 0;   // -1 when NX could not count them
    int rows = 0;     // rows added to the slot's list
    bool room = true; // false when the list's room ended the reading
};
// Every user attribute of the object as a row of the slot (with_unset: those without a value
// too). An iterator or info record NX refuses reads nothing and is no failure.
Object_Attributes_Read read_object_attributes(GCO_Data* slots, int gco_id, tag_t object,
                                              bool with_unset);
