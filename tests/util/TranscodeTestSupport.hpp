// Shared helpers of the transcoding tests: platform start-up for the whole
// program, owned transcoders and byte/unit vectors.
#ifndef TAVRIN_TESTS_UTIL_TRANSCODETESTSUPPORT_HPP
#define TAVRIN_TESTS_UTIL_TRANSCODETESTSUPPORT_HPP

#include <gtest/gtest.h>

#include <tavrin/util/TranscodingException.hpp>
#include <tavrin/util/UTFDataFormatException.hpp>
#include <tavrin/util/XMLPlatformUtils.hpp>
#include <tavrin/util/XMLTransService.hpp>

#include <memory>
#include <string>
#include <vector>

namespace transcode_test {

using namespace tavrinc_3_3;

class PlatformEnvironment : public ::testing::Environment {
public:
    void SetUp() override { XMLPlatformUtils::Initialize(); }
    void TearDown() override { XMLPlatformUtils::Terminate(); }
};

// Registered once per test program (each test file is its own program).
inline ::testing::Environment* const gPlatformEnv =
    ::testing::AddGlobalTestEnvironment(new PlatformEnvironment);

struct TranscoderDeleter {
    void operator()(XMLTranscoder* t) const { delete t; }
};
using TranscoderPtr = std::unique_ptr<XMLTranscoder, TranscoderDeleter>;

inline TranscoderPtr makeTranscoder(const XMLCh* name,
                                    XMLTransService::Codes* code = nullptr) {
    XMLTransService::Codes rc = XMLTransService::Success;
    XMLTranscoder* t = XMLPlatformUtils::fgTransService->makeNewTranscoderFor(name, rc, 1024);
    if (code) *code = rc;
    return TranscoderPtr(t);
}

using Bytes = std::vector<XMLByte>;
using Units = std::u16string;

// Result of one transcodeFrom call.
struct Decoded {
    Units text;
    std::vector<unsigned> sizes;
    XMLSize_t eaten = 0;
};

inline Decoded decode(XMLTranscoder& t, const Bytes& in, XMLSize_t room = 0) {
    if (room == 0) room = in.size() + 2;
    std::vector<XMLCh> out(room + 1);
    std::vector<unsigned char> sizes(room + 1);
    Decoded d;
    const XMLSize_t n = t.transcodeFrom(in.data(), in.size(), out.data(), room, d.eaten, sizes.data());
    d.text.assign(out.data(), n);
    d.sizes.assign(sizes.begin(), sizes.begin() + n);
    return d;
}

// Result of one transcodeTo call.
struct Encoded {
    Bytes bytes;
    XMLSize_t eaten = 0;
};

inline Encoded encode(XMLTranscoder& t, const Units& in,
                      XMLTranscoder::UnRepOpts opts = XMLTranscoder::ThrowOnUnrepresentable,
                      XMLSize_t room = 0) {
    if (room == 0) room = in.size() * 4 + 4;
    std::vector<XMLByte> out(room);
    Encoded e;
    const XMLSize_t n = t.transcodeTo(in.data(), in.size(), out.data(), room, e.eaten, opts);
    e.bytes.assign(out.begin(), out.begin() + n);
    return e;
}

// Runs f and returns the exception-domain code of the exception of type E
// it throws (NoError when it throws nothing).
template <class E, class F>
XMLExcepts::Codes codeOf(F&& f) {
    try {
        f();
    } catch (const E& e) {
        return e.getCode();
    }
    return XMLExcepts::NoError;
}

}  // namespace transcode_test

#endif
