// Assembly files: one product's structure as a byte stream of named records
// (string, real array and reference parameters) and a table mapping each
// reference to its record. The file is read whole and scanned once into a list
// of Part_Reference records: one per instance of the product, or, for a part,
// one naming its model file.
//
// Every length, count, key and offset comes from the file: every position
// computed from them is checked against the file before it is read.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "catia4/read/structure/structure_codes.h"

// One model or product instance of an assembly or a session. Texts are none
// when the file gave none.
struct Part_Reference {
    std::optional<std::string>
        location;                    // the file of the instance's product, or a part's model file
    std::optional<std::string> code; // the product code inside that file; none for a model file
    std::optional<std::string> product;    // the product id of the instance's product
    std::optional<std::string> identifier; // the instance name
    // Rows 1 to 3 a 3x3 matrix, row 4 the translation; the identity until the
    // file gives values.
    double transform[4][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 0}};
};

// One entry of the offset table: a reference's four key bytes and the offset
// of its record from the record area.
struct Record_Offset {
    unsigned char key[4];
    int32_t offset;
};

// A loaded assembly file: its bytes, the start D of its record area (records
// lie at D + offset + 56), the start F of its offset table, and the table.
struct Assembly_View {
    const unsigned char* bytes = nullptr;
    long long size = 0;
    long long record_base = 0; // D
    long long table_start = 0; // F
    std::vector<Record_Offset> table;
};

// The whole file: true with the buffer filled; false when identify_cat_file
// refuses it (status untouched) or with status 2 to 5 after its error line.
bool load_whole_file(const char* path, int messages, std::vector<unsigned char>* buffer,
                     int* status);
int read_be_int32_at(const unsigned char* address);
int read_be_int16_at(const unsigned char* address);
double read_assembly_double(const unsigned char* address);

// The (size - F) / 16 entries from F: 0, or -1 when memory is short.
int read_offset_table(Assembly_View* view);
// The scan of the record area. *status ends as that of the last instance (or
// of the part fallback), unchanged when there was neither.
std::vector<Part_Reference> parse_product_structure(const Assembly_View& view, int* status);

// The file position of the record that the n-th reference of the record at
// `record` designates; 0 when there is none, its keys are not in the table or
// the record would lie outside the file.
long long find_record_reference(const Assembly_View& view, int n, long long record);
int read_transformation(const Assembly_View& view, long long relationship, Part_Reference* ref);
int read_related_product(const Assembly_View& view, long long usage, Part_Reference* ref);
int read_product_id(const Assembly_View& view, long long definition,
                    std::optional<std::string>* product);
int read_external_location(const Assembly_View& view, int form, long long record,
                           Part_Reference* ref);

// The name length of the record at the position when its first token is a
// name lying inside the file, else -1; named(...) when that name matches the
// keyword (a name that begins the keyword matches it).
int assembly_record_name_length(const Assembly_View& view, long long record);
bool assembly_record_named(const Assembly_View& view, long long record, const char* keyword);
