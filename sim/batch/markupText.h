#pragma once

#include <string>
#include <string_view>

// Text from students' files and names, made safe for the outputs a person or a platform reads:
// every character stays visible, nothing can end a line of a tag early or open markup.
namespace markupText {

// Valid UTF-8 passes as it is, tabs and line ends included; any other control character, DEL,
// and each byte that is not part of valid UTF-8 become "\xNN", as the failure sentences write
// invisible characters. XML 1.0 cannot hold most control characters at all, so they are shown
// rather than dropped.
std::string visible(std::string_view bytes);

// `visible` text with & < > " ' written as references, fit for an element or an attribute of
// XML or HTML. In an attribute, a tab or a line end is written as a character reference too,
// since a reader would otherwise turn it into a space.
std::string escaped(std::string_view bytes, bool attribute = false);

} // namespace markupText
