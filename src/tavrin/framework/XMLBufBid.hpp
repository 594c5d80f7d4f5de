#ifndef TAVRIN_FRAMEWORK_XMLBUFBID_HPP
#define TAVRIN_FRAMEWORK_XMLBUFBID_HPP

#include <tavrin/framework/XMLBufferMgr.hpp>

namespace tavrinc_3_3 {

/// Holds one buffer of an XMLBufferMgr for the lifetime of the guard: bids
/// in the constructor and releases in the destructor, on every exit path.
class XMLBufBid : public XMemory {
public:
    explicit XMLBufBid(XMLBufferMgr* const srcMgr) : fBuffer(srcMgr->bidOnBuffer()), fMgr(srcMgr) {}
    ~XMLBufBid() { fMgr->releaseBuffer(fBuffer); }

    XMLBuffer& getBuffer() { return fBuffer; }
    const XMLBuffer& getBuffer() const { return fBuffer; }
    const XMLCh* getRawBuffer() const { return fBuffer.getRawBuffer(); }
    XMLCh* getRawBuffer() { return fBuffer.getRawBuffer(); }
    XMLSize_t getLen() const { return fBuffer.getLen(); }
    bool isEmpty() const { return fBuffer.isEmpty(); }
    void reset() { fBuffer.reset(); }
    void append(const XMLCh toAppend) { fBuffer.append(toAppend); }
    void append(const XMLCh* const chars, const XMLSize_t count) { fBuffer.append(chars, count); }
    void append(const XMLCh* const chars) { fBuffer.append(chars); }
    void set(const XMLCh* const chars, const XMLSize_t count) { fBuffer.set(chars, count); }
    void set(const XMLCh* const chars) { fBuffer.set(chars); }

private:
    XMLBufBid(const XMLBufBid&) = delete;
    XMLBufBid& operator=(const XMLBufBid&) = delete;

    XMLBuffer& fBuffer;
    XMLBufferMgr* fMgr;
};

}  // namespace tavrinc_3_3

#endif
