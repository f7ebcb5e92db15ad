// A 32-bit float as the shortest decimal text that reads back to the same float, in the form
// std::to_chars(float) gives it: fixed or scientific notation, whichever is shorter (fixed on a
// tie), "-" for negatives, "inf", "nan". The state line's numbers are written so.
#pragma once
#include <string>

// The build's own: std::to_chars on Linux (float_text_charconv.cpp); the search below in the
// browser, whose C++ library lacks it, and on Windows, where it costs a third of the exe
// (float_text_by_search.cpp).
void AppendFloatText(std::string& out, float value);

// The same text found with printf and strtof alone: the fewest significant digits, correctly
// rounded, that read back to `value`; being correctly rounded, they are also the closest such.
void AppendFloatTextBySearch(std::string& out, float value);
