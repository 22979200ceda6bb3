/*
 * Reads typed values into union cells, one reader call per cell. The size table also decides which
 * letters are known, so a letter added to the cell reader but not to that table would still read
 * nothing.
 */
#include "store_ops/neutral_file/value_cells.h"

#include <cstdint>

#include "gco/store/attributes.h"

int value_cell_file_bytes(char letter)
{
    switch (letter) {
    case 'c': return 1;
    case 'd':
    case 'f': return 8;
    case 'i':
    case 's':
    case 't': return 4;
    default: return 0;
    }
}

namespace {

int read_cell(GcoFileReader* r, GCO_Value_Cell* cell, char letter)
{
    int32_t v = 0;
    int result = 0;
    switch (letter) {
    case 'c':
        result = get_gco_byte(r, &v);
        if (result == 0) cell->c = (char)v;
        return result;
    case 'd': return get_gco_double(r, &cell->d);
    case 'f': return get_gco_float(r, &cell->f);
    case 'i': return get_gco_int(r, &cell->i);
    case 's':
        result = get_gco_int(r, &v);
        if (result != 0) return result;
        // Tested before the cast, which would silently change the value: 40000 gives KVN_READ_END
        // and the cell is not written.
        if (v < INT16_MIN || v > INT16_MAX) return KVN_READ_END;
        cell->s = (int16_t)v;
        return 0;
    case 't': return get_gco_string(r, &cell->t);
    default: return 0;
    }
}

} // namespace

int read_value_cells(GcoFileReader* r, GCO_Value_Cell* cells, int n, char letter)
{
    if (value_cell_file_bytes(letter) == 0) return 0;
    for (int i = 0; i < n; ++i) {
        int result = read_cell(r, &cells[i], letter);
        if (result != 0) return result;
    }
    return 0;
}
