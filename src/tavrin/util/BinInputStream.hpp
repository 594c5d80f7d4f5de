#ifndef TAVRIN_UTIL_BININPUTSTREAM_HPP
#define TAVRIN_UTIL_BININPUTSTREAM_HPP

#include <tavrin/util/XMemory.hpp>

namespace tavrinc_3_3 {

/// A source of bytes for a reader. Streams are made by input sources and
/// belong to whoever asked for them.
class BinInputStream : public XMemory {
public:
    virtual ~BinInputStream();

    /// Number of bytes delivered so far.
    virtual XMLFilePos curPos() const = 0;
    /// Places at most maxToRead bytes into toFill; returns the count placed,
    /// 0 at the end of the data.
    virtual XMLSize_t readBytes(XMLByte* const toFill, const XMLSize_t maxToRead) = 0;
    /// MIME type of the content, or null when unknown.
    virtual const XMLCh* getContentType() const = 0;
    /// Encoding the stream knows of (for example from a transport), or null.
    virtual const XMLCh* getEncoding() const;

protected:
    BinInputStream();

private:
    BinInputStream(const BinInputStream&) = delete;
    BinInputStream& operator=(const BinInputStream&) = delete;
};

}  // namespace tavrinc_3_3

#endif
