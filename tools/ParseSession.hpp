#ifndef TAVRIN_TOOLS_PARSESESSION_HPP
#define TAVRIN_TOOLS_PARSESESSION_HPP

// One SAX 2 reader configured from the command line, parsing documents one
// after another and collecting their diagnostics as text.

#include <tavrin/sax/DefaultHandler.hpp>
#include <tavrin/util/SecurityManager.hpp>

#include <cstdint>
#include <memory>
#include <string>

namespace tavrinc_3_3 {
class SAX2XMLReaderImpl;
}

namespace tavrin_tool {

enum class Validation { Never, Always, Auto };

/// The parse options shared by every command.
struct ParseOptions {
    Validation validation = Validation::Auto;
    bool namespaces = true;
    bool loadExternalDTD = true;
    bool continueAfterFatal = false;
    /// Empty: the reader's default scanner (IGXMLScanner).
    std::string scanner;
    /// 0: no security manager.
    std::uint64_t entityLimit = 100000;
    /// -1: the reader's default; 0 off; 1 on.
    int schema = -1;
    bool hasSchemaLocation = false;
    std::string schemaLocation;
    bool hasNoNamespaceSchemaLocation = false;
    std::string noNamespaceSchemaLocation;
    /// Report namespace declarations as attributes (for the handlers that
    /// want every attribute as written).
    bool namespaceAttributes = false;
    /// No diagnostics at all.
    bool quiet = false;
};

/// What one parse produced.
struct DocumentResult {
    std::string diagnostics;  ///< one line per diagnostic, for standard error
    std::string output;       ///< the command's output, for standard output
    unsigned long warnings = 0;
    unsigned long errors = 0;
    unsigned long fatalErrors = 0;
    bool accepted = false;
    double seconds = 0;        ///< time spent in the parse call
    std::uint64_t bytes = 0;   ///< bytes read from the document entity
};

/// Formats the diagnostics of one document and counts them.
class DiagnosticCollector : public tavrinc_3_3::ErrorHandler {
public:
    /// Starts a document: diagnostics go to out; the document entity, whose
    /// system id is mainSystemId, is shown as displayName.
    void begin(DocumentResult* out, const std::string& displayName, const std::u16string& mainSystemId,
               bool quiet);
    /// Adds a diagnostic that did not come from the scanner (a file that
    /// cannot be opened, an exception out of the parse).
    void addFatal(const std::string& message);

    void warning(const tavrinc_3_3::SAXParseException& exc) override;
    void error(const tavrinc_3_3::SAXParseException& exc) override;
    void fatalError(const tavrinc_3_3::SAXParseException& exc) override;
    void resetErrors() override {}

private:
    void add(const char* severity, const tavrinc_3_3::SAXParseException& exc);
    void addLine(const std::string& where, unsigned long long line, unsigned long long column, const char* severity,
                 const std::string& message);

    DocumentResult* fOut = nullptr;
    std::string fDisplayName;
    std::u16string fMainSystemId;
    bool fQuiet = false;
};

/// A reader with the options applied. Not for use by two threads at once.
class ParseSession {
public:
    /// handlers, when not null, receives the content, lexical and DTD
    /// events; it must outlive the session.
    ParseSession(const ParseOptions& options, tavrinc_3_3::DefaultHandler* handlers);
    ~ParseSession();
    ParseSession(const ParseSession&) = delete;
    ParseSession& operator=(const ParseSession&) = delete;

    /// Empty when the options were accepted, else what was wrong with them
    /// (an unknown scanner name).
    const std::string& problem() const { return fProblem; }
    /// The name of the scanner in use.
    std::string scannerName() const;
    /// The reader, for handlers that attach themselves to it.
    tavrinc_3_3::SAX2XMLReaderImpl& reader() { return *fReader; }

    /// Parses one document named as on the command line: "-" for standard
    /// input, a URL, or a path.
    DocumentResult parse(const std::string& name);

private:
    ParseOptions fOptions;
    tavrinc_3_3::SAX2XMLReaderImpl* fReader;
    std::unique_ptr<tavrinc_3_3::SecurityManager> fSecurityManager;
    DiagnosticCollector fDiagnostics;
    std::string fProblem;
};

}  // namespace tavrin_tool

#endif
