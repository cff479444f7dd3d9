#ifndef GAME_WORLD_CUSTOMSCENENODEANIMATORSET_H_INCLUDED
#define GAME_WORLD_CUSTOMSCENENODEANIMATORSET_H_INCLUDED

#include "engine/collada/CSceneNodeAnimatorSet.h"
#include "game/world/CustomSceneNodeAnimatorFilter.h"

//! A set animator that, with its filter on, samples only the filter's targets.
class CustomSceneNodeAnimatorSet : public ruv::collada::CSceneNodeAnimatorSet, public CustomSceneNodeAnimatorFilter
{
public:
	explicit CustomSceneNodeAnimatorSet(ruv::collada::CAnimationSet* set);
	~CustomSceneNodeAnimatorSet() override;

	void computeAnimationValues(ruv::u32 timeMs) override;
	void applyAnimationValues(ruv::u32 timeMs) override;

protected:
	void sampleFiltered(ruv::u32 timeMs, bool apply);
};

#endif
