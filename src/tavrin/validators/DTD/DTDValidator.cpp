/*
 * Checks documents against a DTD grammar, and the grammar against itself. Children are matched by
 * checkContent against the element's declared model, while validateAttrValue tests an attribute
 * value against its declared type. The method preContentValidation walks the declared elements and
 * entities and sends default values through the same validateAttrValue, with preValidation true so
 * that checks needing a real document are left out. ID and IDREF names gather in a table held by
 * the scanner, so the result for one value depends on those seen before it. Most problems go to
 * emitError and checking goes on where it can; a null element, an unknown model type or an unknown
 * creation reason throws.
 */
#include <tavrin/validators/DTD/DTDValidator.hpp>

#include <tavrin/framework/XMLAttDef.hpp>
#include <tavrin/framework/XMLRefInfo.hpp>
#include <tavrin/internal/XMLScanner.hpp>
#include <tavrin/util/RuntimeException.hpp>
#include <tavrin/util/XMLChar1_0.hpp>
#include <tavrin/util/XMLChar1_1.hpp>
#include <tavrin/util/XMLErrs.hpp>
#include <tavrin/util/XMLString.hpp>
#include <tavrin/validators/DTD/DTDAttDef.hpp>
#include <tavrin/validators/DTD/DTDElementDecl.hpp>
#include <tavrin/validators/DTD/DTDEntityDecl.hpp>
#include <tavrin/validators/common/XMLContentModel.hpp>

namespace tavrinc_3_3 {

namespace {

/// Values up to this many characters are checked in a buffer on the stack.
const XMLSize_t kLocalValueSize = 100;

/// Tokens are separated by spaces only: the scanner has made every literal
/// white space character a space, and a tab or line end that is left came
/// from a character reference and belongs to the value.
inline bool isSpace(const XMLCh ch) { return ch == 0x20; }

/// Drops leading and trailing spaces and makes each inner run a single
/// space, in place.
void collapseInPlace(XMLCh* const value) {
    // The write position never passes the read position, so one buffer serves both. For example, "
    // a  b " becomes "a b".
    XMLCh* out = value;
    const XMLCh* in = value;
    while (isSpace(*in)) ++in;
    // A space is only remembered here and is written once another character follows. That is what
    // turns a run into one space and drops the trailing ones.
    bool pendingSpace = false;
    for (; *in; ++in) {
        if (isSpace(*in)) {
            pendingSpace = true;
            continue;
        }
        if (pendingSpace) {
            *out++ = 0x20;
            pendingSpace = false;
        }
        *out++ = *in;
    }
    *out = 0;
}

/// Name character tests of the document's XML version.
struct NameChars {
    // True selects the XML 1.1 character tables, false those of 1.0. Both tests set width even
    // when they fail: 2 for a surrogate pair, 1 otherwise, and callers advance by it.
    bool v11;
    bool isFirst(const XMLCh* const p, XMLSize_t& width) const {
        // Looking at p[1] needs p[0] to be a character of a terminated string: the terminator is
        // then the furthest unit read. A high surrogate with no low one after it is tested alone,
        // with width 1.
        if (p[0] >= 0xD800 && p[0] <= 0xDBFF && p[1] >= 0xDC00 && p[1] <= 0xDFFF) {
            width = 2;
            return v11 ? XMLChar1_1::isFirstNameChar(p[0], p[1]) : XMLChar1_0::isFirstNameChar(p[0], p[1]);
        }
        width = 1;
        return v11 ? XMLChar1_1::isFirstNameChar(p[0]) : XMLChar1_0::isFirstNameChar(p[0]);
    }
    bool isName(const XMLCh* const p, XMLSize_t& width) const {
        if (p[0] >= 0xD800 && p[0] <= 0xDBFF && p[1] >= 0xDC00 && p[1] <= 0xDFFF) {
            width = 2;
            return v11 ? XMLChar1_1::isNameChar(p[0], p[1]) : XMLChar1_0::isNameChar(p[0], p[1]);
        }
        width = 1;
        return v11 ? XMLChar1_1::isNameChar(p[0]) : XMLChar1_0::isNameChar(p[0]);
    }
};

}  // namespace

// The grammar starts out null, so the methods that look things up in it test for that first.
DTDValidator::DTDValidator(XMLErrorReporter* const errReporter) : XMLValidator(errReporter), fDTDGrammar(nullptr) {}

DTDValidator::~DTDValidator() {}

// Without a scanner the platform's global manager is used. Allocation and release both come
// through here, so the scanner must not change between the two.
MemoryManager* DTDValidator::memoryManager() const {
    const XMLScanner* const scanner = getScanner();
    return scanner ? scanner->getMemoryManager() : XMLPlatformUtils::fgMemoryManager;
}

// ---------------------------------------------------------------------------
// Content
// ---------------------------------------------------------------------------
bool DTDValidator::checkContent(XMLElementDecl* const elemDecl, QName** const children, XMLSize_t childCount,
                                XMLSize_t* failingChildIndex) {
    // Returns true when the children fit the declared model. The cast below relies on the caller
    // passing a DTDElementDecl; a null element throws.
    if (!elemDecl) ThrowXMLwithMemMgr(RuntimeException, XMLExcepts::InvalidElementId, memoryManager());

    *failingChildIndex = 0;
    switch (static_cast<const DTDElementDecl*>(elemDecl)->getModelType()) {
    case DTDElementDecl::Empty:
        // On failure the index stays 0, which points at the first child, since an EMPTY element
        // allows none.
        return childCount == 0;
    case DTDElementDecl::Any:
        return true;
    case DTDElementDecl::Mixed_Simple:
    case DTDElementDecl::Children: {
        XMLContentModel* const model = elemDecl->getContentModel();
        // An element with no content model to match accepts whatever children it has.
        if (!model) return true;
        const XMLScanner* const scanner = getScanner();
        const unsigned int emptyNS = scanner ? scanner->getEmptyNamespaceId() : 0;
        return model->matchChildren(children, childCount, emptyNS, failingChildIndex, memoryManager());
    }
    default:
        ThrowXMLwithMemMgr(RuntimeException, XMLExcepts::UnknownContentModelType, memoryManager());
    }
}

// Fills in an attribute from its declaration, using the declared default as the value and 0 as the
// namespace id.
void DTDValidator::faultInAttr(XMLAttr& toFill, const XMLAttDef& attDef) const {
    toFill.set(0, attDef.getFullName(), attDef.getValue(), attDef.getType());
}

// ---------------------------------------------------------------------------
// Attribute values
// ---------------------------------------------------------------------------
bool DTDValidator::isInTokenList(const XMLCh* const list, const XMLCh* const value, const XMLSize_t valueLen) {
    // An empty value is refused up front: trailing spaces in the list would otherwise give a token
    // of length 0 that equals it.
    if (!list || !valueLen) return false;
    const XMLCh* p = list;
    while (*p) {
        while (*p == 0x20) ++p;
        const XMLCh* const start = p;
        while (*p && *p != 0x20) ++p;
        // Lengths are compared first, so a prefix is no match: in "red green" the value "gre"
        // fails and "green" is found. A value containing a space can't match either, because
        // tokens end at spaces.
        if (static_cast<XMLSize_t>(p - start) == valueLen && XMLString::equalsN(start, value, valueLen))
            return true;
    }
    return false;
}

// Checks one value in stages: fixed value, emptiness, enumerated types, then token by token. With
// preValidation the value is the declared default itself, so the fixed comparison, the entity
// lookup and the ID table are skipped.
void DTDValidator::validateAttrValue(const XMLAttDef* attDef, const XMLCh* const attrValue, bool preValidation,
                                     const XMLElementDecl*) {
    const XMLAttDef::AttTypes type = attDef->getType();
    const XMLAttDef::DefAttTypes defType = attDef->getDefaultType();
    const XMLCh* const fullName = attDef->getFullName();

    // This runs before the CDATA return below because fixed values bind every type. A mismatch is
    // reported and the type checks still follow.
    if ((defType == XMLAttDef::Fixed || defType == XMLAttDef::Required_And_Fixed) && !preValidation) {
        const XMLCh* const fixedValue = attDef->getValue();
        if (!XMLString::equals(attrValue, fixedValue))
            emitError(XMLValid::AttributeValueDoesNotMatchFIXEDValue, fullName, attrValue, fixedValue);
    }

    // CDATA puts no limits on the characters, so nothing further applies.
    if (type == XMLAttDef::CData) return;
    if (!attrValue || !*attrValue) {
        emitError(XMLValid::AttributeCannotHaveEmptyValue);
        return;
    }

    const bool multipleValues = type == XMLAttDef::IDRefs || type == XMLAttDef::Entities ||
                                type == XMLAttDef::NmTokens || type == XMLAttDef::Notation ||
                                type == XMLAttDef::Enumeration;
    // These types hold names, whose first character is more restricted than the rest. NMTOKEN,
    // NMTOKENS and enumerations accept name characters from the start, so "1a" passes there but
    // not as an ID.
    const bool firstNameChar = type == XMLAttDef::ID || type == XMLAttDef::IDRef || type == XMLAttDef::IDRefs ||
                               type == XMLAttDef::Entity || type == XMLAttDef::Entities ||
                               type == XMLAttDef::Notation;
    const bool isRefType = type == XMLAttDef::ID || type == XMLAttDef::IDRef || type == XMLAttDef::IDRefs;

    XMLScanner* const scanner = getScanner();
    NameChars nameChars{scanner && scanner->getXMLVersion() == XMLReader::Version1_1};
    const bool doNamespaces = scanner && scanner->getDoNamespaces();

    // A working copy: on the stack for the usual short value.
    XMLCh localBuf[kLocalValueSize];
    XMLCh* heapBuf = nullptr;
    const XMLSize_t valueLen = XMLString::stringLen(attrValue);
    XMLCh* value = localBuf;
    // The terminator needs a place too: 99 characters still fit the local buffer, 100 go to the
    // heap.
    if (valueLen >= kLocalValueSize) {
        heapBuf = static_cast<XMLCh*>(memoryManager()->allocate((valueLen + 1) * sizeof(XMLCh)));
        value = heapBuf;
    }
    // Frees the heap copy on each of the many returns below, and also if an error call throws.
    // With the local buffer buf is null and nothing is freed.
    struct Release {
        XMLCh* buf;
        MemoryManager* mgr;
        ~Release() {
            if (buf) mgr->deallocate(buf);
        }
    } release{heapBuf, memoryManager()};
    XMLString::copyString(value, attrValue);

    // The spaces of an attribute marked external are left alone in a standalone document, so
    // surplus ones meet the checks below as they stand.
    if (multipleValues && !(attDef->isExternal() && scanner && scanner->getStandalone())) collapseInPlace(value);
    // A value made up only of spaces is empty once collapsed. The code below reads a first
    // character and steps over it, so it must not see an empty string.
    if (!*value) {
        emitError(XMLValid::AttributeCannotHaveEmptyValue);
        return;
    }

    // An enumerated or NOTATION value is one of the declared tokens as a
    // whole; several declared tokens separated by a space are no match.
    if (type == XMLAttDef::Notation || type == XMLAttDef::Enumeration) {
        XMLSize_t width = 1;
        const XMLCh* p = value;
        if (type == XMLAttDef::Notation) {
            // Only a notation name is held to the first-character rule; an enumeration token may
            // begin with a digit.
            if (!nameChars.isFirst(p, width)) {
                emitError(XMLValid::ValueAttributeInvalidNameNMTOKENValue, value, fullName);
                return;
            }
            p += width;
        }
        for (; *p; p += width) {
            width = 1;
            // Spaces pass this character check and are left to the list lookup to refuse: with
            // "red blue" declared, the value "red blue" has length 8 and equals neither token.
            if (*p == 0x20) continue;
            if (type == XMLAttDef::Notation && doNamespaces && *p == u':') {
                emitError(XMLValid::ColonInIDTypeAttributeValue);
                continue;
            }
            if (!nameChars.isName(p, width)) {
                emitError(XMLValid::ValueAttributeInvalidNameNMTOKENValue, value, fullName);
                return;
            }
        }
        if (!isInTokenList(attDef->getEnumeration(), value, XMLString::stringLen(value)))
            emitError(XMLValid::ValueDoesNotMatchEnumeration, value, fullName);
        return;
    }

    RefHashTableOf<XMLRefInfo>* const idRefList = scanner ? scanner->getIDRefList() : nullptr;

    XMLCh* valPtr = value;
    // Each pass handles one token. For the IDREFS value "a b" the first pass stops at the space
    // and records "a", the second starts at "b" and ends at the terminator.
    while (true) {
        XMLCh* const tokenStart = valPtr;
        XMLSize_t width = 1;
        if (firstNameChar) {
            // A bad first character is reported without stopping, so the token is still read to
            // its end and looked up.
            if (!nameChars.isFirst(valPtr, width))
                emitError(XMLValid::ValueAttributeInvalidNameNMTOKENValue, valPtr, fullName);
            valPtr += width;
        }

        // The rest of the token.
        bool moreTokens = false;
        bool broken = false;
        while (*valPtr) {
            if (*valPtr == 0x20) {
                if (!multipleValues) {
                    // Returns before the lookup, so an ID value such as "a b" enters nothing in
                    // the table.
                    emitError(XMLValid::AttributeDoesNotAllowMultipleValues, fullName);
                    return;
                }
                moreTokens = true;
                break;
            }
            // With namespaces on, a colon in a name type is reported and stepped over, whereas an
            // invalid character ends the check of the whole value.
            if (firstNameChar && doNamespaces && *valPtr == u':') {
                emitError(XMLValid::ColonInIDTypeAttributeValue);
                ++valPtr;
                continue;
            }
            if (!nameChars.isName(valPtr, width)) {
                emitError(XMLValid::ValueAttributeInvalidNameNMTOKENValue, value, fullName);
                broken = true;
                break;
            }
            valPtr += width;
        }
        if (broken) return;

        // The token alone, terminated in place for the lookups.
        const XMLCh saved = *valPtr;
        *valPtr = 0;
        // Whether an entity exists and is unparsed is tested only for values in a document, not
        // for declared defaults.
        if (type == XMLAttDef::Entity || type == XMLAttDef::Entities) {
            if (!preValidation) {
                const DTDEntityDecl* const decl = fDTDGrammar ? fDTDGrammar->getEntityDecl(tokenStart) : nullptr;
                if (!decl)
                    emitError(XMLValid::AttributeRefersUnknownEntity, fullName, tokenStart);
                else if (!decl->isUnparsed())
                    emitError(XMLValid::ValueAttributeTypeENTITYENTITIESRefer, tokenStart, fullName);
            }
        } else if (isRefType && idRefList && !preValidation) {
            // Default values are not entered: a declared default counts
            // only where it is applied to an element.
            XMLRefInfo* find = idRefList->get(tokenStart);
            // The first mention creates the entry, whether it is an ID or a reference. A reference
            // may thus come before its ID: the entry is marked used, and the later ID finds it
            // undeclared and raises no error. A second ID with that name does.
            if (!find) {
                find = new (memoryManager()) XMLRefInfo(tokenStart, false, false, memoryManager());
                // The key is the entry's own name, not tokenStart, which points into a working
                // buffer that is gone after the return.
                idRefList->put((void*)find->getRefName(), find);
            } else if (find->getDeclared() && type == XMLAttDef::ID) {
                emitError(XMLValid::IDValueAlreadyBeenUsed, tokenStart);
            }
            if (type == XMLAttDef::ID)
                find->setDeclared(true);
            else
                find->setUsed(true);
        }
        *valPtr = saved;

        if (!moreTokens) return;
        ++valPtr;  // past the space
        // A space at the end of an uncollapsed value finishes the check here instead of starting
        // an empty token.
        if (!*valPtr) return;
    }
}

// ---------------------------------------------------------------------------
// The DTD itself
// ---------------------------------------------------------------------------
void DTDValidator::checkTokenList(const XMLAttDef& attDef, const bool toValidateNotation) {
    // Reports tokens declared twice and, for NOTATION attributes, tokens that name no declared
    // notation. A null list has nothing to check.
    const XMLCh* const list = attDef.getEnumeration();
    if (!list) return;
    const XMLCh* p = list;
    XMLCh localBuf[kLocalValueSize];
    while (*p) {
        while (*p == 0x20) ++p;
        if (!*p) break;
        const XMLCh* const start = p;
        while (*p && *p != 0x20) ++p;
        const XMLSize_t len = static_cast<XMLSize_t>(p - start);

        XMLCh* token = localBuf;
        XMLCh* heapBuf = nullptr;
        if (len >= kLocalValueSize) {
            heapBuf = static_cast<XMLCh*>(memoryManager()->allocate((len + 1) * sizeof(XMLCh)));
            token = heapBuf;
        }
        XMLString::copyNString(token, start, len);
        token[len] = 0;

        // The search starts after the current token, so a token never matches itself. In "a b a"
        // the first "a" is reported and the last is not.
        if (isInTokenList(p, token, len)) emitError(XMLValid::AttributeNonDistinctToken, attDef.getFullName(), token);
        if (toValidateNotation && fDTDGrammar && !fDTDGrammar->getNotationDecl(token))
            emitError(XMLValid::AttributeRefersUndeclaredNotation, attDef.getFullName(), token);

        if (heapBuf) memoryManager()->deallocate(heapBuf);
    }
}

// Checks the grammar's declarations for consistency before content is validated against it, and
// does nothing without a grammar. Declared defaults are checked only if validateDefAttr is set.
void DTDValidator::preContentValidation(bool reuseGrammar, bool validateDefAttr) {
    if (!fDTDGrammar) return;
    fDTDGrammar->setValidated(true);

    XMLScanner* const scanner = getScanner();
    NameIdPoolEnumerator<DTDElementDecl> elemEnum = fDTDGrammar->getElemEnumerator();
    while (elemEnum.hasMoreElements()) {
        const DTDElementDecl& curElem = elemEnum.nextElement();
        const XMLElementDecl::CreateReasons reason = curElem.getCreateReason();
        // Other reasons mean the element was entered without a declaration of its own, by an
        // attribute list or by a content model that names it. These two are reported through the
        // scanner, not the validator's own emitError.
        if (reason != XMLElementDecl::Declared && reason != XMLElementDecl::AsRootElem) {
            if (reason == XMLElementDecl::AttList) {
                if (scanner) scanner->emitError(XMLErrs::ElementReferencedATTLISTButNeverDeclared,
                                                curElem.getFullName());
            } else if (reason == XMLElementDecl::InContentModel) {
                if (scanner) scanner->emitError(XMLErrs::ElementReferencedContentModelButNever,
                                                curElem.getFullName());
            } else if (!(reuseGrammar && reason == XMLElementDecl::JustFaultIn)) {
                // Elements faulted in while parsing are expected only in a reused grammar; in a
                // fresh one they throw like an unknown reason.
                ThrowXMLwithMemMgr(RuntimeException, XMLExcepts::UnknownCreationReasonValue, memoryManager());
            }
        }

        if (!curElem.hasAttDefs()) continue;
        const XMLAttDefList& attDefList = curElem.getAttDefList();
        bool seenId = false;
        bool seenNotation = false;
        const XMLSize_t count = attDefList.getAttDefCount();
        for (XMLSize_t i = 0; i < count; ++i) {
            const XMLAttDef& curAttDef = attDefList.getAttDef(i);
            if (curAttDef.getType() == XMLAttDef::ID) {
                // An element may have one ID attribute and one NOTATION attribute. The second of
                // either kind is reported and ends the loop over this element's attributes; the
                // next element is still checked.
                if (seenId) {
                    emitError(XMLValid::ElementMoreThanOneIDAttribute, curElem.getFullName());
                    break;
                }
                seenId = true;
            } else if (curAttDef.getType() == XMLAttDef::Notation) {
                if (seenNotation) {
                    emitError(XMLValid::ElementMoreThanOneAttributeType, curElem.getFullName());
                    break;
                }
                seenNotation = true;
                // A notation attribute tells how to interpret an element's content, so XML does
                // not allow one on an EMPTY element.
                if (curElem.getModelType() == DTDElementDecl::Empty) {
                    emitError(XMLValid::ElementDeclaredEMPTYButAttributeType, curElem.getFullName(),
                              curAttDef.getFullName());
                    break;
                }
                checkTokenList(curAttDef, true);
            } else if (curAttDef.getType() == XMLAttDef::Enumeration) {
                checkTokenList(curAttDef, false);
            }

            if (validateDefAttr && curAttDef.getValue()) validateAttrValue(&curAttDef, curAttDef.getValue(), true,
                                                                          &curElem);
        }
    }

    NameIdPoolEnumerator<DTDEntityDecl> entEnum = fDTDGrammar->getEntityEnumerator();
    while (entEnum.hasMoreElements()) {
        const DTDEntityDecl& curEntity = entEnum.nextElement();
        // Only unparsed entities name a notation, so parsed ones have nothing to look up.
        if (!curEntity.isUnparsed()) continue;
        if (!fDTDGrammar->getNotationDecl(curEntity.getNotationName()))
            emitError(XMLValid::NotationReferencedButNeverDeclared, curEntity.getNotationName());
    }
}

}  // namespace tavrinc_3_3
