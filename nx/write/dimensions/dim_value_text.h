// The number a dimension's value text stands for: the NX writer's checks read created
// dimensions' texts with it, the NX reader its dimensions' values.
#pragma once

// The value of a value text, a limit dimension's two limits giving their mean (for example
// "20.1-19.9" is 20.0, "10,5" 10.5); value is left as it was when the text holds no number. The
// text is changed during the call (its first two commas read as points) and restored before it
// returns.
void parse_dim_value_text(char* text, double* value);
