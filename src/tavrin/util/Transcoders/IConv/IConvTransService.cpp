/*
 * Supplies the transcoding service by combining XMLString and iconv. Comparison and case changes
 * are passed straight to XMLString, and the local code page gets a transcoder that does not use
 * iconv. For a named encoding, the name is checked, narrowed to char and opened in both directions
 * through UTF-32LE. The resulting pair of descriptors is handed to an IConvTranscoder, which
 * closes them.
 */
#include <tavrin/util/Transcoders/IConv/IConvTransService.hpp>
#include <tavrin/util/Transcoders/IConv/IConvLCPTranscoder.hpp>
#include <tavrin/util/Transcoders/IConv/IConvTranscoder.hpp>
#include <tavrin/util/XMLString.hpp>

#include <iconv.h>

namespace tavrinc_3_3 {

namespace {

const XMLCh gIConvServiceId[] = u"IConv";

// Longest name handed to iconv.
const XMLSize_t gMaxIConvNameLen = 64;

// The code unit form iconv converts to and from.
const char gUnicodeForm[] = "UTF-32LE";

// iconv_open reports failure with this value and not with null, so a null test would miss it.
const iconv_t gBadDescriptor = reinterpret_cast<iconv_t>(-1);

}  // namespace

IConvTransService::IConvTransService(MemoryManager* const manager) : fMemoryManager(manager) {}

IConvTransService::~IConvTransService() {}

int IConvTransService::compareIString(const XMLCh* const comp1, const XMLCh* const comp2) {
    return XMLString::compareIString(comp1, comp2);
}

int IConvTransService::compareNIString(const XMLCh* const comp1, const XMLCh* const comp2,
                                       const XMLSize_t maxChars) {
    return XMLString::compareNIString(comp1, comp2, maxChars);
}

const XMLCh* IConvTransService::getId() const { return gIConvServiceId; }

// A null manager falls back to the one given to the service's constructor. The caller owns the new
// object.
XMLLCPTranscoder* IConvTransService::makeNewLCPTranscoder(MemoryManager* manager) {
    return new (manager ? manager : fMemoryManager) IConvLCPTranscoder();
}

bool IConvTransService::supportsSrcOfs() const { return true; }

void IConvTransService::upperCase(XMLCh* const toUpperCase) { XMLString::upperCase(toUpperCase); }

void IConvTransService::lowerCase(XMLCh* const toLowerCase) { XMLString::lowerCase(toLowerCase); }

bool IConvTransService::isAcceptableName(const XMLCh* const encodingName) {
    if (encodingName == nullptr || *encodingName == 0) return false;
    XMLSize_t len = 0;
    for (const XMLCh* p = encodingName; *p; ++p, ++len) {
        // Tested before the character is counted: the 64th has len 63 and passes, the 65th has len
        // 64 and fails. The narrow buffer in makeNewXMLTranscoder relies on this bound.
        if (len >= gMaxIConvNameLen) return false;
        const XMLCh ch = *p;
        const bool ok = (ch >= u'A' && ch <= u'Z') || (ch >= u'a' && ch <= u'z') ||
                        (ch >= u'0' && ch <= u'9') || ch == u'.' || ch == u'_' || ch == u'-' ||
                        ch == u':' || ch == u'(' || ch == u')' || ch == u'+';
        if (!ok) return false;
    }
    return true;
}

XMLTranscoder* IConvTransService::makeNewXMLTranscoder(const XMLCh* const encodingName, Codes& resValue,
                                                       const XMLSize_t blockSize,
                                                       MemoryManager* const manager) {
    // Set first so that each early return already carries the failure code; it becomes Success
    // once both descriptors are open.
    resValue = EncodingNotSupported;
    // Names come from documents: only plain charset names reach iconv, so
    // no suffix such as "//TRANSLIT" or "//IGNORE" can change its behaviour.
    if (!isAcceptableName(encodingName)) return nullptr;

    char narrowName[gMaxIConvNameLen + 1];
    XMLSize_t i = 0;
    // The check above admits ASCII characters only, so the cast loses nothing, and at most 64 of
    // them, so the terminator fits too.
    for (; encodingName[i]; ++i) narrowName[i] = static_cast<char>(encodingName[i]);
    narrowName[i] = 0;

    // iconv_open takes the target first and the source second, so this descriptor decodes and the
    // next one encodes.
    iconv_t toUnicode = iconv_open(gUnicodeForm, narrowName);
    if (toUnicode == gBadDescriptor) return nullptr;
    iconv_t fromUnicode = iconv_open(narrowName, gUnicodeForm);
    if (fromUnicode == gBadDescriptor) {
        // No transcoder exists yet to own the first descriptor, so it has to be closed here.
        iconv_close(toUnicode);
        return nullptr;
    }

    resValue = Success;
    return new (manager) IConvTranscoder(encodingName, blockSize, toUnicode, fromUnicode, manager);
}

}  // namespace tavrinc_3_3
