// Lists: CRLIST PTINLI PTTGLI GTINLI GTTGLI GTRLLI COLIST CCLIST.
#include "platform/kernel/core/access.h"
#include "platform/kernel/core/call.h"
#include "platform/kernel/kernel_ki.h"

using namespace kernel;

namespace {

bool valid_list_type(int type)
{
    return type == KI_list_integers || type == KI_list_reals || type == KI_list_tags ||
           type == KI_list_strings;
}

// The type picks the vector that is counted. Integer and tag lists share ints, so the default case
// serves them both.
long list_length(const List& l)
{
    switch (l.type) {
    case KI_list_reals: return static_cast<long>(l.reals.size());
    case KI_list_strings: return static_cast<long>(l.strings.size());
    default: return static_cast<long>(l.ints.size());
    }
}

// A read of count items from position must stay inside 1..length.
int check_read(const List& l, int position, int count)
{
    if (count < 0) return KI_bad_argument;
    // Positions are 1-based, so position - 1 items lie before the read. In a list of 5, position 4
    // with count 2 gives 3 + 2 = 5 and passes, while count 3 gives 6 and is refused. A count of 0
    // passes even at length + 1.
    if (position < 1 || static_cast<long>(position) - 1 + count > list_length(l))
        return KI_outside_list;
    return 0;
}

// Writes count integer items from position (1..length+1), growing the list.
int put_items(int tag, int type, int position, int count, const int* values)
{
    const List* l = nullptr;
    if (int code = need_list(tag, type, &l)) return code;
    // The checks come before edit_entity, so a refused write leaves the list as it was.
    if (count < 0 || count > max_items) return KI_bad_argument;
    // One past the end is allowed and appends. A position beyond that would leave a gap of items
    // that no caller wrote.
    if (position < 1 || position > list_length(*l) + 1) return KI_outside_list;
    auto& items = edit_entity(tag)->list().ints;
    const size_t end = static_cast<size_t>(position - 1) + static_cast<size_t>(count);
    // Writing 4 items at position 3 of a list of 3 gives end = 2 + 4 = 6: the list grows to 6 and
    // its old third item is replaced. A write that ends inside the list keeps the items behind it.
    if (items.size() < end) items.resize(end);
    for (int i = 0; i < count; ++i) items[static_cast<size_t>(position - 1 + i)] = values[i];
    return 0;
}

// The whole range is checked before the first item is copied, so a refused read leaves values
// untouched. The caller's array must have room for count items.
int get_items(int tag, int type, int position, int count, int* values)
{
    const List* l = nullptr;
    if (int code = need_list(tag, type, &l)) return code;
    if (int code = check_read(*l, position, count)) return code;
    for (int i = 0; i < count; ++i) values[i] = l->ints[static_cast<size_t>(position - 1 + i)];
    return 0;
}

// The body shared by PTINLI and PTTGLI, which differ only in their name and in the list type that
// need_list demands.
void put_call(const char* name, const int* list, const int* position, const int* count,
              const int* values, int* ifail, int type)
{
    Call c(name, ifail);
    if (!c.check(list, position, count)) return;
    // The pointer to count has been checked by now and may be read. With nothing to write, values
    // may be null.
    if (*count > 0 && !c.check(values)) return;
    c.in("list", *list).in("position", *position).in("count", *count);
    // A negative count is recorded as zero items, so the array is not read here. put_items then
    // refuses it with KI_bad_argument.
    c.in("values", values, *count > 0 ? *count : 0);
    if (!c.proceed()) return;
    c.run([&]() -> int { return put_items(*list, type, *position, *count, values); });
}

void get_call(const char* name, const int* list, const int* position, const int* count, int* values,
              int* ifail, int type)
{
    Call c(name, ifail);
    if (!c.check(list, position, count)) return;
    if (*count > 0 && !c.check(values)) return;
    c.in("list", *list).in("position", *position).in("count", *count);
    if (!c.proceed()) return;
    c.run([&]() -> int { return get_items(*list, type, *position, *count, values); });
    c.out("values", values, *count > 0 ? *count : 0);
}

} // namespace

void CRLIST(const int* type, int* list, int* ifail)
{
    Call c("CRLIST", ifail);
    if (!c.check(type, list)) return;
    c.in("type", *type);
    if (!c.proceed()) return;
    c.run([&]() -> int {
        // The type is tested inside run, so a bad one becomes the call's error code and no list is
        // made.
        if (!valid_list_type(*type)) return KI_bad_argument;
        *list = make_list(*type);
        return 0;
    });
    c.out("list", *list);
}

void PTINLI(const int* list, const int* position, const int* count, const int* values, int* ifail)
{
    put_call("PTINLI", list, position, count, values, ifail, KI_list_integers);
}

void PTTGLI(const int* list, const int* position, const int* count, const int* tags, int* ifail)
{
    put_call("PTTGLI", list, position, count, tags, ifail, KI_list_tags);
}

void GTINLI(const int* list, const int* position, const int* count, int* values, int* ifail)
{
    get_call("GTINLI", list, position, count, values, ifail, KI_list_integers);
}

void GTTGLI(const int* list, const int* position, const int* count, int* tags, int* ifail)
{
    get_call("GTTGLI", list, position, count, tags, ifail, KI_list_tags);
}

// Takes the same steps as get_call, but copies doubles out of reals, which get_items does not
// handle.
void GTRLLI(const int* list, const int* position, const int* count, double* values, int* ifail)
{
    Call c("GTRLLI", ifail);
    if (!c.check(list, position, count)) return;
    if (*count > 0 && !c.check(values)) return;
    c.in("list", *list).in("position", *position).in("count", *count);
    if (!c.proceed()) return;
    c.run([&]() -> int {
        const List* l = nullptr;
        if (int code = need_list(*list, KI_list_reals, &l)) return code;
        if (int code = check_read(*l, *position, *count)) return code;
        for (int i = 0; i < *count; ++i)
            values[i] = l->reals[static_cast<size_t>(*position - 1 + i)];
        return 0;
    });
    c.out("values", values, *count > 0 ? *count : 0);
}

void COLIST(const int* list, int* count, int* ifail)
{
    Call c("COLIST", ifail);
    if (!c.check(list, count)) return;
    c.in("list", *list);
    if (!c.proceed()) return;
    c.run([&]() -> int {
        // Lists of every type are accepted, hence find_list and not need_list. When there is no
        // such list, check_tag supplies the code to answer.
        const List* l = find_list(*list);
        if (l == nullptr) return check_tag(*list, KI_class_list);
        *count = static_cast<int>(list_length(*l));
        return 0;
    });
    c.out("count", *count);
}

void CCLIST(const int* list, const int* other, int* ifail)
{
    Call c("CCLIST", ifail);
    if (!c.check(list, other)) return;
    c.in("list", *list).in("other", *other);
    if (!c.proceed()) return;
    c.run([&]() -> int {
        const List* first = find_list(*list);
        if (first == nullptr) return check_tag(*list, KI_class_list);
        const List* second = nullptr;
        // The second list must have the type of the first, so items of different types are not
        // mixed.
        if (int code = need_list(*other, first->type, &second)) return code;
        // Inserting a vector's own range into itself is not allowed, as growth may move the items
        // being read. Through the copy, a list 1, 2 joined to itself becomes 1, 2, 1, 2.
        const List copy = *second; // the same list may be both
        List& target = edit_entity(*list)->list();
        // All three vectors are appended, so no switch on the type is needed to find the one that
        // holds the items.
        target.ints.insert(target.ints.end(), copy.ints.begin(), copy.ints.end());
        target.reals.insert(target.reals.end(), copy.reals.begin(), copy.reals.end());
        target.strings.insert(target.strings.end(), copy.strings.begin(), copy.strings.end());
        return 0;
    });
}
