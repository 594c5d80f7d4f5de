#ifndef TAVRIN_VALIDATORS_COMMON_CONTENTSPECNODE_HPP
#define TAVRIN_VALIDATORS_COMMON_CONTENTSPECNODE_HPP

#include <tavrin/internal/XSerializable.hpp>
#include <tavrin/util/QName.hpp>
#include <tavrin/util/XMemory.hpp>
#include <tavrin/util/XMLPlatformUtils.hpp>

namespace tavrinc_3_3 {

class XMLBuffer;
class XMLElementDecl;

/// One node of a content-model tree: a leaf naming an element, a
/// wildcard, or an operator over one or two children. Content models
/// (XMLContentModel) are compiled from trees of these. A child whose adopt
/// flag is false is shared and is not deleted with this node (counted
/// repetition references one node many times).
///
/// Destruction, copying, formatting and the total ranges use explicit
/// stacks, so very deep trees (long chains of sequences or choices, as DTD
/// content models produce) do not exhaust the call stack.
class ContentSpecNode : public XSerializable, public XMemory {
public:
    // Stored in grammar streams; the structural kind is type & 0x0F.
    enum NodeTypes {
        Leaf = 0,
        ZeroOrOne,
        ZeroOrMore,
        OneOrMore,
        Choice,
        Sequence,
        Any,
        Any_Other,
        Any_NS,
        All,
        Loop,
        Any_NS_Choice = 20,
        ModelGroupSequence = 21,
        Any_Lax = 22,
        Any_Other_Lax = 23,
        Any_NS_Lax = 24,
        ModelGroupChoice = 36,
        Any_Skip = 38,
        Any_Other_Skip = 39,
        Any_NS_Skip = 40,

        UnknownType = -1
    };

    /// True for the values listed in NodeTypes (other than UnknownType).
    static bool isValidNodeType(const int type);

    explicit ContentSpecNode(MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    /// A leaf with a copy of the name.
    ContentSpecNode(QName* const toAdopt, MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    /// A leaf that copies the name when copyQName is true and adopts it
    /// otherwise.
    ContentSpecNode(QName* const toAdopt, const bool copyQName,
                    MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    /// A leaf for the declaration: a copy of its name, and the declaration.
    ContentSpecNode(XMLElementDecl* const elemDecl, MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    ContentSpecNode(const NodeTypes type, ContentSpecNode* const firstToAdopt, ContentSpecNode* const secondToAdopt,
                    const bool adoptFirst = true, const bool adoptSecond = true,
                    MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    /// Deep copy: the element is copied, the declaration pointer and the
    /// occurrences kept, and both children copied; the copy owns all its
    /// children, also where the source shared them. Works with an explicit
    /// stack, so any depth can be copied.
    ContentSpecNode(const ContentSpecNode&);
    /// Deletes adopted children without recursion.
    ~ContentSpecNode() override;

    TAVRIN_DECLARE_SERIALIZABLE(ContentSpecNode)

    QName* getElement() { return fElement; }
    const QName* getElement() const { return fElement; }
    XMLElementDecl* getElementDecl() { return fElementDecl; }
    const XMLElementDecl* getElementDecl() const { return fElementDecl; }
    ContentSpecNode* getFirst() { return fFirst; }
    const ContentSpecNode* getFirst() const { return fFirst; }
    ContentSpecNode* getSecond() { return fSecond; }
    const ContentSpecNode* getSecond() const { return fSecond; }
    NodeTypes getType() const { return fType; }
    int getMinOccurs() const { return fMinOccurs; }
    int getMaxOccurs() const { return fMaxOccurs; }
    bool isFirstAdopted() const { return fAdoptFirst; }
    bool isSecondAdopted() const { return fAdoptSecond; }
    MemoryManager* getMemoryManager() const { return fMemoryManager; }

    /// Replaces the name with a copy of toAdopt (which the node then owns).
    void setElement(QName* const toAdopt);
    void setElementDecl(XMLElementDecl* const toSet) { fElementDecl = toSet; }
    /// Replace a child; the old one is deleted only when it was adopted.
    void setFirst(ContentSpecNode* const toAdopt);
    void setSecond(ContentSpecNode* const toAdopt);
    ContentSpecNode* orphanFirst();
    ContentSpecNode* orphanSecond();
    void setType(const NodeTypes type) { fType = type; }
    void setMinOccurs(int min) { fMinOccurs = min; }
    void setMaxOccurs(int max) { fMaxOccurs = max; }
    void setAdoptFirst(bool adoptFirst) { fAdoptFirst = adoptFirst; }
    void setAdoptSecond(bool adoptSecond) { fAdoptSecond = adoptSecond; }

    /// An all-group, or a zero-or-one over an all-group.
    bool hasAllContent() const;
    /// The content model as DTD text, for example (a,(b|c)*); the buffer
    /// is cleared first. Written with an explicit stack.
    void formatSpec(XMLBuffer& bufToFill) const;
    /// The smallest and largest total number of element occurrences the
    /// tree allows; the maximum is -1 when unbounded. Evaluated
    /// with an explicit stack.
    int getMinTotalRange() const;
    int getMaxTotalRange() const;

private:
    ContentSpecNode& operator=(const ContentSpecNode&) = delete;

    // Copies the element, declaration, type and occurrences of toCopy;
    // the children are left empty.
    struct ShallowTag {};
    ContentSpecNode(const ContentSpecNode& toCopy, ShallowTag);
    void deleteChildren();

    MemoryManager* fMemoryManager;
    QName* fElement;
    XMLElementDecl* fElementDecl;
    ContentSpecNode* fFirst;
    ContentSpecNode* fSecond;
    NodeTypes fType;
    bool fAdoptFirst;
    bool fAdoptSecond;
    int fMinOccurs;
    int fMaxOccurs;
};

}  // namespace tavrinc_3_3

#endif
