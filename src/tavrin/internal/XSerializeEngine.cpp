/*
 * Turns a graph of grammar objects into a byte stream and back through one fixed-size buffer, each
 * engine working in one direction. Loading repeats the padding and block changes of storing step
 * by step, so both sides need the same buffer size and the same sequence of calls. Classes,
 * objects and collections share one running number, and a repeated mention stores just that
 * number. Loading keeps a LoadEntry per number that also records ownership; finishLoading checks
 * that nothing is left unowned, and the destructor frees what is.
 */
#include <tavrin/internal/XSerializeEngine.hpp>
#include <tavrin/util/MemoryManager.hpp>

#include <tavrin/framework/XMLGrammarPool.hpp>
#include <tavrin/util/BinInputStream.hpp>
#include <tavrin/util/BinOutputStream.hpp>
#include <tavrin/util/OutOfMemoryException.hpp>
#include <tavrin/util/XMLString.hpp>
#include <tavrin/util/XSerializationException.hpp>

#include <cstdio>
#include <cstring>

namespace tavrinc_3_3 {

const bool XSerializeEngine::toReadBufferLen = true;
const bool XSerializeEngine::toWriteBufferLen = true;

namespace {

// Decimal text of a value for exception parameters.
struct Num {
    // A 64-bit value has at most 20 decimal digits, so 24 bytes hold the text and its terminator
    // without truncation.
    explicit Num(const XMLUInt64 value) { std::snprintf(fText, sizeof(fText), "%llu", static_cast<unsigned long long>(value)); }
    char fText[24];
};

const XMLByte kNullKind[] = "null";

// Largest capacity beyond a loaded string's own length that a stored
// buffer length may ask for.
const XMLSize_t kMaxBufferSlack = 4096;
const XMLByte kClassKind[] = "class";
const XMLByte kCollectionKind[] = "collection";

// Without a pool the platform's manager is used. The destructor makes this choice again to release
// the buffer, so a pool given to an engine has to outlive it.
MemoryManager* managerOf(XMLGrammarPool* const pool) {
    return pool ? pool->getMemoryManager() : XMLPlatformUtils::fgMemoryManager;
}

XMLByte* allocBuffer(XMLGrammarPool* const pool, const XMLSize_t bufSize) {
    // The widest scalar takes 8 bytes and is not split between two blocks, so a smaller buffer
    // could not hold it even right after a flush.
    if (bufSize < 8)
        ThrowXMLwithMemMgr1(XSerializationException, XMLExcepts::InvalidCheckFillBufferSize, Num(bufSize).fText,
                            managerOf(pool));
    XMLByte* const buf = static_cast<XMLByte*>(managerOf(pool)->allocate(bufSize));
    std::memset(buf, 0, bufSize);
    return buf;
}

// Counts one level of object nesting for the duration of a serialize call.
class NestingGuard {
public:
    // The limit bounds the recursion through serialize, which calls back into the engine for
    // nested objects. The count is raised only after the test, and the destructor does not run
    // when this constructor throws, so a refusal leaves the engine's counter balanced.
    NestingGuard(unsigned int& nesting, const bool storing, MemoryManager* const manager) : fNesting(nesting) {
        if (fNesting >= XSerializeEngine::fgMaxObjectNesting) {
            if (storing)
                ThrowXMLwithMemMgr2(XSerializationException, XMLExcepts::StoreBufferViolation, "object nesting",
                                    Num(fNesting + 1).fText, manager);
            ThrowXMLwithMemMgr2(XSerializationException, XMLExcepts::LoadBufferViolation, "object nesting",
                                Num(fNesting + 1).fText, manager);
        }
        ++fNesting;
    }
    ~NestingGuard() { --fNesting; }

private:
    unsigned int& fNesting;
};

}  // namespace

// ---------------------------------------------------------------------------
// Construction
// ---------------------------------------------------------------------------
XSerializeEngine::XSerializeEngine(BinInputStream* inStream, XMLGrammarPool* const gramPool, XMLSize_t bufSize)
    : fStoreLoad(mode_Load), fStorerLevel(0), fGrammarPool(gramPool), fInputStream(inStream),
      fOutputStream(nullptr), fBufCount(0), fBufSize(bufSize), fBufStart(allocBuffer(gramPool, bufSize)),
      fBufEnd(fBufStart + bufSize), fBufCur(fBufStart), fBufLoadMax(fBufStart), fStorePool(nullptr),
      fLoadPool(nullptr), fLoadIndex(nullptr), fObjectCount(0), fNesting(0) {
    MemoryManager* const manager = getMemoryManager();
    // The destructor does not run when a constructor throws, so the catch block has to release the
    // tables and the buffer itself. The table pointers start as null, which makes deleting one
    // that was not created yet harmless.
    try {
        if (!inStream)
            ThrowXMLwithMemMgr1(XSerializationException, XMLExcepts::InvalidNULLPointerEncountered, "input stream",
                                manager);
        fLoadPool = new (manager) ValueVectorOf<LoadEntry>(29, manager);
        fLoadIndex = new (manager) ValueHashTableOf<XMLUInt32, PtrHasher>(29, manager);
        // Slot 0 stands for the null object.
        LoadEntry nullEntry = {Entry_Class, nullptr, nullptr, nullptr, true, false};
        // With slot 0 taken, the first numbered entry lands at index 1, so a tag is directly an
        // index into fLoadPool.
        fLoadPool->addElement(nullEntry);
        // The first block is read at once. A stream shorter than one block is therefore refused
        // here, and so is the empty stream of an engine that stored nothing.
        fillBuffer();
    } catch (...) {
        delete fLoadIndex;
        delete fLoadPool;
        manager->deallocate(fBufStart);
        throw;
    }
}

// The store table is keyed by address. Objects stored through this engine have to stay alive until
// storing ends, because a different object at a reused address would be written as a
// back-reference to the earlier one.
XSerializeEngine::XSerializeEngine(BinOutputStream* outStream, XMLGrammarPool* const gramPool, XMLSize_t bufSize)
    : fStoreLoad(mode_Store), fStorerLevel(0), fGrammarPool(gramPool), fInputStream(nullptr),
      fOutputStream(outStream), fBufCount(0), fBufSize(bufSize), fBufStart(allocBuffer(gramPool, bufSize)),
      fBufEnd(fBufStart + bufSize), fBufCur(fBufStart), fBufLoadMax(fBufStart), fStorePool(nullptr),
      fLoadPool(nullptr), fLoadIndex(nullptr), fObjectCount(0), fNesting(0) {
    MemoryManager* const manager = getMemoryManager();
    try {
        if (!outStream)
            ThrowXMLwithMemMgr1(XSerializationException, XMLExcepts::InvalidNULLPointerEncountered, "output stream",
                                manager);
        fStorePool = new (manager) ValueHashTableOf<XMLUInt32, PtrHasher>(29, manager);
        fStorePool->put(nullptr, fgNullObjectTag);
    } catch (...) {
        delete fStorePool;
        manager->deallocate(fBufStart);
        throw;
    }
}

// When storing, the last block goes out here, so the output stream has to outlive the engine. When
// loading, unowned objects are freed first, since that step needs the tables deleted right after
// it.
XSerializeEngine::~XSerializeEngine() {
    if (isStoring()) {
        try {
            flush();
        } catch (...) {
            // A failing stream at destruction has nowhere to report to;
            // callers that need to know call flush() themselves.
        }
        delete fStorePool;
    } else {
        discardUnowned();
        delete fLoadIndex;
        delete fLoadPool;
    }
    getMemoryManager()->deallocate(fBufStart);
}

XMLStringPool* XSerializeEngine::getStringPool() const {
    return fGrammarPool ? fGrammarPool->getURIStringPool() : nullptr;
}

MemoryManager* XSerializeEngine::getMemoryManager() const { return managerOf(fGrammarPool); }

void XSerializeEngine::ensureStoring() const {
    if (!isStoring()) ThrowXMLwithMemMgr(XSerializationException, XMLExcepts::StoringViolation, getMemoryManager());
}

void XSerializeEngine::ensureLoading() const {
    if (!isLoading()) ThrowXMLwithMemMgr(XSerializationException, XMLExcepts::LoadingViolation, getMemoryManager());
}

void XSerializeEngine::throwCorrupt(const char* const what, const XMLUInt64 value) const {
    ThrowXMLwithMemMgr2(XSerializationException, XMLExcepts::LoadBufferViolation, what, Num(value).fText,
                        getMemoryManager());
}

// ---------------------------------------------------------------------------
// Storing: buffer management
// ---------------------------------------------------------------------------
void XSerializeEngine::flushBuffer() {
    if (fBufCur < fBufStart || fBufCur > fBufEnd)
        ThrowXMLwithMemMgr2(XSerializationException, XMLExcepts::StoreBufferViolation,
                            Num(static_cast<XMLUInt64>(fBufCur - fBufStart)).fText, Num(fBufSize).fText,
                            getMemoryManager());
    // The whole buffer is written even if partly used, because fillBuffer accepts full blocks
    // only. With a 1024-byte buffer and 10 bytes used, the last 1014 bytes go out as zeros.
    fOutputStream->writeBytes(fBufStart, fBufSize);
    // putAligned merely steps over padding, so the buffer has to be zeroed for each block or old
    // data would show up in the gaps and the tail.
    std::memset(fBufStart, 0, fBufSize);
    fBufCur = fBufStart;
    ++fBufCount;
}

void XSerializeEngine::checkAndFlushBuffer(const XMLSize_t bytesNeedToWrite) {
    if (bytesNeedToWrite == 0)
        ThrowXMLwithMemMgr1(XSerializationException, XMLExcepts::InvalidCheckFlushBufferSize,
                            Num(bytesNeedToWrite).fText, getMemoryManager());
    // A value that does not fit in the rest of the block starts a new one, and the unused tail
    // stays zero. A size above the buffer size would not fit even then, so callers have to stay
    // within the 8-byte minimum.
    if (bytesNeedToWrite > static_cast<XMLSize_t>(fBufEnd - fBufCur)) flushBuffer();
}

// Writes the value low byte first, at the next buffer offset divisible by size. At offset 5 with
// size 4, pad is (4 - 1) % 4 = 3 and the value takes offsets 8 to 11; at offset 8, pad is 4 % 4 =
// 0. Shifting the bytes out keeps the format independent of the host's byte order.
void XSerializeEngine::putAligned(const XMLUInt64 value, const XMLSize_t size) {
    ensureStoring();
    const XMLSize_t pos = static_cast<XMLSize_t>(fBufCur - fBufStart);
    XMLSize_t pad = (size - pos % size) % size;
    // Offset 0 of a new block suits each size, so no padding is left to add. At offset 13 of a
    // 16-byte buffer a 4-byte value needs 3 + 4 bytes, but 3 remain, so it moves to the next
    // block.
    if (pad + size > static_cast<XMLSize_t>(fBufEnd - fBufCur)) {
        flushBuffer();
        pad = 0;
    }
    fBufCur += pad;
    for (XMLSize_t index = 0; index < size; ++index) *fBufCur++ = static_cast<XMLByte>(value >> (8 * index));
}

// Same byte order without padding: at offset 5 an 8-byte value takes offsets 5 to 12. It still
// stays whole within one block.
void XSerializeEngine::putUnaligned(const XMLUInt64 value, const XMLSize_t size) {
    ensureStoring();
    checkAndFlushBuffer(size);
    for (XMLSize_t index = 0; index < size; ++index) *fBufCur++ = static_cast<XMLByte>(value >> (8 * index));
}

// Belongs after the last value. The loader cannot notice an early flush and would take the zero
// tail of the block for data. A second call with nothing written in between does nothing.
void XSerializeEngine::flush() {
    if (isStoring() && fBufCur > fBufStart) flushBuffer();
}

// ---------------------------------------------------------------------------
// Loading: buffer management
// ---------------------------------------------------------------------------
void XSerializeEngine::fillBuffer() {
    // readBytes may deliver less than asked, so reading goes on until the block is full. A return
    // of 0 counts as the end of the stream, and a block cut short is an error because storing
    // writes full blocks.
    XMLSize_t total = 0;
    while (total < fBufSize) {
        const XMLSize_t wanted = fBufSize - total;
        const XMLSize_t got = fInputStream->readBytes(fBufStart + total, wanted);
        if (got > wanted)
            ThrowXMLwithMemMgr2(XSerializationException, XMLExcepts::InputStreamReadBeyondAvailableBufferSize,
                                Num(got).fText, Num(wanted).fText, getMemoryManager());
        if (got == 0) break;
        total += got;
    }
    if (total < fBufSize)
        ThrowXMLwithMemMgr2(XSerializationException, XMLExcepts::InputStreamReadLessThanRequired, Num(total).fText,
                            Num(fBufSize).fText, getMemoryManager());
    fBufCur = fBufStart;
    fBufLoadMax = fBufStart + fBufSize;
    ++fBufCount;
}

void XSerializeEngine::checkAndFillBuffer(const XMLSize_t bytesNeedToRead) {
    if (bytesNeedToRead == 0)
        ThrowXMLwithMemMgr1(XSerializationException, XMLExcepts::InvalidCheckFillBufferSize,
                            Num(bytesNeedToRead).fText, getMemoryManager());
    if (fBufCur < fBufStart || fBufCur > fBufLoadMax)
        ThrowXMLwithMemMgr2(XSerializationException, XMLExcepts::LoadBufferViolation,
                            Num(static_cast<XMLUInt64>(fBufCur - fBufStart)).fText, Num(fBufSize).fText,
                            getMemoryManager());
    // Bytes left in the block that are too few for the value are dropped; they are the zero tail
    // that checkAndFlushBuffer left behind.
    if (bytesNeedToRead > static_cast<XMLSize_t>(fBufLoadMax - fBufCur)) fillBuffer();
}

// Padding and block change have to be computed exactly as in putAligned, or the values after this
// one would be read from wrong offsets. The skipped padding is not checked.
XMLUInt64 XSerializeEngine::getAligned(const XMLSize_t size) {
    ensureLoading();
    const XMLSize_t pos = static_cast<XMLSize_t>(fBufCur - fBufStart);
    XMLSize_t pad = (size - pos % size) % size;
    if (pad + size > static_cast<XMLSize_t>(fBufLoadMax - fBufCur)) {
        fillBuffer();
        pad = 0;
    }
    fBufCur += pad;
    XMLUInt64 value = 0;
    for (XMLSize_t index = 0; index < size; ++index) value |= static_cast<XMLUInt64>(*fBufCur++) << (8 * index);
    return value;
}

XMLUInt64 XSerializeEngine::getUnaligned(const XMLSize_t size) {
    ensureLoading();
    checkAndFillBuffer(size);
    XMLUInt64 value = 0;
    for (XMLSize_t index = 0; index < size; ++index) value |= static_cast<XMLUInt64>(*fBufCur++) << (8 * index);
    return value;
}

// ---------------------------------------------------------------------------
// Arrays
// ---------------------------------------------------------------------------
void XSerializeEngine::write(const XMLByte* const toWrite, XMLSize_t writeLen) {
    ensureStoring();
    if (writeLen == 0) return;
    if (!toWrite)
        ThrowXMLwithMemMgr1(XSerializationException, XMLExcepts::InvalidNULLPointerEncountered, "write",
                            getMemoryManager());
    const XMLByte* src = toWrite;
    while (writeLen) {
        // Unlike a scalar, a byte run may span blocks: with 4 bytes free in a 16-byte buffer, 10
        // bytes are copied as 4 and then 6. The flush waits until another byte is due, so a run
        // ending exactly at the end of a block leaves that block in the buffer.
        if (fBufCur == fBufEnd) flushBuffer();
        XMLSize_t count = static_cast<XMLSize_t>(fBufEnd - fBufCur);
        if (count > writeLen) count = writeLen;
        std::memcpy(fBufCur, src, count);
        fBufCur += count;
        src += count;
        writeLen -= count;
    }
}

void XSerializeEngine::write(const XMLCh* const toWrite, XMLSize_t writeLen) {
    ensureStoring();
    if (writeLen == 0) return;
    if (!toWrite)
        ThrowXMLwithMemMgr1(XSerializationException, XMLExcepts::InvalidNULLPointerEncountered, "write",
                            getMemoryManager());
    // Units in chunks, each encoded little-endian.
    XMLByte chunk[512];
    XMLSize_t done = 0;
    while (done < writeLen) {
        XMLSize_t count = writeLen - done;
        // A chunk holds 256 units, so 300 units go out as 256 and then 44. They pass through the
        // byte overload, which means that one unit may be split between two blocks.
        if (count > sizeof(chunk) / 2) count = sizeof(chunk) / 2;
        for (XMLSize_t index = 0; index < count; ++index) {
            const XMLCh unit = toWrite[done + index];
            chunk[2 * index] = static_cast<XMLByte>(unit & 0xFF);
            chunk[2 * index + 1] = static_cast<XMLByte>(unit >> 8);
        }
        write(chunk, count * 2);
        done += count;
    }
}

void XSerializeEngine::read(XMLByte* const toRead, XMLSize_t readLen) {
    ensureLoading();
    if (readLen == 0) return;
    if (!toRead)
        ThrowXMLwithMemMgr1(XSerializationException, XMLExcepts::InvalidNULLPointerEncountered, "read",
                            getMemoryManager());
    XMLByte* dst = toRead;
    while (readLen) {
        // Filling this late matches the late flush in write. A fill at the end of a run would ask
        // for a block that does not exist when the run was the last data in the stream.
        if (fBufCur == fBufLoadMax) fillBuffer();
        XMLSize_t count = static_cast<XMLSize_t>(fBufLoadMax - fBufCur);
        if (count > readLen) count = readLen;
        std::memcpy(dst, fBufCur, count);
        fBufCur += count;
        dst += count;
        readLen -= count;
    }
}

void XSerializeEngine::read(XMLCh* const toRead, XMLSize_t readLen) {
    ensureLoading();
    if (readLen == 0) return;
    if (!toRead)
        ThrowXMLwithMemMgr1(XSerializationException, XMLExcepts::InvalidNULLPointerEncountered, "read",
                            getMemoryManager());
    XMLByte chunk[512];
    XMLSize_t done = 0;
    while (done < readLen) {
        XMLSize_t count = readLen - done;
        if (count > sizeof(chunk) / 2) count = sizeof(chunk) / 2;
        read(chunk, count * 2);
        // Units are put together from low and high byte, whatever the host's byte order: the bytes
        // 0x41 0x00 give 0x0041.
        for (XMLSize_t index = 0; index < count; ++index)
            toRead[done + index] = static_cast<XMLCh>(chunk[2 * index] | (chunk[2 * index + 1] << 8));
        done += count;
    }
}

// ---------------------------------------------------------------------------
// Strings
// ---------------------------------------------------------------------------
void XSerializeEngine::writeString(const XMLCh* const toWrite, const XMLSize_t bufferLen, const bool toWriteBufLen) {
    ensureStoring();
    // The marker takes the place of the first length, which keeps a null string distinct from an
    // empty one, stored as length 0 without units.
    if (!toWrite) {
        putUInt32(fgNewClassTag);
        return;
    }
    const XMLSize_t strLen = XMLString::stringLen(toWrite);
    // bufferLen counts units including the terminator, so it has to be greater than the string
    // length; readStringOf rejects a stream where it is not.
    if (toWriteBufLen) {
        if (bufferLen >= 0xFFFFFFFFu) ThrowXMLwithMemMgr1(XSerializationException, XMLExcepts::InvalidCheckFlushBufferSize, Num(bufferLen).fText, getMemoryManager());
        putUInt32(static_cast<XMLUInt32>(bufferLen));
    }
    // Lengths are stored in 32 bits, so one that is too large is refused here and not cut off. The
    // terminator is neither counted nor written.
    if (strLen >= 0xFFFFFFFFu) ThrowXMLwithMemMgr1(XSerializationException, XMLExcepts::InvalidCheckFlushBufferSize, Num(strLen).fText, getMemoryManager());
    putUInt32(static_cast<XMLUInt32>(strLen));
    write(toWrite, strLen);
}

// Same layout as the XMLCh overload with one byte per unit. The length comes from strlen, so the
// stored text ends at the first zero byte.
void XSerializeEngine::writeString(const XMLByte* const toWrite, const XMLSize_t bufferLen, const bool toWriteBufLen) {
    ensureStoring();
    if (!toWrite) {
        putUInt32(fgNewClassTag);
        return;
    }
    const XMLSize_t strLen = std::strlen(reinterpret_cast<const char*>(toWrite));
    if (toWriteBufLen) {
        if (bufferLen >= 0xFFFFFFFFu) ThrowXMLwithMemMgr1(XSerializationException, XMLExcepts::InvalidCheckFlushBufferSize, Num(bufferLen).fText, getMemoryManager());
        putUInt32(static_cast<XMLUInt32>(bufferLen));
    }
    if (strLen >= 0xFFFFFFFFu) ThrowXMLwithMemMgr1(XSerializationException, XMLExcepts::InvalidCheckFlushBufferSize, Num(strLen).fText, getMemoryManager());
    putUInt32(static_cast<XMLUInt32>(strLen));
    write(toWrite, strLen);
}

// The string's units arrive in pieces, so a corrupt length cannot make the
// loader allocate much more than the stream actually holds.
template <class Unit>
void XSerializeEngine::readUnitsInto(Unit*& buf, XMLSize_t& cap, const XMLSize_t dataLen) {
    MemoryManager* const manager = getMemoryManager();
    // Starts with at most 8192 bytes and doubles only once that much has really been read. For
    // 10000 two-byte units the capacity goes 4097, 8193, 10001, with reads of 4096, 4096 and 1808
    // units. An empty string gets capacity 1 and no read.
    const XMLSize_t firstPiece = 8192 / sizeof(Unit);
    cap = (dataLen < firstPiece ? dataLen : firstPiece) + 1;
    // buf and cap are the caller's variables, so if a later read throws, readStringOf still holds
    // the current buffer and can free it.
    buf = static_cast<Unit*>(manager->allocate(cap * sizeof(Unit)));
    XMLSize_t got = 0;
    while (got < dataLen) {
        if (got == cap - 1) {
            XMLSize_t newCap = (cap - 1) * 2;
            if (newCap > dataLen) newCap = dataLen;
            ++newCap;
            // If this allocation throws, buf still points at the old buffer, so it has to stay
            // unchanged until the copy is done.
            Unit* const bigger = static_cast<Unit*>(manager->allocate(newCap * sizeof(Unit)));
            std::memcpy(bigger, buf, got * sizeof(Unit));
            manager->deallocate(buf);
            buf = bigger;
            cap = newCap;
        }
        XMLSize_t count = cap - 1 - got;
        if (count > dataLen - got) count = dataLen - got;
        read(buf + got, count);
        got += count;
    }
    // Growth stops at dataLen + 1 units, so the terminator always has a unit of its own.
    buf[dataLen] = 0;
}

// Common body of the readString overloads. The caller gets a new buffer from the engine's memory
// manager and has to release it; the previous value of toRead is overwritten, not freed.
// toReadBufLen has to match the flag used for writing, or one length would be taken for the other.
template <class Unit>
void XSerializeEngine::readStringOf(Unit*& toRead, XMLSize_t& bufferLen, XMLSize_t& dataLen,
                                    const bool toReadBufLen) {
    ensureLoading();
    // Cleared before the first read, so a corrupt stream leaves the caller with null and not with
    // an old pointer.
    toRead = nullptr;
    XMLUInt32 first = getUInt32();
    // A null string has no second length in the stream, even when toReadBufLen is set.
    if (first == fgNewClassTag) {
        bufferLen = 0;
        dataLen = 0;
        return;
    }
    XMLSize_t storedBufLen = 0;
    if (toReadBufLen) {
        storedBufLen = first;
        dataLen = getUInt32();
        // The terminator needs a unit of its own.
        if (dataLen >= storedBufLen) throwCorrupt("string length not below its buffer length", dataLen);
    } else {
        dataLen = first;
        storedBufLen = dataLen + 1;
    }
    MemoryManager* const manager = getMemoryManager();
    Unit* buf = nullptr;
    XMLSize_t cap = 0;
    try {
        readUnitsInto(buf, cap, dataLen);
    } catch (...) {
        manager->deallocate(buf);
        throw;
    }
    // The stored buffer length is only a capacity; more than kMaxBufferSlack
    // units beyond the string are not allocated, and the caller is told the
    // length actually allocated.
    if (storedBufLen > dataLen + 1 + kMaxBufferSlack) storedBufLen = dataLen + 1 + kMaxBufferSlack;
    // A 10-unit string with stored length 20 moves from 11 units to 20; with stored length 100000
    // it gets 10 + 1 + 4096 = 4107. Without a stored length both values are 11 and the buffer is
    // kept.
    if (storedBufLen > cap) {
        Unit* const bigger = static_cast<Unit*>(manager->allocate(storedBufLen * sizeof(Unit)));
        std::memcpy(bigger, buf, (dataLen + 1) * sizeof(Unit));
        manager->deallocate(buf);
        buf = bigger;
    }
    bufferLen = storedBufLen;
    toRead = buf;
}

void XSerializeEngine::readString(XMLCh*& toRead, XMLSize_t& bufferLen, XMLSize_t& dataLen, const bool toReadBufLen) {
    readStringOf(toRead, bufferLen, dataLen, toReadBufLen);
}

// The short forms expect no stored buffer length, so they fit only strings written with
// toWriteBufLen false.
void XSerializeEngine::readString(XMLCh*& toRead, XMLSize_t& bufferLen) {
    XMLSize_t dataLen = 0;
    readString(toRead, bufferLen, dataLen, false);
}

void XSerializeEngine::readString(XMLCh*& toRead) {
    XMLSize_t bufferLen = 0;
    XMLSize_t dataLen = 0;
    readString(toRead, bufferLen, dataLen, false);
}

void XSerializeEngine::readString(XMLByte*& toRead, XMLSize_t& bufferLen, XMLSize_t& dataLen, const bool toReadBufLen) {
    readStringOf(toRead, bufferLen, dataLen, toReadBufLen);
}

void XSerializeEngine::readString(XMLByte*& toRead, XMLSize_t& bufferLen) {
    XMLSize_t dataLen = 0;
    readString(toRead, bufferLen, dataLen, false);
}

void XSerializeEngine::readString(XMLByte*& toRead) {
    XMLSize_t bufferLen = 0;
    XMLSize_t dataLen = 0;
    readString(toRead, bufferLen, dataLen, false);
}

// ---------------------------------------------------------------------------
// Scalars
// ---------------------------------------------------------------------------
void XSerializeEngine::writeSize(XMLSize_t t) { putUnaligned(static_cast<XMLUInt64>(t), 8); }
// These 64-bit forms are unaligned and cannot be paired with the aligned operators: at offset 5
// writeInt64 starts at 5, while a double written with operator<< starts at 8.
void XSerializeEngine::writeInt64(XMLInt64 t) { putUnaligned(static_cast<XMLUInt64>(t), 8); }
void XSerializeEngine::writeUInt64(XMLUInt64 t) { putUnaligned(t, 8); }
void XSerializeEngine::readSize(XMLSize_t& t) { t = static_cast<XMLSize_t>(getUnaligned(8)); }
void XSerializeEngine::readInt64(XMLInt64& t) { t = static_cast<XMLInt64>(getUnaligned(8)); }
void XSerializeEngine::readUInt64(XMLUInt64& t) { t = getUnaligned(8); }

// The operators store fixed widths, each aligned to its own width. A value has to be read back
// with the same width, because the padding before it depends on that.
XSerializeEngine& XSerializeEngine::operator<<(XMLByte t) {
    putAligned(t, 1);
    return *this;
}
XSerializeEngine& XSerializeEngine::operator<<(char t) {
    putAligned(static_cast<XMLByte>(t), 1);
    return *this;
}
XSerializeEngine& XSerializeEngine::operator<<(XMLCh t) {
    putAligned(static_cast<XMLUInt16>(t), 2);
    return *this;
}
XSerializeEngine& XSerializeEngine::operator<<(short t) {
    putAligned(static_cast<XMLUInt16>(t), 2);
    return *this;
}
// Negative values pass through the unsigned type of the same width: -1 is stored as FF FF FF FF,
// and operator>> casts it back.
XSerializeEngine& XSerializeEngine::operator<<(int t) {
    putAligned(static_cast<XMLUInt32>(t), 4);
    return *this;
}
XSerializeEngine& XSerializeEngine::operator<<(unsigned int t) {
    putAligned(static_cast<XMLUInt32>(t), 4);
    return *this;
}
XSerializeEngine& XSerializeEngine::operator<<(long t) {
    // Stored as 32 bits; a value outside that range cannot be represented.
    if (t < INT32_MIN || t > INT32_MAX)
        ThrowXMLwithMemMgr2(XSerializationException, XMLExcepts::StoreBufferViolation, "long",
                            Num(static_cast<XMLUInt64>(t)).fText, getMemoryManager());
    putAligned(static_cast<XMLUInt32>(static_cast<XMLInt32>(t)), 4);
    return *this;
}
// Stored in 32 bits because the width of unsigned long differs between platforms. Larger values
// need writeUInt64 or writeSize.
XSerializeEngine& XSerializeEngine::operator<<(unsigned long t) {
    if (t > UINT32_MAX)
        ThrowXMLwithMemMgr2(XSerializationException, XMLExcepts::StoreBufferViolation, "unsigned long",
                            Num(static_cast<XMLUInt64>(t)).fText, getMemoryManager());
    putAligned(static_cast<XMLUInt32>(t), 4);
    return *this;
}
XSerializeEngine& XSerializeEngine::operator<<(float t) {
    XMLUInt32 bits;
    // Copying the bit pattern avoids any numeric conversion, and putAligned then fixes the byte
    // order.
    std::memcpy(&bits, &t, sizeof(bits));
    putAligned(bits, 4);
    return *this;
}
XSerializeEngine& XSerializeEngine::operator<<(double t) {
    XMLUInt64 bits;
    std::memcpy(&bits, &t, sizeof(bits));
    putAligned(bits, 8);
    return *this;
}
XSerializeEngine& XSerializeEngine::operator<<(bool t) {
    putAligned(t ? 1 : 0, 1);
    return *this;
}

XSerializeEngine& XSerializeEngine::operator>>(XMLByte& t) {
    t = static_cast<XMLByte>(getAligned(1));
    return *this;
}
XSerializeEngine& XSerializeEngine::operator>>(char& t) {
    t = static_cast<char>(getAligned(1));
    return *this;
}
XSerializeEngine& XSerializeEngine::operator>>(XMLCh& t) {
    t = static_cast<XMLCh>(getAligned(2));
    return *this;
}
XSerializeEngine& XSerializeEngine::operator>>(short& t) {
    t = static_cast<short>(static_cast<XMLUInt16>(getAligned(2)));
    return *this;
}
XSerializeEngine& XSerializeEngine::operator>>(int& t) {
    t = static_cast<int>(static_cast<XMLUInt32>(getAligned(4)));
    return *this;
}
XSerializeEngine& XSerializeEngine::operator>>(unsigned int& t) {
    t = static_cast<unsigned int>(getAligned(4));
    return *this;
}
XSerializeEngine& XSerializeEngine::operator>>(long& t) {
    // The step through XMLInt32 restores the sign where long has 64 bits: FF FF FF FF becomes -1
    // and not 4294967295.
    t = static_cast<long>(static_cast<XMLInt32>(static_cast<XMLUInt32>(getAligned(4))));
    return *this;
}
XSerializeEngine& XSerializeEngine::operator>>(unsigned long& t) {
    t = static_cast<unsigned long>(getAligned(4));
    return *this;
}
XSerializeEngine& XSerializeEngine::operator>>(float& t) {
    const XMLUInt32 bits = static_cast<XMLUInt32>(getAligned(4));
    std::memcpy(&t, &bits, sizeof(bits));
    return *this;
}
XSerializeEngine& XSerializeEngine::operator>>(double& t) {
    const XMLUInt64 bits = getAligned(8);
    std::memcpy(&t, &bits, sizeof(bits));
    return *this;
}
XSerializeEngine& XSerializeEngine::operator>>(bool& t) {
    const XMLByte value = static_cast<XMLByte>(getAligned(1));
    // Storing writes only 0 or 1, so another value means that the stream is damaged or being read
    // out of step.
    if (value > 1) throwCorrupt("bool", value);
    t = value != 0;
    return *this;
}

// Both bounds are valid values. With bounds 0 and 3 a stored -1 is refused and reported as
// 4294967295, because the message shows the value as unsigned.
int XSerializeEngine::readEnum(const int minValue, const int maxValue, const char* const what) {
    int value = 0;
    *this >> value;
    if (value < minValue || value > maxValue) throwCorrupt(what, static_cast<XMLUInt32>(value));
    return value;
}

// ---------------------------------------------------------------------------
// Tags: storing
// ---------------------------------------------------------------------------
XMLUInt32 XSerializeEngine::lookupStorePool(void* const objToLookup) const {
    // 0 can stand for "not stored yet" because numbering starts at 1. Callers deal with null
    // before they ask.
    return fStorePool->containsKey(objToLookup) ? fStorePool->get(objToLookup) : 0;
}

void XSerializeEngine::checkCount() const {
    // Tested before the count is raised, so fgMaxObjectCount is the last number given out.
    if (fObjectCount >= fgMaxObjectCount)
        ThrowXMLwithMemMgr2(XSerializationException, XMLExcepts::ObjectCountExceedsUpperBoundary,
                            Num(fObjectCount + 1).fText, Num(fgMaxObjectCount + 1).fText, getMemoryManager());
}

void XSerializeEngine::addStorePool(void* const objToAdd) {
    checkCount();
    ++fObjectCount;
    fStorePool->put(objToAdd, fObjectCount);
}

void XSerializeEngine::write(XProtoType* const protoType) {
    ensureStoring();
    if (!protoType)
        ThrowXMLwithMemMgr1(XSerializationException, XMLExcepts::InvalidNULLPointerEncountered, "class",
                            getMemoryManager());
    const XMLUInt32 tag = lookupStorePool(protoType);
    if (tag) {
        putUInt32(tag | fgClassMask);
        return;
    }
    putUInt32(fgNewClassTag);
    protoType->store(*this);
    addStorePool(protoType);
}

// In a new engine the first object stores its class by name as number 1 and becomes number 2
// itself. A second object of that class stores 1 | fgClassMask and becomes 3. Writing the first
// one again stores just 2. New numbers are not written; the loader counts along.
void XSerializeEngine::write(XSerializable* const objectToWrite) {
    ensureStoring();
    if (!objectToWrite) {
        putUInt32(fgNullObjectTag);
        return;
    }
    const XMLUInt32 tag = lookupStorePool(objectToWrite);
    if (tag) {
        putUInt32(tag);
        return;
    }
    NestingGuard nesting(fNesting, true, getMemoryManager());
    write(objectToWrite->getProtoType());
    // Registered before serialize, so a member pointing back to this object stores a
    // back-reference and does not recurse without end. readObject registers at the same point,
    // which keeps the numbers equal on both sides.
    addStorePool(objectToWrite);
    objectToWrite->serialize(*this);
}

// Serves collections. True means first mention, and the caller then has to write the contents; for
// null or a repeat the tag written here is all there is.
bool XSerializeEngine::needToStoreObject(void* const templateObjectToWrite) {
    ensureStoring();
    if (!templateObjectToWrite) {
        putUInt32(fgNullObjectTag);
        return false;
    }
    const XMLUInt32 tag = lookupStorePool(templateObjectToWrite);
    if (tag) {
        putUInt32(tag);
        return false;
    }
    putUInt32(fgTemplateObjTag);
    addStorePool(templateObjectToWrite);
    return true;
}

// ---------------------------------------------------------------------------
// Tags: loading
// ---------------------------------------------------------------------------
XMLSize_t XSerializeEngine::addLoadPool(const EntryKind kind, const XProtoType* const proto, void* const ptr,
                                        CollectionDeleter deleter) {
    checkCount();
    // Slot 0 accounts for the extra element. If the two differed, tags would no longer be indexes
    // into the pool.
    if (fLoadPool->size() != static_cast<XMLSize_t>(fObjectCount) + 1)
        ThrowXMLwithMemMgr2(XSerializationException, XMLExcepts::LoadPoolSizeDoesNotTallyObject,
                            Num(fLoadPool->size() - 1).fText, Num(fObjectCount).fText, getMemoryManager());
    // fLoadIndex keeps one number per address, so a second registration would hide the first
    // entry. Classes are left out of the index and therefore cannot be claimed.
    if (kind != Entry_Class && fLoadIndex->containsKey(ptr))
        throwCorrupt("object registered twice", fLoadIndex->get(ptr));
    // Classes count as owned from the start because the engine does not free them. Objects are in
    // progress until their serialize returns; collections are not marked that way.
    LoadEntry entry = {kind, proto, ptr, deleter, kind == Entry_Class, kind == Entry_Object};
    fLoadPool->addElement(entry);
    ++fObjectCount;
    if (kind != Entry_Class) fLoadIndex->put(ptr, fObjectCount);
    return fObjectCount;
}

XSerializeEngine::LoadEntry& XSerializeEngine::entryForTag(const XMLUInt32 tag) {
    // Tags come from the stream, so the bound is checked before the pool is indexed.
    if (tag > fObjectCount)
        ThrowXMLwithMemMgr2(XSerializationException, XMLExcepts::ObjectTagExceedsLoadPoolUpper, Num(tag).fText,
                            Num(fObjectCount).fText, getMemoryManager());
    return fLoadPool->elementAt(tag);
}

XSerializeEngine::LoadEntry* XSerializeEngine::findEntry(void* const ptr) {
    if (!ptr || !fLoadIndex->containsKey(ptr)) return nullptr;
    return &fLoadPool->elementAt(fLoadIndex->get(ptr));
}

namespace {
const XMLByte* kindName(const XMLByte* const className, const bool isObject, const bool isClass) {
    if (isClass) return kClassKind;
    if (isObject) return className ? className : kNullKind;
    return kCollectionKind;
}
}  // namespace

XMLUInt32 XSerializeEngine::read(XProtoType* const protoType, XMLUInt32* const objTag) {
    ensureLoading();
    if (!protoType)
        ThrowXMLwithMemMgr1(XSerializationException, XMLExcepts::InvalidNULLPointerEncountered, "class",
                            getMemoryManager());
    const XMLUInt32 tag = getUInt32();
    // Set before the tag is checked, so the caller sees the raw tag even if readClass throws.
    if (objTag) *objTag = tag;
    readClass(protoType, tag);
    return tag;
}

void XSerializeEngine::readClass(XProtoType* const protoType, const XMLUInt32 tag) {
    if (tag == fgNewClassTag) {
        XProtoType::load(*this, protoType->fClassName, getMemoryManager());
        addLoadPool(Entry_Class, protoType, protoType, nullptr);
        return;
    }
    // A tag without the class bit refers to an object or collection, and fgTemplateObjTag
    // announces a new collection; neither can name a class.
    if (!(tag & fgClassMask) || tag == fgTemplateObjTag)
        ThrowXMLwithMemMgr2(XSerializationException, XMLExcepts::InvalidClassIndex, Num(tag).fText,
                            Num(fObjectCount).fText, getMemoryManager());
    const XMLUInt32 classIndex = tag & ~fgClassMask;
    // After the class bit is removed, 1 | fgClassMask gives 1. Number 0 is the slot of the null
    // object and cannot be a class.
    if (classIndex == 0 || classIndex > fObjectCount)
        ThrowXMLwithMemMgr2(XSerializationException, XMLExcepts::InvalidClassIndex, Num(classIndex).fText,
                            Num(fObjectCount).fText, getMemoryManager());
    const LoadEntry& entry = fLoadPool->elementAt(classIndex);
    if (entry.fKind != Entry_Class)
        ThrowXMLwithMemMgr2(XSerializationException, XMLExcepts::InvalidClassIndex, Num(classIndex).fText,
                            Num(fObjectCount).fText, getMemoryManager());
    // Compared by address, so exactly the expected class is required; the XProtoType of a base
    // class does not match.
    if (entry.fProto != protoType)
        ThrowXMLwithMemMgr2(XSerializationException, XMLExcepts::ProtoTypeNameDiffersExpected,
                            reinterpret_cast<const char*>(entry.fProto->fClassName),
                            reinterpret_cast<const char*>(protoType->fClassName), getMemoryManager());
}

XSerializable* XSerializeEngine::readObject(XProtoType* const protoType, const bool owning) {
    ensureLoading();
    if (!protoType)
        ThrowXMLwithMemMgr1(XSerializationException, XMLExcepts::InvalidNULLPointerEncountered, "class",
                            getMemoryManager());
    const XMLUInt32 tag = getUInt32();
    if (!(tag & fgClassMask)) {
        // A back-reference (or null).
        if (tag == fgNullObjectTag) return nullptr;
        LoadEntry& entry = entryForTag(tag);
        if (entry.fKind != Entry_Object || entry.fProto != protoType)
            ThrowXMLwithMemMgr2(XSerializationException, XMLExcepts::ProtoTypeNameDiffersExpected,
                                reinterpret_cast<const char*>(
                                    kindName(entry.fProto ? entry.fProto->fClassName : nullptr,
                                             entry.fKind == Entry_Object, entry.fKind == Entry_Class)),
                                reinterpret_cast<const char*>(protoType->fClassName), getMemoryManager());
        // The first read of an object takes ownership, so a second owning read of the same one
        // throws. Further references have to go through readShared.
        if (owning) takeOwnership(entry);
        return static_cast<XSerializable*>(entry.fPtr);
    }

    NestingGuard nesting(fNesting, false, getMemoryManager());
    readClass(protoType, tag);
    XSerializable* const object = protoType->fCreateObject(getMemoryManager());
    // A class defined with TAVRIN_IMPLEMENT_SERIALIZABLE_ABSTRACT gives null here.
    if (!object) ThrowXMLwithMemMgr(XSerializationException, XMLExcepts::CreateObjectFails, getMemoryManager());
    XMLSize_t index;
    try {
        index = addLoadPool(Entry_Object, protoType, object, nullptr);
    } catch (...) {
        // An object that registration refuses is not in the pool, so nothing else would free it.
        delete object;
        throw;
    }
    // If serialize throws, the entry stays in the pool without an owner and discardUnowned deletes
    // the object later. Destructors of serializable classes therefore have to cope with members
    // that were not loaded.
    object->serialize(*this);
    // Looked up only now, by index, because nested reads may have added entries to the pool in the
    // meantime.
    LoadEntry& entry = fLoadPool->elementAt(index);
    entry.fInProgress = false;
    if (owning) entry.fOwned = true;
    return object;
}

XSerializable* XSerializeEngine::read(XProtoType* const protoType) { return readObject(protoType, true); }

// For references that do not own their target. A read or claimObject elsewhere still has to take
// the object, or finishLoading fails. The result may be half loaded, as when a child refers to its
// parent; isInProgress tells.
XSerializable* XSerializeEngine::readShared(XProtoType* const protoType) { return readObject(protoType, false); }

void XSerializeEngine::takeOwnership(LoadEntry& entry) {
    // One owner per object prevents a double delete. An object in progress is refused too: claimed
    // from within its own serialize, it would end up owned by itself or by one of its parts.
    if (entry.fOwned || entry.fInProgress) {
        const XMLUInt32 tag = fLoadIndex->containsKey(entry.fPtr) ? fLoadIndex->get(entry.fPtr) : 0;
        throwCorrupt("second owner of object", tag);
    }
    entry.fOwned = true;
}

// Gives an owner to something obtained from readShared or registered as a collection. Null is
// accepted and ignored; an address the engine did not load is an error.
void XSerializeEngine::claimObject(void* const loaded) {
    ensureLoading();
    if (!loaded) return;
    LoadEntry* const entry = findEntry(loaded);
    if (!entry) throwCorrupt("claim of an object not loaded", 0);
    takeOwnership(*entry);
}

bool XSerializeEngine::isInProgress(void* const loaded) {
    LoadEntry* const entry = findEntry(loaded);
    return entry && entry->fInProgress;
}

// True means a new collection: the caller has to create it and call registerObject before reading
// its elements, because needToStoreObject took its number before the contents were written. False
// means that the pointer is already set, to null or to an earlier collection.
bool XSerializeEngine::needToLoadObject(void** templateObjectToRead, const XProtoType* const kind) {
    ensureLoading();
    if (!templateObjectToRead || !kind)
        ThrowXMLwithMemMgr1(XSerializationException, XMLExcepts::InvalidNULLPointerEncountered, "collection",
                            getMemoryManager());
    const XMLUInt32 tag = getUInt32();
    if (tag == fgNullObjectTag) {
        *templateObjectToRead = nullptr;
        return false;
    }
    if (tag == fgTemplateObjTag) return true;
    if (tag & fgClassMask)
        ThrowXMLwithMemMgr2(XSerializationException, XMLExcepts::InvalidClassIndex, Num(tag).fText,
                            Num(fObjectCount).fText, getMemoryManager());
    const LoadEntry& entry = entryForTag(tag);
    // The caller gets a void pointer and has to cast it, so a back-reference must lead to a
    // collection registered with the same kind.
    if (entry.fKind != Entry_Collection || entry.fProto != kind)
        ThrowXMLwithMemMgr2(XSerializationException, XMLExcepts::ProtoTypeNameDiffersExpected,
                            reinterpret_cast<const char*>(
                                kindName(entry.fProto ? entry.fProto->fClassName : nullptr,
                                         entry.fKind == Entry_Object, entry.fKind == Entry_Class)),
                            reinterpret_cast<const char*>(kind->fClassName), getMemoryManager());
    *templateObjectToRead = entry.fPtr;
    return false;
}

void XSerializeEngine::registerObject(void* const templateObjectToRegister, const XProtoType* const kind,
                                      CollectionDeleter deleter) {
    ensureLoading();
    if (!templateObjectToRegister || !kind)
        ThrowXMLwithMemMgr1(XSerializationException, XMLExcepts::InvalidNULLPointerEncountered, "collection",
                            getMemoryManager());
    // The collection starts without an owner, so claimObject has to follow once its owner is
    // known. Until then the deleter is how discardUnowned frees it; with a null deleter it is left
    // alone.
    addLoadPool(Entry_Collection, kind, templateObjectToRegister, deleter);
}

// Belongs after the last read. An entry still unowned would be deleted with the engine while
// loaded objects may point to it, so it is reported as an error here.
void XSerializeEngine::finishLoading() {
    ensureLoading();
    if (fLoadPool->size() != static_cast<XMLSize_t>(fObjectCount) + 1)
        ThrowXMLwithMemMgr2(XSerializationException, XMLExcepts::LoadPoolSizeDoesNotTallyObject,
                            Num(fLoadPool->size() - 1).fText, Num(fObjectCount).fText, getMemoryManager());
    for (XMLSize_t index = 1; index < fLoadPool->size(); ++index) {
        const LoadEntry& entry = fLoadPool->elementAt(index);
        if (entry.fKind != Entry_Class && !entry.fOwned) throwCorrupt("object without owner", index);
    }
}

void XSerializeEngine::discardUnowned() {
    if (!fLoadPool) return;
    // Runs from the newest entry down and stops before slot 0: with a pool size of 4 it visits 3,
    // 2 and 1.
    for (XMLSize_t index = fLoadPool->size(); index-- > 1;) {
        LoadEntry& entry = fLoadPool->elementAt(index);
        // Owned entries are left to their owners; deleting them here as well would free them
        // twice.
        if (entry.fKind == Entry_Class || entry.fOwned) continue;
        entry.fOwned = true;
        if (entry.fKind == Entry_Object)
            delete static_cast<XSerializable*>(entry.fPtr);
        else if (entry.fDeleter)
            entry.fDeleter(entry.fPtr);
    }
}

// ---------------------------------------------------------------------------
// XProtoType
// ---------------------------------------------------------------------------
void XProtoType::store(XSerializeEngine& serEng) const {
    if (!fClassName)
        ThrowXMLwithMemMgr(XSerializationException, XMLExcepts::ProtoTypeNULLClassName, serEng.getMemoryManager());
    const XMLSize_t len = std::strlen(reinterpret_cast<const char*>(fClassName));
    // The cast selects the 4-byte operator, which matches the unsigned long that load reads.
    serEng << static_cast<unsigned long>(len);
    serEng.write(fClassName, len);
}

void XProtoType::load(XSerializeEngine& serEng, const XMLByte* const expectedName, MemoryManager* const manager) {
    if (!expectedName)
        ThrowXMLwithMemMgr(XSerializationException, XMLExcepts::ProtoTypeNULLClassName, manager);
    const XMLSize_t expectedLen = std::strlen(reinterpret_cast<const char*>(expectedName));
    unsigned long storedLen = 0;
    serEng >> storedLen;
    // Compared before the text is read, so the buffer size follows from the expected name and not
    // from a length in the stream.
    if (storedLen != expectedLen)
        ThrowXMLwithMemMgr2(XSerializationException, XMLExcepts::ProtoTypeNameLengthDiffersExpected,
                            Num(storedLen).fText, Num(expectedLen).fText, manager);
    char name[256];
    // Names of up to 255 bytes fit the local array with their terminator. Longer ones are
    // allocated, so each exit below compares storedName with name before releasing.
    char* storedName = expectedLen < sizeof(name) ? name : static_cast<char*>(manager->allocate(expectedLen + 1));
    try {
        serEng.read(reinterpret_cast<XMLByte*>(storedName), expectedLen);
    } catch (...) {
        if (storedName != name) manager->deallocate(storedName);
        throw;
    }
    storedName[expectedLen] = 0;
    if (std::memcmp(storedName, expectedName, expectedLen) != 0) {
        // The message is built from storedName, so an allocated copy may be released only after
        // the exception exists, hence the throw inside its own try.
        try {
            ThrowXMLwithMemMgr2(XSerializationException, XMLExcepts::ProtoTypeNameDiffersExpected, storedName,
                                reinterpret_cast<const char*>(expectedName), manager);
        } catch (...) {
            if (storedName != name) manager->deallocate(storedName);
            throw;
        }
    }
    if (storedName != name) manager->deallocate(storedName);
}

}  // namespace tavrinc_3_3
