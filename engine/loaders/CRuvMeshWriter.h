#ifndef RUV_LOADERS_CRUVMESHWRITER_H_INCLUDED
#define RUV_LOADERS_CRUVMESHWRITER_H_INCLUDED

#include "engine/scene/IMeshWriter.h"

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

//! The writer of the XML static mesh format; it writes nothing yet.
class CRuvMeshWriter : public IMeshWriter
{
public:
	CRuvMeshWriter(video::IVideoDriver* driver, io::IFileSystem* fs) {}

	EMESH_WRITER_TYPE getType() const override { return EMWT_RUV_MESH; }
	bool writeMesh(io::IWriteFile* file, IMesh* mesh, s32 flags = 0) override { return false; }
};

} // namespace scene
} // namespace ruv

#endif
