#ifndef RUV_COLLISION_CSCENECOLLISIONMANAGER_H_INCLUDED
#define RUV_COLLISION_CSCENECOLLISIONMANAGER_H_INCLUDED

#include "engine/scene/ISceneCollisionManager.h"

namespace ruv
{
namespace video
{
class IVideoDriver;
} // namespace video

namespace scene
{

class ISceneManager;

//! The scene manager's picking and collision queries.
class CSceneCollisionManager : public ISceneCollisionManager
{
public:
	CSceneCollisionManager(ISceneManager* smanager, video::IVideoDriver* driver) {}
};

} // namespace scene
} // namespace ruv

#endif
