#ifndef RUV_LOADERS_COGREMESHFILELOADER_H_INCLUDED
#define RUV_LOADERS_COGREMESHFILELOADER_H_INCLUDED

#include "engine/core/ruvString.h"
#include "engine/scene/IMeshLoader.h"
#include "engine/video/SMaterial.h"

#include <vector>

namespace ruv
{
namespace io
{
class IFileSystem;
} // namespace io
namespace video
{
class IVideoDriver;
} // namespace video

namespace scene
{

class IMeshBuffer;
class SMesh;

//! The reader of Ogre binary meshes (serializer 1.30 and 1.40, either byte order), with
//! the materials of the script beside each mesh file.
class COgreMeshFileLoader : public IMeshLoader
{
public:
	COgreMeshFileLoader(io::IFileSystem* fs, video::IVideoDriver* driver);
	~COgreMeshFileLoader() override;

	bool isALoadableFileExtension(const c8* filename) const override;
	IAnimatedMesh* createMesh(io::IReadFile* file) override;

	struct OgrePass
	{
		video::SMaterial Material;
		core::stringc Texture;
	};
	struct OgreTechnique
	{
		std::vector<OgrePass> Passes;
	};
	struct OgreMaterial
	{
		core::stringc Name;
		std::vector<OgreTechnique> Techniques;
	};

	//! The materials read from scripts so far, oldest first.
	const std::vector<OgreMaterial>& getMaterials() const { return Materials; }

private:
	struct ChunkData;
	struct OgreVertexElement
	{
		u16 Source, Type, Semantic, Offset, Index;
	};
	struct OgreVertexBuffer
	{
		u16 BindIndex = 0;
		u16 VertexSize = 0;
		std::vector<f32> Data;
	};
	struct OgreGeometry
	{
		s32 NumVertex = 0;
		std::vector<OgreVertexElement> Elements;
		std::vector<OgreVertexBuffer> Buffers;
	};
	struct OgreSubMesh
	{
		core::stringc Material;
		bool SharedVertices = false;
		std::vector<s32> Indices;
		OgreGeometry Geometry;
		u16 Operation = 0;
		bool Indices32Bit = false;
	};
	struct OgreMesh
	{
		bool SkeletalAnimation = false;
		OgreGeometry Geometry;
		std::vector<OgreSubMesh> SubMeshes;
		f32 BBoxMinEdge[3] = {0, 0, 0};
		f32 BBoxMaxEdge[3] = {0, 0, 0};
		f32 BBoxRadius = 0;
	};
	class Reader;
	class ScriptReader;

	void readChunk(Reader& in);
	void readObjectChunk(Reader& in, ChunkData& parent, OgreMesh& mesh);
	void readSubMesh(Reader& in, ChunkData& parent, OgreSubMesh& subMesh);
	void readGeometry(Reader& in, ChunkData& parent, OgreGeometry& geometry);
	void readVertexDeclaration(Reader& in, ChunkData& parent, OgreGeometry& geometry);
	void readVertexBuffer(Reader& in, ChunkData& parent, OgreGeometry& geometry);
	void composeObject(const OgreMesh& mesh);
	template <class TBuffer>
	TBuffer* composeBuffer(const std::vector<s32>& indices, const OgreGeometry& geometry, bool twoCoords);
	void composeMeshBufferMaterial(IMeshBuffer* buffer, const core::stringc& materialName);
	void setCurrentlyLoadingPath(io::IReadFile* file);
	void loadMaterials(io::IReadFile* file);
	void readTechnique(ScriptReader& script, OgreMaterial& material);
	void readPass(ScriptReader& script, OgreTechnique& technique);
	void readTextureUnit(ScriptReader& script, OgrePass& pass);

	io::IFileSystem* FileSystem;
	video::IVideoDriver* Driver;
	std::vector<OgreMesh> Meshes;
	std::vector<OgreMaterial> Materials;
	core::stringc CurrentlyLoadingFromPath;
	SMesh* Mesh;
	u32 NumUV;
	bool WarnedIndexCut;
};

} // namespace scene
} // namespace ruv

#endif
