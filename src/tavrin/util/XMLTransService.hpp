#ifndef TAVRIN_UTIL_XMLTRANSSERVICE_HPP
#define TAVRIN_UTIL_XMLTRANSSERVICE_HPP

#include <tavrin/util/XMemory.hpp>
#include <tavrin/util/XMLPlatformUtils.hpp>
#include <tavrin/util/XMLRecognizer.hpp>
#include <tavrin/util/XMLTranscoder.hpp>
#include <tavrin/util/XMLLCPTranscoder.hpp>
#include <tavrin/util/ENameMap.hpp>

namespace tavrinc_3_3 {

class MemoryManager;
struct StringHasher;
template <class TVal, class THasher> class RefHashTableOf;
template <class TElem> class RefVectorOf;
class XMLInitializer;

/// Factory of transcoders. Names of the built-in encodings are served from a
/// process-wide table; every other name goes to the platform's service
/// (makeNewXMLTranscoder).
///
/// Start-up order (XMLPlatformUtils::Initialize):
///   XMLInitializer::initializeTransService() calls XMLTransService::initializeStaticData();
///   the service is made, then its initTransService() fills the built-in tables,
///   then makeNewLCPTranscoder(fgMemoryManager) gives the local code page transcoder.
/// Shut-down: delete the service, then XMLInitializer::terminateTransService()
/// calls XMLTransService::terminateStaticData().
/// XMLPlatformUtils::strictIANAEncoding/isStrictIANAEncoding forward to the
/// static strictIANAEncoding/isStrictIANAEncoding below.
class XMLTransService : public XMemory {
public:
    enum Codes { Success = 0, EncodingNotSupported = 1, ServiceFailure = 2 };

    /// One entry of a reverse (character to byte) table, sorted by intCh.
    struct TransRec {
        XMLCh intCh;
        XMLByte extCh;
    };

    virtual ~XMLTransService();

    virtual int compareIString(const XMLCh* const comp1, const XMLCh* const comp2) = 0;
    virtual int compareNIString(const XMLCh* const comp1, const XMLCh* const comp2,
                                const XMLSize_t maxChars) = 0;
    virtual const XMLCh* getId() const = 0;
    virtual XMLLCPTranscoder* makeNewLCPTranscoder(MemoryManager* manager) = 0;
    virtual bool supportsSrcOfs() const = 0;
    virtual void upperCase(XMLCh* const toUpperCase) = 0;
    virtual void lowerCase(XMLCh* const toLowerCase) = 0;

    /// A new transcoder owned by the caller, or null with resValue set.
    XMLTranscoder* makeNewTranscoderFor(const XMLCh* const encodingName, Codes& resValue,
                                        const XMLSize_t blockSize,
                                        MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    XMLTranscoder* makeNewTranscoderFor(const char* const encodingName, Codes& resValue,
                                        const XMLSize_t blockSize,
                                        MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    XMLTranscoder* makeNewTranscoderFor(XMLRecognizer::Encodings encodingEnum, Codes& resValue,
                                        const XMLSize_t blockSize,
                                        MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);

    /// Registers (or replaces) a name; the table adopts ownMapping. The key
    /// is the name as given: pass it upper-cased to make it findable.
    static void addEncoding(const XMLCh* const encoding, ENameMap* const ownMapping);

    /// The strict-IANA switch: when on, only names of the encoding registry
    /// (EncodingValidator, exact match) are served.
    static void strictIANAEncoding(const bool newState);
    static bool isStrictIANAEncoding();

    /// Creates / deletes the static name tables (empty). Called by
    /// XMLInitializer::initializeTransService / terminateTransService.
    static void initializeStaticData();
    static void terminateStaticData();

protected:
    XMLTransService();

    /// The platform's transcoder for a name the built-in table does not hold.
    virtual XMLTranscoder* makeNewXMLTranscoder(const XMLCh* const encodingName, Codes& resValue,
                                                const XMLSize_t blockSize,
                                                MemoryManager* const manager) = 0;

    /// Fills the built-in tables; called once right after the service is made.
    virtual void initTransService();

    friend class XMLPlatformUtils;

private:
    XMLTransService(const XMLTransService&) = delete;
    XMLTransService& operator=(const XMLTransService&) = delete;

    static RefHashTableOf<ENameMap, StringHasher>* gMappings;
    static RefVectorOf<ENameMap>* gMappingsRecognizer;
    static bool gStrictIANAEncoding;
};

}  // namespace tavrinc_3_3

#endif
