/*
 * Encodes UTF-16 text into bytes while the object is constructed, ending the result with four zero
 * bytes. The constructors differ in whether the length is given or measured and whether the
 * transcoder is created here or borrowed. They all meet in transcode, which frees the buffer on
 * failure, and doTranscode, which runs the loop and enlarges the buffer through grow.
 */
#include <tavrin/util/TranscodeToStr.hpp>
#include <tavrin/util/Janitor.hpp>
#include <tavrin/util/TranscodingException.hpp>
#include <tavrin/util/XMLString.hpp>
#include <tavrin/util/XMLTransService.hpp>

#include <cstring>

namespace tavrinc_3_3 {

namespace {

const XMLSize_t gTempBlockSize = 2048;

// Either returns a transcoder that the caller must delete or throws, so the constructors need no
// null check.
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

// The old block is freed only after the new one is allocated and filled. If allocation throws, the
// caller's pointer stays valid. The value of used must not exceed newSize.
XMLByte* grow(XMLByte* const old, const XMLSize_t used, const XMLSize_t newSize, MemoryManager* const manager) {
    XMLByte* const fresh = static_cast<XMLByte*>(manager->allocate(newSize));
    if (used) std::memcpy(fresh, old, used);
    manager->deallocate(old);
    return fresh;
}

}  // namespace

TranscodeToStr::TranscodeToStr(const XMLCh* in, const char* encoding, MemoryManager* manager)
    : fString(nullptr), fBytesWritten(0), fMemoryManager(manager) {
    Janitor<XMLTranscoder> trans(makeTranscoder(encoding, manager));
    // The length is measured up to the first null. Text containing null units needs the
    // constructor that takes a length.
    transcode(in, XMLString::stringLen(in), trans.get());
}

TranscodeToStr::TranscodeToStr(const XMLCh* in, XMLSize_t length, const char* encoding,
                               MemoryManager* manager)
    : fString(nullptr), fBytesWritten(0), fMemoryManager(manager) {
    Janitor<XMLTranscoder> trans(makeTranscoder(encoding, manager));
    transcode(in, length, trans.get());
}

TranscodeToStr::TranscodeToStr(const XMLCh* in, XMLTranscoder* trans, MemoryManager* manager)
    : fString(nullptr), fBytesWritten(0), fMemoryManager(manager) {
    transcode(in, XMLString::stringLen(in), trans);
}

TranscodeToStr::TranscodeToStr(const XMLCh* in, XMLSize_t length, XMLTranscoder* trans,
                               MemoryManager* manager)
    : fString(nullptr), fBytesWritten(0), fMemoryManager(manager) {
    // The borrowed transcoder is used only during this call and remains the caller's to delete.
    transcode(in, length, trans);
}

TranscodeToStr::~TranscodeToStr() {
    if (fString) fMemoryManager->deallocate(fString);
}

// The caller takes over the block and must free it through the same manager. A second call returns
// null.
XMLByte* TranscodeToStr::adopt() {
    XMLByte* const tmp = fString;
    fString = nullptr;
    return tmp;
}

void TranscodeToStr::transcode(const XMLCh* in, XMLSize_t len, XMLTranscoder* trans) {
    // A throw leaves the constructor, so no destructor frees the text.
    try {
        doTranscode(in, len, trans);
    } catch (...) {
        if (fString) fMemoryManager->deallocate(fString);
        fString = nullptr;
        throw;
    }
}

void TranscodeToStr::doTranscode(const XMLCh* in, XMLSize_t len, XMLTranscoder* trans) {
    // Checked before the input, so a null transcoder throws even for empty text.
    if (trans == nullptr)
        ThrowXMLwithMemMgr(TranscodingException, XMLExcepts::InvalidMultiByteSequence, fMemoryManager);
    if (in == nullptr) len = 0;

    // Two bytes per unit plus the terminator: 10 units give 24 bytes, which fits UTF-16 output
    // exactly. An encoding using three bytes per unit needs 30 and makes the buffer grow.
    XMLSize_t allocSize = len * 2 + 4;
    fString = static_cast<XMLByte*>(fMemoryManager->allocate(allocSize));

    XMLSize_t charsDone = 0;
    while (charsDone < len) {
        XMLSize_t charsRead = 0;
        // Unrepresentable characters raise an exception instead of being replaced, so the output
        // does not silently lose text.
        fBytesWritten += trans->transcodeTo(in + charsDone, len - charsDone, fString + fBytesWritten,
                                            allocSize - fBytesWritten, charsRead,
                                            XMLTranscoder::ThrowOnUnrepresentable);
        if (charsRead == 0) {
            // Out of room, or a character that cannot be finished: make
            // room once and try again.
            fString = grow(fString, fBytesWritten, allocSize * 2, fMemoryManager);
            // Updated after grow succeeds, keeping it equal to the real block size from which the
            // free room is computed.
            allocSize *= 2;
            fBytesWritten += trans->transcodeTo(in + charsDone, len - charsDone, fString + fBytesWritten,
                                                allocSize - fBytesWritten, charsRead,
                                                XMLTranscoder::ThrowOnUnrepresentable);
            // A second failure with at least twice the space is taken as bad input, such as half a
            // surrogate pair at the end. Throwing here also keeps the loop finite.
            if (charsRead == 0)
                ThrowXMLwithMemMgr(TranscodingException, XMLExcepts::InvalidMultiByteSequence,
                                   fMemoryManager);
        }
        charsDone += charsRead;
    }

    // Four zero bytes terminate the text in any encoding.
    if (fBytesWritten + 4 > allocSize) {
        // With 22 bytes written in a block of 24, 26 bytes are needed, so the block grows to
        // exactly that.
        fString = grow(fString, fBytesWritten, fBytesWritten + 4, fMemoryManager);
        allocSize = fBytesWritten + 4;
    }
    // The terminator is not added to fBytesWritten, which counts encoded text only.
    std::memset(fString + fBytesWritten, 0, 4);
}

}  // namespace tavrinc_3_3
