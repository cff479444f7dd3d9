#ifndef KV_TESTS_ENGINE_OPAQUECOLOURS_H_INCLUDED
#define KV_TESTS_ENGINE_OPAQUECOLOURS_H_INCLUDED

// The opaque black and white the node tests give emitters and materials.

#include "engine/video/SColor.h"

namespace
{

const ruv::video::SColor BLACK(0xFF000000u), WHITE(0xFFFFFFFFu);

} // namespace

#endif
