#ifndef RUV_LOADERS_CB3DMESHFILELOADER_H_INCLUDED
#define RUV_LOADERS_CB3DMESHFILELOADER_H_INCLUDED

#include "engine/core/ruvString.h"
#include "engine/scene/IMeshLoader.h"
#include "engine/skinned/ISkinnedMesh.h"
#include "engine/video/S3DVertex.h"
#include "engine/video/SMaterial.h"

#include <vector>

namespace ruv
{
namespace core
{
class ByteReader;
} // namespace core

namespace scene
{

class CSkinnedMesh;
class ISceneManager;
class SSkinMeshBuffer;

//! The reader of B3D files into skinned meshes: nodes become joints, meshes buffers.
class CB3DMeshFileLoader : public IMeshLoader
{
public:
	//! No reference is taken on the scene manager.
	explicit CB3DMeshFileLoader(ISceneManager* smgr);

	bool isALoadableFileExtension(const c8* filename) const override;
	IAnimatedMesh* createMesh(io::IReadFile* file) override;

	struct SB3dChunk
	{
		c8 name[4];
		s32 length;
		size_t startPosition;
	};

	struct SB3dTexture
	{
		core::stringc name;
		s32 flags = 0;
		s32 blend = 0;
		f32 positionU = 0, positionV = 0, scaleU = 0, scaleV = 0, rotation = 0;
	};

	struct SB3dMaterial
	{
		video::SMaterial Material;
		f32 red = 1.f, green = 1.f, blue = 1.f, alpha = 1.f;
		f32 shininess = 0.f;
		s32 blend = 1;
		s32 fx = 0;
		//! Indices into the texture entries, -1 for none.
		s32 Textures[4] = {-1, -1, -1, -1};
	};

private:
	typedef ISkinnedMesh::SJoint SJoint;

	bool load();
	bool readChunkHeader();
	bool inside() const;
	void popChunk();
	void skipChunk(const c8* message);
	bool readChunkTEXS();
	bool readChunkBRUS();
	bool readChunkNODE(SJoint* parent, u32 depth);
	bool readChunkMESH(SJoint* joint);
	bool readChunkVRTS(SJoint* joint);
	bool readChunkTRIS(SSkinMeshBuffer* buffer, u32 meshBufferIndex, s32 verticesStart);
	bool readChunkBONE(SJoint* joint);
	bool readChunkKEYS(SJoint* joint);
	bool readChunkANIM();
	core::stringc readString();
	void readFloats(f32* vec, u32 count);
	void loadTextures(SB3dMaterial& material);
	bool truncated();

	std::vector<SB3dChunk> ChunkStack;
	std::vector<SB3dMaterial> Materials;
	std::vector<SB3dTexture> Textures;
	std::vector<s32> LinkedVertexIndex;
	std::vector<s32> LinkedBufferIndex;
	std::vector<video::S3DVertex2TCoords> BaseVertices;
	//! For the buffer being filled: the base vertex each of its vertices came from.
	std::vector<s32> BufferSources;

	ISceneManager* SceneManager;
	CSkinnedMesh* AnimatedMesh;
	io::IReadFile* File;
	core::ByteReader* In;
	bool NormalsRead;
	bool WarnTooManyTextures;
	bool WarnedIndexCut;
};

} // namespace scene
} // namespace ruv

#endif
