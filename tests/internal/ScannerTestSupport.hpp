// Handlers that record what a scanner reports, for the scanner tests.
#ifndef TAVRIN_TESTS_INTERNAL_SCANNERTESTSUPPORT_HPP
#define TAVRIN_TESTS_INTERNAL_SCANNERTESTSUPPORT_HPP

#include <tavrin/framework/MemBufInputSource.hpp>
#include <tavrin/framework/XMLAttr.hpp>
#include <tavrin/framework/XMLDocumentHandler.hpp>
#include <tavrin/framework/XMLElementDecl.hpp>
#include <tavrin/framework/XMLEntityDecl.hpp>
#include <tavrin/framework/XMLErrorReporter.hpp>
#include <tavrin/internal/WFXMLScanner.hpp>
#include <tavrin/util/MemoryManager.hpp>
#include <tavrin/util/XMLPlatformUtils.hpp>
#include <tavrin/util/XMLString.hpp>
#include <tavrin/util/XMLStringPool.hpp>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace scannertest {

using namespace tavrinc_3_3;

// Makes text printable in ASCII: 0xE9 comes out as a backslash followed by u00E9. Without a length
// it runs to the terminating zero, since the default is the largest XMLSize_t.
inline std::string narrow(const XMLCh* s, XMLSize_t len = static_cast<XMLSize_t>(-1)) {
    std::string out;
    // Keeps a null pointer distinct from an empty string in the recorded events.
    if (!s) return "(null)";
    // The length is tested first, so s[len] is not read and a run without a terminator is fine. A
    // zero unit inside the length ends the text early.
    for (XMLSize_t i = 0; i < len && s[i]; ++i) {
        const XMLCh ch = s[i];
        if (ch < 0x80) {
            out += static_cast<char>(ch);
        } else {
            char buf[16];
            std::snprintf(buf, sizeof buf, "\\u%04X", static_cast<unsigned>(ch));
            out += buf;
        }
    }
    return out;
}

/// Counts the blocks it has handed out and not yet taken back.
class CountingManager : public MemoryManager {
public:
    // Back at 0 once every block has been returned, which is what a leak test compares. It is a
    // plain counter, so use the manager from one thread.
    long live = 0;
    // Exceptions take their memory from the platform's manager, so their blocks do not enter the
    // count.
    MemoryManager* getExceptionMemoryManager() override { return XMLPlatformUtils::fgMemoryManager; }
    void* allocate(XMLSize_t size) override {
        ++live;
        // malloc(0) may return null, which would look like a failure, so at least one byte is
        // requested.
        return std::malloc(size ? size : 1);
    }
    void deallocate(void* p) override {
        // free accepts null, but counting it would push live below the true number of blocks.
        if (!p) return;
        --live;
        std::free(p);
    }
};

// Holds its own copies of the texts, so a record stays valid after the error call has returned.
struct ReportedError {
    unsigned int code;
    std::string domain;
    XMLErrorReporter::ErrTypes type;
    std::string text;
    XMLFileLoc line;
    XMLFileLoc col;
};

/// Records every event as one line of text and every error as a record.
class Recorder : public XMLDocumentHandler, public XMLErrorReporter {
public:
    std::vector<std::string> events;
    std::vector<ReportedError> errors;
    // Shows how the text was split into calls, without the chars or cdata mark that events
    // carries.
    std::vector<std::string> charRuns;  // each docCharacters call
    // Not owned. While it is null, names are recorded without their URI.
    XMLScanner* scanner = nullptr;
    // Off by default, so ignorable whitespace does not clutter the expected event lists.
    bool recordWhitespace = false;

    void docCharacters(const XMLCh* const chars, const XMLSize_t length, const bool cdata) override {
        charRuns.push_back(narrow(chars, length));
        events.push_back(std::string(cdata ? "cdata:" : "chars:") + narrow(chars, length));
    }
    void docComment(const XMLCh* const comment) override { events.push_back("comment:" + narrow(comment)); }
    void docPI(const XMLCh* const target, const XMLCh* const data) override {
        events.push_back("pi:" + narrow(target) + "|" + narrow(data));
    }
    void endDocument() override { events.push_back("endDocument"); }
    void endElement(const XMLElementDecl& decl, const unsigned int uriId, const bool isRoot,
                    const XMLCh* const prefix) override {
        // The root mark comes before the prefix here, unlike in startElement: an element p:a with
        // URI u ends as "end:p:a{u} root prefix=p".
        events.push_back("end:" + narrow(decl.getFullName()) + uriText(uriId) + (isRoot ? " root" : "") +
                         (prefix && *prefix ? " prefix=" + narrow(prefix) : ""));
    }
    void endEntityReference(const XMLEntityDecl&) override { events.push_back("endEntity"); }
    void ignorableWhitespace(const XMLCh* const chars, const XMLSize_t length, const bool) override {
        if (recordWhitespace) events.push_back("ws:" + narrow(chars, length));
    }
    // Leaves errors alone; those are cleared by resetErrors.
    void resetDocument() override { events.clear(); charRuns.clear(); }
    void startDocument() override { events.push_back("startDocument"); }
    void startElement(const XMLElementDecl& decl, const unsigned int uriId, const XMLCh* const prefix,
                      const RefVectorOf<XMLAttr>& attrs, const XMLSize_t attrCount, const bool isEmpty,
                      const bool isRoot) override {
        // The parts have a fixed order that tests compare literally, for example "start:p:a{u}
        // prefix=p p:x{u}=1 empty root".
        std::string s = "start:" + narrow(decl.getFullName()) + uriText(uriId);
        if (prefix && *prefix) s += " prefix=" + narrow(prefix);
        // attrCount sets the bound, not the vector's own size.
        for (XMLSize_t i = 0; i < attrCount; ++i) {
            const XMLAttr* a = attrs.elementAt(i);
            s += " " + narrow(a->getQName()) + uriText(a->getURIId()) + "=" + narrow(a->getValue());
        }
        if (isEmpty) s += " empty";
        if (isRoot) s += " root";
        events.push_back(s);
    }
    void startEntityReference(const XMLEntityDecl&) override { events.push_back("startEntity"); }
    void XMLDecl(const XMLCh* const v, const XMLCh* const e, const XMLCh* const s, const XMLCh* const a) override {
        // A null field shows as (null), an empty one as nothing between the bars.
        events.push_back("xmldecl:" + narrow(v) + "|" + narrow(e) + "|" + narrow(s) + "|" + narrow(a));
    }

    void error(unsigned int code, const XMLCh* domain, ErrTypes type, const XMLCh* text, const XMLCh*,
               const XMLCh*, XMLFileLoc line, XMLFileLoc col) override {
        errors.push_back({code, narrow(domain), type, narrow(text), line, col});
    }
    void resetErrors() override { errors.clear(); }

    // Codes in the order reported, duplicates kept, ready to compare with an expected list.
    std::vector<unsigned int> codes() const {
        std::vector<unsigned int> out;
        for (const auto& e : errors) out.push_back(e.code);
        return out;
    }
    bool hasFatal() const {
        for (const auto& e : errors)
            if (e.type == ErrType_Fatal) return true;
        return false;
    }

private:
    // Looks the id up when the event arrives. With namespaces off it returns nothing, so names
    // appear bare, without braces.
    std::string uriText(unsigned int uriId) const {
        if (!scanner || !scanner->getDoNamespaces()) return "";
        return "{" + narrow(scanner->getURIText(uriId)) + "}";
    }
};

/// A well-formedness scanner wired to a recorder, with its own URI pool.
struct WFFixture {
    // Members are destroyed in reverse order, so the scanner goes first, while the recorder and
    // the pool it points to still exist. Keep the scanner last.
    Recorder rec;
    XMLStringPool uriPool;
    std::unique_ptr<WFXMLScanner> scanner;

    explicit WFFixture(bool namespaces = true) {
        // The recorder is passed twice, as document handler and as error reporter.
        scanner.reset(new WFXMLScanner(&rec, nullptr, nullptr, &rec, nullptr, nullptr));
        scanner->setURIStringPool(&uriPool);
        scanner->setDoNamespaces(namespaces);
        // Without this link, uriText would leave the URIs out of every event.
        rec.scanner = scanner.get();
    }

    void parse(const std::string& doc) {
        // Passing the size lets a document with zero bytes through whole. The source and doc both
        // live until scanDocument returns.
        MemBufInputSource src(reinterpret_cast<const XMLByte*>(doc.data()), doc.size(), "test.xml");
        scanner->scanDocument(src);
    }
    // A std::string holds any byte value, so encoded input takes the same path as text.
    void parseBytes(const std::string& bytes) { parse(bytes); }
};

}  // namespace scannertest

#endif
