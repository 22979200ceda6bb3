// The Unicode code points of NX's drafting symbol characters (degree, diameter, plus-minus, the
// geometric tolerance symbols, circled modifiers): what a literal text writes inside a "\X2\"
// ... "\X0\" group for a symbol code.
#pragma once

// code: a symbol code (130 ... 200) or the same byte read as a signed character (-126 ... -56).
// A mapped code: its four upper-case hexadecimal digits and a terminating zero into hex, 1. A
// code NX marks as having no code point (146, 165, 173): "XXXX" in hex[0..3], hex[4] left as it
// was, 0. Any other code: hex untouched, 0.
int ug_symbol_to_unicode(int code, char hex[5]);
