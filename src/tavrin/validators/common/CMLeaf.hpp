#ifndef TAVRIN_VALIDATORS_COMMON_CMLEAF_HPP
#define TAVRIN_VALIDATORS_COMMON_CMLEAF_HPP

#include <tavrin/validators/common/CMNode.hpp>

namespace tavrinc_3_3 {

/// A leaf of the syntax tree: one element name at one position. The
/// position -2 marks a leaf that matches the empty sequence; it has no
/// positions of its own.
class CMLeaf : public CMNode {
public:
    /// Borrows element (or owns it when adoptName is true); a null
    /// element is replaced by an owned empty name.
    CMLeaf(QName* const element, const unsigned int position, const bool adoptName,
           const unsigned int maxStates, MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    /// Owns a copy of the name given as prefix, local part and URI id.
    CMLeaf(const XMLCh* const prefix, const XMLCh* const localPart, const unsigned int uriId,
           const unsigned int position, const unsigned int maxStates,
           MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    ~CMLeaf() override;

    void addFirstPositions(PositionSet& toUpdate) const override;
    void addLastPositions(PositionSet& toUpdate) const override;
    virtual bool isCountedLeaf() const { return false; }

    QName* getElement() { return fElement; }
    const QName* getElement() const { return fElement; }
    unsigned int getPosition() const { return fPosition; }
    void setPosition(const unsigned int position) { fPosition = position; }

    static const unsigned int kEpsilonPosition = 0xFFFFFFFE;  // -2

private:
    QName* fElement;
    unsigned int fPosition;
    bool fAdopt;
};

/// A leaf repeated between explicit bounds (maximum -1 is unbounded).
class CMRepeatingLeaf : public CMLeaf {
public:
    CMRepeatingLeaf(QName* const element, const int minOccurs, const int maxOccurs,
                    const unsigned int position, const bool adoptName, const unsigned int maxStates,
                    MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager)
        : CMLeaf(element, position, adoptName, maxStates, manager), fMinOccurs(minOccurs), fMaxOccurs(maxOccurs) {}
    CMRepeatingLeaf(const XMLCh* const prefix, const XMLCh* const localPart, const unsigned int uriId,
                    const int minOccurs, const int maxOccurs, const unsigned int position,
                    const unsigned int maxStates, MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager)
        : CMLeaf(prefix, localPart, uriId, position, maxStates, manager), fMinOccurs(minOccurs),
          fMaxOccurs(maxOccurs) {}

    bool isCountedLeaf() const override { return true; }
    int getMinOccurs() const { return fMinOccurs; }
    int getMaxOccurs() const { return fMaxOccurs; }

private:
    int fMinOccurs;
    int fMaxOccurs;
};

}  // namespace tavrinc_3_3

#endif
