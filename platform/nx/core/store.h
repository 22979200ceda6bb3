// The session's object store: parts and their objects, each object's record kept from its
// creation until its part closes (a deleted object keeps it, with another status). Tags are
// 32-bit, never given twice in a process; an object's id in its part, with the part file's
// identity, makes its handle, which survives save and reopen.
#pragma once

#include "platform/nx/nx_tokens.h"

#include <cstddef>
#include <map>
#include <string>
#include <vector>

namespace nx {

struct Display {
    int layer = NX_DEFAULT_LAYER;
    int color = NX_DEFAULT_COLOR;
    int blank = UF_OBJ_NOT_BLANKED;
    int font = NX_DEFAULT_FONT;
    int width = NX_WIDTH_NORMAL;
};

struct Attribute {
    std::string title;
    int type = UF_ATTR_null;
    int index = UF_ATTR_NOT_ARRAY;
    int integer = 0;
    double real = 0;
    int time[2] = {0, 0};
    std::string text;
};

using Attribute_List = std::vector<Attribute>;

struct Object {
    tag_t tag = NULL_TAG;
    int type = 0;
    int subtype = 0;
    int status = UF_OBJ_ALIVE;
    tag_t part = NULL_TAG; // the part itself for a part's own object
    int id = 0;            // in its part; 0 for the part
    std::size_t order = 0; // its place in its part's creation order (Part::objects)
    Display display;
    std::string name;
    std::vector<Attribute> attributes;
    std::vector<double> values; // point 3, line 6, matrix 9, csys origin 3
    tag_t reference = NULL_TAG; // csys: its matrix
};

struct Part {
    tag_t tag = NULL_TAG;
    std::string file_name;
    std::string file_id; // the part file's identity, kept by save and reopen
    int units = UF_PART_METRIC;
    double tolerance = 0;
    bool modified = true;
    int next_id = 1;
    std::vector<tag_t> objects; // creation order, deleted ones too
};

struct Store {
    std::map<tag_t, Object> objects;
    std::vector<Part> parts;
    tag_t display_part = NULL_TAG;
    tag_t work_part = NULL_TAG;
};

// A new tag, or NULL_TAG when the process has used them all.
tag_t new_tag();
// The object of the tag, alive or deleted, or null.
Object* find_object(Store& store, tag_t tag);
// The alive object of the tag, or null.
Object* alive_object(Store& store, tag_t tag);
Part* find_part(Store& store, tag_t tag);
Part* find_part_by_name(Store& store, const std::string& file_name);
Part* find_part_by_identity(Store& store, const std::string& file_id);
// A new alive object of the type in the part, its id the part's next; null without tags.
Object* add_object(Store& store, Part& part, int type, int subtype);
void mark_modified(Store& store, const Object& object);
// Removes the part and every object of it; the display and work parts that were it become none.
void remove_part(Store& store, tag_t part);

} // namespace nx
