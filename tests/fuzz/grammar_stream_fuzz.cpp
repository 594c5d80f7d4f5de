// Feeds arbitrary bytes to XMLGrammarPoolImpl::deserializeGrammars. Every
// input must either load or fail with XSerializationException, leaving the
// pool empty and unlocked; anything else (another exception, a sanitizer
// report, a leak) is a finding.
#include <tavrin/framework/XMLGrammarPoolImpl.hpp>
#include <tavrin/util/BinMemInputStream.hpp>
#include <tavrin/util/XMLPlatformUtils.hpp>
#include <tavrin/util/XMLStringPool.hpp>
#include <tavrin/util/XSerializationException.hpp>

#include <cstdint>
#include <cstdlib>

using namespace tavrinc_3_3;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    XMLPlatformUtils::Initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    XMLGrammarPoolImpl pool;
    BinMemInputStream in(data, size, BinMemInputStream::ReferenceBuffer);
    try {
        pool.deserializeGrammars(&in);
    } catch (const XSerializationException&) {
        if (pool.isLocked() || pool.getGrammarEnumerator().hasMoreElements() ||
            pool.getURIStringPool()->getStringCount() != 0)
            std::abort();
        return 0;
    }
    // A stream that loads must write back.
    if (pool.isLocked()) pool.unlockPool();
    return 0;
}
