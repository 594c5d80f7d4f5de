// Byte streams over std::vector for grammar-stream tests.
#ifndef TAVRIN_TESTS_SUPPORT_GRAMMARSTREAMSUPPORT_HPP
#define TAVRIN_TESTS_SUPPORT_GRAMMARSTREAMSUPPORT_HPP

#include <tavrin/util/BinInputStream.hpp>
#include <tavrin/util/BinOutputStream.hpp>
#include <tavrin/util/XMLString.hpp>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace tavrin_test {

using Bytes = std::vector<unsigned char>;

// Collects what is written in a public vector, which a test can then hand to a VectorInStream.
class VectorOutStream : public tavrinc_3_3::BinOutputStream {
public:
    // The position is the number of bytes written so far, as writes only append.
    tavrinc_3_3::XMLFilePos curPos() const override { return fBytes.size(); }
    void writeBytes(const tavrinc_3_3::XMLByte* const toGo, const tavrinc_3_3::XMLSize_t count) override {
        fBytes.insert(fBytes.end(), toGo, toGo + count);
    }
    Bytes fBytes;
};

// Hands out at most fChunk bytes per call; with fLie set it claims one
// byte more than asked (without writing it).
class VectorInStream : public tavrinc_3_3::BinInputStream {
public:
    // Copies the bytes, so the caller's vector may change afterwards. The default chunk of 1 << 30
    // leaves smaller requests whole.
    explicit VectorInStream(const Bytes& bytes, std::size_t chunk = 1 << 30) : fBytes(bytes), fChunk(chunk) {}
    tavrinc_3_3::XMLFilePos curPos() const override { return fPos; }
    tavrinc_3_3::XMLSize_t readBytes(tavrinc_3_3::XMLByte* const toFill,
                                     const tavrinc_3_3::XMLSize_t maxToRead) override {
        // fPos does not pass the size, so the subtraction cannot wrap. Ten bytes with a chunk of 4
        // arrive as 4, 4, 2 and then 0.
        std::size_t count = std::min<std::size_t>({maxToRead, fChunk, fBytes.size() - fPos});
        // Skipped for zero bytes, since an empty vector's data() may be null.
        if (count) std::memcpy(toFill, fBytes.data() + fPos, count);
        fPos += count;
        // fPos has moved by the real count, even when the result is overstated.
        return fLie ? maxToRead + 1 : count;
    }
    const tavrinc_3_3::XMLCh* getContentType() const override { return nullptr; }
    Bytes fBytes;
    std::size_t fChunk;
    std::size_t fPos = 0;
    bool fLie = false;
};

// Null and empty text both give an empty string.
inline std::string narrow(const tavrinc_3_3::XMLCh* text) {
    std::string result;
    for (; text && *text; ++text) result += static_cast<char>(*text);
    return result;
}

}  // namespace tavrin_test

#endif
