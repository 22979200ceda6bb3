// The part file's drawing and view display records: written from an object, checked as read.
#pragma once

#include "platform/nx/part/qprt_check.h"

#include <functional>
#include <map>
#include <string>

namespace nx::qprt {

// An object's drawing record with its sheet, a model view's view display record where its
// settings differ from a new view's, a member view's placement and section.
void add_drawing_records(std::string* out, Store& store, const Object& o);
// A drafting object's records: its pieces, plane and strings when made from loose pieces, a
// dimension's inspection display, the preferences it keeps (nothing for another object).
void add_drafting_records(std::string* out, Store& store, const Object& o);
// An associative dimension's, ordinate origin's or margin's records: its plane, origin and user
// text, its association records (objects and views by id_of: 0 when not written), appended
// texts, ordinate data (nothing for another object).
void add_dimension_records(std::string* out, const Object& o,
                           const std::function<long long(tag_t)>& id_of);
// A label's or GD&T symbol's record: its plane, rows, origin, leader and association (objects
// and views by id_of: 0 when not written); nothing for another object.
void add_label_records(std::string* out, const Object& o,
                       const std::function<long long(tag_t)>& id_of);
// A crosshatch's record: its drawing, view and boundary curves (by id_of: 0 when not written),
// counts and preferences; nothing for another object.
void add_crosshatch_record(std::string* out, const Object& o,
                           const std::function<long long(tag_t)>& id_of);
// At commit: the file ids of a dimension's or margin's associations, origin, margin and
// reference made tags, those of a label's association and of a crosshatch's curves and view.
void resolve_dimension_links(Object& placed, std::map<int, tag_t>& tag_of_id);
// A drawing, view display, assorted parts, assorted string, inspection, note plane, Kanji note,
// label, GD&T symbol or crosshatch record; false with the error.
bool check_drawing_record(Check& c, const Record& r);
// Once every record is read: the drawing has a name no other drawing has; an assorted parts
// object's drawing is one and it has a string for each text. False with the error.
// An associative dimension's records: their references and counts. False with the error.
bool late_drawing(Check& c, const Record& r);

} // namespace nx::qprt
