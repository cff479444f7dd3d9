#include "engine/collada/CLightSceneNode.h"

namespace ruv
{
namespace collada
{

CLightSceneNode::CLightSceneNode(const CColladaDatabase& db, SLight& light)
	: scene::CLightSceneNode(-1, core::vector3df(0, 0, 0), video::SColorf(1.f, 1.f, 1.f), 100.f), IObject(db),
	  Light(&light)
{
	if (const c8* id = db.image().text(light.ID))
		UID = id;
}

} // namespace collada
} // namespace ruv
