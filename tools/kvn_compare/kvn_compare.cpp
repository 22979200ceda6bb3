/*
 * Sets two models against each other slot by slot and returns one line of text per difference, so
 * an empty list means they agree. compare_round_trip pairs the slots and hands each pair to
 * compare_slot, which takes header, relations, attributes and record in turn and stops early when
 * the headers differ. The small helpers above it each let through one kind of change that a write
 * and a read may make. The models are read only, except for a rational flag that is changed for
 * one comparison and put back.
 */
#include "tools/kvn_compare/kvn_compare.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "gco/attributes/named_attributes.h"
#include "gco/store/attributes.h"
#include "gco/store/curve_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/record_kinds.h"
#include "gco/store/relations.h"
#include "gco/store/structure_records.h"
#include "gco/store/surface_records.h"

namespace {

constexpr int TAG_CODE = 1001;

std::string where(int id, const char* what)
{
    char text[96];
    std::snprintf(text, sizeof text, "slot %d: %s", id, what);
    return text;
}

bool headers_equal(const GCO_Header* a, const GCO_Header* b)
{
    // Two absent headers agree; one absent against one present does not.
    if (a == nullptr || b == nullptr) return a == b;
    return a->entity_type == b->entity_type && a->layer_number == b->layer_number &&
           a->realm == b->realm && a->realm_id == b->realm_id && a->status == b->status &&
           a->visible == b->visible && a->usage == b->usage;
}

// One attribute row as a list of one row, for attributes_equal.
bool row_equal(const GCO_Attribute& a, const GCO_Attribute& b)
{
    GCO_Attributes x{1, const_cast<GCO_Attribute*>(&a)}, y{1, const_cast<GCO_Attribute*>(&b)};
    return attributes_equal(&x, &y);
}

bool generated_tag_row(const GCO_Attribute& row)
{
    // Type and count come first: values[0].t is read only when the row holds one value of type
    // 't'.
    return row.code == TAG_CODE && row.value_type == 't' && row.nvalues == 1 &&
           row.values != nullptr && generated_identifier(row.values[0].t);
}

// The rows in order; the second may hold one generated TAG more.
bool attribute_rows_equal(const GCO_Attributes* a, const GCO_Attributes* b)
{
    // A slot without an attribute list counts as one with no rows.
    const int na = a != nullptr ? a->count : 0, nb = b != nullptr ? b->count : 0;
    int i = 0, j = 0;
    // With rows A, B against A, *PT1, B the second pair fails, only j moves on, and B then meets
    // B.
    for (; i < na && j < nb; ++i, ++j) {
        if (row_equal(a->rows[i], b->rows[j])) continue;
        if (!generated_tag_row(b->rows[j])) return false;
        --i; // the generated TAG is passed over, the first's row compared again
    }
    // Generated TAGs may also stand after the first's last row.
    for (; j < nb; ++j)
        if (!generated_tag_row(b->rows[j])) return false;
    // If the second runs out early, i stops short of na and the lists differ.
    return i == na;
}

// The design entity describes the file it was read from: only its units count.
bool design_equal(const GCO_Data& a, const GCO_Data& b)
{
    const auto* x = static_cast<const GCO_Design*>(a.entity);
    const auto* y = static_cast<const GCO_Design*>(b.entity);
    if (x == nullptr || y == nullptr) return x == y;
    return x->units == y->units;
}

bool unit_weights(const double* points, int n)
{
    // Each point takes four numbers, the weight last: point 2 has its weight at points[11].
    for (int i = 0; i < n; ++i)
        if (points[4 * i + 3] != 1.0) return false;
    return true;
}

// A rational flag over weights that are all 1 says nothing of the shape: the
// writer stores such a curve or surface in polynomial form. The records are
// compared with the second's flag as the first's.
bool records_equal_but_unit_rational(int type, const void* a, void* b)
{
    int16_t* flag = nullptr;
    int16_t other = 0;
    if (type == GCO_PCURVE) {
        auto* x = static_cast<const GCO_Pcurve*>(a);
        auto* y = static_cast<GCO_Pcurve*>(b);
        if (x->points == nullptr || !unit_weights(x->points, x->npoints)) return false;
        flag = &y->rational;
        other = x->rational;
    } else if (type == GCO_PSURFACE) {
        auto* x = static_cast<const GCO_Psurface*>(a);
        auto* y = static_cast<GCO_Psurface*>(b);
        // rows[0] is taken as the start of one unbroken block of ncols * nrows points.
        if (x->rows == nullptr || !unit_weights(x->rows[0], x->ncols * x->nrows)) return false;
        flag = &y->rational;
        other = x->rational;
    } else {
        return false;
    }
    // The second's record is changed for this one call, so nothing may return before the flag is
    // put back.
    const int16_t kept = *flag;
    *flag = other;
    const bool equal = gco_entity_equal(type, a, b);
    *flag = kept;
    return equal;
}

void compare_slot(const GCO_Data& a, const GCO_Data& b, int id, std::vector<std::string>* out)
{
    if (!headers_equal(a.header, b.header)) {
        out->push_back(where(id, "headers differ"));
        return;
    }
    // The headers agreed, so a null here means both slots are empty.
    if (a.header == nullptr) return;
    // Equal headers carry the same entity_type, so the first's type holds for both records and
    // their casts.
    const int type = a.header->entity_type;
    if (type == GCO_DESIGN) {
        if (!design_equal(a, b)) out->push_back(where(id, "design units differ"));
        return;
    }
    // From here on differences add up: one slot can give three lines.
    if (!relations_equal(a.relations, b.relations)) out->push_back(where(id, "relations differ"));
    if (!attribute_rows_equal(a.attributes, b.attributes))
        out->push_back(where(id, "attributes differ"));
    // The plain comparison goes first; the second try reads both records and so needs both
    // present.
    if (gco_entity_equal(type, a.entity, b.entity)) return;
    if (a.entity != nullptr && b.entity != nullptr &&
        records_equal_but_unit_rational(type, a.entity, b.entity))
        return;
    out->push_back(where(id, "records differ"));
}

} // namespace

bool generated_identifier(const char* text)
{
    if (text == nullptr || text[0] != '*') return false;
    const char* p = text + 1;
    // std::isupper is undefined for negative values, which a plain char may hold, hence the cast.
    if (!std::isupper(static_cast<unsigned char>(*p))) return false;
    while (std::isupper(static_cast<unsigned char>(*p))) ++p;
    if (*p == ' ') ++p;
    if (!std::isdigit(static_cast<unsigned char>(*p))) return false;
    while (std::isdigit(static_cast<unsigned char>(*p))) ++p;
    // Nothing may follow the digits: "*CRV 2" passes, "*CRV 2A" does not.
    return *p == '\0';
}

std::vector<std::string> compare_round_trip(const GCO_Block& first, const GCO_Block& second,
                                            const std::vector<int>& second_of)
{
    std::vector<std::string> out;
    // Without a pairing, slots are matched by index, so the counts must agree first; with one they
    // may differ.
    if (second_of.empty() && first.num_ents != second.num_ents) {
        char text[96];
        std::snprintf(text, sizeof text, "%d slots against %d", first.num_ents, second.num_ents);
        out.push_back(text);
        return out;
    }
    for (int id = 0; id < first.num_ents; ++id) {
        // A pairing that is not empty needs an entry for every slot of the first model.
        const int other = second_of.empty() ? id : second_of[static_cast<size_t>(id)];
        if (other < 0 || other >= second.num_ents) {
            out.push_back(where(id, "not matched"));
            continue;
        }
        compare_slot(first.gco_data[id], second.gco_data[other], id, &out);
    }
    return out;
}
