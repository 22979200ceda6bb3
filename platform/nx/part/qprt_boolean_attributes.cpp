// Boolean user attributes in the part file: written after an object's other attributes, checked
// into their object as read.
#include "platform/nx/part/qprt_check.h"

#include <algorithm>

namespace nx::qprt {

void add_boolean_attribute_records(std::string* out, const Object& o)
{
    // Records follow the order of the list, and the reader appends in file order, so the order
    // survives a save and a load.
    for (const auto& [title, value] : o.boolean_attributes) {
        Value t;
        t.text = title;
        add_record(out, Kind::boolean_attribute, {integer(o.id), t, integer(value ? 1 : 0)});
    }
}

// The attribute is added only after every test has passed, so a refused record leaves its object
// unchanged.
bool check_boolean_attribute(Check& c, const Record& r)
{
    size_t index = 0;
    Object* o = owner(c, r, &index);
    if (o == nullptr) return false;
    const std::string& title = field(r, "title").text;
    const long long value = field(r, "value").integer;
    // The title must be non-empty, within NX_ATTR_TITLE_MAX bytes and free of zero bytes.
    if (!plain_text(title, NX_ATTR_TITLE_MAX)) return fail(c, "bad boolean attribute title");
    if (value != 0 && value != 1) return fail(c, "a boolean attribute's value is 0 or 1");
    auto& list = o->boolean_attributes;
    // Titles are compared byte for byte, so two that differ only in case are two attributes.
    if (std::any_of(list.begin(), list.end(), [&](const auto& a) { return a.first == title; }))
        return fail(c, "boolean attribute \"" + title + "\" given twice");
    list.emplace_back(title, value == 1);
    return true;
}

} // namespace nx::qprt
