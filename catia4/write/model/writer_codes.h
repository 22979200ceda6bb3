// Status codes of the CATIA V4 model writer: 0 for success, one block of
// numbers per step, small negative numbers for word access. A step that adds
// a base to the code of the step it called says so where it does.
#pragma once

enum Catia_Write_Status {
    CATIA_OK = 0,
    CATIA_RECORD_NO_MEMORY = 1, // a Data record builder ran out of memory
    CATIA_ENTRY_NO_MEMORY = 3,  // an Index entry builder ran out of memory
    CATIA_APPEND_FAILED = 4,    // a record append failed, or a list cannot grow
    CATIA_REMOVE_FAILED = 98,
    CATIA_CLOSE_FAILED = 99,
    CATIA_CARD_BUILD_BASE = 100, // + card number
    CATIA_CARD_WRITE_BASE = 200, // + card number
    CATIA_INIT_TEXT = 201,
    CATIA_INIT_NO_MEMORY = 202,
    CATIA_INIT_NO_NAME = 203,
    CATIA_STREAM_OPEN_BASE = 310, // + stream number 1 to 5
    CATIA_BAD_LAYER = 351,
    CATIA_MASTER_BASE = 410, // + 10 × IRA slot, added to the failing step's code
    CATIA_MASTER_STEP = 10,
    CATIA_BAD_COLOUR = 452,
    CATIA_COLOUR_RED_RANGE = 459,
    CATIA_COLOUR_GREEN_RANGE = 460,
    CATIA_COLOUR_BLUE_RANGE = 461,
    CATIA_COLOUR_NOT_LOADED = 466,
    CATIA_DRAW_SYMBOL_BASE = 500, // added to the draw-symbol record's code
    CATIA_BAD_SHOW_MODE = 552,
    CATIA_HIDE_REFUSED = 553,
    CATIA_PAD_FAILED = 610,
    CATIA_DATA_HEAD_FAILED = 620,
    CATIA_INDEX_HEAD_FAILED = 640,
    CATIA_END_BLOCKS_FAILED = 650,
    CATIA_REOPEN_BASE = 710, // + stream number 1 to 5
    CATIA_COPY_WRITE_FAILED = 801,
    CATIA_COPY_READ_BASE = 801, // + stream number 1 to 5
    CATIA_ENTRY_ADDRESS_UNREAD = 901,
    CATIA_DISPLAY_UNREAD = 902,
    CATIA_DISPLAY_UNWRITTEN = 903
};

// Word access (read_word_catia and the rest).
enum Catia_Word_Status {
    CATIA_WORD_END = -1,         // end of the stream; also a write without a position
    CATIA_WORD_NO_POSITION = -2, // reads: the position cannot be taken
    CATIA_WORD_READ_ERROR = -3,  // also a word address below 1
    CATIA_WORD_NOT_WRITTEN = -4
};
constexpr int CATIA_WRITE_NO_POSITION = -1;
constexpr int CATIA_WRITE_SEEK_FAILED = -3; // write_words_catia: no such word

// read_block_catia.
enum Catia_Block_Status { CATIA_BLOCK_OK = 0, CATIA_BLOCK_END = -1, CATIA_BLOCK_ERROR = -99 };

// The element address lists: a row outside 0 to 7.
constexpr int CATIA_BAD_LIST_ROW = -2;

// find_master_record_catia.
enum Catia_Master_Number_Status {
    CATIA_MASTER_DATA_UNREAD = -2,
    CATIA_MASTER_COUNT_UNREAD = -3,
    CATIA_MASTER_TYPE_UNREAD = -4,
    CATIA_MASTER_LENGTH_UNREAD = -5,
    CATIA_MASTER_NUMBER_UNWRITTEN = -6
};

// put_symbol_record_number_catia.
enum Catia_Symbol_Number_Status {
    CATIA_SYMBOL_ENTRY_UNREAD = -2,
    CATIA_SYMBOL_LENGTH_UNREAD = -3,
    CATIA_SYMBOL_NUMBER_UNWRITTEN = -4
};
