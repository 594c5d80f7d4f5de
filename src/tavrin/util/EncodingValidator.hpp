#ifndef TAVRIN_UTIL_ENCODINGVALIDATOR_HPP
#define TAVRIN_UTIL_ENCODINGVALIDATOR_HPP

#include <tavrin/util/XMemory.hpp>

namespace tavrinc_3_3 {

struct StringHasher;
template <class TVal, class THasher> class RefHashTableOf;
class XMLInitializer;

/// The registry of standard encoding names (the IANA character-set names and
/// aliases, mixed case, plus the empty name). Consulted when the strict-IANA
/// switch is on. Made by XMLInitializer::initializeEncodingValidator.
class EncodingValidator : public XMemory {
public:
    ~EncodingValidator();

    /// Exact, case-sensitive membership test; false for null.
    bool isValidEncoding(const XMLCh* const theEncoding) const;

    /// The process-wide instance; null outside Initialize/Terminate.
    static EncodingValidator* instance();

    /// The built-in table of names, in registry order.
    static const XMLCh* const fgEncodingNames[];
    static const XMLSize_t fgEncodingNameCount;

private:
    EncodingValidator();
    EncodingValidator(const EncodingValidator&) = delete;
    EncodingValidator& operator=(const EncodingValidator&) = delete;

    RefHashTableOf<XMLCh, StringHasher>* fEncodingRegistry;
    static EncodingValidator* fgInstance;

    friend class XMLInitializer;
};

}  // namespace tavrinc_3_3

#endif
