// Basic types, the library namespace and version numbers.
#ifndef TAVRIN_UTIL_TAVRINDEFS_HPP
#define TAVRIN_UTIL_TAVRINDEFS_HPP

#include <cstddef>
#include <cstdint>

#define TAVRINC_VERSION_MAJOR 3
#define TAVRINC_VERSION_MINOR 3
#define TAVRINC_VERSION_REVISION 0
#define TAVRINC_VERSION_STR "3.3.0"

#define TAVRIN_CPP_NAMESPACE tavrinc_3_3
#define TAVRIN_CPP_NAMESPACE_BEGIN namespace tavrinc_3_3 {
#define TAVRIN_CPP_NAMESPACE_END }

namespace tavrinc_3_3 {

/// One UTF-16 code unit; strings are null-terminated arrays of it.
typedef char16_t XMLCh;
typedef unsigned char XMLByte;
typedef std::size_t XMLSize_t;
typedef std::ptrdiff_t XMLSSize_t;
typedef std::uint16_t XMLUInt16;
typedef std::int16_t XMLInt16;
typedef std::uint32_t XMLUInt32;
typedef std::int32_t XMLInt32;
typedef std::uint64_t XMLUInt64;
typedef std::int64_t XMLInt64;
/// File positions and sizes.
typedef std::uint64_t XMLFilePos;
/// Line and column numbers, counted from 1.
typedef std::uint64_t XMLFileLoc;
typedef XMLUInt16 UTF16Ch;
typedef XMLUInt32 UCS4Ch;
/// Opaque file handle of the file manager.
typedef void* FileHandle;

const XMLCh chNull = 0;

}  // namespace tavrinc_3_3

namespace tavrinc = tavrinc_3_3;

#endif
