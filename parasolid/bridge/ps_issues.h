// Kernel failure codes by name, and the repair issue list: while report_issues is on, every
// repair the kernel could not make is kept as one line of text for the run's report.
#pragma once

// The name of a kernel failure code ("KI_cant_make_bspline" for 993), or "PS code %d - needs
// mapping to string!" for a code outside the table. The text lives in one static buffer that
// the next call overwrites.
const char* ki_error_name(int code);

// The list holds this many texts; the entry after them is PS_ISSUES_FULL_TEXT and later issues
// are only counted.
constexpr int PS_MAX_ISSUES = 255;
constexpr const char* PS_ISSUES_FULL_TEXT = "Max PS Issues Found !";

// While report_issues is on, adds "%s [%s]" (the issue text, ki_error_name(code)), followed by
// " ZID ID %d" for a gco id of 0 or more and " PS TAG %d" for a tag of 0 or more (a missing one
// is passed negative). Nothing while the switch is off.
void add_ps_issue(const char* text, int code, int gco_id, int tag);
// The texts kept (at most PS_MAX_ISSUES + 1), the issues met in all, and the n-th text.
int ps_issue_count();
int ps_issues_met();
const char* ps_issue_text(int n);
// Empties the list (the settings pass does at the start of a run).
void clear_ps_issues();
// Writes the list on the info channel: "PS Issues : %d\n", then each text on a line of its own.
// Nothing when the list is empty.
void print_ps_issues();
