// The numbers of the session and assembly readers, each named once: the kinds
// of the structures of a session file, the statuses of the session file, the
// assembly file and the tree builders, the sub-record types of a session's
// elements, the attribute codes and the debug levels they use.
#pragma once

// Kinds of a structure of a session file (get_cat_file_type and the session
// state). 2 and 4 are also what the state keeps for a workstation and a
// mainframe model found after the file's first structure.
enum Session_File_Kind : int {
    SES_KIND_UNKNOWN = 0,
    SES_KIND_MODEL = 1,
    SES_KIND_EXPORT = 2,
    SES_KIND_MVS_MODEL = 3,
    SES_KIND_LATER_MVS_MODEL = 4,
    SES_KIND_SESSION = 5,
};

// Statuses of the session file access.
enum Session_File_Status : int {
    SES_OK = 0,
    SES_END_OF_FILE = -1,
    SES_READ_ERROR = -2, // also a section length the file cannot hold
    SES_END_MARKER = -3, // find_model_block met the file's end marker
    SES_NOT_OPENED = 2,  // ses_open: the file could not be opened
    SES_NOT_FOUND = 3,   // ses_open: the wanted structure was not found
    SES_NO_MODEL_START = 5,
    SES_NO_STRUCTURE = 7,  // find_model_block: the wanted structure does not exist
    SES_HEADER_FAILED = 7, // + i: header record i could not be read
    SES_TITLE_FAILED = 7,  // the three header records the messages name
    SES_IDENT_FAILED = 8,
    SES_THIRD_FAILED = 9,
};

// Results of ses_close.
enum { SES_CLOSED = 0, SES_NOTHING_OPEN = 1 };

// The session's IRA list heads; entry 2 is the master workspace.
constexpr int SES_IRA_ENTRIES = 10;
constexpr int SES_IRA_MASTER_WORKSPACE = 2;

// Statuses of the assembly file (load_whole_file and the reference readers).
enum Assembly_File_Status : int {
    ASM_OK = 0,
    ASM_NOT_OPENED = 2,
    ASM_NO_MEMORY = 3,
    ASM_UNEXPECTED_END = 4,
    ASM_READ_ERROR = 5,
    ASM_NO_REFERENCE = -1,    // a reference missing
    ASM_WRONG_RECORD = -2,    // a referenced record of the wrong kind
    ASM_NO_PRODUCT = -3,      // read_product_id: no product reference
    ASM_NOT_PRODUCT = -4,     // read_product_id: not a product
    ASM_NO_ID_MEMORY = -5,    // read_product_id: no memory for the id
    ASM_NO_SEMICOLON = -3,    // form 2 location without ';'
    ASM_NO_COLON = -5,        // form 2 location without ':' after it
    ASM_NO_LOCATION_REF = -10 // no external location reference
};

// The two forms of an external location: a part's model file, a product in
// another assembly file.
enum External_Location_Form : int { LOCATION_MODEL_FILE = 1, LOCATION_PRODUCT = 2 };

// Results of read_cat_assembly below 0 (0 and above: a detail's gco id).
enum Assembly_Read_Result : int {
    ASM_FILE_UNREADABLE = -1,
    ASM_LOCATION_MISSING = -2,
    ASM_CODE_MISMATCH = -3,
};

// read_cat_part: a signal interrupted the read; the jump code that stands for
// the last signal recorded.
constexpr int PART_READ_SIGNALLED = -9;
constexpr int SIGNAL_JUMP_LAST = 999;

// Sub-record types of a session's elements.
enum Session_Subrecord : int {
    SES_SUB_MODEL_REFERENCE = 16381,
    SES_SUB_TRANSFORMATION = 8385,
};

// Attribute code of the path a part model was found under.
constexpr int REFASSYNAME_ATTRIBUTE_CODE = 21101;

// The slots of the block the structure readers start with and add when it fills.
constexpr int STRUCTURE_FIRST_SLOTS = 1000;
constexpr int STRUCTURE_GROWTH_SLOTS = 1000;
constexpr int SESSION_SLOT_MARGIN = 100;  // grow when fewer slots are left
constexpr int ASSEMBLY_SLOT_MARGIN = 500; // grow when fewer slots are left

// Debug levels: each class of lines at exactly its level; other lines of these
// readers appear at every level but 0.
enum Structure_Debug_Level : int {
    STRUCTURE_DEBUG_PART_OPEN = 1,    // read_cat_part: the path and a verbose open
    STRUCTURE_DEBUG_TOKENS = 2,       // the offset table and the token scan
    STRUCTURE_DEBUG_SESSION_OPEN = 30 // the session file's trace, for one opening
};
