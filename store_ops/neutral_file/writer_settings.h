// Options of the neutral-file writer. The option parser of a program that writes neutral files
// sets them through the writer's keyword table (registered with the run settings); put_gco reads
// them when it opens a file.
#pragma once

// Unit factor forced before a neutral file is written (keywords force_units_mm,
// force_units_inch, force_units_m); any other code keeps the model's factor.
enum Kvn_Force_Units {
    KVN_UNITS_AS_MODEL = 0,
    KVN_UNITS_MM = 1,
    KVN_UNITS_INCH = 2,
    KVN_UNITS_M = 3,
};
extern int force_units_code;

// 1: the neutral file ends with the facet section (keyword kvn_prep).
extern int facet_section_on;

// 1: no output status box after a neutral file is written (keyword quiet; verbose clears it).
extern int quiet_mode;

// Form of the neutral file: 1 text (keyword ascii), 0 binary (keyword binary, the default).
enum Kvn_Form { KVN_FORM_BINARY = 0, KVN_FORM_TEXT = 1 };
extern int neutral_file_form;

void reset_writer_settings();
// The writer's keywords; 1 when the word at *position is one of them (kvn_prep moves *position
// onto a following tolerance).
int apply_writer_keyword(int word_count, char** words, int* position);
