// The converter double's outputs: its progress file (text, or XML with a kw_progress root),
// written through the run's message channels so that the neutral reader's and the bridge's lines
// land in it; the transmit files; and the solid processing summary in the layout the writer
// reads (the run's own summary layout: its number lines hold their integers from the 0-based
// character offsets 1, 16 and 35 in the text form, 53, 54 and 50 in the XML form).
#pragma once

#include <string>
#include <vector>

#include "tools/doubles/hexmend_solids.h"

struct Hexmend_Request;

// What the variables of ours ask of the outputs.
struct Hexmend_Output_Options {
    bool no_output = false;     // no transmit file, no "ParaSolids file created"
    bool split = false;         // base-01.xmt_txt, base-02.xmt_txt ... one body each
    bool no_summary = false;    // no solid summary
    bool short_summary = false; // the summary's number lines cut short
    int failed_faces = -1;      // at 0 or more: every solid reported failed with that many
};

// Opens the progress file as the message channels' file (XML: the declaration and the root's
// start). 0, or -1 (a message on standard error).
int open_hexmend_progress(const Hexmend_Request& request);
// Ends the XML root and closes the file. 0, or -1 when the file could not be written whole.
int close_hexmend_progress(const Hexmend_Request& request);

// The bodies of the built solids in base.xmt_txt, or one per split file, each file announced by
// "INFO : ParaSolids file created - %s\n". 0, or the kernel's failure code of the first file that
// could not be written. Nothing without bodies or with no_output.
int write_hexmend_transmit(const Hexmend_Request& request, const Hexmend_Output_Options& options,
                           const std::vector<Hexmend_Solid>& solids);

// The solid processing summary of the solids, as options ask for it.
void write_hexmend_summary(const Hexmend_Output_Options& options,
                           const std::vector<Hexmend_Solid>& solids);
