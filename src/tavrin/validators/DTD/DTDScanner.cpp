/*
 * Reads the internal and external subsets of a DTD and fills the grammar with the declarations
 * found. setScannerInfo() must run first; a subset loop then hands each "<" to scanMarkupDecl(),
 * which picks the method for that declaration. A parameter entity is expanded by pushing a reader,
 * so its text becomes the next input, and comparing reader numbers before and after a construct
 * shows whether it began and ended in one entity. Repeated element, attribute and entity
 * declarations are read into reusable dummies. Errors go to the scanner or the validator, and a
 * doctype handler, if set, hears of what is read.
 */
#include <tavrin/validators/DTD/DTDScanner.hpp>

#include <tavrin/framework/DocTypeHandler.hpp>
#include <tavrin/framework/InputSource.hpp>
#include <tavrin/framework/XMLBufBid.hpp>
#include <tavrin/framework/XMLBufferMgr.hpp>
#include <tavrin/framework/XMLEntityHandler.hpp>
#include <tavrin/framework/XMLNotationDecl.hpp>
#include <tavrin/framework/XMLValidator.hpp>
#include <tavrin/internal/ReaderMgr.hpp>
#include <tavrin/internal/XMLScanner.hpp>
#include <tavrin/util/Janitor.hpp>
#include <tavrin/util/OutOfMemoryException.hpp>
#include <tavrin/util/QName.hpp>
#include <tavrin/util/RuntimeException.hpp>
#include <tavrin/util/UnexpectedEOFException.hpp>
#include <tavrin/util/ValueVectorOf.hpp>
#include <tavrin/util/XMLString.hpp>
#include <tavrin/util/XMLUni.hpp>
#include <tavrin/validators/DTD/DTDAttDef.hpp>
#include <tavrin/validators/DTD/DTDElementDecl.hpp>
#include <tavrin/validators/DTD/DTDGrammar.hpp>
#include <tavrin/validators/common/ContentSpecNode.hpp>
#include <tavrin/validators/common/MixedContentModel.hpp>

namespace tavrinc_3_3 {

namespace {

// Keywords of the declarations.
const XMLCh gAttListStr[] = u"ATTLIST";
const XMLCh gElementStr[] = u"ELEMENT";
const XMLCh gEntityStr[] = u"ENTITY";
const XMLCh gNotationStr[] = u"NOTATION";
const XMLCh gIncludeStr[] = u"INCLUDE";
const XMLCh gIgnoreStr[] = u"IGNORE";
const XMLCh gEmptyStr[] = u"EMPTY";
const XMLCh gAnyStr[] = u"ANY";
const XMLCh gPCDataStr[] = u"#PCDATA";
const XMLCh gCDataStr[] = u"CDATA";
// ID, REF, ENTIT, IES and NMTOKEN are pieces: scanAttDef() matches them one after another,
// followed by single letters. IDREFS is read as ID, REF, S, and ENTITIES as ENTIT, IES.
const XMLCh gIDStr[] = u"ID";
const XMLCh gRefStr[] = u"REF";
const XMLCh gEntitStr[] = u"ENTIT";
const XMLCh gIesStr[] = u"IES";
const XMLCh gNmTokenStr[] = u"NMTOKEN";
const XMLCh gRequiredStr[] = u"#REQUIRED";
const XMLCh gImpliedStr[] = u"#IMPLIED";
const XMLCh gFixedStr[] = u"#FIXED";
const XMLCh gSystemStr[] = u"SYSTEM";
const XMLCh gPublicStr[] = u"PUBLIC";
const XMLCh gNDataStr[] = u"NDATA";
const XMLCh gVersionStr[] = u"version";
const XMLCh gEncodingStr[] = u"encoding";
const XMLCh gVersion10[] = u"1.0";
const XMLCh gVersion11[] = u"1.1";
const XMLCh gXMLLower[] = u"xml";
const XMLCh gXMLDeclStart[] = u"<?xml";
const XMLCh gPIEnd[] = u"?>";
const XMLCh gCondEnd[] = u"]>";
const XMLCh gXMLSpace[] = u"xml:space";
const XMLCh gSpaceDefault[] = u"default";
const XMLCh gSpacePreserve[] = u"preserve";
// These match the form scanEnumeration() produces, with the tokens joined by one space in the
// order written, so (default|preserve) and (preserve|default) each need a string of their own.
const XMLCh gSpaceBoth1[] = u"default preserve";
const XMLCh gSpaceBoth2[] = u"preserve default";
// Where recovery from a stray character stops, apart from whitespace: a parameter-entity
// reference, the end of a subset or section, or the next markup.
const XMLCh gDeclSkipList[] = u"%]<";

// The openings of an XML or text declaration, with and without the
// leading space of a parameter entity referenced outside a literal.
const XMLCh* const gTextDeclStarts[] = {u"<?xml ", u"<?xml\t", u"<?xml\n", u"<?xml\r"};
const XMLCh* const gPaddedTextDeclStarts[] = {u" <?xml ", u" <?xml\t", u" <?xml\n", u" <?xml\r"};
// The character after "xml" is part of the match, so a processing instruction such as
// <?xml-stylesheet ...?> is not taken for a text declaration.
const XMLCh* const gXMLTargetWS[] = {u"xml ", u"xml\t", u"xml\n", u"xml\r"};

inline bool isLeadingSurrogate(const XMLCh ch) { return ch >= 0xD800 && ch <= 0xDBFF; }
inline bool isTrailingSurrogate(const XMLCh ch) { return ch >= 0xDC00 && ch <= 0xDFFF; }

// Restores a flag when the scope ends, also on an exception.
class BoolRestorer {
public:
    // Holds a reference to the flag, so the flag must outlive this object. Nested scopes undo each
    // other in reverse order: an external entity read from the internal subset sets
    // fInternalSubset to false, and its end brings back true.
    BoolRestorer(bool& flag, const bool newValue) : fFlag(flag), fOld(flag) { fFlag = newValue; }
    ~BoolRestorer() { fFlag = fOld; }

private:
    BoolRestorer(const BoolRestorer&) = delete;
    BoolRestorer& operator=(const BoolRestorer&) = delete;
    bool& fFlag;
    bool fOld;
};

// Deletes a partly built content-model tree unless released.
class SpecJanitor {
public:
    explicit SpecJanitor(ContentSpecNode* node = nullptr) : fNode(node) {}
    ~SpecJanitor() { delete fNode; }
    // Does not delete the node held before. The caller must have released it first, or it is lost.
    void reset(ContentSpecNode* node) { fNode = node; }
    ContentSpecNode* get() const { return fNode; }
    ContentSpecNode* release() {
        ContentSpecNode* const ret = fNode;
        fNode = nullptr;
        return ret;
    }

private:
    SpecJanitor(const SpecJanitor&) = delete;
    SpecJanitor& operator=(const SpecJanitor&) = delete;
    ContentSpecNode* fNode;
};

// Makes the node the operand of a new repetition node of the given type.
void wrapInRepetition(SpecJanitor& node, const ContentSpecNode::NodeTypes type, MemoryManager* const manager) {
    // The new node is built while the janitor still owns the operand, so if the allocation throws
    // the operand is deleted as usual. Only then does ownership move: the operand belongs to the
    // new node, and the janitor holds that one.
    ContentSpecNode* const wrapped = new (manager) ContentSpecNode(type, node.get(), nullptr, true, true, manager);
    node.release();
    node.reset(wrapped);
}

// The repetition ('?', '*' or '+') at the current position, consumed;
// UnknownType, with nothing consumed, when there is none.
ContentSpecNode::NodeTypes skippedRepetition(ReaderMgr& readerMgr) {
    ContentSpecNode::NodeTypes repType = ContentSpecNode::UnknownType;
    switch (readerMgr.peekNextChar()) {
    case u'?':
        repType = ContentSpecNode::ZeroOrOne;
        break;
    case u'*':
        repType = ContentSpecNode::ZeroOrMore;
        break;
    case u'+':
        repType = ContentSpecNode::OneOrMore;
        break;
    default:
        return repType;
    }
    readerMgr.getNextChar();
    return repType;
}

// Expansion costs add up without wrapping around.
XMLSize_t saturatingAdd(const XMLSize_t a, const XMLSize_t b) {
    // An unsigned sum that wrapped is smaller than either operand: the largest value plus 1 gives
    // 0, which is below a, so the largest value is returned. A huge cost therefore stays huge and
    // cannot come out as a small one.
    const XMLSize_t sum = a + b;
    return sum < a ? ~XMLSize_t(0) : sum;
}

// Absent and empty ids both end up as null in a declaration, so later code needs only a null test
// to choose a fallback such as the entity's name in an error.
const XMLCh* nullIfEmpty(const XMLBuffer& buf) { return buf.isEmpty() ? nullptr : buf.getRawBuffer(); }

const XMLCh* nullIfEmpty(const XMLCh* const str) { return (str && *str) ? str : nullptr; }

}  // namespace

// ---------------------------------------------------------------------------
// Construction
// ---------------------------------------------------------------------------
DTDScanner::DTDScanner(DTDGrammar* dtdGrammar, DocTypeHandler* const docTypeHandler,
                       MemoryManager* const grammarPoolMemoryManager, MemoryManager* const manager)
    : fMemoryManager(manager),
      fGrammarPoolMemoryManager(grammarPoolMemoryManager),
      fDocTypeHandler(docTypeHandler),
      fDumAttDef(nullptr),
      fDumElemDecl(nullptr),
      fDumEntityDecl(nullptr),
      fInternalSubset(false),
      fNextAttrId(1),
      fDTDGrammar(dtdGrammar),
      fBufMgr(nullptr),
      fReaderMgr(nullptr),
      fScanner(nullptr),
      fPEntityDeclPool(nullptr),
      fEmptyNamespaceId(0),
      fDocTypeReaderId(0),
      fLiteralExpansions(0),
      fPEValueCosts(nullptr),
      fIncludeOpened(false) {
    // Parameter entities live in this pool, which belongs to the scanner, and not in the grammar.
    // The two kinds of entity can therefore share a name without clashing.
    fPEntityDeclPool = new (fMemoryManager) NameIdPool<DTDEntityDecl>(109, 128, fMemoryManager);
    try {
        // If this allocation throws, the destructor will not run, so the pool made just before is
        // deleted here.
        fPEValueCosts = new (fMemoryManager) ValueVectorOf<XMLSize_t>(16, fMemoryManager);
    } catch (...) {
        delete fPEntityDeclPool;
        throw;
    }
}

// Only what the scanner allocated for itself is deleted. The grammar, handler, reader manager,
// buffer manager and owning scanner are borrowed and must outlive the scan.
DTDScanner::~DTDScanner() {
    delete fDumAttDef;
    delete fDumElemDecl;
    delete fDumEntityDecl;
    delete fPEntityDeclPool;
    delete fPEValueCosts;
}

void DTDScanner::setScannerInfo(XMLScanner* const owningScanner, ReaderMgr* const readerMgr,
                                XMLBufferMgr* const bufMgr) {
    fScanner = owningScanner;
    fReaderMgr = readerMgr;
    fBufMgr = bufMgr;
    // Without namespace processing the id is 0. The DTD grammar ignores URI ids in its lookups,
    // but new element declarations still carry this one.
    fEmptyNamespaceId = fScanner->getDoNamespaces() ? fScanner->getEmptyNamespaceId() : 0;
    // Must be taken while the reader that holds the document type declaration is current:
    // isReadingExternalEntity() compares against this number later, and a wrong one would mark
    // declarations as external or internal by mistake.
    fDocTypeReaderId = fReaderMgr->getCurrentReaderNum();
}

// ---------------------------------------------------------------------------
// Helpers
// ---------------------------------------------------------------------------
XMLValidator* DTDScanner::validator() const { return fScanner->getValidator(); }

bool DTDScanner::isValidating() const {
    // Both conditions matter: callers in this code use validator() only after this has returned
    // true, so they never meet a null validator.
    return fScanner->getValidationScheme() == XMLScanner::Val_Always && fScanner->getValidator() != nullptr;
}

// Any reader other than the recorded one counts, which includes the reader of an internal
// parameter entity.
bool DTDScanner::isReadingExternalEntity() { return fReaderMgr->getCurrentReaderNum() != fDocTypeReaderId; }

void DTDScanner::skipPastGT() { fReaderMgr->skipPastChar(u'>'); }

void DTDScanner::emitInvalidChar(const int errCode, const XMLCh ch) {
    // Room for eight hexadecimal digits and the terminating null; a 16-bit character needs at most
    // four digits.
    XMLCh tmpBuf[9];
    XMLString::binToText(static_cast<unsigned int>(ch), tmpBuf, 8, 16, fMemoryManager);
    fScanner->emitError(static_cast<XMLErrs::Codes>(errCode), tmpBuf);
}

DTDElementDecl* DTDScanner::findOrAddElement(const XMLCh* const qName, const int createReason) {
    // The grammar ignores the URI id, base name and scope passed here and looks up the qualified
    // name alone. The cast holds because a DTD grammar stores only DTDElementDecl objects.
    DTDElementDecl* decl = static_cast<DTDElementDecl*>(
        fDTDGrammar->getElemDecl(fEmptyNamespaceId, nullptr, qName, Grammar::TOP_LEVEL_SCOPE));
    if (!decl) {
        decl = new (fGrammarPoolMemoryManager)
            DTDElementDecl(qName, fEmptyNamespaceId, DTDElementDecl::Any, fGrammarPoolMemoryManager);
        // The reason records that the element was merely mentioned, in an attribute list or a
        // content model. scanElementDecl() relies on this: it sees that the element is not yet
        // declared and completes this same object, so content-model leaves that already point to
        // it remain correct.
        decl->setCreateReason(static_cast<XMLElementDecl::CreateReasons>(createReason));
        decl->setExternalElemDeclaration(isReadingExternalEntity());
        try {
            // From here on the grammar's pool owns the declaration; only if the insertion throws
            // is it still ours to delete.
            fDTDGrammar->putElemDecl(decl);
        } catch (...) {
            delete decl;
            throw;
        }
    }
    return decl;
}

ContentSpecNode* DTDScanner::makeLeaf(DTDElementDecl* const decl) {
    return new (fGrammarPoolMemoryManager) ContentSpecNode(decl, fGrammarPoolMemoryManager);
}

bool DTDScanner::scanEq() {
    // Spaces are accepted on both sides of the sign, as in version = "1.0". When the sign is
    // missing, the spaces before it are consumed all the same.
    fReaderMgr->skipPastSpaces();
    if (fReaderMgr->skippedChar(u'=')) {
        fReaderMgr->skipPastSpaces();
        return true;
    }
    return false;
}

XMLSize_t DTDScanner::valueCost(const DTDEntityDecl& decl) const {
    // The vector is indexed by the entity's id in the parameter-entity pool and grows only when a
    // cost is stored, so an id past its end means that the value was built without references and
    // costs nothing extra.
    const XMLSize_t id = decl.getId();
    return id < fPEValueCosts->size() ? fPEValueCosts->elementAt(id) : 0;
}

// Whether a text declaration starts at the current position (after the
// leading space of a parameter entity referenced outside a literal).
bool DTDScanner::isTextDeclAhead() {
    const bool padded = fReaderMgr->isScanningPERefOutOfLiteral();
    const XMLCh* const* const starts = padded ? gPaddedTextDeclStarts : gTextDeclStarts;
    for (int i = 0; i < 4; ++i) {
        if (fReaderMgr->peekString(starts[i])) {
            if (padded) fReaderMgr->getNextChar();
            // Consumes "<?xml" but leaves the whitespace after it, which scanTextDecl() skips
            // first. The peek above has already made sure that this string is there.
            fReaderMgr->skippedString(gXMLDeclStart);
            return true;
        }
    }
    return false;
}

// ---------------------------------------------------------------------------
// Internal and external subsets
// ---------------------------------------------------------------------------
bool DTDScanner::scanInternalSubset() {
    // While this is true, scanMarkupDecl() rejects conditional sections and expandPERef() reports
    // references inside markup. An external entity expanded from here switches it off for its own
    // text.
    BoolRestorer inInternal(fInternalSubset, true);
    // Entities expanded here end silently; an external one read between
    // declarations signals its own end through its reader.
    ThrowEOEJanitor janEOE(fReaderMgr, false);
    if (fDocTypeHandler) fDocTypeHandler->startIntSubset();

    XMLBufBid bbSpace(fBufMgr);
    bool noErrors = true;
    while (true) {
        const XMLCh nextCh = fReaderMgr->peekNextChar();
        // End of input before the closing bracket: the result is false and the handler gets no
        // end-of-subset call.
        if (!nextCh) return false;

        if (nextCh == u']') {
            fReaderMgr->getNextChar();
            break;
        }
        if (nextCh == u'%') {
            fReaderMgr->getNextChar();
            // Between declarations, an external entity is scanned to its end inside this call. An
            // internal one is only pushed, and this loop goes on to read its text.
            expandPERef(true, false, false, true);
        } else if (nextCh == u'<') {
            // Noted before the declaration is read, since the reader may already be gone
            // afterwards. It decides the kind of error: markup that began in a parameter entity
            // and ended elsewhere is reported by the scanner in every case, other mismatches only
            // by the validator when validating.
            const bool wasInPE =
                fReaderMgr->getCurrentEntity() &&
                fReaderMgr->getCurrentReader()->getType() == XMLReader::ParameterEntity;
            const XMLSize_t orgReader = fReaderMgr->getCurrentReaderNum();
            fReaderMgr->getNextChar();
            scanMarkupDecl(false);
            if (fReaderMgr->getCurrentReaderNum() != orgReader) {
                if (wasInPE)
                    fScanner->emitError(XMLErrs::PartialMarkupParameterEntityReplacementText);
                else if (isValidating())
                    validator()->emitError(XMLValid::PartialMarkupParameterEntityReplacementText);
            }
        } else if (fReaderMgr->getCurrentReader()->isWhitespace(nextCh)) {
            if (fDocTypeHandler) {
                fReaderMgr->getSpaces(bbSpace.getBuffer());
                fDocTypeHandler->doctypeWhitespace(bbSpace.getRawBuffer(), bbSpace.getLen());
            } else {
                fReaderMgr->skipPastSpaces();
            }
        } else {
            // The character is consumed before it is reported, so the loop always moves forward. A
            // ">" ends the subset with a false result; after another character, input is skipped
            // up to whitespace or a character from gDeclSkipList.
            fReaderMgr->getNextChar();
            emitInvalidChar(XMLErrs::InvalidCharacter0xInternalSubset, nextCh);
            if (nextCh == u'>') {
                noErrors = false;
                break;
            }
            fReaderMgr->skipUntilInOrWS(gDeclSkipList);
        }
    }

    if (fDocTypeHandler) fDocTypeHandler->endIntSubset();
    return noErrors;
}

void DTDScanner::scanExtSubsetDecl(const bool inIncludeSect, const bool isDTD) {
    // Applies to every external entity read through here, also one referenced from the internal
    // subset, so conditional sections and references inside markup are allowed in its text.
    BoolRestorer inInternal(fInternalSubset, false);
    // Only readers made to throw at their end signal it: the subset's own
    // and those of external entities read between declarations. Internal
    // entities inside markup end silently.
    ThrowEOEJanitor janEOE(fReaderMgr, false);
    XMLBufBid bbSpace(fBufMgr);

    if (fDocTypeHandler && isDTD && !inIncludeSect) fDocTypeHandler->startExtSubset();

    // A text declaration is accepted only as the very first thing in an entity. The flag falls
    // after the first construct of whatever kind, whitespace included, and it starts false for an
    // include section, which cannot be the start.
    bool acceptDecl = !inIncludeSect;
    bool checkPaddedTextDecl = acceptDecl && fReaderMgr->isScanningPERefOutOfLiteral();

    // Reader numbers at the "<![" of the include sections opened in this
    // entity and not yet closed. They are kept here rather than on the call
    // stack, so any nesting depth is read in constant stack space.
    ValueVectorOf<XMLSize_t> openIncludes(8, fMemoryManager);

    // Tells this entity's own end from that of another one: an end signal with a different number
    // leaves the loop running, and one with this number finishes it.
    const XMLSize_t orgReader = fReaderMgr->getCurrentReaderNum();
    // These two record what was being read when an end of entity interrupts it, so that the
    // handler below can report broken markup or pass on whitespace already collected.
    bool inMarkup = false;
    bool inCharData = false;
    while (true) {
        try {
            if (checkPaddedTextDecl) {
                // The text declaration of an entity referenced outside a
                // literal follows the space the reader puts before it.
                checkPaddedTextDecl = false;
                if (isTextDeclAhead()) {
                    inMarkup = true;
                    scanTextDecl();
                    inMarkup = false;
                    acceptDecl = false;
                }
            }
            while (true) {
                XMLCh nextCh = 0;
                // A failed read is reported and then treated as the end of input, so sections left
                // open and the handler are still dealt with. Running out of memory is passed on
                // unchanged.
                try {
                    nextCh = fReaderMgr->peekNextChar();
                } catch (const OutOfMemoryException&) {
                    throw;
                } catch (const XMLException& e) {
                    fScanner->emitError(XMLErrs::GenericFatal, e.getMessage());
                    nextCh = 0;
                }

                if (!nextCh) {
                    // The end of all input (a subset read by itself, as for a
                    // grammar load): the subset still ends for the handler.
                    if (inIncludeSect || openIncludes.size())
                        fScanner->emitError(XMLErrs::ExpectedSequenceEndConditionalSection);
                    if (fDocTypeHandler && isDTD && !inIncludeSect) fDocTypeHandler->endExtSubset();
                    return;
                }

                if (nextCh == u'<') {
                    const bool wasInPE =
                        fReaderMgr->getCurrentEntity() &&
                        fReaderMgr->getCurrentReader()->getType() == XMLReader::ParameterEntity;
                    const XMLSize_t declReader = fReaderMgr->getCurrentReaderNum();
                    fReaderMgr->getNextChar();
                    inMarkup = true;
                    // scanMarkupDecl() sets this flag when it has read the opening of an include
                    // section. It is cleared before the call so that an old value cannot open a
                    // section twice.
                    fIncludeOpened = false;
                    scanMarkupDecl(acceptDecl);
                    inMarkup = false;
                    if (fIncludeOpened) {
                        fIncludeOpened = false;
                        // An open section is not a finished declaration, so the reader comparison
                        // in the other branch does not apply yet. The number from before the "<"
                        // is kept until the matching "]]>" arrives.
                        openIncludes.addElement(declReader);
                    } else if (fReaderMgr->getCurrentReaderNum() != declReader) {
                        if (wasInPE)
                            fScanner->emitError(XMLErrs::PartialMarkupParameterEntityReplacementText);
                        else if (isValidating())
                            validator()->emitError(XMLValid::PartialMarkupParameterEntityReplacementText);
                    }
                } else if (fReaderMgr->getCurrentReader()->isWhitespace(nextCh)) {
                    if (fDocTypeHandler) {
                        // getSpaces() may reach the end of the entity and leave by exception with
                        // part of the whitespace in the buffer. The flag makes the handler below
                        // deliver that part.
                        inCharData = true;
                        fReaderMgr->getSpaces(bbSpace.getBuffer());
                        inCharData = false;
                        fDocTypeHandler->doctypeWhitespace(bbSpace.getRawBuffer(), bbSpace.getLen());
                    } else {
                        fReaderMgr->skipPastSpaces();
                    }
                } else if (nextCh == u'%') {
                    fReaderMgr->getNextChar();
                    expandPERef(true, false, false, true);
                } else if (nextCh == u']' && (inIncludeSect || openIncludes.size())) {
                    fReaderMgr->getNextChar();
                    // The first "]" is already consumed, so only "]>" is left to match. If it is
                    // missing, the section is closed anyway after the next ">".
                    if (!fReaderMgr->skippedString(gCondEnd)) {
                        fScanner->emitError(XMLErrs::ExpectedSequenceEndConditionalSection);
                        skipPastGT();
                    }
                    // With no section opened in this loop, the bracket closes the section the
                    // caller opened, so the method returns to it.
                    if (!openIncludes.size()) return;
                    // The last section opened is the first to close. Its start and its "]]>" must
                    // come from the same reader; a difference is a validity error only.
                    const XMLSize_t startReader = openIncludes.elementAt(openIncludes.size() - 1);
                    openIncludes.removeElementAt(openIncludes.size() - 1);
                    if (isValidating() && startReader != fReaderMgr->getCurrentReaderNum())
                        validator()->emitError(XMLValid::PartialMarkupParameterEntityReplacementText);
                } else {
                    fReaderMgr->getNextChar();
                    if (fReaderMgr->getCurrentReader()->isXMLChar(nextCh))
                        fScanner->emitError(XMLErrs::InvalidDocumentStructure);
                    else
                        emitInvalidChar(XMLErrs::InvalidCharacter0x, nextCh);
                    // Skipping ahead avoids one error per character: for a stray word, one report
                    // is made and reading goes on at the next whitespace, "%", "]" or "<".
                    fReaderMgr->skipUntilInOrWS(gDeclSkipList);
                }
                acceptDecl = false;
            }
        } catch (const EndOfEntityException& toCatch) {
            // An entity that ends in the middle of a declaration is reported once. fIncludeOpened
            // is cleared too, because the code that would have read it was skipped by the
            // exception.
            if (inMarkup) {
                fScanner->emitError(XMLErrs::PartialMarkupEntityValue);
                inMarkup = false;
                fIncludeOpened = false;
            }
            if (inCharData) {
                if (fDocTypeHandler && !bbSpace.isEmpty())
                    fDocTypeHandler->doctypeWhitespace(bbSpace.getRawBuffer(), bbSpace.getLen());
                inCharData = false;
            }
            acceptDecl = false;
            // Only the end of this entity leaves the loop. For an entity nested in it, the reading
            // simply goes on in the text around the reference.
            if (toCatch.getReaderNum() == orgReader) break;
        }
    }

    // Reached when the entity ended by signal; the branch for the end of all input makes the same
    // two closing steps before it returns.
    if (inIncludeSect || openIncludes.size()) fScanner->emitError(XMLErrs::ExpectedSequenceEndConditionalSection);
    if (fDocTypeHandler && isDTD && !inIncludeSect) fDocTypeHandler->endExtSubset();
}

// ---------------------------------------------------------------------------
// Parameter-entity references
// ---------------------------------------------------------------------------
bool DTDScanner::checkForPERef(const bool inLiteral, const bool inMarkup) {
    // Tells the caller whether whitespace was passed, which is how the callers enforce required
    // separators. Spaces at the start of an expanded entity count too, because the loop goes round
    // again after each reference and skips them.
    bool gotSpace = false;
    while (true) {
        bool skipped = false;
        fReaderMgr->skipPastSpaces(skipped);
        if (skipped) gotSpace = true;
        // Any number of references in a row is taken, as in %a; %b;. Each one pushes its text in
        // front of the remaining input, so when the loop ends the next character is neither a
        // space nor a reference.
        if (!fReaderMgr->skippedChar(u'%')) break;
        if (!expandPERef(false, inLiteral, inMarkup)) fScanner->emitError(XMLErrs::ExpectedEntityNameReference);
    }
    return gotSpace;
}

bool DTDScanner::expandPERef(const bool scanExternal, const bool inLiteral, const bool inMarkup,
                             const bool throwEndOfExt) {
    // scanEntityRef() tests this flag. Once a parameter entity has been referenced, an unknown
    // general entity in a document that is not standalone is no longer an error for the scanner,
    // only for the validator, since its declaration may be in text that was not read.
    fScanner->setHasNoDTD(false);
    XMLBufBid bbName(fBufMgr);

    // The error does not stop the expansion by itself: if emitError() returns, the reference is
    // read and expanded as elsewhere.
    if (inMarkup && fInternalSubset) fScanner->emitError(XMLErrs::PEReferenceInsideMarkupInInternalSubset);

    if (!fReaderMgr->getName(bbName.getBuffer())) {
        fScanner->emitError(XMLErrs::ParameterEntityNameExpected);
        fReaderMgr->skippedChar(u';');
        return false;
    }
    const XMLCh* const name = bbName.getRawBuffer();
    if (!fReaderMgr->skippedChar(u';')) fScanner->emitError(XMLErrs::UnterminatedEntityReference, name);

    // Only entities declared earlier in the scan can be found, as the pool is filled by
    // scanEntityDecl() while reading goes on.
    DTDEntityDecl* const decl = fPEntityDeclPool->getByKey(name);
    if (!decl) {
        if (fScanner->getStandalone())
            fScanner->emitError(XMLErrs::EntityNotFound, name);
        else if (isValidating())
            validator()->emitError(XMLValid::EntityNotFound, name);
        return false;
    }

    // Every expansion of a declared parameter entity counts: between
    // declarations, inside markup and in entity values. A value is stored
    // with its references expanded, so copying it into another value also
    // counts the expansions that built it: nested values cost what
    // expanding every reference at use would.
    XMLSize_t expansions = 1;
    // An example: if a holds plain text, it costs 0. A value b = "%a;%a;" costs 1 + 1 = 2, c =
    // "%b;%b;" costs 3 + 3 = 6 and d = "%c;%c;" costs 7 + 7 = 14. The sum builds up in
    // fLiteralExpansions, and scanEntityDecl() stores it for the entity being declared.
    if (inLiteral) {
        expansions = saturatingAdd(expansions, valueCost(*decl));
        fLiteralExpansions = saturatingAdd(fLiteralExpansions, expansions);
    }
    // Counted before any reader is opened, so a limit enforced by the scanner can take effect
    // before the text is read.
    fScanner->countEntityExpansions(expansions);

    if (isValidating() && fScanner->getStandalone() && !decl->getDeclaredInIntSubset())
        validator()->emitError(XMLValid::ReferenceExternalEntityDeclarationNotAllowedStandalone, name);

    // Tells the reader whether the text lands inside a quoted value. Outside one, the reader puts
    // a space before the replacement text, which isTextDeclAhead() and checkForPERef() have to
    // reckon with.
    const XMLReader::RefFrom refFrom = inLiteral ? XMLReader::InsideLiteral : XMLReader::OutsideLiteral;
    if (decl->isExternal()) {
        scanExternalPE(decl, inLiteral, scanExternal, throwEndOfExt);
        return true;
    }

    // An entity without a value is read as empty text of length 0, so the reference vanishes
    // without an error.
    const XMLCh* const value = decl->getValue() ? decl->getValue() : XMLUni::fgZeroLenString;
    XMLReader* const reader = fReaderMgr->createIntEntReader(
        decl->getName(), refFrom, XMLReader::ParameterEntity, value, decl->getValue() ? decl->getValueLen() : 0,
        false, fScanner->getCalculateSrcOfs(), fScanner->getLowWaterMark());
    if (!reader) ThrowXMLwithMemMgr1(RuntimeException, XMLExcepts::UnableOpenExternalEntity, name, fMemoryManager);
    // A false result is reported as recursion: the entity refers to itself, directly or through
    // others.
    if (!fReaderMgr->pushReader(reader, decl)) {
        fScanner->emitError(XMLErrs::RecursiveEntityExpansion, name);
        return false;
    }
    return true;
}

void DTDScanner::scanExternalPE(DTDEntityDecl* const decl, const bool inLiteral, const bool scanExternal,
                                const bool throwEndOfExt) {
    InputSource* srcUsed = nullptr;
    XMLReader* const reader = fReaderMgr->createReader(
        decl->getBaseURI(), decl->getSystemId(), decl->getPublicId(), false,
        inLiteral ? XMLReader::InsideLiteral : XMLReader::OutsideLiteral, XMLReader::ParameterEntity,
        XMLReader::ExternalSource, srcUsed, fScanner->getCalculateSrcOfs(), fScanner->getLowWaterMark(),
        fScanner->getDisableDefaultEntityResolution());
    // Keeps the input source alive until this method ends, since the entity handler is given it at
    // the start and again at the end of the scan.
    Janitor<InputSource> janSrc(srcUsed);
    if (!reader)
        ThrowXMLwithMemMgr1(RuntimeException, XMLExcepts::UnableOpenExternalEntity,
                            decl->getSystemId() ? decl->getSystemId() : decl->getName(), fMemoryManager);
    // Set for references between declarations, where scanExtSubsetDecl() waits for the end signal.
    // Inside markup and literals the flag is false and the text runs on into what follows the
    // reference.
    reader->setThrowAtEnd(throwEndOfExt);

    // Taken before the push, so that it names the reader to return to if the scan below fails.
    const XMLSize_t prevReaderNum = fReaderMgr->getCurrentReaderNum();
    if (!fReaderMgr->pushReader(reader, decl)) {
        fScanner->emitError(XMLErrs::RecursiveEntityExpansion, decl->getName());
        return;
    }

    // Inside markup or a literal the reader is just left on the stack, and the caller takes the
    // text as its next input. Only a text declaration is removed, as it is not part of the
    // replacement text.
    if (!scanExternal) {
        if (isTextDeclAhead()) scanTextDecl();
        return;
    }

    XMLEntityHandler* const entHandler = fScanner->getEntityHandler();
    if (entHandler && srcUsed) entHandler->startInputSource(*srcUsed);
    try {
        // Scans the whole entity now, as external text but not as the DTD's own subset, so the
        // handler gets no start or end of the external subset for it.
        scanExtSubsetDecl(false, false);
    } catch (...) {
        // Drop what is left of the entity before telling the handler.
        try {
            // A failure while unwinding the readers is swallowed, so that the exception which
            // stopped the scan is the one passed on.
            fReaderMgr->cleanStackBackTo(prevReaderNum);
        } catch (const XMLException&) {
        }
        if (entHandler && srcUsed) entHandler->endInputSource(*srcUsed);
        throw;
    }
    if (entHandler && srcUsed) entHandler->endInputSource(*srcUsed);
}

// ---------------------------------------------------------------------------
// Markup declarations
// ---------------------------------------------------------------------------
void DTDScanner::scanMarkupDecl(const bool parseTextDecl) {
    // The "<" has been consumed by the caller. On return the declaration is behind the current
    // position, either read in full or skipped up to its ">", except for an include section, of
    // which only the opening has been read.
    const XMLCh nextCh = fReaderMgr->peekNextChar();
    if (nextCh == u'!') {
        fReaderMgr->getNextChar();
        if (fReaderMgr->skippedChar(u'-')) {
            if (fReaderMgr->skippedChar(u'-')) {
                scanComment();
            } else {
                fScanner->emitError(XMLErrs::CommentStart);
                skipPastGT();
            }
        } else if (fReaderMgr->skippedChar(u'[')) {
            if (fInternalSubset) {
                fScanner->emitError(XMLErrs::ConditionalSectionInternalSubset);
                skipPastGT();
                return;
            }
            // The "<![", the "[" after the keyword and the closing "]]>"
            // must come from the same entity; the keyword may come from a
            // parameter entity of its own.
            const XMLSize_t sectReader = fReaderMgr->getCurrentReaderNum();
            checkForPERef(false, true);
            if (fReaderMgr->skippedString(gIncludeStr)) {
                checkForPERef(false, true);
                if (!fReaderMgr->skippedChar(u'['))
                    fScanner->emitError(XMLErrs::ExpectedFollowINCLUDEIGNORE);
                else if (isValidating() && sectReader != fReaderMgr->getCurrentReaderNum())
                    validator()->emitError(XMLValid::PartialMarkupParameterEntityReplacementText);
                // The section's declarations are read by the caller's loop,
                // which checks the "]]>" against the "<![".
                fIncludeOpened = true;
            } else if (fReaderMgr->skippedString(gIgnoreStr)) {
                checkForPERef(false, true);
                if (!fReaderMgr->skippedChar(u'[')) fScanner->emitError(XMLErrs::ExpectedFollowINCLUDEIGNORE);
                // Recorded before the ignored text is read, because that text may end in another
                // entity. The check then covers both gaps: from "<![" to the inner bracket, and
                // from there to "]]>".
                const XMLSize_t openReader = fReaderMgr->getCurrentReaderNum();
                scanIgnoredSection();
                if (isValidating() &&
                    (sectReader != openReader || openReader != fReaderMgr->getCurrentReaderNum()))
                    validator()->emitError(XMLValid::PartialMarkupParameterEntityReplacementText);
            } else {
                fScanner->emitError(XMLErrs::ExpectedINCLUDEIGNOREPoint);
                skipPastGT();
            }
        } else if (fReaderMgr->skippedString(gAttListStr)) {
            // scanElementDecl(), scanAttListDecl() and scanNotationDecl() check for whitespace
            // after the keyword themselves, so <!ELEMENTa EMPTY> is recognized here and reported
            // there.
            scanAttListDecl();
        } else if (fReaderMgr->skippedString(gElementStr)) {
            scanElementDecl();
        } else if (fReaderMgr->skippedString(gEntityStr)) {
            scanEntityDecl();
        } else if (fReaderMgr->skippedString(gNotationStr)) {
            scanNotationDecl();
        } else {
            fScanner->emitError(XMLErrs::MarkupDeclarationExpected);
            skipPastGT();
        }
    } else if (nextCh == u'?') {
        fReaderMgr->getNextChar();
        bool isDecl = false;
        // Stops at the first match. Nothing is consumed by the peeks, so when none fits, scanPI()
        // still sees the whole target name.
        for (int i = 0; i < 4 && !isDecl; ++i) isDecl = fReaderMgr->peekString(gXMLTargetWS[i]);
        if (isDecl) {
            if (parseTextDecl) {
                // Only "xml" is skipped, since "<?" has been read already; scanTextDecl() expects
                // to start right after that word.
                fReaderMgr->skippedString(gXMLLower);
                scanTextDecl();
            } else {
                fScanner->emitError(XMLErrs::TEXTDeclarationIllegalPoint);
                skipPastGT();
            }
        } else {
            scanPI();
        }
    } else {
        fScanner->emitError(XMLErrs::MarkupDeclarationExpected);
        skipPastGT();
    }
}

// ---------------------------------------------------------------------------
// ELEMENT
// ---------------------------------------------------------------------------
void DTDScanner::scanElementDecl() {
    if (!checkForPERef(false, true)) fScanner->emitError(XMLErrs::WhitespaceExpected);

    XMLBufBid bbName(fBufMgr);
    if (!fReaderMgr->getName(bbName.getBuffer())) {
        fScanner->emitError(XMLErrs::ElementNameExpected);
        skipPastGT();
        return;
    }
    const XMLCh* const name = bbName.getRawBuffer();

    // The element may exist without having been declared, created by an earlier attribute list or
    // content model. Such an entry is completed here and not replaced, and keeps attributes it
    // already has.
    DTDElementDecl* decl = static_cast<DTDElementDecl*>(
        fDTDGrammar->getElemDecl(fEmptyNamespaceId, nullptr, name, Grammar::TOP_LEVEL_SCOPE));
    bool isIgnored = false;
    if (decl) {
        // The first declaration stays. The repeat is still parsed in full, into the dummy, so that
        // its syntax is checked and the position moves past it; the handler is told that it is
        // ignored.
        if (decl->isDeclared()) {
            if (isValidating()) validator()->emitError(XMLValid::ElementAlreadyBeenDeclared, name);
            if (!fDumElemDecl) {
                fDumElemDecl = new (fMemoryManager)
                    DTDElementDecl(name, fEmptyNamespaceId, DTDElementDecl::Any, fMemoryManager);
            } else {
                // The dummy is reused, so what the last repeat left in it, the name, model type
                // and content tree, must be replaced or cleared.
                fDumElemDecl->setElementName(name, fEmptyNamespaceId);
                fDumElemDecl->setModelType(DTDElementDecl::Any);
                fDumElemDecl->setContentSpec(nullptr);
            }
            decl = fDumElemDecl;
            isIgnored = true;
        }
    } else {
        decl = new (fGrammarPoolMemoryManager)
            DTDElementDecl(name, fEmptyNamespaceId, DTDElementDecl::Any, fGrammarPoolMemoryManager);
        try {
            fDTDGrammar->putElemDecl(decl);
        } catch (...) {
            delete decl;
            throw;
        }
    }
    decl->setExternalElemDeclaration(isReadingExternalEntity());
    // Marks the element as declared before its content is read. If the content turns out to be
    // malformed, the element still counts as declared, and a later declaration of it is a repeat.
    decl->setCreateReason(XMLElementDecl::Declared);

    if (!checkForPERef(false, true)) fScanner->emitError(XMLErrs::WhitespaceExpected);

    // A failure has been reported already by the time false comes back, so this only skips the
    // rest; the handler does not hear of the declaration.
    if (!scanContentSpec(*decl)) {
        skipPastGT();
        return;
    }
    checkForPERef(false, true);
    if (!fReaderMgr->skippedChar(u'>')) {
        fScanner->emitError(XMLErrs::UnterminatedElementDeclaration, decl->getFullName());
        skipPastGT();
    }
    if (fDocTypeHandler) fDocTypeHandler->elementDecl(*decl, isIgnored);
}

bool DTDScanner::scanContentSpec(DTDElementDecl& toFill) {
    // Tries EMPTY and ANY, then requires a parenthesis. A group that starts with #PCDATA is mixed
    // content, and anything else goes to scanChildren(). The model type is set before the tree is
    // built, so it stays even when the group is malformed.
    if (fReaderMgr->skippedString(gEmptyStr)) {
        toFill.setModelType(DTDElementDecl::Empty);
        return true;
    }
    if (fReaderMgr->skippedString(gAnyStr)) {
        toFill.setModelType(DTDElementDecl::Any);
        return true;
    }
    if (!fReaderMgr->skippedChar(u'(')) {
        fScanner->emitError(XMLErrs::ExpectedContentSpecificationElement, toFill.getFullName());
        return false;
    }
    // Number of the reader that supplied the "(". It is compared with the reader at the end of the
    // group, so a parameter entity that holds only one of the two parentheses is noticed.
    const XMLSize_t curReader = fReaderMgr->getCurrentReaderNum();
    checkForPERef(false, true);

    bool status;
    if (fReaderMgr->skippedString(gPCDataStr)) {
        toFill.setModelType(DTDElementDecl::Mixed_Simple);
        status = scanMixed(toFill);
        if (status && isValidating()) {
            // Asking for the model makes the declaration compile its tree. The cast relies on the
            // type Mixed_Simple set above, so setModelType() and scanMixed() must both come before
            // it. A repeated name, as in (#PCDATA | a | a)*, shows up as a duplicate.
            const XMLContentModel* const model = toFill.getContentModel();
            if (model && static_cast<const MixedContentModel*>(model)->hasDups())
                validator()->emitError(XMLValid::ElementTypesDuplicatedInMixedModel);
        }
    } else {
        toFill.setModelType(DTDElementDecl::Children);
        XMLBufBid bbTmp(fBufMgr);
        // One counter is shared by all the nested calls for this content model and is never
        // lowered, so it counts the groups entered and not just the current depth.
        unsigned int depth = 0;
        ContentSpecNode* const result = scanChildren(toFill, bbTmp.getBuffer(), depth);
        status = result != nullptr;
        if (status) toFill.setContentSpec(result);
    }

    if (status && isValidating() && curReader != fReaderMgr->getCurrentReaderNum())
        validator()->emitError(XMLValid::PartialMarkupParameterEntityReplacementText);
    return status;
}

bool DTDScanner::scanMixed(DTDElementDecl& toFill) {
    XMLBufBid bbName(fBufMgr);
    // The character-data leaf has no element behind it. It is marked by the reserved id
    // fgPCDataElemId, which code walking the tree uses to tell it from a named leaf.
    QName pcdata(XMLUni::fgZeroLenString, XMLUni::fgZeroLenString, XMLElementDecl::fgPCDataElemId,
                 fGrammarPoolMemoryManager);
    SpecJanitor head(new (fGrammarPoolMemoryManager) ContentSpecNode(&pcdata, true, fGrammarPoolMemoryManager));
    // The last choice of the right-leaning chain: a further name goes into
    // its second operand.
    ContentSpecNode* lastChoice = nullptr;
    bool gotNames = false;

    while (true) {
        checkForPERef(false, true);
        const XMLCh nextCh = fReaderMgr->peekNextChar();
        // A repetition sign after a name is reported and skipped, and the group goes on, so later
        // names are still read.
        if (nextCh == u'*') {
            fReaderMgr->getNextChar();
            fScanner->emitError(XMLErrs::IllegalRepetitionElementsMixedContentModel);
        } else if (nextCh == u'|') {
            fReaderMgr->getNextChar();
            checkForPERef(false, true);
            if (!fReaderMgr->getName(bbName.getBuffer())) {
                fScanner->emitError(XMLErrs::ElementNameExpected);
                return false;
            }
            // Names in a model may come before their own declarations; an unknown one is entered
            // in the grammar now, and its leaf points to that entry.
            DTDElementDecl* const decl = findOrAddElement(bbName.getRawBuffer(), XMLElementDecl::InContentModel);
            ContentSpecNode* const leaf = makeLeaf(decl);
            // For (#PCDATA | a | b)* the first name gives Choice(#PCDATA, a). The second takes a
            // out and puts a new choice in its place: Choice(#PCDATA, Choice(a, b)). The star is
            // wrapped round the whole at the end.
            if (!lastChoice) {
                ContentSpecNode* const choice = new (fGrammarPoolMemoryManager)
                    ContentSpecNode(ContentSpecNode::Choice, head.get(), leaf, true, true, fGrammarPoolMemoryManager);
                head.release();
                head.reset(choice);
                lastChoice = choice;
            } else {
                // The operand is taken out before it goes into the new choice, so that it never
                // has two owners. lastChoice itself stays where it is in the tree, still owned
                // through head.
                ContentSpecNode* const oldSecond = lastChoice->orphanSecond();
                ContentSpecNode* const choice = new (fGrammarPoolMemoryManager)
                    ContentSpecNode(ContentSpecNode::Choice, oldSecond, leaf, true, true, fGrammarPoolMemoryManager);
                lastChoice->setSecond(choice);
                lastChoice = choice;
            }
            gotNames = true;
        } else if (nextCh == u')') {
            fReaderMgr->getNextChar();
            // With names present the star is required, so (#PCDATA | a) is an error, yet the tree
            // is still built as if it were there. A bare (#PCDATA) stays a single leaf, and
            // (#PCDATA)* is accepted and wrapped.
            const bool starSkipped = fReaderMgr->skippedChar(u'*');
            if (gotNames && !starSkipped) fScanner->emitError(XMLErrs::Expected);
            if (gotNames || starSkipped) {
                ContentSpecNode* const star = new (fGrammarPoolMemoryManager) ContentSpecNode(
                    ContentSpecNode::ZeroOrMore, head.get(), nullptr, true, true, fGrammarPoolMemoryManager);
                head.release();
                head.reset(star);
            }
            // The tree leaves the janitor only here; each earlier return lets the janitor delete
            // what has been built.
            toFill.setContentSpec(head.release());
            return true;
        } else {
            fScanner->emitError(XMLErrs::MixedContentModelNotTerminatedProperly, toFill.getBaseName());
            return false;
        }
    }
}

ContentSpecNode* DTDScanner::scanChildName(XMLBuffer& bufToUse, const bool checkSpace) {
    if (!fReaderMgr->getName(bufToUse)) {
        fScanner->emitError(XMLErrs::ElementNameExpected);
        return nullptr;
    }
    // Uses the name before anything else is read. The buffer is shared by the whole content model
    // and is overwritten by the next name.
    DTDElementDecl* const decl = findOrAddElement(bufToUse.getRawBuffer(), XMLElementDecl::InContentModel);
    // Held by a janitor because the calls below may expand an entity and throw.
    SpecJanitor node(makeLeaf(decl));

    const bool sawSpace = checkForPERef(false, true);
    // The reference check above comes first, so the repetition sign may be supplied by a parameter
    // entity.
    const ContentSpecNode::NodeTypes repType = skippedRepetition(*fReaderMgr);
    if (repType != ContentSpecNode::UnknownType) {
        wrapInRepetition(node, repType, fGrammarPoolMemoryManager);
        if (checkSpace && sawSpace) fScanner->emitError(XMLErrs::UnexpectedWhitespace);
    }
    return node.release();
}

// Reads a children group after its "(". Sibling operands are linked in a
// loop, and "(" that open a group at its start are counted rather than
// recursed into; only a group that follows a separator recurses, and the
// shared counter refuses more than 1000 such calls per content model, so
// the stack depth stays bounded whatever the input.
ContentSpecNode* DTDScanner::scanChildren(const DTDElementDecl& elemDecl, XMLBuffer& bufToUse,
                                          unsigned int& depth) {
    if (depth > 1000) {
        fScanner->emitError(XMLErrs::UnterminatedDOCTYPEDeclaration);
        return nullptr;
    }
    ++depth;

    // Reader numbers of the "(" opened before the first name of this group.
    ValueVectorOf<XMLSize_t> openParens(4, fMemoryManager);
    checkForPERef(false, true);
    while (fReaderMgr->skippedChar(u'(')) {
        // Each extra opening parenthesis is remembered by its reader, as the matching one is
        // checked against it later. The parenthesis that the caller consumed is not in this list.
        openParens.addElement(fReaderMgr->getCurrentReaderNum());
        checkForPERef(false, true);
    }

    // After the opening parentheses a name must follow; a "(" cannot come here, as the loop above
    // has taken them all.
    SpecJanitor current(scanChildName(bufToUse, true));
    if (!current.get()) return nullptr;

    while (true) {
        checkForPERef(false, true);
        // Each round of this loop finishes one level. For ((a,b)|c) the list holds one
        // parenthesis. The first round builds Sequence(a, b) and takes that parenthesis off the
        // list; the second reads "|c" and builds Choice(Sequence(a, b), c), and the empty list
        // then ends the method.
        const XMLCh sepCh = fReaderMgr->peekNextChar();
        if (sepCh != u',' && sepCh != u'|' && sepCh != u')') {
            fScanner->emitError(XMLErrs::Expected2);
            return nullptr;
        }

        if (sepCh == u')') {
            fReaderMgr->getNextChar();
        } else {
            const ContentSpecNode::NodeTypes type =
                sepCh == u',' ? ContentSpecNode::Sequence : ContentSpecNode::Choice;
            // Every separator gets a node whose first operand is what came before it and whose
            // second is filled in later. For (a,b,c) the loop makes nodes for a, b and c in a
            // chain, and the step after the loop turns it into Sequence(a, Sequence(b, c)).
            SpecJanitor head(new (fGrammarPoolMemoryManager)
                                 ContentSpecNode(type, current.get(), nullptr, true, true, fGrammarPoolMemoryManager));
            // The first operand now belongs to the head node, so current must let go of it;
            // otherwise an early return would delete it twice.
            current.release();
            ContentSpecNode* last = head.get();
            ContentSpecNode* lastParent = nullptr;

            while (true) {
                checkForPERef(false, true);
                if (fReaderMgr->skippedChar(u')')) break;
                // The separator must be the one the group started with, so (a,b|c) fails at the
                // "|". Mixing the two needs an inner group.
                if (!fReaderMgr->skippedChar(sepCh)) {
                    if (type == ContentSpecNode::Sequence)
                        fScanner->emitError(XMLErrs::Expected3);
                    else
                        fScanner->emitError(XMLErrs::ExpectedContentModelElement, elemDecl.getFullName());
                    return nullptr;
                }
                checkForPERef(false, true);

                SpecJanitor operand;
                if (fReaderMgr->skippedChar(u'(')) {
                    const XMLSize_t subReader = fReaderMgr->getCurrentReaderNum();
                    // The recursion starts after the "(" and returns with the matching ")" and a
                    // repetition sign, if any, consumed. Null means that the error has been
                    // reported, and head then deletes the siblings read so far.
                    operand.reset(scanChildren(elemDecl, bufToUse, depth));
                    if (!operand.get()) return nullptr;
                    if (isValidating() && subReader != fReaderMgr->getCurrentReaderNum())
                        validator()->emitError(XMLValid::PartialMarkupParameterEntityReplacementText);
                } else {
                    operand.reset(scanChildName(bufToUse, false));
                    if (!operand.get()) return nullptr;
                }

                ContentSpecNode* const next = new (fGrammarPoolMemoryManager)
                    ContentSpecNode(type, operand.get(), nullptr, true, true, fGrammarPoolMemoryManager);
                operand.release();
                // Linking at once makes the new node part of the tree that head owns, so no
                // separate janitor is needed for it.
                last->setSecond(next);
                lastParent = last;
                last = next;
            }

            // The last node holds one operand only: put that operand in its place.
            if (lastParent) {
                // The operand is taken out of the last node before its parent gets it as second
                // operand, so that it does not go away with the node it replaces.
                ContentSpecNode* const operand = last->orphanFirst();
                lastParent->setSecond(operand);
            }
            current.reset(head.release());
        }

        // A repetition applied to the whole group.
        const ContentSpecNode::NodeTypes repType = skippedRepetition(*fReaderMgr);
        if (repType != ContentSpecNode::UnknownType) wrapInRepetition(current, repType, fGrammarPoolMemoryManager);

        // All parentheses opened here are closed, and the caller's own has just been read as well:
        // the finished group goes back to the caller, who now owns it.
        if (!openParens.size()) return current.release();

        // Close one of the "(" opened at the start; the group becomes the
        // first operand of the level around it.
        const XMLSize_t openReader = openParens.elementAt(openParens.size() - 1);
        openParens.removeElementAt(openParens.size() - 1);
        if (isValidating() && openReader != fReaderMgr->getCurrentReaderNum())
            validator()->emitError(XMLValid::PartialMarkupParameterEntityReplacementText);
    }
}

// ---------------------------------------------------------------------------
// ATTLIST
// ---------------------------------------------------------------------------
void DTDScanner::scanAttListDecl() {
    if (!checkForPERef(false, true)) {
        fScanner->emitError(XMLErrs::WhitespaceExpected);
        skipPastGT();
        return;
    }
    XMLBufBid bbName(fBufMgr);
    if (!fReaderMgr->getName(bbName.getBuffer())) {
        fScanner->emitError(XMLErrs::ElementNameExpected);
        skipPastGT();
        return;
    }

    // An attribute list may come before the element's declaration, so the element is created if
    // need be and the attributes collect on it until scanElementDecl() completes it.
    DTDElementDecl* const elemDecl = findOrAddElement(bbName.getRawBuffer(), XMLElementDecl::AttList);
    if (fDocTypeHandler) fDocTypeHandler->startAttList(*elemDecl);

    // A second ID attribute on the element is left to the validator's
    // check before content, which reports it once.
    XMLBufBid bbSpace(fBufMgr);
    XMLBufBid bbTmp(fBufMgr);
    while (true) {
        const XMLCh nextCh = fReaderMgr->peekNextChar();
        // End of input cannot be repaired in the middle of a list, so this throws. Otherwise the
        // loop would see the same null for ever.
        if (!nextCh) ThrowXMLwithMemMgr(UnexpectedEOFException, XMLExcepts::UnexpectedEndInput, fMemoryManager);

        if (fReaderMgr->getCurrentReader()->isWhitespace(nextCh)) {
            if (fDocTypeHandler) {
                fReaderMgr->getSpaces(bbSpace.getBuffer());
                fDocTypeHandler->doctypeWhitespace(bbSpace.getRawBuffer(), bbSpace.getLen());
            } else {
                fReaderMgr->skipPastSpaces();
            }
        } else if (nextCh == u'%') {
            fReaderMgr->getNextChar();
            // References are handled here and not by checkForPERef(), which would swallow
            // whitespace that the handler wants to be told about. An external entity is only
            // pushed, and its definitions are read by this same loop.
            expandPERef(false, false, true);
        } else if (nextCh == u'>') {
            fReaderMgr->getNextChar();
            break;
        } else if (!scanAttDef(*elemDecl, bbTmp.getBuffer())) {
            // One bad definition drops the rest of the list. The attributes read before it stay on
            // the element, and the handler still gets the end of the list.
            skipPastGT();
            break;
        }
    }

    if (fDocTypeHandler) fDocTypeHandler->endAttList(*elemDecl);
}

bool DTDScanner::scanAttDef(DTDElementDecl& parentElem, XMLBuffer& bufToUse) {
    XMLBufBid bbName(fBufMgr);
    if (!fReaderMgr->getName(bbName.getBuffer())) {
        fScanner->emitError(XMLErrs::AttributeNameExpected);
        return false;
    }
    const XMLCh* const name = bbName.getRawBuffer();

    // The first definition of an attribute on an element stays. A repeat, also one in a later list
    // for the same element, is parsed into the dummy so that the position moves on.
    DTDAttDef* decl = parentElem.getAttDef(name);
    bool isIgnored = false;
    if (decl) {
        fScanner->emitError(XMLErrs::AttributeAlreadyBeenDeclaredElement, name, parentElem.getFullName());
        if (!fDumAttDef) {
            fDumAttDef = new (fMemoryManager) DTDAttDef(name, XMLAttDef::CData, XMLAttDef::Implied, fMemoryManager);
            fDumAttDef->setId(fNextAttrId++);
        } else {
            // The dummy still holds the last repeat, so name, type, default, value and enumeration
            // are all put back. An old enumeration could otherwise show up on a plain CDATA
            // attribute.
            fDumAttDef->setName(name);
            fDumAttDef->setType(XMLAttDef::CData);
            fDumAttDef->setDefaultType(XMLAttDef::Implied);
            fDumAttDef->setValue(nullptr);
            fDumAttDef->setEnumeration(nullptr);
        }
        decl = fDumAttDef;
        isIgnored = true;
    } else {
        decl = new (fGrammarPoolMemoryManager)
            DTDAttDef(name, XMLAttDef::CData, XMLAttDef::Implied, fGrammarPoolMemoryManager);
        // Ids are handed out from one running counter, so they are unique across the elements this
        // scanner reads and not just within one of them.
        decl->setId(fNextAttrId++);
        decl->setExternalAttDeclaration(isReadingExternalEntity());
        try {
            // The element owns the definition from here on, before type and default are known. If
            // the rest is malformed, the attribute remains with what has been set so far, at first
            // CDATA and implied.
            parentElem.addAttDef(decl);
        } catch (...) {
            delete decl;
            throw;
        }
    }

    if (!checkForPERef(false, true)) {
        fScanner->emitError(XMLErrs::WhitespaceExpected);
        return false;
    }

    XMLAttDef::AttTypes type;
    if (fReaderMgr->skippedString(gCDataStr)) {
        type = XMLAttDef::CData;
    } else if (fReaderMgr->skippedString(gIDStr)) {
        // The longer keyword is tried by extension: after ID, a following REF makes it IDREF, and
        // an S after that IDREFS. Whitespace is required after the type further down, so leftover
        // letters, as in IDX, are reported there.
        if (!fReaderMgr->skippedString(gRefStr))
            type = XMLAttDef::ID;
        else if (fReaderMgr->skippedChar(u'S'))
            type = XMLAttDef::IDRefs;
        else
            type = XMLAttDef::IDRef;
    } else if (fReaderMgr->skippedString(gEntitStr)) {
        if (fReaderMgr->skippedChar(u'Y')) {
            type = XMLAttDef::Entity;
        } else if (fReaderMgr->skippedString(gIesStr)) {
            type = XMLAttDef::Entities;
        } else {
            fScanner->emitError(XMLErrs::ExpectedTypeAttributeElement, name, parentElem.getFullName());
            return false;
        }
    } else if (fReaderMgr->skippedString(gNmTokenStr)) {
        type = fReaderMgr->skippedChar(u'S') ? XMLAttDef::NmTokens : XMLAttDef::NmToken;
    } else if (fReaderMgr->skippedString(gNotationStr)) {
        if (!checkForPERef(false, true)) {
            fScanner->emitError(XMLErrs::WhitespaceExpected);
            return false;
        }
        if (!fReaderMgr->skippedChar(u'(')) {
            fScanner->emitError(XMLErrs::Expected5);
            return false;
        }
        // The opening parenthesis is consumed by now. Notation types list names, while plain
        // enumerations accept name tokens, which may also start with a digit; the last argument
        // makes that choice.
        if (!scanEnumeration(*decl, bufToUse, true)) return false;
        type = XMLAttDef::Notation;
        decl->setEnumeration(bufToUse.getRawBuffer());
    } else if (fReaderMgr->skippedChar(u'(')) {
        if (!scanEnumeration(*decl, bufToUse, false)) return false;
        type = XMLAttDef::Enumeration;
        decl->setEnumeration(bufToUse.getRawBuffer());
    } else {
        fScanner->emitError(XMLErrs::ExpectedTypeAttributeElement, name, parentElem.getFullName());
        return false;
    }
    // Must be set before the default is read: scanDefaultDecl() passes the type on to
    // scanAttValue(), which collapses spaces for types other than CDATA.
    decl->setType(type);

    if (!checkForPERef(false, true)) {
        fScanner->emitError(XMLErrs::WhitespaceExpected);
        return false;
    }
    if (!scanDefaultDecl(*decl)) return false;

    if (isValidating()) {
        // An ID has to differ from element to element, so a fixed or default value makes no sense
        // for it. This is a validity error: the attribute stays as declared.
        if (type == XMLAttDef::ID && decl->getDefaultType() != XMLAttDef::Implied &&
            decl->getDefaultType() != XMLAttDef::Required)
            validator()->emitError(XMLValid::IDAttributeIMPLIEDREQUIRED);

        if (XMLString::equals(name, gXMLSpace)) {
            // The token list is compared as one string, so (default), (preserve) and the two
            // orders of both pass, while any other token or a type other than an enumeration is
            // reported.
            const XMLCh* const tokens = decl->getEnumeration();
            const bool legal = type == XMLAttDef::Enumeration && tokens &&
                               (XMLString::equals(tokens, gSpaceDefault) ||
                                XMLString::equals(tokens, gSpacePreserve) ||
                                XMLString::equals(tokens, gSpaceBoth1) || XMLString::equals(tokens, gSpaceBoth2));
            if (!legal) validator()->emitError(XMLValid::IllegalXmlSpaceDeclaration);
        }
    }

    if (fDocTypeHandler) fDocTypeHandler->attDef(parentElem, *decl, isIgnored);
    return true;
}

bool DTDScanner::scanEnumeration(const DTDAttDef& attDef, XMLBuffer& toFill, const bool notation) {
    // Joins the tokens with single spaces, whatever the spacing in the source: ( a|b | c ) gives
    // "a b c". The result stays in the caller's buffer, which is cleared first because it is
    // reused for each attribute.
    toFill.reset();
    XMLBufBid bbTok(fBufMgr);
    checkForPERef(false, true);
    while (true) {
        const bool gotTok = notation ? fReaderMgr->getName(bbTok.getBuffer())
                                     : fReaderMgr->getNameToken(bbTok.getBuffer());
        if (!gotTok) {
            fScanner->emitError(XMLErrs::ExpectedEnumerationValueAttribute, attDef.getFullName());
            return false;
        }
        toFill.append(bbTok.getRawBuffer(), bbTok.getLen());
        checkForPERef(false, true);
        if (fReaderMgr->skippedChar(u')')) return true;
        if (!fReaderMgr->skippedChar(u'|')) {
            fScanner->emitError(XMLErrs::Expected4);
            return false;
        }
        toFill.append(u' ');
        checkForPERef(false, true);
    }
}

bool DTDScanner::scanDefaultDecl(DTDAttDef& toFill) {
    if (fReaderMgr->skippedString(gRequiredStr)) {
        toFill.setDefaultType(XMLAttDef::Required);
        return true;
    }
    if (fReaderMgr->skippedString(gImpliedStr)) {
        toFill.setDefaultType(XMLAttDef::Implied);
        return true;
    }
    // #FIXED needs a value just as a plain default does, so both go on to the literal below; only
    // the default type differs.
    if (fReaderMgr->skippedString(gFixedStr)) {
        if (!checkForPERef(false, true)) fScanner->emitError(XMLErrs::WhitespaceExpected);
        toFill.setDefaultType(XMLAttDef::Fixed);
    } else {
        toFill.setDefaultType(XMLAttDef::Default);
    }

    XMLBufBid bbValue(fBufMgr);
    // Also reached when neither a keyword nor a quote is found. scanAttValue() then returns false
    // without a message of its own, and the error is raised here.
    if (!scanAttValue(toFill.getFullName(), bbValue.getBuffer(), toFill.getType())) {
        fScanner->emitError(XMLErrs::DefaultAttributeDeclarationExpected);
        return false;
    }
    toFill.setValue(bbValue.getRawBuffer());
    return true;
}

bool DTDScanner::scanAttValue(const XMLCh* const attrName, XMLBuffer& toFill, const XMLAttDef::AttTypes type) {
    toFill.reset();
    XMLCh quoteCh;
    if (!fReaderMgr->skipIfQuote(quoteCh)) return false;

    // The reader that supplied the opening quote. A quote character from an entity expanded inside
    // the value has a higher reader number and is ordinary data.
    const XMLSize_t curReader = fReaderMgr->getCurrentReaderNum();
    const bool isCData = type == XMLAttDef::CData;
    bool gotLeadingSurrogate = false;
    // Collapsing state for the types other than CDATA.
    bool seenToken = false;
    bool pendingSpace = false;

    while (true) {
        XMLCh nextCh = fReaderMgr->getNextChar();
        if (!nextCh) ThrowXMLwithMemMgr(UnexpectedEOFException, XMLExcepts::UnexpectedEndInput, fMemoryManager);

        const XMLSize_t nowReader = fReaderMgr->getCurrentReaderNum();
        if (nextCh == quoteCh) {
            if (nowReader == curReader) break;
            // A lower number means that the entity holding the opening quote ended before the
            // value did, so the quotes are in different entities and the value is refused.
            if (nowReader < curReader) {
                fScanner->emitError(XMLErrs::PartialMarkupEntityValue);
                return false;
            }
        }

        XMLCh secondCh = 0;
        bool escaped = false;
        if (nextCh == u'&') {
            if (fReaderMgr->skippedChar(u'#')) {
                // A bad reference has been reported and adds nothing to the value. Reading goes
                // on, so one mistake does not lose the whole default.
                if (!scanCharRef(nextCh, secondCh)) {
                    gotLeadingSurrogate = false;
                    continue;
                }
                escaped = true;
                if (fReaderMgr->getCurrentReaderNum() != nowReader)
                    fScanner->emitError(XMLErrs::PartialMarkupEntityValue);
            } else {
                // Only a predefined entity comes back as a character. For another entity a reader
                // has been pushed, and the next turns of this loop read its text, in which nested
                // references are found in the same way.
                const EntityExpRes res = scanEntityRef(nextCh, secondCh, escaped);
                if (res != EntityExp_Returned) {
                    gotLeadingSurrogate = false;
                    continue;
                }
            }
        }

        // Escaped characters skip these checks: &lt; and &#60; may put a "<" into the value, while
        // one written directly or coming from an entity's text is an error.
        if (!escaped) {
            if (nextCh == u'<') {
                fScanner->emitError(XMLErrs::LessThanInAttributeValue, attrName);
            } else if (gotLeadingSurrogate) {
                if (!isTrailingSurrogate(nextCh))
                    fScanner->emitError(XMLErrs::LeadingSurrogateNotFollowedByTrailing);
                gotLeadingSurrogate = false;
            } else if (isLeadingSurrogate(nextCh)) {
                gotLeadingSurrogate = true;
            } else if (isTrailingSurrogate(nextCh)) {
                fScanner->emitError(XMLErrs::LeadingSurrogateNotFollowedByTrailing);
            } else if (!fReaderMgr->getCurrentReader()->isXMLChar(nextCh)) {
                XMLCh tmpBuf[9];
                XMLString::binToText(static_cast<unsigned int>(nextCh), tmpBuf, 8, 16, fMemoryManager);
                fScanner->emitError(XMLErrs::InvalidCharacter0xAttributeValue, attrName, tmpBuf);
            }
        } else {
            gotLeadingSurrogate = false;
        }

        const bool isSpace = fReaderMgr->getCurrentReader()->isWhitespace(nextCh);
        // In CDATA each unescaped whitespace character becomes one space, so a line break turns
        // into a space, but &#10; keeps its line break.
        if (isCData) {
            toFill.append((isSpace && !escaped) ? XMLCh(u' ') : nextCh);
        } else if (isSpace) {
            // Leading spaces are dropped since no token has been seen, and a space inside is only
            // noted until the next token proves that it is needed. The value "  a   b " becomes "a
            // b"; the space pending at the end is never written.
            if (seenToken) pendingSpace = true;
        } else {
            if (pendingSpace) {
                toFill.append(u' ');
                pendingSpace = false;
            }
            toFill.append(nextCh);
            seenToken = true;
        }
        // The second half of a surrogate pair, present only when a character reference named a
        // code point above 0xFFFF.
        if (secondCh) toFill.append(secondCh);
    }
    return true;
}

DTDScanner::EntityExpRes DTDScanner::scanEntityRef(XMLCh& firstCh, XMLCh& secondCh, bool& escaped) {
    // Three outcomes: a predefined entity returns its character, other entities leave a pushed
    // reader for the caller to read from, and a failure has been reported already. The outputs are
    // cleared first, so they hold nothing stale when no character is returned.
    escaped = false;
    secondCh = 0;
    firstCh = 0;

    const XMLSize_t curReader = fReaderMgr->getCurrentReaderNum();
    XMLBufBid bbName(fBufMgr);
    if (!fReaderMgr->getName(bbName.getBuffer())) {
        fScanner->emitError(XMLErrs::ExpectedEntityNameReference);
        return EntityExp_Failed;
    }
    const XMLCh* const name = bbName.getRawBuffer();
    if (!fReaderMgr->skippedChar(u';')) {
        fScanner->emitError(XMLErrs::UnterminatedEntityReference, name);
        return EntityExp_Failed;
    }
    // The reference, up to its semicolon, has to lie in one entity.
    if (curReader != fReaderMgr->getCurrentReaderNum()) fScanner->emitError(XMLErrs::PartialMarkupEntityValue);

    DTDEntityDecl* const decl = fDTDGrammar->getEntityDecl(name);
    if (!decl) {
        if (fScanner->getStandalone() || fScanner->getHasNoDTD())
            fScanner->emitError(XMLErrs::EntityNotFound, name);
        else if (isValidating())
            validator()->emitError(XMLValid::EntityNotFound, name);
        return EntityExp_Failed;
    }

    // Taken directly from the declaration, without a reader and without being counted as an
    // expansion. It is marked as escaped so that the caller does not reject "<" or treat "&" as
    // the start of another reference.
    if (decl->getIsSpecialChar()) {
        firstCh = decl->getValue()[0];
        escaped = true;
        return EntityExp_Returned;
    }

    // Expansions in attribute defaults count like those in the document.
    fScanner->countEntityExpansion();

    if (fScanner->getStandalone() && !decl->getDeclaredInIntSubset())
        fScanner->emitError(XMLErrs::ReferenceExternalEntityDeclarationIllegalStandalone, name);

    // An unparsed entity has no text that could be put into a value.
    if (decl->isUnparsed()) {
        fScanner->emitError(XMLErrs::UnparsedEntityReferenceInvalidPoint, name);
        return EntityExp_Failed;
    }

    if (decl->isExternal()) {
        fScanner->emitError(XMLErrs::ExternalEntityInAttributeValue);
        InputSource* srcUsed = nullptr;
        XMLReader* const reader = fReaderMgr->createReader(
            decl->getBaseURI(), decl->getSystemId(), decl->getPublicId(), false, XMLReader::InsideLiteral,
            XMLReader::GeneralEntity, XMLReader::ExternalSource, srcUsed, fScanner->getCalculateSrcOfs(),
            fScanner->getLowWaterMark(), fScanner->getDisableDefaultEntityResolution());
        Janitor<InputSource> janSrc(srcUsed);
        if (!reader)
            ThrowXMLwithMemMgr1(RuntimeException, XMLExcepts::UnableOpenExternalEntity,
                                decl->getSystemId() ? decl->getSystemId() : name, fMemoryManager);
        if (!fReaderMgr->pushReader(reader, decl)) {
            fScanner->emitError(XMLErrs::RecursiveEntityExpansion, name);
            return EntityExp_Failed;
        }
        if (isTextDeclAhead()) scanTextDecl();
        return EntityExp_Pushed;
    }

    const XMLCh* const value = decl->getValue() ? decl->getValue() : XMLUni::fgZeroLenString;
    XMLReader* const reader = fReaderMgr->createIntEntReader(
        decl->getName(), XMLReader::InsideLiteral, XMLReader::GeneralEntity, value,
        decl->getValue() ? decl->getValueLen() : 0, false, fScanner->getCalculateSrcOfs(),
        fScanner->getLowWaterMark());
    if (!reader) ThrowXMLwithMemMgr1(RuntimeException, XMLExcepts::UnableOpenExternalEntity, name, fMemoryManager);
    // A refused push means the entity is already being expanded, as when a refers to b and b to a.
    if (!fReaderMgr->pushReader(reader, decl)) {
        fScanner->emitError(XMLErrs::RecursiveEntityExpansion, name);
        return EntityExp_Failed;
    }
    return EntityExp_Pushed;
}

bool DTDScanner::scanCharRef(XMLCh& first, XMLCh& second) {
    bool gotOne = false;
    bool tooBig = false;
    unsigned int value = 0;
    unsigned int radix = 10;
    first = 0;
    second = 0;

    // A capital X is reported but still read as hexadecimal, so the digits after it do not each
    // cause another error.
    if (fReaderMgr->skippedChar(u'x')) {
        radix = 16;
    } else if (fReaderMgr->skippedChar(u'X')) {
        fScanner->emitError(XMLErrs::HexRadixMustUseLowerX);
        radix = 16;
    }

    while (true) {
        const XMLCh nextCh = fReaderMgr->peekNextChar();
        if (!nextCh) ThrowXMLwithMemMgr(UnexpectedEOFException, XMLExcepts::UnexpectedEndInput, fMemoryManager);
        if (nextCh == u';') {
            fReaderMgr->getNextChar();
            break;
        }
        unsigned int nextVal;
        if (nextCh >= u'0' && nextCh <= u'9')
            nextVal = static_cast<unsigned int>(nextCh - u'0');
        else if (nextCh >= u'A' && nextCh <= u'F')
            nextVal = static_cast<unsigned int>(10 + (nextCh - u'A'));
        else if (nextCh >= u'a' && nextCh <= u'f')
            nextVal = static_cast<unsigned int>(10 + (nextCh - u'a'));
        else {
            // The offending character is not consumed. The message depends on whether at least one
            // digit came before it: &#; is no such case, as the semicolon ends the loop above.
            fScanner->emitError(gotOne ? XMLErrs::UnterminatedCharacterReference
                                       : XMLErrs::ExpectedFollowedNumericCharacterValue);
            return false;
        }
        if (nextVal >= radix) {
            const XMLCh tmpStr[2] = {nextCh, 0};
            fScanner->emitError(XMLErrs::NotValidDigitForRadix, tmpStr);
        } else if (!tooBig) {
            // Once past the last code point the value stops growing, so any
            // number of digits is refused without overflow.
            value = value * radix + nextVal;
            // The largest value before a step is 0x10FFFF, and times 16 plus 15 that is 0x10FFFFF,
            // well inside 32 bits. After this point digits are still read up to the semicolon, but
            // no longer added.
            if (value > 0x10FFFF) tooBig = true;
        }
        gotOne = true;
        fReaderMgr->getNextChar();
    }

    if (!tooBig) {
        // Splits the code point into a surrogate pair. For &#x1F600; the shift gives 0x7D, and
        // adding 0xD7C0 makes 0xD83D; the low ten bits are 0x200, which makes 0xDE00.
        if (value >= 0x10000 && value <= 0x10FFFF) {
            first = static_cast<XMLCh>((value >> 10) + 0xD7C0);
            second = static_cast<XMLCh>((value & 0x3FF) | 0xDC00);
            return true;
        }
        if (value <= 0xFFFD) {
            const XMLCh ch = static_cast<XMLCh>(value);
            const XMLReader* const reader = fReaderMgr->getCurrentReader();
            // Surrogates may not be named by a reference on their own. Control characters are
            // accepted beside the usual ones where the reader's XML version has them, since a
            // reference is the way to write them.
            if (!isLeadingSurrogate(ch) && !isTrailingSurrogate(ch) &&
                (reader->isXMLChar(ch) || reader->isControlChar(ch))) {
                first = ch;
                return true;
            }
        }
    }
    fScanner->emitError(XMLErrs::InvalidCharacterReference);
    return false;
}

// ---------------------------------------------------------------------------
// ENTITY
// ---------------------------------------------------------------------------
void DTDScanner::scanEntityDecl() {
    // checkForPERef() cannot be used here: it would take the "%" of a parameter-entity declaration
    // for the start of a reference.
    bool skippedSomething = false;
    fReaderMgr->skipPastSpaces(skippedSomething);
    if (!skippedSomething) fScanner->emitError(XMLErrs::WhitespaceExpected);

    bool isPEDecl = false;
    // A "%" followed by a space marks the declaration of a parameter entity, as in <!ENTITY % x
    // "y">. Otherwise it starts a reference, whose text is pushed and may itself contain that
    // sign, so the test is repeated.
    while (fReaderMgr->skippedChar(u'%')) {
        if (fReaderMgr->lookingAtSpace()) {
            isPEDecl = true;
            if (!checkForPERef(false, true)) fScanner->emitError(XMLErrs::WhitespaceExpected);
            break;
        }
        expandPERef(false, false, true);
        fReaderMgr->skipPastSpaces();
    }

    XMLBufBid bbName(fBufMgr);
    if (!fReaderMgr->getName(bbName.getBuffer())) {
        fScanner->emitError(XMLErrs::ParameterEntityNameExpected);
        skipPastGT();
        return;
    }
    const XMLCh* const name = bbName.getRawBuffer();
    if (fScanner->getDoNamespaces() && XMLString::indexOf(name, u':') != -1)
        fScanner->emitError(XMLErrs::ColonIllegalNamesWhenNamespacesEnabled);

    // Parameter and general entities are looked up in separate pools, so x and %x; can both exist.
    // For general entities the predefined ones are found too, so a declaration of lt always counts
    // as a repeat.
    DTDEntityDecl* entityDecl =
        isPEDecl ? fPEntityDeclPool->getByKey(name) : fDTDGrammar->getEntityDecl(name);
    bool isIgnored = false;
    if (entityDecl) {
        // The first declaration binds; this one is read and dropped.
        if (!fDumEntityDecl) fDumEntityDecl = new (fMemoryManager) DTDEntityDecl(fMemoryManager);
        // Each field is reset, as the dummy may hold an external or unparsed entity from the last
        // repeat, and scanEntityDef() sets only the fields that its own form needs.
        fDumEntityDecl->setName(name);
        fDumEntityDecl->setValue(nullptr);
        fDumEntityDecl->setPublicId(nullptr);
        fDumEntityDecl->setSystemId(nullptr);
        fDumEntityDecl->setBaseURI(nullptr);
        fDumEntityDecl->setNotationName(nullptr);
        fDumEntityDecl->setIsExternal(false);
        fDumEntityDecl->setDeclaredInIntSubset(fInternalSubset);
        entityDecl = fDumEntityDecl;
        isIgnored = true;
    } else {
        entityDecl = new (fGrammarPoolMemoryManager) DTDEntityDecl(name, fInternalSubset, fGrammarPoolMemoryManager);
        // Entered before the definition is read, so a reference to the entity inside its own value
        // finds a declaration that has no value yet.
        try {
            if (isPEDecl)
                fPEntityDeclPool->put(entityDecl);
            else
                fDTDGrammar->putEntityDecl(entityDecl);
        } catch (...) {
            delete entityDecl;
            throw;
        }
    }
    entityDecl->setIsParameter(isPEDecl);

    if (!checkForPERef(false, true)) fScanner->emitError(XMLErrs::WhitespaceExpected);

    bool gotDef;
    {
        const bool oldHasNoDTD = fScanner->getHasNoDTD();
        struct HasNoDTDRestorer {
            XMLScanner* fScanner;
            bool fOld;
            bool fActive;
            ~HasNoDTDRestorer() {
                // Puts the flag back for a parameter entity, also when scanEntityDef() throws, so
                // references inside its value do not change it for good. For a general entity
                // fActive is false and a change stays.
                if (fActive) fScanner->setHasNoDTD(fOld);
            }
        } restorer{fScanner, oldHasNoDTD, isPEDecl};
        if (isPEDecl) fScanner->setHasNoDTD(false);
        // Starts the sum afresh for this value; expandPERef() adds to it for each reference inside
        // the literal.
        fLiteralExpansions = 0;
        gotDef = scanEntityDef(*entityDecl, isPEDecl);
    }
    // Costs are stored by pool id, and missing places are filled with 0. If the vector has 2
    // entries and the id is 5, four zeros bring it to 6 and the last one is replaced. A repeat
    // stores nothing, so the cost always belongs to the value that is in force.
    if (isPEDecl && !isIgnored && fLiteralExpansions) {
        const XMLSize_t id = entityDecl->getId();
        while (fPEValueCosts->size() <= id) fPEValueCosts->addElement(0);
        fPEValueCosts->setElementAt(fLiteralExpansions, id);
    }

    if (!gotDef) {
        fScanner->emitError(XMLErrs::ExpectedLiteralEntityValuePublicSystem);
        fScanner->setHasNoDTD(true);
        skipPastGT();
        return;
    }

    checkForPERef(false, true);
    if (!fReaderMgr->skippedChar(u'>')) {
        fScanner->emitError(XMLErrs::UnterminatedEntityDeclaration, entityDecl->getName());
        skipPastGT();
    }
    if (fDocTypeHandler) fDocTypeHandler->entityDecl(*entityDecl, isPEDecl, isIgnored);
}

bool DTDScanner::scanEntityDef(DTDEntityDecl& decl, const bool isPEDecl) {
    // A quote means an internal entity with its value given here. Anything else must be an
    // external id, with an optional NDATA part for general entities.
    const XMLCh peekCh = fReaderMgr->peekNextChar();
    if (peekCh == u'"' || peekCh == u'\'') {
        XMLBufBid bbValue(fBufMgr);
        if (!scanEntityLiteral(bbValue.getBuffer())) return false;
        decl.setValue(bbValue.getRawBuffer());
        return true;
    }

    XMLBufBid bbPubId(fBufMgr);
    XMLBufBid bbSysId(fBufMgr);
    if (!scanId(bbPubId.getBuffer(), bbSysId.getBuffer(), IDType_External)) return false;

    decl.setIsExternal(true);
    decl.setPublicId(nullIfEmpty(bbPubId.getBuffer()));
    decl.setSystemId(nullIfEmpty(bbSysId.getBuffer()));
    // The system id of the external entity being read is kept with the declaration, because a
    // relative system id is resolved against it when the entity is opened later, perhaps from a
    // different place.
    ReaderMgr::LastExtEntityInfo lastInfo;
    fReaderMgr->getLastExtEntityInfo(lastInfo);
    decl.setBaseURI(nullIfEmpty(lastInfo.systemId));

    const bool gotSpaces = checkForPERef(false, true);
    if (isPEDecl) {
        if (fReaderMgr->skippedString(gNDataStr)) {
            fScanner->emitError(XMLErrs::NDATAIllegalParameterEntities);
            return false;
        }
        return true;
    }

    // Without NDATA this is a parsed external entity and the definition is complete. The ">" is
    // only looked at, as the caller consumes it.
    if (fReaderMgr->lookingAtChar(u'>')) return true;
    if (!gotSpaces) fScanner->emitError(XMLErrs::WhitespaceExpected);
    if (!fReaderMgr->skippedString(gNDataStr)) {
        fScanner->emitError(XMLErrs::NDATAExpected);
        return false;
    }
    if (!checkForPERef(false, true)) fScanner->emitError(XMLErrs::WhitespaceExpected);
    XMLBufBid bbName(fBufMgr);
    if (!fReaderMgr->getName(bbName.getBuffer())) {
        fScanner->emitError(XMLErrs::NotationNameExpected);
        return false;
    }
    decl.setNotationName(bbName.getRawBuffer());
    return true;
}

bool DTDScanner::scanEntityLiteral(XMLBuffer& toFill) {
    toFill.reset();
    XMLCh quoteCh;
    if (!fReaderMgr->skipIfQuote(quoteCh)) return false;

    // A quote ends the literal only if it comes from the same reader as the opening one; a quote
    // character inside an expanded parameter entity becomes part of the value.
    const XMLSize_t orgReader = fReaderMgr->getCurrentReaderNum();
    XMLBufBid bbName(fBufMgr);
    bool gotLeadingSurrogate = false;
    while (true) {
        XMLCh nextCh = fReaderMgr->getNextChar();
        if (!nextCh) {
            fScanner->emitError(XMLErrs::UnterminatedEntityLiteral);
            ThrowXMLwithMemMgr(UnexpectedEOFException, XMLExcepts::UnexpectedEndInput, fMemoryManager);
        }
        if (nextCh == quoteCh && fReaderMgr->getCurrentReaderNum() == orgReader) break;

        if (nextCh == u'%') {
            // The replacement text is pushed and read by this loop, so the stored value contains
            // the text and not the reference. If the expansion fails, the reference adds nothing.
            expandPERef(false, true, true);
            gotLeadingSurrogate = false;
            continue;
        }

        if (nextCh == u'&') {
            gotLeadingSurrogate = false;
            if (fReaderMgr->skippedChar(u'#')) {
                XMLCh second;
                // Character references are replaced now, general entities only on use. The literal
                // "&#38;#60;" is therefore stored as "&#60;", which becomes "<" when the entity is
                // expanded.
                if (scanCharRef(nextCh, second)) {
                    toFill.append(nextCh);
                    if (second) toFill.append(second);
                }
                continue;
            }
            // A general entity reference stays in the value as written.
            toFill.append(u'&');
            if (!fReaderMgr->getName(bbName.getBuffer())) {
                fScanner->emitError(XMLErrs::ExpectedEntityNameReference);
                continue;
            }
            toFill.append(bbName.getRawBuffer(), bbName.getLen());
            if (!fReaderMgr->skippedChar(u';'))
                fScanner->emitError(XMLErrs::UnterminatedEntityReference, bbName.getRawBuffer());
            // The semicolon is added even if it was missing, so the stored reference is complete.
            toFill.append(u';');
            continue;
        }

        // Tracks pairs across turns of the loop. A reference between the two halves resets the
        // flag above, so a pair cannot be formed across it.
        if (gotLeadingSurrogate) {
            if (!isTrailingSurrogate(nextCh)) fScanner->emitError(XMLErrs::LeadingSurrogateNotFollowedByTrailing);
            gotLeadingSurrogate = false;
        } else if (isLeadingSurrogate(nextCh)) {
            gotLeadingSurrogate = true;
        } else if (isTrailingSurrogate(nextCh)) {
            fScanner->emitError(XMLErrs::LeadingSurrogateNotFollowedByTrailing);
        } else if (!fReaderMgr->getCurrentReader()->isXMLChar(nextCh)) {
            emitInvalidChar(XMLErrs::InvalidCharacter0x, nextCh);
            // Moves behind the closing quote before giving up, so the caller's search for ">" is
            // not misled by one inside the literal.
            fReaderMgr->skipPastChar(quoteCh);
            return false;
        }
        toFill.append(nextCh);
    }
    return true;
}

// ---------------------------------------------------------------------------
// NOTATION and external ids
// ---------------------------------------------------------------------------
void DTDScanner::scanNotationDecl() {
    if (!checkForPERef(false, true)) {
        fScanner->emitError(XMLErrs::WhitespaceExpected);
        skipPastGT();
        return;
    }
    XMLBufBid bbName(fBufMgr);
    if (!fReaderMgr->getName(bbName.getBuffer())) {
        fScanner->emitError(XMLErrs::NotationNameExpected);
        skipPastGT();
        return;
    }
    const XMLCh* const name = bbName.getRawBuffer();
    if (fScanner->getDoNamespaces() && XMLString::indexOf(name, u':') != -1)
        fScanner->emitError(XMLErrs::ColonIllegalNamesWhenNamespacesEnabled);

    if (!checkForPERef(false, true)) fScanner->emitError(XMLErrs::WhitespaceExpected);

    XMLBufBid bbPubId(fBufMgr);
    XMLBufBid bbSysId(fBufMgr);
    // The ids are read before the name is looked up, so a repeated notation is checked and passed
    // over like a new one.
    if (!scanId(bbPubId.getBuffer(), bbSysId.getBuffer(), IDType_Either)) {
        skipPastGT();
        return;
    }

    XMLNotationDecl* decl = fDTDGrammar->getNotationDecl(name);
    bool isIgnored = false;
    if (decl) {
        // The first declaration stays, and it is also the one the handler is shown, with the
        // ignored flag set; the ids of the repeat are not kept.
        fScanner->emitError(XMLErrs::NotationAlreadyBeenDeclared, name);
        isIgnored = true;
    } else {
        ReaderMgr::LastExtEntityInfo lastInfo;
        fReaderMgr->getLastExtEntityInfo(lastInfo);
        decl = new (fGrammarPoolMemoryManager)
            XMLNotationDecl(name, nullIfEmpty(bbPubId.getBuffer()), nullIfEmpty(bbSysId.getBuffer()),
                            nullIfEmpty(lastInfo.systemId), fGrammarPoolMemoryManager);
        try {
            fDTDGrammar->putNotationDecl(decl);
        } catch (...) {
            delete decl;
            throw;
        }
    }
    if (fDocTypeHandler) fDocTypeHandler->notationDecl(*decl, isIgnored);

    checkForPERef(false, true);
    if (!fReaderMgr->skippedChar(u'>')) {
        fScanner->emitError(XMLErrs::UnterminatedNotationDeclaration);
        skipPastGT();
    }
}

bool DTDScanner::scanId(XMLBuffer& pubIdToFill, XMLBuffer& sysIdToFill, const IDTypes whatKind) {
    pubIdToFill.reset();
    sysIdToFill.reset();

    if (fReaderMgr->skippedString(gSystemStr)) {
        // whatKind sets what is allowed. External needs a system id, also after a public one.
        // Either accepts a public id alone, as notations may have. Public rejects SYSTEM and stops
        // after the public literal.
        if (whatKind == IDType_Public) {
            fScanner->emitError(XMLErrs::PublicIdExpected);
            return false;
        }
        if (!checkForPERef(false, true)) fScanner->emitError(XMLErrs::WhitespaceExpected);
        return scanSystemLiteral(sysIdToFill);
    }

    if (!fReaderMgr->skippedString(gPublicStr)) {
        fScanner->emitError(XMLErrs::SystemPublicIdExpected);
        return false;
    }
    if (!checkForPERef(false, true)) {
        fScanner->emitError(XMLErrs::WhitespaceExpected);
        const XMLCh peekCh = fReaderMgr->peekNextChar();
        // A missing space directly before a quote is reported and forgiven, since the literal is
        // plainly there. Without a quote there is nothing to read, and the id fails.
        if (peekCh != u'"' && peekCh != u'\'') return false;
    }
    if (!scanPublicLiteral(pubIdToFill)) return false;
    if (whatKind == IDType_Public) return true;

    const bool gotSpace = checkForPERef(false, true);
    const XMLCh peekCh = fReaderMgr->peekNextChar();
    const bool quoteNext = peekCh == u'"' || peekCh == u'\'';
    if (whatKind == IDType_External) {
        // The space is reported here only when a quote follows. With no quote, scanSystemLiteral()
        // reports the missing literal, and one error is enough.
        if (!gotSpace && quoteNext) fScanner->emitError(XMLErrs::WhitespaceExpected);
        return scanSystemLiteral(sysIdToFill);
    }
    // No second literal: a public id alone is complete for this kind, and the system id stays
    // empty.
    if (!quoteNext) return true;
    if (!gotSpace) fScanner->emitError(XMLErrs::WhitespaceExpected);
    return scanSystemLiteral(sysIdToFill);
}

bool DTDScanner::scanSystemLiteral(XMLBuffer& toFill) {
    toFill.reset();
    XMLCh quoteCh;
    if (!fReaderMgr->skipIfQuote(quoteCh)) {
        fScanner->emitError(XMLErrs::QuotedStringExpected);
        return false;
    }
    while (true) {
        const XMLCh nextCh = fReaderMgr->getNextChar();
        if (!nextCh) ThrowXMLwithMemMgr(UnexpectedEOFException, XMLExcepts::UnexpectedEndInput, fMemoryManager);
        // No check of the characters is made, and references are not expanded: "%" and "&" are
        // ordinary characters in a system id.
        if (nextCh == quoteCh) break;
        toFill.append(nextCh);
    }
    return true;
}

bool DTDScanner::scanPublicLiteral(XMLBuffer& toFill) {
    toFill.reset();
    XMLCh quoteCh;
    if (!fReaderMgr->skipIfQuote(quoteCh)) {
        fScanner->emitError(XMLErrs::QuotedStringExpected);
        return false;
    }
    while (true) {
        const XMLCh nextCh = fReaderMgr->getNextChar();
        if (!nextCh) ThrowXMLwithMemMgr(UnexpectedEOFException, XMLExcepts::UnexpectedEndInput, fMemoryManager);
        if (nextCh == quoteCh) break;
        // A character outside the permitted set is reported but kept, so the literal is read to
        // its closing quote.
        if (!fReaderMgr->getCurrentReader()->isPublicIdChar(nextCh))
            emitInvalidChar(XMLErrs::InvalidCharacter0xPublicId, nextCh);
        toFill.append(nextCh);
    }
    return true;
}

// ---------------------------------------------------------------------------
// Text declarations, comments, processing instructions, ignored sections
// ---------------------------------------------------------------------------
void DTDScanner::scanTextDecl() {
    // Expects "<?xml" to be consumed. The version is optional here and the encoding required, the
    // reverse of the document's own declaration. After an error that leaves the position unclear,
    // the rest up to ">" is skipped and the handler is not called.
    XMLBufBid bbVersion(fBufMgr);
    XMLBufBid bbEncoding(fBufMgr);

    // Reads a quoted value into the buffer; false when there is no quote.
    auto readQuoted = [this](XMLBuffer& toFill) {
        toFill.reset();
        XMLCh quoteCh;
        if (!fReaderMgr->skipIfQuote(quoteCh)) return false;
        while (true) {
            const XMLCh nextCh = fReaderMgr->getNextChar();
            if (!nextCh) ThrowXMLwithMemMgr(UnexpectedEOFException, XMLExcepts::UnexpectedEndInput, fMemoryManager);
            if (nextCh == quoteCh) return true;
            toFill.append(nextCh);
        }
    };

    fReaderMgr->skipPastSpaces();
    if (fReaderMgr->skippedString(gVersionStr)) {
        if (!scanEq()) {
            fScanner->emitError(XMLErrs::EqualSignExpected);
            skipPastGT();
            return;
        }
        if (!readQuoted(bbVersion.getBuffer())) {
            fScanner->emitError(XMLErrs::InvalidXMLVersionDeclaration);
            skipPastGT();
            return;
        }
        const XMLCh* const version = bbVersion.getRawBuffer();
        // Version 1.1 is accepted only if the document itself is 1.1, as a 1.0 document may not
        // include 1.1 entities. Version 1.0 passes in both.
        if (XMLString::equals(version, gVersion11)) {
            if (fScanner->getXMLVersion() != XMLReader::Version1_1)
                fScanner->emitError(XMLErrs::UnsupportedXMLVersion, version);
        } else if (!XMLString::equals(version, gVersion10)) {
            fScanner->emitError(XMLErrs::UnsupportedXMLVersion, version);
        }
    }

    fReaderMgr->skipPastSpaces();
    bool validEncoding = true;
    if (!fReaderMgr->skippedString(gEncodingStr)) {
        fScanner->emitError(XMLErrs::EncodingDeclarationRequiredTEXTDeclaration);
    } else {
        if (!scanEq()) {
            fScanner->emitError(XMLErrs::EqualSignExpected);
            skipPastGT();
            return;
        }
        const bool gotValue = readQuoted(bbEncoding.getBuffer());
        // A quoted but invalid name is reported, and reading goes on to the "?>"; only without a
        // quote is the position lost. validEncoding keeps the bad name from being applied below.
        if (!gotValue || bbEncoding.isEmpty() || !XMLString::isValidEncName(bbEncoding.getRawBuffer())) {
            fScanner->emitError(XMLErrs::InvalidXMLEncodingDeclaration, bbEncoding.getRawBuffer());
            if (!gotValue) {
                skipPastGT();
                return;
            }
            validEncoding = false;
        }
    }

    fReaderMgr->skipPastSpaces();
    if (!fReaderMgr->skippedString(gPIEnd)) {
        fScanner->emitError(XMLErrs::UnterminatedXMLDeclaration);
        skipPastGT();
    }

    if (fDocTypeHandler) fDocTypeHandler->TextDecl(bbVersion.getRawBuffer(), bbEncoding.getRawBuffer());

    if (validEncoding && !bbEncoding.isEmpty()) {
        // The switch is made only after the whole declaration has been read with the old encoding.
        // A refusal means that the name contradicts the encoding already in use.
        if (!fReaderMgr->getCurrentReader()->setEncoding(bbEncoding.getRawBuffer()))
            fScanner->emitError(XMLErrs::EncodingXMLDeclarationManuallySetContradicts, bbEncoding.getRawBuffer());
    }
}

void DTDScanner::scanComment() {
    XMLBufBid bbComment(fBufMgr);
    bool gotLeadingSurrogate = false;
    while (true) {
        const XMLCh nextCh = fReaderMgr->getNextChar();
        if (!nextCh) {
            fScanner->emitError(XMLErrs::UnterminatedComment);
            ThrowXMLwithMemMgr(UnexpectedEOFException, XMLExcepts::UnexpectedEndInput, fMemoryManager);
        }
        // Two hyphens may appear only as part of "-->". In <!-- a--b --> the error is raised at
        // the first pair, the rest up to ">" is skipped, and the handler is not told of the
        // comment. A single hyphen falls through and is kept.
        if (nextCh == u'-' && fReaderMgr->peekNextChar() == u'-') {
            fReaderMgr->getNextChar();
            if (fReaderMgr->skippedChar(u'>')) break;
            fScanner->emitError(XMLErrs::SequenceIllegalComment);
            skipPastGT();
            return;
        }
        if (gotLeadingSurrogate) {
            if (!isTrailingSurrogate(nextCh)) fScanner->emitError(XMLErrs::LeadingSurrogateNotFollowedByTrailing);
            gotLeadingSurrogate = false;
        } else if (isLeadingSurrogate(nextCh)) {
            gotLeadingSurrogate = true;
        } else if (isTrailingSurrogate(nextCh)) {
            fScanner->emitError(XMLErrs::LeadingSurrogateNotFollowedByTrailing);
        } else if (!fReaderMgr->getCurrentReader()->isXMLChar(nextCh)) {
            emitInvalidChar(XMLErrs::InvalidCharacter0x, nextCh);
        }
        bbComment.append(nextCh);
    }
    if (fDocTypeHandler) fDocTypeHandler->doctypeComment(bbComment.getRawBuffer());
}

void DTDScanner::scanPI() {
    XMLBufBid bbTarget(fBufMgr);
    if (!fReaderMgr->getName(bbTarget.getBuffer())) {
        fScanner->emitError(XMLErrs::ProcessingInstructionNameExpected);
        skipPastGT();
        return;
    }
    const XMLCh* const target = bbTarget.getRawBuffer();
    // Only the exact three letters in whatever case are refused: XML is an error and
    // xml-stylesheet is not. The comparison gives 0 when the strings are equal.
    if (bbTarget.getLen() == 3 && !XMLString::compareIStringASCII(target, gXMLLower))
        fScanner->emitError(XMLErrs::PINameCannotStartWithXml);
    if (fScanner->getDoNamespaces() && XMLString::indexOf(target, u':') != -1)
        fScanner->emitError(XMLErrs::ColonIllegalNamesWhenNamespacesEnabled);

    XMLBufBid bbData(fBufMgr);
    bool skippedSpace = false;
    fReaderMgr->skipPastSpaces(skippedSpace);
    // Without whitespace after the target, "?>" must follow at once. This keeps <?a?> legal with
    // empty data and reports a target that runs into other characters.
    if (skippedSpace) {
        bool gotLeadingSurrogate = false;
        while (true) {
            const XMLCh nextCh = fReaderMgr->getNextChar();
            if (!nextCh) {
                fScanner->emitError(XMLErrs::UnterminatedProcessingInstruction);
                ThrowXMLwithMemMgr(UnexpectedEOFException, XMLExcepts::UnexpectedEndInput, fMemoryManager);
            }
            if (nextCh == u'?' && fReaderMgr->skippedChar(u'>')) break;
            if (gotLeadingSurrogate) {
                if (!isTrailingSurrogate(nextCh))
                    fScanner->emitError(XMLErrs::LeadingSurrogateNotFollowedByTrailing);
                gotLeadingSurrogate = false;
            } else if (isLeadingSurrogate(nextCh)) {
                gotLeadingSurrogate = true;
            } else if (isTrailingSurrogate(nextCh)) {
                fScanner->emitError(XMLErrs::LeadingSurrogateNotFollowedByTrailing);
            } else if (!fReaderMgr->getCurrentReader()->isXMLChar(nextCh)) {
                emitInvalidChar(XMLErrs::InvalidCharacter0x, nextCh);
            }
            bbData.append(nextCh);
        }
    } else if (!fReaderMgr->skippedString(gPIEnd)) {
        fScanner->emitError(XMLErrs::UnterminatedProcessingInstruction);
        skipPastGT();
        return;
    }
    if (fDocTypeHandler) fDocTypeHandler->doctypePI(target, bbData.getRawBuffer());
}

void DTDScanner::scanIgnoredSection() {
    // Counts the sections opened inside the ignored one. The keyword of an inner section does not
    // matter: each "<![" needs its own "]]>" before the outer section can end.
    unsigned long nestDepth = 0;
    bool gotLeadingSurrogate = false;
    while (true) {
        const XMLCh nextCh = fReaderMgr->getNextChar();
        if (!nextCh) ThrowXMLwithMemMgr(UnexpectedEOFException, XMLExcepts::UnexpectedEndInput, fMemoryManager);

        if (nextCh == u'<') {
            gotLeadingSurrogate = false;
            // The tests consume one character each and stop at the first mismatch, so "<!" not
            // followed by "[" is passed over without being counted.
            if (fReaderMgr->skippedChar(u'!') && fReaderMgr->skippedChar(u'[')) ++nestDepth;
            continue;
        }
        if (nextCh == u']') {
            gotLeadingSurrogate = false;
            if (fReaderMgr->skippedChar(u']')) {
                // Takes extra brackets, so that "]]]>" also closes the section: the last two
                // belong to the end mark and those before them to the ignored text.
                while (fReaderMgr->skippedChar(u']')) {
                }
                if (fReaderMgr->skippedChar(u'>')) {
                    // At depth 0 this end mark belongs to the section itself. For "a <![ b ]]> c
                    // ]]>" the first one lowers the depth from 1 to 0, and the second returns.
                    if (!nestDepth) return;
                    --nestDepth;
                }
            }
            continue;
        }

        if (gotLeadingSurrogate) {
            if (!isTrailingSurrogate(nextCh)) fScanner->emitError(XMLErrs::LeadingSurrogateNotFollowedByTrailing);
            gotLeadingSurrogate = false;
        } else if (isLeadingSurrogate(nextCh)) {
            gotLeadingSurrogate = true;
        } else if (isTrailingSurrogate(nextCh)) {
            fScanner->emitError(XMLErrs::UnexpectedTrailingSurrogateCharacter);
        } else if (!fReaderMgr->getCurrentReader()->isXMLChar(nextCh)) {
            emitInvalidChar(XMLErrs::InvalidCharacter0x, nextCh);
        }
    }
}

}  // namespace tavrinc_3_3
