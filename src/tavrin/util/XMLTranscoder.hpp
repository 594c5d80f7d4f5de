#ifndef TAVRIN_UTIL_XMLTRANSCODER_HPP
#define TAVRIN_UTIL_XMLTRANSCODER_HPP

#include <tavrin/util/XMemory.hpp>

namespace tavrinc_3_3 {

class MemoryManager;

/// Converts blocks between one external encoding and XMLCh. A transcoder
/// keeps no state between calls: it never consumes a partial multi-byte
/// sequence, so the caller hands unconsumed bytes in again with more data.
class XMLTranscoder : public XMemory {
public:
    enum UnRepOpts {
        ThrowOnUnrepresentable = 0,
        ReplaceUnrepresentable = 1,
        UnRep_Throw = ThrowOnUnrepresentable,
        UnRep_RepChar = ReplaceUnrepresentable
    };

    virtual ~XMLTranscoder();

    /// Decodes as much of srcData as fits into toFill (maxChars units).
    /// bytesEaten gets the bytes consumed; charSizes gets, per unit written,
    /// the number of source bytes that produced it (0 for the second unit of
    /// a surrogate pair). Returns the number of units written.
    virtual XMLSize_t transcodeFrom(const XMLByte* const srcData, const XMLSize_t srcCount,
                                    XMLCh* const toFill, const XMLSize_t maxChars,
                                    XMLSize_t& bytesEaten, unsigned char* const charSizes) = 0;

    /// Encodes as much of srcData as fits into toFill (maxBytes bytes).
    /// charsEaten gets the units consumed. Returns the number of bytes written.
    virtual XMLSize_t transcodeTo(const XMLCh* const srcData, const XMLSize_t srcCount,
                                  XMLByte* const toFill, const XMLSize_t maxBytes,
                                  XMLSize_t& charsEaten, const UnRepOpts options) = 0;

    /// Whether one code point can be encoded.
    virtual bool canTranscodeTo(const unsigned int toCheck) = 0;

    XMLSize_t getBlockSize() const { return fBlockSize; }
    const XMLCh* getEncodingName() const { return fEncodingName; }
    MemoryManager* getMemoryManager() const { return fMemoryManager; }

protected:
    XMLTranscoder(const XMLCh* const encodingName, const XMLSize_t blockSize,
                  MemoryManager* const manager);

    /// Throws TranscodingException "not representable" for toCheck.
    void throwUnrepresentable(const unsigned int toCheck) const;

private:
    XMLTranscoder(const XMLTranscoder&) = delete;
    XMLTranscoder& operator=(const XMLTranscoder&) = delete;

    XMLSize_t fBlockSize;
    XMLCh* fEncodingName;
    MemoryManager* fMemoryManager;
};

}  // namespace tavrinc_3_3

#endif
