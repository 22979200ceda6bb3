// Attribute types and attributes: CRATDF ENDFNM CREATT IDATEN OUTATT.
#include "platform/kernel/core/access.h"
#include "platform/kernel/core/call.h"
#include "platform/kernel/kernel_ki.h"

#include <algorithm>

using namespace kernel;

namespace {

// Keeps typed attributes on model entities. A definition fixes a name, a class, the entity classes
// that may own it and the fields its values must fill; an attribute is an entity of its own that
// holds such values and is listed on its owner. Definitions come first, attributes are made
// against them, and can then be found by owner and definition or copied out into lists. Each entry
// point builds a Call, checks pointers, records its inputs and then runs the work in a lambda that
// returns a KI_ code. A definition or attribute is created only once its arguments have passed.
constexpr int max_name = 1000;

// The first test is a numeric range, so it depends on the order of the class constants: a class
// numbered between vertex and body is accepted as an owner without being named here. Fin and
// region are tested by themselves.
bool valid_owner(int cls)
{
    return (cls >= KI_class_vertex && cls <= KI_class_body) || cls == KI_class_fin ||
           cls == KI_class_region;
}

// One keyed list of a type definition into the record.
int read_key(int key, int list, Attrib_Def* def)
{
    // The list must hold integers whichever key it belongs to; a wrong list is refused before the
    // key is looked at.
    const List* l = nullptr;
    if (int code = need_list(list, KI_list_integers, &l)) return code;
    switch (key) {
    case KI_attkey_class:
        // The class is a single value, so an empty list or one of two integers is refused. The
        // other two keys take lists of any length here, and define refuses them if they stay
        // empty.
        if (l->ints.size() != 1) return KI_bad_argument;
        def->attrib_class = l->ints[0];
        return 0;
    case KI_attkey_owners:
        for (int cls : l->ints)
            if (!valid_owner(cls)) return KI_bad_argument;
        def->owners = l->ints;
        return 0;
    case KI_attkey_fields:
        for (int f : l->ints)
            if (f != KI_field_integer && f != KI_field_real && f != KI_field_string)
                return KI_bad_argument;
        // Assigned, not appended: if a key is given twice, the later list replaces the earlier
        // one.
        def->fields = l->ints;
        return 0;
    default: return KI_bad_argument;
    }
}

int define(const char* name, int length, int nkeys, const int* keys, const int* lists,
           int* definition)
{
    if (length < 1 || length > max_name || nkeys < 1 || nkeys > 3) return KI_bad_argument;
    Attrib_Def def;
    def.name.assign(name, static_cast<size_t>(length));
    // The class key is optional and this is its default; owners and fields have no default and
    // must come from the keys.
    def.attrib_class = KI_attclass_simple;
    // Names are unique among definitions. The test comes before the keys are read, so a repeated
    // name gives KI_duplicate_item even when its lists are bad too.
    if (find_attrib_def(def.name) != nullptr) return KI_duplicate_item;
    for (int i = 0; i < nkeys; ++i)
        if (int code = read_key(keys[i], lists[i], &def)) return code;
    // Catches both a key that was left out and a key whose list was empty. With the keys class and
    // owners alone, fields is still empty here and the call fails.
    if (def.owners.empty() || def.fields.empty()) return KI_bad_argument;
    *definition = define_attrib(def);
    return 0;
}

// The values of one attribute, checked against its type's fields.
struct Values {
    std::vector<int> ints;
    std::vector<double> reals;
    std::vector<std::string> strings;
};

int read_values(const Attrib_Def& def, int nints, const int* ints, int nreals, const double* reals,
                int nstrings, const int* lengths, int nchars, const char* chars, Values* v)
{
    // The number of fields of one kind in the definition. Fields {integer, real, integer} need
    // exactly 2 integers, 1 real and 0 strings; fewer or more are refused.
    const auto count = [&](int kind) {
        return static_cast<int>(std::count(def.fields.begin(), def.fields.end(), kind));
    };
    if (nints != count(KI_field_integer) || nreals != count(KI_field_real) ||
        nstrings != count(KI_field_string))
        return KI_bad_attribute;
    v->ints.assign(ints, ints + nints);
    v->reals.assign(reals, reals + nreals);
    if (!all_finite(reals, nreals)) return KI_bad_attribute;
    // The strings arrive end to end in chars with no separators, and used is the offset of the
    // next one. Lengths {2, 3} over "abcde" with nchars 5 give "ab" and "cde".
    long used = 0;
    for (int i = 0; i < nstrings; ++i) {
        // Tested before the characters are read, so no string reaches past nchars. A length of 0
        // is allowed and gives an empty string.
        if (lengths[i] < 0 || used + lengths[i] > nchars) return KI_bad_attribute;
        v->strings.emplace_back(chars + used, static_cast<size_t>(lengths[i]));
        used += lengths[i];
    }
    // The lengths must use up all the characters: lengths {2, 3} with nchars 6 leave one over and
    // are refused.
    return used == nchars ? 0 : KI_bad_attribute;
}

// Gives the tag of the first attribute of that type, or 0 when there is none. Attach keeps at most
// one of a type on an entity, so the first is the only one it can have left there.
int find_attribute(const Entity& e, int definition)
{
    for (int a : e.attributes) {
        const Entity* attribute = find_entity(a);
        if (attribute != nullptr && attribute->attrib().definition == definition) return a;
    }
    return 0;
}

// A new attribute replaces one of the same type on the entity.
int attach_attribute(int entity, int definition, const Values& v, int* attribute)
{
    const Entity* e = find_entity(entity);
    if (int old = find_attribute(*e, definition)) {
        std::vector<int>& list = edit_entity(entity)->attributes;
        // The tag leaves the owner's list before the attribute is erased, so the list does not
        // keep a tag whose entity is gone. The replacement gets its own new entity, so callers
        // should take the tag returned and not reuse the old one.
        list.erase(std::remove(list.begin(), list.end(), old), list.end());
        erase_entity(old);
    }
    Entity& a = create_entity(KI_class_attribute);
    a.owner = entity;
    Attribute values;
    values.definition = definition;
    values.ints = v.ints;
    values.reals = v.reals;
    values.strings = v.strings;
    a.data = values;
    *attribute = a.tag;
    // The link is held at both ends, owner on the attribute and this list on the entity.
    // find_attribute searches only the list, so without this line the attribute would exist but
    // not be found.
    edit_entity(entity)->attributes.push_back(a.tag);
    return 0;
}

// The list to fill: the one given (emptied), or a new one.
int output_list(int* list, int type)
{
    // A tag of 0 asks for a new list, whose tag is written back through the same argument. Any
    // other tag must name a list of the wanted type.
    if (*list == 0) {
        *list = make_list(type);
        return 0;
    }
    const List* l = nullptr;
    if (int code = need_list(*list, type, &l)) return code;
    List& target = edit_entity(*list)->list();
    target.ints.clear();
    target.reals.clear();
    target.strings.clear();
    return 0;
}

// The attribute and max_chars are checked before any list is made or emptied, so a bad tag or a
// negative limit leaves the caller's lists as they were.
int output_attribute(int attribute, int max_chars, int* ints, int* reals, int* strings)
{
    int code = 0;
    const Entity* a = need(attribute, KI_class_attribute, &code);
    if (a == nullptr) return code;
    if (max_chars < 0) return KI_bad_argument;
    if ((code = output_list(ints, KI_list_integers))) return code;
    if ((code = output_list(reals, KI_list_reals))) return code;
    if ((code = output_list(strings, KI_list_strings))) return code;
    const Attribute values = a->attrib();
    edit_entity(*ints)->list().ints = values.ints;
    edit_entity(*reals)->list().reals = values.reals;
    List& s = edit_entity(*strings)->list();
    // The limit applies to each string, not to their total: with max_chars 3, "steel" becomes
    // "ste". With 0 there is still one entry for each string, but empty.
    for (const std::string& text : values.strings)
        s.strings.push_back(text.substr(0, static_cast<size_t>(max_chars)));
    return 0;
}

} // namespace

void CRATDF(const char* name, const int* length, const int* nkeys, const int* keys,
            const int* lists, int* definition, int* ifail)
{
    Call c("CRATDF", ifail);
    if (!c.check(name, length, nkeys, keys, lists, definition)) return;
    // Sizes out of range are recorded as 0, so the arrays are not read with a bad count; the
    // lambda then refuses the call. A size of 0 passes here and is refused by define.
    const bool sizes = *length >= 0 && *length <= max_name && *nkeys >= 0 && *nkeys <= 3;
    c.in_text("name", name, sizes ? *length : 0).in("nkeys", *nkeys);
    c.in("keys", keys, sizes ? *nkeys : 0).in("lists", lists, sizes ? *nkeys : 0);
    if (!c.proceed()) return;
    c.run([&]() -> int {
        if (!sizes) return KI_bad_argument;
        return define(name, *length, *nkeys, keys, lists, definition);
    });
    c.out("definition", *definition);
}

void ENDFNM(const char* name, const int* length, int* definition, int* ifail)
{
    Call c("ENDFNM", ifail);
    if (!c.check(name, length, definition)) return;
    const bool sized = *length >= 0 && *length <= max_name;
    c.in_text("name", name, sized ? *length : 0);
    if (!c.proceed()) return;
    c.run([&]() -> int {
        if (!sized) return KI_bad_argument;
        const Attrib_Def* def = find_attrib_def(std::string(name, static_cast<size_t>(*length)));
        *definition = def == nullptr ? 0 : def->tag;
        return 0;
    });
    c.out("definition", *definition);
}

void CREATT(const int* entity, const int* definition, const int* nints, const int* ints,
            const int* nreals, const double* reals, const int* nstrings, const int* lengths,
            const int* nchars, const char* chars, int* attribute, int* ifail)
{
    Call c("CREATT", ifail);
    if (!c.check(entity, definition, nints, nreals, nstrings, nchars, attribute)) return;
    const bool counts = *nints >= 0 && *nreals >= 0 && *nstrings >= 0 && *nchars >= 0 &&
                        *nints <= 10000 && *nreals <= 10000 && *nstrings <= 10000 &&
                        *nchars <= 10000000;
    // An array is checked only when its count is above 0, so a kind with no values needs no array.
    if (counts && ((*nints > 0 && !c.check(ints)) || (*nreals > 0 && !c.check(reals)) ||
                   (*nstrings > 0 && !c.check(lengths)) || (*nchars > 0 && !c.check(chars))))
        return;
    c.in("entity", *entity).in("definition", *definition);
    c.in("ints", ints, counts ? *nints : 0).in("reals", reals, counts ? *nreals : 0);
    c.in("lengths", lengths, counts ? *nstrings : 0).in_text("chars", chars, counts ? *nchars : 0);
    if (!c.proceed()) return;
    c.run([&]() -> int {
        if (!counts) return KI_bad_argument;
        const Entity* e = find_entity(*entity);
        if (e == nullptr) return KI_bad_tag;
        const Attrib_Def* def = find_attrib_def(*definition);
        if (def == nullptr) return KI_bad_tag;
        // The owner's class is matched against the definition's list, so a type defined for faces
        // alone is refused on an edge.
        if (std::find(def->owners.begin(), def->owners.end(), e->cls) == def->owners.end())
            return KI_bad_attribute;
        Values v;
        if (int code = read_values(*def, *nints, ints, *nreals, reals, *nstrings, lengths, *nchars,
                                   chars, &v))
            return code;
        return attach_attribute(*entity, *definition, v, attribute);
    });
    c.out("attribute", *attribute);
}

void IDATEN(const int* entity, const int* definition, int* attribute, int* ifail)
{
    Call c("IDATEN", ifail);
    if (!c.check(entity, definition, attribute)) return;
    c.in("entity", *entity).in("definition", *definition);
    if (!c.proceed()) return;
    c.run([&]() -> int {
        const Entity* e = find_entity(*entity);
        if (e == nullptr) return KI_bad_tag;
        // An unknown definition is an error, unlike a known one the entity does not carry, which
        // succeeds with attribute 0.
        if (find_attrib_def(*definition) == nullptr) return KI_bad_tag;
        *attribute = find_attribute(*e, *definition);
        return 0;
    });
    c.out("attribute", *attribute);
}

void OUTATT(const int* attribute, const int* max_chars, int* ints, int* reals, int* strings,
            int* ifail)
{
    Call c("OUTATT", ifail);
    if (!c.check(attribute, max_chars, ints, reals, strings)) return;
    c.in("attribute", *attribute).in("max_chars", *max_chars).in("ints", *ints);
    c.in("reals", *reals).in("strings", *strings);
    if (!c.proceed()) return;
    c.run([&]() -> int { return output_attribute(*attribute, *max_chars, ints, reals, strings); });
    c.out("ints", *ints).out("reals", *reals).out("strings", *strings);
}
