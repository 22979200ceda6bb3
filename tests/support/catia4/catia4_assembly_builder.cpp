/*
 * Assembles the bytes of an assembly file from small pieces. Token functions return encoded byte
 * runs, record functions join such runs under a record name, and asm_add places a finished record
 * in the area while noting its key and offset in the table. Because a record can name another one
 * only by the key asm_add returned, referenced records are added before those that refer to them.
 * catia4_assembly_bytes then writes the header words, code text, area and table in one pass, and
 * two ready-made builders chain these calls for a product assembly and for a part.
 */
#include "tests/support/catia4/catia4_assembly_builder.h"

#include <cstring>

namespace {

// Where the file places its parts (from the first byte, or beyond D).
constexpr size_t CODE_LENGTH_WORD = 32, SECOND_WORD = 36, THIRD_WORD = 40, CODE_TEXT = 56;
constexpr size_t AREA_WORD = 80, SCAN_START = 117, TABLE_AFTER = 72, RECORD_BASE = 56;
constexpr size_t SIGNATURE_CAP = 100;
constexpr size_t TABLE_ENTRY = 16;
// Filler before a product location's text (it is looked for 39 bytes after the name).
constexpr size_t LOCATION_LEAD = 33, LOCATION_TAIL = 6;

const Catia4Key OTHER_KEY = {'Z', 'Z', 'Z', 'Z'}; // a reference no table entry names

void append(Bytes& b, const Bytes& more)
{
    b.insert(b.end(), more.begin(), more.end());
}

Bytes counted(std::initializer_list<int> lead, const std::string& text)
{
    // The length goes in at b.size(), so put_be16 grows the buffer by two bytes and the text
    // follows directly. It keeps the low 16 bits, so text must stay under 65536 bytes.
    Bytes b(lead.begin(), lead.end());
    put_be16(b, b.size(), static_cast<int>(text.size()));
    b.insert(b.end(), text.begin(), text.end());
    return b;
}

} // namespace

Bytes asm_name(const std::string& name)
{
    return counted({25, 0, 0}, name);
}

Bytes asm_string(const std::string& text)
{
    return counted({28, 25, 0, 0}, text);
}

Bytes asm_reference(const Catia4Key& key)
{
    return {28, 34, key[0], key[1], key[2], key[3]};
}

Bytes asm_reals(const std::vector<double>& values, Catia4Flavour flavour)
{
    Bytes b = {23, 0, 0};
    put_be16(b, 3, static_cast<int>(values.size()));
    for (double v : values) {
        // Each real is led by one zero byte and so takes 9 bytes: 12 values give 5 + 12 * 9 = 113
        // bytes.
        b.push_back(0);
        put_model_double(b, b.size(), v, flavour);
    }
    return b;
}

Bytes asm_bytes(const Bytes& content)
{
    Bytes b = {28, 26, 0, 0};
    put_be16(b, 4, static_cast<int>(content.size()));
    append(b, content);
    return b;
}

Bytes asm_open()
{
    return {27};
}

Bytes asm_cat(const std::vector<Bytes>& parts)
{
    Bytes b;
    for (const Bytes& p : parts) append(b, p);
    return b;
}

Bytes asm_transformation(const std::vector<double>& values, Catia4Flavour flavour)
{
    return asm_cat(
        {asm_name("transformation"), asm_open(), asm_string("TRSFM"), asm_reals(values, flavour)});
}

Bytes asm_relationship(const Catia4Key& transformation)
{
    return asm_cat({asm_name("representation_relationship_with_transformation"), asm_open(),
                    asm_reference(OTHER_KEY), asm_reference(OTHER_KEY),
                    asm_reference(transformation)});
}

Bytes asm_usage(const std::string& instance, const Catia4Key& definition)
{
    return asm_cat({asm_name("next_assembly_usage_occurrence"), asm_open(), asm_string("NAUO"),
                    asm_string(instance), asm_reference(OTHER_KEY), asm_reference(definition)});
}

Bytes asm_definition(const Catia4Key& formation, const Catia4Key& location)
{
    return asm_cat({asm_name("product_definition_with_associated_documents"), asm_open(),
                    asm_reference(formation), asm_reference(location)});
}

Bytes asm_formation(const Catia4Key& product)
{
    return asm_cat({asm_name("product_definition_formation_with_specified_source"), asm_open(),
                    asm_reference(product)});
}

Bytes asm_product(const std::string& id)
{
    return asm_cat({asm_name("product"), asm_open(), asm_string(id)});
}

Bytes asm_first_product(const std::string& id)
{
    return asm_cat({asm_name("product"), asm_string(id)});
}

Bytes asm_instance(const Catia4Key& relationship, const Catia4Key& usage)
{
    return asm_cat({asm_name("context_dependent_shape_representation"), asm_open(),
                    asm_reference(relationship), asm_reference(usage)});
}

Bytes asm_product_location(const std::string& location, const std::string& code)
{
    // asm_string puts 6 bytes before its text, so the 33 filler characters bring the location to
    // byte 39 after the name token.
    const std::string text = std::string(LOCATION_LEAD, '-') + location + ";" + code + ":" +
                             std::string(LOCATION_TAIL, '-');
    return asm_cat({asm_name("DS_ExternalLocation"), asm_string(text)});
}

Bytes asm_model_location(const std::string& path)
{
    return asm_cat({asm_name("DS_ExternalLocation"), asm_string("XX"), asm_string(path)});
}

Bytes asm_shape(const Catia4Key& location)
{
    return asm_cat({asm_name("shape_representation"), asm_open(), asm_reference(location)});
}

int32_t asm_offset_of(size_t area_position)
{
    // Offsets count from RECORD_BASE beyond D while the area starts at SCAN_START, so the first
    // record has offset 117 - 56 + 0 = 61.
    return static_cast<int32_t>(SCAN_START - RECORD_BASE + area_position);
}

Catia4Key asm_add(Catia4Assembly& a, const Bytes& record)
{
    // Key bytes are letters: never a token byte of the area.
    const int k = a.next_key++;
    // The counter is written in base 26 behind a fixed 'K': 1 gives KAAB and 27 gives KABB. Keys
    // repeat after 26 * 26 * 26 = 17576 records.
    const Catia4Key key = {'K', static_cast<unsigned char>('A' + (k / 676) % 26),
                           static_cast<unsigned char>('A' + (k / 26) % 26),
                           static_cast<unsigned char>('A' + k % 26)};
    // The offset is taken before the record is appended, while the area's size is still the
    // record's first byte.
    a.table.push_back({key, asm_offset_of(a.area.size())});
    append(a.area, record);
    return key;
}

void asm_append(Catia4Assembly& a, const Bytes& bytes)
{
    append(a.area, bytes);
}

Bytes catia4_assembly_bytes(const Catia4Assembly& a)
{
    const size_t length = a.code.size();
    const size_t d = length + a.second + a.third;
    Bytes b(d + SCAN_START, 0);
    put_be32(b, CODE_LENGTH_WORD, static_cast<uint32_t>(length));
    put_be32(b, SECOND_WORD, static_cast<uint32_t>(a.second));
    put_be32(b, THIRD_WORD, static_cast<uint32_t>(a.third));
    std::memcpy(b.data() + CODE_TEXT, a.code.data(), length);
    // The signature follows the code text, but starts at most 100 bytes into it: a code of 120
    // characters keeps its full length word, and its characters from the 101st are overwritten.
    const size_t signature = CODE_TEXT + (length <= SIGNATURE_CAP ? length : SIGNATURE_CAP);
    if (b.size() < signature + 9) b.resize(signature + 9, 0);
    std::memcpy(b.data() + signature, "CATMPMAss", 9);
    // Counted from D + 72, this word leads to the table: 72 + 45 + area size is D + 117 + area
    // size, the first byte after the area.
    put_be32(b, d + AREA_WORD, static_cast<uint32_t>(SCAN_START - TABLE_AFTER + a.area.size()));
    append(b, a.area);
    for (const Catia4AssemblyEntry& e : a.table) {
        const size_t at = b.size();
        // An entry is the key, the offset at byte 4, and eight bytes left zero.
        b.resize(at + TABLE_ENTRY, 0);
        std::memcpy(b.data() + at, e.key.data(), 4);
        put_be32(b, at + 4, static_cast<uint32_t>(e.offset));
    }
    return b;
}

Catia4Assembly catia4_product_assembly(const std::string& code,
                                       const std::vector<Catia4AsmInstance>& instances)
{
    Catia4Assembly a;
    a.code = code;
    for (const Catia4AsmInstance& i : instances) {
        // Each instance adds eight records of its own, in dependency order, since every key used
        // below comes from an earlier asm_add. Two instances of one product therefore repeat its
        // records.
        const Catia4Key product = asm_add(a, asm_product(i.product));
        const Catia4Key formation = asm_add(a, asm_formation(product));
        const Catia4Key location = asm_add(a, asm_product_location(i.location, i.code));
        const Catia4Key definition = asm_add(a, asm_definition(formation, location));
        const Catia4Key usage = asm_add(a, asm_usage(i.name, definition));
        const Catia4Key transformation = asm_add(a, asm_transformation(i.transform));
        const Catia4Key relationship = asm_add(a, asm_relationship(transformation));
        asm_add(a, asm_instance(relationship, usage));
    }
    return a;
}

Catia4Assembly catia4_part_assembly(const std::string& code, const std::string& product,
                                    const std::string& model_path)
{
    Catia4Assembly a;
    a.code = code;
    asm_add(a, asm_first_product(product));
    const Catia4Key location = asm_add(a, asm_model_location(model_path));
    asm_add(a, asm_shape(location));
    return a;
}
