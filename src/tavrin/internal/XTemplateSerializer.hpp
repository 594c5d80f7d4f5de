#ifndef TAVRIN_INTERNAL_XTEMPLATESERIALIZER_HPP
#define TAVRIN_INTERNAL_XTEMPLATESERIALIZER_HPP

#include <tavrin/internal/XSerializeEngine.hpp>
#include <tavrin/util/NameIdPool.hpp>
#include <tavrin/util/RefArrayVectorOf.hpp>
#include <tavrin/util/RefHashTableOf.hpp>

namespace tavrinc_3_3 {

class DTDAttDef;
class DTDElementDecl;
class DTDEntityDecl;
class Grammar;
class KVStringPair;
class XMLAttDef;
class XMLNotationDecl;
class XMLRefInfo;

/// Writes and reads the library's collections in the grammar stream. Each
/// store first writes the collection tag (XSerializeEngine::
/// needToStoreObject); a new collection is followed by its contents:
///  - RefArrayVectorOf<XMLCh>: count (size), then each string;
///  - string-keyed RefHashTableOf: modulus and count (sizes), then each
///    value as an object reference (grammars through Grammar::storeGrammar);
///    the keys come from the values when loading;
///  - NameIdPool: count (unsigned int), then each element's own serialize
///    output in id order, inline.
/// Loading makes a new collection with the caller's initial size (the
/// stored modulus is read but a table always starts at the caller's size
/// and grows), registers it and fills it; the caller's pointer is set only
/// once the collection is complete. With owning true (the default) the
/// caller becomes the collection's owner, whether it is new or a
/// back-reference (a collection cannot have two owners); with owning false
/// the caller only refers to a collection owned elsewhere. Elements of an
/// adopting collection are owned by it, those of a non-adopting one are
/// shared references. Null values, missing keys and duplicate keys are
/// rejected.
class XTemplateSerializer {
public:
    static void storeObject(RefArrayVectorOf<XMLCh>* const objToStore, XSerializeEngine& serEng);
    static void loadObject(RefArrayVectorOf<XMLCh>** objToLoad, int initSize, bool toAdopt,
                           XSerializeEngine& serEng, bool owning = true);

    static void storeObject(RefHashTableOf<KVStringPair>* const objToStore, XSerializeEngine& serEng);
    static void loadObject(RefHashTableOf<KVStringPair>** objToLoad, int initSize, bool toAdopt,
                           XSerializeEngine& serEng, bool owning = true);

    static void storeObject(RefHashTableOf<DTDAttDef>* const objToStore, XSerializeEngine& serEng);
    static void loadObject(RefHashTableOf<DTDAttDef>** objToLoad, int initSize, bool toAdopt,
                           XSerializeEngine& serEng, bool owning = true);

    static void storeObject(RefHashTableOf<XMLRefInfo>* const objToStore, XSerializeEngine& serEng);
    static void loadObject(RefHashTableOf<XMLRefInfo>** objToLoad, int initSize, bool toAdopt,
                           XSerializeEngine& serEng, bool owning = true);

    static void storeObject(RefHashTableOf<Grammar>* const objToStore, XSerializeEngine& serEng);
    static void loadObject(RefHashTableOf<Grammar>** objToLoad, int initSize, bool toAdopt,
                           XSerializeEngine& serEng, bool owning = true);

    static void storeObject(NameIdPool<DTDElementDecl>* const objToStore, XSerializeEngine& serEng);
    static void loadObject(NameIdPool<DTDElementDecl>** objToLoad, int initSize, int initSize2,
                           XSerializeEngine& serEng, bool owning = true);

    static void storeObject(NameIdPool<DTDEntityDecl>* const objToStore, XSerializeEngine& serEng);
    static void loadObject(NameIdPool<DTDEntityDecl>** objToLoad, int initSize, int initSize2,
                           XSerializeEngine& serEng, bool owning = true);

    static void storeObject(NameIdPool<XMLNotationDecl>* const objToStore, XSerializeEngine& serEng);
    static void loadObject(NameIdPool<XMLNotationDecl>** objToLoad, int initSize, int initSize2,
                           XSerializeEngine& serEng, bool owning = true);

    /// Collection kinds, used to check collection back-references; their
    /// names are not written.
    static XProtoType fgRefArrayVectorOfXMLCh;
    static XProtoType fgRefHashTableOfKVStringPair;
    static XProtoType fgRefHashTableOfDTDAttDef;
    static XProtoType fgRefHashTableOfXMLRefInfo;
    static XProtoType fgRefHashTableOfGrammar;
    static XProtoType fgNameIdPoolOfDTDElementDecl;
    static XProtoType fgNameIdPoolOfDTDEntityDecl;
    static XProtoType fgNameIdPoolOfXMLNotationDecl;

private:
    XTemplateSerializer() = delete;
};

}  // namespace tavrinc_3_3

#endif
