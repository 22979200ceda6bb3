// A PMI dimension's hole callout as lines of text, composed from its style's hole callout
// settings and the hole feature it refers to, and whether it is a reference dimension.
#pragma once

#include "platform/nx/nx_tokens.h"

#include <string>
#include <vector>

namespace NXOpen::Annotations {
class HoleCalloutSettingsBuilder;
}
struct GCO_Dimension2;

// The formulas of a hole's depth expressions, kept for one callout: texts and values in order,
// room made 10 at a time (the first entry makes 10; more when the count exceeds the room less 2).
struct Formula_Table {
    std::vector<std::string> texts;
    std::vector<double> values;
    int count = 0;
    int capacity = 0;
};
// Keeps the text after the first "=" of the equation with the value, unless that text is only
// digits and points (or empty). 0.
int add_formula_values_to_array(const char* equation, double value, Formula_Table* table);

// The callout's lines (malloc'd strings in a malloc'd array, the caller's; free_hole_callout_lines)
// from the settings, with the hole feature's through marker, thread size and depth formulas
// (hole_feature NULL_TAG: none; a feature that is no hole package adds none). No line (null, 0)
// when nothing shows. A line, thread size or value is kept whole, whatever its length. A shown
// depth parameter's value piece: " THRU" for a hole through all (its value text dropped: such a
// hole has no depth to show), else its value text substituted; its prefixes before it, its
// suffixes and tolerance after it, nothing more. 0; after an NXException or any other (its line
// on the standard output) 0 with *lines and *nlines as they were.
int get_hole_callout_text(NXOpen::Annotations::HoleCalloutSettingsBuilder* settings, char*** lines,
                          int* nlines, tag_t hole_feature);
void free_hole_callout_lines(char** lines, int nlines);

// The hole callout of a PMI hole, diameter, radius or cylindrical dimension measured as a hole
// callout: get_hole_callout_text's answer and lines; 0 with no lines for any other (dimension2
// unused). *lines and *nlines start at null and 0: they hold lines only when the callout gave
// some. An exception: its line on the standard output, the answer so far.
int get_pmi_hole_callout_data(tag_t dimension, GCO_Dimension2* dimension2, char*** lines,
                              int* nlines);
// *flag 1 for a reference dimension (the flag, or tolerance type NX_TOLERANCE_TYPE_REFERENCE), 0
// for another dimension, unchanged for an object that is none. 0, also after an exception (its
// line on the standard output).
int check_dim_reference_type(tag_t dimension, int* flag);
