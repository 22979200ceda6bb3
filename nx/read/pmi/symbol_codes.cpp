#include "nx/read/pmi/symbol_codes.h"

#include <cstring>

namespace {

constexpr int HEX_DIGITS = 4;
// A byte read as a signed character is this much below its code.
constexpr int SIGNED_BYTE_WRAP = 256;

struct Symbol_Row {
    int code;
    const char* hex;
    bool mapped; // false: NX knows the code but gives it no code point
};

constexpr Symbol_Row SYMBOLS[] = {
    {130, "00B0", true}, {131, "2300", true},  {132, "00B1", true}, {133, "2335", true},
    {135, "2104", true}, {137, "2334", true},  {139, "21A7", true}, {140, "03A9", true},
    {143, "2332", true}, {144, "2333", true},  {145, "2194", true}, {146, "XXXX", false},
    {150, "25A1", true}, {151, "23E4", true},  {152, "23E5", true}, {153, "25CB", true},
    {154, "232D", true}, {155, "2312", true},  {156, "2313", true}, {157, "2220", true},
    {158, "23CA", true}, {159, "2AFD", true},  {160, "2316", true}, {161, "25CE", true},
    {162, "232F", true}, {163, "2197", true},  {164, "2330", true}, {165, "XXXX", false},
    {166, "2A09", true}, {167, "24C2", true},  {168, "24C8", true}, {169, "24C1", true},
    {170, "24C5", true}, {173, "XXXX", false}, {174, "24C9", true}, {175, "24BB", true},
    {176, "24BA", true}, {200, "2223", true},
};

const Symbol_Row* find_symbol(int code)
{
    // Only the signed forms of the table's own codes are folded: 201 and up stay unknown.
    if (code < 0) code += SIGNED_BYTE_WRAP;
    for (const Symbol_Row& row : SYMBOLS)
        if (row.code == code) return &row;
    return nullptr;
}

} // namespace

int ug_symbol_to_unicode(int code, char hex[5])
{
    const Symbol_Row* row = find_symbol(code);
    if (row == nullptr || hex == nullptr) return 0;
    std::memcpy(hex, row->hex, HEX_DIGITS);
    if (!row->mapped) return 0;
    hex[HEX_DIGITS] = '\0';
    return 1;
}
