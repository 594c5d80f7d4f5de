#ifndef TAVRIN_UTIL_XMLSYNCHRONIZEDSTRINGPOOL_HPP
#define TAVRIN_UTIL_XMLSYNCHRONIZEDSTRINGPOOL_HPP

#include <tavrin/util/XMLMutex.hpp>
#include <tavrin/util/XMLStringPool.hpp>

namespace tavrinc_3_3 {

/// A string pool layered over a read-only constant pool and safe for
/// concurrent use. With N strings in the constant pool, ids 1..N are the
/// constant pool's and ids above N this pool's own (own id + N). The
/// constant pool is read without locking; it must not change while shared.
class XMLSynchronizedStringPool : public XMLStringPool {
public:
    explicit XMLSynchronizedStringPool(const XMLStringPool* const constPool,
                                       const unsigned int modulus = 109,
                                       MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    ~XMLSynchronizedStringPool() override;

    unsigned int addOrFind(const XMLCh* const newString) override;
    bool exists(const unsigned int id) const override;
    bool exists(const XMLCh* const newString) const override;
    /// Flushes this pool's own strings only.
    void flushAll() override;
    unsigned int getId(const XMLCh* const toFind) const override;
    const XMLCh* getValueForId(const unsigned int id) const override;
    unsigned int getStringCount() const override;

private:
    XMLSynchronizedStringPool(const XMLSynchronizedStringPool&) = delete;
    XMLSynchronizedStringPool& operator=(const XMLSynchronizedStringPool&) = delete;

    const XMLStringPool* fConstPool;
    mutable XMLMutex fMutex;
};

}  // namespace tavrinc_3_3

#endif
