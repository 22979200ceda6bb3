// The consistency check's placement of texts in the box the dimension's extents attribute gives:
// the line spacing fitted to the box height, the value text at the box corner with the prefix,
// suffix, tolerance, above and below texts around it, texts on top of each other moved apart,
// texts pulled back to the box. Each step reports (one modification each) and repairs; steps
// that need the box do nothing without the extents.
#pragma once

struct Dim_Check_Job;

// The first sub-text's line spacing of the value text (text 0 without one) against the box
// height, before the parameter table exists.
void fit_text_height_to_extents(Dim_Check_Job& job);
// The value text's line spacing from the box height and the classified texts.
void fit_value_line_spacing(Dim_Check_Job& job);
// The value text at the box corner, the other texts placed around it by their kind.
void place_texts_around_value(Dim_Check_Job& job);
// Absolute roughness sub-texts pulled into the box; text 0 of a 7-slot symbol moved right.
void place_roughness_texts(Dim_Check_Job& job);
// Texts of a true dimension far from the box corner moved onto it.
void place_texts_at_box_corner(Dim_Check_Job& job);
// Texts at the origin of the value text (text 0 without one) moved apart by their kind.
void separate_overlapping_texts(Dim_Check_Job& job);
// Text 0 of several lines of another kind of dimension: height and line spacing fitted to the
// box.
void fit_single_text_height(Dim_Check_Job& job);
