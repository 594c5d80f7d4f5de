/*
 * Sets up the common 256-entry table transcoder with the IBM1140 decoding and encoding tables,
 * while the static function decodes a byte by indexing the same decoding table.
 */
#include <tavrin/util/XMLIBM1140Transcoder.hpp>
#include <tavrin/util/XMLCodePageTables.hpp>

namespace tavrinc_3_3 {

XMLIBM1140Transcoder::XMLIBM1140Transcoder(const XMLCh* const encodingName, const XMLSize_t blockSize,
                                           MemoryManager* const manager)
    : XML256TableTranscoder(encodingName, blockSize, gIBM1140FromTable, gIBM1140ToTable, gIBM1140ToTableSize,
                            manager) {}

XMLIBM1140Transcoder::~XMLIBM1140Transcoder() {}

XMLCh XMLIBM1140Transcoder::xlatThisOne(const XMLByte toXlat) { return gIBM1140FromTable[toXlat]; }

}  // namespace tavrinc_3_3
