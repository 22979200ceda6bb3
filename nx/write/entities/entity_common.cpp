/*
 * Supplies message text for NX status codes and reads the debug, trace and blanking switches from
 * the write environment and settings. Nothing is cached here, so a changed setting counts from the
 * next call.
 */
#include "nx/write/entities/entity_common.h"

#include "nx/write/settings/nx_write_environment.h"
#include "nx/write/settings/nx_write_settings.h"
#include "nx/write/utilities/nx_failure_text.h"

std::string nx_entity_fail_text(int status)
{
    return nx_fail_text_or_unknown(status);
}

std::string nx_entity_fail_text_short(int status)
{
    // An empty text means NX had none; the fallback keeps the message from ending in a blank.
    const std::string text = nx_fail_text(status);
    return text.empty() ? std::string("Unable to obtain error message") : text;
}

bool entity_debug()
{
    return nx_write_environment.debug;
}

bool blank_points_on()
{
    return nx_write_environment.blank_points && nx_write_settings.qex != 0;
}

bool blank_wcs_symbol_on()
{
    return nx_write_environment.blank_wcs_symbol && nx_write_settings.qex != 0;
}

bool blank_planes_on()
{
    return nx_write_environment.blank_planes && nx_write_settings.qex != 0;
}

bool entity_routine_trace()
{
    return nx_write_settings.dev_debug != 0;
}
