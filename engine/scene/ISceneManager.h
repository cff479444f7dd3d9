#ifndef RUV_SCENE_ISCENEMANAGER_H_INCLUDED
#define RUV_SCENE_ISCENEMANAGER_H_INCLUDED

#include "engine/core/IReferenceCounted.h"

namespace ruv
{

struct SEvent;

namespace scene
{

//! The root of the scene graph.
class ISceneManager : public virtual IReferenceCounted
{
public:
	virtual ~ISceneManager() {}

	//! The scene's event entry; true when the scene absorbed the event.
	virtual bool postEventFromUser(const SEvent& event) = 0;
};

} // namespace scene
} // namespace ruv

#endif
