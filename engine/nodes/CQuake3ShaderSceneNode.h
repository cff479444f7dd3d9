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
		SQ3Texture() : frame(0), frequency(0.f), wrapMode(0) {}
		core::array<video::ITexture*> textures;
		u32 frame;
		f32 frequency;
		u32 wrapMode;
	};

	//! Rewrites the draw buffer's texture coordinates through m (clamped to 0..1 for address mode 0).
	void transformtex(const core::matrix4& m, u32 addressMode);

private:
	void cloneBuffer(IMeshBuffer* buffer);
	void loadTextures(io::IFileSystem* fileSystem);

	void animate(u32 stage, core::matrix4& texture);
	void vertextransform_wave(f32 dt, quake3::SModifierFunction& function);
	void vertextransform_bulge(f32 dt, quake3::SModifierFunction& function);
	void vertextransform_autosprite(f32 dt, quake3::SModifierFunction& function);
	void vertextransform_rgbgen(f32 dt, quake3::SModifierFunction& function);
	void vertextransform_tcgen(f32 dt, quake3::SModifierFunction& function);

	SMeshBuffer* DrawBuffer;
	SMeshBufferLightMap* SourceBuffer;
	quake3::SShader Shader;
	core::array<SQ3Texture> StageTextures;
	f32 Time;
};

} // namespace scene
} // namespace ruv

#endif
