// The body plans of the neutral file: for each record kind, its form and, per field of its field
// list (record_fields.h), the encoding its member type calls for, with the file's own rules
// applied (gco/neutral_bodies.cpp builds them once). The writer walks them to write a body and
// the reader (neutral_reader.h) walks the very same plans to read one back, so that both sides
// keep one layout.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct GcoFileWriter;
struct Gco_Field;
struct Gco_Record_Kind;

// The encoding of one scalar, derived from the member's type.
enum class Kvn_Scalar : uint8_t {
    none,    // not written
    byte,    // a character: the byte
    letter,  // a character written as the int of its value (a curve or surface kind)
    int16,   // widened to int
    uint16,  // widened to int without sign
    int32,   // int
    float32, // written as a double
    float64, // double
    text,    // a fixed-size character field: a string
};

struct Kvn_Code {
    Kvn_Scalar scalar;
    uint32_t count; // scalars in the member (inline), or in one element (owned array)
};

// Bytes one scalar takes in the record.
inline size_t kvn_scalar_size(Kvn_Scalar s)
{
    switch (s) {
    case Kvn_Scalar::byte:
    case Kvn_Scalar::letter:
    case Kvn_Scalar::text: return 1;
    case Kvn_Scalar::int16:
    case Kvn_Scalar::uint16: return 2;
    case Kvn_Scalar::int32:
    case Kvn_Scalar::float32: return 4;
    case Kvn_Scalar::float64: return 8;
    default: return 0;
    }
}

// What a kind writes when its slot has no record.
enum class Kvn_Missing : uint8_t {
    omit,       // nothing of its own: the slot is written as type 0 and counted omitted
    fail,       // a write failure
    no_record,  // its form, then -1
    no_members, // its form, then 0
    minus_one,  // a sub-record that writes -1 alone (a material parameter)
    defaults,   // a sub-record written as its creator makes it by default
};

struct Kvn_Plan;
struct Kvn_Default;
typedef void (*Kvn_Body_Writer)(GcoFileWriter* w, const Kvn_Plan& plan, const void* record,
                                int* status);
// A field the file lays out by hand: writes its items from the record.
typedef void (*Kvn_Field_Writer)(GcoFileWriter* w, const void* record, int* status);

struct Kvn_Step {
    const Gco_Field* field;
    Kvn_Code code;
    const Kvn_Plan* sub = nullptr;     // record, record_array, elements
    Kvn_Field_Writer custom = nullptr; // laid out by hand
    uint32_t line_every = 0;           // text form: a new line before each group of this many
                                       // scalars, or before each element or record
    bool flagged = false;              // owned records: a presence flag first
    bool bare = false;                 // owned records: without their form
};

constexpr int kNoForm = 0;
constexpr size_t kNoGate = ~size_t{0};

struct Kvn_Plan {
    const Gco_Record_Kind* kind = nullptr;
    int form = kNoForm;
    Kvn_Missing missing = Kvn_Missing::fail;
    const Kvn_Default* fallback = nullptr; // missing: defaults
    bool complete = true;                  // every written field has an encoding
    std::vector<Kvn_Step> steps;
    size_t nurbs_gate = kNoGate; // steps from here on follow only for a NURBS record
    size_t letter_offset = 0;    // of the record's kind letter, read at the gate
    Kvn_Body_Writer custom = nullptr;
};

// The plan of an entity type's body; null for types without a body.
const Kvn_Plan* kvn_plan_of_type(int entity_type);
// The plan of a record kind (an entity's, or a member record's); made when first asked.
const Kvn_Plan* kvn_plan_of_kind(const Gco_Record_Kind* kind);
