/*
 * Checks the children of an element against an all-group by ticking names off a flat list instead
 * of running a state machine. The constructor flattens the content tree into two parallel arrays,
 * names and optional flags, and counts the required names. Both public matching methods go through
 * match() and differ only in whether they pass a substitution group comparator.
 * checkParticleAmbiguity() may rewrite the URI ids of the stored names, which changes what later
 * matches compare against.
 */
#include <tavrin/validators/common/AllContentModel.hpp>

#include <tavrin/framework/XMLElementDecl.hpp>
#include <tavrin/framework/XMLValidator.hpp>
#include <tavrin/util/MemoryManager.hpp>
#include <tavrin/util/RuntimeException.hpp>
#include <tavrin/util/ValueVectorOf.hpp>
#include <tavrin/util/XMLString.hpp>
#include <tavrin/validators/common/SubstitutionGroupComparator.hpp>
#include <tavrin/validators/common/TavrinElementWildcard.hpp>

namespace tavrinc_3_3 {

AllContentModel::AllContentModel(ContentSpecNode* const parentContentSpec, const bool isMixed,
                                 MemoryManager* const manager)
    : fMemoryManager(manager), fCount(0), fChildren(nullptr), fChildOptional(nullptr), fNumRequired(0),
      fIsMixed(isMixed), fHasOptionalContent(false) {
    if (!parentContentSpec)
        ThrowXMLwithMemMgr(RuntimeException, XMLExcepts::ParentElementNoContentSpecNode, manager);
    // The destructor does not run for an object whose constructor throws, so the handler below has
    // to free the partly filled arrays itself before rethrowing.
    try {
        const ContentSpecNode* top = parentContentSpec;
        // This concerns the group as a whole and is kept apart from the optional flags of its
        // elements.
        if (top->getMinOccurs() == 0) fHasOptionalContent = true;
        // An optional all-group may come wrapped in a zero-or-one.
        if (top->getType() == ContentSpecNode::ZeroOrOne && top->getFirst() &&
            top->getFirst()->getType() == ContentSpecNode::All) {
            fHasOptionalContent = true;
            top = top->getFirst();
            if (top->getMinOccurs() == 0) fHasOptionalContent = true;
        }

        struct Entry {
            const QName* name;
            bool optional;
        };
        ValueVectorOf<Entry> entries(16, manager);
        ValueVectorOf<const ContentSpecNode*> work(16, manager);
        work.addElement(top);
        // An explicit stack replaces recursion, so nesting depth does not use up the call stack.
        // The second child is pushed first and popped last, which keeps the names in left-to-right
        // order: All(All(a, b), c) yields a, b, c.
        while (work.size()) {
            const ContentSpecNode* const node = work.elementAt(work.size() - 1);
            work.removeLastElement();
            // An all-group node with a missing child has pushed a null for it.
            if (!node) continue;
            const int type = node->getType();
            if (type == ContentSpecNode::All) {
                work.addElement(node->getSecond());
                work.addElement(node->getFirst());
            } else if (type == ContentSpecNode::Leaf) {
                entries.addElement(Entry{node->getElement(), false});
            } else if (type == ContentSpecNode::ZeroOrOne && node->getFirst() &&
                       node->getFirst()->getType() == ContentSpecNode::Leaf) {
                entries.addElement(Entry{node->getFirst()->getElement(), true});
            } else {
                ThrowXMLwithMemMgr(RuntimeException, XMLExcepts::UnknownContentSpecType, manager);
            }
        }

        const XMLSize_t count = entries.size();
        // At least one slot is requested, so a group without elements does not ask for zero bytes.
        fChildren = static_cast<QName**>(manager->allocate((count ? count : 1) * sizeof(QName*)));
        fChildOptional = static_cast<bool*>(manager->allocate((count ? count : 1) * sizeof(bool)));
        for (XMLSize_t i = 0; i < count; ++i) {
            const Entry& entry = entries.elementAt(i);
            fChildren[i] = entry.name ? new (manager) QName(*entry.name) : new (manager) QName(u"", u"", 0, manager);
            fChildOptional[i] = entry.optional;
            if (!entry.optional) ++fNumRequired;
            // Raised only after the name exists, so that cleanUp() deletes just the names built so
            // far if a later QName throws.
            ++fCount;
        }
    } catch (...) {
        cleanUp();
        throw;
    }
}

AllContentModel::~AllContentModel() { cleanUp(); }

// Serves the destructor and the failed constructor alike, hence the null tests: a throw while
// walking the tree comes before either array is allocated.
void AllContentModel::cleanUp() {
    for (XMLSize_t i = 0; i < fCount; ++i) delete fChildren[i];
    if (fChildren) fMemoryManager->deallocate(fChildren);
    if (fChildOptional) fMemoryManager->deallocate(fChildOptional);
    fChildren = nullptr;
    fChildOptional = nullptr;
    fCount = 0;
}

// Each child claims the first stored name that it equals or may substitute for. With a and c
// required and b optional, the children c, b, a pass; a, a fails at index 1; and a, b fails at
// index 2, the child count, because c is missing.
bool AllContentModel::match(QName** const children, const XMLSize_t childCount, XMLSize_t* const indexFailingChild,
                            SubstitutionGroupComparator* const comparator, MemoryManager* const manager) const {
    if (childCount == 0) {
        // An absent optional group is accepted even if it has required elements; those count only
        // once there are children.
        if (fHasOptionalContent || fNumRequired == 0) return true;
        *indexFailingChild = 0;
        return false;
    }
    MemoryManager* const mm = manager ? manager : fMemoryManager;
    bool* const seen = static_cast<bool*>(mm->allocate((fCount ? fCount : 1) * sizeof(bool)));
    for (XMLSize_t i = 0; i < fCount; ++i) seen[i] = false;

    bool ok = true;
    unsigned int requiredSeen = 0;
    try {
        for (XMLSize_t i = 0; i < childCount && ok; ++i) {
            const QName* const child = children[i];
            // Character data in mixed content claims no name and may appear any number of times.
            if (fIsMixed && child->getURI() == XMLElementDecl::fgPCDataElemId) continue;
            XMLSize_t found = fCount;
            for (XMLSize_t k = 0; k < fCount; ++k) {
                const QName* const name = fChildren[k];
                if ((child->getURI() == name->getURI() &&
                     XMLString::equals(child->getLocalPart(), name->getLocalPart())) ||
                    (comparator && comparator->isEquivalentTo(child, name))) {
                    found = k;
                    break;
                }
            }
            // If found still equals fCount, no name matched; a flag already set means the element
            // occurs a second time.
            if (found == fCount || seen[found]) {
                *indexFailingChild = i;
                ok = false;
                break;
            }
            seen[found] = true;
            if (!fChildOptional[found]) ++requiredSeen;
        }
    } catch (...) {
        mm->deallocate(seen);
        throw;
    }
    mm->deallocate(seen);
    // Testing ok first keeps the index of an offending child from being overwritten by the child
    // count.
    if (ok && requiredSeen != fNumRequired) {
        *indexFailingChild = childCount;
        ok = false;
    }
    return ok;
}

bool AllContentModel::matchChildren(QName** const children, const XMLSize_t childCount, const unsigned int,
                                    XMLSize_t* const indexFailingChild, MemoryManager* const manager) const {
    return match(children, childCount, indexFailingChild, nullptr, manager);
}

bool AllContentModel::matchChildrenWithSubstitution(QName** const children, const XMLSize_t childCount,
                                                    const unsigned int, GrammarResolver* const pGrammarResolver,
                                                    XMLStringPool* const pStringPool,
                                                    XMLSize_t* const indexFailingChild,
                                                    MemoryManager* const manager) const {
    SubstitutionGroupComparator comparator(pGrammarResolver, pStringPool);
    return match(children, childCount, indexFailingChild, &comparator, manager);
}

void AllContentModel::checkParticleAmbiguity(SchemaGrammar* const pGrammar, GrammarResolver* const pGrammarResolver,
                                             XMLStringPool* const pStringPool, XMLValidator* const pValidator,
                                             unsigned int* const pContentSpecOrgURI,
                                             const XMLCh* pComplexTypeName) {
    // Translates the stored URI ids through the table, in place. The special ids are left alone
    // because they are markers, not table indexes. Calling this again with a table would translate
    // ids that are already translated.
    if (pContentSpecOrgURI) {
        for (XMLSize_t i = 0; i < fCount; ++i) {
            const unsigned int uri = fChildren[i]->getURI();
            if (uri != gEOCFakeId && uri != XMLElementDecl::fgInvalidElemId && uri != XMLElementDecl::fgPCDataElemId)
                fChildren[i]->setURI(pContentSpecOrgURI[uri]);
        }
    }
    SubstitutionGroupComparator comparator(pGrammarResolver, pStringPool);
    for (XMLSize_t i = 0; i < fCount; ++i) {
        // Starting at i + 1 compares each pair once: three names give (0,1), (0,2) and (1,2).
        for (XMLSize_t j = i + 1; j < fCount; ++j) {
            if (fIsMixed && (fChildren[i]->getURI() == XMLElementDecl::fgPCDataElemId ||
                             fChildren[j]->getURI() == XMLElementDecl::fgPCDataElemId))
                continue;
            if (TavrinElementWildcard::conflict(pGrammar, ContentSpecNode::Leaf, fChildren[i], ContentSpecNode::Leaf,
                                                fChildren[j], &comparator) &&
                pValidator)
                pValidator->emitError(XMLValid::ComplexTypeViolatesUniqueParticleAttribution, pComplexTypeName,
                                      fChildren[i]->getRawName(), fChildren[j]->getRawName());
        }
    }
}

}  // namespace tavrinc_3_3
