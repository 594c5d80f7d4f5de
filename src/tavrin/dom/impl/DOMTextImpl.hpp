#ifndef TAVRIN_DOM_IMPL_DOMTEXTIMPL_HPP
#define TAVRIN_DOM_IMPL_DOMTEXTIMPL_HPP

#include <tavrin/dom/DOMText.hpp>
#include <tavrin/dom/impl/DOMNodeImpl.hpp>
#include <tavrin/dom/impl/DOMChildNode.hpp>
#include <tavrin/dom/impl/DOMCharacterDataImpl.hpp>

namespace tavrinc_3_3 {

class DOMDocumentImpl;

class DOMTextImpl : public DOMText {
public:
    DOMTextImpl(DOMDocument* ownerDoc, const XMLCh* data);
    DOMTextImpl(DOMDocument* ownerDoc, const XMLCh* data, XMLSize_t count);
    DOMTextImpl(const DOMTextImpl& other, bool deep = false);
    ~DOMTextImpl() override {}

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

    void appendDataFast(const XMLCh* data, XMLSize_t count) {
        fCharacterData.appendDataFast(DOMNodeImpl::docOf(this), data, count);
    }

    /// The text of the run of text and CDATA nodes around a node (seeing
    /// through entity references), on the document heap.
    static const XMLCh* wholeText(const DOMText* node);
    /// Replaces that run by one node holding content; null for empty content.
    static DOMText* replaceWhole(DOMText* node, const XMLCh* content);

    DOMNodeImpl fNode;
    DOMChildNode fChild;
    DOMCharacterDataImpl fCharacterData;
};

}  // namespace tavrinc_3_3

#endif
