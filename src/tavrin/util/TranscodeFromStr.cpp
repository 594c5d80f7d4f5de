/*
 * Decodes bytes into null-terminated UTF-16 text while the object is constructed. The constructors
 * either create a transcoder from an encoding name or borrow one from the caller, then pass
 * through transcode, which cleans up on failure, to the loop in doTranscode. The text belongs to
 * the object until adopt hands it over.
 */
#include <tavrin/util/TranscodeFromStr.hpp>
#include <tavrin/util/Janitor.hpp>
#include <tavrin/util/TranscodingException.hpp>
#include <tavrin/util/XMLTransService.hpp>

#include <cstring>

namespace tavrinc_3_3 {

namespace {

const XMLSize_t gTempBlockSize = 2048;

// Never returns null: a missing service and an unknown encoding both end in the same exception.
// The caller owns the result.
XMLTranscoder* makeTranscoder(const char* const encoding, MemoryManager* const manager) {
    XMLTransService::Codes failReason = XMLTransService::Success;
    XMLTranscoder* const trans =
        XMLPlatformUtils::fgTransService
            ? XMLPlatformUtils::fgTransService->makeNewTranscoderFor(encoding, failReason, gTempBlockSize, manager)
            : nullptr;
    if (trans == nullptr)
        ThrowXMLwithMemMgr1(TranscodingException, XMLExcepts::UnableCreateConverterEncoding,
                            encoding ? encoding : "", manager);
    return trans;
}

}  // namespace

TranscodeFromStr::TranscodeFromStr(const XMLByte* data, XMLSize_t length, const char* encoding,
                                   MemoryManager* manager)
    : fString(nullptr), fCharsWritten(0), fMemoryManager(manager) {
    // The janitor deletes the transcoder when the constructor ends, even if decoding throws.
    Janitor<XMLTranscoder> trans(makeTranscoder(encoding, manager));
    transcode(data, length, trans.get());
}

TranscodeFromStr::TranscodeFromStr(const XMLByte* data, XMLSize_t length, XMLTranscoder* trans,
                                   MemoryManager* manager)
    : fString(nullptr), fCharsWritten(0), fMemoryManager(manager) {
    // A transcoder passed in stays the caller's and is not deleted here.
    transcode(data, length, trans);
}

TranscodeFromStr::~TranscodeFromStr() {
    if (fString) fMemoryManager->deallocate(fString);
}

// Afterwards str() returns null while length() keeps its value, and the destructor has nothing to
// free. The caller must release the text through the same manager.
XMLCh* TranscodeFromStr::adopt() {
    XMLCh* const tmp = fString;
    fString = nullptr;
    return tmp;
}

void TranscodeFromStr::transcode(const XMLByte* in, XMLSize_t length, XMLTranscoder* trans) {
    // A throw leaves the constructor, so no destructor frees the text.
    try {
        doTranscode(in, length, trans);
    } catch (...) {
        if (fString) fMemoryManager->deallocate(fString);
        fString = nullptr;
        throw;
    }
}

void TranscodeFromStr::doTranscode(const XMLByte* in, XMLSize_t length, XMLTranscoder* trans) {
    if (trans == nullptr)
        ThrowXMLwithMemMgr(TranscodingException, XMLExcepts::InvalidMultiByteSequence, fMemoryManager);
    // Null input becomes an empty string: the loop is skipped and only the terminator is written.
    if (in == nullptr) length = 0;

    // capacity counts characters; one more unit is kept for the terminator.
    XMLSize_t capacity = length;
    fString = static_cast<XMLCh*>(fMemoryManager->allocate((capacity + 1) * sizeof(XMLCh)));
    unsigned char* charSizes = static_cast<unsigned char*>(fMemoryManager->allocate(capacity + 1));
    ArrayJanitor<unsigned char> sizesJan(charSizes, fMemoryManager);

    XMLSize_t bytesDone = 0;
    while (bytesDone < length) {
        // Grows when the free room is below half the bytes left. With 3 units free and 8 bytes
        // left, 6 < 8 holds, so a capacity of 10 becomes 24.
        if ((capacity - fCharsWritten) * 2 < length - bytesDone) {
            const XMLSize_t newCapacity = capacity * 2 + 4;
            XMLCh* const fresh = static_cast<XMLCh*>(fMemoryManager->allocate((newCapacity + 1) * sizeof(XMLCh)));
            std::memcpy(fresh, fString, fCharsWritten * sizeof(XMLCh));
            fMemoryManager->deallocate(fString);
            // Replaced only after the new block exists, so if allocation throws, fString still
            // names a block that transcode can free.
            fString = fresh;
            // The sizes are scratch output that is not read here, so the old array is dropped
            // without copying.
            sizesJan.reset();
            charSizes = static_cast<unsigned char*>(fMemoryManager->allocate(newCapacity + 1));
            sizesJan.reset(charSizes, fMemoryManager);
            capacity = newCapacity;
        }

        XMLSize_t bytesRead = 0;
        fCharsWritten += trans->transcodeFrom(in + bytesDone, length - bytesDone, fString + fCharsWritten,
                                              capacity - fCharsWritten, bytesRead, charSizes);
        // No progress means an incomplete or unusable sequence, and going on would loop forever.
        if (bytesRead == 0)
            ThrowXMLwithMemMgr(TranscodingException, XMLExcepts::InvalidMultiByteSequence, fMemoryManager);
        bytesDone += bytesRead;
    }

    fString[fCharsWritten] = 0;
}

}  // namespace tavrinc_3_3
