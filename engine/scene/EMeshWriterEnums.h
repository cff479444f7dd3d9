#ifndef RUV_SCENE_EMESHWRITERENUMS_H_INCLUDED
#define RUV_SCENE_EMESHWRITERENUMS_H_INCLUDED

#include "engine/scene/ESceneNodeTypes.h"

namespace ruv
{
namespace scene
{

//! Mesh writer codes: up to four characters, the first in the lowest byte.
enum EMESH_WRITER_TYPE : u32
{
	//! The XML static mesh format.
	EMWT_RUV_MESH = makeNodeTypeCode('r', 'u', 'v', 'm'),
	//! COLLADA XML.
	EMWT_COLLADA = makeNodeTypeCode('c', 'o', 'l', 'l'),
	EMWT_STL = makeNodeTypeCode('s', 't', 'l', 0)
};

} // namespace scene
} // namespace ruv

#endif
