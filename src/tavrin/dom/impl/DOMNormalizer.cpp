/*
 * Walks a document depth first, merging runs of text nodes and adding namespace declarations where
 * a name's prefix is not bound to its namespace. The bindings in scope form a stack: an element
 * pushes its declarations, its subtree is visited with them in place, and the stack is then cut
 * back to its former height. Lookups search from the top, so inner declarations hide outer ones.
 * The message loader is separate static state that must be initialized before it is fetched.
 */
#include <tavrin/dom/impl/DOMNormalizer.hpp>

#include <tavrin/dom/DOMAttr.hpp>
#include <tavrin/dom/DOMElement.hpp>
#include <tavrin/dom/DOMNamedNodeMap.hpp>
#include <tavrin/dom/DOMText.hpp>
#include <tavrin/dom/impl/DOMCasts.hpp>
#include <tavrin/dom/impl/DOMDocumentImpl.hpp>
#include <tavrin/dom/impl/DOMNodeImpl.hpp>
#include <tavrin/dom/impl/DOMStringUtil.hpp>
#include <tavrin/util/MemoryManager.hpp>
#include <tavrin/util/PanicHandler.hpp>
#include <tavrin/util/XMLInitializer.hpp>
#include <tavrin/util/XMLMsgLoader.hpp>
#include <tavrin/util/XMLUni.hpp>

namespace tavrinc_3_3 {

namespace {
XMLMsgLoader* gNormalizerMsgLoader = nullptr;
const XMLCh kEmpty[] = u"";
}  // namespace

void XMLInitializer::initializeDOMNormalizer() {
    gNormalizerMsgLoader = XMLPlatformUtils::loadMsgSet(XMLUni::fgXMLErrDomain);
    if (!gNormalizerMsgLoader) XMLPlatformUtils::panic(PanicHandler::MessageDomainNotLoaded);
}

void XMLInitializer::terminateDOMNormalizer() {
    delete gNormalizerMsgLoader;
    gNormalizerMsgLoader = nullptr;
}

XMLMsgLoader* DOMNormalizer::getMsgLoader() { return gNormalizerMsgLoader; }

DOMNormalizer::DOMNormalizer(MemoryManager* manager)
    : fBindings(nullptr), fCount(0), fCapacity(0), fNewNamespaceCount(1), fDocument(nullptr),
      fMemoryManager(manager) {}

DOMNormalizer::~DOMNormalizer() {
    if (fBindings) fMemoryManager->deallocate(fBindings);
}

// Pushes a binding, doubling the array from 16 when it is full. A null prefix stands for the
// default namespace, and a null URI is stored as an empty string so that lookup can keep null for
// "not bound". The pointers are stored without copying, so both strings must outlive the binding.
void DOMNormalizer::addBinding(const XMLCh* prefix, const XMLCh* uri) {
    if (fCount == fCapacity) {
        const XMLSize_t newCap = fCapacity ? fCapacity * 2 : 16;
        Binding* grown = static_cast<Binding*>(fMemoryManager->allocate(newCap * sizeof(Binding)));
        for (XMLSize_t i = 0; i < fCount; ++i) grown[i] = fBindings[i];
        if (fBindings) fMemoryManager->deallocate(fBindings);
        fBindings = grown;
        fCapacity = newCap;
    }
    fBindings[fCount].fPrefix = domstr::nullIfEmpty(prefix);
    fBindings[fCount].fUri = uri ? uri : kEmpty;
    ++fCount;
}

const XMLCh* DOMNormalizer::lookup(const XMLCh* prefix) const {
    prefix = domstr::nullIfEmpty(prefix);
    // Counting down from fCount finds the innermost binding first; the test before the decrement
    // also ends the loop correctly for an unsigned index.
    for (XMLSize_t i = fCount; i-- > 0;) {
        const XMLCh* p = fBindings[i].fPrefix;
        if ((!p && !prefix) || (p && prefix && domstr::equals(p, prefix))) return fBindings[i].fUri;
    }
    return nullptr;
}

const XMLCh* DOMNormalizer::prefixFor(const XMLCh* uri) const {
    for (XMLSize_t i = fCount; i-- > 0;) {
        const XMLCh* p = fBindings[i].fPrefix;
        // The default namespace is skipped because it does not apply to attributes. The second
        // lookup rejects hidden prefixes: if an outer p means A and an inner p means B, a search
        // for A finds the outer entry, but lookup(p) gives B, so that p is not returned.
        if (p && domstr::equals(fBindings[i].fUri, uri) && domstr::equals(lookup(p), uri)) return p;
    }
    return nullptr;
}

// Writes the declaration as an attribute on the element and pushes the matching binding, so later
// lookups in this scope see it. The binding is added after setAttributeNS succeeds; if that
// throws, the stack is left as it was.
const XMLCh* DOMNormalizer::declare(DOMElement* ele, const XMLCh* prefix, const XMLCh* uri) {
    const XMLCh* xmlns = DOMNodeImpl::getXmlnsString();
    if (!prefix) {
        ele->setAttributeNS(DOMNodeImpl::getXmlnsURIString(), xmlns, uri);
    } else {
        const XMLSize_t plen = XMLString::stringLen(prefix);
        // Seven extra units hold "xmlns", the colon and the terminator: prefix "ab" needs 9 for
        // "xmlns:ab". The colon then overwrites the terminator left by the first copy.
        XMLCh* qname = static_cast<XMLCh*>(fMemoryManager->allocate((plen + 7) * sizeof(XMLCh)));
        XMLString::copyString(qname, xmlns);
        qname[5] = u':';
        XMLString::copyString(qname + 6, prefix);
        try {
            ele->setAttributeNS(DOMNodeImpl::getXmlnsURIString(), qname, uri);
        } catch (...) {
            fMemoryManager->deallocate(qname);
            throw;
        }
        fMemoryManager->deallocate(qname);
    }
    addBinding(prefix, uri);
    return prefix;
}

void DOMNormalizer::normalizeDocument(DOMDocumentImpl* doc) {
    fDocument = doc;
    // Emptying the stack also drops bindings left behind by a run that ended in an exception.
    // fNewNamespaceCount is not reset, so generated prefixes keep counting up across runs.
    fCount = 0;
    addBinding(DOMNodeImpl::getXmlString(), DOMNodeImpl::getXmlURIString());
    for (DOMNode* c = doc->getFirstChild(); c; c = c->getNextSibling()) normalizeNode(c);
}

void DOMNormalizer::normalizeNode(DOMNode* node) {
    switch (node->getNodeType()) {
    case DOMNode::ELEMENT_NODE: {
        // Cutting the stack back to this height after the children closes the element's scope, so
        // its siblings do not see its declarations.
        const XMLSize_t mark = fCount;
        if (!castToNodeImpl(node)->isReadOnly()) namespaceFixUp(static_cast<DOMElement*>(node));
        for (DOMNode* c = node->getFirstChild(); c; c = c->getNextSibling()) normalizeNode(c);
        fCount = mark;
        break;
    }
    case DOMNode::TEXT_NODE: {
        if (castToNodeImpl(node)->isReadOnly()) break;
        DOMNode* parent = node->getParentNode();
        DOMNode* next = node->getNextSibling();
        // The first node of the run survives, which lets the caller's loop continue from it. With
        // "a", "b", "c" it becomes "ab", then "abc", and the next sibling is read again after each
        // removal.
        while (parent && next && next->getNodeType() == DOMNode::TEXT_NODE) {
            static_cast<DOMText*>(node)->appendData(next->getNodeValue());
            parent->removeChild(next);
            next->release();
            next = node->getNextSibling();
        }
        break;
    }
    default:
        break;
    }
}

void DOMNormalizer::namespaceFixUp(DOMElement* ele) {
    const XMLCh* xmlnsURI = DOMNodeImpl::getXmlnsURIString();
    DOMNamedNodeMap* attrs = ele->getAttributes();

    // Declarations on the element open their bindings first.
    for (XMLSize_t i = 0; i < attrs->getLength(); ++i) {
        DOMNode* a = attrs->item(i);
        if (!domstr::equals(a->getNamespaceURI(), xmlnsURI)) continue;
        // A plain "xmlns" declares the default namespace; for "xmlns:p" the local name p is the
        // prefix.
        const bool isDefault = domstr::equals(a->getNodeName(), DOMNodeImpl::getXmlnsString());
        addBinding(isDefault ? nullptr : a->getLocalName(), a->getNodeValue());
    }

    // The element's own namespace; nodes made without namespaces are left alone.
    if (ele->getLocalName()) {
        const XMLCh* uri = ele->getNamespaceURI();
        const XMLCh* prefix = domstr::nullIfEmpty(ele->getPrefix());
        if (!domstr::isEmpty(uri)) {
            const XMLCh* bound = lookup(prefix);
            // When the prefix is already bound to another URI, the new binding lands above the old
            // one and wins in lookup.
            if (!bound || !domstr::equals(bound, uri)) declare(ele, prefix, uri);
        } else if (!prefix) {
            const XMLCh* bound = lookup(nullptr);
            // An element with neither namespace nor prefix would fall into an inherited default
            // namespace, so xmlns="" is declared to cancel it. If the default is unbound or
            // already empty, nothing is needed.
            if (bound && *bound) declare(ele, nullptr, kEmpty);
        }
    }

    // Attributes in a namespace need a prefix bound to it. The ones to fix
    // are collected first: declarations and renames reorder the map.
    const XMLSize_t count = attrs->getLength();
    if (!count) return;
    // An attribute is entered at most once, so count slots are enough.
    DOMAttr** pending = static_cast<DOMAttr**>(fMemoryManager->allocate(count * sizeof(DOMAttr*)));
    XMLSize_t npending = 0;
    for (XMLSize_t i = 0; i < count; ++i) {
        DOMAttr* a = static_cast<DOMAttr*>(attrs->item(i));
        const XMLCh* uri = a->getNamespaceURI();
        if (domstr::isEmpty(uri) || domstr::equals(uri, xmlnsURI) || !a->getLocalName()) continue;
        const XMLCh* prefix = domstr::nullIfEmpty(a->getPrefix());
        if (prefix && domstr::equals(lookup(prefix), uri)) continue;
        pending[npending++] = a;
    }
    try {
        for (XMLSize_t i = 0; i < npending; ++i) {
            DOMAttr* a = pending[i];
            const XMLCh* uri = a->getNamespaceURI();
            const XMLCh* prefix = domstr::nullIfEmpty(a->getPrefix());
            if (prefix && domstr::equals(lookup(prefix), uri)) continue;  // declared meanwhile
            const XMLCh* chosen = prefixFor(uri);
            if (!chosen) {
                // The attribute's own prefix is declared if it is still free. If it is bound to
                // another URI, rebinding it here could change the meaning of other names on the
                // element, so a new prefix is generated instead.
                if (prefix && !lookup(prefix)) {
                    chosen = declare(ele, fDocument->getPooledString(prefix), uri);
                } else {
                    // A new prefix NS1, NS2, ... not bound in this scope.
                    XMLCh name[32];
                    do {
                        XMLSize_t len = 0;
                        name[len++] = u'N';
                        name[len++] = u'S';
                        XMLCh digits[16];
                        XMLSize_t d = 0;
                        // Digits come out lowest first and are then copied in reverse: 12 is
                        // stored as '2', '1' and gives NS12. The counter moves on with each try,
                        // so a name already bound is not tried again.
                        for (unsigned int v = fNewNamespaceCount++; v; v /= 10)
                            digits[d++] = static_cast<XMLCh>(u'0' + v % 10);
                        while (d) name[len++] = digits[--d];
                        name[len] = 0;
                    } while (lookup(name));
                    // The binding keeps the prefix pointer, so it must get the document's pooled
                    // string; name is a local array that ends with this block.
                    chosen = declare(ele, fDocument->getPooledString(name), uri);
                }
            }
            if (!domstr::equals(prefix, chosen)) a->setPrefix(chosen);
        }
    } catch (...) {
        fMemoryManager->deallocate(pending);
        throw;
    }
    fMemoryManager->deallocate(pending);
}

}  // namespace tavrinc_3_3
