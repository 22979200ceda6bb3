// Title-block attributes of drawing parts: the notes of a drawing's sheet view that the entity
// attribute writer marked "AUTOANN" (its value the title they stand for) become string
// attributes of the master and, collected, of the drawing part; the notes leave the master. The
// equipment id option adds the equipment and part-number attributes.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/nx/nx_tokens.h"

inline constexpr const char* NX_AUTOANN_TITLE = "AUTOANN";

// One collected attribute, in the order they are assigned to the drawing part. Title and value
// are held whole: a note's text is never cut to a fixed room (the two sizes below are what title
// blocks usually hold; nothing cuts to them).
constexpr int NX_PART_ATTR_TITLE_MAX = 150;
constexpr int NX_PART_ATTR_VALUE_MAX = 400;
struct Part_Attr_Node {
    std::string title;
    std::string value;
};
using Part_Attr_List = std::vector<Part_Attr_Node>;

// A title and its value, as the splits give them.
struct Attr_Pair {
    std::string title;
    std::string value;
};

// The titles given special treatment.
inline constexpr const char* NX_TITLE_SEQUENCE = "JX_CDF_SEQUENCE";
inline constexpr const char* NX_TITLE_REVISION = "JX_CDF_REVISION";
inline constexpr const char* NX_TITLE_STATUS = "JX_CDF_STATUS";
inline constexpr const char* NX_TITLE_SHEET_NO = "JX_CDF_SHEET_NO";
inline constexpr const char* NX_TITLE_DESIGNATION = "JX_CDF_DESG_NLNG";
inline constexpr const char* NX_TITLE_DESIGNATION_2 = "JX_CDF_DESG_SCND";
inline constexpr const char* NX_TITLE_DESIGNATION_3 = "JX_CDF_DESG_ILNG";
// Titles beginning so take line 0 of their note only.
inline constexpr const char* NX_TITLE_DRAWN_PREFIX = "JX_CDF_DR";
inline constexpr const char* NX_TITLE_DRAWN_DATE = "JX_CDF_DR_DATE";
inline constexpr const char* NX_TITLE_CHECKED_DATE = "JX_CDF_CK_DATE";
// The name after a date: drawn, checked, or approved for any other date title.
inline constexpr const char* NX_TITLE_DRAWN_BY = "JX_CDF_DR";
inline constexpr const char* NX_TITLE_CHECKED_BY = "JX_CDF_CK";
inline constexpr const char* NX_TITLE_APPROVED_BY = "JX_CDF_APP";
// A date title's twin that also takes the date.
inline constexpr const char* NX_DATE_TITLE_SUFFIX = "_X";
// The values of the date split's pairs are cut to this many characters.
constexpr size_t NX_DATE_ATTR_VALUE_MAX = 12;
// The equipment id's part attributes.
inline constexpr const char* NX_TITLE_EQUIP_ID = "JX_EXT_EQUIP_ID";
inline constexpr const char* NX_TITLE_DB_PART_NAME = "DB_PART_NAME";
inline constexpr const char* NX_TITLE_DB_PART_NUMBER = "DB_PART_NUMBER";
// A mapping table row of this source name takes no part in finding equivalents.
inline constexpr const char* NX_ATTR_MAP_NOT_AVAILABLE = "Not_available";

// The AUTOANN mapping table's maximum length of the title (0, no limit, for a title it does not
// hold) and its date flag (0 for a title it does not hold).
int ask_attr_max_len(const char* title);
int is_date_attr_title(const char* title);
// The titles sharing the given title's source name, in table order (the title alone when no row
// other than "Not_available" has it).
std::vector<std::string> ask_equivalent_attr_titles(const char* title);

// The note's text lines, in order, into *lines (emptied first). The status of the last NX call.
int read_annotation_text_ug(tag_t note, std::vector<std::string>* lines);
// Up to three pairs: JX_CDF_REVISION, JX_CDF_STATUS, JX_CDF_SEQUENCE, those found.
std::vector<Attr_Pair> split_sequence_attr(const char* value);
// The last blank-separated word of the text (trailing blanks dropped first), cut off the text;
// the whole text when it holds no blank.
std::string split_trailing_word(std::string* text);
// Two or three pairs into *pairs; -1 (no pair) when the value's '<' and '>' do not pair up, else 0.
int split_date_attr(const char* title, const char* value, std::vector<Attr_Pair>* pairs);

// The string attribute assigned to the object (NX failures reported, context "UF_ATTR_assign").
// The NX status.
int assign_string_attr_ug(tag_t object, const char* title, const std::string& value);

// The AUTOANN notes among the first count entities become attributes of master (appended to
// *attrs) and are deleted; the entities kept stay in order and *count drops. A note whose text
// cannot be read or that gave no attribute stays. The status of the last NX call, -1 when memory
// runs out.
int check_for_autoann_ent_props(tag_t master, std::vector<tag_t>* entities, int* count,
                                Part_Attr_List* attrs);
// JX_EXT_EQUIP_ID, DB_PART_NAME, DB_PART_NUMBER and JX_CDF_DOC_NUMBER assigned to master and put
// in front of *attrs (JX_CDF_DOC_NUMBER taken by nodes that have it). The status of the last
// assignment, -1 when memory runs out, 1 when the equipment id cannot be copied.
int set_equip_id_part_attrs(tag_t master, const char* master_partname, const char* equip_id,
                            Part_Attr_List* attrs);
// Every node in order assigned to part (mode NX_PART_ATTRS_ALL). The last assignment's status
// (0 for an empty list); -1, nothing assigned, for another mode.
constexpr int NX_PART_ATTRS_ALL = 0;
int set_part_attrs(tag_t part, const Part_Attr_List& attrs, int mode);
