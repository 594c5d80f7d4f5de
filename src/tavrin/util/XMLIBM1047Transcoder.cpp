/*
 * Supplies the shared table-driven transcoder with the IBM1047 tables for both directions and the
 * reverse table's size; the static lookup reads the decoding table directly, indexed by the byte.
 */
#include <tavrin/util/XMLIBM1047Transcoder.hpp>
#include <tavrin/util/XMLCodePageTables.hpp>

namespace tavrinc_3_3 {

XMLIBM1047Transcoder::XMLIBM1047Transcoder(const XMLCh* const encodingName, const XMLSize_t blockSize,
                                           MemoryManager* const manager)
    : XML256TableTranscoder(encodingName, blockSize, gIBM1047FromTable, gIBM1047ToTable, gIBM1047ToTableSize,
                            manager) {}

XMLIBM1047Transcoder::~XMLIBM1047Transcoder() {}

XMLCh XMLIBM1047Transcoder::xlatThisOne(const XMLByte toXlat) { return gIBM1047FromTable[toXlat]; }

}  // namespace tavrinc_3_3
