#include <tavrin/validators/common/Grammar.hpp>

#include <tavrin/internal/XSerializeEngine.hpp>
#include <tavrin/validators/DTD/DTDGrammar.hpp>

namespace tavrinc_3_3 {

TAVRIN_IMPLEMENT_SERIALIZABLE_ABSTRACT(Grammar)

void Grammar::serialize(XSerializeEngine&) {}

void Grammar::storeGrammar(XSerializeEngine& serEng, Grammar* const grammar) {
    if (!grammar) {
        serEng << static_cast<int>(UnKnown);
        return;
    }
    serEng << static_cast<int>(grammar->getGrammarType());
    serEng.write(grammar);
}

Grammar* Grammar::loadGrammar(XSerializeEngine& serEng) {
    int type = 0;
    serEng >> type;
    switch (type) {
        case DTDGrammarType:
            return static_cast<DTDGrammar*>(serEng.read(&DTDGrammar::classDTDGrammar));
        case SchemaGrammarType:
            // Schema grammars join the stream with the schema grammar class;
            // until then such a stream cannot be read.
            serEng.throwCorrupt("grammar type", static_cast<XMLUInt32>(type));
        default:
            return nullptr;
    }
}

}  // namespace tavrinc_3_3
