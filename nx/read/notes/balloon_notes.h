// The balloon note's text height rule (the reader, get_pmi_balloon_note_data, is declared in
// pmi_note_readers.h).
#pragma once

// A balloon's texts are this many times the general text size unless stroked fonts are off.
constexpr double BALLOON_HEIGHT_SCALE = 1.2;

// The scale of a balloon's text height for the stroked font map setting (the programs'
// map_font_stroked): 1 when it is "none" in any letter case, else BALLOON_HEIGHT_SCALE, unset
// (null) included.
double balloon_height_scale(const char* stroked_map);
