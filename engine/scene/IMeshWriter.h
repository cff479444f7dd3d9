#ifndef RUV_SCENE_IMESHWRITER_H_INCLUDED
#define RUV_SCENE_IMESHWRITER_H_INCLUDED

#include "engine/core/IReferenceCounted.h"
#include "engine/scene/EMeshWriterEnums.h"

namespace ruv
{
namespace io
{
class IWriteFile;
} // namespace io

namespace scene
{

class IMesh;

//! A writer of one mesh file format.
class IMeshWriter : public virtual IReferenceCounted
{
public:
	~IMeshWriter() override {}

	virtual EMESH_WRITER_TYPE getType() const = 0;
	virtual bool writeMesh(io::IWriteFile* file, IMesh* mesh, s32 flags = 0) = 0;
};

} // namespace scene
} // namespace ruv

#endif
