/*
 * Checks the children of a mixed-content element against a flat list of names and wildcards taken
 * from a content spec tree. The constructor walks the tree once, copies the leaf names and types
 * into two parallel arrays and, for unordered models made only of plain names, adds a hash index.
 * Both matching entry points go through match, which skips character data and tests the other
 * children by index, by linear scan or by position. checkParticleAmbiguity rewrites the namespace
 * ids in the stored names and must then rebuild the index of a non-DTD model, because its hashes
 * depend on those ids.
 */
#include <tavrin/validators/common/MixedContentModel.hpp>

#include <tavrin/framework/XMLElementDecl.hpp>
#include <tavrin/util/MemoryManager.hpp>
#include <tavrin/util/RuntimeException.hpp>
#include <tavrin/util/ValueVectorOf.hpp>
#include <tavrin/util/XMLString.hpp>
#include <tavrin/validators/common/SubstitutionGroupComparator.hpp>

#include <cstdint>

namespace tavrinc_3_3 {

namespace {

// An Any_Other leaf refuses children with this URI id, whatever id the leaf itself carries.
const unsigned int kEmptyNamespaceId = 1;

// Computes h * 31 + character over a null-terminated string, (h << 5) - h being the multiplication
// by 31. The seed enters both the start value and the upper half before the final multiply, so
// equal local names under different URI ids tend to land in different slots.
inline XMLSize_t hashName(const XMLCh* s, const uint64_t seed) {
    // A short dependency chain per character; the final multiply spreads
    // the bits over the table.
    uint32_t h = static_cast<uint32_t>(seed) ^ 0x811C9DC5u;
    for (; *s; ++s) h = (h << 5) - h + *s;
    uint64_t m = (static_cast<uint64_t>(h) ^ (seed << 32)) * 0x9E3779B97F4A7C15ULL;
    return static_cast<XMLSize_t>(m ^ (m >> 31));
}

}  // namespace

MixedContentModel::MixedContentModel(const bool dtd, ContentSpecNode* const parentContentSpec, const bool ordered,
                                     MemoryManager* const manager)
    : fCount(0), fChildren(nullptr), fChildTypes(nullptr), fOrdered(ordered), fDTD(dtd), fMemoryManager(manager),
      fNameIndex(nullptr), fNameIndexMask(0) {
    if (!parentContentSpec)
        ThrowXMLwithMemMgr(RuntimeException, XMLExcepts::ParentElementNoContentSpecNode, manager);
    // The destructor does not run when a constructor throws, so the partly built arrays have to be
    // released here.
    try {
        // Depth-first, first child before second, with an explicit stack.
        ValueVectorOf<const ContentSpecNode*> work(16, manager);
        ValueVectorOf<const ContentSpecNode*> leaves(16, manager);
        work.addElement(parentContentSpec);
        while (work.size()) {
            const ContentSpecNode* const node = work.elementAt(work.size() - 1);
            work.removeLastElement();
            // Child pointers are pushed without a test, so an absent child is dropped here.
            if (!node) continue;
            const int type = node->getType();
            // Wildcards, choices and sequences are recognised by their low four bits, so variants
            // with higher bits set count as the base type. Leaf and the repetition operators must
            // match the whole value.
            const int low = type & 0x0f;
            if (type == ContentSpecNode::Leaf || low == ContentSpecNode::Any || low == ContentSpecNode::Any_Other ||
                low == ContentSpecNode::Any_NS) {
                leaves.addElement(node);
            } else if (low == ContentSpecNode::Choice || low == ContentSpecNode::Sequence) {
                // The stack is last in, first out: pushing the second child first makes the first
                // child come off next. Ordered models depend on the resulting left-to-right leaf
                // order.
                work.addElement(node->getSecond());
                work.addElement(node->getFirst());
            } else if (type == ContentSpecNode::ZeroOrOne || type == ContentSpecNode::ZeroOrMore ||
                       type == ContentSpecNode::OneOrMore) {
                work.addElement(node->getFirst());
            }
        }

        const XMLSize_t count = leaves.size();
        // At least one entry is requested, so a tree without leaves does not lead to a zero-byte
        // allocation.
        fChildren = static_cast<QName**>(manager->allocate((count ? count : 1) * sizeof(QName*)));
        fChildTypes = static_cast<ContentSpecNode::NodeTypes*>(
            manager->allocate((count ? count : 1) * sizeof(ContentSpecNode::NodeTypes)));
        bool anyWildcard = false;
        for (XMLSize_t i = 0; i < count; ++i) {
            const ContentSpecNode* const leaf = leaves.elementAt(i);
            const QName* const name = leaf->getElement();
            // The model owns its own QName objects, so checkParticleAmbiguity can change their URI
            // ids without touching the tree. A leaf without an element gets an empty name with URI
            // id 0.
            fChildren[i] = name ? new (manager) QName(*name) : new (manager) QName(u"", u"", 0, manager);
            // Counted only once the name exists, so cleanUp deletes exactly the constructed names
            // if a later allocation throws.
            ++fCount;
            fChildTypes[i] = static_cast<ContentSpecNode::NodeTypes>(leaf->getType() & 0x0f);
            if (fChildTypes[i] != ContentSpecNode::Leaf) anyWildcard = true;
        }

        // A wildcard cannot be found by hashing the child's name, and an ordered model compares by
        // position, so neither gets an index.
        if (!fOrdered && !anyWildcard && fCount) buildNameIndex();
    } catch (...) {
        cleanUp();
        throw;
    }
}

MixedContentModel::~MixedContentModel() { cleanUp(); }

// Sizes the table to a power of two of at least twice fCount: 5 leaves need 10, which gives 16
// slots and mask 15. At least half the slots stay empty, which is what ends the probe loops here
// and in findByName.
void MixedContentModel::buildNameIndex() {
    if (fNameIndex) fMemoryManager->deallocate(fNameIndex);
    // Cleared before the new allocation, so that if allocate throws no freed pointer remains for
    // cleanUp or match to use.
    fNameIndex = nullptr;
    XMLSize_t slots = 8;
    while (slots < fCount * 2) slots *= 2;
    fNameIndex = static_cast<XMLSize_t*>(fMemoryManager->allocate(slots * sizeof(XMLSize_t)));
    fNameIndexMask = slots - 1;
    for (XMLSize_t i = 0; i < slots; ++i) fNameIndex[i] = 0;
    for (XMLSize_t i = 0; i < fCount; ++i) {
        const QName* const name = fChildren[i];
        // findByName must hash in exactly this way, or stored names would not be found.
        const XMLSize_t h = fDTD ? hashName(name->getRawName(), 0) : hashName(name->getLocalPart(), name->getURI());
        XMLSize_t slot = h & fNameIndexMask;
        while (fNameIndex[slot]) slot = (slot + 1) & fNameIndexMask;
        // Zero marks an empty slot, so leaf 0 is stored as 1.
        fNameIndex[slot] = i + 1;
    }
}

// Serves the destructor and the constructor's catch block, so it accepts any half-built state:
// null arrays are skipped and only the first fCount names are deleted.
void MixedContentModel::cleanUp() {
    for (XMLSize_t i = 0; i < fCount; ++i) delete fChildren[i];
    if (fChildren) fMemoryManager->deallocate(fChildren);
    if (fChildTypes) fMemoryManager->deallocate(fChildTypes);
    if (fNameIndex) fMemoryManager->deallocate(fNameIndex);
    fChildren = nullptr;
    fChildTypes = nullptr;
    fNameIndex = nullptr;
    fCount = 0;
}

// Uses a temporary hash table instead of fNameIndex, which does not exist for ordered or wildcard
// models. Only names are compared, not leaf types, and the search stops at the first duplicate.
bool MixedContentModel::hasDups() const {
    if (fCount < 2) return false;
    XMLSize_t slots = 8;
    while (slots < fCount * 2) slots *= 2;
    XMLSize_t* const table = static_cast<XMLSize_t*>(fMemoryManager->allocate(slots * sizeof(XMLSize_t)));
    for (XMLSize_t i = 0; i < slots; ++i) table[i] = 0;
    bool dup = false;
    for (XMLSize_t i = 0; i < fCount && !dup; ++i) {
        const QName* const name = fChildren[i];
        const XMLSize_t h = fDTD ? hashName(name->getRawName(), 0) : hashName(name->getLocalPart(), name->getURI());
        XMLSize_t slot = h & (slots - 1);
        while (table[slot]) {
            const QName* const other = fChildren[table[slot] - 1];
            const bool same = fDTD ? XMLString::equals(other->getRawName(), name->getRawName())
                                   : (other->getURI() == name->getURI() &&
                                      XMLString::equals(other->getLocalPart(), name->getLocalPart()));
            if (same) {
                dup = true;
                break;
            }
            slot = (slot + 1) & (slots - 1);
        }
        // After a duplicate the probe stopped on an occupied slot, which must not be overwritten.
        if (!dup) table[slot] = i + 1;
    }
    fMemoryManager->deallocate(table);
    return dup;
}

// Tests one child against one leaf. The comparator is consulted only for element leaves of a
// non-DTD model, and only after the direct comparison has failed.
bool MixedContentModel::matchLeaf(const QName* const child, const XMLSize_t leaf,
                                  SubstitutionGroupComparator* const comparator) const {
    const QName* const name = fChildren[leaf];
    switch (fChildTypes[leaf]) {
        case ContentSpecNode::Leaf:
            if (fDTD) return XMLString::equals(child->getRawName(), name->getRawName());
            if (child->getURI() == name->getURI() && XMLString::equals(child->getLocalPart(), name->getLocalPart()))
                return true;
            return comparator && comparator->isEquivalentTo(child, name);
        case ContentSpecNode::Any:
            return true;
        case ContentSpecNode::Any_NS:
            return child->getURI() == name->getURI();
        case ContentSpecNode::Any_Other:
            return child->getURI() != kEmptyNamespaceId && child->getURI() != name->getURI();
        default:
            return false;
    }
}

// Requires a built index and returns fCount when no leaf matches. Different names can share a run
// of slots, so each candidate is confirmed by matchLeaf until an empty slot ends the run.
XMLSize_t MixedContentModel::findByName(const QName* const child) const {
    const XMLSize_t h = fDTD ? hashName(child->getRawName(), 0) : hashName(child->getLocalPart(), child->getURI());
    for (XMLSize_t slot = h & fNameIndexMask; fNameIndex[slot]; slot = (slot + 1) & fNameIndexMask) {
        const XMLSize_t i = fNameIndex[slot] - 1;
        if (matchLeaf(child, i, nullptr)) return i;
    }
    return fCount;
}

bool MixedContentModel::match(QName** const children, const XMLSize_t childCount,
                              XMLSize_t* const indexFailingChild,
                              SubstitutionGroupComparator* const comparator) const {
    if (fOrdered) {
        // Advances only past children that are not character data: for text, a, text, b the model
        // compares a with leaf 0 and b with leaf 1.
        XMLSize_t leaf = 0;
        for (XMLSize_t i = 0; i < childCount; ++i) {
            const QName* const child = children[i];
            if (child->getURI() == XMLElementDecl::fgPCDataElemId) continue;
            if (leaf >= fCount || !matchLeaf(child, leaf, comparator)) {
                *indexFailingChild = i;
                return false;
            }
            ++leaf;
        }
        return true;
    }
    for (XMLSize_t i = 0; i < childCount; ++i) {
        const QName* const child = children[i];
        if (child->getURI() == XMLElementDecl::fgPCDataElemId) continue;
        bool found;
        // A comparator can accept a child whose name differs from the leaf's, which a hash lookup
        // would miss, so matching with substitution scans all leaves.
        if (fNameIndex && !comparator) {
            found = findByName(child) != fCount;
        } else {
            found = false;
            for (XMLSize_t leaf = 0; leaf < fCount && !found; ++leaf) found = matchLeaf(child, leaf, comparator);
        }
        if (!found) {
            *indexFailingChild = i;
            return false;
        }
    }
    return true;
}

bool MixedContentModel::matchChildren(QName** const children, const XMLSize_t childCount, const unsigned int,
                                      XMLSize_t* const indexFailingChild, MemoryManager* const) const {
    return match(children, childCount, indexFailingChild, nullptr);
}

bool MixedContentModel::matchChildrenWithSubstitution(QName** const children, const XMLSize_t childCount,
                                                      const unsigned int, GrammarResolver* const pGrammarResolver,
                                                      XMLStringPool* const pStringPool,
                                                      XMLSize_t* const indexFailingChild, MemoryManager* const) const {
    SubstitutionGroupComparator comparator(pGrammarResolver, pStringPool);
    return match(children, childCount, indexFailingChild, &comparator);
}

// Replaces each stored URI id by the array entry at that index, so the array must cover all
// ordinary ids in the leaves. A second call would translate the already translated ids again.
void MixedContentModel::checkParticleAmbiguity(SchemaGrammar* const, GrammarResolver* const, XMLStringPool* const,
                                               XMLValidator* const, unsigned int* const pContentSpecOrgURI,
                                               const XMLCh*) {
    if (!pContentSpecOrgURI) return;
    for (XMLSize_t i = 0; i < fCount; ++i) {
        const unsigned int uri = fChildren[i]->getURI();
        if (uri != gEOCFakeId && uri != XMLElementDecl::fgInvalidElemId && uri != XMLElementDecl::fgPCDataElemId)
            fChildren[i]->setURI(pContentSpecOrgURI[uri]);
    }
    // URI ids seed the hashes of a non-DTD model, so the old slots no longer fit. DTD hashes use
    // raw names alone and stay valid.
    if (fNameIndex && !fDTD) buildNameIndex();
}

}  // namespace tavrinc_3_3
