#ifndef TAVRIN_INTERNAL_XSERIALIZEENGINE_HPP
#define TAVRIN_INTERNAL_XSERIALIZEENGINE_HPP

#include <tavrin/internal/XSerializable.hpp>
#include <tavrin/util/PtrHasher.hpp>
#include <tavrin/util/ValueHashTableOf.hpp>
#include <tavrin/util/ValueVectorOf.hpp>
#include <tavrin/util/XMemory.hpp>

namespace tavrinc_3_3 {

class BinInputStream;
class BinOutputStream;
class XMLGrammarPool;
class XMLStringPool;
class MemoryManager;

/// Writes (storing) or reads (loading) the binary grammar stream.
///
/// Stream format
/// -------------
/// The stream is a sequence of blocks of exactly the buffer size (8192
/// bytes for a grammar pool). The storer writes the whole buffer when the
/// next value does not fit and once more at the end; unused bytes are zero.
/// All values are little-endian and written byte by byte, never as native
/// memory:
///  - bool, XMLByte, char: 1 byte;
///  - XMLCh, short: 2 bytes; int, unsigned int, long, unsigned long and
///    float: 4 bytes (long and unsigned long are always 32-bit values in
///    the stream; a value that does not fit throws); double: 8 bytes. Each
///    is aligned to its size within the block, with zero padding;
///  - XMLSize_t (writeSize), 64-bit integers: 8 bytes, not aligned;
///  - a value that does not fit, with its padding, in the rest of the
///    block starts the next block;
///  - byte and XMLCh arrays (2 bytes per unit): no alignment; they run on
///    across block ends;
///  - strings: a null string is the 32-bit 0xFFFFFFFF alone; otherwise,
///    with the buffer-length flag, the buffer length (32-bit) first, then
///    the length in units (32-bit), then the units without terminator;
///  - object references: 32-bit tags. 0 is null; an object already
///    written is its tag; a new object is its class reference followed by
///    the object's own serialize output, and the object takes the next tag
///    just before its serialize runs;
///  - class references: a class already written is its tag | 0x80000000;
///    a new class is 0xFFFFFFFF followed by its name (32-bit length, then
///    the bytes), and it then takes the next tag;
///  - collections: 0 for null, the tag of a collection already written,
///    or 0xFFFFFFFE for a new one followed by its contents (it takes the
///    next tag). Tags are shared by objects, classes and collections and
///    count from 1.
///
/// Field convention for classes without a stated layout: each class's
/// serialize writes its base class first, then its own fields in the order
/// in which the class declares them (its data model), skipping memory
/// managers and caches that are rebuilt on demand. Enumerations are ints,
/// XMLSize_t values use writeSize, strings writeString, owned or referenced
/// serializable objects an object reference, and collections go through
/// XTemplateSerializer. ContentSpecNode writes: element (QName object),
/// element declaration (XMLElementDecl::storeElementDecl), first child,
/// second child (ContentSpecNode objects), node type (int), adopt-first,
/// adopt-second (bools), minimum and maximum occurrences (ints). In a DTD
/// grammar the leaves' element declarations are the grammar's own, which
/// its element pool writes inline; the grammar writes its leaves without
/// them (null) and points them back to its declarations by name after
/// loading.
///
/// Loading and ownership
/// ---------------------
/// The loader records, for every tag, what it stands for (object, class
/// or collection) with its class, and checks every back-reference against
/// the class expected at that place. Each loaded object and collection
/// must end up with exactly one owner: read() hands out an owned reference
/// (a second owning reference to the same object is a corrupt stream),
/// readShared() a reference the caller does not own, claimObject() takes
/// ownership later (a child whose adopt flag follows it). An object cannot
/// be owned while its own serialize is still running. finishLoading()
/// checks that every loaded object is owned; when loading fails, the engine
/// deletes whatever is still unowned. Any inconsistency in the stream
/// throws XSerializationException, and so does nesting objects deeper than
/// fgMaxObjectNesting (in both directions).
class XSerializeEngine : public XMemory {
public:
    enum { mode_Store, mode_Load };

    static const bool toReadBufferLen;
    static const bool toWriteBufferLen;

    /// Destroys a collection registered while loading.
    typedef void (*CollectionDeleter)(void* collection);

    /// Loading engine; reads the first block at once.
    XSerializeEngine(BinInputStream* inStream, XMLGrammarPool* const gramPool, XMLSize_t bufSize = 8192);
    /// Storing engine.
    XSerializeEngine(BinOutputStream* outStream, XMLGrammarPool* const gramPool, XMLSize_t bufSize = 8192);
    /// A storing engine writes its last buffer. A loading engine deletes
    /// the loaded objects and collections that have no owner.
    ~XSerializeEngine();

    bool isStoring() const { return fStoreLoad == mode_Store; }
    bool isLoading() const { return fStoreLoad == mode_Load; }

    // -- objects and classes ----------------------------------------------
    void write(XSerializable* const objectToWrite);
    void write(XProtoType* const protoType);
    /// Owning read of an object of exactly the class protoType.
    XSerializable* read(XProtoType* const protoType);
    /// Non-owning read; the object must be owned by another reference in
    /// the stream.
    XSerializable* readShared(XProtoType* const protoType);
    /// Reads a class reference and checks it names protoType. Returns the
    /// tag read (0xFFFFFFFF for a new class).
    XMLUInt32 read(XProtoType* const protoType, XMLUInt32* const objTag);
    /// Takes ownership of an object or collection loaded before.
    void claimObject(void* const loaded);
    /// True while the object's own serialize is still running (it is one
    /// of the objects that lead to the current read).
    bool isInProgress(void* const loaded);

    // -- collections --------------------------------------------------------
    /// Storing: false (and the tag written) for a null or already written
    /// collection; true (0xFFFFFFFE written, tag taken) for a new one.
    bool needToStoreObject(void* const templateObjectToWrite);
    /// Loading: false with the collection (or null) set for a null or
    /// already loaded collection of that kind; true for a new one, which
    /// the caller then makes and registers.
    bool needToLoadObject(void** templateObjectToRead, const XProtoType* const kind);
    void registerObject(void* const templateObjectToRegister, const XProtoType* const kind,
                        CollectionDeleter deleter);

    // -- primitives -------------------------------------------------------
    void write(const XMLCh* const toWrite, XMLSize_t writeLen);
    void write(const XMLByte* const toWrite, XMLSize_t writeLen);
    void read(XMLCh* const toRead, XMLSize_t readLen);
    void read(XMLByte* const toRead, XMLSize_t readLen);

    void writeString(const XMLCh* const toWrite, const XMLSize_t bufferLen = 0,
                     const bool toWriteBufLen = false);
    void writeString(const XMLByte* const toWrite, const XMLSize_t bufferLen = 0,
                     const bool toWriteBufLen = false);
    /// Reads a string into a new buffer from the engine's memory manager
    /// (null for a stored null). Without the flag the buffer length is the
    /// length + 1; with it the stored buffer length, which must exceed the
    /// stored length (a corrupt stream otherwise). A stored buffer length
    /// more than 4096 units above the string's is cut to that; bufferLen
    /// always tells the capacity actually allocated.
    void readString(XMLCh*& toRead, XMLSize_t& bufferLen, XMLSize_t& dataLen, const bool toReadBufLen = false);
    void readString(XMLCh*& toRead, XMLSize_t& bufferLen);
    void readString(XMLCh*& toRead);
    void readString(XMLByte*& toRead, XMLSize_t& bufferLen, XMLSize_t& dataLen,
                    const bool toReadBufLen = false);
    void readString(XMLByte*& toRead, XMLSize_t& bufferLen);
    void readString(XMLByte*& toRead);

    void writeSize(XMLSize_t t);
    void writeInt64(XMLInt64 t);
    void writeUInt64(XMLUInt64 t);
    void readSize(XMLSize_t& t);
    void readInt64(XMLInt64& t);
    void readUInt64(XMLUInt64& t);

    XSerializeEngine& operator<<(XMLByte t);
    XSerializeEngine& operator<<(char t);
    XSerializeEngine& operator<<(XMLCh t);
    XSerializeEngine& operator<<(short t);
    XSerializeEngine& operator<<(int t);
    XSerializeEngine& operator<<(unsigned int t);
    XSerializeEngine& operator<<(long t);
    XSerializeEngine& operator<<(unsigned long t);
    XSerializeEngine& operator<<(float t);
    XSerializeEngine& operator<<(double t);
    XSerializeEngine& operator<<(bool t);

    XSerializeEngine& operator>>(XMLByte& t);
    XSerializeEngine& operator>>(char& t);
    XSerializeEngine& operator>>(XMLCh& t);
    XSerializeEngine& operator>>(short& t);
    XSerializeEngine& operator>>(int& t);
    XSerializeEngine& operator>>(unsigned int& t);
    XSerializeEngine& operator>>(long& t);
    XSerializeEngine& operator>>(unsigned long& t);
    XSerializeEngine& operator>>(float& t);
    XSerializeEngine& operator>>(double& t);
    XSerializeEngine& operator>>(bool& t);

    /// Reads an int and checks minValue <= value <= maxValue (enumerations).
    int readEnum(const int minValue, const int maxValue, const char* const what);

    /// Storing: writes the current buffer. Loading: nothing.
    void flush();

    /// Loading: checks that every loaded object and collection has an
    /// owner and that the load pool tallies with the object count.
    void finishLoading();

    XMLGrammarPool* getGrammarPool() const { return fGrammarPool; }
    XMLStringPool* getStringPool() const;
    MemoryManager* getMemoryManager() const;

    /// Blocks written or read so far.
    unsigned long getBufCount() const { return fBufCount; }
    unsigned int getStorerLevel() const { return fStorerLevel; }
    void setStorerLevel(const unsigned int level) { fStorerLevel = level; }
    /// Throws XSerializationException with a load buffer violation naming
    /// what was wrong with which value.
    [[noreturn]] void throwCorrupt(const char* const what, const XMLUInt64 value) const;

    static constexpr XMLUInt32 fgNullObjectTag = 0;
    static constexpr XMLUInt32 fgNewClassTag = 0xFFFFFFFF;
    static constexpr XMLUInt32 fgTemplateObjTag = 0xFFFFFFFE;
    static constexpr XMLUInt32 fgClassMask = 0x80000000;
    static constexpr XMLUInt32 fgMaxObjectCount = 0x3FFFFFFC;
    /// Objects nest (an object written or read while another one's
    /// serialize runs) at most this deep in either direction, so that a
    /// stream cannot exhaust the call stack.
    static constexpr unsigned int fgMaxObjectNesting = 10000;

private:
    XSerializeEngine(const XSerializeEngine&) = delete;
    XSerializeEngine& operator=(const XSerializeEngine&) = delete;

    enum EntryKind { Entry_Class, Entry_Object, Entry_Collection };
    struct LoadEntry {
        EntryKind fKind;
        const XProtoType* fProto;
        void* fPtr;
        CollectionDeleter fDeleter;
        bool fOwned;
        bool fInProgress;
    };

    void ensureStoring() const;
    void ensureLoading() const;

    // Storing
    void flushBuffer();
    void putAligned(const XMLUInt64 value, const XMLSize_t size);
    void putUnaligned(const XMLUInt64 value, const XMLSize_t size);
    void putUInt32(const XMLUInt32 value) { putAligned(value, 4); }
    XMLUInt32 lookupStorePool(void* const objToLookup) const;
    void addStorePool(void* const objToAdd);
    void checkAndFlushBuffer(const XMLSize_t bytesNeedToWrite);

    // Loading
    void fillBuffer();
    XMLUInt64 getAligned(const XMLSize_t size);
    XMLUInt64 getUnaligned(const XMLSize_t size);
    XMLUInt32 getUInt32() { return static_cast<XMLUInt32>(getAligned(4)); }
    void checkAndFillBuffer(const XMLSize_t bytesNeedToRead);
    XMLSize_t addLoadPool(const EntryKind kind, const XProtoType* const proto, void* const ptr,
                          CollectionDeleter deleter);
    LoadEntry& entryForTag(const XMLUInt32 tag);
    LoadEntry* findEntry(void* const ptr);
    XSerializable* readObject(XProtoType* const protoType, const bool owning);
    void readClass(XProtoType* const protoType, const XMLUInt32 tag);
    void takeOwnership(LoadEntry& entry);
    /// The strings of both unit types, read the same way.
    template <class Unit>
    void readUnitsInto(Unit*& buf, XMLSize_t& cap, const XMLSize_t dataLen);
    template <class Unit>
    void readStringOf(Unit*& toRead, XMLSize_t& bufferLen, XMLSize_t& dataLen, const bool toReadBufLen);
    void discardUnowned();
    void checkCount() const;

    const short fStoreLoad;
    unsigned int fStorerLevel;
    XMLGrammarPool* const fGrammarPool;
    BinInputStream* const fInputStream;
    BinOutputStream* const fOutputStream;
    unsigned long fBufCount;
    const XMLSize_t fBufSize;
    XMLByte* const fBufStart;
    XMLByte* const fBufEnd;
    XMLByte* fBufCur;
    XMLByte* fBufLoadMax;
    // Storing: address of an object, class or collection to its tag.
    ValueHashTableOf<XMLUInt32, PtrHasher>* fStorePool;
    // Loading: the entries in tag order (slot 0 stands for null).
    ValueVectorOf<LoadEntry>* fLoadPool;
    // Loading: loaded address to tag, to find entries on claims.
    ValueHashTableOf<XMLUInt32, PtrHasher>* fLoadIndex;
    XMLUInt32 fObjectCount;
    unsigned int fNesting;
};

}  // namespace tavrinc_3_3

#endif
