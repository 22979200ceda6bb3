// The answers of a workspace's element walk, kept while the model is read. The read's phases
// (CSG solids, volumes, skins, faces, the element loop) each walk the same ring of the same
// workspace with the same types, element after element: the first walk's answers are kept, and
// the later walks are given them again without the model being searched and asked again.
//
// An answer is kept only when the search and the queries printed nothing and succeeded, and only
// while everything they read is as it was: the model and its blocks (their change counts, and
// the count of the type rewrites that leave those alone), the workspace, the set and single
// entity modes, the colour mode and the types asked for. Anything else is searched again as it
// always was, so that the walk gives what it gave before, messages and all.
#pragma once

#include "catia4/read/walk/element_walk.h"

// True, with *e and *status as the search would set them, when the answer after e->jent (0: the
// first) among the types is kept; the search's side effect on the reader state (the entry it
// stood on) is made again.
bool replay_walk_step(int model, const int* types, int ntypes, Element_V4* e, int* status);
// The answer a search after `after` gave (e, status): kept when it continues the kept walk (or
// starts it) and `clean` (it printed nothing).
void keep_walk_step(int model, const int* types, int ntypes, int after, const Element_V4& e,
                    int status, bool clean);
// While on, a replayed answer lets go of the kept answers before it: the walk that gives it is the
// read's last over the workspace (the element loop), so that the table shrinks as the model's
// entities are made; and no answer is kept, since no walk would be given it.
void release_walk_behind(bool on);
// Drops every kept answer (the model is closed).
void release_walk_table();
// Answers kept (for tests).
long long kept_walk_steps();
