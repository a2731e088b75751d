#pragma once

#include <string>

namespace tavika {

// A statement holding "%t" anywhere is a text statement.
inline bool is_text_statement(const std::string& text)
{
    return text.find("%t") != std::string::npos;
}

// A text statement's string: its text with every "%t " taken out.
inline std::string text_string(const std::string& text)
{
    std::string result;
    result.reserve(text.size());
    std::size_t start = 0;
    for (std::size_t found; (found = text.find("%t ", start)) != std::string::npos; start = found + 3)
        result.append(text, start, found - start);
    result.append(text, start, std::string::npos);
    return result;
}

}  // namespace tavika
