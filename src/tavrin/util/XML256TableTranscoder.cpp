/*
 * Converts between single bytes and characters with two tables supplied to the constructor.
 * Decoding indexes the forward table directly with the byte, while encoding and canTranscodeTo()
 * share a binary search of the reverse table in xlatOneTo(). The tables are held by pointer, so
 * they must outlive the object, and the reverse table must be in ascending intCh order.
 */
#include <tavrin/util/XML256TableTranscoder.hpp>

#include <algorithm>
#include <cstring>

namespace tavrinc_3_3 {

XML256TableTranscoder::XML256TableTranscoder(const XMLCh* const encodingName, const XMLSize_t blockSize,
                                             const XMLCh* const fromTable,
                                             const XMLTransService::TransRec* const toTable,
                                             const XMLSize_t toTableSize, MemoryManager* const manager)
    : XMLTranscoder(encodingName, blockSize, manager),
      fFromTable(fromTable),
      fToSize(toTableSize),
      fToTable(toTable) {}

XML256TableTranscoder::~XML256TableTranscoder() {}

XMLSize_t XML256TableTranscoder::transcodeFrom(const XMLByte* const srcData, const XMLSize_t srcCount,
                                               XMLCh* const toFill, const XMLSize_t maxChars,
                                               XMLSize_t& bytesEaten, unsigned char* const charSizes) {
    // One byte gives one character, so the smaller count keeps both buffers in bounds.
    const XMLSize_t countToDo = std::min(srcCount, maxChars);
    const XMLCh* const table = fFromTable;
    for (XMLSize_t index = 0; index < countToDo; ++index) toFill[index] = table[srcData[index]];
    if (countToDo) std::memset(charSizes, 1, countToDo);
    bytesEaten = countToDo;
    return countToDo;
}

XMLSize_t XML256TableTranscoder::transcodeTo(const XMLCh* const srcData, const XMLSize_t srcCount,
                                             XMLByte* const toFill, const XMLSize_t maxBytes,
                                             XMLSize_t& charsEaten, const UnRepOpts options) {
    const XMLSize_t countToDo = std::min(srcCount, maxBytes);
    for (XMLSize_t index = 0; index < countToDo; ++index) {
        const XMLCh ch = srcData[index];
        XMLByte b = xlatOneTo(ch);
        // 0 is the "no mapping" result, so a character whose table byte is 0 also ends up here.
        if (b == 0) {
            if (options == ThrowOnUnrepresentable) throwUnrepresentable(ch);
            b = 0x3F;
        }
        toFill[index] = b;
    }
    // Set only after the loop, so an exception for an unrepresentable character leaves the
    // caller's value untouched.
    charsEaten = countToDo;
    return countToDo;
}

bool XML256TableTranscoder::canTranscodeTo(const unsigned int toCheck) {
    // The cast below would drop the high bits: 0x10041 would be looked up as 0x0041 and could give
    // a wrong yes.
    if (toCheck > 0xFFFF) return false;
    return xlatOneTo(static_cast<XMLCh>(toCheck)) != 0;
}

XMLByte XML256TableTranscoder::xlatOneTo(const XMLCh toXlat) const {
    XMLSize_t lowOfs = 0;
    XMLSize_t hiOfs = fToSize;
    // The candidates are lowOfs up to but not including hiOfs. For keys 10, 20, 30, 40 and a
    // search for 25, index 2 sets hiOfs to 2, index 1 sets lowOfs to 2, and the empty range
    // returns 0.
    while (lowOfs < hiOfs) {
        const XMLSize_t midOfs = lowOfs + (hiOfs - lowOfs) / 2;
        const XMLCh midCh = fToTable[midOfs].intCh;
        if (midCh == toXlat) return fToTable[midOfs].extCh;
        if (toXlat < midCh) hiOfs = midOfs;
        else lowOfs = midOfs + 1;
    }
    return 0;
}

}  // namespace tavrinc_3_3
