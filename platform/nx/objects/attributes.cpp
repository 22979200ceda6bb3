// UF_ATTR_*: the user attributes of objects and parts, in the order they were set.
#include "platform/nx/core/call.h"
#include "platform/nx/core/memory.h"
#include "platform/nx/core/rules.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/objects/access.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <string>

using namespace nx;

namespace {

// Stores attributes on objects and reads them back in several shapes. Each typed setter packs its
// value into an Attribute and passes it to set, which journals the request, finds the object, lets
// set_attribute apply the rule and marks the object modified. value_text gives the value's form
// for that journal line. The readers split by ownership: the nx_ calls lend pointers into the
// stored texts, while UF_ATTR_ask_part_attrs hands out one allocated block.
std::string value_text(const Attribute& a)
{
    char buffer[48];
    switch (a.type) {
    case UF_ATTR_integer: return std::to_string(a.integer);
    // Seventeen significant digits are enough to give any double back exactly when read again; 0.1
    // is written as 0.10000000000000001. The longest such text is about 24 characters, well within
    // the buffer.
    case UF_ATTR_real: std::snprintf(buffer, sizeof buffer, "%.17g", a.real); return buffer;
    case UF_ATTR_time: return std::to_string(a.time[0]) + "," + std::to_string(a.time[1]);
    case UF_ATTR_string:
    case UF_ATTR_reference: return quoted(a.text.c_str());
    default: return "null";
    }
}

// The frame every setter shares: the journal line, the object, the rule, the change.
int set(const char* name, tag_t tag, const char* title, const Attribute& attribute)
{
    // The journal line is begun before any argument is refused, so the inputs of a refused call
    // are noted too.
    Call c(name);
    c.in_tag("object", tag).in_text("title", title).in("index", attribute.index);
    c.in("type", attribute.type);
    c.in_raw("value", value_text(attribute));
    if (!c.proceed()) return c.status();
    if (title == nullptr) return c.finish(NX_status_null_argument);
    int status = 0;
    Object* object = alive(tag, &status);
    if (object == nullptr) return c.finish(status);
    Attribute a = attribute;
    // The title is copied in only after the null check above, since a std::string can't be made
    // from a null pointer.
    a.title = title;
    status = set_attribute(&object->attributes, a);
    // A change the rule refuses doesn't mark the object modified.
    if (status == 0) mark_modified(store(), *object);
    return c.finish(status);
}

// The other value fields keep their defaults; the setter then fills the one that belongs to the
// type.
Attribute of_type(int type, int index)
{
    Attribute a;
    a.type = type;
    a.index = index;
    return a;
}

} // namespace

int UF_ATTR_set_integer_user_attribute(tag_t tag, const char* title, int index, int value, logical)
{
    Attribute a = of_type(UF_ATTR_integer, index);
    a.integer = value;
    return set("UF_ATTR_set_integer_user_attribute", tag, title, a);
}

int UF_ATTR_set_real_user_attribute(tag_t tag, const char* title, int index, double value, logical)
{
    Attribute a = of_type(UF_ATTR_real, index);
    a.real = value;
    return set("UF_ATTR_set_real_user_attribute", tag, title, a);
}

int UF_ATTR_set_string_user_attribute(tag_t tag, const char* title, int index, const char* value,
                                      logical)
{
    // Caught here because a.text can't take a null pointer. As set is never reached, this branch
    // opens its own Call under the same name, so the refusal is still a finished call with its
    // inputs noted. The reference and time setters do the same.
    if (value == nullptr) {
        Call c("UF_ATTR_set_string_user_attribute");
        c.in_tag("object", tag).in_text("title", title).in("index", index).in_text("value", value);
        return c.proceed() ? c.finish(NX_status_null_argument) : c.status();
    }
    Attribute a = of_type(UF_ATTR_string, index);
    a.text = value;
    return set("UF_ATTR_set_string_user_attribute", tag, title, a);
}

int UF_ATTR_set_null_user_attribute(tag_t tag, const char* title, int index, logical)
{
    return set("UF_ATTR_set_null_user_attribute", tag, title, of_type(UF_ATTR_null, index));
}

// Sets a single value, never an array entry, from the caller's tagged value. Only the member that
// value.type names is read, as the others may hold nothing meaningful.
int UF_ATTR_assign(tag_t tag, const char* title, UF_ATTR_value_t value)
{
    Attribute a = of_type(value.type, UF_ATTR_NOT_ARRAY);
    switch (value.type) {
    case UF_ATTR_integer: a.integer = value.value.integer; break;
    case UF_ATTR_real: a.real = value.value.real; break;
    case UF_ATTR_time:
        a.time[0] = value.value.time[0];
        a.time[1] = value.value.time[1];
        break;
    case UF_ATTR_string:
    case UF_ATTR_reference:
        if (value.value.string == nullptr)
            a.type = 0; // refused by the rule: no text
        else
            a.text = value.value.string;
        break;
    // Other types carry no value to copy and go on to set with their type as given.
    default: break;
    }
    return set("UF_ATTR_assign", tag, title, a);
}

// Gives the type of the first attribute with the title that fits the type asked, whatever its
// array index. Finding none isn't an error: the status is 0 and *title_type is 0. With NX_ATTR_any
// and a title stored first as an integer and later as a string, the answer is UF_ATTR_integer.
int UF_ATTR_find_attribute(tag_t tag, int type, const char* title, int* title_type)
{
    Call c("UF_ATTR_find_attribute");
    c.in_tag("object", tag).in("type", type).in_text("title", title);
    if (!c.proceed()) return c.status();
    if (title == nullptr || title_type == nullptr) return c.finish(NX_status_null_argument);
    if ((type < UF_ATTR_integer || type > UF_ATTR_string) && type != NX_ATTR_any &&
        type != UF_ATTR_reference)
        return c.finish(NX_status_bad_value);
    int status = 0;
    const Object* object = alive(tag, &status);
    if (object == nullptr) return c.finish(status);
    *title_type = 0;
    for (const Attribute& a : object->attributes) {
        if (a.title != title || (type != NX_ATTR_any && a.type != type)) continue;
        *title_type = a.type;
        break;
    }
    c.out("title_type", *title_type);
    return c.finish(0);
}

// Makes no Call, so the request leaves no journal line. *count is written only when the object is
// alive.
int nx_attribute_count(tag_t tag, int* count)
{
    // Tested first because store() goes through session() without a check of its own, and alive
    // needs the store.
    if (session() == nullptr) return NX_status_not_initialized;
    if (count == nullptr) return NX_status_null_argument;
    int status = 0;
    const Object* object = alive(tag, &status);
    if (object != nullptr) *count = static_cast<int>(object->attributes.size());
    return status;
}

// Positions run from 0 to the count less 1, in the order of the stored list. The view borrows: its
// title and string point into the object's attribute, so they hold only until that attribute is
// changed or removed, and the caller must neither write to them nor free them.
int nx_attribute_at(tag_t tag, int position, Nx_Attribute_View* view)
{
    if (session() == nullptr) return NX_status_not_initialized;
    if (view == nullptr) return NX_status_null_argument;
    int status = 0;
    const Object* object = alive(tag, &status);
    if (object == nullptr) return status;
    if (position < 0 || position >= static_cast<int>(object->attributes.size()))
        return NX_status_bad_index;
    const Attribute& a = object->attributes[static_cast<size_t>(position)];
    *view = Nx_Attribute_View{a.title.c_str(), a.type, a.index, {}};
    view->value.type = a.type;
    if (a.type == UF_ATTR_integer) view->value.value.integer = a.integer;
    if (a.type == UF_ATTR_real) view->value.value.real = a.real;
    if (a.type == UF_ATTR_time) {
        view->value.value.time[0] = a.time[0];
        view->value.value.time[1] = a.time[1];
    }
    if (a.type == UF_ATTR_string || a.type == UF_ATTR_reference)
        view->value.value.string = const_cast<char*>(a.text.c_str());
    return 0;
}

namespace {

// The entries and, after them in the same block, the texts of the string values.
UF_ATTR_part_attr_p_t part_attribute_block(const Attribute_List& list)
{
    // The first pass adds up the text bytes with their closing zeros so that one allocation holds
    // everything. A string "ab" beside an integer needs two entries plus 3 bytes.
    size_t texts = 0;
    for (const Attribute& a : list)
        if (a.type == UF_ATTR_string || a.type == UF_ATTR_reference) texts += a.text.size() + 1;
    const size_t head = list.size() * sizeof(UF_ATTR_part_attr_s);
    // One block means one release frees entries and texts together; the strings inside must not be
    // freed singly.
    void* block = allocate(head + texts);
    if (block == nullptr) return nullptr;
    auto* entries = static_cast<UF_ATTR_part_attr_p_t>(block);
    // The texts come after the entries because characters need no alignment, while the entries do
    // and so stand at the start of the block.
    char* text = static_cast<char*>(block) + head;
    for (size_t i = 0; i < list.size(); ++i) {
        const Attribute& a = list[i];
        // The allocated memory is raw, so each entry is constructed in place before its fields are
        // set.
        UF_ATTR_part_attr_s* e = new (&entries[i]) UF_ATTR_part_attr_s();
        std::memcpy(e->title, a.title.c_str(), a.title.size() + 1);
        e->value.type = a.type;
        if (a.type == UF_ATTR_integer) e->value.value.integer = a.integer;
        if (a.type == UF_ATTR_real) e->value.value.real = a.real;
        if (a.type == UF_ATTR_time) {
            e->value.value.time[0] = a.time[0];
            e->value.value.time[1] = a.time[1];
        }
        if (a.type == UF_ATTR_string || a.type == UF_ATTR_reference) {
            std::memcpy(text, a.text.c_str(), a.text.size() + 1);
            e->value.value.string = text;
            // Moves past the text and its closing zero. This sum must match the one in the first
            // pass, or the copies would run past the block.
            text += a.text.size() + 1;
        }
    }
    return entries;
}

} // namespace

int UF_ATTR_ask_part_attrs(tag_t part, int* count, UF_ATTR_part_attr_p_t* attributes)
{
    Call c("UF_ATTR_ask_part_attrs");
    c.in_tag("part", part);
    if (!c.proceed()) return c.status();
    if (count == nullptr || attributes == nullptr) return c.finish(NX_status_null_argument);
    *count = 0;
    *attributes = nullptr;
    // A part's own, and those of the components of an assembly: its instances and part
    // occurrences.
    int status = 0;
    // Looked up before the type is tested, so a dead tag gives NX_status_bad_tag and a living
    // object of another kind NX_status_not_part.
    const Object* object = alive(part, &status);
    if (object == nullptr) return c.finish(status);
    if (object->type != NX_part_type && object->type != NX_instance_type &&
        object->type != UF_component_type)
        return c.finish(NX_status_not_part);
    // An object without attributes gives count 0 and a null pointer with status 0, and nothing to
    // free. The count is set only after the block is made, so running out of memory leaves 0 and
    // null.
    if (!object->attributes.empty()) {
        *attributes = part_attribute_block(object->attributes);
        if (*attributes == nullptr) return c.finish(NX_status_no_memory);
    }
    *count = static_cast<int>(object->attributes.size());
    c.out("count", *count);
    return c.finish(0);
}

// Also the last step of UF_ATTR_set_string_time_user_attribute, which passes the two numbers it
// has parsed. They are stored as they come; nothing here checks them as a date or a time.
int UF_ATTR_set_time_user_attribute(tag_t tag, const char* title, int index, const int date_time[2],
                                    logical)
{
    if (date_time == nullptr) {
        Call c("UF_ATTR_set_time_user_attribute");
        c.in_tag("object", tag).in_text("title", title).in("index", index);
        return c.proceed() ? c.finish(NX_status_null_argument) : c.status();
    }
    Attribute a = of_type(UF_ATTR_time, index);
    a.time[0] = date_time[0];
    a.time[1] = date_time[1];
    return set("UF_ATTR_set_time_user_attribute", tag, title, a);
}

int UF_ATTR_set_reference_user_attribute(tag_t tag, const char* title, int index, const char* value,
                                         logical)
{
    if (value == nullptr) {
        Call c("UF_ATTR_set_reference_user_attribute");
        c.in_tag("object", tag).in_text("title", title).in("index", index).in_text("value", value);
        return c.proceed() ? c.finish(NX_status_null_argument) : c.status();
    }
    Attribute a = of_type(UF_ATTR_reference, index);
    a.text = value;
    return set("UF_ATTR_set_reference_user_attribute", tag, title, a);
}
