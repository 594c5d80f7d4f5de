/*
 * Scans XML documents against a DTD, reading the DOCTYPE, tags, text and entity references and
 * passing them to the document handler. A parse begins in scanReset, which readies the grammar,
 * element stack and readers; scanDocTypeDecl then fills the grammar or swaps in a cached one. A
 * start tag finds its declaration through a small cache, pushes a level, adds defaulted attributes
 * and binds namespaces before it is reported, and the end tag pops that level and has its content
 * checked. Cached declarations point into the grammar or the pool of undeclared elements, so
 * emptying or swapping either must clear the cache.
 */
#include <tavrin/internal/IGXMLScanner.hpp>

#include <tavrin/framework/DocTypeHandler.hpp>
#include <tavrin/framework/InputSource.hpp>
#include <tavrin/framework/LocalFileInputSource.hpp>
#include <tavrin/framework/URLInputSource.hpp>
#include <tavrin/framework/ValidationContext.hpp>
#include <tavrin/framework/XMLBufBid.hpp>
#include <tavrin/framework/XMLDocumentHandler.hpp>
#include <tavrin/framework/XMLEntityHandler.hpp>
#include <tavrin/framework/XMLGrammarPool.hpp>
#include <tavrin/util/Janitor.hpp>
#include <tavrin/util/MalformedURLException.hpp>
#include <tavrin/util/RuntimeException.hpp>
#include <tavrin/util/SecurityManager.hpp>
#include <tavrin/util/UnexpectedEOFException.hpp>
#include <tavrin/util/XMLResourceIdentifier.hpp>
#include <tavrin/util/XMLString.hpp>
#include <tavrin/util/XMLStringPool.hpp>
#include <tavrin/util/XMLURL.hpp>
#include <tavrin/util/XMLUni.hpp>
#include <tavrin/util/XMLUri.hpp>
#include <tavrin/validators/DTD/DTDElementDecl.hpp>
#include <tavrin/validators/DTD/DTDEntityDecl.hpp>
#include <tavrin/validators/DTD/DTDGrammar.hpp>
#include <tavrin/validators/DTD/DTDScanner.hpp>
#include <tavrin/validators/DTD/DTDValidator.hpp>
#include <tavrin/validators/common/GrammarResolver.hpp>

#include <cstdint>

namespace tavrinc_3_3 {

namespace {
const XMLCh gXMLNSColon[] = u"xmlns:";
// The name given to the entity that is made up for an external subset, so that its reader can go
// on the reader stack like that of a declared entity.
const XMLCh gDTDName[] = u"DTD";

inline bool isXMLSpace(const XMLCh ch) { return ch == 0x20 || ch == 0x09 || ch == 0x0A || ch == 0x0D; }

// Relies on the order of the enumerators: whatever lies from ID to Enumeration counts as tokenized
// and gets its spaces collapsed. A type added to that span is included without further notice.
inline bool isTokenizedType(const XMLAttDef::AttTypes type) {
    return type >= XMLAttDef::ID && type <= XMLAttDef::Enumeration;
}

/// Whether the terminated string str is the len units at name (which hold
/// no terminator); stops at the first difference.
inline bool isName(const XMLCh* const str, const XMLCh* const name, const XMLSize_t len) {
    // A terminator in str differs from the unit of name beside it, as name holds none, so the
    // tests stop before reading past the end of str. With len 6 the first loop compares units 0 to
    // 3 and the second 4 and 5.
    XMLSize_t i = 0;
    // Four units a step; each is read only when the ones before matched.
    for (; i + 3 < len; i += 4)
        if (str[i] != name[i] || str[i + 1] != name[i + 1] || str[i + 2] != name[i + 2] || str[i + 3] != name[i + 3])
            return false;
    for (; i < len; ++i)
        if (str[i] != name[i]) return false;
    // Without this test a longer string would match too, such as id2 against the name id.
    return str[len] == 0;
}

/// The position of the definition whose name is rawName, or count when
/// there is none. The search starts at cursor (at most count), which then
/// moves past the match: attributes mostly come in the order of their
/// definitions.
inline XMLSize_t findAttDef(DTDAttDef* const* const defs, const XMLSize_t count, const XMLCh* const rawName,
                            XMLSize_t& cursor) {
    // With 4 definitions and the cursor at 2, the positions are tried in the order 2, 3, 0, 1. A
    // cursor equal to count leaves the first loop empty and the second one covers the whole array.
    const XMLSize_t start = cursor;
    for (XMLSize_t pos = start; pos < count; ++pos) {
        if (isName(rawName, defs[pos]->getFullName(), defs[pos]->getNameLen())) {
            cursor = pos + 1;
            return pos;
        }
    }
    for (XMLSize_t pos = 0; pos < start; ++pos) {
        if (isName(rawName, defs[pos]->getFullName(), defs[pos]->getNameLen())) {
            cursor = pos + 1;
            return pos;
        }
    }
    // The cursor stays where it was, so an undeclared attribute does not disturb the search for
    // the next one.
    return count;
}

/// The raw name of a specified attribute, setting prefixed when it has a
/// prefix; an unprefixed name is its local part, which needs no build.
inline const XMLCh* specifiedRawName(const XMLAttr* const att, bool& prefixed) {
    const QName* const attName = att->getAttName();
    if (!*attName->getPrefix()) return attName->getLocalPart();
    // The flag is set but not cleared for unprefixed names, so one variable can gather the answer
    // over all attributes of a tag.
    prefixed = true;
    return attName->getRawName();
}

/// Whether an attribute name is a namespace declaration.
inline bool isNamespaceAttr(const XMLCh* const rawName) {
    // The colon in the second test keeps out names such as xmlnsfoo, which are ordinary
    // attributes.
    return XMLString::equals(rawName, XMLUni::fgXMLNSString) || XMLString::startsWith(rawName, gXMLNSColon);
}
}  // namespace

// ---------------------------------------------------------------------------
// Construction
// ---------------------------------------------------------------------------
IGXMLScanner::IGXMLScanner(XMLValidator* const valToAdopt, GrammarResolver* const grammarResolver,
                           MemoryManager* const manager)
    : IGXMLScanner(nullptr, nullptr, nullptr, nullptr, valToAdopt, grammarResolver, manager) {}

IGXMLScanner::IGXMLScanner(XMLDocumentHandler* const docHandler, DocTypeHandler* const docTypeHandler,
                           XMLEntityHandler* const entityHandler, XMLErrorReporter* const errReporter,
                           XMLValidator* const valToAdopt, GrammarResolver* const grammarResolver,
                           MemoryManager* const manager)
    : XMLScanner(docHandler, docTypeHandler, entityHandler, errReporter, valToAdopt, grammarResolver, manager),
      fDTDValidator(nullptr), fDTDGrammar(nullptr), fGrammarType(Grammar::UnKnown), fDTDElemNonDeclPool(nullptr),
      fAttDefStamps(nullptr), fAttDefStampsSize(0), fAttDefStamp(0), fDeclCache(), fOwnGrammarResolver(nullptr) {
    // No destructor runs for an object whose constructor threw, so what commonInit had already
    // made is released here before the exception goes on.
    try {
        commonInit();
    } catch (const OutOfMemoryException&) {
        throw;
    } catch (...) {
        cleanUp();
        throw;
    }
}

IGXMLScanner::~IGXMLScanner() { cleanUp(); }

void IGXMLScanner::commonInit() {
    // A scanner given no resolver makes its own. fOwnGrammarResolver records that, and cleanUp
    // uses it to tell a resolver it must delete from one that belongs to the caller.
    if (!fGrammarResolver) {
        fOwnGrammarResolver = new (fMemoryManager) GrammarResolver(nullptr, fMemoryManager);
        fGrammarResolver = fOwnGrammarResolver;
    }
    fDTDValidator = new (fMemoryManager) DTDValidator(fErrorReporter);
    initValidator(fDTDValidator);
    // A validator from the user stays the active one, with fDTDValidator kept beside it. Only
    // without one are the two pointers the same object, which is what cleanUp checks.
    if (!fValidator) fValidator = fDTDValidator;
    fDTDElemNonDeclPool = new (fMemoryManager) NameIdPool<DTDElementDecl>(29, 128, fMemoryManager);
}

void IGXMLScanner::cleanUp() {
    // The validator in use is deleted by the base only when it came from
    // the user; ours goes here.
    if (fValidator == fDTDValidator) fValidator = nullptr;
    // This also runs after a constructor that failed part way, when some members are still null.
    // Pointers are nulled once released, so that a second run or the base destructor finds nothing
    // dangling.
    delete fDTDValidator;
    fDTDValidator = nullptr;
    delete fDTDElemNonDeclPool;
    fDTDElemNonDeclPool = nullptr;
    fMemoryManager->deallocate(fAttDefStamps);
    fAttDefStamps = nullptr;
    fAttDefStampsSize = 0;
    if (fOwnGrammarResolver) {
        // fGrammarResolver is only a second pointer to the resolver deleted next, so it must not
        // survive it.
        fGrammarResolver = nullptr;
        delete fOwnGrammarResolver;
        fOwnGrammarResolver = nullptr;
    }
}

const XMLCh* IGXMLScanner::getName() const { return XMLUni::fgIGXMLScanner; }

NameIdPool<DTDEntityDecl>* IGXMLScanner::getEntityDeclPool() {
    // Null as long as no DTD grammar is installed, so a caller has to test the result.
    return fDTDGrammar ? fDTDGrammar->getEntityDeclPool() : nullptr;
}

const NameIdPool<DTDEntityDecl>* IGXMLScanner::getEntityDeclPool() const {
    return fDTDGrammar ? fDTDGrammar->getEntityDeclPool() : nullptr;
}

Grammar::GrammarType IGXMLScanner::getCurrentGrammarType() const { return fGrammarType; }

void IGXMLScanner::resetCachedGrammar() {
    if (fGrammarResolver) fGrammarResolver->resetCachedGrammar();
}

// ---------------------------------------------------------------------------
// Grammars
// ---------------------------------------------------------------------------
void IGXMLScanner::installDTDGrammar(DTDGrammar* const grammar) {
    // The references to the current grammar change together, so that the scanner, the validators
    // and the validation context agree on one set of declarations. Cached entries belong to the
    // grammar being replaced and go first. The grammar must not be null, since its entity pool is
    // fetched below.
    clearDeclCache();
    fDTDGrammar = grammar;
    fGrammar = grammar;
    fGrammarType = Grammar::DTDGrammarType;
    // A user's validator gets the grammar only when it handles DTDs. Our own gets it in either
    // case, so that it is ready even while it is not the active one.
    if (fValidator && fValidator->handlesDTD()) fValidator->setGrammar(grammar);
    fDTDValidator->setGrammar(grammar);
    fValidationContext->setEntityDeclPool(grammar->getEntityDeclPool());
}

void IGXMLScanner::resetDTDGrammar() {
    // Only a grammar of this parse is emptied for reuse, never one that
    // the pool holds for others.
    const bool useCached = fGrammarResolver->getUseCachedGrammarInParse();
    fGrammarResolver->useCachedGrammarInParse(false);
    Grammar* const existing = fGrammarResolver->getGrammar(XMLUni::fgDTDEntityString);
    fGrammarResolver->useCachedGrammarInParse(useCached);
    DTDGrammar* grammar = nullptr;
    if (existing && existing->getGrammarType() == Grammar::DTDGrammarType) {
        grammar = static_cast<DTDGrammar*>(existing);
        // Element declarations of the last parse must not be used after this; installDTDGrammar
        // below drops the cached pointers to them.
        grammar->reset();
    } else {
        grammar = new (fGrammarPoolMemoryManager) DTDGrammar(fGrammarPoolMemoryManager);
        // The resolver holds the new grammar under the key looked up above, where the next parse
        // finds it again unless rekeyDTDGrammar has moved it to a system id.
        fGrammarResolver->putGrammar(grammar);
    }
    installDTDGrammar(grammar);
}

void IGXMLScanner::rekeyDTDGrammar(const XMLCh* const systemId) {
    // Moves the grammar of this parse from the shared placeholder key to its system id, by which
    // scanExternalSubset looks for it in a later parse. It is taken out first because the
    // description it is filed by is about to change.
    Grammar* const orphan = fGrammarResolver->orphanGrammar(XMLUni::fgDTDEntityString);
    if (orphan != fDTDGrammar) {
        // Another grammar held the placeholder key (one the pool kept from
        // an earlier parse): it goes back, and ours stays as it is.
        if (orphan) fGrammarResolver->putGrammar(orphan);
        return;
    }
    // The description gets the string pool's text and not the caller's, as the grammar may live
    // longer than the input source that the id came from.
    const unsigned int poolId = fGrammarResolver->getStringPool()->addOrFind(systemId);
    const XMLCh* const sysIdStr = fGrammarResolver->getStringPool()->getValueForId(poolId);
    static_cast<XMLDTDDescription*>(fDTDGrammar->getGrammarDescription())->setSystemId(sysIdStr);
    fGrammarResolver->putGrammar(fDTDGrammar);
}

// ---------------------------------------------------------------------------
// Whole documents and progressive parsing
// ---------------------------------------------------------------------------
void IGXMLScanner::endOfRoot() {
    // An IDREF may name an ID that comes later in the document, so the references can be checked
    // only once the root element has ended.
    if (fValidate) checkIDRefs();
}

void IGXMLScanner::scanDocument(const InputSource& src) { scanWholeDocument(src); }

bool IGXMLScanner::scanNext(XMLPScanToken& token) { return scanNextToken(token); }

void IGXMLScanner::scanReset(const InputSource& src) {
    // The resolver gets both caching flags before resetDTDGrammar, which saves and restores the
    // second one around its lookup.
    fGrammarResolver->cacheGrammarFromParse(fToCacheGrammar);
    fGrammarResolver->useCachedGrammarInParse(fUseCachedGrammar);

    resetDTDGrammar();
    fRootGrammar = nullptr;
    if (fValidatorFromUser && fValidator->handlesDTD()) fValidator->setGrammar(fDTDGrammar);

    // Val_Auto starts without validation as well; scanDocTypeDecl switches it on when the DOCTYPE
    // has an external id or an internal subset.
    fValidate = fValScheme == Val_Always;
    if (!fDoSchema) fSkipDTDValidation = false;

    if (fDocHandler) fDocHandler->resetDocument();
    if (fEntityHandler) fEntityHandler->resetEntities();
    if (fErrorReporter) fErrorReporter->resetErrors();
    resetValidationContext();
    // resetDTDGrammar set this pool already, but that was before the validation context was reset,
    // so it is set again.
    fValidationContext->setEntityDeclPool(fDTDGrammar->getEntityDeclPool());

    fElemStack.reset(fEmptyNamespaceId, fUnknownNamespaceId, fXMLNamespaceId, fXMLNSNamespaceId);
    fInException = false;
    fStandalone = false;
    fErrorCount = 0;
    // Stays true until scanDocTypeDecl finds an external id. While it is true, scanEntityRef
    // reports an undeclared entity through emitError whether or not the document is validated.
    fHasNoDTD = true;
    setRootElemName(nullptr);

    fDTDValidator->reset();
    fDTDValidator->setErrorReporter(fErrorReporter);
    if (fValidatorFromUser) {
        fValidator->reset();
        fValidator->setErrorReporter(fErrorReporter);
    }

    // Opening the document comes after the error count and the handlers were reset, so an error
    // met while opening it counts towards this parse.
    pushDocumentReader(src);

    // Cached entries may point to declarations of this pool, so the cache is cleared along with
    // it.
    fDTDElemNonDeclPool->removeAll();
    clearDeclCache();
}

// ---------------------------------------------------------------------------
// DOCTYPE
// ---------------------------------------------------------------------------
InputSource* IGXMLScanner::resolveSystemId(const XMLCh* const sysId, const XMLCh* const pubId) {
    // Gives an input source that the caller has to delete. The entity handler is asked first; if
    // it has none, the id is resolved against the entity being read, as a URL or else as a local
    // file. The result is null only when the handler gave nothing and default resolution is
    // disabled.
    XMLBufBid bbCleanId(&fBufMgr);
    XMLBuffer& cleanId = bbCleanId.getBuffer();
    if (sysId)
        for (const XMLCh* p = sysId; *p; ++p)
            if (*p != 0xFFFF) cleanId.append(*p);

    XMLBufBid bbExpSysId(&fBufMgr);
    XMLBuffer& expSysId = bbExpSysId.getBuffer();
    // The handler may rewrite the id. Without a handler, or when it declines, the cleaned id is
    // used as it stands.
    if (!fEntityHandler || !fEntityHandler->expandSystemId(cleanId.getRawBuffer(), expSysId))
        expSysId.set(cleanId.getRawBuffer());

    ReaderMgr::LastExtEntityInfo lastInfo;
    fReaderMgr.getLastExtEntityInfo(lastInfo);

    InputSource* srcToUse = nullptr;
    if (fEntityHandler) {
        XMLResourceIdentifier resourceIdentifier(XMLResourceIdentifier::ExternalEntityResource,
                                                 expSysId.getRawBuffer(), XMLUni::fgZeroLenString, pubId,
                                                 lastInfo.systemId, &fReaderMgr);
        srcToUse = fEntityHandler->resolveEntity(&resourceIdentifier);
    }
    if (srcToUse) return srcToUse;
    if (fDisableDefaultEntityResolution) return nullptr;

    const XMLCh* const base = lastInfo.systemId;
    XMLURL urlTmp(fMemoryManager);
    // An id that yields no absolute URL even with the base is taken for a file path, such as a
    // bare book.dtd without a usable base. Strict URI handling refuses it with an exception
    // instead.
    if (!urlTmp.setURL(base, expSysId.getRawBuffer(), urlTmp) || urlTmp.isRelative()) {
        if (fStandardUriConformant) ThrowXMLwithMemMgr(MalformedURLException, XMLExcepts::MalformedURL, fMemoryManager);
        XMLBufBid bbNormalized(&fBufMgr);
        XMLUri::normalizeURI(expSysId.getRawBuffer(), bbNormalized.getBuffer());
        if (base && *base)
            return new (fMemoryManager) LocalFileInputSource(base, bbNormalized.getRawBuffer(), fMemoryManager);
        return new (fMemoryManager) LocalFileInputSource(bbNormalized.getRawBuffer(), fMemoryManager);
    }
    if (fStandardUriConformant && urlTmp.hasInvalidChar())
        ThrowXMLwithMemMgr(MalformedURLException, XMLExcepts::MalformedURL, fMemoryManager);
    return new (fMemoryManager) URLInputSource(urlTmp, fMemoryManager);
}

void IGXMLScanner::scanDocTypeDecl() {
    // Our own validator always handles DTDs; one installed by the user must
    // when the document is validated.
    if (fValidate && fValidator && !fValidator->handlesDTD())
        ThrowXMLwithMemMgr(RuntimeException, XMLExcepts::DOCTYPEButValidatorDoesNotSupportDTD, fMemoryManager);
    installDTDGrammar(fDTDGrammar);
    // The subsets declare elements and attributes: whatever way they end,
    // no declaration looked up before stays cached.
    struct DeclCacheGuard {
        IGXMLScanner& fScanner;
        ~DeclCacheGuard() { fScanner.clearDeclCache(); }
    } declCacheGuard{*this};
    if (fDocTypeHandler) fDocTypeHandler->resetDocType();

    bool skippedSpace = false;
    fReaderMgr.skipPastSpaces(skippedSpace);
    // Syntax errors in this first part abandon the DOCTYPE: the error is reported and input is
    // skipped past the next '>', so that scanning can go on from there.
    if (!skippedSpace) {
        emitError(XMLErrs::WhitespaceExpected);
        fReaderMgr.skipPastChar(u'>');
        return;
    }

    XMLBufBid bbRootName(&fBufMgr);
    XMLBuffer& rootName = bbRootName.getBuffer();
    bool validName;
    // With namespaces the root name must be a qualified name, so a second colon makes it invalid.
    // Without them a colon is an ordinary name character.
    if (fDoNamespaces) {
        int colonPosition = -1;
        validName = fReaderMgr.getCurrentReader()->getQName(rootName, &colonPosition);
    } else {
        validName = fReaderMgr.getCurrentReader()->getName(rootName, false);
    }
    if (rootName.isEmpty()) {
        emitError(XMLErrs::ExpectedRootElementDOCTYPEDeclaration);
        fReaderMgr.skipPastChar(u'>');
        return;
    }
    if (!validName) {
        emitError(XMLErrs::InvalidRootElementDOCTYPEDeclaration, rootName.getRawBuffer());
        fReaderMgr.skipPastChar(u'>');
        return;
    }
    const XMLCh* const rootNameStr = rootName.getRawBuffer();
    setRootElemName(rootNameStr);

    // The DOCTYPE names the root element before a subset has had the chance to declare it, so a
    // provisional declaration with content Any is made for the doctypeDecl event.
    DTDElementDecl* rootDecl = new (fGrammarPoolMemoryManager)
        DTDElementDecl(rootNameStr, fEmptyNamespaceId, DTDElementDecl::Any, fGrammarPoolMemoryManager);
    rootDecl->setCreateReason(XMLElementDecl::AsRootElem);
    rootDecl->setExternalElemDeclaration(true);
    // With cached grammars in use, the grammar may still be swapped in scanExternalSubset, and the
    // provisional declaration goes to the pool of undeclared elements. Otherwise it goes into the
    // grammar itself. If the name is there already, the new object is deleted and the existing one
    // is used, so rootDecl always has exactly one owner.
    if (fUseCachedGrammar) {
        DTDElementDecl* const existing = fDTDElemNonDeclPool->getByKey(rootNameStr);
        if (existing) {
            delete rootDecl;
            rootDecl = existing;
        } else {
            fDTDElemNonDeclPool->put(rootDecl);
        }
    } else {
        XMLElementDecl* const existing =
            fDTDGrammar->getElemDecl(fEmptyNamespaceId, nullptr, rootNameStr, Grammar::TOP_LEVEL_SCOPE);
        if (existing) {
            delete rootDecl;
            rootDecl = static_cast<DTDElementDecl*>(existing);
        } else {
            fDTDGrammar->putElemDecl(rootDecl);
        }
    }

    fReaderMgr.skipPastSpaces();
    // A DOCTYPE with only a name ends here, before the Val_Auto test, so it does not switch
    // validation on.
    if (fReaderMgr.skippedChar(u'>')) {
        if (fDocTypeHandler) fDocTypeHandler->doctypeDecl(*rootDecl, nullptr, nullptr, false, false);
        return;
    }

    // Automatic validation begins now that there is something to declare the elements. The test at
    // the top of the method was passed over while fValidate was false, so the validator has to be
    // checked again.
    if (fValScheme == Val_Auto && !fValidate) {
        fValidate = true;
        if (fValidator && !fValidator->handlesDTD())
            ThrowXMLwithMemMgr(RuntimeException, XMLExcepts::DOCTYPEButValidatorDoesNotSupportDTD, fMemoryManager);
    }

    DTDScanner dtdScanner(fDTDGrammar, fDocTypeHandler, fGrammarPoolMemoryManager, fMemoryManager);
    dtdScanner.setScannerInfo(this, &fReaderMgr, &fBufMgr);

    // Readers of parameter entities refer to declarations the DTD scanner
    // owns. Whatever way the subsets end, pop every reader they left on the
    // stack before the DTD scanner (declared first) goes away.
    struct SubsetReaderGuard {
        ReaderMgr& fMgr;
        const XMLSize_t fDepth;
        const XMLSize_t fReaderNum;
        ~SubsetReaderGuard() {
            // Destructors are noexcept by default, so an exception that got out of this one would
            // end the program.
            try {
                if (fMgr.getCurrentReader() && fMgr.getReaderDepth() > fDepth) fMgr.cleanStackBackTo(fReaderNum);
            } catch (...) {
                // The document's own reader is gone as well; nothing of the
                // subsets is left to pop.
            }
        }
    } subsetReaderGuard{fReaderMgr, fReaderMgr.getReaderDepth(), curReaderNum()};

    XMLBufBid bbPubId(&fBufMgr);
    XMLBufBid bbSysId(&fBufMgr);
    bool hasIntSubset = false;
    bool hasExtSubset = false;
    // Without a '[' at this point an external id is required, and an internal subset may still
    // follow it.
    if (fReaderMgr.peekNextChar() == u'[') {
        hasIntSubset = true;
    } else {
        if (!dtdScanner.scanId(bbPubId.getBuffer(), bbSysId.getBuffer(), DTDScanner::IDType_External)) {
            fReaderMgr.skipPastChar(u'>');
            return;
        }
        hasExtSubset = true;
        // With an external subset, a missing entity declaration may be one that was not read. From
        // here on scanEntityRef treats it as a matter of validity unless the document is
        // standalone.
        fHasNoDTD = false;
        fReaderMgr.skipPastSpaces();
        if (fReaderMgr.peekNextChar() == u'[') hasIntSubset = true;
    }
    // An empty public id is passed on as null, like a missing one. The system id is null only
    // without an external subset. Both point into the buffers borrowed above, which last until the
    // method returns.
    const XMLCh* const pubId = hasExtSubset && !bbPubId.getBuffer().isEmpty() ? bbPubId.getRawBuffer() : nullptr;
    const XMLCh* const sysId = hasExtSubset ? bbSysId.getRawBuffer() : nullptr;

    // The handler hears of the DOCTYPE before the subsets are read, so the events for their
    // declarations come after this one.
    if (fDocTypeHandler) fDocTypeHandler->doctypeDecl(*rootDecl, pubId, sysId, hasIntSubset, hasExtSubset);

    if (hasIntSubset) {
        // Consumes the '[' that was only peeked at so far.
        fReaderMgr.getNextChar();
        checkInternalDTD(hasExtSubset, sysId, pubId);
        const XMLSize_t orgReader = curReaderNum();
        if (!dtdScanner.scanInternalSubset()) {
            fReaderMgr.skipPastChar(u'>');
            return;
        }
        // The subset has to end in the document itself. A greater depth means that its end was
        // found inside a parameter entity, so the readers left over are popped back to the one
        // that was current at the '['.
        if (fReaderMgr.getReaderDepth() > 1) {
            emitError(XMLErrs::ParameterEntityPropagatedOutInternalExternal);
            fReaderMgr.cleanStackBackTo(orgReader);
        }
        fReaderMgr.skipPastSpaces();
    }

    if (!fReaderMgr.skippedChar(u'>')) {
        // A stray ']' is reported but consumed together with the '>', so nothing more has to be
        // skipped.
        if (fReaderMgr.skippedString(u"]>"))
            emitError(XMLErrs::UnmatchedCharacterDetected);
        else {
            emitError(XMLErrs::UnterminatedDOCTYPEDeclaration);
            fReaderMgr.skipPastChar(u'>');
        }
    }

    // The same DTD scanner reads on: parameter entities of the internal
    // subset are used in the external one.
    if (hasExtSubset) scanExternalSubset(dtdScanner, sysId, pubId, hasIntSubset);
}

void IGXMLScanner::scanExternalSubset(DTDScanner& dtdScanner, const XMLCh* const sysId, const XMLCh* const pubId,
                                      const bool hasIntSubset) {
    InputSource* srcUsed = nullptr;
    // A cached grammar can take the place of reading only without an internal subset, whose
    // declarations would have to be merged with it. The key is the system id of the resolved
    // source, the same that rekeyDTDGrammar files a grammar under.
    if (fUseCachedGrammar && !hasIntSubset && !fIgnoreCachedDTD) {
        srcUsed = resolveSystemId(sysId, pubId);
        if (srcUsed) {
            Grammar* const cached = fGrammarResolver->getGrammar(srcUsed->getSystemId());
            if (cached && cached->getGrammarType() == Grammar::DTDGrammarType) {
                // The source was needed only for its id and is deleted on return. The handler is
                // still told that an external subset began and ended, with no declarations in
                // between.
                Janitor<InputSource> janSrc(srcUsed);
                installDTDGrammar(static_cast<DTDGrammar*>(cached));
                if (fDocTypeHandler) {
                    fDocTypeHandler->startExtSubset();
                    fDocTypeHandler->endExtSubset();
                }
                return;
            }
        }
    }

    // A scanner that does not validate may leave the external subset unread. A source resolved for
    // the cache lookup has no Janitor yet, so it is deleted directly.
    if (!fLoadExternalDTD && !fValidate) {
        delete srcUsed;
        return;
    }

    // A source left from the cache lookup is used again, so the entity handler is not asked twice
    // for the same subset.
    if (!srcUsed) srcUsed = resolveSystemId(sysId, pubId);
    Janitor<InputSource> janSrc(srcUsed);
    XMLReader* const reader =
        srcUsed ? fReaderMgr.createReader(*srcUsed, false, XMLReader::OutsideLiteral, XMLReader::GeneralEntity,
                                          XMLReader::ExternalSource, fCalculateSrcOfs, fLowWaterMark)
                : nullptr;
    // Covers both a source that could not be resolved and one that could not be opened.
    if (!reader) ThrowXMLwithMemMgr1(RuntimeException, XMLExcepts::UnableOpenDTDDocument, sysId, fMemoryManager);

    // When grammars are to be cached, this one needs its system id as key, or the lookup above
    // would not find it in a later parse.
    if (fToCacheGrammar) rekeyDTDGrammar(srcUsed->getSystemId());

    DTDEntityDecl* const declDTD = new (fMemoryManager) DTDEntityDecl(gDTDName, false, fMemoryManager);
    declDTD->setSystemId(srcUsed->getSystemId());
    declDTD->setIsExternal(true);
    reader->setThrowAtEnd(true);
    // The reader stack takes over the made-up entity declaration, which is why nothing here
    // deletes it.
    fReaderMgr.pushReaderAdoptEntity(reader, declDTD);
    dtdScanner.scanExtSubsetDecl(false, true);
}

// ---------------------------------------------------------------------------
// Start tags and attributes
// ---------------------------------------------------------------------------
DTDElementDecl* IGXMLScanner::findElementDecl(const XMLCh* const qName, bool& wasAdded) {
    wasAdded = false;
    // The grammar is asked first, so a real declaration wins over one made up earlier for the same
    // name. Next comes the pool of undeclared elements, and only then is a new declaration made.
    // The result is never null, and wasAdded is true only for the first use of an undeclared name.
    XMLElementDecl* const decl =
        fDTDGrammar->getElemDecl(fEmptyNamespaceId, nullptr, qName, Grammar::TOP_LEVEL_SCOPE);
    if (decl) return static_cast<DTDElementDecl*>(decl);
    DTDElementDecl* faulted = fDTDElemNonDeclPool->getByKey(qName);
    if (faulted) return faulted;
    faulted = new (fGrammarPoolMemoryManager)
        DTDElementDecl(qName, fEmptyNamespaceId, DTDElementDecl::Any, fGrammarPoolMemoryManager);
    // This reason marks the declaration as made up on use and not read from a DTD. Its content Any
    // sets no demands on what the element holds.
    faulted->setCreateReason(XMLElementDecl::JustFaultIn);
    fDTDElemNonDeclPool->put(faulted);
    wasAdded = true;
    return faulted;
}

void IGXMLScanner::clearDeclCache() {
    for (unsigned int i = 0; i < kDeclCacheSize; ++i) fDeclCache[i] = ElemDeclCacheEntry();
}

const IGXMLScanner::ElemDeclCacheEntry& IGXMLScanner::fillDeclCache(const XMLCh* const rawName,
                                                                      const XMLSize_t len) {
    bool wasAdded = false;
    DTDElementDecl* const decl = findElementDecl(rawName, wasAdded);
    const unsigned int slot = declCacheSlot(rawName, len);
    ElemDeclCacheEntry& entry = fDeclCache[slot];
    // Slots work in pairs whose numbers differ in the lowest bit, such as 6 and 7. An entry about
    // to be overwritten moves to its partner, so two names that fall on one slot can both stay
    // cached. A length of 0 marks a free entry.
    if (entry.fLen) fDeclCache[slot ^ 1u] = entry;
    entry.fDecl = decl;
    entry.fName = decl->getFullName();
    // The declaration's name is the raw name; its own length keeps the
    // comparison inside it whatever it holds.
    entry.fLen = XMLString::stringLen(entry.fName);
    // This is a copy taken now, so attribute definitions added to the element later would go
    // unnoticed as long as the entry lives.
    entry.fHasAttDefs = decl->hasAttDefs();
    return entry;
}

bool IGXMLScanner::needsCollapse(const XMLCh* const value) {
    // Spaces need collapsing at the start, at the end or where two meet: 'a b' may stay, while '
    // a', 'a ' and 'a  b' may not. Only 0x20 counts, so a tab is treated as ordinary text.
    if (*value == 0x20) return true;
    // Clearing 0x20 leaves zero for a space and for the terminator only,
    // so one test per unit finds both; a unit is read only when the one
    // before it was no terminator.
    const XMLCh* p = value;
    while (true) {
        if (!(p[0] & ~0x20)) {
        } else if (!(p[1] & ~0x20)) {
            p += 1;
        } else if (!(p[2] & ~0x20)) {
            p += 2;
        } else if (!(p[3] & ~0x20)) {
            p += 3;
        } else {
            p += 4;
            continue;
        }
        // p is now on a space or on the terminator. After a space p[1] can be read, as it is at
        // worst the terminator. For 'a b' the first stop is the space at 1, followed by b; the
        // next is the terminator at 3, which gives false.
        if (!*p) return false;
        if (p[1] == 0x20 || p[1] == 0) return true;
        ++p;
    }
}

void IGXMLScanner::growAttDefStamps(const XMLSize_t defCount) {
    // Fresh marks when the counter wraps, so that no old mark matches.
    XMLSize_t newSize = fAttDefStampsSize;
    // Growth at least doubles the array: from 16, a need of 20 gives 32 and a need of 50 gives 50.
    // If there was room enough already, the size stays and only the marks are renewed.
    if (defCount > newSize) newSize = defCount > 2 * newSize ? defCount : 2 * newSize;
    if (newSize < 16) newSize = 16;
    unsigned int* const fresh = static_cast<unsigned int*>(fMemoryManager->allocate(newSize * sizeof(unsigned int)));
    for (XMLSize_t i = 0; i < newSize; ++i) fresh[i] = 0;
    fMemoryManager->deallocate(fAttDefStamps);
    fAttDefStamps = fresh;
    fAttDefStampsSize = newSize;
    // Marks that were never set are 0, so a stamp of 0 would make each definition look as if its
    // attribute had been specified.
    if (fAttDefStamp == 0) fAttDefStamp = 1;
}

bool IGXMLScanner::collapseSpaces(const XMLCh* const value, XMLBuffer& toFill) {
    // Writes the value without leading, trailing and repeated spaces and tells whether that
    // changed it. '  a  b ' becomes 'a b' with true, while 'a b' is copied as it is with false.
    toFill.reset();
    const XMLCh* p = value;
    bool changed = false;
    while (*p == 0x20) {
        ++p;
        changed = true;
    }
    bool pendingSpace = false;
    for (; *p; ++p) {
        if (*p == 0x20) {
            if (pendingSpace) changed = true;
            pendingSpace = true;
            continue;
        }
        // A space is held back until another character follows it. Runs thus shrink to one space,
        // and trailing ones are never written.
        if (pendingSpace) {
            toFill.append(u' ');
            pendingSpace = false;
        }
        toFill.append(*p);
    }
    if (pendingSpace) changed = true;
    return changed;
}

inline void IGXMLScanner::applyDefault(XMLAttr* const curAtt, const DTDAttDef& attDef, const bool namespaces,
                                       const unsigned int uriId, AttListNames& names) {
    const XMLCh* const name = attDef.getFullName();
    const XMLSize_t nameLen = attDef.getNameLen();
    const int colonPos = attDef.getNameColonPos();
    // A defaulted name with a colon, or xmlns itself, may belong to a namespace or bind a prefix.
    // One such name is enough to make defaultAttListNS run the namespace pass over the defaults as
    // well.
    if (colonPos >= 0 || (nameLen == 5 && XMLString::equals(name, XMLUni::fgXMLNSString))) names.fPlainDefaults = false;
    QName* const attName = curAtt->getAttName();
    // Records mostly held this default before: then only the value and the
    // type are set again. A name that is not split keeps the empty prefix
    // of the record; with namespaces a name with a colon is split.
    if (!*attName->getPrefix() && (colonPos < 0 || !namespaces)) {
        if (!isName(attName->getLocalPart(), name, nameLen)) attName->setNLocalPart(name, nameLen);
        curAtt->setURIId(uriId);
    } else {
        // Without namespaces the colon position is withheld, so a name such as a:b is stored
        // unsplit.
        attName->setName(name, nameLen, namespaces ? colonPos : -1, uriId);
    }
    curAtt->setValue(attDef.getValue(), attDef.getValueLen());
    curAtt->setType(attDef.getType());
    // Records are reused from tag to tag, and this one may have held a specified attribute before.
    curAtt->setSpecified(false);
}

void IGXMLScanner::collapseValue(XMLAttr* const curAtt, const XMLAttDef& attDef, const XMLCh* const rawName) {
    XMLBufBid bbNormal(&fBufMgr);
    if (!collapseSpaces(curAtt->getValue(), bbNormal.getBuffer())) return;
    // In a standalone document, external declarations must not alter what is reported. Here the
    // declared type alone is the reason for the change, so it is a validity error, though the
    // collapsed value is still used.
    if (fValidate && fStandalone && attDef.isExternal())
        fValidator->emitError(XMLValid::AttributeChangedByNormalizationInStandalone, rawName);
    curAtt->setValue(bbNormal.getRawBuffer(), bbNormal.getLen());
}

inline __attribute__((always_inline)) XMLSize_t IGXMLScanner::attListOf(DTDElementDecl* const elemDecl,
                                                                        const XMLSize_t attCount,
                                                                        AttListNames& names) {
    XMLSize_t defCount = 0;
    DTDAttDef* const* const defs = elemDecl->getAttDefArray(defCount);
    // The loop below keeps one bit for each definition in a 64-bit word and reports nothing.
    // Larger elements and validated documents therefore take the slower way, which marks
    // definitions in an array.
    if (fValidate || defCount > 64) return buildAttList(elemDecl, attCount, names);
    // Returning here also keeps the shift by 64 - defCount further down below 64, as a shift by
    // the full width is undefined.
    if (!defCount) return attCount;

    // Without validation nothing is reported here: the definitions type
    // and normalize what they name and give the defaults of the others.
    std::uint64_t specified = 0;
    XMLSize_t cursor = 0;
    for (XMLSize_t index = 0; index < attCount; ++index) {
        XMLAttr* const curAtt = fAttrList->elementAt(index);
        const XMLCh* const rawName = specifiedRawName(curAtt, names.fSpecifiedPrefixed);
        const XMLSize_t defPos = findAttDef(defs, defCount, rawName, cursor);
        if (defPos == defCount) continue;
        // The one has to be 64 bits wide before the shift, or positions from 32 up would be lost
        // or undefined.
        specified |= std::uint64_t(1) << defPos;
        const DTDAttDef& attDef = *defs[defPos];
        const XMLAttDef::AttTypes type = attDef.getType();
        curAtt->setType(type);
        if (isTokenizedType(type) && needsCollapse(curAtt->getValue())) collapseValue(curAtt, attDef, rawName);
    }

    XMLSize_t retCount = attCount;
    const bool namespaces = fDoNamespaces;
    const unsigned int uriId = namespaces ? fEmptyNamespaceId : 0;
    // defCount is 1 to 64 here.
    for (std::uint64_t unspecified = ~specified & (~std::uint64_t(0) >> (64 - defCount)); unspecified;
         unspecified &= unspecified - 1) {
        // Visits the definitions without an attribute from the lowest position up. With 5
        // definitions, of which 1 and 3 were specified, the mask is 11111 in binary and 10101
        // remains, so positions 0, 2 and 4 are taken. Each round clears the lowest bit left.
        const DTDAttDef& curDef = *defs[__builtin_ctzll(unspecified)];
        const XMLAttDef::DefAttTypes defType = curDef.getDefaultType();
        // Only these two kinds carry a value to add; the others leave the attribute absent.
        if (defType != XMLAttDef::Default && defType != XMLAttDef::Fixed) continue;
        // Defaults of a tag without attributes of its own land in its
        // records too.
        if (!retCount) selectAttrList(elemDecl->getFullName());
        // Defaults go behind the specified attributes, so the records below attCount remain those
        // written in the tag. defaultAttListNS relies on this split.
        applyDefault(attrRecordAt(retCount), curDef, namespaces, uriId, names);
        ++retCount;
    }
    return retCount;
}

XMLSize_t IGXMLScanner::defaultAttList(DTDElementDecl* const elemDecl, const XMLSize_t attCount) {
    // What is gathered about the names matters only to the namespace pass, so it is dropped here.
    AttListNames names;
    return attListOf(elemDecl, attCount, names);
}

XMLSize_t IGXMLScanner::buildAttList(DTDElementDecl* const elemDecl, const XMLSize_t attCount,
                                     AttListNames& names) {
    XMLSize_t defCount = 0;
    DTDAttDef* const* const defs = elemDecl->getAttDefArray(defCount);
    const unsigned int stamp = nextAttDefStamp(defCount);
    // Read after the stamp was fetched, because making room for the marks may move the array. A
    // definition counts as specified when its mark equals the stamp of this call, so the marks
    // need no clearing between tags.
    unsigned int* const stamps = fAttDefStamps;

    XMLSize_t cursor = 0;
    for (XMLSize_t index = 0; index < attCount; ++index) {
        XMLAttr* const curAtt = fAttrList->elementAt(index);
        const XMLCh* const rawName = specifiedRawName(curAtt, names.fSpecifiedPrefixed);
        // Without definitions both numbers are 0, so the test below takes the attribute as
        // undeclared and the stamps are not touched.
        const XMLSize_t defPos = defCount ? findAttDef(defs, defCount, rawName, cursor) : 0;
        if (defPos == defCount) {
            if (fValidate) reportUndeclaredAttribute(rawName, elemDecl->getFullName());
            continue;
        }

        DTDAttDef* const attDef = defs[defPos];
        stamps[defPos] = stamp;
        const XMLAttDef::AttTypes type = attDef->getType();
        curAtt->setType(type);
        // Collapsing comes before validation, because the validator has to judge the value in its
        // normalized form, the one the handler gets.
        if (isTokenizedType(type) && needsCollapse(curAtt->getValue())) collapseValue(curAtt, *attDef, rawName);
        if (fValidate) fValidator->validateAttrValue(attDef, curAtt->getValue(), false, elemDecl);
    }

    XMLSize_t retCount = attCount;
    for (XMLSize_t i = 0; i < defCount; ++i) {
        if (stamps[i] == stamp) continue;
        const DTDAttDef& curDef = *defs[i];

        const XMLAttDef::DefAttTypes defType = curDef.getDefaultType();
        // A missing required attribute is reported but not filled in. A default from an external
        // declaration breaks the standalone rule, yet it is still added below.
        if (fValidate) {
            if (defType == XMLAttDef::Required || defType == XMLAttDef::Required_And_Fixed)
                fValidator->emitError(XMLValid::MissingRequiredAttribute, curDef.getFullName());
            else if ((defType == XMLAttDef::Default || defType == XMLAttDef::Fixed) && fStandalone &&
                     curDef.isExternal())
                fValidator->emitError(XMLValid::AttributeElementDefaultValueSpecifiedStandalone,
                                      curDef.getFullName(), elemDecl->getFullName());
        }
        if (defType != XMLAttDef::Default && defType != XMLAttDef::Fixed) continue;

        // A default is held to the same check as a value written in the tag, against the element
        // it is used on.
        if (fValidate) fValidator->validateAttrValue(&curDef, curDef.getValue(), false, elemDecl);
        // Defaults of a tag without attributes of its own land in its
        // records too.
        if (!retCount) selectAttrList(elemDecl->getFullName());
        applyDefault(attrRecordAt(retCount), curDef, fDoNamespaces, fDoNamespaces ? fEmptyNamespaceId : 0, names);
        ++retCount;
    }
    return retCount;
}

void IGXMLScanner::reportUndeclaredAttribute(const XMLCh* const rawName, const XMLCh* const elemName) {
    // A DTD declares namespace attributes like any other; only schema
    // processing takes them as given.
    if (!(fDoSchema && schemaCapable() && fDoNamespaces && isNamespaceAttr(rawName)))
        fValidator->emitError(XMLValid::AttributeNotDeclaredElement, rawName, elemName);
}

void IGXMLScanner::reportUndeclaredAttributes(const XMLSize_t attCount, const XMLCh* const elemName) {
    // Used for elements without definitions, where there is nothing to look the names up in.
    for (XMLSize_t index = 0; index < attCount; ++index)
        reportUndeclaredAttribute(fAttrList->elementAt(index)->getQName(), elemName);
}

void IGXMLScanner::checkDefaultedNames(const XMLSize_t specifiedCount, const XMLSize_t attCount,
                                       const XMLCh* const elemName) {
    // An unprefixed specified name would have been found as the definition
    // itself, and the defaulted names differ from each other.
    bool emptyPrefixed = false;
    // Two attributes clash when local name and URI id both agree. A plain default has the empty
    // namespace id, so only a prefixed attribute bound to that same id can clash with it. Most
    // tags have none and skip the nested loops. The URI ids must have been set by
    // bindAttributeNamespaces before this runs.
    for (XMLSize_t j = 0; j < specifiedCount && !emptyPrefixed; ++j) {
        const XMLAttr* const attJ = fAttrList->elementAt(j);
        emptyPrefixed = *attJ->getPrefix() && attJ->getURIId() == fEmptyNamespaceId;
    }
    if (!emptyPrefixed) return;

    for (XMLSize_t k = specifiedCount; k < attCount; ++k) {
        const XMLCh* const localK = fAttrList->elementAt(k)->getName();
        for (XMLSize_t j = 0; j < specifiedCount; ++j) {
            const XMLAttr* const attJ = fAttrList->elementAt(j);
            if (attJ->getURIId() == fEmptyNamespaceId && XMLString::equals(attJ->getName(), localK)) {
                emitError(XMLErrs::AttributeAlreadySpecifiedElement, localK, elemName);
                // One report is enough for a defaulted name, however many specified attributes it
                // meets.
                break;
            }
        }
    }
}

XMLSize_t IGXMLScanner::defaultAttListNS(DTDElementDecl* const elemDecl, const XMLSize_t specifiedCount,
                                         const XMLCh* const elemName) {
    AttListNames names;
    // Defaults are added before anything is bound, because a defaulted xmlns attribute may bind a
    // prefix that the tag itself uses.
    const XMLSize_t attCount = attListOf(elemDecl, specifiedCount, names);
    if (attCount == specifiedCount) {
        bindAttributeNamespaces(attCount, elemName);
    } else if (names.fPlainDefaults) {
        // Defaulted names without a colon are in no namespace and bind
        // nothing: the namespace pass only needs the specified ones.
        bindAttributeNamespaces(specifiedCount, elemName);
        if (names.fSpecifiedPrefixed) checkDefaultedNames(specifiedCount, attCount, elemName);
    } else {
        // The namespace pass compares the raw-name hashes, which the
        // reading left for every specified attribute once there were two;
        // the defaulted records get theirs here.
        const XMLSize_t from = specifiedCount > 1 ? specifiedCount : 0;
        // A single specified attribute has no hash yet, so with 1 specified and 3 in all, records
        // 0 to 2 get one. With 2 specified and 3 in all only record 2 is missing. A lone attribute
        // has nothing to be compared with and gets none.
        for (XMLSize_t i = from; i < attCount && attCount > 1; ++i)
            setRawAttrHash(i, rawAttrHash(fAttrList->elementAt(i)->getQName()));
        bindAttributeNamespaces(attCount, elemName);
    }
    return attCount;
}

void IGXMLScanner::validateStartTag(DTDElementDecl* const elemDecl, const XMLCh* const elemName,
                                    const bool isRoot) {
    // Must run after the level of the element was pushed: the flag belongs to the new top, and the
    // child is recorded in the level below it.
    fElemStack.setValidationFlag(true);
    if (isRoot) {
        // Without a DOCTYPE there is no declared root name and so nothing to compare.
        if (fRootElemName && !XMLString::equals(elemName, fRootElemName))
            fValidator->emitError(XMLValid::RootElementDiffersDeclaredDOCTYPE);
    } else {
        fElemStack.addChild(elemDecl->getElementName(), true);
    }
    fValidator->validateElement(elemDecl);
}

const IGXMLScanner::ElemDeclCacheEntry* IGXMLScanner::takeCachedElementName(int& colonPos) {
    XMLReader* const reader = fReaderMgr.getCurrentReader();
    // Only looks ahead in the buffer. The name is consumed once the cache is known to have it; on
    // a miss, or when no name can be seen, the reader has not moved and readStartTagName reads the
    // name from the start.
    const XMLSize_t len = reader->peekBufferedName(fDoNamespaces, colonPos);
    if (!len) return nullptr;
    const ElemDeclCacheEntry* const entry = findCachedDecl(reader->bufferedUnits(), len);
    if (entry) reader->skipBufferedUnits(len);
    return entry;
}

void IGXMLScanner::scanStartTagToken(bool& gotData) {
    int colonPos = -1;
    DTDElementDecl* elemDecl;
    const XMLCh* elemName;
    bool hasAttDefs;
    // The name's length goes on the stack for the end tag; 0 when unknown.
    XMLSize_t nameLen = 0;
    if (const ElemDeclCacheEntry* const cached = takeCachedElementName(colonPos)) {
        elemDecl = cached->fDecl;
        elemName = cached->fName;
        hasAttDefs = cached->fHasAttDefs;
        nameLen = cached->fLen;
    } else {
        if (!readStartTagName(fDoNamespaces, colonPos)) return;
        const XMLCh* const qName = fQNameBuf.getRawBuffer();
        const XMLSize_t qLen = fQNameBuf.getLen();
        // A length of 0 stands for a free cache entry, so an empty name must not be stored there
        // and is looked up directly.
        if (qLen) {
            const ElemDeclCacheEntry& entry = cachedElementDecl(qName, qLen);
            elemDecl = entry.fDecl;
            elemName = entry.fName;
            hasAttDefs = entry.fHasAttDefs;
            nameLen = entry.fLen;
        } else {
            bool wasAdded = false;
            elemDecl = findElementDecl(qName, wasAdded);
            elemName = elemDecl->getFullName();
            hasAttDefs = elemDecl->hasAttDefs();
        }
    }

    // Has to be asked before addLevel, after which the stack is no longer empty.
    const bool isRoot = fElemStack.isEmpty();
    skipSpacesFast();

    // The word xmlns has five units, so a name can start with xmlns: only when its colon is at 5.
    // That cheap test spares most names the string comparison.
    if (fDoNamespaces && colonPos == 5 && XMLString::startsWith(elemName, gXMLNSColon))
        emitError(XMLErrs::ElementCannotHaveXmlnsPrefix, elemName);

    if (fValidate && !elemDecl->isDeclared())
        fValidator->emitError(XMLValid::NoDeclarationFoundElement, elemName);

    // A new level starts without the validation flag.
    fElemStack.addLevel(elemDecl, curReaderNum(), nameLen);
    if (isRoot) fRootGrammar = fDTDGrammar;
    if (fValidate) validateStartTag(elemDecl, elemName, isRoot);

    XMLSize_t attCount = 0;
    bool isEmpty = false;
    if (scanAttributes(fDoNamespaces, elemName, attCount, isEmpty) == StartTag_Dropped) return;

    // An element without attribute definitions keeps its attributes as
    // they were read; validation reports each of them.
    unsigned int uriId = fEmptyNamespaceId;
    const XMLCh* prefix = nullptr;
    if (fDoNamespaces) {
        if (hasAttDefs) {
            attCount = defaultAttListNS(elemDecl, attCount, elemName);
        } else {
            if (fValidate) reportUndeclaredAttributes(attCount, elemName);
            bindAttributeNamespaces(attCount, elemName);
        }
        prefix = elemDecl->getElementName()->getPrefix();
        // The prefix is resolved only now because the tag's own namespace attributes, specified or
        // defaulted, may be what binds it.
        uriId = resolvePrefix(prefix, ElemStack::Mode_Element);
        // Kept in the level so that scanEndTagToken reports the same URI id without resolving the
        // prefix again.
        fElemStack.setCurrentURI(uriId);
    } else if (hasAttDefs) {
        attCount = defaultAttList(elemDecl, attCount);
    } else if (fValidate) {
        reportUndeclaredAttributes(attCount, elemName);
    }

    // An empty-element tag is reported as a start and an end: the end
    // follows its content check.
    if (fDocHandler) fDocHandler->startElement(*elemDecl, uriId, prefix, *fAttrList, attCount, false, isRoot);

    if (isEmpty) {
        // The popped level stays intact until the next push, so its children can still be checked.
        // Its bindings are already undone, which is why the URI id found above is used for the end
        // event.
        const ElemStack::StackElem* const topElem = fElemStack.popTop();
        checkEndOfElement(topElem);
        if (fDocHandler) fDocHandler->endElement(*elemDecl, uriId, isRoot, prefix);
        if (isRoot) gotData = false;
    }
}

// ---------------------------------------------------------------------------
// End tags
// ---------------------------------------------------------------------------
void IGXMLScanner::checkContentOfElement(const ElemStack::StackElem* const topElem) {
    DTDElementDecl* const elemDecl = static_cast<DTDElementDecl*>(topElem->fThisElement);
    const XMLCh* const elemName = elemDecl->getFullName();
    // An element declared EMPTY may hold nothing at all, not even a comment or a reference.
    // Character data sets the same flag through noteCharDataInTop. The early return keeps this to
    // one error for each element.
    if (elemDecl->getModelType() == DTDElementDecl::Empty && topElem->fCommentOrPISeen) {
        fValidator->emitError(XMLValid::EmptyElementCannotHaveContent, elemName);
        return;
    }
    // White space between child elements has to be written literally. One given as a character
    // reference, such as &#32;, is noted by scanEntityRef and refused here.
    if (elemDecl->getModelType() == DTDElementDecl::Children && topElem->fReferenceEscaped)
        fValidator->emitError(XMLValid::ContentModelElementDoesNotAllowEscaped, elemName);

    XMLSize_t failure = 0;
    // failure is the position of the first child that does not fit, or the number of children when
    // they fit but more are needed. For a model (a,b), children a and c give 1, which names c; a
    // alone also gives 1, but that equals the count, so elements are missing.
    if (fValidator->checkContent(elemDecl, topElem->fChildren, topElem->fChildCount, &failure)) return;
    if (!topElem->fChildCount)
        fValidator->emitError(XMLValid::EmptyContentNotValidContentModel, elemDecl->getFormattedContentModel());
    else if (failure < topElem->fChildCount)
        fValidator->emitError(XMLValid::ElementNotAllowedContentModel, topElem->fChildren[failure]->getRawName(),
                              elemDecl->getFormattedContentModel());
    else
        fValidator->emitError(XMLValid::MissingElementsContentModel, elemDecl->getFormattedContentModel());
}

void IGXMLScanner::scanEndTagToken(bool& gotData) {
    // With no element open there is nothing to match the tag with, so the error is followed by an
    // exception that ends the scan.
    if (fElemStack.isEmpty()) {
        emitError(XMLErrs::UnmatchedEndTagDetected);
        fReaderMgr.skipPastChar(u'>');
        ThrowXMLwithMemMgr(RuntimeException, XMLExcepts::UnbalancedStartEndTags, fMemoryManager);
    }

    // The URI id is read before the pop, as the top is the parent's level afterwards, or none.
    // Whether this was the root can be told only after the pop.
    const unsigned int uriId = fDoNamespaces ? fElemStack.getCurrentURI() : fEmptyNamespaceId;
    const ElemStack::StackElem* const topElem = fElemStack.popTop();
    const bool isRoot = fElemStack.isEmpty();
    XMLElementDecl* const elemDecl = topElem->fThisElement;

    // The length noted by the start tag goes along with the name, as does the reader the element
    // began in, which lets the end tag be compared with both.
    if (!scanEndTagName(elemDecl->getFullName(), topElem->fNameLen, topElem->fReaderNum)) return;

    checkEndOfElement(topElem);
    if (fDocHandler)
        fDocHandler->endElement(*elemDecl, uriId, isRoot,
                                fDoNamespaces ? elemDecl->getElementName()->getPrefix() : nullptr);
    if (isRoot) gotData = false;
}

// ---------------------------------------------------------------------------
// Character data, CDATA sections and references
// ---------------------------------------------------------------------------
void IGXMLScanner::scanCharData(XMLBuffer& toUse) { readCharData(toUse); }

const XMLElementDecl* IGXMLScanner::noteCharDataInTop() {
    // Set even when the text is about to be refused, so that checkContentOfElement sees that an
    // EMPTY element was not empty.
    fElemStack.setCommentOrPISeen();
    return fElemStack.topElement()->fThisElement;
}

bool IGXMLScanner::validateCharData(const XMLCh* const chars, const XMLSize_t len) {
    // False means that the text was white space in element content and has been dealt with as
    // ignorable, so the caller must not send it again. Text that is not allowed is reported but
    // still gives true, so the handler receives it.
    const XMLElementDecl* const elemDecl = noteCharDataInTop();
    const XMLElementDecl::CharDataOpts charOpts = elemDecl->getCharDataOpts();
    if (charOpts == XMLElementDecl::NoCharData) {
        fValidator->emitError(XMLValid::NoCharacterDataAllowedContentModel);
    } else if (charOpts == XMLElementDecl::SpacesOk) {
        XMLSize_t i = 0;
        while (i < len && isXMLSpace(chars[i])) ++i;
        if (i == len) {
            // Only the external declaration makes this white space ignorable, and a standalone
            // document must not depend on that.
            if (fStandalone && elemDecl->isExternal())
                fValidator->emitError(XMLValid::WhitespaceBetweenExternalElementsInStandalone);
            if (fDocHandler) fDocHandler->ignorableWhitespace(chars, len, false);
            return false;
        }
        fValidator->emitError(XMLValid::NoCharacterDataAllowedContentModel);
    }
    return true;
}

void IGXMLScanner::sendCharRun(const XMLCh* const chars, const XMLSize_t len) {
    // Outside the root element there is no declaration to check against, so text there goes to the
    // handler without validation.
    if (fValidate && !fElemStack.isEmpty() && !validateCharData(chars, len)) return;
    if (fDocHandler) fDocHandler->docCharacters(chars, len, false);
}

void IGXMLScanner::scanCDSection() {
    XMLBufBid bbCData(&fBufMgr);
    if (!readCDSection(bbCData.getBuffer())) return;
    const XMLCh* const chars = bbCData.getRawBuffer();
    const XMLSize_t len = bbCData.getLen();

    // Element content allows white space characters between the children,
    // but a CDATA section is character data even when it holds nothing but
    // spaces.
    if (fValidate && !fElemStack.isEmpty() && noteCharDataInTop()->getCharDataOpts() != XMLElementDecl::AllCharData)
        fValidator->emitError(XMLValid::NoCharacterDataAllowedContentModel);
    if (fDocHandler) fDocHandler->docCharacters(chars, len, true);
}

XMLScanner::EntityExpRes IGXMLScanner::expandEntity(DTDEntityDecl* const decl, const bool inAttVal) {
    const XMLCh* const name = decl->getName();
    XMLReader* reader = nullptr;
    if (decl->isExternal()) {
        // XML forbids external entities in attribute values, so this fails before a source is
        // opened.
        if (inAttVal) {
            emitError(XMLErrs::ExternalEntityInAttributeValue);
            return EntityExp_Failed;
        }
        InputSource* srcUsed = nullptr;
        reader = fReaderMgr.createReader(decl->getBaseURI(), decl->getSystemId(), decl->getPublicId(), false,
                                         XMLReader::OutsideLiteral, XMLReader::GeneralEntity,
                                         XMLReader::ExternalSource, srcUsed, fCalculateSrcOfs, fLowWaterMark,
                                         fDisableDefaultEntityResolution);
        // Set up before the null test, so the source is released on the throw as well.
        Janitor<InputSource> janSrc(srcUsed);
        if (!reader)
            ThrowXMLwithMemMgr1(RuntimeException, XMLExcepts::UnableOpenExternalEntity,
                                decl->getSystemId() ? decl->getSystemId() : name, fMemoryManager);
        // Refused when the entity is already being read, as when a refers to b and b refers back
        // to a. Without that the readers would pile up without end.
        if (!fReaderMgr.pushReader(reader, decl)) {
            emitError(XMLErrs::RecursiveEntityExpansion, name);
            return EntityExp_Failed;
        }
        if (fDocHandler) fDocHandler->startEntityReference(*decl);
        // An external entity may begin with a text declaration, which has to be consumed here so
        // that it is not scanned as content.
        if (checkXMLDecl(true)) scanXMLDecl(Decl_Text);
        return EntityExp_Pushed;
    }

    // A missing value is read as an empty one, with the length set to 0 to match.
    const XMLCh* const value = decl->getValue() ? decl->getValue() : XMLUni::fgZeroLenString;
    reader = fReaderMgr.createIntEntReader(name, inAttVal ? XMLReader::InsideLiteral : XMLReader::OutsideLiteral,
                                           XMLReader::GeneralEntity, value, decl->getValue() ? decl->getValueLen() : 0,
                                           false, fCalculateSrcOfs, fLowWaterMark);
    if (!reader) ThrowXMLwithMemMgr1(RuntimeException, XMLExcepts::UnableOpenExternalEntity, name, fMemoryManager);
    if (!fReaderMgr.pushReader(reader, decl)) {
        emitError(XMLErrs::RecursiveEntityExpansion, name);
        return EntityExp_Failed;
    }
    // Inside an attribute value the handler is told nothing of the reference, as it gets only the
    // finished value.
    if (!inAttVal && fDocHandler) fDocHandler->startEntityReference(*decl);
    return EntityExp_Pushed;
}

XMLScanner::EntityExpRes IGXMLScanner::scanEntityRef(const bool inAttVal, XMLCh& firstCh, XMLCh& secondCh,
                                                    bool& escaped) {
    escaped = false;
    firstCh = 0;
    secondCh = 0;

    // A reference must begin and end in the same entity. If the current reader differs at its end,
    // as when one entity supplies '&am' and the text around it 'p;', the markup is split and is
    // reported.
    const XMLSize_t curReader = curReaderNum();
    if (fReaderMgr.skippedChar(u'#')) {
        if (!scanCharRef(firstCh, secondCh)) return EntityExp_Failed;
        escaped = true;
        if (curReader != curReaderNum()) emitError(XMLErrs::PartialMarkupEntityValue);
        // A second unit is set only for characters beyond 0xFFFF, none of which is white space.
        // The note is for checkContentOfElement, where such a space is not allowed between child
        // elements.
        if (!inAttVal && fValidate && !fElemStack.isEmpty() && !secondCh && isXMLSpace(firstCh))
            fElemStack.setReferenceEscaped();
        return EntityExp_Returned;
    }

    XMLBufBid bbName(&fBufMgr);
    if (!fReaderMgr.getName(bbName.getBuffer())) {
        emitError(XMLErrs::ExpectedEntityNameReference);
        return EntityExp_Failed;
    }
    const XMLCh* const name = bbName.getRawBuffer();
    if (!fReaderMgr.skippedChar(u';')) {
        emitError(XMLErrs::UnterminatedEntityReference, name);
        return EntityExp_Failed;
    }
    if (curReader != curReaderNum()) emitError(XMLErrs::PartialMarkupEntityValue);

    // A reference is content of its element, also for EMPTY.
    if (!inAttVal && fValidate && !fElemStack.isEmpty()) fElemStack.setCommentOrPISeen();

    DTDEntityDecl* const decl = fDTDGrammar ? fDTDGrammar->getEntityDecl(name) : nullptr;
    if (!decl) {
        // Without an external subset, or in a standalone document, the missing declaration is an
        // error in its own right. Otherwise only validation reports it, as the declaration may be
        // in a part that was not read. The reference fails in each case.
        if (fStandalone || fHasNoDTD)
            emitError(XMLErrs::EntityNotFound, name);
        else if (fValidate)
            fValidator->emitError(XMLValid::EntityNotFound, name);
        return EntityExp_Failed;
    }

    // Entities such as lt stand for one character, which is returned as escaped so that the caller
    // does not take it for markup. They return before the count below and push no reader.
    if (decl->getIsSpecialChar()) {
        firstCh = decl->getValue()[0];
        escaped = true;
        return EntityExp_Returned;
    }

    // Every expansion of a declared entity counts, in content and in
    // attribute values, nested or not.
    countEntityExpansion();

    // A standalone document may refer only to entities it declares itself.
    if (fStandalone && !decl->getDeclaredInIntSubset())
        emitError(XMLErrs::ReferenceExternalEntityDeclarationIllegalStandalone, name);

    // An unparsed entity holds data in some notation and not XML text. It may be named in an
    // attribute of type ENTITY or ENTITIES but not referred to.
    if (decl->isUnparsed()) {
        emitError(XMLErrs::UnparsedEntityReferenceInvalidPoint, name);
        return EntityExp_Failed;
    }
    return expandEntity(decl, inAttVal);
}

// ---------------------------------------------------------------------------
// Grammar preloading
// ---------------------------------------------------------------------------
Grammar* IGXMLScanner::loadGrammar(const InputSource& src, const short grammarType, const bool toCache) {
    // Set in the last step of the scan, so the result is null for other grammar types and when the
    // scan is cut short.
    Grammar* loaded = nullptr;
    guardedScan(
        [&]() {
            fGrammarResolver->cacheGrammarFromParse(false);
            if (toCache) fGrammarResolver->useCachedGrammarInParse(true);
            // No DOCTYPE will come along to switch automatic validation on, so it is done here.
            if (fValScheme == Val_Auto) fValidate = true;

            if (grammarType != Grammar::DTDGrammarType) return true;
            if (fValidatorFromUser && !fValidator->handlesDTD())
                ThrowXMLwithMemMgr(RuntimeException, XMLExcepts::DOCTYPEButValidatorDoesNotSupportDTD,
                                   fMemoryManager);

            // From here on the steps mirror scanReset, but the DTD itself is the main input, so no
            // document reader is pushed.
            resetDTDGrammar();
            fElemStack.reset(fEmptyNamespaceId, fUnknownNamespaceId, fXMLNamespaceId, fXMLNSNamespaceId);
            if (fDocHandler) fDocHandler->resetDocument();
            if (fEntityHandler) fEntityHandler->resetEntities();
            if (fErrorReporter) fErrorReporter->resetErrors();
            resetValidationContext();
            fValidationContext->setEntityDeclPool(fDTDGrammar->getEntityDeclPool());
            fInException = false;
            fStandalone = false;
            fErrorCount = 0;
            // What is loaded is a DTD, so an undeclared entity is not treated as in a document
            // without one.
            fHasNoDTD = false;
            fEntityExpansionCount = 0;
            if (fSecurityManager) fEntityExpansionLimit = fSecurityManager->getEntityExpansionLimit();

            // The grammar gets its system id as key before it is read, the same key that
            // scanExternalSubset uses to find it for a document.
            if (toCache) rekeyDTDGrammar(src.getSystemId());

            fReaderMgr.reset();
            XMLReader* const newReader =
                fReaderMgr.createReader(src, false, XMLReader::OutsideLiteral, XMLReader::GeneralEntity,
                                        XMLReader::ExternalSource, fCalculateSrcOfs, fLowWaterMark);
            if (!newReader) {
                if (src.getIssueFatalErrorIfNotFound())
                    ThrowXMLwithMemMgr1(RuntimeException, XMLExcepts::UnableOpenDTDDocument, src.getSystemId(),
                                        fMemoryManager);
                ThrowXMLwithMemMgr1(RuntimeException, XMLExcepts::UnableOpenDTDDocument, src.getSystemId(),
                                    fMemoryManager);
            }
            DTDEntityDecl* const declDTD = new (fMemoryManager) DTDEntityDecl(gDTDName, false, fMemoryManager);
            declDTD->setSystemId(src.getSystemId());
            declDTD->setIsExternal(true);
            newReader->setThrowAtEnd(true);

            // Created before its reader is pushed, since readers of parameter entities refer to
            // declarations it owns.
            DTDScanner dtdScanner(fDTDGrammar, fDocTypeHandler, fGrammarPoolMemoryManager, fMemoryManager);
            dtdScanner.setScannerInfo(this, &fReaderMgr, &fBufMgr);
            fReaderMgr.pushReaderAdoptEntity(newReader, declDTD);
            // The whole source is read as an external subset, through the same call that serves
            // the one named by a DOCTYPE.
            dtdScanner.scanExtSubsetDecl(false, true);

            // Runs once all declarations are in, as they may refer to others further down. Only
            // after that is the grammar handed over to the cache.
            if (fValidate) fValidator->preContentValidation(false, true);
            if (toCache) fGrammarResolver->cacheGrammars();
            loaded = fDTDGrammar;
            return true;
        },
        false, false);
    return loaded;
}

}  // namespace tavrinc_3_3
