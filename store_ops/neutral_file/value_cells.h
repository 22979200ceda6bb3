// Value cells read by their type letter: the attribute rows of every slot and the items of a
// material parameter hold their values so (gco/attributes.h).
#pragma once

#include "store_ops/neutral_file/gco_file_reader.h"

union GCO_Value_Cell;

// Reads n values into cells by the letter: 'c' a byte, 'd' a double, 'f' a double held in single
// precision, 'i' an int, 's' an int that must fit 16 bits, 't' a string the cell then owns; any
// other letter reads nothing. 0, or the first failure (cells read so far keep their values).
int read_value_cells(GcoFileReader* reader, GCO_Value_Cell* cells, int n, char letter);
// Bytes one value of the letter takes in the binary form; 0 for a letter that reads nothing.
int value_cell_file_bytes(char letter);
