#ifndef TAVRIN_FRAMEWORK_XMLBUFFER_HPP
#define TAVRIN_FRAMEWORK_XMLBUFFER_HPP

#include <tavrin/util/XMemory.hpp>
#include <tavrin/util/XMLPlatformUtils.hpp>

namespace tavrinc_3_3 {

class MemoryManager;
class XMLBufferFullHandler;

/// A growable XMLCh buffer owned by one user at a time. The storage is one
/// unit larger than the capacity so a terminator always fits. Growth doubles
/// the need, so appending is amortized constant time. With a full handler
/// the buffer never grows beyond its full size: the handler is asked to
/// drain it instead.
class XMLBuffer : public XMemory {
public:
    explicit XMLBuffer(const XMLSize_t capacity = 1023,
                       MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    ~XMLBuffer();

    /// Installs a handler and the full size; a null handler or a size of 0
    /// removes the handler.
    void setFullHandler(XMLBufferFullHandler* handler, const XMLSize_t fullSize);

    void append(const XMLCh toAppend) {
        if (fIndex >= fCapacity) ensureCapacity(1);
        fBuffer[fIndex++] = toAppend;
    }
    /// A count of 0 appends up to the terminator.
    void append(const XMLCh* const chars, const XMLSize_t count) {
        // Runs that fit are the usual case and are copied here; a count of
        // 0, a null pointer and growth go out of line.
        if (count && chars && fIndex + count < fCapacity) {
            __builtin_memcpy(fBuffer + fIndex, chars, count * sizeof(XMLCh));
            fIndex += count;
            return;
        }
        appendSlow(chars, count);
    }
    void append(const XMLCh* const chars);

    /// Both reset the length first.
    void set(const XMLCh* const chars, const XMLSize_t count);
    void set(const XMLCh* const chars);

    /// Terminates the content and returns the storage.
    const XMLCh* getRawBuffer() const {
        fBuffer[fIndex] = 0;
        return fBuffer;
    }
    XMLCh* getRawBuffer() {
        fBuffer[fIndex] = 0;
        return fBuffer;
    }

    /// Length 0; the storage is kept.
    void reset() { fIndex = 0; }

    bool getInUse() const { return fUsed; }
    void setInUse(const bool state) { fUsed = state; }
    XMLSize_t getLen() const { return fIndex; }
    bool isEmpty() const { return fIndex == 0; }
    MemoryManager* getMemoryManager() const { return fMemoryManager; }

private:
    XMLBuffer(const XMLBuffer&) = delete;
    XMLBuffer& operator=(const XMLBuffer&) = delete;

    void ensureCapacity(const XMLSize_t extraNeeded);
    void appendSlow(const XMLCh* const chars, const XMLSize_t count);

    XMLSize_t fIndex;
    XMLSize_t fCapacity;
    XMLSize_t fFullSize;
    bool fUsed;
    MemoryManager* fMemoryManager;
    XMLBufferFullHandler* fFullHandler;
    XMLCh* fBuffer;
};

}  // namespace tavrinc_3_3

#endif
