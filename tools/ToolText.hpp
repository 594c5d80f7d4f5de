#ifndef TAVRIN_TOOLS_TOOLTEXT_HPP
#define TAVRIN_TOOLS_TOOLTEXT_HPP

// Text conversions of the command-line tool: library strings (UTF-16) to
// UTF-8 for output, and command-line arguments to library strings.

#include <tavrin/util/TavrinDefs.hpp>

#include <string>

namespace tavrin_tool {

using tavrinc_3_3::XMLCh;
using tavrinc_3_3::XMLSize_t;

/// Appends length code units of UTF-16 text as UTF-8. A lone surrogate
/// becomes U+FFFD.
void appendUtf8(std::string& out, const XMLCh* text, XMLSize_t length);
/// Appends null-terminated UTF-16 text (nothing for null) as UTF-8.
void appendUtf8(std::string& out, const XMLCh* text);
/// The UTF-8 form of null-terminated UTF-16 text ("" for null).
std::string toUtf8(const XMLCh* text);

/// The number of Unicode characters in length code units (a surrogate pair
/// counts once).
XMLSize_t countCodePoints(const XMLCh* text, XMLSize_t length);

/// A command-line argument (bytes in the local code page) as library text.
std::u16string fromLocal(const char* arg);

}  // namespace tavrin_tool

#endif
