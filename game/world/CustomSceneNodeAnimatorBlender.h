#ifndef GAME_WORLD_CUSTOMSCENENODEANIMATORBLENDER_H_INCLUDED
#define GAME_WORLD_CUSTOMSCENENODEANIMATORBLENDER_H_INCLUDED

#include "engine/collada/CSceneNodeAnimatorBlender.h"
#include "game/world/CustomSceneNodeAnimatorFilter.h"

//! A blender that, with its filter on, mixes only the filter's targets.
class CustomSceneNodeAnimatorBlender : public ruv::collada::CSceneNodeAnimatorBlender,
									   public CustomSceneNodeAnimatorFilter
{
public:
	CustomSceneNodeAnimatorBlender();
	~CustomSceneNodeAnimatorBlender() override;

	void computeAnimationValues(ruv::u32 timeMs) override;
	void applyAnimationValues(ruv::u32 timeMs) override;

	//! Sets the two weights (of a blender of two inputs).
	void SetWeights(float first, float second);

protected:
	void blendFiltered(ruv::u32 timeMs, bool apply);
};

#endif
