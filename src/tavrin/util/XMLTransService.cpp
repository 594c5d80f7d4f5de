/*
 * Finds a factory for an encoding and has it make the transcoder. gMappings holds factories by
 * upper-case name and gMappingsRecognizer by XMLRecognizer enum value; both are static and used
 * here without locking. initTransService creates them if needed and fills them, so it has to run
 * before a lookup can find a built-in encoding. A request with no entry goes on to
 * makeNewXMLTranscoder. The outcome is a pointer plus resValue, and a null pointer means that no
 * transcoder was made.
 */
#include <tavrin/util/XMLTransService.hpp>
#include <tavrin/util/EncodingValidator.hpp>
#include <tavrin/util/RefHashTableOf.hpp>
#include <tavrin/util/RefVectorOf.hpp>
#include <tavrin/util/XMLString.hpp>
#include <tavrin/util/XMLUni.hpp>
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
// A null slot means that the enum value has no built-in factory, and the lookup falls back to the
// encoding's name.
RefVectorOf<ENameMap>* XMLTransService::gMappingsRecognizer = nullptr;
// Read by the lookups that take a name; the one that takes an enum value ignores it.
bool XMLTransService::gStrictIANAEncoding = false;

namespace {

// Longest encoding name the service looks up.
const XMLSize_t gMaxEncodingNameLen = 2048;

// A 16-bit 1 is stored as the bytes 01 00 on a little-endian host and 00 01 on a big-endian one,
// so a zero first byte means big-endian.
bool hostIsBigEndian() {
    const XMLUInt16 probe = 1;
    return *reinterpret_cast<const unsigned char*>(&probe) == 0;
}

// Built-in names, upper case, in registration order.
const XMLCh gUCS4Name3[] = u"UCS_4";
const XMLCh gUCS4Name4[] = u"UTF-32";
const XMLCh gUCS4Name5[] = u"ISO-10646-UCS-4";

// Order matters in these arrays: initTransService names several recognizer entries after element
// 0. The names must be upper case because a lookup upper-cases the request, while addEncoding
// stores keys unchanged.
const XMLCh* const gXMLChNames[] = {XMLUni::fgXMLChEncodingString};
const XMLCh* const gASCIINames[] = {XMLUni::fgUSASCIIEncodingString, XMLUni::fgUSASCIIEncodingString2,
                                    XMLUni::fgUSASCIIEncodingString3, XMLUni::fgUSASCIIEncodingString4};
const XMLCh* const gUTF8Names[] = {XMLUni::fgUTF8EncodingString, XMLUni::fgUTF8EncodingString2};
const XMLCh* const g88591Names[] = {
    XMLUni::fgISO88591EncodingString,   XMLUni::fgISO88591EncodingString2,
    XMLUni::fgISO88591EncodingString3,  XMLUni::fgISO88591EncodingString4,
    XMLUni::fgISO88591EncodingString5,  XMLUni::fgISO88591EncodingString6,
    XMLUni::fgISO88591EncodingString7,  XMLUni::fgISO88591EncodingString8,
    XMLUni::fgISO88591EncodingString9,  XMLUni::fgISO88591EncodingString10,
    XMLUni::fgISO88591EncodingString11, XMLUni::fgISO88591EncodingString12};
const XMLCh* const gUTF16LNames[] = {XMLUni::fgUTF16LEncodingString, XMLUni::fgUTF16LEncodingString2};
const XMLCh* const gUCS4LNames[] = {XMLUni::fgUCS4LEncodingString, XMLUni::fgUCS4LEncodingString2};
const XMLCh* const gUTF16BNames[] = {XMLUni::fgUTF16BEncodingString, XMLUni::fgUTF16BEncodingString2};
const XMLCh* const gUCS4BNames[] = {XMLUni::fgUCS4BEncodingString, XMLUni::fgUCS4BEncodingString2};
const XMLCh* const gUTF16Names[] = {XMLUni::fgUTF16EncodingString,  XMLUni::fgUTF16EncodingString2,
                                    XMLUni::fgUTF16EncodingString3, XMLUni::fgUTF16EncodingString4,
                                    XMLUni::fgUTF16EncodingString5, XMLUni::fgUTF16EncodingString6,
                                    XMLUni::fgUTF16EncodingString7};
const XMLCh* const gUCS4Names[] = {XMLUni::fgUCS4EncodingString2, XMLUni::fgUCS4EncodingString, gUCS4Name3,
                                   gUCS4Name4, gUCS4Name5};
const XMLCh* const gEBCDICNames[] = {XMLUni::fgIBM037EncodingString, XMLUni::fgIBM037EncodingString2};
const XMLCh* const gIBM1047Names[] = {XMLUni::fgIBM1047EncodingString, XMLUni::fgIBM1047EncodingString2};
const XMLCh* const gIBM1140Names[] = {XMLUni::fgIBM1140EncodingString, XMLUni::fgIBM1140EncodingString2,
                                      XMLUni::fgIBM1140EncodingString3, XMLUni::fgIBM1140EncodingString4};
const XMLCh* const gWin1252Names[] = {XMLUni::fgWin1252EncodingString};

// Makes a separate factory for each name, because the table deletes its entries one by one and a
// factory shared by two names would be deleted twice.
template <class T, XMLSize_t N>
void addNames(const XMLCh* const (&names)[N]) {
    for (XMLSize_t i = 0; i < N; ++i) XMLTransService::addEncoding(names[i], new ENameMapFor<T>(names[i]));
}

// swapped tells the factory whether the encoding's byte order differs from the host's.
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
    // Cleared so that a later initTransService builds new containers instead of using deleted
    // ones.
    gMappings = nullptr;
    delete gMappingsRecognizer;
    gMappingsRecognizer = nullptr;
}

void XMLTransService::initTransService() {
    if (gMappings == nullptr) initializeStaticData();
    // Emptying both containers lets this run again; encodings registered earlier through
    // addEncoding are dropped as well.
    gMappings->removeAll();
    gMappingsRecognizer->removeAllElements();
    // setElementAt replaces an existing element, so every slot is first filled with null.
    for (unsigned int i = 0; i < XMLRecognizer::Encodings_Count; ++i) gMappingsRecognizer->addElement(nullptr);

    const bool bigEndian = hostIsBigEndian();

    addNames<XMLChTranscoder>(gXMLChNames);
    // A second factory for the same transcoder, since the table and the vector each delete what
    // they hold.
    gMappingsRecognizer->setElementAt(new ENameMapFor<XMLChTranscoder>(gXMLChNames[0]),
                                      XMLRecognizer::XMLChNative);

    addNames<XMLASCIITranscoder>(gASCIINames);
    gMappingsRecognizer->setElementAt(new ENameMapFor<XMLASCIITranscoder>(gASCIINames[0]),
                                      XMLRecognizer::UsAscii);

    addNames<XMLUTF8Transcoder>(gUTF8Names);
    gMappingsRecognizer->setElementAt(new ENameMapFor<XMLUTF8Transcoder>(gUTF8Names[0]),
                                      XMLRecognizer::Utf8);

    // No recognizer slot is set for these names, nor for the unmarked UTF-16 and UCS-4, IBM1047,
    // IBM1140 and Windows-1252 names below.
    addNames<XML88591Transcoder>(g88591Names);

    // Little-endian data needs swapping on a big-endian host: there these names get swapped = true
    // and the big-endian names below get false. On a little-endian host it is the other way round.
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
    gMappingsRecognizer->setElementAt(new ENameMapFor<XMLEBCDICTranscoder>(XMLUni::fgEBCDICEncodingString),
                                      XMLRecognizer::Ebcdic);

    addNames<XMLIBM1047Transcoder>(gIBM1047Names);
    addNames<XMLIBM1140Transcoder>(gIBM1140Names);
    addNames<XMLWin1252Transcoder>(gWin1252Names);
}

// Takes ownership of ownMapping even when it cannot be registered, so the caller must not delete
// it afterwards. A name that is not upper case is stored but will not match a lookup.
void XMLTransService::addEncoding(const XMLCh* const encoding, ENameMap* const ownMapping) {
    if (ownMapping == nullptr) return;
    if (gMappings == nullptr || encoding == nullptr) {
        delete ownMapping;
        return;
    }
    // The table does not own its keys; the map's own copy of the name lives
    // as long as the entry, so prefer it when it is the same name.
    const XMLCh* key = encoding;
    // If the names differ, the caller's pointer becomes the key and must stay valid as long as the
    // entry.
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
        // A missing validator counts as a refusal, so strict mode does not turn into accepting any
        // name.
        if (validator == nullptr || !validator->isValidEncoding(encodingName)) {
            resValue = EncodingNotSupported;
            return nullptr;
        }
    }

    XMLCh upBuf[gMaxEncodingNameLen + 1];
    // A name that does not fit ends as ServiceFailure, not as EncodingNotSupported.
    if (!XMLString::copyNString(upBuf, encodingName, gMaxEncodingNameLen)) {
        resValue = ServiceFailure;
        return nullptr;
    }
    // Makes the lookup ignore ASCII case: a request for utf-8 is searched as UTF-8.
    XMLString::upperCaseASCII(upBuf);

    const ENameMap* const ourMapping = gMappings ? gMappings->get(upBuf) : nullptr;
    if (ourMapping != nullptr) {
        XMLTranscoder* const temp = ourMapping->createTranscoder(blockSize, manager);
        // Once a factory is found there is no fallback; a null from it is reported as
        // ServiceFailure.
        resValue = temp ? Success : ServiceFailure;
        return temp;
    }

    // Gets the caller's spelling, not the upper-case copy. When it returns null, resValue stays as
    // that call left it.
    XMLTranscoder* const temp = makeNewXMLTranscoder(encodingName, resValue, blockSize, manager);
    if (temp) resValue = Success;
    return temp;
}

// Converts the name to XMLCh and passes it to the overload above, so strict mode and the table
// apply here too.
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
        // The converted name came from manager and has to go back to it on both the normal and the
        // throwing path.
        XMLString::release(&tmpName, manager);
        throw;
    }
    XMLString::release(&tmpName, manager);
    return temp;
}

XMLTranscoder* XMLTransService::makeNewTranscoderFor(XMLRecognizer::Encodings encodingEnum,
                                                     Codes& resValue, const XMLSize_t blockSize,
                                                     MemoryManager* const manager) {
    // The unsigned cast turns a negative value into a very large one, for example -1 into the
    // largest unsigned int, so one test rejects both ends before the value is used as an index.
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

    // Reached when the slot is null or the vector does not exist, so the enum value is turned into
    // a name first.
    XMLTranscoder* const temp = makeNewXMLTranscoder(XMLRecognizer::nameForEncoding(encodingEnum, manager),
                                                     resValue, blockSize, manager);
    if (temp) resValue = Success;
    return temp;
}

}  // namespace tavrinc_3_3
