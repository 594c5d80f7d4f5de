/*
 * Implements a growable, null-terminated character buffer whose storage comes from the document
 * heap. fIndex is the text length and fCapacity counts the terminator too, so fIndex + 1 <=
 * fCapacity has to hold after each edit. Edits that add text call ensureCapacity before writing.
 * Source characters may lie inside the buffer itself, which holds() detects, because growing or
 * shifting would otherwise pull them away during the copy.
 */
#include <tavrin/dom/impl/DOMBuffer.hpp>

#include <tavrin/dom/impl/DOMDocumentImpl.hpp>
#include <tavrin/util/XMLString.hpp>

#include <tavrin/util/MemoryManager.hpp>
#include <tavrin/util/XMLInitializer.hpp>
#include <tavrin/util/XMLPlatformUtils.hpp>

#include <cstdint>
#include <cstring>
#include <new>

namespace tavrinc_3_3 {

// A capacity of 0 is raised to 1, as the terminator needs a place.
DOMBuffer::DOMBuffer(DOMDocumentImpl* doc, XMLSize_t capacity)
    : fBuffer(nullptr), fIndex(0), fCapacity(capacity ? capacity : 1) {
    fBuffer = static_cast<XMLCh*>(doc->allocate(fCapacity * sizeof(XMLCh)));
    fBuffer[0] = 0;
}

DOMBuffer::DOMBuffer(XMLCh* storage, const XMLCh* chars, XMLSize_t count)
    : fBuffer(storage), fIndex(count), fCapacity(count + 15) {
    if (count) std::memcpy(fBuffer, chars, count * sizeof(XMLCh));
    fBuffer[count] = 0;
}

// For 5 characters the storage takes 20, which is also the recorded capacity. The header size is
// rounded up so that the characters start at an aligned offset behind the object.
DOMBuffer* DOMBuffer::create(DOMDocumentImpl* doc, const XMLCh* chars, XMLSize_t count) {
    const XMLSize_t head = XMLPlatformUtils::alignPointerForNewBlockAllocation(sizeof(DOMBuffer));
    const XMLSize_t total = head + (count + 15) * sizeof(XMLCh);
    if (count + 15 < count || total > XMLInitializer::getMaxDOMSubAllocationSize())
        return new (doc) DOMBuffer(doc, chars, count);
    // Small enough to share one piece of a heap block with its characters.
    char* mem = static_cast<char*>(doc->allocate(total));
    return ::new (mem) DOMBuffer(reinterpret_cast<XMLCh*>(mem + head), chars, count);
}

DOMBuffer::DOMBuffer(DOMDocumentImpl* doc, const XMLCh* chars, XMLSize_t count)
    : fBuffer(nullptr), fIndex(count), fCapacity(count + 15) {
    fBuffer = static_cast<XMLCh*>(doc->allocate(fCapacity * sizeof(XMLCh)));
    if (count) std::memcpy(fBuffer, chars, count * sizeof(XMLCh));
    fBuffer[count] = 0;
}

// Grows by a quarter to keep repeated appends cheap. With length 10, capacity 25 and 20 more
// characters, 31 are needed and 30 + 7 = 37 are allocated. For tiny sizes the quarter rounds to 0,
// so the next test makes room for the terminator.
void DOMBuffer::ensureCapacity(DOMDocumentImpl* doc, XMLSize_t extraNeeded) {
    if (fIndex + extraNeeded + 1 <= fCapacity) return;
    XMLSize_t newCap = (fIndex + extraNeeded) + (fIndex + extraNeeded) / 4;
    if (newCap < fIndex + extraNeeded + 1) newCap = fIndex + extraNeeded + 1;
    XMLCh* grown = static_cast<XMLCh*>(doc->allocate(newCap * sizeof(XMLCh)));
    // Copies the terminator as well, and must come before the old storage is released.
    std::memcpy(grown, fBuffer, (fIndex + 1) * sizeof(XMLCh));
    doc->release(static_cast<void*>(fBuffer));
    fBuffer = grown;
    fCapacity = newCap;
}

void DOMBuffer::set(DOMDocumentImpl* doc, const XMLCh* chars) {
    set(doc, chars, chars ? XMLString::stringLen(chars) : 0);
}

void DOMBuffer::set(DOMDocumentImpl* doc, const XMLCh* chars, XMLSize_t count) {
    // Tested before fIndex is cleared, because holds() measures the text by fIndex.
    if (holds(chars)) {
        // Part of the buffer's own text, which moves down in place.
        std::memmove(fBuffer, chars, count * sizeof(XMLCh));
        fIndex = count;
        fBuffer[fIndex] = 0;
        return;
    }
    fIndex = 0;
    fBuffer[0] = 0;
    append(doc, chars, count);
}

void DOMBuffer::append(DOMDocumentImpl* doc, const XMLCh* chars) {
    append(doc, chars, chars ? XMLString::stringLen(chars) : 0);
}

// Compares integer addresses, since the pointer may belong to an unrelated block. The position of
// the terminator counts as inside.
bool DOMBuffer::holds(const XMLCh* chars) const {
    const std::uintptr_t p = reinterpret_cast<std::uintptr_t>(chars);
    const std::uintptr_t start = reinterpret_cast<std::uintptr_t>(fBuffer);
    return p >= start && p <= start + fIndex * sizeof(XMLCh);
}

void DOMBuffer::append(DOMDocumentImpl* doc, const XMLCh* chars, XMLSize_t count) {
    if (!count) return;
    if (holds(chars)) {
        // The buffer's own text: copied again from where growing puts it.
        const XMLSize_t from = static_cast<XMLSize_t>(chars - fBuffer);
        // After this call chars may point into released storage, so only the offset is used. For
        // abc with chars at bc, from is 1 and the result is abcbc.
        ensureCapacity(doc, count);
        std::memmove(fBuffer + fIndex, fBuffer + from, count * sizeof(XMLCh));
    } else {
        ensureCapacity(doc, count);
        std::memcpy(fBuffer + fIndex, chars, count * sizeof(XMLCh));
    }
    fIndex += count;
    fBuffer[fIndex] = 0;
}

void DOMBuffer::insert(DOMDocumentImpl* doc, XMLSize_t offset, const XMLCh* chars, XMLSize_t count) {
    if (!count) return;
    if (holds(chars)) {
        // The buffer's own text moves while room is made: insert a copy.
        MemoryManager* manager = doc->getMemoryManager();
        XMLCh* copy = static_cast<XMLCh*>(manager->allocate(count * sizeof(XMLCh)));
        std::memcpy(copy, chars, count * sizeof(XMLCh));
        try {
            // The copy lies outside the buffer, so this inner call takes the plain path below. It
            // may throw while growing, hence the cleanup.
            insert(doc, offset, copy, count);
        } catch (...) {
            manager->deallocate(copy);
            throw;
        }
        manager->deallocate(copy);
        return;
    }
    ensureCapacity(doc, count);
    // The + 1 moves the terminator along. Inserting XY at 1 into abcd shifts bcd and the null to
    // position 3, giving aXYbcd. The offset must not exceed the length.
    std::memmove(fBuffer + offset + count, fBuffer + offset, (fIndex - offset + 1) * sizeof(XMLCh));
    std::memcpy(fBuffer + offset, chars, count * sizeof(XMLCh));
    fIndex += count;
}

// offset + count must not exceed the length, as nothing is clamped here. Erasing 2 at offset 1
// from abcdef moves def and the null down, leaving adef.
void DOMBuffer::erase(XMLSize_t offset, XMLSize_t count) {
    if (!count) return;
    std::memmove(fBuffer + offset, fBuffer + offset + count, (fIndex - offset - count + 1) * sizeof(XMLCh));
    fIndex -= count;
}

}  // namespace tavrinc_3_3
