#ifndef RUV_COLLADA_CLIGHTSCENENODE_H_INCLUDED
#define RUV_COLLADA_CLIGHTSCENENODE_H_INCLUDED

#include "engine/collada/IObject.h"
#include "engine/scene/CLightSceneNode.h"

namespace ruv
{
namespace collada
{

//! A light built from a light record.
class CLightSceneNode : public scene::CLightSceneNode, public IObject
{
public:
	CLightSceneNode(const CColladaDatabase& db, SLight& light);
	SLight* getLightRecord() const { return Light; }

private:
	SLight* Light;
};

} // namespace collada
} // namespace ruv

#endif
