// UF_ATTR_* reading: an iterator over an object's user attributes in creation order, each given
// as an info record whose texts come from the one allocator.
#include "platform/nx/core/call.h"
#include "platform/nx/core/memory.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/objects/access.h"

#include <cstddef>

using namespace nx;

namespace {

// Steps through an object's attributes by position and hands each out as a record with its own
// copies of the texts. The iterator holds the object's tag, the next position and the unset
// choice; get starts it at position 0, and get_next goes on from where it stands. Both work on a
// copy of the iterator through advance and store it back only on success. The caller owns the
// texts in a filled record and gives them back with UF_ATTR_free_user_attribute_info_strings.
// UF_ATTR_read_value uses the same filling step to fetch one value by title.
bool visited(const UF_ATTR_iterator_s& iterator, const Attribute& a)
{
    return a.type != UF_ATTR_null || iterator.unset != 0;
}

// Decides both when fill_info allocates a text and when the free call releases one, so the two
// must keep using the same test.
bool has_text(int type)
{
    return type == UF_ATTR_string || type == UF_ATTR_reference;
}

// The info of one attribute; false, *info unchanged, when memory runs out.
bool fill_info(const Attribute& a, UF_ATTR_info_s* info)
{
    // Both texts are allocated before the record is touched. If either fails, whatever was
    // obtained is given back and the caller's record stays as it was.
    char* title = allocate_text(a.title);
    char* text = has_text(a.type) ? allocate_text(a.text) : nullptr;
    if (title == nullptr || (has_text(a.type) && text == nullptr)) {
        release(title);
        release(text);
        return false;
    }
    UF_ATTR_info_s out;
    out.title = title;
    out.type = a.type;
    out.value.type = a.type;
    if (a.type == UF_ATTR_integer) out.value.value.integer = a.integer;
    if (a.type == UF_ATTR_real) out.value.value.real = a.real;
    if (a.type == UF_ATTR_time) {
        out.value.value.time[0] = a.time[0];
        out.value.value.time[1] = a.time[1];
    }
    if (text != nullptr) out.value.value.string = text;
    out.array = a.index != UF_ATTR_NOT_ARRAY ? 1 : 0;
    out.index = a.index;
    out.unset = a.type == UF_ATTR_null ? 1 : 0;
    *info = out;
    return true;
}

// The shared step of first and next: from the iterator's position, the next attribute visited.
int advance(Call& c, UF_ATTR_iterator_s* iterator, UF_ATTR_info_s* info, logical* found)
{
    int status = 0;
    const Object* object = alive(iterator->object, &status);
    if (object == nullptr) return c.finish(status);
    const Attribute_List& list = object->attributes;
    // A negative position counts as the end of the list. The position is an index, not a pointer,
    // so a list that grew or shrank between calls is still read within its bounds.
    size_t at = iterator->next < 0 ? list.size() : static_cast<size_t>(iterator->next);
    while (at < list.size() && !visited(*iterator, list[at])) ++at;
    if (at >= list.size()) {
        // The position rests at the end, so asking again gives found 0 again unless attributes
        // were added since. The info record isn't written in this case.
        iterator->next = static_cast<int>(list.size());
        *found = 0;
        c.out("found", 0);
        return c.finish(0);
    }
    // Filled before the position moves on, so a call that ran out of memory can be repeated for
    // the same attribute.
    if (!fill_info(list[at], info)) return c.finish(NX_status_no_memory);
    // With an integer, a null and a string attribute and unset 0, the position goes from 0 to 1
    // after the integer, then past the null to 3 after the string; the next call finds nothing.
    iterator->next = static_cast<int>(at + 1);
    *found = 1;
    c.out("found", 1).out_text("title", info->title).out("type", info->type);
    c.out("index", info->index);
    return c.finish(0);
}

} // namespace

int UF_ATTR_init_user_attribute_iterator(UF_ATTR_iterator_p_t iterator)
{
    Call c("UF_ATTR_init_user_attribute_iterator");
    if (!c.proceed()) return c.status();
    if (iterator == nullptr) return c.finish(NX_status_null_argument);
    *iterator = UF_ATTR_iterator_s{};
    return c.finish(0);
}

// Counts by the same test the iteration uses, so for an unchanged list and the same unset choice
// the count equals the number of records found.
int UF_ATTR_count_user_attributes(tag_t tag, const UF_ATTR_iterator_s* iterator, int* count)
{
    Call c("UF_ATTR_count_user_attributes");
    c.in_tag("object", tag);
    if (iterator != nullptr) c.in("unset", iterator->unset).in("system", iterator->system);
    if (!c.proceed()) return c.status();
    if (iterator == nullptr || count == nullptr) return c.finish(NX_status_null_argument);
    int status = 0;
    const Object* object = alive(tag, &status);
    if (object == nullptr) return c.finish(status);
    int n = 0;
    for (const Attribute& a : object->attributes)
        if (visited(*iterator, a)) ++n;
    *count = n;
    c.out("count", n);
    return c.finish(0);
}

int UF_ATTR_init_user_attribute_info(UF_ATTR_info_p_t info)
{
    Call c("UF_ATTR_init_user_attribute_info");
    if (!c.proceed()) return c.status();
    if (info == nullptr) return c.finish(NX_status_null_argument);
    *info = UF_ATTR_info_s{};
    return c.finish(0);
}

int UF_ATTR_get_user_attribute(tag_t tag, UF_ATTR_iterator_p_t iterator, UF_ATTR_info_p_t info,
                               logical* found)
{
    Call c("UF_ATTR_get_user_attribute");
    c.in_tag("object", tag);
    if (!c.proceed()) return c.status();
    if (iterator == nullptr || info == nullptr || found == nullptr)
        return c.finish(NX_status_null_argument);
    int status = 0;
    if (alive(tag, &status) == nullptr) return c.finish(status);
    // Only the object and position are set afresh; the caller's unset choice is carried over and
    // decides whether null attributes are given.
    UF_ATTR_iterator_s from = *iterator;
    from.object = tag;
    from.next = 0;
    const int result = advance(c, &from, info, found);
    if (result == 0) *iterator = from;
    return result;
}

int UF_ATTR_get_next_user_attribute(UF_ATTR_iterator_p_t iterator, UF_ATTR_info_p_t info,
                                    logical* found)
{
    Call c("UF_ATTR_get_next_user_attribute");
    if (iterator != nullptr) c.in_tag("object", iterator->object).in("next", iterator->next);
    if (!c.proceed()) return c.status();
    if (iterator == nullptr || info == nullptr || found == nullptr)
        return c.finish(NX_status_null_argument);
    // NULL_TAG is what UF_ATTR_free_user_attribute_iterator_strings leaves behind, so an iterator
    // ended that way must go through UF_ATTR_get_user_attribute first.
    if (iterator->object == NULL_TAG) return c.finish(NX_status_bad_value);
    UF_ATTR_iterator_s from = *iterator;
    const int result = advance(c, &from, info, found);
    // On an error the caller's iterator keeps its old position.
    if (result == 0) *iterator = from;
    return result;
}

int UF_ATTR_free_user_attribute_info_strings(UF_ATTR_info_p_t info)
{
    Call c("UF_ATTR_free_user_attribute_info_strings");
    if (!c.proceed()) return c.status();
    if (info == nullptr) return c.finish(NX_status_null_argument);
    release(info->title);
    info->title = nullptr;
    // The string member is looked at only for the two text types, so the record's value.type must
    // be as fill_info left it when the strings are freed. The pointers are cleared afterwards so
    // that none to released text remains.
    if (has_text(info->value.type) && info->value.value.string != nullptr) {
        release(info->value.value.string);
        info->value.value.string = nullptr;
    }
    return c.finish(0);
}

int UF_ATTR_free_user_attribute_iterator_strings(UF_ATTR_iterator_p_t iterator)
{
    Call c("UF_ATTR_free_user_attribute_iterator_strings");
    if (!c.proceed()) return c.status();
    if (iterator == nullptr) return c.finish(NX_status_null_argument);
    // The iterator owns no text here, so ending it means detaching it from its object and going
    // back to position 0. The unset choice stays.
    iterator->object = NULL_TAG;
    iterator->next = 0;
    return c.finish(0);
}

// Gives the first attribute with the title that isn't null and fits the type, whatever its array
// index. When none fits, the status is still 0 and *value is a default-made value, so callers must
// look at its type. A string in the result belongs to the caller.
int UF_ATTR_read_value(tag_t object, const char* title, int type, UF_ATTR_value_t* value)
{
    Call c("UF_ATTR_read_value");
    c.in_tag("object", object).in_text("title", title).in("type", type);
    if (!c.proceed()) return c.status();
    if (title == nullptr || value == nullptr) return c.finish(NX_status_null_argument);
    if ((type < UF_ATTR_integer || type > UF_ATTR_string) && type != NX_ATTR_any &&
        type != UF_ATTR_reference)
        return c.finish(NX_status_bad_value);
    int status = 0;
    const Object* o = alive(object, &status);
    if (o == nullptr) return c.finish(status);
    UF_ATTR_value_t out;
    for (const Attribute& a : o->attributes) {
        if (a.title != title || a.type == UF_ATTR_null || (type != NX_ATTR_any && a.type != type))
            continue;
        UF_ATTR_info_s info;
        if (!fill_info(a, &info)) return c.finish(NX_status_no_memory);
        // fill_info also copies the title, which this call doesn't hand out, so it is released
        // here; the text moves on to the caller in out.
        release(info.title);
        out = info.value;
        break;
    }
    *value = out;
    c.out("type", value->type);
    if (has_text(value->type)) c.out_text("value", value->value.string);
    return c.finish(0);
}
