#include "game/world/CustomSkyBoxSceneNode.h"

#include "engine/video/ITexture.h"

using namespace ruv;

CustomSkyBoxSceneNode::CustomSkyBoxSceneNode(video::ITexture* top, video::ITexture* sideA, video::ITexture* sideB, int id)
	: scene::CSkyBoxSceneNode(top, nullptr, sideA, sideB, sideA, sideB, id)
{
	video::ITexture* measured = sideA ? sideA : (sideB ? sideB : top);
	const s32 width = measured ? measured->getSize().width : 0;
	// a texture of no width would give an infinite step: cut at the middle then
	const f32 p = width > 0 ? 1.0f / ((f32)width * 1.5f) : 0.0f;
	for (video::S3DVertex& v : Vertices)
	{
		if (v.Normal.Z != 0)
		{
			if (v.Pos.Y < 0)
			{
				v.Pos.Y = 0;
				v.TCoords.Y = 0.5f - p;
			}
		}
		else if (v.Normal.X != 0)
		{
			if (v.Pos.Y < 0)
				v.Pos.Y = 0;
			else
				v.TCoords.Y = 0.5f - p;
		}
	}
}

CustomSkyBoxSceneNode::~CustomSkyBoxSceneNode() {}
