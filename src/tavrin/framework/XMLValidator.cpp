/*
 * Turns validity codes into reported messages and decides whether a code ends the parse. Each
 * emitError overload counts the error with the host, loads the message text, passes it to the
 * reporter with the current entity position, and finally throws the code if the host's settings
 * ask for it. The message catalog is shared by all validators and lives from platform
 * initialization to termination. Host and reporter are both optional, and each step that needs one
 * is skipped without it.
 */
#include <tavrin/framework/XMLValidator.hpp>

#include <tavrin/framework/XMLErrorReporter.hpp>
#include <tavrin/util/XMLInitializer.hpp>
#include <tavrin/util/XMLMsgLoader.hpp>
#include <tavrin/util/XMLPlatformUtils.hpp>
#include <tavrin/util/XMLUni.hpp>

namespace tavrinc_3_3 {

namespace {

// Catalog of the validity domain, made at platform initialization and only
// read afterwards.
XMLMsgLoader* gValidityMsgLoader = nullptr;

// Character limits without the terminator, so the buffers are declared one larger. The long one
// serves the overloads that insert replacement texts.
const XMLSize_t kShortMsgChars = 1023;
const XMLSize_t kLongMsgChars = 2047;

}  // namespace

void XMLInitializer::initializeXMLValidator() {
    gValidityMsgLoader = XMLPlatformUtils::loadMsgSet(XMLUni::fgValidityDomain);
    if (!gValidityMsgLoader) XMLPlatformUtils::panic(PanicHandler::MessageDomainNotLoaded);
}

void XMLInitializer::terminateXMLValidator() {
    delete gValidityMsgLoader;
    // Reset so that a later emitError sees that there is no catalog instead of using a deleted
    // one.
    gValidityMsgLoader = nullptr;
}

XMLValidator::XMLValidator(XMLErrorReporter* const errReporter)
    : fBufMgr(nullptr), fErrorReporter(errReporter), fReaderMgr(nullptr), fScanner(nullptr), fHost(nullptr) {}

void XMLValidator::setScannerInfo(XMLScanner* const owningScanner, ReaderMgr* const readerMgr,
                                  XMLBufferMgr* const bufMgr, XMLValidatorHost* const host) {
    // The pointers are only stored, not owned, so they have to stay valid while the validator uses
    // them.
    fScanner = owningScanner;
    fReaderMgr = readerMgr;
    fBufMgr = bufMgr;
    fHost = host;
}

bool XMLValidator::emitErrorWillThrowException(const XMLValid::Codes toEmit) const {
    if (!fHost) return false;
    // A plain error counts as fatal only when validation constraints are fatal. With that setting
    // on, exit-on-first-fatal on and no exception in progress, an error code gives true; a warning
    // code gives false.
    const bool fatal = XMLValid::isFatal(toEmit) || (XMLValid::isError(toEmit) && fHost->getValidationConstraintFatal());
    // The getInException test keeps a second throw from starting while the scanner is still
    // handling the first.
    return fatal && fHost->getExitOnFirstFatal() && !fHost->getInException();
}

void XMLValidator::report(const XMLValid::Codes toEmit, const unsigned int reportedCode, const XMLCh* const domain,
                          const XMLCh* const text) {
    // These defaults stand when there is no host; a null id coming back from the host is replaced
    // by the empty string below, so the reporter gets no null id. fErrorReporter is not tested
    // here because the callers already have.
    const XMLCh* systemId = XMLUni::fgZeroLenString;
    const XMLCh* publicId = XMLUni::fgZeroLenString;
    XMLFileLoc line = 0;
    XMLFileLoc column = 0;
    if (fHost) fHost->getLastExtEntityInfo(systemId, publicId, line, column);
    fErrorReporter->error(reportedCode, domain, XMLValid::errorType(toEmit), text, systemId ? systemId : XMLUni::fgZeroLenString,
                          publicId ? publicId : XMLUni::fgZeroLenString, line, column);
}

void XMLValidator::countAndMaybeThrow(const XMLValid::Codes toEmit) {
    // The code itself is the exception object; the scanner's parse loop
    // catches it and ends the parse.
    if (emitErrorWillThrowException(toEmit)) throw toEmit;
}

void XMLValidator::emitError(const XMLValid::Codes toEmit) {
    // Counting comes first and the throw last, so an error that ends the parse has already been
    // counted and reported.
    if (fHost && !XMLValid::isWarning(toEmit)) fHost->incrementErrorCount();
    if (fErrorReporter) {
        XMLCh errText[kShortMsgChars + 1];
        // Without a catalog the error is still reported, with an empty text.
        errText[0] = 0;
        if (gValidityMsgLoader) gValidityMsgLoader->loadMsg(toEmit, errText, kShortMsgChars);
        report(toEmit, toEmit, XMLUni::fgValidityDomain, errText);
    }
    countAndMaybeThrow(toEmit);
}

// The replacement texts go to the catalog, which merges them into the message; unused ones stay
// null.
void XMLValidator::emitError(const XMLValid::Codes toEmit, const XMLCh* const text1, const XMLCh* const text2,
                             const XMLCh* const text3, const XMLCh* const text4) {
    if (fHost && !XMLValid::isWarning(toEmit)) fHost->incrementErrorCount();
    if (fErrorReporter) {
        XMLCh errText[kLongMsgChars + 1];
        errText[0] = 0;
        if (gValidityMsgLoader)
            gValidityMsgLoader->loadMsg(toEmit, errText, kLongMsgChars, text1, text2, text3, text4,
                                        XMLPlatformUtils::fgMemoryManager);
        report(toEmit, toEmit, XMLUni::fgValidityDomain, errText);
    }
    countAndMaybeThrow(toEmit);
}

void XMLValidator::emitError(const XMLValid::Codes toEmit, const char* const text1, const char* const text2,
                             const char* const text3, const char* const text4) {
    // Counting does not depend on a reporter: an error nobody hears about still raises the host's
    // count.
    if (fHost && !XMLValid::isWarning(toEmit)) fHost->incrementErrorCount();
    if (fErrorReporter) {
        XMLCh errText[kLongMsgChars + 1];
        errText[0] = 0;
        if (gValidityMsgLoader)
            gValidityMsgLoader->loadMsg(toEmit, errText, kLongMsgChars, text1, text2, text3, text4,
                                        XMLPlatformUtils::fgMemoryManager);
        report(toEmit, toEmit, XMLUni::fgValidityDomain, errText);
    }
    countAndMaybeThrow(toEmit);
}

void XMLValidator::emitError(const XMLValid::Codes toEmit, const XMLExcepts::Codes originalExceptCode,
                             const XMLCh* const text1, const XMLCh* const text2, const XMLCh* const text3,
                             const XMLCh* const text4) {
    if (fHost && !XMLValid::isWarning(toEmit)) fHost->incrementErrorCount();
    if (fErrorReporter) {
        XMLCh errText[kLongMsgChars + 1];
        errText[0] = 0;
        if (gValidityMsgLoader)
            gValidityMsgLoader->loadMsg(toEmit, errText, kLongMsgChars, text1, text2, text3, text4,
                                        XMLPlatformUtils::fgMemoryManager);
        // The text, severity and throw decision follow toEmit, while the reporter sees the
        // original exception's code and domain.
        report(toEmit, originalExceptCode, XMLUni::fgExceptDomain, errText);
    }
    countAndMaybeThrow(toEmit);
}

}  // namespace tavrinc_3_3
