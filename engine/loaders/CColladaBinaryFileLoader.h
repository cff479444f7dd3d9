#ifndef RUV_LOADERS_CCOLLADABINARYFILELOADER_H_INCLUDED
#define RUV_LOADERS_CCOLLADABINARYFILELOADER_H_INCLUDED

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

//! Lets the generic mesh loading take ".bdae" asset files: it builds the file's
//! scene with its animator under the manager's root and gives back no mesh.
class CColladaBinaryFileLoader : public IMeshLoader
{
public:
	//! Neither is counted.
	CColladaBinaryFileLoader(ISceneManager* smgr, io::IFileSystem* fs);

	//! ".bdae" anywhere in the name, as written.
	bool isALoadableFileExtension(const c8* filename) const override;
	//! Builds and hangs the scene; always null.
	IAnimatedMesh* createMesh(io::IReadFile* file) override;
	//! Does nothing.
	virtual IAnimatedMesh* createScene(io::IReadFile* file) { return nullptr; }

private:
	ISceneManager* SceneManager;
	io::IFileSystem* FileSystem;
};

} // namespace scene

namespace collada
{
//! There is no converter: both answer -1 and touch nothing.
s32 ConvertMAX2BDAE(const c8* source, const c8* destination);
s32 ConvertDAE2BDAE(const c8* source, const c8* destination);
} // namespace collada

} // namespace ruv

#endif
