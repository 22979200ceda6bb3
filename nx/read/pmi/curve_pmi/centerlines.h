// NX PMI 3D centre lines: their end points read back from NX's information listing.
#pragma once

// The point after the first line holding section: x from the first line after it (or that line
// itself) holding "XC", y and z from the two lines after that, each the number after the line's
// last '='. Lines are read in pieces of at most LISTING_LINE_CHUNK characters
// (nx/write/utilities/listing_file.h), each piece taken as a line. 1 when read; 0, point
// untouched, when the file cannot be opened as a regular file, no such lines come, or one of the
// three has no '=' or no finite number after it. Null arguments give 0.
int read_listing_point(const char* path, const char* section, double point[3]);
