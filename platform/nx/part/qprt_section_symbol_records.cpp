// A lightweight section's clip, cutting plane symbol and listing label in the part file.
#include "platform/nx/part/qprt_section_symbol_records.h"

#include "platform/nx/core/section_symbol.h"
#include "platform/nx/nx_types.h"

namespace nx::qprt {
namespace {

// Fills only the reals of the value, with a single entry that the reader takes back as reals[0].
Value real(double v)
{
    Value value;
    value.reals.push_back(v);
    return value;
}

Value text(const std::string& t)
{
    Value value;
    value.text = t;
    return value;
}

// A 0 or 1 field as a flag; false with the error for another value.
bool flag(Check& c, const Record& r, const char* key, bool* out)
{
    const long long v = field(r, key).integer;
    if (v != 0 && v != 1) return fail(c, std::string("bad ") + key + " flag");
    *out = v == 1;
    return true;
}

} // namespace

void add_section_symbol_record(std::string* out, const Object& o)
{
    // A symbol at its defaults gets no record, so a file without one leaves the section's symbol
    // as the object was created.
    if (o.type != NX_lightweight_section_type || is_default_section_symbol(o.section_symbol))
        return;
    const Section_Symbol& s = o.section_symbol;
    add_record(out, Kind::lwsection_symbol,
               {integer(o.id), integer(s.show_clip ? 1 : 0), integer(s.displayed ? 1 : 0),
                text(s.text), real(s.text_size), integer(s.text_font), real(s.arrow_length),
                integer(s.arrow_direction), integer(s.two_arrows ? 1 : 0), integer(s.listing)});
}

bool check_section_symbol_record(Check& c, const Record& r)
{
    Object* o = owner_of_type(c, r, NX_lightweight_section_type, "lightweight section");
    if (o == nullptr) return false;
    // insert reports false for an id already in the set, so a second record is refused even if the
    // first held nothing but default values.
    if (!c.section_symbols.insert(o->id).second)
        return fail(c, "a second lwsection_symbol of the section");
    // The values are gathered in a local symbol and reach the object only after all checks, so a
    // refused record does not leave it half changed.
    Section_Symbol s;
    if (!flag(c, r, "clip", &s.show_clip) || !flag(c, r, "displayed", &s.displayed) ||
        !flag(c, r, "two_arrows", &s.two_arrows))
        return false;
    // Integers as read lie within 32 bits.
    s.text_font = integer_field(r, "font");
    s.arrow_direction = integer_field(r, "direction");
    s.listing = integer_field(r, "listing");
    s.text = field(r, "text").text;
    s.text_size = field(r, "size").reals[0];
    s.arrow_length = field(r, "arrow_length").reals[0];
    // The rules are tested once on the complete symbol. The flags were already limited to 0 or 1
    // above, which is why the message does not mention them.
    if (!valid_section_symbol(s))
        return fail(c, "the section's symbol values break their rules (text at most 1024 "
                       "characters, size and arrow length above 0, font 0 or more, direction "
                       "0-1, listing 0-2)");
    o->section_symbol = s;
    return true;
}

} // namespace nx::qprt
