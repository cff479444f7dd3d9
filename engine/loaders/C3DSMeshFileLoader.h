#ifndef RUV_LOADERS_C3DSMESHFILELOADER_H_INCLUDED
#define RUV_LOADERS_C3DSMESHFILELOADER_H_INCLUDED

#include "engine/core/ruvArray.h"
#include "engine/core/ruvString.h"
#include "engine/scene/IMeshLoader.h"
#include "engine/video/SMaterial.h"

#include <vector>

namespace ruv
{
namespace core
{
class ByteReader;
} // namespace core
namespace io
{
class IFileSystem;
class IReadFile;
} // namespace io

namespace scene
{

class ISceneManager;
class SMesh;

//! The reader of 3D Studio files into static meshes, one buffer per material.
class C3DSMeshFileLoader : public IMeshLoader
{
public:
	//! Takes a reference on the file system, none on the scene manager.
	C3DSMeshFileLoader(ISceneManager* smgr, io::IFileSystem* fs);
	~C3DSMeshFileLoader() override;

	bool isALoadableFileExtension(const c8* filename) const override;
	IAnimatedMesh* createMesh(io::IReadFile* file) override;

	//! One material as read from the file.
	struct SCurrentMaterial
	{
		void clear();

		video::SMaterial Material;
		core::stringc Name;
		//! Texture, specular, opacity, reflection and bump map.
		core::stringc Filename[5];
		f32 Strength[5] = {0, 0, 0, 0, 0};
	};

	struct ChunkData
	{
		u16 id = 0;
		s32 length = 0;
		s32 read = 0;
		size_t start = 0;
	};

private:
	struct SMaterialGroup
	{
		core::stringc MaterialName;
		std::vector<u16> faces;
	};

	bool readChunkData(ChunkData& data);
	bool nextSubChunk(ChunkData& parent, ChunkData& data);
	void endChunk(ChunkData& parent, ChunkData& data, bool opened = false);
	void readChunk(ChunkData* parent);
	core::stringc readString(ChunkData* data);
	void readObjectChunk(ChunkData* parent, u32 depth);
	void readVertices(ChunkData* data);
	void readIndices(ChunkData* data);
	void readTextureCoords(ChunkData* data);
	void readMaterialGroup(ChunkData* data);
	void composeObject(io::IReadFile* file, const core::stringc& name);
	void cleanUp();
	void readFrameChunk(ChunkData* parent);
	void readMaterialChunk(ChunkData* parent);
	bool readColorChunk(ChunkData* chunk, video::SColor& out);
	bool readPercentageChunk(ChunkData* chunk, f32& out);
	void loadMaterials(io::IReadFile* file);

	ISceneManager* SceneManager;
	io::IFileSystem* FileSystem;
	core::ByteReader* In;
	io::IReadFile* File;

	std::vector<f32> Vertices;
	std::vector<u16> Indices;
	u16 CountFaces;
	std::vector<f32> TCoords;
	std::vector<SMaterialGroup> MaterialGroups;
	SCurrentMaterial CurrentMaterial;
	core::array<SCurrentMaterial> Materials;
	//! The buffer of Mesh that takes each material's faces, for the materials
	//! given buffers so far: later materials get theirs when an object needs them.
	std::vector<u32> MaterialBuffers;
	SMesh* Mesh;
};

} // namespace scene
} // namespace ruv

#endif
