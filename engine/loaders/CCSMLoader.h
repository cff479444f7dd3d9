#ifndef RUV_LOADERS_CCSMLOADER_H_INCLUDED
#define RUV_LOADERS_CCSMLOADER_H_INCLUDED

#include "engine/core/ruvString.h"
#include "engine/scene/IMeshLoader.h"

namespace ruv
{
namespace io
{
class IFileSystem;
} // namespace io

namespace scene
{

class CSMFile;
class IMesh;
class ISceneManager;

//! The reader of CSM maps: surfaces with a texture and a lightmap each, one buffer per
//! surface, with the file's lightmaps made into textures.
class CCSMLoader : public IMeshLoader
{
public:
	CCSMLoader(ISceneManager* smgr, io::IFileSystem* fs);

	bool isALoadableFileExtension(const c8* filename) const override;
	IAnimatedMesh* createMesh(io::IReadFile* file) override;

private:
	IMesh* createCSMMesh(io::IReadFile* file);
	IMesh* createVezirariMesh(const CSMFile* csmFile, core::stringc textureRoot, const c8* lightMapName);

	ISceneManager* SceneManager;
	io::IFileSystem* FileSystem;
};

} // namespace scene
} // namespace ruv

#endif
