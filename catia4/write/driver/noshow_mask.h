// The NOSHOW element mask: a text file (option noshow_ents) whose lines put
// whole kinds of CATIA V4 elements into the NOSHOW space. A line holds a state
// word (ON..., OFF...; '#' starts a comment) and a key, an element prefix
// (*PT, *CRV, ...) or a short word (POI, CUR, ...), compared by its first
// letters in capitals; further words are ignored. The standalone entities of
// the kinds switched OFF are marked not visible, which the element writers
// turn into NOSHOW elements.
#pragma once

struct GCO_Block;

// The kinds of the table, in their order.
enum Noshow_Kind {
    NOSHOW_POINTS,
    NOSHOW_LINES,
    NOSHOW_CONICS,
    NOSHOW_CURVES,
    NOSHOW_SURFACES,
    NOSHOW_PLANES,
    NOSHOW_FACES,
    NOSHOW_SKINS,
    NOSHOW_SOLIDS,
    NOSHOW_DITTOS,
    NOSHOW_CONSTRAINTS,
    NOSHOW_DIMENSIONS,
    NOSHOW_AXIS_SYSTEMS,
    NOSHOW_DRAFTING_AXES,
    NOSHOW_KINDS
};

// The state of each kind after the last read: -1 not given, 0 OFF, 1 ON.
const int* noshow_states();

// 0 for an empty file name (nothing done); -1 when the file cannot be opened
// ("    Mask file defined - cannot be opened => %s\n" on the screen); 1
// otherwise, with the slots of usage 'n' of every kind given OFF made not
// visible. Unknown words are reported ("Info: Unknown noshow option ...") on
// the screen and, with a progress file open, on the info channel.
int read_noshow_mask(GCO_Block* block, const char* file_name);
