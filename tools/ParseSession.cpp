/*
 * Runs documents through one configured reader and turns what happens into a DocumentResult. The
 * constructor applies the options once, and each parse() wraps the named input in a source that
 * counts bytes, times the reader's work and turns the exceptions it handles into diagnostics.
 * Scanner errors and caught exceptions meet in DiagnosticCollector, which writes into the result
 * of the document in progress. begin() must therefore bind it to a result before parsing and
 * release it before that result is handed back.
 */
#include "ParseSession.hpp"

#include "ToolText.hpp"

#include <tavrin/framework/LocalFileInputSource.hpp>
#include <tavrin/framework/StdInInputSource.hpp>
#include <tavrin/framework/URLInputSource.hpp>
#include <tavrin/parsers/SAX2XMLReaderImpl.hpp>
#include <tavrin/sax/SAXParseException.hpp>
#include <tavrin/util/BinInputStream.hpp>
#include <tavrin/util/OutOfMemoryException.hpp>
#include <tavrin/util/XMLException.hpp>
#include <tavrin/util/XMLString.hpp>
#include <tavrin/util/XMLURL.hpp>
#include <tavrin/util/XMLUni.hpp>

#include <chrono>
#include <new>

using namespace tavrinc_3_3;

namespace tavrin_tool {

namespace {

// A stream that passes another one through and counts its bytes.
class CountingStream : public BinInputStream {
public:
    // Takes ownership of the inner stream. The counter belongs to the caller and must live as long
    // as the stream.
    CountingStream(BinInputStream* inner, std::uint64_t* count) : fInner(inner), fCount(count) {}
    ~CountingStream() override { delete fInner; }
    XMLFilePos curPos() const override { return fInner->curPos(); }
    XMLSize_t readBytes(XMLByte* const toFill, const XMLSize_t maxToRead) override {
        // Adds what was really read and not what was asked for: a request for 4096 bytes that
        // yields 100 adds 100.
        const XMLSize_t got = fInner->readBytes(toFill, maxToRead);
        *fCount += got;
        return got;
    }
    const XMLCh* getContentType() const override { return fInner->getContentType(); }
    const XMLCh* getEncoding() const override { return fInner->getEncoding(); }

private:
    BinInputStream* fInner;
    std::uint64_t* fCount;
};

// The document entity: another input source whose streams are counted.
class CountingSource : public InputSource {
public:
    // Takes ownership of the inner source. The ids and a forced encoding are copied because the
    // reader sees only this wrapper; without the system id, relative references in the document
    // would have no base.
    CountingSource(InputSource* inner, std::uint64_t* count) : fInner(inner), fCount(count) {
        setSystemId(inner->getSystemId());
        setPublicId(inner->getPublicId());
        if (inner->getEncoding()) setEncoding(inner->getEncoding());
    }
    ~CountingSource() override { delete fInner; }
    BinInputStream* makeStream() const override {
        BinInputStream* const stream = fInner->makeStream();
        // A null stream is passed on as null, so the reader still sees that the input gave no
        // stream; a wrapper around it would hide that.
        if (!stream) return nullptr;
        return new CountingStream(stream, fCount);
    }

private:
    InputSource* fInner;
    std::uint64_t* fCount;
};

// Whether a command-line name is an absolute URL (a scheme of at least two
// characters, so that a drive letter is not taken for one).
bool looksLikeURL(const std::string& name) {
    const std::string::size_type colon = name.find(':');
    if (colon == std::string::npos || colon < 2) return false;
    for (std::string::size_type i = 0; i < colon; ++i) {
        const char c = name[i];
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                        (i > 0 && ((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.'));
        if (!ok) return false;
    }
    return true;
}

// The caller owns the result. A name that looks like a URL but does not parse as an absolute one
// is not refused here; it is tried as a local path.
InputSource* makeSource(const std::string& name) {
    if (name == "-") return new StdInInputSource();
    const std::u16string text = fromLocal(name.c_str());
    if (looksLikeURL(name)) {
        XMLURL url;
        if (XMLURL::parse(text.c_str(), url) && !url.isRelative()) return new URLInputSource(url);
    }
    return new LocalFileInputSource(text.c_str());
}

// Keeps each diagnostic on a single line. CR and LF are replaced one by one, so a CR LF pair
// becomes two spaces.
std::string oneLine(std::string text) {
    for (char& c : text)
        if (c == '\n' || c == '\r') c = ' ';
    return text;
}

}  // namespace

// ---------------------------------------------------------------------------
// DiagnosticCollector
// ---------------------------------------------------------------------------
void DiagnosticCollector::begin(DocumentResult* out, const std::string& displayName,
                                const std::u16string& mainSystemId, bool quiet) {
    // The result is only borrowed. With a null one the collector is idle, and the other methods
    // neither count nor write.
    fOut = out;
    fDisplayName = displayName;
    fMainSystemId = mainSystemId;
    fQuiet = quiet;
}

void DiagnosticCollector::addLine(const std::string& where, unsigned long long line, unsigned long long column,
                                  const char* severity, const std::string& message) {
    // Quiet mode is tested here, after the callers have counted, so it removes the text but
    // changes neither the counts nor the verdict. A line looks like a.xml:3:7: error: message.
    if (fQuiet || !fOut) return;
    std::string& out = fOut->diagnostics;
    out += where;
    out += ':';
    out += std::to_string(line);
    out += ':';
    out += std::to_string(column);
    out += ": ";
    out += severity;
    out += ": ";
    out += oneLine(message);
    out += '\n';
}

void DiagnosticCollector::addFatal(const std::string& message) {
    if (!fOut) return;
    ++fOut->fatalErrors;
    // There is no position to report, so line and column are given as 0.
    addLine(fDisplayName, 0, 0, "fatal error", message);
}

void DiagnosticCollector::add(const char* severity, const SAXParseException& exc) {
    if (!fOut) return;
    const XMLCh* const systemId = exc.getSystemId();
    // The document itself is named as the user named it; other entities by
    // their system ids.
    std::string where;
    if (!systemId || !*systemId || fMainSystemId == systemId)
        where = fDisplayName;
    else
        where = toUtf8(systemId);
    addLine(where, static_cast<unsigned long long>(exc.getLineNumber()),
            static_cast<unsigned long long>(exc.getColumnNumber()), severity, toUtf8(exc.getMessage()));
}

void DiagnosticCollector::warning(const SAXParseException& exc) {
    if (fOut) ++fOut->warnings;
    add("warning", exc);
}

void DiagnosticCollector::error(const SAXParseException& exc) {
    if (fOut) ++fOut->errors;
    add("error", exc);
}

void DiagnosticCollector::fatalError(const SAXParseException& exc) {
    if (fOut) ++fOut->fatalErrors;
    add("fatal error", exc);
}

// ---------------------------------------------------------------------------
// ParseSession
// ---------------------------------------------------------------------------
ParseSession::ParseSession(const ParseOptions& options, DefaultHandler* handlers)
    : fOptions(options), fReader(new SAX2XMLReaderImpl()) {
    if (!options.scanner.empty()) {
        const std::u16string name = fromLocal(options.scanner.c_str());
        fReader->setProperty(XMLUni::fgTavrinScannerName, const_cast<XMLCh*>(name.c_str()));
        // The property is read back because a scanner name that was not taken up shows only as a
        // difference from the requested one. Construction goes on regardless, so the caller has to
        // look at problem().
        const XMLCh* const inUse = static_cast<const XMLCh*>(fReader->getProperty(XMLUni::fgTavrinScannerName));
        if (!XMLString::equals(inUse, name.c_str())) fProblem = "unknown scanner '" + options.scanner + "'";
    }

    fReader->setFeature(XMLUni::fgSAX2CoreNameSpaces, options.namespaces);
    fReader->setFeature(XMLUni::fgSAX2CoreNameSpacePrefixes, options.namespaceAttributes);
    // Two features encode three modes: Never turns both off, Always turns on validation alone, and
    // Auto turns on both.
    fReader->setFeature(XMLUni::fgSAX2CoreValidation, options.validation != Validation::Never);
    fReader->setFeature(XMLUni::fgTavrinDynamic, options.validation == Validation::Auto);
    fReader->setFeature(XMLUni::fgTavrinLoadExternalDTD, options.loadExternalDTD);
    fReader->setFeature(XMLUni::fgTavrinContinueAfterFatalError, options.continueAfterFatal);
    // A negative value leaves the feature untouched, so the reader's own default stays in force.
    if (options.schema >= 0) fReader->setFeature(XMLUni::fgTavrinSchema, options.schema == 1);
    if (options.hasSchemaLocation) {
        const std::u16string value = fromLocal(options.schemaLocation.c_str());
        fReader->setProperty(XMLUni::fgTavrinSchemaExternalSchemaLocation, const_cast<XMLCh*>(value.c_str()));
    }
    if (options.hasNoNamespaceSchemaLocation) {
        const std::u16string value = fromLocal(options.noNamespaceSchemaLocation.c_str());
        fReader->setProperty(XMLUni::fgTavrinSchemaExternalNoNameSpaceSchemaLocation,
                             const_cast<XMLCh*>(value.c_str()));
    }
    if (options.entityLimit > 0) {
        // The reader is handed a bare pointer, so the session keeps the manager as a member for as
        // long as the reader exists.
        fSecurityManager.reset(new SecurityManager());
        fSecurityManager->setEntityExpansionLimit(static_cast<XMLSize_t>(options.entityLimit));
        fReader->setProperty(XMLUni::fgTavrinSecurityManager, fSecurityManager.get());
    }

    fReader->setErrorHandler(&fDiagnostics);
    if (handlers) {
        fReader->setContentHandler(handlers);
        fReader->setLexicalHandler(handlers);
        fReader->setDTDHandler(handlers);
    }
}

// The reader goes first. The security manager and the collector it points to are members, and
// those are destroyed only after this body has run.
ParseSession::~ParseSession() { delete fReader; }

std::string ParseSession::scannerName() const {
    return toUtf8(static_cast<const XMLCh*>(fReader->getProperty(XMLUni::fgTavrinScannerName)));
}

DocumentResult ParseSession::parse(const std::string& name) {
    DocumentResult result;
    // Bound first without a system id, so that a failure while the source is being made is already
    // recorded under the name given by the user. The second call adds the system id once the
    // source can tell it.
    fDiagnostics.begin(&result, name, std::u16string(), fOptions.quiet);
    bool threw = false;
    try {
        CountingSource source(makeSource(name), &result.bytes);
        const XMLCh* const systemId = source.getSystemId();
        fDiagnostics.begin(&result, name, systemId ? std::u16string(systemId) : std::u16string(), fOptions.quiet);
        const auto start = std::chrono::steady_clock::now();
        try {
            fReader->parse(source);
        } catch (...) {
            // The time is also taken when the parse throws, so a failed document still reports its
            // duration. The exception then goes on to the handlers below. Making the source is not
            // part of the time.
            result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            throw;
        }
        result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    } catch (const XMLException& e) {
        threw = true;
        fDiagnostics.addFatal(toUtf8(e.getMessage()));
    } catch (const SAXParseException& e) {
        // Must stand before SAXException, its base class, which would otherwise catch it and lose
        // the position.
        threw = true;
        fDiagnostics.fatalError(e);
    } catch (const SAXException& e) {
        threw = true;
        fDiagnostics.addFatal(toUtf8(e.getMessage()));
    } catch (const OutOfMemoryException&) {
        threw = true;
        fDiagnostics.addFatal("out of memory");
    } catch (const std::bad_alloc&) {
        threw = true;
        fDiagnostics.addFatal("out of memory");
    }
    // The scanner's own count also covers errors that reach no handler.
    result.accepted = !threw && result.errors == 0 && result.fatalErrors == 0 && fReader->getErrorCount() == 0;
    // The result is about to leave this function, so the collector must not keep a pointer to it.
    fDiagnostics.begin(nullptr, std::string(), std::u16string(), true);
    return result;
}

}  // namespace tavrin_tool
