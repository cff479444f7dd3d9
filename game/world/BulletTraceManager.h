#ifndef GAME_WORLD_BULLETTRACEMANAGER_H_INCLUDED
#define GAME_WORLD_BULLETTRACEMANAGER_H_INCLUDED

#include "engine/scene/ISceneNode.h"
#include "engine/video/S3DVertex.h"
#include "engine/video/SMaterial.h"

//! The streaks of light that bullets leave: up to eight camera-facing
//! triangles sliding from the weapon toward where the shot ends, all drawn in
//! one call with an additive material.
class BulletTraceManager : public ruv::scene::ISceneNode
{
public:
	static constexpr int MaxTraces = 8;

	struct BulletTrace
	{
		ruv::core::vector3df start;
		ruv::core::vector3df end;
		//! The node that fired; the path follows it. One reference held while the tracer flies.
		ruv::scene::ISceneNode* source;
		float head;
		float speed;
		float length;
		ruv::s32 width;
	};

	BulletTraceManager();
	~BulletTraceManager() override;

	void PlayBulletTrace(ruv::scene::ISceneNode* source, const ruv::core::vector3df& target, int width, int length);

	void OnRegisterSceneNode() override;
	void OnAnimate(ruv::u32 timeMs) override;
	void render(void* renderData) override;
	const ruv::core::aabbox3df& getBoundingBox() const override;

	int GetCount() const { return count; }
	const BulletTrace& GetTrace(int i) const { return traces[i]; }

private:
	void retire(int i);

	BulletTrace traces[MaxTraces];
	ruv::s32 count;
	ruv::video::S3DVertexComponentArrays vertexArrays;
	ruv::video::SMaterial material;
	ruv::u16 indices[3 * MaxTraces];
	ruv::core::vector3df positions[3 * MaxTraces];
	ruv::u8 colors[3 * MaxTraces][4];
};

#endif
