#ifndef RUV_LOADERS_COBJMESHFILELOADER_H_INCLUDED
#define RUV_LOADERS_COBJMESHFILELOADER_H_INCLUDED

#include "engine/core/ruvArray.h"
#include "engine/core/ruvString.h"
#include "engine/core/vector2d.h"
#include "engine/core/vector3d.h"
#include "engine/scene/IMeshLoader.h"
#include "engine/video/SColor.h"

#include <map>
#include <set>
#include <string>
#include <utility>

namespace ruv
{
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

//! Reads Wavefront OBJ meshes with their MTL material libraries into one static mesh:
//! a buffer per material (and group), corners welded, polygons split into fans.
class COBJMeshFileLoader : public IMeshLoader
{
public:
	COBJMeshFileLoader(ISceneManager* smgr, io::IFileSystem* fs);
	~COBJMeshFileLoader() override;

	//! True for names containing ".obj" anywhere.
	bool isALoadableFileExtension(const c8* filename) const override;
	IAnimatedMesh* createMesh(io::IReadFile* file) override;

	// Word scanning over a text that ends at end; nothing reads at or past end.
	static const c8* goFirstWord(const c8* buf, const c8* end, bool acrossNewlines = true);
	static const c8* goNextWord(const c8* buf, const c8* end, bool acrossNewlines = true);
	static const c8* goNextLine(const c8* buf, const c8* end);
	static u32 copyWord(c8* out, const c8* in, u32 outLength, const c8* end);
	static core::stringc copyLine(const c8* in, const c8* end);
	static const c8* goAndCopyNextWord(c8* out, const c8* in, u32 outLength, const c8* end);
	//! One face corner into position, texture coordinate and normal indices; an index
	//! outside its list (or absent) is -1.
	static bool retrieveVertexIndices(const c8* word, s32* idx, const c8* end, u32 positionCount, u32 texCoordCount,
		u32 normalCount);

	struct SObjMtl;

private:
	const c8* readVec3(const c8* pos, core::vector3df& vec, const c8* end);
	const c8* readVec2(const c8* pos, core::vector2df& vec, const c8* end);
	const c8* readBool(const c8* pos, bool& flag, const c8* end);
	SObjMtl* findMtl(const core::stringc& name, const core::stringc& group);
	void addMtl(SObjMtl* material);
	void cleanUp();

	void readMTL(const c8* fileName, const core::stringc& relPath);
	const c8* readTextures(const c8* pos, const c8* end, SObjMtl* material, const core::stringc& relPath);
	const c8* readColor(const c8* pos, video::SColor& color, const c8* end);

	ISceneManager* SceneManager;
	io::IFileSystem* FileSystem;
	core::array<SObjMtl*> Materials;
	//! findMtl's look-ups without a walk over all materials per "usemtl": the first
	//! material of each name and group, and the last of each name without a group.
	std::map<std::pair<std::string, std::string>, SObjMtl*> MtlByNameAndGroup;
	std::map<std::string, SObjMtl*> MtlTemplateByName;
	//! Material libraries read during this load: one named again adds nothing new.
	std::set<std::string> MtlFilesRead;
	//! Textures made normal maps during this load: each is converted once.
	core::array<video::ITexture*> NormalMaps;
};

} // namespace scene
} // namespace ruv

#endif
