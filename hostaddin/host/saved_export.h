// The export of the saved part: its modified-part box and the translator's command line.
#pragma once

#include <string>
#include <vector>

// Responses of the modified-part box.
enum Modified_Part_Response : int {
    MODIFIED_PART_SAVE = 1,
    MODIFIED_PART_CONTINUE = 2,
    MODIFIED_PART_CANCEL = 3
};

// Results of the export besides 0, the dialog's and minus the run script's exit code.
constexpr int EXPORT_BOX_FAILURE = 1;
constexpr int EXPORT_SETUP_FAILURE = -1;
constexpr int EXPORT_SAVE_FAILED = -101;
constexpr int EXPORT_REFUSED = 101; // no progress file, or No in the modified-part box

// The word that makes the run script run an interactive translation.
constexpr const char* INTERACTIVE_WORD = "interACTIVE";

// "Modified Part", a warning with the texts and the buttons Yes, Continue and No; the response.
int ask_save_modified_part(const std::vector<std::string>& texts);

// The run script, the run name, "-i" and the list's second entry, "-o" and its third, every
// further entry from the fourth on, then "interACTIVE". False (nothing made) for a list of fewer
// than three entries: it names no input or no output.
bool translator_run_command(const std::string& run_script, const std::string& run_name,
                            const std::vector<std::string>& arguments,
                            std::vector<std::string>* command);
