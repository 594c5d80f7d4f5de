/*
 * Ties the general 256-entry table transcoder to the code page 037 tables, leaving object-based
 * conversion to the base class.
 */
#include <tavrin/util/XMLEBCDICTranscoder.hpp>
#include <tavrin/util/XMLCodePageTables.hpp>

namespace tavrinc_3_3 {

XMLEBCDICTranscoder::XMLEBCDICTranscoder(const XMLCh* const encodingName, const XMLSize_t blockSize,
                                         MemoryManager* const manager)
    : XML256TableTranscoder(encodingName, blockSize, gIBM037FromTable, gIBM037ToTable, gIBM037ToTableSize,
                            manager) {}

XMLEBCDICTranscoder::~XMLEBCDICTranscoder() {}

// A byte cannot exceed 255, so it indexes the 256-entry table without a check.
XMLCh XMLEBCDICTranscoder::xlatThisOne(const XMLByte toXlat) { return gIBM037FromTable[toXlat]; }

}  // namespace tavrinc_3_3
