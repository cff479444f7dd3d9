#ifndef RUV_LOADERS_CMS3DMESHFILELOADER_H_INCLUDED
#define RUV_LOADERS_CMS3DMESHFILELOADER_H_INCLUDED

#include "engine/core/ruvString.h"
#include "engine/scene/IMeshLoader.h"

namespace ruv
{
namespace video
{
class IVideoDriver;
} // namespace video

namespace scene
{

class CSkinnedMesh;

//! The reader of Milkshape models (versions 3 and 4) into skinned meshes.
class CMS3DMeshFileLoader : public IMeshLoader
{
public:
	//! No reference is taken on the driver.
	explicit CMS3DMeshFileLoader(video::IVideoDriver* driver);

	bool isALoadableFileExtension(const c8* filename) const override;
	IAnimatedMesh* createMesh(io::IReadFile* file) override;

private:
	bool load(io::IReadFile* file);

	video::IVideoDriver* Driver;
	CSkinnedMesh* AnimatedMesh;
};

} // namespace scene
} // namespace ruv

#endif
