#ifndef RUV_SCENE_IMESHLOADER_H_INCLUDED
#define RUV_SCENE_IMESHLOADER_H_INCLUDED

#include "engine/core/IReferenceCounted.h"

namespace ruv
{
namespace io
{
class IReadFile;
} // namespace io

namespace scene
{

class IAnimatedMesh;

//! A reader of one mesh file format, asked by the scene manager's getMesh.
class IMeshLoader : public virtual IReferenceCounted
{
public:
	~IMeshLoader() override {}

	//! Whether files of this name (already lower-cased by the caller) are this format.
	virtual bool isALoadableFileExtension(const c8* filename) const = 0;
	//! A new mesh with one reference for the caller, or null when the file cannot be read.
	/** The loader neither closes nor releases the file. */
	virtual IAnimatedMesh* createMesh(io::IReadFile* file) = 0;
};

} // namespace scene
} // namespace ruv

#endif
