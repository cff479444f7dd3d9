#ifndef RUV_LOADERS_CBSPMESHFILELOADER_H_INCLUDED
#define RUV_LOADERS_CBSPMESHFILELOADER_H_INCLUDED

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

//! The reader of levels (".bsp") and of their shader scripts (".shader") into level meshes.
class CBSPMeshFileLoader : public IMeshLoader
{
public:
	//! Takes a reference on the file system, none on the scene manager.
	CBSPMeshFileLoader(ISceneManager* smgr, io::IFileSystem* fs);
	~CBSPMeshFileLoader() override;

	//! Names that contain ".bsp" or ".shader" anywhere.
	bool isALoadableFileExtension(const c8* filename) const override;
	IAnimatedMesh* createMesh(io::IReadFile* file) override;

private:
	io::IFileSystem* FileSystem;
	ISceneManager* SceneManager;
};

} // namespace scene
} // namespace ruv

#endif
