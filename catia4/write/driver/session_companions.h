// The three fixed companion files of a session construction file, written beside it:
// KWCSAD.iuaproc (reads one model into the session), KWCOUT.iuapanel (the counters panel) and
// either UPDATE.iuaproc (solide or solidv) or SOLIDE.iuaproc. Nothing in them depends on the
// model.
#pragma once

#include <cstdio>

enum class Session_Companion { KWCSAD, KWCOUT, UPDATE, SOLIDE };

// The file's name ("KWCSAD.iuaproc" ...).
const char* session_companion_name(Session_Companion which);

// The file's lines, each followed by a newline, onto an open text file. 0, or -1 when a write
// failed.
int write_session_companion(FILE* file, Session_Companion which);
