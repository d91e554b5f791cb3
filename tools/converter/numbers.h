#pragma once

#include "engine/types.h"

#include <optional>
#include <string>
#include <string_view>

// The number readers of the OBJ reader, also used for COLLADA element lists
// and attributes. Each reads one word whole: a word that is not one number is
// no number, never the number its front spells.

// The word's value as strtof reads a word that it takes whole: an optional
// sign, then a decimal (digits with at most one point, at least one digit:
// 2., .5, -.5, +1, an exponent such as 1.5e-05 or 2.E3) rounded to the
// nearest float, infinite or zero beyond the range of floats; or a number
// that is not finite: inf, infinity, nan or nan(chars) in any letter case.
// Older C libraries' forms of those, 1.#INF, 1.#IND, 1.#QNAN and 1.#SNAN
// (with any sign and digits after), are read too, the first as infinity and
// the others as NaN. Hexadecimal floats (0x1p3) are no number here: no
// exporter writes them, and they are read as one nowhere else. A word that is
// not one number (1,5, abc, 1-3, 1.2.3, an empty word) gives NaN.
f32 parseFloat(const char* word, i32 length);
// Whether parseFloat reads the word as one number, finite or not.
bool isNumber(std::string_view word);

// The word read as a whole number: an optional sign, then decimal digits
// only. Values beyond the range of i32 are held at its limit. Nothing for a
// word that is not one whole number (1.5, nan, 1x, an empty word).
std::optional<i32> parseInt(const char* word, i32 length);

// Whether the '#' at word[at], in the word of length characters, stands
// inside a number as older C libraries write infinity and NaN (1.#INF00,
// -1.#IND00), rather than beginning a comment.
bool hashInNumber(const char* word, i32 at, i32 length);

// The word as a message shows it: a character that would show as nothing or
// as a blank (a control code, a no-break or other space, a mark of
// direction) is written as its code, <U+00A0>, and a byte that is no UTF-8
// as <0xA0>, so that the word shown is the word the file holds.
std::string shownWord(std::string_view word);

// The refusal of a value of the model that is not finite, or not one number,
// as the file writes it; where says where it stands (" on line 3"):
// "The number nan on line 3 is not finite: a model cannot be drawn from it\n",
// "The word 1,5 on line 3 is not a number: the file holds decimal commas;
// replace them with points\n".
std::string valueRefusal(std::string_view word, const std::string& where);
// The same for a word that should be a whole number (an index or a count).
std::string wholeNumberRefusal(std::string_view word, const std::string& where);
// What a warning says of such a value left out: "is not finite" or "is not a
// number".
std::string whatValueIs(std::string_view word);
