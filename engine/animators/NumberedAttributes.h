#ifndef RUV_ANIMATORS_NUMBEREDATTRIBUTES_H_INCLUDED
#define RUV_ANIMATORS_NUMBEREDATTRIBUTES_H_INCLUDED

#include "engine/core/ruvArray.h"
#include "engine/core/ruvTypes.h"

namespace ruv
{
namespace io
{
class IAttributes;
} // namespace io

namespace scene
{

//! The indices in the set of the attributes prefix1, prefix2, ... up to the first missing
//! number, each the first attribute of its name. One walk of the set, so that a long list
//! does not cost a search per entry.
void findNumberedAttributes(io::IAttributes* in, const c8* prefix, core::array<s32>& indices);

} // namespace scene
} // namespace ruv

#endif
