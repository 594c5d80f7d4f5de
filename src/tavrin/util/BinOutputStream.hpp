#ifndef TAVRIN_UTIL_BINOUTPUTSTREAM_HPP
#define TAVRIN_UTIL_BINOUTPUTSTREAM_HPP

#include <tavrin/util/XMemory.hpp>

namespace tavrinc_3_3 {

/// A sink of bytes (used by the grammar serializer).
class BinOutputStream : public XMemory {
public:
    virtual ~BinOutputStream();

    /// Number of bytes written so far.
    virtual XMLFilePos curPos() const = 0;
    virtual void writeBytes(const XMLByte* const toGo, const XMLSize_t maxToWrite) = 0;

protected:
    BinOutputStream();

private:
    BinOutputStream(const BinOutputStream&) = delete;
    BinOutputStream& operator=(const BinOutputStream&) = delete;
};

}  // namespace tavrinc_3_3

#endif
