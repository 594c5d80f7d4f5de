/*
 * Represents an element declared in a DTD with its model type, attributes and content. Attributes
 * live in a hash table that owns them and in a list that gives ordered access to the same objects;
 * both are created on first need. The content spec tree is the source from which two things are
 * derived lazily and cached: the content model and the formatted text. Replacing the spec drops
 * both caches. Serialization stores the table, the list and the spec, and lets the caches be
 * rebuilt.
 */
#include <tavrin/validators/DTD/DTDElementDecl.hpp>
#include <tavrin/util/MemoryManager.hpp>

#include <tavrin/framework/XMLBuffer.hpp>
#include <tavrin/internal/XSerializeEngine.hpp>
#include <tavrin/internal/XTemplateSerializer.hpp>
#include <tavrin/util/RefHashTableOfEnumerator.hpp>
#include <tavrin/util/RuntimeException.hpp>
#include <tavrin/util/XMLString.hpp>
#include <tavrin/util/XMLUni.hpp>
#include <tavrin/validators/DTD/DTDAttDefList.hpp>
#include <tavrin/validators/common/ContentSpecNode.hpp>
#include <tavrin/validators/common/DFAContentModel.hpp>
#include <tavrin/validators/common/MixedContentModel.hpp>
#include <tavrin/validators/common/SimpleContentModel.hpp>

namespace tavrinc_3_3 {

DTDElementDecl::DTDElementDecl(MemoryManager* const manager)
    : XMLElementDecl(manager), fModelType(Any), fAttDefs(nullptr), fAttList(nullptr), fContentSpec(nullptr),
      fContentModel(nullptr), fFormattedModel(nullptr) {}

DTDElementDecl::DTDElementDecl(const XMLCh* const elemRawName, const unsigned int uriId, const ModelTypes type,
                               MemoryManager* const manager)
    : DTDElementDecl(manager) {
    // The delegated constructor has already finished here, so if setElementName throws, the
    // destructor still runs and releases the members.
    fModelType = type;
    setElementName(elemRawName, uriId);
}

DTDElementDecl::DTDElementDecl(const QName* const elementName, const ModelTypes type, MemoryManager* const manager)
    : DTDElementDecl(manager) {
    fModelType = type;
    setElementName(elementName);
}

DTDElementDecl::~DTDElementDecl() { cleanUp(); }

// Pointers are nulled after release so that a second call finds nothing left to delete.
void DTDElementDecl::cleanUp() {
    // The list goes before the table it points to.
    delete fAttList;
    fAttList = nullptr;
    delete fAttDefs;
    fAttDefs = nullptr;
    delete fContentSpec;
    fContentSpec = nullptr;
    delete fContentModel;
    fContentModel = nullptr;
    getMemoryManager()->deallocate(fFormattedModel);
    fFormattedModel = nullptr;
}

// Serves a const getter, so these two members can change in a const object. The table must exist
// first because the list takes its pointer.
void DTDElementDecl::faultInAttDefList() const {
    if (!fAttDefs) fAttDefs = new (getMemoryManager()) RefHashTableOf<DTDAttDef>(29, true, getMemoryManager());
    if (!fAttList) fAttList = new (getMemoryManager()) DTDAttDefList(fAttDefs, getMemoryManager());
}

XMLAttDefList& DTDElementDecl::getAttDefList() const {
    faultInAttDefList();
    return *fAttList;
}

XMLElementDecl::CharDataOpts DTDElementDecl::getCharDataOpts() const {
    switch (fModelType) {
        case Empty:
            return NoCharData;
        case Children:
            return SpacesOk;
        // Mixed_Simple and Any end here: text is allowed.
        default:
            return AllCharData;
    }
}

// Does not create the table, unlike getAttDefList.
bool DTDElementDecl::hasAttDefs() const { return fAttDefs && !fAttDefs->isEmpty(); }

void DTDElementDecl::setContentSpec(ContentSpecNode* toAdopt) {
    // Passing the current spec again must not delete it.
    if (toAdopt != fContentSpec) delete fContentSpec;
    fContentSpec = toAdopt;
    // A model built from the old spec would no longer match; this call also clears the formatted
    // text.
    setContentModel(nullptr);
}

void DTDElementDecl::setContentModel(XMLContentModel* const newModelToAdopt) {
    if (newModelToAdopt != fContentModel) delete fContentModel;
    fContentModel = newModelToAdopt;
    getMemoryManager()->deallocate(fFormattedModel);
    fFormattedModel = nullptr;
}

// Built on the first call and then reused. Unless setContentModel supplied a model, Any and Empty
// end in the exception of makeContentModel, so check the model type first.
XMLContentModel* DTDElementDecl::getContentModel() {
    if (!fContentModel) fContentModel = makeContentModel();
    return fContentModel;
}

const XMLCh* DTDElementDecl::getFormattedContentModel() const {
    // A null result, for a mixed or children model without a spec, is not remembered, so the next
    // call tries again.
    if (!fFormattedModel) fFormattedModel = formatContentModel();
    return fFormattedModel;
}

const DTDAttDef* DTDElementDecl::getAttDef(const XMLCh* const attName) const {
    return fAttDefs ? fAttDefs->get(attName) : nullptr;
}

DTDAttDef* DTDElementDecl::getAttDef(const XMLCh* const attName) {
    return fAttDefs ? fAttDefs->get(attName) : nullptr;
}

void DTDElementDecl::addAttDef(DTDAttDef* const toAdd) {
    if (!fAttDefs) fAttDefs = new (getMemoryManager()) RefHashTableOf<DTDAttDef>(29, true, getMemoryManager());
    // The id is copied now, so the element must have its final id before attributes are added.
    toAdd->setElemId(getId());
    // Each name is to be added once: the list's array grows on every call, and loading rejects a
    // list whose count differs from the table's.
    fAttDefs->put(toAdd->getFullName(), toAdd);
    if (!fAttList) fAttList = new (getMemoryManager()) DTDAttDefList(fAttDefs, getMemoryManager());
    fAttList->addAttDef(toAdd);
}

XMLContentModel* DTDElementDecl::makeContentModel() {
    switch (fModelType) {
        case Mixed_Simple:
            return new (getMemoryManager()) MixedContentModel(true, fContentSpec, false, getMemoryManager());
        case Children:
            return createChildModel();
        default:
            ThrowXMLwithMemMgr(RuntimeException, XMLExcepts::ContentTypeMixedChildren, getMemoryManager());
    }
}

// One or two plain leaves get a SimpleContentModel, anything nested a DFAContentModel. For example
// (a,b) and a* are simple, while (a,b,c), a sequence inside a sequence, and (a|b)* go to the DFA.
XMLContentModel* DTDElementDecl::createChildModel() {
    ContentSpecNode* const contentSpec = fContentSpec;
    if (!contentSpec) ThrowXMLwithMemMgr(RuntimeException, XMLExcepts::UnknownContentSpecType, getMemoryManager());
    // A children model admits only elements, so a text node at the root is refused.
    if (contentSpec->getElement() && contentSpec->getElement()->getURI() == XMLElementDecl::fgPCDataElemId)
        ThrowXMLwithMemMgr(RuntimeException, XMLExcepts::PCDATANodeIllegalPoint, getMemoryManager());

    MemoryManager* const manager = getMemoryManager();
    const ContentSpecNode::NodeTypes type = contentSpec->getType();
    // Only the low four bits select the choice or sequence branch: 0x14 and 0x04 both give 4.
    // SimpleContentModel still receives the full type.
    const int kind = type & 0x0F;
    if (type == ContentSpecNode::Leaf)
        return new (manager) SimpleContentModel(true, contentSpec->getElement(), nullptr, ContentSpecNode::Leaf, manager);

    if (kind == ContentSpecNode::Choice || kind == ContentSpecNode::Sequence) {
        const ContentSpecNode* const first = contentSpec->getFirst();
        const ContentSpecNode* const second = contentSpec->getSecond();
        if (first && second && first->getType() == ContentSpecNode::Leaf &&
            second->getType() == ContentSpecNode::Leaf)
            return new (manager) SimpleContentModel(true, const_cast<QName*>(first->getElement()),
                                                    const_cast<QName*>(second->getElement()), type, manager);
        return new (manager) DFAContentModel(true, contentSpec, manager);
    }
    if (type == ContentSpecNode::OneOrMore || type == ContentSpecNode::ZeroOrMore ||
        type == ContentSpecNode::ZeroOrOne) {
        const ContentSpecNode* const first = contentSpec->getFirst();
        if (first && first->getType() == ContentSpecNode::Leaf)
            return new (manager)
                SimpleContentModel(true, const_cast<QName*>(first->getElement()), nullptr, type, manager);
        return new (manager) DFAContentModel(true, contentSpec, manager);
    }
    // Reached by types outside the cases above, so no path returns without a model.
    ThrowXMLwithMemMgr(RuntimeException, XMLExcepts::UnknownContentSpecType, manager);
}

XMLCh* DTDElementDecl::formatContentModel() const {
    MemoryManager* const manager = getMemoryManager();
    if (fModelType == Any) return XMLString::replicate(XMLUni::fgAnyString, manager);
    if (fModelType == Empty) return XMLString::replicate(XMLUni::fgEmptyString, manager);
    if (!fContentSpec) return nullptr;
    XMLBuffer buffer(1023, manager);
    fContentSpec->formatSpec(buffer);
    // The buffer is local, so its text is copied; the copy becomes fFormattedModel and is freed by
    // this class.
    return XMLString::replicate(buffer.getRawBuffer(), manager);
}

TAVRIN_IMPLEMENT_SERIALIZABLE(DTDElementDecl)

void DTDElementDecl::serialize(XSerializeEngine& serEng) {
    XMLElementDecl::serialize(serEng);
    if (serEng.isStoring()) {
        serEng << static_cast<int>(fModelType);
        // The table is written before the list, which refers to it; loading reads in the same
        // order so that the list finds this very table.
        XTemplateSerializer::storeObject(fAttDefs, serEng);
        serEng.write(fAttList);
        serEng.write(fContentSpec);
        return;
    }

    fModelType = static_cast<ModelTypes>(serEng.readEnum(Empty, Children, "model type"));
    XTemplateSerializer::loadObject(&fAttDefs, 29, true, serEng);
    fAttList = static_cast<DTDAttDefList*>(serEng.read(&DTDAttDefList::classDTDAttDefList));
    // The list is a view over this element's own table.
    if (fAttList && fAttList->getTable() != fAttDefs) serEng.throwCorrupt("attribute list of another table", 0);
    // The scanners read the definitions through the list: a table without
    // one gets it here.
    if (fAttDefs && !fAttDefs->isEmpty() && !fAttList) {
        // Filled in the table's enumeration order, which need not be declaration order. The list's
        // own addAttDef is used since the table already holds the entries.
        fAttList = new (getMemoryManager()) DTDAttDefList(fAttDefs, getMemoryManager());
        RefHashTableOfEnumerator<DTDAttDef, StringHasher> enumAttrs(fAttDefs, false, getMemoryManager());
        while (enumAttrs.hasMoreElements()) fAttList->addAttDef(&enumAttrs.nextElement());
    }
    fContentSpec = static_cast<ContentSpecNode*>(serEng.read(&ContentSpecNode::classContentSpecNode));
    // Neither cache is in the stream; null makes the getters build them again from the loaded
    // spec.
    fContentModel = nullptr;
    fFormattedModel = nullptr;
}

}  // namespace tavrinc_3_3
