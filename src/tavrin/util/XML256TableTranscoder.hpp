#ifndef TAVRIN_UTIL_XML256TABLETRANSCODER_HPP
#define TAVRIN_UTIL_XML256TABLETRANSCODER_HPP

#include <tavrin/util/XMLTransService.hpp>

namespace tavrinc_3_3 {

/// Base of the single-byte code page transcoders: a forward table of 256
/// characters (byte to XMLCh) and a reverse table sorted by character,
/// searched by bisection. A character that is absent from the reverse
/// table, or whose byte is 0, is unrepresentable ("?" when replacing).
class XML256TableTranscoder : public XMLTranscoder {
public:
    ~XML256TableTranscoder() override;

    XMLSize_t transcodeFrom(const XMLByte* const srcData, const XMLSize_t srcCount,
                            XMLCh* const toFill, const XMLSize_t maxChars, XMLSize_t& bytesEaten,
                            unsigned char* const charSizes) override;
    XMLSize_t transcodeTo(const XMLCh* const srcData, const XMLSize_t srcCount,
                          XMLByte* const toFill, const XMLSize_t maxBytes, XMLSize_t& charsEaten,
                          const UnRepOpts options) override;
    bool canTranscodeTo(const unsigned int toCheck) override;

protected:
    /// The tables are static data and are not copied.
    XML256TableTranscoder(const XMLCh* const encodingName, const XMLSize_t blockSize,
                          const XMLCh* const fromTable, const XMLTransService::TransRec* const toTable,
                          const XMLSize_t toTableSize, MemoryManager* const manager);

    /// The byte for toCheck, or 0 when it has none.
    XMLByte xlatOneTo(const XMLCh toXlat) const;

private:
    const XMLCh* fFromTable;
    XMLSize_t fToSize;
    const XMLTransService::TransRec* fToTable;
};

}  // namespace tavrinc_3_3

#endif
