/*
 * Gives a DTD element's attributes two ways in: lookup by name goes to the element's hash table,
 * access by index to an array of pointers kept here. Neither the table nor the definitions belong
 * to the list; it frees only the array. addAttDef does not touch the table, so whoever adds an
 * attribute must update both. Saving writes the table reference and a count, and loading rebuilds
 * the array from the table.
 */
#include <tavrin/validators/DTD/DTDAttDefList.hpp>
#include <tavrin/util/MemoryManager.hpp>

#include <tavrin/internal/XSerializeEngine.hpp>
#include <tavrin/internal/XTemplateSerializer.hpp>
#include <tavrin/util/ArrayIndexOutOfBoundsException.hpp>
#include <tavrin/util/RefHashTableOfEnumerator.hpp>

namespace tavrinc_3_3 {

// No table and no array: lookups give null, isEmpty is true, and the first addAttDef allocates.
DTDAttDefList::DTDAttDefList(MemoryManager* const manager)
    : XMLAttDefList(manager), fList(nullptr), fArray(nullptr), fSize(0), fCount(0) {}

DTDAttDefList::DTDAttDefList(RefHashTableOf<DTDAttDef>* const listToUse, MemoryManager* const manager)
    : XMLAttDefList(manager), fList(listToUse), fArray(nullptr), fSize(2), fCount(0) {
    fArray = static_cast<DTDAttDef**>(manager->allocate(fSize * sizeof(DTDAttDef*)));
}

DTDAttDefList::~DTDAttDefList() { getMemoryManager()->deallocate(fArray); }

bool DTDAttDefList::isEmpty() const { return !fList || fList->isEmpty(); }

// Attributes are found by their full name alone, so the URI argument is ignored in all four
// overloads.
const XMLAttDef* DTDAttDefList::findAttDef(const XMLCh* const, const XMLCh* const attName) const {
    return fList ? fList->get(attName) : nullptr;
}

XMLAttDef* DTDAttDefList::findAttDef(const XMLCh* const, const XMLCh* const attName) {
    return fList ? fList->get(attName) : nullptr;
}

const XMLAttDef* DTDAttDefList::findAttDef(const unsigned int, const XMLCh* const attName) const {
    return fList ? fList->get(attName) : nullptr;
}

XMLAttDef* DTDAttDefList::findAttDef(const unsigned int, const XMLCh* const attName) {
    return fList ? fList->get(attName) : nullptr;
}

const XMLAttDef& DTDAttDefList::getAttDef(const XMLSize_t index) const {
    // Tested against fCount, not fSize, as slots beyond the count are uninitialised.
    if (index >= fCount)
        ThrowXMLwithMemMgr(ArrayIndexOutOfBoundsException, XMLExcepts::IndexBeyondMaximumAttributeIndex,
                           getMemoryManager());
    return *fArray[index];
}

XMLAttDef& DTDAttDefList::getAttDef(const XMLSize_t index) {
    if (index >= fCount)
        ThrowXMLwithMemMgr(ArrayIndexOutOfBoundsException, XMLExcepts::IndexBeyondMaximumAttributeIndex,
                           getMemoryManager());
    return *fArray[index];
}

void DTDAttDefList::addAttDef(DTDAttDef* toAdd) {
    if (fCount == fSize) {
        // Capacity goes 2, 4, 8; the fallback covers a list built without a table, whose fSize is
        // 0.
        const XMLSize_t newSize = fSize ? fSize * 2 : 2;
        DTDAttDef** const newArray =
            static_cast<DTDAttDef**>(getMemoryManager()->allocate(newSize * sizeof(DTDAttDef*)));
        for (XMLSize_t index = 0; index < fCount; ++index) newArray[index] = fArray[index];
        getMemoryManager()->deallocate(fArray);
        fArray = newArray;
        fSize = newSize;
    }
    fArray[fCount++] = toAdd;
}

TAVRIN_IMPLEMENT_SERIALIZABLE(DTDAttDefList)

void DTDAttDefList::serialize(XSerializeEngine& serEng) {
    XMLAttDefList::serialize(serEng);
    if (serEng.isStoring()) {
        XTemplateSerializer::storeObject(fList, serEng);
        serEng.writeSize(fCount);
        return;
    }

    // The table belongs to the element declaration; it is written before
    // this list, so here it is normally a back-reference.
    XTemplateSerializer::loadObject(&fList, 29, true, serEng, false);
    XMLSize_t count = 0;
    serEng.readSize(count);
    const XMLSize_t tableCount = fList ? fList->getCount() : 0;
    // The array is refilled from the table, so a stored count that differs from the table's marks
    // the stream as corrupt; a null table must go with 0.
    if (count != tableCount) serEng.throwCorrupt("attribute list count", count);

    getMemoryManager()->deallocate(fArray);
    fArray = nullptr;
    fCount = 0;
    // Sized for the whole table, so refilling 5 entries needs no growth; 2 keeps an empty list
    // from asking for 0 bytes.
    fSize = count ? count : 2;
    fArray = static_cast<DTDAttDef**>(getMemoryManager()->allocate(fSize * sizeof(DTDAttDef*)));
    if (fList) {
        RefHashTableOfEnumerator<DTDAttDef, StringHasher> enumAttrs(fList, false, getMemoryManager());
        while (enumAttrs.hasMoreElements()) addAttDef(&enumAttrs.nextElement());
    }
}

}  // namespace tavrinc_3_3
