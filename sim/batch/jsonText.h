#pragma once

#include <string>
#include <string_view>

// JSON text for lines that other tools read back: every line a JSON Lines reader splits on
// stays one line, and a name that is not valid UTF-8 can still be told apart and recovered.
namespace jsonText {

// The length of the valid UTF-8 sequence at the start of `bytes` (not empty), with the
// character it is in `codePoint`; 0 when it is none (a stray byte, an overlong form, a
// surrogate, a sequence cut short).
std::size_t sequenceLength(std::string_view bytes, char32_t& codePoint);

// A JSON string for any bytes. Valid UTF-8 passes as it is, escaped as JSON requires; U+0085,
// U+2028 and U+2029, which some readers take for line ends, are escaped as well. A byte that
// is not part of valid UTF-8 becomes \udc80-\udcff, the lone surrogate that Python's
// os.fsencode turns back into that byte.
std::string quoted(std::string_view bytes);

// Escapes U+0085, U+2028 and U+2029 in JSON text written by a library, which leaves them raw.
// Their bytes can only occur inside strings, so nothing else changes.
std::string withLineSeparatorsEscaped(std::string json);

// `{"file":<name>,` followed by the members of `rest`, itself a JSON object's text.
std::string objectWithFileFirst(std::string_view file, std::string_view rest);

} // namespace jsonText
