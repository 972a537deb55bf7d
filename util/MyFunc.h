// MyFunc: the small free functions the rest of the program uses instead of
// calling the platform directly. Texts are UTF-16; every length and index
// counts UTF-16 code units and is 0-based.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// --- numbers <-> text ------------------------------------------------------

// Parses a 32-bit integer: leading U+0020 blanks, one optional sign, then
// decimal digits or a hexadecimal number after "$", "x", "X", "0x" or "0X".
// Anything else (trailing blanks included) makes the whole text invalid: 0.
int TextToInt(std::u16string_view s);
// Decimal, "-" for negatives, no fill.
std::u16string IntToText(int n);
// Parses a decimal number with "." as separator whatever the locale; invalid
// text gives 0. Decimal exponents of 5120 or more give infinity, -5120 or
// less give 0.
double TextToFloat(std::u16string_view s);
// TextToFloat without its shortcut for plain decimals; both give the same bits
// for every text.
double TextToFloatGeneral(std::u16string_view s);
// TextToFloat's shortcut, for readers that split a line as they go: the
// numbers of the transfer file are nearly all plain decimals, an optional
// sign, digits, an optional point and digits. used is set to the length of
// the longest prefix of s of that form. When its digits make an integer of
// at most 2^53 with at most 22 of them after the point, both that integer and
// the power of ten are exact doubles, one IEEE division rounds the quotient
// exactly as the general path rounds the text, and value is what TextToFloat
// gives that prefix: true. False otherwise (value untouched).
bool PlainDecimalPrefix(std::u16string_view s, std::size_t& used, double& value);
// General format with 15 significant digits: fixed notation for decimal
// exponents -3..15, otherwise "1.5E-7" style (no "+", no leading zeros).
// Rounds in two steps: exact to 18 digits (ties to even), then to 15 rounding
// half up, so the same double gives the same text on every build. Infinities
// and NaN, which no valid input produces, give "INF", "-INF" and "NAN".
std::u16string FloatToText(double x);
// Appends FloatToText(x) to out without a temporary text.
void AppendFloatText(std::u16string& out, double x);
// The same text in bytes (it is always ASCII).
void AppendFloatText(std::string& out, double x);
// FloatToText without its shortcut for everyday magnitudes; both give the same
// text for every double.
std::u16string FloatToTextGeneral(double x);

// --- geometry ---------------------------------------------------------------

// Distance between two points, computed in the 80-bit extended format and
// rounded once to a double, the same bits on every build. No intermediate
// overflows or underflows: only a distance beyond the largest double is
// infinite, and a subnormal one is not lost.
double PointDist(double x1, double y1, double x2, double y2);
// Crossing of segment A (x1,y1)-(x2,y2) with B (x3,y3)-(x4,y4).
// 0: parallel (px, py untouched); 1: the carrier lines cross on both segments
// (within 1e-8 slack); 2: they cross elsewhere. The operation order is fixed:
// results near the tolerance bands depend on the last bit.
int CrossSegments(double x1, double y1, double x2, double y2, double x3, double y3, double x4,
                  double y4, double& px, double& py);
// The differences CrossSegments takes for no step at all (a vertical
// segment, parallel carriers): trunc(v / 1e-8 + 0.5) == 0, in that order of
// operations, so -1.5e-8 < v < 0.5e-8 give or take the last bit. NaN is none.
bool IsZeroStep(double v);
// True when both axes differ by at most 1e-10 (inclusive, a square).
bool SamePoint(double x1, double y1, double x2, double y2);

// --- 0-based text functions -----------------------------------------------

int TextLen(std::u16string_view s);
// One code unit at i; the caller keeps 0 <= i < TextLen(s) (empty text if not).
std::u16string TextChar(std::u16string_view s, int i);
// Index of the first occurrence of part in s; -1 when absent or either is
// empty. Note the order: the text sought comes first.
int TextPos(std::u16string_view part, std::u16string_view s);
// s from index i to its end; i is clamped into 0..TextLen(s).
std::u16string TextFrom(std::u16string_view s, int i);
// At most n units of s from index i (clamped); empty when n <= 0. A negative
// i does not shorten the count.
std::u16string TextMid(std::u16string_view s, int i, int n);
// s without U+3000 and without every unit <= U+0020.
std::u16string StripBlanks(std::u16string_view s);
// True for one unit in U+0020..U+007E or U+FF61..U+FF9F; false when empty.
bool IsHankaku(std::u16string_view s);
// First unit of s (not empty): 1 high surrogate, 2 low surrogate, 0 other.
int SurrogateKind(std::u16string_view s);

// --- files, keyboard, colours -----------------------------------------------

// A file (not a folder) of that name exists, even when another process holds
// it open or locked; false for an empty name.
bool FileThere(const std::u16string& name);
// Deletes the file. False for an empty or invalid name, a missing folder, a
// missing file, denied access or a file in use; never throws.
bool RemoveFile(const std::u16string& name);
// The Escape key is held down at this moment (not the message queue).
bool EscPressed();
// r + g*256 + b*65536, unmasked.
int MakeRGB(int r, int g, int b);
