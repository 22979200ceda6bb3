// NXObject's user attributes as the class interface lists them: the function interface's, in the
// order set, then the boolean ones only this interface sets (kept beside them, saved).
#include "platform/nx/core/session.h"
#include "platform/nx/core/store.h"
#include "platform/nx/cpp/method_frame.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace NXOpen {

using namespace frame;

namespace {

// A type with no case here becomes the null type, so the attribute is still listed instead of
// being dropped.
NXObject::AttributeType class_type(int type)
{
    switch (type) {
    case UF_ATTR_integer: return NXObject::AttributeTypeInteger;
    case UF_ATTR_real: return NXObject::AttributeTypeReal;
    case UF_ATTR_time: return NXObject::AttributeTypeTime;
    case UF_ATTR_string: return NXObject::AttributeTypeString;
    case UF_ATTR_reference: return NXObject::AttributeTypeReference;
    default: return NXObject::AttributeTypeNull;
    }
}

// The integer and real values are copied whatever the type, so a reader must go by Type to know
// which one counts. The string is filled only for string, reference and time attributes.
NXObject::AttributeInformation information_of(const nx::Attribute& a)
{
    NXObject::AttributeInformation info;
    info.Type = class_type(a.type);
    info.Title = a.title;
    info.Locked = a.locked;
    info.ArrayIndex = a.index;
    info.IntegerValue = a.integer;
    info.RealValue = a.real;
    if (a.type == UF_ATTR_string || a.type == UF_ATTR_reference) info.StringValue = a.text;
    // A time's two integers are joined by a comma: 12 and 30 give "12,30".
    if (a.type == UF_ATTR_time)
        info.StringValue = std::to_string(a.time[0]) + "," + std::to_string(a.time[1]);
    return info;
}

} // namespace

// The two lists are joined without comparing titles, so a title present in both appears twice,
// with the boolean entry later. Boolean entries fill only type, title and value; the other fields
// keep their defaults.
std::vector<NXObject::AttributeInformation> NXObject::GetUserAttributes()
{
    nx::Call c("NXOpen::NXObject::GetUserAttributes");
    c.in_tag("object", Tag());
    enter(c);
    const nx::Object* o = nx::alive_object(nx::session()->store, Tag());
    // Relies on check throwing for a nonzero status, as the object is dereferenced right after.
    if (o == nullptr) check(c, NX_status_bad_tag);
    std::vector<AttributeInformation> list;
    for (const nx::Attribute& a : o->attributes) list.push_back(information_of(a));
    for (const auto& [title, value] : o->boolean_attributes) {
        AttributeInformation info;
        info.Type = AttributeTypeBoolean;
        info.Title = title;
        info.BooleanValue = value;
        list.push_back(info);
    }
    c.out("count", static_cast<int>(list.size()));
    check(c, 0);
    return list;
}

void NXObject::SetBooleanUserAttribute(const std::string& title, bool value)
{
    nx::Call c("NXOpen::NXObject::SetBooleanUserAttribute");
    c.in_tag("object", Tag()).in_text("title", title.c_str()).in("value", value ? 1 : 0);
    enter(c);
    nx::Store& store = nx::session()->store;
    nx::Object* o = nx::alive_object(store, Tag());
    if (o == nullptr) check(c, NX_status_bad_tag);
    // The length is counted in bytes, and a title of exactly NX_ATTR_TITLE_MAX is accepted. An
    // embedded NUL is refused, since C string readers would see a shorter title.
    if (title.empty() || title.size() > static_cast<size_t>(NX_ATTR_TITLE_MAX) ||
        title.find('\0') != std::string::npos)
        check(c, NX_status_bad_value);
    auto& list = o->boolean_attributes;
    const auto it = std::find_if(list.begin(), list.end(),
                                 [&](const auto& entry) { return entry.first == title; });
    // A known title is updated in place and keeps its position, so the listing order is that of
    // the first setting.
    if (it == list.end())
        list.emplace_back(title, value);
    else
        it->second = value;
    // Reached only after the checks, so a refused call does not mark anything; setting the same
    // value again still does.
    nx::mark_modified(store, *o);
    check(c, 0);
}

} // namespace NXOpen
