// The table of selected and default options of neutraltov4, printed once
// after the mask file is read. It also brings the drafting point, line and
// curve types back into the range the writer takes (an unknown type is shown
// as such and becomes 0), whether or not the options channel is on.
#pragma once

void print_gco_to_catia_options(const char* mask_file_path);
