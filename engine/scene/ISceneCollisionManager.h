#ifndef RUV_SCENE_ISCENECOLLISIONMANAGER_H_INCLUDED
#define RUV_SCENE_ISCENECOLLISIONMANAGER_H_INCLUDED

#include "engine/core/IReferenceCounted.h"

namespace ruv
{
namespace scene
{

//! Picking and collision queries on a scene; the scene manager owns one.
class ISceneCollisionManager : public virtual IReferenceCounted
{
public:
	~ISceneCollisionManager() override {}
};

} // namespace scene
} // namespace ruv

#endif
