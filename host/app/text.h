// Texts that reach the terminal from a plug-in or from the command line.
#pragma once

#include <string>

namespace host {

// Whether a text is one line, or lines whose line feeds are kept.
enum class Lines { One, Many };

// Text from a plug-in or a user, made fit for the terminal: on one line, tab
// and line feed are shown as \t and \n (with Lines::Many a line feed stays
// one); every other control character, carriage return and escape included,
// is shown as ?, and so is each byte that is not part of well-formed UTF-8
// or that encodes a control character of the range U+0080 to U+009F.
std::string printable(const std::string& text, Lines lines = Lines::One);

// One line on standard error (the host's own: writeHostError), "modelhost: "
// and the message made printable; notes that the error line is written
// (noteReported) and returns 2, the status of an error. Without the memory to
// make the line, the line says "out of memory". errorLinePlainly writes a
// fixed text as it stands, allocating nothing.
int errorLine(const std::string& message);
int errorLinePlainly(const char* message);

// A line of a plug-in's messages as the host shows it: "message: " and the
// line, made printable.
std::string messageLine(const std::string& line);

// The shortest text that reads back as the same double, always with a point
// or an exponent: -100.0, 0.3333333333333333, 1e-06, inf, nan.
std::string formatReal(double value);

// A plug-in's text of UTF-16 code units as bytes: each character outside
// ASCII becomes ?.
std::string narrow(const char16_t* text);

}  // namespace host
