#ifndef RUV_LOADERS_CMY3DMESHFILELOADER_H_INCLUDED
#define RUV_LOADERS_CMY3DMESHFILELOADER_H_INCLUDED

#include "engine/core/ruvArray.h"
#include "engine/core/ruvString.h"
#include "engine/mesh/CMeshBuffer.h"
#include "engine/scene/IMeshLoader.h"
#include "engine/video/EMaterialTypes.h"

namespace ruv
{
namespace core
{
class ByteReader;
} // namespace core
namespace io
{
class IFileSystem;
} // namespace io
namespace video
{
class ITexture;
} // namespace video

namespace scene
{

class ISceneManager;
class ISceneNode;
class SMesh;

//! The reader of MY3D files: a lightmapped static scene of materials (with named or
//! embedded textures) and meshes, built into buffers shared by material.
class CMY3DMeshFileLoader : public IMeshLoader
{
public:
	CMY3DMeshFileLoader(ISceneManager* smgr, io::IFileSystem* fs);
	~CMY3DMeshFileLoader() override;

	bool isALoadableFileExtension(const c8* filename) const override;
	IAnimatedMesh* createMesh(io::IReadFile* file) override;

	//! A colour record: of each 32-bit field only the low byte counts.
	struct SMyColorRecord
	{
		u32 B, G, R, A;
	};

	//! The material record as read (336 bytes in the file).
	struct SMyMaterialHead
	{
		//! The 256-byte field and a terminator of our own.
		c8 Name[257];
		u32 MaterialIndex;
		SMyColorRecord Ambient, Diffuse, Emissive, Specular;
		f32 Transparency;
		u32 TextureCount;
	};

	struct SMyMaterialEntry
	{
		SMyMaterialEntry();
		SMyMaterialHead Header;
		core::stringc Texture1FileName;
		core::stringc Texture2FileName;
		video::ITexture* Texture1;
		video::ITexture* Texture2;
		video::E_MATERIAL_TYPE MaterialType;
	};

	struct SMyMeshBufferEntry
	{
		u32 MaterialIndex;
		SMeshBufferLightMap* MeshBuffer;
	};

	//! The first material of the last load whose index is index, or null.
	SMyMaterialEntry* getMaterialEntryByIndex(u32 index);
	//! The first buffer of the last load made for the material index, or null.
	SMeshBufferLightMap* getMeshBufferByMaterialIndex(u32 index);
	const core::array<ISceneNode*>& getChildNodes() const;

	//! Reads one embedded texture record from the file's position into a texture,
	//! copying its stored name into name (256 bytes); null after logging why.
	video::ITexture* readEmbeddedLightmap(io::IReadFile* file, c8* name);

private:
	struct SMyRecord;

	video::ITexture* readEmbeddedLightmap(core::ByteReader& in, c8* name);
	bool readMaterials(core::ByteReader& in, s32 count, u16& id, const core::stringc& filePath,
		const core::stringc& texturePath);
	bool readTextures(core::ByteReader& in, SMyMaterialEntry& entry, u16& id, const core::stringc& filePath,
		const core::stringc& texturePath);
	SMeshBufferLightMap* newBuffer(u32 materialIndex, const SMyMaterialEntry* entry);
	void addRecord(const SMyRecord& record);
	void dropBuffers();

	ISceneManager* SceneManager;
	io::IFileSystem* FileSystem;
	core::array<SMyMaterialEntry> MaterialEntries;
	core::array<SMyMeshBufferEntry> MeshBufferEntries;
	core::array<ISceneNode*> ChildNodes;
	bool WarnedBadFace;
};

} // namespace scene
} // namespace ruv

#endif
