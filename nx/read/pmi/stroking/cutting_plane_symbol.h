// What NX says of a cutting plane symbol that rendered nothing, logged for diagnosis: the view it
// depends on (and, for a lightweight section's view, the section's symbol text and size), its
// annotation plane and the views it is shown in. The symbol itself is drawn later, by the cutting
// plane pass over the views.
#pragma once

#include "platform/nx/nx_tokens.h"

// The diagnostics of the cutting plane symbol; adds nothing to the model and changes nothing in
// NX. An exception of the class interface is written to standard output and ends the diagnostics.
// Always 0.
int get_cutting_plane_symbol(tag_t tag);
