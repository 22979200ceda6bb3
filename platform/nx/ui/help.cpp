// The help map calls: nothing to show headless, so each only answers, journalled and injectable.
#include "platform/nx/core/call.h"
#include "platform/nx/ui/nx_ui_calls.h"

// Answers the help map calls without reading a file or keeping any state. Each call opens a
// journal entry, records its argument if it has one, lets an injected failure end it early, and
// otherwise finishes with 0.
int UF_HELP_set_context_debug(int debug)
{
    nx::Call c("UF_HELP_set_context_debug");
    c.in("debug", debug);
    if (!c.proceed()) return c.status();
    return c.finish(0);
}

int UF_HELP_load_map_file(const char* map_file)
{
    nx::Call c("UF_HELP_load_map_file");
    c.in_text("map_file", map_file);
    if (!c.proceed()) return c.status();
    // The null test comes after proceed, so a null name is still journalled and an injected
    // failure takes precedence over this status.
    if (map_file == nullptr) return c.finish(NX_status_null_argument);
    return c.finish(0);
}

int UF_HELP_unload_map_file(void)
{
    nx::Call c("UF_HELP_unload_map_file");
    if (!c.proceed()) return c.status();
    return c.finish(0);
}

int UF_HELP_push_context(const char* context)
{
    nx::Call c("UF_HELP_push_context");
    c.in_text("context", context);
    if (!c.proceed()) return c.status();
    if (context == nullptr) return c.finish(NX_status_null_argument);
    return c.finish(0);
}
