#include <tavrin/util/XMLTransService.hpp>
#include <tavrin/util/EncodingValidator.hpp>
#include <tavrin/util/RefHashTableOf.hpp>
#include <tavrin/util/RefVectorOf.hpp>
#include <tavrin/util/XMLString.hpp>
#include <tavrin/util/XML88591Transcoder.hpp>
#include <tavrin/util/XMLASCIITranscoder.hpp>
#include <tavrin/util/XMLChTranscoder.hpp>
#include <tavrin/util/XMLEBCDICTranscoder.hpp>
#include <tavrin/util/XMLIBM1047Transcoder.hpp>
#include <tavrin/util/XMLIBM1140Transcoder.hpp>
#include <tavrin/util/XMLUCS4Transcoder.hpp>
#include <tavrin/util/XMLUTF16Transcoder.hpp>
#include <tavrin/util/XMLUTF8Transcoder.hpp>
#include <tavrin/util/XMLWin1252Transcoder.hpp>

namespace tavrinc_3_3 {

RefHashTableOf<ENameMap, StringHasher>* XMLTransService::gMappings = nullptr;
RefVectorOf<ENameMap>* XMLTransService::gMappingsRecognizer = nullptr;
bool XMLTransService::gStrictIANAEncoding = false;

namespace {

// Longest encoding name the service looks up.
const XMLSize_t gMaxEncodingNameLen = 2048;

bool hostIsBigEndian() {
    const XMLUInt16 probe = 1;
    return *reinterpret_cast<const unsigned char*>(&probe) == 0;
}

// Built-in names, upper case, in registration order.
const XMLCh* const gXMLChNames[] = {u"TAVRIN-XMLCH"};
const XMLCh* const gASCIINames[] = {u"US-ASCII", u"USASCII", u"ASCII", u"US_ASCII"};
const XMLCh* const gUTF8Names[] = {u"UTF-8", u"UTF8"};
const XMLCh* const g88591Names[] = {u"ISO8859-1", u"ISO-8859-1", u"ISO_8859-1", u"IBM-819",
                                    u"IBM819",    u"LATIN1",     u"LATIN-1",    u"LATIN_1",
                                    u"CP819",     u"CSISOLATIN1", u"ISO-IR-100", u"L1"};
const XMLCh* const gUTF16LNames[] = {u"UTF-16 (LE)", u"UTF-16LE"};
const XMLCh* const gUCS4LNames[] = {u"UCS-4 (LE)", u"UCS-4LE"};
const XMLCh* const gUTF16BNames[] = {u"UTF-16 (BE)", u"UTF-16BE"};
const XMLCh* const gUCS4BNames[] = {u"UCS-4 (BE)", u"UCS-4BE"};
const XMLCh* const gUTF16Names[] = {u"UTF-16", u"UCS2",  u"IBM1200",        u"IBM-1200",
                                    u"UTF16",  u"UCS-2", u"ISO-10646-UCS-2"};
const XMLCh* const gUCS4Names[] = {u"UCS4", u"UCS-4", u"UCS_4", u"UTF-32", u"ISO-10646-UCS-4"};
const XMLCh* const gEBCDICNames[] = {u"EBCDIC-CP-US", u"IBM037"};
const XMLCh* const gIBM1047Names[] = {u"IBM1047", u"IBM-1047"};
const XMLCh* const gIBM1140Names[] = {u"IBM1140", u"IBM01140", u"CCSID01140", u"CP01140"};
const XMLCh* const gWin1252Names[] = {u"WINDOWS-1252"};

template <class T, XMLSize_t N>
void addNames(const XMLCh* const (&names)[N]) {
    for (XMLSize_t i = 0; i < N; ++i) XMLTransService::addEncoding(names[i], new ENameMapFor<T>(names[i]));
}

template <class T, XMLSize_t N>
void addEndianNames(const XMLCh* const (&names)[N], const bool swapped) {
    for (XMLSize_t i = 0; i < N; ++i)
        XMLTransService::addEncoding(names[i], new EEndianNameMapFor<T>(names[i], swapped));
}

}  // namespace

XMLTransService::XMLTransService() {}

XMLTransService::~XMLTransService() {}

void XMLTransService::initializeStaticData() {
    gMappings = new RefHashTableOf<ENameMap, StringHasher>(103, true);
    gMappingsRecognizer = new RefVectorOf<ENameMap>(XMLRecognizer::Encodings_Count, true);
}

void XMLTransService::terminateStaticData() {
    delete gMappings;
    gMappings = nullptr;
    delete gMappingsRecognizer;
    gMappingsRecognizer = nullptr;
}

void XMLTransService::initTransService() {
    if (gMappings == nullptr) initializeStaticData();
    gMappings->removeAll();
    gMappingsRecognizer->removeAllElements();
    for (unsigned int i = 0; i < XMLRecognizer::Encodings_Count; ++i) gMappingsRecognizer->addElement(nullptr);

    const bool bigEndian = hostIsBigEndian();

    addNames<XMLChTranscoder>(gXMLChNames);
    gMappingsRecognizer->setElementAt(new ENameMapFor<XMLChTranscoder>(gXMLChNames[0]),
                                      XMLRecognizer::XMLChNative);

    addNames<XMLASCIITranscoder>(gASCIINames);
    gMappingsRecognizer->setElementAt(new ENameMapFor<XMLASCIITranscoder>(gASCIINames[0]),
                                      XMLRecognizer::UsAscii);

    addNames<XMLUTF8Transcoder>(gUTF8Names);
    gMappingsRecognizer->setElementAt(new ENameMapFor<XMLUTF8Transcoder>(gUTF8Names[0]),
                                      XMLRecognizer::Utf8);

    addNames<XML88591Transcoder>(g88591Names);

    addEndianNames<XMLUTF16Transcoder>(gUTF16LNames, bigEndian);
    gMappingsRecognizer->setElementAt(new EEndianNameMapFor<XMLUTF16Transcoder>(gUTF16LNames[0], bigEndian),
                                      XMLRecognizer::Utf16LE);

    addEndianNames<XMLUCS4Transcoder>(gUCS4LNames, bigEndian);
    gMappingsRecognizer->setElementAt(new EEndianNameMapFor<XMLUCS4Transcoder>(gUCS4LNames[0], bigEndian),
                                      XMLRecognizer::Ucs4LE);

    addEndianNames<XMLUTF16Transcoder>(gUTF16BNames, !bigEndian);
    gMappingsRecognizer->setElementAt(new EEndianNameMapFor<XMLUTF16Transcoder>(gUTF16BNames[0], !bigEndian),
                                      XMLRecognizer::Utf16BE);

    addEndianNames<XMLUCS4Transcoder>(gUCS4BNames, !bigEndian);
    gMappingsRecognizer->setElementAt(new EEndianNameMapFor<XMLUCS4Transcoder>(gUCS4BNames[0], !bigEndian),
                                      XMLRecognizer::Ucs4BE);

    // The unmarked forms are always in host order.
    addEndianNames<XMLUTF16Transcoder>(gUTF16Names, false);
    addEndianNames<XMLUCS4Transcoder>(gUCS4Names, false);

    addNames<XMLEBCDICTranscoder>(gEBCDICNames);
    gMappingsRecognizer->setElementAt(new ENameMapFor<XMLEBCDICTranscoder>(u"EBCDIC"),
                                      XMLRecognizer::Ebcdic);

    addNames<XMLIBM1047Transcoder>(gIBM1047Names);
    addNames<XMLIBM1140Transcoder>(gIBM1140Names);
    addNames<XMLWin1252Transcoder>(gWin1252Names);
}

void XMLTransService::addEncoding(const XMLCh* const encoding, ENameMap* const ownMapping) {
    if (ownMapping == nullptr) return;
    if (gMappings == nullptr || encoding == nullptr) {
        delete ownMapping;
        return;
    }
    // The table does not own its keys; the map's own copy of the name lives
    // as long as the entry, so prefer it when it is the same name.
    const XMLCh* key = encoding;
    if (XMLString::equals(encoding, ownMapping->getKey())) key = ownMapping->getKey();
    gMappings->put(const_cast<XMLCh*>(key), ownMapping);
}

void XMLTransService::strictIANAEncoding(const bool newState) { gStrictIANAEncoding = newState; }

bool XMLTransService::isStrictIANAEncoding() { return gStrictIANAEncoding; }

XMLTranscoder* XMLTransService::makeNewTranscoderFor(const XMLCh* const encodingName, Codes& resValue,
                                                     const XMLSize_t blockSize,
                                                     MemoryManager* const manager) {
    if (encodingName == nullptr) {
        resValue = EncodingNotSupported;
        return nullptr;
    }

    if (gStrictIANAEncoding) {
        const EncodingValidator* const validator = EncodingValidator::instance();
        if (validator == nullptr || !validator->isValidEncoding(encodingName)) {
            resValue = EncodingNotSupported;
            return nullptr;
        }
    }

    XMLCh upBuf[gMaxEncodingNameLen + 1];
    if (!XMLString::copyNString(upBuf, encodingName, gMaxEncodingNameLen)) {
        resValue = ServiceFailure;
        return nullptr;
    }
    XMLString::upperCaseASCII(upBuf);

    const ENameMap* const ourMapping = gMappings ? gMappings->get(upBuf) : nullptr;
    if (ourMapping != nullptr) {
        XMLTranscoder* const temp = ourMapping->createTranscoder(blockSize, manager);
        resValue = temp ? Success : ServiceFailure;
        return temp;
    }

    XMLTranscoder* const temp = makeNewXMLTranscoder(encodingName, resValue, blockSize, manager);
    if (temp) resValue = Success;
    return temp;
}

XMLTranscoder* XMLTransService::makeNewTranscoderFor(const char* const encodingName, Codes& resValue,
                                                     const XMLSize_t blockSize,
                                                     MemoryManager* const manager) {
    if (encodingName == nullptr) {
        resValue = EncodingNotSupported;
        return nullptr;
    }
    XMLCh* tmpName = XMLString::transcode(encodingName, manager);
    if (tmpName == nullptr) {
        resValue = EncodingNotSupported;
        return nullptr;
    }
    XMLTranscoder* temp = nullptr;
    try {
        temp = makeNewTranscoderFor(tmpName, resValue, blockSize, manager);
    } catch (...) {
        XMLString::release(&tmpName, manager);
        throw;
    }
    XMLString::release(&tmpName, manager);
    return temp;
}

XMLTranscoder* XMLTransService::makeNewTranscoderFor(XMLRecognizer::Encodings encodingEnum,
                                                     Codes& resValue, const XMLSize_t blockSize,
                                                     MemoryManager* const manager) {
    if (static_cast<unsigned int>(encodingEnum) >= static_cast<unsigned int>(XMLRecognizer::Encodings_Count)) {
        resValue = ServiceFailure;
        return nullptr;
    }

    const ENameMap* const ourMapping =
        gMappingsRecognizer ? gMappingsRecognizer->elementAt(encodingEnum) : nullptr;
    if (ourMapping != nullptr) {
        XMLTranscoder* const temp = ourMapping->createTranscoder(blockSize, manager);
        resValue = temp ? Success : ServiceFailure;
        return temp;
    }

    XMLTranscoder* const temp = makeNewXMLTranscoder(XMLRecognizer::nameForEncoding(encodingEnum, manager),
                                                     resValue, blockSize, manager);
    if (temp) resValue = Success;
    return temp;
}

}  // namespace tavrinc_3_3
