// The fixes of a srev S against a coaxial neighbour srev N solved before it:
// type 1 (N the same surface), type 2 (the same surface over another angle
// range), type 3 (the same axis line, a related generator) and type 14 (the
// same axis, the same profile in another form). Each puts S's axis on N's,
// adapts S's generator and then refits every edge S shares with N
// (fix_srev_type1_edge); the echo fix only refits those edges.
//
// Every fix takes the group's tables, the face row, S's gco id and the index
// of the constraint towards N in the face's record; 0 or -1. N not a srev, or
// S's axis not one segment, gives -1 with S unchanged; a later failure leaves
// what was already written.
#pragma once

#include "fixer/solvers/fix_support.h"

int fix_srev_type1(const Fix_Context& c, int face, int srev, int index);
// As type 1, with S's angle range put against N's (a full turn, S ending
// where N starts or starting where N ends, within 1e-4), else kept.
int fix_srev_type2(const Fix_Context& c, int face, int srev, int index);
int fix_srev_type3(const Fix_Context& c, int face, int srev, int index);
int fix_srev_type14(const Fix_Context& c, int face, int srev, int index);
int fix_srev_echo_type3(const Fix_Context& c, int face, int srev, int index);
