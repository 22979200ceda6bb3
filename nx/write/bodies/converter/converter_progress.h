// The copy of an outside converter's progress file into the run's progress file: the neutral
// reader's "gco id " lines before the converter's own are counted and dropped, an XML file's
// declaration is dropped and its root becomes kw_progress_sub; on the way the B-rep converter's
// solid summary and its "ParaSolids file created" line are read.
#pragma once

#include <cstddef>
#include <cstdio>

// The lines are read in pieces of at most this many bytes less one, as the converters write
// them.
constexpr int CONVERTER_PROGRESS_LINE_SIZE = 256;

// Where the summary's integers stand: 0-based character offsets into their lines.
// Text form: the fourth line after "Solid Processing Summary" holds the counts; when failures
// are reported, the fourth line after that holds the solid's face counts.
constexpr int TEXT_SUMMARY_COUNT_LINE = 4;
constexpr size_t TEXT_SUMMARY_BSOLIDS_COLUMN = 1;
constexpr size_t TEXT_SUMMARY_SUCCESSES_COLUMN = 16;
constexpr size_t TEXT_SUMMARY_FAILURES_COLUMN = 35;
constexpr int TEXT_SUMMARY_FACE_LINE = 4;
constexpr size_t TEXT_SUMMARY_FACES_OK_COLUMN = 16;
constexpr size_t TEXT_SUMMARY_FACES_FAILED_COLUMN = 35;
// XML form: the three lines after "Solid_Processing_Summary", one count each.
constexpr int XML_SUMMARY_LINES = 3;
constexpr size_t XML_SUMMARY_BSOLIDS_COLUMN = 53;
constexpr size_t XML_SUMMARY_SUCCESSES_COLUMN = 54;
constexpr size_t XML_SUMMARY_FAILURES_COLUMN = 50;

// What the B-rep converter's progress file said of its solid. Counts not read stay -1.
struct Converter_Summary {
    bool read = false; // every count was found at its place
    int bsolids = -1, successes = -1, failures = -1;
    bool faces_read = false;
    int faces_ok = 0, faces_failed = 0;
    bool transmit_made = false; // "ParaSolids file created" (text form)
};

enum class Progress_Form { text, xml };

struct Progress_Copy_Options {
    Progress_Form form = Progress_Form::text;
    bool read_summary = false; // the summary of a B-rep and the "ParaSolids file created" line
    bool brep = false;         // the solid is a B-rep: its summary counts are read
};

struct Progress_Copy {
    int suppressed = 0; // "gco id " lines dropped
    Converter_Summary summary;
};

// Copies the open file's lines into the run's progress file by the options.
Progress_Copy copy_converter_progress(FILE* in, const Progress_Copy_Options& options);

// Exactly one B-solid, either successful or failed.
bool summary_obtained(const Converter_Summary& summary);

// The integer at the 0-based column of the line (blanks before it allowed): false when the line
// ends before the column or holds no integer in range there.
bool read_column(const char* line, size_t column, int* value);
