#ifndef GAME_WORLD_CUSTOMSKYBOXSCENENODE_H_INCLUDED
#define GAME_WORLD_CUSTOMSKYBOXSCENENODE_H_INCLUDED

#include "engine/nodes/CSkyBoxSceneNode.h"

//! A sky box without floor whose side walls end at the horizon: only the upper
//! half of each side texture shows.
class CustomSkyBoxSceneNode : public ruv::scene::CSkyBoxSceneNode
{
public:
	CustomSkyBoxSceneNode(ruv::video::ITexture* top, ruv::video::ITexture* sideA, ruv::video::ITexture* sideB, int id);
	~CustomSkyBoxSceneNode() override;

	const ruv::video::S3DVertex& GetVertex(int i) const { return Vertices[i]; }
};

#endif
