#ifndef RUV_COLLADA_CCOLLADA_DATABASE_H_INCLUDED
#define RUV_COLLADA_CCOLLADA_DATABASE_H_INCLUDED

#include "engine/core/IReferenceCounted.h"

namespace ruv
{
namespace collada
{

//! Value handle on one loaded asset file: a copy keeps the file loaded, destroying it
//! releases that hold.
class CColladaDatabase
{
public:
	CColladaDatabase() : File(0) {}
	explicit CColladaDatabase(IReferenceCounted* file) : File(file)
	{
		if (File)
			File->grab();
	}
	CColladaDatabase(const CColladaDatabase& other) : File(other.File)
	{
		if (File)
			File->grab();
	}
	CColladaDatabase& operator=(const CColladaDatabase& other)
	{
		if (other.File)
			other.File->grab();
		if (File)
			File->drop();
		File = other.File;
		return *this;
	}
	~CColladaDatabase()
	{
		if (File)
			File->drop();
	}

	IReferenceCounted* getFile() const { return File; }

private:
	IReferenceCounted* File;
};

} // namespace collada
} // namespace ruv

#endif
