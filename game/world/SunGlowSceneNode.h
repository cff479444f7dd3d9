#ifndef GAME_WORLD_SUNGLOWSCENENODE_H_INCLUDED
#define GAME_WORLD_SUNGLOWSCENENODE_H_INCLUDED

#include "engine/nodes/CBillboardSceneNode.h"

namespace ruv
{
namespace video
{
class ITexture;
}
} // namespace ruv

//! An additive billboard kept at a fixed offset from the camera, so that it shows
//! at the sun's direction wherever the player goes; drawn over everything.
class SunGlowSceneNode : public ruv::scene::CBillboardSceneNode
{
public:
	SunGlowSceneNode(int id, ruv::video::ITexture* texture, const ruv::core::vector3df& offset,
		const ruv::core::dimension2df& size);
	~SunGlowSceneNode() override;

	void OnAnimate(ruv::u32 timeMs) override;

	ruv::core::vector3df offset;
};

#endif
