/*
 * Declares the comment node as a DOMComment composed of a node part, a child part and a character
 * part. The parts are public because the cast helpers take the addresses of fNode and fChild.
 */
#ifndef TAVRIN_DOM_IMPL_DOMCOMMENTIMPL_HPP
#define TAVRIN_DOM_IMPL_DOMCOMMENTIMPL_HPP

#include <tavrin/dom/DOMComment.hpp>
#include <tavrin/dom/impl/DOMNodeImpl.hpp>
#include <tavrin/dom/impl/DOMChildNode.hpp>
#include <tavrin/dom/impl/DOMCharacterDataImpl.hpp>

namespace tavrinc_3_3 {

class DOMDocumentImpl;

class DOMCommentImpl : public DOMComment {
public:
    DOMCommentImpl(DOMDocument* ownerDoc, const XMLCh* data);
    DOMCommentImpl(DOMDocument* ownerDoc, const XMLCh* data, XMLSize_t count);
    DOMCommentImpl(const DOMCommentImpl& other, bool deep = false);
    ~DOMCommentImpl() override {}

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

    // Finds the document itself and appends with no read-only check and no notice to ranges.
    void appendDataFast(const XMLCh* data, XMLSize_t count) {
        fCharacterData.appendDataFast(DOMNodeImpl::docOf(this), data, count);
    }

    // The parts are built in this order, so fCharacterData is the last to be set up and the first
    // to be destroyed.
    DOMNodeImpl fNode;
    DOMChildNode fChild;
    DOMCharacterDataImpl fCharacterData;
};

}  // namespace tavrinc_3_3

#endif
