// Builds assembly files for the tests: the product code and the words that
// place the record area, records of named tokens (strings, real arrays,
// references) laid down from where the scan begins, and the offset table that
// maps each reference's keys to its record.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "tests/support/catia4/catia4_model_builder.h"

using Catia4Key = std::array<unsigned char, 4>;

// ---- tokens

Bytes asm_name(const std::string& name);   // 25 0 0, length, name
Bytes asm_string(const std::string& text); // 28 25 0 0, length, text
Bytes asm_reference(const Catia4Key& key); // 28 34, four key bytes
Bytes asm_reals(const std::vector<double>& values, Catia4Flavour flavour = CATIA4_WORKSTATION);
Bytes asm_bytes(const Bytes& content); // 28 26 0 0, length, bytes
Bytes asm_open();                      // 27: the start of a record's parameters
Bytes asm_cat(const std::vector<Bytes>& parts);

// ---- records, laid out where the readers take their fields

Bytes asm_transformation(const std::vector<double>& values,
                         Catia4Flavour flavour = CATIA4_WORKSTATION);
Bytes asm_relationship(const Catia4Key& transformation);
Bytes asm_usage(const std::string& instance, const Catia4Key& definition);
Bytes asm_definition(const Catia4Key& formation, const Catia4Key& location);
Bytes asm_formation(const Catia4Key& product);
// A product reached by reference: its id after the parameter start.
Bytes asm_product(const std::string& id);
// The first product of a part file: its id straight after the name.
Bytes asm_first_product(const std::string& id);
Bytes asm_instance(const Catia4Key& relationship, const Catia4Key& usage);
// An external location naming a product ("location;code:") or a model file.
Bytes asm_product_location(const std::string& location, const std::string& code);
Bytes asm_model_location(const std::string& path);
Bytes asm_shape(const Catia4Key& location);

// ---- the file

struct Catia4AssemblyEntry {
    Catia4Key key;
    int32_t offset;
};
struct Catia4Assembly {
    std::string code;
    int32_t second = 64, third = 0; // the words at 36 and 40: D = code length + both
    Bytes area;                     // the record area from where the scan begins
    std::vector<Catia4AssemblyEntry> table;
    int next_key = 1;
};

// Appends a record to the area with a new key in the table; returns the key.
Catia4Key asm_add(Catia4Assembly& a, const Bytes& record);
// Appends bytes that no reference designates (a record the scan meets).
void asm_append(Catia4Assembly& a, const Bytes& bytes);
// The record offset a position in the area gives.
int32_t asm_offset_of(size_t area_position);
Bytes catia4_assembly_bytes(const Catia4Assembly& a);

// An assembly of instances of products in other files, all of one code: each
// instance (name, product id, location) with its 12 transform values.
struct Catia4AsmInstance {
    std::string name, product, location, code;
    std::vector<double> transform;
};
Catia4Assembly catia4_product_assembly(const std::string& code,
                                       const std::vector<Catia4AsmInstance>& instances);
// A part file: its first product and its shape naming the model file.
Catia4Assembly catia4_part_assembly(const std::string& code, const std::string& product,
                                    const std::string& model_path);
