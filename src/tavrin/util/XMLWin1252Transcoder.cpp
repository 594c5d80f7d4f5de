/*
 * Binds the code page 1252 tables to the table-driven base class, which receives both directions
 * and the to-table's size at construction. The static decoder indexes the same from-table
 * directly, so both agree.
 */
#include <tavrin/util/XMLWin1252Transcoder.hpp>
#include <tavrin/util/XMLCodePageTables.hpp>

namespace tavrinc_3_3 {

XMLWin1252Transcoder::XMLWin1252Transcoder(const XMLCh* const encodingName, const XMLSize_t blockSize,
                                           MemoryManager* const manager)
    : XML256TableTranscoder(encodingName, blockSize, gWin1252FromTable, gWin1252ToTable, gWin1252ToTableSize,
                            manager) {}

XMLWin1252Transcoder::~XMLWin1252Transcoder() {}

XMLCh XMLWin1252Transcoder::xlatThisOne(const XMLByte toXlat) { return gWin1252FromTable[toXlat]; }

}  // namespace tavrinc_3_3
