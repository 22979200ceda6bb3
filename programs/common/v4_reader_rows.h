// The rows of the option table that v4toneutral and v4tohost both print from the settings of
// the CATIA V4 reader: its switches and tolerances, its files and pipes, and the values of the
// shared rows whose home is the reader.
#pragma once

#include <cstddef>

#include "programs/common/option_rows.h"

// A surface check file this long or longer goes on a line of its own.
constexpr size_t V4_CHECK_FILE_COLUMN = 50;

// The reader's settings that each program keeps in its own options.
struct V4_Reader_Row_Options {
    int show_info = 0;
    int fea_analysis = 0;
};

// From the model number to the FEA switch.
void print_v4_reader_rows(const V4_Reader_Row_Options& p);
// From the surface check file to the facet colour switch.
void print_v4_reader_file_rows();

// The shared rows' values that the reader keeps: the masks, the drawings, the selected
// component and the reader's switches. The rest stay at their defaults for the program to set.
Shared_Row_Values v4_reader_shared_row_values();
