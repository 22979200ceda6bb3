// The B-rep converter double: its argument vector read into a request, and its exit codes (the
// writer's table of converter failures reads them).
#pragma once

#include <string>

// Exit codes.
constexpr int HEXMEND_OK = 0;
constexpr int HEXMEND_WRITE_ERRORS = 1;       // some solid failed, the others were written
constexpr int HEXMEND_BAD_ARGUMENTS = 3;      // the vector lacks a fixed item or has an unknown one
constexpr int HEXMEND_NOTHING_APPLICABLE = 4; // no solid of a kind it can make
constexpr int HEXMEND_CANT_OPEN_FILE = 160;   // a transmit file could not be written
constexpr int HEXMEND_FAILURE = 255;          // neutral file, kernel or progress file failed

// The five fixed items.
constexpr int HEXMEND_FIXED_ITEMS = 5;
constexpr const char* HEXMEND_PROGRESS_WORD = "progress_file";
// The only converter version the double answers for ("psver" 381).
constexpr int HEXMEND_VERSION = 381;

struct Hexmend_Request {
    std::string neutral_file;
    std::string base; // the output name without its extension
    std::string progress_file;
    bool xml = false;     // "progress_xml"
    bool pick = false;    // "from" a "to" b given
    int from = 0, to = 0; // the gco ids picked, when pick
};

// The vector into the request; the kernel bridge's words set the bridge's settings on the way.
// 0, or HEXMEND_BAD_ARGUMENTS with what is wrong in *error.
int parse_hexmend_arguments(int argc, char** argv, Hexmend_Request* request, std::string* error);
