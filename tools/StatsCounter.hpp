/*
 * Tallies the events of one document at a time. Each startDocument() sets the counts back to zero,
 * so a caller wanting a total over several documents must add counts() to a sum of its own after
 * each parse.
 */
#ifndef TAVRIN_TOOLS_STATSCOUNTER_HPP
#define TAVRIN_TOOLS_STATSCOUNTER_HPP

// Counts what a document's SAX events contain.

#include "ToolText.hpp"

#include <tavrin/sax/Attributes.hpp>
#include <tavrin/sax/DefaultHandler.hpp>

#include <cstdint>

namespace tavrin_tool {

struct DocumentCounts {
    std::uint64_t elements = 0;
    std::uint64_t attributes = 0;
    std::uint64_t characters = 0;
    std::uint64_t ignorableWhitespace = 0;
    std::uint64_t processingInstructions = 0;
    std::uint64_t comments = 0;

    // Adds field by field, so a new counter has to be added here too or it will be missing from
    // totals.
    DocumentCounts& operator+=(const DocumentCounts& other) {
        elements += other.elements;
        attributes += other.attributes;
        characters += other.characters;
        ignorableWhitespace += other.ignorableWhitespace;
        processingInstructions += other.processingInstructions;
        comments += other.comments;
        return *this;
    }
};

class StatsCounter : public tavrinc_3_3::DefaultHandler {
public:
    // Refers to the live counts, which the next document overwrites; copy them to keep them.
    const DocumentCounts& counts() const { return fCounts; }
    void reset() { fCounts = DocumentCounts(); }

    void startDocument() override { reset(); }
    void startElement(const XMLCh* const, const XMLCh* const, const XMLCh* const,
                      const tavrinc_3_3::Attributes& attrs) override {
        ++fCounts.elements;
        fCounts.attributes += attrs.getLength();
    }
    void characters(const XMLCh* const chars, const XMLSize_t length) override {
        // The length is in UTF-16 code units, and a character above U+FFFF takes two of them, so
        // the length itself would count it twice.
        fCounts.characters += countCodePoints(chars, length);
    }
    void ignorableWhitespace(const XMLCh* const, const XMLSize_t length) override {
        // White space is all single code units.
        fCounts.ignorableWhitespace += length;
    }
    void processingInstruction(const XMLCh* const, const XMLCh* const) override { ++fCounts.processingInstructions; }
    void comment(const XMLCh* const, const XMLSize_t) override { ++fCounts.comments; }
    void fatalError(const tavrinc_3_3::SAXParseException&) override {}

private:
    DocumentCounts fCounts;
};

}  // namespace tavrin_tool

#endif
