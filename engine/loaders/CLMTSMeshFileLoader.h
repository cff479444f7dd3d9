#ifndef RUV_LOADERS_CLMTSMESHFILELOADER_H_INCLUDED
#define RUV_LOADERS_CLMTSMESHFILELOADER_H_INCLUDED

#include "engine/core/ruvArray.h"
#include "engine/scene/IMeshLoader.h"

#include <vector>

namespace ruv
{
namespace io
{
class IAttributes;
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

//! The reader of LMTS files: subsets of triangles, each with a texture and a lightmap,
//! into one lightmapped buffer per subset.
class CLMTSMeshFileLoader : public IMeshLoader
{
public:
	CLMTSMeshFileLoader(io::IFileSystem* fs, video::IVideoDriver* driver, io::IAttributes* parameters);
	~CLMTSMeshFileLoader() override;

	bool isALoadableFileExtension(const c8* filename) const override;
	IAnimatedMesh* createMesh(io::IReadFile* file) override;

private:
	struct SHeader
	{
		u16 TextureCount;
		u16 SubsetCount;
		u32 TriangleCount;
	};
	struct STexture
	{
		c8 Name[257];
		u16 Flags;
	};
	struct SSubset
	{
		u32 Offset;
		u32 Count;
		u16 TextID;
		u16 LMapID;
	};

	void constructMesh(SMesh* mesh, u64 fileBytes);
	void loadTextures(SMesh* mesh, u32 lightmapCount, u32 textureCount, const core::array<u32>& ordinals);
	void cleanup();

	io::IFileSystem* FileSystem;
	video::IVideoDriver* Driver;
	io::IAttributes* Parameters;
	SHeader Header;
	std::vector<STexture> Textures;
	std::vector<SSubset> Subsets;
	//! The triangles' vertices as they lie in the file being read (28 bytes each:
	//! position, texture and lightmap coordinates), three to a triangle.
	const u8* TriangleData;
	u32 TriangleCount;
	//! The buffers of each subset: a subset past 16-bit indices goes on in further ones.
	std::vector<std::vector<IMeshBuffer*>> SubsetBuffers;
};

} // namespace scene
} // namespace ruv

#endif
