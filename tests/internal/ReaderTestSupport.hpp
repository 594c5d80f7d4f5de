// Shared helpers of the reader tests: platform start-up for the program,
// streams that hand out bytes in chunks, byte builders for the encodings
// and a drain loop that records characters with their positions.
#ifndef TAVRIN_TESTS_INTERNAL_READERTESTSUPPORT_HPP
#define TAVRIN_TESTS_INTERNAL_READERTESTSUPPORT_HPP

#include <gtest/gtest.h>

#include <tavrin/internal/XMLReader.hpp>
#include <tavrin/util/BinInputStream.hpp>
#include <tavrin/util/XMLException.hpp>
#include <tavrin/util/XMLPlatformUtils.hpp>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace reader_test {

using namespace tavrinc_3_3;

// GoogleTest runs SetUp before the tests and TearDown after them, so one Initialize and Terminate
// pair encloses the whole run and a test need not start the platform itself.
class PlatformEnvironment : public ::testing::Environment {
public:
    void SetUp() override { XMLPlatformUtils::Initialize(); }
    void TearDown() override { XMLPlatformUtils::Terminate(); }
};

// Being inline, this variable is a single object however many test files include the header, so
// one environment is registered. A plain const would register one for each file. GoogleTest takes
// ownership of the environment, so it must not be deleted here.
inline ::testing::Environment* const gPlatformEnv =
    ::testing::AddGlobalTestEnvironment(new PlatformEnvironment);

using Bytes = std::vector<XMLByte>;
using Units = std::u16string;

/// A stream over a copy of some bytes that hands out at most fChunk bytes
/// per read, so that reads end at chosen places.
class ChunkedStream : public BinInputStream {
public:
    // A chunk of 0 means no limit: fChunk becomes size + 1, more than can ever remain. The bytes
    // are copied, but the encoding name is kept as a pointer and must outlive the stream.
    ChunkedStream(const Bytes& bytes, XMLSize_t chunk, const XMLCh* encoding = nullptr)
        : fBytes(bytes), fChunk(chunk ? chunk : bytes.size() + 1), fPos(0), fEncoding(encoding) {}
    XMLFilePos curPos() const override { return fPos; }
    // Returns the smallest of what remains, what the caller has room for and the chunk. With 10
    // bytes, a chunk of 4 and a large buffer, the calls return 4, 4, 2 and then 0 for the end.
    XMLSize_t readBytes(XMLByte* const toFill, const XMLSize_t maxToRead) override {
        // fPos grows only by counts capped at the remainder, so this unsigned subtraction cannot
        // wrap.
        XMLSize_t n = fBytes.size() - fPos;
        if (n > maxToRead) n = maxToRead;
        if (n > fChunk) n = fChunk;
        // An empty vector may return a null data pointer, which memcpy must not be given even for
        // zero bytes.
        if (n) std::memcpy(toFill, fBytes.data() + fPos, n);
        fPos += n;
        return n;
    }
    const XMLCh* getContentType() const override { return nullptr; }
    const XMLCh* getEncoding() const override { return fEncoding; }

private:
    Bytes fBytes;
    XMLSize_t fChunk;
    XMLSize_t fPos;
    const XMLCh* fEncoding;
};

// Copies byte for byte without conversion, so string escapes above 0x7F also reach the reader.
inline Bytes ascii(const std::string& s) { return Bytes(s.begin(), s.end()); }

// Joins surrogate pairs before encoding. The unit after a high surrogate must be its low half. A
// high surrogate at the very end, or a low one alone, goes through the three-byte branch, so
// 0xD800 gives ED A0 80, useful as malformed input.
inline Bytes utf8(const Units& text) {
    Bytes out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        unsigned int v = text[i];
        if (v >= 0xD800 && v <= 0xDBFF && i + 1 < text.size()) {
            // For D83D DE00 this is 0x10000 + 0xF400 + 0x200 = 0x1F600, which the last branch
            // below writes as F0 9F 98 80.
            v = 0x10000 + ((v - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        }
        if (v < 0x80) {
            out.push_back(static_cast<XMLByte>(v));
        } else if (v < 0x800) {
            // Five bits go in the lead byte and six in the next: 0xE9 becomes C3 A9.
            out.push_back(static_cast<XMLByte>(0xC0 | (v >> 6)));
            out.push_back(static_cast<XMLByte>(0x80 | (v & 0x3F)));
        } else if (v < 0x10000) {
            // Four, six and six bits: 0x20AC becomes E2 82 AC.
            out.push_back(static_cast<XMLByte>(0xE0 | (v >> 12)));
            out.push_back(static_cast<XMLByte>(0x80 | ((v >> 6) & 0x3F)));
            out.push_back(static_cast<XMLByte>(0x80 | (v & 0x3F)));
        } else {
            out.push_back(static_cast<XMLByte>(0xF0 | (v >> 18)));
            out.push_back(static_cast<XMLByte>(0x80 | ((v >> 12) & 0x3F)));
            out.push_back(static_cast<XMLByte>(0x80 | ((v >> 6) & 0x3F)));
            out.push_back(static_cast<XMLByte>(0x80 | (v & 0x3F)));
        }
    }
    return out;
}

// Writes each unit as it stands, surrogates included, and adds no byte order mark; a test that
// wants one prepends it with operator+.
inline Bytes utf16(const Units& text, bool bigEndian) {
    Bytes out;
    for (XMLCh c : text) {
        const XMLByte hi = static_cast<XMLByte>(c >> 8), lo = static_cast<XMLByte>(c & 0xFF);
        if (bigEndian) {
            out.push_back(hi);
            out.push_back(lo);
        } else {
            out.push_back(lo);
            out.push_back(hi);
        }
    }
    return out;
}

// Uses the same pair joining as utf8, then writes four bytes per code point, again without a byte
// order mark.
inline Bytes ucs4(const Units& text, bool bigEndian) {
    Bytes out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        unsigned int v = text[i];
        if (v >= 0xD800 && v <= 0xDBFF && i + 1 < text.size()) {
            v = 0x10000 + ((v - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        }
        const XMLByte b[4] = {static_cast<XMLByte>(v >> 24), static_cast<XMLByte>(v >> 16),
                              static_cast<XMLByte>(v >> 8), static_cast<XMLByte>(v)};
        // The array is in big-endian order, so reading it backwards gives little-endian: 0x1F600
        // is 00 01 F6 00 or 00 F6 01 00.
        for (int k = 0; k < 4; ++k) out.push_back(bigEndian ? b[k] : b[3 - k]);
    }
    return out;
}

// Bytes is an alias of a std::vector, so argument lookup does not find this operator; code outside
// the namespace needs a using directive.
inline Bytes operator+(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

struct ReaderDeleter {
    void operator()(XMLReader* r) const { delete r; }
};
using ReaderPtr = std::unique_ptr<XMLReader, ReaderDeleter>;

struct ReaderOptions {
    // Counted in bytes; 0 lets a read take all that remains.
    XMLSize_t chunk = 0;
    // Ignored by internalReader, which passes InternalSource.
    XMLReader::Sources source = XMLReader::ExternalSource;
    XMLReader::Types type = XMLReader::GeneralEntity;
    XMLReader::RefFrom refFrom = XMLReader::OutsideLiteral;
    XMLReader::XMLVersion version = XMLReader::Version1_0;
    bool calcOffsets = true;
    XMLSize_t lowWaterMark = 100;
};

/// Makes a reader on a new stream; a constructor that throws leaves the
/// stream to its creator, so it is freed here.
template <class Make>
ReaderPtr withStream(BinInputStream* stream, Make&& make) {
    try {
        // Wrapping the pointer cannot throw, so the catch is reached only when make fails, and not
        // when a finished reader already holds the stream.
        return ReaderPtr(make(stream));
    } catch (...) {
        delete stream;
        throw;
    }
}

/// A reader with sensed encoding.
inline ReaderPtr sensedReader(const Bytes& bytes, const ReaderOptions& o = ReaderOptions()) {
    return withStream(new ChunkedStream(bytes, o.chunk), [&](BinInputStream* s) {
        return new XMLReader(u"pub", u"sys.xml", s, o.refFrom, o.type, o.source, false, o.calcOffsets,
                             o.lowWaterMark, o.version);
    });
}

/// A reader with forced encoding.
inline ReaderPtr forcedReader(const Bytes& bytes, const XMLCh* encoding, const ReaderOptions& o = ReaderOptions()) {
    return withStream(new ChunkedStream(bytes, o.chunk), [&](BinInputStream* s) {
        return new XMLReader(u"pub", u"sys.xml", s, encoding, o.refFrom, o.type, o.source, false, o.calcOffsets,
                             o.lowWaterMark, o.version);
    });
}

/// A reader over XMLCh text, as for an internal entity.
inline ReaderPtr internalReader(const Units& text, const ReaderOptions& o = ReaderOptions()) {
    // Views the units as raw memory, so the bytes are in the host's order, as XMLChNative expects.
    // Two units give four bytes, and an odd chunk size ends a read in the middle of a unit.
    const Bytes bytes(reinterpret_cast<const XMLByte*>(text.data()),
                      reinterpret_cast<const XMLByte*>(text.data() + text.size()));
    return withStream(new ChunkedStream(bytes, o.chunk), [&](BinInputStream* s) {
        return new XMLReader(u"ent", nullptr, s, XMLRecognizer::XMLChNative, o.refFrom, o.type,
                             XMLReader::InternalSource, false, o.calcOffsets, o.lowWaterMark, o.version);
    });
}

/// Every remaining character through getNextChar.
inline Units drain(XMLReader& r) {
    // An exception from getNextChar passes through and the text gathered so far is lost.
    Units out;
    XMLCh ch;
    while (r.getNextChar(ch)) out.push_back(ch);
    return out;
}

/// Reads up to and including the first '>' (the XML declaration).
inline Units readPastDecl(XMLReader& r) {
    Units out;
    XMLCh ch;
    while (r.getNextChar(ch)) {
        out.push_back(ch);
        // Tested after the push, so the '>' is kept and the reader stands just behind it. Without
        // a '>' the loop runs to the end of input.
        if (ch == u'>') break;
    }
    return out;
}

/// The catalog code of an exception thrown by f, or NoError.
template <class F>
XMLExcepts::Codes codeOf(F&& f) {
    // Only XMLException is turned into a code; anything else thrown by f reaches the test.
    try {
        f();
    } catch (const XMLException& e) {
        return e.getCode();
    }
    return XMLExcepts::NoError;
}

// Keeps one char per unit for readable failure messages, so a surrogate pair shows as two question
// marks.
inline std::string narrow(const Units& u) {
    std::string s;
    for (XMLCh c : u) s.push_back(c < 0x80 ? static_cast<char>(c) : '?');
    return s;
}

}  // namespace reader_test

#endif
