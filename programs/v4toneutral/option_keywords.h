// The keyword tables of v4toneutral's option parser. Each argument is tested
// in two stages: the option keywords, then (on the word the first stage ended
// on: the keyword itself or the last value it took) the progress-channel and
// reader keywords.
#pragma once

struct Option_Cursor {
    int argc;
    char** argv;
    int position;    // the word being tested; a keyword taking values moves it onto them
    char* mask_name; // the main routine's buffer (MASK_NAME_SIZE bytes)

    const char* word() const { return argv[position]; }
    // The word after the current one, or null at the end of the list.
    const char* next(int k = 1) const { return position + k < argc ? argv[position + k] : nullptr; }
    void take(int k = 1) { position += k; }
};

// 1 when the word at the cursor was an option keyword of the stage.
int apply_stage_one_keyword(Option_Cursor& c);
int apply_stage_two_keyword(Option_Cursor& c);

// Lenient numbers: the leading number of the word, 0 when it has none.
double option_real(const char* word);
int option_int(const char* word);
