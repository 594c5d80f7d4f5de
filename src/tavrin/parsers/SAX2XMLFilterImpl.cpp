/*
 * Joins two flows that run in opposite directions: calls from the application go down to
 * fParentReader, and the events that come back up go to the handler pointers kept in the filter.
 * setParent makes the connection by putting this object into the parent's four handler slots, so
 * it has to be called with a reader, directly or through the constructor, before a parse can
 * produce events. Each method looks up its pointer at the moment of the call and keeps nothing
 * from the arguments, so a changed parent or handler counts from the next call on. As the filter
 * is itself a SAX2XMLReader, its parent can be another filter, and a chain of them passes each
 * event upward one step at a time.
 */
#include <tavrin/parsers/SAX2XMLFilterImpl.hpp>

namespace tavrinc_3_3 {

// All pointers are cleared before setParent runs, because setParent reads fParentReader to decide
// whether there is an old parent to disconnect. With an uninitialized pointer it would call into
// an arbitrary address.
SAX2XMLFilterImpl::SAX2XMLFilterImpl(SAX2XMLReader* const parent)
    : fParentReader(nullptr),
      fDocHandler(nullptr),
      fDTDHandler(nullptr),
      fEntityResolver(nullptr),
      fErrorHandler(nullptr) {
    setParent(parent);
}

SAX2XMLFilterImpl::~SAX2XMLFilterImpl() {}

void SAX2XMLFilterImpl::setParent(SAX2XMLReader* const parent) {
    // The old parent is released first so that it stops sending events to this filter. Its slots
    // are set to null, and handlers it had before the filter was installed are not restored.
    if (fParentReader) {
        fParentReader->setEntityResolver(nullptr);
        fParentReader->setDTDHandler(nullptr);
        fParentReader->setContentHandler(nullptr);
        fParentReader->setErrorHandler(nullptr);
    }
    fParentReader = parent;
    // Passing the current parent again clears its slots and then fills them again, ending in the
    // same state. Passing null leaves the filter detached, while its own handlers stay installed
    // for the next parent.
    if (fParentReader) {
        fParentReader->setEntityResolver(this);
        fParentReader->setDTDHandler(this);
        fParentReader->setContentHandler(this);
        fParentReader->setErrorHandler(this);
    }
}

// ---------------------------------------------------------------------------
// Reader operations, forwarded to the parent
// ---------------------------------------------------------------------------
bool SAX2XMLFilterImpl::getFeature(const XMLCh* const name) const {
    // False can mean that the feature is off or that there is no parent; a caller who needs the
    // difference has to check getParent.
    return fParentReader ? fParentReader->getFeature(name) : false;
}

void* SAX2XMLFilterImpl::getProperty(const XMLCh* const name) const {
    return fParentReader ? fParentReader->getProperty(name) : nullptr;
}

void SAX2XMLFilterImpl::setFeature(const XMLCh* const name, const bool value) {
    // Settings are not stored in the filter. One made without a parent is lost, and one made on an
    // old parent is not carried over to a new one, so features have to be set after setParent.
    if (fParentReader) fParentReader->setFeature(name, value);
}

void SAX2XMLFilterImpl::setProperty(const XMLCh* const name, void* value) {
    if (fParentReader) fParentReader->setProperty(name, value);
}

void SAX2XMLFilterImpl::parse(const char* const systemId) {
    // The events arrive in the handler methods below while this call is still running. Without a
    // parent it returns at once and no event is sent, not even startDocument.
    if (fParentReader) fParentReader->parse(systemId);
}

void SAX2XMLFilterImpl::parse(const XMLCh* const systemId) {
    if (fParentReader) fParentReader->parse(systemId);
}

void SAX2XMLFilterImpl::parse(const InputSource& source) {
    if (fParentReader) fParentReader->parse(source);
}

XMLValidator* SAX2XMLFilterImpl::getValidator() const {
    return fParentReader ? fParentReader->getValidator() : nullptr;
}

// The count is the parent's own and does not depend on whether an error handler is installed on
// the filter.
XMLSize_t SAX2XMLFilterImpl::getErrorCount() const { return fParentReader ? fParentReader->getErrorCount() : 0; }

bool SAX2XMLFilterImpl::getExitOnFirstFatalError() const {
    return fParentReader ? fParentReader->getExitOnFirstFatalError() : false;
}

bool SAX2XMLFilterImpl::getValidationConstraintFatal() const {
    return fParentReader ? fParentReader->getValidationConstraintFatal() : false;
}

Grammar* SAX2XMLFilterImpl::getGrammar(const XMLCh* const nameSpaceKey) {
    return fParentReader ? fParentReader->getGrammar(nameSpaceKey) : nullptr;
}

Grammar* SAX2XMLFilterImpl::getRootGrammar() { return fParentReader ? fParentReader->getRootGrammar() : nullptr; }

const XMLCh* SAX2XMLFilterImpl::getURIText(unsigned int uriId) const {
    // The id is meaningful only to the parent that issued it, so ids should not be kept across a
    // change of parent.
    return fParentReader ? fParentReader->getURIText(uriId) : nullptr;
}

XMLFilePos SAX2XMLFilterImpl::getSrcOffset() const { return fParentReader ? fParentReader->getSrcOffset() : 0; }

void SAX2XMLFilterImpl::setValidator(XMLValidator* valueToAdopt) {
    if (fParentReader) fParentReader->setValidator(valueToAdopt);
}

void SAX2XMLFilterImpl::setExitOnFirstFatalError(const bool newState) {
    if (fParentReader) fParentReader->setExitOnFirstFatalError(newState);
}

void SAX2XMLFilterImpl::setValidationConstraintFatal(const bool newState) {
    if (fParentReader) fParentReader->setValidationConstraintFatal(newState);
}

bool SAX2XMLFilterImpl::parseFirst(const char* const systemId, XMLPScanToken& toFill) {
    // On the path without a parent toFill is left untouched, so the token may be used only after a
    // true result.
    return fParentReader ? fParentReader->parseFirst(systemId, toFill) : false;
}

bool SAX2XMLFilterImpl::parseFirst(const XMLCh* const systemId, XMLPScanToken& toFill) {
    return fParentReader ? fParentReader->parseFirst(systemId, toFill) : false;
}

bool SAX2XMLFilterImpl::parseFirst(const InputSource& source, XMLPScanToken& toFill) {
    return fParentReader ? fParentReader->parseFirst(source, toFill) : false;
}

bool SAX2XMLFilterImpl::parseNext(XMLPScanToken& token) {
    // False without a parent ends a loop such as while (parseNext(token)) at its first test.
    return fParentReader ? fParentReader->parseNext(token) : false;
}

void SAX2XMLFilterImpl::parseReset(XMLPScanToken& token) {
    // The token has to go back to the parent that filled it, so the parent must not be changed
    // between parseFirst and parseReset.
    if (fParentReader) fParentReader->parseReset(token);
}

Grammar* SAX2XMLFilterImpl::loadGrammar(const char* const systemId, const Grammar::GrammarType grammarType,
                                        const bool toCache) {
    // The grammar comes straight from the parent and the filter keeps no record of it. Null can
    // therefore also mean that no parent was set.
    return fParentReader ? fParentReader->loadGrammar(systemId, grammarType, toCache) : nullptr;
}

Grammar* SAX2XMLFilterImpl::loadGrammar(const XMLCh* const systemId, const Grammar::GrammarType grammarType,
                                        const bool toCache) {
    return fParentReader ? fParentReader->loadGrammar(systemId, grammarType, toCache) : nullptr;
}

Grammar* SAX2XMLFilterImpl::loadGrammar(const InputSource& source, const Grammar::GrammarType grammarType,
                                        const bool toCache) {
    return fParentReader ? fParentReader->loadGrammar(source, grammarType, toCache) : nullptr;
}

void SAX2XMLFilterImpl::resetCachedGrammarPool() {
    if (fParentReader) fParentReader->resetCachedGrammarPool();
}

void SAX2XMLFilterImpl::setInputBufferSize(const XMLSize_t bufferSize) {
    if (fParentReader) fParentReader->setInputBufferSize(bufferSize);
}

// ---------------------------------------------------------------------------
// Events, passed to the filter's handlers
// ---------------------------------------------------------------------------
void SAX2XMLFilterImpl::characters(const XMLCh* const chars, const XMLSize_t length) {
    // Pointer and length are passed on unchanged. Pieces of text are not joined, so the handler
    // sees the same splits as the parent delivered.
    if (fDocHandler) fDocHandler->characters(chars, length);
}

void SAX2XMLFilterImpl::endDocument() {
    if (fDocHandler) fDocHandler->endDocument();
}

void SAX2XMLFilterImpl::endElement(const XMLCh* const uri, const XMLCh* const localname, const XMLCh* const qname) {
    if (fDocHandler) fDocHandler->endElement(uri, localname, qname);
}

void SAX2XMLFilterImpl::ignorableWhitespace(const XMLCh* const chars, const XMLSize_t length) {
    if (fDocHandler) fDocHandler->ignorableWhitespace(chars, length);
}

void SAX2XMLFilterImpl::processingInstruction(const XMLCh* const target, const XMLCh* const data) {
    if (fDocHandler) fDocHandler->processingInstruction(target, data);
}

void SAX2XMLFilterImpl::setDocumentLocator(const Locator* const locator) {
    // The locator is not remembered, so a content handler installed after this event does not
    // receive it later.
    if (fDocHandler) fDocHandler->setDocumentLocator(locator);
}

void SAX2XMLFilterImpl::startDocument() {
    if (fDocHandler) fDocHandler->startDocument();
}

void SAX2XMLFilterImpl::startElement(const XMLCh* const uri, const XMLCh* const localname, const XMLCh* const qname,
                                     const Attributes& attrs) {
    // The attributes are passed by reference without a copy and should be used only during the
    // call, as is usual in SAX.
    if (fDocHandler) fDocHandler->startElement(uri, localname, qname, attrs);
}

void SAX2XMLFilterImpl::startPrefixMapping(const XMLCh* const prefix, const XMLCh* const uri) {
    if (fDocHandler) fDocHandler->startPrefixMapping(prefix, uri);
}

void SAX2XMLFilterImpl::endPrefixMapping(const XMLCh* const prefix) {
    if (fDocHandler) fDocHandler->endPrefixMapping(prefix);
}

void SAX2XMLFilterImpl::skippedEntity(const XMLCh* const name) {
    if (fDocHandler) fDocHandler->skippedEntity(name);
}

void SAX2XMLFilterImpl::warning(const SAXParseException& exc) {
    // The parent sees the filter as its error handler even when none is installed here; in that
    // case reports end at this point and the method returns normally.
    if (fErrorHandler) fErrorHandler->warning(exc);
}

void SAX2XMLFilterImpl::error(const SAXParseException& exc) {
    if (fErrorHandler) fErrorHandler->error(exc);
}

void SAX2XMLFilterImpl::fatalError(const SAXParseException& exc) {
    // If the installed handler throws, the exception passes through the filter to the parent, as
    // nothing here catches it.
    if (fErrorHandler) fErrorHandler->fatalError(exc);
}

void SAX2XMLFilterImpl::resetErrors() {
    if (fErrorHandler) fErrorHandler->resetErrors();
}

void SAX2XMLFilterImpl::notationDecl(const XMLCh* const name, const XMLCh* const publicId,
                                     const XMLCh* const systemId) {
    if (fDTDHandler) fDTDHandler->notationDecl(name, publicId, systemId);
}

void SAX2XMLFilterImpl::unparsedEntityDecl(const XMLCh* const name, const XMLCh* const publicId,
                                           const XMLCh* const systemId, const XMLCh* const notationName) {
    if (fDTDHandler) fDTDHandler->unparsedEntityDecl(name, publicId, systemId, notationName);
}

void SAX2XMLFilterImpl::resetDocType() {
    if (fDTDHandler) fDTDHandler->resetDocType();
}

InputSource* SAX2XMLFilterImpl::resolveEntity(const XMLCh* const publicId, const XMLCh* const systemId) {
    // In SAX a null result asks the reader to open the system id itself, so a filter without a
    // resolver leaves the parent's default lookup in force. A source that is returned goes to the
    // parent untouched.
    return fEntityResolver ? fEntityResolver->resolveEntity(publicId, systemId) : nullptr;
}

}  // namespace tavrinc_3_3
