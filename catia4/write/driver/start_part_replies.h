// The replies to a start part that read_start_part refused, one table for the
// two places that read a start part: the option startpart and the start part
// the driver names from startpartprefix.
#pragma once

struct Start_Part_Reply {
    const char* text;   // a leading "\n", then the message; its %s takes the path
    bool error_channel; // the driver logs it as an error (else with the options)
};

// The reply to a result of read_start_part other than START_PART_OK. A card
// that cannot be read (7 + its index, 8 among them) is a failed read:
// "\nError reading STARTPART %s\n", as is every result the table does not name.
Start_Part_Reply start_part_reply(int status);
