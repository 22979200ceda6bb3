// The frame every class-interface method shares: its journal line, and a failure (injected or
// its own) thrown as NXException with the status.
#pragma once

#include "platform/nx/core/call.h"
#include "platform/nx/nx_open.h"
#include "platform/nx/objects/access.h"

#include <charconv>
#include <set>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace NXOpen::frame {

// The builders a caller has not destroyed stay the session's (reachable from here, also while
// the process ends) until it does.
inline std::set<const Builder*>& kept_builders()
{
    static auto* kept = new std::set<const Builder*>;
    return *kept;
}

// A scripted exception (a text fault of the method): "<code>/<message>" throws NXException with
// that code and message, any other text a non-NX exception (std::runtime_error) with the text.
[[noreturn]] inline void throw_scripted(nx::Call& c, const std::string& text)
{
    const std::size_t slash = text.find('/');
    int code = 0;
    const char* end = slash == std::string::npos ? nullptr : text.data() + slash;
    const bool nx_one = end != nullptr && slash > 0 &&
                        std::from_chars(text.data(), end, code).ptr == end && code != 0;
    c.out_text("thrown", text.c_str());
    c.finish(nx_one ? code : 0);
    c.write_line();
    if (nx_one) throw NXException::Create(code, text.substr(slash + 1));
    throw std::runtime_error(text);
}

// Writes the journal line and throws when a fault is injected for the method (an ifail as
// NXException with that code; a text as scripted above).
inline void enter(nx::Call& c)
{
    if (!c.proceed()) {
        const int status = c.status();
        c.write_line();
        throw NXException::Create(status);
    }
    const calls::Fault_Entry* f = c.injected();
    if (f != nullptr && f->kind == calls::Fault_Kind::text) throw_scripted(c, f->text);
}

// Finishes the call with the status; a non-zero one is thrown.
inline void check(nx::Call& c, int status)
{
    if (c.finish(status) != 0) throw NXException::Create(status);
}

// The object of the tag as the class T, or null (NULL_TAG, or an object of another class).
template <typename T>
T* object_as(tag_t tag)
{
    return tag == NULL_TAG ? nullptr : dynamic_cast<T*>(NXObjectManager::Get(tag));
}

// A journalled getter's frame: the line with its answer (a double as it is, anything else as an
// int), a fault thrown.
template <typename T>
T answered(const char* name, T value)
{
    nx::Call c(name);
    enter(c);
    if constexpr (std::is_same_v<T, double>)
        c.out("value", value);
    else
        c.out("value", static_cast<int>(value));
    c.finish(0);
    return value;
}

// The object a builder creator is given: alive, of a kind `fits` takes, of the creator's part
// (else thrown: NX_status_null_argument for null, the store's status for a dead tag,
// NX_status_wrong_type, NX_status_bad_value for another part's).
template <typename Fits>
const nx::Object& creator_argument(nx::Call& c, const NXObject* given, tag_t part, Fits fits)
{
    if (given == nullptr) check(c, NX_status_null_argument);
    int status = 0;
    const nx::Object* o = nx::alive(given->Tag(), &status);
    if (o == nullptr) check(c, status);
    if (!fits(*o)) check(c, NX_status_wrong_type);
    if (o->part != part) check(c, NX_status_bad_value);
    return *o;
}
inline bool any_object(const nx::Object&)
{
    return true;
}

// A builder's commit over the one object it was made for: 0 and its tag while it is alive, else
// the store's status.
inline int commit_alive(tag_t tag, tag_t* object)
{
    int status = 0;
    if (nx::alive(tag, &status) == nullptr) return status;
    *object = tag;
    return 0;
}

// A point a builder owns (a coordinate note's tracking point, a region's origin point): no
// object of the part (its tag NULL_TAG), its position as given.
class Held_Point : public Point {
public:
    explicit Held_Point(const double at[3]) : Point(NULL_TAG), at_{at[0], at[1], at[2]} {}
    Point3d Coordinates() const override
    {
        nx::Call c("NXOpen::Point::Coordinates");
        c.in_tag("point", NULL_TAG);
        enter(c);
        const double p[3] = {at_.X, at_.Y, at_.Z};
        c.out("point", p, 3);
        c.finish(0);
        return at_;
    }

private:
    Point3d at_;
};

} // namespace NXOpen::frame
