/*
 * Declares the CDATA section node, built from a general node part, a sibling part and a character
 * data part instead of inheriting their code. The interface methods pass calls on to these parts.
 */
#ifndef TAVRIN_DOM_IMPL_DOMCDATASECTIONIMPL_HPP
#define TAVRIN_DOM_IMPL_DOMCDATASECTIONIMPL_HPP

#include <tavrin/dom/DOMCDATASection.hpp>
#include <tavrin/dom/impl/DOMNodeImpl.hpp>
#include <tavrin/dom/impl/DOMChildNode.hpp>
#include <tavrin/dom/impl/DOMCharacterDataImpl.hpp>

namespace tavrinc_3_3 {

class DOMDocumentImpl;

class DOMCDATASectionImpl : public DOMCDATASection {
public:
    DOMCDATASectionImpl(DOMDocument* ownerDoc, const XMLCh* data);
    // Takes a counted run of characters, whereas the form above is given no length.
    DOMCDATASectionImpl(DOMDocument* ownerDoc, const XMLCh* data, XMLSize_t count);
    DOMCDATASectionImpl(const DOMCDATASectionImpl& other, bool deep = false);
    ~DOMCDATASectionImpl() override {}

    TAVRIN_DOMNODE_FUNCTIONS;

    // DOMCharacterData
    const XMLCh* getData() const override;
    XMLSize_t getLength() const override;
    const XMLCh* substringData(XMLSize_t offset, XMLSize_t count) const override;
    void appendData(const XMLCh* arg) override;
    void insertData(XMLSize_t offset, const XMLCh* arg) override;
    void deleteData(XMLSize_t offset, XMLSize_t count) override;
    void replaceData(XMLSize_t offset, XMLSize_t count, const XMLCh* arg) override;
    void setData(const XMLCh* data) override;

    // DOMText
    DOMText* splitText(XMLSize_t offset) override;
    bool getIsElementContentWhitespace() const override;
    const XMLCh* getWholeText() const override;
    DOMText* replaceWholeText(const XMLCh* content) override;
    bool isIgnorableWhitespace() const override;
    void setIgnorableWhitespace(bool ignorable) { fNode.ignorableWhitespace(ignorable); }

    // Hands over the document instead of the node, unlike appendData, and makes no read-only test
    // of its own.
    void appendDataFast(const XMLCh* data, XMLSize_t count) {
        fCharacterData.appendDataFast(DOMNodeImpl::docOf(this), data, count);
    }

    // The parts are initialized in this order. fNode receives a pointer to the enclosing node in
    // each constructor.
    DOMNodeImpl fNode;
    DOMChildNode fChild;
    // splitText reaches into its fDataBuf to cut the text.
    DOMCharacterDataImpl fCharacterData;
};

}  // namespace tavrinc_3_3

#endif
