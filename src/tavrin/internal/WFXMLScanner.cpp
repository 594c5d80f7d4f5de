/*
 * Scans markup without loading a grammar and turns it into document handler calls. Element
 * declarations are made on the fly, one per distinct name, and found again through a cache with
 * one entry per slot, then through a hash table. A start tag pushes its declaration on fElemStack,
 * and the end tag pops it and is checked against its name. scanReset must come before each
 * document, because it empties the lookups and lets the old declarations be used again. gotData
 * turns false when the root element closes.
 */
#include <tavrin/internal/WFXMLScanner.hpp>

#include <tavrin/framework/InputSource.hpp>
#include <tavrin/framework/XMLBufBid.hpp>
#include <tavrin/framework/XMLDocumentHandler.hpp>
#include <tavrin/framework/XMLEntityHandler.hpp>
#include <tavrin/util/RuntimeException.hpp>
#include <tavrin/util/SecurityManager.hpp>
#include <tavrin/util/UnitCompare.hpp>
#include <tavrin/util/UnexpectedEOFException.hpp>
#include <tavrin/util/XMLString.hpp>
#include <tavrin/util/XMLUni.hpp>
#include <tavrin/validators/DTD/DTDElementDecl.hpp>

namespace tavrinc_3_3 {

namespace {
const XMLCh gXMLNSColon[] = u"xmlns:";
// The '[' opens an internal subset, while a '>' met first ends a declaration that has none.
const XMLCh gDocTypeStops[] = u"[>";
}  // namespace

WFXMLScanner::WFXMLScanner(XMLValidator* const valToAdopt, GrammarResolver* const grammarResolver,
                           MemoryManager* const manager)
    : WFXMLScanner(nullptr, nullptr, nullptr, nullptr, valToAdopt, grammarResolver, manager) {}

WFXMLScanner::WFXMLScanner(XMLDocumentHandler* const docHandler, DocTypeHandler* const docTypeHandler,
                           XMLEntityHandler* const entityHandler, XMLErrorReporter* const errReporter,
                           XMLValidator* const valToAdopt, GrammarResolver* const grammarResolver,
                           MemoryManager* const manager)
    : XMLScanner(docHandler, docTypeHandler, entityHandler, errReporter, valToAdopt, grammarResolver, manager),
      fDeclCache(), fElementIndex(0), fElements(nullptr), fEntityTable(nullptr), fElementLookup(nullptr) {
    try {
        commonInit();
    } catch (const OutOfMemoryException&) {
        throw;
    } catch (...) {
        // The destructor does not run for an object whose constructor threw, so whatever
        // commonInit had allocated is freed here. Members it did not reach are still null from the
        // initialiser list.
        cleanUp();
        throw;
    }
}

WFXMLScanner::~WFXMLScanner() { cleanUp(); }

void WFXMLScanner::commonInit() {
    // These five entries are the only ones added: the DOCTYPE is skipped, so nothing declared
    // there gets into the table.
    fEntityTable = new (fMemoryManager) ValueHashTableOf<XMLCh>(11, fMemoryManager);
    fEntityTable->put((void*)XMLUni::fgAmp, u'&');
    fEntityTable->put((void*)XMLUni::fgLT, u'<');
    fEntityTable->put((void*)XMLUni::fgGT, u'>');
    fEntityTable->put((void*)XMLUni::fgQuot, u'"');
    fEntityTable->put((void*)XMLUni::fgApos, u'\'');
    // The vector owns the declarations (true), while the lookup table below only refers to them
    // (false); otherwise they would be deleted twice.
    fElements = new (fMemoryManager) RefVectorOf<DTDElementDecl>(32, true, fMemoryManager);
    fElementLookup = new (fMemoryManager) RefHashTableOf<DTDElementDecl>(109, false, fMemoryManager);
}

void WFXMLScanner::cleanUp() {
    delete fEntityTable;
    fEntityTable = nullptr;
    // The table goes before the vector, because its keys are the names held inside the
    // declarations that the vector deletes. Setting each pointer to null makes a second call
    // harmless.
    delete fElementLookup;
    fElementLookup = nullptr;
    delete fElements;
    fElements = nullptr;
}

const XMLCh* WFXMLScanner::getName() const { return XMLUni::fgWFXMLScanner; }

// Ignores its arguments and gives null, as this scanner works without grammars.
Grammar* WFXMLScanner::loadGrammar(const InputSource&, const short, const bool) { return nullptr; }

InputSource* WFXMLScanner::resolveSystemId(const XMLCh* const, const XMLCh* const) { return nullptr; }

// ---------------------------------------------------------------------------
// Whole documents and progressive parsing
// ---------------------------------------------------------------------------
void WFXMLScanner::scanDocument(const InputSource& src) { scanWholeDocument(src); }

bool WFXMLScanner::scanNext(XMLPScanToken& token) { return scanNextToken(token); }

void WFXMLScanner::scanReset(const InputSource& src) {
    if (fDocHandler) fDocHandler->resetDocument();
    if (fEntityHandler) fEntityHandler->resetEntities();
    if (fErrorReporter) fErrorReporter->resetErrors();

    // Puts the stack back to empty and hands it the namespace ids that prefix lookups return for
    // this document.
    fElemStack.reset(fEmptyNamespaceId, fUnknownNamespaceId, fXMLNamespaceId, fXMLNSNamespaceId);
    fInException = false;
    fStandalone = false;
    fErrorCount = 0;
    fHasNoDTD = true;
    // Must happen before a declaration is renamed, since the keys in the table point to the names
    // of the declarations.
    fElementLookup->removeAll();
    // The declarations stay in the vector; findElementDecl renames them one after another from
    // index 0.
    fElementIndex = 0;
    // A stale entry would pair an old name pointer with a declaration that is about to be renamed.
    // A length of 0 cannot match, because names looked up have at least one unit.
    for (unsigned int i = 0; i < kDeclCacheSize; ++i) fDeclCache[i] = CachedDecl{nullptr, nullptr, 0};

    // Comes last, so that scanning the new source starts from clean state.
    pushDocumentReader(src);
}

// ---------------------------------------------------------------------------
// DOCTYPE: skipped unread
// ---------------------------------------------------------------------------
void WFXMLScanner::scanDocTypeDecl() {
    const XMLCh stopCh = fReaderMgr.skipUntilIn(gDocTypeStops);
    if (stopCh == u'[') fReaderMgr.skipPastChar(u']');
    fReaderMgr.skipPastChar(u'>');
}

// ---------------------------------------------------------------------------
// Tags
// ---------------------------------------------------------------------------
void WFXMLScanner::cacheDecl(const unsigned int slot, DTDElementDecl* const decl, const XMLSize_t len) {
    // Keeps a pointer to the declaration's own name, which holds until the declaration is renamed
    // after the next scanReset. The entry that was in the slot is simply replaced.
    fDeclCache[slot] = CachedDecl{decl, decl->getFullName(), len};
}

// Finds the declaration for a name or makes one, trying the cache, then the table, then the
// vector. isNew is true only for the first use of a name in a document.
DTDElementDecl* WFXMLScanner::findElementDecl(const XMLCh* const rawName, const XMLSize_t len, const int colonPos,
                                              bool& isNew) {
    const unsigned int slot = declCacheSlot(rawName, len);
    const CachedDecl& cached = fDeclCache[slot];
    // Different names can share a slot, so both length and text are compared before the entry is
    // accepted.
    if (cached.len == len && XMLString::equals(cached.name, rawName)) {
        isNew = false;
        return cached.decl;
    }
    DTDElementDecl* decl = fElementLookup->get(rawName);
    isNew = decl == nullptr;
    if (decl) {
        // Moves the name into its slot, so that the next tag with this name is found without the
        // table.
        cacheDecl(slot, decl, len);
        return decl;
    }

    // Declarations below fElementIndex belong to this document; those from it onwards are left
    // from earlier ones and can be renamed. At the end of the vector a new one is added, which
    // keeps index and size in step.
    if (fElementIndex < fElements->size()) {
        decl = fElements->elementAt(fElementIndex);
    } else {
        decl = new (fGrammarPoolMemoryManager) DTDElementDecl(fGrammarPoolMemoryManager);
        fElements->addElement(decl);
    }
    ++fElementIndex;
    // Splits at the colon: for p:a with colonPos 1, the prefix is the first 1 unit and the local
    // name starts at offset 2. A colonPos of -1 or 0 makes the whole raw name the local name.
    if (colonPos > 0) {
        XMLBufBid bbPrefix(&fBufMgr);
        bbPrefix.set(rawName, static_cast<XMLSize_t>(colonPos));
        decl->setElementName(bbPrefix.getRawBuffer(), rawName + colonPos + 1, fEmptyNamespaceId);
    } else {
        decl->setElementName(XMLUni::fgZeroLenString, rawName, fEmptyNamespaceId);
    }
    // Only possible after setElementName, since the key is the full name stored in the
    // declaration.
    fElementLookup->put((void*)decl->getFullName(), decl);
    cacheDecl(slot, decl, len);
    return decl;
}

void WFXMLScanner::scanStartTagToken(bool& gotData) {
    if (fDoNamespaces)
        scanStartTagNS(gotData);
    else
        scanStartTag(gotData);
}

// A fast path that compares the name right in the reader's buffer, without copying it to
// fQNameBuf. On null nothing has been consumed, so the caller can read the same name the normal
// way.
DTDElementDecl* WFXMLScanner::takeCachedElementName(const bool namespaces, XMLSize_t& nameLen) {
    XMLReader* const reader = fReaderMgr.getCurrentReader();
    int colonPos = -1;
    const XMLSize_t len = reader->peekBufferedName(namespaces, colonPos);
    if (!len) return nullptr;
    const XMLCh* const name = reader->bufferedUnits();
    const CachedDecl& cached = fDeclCache[declCacheSlot(name, len)];
    // The length is tested first, which also keeps a cleared entry with its null name away from
    // sameUnits. The buffered name has no terminator of its own, so the comparison is by length.
    if (cached.len != len || !sameUnits(cached.name, name, len)) return nullptr;
    // Consumes the name only now that the match is certain.
    reader->skipBufferedUnits(len);
    nameLen = len;
    return cached.decl;
}

void WFXMLScanner::scanStartTag(bool& gotData) {
    XMLSize_t nameLen = 0;
    DTDElementDecl* elemDecl = takeCachedElementName(false, nameLen);
    if (!elemDecl) {
        int colonPos = -1;
        if (!readStartTagName(false, colonPos)) return;
        bool isNew = false;
        nameLen = fQNameBuf.getLen();
        // Passes -1 as the colon position, so without namespaces p:a is one local name with an
        // empty prefix.
        elemDecl = findElementDecl(fQNameBuf.getRawBuffer(), nameLen, -1, isNew);
    }

    // Has to be read before addLevel, after which the stack is never empty.
    const bool isRoot = fElemStack.isEmpty();
    skipSpacesFast();

    const XMLCh* const elemName = elemDecl->getFullName();
    // The name length is stored with the level, so that the end tag can be compared without
    // measuring the name again.
    fElemStack.addLevel(elemDecl, curReaderNum(), nameLen);

    XMLSize_t attCount = 0;
    bool isEmpty = false;
    if (scanAttributes(false, elemName, attCount, isEmpty) == StartTag_Dropped) return;

    // An empty-element tag has no end tag to pop its level. endElement is not called for it
    // either; the handler learns this from isEmpty.
    if (isEmpty) fElemStack.popTop();
    if (fDocHandler)
        fDocHandler->startElement(*elemDecl, fEmptyNamespaceId, nullptr, *fAttrList, attCount, isEmpty, isRoot);
    // A root such as <a/> ends the content at once, as no end tag will follow to clear gotData.
    if (isEmpty && isRoot) gotData = false;
}

void WFXMLScanner::scanStartTagNS(bool& gotData) {
    XMLSize_t nameLen = 0;
    DTDElementDecl* elemDecl = takeCachedElementName(true, nameLen);
    if (!elemDecl) {
        int colonPos = -1;
        if (!readStartTagName(true, colonPos)) return;
        const XMLCh* const qName = fQNameBuf.getRawBuffer();
        bool isNew = false;
        nameLen = fQNameBuf.getLen();
        elemDecl = findElementDecl(qName, nameLen, colonPos, isNew);
        // A cache hit skips this block, and isNew is false after the first use, so the error is
        // reported once per name in a document and not for every tag.
        if (isNew && XMLString::startsWith(qName, gXMLNSColon))
            emitError(XMLErrs::ElementCannotHaveXmlnsPrefix, qName);
    }

    const bool isRoot = fElemStack.isEmpty();
    skipSpacesFast();

    fElemStack.addLevel(elemDecl, curReaderNum(), nameLen);
    const XMLCh* const elemName = elemDecl->getFullName();

    XMLSize_t attCount = 0;
    bool isEmpty = false;
    if (scanAttributes(true, elemName, attCount, isEmpty) == StartTag_Dropped) return;

    bindAttributeNamespaces(attCount, elemName);

    // The declarations are this scanner's own, so their names keep the
    // prefix pool id of their prefix.
    QName* const elemQName = elemDecl->getElementName();
    const XMLCh* const prefix = elemQName->getPrefix();
    // Resolved only after the attributes, because the tag itself may declare the prefix, as in
    // <p:a xmlns:p="u">.
    const unsigned int uriId = resolveNamePrefix(*elemQName, ElemStack::Mode_Element);
    // Stored on the level, from where scanEndTagToken reads it back, so the end tag need not
    // resolve the prefix again.
    fElemStack.setCurrentURI(uriId);

    if (fDocHandler)
        fDocHandler->startElement(*elemDecl, uriId, prefix, *fAttrList, attCount, isEmpty, isRoot);

    if (isEmpty) {
        // The level must stay until here, since setCurrentURI writes to the top of the stack.
        fElemStack.popTop();
        if (isRoot) gotData = false;
    }
}

void WFXMLScanner::scanEndTagToken(bool& gotData) {
    if (fElemStack.isEmpty()) {
        // An end tag with nothing open cannot be matched to any level. The error is reported, the
        // tag is skipped, and the exception then stops the normal flow.
        emitError(XMLErrs::UnmatchedEndTagDetected);
        fReaderMgr.skipPastChar(u'>');
        ThrowXMLwithMemMgr(RuntimeException, XMLExcepts::UnbalancedStartEndTags, fMemoryManager);
    }

    unsigned int uriId = fEmptyNamespaceId;
    // Read before the pop, because afterwards the top level is the parent's.
    if (fDoNamespaces) uriId = fElemStack.getCurrentURI();
    const ElemStack::StackElem* const topElem = fElemStack.popTop();
    // Taken after the pop: an empty stack now means that the element just closed was the root.
    const bool isRoot = fElemStack.isEmpty();
    XMLElementDecl* const elemDecl = topElem->fThisElement;

    // Expects the name pushed by the start tag, with its stored length and reader number. If the
    // check fails, no endElement is sent, though the level is already gone.
    if (!scanEndTagName(elemDecl->getFullName(), topElem->fNameLen, topElem->fReaderNum)) return;

    if (fDocHandler)
        fDocHandler->endElement(*elemDecl, uriId, isRoot,
                                fDoNamespaces ? elemDecl->getElementName()->getPrefix() : nullptr);
    if (isRoot) gotData = false;
}

// ---------------------------------------------------------------------------
// Character data, CDATA sections and references
// ---------------------------------------------------------------------------
void WFXMLScanner::scanCharData(XMLBuffer& toUse) { readCharData(toUse); }

void WFXMLScanner::sendCharRun(const XMLCh* const chars, const XMLSize_t len) {
    // The last argument is false for plain text and true for text from a CDATA section, as in
    // scanCDSection.
    if (fDocHandler) fDocHandler->docCharacters(chars, len, false);
}

void WFXMLScanner::scanCDSection() {
    XMLBufBid bbCData(&fBufMgr);
    if (!readCDSection(bbCData.getBuffer())) return;
    if (fDocHandler) fDocHandler->docCharacters(bbCData.getRawBuffer(), bbCData.getLen(), true);
}

// Resolves a character reference or one of the predefined entities into firstCh, and secondCh
// where needed. Both are cleared first, so a failure leaves zeros unless scanCharRef has written
// to them.
XMLScanner::EntityExpRes WFXMLScanner::scanEntityRef(const bool, XMLCh& firstCh, XMLCh& secondCh, bool& escaped) {
    escaped = false;
    firstCh = 0;
    secondCh = 0;

    // Remembered so that a reference that starts in one reader and ends in another can be reported
    // below.
    const XMLSize_t curReader = curReaderNum();
    if (fReaderMgr.skippedChar(u'#')) {
        // A code point above 0xFFFF needs two UTF-16 units, which is why there is a second output:
        // 0x1F600 becomes 0xD83D and 0xDE00.
        if (!scanCharRef(firstCh, secondCh)) return EntityExp_Failed;
        escaped = true;
        if (curReader != curReaderNum()) emitError(XMLErrs::PartialMarkupEntityValue);
        return EntityExp_Returned;
    }

    XMLBufBid bbName(&fBufMgr);
    if (!fReaderMgr.getName(bbName.getBuffer())) {
        emitError(XMLErrs::ExpectedEntityNameReference);
        return EntityExp_Failed;
    }
    const XMLCh* const name = bbName.getRawBuffer();
    // A missing semicolon is reported, but the name already read is still looked up, so &lt
    // without its end can give '<'.
    if (!fReaderMgr.skippedChar(u';')) emitError(XMLErrs::UnterminatedEntityReference, name);
    if (curReader != curReaderNum()) emitError(XMLErrs::PartialMarkupEntityValue);

    if (!fEntityTable->containsKey(name)) {
        // Without a DTD the only entities are the predefined ones.
        if (fStandalone || fHasNoDTD) emitError(XMLErrs::EntityNotFound, name);
        return EntityExp_Failed;
    }

    // Counts named entities only: character references have returned above, and unknown names
    // never get here.
    countEntityExpansion();
    firstCh = fEntityTable->get(name);
    // Marks the character as coming from a reference: for &lt; the caller gets '<' with escaped
    // set, and so can tell it from a literal '<' in the text.
    escaped = true;
    return EntityExp_Returned;
}

}  // namespace tavrinc_3_3
