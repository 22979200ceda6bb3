/*
 * Looks up a refused start part's status in a short table and returns its message with the log
 * channel, or one shared fallback.
 */
#include "catia4/write/driver/start_part_replies.h"

#include "catia4/write/model/start_part.h"

namespace {

struct Reply_Row {
    int status;
    Start_Part_Reply reply;
};

// Every text must keep its leading "\n": report_start_part skips that one character when it writes
// to the logs.
const Reply_Row replies[] = {
    {START_PART_NO_PATH, {"\nError STARTPART %s not defined\n", true}},
    {START_PART_NOT_OPENED, {"\nError failed to open STARTPART %s\n", false}},
    {START_PART_NO_MODEL, {"\nError failed to read STARTPART %s\n", false}},
    {START_PART_WRONG_FLAVOUR, {"\nError STARTPART not valid format\n", false}},
};

const Start_Part_Reply failed_read = {"\nError reading STARTPART %s\n", false};

} // namespace

Start_Part_Reply start_part_reply(int status)
{
    for (const Reply_Row& r : replies)
        if (r.status == status) return r.reply;
    return failed_read;
}
