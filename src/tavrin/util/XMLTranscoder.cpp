#include <tavrin/util/XMLTranscoder.hpp>
#include <tavrin/util/MemoryManager.hpp>
#include <tavrin/util/TranscodingException.hpp>
#include <tavrin/util/XMLString.hpp>

namespace tavrinc_3_3 {

XMLTranscoder::XMLTranscoder(const XMLCh* const encodingName, const XMLSize_t blockSize,
                             MemoryManager* const manager)
    : fBlockSize(blockSize),
      fEncodingName(XMLString::replicate(encodingName, manager)),
      fMemoryManager(manager) {}

XMLTranscoder::~XMLTranscoder() { fMemoryManager->deallocate(fEncodingName); }

void XMLTranscoder::throwUnrepresentable(const unsigned int toCheck) const {
    XMLCh tmpBuf[17];
    XMLString::binToText(toCheck, tmpBuf, 16, 16, fMemoryManager);
    ThrowXMLwithMemMgr2(TranscodingException, XMLExcepts::Char0xRepresentableEncoding, tmpBuf,
                        fEncodingName, fMemoryManager);
}

}  // namespace tavrinc_3_3
