#include <tavrin/util/EncodingValidator.hpp>
#include <tavrin/util/RefHashTableOf.hpp>
#include <tavrin/util/XMLInitializer.hpp>
#include <tavrin/util/XMLPlatformUtils.hpp>

namespace tavrinc_3_3 {

EncodingValidator* EncodingValidator::fgInstance = nullptr;

EncodingValidator::EncodingValidator()
    : fEncodingRegistry(new RefHashTableOf<XMLCh, StringHasher>(1031, false)) {
    // The names are static strings: the set neither copies nor owns them.
    // More buckets than names keep the chains, and so each put, short.
    for (XMLSize_t i = 0; i < fgEncodingNameCount; ++i) {
        XMLCh* const name = const_cast<XMLCh*>(fgEncodingNames[i]);
        fEncodingRegistry->put(name, name);
    }
}

EncodingValidator::~EncodingValidator() { delete fEncodingRegistry; }

bool EncodingValidator::isValidEncoding(const XMLCh* const theEncoding) const {
    if (theEncoding == nullptr) return false;
    return fEncodingRegistry->containsKey(theEncoding);
}

EncodingValidator* EncodingValidator::instance() { return fgInstance; }

void XMLInitializer::initializeEncodingValidator() { EncodingValidator::fgInstance = new EncodingValidator(); }

void XMLInitializer::terminateEncodingValidator() {
    delete EncodingValidator::fgInstance;
    EncodingValidator::fgInstance = nullptr;
}

}  // namespace tavrinc_3_3
