#include "ToolText.hpp"

#include <tavrin/util/XMLString.hpp>

namespace tavrin_tool {

void appendUtf8(std::string& out, const XMLCh* text, XMLSize_t length) {
    if (!text) return;
    for (XMLSize_t i = 0; i < length; ++i) {
        char32_t cp = text[i];
        if (cp < 0x80) {
            out.push_back(static_cast<char>(cp));
            continue;
        }
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < length && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (static_cast<char32_t>(text[i + 1]) - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            cp = 0xFFFD;
        }
        if (cp < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    }
}

void appendUtf8(std::string& out, const XMLCh* text) {
    if (text) appendUtf8(out, text, tavrinc_3_3::XMLString::stringLen(text));
}

std::string toUtf8(const XMLCh* text) {
    std::string out;
    appendUtf8(out, text);
    return out;
}

XMLSize_t countCodePoints(const XMLCh* text, XMLSize_t length) {
    XMLSize_t lowSurrogates = 0;
    for (XMLSize_t i = 0; i < length; ++i)
        if (text[i] >= 0xDC00 && text[i] <= 0xDFFF && i > 0 && text[i - 1] >= 0xD800 && text[i - 1] <= 0xDBFF)
            ++lowSurrogates;
    return length - lowSurrogates;
}

std::u16string fromLocal(const char* arg) {
    XMLCh* text = tavrinc_3_3::XMLString::transcode(arg);
    std::u16string result = text ? std::u16string(text) : std::u16string();
    tavrinc_3_3::XMLString::release(&text);
    return result;
}

}  // namespace tavrin_tool
