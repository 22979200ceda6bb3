// UF_ATTR_* by title and type: whether an object has an attribute, its lock, the number of its
// titles, and a date/time given as text.
#include "platform/nx/core/call.h"
#include "platform/nx/core/rules.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_occurrence_data.h"
#include "platform/nx/objects/access.h"

#include <charconv>
#include <cstring>
#include <set>
#include <string>

using namespace nx;

namespace {

// Answers questions about one attribute picked by title, type and index, changes its lock, counts
// titles, and turns a date/time text into a time attribute. The calls for a single attribute go
// through asked, which settles the refusals, and then find_attribute, which scans the object's
// list from the front. The title count walks the list itself. A time text is parsed first and then
// handed to the ordinary time setter, so both forms are stored by one route.
bool valid_query_type(int type)
{
    return (type >= UF_ATTR_integer && type <= UF_ATTR_string) || type == UF_ATTR_reference;
}

// The index asked: the single value, or for UF_ATTR_NOT_ARRAY also the first entry of an array.
bool index_matches(const Attribute& a, int index)
{
    return a.index == index || index == UF_ATTR_NOT_ARRAY;
}

// The pointer leads into the object's own list and holds only until that list changes. With
// entries 0 and 1 of title "A" stored in that order, index 1 gives the second, while
// UF_ATTR_NOT_ARRAY gives entry 0 because the scan meets it first.
Attribute* find_attribute(Object& object, const char* title, int type, int index)
{
    for (Attribute& a : object.attributes)
        if (a.title == title && a.type == type && index_matches(a, index)) return &a;
    return nullptr;
}

// The call's shared checks: the object alive, a title, a type the calls know, an index that is
// UF_ATTR_NOT_ARRAY or an entry's. Null with the call finished.
Object* asked(Call& c, tag_t tag, const char* title, int type, int index, const void* out)
{
    // The comma finishes the call with its status and then yields null, so callers only return
    // c.status(). The title must be tested before find_attribute compares it with a std::string,
    // which a null pointer would break.
    if (title == nullptr || out == nullptr) return c.finish(NX_status_null_argument), nullptr;
    if (!valid_query_type(type) || (index < 0 && index != UF_ATTR_NOT_ARRAY))
        return c.finish(NX_status_bad_value), nullptr;
    int status = 0;
    Object* object = alive(tag, &status);
    if (object == nullptr) c.finish(status);
    return object;
}

// "<date> <time>": two whole numbers separated by one blank.
bool parse_time_text(const char* text, int out[2])
{
    const char* end = text + std::strlen(text);
    const char* blank = std::strchr(text, ' ');
    if (blank == nullptr) return false;
    // from_chars skips no blanks and takes no plus sign, so "20240131 93000" gives 20240131 and
    // 93000, while "1  2" fails at its second blank. Each number must also end exactly at its
    // limit, which refuses "12x 5", and a number too large for int is an error.
    const auto [d_end, d_error] = std::from_chars(text, blank, out[0]);
    const auto [t_end, t_error] = std::from_chars(blank + 1, end, out[1]);
    return d_error == std::errc() && d_end == blank && blank > text && t_error == std::errc() &&
           t_end == end && end > blank + 1;
}

} // namespace

int UF_ATTR_has_user_attribute_with_title_and_type(tag_t tag, const char* title, int type,
                                                   int index, logical* has_attribute)
{
    Call c("UF_ATTR_has_user_attribute_with_title_and_type");
    c.in_tag("object", tag).in_text("title", title).in("type", type).in("index", index);
    if (!c.proceed()) return c.status();
    // Cleared before the checks, so a call refused by them leaves 0 and not an old answer.
    if (has_attribute != nullptr) *has_attribute = 0;
    Object* object = asked(c, tag, title, type, index, has_attribute);
    if (object == nullptr) return c.status();
    *has_attribute = find_attribute(*object, title, type, index) != nullptr ? 1 : 0;
    c.out("has_attribute", *has_attribute);
    return c.finish(0);
}

int UF_ATTR_get_user_attribute_lock_with_title_and_type(tag_t tag, const char* title, int type,
                                                        int index, logical* locked)
{
    Call c("UF_ATTR_get_user_attribute_lock_with_title_and_type");
    c.in_tag("object", tag).in_text("title", title).in("type", type).in("index", index);
    if (!c.proceed()) return c.status();
    if (locked != nullptr) *locked = 0;
    Object* object = asked(c, tag, title, type, index, locked);
    if (object == nullptr) return c.status();
    // An attribute that isn't there reads as unlocked with status 0; the setter below gives
    // NX_status_not_found for the same case.
    const Attribute* a = find_attribute(*object, title, type, index);
    *locked = a != nullptr && a->locked ? 1 : 0;
    c.out("locked", *locked);
    return c.finish(0);
}

int UF_ATTR_set_user_attribute_lock(tag_t tag, const char* title, int type, int index, logical lock)
{
    Call c("UF_ATTR_set_user_attribute_lock");
    c.in_tag("object", tag).in_text("title", title).in("type", type).in("index", index);
    c.in("lock", lock);
    if (!c.proceed()) return c.status();
    // This call has no output to test, so the title is passed in its place and the null check
    // covers the title alone.
    Object* object = asked(c, tag, title, type, index, title);
    if (object == nullptr) return c.status();
    Attribute* a = find_attribute(*object, title, type, index);
    if (a == nullptr) return c.finish(NX_status_not_found);
    a->locked = lock != 0;
    mark_modified(store(), *object);
    return c.finish(0);
}

int UF_ATTR_count_user_attribute_titles(tag_t tag, const UF_ATTR_iterator_s* iterator, int* count)
{
    Call c("UF_ATTR_count_user_attribute_titles");
    c.in_tag("object", tag);
    if (!c.proceed()) return c.status();
    if (iterator == nullptr || count == nullptr) return c.finish(NX_status_null_argument);
    int status = 0;
    const Object* object = alive(tag, &status);
    if (object == nullptr) return c.finish(status);
    // The set merges equal titles: three entries of an array "A" and a single "B" count as 2. The
    // same title under two types counts once as well.
    std::set<std::string> titles;
    for (const Attribute& a : object->attributes)
        if (a.type != UF_ATTR_null || iterator->unset != 0) titles.insert(a.title);
    *count = static_cast<int>(titles.size());
    c.out("count", *count);
    return c.finish(0);
}

int UF_ATTR_set_string_time_user_attribute(tag_t tag, const char* title, int index,
                                           const char* value, logical update)
{
    int date_time[2] = {0, 0};
    // The text is judged before any Call exists. Only a refused text opens one here; a good text
    // is left to the time setter, which opens its own, so the request isn't entered twice.
    if (value == nullptr || !parse_time_text(value, date_time)) {
        Call c("UF_ATTR_set_string_time_user_attribute");
        c.in_tag("object", tag).in_text("title", title).in("index", index).in_text("value", value);
        if (!c.proceed()) return c.status();
        return c.finish(value == nullptr ? NX_status_null_argument : NX_status_bad_value);
    }
    return UF_ATTR_set_time_user_attribute(tag, title, index, date_time, update);
}
