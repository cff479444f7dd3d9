#ifndef RUV_COLLADA_CLIGHTSCENENODE_H_INCLUDED
#define RUV_COLLADA_CLIGHTSCENENODE_H_INCLUDED

#include "engine/collada/CRootLink.h"
#include "engine/collada/IObject.h"
#include "engine/scene/CLightSceneNode.h"

namespace ruv
{
namespace collada
{

//! A light whose data comes from a light record: its type, its colour times
//! intensity / 255, attenuation and cone. It keeps the engine light's "lght".
class CLightSceneNode : public scene::CLightSceneNode, public IObject
{
public:
	CLightSceneNode(const CColladaDatabase& db, SLight& light);
	//! Leaves the light list of the root that entered it.
	~CLightSceneNode() override;

	//! The record's identifier.
	const c8* getUID() const override;
	//! The identifier field of the record itself, which light-colour channels compare.
	const Ref& getLightID() const { return Light->ID; }
	SLight* getLightRecord() const { return Light; }

	//! The root whose light list holds the node (IRootSceneNode::addLight).
	CRootLink RootEntry;

private:
	SLight* Light;
};

} // namespace collada
} // namespace ruv

#endif
