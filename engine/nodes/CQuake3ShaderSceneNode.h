#ifndef RUV_NODES_CQUAKE3SHADERSCENENODE_H_INCLUDED
#define RUV_NODES_CQUAKE3SHADERSCENENODE_H_INCLUDED

#include "engine/loaders/IQ3Shader.h"
#include "engine/mesh/CMeshBuffer.h"
#include "engine/scene/ISceneNode.h"

namespace ruv
{
namespace io
{
class IFileSystem;
} // namespace io
namespace scene
{

class IMeshBuffer;
//! What a shader's lines give every node of it: stage textures, blending, depth and
//! culling, and which lines animate. Made once and shared while nodes of it live.
struct SQuake3ShaderSetUp;

//! One level buffer drawn with every stage of its shader, animated each frame.
class CQuake3ShaderSceneNode : public ISceneNode
{
public:
	//! The buffer (two texture coordinates, 16-bit indices) is copied; the shader record
	//! is copied and its groups held, so neither needs to outlive the node.
	CQuake3ShaderSceneNode(ISceneNode* parent, ISceneManager* mgr, s32 id, io::IFileSystem* fileSystem,
		IMeshBuffer* buffer, const quake3::SShader* shader);
	~CQuake3ShaderSceneNode() override;

	void OnRegisterSceneNode() override;
	void OnAnimate(u32 timeMs) override;
	void render(void* renderData) override;
	const core::aabbox3df& getBoundingBox() const override;
	video::SMaterial* getMaterial(u32 i) override;
	u32 getMaterialCount() const override;

	bool isTransparent() const;

	//! The textures of one group: one, or the frames of an animated map.
	struct SQ3Texture
	{
		SQ3Texture() : frequency(0.f), wrapMode(0) {}
		core::array<video::ITexture*> textures;
		f32 frequency;
		u32 wrapMode;
	};

	//! Rewrites the draw buffer's texture coordinates through m (clamped to 0..1 for address mode 0).
	void transformtex(const core::matrix4& m, u32 addressMode);

private:
	void cloneBuffer(IMeshBuffer* buffer);
	void loadTextures(io::IFileSystem* fileSystem);
	const SQ3Texture& stageLook(u32 i) const;
	u32 frameOf(u32 i) const;

	void animate(u32 stage, core::matrix4& texture);
	void vertextransform_wave(f32 dt, quake3::SModifierFunction& function);
	void vertextransform_bulge(f32 dt, quake3::SModifierFunction& function);
	void vertextransform_autosprite(f32 dt, quake3::SModifierFunction& function);
	void vertextransform_rgbgen(f32 dt, quake3::SModifierFunction& function);
	void vertextransform_tcgen(f32 dt, quake3::SModifierFunction& function);

	SMeshBuffer* DrawBuffer;
	SMeshBufferLightMap* SourceBuffer;
	quake3::SShader Shader;
	SQuake3ShaderSetUp* SetUp;
	//! The stage of a "$lightmap" map: this buffer's lightmap.
	SQ3Texture LightmapStage;
	f32 Time;
	//! The time of the last drawing, which chose the frames of animated maps.
	f32 FrameTime;
	bool FramesChosen;
	//! The texture coordinate source whose coordinates this drawing has written into
	//! the draw buffer, or -1.
	s32 TCoordsMade;
};

} // namespace scene
} // namespace ruv

#endif
