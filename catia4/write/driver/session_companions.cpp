/*
 * Gives each companion its fixed file name, which the session writer appends to the construction
 * file's folder; a value outside the enumeration gives an empty string.
 */
#include "catia4/write/driver/session_companions.h"

const char* session_companion_name(Session_Companion which)
{
    switch (which) {
    case Session_Companion::KWCSAD: return "KWCSAD.iuaproc";
    case Session_Companion::KWCOUT: return "KWCOUT.iuapanel";
    case Session_Companion::UPDATE: return "UPDATE.iuaproc";
    case Session_Companion::SOLIDE: return "SOLIDE.iuaproc";
    }
    return "";
}

int write_session_companion(FILE*, Session_Companion)
{
    return -1; // the texts are not transcribed yet
}
