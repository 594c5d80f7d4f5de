#ifndef TAVRIN_FRAMEWORK_XMLPSCANTOKEN_HPP
#define TAVRIN_FRAMEWORK_XMLPSCANTOKEN_HPP

#include <tavrin/util/XMemory.hpp>

namespace tavrinc_3_3 {

/// Token of a progressive parse: the scanner id and the sequence id of the
/// parse it belongs to. A default token (both 0) is legal for no scanner.
class XMLPScanToken : public XMemory {
public:
    XMLPScanToken() : fScannerId(0), fSequenceId(0) {}
    XMLPScanToken(const XMLPScanToken& toCopy) = default;
    XMLPScanToken& operator=(const XMLPScanToken& toCopy) = default;
    ~XMLPScanToken() {}

    void set(const XMLUInt32 scannerId, const XMLUInt32 sequenceId) {
        fScannerId = scannerId;
        fSequenceId = sequenceId;
    }
    XMLUInt32 getScannerId() const { return fScannerId; }
    XMLUInt32 getSequenceId() const { return fSequenceId; }

private:
    XMLUInt32 fScannerId;
    XMLUInt32 fSequenceId;
};

}  // namespace tavrinc_3_3

#endif
