// An advanced document handler that ignores every event: tests and fuzz
// targets derive from it and override the events they look at.
#ifndef TAVRIN_TESTS_SUPPORT_NULLDOCUMENTHANDLER_HPP
#define TAVRIN_TESTS_SUPPORT_NULLDOCUMENTHANDLER_HPP

#include <tavrin/framework/XMLDocumentHandler.hpp>

namespace tavrintest {

// Holds no state, so a derived class can override a single event without calling the base version.
// The two aliases let derived classes write XMLCh and XMLSize_t without the library's namespace.
class NullDocumentHandler : public tavrinc_3_3::XMLDocumentHandler {
public:
    using XMLCh = tavrinc_3_3::XMLCh;
    using XMLSize_t = tavrinc_3_3::XMLSize_t;

    // Marking each method override makes the build fail if a signature in the interface changes,
    // instead of leaving a method that is no longer called.
    void docCharacters(const XMLCh* const, const XMLSize_t, const bool) override {}
    void docComment(const XMLCh* const) override {}
    void docPI(const XMLCh* const, const XMLCh* const) override {}
    void endDocument() override {}
    void endElement(const tavrinc_3_3::XMLElementDecl&, const unsigned int, const bool, const XMLCh* const) override {}
    void endEntityReference(const tavrinc_3_3::XMLEntityDecl&) override {}
    void ignorableWhitespace(const XMLCh* const, const XMLSize_t, const bool) override {}
    // Nothing is stored here, so a derived class that gathers data between parses has to clear it
    // itself.
    void resetDocument() override {}
    void startDocument() override {}
    void startElement(const tavrinc_3_3::XMLElementDecl&, const unsigned int, const XMLCh* const,
                      const tavrinc_3_3::RefVectorOf<tavrinc_3_3::XMLAttr>&, const XMLSize_t, const bool,
                      const bool) override {}
    void startEntityReference(const tavrinc_3_3::XMLEntityDecl&) override {}
    void XMLDecl(const XMLCh* const, const XMLCh* const, const XMLCh* const, const XMLCh* const) override {}
};

}  // namespace tavrintest

#endif
