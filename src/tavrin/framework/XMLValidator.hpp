#ifndef TAVRIN_FRAMEWORK_XMLVALIDATOR_HPP
#define TAVRIN_FRAMEWORK_XMLVALIDATOR_HPP

#include <tavrin/framework/XMLAttr.hpp>
#include <tavrin/util/XMLExcepts.hpp>
#include <tavrin/util/XMLValid.hpp>
#include <tavrin/util/XMemory.hpp>

namespace tavrinc_3_3 {

class ReaderMgr;
class XMLBufferMgr;
class XMLElementDecl;
class XMLErrorReporter;
class XMLScanner;
class Grammar;
class QName;

/// The scanner state that XMLValidator::emitError reads and updates. The
/// scanner that drives a validator implements it and hands itself over in
/// setScannerInfo:
///  - incrementErrorCount: one more error (anything not a warning);
///  - getValidationConstraintFatal, getExitOnFirstFatal, getInException:
///    the scanner settings that decide whether a reported code ends the
///    parse (the code is thrown when it is fatal, or an error with
///    validation-constraint-fatal on, and exit-on-first-fatal is on and the
///    scanner is not already handling an exception);
///  - getLastExtEntityInfo: system id, public id, line and column of the
///    innermost external entity (the reader manager's answer); empty ids
///    and 0, 0 when there is no reader.
/// Only the error path uses it.
class XMLValidatorHost {
public:
    virtual ~XMLValidatorHost() {}
    virtual void incrementErrorCount() = 0;
    virtual bool getValidationConstraintFatal() const = 0;
    virtual bool getExitOnFirstFatal() const = 0;
    virtual bool getInException() const = 0;
    virtual void getLastExtEntityInfo(const XMLCh*& systemId, const XMLCh*& publicId, XMLFileLoc& lineNumber,
                                      XMLFileLoc& colNumber) const = 0;

protected:
    XMLValidatorHost() {}
};

/// The interface through which a scanner drives validation; the DTD and
/// schema validators implement it.
class XMLValidator : public XMemory {
public:
    virtual ~XMLValidator() {}

    /// Checks the collected children of an element at its end; on failure
    /// failingChildIndex is the first child that does not fit (childCount
    /// when the content ended too early).
    virtual bool checkContent(XMLElementDecl* const elemDecl, QName** const children,
                              XMLSize_t childCount, XMLSize_t* failingChildIndex) = 0;
    /// Fills the record of a defaulted attribute from its definition.
    virtual void faultInAttr(XMLAttr& toFill, const XMLAttDef& attDef) const = 0;
    /// Runs once the DTD or the grammars are complete, before the root
    /// element's content.
    virtual void preContentValidation(bool reuseGrammar, bool validateDefAttr = false) = 0;
    /// Runs at the end of the document.
    virtual void postParseValidation() = 0;
    /// Prepares for a new document.
    virtual void reset() = 0;
    virtual bool requiresNamespaces() const = 0;
    virtual void validateAttrValue(const XMLAttDef* attDef, const XMLCh* const attrValue,
                                   bool preValidation = false, const XMLElementDecl* elemDecl = nullptr) = 0;
    virtual void validateElement(const XMLElementDecl* elemDef) = 0;
    virtual Grammar* getGrammar() const = 0;
    virtual void setGrammar(Grammar* aGrammar) = 0;
    virtual bool handlesDTD() const = 0;
    virtual bool handlesSchema() const = 0;

    /// Installs the scanner-side objects. host is the scanner's error state
    /// (normally the scanner itself); without it errors are still reported
    /// but not counted and never end the parse.
    void setScannerInfo(XMLScanner* const owningScanner, ReaderMgr* const readerMgr,
                        XMLBufferMgr* const bufMgr, XMLValidatorHost* const host = nullptr);
    void setErrorReporter(XMLErrorReporter* const errorReporter) { fErrorReporter = errorReporter; }

    /// Report a validity error (see XMLValidatorHost for counting and for
    /// when the code itself is thrown).
    void emitError(const XMLValid::Codes toEmit);
    void emitError(const XMLValid::Codes toEmit, const XMLCh* const text1, const XMLCh* const text2 = nullptr,
                   const XMLCh* const text3 = nullptr, const XMLCh* const text4 = nullptr);
    void emitError(const XMLValid::Codes toEmit, const char* const text1, const char* const text2 = nullptr,
                   const char* const text3 = nullptr, const char* const text4 = nullptr);
    /// Loads the text of toEmit but reports originalExceptCode under the
    /// exception domain.
    void emitError(const XMLValid::Codes toEmit, const XMLExcepts::Codes originalExceptCode,
                   const XMLCh* const text1 = nullptr, const XMLCh* const text2 = nullptr,
                   const XMLCh* const text3 = nullptr, const XMLCh* const text4 = nullptr);

    /// Tells whether this code, reported now, would be thrown.
    bool emitErrorWillThrowException(const XMLValid::Codes toEmit) const;

protected:
    XMLValidator(XMLErrorReporter* const errReporter = nullptr);

    const XMLBufferMgr* getBufMgr() const { return fBufMgr; }
    XMLBufferMgr* getBufMgr() { return fBufMgr; }
    const ReaderMgr* getReaderMgr() const { return fReaderMgr; }
    ReaderMgr* getReaderMgr() { return fReaderMgr; }
    const XMLScanner* getScanner() const { return fScanner; }
    XMLScanner* getScanner() { return fScanner; }
    XMLValidatorHost* getValidatorHost() const { return fHost; }

private:
    XMLValidator(const XMLValidator&) = delete;
    XMLValidator& operator=(const XMLValidator&) = delete;

    void report(const XMLValid::Codes toEmit, const unsigned int reportedCode, const XMLCh* const domain,
                const XMLCh* const text);
    void countAndMaybeThrow(const XMLValid::Codes toEmit);

    XMLBufferMgr* fBufMgr;
    XMLErrorReporter* fErrorReporter;
    ReaderMgr* fReaderMgr;
    XMLScanner* fScanner;
    XMLValidatorHost* fHost;
};

}  // namespace tavrinc_3_3

#endif
