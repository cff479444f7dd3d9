#ifndef RUV_LOADERS_CSTLMESHWRITER_H_INCLUDED
#define RUV_LOADERS_CSTLMESHWRITER_H_INCLUDED

#include "engine/scene/IMeshWriter.h"

namespace ruv
{
namespace scene
{

class ISceneManager;

//! The writer of STL meshes; it writes nothing yet.
class CSTLMeshWriter : public IMeshWriter
{
public:
	explicit CSTLMeshWriter(ISceneManager* smgr) {}

	EMESH_WRITER_TYPE getType() const override { return EMWT_STL; }
	bool writeMesh(io::IWriteFile* file, IMesh* mesh, s32 flags = 0) override { return false; }
};

} // namespace scene
} // namespace ruv

#endif
