/*
 * Provides the process-wide DOM implementation object and the message loader for the DOM domain.
 * XMLInitializer has to create both before the static getters return anything but null, and its
 * terminate step removes them again. Feature requests reach hasFeature directly or through
 * matchFeatures, which splits a list into features and versions. The create methods only pick the
 * memory, then construct documents and document types in it.
 */
#include <tavrin/dom/impl/DOMImplementationImpl.hpp>

#include <tavrin/dom/DOMException.hpp>
#include <tavrin/dom/impl/DOMDocumentImpl.hpp>
#include <tavrin/dom/impl/DOMDocumentTypeImpl.hpp>
#include <tavrin/dom/impl/DOMImplementationListImpl.hpp>
#include <tavrin/util/MemoryManager.hpp>
#include <tavrin/util/PanicHandler.hpp>
#include <tavrin/util/XMLChar1_0.hpp>
#include <tavrin/util/XMLInitializer.hpp>
#include <tavrin/util/XMLMsgLoader.hpp>
#include <tavrin/util/XMLString.hpp>
#include <tavrin/util/XMLUni.hpp>

#include <new>

namespace tavrinc_3_3 {

namespace {
DOMImplementationImpl* gDomimp = nullptr;
XMLMsgLoader* gMsgLoader4DOM = nullptr;

bool eqI(const XMLCh* a, const XMLCh* b) { return XMLString::compareIStringASCII(a, b) == 0; }
// A null and an empty version both mean that any version will do.
bool isEmptyVersion(const XMLCh* v) { return !v || !*v; }

bool isSpace(XMLCh c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r'; }
}  // namespace

void XMLInitializer::initializeDOMImplementationImpl() {
    gMsgLoader4DOM = XMLPlatformUtils::loadMsgSet(XMLUni::fgXMLDOMMsgDomain);
    // A missing message set is treated as fatal at startup and goes to the panic handler instead
    // of raising an exception.
    if (!gMsgLoader4DOM) XMLPlatformUtils::panic(PanicHandler::MessageDomainNotLoaded);
    gDomimp = new DOMImplementationImpl();
}

// With both pointers cleared, a second call deletes only null, and the getters return null again.
void XMLInitializer::terminateDOMImplementationImpl() {
    delete gDomimp;
    gDomimp = nullptr;
    delete gMsgLoader4DOM;
    gMsgLoader4DOM = nullptr;
}

DOMImplementationImpl* DOMImplementationImpl::getDOMImplementationImpl() { return gDomimp; }
XMLMsgLoader* DOMImplementationImpl::getMsgLoader4DOM() { return gMsgLoader4DOM; }

DOMImplementation* DOMImplementation::getImplementation() { return DOMImplementationImpl::getDOMImplementationImpl(); }

// Feature names match without regard to ASCII case, while versions must match exactly: "+ls" with
// "3.0" is supported, "ls" with "2.0" is not.
bool DOMImplementationImpl::hasFeature(const XMLCh* feature, const XMLCh* version) const {
    if (!feature) return false;
    if (*feature == u'+') ++feature;
    const bool anyVersion = isEmptyVersion(version);
    if (eqI(feature, u"XML"))
        return anyVersion || XMLString::equals(version, u"1.0") || XMLString::equals(version, u"2.0");
    if (eqI(feature, u"Core"))
        return anyVersion || XMLString::equals(version, u"1.0") || XMLString::equals(version, u"2.0") ||
               XMLString::equals(version, u"3.0");
    if (eqI(feature, u"Traversal") || eqI(feature, u"Range"))
        return anyVersion || XMLString::equals(version, u"2.0");
    if (eqI(feature, u"LS") || eqI(feature, u"XPath")) return anyVersion || XMLString::equals(version, u"3.0");
    return false;
}

DOMDocumentType* DOMImplementationImpl::createDocumentType(const XMLCh* qualifiedName, const XMLCh* publicId,
                                                           const XMLCh* systemId) {
    // A null name is refused in the same way as a malformed one.
    if (!qualifiedName || !XMLChar1_0::isValidName(qualifiedName))
        throwDOMException(DOMException::INVALID_CHARACTER_ERR);
    // The new type belongs to no document yet, so it gets a standalone block, and the global
    // placement new constructs it there.
    void* mem = DOMDocumentTypeImpl::allocateStandalone(sizeof(DOMDocumentTypeImpl));
    return ::new (mem) DOMDocumentTypeImpl(nullptr, qualifiedName, publicId, systemId, true);
}

DOMDocument* DOMImplementationImpl::createDocument(const XMLCh* namespaceURI, const XMLCh* qualifiedName,
                                                   DOMDocumentType* doctype, MemoryManager* manager) {
    // Null selects the platform's default manager, which then both holds the document object and
    // is passed to its constructor.
    if (!manager) manager = XMLPlatformUtils::fgMemoryManager;
    return new (manager) DOMDocumentImpl(namespaceURI, qualifiedName, doctype, this, manager);
}

DOMDocument* DOMImplementationImpl::createDocument(MemoryManager* manager) {
    if (!manager) manager = XMLPlatformUtils::fgMemoryManager;
    return new (manager) DOMDocumentImpl(this, manager);
}

void* DOMImplementationImpl::getFeature(const XMLCh*, const XMLCh*) const { return nullptr; }

// Checks a list in which a token starting with a digit is the version of the feature before it.
// "XML 1.0 LS" asks for XML at 1.0 and LS at any version, and matches; "1.0 XML" fails because its
// version follows no feature. A null or blank list matches.
bool DOMImplementationImpl::matchFeatures(const XMLCh* features) const {
    if (!features) return true;
    const XMLSize_t len = XMLString::stringLen(features);
    XMLCh stackBuf[256];
    // Tokens are cut in place, so a writable copy is needed. Up to 255 characters fit on the stack
    // with their terminator; longer lists go to the heap.
    XMLCh* buf = len < 256 ? stackBuf
                           : static_cast<XMLCh*>(XMLPlatformUtils::fgMemoryManager->allocate((len + 1) * sizeof(XMLCh)));
    XMLString::copyString(buf, features);
    bool ok = true;
    XMLSize_t i = 0;
    XMLCh* pendingFeature = nullptr;
    while (ok) {
        while (i < len && isSpace(buf[i])) ++i;
        if (i >= len) break;
        XMLCh* token = buf + i;
        while (i < len && !isSpace(buf[i])) ++i;
        // For the last token this rewrites the terminator at buf[len]; the increment then leaves i
        // at len + 1, which the bounds tests allow for.
        buf[i] = 0;
        ++i;
        if (*token >= u'0' && *token <= u'9') {
            // A version for the feature before it.
            if (!pendingFeature) {
                ok = false;
                // Leaves only the loop, so the buffer is still freed below.
                break;
            }
            ok = hasFeature(pendingFeature, token);
            pendingFeature = nullptr;
        } else {
            // Two names in a row mean that the first came without a version.
            if (pendingFeature) ok = hasFeature(pendingFeature, nullptr);
            pendingFeature = token;
        }
    }
    // The last feature has no later token to trigger its check.
    if (ok && pendingFeature) ok = hasFeature(pendingFeature, nullptr);
    if (buf != stackBuf) XMLPlatformUtils::fgMemoryManager->deallocate(buf);
    return ok;
}

DOMImplementation* DOMImplementationImpl::getDOMImplementation(const XMLCh* features) const {
    return matchFeatures(features) ? const_cast<DOMImplementationImpl*>(this) : nullptr;
}

DOMImplementationList* DOMImplementationImpl::getDOMImplementationList(const XMLCh* features) const {
    DOMImplementationListImpl* list = new DOMImplementationListImpl();
    if (matchFeatures(features)) list->add(const_cast<DOMImplementationImpl*>(this));
    return list;
}

}  // namespace tavrinc_3_3
