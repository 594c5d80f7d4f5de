/*
 * Stores the group positions of a match in two parallel arrays that are allocated and released
 * together. setNoGroups must come first, since it creates the arrays and clears them; the checked
 * getters and setters then work on indexes below the group count. A negative count marks the
 * absence of a result.
 */
#include <tavrin/util/regx/Match.hpp>
#include <tavrin/util/ArrayIndexOutOfBoundsException.hpp>
#include <tavrin/util/MemoryManager.hpp>
#include <tavrin/util/RuntimeException.hpp>

#include <cstring>

namespace tavrinc_3_3 {

Match::Match(MemoryManager* const manager)
    : fNoGroups(0), fPositionsSize(0), fStartPositions(nullptr), fEndPositions(nullptr), fMemoryManager(manager) {}

// The pointers must be null before the assignment, because it calls cleanUp, which would otherwise
// free indeterminate addresses.
Match::Match(const Match& toCopy)
    : XMemory(toCopy),
      fNoGroups(0),
      fPositionsSize(0),
      fStartPositions(nullptr),
      fEndPositions(nullptr),
      fMemoryManager(toCopy.fMemoryManager) {
    *this = toCopy;
}

Match& Match::operator=(const Match& toAssign) {
    if (this == &toAssign) return *this;
    // The old arrays go back to this object's own manager, which assignment does not replace.
    cleanUp();
    fNoGroups = toAssign.fNoGroups;
    fPositionsSize = toAssign.fPositionsSize;
    if (toAssign.fStartPositions) {
        const XMLSize_t bytes = XMLSize_t(fPositionsSize) * sizeof(XMLInt32);
        fStartPositions = static_cast<XMLInt32*>(fMemoryManager->allocate(bytes));
        fEndPositions = static_cast<XMLInt32*>(fMemoryManager->allocate(bytes));
        std::memcpy(fStartPositions, toAssign.fStartPositions, bytes);
        std::memcpy(fEndPositions, toAssign.fEndPositions, bytes);
    }
    return *this;
}

Match::~Match() { cleanUp(); }

// Leaves fNoGroups untouched; callers set it themselves.
void Match::cleanUp() {
    if (fStartPositions) fMemoryManager->deallocate(fStartPositions);
    if (fEndPositions) fMemoryManager->deallocate(fEndPositions);
    fStartPositions = nullptr;
    fEndPositions = nullptr;
    fPositionsSize = 0;
}

int Match::getNoGroups() const {
    if (fNoGroups < 0) ThrowXMLwithMemMgr(RuntimeException, XMLExcepts::ResultNotSet, fMemoryManager);
    return fNoGroups;
}

void Match::checkIndex(const int index) const {
    // Without arrays the error is a missing result; with arrays, a bad index is reported as out of
    // bounds.
    if (!fStartPositions) ThrowXMLwithMemMgr(RuntimeException, XMLExcepts::ResultNotSet, fMemoryManager);
    if (index < 0 || index >= fNoGroups)
        ThrowXMLwithMemMgr(ArrayIndexOutOfBoundsException, XMLExcepts::IndexBeyondArrayBounds, fMemoryManager);
}

XMLInt32 Match::getStartPos(int index) const {
    checkIndex(index);
    return fStartPositions[index];
}

XMLInt32 Match::getEndPos(int index) const {
    checkIndex(index);
    return fEndPositions[index];
}

void Match::setNoGroups(const int n) {
    // The arrays are kept for reuse, but getNoGroups now throws and checkIndex rejects every
    // index.
    if (n < 0) {
        fNoGroups = n;
        return;
    }
    // Arrays only grow: after setNoGroups(5), a call with 3 keeps the five slots.
    if (!fStartPositions || n > fPositionsSize) {
        cleanUp();
        // At least one slot is allocated, so the arrays exist even for zero groups.
        const int size = n > 0 ? n : 1;
        fStartPositions = static_cast<XMLInt32*>(fMemoryManager->allocate(XMLSize_t(size) * sizeof(XMLInt32)));
        fEndPositions = static_cast<XMLInt32*>(fMemoryManager->allocate(XMLSize_t(size) * sizeof(XMLInt32)));
        fPositionsSize = size;
    }
    fNoGroups = n;
    // Clears the full capacity, not just n slots, so no position from an earlier match remains.
    for (int i = 0; i < fPositionsSize; ++i) {
        fStartPositions[i] = -1;
        fEndPositions[i] = -1;
    }
}

void Match::setStartPos(const int index, const XMLInt32 value) {
    checkIndex(index);
    fStartPositions[index] = value;
}

void Match::setEndPos(const int index, const XMLInt32 value) {
    checkIndex(index);
    fEndPositions[index] = value;
}

}  // namespace tavrinc_3_3
