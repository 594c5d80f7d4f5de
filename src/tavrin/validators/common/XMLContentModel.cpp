/*
 * Sets the reserved ids of the content models, distinct values near the top of the 32-bit range.
 */
#include <tavrin/validators/common/XMLContentModel.hpp>

namespace tavrinc_3_3 {

const unsigned int XMLContentModel::gInvalidTrans = 0xFFFFFFFF;
const unsigned int XMLContentModel::gEOCFakeId = 0xFFFFFFF1;
const unsigned int XMLContentModel::gEpsilonFakeId = 0xFFFFFFF2;

}  // namespace tavrinc_3_3
