// Plays the animations of an asset file built from arbitrary bytes: its scene
// with the file's own animator, animation sets of the file (compiled under both
// mismatch behaviours), set animators and a two-child blender bound to the
// scene, sampled at times taken from the input (negative, huge, backward) while
// timed events fire; an event switches the set animator to its next animation
// from inside the callback. Between the file animator's two plays, nodes picked
// by input bytes leave the scene (and go, nobody else holding them).
#include "engine/collada/CAnimationSet.h"
#include "engine/collada/CDynamicAnimationSet.h"
#include "engine/collada/CRootSceneNode.h"
#include "engine/collada/CSceneNodeAnimator.h"
#include "engine/collada/CSceneNodeAnimatorBlender.h"
#include "engine/collada/CSceneNodeAnimatorSet.h"
#include "engine/scene/ITimelineController.h"
#include "fuzz/AssetFuzzCommon.h"

#include <cstring>

using namespace ruv;

namespace
{

volatile u32 s_Heard = 0;

void hear(const collada::STriggeredEvent& e, void*) { s_Heard += e.Name ? static_cast<u32>(e.Name[0]) : 1u; }

//! Hears the event, then plays the animator's next animation, from inside the delivery.
void switchAnimation(const collada::STriggeredEvent& e, void* animator)
{
	hear(e, nullptr);
	collada::CSceneNodeAnimatorSet* a = static_cast<collada::CSceneNodeAnimatorSet*>(animator);
	const s32 count = a->getAnimationCount();
	if (count > 0)
		a->setCurrentAnimation((a->getCurrentAnimation() + 1) % count);
}

//! Sample times from the input's tail, then fixed awkward ones.
std::vector<u32> times(const uint8_t* data, size_t size)
{
	std::vector<u32> t = {0, 33, 5000, 100, 0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFFu, 66};
	for (size_t k = 0; k < 8 && size >= 4 * (k + 1); ++k)
	{
		u32 v;
		std::memcpy(&v, data + size - 4 * (k + 1), 4);
		t.push_back(v);
	}
	return t;
}

void play(collada::ISceneNodeAnimator* a, const std::vector<u32>& t)
{
	for (size_t i = 0; i < t.size(); ++i)
	{
		if (i == 3)
			if (scene::ITimelineController* c = a->getTimelineCtrl())
				c->setLoop(true);
		a->computeAnimationValues(t[i]);
		a->applyAnimationValues(t[i]);
	}
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	if (size > (1u << 20))
		return 0;
	kvfuzz::AssetServices services;
	{
		const collada::CColladaDatabase db = services.load(data, size, "fuzz_animation.bdae");
		scene::ISceneNode* root = db.getResFile() ? db.constructScene(false) : nullptr;
		const std::vector<u32> t = times(data, size);
		if (root)
		{
			if (collada::CSceneNodeAnimator* a = db.constructAnimator())
			{
				a->setEventsCallback(hear, nullptr);
				root->addAnimator(a);
				play(a, t);
				std::vector<scene::ISceneNode*> nodes;
				kvfuzz::grabDescendants(root, nodes);
				// the picks lie just before the sample times
				kvfuzz::removePicked(nodes, data + (size > 40 ? size - 40 : 0), size < 8 ? size : 8);
				a->Weight = 0.5f;
				play(a, t);
				root->removeAnimator(a);
				a->drop();
			}
			for (collada::CAnimationSet::E_MISMATCH_BEHAVIOR b :
				{collada::CAnimationSet::EMB_REMOVE, collada::CAnimationSet::EMB_KEEP})
			{
				collada::CAnimationSet* set = new (EMH_DEFAULT) collada::CAnimationSet();
				set->setMismatchBehavior(b);
				set->addAnimationLibrary(db);
				set->addAnimationLibrary(db);
				set->compile();
				collada::CSceneNodeAnimatorSet* first = new (EMH_DEFAULT) collada::CSceneNodeAnimatorSet(set);
				collada::CSceneNodeAnimatorSet* second = new (EMH_DEFAULT) collada::CSceneNodeAnimatorSet(set);
				first->setEventsCallback(switchAnimation, first);
				second->setCurrentAnimation(1);
				collada::CSceneNodeAnimatorBlender* blender = new (EMH_DEFAULT) collada::CSceneNodeAnimatorBlender();
				blender->addAnimator(first);
				blender->addAnimator(second);
				root->addAnimator(blender);
				blender->compile();
				blender->Weights[0] = 1;
				blender->Weights[1] = 3;
				play(blender, t);
				root->addAnimator(first);
				play(first, t);
				root->removeAnimator(first);
				root->removeAnimator(blender);
				blender->drop();
				first->drop();
				second->drop();
				set->drop();
			}
			collada::CDynamicAnimationSet* dyn = new (EMH_DEFAULT) collada::CDynamicAnimationSet();
			dyn->addAnimationLibrary(db);
			dyn->compile();
			dyn->addAnimationLibraryBindings(db);
			collada::CSceneNodeAnimatorSet* a = new (EMH_DEFAULT) collada::CSceneNodeAnimatorSet(dyn);
			root->addAnimator(a);
			play(a, t);
			dyn->remAnimationLibraryBindings(0u);
			dyn->clearTracks();
			play(a, t);
			root->removeAnimator(a);
			a->drop();
			dyn->drop();
			root->drop();
		}
	}
	return 0;
}
