#ifndef RUV_LOADERS_CDMFLOADER_H_INCLUDED
#define RUV_LOADERS_CDMFLOADER_H_INCLUDED

#include "engine/scene/IMeshLoader.h"

namespace ruv
{
namespace io
{
class IFileSystem;
} // namespace io

namespace scene
{

class ISceneManager;

//! The reader of DMF maps: one lightmapped buffer per material, with the map's textures,
//! colour textures and lightmaps; the map's ambient colour becomes the scene's.
class CDMFLoader : public IMeshLoader
{
public:
	//! Neither is grabbed.
	CDMFLoader(ISceneManager* smgr, io::IFileSystem* fs);

	bool isALoadableFileExtension(const c8* filename) const override;
	IAnimatedMesh* createMesh(io::IReadFile* file) override;

private:
	ISceneManager* SceneManager;
	io::IFileSystem* FileSystem;
};

} // namespace scene
} // namespace ruv

#endif
